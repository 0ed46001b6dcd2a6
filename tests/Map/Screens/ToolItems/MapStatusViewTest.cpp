/*
 * Checks the text, layout and message scrolling of the map's status bar at a width of 375 points.
 * The fixture pins the clock and sends district lookups to a loopback server. The first test
 * pushes fixes into the shared location service and has the view read them back; the second drives
 * the message label both through the clock and by direct calls to advance.
 */
#include "Base/Text/ValueFormatting.h"
#include "Core/Setting/SettingManager.h"
#include "Core/Setting/WebServiceSettings.h"
#include "Map/Services/Location/KRLocationService.h"
#include "Map/Screens/ToolItems/MapStatusView.h"
#include "Map/Kit/ToolItems/MarqueeLabel.h"
#include "Map/Screens/View/MapScaleBar.h"
#include "Platform/Foundation/Clock.h"
#include "support/LoopbackHttpServer.h"
#include "support/PendariTest.h"
#include "support/TestUtilities.h"

#include <QCoreApplication>
#include <QTimeZone>

using namespace platform;

namespace {

class MapStatusViewTest : public PendariTest
{
protected:
    void SetUp() override
    {
        PendariTest::SetUp();
        // A fixed time makes the stamps written by feedFix repeatable, and Clock::advance can then
        // move the marquee without real waiting.
        Clock::setNow(QDateTime(QDate(2026, 5, 1), QTime(8, 0), Qt::UTC));
        // A fix looks up its district; that lookup stays on the loopback.
        ASSERT_TRUE(server.listen());
        WebServiceSettings::setWebGeocoderBaseUrl(server.url(QStringLiteral("/")));
    }
    void TearDown() override
    {
        // The pinned time is static state that outlives the fixture object, so it is released
        // here.
        Clock::resume();
        PendariTest::TearDown();
    }
    static void feedFix(double altitude)
    {
        KRLocationService::sharedService().refrashFakeLocation(
            Location({30.5, 114.25}, altitude, 5, 5, -1, -1, Clock::now()));
    }
    static QString position(int style)
    {
        return StringMap::formatedStringFromCoordinate(30.5, 114.25, style).value_or(QString());
    }

    // Held as a member so that it keeps listening through the whole test body, while lookups
    // started by fixes may still arrive.
    testing_support::LoopbackHttpServer server;
};

} // namespace

TEST_F(MapStatusViewTest, CoordinatesAndAltitude)
{
    MapStatusView status(QRectF(0, 0, 375, 20));
    EXPECT_EQ(status.coordinateLabel()->text(), MapStatusView::placeholderText());
    // The label spans 3 to 223; after a gap of 5 the scale bar starts at 228 and takes the
    // remaining 147 points to the right edge.
    EXPECT_EQ(status.coordinateLabel()->geometry(), QRect(3, 0, 375 - 155, 20));
    EXPECT_EQ(status.mapScaleBar()->geometry(), QRect(3 + 220 + 5, 0, 375 - 228, 16));

    status.updateLocationInfo();
    EXPECT_TRUE(status.coordinateLabel()->text().endsWith(QStringLiteral(", N/A"))) << "no fix yet";
    EXPECT_TRUE(status.coordinateLabel()->text().startsWith(QStringLiteral("-"))) << "no made-up place either";

    struct Case
    {
        double altitude;
        QString shown;
    };
    // Altitude 0 counts as unknown. Fractions are cut toward zero, so -12.7 gives -12 where
    // rounding down would give -13.
    const Case cases[] = {{0, QStringLiteral("N/A")}, {1234.9, QStringLiteral("1234m")}, {-12.7, QStringLiteral("-12m")}};
    for (const Case &c : cases) {
        feedFix(c.altitude);
        status.updateLocationInfo();
        EXPECT_EQ(status.coordinateLabel()->text(), QStringLiteral("%1, %2").arg(position(0), c.shown));
    }

    // Another coordinate style shows at once.
    SettingManager::defaultManager().setJingweduFormat(2);
    // No updateLocationInfo call comes first: the setting change alone must refresh the label. The
    // -12m is left over from the last case above.
    EXPECT_EQ(status.coordinateLabel()->text(), QStringLiteral("%1, -12m").arg(position(2)));
    status.show();
    testing_support::renderToPng(status, QStringLiteral("Map/MapStatusView-fix"));
}

TEST_F(MapStatusViewTest, MessageScrollsLeftAndStartsOverNeverBack)
{
    MapStatusView status(QRectF(0, 0, 375, 20));
    status.show();
    MarqueeLabel *message = status.messageLabel();
    EXPECT_TRUE(message->isHidden()) << "without a message the coordinates show";

    message->setText(QStringLiteral("正在记录轨迹，已行驶 12.3 公里，海拔 1024 米，下一个标注点在前方 300 米处的路口"));
    EXPECT_FALSE(message->isHidden());
    ASSERT_TRUE(message->isScrolling()) << "wider than its label";
    Clock::advance(1);
    QCoreApplication::processEvents();
    EXPECT_NEAR(message->scrollOffset(), MarqueeLabel::kPointsPerSecond, 2);
    testing_support::renderToPng(status, QStringLiteral("Map/MapStatusView-message"));

    // A round is the text width plus 40. One second has already been scrolled, so it is subtracted
    // to land near the round's end; two more seconds then cross it.
    const double round = message->fontMetrics().horizontalAdvance(message->text()) + 40;
    message->advance(round / MarqueeLabel::kPointsPerSecond - 1);
    const double late = message->scrollOffset();
    message->advance(2);
    EXPECT_LT(message->scrollOffset(), late) << "past one round it starts over";
    EXPECT_GE(message->scrollOffset(), 0) << "never scrolls back past its start";

    // Replacing the text in mid-scroll must also drop the old offset, or the short message would
    // stand shifted.
    message->setText(QStringLiteral("短消息"));
    EXPECT_FALSE(message->isScrolling()) << "a message that fits stands still";
    EXPECT_DOUBLE_EQ(message->scrollOffset(), 0);
}
