/*
 * Tests the screen that edits a track's information, both for a new track that is stored on
 * confirm and for a stored track that is written at each edit. The fixture opens the editor in one
 * of these two forms, answers its place lookups from a local HTTP server and collects what it
 * reports when it closes. Tests then compare the editor's working copy, the shared summary and the
 * row read again from the store. Several make the store refuse a write through a trigger, and that
 * trigger has to be dropped before a later write can succeed.
 */
#include "Tracks/Services/Colors/TrackListFixture.h"
#include "Controls/Overlays/ShownMessages.h"

#include "Controls/Screens/NavigationBarConfit.h"
#include "Account/Services/AccountManager.h"
#include "Core/Setting/WebServiceSettings.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "support/LoopbackHttpServer.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Profile/Services/Experience/ExperiInfoDataManager.h"
#include "Tracks/Services/Detail/TrackDetailNotifications.h"
#include "Tracks/Screens/Edit/TrackDetailEditActions.h"
#include "Tracks/Screens/Edit/TrackInfoEditorViewController.h"
#include "Tracks/Services/FileFormats/MarkAttachment.h"
#include "Core/Files/LocalFileManager.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>

namespace {

// The province is the same for all, so composed names differ by city and district alone.
KRAddressComponent place(const QString &city, const QString &district)
{
    KRAddressComponent address;
    address.province = QStringLiteral("浙江省");
    address.city = city;
    address.district = district;
    return address;
}

// Without a type the mark has no attachment, as a text mark. With one it names a stored file that
// does not exist, which is enough where only the type is looked at.
TrackPointDataPtr markWith(std::optional<qint32> fileType)
{
    auto mark = std::make_shared<TrackPointData>();
    mark->setPointType(TrackPointData::kMarkPointType);
    mark->setCoordinate(30.0005, 120.0);
    if (fileType) {
        MarkAttachment file;
        file.fileType = *fileType;
        file.storedName = QStringLiteral("f");
        mark->setFileInfo(file.toFileInfo());
    }
    return mark;
}

} // namespace

// Collects completions in m_completions and gives both ways of opening the editor. settle() runs
// after each opening, so the screen is in place before a test touches it.
class TrackInfoEditorTest : public TrackListTest
{
protected:
    void SetUp() override
    {
        TrackListTest::SetUp();
        ASSERT_TRUE(m_server.listen());
        // The address is set before an editor exists, so its first lookup already goes to the
        // local server.
        WebServiceSettings::setWebGeocoderBaseUrl(m_server.url(QStringLiteral("/")));
    }
    void TearDown() override
    {
        AccountManager::setHasLoggedIn(false);
        TrackListTest::TearDown();
    }

    // The geocoder answers the start with a place of interest, then the end with an address.
    void answerPlaces(const QString &startCity, const QString &startDistrict, const QString &endCity,
                      const QString &endDistrict)
    {
        // Builds one geocoder answer: status 0, the address as a single text, its parts, and the
        // list of places of interest, which may be empty.
        auto reply = [](const QString &city, const QString &district, const QVariantList &pois) {
            return QVariantMap{{"status", 0},
                               {"result", QVariantMap{{"formatted_address", city + district + QStringLiteral("某路1号")},
                                                      {"addressComponent", QVariantMap{{"province", "浙江省"},
                                                                                       {"city", city},
                                                                                       {"district", district}}},
                                                      {"pois", pois}}}};
        };
        const QVariantMap first = reply(startCity, startDistrict, {QVariantMap{{"name", "断桥"}}});
        const QVariantMap second = reply(endCity, endDistrict, {});
        // The handler runs long after this function has returned, so the count is shared through a
        // pointer that the lambda copies. The first request gets the start and later ones get the
        // end. A new call of answerPlaces begins again from 0.
        auto calls = std::make_shared<int>(0);
        m_server.route("GET", QStringLiteral("/geocoder/v2/"), [=](const testing_support::HttpRequestRecord &) {
            return testing_support::HttpResponse::json((*calls)++ == 0 ? first : second);
        });
    }

    // The user is saved before the login flag is set, so there is no moment when someone is logged
    // in without a user.
    static void logIn(qint64 uid, const QString &nickName)
    {
        auto user = std::make_shared<KorvaIMPositionUserInfo>();
        user->uid = uid;
        user->nickName = nickName;
        AccountManager::saveLoggedUserInfo(user);
        AccountManager::setHasLoggedIn(true);
    }

