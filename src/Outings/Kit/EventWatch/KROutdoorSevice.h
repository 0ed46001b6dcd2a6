#pragma once

#include "Platform/Device/Location.h"
#include "Platform/Device/LocalNotification.h"
#include "Tracks/Services/Backup/TrackDownloadManager.h"
#include "Outings/Logic/EventSignIn/SignNodeModel.h"
#include "Outings/Services/Events/ActivityManager.h" // SignedActivityPointNote
#include "Outings/Services/Events/KROutdoorActivityInfo.h"

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

class ActivitySignController;
class SignPointDetailView;

namespace platform {
template <class T> class Shared;
}

// Posted (object nil) whenever the watched events may have changed in a way the map shows.
inline const QString kMyJoinActivitysDidUpdateNotification = QStringLiteral("MyJoinActivitysDidUpdateNotification");
// Posted by the sign-in point list: unranked sign-ins are to be sent again.
inline const QString kNeedCheckActivitySignInPointNotification =
    QStringLiteral("NeedCheckActivitySignInPointNotificationInfo");
// The user-info key of the start reminder ({"activityId", "groupId"}).
inline const QString kActivityWillStartKey = QStringLiteral("ActivityWillStartKey");

// The watcher of the events the user joined, from start-up to the end of the process: keeps a
// list of the running and coming events that have a group, reminds 4 h before a start, offers
// the event's track at the start, signs in at checkpoints within 100 m on every fix, and
// uploads the sign-ins (the own ones and those made for others). Main thread.
class KROutdoorSevice : public QObject, public TrackDownloadManagerDelegate
{
    Q_OBJECT
public:
    static constexpr double kStartReminderLead = 14400;  // 4 h before the start
    static constexpr double kSignInRadius = 100.0;       // metres, strictly less
    static constexpr double kNewEventAlertDelay = 1.5;
    static constexpr double kFinishAlertDelay = 5.0;
    // Re-sends of a sign-in the server leaves unranked: spaced out, and given up after a limit.
    static constexpr int kMaxSignInAttempts = 8;
    static constexpr double kFirstRetryDelay = 30;       // seconds; doubles per failed try
    static constexpr double kMaxRetryDelay = 3600;

    // What the watcher shows, says and schedules. The defaults are the application's own
    // (speech, alerts, the desktop notices, the location service); tests replace them.
    struct Services
    {
        std::function<void(const QString &text)> speak;
        // One button "确定".
        std::function<void(const QString &title, const QString &message)> alert;
        // "否" (0) and "是" (1).
        std::function<void(const QString &title, const QString &detail, std::function<void(int index)> done)> yesOrNo;
        // "取消" (0) and "确定" (1).
        std::function<void(const QString &title, const QString &message, std::function<void(int index)> done)>
            cancelOrConfirm;
        // A short message over the key window.
        std::function<void(const QString &text)> showMessage;
        std::function<void()> refreshLocation;
        std::function<bool()> isApplicationActive;
        std::function<platform::LocalNotification::Identifier(const platform::LocalNotification::Request &)>
            scheduleReminder;
        std::function<void(platform::LocalNotification::Identifier)> cancelReminder;
        // The signed-point picture of a point: shown, or refilled when on screen.
        std::function<void(const KRActivitySingPointPtr &point, const KROutdoorActivityInfoPtr &event)> showSignedPoint;
        // Fetches a cloud track for the event (the download of the track queue).
        std::function<void(const KROutdoorActivityInfoPtr &event)> downloadTrack;
    };

    static KROutdoorSevice &sharedInstance();
    static bool exists();
    static void stopService();
    ~KROutdoorSevice() override;

    Services &services() { return m_services; }
    void setServices(Services services) { m_services = std::move(services); }

    void startService();
    void checkActivitys();
    void getOnOperatingActivitys();
    // The running events of the watch list, in list order; empty when none.
    QList<KROutdoorActivityInfoPtr> getOnGoingActivitys() const;
    // Whether this phone signs in by position at a running event (location must stay on).
    bool hasSigningActivity() const;
    QList<KROutdoorActivityInfoPtr> onOperatingActivitys() const { return m_onOperatingActivitys; }

    void handleNewlyActivity(const KROutdoorActivityInfoPtr &event);
    void handleDeleteActivity(const KROutdoorActivityInfoPtr &event);
    void handleUpdateActivity(const KROutdoorActivityInfoPtr &event);
    void handleReceivedReminder(const QVariantMap &payload);
    void checkForOutdoorActivitiesAndAlert();
    void alertForActivity(const KROutdoorActivityInfoPtr &event);
    void loadTrack(const KorvaTrackInfoPtr &track, const KROutdoorActivityInfoPtr &event);
    void downloadTrackforActivity(const KROutdoorActivityInfoPtr &event);
    void didFinishDownloadForTask(TrackDownloadManager &manager, const DownloadTrackTaskInfoPtr &task,
                                  const QString &message) override;

