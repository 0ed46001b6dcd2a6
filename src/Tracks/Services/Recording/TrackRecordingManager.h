#pragma once

#include "Core/Files/FileReferenceRegistry.h"
#include "Platform/Device/Location.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/RunLoop.h"
#include "Tracks/Services/Model/KorvaTrackData.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"
#include "Tracks/Services/Model/TrackPointData.h"
#include "Tracks/Services/Model/TrackPointRecord.h"
#include "Tracks/Services/Recording/RecordingStatistics.h"
#include "Tracks/Services/Recording/SportDayDivider.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace platform {
class UserDefaults;
template <class T> class Shared;
}

// Posted with no object after each point accepted into the recording.
inline const QString kRecordingManagerDidAddNewPoint = QStringLiteral("recordingManagerDidAddNewPoint");
// Posted with no object to ask the recording module for a stop with save.
inline const QString kStopTrackRecordingNotification = QStringLiteral("stopTrackRecordingNotification");
inline const QString kStepEngineDidSaveOneSportInfo = QStringLiteral("stepEngineDidSaveOneSportInfo");

class TrackRecordingManager;

// Told of the recorder's points, states and mark changes. Every call is on the main thread.
class TrackRecordingManagerDelegate
{
public:
    virtual ~TrackRecordingManagerDelegate() = default;
    virtual void didAddNewPoint(TrackRecordingManager *manager, const platform::Location &location) {}
    virtual void statusDidChange(TrackRecordingManager *manager, quint64 status) {}
    virtual void didUpdatePoint(TrackRecordingManager *manager, const TrackPointDataPtr &mark) {}
};

// The logged-in user as the recorder names a track's creator.
struct RecordingUser
{
    qint64 uid = 0;
    QString nickName;    // creator of a finished recording
    QString displayName; // creator of a continued track
};

// What the recorder and its screens ask of the application shell. Start-up installs every
// entry; an unset one is a programming error, logged and, in debug builds, asserted. The one
// exception is showAlert: without a presenter nobody can answer, so every question is refused
// (the cancel button's answer) and logged; that way a missing alert never stops, deletes or
// saves anything.
struct TrackRecordingLinks
{
    // Alert with a title, message, cancel button and optional other button; the answer is the
    // tapped index (0 cancel, 1 other).
    std::function<void(const QString &title, const QString &message, const QString &cancel, const QString &other,
                       std::function<void(int)> answer)> showAlert;
    // A short message over the current screen; status 3 is an error.
    std::function<void(const QString &message, int status)> showMessage;
    // Presents the track information editor, which stores the track, then calls done whether
    // or not the user saved.
    std::function<void(const KorvaTrackDataPtr &data, std::function<void()> done)> presentTrackEditor;
    std::function<bool()> applicationIsActive;
    // None while logged out.
    std::function<std::optional<RecordingUser>()> loggedInUser;
    // Navigation status: 1 while navigating.
    std::function<int()> navigationStatus;
    // Brings up the list of the user's tracks.
    std::function<void()> showMyTrackList;
    std::function<void(const QString &text)> speakText;

    // True when the entry is set; otherwise logs the programming error and asserts in debug
    // builds. Not for showAlert: use ask().
    template <class Link>
    static bool installed(const Link &link, const char *name)
    {
        if (link)
            return true;
        reportMissing(name);
        return false;
    }
    static void reportMissing(const char *name);

    // Shows the alert through showAlert, or refuses it (answer 0) with a warning when there is
    // no presenter.
    void ask(const QString &title, const QString &message, const QString &cancel, const QString &other,
             std::function<void(int)> answer) const;
};

// The one recorder of the application: records a track or a sport from the location fixes,
// keeps it on disk so that it survives a crash, keeps live statistics, speaks reports,
// mirrors its figures for the widget and turns the recording into a stored track and sport
// record at the stop. Main thread only, except the point writes on the high-priority queue.
class TrackRecordingManager : public QObject, public SportDivisionRecording
{
    Q_OBJECT
    Q_PROPERTY(quint64 recrodingStatus READ recrodingStatus NOTIFY recrodingStatusChanged)
public:
    enum Status : quint64 { Idle = 0, Paused = 1, Recording = 2, AutoPaused = 3 };
    enum SaveType : quint64 { SaveTrackOnly = 0, SaveSportOnly = 1, SaveBoth = 2 };

