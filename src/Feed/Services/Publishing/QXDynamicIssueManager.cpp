#include "Feed/Services/Publishing/QXDynamicIssueManager.h"

#include "Base/Extensions/VariantMapUtility.h"
#include "Account/Services/AccountManager.h"
#include "Core/Files/FileUploadManager.h"
#include "Core/Files/KorvaFileInfo.h"
#include "Core/Network/HttpClientEngine.h"
#include "Core/Network/NSParameterHelper.h"
#include "Feed/Services/Model/DynamicInfo.h"
#include "Feed/Services/Network/DynamicHttpHelper.h"
#include "Map/Services/Location/KRLocationService.h"
#include "Map/Services/Location/KRUserLocation.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Messaging/Services/Users/KorvaIMUserInfo.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Paths.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/Shared.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Profile/Services/Experience/LevelAchievementHandle.h"
#include "Core/Files/FileReferenceRegistry.h"
#include "Core/Files/LocalFileManager.h"
#include "Tracks/Services/Backup/TrackBackUpManager.h"
#include "Tracks/Services/Model/KorvaTrackData.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"
#include "Tracks/Services/Model/TrackPointData.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLoggingCategory>
#include <QMutexLocker>

#include <algorithm>
#include <tuple>

Q_LOGGING_CATEGORY(lcDynamicIssue, "pendari.feed.issue")

using platform::Dispatch;
using platform::NotificationCenter;

namespace {

QMutex issuePresenterMutex;
QXDynamicIssueManager::YesOrNoPresenter issueYesOrNo;
QXDynamicIssueManager::MessagePresenter issueMessage;

void issueShowMessage(const QString &message)
{
    QXDynamicIssueManager::MessagePresenter presenter;
    {
        QMutexLocker lock(&issuePresenterMutex);
        presenter = issueMessage;
    }
    if (presenter)
        Dispatch::runOnMain([presenter, message] { presenter(message); });
}

QString issueFailedText() { return KRLocalizedString(QStringLiteral("动态发布失败")); }

qint64 issueCurrentUid()
{
    if (!AccountManager::hasLoggedIn())
        return 0;
    const auto user = AccountManager::loggedInUserInfo();
    return user ? user->uid : 0;
}

constexpr qint32 kIssueSmallPictureSpec = 91;
constexpr qint32 kIssueLargePictureSpec = 92;

// The two list sizes of an uploaded picture, so the feed shows it without a download.
void issueCachePicture(const KorvaFileInfoPtr &file, qint64 fileId)
{
    if (!file || file->fileType() != 0)
        return;
    const QImage image(file->filePath());
    if (image.isNull())
        return;
    // A copy the feed would otherwise download: one not stored is fetched when shown.
    std::ignore = LocalFileManager::saveImage(image.scaledToWidth(std::min(320, image.width()), Qt::SmoothTransformation),
                                              fileId, kIssueSmallPictureSpec);
    std::ignore = LocalFileManager::saveImage(image.scaledToWidth(std::min(640, image.width()), Qt::SmoothTransformation),
                                              fileId, kIssueLargePictureSpec);
}

// Where the track lies: the first mark point with an uploaded picture, named after it.
SiteInfo issueSiteOfMark(const TrackPointData &mark, const QString &trackName)
{
    SiteInfo site;
    site.pos.coordinate.latitude = mark.coordinate().latitude();
    site.pos.coordinate.longitude = mark.coordinate().longitude();
    site.pos.altitude = mark.altitude();
    site.siteName = mark.name().isEmpty() ? trackName : mark.name();
    return site;
}

} // namespace

// ---- the shared queue

QXDynamicIssueManager &QXDynamicIssueManager::shareDynamicIssueManager()
{
    return platform::Shared<QXDynamicIssueManager>::instance();
}

void QXDynamicIssueManager::resetSharedInstance()
{
    platform::Shared<QXDynamicIssueManager>::reset();
}

void QXDynamicIssueManager::setYesOrNoPresenter(YesOrNoPresenter presenter)
{
    QMutexLocker lock(&issuePresenterMutex);
    issueYesOrNo = std::move(presenter);
}

