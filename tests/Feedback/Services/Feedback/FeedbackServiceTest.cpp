/*
 * Runs the submission, history, reply and store services of the feedback feature against a
 * loopback server and compares requests, models and stored rows. The fixture logs a user in and
 * routes uploads and submissions; storedFeedback then makes a record and submit turns the
 * service's callback into a return value. A submission uploads the pictures one after another,
 * then sends the text, and leaves its outcome in the model and in the row behind it, so tests look
 * at both. Tests replace routes to change the server's answers, and release the shared business
 * handle where the services are to start afresh.
 */
#include "Core/Network/NetworkTestFixture.h"
#include "support/CategoryLog.h"
#include "support/RefusedDefaults.h"

#include "Account/Services/AccountManager.h"
#include "Core/Network/HttpClientEngine.h"
#include "Messaging/Services/Socket/KorvaneIMPackage.h"
#include "Messaging/Services/Socket/KorvaneIMSocketHandle.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Feedback/Services/Feedback/FeedBackInfo.h"
#include "Feedback/Services/Feedback/FeedBackInfoDataManager.h"
#include "Feedback/Services/Feedback/FeedbackBusinessHandle.h"
#include "Feedback/Services/Feedback/FeedbackNames.h"
#include "Feedback/Services/Feedback/FeedbackSubmitManager.h"
#include "Core/Files/FileReferenceRegistry.h"
#include "Core/Files/LocalFileManager.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>

#include <optional>

using platform::NotificationCenter;
using platform::UserDefaults;
using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::waitUntil;

namespace {

constexpr qint64 kUser = 7001;
// The first upload answers this number plus 1, because the counter is raised before it is used.
// Cut to 32 bits, that id would come out as 501, so a narrowing anywhere on the way shows up in
// the comparisons.
constexpr qint64 kFirstUploadId = (qint64(1) << 32) + 500; // ids past 32 bits, as the server's are

struct SubmitResult
{
    bool success = false;
    QString message;
};

// Index changes both width and hue, so pictures can be told apart: picture(0) is 40 by 30 and
// picture(2) is 42 wide with hue 140. The modulo keeps the hue below 360, the limit fromHsv
// accepts.
QImage picture(int index)
{
    QImage image(40 + index, 30, QImage::Format_RGB32);
    image.fill(QColor::fromHsv((index * 70) % 360, 200, 200));
    return image;
}

} // namespace

// The feedback services against the loopback API and file server, for a logged-in user.
class FeedbackServiceTest : public NetworkTest
{
protected:
    void SetUp() override
    {
        NetworkTest::SetUp();
        AccountManager::installNetworkSession();
        // The general directories are made before logIn(), which creates the user's own directory.
        LocalFileManager::initFileDirectories();
        LocalFileManager::createUserDirectoryForUser(0);
        logIn(kUser);
        // Uploads answer ids in order; the one numbered m_failUpload fails.
        server().route("POST", "/f/upfile", [this](const HttpRequestRecord &) {
            // A failed upload uses up its number too. With m_failUpload at 2, the first picture
            // gets the base plus 1, the second fails, and a retry continues with plus 3.
            const int n = ++m_uploads;
            if (n == m_failUpload)
                return HttpResponse::text("", "text/plain", 500);
            return HttpResponse::text(QByteArray::number(kFirstUploadId + n));
        });
        server().routeJson("POST", "/feedbackNew", QVariantMap{{"errCode", 0}, {"feedbackId", 88}});
    }

    static void logIn(qint64 uid)
    {
        auto user = std::make_shared<KorvaIMPositionUserInfo>();
        user->uid = uid;
        AccountManager::saveLoggedUserInfo(user);
        // The code is built from the uid, so kUser has "code-7001", which the header checks
        // expect.
        AccountManager::saveAuthCode(QStringLiteral("code-%1").arg(uid));
        AccountManager::setHasLoggedIn(true);
        LocalFileManager::createUserDirectoryForUser(uid);
        // Comes last, after the account has changed, so that data cached for the previous user is
        // not served to the new one.
        DataBaseManager::clearUserDataCache();
    }

    // As the form makes one: stored at once, then with its pictures written.
    static FeedBackInfoPtr storedFeedback(const QString &text, int pictures)
    {
        auto info = std::make_shared<FeedBackInfo>();
        info->userID = kUser;
        info->bugType = FeedBackBugTypeError;
        info->errorTime = FeedBackErrorTimeDay;
        info->content = text;
        info->creatTime = QDateTime::currentDateTimeUtc();
        info->attachInfo = FeedBackAttachInfo::current();
        // This first save creates the row, before any picture exists. The second save below must
        // land on the same row, which works because the model keeps the store id it was given.
        EXPECT_TRUE(FeedBackInfoDataManager::manager()->saveFeedBackInfo(info));
        if (pictures > 0) {
            QList<QImage> images;
            for (int i = 0; i < pictures; ++i)
                images.append(picture(i));
            info->unSubmitFiles = FeedbackSubmitManager::sharedInstance().saveImages(images);
            EXPECT_TRUE(FeedBackInfoDataManager::manager()->saveFeedBackInfo(info));
        }
        return info;
    }

