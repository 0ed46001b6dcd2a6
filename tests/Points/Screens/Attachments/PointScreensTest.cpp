// The interest point screens end to end: a point made in the editor with a photo, a voice
// note and a video, changed, moved, searched, exported, backed up to the loopback server and
// browsed; folder moves that would put a folder inside itself; the cloud list past its first
// page; and the me-page entry that opens it all.

#include "Controls/Style/Palette.h"
#include "Points/Services/Model/PointsTestFixture.h"

#include "Base/Network/InternetReachability.h"
#include "Controls/Alerts/QXAlertView.h"
#include "Controls/Buttons/ImageTittledButton.h"
#include "Controls/Buttons/KRWebImageButton.h"
#include "Controls/Images/ASImageScrollView.h"
#include "Controls/Overlays/LoadingViewHUD.h"
#include "Controls/Overlays/TaskProgressView.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Views/BottomView.h"
#include "Account/Services/AccountManager.h"
#include "Core/Setting/SettingManager.h"
#include "Map/Services/Data/KRMapViewData.h"
#include "Map/Services/Data/KRPointAnnotation.h"
#include "Map/Kit/MapScreen/QXMapView.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/DocumentInteraction.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Keyboard.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Window.h"
#include "Points/Screens/Attachments/FileInfoDetailView.h"
#include "Points/Screens/Attachments/InterestAttachmentBrowserViewController.h"
#include "Points/Screens/Cells/InterestPointCell.h"
#include "Points/Screens/Cells/SelectInterestPointCell.h"
#include "Points/Screens/Detail/LocalPointDetailViewController.h"
#include "Points/Screens/Editor/PoiEditorViewController.h"
#include "Points/Kit/Editor/PoiMediaSource.h"
#include "Points/Screens/List/InterestPointChoiceViewController.h"
#include "Points/Logic/List/LocalPointStoreActions.h"
#include "Points/Screens/List/MainInterestPointViewController.h"
#include "Points/Screens/List/MoveToPointViewController.h"
#include "Points/Screens/List/NewCloudInterestPointViewController.h"
#include "Points/Screens/List/NewLocalInterestPointViewController.h"
#include "Points/Screens/List/SearchLocalInterestPointViewController.h"
#include "Points/Screens/List/SearchLocalPointsViewController.h"
#include "Points/Screens/Location/LocationBottomView.h"
#include "Points/Screens/Map/MapViewController.h"
#include "Points/Screens/Types/PointTypeSelectViewController.h"
#include "Points/Services/Store/InterestedPoint.h"
#include "Points/Services/Upload/InterestPointUploader.h"
#include "Profile/Services/Experience/ExperiInfoDataManager.h"
#include "Share/ShareRoutes.h"
#include "Toolbox/Services/Alarm/AlarmUtility.h"
#include "Toolbox/Services/Alarm/KDLocationAlarmManager.h"
#include "Tracks/Services/FileFormats/RouteCreateKml.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"
#include "support/RefusedTable.h"

#include <optional>
#include "support/TestUtilities.h"

#include "Controls/Overlays/ShownMessages.h"
#include "Platform/UI/UiTestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>

#include <functional>

using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::renderToPng;
using testing_support::waitUntil;

namespace {

// Hands the editor what a camera, a microphone and a video camera would.
class ScriptedMediaSource : public PoiMediaSource
{
public:
    explicit ScriptedMediaSource(QString folder) : m_folder(std::move(folder)) {}

    // Ignores how many photos were asked for and gives one each time, a real JPEG so that it can
    // be decoded. The callback runs before this method returns, so a test sees the photo without
    // waiting for a picker.
    void pickPhotos(int, platform::ViewController *, PhotosPicked picked) override
    {
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(QColor(30, 120, 200));
        // The counter is raised before it is used, so names start at picked-1.jpg and a second
        // pick does not overwrite the first.
        const QString path = m_folder + QStringLiteral("/picked-%1.jpg").arg(++m_photos);
        image.save(path, "JPG");
        picked({path});
    }
    // Hands over two forms of one recording: 70 bytes of AMR data (a 6 byte header and 64 more)
    // and the path of the raw recording. The failure callback is never called. The raw file is
    // closed before the callback runs, so its bytes are on disk by then.
    void recordVoice(platform::ViewController *, VoiceRecorded recorded, VoiceFailed) override
    {
        const QString path = m_folder + QStringLiteral("/recorder.caf");
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write("raw-pcm");
        file.close();
        recorded(QByteArray("#!AMR\n") + QByteArray(64, '\x3c'), path);
    }
    // Unlike the photo and the raw voice file, which lie in the test's own folder, the video is
    // written through LocalFileManager and so already has a managed path when the editor gets it.
    void recordVideo(platform::ViewController *, VideoRecorded recorded) override
    {
        const QString path = LocalFileManager::saveLocalGeneratedData("mp4-bytes", LocalFileManager::Video);
        recorded(KorvaFileInfo::initWithFileAtPath(path, LocalFileManager::Video));
    }

private:
    QString m_folder;
    int m_photos = 0;
};

// One row as the cloud list route sends it. The id given here comes back as the point's upload id,
// which is how tests recognise the row; the position is the same for each.
QVariantMap serverPoint(qint64 id)
{
    return QVariantMap{{"id", id}, {"name", QStringLiteral("cloud %1").arg(id)}, {"type", 1},
                       {"lat", 30.5}, {"lng", 120.5}};
}

} // namespace

class PointScreens : public PointsTest
{
protected:
    // The base comes first because it prepares the store. Animations are then switched off so that
    // screen changes need no time, and the clock is set to one moment, which dated names and daily
    // limits are measured against.
    void SetUp() override
    {
        PointsTest::SetUp();
        platform::Animation::setEnabled(false);
        platform::Clock::setNow(QDateTime(QDate(2026, 5, 1), QTime(8, 0), Qt::UTC));
        // Reports a working connection whatever the machine has, so the screens go on to call the
        // loopback server.
        InternetReachability::setStatusOverride([] { return InternetReachability::ReachableViaWiFi; });
        // The folder has to exist before its path is handed to the scripted source. It is made
        // anew for each test, so names picked by an earlier one cannot clash.
        m_media.emplace();
        PoiMediaSource::setCurrent(std::make_unique<ScriptedMediaSource>(m_media->path()));
        m_window = std::make_unique<platform::Window>();
        m_window->resize(375, 667);
    }
    // The window goes first, so its screens are destroyed while the media source, the uploader and
    // the store they use still exist. Only then are the process-wide overrides undone, and the
    // base, which closes what SetUp opened first, comes last.
    void TearDown() override
    {
        m_window.reset();
        QApplication::processEvents();
        PoiMediaSource::setCurrent(nullptr);
        InternetReachability::setStatusOverride({});
        // The uploader is shared by the whole process. Clearing its delegate keeps it from calling
        // a screen that went away with the window.
        InterestPointUploader::sharedUploader().setDelegate(nullptr);
        platform::Clock::resume();
        platform::Animation::setEnabled(true);
        PointsTest::TearDown();
    }

    // Each call gives the window a new navigation stack as its root, so screens from an earlier
    // call are no longer on show. A test that shows several in turn should go on using only the
    // latest.
    platform::NavigationController *show(platform::ViewController *root)
    {
        auto *navigation = new platform::NavigationController(root);
        m_window->setRootViewController(navigation);
        m_window->makeKeyAndVisible();
        QApplication::processEvents();
        return navigation;
    }

    // Without a parent the folder is made directly beneath the top interest point directory.
    KRDirectoryPtr folder(const QString &name, const KRDirectoryPtr &parent = {})
    {
        return store().createDirectoryWithName(name, parent ? parent : store().interestPointTopDirectory(), false);
    }

    // Adds the point first and then gives it a maker and a folder, as both steps work on a stored
    // record. Creator 0 means nobody and skips that step. EXPECT is used because the fatal ASSERT
    // forms cannot stand in a function that returns a value.
    InterestPointDataPtr stored(const QString &name, qint64 creator = 0, const KRDirectoryPtr &in = {})
    {
        auto p = point(name);
        EXPECT_TRUE(store().addInterestPoint(p));
        if (creator != 0) {
            EXPECT_TRUE(store().assignCreater({p}, creator));
        }
        if (in) {
            EXPECT_TRUE(store().movePointsToDirectory({p}, in));
        }
        return p;
    }

    // Follows the chain of presented screens to its end, so an alert shown over another presented
    // screen is found too. Without a root the result is null.
    platform::ViewController *topPresented() const
    {
        platform::ViewController *top = m_window->rootViewController();
        while (top && top->presentedViewController())
            top = top->presentedViewController();
        return top;
    }

    // Focus, and with it the keyboard, needs the window to be the active one.
    bool activateWindow()
    {
        // Returns false when the window has not become active in time; callers assert on that, so
        // a missing focus is not mistaken for a broken search field.
        m_window->activateWindow();
        QApplication::setActiveWindow(m_window.get());
        return waitUntil([&] { return QApplication::activeWindow() == m_window.get(); });
    }

    // Declared before the window and therefore destroyed after it, so the folder outlives the
    // screens that may still hold paths into it.
    std::optional<QTemporaryDir> m_media;
    std::unique_ptr<platform::Window> m_window;
};

