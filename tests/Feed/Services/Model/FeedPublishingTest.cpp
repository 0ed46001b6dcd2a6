#include "Feed/Services/Model/FeedServiceFixture.h"

#include "Core/Files/FileUploadManager.h"
#include "Core/Files/KorvaFileInfo.h"
#include "Feed/Services/Model/DynamicInfo.h"
#include "Feed/Services/Publishing/QXDynamicIssueManager.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"

#include <QCoreApplication>
#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Core/Files/FileReferenceRegistry.h"
#include "Tracks/Services/Backup/TrackBackUpManager.h"
#include "Tracks/Services/Model/KorvaTrackData.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"
#include "Tracks/Services/Model/TrackPointData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGeoCoordinate>
#include <QJsonDocument>

using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::waitUntil;

namespace {

QVariantMap createdPost(const HttpRequestRecord &request)
{
    return QJsonDocument::fromJson(request.parameter(QStringLiteral("dynamic")).value_or(QString()).toUtf8())
        .toVariant()
        .toMap();
}

// Outcomes as the lists see them, with the thread they came on.
struct IssueOutcomes
{
    QStringList names;
    bool allOnMain = true;
    QList<quint64> tokens;

    void observe()
    {
        auto &center = platform::NotificationCenter::defaultCenter();
        const auto onMain = [this] { allOnMain = allOnMain && platform::Dispatch::isMainThread(); };
        tokens.append(center.observe<DynamicIssueSuccessNote>([this, onMain](const DynamicIssueSuccessNote &) {
            onMain();
            names.append(kDynamicIssueSuccessNote);
        }));
        tokens.append(center.addObserver(kDynamicIssueFailedNote, nullptr, [this, onMain](const platform::Notification &) {
            onMain();
            names.append(kDynamicIssueFailedNote);
        }));
        tokens.append(center.observe<DynamicIssueStateChangedNote>([onMain](const DynamicIssueStateChangedNote &) { onMain(); }));
    }
    ~IssueOutcomes()
    {
        for (quint64 token : tokens)
            platform::NotificationCenter::defaultCenter().removeObserver(token);
    }
};

// While it lives, the queue's folder is a plain file: no write of the queue's file can start,
// and the file already there is kept as it was.
class QueueFolderBlocked
{
public:
    QueueFolderBlocked() : m_folder(QFileInfo(QXDynamicIssueManager::archivePath()).absolutePath())
    {
        QFile plain(m_folder);
        m_active = QDir().rename(m_folder, kept()) && plain.open(QIODevice::WriteOnly);
    }
    ~QueueFolderBlocked()
    {
        QFile::remove(m_folder);
        QDir().rename(kept(), m_folder);
    }
    bool isActive() const { return m_active; }

private:
    QString kept() const { return m_folder + QStringLiteral(".kept"); }
    QString m_folder;
    bool m_active = false;
};

} // namespace

class FeedPublishingTest : public FeedServiceTest
{
protected:
    void SetUp() override
    {
        FeedServiceTest::SetUp();
        QXDynamicIssueManager::setMessagePresenter([this](const QString &message) { m_messages.append(message); });
        QXDynamicIssueManager::setYesOrNoPresenter({});
    }
    void TearDown() override
    {
        QXDynamicIssueManager::setMessagePresenter({});
        QXDynamicIssueManager::setYesOrNoPresenter({});
        FeedServiceTest::TearDown();
    }

    void answerCreates(qint64 firstId)
    {
        auto next = std::make_shared<qint64>(firstId);
        http().route("*", QStringLiteral("/dynamic/createDynamic"), [this, next](const HttpRequestRecord &) {
            if (m_downCreates)
                return HttpResponse::text("", "text/plain", 503);
            return HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), 0}, {QStringLiteral("dynamicId"), (*next)++}});
        });
    }

    DynamicInfoPtr postWithPictures(int count)
    {
        auto post = std::make_shared<DynamicInfo>();
        post->text = QStringLiteral("山顶的云海");
        for (int i = 0; i < count; ++i)
            post->files.append(KorvaFileInfo::initWithFileAtPath(pictureFile(i), 0));
        post->issueTime = platform::Clock::now();
        return post;
    }

    static QXDynamicIssueManager &queue() { return QXDynamicIssueManager::shareDynamicIssueManager(); }

    QStringList m_messages;
    bool m_downCreates = false;
};

