/*
 * Checks the lists of track and sport types and the pool of track colours without opening a track
 * store. The type tests go through shared managers, so a flag set on an entry stays visible until
 * its list is dropped. The colour tests build their own managers over in-memory, failing or absent
 * stores, and pass in any loaded tracks through a callback. A colour is first proposed, then
 * claimed for a row, and later freed, while a flag in the user defaults decides whether an empty
 * pool may be filled with the palette.
 */
#include "support/PendariTest.h"

#include "Platform/Foundation/UserDefaults.h"
#include "Tracks/Services/Colors/TrackColorInfoDataManager.h"
#include "Tracks/Services/Model/TrackArchive.h"
#include "Tracks/Services/Types/TypeModelsManager.h"

class TrackTypesTest : public PendariTest
{
};

TEST_F(TrackTypesTest, TypeListsLoadOnceAndAnswerByNumber)
{
    TypeModelsManager &manager = TypeModelsManager::shareTypeModelsManager();
    const NSTypeModelListPtr first = manager.modelsForPlistName(QStringLiteral("TrackConfig"));
    ASSERT_TRUE(first);
    EXPECT_EQ(manager.modelsForPlistName(QStringLiteral("TrackConfig")), first) << "the same loaded list";
    EXPECT_EQ(first->size(), 9);
    EXPECT_EQ(manager.titleWithType(2, QStringLiteral("TrackConfig")), QStringLiteral("骑行"));
    EXPECT_EQ(manager.indexWithType(8, QStringLiteral("TrackConfig")), 8);
    // An unknown number gives -1 as its index and no entry, and an unknown list name gives no
    // list, so callers have to test for each.
    EXPECT_EQ(manager.indexWithType(99, QStringLiteral("TrackConfig")), -1);
    EXPECT_FALSE(manager.typeModelWithType(99, QStringLiteral("TrackConfig")));
    EXPECT_FALSE(manager.modelsForPlistName(QStringLiteral("NoSuchList")));
    EXPECT_EQ(manager.modelsForPlistName(QStringLiteral("InterestConfig"))->first()->menuId(), 100u)
        << "the entry for all types comes first";

    // The flag is set on the loaded entry itself, so another lookup sees it.
    manager.typeModelWithType(2, QStringLiteral("TrackConfig"))->setIsChecked(true);
    EXPECT_TRUE(manager.typeModelWithType(2, QStringLiteral("TrackConfig"))->isChecked()) << "entries are shared";
    // Dropping the list is what resets the flag: the next request loads new entries, unchecked,
    // and returns a list other than first.
    manager.removeListForPlistName(QStringLiteral("TrackConfig"));
    EXPECT_NE(manager.modelsForPlistName(QStringLiteral("TrackConfig")), first);
    EXPECT_FALSE(manager.typeModelWithType(2, QStringLiteral("TrackConfig"))->isChecked());
}

TEST_F(TrackTypesTest, ChooserJoinsTheShortListWithoutItsPlaceholder)
{
    auto entries = [](int from, int count) {
        QVariantList list;
        for (int i = 0; i < count; ++i)
            list.append(QVariantMap{{"typeId", from + i}, {"type", 1}});
        return list;
    };
    // The last entry of the short list is its placeholder and is left out: 4 of 5 entries plus 12
    // make 16. Index 3 is the last one kept, and index 4 is the first of the second list.
    const QVariantList joined = TrackAndSportTypeManager::joinedItems(entries(0, 5), entries(100, 12));
    ASSERT_EQ(joined.size(), 16);
    EXPECT_EQ(joined[3].toMap().value("typeId").toInt(), 3);
    EXPECT_EQ(joined[4].toMap().value("typeId").toInt(), 100);
    // A short list of one entry is nothing but placeholder, so only the second list remains. An
    // empty one has nothing to drop and gives the same size.
    EXPECT_EQ(TrackAndSportTypeManager::joinedItems(entries(0, 1), entries(100, 2)).size(), 2);
    EXPECT_EQ(TrackAndSportTypeManager::joinedItems({}, entries(100, 2)).size(), 2);

    const TrackAndSportTypeManager &manager = TrackAndSportTypeManager::shareTrackAndSportTypeManager();
    EXPECT_EQ(manager.titleByTypeId(19, 1), QStringLiteral("走路"));
    EXPECT_EQ(manager.titleByTypeId(1, 0), QStringLiteral("驾车")) << "kind tells a track type from a sport type";
    EXPECT_TRUE(manager.dictionaryByTypeId(-1, 0).isEmpty()) << "the placeholder is not an entry";
    for (const QVariant &item : manager.items())
        EXPECT_FALSE(item.toMap().value("more").toBool());
}