void QXDynamicIssueManager::setMessagePresenter(MessagePresenter presenter)
{
    QMutexLocker lock(&issuePresenterMutex);
    issueMessage = std::move(presenter);
}

void QXDynamicIssueManager::linkExperienceGrants()
{
    LevelAchievementHandle::setFeedPostSubscription([](QObject *owner, std::function<void(bool composed)> posted) {
        return NotificationCenter::defaultCenter().observe<DynamicIssueSuccessNote>(
            owner, [posted = std::move(posted)](const DynamicIssueSuccessNote &note) { posted(note.composed); });
    });
}

QString QXDynamicIssueManager::archivePath()
{
    return QDir(platform::Paths::documents()).filePath(QStringLiteral("upload/dynamicIssueTask"));
}

namespace {

// Where an older version kept the create marks, apart from the tasks.
const QString kLegacyCreateMarksKey = QStringLiteral("dynamicCreatesAwaitingAnswerSince");

} // namespace

QXDynamicIssueManager::QXDynamicIssueManager()
{
    QDir().mkpath(QFileInfo(archivePath()).absolutePath());
    const QList<QXDynamicIssueTaskPtr> tasks = loadArchive();
    const QVariantMap legacyMarks = platform::UserDefaults::standardUserDefaults().dictionaryForKey(kLegacyCreateMarksKey);
    for (const QXDynamicIssueTaskPtr &task : tasks) {
        const QVariant at = legacyMarks.value(task->identifier());
        if (at.isValid() && !task->createSentAt().isValid())
            task->setCreateSentAt(QDateTime::fromMSecsSinceEpoch(at.toLongLong(), Qt::UTC));
    }
    m_legacyMarksToDrop = !legacyMarks.isEmpty();
    {
        QMutexLocker lock(&m_mutex);
        m_tasks = tasks;
        for (const QXDynamicIssueTaskPtr &task : tasks)
            m_archivedIds.insert(task->identifier());
    }
    // Whatever was under way when the process ended has failed.
    for (const QXDynamicIssueTaskPtr &task : tasks)
        task->setIssueState(QXDynamicIssueTask::Failed);

    std::weak_ptr<bool> alive = m_alive;
    // The media of posts waiting to be published count for every file deletion.
    FileReferenceRegistry::setCheck(QString::fromLatin1(kFileReferenceName), [this, alive](const FileReferenceRegistry::File &wanted) -> std::optional<qint64> {
        qint64 count = 0;
        if (alive.expired())
            return count;
        QList<QXDynamicIssueTaskPtr> tasks;
        {
            QMutexLocker lock(&m_mutex);
            tasks = m_tasks;
        }
        for (const QXDynamicIssueTaskPtr &task : std::as_const(tasks)) {
            const DynamicInfoPtr post = task ? task->dynamicInfo() : nullptr;
            for (const KorvaFileInfoPtr &file : post ? post->files : QList<KorvaFileInfoPtr>()) {
                if (file && FileReferenceRegistry::sameFile(wanted, {file->fileID(), file->fileType(), file->filePath()}))
                    ++count;
            }
        }
        return count;
    });
    m_backUpToken = NotificationCenter::defaultCenter().observe<BackUpOneTrackSuccessNote>(
        QCoreApplication::instance(), [this, alive](const BackUpOneTrackSuccessNote &note) {
            const KorvaTrackDataPtr track = note.trackData;
            if (!track || alive.expired())
                return;
            Dispatch::runOnMain([this, alive, track] {
                if (!alive.expired())
                    backUpOneTrackSuccess(track);
            });
        });

    const QVariantMap stored = platform::UserDefaults::standardUserDefaults().objectForKey(kDynamicSensitiveWordsKey).toMap();
    const QDateTime date = stored.value(QStringLiteral("date")).toDateTime();
    const bool stale = stored.value(QStringLiteral("words")).toList().isEmpty() || !date.isValid()
                       || date.secsTo(platform::Clock::now()) > kSensitiveWordsMaxAge;
    if (stale) {
        m_wordsRefresh = Dispatch::after(kSensitiveWordsRefreshDelay, [this, alive] {
            if (alive.expired())
                return;
            DynamicHttpHelper::dynamic_getSensitiveWordsWithCompletion(
                [this, alive](qint32 code, const QString &, const std::optional<QStringList> &words) {
                    if (!alive.expired() && code == 0)
                        setDynamicSensitiveWords(words.value_or(QStringList()));
                });
        });
    }
}

