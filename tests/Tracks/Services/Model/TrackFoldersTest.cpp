/*
 * Exercises the folder tree that tracks are filed in: listing a folder, moving tracks and folders,
 * and removing a folder with its contents. Tests build a small tree below the top directory,
 * change it through the manager and read it back as names or URLs. Folders are compared by
 * representUrl() and not by pointer, so two objects for the same folder count as equal. Steps
 * within a test build on each other, so their order matters.
 */
#include "Tracks/Services/Store/TrackStoreFixture.h"

namespace {

// Flattens a listing into names, with a prefix that keeps folders and tracks apart. An item
// without a directory must hold a track, since that pointer is then followed unchecked. A missing
// listing becomes an empty list, so tests that care about the difference check the optional
// itself.
QStringList namesOf(const std::optional<QList<TrackDirectoryItem>> &items)
{
    QStringList out;
    for (const TrackDirectoryItem &item : items.value_or(QList<TrackDirectoryItem>()))
        out << (item.directory ? QStringLiteral("folder ") + item.directory->name() : item.track->trackName());
    return out;
}

} // namespace

TEST_F(TrackStoreTest, TracksAreListedInTheirFolderOnly)
{
    const KRDirectoryPtr top = m_manager->trackTopDirectory();
    ASSERT_TRUE(top);
    EXPECT_EQ(TrackDataManager::manager()->trackTopDirectory()->representUrl(), top->representUrl()) << "made once";
    // A start of 0 and the largest 32-bit count stand for the whole listing.
    const StoreRange whole{0, 2147483647};

    KorvaTrackInfoPtr walk = storedTrack(QStringLiteral("walk"))->trackInfo();
    KorvaTrackInfoPtr sport = summary(QStringLiteral("sport only"), KorvaTrackInfo::StoreMarkSport);
    ASSERT_TRUE(m_manager->saveTrackRecord(sport));
    EXPECT_TRUE(m_manager->saveTrackInfo(sport, nullptr)); // filed in the top folder, but not a track
    EXPECT_EQ(namesOf(m_manager->itemsInTrackDirectory(top, whole)), QStringList{"walk"});

    const KRDirectoryPtr hills = m_manager->createDirectoryWithName(QStringLiteral("hills"), top, false);
    const KRDirectoryPtr coast = m_manager->createDirectoryWithName(QStringLiteral("coast"), top, false);
    EXPECT_FALSE(m_manager->itemsInTrackDirectory(hills, whole)) << "an empty folder lists nothing";
    EXPECT_TRUE(m_manager->moveTrackInfo(walk, hills));
    EXPECT_EQ(m_manager->parentDirectoryForTrack(walk)->representUrl(), hills->representUrl());
    // Moving must take the track out of its old folder as well. Coast comes before hills because
    // it was created later.
    EXPECT_EQ(namesOf(m_manager->itemsInTrackDirectory(top, whole)), (QStringList{"folder coast", "folder hills"}));
    EXPECT_EQ(namesOf(m_manager->itemsInTrackDirectory(hills, whole)), QStringList{"walk"});

    for (const char *name : {"one", "two", "three"}) {
        KorvaTrackDataPtr data = KorvaTrackData::create({fixtures::segment({fixtures::point(0), fixtures::point(10)})},
                                                        std::nullopt, summary(QString::fromLatin1(name), 1));
        // Here the folder is given on saving, so the tracks land in coast without a separate move.
        ASSERT_TRUE(m_manager->saveTrackData(data, coast));
    }
    EXPECT_TRUE(m_manager->createDirectoryWithName(QStringLiteral("north"), coast, false));
    EXPECT_TRUE(m_manager->createDirectoryWithName(QStringLiteral("south"), coast, false));
    EXPECT_EQ(namesOf(m_manager->itemsInTrackDirectory(coast, whole)),
              (QStringList{"folder south", "folder north", "three", "two", "one"}))
        << "sub-folders first, each group newest first";
    // Store order is north, south, one, two, three, so {1, 2} picks south and one. Cutting the
    // displayed list instead would give north and three.
    EXPECT_EQ(namesOf(m_manager->itemsInTrackDirectory(coast, {1, 2})), (QStringList{"folder south", "one"}))
        << "each window is taken in store order, then reversed";

    // A track without segments is refused, and the check after it makes sure that the refusal
    // leaves nothing behind in the folder.
    KorvaTrackDataPtr nothing = KorvaTrackData::create({}, std::nullopt, summary(QStringLiteral("no points"), 1));
    EXPECT_FALSE(m_manager->saveTrackData(nothing, hills));
    EXPECT_EQ(namesOf(m_manager->itemsInTrackDirectory(hills, whole)), QStringList{"walk"});
    // A summary that was never saved has no stored record to move, so the call must report
    // failure.
    EXPECT_FALSE(m_manager->moveTrackInfo(summary(QStringLiteral("never saved"), 1), hills));
}