TEST_F(PointScreens, EditorStoresANewPointWithAPhotoAVoiceNoteAndAVideo)
{
    auto *editor = new PoiEditorViewController;
    // Editor and test share this object. What the editor attaches can be read from it at once,
    // before anything is saved.
    auto p = point(QStringLiteral("Old bridge"));
    editor->setPointData(p);
    show(editor);
    ASSERT_NE(editor->hintLabel(), nullptr) << "a point without attachments shows the hint";

    editor->photoItemTapped();
    editor->recordItemTapped();
    editor->movieItemTapped();
    QApplication::processEvents();
    ASSERT_EQ(p->pictures().size(), 1);
    ASSERT_TRUE(p->voiceFileInfo());
    ASSERT_TRUE(p->vedioFileInfo());
    EXPECT_EQ(editor->attachmentTiles().size(), 4) << "one tile per attachment and the add tile";
    EXPECT_EQ(editor->hintLabel(), nullptr);
    // Tiles follow the order photo, voice, video and then the add tile, so index 1 is the voice
    // note. The size check above has to hold first, or this would read past the end.
    auto *voice = editor->attachmentTiles().at(1)->findChild<ImageTittledButton *>(QStringLiteral("voiceTile"));
    ASSERT_NE(voice, nullptr) << "the voice tile is the image over its title";
    // Forces the button to place its image and title now; the geometry compared below could
    // otherwise date from before the title was set.
    voice->layoutIfNeeded();
    EXPECT_EQ(voice->currentTitle(), PoiEditorViewController::durationText(0));
    EXPECT_EQ(voice->titleLabel()->font().pixelSize(), 14);
    EXPECT_EQ(voice->titleColorForState(KRButton::Normal), Palette::color(PaletteRole::TertiaryText));
    EXPECT_LT(voice->imageView()->geometry().bottom(), voice->titleLabel()->geometry().top()) << "image above the time";
    EXPECT_LE(voice->titleLabel()->geometry().bottom(), voice->height()) << "the time shows whole";
    EXPECT_EQ(voice->geometry(), editor->attachmentTiles().at(1)->rect()) << "it fills its tile";
    renderToPng(*m_window, QStringLiteral("Points/PoiEditorViewController-three-attachments"));

    editor->saveData();
    QApplication::processEvents();
    // A point carries id 0 until it is stored, so a different value proves the insert. It is then
    // read back by that id, to check the saved record as well as the object in memory.
    ASSERT_NE(p->interestPointID(), 0) << "the point reached the store";
    const InterestPointDataPtr again = store().getPointWithId(p->interestPointID());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->allAttachments().size(), 3);
    for (const KorvaFileInfoPtr &file : again->allAttachments()) {
        // A file with no local path gives an empty string, for which exists is false, so a lost
        // path fails here just as a lost file does.
        EXPECT_TRUE(QFile::exists(file->localExistFilePath())) << file->fileType();
    }
}

TEST_F(PointScreens, NewPointsEarnThreeExperienceUpToFifteenADayAndEditsNothing)
{
    auto user = std::make_shared<KorvaIMPositionUserInfo>();
    user->uid = 42;
    AccountManager::saveLoggedUserInfo(user);
    AccountManager::setHasLoggedIn(true);
    logIn(42);
    const QDateTime now = platform::Clock::now();
    // Sums the experience entries of type 1003 for user 42, from a day before to a day after the
    // fixed time, which takes in whatever this test earns.
    auto earned = [&] {
        return ExperiInfoDataManager::manager<ExperiInfoDataManager>()->sumValueForType(1003, -1, now.addDays(-1),
                                                                                       now.addDays(1), 42);
    };
    // Six new points at three each would make 18; the limit stops at 15 after the fifth. Saving
    // must still succeed for the sixth, as the cap concerns the reward and not the point.
    for (int i = 0; i < 6; ++i) {
        auto *editor = new PoiEditorViewController;
        editor->setPointData(point(QStringLiteral("new %1").arg(i)));
        show(editor);
        EXPECT_TRUE(editor->savePoint());
    }
    EXPECT_EQ(earned(), 15) << "the sixth point of the day earns nothing";

    auto *editor = new PoiEditorViewController;
    editor->setPointData(stored(QStringLiteral("kept")));
    // This flag is what sets an edit apart from a new point. The sum is already at its limit here,
    // so the check says that the total has not moved past 15.
    editor->setIsEdit(true);
    show(editor);
    EXPECT_TRUE(editor->savePoint());
    EXPECT_EQ(earned(), 15) << "an edit earns nothing";
    // The login flag is static and would otherwise still be set for whichever test runs next.
    AccountManager::setHasLoggedIn(false);
}

TEST_F(PointScreens, EditingAStoredPointRemovesAReplacedVoiceNoteOnSave)
{
    auto p = point(QStringLiteral("Spring"));
    p->setVoiceFileInfo(localFile(LocalFileManager::Voice, "first-voice"));
    EXPECT_TRUE(store().addInterestPoint(p));
    // Remembered before the new recording, because the point then names the new file and the old
    // path could not be asked of it any more.
    const QString firstVoice = p->voiceFileInfo()->localExistFilePath();
    ASSERT_TRUE(QFile::exists(firstVoice));

    auto *editor = new PoiEditorViewController;
    editor->setPointData(p);
    editor->setIsEdit(true);
    show(editor);
    editor->recordItemTapped();
    QApplication::processEvents();
    ASSERT_TRUE(p->voiceFileInfo());
    EXPECT_NE(p->voiceFileInfo()->localExistFilePath(), firstVoice);
    // The check for the old file comes only after the save: the method has to remove the recording
    // the point no longer uses while keeping the one it does.
    EXPECT_TRUE(editor->savePoint());
    EXPECT_FALSE(QFile::exists(firstVoice)) << "the replaced recording leaves the device";
    EXPECT_TRUE(QFile::exists(p->voiceFileInfo()->localExistFilePath()));
}

TEST_F(PointScreens, LocalListShowsOnlyPointsOfTheUserLoggedInOrOfNobody)
{
    // Made while nobody was logged in, then given to their makers.
    stored(QStringLiteral("anyone's"));
    stored(QStringLiteral("mine"), 42);
    // Belongs to user 7, so it must stay out of the list both for user 42 and for nobody. The
    // point without a maker must appear in both, and the one of user 42 only while that user is
    // logged in.
    stored(QStringLiteral("someone else's"), 7);
    folder(QStringLiteral("Lakes"));
    logIn(42);

    auto *main = new MainInterestPointViewController;
    show(main);
    NewLocalInterestPointViewController *local = main->localPage();
    ASSERT_NE(local, nullptr);
    QStringList names;
    int folders = 0;
    for (const LocalPointListEntry &entry : local->items()) {
        if (entry.isPoint())
            names.append(entry.point->name());
        folders += entry.isFolder() ? 1 : 0;
    }
    // Sorted because this test is about which points are listed and not about their order.
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("anyone's"), QStringLiteral("mine")}));
    EXPECT_EQ(folders, 1);
    renderToPng(*m_window, QStringLiteral("Points/NewLocalInterestPointViewController-top"));

    logOut();
    // The list is asked to read again after the logout; the test does not count on it noticing by
    // itself.
    local->updateData();
    names.clear();
    for (const LocalPointListEntry &entry : local->items())
        if (entry.isPoint())
            names.append(entry.point->name());
    EXPECT_EQ(names, QStringList{QStringLiteral("anyone's")});
}

TEST_F(PointScreens, AFolderNeverMovesIntoItselfOrBelowItself)
{
    const KRDirectoryPtr a = folder(QStringLiteral("A"));
    const KRDirectoryPtr b = folder(QStringLiteral("B"), a);
    const KRDirectoryPtr elsewhere = folder(QStringLiteral("C"));
    // A folder elsewhere named like the moved one is a different folder.
    const KRDirectoryPtr twin = folder(QStringLiteral("A"), elsewhere);
    const QList<MyFolderPtr> moving{MyFolder::initWithItemDirectory(a)};
    using Check = LocalPointStoreActions::MoveCheck;

    const struct
    {
        KRDirectoryPtr target;
        Check expected;
        const char *what;
    } cases[] = {
        {a, Check::IntoItself, "into itself"},
        {b, Check::IntoItself, "into its own sub-folder"},
        {twin, Check::Ok, "into a folder that only shares its name"},
        {store().interestPointTopDirectory(), Check::SameFolder, "into the folder it is in"},
    };
    // The last argument is the folder the moved items come from. It is the top directory in each
    // case, so choosing that as the target gives SameFolder while the others are judged by their
    // place in the tree.
    for (const auto &c : cases)
        EXPECT_EQ(LocalPointStoreActions::checkMove(store(), moving, {}, c.target, store().interestPointTopDirectory()),
                  c.expected)
            << c.what;

    auto *move = new MoveToPointViewController;
    move->setCurrentDirectory(store().interestPointTopDirectory());
    move->setFromDirectory(store().interestPointTopDirectory());
    move->setMoveItems(moving, {});
    bool reported = false;
    move->setDidMoveItems([&](MoveToPointViewController *, const InterestPointList &) { reported = true; });
    show(move);
    // Walks from the top into A and then into B, which makes the moved folder's own child the
    // target. The screen allows the walk; the refusal comes with the move.
    move->walkDown(MyFolder::initWithItemDirectory(a));
    move->walkDown(MyFolder::initWithItemDirectory(b));
    EXPECT_FALSE(move->move());
    EXPECT_FALSE(reported);
    EXPECT_EQ(move->lastCheck(), Check::IntoItself);
    renderToPng(*m_window, QStringLiteral("Points/MoveToPointViewController-refused"));
    // Asks the store where A lies and not the screen, and compares the locations by their URL,
    // since two lookups need not give the same object.
    const KRDirectoryPtr parentOfA = store().parentDirectoryForItem(std::static_pointer_cast<DatabaseDirectoryItemProtocol>(a));
    ASSERT_TRUE(parentOfA);
    EXPECT_EQ(parentOfA->representUrl(), store().interestPointTopDirectory()->representUrl()) << "nothing moved";

    // Two steps back undo the two steps down, from B to A and from A to the top, before the walk
    // into C.
    move->preButtonClick();
    move->preButtonClick();
    move->walkDown(MyFolder::initWithItemDirectory(elsewhere));
    // C already holds a folder called A, and the move is taken all the same: an equal name at the
    // target is no reason to refuse.
    EXPECT_TRUE(move->move());
    EXPECT_TRUE(reported);
    EXPECT_EQ(store().parentDirectoryForItem(std::static_pointer_cast<DatabaseDirectoryItemProtocol>(a))->representUrl(),
              elsewhere->representUrl());
}