QXDynamicIssueManager::~QXDynamicIssueManager()
{
    *m_alive = false;
    FileReferenceRegistry::setCheck(QString::fromLatin1(kFileReferenceName), {});
    NotificationCenter::defaultCenter().removeObserver(m_backUpToken);
    Dispatch::cancel(m_retry);
    Dispatch::cancel(m_wordsRefresh);
}

QList<QXDynamicIssueTaskPtr> QXDynamicIssueManager::loadArchive()
{
    QList<QXDynamicIssueTaskPtr> tasks;
    const std::optional<QVariant> root = platform::KeyedArchiver::unarchiveObjectWithFile(archivePath());
    if (!root)
        return tasks;
    for (const QVariant &entry : root->toList()) {
        const QXDynamicIssueTaskPtr task = QXDynamicIssueTask::initWithCoder(entry.toMap());
        if (!task)
            continue;
        const bool known = std::any_of(tasks.cbegin(), tasks.cend(), [&](const QXDynamicIssueTaskPtr &other) {
            return other->identifier() == task->identifier();
        });
        if (!known)
            tasks.append(task);
    }
    return tasks;
}

bool QXDynamicIssueManager::save()
{
    QMutexLocker lock(&m_mutex);
    return writeTasks(m_tasks);
}

bool QXDynamicIssueManager::writeTasks(const QList<QXDynamicIssueTaskPtr> &tasks)
{
    QMutexLocker lock(&m_mutex);
    QVariantList root;
    for (const QXDynamicIssueTaskPtr &task : tasks)
        root.append(task->encodeWithCoder());
    if (!platform::KeyedArchiver::archiveRootObject(root, archivePath())) {
        qCWarning(lcDynamicIssue) << "unfinished dynamic issue save failed";
        return false;
    }
    m_archivedIds.clear();
    for (const QXDynamicIssueTaskPtr &task : tasks)
        m_archivedIds.insert(task->identifier());
    if (m_legacyMarksToDrop) {
        // The marks now travel with their tasks.
        platform::UserDefaults &defaults = platform::UserDefaults::standardUserDefaults();
        defaults.removeObjectForKey(kLegacyCreateMarksKey);
        m_legacyMarksToDrop = !defaults.synchronize();
    }
    return true;
}

bool QXDynamicIssueManager::isArchived(const QXDynamicIssueTaskPtr &task) const
{
    QMutexLocker lock(&m_mutex);
    return task && m_archivedIds.contains(task->identifier());
}

QList<QXDynamicIssueTaskPtr> QXDynamicIssueManager::allDynamicTask() const
{
    const qint64 uid = issueCurrentUid();
    QList<QXDynamicIssueTaskPtr> tasks;
    QMutexLocker lock(&m_mutex);
    for (const QXDynamicIssueTaskPtr &task : m_tasks) {
        if (uid != 0 && task->uid() == uid)
            tasks.append(task);
    }
    return tasks;
}

QXDynamicIssueTaskPtr QXDynamicIssueManager::taskByDynamic(const DynamicInfoPtr &post) const
{
    if (!post)
        return nullptr;
    QMutexLocker lock(&m_mutex);
    for (const QXDynamicIssueTaskPtr &task : m_tasks) {
        if (task->dynamicInfo() == post)
            return task;
    }
    return nullptr;
}

qint64 QXDynamicIssueManager::issueStateOfDynamic(const DynamicInfoPtr &post) const
{
    if (!post || post->dynamicId > 0)
        return QXDynamicIssueTask::Published;
    const QXDynamicIssueTaskPtr task = taskByDynamic(post);
    return task ? task->issueState() : QXDynamicIssueTask::Published;
}

