/*
 * Runs the track store against real files in a test home: saving, loading, caching, numbering
 * marks, deleting and failing writes. Tests save through m_manager, which keeps a database row
 * plus a points file and a marks file, and check the outcome mostly through static
 * TrackDataManager calls that work by file name. TrackDataCache is shared between both routes, so
 * a test that wants to see the disk empties it first, or the answer may come from memory. Write
 * failures are made by putting a folder where a file belongs, or a file where a folder belongs.
 */
#include "Tracks/Services/Store/TrackStoreFixture.h"

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Paths.h"
#include "Platform/Foundation/Shared.h"
#include "Tracks/Services/FileFormats/MarkAttachment.h"
#include "Tracks/Services/Files/TrackArchiveFiles.h"
#include "Tracks/Services/Files/TrackDataCache.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>

namespace {

// Builds a new list with the same values on each call, so a test can compare what was read back
// with a second call instead of keeping the original. The pieces differ in length (two and three
// points), and the second starts 59 seconds after the first ends.
TrackSegmentList twoSegments()
{
    using fixtures::point;
    return {fixtures::segment({point(0, 1, fixtures::kT0), point(10, 2, fixtures::kT0 + 1)}),
            fixtures::segment({point(20, 3, fixtures::kT0 + 60), point(30, 4, fixtures::kT0 + 61), point(40, 5, fixtures::kT0 + 62)})};
}

// The position is given in metres north of the fixture origin at a fixed longitude, so two marks
// differ in place only by that distance.
TrackPointDataPtr mark(qint64 number, double north)
{
    auto m = std::make_shared<TrackPointData>();
    m->setPointNum(number);
    m->setCoordinate(fixtures::kLat0 + fixtures::degreesForMetres(north), fixtures::kLon0);
    return m;
}

} // namespace

