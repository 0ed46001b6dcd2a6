/*
 * Tests a strip of three layer buttons, for interest points, contours and roads, by clicking
 * points in it and watching the delegate calls, the shared settings and the hint alert. The strip
 * is 375 wide, so each third is 125. A tap in the body of a third opens that layer; a tap in its
 * upper right corner flips the layer's setting. The alert is looked for on the root controller of
 * the window that the fixture shows. Settings are read when a strip is made, so a test writes them
 * first.
 */
#include "Core/Setting/SettingManager.h"
#include "Core/Setting/UserDefaultsHelper.h"
#include "Map/Screens/LayerPanels/InterestContourView.h"
#include "Map/Screens/ToolItems/MapItemButton.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"
#include "support/PendariTest.h"
#include "support/TestUtilities.h"

#include <QCoreApplication>
#include <QTimeZone>
#include <QTest>

using namespace platform;

namespace {

// Tells the two kinds of tap apart and keeps their order. The indexes start at 1: interest points
// 1, contours 2, roads 3.
struct StripEvents : InterestContourViewDelegate
{
    QList<int> opened;
    QList<int> switched;
    void didClicked(InterestContourView *, int index) override { opened << index; }
    void displayButtonClicked(InterestContourView *, int index) override { switched << index; }
};

// The strip inside a shown window, so its hints have a screen to show over.
class InterestContourViewTest : public PendariTest
{
protected:
    void SetUp() override
    {
        PendariTest::SetUp();
        Animation::setEnabled(false);
        window = std::make_unique<Window>();
        root = new ViewController;
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        // The window goes first, while animations are still off and the base fixture is still set
        // up; root must not be used after this.
        window.reset();
        Animation::setEnabled(true);
        PendariTest::TearDown();
    }
    std::unique_ptr<InterestContourView> makeStrip()
    {
        auto strip = std::make_unique<InterestContourView>(QRectF(0, 0, 375, 100));
        // All strips of a test report to the same record, so taps on a second strip add to those
        // of the first.
        strip->setDelegate(&events);
        return strip;
    }
    static void touch(InterestContourView &strip, QPointF point)
    {
        // The click goes to the strip and not to a child button, so the strip's own division into
        // areas decides what reacts.
        QTest::mouseClick(&strip, Qt::LeftButton, {}, point.toPoint());
        QCoreApplication::processEvents();
    }
    // Null when nothing is presented or when what is presented is not an alert.
    AlertController *shownAlert() const { return qobject_cast<AlertController *>(root->presentedViewController()); }
    // Does nothing without an alert, so it may be called after a tap whether or not a hint came
    // up.
    void closeAlert()
    {
        if (AlertController *alert = shownAlert()) {
            alert->actionButtons().value(0)->click();
            QCoreApplication::processEvents();
        }
    }

    std::unique_ptr<Window> window;
    ViewController *root = nullptr;
    StripEvents events;
};

} // namespace

TEST_F(InterestContourViewTest, TouchesReachTheButtonsByTheirAreas)
{
    auto strip = makeStrip();
    const double c = 375 / 3.0;
    struct Case
    {
        QPointF at;
        QWidget *expected;
        const char *why;
    };
    // With c at 125 the points are (115, 10), (210, 40), (370, 5), (255, 5) and (145, 80). The
    // second shows that a check's area reaches at least 40 in from the right edge and 40 down.
    const Case cases[] = {
        {{c - 10, 10}, strip->checkButton(InterestContourView::InterestLayer), "the interest check's corner"},
        {{2 * c - 40, 40}, strip->checkButton(InterestContourView::ContourLayer), "the contour check's corner"},
        {{3 * c - 5, 5}, strip->checkButton(InterestContourView::RoadLayer), "the road check's corner"},
        {{2 * c + 5, 5}, strip->tipsButton(), "the tips button beside the road title"},
        {{c + 20, 80}, strip->third(InterestContourView::ContourLayer), "elsewhere in a third"},
    };
    for (const Case &k : cases)
        EXPECT_EQ(strip->hitTest(k.at), k.expected) << k.why;

    touch(*strip, {c + 20, 80});
    touch(*strip, {20, 80});
    // x 145 lies in the second third and x 20 in the first, reported in the order of the taps.
    EXPECT_EQ(events.opened, (QList<int>{2, 1}));
    EXPECT_TRUE(events.switched.isEmpty());
    strip->show();
    testing_support::renderToPng(*strip, QStringLiteral("Map/InterestContourView"));
}

TEST_F(InterestContourViewTest, ContourHintShowsOnceAndTheSwitchFollowsEachTap)
{
    auto strip = makeStrip();
    SettingManager &settings = SettingManager::defaultManager();
    ASSERT_FALSE(settings.shouldDisplayContours());
    // x is 230, which is 20 in from the right edge of the contour third.
    const QPointF contourCheck(2 * 375 / 3.0 - 20, 20);

    touch(*strip, contourCheck);
    ASSERT_TRUE(shownAlert()) << "the first tap ever explains the zoom";
    EXPECT_EQ(shownAlert()->message(), QStringLiteral("若无法查看叠加的等高线，请尝试放大地图到11~18层级"));
    // Checked while the alert is still open: the switch does not wait for the hint to be closed.
    EXPECT_TRUE(settings.shouldDisplayContours());
    EXPECT_EQ(strip->iconName(InterestContourView::ContourLayer), QStringLiteral("add_contour_icon_sle"));
    EXPECT_TRUE(strip->checkButton(InterestContourView::ContourLayer)->isSelected());
    closeAlert();

    touch(*strip, contourCheck);
    EXPECT_FALSE(shownAlert()) << "only once";
    EXPECT_FALSE(settings.shouldDisplayContours());
    EXPECT_EQ(strip->iconName(InterestContourView::ContourLayer), QStringLiteral("add_contour_icon_nor"));
    // Switching on and switching off both report the layer's index; the new state is read from the
    // settings.
    EXPECT_EQ(events.switched, (QList<int>{2, 2}));

    // A new strip remembers the first tap too, and starts from the setting.
    settings.setShouldDisplayRoadNetwork(true);
    auto again = makeStrip();
    EXPECT_TRUE(again->checkButton(InterestContourView::RoadLayer)->isSelected());
    touch(*again, contourCheck);
    EXPECT_FALSE(shownAlert());
}

TEST_F(InterestContourViewTest, RoadSwitchEndsTheRedDotOfANewVersion)
{
    // Set before the strip is made, because the strip is expected to carry the dot from the start.
    SettingManager::defaultManager().setVersion(QStringLiteral("5.1.2"));
    auto strip = makeStrip();
    ASSERT_TRUE(strip->redDotView()) << "road networks are new in this version";
    // x 355 falls in the road third's check corner.
    touch(*strip, {375 - 20, 20});
    closeAlert();
    EXPECT_TRUE(SettingManager::defaultManager().shouldDisplayRoadNetwork());
    EXPECT_TRUE(UserDefaultsHelper::isShowedRoadNetwork());
    // The dot leaves the strip that is already there, not just later ones.
    EXPECT_FALSE(strip->redDotView());
    EXPECT_EQ(events.switched, QList<int>{3});

    SettingManager::defaultManager().setVersion(QStringLiteral("5.2.0"));
    // The tap above marked the road network as seen. Clearing that mark leaves the version as the
    // only reason for the missing dot.
    UserDefaultsHelper::setIsShowedRoadNetwork(false);
    EXPECT_FALSE(makeStrip()->redDotView()) << "only versions 5.1 show it";
}
