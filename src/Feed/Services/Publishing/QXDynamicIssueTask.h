#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <atomic>
#include <memory>

class DynamicInfo;
class KorvaFileInfo;
using DynamicInfoPtr = std::shared_ptr<DynamicInfo>;
using KorvaFileInfoPtr = std::shared_ptr<KorvaFileInfo>;
class QXDynamicIssueTask;
using QXDynamicIssueTaskPtr = std::shared_ptr<QXDynamicIssueTask>;

// A task's state changed (object: the task, for comparison); posted on the main thread.
inline const QString kDynamicIssueStateChangedNote = QStringLiteral("dynamicIssueStateChagedNotification");
struct DynamicIssueStateChangedNote
{
    static const QString &name() { return kDynamicIssueStateChangedNote; }
    QXDynamicIssueTaskPtr task;
};

// One queued post: its identifier (also its upload's task id, and sent with the create so the
// server takes a repeated create as the same post), its state and the user it belongs to.
class QXDynamicIssueTask : public std::enable_shared_from_this<QXDynamicIssueTask>
{
public:
    enum State : qint64 { Waiting = 0, Uploading = 1, Failed = 2, Published = 3 };

    static QXDynamicIssueTaskPtr initWithDynamic(const DynamicInfoPtr &post);
    static QXDynamicIssueTaskPtr initDynamicText(const QString &text, qint8 type, const QList<KorvaFileInfoPtr> &files,
                                                 qint64 targetId);
    // Null for an archive without an identifier or a post.
    static QXDynamicIssueTaskPtr initWithCoder(const QVariantMap &archive);
    QVariantMap encodeWithCoder() const;

    QString identifier() const { return m_identifier; }
    DynamicInfoPtr dynamicInfo() const { return m_dynamicInfo; }
    qint64 issueState() const { return m_issueState.load(); }
    // A change posts "dynamicIssueStateChagedNotification" (object: this task) on the main thread.
    void setIssueState(qint64 state);

    // The user the post is published for; 0 until the queue takes the task.
    qint64 uid() const { return m_uid.load(); }
    void setUid(qint64 uid) { m_uid = uid; }
    // The server refused the post (an error reply): shown as failed with its text, not retried
    // on its own; the user may publish it again.
    bool isRefused() const { return m_refused.load(); }
    QString failureMessage() const;
    void setRefused(bool refused, const QString &message);
    // When its create first went out with no answer read since: the server may hold the post,
    // so it is looked for before a second create. Archived with the task, so that the mark
    // goes in the same write as the task itself; null when none.
    QDateTime createSentAt() const;
    void setCreateSentAt(const QDateTime &at);

private:
    QXDynamicIssueTask(QString identifier, DynamicInfoPtr post);

    QString m_identifier;
    DynamicInfoPtr m_dynamicInfo;
    std::atomic<qint64> m_issueState{Waiting};
    std::atomic<qint64> m_uid{0};
    std::atomic<bool> m_refused{false};
    QString m_failureMessage;
    std::atomic<qint64> m_createSentAt{0}; // ms since the epoch, 0 for none
};