    // A track of three points that has its place names, so nothing is geocoded.
    KorvaTrackDataPtr newTrack(const QString &name)
    {
        // The summary has no store id yet, which is how tests tell a track that was not written.
        KorvaTrackInfoPtr info = summary(name, KorvaTrackInfo::StoreMarkTrack, at(QStringLiteral("2026-05-01 07:00")));
        info->setStartPosName(QStringLiteral("北门"));
        info->setEndPosName(QStringLiteral("南门"));
        info->setTrackType(1);
        return KorvaTrackData::create({fixtures::segment({fixtures::point(0, 10, fixtures::kT0),
                                                          fixtures::point(50, 12, fixtures::kT0 + 10),
                                                          fixtures::point(100, 15, fixtures::kT0 + 20)})},
                                      TrackPointDataList(), info);
    }

    // The editor presented as the recorder's stop presents it; the completion is counted.
    TrackInfoEditorViewController *presentNew(const KorvaTrackDataPtr &data)
    {
        // The editor is presented over this empty screen, so a test can see it close when nothing
        // is presented any more.
        auto *root = new platform::ViewController;
        show(root);
        platform::ViewController *screen = TrackInfoEditorViewController::makeEditor(
            data,
            [this](const KorvaTrackDataPtr &, bool saved) {
                // Appending records how often the completion runs as well as its result; a second
                // call would make the list longer and fail the comparison.
                m_completions << saved;
            },
            false);
        auto *editor = qobject_cast<TrackInfoEditorViewController *>(screen);
        // A null editor is returned after this failure, so a test that goes on to use it should
        // assert it first.
        EXPECT_TRUE(editor);
        root->presentViewController(NavigationBarConfit::initWithRootViewController(editor, true), false);
        settle();
        return editor;
    }

    // Opens the editor on a stored track, pushed on a navigation stack. The data and the editing
    // flag are set before the push, so the screen is built for editing. Its completion passes a
    // summary where presentNew's passes the track.
    TrackInfoEditorViewController *pushEditing(const KorvaTrackDataPtr &data)
    {
        auto *root = new platform::ViewController;
        platform::NavigationController *navigation = show(root);
        auto *editor = new TrackInfoEditorViewController;
        editor->setTrackData(data);
        editor->setEditingTrack(true);
        editor->setCompletionBlock([this](const KorvaTrackInfoPtr &, bool saved) { m_completions << saved; });
        navigation->pushViewController(editor, false);
        settle();
        return editor;
    }

    // The summary as its row holds it, not the shared object.
    KorvaTrackInfoPtr storedAgain(const KorvaTrackInfoPtr &info)
    {
        // A track without a store id has no row to look for. Null also stands for a missing row,
        // so callers that check the result can tell that nothing was stored.
        if (info->storeID().isEmpty())
            return nullptr;
        platform::ManagedObjectPtr row = m_manager->DBDataForTrack(info, false);
        // A new summary is built from the row, so values set on the shared object but not saved do
        // not show up here.
        return row ? DBTrackInfo(row).trackInfo() : nullptr;
    }

    testing_support::LoopbackHttpServer m_server;
    // One entry per completion: true when the editor reports a saved track, false when it does
    // not.
    QList<bool> m_completions;
};

