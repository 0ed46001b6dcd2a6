/*
 * Checks how the catalogue of map sources is built from a fixed built-in list and a stored
 * archive. The tests write an archive, or damage one, let the manager read it, then compare the
 * merged list with the built-in ids and the file on disk. Shared instances live in a registry, so
 * a test that needs the catalogue read afresh resets that registry first. The later tests change
 * sources through the shared manager and look at both the objects already handed out and the file
 * it writes.
 */
#include "Map/Services/Sources/KRMapSourceManager.h"

#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/Foundation/Paths.h"
#include "Platform/Foundation/Shared.h"
#include "Core/Files/LocalFileManager.h"
#include "support/PendariTest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

class MapSourceCatalogueTest : public PendariTest
{
protected:
    void SetUp() override
    {
        PendariTest::SetUp();
        LocalFileManager::initFileDirectories();
    }

    // An invalid version leaves the key out altogether, which is how the merge test makes a
    // catalogue without a version. The assertion ends only this helper when it fails; the calling
    // test goes on.
    static void writeCatalogue(const QVariantList &sources, const QVariant &version)
    {
        QVariantMap root{{QStringLiteral("mapSources"), sources}};
        if (version.isValid())
            root.insert(QStringLiteral("version"), version);
        ASSERT_TRUE(platform::KeyedArchiver::archiveRootObject(root, KRMapSourceManager::catalogueFilePath()));
    }

    // A file that can't be unarchived gives an empty map here, so a failed read shows up as a
    // missing version and zero sources.
    static QVariantMap storedCatalogue()
    {
        return platform::KeyedArchiver::unarchiveObjectWithFile(KRMapSourceManager::catalogueFilePath())
            .value_or(QVariant())
            .toMap();
    }

    static QStringList ids(const QList<KRMapSourcePtr> &sources)
    {
        QStringList result;
        for (const KRMapSourcePtr &source : sources)
            result << source->uuid();
        return result;
    }

    static const QStringList kBuiltInIds;
};

// The order counts as well as the content: the lists are compared element by element, and the
// merge test takes index 2 to be "10006".
const QStringList MapSourceCatalogueTest::kBuiltInIds{"10005", "10012", "10006", "10000", "10001",
                                                      "10002", "10003", "10004", "10007", "10008"};

TEST_F(MapSourceCatalogueTest, FreshInstallationListsTheBuiltInsAndWritesTheCatalogue)
{
    // Asking for the shared manager is enough to write the file, which is read back below without
    // any change having been made.
    KRMapSourceManager &manager = KRMapSourceManager::defaultManager();
    EXPECT_EQ(ids(manager.allMapSources()), kBuiltInIds);

    const QVariantMap stored = storedCatalogue();
    EXPECT_EQ(stored.value("version").toString(), "1.6");
    EXPECT_EQ(stored.value("mapSources").toList().size(), 10);

    const KRMapSourcePtr hybrid = manager.getMapSourceWithId("10005");
    ASSERT_TRUE(hybrid);
    EXPECT_TRUE(hybrid->isSystemMapSource());
    EXPECT_EQ(hybrid->tileSize(), 512);
    EXPECT_EQ(hybrid->maxZoomScale(), 20);
    EXPECT_EQ(hybrid->coordinateSystem(), 1u);
    // Only the end of the template is compared, so the host in front of it is left open.
    EXPECT_TRUE(hybrid->tileUrlTemplate().endsWith("/vt/lyrs=y&hl=zh-CN&gl=cn&x={x}&y={y}&z={z}&scale=2"));
    EXPECT_EQ(hybrid->contourHighLightColor(), QColor(0, 255, 255));
    EXPECT_EQ(hybrid->trackNetColor(), QColor(249, 175, 85));

    // This built-in has no tiles of its own to fetch: its tile size is 0 and its template is
    // empty.
    const KRMapSourcePtr platformMap = manager.getMapSourceWithId("10000");
    EXPECT_EQ(platformMap->tileSize(), 0);
    EXPECT_TRUE(platformMap->tileUrlTemplate().isEmpty());
    const KRMapSourcePtr osm = manager.getMapSourceWithId("10002");
    EXPECT_EQ(osm->name(), "OpenStreetMap");
    EXPECT_EQ(osm->coordinateSystem(), 0u);
    EXPECT_TRUE(osm->tileUrlTemplate().startsWith("http://"));
    EXPECT_TRUE(osm->tileUrlTemplate().endsWith("/{z}/{x}/{y}.png"));
}

