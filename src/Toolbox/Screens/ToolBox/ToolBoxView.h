#pragma once

#include "Controls/Badges/BadgeView.h"
#include "Controls/Buttons/KRButton.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class ToolBoxView;

class ToolBoxViewDelegate
{
public:
    virtual ~ToolBoxViewDelegate() = default;
    // `index` is the item's place in the grid, row by row.
    virtual void didClickedButton(ToolBoxView *toolBox, int index) = 0;
};

// The main map's tool launcher: a veil over the whole window with a white panel of nine tools
// in a three by three grid. A tap anywhere in a cell opens its tool, a tap beside the panel
// closes the toolbox; either way it fades out and removes itself.
class ToolBoxView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kColumns = 3;
    static constexpr int kButtonTagBase = 100;
    static constexpr double kFadeDuration = 0.2;

    struct Item
    {
        QString title; // localised
        QString image; // the tool's image name
    };

    // The frame is the key window's bounds, whatever the parent.
    explicit ToolBoxView(QWidget *parent = nullptr);
    ~ToolBoxView() override;

    const QList<Item> &resources() const { return m_resources; }
    QWidget *trackToolBox() const { return m_trackToolBox; }
    BadgeView *alarmBadgeView() const { return m_alarmBadgeView; }
    // The item button of grid index `tag` - kButtonTagBase.
    KRButton *buttonWithTag(int tag) const;

    ToolBoxViewDelegate *delegate() const { return m_delegate; }
    void setDelegate(ToolBoxViewDelegate *delegate) { m_delegate = delegate; }

    void setAlarmBadgeNumber(quint64 count);
    void showImView(QWidget *view);
    void ToolBoxDisappear();

    void toolItemClick(KRButton *button);
    void backGroundClick();
    // The button a tap at `point` (in the toolbox) goes to: the item under it, also in the
    // empty part of its cell; none beside the panel.
    KRButton *buttonAt(const QPoint &point) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void creatUI();
    void addTitle(const QString &title, const QString &image);

    QList<Item> m_resources;
    QPointer<QWidget> m_trackToolBox;
    QPointer<BadgeView> m_alarmBadgeView;
    QList<QPointer<KRButton>> m_buttons;
    ToolBoxViewDelegate *m_delegate = nullptr;
    bool m_disappearing = false;
};
