/*
 * Checks the point store through its public calls: local ids, batches, folders, search, deletion,
 * the listing of points not yet backed up, and address lookups. The store hands out one shared
 * object per row, so a test that wants to see what was really written drops its own pointers,
 * prunes the object cache and reads again through a new manager. Notes posted by the store are
 * caught by observers that write into local variables.
 */
#include "Points/Services/Model/PointsTestFixture.h"

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Clock.h"
#include "Points/Services/Model/InterestPointAddressQueue.h"
#include "Points/Services/Store/MyFolder.h"

#include <QFileInfo>

using platform::NotificationCenter;

namespace {

// Keeps the order of the list, so a comparison of ids also checks the sorting.
QList<qint64> idsOf(const InterestPointList &points)
{
    QList<qint64> ids;
    for (const auto &p : points)
        ids.append(p->interestPointID());
    return ids;
}

} // namespace

class InterestPointStore : public PointsTest
{
};

TEST_F(InterestPointStore, GivesLocalIdsInOrderAndReusesOnlyTheLargest)
{
    EXPECT_TRUE(store().addInterestPoints({point("a"), point("b"), point("c")}));
    EXPECT_EQ(idsOf(store().getAllPoints()), (QList<qint64>{3, 2, 1})) << "newest first";

    // A new id is the largest stored id plus one. With 3 deleted the largest is 2, so "d" gets 3
    // again; with 2 deleted afterwards the largest is still 3, so "e" gets 4 and the gap stays
    // open.
    EXPECT_TRUE(store().deletePointByInterestPointID(3));
    EXPECT_TRUE(store().addInterestPoint(point("d")));
    EXPECT_EQ(store().getAllPoints().first()->interestPointID(), 3);

    EXPECT_TRUE(store().deletePointByInterestPointID(2));
    auto e = point("e");
    EXPECT_TRUE(store().addInterestPoint(e));
    // The insert writes the new id and the row's URL back into the object that was passed in.
    EXPECT_EQ(e->interestPointID(), 4);
    EXPECT_FALSE(e->dataBaseStoreUrl().isEmpty());
    EXPECT_EQ(store().getAllPoints().first(), e) << "the new point comes first";
}

TEST_F(InterestPointStore, BatchTakesTheFirstPointsFolderLabelAndAlwaysAnnounces)
{
    QList<int> announced;
    QObject owner;
    NotificationCenter::defaultCenter().observe<PoiDidAddNote>(
        &owner, [&](const PoiDidAddNote &note) { announced.append(int(note.points.size())); });
    auto first = point("first");
    auto second = point("second");
    // The first point keeps the default label "1", and the batch puts that label on both points,
    // so the "9" set here is lost: two points count under "1" and none under "9".
    second->setFolderId(QStringLiteral("9"));
    EXPECT_TRUE(store().addInterestPoints({first, second}));
    // An empty batch succeeds and still posts a note, with zero points in it, so observers must
    // cope with an empty list.
    EXPECT_TRUE(store().addInterestPoints({}));
    EXPECT_EQ(announced, (QList<int>{2, 0}));
    EXPECT_EQ(store().getPointCountOfFolderId(QStringLiteral("1")), 2);
    EXPECT_EQ(store().getPointCountOfFolderId(QStringLiteral("9")), 0);
}

