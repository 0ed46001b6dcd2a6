/*
 * Checks that a track's place on the map stays consistent in four records: its load status, its
 * draw colour, the colour bound to its store id, and its line among the shared map's overlays.
 * Status 0 is off the map, 1 is shown and 2 is loaded but hidden. Tracks come from a stored
 * fixture, pass through the list, the map screen or a choice screen, and the tests then read those
 * records back. The choice tests look at which tracks a screen lets the user check and which it
 * answers with. The last test follows a backup that cannot read its track.
 */
#include "Tracks/Services/Colors/TrackListFixture.h"

#include "Map/Services/Data/KRMapViewData.h"
#include "Map/Services/Overlays/TrackPolyline.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Tracks/Screens/Import/ImportBottomView.h"
#include "Tracks/Screens/List/AllTrackChoiceViewController.h"
#include "Tracks/Screens/List/ImportMenuView.h"
#include "Tracks/Screens/List/ImportTrackViewController.h"
#include "Tracks/Logic/List/LocalTrackStoreActions.h"
#include "Tracks/Screens/List/NewLocalTrackViewController.h"
#include "Tracks/Screens/List/TrackAddToMapHelper.h"
#include "Tracks/Screens/List/TrackChoiceViewController.h"
#include "Tracks/Services/List/TrackListNotifications.h"
#include "Controls/Overlays/ShownMessages.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Account/Services/AccountManager.h"
#include "Core/Network/NetworkSession.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Platform/UI/BarItems.h"
#include "Tracks/Services/Backup/TrackBackUpManager.h"
#include "Tracks/Services/Files/TrackDataCache.h"
#include "Tracks/Services/Store/TrackDataManager.h"

#include <QFile>
#include <QScopeGuard>

#include <QPushButton>
#include <QSet>
#include <QToolButton>

using testing_support::renderToPng;

