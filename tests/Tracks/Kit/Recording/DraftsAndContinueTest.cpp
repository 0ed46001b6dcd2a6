/*
 * Runs the draft list and the continue-recording helper against real files and a real store, and
 * checks what the user is told as well as what is left behind. The draft tests write point records
 * into the recordings folder, hand a path to the draft screen, then read back the store, the
 * alerts and the folder. The continue tests store a short track, place the fake position near or
 * far from its end, and read the recorder's status and the track's summary. The tests share the
 * fixture's alertAnswer, which sets the reply before a call, and its alerts and messages, which
 * collect texts; settle() lets an answered question take effect before results are read.
 */
#include "Tracks/Services/Recording/RecordingFixture.h"
#include "support/CategoryLog.h"
#include "support/FileSizeLimit.h"

#include "Tracks/Services/Files/TrackArchiveFiles.h"
#include "Navigation/Services/Engine/NavigationManager.h"
#include "Navigation/Services/Records/TrackNavigationData.h"
#include "Tracks/Kit/Recording/RecordingDraftViewController.h"
#include "Tracks/Screens/Recording/TrackContinueRecordHelper.h"
#include "Tracks/Services/Store/TrackDataManager.h"
#include "Tracks/Services/FileFormats/MarkAttachment.h"
#include "Core/Files/LocalFileManager.h"
#include "Platform/Store/ObjectId.h"
#include "Tracks/Services/Files/TrackDataCache.h"
#include "Tracks/Services/Store/DBTrackInfo.h"

#include <QDir>
#include <QFile>

namespace {
// Writes count records back to back, without a header. Record i lies 0.0001 degrees of latitude
// (about 11 m) north of the one before it and 10 s later, so 100 records starting at t0 end at t0
// + 990. Opening with WriteOnly replaces an existing file. A failed ASSERT_TRUE returns from this
// helper alone: the test is marked as failed, but the calling test goes on.
void writeRecords(const QString &path, int count, double t0)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    for (int i = 0; i < count; ++i) {
        TrackPointRecord r{30.0 + i * 0.0001, 120.0, 100, 1, 5, t0 + i * 10};
        // sizeof gives the full record length below because bytes is an array; through a pointer
        // it would give the pointer's size.
        char bytes[TrackPointRecord::kSize];
        r.toBytes(bytes);
        file.write(bytes, sizeof bytes);
    }
}
} // namespace

// Four files are written and two rows are expected. The recorder's current points file and the
// marks file must stay out of the list, while a name ending in (1) is a draft of its own.
TEST_F(RecordingTest, DraftListShowsEarlierRecordingsOnly)
{
    const QDir folder(TrackRecordingManager::recordingsFolder());
    const double t = double(m_t0.toSecsSinceEpoch());
    writeRecords(TrackRecordingManager::trackPointsFilePath(), 3, t);
    writeRecords(folder.filePath(QStringLiteral("20160501081500.points")), 100, t);
    // The temporary QFile creates an empty file when it opens and closes it at the end of the
    // statement. It shares its base name with a points file and must not become a third row.
    QFile(folder.filePath(QStringLiteral("20160501081500.marks"))).open(QIODevice::WriteOnly);
    writeRecords(folder.filePath(QStringLiteral("20160501081500(1).points")), 1, t);

    RecordingDraftViewController screen;
    screen.loadViewIfNeeded();
    QStringList names;
    for (const QString &path : screen.historyRecordings())
        names.append(QFileInfo(path).fileName());
    // Sorted because the order of the list is not what is checked here. The character '(' comes
    // before '.', so the (1) file is first in the expected list.
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("20160501081500(1).points"), QStringLiteral("20160501081500.points")}));
    EXPECT_EQ(screen.numberOfRowsInSection(screen.tableView(), 0), 2);
    EXPECT_TRUE(RecordingDraftViewController::disPlayNameForFileAtUrl(screen.historyRecordings().first())
                    .startsWith(QStringLiteral("草稿创建于 ")));
}

