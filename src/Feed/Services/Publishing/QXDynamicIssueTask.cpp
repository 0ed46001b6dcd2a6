/*
 * Holds one post of the publishing queue with its state, owner, refusal text and the time its
 * create was sent, and turns all of it into a map and back. A new task gets a fresh identifier,
 * while one read from the archive keeps its own, so it stays the same task after a restart. State
 * changes are broadcast to observers; the other setters here change their values silently.
 */
#include "Feed/Services/Publishing/QXDynamicIssueTask.h"

#include "Base/Extensions/VariantMapUtility.h"
#include "Feed/Services/Model/DynamicInfo.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NotificationCenter.h"

#include <QMutex>
#include <QUuid>

#include <algorithm>

namespace {

// The failure texts of all tasks; a task is written from the upload thread and read by rows.
QMutex issueTaskTextMutex;

QString issueTaskNewIdentifier()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

} // namespace

QXDynamicIssueTask::QXDynamicIssueTask(QString identifier, DynamicInfoPtr post)
    : m_identifier(std::move(identifier)), m_dynamicInfo(std::move(post))
{
}

QXDynamicIssueTaskPtr QXDynamicIssueTask::initWithDynamic(const DynamicInfoPtr &post)
{
    if (!post)
        return nullptr;
    return QXDynamicIssueTaskPtr(new QXDynamicIssueTask(issueTaskNewIdentifier(), post));
}

QXDynamicIssueTaskPtr QXDynamicIssueTask::initDynamicText(const QString &text, qint8 type,
                                                          const QList<KorvaFileInfoPtr> &files, qint64 targetId)
{
    auto post = std::make_shared<DynamicInfo>();
    post->text = text;
    post->type = type;
    post->files = files;
    post->targetId = targetId;
    post->issueTime = platform::Clock::now();
    return initWithDynamic(post);
}

QXDynamicIssueTaskPtr QXDynamicIssueTask::initWithCoder(const QVariantMap &archive)
{
    const QString identifier = stringForKey(archive, QStringLiteral("identifier"));
    const QVariant post = archive.value(QStringLiteral("dynamicInfo"));
    // Without an identifier or a post stored as a map there is nothing to publish or find again,
    // so the result is null and the caller must check for it.
    if (identifier.isEmpty() || post.typeId() != QMetaType::QVariantMap)
        return nullptr;
    DynamicInfoPtr info = DynamicInfo::initWithCoder(post.toMap());
    if (!info)
        return nullptr;
    QXDynamicIssueTaskPtr task(new QXDynamicIssueTask(identifier, info));
    // Written to the fields directly: setIssueState would broadcast a change for a task that is
    // only being restored.
    task->m_issueState = longLongValueForKey(archive, QStringLiteral("issueState"));
    task->m_uid = longLongValueForKey(archive, QStringLiteral("uid"));
    task->m_refused = boolValueForKey(archive, QStringLiteral("refused"));
    task->m_failureMessage = stringForKey(archive, QStringLiteral("failureMessage"));
    task->m_createSentAt = longLongValueForKey(archive, QStringLiteral("createSentAt"));
    return task;
}

QVariantMap QXDynamicIssueTask::encodeWithCoder() const
{
    QVariantMap archive{
        {QStringLiteral("identifier"), m_identifier},
        {QStringLiteral("issueState"), issueState()},
        {QStringLiteral("dynamicInfo"), m_dynamicInfo ? m_dynamicInfo->encodeWithCoder() : QVariantMap()},
        {QStringLiteral("uid"), uid()},
    };
    // A refusal and its text are archived together; a task that was not refused carries neither
    // key.
    if (isRefused()) {
        archive.insert(QStringLiteral("refused"), true);
        archive.insert(QStringLiteral("failureMessage"), failureMessage());
    }
    if (const qint64 sent = m_createSentAt.load(); sent != 0)
        archive.insert(QStringLiteral("createSentAt"), sent);
    return archive;
}

// The exchange returns the previous state, so setting the same state twice posts one note, even
// from two threads. The task must already be owned by a shared pointer, or shared_from_this
// throws.
void QXDynamicIssueTask::setIssueState(qint64 state)
{
    if (m_issueState.exchange(state) == state)
        return;
    // Rows redraw on it: always on the main thread, the task kept until it is told.
    const QXDynamicIssueTaskPtr self = shared_from_this();
    platform::Dispatch::runOnMain([self] {
        platform::NotificationCenter::defaultCenter().post(DynamicIssueStateChangedNote{self}, self.get());
    });
}

QString QXDynamicIssueTask::failureMessage() const
{
    QMutexLocker lock(&issueTaskTextMutex);
    return m_failureMessage;
}

// The flag and its text change under one lock. Clearing the refusal drops the text, whatever
// message is passed.
void QXDynamicIssueTask::setRefused(bool refused, const QString &message)
{
    QMutexLocker lock(&issueTaskTextMutex);
    m_refused = refused;
    m_failureMessage = refused ? message : QString();
}

QDateTime QXDynamicIssueTask::createSentAt() const
{
    const qint64 sent = m_createSentAt.load();
    return sent == 0 ? QDateTime() : QDateTime::fromMSecsSinceEpoch(sent, Qt::UTC);
}

void QXDynamicIssueTask::setCreateSentAt(const QDateTime &at)
{
    // Zero is kept for "no create sent", so a valid time at or before the epoch is stored as 1: 0
    // ms becomes 1 and still reads back as a valid time.
    m_createSentAt = at.isValid() ? std::max<qint64>(1, at.toMSecsSinceEpoch()) : 0;
}