    // The start reminder of an event: moved when the start time changed, dropped when the
    // start is no longer more than 4 h away.
    void scheduleStartReminder(const KROutdoorActivityInfoPtr &event);
    void cancelStartReminders(qint64 activityId, qint64 groupId);
    // The fire date of the event's pending reminder, if any.
    std::optional<QDateTime> pendingReminderDate(qint64 activityId, qint64 groupId) const;

    // ---- sign-in at checkpoints
    void updateLocationHandler(const platform::Location &fix);
    bool isIgnoreSignPoint(const KRActivitySingPointPtr &point) const;
    void signUpForMarkPoint(const KRActivitySingPointPtr &point, const QDateTime &time, const QString &finishAlert,
                            const KROutdoorActivityInfoPtr &event);
    void alertFinish(const QString &text);
    // Uploads one sign-in; done gets the point's rank afterwards (0: not confirmed).
    void signPointToSever(const KRActivitySingPointPtr &point, const KROutdoorActivityInfoPtr &event,
                          std::function<void(int rank)> done);
    void signPointsToSever(const QList<KRActivitySingPointPtr> &points, const KROutdoorActivityInfoPtr &event);
    static QList<KRActivitySingPointPtr> getOnlyLocalSignedPoints(bool unranked, const KROutdoorActivityInfoPtr &event);
    static QList<KRActivitySingPointPtr> getEverSignedPoints(bool isSigned, const KROutdoorActivityInfoPtr &event);
    // Re-sends the unconfirmed sign-ins of the stored running, then ended events (those whose
    // back-off has passed and that have not reached the limit).
    void checkActivitySignInPoint();
    void checkSignInPointWithActivitys(const QList<KROutdoorActivityInfoPtr> &events);
    void showActivitySignAtPoint(const KRActivitySingPointPtr &point, const KROutdoorActivityInfoPtr &event);
    // The picture's buttons: save to the album (access checked first), share to a platform.
    void saveSignedPointDetailImage();
    void shareSignedPointDetailImage();
    void removeSignPointDetailViewFromSuperview();
    // Binds events of no account to the logged-in user once that user agrees.
    void boundAtivityToAccount();
    // Uploads the sign-ins made for others by the logged-in user.
    void checkSignInForOthers();

    // The progress-card nodes of the points: start, intermediates, end; empty below 2 points.
    static QList<SignNodeModelPtr> signNodesFromPoints(const QList<KRActivitySingPointPtr> &points);
    static SignNodeModelPtr signNodeModelFromPoint(const KRActivitySingPointPtr &point);
    static int indexOfPoint(const KRActivitySingPointPtr &point, const QList<KRActivitySingPointPtr> &points);
    static QString finishText(const KROutdoorActivityInfoPtr &event);

    // Test access: how often the server refused a point's sign-in (kept across launches).
    int failedSignInAttempts(qint64 activityId, qint64 pointId) const;

private:
    friend class platform::Shared<KROutdoorSevice>;
    KROutdoorSevice();

    static QString retryKey(qint64 activityId, qint64 pointId);
    bool mayResend(const KROutdoorActivityInfoPtr &event, const KRActivitySingPointPtr &point) const;
    // refused: the server answered with an error; a sign-in that did not get through is not one.
    void noteSignInResult(const KROutdoorActivityInfoPtr &event, const KRActivitySingPointPtr &point, int rank,
                          bool refused);
    void observe();
    void presentSignedPointDetail(const KRActivitySingPointPtr &point, const KROutdoorActivityInfoPtr &event);
    void fetchTrack(const KROutdoorActivityInfoPtr &event);
    void installDefaultServices();
    void postJoinedUpdate();
    void removeFromList(qint64 activityId, qint64 groupId);

    Services m_services;
    QList<KROutdoorActivityInfoPtr> m_onOperatingActivitys;
    // Points asked about ahead of an unsigned start; a "否" keeps its point here.
    QList<qint64> m_ignoreStartAlertedPointIDs;
    QPointer<SignPointDetailView> m_signPointDetailView;
    QPointer<ActivitySignController> m_shareController;
    QImage m_shareImage;
    bool m_forceResend = false;
    // Pending start reminders by (event, group).
    struct Reminder
    {
        qint64 activityId = 0;
        qint64 groupId = 0;
        QDateTime fireDate;
        platform::LocalNotification::Identifier identifier = 0;
    };
    QList<Reminder> m_reminders;
    bool m_observing = false;
};
