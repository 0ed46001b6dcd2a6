/*
 * Runs the helper that adds marks to a track against a real store, with marks from interest
 * points, typed text and photos. Most tests call the helper's answer methods directly, as a picker
 * would, then compare the track in memory, the track read again through the manager, the message
 * on screen and the count of finished actions. Refused saves are produced by a database trigger.
 * The last test opens the pickers themselves, from the helper and from the information editor, and
 * follows the answers back to the screen that asked.
 */
#include "Tracks/Services/Colors/TrackListFixture.h"
#include "Controls/Overlays/ShownMessages.h"

#include "Account/Services/AccountManager.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Core/Files/LocalFileManager.h"
#include "Media/Screens/TrackPhotos/AddPhotosViewController.h"
#include "Platform/Device/PhotoLibrary.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Store/Store.h"
#include "Platform/UI/NavigationController.h"
#include "Points/Screens/List/InterestPointChoiceViewController.h"
#include "Tracks/Screens/Edit/TrackAddPlaceMarkHelper.h"
#include "Tracks/Screens/Edit/TrackInfoEditorViewController.h"
#include "Tracks/Services/FileFormats/MarkAttachment.h"
#include "Tracks/Services/Files/TrackArchiveFiles.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

namespace {

// Returns the path so that a file can be written inside the call that needs it. The bytes are on
// disk by then, since the QFile closes when it goes out of scope. EXPECT is used because ASSERT
// cannot stand in a function that returns a value.
QString writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

// A mark whose file info cannot be read as an attachment gives a default one, so callers can look
// at the fields without a check.
MarkAttachment attachment(const TrackPointDataPtr &mark)
{
    return MarkAttachment::fromFileInfo(mark->fileInfo()).value_or(MarkAttachment{});
}

// A file that cannot be opened reads as empty, so one check for non-empty contents also proves
// that the file exists.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Adds a logged-in user and a screen with a helper to the track list fixture. Tests that do not
// call logIn run logged out.
class TrackAddPlaceMarkTest : public TrackListTest
{
protected:
    void TearDown() override
    {
        // The login is kept in static state, so it would carry over into the next test if it were
        // left on.
        AccountManager::setHasLoggedIn(false);
        TrackListTest::TearDown();
    }

    static void logIn(qint64 uid)
    {
        auto user = std::make_shared<KorvaIMPositionUserInfo>();
        user->uid = uid;
        user->nickName = QStringLiteral("行者");
        AccountManager::saveLoggedUserInfo(user);
        AccountManager::setHasLoggedIn(true);
    }

    // Shows an empty screen and puts the helper on it. The callback counts finished actions in
    // m_actions, which lets a test tell a completed add from one that was refused or had nothing
    // to add.
    TrackAddPlaceMarkHelper *helperFor(const KorvaTrackDataPtr &data)
    {
        auto *root = new platform::ViewController;
        show(root);
        m_root = root;
        return new TrackAddPlaceMarkHelper(root, data, [this] { ++m_actions; }, root);
    }