// Covers the life of a new track: edits go to a working copy, confirming stores them in one write,
// and the editor then closes.
TEST_F(TrackInfoEditorTest, ANewTrackIsWrittenOnceOnConfirm)
{
    const KorvaTrackDataPtr data = newTrack(QStringLiteral("晨跑"));
    TrackInfoEditorViewController *editor = presentNew(data);
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->title(), QStringLiteral("保存轨迹"));
    ASSERT_TRUE(editor->navigationItem()->leftBarButtonItem()) << "a presented editor has 取消";
    // The rows of all sections are joined into one list, so their order across sections is checked
    // as well.
    QStringList titles;
    for (const auto &section : editor->tableViewDataSource())
        for (const AKTableViewCellDataPtr &row : section)
            titles << row->titleText;
    EXPECT_EQ(titles, (QStringList{"名称", "类型", "起点", "终点", "公开", "标签", "描述", "添加照片标注点",
                                   "添加文字标注点", "导入兴趣点为标注点"}));
    testing_support::renderToPng(*m_window, QStringLiteral("Tracks/TrackInfoEditorViewController-new"));

    // applyEdit takes the name of the property, the change to make, and the section and row that
    // show it. Row {0, 1} is the type.
    editor->applyEdit(QStringLiteral("trackType"), [](KorvaTrackInfo &info) { info.setTrackType(3); }, {0, 1});
    editor->setPublic(false);
    EXPECT_EQ(data->trackInfo()->trackType(), 1) << "a new track changes only on confirm";
    EXPECT_TRUE(data->trackInfo()->storeID().isEmpty());
    AKTableViewCellDataPtr typeRow = editor->cellDataAt({0, 1});
    // The test runs the row's own block to refresh its text from the working copy, without waiting
    // for the table to draw.
    typeRow->configBlock(*typeRow);
    EXPECT_EQ(typeRow->detailText, KorvaTrackInfo::nameOfTrackType(3)) << "the row shows the working copy";

    int changes = 0;
    // Counts notes that carry a summary: the comparison adds 1 or 0. The observer must be removed
    // before this function ends, because it holds a reference to a local variable.
    platform::ObserverToken token = platform::NotificationCenter::defaultCenter().observe<TrackDataHasBeenChangeNote>(
        [&changes](const TrackDataHasBeenChangeNote &note) { changes += note.trackInfo != nullptr; });
    QPointer<TrackInfoEditorViewController> alive(editor);
    editor->saveTheTrackInfo();
    settle();
    platform::NotificationCenter::defaultCenter().removeObserver(token);
    // One confirm has to give one note, though both the type and the privacy were changed.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(m_completions, QList<bool>{true});
    const KorvaTrackInfoPtr stored = storedAgain(data->trackInfo());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->trackType(), 3);
    // setPublic(false) is stored as privacy true; the two have opposite meanings.
    EXPECT_TRUE(stored->privacy());
    EXPECT_FALSE(stored->isRecording());
    EXPECT_EQ(stored->createrId(), 0) << "logged out: nobody made it";
    EXPECT_FALSE(m_window->rootViewController()->presentedViewController()) << "the editor closed";
}

// Leaving a new track takes two steps: the cancel button asks, and only the alert's other button
// leaves without saving.
TEST_F(TrackInfoEditorTest, CancelAsksAndStoresNothing)
{
    const KorvaTrackDataPtr data = newTrack(QStringLiteral("t"));
    TrackInfoEditorViewController *editor = presentNew(data);
    editor->cancelButtonTapped();
    QXAlertView *alert = QXAlertView::currentAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->messageLabel()->text(), QStringLiteral("未保存返回会将会删除本次记录，确定要返回吗？"));
    alert->tapCancelButton();
    settle();
    EXPECT_TRUE(m_completions.isEmpty()) << "取消 only closes the alert";
    // The first alert was closed, so cancelling again has to bring up a new one.
    editor->cancelButtonTapped();
    QXAlertView::currentAlert()->tapOtherButton();
    settle();
    // The single false tells the opener that the track was given up. The first round added nothing
    // to the list.
    EXPECT_EQ(m_completions, QList<bool>{false});
    EXPECT_TRUE(data->trackInfo()->storeID().isEmpty());
    EXPECT_TRUE(m_manager->allTrackRecordWithStoreMark(KorvaTrackInfo::StoreMarkTrack, StoreRange{0, 10})
                    .value_or(KorvaTrackInfoList())
                    .isEmpty());
}

// An empty name is filled in twice: with the day as soon as the editor opens, then with a name
// made from the places once both are known.
TEST_F(TrackInfoEditorTest, AnUnnamedTrackTakesTheDayThenAComposedPlaceName)
{
    const KorvaTrackDataPtr data = newTrack(QString());
    data->trackInfo()->setStartPosName(QString());
    data->trackInfo()->setEndPosName(QString());
    answerPlaces(QStringLiteral("杭州市"), QStringLiteral("西湖区"), QStringLiteral("杭州市"), QStringLiteral("上城区"));
    TrackInfoEditorViewController *editor = presentNew(data);
    // The day is the clock's local date and not the date of the track, which the fixture sets to
    // 2026-05-01.
    const QString day = platform::Clock::now().toLocalTime().toString(QStringLiteral("yyyy-MM-dd"));
    EXPECT_EQ(editor->changedTrackInfo()->trackName(), day);
    EXPECT_FALSE(editor->trackNameEditedManualy());

    // The end is looked up after the start, so an end name means that both lookups are done.
    ASSERT_TRUE(testing_support::waitUntil([editor] { return !editor->changedTrackInfo()->endPosName().isEmpty(); }));
    EXPECT_EQ(m_server.requestsTo(QStringLiteral("/geocoder/v2/")).size(), 2) << "the end after the start";
    EXPECT_EQ(editor->changedTrackInfo()->startPosName(), QStringLiteral("断桥")) << "the nearest place names the start";
    EXPECT_EQ(editor->changedTrackInfo()->endPosName(), QStringLiteral("杭州市上城区某路1号")) << "no place: the address";
    // Both ends are in one city but in two districts, so the city is written once: 杭州市 + 西湖区 + 到 +
    // 上城区, followed by the day.
    EXPECT_EQ(editor->changedTrackInfo()->trackName(), QStringLiteral("杭州市西湖区到上城区") + day);
    // The district is not a row of the table, but it counts as a changed property too.
    EXPECT_TRUE(editor->changedPropertyArray().contains(QStringLiteral("endDistrictId")));
    testing_support::renderToPng(*m_window, QStringLiteral("Tracks/TrackInfoEditorViewController-named"));
}