    // Submits and waits for the one report; none when it never came.
    static std::optional<SubmitResult> submit(const FeedBackInfoPtr &info)
    {
        // The result is shared with the callback and not captured by reference: if the wait times
        // out, a late callback still writes to memory that exists.
        auto result = std::make_shared<std::optional<SubmitResult>>();
        FeedbackSubmitManager::sharedInstance().submitFeedbackInfo(
            info, [result](bool success, const QString &message) { *result = SubmitResult{success, message}; });
        // nullopt says that no report came, which is different from a report of failure; the tests
        // assert the first before they look at the second.
        if (!waitUntil([&] { return result->has_value(); }))
            return std::nullopt;
        return *result;
    }

    // What the store holds for the record's row, read past any cached model.
    static QVariantMap storedRow(const FeedBackInfoPtr &info)
    {
        // The row is looked up by the model's store id. Values changed in the model but not saved
        // do not appear here, and a record without a row gives an empty map.
        auto manager = FeedBackInfoDataManager::manager();
        const auto row = manager->context()->existingObjectWithID(info->storeID());
        return row ? row->values() : QVariantMap();
    }
    // An empty map or a missing column reads as 0, so a check against a particular status is made
    // on rows the test knows to exist.
    static qint32 storedStatus(const FeedBackInfoPtr &info) { return storedRow(info).value("uploadStatus").toInt(); }

    static qint64 rowCount() { return FeedBackInfoDataManager::manager()->countOfeedBackInfo(); }

    // The list covers the whole test, not the latest submission, so counts in the tests add up
    // over retries.
    QList<HttpRequestRecord> submissions() { return server().requestsTo(QStringLiteral("/feedbackNew")); }

    // Upload requests received so far, failed ones included, unless a test puts its own route in
    // place.
    int m_uploads = 0;
    // The number of the upload to fail, counted from 1. At 0 none fails, since the counter is
    // raised before the comparison.
    int m_failUpload = 0;
};

// ---- submission

