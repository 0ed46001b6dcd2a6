#pragma once

#include <QWidget>

#include <functional>

namespace platform {
class SwipeGestureRecognizer;
class TapGestureRecognizer;
}

// The in-app banner's view: a dark translucent strip that runs tapBlock when tapped and
// swipeBlock when swiped upwards (a swipe is never also a tap).
class AppNotificationMessageView : public QWidget
{
    Q_OBJECT
public:
    explicit AppNotificationMessageView(QWidget *parent = nullptr);

    std::function<void()> tapBlock() const { return m_tapBlock; }
    void setTapBlock(std::function<void()> block) { m_tapBlock = std::move(block); }
    std::function<void()> swipeBlock() const { return m_swipeBlock; }
    void setSwipeBlock(std::function<void()> block) { m_swipeBlock = std::move(block); }

    void tapHandle();
    void swipHandle();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::function<void()> m_tapBlock;
    std::function<void()> m_swipeBlock;
    platform::SwipeGestureRecognizer *m_swipe = nullptr;
    platform::TapGestureRecognizer *m_tap = nullptr;
};
