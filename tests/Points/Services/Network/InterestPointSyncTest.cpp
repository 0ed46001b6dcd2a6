/*
 * Runs uploads and downloads of points against the fake server, including broken replies,
 * cancelled runs, restarts and a store that refuses writes. An upload sends the files first, then
 * the point, then the list of attachments, and the point counts as synced only once these steps
 * are done and stored. A download asks for the details, stores the point, then fetches its files.
 * The recorders collect one report per point, and tests wait on that count before they look at the
 * store or at the requests the server received.
 */
#include "Points/Services/Download/PointRecorders.h"
#include "Points/Services/Model/PointsTestFixture.h"

#include "Platform/Foundation/Shared.h"
#include "Points/Services/Network/InterestPointAssistObject.h"
#include "Points/Services/Store/InterestedPoint.h"
#include "support/RefusedTable.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QUrlQuery>

using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::waitUntil;

namespace {

// Cut down to 32 bits this id would become 705032704, so the comparisons below would catch a
// narrow type anywhere on the way to the server and back.
constexpr qint64 kServerPointId = 5000000000; // past 32 bits

// The point's server form out of an upload body ("json=" and the URL-encoded JSON).
QVariantMap uploadedPoint(const HttpRequestRecord &request)
{
    QByteArray body = request.body;
    // A body without the prefix gives an empty map, so a wrong form shows up as missing values in
    // the test.
    if (!body.startsWith("json="))
        return {};
    body = body.mid(5).replace('+', ' ');
    return QJsonDocument::fromJson(QByteArray::fromPercentEncoding(body)).toVariant().toMap();
}

} // namespace

class InterestPointSync : public PointsTest
{
protected:
    void SetUp() override
    {
        PointsTest::SetUp();
        logIn(42);
        // Default answers for a run that succeeds; tests replace single routes as needed. The
        // user's own list is empty, so a search for an earlier copy of a point finds nothing.
        server().routeJson("POST", "/upipoint", QVariantMap{{"errCode", 0}, {"id", kServerPointId}});
        server().routeJson("GET", "/addipointattch", QVariantMap{{"errCode", 0}, {"errMsg", ""}});
        server().routeJson("GET", "/myipoint", QVariantMap{{"errCode", 0}, {"ipoints", QVariantList{}}});
        uploader().setDelegate(&uploads);
    }

    // Fetches the shared object on each call instead of keeping a reference, because some tests
    // reset it to imitate a restart and an old reference would then dangle.
    static InterestPointUploader &uploader() { return InterestPointUploader::sharedUploader(); }

    InterestPointDataPtr storedPointWithPhotoAndVoice()
    {
        auto p = point("Waterfall");
        // Both files exist only on the device and have file id 0. They need an upload of their own
        // before the server can be told which files belong to the point.
        p->setPictureFileInfoArray(QList<KorvaFileInfoPtr>{localFile(LocalFileManager::Picture, "photo-bytes")});
        p->setVoiceFileInfo(localFile(LocalFileManager::Voice, "voice-bytes"));
        EXPECT_TRUE(store().addInterestPoint(p));
        return p;
    }

    UploadRecorder uploads;
};

