#include "Map/Kit/MainMap/MainMapTestSupport.h"

#include "Map/Screens/MainMap/TrackRecordPannelViewController.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/SegmentedControl.h"
#include "Platform/UI/Window.h"
#include "Tracks/Kit/Detail/QXAnalysisChartView.h"
#include "support/TestUtilities.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

using namespace main_map_testing;

// The recording panel's chart is the track analysis chart: it opens over the window with its
// dimming backdrop in the mode the user last chose, shows the points recorded up to the
// moment it opens, and turns to landscape with its dial, axis switch and readouts.
TEST_F(MainMapTest, TheRecordingPanelOpensTheAnalysisChartOfThePointsSoFar)
{
    platform::UserDefaults::standardUserDefaults().setObject(QStringLiteral("ChartRenderingModeAltitude"),
                                                             kChartLineModeSettingString);
    openMainMap();
    feed(seconds++, 0);
    screen->chooseTrackWithTypeId(8);
    drain();
    walk(20);
    screen->trackRecordDetailOpen();
    drain();
    TrackRecordPannelViewController *panel = screen->dataRecordPannelVc();
    ASSERT_TRUE(panel && panel->analysisBtn());
    const quint64 recorded = recorder().recordedPointsCount();

    panel->analysisBtn()->click();
    drain();
    QXAnalysisChartView *chart = panel->analysisChart();
    ASSERT_TRUE(chart);
    EXPECT_TRUE(chart->isShowing());
    EXPECT_TRUE(panel->isAnalysisChartShown());
    platform::Window *window = platform::Window::keyWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(chart->parentWidget(), window) << "over the key window";
    EXPECT_EQ(chart->geometry(), QRect(0, window->height() - 160, window->width(), 160));
    ASSERT_TRUE(chart->maskView());
    EXPECT_TRUE(chart->maskView()->isVisible()) << "the panel is dimmed behind it";
    // The remembered rendering: altitude, its render button chosen and the speed one not.
    EXPECT_EQ(chart->mode(), 2u);
    EXPECT_TRUE(chart->altitudeRenderButton()->isChecked());
    EXPECT_FALSE(chart->speedRenderButton()->isChecked());
    ASSERT_EQ(chart->chartView()->lines().size(), 2);
    EXPECT_EQ(quint64(chart->chartView()->lines().first()->count()), recorded);
    EXPECT_TRUE(chart->orientationButton()->isVisible());
    EXPECT_FALSE(chart->timeControl()->isVisible());
    {
        const QString path = testing_support::renderToPng(*window, QStringLiteral("Map/TrackRecordPannelViewController-chart"));
        const QImage picture(path);
        ASSERT_FALSE(picture.isNull());
        // The backdrop dims the panel above the chart but leaves it readable.
        const QColor dimmed = picture.pixelColor(int(picture.width() / 2), int(picture.height() * 0.2));
        EXPECT_LT(dimmed.lightness(), 200);
        EXPECT_GT(dimmed.alpha(), 0);
    }

    // Choosing the speed rendering is remembered for the next chart.
    chart->speedRenderButton()->click();
    EXPECT_EQ(chart->mode(), 1u);
    EXPECT_FALSE(chart->altitudeRenderButton()->isChecked());
    EXPECT_EQ(QXAnalysisChartView::defaultLineRenderMode(), 1u);

    // Turned sideways: the dial, the distance/time switch and the readouts of a touch.
    chart->orientationButton()->click();
    drain();
    EXPECT_EQ(chart->orientation(), 3);
    EXPECT_TRUE(chart->chartView()->showDial());
    EXPECT_TRUE(chart->timeControl()->isVisible());
    QXLineChartView *lines = chart->chartView();
    const QPointF at(lines->width() / 2.0, lines->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, at, lines->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(lines, &press);
    EXPECT_TRUE(chart->speedLabel()->isVisible());
    EXPECT_TRUE(chart->speedLabel()->text().endsWith(QStringLiteral("km/h"))) << chart->speedLabel()->text().toStdString();
    EXPECT_TRUE(chart->altitudeLabel()->text().endsWith(QStringLiteral("m")));
    QMouseEvent release(QEvent::MouseButtonRelease, at, lines->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(lines, &release);
    chart->orientationButton()->click();
    drain();
    EXPECT_EQ(chart->orientation(), 1);

    // Closed and opened again later, it shows the points recorded meanwhile.
    panel->analysisBtn()->click();
    drain();
    EXPECT_FALSE(chart->isShowing());
    EXPECT_FALSE(panel->isAnalysisChartShown());
    walk(10);
    panel->analysisBtn()->click();
    drain();
    ASSERT_EQ(panel->analysisChart(), chart) << "one chart for the panel";
    EXPECT_TRUE(chart->isShowing());
    EXPECT_EQ(quint64(chart->chartView()->lines().first()->count()), recorder().recordedPointsCount());
    EXPECT_GT(recorder().recordedPointsCount(), recorded);
}