QXDynamicIssueTaskPtr QXDynamicIssueManager::taskById(const QString &identifier) const
{
    if (identifier.isEmpty())
        return nullptr;
    QMutexLocker lock(&m_mutex);
    for (const QXDynamicIssueTaskPtr &task : m_tasks) {
        if (task->identifier() == identifier)
            return task;
    }
    return nullptr;
}

// ---- publishing

void QXDynamicIssueManager::issueNewDynamicAtUsersPlace(const DynamicInfoPtr &post)
{
    if (!post)
        return;
    KRUserLocation *user = KRLocationService::sharedService().userLocation();
    if (!user || !user->location()) {
        issueNewDynamic(post);
        return;
    }
    user->setupUserSiteInfoWithHandler([post](const SiteInfo &site) {
        post->site = site;
        shareDynamicIssueManager().issueNewDynamic(post);
    });
}

QXDynamicIssueTaskPtr QXDynamicIssueManager::issueNewDynamic(const DynamicInfoPtr &post)
{
    if (!post)
        return nullptr;
    QXDynamicIssueTaskPtr task = taskByDynamic(post);
    if (!task) {
        task = QXDynamicIssueTask::initWithDynamic(post);
        addNewDynamicTask(task);
    } else if (task->issueState() == QXDynamicIssueTask::Failed) {
        issueDynamic(task, true);
    }
    return task;
}

QString QXDynamicIssueManager::notStoredText()
{
    return KRLocalizedString(QStringLiteral("动态保存失败，请检查存储空间后重试"));
}

bool QXDynamicIssueManager::addNewDynamicTask(const QXDynamicIssueTaskPtr &task)
{
    if (!task || !task->dynamicInfo())
        return false;
    {
        QMutexLocker lock(&m_mutex);
        const bool known = std::any_of(m_tasks.cbegin(), m_tasks.cend(), [&](const QXDynamicIssueTaskPtr &other) {
            return other->identifier() == task->identifier() || other->dynamicInfo() == task->dynamicInfo();
        });
        if (known) {
            lock.unlock();
            if (task->issueState() == QXDynamicIssueTask::Failed)
                issueDynamic(task, true);
            return true;
        }
        const DynamicInfoPtr post = task->dynamicInfo();
        if (!post->extInfo)
            post->extInfo = std::make_shared<DynamicExtInfo>();
        if (!post->extInfo->creater) {
            if (const auto me = AccountManager::loggedInUserInfo())
                post->extInfo->creater = KorvaIMUserInfo::fromPositionUserInfo(*me);
        }
        // The post belongs to the login it was written in, and is published only under it.
        if (task->uid() == 0)
            task->setUid(issueCurrentUid());
        m_tasks.append(task);
        // The user asked for the post: it goes out from memory all the same, and the next
        // write that works stores it. Told here once; the later writes of its states are not.
        if (!writeTasks(m_tasks))
            issueShowMessage(notStoredText());
    }
    issueDynamic(task, true);
    return true;
}

bool QXDynamicIssueManager::mayPublish(const QXDynamicIssueTaskPtr &task) const
{
    const qint64 uid = issueCurrentUid();
    return uid != 0 && task->uid() == uid;
}