TEST_F(InterestPointSync, UploadThenDownloadKeepsPointAndAttachments)
{
    const InterestPointDataPtr p = storedPointWithPhotoAndVoice();
    uploader().uploadPoints({p});
    ASSERT_TRUE(waitUntil([&] { return uploads.reports() == 1; }));
    ASSERT_EQ(uploads.uploaded, InterestPointList{p});

    EXPECT_TRUE(p->isSynced());
    EXPECT_EQ(p->upLoadId(), kServerPointId);
    const qint64 photoId = p->pictures().first()->fileID();
    const qint64 voiceId = p->voiceFileInfo()->fileID();
    EXPECT_GT(photoId, 0);
    EXPECT_GT(voiceId, 0);
    // The id is known only after the file upload, so the file's path changes during the run; a
    // path read earlier no longer points to it.
    EXPECT_EQ(p->pictures().first()->filePath(), LocalFileManager::pathForFileId(photoId, LocalFileManager::Picture))
        << "an uploaded file moves to the managed path of its id";
    EXPECT_EQ(server().requestsTo("/f/upfile").size(), 2);

    const auto sent = server().requestsTo("/upipoint");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(uploadedPoint(sent.first()).value("name").toString(), QStringLiteral("Waterfall"));
    EXPECT_EQ(sent.first().queryValue("authCode"), QStringLiteral("session-code-42"));
    const auto attachments = server().requestsTo("/addipointattch");
    ASSERT_EQ(attachments.size(), 1);
    EXPECT_EQ(attachments.first().queryValue("id"), QString::number(kServerPointId));
    // The list names the files by the ids just received, the picture before the voice recording.
    const QVariantList listed = QJsonDocument::fromJson(attachments.first().queryValue("json")->toUtf8()).toVariant().toList();
    ASSERT_EQ(listed.size(), 2);
    EXPECT_EQ(listed.at(0).toMap().value("fileid").toLongLong(), photoId);
    EXPECT_EQ(listed.at(1).toMap().value("fileid").toString(), QString::number(voiceId));

    // The same point on a device that has not got it.
    EXPECT_TRUE(store().deletePointByInterestPointID(p->interestPointID()));
    EXPECT_FALSE(QFileInfo::exists(LocalFileManager::pathForFileId(photoId, LocalFileManager::Picture)));
    const QVariantList attachmentsOnServer{QVariantMap{{"fileid", photoId}, {"filetype", 0}},
                                           QVariantMap{{"fileid", voiceId}, {"filetype", 1}}};
    const QVariantMap onServer{{"id", kServerPointId},       {"name", "Waterfall"},
                               {"latitude", 30.25},          {"longitude", 120.125},
                               {"time", qint64(1700000000000)}, {"attchs", attachmentsOnServer}};
    server().routeJson("GET", "/ipointdetail", QVariantMap{{"errCode", 0}, {"ipoints", QVariantList{onServer}}});
    // Carries nothing but the server id, as name, position and files all have to come from the
    // detail reply.
    auto cloud = InterestPointData::create();
    cloud->setUpLoadId(kServerPointId);
    DownloadRecorder downloads;
    InterestPointDownloader downloader;
    downloader.setDelegate(&downloads);
    downloader.downloadPoints({cloud});
    ASSERT_TRUE(waitUntil([&] { return downloads.reports() == 1; }));
    ASSERT_EQ(downloads.finished.size(), 1);
    EXPECT_FALSE(server().requestsTo("/ipointdetail").first().queryValue("authCode")) << "detail needs no session";

    const InterestPointDataPtr local = store().getInterestPointWithRemoteId(kServerPointId);
    ASSERT_TRUE(local);
    EXPECT_TRUE(local->isSynced());
    EXPECT_TRUE(cloud->isSynced());
    // The object passed in is updated too: it gets the local id of the stored point, so the
    // caller's list can show it as present.
    EXPECT_EQ(cloud->interestPointID(), local->interestPointID());
    EXPECT_EQ(readAll(local->pictures().first()->filePath()), QByteArray("photo-bytes"));
    EXPECT_EQ(local->pictures().first()->filePath(), LocalFileManager::pathForFile(photoId, LocalFileManager::Picture, 47));
    EXPECT_FALSE(QFileInfo::exists(LocalFileManager::pathForFileId(photoId, LocalFileManager::Picture)))
        << "a reduced picture never takes the full-size file's place";
    EXPECT_EQ(readAll(local->voiceFileInfo()->filePath()), QByteArray("voice-bytes"));

    // Listed again: already stored, so reported at once without a request.
    downloads.finished.clear();
    downloader.downloadPoints({cloud});
    // Checked without a wait, since the report arrives before downloadPoints returns. The reported
    // object is the stored point, not the one that was passed in.
    EXPECT_EQ(downloads.finished, InterestPointList{local});
    EXPECT_EQ(server().requestsTo("/ipointdetail").size(), 1);
}

