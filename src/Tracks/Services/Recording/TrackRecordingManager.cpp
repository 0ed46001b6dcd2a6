/*
 * Runs a recording from start to stop: it takes in fixes, writes them as point records, keeps the
 * running figures, counts moving time by heartbeats and speaks progress reports. The status
 * decides what each event may do, and both it and the figures are kept in the standard defaults,
 * with copies in the app-group suite for the widget. Live points are written on a background
 * queue, so the points file, the statistics and the first and last point are shared under the
 * write lock. Status listeners, alerts and voice reports by distance are sent to the main thread.
 */
#include "Tracks/Services/Recording/TrackRecordingManager.h"

#include "Base/Dates/DateUtility.h"
#include "Base/Lifecycle/DeclaredLinks.h"
#include "Base/Lifecycle/KeepScreenWake.h"
#include "Base/Lifecycle/LifecycleNames.h"
#include "Base/Text/ValueFormatting.h"
#include "Core/Setting/SettingManager.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/Shared.h"
#include "Platform/Foundation/UserDefaults.h"
#include "TodayWidget/Shared/TodayDataKeys.h"
#include "Tracks/Services/Model/KRGeoFunctions.h"
#include "Tracks/Services/Recording/RecordingLocationLink.h"
#include "Tracks/Services/Recording/RecordingSportLink.h"
#include "Tracks/Services/Recording/SportTypeLocalSelHelper.h"
#include "Tracks/Services/Store/TrackDataManager.h"

#include <QFileInfo>
#include <QPointer>
#include <QLoggingCategory>

#include <cmath>

Q_LOGGING_CATEGORY(lcRecording, "pendari.recording")

using platform::Dispatch;
using platform::NotificationCenter;
using platform::UserDefaults;
using namespace todaydata;

namespace {
// These keys are used with the standard defaults and not with the widget's suite. Their values
// outlive the process, so a renamed key would lose its part of an interrupted recording.
const QString kPauseTimeCount = QStringLiteral("pauseTimeCount");
const QString kFragmentId = QStringLiteral("fragmentId");
const QString kTrackStoreId = QStringLiteral("kTrackRecordingTrackStoreId");
const QString kContinuedSegments = QStringLiteral("kTrackRecordingContinuedSegments");
const QString kCurrentStatisticDayKey = QStringLiteral("currentStatisticDay");
const QString kCurrentDayMoveDistance = QStringLiteral("currentDayMoveDistance");
const QString kCurrentDayMoveTime = QStringLiteral("currentDayMoveTime");

UserDefaults &standard()
{
    return UserDefaults::standardUserDefaults();
}

const RecordingLocationLink &locationLink()
{
    return RecordingLocationLink::shared();
}

// An unset entry reads as a location service that has not started: no fix, not moving, no
// news. Screens that only show the recorder's state need no location service; start-up
// installs every entry before the recorder is made, and the launch test checks that it did.
template <class Entry>
bool linked(const Entry &entry, const char *name)
{
    if (entry)
        return true;
    qCWarning(lcRecording) << "the recorder's location link" << name << "is not installed";
    return false;
}

quint32 locationStatus()
{
    const RecordingLocationLink &link = locationLink();
    // Locating is neither ServicesOff nor NotAllowed, so a link that is not set neither pauses the
    // recording nor raises the location alert.
    return linked(link.status, "status") ? link.status() : RecordingLocationLink::Locating;
}

std::optional<platform::Location> currentLocation()
{
    const RecordingLocationLink &link = locationLink();
    if (!linked(link.currentLocation, "currentLocation"))
        return std::nullopt;
    return link.currentLocation();
}

bool userIsMoving()
{
    const RecordingLocationLink &link = locationLink();
    return linked(link.isMoving, "isMoving") && link.isMoving();
}

TrackPointRecord recordFromLocation(const platform::Location &location)
{
    TrackPointRecord r;
    r.latitude = location.coordinate().latitude;
    r.longitude = location.coordinate().longitude;
    r.altitude = location.altitude();
    r.speed = location.speed();
    r.horizontalAccuracy = location.horizontalAccuracy();
    // Milliseconds become seconds with a fraction, 1500 to 1.5. An invalid timestamp gives 0,
    // which hasTime() reads as no time.
    r.time = location.timestamp().isValid() ? double(location.timestamp().toMSecsSinceEpoch()) / 1000.0 : 0;
    return r;
}

QVariantMap pointDictionary(const platform::Location &location)
{
    return {
        {kPointSpeed, location.speed()},
        {kPointAltitude, location.altitude()},
        {kPointLatitude, location.coordinate().latitude},
        {kPointLongitude, location.coordinate().longitude},
    };
}

// The six figures as both stores keep them.
QVariantMap statisticsValues(const RecordingTotals &totals)
{
    return {
        {kTotalDistance, totals.distance}, {kTotalClimbUp, totals.climbUp},       {kTotalClimbDown, totals.climbDown},
        {kMaxSpeed, totals.maxSpeed},      {kMaxElevation, totals.maxElevation}, {kMinElevation, totals.minElevation},
    };
}

// "%.1f公里" when the remainder of a kilometre is at least 100 m, else "%.0f公里".
QString spokenKilometres(qint64 metres)
{
    // 2500 m takes the format with one decimal and reads 2.5, while 2050 m leaves a remainder of
    // 50 and reads 2.
    const float km = float(metres) / 1000.0f;
    const QString format = (metres % 1000) >= 100 ? QStringLiteral("%.1f公里") : QStringLiteral("%.0f公里");
    return QString::asprintf(KRLocalizedString(format).toUtf8().constData(), double(km));
}
} // namespace

// ---- life

TrackRecordingManager &TrackRecordingManager::sharedManager()
{
    // Existence has to be asked before instance() makes the manager. The upgrade then runs once,
    // on a finished object and not inside its constructor.
    const bool created = !platform::Shared<TrackRecordingManager>::exists();
    TrackRecordingManager &manager = platform::Shared<TrackRecordingManager>::instance();
    if (created)
        manager.upgradeOldVersionData();
    return manager;
}

TrackRecordingLinks &TrackRecordingManager::links()
{
    return platform::Shared<TrackRecordingLinks>::instance();
}

void TrackRecordingLinks::reportMissing(const char *name)
{
    qCWarning(lcRecording) << "the recorder's link" << name << "is not installed";
    // Where Qt's assertions are compiled in, a missing link stops the program here; elsewhere the
    // warning is all, and the caller goes on.
    Q_ASSERT_X(false, "TrackRecordingLinks", "start-up installs every link of the recorder");
}

void TrackRecordingLinks::ask(const QString &title, const QString &message, const QString &cancel,
                              const QString &other, std::function<void(int)> answer) const
{
    if (showAlert) {
        showAlert(title, message, cancel, other, std::move(answer));
        return;
    }
    // Without a presenter the question is answered with 0. The stop dialog goes on only with 1, so
    // a recording is not ended by a question that nobody saw.
    qCWarning(lcRecording).noquote() << "no alert presenter; refused:" << title << message;
    if (answer)
        answer(0);
}