TEST_F(InterestPointStore, OneObjectPerRowAndUpdatesReachTheRow)
{
    auto p = point("Ridge");
    auto voice = KorvaFileInfo::initWithFileId(5, 1);
    p->setVoiceFileInfo(voice);
    EXPECT_TRUE(store().addInterestPoint(p));
    EXPECT_EQ(store().getPointWithId(p->interestPointID()), p) << "the cached object, not a copy";
    EXPECT_EQ(store().getInterestPointDataFromURIRepresentation(p->dataBaseStoreUrl()), p);

    // A fresh object that only knows the local id is written through it.
    auto known = point("Ridge renamed");
    known->setInterestPointID(p->interestPointID());
    // The update replaces the whole content of the row, so the voice file that the new object
    // lacks is cleared rather than kept.
    EXPECT_TRUE(store().updateInterestPointData(known));
    // Both pointers have to go before the prune; an object still in use could answer the next read
    // in place of the row.
    known.reset();
    p.reset();
    DataBaseManager::pruneObjectCache();
    auto fresh = KDInterestedPointManager::manager();
    const auto reread = fresh->getPointWithId(1);
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->name(), QStringLiteral("Ridge renamed"));
    EXPECT_FALSE(reread->voiceFileInfo()) << "the update carried no voice file";

    auto stranger = point("never stored");
    EXPECT_FALSE(store().updateInterestPointData(stranger)) << "a point never stored is not inserted";
    EXPECT_EQ(store().countOfAllPoints(), 1);
}

TEST_F(InterestPointStore, SearchIgnoresCaseAndDiacriticsAndFiltersByType)
{
    EXPECT_TRUE(store().addInterestPoints({point("CAFÉ Nord", 2), point("cafe sud", 3), point("Museum", 3)}));
    // Type -1 matches points of any type, so both cafés are found although one is type 2 and the
    // other type 3. With type 3 the keyword still has to match, which leaves out "Museum".
    EXPECT_EQ(store().searchPointsWithKeyword(QStringLiteral("café"), -1).size(), 2);
    const auto typed = store().searchPointsWithKeyword(QStringLiteral("cafe"), 3);
    ASSERT_EQ(typed.size(), 1);
    EXPECT_EQ(typed.first()->name(), QStringLiteral("cafe sud"));
}

TEST_F(InterestPointStore, DeletingRemovesAttachmentFilesAndAnnouncesIds)
{
    auto p = point("with photo");
    const KorvaFileInfoPtr photo = localFile(LocalFileManager::Picture, "pixels");
    const QString path = photo->filePath();
    p->setPictureFileInfoArray(QList<KorvaFileInfoPtr>{photo});
    EXPECT_TRUE(store().addInterestPoints({p, point("other")}));

    // Optional, so that a note that never came can be told from one with an empty list.
    std::optional<PoiArrayDidDeleteNote> told;
    QObject owner;
    NotificationCenter::defaultCenter().observe<PoiArrayDidDeleteNote>(&owner, [&](const PoiArrayDidDeleteNote &note) { told = note; });
    EXPECT_TRUE(store().deletePointByURIRepresentation(p->dataBaseStoreUrl()));
    EXPECT_FALSE(QFileInfo::exists(path));
    ASSERT_TRUE(told);
    EXPECT_EQ(told->ids, QList<qint64>{1});
    EXPECT_FALSE(told->storeId.isEmpty());

    // No point has id 42, yet the call succeeds and deletes point 2. The empty store id passed in
    // shows up empty in the note, whereas the deletion by row above filled it in.
    EXPECT_TRUE(store().deleteByPointIds({2, 42}, QString()));
    EXPECT_EQ(store().countOfAllPoints(), 0);
    EXPECT_TRUE(told->storeId.isEmpty());
}