TEST_F(InterestPointSync, FailedUploadLeavesPointUnsyncedAndIsRetried)
{
    // Pairs a bad reply with the error code the delegate should get. The server's own code is
    // passed on, a well-formed reply without a usable id gives -10001, and a reply that is not
    // JSON counts as a network error.
    struct Case { HttpResponse reply; qint64 wantCode; const char *why; };
    const Case cases[] = {
        {HttpResponse::json(QVariantMap{{"errCode", 500}, {"errMsg", "busy"}}), 500, "the server's error"},
        {HttpResponse::json(QVariantMap{{"errMsg", ""}}), -10001, "no error code and no id is no success"},
        {HttpResponse::json(QVariantMap{{"errCode", 0}}), -10001, "a success without an id is not usable"},
        {HttpResponse::text("<html>", "text/html", 502), KRError::kNetworkErrorCode, "a broken reply"},
    };
    auto p = point("Cave");
    EXPECT_TRUE(store().addInterestPoint(p));
    for (const Case &c : cases) {
        // reports() adds up what the recorder holds, so without clearing, the wait below would be
        // met by the previous case's failure.
        uploads.failed.clear();
        uploads.errors.clear();
        server().route("POST", "/upipoint", [&](const HttpRequestRecord &) { return c.reply; });
        uploader().uploadPoints({p});
        ASSERT_TRUE(waitUntil([&] { return uploads.reports() == 1; })) << c.why;
        ASSERT_EQ(uploads.failed, InterestPointList{p}) << c.why;
        ASSERT_TRUE(uploads.errors.first()) << c.why;
        EXPECT_EQ(uploads.errors.first()->code(), c.wantCode) << c.why;
        EXPECT_FALSE(p->isSynced()) << c.why;
        EXPECT_EQ(p->upLoadId(), 0) << c.why;
    }
    // Four failures have left the creator and the unsynced state alone, which is what the
    // automatic backup selects by.
    EXPECT_EQ(store().getUnUploadPointsOfCreater(42), InterestPointList{p}) << "offered again by the next run";

    server().routeJson("POST", "/upipoint", QVariantMap{{"errCode", 0}, {"id", kServerPointId}});
    uploader().uploadPoints({p});
    ASSERT_TRUE(waitUntil([&] { return !uploads.uploaded.isEmpty(); }));
    EXPECT_TRUE(p->isSynced());
    DataBaseManager::pruneObjectCache();
    EXPECT_TRUE(KDInterestedPointManager::manager()->getPointWithId(p->interestPointID())->isSynced());
}

// The server stores the point and the connection drops before its answer: the retry finds it
// in the user's list by position and time and posts nothing; the server keeps one copy.
TEST_F(InterestPointSync, APostWhoseAnswerWasLostIsFoundInsteadOfPostedAgain)
{
    QVariantList onServer;
    qint64 nextId = kServerPointId;
    server().route("POST", "/upipoint", [&](const HttpRequestRecord &r) {
        // Keeps the posted fields and adds an id, so a later list request returns the point just
        // as the client sent it, position and time included.
        QVariantMap stored = uploadedPoint(r);
        stored.insert("id", nextId++);
        onServer.prepend(stored);
        HttpResponse reply = HttpResponse::json(QVariantMap{{"errCode", 0}, {"id", stored.value("id")}});
        // The point is already in the server's list when the reply breaks off, so the client sees
        // a failure for a post that worked.
        reply.cutAfter = 3;
        return reply;
    });
    server().route("GET", "/myipoint", [&](const HttpRequestRecord &r) {
        // Pages count from 1: with a page size of 16, page 2 starts at index 16. The client has to
        // turn pages to find an entry further down.
        const int page = r.queryValue("currPageIndex").value_or("1").toInt();
        const int size = r.queryValue("pageSize").value_or("16").toInt();
        return HttpResponse::json(QVariantMap{{"errCode", 0}, {"ipoints", onServer.mid((page - 1) * size, size)}});
    });
    // Sixty points of the user already there, one of them at the same place at another time.
    for (int i = 0; i < 60; ++i)
        onServer << QVariantMap{{"id", 100 + i}, {"name", "other"}, {"latitude", 30.25}, {"longitude", 120.125 + (i ? 0.01 * i : 0)},
                                {"time", qint64(1600000000000) + i}};
    // Shares its position, 30.25 and 120.125, with the listed point of id 100. Only the time
    // differs, 1700000000000 against 1600000000000, so matching by position alone would give it
    // the wrong server id.
    auto p = point("Spring");
    EXPECT_TRUE(store().addInterestPoint(p));
    uploader().uploadPoints({p});
    ASSERT_TRUE(waitUntil([&] { return uploads.reports() == 1; }));
    ASSERT_EQ(uploads.failed, InterestPointList{p});
    ASSERT_EQ(onServer.size(), 61);

    // The next run, after a restart.
    onServer.move(0, 55); // the server lists it on its second page
    // This route answers properly, so a repeated post would succeed unnoticed by the client. It
    // would show up as a second request and a 62nd entry on the server.
    server().route("POST", "/upipoint", [&](const HttpRequestRecord &r) {
        QVariantMap stored = uploadedPoint(r);
        stored.insert("id", nextId++);
        onServer.prepend(stored);
        return HttpResponse::json(QVariantMap{{"errCode", 0}, {"id", stored.value("id")}});
    });
    // Discards the uploader with all it holds in memory, so the knowledge that the post was sent
    // has to come from what was stored. The new object has no delegate until the next line sets
    // one.
    platform::Shared<InterestPointUploader>::reset();
    uploader().setDelegate(&uploads);
    uploads.failed.clear();
    uploader().uploadPoints({p});
    ASSERT_TRUE(waitUntil([&] { return uploads.reports() == 1; }));
    EXPECT_EQ(uploads.uploaded, InterestPointList{p});
    EXPECT_EQ(server().requestsTo("/upipoint").size(), 1);
    EXPECT_EQ(onServer.size(), 61) << "the server keeps the point once";
    EXPECT_EQ(p->upLoadId(), kServerPointId);
    EXPECT_TRUE(p->isSynced());

    // Answered posts are not looked up again.
    const qsizetype lookups = server().requestsTo("/myipoint").size();
    auto q = point("Ridge");
    EXPECT_TRUE(store().addInterestPoint(q));
    uploads.uploaded.clear();
    uploader().uploadPoints({q});
    ASSERT_TRUE(waitUntil([&] { return uploads.uploaded.size() == 1; }));
    // The second point was not sent before, so it is posted without a search first. The equal
    // count shows that the earlier lost answer does not slow down later points.
    EXPECT_EQ(server().requestsTo("/myipoint").size(), lookups);
    EXPECT_EQ(onServer.size(), 62);
}