// Six photos queued while the server is down after two of them, a restart, then the network
// back: the two sent files are not sent again, the other four are, and one create goes out
// with the task's key and all six ids.
TEST_F(FeedPublishingTest, SixPhotosSurviveARestartAndArePostedOnceWhenTheNetworkReturns)
{
    answerCreates(9001);
    setUploadsBeforeDown(2);
    const DynamicInfoPtr post = postWithPictures(6);
    const QXDynamicIssueTaskPtr task = queue().issueNewDynamic(post);
    ASSERT_TRUE(task);
    const QString identifier = task->identifier();
    EXPECT_EQ(identifier.size(), 36);
    EXPECT_EQ(identifier, identifier.toUpper());
    ASSERT_TRUE(waitUntil([&] { return task->issueState() == QXDynamicIssueTask::Failed; }));
    ASSERT_TRUE(waitUntil([] { return FileUploadManager::shareFileUploadManager().getAllTasks().isEmpty(); }));
    EXPECT_EQ(uploadCount(), 3) << "two taken, the third refused, the rest never tried";
    EXPECT_TRUE(creates().isEmpty());
    EXPECT_TRUE(queue().hasRetryScheduled()) << "a transport failure is tried again by itself";

    // The restart: a new queue reads the archive.
    QXDynamicIssueManager::resetSharedInstance();
    ASSERT_EQ(queue().allDynamicTask().size(), 1);
    const QXDynamicIssueTaskPtr restored = queue().allDynamicTask().constFirst();
    EXPECT_EQ(restored->identifier(), identifier);
    EXPECT_EQ(restored->issueState(), QXDynamicIssueTask::Failed);
    EXPECT_EQ(restored->uid(), 1001);
    int uploadedBefore = 0;
    for (const KorvaFileInfoPtr &file : restored->dynamicInfo()->files)
        uploadedBefore += file->fileID() > 0 ? 1 : 0;
    EXPECT_EQ(uploadedBefore, 2) << "each uploaded file was archived at once";

    IssueOutcomes outcomes;
    outcomes.observe();
    http().clearRequests();
    setServerDown(false);
    setUploadsBeforeDown(-1);
    queue().resumeAllUnFinishIssueTasks();
    queue().resumeAllUnFinishIssueTasks(); // a second reachability change while it runs
    ASSERT_TRUE(waitUntil([&] { return outcomes.names.contains(kDynamicIssueSuccessNote); }));
    EXPECT_EQ(uploadCount(), 4);
    ASSERT_EQ(creates().size(), 1);
    EXPECT_EQ(creates().constFirst().parameter(QStringLiteral("issueKey")), identifier);
    const QVariantList files = createdPost(creates().constFirst()).value(QStringLiteral("files")).toList();
    EXPECT_EQ(files.size(), 6);
    EXPECT_EQ(restored->dynamicInfo()->dynamicId, 9001);
    EXPECT_TRUE(queue().allDynamicTask().isEmpty());
    EXPECT_TRUE(outcomes.allOnMain);
    EXPECT_TRUE(m_messages.isEmpty()) << "retries are silent";

    QXDynamicIssueManager::resetSharedInstance();
    EXPECT_TRUE(queue().allDynamicTask().isEmpty()) << "a published post leaves the archive";
}

// A waiting post's photos count as named for every store that deletes files, until it leaves.
TEST_F(FeedPublishingTest, TheMediaOfAWaitingPostAreNamedForEveryFileDeletion)
{
    answerCreates(9101);
    setUploadsBeforeDown(0);
    const DynamicInfoPtr post = postWithPictures(1);
    const FileReferenceRegistry::File photo{0, 0, post->files.constFirst()->filePath()};
    const QXDynamicIssueTaskPtr task = queue().issueNewDynamic(post);
    ASSERT_TRUE(task);
    ASSERT_TRUE(waitUntil([&] { return task->issueState() == QXDynamicIssueTask::Failed; }));
    EXPECT_TRUE(FileReferenceRegistry::isReferenced(photo)) << "the post still waits to go up with it";
    EXPECT_TRUE(queue().removeDynamicTask(task));
    EXPECT_FALSE(FileReferenceRegistry::isReferenced(photo));
}

