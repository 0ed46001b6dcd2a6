#pragma once

#include "Base/Network/InternetReachability.h"
#include "Sport/Services/QXStepObject.h"
#include "Sport/Services/SportAssistObject.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QSet>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class SportDownloadManager;
class StepAssistObject;
class QThreadPool;

inline const QString kDidDownloadSportDataNote = QStringLiteral("didDownloadSportData");

// Keeps the user's recorded tracks, sport records and step data in the cloud without being
// asked, within the four backup settings, and brings sport records and step data that only the
// cloud holds back to the device. A kind may use the network when the local Wi-Fi link is up
// or its Wi-Fi-only setting is off. Only the logged-in user's own tracks and records go up.
class AutoBackupHelper : public QObject, public SportAssistObjectDelegate
{
    Q_OBJECT
public:
    using StepIdCompletion = std::function<void(qint64 serverId)>;

    static AutoBackupHelper &sharedInstance();
    static bool exists();
    // Stops everything it drives and drops the shared object.
    static void tryReleaseSharedInstance();

    AutoBackupHelper();
    ~AutoBackupHelper() override;

    // Any thread; the work runs on the main thread.
    void start();
    void stop();

    void tryBackupTrack(const KorvaTrackInfoPtr &info);
    void tryBackupSportData(const KorvaTrackInfoPtr &record);
    void tryBackupLocalSportData();
    void tryUploadAllUnBackupStepData(std::function<void()> completion);
    // Logged out, or with nothing to send, the completion gets 0 (or the piece's own id) at once.
    void tryBackupStepData(const QXStepObjectPtr &piece, StepIdCompletion completion);

    void fetchSportDataFromCloud();
    // Walks back through the cloud's step data from date (now when none) in windows of three
    // days, one request at a time, until limit windows brought new pieces or the service's
    // first day is reached (over an empty cloud some 1,300 windows). A window that fails ends
    // the walk, and so does stop(); the next trigger (a login) starts it again.
    void fetchStepDataFromCloud(const std::optional<QDateTime> &date, quint64 limit);
    void fetchStepDataBegin(const QDateTime &begin, const QDateTime &end, std::function<void()> completion);

    bool isSportDownloading() const;
    bool isStepDownloading() const { return m_isStepDownloading; }

    InternetReachability *reachability() const { return m_wifiReachability; }

    // SportAssistObjectDelegate
    void querySportIdList(SportAssistObject &, const QVariant &ids, const NetworkAssistResponse &) override;

    static constexpr qint64 kStepFloorMs = 1462809600000; // 2016-05-10 00:00 at UTC+8

private:
    class SportDownloads;

    void trackAutoUpload();
    void sportAutoUpload();
    void walkSportRecords(bool checkSettings);
    bool tracksAllowed() const;
    bool sportsAllowed() const;
    bool onWifi() const;
    void settingChanged(const QString &property, bool on);
    void reachablityChangedHandler(InternetReachability::Status status);
    void loginFinished();
    void memoryWarning();
    void stepWindow(const std::optional<QDateTime> &date, quint64 limit);
    void endStepWalk();
    void stopStepWork();
    enum class PiecesOutcome { NoneNew, Stored, Failed };
    void storeNewPieces(const QVariant &ids, qint64 uid, std::function<void(PiecesOutcome)> done);
    void didDownloadSport(const KorvaTrackDataPtr &track);
    void didFailSport(qint64 sportId);
    void removeSportDownloadIndex(qint64 sportId);
    StepAssistObject &stepAssistObject();

    QPointer<InternetReachability> m_wifiReachability;
    std::unique_ptr<SportAssistObject> m_sportAssist;
    std::unique_ptr<SportDownloadManager> m_sportDownloads;
    std::shared_ptr<SportDownloads> m_sportDownloadDelegate;
    std::unique_ptr<StepAssistObject> m_stepAssist;
    std::unique_ptr<QThreadPool> m_stepQueue;
    mutable std::mutex m_indexMutex;
    QSet<qint64> m_indexSet;
    std::atomic<bool> m_isStepDownloading{false};
    quint64 m_stepDownloadCount = 0;
    // Step work of an earlier run (before a stop) answers nothing more: its walk has ended and
    // its period's completion was called.
    quint64 m_stepRun = 0;
    std::function<void()> m_periodDone;
    QList<quint64> m_settingObservers;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