// The name shortens what both ends share. The letter D stands in for the day and shows where it is
// added; when nothing can be composed, the result is empty and has no day either.
TEST_F(TrackInfoEditorTest, ComposedNames)
{
    // The text in why is printed with a failure, since all the cases share one EXPECT.
    struct Case { KRAddressComponent start, end; const char *want; const char *why; };
    const Case cases[] = {
        {place("杭州市", "西湖区"), place("杭州市", "西湖区"), "杭州市西湖区D", "one district"},
        {place("杭州市", "西湖区"), place("杭州市", "上城区"), "杭州市西湖区到上城区D", "two districts"},
        {place("杭州市", "西湖区"), place("绍兴市", "越城区"), "杭州市到绍兴市D", "two cities"},
        {place("", "西湖区"), place("杭州市", "西湖区"), "", "a missing city composes nothing"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TrackInfoEditorViewController::composedName(c.start, c.end, QStringLiteral("D")), QString::fromUtf8(c.want))
            << c.why;
}

TEST_F(TrackInfoEditorTest, AHandDrawnRouteAndANameTheUserTypedAreKept)
{
    const KorvaTrackDataPtr drawn = newTrack(QString());
    // A source type of 1 marks the track as drawn by hand. That is the one thing that keeps the
    // composed name away here, because its name is empty and both places resolve.
    drawn->trackInfo()->setSourceType(1);
    drawn->trackInfo()->setStartPosName(QString());
    drawn->trackInfo()->setEndPosName(QString());
    // Both ends in one district would compose 杭州市西湖区 and the day, so a replaced name could not be
    // mistaken for the day alone.
    answerPlaces(QStringLiteral("杭州市"), QStringLiteral("西湖区"), QStringLiteral("杭州市"), QStringLiteral("西湖区"));
    TrackInfoEditorViewController *editor = presentNew(drawn);
    const QString day = editor->changedTrackInfo()->trackName();
    // The name is compared after the places have arrived; checked earlier, it would be the day in
    // any case.
    ASSERT_TRUE(testing_support::waitUntil([editor] { return !editor->changedTrackInfo()->endPosName().isEmpty(); }));
    EXPECT_EQ(editor->changedTrackInfo()->trackName(), day) << "a drawn route keeps the day";

    // A name typed before the places resolve is the user's.
    const KorvaTrackDataPtr typed = newTrack(QString());
    typed->trackInfo()->setStartPosName(QString());
    typed->trackInfo()->setEndPosName(QString());
    answerPlaces(QStringLiteral("杭州市"), QStringLiteral("西湖区"), QStringLiteral("杭州市"), QStringLiteral("西湖区"));
    editor = presentNew(typed);
    // Opening the name row is enough to make the name the user's, even though the test types
    // nothing. It has to happen before the lookups are answered.
    editor->openRow({0, 0});
    EXPECT_TRUE(editor->trackNameEditedManualy());
    ASSERT_TRUE(testing_support::waitUntil([editor] { return !editor->changedTrackInfo()->endPosName().isEmpty(); }));
    EXPECT_EQ(editor->changedTrackInfo()->trackName(), day);
}

// Follows a stored track through several edits, each written at once, and then back. The logged-in
// user 7 is not the creator 5, so the first edit also moves the creator to the origin fields.
TEST_F(TrackInfoEditorTest, AStoredTrackIsWrittenAtEveryEditAndBackSavesOnce)
{
    logIn(7, QStringLiteral("行者"));
    const KorvaTrackDataPtr data = storedTrack(QStringLiteral("old"));
    data->trackInfo()->setStartPosName(QStringLiteral("a"));
    data->trackInfo()->setEndPosName(QStringLiteral("b"));
    data->trackInfo()->setTrackId(99);
    data->trackInfo()->setCreaterId(5);
    data->trackInfo()->setCreaterName(QStringLiteral("first"));
    TrackInfoEditorViewController *editor = pushEditing(data);
    EXPECT_EQ(editor->title(), QStringLiteral("编辑轨迹"));
    // A stored track's name counts as the user's from the start, so no composed name can replace
    // it.
    EXPECT_TRUE(editor->trackNameEditedManualy());

    editor->applyEdit(QStringLiteral("trackPs"), [](KorvaTrackInfo &info) { info.setTrackPs(QStringLiteral("风大")); }, {2, 1});
    // Read from the row before the editor closes, so the value can only come from the edit itself.
    KorvaTrackInfoPtr stored = storedAgain(data->trackInfo());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->trackPs(), QStringLiteral("风大")) << "stored at once";
    EXPECT_EQ(stored->createrId(), 7);
    EXPECT_EQ(stored->originCreaterId(), 5);
    EXPECT_EQ(stored->originCreaterName(), QStringLiteral("first"));

    // Two marks, then another edit: each mark reaches the track once.
    editor->addMarkPointViewControllerDidGeneratedNewPoint(nullptr, markWith(std::nullopt));
    editor->addMarkPointViewControllerDidGeneratedNewPoint(nullptr, markWith(std::nullopt));
    editor->setPublic(false);
    // The track's own mark and the two new ones make 3. The privacy edit after them saves again,
    // and a mark left in the waiting list would be added a second time.
    EXPECT_EQ(data->placeMarks().size(), 3);
    EXPECT_TRUE(editor->markPointsToAdd().isEmpty());

    // An empty name keeps the user here.
    editor->applyEdit(QStringLiteral("trackName"), [](KorvaTrackInfo &info) { info.setTrackName(QString()); }, {0, 0});
    // False stops the navigation controller from popping. The edit with the empty name is
    // accepted; it is going back that is refused.
    EXPECT_FALSE(editor->navigationControllerShouldPopBack());
    settle();
    EXPECT_TRUE(m_completions.isEmpty());
    EXPECT_TRUE(testing_support::shownMessages(m_window.get()).contains(QStringLiteral("请输入名称")));
    EXPECT_EQ(editor->navigationController()->topViewController(), editor);

    editor->applyEdit(QStringLiteral("trackName"), [](KorvaTrackInfo &info) { info.setTrackName(QStringLiteral("new")); }, {0, 0});
    // With a name again, going back saves and closes. The earlier refused attempt must not have
    // left an entry in m_completions.
    editor->navigationControllerShouldPopBack();
    settle();
    EXPECT_EQ(m_completions, QList<bool>{true}) << "back tells the opener once, as saved";
    EXPECT_TRUE(ExperiInfoDataManager::manager<ExperiInfoDataManager>()->unUploadExpsWithUserId(7).isEmpty())
        << "an edited track earns nothing";
}