// The server makes the post and the answer to its create is lost: the retry finds it in the
// user's own list by its text, time and first picture, on whatever page, and creates nothing;
// the server keeps one copy. A create is never cancelled by another one.
TEST_F(FeedPublishingTest, ACreateWhoseAnswerWasLostIsFoundInTheUsersListNotCreatedAgain)
{
    auto onServer = std::make_shared<QVariantList>();
    auto cutNext = std::make_shared<bool>(true);
    auto nextId = std::make_shared<qint64>(77);
    http().route("*", QStringLiteral("/dynamic/createDynamic"), [onServer, cutNext, nextId](const HttpRequestRecord &request) {
        QVariantMap base = createdPost(request);
        base.insert(QStringLiteral("dynamicId"), *nextId);
        onServer->prepend(QVariantMap{{QStringLiteral("baseInfo"), base}});
        HttpResponse reply = HttpResponse::json(QVariantMap{{QStringLiteral("dynamicId"), (*nextId)++}});
        // The two creates go side by side: the first post's answer is the one lost.
        if (*cutNext && base.value(QStringLiteral("text")).toString() == QStringLiteral("山顶的云海")) {
            reply.cutAfter = 3;
            *cutNext = false;
        }
        return reply;
    });
    http().route("*", QStringLiteral("/dynamic/reqCustomerDynamicInfoList"), [onServer](const HttpRequestRecord &request) {
        const int page = request.parameter(QStringLiteral("currPageIndex")).value_or(QStringLiteral("1")).toInt();
        const int size = request.parameter(QStringLiteral("pageSize")).value_or(QStringLiteral("20")).toInt();
        return HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), 0},
                                              {QStringLiteral("dynamicInfos"), onServer->mid((page - 1) * size, size)}});
    });
    IssueOutcomes outcomes;
    outcomes.observe();
    auto first = postWithPictures(0);
    auto second = postWithPictures(0);
    second->text = QStringLiteral("第二条");
    const QXDynamicIssueTaskPtr task = queue().issueNewDynamic(first);
    EXPECT_TRUE(queue().issueNewDynamic(second));
    EXPECT_EQ(queue().issueNewDynamic(first), task) << "the same post object gives its task";
    ASSERT_TRUE(waitUntil([&] { return outcomes.names.size() == 2; }));
    EXPECT_EQ(outcomes.names.count(kDynamicIssueFailedNote), 1) << "the first lost its answer";
    EXPECT_EQ(outcomes.names.count(kDynamicIssueSuccessNote), 1) << "the second was not cancelled by it";
    EXPECT_EQ(task->issueState(), QXDynamicIssueTask::Failed);
    EXPECT_EQ(m_messages, QStringList{QStringLiteral("动态发布失败")});
    ASSERT_EQ(onServer->size(), 2);

    // Twenty-five posts from another device since: the lost one is on the second page; the
    // same text at another time is not it.
    for (int i = 0; i < 25; ++i) {
        QVariantMap base{{QStringLiteral("dynamicId"), 200 + i},
                         {QStringLiteral("text"), first->text},
                         {QStringLiteral("issueTime"), first->issueTime.addSecs(60 + i).toMSecsSinceEpoch()}};
        onServer->prepend(QVariantMap{{QStringLiteral("baseInfo"), base}});
    }
    QXDynamicIssueManager::resetSharedInstance(); // and after a restart
    queue().resumeAllUnFinishIssueTasks();
    ASSERT_TRUE(waitUntil([&] { return outcomes.names.size() == 3; }));
    EXPECT_EQ(outcomes.names.last(), kDynamicIssueSuccessNote);
    EXPECT_EQ(creates().size(), 2) << "nothing created a second time";
    EXPECT_EQ(onServer->size(), 27);
    EXPECT_EQ(http().requestsTo(QStringLiteral("/dynamic/reqCustomerDynamicInfoList")).size(), 2);
    EXPECT_TRUE(queue().allDynamicTask().isEmpty());
}

