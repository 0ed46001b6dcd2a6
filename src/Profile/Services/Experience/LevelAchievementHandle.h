#pragma once

#include "Platform/Foundation/Shared.h"
#include "Profile/Services/Experience/ExperiInfo.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <mutex>

namespace platform {
struct Notification;
template <class T> class Shared;
}

// Uploads the logged-in user's experience records ("achieve/upExps"), grants the feed-post
// and share experience, and keeps the me tab's medal flag current ("reqHasNew"). One shared
// handler; any thread may call, request completions run on the main thread.
class LevelAchievementHandle : public QObject
{
public:
    // The user-defaults flag of a medal waiting to be lit.
    static constexpr const char *kMedalFlagKey = "archiveBadgeHas";
    static constexpr qint64 kFeedPostValue = 10;
    static constexpr qint64 kFeedPostDailyCap = 50;
    static constexpr qint64 kShareDailyValue = 5;

    using UploadCompletion = std::function<void(bool success, const QString &message)>;
    using HasNewCompletion = std::function<void(bool success, bool hasNew)>;
    // How the me tab's dot is drawn; installed by the application shell (its tab bar).
    struct BadgeHooks
    {
        std::function<void()> redrawMeBadge; // from "meBadgeCount" and the medal flag
        std::function<void()> hideMeBadge;   // at once, whatever the flags say (log-out)
    };

    // Dropped at the sign-out while the application runs: off the main thread it is reached
    // through hold(), which keeps it alive for the call.
    static constexpr bool kSharedReleasedAtRuntime = true;
    static platform::Shared<LevelAchievementHandle>::Hold hold();

    static LevelAchievementHandle &sharedInstance();
    // Drops the handler with its subscriptions; the next sharedInstance is a fresh one.
    static void releaseSharedInstance();
    static bool exists();
    static void setBadgeHooks(BadgeHooks hooks);
    // How the handler hears that a feed post went up, and whether the user composed it (posts
    // the system makes by itself earn nothing). The feed's services come after these, so the
    // feed installs it at start-up: it observes for owner and gives the observation's token.
    using FeedPostSubscription =
        std::function<quint64(QObject *owner, std::function<void(bool composed)> posted)>;
    static void setFeedPostSubscription(FeedPostSubscription subscribe);

    // Subscribes to the feed posts, log-in, log-out and heartbeat notifications, one of each.
    void prepareForHandle();

    // The share grant, after a share succeeded (never at the tap): the first share of a type
    // in a day earns 5, later ones are recorded with 0. platformType is the share layer's
    // platform number.
    void addExpForShareWithSocialPlatformType(qint64 platformType, qint64 experienceType);
    // A feed post went up: 10 for a post the user composed, 50 a day.
    void addDynamicExperience(bool composed);

    // Every pending record of the logged-in user that no upload under way carries already.
    void uploadAllUnUploadExpreience();
    void uploadExperience(const QList<ExperiInfoPtr> &records, UploadCompletion completion);
    void requestIfHasNeedLightArchivementComplitionBlock(HasNewCompletion completion);
    void addArchivementBadgeAtMe();
    void archievementBedageAfterLoginOrLoginOut(const platform::Notification &note);
    void timeBeatNotificationHandle();

    qint64 checkBadgeTimeCount() const { return m_checkBadgeTimeCount; }
    // Whether an upload of this handler waits for its answer.
    bool hasUploadUnderWay();
    // "expInfos = %@" filled with the URL-encoded compact JSON of the records' wire forms.
    static QByteArray uploadBody(const QList<ExperiInfoPtr> &records);

private:
    enum class UploadOutcome { Accepted, Refused, NotSent };
    using OutcomeCompletion = std::function<void(UploadOutcome outcome, const QString &message)>;

    friend class platform::Shared<LevelAchievementHandle>;
    LevelAchievementHandle();
    ~LevelAchievementHandle() override;

    void send(const QList<ExperiInfoPtr> &records, OutcomeCompletion completion);
    // Each record alone, in turn, after their batch was refused; stops at a failed connection.
    void sendOneByOne(QList<ExperiInfoPtr> records);
    void finishUpload(const QList<ExperiInfoPtr> &records, UploadOutcome outcome);
    static void finishUploadOf(const QList<ExperiInfoPtr> &records, UploadOutcome outcome);
    void subscribeHeartBeat();

    std::recursive_mutex m_lock;
    QSet<QString> m_inFlight; // storeIDs of the records of an upload under way
    qint64 m_checkBadgeTimeCount = 0;
    quint64 m_feedPostToken = 0;
};