namespace {

// Starts empty and refuses each save with an error text, which it writes without testing the
// pointer, so callers must pass a valid one.
class FailingStore : public TrackColorInfoStore
{
public:
    QList<TrackColorInfo> loadEntries() override { return {}; }
    bool saveEntries(const QList<TrackColorInfo> &, QString *error) override
    {
        *error = QStringLiteral("disk full");
        return false;
    }
};

// Builds the summary purely in memory: the row text serves as its storeID, and status 1 marks it
// as shown on the map.
KorvaTrackInfoPtr loadedTrack(const QString &row, const QColor &color)
{
    KorvaTrackInfoPtr info = KorvaTrackInfo::create();
    info->setStoreID(row);
    info->setDrawColor(color);
    info->setTrackLoadOnMapStatus(1);
    return info;
}

} // namespace

class TrackColorsTest : public PendariTest
{
};

TEST_F(TrackColorsTest, ColourTextRoundTripsEveryPaletteColour)
{
    for (const QString &hex : TrackColorInfoDataManager::defaultPalette())
        EXPECT_EQ(trackarchive::hexString(trackarchive::colorFromHexRGB(hex)), hex);
    // Alpha comes first in the text: 128, 200, 100 and 7 become 80, c8, 64 and 07.
    EXPECT_EQ(trackarchive::hexString(QColor(200, 100, 7, 128)), "0x80c86407");
    EXPECT_FALSE(trackarchive::colorFromHexRGB(QString()).isValid());
}

TEST_F(TrackColorsTest, FreshPoolKeepsLoadedTracksAndFillsThePalette)
{
    auto store = std::make_shared<MemoryTrackColorInfoStore>();
    // The callback supplies the tracks already loaded when the pool is filled, so they keep the
    // colours they are drawn in.
    TrackColorInfoDataManager manager(store, [] {
        return QList<KorvaTrackInfoPtr>{loadedTrack("row-a", QColor(1, 2, 3)), loadedTrack("row-b", QColor(4, 5, 6))};
    });
    const QList<TrackColorInfo> items = manager.allItems().value();
    // The two tracks take keys 0 and 1, and palette positions 2 to 9 follow, so the pool still has
    // ten entries and the first two palette colours are left out.
    ASSERT_EQ(items.size(), 10);
    EXPECT_EQ(items[0], (TrackColorInfo{"0", "row-a", "0xff010203"}));
    EXPECT_EQ(items[1], (TrackColorInfo{"1", "row-b", "0xff040506"}));
    EXPECT_EQ(items[2], (TrackColorInfo{"2", "", "0xffff6464"}));
    EXPECT_EQ(items[9], (TrackColorInfo{"9", "", "0xff600a85"}));
    EXPECT_EQ(store->loadEntries().size(), 10) << "the filled pool is saved";
    EXPECT_TRUE(platform::UserDefaults::standardUserDefaults().boolForKey("isInit"));

    // The store is new and empty, but the isInit flag set by the first manager remains, so the
    // palette is not filled in again.
    TrackColorInfoDataManager again(std::make_shared<MemoryTrackColorInfoStore>());
    EXPECT_FALSE(again.allItems()) << "the pool is filled once per installation";
}

