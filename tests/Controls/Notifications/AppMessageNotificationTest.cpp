/*
 * Drives the in-app message banner from outside: a notice is shown, then tapped, swiped or counted
 * down, and its text, place and size are read back. The banner is reached through static calls and
 * sits in the key window, so the fixture makes a fresh window for each test. Time is simulated by
 * posting heartbeat notifications, so no test waits for a real clock.
 */
#include "Platform/UI/UiTestSupport.h"
#include "support/TestUtilities.h"

#include "Base/Lifecycle/LifecycleNames.h"
#include "Controls/Notifications/AppMessageNotification.h"
#include "Controls/Notifications/AppNotificationMessageView.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"

#include <QLabel>

namespace {

class AppMessageNotificationTest : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        m_window = std::make_unique<platform::Window>();
        m_window->setRootViewController(new platform::ViewController);
        m_window->makeKeyAndVisible();
    }
    // Undoes SetUp in reverse, so the window is gone before the base fixture cleans up.
    void TearDown() override
    {
        m_window.reset();
        UiTest::TearDown();
    }

    // Stands for one heartbeat; the countdown moves by one for each post.
    static void tick() { platform::NotificationCenter::defaultCenter().post(kHeartBeatNote); }
    // Reads the label directly, so a notice must have been shown before this is called.
    static QString shownText() { return AppMessageNotification::textLabel()->text(); }

    std::unique_ptr<platform::Window> m_window;
};

} // namespace

TEST_F(AppMessageNotificationTest, ShowsOverTheTopOfTheKeyWindowForThreeTicks)
{
    int taps = 0;
    AppMessageNotification::showNotificationMessage(QStringLiteral("维克萨途岚宝：新的活动"), [&] { ++taps; });
    AppNotificationMessageView *banner = AppMessageNotification::bannerView();
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->parentWidget(), m_window.get());
    // Compares the height with itself, so this pins the position and the width; the height is
    // checked separately below.
    EXPECT_EQ(banner->geometry(), QRect(0, 0, m_window->width(), banner->height())) << "slid in to the top edge";
    const int oneLine = banner->height();
    // The line height depends on the font, hence a range: 25 + 10 leaves 35 without text, and 60
    // allows a line of up to 25.
    EXPECT_GE(oneLine, 35);
    EXPECT_LE(oneLine, 60) << "25 + one line + 10";

    ui_testing::tap(m_window.get(), ui_testing::centreInWindow(banner));
    EXPECT_EQ(taps, 1);
    EXPECT_TRUE(AppMessageNotification::isShown()) << "a tap leaves it to its count";
    testing_support::renderToPng(*m_window, QStringLiteral("Controls/AppMessageNotification"));

    // The count goes from 3 to 2 to 1 with the banner still up, and the next tick takes it to 0
    // and removes it.
    tick();
    tick();
    EXPECT_TRUE(AppMessageNotification::isShown());
    tick();
    EXPECT_FALSE(AppMessageNotification::isShown()) << "gone on the third tick";
    tick(); // no longer counting
    EXPECT_FALSE(AppMessageNotification::isShown());
}

// Names and words of other people arrive in the text: markup in them shows as typed.
TEST_F(AppMessageNotificationTest, MarkupInTheTextIsShownAsTyped)
{
    const QString typed = QStringLiteral("<b>Eve</b>:<img src=\"file:///etc/passwd\">");
    AppMessageNotification::showNotificationMessage(typed, [] {});
    EXPECT_EQ(shownText(), typed);
    // QLabel::text() returns the string that was set even when it is rendered as rich text, so the
    // comparison above is not enough; the format decides what is drawn.
    EXPECT_EQ(AppMessageNotification::textLabel()->textFormat(), Qt::PlainText);
}

TEST_F(AppMessageNotificationTest, ASecondNoticeReplacesTheFirstAndLongTextsGrowToTwoLines)
{
    int firstTaps = 0, secondTaps = 0;
    AppMessageNotification::showNotificationMessage(QStringLiteral("first"), [&] { ++firstTaps; });
    // Two ticks leave the first notice with one to go. If the second notice inherited that count,
    // it would vanish on the very next tick.
    tick();
    tick();
    // Seven characters repeated 12 times make 84, enough to need more than two lines, so the cap
    // on the text height is what gives the exact 75.
    const QString longText = QStringLiteral("一条很长的消息").repeated(12);
    AppMessageNotification::showNotificationMessage(longText, Qt::yellow, [&] { ++secondTaps; });
    EXPECT_EQ(shownText(), longText);
    EXPECT_EQ(AppMessageNotification::countdown(), 3) << "the count starts again";
    EXPECT_EQ(AppMessageNotification::textLabel()->palette().color(QPalette::WindowText), QColor(Qt::yellow));
    EXPECT_EQ(AppMessageNotification::bannerView()->height(), 75) << "two lines at most: 25 + 40 + 10";
    // The banner now answers for the second notice, so the first handler must stay silent.
    ui_testing::tap(m_window.get(), ui_testing::centreInWindow(AppMessageNotification::bannerView()));
    EXPECT_EQ(firstTaps, 0);
    EXPECT_EQ(secondTaps, 1);
    testing_support::renderToPng(*m_window, QStringLiteral("Controls/AppMessageNotification-long"));

    tick();
    tick();
    EXPECT_TRUE(AppMessageNotification::isShown()) << "two ticks after the second notice";
    tick();
    EXPECT_FALSE(AppMessageNotification::isShown());
}

TEST_F(AppMessageNotificationTest, ASwipeUpDismissesAtOnceWithoutTapping)
{
    int taps = 0;
    AppMessageNotification::showNotificationMessage(QStringLiteral("swipe me"), [&] { ++taps; });
    AppNotificationMessageView *banner = AppMessageNotification::bannerView();
    const QPointF from = ui_testing::centreInWindow(banner);
    // y grows downwards, so subtracting 30 moves the pointer up. The gesture begins with a press
    // on the banner, and the zero count below shows that this press is not taken as a tap.
    ui_testing::drag(m_window.get(), from, from - QPointF(0, 30), 4, 0.02);
    EXPECT_FALSE(AppMessageNotification::isShown());
    EXPECT_EQ(taps, 0);

    // A tap without a handler does nothing, and a new notice brings the banner back.
    AppMessageNotification::showNotificationMessage(QStringLiteral("no handler"), Qt::white);
    // Asks for the banner again instead of using the pointer from before the swipe, which belongs
    // to the dismissed notice.
    ui_testing::tap(m_window.get(), ui_testing::centreInWindow(AppMessageNotification::bannerView()));
    EXPECT_TRUE(AppMessageNotification::isShown());
}