    // The screen the helper shows its messages on; null until helperFor has run.
    platform::ViewController *m_root = nullptr;
    int m_actions = 0;
};

// The track belongs to user 9 while user 40 is logged in. Adding marks makes 40 the creator and
// moves 9 and the old name to the origin fields.
TEST_F(TrackAddPlaceMarkTest, AnInterestPointBecomesOneMarkPerFileWithItsOwnCopies)
{
    logIn(40);
    const KorvaTrackDataPtr data = storedTrack(QStringLiteral("他人的"));
    data->trackInfo()->setCreaterId(9);
    data->trackInfo()->setCreaterName(QStringLiteral("first"));
    // A status other than 0, so that the reset to 0 after the add can be seen.
    data->trackInfo()->setTrackBackUpMarkStatus(2);
    QTemporaryDir dir;
    auto point = std::make_shared<InterestPointData>();
    point->setName(QStringLiteral("瀑布"));
    point->setCoordinate(30.002, 120.0);
    point->setCreateTime(QDateTime::fromSecsSinceEpoch(qint64(fixtures::kT0 + 5), Qt::UTC));
    point->setVedioFileInfo(KorvaFileInfo::initWithFileAtPath(writeFile(dir.filePath("v.mp4"), "video"), 2));
    // One picture is a local file and the other is known by its server id alone, which are the two
    // cases the copy check below tells apart.
    point->setPictureFileInfoArray(QList<KorvaFileInfoPtr>{
        KorvaFileInfo::initWithFileAtPath(writeFile(dir.filePath("p1.jpg"), "one"), 0),
        KorvaFileInfo::initWithFileId(777, 0)});
    point->setVoiceFileInfo(KorvaFileInfo::initWithFileAtPath(writeFile(dir.filePath("a.amr"), "voice"), 1));
    // A point with no files still has to give one mark.
    auto plain = std::make_shared<InterestPointData>();
    plain->setName(QStringLiteral("凉亭"));

    TrackAddPlaceMarkHelper *helper = helperFor(data);
    helper->didSelectPoints(InterestPointList{point, plain});
    settle();

    // The marks are read through the manager, not from data, so the counts below are about what
    // was saved.
    const TrackPointDataList marks = m_manager->trackDataForTrack(data->trackInfo())->placeMarks();
    // 1 stored mark + 4 for the first point (a video, two pictures, a voice) + 1 for the point
    // without files = 6.
    ASSERT_EQ(marks.size(), 6) << "the stored mark, four of the waterfall and the pavilion";
    QList<qint32> types;
    for (const TrackPointDataPtr &mark : marks)
        if (mark->name() == QStringLiteral("瀑布"))
            types << attachment(mark).fileType;
    EXPECT_EQ(types, (QList<qint32>{2, 0, 0, 1})) << "video, pictures, voice";
    for (const TrackPointDataPtr &mark : marks) {
        if (mark->name() != QStringLiteral("瀑布"))
            continue;
        const MarkAttachment file = attachment(mark);
        if (file.fileId == 777) {
            EXPECT_TRUE(file.storedPath.isEmpty()) << "a server file is shared by its id";
            continue;
        }
        // The temporary folder is deleted when the test ends, and a user may delete a point as
        // well. A mark that used the point's own path would then lose its file.
        EXPECT_FALSE(file.storedPath.startsWith(dir.path())) << "never the point's own file";
        EXPECT_FALSE(contents(file.storedPath).isEmpty());
    }
    EXPECT_TRUE(testing_support::shownMessages(m_root->view()).contains(QStringLiteral("成功添加2个兴趣点到轨迹")));
    EXPECT_EQ(m_actions, 1);
    const KorvaTrackInfoPtr info = data->trackInfo();
    EXPECT_EQ(info->trackBackUpMarkStatus(), 0);
    EXPECT_EQ(info->createrId(), 40);
    EXPECT_EQ(info->originCreaterId(), 9);
    EXPECT_EQ(info->originCreaterName(), QStringLiteral("first"));

    // An empty choice gives a message but does not count as an action, so m_actions stays at 1.
    helper->didSelectPoints(InterestPointList{});
    EXPECT_TRUE(testing_support::shownMessages(m_root->view()).contains(QStringLiteral("没有可添加的兴趣点")));
    EXPECT_EQ(m_actions, 1);
}

TEST_F(TrackAddPlaceMarkTest, TextMarksAreSavedOneByOneAndOwnTracksKeepTheirCreator)
{
    logIn(40);
    const KorvaTrackDataPtr data = storedTrack(QStringLiteral("自己的"));
    data->trackInfo()->setCreaterId(40);
    TrackAddPlaceMarkHelper *helper = helperFor(data);
    // Starts at 1 for the mark that the stored track already has.
    qsizetype expected = 1;
    for (const char *name : {"岔路", "水源"}) {
        auto mark = std::make_shared<TrackPointData>();
        mark->setName(QString::fromUtf8(name));
        mark->setPointType(TrackPointData::kMarkPointType);
        mark->setCoordinate(30.0, 120.0);
        helper->addMarkPointViewControllerDidGeneratedNewPoint(nullptr, mark);
        // The increment comes before the comparison, so the passes expect 2 and then 3 marks.
        // Reading the store inside the loop shows that a mark does not wait for the next one.
        EXPECT_EQ(m_manager->trackDataForTrack(data->trackInfo())->placeMarks().size(), ++expected) << "stored at once";
    }
    EXPECT_EQ(m_manager->trackDataForTrack(data->trackInfo())->placeMarks().size(), 3);
    EXPECT_EQ(m_actions, 2);
    // The creator is already the logged-in user, so there is no earlier creator to keep and the
    // origin stays 0.
    EXPECT_EQ(data->trackInfo()->originCreaterId(), 0) << "one's own track";
}

TEST_F(TrackAddPlaceMarkTest, ImportedPhotoMarksAreStoredAndTheSkippedPhotosSaid)
{
    const KorvaTrackDataPtr data = storedTrack(QStringLiteral("照片"));
    TrackAddPlaceMarkHelper *helper = helperFor(data);
    // The second argument is the number of photos that could not be placed; it appears in the
    // message even when no mark comes with it.
    helper->didSelectPhotos({}, 2);
    EXPECT_EQ(data->placeMarks().size(), 1) << "nothing placed, nothing added";
    EXPECT_EQ(testing_support::lastShownMessage(m_root->view()), QStringLiteral("2张照片无法放到轨迹上"));
    EXPECT_EQ(m_actions, 0);

    auto mark = std::make_shared<TrackPointData>();
    mark->setPointType(TrackPointData::kMarkPointType);
    mark->setCoordinate(fixtures::kLat0, fixtures::kLon0);
    // One mark and one skipped photo: the message names both numbers, and the action counts
    // because something was added.
    helper->didSelectPhotos({mark}, 1);
    EXPECT_EQ(m_manager->trackDataForTrack(data->trackInfo())->placeMarks().size(), 2) << "stored at once";
    EXPECT_EQ(data->trackInfo()->trackBackUpMarkStatus(), 0);
    EXPECT_EQ(testing_support::lastShownMessage(m_root->view()), QStringLiteral("已添加1张照片，1张照片无法放到轨迹上"));
    EXPECT_EQ(m_actions, 1);
}

// A save the store refuses takes the marks back and says so, for each of the three ways in.
TEST_F(TrackAddPlaceMarkTest, ARefusedSaveIsShownAndTheTrackStaysAsStored)
{
    logIn(40);
    const KorvaTrackDataPtr data = storedTrack(QStringLiteral("存不进"));
    data->trackInfo()->setCreaterId(9);
    data->trackInfo()->setTrackBackUpMarkStatus(2);
    // Saves creator 9 and status 2 into the row first, so that the values checked after a refusal
    // are also the stored ones.
    ASSERT_TRUE(m_manager->saveTrackData(data));
    TrackAddPlaceMarkHelper *helper = helperFor(data);
    const QString table = m_manager->DBDataForTrack(data->trackInfo(), false)->entityName();
    platform::StorePtr store = m_manager->persistentStoreCoordinator();
    {
        // The lock is held for this statement alone and released at the end of the block, before
        // the helper starts its own saves.
        std::lock_guard lock(store->lock());
        // The trigger aborts each UPDATE of the track's table, so saving a track that already has
        // a row fails. Inserts are not affected.
        ASSERT_TRUE(store->exec(QStringLiteral("CREATE TRIGGER refuseUpdate BEFORE UPDATE ON \"%1\" BEGIN SELECT RAISE(ABORT, 'refused'); END").arg(table)));
    }
    // Builds a fresh mark for each call, so that one way in cannot pass on a mark that another has
    // already handled.
    auto newMark = [] {
        auto mark = std::make_shared<TrackPointData>();
        mark->setPointType(TrackPointData::kMarkPointType);
        mark->setCoordinate(fixtures::kLat0, fixtures::kLon0);
        return mark;
    };
    const InterestPointDataPtr point = InterestPointData::create();
    point->setCoordinate(fixtures::kLat0, fixtures::kLon0);
    const std::function<void()> ways[] = {
        [&] { helper->addMarkPointViewControllerDidGeneratedNewPoint(nullptr, newMark()); },
        [&] { helper->didSelectPhotos({newMark()}, 0); },
        [&] { helper->didSelectPoints(InterestPointList{point}); },
    };
    for (const std::function<void()> &way : ways) {
        qDeleteAll(m_root->view()->findChildren<ProgressHUD *>()); // each way says it itself
        way();
        EXPECT_EQ(testing_support::lastShownMessage(m_root->view()), QStringLiteral("保存失败"));
        // The mark, the status and the change of creator are all taken back in memory. If one
        // stayed, the next successful save would write it.
        EXPECT_EQ(data->placeMarks().size(), 1);
        EXPECT_EQ(data->trackInfo()->trackBackUpMarkStatus(), 2);
        EXPECT_EQ(data->trackInfo()->createrId(), 9);
        EXPECT_EQ(data->trackInfo()->originCreaterId(), 0);
    }
    EXPECT_EQ(m_actions, 0);
    {
        std::lock_guard lock(store->lock());
        ASSERT_TRUE(store->exec(QStringLiteral("DROP TRIGGER refuseUpdate")));
    }
    // Marks are also kept in a file named after the stored track, so the row alone does not prove
    // that nothing changed. A file that cannot be read counts as 0 marks and fails the check.
    const QString marksFile = TrackDataManager::placeMarksCachePathForTrackFileName(
        m_manager->fileNameForTrackOfStoreID(data->trackInfo()->storeID()));
    EXPECT_EQ(trackfiles::readPlaceMarks(marksFile).value_or(TrackPointDataList()).size(), 1) << "the marks file is as it was";
}

// A track's screens add marks through the helper, the information editor by its rows; both
// open the same three pickers, each answering the screen that opened it.
TEST_F(TrackAddPlaceMarkTest, TheHelperAndTheEditorOpenTheSameThreePickers)
{
    const KorvaTrackDataPtr data = storedTrack(QStringLiteral("两处"));
    // With both place names set, the editor has none to look up.
    data->trackInfo()->setStartPosName(QStringLiteral("北门"));
    data->trackInfo()->setEndPosName(QStringLiteral("南门"));
    TrackAddPlaceMarkHelper *helper = helperFor(data);
    platform::NavigationController *navigation = m_root->navigationController();
    ASSERT_NE(navigation, nullptr);
    // One album photo for the import to place.
    QDir().mkpath(platform::PhotoLibrary::libraryFolder());
    // Any small image will do; it has to be in the library folder before the import screen lists
    // its photos.
    QImage photo(64, 48, QImage::Format_RGB32);
    photo.fill(Qt::darkGreen);
    ASSERT_TRUE(photo.save(QDir(platform::PhotoLibrary::libraryFolder()).filePath(QStringLiteral("view.jpg")), "JPEG"));
    auto *editor = new TrackInfoEditorViewController;
    editor->setTrackData(data);
    editor->setEditingTrack(true);
    navigation->pushViewController(editor, false);
    settle();

    // The values double as row numbers: the editor's lambda opens row int(picker) of section 3, so
    // the order here must follow the rows there.
    enum Picker { Photos, Text, InterestPoints };
    // One way to open the pickers: the screen the answers return to, the object that receives a
    // text mark, and the call that opens a picker. For the helper the last two belong to the
    // helper while the screen is m_root.
    struct Way
    {
        const char *which;
        platform::ViewController *from;
        AddMarkpointDelegate *textDelegate;
        std::function<void(Picker)> open;
    };
    // The editor first: the helper's answers return to the track screen below it.
    const Way ways[] = {
        {"editor", editor, editor,
         [editor](Picker picker) { editor->openRow({3, int(picker)}); }},
        {"helper", m_root, helper,
         [helper](Picker picker) {
             if (picker == Photos)
                 helper->trackAddPicPlaceMarkPoint();
             else if (picker == Text)
                 helper->trackAddTextPlaceMarkPoint();
             else
                 helper->trackAddInterestPointAsPlaceMarkPoint();
         }},
    };
    for (const Way &way : ways) {
        SCOPED_TRACE(way.which);
        // Each pass starts with its own screen on top. For the helper this also takes the editor
        // off the stack.
        navigation->popToViewController(way.from, false);
        settle();

        way.open(Photos);
        settle();
        auto *import = qobject_cast<AddPhotosViewController *>(navigation->topViewController());
        ASSERT_NE(import, nullptr);
        ASSERT_TRUE(import->trackData());
        EXPECT_EQ(import->trackData()->trackSegments().size(), data->trackSegments().size());
        ASSERT_FALSE(import->photosArray().isEmpty());
        import->selectedAsset(nullptr, import->photosArray().first());
        import->finishSelection();
        // The import works on background queues and hands its result to the main thread, so each
        // round waits for the queues and then runs the pending events. One without the other could
        // leave the import screen on top.
        ASSERT_TRUE(testing_support::waitUntil([&] {
            platform::Dispatch::waitForGlobalQueues(100);
            QApplication::processEvents();
            return navigation->topViewController() == way.from;
        })) << "the imported marks go back to the screen that asked";
        settle();

        way.open(Text);
        settle();
        auto *marks = qobject_cast<SplitTrackViewController *>(navigation->topViewController());
        ASSERT_NE(marks, nullptr);
        EXPECT_TRUE(marks->isAddTextMarkMode());
        EXPECT_EQ(marks->trackData(), data);
        EXPECT_EQ(marks->addMarkPointDelegate(), way.textDelegate);
        if (way.from == editor)
            testing_support::renderToPng(*m_window, QStringLiteral("Tracks/SplitTrackViewController-text-mark"));
        // No text mark is made here, so the screen has to be closed by hand before the next picker
        // opens.
        navigation->popToViewController(way.from, false);
        settle();

        way.open(InterestPoints);
        settle();
        // This picker is presented inside a navigation controller of its own, so it is looked for
        // there and not on the stack. value(0) gives null for an empty list, which the next ASSERT
        // reports.
        auto *presented = qobject_cast<platform::NavigationController *>(navigation->presentedViewController());
        ASSERT_NE(presented, nullptr);
        auto *choice = qobject_cast<InterestPointChoiceViewController *>(presented->viewControllers().value(0));
        ASSERT_NE(choice, nullptr);
        EXPECT_EQ(choice->selectionMode(), quint32(InterestPointChoiceViewController::Multiple));
        navigation->dismissViewController(false);
        settle();
    }
}