// The same draft is declined once and agreed to twice. Each agreement stores another track, so
// creating one neither uses the draft up nor removes its file. A draft with a single record and a
// path without a file are then turned down with different messages, and the count stays at 2.
TEST_F(RecordingTest, ADraftBecomesATrackOnlyWhenConfirmedAndWhenItHasPoints)
{
    const QDir folder(TrackRecordingManager::recordingsFolder());
    const QString hundred = folder.filePath(QStringLiteral("20160501081500.points"));
    const QString single = folder.filePath(QStringLiteral("20160502090000.points"));
    writeRecords(hundred, 100, double(m_t0.toSecsSinceEpoch()));
    writeRecords(single, 1, double(m_t0.toSecsSinceEpoch()));

    // The conversion by itself, with no screen and no question. The 100 records become one
    // segment, and the track name ends with the time spelled by the file name: 20160501081500
    // reads as 2016-05-01 08:15:00.
    const KorvaTrackDataPtr data = RecordingDraftViewController::trackDataFromDraft(hundred);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->trackSegments().size(), 1);
    EXPECT_EQ(data->trackInfo()->pointNum(), 100u);
    EXPECT_TRUE(data->placeMarks().isEmpty());
    EXPECT_TRUE(data->trackInfo()->trackName().endsWith(QStringLiteral("2016-05-01 08:15:00")));

    RecordingDraftViewController screen;
    auto store = TrackDataManager::manager();
    // An answer of 0 declines the question and 1 agrees to it. The value stays set until it is
    // changed, so the later calls in this test are all answered with 1.
    alertAnswer = 0;
    screen.createTrackFromFileAtUrl(hundred);
    settle();
    EXPECT_EQ(store->numberOfLocalTracks(), 0);
    alertAnswer = 1;
    screen.createTrackFromFileAtUrl(hundred);
    settle();
    screen.createTrackFromFileAtUrl(hundred);
    settle();
    EXPECT_EQ(store->numberOfLocalTracks(), 2);
    EXPECT_TRUE(QFile::exists(hundred));

    // The answer is still "yes" here, so it is the draft's content and not the user that keeps the
    // track from being stored.
    screen.createTrackFromFileAtUrl(single);
    settle();
    EXPECT_EQ(alerts.last(), QStringLiteral("该草稿没有坐标信息"));
    // There is no settle() after this call: the message about the absent file has to be out by the
    // time the call returns.
    screen.createTrackFromFileAtUrl(folder.filePath(QStringLiteral("missing.points")));
    EXPECT_EQ(alerts.last(), QStringLiteral("没有数据，无法创建轨迹"));
    EXPECT_EQ(store->numberOfLocalTracks(), 2);
}

