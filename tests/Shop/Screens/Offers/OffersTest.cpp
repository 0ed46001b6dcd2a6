/*
 * Tests a countdown to the end of an offer at three levels: the plain arithmetic in
 * QXTimelimitLogic, the ticking view, and the header that hands its end date to such a view. The
 * view and header tests freeze the shared platform clock at a fixed instant, so the offsets passed
 * to offersIn and the steps passed to Clock::advance decide the expected texts. That clock and the
 * main run loop outlive a single test, so the fixture sets the clock up and puts both back
 * afterwards. Layout is checked through widget geometry and through pixels of grabbed images.
 */
#include "Controls/Buttons/KRButton.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/UI/ViewUtilities.h"
#include "Shop/Screens/Offers/QXTimelimiHeaderView.h"
#include "Shop/Logic/Offers/QXTimelimitLogic.h"
#include "Shop/Screens/Offers/QXTimelimitView.h"
#include "support/PendariTest.h"
#include "support/TestUtilities.h"

#include <QCoreApplication>
#include <QTimeZone>

namespace {

// Given in UTC so that the machine's time zone and daylight saving can't shift the instant.
const QDateTime kOffersStart(QDate(2026, 6, 1), QTime(10, 0), Qt::UTC);

// Reads the clock at the moment of the call, so the result is relative to wherever the test has
// moved it. Rounding keeps a binary fraction from losing a millisecond: 3661.7 becomes 3661700 ms.
QDateTime offersIn(double seconds)
{
    return platform::Clock::now().addMSecs(qint64(std::llround(seconds * 1000)));
}

// The countdown runs on a frozen clock that the test moves.
class OffersClockTest : public PendariTest
{
protected:
    void SetUp() override
    {
        PendariTest::SetUp();
        platform::Clock::setNow(kOffersStart);
    }
    void TearDown() override
    {
        // Reset here and not in the test that turns it on, so it is cleared however that test
        // ends.
        platform::RunLoop::main().setTracking(false);
        platform::Clock::resume();
        PendariTest::TearDown();
    }
};

// Whether any pixel of the rows [top, bottom) is close to the countdown's grey.
bool offersRowsHoldGrey(const QImage &image, int top, int bottom)
{
    const QColor grey = Palette::color(PaletteRole::SecondaryTextDark);
    // Rows are image pixels, not logical ones. Clamping both ends lets a caller pass a band that
    // overruns the image; an empty band gives false.
    for (int y = std::max(0, top); y < std::min(image.height(), bottom); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The alpha limit drops transparent background and faint edge pixels, whose colour
            // alone could match by chance.
            if (c.alpha() > 200 && std::abs(c.red() - grey.red()) < 12 && std::abs(c.green() - grey.green()) < 12
                && std::abs(c.blue() - grey.blue()) < 12)
                return true;
        }
    return false;
}

} // namespace

TEST(QXTimelimitLogicTest, SecondsLeftAreTruncatedTowardZero)
{
    // The negative cases tell truncation from flooring: -1500 ms must give -1, where flooring
    // would give -2.
    const struct {
        qint64 msecs;
        qint64 seconds;
    } cases[] = {{3661700, 3661}, {1000, 1}, {999, 0}, {0, 0}, {-500, 0}, {-1500, -1}, {360000000, 360000}};
    for (const auto &c : cases)
        EXPECT_EQ(QXTimelimitLogic::secondsLeft(kOffersStart.addMSecs(c.msecs), kOffersStart), c.seconds) << c.msecs;
    EXPECT_EQ(QXTimelimitLogic::secondsLeft(QDateTime(), kOffersStart), 0);
}