    static constexpr int kAutoPauseTicks = 20;
    static constexpr double kMinimumFixInterval = 1.0;
    static constexpr double kMaximumAccuracy = 40.0;
    static constexpr double kMinimumSaveDistance = 50.0;
    static constexpr int kSyncEveryWrites = 6;

    static TrackRecordingManager &sharedManager();
    static void tryToRelaseSharedInstance() {}
    ~TrackRecordingManager() override;

    static TrackRecordingLinks &links();

    // ---- starting and continuing
    // False, with a message and the callback never called, when an earlier recording's files
    // could not be set aside: nothing is started then.
    bool startRecordWithSportType(qint64 sportType, qint8 trackType, std::function<void()> completeBlock = {});
    bool startRecordWithTrack(const KorvaTrackInfoPtr &track, std::function<void()> completeBlock = {});
    bool startRecordWithTrack(const KorvaTrackInfoPtr &track, qint64 sportType, qint8 trackType,
                              std::function<void()> completeBlock);
    void pauseRecording();
    void continueRecording();
    void autoPause();
    void setDisableAutoPause(bool disable) { m_disableAutoPause = disable; }
    bool disableAutoPause() const { return m_disableAutoPause; }
    void checkMovingStatus();
    bool hasUnfinishedRecordingTask() const { return m_recrodingStatus != Idle; }
    void resumeUnfinishedRecording();

    // ---- stopping
    void stopCurrentTrackRecordingTaskBySaveType(quint64 saveType, std::function<void(const KorvaTrackDataPtr &)> saveCallback);
    bool isAvailableToSaveTrack();
    void stopRecording();
    void resetRecordingProcess();
    void stopStepRecordingTask();
    void closeScreenWake();
    // False when the sport record (or a day of it) was not stored; the recording is then kept.
    [[nodiscard]] bool saveSportRecordForSaveType(quint64 saveType);
    KorvaTrackDataPtr generateTrackRecordedDataBySaveType(quint64 saveType);

    // ---- location and time
    void activeLocationManager(bool active);
    // A fix from the location service; none when its broadcast carried no location.
    void didUpdatedUserLocation(const std::optional<platform::Location> &fix);
    void movingStatusChangedHandler(bool moving);
    void heartBeatHandler(const platform::Notification &notification);
    void showAlertWhenLocationNoService();
    std::optional<QString> currentTrackingStatus() const;
    void monitorDayChangeEvent();
    void handleForDayChangeEvent();
    // False when a day's record was not stored; that day stays undivided and is tried again.
    bool autoCreateSportDataTillDate(const std::optional<QDateTime> &till);

    // ---- state
    quint64 recrodingStatus() const { return m_recrodingStatus; }
    qint64 sportType() const override { return m_sportType; }
    void setSportType(qint64 sportType);
    qint8 trackType() const { return m_trackType; }
    void setTrackType(qint8 trackType);
    QDateTime startTime() const override { return m_startTime; }
    void setStartTime(const QDateTime &startTime);
    qint64 movingTime() const { return m_movingTime; }
    void setMovingTime(qint64 seconds);
    qint64 autoPauseMark() const { return m_autoPauseMark; }
    void setAutoPauseMark(qint64 mark);
    TrackRecordingManagerDelegate *delegate() const { return m_delegate; }
    // Held weakly: the delegate clears itself before it goes.
    void setDelegate(TrackRecordingManagerDelegate *delegate) { m_delegate = delegate; }
    std::optional<QUrl> recordingTrackStoreIdUrl() const;
    // The stored text of that URI, as the track store wrote it.
    QString recordingTrackStoreId() const;
    platform::UserDefaults &appGroupUserDefaults();
    void setAppGroupUserDefaults(platform::UserDefaults *suite) { m_appGroup = suite; }
    void headingDidChange(const platform::Heading &heading);