TEST_F(TrackColorsTest, LoadingAndUnloadingMovesColoursThroughThePool)
{
    TrackColorInfoDataManager manager(std::make_shared<MemoryTrackColorInfoStore>());
    // Asking for a colour only proposes one; updateColor is what claims it for the row. The
    // proposal is the first free entry, so once this one is claimed row-2 is offered the next.
    const QColor first = manager.availableColorByTrackUrl("row-1");
    EXPECT_EQ(trackarchive::hexString(first), "0xff00ff00");
    manager.updateColor(first, "row-1");
    // The free entry is removed and a new one is added under key 10, since the keys ran from 0 to
    // 9. Compared as text, "9" would rank above "10" and the following key would come out wrong.
    const TrackColorInfo taken = manager.trackColorInfoByTrackUrl("row-1").value();
    EXPECT_EQ(taken.key, "10") << "a new key is one past the highest, in numeric order";
    EXPECT_EQ(manager.allItems()->size(), 10) << "the free entry of that colour is gone";
    EXPECT_EQ(trackarchive::hexString(manager.availableColorByTrackUrl("row-2")), "0xff480000");

    // row-1 already has an entry, so its colour is changed in place. The free entry of the chosen
    // colour disappears and nothing is added, which takes the pool from 10 entries to 9.
    manager.updateColor(QColor(0xff, 0x64, 0x64), "row-1"); // the user picks palette colour 2
    EXPECT_EQ(manager.trackColorInfoByTrackUrl("row-1")->key, "10") << "the track keeps its entry";
    EXPECT_EQ(manager.allItems()->size(), 9);

    manager.deleteByTrackUrl("row-1");
    EXPECT_FALSE(manager.trackColorInfoByTrackUrl("row-1"));
    EXPECT_EQ(manager.allItems()->last(), (TrackColorInfo{"10", "", "0xffff6464"})) << "freed, key and colour kept";
    EXPECT_EQ(manager.countOfItem(), 10);
    // No free entry has this colour, so none is removed and row-3 gets the key after 10.
    manager.updateColor(QColor(1, 1, 1), "row-3");
    EXPECT_EQ(manager.trackColorInfoByTrackUrl("row-3")->key, "11");
}

TEST_F(TrackColorsTest, RandomColourWhenNothingIsFree)
{
    // Setting the flag beforehand stops the palette from being filled in, which leaves the pool
    // empty.
    platform::UserDefaults::standardUserDefaults().setBool(true, "isInit");
    TrackColorInfoDataManager manager(std::make_shared<MemoryTrackColorInfoStore>());
    // The colours are random, so the range is checked over twenty draws. Each channel stays
    // between 100 and 255, which rules out very dark lines, and alpha is full.
    for (int i = 0; i < 20; ++i) {
        const QColor c = manager.availableColorByTrackUrl({});
        for (int channel : {c.red(), c.green(), c.blue()}) {
            EXPECT_GE(channel, 100);
            EXPECT_LE(channel, 255);
        }
        EXPECT_EQ(c.alpha(), 255);
    }
    // Twenty proposals have added no entry to the pool.
    EXPECT_EQ(manager.countOfItem(), 0);
    manager.updateColor(QColor(9, 9, 9), "row");
    EXPECT_EQ(manager.trackColorInfoByTrackUrl("row")->key, "0") << "the first key of an empty pool";
}

TEST_F(TrackColorsTest, FailedSaveKeepsTheChangeAndNoStoreDoesNothing)
{
    TrackColorInfoDataManager failing(std::make_shared<FailingStore>());
    failing.updateColor(QColor(1, 2, 3), "row");
    EXPECT_FALSE(failing.saveChanged());
    EXPECT_TRUE(failing.trackColorInfoByTrackUrl("row")) << "the change stays for the next save";

    // With no store, changes are dropped and each query reports nothing or 0, so callers need no
    // check of their own before using the manager.
    TrackColorInfoDataManager closed(nullptr);
    closed.updateColor(QColor(1, 2, 3), "row");
    EXPECT_FALSE(closed.allItems());
    EXPECT_EQ(closed.countOfItem(), 0);
    EXPECT_FALSE(closed.trackColorInfoNotUsed());
}