TrackRecordingManager::TrackRecordingManager()
    : m_divider(std::make_unique<SportDayDivider>(*this))
{
    m_recrodingStatus = quint64(standard().integerForKey(kTrackRecordingStatus));
    // The key is tested for presence so that a missing one gives -1, no sport, whatever
    // integerForKey() returns for it.
    m_sportType = standard().objectForKey(kSportType).isValid() ? standard().integerForKey(kSportType) : -1;
    m_trackType = qint8(standard().integerForKey(kTrackType));
    // The points file outweighs the stored status: a file beside Idle means an interrupted
    // recording, and Recording without a file falls back to Idle. Paused and AutoPaused are left
    // as stored in both cases.
    const bool hasFile = QFileInfo::exists(trackPointsFilePath());
    if (hasFile && m_recrodingStatus == Idle)
        setRecrodingStatus(Recording);
    else if (!hasFile && m_recrodingStatus == Recording)
        setRecrodingStatus(Idle);

    // The recording's and the drafts' marks keep their files from every store's deletions.
    FileReferenceRegistry::setCheck(QStringLiteral("recordings"), &TrackRecordingManager::recordingsNamingFile);

    auto &center = NotificationCenter::defaultCenter();
    center.addObserver(this, kHeartBeatNote, nullptr, [this](const platform::Notification &n) { heartBeatHandler(n); });
    const RecordingLocationLink &location = locationLink();
    if (linked(location.observeStatus, "observeStatus"))
        location.observeStatus(this, [this] {
            const quint32 status = locationStatus();
            // autoPause() still applies its own conditions, so a recording goes on here when the
            // auto pause switch is off.
            if (status == RecordingLocationLink::ServicesOff || status == RecordingLocationLink::NotAllowed)
                autoPause();
            showAlertWhenLocationNoService();
        });
    if (linked(location.observeHeadings, "observeHeadings"))
        location.observeHeadings(this, [this](const platform::Heading &heading) { headingDidChange(heading); });
    m_autoPauseObserver = SettingManager::defaultManager().addObserver(
        QStringLiteral("autoPauseSwitch"),
        [this](const QVariant &, const QVariant &now) {
            // autoPause() no longer acts once the switch is off, so a recording it had paused goes
            // back to Recording at once.
            if (m_recrodingStatus == AutoPaused && !now.toBool())
                setRecrodingStatus(Recording);
        },
        this);
    KeepScreenWake::shared().addReason(QStringLiteral("recording"), [this] { return m_recrodingStatus != Idle; });
}

TrackRecordingManager::~TrackRecordingManager()
{
    KeepScreenWake::removeReasonIfRegistered(QStringLiteral("recording"));
    NotificationCenter::defaultCenter().removeObserver(this);
    // The setting observer holds this pointer and has to go before the object does, but the
    // setting manager is asked only if it still exists.
    if (platform::Shared<SettingManager>::exists())
        SettingManager::defaultManager().removeObserver(m_autoPauseObserver);
    Dispatch::cancelAll(this);
}

// ---- shared helpers

platform::UserDefaults &TrackRecordingManager::appGroupUserDefaults()
{
    if (!m_appGroup)
        m_appGroup = &UserDefaults::appGroup(kAppGroupId);
    return *m_appGroup;
}

// Saves at once, and with mirror set also into the widget's suite. Values that change with each
// fix or heading go through setValuesSoon instead, which gathers them into fewer saves.
void TrackRecordingManager::writeDefault(const QString &key, const QVariant &value, bool mirror)
{
    standard().setObject(value, key);
    standard().synchronize();
    if (mirror) {
        appGroupUserDefaults().setObject(value, key);
        appGroupUserDefaults().synchronize();
    }
}

void TrackRecordingManager::writeStatistics(const RecordingTotals &totals, bool mirror, const QVariantMap &standardOnly)
{
    const QVariantMap values = statisticsValues(totals);
    // The figures change together: one save per store.
    QVariantMap local = values;
    // The extra values stay out of the widget's suite; where a key occurs in both maps, the extra
    // value replaces the figure.
    local.insert(standardOnly);
    standard().setValues(local);
    standard().synchronize();
    if (mirror) {
        appGroupUserDefaults().setValues(values);
        appGroupUserDefaults().synchronize();
    }
}

double TrackRecordingManager::calories(qint64 sportType, double speed, double minutes) const
{
    const auto &calories = RecordingSportLink::shared().calories;
    return calories ? calories(sportType, speed, minutes) : 0;
}

bool TrackRecordingManager::isStepActive(qint64 sportType) const
{
    const auto &countsSteps = RecordingSportLink::shared().countsSteps;
    return countsSteps && countsSteps(sportType);
}

void TrackRecordingManager::speak(const QString &text)
{
    if (TrackRecordingLinks::installed(links().speakText, "speakText"))
        links().speakText(text);
}

void TrackRecordingManager::showMessage(const QString &text, int status)
{
    if (TrackRecordingLinks::installed(links().showMessage, "showMessage"))
        links().showMessage(text, status);
    else
        qCWarning(lcRecording).noquote() << "message not shown:" << text;
}

void TrackRecordingManager::showAlert(const QString &title, const QString &message, const QString &cancel,
                                      const QString &other, std::function<void(int)> answer)
{
    links().ask(title, message, cancel, other, std::move(answer));
}

// ---- state

void TrackRecordingManager::setRecrodingStatus(quint64 status)
{
    if (status == m_recrodingStatus)
        return;
    m_recrodingStatus = status;
    // Heartbeats counted before this change must not bring the next auto pause forward.
    if (status == Recording)
        setAutoPauseMark(0);
    writeDefault(kTrackRecordingStatus, qint64(status), false);
    // With a fresh heartbeat: the idle application stops refreshing it, and the widget counts a
    // recording live only beside a recent one.
    QVariantMap group{{kTrackRecordingStatus, qint64(status)}};
    if (status != Idle)
        group.insert(kAppActiveTimestamp, platform::Clock::now());
    appGroupUserDefaults().setValues(group);
    appGroupUserDefaults().synchronize();
    // The call reads the status when it runs, so after two quick changes both calls may report the
    // later one. The guarded pointer turns it into nothing if the manager has gone by then.
    QPointer<TrackRecordingManager> self(this);
    Dispatch::runOnMain([self] {
        if (!self)
            return;
        emit self->recrodingStatusChanged(self->m_recrodingStatus);
        if (self->m_delegate)
            self->m_delegate->statusDidChange(self, self->m_recrodingStatus);
    });
}

void TrackRecordingManager::setSportType(qint64 sportType)
{
    m_sportType = sportType;
    writeDefault(kSportType, sportType, true);
}

void TrackRecordingManager::setTrackType(qint8 trackType)
{
    m_trackType = trackType;
    writeDefault(kTrackType, qint64(trackType), true);
}

void TrackRecordingManager::setStartTime(const QDateTime &startTime)
{
    m_startTime = startTime;
    // Kept as seconds since 1970. An invalid time is stored as 0, which
    // resumeUnfinishedRecording() takes as no start time.
    writeDefault(kStartTime, startTime.isValid() ? double(startTime.toMSecsSinceEpoch()) / 1000.0 : 0.0, true);
}

void TrackRecordingManager::setMovingTime(qint64 seconds)
{
    m_movingTime = seconds;
    writeDefault(kMovingTime, seconds, true);
}

// Counts the heartbeats since the last fix: the heartbeat adds one and each call from the location
// service sets zero. At kAutoPauseTicks the mark goes back to zero and autoPause() is asked, so a
// refused pause is tried again only after another full count.
void TrackRecordingManager::setAutoPauseMark(qint64 mark)
{
    if (mark >= kAutoPauseTicks) {
        m_autoPauseMark = 0;
        autoPause();
    } else {
        m_autoPauseMark = mark;
    }
}