// A draft's mark photos are copied for the track only once the user agrees, and every copy is
// checked: one that cannot be made (a full disk) stores no track and leaves no copy, the
// draft keeping its own photo; with room the track gets a photo of its own.
TEST_F(RecordingTest, ADraftsMarkPhotosAreCopiedCheckedAndOnlyForAStoredTrack)
{
    const QDir folder(TrackRecordingManager::recordingsFolder());
    const QString points = folder.filePath(QStringLiteral("20160503070000.points"));
    writeRecords(points, 10, double(m_t0.toSecsSinceEpoch()));
    // The size matters: 64 KiB cannot be copied whole under the 16 KiB limit set further down. The
    // known content lets the finished copy be compared byte for byte at the end.
    const QString photo = LocalFileManager::saveLocalGeneratedData(QByteArray(64 * 1024, 'j'), LocalFileManager::Picture);
    ASSERT_FALSE(photo.isEmpty());
    auto mark = std::make_shared<TrackPointData>();
    mark->setPointType(TrackPointData::kMarkPointType);
    mark->setName(QStringLiteral("waterfall"));
    mark->setCoordinate(30.0, 120.0);
    MarkAttachment attachment;
    attachment.storedPath = photo;
    mark->setFileInfo(attachment.toFileInfo());
    QString error;
    // The marks file has the same base name as the points file, 20160503070000, which is how the
    // two belong to one draft.
    ASSERT_TRUE(trackfiles::writePlaceMarks({mark}, folder.filePath(QStringLiteral("20160503070000.marks")), &error)) << error.toStdString();
    const QDir pictures(LocalFileManager::folderUrlForFileType(LocalFileManager::Picture));
    // The folder's listing before the first try. Comparing whole listings finds a partly written
    // file under an unknown name as well as a complete copy.
    const QStringList before = pictures.entryList(QDir::Files);

    RecordingDraftViewController screen;
    auto store = TrackDataManager::manager();
    alertAnswer = 0;
    screen.createTrackFromFileAtUrl(points);
    settle();
    EXPECT_EQ(pictures.entryList(QDir::Files), before) << "no copy for a track the user did not want";

    alertAnswer = 1;
    {
        // The limit lasts for this block, so the same call after it has room again. settle()
        // belongs inside the block too, or work put off until then could run without the limit.
        testing_support::FileSizeLimit full(16 * 1024);
        ASSERT_TRUE(full.isActive());
        screen.createTrackFromFileAtUrl(points);
        settle();
    }
    EXPECT_EQ(alerts.last(), QStringLiteral("保存失败"));
    EXPECT_EQ(store->numberOfLocalTracks(), 0);
    EXPECT_EQ(pictures.entryList(QDir::Files), before) << "no part of a copy is left";
    EXPECT_TRUE(QFile::exists(photo));

    screen.createTrackFromFileAtUrl(points);
    settle();
    ASSERT_EQ(store->numberOfLocalTracks(), 1);
    // A failed read and an empty result both end as a null pointer here: value_or supplies an
    // empty list and value(0) gives a default element for it. The assertion that follows then
    // reports either case instead of a crash.
    const KorvaTrackInfoPtr track = store->allTrackRecordWithStoreMark(KorvaTrackInfo::StoreMarkTrack, {0, 10}).value_or(KorvaTrackInfoList()).value(0);
    ASSERT_TRUE(track);
    const TrackMarkListPtr marks = store->placeMarksForTrack(track);
    ASSERT_TRUE(marks);
    ASSERT_EQ(marks->size(), 1);
    const QString copy = TrackDataManager::attachmentPathResolver()(*marks->first()->fileInfo());
    // Canonical paths are compared so that one file reached through two spellings or a link still
    // counts as the same photo. The canonical path of a file that does not exist is empty and
    // would differ as well; opening the copy below rules that out.
    EXPECT_NE(QFileInfo(copy).canonicalFilePath(), QFileInfo(photo).canonicalFilePath()) << "a photo of its own";
    QFile copied(copy);
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly)) << "the track finds its photo";
    EXPECT_EQ(copied.readAll(), QByteArray(64 * 1024, 'j'));
}