namespace {

// The user's list as the server pages it, newest first.
HttpResponse pageOfPosts(const QVariantList &onServer, const HttpRequestRecord &request)
{
    const int page = request.parameter(QStringLiteral("currPageIndex")).value_or(QStringLiteral("1")).toInt();
    const int size = request.parameter(QStringLiteral("pageSize")).value_or(QStringLiteral("20")).toInt();
    return HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), 0},
                                          {QStringLiteral("dynamicInfos"), onServer.mid((page - 1) * size, size)}});
}

// A post as the server keeps it: its own id and its own clock's time, ahead of the device's.
QVariantMap storedPost(const HttpRequestRecord &request, qint64 id, qint64 clockAheadSeconds)
{
    QVariantMap base = createdPost(request);
    base.insert(QStringLiteral("dynamicId"), id);
    base.insert(QStringLiteral("issueTime"), QDateTime::currentDateTimeUtc().addSecs(clockAheadSeconds).toMSecsSinceEpoch());
    return QVariantMap{{QStringLiteral("baseInfo"), base}};
}

} // namespace

// The server stamps posts with its own clock, a minute and a half ahead of the device's, and
// the answer to the create is lost: after a restart the post is found in the user's list by
// its text within the clock slack, and not created again.
TEST_F(FeedPublishingTest, APostStampedByTheServersOwnClockIsFoundAfterALostAnswer)
{
    auto onServer = std::make_shared<QVariantList>();
    http().route("*", QStringLiteral("/dynamic/createDynamic"), [onServer](const HttpRequestRecord &request) {
        onServer->prepend(storedPost(request, 601 + onServer->size(), 90));
        return HttpResponse::droppedConnection();
    });
    http().route("*", QStringLiteral("/dynamic/reqCustomerDynamicInfoList"),
                 [onServer](const HttpRequestRecord &request) { return pageOfPosts(*onServer, request); });
    IssueOutcomes outcomes;
    outcomes.observe();
    ASSERT_TRUE(queue().issueNewDynamic(postWithPictures(0)));
    ASSERT_TRUE(waitUntil([&] { return outcomes.names.size() == 1; }));
    EXPECT_EQ(outcomes.names.last(), kDynamicIssueFailedNote);
    ASSERT_EQ(onServer->size(), 1) << "the server has it all the same";

    QXDynamicIssueManager::resetSharedInstance();
    queue().resumeAllUnFinishIssueTasks();
    ASSERT_TRUE(waitUntil([&] { return outcomes.names.size() == 2; }));
    EXPECT_EQ(outcomes.names.last(), kDynamicIssueSuccessNote);
    EXPECT_EQ(creates().size(), 1) << "not created a second time";
    EXPECT_EQ(onServer->size(), 1);
    EXPECT_TRUE(queue().allDynamicTask().isEmpty());
}

// The lookup's match: the text and the first picture, at a server time no earlier than the
// post was written less the clock slack.
TEST(FeedPostLookupTest, AServerPostMatchesByTextPictureAndATimeWithinTheSlack)
{
    const QDateTime written = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);
    DynamicInfo mine;
    mine.text = QStringLiteral("云海");
    mine.issueTime = written;
    mine.files.append(KorvaFileInfo::initWithFileId(55, 0));
    const QDateTime since = QXDynamicIssueManager::earliestServerTime(mine, written.addSecs(3600));
    EXPECT_EQ(since, written.addSecs(-QXDynamicIssueManager::kClockSlackSeconds)) << "written before it was sent";
    struct Case { const char *why; QString text; qint64 picture; qint64 offset; qint64 id; bool same; };
    const Case cases[] = {
        {"the same second", mine.text, 55, 0, 9, true},
        {"stamped later by the server", mine.text, 55, 5000, 9, true},
        {"the server's clock a little behind", mine.text, 55, -300, 9, true},
        {"an hour before it was written", mine.text, 55, -3600, 9, false},
        {"another text", QStringLiteral("雾"), 55, 0, 9, false},
        {"another first picture", mine.text, 56, 0, 9, false},
        {"no server id", mine.text, 55, 0, 0, false},
    };
    for (const Case &c : cases) {
        DynamicInfo server;
        server.dynamicId = c.id;
        server.text = c.text;
        server.issueTime = written.addSecs(c.offset);
        server.files.append(KorvaFileInfo::initWithFileId(c.picture, 0));
        EXPECT_EQ(QXDynamicIssueManager::isSamePost(mine, server, since), c.same) << c.why;
    }
}

