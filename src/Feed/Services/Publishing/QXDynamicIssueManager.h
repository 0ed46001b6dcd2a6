#pragma once

#include "Feed/Services/Publishing/QXDynamicIssueTask.h"

#include <QList>
#include <QRecursiveMutex>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <limits>
#include <memory>

class KorvaTrackData;
using KorvaTrackDataPtr = std::shared_ptr<KorvaTrackData>;

// The compose screen handed the queue a new post (object: the post, for comparison); the lists
// show it at once, still publishing.
inline const QString kPublishNewDynamicNote = QStringLiteral("publishNewDynamic");
struct PublishNewDynamicNote
{
    static const QString &name() { return kPublishNewDynamicNote; }
    DynamicInfoPtr post;
};
// A post of the queue went up (object: the post, for comparison).
inline const QString kDynamicIssueSuccessNote = QStringLiteral("dynamicIssueSuccess");
struct DynamicIssueSuccessNote
{
    static const QString &name() { return kDynamicIssueSuccessNote; }
    DynamicInfoPtr post; // with its server id
    bool composed = false; // composed on this device (the post's source), which earns experience
};
// A post of the queue failed or was refused; object: the post. Nothing more.
inline const QString kDynamicIssueFailedNote = QStringLiteral("dynamicIssueFailed");
inline const QString kDynamicSensitiveWordsKey = QStringLiteral("dynamicSensitiveWords");

// The process-wide queue that publishes feed posts: tasks are archived ("upload/dynamicIssueTask"
// in Documents) so they survive a restart, their media without a server id are uploaded one at
// a time, then "dynamic/createDynamic" is sent. Every state change and outcome is broadcast on
// the main thread (DynamicIssueSuccessNote, kDynamicIssueFailedNote). A task is
// published only under the login it was made in. A transport failure is retried on its own
// after a delay that doubles up to a cap; a refusal by the server stays failed with the
// server's text until the user publishes it again. A newly backed-up track with uploaded
// photos is posted only when the user says yes, each time.
class QXDynamicIssueManager
{
public:
    static constexpr double kFirstRetrySeconds = 30;
    static constexpr double kLongestRetrySeconds = 960;
    static constexpr double kSensitiveWordsMaxAge = 10800;
    static constexpr double kSensitiveWordsRefreshDelay = 60;
    static constexpr qint64 kNotFound = std::numeric_limits<qint64>::max();
    // The queue's check of the file registry, under this name: the media of its posts.
    static constexpr const char *kFileReferenceName = "feedTasks";

    using YesOrNoPresenter = std::function<void(const QString &message, std::function<void(bool yes)> done)>;
    using MessagePresenter = std::function<void(const QString &message)>;
    using SensitiveWordBlock = std::function<void(const QString &word, qint64 location, qint64 length)>;

    static QXDynamicIssueManager &shareDynamicIssueManager();
    // Drops the shared queue (tests: a new one reads the archive again, like a restart).
    static void resetSharedInstance();
    QXDynamicIssueManager();
    ~QXDynamicIssueManager();

    // The application's alert and short message; installed at start-up.
    static void setYesOrNoPresenter(YesOrNoPresenter presenter);
    static void setMessagePresenter(MessagePresenter presenter);
    // Hands the experience handler its feed posts (DynamicIssueSuccessNote); installed at
    // start-up, as the handler's services come before these.
    static void linkExperienceGrants();