TEST_F(TrackStoreTest, FirstSaveNamesTheFilesOnceAndTheyReadBackAsStored)
{
    KorvaTrackDataPtr data = KorvaTrackData::create(twoSegments(), TrackPointDataList{mark(0, 5)},
                                                    summary(QStringLiteral("two pieces"), KorvaTrackInfo::StoreMarkTrack));
    ASSERT_TRUE(m_manager->saveTrackData(data));
    const QString name = m_manager->fileNameForTrackOfStoreID(data->trackInfo()->storeID());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^track\\d+$")).match(name).hasMatch()) << name.toStdString();
    const QString points = TrackDataManager::pointsCachePathForTrackFileName(name);
    EXPECT_EQ(QFileInfo(points).dir().dirName(), QStringLiteral("myKmlFiles"));
    EXPECT_TRUE(QFile::exists(points));
    EXPECT_TRUE(QFile::exists(TrackDataManager::placeMarksCachePathForTrackFileName(name)));

    // The second save finds the record by its store id and must reuse its file name; a new name
    // would leave the first pair of files behind.
    ASSERT_TRUE(m_manager->saveTrackData(data));
    EXPECT_EQ(m_manager->fileNameForTrackOfStoreID(data->trackInfo()->storeID()), name) << "the name never changes";

    // A new process: nothing cached, everything read from the files.
    const QString storeId = data->trackInfo()->storeID();
    // The data and the manager are let go before the registry is reset, so no object of the first
    // session can answer the reads below. The store id was copied out beforehand because it is the
    // only way back to the row.
    data.reset();
    m_manager.reset();
    platform::SharedRegistry::resetAll();
    ASSERT_TRUE(platform::Paths::setHome(home())); // the reset forgets the test's home
    // The directories are set up only after the home is known again, and before the new manager
    // needs them.
    LocalFileManager::initFileDirectories();
    auto fresh = TrackDataManager::manager();
    ASSERT_TRUE(fresh);
    KorvaTrackInfoPtr info = fresh->trackFromURIRepresentation(storeId);
    ASSERT_TRUE(info);
    // The count is checked before trackData() is called, so it does not depend on the marks having
    // been loaded through the link.
    EXPECT_EQ(info->markPointCount(), 1u);
    KorvaTrackDataPtr back = info->trackData();
    ASSERT_TRUE(back) << "the model's link loads through the store";
    ASSERT_EQ(back->trackSegments().size(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(back->trackSegments()[i].pointsData(), twoSegments()[i].pointsData());
    ASSERT_EQ(back->placeMarks().size(), 1);
    // The loaded marks must point to the very info object the load started from, not to an equal
    // one.
    EXPECT_EQ(back->placeMarks().first()->trackInfo(), info);
    // This compares pointers: a second load from the files would give an equal track but another
    // object.
    EXPECT_EQ(fresh->trackDataForTrack(info), back) << "served from the cache";
}

TEST_F(TrackStoreTest, WhatIsNotSavedAndWhatMissingFilesGive)
{
    // This record and the sport record below both lack points and differ in their store mark,
    // which decides whether the save is refused.
    KorvaTrackDataPtr empty = KorvaTrackData::create({}, std::nullopt, summary(QStringLiteral("empty"), KorvaTrackInfo::StoreMarkTrack));
    EXPECT_FALSE(m_manager->interSaveTrackData(empty));
    EXPECT_EQ(m_manager->recordCountWithPredicate({}), 0) << "a track record without points is not stored";

    KorvaTrackDataPtr sport = KorvaTrackData::create({}, std::nullopt, summary(QStringLiteral("steps"), KorvaTrackInfo::StoreMarkSport));
    EXPECT_TRUE(m_manager->interSaveTrackData(sport)) << "a sport record without points is";

    KorvaTrackDataPtr data = storedTrack(QStringLiteral("marks gone"));
    const QString name = m_manager->fileNameForTrackOfStoreID(data->trackInfo()->storeID());
    QFile::remove(TrackDataManager::placeMarksCachePathForTrackFileName(name));
    // Without this the list cached by the save would be returned and the missing file would go
    // unnoticed.
    TrackDataCache::shared().removeAll();
    // A missing marks file is a normal state and gives an empty list, while a missing points file,
    // tried further down, gives null. Callers can therefore tell a track without marks from a
    // track that cannot be loaded.
    const TrackMarkListPtr marks = TrackDataManager::placeMarksForTrackOfFileNamed(name);
    ASSERT_TRUE(marks);
    EXPECT_TRUE(marks->isEmpty());
    EXPECT_TRUE(TrackDataCache::shared().contains(TrackDataCache::PlaceMarks, name)) << "the empty list is cached";
    QFile::remove(TrackDataManager::pointsCachePathForTrackFileName(name));
    TrackDataCache::shared().removeAll();
    EXPECT_FALSE(TrackDataManager::trackSegsForTrackOfFileNamed(name));
    // Only the last part of the name counts: "../../escape" gives the same path as "escape".
    EXPECT_EQ(TrackDataManager::pointsCachePathForTrackFileName(QStringLiteral("../../escape")),
              TrackDataManager::pointsCachePathForTrackFileName(QStringLiteral("escape")))
        << "a stored name never leads outside the track-file folder";
    // Nothing usable is left of "..", so the path is empty rather than that of a parent folder.
    EXPECT_TRUE(TrackDataManager::pointsCachePathForTrackFileName(QStringLiteral("..")).isEmpty());
}

TEST_F(TrackStoreTest, GeneratedNamesNeverRepeat)
{
    // The set drops duplicates, so a single repeated name would leave 4999 entries.
    QSet<QString> names;
    for (int i = 0; i < 5000; ++i)
        names.insert(TrackDataManager::generateFileName());
    EXPECT_EQ(names.size(), 5000);
}

TEST_F(TrackStoreTest, AFailedWriteIsReportedAndTheCacheKeepsWhatTheFileHolds)
{
    KorvaTrackDataPtr data = storedTrack(QStringLiteral("blocked"));
    KorvaTrackInfoPtr info = data->trackInfo();
    const QString name = m_manager->fileNameForTrackOfStoreID(info->storeID());
    // Loaded while the file is still intact; its bytes are the reference for what the cache must
    // go on returning.
    const TrackSegmentListPtr before = TrackDataManager::trackSegsForTrackOfFileNamed(name);
    ASSERT_TRUE(before);
    const QByteArray stored = before->first().pointsData();

    // A folder where the points file should be: the write cannot complete.
    const QString points = TrackDataManager::pointsCachePathForTrackFileName(name);
    // The file has to go first, because a folder cannot be made where a file of that name exists.
    ASSERT_TRUE(QFile::remove(points));
    ASSERT_TRUE(QDir().mkpath(points));

    // Two segments against the single one of the stored track, so the segment count alone shows
    // whether the cache was overwritten.
    const TrackSegmentList replacement = twoSegments();
    EXPECT_FALSE(m_manager->saveCoordinatesData(replacement, info));
    // The path is now a folder, so this read can only be answered by the cache, which must still
    // hold the old points.
    EXPECT_EQ(TrackDataManager::trackSegsForTrackOfFileNamed(name)->first().pointsData(), stored);
    EXPECT_EQ(data->trackSegments().size(), 1) << "the cached whole track keeps its points";

    // Sharing the info object ties the new points to the existing row and its file name.
    KorvaTrackDataPtr changed = KorvaTrackData::create(replacement, std::nullopt, info);
    bool written = true;
    // The two results are separate: the return value covers the row, and the flag covers the
    // files. The flag starts as true so that false proves the call has set it. saveTrackData below
    // reports failure for the same data.
    EXPECT_TRUE(m_manager->interSaveTrackData(changed, &written)) << "the summary row is still saved";
    EXPECT_FALSE(written);
    EXPECT_FALSE(m_manager->saveTrackData(changed));
    const auto cached = TrackDataCache::shared().lookup(TrackDataCache::WholeTrack, name);
    // The lookup may give nothing or the earlier track; the one wrong answer is the track that
    // never reached the disk.
    EXPECT_FALSE(std::holds_alternative<KorvaTrackDataPtr>(cached) && std::get<KorvaTrackDataPtr>(cached) == changed)
        << "a track whose points were not written is not cached as stored";

    QString why;
    EXPECT_FALSE(TrackDataManager::saveCoordinatesDataForFileNamed(replacement, name, &why));
    EXPECT_FALSE(why.isEmpty());
}

TEST_F(TrackStoreTest, TheTrackCacheIsBoundedAndDropsTheLeastRecentlyUsed)
{
    TrackDataCache &cache = TrackDataCache::shared();
    cache.setCapacity(3);
    auto list = [] { return std::make_shared<const TrackSegmentList>(); };
    // Keeps a strong reference to each list, so that an entry can leave the cache only because of
    // the bound and not because nobody holds it.
    std::vector<TrackSegmentListPtr> held;
    for (const char *name : {"a", "b", "c"}) {
        held.push_back(list());
        cache.store(TrackDataCache::Segments, QString::fromLatin1(name), held.back());
    }
    // The order of use goes from a, b, c to b, c, a. Storing d makes four entries for three
    // places, so b, now the oldest, is dropped.
    cache.lookup(TrackDataCache::Segments, QStringLiteral("a")); // a is now the most recent
    held.push_back(list());
    cache.store(TrackDataCache::Segments, QStringLiteral("d"), held.back());
    EXPECT_EQ(cache.count(), 3);
    EXPECT_TRUE(cache.contains(TrackDataCache::Segments, QStringLiteral("a")));
    EXPECT_FALSE(cache.contains(TrackDataCache::Segments, QStringLiteral("b")));
    EXPECT_TRUE(cache.contains(TrackDataCache::Segments, QStringLiteral("c")));
    EXPECT_TRUE(cache.contains(TrackDataCache::Segments, QStringLiteral("d")));

    // Loading many stored tracks never grows it past the bound.
    cache.removeAll();
    cache.setCapacity(5);
    QStringList ids;
    // Six tracks against a bound of five, so at least one has to be evicted.
    for (int i = 0; i < 6; ++i)
        ids << storedTrack(QStringLiteral("t%1").arg(i))->trackInfo()->storeID();
    for (const QString &id : ids)
        m_manager->trackDataForTrack(m_manager->trackFromURIRepresentation(id));
    EXPECT_LE(cache.count(), 5);
    // The first id was used longest ago, which makes it the one to expect gone from the cache; its
    // files must still bring it back.
    EXPECT_TRUE(m_manager->trackDataForTrack(m_manager->trackFromURIRepresentation(ids.first()))) << "an evicted track loads again";
}

TEST_F(TrackStoreTest, AMemoryWarningEvictsAWholeTrackNobodyHoldsWithItsLists)
{
    QString kept, dropped;
    KorvaTrackDataPtr held = storedTrack(QStringLiteral("on screen"));
    kept = m_manager->fileNameForTrackOfStoreID(held->trackInfo()->storeID());
    {
        // The inner scope ends this reference before the warning is posted, while the file name is
        // copied out for the checks.
        KorvaTrackDataPtr gone = storedTrack(QStringLiteral("closed"));
        dropped = m_manager->fileNameForTrackOfStoreID(gone->trackInfo()->storeID());
    }
    // The checks follow at once without running an event loop, so the eviction has to happen while
    // the notification is being posted.
    platform::NotificationCenter::defaultCenter().post(QStringLiteral("UIApplicationDidReceiveMemoryWarningNotification"));
    TrackDataCache &cache = TrackDataCache::shared();
    // The test holds only the whole track, yet its segment and mark lists must stay cached with
    // it; the closed track loses all three entries together.
    for (qint32 kind : {TrackDataCache::WholeTrack, TrackDataCache::Segments, TrackDataCache::PlaceMarks}) {
        EXPECT_FALSE(cache.contains(kind, dropped)) << "kind " << kind;
        EXPECT_TRUE(cache.contains(kind, kept)) << "kind " << kind;
    }
}

TEST_F(TrackStoreTest, MarkPointsAreNumberedAfterTheLastAndRemovedByIdentityOrPlace)
{
    KorvaTrackDataPtr data = storedTrack(QStringLiteral("marks"));
    KorvaTrackInfoPtr info = data->trackInfo();
    EXPECT_TRUE(m_manager->savePlaceMarks(TrackPointDataList{mark(1, 5), mark(3, 10)}, info));

    // Number 0 stands for "not numbered yet". The stored numbers are 1 and 3, so counting goes on
    // from 3 and gives 4 and 5; the gap at 2 is not filled, and the mark that brings its own 9
    // keeps it.
    TrackPointDataPtr first = mark(0, 20), second = mark(0, 30), numbered = mark(9, 40);
    EXPECT_TRUE(m_manager->addPlaceMarks({first, second, numbered}, info));
    EXPECT_EQ(first->pointNum(), 4);
    EXPECT_EQ(second->pointNum(), 5);
    EXPECT_EQ(numbered->pointNum(), 9);
    const QString name = m_manager->fileNameForTrackOfStoreID(info->storeID());
    EXPECT_EQ(TrackDataManager::placeMarksForTrackOfFileNamed(name)->size(), 5);
    EXPECT_EQ(info->markPointCount(), 5u);

    // The file object lives only inside the lambda, so it is closed again before the store touches
    // the same file.
    const QByteArray before = [&] {
        QFile f(TrackDataManager::placeMarksCachePathForTrackFileName(name));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    // Neither the number 77 nor a place 999 metres north matches a stored mark. The call still
    // succeeds, and the file must stay the same byte for byte.
    EXPECT_TRUE(m_manager->deletePlaceMark(mark(77, 999), info));
    QFile f(TrackDataManager::placeMarksCachePathForTrackFileName(name));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before) << "a mark that is not there changes nothing";

    // Mark 4 is stored 20 metres north and this one lies at 0, so the number alone makes the
    // match.
    EXPECT_TRUE(m_manager->deletePlaceMark(mark(4, 0), info)); // the same point by number, another object
    TrackDataCache::shared().removeAll();
    const TrackMarkListPtr left = TrackDataManager::placeMarksForTrackOfFileNamed(name);
    ASSERT_EQ(left->size(), 4);
    for (const TrackPointDataPtr &m : *left)
        EXPECT_NE(m->pointNum(), 4);
    // Reads the count back from the database row, which has to follow the file down from five
    // marks to four.
    EXPECT_EQ(DBTrackInfo(m_manager->DBDataForTrack(info, false)).trackInfo()->markPointCount(), 4u);
}

TEST_F(TrackStoreTest, ANewTrackWhosePointsCannotBeWrittenLeavesNoRowAndNoFile)
{
    // A file where the track-file folder should be: no points file can be written there.
    const QString folder = QFileInfo(TrackDataManager::pointsCachePathForTrackFileName(QStringLiteral("probe"))).absolutePath();
    // The folder has to be removed with its contents before a plain file can take its name.
    // "probe" serves only to find out where the folder is.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    int added = 0;
    // The observer captures the counter by reference, so it has to be removed before the test
    // ends.
    const platform::ObserverToken token = platform::NotificationCenter::defaultCenter().addObserver(
        kAddNewTrackToDataBaseNote, nullptr, [&added](const platform::Notification &) { ++added; });
    KorvaTrackDataPtr data = KorvaTrackData::create(twoSegments(), TrackPointDataList{mark(0, 5)},
                                                    summary(QStringLiteral("nowhere"), KorvaTrackInfo::StoreMarkTrack));
    bool written = true;
    // Unlike a changed track that already has a row, a new one is refused as a whole when its
    // points cannot be written.
    EXPECT_FALSE(m_manager->interSaveTrackData(data, &written));
    EXPECT_FALSE(written);
    EXPECT_EQ(m_manager->recordCountWithPredicate({}), 0) << "no row names files that are not there";
    EXPECT_TRUE(data->trackInfo()->storeID().isEmpty());
    EXPECT_EQ(added, 0) << "no screen hears of a track that was not kept";
    EXPECT_EQ(TrackDataCache::shared().count(), 0);

    // With the folder back the same data is stored as a whole.
    ASSERT_TRUE(QFile::remove(folder));
    // The test removes the blocking file but does not make the folder again, so the save has to
    // create it.
    ASSERT_TRUE(m_manager->saveTrackData(data));
    EXPECT_EQ(m_manager->recordCountWithPredicate({}), 1);
    // Exactly one notification over both attempts: none for the refused save and one for the kept
    // track.
    EXPECT_EQ(added, 1);
    platform::NotificationCenter::defaultCenter().removeObserver(token);
    const QString name = m_manager->fileNameForTrackOfStoreID(data->trackInfo()->storeID());
    EXPECT_TRUE(QFile::exists(TrackDataManager::pointsCachePathForTrackFileName(name)));
    EXPECT_TRUE(QFile::exists(TrackDataManager::placeMarksCachePathForTrackFileName(name)));
}

TEST_F(TrackStoreTest, FilesThatLiveOnlyOnTheDeviceGoWithTheirMarkAndTrack)
{
    // Writes the bytes through LocalFileManager and returns an attachment that knows its file only
    // by path. EXPECT is used because ASSERT returns without a value, which a lambda that returns
    // one does not allow.
    const auto deviceFile = [](qint32 type, const QByteArray &bytes) {
        MarkAttachment file;
        file.fileType = type;
        file.storedPath = LocalFileManager::saveLocalGeneratedData(bytes, type);
        EXPECT_TRUE(QFile::exists(file.storedPath));
        return file;
    };
    const auto withFile = [](qint64 number, const MarkAttachment &file) {
        TrackPointDataPtr m = mark(number, double(number));
        m->setFileInfo(file.toFileInfo());
        return m;
    };
    const MarkAttachment photo = deviceFile(0, "photo"), voice = deviceFile(1, "voice"), video = deviceFile(2, "video");
    KorvaTrackDataPtr data = KorvaTrackData::create(
        twoSegments(), TrackPointDataList{withFile(1, photo), withFile(2, voice), withFile(3, video)},
        summary(QStringLiteral("with files"), KorvaTrackInfo::StoreMarkTrack));
    ASSERT_TRUE(m_manager->saveTrackData(data));
    KorvaTrackInfoPtr info = data->trackInfo();

    // A newly built mark with the same number is enough to find the stored one. Only its photo
    // goes; the voice file belongs to another mark and stays.
    EXPECT_TRUE(m_manager->deletePlaceMark(withFile(1, photo), info));
    EXPECT_FALSE(QFile::exists(photo.storedPath)) << "deleting the mark deletes its file";
    EXPECT_TRUE(QFile::exists(voice.storedPath));

    // The two remaining marks are not deleted one by one; removing the record has to clean up
    // their files too.
    EXPECT_TRUE(m_manager->deleteTrackRecord(info));
    EXPECT_FALSE(QFile::exists(voice.storedPath)) << "deleting the track deletes its marks' files";
    EXPECT_FALSE(QFile::exists(video.storedPath));
}