TEST_F(MapSourceCatalogueTest, StoredCatalogueIsMergedWithTheBuiltIns)
{
    // Stores an entry under the built-in id "10006" whose values differ from the built-in ones, so
    // each expectation below tells which side a field came from. The name and template are set
    // only to show that they are not taken over.
    auto storedTerrain = [](qint64 tileSize, double minZoom, double maxZoom) {
        KRMapSource source("10006");
        source.setIsSystemMapSource(true);
        source.setName("renamed");
        source.setTileUrlTemplate("http://127.0.0.1:1/{z}/{x}/{y}");
        source.setTileSize(tileSize);
        source.setMinZoomScale(minZoom);
        source.setMaxZoomScale(maxZoom);
        source.setCoordinateSystem(0);
        source.setTrackNetColor(QColor(1, 2, 3));
        return source.encode();
    };
    KRMapSource user("USER-1");
    user.setName("my tiles");
    // A system source whose id is no longer among the built-ins. It is written in every case and
    // must be missing from each merged list, while "USER-1" stays even when the catalogue is old.
    KRMapSource retired("10010");
    retired.setIsSystemMapSource(true);

    struct Case
    {
        QVariant version;
        QVariantMap terrain;
        qint64 wantTileSize;
        double wantMin, wantMax;
        quint32 wantSystem;
        QColor wantRoadNet;
        const char *why;
    };
    // With version "1.6" and stored sizes 256, 3 and 15, those three win over 512, 1 and 20. With
    // zeros the built-in sizes return, yet the stored coordinate system 0 and the colour still
    // count, because 0 is a real coordinate system. With "1.5" or no version, all the stored
    // values give way to the built-in ones.
    const Case cases[] = {
        {"1.6", storedTerrain(256, 3, 15), 256, 3, 15, 0, QColor(1, 2, 3), "user changes carried over"},
        {"1.6", storedTerrain(0, 0, 0), 512, 1, 20, 0, QColor(1, 2, 3), "zero sizes keep the built-in ones"},
        {"1.5", storedTerrain(256, 3, 15), 512, 1, 20, 1, QColor(31, 156, 7), "older catalogue drops changes"},
        {QVariant(), storedTerrain(256, 3, 15), 512, 1, 20, 1, QColor(31, 156, 7), "no version counts as old"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        platform::SharedRegistry::resetAll();
        // The user source is written first but expected last: the merged list is the built-ins in
        // their own order, followed by the user's sources.
        writeCatalogue({user.encode(), c.terrain, retired.encode()}, c.version);

        const QList<KRMapSourcePtr> merged = KRMapSourceManager::defaultMapSources();
        EXPECT_EQ(ids(merged), kBuiltInIds + QStringList{"USER-1"});
        const KRMapSourcePtr terrain = merged[2];
        EXPECT_EQ(terrain->tileSize(), c.wantTileSize);
        EXPECT_EQ(terrain->minZoomScale(), c.wantMin);
        EXPECT_EQ(terrain->maxZoomScale(), c.wantMax);
        EXPECT_EQ(terrain->coordinateSystem(), c.wantSystem);
        EXPECT_EQ(terrain->trackNetColor(), c.wantRoadNet);
        EXPECT_EQ(terrain->name(), KRMapSourceManager::builtInMapSources()[2]->name());
        EXPECT_TRUE(terrain->tileUrlTemplate().endsWith("/vt/lyrs=t,r&hl=zh-CN&gl=cn&x={x}&y={y}&z={z}&scale=2"));
    }
}

TEST_F(MapSourceCatalogueTest, UnreadableCatalogueKeepsTheBuiltInsAndIsKeptAside)
{
    const QString path = KRMapSourceManager::catalogueFilePath();
    // Lists the directory again on each call, so the number of copies can be compared before and
    // after a read.
    const auto keptAside = [&path] {
        return QDir(QFileInfo(path).path())
            .entryList({QFileInfo(path).fileName() + QStringLiteral(".damaged-*")}, QDir::Files, QDir::Name);
    };
    // The time stamp in a copy's name comes from this clock. Freezing it lets the full name be
    // checked, and using it again after a restart makes the second copy compete for the same name.
    const QDateTime instant(QDate(2026, 3, 4), QTime(5, 6, 7), Qt::UTC);
    // A new process: the catalogue is read again, at the same instant.
    const auto restart = [&] {
        platform::SharedRegistry::resetAll();
        ASSERT_TRUE(platform::Paths::setHome(home()));
        LocalFileManager::initFileDirectories();
        platform::Clock::setNow(instant);
    };
    platform::Clock::setNow(instant);
    // The length is given because the second byte is zero; without it the array would end there
    // and hold one byte instead of nine.
    const QByteArray garbage("\xff\x00garbage", 9);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(garbage);
    file.close();
    EXPECT_EQ(ids(KRMapSourceManager::defaultMapSources()), kBuiltInIds);
    KRMapSourceManager::defaultManager(); // writes the catalogue anew
    // One copy only, although the sources were read before the manager was created. The assertion
    // is fatal because the first entry is opened next.
    ASSERT_EQ(keptAside(), QStringList{QStringLiteral("MapSource.conf.damaged-20260304T050607Z")});
    QFile copy(QDir(QFileInfo(path).path()).filePath(keptAside().first()));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), garbage) << "the damaged file as it was, for the user's sources in it";
    EXPECT_EQ(ids(KRMapSourceManager::builtInMapSources()), ids(KRMapSourceManager::defaultMapSources()));

    // Entries that are no sources: the rest is read and the whole file kept aside, next to the first.
    restart();
    // This archive itself can be read, but its entries are a number and a string instead of maps.
    // That alone makes the file count as damaged.
    writeCatalogue({QVariant(42), QVariant("x")}, "1.6");
    EXPECT_EQ(ids(KRMapSourceManager::defaultMapSources()), kBuiltInIds);
    EXPECT_EQ(keptAside().size(), 2) << "a second damaged file in the same second does not replace the first";

    // A sound catalogue is never copied.
    restart();
    // An empty list with a current version is valid, so the count must stay at the 2 copies left
    // by the steps above.
    writeCatalogue({}, "1.6");
    KRMapSourceManager::defaultMapSources();
    EXPECT_EQ(keptAside().size(), 2);
}