TEST_F(PointScreens, ChosenPointsMoveToAnotherFolder)
{
    const KRDirectoryPtr target = folder(QStringLiteral("Target"));
    const InterestPointDataPtr p = stored(QStringLiteral("moving"));
    auto *move = new MoveToPointViewController;
    move->setCurrentDirectory(store().interestPointTopDirectory());
    move->setFromDirectory(store().interestPointTopDirectory());
    move->setMoveItems({}, {p});
    show(move);
    // Into the folder they are in: the user's choice is refused as such.
    EXPECT_FALSE(move->move());
    EXPECT_EQ(testing_support::lastShownMessage(move->view()), QStringLiteral("不能移动到相同的文件夹"));
    move->walkDown(MyFolder::initWithItemDirectory(target));
    {
        // A store that does not take the write: the move failed, whatever the folder.
        testing_support::RefusedTable refusal(store().persistentStoreCoordinator(),
                                              QString::fromLatin1(InterestedPoint::kEntityName));
        EXPECT_FALSE(move->move());
        EXPECT_EQ(move->lastCheck(), LocalPointStoreActions::MoveCheck::Refused);
        EXPECT_EQ(testing_support::lastShownMessage(move->view()), QStringLiteral("移动失败"));
        EXPECT_TRUE(LocalPointStoreActions::pointsDirectlyIn(store(), target).isEmpty());
    }
    // Nothing is walked or chosen again before this second try, so a refused write must leave both
    // the target and the items of the screen as they were.
    ASSERT_TRUE(move->move());
    const InterestPointList inTarget = LocalPointStoreActions::pointsDirectlyIn(store(), target);
    ASSERT_EQ(inTarget.size(), 1);
    EXPECT_EQ(inTarget.first()->interestPointID(), p->interestPointID());
}

TEST_F(PointScreens, SearchMatchesNameOrDescriptionInEveryFolder)
{
    // The inner call runs first and makes Outer, and Deep is then made inside it. A search that
    // looked only at the top, or one level down, would miss the hut.
    const KRDirectoryPtr deep = folder(QStringLiteral("Deep"), folder(QStringLiteral("Outer")));
    stored(QStringLiteral("Blue Lake"));
    const InterestPointDataPtr described = stored(QStringLiteral("Hut"), 0, deep);
    // The record was already written by the helper, so the description needs an update of its own
    // to reach the store the search reads.
    described->setDescriptionStr(QStringLiteral("near the lake shore"));
    EXPECT_TRUE(store().updateInterestPointData(described));
    // Holds both wildcards of an SQL LIKE. Passed on unescaped, "%_" would match each text that is
    // not empty; taken literally it finds this one point.
    stored(QStringLiteral("100%_done"));

    auto *search = new SearchLocalInterestPointViewController;
    show(search);
    const struct
    {
        QString key;
        int found;
    } cases[] = {{QStringLiteral("LAKE"), 2}, {QStringLiteral("%_"), 1}, {QStringLiteral("nothing"), 0}, {QString(), 0}};
    // "LAKE" finds one point by its name and one by its description, without regard to case. An
    // empty key finds nothing instead of listing everything. The info label must be there exactly
    // when the result is empty.
    for (const auto &c : cases) {
        search->searchKey(c.key);
        EXPECT_EQ(search->items().size(), c.found) << c.key.toStdString();
        EXPECT_EQ(search->resultInfoLabel() != nullptr, c.found == 0) << c.key.toStdString();
    }
    search->searchKey(QStringLiteral("lake"));
    renderToPng(*m_window, QStringLiteral("Points/SearchLocalInterestPointViewController-results"));
}

TEST_F(PointScreens, ExportsInTheSameSecondGetDifferentNames)
{
    const InterestPointDataPtr withPhoto = point(QStringLiteral("photo point"));
    withPhoto->setPictureFileInfoArray(QList<KorvaFileInfoPtr>{localFile(LocalFileManager::Picture, "jpeg")});
    const InterestPointDataPtr plain = point(QStringLiteral("plain"));
    // One time value is used for both exports, so the names could not differ by their stamp;
    // something more than the second has to go into them.
    const QDateTime now = platform::Clock::now();

    const KorvaTrackDataPtr first = LocalPointStoreActions::exportDocument({withPhoto, plain}, now);
    const KorvaTrackDataPtr second = LocalPointStoreActions::exportDocument({plain}, now);
    EXPECT_NE(first->trackInfo()->trackName(), second->trackInfo()->trackName());
    // The stamp is local time although the clock is set in UTC, so the expected text is converted
    // the same way and holds in whatever time zone the test runs.
    EXPECT_TRUE(first->trackInfo()->trackName().startsWith(now.toLocalTime().toString(QStringLiteral("yyyyMMdd_HHmmss"))));
    EXPECT_EQ(first->trackInfo()->attachedValue(RouteCreateKml::kDocumentIdKey).toString(),
              RouteCreateKml::kDocumentIdInterestPoints);
    ASSERT_EQ(first->placeMarks().size(), 2);
    EXPECT_EQ(first->placeMarks().at(0)->name(), QStringLiteral("photo point"));
    // Places keep the order of the points given: the first carries its photo along and the second
    // has no file to carry.
    EXPECT_TRUE(first->placeMarks().at(0)->fileInfo().has_value());
    EXPECT_FALSE(first->placeMarks().at(1)->fileInfo().has_value());
    EXPECT_EQ(first->placeMarks().at(1)->pointType(), TrackPointData::kMarkPointType);
}

TEST_F(PointScreens, BackupFromTheListSendsTheChosenPointsToTheServer)
{
    logIn(42);
    server().routeJson("POST", "/upipoint", QVariantMap{{"errCode", 0}, {"id", 9001}});
    server().routeJson("GET", "/addipointattch", QVariantMap{{"errCode", 0}, {"errMsg", ""}});
    // Made by user 42, the one logged in, so that the list shows it.
    const InterestPointDataPtr p = stored(QStringLiteral("to back up"), 42);

    auto *main = new MainInterestPointViewController;
    show(main);
    NewLocalInterestPointViewController *local = main->localPage();
    ASSERT_NE(local, nullptr);
    // Turns on the list's editing mode, in which rows can be ticked. The tick and the upload below
    // both rely on it.
    local->managerItemClick(local->assistObject(), nullptr);
    const qsizetype row = local->indexOfInterestId(p->interestPointID());
    ASSERT_GT(row, 0);
    local->toggleRow(int(row));
    EXPECT_EQ(local->selectedRows(), 1u);
    local->uploadItemClick(local->assistObject(), nullptr);
    // Read straight after the click, before a reply can have been handled, so the count still
    // shows the one point under way.
    EXPECT_EQ(local->pendingUploads(), 1);
    QWidget *host = local->assistObject()->currentNaviController()->view();
    // A QPointer, because the view belongs to the screen and is removed when the task ends; the
    // pointer then becomes null and does not dangle.
    QPointer<TaskProgressView> progress = TaskProgressView::viewInView(host);
    ASSERT_TRUE(progress);
    EXPECT_EQ(progress->textLabel()->text(), QString::fromUtf8("正在上传兴趣点..."));
    EXPECT_TRUE(progress->cancelButton()->isHidden()) << "a point the server took stays synced";
    ASSERT_TRUE(waitUntil([&] { return local->pendingUploads() == 0; }));
    // The count reaching zero and the task reporting Done are two steps, so each gets its own wait
    // before the progress view is expected to be gone.
    ASSERT_TRUE(waitUntil([&] { return local->uploadTask()->state().kind == TaskState::Kind::Done; }));
    EXPECT_FALSE(TaskProgressView::viewInView(host));
    EXPECT_TRUE(p->isSynced());
    EXPECT_EQ(p->upLoadId(), 9001);
    // One point must mean one upload; a second request would suggest that the row had been sent
    // twice.
    EXPECT_EQ(server().requestsTo("/upipoint").size(), 1);
}

TEST_F(PointScreens, AlarmsAtChosenPointsAreSetOnceAndShownOnTheMaps)
{
    const InterestPointDataPtr hut = stored(QStringLiteral("Hut"));
    hut->setLocationInfo(QStringLiteral("West ridge"));
    EXPECT_TRUE(store().updateInterestPointData(hut));
    const InterestPointDataPtr spring = stored(QStringLiteral("Spring"));
    spring->setCoordinate(30.5, 120.5);
    EXPECT_TRUE(store().updateInterestPointData(spring));

    auto *main = new MainInterestPointViewController;
    show(main);
    NewLocalInterestPointViewController *local = main->localPage();
    ASSERT_NE(local, nullptr);
    // Goes through the user's steps each time: editing mode, one tick for each point, then the
    // alarm action. Rows are looked up afresh by id. An ASSERT in a lambda leaves only the lambda,
    // so the checks after it would still run.
    const auto choose = [&](const QList<InterestPointDataPtr> &points) {
        local->managerItemClick(local->assistObject(), nullptr);
        for (const InterestPointDataPtr &p : points)
            local->toggleRow(int(local->indexOfInterestId(p->interestPointID())));
        ASSERT_EQ(local->selectedRows(), quint64(points.size()));
        local->setAlarmsOnSelectedPoints();
    };
    choose({hut, spring});
    const QList<AlarmClockDataPtr> alarms = KDLocationAlarmManager::sharedManager().allAlarms();
    ASSERT_EQ(alarms.size(), 2);
    // Finds the alarm by its point's name, as the order of the alarms is not part of the test, and
    // gives a null pointer when there is none.
    const auto named = [&alarms](const QString &name) {
        const auto found = std::find_if(alarms.cbegin(), alarms.cend(),
                                        [&name](const AlarmClockDataPtr &a) { return a->pointName() == name; });
        return found == alarms.cend() ? AlarmClockDataPtr() : *found;
    };
    const AlarmClockDataPtr atHut = named(QStringLiteral("Hut"));
    ASSERT_NE(atHut, nullptr);
    EXPECT_EQ(atHut->positionName(), QStringLiteral("West ridge"));
    EXPECT_EQ(atHut->distanceNum(), 200);
    EXPECT_TRUE(atHut->isOnlyOnce());
    EXPECT_TRUE(atHut->isOpen());
    ASSERT_NE(named(QStringLiteral("Spring")), nullptr);
    EXPECT_DOUBLE_EQ(named(QStringLiteral("Spring"))->coordinate().latitude, 30.5);
    EXPECT_EQ(testing_support::lastShownMessage(local->assistObject()->currentNaviController()->view()),
              QStringLiteral("已设置为闹钟"));
    // The alarms are also expected as a group of their own among the shared map annotations, one
    // entry for each alarm.
    const auto shown = KRMapViewData::sharedInstance().annotationsInGroup(AlarmUtility::kAlarmAnnotationGroup);
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->size(), 2);

    // Choosing the hut a second time must replace or keep its alarm; a count of three would mean
    // that it had been added again.
    choose({hut});
    EXPECT_EQ(KDLocationAlarmManager::sharedManager().allAlarms().size(), 2) << "a point keeps one alarm";
}