QString TrackRecordingManager::recordingTrackStoreId() const
{
    return standard().stringForKey(kTrackStoreId);
}

std::optional<QUrl> TrackRecordingManager::recordingTrackStoreIdUrl() const
{
    const QString text = recordingTrackStoreId();
    if (text.isEmpty())
        return std::nullopt;
    return QUrl(text);
}

void TrackRecordingManager::headingDidChange(const platform::Heading &newHeading)
{
    // Shown by the widget only beside a recording; a compass turning quickly costs one save
    // per save delay, not one per reading.
    if (m_recrodingStatus == Idle)
        return;
    const float heading = float(newHeading.trueHeading);
    appGroupUserDefaults().setValuesSoon({{kLastHeading, QVariant::fromValue(heading)}});
}

// ---- starting and continuing

bool TrackRecordingManager::startRecordWithSportType(qint64 sportType, qint8 trackType, std::function<void()> completeBlock)
{
    return startRecordWithTrack(nullptr, sportType, trackType, std::move(completeBlock));
}

bool TrackRecordingManager::startRecordWithTrack(const KorvaTrackInfoPtr &track, std::function<void()> completeBlock)
{
    return startRecordWithTrack(track, -1, track ? track->trackType() : 0, std::move(completeBlock));
}

// Works in three stages. The files are prepared on the caller's thread, the continued track is
// copied in on a background queue, and the members, location and status are set on the main
// thread. True therefore means that the start was accepted, not that points are being taken; after
// false, completeBlock is not called.
bool TrackRecordingManager::startRecordWithTrack(const KorvaTrackInfoPtr &track, qint64 sportType, qint8 trackType,
                                                 std::function<void()> completeBlock)
{
    if (!prepareForRecordDataFile()) {
        // The earlier recording's files stay where they are, so nothing of either is lost.
        showMessage(KRLocalizedString(QStringLiteral("无法开始记录")), 3);
        return false;
    }
    monitorDayChangeEvent();
    QPointer<TrackRecordingManager> self(this);
    Dispatch::async(platform::QueuePriority::Default, [self, track, sportType, trackType, completeBlock] {
        if (!self)
            return;
        std::optional<QDateTime> keptStart;
        // Stays true only while every segment and the place marks go in. It decides below whether
        // the recording may keep the stored track's id.
        bool whole = true;
        QVariantList segmentCounts;
        if (track) {
            auto store = TrackDataManager::manager();
            // Continued in place only when read whole: the save replaces the row's files.
            KorvaTrackDataPtr data = store ? store->wholeTrackDataForTrack(track) : nullptr;
            if (!data) {
                // A track of its own from now on, with nothing of the one it could not read.
                whole = false;
                self->m_movingTime = 0;
                Dispatch::runOnMain([self] {
                    if (self)
                        self->showMessage(KRLocalizedString(QStringLiteral("原轨迹无法完整读取，本次记录将另存为新轨迹")), 3);
                });
            } else {
                // Every segment: a track read from another program may have several, and the
                // saved recording takes the track's row, so a segment left out would be lost.
                for (const TrackSegment &segment : data->trackSegments()) {
                    const TrackPointsSegment points = segment.pointsSegment();
                    if (points.count < 1)
                        continue;
                    // The call stands before && whole so that it is made even after an earlier
                    // segment failed; the other way round the remaining segments would be skipped.
                    whole = self->addSegment(points.points, points.count) && whole;
                    segmentCounts.append(qint64(points.count));
                }
                const TrackPointDataList marks = data->placeMarks();
                if (!marks.isEmpty())
                    whole = self->addRecordedPlaceMarks(marks) && whole;
                keptStart = track->startTime();
                self->m_movingTime = qint64(track->movingTime());
            }
        }
        // A recording that could not take all of the track saves as a track of its own, so the
        // stored one is never replaced by less than it holds.
        if (track && !track->storeID().isEmpty() && whole) {
            standard().setObject(track->storeID(), kTrackStoreId);
            // Two segments of 120 and 80 points are stored as the list 120, 80. For a single one
            // the key is removed, so that no list from an earlier recording is left behind.
            if (segmentCounts.size() > 1)
                standard().setObject(segmentCounts, kContinuedSegments);
            else
                standard().removeObjectForKey(kContinuedSegments);
        } else {
            if (!whole)
                qCWarning(lcRecording) << "the continued track could not be read into the recording whole";
            standard().removeObjectForKey(kTrackStoreId);
            standard().removeObjectForKey(kContinuedSegments);
        }
        standard().synchronize();

        Dispatch::runOnMain([self, track, keptStart, sportType, trackType, completeBlock] {
            if (!self)
                return;
            // The background stage changed only the member; this call also writes the moving time
            // to both stores.
            if (track)
                self->setMovingTime(self->m_movingTime);
            // A continued track keeps its own start, so totalTime() reaches back over the earlier
            // part and the gap between the two.
            self->setStartTime(keptStart && keptStart->isValid() ? *keptStart : platform::Clock::now());
            self->setSportType(sportType);
            self->setTrackType(trackType);
            self->setDisableAutoPause(false);
            self->activeLocationManager(true);
            // The status and the next milestone are set before the first point goes in, because
            // the distance report that this point leads to is skipped unless the status is
            // Recording and is compared with that milestone.
            self->setRecrodingStatus(Recording);
            self->initialDistanceBroadcastData();
            self->recordNewPoint(currentLocation());
            if (completeBlock)
                completeBlock();
        });
    });
    return true;
}

void TrackRecordingManager::pauseRecording()
{
    activeLocationManager(false);
    // Idle must not become Paused, since a status other than Idle counts as a recording under way,
    // for instance in keeping the screen awake.
    if (m_recrodingStatus == Recording || m_recrodingStatus == AutoPaused)
        setRecrodingStatus(Paused);
}

void TrackRecordingManager::continueRecording()
{
    activeLocationManager(true);
    setRecrodingStatus(Recording);
    initialDistanceBroadcastData();
}

// Acts only on a running recording and only with the switch on. Fixes and the moving flag stay
// observed, unlike in pauseRecording(), because either of them can end the auto pause.
void TrackRecordingManager::autoPause()
{
    if (m_recrodingStatus == Recording && SettingManager::defaultManager().autoPauseSwitch())
        setRecrodingStatus(AutoPaused);
}

void TrackRecordingManager::checkMovingStatus()
{
    if (m_checkMovingPerform) {
        Dispatch::cancel(m_checkMovingPerform);
        m_checkMovingPerform = 0;
    }
    if (!userIsMoving())
        autoPause();
}