// The points are the draft: a marks file that is missing or cannot be read gives a track of
// those points without marks, and the draft's files stay as they were.
TEST_F(RecordingTest, ADraftWithoutReadableMarksBecomesATrackWithoutMarks)
{
    const QDir folder(TrackRecordingManager::recordingsFolder());
    const struct
    {
        const char *name;
        // Without a value no marks file is written at all. An empty QByteArray would be a
        // different case, since it would still create a file.
        std::optional<QByteArray> marks;
    } cases[] = {{"20160504070000", QByteArray("damaged")}, {"20160505070000", std::nullopt}};
    auto store = TrackDataManager::manager();
    int made = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString points = folder.filePath(QString::fromLatin1(c.name) + QStringLiteral(".points"));
        const QString marksPath = folder.filePath(QString::fromLatin1(c.name) + QStringLiteral(".marks"));
        writeRecords(points, 10, double(m_t0.toSecsSinceEpoch()));
        if (c.marks) {
            QFile marks(marksPath);
            ASSERT_TRUE(marks.open(QIODevice::WriteOnly));
            marks.write(*c.marks);
        }
        RecordingDraftViewController screen;
        screen.loadViewIfNeeded();
        // Cleared in each round, so that the alert checked below cannot be left over from the
        // round before.
        alerts.clear();
        alertAnswer = 1;
        screen.createTrackFromFileAtUrl(points);
        settle();
        ASSERT_FALSE(alerts.isEmpty());
        // The question must also be the last alert: a complaint about the marks or a failed save
        // after it would show up here.
        EXPECT_TRUE(alerts.last().startsWith(QStringLiteral("您确定要创建轨迹"))) << alerts.last().toStdString();
        // made is raised inside the assertion, which evaluates its arguments once. Each round has
        // to add exactly one track.
        ASSERT_EQ(store->numberOfLocalTracks(), ++made);
        const KorvaTrackInfoList tracks = store->allTrackRecordWithStoreMark(KorvaTrackInfo::StoreMarkTrack, {0, 10}).value_or(KorvaTrackInfoList());
        // In the second round the store holds both tracks, so the right one is picked by the time
        // in its name: 20160505070000 is searched for as 2016-05-05 07:00:00.
        const auto track = std::find_if(tracks.cbegin(), tracks.cend(), [&](const KorvaTrackInfoPtr &t) {
            return t->trackName().contains(QDateTime::fromString(QString::fromLatin1(c.name), QStringLiteral("yyyyMMddHHmmss"))
                                               .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        });
        ASSERT_NE(track, tracks.cend());
        EXPECT_EQ((*track)->pointNum(), 10u);
        const TrackMarkListPtr marks = store->placeMarksForTrack(*track);
        EXPECT_TRUE(!marks || marks->isEmpty());
        EXPECT_TRUE(QFile::exists(points));
        if (c.marks) {
            QFile kept(marksPath);
            ASSERT_TRUE(kept.open(QIODevice::ReadOnly)) << "the draft keeps its marks file";
            EXPECT_EQ(kept.readAll(), *c.marks);
        } else {
            EXPECT_FALSE(QFile::exists(marksPath)) << "no marks file is made for the draft";
        }
    }
}

// Adds what the continue tests share: a stored track that belongs to somebody else, a way to read
// its row apart from the summary in memory, and a fake position. The position keeps the track's
// longitude, so the distance to the track's end is a difference in latitude alone.
class ContinueTest : public RecordingTest
{
protected:
    // A stored two-point track ending at endLatitude, by creator 1001.
    KorvaTrackDataPtr storedTrack(double endLatitude = kLatitude, bool timed = true)
    {
        // An untimed track has 0 as the time of both points, which is what the helper refuses it
        // for. A timed one starts 3600 s before m_t0 and ends 60 s later, so its last point is 59
        // minutes older than m_t0.
        const double t = timed ? double(m_t0.addSecs(-3600).toSecsSinceEpoch()) : 0;
        TrackPointRecord points[] = {{endLatitude - 0.001, kLongitude, 100, 1, 5, t},
                                     {endLatitude, kLongitude, 100, 1, 5, timed ? t + 60 : 0}};
        KorvaTrackInfoPtr info = KorvaTrackInfo::create();
        info->setStoreMark(KorvaTrackInfo::StoreMarkTrack);
        info->setCreaterId(1001);
        info->setCreaterName(QStringLiteral("first author"));
        // The server ids and the platform are set to recognisable values, so that a test can tell
        // whether continuing the track cleared them or left them alone.
        info->setTrackId(77);
        info->setSportId(88);
        info->setPlatform(QStringLiteral("ios"));
        KorvaTrackDataPtr data = KorvaTrackData::create({TrackSegment(points, 2)}, TrackPointDataList(), info);
        data->updateTrackInfoWithDataStatistics();
        // EXPECT_TRUE is needed because ASSERT_TRUE returns without a value and cannot be used in
        // a function that returns one. After a failed save the data is still returned, with the
        // failure already recorded.
        EXPECT_TRUE(TrackDataManager::manager()->saveTrackData(data));
        return data;
    }

    // The summary as the store's row holds it, not the cached object the screens share.
    static KorvaTrackInfoPtr storedRow(const QString &storeId)
    {
        // Looks the row up by its id in the store's context and wraps it to get a summary. The
        // result is null when the row does not exist, so callers have to check it before use.
        const auto store = TrackDataManager::manager();
        const platform::ManagedObjectPtr row =
            store->context()->existingObjectWithID(platform::ObjectId::fromUriRepresentation(storeId));
        return row ? DBTrackInfo(row).trackInfo() : nullptr;
    }

