#pragma once

#include <QWidget>

class NewDiscoverMenuView;
class TouchButton;

// What the discover menu bar reports; the one call is optional.
class NewDiscoverMenuViewDelegate
{
public:
    virtual ~NewDiscoverMenuViewDelegate() = default;
    // 0 the feed posts, 1 the community, 2 the nearby tracks.
    virtual void didSelectedAtIndex(NewDiscoverMenuView *menuView, quint64 index)
    {
        Q_UNUSED(menuView);
        Q_UNUSED(index);
    }
};

// The slim bar of the discover page's three entries (feed posts, community, nearby tracks),
// each an icon and a title centred in a third of the width, with thin lines between them and
// red dots for unread friends' posts and unread community articles. It only reports the
// tapped entry; the page opens what it stands for.
class NewDiscoverMenuView : public QWidget
{
    Q_OBJECT
public:
    static constexpr double kRedPointSide = 8;
    static constexpr double kLineWidth = 0.6;
    static constexpr double kLineHeight = 12;

    explicit NewDiscoverMenuView(QWidget *parent = nullptr);
    ~NewDiscoverMenuView() override;

    NewDiscoverMenuViewDelegate *delegate() const { return m_delegate; }
    // Not owned; the page outlives its bar or clears it.
    void setDelegate(NewDiscoverMenuViewDelegate *delegate) { m_delegate = delegate; }

    bool showDynamicRedPoint() const { return m_showDynamicRedPoint; }
    void setShowDynamicRedPoint(bool show);
    bool showArticleRedPoint() const { return m_showArticleRedPoint; }
    void setShowArticleRedPoint(bool show);

    TouchButton *dynamicButton() const { return m_dynamicButton; }
    TouchButton *communityButton() const { return m_communityButton; }
    TouchButton *nearByButton() const { return m_nearByButton; }
    QWidget *line1View() const { return m_line1View; }
    QWidget *line2View() const { return m_line2View; }
    // Null until the dot was first shown.
    QWidget *dynamicRedPoint() const { return m_dynamicRedPoint; }
    QWidget *articleRedPoint() const { return m_articleRedPoint; }

    void layoutSubviews();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    void initViews();
    TouchButton *buttonWithImageName(const QString &imageName, const QString &title);
    void showRedPoint(QWidget *&point, bool show);
    void setNeedsLayout();
    void select(quint64 index);

    NewDiscoverMenuViewDelegate *m_delegate = nullptr;
    bool m_showDynamicRedPoint = false;
    bool m_showArticleRedPoint = false;
    bool m_layoutPending = false;
    TouchButton *m_dynamicButton = nullptr;
    TouchButton *m_communityButton = nullptr;
    TouchButton *m_nearByButton = nullptr;
    QWidget *m_line1View = nullptr;
    QWidget *m_line2View = nullptr;
    QWidget *m_dynamicRedPoint = nullptr;
    QWidget *m_articleRedPoint = nullptr;
};