TEST_F(PointScreens, DeletingAnAttachmentTellsTheServerThePointAndTheFile)
{
    logIn(42);
    server().routeJson("GET", "/delipointattch", QVariantMap{{"errCode", 0}, {"errMsg", ""}});
    auto p = point(QStringLiteral("backed up"));
    // A photo already on the server: it has its file id and lies at the managed path of it.
    const QString photoPath = LocalFileManager::pathForFileId(501, LocalFileManager::Picture);
    QDir().mkpath(QFileInfo(photoPath).path());
    {
        // A real picture of one colour, written where a file with id 501 belongs. The browser can
        // then show it without a download, and the colour tells its thumbnail from a placeholder.
        QImage picture(640, 480, QImage::Format_RGB32);
        picture.fill(QColor(70, 130, 180));
        ASSERT_TRUE(picture.save(photoPath, "JPG"));
    }
    KorvaFileInfoPtr photo = KorvaFileInfo::initWithFileId(501, LocalFileManager::Picture);
    p->setPictureFileInfoArray(QList<KorvaFileInfoPtr>{photo});
    p->setVoiceFileInfo(localFile(LocalFileManager::Voice, "voice"));
    p->setUpLoadId(77);
    EXPECT_TRUE(store().addInterestPoint(p));
    // The point has to start out as synced, or the later check that the deletion clears the mark
    // would hold from the start. It is set after the add and written with an update.
    p->setIsSynced(true);
    EXPECT_TRUE(store().updateInterestPointData(p));

    auto *browser = new InterestAttachmentBrowserViewController;
    browser->setPointData(p);
    browser->setFileInfoArrray(p->allAttachments());
    browser->setIsLocalInterest(true);
    show(browser);
    ASSERT_NE(browser->currentPage(), nullptr);
    ASSERT_TRUE(waitUntil([&] { return browser->currentPage()->mode() == FileInfoDetailView::Mode::Image; }))
        << "the fetched photo is shown, not a loading page";
    // The thumbnail strip follows the screen's width, whatever width the view had when built.
    const QRect centre = browser->bottomView()->centerButton()->geometry();
    // The strip is measured against the width the view has now. The middle of the current
    // thumbnail may be one pixel off, which covers the rounding when the width is odd.
    const int width = browser->view()->width();
    EXPECT_EQ(browser->bottomView()->width(), width);
    EXPECT_NEAR(centre.center().x(), width / 2, 1) << "the current thumbnail sits in the middle";
    EXPECT_LE(browser->bottomView()->rightButton()->geometry().right(), width);
    const QImage thumbnail = browser->bottomView()->centerButton()->imageView()->image();
    ASSERT_FALSE(thumbnail.isNull());
    // JPEG does not keep colours exactly, so each channel may differ by up to 4 from what was
    // painted.
    const QColor middle = thumbnail.pixelColor(thumbnail.rect().center());
    EXPECT_NEAR(middle.red(), 70, 4) << "the photo's own thumbnail, not the placeholder";
    EXPECT_NEAR(middle.green(), 130, 4);
    EXPECT_NEAR(middle.blue(), 180, 4);
    EXPECT_TRUE(browser->bottomView()->rightButton()->isVisible()) << "the voice note comes next";
    renderToPng(*m_window, QStringLiteral("Points/InterestAttachmentBrowserViewController-photo"));
    // Deletes the attachment on show, the photo, as pictures come before the voice note in the
    // list.
    browser->deleteNow();
    QApplication::processEvents();

    ASSERT_TRUE(waitUntil([&] { return server().requestsTo("/delipointattch").size() == 1; }));
    const HttpRequestRecord request = server().requestsTo("/delipointattch").first();
    // The two ids must not be swapped: 77 is the point's id on the server and 501 the file's.
    EXPECT_EQ(request.queryValue("id"), QStringLiteral("77"));
    EXPECT_EQ(request.queryValue("fileid"), QStringLiteral("501"));
    EXPECT_FALSE(p->isSynced()) << "the server copy must be sent again";
    EXPECT_TRUE(p->pictures().isEmpty());
    EXPECT_TRUE(p->voiceFileInfo()) << "the other attachment stays";
    EXPECT_FALSE(QFile::exists(photoPath));
    // Reads the record back, so that the picture is known to be gone from the store and not just
    // from the object the browser was given.
    const InterestPointDataPtr reread = store().getPointWithId(p->interestPointID());
    ASSERT_TRUE(reread);
    EXPECT_TRUE(reread->pictures().isEmpty());
}

TEST_F(PointScreens, APictureFileThatIsNoPictureSaysSoInsteadOfLoading)
{
    auto p = point(QStringLiteral("broken photo"));
    // The file exists, so there is nothing to fetch; only decoding can fail. The page must end in
    // its text mode, since staying on the loading page would have the user wait for something that
    // never comes.
    p->setPictureFileInfoArray(QList<KorvaFileInfoPtr>{localFile(LocalFileManager::Picture, "not a picture")});
    auto *browser = new InterestAttachmentBrowserViewController;
    browser->setPointData(p);
    browser->setFileInfoArrray(p->allAttachments());
    show(browser);
    ASSERT_NE(browser->currentPage(), nullptr);
    ASSERT_TRUE(waitUntil([&] { return browser->currentPage()->mode() == FileInfoDetailView::Mode::Text; }));
    EXPECT_EQ(browser->currentPage()->textLabel()->text(), QStringLiteral("图片无法显示"));
    EXPECT_TRUE(browser->currentPage()->textLabel()->isVisible());
}

TEST_F(PointScreens, CloudListLoadsPagesPastTheFirstTwenty)
{
    logIn(42);
    // Up to page 1 the reply is a full 20 rows, and after that 5. Ids run on without a gap: page 1
    // gives 1000 to 1019 and page 2 gives 1000 + 20 + i, so 1020 to 1024.
    server().route("GET", "/myipoint", [](const HttpRequestRecord &request) {
        const int page = request.queryValue("currPageIndex").value_or(QString()).toInt();
        QVariantList points;
        const int count = page <= 1 ? 20 : 5;
        for (int i = 0; i < count; ++i)
            points.append(serverPoint(1000 + (page - 1) * 20 + i));
        return HttpResponse::json(QVariantMap{{"errCode", 0}, {"ipoints", points}});
    });
    auto *cloud = new NewCloudInterestPointViewController;
    show(cloud);
    ASSERT_TRUE(waitUntil([&] { return cloud->items().size() == 20; }));
    EXPECT_FALSE(cloud->allLoaded());
    renderToPng(*m_window, QStringLiteral("Points/NewCloudInterestPointViewController-first-page"));

    cloud->loadDataMore();
    // 20 and 5 make 25, so the second page has to be added to the first and must not replace it.
    // Its 5 rows are fewer than a full page, which is how the list knows that it has reached the
    // end.
    ASSERT_TRUE(waitUntil([&] { return cloud->items().size() == 25; }));
    EXPECT_TRUE(cloud->allLoaded()) << "a short page is the last";
    EXPECT_EQ(cloud->items().last()->upLoadId(), 1024);
    EXPECT_EQ(server().requestsTo("/myipoint").last().queryValue("currPageIndex"), QStringLiteral("2"));
}

TEST_F(PointScreens, CloudListFailureEndsTheOverlayInTheFailureWithAReload)
{
    logIn(42);
    server().routeJson("GET", "/myipoint", QVariantMap{{"errCode", 3}, {"errMsg", QStringLiteral("busy")}});
    auto *cloud = new NewCloudInterestPointViewController;
    show(cloud);
    // Both conditions are needed: before the request has gone out there may be no overlay yet, and
    // its absence alone would let the wait end too soon.
    ASSERT_TRUE(waitUntil([&] { return !server().requestsTo("/myipoint").isEmpty() && !ViewProgress::isLoading(cloud->view()); }))
        << "the failed reply removes the overlay";
    EXPECT_TRUE(cloud->items().isEmpty());

    // The failure shows as such, with a reload, never as an empty cloud.
    auto shownInstead = [&]() -> std::pair<QString, QPushButton *> {
        EmptyDataSetView *empty = EmptyDataSetView::setViewInView(cloud->tableView());
        if (!empty || !empty->isVisible())
            return {};
        auto *button = empty->findChild<QPushButton *>(NewCloudInterestPointViewController::kRefreshButtonName);
        const bool reachable = button && button->isVisible()
                               && m_window->childAt(button->mapTo(m_window.get(), button->rect().center())) == button;
        return {empty->title(), reachable ? button : nullptr};
    };
    platform::Clock::advance(ViewProgress::kMessageDuration + 1); // the failure message goes
    ASSERT_TRUE(waitUntil([&] { return shownInstead().second != nullptr; }));
    EXPECT_EQ(shownInstead().first, QStringLiteral("加载失败,请检查网络连接设置"));
    EXPECT_EQ(shownInstead().second->text(), QStringLiteral("重新加载"));
    renderToPng(*m_window, QStringLiteral("Points/NewCloudInterestPointViewController-failed"));

    // The route is replaced before the click, so the reload gets a good answer and the same screen
    // has to recover from the failure.
    server().routeJson("GET", "/myipoint", QVariantMap{{"errCode", 0}, {"ipoints", QVariantList{serverPoint(7)}}});
    shownInstead().second->click();
    EXPECT_TRUE(ViewProgress::isLoading(cloud->view())) << "the reload is seen to work";
    ASSERT_TRUE(waitUntil([&] { return cloud->items().size() == 1 && !ViewProgress::isLoading(cloud->view()); }));
    EXPECT_TRUE(shownInstead().first.isEmpty());

    // Only a real empty reply is the empty cloud.
    server().routeJson("GET", "/myipoint", QVariantMap{{"errCode", 0}, {"ipoints", QVariantList{}}});
    cloud->updateData();
    // One row is listed at this point, so an empty list can come only from the new reply. Title
    // and button text then differ from those of the failure, which keeps the two states apart for
    // the user.
    ASSERT_TRUE(waitUntil([&] { return cloud->items().isEmpty(); }));
    EXPECT_EQ(shownInstead().first, QStringLiteral("您的云端还没有兴趣点"));
    ASSERT_TRUE(shownInstead().second);
    EXPECT_EQ(shownInstead().second->text(), QStringLiteral("刷新"));
}