void QXDynamicIssueManager::issueDynamic(const QXDynamicIssueTaskPtr &task, bool remindErrorMsg)
{
    if (!task || !task->dynamicInfo())
        return;
    if (!mayPublish(task)) {
        // Another account's post (or nobody logged in) stays as it is, unsent.
        qCInfo(lcDynamicIssue) << "post task" << task->identifier() << "belongs to another login; not sent";
        task->setIssueState(QXDynamicIssueTask::Failed);
        return;
    }
    task->setRefused(false, QString());
    task->setIssueState(QXDynamicIssueTask::Waiting);
    // A state that could not be stored is read as failed at the next launch, as any under way.
    std::ignore = save();

    const DynamicInfoPtr post = task->dynamicInfo();
    if (!checkFileNeedUpload(post->files)) {
        task->setIssueState(QXDynamicIssueTask::Uploading);
        sendPost(task, remindErrorMsg);
        return;
    }
    const FileUploadTaskPtr upload = FileUploadTask::initWithTaskId(task->identifier(), post->files);
    std::weak_ptr<bool> alive = m_alive;
    upload->setTaskStart([this, alive, task](FileUploadTask &) {
        if (alive.expired())
            return;
        task->setIssueState(QXDynamicIssueTask::Uploading);
        std::ignore = save(); // read as failed at the next launch either way
    });
    upload->setFileUploadFinished([this, alive](FileUploadTask &, const KorvaFileInfoPtr &file, qint64 fileId) {
        if (alive.expired() || !file)
            return;
        file->setWithFileIDAndMoveFileToManagedPath(fileId);
        // After every file, so a restart never sends a finished file again; an id that could
        // not be stored costs a second upload of that file, never a second post.
        std::ignore = save();
        issueCachePicture(file, fileId);
    });
    upload->setTaskFailed([this, alive, task](FileUploadTask &) {
        if (alive.expired())
            return;
        task->setIssueState(QXDynamicIssueTask::Failed);
        std::ignore = save(); // read as failed at the next launch either way
        Dispatch::runOnMain([this, alive] {
            if (!alive.expired())
                scheduleRetry();
        });
    });
    upload->setTaskFinish([this, alive, task, remindErrorMsg](FileUploadTask &finished) {
        if (alive.expired() || finished.isCancelled())
            return;
        sendPost(task, remindErrorMsg);
    });
    // An upload of this task still queued goes on, and its callbacks act on the same task.
    FileUploadManager::shareFileUploadManager().addFileUploadTask(upload);
}

namespace {

constexpr qint64 kLookupPageSize = 20;

qint64 firstFileId(const DynamicInfo &post)
{
    return post.files.isEmpty() || !post.files.first() ? 0 : post.files.first()->fileID();
}

} // namespace

QDateTime QXDynamicIssueManager::earliestServerTime(const DynamicInfo &local, const QDateTime &firstSent)
{
    QDateTime earliest = local.issueTime;
    if (firstSent.isValid() && (!earliest.isValid() || firstSent < earliest))
        earliest = firstSent;
    return earliest.isValid() ? earliest.addSecs(-kClockSlackSeconds) : earliest;
}

bool QXDynamicIssueManager::isSamePost(const DynamicInfo &local, const DynamicInfo &server, const QDateTime &since)
{
    if (server.dynamicId <= 0 || server.text != local.text || firstFileId(server) != firstFileId(local))
        return false;
    // The server stamps the post with its own clock when the create arrives, not ours.
    return !since.isValid() || !server.issueTime.isValid() || server.issueTime >= since;
}

void QXDynamicIssueManager::sendPost(const QXDynamicIssueTaskPtr &task, bool remindErrorMsg)
{
    if (task->createSentAt().isValid())
        findArrivedPost(task, remindErrorMsg, 1, 0);
    else
        createPost(task, remindErrorMsg);
}

void QXDynamicIssueManager::findArrivedPost(const QXDynamicIssueTaskPtr &task, bool remindErrorMsg, qint64 pageIndex,
                                            qint64 oldestMatch)
{
    std::weak_ptr<bool> alive = m_alive;
    DynamicHttpHelper::dynamic_reqCustomerDynamiclist(
        task->uid(), pageIndex, kLookupPageSize, 0,
        [this, alive, task, remindErrorMsg, oldestMatch](qint32 code, const QString &, qint64 page,
                                                         const QList<DynamicInfoPtr> &posts) {
            if (alive.expired())
                return;
            if (code != 0) {
                // Creating it blind might make a second post; the next round looks again.
                sendFailed(task, remindErrorMsg);
                return;
            }
            const DynamicInfo &mine = *task->dynamicInfo();
            const QDateTime since = earliestServerTime(mine, task->createSentAt());
            // Newest first: the oldest match back to the earliest time the server could have
            // stamped is the first create's copy; a later one of the same text is another post.
            qint64 match = oldestMatch;
            bool older = false;
            for (const DynamicInfoPtr &post : posts) {
                if (!post)
                    continue;
                if (isSamePost(mine, *post, since))
                    match = post->dynamicId;
                older = older || (since.isValid() && post->issueTime.isValid() && post->issueTime < since);
            }
            if (posts.size() >= kLookupPageSize && !older) {
                findArrivedPost(task, remindErrorMsg, page + 1, match);
                return;
            }
            if (match > 0) {
                qCInfo(lcDynamicIssue) << "an unanswered create had arrived";
                published(task, match);
                return;
            }
            createPost(task, remindErrorMsg);
        });
}

