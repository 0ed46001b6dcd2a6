/*
 * Drives the local track list and the screens around it, such as search, moving and the page
 * holder, by calling their action methods and then checking rows, marks and the store. One fixture
 * spreads 2,000 tracks over a folder tree before each test; the other lets each test build a small
 * tree to delete. Index paths are {section, row}, with the list's items in section 1 and the
 * breadcrumb at row 0. Selecting needs managerItemClick first. Batch deletes work on background
 * queues, so the tests wait for those queues and then process events before they count anything.
 */
#include "Tracks/Services/Colors/TrackListFixture.h"

#include "Controls/Cells/DirectoryCell.h"
#include "Controls/Overlays/GuideMainView.h"
#include "Core/Setting/SettingManager.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/SegmentedControl.h"
#include "Tracks/Logic/List/LocalTrackStoreActions.h"
#include "Tracks/Screens/List/MoveToTrackViewController.h"
#include "Tracks/Screens/List/PreView.h"
#include "Tracks/Screens/List/NewLocalTrackViewController.h"
#include "Tracks/Screens/List/NewMyTrackViewController.h"
#include "Tracks/Screens/List/SearchLocalTrackViewController.h"
#include "Tracks/Services/List/TrackListNotifications.h"
#include "Tracks/Services/Recording/TrackRecordingManager.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

using testing_support::renderToPng;

namespace {

// Top › Ridge › Ridge/North › Ridge/North/Deep, and Lakes; 2,000 tracks spread over them.
class LocalTrackListTest : public TrackListTest
{
protected:
    // The base set-up runs first because the folders and tracks made here go into the store it
    // prepares. Tests that need a small, known set make another folder and open the list on that.
    void SetUp() override
    {
        TrackListTest::SetUp();
        m_ridge = folder(QStringLiteral("Ridge"));
        m_north = folder(QStringLiteral("North"), m_ridge);
        m_deep = folder(QStringLiteral("Deep"), m_north);
        m_lakes = folder(QStringLiteral("Lakes"));
        // The null entry stands for the top folder, which therefore gets tracks of its own.
        const QList<KRDirectoryPtr> places{nullptr, m_ridge, m_north, m_deep, m_lakes};
        // Track i goes to place i % 5, which gives each of the five folders 400 tracks; Deep gets
        // 3, 8, 13 and so on. Outside Deep the types alternate, as 1 + i % 2 is 1 or 2. Every 97th
        // track has the remark: 0, 97, up to 1940, so 21 tracks.
        m_tracks = bulkTracks(2000, [places](int i) { return places.at(i % 5); }, [](int i, KorvaTrackInfo &t) {
            if (i % 97 == 0)
                t.setTrackPs(QStringLiteral("by the ABC hut"));
            // Only the deepest folder holds skating tracks (type 5).
            t.setTrackType(qint8(i % 5 == 3 ? 5 : 1 + (i % 2)));
        });
    }

    // An empty pointer opens the top folder. The directory is set before the screen is shown, so
    // the first rows already belong to it.
    NewLocalTrackViewController *openList(const KRDirectoryPtr &directory = {})
    {
        auto *list = new NewLocalTrackViewController;
        list->setCurrentDirectory(directory ? directory : m_manager->trackTopDirectory());
        show(list);
        return list;
    }

    // Counts the list's entries, not its cells, so rows scrolled out of sight are included.
    int count(const NewLocalTrackViewController *list, LocalTrackListEntry::Kind kind) const
    {
        return int(std::count_if(list->items().cbegin(), list->items().cend(),
                                 [kind](const LocalTrackListEntry &e) { return e.kind == kind; }));
    }

    // Gives the folder names in the order of their rows, so a comparison checks the sorting as
    // well as which folders are listed.
    QStringList folderRows(const NewLocalTrackViewController *list) const
    {
        QStringList names;
        for (const LocalTrackListEntry &e : list->items())
            if (e.isFolder())
                names.append(e.folder->directory()->name());
        return names;
    }