TEST_F(PointScreens, PointMapShowsAPointLoadedOnEveryMapOnceAndNavigatesToItsOwnPosition)
{
    const InterestPointDataPtr p = stored(QStringLiteral("on every map"));
    KRMapViewData::addInterestPointsToCommonAnnotations({p});
    const KRAnnotationList common = KRMapViewData::sharedInstance().annotations();
    // Makes sure that the point really is among the common annotations. Without this the count of
    // one below would prove nothing about leaving the common one out.
    ASSERT_TRUE(std::any_of(common.begin(), common.end(), [&](const platform::AnnotationPtr &a) {
        auto *point = qobject_cast<KRPointAnnotation *>(a.get());
        return point && point->interestPoint() && point->interestPoint()->interestPointID() == p->interestPointID();
    })) << "the point is loaded on every map";
    std::optional<platform::LocationCoordinate2D> asked;
    // The navigator is a process-wide hook returned by reference. It is saved here and put back at
    // the end, because the replacement captures a local of this test.
    auto previous = MapViewController::navigator();
    MapViewController::navigator() = [&](const platform::LocationCoordinate2D &target) { asked = target; };

    auto *map = new MapViewController;
    map->setPointData(p);
    show(map);
    ASSERT_TRUE(map->pointAnnotation());
    int shown = 0;
    // Counts by the point's id and not by annotation object, since the bubble and the common
    // annotation would be two objects for the same point.
    for (const platform::AnnotationPtr &annotation : map->mapView()->annotations()) {
        auto *point = qobject_cast<KRPointAnnotation *>(annotation.get());
        if (point && point->interestPoint() && point->interestPoint()->interestPointID() == p->interestPointID())
            ++shown;
    }
    EXPECT_EQ(shown, 1) << "the bubble only, not also the common annotation";

    map->gotoSetDestancePoint();
    ASSERT_TRUE(asked);
    EXPECT_DOUBLE_EQ(asked->latitude, 30.25);
    EXPECT_DOUBLE_EQ(asked->longitude, 120.125);
    MapViewController::navigator() = previous;
    // The common annotations are shared by the whole process and outlive the window, so the point
    // is taken out by hand.
    KRMapViewData::removeInterestPointFromCommonAnnotationsById(p->interestPointID());
}

TEST_F(PointScreens, ChoiceScreenKeepsToItsLimitAndReportsTheCheckedListedPoints)
{
    InterestPointList points;
    for (int i = 0; i < 5; ++i)
        points.append(stored(QStringLiteral("p%1").arg(i)));
    // The search word will lie inside a longer one here, which asks for a match anywhere in the
    // text and not just at the start of a word.
    points[4]->setDescriptionStr(QStringLiteral("by the xabcx road"));
    EXPECT_TRUE(store().updateInterestPointData(points[4]));

    auto *choice = new InterestPointChoiceViewController;
    choice->setSelectionMode(InterestPointChoiceViewController::Multiple);
    choice->setLimitCount(3);
    choice->setSelectionExcludedIds({points[3]->interestPointID()});
    std::optional<InterestPointList> reported;
    // A missing list is turned into an empty one, so the optional tells that the screen reported
    // at all, and its content tells what.
    choice->setDidSelectPointsBlock([&](InterestPointChoiceViewController *, const std::optional<InterestPointList> &chosen) {
        reported = chosen.value_or(InterestPointList());
    });
    show(choice);
    ASSERT_EQ(choice->items().size(), 5);
    // Looks for the same object and not an equal one: the list has to hand out the point objects
    // the test already has, which also lets it read their checked mark directly.
    auto rowOf = [&](const InterestPointDataPtr &p) { return int(choice->items().indexOf(p)); };

    choice->toggleRow(rowOf(points[3]));
    EXPECT_FALSE(points[3]->isChecked()) << "an excluded point cannot be checked";
    // Three ticks fill the limit, so the fifth point is refused. Unticking the first brings the
    // count to 2 and leaves room, and the same tap is then accepted.
    for (int i = 0; i < 3; ++i)
        choice->toggleRow(rowOf(points[i]));
    choice->toggleRow(rowOf(points[4]));
    EXPECT_FALSE(points[4]->isChecked()) << "the fourth goes over the limit";
    EXPECT_EQ(choice->checkedCount(), 3);
    choice->toggleRow(rowOf(points[0]));
    choice->toggleRow(rowOf(points[4]));
    EXPECT_TRUE(points[4]->isChecked());
    // Rows of 70 points whose icon, name and badges keep to their row.
    auto *row = dynamic_cast<SelectInterestPointCell *>(
        choice->tableView()->cellForRowAtIndexPath({0, rowOf(points[1])}));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->height(), 70);
    EXPECT_EQ(row->iconView()->size(), QSize(36, 36));
    EXPECT_FALSE(row->backupsButton()->isHidden());
    EXPECT_FALSE(row->backupsButton()->geometry().intersects(row->titleLabel()->geometry())) << "the badge clears the name";
    EXPECT_LE(row->backupsButton()->height(), 20);
    renderToPng(*m_window, QStringLiteral("Points/InterestPointChoiceViewController-multiple"));

    choice->searchKey(QStringLiteral("ABC"));
    ASSERT_EQ(choice->items().size(), 1) << "found by its description";
    // The second and third points are still ticked but the search has taken them off the list, so
    // only the fifth is reported.
    choice->confirm();
    ASSERT_TRUE(reported);
    EXPECT_EQ(*reported, InterestPointList{points[4]}) << "only the listed checked points";
}

TEST_F(PointScreens, ChoiceSearchCancelHidesTheKeyboardAndListsEveryPointAgain)
{
    for (const char *name : {"north hut", "south hut", "lake"})
        stored(QString::fromLatin1(name));
    auto *choice = new InterestPointChoiceViewController;
    choice->setSelectionMode(InterestPointChoiceViewController::Single);
    show(choice);
    ASSERT_TRUE(activateWindow());
    ASSERT_NE(choice->searchCancelButton(), nullptr);
    EXPECT_FALSE(choice->searchCancelButton()->isVisible()) << "no cancel before the search starts";
    // Kept to compare with twice: the field must be narrower while the cancel button is there and
    // get back exactly this width afterwards.
    const int restingWidth = choice->searchField()->width();
    // The field and its cancel button keep inside the window's width.
    auto inWindow = [&](QWidget *w) { return QRect(w->mapTo(m_window.get(), QPoint(0, 0)), w->size()); };
    EXPECT_GE(inWindow(choice->searchField()).left(), 0);
    EXPECT_LE(inWindow(choice->searchField()).right(), 375 - 8);

    choice->searchField()->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(choice->searchField()->hasFocus());
    EXPECT_TRUE(choice->searchCancelButton()->isVisible()) << "editing brings the cancel button";
    EXPECT_EQ(choice->searchCancelButton()->text(), KRLocalizedString(QStringLiteral("cancel")));
    EXPECT_LT(choice->searchField()->width(), restingWidth) << "the field makes room for it";
    EXPECT_LE(choice->searchField()->geometry().right(), choice->searchCancelButton()->geometry().left());
    // QRect's right edge is the last pixel inside, so in a window 375 wide the greatest value
    // allowed is 374.
    EXPECT_LE(inWindow(choice->searchCancelButton()).right(), 375 - 1);
    // Setting the text is enough to narrow the list; no search button is pressed before the two
    // huts are counted.
    choice->searchField()->setText(QStringLiteral("HUT"));
    EXPECT_EQ(choice->items().size(), 2);
    renderToPng(*m_window, QStringLiteral("Points/InterestPointChoiceViewController-searching"));

    // Taps through the window at the button's place and does not call a method, so a button lying
    // under something else would fail here.
    ui_testing::tap(m_window.get(), ui_testing::centreInWindow(choice->searchCancelButton()));
    QApplication::processEvents();
    EXPECT_EQ(choice->items().size(), 3) << "every point again";
    EXPECT_TRUE(choice->searchField()->text().isEmpty());
    EXPECT_FALSE(choice->searchField()->hasFocus());
    EXPECT_FALSE(platform::Keyboard::instance().isVisible());
    EXPECT_FALSE(choice->searchCancelButton()->isVisible());
    EXPECT_EQ(choice->searchField()->width(), restingWidth);
}

TEST_F(PointScreens, AttachmentPageTellsOneTapFromTwoAndZoomsOnlyItsPicture)
{
    // Counts the two kinds of tap apart, so a double tap that was also told as a single one shows
    // up.
    struct Taps : FileInfoDetailViewDelegate
    {
        int single = 0, twice = 0;
        void fileInfoDetailViewSingleTap(FileInfoDetailView *) override { ++single; }
        void fileInfoDetailViewDoubleTap(FileInfoDetailView *) override { ++twice; }
    } taps;
    auto *screen = new platform::ViewController;
    show(screen);
    auto *page = new FileInfoDetailView(screen->view()->rect(), screen->view());
    page->setDelegate(&taps);
    page->show();
    QImage photo(800, 400, QImage::Format_RGB32);
    photo.fill(QColor(70, 130, 180));
    page->displayImage(photo);
    EXPECT_TRUE(page->imageView()->isVisible());
    EXPECT_DOUBLE_EQ(page->imageView()->minimumZoomScale(), 1);
    EXPECT_DOUBLE_EQ(page->imageView()->maximumZoomScale(), 2);
    const QPointF middle = ui_testing::centreInWindow(page);
    // Lets a second pass after each double tap, so that the next tap starts a new gesture instead
    // of joining this one.
    auto doubleTap = [&] {
        ui_testing::doubleTap(m_window.get(), middle);
        platform::Clock::advance(1);
    };

    ui_testing::tap(m_window.get(), middle);
    EXPECT_EQ(taps.single, 0) << "it may still become a double tap";
    // A single tap is told late, once a second one can no longer follow. The count is 0 right
    // after the tap and 1 after 0.4 s.
    platform::Clock::advance(0.4);
    EXPECT_EQ(taps.single, 1);

    doubleTap();
    EXPECT_EQ(taps.twice, 1);
    EXPECT_EQ(taps.single, 1) << "the first of two taps is no single tap";
    // The picture may grow to twice its size. A double tap goes from 1 to 2, and at 2 back to 1,
    // so the two calls here cover both directions.
    EXPECT_DOUBLE_EQ(page->imageView()->zoomScale(), 2);
    doubleTap();
    EXPECT_DOUBLE_EQ(page->imageView()->zoomScale(), 1) << "at the maximum it goes back";

    // Outside the picture a double tap is told but zooms nothing.
    page->textLabel()->setText(QStringLiteral("没有附件"));
    page->displayTextDetailView();
    doubleTap();
    // Three double taps so far: two on the picture and one on the text. The last is still told to
    // the delegate while the zoom stays at 1.
    EXPECT_EQ(taps.twice, 3);
    EXPECT_DOUBLE_EQ(page->imageView()->zoomScale(), 1);

    // The page's own buttons keep their taps.
    int downloads = 0;
    QObject::connect(page->downloadButton(), &QAbstractButton::clicked, [&] { ++downloads; });
    page->displayDownloadView();
    ui_testing::tap(m_window.get(), ui_testing::centreInWindow(page->downloadButton()));
    platform::Clock::advance(1);
    EXPECT_EQ(downloads, 1);
    // Still the one from the start: the tap on the button went to the button and was not told as a
    // tap on the page.
    EXPECT_EQ(taps.single, 1);
}