// The post stays marked sent until the server's id is stored: a refused write and a restart
// find the server's copy instead of posting a second one.
TEST_F(InterestPointSync, AnAnsweredPostWhoseIdWasNotStoredIsFoundNotPostedAgain)
{
    QVariantList onServer;
    server().route("POST", "/upipoint", [&](const HttpRequestRecord &r) {
        QVariantMap stored = uploadedPoint(r);
        stored.insert("id", kServerPointId);
        onServer.prepend(stored);
        return HttpResponse::json(QVariantMap{{"errCode", 0}, {"id", kServerPointId}});
    });
    server().route("GET", "/myipoint", [&](const HttpRequestRecord &) {
        return HttpResponse::json(QVariantMap{{"errCode", 0}, {"ipoints", onServer}});
    });
    auto p = point("Spring");
    EXPECT_TRUE(store().addInterestPoint(p));
    {
        // Updates of the point table fail for as long as this object lives. The braces end that
        // before the second run, which has to be able to store the id.
        testing_support::RefusedTable refusal(store().persistentStoreCoordinator(),
                                              QString::fromLatin1(InterestedPoint::kEntityName), testing_support::RefusedTable::Updates);
        uploader().uploadPoints({p});
        ASSERT_TRUE(waitUntil([&] { return uploads.reports() == 1; }));
    }
    // The server accepted the post, yet the point is reported as failed, because an id that was
    // not stored would be forgotten at the next start.
    EXPECT_EQ(uploads.failed, InterestPointList{p});
    EXPECT_EQ(p->upLoadId(), 0) << "memory says what the store holds";
    ASSERT_EQ(onServer.size(), 1);

    platform::Shared<InterestPointUploader>::reset();
    uploader().setDelegate(&uploads);
    uploads.failed.clear();
    uploader().uploadPoints({p});
    ASSERT_TRUE(waitUntil([&] { return uploads.reports() == 1; }));
    EXPECT_EQ(uploads.uploaded, InterestPointList{p});
    // A second post would be answered with the same id, so the point itself would look right
    // either way; only the number of requests and the length of the server's list reveal it.
    EXPECT_EQ(server().requestsTo("/upipoint").size(), 1);
    EXPECT_EQ(onServer.size(), 1) << "the server keeps the point once";
    DataBaseManager::pruneObjectCache();
    const InterestPointDataPtr stored = KDInterestedPointManager::manager()->getPointWithId(p->interestPointID());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->upLoadId(), kServerPointId);
    EXPECT_TRUE(stored->isSynced());
}