TEST_F(FeedbackServiceTest, ASecondPictureFailingStopsTheRecordAndTheRetrySendsTheRestThenTheText)
{
    // The text mixes a character outside ASCII, spaces, an ampersand, an equals sign and a tilde,
    // so that the encoding of the body can be checked in full.
    const QString text = QStringLiteral("Map 卡 & x=1~");
    const FeedBackInfoPtr info = storedFeedback(text, 3);
    ASSERT_EQ(info->unSubmitFiles.size(), 3);
    m_failUpload = 2;

    const auto failed = submit(info);
    ASSERT_TRUE(failed);
    EXPECT_FALSE(failed->success);
    EXPECT_TRUE(failed->message.isEmpty()) << "a picture failure has no message";
    EXPECT_EQ(m_uploads, 2) << "the third picture is not sent after the second failed";
    EXPECT_TRUE(submissions().isEmpty()) << "no text without its pictures";
    // The model and the row are checked separately: the history may show the record from the
    // model, but after a restart the row is what is left.
    EXPECT_EQ(info->uploadStatus, FeedBackUploadFailed);
    EXPECT_EQ(storedStatus(info), FeedBackUploadFailed);
    // Ids are kept as soon as an upload succeeds, and this is what lets the retry leave the first
    // picture out.
    EXPECT_EQ(info->picIDs, QStringList{QString::number(kFirstUploadId + 1)}) << "the first picture keeps its id";

    // Resubmitted from the history: only the second and third go up, then the text.
    m_failUpload = 0;
    const auto retried = submit(info);
    ASSERT_TRUE(retried);
    EXPECT_TRUE(retried->success);
    // Two uploads in the first attempt and two in the retry. A retry that began again with the
    // first picture would give five.
    EXPECT_EQ(m_uploads, 4);
    EXPECT_EQ(info->uploadStatus, FeedBackUploadSubmitted);
    EXPECT_EQ(info->feedBackID, 88);
    EXPECT_EQ(storedStatus(info), FeedBackUploadSubmitted);
    EXPECT_EQ(rowCount(), 1) << "every step lands on the row the form made";
    // The uploaded files stay in unSubmitFiles. Their ids are now set, so the expected path can be
    // worked out from the id.
    for (const KorvaFileDtoPtr &file : info->unSubmitFiles)
        EXPECT_EQ(file->filePath(), LocalFileManager::pathForFileId(file->fileID(), LocalFileManager::Picture))
            << "an uploaded picture moves to the managed path of its id";

    const auto sent = submissions();
    ASSERT_EQ(sent.size(), 1);
    const HttpRequestRecord &request = sent.first();
    // In the encoded text a space becomes +, the character becomes its three UTF-8 bytes, & and =
    // are escaped and ~ stays as it is. The spaces around the first equals sign belong to the
    // expected bytes.
    EXPECT_EQ(request.body, QByteArray("content = Map+%E5%8D%A1+%26+x%3D1~")) << "the body byte for byte";
    EXPECT_EQ(request.header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
    // The gap between 1 and 3 is the number used up by the failed upload. The order is that of the
    // pictures in the record.
    EXPECT_EQ(request.queryValue("attachIds"),
              QStringLiteral("%1,%2,%3").arg(kFirstUploadId + 1).arg(kFirstUploadId + 3).arg(kFirstUploadId + 4));
    EXPECT_FALSE(request.queryValue("authCode")) << "the session code never travels in the URL";
    EXPECT_EQ(request.header("authCode"), QByteArray("code-7001"));
    EXPECT_EQ(request.queryValue("userId"), QString::number(kUser));
    EXPECT_EQ(request.queryValue("p_terminalType"), QStringLiteral("3"));
    // The kind and the time travel as the numbers of the values storedFeedback sets: 2 for
    // FeedBackBugTypeError and 1 for FeedBackErrorTimeDay.
    EXPECT_EQ(request.queryValue("bugType"), QStringLiteral("2"));
    EXPECT_EQ(request.queryValue("errorTime"), QStringLiteral("1"));
    EXPECT_EQ(request.queryValue("msgType"), QStringLiteral("0"));
    EXPECT_EQ(request.queryValue("productType"), QStringLiteral("0"));
    EXPECT_TRUE(request.queryValue("imei") && !request.queryValue("imei")->isEmpty());
    EXPECT_FALSE(request.queryValue("imsi")) << "never filled, so never sent";
    EXPECT_FALSE(request.queryValue("content")) << "the text goes in the body only";
}

TEST_F(FeedbackServiceTest, TheServersAnswerDecidesTheStatusAndTheMessage)
{
    struct Case
    {
        const char *why;
        HttpResponse reply;
        bool success;
        QString message;
        qint64 feedBackID;
    };
    // Acceptance needs code 0 and an id together, and the id may be text. A refusal shows the
    // server's errMsg where there is one; code 0 without an id falls back to a fixed message, and
    // a failed request is reported as a network error.
    const Case cases[] = {
        {"accepted with an id", HttpResponse::json(QVariantMap{{"errCode", 0}, {"feedbackId", "88"}}), true, {}, 88},
        {"refused with the server's text", HttpResponse::json(QVariantMap{{"errCode", 9}, {"errMsg", "稍后再试"}}), false,
         QStringLiteral("稍后再试"), 0},
        {"no id is no acceptance", HttpResponse::json(QVariantMap{{"errCode", 0}}), false, QStringLiteral("提交失败"), 0},
        {"no reply at all", HttpResponse::text("oops", "text/plain", 500), false, QStringLiteral("网络错误"), 0},
    };
    for (const Case &c : cases) {
        // Captured by value, because the server keeps the handler after this round of the loop,
        // until another route takes its place.
        const HttpResponse reply = c.reply;
        server().route("POST", "/feedbackNew", [reply](const HttpRequestRecord &) { return reply; });
        // The failing cases carry a picture that uploads well, so what fails is the text. That is
        // why three of them have a message, unlike a failed picture, which has none.
        const FeedBackInfoPtr info = storedFeedback(QStringLiteral("text"), c.success ? 0 : 1);
        const auto result = submit(info);
        ASSERT_TRUE(result) << c.why;
        EXPECT_EQ(result->success, c.success) << c.why;
        EXPECT_EQ(result->message, c.message) << c.why;
        EXPECT_EQ(info->feedBackID, c.feedBackID) << c.why;
        EXPECT_EQ(storedStatus(info), c.success ? FeedBackUploadSubmitted : FeedBackUploadFailed) << c.why;
    }
}

// The server keeps the feedback and the connection drops before its answer. Submitted again
// (after a restart of the services) the record is looked for in the user's history first: an
// unreadable history sends nothing, a readable one finds it by its text, kinds and time, stamped
// by the server's own clock, and the server keeps one copy. Yesterday's feedback of the same
// text is not it.
TEST_F(FeedbackServiceTest, ASubmissionWhoseAnswerWasLostIsFoundInTheHistoryNotSentAgain)
{
    // Stands for the server's own store. Both handlers share it: a submission adds to it and the
    // history reads from it.
    auto onServer = std::make_shared<QVariantList>();
    const QString text = QStringLiteral("轨迹导出后闪退");
    // The decoy: same text and same kinds as the new feedback, but a day older. Matching by text
    // and kind alone would take its id, 301.
    onServer->append(QVariantMap{{"id", 301}, {"bugType", FeedBackBugTypeError}, {"msgType", 0}, {"content", text},
                                 {"createTime", QDateTime::currentDateTimeUtc().addDays(-1).toMSecsSinceEpoch()}});
    server().route("POST", "/feedbackNew", [onServer, text](const HttpRequestRecord &request) {
        // The server's clock runs a minute and a half ahead of the device's.
        onServer->append(QVariantMap{{"id", 302}, {"bugType", request.parameter("bugType").value_or(QString())},
                                     {"msgType", request.parameter("msgType").value_or(QString())}, {"content", text},
                                     {"createTime", QDateTime::currentDateTimeUtc().addSecs(90).toMSecsSinceEpoch()}});
        // The entry has been added by now, so the app sees a failure for something the server has
        // kept.
        return HttpResponse::droppedConnection();
    });
    const FeedBackInfoPtr info = storedFeedback(text, 0);
    const auto lost = submit(info);
    ASSERT_TRUE(lost);
    EXPECT_FALSE(lost->success);
    ASSERT_EQ(onServer->size(), 2) << "the server has it all the same";

    // The next submission gets a new shared instance, so what it knows of the first attempt has to
    // come from storage and not from memory.
    FeedbackBusinessHandle::releaseSharedInstance();
    server().route("GET", "/hisFeedback", [](const HttpRequestRecord &) { return HttpResponse::text("", "text/plain", 502); });
    const auto unread = submit(info);
    ASSERT_TRUE(unread);
    EXPECT_FALSE(unread->success);
    // The one request is the first attempt. While the history cannot be read, nobody can tell
    // whether the server has the feedback, and failing once more is better than a second copy.
    EXPECT_EQ(submissions().size(), 1) << "not sent without looking";

    server().route("GET", "/hisFeedback", [onServer](const HttpRequestRecord &request) {
        // Pages count from 1 and hold ten entries: page 1 is mid(0, 10) and gives both entries,
        // page 2 is mid(10, 10) and gives an empty list.
        const int page = request.queryValue("currPageIndex").value_or("1").toInt();
        return HttpResponse::json(QVariantMap{{"errCode", 0}, {"feedbacks", onServer->mid((page - 1) * 10, 10)}});
    });
    const auto found = submit(info);
    ASSERT_TRUE(found);
    EXPECT_TRUE(found->success);
    // Entry 302 is stamped 90 seconds ahead of the device and still matches, while 301, a day
    // back, does not.
    EXPECT_EQ(info->feedBackID, 302);
    EXPECT_EQ(storedStatus(info), FeedBackUploadSubmitted);
    EXPECT_EQ(submissions().size(), 1) << "not sent a second time";
    EXPECT_EQ(onServer->size(), 2);
}

// A submission goes only once the note of its sending is stored: with the defaults file
// refusing, nothing is sent (a lost answer and a restart would send a second copy without
// looking for the first) and the user hears it failed; with room it goes once.
TEST_F(FeedbackServiceTest, ASubmissionWhoseSendingCannotBeNotedIsNotSent)
{
    const FeedBackInfoPtr info = storedFeedback(QStringLiteral("地图缩放卡顿"), 0);
    {
        // Both helpers live just for this block, so the submission after it finds the defaults
        // writable again.
        testing_support::RefusedDefaults refusal;
        testing_support::CategoryLog log("pendari.support.feedback", true);
        const auto refused = submit(info);
        EXPECT_TRUE(log.contains(QStringLiteral("a feedback was not sent: its record could not be stored"))) << log.lines().join(u'\n').toStdString();
        ASSERT_TRUE(refused);
        EXPECT_FALSE(refused->success);
        EXPECT_TRUE(submissions().isEmpty()) << "nothing went out";
        // Checks only that the record does not pass for submitted, which would keep it from being
        // sent again.
        EXPECT_NE(storedStatus(info), FeedBackUploadSubmitted);
    }
    FeedbackBusinessHandle::releaseSharedInstance();
    const auto sent = submit(info);
    ASSERT_TRUE(sent);
    EXPECT_TRUE(sent->success);
    EXPECT_EQ(submissions().size(), 1);
    EXPECT_EQ(storedStatus(info), FeedBackUploadSubmitted);
}

TEST_F(FeedbackServiceTest, ASubmittedRecordOrOneOnItsWayIsLeftAlone)
{
    // The status is set on the model and not saved, so the model's own status is what has to stop
    // the submission here.
    const FeedBackInfoPtr done = storedFeedback(QStringLiteral("done"), 0);
    done->uploadStatus = FeedBackUploadSubmitted;
    bool called = false;
    FeedbackSubmitManager::sharedInstance().submitFeedbackInfo(done, [&](bool, const QString &) { called = true; });

    // The pictures of this one wait at the file server while it is submitted again.
    server().route("POST", "/f/upfile", [this](const HttpRequestRecord &) {
        // This route takes the place of the fixture's, so it has to count the uploads itself.
        ++m_uploads;
        return HttpResponse::text(QByteArray::number(kFirstUploadId + m_uploads)).held();
    });
    const FeedBackInfoPtr busy = storedFeedback(QStringLiteral("busy"), 2);
    int reports = 0;
    FeedbackSubmitManager::sharedInstance().submitFeedbackInfo(busy, [&](bool, const QString &) { ++reports; });
    // The record has two pictures and yet one reply is held: the second waits for the first to be
    // answered. At this point the record is surely on its way, which is the state the next
    // submission has to meet.
    ASSERT_TRUE(waitUntil([&] { return server().heldCount() == 1; }));
    FeedbackSubmitManager::sharedInstance().submitFeedbackInfo(busy, [&](bool, const QString &) { ++reports; });
    // The replies are held one at a time, so a single release would leave the second picture
    // waiting; the condition therefore releases in each round. It also waits until no API
    // operation is left, so that a duplicate request would have been counted.
    ASSERT_TRUE(waitUntil([&] {
        server().releaseHeld();
        return reports > 0 && HttpClientEngine::shareClientEngine().apiOperationCount() == 0;
    }));
    // One more pass through the event loop, so that a second report still queued would be counted
    // before the checks.
    QCoreApplication::processEvents();
    EXPECT_EQ(reports, 1) << "the second submission reports nothing";
    EXPECT_EQ(m_uploads, 2) << "each picture went up once";
    EXPECT_EQ(submissions().size(), 1);
    EXPECT_EQ(busy->uploadStatus, FeedBackUploadSubmitted);
    EXPECT_FALSE(called) << "a submitted record is never sent again";
    EXPECT_EQ(done->uploadStatus, FeedBackUploadSubmitted);
}

TEST_F(FeedbackServiceTest, APictureWithoutItsFileFailsTheRecordInsteadOfGoingWithoutIt)
{
    // A null QImage cannot be written. Its record stays in the list with an empty path, so the
    // count still matches the user's pictures and the submission can notice the gap.
    const QList<KorvaFileDtoPtr> written = FeedbackSubmitManager::sharedInstance().saveImages({picture(0), QImage()});
    ASSERT_EQ(written.size(), 2) << "an image that cannot be written still gives a record";
    ASSERT_FALSE(written.at(0)->filePath().isEmpty());
    EXPECT_EQ(written.at(0)->width(), 40);
    EXPECT_EQ(written.at(0)->height(), 30);
    EXPECT_EQ(QImageReader(written.at(0)->filePath()).format(), QByteArray("jpeg"));
    EXPECT_TRUE(written.at(1)->filePath().isEmpty());

    // A written picture whose file is gone by the time of the submission fails it just the same.
    const FeedBackInfoPtr info = storedFeedback(QStringLiteral("with pictures"), 0);
    info->unSubmitFiles = written;
    const auto withUnwritten = submit(info);
    ASSERT_TRUE(withUnwritten);
    EXPECT_FALSE(withUnwritten->success);

    const FeedBackInfoPtr lost = storedFeedback(QStringLiteral("lost"), 1);
    // The record still names the path; the file alone is gone, as after a cleanup between writing
    // and sending.
    ASSERT_TRUE(QFile::remove(lost->unSubmitFiles.first()->filePath()));
    const auto withLost = submit(lost);
    ASSERT_TRUE(withLost);
    EXPECT_FALSE(withLost->success);

    // The first picture of `info` had its file and still did not go up, so a missing file is found
    // before the first upload and not when its turn comes.
    EXPECT_EQ(m_uploads, 0);
    EXPECT_TRUE(submissions().isEmpty());
    EXPECT_EQ(storedStatus(info), FeedBackUploadFailed);
    EXPECT_EQ(storedStatus(lost), FeedBackUploadFailed);
}

// Every store that deletes files asks first: a stored feedback's pictures, by path before
// they are sent and by server id after, are still named.
TEST_F(FeedbackServiceTest, TheStoredFeedbacksPicturesAreNamedForEveryFileDeletion)
{
    const FeedBackInfoPtr info = storedFeedback(QStringLiteral("with a picture"), 1);
    const QString path = info->unSubmitFiles.first()->filePath();
    ASSERT_FALSE(path.isEmpty());
    // The id is set by hand next to the unsent file, so one record covers both ways of naming a
    // picture: by path and by id.
    info->picIDs = QStringList{QStringLiteral("4242")};
    ASSERT_TRUE(FeedBackInfoDataManager::manager()->saveFeedBackInfo(info));
    // The first field is the server id and the last is the path; a lookup gives one and leaves the
    // other at 0 or empty. The id 4243 with an empty path must not match, so an empty path alone
    // names nothing.
    EXPECT_TRUE(FileReferenceRegistry::isReferenced({0, 0, path}));
    EXPECT_TRUE(FileReferenceRegistry::isReferenced({4242, 0, QString()}));
    // Near misses of the id and the path: one number further and one suffix longer have to be free
    // for deletion.
    EXPECT_FALSE(FileReferenceRegistry::isReferenced({4243, 0, QString()}));
    EXPECT_FALSE(FileReferenceRegistry::isReferenced({0, 0, path + QStringLiteral(".other")}));
}

TEST_F(FeedbackServiceTest, RecordsLeftWaitingOrUploadingAreFailedAtLaunch)
{
    QList<FeedBackInfoPtr> records;
    for (qint32 status : {FeedBackUploadWaiting, FeedBackUploadUploading, FeedBackUploadFailed, FeedBackUploadSubmitted}) {
        const FeedBackInfoPtr info = storedFeedback(QStringLiteral("s%1").arg(status), 0);
        info->uploadStatus = status;
        ASSERT_TRUE(FeedBackInfoDataManager::manager()->saveFeedBackInfo(info));
        records.append(info);
    }
    // Drops the cached objects, so the reset has to find the records in the store and not in what
    // this test has just saved.
    DataBaseManager::pruneObjectCache();

    EXPECT_TRUE(FeedBackInfoDataManager::manager()->resetWaitOrUpdatingData());
    // In the order the records were made. Waiting and uploading become failed, because no upload
    // survives a restart; the two finished states stay as they were.
    const QList<qint32> expected{FeedBackUploadFailed, FeedBackUploadFailed, FeedBackUploadFailed, FeedBackUploadSubmitted};
    for (int i = 0; i < records.size(); ++i)
        EXPECT_EQ(storedStatus(records.at(i)), expected.at(i)) << i;
    EXPECT_EQ(rowCount(), 4);
}

// ---- replies

TEST_F(FeedbackServiceTest, AReplyPushSetsTheFlagNeverACountAndOtherPushesChangeNothing)
{
    auto &defaults = UserDefaults::standardUserDefaults();
    int posted = 0;
    NotificationCenter::defaultCenter().addObserver(kDidReceiveFeedBackInfoMsgNotition, nullptr,
                                                    [&](const platform::Notification &) { ++posted; });
    // Posts a packet with the given command pair on the notification centre, in place of one
    // arriving over the socket.
    auto push = [](quint8 main, quint8 sub) {
        KorvaneIMPackageSend packet;
        packet.command = {main, sub};
        NotificationCenter::defaultCenter().post(SeverDataPushNote{std::make_shared<KorvaneIMPackageSend>(packet)});
    };
    FeedbackBusinessHandle::sharedInstance().prepareForHandle();
    FeedbackBusinessHandle::sharedInstance().prepareForHandle(); // still one subscription

    // Each of the two pushes differs from a reply in one half of the command, the first in the sub
    // command and the second in the main one, so both halves have to be compared.
    push('B', 12);
    push('C', 13);
    EXPECT_EQ(posted, 0);
    EXPECT_FALSE(FeedbackBusinessHandle::hasUnreadReply());

    push('B', 13);
    push('B', 13);
    // Two pushes make two notifications. A second subscription from the repeated
    // prepareForHandle() would have made four.
    EXPECT_EQ(posted, 2);
    EXPECT_EQ(defaults.integerForKey(kReceiveFeedBackInfoKey), 1) << "the flag stays 1";
    EXPECT_EQ(defaults.integerForKey(QStringLiteral("meBadgeCount")), 0) << "a reply is not counted";

    int left = 0;
    NotificationCenter::defaultCenter().addObserver(kFeedBackHistoryPopBackNotification, nullptr,
                                                    [&](const platform::Notification &) { ++left; });
    FeedbackBusinessHandle::clearUnreadReplyMark();
    // Clearing the mark also posts the notification for leaving the history, once, besides putting
    // the flag back to 0.
    EXPECT_EQ(left, 1);
    EXPECT_EQ(defaults.integerForKey(kReceiveFeedBackInfoKey), 0);

    // After sign-out the pushes go unheard until the next subscription.
    FeedbackBusinessHandle::releaseSharedInstance();
    push('B', 13);
    // Still the two from before: releasing the instance has to end its subscription, or this push
    // would raise the count and set the flag again.
    EXPECT_EQ(posted, 2);
    EXPECT_FALSE(FeedbackBusinessHandle::hasUnreadReply());
}

// ---- history

TEST_F(FeedbackServiceTest, AHistoryPageBecomesSubmittedRecordsOfTheLoggedInUser)
{
    // Numbers arrive both as numbers and as text, and the ids do not fit in 32 bits. The last
    // element is not a map and has to be skipped without spoiling the page, so three entries give
    // two records.
    const QVariantList entries{
        QVariantMap{{"id", 5000000001LL}, {"errorTime", "2"}, {"attachIds", "12,15"}, {"bugType", 1}, {"msgType", 0},
                    {"reportType", 0}, {"content", "first"}, {"createTime", 1700000000999LL}},
        QVariantMap{{"id", "5000000002"}, {"reportType", 1}, {"content", "the answer"}, {"createTime", "1700000100000"}},
        QVariant(QStringLiteral("not an entry")),
    };
    server().routeJson("GET", "/hisFeedback", QVariantMap{{"errCode", 0}, {"feedbacks", entries}});
    QList<FeedBackInfoPtr> records;
    std::optional<bool> success;
    FeedbackBusinessHandle::sharedInstance().requestFeedbackHistoryWithPageIndex(
        2, [&](const QList<FeedBackInfoPtr> &page, bool ok) { records = page; success = ok; });
    // The optional is filled by the callback, so the wait tells a page that failed from one that
    // has not come yet.
    ASSERT_TRUE(waitUntil([&] { return success.has_value(); }));
    EXPECT_TRUE(*success);
    ASSERT_EQ(records.size(), 2);

    const FeedBackInfo &first = *records.at(0);
    EXPECT_EQ(first.feedBackID, 5000000001LL);
    // The entry names no user and no status; the record takes the logged-in user and counts as
    // submitted, since the server has it.
    EXPECT_EQ(first.userID, kUser);
    EXPECT_EQ(first.uploadStatus, FeedBackUploadSubmitted);
    EXPECT_EQ(first.errorTime, 2) << "decimal text reads as a number";
    EXPECT_EQ(first.picIDs, (QStringList{"12", "15"}));
    EXPECT_EQ(first.getAttachIDsString(), QStringLiteral("12,15"));
    // 1700000000999 ms becomes 1700000000 s: the remainder is cut off, not rounded up to the next
    // second.
    EXPECT_EQ(first.creatTime, QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC)) << "milliseconds are dropped";
    const QList<KorvaFileDtoPtr> files = first.fileInfos(375);
    ASSERT_EQ(files.size(), 2);
    EXPECT_EQ(files.at(1)->fileID(), 15);
    EXPECT_EQ(files.at(1)->width(), 113);
    EXPECT_EQ(records.at(1)->reportType, 1);
    EXPECT_TRUE(records.at(1)->picIDs.isEmpty());
    EXPECT_EQ(records.at(1)->creatTime, QDateTime::fromSecsSinceEpoch(1700000100, Qt::UTC));

    const auto sent = server().requestsTo(QStringLiteral("/hisFeedback"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.first().method, QByteArray("GET"));
    EXPECT_EQ(sent.first().queryValue("currPageIndex"), QStringLiteral("2"));
    EXPECT_EQ(sent.first().queryValue("pageSize"), QStringLiteral("10"));
    EXPECT_TRUE(sent.first().queryValue("imei"));
    EXPECT_FALSE(sent.first().queryValue("authCode"));
    EXPECT_EQ(sent.first().header("authCode"), QByteArray("code-7001"));
}

TEST_F(FeedbackServiceTest, AHistoryPageFailsOnAnErrorCodeAndOnNoReply)
{
    struct Case
    {
        const char *why;
        HttpResponse reply;
        bool success;
    };
    const Case cases[] = {
        {"a page without entries is an empty success", HttpResponse::json(QVariantMap{{"errCode", 0}}), true},
        {"an error code", HttpResponse::json(QVariantMap{{"errCode", 3}, {"errMsg", "no"}}), false},
        {"no reply is a failure, not an empty history", HttpResponse::text("down", "text/plain", 502), false},
    };
    for (const Case &c : cases) {
        const HttpResponse reply = c.reply;
        server().route("GET", "/hisFeedback", [reply](const HttpRequestRecord &) { return reply; });
        std::optional<bool> success;
        // Starts with one record, so the list can be empty at the end only because the callback
        // handed over an empty page.
        QList<FeedBackInfoPtr> records{std::make_shared<FeedBackInfo>()};
        FeedbackBusinessHandle::sharedInstance().requestFeedbackHistoryWithPageIndex(
            1, [&](const QList<FeedBackInfoPtr> &page, bool ok) { records = page; success = ok; });
        ASSERT_TRUE(waitUntil([&] { return success.has_value(); })) << c.why;
        EXPECT_EQ(*success, c.success) << c.why;
        EXPECT_TRUE(records.isEmpty()) << c.why;
    }
}

// ---- store

TEST_F(FeedbackServiceTest, RangesCountBackFromTheNewestRecord)
{
    const QDateTime start = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);
    for (int i = 0; i < 25; ++i) {
        auto info = std::make_shared<FeedBackInfo>();
        info->content = QString::number(i);
        // Record 0 gets 1440 seconds and is the newest, record 24 gets 0 and is the oldest.
        // Insertion runs against time, so a result in the order of the rows would be wrong.
        info->creatTime = start.addSecs(60 * (24 - i)); // stored newest first
        ASSERT_TRUE(FeedBackInfoDataManager::manager()->saveFeedBackInfo(info));
    }
    DataBaseManager::pruneObjectCache();
    auto contents = [](const QList<FeedBackInfoPtr> &records) {
        QStringList out;
        for (const auto &record : records)
            out.append(record->content);
        return out;
    };
    struct Case
    {
        qint64 location, length;
        QStringList want; // oldest first
        const char *why;
    };
    // With 25 records, {20, 10} skips the twenty newest and has five left, so it returns fewer
    // than asked for. {25, 10} skips them all and returns an empty list, not an error.
    const Case cases[] = {
        {0, 10, {"9", "8", "7", "6", "5", "4", "3", "2", "1", "0"}, "the ten newest, oldest of them first"},
        {20, 10, {"24", "23", "22", "21", "20"}, "the five oldest"},
        {25, 10, {}, "past the oldest"},
        {0, 1, {"0"}, "(0, 1) is the newest"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(contents(FeedBackInfoDataManager::manager()->feedbackInfosSortByCreatTimeInRange({c.location, c.length})),
                  c.want)
            << c.why;
    EXPECT_EQ(rowCount(), 25);
}

TEST_F(FeedbackServiceTest, SavesMergeByServerIdThenByStoreId)
{
    const FeedBackInfoPtr mine = storedFeedback(QStringLiteral("draft"), 1);
    mine->content = QStringLiteral("edited");
    ASSERT_TRUE(FeedBackInfoDataManager::manager()->saveFeedBackInfo(mine));
    EXPECT_EQ(rowCount(), 1) << "saved twice without a server id: one row";

    // Accepted as 88; the server's copy of it then comes with the history.
    mine->feedBackID = 88;
    mine->picIDs = QStringList{"31"};
    ASSERT_TRUE(FeedBackInfoDataManager::manager()->saveFeedBackInfo(mine));
    // A separate object without a store id, so the server id 88 is the one link between it and the
    // stored row.
    auto fromServer = std::make_shared<FeedBackInfo>();
    fromServer->getPropertiesFromDictionary(
        {{"id", 88}, {"content", "as the server has it"}, {"bugType", 3}, {"createTime", 1700000000000LL}});
    ASSERT_TRUE(FeedBackInfoDataManager::manager()->saveFeedBackInfo(fromServer));
    EXPECT_EQ(rowCount(), 1) << "the server's record replaces the row with its id";
    // The save writes back into the object it was given: it takes over the row's store id, and
    // below also the picture ids and files that the server's entry lacked.
    EXPECT_EQ(fromServer->storeID(), mine->storeID());
    // `mine` itself still says "edited", so the row is read to see what was stored.
    const QVariantMap row = storedRow(mine);
    EXPECT_EQ(row.value("content").toString(), QStringLiteral("as the server has it"));
    EXPECT_EQ(row.value("bugType").toInt(), 3);
    EXPECT_EQ(row.value("uploadStatus").toInt(), FeedBackUploadSubmitted);
    EXPECT_EQ(fromServer->picIDs, QStringList{"31"}) << "no attachIds in the entry: the stored ids stay";
    EXPECT_EQ(fromServer->unSubmitFiles.size(), 1) << "the stored picture files stay";

    const auto listed = FeedBackInfoDataManager::manager()->feedbackInfosSortByCreatTimeInRange({0, 1});
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed.first()->content, QStringLiteral("as the server has it"));
}

TEST_F(FeedbackServiceTest, AFailedSaveKeepsThePreviousStoreIdSoNoRowIsDuplicated)
{
    auto info = std::make_shared<FeedBackInfo>();
    info->content = QStringLiteral("first");
    // The store is opened and its entities are declared beforehand, so that the save is the step
    // that meets the open transaction in failingSave, not the setup.
    const auto store = DataBaseManager::persistentStoreCoordinatorWithType(DataBaseManager::UserStore);
    ASSERT_TRUE(store);
    FeedBackInfoDataManager::declareEntities();
    ASSERT_TRUE(FeedBackInfoDataManager::manager()->isStoreAvailable());

    // A transaction left open on the store's connection makes the next save fail.
    auto failingSave = [&](const FeedBackInfoPtr &record) {
        // Held from BEGIN to ROLLBACK, so that no other user of the lock gets into the open
        // transaction.
        std::lock_guard lock(store->lock());
        EXPECT_TRUE(store->exec(QStringLiteral("BEGIN")));
        const bool saved = FeedBackInfoDataManager::manager()->saveFeedBackInfo(record);
        // Closes the transaction before returning, since the saves after this helper are expected
        // to succeed on the same connection.
        store->exec(QStringLiteral("ROLLBACK"));
        return saved;
    };
    EXPECT_FALSE(failingSave(info));
    // A record that was never stored must not look stored. With a leftover id, the next save would
    // look for a row that does not exist.
    EXPECT_TRUE(info->storeID().isNull()) << "no temporary id is kept";
    EXPECT_EQ(rowCount(), 0);

    ASSERT_TRUE(FeedBackInfoDataManager::manager()->saveFeedBackInfo(info));
    const platform::ObjectId stored = info->storeID();
    EXPECT_FALSE(stored.isTemporaryID());
    info->content = QStringLiteral("second");
    // This time the record has a row. Losing its id on the failure would make the last save insert
    // a second one, and the count would be 2.
    EXPECT_FALSE(failingSave(info));
    EXPECT_EQ(info->storeID(), stored) << "the row it had";
    ASSERT_TRUE(FeedBackInfoDataManager::manager()->saveFeedBackInfo(info));
    EXPECT_EQ(rowCount(), 1);
    EXPECT_EQ(storedRow(info).value("content").toString(), QStringLiteral("second"));
}
