/*
 * Gives screen tests a visible window with a navigation stack and ready-made sport records. Set-up
 * and tear-down mirror each other around the base fixture, and settle runs the event loop in
 * between so that layout and deferred work are done before a test looks.
 */
#include "Sport/Services/SportScreenSupport.h"

#include "Platform/UI/Animation.h"
#include "Platform/UI/ViewUtilities.h"
#include "Tracks/Services/Store/TrackDataManager.h"

#include <QApplication>

#include <gtest/gtest.h>

using sport_test::at;

void SportScreenTest::SetUp()
{
    SportTest::SetUp();
    // A switch for the whole process, so TearDown has to turn it on again for the tests that
    // follow.
    platform::Animation::setEnabled(false);
    window = std::make_unique<platform::Window>();
    window->resize(platform::kDefaultWindowSize);
    navigation = new platform::NavigationController(new platform::ViewController);
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    settle();
}

void SportScreenTest::TearDown()
{
    // Events are run after the window is gone, so that work queued by its destruction is handled
    // before the base fixture tears down.
    window.reset();
    settle();
    platform::Animation::setEnabled(true);
    SportTest::TearDown();
}

void SportScreenTest::settle()
{
    // Handling one event can post another, so a single pass might leave follow-up work undone.
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

KorvaTrackInfoPtr SportScreenTest::storeRecord(const char *start, const char *end, qint64 sportType, double metres, double kcal,
                                               qint64 sportId, bool simulated, quint64 steps)
{
    auto record = KorvaTrackInfo::create();
    record->setTrackName(QStringLiteral("sport"));
    record->setStoreMark(KorvaTrackInfo::StoreMarkSport);
    record->setStartTime(at(start));
    record->setEndTime(at(end));
    record->setSportType(sportType);
    record->setTotalMileage(metres);
    record->setCaloriesExhausted(kcal);
    record->setSportId(sportId);
    record->setIsSimulationData(simulated);
    record->setStepCount(steps);
    record->setStartPosName(QStringLiteral("西湖"));
    record->setEndPosName(QStringLiteral("灵隐寺"));
    EXPECT_TRUE(TrackDataManager::manager()->saveTrackRecord(record));
    return record;
}
