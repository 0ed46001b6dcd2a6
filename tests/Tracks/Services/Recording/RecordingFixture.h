#pragma once

#include "support/PendariTest.h"

#include "Base/Lifecycle/LifecycleNames.h"
#include "Map/Services/Location/KRLocationService.h"
#include "Map/Services/Location/RecordingLocationInstaller.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Sport/Services/SportRecorderLink.h"
#include "Core/Files/LocalFileManager.h"
#include "TodayWidget/Shared/TodayDataKeys.h"
#include "Tracks/Services/Recording/TrackRecordingManager.h"
#include "Tracks/Services/Store/DBTrackInfo.h"
#include "Tracks/Services/Store/TrackDataManager.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QStringList>
#include <QTimeZone>

#include <cmath>

// A fresh home with the file layout, a frozen clock, and every link of the recorder answered by
// the test: alerts are logged and answered with alertAnswer; speech, messages and trips to the
// track list are logged; the editor stores the track at once; nobody is logged in and nothing
// navigates unless a test says otherwise. The sport and location services are the
// application's own.
class RecordingTest : public PendariTest
{
protected:
    static constexpr double kLatitude = 30.0;
    static constexpr double kLongitude = 120.0;
    // About 0.0000899 degrees of latitude per 10 m.
    static constexpr double kDegreesPer10m = 10.0 / 111319.49;

    void SetUp() override
    {
        PendariTest::SetUp();
        LocalFileManager::initFileDirectories();
        LocalFileManager::createUserDirectoryForUser(0);
        m_t0 = QDateTime(QDate(2024, 5, 1), QTime(8, 0), Qt::UTC);
        platform::Clock::setNow(m_t0);
        TrackRecordingLinks &links = TrackRecordingManager::links();
        links = TrackRecordingLinks();
        links.applicationIsActive = [] { return true; };
        links.showAlert = [this](const QString &title, const QString &message, const QString &, const QString &other,
                                 std::function<void(int)> answer) {
            alerts.append(message);
            if (answer)
                answer(other.isEmpty() ? 0 : alertAnswer);
        };
        links.showMessage = [this](const QString &message, int) { messages.append(message); };
        links.speakText = [this](const QString &text) { spoken.append(text); };
        links.presentTrackEditor = [this](const KorvaTrackDataPtr &data, std::function<void()> done) {
            ++editorsShown;
            if (auto store = TrackDataManager::manager())
                EXPECT_TRUE(store->saveTrackData(data));
            if (done)
                done();
        };
        links.loggedInUser = [this] { return loggedInUser; };
        links.navigationStatus = [this] { return navigationStatus; };
        links.showMyTrackList = [this] { ++trackListsShown; };
        // Sports cost calories and count steps as in the application.
        SportRecorderLink::joinTrackRecorder();
        installRecordingLocationLink();
    }

    void TearDown() override
    {
        settle();
        TrackRecordingManager::links() = TrackRecordingLinks();
        platform::Clock::resume();
        PendariTest::TearDown();
    }

    static TrackRecordingManager &recorder() { return TrackRecordingManager::sharedManager(); }

    // Runs the background writes and the work they hand back to the main thread.
    static void settle()
    {
        for (int i = 0; i < 3; ++i) {
            platform::Dispatch::waitForGlobalQueues();
            QCoreApplication::processEvents();
        }
    }

    // A fix secondsAfter t0, metres10 × 10 m north of the start.
    platform::Location fix(double secondsAfter, double metres10 = 0, double altitude = 100, double accuracy = 5,
                           double speed = 1.5) const
    {
        return platform::Location({kLatitude + metres10 * kDegreesPer10m, kLongitude}, altitude, accuracy, 5, 0, speed,
                                  m_t0.addMSecs(qint64(secondsAfter * 1000)));
    }

    static void feed(const platform::Location &location)
    {
        platform::NotificationCenter::defaultCenter().post(LocationDidUpdateNote{location}, &KRLocationService::sharedService());
        settle();
    }

    static void tick(int times = 1)
    {
        for (int i = 0; i < times; ++i) {
            platform::Clock::advance(1.0);
            platform::NotificationCenter::defaultCenter().post(kHeartBeatNote, nullptr);
        }
    }

    static void start(qint64 sportType = -1, qint8 trackType = 8)
    {
        bool done = false;
        recorder().startRecordWithSportType(sportType, trackType, [&done] { done = true; });
        settle();
        ASSERT_TRUE(done);
    }

    // While on, the store refuses every new track or sport row, as a full disk does.
    static void refuseNewRows(bool on)
    {
        platform::StorePtr store = TrackDataManager::manager()->persistentStoreCoordinator();
        std::lock_guard lock(store->lock());
        ASSERT_TRUE(store->exec(on ? QStringLiteral("CREATE TRIGGER refuseInsert BEFORE INSERT ON \"%1\" "
                                                    "BEGIN SELECT RAISE(ABORT, 'full'); END")
                                         .arg(QLatin1String(DBTrackInfo::kEntityName))
                                   : QStringLiteral("DROP TRIGGER refuseInsert")));
    }

    static platform::UserDefaults &suite() { return platform::UserDefaults::appGroup(todaydata::kAppGroupId); }
    static platform::UserDefaults &standard() { return platform::UserDefaults::standardUserDefaults(); }

    QDateTime m_t0;
    int alertAnswer = 1;
    QStringList alerts;
    QStringList messages;
    QStringList spoken;
    std::optional<RecordingUser> loggedInUser;
    int navigationStatus = 0;
    int editorsShown = 0;
    int trackListsShown = 0;
};
