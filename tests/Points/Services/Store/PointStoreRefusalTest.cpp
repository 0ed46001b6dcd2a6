/*
 * Makes the point store's writes fail at the database and checks that a failed write changes
 * nothing. The fixture stores one point with a photo inside a folder, then starts recording the
 * add and delete notes that follow. A test opens a block in which a RefusedTable object blocks one
 * kind of statement on the points table, runs a write there and expects false. Two of the tests go
 * on to save an unrelated point after that block, because a change left pending by the failure
 * would reach the store with that save.
 */
#include "Points/Services/Model/PointsTestFixture.h"

#include "Platform/Foundation/NotificationCenter.h"
#include "Points/Services/Store/InterestedPoint.h"
#include "support/RefusedTable.h"

#include <QFileInfo>

#include <functional>

using platform::NotificationCenter;
using testing_support::RefusedTable;

namespace {

// What a refused write must leave: the row as it was, its photo on the device, nothing
// announced, and nothing pending that the next save could take along.
struct StoredState
{
    QString name;
    QString address;
    qint64 creater = 0;
    // Stays empty when the row has no parent folder, so a point that slipped out of its folder
    // compares unequal to the state read before.
    QString folderUrl;
    bool operator==(const StoredState &) const = default;
};

} // namespace

class PointStoreRefusal : public PointsTest
{
protected:
    // The order matters: the folder has to exist before the point can move into it, and the
    // observers come last so that the add made here is not recorded in notices. The login as 42 is
    // what the later check of createrId relies on.
    void SetUp() override
    {
        PointsTest::SetUp();
        logIn(42);
        folder = store().createDirectoryWithName(QStringLiteral("Trips"), store().interestPointTopDirectory(), false);
        ASSERT_TRUE(folder);
        stored = point(QStringLiteral("Waterfall"));
        photo = localFile(LocalFileManager::Picture, "photo-bytes");
        stored->setPictureFileInfoArray(QList<KorvaFileInfoPtr>{photo});
        stored->setLocationInfo(QStringLiteral("Old road"));
        ASSERT_TRUE(store().addInterestPoint(stored));
        ASSERT_TRUE(store().movePointsToDirectory({stored}, folder));
        NotificationCenter::defaultCenter().observe<PoiDidAddNote>(&owner, [this](const PoiDidAddNote &) { notices << "added"; });
        NotificationCenter::defaultCenter().observe<PoiArrayDidDeleteNote>(
            &owner, [this](const PoiArrayDidDeleteNote &) { notices << "deleted"; });
    }
    // The two observers capture this fixture, so they are removed by the same key, &owner, before
    // the base class tears down and the fixture goes away.
    void TearDown() override
    {
        NotificationCenter::defaultCenter().removeObserver(&owner);
        PointsTest::TearDown();
    }

    // Read back through a fresh manager, past every cached object.
    StoredState onDisk() const
    {
        // Without the pruning the lookup could hand back the object the test itself holds, and the
        // comparison would check memory instead of the stored row. A missing row gives a default
        // StoredState, whose empty name and creater 0 differ from the stored point.
        DataBaseManager::pruneObjectCache();
        const auto fresh = KDInterestedPointManager::manager();
        const InterestPointDataPtr row = fresh->getPointWithId(stored->interestPointID());
        if (!row)
            return {};
        const KRDirectoryPtr parent = fresh->parentDirectoryForInterestPoint(row);
        return {row->name(), row->locationInfo(), row->createrId(), parent ? parent->representUrl() : QString()};
    }

    // Names the store on which RefusedTable works; together with table() it narrows the refusal to
    // the rows of the points.
    platform::StorePtr file() const { return store().persistentStoreCoordinator(); }
    static QString table() { return QString::fromLatin1(InterestedPoint::kEntityName); }

public: // for the cases' writes
    KRDirectoryPtr folder;
    InterestPointDataPtr stored;
    KorvaFileInfoPtr photo;
    QStringList notices;
    QObject owner;
};