TEST_F(InterestPointStore, FilesThatLiveOnlyOnTheDeviceGoWithThePointWhicheverWayItIsDeleted)
{
    struct Case { const char *why; std::function<void(const InterestPointDataPtr &)> remove; };
    const Case cases[] = {
        {"by its row", [](const InterestPointDataPtr &p) { EXPECT_TRUE(store().deletePointByURIRepresentation(p->dataBaseStoreUrl())); }},
        {"by its id", [](const InterestPointDataPtr &p) { EXPECT_TRUE(store().deleteByPointIds({p->interestPointID()}, QString())); }},
        {"with its folder", [](const InterestPointDataPtr &p) {
             EXPECT_TRUE(store().removeDirectory(store().parentDirectoryForInterestPoint(p)));
         }},
    };
    for (const Case &c : cases) {
        auto p = point(c.why);
        const KorvaFileInfoPtr photo = localFile(LocalFileManager::Picture, "pixels");
        const KorvaFileInfoPtr voice = localFile(LocalFileManager::Voice, "sound");
        const KorvaFileInfoPtr video = localFile(LocalFileManager::Video, "frames");
        p->setPictureFileInfoArray(QList<KorvaFileInfoPtr>{photo});
        p->setVoiceFileInfo(voice);
        p->setVedioFileInfo(video);
        EXPECT_TRUE(store().addInterestPoint(p));
        const KRDirectoryPtr folder =
            store().createDirectoryWithName(QString::fromUtf8(c.why), store().interestPointTopDirectory(), false);
        // Gives the point a folder of its own in all three cases. Left in the top folder, the last
        // case would remove the top folder itself.
        EXPECT_TRUE(store().movePointsToDirectory({p}, folder));
        // Notes the paths before the deletion, so the check afterwards looks at the disk and does
        // not depend on the file objects.
        const QStringList paths{photo->filePath(), voice->filePath(), video->filePath()};
        for (const QString &path : paths)
            ASSERT_TRUE(QFileInfo::exists(path)) << c.why;
        c.remove(p);
        for (const QString &path : paths)
            EXPECT_FALSE(QFileInfo::exists(path)) << c.why << ": " << path.toStdString();
    }
    EXPECT_EQ(store().countOfAllPoints(), 0);
}

TEST_F(InterestPointStore, FoldersListSubfoldersThenPoints)
{
    KRDirectoryPtr top = store().interestPointTopDirectory();
    ASSERT_TRUE(top);
    EXPECT_EQ(top->name(), QStringLiteral("我的兴趣点"));
    auto a = point("a");
    auto b = point("b");
    EXPECT_TRUE(store().addInterestPoints({a, b}));
    KRDirectoryPtr trips = store().createDirectoryWithName(QStringLiteral("Trips"), top, false);
    // Moving changes the directory the point hangs in but not its folderId label, which is a
    // separate value; code that needs the real folder has to ask for the parent directory.
    EXPECT_TRUE(store().movePointsToDirectory({a}, trips));

    const auto items = store().itemsInDirectory(top, {0, KDInterestedPointManager::kWholeStore});
    ASSERT_TRUE(items);
    ASSERT_EQ(items->size(), 2);
    EXPECT_EQ(items->at(0).directory->name(), QStringLiteral("Trips"));
    EXPECT_EQ(items->at(1).point, b);
    EXPECT_EQ(store().parentDirectoryForInterestPoint(a)->representUrl(), trips->representUrl());
    EXPECT_EQ(a->folderId(), QStringLiteral("1")) << "the label is not the folder";

    auto folder = MyFolder::initWithItemDirectory(top);
    // Counts direct children only: the folder Trips and point "b". Point "a" now lies inside Trips
    // and is not counted.
    EXPECT_EQ(folder->numberOfDirectory(), 1u);
    EXPECT_EQ(folder->numberOfURLs(), 1u);

    EXPECT_TRUE(store().removeDirectory(trips));
    EXPECT_EQ(store().countOfAllPoints(), 1) << "removing a folder removes its points";
}