void QXDynamicIssueManager::createPost(const QXDynamicIssueTaskPtr &task, bool remindErrorMsg)
{
    const DynamicInfoPtr post = task->dynamicInfo();
    QVariantMap parameters = NSParameterHelper::basicParameterWithAuthInfo(true);
    NSParameterHelper::zuzSetObject(parameters, 3, QStringLiteral("p_terminalType"));
    NSParameterHelper::zuzSetObject(parameters, jsonString(post->getDictionary()), QStringLiteral("dynamic"));
    // A server that knows the key may take a second create with it as the first; the lookup
    // above does not count on it.
    NSParameterHelper::zuzSetObject(parameters, task->identifier(), QStringLiteral("issueKey"));
    std::weak_ptr<bool> alive = m_alive;
    // Kept until an answer is read, so that a lost one is looked for before the next create. A
    // mark that cannot be stored sends nothing while the file holds the task without it: after
    // a lost answer and a restart the post would be created again with no look. A task the
    // file never held goes: a restart forgets it altogether.
    if (!task->createSentAt().isValid()) {
        task->setCreateSentAt(platform::Clock::now());
        if (!save() && isArchived(task)) {
            task->setCreateSentAt(QDateTime());
            sendFailed(task, remindErrorMsg);
            return;
        }
    }
    // Never cancelled: a create under way is never dropped for another.
    HttpClientEngine::shareClientEngine().sessionRequest(
        QByteArrayLiteral("POST"), QStringLiteral("dynamic/createDynamic"), parameters, false,
        [this, alive, task, remindErrorMsg](const QVariant &, const QVariant &reply, bool success) {
            if (!alive.expired())
                handleReply(task, remindErrorMsg, reply, success);
        });
}

void QXDynamicIssueManager::handleReply(const QXDynamicIssueTaskPtr &task, bool remindErrorMsg, const QVariant &reply,
                                        bool success)
{
    const DynamicInfoPtr post = task->dynamicInfo();
    if (!success) {
        sendFailed(task, remindErrorMsg);
        return;
    }
    const QVariantMap map = reply.toMap();
    const qint32 code = intValueForKey(map, QStringLiteral("errCode"));
    QString message = stringForKey(map, QStringLiteral("errMsg"));
    if (message.isEmpty())
        message = issueFailedText();
    const qint64 dynamicId = reply.typeId() == QMetaType::QVariantMap ? longLongValueForKey(map, QStringLiteral("dynamicId")) : 0;
    if (dynamicId > 0) {
        if (remindErrorMsg && code != 0)
            issueShowMessage(message);
        published(task, dynamicId);
        return;
    }
    task->setIssueState(QXDynamicIssueTask::Failed);
    // An answer was read and it made no post: nothing to look for before the next create. Kept
    // on disk when the write fails, that costs one look.
    if (reply.typeId() == QMetaType::QVariantMap)
        task->setCreateSentAt(QDateTime());
    if (code != 0) {
        // Refused: the server's word stands until the user publishes the post again.
        task->setRefused(true, message);
        std::ignore = save(); // unstored, the next launch asks the server again and is refused
        if (remindErrorMsg)
            issueShowMessage(message);
    } else {
        std::ignore = save(); // an answer without an id: the server may be unwell, tried again later
        scheduleRetry();
    }
    NotificationCenter::defaultCenter().post(kDynamicIssueFailedNote, post.get());
}