// An edit is tried on a copy and reaches the shared summary after the store has taken it. Other
// screens hold the same object, so a refused value would otherwise be shown as if it were stored.
TEST_F(TrackInfoEditorTest, AnEditTheStoreRefusesLeavesTheSharedTrackAsStored)
{
    const KorvaTrackDataPtr data = storedTrack(QStringLiteral("old"));
    const KorvaTrackInfoPtr shared = data->trackInfo();
    platform::StorePtr store = m_manager->persistentStoreCoordinator();
    const QString table = m_manager->DBDataForTrack(shared, false)->entityName();
    // Turns refusal on by creating the trigger and off by dropping it. Creating it twice would
    // fail because the name is taken, so each pass has to switch it off again.
    const auto refuse = [&](bool on) {
        std::lock_guard lock(store->lock());
        ASSERT_TRUE(store->exec(on ? QStringLiteral("CREATE TRIGGER refuseUpdate BEFORE UPDATE ON \"%1\" BEGIN SELECT RAISE(ABORT, 'refused'); END").arg(table)
                                   : QStringLiteral("DROP TRIGGER refuseUpdate")));
    };
    // refusedAgain says whether the store still refuses when the user goes back, told is the
    // expected completions, and name is what both the shared summary and the row hold afterwards.
    struct Case { bool refusedAgain; QList<bool> told; const char *name; const char *why; };
    const Case cases[] = {
        {true, {false}, "old", "refused at the edit and again at back: nothing was saved"},
        {false, {true}, "new", "back stores the refused edit"},
    };
    // The order matters: the first case leaves the name as old, which the second relies on, while
    // the second ends with new.
    for (const Case &c : cases) {
        m_completions.clear();
        TrackInfoEditorViewController *editor = pushEditing(data);
        refuse(true);
        editor->applyEdit(QStringLiteral("trackName"), [](KorvaTrackInfo &info) { info.setTrackName(QStringLiteral("new")); }, {0, 0});
        EXPECT_EQ(testing_support::lastShownMessage(editor->view()), QStringLiteral("保存失败")) << c.why;
        EXPECT_EQ(shared->trackName(), QStringLiteral("old")) << c.why << ": the shared summary waits for the store";
        EXPECT_EQ(m_manager->trackFromURIRepresentation(shared->storeID())->trackName(), QStringLiteral("old")) << c.why;
        // Where the second save should work, the trigger goes before back. In the other case it
        // stays until back has been refused too.
        if (!c.refusedAgain)
            refuse(false);
        editor->navigationControllerShouldPopBack();
        settle();
        if (c.refusedAgain)
            refuse(false);
        EXPECT_EQ(m_completions, c.told) << c.why;
        EXPECT_EQ(shared->trackName(), QString::fromLatin1(c.name)) << c.why;
        // The row and the shared object are checked apart, since either could hold the new name
        // without the other.
        EXPECT_EQ(storedAgain(shared)->trackName(), QString::fromLatin1(c.name)) << c.why;
        EXPECT_EQ(m_manager->trackFromURIRepresentation(shared->storeID()), shared) << c.why << ": the store hands out the shared summary";
    }
}