    // Tests pass kLatitude plus metres divided by 111319.49, the metres in one degree: 501 m
    // becomes about 0.0045 degrees.
    static void standAt(double latitude)
    {
        KRLocationService::sharedService().refrashFakeLocation(platform::Location(latitude, kLongitude));
    }
};

// The untimed track is refused for its missing times although a recording is running, so that
// check comes before the one for a recording. The other refusals each get the state that causes
// them: a paused recording, navigation along this track, and a track shown on the map. None of
// them may start the recorder, which the last line checks.
TEST_F(ContinueTest, RefusalsComeInTheirOrder)
{
    const KorvaTrackDataPtr untimed = storedTrack(kLatitude, false);
    start();
    TrackContinueRecordHelper first(nullptr, untimed);
    first.continueTrack();
    EXPECT_EQ(messages.last(), QStringLiteral("轨迹缺乏时间信息, 不能进行续航"));

    const KorvaTrackDataPtr timed = storedTrack();
    TrackContinueRecordHelper busy(nullptr, timed);
    // Paused is still in progress: the helper has to refuse just as it would while points are
    // being recorded.
    recorder().pauseRecording();
    busy.continueTrack();
    EXPECT_EQ(messages.last(), QStringLiteral("有正在记录的轨迹时，不能进行续航"));
    recorder().stopRecording();

    // Navigating along the track, as the track detail starts it: the stored row read again is
    // the same track, another track is not.
    NavigationManager &navigation = NavigationManager::sharedManager();
    const KorvaTrackInfoPtr row = TrackDataManager::manager()->trackFromURIRepresentation(timed->trackInfo()->storeID());
    ASSERT_TRUE(row);
    navigation.startNavigationTo(std::nullopt, row, std::make_shared<TrackNavigationData>(), nullptr);
    ASSERT_EQ(navigation.status(), NavigationManager::Running);
    busy.continueTrack();
    EXPECT_EQ(messages.last(), QStringLiteral("请先取消轨迹导航再进行续航操作"));
    const KorvaTrackDataPtr other = storedTrack();
    // Shown on the map, so this track is refused too, but for another reason. The text of the
    // message then tells which check stopped it while navigation along the first track is still
    // running.
    other->trackInfo()->setTrackLoadOnMapStatus(1);
    TrackContinueRecordHelper elsewhere(nullptr, other);
    elsewhere.continueTrack();
    EXPECT_EQ(messages.last(), QStringLiteral("此轨迹已经加载地图，取消加载才能续航")) << "only the navigated track is refused";
    // Once navigation has ended, the helper that was just refused because of it gets as far as the
    // check for a loaded track.
    navigation.stopNavigation();
    timed->trackInfo()->setTrackLoadOnMapStatus(1);
    busy.continueTrack();
    EXPECT_EQ(messages.last(), QStringLiteral("此轨迹已经加载地图，取消加载才能续航"));
    EXPECT_EQ(recorder().recrodingStatus(), TrackRecordingManager::Idle);
}

