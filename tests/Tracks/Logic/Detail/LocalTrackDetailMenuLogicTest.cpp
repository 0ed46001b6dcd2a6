/*
 * Checks the rules behind a local track's detail menu: whether an action is refused, and what
 * deleting, splitting and repairing do to the store. Each test builds a Menu whose services are
 * lambdas over the test object; the store is the fixture's own, while the other services answer
 * from members or append a line to `events`. Because those lambdas read the members when called, a
 * test can change them between steps and the same Menu follows. Comparing the whole `events` list
 * therefore checks which services ran and in what order.
 */
#include "Tracks/Services/Store/TrackStoreFixture.h"

#include "Tracks/Logic/Detail/LocalTrackDetailMenuLogic.h"

#include <QStringList>

namespace {

using Menu = LocalTrackDetailMenuLogic;
using Refusal = Menu::Refusal;

KorvaIMPositionUserInfoPtr userNumbered(qint64 uid)
{
    auto user = std::make_shared<KorvaIMPositionUserInfo>();
    user->uid = uid;
    return user;
}

class LocalTrackDetailMenuLogicTest : public TrackStoreTest
{
protected:
    // The rules over the fixture's store; every other service is a fake writing to `events`.
    Menu menu()
    {
        // The lambdas capture `this` and read the members at call time, not when the Menu is
        // built, so the Menu must not outlive the test object.
        Menu::Services services;
        // A null store plays the part of one that cannot be opened; the tests themselves still
        // reach `m_manager` directly.
        services.openStore = [this] { return m_openStore ? m_manager : nullptr; };
        services.isBusy = [this](const KorvaTrackInfoPtr &info) { return m_busy.contains(info->trackName()); };
        services.removeTrack = [this](TrackDataManager &store, const KorvaTrackInfoPtr &info) {
            events << QStringLiteral("remove ") + info->trackName();
            // With `m_storeRemoves` false the short-circuit leaves the record in the store,
            // although the attempt has already been written to `events`.
            return m_storeRemoves && store.deleteTrackRecord(info);
        };
        services.removeFromCommonOverlays = [this](const QStringList &ids) {
            events << QStringLiteral("overlays ") + ids.join(QLatin1Char(','));
        };
        services.deleteCloudCopy = [this](qint64 id) { events << QStringLiteral("cloud %1").arg(id); };
        services.parseAddresses = [this](const KorvaTrackInfoPtr &info) { events << QStringLiteral("parse ") + info->storeID(); };
        services.navigationStatus = [this] { return m_navigationStatus; };
        services.navigatedTrack = [this] { return m_navigated; };
        services.loggedInUser = [this] { return m_user; };
        services.announceChange = [this](const KorvaTrackInfoPtr &info) { events << QStringLiteral("changed ") + info->trackName(); };
        return Menu(std::move(services));
    }

    // Builds and saves a track of two segments, 0 to 50 during the first ten seconds and 500 to
    // 550 from second 100 to 110. The gap matters less than the segment count, which is what the
    // continue and split rules look at.
    KorvaTrackDataPtr twoRuns(const QString &name)
    {
        KorvaTrackDataPtr data = KorvaTrackData::create(
            {fixtures::segment({fixtures::point(0, 10, fixtures::kT0), fixtures::point(50, 12, fixtures::kT0 + 10)}),
             fixtures::segment({fixtures::point(500, 10, fixtures::kT0 + 100), fixtures::point(550, 12, fixtures::kT0 + 110)})},
            TrackPointDataList(), summary(name, KorvaTrackInfo::StoreMarkTrack, at(QStringLiteral("2024-05-01 10:00"))));
        data->updateTrackInfoWithDataStatistics();
        EXPECT_TRUE(m_manager->saveTrackData(data));
        return data;
    }

    QStringList events;
    bool m_openStore = true;
    bool m_storeRemoves = true;
    QStringList m_busy;
    quint32 m_navigationStatus = 0;
    KorvaTrackInfoPtr m_navigated;
    KorvaIMPositionUserInfoPtr m_user;
};

} // namespace

