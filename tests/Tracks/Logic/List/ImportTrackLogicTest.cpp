/*
 * Checks the rules behind the list of tracks loaded on the map: which tracks are loaded, shown or
 * hidden, what colour each gets, which one carries the kilometre posts, and when navigation may
 * start. The fixture supplies every outside service as a lambda or pointer onto its own members,
 * so a test sets a member, calls the logic and reads back the store, the colour pool, the defaults
 * or the recorded calls. A track's load status drives most cases: 0 is not loaded, 1 is shown and
 * 2 is hidden. Several checks build on the state left by the lines before them, so their order
 * matters.
 */
#include "Tracks/Services/Colors/TrackListFixture.h"

#include "Platform/Foundation/UserDefaults.h"
#include "Tracks/Logic/List/ImportTrackLogic.h"
#include "Tracks/Services/List/TrackListNotifications.h"

namespace {

using Rules = ImportTrackLogic;

// The rules over the fixture's store with a colour pool, defaults and navigation of their own.
class ImportTrackLogicTest : public TrackListTest
{
protected:
    void SetUp() override
    {
        TrackListTest::SetUp();
        // The suite is found by name and can still hold what an earlier test wrote, so the
        // identifier is emptied here. This must come before rules(), which copies the pointer.
        m_defaults = &platform::UserDefaults::suite(QStringLiteral("ImportTrackLogicTest"));
        m_defaults->setObject(QString(), kMilestoneIdentifier);
    }

    // Each call gives a separate logic over the same store, colours and defaults, which lets a
    // test compare a second instance with the first. The lambdas capture this and read the members
    // when called, so a test can change the navigation state or the map's answer after the logic
    // is made. The logic must not outlive the fixture.
    std::unique_ptr<Rules> rules()
    {
        Rules::Services services;
        services.openStore = [this] { return m_manager; };
        services.colors = &m_colors;
        services.defaults = m_defaults;
        services.navigationStatus = [this] { return m_navigationStatus; };
        services.navigatedTrack = [this] { return m_navigated; };
        services.stopNavigation = [this] { ++m_stops; };
        services.postMilestone = [this](const KorvaTrackInfoPtr &track, bool show) {
            // The call is recorded before the answer is given, so a refused request leaves an
            // entry too. Tests therefore clear m_posts just before the calls they want to check.
            m_posts.append({track ? track->trackName() : QString(), show});
            return !m_mapRefuses;
        };
        return std::make_unique<Rules>(std::move(services));
    }
    QList<KorvaTrackInfoPtr> walks(int count)
    {
        QList<KorvaTrackInfoPtr> made;
        for (int i = 0; i < count; ++i)
            made.append(storedTrack(QStringLiteral("walk %1").arg(i))->trackInfo());
        return made;
    }
    // An empty string means that no track holds the posts.
    QString milestone() const { return m_defaults->stringForKey(kMilestoneIdentifier); }

