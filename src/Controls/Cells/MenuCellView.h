#pragma once

#include <QColor>
#include <QList>
#include <QRectF>
#include <QString>
#include <QWidget>

class QLabel;

// One button of a swipe menu.
struct MenuCellItem
{
    QString title;
    QColor backgroundColor;

    MenuCellItem() = default;
    MenuCellItem(const QString &title, const QColor &backgroundColor)
        : title(title)
        , backgroundColor(backgroundColor)
    {
    }
};

// The strip of text buttons a swiped row uncovers at its right, laid out left to right.
class MenuCellView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kLabelTagBase = 10000;

    explicit MenuCellView(const QList<MenuCellItem> &items, QWidget *parent = nullptr);

    const QList<MenuCellItem> &items() const { return m_items; }
    void setItems(const QList<MenuCellItem> &items);
    // Made on first use, found again by its tag.
    QLabel *labelAtIndex(int index);

    // Each label is its text's fitting width plus 30.
    float width() const;
    // The labels' frames in item order, in the strip's coordinates.
    QList<QRectF> rects() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void insertViews();
    void layoutSubviews();
    QLabel *existingLabel(int index) const;
    double labelWidth(int index) const;

    QList<MenuCellItem> m_items;
};