TEST_F(LocalTrackDetailMenuLogicTest, ActionsAreRefusedForTheirOwnReasonsWithTheirOwnWords)
{
    const KorvaTrackDataPtr walk = storedTrack(QStringLiteral("walk"));
    const KorvaTrackDataPtr other = storedTrack(QStringLiteral("other"));
    Menu rules = menu();

    EXPECT_EQ(rules.changeCheck(nullptr), Refusal::NoTrack);
    EXPECT_EQ(rules.changeCheck(walk), Refusal::None);
    // Set after the Menu was built: the `isBusy` lambda looks the name up afresh on each call, so
    // the answer changes without a new Menu.
    m_busy << QStringLiteral("walk");
    EXPECT_EQ(rules.changeCheck(walk), Refusal::Busy);
    EXPECT_EQ(rules.changeCheck(other), Refusal::None) << "only the busy track is refused";

    // Deleting: only a running navigation along this very track stops it.
    struct Nav { quint32 status; KorvaTrackInfoPtr navigated; Refusal want; const char *why; };
    // Status and track must both match: status 1 along this track refuses, while changing either
    // one alone lets the deletion through.
    const Nav navs[] = {
        {1, walk->trackInfo(), Refusal::Navigated, "navigating along it"},
        {1, other->trackInfo(), Refusal::None, "navigating along another track"},
        {1, nullptr, Refusal::None, "navigating to a point"},
        {2, walk->trackInfo(), Refusal::None, "a status other than running"},
    };
    for (const Nav &c : navs) {
        m_navigationStatus = c.status;
        m_navigated = c.navigated;
        EXPECT_EQ(rules.deleteCheck(walk->trackInfo()), c.want) << c.why;
    }
    EXPECT_EQ(rules.deleteCheck(nullptr), Refusal::NoTrack);

    // Continuing needs one segment with both times.
    EXPECT_EQ(Menu::continueCheck(*walk), Refusal::None);
    EXPECT_EQ(Menu::continueCheck(*twoRuns(QStringLiteral("runs"))), Refusal::SeveralSegments);
    // The record is copied so that clearing its end time leaves `walk` intact for the link cases
    // below. The segments are those that just passed, so the missing time is what causes the
    // refusal.
    const KorvaTrackDataPtr timeless = KorvaTrackData::create(walk->trackSegments(), {}, walk->trackInfo()->copy());
    timeless->trackInfo()->setEndTime(QDateTime());
    EXPECT_EQ(Menu::continueCheck(*timeless), Refusal::NoTimes);

    // A link needs the server's current copy.
    struct Link { qint8 backup; qint64 trackId; Refusal want; };
    // Both conditions count: status 2 with id 42 passes, status 2 with id 0 fails on the id, and
    // statuses 1 and 0 fail although the id is set.
    for (const Link &c : {Link{2, 42, Refusal::None}, Link{2, 0, Refusal::NotBackedUp}, Link{1, 42, Refusal::NotBackedUp},
                          Link{0, 42, Refusal::NotBackedUp}}) {
        walk->trackInfo()->setTrackBackUpMarkStatus(c.backup);
        walk->trackInfo()->setTrackId(c.trackId);
        // The cast makes the stream print a number; a `qint8` would come out as a character.
        EXPECT_EQ(Menu::linkShareCheck(walk), c.want) << int(c.backup) << " " << c.trackId;
    }
    EXPECT_EQ(Menu::linkShareCheck(nullptr), Refusal::NoTrack);

    const std::pair<Refusal, const char *> texts[] = {
        {Refusal::Busy, "轨迹正在记录或备份，请稍后再操作"},
        {Refusal::Navigated, "请先取消轨迹导航再进行其他操作"},
        {Refusal::SeveralSegments, "多段轨迹无法续航"},
        {Refusal::NoTimes, "该轨迹没有时间，暂不支持续航"},
        {Refusal::NotBackedUp, "轨迹备份后才可以分享轨迹链接哦！"},
        {Refusal::None, ""},
        {Refusal::NoTrack, ""},
    };
    for (const auto &[refusal, text] : texts)
        EXPECT_EQ(Menu::refusalText(refusal), QString::fromUtf8(text));
}