// The photo's copy under its server id comes first, then the row naming it; a row the store
// refuses leaves the point with its photo where it was, and no stray copy.
TEST_F(InterestPointSync, ARefusedRowAfterAFileUploadLeavesThePhotoWhereItWas)
{
    const InterestPointDataPtr p = storedPointWithPhotoAndVoice();
    const QString photo = p->pictures().first()->filePath();
    ASSERT_FALSE(photo.isEmpty());
    platform::StorePtr db = store().persistentStoreCoordinator();
    {
        // Takes the store's lock for the direct statement and gives it back at the closing brace,
        // before the upload starts and needs the store itself.
        std::lock_guard lock(db->lock());
        // The trigger aborts each UPDATE on the point table, so the uploaded photo's new id cannot
        // be written. It is part of the database and stays until it is dropped, unlike a guard
        // object that ends with its scope.
        ASSERT_TRUE(db->exec(QStringLiteral("CREATE TRIGGER refuseUpdate BEFORE UPDATE ON \"%1\" BEGIN SELECT RAISE(ABORT, 'refused'); END")
                                 .arg(QString::fromLatin1(InterestedPoint::kEntityName))));
    }
    uploader().uploadPoints({p});
    ASSERT_TRUE(waitUntil([&] { return uploads.reports() == 1; }));
    {
        std::lock_guard lock(db->lock());
        ASSERT_TRUE(db->exec(QStringLiteral("DROP TRIGGER refuseUpdate")));
    }
    EXPECT_EQ(uploads.failed, InterestPointList{p});
    EXPECT_TRUE(server().requestsTo("/upipoint").isEmpty()) << "the point waits for its files' ids";
    EXPECT_TRUE(QFileInfo::exists(photo)) << "the stored row still names this file";
    // The object in memory has to agree with the row. If it already named the new path, a later
    // save or deletion would work on a file that is not there.
    EXPECT_EQ(p->pictures().first()->filePath(), photo);
    EXPECT_EQ(p->pictures().first()->fileID(), 0);
    // The photo's id was not kept, so the test cannot ask for one path and looks at several low
    // ids instead.
    for (qint64 id = 1; id <= 4; ++id)
        EXPECT_FALSE(QFileInfo::exists(LocalFileManager::pathForFileId(id, LocalFileManager::Picture))) << id;
    DataBaseManager::pruneObjectCache();
    const InterestPointDataPtr stored = KDInterestedPointManager::manager()->getPointWithId(p->interestPointID());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->pictures().first()->filePath(), photo);
    EXPECT_FALSE(stored->isSynced());
}

TEST_F(InterestPointSync, FailedFileUploadReportsThePointAndGoesOn)
{
    // The file server fails each upload, so the first point cannot get past its files, while the
    // second has none and is not affected.
    server().route("POST", "/f/upfile", [](const HttpRequestRecord &) { return HttpResponse::text("", "text/plain", 500); });
    const InterestPointDataPtr withPhoto = storedPointWithPhotoAndVoice();
    auto plain = point("Plain");
    EXPECT_TRUE(store().addInterestPoint(plain));
    // The failing point goes first; only then does the success of the second one show that the
    // queue moves on.
    uploader().uploadPoints({withPhoto, plain});
    ASSERT_TRUE(waitUntil([&] { return uploads.reports() == 2; }));
    EXPECT_EQ(uploads.failed, InterestPointList{withPhoto});
    EXPECT_FALSE(uploads.errors.first()) << "a file failure carries no server error";
    EXPECT_EQ(uploads.uploaded, InterestPointList{plain});
    EXPECT_FALSE(withPhoto->isSynced());
    EXPECT_TRUE(server().requestsTo("/addipointattch").isEmpty()) << "the plain point has no attachment list";
}