TEST(QXTimelimitLogicTest, CountdownTextsKeepWholeHours)
{
    // 360000 s is exactly 100 hours, and a full day stays 24 hours instead of wrapping to zero.
    // Negative input is held at zero.
    const struct {
        qint64 seconds;
        const char *text;
    } cases[] = {{3661, "01:01:01"}, {59, "00:00:59"}, {86400, "24:00:00"}, {360000, "100:00:00"},
                 {0, "00:00:00"}, {-5, "00:00:00"}};
    for (const auto &c : cases)
        EXPECT_EQ(QXTimelimitLogic::countdownText(c.seconds), QString::fromLatin1(c.text)) << c.seconds;
}

TEST(QXTimelimitLogicTest, AnOfferEndsAtItsDateAndWithoutOne)
{
    // The end instant itself already counts as ended, while 1 ms earlier does not, although
    // secondsLeft is 0 at both. A missing date counts as ended.
    const struct {
        QDateTime end;
        bool ended;
    } cases[] = {{kOffersStart.addMSecs(1), false}, {kOffersStart, true}, {kOffersStart.addSecs(-60), true}, {QDateTime(), true}};
    for (const auto &c : cases)
        EXPECT_EQ(QXTimelimitLogic::isEnded(c.end, kOffersStart), c.ended) << c.end.toString(Qt::ISODate).toStdString();
    EXPECT_EQ(QXTimelimitLogic::endedMessage(), QStringLiteral("活动已结束"));
}

class QXTimelimitViewTest : public OffersClockTest
{
};

TEST_F(QXTimelimitViewTest, CountsDownFromTheClock)
{
    QXTimelimitView view;
    // The spare 0.7 s keeps each reading away from a whole-second boundary: after one second
    // 3660.7 s remain, which truncates to 3660.
    view.setExpireDate(offersIn(3661.7));
    EXPECT_EQ(view.displayedText(), QStringLiteral("01:01:01"));
    EXPECT_TRUE(view.isCounting());
    platform::Clock::advance(1);
    EXPECT_EQ(view.displayedText(), QStringLiteral("01:01:00"));
    platform::Clock::advance(60);
    EXPECT_EQ(view.displayedText(), QStringLiteral("01:00:00"));
    EXPECT_EQ(view.timelimit(), 3600);
    // Hours are not wrapped: past 99 the first box holds three digits.
    view.setExpireDate(offersIn(360000.5));
    EXPECT_EQ(view.displayedText(), QStringLiteral("100:00:00"));
}

TEST_F(QXTimelimitViewTest, KeepsCountingWhileTheListIsDragged)
{
    QXTimelimitView view;
    view.setExpireDate(offersIn(120.5));
    // A timer that paused during tracking would leave 120 here; 120.5 - 10 truncates to 110.
    platform::RunLoop::main().setTracking(true);
    platform::Clock::advance(10);
    EXPECT_EQ(view.timelimit(), 110);
    EXPECT_EQ(view.displayedText(), QStringLiteral("00:01:50"));
}

TEST_F(QXTimelimitViewTest, ATickAfterAJumpOfTheClockShowsTheTimeLeftByTheClock)
{
    QXTimelimitView view;
    view.setExpireDate(offersIn(600.5));
    // The main thread was busy for 100 seconds: one late tick, not a hundred.
    platform::Clock::setNow(kOffersStart.addSecs(100));
    // The wait ends at the first change. A count that took one off per tick would stop it at 599,
    // whereas reading the clock gives 600.5 - 100, so 500.
    ASSERT_TRUE(testing_support::waitUntil([&] { return view.timelimit() != 600; }));
    EXPECT_EQ(view.timelimit(), 500);
    platform::Clock::advance(1);
    EXPECT_EQ(view.timelimit(), 499);
}

TEST_F(QXTimelimitViewTest, HandingTheSameEndTwiceKeepsOneTimerAndItsPace)
{
    QXTimelimitView view;
    const QDateTime end = offersIn(100.2);
    view.setExpireDate(end);
    platform::Clock::advance(0.5);
    view.setExpireDate(end);
    EXPECT_TRUE(view.isCounting());
    // A second timer left beside the first would raise this count.
    const int pending = platform::RunLoop::main().pendingCount();
    view.setExpireDate(end);
    EXPECT_EQ(platform::RunLoop::main().pendingCount(), pending);
    // This brings the clock to 10.5 s. A timer restarted at 0.5 s would tick last at 10.5 s and
    // show 89, from 89.7 left.
    platform::Clock::advance(10);
    // The last tick was at 10 s, in the first timer's phase: 100.2 - 10 left.
    EXPECT_EQ(view.timelimit(), 90);
}