    KRDirectoryPtr m_ridge, m_north, m_deep, m_lakes;
    // In the order of creation, so an index here gives the folder by the % 5 rule: m_tracks.at(0)
    // lies in the top folder.
    QList<KorvaTrackInfoPtr> m_tracks;
};

TEST_F(LocalTrackListTest, FolderListsItsFoldersFirstThenItsOwnTracksWithThePathAbove)
{
    NewLocalTrackViewController *top = openList();
    EXPECT_EQ(top->items().first().kind, LocalTrackListEntry::Kind::Breadcrumb);
    // Ridge and Lakes are the direct sub-folders; North and Deep lie further down and must not
    // appear here.
    EXPECT_EQ(count(top, LocalTrackListEntry::Kind::Folder), 2);
    EXPECT_EQ(count(top, LocalTrackListEntry::Kind::Track), 400) << "sub-folders are not entered";
    EXPECT_TRUE(top->directoryItems().isEmpty());
    for (int i = 1; i <= 2; ++i)
        EXPECT_TRUE(top->items().at(i).isFolder()) << "folders before tracks";
    // Rows are made only for what is on screen, and reused while scrolling.
    EXPECT_LT(top->tableView()->visibleCells().size(), 20);

    NewLocalTrackViewController *deep = openList(m_deep);
    // The path leaves out the top folder, so a list on the top has an empty path and one on Deep
    // has three parts, each starting with a slash.
    EXPECT_EQ(deep->directoryItems(), QStringList({QStringLiteral("/Ridge"), QStringLiteral("/North"), QStringLiteral("/Deep")}));
    EXPECT_EQ(count(deep, LocalTrackListEntry::Kind::Track), 400);
    // Row 0 of section 1 is the breadcrumb. Its title stands for the top folder, and a button
    // follows for each of the three folders below it.
    auto *crumb = qobject_cast<DirectoryCell *>(deep->tableView()->cellForRowAtIndexPath({1, 0}));
    ASSERT_TRUE(crumb);
    EXPECT_EQ(crumb->titleLabel()->text(), QStringLiteral("我的轨迹"));
    EXPECT_EQ(crumb->pathButtons().size(), 3);
    renderToPng(*m_window, QStringLiteral("Tracks/NewLocalTrackViewController-deep"));
}

// The same two folders and three tracks are listed under each sort type, and the rows are compared
// with the expected names.
TEST_F(LocalTrackListTest, SortOrdersFollowTheStoredSortType)
{
    NewLocalTrackViewController *list = openList(folder(QStringLiteral("Sorting")));
    const KRDirectoryPtr here = list->currentDirectory();
    // "b" is made before "A", so that the order of creation differs from the order by name and the
    // two cannot be mistaken for each other.
    folder(QStringLiteral("b"), here);
    folder(QStringLiteral("A"), here);
    const QDateTime nine = QDateTime(QDate(2026, 1, 1), QTime(9, 0), Qt::UTC);
    const QList<KorvaTrackInfoPtr> made = bulkTracks(3, [here](int) { return here; }, [nine](int i, KorvaTrackInfo &t) {
        t.setTrackName(QStringList{QStringLiteral("a"), QStringLiteral("B"), QStringLiteral("C")}.at(i));
        if (i == 0)
            t.setStartTime(nine.addSecs(3600)); // a 10:00, B none, C 09:00
        if (i == 2)
            t.setStartTime(nine);
    });
    // An empty folders list means that the folder order is not checked for that sort type; that
    // both folders are listed is still checked.
    struct Case { qint64 sortType; QStringList folders; QStringList tracks; const char *why; };
    const Case cases[] = {
        {0, {"b", "A"}, {"a", "B", "C"}, "creation order: record numbers and folder URIs ascending"},
        {1, {"A", "b"}, {"C", "B", "a"}, "creation order reversed"},
        {2, {"A", "b"}, {"B", "C", "a"}, "plain text: upper case before lower case"},
        {3, {"b", "A"}, {"a", "C", "B"}, "names descending"},
        {4, {}, {"C", "a", "B"}, "record time ascending, a track without one last"},
        {5, {}, {"a", "C", "B"}, "record time descending, a track without one still last"},
    };
    for (const Case &c : cases) {
        // The sort type lives in the settings, not in the list, so updateData has to run after the
        // change for the rows to follow it. In plain text order B (66) and C (67) come before a
        // (97), which gives B, C, a for type 2.
        SettingManager::defaultManager().setLocalTrackSortType(c.sortType);
        list->updateData();
        QStringList tracks;
        for (const LocalTrackListEntry &e : list->items())
            if (e.isTrack())
                tracks.append(list->trackInfoFromURL(e.text)->trackName());
        if (!c.folders.isEmpty()) {
            EXPECT_EQ(folderRows(list), c.folders) << c.why;
        }
        EXPECT_EQ(folderRows(list).size(), 2) << c.why;
        EXPECT_EQ(tracks, c.tracks) << c.why;
    }
    Q_UNUSED(made);
}

TEST_F(LocalTrackListTest, RecordNumbersSortAsNumbers)
{
    const KRDirectoryPtr here = folder(QStringLiteral("Numbers"));
    const QList<KorvaTrackInfoPtr> made = bulkTracks(12, [here](int) { return here; });
    SettingManager::defaultManager().setLocalTrackSortType(0);
    NewLocalTrackViewController *list = openList(here);
    QStringList order;
    for (const LocalTrackListEntry &e : list->items())
        if (e.isTrack())
            order.append(e.text);
    QStringList expected;
    // Type 0 is the order of creation, so the ids of the tracks as they were made are the expected
    // rows. Compared as text, p10 would come before p9.
    for (const KorvaTrackInfoPtr &t : made)
        expected.append(t.get()->storeID());
    EXPECT_EQ(order, expected) << "p9 comes before p10";
}

TEST_F(LocalTrackListTest, TypeFilterKeepsFoldersHoldingTheTypeAtAnyDepth)
{
    NewLocalTrackViewController *top = openList();
    // The filter sits on the assist object and takes effect on the next updateData.
    top->trackAssistObject()->setCurFiltMenuId(5);
    top->updateData();
    // Lakes has only types 1 and 2 and drops out, and so do the top folder's own tracks. Ridge
    // stays although its own tracks do not match, since otherwise there would be no way down to
    // Deep.
    EXPECT_EQ(folderRows(top), QStringList{QStringLiteral("Ridge")}) << "Deep, two levels below Ridge, holds type 5";
    EXPECT_EQ(count(top, LocalTrackListEntry::Kind::Track), 0);

    top->trackAssistObject()->setCurFiltMenuId(7);
    top->updateData();
    EXPECT_EQ(top->items().size(), 1) << "nothing of type 7: only the breadcrumb, and the empty view";
    renderToPng(*m_window, QStringLiteral("Tracks/NewLocalTrackViewController-emptyFilter"));
}

TEST_F(LocalTrackListTest, SearchFindsNamesAndRemarksInAnyCaseOnce)
{
    auto *search = new SearchLocalTrackViewController;
    show(search);
    EXPECT_FALSE(search->hasReadStore()) << "nothing is read before the first search";
    search->searchKey(QStringLiteral("abc"));
    // The remark is written "ABC" and the key is "abc", so these 21 hits also show that case does
    // not matter.
    EXPECT_EQ(search->items().size(), 21) << "tracks 0, 97, …, 1940 carry ABC in their remark";
    search->searchKey(QStringLiteral("TRACK 19"));
    // Taken as separate words, the key would also match names such as track 0019 or track 0190. As
    // one piece it matches the hundred names that begin with 19.
    EXPECT_EQ(search->items().size(), 100) << "1900-1999 only: the key is matched as one piece";
    // An empty key does not match everything: it clears the results and leaves the info label
    // showing.
    search->searchKey(QString());
    EXPECT_TRUE(search->items().isEmpty());
    EXPECT_TRUE(search->resultInfoLabel()->isVisible());
    search->searchKey(QStringLiteral("track 0001"));
    ASSERT_EQ(search->items().size(), 1);
    renderToPng(*m_window, QStringLiteral("Tracks/SearchLocalTrackViewController"));
}

TEST_F(LocalTrackListTest, SelectionCountsRowsAndActsOnTheTracksDirectlyInAFolder)
{
    NewLocalTrackViewController *top = openList();
    top->managerItemClick(top->trackAssistObject(), nullptr);
    ASSERT_TRUE(top->trackAssistObject()->isEditting());
    // Ridge is row 1 or 2: find it.
    int ridgeRow = -1;
    // Which of the two folder rows is Ridge depends on the sort order, so its row is looked up by
    // name.
    for (int i = 0; i < top->items().size(); ++i)
        if (top->items().at(i).isFolder() && top->items().at(i).folder->directory()->name() == QStringLiteral("Ridge"))
            ridgeRow = i;
    top->customSelectedCell({1, ridgeRow});
    // selectedRows counts marked rows, while selectedCount counts the tracks they stand for: one
    // row for Ridge, but 400 tracks.
    EXPECT_EQ(top->selectedRows(), 1u);
    EXPECT_EQ(top->navigationItem()->title(), QStringLiteral("已选择1个"));
    EXPECT_EQ(top->selectedCount(), 400u) << "Ridge's own tracks, not those of North and Deep";
    top->customSelectedCell({1, 0});
    EXPECT_EQ(top->selectedRows(), 1u) << "the breadcrumb row has no mark";
    renderToPng(*m_window, QStringLiteral("Tracks/NewLocalTrackViewController-selecting"));
}

TEST_F(LocalTrackListTest, SelectAllLeavesOutContinuedAndUploadingTracks)
{
    const KRDirectoryPtr here = folder(QStringLiteral("Busy"));
    // Track 1 is being recorded and track 2 is uploading, so of the four only tracks 0 and 3 can
    // be selected.
    const QList<KorvaTrackInfoPtr> made = bulkTracks(4, [here](int) { return here; }, [](int i, KorvaTrackInfo &t) {
        if (i == 1)
            t.setIsRecording(true);
        if (i == 2)
            t.setTrackBackUpMarkStatus(1);
    });
    NewLocalTrackViewController *list = openList(here);
    list->managerItemClick(list->trackAssistObject(), nullptr);
    // The marks are kept on the layout object of each track info. The infos in made are the ones
    // the list marks, so the result can be read from them directly.
    list->selectedAllButtonClick(list->trackAssistObject(), nullptr);
    EXPECT_EQ(list->selectedRows(), 2u);
    EXPECT_TRUE(made.at(0)->trackLayout()->isChecked());
    EXPECT_FALSE(made.at(1)->trackLayout()->isChecked()) << "continued";
    EXPECT_FALSE(made.at(2)->trackLayout()->isChecked()) << "uploading";
    // A single tap refuses them with a message.
    list->cleaupButtonClick(list->trackAssistObject(), nullptr);
    // The row is found by the track's store id, so the check does not depend on the sort order.
    // The optional is empty when the list does not have the track.
    const std::optional<platform::IndexPath> recording = list->indexPathForTrackWithStoreUrl(made.at(1)->storeID());
    ASSERT_TRUE(recording);
    list->customSelectedCell(*recording);
    EXPECT_FALSE(made.at(1)->trackLayout()->isChecked());
}

// Leaving selection mode clears the marks once the rows have slid back, and a delete leaves the
// mode a moment after its rows went: each step belongs to the selection it was made for, so a
// selection entered again meanwhile keeps its choices and stays.
TEST_F(LocalTrackListTest, ASelectionEnteredAgainKeepsItsChoicesFromTheStepsOfTheOneBefore)
{
    const KRDirectoryPtr here = folder(QStringLiteral("Again"));
    bulkTracks(4, [here](int) { return here; });
    NewLocalTrackViewController *list = openList(here);
    UITrackAssistObject *assist = list->trackAssistObject();

    list->managerItemClick(assist, nullptr);
    list->customSelectedCell({1, 1});
    // Cancelling ends the mode at once but clears the marks later. Entering the mode again and
    // marking row 2 straight away puts a new selection in place before that late step runs.
    list->cancelButtonClick(assist, nullptr);
    list->managerItemClick(assist, nullptr);
    list->customSelectedCell({1, 2});
    // Waits past the late clearing of the first selection. Without the wait the check would pass
    // before the clearing had had a chance to do harm.
    settle(1);
    EXPECT_TRUE(assist->isEditting());
    EXPECT_EQ(list->selectedRows(), 1u) << "the new choice outlives the clearing of the old selection";
    list->cancelButtonClick(assist, nullptr);
    settle(1);
    EXPECT_EQ(list->selectedRows(), 0u) << "left for good, the marks go";

    list->managerItemClick(assist, nullptr);
    list->customSelectedCell({1, 1});
    list->deleteItemClick(assist, nullptr);
    ASSERT_TRUE(answerAlert(QStringLiteral("确定")));
    // The order matters: the delete runs on a global queue, and its result reaches the list
    // through the event loop afterwards.
    platform::Dispatch::waitForGlobalQueues();
    QApplication::processEvents();
    ASSERT_EQ(count(list, LocalTrackListEntry::Kind::Track), 3);
    // The delete has not yet left its selection mode. Cancelling and entering again now means that
    // its late step meets a selection it does not belong to.
    list->cancelButtonClick(assist, nullptr);
    list->managerItemClick(assist, nullptr);
    list->customSelectedCell({1, 1});
    settle(1);
    EXPECT_TRUE(assist->isEditting()) << "the delete leaves only its own selection";
    EXPECT_EQ(list->selectedRows(), 1u);
    EXPECT_EQ(list->navigationItem()->title(), QStringLiteral("已选择1个"));

    // Untouched, a delete still ends its selection.
    list->deleteItemClick(assist, nullptr);
    ASSERT_TRUE(answerAlert(QStringLiteral("确定")));
    platform::Dispatch::waitForGlobalQueues();
    QApplication::processEvents();
    settle(1);
    EXPECT_EQ(count(list, LocalTrackListEntry::Kind::Track), 2);
    EXPECT_FALSE(assist->isEditting());
    EXPECT_EQ(list->selectedRows(), 0u);
}

// A move with any refused part must change nothing. The refused cases that name the Ridge folder
// therefore also carry a track that could have moved alone, and both are checked to be in the top
// folder afterwards.
TEST_F(LocalTrackListTest, MovesAreCheckedWholeBeforeAnythingMoves)
{
    auto store = TrackDataManager::manager();
    const KRDirectoryPtr top = store->trackTopDirectory();
    auto ridge = MyFolder::initWithItemDirectory(m_ridge);
    const KorvaTrackInfoPtr loose = m_tracks.at(0); // in the top folder
    using Check = LocalTrackStoreActions::MoveCheck;
    // target is where the items should go, and want is the answer expected from the check. The
    // folder the items come from is the top folder in every case.
    struct Case { KRDirectoryPtr target; QList<MyFolderPtr> folders; QList<KorvaTrackInfoPtr> tracks; Check want; const char *why; };
    const Case refused[] = {
        {m_ridge, {ridge}, {loose}, Check::IntoItself, "a folder into itself"},
        {m_deep, {ridge}, {loose}, Check::IntoItself, "a folder into its own descendant, however deep"},
        {top, {ridge}, {loose}, Check::SameFolder, "into the folder the items are in"},
        {m_lakes, {}, {}, Check::NothingToMove, "nothing selected"},
    };
    for (const Case &c : refused) {
        EXPECT_EQ(LocalTrackStoreActions::moveItems(*store, c.folders, c.tracks, c.target, top), c.want) << c.why;
        // Folders are compared by their record URL, because two objects can stand for the same
        // folder.
        EXPECT_EQ(store->parentDirectoryForTrack(loose)->representUrl(), top->representUrl()) << c.why << ": the track stayed";
        EXPECT_EQ(store->parentDirectoryForItem(std::static_pointer_cast<DatabaseDirectoryItemProtocol>(m_ridge))->representUrl(),
                  top->representUrl()) << c.why << ": the folder stayed";
    }
    // Folders are told apart by their record, not their name.
    const KRDirectoryPtr otherRidge = folder(QStringLiteral("Ridge"), m_lakes);
    EXPECT_EQ(LocalTrackStoreActions::moveItems(*store, {ridge}, {loose}, otherRidge, top), Check::Ok);
    EXPECT_EQ(store->parentDirectoryForTrack(loose)->representUrl(), otherRidge->representUrl());
    EXPECT_EQ(store->parentDirectoryForItem(std::static_pointer_cast<DatabaseDirectoryItemProtocol>(m_ridge))->representUrl(),
              otherRidge->representUrl());
}

TEST_F(LocalTrackListTest, MoveScreenWalksTheTreeAndMovesSelectedRowsOutOfTheList)
{
    // Lakes has no sub-folders, so rows 1 and 2 right after the breadcrumb are tracks.
    NewLocalTrackViewController *list = openList(m_lakes);
    list->managerItemClick(list->trackAssistObject(), nullptr);
    list->customSelectedCell({1, 1});
    list->customSelectedCell({1, 2});
    // The ids are noted before the move, because the rows they are read from are gone afterwards.
    const QString first = list->items().at(1).text;
    const QString second = list->items().at(2).text;
    const int before = int(list->items().size());
    list->moveItemClick(list->trackAssistObject(), nullptr);
    // The move screen is presented inside a navigation controller of its own, so it is reached as
    // the top screen of the presented one.
    auto *navigation = qobject_cast<platform::NavigationController *>(list->navigationController()->presentedViewController());
    ASSERT_TRUE(navigation);
    auto *move = qobject_cast<MoveToTrackViewController *>(navigation->topViewController());
    ASSERT_TRUE(move);
    QApplication::processEvents();
    EXPECT_EQ(move->title(), QStringLiteral("移动到我的轨迹"));
    EXPECT_FALSE(move->preView()->isShown());
    // Walking into a folder makes it the target. Lakes is where the selected tracks already are,
    // so the move is refused and the screen stays open for another choice.
    move->walkDown(MyFolder::initWithItemDirectory(m_lakes));
    EXPECT_FALSE(move->move()) << "the tracks' own folder is refused";
    move->preButtonClick();

    // Walk down to Ridge › North.
    move->walkDown(MyFolder::initWithItemDirectory(m_ridge));
    move->walkDown(MyFolder::initWithItemDirectory(m_north));
    EXPECT_EQ(move->title(), QStringLiteral("移动到North"));
    EXPECT_TRUE(move->preView()->isShown());
    renderToPng(*m_window, QStringLiteral("Tracks/MoveToTrackViewController"));
    // Two steps back lead from North to Ridge and from Ridge to the top, where there is nothing
    // further up and the back view hides.
    move->preButtonClick();
    move->preButtonClick();
    EXPECT_FALSE(move->preView()->isShown()) << "back at the top";
    move->walkDown(MyFolder::initWithItemDirectory(m_ridge));
    ASSERT_TRUE(move->move());
    QApplication::processEvents();
    settle(1);
    EXPECT_EQ(int(list->items().size()), before - 2);
    // One moved track is checked to be gone from the list and the other to be in Ridge in the
    // store, so both sides of the move are covered.
    EXPECT_FALSE(list->indexPathForTrackWithStoreUrl(first));
    EXPECT_EQ(m_manager->parentDirectoryForTrack(m_manager->trackFromURIRepresentation(second))->representUrl(), m_ridge->representUrl());
}

// The same check serves creating and renaming. With isMend false, a name a folder here already has
// is refused; with isMend true, the row in the editor's index path says which folder may keep its
// own name.
TEST_F(LocalTrackListTest, RenameRefusesASiblingsNameAsCreateDoes)
{
    NewLocalTrackViewController *top = openList();
    SettingTitleViewController editor;
    editor.setIsMend(false);
    EXPECT_FALSE(top->isValidText(&editor, QStringLiteral("Ridge")));
    EXPECT_TRUE(top->isValidText(&editor, QStringLiteral("Dunes")));
    int lakesRow = -1;
    for (int i = 0; i < top->items().size(); ++i)
        if (top->items().at(i).isFolder() && top->items().at(i).folder->directory()->name() == QStringLiteral("Lakes"))
            lakesRow = i;
    editor.setIsMend(true);
    // Tells the check which folder is being renamed. Without it "Lakes" could not be told from a
    // sibling's name and would be refused.
    editor.setIndexPath(platform::IndexPath{1, lakesRow});
    EXPECT_FALSE(top->isValidText(&editor, QStringLiteral("Ridge"))) << "a sibling has it";
    EXPECT_TRUE(top->isValidText(&editor, QStringLiteral("Lakes"))) << "its own name is kept";
    // Saves through the editor's callback with the same row, and the new name must then show in
    // the list.
    top->didSaveWithText(&editor, QStringLiteral("Tarns"), platform::IndexPath{1, lakesRow});
    EXPECT_TRUE(folderRows(top).contains(QStringLiteral("Tarns")));
}

// Tracks with files, in a folder tree; one of them on the map with its kilometre posts.
class FolderDeleteTest : public TrackListTest
{
};

TEST_F(FolderDeleteTest, DeletingAFolderLeavesNoFileNoLineNoColourNoPosts)
{
    const KRDirectoryPtr outer = folder(QStringLiteral("Outer"));
    const KRDirectoryPtr inner = folder(QStringLiteral("Inner"), outer);
    QList<KorvaTrackDataPtr> data;
    QStringList files;
    // Track 0 goes into Outer and tracks 1 and 2 into Inner, so the delete has files to remove on
    // both levels.
    for (int i = 0; i < 3; ++i) {
        KorvaTrackDataPtr track = storedTrack(QStringLiteral("walk %1").arg(i));
        EXPECT_TRUE(m_manager->moveTrackInfo(track->trackInfo(), i == 0 ? outer : inner));
        data.append(track);
        // The file name comes from the database record. It gives two paths for each track, points
        // and place marks, six in all, noted now because the records are gone after the delete.
        const QString name = DBTrackInfo(m_manager->DBDataForTrack(track->trackInfo(), false)).fileName();
        files << TrackDataManager::pointsCachePathForTrackFileName(name) << TrackDataManager::placeMarksCachePathForTrackFileName(name);
    }
    // Makes sure the files are there to begin with; otherwise finding none after the delete would
    // prove nothing.
    for (const QString &file : files)
        ASSERT_TRUE(QFile::exists(file)) << file.toStdString();
    const KorvaTrackInfoPtr shown = data.at(2)->trackInfo(); // in Inner
    ASSERT_EQ(LocalTrackStoreActions::addTracksToMap({shown}, true), LocalTrackStoreActions::LoadResult::Done);
    const QString key = shown->storeID();
    ASSERT_TRUE(TrackColorInfoDataManager::shareTrackColorInfoDataManager().trackColorInfoByTrackUrl(key));
    // Marks the shown track as the one whose kilometre posts are on the map. The delete has to
    // clear this entry and also post the note that hides them.
    platform::UserDefaults::standardUserDefaults().setObject(key, kMilestoneIdentifier);
    bool hidden = false;
    // The observer writes to a local variable by reference, so it is removed right after the
    // delete and must not outlive this test.
    const auto token = platform::NotificationCenter::defaultCenter().observe<UpdateMileStoneNote>(
        [&](const UpdateMileStoneNote &n) { hidden = !n.isShowMileStone; });

    auto *list = new NewLocalTrackViewController;
    list->setCurrentDirectory(m_manager->trackTopDirectory());
    show(list);
    ASSERT_EQ(list->items().at(1).folder->directory()->name(), QStringLiteral("Outer"));
    // deleteForSide works on the row kept in singleIndexPath, so that has to be set first. Row 1
    // is Outer, as the check above makes sure.
    list->setSingleIndexPath(platform::IndexPath{1, 1});
    list->deleteForSide();
    platform::NotificationCenter::defaultCenter().removeObserver(token);

    for (const QString &file : files)
        EXPECT_FALSE(QFile::exists(file)) << file.toStdString() << " left behind";
    EXPECT_TRUE(hidden) << "the posts of the shown track were hidden";
    EXPECT_TRUE(platform::UserDefaults::standardUserDefaults().stringForKey(kMilestoneIdentifier).isEmpty());
    EXPECT_FALSE(TrackColorInfoDataManager::shareTrackColorInfoDataManager().trackColorInfoByTrackUrl(key)) << "colour released";
    // Neither a track loaded on the map nor a record may be left, and with Outer gone the list is
    // down to its breadcrumb.
    EXPECT_EQ(m_manager->countOfTrakcWithLoadStatus(1), 0);
    EXPECT_EQ(m_manager->numberOfLocalTracks(), 0);
    EXPECT_TRUE(m_manager->subDirectoriesInDirectory(m_manager->trackTopDirectory(), {0, 100}).isEmpty());
    EXPECT_EQ(list->items().size(), 1);
}

TEST_F(FolderDeleteTest, AFolderHoldingABusyTrackBelowIsKept)
{
    const KRDirectoryPtr outer = folder(QStringLiteral("Outer"));
    const KRDirectoryPtr inner = folder(QStringLiteral("Inner"), outer);
    // Track 0 in Outer is free and track 1 in Inner is busy, so a check that looked only at the
    // folder's own tracks would let the delete through.
    bulkTracks(2, [&](int i) { return i == 0 ? outer : inner; }, [](int i, KorvaTrackInfo &t) {
        if (i == 1)
            t.setTrackBackUpMarkStatus(3); // waiting in the backup queue, one level down
    });
    auto *list = new NewLocalTrackViewController;
    list->setCurrentDirectory(m_manager->trackTopDirectory());
    show(list);
    // The swipe menu's delete refuses at once.
    list->didSelectMenuAtIndex(list->tableView(), 1, {1, 1});
    // An empty single index path shows that the refused delete left no row waiting to be deleted.
    EXPECT_FALSE(list->singleIndexPath());
    // Selected and deleted in a batch, it stays too.
    list->managerItemClick(list->trackAssistObject(), nullptr);
    list->customSelectedCell({1, 1});
    // Called directly with the selected items, so no alert has to be answered here. The free track
    // in Outer stays as well, as the count of 2 shows: the folder is kept whole.
    list->deleteSelectedItems(list->moveItems(), true);
    platform::Dispatch::waitForGlobalQueues();
    QApplication::processEvents();
    EXPECT_EQ(m_manager->numberOfLocalTracks(), 2);
    EXPECT_EQ(m_manager->subDirectoriesInDirectory(m_manager->trackTopDirectory(), {0, 100}).size(), 1);
}

TEST_F(FolderDeleteTest, BatchDeleteRemovesEveryTrackAndFolderBelow)
{
    const KRDirectoryPtr outer = folder(QStringLiteral("Outer"));
    const KRDirectoryPtr inner = folder(QStringLiteral("Inner"), outer);
    KorvaTrackDataPtr deep = storedTrack(QStringLiteral("deep walk"));
    EXPECT_TRUE(m_manager->moveTrackInfo(deep->trackInfo(), inner));
    // Read before the delete, since the file name can no longer be looked up once the record is
    // gone.
    const QString name = DBTrackInfo(m_manager->DBDataForTrack(deep->trackInfo(), false)).fileName();
    bulkTracks(3, [&](int) { return outer; });
    auto *list = new NewLocalTrackViewController;
    list->setCurrentDirectory(m_manager->trackTopDirectory());
    show(list);
    list->managerItemClick(list->trackAssistObject(), nullptr);
    // Only Outer is marked. Inner, its track and the three tracks in Outer must go because they
    // lie below it.
    list->customSelectedCell({1, 1});
    list->deleteItemClick(list->trackAssistObject(), nullptr);
    ASSERT_TRUE(answerAlert(QStringLiteral("确定")));
    platform::Dispatch::waitForGlobalQueues();
    QApplication::processEvents();
    EXPECT_EQ(m_manager->numberOfLocalTracks(), 0);
    EXPECT_FALSE(QFile::exists(TrackDataManager::pointsCachePathForTrackFileName(name)));
    EXPECT_EQ(list->items().size(), 1);
}

TEST_F(LocalTrackListTest, MyTracksOpensOnTheLocalPageAndKeepsCloudPagesBehindALogin)
{
    auto *screen = new NewMyTrackViewController;
    show(screen);
    // The segmented control serves as the title view, and index 0 is the local page the screen
    // opens on.
    EXPECT_EQ(screen->navigationItem()->titleView(), screen->segmentControl());
    EXPECT_EQ(screen->segmentControl()->selectedSegmentIndex(), 0);
    ASSERT_TRUE(screen->localPage());
    EXPECT_EQ(screen->currentViewController(), screen->localPage());
    EXPECT_EQ(screen->trackCount(), 2000u);
    EXPECT_TRUE(screen->guideView()) << "tracks kept, automatic backup off, never shown";
    renderToPng(*m_window, QStringLiteral("Tracks/NewMyTrackViewController-guide"));
    // The guide is taken away before the page is switched, so that the second picture shows the
    // page without it.
    screen->guideView()->removeFromfatherView();
    // Page 1 needs a login. As nobody is logged in here, the control must go back to 0 and the
    // local page must stay the current one.
    screen->segmentControlValueChange(1);
    EXPECT_EQ(screen->segmentControl()->selectedSegmentIndex(), 0) << "logged out: back to the local page";
    EXPECT_EQ(screen->currentViewController(), screen->localPage());
    renderToPng(*m_window, QStringLiteral("Tracks/NewMyTrackViewController"));
    // The guide shows once.
    auto *again = new NewMyTrackViewController;
    show(again);
    EXPECT_FALSE(again->guideView());
}

} // namespace