// The server makes the post and answers, but the queue cannot store that the task is done: the
// task and its create mark stay in the file together, so after a restart the post is found in
// the user's list, not created again.
TEST_F(FeedPublishingTest, APostWhoseDoneTaskCouldNotBeStoredIsFoundAfterARestart)
{
    auto onServer = std::make_shared<QVariantList>();
    auto blocked = std::make_shared<std::unique_ptr<QueueFolderBlocked>>();
    http().route("*", QStringLiteral("/dynamic/createDynamic"), [onServer, blocked](const HttpRequestRecord &request) {
        QVariantMap base = createdPost(request);
        const qint64 id = 500 + onServer->size();
        base.insert(QStringLiteral("dynamicId"), id);
        onServer->prepend(QVariantMap{{QStringLiteral("baseInfo"), base}});
        if (!*blocked)
            *blocked = std::make_unique<QueueFolderBlocked>(); // before the answer is read
        return HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), 0}, {QStringLiteral("dynamicId"), id}});
    });
    http().route("*", QStringLiteral("/dynamic/reqCustomerDynamicInfoList"), [onServer](const HttpRequestRecord &) {
        return HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), 0}, {QStringLiteral("dynamicInfos"), *onServer}});
    });
    IssueOutcomes outcomes;
    outcomes.observe();
    const DynamicInfoPtr post = postWithPictures(0);
    ASSERT_TRUE(queue().issueNewDynamic(post));
    ASSERT_TRUE(waitUntil([&] { return outcomes.names.contains(kDynamicIssueSuccessNote); }));
    ASSERT_TRUE(*blocked && (*blocked)->isActive());
    EXPECT_EQ(post->dynamicId, 500);
    EXPECT_TRUE(queue().allDynamicTask().isEmpty()) << "published, as the server said";
    blocked->reset();

    QXDynamicIssueManager::resetSharedInstance();
    ASSERT_EQ(queue().allDynamicTask().size(), 1) << "the file still holds the task";
    EXPECT_TRUE(queue().allDynamicTask().constFirst()->createSentAt().isValid()) << "and its create mark";
    queue().resumeAllUnFinishIssueTasks();
    ASSERT_TRUE(waitUntil([&] { return outcomes.names.count(kDynamicIssueSuccessNote) == 2; }));
    EXPECT_EQ(creates().size(), 1);
    EXPECT_EQ(onServer->size(), 1) << "one copy on the server";
    EXPECT_EQ(http().requestsTo(QStringLiteral("/dynamic/reqCustomerDynamicInfoList")).size(), 1);
    QXDynamicIssueManager::resetSharedInstance();
    EXPECT_TRUE(queue().allDynamicTask().isEmpty()) << "the good write took task and mark";
}