// A new track earns experience once it is saved: by its marks and by its length. The records are
// those waiting to be uploaded for user 8.
TEST_F(TrackInfoEditorTest, ANewTrackEarnsExperienceForItsMarksAndLength)
{
    logIn(8, QStringLiteral("u"));
    const KorvaTrackDataPtr data = newTrack(QStringLiteral("长线"));
    // The length is set by hand, because the three points cover just 100 m.
    data->trackInfo()->setTotalMileage(12500);
    TrackPointDataList marks;
    // Three text marks and three of type 2, then six of type 0: twelve marks in three kinds.
    for (int i = 0; i < 3; ++i)
        marks << markWith(std::nullopt) << markWith(2);
    for (int i = 0; i < 6; ++i)
        marks << markWith(0);
    data->addPlaceMarks(marks);
    TrackInfoEditorViewController *editor = presentNew(data);
    editor->saveTheTrackInfo();
    settle();
    QMap<qint64, qint64> byKind;
    // Type and subtype become one key, so type 1002 with subtype 1 is 10021. Several records of
    // one kind are added up; a kind without a record reads as 0 below.
    for (const ExperiInfoPtr &record : ExperiInfoDataManager::manager<ExperiInfoDataManager>()->unUploadExpsWithUserId(8))
        byKind[record->type * 10 + record->subType] += record->value;
    EXPECT_EQ(byKind.value(10020), 15);
    EXPECT_EQ(byKind.value(10021), 40);
    EXPECT_EQ(byKind.value(10022), 30);
    EXPECT_EQ(byKind.value(10010), 20) << "12,500 m: 10 + 5 x 2";
}

// Goes through the detail screen's edit action instead of building the editor, and checks that it
// opens in editing mode and reports back to the detail screen.
TEST_F(TrackInfoEditorTest, TheDetailsEditItemOpensTheEditorOnTheStoredTrack)
{
    const KorvaTrackDataPtr data = storedTrack(QStringLiteral("详情"));
    data->trackInfo()->setStartPosName(QStringLiteral("a"));
    data->trackInfo()->setEndPosName(QStringLiteral("b"));
    auto *root = new platform::ViewController;
    platform::NavigationController *navigation = show(root);
    TrackDetailEditActions *actions = TrackDetailEditActions::forScreen(root);
    ASSERT_EQ(TrackDetailEditActions::forScreen(root), actions) << "one per screen";
    int changed = 0;
    // Set before the editor opens, so no change can pass uncounted.
    actions->onTrackChanged = [&changed](const KorvaTrackDataPtr &) { ++changed; };
    actions->editTrackInfo(root, data);
    settle();
    auto *editor = qobject_cast<TrackInfoEditorViewController *>(navigation->topViewController());
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->editingTrack());
    EXPECT_EQ(editor->title(), QStringLiteral("编辑轨迹"));
    editor->applyEdit(QStringLiteral("trackName"), [](KorvaTrackInfo &info) { info.setTrackName(QStringLiteral("改名")); }, {0, 0});
    editor->navigationControllerShouldPopBack();
    settle();
    // The edit is stored at once and back saves again, yet the detail screen hears of one change.
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(navigation->topViewController(), root);
    EXPECT_EQ(storedAgain(data->trackInfo())->trackName(), QStringLiteral("改名"));
}