    // The post's task (null only for no post), published from here on. A new task the queue's
    // file cannot take is kept in memory and published all the same; the user is told once
    // (notStoredText, through the message presenter), so callers say nothing more. Unstored,
    // it is lost at a restart while unpublished, unless a later write of the file works.
    QXDynamicIssueTaskPtr issueNewDynamic(const DynamicInfoPtr &post);
    // Sets the post's place to the user's, when a position is known, then issues it; without a
    // position it is issued at once. The caller's screen may be gone by the time the place is.
    void issueNewDynamicAtUsersPlace(const DynamicInfoPtr &post);
    // Queues and publishes the task as issueNewDynamic does; false only for a task without a post.
    bool addNewDynamicTask(const QXDynamicIssueTaskPtr &task);
    // What the user is told when a new post could not be stored.
    static QString notStoredText();
    void issueDynamic(const QXDynamicIssueTaskPtr &task, bool remindErrorMsg);
    QXDynamicIssueTaskPtr taskByDynamic(const DynamicInfoPtr &post) const;
    // The one publishing state every row shows: a post with a server id is published, one
    // without takes its task's state, and one the queue no longer holds counts as published,
    // so that it never stays "uploading".
    qint64 issueStateOfDynamic(const DynamicInfoPtr &post) const;
    QXDynamicIssueTaskPtr taskById(const QString &identifier) const;
    // False when the queue's file could not be written: the task then stays, here as on disk.
    [[nodiscard]] bool removeDynamicTask(const QXDynamicIssueTaskPtr &task);
    [[nodiscard]] bool removeDynamicTaskById(const QString &identifier);
    [[nodiscard]] bool removeAllDynamicTask();
    // Republishes, without messages, the failed tasks of the user logged in that were not refused.
    void resumeAllUnFinishIssueTasks();
    static bool checkFileNeedUpload(const QList<KorvaFileInfoPtr> &files);
    void checkSensitiveWordByDynamicText(const QString &text, SensitiveWordBlock completion);
    [[nodiscard]] bool save();

    // The tasks of the user logged in, in the order they were added: the lists show them, and
    // another account's unpublished posts are nobody else's to see.
    QList<QXDynamicIssueTaskPtr> allDynamicTask() const;
    QStringList dynamicSensitiveWords();
    void setDynamicSensitiveWords(const QStringList &words);

    // The automatic post of a backed-up track (also reached through "backUpOneTrackSuccess").
    void backUpOneTrackSuccess(const KorvaTrackDataPtr &track);

    static QString archivePath();
    // The pending automatic retry, for tests and diagnostics.
    bool hasRetryScheduled() const;
    double nextRetryDelay() const;

    // The server stamps a post with its own clock, which differs a little from ours.
    static constexpr qint64 kClockSlackSeconds = 600;
    // The earliest time the server could have stamped the post: the earlier of its writing and
    // its first create, less the clock slack; invalid when neither is known.
    static QDateTime earliestServerTime(const DynamicInfo &local, const QDateTime &firstSent);
    // Whether a post of the user's server list is the task's post: its text and first picture,
    // stamped no earlier than since (any time when since is invalid).
    static bool isSamePost(const DynamicInfo &local, const DynamicInfo &server, const QDateTime &since);

private:
    void sendPost(const QXDynamicIssueTaskPtr &task, bool remindErrorMsg);
    void createPost(const QXDynamicIssueTaskPtr &task, bool remindErrorMsg);
    // A create whose answer was lost may have made the post: the user's own list is read,
    // newest first, back to the post's time, before it is created again.
    // oldestMatch carries the oldest matching post of the pages read so far.
    void findArrivedPost(const QXDynamicIssueTaskPtr &task, bool remindErrorMsg, qint64 pageIndex, qint64 oldestMatch);
    void published(const QXDynamicIssueTaskPtr &task, qint64 dynamicId);
    void sendFailed(const QXDynamicIssueTaskPtr &task, bool remindErrorMsg);
    bool writeTasks(const QList<QXDynamicIssueTaskPtr> &tasks);
    void handleReply(const QXDynamicIssueTaskPtr &task, bool remindErrorMsg, const QVariant &reply, bool success);
    void transportFailed();
    void scheduleRetry();
    bool mayPublish(const QXDynamicIssueTaskPtr &task) const;
    // Whether the queue's file, as last written, holds the task.
    bool isArchived(const QXDynamicIssueTaskPtr &task) const;
    QList<QXDynamicIssueTaskPtr> loadArchive();

    mutable QRecursiveMutex m_mutex;
    QList<QXDynamicIssueTaskPtr> m_tasks;
    QSet<QString> m_archivedIds; // the tasks in the file as last written
    QStringList m_words;
    bool m_wordsLoaded = false;
    qint64 m_lastTrackId = 0;
    int m_failedRounds = 0; // automatic retries since the last publish
    quint64 m_wordsRefresh = 0;
    quint64 m_retry = 0;
    double m_retryDelay = 0;
    quint64 m_backUpToken = 0;
    bool m_legacyMarksToDrop = false; // create marks read from the defaults, dropped once archived
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
