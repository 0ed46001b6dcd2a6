// Records fixes until it is killed: the child half of the crash test. Prints the number of
// fixes whose records have been handed to the file, one line per fix.
#include "Map/Services/Location/KRLocationService.h"
#include "Map/Services/Location/RecordingLocationInstaller.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Paths.h"
#include "Core/Files/LocalFileManager.h"
#include "Tracks/Services/Recording/TrackRecordingManager.h"

#include <QApplication>
#include <QDateTime>
#include <QThread>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2 || !platform::Paths::setHome(QString::fromLocal8Bit(argv[1])))
        return 2;
    LocalFileManager::initFileDirectories();
    // Nobody looks at this process: every link is a silent stand-in, questions are refused.
    TrackRecordingLinks &links = TrackRecordingManager::links();
    links.showAlert = [](const QString &, const QString &, const QString &, const QString &,
                         std::function<void(int)> answer) {
        if (answer)
            answer(0);
    };
    links.showMessage = [](const QString &, int) {};
    links.presentTrackEditor = [](const KorvaTrackDataPtr &, std::function<void()> done) { done(); };
    links.applicationIsActive = [] { return true; };
    links.loggedInUser = [] { return std::optional<RecordingUser>(); };
    links.navigationStatus = [] { return 0; };
    links.showMyTrackList = [] {};
    links.speakText = [](const QString &) {};
    installRecordingLocationLink();
    TrackRecordingManager &recorder = TrackRecordingManager::sharedManager();
    bool started = false;
    recorder.startRecordWithSportType(-1, 8, [&started] { started = true; });
    while (!started) {
        platform::Dispatch::waitForGlobalQueues();
        QCoreApplication::processEvents();
    }
    const QDateTime t0 = QDateTime::currentDateTimeUtc();
    for (int i = 0;; ++i) {
        const platform::Location fix({30.0 + i * 0.0001, 120.0}, 100, 5, 5, 0, 1.5, t0.addSecs(i));
        platform::NotificationCenter::defaultCenter().post(LocationDidUpdateNote{fix}, &KRLocationService::sharedService());
        platform::Dispatch::waitForGlobalQueues();
        std::printf("%d\n", i + 1);
        std::fflush(stdout);
        QThread::msleep(5);
    }
}