TEST_F(MapSourceCatalogueTest, UserSourceRoundTripsThroughTheFile)
{
    // Made without an id, so the source gets a generated one; the test compares it after reading
    // to show that it is stored.
    auto source = std::make_shared<KRMapSource>();
    source->setName("Contours");
    source->setSourceDescription("club server");
    source->setTileUrlTemplate("http://127.0.0.1:9/t/{z}/{x}/{y}.png");
    source->setMinZoomScale(2.9);
    source->setMaxZoomScale(18.7);
    source->setCoordinateSystem(2);
    source->setTileSize(512);
    // The alpha of 40 shows that transparency is stored along with the three colour channels.
    source->setContourNorColor(QColor(10, 20, 30, 40));
    QImage icon(4, 4, QImage::Format_ARGB32);
    icon.fill(Qt::red);
    source->setIcon(icon);
    EXPECT_TRUE(KRMapSourceManager::defaultManager().addOrUpdateMapSource(source));

    const QVariantList stored = storedCatalogue().value("mapSources").toList();
    // Ten built-ins plus the new source, which is added at the end. The size must hold before the
    // last entry is decoded.
    ASSERT_EQ(stored.size(), 11);
    const KRMapSourcePtr read = KRMapSource::decode(stored.last().toMap());
    EXPECT_EQ(read->uuid(), source->uuid());
    EXPECT_EQ(read->name(), "Contours");
    EXPECT_EQ(read->sourceDescription(), "club server");
    EXPECT_EQ(read->tileUrlTemplate(), source->tileUrlTemplate());
    EXPECT_EQ(read->minZoomScale(), 2);  // truncated on writing
    EXPECT_EQ(read->maxZoomScale(), 18);
    EXPECT_EQ(read->coordinateSystem(), 2u);
    EXPECT_EQ(read->tileSize(), 512);
    EXPECT_EQ(read->contourNorColor(), QColor(10, 20, 30, 40));
    EXPECT_EQ(read->icon().pixelColor(1, 1), QColor(Qt::red));
    EXPECT_FALSE(read->isSystemMapSource());
}