TEST_F(QXTimelimitViewTest, StopsOnceTheOfferHasEnded)
{
    QXTimelimitView view;
    int ended = 0;
    view.OfferDidEnd = [&] { ++ended; };
    // The first tick leaves 0.5 s: the text is already zero, but the offer still runs. Only the
    // second tick, at 2 s, passes the end, stops the timer and calls OfferDidEnd.
    view.setExpireDate(offersIn(1.5));
    EXPECT_EQ(view.displayedText(), QStringLiteral("00:00:01"));
    platform::Clock::advance(1);
    EXPECT_EQ(view.displayedText(), QStringLiteral("00:00:00"));
    EXPECT_TRUE(view.isCounting());
    EXPECT_EQ(ended, 0);
    platform::Clock::advance(1);
    EXPECT_FALSE(view.isCounting());
    EXPECT_EQ(ended, 1);
    platform::Clock::advance(10);
    EXPECT_EQ(view.displayedText(), QStringLiteral("00:00:00"));
    EXPECT_EQ(ended, 1);
}

TEST_F(QXTimelimitViewTest, PastAbsentOrNearEndsShowZeroWithoutATimer)
{
    // With 800 ms left the offer has not ended, yet no timer starts because the whole seconds are
    // zero. A count already running behaves differently and goes on through its last fraction of a
    // second.
    const struct {
        QDateTime end;
        const char *why;
    } cases[] = {{QDateTime(), "absent"}, {kOffersStart.addSecs(-3600), "past"}, {kOffersStart, "now"},
                 {kOffersStart.addMSecs(800), "under a second"}};
    for (const auto &c : cases) {
        QXTimelimitView view;
        view.setExpireDate(c.end);
        EXPECT_EQ(view.displayedText(), QStringLiteral("00:00:00")) << c.why;
        EXPECT_FALSE(view.isCounting()) << c.why;
    }
    // A running count handed a past end stops at once.
    QXTimelimitView view;
    view.setExpireDate(offersIn(500));
    ASSERT_TRUE(view.isCounting());
    view.setExpireDate(offersIn(-1));
    EXPECT_FALSE(view.isCounting());
    EXPECT_EQ(view.displayedText(), QStringLiteral("00:00:00"));
}

TEST_F(QXTimelimitViewTest, BoxesSitAtTheRightEdgeAndColonsAtTheTop)
{
    QXTimelimitView view;
    view.resize(200, 100);
    view.show();
    view.setExpireDate(offersIn(3661.7));
    const QImage image = view.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const double dpr = image.devicePixelRatio();
    // Takes logical coordinates and scales them, since the grabbed image is in device pixels.
    const auto at = [&](double x, double y) { return image.pixelColor(int(x * dpr), int(y * dpr)); };
    const QColor grey = Palette::color(PaletteRole::SecondaryTextDark);
    // The right box's left edge, at half height; nothing right of it.
    EXPECT_EQ(at(200 - 26 + 1, 50).rgb(), grey.rgb());
    EXPECT_EQ(at(199, 50).rgb(), grey.rgb());
    EXPECT_LT(at(200 - 26 - 2, 50).alpha(), 10);
    // Boxes centred vertically: clear above and below them.
    EXPECT_LT(at(200 - 13, 50 - 15).alpha(), 10);
    // The samples at y 35 and 65 lie just outside a box that spans 37 to 63.
    EXPECT_LT(at(200 - 13, 50 + 15).alpha(), 10);
    // The colons keep to the top of a tall view: grey only in the upper rows besides the boxes.
    const int boxTop = int((50 - 13) * dpr);
    // This band ends where the boxes begin, so grey found in it can only come from the colons.
    EXPECT_TRUE(offersRowsHoldGrey(image, 0, boxTop));
    EXPECT_FALSE(offersRowsHoldGrey(image, int((50 + 13) * dpr) + 2, image.height()));
}