// Restores the types, the start time and the moving time before anything else, since the day
// division and the speeds are worked out from them. Only then does the recording go on and the
// day's figures get rebuilt.
void TrackRecordingManager::resumeUnfinishedRecording()
{
    if (!hasUnfinishedRecordingTask())
        return;
    m_sportType = standard().objectForKey(kSportType).isValid() ? standard().integerForKey(kSportType) : -1;
    m_trackType = qint8(standard().integerForKey(kTrackType));

    // The start is the stored one, else the time of the first point on disk, else now. The stored
    // one goes straight into the member; the other two go through the setter, which saves them as
    // well.
    const double start = standard().doubleForKey(kStartTime);
    if (start != 0) {
        m_startTime = QDateTime::fromMSecsSinceEpoch(qint64(start * 1000.0), Qt::UTC);
    } else if (recordedPointsCount() > 0) {
        const std::optional<QByteArray> first = recordedPointsDataInRange(0, 1);
        const TrackPointRecord r = TrackPointRecord::fromBytes(first->constData());
        setStartTime(QDateTime::fromMSecsSinceEpoch(qint64(r.time * 1000.0), Qt::UTC));
    } else {
        setStartTime(platform::Clock::now());
    }

    // A stored pause count is turned into moving time: 600 s in total with 100 s paused gives 500.
    // Its key is then removed, so the conversion is not repeated at the next launch.
    const qint64 paused = qint64(standard().objectForKey(kPauseTimeCount).toDouble());
    if (paused != 0) {
        setMovingTime(qint64(totalTime() - double(paused)));
        standard().removeObjectForKey(kPauseTimeCount);
        standard().synchronize();
    } else {
        m_movingTime = standard().integerForKey(kMovingTime);
    }

    continueRecording();
    // This clears the day's figures if they belong to another day, so it has to run before
    // resumeCurrentDayStatistics() fills them from the points.
    monitorDayChangeEvent();
    autoCreateSportDataTillDate(std::nullopt);
    resumeCurrentDayStatistics();
}

// ---- stopping

void TrackRecordingManager::stopCurrentTrackRecordingTaskBySaveType(quint64 saveType,
                                                                    std::function<void(const KorvaTrackDataPtr &)> saveCallback)
{
    // Nothing ends until the user answers, and only index 1 means yes. After that come the length
    // check, the sport records, the track editor if one is wanted, and the reset.
    QPointer<TrackRecordingManager> self(this);
    showAlert(KRLocalizedString(QStringLiteral("提示")), KRLocalizedString(QStringLiteral("确认停止本次记录?")),
              KRLocalizedString(QStringLiteral("否")), KRLocalizedString(QStringLiteral("是")),
              [self, saveType, saveCallback](int index) {
                  if (!self || index != 1)
                      return;
                  // A recording that is too short is reset without a save, and the callback learns
                  // of it by receiving a null track.
                  if (!self->isAvailableToSaveTrack()) {
                      self->showAlert(KRLocalizedString(QStringLiteral("提示")),
                                      KRLocalizedString(QStringLiteral("行程太短，不保存")),
                                      KRLocalizedString(QStringLiteral("确定")), QString(), {});
                      self->resetRecordingProcess();
                      if (saveCallback)
                          saveCallback(nullptr);
                      return;
                  }
                  if (!self->saveSportRecordForSaveType(saveType)) {
                      // The recording goes on as it is, so stopping can be tried again; days
                      // already stored are not stored twice.
                      self->showMessage(KRLocalizedString(QStringLiteral("保存失败")), 3);
                      return;
                  }
                  const KorvaTrackDataPtr data = self->generateTrackRecordedDataBySaveType(saveType);
                  if (data && saveType != SaveSportOnly) {
                      // The recording is only paused while the editor is open. The reset waits for
                      // the editor to call done, and the callback receives the track after the
                      // reset.
                      self->pauseRecording();
                      auto done = [self, data, saveCallback] {
                          if (self)
                              self->resetRecordingProcess();
                          if (saveCallback)
                              saveCallback(data);
                      };
                      // Without an editor nothing stores the track; the reset still leaves the
                      // recording as a draft, so it is not lost.
                      if (TrackRecordingLinks::installed(links().presentTrackEditor, "presentTrackEditor"))
                          links().presentTrackEditor(data, done);
                      else
                          done();
                      return;
                  }
                  self->resetRecordingProcess();
                  if (saveCallback)
                      saveCallback(data);
              });
}

bool TrackRecordingManager::isAvailableToSaveTrack()
{
    return totalDistance() >= kMinimumSaveDistance && recordedPointsCount() > 1;
}

void TrackRecordingManager::stopRecording()
{
    activeLocationManager(false);
    setRecrodingStatus(Idle);
    setSportType(-1);
    // The fragment id goes back to 0 only together with the files. If the files stay, the
    // recording can be resumed, and its parts still need the id they were stored under.
    if (clearRecordData()) {
        standard().setInteger(0, kFragmentId);
        if (!standard().synchronize())
            qCWarning(lcRecording) << "the ended recording's fragment id could not be cleared on disk";
    } else { // the files stay as an unfinished recording, resumed at the next launch with its days
        qCWarning(lcRecording) << "the stopped recording's files were kept in place";
    }
    m_monitorDayChange = false;
}

void TrackRecordingManager::resetRecordingProcess()
{
    // The order matters: the step task reads m_sportType, which stopRecording() sets to -1. The
    // screen check comes last because the recording's own reason to stay awake holds until the
    // status is Idle.
    stopStepRecordingTask();
    stopRecording();
    if (!KeepScreenWake::shared().shouldKeepScreenWake())
        closeScreenWake();
}

void TrackRecordingManager::stopStepRecordingTask()
{
    if (const auto &stop = RecordingSportLink::shared().stopStepRecording)
        stop(isStepActive(m_sportType));
}

void TrackRecordingManager::closeScreenWake()
{
    SettingManager &settings = SettingManager::defaultManager();
    if (settings.keepScreenWake())
        settings.setKeepScreenWake(false);
}

// ---- location and time

void TrackRecordingManager::activeLocationManager(bool active)
{
    const RecordingLocationLink &location = locationLink();
    // Earlier observations end first, even when turning on, so two calls with true in a row do not
    // deliver each fix twice.
    if (linked(location.stopObservingFixes, "stopObservingFixes"))
        location.stopObservingFixes(this);
    m_locationObserved = active;
    if (!active)
        return;
    if (linked(location.observeFixes, "observeFixes"))
        location.observeFixes(this, [this](const std::optional<platform::Location> &fix) { didUpdatedUserLocation(fix); });
    if (linked(location.observeMovingStatus, "observeMovingStatus"))
        location.observeMovingStatus(this, [this](bool moving) { movingStatusChangedHandler(moving); });
}

void TrackRecordingManager::didUpdatedUserLocation(const std::optional<platform::Location> &fix)
{
    // Each call counts as a sign of life, even one without a location or with a fix that is turned
    // down below. It clears the mark and ends an auto pause before the filters run.
    setAutoPauseMark(0);
    if (m_recrodingStatus == AutoPaused)
        setRecrodingStatus(Recording);
    if (!fix)
        return;
    const platform::Location &location = *fix;
    std::optional<platform::Location> last;
    {
        // The intake queue writes this point under the same lock. It changes only once a point is
        // saved, so it can lag behind fixes that are still queued.
        QMutexLocker lock(&m_writeLock);
        last = m_lastRecodedPoint;
    }
    // The gap is taken without its sign, so a fix slightly older than the last one is dropped too.
    // If either timestamp is invalid the check is left out.
    if (last && location.timestamp().isValid() && last->timestamp().isValid()
        && std::abs(double(last->timestamp().msecsTo(location.timestamp())) / 1000.0) < kMinimumFixInterval)
        return;
    // NaN has to be tested by itself, because a comparison with it is false and would let the fix
    // through.
    const double accuracy = location.horizontalAccuracy();
    if (std::isnan(accuracy) || accuracy > kMaximumAccuracy)
        return;
    if (m_recrodingStatus != Recording)
        return;
    recordNewPoint(location);
}

void TrackRecordingManager::movingStatusChangedHandler(bool moving)
{
    if (moving && m_recrodingStatus == AutoPaused)
        setRecrodingStatus(Recording);
}