TEST_F(LocalTrackDetailMenuLogicTest, DeletingWritesTheStoreFirstAndTheRestOnlyWhenItAgreed)
{
    const KorvaTrackDataPtr walk = storedTrack(QStringLiteral("walk"));
    const KorvaTrackInfoPtr info = walk->trackInfo();
    // These ids are set on the record in memory, and the same object is handed to `deleteTrack`
    // below, which is where the expected "cloud 42" comes from.
    info->setTrackId(42);
    info->setCreaterId(7);
    Menu rules = menu();

    // The cloud copy is offered only for the logged-in user's own backed-up track.
    struct Cloud { qint64 trackId; qint64 creator; qint64 user; bool may; };
    // Creator 0 with user 0 is refused even though the two are equal, so an unset creator never
    // counts as a match. User -1 stands for nobody logged in.
    for (const Cloud &c : {Cloud{42, 7, 7, true}, Cloud{42, 7, 8, false}, Cloud{0, 7, 7, false}, Cloud{42, 0, 0, false},
                           Cloud{42, 7, -1, false}}) {
        const KorvaTrackInfoPtr probe = KorvaTrackInfo::create();
        probe->setTrackId(c.trackId);
        probe->setCreaterId(c.creator);
        m_user = c.user >= 0 ? userNumbered(c.user) : nullptr;
        EXPECT_EQ(rules.mayDeleteCloudCopy(probe), c.may) << c.trackId << " " << c.creator << " " << c.user;
    }

    m_storeRemoves = false;
    EXPECT_EQ(rules.deleteTrack(info, true), Menu::Deletion::Kept);
    // Comparing the entire list also proves that no overlay, cloud or change event followed the
    // refused removal, even though the cloud copy was asked for.
    EXPECT_EQ(events, QStringList{QStringLiteral("remove walk")}) << "a kept track stays on the maps and in the cloud";
    EXPECT_TRUE(m_manager->trackDataForTrack(info));

    events.clear();
    m_storeRemoves = true;
    // Read before the deletion, so the expected overlay event does not depend on what deleting
    // does to the record.
    const QString storeId = info->storeID();
    EXPECT_EQ(rules.deleteTrack(info, true), Menu::Deletion::Deleted);
    // The order is part of the check: store, overlays, cloud, then the announcement. `m_user` is
    // null here, left so by the last case above, and the cloud copy still goes; `deleteTrack`
    // follows its flag and the track id, so callers ask `mayDeleteCloudCopy` beforehand.
    EXPECT_EQ(events, (QStringList{QStringLiteral("remove walk"), QStringLiteral("overlays ") + storeId,
                                   QStringLiteral("cloud 42"), QStringLiteral("changed walk")}));
    EXPECT_FALSE(m_manager->trackDataForTrack(info));

    // Without asking, or without a server copy, the cloud is left alone.
    for (const auto &[trackId, alsoCloud] : {std::pair<qint64, bool>{42, false}, {0, true}}) {
        events.clear();
        const KorvaTrackInfoPtr next = storedTrack(QStringLiteral("next"))->trackInfo();
        // Set after storing, so the id exists on this in-memory record, which is the one the rules
        // are given.
        next->setTrackId(trackId);
        EXPECT_EQ(rules.deleteTrack(next, alsoCloud), Menu::Deletion::Deleted);
        EXPECT_FALSE(events.join(QLatin1Char('|')).contains(QStringLiteral("cloud"))) << trackId << alsoCloud;
    }

    events.clear();
    m_openStore = false;
    // `storedTrack` does not go through the `openStore` service, so the track is saved all the
    // same. An unopened store gives NotTried, which is distinct from Kept, where the store was
    // asked and declined.
    EXPECT_EQ(rules.deleteTrack(storedTrack(QStringLiteral("kept"))->trackInfo(), true), Menu::Deletion::NotTried);
    EXPECT_EQ(rules.deleteTrack(nullptr, true), Menu::Deletion::NotTried);
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(LocalTrackDetailMenuLogicTest, ASplitBySegmentsFilesOnePartASegmentInAFolderOfTheTracksName)
{
    Menu rules = menu();
    EXPECT_EQ(Menu::splitKind(nullptr), Menu::Split::NoTrack);
    EXPECT_EQ(Menu::splitKind(storedTrack(QStringLiteral("one"))), Menu::Split::ByHand);

    const KorvaTrackDataPtr runs = twoRuns(QStringLiteral("两段"));
    EXPECT_EQ(Menu::splitKind(runs), Menu::Split::BySegments);
    ASSERT_EQ(rules.splitBySegments(*runs), Menu::Outcome::Done);
    const KRDirectoryPtr folder = m_manager->directoryForName(QStringLiteral("两段"), m_manager->trackTopDirectory());
    ASSERT_TRUE(folder);
    EXPECT_EQ(m_manager->numberOfItemsInDirectory(folder, false, false), 2u);
    // One event for each of the two parts. The prefix "parse " is six characters long, so a size
    // above 6 means that a store id follows it.
    ASSERT_EQ(events.size(), 2);
    for (const QString &event : std::as_const(events))
        EXPECT_TRUE(event.startsWith(QStringLiteral("parse ")) && event.size() > 6) << "each stored part gets addresses";
    EXPECT_TRUE(m_manager->trackDataForTrack(runs->trackInfo())) << "the split track itself stays";

    // A folder of that name exists already: the parts go beside the track instead.
    events.clear();
    const KRDirectoryPtr top = m_manager->trackTopDirectory();
    // Counted beforehand because the top directory already holds the earlier tracks and the new
    // folder; the second split must add exactly two items to it.
    const quint64 atTop = m_manager->numberOfItemsInDirectory(top, false, false);
    ASSERT_EQ(rules.splitBySegments(*runs), Menu::Outcome::Done);
    EXPECT_EQ(m_manager->numberOfItemsInDirectory(top, false, false), atTop + 2);
    EXPECT_EQ(m_manager->numberOfItemsInDirectory(folder, false, false), 2u);

    events.clear();
    m_openStore = false;
    EXPECT_EQ(rules.splitBySegments(*runs), Menu::Outcome::Failed);
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(LocalTrackDetailMenuLogicTest, ARepairWorksOnACopyThatItSortsRecountsAndStoresAsNotBackedUp)
{
    // `shuffled` below is built on this track's own record object, so a status set on `walk` is
    // also the one the repair starts from.
    const KorvaTrackDataPtr walk = storedTrack(QStringLiteral("walk"));
    // The last two fixes were written out of order.
    const KorvaTrackDataPtr shuffled = KorvaTrackData::create(
        {fixtures::segment({fixtures::point(0, 10, fixtures::kT0), fixtures::point(100, 15, fixtures::kT0 + 20),
                            fixtures::point(50, 12, fixtures::kT0 + 10)})},
        walk->placeMarks(), walk->trackInfo());
    walk->trackInfo()->setTrackBackUpMarkStatus(2);
    Menu rules = menu();

    EXPECT_FALSE(rules.isRepairing());
    // The calls go in this order: `beginRepair` makes the copy and marks the repair as running,
    // the function from `repairer` does the work, and `repairFinished` clears the mark. Running
    // the repairer does not clear it.
    const KorvaTrackDataPtr copy = rules.beginRepair(*shuffled);
    EXPECT_TRUE(rules.isRepairing()) << "a second repair waits for the first";
    ASSERT_NE(copy->trackInfo(), walk->trackInfo()) << "the pages keep their own record meanwhile";
    ASSERT_TRUE(rules.repairer()(copy));
    rules.repairFinished();
    EXPECT_FALSE(rules.isRepairing());

    EXPECT_EQ(walk->trackInfo()->trackBackUpMarkStatus(), 2);
    // Read back from the store, so the checks below see what was saved and not the copy in memory.
    const KorvaTrackDataPtr stored = m_manager->trackDataForTrack(copy->trackInfo());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->trackInfo()->trackBackUpMarkStatus(), 0);
    ASSERT_EQ(stored->trackSegments().size(), 1);
    const TrackSegment &segment = stored->trackSegments().first();
    ASSERT_EQ(segment.pointCount(), 3u);
    // Starts at 1 because `i - 1` on an unsigned 0 would wrap round. The times went in as +0, +20,
    // +10 and must come out strictly rising.
    for (quint64 i = 1; i < segment.pointCount(); ++i)
        EXPECT_LT(segment.pointAtIndex(i - 1).time, segment.pointAtIndex(i).time) << i;

    m_openStore = false;
    EXPECT_FALSE(rules.repairer()(rules.beginRepair(*walk))) << "no store, no repair";
    EXPECT_FALSE(rules.repairer()(nullptr));
}