// A new post the queue's file cannot take is kept in memory and published all the same, with
// its media uploaded; the user is told once, however many of its writes fail. A deletion of a
// task the file does hold, that cannot be stored, leaves the post queued, here as after a
// restart; one of a task the file never held goes from memory.
TEST_F(FeedPublishingTest, APostTheFileCannotTakeIsPublishedFromMemoryAndToldOnce)
{
    answerCreates(9301);
    IssueOutcomes outcomes;
    outcomes.observe();
    ASSERT_TRUE(queue().allDynamicTask().isEmpty()); // the queue makes its folder
    {
        QueueFolderBlocked blocked;
        ASSERT_TRUE(blocked.isActive());
        const QXDynamicIssueTaskPtr task = queue().issueNewDynamic(postWithPictures(2));
        ASSERT_TRUE(task);
        EXPECT_EQ(queue().allDynamicTask(), QList<QXDynamicIssueTaskPtr>{task}) << "kept in memory";
        ASSERT_TRUE(waitUntil([&] { return outcomes.names.contains(kDynamicIssueSuccessNote); }));
        EXPECT_EQ(creates().size(), 1);
        EXPECT_EQ(uploadCount(), 2);
        EXPECT_EQ(task->dynamicInfo()->dynamicId, 9301);
        EXPECT_EQ(m_messages, QStringList{QXDynamicIssueManager::notStoredText()})
            << "once, though every state of the upload failed to be stored too";
        EXPECT_TRUE(queue().allDynamicTask().isEmpty());
    }
    QXDynamicIssueManager::resetSharedInstance();
    EXPECT_TRUE(queue().allDynamicTask().isEmpty());

    // Not published yet, with room again: the next write stores it.
    m_downCreates = true;
    m_messages.clear();
    QXDynamicIssueTaskPtr unstored;
    {
        QueueFolderBlocked blocked;
        ASSERT_TRUE(blocked.isActive());
        unstored = queue().issueNewDynamic(postWithPictures(0));
        ASSERT_TRUE(waitUntil([&] { return outcomes.names.count(kDynamicIssueFailedNote) == 1; }));
        EXPECT_EQ(creates().size(), 2) << "sent, though its create mark could not be stored";
    }
    EXPECT_EQ(m_messages.count(QXDynamicIssueManager::notStoredText()), 1);
    EXPECT_TRUE(queue().save());
    QXDynamicIssueManager::resetSharedInstance();
    ASSERT_EQ(queue().allDynamicTask().size(), 1);
    const QXDynamicIssueTaskPtr task = queue().allDynamicTask().constFirst();
    EXPECT_EQ(task->identifier(), unstored->identifier());

    // Now in the file: a deletion the file refuses keeps it; the create it holds no mark for
    // waits for one that can be stored.
    {
        QueueFolderBlocked blocked;
        ASSERT_TRUE(blocked.isActive());
        EXPECT_FALSE(queue().removeDynamicTask(task));
        task->setCreateSentAt(QDateTime());
        const qsizetype before = creates().size();
        queue().issueDynamic(task, false);
        ASSERT_TRUE(waitUntil([&] { return outcomes.names.count(kDynamicIssueFailedNote) == 2; }));
        EXPECT_EQ(creates().size(), before) << "no create without its mark while the file holds the task";
    }
    EXPECT_EQ(queue().allDynamicTask(), QList<QXDynamicIssueTaskPtr>{task});
    QXDynamicIssueManager::resetSharedInstance();
    ASSERT_EQ(queue().allDynamicTask().size(), 1);
    EXPECT_EQ(queue().allDynamicTask().constFirst()->identifier(), task->identifier());

    // One the file never held goes at once.
    ASSERT_TRUE(queue().removeAllDynamicTask());
    QueueFolderBlocked blocked;
    ASSERT_TRUE(blocked.isActive());
    const QXDynamicIssueTaskPtr another = queue().issueNewDynamic(postWithPictures(0));
    EXPECT_TRUE(queue().removeDynamicTask(another));
    EXPECT_TRUE(queue().allDynamicTask().isEmpty());
}

TEST_F(FeedPublishingTest, AUsersTaskIsNeverPublishedUnderAnotherLogin)
{
    answerCreates(500);
    setServerDown(true);
    const DynamicInfoPtr post = postWithPictures(1);
    const QXDynamicIssueTaskPtr task = queue().issueNewDynamic(post);
    ASSERT_TRUE(waitUntil([&] { return task->issueState() == QXDynamicIssueTask::Failed; }));
    ASSERT_TRUE(waitUntil([] { return FileUploadManager::shareFileUploadManager().getAllTasks().isEmpty(); }));
    setServerDown(false);
    http().clearRequests();

    logInAs(2002);
    QXDynamicIssueManager::resetSharedInstance();
    EXPECT_TRUE(queue().allDynamicTask().isEmpty()) << "the lists of B do not show A's unpublished post";
    queue().resumeAllUnFinishIssueTasks();
    const QXDynamicIssueTaskPtr restored = queue().taskById(task->identifier());
    ASSERT_TRUE(restored);
    queue().issueDynamic(restored, true); // not even when asked directly
    EXPECT_EQ(restored->issueState(), QXDynamicIssueTask::Failed);
    EXPECT_TRUE(FileUploadManager::shareFileUploadManager().getAllTasks().isEmpty());
    EXPECT_TRUE(http().requests().isEmpty());

    logInAs(1001);
    queue().resumeAllUnFinishIssueTasks();
    ASSERT_TRUE(waitUntil([&] { return creates().size() == 1; }));
    ASSERT_TRUE(waitUntil([&] { return queue().allDynamicTask().isEmpty(); }));
    EXPECT_EQ(uploadCount(), 1);
}