TEST_F(PointScreens, LocationPanelShowsDistanceAltitudeAndAsksTheServerOnlyWithoutAltitude)
{
    auto *host = new platform::ViewController;
    show(host);
    std::optional<platform::Location> user = platform::Location(30.0, 120.0);
    int requests = 0;
    // Holds the answer back, so the test decides when the server replies and with what.
    std::function<void(qint32, const QString &, const QVariant &)> pending;
    // Both hooks are shared by the whole process and the replacements refer to locals of this
    // test, so the earlier ones are kept and put back at the end.
    auto previousUser = LocationBottomView::userPosition();
    auto previousRequest = LocationBottomView::altitudeRequest();
    LocationBottomView::userPosition() = [&] { return user; };
    LocationBottomView::altitudeRequest() = [&](const platform::LocationCoordinate2D &, auto done) {
        ++requests;
        pending = done;
    };

    LocationBottomView *panel = LocationBottomView::createViewFromNibWithFatherViewController(host);
    panel->show();
    EXPECT_EQ(panel->geometry(), QRect(0, host->view()->height() - 135, host->view()->width(), 135));
    EXPECT_TRUE(panel->sharedButton()->isHidden());

    // The altitude 12.34 must be shown with one decimal, as 12.3. The distance is held only to its
    // leading words, as its exact length is not what is tested.
    platform::Location high(platform::LocationCoordinate2D{30.01, 120.0}, 12.34, 0, 0, 0, 0, platform::Clock::now());
    panel->setTargetPoint(high);
    EXPECT_EQ(requests, 0) << "a location with an altitude needs no request";
    EXPECT_TRUE(panel->lengthLabel()->text().startsWith(QStringLiteral("距我")));
    EXPECT_TRUE(panel->lengthLabel()->text().endsWith(QStringLiteral("，海拔12.3m"))) << panel->lengthLabel()->text().toStdString();
    renderToPng(*m_window, QStringLiteral("Points/LocationBottomView-with-altitude"));

    user.reset();
    // Made from a position alone, so the altitude is 0, which the panel takes as not known. Both
    // coordinates are negative: south and west have to be told by their letters, without a minus
    // sign.
    panel->setTargetPoint(platform::Location(-33.5, -70.25));
    EXPECT_EQ(requests, 1) << "altitude 0 is asked from the server";
    EXPECT_TRUE(panel->locationLabel()->text().contains(QStringLiteral("S")));
    EXPECT_TRUE(panel->locationLabel()->text().contains(QStringLiteral("W")));
    EXPECT_FALSE(panel->locationLabel()->text().contains(QStringLiteral("-")));
    ASSERT_TRUE(pending);
    // Answers with code 0 and a list of one altitude. The user's position is gone by now, so the
    // line must hold the altitude alone, without the distance or the comma that joins the two.
    pending(0, QString(), QVariantList{100.0});
    EXPECT_EQ(panel->lengthLabel()->text(), QStringLiteral("海拔100.0m")) << "no distance, so no comma";

    LocationBottomView::userPosition() = previousUser;
    LocationBottomView::altitudeRequest() = previousRequest;
}

TEST_F(PointScreens, StoreSearchNarrowsByTypeAndSearchesAgainWhenTheTypeChanges)
{
    auto lake = point(QStringLiteral("Lake view"), 2);
    EXPECT_TRUE(store().addInterestPoint(lake));
    auto hut = point(QStringLiteral("Lake hut"), 5);
    EXPECT_TRUE(store().addInterestPoint(hut));
    auto *search = new SearchLocalPointsViewController;
    show(search);
    ASSERT_TRUE(activateWindow());
    search->searchField()->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(platform::Keyboard::instance().isVisible());
    ASSERT_NE(search->searchField()->darkView(), nullptr) << "the results darken while typing";
    EXPECT_TRUE(search->searchField()->darkView()->isVisible());
    // QRect's bottom is the last row of pixels inside, so one more is the first row beneath the
    // field: the dark view has to begin there without a gap or an overlap.
    EXPECT_EQ(search->searchField()->darkView()->geometry().top(), search->searchField()->geometry().bottom() + 1);
    search->searchField()->setText(QStringLiteral("lake"));
    search->searchBarSearchButtonClicked();
    EXPECT_FALSE(platform::Keyboard::instance().isVisible()) << "searching puts the keyboard away";
    EXPECT_FALSE(search->searchField()->darkView()->isVisible());
    EXPECT_EQ(search->points().size(), 2);
    // No new search is started by hand. Choosing a type has to run the last keyword again, which
    // leaves only the hut, of type 5, out of the two points.
    search->didSelectPointType(nullptr, 5);
    ASSERT_EQ(search->points().size(), 1) << "the new type searches again";
    EXPECT_EQ(search->points().first()->name(), QStringLiteral("Lake hut"));
    renderToPng(*m_window, QStringLiteral("Points/SearchLocalPointsViewController-typed"));
    auto *row = qobject_cast<InterestPointCell *>(search->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(row);
    ASSERT_FALSE(row->unsyncedLabel()->isHidden());
    EXPECT_GT(row->titleLabel()->x(), row->unsyncedLabel()->geometry().right()) << "the badge leaves the name uncovered";
    // Searching with an empty field must leave the last keyword alone, so that a later change of
    // type still has a search to repeat.
    search->searchField()->clear();
    search->searchBarSearchButtonClicked();
    EXPECT_EQ(search->keyword(), QStringLiteral("lake")) << "an empty text searches nothing";
}

TEST_F(PointScreens, CloudSegmentNeedsALogin)
{
    auto *main = new MainInterestPointViewController;
    show(main);
    // Page 1 is the cloud and page 0 the local list. Without a login the switch is refused and the
    // cloud page is not even made, which the null check below tells from one that is only hidden.
    main->showPage(1);
    EXPECT_EQ(main->currentViewController(), main->localPage()) << "logged out: the local list stays";
    EXPECT_EQ(main->cloudPage(), nullptr);
    logIn(42);
    // Set up before the cloud page is first shown, because that page asks for its list once it
    // appears.
    server().routeJson("GET", "/myipoint", QVariantMap{{"errCode", 0}, {"ipoints", QVariantList{}}});
    main->showPage(1);
    ASSERT_NE(main->cloudPage(), nullptr);
    EXPECT_EQ(main->currentViewController(), main->cloudPage());
    main->showPage(0);
    EXPECT_EQ(main->currentViewController(), main->localPage());
}

TEST_F(PointScreens, BrowsingAVoiceNoteOnlyOnTheServerFetchesTheWholeFileToItsOwnPath)
{
    // 206 bytes in all, a 6 byte header and 200 more, enough to tell the whole file from its
    // beginning.
    const QByteArray voice = QByteArray("#!AMR\n") + QByteArray(200, '\x11');
    const qint64 fileId = server().addFile(voice, "audio/amr");
    auto p = point(QStringLiteral("cloud voice"));
    p->setVoiceFileInfo(KorvaFileInfo::initWithFileId(fileId, LocalFileManager::Voice));
    p->setUpLoadId(88);
    const QString path = LocalFileManager::pathForFileId(fileId, LocalFileManager::Voice);
    // The path must be empty beforehand, or a file left there could pass for the download.
    ASSERT_FALSE(QFile::exists(path));

    auto *browser = new InterestAttachmentBrowserViewController;
    browser->setPointData(p);
    browser->setFileInfoArrray(p->allAttachments());
    show(browser);
    // Compares the content and not just the existence of the file, so a download still under way
    // keeps the wait going.
    ASSERT_TRUE(waitUntil([&] { return readAll(path) == voice; })) << "the whole recording lands at the path of its id";
    const auto downloads = server().requestsTo("/f/dn1");
    ASSERT_FALSE(downloads.isEmpty());
    for (const HttpRequestRecord &request : downloads) {
        EXPECT_EQ(fileOfDownload(request).first, fileId);
        EXPECT_EQ(fileOfDownload(request).second, 0) << "a recording is never asked in a reduced form";
    }
}

TEST_F(PointScreens, LocalListChoosesFoldersByTheirDirectPointsAndDeletesRows)
{
    const KRDirectoryPtr three = folder(QStringLiteral("Three"));
    for (int i = 0; i < 3; ++i)
        stored(QStringLiteral("in three %1").arg(i), 0, three);
    const KRDirectoryPtr outer = folder(QStringLiteral("Outer"));
    // Lies in top/Outer/Inner, so Outer has no point of its own although it has one beneath it.
    // Choosing must look at direct points only, while deleting must reach all the way down.
    const InterestPointDataPtr deep = stored(QStringLiteral("deep"), 0, folder(QStringLiteral("Inner"), outer));
    const InterestPointDataPtr loose = stored(QStringLiteral("loose"));

    auto *main = new MainInterestPointViewController;
    show(main);
    NewLocalInterestPointViewController *local = main->localPage();
    ASSERT_NE(local, nullptr);
    local->managerItemClick(local->assistObject(), nullptr);
    // A lambda and not a stored number, because rows shift whenever something is added or deleted.
    auto rowOfFolder = [&](const QString &name) { return int(local->indexOfDictoryWithTitle(name)); };

    local->toggleRow(rowOfFolder(QStringLiteral("Outer")));
    EXPECT_FALSE(local->checkSelectedInterestPoints()) << "its only point lies in a sub-folder";
    auto *alert = qobject_cast<platform::AlertController *>(topPresented());
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->message(), QStringLiteral("所选的文件夹\"Outer\"中无任何兴趣点"));
    // The alert has to be closed through the screen that presented it, without animation, before
    // the list beneath is used again.
    alert->presentingViewController()->dismissViewController(false);
    QApplication::processEvents();
    // Ticked a second time, Outer is off again, so the three points counted below come from Three
    // alone.
    local->toggleRow(rowOfFolder(QStringLiteral("Outer")));
    local->toggleRow(rowOfFolder(QStringLiteral("Three")));
    EXPECT_EQ(local->selectedRows(), 1u);
    EXPECT_EQ(local->selectedInterestPoints().size(), 3);
    renderToPng(*m_window, QStringLiteral("Points/NewLocalInterestPointViewController-editing"));

    local->addToMapItemClick(local->assistObject(), nullptr);
    for (const InterestPointDataPtr &p : LocalPointStoreActions::pointsDirectlyIn(store(), three))
        EXPECT_EQ(p->showType(), 1);

    local->cancelEditing();
    local->resetAllSelected();
    // Choosing from a row's menu makes that row the single one, and the deletion that follows
    // works on it and not on ticked rows; hence the reset just before.
    local->didSelectMenuAtIndex(local->tableView(), 0, {0, int(local->indexOfInterestId(loose->interestPointID()))});
    ASSERT_TRUE(local->singleRow());
    local->sureDelete(local->assistObject(), true);
    EXPECT_EQ(local->indexOfInterestId(loose->interestPointID()), -1);
    EXPECT_FALSE(store().getPointWithId(loose->interestPointID())) << "the record is gone";

    // A folder goes with every point beneath it, and none of them stays on the maps.
    ASSERT_TRUE(LocalPointStoreActions::setPointOnMap(store(), SettingManager::defaultManager(), deep, true));
    const auto deepPinShown = [&] {
        const KRAnnotationList common = KRMapViewData::sharedInstance().annotations();
        return std::any_of(common.begin(), common.end(), [&](const platform::AnnotationPtr &a) {
            auto *pin = qobject_cast<KRPointAnnotation *>(a.get());
            return pin && pin->interestPoint() && pin->interestPoint()->interestPointID() == deep->interestPointID();
        });
    };
    ASSERT_TRUE(deepPinShown());
    local->didSelectMenuAtIndex(local->tableView(), 1, {0, rowOfFolder(QStringLiteral("Outer"))}); // "删除"
    ASSERT_TRUE(local->singleRow());
    local->sureDelete(local->assistObject(), true);
    // A folder that is no longer listed gives an index below 1, as listed folders start at row 1.
    EXPECT_LT(rowOfFolder(QStringLiteral("Outer")), 1);
    EXPECT_FALSE(store().getPointWithId(deep->interestPointID()));
    EXPECT_FALSE(deepPinShown()) << "a point of a sub-folder leaves the maps with its folder";

    // Stands in as the sender for the two calls below and is never shown. A name already listed is
    // refused and a free one accepted, which is then saved and appears as a folder.
    SettingTitleViewController editor;
    EXPECT_FALSE(local->isValidText(&editor, QStringLiteral("Three"))) << "a folder of that name is listed";
    EXPECT_TRUE(local->isValidText(&editor, QStringLiteral("Four")));
    local->didSaveWithText(&editor, QStringLiteral("Four"), std::nullopt);
    EXPECT_GE(local->indexOfDictoryWithTitle(QStringLiteral("Four")), 1);
}