void QXDynamicIssueManager::sendFailed(const QXDynamicIssueTaskPtr &task, bool remindErrorMsg)
{
    task->setIssueState(QXDynamicIssueTask::Failed);
    std::ignore = save(); // read as failed at the next launch either way
    if (remindErrorMsg)
        issueShowMessage(issueFailedText());
    NotificationCenter::defaultCenter().post(kDynamicIssueFailedNote, task->dynamicInfo().get());
    scheduleRetry();
}

void QXDynamicIssueManager::published(const QXDynamicIssueTaskPtr &task, qint64 dynamicId)
{
    const DynamicInfoPtr post = task->dynamicInfo();
    post->dynamicId = dynamicId;
    task->setIssueState(QXDynamicIssueTask::Published);
    // The task leaves the file with its create mark in one write. When that write fails the
    // file still holds both, so the next launch finds the post in the user's list instead of
    // creating it again; here it is gone, and the next good write drops it there too.
    if (!removeDynamicTask(task)) {
        QMutexLocker lock(&m_mutex);
        m_tasks.removeOne(task);
    }
    m_failedRounds = 0;
    NotificationCenter::defaultCenter().post(DynamicIssueSuccessNote{post, post->source}, post.get());
}

void QXDynamicIssueManager::scheduleRetry()
{
    QMutexLocker lock(&m_mutex);
    if (m_retry && platform::RunLoop::main().isScheduled(m_retry))
        return;
    m_retryDelay = std::min(kLongestRetrySeconds, kFirstRetrySeconds * double(1LL << std::min(m_failedRounds, 10)));
    ++m_failedRounds;
    std::weak_ptr<bool> alive = m_alive;
    m_retry = Dispatch::after(m_retryDelay, [this, alive] {
        if (alive.expired())
            return;
        {
            QMutexLocker relock(&m_mutex);
            m_retry = 0;
        }
        resumeAllUnFinishIssueTasks();
    });
}

bool QXDynamicIssueManager::hasRetryScheduled() const
{
    QMutexLocker lock(&m_mutex);
    return m_retry != 0;
}

double QXDynamicIssueManager::nextRetryDelay() const
{
    QMutexLocker lock(&m_mutex);
    return m_retryDelay;
}

void QXDynamicIssueManager::resumeAllUnFinishIssueTasks()
{
    for (const QXDynamicIssueTaskPtr &task : allDynamicTask()) {
        if (task->issueState() == QXDynamicIssueTask::Failed && !task->isRefused() && mayPublish(task))
            issueDynamic(task, false);
    }
}

bool QXDynamicIssueManager::checkFileNeedUpload(const QList<KorvaFileInfoPtr> &files)
{
    return std::any_of(files.cbegin(), files.cend(), [](const KorvaFileInfoPtr &file) {
        return file && file->fileID() <= 0 && !file->filePath().isEmpty() && QFileInfo::exists(file->filePath());
    });
}

// ---- removing

bool QXDynamicIssueManager::removeDynamicTask(const QXDynamicIssueTaskPtr &task)
{
    if (!task)
        return true;
    {
        QMutexLocker lock(&m_mutex);
        QList<QXDynamicIssueTaskPtr> remaining = m_tasks;
        if (remaining.removeOne(task)) {
            // A task the file does not hold goes from memory alone; one it holds stays until
            // the file lets it go, or a restart would bring it back.
            if (!writeTasks(remaining) && isArchived(task))
                return false;
            m_tasks = remaining;
        }
    }
    if (!task->identifier().isEmpty()) {
        if (const FileUploadTaskPtr upload = FileUploadManager::shareFileUploadManager().fetchTaskByTaskId(task->identifier()))
            upload->cancel();
    }
    return true;
}

bool QXDynamicIssueManager::removeDynamicTaskById(const QString &identifier)
{
    if (identifier.isEmpty())
        return true;
    if (const QXDynamicIssueTaskPtr task = taskById(identifier))
        return removeDynamicTask(task);
    if (const FileUploadTaskPtr upload = FileUploadManager::shareFileUploadManager().fetchTaskByTaskId(identifier))
        upload->cancel();
    return true;
}