// A refusal stays failed with the server's text until the user publishes again; transport
// failures are retried after a delay that doubles up to its cap.
TEST_F(FeedPublishingTest, ARefusalIsShownAndNotRetriedWhileTransportFailuresBackOff)
{
    http().route("*", QStringLiteral("/dynamic/createDynamic"), [this](const HttpRequestRecord &) {
        if (m_downCreates)
            return HttpResponse::text("", "text/plain", 503);
        return HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), 3001}, {QStringLiteral("errMsg"), QStringLiteral("内容含有违规信息")}});
    });
    IssueOutcomes outcomes;
    outcomes.observe();
    const QXDynamicIssueTaskPtr refused = queue().issueNewDynamic(postWithPictures(0));
    ASSERT_TRUE(waitUntil([&] { return outcomes.names.size() == 1; }));
    EXPECT_EQ(outcomes.names.constFirst(), kDynamicIssueFailedNote);
    EXPECT_EQ(refused->issueState(), QXDynamicIssueTask::Failed);
    EXPECT_TRUE(refused->isRefused());
    EXPECT_EQ(refused->failureMessage(), QStringLiteral("内容含有违规信息"));
    EXPECT_EQ(m_messages, QStringList{QStringLiteral("内容含有违规信息")});
    EXPECT_FALSE(queue().hasRetryScheduled());

    queue().resumeAllUnFinishIssueTasks();
    QXDynamicIssueManager::resetSharedInstance(); // nor after a restart
    queue().resumeAllUnFinishIssueTasks();
    EXPECT_TRUE(queue().taskById(refused->identifier())->isRefused());
    EXPECT_EQ(creates().size(), 1);

    // Transport failures: 30 s, then doubling, never past the cap.
    platform::Clock::setNow(platform::Clock::now());
    m_downCreates = true;
    EXPECT_TRUE(queue().removeAllDynamicTask());
    IssueOutcomes retries;
    retries.observe();
    EXPECT_TRUE(queue().issueNewDynamic(postWithPictures(0)));
    QList<double> delays;
    for (int round = 0; round < 7; ++round) {
        ASSERT_TRUE(waitUntil([&] { return retries.names.size() == round + 1 && queue().hasRetryScheduled(); }));
        delays.append(queue().nextRetryDelay());
        if (round < 6)
            platform::Clock::advance(queue().nextRetryDelay());
    }
    EXPECT_EQ(delays, (QList<double>{30, 60, 120, 240, 480, 960, 960}));
    EXPECT_EQ(creates().size(), 1 + 7);
}