// Declining leaves the recorder idle, agreeing starts it on the stored track. The summary then
// changes hands: 1001 moves from creator to origin creator, 2002 becomes the creator, and the
// server ids and the platform are cleared.
TEST_F(ContinueTest, FarFromTheEndItAsksAndThenHandsTheTrackToTheNewUser)
{
    const KorvaTrackDataPtr track = storedTrack();
    track->trackInfo()->setTrackLoadOnMapStatus(2); // loaded but hidden may be continued
    // The two names differ so that a mix-up is noticed: the creator's name has to be the second
    // one, as shown to others.
    loggedInUser = RecordingUser{2002, QStringLiteral("me"), QStringLiteral("me as shown")};
    // One metre beyond the 500 m named in the question.
    standAt(kLatitude + 501.0 / 111319.49);
    TrackContinueRecordHelper helper(nullptr, track);
    alertAnswer = 0;
    helper.continueTrack();
    settle();
    EXPECT_EQ(alerts.last(), QStringLiteral("当前点距离历史轨迹终点大于500米，是否现在开始续航？"));
    EXPECT_EQ(recorder().recrodingStatus(), TrackRecordingManager::Idle);

    alertAnswer = 1;
    helper.continueTrack();
    settle();
    EXPECT_EQ(recorder().recrodingStatus(), TrackRecordingManager::Recording);
    const KorvaTrackInfoPtr info = track->trackInfo();
    EXPECT_TRUE(info->isRecording());
    EXPECT_EQ(info->trackBackUpMarkStatus(), 0);
    EXPECT_EQ(info->originCreaterId(), 1001);
    EXPECT_EQ(info->originCreaterName(), QStringLiteral("first author"));
    EXPECT_EQ(info->createrId(), 2002);
    EXPECT_EQ(info->createrName(), QStringLiteral("me as shown")) << "a continued track names the user as shown";
    // The server's track stays the first author's: the continued one is uploaded as a new track.
    EXPECT_EQ(info->trackId(), 0);
    EXPECT_EQ(info->sportId(), 0);
    EXPECT_TRUE(info->platform().isEmpty());
    const KorvaTrackInfoPtr row = storedRow(info->storeID());
    ASSERT_TRUE(row);
    // It has to be a different object, or the checks on the row would only repeat those on the
    // summary in memory.
    ASSERT_NE(row, info);
    EXPECT_EQ(row->trackId(), 0) << "the stored row holds no server id either";
    EXPECT_EQ(row->createrId(), 2002);
    EXPECT_TRUE(row->isRecording());
    // The two stored points plus the user's own position as the first new point.
    EXPECT_EQ(recorder().recordedPointsCount(), 3u);
}

// 499 m is one metre inside the limit, so no question may appear and the recording starts at once.
// With nobody logged in, creator 1001 is replaced by 0 and an empty name instead of staying in
// place.
TEST_F(ContinueTest, NearTheEndItStartsWithoutAskingAndLoggedOutLeavesNoCreator)
{
    const KorvaTrackDataPtr track = storedTrack();
    standAt(kLatitude + 499.0 / 111319.49);
    TrackContinueRecordHelper helper(nullptr, track);
    helper.continueTrack();
    settle();
    EXPECT_TRUE(alerts.isEmpty());
    EXPECT_EQ(recorder().recrodingStatus(), TrackRecordingManager::Recording);
    EXPECT_EQ(track->trackInfo()->createrId(), 0);
    EXPECT_TRUE(track->trackInfo()->createrName().isEmpty());
}

// A track the recorder cannot read whole is recorded as a new track: the helper leaves the
// stored one as it was, the server's ids, backup state and author, and not being continued.
TEST_F(ContinueTest, ATrackNotReadWholeKeepsItsSummaryWhenContinued)
{
    const KorvaTrackDataPtr track = storedTrack();
    const KorvaTrackInfoPtr info = track->trackInfo();
    // A state other than the default goes into memory and, through the save below, into the row. A
    // reset in either place would then be seen.
    info->setTrackBackUpMarkStatus(2);
    auto store = TrackDataManager::manager();
    ASSERT_TRUE(store->saveTrackRecord(info));
    const QString name = store->fileNameForTrackOfStoreID(info->storeID());
    {
        QFile points(TrackDataManager::pointsCachePathForTrackFileName(name));
        ASSERT_TRUE(points.open(QIODevice::WriteOnly));
        points.write("not a track file of this program");
    }
    // With the points still cached, the recorder could be handed the good copy from memory and
    // never meet the damaged file.
    TrackDataCache::shared().removeAll();
    loggedInUser = RecordingUser{2002, QStringLiteral("me"), QStringLiteral("me as shown")};
    standAt(kLatitude);

    TrackContinueRecordHelper helper(nullptr, track);
    helper.continueTrack();
    settle();
    ASSERT_EQ(recorder().recrodingStatus(), TrackRecordingManager::Recording);
    EXPECT_TRUE(messages.contains(QStringLiteral("原轨迹无法完整读取，本次记录将另存为新轨迹")));
    // An empty id means that the running recording is tied to no stored track, so saving it cannot
    // replace the old one.
    EXPECT_TRUE(recorder().recordingTrackStoreId().isEmpty());
    const KorvaTrackInfoPtr row = storedRow(info->storeID());
    ASSERT_TRUE(row);
    ASSERT_NE(row, info);
    // The shared summary and the freshly read row go through the same checks. An origin creator of
    // 0 shows that the handover to user 2002 did not even begin.
    for (const KorvaTrackInfoPtr &summary : {info, row}) {
        SCOPED_TRACE(summary == info ? "in memory" : "stored");
        EXPECT_FALSE(summary->isRecording()) << "it may still be deleted";
        EXPECT_EQ(summary->trackId(), 77);
        EXPECT_EQ(summary->sportId(), 88);
        EXPECT_EQ(summary->platform(), QStringLiteral("ios"));
        EXPECT_EQ(summary->trackBackUpMarkStatus(), 2);
        EXPECT_EQ(summary->createrId(), 1001);
        EXPECT_EQ(summary->createrName(), QStringLiteral("first author"));
        EXPECT_EQ(summary->originCreaterId(), 0);
    }

    // Saved, the recording is a track of its own and the stored one keeps its row.
    feed(fix(0, 20));
    feed(fix(6, 30));
    // Stays null unless the recorder reports a saved track, which the assertion after settle()
    // relies on.
    KorvaTrackDataPtr saved;
    recorder().stopCurrentTrackRecordingTaskBySaveType(TrackRecordingManager::SaveTrackOnly,
                                                       [&](const KorvaTrackDataPtr &d) { saved = d; });
    settle();
    ASSERT_TRUE(saved);
    EXPECT_NE(saved->trackInfo()->storeID(), info->storeID());
    EXPECT_EQ(storedRow(info->storeID())->trackId(), 77);
}