// Photos picked for a track that is not stored yet are copies of the album's; they stay only
// with a saved track. A save the store refuses is shown and keeps the editor open.
TEST_F(TrackInfoEditorTest, PhotosCopiedForANewTrackStayOnlyWithASavedTrack)
{
    // The call makes a path for a new picture; the folder is all that is needed from it, so the
    // file name is cut off.
    const QString copies = QFileInfo(LocalFileManager::createPathForLocalGeneratedDataOfType(0)).absolutePath();
    // Counts the files by name on each call, so it shows the folder as it is at that moment.
    auto copiedPhotos = [&copies] {
        return QDir(copies).entryList({QStringLiteral("gerImage_*")}, QDir::Files).size();
    };
    // The import's mark with its own picture file, as it hands it over.
    auto importedMark = [] {
        auto mark = std::make_shared<TrackPointData>();
        mark->setPointType(TrackPointData::kMarkPointType);
        mark->setCoordinate(fixtures::kLat0, fixtures::kLon0);
        // A real file is written for each mark, which makes the count go up by one. Its content is
        // not an image; these checks look at the file's presence alone.
        mark->setFileInfo(KorvaFileInfo::initWithFileAtPath(LocalFileManager::saveLocalGeneratedData("jpeg", 0), 0)->encode());
        return mark;
    };
    auto openWithPhoto = [&](const QString &name) {
        const KorvaTrackDataPtr data = newTrack(name);
        // The times match the points, which run from kT0 to kT0 + 20.
        data->trackInfo()->setStartTime(QDateTime::fromSecsSinceEpoch(qint64(fixtures::kT0), Qt::UTC));
        data->trackInfo()->setEndTime(QDateTime::fromSecsSinceEpoch(qint64(fixtures::kT0 + 20), Qt::UTC));
        TrackInfoEditorViewController *editor = presentNew(data);
        editor->didSelectPhotos({importedMark()}, 0);
        // The track and its editor are returned together, because later checks need the store id
        // that the track gets on saving.
        return std::make_pair(data, editor);
    };
    // Other pictures may already be in the folder, so later counts are compared with this one.
    const int before = copiedPhotos();

    auto [cancelled, cancelling] = openWithPhoto(QStringLiteral("放弃"));
    EXPECT_EQ(copiedPhotos(), before + 1);
    cancelling->cancelButtonTapped();
    QXAlertView::currentAlert()->tapOtherButton();
    settle();
    EXPECT_EQ(copiedPhotos(), before) << "the copy goes with the unsaved track";

    // The store refuses every new track row.
    const QString table = m_manager->DBDataForTrack(storedTrack(QStringLiteral("已有"))->trackInfo(), false)->entityName();
    // The table name was taken from a track stored just before. That has to come ahead of the
    // trigger, which would refuse that track as well.
    platform::StorePtr store = m_manager->persistentStoreCoordinator();
    {
        std::lock_guard lock(store->lock());
        // A new track is written with an INSERT, so this trigger blocks inserts; one on UPDATE
        // would let the row through.
        ASSERT_TRUE(store->exec(QStringLiteral("CREATE TRIGGER refuseInsert BEFORE INSERT ON \"%1\" BEGIN SELECT RAISE(ABORT, 'refused'); END").arg(table)));
    }
    // Clears the false left by the cancelled editor, so that an empty list below means no
    // completion from this one.
    m_completions.clear();
    auto [refused, editor] = openWithPhoto(QStringLiteral("存不下"));
    // A QPointer turns null if the editor is destroyed, so a wrongly closed editor fails the
    // ASSERT instead of being used after deletion.
    QPointer<TrackInfoEditorViewController> alive(editor);
    editor->saveTheTrackInfo();
    settle();
    ASSERT_TRUE(alive) << "a failed save keeps the editor";
    EXPECT_EQ(testing_support::lastShownMessage(editor->view()), QStringLiteral("保存失败"));
    EXPECT_TRUE(m_completions.isEmpty()) << "nobody hears of a saved track";
    EXPECT_EQ(copiedPhotos(), before + 1) << "the user may still save";
    {
        std::lock_guard lock(store->lock());
        ASSERT_TRUE(store->exec(QStringLiteral("DROP TRIGGER refuseInsert")));
    }
    // The same editor saves again after the refusal, which shows that the failed attempt kept the
    // track, its mark and the picture.
    editor->saveTheTrackInfo();
    settle();
    EXPECT_EQ(m_completions, QList<bool>{true});
    EXPECT_EQ(copiedPhotos(), before + 1) << "the saved track keeps its photo";
    ASSERT_TRUE(m_manager->trackDataForTrack(refused->trackInfo()));
    // The new track had no marks of its own, so the single one is the photo.
    EXPECT_EQ(m_manager->trackDataForTrack(refused->trackInfo())->placeMarks().size(), 1);
}

