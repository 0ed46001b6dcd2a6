#pragma once

#include "Controls/Buttons/KRButton.h"

#include <QList>
#include <QPointer>
#include <QSizeF>
#include <QVariantMap>
#include <QWidget>

class BottomClickView;

// One button of the bar and the size it fitted when the items were set.
struct BottomItem
{
    QPointer<KRButton> itemBtn;
    QSizeF contentSize;
};

class BottomClickViewDelegate
{
public:
    virtual ~BottomClickViewDelegate() = default;
    virtual void bottomClickView(BottomClickView *view, int index) = 0;
};

// The white action bar at the foot of detail screens: icon-and-title buttons spread evenly
// over the screen width, whose touch zones together cover the whole bar, so a tap in a gap
// still reaches the nearest button.
class BottomClickView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kTagBase = 100;
    static constexpr double kMaxItemWidth = 200;

    // Each item: "title" (text) and "image" (resource image name).
    BottomClickView(const QRect &frame, const QList<QVariantMap> &items, QWidget *parent = nullptr);

    QList<QVariantMap> items() const { return m_items; }
    void setItems(const QList<QVariantMap> &items);
    void changeItemAtIndex(int index, const QVariantMap &item);
    void setItemEnabled(bool enabled, int index);
    void setItemTextColor(const QColor &color, int index);
    KRButton *buttontAtIndex(int index);
    // Sizes and spreads the buttons again after their images or titles were changed directly.
    void refitButtons();

    BottomClickViewDelegate *delegate() const { return m_delegate; }
    void setDelegate(BottomClickViewDelegate *delegate) { m_delegate = delegate; }

    double gap() const { return m_gap; }
    const QList<BottomItem> &bottomItems() const { return m_itemRecords; }
    QWidget *topLine() const { return m_topLine; }
    // The button whose zone holds point (in the bar), or nullptr outside every zone.
    KRButton *hitTest(const QPointF &point) const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void itemClick(KRButton *button);
    void placeButtons();
    KRButton *buttonWithTag(int tag) const;

    QList<QVariantMap> m_items;
    double m_gap = 0;
    QList<BottomItem> m_itemRecords;
    QWidget *m_topLine = nullptr;
    BottomClickViewDelegate *m_delegate = nullptr;
    QPointer<KRButton> m_pressed;
};