TEST_F(InterestPointSync, CancelKeepsTheServerIdOfAPointRequestAlreadySent)
{
    struct Case { bool withAttachment; bool wantSynced; const char *why; };
    // What decides the outcome is whether anything is left to send after the held reply: without a
    // file the point is complete, with one the attachment list is still missing.
    const Case cases[] = {
        {false, true, "nothing was left to send: the accepted point is backed up"},
        {true, false, "the attachment list is not sent, but the next run updates the same server point"},
    };
    for (const Case &c : cases) {
        uploads.uploaded.clear();
        uploads.failed.clear();
        uploads.errors.clear();
        // Forgets the requests of the previous case, so that the counts below start from zero each
        // time.
        server().clearRequests();
        server().route("POST", "/upipoint", [](const HttpRequestRecord &) {
            return HttpResponse::json(QVariantMap{{"errCode", 0}, {"id", kServerPointId}}).held();
        });
        auto p = point("Held");
        // The picture already has a server file id, 77, so no file upload comes first. The point
        // request goes out at once and only the attachment list remains after it.
        if (c.withAttachment)
            p->setPictureFileInfoArray(QList<KorvaFileInfoPtr>{KorvaFileInfo::initWithFileId(77, LocalFileManager::Picture)});
        EXPECT_TRUE(store().addInterestPoint(p));
        // The second point only waits in the queue behind the held one. Cancelling drops it
        // without a report, which is why a single report is expected in the end.
        uploader().uploadPoints({p, point("queued")});
        ASSERT_TRUE(waitUntil([&] { return server().heldCount() == 1; })) << c.why;
        uploader().pointsCancelUpload();
        EXPECT_TRUE(uploader().uploadPointsQueue().isEmpty()) << c.why;
        EXPECT_EQ(uploads.reports(), 0) << c.why << ": the accepted reply is still to come";

        server().releaseHeld();
        ASSERT_TRUE(waitUntil([&] { return uploads.reports() == 1; })) << c.why;
        // The id is kept even when the point is not synced. Without it the next run would create a
        // second server point.
        EXPECT_EQ(p->upLoadId(), kServerPointId) << c.why;
        EXPECT_EQ(p->isSynced(), c.wantSynced) << c.why;
        EXPECT_EQ(uploads.uploaded.size(), c.wantSynced ? 1 : 0) << c.why;
        EXPECT_TRUE(server().requestsTo("/addipointattch").isEmpty()) << c.why;
        DataBaseManager::pruneObjectCache();
        EXPECT_EQ(KDInterestedPointManager::manager()->getPointWithId(p->interestPointID())->upLoadId(), kServerPointId)
            << c.why << ": the server id is stored";
        EXPECT_FALSE(uploader().isUploading()) << c.why << ": the queued point was dropped";

        // Completes the unfinished case. The two requests counted are the held one and this retry,
        // and the retry carries the stored id in its body.
        if (!c.wantSynced) {
            server().routeJson("POST", "/upipoint", QVariantMap{{"errCode", 0}, {"id", kServerPointId}});
            uploader().uploadPoints({p});
            ASSERT_TRUE(waitUntil([&] { return uploads.uploaded.size() == 1; })) << c.why;
            const auto sent = server().requestsTo("/upipoint");
            ASSERT_EQ(sent.size(), 2) << c.why;
            EXPECT_EQ(uploadedPoint(sent.last()).value("id").toLongLong(), kServerPointId)
                << c.why << ": an update of the server point, not a second one";
        }
    }
}

TEST_F(InterestPointSync, CancelDuringFileUploadsStopsBeforeThePointIsSent)
{
    server().route("POST", "/f/upfile", [](const HttpRequestRecord &) { return HttpResponse::text("9").held(); });
    const InterestPointDataPtr p = storedPointWithPhotoAndVoice();
    uploader().uploadPoints({p});
    // Accepts one or more held requests, so the test does not depend on whether the two files go
    // up together or one after the other.
    ASSERT_TRUE(waitUntil([&] { return server().heldCount() >= 1; }));
    uploader().pointsCancelUpload();
    // Checked without a wait: with no point request sent there is no reply worth waiting for, so
    // cancelling reports the failure at once.
    EXPECT_EQ(uploads.failed, InterestPointList{p}) << "nothing of the point reached the server";
    EXPECT_FALSE(uploader().isUploading());
    server().releaseHeld();
    // Gives the released file replies time to arrive; they must neither set off the point request
    // nor add a second report.
    waitUntil([] { return false; }, 100);
    EXPECT_TRUE(server().requestsTo("/upipoint").isEmpty());
    EXPECT_EQ(uploads.reports(), 1);
}