// A newly backed-up track with an uploaded photo is posted only when the user says yes, at
// the place of that photo, not where the user stands.
TEST_F(FeedPublishingTest, ABackedUpTrackIsPostedOnlyOnConsent)
{
    answerCreates(300);
    QStringList questions;
    QList<bool> answers{false, true};
    QXDynamicIssueManager::setYesOrNoPresenter([&](const QString &message, std::function<void(bool)> done) {
        questions.append(message);
        done(answers.takeFirst());
    });
    const auto trackWith = [](qint64 trackId, qint64 fileId, qint32 fileType) {
        auto info = KorvaTrackInfo::create();
        info->setTrackId(trackId);
        info->setTrackName(QStringLiteral("西山环线"));
        auto plain = std::make_shared<TrackPointData>();
        auto mark = std::make_shared<TrackPointData>();
        mark->setCoordinate(QGeoCoordinate(39.99, 116.19));
        mark->setAltitude(812);
        mark->setName(QStringLiteral("鬼笑石"));
        mark->setFileInfo(KorvaFileInfo::initWithFileId(fileId, fileType)->encode());
        return KorvaTrackData::create({}, TrackPointDataList{plain, mark}, info);
    };
    const auto backedUp = [](const KorvaTrackDataPtr &track) {
        platform::NotificationCenter::defaultCenter().post(BackUpOneTrackSuccessNote{track}, track.get());
    };
    queue(); // observing from the start, as at launch

    backedUp(trackWith(1, 0, 0));    // its photo was not uploaded
    backedUp(trackWith(2, 55, 2));   // a recording, not a photo
    EXPECT_TRUE(questions.isEmpty());

    backedUp(trackWith(3, 55, 0));
    ASSERT_TRUE(waitUntil([&] { return questions.size() == 1; }));
    EXPECT_TRUE(queue().allDynamicTask().isEmpty()) << "no: nothing posted";
    backedUp(trackWith(4, 56, 0));
    ASSERT_TRUE(waitUntil([&] { return creates().size() == 1; }));
    backedUp(trackWith(4, 56, 0));
    EXPECT_EQ(questions.size(), 2) << "the same track twice is asked about once";
    EXPECT_TRUE(questions.last().contains(QStringLiteral("西山环线")));

    EXPECT_TRUE(m_messages.isEmpty());

    // The user's yes holds when the queue's file cannot take the post: it goes, told once.
    ASSERT_TRUE(waitUntil([&] { return queue().allDynamicTask().isEmpty(); }));
    answers = {true};
    {
        QueueFolderBlocked blocked;
        ASSERT_TRUE(blocked.isActive());
        backedUp(trackWith(5, 57, 0));
        ASSERT_TRUE(waitUntil([&] { return creates().size() == 2; }));
        ASSERT_TRUE(waitUntil([&] { return queue().allDynamicTask().isEmpty(); })) << "published";
    }
    EXPECT_EQ(m_messages, QStringList{QXDynamicIssueManager::notStoredText()});
    EXPECT_EQ(createdPost(creates().last()).value(QStringLiteral("targetId")).toLongLong(), 5);

    const QVariantMap sent = createdPost(creates().constFirst());
    EXPECT_EQ(sent.value(QStringLiteral("type")).toInt(), 1);
    EXPECT_EQ(sent.value(QStringLiteral("targetId")).toLongLong(), 4);
    const QVariantMap site = sent.value(QStringLiteral("site")).toMap();
    EXPECT_EQ(site.value(QStringLiteral("siteName")).toString(), QStringLiteral("鬼笑石"));
    EXPECT_DOUBLE_EQ(site.value(QStringLiteral("pos")).toMap().value(QStringLiteral("latitude")).toDouble(), 39.99);
}

TEST_F(FeedPublishingTest, SensitiveWordsAreFoundInAnyTextAndStoredWithTheirDate)
{
    queue().setDynamicSensitiveWords({QStringLiteral("违禁"), QStringLiteral("广告")});
    const QVariantMap stored = platform::UserDefaults::standardUserDefaults().objectForKey(kDynamicSensitiveWordsKey).toMap();
    EXPECT_EQ(stored.value(QStringLiteral("words")).toStringList().size(), 2);
    EXPECT_TRUE(stored.value(QStringLiteral("date")).toDateTime().isValid());

    struct Case
    {
        QString text;
        QString word;
        qint64 location;
    };
    const QList<Case> cases = {
        {QStringLiteral("今天的广告和违禁品"), QStringLiteral("违禁"), 6}, // list order decides, not position
        {QStringLiteral("看广告"), QStringLiteral("广告"), 1},
        {QStringLiteral("干净的文字"), QString(), QXDynamicIssueManager::kNotFound},
        {QString(), QString(), QXDynamicIssueManager::kNotFound},
    };
    for (const Case &c : cases) {
        std::optional<std::pair<QString, qint64>> found;
        queue().checkSensitiveWordByDynamicText(c.text, [&](const QString &word, qint64 location, qint64) {
            found = std::make_pair(word, location);
        });
        ASSERT_TRUE(waitUntil([&] { return found.has_value(); })) << c.text.toStdString();
        EXPECT_EQ(found->first, c.word) << c.text.toStdString();
        EXPECT_EQ(found->second, c.location) << c.text.toStdString();
    }

    queue().setDynamicSensitiveWords({});
    EXPECT_FALSE(platform::UserDefaults::standardUserDefaults().objectForKey(kDynamicSensitiveWordsKey).isValid());
}