void TrackRecordingManager::heartBeatHandler(const platform::Notification &)
{
    QVariantMap group{{kAppActiveTimestamp, platform::Clock::now()}};
    if (m_recrodingStatus == Recording) {
        if (!m_disableAutoPause && SettingManager::defaultManager().autoPauseSwitch())
            setAutoPauseMark(m_autoPauseMark + 1);
        // One heartbeat counts as one second, so the moving time is right only while beats come
        // once a second. Pauses add nothing.
        ++m_movingTime;
        standard().setValues({{kMovingTime, m_movingTime},
                              {kCurrentDayMoveTime, standard().doubleForKey(kCurrentDayMoveTime) + 1}});
        standard().synchronize();
        group.insert(kMovingTime, m_movingTime);
    }
    // The widget reads the heartbeat only while something records: an idle one shows its
    // start button whatever the stamp says, so the idle application writes nothing.
    if (m_recrodingStatus != Idle) {
        appGroupUserDefaults().setValues(group);
        appGroupUserDefaults().synchronize();
    }
    tryBroadcastByTime();
    // The calendar day change arrives with the first tick of the new day.
    const QDate today = platform::Clock::now().toLocalTime().date();
    // The day is compared before it is updated below, so one change of date is handled by one
    // tick. An invalid last day means that no tick or monitoring has set it yet.
    if (m_monitorDayChange && m_lastSeenDay.isValid() && today != m_lastSeenDay)
        handleForDayChangeEvent();
    m_lastSeenDay = today;
}

void TrackRecordingManager::showAlertWhenLocationNoService()
{
    const quint32 status = locationStatus();
    if (status != RecordingLocationLink::ServicesOff && status != RecordingLocationLink::NotAllowed)
        return;
    QString message;
    // A recording comes before navigation when both are under way. With neither, losing the
    // location service raises no alert.
    if (m_recrodingStatus != Idle)
        message = QStringLiteral("GPS已关闭，将无法继续使用“轨迹记录”功能，现在开启？");
    else if (TrackRecordingLinks::installed(links().navigationStatus, "navigationStatus") && links().navigationStatus() == 1)
        message = QStringLiteral("GPS已关闭，将无法继续使用“轨迹导航”功能，现在开启？");
    else
        return;
    const RecordingLocationLink &location = locationLink();
    if (linked(location.warnUnlessUsable, "warnUnlessUsable"))
        location.warnUnlessUsable(KRLocalizedString(message));
}