TEST_F(InterestPointSync, DownloadFailuresAreReportedOncePerPoint)
{
    server().routeJson("GET", "/ipointdetail", QVariantMap{{"errCode", 1}, {"errMsg", "down"}});
    auto a = InterestPointData::create();
    a->setUpLoadId(12);
    auto b = InterestPointData::create();
    // 112 contains the digits of 12, so the two points would be mixed up by code that compares ids
    // as pieces of text.
    b->setUpLoadId(112);
    DownloadRecorder downloads;
    InterestPointDownloader downloader;
    downloader.setDelegate(&downloads);
    downloader.downloadPoints({a, b});
    ASSERT_TRUE(waitUntil([&] { return downloads.reports() == 2; })) << "a failed detail request still ends the run";
    EXPECT_EQ(downloads.failed, (InterestPointList{a, b}));
    const auto request = server().requestsTo("/ipointdetail").first();
    // Both points are asked for in a single request that repeats the key, so one failed reply has
    // to produce two reports.
    EXPECT_EQ(request.queryKeys().count("ids[]"), 2);

    // One missing file out of three: one failure, the point stays stored and synced.
    const qint64 photo = server().addFile("jpg", "image/jpeg");
    const qint64 voice = server().addFile("amr", "audio/amr");
    // File 999 was not added to the server, so fetching it fails while the files before and after
    // it can be loaded.
    const QVariantList files{QVariantMap{{"fileid", photo}, {"filetype", 0}}, QVariantMap{{"fileid", 999}, {"filetype", 0}},
                             QVariantMap{{"fileid", voice}, {"filetype", 1}}};
    const QVariantMap listed{{"id", 12}, {"attchs", files}};
    server().routeJson("GET", "/ipointdetail", QVariantMap{{"errCode", 0}, {"ipoints", QVariantList{listed}}});
    downloads.failed.clear();
    downloader.downloadPoints({a});
    // The failure may be reported while other files are still loading. Waiting for the point's
    // file tasks to end as well, and then handling pending events, gives a wrong second report
    // time to appear.
    ASSERT_TRUE(waitUntil([&] { return downloads.reports() == 1 && downloader.fileTaskOfPointId(12).isEmpty(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(downloads.failed.size(), 1);
    EXPECT_TRUE(downloads.finished.isEmpty());
    const auto stored = store().getInterestPointWithRemoteId(12);
    ASSERT_TRUE(stored);
    // A missing file does not undo the stored point: its data came with the detail reply and
    // matches the server, so it stays synced although the download is reported as failed.
    EXPECT_TRUE(stored->isSynced());
}

// A downloaded point the store refuses is reported failed, and none of its files is fetched.
TEST_F(InterestPointSync, ADownloadTheStoreRefusesIsReportedFailedAndFetchesNoFile)
{
    const qint64 photo = server().addFile("photo-bytes", "image/jpeg");
    const QVariantMap listed{{"id", 12}, {"name", "cloud"}, {"attchs", QVariantList{QVariantMap{{"fileid", photo}, {"filetype", 0}}}}};
    server().routeJson("GET", "/ipointdetail", QVariantMap{{"errCode", 0}, {"ipoints", QVariantList{listed}}});
    auto asked = InterestPointData::create();
    asked->setUpLoadId(12);
    DownloadRecorder downloads;
    InterestPointDownloader downloader;
    downloader.setDelegate(&downloads);
    {
        // Refuses new rows only while the download runs, so the detail request succeeds and the
        // failure comes from storing the point.
        testing_support::RefusedTable refusal(store().persistentStoreCoordinator(),
                                              QString::fromLatin1(InterestedPoint::kEntityName), testing_support::RefusedTable::Inserts);
        downloader.downloadPoints({asked});
        ASSERT_TRUE(waitUntil([&] { return downloads.reports() == 1; }));
    }
    QCoreApplication::processEvents();
    // The report carries the object the caller passed in, since no stored point exists that could
    // take its place.
    EXPECT_EQ(downloads.failed, InterestPointList{asked});
    EXPECT_TRUE(downloads.finished.isEmpty());
    EXPECT_FALSE(store().getInterestPointWithRemoteId(12));
    EXPECT_TRUE(downloader.fileTaskOfPointId(12).isEmpty());
    // Counts requests of any kind, so a file fetched for the refused point would show up here
    // whatever its address.
    EXPECT_EQ(server().requests().size(), 1) << "only the detail was asked for";
}

TEST(InterestPointDownloadLabels, PointsAreToldApartByTheirWholeId)
{
    EXPECT_EQ(InterestPointDownloader::labelFor(12, 7, 0, 47), QStringLiteral("12-7-0-47"));
    // This label starts with "112-", so the prefix "12-" does not match it, though it would be
    // found further inside the text. The dash matters as well: a bare "12" would also match the
    // labels of point 120.
    EXPECT_FALSE(InterestPointDownloader::labelFor(112, 7, 0, 47).startsWith(QStringLiteral("12-")));
}