// Every write of the point store, refused: it answers false and the store, the photo and the
// objects in memory stay as they were, also after the next (unrelated) save went through.
TEST_F(PointStoreRefusal, ARefusedWriteAnswersFalseAndLeavesNothingBehind)
{
    struct Case
    {
        const char *what;
        int refused;
        // Receives the fixture as an argument, so the lambdas need no capture. They reach it
        // through a reference to the base of the test's class, where protected members would not
        // compile; hence the public fields.
        std::function<bool(PointStoreRefusal &)> write;
    };
    // The second value names the statement that the write ends in: removing a folder is refused at
    // the deletion of its points, a move or a new owner at the update of the row.
    const QList<Case> cases{
        {"delete by id", RefusedTable::Deletes,
         [](PointStoreRefusal &t) { return store().deletePointByInterestPointID(t.stored->interestPointID()); }},
        {"delete by address", RefusedTable::Deletes,
         [](PointStoreRefusal &t) { return store().deletePointByURIRepresentation(t.stored->dataBaseStoreUrl()); }},
        {"delete a selection", RefusedTable::Deletes,
         [](PointStoreRefusal &t) { return store().deleteByPointIds({t.stored->interestPointID()}, QString()); }},
        {"remove its folder", RefusedTable::Deletes, [](PointStoreRefusal &t) { return store().removeDirectory(t.folder); }},
        {"move to the top", RefusedTable::Updates,
         [](PointStoreRefusal &t) { return store().movePointsToDirectory({t.stored}, store().interestPointTopDirectory()); }},
        {"new address", RefusedTable::Updates,
         [](PointStoreRefusal &t) { return store().updateInterestPointLocationInfo(t.stored->interestPointID(), QStringLiteral("New road")); }},
        {"new owner", RefusedTable::Updates, [](PointStoreRefusal &t) { return store().assignCreater({t.stored}, 7); }},
        {"rename", RefusedTable::Updates,
         [](PointStoreRefusal &t) {
             // The object is edited first and then handed to the store, so the name is put back by
             // hand; the fixture's point is shared by the whole table.
             t.stored->setName(QStringLiteral("Renamed"));
             const bool saved = store().updateInterestPointData(t.stored);
             t.stored->setName(QStringLiteral("Waterfall")); // the editor keeps the edit; the store does not
             return saved;
         }},
    };
    // The cases run one after another on the same stored point, so each has to leave it whole for
    // the next. The count is read anew in every pass because the "later" points pile up: 1 before
    // the first case, 2 before the second.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const StoredState before = onDisk();
        ASSERT_EQ(before.name, QStringLiteral("Waterfall"));
        ASSERT_EQ(before.folderUrl, folder->representUrl());
        const qint64 count = store().countOfAllPoints();
        // Drops what the previous pass's successful add announced, so the check below sees the
        // refused write alone.
        notices.clear();
        {
            // The refusal lasts until the inner block closes. It has to be over before the next
            // save, or a change still pending would be refused once more instead of showing up in
            // the store.
            RefusedTable refusal(file(), table(), c.refused);
            EXPECT_FALSE(c.write(*this));
        }
        EXPECT_TRUE(notices.isEmpty()) << notices.join(", ").toStdString();
        EXPECT_TRUE(QFileInfo::exists(photo->filePath())) << "the stored row still names its photo";
        EXPECT_EQ(stored->locationInfo(), QStringLiteral("Old road"));
        EXPECT_EQ(stored->createrId(), 42);

        // The next save of something else must not carry the refused change along.
        EXPECT_TRUE(store().addInterestPoint(point(QStringLiteral("later"))));
        // A deletion carried along would cancel out the new point and leave the count unchanged; a
        // changed field shows only in the comparison of the stored states.
        EXPECT_EQ(store().countOfAllPoints(), count + 1);
        EXPECT_EQ(onDisk(), before);
    }
}

TEST_F(PointStoreRefusal, ARefusedAddKeepsThePointsUnnumberedAndAnnouncesNothing)
{
    auto first = point(QStringLiteral("first"));
    auto second = point(QStringLiteral("second"));
    // A folder id set beforehand shows whether the failed add resets or overwrites what the caller
    // had put into the point.
    second->setFolderId(QStringLiteral("9"));
    {
        RefusedTable refusal(file(), table(), RefusedTable::Inserts);
        EXPECT_FALSE(store().addInterestPoints({first, second}));
    }
    EXPECT_TRUE(notices.isEmpty());
    EXPECT_EQ(first->interestPointID(), 0);
    EXPECT_EQ(second->interestPointID(), 0);
    EXPECT_EQ(second->folderId(), QStringLiteral("9"));
    EXPECT_TRUE(first->dataBaseStoreUrl().isEmpty());

    EXPECT_TRUE(store().addInterestPoint(point(QStringLiteral("later"))));
    // The two are the point from SetUp and "later"; with the refused pair carried along there
    // would be 4.
    EXPECT_EQ(store().countOfAllPoints(), 2) << "the refused rows did not ride along";
    EXPECT_FALSE(store().getPointWithId(3)) << "nor took numbers";
}

// The photo goes only once the row that named it is gone from the store.
TEST_F(PointStoreRefusal, AnAttachmentGoesOnlyAfterItsRowsDeletionIsStored)
{
    // The path is kept apart because the last checks look for the file after the row is gone.
    // SetUp moved the point into the folder, so removing the folder has to delete the point's row
    // and its photo as well.
    const QString path = photo->filePath();
    {
        RefusedTable refusal(file(), table(), RefusedTable::Deletes);
        EXPECT_FALSE(store().removeDirectory(folder));
        EXPECT_TRUE(QFileInfo::exists(path));
        EXPECT_FALSE(store().deletePointByInterestPointID(stored->interestPointID()));
        EXPECT_TRUE(QFileInfo::exists(path));
    }
    EXPECT_TRUE(store().removeDirectory(folder));
    EXPECT_FALSE(QFileInfo::exists(path)) << "nothing names it any more";
    EXPECT_FALSE(store().getPointWithId(stored->interestPointID()));
}
