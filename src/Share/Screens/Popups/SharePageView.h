/*
 * Declares a page of share buttons and the delegate that hears which one was tapped, by its index
 * within the page.
 */
#pragma once

#include <QVariantList>
#include <QWidget>

class MenuButton;
class SharePageView;

class SharePageViewDelegate
{
public:
    virtual ~SharePageViewDelegate() = default;
    virtual void didSelectedAtIndex(SharePageView *pageView, int index) = 0;
};

// One page of the share card: up to 8 platform buttons in four columns, 80 apart.
class SharePageView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kColumns = 4;
    static constexpr int kRowHeight = 80;

    explicit SharePageView(QWidget *parent = nullptr);

    QVariantList items() const { return m_items; }
    // Rebuilds the buttons.
    void setItems(const QVariantList &items);
    // The pointer is kept without ownership; null turns reporting off.
    void setDelegate(SharePageViewDelegate *delegate) { m_delegate = delegate; }
    MenuButton *menuButtonAtIndex(int index) const;
    void buttonClick(int index);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutButtons();

    QVariantList m_items;
    // Children of the page, in the order of m_items, so a list position is also the index
    // reported.
    QList<MenuButton *> m_buttons;
    SharePageViewDelegate *m_delegate = nullptr;
};