TEST_F(InterestPointStore, UnsyncedPointsAreListedPerCreator)
{
    // Created before the login, so its creator stays 0; the points created after logIn get 42
    // without being told.
    auto anonymous = point("before login");
    EXPECT_TRUE(store().addInterestPoint(anonymous));
    logIn(42);
    auto mine = point("mine");
    auto synced = point("synced");
    synced->setIsSynced(true);
    EXPECT_TRUE(store().addInterestPoints({mine, synced}));
    EXPECT_EQ(mine->createrId(), 42);
    EXPECT_EQ(store().getUnUploadPointsOfCreater(42), InterestPointList{mine});
    EXPECT_EQ(store().getUnUploadPointsOfCreater(0), InterestPointList{anonymous});
    EXPECT_EQ(store().getUnUploadPointsInRange({0, KDInterestedPointManager::kWholeStore}),
              (InterestPointList{mine, anonymous}))
        << "most recently added first";

    // Also made by user 42 and not synced, so the kept-local mark is the only thing that can leave
    // it out of the per-creator list.
    auto kept = point("deleted from the cloud");
    kept->setIsKeptLocal(true);
    EXPECT_TRUE(store().addInterestPoint(kept));
    EXPECT_EQ(store().getUnUploadPointsOfCreater(42), InterestPointList{mine}) << "automatic backup leaves it alone";
    EXPECT_EQ(store().getUnUploadPointsInRange({0, KDInterestedPointManager::kWholeStore}),
              (InterestPointList{kept, mine, anonymous}))
        << "but it is not backed up";
    const qint64 keptId = kept->interestPointID();
    kept.reset();
    DataBaseManager::pruneObjectCache();
    kept = KDInterestedPointManager::manager()->getPointWithId(keptId);
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->isKeptLocal()) << "the mark is stored";
    EXPECT_FALSE(kept->isSynced());
    // Setting the synced flag clears the kept-local mark in the same call, so the two are not both
    // true after a backup.
    kept->setIsSynced(true);
    EXPECT_FALSE(kept->isKeptLocal()) << "a backup ends it";
}

TEST_F(InterestPointStore, AddressLookupsAreSharedPerPlaceAndSpacedOut)
{
    // Fixes the clock, so timers that depend on it move only when the test advances it.
    platform::Clock::setNow(QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC));
    QList<std::function<void(const std::optional<QString> &)>> answers;
    auto &queue = InterestPointAddressQueue::sharedQueue();
    // Stores each callback without answering, so the number of entries is the number of lookups
    // started and the test decides when each one ends.
    queue.setGeocoder([&](double, double, std::function<void(const std::optional<QString> &)> done) {
        answers.append(std::move(done));
    });
    auto here = point("here");
    auto sameSpot = point("same spot");
    auto elsewhere = point("elsewhere");
    elsewhere->setCoordinate(31.0, 121.0);
    EXPECT_TRUE(store().addInterestPoints({here, sameSpot, elsewhere}));

    // Every row shown asks; the lookups do not multiply.
    for (int row = 0; row < 3; ++row)
        for (const auto &p : {here, sameSpot, elsewhere})
            EXPECT_FALSE(p->getLocationString());
    // Nine requests for two places have been made by now. The small step lets the first lookup
    // start; the second place has to wait its turn.
    platform::Clock::advance(0.01);
    ASSERT_EQ(answers.size(), 1) << "one lookup at a time, shared by the points of one place";

    answers.first()(QStringLiteral("1 Lake Road"));
    EXPECT_EQ(here->getLocationString(), QStringLiteral("1 Lake Road"));
    EXPECT_EQ(sameSpot->locationInfo(), QStringLiteral("1 Lake Road"));
    // The clock stands at 0.51 after this step and at 1.11 after the next. The second lookup
    // starts only in between, although the first was answered long before.
    platform::Clock::advance(0.5);
    EXPECT_EQ(answers.size(), 1) << "lookups are spaced out";
    platform::Clock::advance(0.6);
    EXPECT_EQ(answers.size(), 2);
    answers.last()(std::nullopt);
    EXPECT_TRUE(elsewhere->locationInfo().isNull()) << "a failed lookup changes nothing";

    const qint64 id = here->interestPointID();
    here.reset();
    sameSpot.reset();
    elsewhere.reset();
    DataBaseManager::pruneObjectCache();
    EXPECT_EQ(KDInterestedPointManager::manager()->getPointWithId(id)->locationInfo(), QStringLiteral("1 Lake Road"))
        << "the address reaches the stored row";
}