namespace {

// Reads the lines actually on the shared map, so a test can compare them with the stored status.
// Overlays of other kinds are passed over by the cast, and a track drawn with several lines is
// listed once.
QStringList lineIds()
{
    QStringList ids;
    for (const KROverlayPtr &overlay : KRMapViewData::sharedInstance().overlays())
        if (auto *line = dynamic_cast<TrackPolyline *>(overlay.get()))
            ids.append(line->trackIdentifier());
    ids.removeDuplicates();
    return ids;
}

// For comparisons where drawing order does not matter. The list is kept in a local so that both
// iterators belong to the same object.
QSet<QString> lineIdSet()
{
    const QStringList ids = lineIds();
    return QSet<QString>(ids.cbegin(), ids.cend());
}

class TracksOnMapTest : public TrackListTest
{
protected:
    // Stores the given number of tracks under distinct names, "walk 0", "walk 1" and so on, and
    // returns them in that order.
    QList<KorvaTrackDataPtr> walks(int count)
    {
        QList<KorvaTrackDataPtr> made;
        for (int i = 0; i < count; ++i)
            made.append(storedTrack(QStringLiteral("walk %1").arg(i)));
        return made;
    }
    static TrackColorInfoDataManager &colors() { return TrackColorInfoDataManager::shareTrackColorInfoDataManager(); }
    // Looks up the colour bound to the track, independently of the one the track itself carries.
    // Only the last six digits are used, so "ff3366cc" and "3366cc" both become #3366cc. Without a
    // binding the result is an invalid colour.
    static QColor boundColor(const KorvaTrackInfoPtr &track)
    {
        const auto info = colors().trackColorInfoByTrackUrl(track->storeID());
        return info ? QColor(QStringLiteral("#") + info->colorHex.right(6)) : QColor();
    }
};

// Runs the list's own handlers in the order a user would: manage, pick two rows, add to the map.
// The same round then ends in the removal command, and each record set by the first half must be
// undone by the second.
TEST_F(TracksOnMapTest, LoadingFromTheListDrawsEachTrackInItsOwnBoundColour)
{
    const QList<KorvaTrackDataPtr> made = walks(3);
    auto *list = new NewLocalTrackViewController;
    list->setCurrentDirectory(m_manager->trackTopDirectory());
    show(list);
    list->managerItemClick(list->trackAssistObject(), nullptr);
    list->customSelectedCell({1, 1});
    list->customSelectedCell({1, 2});
    list->addToMapItemClick(list->trackAssistObject(), nullptr);
    // The alert is already up while the checks below run, so loading is complete before the user
    // answers it. Its button then ends the editing mode, which is why the second round has to
    // start it again.
    QXAlertView *alert = QXAlertView::currentAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(m_manager->countOfTrakcWithLoadStatus(1), 2);
    const QList<KorvaTrackInfoPtr> loaded = m_manager->tracksLoadOnMap().value_or(QList<KorvaTrackInfoPtr>());
    ASSERT_EQ(loaded.size(), 2);
    // The two tracks are loaded in one call, so the second colour must take account of the first
    // one handed out just before it.
    EXPECT_NE(loaded.at(0)->drawColor(), loaded.at(1)->drawColor());
    for (const KorvaTrackInfoPtr &t : loaded) {
        EXPECT_TRUE(t->drawColor().isValid());
        EXPECT_TRUE(colors().trackColorInfoByTrackUrl(t->storeID())) << "colour bound to the track";
    }
    EXPECT_EQ(lineIdSet(),
              QSet<QString>({loaded.at(0)->storeID(), loaded.at(1)->storeID()}));
    alert->tapCancelButton();
    EXPECT_FALSE(list->trackAssistObject()->isEditting());

    // And off again: status, colour and line go.
    list->managerItemClick(list->trackAssistObject(), nullptr);
    list->customSelectedCell({1, 1});
    list->customSelectedCell({1, 2});
    list->cancelAddToMapItemClick(list->trackAssistObject(), nullptr);
    EXPECT_EQ(m_manager->countOfTrakcWithLoadStatus(1), 0);
    EXPECT_TRUE(lineIds().isEmpty());
    for (const KorvaTrackInfoPtr &t : loaded)
        EXPECT_FALSE(colors().trackColorInfoByTrackUrl(t->storeID()));
    Q_UNUSED(made);
}

// Approaches the limit from 999 loaded tracks. Two more would make 1001 and are refused together,
// one more makes 1000 and is accepted, and the next is refused with a message.
TEST_F(TracksOnMapTest, TheShownLimitIsOneThousand)
{
    // Sets the status directly on the records, which fills the count without drawing 999 lines.
    bulkTracks(999, {}, [](int, KorvaTrackInfo &t) { t.setTrackLoadOnMapStatus(1); });
    const QList<KorvaTrackDataPtr> made = walks(2);
    using Load = LocalTrackStoreActions::LoadResult;
    EXPECT_EQ(LocalTrackStoreActions::addTracksToMap({made.at(0)->trackInfo(), made.at(1)->trackInfo()}, true), Load::OverLimit);
    // The first of the two would have fitted on its own. Its status of 0 shows that the limit is
    // tested for the whole request before a track is changed.
    EXPECT_EQ(made.at(0)->trackInfo()->trackLoadOnMapStatus(), 0u) << "refused whole";
    auto *page = new platform::ViewController;
    show(page);
    TrackAddToMapHelper helper(page, made.at(0));
    helper.addTrackToMap();
    EXPECT_EQ(made.at(0)->trackInfo()->trackLoadOnMapStatus(), 1u) << "the 1000th";
    ASSERT_TRUE(QXAlertView::currentAlert());
    // The successful load leaves an alert up; it is dismissed so that the next helper starts from
    // a clear screen.
    QXAlertView::currentAlert()->tapCancelButton();
    TrackAddToMapHelper second(page, made.at(1));
    second.addTrackToMap();
    EXPECT_EQ(made.at(1)->trackInfo()->trackLoadOnMapStatus(), 0u);
    EXPECT_EQ(testing_support::lastShownMessage(page->view()), QStringLiteral("最多可以选择1000条轨迹"));
    // A loaded track is taken off by the same button, hidden or not.
    made.at(0)->trackInfo()->setTrackLoadOnMapStatus(2);
    // addTrackToMap works as a toggle. For a track with status 1 or 2 it takes the track off and
    // releases its colour, so no room under the limit is needed.
    helper.addTrackToMap();
    EXPECT_EQ(made.at(0)->trackInfo()->trackLoadOnMapStatus(), 0u);
    EXPECT_FALSE(colors().trackColorInfoByTrackUrl(made.at(0)->trackInfo()->storeID()));
}

// Hiding and removing differ in what happens to the colour: a hidden track keeps its binding and
// comes back looking the same, a removed one gives it up. The title of the bar's first button is
// followed through each step.
TEST_F(TracksOnMapTest, ScreenHidesShowsAndRemovesTracksKeepingOrReleasingColours)
{
    const QList<KorvaTrackDataPtr> made = walks(3);
    QList<KorvaTrackInfoPtr> infos;
    for (const KorvaTrackDataPtr &d : made)
        infos.append(d->trackInfo());
    ASSERT_EQ(LocalTrackStoreActions::addTracksToMap(infos, true), LocalTrackStoreActions::LoadResult::Done);
    auto *screen = new ImportTrackViewController;
    show(screen);
    ASSERT_EQ(screen->tracks().size(), 3);
    // Reads the title from the bar at each call, so it follows the bar as tracks are hidden and
    // shown.
    auto barTitle = [screen] { return qobject_cast<QPushButton *>(screen->bottomView()->buttons().value(0))->text(); };
    EXPECT_EQ(barTitle(), QStringLiteral("隐藏所有轨迹"));
    renderToPng(*m_window, QStringLiteral("Tracks/ImportTrackViewController"));

    const QColor before = infos.at(1)->drawColor();
    // With tracks shown, the button hides them all: the three go to status 2 and their lines leave
    // the map, but they stay in the screen's list.
    screen->displayOrHideButtonClick();
    EXPECT_EQ(m_manager->countOfTrakcWithLoadStatus(2), 3);
    EXPECT_TRUE(lineIds().isEmpty());
    EXPECT_EQ(barTitle(), QStringLiteral("显示所有轨迹"));
    screen->showTrackOnMap(infos.at(1));
    EXPECT_EQ(infos.at(1)->drawColor(), before) << "shown again in its old colour";
    EXPECT_EQ(lineIds(), QStringList{infos.at(1)->storeID()});

    // The row menu: locked entries of a hidden track refuse with a message.
    screen->showMenuAtIndexPath({0, 0});
    renderToPng(*m_window, QStringLiteral("Tracks/ImportTrackViewController-menu"));
    // Only one of the three tracks is shown at this point, and the row opened has to be one of the
    // two hidden ones for its first entry to be locked. Tapping a locked entry still gives an
    // answer, a message saying why it cannot be done.
    const QList<NSImportMenuViewItem> items = screen->menuView()->items();
    ASSERT_EQ(items.size(), 6);
    EXPECT_TRUE(items.at(0).lockSelected) << "locate a hidden track";
    screen->menuView()->tapButtonAtIndex(0);
    EXPECT_EQ(testing_support::lastShownMessage(screen->view()), QStringLiteral("您隐藏了该轨迹在地图的显示，无法在地图上查看"));

    // Removing the only shown track turns the bar back to "show all" and frees its colour.
    const std::optional<platform::IndexPath> row = platform::IndexPath{0, int(screen->tracks().indexOf(infos.at(1)))};
    // The row was looked up in the screen's own list, whose order need not be the order in which
    // the tracks were made.
    screen->removeAtIndexPath(*row);
    EXPECT_EQ(barTitle(), QStringLiteral("显示所有轨迹"));
    EXPECT_FALSE(colors().trackColorInfoByTrackUrl(infos.at(1)->storeID()));
    EXPECT_EQ(infos.at(1)->trackLoadOnMapStatus(), 0u);

    // The two tracks left are both hidden. Removing everything has to take these too, and the
    // empty screen then trades its bottom bar for the add button.
    screen->confirmRemoveAllLoadedTracks();
    EXPECT_TRUE(screen->tracks().isEmpty());
    EXPECT_EQ(m_manager->countOfTrakcWithLoadStatus(2), 0);
    EXPECT_TRUE(screen->bottomView()->isHidden());
    EXPECT_TRUE(screen->emptyAddButton()->isVisible());
    renderToPng(*m_window, QStringLiteral("Tracks/ImportTrackViewController-empty"));
}

// addTracks takes the complete new choice, not an addition. Starting from a and b with b hidden,
// choosing b and c takes a off, brings b back from 2 to 1 and loads c.
TEST_F(TracksOnMapTest, ChoosingReplacesTheLoadedSetAndAHiddenTrackChosenAgainTakesAColourAnew)
{
    const QList<KorvaTrackDataPtr> made = walks(3);
    const KorvaTrackInfoPtr a = made.at(0)->trackInfo(), b = made.at(1)->trackInfo(), c = made.at(2)->trackInfo();
    LocalTrackStoreActions::addTracksToMap({a, b}, true);
    auto *screen = new ImportTrackViewController;
    show(screen);
    screen->hideTrackOnMap(b);
    screen->addTracks({b, c});
    EXPECT_EQ(a->trackLoadOnMapStatus(), 0u) << "left unchosen";
    EXPECT_FALSE(colors().trackColorInfoByTrackUrl(a->storeID()));
    EXPECT_EQ(b->trackLoadOnMapStatus(), 1u);
    EXPECT_EQ(c->trackLoadOnMapStatus(), 1u);
    // The binding and the track must agree after b was coloured again; a stale binding would give
    // another colour here. rgb() ignores alpha, so only red, green and blue are compared.
    EXPECT_EQ(boundColor(b).rgb(), b->drawColor().rgb());
    EXPECT_EQ(lineIdSet(), QSet<QString>({b->storeID(), c->storeID()}));
}

// The defaults hold the store id of the one track whose milestone posts are shown. Taking that
// track off the map must clear the entry and ask for the posts to be hidden, or the setting would
// point at a track that is no longer there.
TEST_F(TracksOnMapTest, RemovingTheMilestoneTrackHidesItsPosts)
{
    const QList<KorvaTrackDataPtr> made = walks(1);
    const KorvaTrackInfoPtr a = made.at(0)->trackInfo();
    LocalTrackStoreActions::addTracksToMap({a}, true);
    platform::UserDefaults::standardUserDefaults().setObject(a->storeID(), kMilestoneIdentifier);
    QList<bool> requests;
    // The observer writes into a local list through a reference, so it is removed before the test
    // ends. The list also shows how often the notice was sent: exactly one entry, with the value
    // false.
    const auto token = platform::NotificationCenter::defaultCenter().observe<UpdateMileStoneNote>(
        [&](const UpdateMileStoneNote &n) { requests.append(n.isShowMileStone); });
    auto *screen = new ImportTrackViewController;
    show(screen);
    screen->removeAtIndexPath({0, 0});
    platform::NotificationCenter::defaultCenter().removeObserver(token);
    EXPECT_EQ(requests, QList<bool>{false});
    EXPECT_TRUE(platform::UserDefaults::standardUserDefaults().stringForKey(kMilestoneIdentifier).isEmpty());
}

// The choice screens.
class TrackChoiceTest : public TrackListTest, public TrackChoiceViewControllerDelegate
{
protected:
    // Counts the answers apart from storing them, so that "not answered" can be told from
    // "answered with nothing" and a double answer is noticed.
    void didSelectTracks(TrackChoiceViewController *, const QList<KorvaTrackInfoPtr> &tracks) override
    {
        ++m_answers;
        m_chosen = tracks;
    }
    int m_answers = 0;
    QList<KorvaTrackInfoPtr> m_chosen;
};

// Starts with track 0 checked, is refused tracks 1 and 4, and accepts track 5, so the title goes
// from 1 to 2. The search then narrows the list to track 5, and only that one is answered.
TEST_F(TrackChoiceTest, MultipleChoiceStartsFromDefaultsRefusesExcludedAndAnswersWhatIsListed)
{
    // Index 4 is marked as recording and index 5 gets the one name that the search below can
    // match; the others keep their fixture names.
    const QList<KorvaTrackInfoPtr> tracks = bulkTracks(6, {}, [](int i, KorvaTrackInfo &t) {
        if (i == 4)
            t.setIsRecording(true);
        if (i == 5)
            t.setTrackName(QStringLiteral("ABC Ridge"));
    });
    auto *choice = new TrackChoiceViewController;
    choice->setTrackSelectionMode(TrackChoiceViewController::Multiple);
    choice->setDefaultSelectedIds({tracks.at(0)->storeID()});
    choice->setSelectionExcludedIds({tracks.at(1)->storeID()});
    choice->setIsLockAutoDismiss(true);
    choice->setDelegate(this);
    show(choice);
    EXPECT_EQ(choice->title(), QStringLiteral("选择轨迹(1)"));
    // Finds the row at the moment of the tap, as the screen orders its items itself and the search
    // changes them.
    auto rowOf = [&](const KorvaTrackInfoPtr &t) { return int(choice->items().indexOf(t)); };
    choice->tapRowAtIndex(rowOf(tracks.at(1)));
    EXPECT_FALSE(tracks.at(1)->trackLayout()->isChecked()) << "excluded";
    choice->tapRowAtIndex(rowOf(tracks.at(4)));
    EXPECT_FALSE(tracks.at(4)->trackLayout()->isChecked()) << "being continued";
    choice->tapRowAtIndex(rowOf(tracks.at(5)));
    EXPECT_EQ(choice->title(), QStringLiteral("选择轨迹(2)"));
    renderToPng(*m_window, QStringLiteral("Tracks/TrackChoiceViewController"));
    // A checked track not listed by the search is not in the answer.
    choice->searchKey(QStringLiteral("abc"));
    ASSERT_EQ(choice->items().size(), 1);
    // Two tracks are checked here but one is listed. The answer is the overlap of both, which is
    // why the count of 2 in the title does not carry over.
    choice->rightBarButtonItemClick();
    EXPECT_EQ(m_answers, 1);
    EXPECT_EQ(m_chosen, QList<KorvaTrackInfoPtr>{tracks.at(5)});
    // The check mark sits on the track's layout object, not in the screen. One left behind would
    // be visible to whichever screen shows the same track next.
    EXPECT_FALSE(tracks.at(0)->trackLayout()->isChecked()) << "marks cleared on answering";
}

// The cap concerns checking only. Row 1000 would be the 1001st choice and is refused, while a tap
// on a row already checked still works at the cap.
TEST_F(TrackChoiceTest, AChoiceIsCappedAtOneThousand)
{
    bulkTracks(1001, {});
    auto *choice = new TrackChoiceViewController;
    choice->setTrackSelectionMode(TrackChoiceViewController::Multiple);
    show(choice);
    // Sets the marks directly instead of tapping 1000 rows. The screen has to count them from the
    // tracks for the next tap to be refused.
    for (int i = 0; i < 1000; ++i)
        choice->items().at(i)->trackLayout()->setIsChecked(true);
    choice->tapRowAtIndex(1000);
    EXPECT_FALSE(choice->items().at(1000)->trackLayout()->isChecked());
    EXPECT_EQ(testing_support::lastShownMessage(choice->view()), QStringLiteral("最多只能加载1000条轨迹"));
    choice->tapRowAtIndex(0);
    EXPECT_FALSE(choice->items().at(0)->trackLayout()->isChecked()) << "unchecking is always possible";
    choice->recoverBackSelectedStatus();
}

// No mode is set, so this also shows that a new choice screen starts in single choice. A tap is
// then the whole answer, with no confirm button involved.
TEST_F(TrackChoiceTest, SingleChoiceClosesWithTheTappedTrack)
{
    const QList<KorvaTrackInfoPtr> tracks = bulkTracks(2, {});
    auto *presenter = new platform::ViewController;
    show(presenter);
    auto *choice = new TrackChoiceViewController;
    choice->setSelectionExcludedIds({tracks.at(0)->storeID()});
    choice->setDelegate(this);
    presenter->presentViewController(new platform::NavigationController(choice), false);
    QApplication::processEvents();
    // A tap on an excluded track must neither answer nor close the screen, because the next tap
    // needs it still open.
    choice->tapRowAtIndex(int(choice->items().indexOf(tracks.at(0))));
    EXPECT_EQ(m_answers, 0);
    choice->tapRowAtIndex(int(choice->items().indexOf(tracks.at(1))));
    settle(1);
    EXPECT_EQ(m_answers, 1);
    EXPECT_EQ(m_chosen, QList<KorvaTrackInfoPtr>{tracks.at(1)});
}

// With a limit of one, a second tap moves the choice instead of being refused: track 0 loses its
// mark and track 2 gets it, and the title stays at 1.
TEST_F(TrackChoiceTest, LocalOrCloudChoiceWithALimitOfOneMovesTheChoice)
{
    // Tracks 0 and 1 belong to user 0, track 2 to user 99. Track 2 is chosen last, so the confirm
    // button meets another user's track.
    const QList<KorvaTrackInfoPtr> tracks = bulkTracks(3, {}, [](int i, KorvaTrackInfo &t) { t.setCreaterId(i == 2 ? 99 : 0); });
    auto *screen = new AllTrackChoiceViewController;
    screen->setSelectionLimitCount(1);
    // Makes the confirm button insist on a backup before answering. The foreign track cannot have
    // one, so the completion block is not called and the answer stays empty.
    screen->setTrackMustUpdate(true);
    QList<KorvaTrackInfoPtr> answer;
    screen->setSelectedTrackCompleteBlock([&](AllTrackChoiceViewController *, const QList<KorvaTrackInfoPtr> &l) { answer = l; });
    show(screen);
    LocalTrackChoiceView *local = screen->localView();
    ASSERT_TRUE(local);
    auto rowOf = [&](const KorvaTrackInfoPtr &t) { return int(local->allLocalTracks().indexOf(t)); };
    local->tapRowAtIndex(rowOf(tracks.at(0)));
    local->tapRowAtIndex(rowOf(tracks.at(2)));
    EXPECT_EQ(local->localSelectedArray(), QList<KorvaTrackInfoPtr>{tracks.at(2)}) << "the choice moved";
    EXPECT_FALSE(tracks.at(0)->trackLayout()->isChecked());
    EXPECT_EQ(screen->title(), QStringLiteral("选择轨迹（1）"));
    // Another user's track that was never backed up cannot be uploaded for them.
    screen->rightBarButtonItemClick();
    EXPECT_TRUE(answer.isEmpty());
    EXPECT_EQ(testing_support::lastShownMessage(screen->view()), QStringLiteral("未编辑前，他人轨迹无法备份!"));
}

// A backup from a choice screen replaces the server's copy, so it sends the track read whole
// or nothing: an own track whose points do not read ends the overlay with the failure and
// leaves the confirm button on, nothing sent.
TEST_F(TracksOnMapTest, AChoiceScreensBackupOfATrackThatDoesNotReadEndsWithTheFailure)
{
    // The account and the network session each keep a user id of their own. Both are set to 5150,
    // and the assertion further down makes sure the backup manager sees that id before the screens
    // are tried.
    auto user = std::make_shared<KorvaIMPositionUserInfo>();
    user->uid = 5150;
    AccountManager::saveLoggedUserInfo(user);
    AccountManager::setHasLoggedIn(true);
    NetworkSession::setProvider([] {
        NetworkSessionState state;
        state.hasLoggedIn = true;
        state.storedUserId = 5150;
        return state;
    });
    // Runs on every way out, including a failed assertion that returns early, so later tests do
    // not start logged in.
    const auto loggedOut = qScopeGuard([] {
        NetworkSession::setProvider({});
        AccountManager::setHasLoggedIn(false);
    });
    ASSERT_EQ(TrackBackUpManager::loggedInUserId(), 5150);

    // Both choice screens have a backup path, so the same damage is tried on each, with a fresh
    // track per round.
    for (const bool all : {false, true}) {
        SCOPED_TRACE(all ? "local or cloud choice" : "track choice");
        // The track read before is still held (a map may hold it) after the cache let it go:
        // the backup reads the files again rather than trusting it.
        const KorvaTrackDataPtr held = storedTrack(all ? QStringLiteral("damaged all") : QStringLiteral("damaged"));
        const KorvaTrackInfoPtr track = held->trackInfo();
        // Makes the track the logged-in user's own. Otherwise the backup could be refused for its
        // owner before its file was read at all.
        track->setCreaterId(5150);
        ASSERT_TRUE(m_manager->saveTrackRecord(track));
        {
            // The inner block closes the file, which writes the text out, before the track is read
            // again. Opening for writing alone also empties the file first, so no valid points
            // remain behind the new text.
            QFile points(TrackDataManager::pointsCachePathForTrackFileName(m_manager->fileNameForTrackOfStoreID(track->storeID())));
            ASSERT_TRUE(points.open(QIODevice::WriteOnly));
            points.write("not a track file of this program");
        }
        // Without this the points in memory could answer the read, and the damage on disk would go
        // unnoticed.
        TrackDataCache::shared().removeAll();
        ASSERT_FALSE(m_manager->wholeTrackDataForTrack(track)) << "damaged";

        // Both branches store their screen here under the common base type, so the checks after
        // them are written once.
        platform::ViewController *screen = nullptr;
        if (all) {
            auto *choice = new AllTrackChoiceViewController;
            choice->setTrackMustUpdate(true);
            show(choice);
            LocalTrackChoiceView *local = choice->localView();
            ASSERT_TRUE(local);
            const qsizetype row = local->allLocalTracks().indexOf(track);
            // An unlisted track would give -1, so this stops the test before a tap on a row that
            // does not exist.
            ASSERT_GE(row, 0);
            local->tapRowAtIndex(int(row));
            choice->rightBarButtonItemClick();
            screen = choice;
        } else {
            auto *choice = new TrackChoiceViewController;
            choice->setTrackSelectionMode(TrackChoiceViewController::Multiple);
            choice->setTrackMustUpdate(true);
            show(choice);
            const qsizetype row = choice->allLocalTracks().indexOf(track);
            ASSERT_GE(row, 0);
            choice->tapRowAtIndex(int(row));
            choice->rightBarButtonItemClick();
            screen = choice;
        }
        // The confirm button only asks; the backup begins after "是". This is asserted because
        // without the question the checks below would pass or fail for the wrong reason.
        ASSERT_TRUE(answerAlert(QStringLiteral("是")));
        settle();
        EXPECT_FALSE(ViewProgress::isLoading(screen->view())) << "the overlay ends";
        EXPECT_EQ(testing_support::lastShownMessage(screen->view()), QStringLiteral("轨迹文件无法读取"));
        ASSERT_TRUE(screen->navigationItem()->rightBarButtonItem());
        // The button must be usable again after the failure, so that the user can try once more or
        // choose another track.
        EXPECT_TRUE(screen->navigationItem()->rightBarButtonItem()->isEnabled());
        // Neither sign of a finished backup may appear: the state is not BackedUp and the track id
        // is still 0.
        EXPECT_NE(track->backupState(), TrackBackupState::BackedUp);
        EXPECT_EQ(track->trackId(), 0);
    }
}

} // namespace