class QXTimelimiHeaderViewTest : public OffersClockTest
{
};

TEST_F(QXTimelimiHeaderViewTest, HandsTheEndToItsCountdownAndLaysOutTheBand)
{
    QWidget page;
    platform::setBackgroundColor(&page, Palette::color(PaletteRole::Background));
    page.resize(375, 49);
    auto *header = new QXTimelimiHeaderView(&page);
    header->resize(375, QXTimelimiHeaderView::heightForScreenWidth(375));
    ASSERT_EQ(header->height(), 49);
    page.show();
    int ended = 0;
    header->OfferDidEnd = [&] { ++ended; };
    const QDateTime end = offersIn(3661.7);
    header->setExpireDate(end);
    EXPECT_EQ(header->expireDate(), end);
    EXPECT_EQ(header->timelimiView()->expireDate(), end);
    EXPECT_EQ(header->timelimiView()->displayedText(), QStringLiteral("01:01:01"));

    // The 34 high band sits at the bottom of the 49 high header, which leaves a gap of 15 above
    // it. QRect::bottom() is the last row inside, hence 48 for the countdown below.
    EXPECT_EQ(header->iconButton()->geometry(), QRect(0, 15, 111, 34));
    EXPECT_FALSE(header->iconButton()->imageForState(KRButton::Normal).isNull());
    const QRect countdown = header->timelimiView()->geometry();
    EXPECT_EQ(countdown.top(), 15);
    EXPECT_EQ(countdown.left(), 111);
    EXPECT_EQ(countdown.bottom(), 48);
    EXPECT_GE(countdown.width(), QXTimelimitView::countdownWidth());

    // The gap above the band is clear, the band white, the line under it.
    const QImage image = page.grab().toImage();
    const double dpr = image.devicePixelRatio();
    EXPECT_EQ(image.pixelColor(int(200 * dpr), int(5 * dpr)).rgb(), Palette::color(PaletteRole::Background).rgb());
    EXPECT_EQ(image.pixelColor(int(150 * dpr), int(20 * dpr)).rgb(), Palette::color(PaletteRole::Surface).rgb());
    testing_support::renderToPng(page, QStringLiteral("Shop/QXTimelimiHeaderView"));

    // A handed-out header counts from the clock again; its end reaches the host once.
    platform::Clock::advance(3600);
    // The same end is handed over again an hour later: 61.7 s remain, shown as 61.
    header->setExpireDate(end);
    EXPECT_EQ(header->timelimiView()->displayedText(), QStringLiteral("00:01:01"));
    // 62 s is just enough to pass the remaining 61.7 s.
    platform::Clock::advance(62);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(header->timelimiView()->displayedText(), QStringLiteral("00:00:00"));
    testing_support::renderToPng(page, QStringLiteral("Shop/QXTimelimiHeaderView-ended"));
}

TEST_F(QXTimelimiHeaderViewTest, NarrowScreensGetALowerHeaderAndIcon)
{
    // The pair 351 and 350 pins the step: 350 itself still gets the lower header and the narrower
    // icon.
    const struct {
        double screen;
        int height, icon;
    } cases[] = {{375, 49, 111}, {414, 49, 111}, {351, 49, 111}, {350, 43, 94}, {320, 43, 94}};
    for (const auto &c : cases) {
        EXPECT_EQ(QXTimelimiHeaderView::heightForScreenWidth(c.screen), c.height) << c.screen;
        EXPECT_EQ(QXTimelimiHeaderView::iconWidthForScreenWidth(c.screen), c.icon) << c.screen;
    }
}