namespace {
// The warnings of the recorder's category while it lives.
struct RecordingWarnings : testing_support::CategoryLog
{
    RecordingWarnings() : CategoryLog("pendari.recording", true) {}
};
} // namespace

// Nobody can answer a question without a presenter, so each is refused: nothing is stopped,
// continued or created, and the missing presenter is in the log.
TEST_F(ContinueTest, WithoutAnAlertPresenterEveryQuestionIsRefused)
{
    // The three things that will lead to a question are prepared while a presenter still exists: a
    // stored track to continue, a draft, and a running recording.
    const KorvaTrackDataPtr track = storedTrack();
    const QString draft = QDir(TrackRecordingManager::recordingsFolder()).filePath(QStringLiteral("20160501081500.points"));
    writeRecords(draft, 10, double(m_t0.toSecsSinceEpoch()));
    start();
    feed(fix(0, 0));
    feed(fix(1, 6)); // 60 m: "yes" would save it
    // An empty function stands for the absent presenter. Warnings are collected from here on, so
    // the count at the end covers the three questions and not the set-up.
    TrackRecordingManager::links().showAlert = {};
    RecordingWarnings warnings;

    bool stopped = false;
    recorder().stopCurrentTrackRecordingTaskBySaveType(TrackRecordingManager::SaveTrackOnly,
                                                       [&stopped](const KorvaTrackDataPtr &) { stopped = true; });
    EXPECT_FALSE(stopped) << "the stop confirmation";
    EXPECT_EQ(recorder().recrodingStatus(), TrackRecordingManager::Recording);
    // Stopped without a question. If the recording went on, the helper below would refuse because
    // of it, and the question about the distance would never come up.
    recorder().stopRecording();

    standAt(kLatitude + 501.0 / 111319.49);
    TrackContinueRecordHelper helper(nullptr, track);
    helper.continueTrack();
    settle();
    EXPECT_EQ(recorder().recrodingStatus(), TrackRecordingManager::Idle) << "the question far from the end";

    RecordingDraftViewController screen;
    screen.createTrackFromFileAtUrl(draft);
    settle();
    EXPECT_EQ(TrackDataManager::manager()->numberOfLocalTracks(), 1) << "the draft's question; only the stored track";

    // One line for each question: stopping, continuing from afar and creating from the draft.
    EXPECT_EQ(warnings.lines().filter(QStringLiteral("no alert presenter")).size(), 3) << warnings.lines().join(u'\n').toStdString();
    EXPECT_EQ(editorsShown, 0);
}