bool QXDynamicIssueManager::removeAllDynamicTask()
{
    QList<QXDynamicIssueTaskPtr> tasks;
    {
        QMutexLocker lock(&m_mutex);
        if (!writeTasks({}))
            return false;
        tasks.swap(m_tasks);
    }
    for (const QXDynamicIssueTaskPtr &task : tasks) {
        if (const FileUploadTaskPtr upload = FileUploadManager::shareFileUploadManager().fetchTaskByTaskId(task->identifier()))
            upload->cancel();
    }
    return true;
}

// ---- the automatic post of a backed-up track

void QXDynamicIssueManager::backUpOneTrackSuccess(const KorvaTrackDataPtr &track)
{
    if (!track || !track->trackInfo())
        return;
    std::optional<TrackPointData> pictureMark;
    for (const TrackPointDataPtr &mark : track->placeMarks()) {
        if (!mark || !mark->fileInfo())
            continue;
        const KorvaFileInfoPtr file = KorvaFileInfo::fromArchive(*mark->fileInfo());
        if (file && file->fileType() == 0 && file->fileID() > 0) {
            pictureMark = *mark;
            break;
        }
    }
    if (!pictureMark)
        return;
    const qint64 trackId = track->trackInfo()->trackId();
    if (m_lastTrackId == trackId)
        return;
    m_lastTrackId = trackId;

    YesOrNoPresenter ask;
    {
        QMutexLocker lock(&issuePresenterMutex);
        ask = issueYesOrNo;
    }
    if (!ask)
        return; // never posted without asking
    const QString name = track->trackInfo()->trackName();
    QString question = KRLocalizedString(QStringLiteral("轨迹“%@”已备份，是否分享到动态？"));
    question.replace(question.indexOf(QLatin1String("%@")), 2, name);
    const SiteInfo site = issueSiteOfMark(*pictureMark, name);
    std::weak_ptr<bool> alive = m_alive;
    ask(question, [this, alive, track, site](bool yes) {
        if (!yes || alive.expired())
            return;
        const DynamicInfoPtr post = DynamicInfo::initWithTrackData(*track);
        if (!post)
            return;
        post->site = site;
        // The user said yes: published even when the queue's file cannot take it.
        addNewDynamicTask(QXDynamicIssueTask::initWithDynamic(post));
    });
}

// ---- sensitive words

QStringList QXDynamicIssueManager::dynamicSensitiveWords()
{
    QMutexLocker lock(&m_mutex);
    if (!m_wordsLoaded) {
        const QVariantMap stored =
            platform::UserDefaults::standardUserDefaults().objectForKey(kDynamicSensitiveWordsKey).toMap();
        m_words = stored.value(QStringLiteral("words")).toStringList();
        m_wordsLoaded = true;
    }
    return m_words;
}

void QXDynamicIssueManager::setDynamicSensitiveWords(const QStringList &words)
{
    {
        QMutexLocker lock(&m_mutex);
        m_words = words;
        m_wordsLoaded = true;
    }
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    if (words.isEmpty())
        defaults.removeObjectForKey(kDynamicSensitiveWordsKey);
    else
        defaults.setObject(QVariantMap{{QStringLiteral("date"), platform::Clock::now()}, {QStringLiteral("words"), words}},
                           kDynamicSensitiveWordsKey);
    defaults.synchronize();
}

void QXDynamicIssueManager::checkSensitiveWordByDynamicText(const QString &text, SensitiveWordBlock completion)
{
    if (!completion)
        return;
    if (text.isEmpty()) {
        completion(QString(), kNotFound, 0);
        return;
    }
    const QStringList words = dynamicSensitiveWords();
    Dispatch::async(platform::QueuePriority::Default, [text, words, completion] {
        QString found;
        qint64 location = kNotFound;
        for (const QString &word : words) {
            if (word.isEmpty())
                continue;
            const qsizetype at = text.indexOf(word, 0, Qt::CaseSensitive);
            if (at >= 0) {
                found = word;
                location = at;
                break;
            }
        }
        const qint64 length = found.size();
        Dispatch::asyncOnMain([completion, found, location, length] { completion(found, location, length); });
    });
}
