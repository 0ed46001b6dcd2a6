#pragma once

#include <QPointF>
#include <QRect>
#include <QWidget>

class QPushButton;

namespace platform {
class ScrollView;
}

// The bar along the bottom of a user's home: one wide button that sends a friend request
// ("加好友"), says that one waits ("等待对方同意", disabled) or opens the chat ("发消息"). It
// slides away while the list is scrolled down and comes back when it is scrolled up.
class FriendMenuView : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double slideOffset READ slideOffset WRITE setSlideOffset)
public:
    static constexpr int kHeight = 40;
    static constexpr double kSlideDuration = 0.25;

    explicit FriendMenuView(QWidget *parent = nullptr);

    QPushButton *secretButton() const { return m_secretButton; }
    QWidget *lineView() const { return m_lineView; }
    // 0 not a friend, 1 request sent, 2 (and any other value) a friend.
    qint64 userStatus() const { return m_userStatus; }
    void setUserStatus(qint64 status);

    // The list's offset when the last drag began.
    QPointF curContentOffset() const { return m_curContentOffset; }
    void menuViewBeginScroll(platform::ScrollView *scrollView);
    // More than 30 points down from there slides the bar out, more than 30 up slides it in.
    void menuViewDidScroll(platform::ScrollView *scrollView);
    void showWriteViewWithAnimated(bool animated, bool hide);
    bool isSlidOut() const { return m_slidOut; }

    // Where the bar rests; sliding out moves it down from there by its own height.
    QRect restFrame() const { return m_restFrame; }
    void setRestFrame(const QRect &frame);
    double slideOffset() const { return m_slideOffset; }
    void setSlideOffset(double offset);

signals:
    void secretButtonClicked();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *m_backgroundView = nullptr;
    QPushButton *m_secretButton = nullptr;
    QWidget *m_lineView = nullptr;
    qint64 m_userStatus = 0;
    QPointF m_curContentOffset;
    QRect m_restFrame;
    double m_slideOffset = 0;
    bool m_slidOut = false;
};