    TrackColorInfoDataManager m_colors{std::make_shared<MemoryTrackColorInfoStore>()};
    platform::UserDefaults *m_defaults = nullptr;
    quint32 m_navigationStatus = 0;
    KorvaTrackInfoPtr m_navigated;
    int m_stops = 0;
    bool m_mapRefuses = false;
    QList<QPair<QString, bool>> m_posts;
};

TEST_F(ImportTrackLogicTest, StoredValuesAndMenuIdsMapToTheirNames)
{
    // The 5 stands for a stored number outside the named states: it is read as hidden, so it
    // counts neither as shown nor as not loaded.
    const std::pair<quint64, Rules::LoadOnMap> loads[] = {
        {0, Rules::LoadOnMap::NotLoaded}, {1, Rules::LoadOnMap::Shown}, {2, Rules::LoadOnMap::Hidden}, {5, Rules::LoadOnMap::Hidden}};
    for (const auto &[stored, state] : loads) {
        const KorvaTrackInfoPtr info = KorvaTrackInfo::create();
        info->setTrackLoadOnMapStatus(stored);
        EXPECT_EQ(Rules::loadOnMap(*info), state) << stored;
    }
    // The ids 7 and -1 lie just outside the known range of 1 to 6 and must fall back to Unknown,
    // as 0 does.
    const std::pair<qint64, Rules::MenuAction> menus[] = {
        {0, Rules::MenuAction::Unknown},  {1, Rules::MenuAction::Locate},     {2, Rules::MenuAction::Milestone},
        {3, Rules::MenuAction::Colour},   {4, Rules::MenuAction::Navigate},   {5, Rules::MenuAction::ShowOrHide},
        {6, Rules::MenuAction::Remove},   {7, Rules::MenuAction::Unknown},    {-1, Rules::MenuAction::Unknown}};
    for (const auto &[id, action] : menus)
        EXPECT_EQ(Rules::menuAction(id), action) << id;

    const auto logic = rules();
    KorvaTrackInfoPtr shown = KorvaTrackInfo::create(), hidden = KorvaTrackInfo::create();
    shown->setTrackLoadOnMapStatus(1);
    hidden->setTrackLoadOnMapStatus(2);
    for (const Rules::MenuAction action : {Rules::MenuAction::Locate, Rules::MenuAction::Milestone}) {
        EXPECT_FALSE(logic->isMenuLocked(action, shown));
        EXPECT_TRUE(logic->isMenuLocked(action, hidden)) << "a hidden track cannot be found on the map";
    }
    for (const Rules::MenuAction action : {Rules::MenuAction::Colour, Rules::MenuAction::Navigate, Rules::MenuAction::ShowOrHide,
                                           Rules::MenuAction::Remove})
        EXPECT_FALSE(logic->isMenuLocked(action, hidden));
}

TEST_F(ImportTrackLogicTest, ChoosingReplacesTheLoadedSetAndKeepsTheStoreAndColoursInStep)
{
    const QList<KorvaTrackInfoPtr> made = walks(3);
    const KorvaTrackInfoPtr a = made.at(0), b = made.at(1), c = made.at(2);
    const auto logic = rules();
    Rules::Replacement first = logic->replaceWith({a, b});
    EXPECT_TRUE(first.removed.isEmpty());
    EXPECT_EQ(first.added, (QList<KorvaTrackInfoPtr>{a, b}));
    // The argument is the load status to count, so 1 counts the shown tracks and 2, further down,
    // the hidden ones.
    EXPECT_EQ(m_manager->countOfTrakcWithLoadStatus(1), 2);
    ASSERT_TRUE(a->drawColor().isValid());
    EXPECT_NE(a->drawColor(), b->drawColor()) << "each track its own colour";
    EXPECT_TRUE(m_colors.trackColorInfoByTrackUrl(a->storeID()));

    // What the store holds is what a fresh screen lists.
    const auto reopened = rules();
    reopened->loadTracks();
    EXPECT_EQ(reopened->tracks().size(), 2);
    EXPECT_TRUE(reopened->hasShownTrack());

    // Hiding moves b from status 1 to 2 but leaves it in the loaded set, which sets up the next
    // replacement.
    logic->hideTrack(b);
    EXPECT_EQ(m_manager->countOfTrakcWithLoadStatus(2), 1);
    EXPECT_FALSE(Rules::isShown(b));
    // The set goes from a and b to b and c. Only a drops out, reported by store ID, while b is
    // reported as added along with c because it was hidden.
    const Rules::Replacement second = logic->replaceWith({b, c});
    EXPECT_EQ(second.removed, QStringList{a->storeID()});
    EXPECT_EQ(second.added, (QList<KorvaTrackInfoPtr>{b, c})) << "a hidden track chosen again is shown anew";
    EXPECT_EQ(a->trackLoadOnMapStatus(), 0u);
    EXPECT_FALSE(a->drawColor().isValid());
    EXPECT_FALSE(m_colors.trackColorInfoByTrackUrl(a->storeID())) << "its colour went back to the pool";
    EXPECT_EQ(m_manager->countOfTrakcWithLoadStatus(1), 2);
    EXPECT_EQ(logic->tracks(), (QList<KorvaTrackInfoPtr>{b, c}));

    // Colours: only a known row and a real colour change anything.
    EXPECT_FALSE(logic->setTrackColor(5, Qt::red));
    // Row 5 is past the two loaded rows, and a default QColor is invalid; both calls must return
    // false.
    EXPECT_FALSE(logic->setTrackColor(0, QColor()));
    EXPECT_TRUE(logic->setTrackColor(0, QColor(QStringLiteral("#123456"))));
    EXPECT_EQ(b->drawColor(), QColor(QStringLiteral("#123456")));
    // Only the last six digits are compared, and without regard to case, so the test does not
    // depend on what precedes them in the stored text.
    EXPECT_TRUE(m_colors.trackColorInfoByTrackUrl(b->storeID())->colorHex.endsWith(QStringLiteral("123456"), Qt::CaseInsensitive));

    logic->setAllShown(false);
    EXPECT_EQ(m_manager->countOfTrakcWithLoadStatus(2), 2);
    EXPECT_FALSE(logic->hasShownTrack());
    EXPECT_EQ(logic->setAllShown(true), Rules::ShowResult::Shown);
    EXPECT_EQ(m_manager->countOfTrakcWithLoadStatus(1), 2);

    // The rows are b and c, so index 1 is c. Once it is gone only index 0 is left, and the same
    // call must return null instead of failing.
    EXPECT_EQ(logic->removeAt(1), c);
    EXPECT_EQ(logic->removeAt(1), nullptr);
    EXPECT_EQ(c->trackLoadOnMapStatus(), 0u);
    EXPECT_FALSE(m_colors.trackColorInfoByTrackUrl(c->storeID()));

    logic->removeAll();
    EXPECT_TRUE(logic->tracks().isEmpty());
    EXPECT_EQ(m_manager->countOfTrakcWithLoadStatus(1), 0);
    EXPECT_FALSE(m_colors.trackColorInfoByTrackUrl(b->storeID()));
    EXPECT_TRUE(m_posts.isEmpty()) << "no posts were shown";
}

TEST_F(ImportTrackLogicTest, ShowingAllStopsAtTheLimitAndRowsPastItKeepTheirStatus)
{
    // One track more than the limit, all stored as hidden, so that showing them all has to leave
    // exactly one out.
    bulkTracks(Rules::maxShown() + 1, {}, [](int, KorvaTrackInfo &t) { t.setTrackLoadOnMapStatus(2); });
    const auto logic = rules();
    logic->loadTracks();
    ASSERT_EQ(logic->tracks().size(), Rules::maxShown() + 1);
    // Hidden rows do not count towards the limit: the list is longer than maxShown() here, yet the
    // answer is false.
    EXPECT_FALSE(logic->isBeyondMaxCount());
    EXPECT_EQ(logic->setAllShown(true), Rules::ShowResult::OverLimit);
    EXPECT_EQ(m_manager->countOfTrakcWithLoadStatus(1), Rules::maxShown());
    const KorvaTrackInfoPtr last = logic->tracks().last();
    EXPECT_EQ(last->trackLoadOnMapStatus(), 2u) << "the row past the limit keeps its status";
    // This is already true when the shown count equals maxShown(), not only when it is higher.
    EXPECT_TRUE(logic->isBeyondMaxCount());
    EXPECT_EQ(logic->showTrack(last), Rules::ShowResult::OverLimit);
    EXPECT_EQ(last->trackLoadOnMapStatus(), 2u) << "no single track is shown while the limit is reached";
}

TEST_F(ImportTrackLogicTest, TheKilometrePostsBelongToOneTrackAndFollowIt)
{
    const QList<KorvaTrackInfoPtr> made = walks(2);
    const KorvaTrackInfoPtr a = made.at(0), b = made.at(1);
    const auto logic = rules();
    logic->replaceWith({a, b});

    // The identifier may be stored only after the map has accepted the posts; otherwise the
    // defaults would name a track without any.
    m_mapRefuses = true;
    EXPECT_EQ(logic->toggleMilestone(a), Rules::MilestoneToggle::Refused);
    EXPECT_TRUE(milestone().isEmpty()) << "the map said no";
    m_mapRefuses = false;
    EXPECT_EQ(logic->toggleMilestone(a), Rules::MilestoneToggle::Shown);
    EXPECT_EQ(milestone(), a->storeID());
    EXPECT_TRUE(logic->holdsMilestone(a));
    EXPECT_EQ(logic->indexOfMilestoneTrack(), 0);
    // Toggling only reports that another track holds the posts. The switch itself is made by
    // showMilestone(), which the caller runs once the user has agreed.
    EXPECT_EQ(logic->toggleMilestone(b), Rules::MilestoneToggle::AskInsteadOfOtherTrack);
    EXPECT_EQ(milestone(), a->storeID()) << "nothing changes before the user agrees";
    EXPECT_TRUE(logic->showMilestone(b));
    EXPECT_EQ(milestone(), b->storeID());

    // This identifier matches no loaded track, so there is no row for it, and the toggle must ask
    // a different question than it does for another track.
    m_defaults->setObject(QStringLiteral("x-coredata://navigation"), kMilestoneIdentifier);
    EXPECT_EQ(logic->indexOfMilestoneTrack(), -1);
    EXPECT_EQ(logic->toggleMilestone(a), Rules::MilestoneToggle::AskInsteadOfNavigation);
    logic->showMilestone(b);

    m_posts.clear();
    // The first three calls together give one hide entry, for b; the call for a adds none because
    // a does not hold the posts. The last call shows those of b again.
    logic->hideTrack(b);
    logic->followMilestone(b, false);
    logic->followMilestone(a, false);
    logic->showOrHideMilestone(true);
    EXPECT_EQ(m_posts, (QList<QPair<QString, bool>>{{b->trackName(), false}, {b->trackName(), true}}));

    m_posts.clear();
    // The toggle still finds b as the holder, so hiding and showing the posts above left the
    // identifier in place. Toggling the holder is what clears it.
    EXPECT_EQ(logic->toggleMilestone(b), Rules::MilestoneToggle::Hidden);
    EXPECT_TRUE(milestone().isEmpty());
    logic->showMilestone(a);
    m_posts.clear();
    logic->removeAt(0);
    EXPECT_EQ(m_posts, (QList<QPair<QString, bool>>{{a->trackName(), false}})) << "removing the track hides its posts";
    EXPECT_TRUE(milestone().isEmpty());

    logic->showMilestone(b);
    m_posts.clear();
    logic->removeAll();
    EXPECT_EQ(m_posts, (QList<QPair<QString, bool>>{{b->trackName(), false}}));
    EXPECT_TRUE(milestone().isEmpty());
}

TEST_F(ImportTrackLogicTest, NavigatingAlongATrackAsksBeforeEndingTheRunningTrip)
{
    const QList<KorvaTrackInfoPtr> made = walks(2);
    const KorvaTrackInfoPtr a = made.at(0), b = made.at(1);
    struct Case { quint32 status; KorvaTrackInfoPtr navigated; Rules::NavigationStart start; bool aNavigating; const char *why; };
    // A status of 0 outweighs a navigated track that is still set, and a running trip without a
    // track does not block a start.
    const Case cases[] = {
        {0, nullptr, Rules::NavigationStart::Start, false, "no trip"},
        {0, a, Rules::NavigationStart::Start, false, "a stopped engine's old track"},
        {1, nullptr, Rules::NavigationStart::Start, false, "a trip to a point is no track's"},
        {1, a, Rules::NavigationStart::CancelOwn, true, "along this track"},
        {1, b, Rules::NavigationStart::Restart, false, "along another track"},
    };
    // One logic serves all the cases because it asks for the status and the track anew on each
    // call.
    const auto logic = rules();
    for (const Case &c : cases) {
        m_navigationStatus = c.status;
        m_navigated = c.navigated;
        EXPECT_EQ(logic->navigationStart(a), c.start) << c.why;
        EXPECT_EQ(logic->isNavigating(a), c.aNavigating) << c.why;
    }
    // The stopper is a callable that is handed out and run later. The count of 1 also shows that
    // none of the questions above ended a trip.
    logic->navigationStopper()();
    EXPECT_EQ(m_stops, 1);
}

} // namespace