TEST_F(TrackStoreTest, AFolderNeverMovesIntoItsOwnSubtree)
{
    const KRDirectoryPtr top = m_manager->trackTopDirectory();
    const KRDirectoryPtr outer = m_manager->createDirectoryWithName(QStringLiteral("outer"), top, false);
    const KRDirectoryPtr inner = m_manager->createDirectoryWithName(QStringLiteral("inner"), outer, false);
    const KRDirectoryPtr deepest = m_manager->createDirectoryWithName(QStringLiteral("deepest"), inner, false);
    const KRDirectoryPtr other = m_manager->createDirectoryWithName(QStringLiteral("other"), top, false);

    struct Case { KRDirectoryPtr folder, target; bool moves; const char *why; };
    // The rows run in order against one tree. The refused moves must come first, while inner and
    // deepest still lie below outer; the fourth row then takes inner out, and deepest with it.
    const Case cases[] = {
        {outer, outer, false, "into itself"},
        {outer, inner, false, "into its child"},
        {outer, deepest, false, "into a grandchild"},
        {inner, other, true, "into a folder elsewhere"},
        {outer, other, true, "the same folder, now that inner left it"},
    };
    for (const Case &c : cases) {
        // The stored folder is looked up anew before and after the move, so the comparison sees
        // the store's state and not a stale object.
        const QString before = m_manager->parentDirectoryForItem(m_manager->dbDirectoryFromDirectory(c.folder))->representUrl();
        // The stored parent tells the outcome: a folder kept out of its subtree is skipped, not refused.
        std::ignore = m_manager->moveItems({m_manager->dbDirectoryFromDirectory(c.folder)}, c.target);
        const QString after = m_manager->parentDirectoryForItem(m_manager->dbDirectoryFromDirectory(c.folder))->representUrl();
        EXPECT_EQ(after, c.moves ? c.target->representUrl() : before) << c.why;
    }
}

TEST_F(TrackStoreTest, RemovingAFolderRemovesItsTracksAndTheirFiles)
{
    const KRDirectoryPtr top = m_manager->trackTopDirectory();
    const KRDirectoryPtr trip = m_manager->createDirectoryWithName(QStringLiteral("trip"), top, false);
    const KRDirectoryPtr day = m_manager->createDirectoryWithName(QStringLiteral("day 1"), trip, false);

    KorvaTrackInfoPtr plain = storedTrack(QStringLiteral("plain"))->trackInfo();
    KorvaTrackInfoPtr nested = storedTrack(QStringLiteral("nested"))->trackInfo();
    KorvaTrackInfoPtr alsoSport = storedTrack(QStringLiteral("also a sport record"), 3)->trackInfo();
    KorvaTrackInfoPtr outside = storedTrack(QStringLiteral("outside"))->trackInfo();
    // The tree is now trip with plain, the track that is also a sport, and the folder day, which
    // holds nested. The track outside stays in the top folder.
    ASSERT_TRUE(m_manager->moveTrackInfo(plain, trip));
    ASSERT_TRUE(m_manager->moveTrackInfo(alsoSport, trip));
    ASSERT_TRUE(m_manager->moveTrackInfo(nested, day));
    // Works only while the summary has a store ID, because the file name is looked up through it.
    auto filesOf = [&](const KorvaTrackInfoPtr &info) {
        return TrackDataManager::pointsCachePathForTrackFileName(m_manager->fileNameForTrackOfStoreID(info->storeID()));
    };
    // Paths are collected before the removal, since plain loses its store ID there and could not
    // be resolved afterwards.
    const QString plainPoints = filesOf(plain), nestedPoints = filesOf(nested), sportPoints = filesOf(alsoSport);
    ASSERT_TRUE(QFile::exists(plainPoints) && QFile::exists(nestedPoints));

    EXPECT_TRUE(m_manager->removeDirectory(trip));
    EXPECT_FALSE(QFile::exists(plainPoints));
    EXPECT_FALSE(QFile::exists(nestedPoints)) << "tracks of sub-folders go too";
    // The place marks file shares its base name with the points file, so its path can still be
    // derived from the saved one.
    EXPECT_FALSE(QFile::exists(TrackDataManager::placeMarksCachePathForTrackFileName(QFileInfo(plainPoints).completeBaseName())));
    EXPECT_TRUE(plain->storeID().isEmpty());
    EXPECT_TRUE(QFile::exists(sportPoints)) << "a sport record keeps its points";
    // The record was stored with mark 3, track and sport together. Removing the folder takes away
    // only the track part, so it leaves the track count but stays in the sport count.
    EXPECT_EQ(alsoSport->storeMark(), KorvaTrackInfo::StoreMarkSport);
    EXPECT_EQ(m_manager->numberOfLocalSports(), 1);
    EXPECT_EQ(m_manager->numberOfLocalTracks(), 1);
    EXPECT_TRUE(QFile::exists(filesOf(outside)));
    EXPECT_EQ(namesOf(m_manager->itemsInTrackDirectory(top, {0, 100})), QStringList{"outside"});
}