TEST_F(MapSourceCatalogueTest, UpdateReplacesFieldsInPlaceAndRemoveAlwaysWrites)
{
    KRMapSourceManager &manager = KRMapSourceManager::defaultManager();
    // Fetched before the update on purpose: the manager must copy the new fields into this object
    // instead of putting the replacement in its place.
    const KRMapSourcePtr shown = manager.getMapSourceWithId("10002");
    auto replacement = std::make_shared<KRMapSource>("10002");
    replacement->setName("local mirror");
    replacement->setTileUrlTemplate("http://127.0.0.1:9/{z}/{x}/{y}.png");
    replacement->setIsSystemMapSource(false);
    EXPECT_TRUE(manager.addOrUpdateMapSource(replacement));

    EXPECT_EQ(manager.allMapSources().size(), 10);
    EXPECT_EQ(shown->name(), "local mirror"); // holders see the change
    EXPECT_FALSE(shown->isSystemMapSource());
    // Default colours of the user-style source became stored colours of the copy.
    EXPECT_EQ(shown->contourNorColor(), Palette::color(PaletteRole::ContourLine));

    // With the file gone, its return can only come from the next call. Removing an unknown id
    // changes nothing in the list but still writes the catalogue and reports success.
    QFile::remove(KRMapSourceManager::catalogueFilePath());
    EXPECT_TRUE(manager.removeMapSourceWithId("no-such-id"));
    EXPECT_EQ(manager.allMapSources().size(), 10);
    EXPECT_TRUE(QFile::exists(KRMapSourceManager::catalogueFilePath()));
    EXPECT_TRUE(manager.removeMapSourceWithId("10002"));
    EXPECT_EQ(manager.getMapSourceWithId("10002"), nullptr);
}

TEST_F(MapSourceCatalogueTest, ColourDefaultsAndIdentity)
{
    // No colours are set on this source, so the getters answer with defaults. A system source
    // without a stored colour answers with an empty optional instead, as checked below.
    KRMapSource user;
    EXPECT_EQ(user.contourNorColor(), Palette::color(PaletteRole::ContourLine));
    EXPECT_EQ(user.contourHighLightColor(), QColor::fromRgbF(0, 1, 1, 1));
    EXPECT_EQ(user.trackNetColor(), QColor::fromRgbF(31 / 255.0f, 156 / 255.0f, 7 / 255.0f, 1));
    KRMapSource system("10005");
    system.setIsSystemMapSource(true);
    EXPECT_EQ(system.contourNorColor(), std::nullopt);

    const KRMapSourcePtr copy = user.copy();
    EXPECT_TRUE(copy->isEqual(&user));
    // Neither source has had a field set, so the generated ids are what sets them apart; a copy
    // keeps the id and stays equal.
    EXPECT_FALSE(KRMapSource().isEqual(&user));
    EXPECT_FALSE(user.isEqual(nullptr));
    EXPECT_NE(KRMapSource().uuid(), KRMapSource().uuid());
}

} // namespace