// Marks added to a stored track are written at once; a refused write keeps its "保存失败" on
// screen instead of a success, and the stored track keeps only its own mark until back saves.
TEST_F(TrackInfoEditorTest, MarksAStoredTrackRefusesAreNotAnnouncedAsAdded)
{
    const KorvaTrackDataPtr data = storedTrack(QStringLiteral("marked"));
    const KorvaTrackInfoPtr info = data->trackInfo();
    // Not a constant, because both cases work on the same track and its marks add up: 1 at first,
    // 2 after the photo, 3 after the point.
    qsizetype marksBefore = m_manager->trackDataForTrack(info)->placeMarks().size();
    const QString table = m_manager->DBDataForTrack(info, false)->entityName();
    platform::StorePtr store = m_manager->persistentStoreCoordinator();
    auto photoMark = [] {
        auto mark = std::make_shared<TrackPointData>();
        mark->setPointType(TrackPointData::kMarkPointType);
        mark->setCoordinate(fixtures::kLat0, fixtures::kLon0);
        mark->setFileInfo(KorvaFileInfo::initWithFileAtPath(LocalFileManager::saveLocalGeneratedData("jpeg", 0), 0)->encode());
        return mark;
    };
    // One point serves the second case alone, whereas photoMark writes a new picture at each call.
    InterestPointDataPtr point = InterestPointData::create();
    point->setName(QStringLiteral("spring"));
    point->setCoordinate(fixtures::kLat0, fixtures::kLon0);
    // why names the source in a failure message, and add hands the marks to the editor as its
    // picker would.
    struct Case { const char *why; std::function<void(TrackInfoEditorViewController *)> add; };
    const Case cases[] = {
        {"photos", [&](TrackInfoEditorViewController *editor) { editor->didSelectPhotos({photoMark()}, 0); }},
        {"points", [&](TrackInfoEditorViewController *editor) { editor->didSelectPoints(InterestPointList{point}); }},
    };
    for (const Case &c : cases) {
        TrackInfoEditorViewController *editor = pushEditing(data);
        {
            // The trigger is created after the editor has opened and dropped before going back, so
            // the refusal meets the add and nothing else. It also has to be gone before the next
            // pass creates it under the same name.
            std::lock_guard lock(store->lock());
            ASSERT_TRUE(store->exec(QStringLiteral("CREATE TRIGGER refuseUpdate BEFORE UPDATE ON \"%1\" BEGIN SELECT RAISE(ABORT, 'refused'); END").arg(table)));
        }
        c.add(editor);
        {
            std::lock_guard lock(store->lock());
            ASSERT_TRUE(store->exec(QStringLiteral("DROP TRIGGER refuseUpdate")));
        }
        // A success message shown after the failed write would be the last one and fail this
        // check.
        EXPECT_EQ(testing_support::lastShownMessage(editor->view()), QStringLiteral("保存失败")) << c.why;
        editor->navigationControllerShouldPopBack();
        settle();
        const qsizetype stored = m_manager->trackDataForTrack(info)->placeMarks().size();
        // The refused mark waits in the editor and is written by back, once: one more than before,
        // not two.
        EXPECT_EQ(stored, marksBefore + 1) << c.why << ": back stores what the refusal kept";
        marksBefore = stored;
    }
}