std::optional<QString> TrackRecordingManager::currentTrackingStatus() const
{
    // No value means there is nothing to show. A failed fix reads like one still being sought, and
    // the auto pause is mentioned only while located, so trouble with the location service takes
    // the line first.
    switch (locationStatus()) {
    case RecordingLocationLink::Locating:
    case RecordingLocationLink::Failed:
        return KRLocalizedString(QStringLiteral("GPS连接中..."));
    case RecordingLocationLink::ServicesOff:
        return KRLocalizedString(QStringLiteral(" 定位服务已关闭 "));
    case RecordingLocationLink::NotAllowed:
        return KRLocalizedString(QStringLiteral(" 访问位置信息被禁止  "));
    case RecordingLocationLink::Located:
        if (m_recrodingStatus == AutoPaused)
            return KRLocalizedString(QStringLiteral(" 自动暂停中... "));
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

void TrackRecordingManager::monitorDayChangeEvent()
{
    m_monitorDayChange = true;
    m_lastSeenDay = platform::Clock::now().toLocalTime().date();
    // The saved day tells whether the day's figures are from today. When a recording starts or
    // resumes on a later date they begin again from zero; on the same date they go on.
    const std::optional<QDateTime> day = currentStatisticDay();
    if (day && DateUtility::isOtherDayFromDate(platform::Clock::now(), day))
        resetCurrentDayStatistics();
    setCurrentStatisticDay(platform::Clock::now());
}

void TrackRecordingManager::handleForDayChangeEvent()
{
    if (m_recrodingStatus != Idle && m_sportType != -1) {
        autoCreateSportDataTillDate(std::nullopt);
        setCurrentStatisticDay(platform::Clock::now());
    }
}

// ---- point intake

void TrackRecordingManager::recordNewPoint(const std::optional<platform::Location> &location)
{
    if (!location)
        return;
    // A position of exactly 0, 0 is taken as no position, as is a missing location.
    if (location->coordinate().latitude == 0 && location->coordinate().longitude == 0)
        return;
    // This only queues the point. The delegate and the notification below can therefore run before
    // it is on disk or counted in the distance.
    addRecordedPoint(*location);
    const QVariantMap dictionary = pointDictionary(*location);
    bool firstEmpty = false;
    {
        QMutexLocker lock(&m_writeLock);
        firstEmpty = !m_firstRecordedPoint;
        if (firstEmpty)
            m_firstRecordedPoint = location;
    }
    QVariantMap points{{kLastPoint, dictionary}};
    if (firstEmpty)
        points.insert(kFirstPoint, dictionary);
    // Saved for the widget within the suite's save delay, with the figures of the same fixes.
    appGroupUserDefaults().setValuesSoon(points);
    if (m_delegate)
        m_delegate->didAddNewPoint(this, *location);
    NotificationCenter::defaultCenter().post(kRecordingManagerDidAddNewPoint);
}

void TrackRecordingManager::addRecordedPoint(const platform::Location &location)
{
    {
        QMutexLocker lock(&m_intakeLock);
        m_intake.emplace_back(recordFromLocation(location), location);
        // One drain task runs at a time and picks up whatever is added meanwhile. The flag is set
        // under the lock in which drainIntake() finds the queue empty and clears it, so a point
        // cannot slip in between and be left without a task.
        if (m_intakeDraining)
            return;
        m_intakeDraining = true;
    }
    QPointer<TrackRecordingManager> self(this);
    Dispatch::async(platform::QueuePriority::High, [self] {
        if (self)
            self->drainIntake();
    });
}

// On the high-priority queue; the only task that writes live fixes.
void TrackRecordingManager::drainIntake()
{
    std::vector<std::pair<TrackPointRecord, platform::Location>> batch;
    for (;;) {
        {
            QMutexLocker lock(&m_intakeLock);
            if (m_intake.empty()) {
                m_intakeDraining = false;
                return;
            }
            // The swap takes the whole queue at once and leaves the emptied batch in its place, so
            // the intake lock is not held while points are written.
            batch.swap(m_intake);
        }
        int written = 0;
        {
            QMutexLocker lock(&m_writeLock);
            for (const auto &[record, location] : batch) {
                // A point that could not be saved is left out of the figures and does not become
                // the last point, so both follow what was written.
                if (!savePoint(record))
                    continue;
                addStatisticForNewAddedPoint(record);
                m_lastRecodedPoint = location;
                ++written;
            }
            syncPointsIfDue();
        }
        batch.clear();
        // The loop goes round again even when nothing was written, since only an empty queue may
        // clear the draining flag.
        if (written == 0)
            continue;
        // The distance report reads the statistics these points have just updated.
        QPointer<TrackRecordingManager> self(this);
        Dispatch::runOnMain([self, written] {
            for (int i = 0; i < written && self; ++i)
                self->tryBroadcastByDistance();
        });
    }
}

bool TrackRecordingManager::addSegment(const TrackPointRecord *points, qint32 count)
{
    // An empty segment succeeds with nothing to do, while a negative count, or a null pointer with
    // a positive count, fails.
    if (count < 1 || !points)
        return count == 0;
    bool written = true;
    {
        QMutexLocker lock(&m_writeLock);
        for (qint32 i = 0; i < count; ++i) {
            // Stops at the first point that cannot be saved, so what was written is the start of
            // the segment without gaps. The false result keeps the recording from taking over the
            // stored track's row.
            if (!savePoint(points[i])) {
                written = false;
                break;
            }
            addStatisticForNewAddedPoint(points[i]);
            m_lastRecodedPoint = locationFromPointData(points[i]);
        }
        syncPointsIfDue();
    }
    // The figures were handed to setValuesSoon; both stores are saved now, after the lock is
    // released and once for the whole segment.
    standard().synchronize();
    appGroupUserDefaults().synchronize();
    return written;
}

// Called with the write lock held. The figures reach both stores' files within their save
// delay rather than with a whole-file save per point; reads see them at once.
void TrackRecordingManager::addStatisticForNewAddedPoint(const TrackPointRecord &record)
{
    // After a restart or a resume the climb reference is unknown, so it is worked out from the
    // file before this point is counted.
    if (!m_statisticsLoaded)
        rebuildLiveStatistics();
    const double added = m_statistics.add(record);
    const QVariantMap values = statisticsValues(m_statistics.totals());
    QVariantMap local = values;
    // The day's distance grows by what this point added: 1200 m stored and 15 added make 1215. It
    // goes only into the standard store, and a point that adds nothing leaves it alone.
    if (added > 0)
        local.insert(kCurrentDayMoveDistance, standard().doubleForKey(kCurrentDayMoveDistance) + added);
    standard().setValuesSoon(local);
    appGroupUserDefaults().setValuesSoon(values);
}

// The statistics state of the points already on disk, minus the last one being added: used
// after a restart so that the next points continue the same climb reference.
void TrackRecordingManager::rebuildLiveStatistics()
{
    m_statistics.reset();
    // Set before the file is opened, so a file that cannot be read is not tried again for each
    // point; the figures then begin with the caller's point.
    m_statisticsLoaded = true;
    QFile file(trackPointsFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray data = file.readAll();
    // Division drops a partial record at the end. A file of 480 bytes holds 10 records, of which
    // the loop counts 9 and leaves the tenth to the caller.
    const qint64 count = data.size() / TrackPointRecord::kSize;
    // The record being written right now is already on disk: leave it to the caller.
    for (qint64 i = 0; i + 1 < count; ++i)
        m_statistics.add(TrackPointRecord::fromBytes(data.constData() + i * TrackPointRecord::kSize));
}

void TrackRecordingManager::handleWriteFailure(const QString &reason)
{
    if (m_writeFailed)
        return;
    // While this is set, further failures return at once, so a full disk leads to one message and
    // not one per point.
    m_writeFailed = true;
    qCCritical(lcRecording).noquote() << "cannot write the recording:" << reason;
    QPointer<TrackRecordingManager> self(this);
    Dispatch::runOnMain([self] {
        if (!self)
            return;
        self->pauseRecording();
        // Keeps the heartbeat from counting towards an auto pause until a new start clears the
        // flag.
        self->setDisableAutoPause(true);
        self->showMessage(KRLocalizedString(QStringLiteral("存储空间不足，轨迹记录已暂停，请清理空间后继续记录")), 3);
    });
}

// ---- figures

double TrackRecordingManager::totalTime() const
{
    if (!m_startTime.isValid())
        return 0;
    // Runs from the start to now with pauses included, rounded up to a whole second: 90.2 becomes
    // 91.
    return std::ceil(double(m_startTime.msecsTo(platform::Clock::now())) / 1000.0);
}

double TrackRecordingManager::totalDistance() const { return standard().doubleForKey(kTotalDistance); }
double TrackRecordingManager::totalClimbUp() const { return standard().doubleForKey(kTotalClimbUp); }
double TrackRecordingManager::totalClimbDown() const { return standard().doubleForKey(kTotalClimbDown); }
// The first point's speed begins the maximum, so points with only negative speeds leave a negative
// figure, which is read here as 0.
double TrackRecordingManager::maxSpeed() const { return std::max(0.0, standard().doubleForKey(kMaxSpeed)); }
double TrackRecordingManager::maxElevation() const { return standard().doubleForKey(kMaxElevation); }
double TrackRecordingManager::minElevation() const { return standard().doubleForKey(kMinElevation); }

double TrackRecordingManager::altitude()
{
    const std::optional<platform::Location> last = lastRecodedPoint();
    return last ? last->altitude() : 0;
}

double TrackRecordingManager::currentSpeed()
{
    // Outside Recording the last point's speed would linger on the screen, so it reads 0.
    if (m_recrodingStatus != Recording)
        return 0;
    const std::optional<platform::Location> last = lastRecodedPoint();
    return last ? last->speed() : 0;
}

double TrackRecordingManager::averageSpeed() const
{
    const double distance = totalDistance();
    const double time = totalTime();
    return distance == 0 || time == 0 ? 0 : distance / time;
}

double TrackRecordingManager::averageMovingSpeed() const
{
    // Metres per second over the moving time alone, unlike averageSpeed(), which divides by the
    // whole time since the start.
    return m_movingTime == 0 ? 0 : totalDistance() / double(m_movingTime);
}

float TrackRecordingManager::averageTimePerKm() const
{
    const double distance = totalDistance();
    const double time = totalTime();
    if (distance == 0 || time == 0)
        return 0;
    // Minutes per kilometre: 1800 s over 5000 m is 30 divided by 5, so 6.
    return float((time / 60.0) / (distance / 1000.0));
}

float TrackRecordingManager::currentTimePerKm()
{
    const float v = float(currentSpeed());
    // At 2.5 m/s a minute covers 150 m, so a kilometre takes about 6.67 minutes. A speed of zero
    // or below gives 0.
    return v > 0 ? 1000.0f / (v * 60.0f) : 0.0f;
}

float TrackRecordingManager::averageMovingTimePerKm() const
{
    const float v = float(averageMovingSpeed());
    return v > 0 ? 1000.0f / (v * 60.0f) : 0.0f;
}

// Reading the figure also stores it for the widget and saves the suite, so each call costs a
// write, including the one made by description().
float TrackRecordingManager::calorie()
{
    const float value = float(calories(m_sportType, averageMovingSpeed() * 3.6, double(m_movingTime) / 60.0));
    appGroupUserDefaults().setDouble(double(value), kTotalCalorie);
    appGroupUserDefaults().synchronize();
    return value;
}

double TrackRecordingManager::currentDayMoveDistance() const { return standard().doubleForKey(kCurrentDayMoveDistance); }
double TrackRecordingManager::currentDayMoveTime() const { return standard().doubleForKey(kCurrentDayMoveTime); }

std::optional<platform::Location> TrackRecordingManager::firstRecordedPoint()
{
    {
        QMutexLocker lock(&m_writeLock);
        if (m_firstRecordedPoint)
            return m_firstRecordedPoint;
    }
    // The file is read with the write lock released; the lock is taken again only to keep the
    // result for later calls.
    const std::optional<QByteArray> data = recordedPointsDataInRange(0, 1);
    if (!data)
        return std::nullopt;
    const platform::Location location = locationFromPointData(TrackPointRecord::fromBytes(data->constData()));
    QMutexLocker lock(&m_writeLock);
    m_firstRecordedPoint = location;
    return location;
}

std::optional<platform::Location> TrackRecordingManager::lastRecodedPoint()
{
    {
        QMutexLocker lock(&m_writeLock);
        if (m_lastRecodedPoint)
            return m_lastRecodedPoint;
    }
    const quint64 count = recordedPointsCount();
    if (count == 0)
        return std::nullopt;
    const std::optional<QByteArray> data = recordedPointsDataInRange(count - 1, 1);
    if (!data)
        return std::nullopt;
    const platform::Location location = locationFromPointData(TrackPointRecord::fromBytes(data->constData()));
    QMutexLocker lock(&m_writeLock);
    // The intake queue may have saved a newer point while the file was being read. That one is
    // kept and returned instead of the older one from disk.
    if (!m_lastRecodedPoint)
        m_lastRecodedPoint = location;
    return m_lastRecodedPoint;
}

QString TrackRecordingManager::description()
{
    return QString::asprintf("TrackRecordingManager(%p)\ntotalTime:%f\nmovingTime:%ld\ntotalDistance:%f\naverageSpeed:%f\n"
                             "totalClimbUp:%f\ntotalClimbDown:%f\ncurrentTimePerKm:%f\naverageTimePerKm:%f\n"
                             "averageMovingTimePerKm:%f\ncurrentSpeed:%f\naverageMovingSpeed:%f\ncalorie:%f\n"
                             "altitude:%f\nsportType:%d\nmaxSpeed:%f",
                             static_cast<const void *>(this), totalTime(), long(m_movingTime), totalDistance(),
                             averageSpeed(), totalClimbUp(), totalClimbDown(), double(currentTimePerKm()),
                             double(averageTimePerKm()), double(averageMovingTimePerKm()), currentSpeed(),
                             averageMovingSpeed(), double(calorie()), altitude(), int(m_sportType), maxSpeed());
}

// ---- maintenance

void TrackRecordingManager::resetStatistics()
{
    {
        QMutexLocker lock(&m_writeLock);
        m_statistics.reset();
        // Marked as loaded so that the next point starts from these empty figures instead of
        // having them rebuilt from the points file.
        m_statisticsLoaded = true;
        m_firstRecordedPoint.reset();
        m_lastRecodedPoint.reset();
        writeStatistics(RecordingTotals(), true);
    }
    setMovingTime(0);
}

void TrackRecordingManager::resetCurrentDayStatistics()
{
    standard().setDouble(0, kCurrentDayMoveDistance);
    standard().setDouble(0, kCurrentDayMoveTime);
    standard().synchronize();
}

void TrackRecordingManager::resumeCurrentDayStatistics()
{
    // The day's counters are replaced by figures taken from the points themselves. Without a
    // sport, or with fewer than two points today, there is no track and the stored counters stay.
    if (KorvaTrackDataPtr today = generateDaySportTrackDataTillDate(platform::Clock::now())) {
        const KorvaTrackInfoPtr &info = today->trackInfo();
        standard().setDouble(info->totalMileage(), kCurrentDayMoveDistance);
        standard().setDouble(info->totalTime() - info->pausedTime(), kCurrentDayMoveTime);
        standard().synchronize();
    }
    if (KorvaTrackDataPtr whole = generateTrackData()) {
        const KorvaTrackInfoPtr &info = whole->trackInfo();
        const std::pair<const QString &, double> values[] = {
            {kTotalDistance, info->totalMileage()},
            {kTotalClimbUp, info->totalClimbUp()},
            {kTotalClimbDown, info->totalClimbDown()},
            {kMaxSpeed, info->maxSpeed()},
        };
        for (const auto &[key, value] : values)
            writeDefault(key, value, true);
    }
    // The next points go on from the state of the points on disk.
    QMutexLocker lock(&m_writeLock);
    // Makes the next point rebuild the live state from the file, climb reference included, and
    // then write all six figures to both stores.
    m_statisticsLoaded = false;
}

std::optional<QDateTime> TrackRecordingManager::currentStatisticDay()
{
    if (m_currentStatisticDay)
        return m_currentStatisticDay;
    const QString text = standard().stringForKey(kCurrentStatisticDayKey);
    if (text.isEmpty())
        return std::nullopt;
    const QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid())
        return std::nullopt;
    // Only the date is stored, so it comes back as local midnight. Two hours ahead of UTC, 5 March
    // becomes 22:00 UTC on 4 March, which is still the 5th when read as local time.
    m_currentStatisticDay = QDateTime(date, QTime(0, 0), Qt::LocalTime).toUTC();
    return m_currentStatisticDay;
}

void TrackRecordingManager::setCurrentStatisticDay(const QDateTime &day)
{
    standard().setObject(day.toLocalTime().date().toString(QStringLiteral("yyyy-MM-dd")), kCurrentStatisticDayKey);
    standard().synchronize();
    m_currentStatisticDay = day;
}

// ---- voice reports

void TrackRecordingManager::tryBroadcastByTime()
{
    if (m_recrodingStatus != Recording)
        return;
    // Counts heartbeats spent in Recording, so the interval is measured without pauses.
    ++m_recorderTimeCounting;
    SettingManager &settings = SettingManager::defaultManager();
    const qint64 interval = qint64(settings.sportDataBroadcastInterval());
    if (m_recorderTimeCounting < interval)
        return;
    if (settings.isVoiceBroadcastOpen() && settings.isSportDataBroadcastOpen() && settings.sportDataBroadcastType() == 1) {
        const double total = totalTime();
        const qint64 distance = qint64(totalDistance());
        // An average over the whole recording, not the distance of the last interval: 3000 m in
        // 1200 s with an interval of 300 s gives 750 m.
        const double perInterval = total > 0 ? double(distance) * double(interval) / total : 0;
        QString text = KRLocalizedString(QStringLiteral("你已经运动了%@,总里程%@,%@运动%@"));
        const QStringList parts{
            StringUtility::formatedStringFromTimeDuration(total),
            StringUtility::formatedStringFromDistance(float(distance), true),
            StringUtility::formatedStringFromTimeDuration(double(interval)),
            StringUtility::formatedStringFromDistance(float(perInterval), true),
        };
        // Each round fills the first placeholder still left, so a translated sentence has to keep
        // the values in this order.
        for (const QString &part : parts)
            text.replace(text.indexOf(QStringLiteral("%@")), 2, part);
        speak(text);
    }
    // The count starts again even when nothing was spoken, so turning the voice on later does not
    // set off a report at once.
    m_recorderTimeCounting = 0;
}

void TrackRecordingManager::tryBroadcastByDistance()
{
    if (m_recrodingStatus != Recording)
        return;
    SettingManager &settings = SettingManager::defaultManager();
    const qint64 c = qint64(totalDistance());
    qint64 b = qint64(settings.sportDataBroadcastDistance());
    if (b == 0)
        b = 1000;
    // Below 2 m nothing is reported, which also keeps zero out of the division for the time per
    // step.
    if (c < 2 || c < m_nextMilestoneDistance)
        return;
    if (settings.isVoiceBroadcastOpen() && settings.isSportDataBroadcastOpen() && settings.sportDataBroadcastType() == 0) {
        const QString step = spokenKilometres(b);
        const QString total = spokenKilometres(c);
        // The average time for one step: 1000 m out of 2500 m covered in 900 s gives 360 s.
        const QString per = StringUtility::formatedStringFromTimeDuration(double(b) * totalTime() / double(c));
        const bool movingPrior = isBroadcastSportTimePrior();
        const QString label = movingPrior ? QStringLiteral("运动耗时") : QStringLiteral("全程耗时");
        const QString spent = StringUtility::formatedStringFromTimeDuration(
            movingPrior ? double(m_movingTime) : std::floor(totalTime()));
        QString text = KRLocalizedString(QStringLiteral("你已经运动%@,%@%@,%@耗时%@"));
        for (const QString &part : {total, label, spent, step, per})
            text.replace(text.indexOf(QStringLiteral("%@")), 2, part);
        speak(text);
    }
    // The next whole multiple of the step above c: 2350 m with a step of 1000 gives 3000, and
    // exactly 2000 gives 3000 as well. It moves on even when the voice is off, so milestones
    // already passed are not read out later.
    m_nextMilestoneDistance = c + b - (c % b);
}

// Chooses between moving time and total time for the spoken report by looking at the first three
// items of the list for the current type, where 1 stands for moving time and 4 for total time. If
// just one of them is there it decides; with both or neither, a sport recording takes the moving
// time and others the total.
bool TrackRecordingManager::isBroadcastSportTimePrior()
{
    const std::optional<QVariantList> list = SportTypeLocalSelHelper::sportTypeArray();
    bool moving = false;
    bool total = false;
    if (list) {
        for (int i = 0; i < std::min<qsizetype>(3, list->size()); ++i) {
            const int kind = list->at(i).toInt();
            moving = moving || kind == 1;
            total = total || kind == 4;
        }
    }
    if (moving != total)
        return moving;
    return m_sportType != -1;
}

void TrackRecordingManager::initialDistanceBroadcastData()
{
    const qint64 a = qint64(SettingManager::defaultManager().sportDataBroadcastDistance());
    const qint64 c = qint64(totalDistance());
    // Counts on from the distance already recorded, so a resumed recording at 2350 m with a step
    // of 1000 next reports at 3000. Zero is tested first because it cannot be a divisor.
    m_nextMilestoneDistance = a == 0 ? 0 : c + a - (c % a);
}

// ---- mark points

bool TrackRecordingManager::addRecordedPlaceMark(const TrackPointDataPtr &mark)
{
    return mark && addRecordedPlaceMarks({mark});
}

bool TrackRecordingManager::addRecordedPlaceMarks(const TrackPointDataList &marks)
{
    if (marks.isEmpty())
        return true;
    // A mark while idle belongs to no recording: writing it would leave a points file that the
    // next launch takes for an interrupted recording.
    if (m_recrodingStatus == Idle && !QFileInfo::exists(trackPointsFilePath()) && !m_writeHandler) {
        qCWarning(lcRecording) << "a mark point was added while nothing is recorded; not kept";
        return false;
    }
    // A recording without points takes the first mark's place as its first point, stamped with the
    // present time and with speed and accuracy left at 0.
    if (recordedPointsCount() == 0) {
        const TrackPointDataPtr &first = marks.first();
        TrackPointRecord r;
        r.latitude = first->coordinate().latitude();
        r.longitude = first->coordinate().longitude();
        r.altitude = first->altitude();
        r.time = platform::Clock::currentTime();
        QMutexLocker lock(&m_writeLock);
        savePoint(r);
        syncPointsIfDue();
    }
    if (!loadPlaceMarks()) {
        // A failed load has two meanings: without a file there are no marks yet and an empty list
        // is right, but with a file its marks could not be read.
        if (QFileInfo::exists(placeMarkFilePath())) {
            // Writing now would replace the marks that file still holds.
            qCWarning(lcRecording) << "the recording's marks could not be read; the new mark is not kept";
            return false;
        }
        m_placeMarks = TrackPointDataList();
    }
    // Kept so that the list can go back to what is on disk if storing fails.
    const TrackPointDataList before = *m_placeMarks;
    m_placeMarks->reserve(20);
    const qint64 lastNumber = m_placeMarks->isEmpty() ? 0 : m_placeMarks->last()->pointNum();
    for (qsizetype k = 0; k < marks.size(); ++k) {
        const TrackPointDataPtr &mark = marks[k];
        if (!mark->createTime().isValid())
            mark->setCreateTime(platform::Clock::now());
        // Numbers go on from the last mark's: after 7, three new marks without a number get 8, 9
        // and 10. A mark that brings its own number keeps it, yet its place in the list is still
        // counted for those after it.
        if (mark->pointNum() == 0)
            mark->setPointNum(lastNumber + 1 + k);
    }
    m_placeMarks->append(marks);
    if (storePlaceMarks())
        return true;
    // Only the list is put back; a time or number given to the marks above stays on them.
    m_placeMarks = before;
    return false;
}

bool TrackRecordingManager::deletePlaceMark(const TrackPointDataPtr &mark)
{
    if (!mark || !loadPlaceMarks())
        return false;
    const TrackPointDataList before = *m_placeMarks;
    // The list is searched for the mark itself first and then for the first one with the same
    // creation time, so a separate copy of a mark can also delete it.
    if (!m_placeMarks->removeOne(mark)) {
        for (qsizetype i = 0; i < m_placeMarks->size(); ++i) {
            if (m_placeMarks->at(i)->createTime() == mark->createTime()) {
                m_placeMarks->removeAt(i);
                break;
            }
        }
    }
    if (m_placeMarks->size() == before.size())
        return true; // not one of the recording's: nothing names it here
    if (storePlaceMarks())
        return true;
    m_placeMarks = before;
    return false;
}

bool TrackRecordingManager::updatePlaceMark(const TrackPointDataPtr &mark)
{
    if (!mark || !loadPlaceMarks())
        return false;
    // A mark that is already in the list only needs storing. Otherwise the entry with the same
    // creation time is replaced by it, and with no such entry the update fails.
    qsizetype index = m_placeMarks->indexOf(mark);
    TrackPointDataPtr previous;
    if (index < 0) {
        for (qsizetype i = 0; i < m_placeMarks->size(); ++i) {
            if (m_placeMarks->at(i)->createTime() == mark->createTime()) {
                index = i;
                break;
            }
        }
        if (index < 0)
            return false;
        previous = m_placeMarks->at(index);
        (*m_placeMarks)[index] = mark;
    }
    if (!storePlaceMarks()) {
        // There is something to put back only if an entry was replaced. A mark that was in the
        // list already keeps its changes in memory although they were not stored.
        if (previous)
            (*m_placeMarks)[index] = previous;
        return false;
    }
    if (m_delegate)
        m_delegate->didUpdatePoint(this, mark);
    return true;
}

std::optional<TrackPointDataList> TrackRecordingManager::allPlaceMarks()
{
    if (!loadPlaceMarks())
        return std::nullopt;
    return m_placeMarks;
}

// Start-up fills these; the launch test checks that it did.
namespace {
// Each line below declares a check that looks at the recorder's links when it is called, so
// start-up can still install them after these constants are built. A new link needs a line of its
// own.
#define RECORDER_LINK(field)                                                                                            \
    const DeclaredLink k_##field("TrackRecordingLinks." #field, [] { return bool(TrackRecordingManager::links().field); })
RECORDER_LINK(showAlert);
RECORDER_LINK(showMessage);
RECORDER_LINK(presentTrackEditor);
RECORDER_LINK(applicationIsActive);
RECORDER_LINK(loggedInUser);
RECORDER_LINK(navigationStatus);
RECORDER_LINK(showMyTrackList);
RECORDER_LINK(speakText);
#undef RECORDER_LINK
} // namespace