    // ---- point intake
    void recordNewPoint(const std::optional<platform::Location> &location);
    void addRecordedPoint(const platform::Location &location);
    // Counts and writes the records on the calling thread; false when not all were written.
    [[nodiscard]] bool addSegment(const TrackPointRecord *points, qint32 count);

    // ---- figures (metres, m/s, seconds, minutes per kilometre)
    double totalTime() const;
    double totalDistance() const;
    double totalClimbUp() const;
    double totalClimbDown() const;
    double maxSpeed() const;
    double maxElevation() const;
    double minElevation() const;
    double altitude();
    double currentSpeed();
    double averageSpeed() const;
    double averageMovingSpeed() const override;
    float averageTimePerKm() const;
    float currentTimePerKm();
    float averageMovingTimePerKm() const;
    float calorie();
    double currentDayMoveDistance() const override;
    double currentDayMoveTime() const override;
    std::optional<platform::Location> firstRecordedPoint();
    std::optional<platform::Location> lastRecodedPoint();
    QString description();

    // ---- maintenance
    void resetStatistics();
    void resetCurrentDayStatistics() override;
    void resumeCurrentDayStatistics();
    std::optional<QDateTime> currentStatisticDay();
    void setCurrentStatisticDay(const QDateTime &day);

    // ---- voice reports
    void tryBroadcastByTime();
    void tryBroadcastByDistance();
    bool isBroadcastSportTimePrior();
    void initialDistanceBroadcastData();
    qint64 nextMilestoneDistance() const { return m_nextMilestoneDistance; }

    // ---- mark points
    // False when the marks were not written; the recorder then holds the marks as before.
    [[nodiscard]] bool addRecordedPlaceMark(const TrackPointDataPtr &mark);
    [[nodiscard]] bool addRecordedPlaceMarks(const TrackPointDataList &marks);
    // Drops points and marks handed to an idle recorder that are not to be resumed (a
    // hand-over that failed part-way), without keeping them as a draft.
    void discardHandedOverData();
    // False when the mark is still in the recording's marks file (and in the recorder).
    [[nodiscard]] bool deletePlaceMark(const TrackPointDataPtr &mark);
    // False when the mark is not one of the recording's or its file could not be written;
    // the recorder then still holds the mark as it was.
    bool updatePlaceMark(const TrackPointDataPtr &mark);
    std::optional<TrackPointDataList> allPlaceMarks();

    // ---- files
    static QString recordingsFolder();
    static QString trackPointsFilePath();
    static QString placeMarkFilePath();
    // The marks of the running recording and of every draft naming the file, for the file
    // registry: a draft turned into a track later copies its marks' files. A draft whose
    // marks cannot be read names none (its track is made without marks); nothing when the
    // running recording's marks cannot be read.
    static std::optional<qint64> recordingsNamingFile(const FileReferenceRegistry::File &file);
    // False when an earlier recording's files could not become a draft (nothing is opened).
    [[nodiscard]] bool prepareForRecordDataFile();
    void prepareForWriteData();
    // False when the files could not become a draft; they then stay as the recording's.
    [[nodiscard]] bool clearRecordData();
    // False when a recording file could not become a draft; it is then left where it is.
    [[nodiscard]] bool renameRecordingFilesToDraft();
    void upgradeOldVersionData();
    // False when the record could not be written (the recording is then paused).
    bool savePoint(const TrackPointRecord &record);
    void syncPointsIfDue();
    quint64 recordedPointsCount();
    std::optional<QByteArray> recordedPointsDataInRange(quint64 location, quint64 length);
    // Empty when no record lies between the dates.
    QByteArray recordedPointsDataFromDate(const QDateTime &from, const QDateTime &to) const override;
    std::optional<QList<platform::Location>> recordedLocationsInRange(quint64 location, quint64 length);
    KorvaTrackDataPtr generateTrackData();
    // Forced to permanent storage so far in this process (diagnostics and tests).
    int syncedWrites() const { return m_syncedWrites; }