TEST_F(PointScreens, CloudSyncEndsItsOverlayWhenTheDetailRequestFails)
{
    logIn(42);
    server().routeJson("GET", "/myipoint",
                       QVariantMap{{"errCode", 0}, {"ipoints", QVariantList{serverPoint(31), serverPoint(32)}}});
    // The list itself loads and only the request for a point's details fails, whatever its method,
    // so the failure comes in the middle of the sync.
    server().routeJson("*", "/ipointdetail", QVariantMap{{"errCode", 5}, {"errMsg", QStringLiteral("gone")}});
    auto *cloud = new NewCloudInterestPointViewController;
    show(cloud);
    ASSERT_TRUE(waitUntil([&] { return cloud->items().size() == 2 && !ViewProgress::isLoading(cloud->view()); }));
    cloud->managerItemClick(cloud->assistObject(), nullptr);
    cloud->toggleRow(0);
    cloud->toggleRow(1);
    cloud->downloadItemClick(cloud->assistObject(), nullptr);
    EXPECT_EQ(cloud->syncCount(), 2u);
    QWidget *host = cloud->assistObject()->currentNaviController()->view();
    QPointer<TaskProgressView> progress = TaskProgressView::viewInView(host);
    ASSERT_TRUE(progress);
    EXPECT_EQ(progress->textLabel()->text(), QString::fromUtf8("正在同步..."));
    // A failed point must be counted off like a stored one. If it were not, the count would stay
    // at 2 and the progress view would never close.
    ASSERT_TRUE(waitUntil([&] { return cloud->syncCount() == 0; })) << "every point of the run is reported";
    EXPECT_TRUE(waitUntil([&] { return !progress; })) << "the progress does not stay";
    // The task ends as Done although both details failed, and editing mode is left; what tells the
    // failure here is that no point with remote id 31 was stored.
    EXPECT_EQ(cloud->syncTask()->state().kind, TaskState::Kind::Done);
    EXPECT_FALSE(cloud->assistObject()->isEditting());
    EXPECT_FALSE(store().getInterestPointWithRemoteId(31));
}

TEST_F(PointScreens, TwoExportsInOneSecondWriteTwoFiles)
{
    const InterestPointDataPtr a = stored(QStringLiteral("first"));
    QStringList written;
    ShareRoutes::install();
    // The presenter is a process-wide hook. Replaced, it only notes the file it was to offer, and
    // the last line puts the earlier one back.
    auto previous = platform::DocumentInteractionController::presenter();
    platform::DocumentInteractionController::presenter() = [&](platform::DocumentInteractionController *menu,
                                                               platform::ViewController *) {
        written.append(menu->URL().toLocalFile());
    };
    auto *main = new MainInterestPointViewController;
    show(main);
    NewLocalInterestPointViewController *local = main->localPage();
    // SetUp holds the clock, so all three exports carry the same second. Each is awaited before
    // the next begins, which also keeps the order of the noted paths.
    local->exportPoints({a}, 1);
    ASSERT_TRUE(waitUntil([&] { return written.size() == 1; }));
    local->exportPoints({a}, 2);
    ASSERT_TRUE(waitUntil([&] { return written.size() == 2; }));
    // Compares the names without their suffix: the two exports are of different formats, so the
    // full names would differ even if the stem were the same.
    EXPECT_NE(QFileInfo(written.at(0)).completeBaseName(), QFileInfo(written.at(1)).completeBaseName());
    local->exportPoints({a}, 1);
    ASSERT_TRUE(waitUntil([&] { return written.size() == 3; }));
    EXPECT_NE(written.at(2), written.at(0)) << "a second KML of the same second does not replace the first";
    EXPECT_TRUE(QFile::exists(written.at(0)));
    EXPECT_TRUE(QFile::exists(written.at(2)));
    platform::DocumentInteractionController::presenter() = previous;
}

TEST_F(PointScreens, TypeListPostsTheChosenTypeAndLeaves)
{
    auto *root = new platform::ViewController;
    platform::NavigationController *navigation = show(root);
    auto p = point(QStringLiteral("typed"), 0);
    auto *types = new PointTypeSelectViewController;
    types->setPointData(p);
    navigation->pushViewController(types, false);
    QApplication::processEvents();
    ASSERT_GE(types->items().size(), 2);
    renderToPng(*m_window, QStringLiteral("Points/PointTypeSelectViewController-list"));
    std::optional<qint64> posted;
    // Kept to take the observer away again once the row has been chosen, since the centre is
    // shared and the callback writes to a local of this test.
    const auto token = platform::NotificationCenter::defaultCenter().observe<HasSelectTypeNote>(
        [&](const HasSelectTypeNote &note) { posted = note.pointType; });
    types->didSelectRowAtIndexPath(types->tableView(), {0, 1});
    QApplication::processEvents();
    platform::NotificationCenter::defaultCenter().removeObserver(token);
    ASSERT_TRUE(posted);
    // Row 1 is chosen rather than row 0, as the point already has type 0 and a posted 0 could not
    // be told from no change.
    EXPECT_EQ(*posted, qint64(types->items().at(1).menuId));
    EXPECT_EQ(navigation->topViewController(), root);
}