    // ---- day division of sport recordings (kept by the sport subsystem's divider)
    KorvaTrackDataPtr generateDaySportTrackDataTillDate(const QDateTime &date);
    KorvaTrackDataPtr generateRecordDataFrom(const std::optional<QDateTime> &from, const std::optional<QDateTime> &to);
    bool hasSportDataBeenDividedForDay(const QDateTime &date);
    [[nodiscard]] bool markSportDataHasBennDividedForDay(const QDateTime &date, const KorvaTrackDataPtr &data);
    void checkForSportDivideRecordMap();
    void clearDivideRecordData();
    static QString arcPath();
    double currentDayCalories() const;

signals:
    void recrodingStatusChanged(quint64 status);

private:
    friend class platform::Shared<TrackRecordingManager>;
    TrackRecordingManager();

    void setRecrodingStatus(quint64 status);
    void writeDefault(const QString &key, const QVariant &value, bool mirror);
    void writeStatistics(const RecordingTotals &totals, bool mirror, const QVariantMap &standardOnly = {});
    void addStatisticForNewAddedPoint(const TrackPointRecord &record);
    void drainIntake();
    void rebuildLiveStatistics();
    void handleWriteFailure(const QString &reason);
    QFile *readHandler();
    [[nodiscard]] bool storePlaceMarks();
    // The point counts of the continued track's segments; empty for one segment.
    QList<qint64> continuedSegmentCounts() const;
    bool loadPlaceMarks();
    double calories(qint64 sportType, double speed, double minutes) const override;
    bool isStepActive(qint64 sportType) const;
    void speak(const QString &text);
    void showMessage(const QString &text, int status);
    void showAlert(const QString &title, const QString &message, const QString &cancel, const QString &other,
                   std::function<void(int)> answer);
    void applyCreator(const KorvaTrackInfoPtr &info);
    void setStepCountOn(const KorvaTrackDataPtr &data);
    quint64 attributeDayToSteps(const QDateTime &from, const QDateTime &to, double calories, double mileage);

    quint64 m_recrodingStatus = Idle;
    qint64 m_sportType = -1;
    qint8 m_trackType = 0;
    QDateTime m_startTime;
    qint64 m_movingTime = 0;
    qint64 m_autoPauseMark = 0;
    bool m_disableAutoPause = false;
    TrackRecordingManagerDelegate *m_delegate = nullptr;
    platform::UserDefaults *m_appGroup = nullptr;

    // Guarded by m_writeLock: the writer, the live statistics and the last point.
    QMutex m_writeLock;
    std::unique_ptr<QFile> m_writeHandler;
    std::unique_ptr<QFile> m_readHandler;
    RecordingStatistics m_statistics;
    bool m_statisticsLoaded = false;
    std::optional<platform::Location> m_firstRecordedPoint;
    std::optional<platform::Location> m_lastRecodedPoint;
    int m_writeCounter = 0;
    bool m_syncDue = false;
    int m_syncedWrites = 0;
    bool m_writeFailed = false;

    // Accepted fixes waiting for the writer, oldest first: one drain task at a time takes
    // them all, so they are counted and written in the order they were accepted.
    QMutex m_intakeLock;
    std::vector<std::pair<TrackPointRecord, platform::Location>> m_intake;
    bool m_intakeDraining = false;

    qint64 m_nextMilestoneDistance = 0;
    qint64 m_recorderTimeCounting = 0;
    std::optional<QDateTime> m_currentStatisticDay;
    std::unique_ptr<SportDayDivider> m_divider;
    std::optional<TrackPointDataList> m_placeMarks;

    bool m_locationObserved = false;
    bool m_monitorDayChange = false;
    QDate m_lastSeenDay;
    platform::PerformId m_checkMovingPerform = 0;
    quint64 m_autoPauseObserver = 0;
};