// A store that refuses the write: each screen tells the user, says nothing of success, and the
// rows, their photos and the pin on the maps stay as they were.
// An edit of a stored point that the store refuses is not reported saved on leaving: leaving
// tries it again, and still refused asks whether to leave; leaving then puts the point back
// as stored. Taken by the store on the second try, it is saved and reported once.
TEST_F(PointScreens, ARefusedEditIsNeverReportedSavedOnLeaving)
{
    using testing_support::RefusedTable;
    // Two runs of the same refused edit: in the first the store still refuses when the user
    // leaves, in the second it takes writes again. The second is the last, so its early continue
    // needs no new window after it.
    for (const bool roomOnLeaving : {false, true}) {
        SCOPED_TRACE(roomOnLeaving ? "room again before leaving" : "still refused when leaving");
        const InterestPointDataPtr spring = stored(QStringLiteral("Spring"));
        const double latitudeBefore = spring->latitude();
        // The detail, the editor and the test all hold the same point object. That is why an edit
        // the store never took has to be put back on leaving, or the detail would show a position
        // that is not stored.
        auto *detail = new LocalPointDetailViewController;
        detail->setPointData(spring);
        platform::NavigationController *navigation = show(new platform::ViewController);
        navigation->pushViewController(detail, false);
        auto *editor = new PoiEditorViewController;
        editor->setPointData(spring);
        editor->setIsEdit(true);
        int reported = 0;
        editor->setSavedBlock([&](const InterestPointDataPtr &) { ++reported; });
        navigation->pushViewController(editor, false);
        QApplication::processEvents();
        {
            // An optional, so that the refusal can be lifted in the middle of the block; otherwise
            // it lasts until after the editor has been left.
            std::optional<RefusedTable> refusal;
            refusal.emplace(store().persistentStoreCoordinator(), QString::fromLatin1(InterestedPoint::kEntityName),
                            RefusedTable::Updates);
            // Choosing a place writes at once. The refusal is told to the user, and the editor
            // remembers that an edit is still open.
            editor->didSelectCoordinate({latitudeBefore + 0.01, spring->longitude()});
            QApplication::processEvents();
            EXPECT_TRUE(testing_support::shownMessages(m_window.get()).contains(QStringLiteral("保存失败")));
            EXPECT_TRUE(editor->hasRefusedEdit());
            if (roomOnLeaving)
                refusal.reset();
            // Leaving tries the write again. With the refusal lifted it succeeds and reports once
            // without a question; still refused, it asks first.
            editor->leave();
            QApplication::processEvents();
        }
        if (roomOnLeaving) {
            EXPECT_EQ(reported, 1);
            EXPECT_FALSE(QXAlertView::currentAlert());
            // Empties the object cache and then takes the point from a manager, so the latitude
            // compared is the stored one and not that of the object edited above.
            DataBaseManager::pruneObjectCache();
            EXPECT_NEAR(KDInterestedPointManager::manager()->getPointWithId(spring->interestPointID())->latitude(), latitudeBefore + 0.01, 1e-5);
            continue;
        }
        EXPECT_EQ(reported, 0) << "nothing was saved";
        QXAlertView *ask = QXAlertView::currentAlert();
        ASSERT_TRUE(ask);
        EXPECT_EQ(ask->messageLabel()->text(), QStringLiteral("修改未能保存,确定要退出吗?"));
        // The other button confirms leaving without the edit, so the detail must be on top again
        // and the shared object back at its earlier latitude.
        ask->tapOtherButton();
        QApplication::processEvents();
        EXPECT_EQ(navigation->topViewController(), detail) << "left";
        EXPECT_DOUBLE_EQ(spring->latitude(), latitudeBefore) << "the shared point shows what is stored";
        DataBaseManager::pruneObjectCache();
        EXPECT_NEAR(KDInterestedPointManager::manager()->getPointWithId(spring->interestPointID())->latitude(), latitudeBefore, 1e-5);
        // A new window clears away the message of this run, which the next would otherwise find
        // among its own.
        m_window = std::make_unique<platform::Window>();
        m_window->resize(375, 667);
        QApplication::processEvents();
    }
}

TEST_F(PointScreens, ARefusedWriteIsToldAndLeavesTheRowsTheirPhotosAndThePinInPlace)
{
    using testing_support::RefusedTable;
    const InterestPointDataPtr loose = stored(QStringLiteral("Waterfall"));
    const KorvaFileInfoPtr loosePhoto = localFile(LocalFileManager::Picture, "waterfall-photo");
    loose->setPictureFileInfoArray(QList<KorvaFileInfoPtr>{loosePhoto});
    // Stored as shown on the maps and pinned by hand as well, so a deletion has a pin it could
    // wrongly take away.
    loose->setShowType(1);
    ASSERT_TRUE(store().updateInterestPointData(loose));
    KRMapViewData::addInterestPointsToCommonAnnotations({loose});
    const KRDirectoryPtr trips = folder(QStringLiteral("Trips"));
    const InterestPointDataPtr inside = stored(QStringLiteral("Inside"), 0, trips);
    const KorvaFileInfoPtr insidePhoto = localFile(LocalFileManager::Picture, "inside-photo");
    inside->setPictureFileInfoArray(QList<KorvaFileInfoPtr>{insidePhoto});
    ASSERT_TRUE(store().updateInterestPointData(inside));

    const auto pinShown = [&] {
        const KRAnnotationList common = KRMapViewData::sharedInstance().annotations();
        return std::any_of(common.begin(), common.end(), [&](const platform::AnnotationPtr &a) {
            auto *pin = qobject_cast<KRPointAnnotation *>(a.get());
            return pin && pin->interestPoint() && pin->interestPoint()->interestPointID() == loose->interestPointID();
        });
    };
    // Opens a new list and deletes one row of it. The row comes as a function because its number
    // can be found only in the list made here. The list is returned so that the caller can check
    // that the row is still there.
    const auto listRow = [this](const std::function<int(NewLocalInterestPointViewController *)> &row) {
        auto *main = new MainInterestPointViewController;
        show(main);
        NewLocalInterestPointViewController *local = main->localPage();
        local->didSelectMenuAtIndex(local->tableView(), 1, {0, row(local)}); // a row's "删除"
        EXPECT_TRUE(local->singleRow());
        local->sureDelete(local->assistObject(), true);
        return local;
    };
    // One action under a refused write: which kind of write is refused, the message that must
    // appear, and the message of success that must not. An empty second message means that there
    // is none to look for.
    struct Case
    {
        const char *what;
        int refused;
        QString told;
        QString neverTold;
        std::function<void()> act;
    };
    // The editor's case comes last: it keeps its edit in memory, on the shared point object.
    const QList<Case> cases{
        {"a new point saved in the editor", RefusedTable::Inserts, "保存失败", "已保存兴趣点",
         [this] {
             auto *editor = new PoiEditorViewController;
             editor->setPointData(point(QStringLiteral("never stored")));
             show(editor);
             editor->saveData();
         }},
        {"a point deleted in the list", RefusedTable::Deletes, "删除失败", QString(),
         [&] {
             NewLocalInterestPointViewController *local = listRow([&](NewLocalInterestPointViewController *l) {
                 return int(l->indexOfInterestId(loose->interestPointID()));
             });
             EXPECT_GE(local->indexOfInterestId(loose->interestPointID()), 0) << "the row stays listed";
         }},
        {"a folder deleted in the list", RefusedTable::Deletes, "删除失败", QString(),
         [&] {
             // The refusal is set on the table of points, not of folders. Trips holds one point,
             // so deleting the folder needs a deletion that is turned down, and the folder has to
             // stay as a whole.
             NewLocalInterestPointViewController *local = listRow([](NewLocalInterestPointViewController *l) {
                 return int(l->indexOfDictoryWithTitle(QStringLiteral("Trips")));
             });
             EXPECT_GE(local->indexOfDictoryWithTitle(QStringLiteral("Trips")), 1) << "the folder stays listed";
         }},
        {"a point deleted on its detail", RefusedTable::Deletes, "删除失败", QString(),
         [&] {
             auto *detail = new LocalPointDetailViewController;
             detail->setPointData(loose);
             platform::NavigationController *navigation = show(new platform::ViewController);
             navigation->pushViewController(detail, false);
             QApplication::processEvents();
             detail->deleteButton()->click();
             // Confirms the question; the refused deletion must then keep the detail on top, where
             // a successful one would leave the screen.
             QXAlertView::currentAlert()->tapOtherButton();
             QApplication::processEvents();
             EXPECT_EQ(navigation->topViewController(), detail) << "the detail stays";
         }},
        {"a received point imported on its detail", RefusedTable::Inserts, "导入失败", "导入成功",
         [&] {
             auto received = point(QStringLiteral("From a friend"));
             // The upload id marks a point that came from a server while it has no id in this
             // store, so importing it means an insert, the kind of write refused in this case.
             received->setUpLoadId(5005);
             auto *detail = new LocalPointDetailViewController;
             detail->setPointData(received);
             detail->setNeedInput(true);
             platform::NavigationController *navigation = show(new platform::ViewController);
             navigation->pushViewController(detail, false);
             QApplication::processEvents();
             detail->bottomClickView(detail->importBottomView(), 0);
         }},
        {"a photo removed in the editor", RefusedTable::Updates, "保存失败", QString(),
         [&] {
             auto *editor = new PoiEditorViewController;
             editor->setPointData(loose);
             editor->setIsEdit(true);
             show(editor);
             editor->removePhotoAt(0);
         }},
    };
    // Taken once before the first case. As each action must fail, the same number holds after each
    // of them.
    const qint64 count = store().countOfAllPoints();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        {
            // Ends before the checks, so what follows reads a store that works normally and finds
            // only what the action left behind.
            RefusedTable refusal(store().persistentStoreCoordinator(), QString::fromLatin1(InterestedPoint::kEntityName),
                                 c.refused);
            c.act();
            QApplication::processEvents();
        }
        const QStringList shown = testing_support::shownMessages(m_window.get());
        EXPECT_TRUE(shown.contains(c.told)) << shown.join(", ").toStdString();
        if (!c.neverTold.isEmpty()) {
            EXPECT_FALSE(shown.contains(c.neverTold));
        }
        EXPECT_EQ(store().countOfAllPoints(), count);
        // Files must go only after the record has gone. Had they been removed first, a refused
        // deletion would leave a stored point whose photo no longer exists.
        EXPECT_TRUE(QFile::exists(loosePhoto->filePath()));
        EXPECT_TRUE(QFile::exists(insidePhoto->filePath()));
        EXPECT_TRUE(pinShown()) << "the pin leaves only with a deletion that was stored";
        // The editor's case removes the photo from the shared object in memory, so the row has to
        // be read anew: the store must still name one picture even though the object no longer
        // does.
        DataBaseManager::pruneObjectCache();
        const auto fresh = KDInterestedPointManager::manager();
        const InterestPointDataPtr row = fresh->getPointWithId(loose->interestPointID());
        ASSERT_TRUE(row);
        EXPECT_EQ(row->pictures().size(), 1) << "the stored row still names its photo";
        EXPECT_TRUE(fresh->getPointWithId(inside->interestPointID()));
        // A fresh window, so that no message of this case shows in the next.
        m_window = std::make_unique<platform::Window>();
        m_window->resize(375, 667);
        QApplication::processEvents();
    }
    // The common annotations are shared by the whole process, and since each deletion was refused
    // the pin is still there to be taken out.
    KRMapViewData::removeInterestPointFromCommonAnnotationsById(loose->interestPointID());
}
