/*
 * Exercises lookups in a tree of administrative areas read from JSON: by id, by name, by a
 * geocoder's province, city and county names, and through the track model that stores area ids.
 * The fixture writes a small table to a file and points AreaResource at it; tests that need the
 * bundled table clear that path and work with real area codes. AreaDataManager answers with ids,
 * joined names and models, while KRDistrict turns the same tree into province, city and county
 * places. Tests that switch tables and then use the shared AreaDataManager call resetInstance
 * first, whereas KRDistrict follows a new path without it. Functions installed in
 * TrackModelServices are process-wide, so the tests that install them clear them again.
 */
#include "Navigation/Services/Engine/NavigationTestSupport.h"

#include "Navigation/Services/Districts/AreaDataManager.h"
#include "Navigation/Services/Districts/AreaResource.h"
#include "Navigation/Services/Districts/KRDistrict.h"
#include "Navigation/Services/Geocoding/SearchServicesInstaller.h"

#include "Tracks/Services/Model/KorvaTrackInfo.h"
#include "Tracks/Services/Model/TrackInfoLayout.h"

#include <QFile>
#include <QSet>

#include <functional>

// A small tree with every kind of area: a province with a city and a county directly under
// it, a city without a province above it, and counties of both kinds of city.
namespace {
// The mixed forms are deliberate: id 2 is a string, and the city flag appears as true, "YES" and
// 1. 仙桃市 (12) has no flag, so it counts as a county although it stands on the second level. 朝阳区
// occurs twice, as 22 and 311, for the tests of repeated names. Row 4 has an empty name: it is
// loaded as an item, but a name search must not return it.
const char *kAreas = R"([
  {"id": 1, "name": "湖北省", "children": [
     {"id": 11, "name": "武汉市", "city": true, "children": [
        {"id": 111, "name": "武昌区"}, {"id": 112, "name": "洪山区"}]},
     {"id": 12, "name": "仙桃市"}]},
  {"id": "2", "name": "北京市", "city": "YES", "children": [
     {"id": 21, "name": "海淀区"}, {"id": 22, "name": "朝阳区"}]},
  {"id": 3, "name": "吉林省", "children": [
     {"id": 31, "name": "长春市", "city": 1, "children": [{"id": 311, "name": "朝阳区"}]}]},
  {"id": 4, "name": ""}
])";
} // namespace

// Gives each test its own area.json, already selected as the resource. A test may overwrite the
// file at m_path and set the path again, or clear the path to use the bundled table.
class DistrictsTest : public NavigationTest
{
protected:
    void SetUp() override
    {
        // The base class is set up first because the path below is built from home().
        NavigationTest::SetUp();
        m_path = home() + QStringLiteral("/area.json");
        QFile file(m_path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kAreas);
        // Closing flushes QFile's buffer, so the whole table is on disk before anything reads the
        // path.
        file.close();
        AreaResource::setAreaPath(m_path);
    }
    void TearDown() override
    {
        // The path is process-wide; without clearing it the next test would start with a file that
        // belongs to this one.
        AreaResource::setAreaPath({});
        NavigationTest::TearDown();
    }
    QString m_path;
};

TEST_F(DistrictsTest, LookupsByIdFollowThePathFromTheProvince)
{
    const AreaDataManager &areas = AreaDataManager::shareAreaDataManager();
    // A cityNode of 0 stands for a null model, and an empty pathKeys for no path at all.
    struct Case { qint64 id; std::optional<QString> name, cityAndCounty, all; qint64 cityNode; QStringList pathKeys; };
    // The rows show how depth changes the answers. nameForId looks at the top two levels only, so
    // 111 has no name there. cityAndContryForId joins the last two levels: 111 drops its province,
    // while 11 keeps it because its path has just two areas. The city node is the second area of
    // the path, or the first if there is no second, so 21 gives 21 and not its city 2.
    const Case cases[] = {
        {1, "湖北省", "湖北省", "湖北省", 1, {"firstArea"}},
        {11, "湖北省 武汉市", "湖北省 武汉市", "湖北省 武汉市", 11, {"firstArea", "secondArea"}},
        {111, std::nullopt, "武汉市 武昌区", "湖北省 武汉市 武昌区", 11, {"firstArea", "secondArea", "thirdArea"}},
        {21, "北京市 海淀区", "北京市 海淀区", "北京市 海淀区", 21, {"firstArea", "secondArea"}},
        {0, std::nullopt, std::nullopt, std::nullopt, 0, {}},
        {999, std::nullopt, std::nullopt, std::nullopt, 0, {}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(areas.nameForId(c.id), c.name) << c.id;
        EXPECT_EQ(areas.cityAndContryForId(c.id), c.cityAndCounty) << c.id;
        EXPECT_EQ(areas.provinceAndcityAndContryForId(c.id), c.all) << c.id;
        const NSAreaModelPtr node = areas.areaModelOfCityWithAreaId(c.id);
        EXPECT_EQ(node ? node->areaId() : 0, c.cityNode) << c.id;
        const auto path = areas.areaForId(c.id);
        EXPECT_EQ(path ? path->keys() : QStringList(), c.pathKeys) << c.id;
    }
    // This compares pointers, not contents: two calls give two objects, so callers can't use
    // pointer equality to tell whether two models are the same area.
    EXPECT_NE(areas.areaModelOfCityWithAreaId(11), areas.areaModelOfCityWithAreaId(11)) << "made afresh";
}

TEST_F(DistrictsTest, LookupsByNameFindTheFirstContainedName)
{
    const AreaDataManager &areas = AreaDataManager::shareAreaDataManager();
    // The area's name is looked for inside the argument, not the other way round. This address
    // contains both 湖北省 and 武汉市, and the parent is reached first, so the answer is 1 and not 11.
    EXPECT_EQ(areas.idForName(QStringLiteral("湖北省武汉市武昌区")), 1) << "the province is tested before its cities";
    EXPECT_EQ(areas.idForName(QStringLiteral("武汉市")), 11);
    EXPECT_EQ(areas.idForName(QStringLiteral("洪山区")), 0) << "counties are not visited";
    // Unlike idForName, this search goes down to the third level, so the county that gave 0 above
    // is found here.
    EXPECT_EQ(areas.areaModelWithName(QStringLiteral("洪山区"))->areaId(), 112);
    EXPECT_EQ(areas.areaModelWithName(QStringLiteral("湖北省 武汉市"))->areaId(), 1);
    EXPECT_FALSE(areas.areaModelWithName(QString()));
    // Any string contains the empty name of area 4, so a null result also shows that an unnamed
    // row doesn't count as a contained name.
    EXPECT_FALSE(areas.areaModelWithName(QStringLiteral("上海市")));
}

TEST_F(DistrictsTest, MissingResourceLeavesEverythingEmptyAndResetReloads)
{
    AreaDataManager &first = AreaDataManager::shareAreaDataManager();
    AreaDataManager::resetInstance();
    AreaDataManager &second = AreaDataManager::shareAreaDataManager();
    // The unnamed fourth row is counted too; loading does not drop it.
    EXPECT_EQ(second.items().size(), 4);
    Q_UNUSED(first)

    AreaResource::setAreaPath(home() + QStringLiteral("/missing.json"));
    // A manager constructed directly reads the resource selected at that moment and leaves the
    // shared instance alone. A missing file gives an empty table and no failure.
    const AreaDataManager empty;
    EXPECT_TRUE(empty.items().isEmpty());
    EXPECT_FALSE(empty.nameForId(1));
    EXPECT_EQ(empty.idForName(QStringLiteral("湖北省")), 0);
    // KRDistrict was not reset here, yet it no longer finds area 1: its tree depends on the
    // current path.
    EXPECT_FALSE(KRDistrict::districtByIndex(1).isValid());
    EXPECT_EQ(KRDistrict::districtByIndex(1).stringValue(), QString());
}

TEST_F(DistrictsTest, IndexGivesTheDistrictByWhereTheAreaStands)
{
    // A null name means that the level is unset: fromUtf8(nullptr) gives a null QString, which
    // equals what nameOf returns for a missing place.
    struct Case { qint64 index; const char *province, *city, *county; const char *why; };
    // The level comes from both position and city flag. Area 2 is at the top but flagged, so it
    // fills the city and leaves the province unset. Area 12 is on the second level without a flag,
    // so it fills the county and leaves the city unset.
    const Case cases[] = {
        {1, "湖北省", nullptr, nullptr, "a province"},
        {2, nullptr, "北京市", nullptr, "a city without a province"},
        {11, "湖北省", "武汉市", nullptr, "a city of a province"},
        {12, "湖北省", nullptr, "仙桃市", "a county directly under a province"},
        {21, nullptr, "北京市", "海淀区", "a county of a city without a province"},
        {111, "湖北省", "武汉市", "武昌区", "a county of a city of a province"},
        {0, nullptr, nullptr, nullptr, "no area"},
        {5, nullptr, nullptr, nullptr, "an unknown index"},
    };
    const auto nameOf = [](const KRPlacePtr &p) { return p ? p->name() : QString(); };
    for (const Case &c : cases) {
        const KRDistrict district = KRDistrict::districtByIndex(c.index);
        EXPECT_EQ(nameOf(district.province()), QString::fromUtf8(c.province)) << c.why;
        EXPECT_EQ(nameOf(district.city()), QString::fromUtf8(c.city)) << c.why;
        EXPECT_EQ(nameOf(district.county()), QString::fromUtf8(c.county)) << c.why;
        const bool known = c.province || c.city || c.county;
        EXPECT_EQ(district.isValid(), known) << c.why;
        // An unknown index is not remembered: asking for 5 gives a district whose index is 0, the
        // same as no area.
        EXPECT_EQ(district.districtIndex(), known ? c.index : 0) << c.why;
    }
    // The unset city is skipped, so the two names are joined by a single space.
    EXPECT_EQ(KRDistrict::districtByIndex(12).stringValue(), QStringLiteral("湖北省 仙桃市"));
}

TEST_F(DistrictsTest, GeocoderNamesMatchByPrefixLevelByLevel)
{
    struct Case { const char *province, *city, *county; qint64 index; const char *why; };
    // A prefix counts in both directions: "湖北" begins the table's 湖北省, and the given "湖北省省" begins
    // with it. Matching stops at the first level that fails: with 黄冈市 unknown, the result stays at
    // province 1, although 武昌区 exists under another city.
    const Case cases[] = {
        {"湖北", "武汉市", "武昌区", 111, "a short province name"},
        {"湖北省省", "武汉", "洪山", 112, "a longer geocoder name, shorter city names"},
        {"北京市", "北京市", "朝阳区", 22, "a city named as the province: the county is searched under it"},
        {"湖北省", "黄冈市", "武昌区", 1, "an unknown city leaves city and county unset"},
        {"", "武汉市", "武昌区", 0, "nothing without a province"},
    };
    for (const Case &c : cases) {
        const KRDistrict district = KRDistrict::initWithProvince(QString::fromUtf8(c.province), QString::fromUtf8(c.city),
                                                                 QString::fromUtf8(c.county));
        EXPECT_EQ(district.districtIndex(), c.index) << c.why;
    }
    // The index alone can't show that the city is unset rather than filled with the unmatched
    // name, so it is checked separately.
    EXPECT_FALSE(KRDistrict::initWithProvince(QStringLiteral("湖北省"), QStringLiteral("黄冈市"), QStringLiteral("武昌区")).city());
}

TEST_F(DistrictsTest, ExactNamesLetTheLastMatchDecide)
{
    // The walk doesn't stop at a hit. 朝阳区 matches 22 under 北京市 first and is then replaced by 311
    // under 长春市, the opposite of the first-match rule in AreaDataManager.
    const KRDistrict district = KRDistrict::initWithString(QStringLiteral("朝阳区"));
    EXPECT_EQ(district.districtIndex(), 311) << "the same name later in the tree wins";
    EXPECT_EQ(district.stringValue(), QStringLiteral("吉林省 长春市 朝阳区"));
    EXPECT_FALSE(KRDistrict::districtFromString(QString()));
    EXPECT_FALSE(KRDistrict::districtFromString(QStringLiteral("上海市")));
    EXPECT_EQ(KRDistrict::districtFromString(QStringLiteral("北京市"))->districtIndex(), 2);
}

TEST_F(DistrictsTest, TreeLevelsCityEntriesAndFlatCities)
{
    // With true, a city that has counties gets itself as the first child, so a chooser can offer
    // the whole city. 北京市 therefore has three children: 2, 21 and 22.
    const QList<KRPlacePtr> tree = KRDistrict::loadDistrictTreeIncludedCityOnTop(true);
    ASSERT_EQ(tree.size(), 4);
    EXPECT_EQ(tree[0]->districtLevel(), KRDistrict::Province);
    EXPECT_EQ(tree[1]->districtLevel(), KRDistrict::City);
    const QList<KRPlacePtr> &beijing = *tree[1]->childItems();
    ASSERT_EQ(beijing.size(), 3);
    EXPECT_EQ(beijing[0]->index(), 2) << "the city as a whole comes first";
    EXPECT_EQ(beijing[1]->districtLevel(), KRDistrict::County);
    const QList<KRPlacePtr> &hubei = *tree[0]->childItems();
    // The extra entry is for cities only: the first child of 湖北省 is 11, not 1, while the first
    // child of 11 is 11 again.
    EXPECT_EQ(hubei[0]->index(), 11);
    EXPECT_EQ(hubei[0]->childItems()->first()->index(), 11);
    EXPECT_EQ(hubei[1]->districtLevel(), KRDistrict::County);
    // Without the argument the extra entry is left out, and the first child of 北京市 is a real
    // county.
    EXPECT_FALSE(KRDistrict::loadDistrictTree()[1]->childItems()->first()->index() == 2);

    QList<qint64> cities;
    for (const auto &p : KRDistrict::loadAllCities())
        cities << p->index();
    // The list holds the areas directly under a province, and a top-level city as itself. So 12 is
    // in it despite its county level, 2 stands for 北京市 with its counties left out, and the unnamed
    // row 4 is absent.
    EXPECT_EQ(cities, (QList<qint64>{11, 12, 2, 31}));
}

TEST_F(DistrictsTest, PlacesOfIndexesFollowTreeOrder)
{
    EXPECT_TRUE(KRDistrict::placesOfIndexes({}).isEmpty());
    QList<qint64> found;
    for (const auto &p : KRDistrict::placesOfIndexes({22, 1, 111}))
        found << p->index();
    // The result follows a walk of the tree, parents before children, whatever the order of the
    // request: 22, 1, 111 comes back as 1, 111, 22.
    EXPECT_EQ(found, (QList<qint64>{1, 111, 22}));
    EXPECT_EQ(KRDistrict::placesOfIndexes({2, 2}).size(), 1) << "a repeated index is found once";
}

TEST_F(DistrictsTest, PlaceCopiesAndEquality)
{
    const KRPlacePtr place = KRDistrict::loadDistrictTree().first();
    const KRPlacePtr copy = place->copy();
    // The copy is equal although it loses its level and children, as the next lines show, so
    // neither takes part in equality.
    EXPECT_TRUE(copy->isEqual(place.get()));
    EXPECT_EQ(copy->districtLevel(), 0u);
    EXPECT_FALSE(copy->childItems());
    EXPECT_EQ(place->description(), QStringLiteral("1 - 湖北省"));
    // The same index with a different name is not equal, so a renamed area does not compare equal
    // to its old place.
    EXPECT_FALSE(KRPlace(1, QStringLiteral("湖北")).isEqual(place.get()));
    const KRDistrict district = KRDistrict::districtByIndex(111).copy();
    // Copying a district copies its places by the same rule, so their levels drop to 0. The index
    // must not depend on them, and it is still 111.
    EXPECT_EQ(district.county()->districtLevel(), 0u);
    EXPECT_EQ(district.districtIndex(), 111);
}

TEST_F(DistrictsTest, BundledTableAndOldIndexTableAreConsistent)
{
    AreaResource::setAreaPath({});
    const KRDistrict wuchang = KRDistrict::initWithProvince(QStringLiteral("湖北省"), QStringLiteral("武汉市"),
                                                            QStringLiteral("武昌区"));
    // The checks below use this district's index, so the test stops here if the names were not
    // found.
    ASSERT_TRUE(wuchang.county());
    EXPECT_EQ(KRDistrict::districtByIndex(wuchang.districtIndex()).stringValue(), QStringLiteral("湖北省 武汉市 武昌区"));
    // A newly built manager reads the bundled table; the shared one may still hold a table loaded
    // earlier.
    EXPECT_EQ(AreaDataManager().cityAndContryForId(wuchang.districtIndex()), QStringLiteral("武汉市 武昌区"));

    QList<KRPlacePtr> provinces;
    // The cities are keyed by the name of their province, not by its index.
    QMap<QString, QList<KRPlacePtr>> cities;
    KRDistrict::loadDistrictsTo(&provinces, &cities);
    ASSERT_FALSE(provinces.isEmpty());
    const KRPlacePtr hubei = *std::find_if(provinces.begin(), provinces.end(),
                                           [](const KRPlacePtr &p) { return p->name() == QStringLiteral("湖北省"); });
    // Both indexes have to come from the lists filled by loadDistrictsTo, since
    // initWithProvinceIndex looks them up in that older table.
    const KRDistrict old = KRDistrict::initWithProvinceIndex(hubei->index(), cities.value(hubei->name()).first()->index());
    EXPECT_EQ(old.stringValue(), QStringLiteral("湖北省 武汉市"));
    // Places built from the old table carry no level, unlike those from the area tree.
    EXPECT_EQ(old.province()->districtLevel(), 0u);
}

TEST_F(DistrictsTest, BundledTableNamesTheCitiesAndCountiesOfEveryKindOfArea)
{
    AreaResource::setAreaPath({});
    struct Case { const char *province, *city, *county; const char *text; qint64 index; const char *why; };
    // The rows cover paths of two and three levels. For 重庆市 the geocoder repeats the province as
    // the city, and the text names it once. The last row gives short names and expects the full
    // ones back.
    const Case cases[] = {
        {"湖南省", "怀化市", "洪江市", "湖南省 怀化市 洪江市", 431281, "a county-level city of a city"},
        {"湖南省", "湘西土家族苗族自治州", "吉首市", "湖南省 湘西土家族苗族自治州 吉首市", 433101, "an autonomous prefecture"},
        {"黑龙江省", "大兴安岭地区", "漠河市", "黑龙江省 大兴安岭地区 漠河市", 232701, "a prefecture"},
        {"新疆维吾尔自治区", "伊犁哈萨克自治州", "伊宁市", "新疆维吾尔自治区 伊犁哈萨克自治州 伊宁市", 654002, "far west"},
        {"内蒙古自治区", "锡林郭勒盟", "太仆寺旗", "内蒙古自治区 锡林郭勒盟 太仆寺旗", 152527, "a league and a banner"},
        {"广东省", "东莞市", "", "广东省 东莞市", 441900, "a city without counties"},
        {"河南省", "济源市", "", "河南省 济源市", 419001, "a county-level city directly under its province"},
        {"重庆市", "重庆市", "巫山县", "重庆市 巫山县", 500237, "a county of a municipality"},
        {"香港特别行政区", "", "油尖旺区", "香港特别行政区 油尖旺区", 810005, "a district of a special administrative region"},
        {"湖北", "武汉", "武昌", "湖北省 武汉市 武昌区", 420106, "the short names a geocoder may give"},
    };
    for (const Case &c : cases) {
        const KRDistrict named = KRDistrict::initWithProvince(QString::fromUtf8(c.province), QString::fromUtf8(c.city),
                                                              QString::fromUtf8(c.county));
        EXPECT_EQ(named.stringValue(), QString::fromUtf8(c.text)) << c.why;
        EXPECT_EQ(named.districtIndex(), c.index) << c.why;
        // The id is turned back into names, so a code that resolved from names but not from
        // storage would fail here.
        EXPECT_EQ(KRDistrict::districtByIndex(c.index).stringValue(), QString::fromUtf8(c.text))
            << "the stored id names the same place: " << c.why;
    }
    // The outing pages find the area of a geocoded city name.
    AreaDataManager areas;
    EXPECT_EQ(areas.idForName(QStringLiteral("株洲市")), 430200);
    EXPECT_EQ(areas.cityAndContryForId(431281), QStringLiteral("怀化市 洪江市"));

    // One id for one area, three levels at most, and every area but Taiwan's has areas under it.
    QSet<qint64> ids;
    int duplicates = 0;
    // A std::function is used because the lambda has to call itself by name through the reference
    // capture.
    const std::function<void(const QVariantMap &, int)> walk = [&](const QVariantMap &area, int depth) {
        // A missing or unreadable id becomes 0, which the next check reports.
        const qint64 id = area.value(QStringLiteral("id")).toLongLong();
        EXPECT_GT(id, 0);
        EXPECT_LT(depth, 3) << id;
        // The bool adds 1 for an id seen before. It has to be read before the insert below, or
        // each id would count as a duplicate.
        duplicates += ids.contains(id);
        ids.insert(id);
        for (const QVariant &child : area.value(QStringLiteral("children")).toList())
            walk(child.toMap(), depth + 1);
    };
    const auto top = AreaResource::areaData();
    ASSERT_TRUE(top);
    for (const QVariant &area : *top) {
        walk(area.toMap(), 0);
        if (area.toMap().value(QStringLiteral("id")).toLongLong() != 710000)
            EXPECT_FALSE(area.toMap().value(QStringLiteral("children")).toList().isEmpty())
                << area.toMap().value(QStringLiteral("name")).toString().toStdString();
    }
    EXPECT_EQ(duplicates, 0);
}

// Names on the shipped table: an exact name is tried before the contained-name and prefix
// rules, so a city whose name holds another city's finds itself, and a geocoded district
// finds the area that exists, not an old code beside it.
TEST_F(DistrictsTest, TheShippedTableFindsAnExactNameBeforeAContainedOne)
{
    AreaResource::setAreaPath({});
    // The shared manager may still hold the small table, so it is dropped before the bundled one
    // is used.
    AreaDataManager::resetInstance();
    const AreaDataManager &areas = AreaDataManager::shareAreaDataManager();
    struct Case { const char *name; qint64 id; const char *why; };
    // "马鞍山市" contains "鞍山市", so a search by containment alone could stop at 210300; trying the
    // exact name first gives 340500. "株洲" contains no area's full name and gives 0. "湖南省株洲市" is no
    // exact name, so the containment rule applies and its province answers.
    const Case byName[] = {
        {"马鞍山市", 340500, "安徽's 马鞍山, not 辽宁's 鞍山市 that it contains"},
        {"鞍山市", 210300, "辽宁's own"},
        {"安徽省", 340000, "a province"},
        {"株洲", 0, "a part of a name is no name"},
        {"湖南省株洲市", 430000, "an address: its province comes first"},
    };
    for (const Case &c : byName) {
        EXPECT_EQ(areas.idForName(QString::fromUtf8(c.name)), c.id) << c.why;
        const NSAreaModelPtr model = areas.areaModelWithName(QString::fromUtf8(c.name));
        EXPECT_EQ(model ? model->areaId() : 0, c.id) << c.why;
    }
    EXPECT_EQ(areas.areaModelWithName(QStringLiteral("沙县区"))->areaId(), 350405) << "a county by its own name";

    struct Geocoded { const char *province, *city, *county; qint64 index; const char *text; };
    // The first two rows have retired neighbours. 沙县区 begins with the name of the retired 沙县
    // (350427), and 三元区 has the same name as the retired 350403; both must resolve to the current
    // codes.
    const Geocoded geocoded[] = {
        {"福建省", "三明市", "沙县区", 350405, "福建省 三明市 沙县区"},
        {"福建省", "三明市", "三元区", 350404, "福建省 三明市 三元区"},
        {"安徽省", "马鞍山市", "", 340500, "安徽省 马鞍山市"},
        {"浙江省", "杭州市", "上城区", 330102, "浙江省 杭州市 上城区"},
        {"广西壮族自治区", "南宁市", "横州市", 450181, "广西壮族自治区 南宁市 横州市"},
    };
    for (const Geocoded &g : geocoded) {
        const KRDistrict district = KRDistrict::initWithProvince(QString::fromUtf8(g.province), QString::fromUtf8(g.city),
                                                                 QString::fromUtf8(g.county));
        EXPECT_EQ(district.districtIndex(), g.index) << g.text;
        EXPECT_EQ(district.stringValue(), QString::fromUtf8(g.text));
    }

    // No two current areas under one parent share a name.
    const std::function<void(const QVariantList &, const QString &)> siblings = [&](const QVariantList &areas, const QString &parent) {
        // The set is new for each parent, so the same county name may occur under different
        // cities, but not twice under one.
        QSet<QString> names;
        for (const QVariant &area : areas) {
            const QString name = area.toMap().value(QStringLiteral("name")).toString();
            EXPECT_FALSE(names.contains(name)) << parent.toStdString() << " lists " << name.toStdString() << " twice";
            names.insert(name);
            siblings(area.toMap().value(QStringLiteral("children")).toList(), name);
        }
    };
    // The retired 三元区 (350403) would clash with the current 350404 under 三明市, so this holds only
    // while areaData leaves retired rows out.
    siblings(*AreaResource::areaData(), QStringLiteral("the top level"));
    // Drops the bundled table so that a later test does not get it from the shared instance.
    AreaDataManager::resetInstance();
}

// The retired codes of the shipped table: the ids that stored tracks and profiles carry still
// name their place, while names, the trees the choosers list and a geocoder's names find only
// the areas that exist.
TEST_F(DistrictsTest, TheShippedTableKeepsRetiredCodesForIdsAndLeavesThemOutOfNames)
{
    AreaResource::setAreaPath({});
    AreaDataManager::resetInstance();
    const AreaDataManager &areas = AreaDataManager::shareAreaDataManager();
    // The city field is the id of the second-level area that should be found above the retired
    // county.
    struct Retired { qint64 id; const char *cityAndCounty, *district; qint64 city; };
    const Retired retired[] = {
        {330103, "杭州市 下城区", "浙江省 杭州市 下城区", 330100},
        {330104, "杭州市 江干区", "浙江省 杭州市 江干区", 330100},
        {350402, "三明市 梅列区", "福建省 三明市 梅列区", 350400},
        {350403, "三明市 三元区", "福建省 三明市 三元区", 350400},
        {350427, "三明市 沙县", "福建省 三明市 沙县", 350400},
        {450127, "南宁市 横县", "广西壮族自治区 南宁市 横县", 450100},
        {654223, "塔城地区 沙湾县", "新疆维吾尔自治区 塔城地区 沙湾县", 654200},
    };
    for (const Retired &r : retired) {
        // Adds the id to any failure until the end of this pass, which tells the rows apart.
        SCOPED_TRACE(r.id);
        EXPECT_EQ(areas.cityAndContryForId(r.id), QString::fromUtf8(r.cityAndCounty));
        EXPECT_EQ(areas.provinceAndcityAndContryForId(r.id), QString::fromUtf8(r.district));
        EXPECT_EQ(areas.nameForId(r.id), std::nullopt) << "counties are not visited";
        // A fatal check, because the next line dereferences the model.
        ASSERT_TRUE(areas.areaModelOfCityWithAreaId(r.id));
        EXPECT_EQ(areas.areaModelOfCityWithAreaId(r.id)->areaId(), r.city);
        const auto path = areas.areaForId(r.id);
        ASSERT_TRUE(path);
        EXPECT_EQ(path->keys(), (QStringList{"firstArea", "secondArea", "thirdArea"}));
        // The last step of the path is the retired area itself, not a current one that replaced
        // it.
        EXPECT_EQ(path->value(QStringLiteral("thirdArea"))->areaId(), r.id);
        const KRDistrict district = KRDistrict::districtByIndex(r.id);
        EXPECT_EQ(district.stringValue(), QString::fromUtf8(r.district));
        ASSERT_TRUE(district.county());
        EXPECT_EQ(district.county()->districtLevel(), quint32(KRDistrict::County));
        EXPECT_EQ(district.districtIndex(), r.id);

        // Takes the text from the third name on: "浙江省 杭州市 下城区" gives "下城区".
        const QString name = QString::fromUtf8(r.district).section(QLatin1Char(' '), 2);
        const NSAreaModelPtr byName = areas.areaModelWithName(name);
        // The name may still find a current area: 三元区 gives 350404. So the check excludes the
        // retired id and does not demand null.
        EXPECT_TRUE(!byName || byName->areaId() != r.id) << "no name finds a retired area";
        EXPECT_FALSE(KRDistrict::districtFromString(name) && KRDistrict::districtFromString(name)->districtIndex() == r.id);
    }
    EXPECT_EQ(areas.areaModelWithName(QStringLiteral("三元区"))->areaId(), 350404) << "the area that exists";
    EXPECT_EQ(areas.areaModelWithName(QStringLiteral("江干区")), nullptr);

    // A geocoder's old name finds the successor it prefixes, or stops at the city.
    struct Geocoded { const char *county; qint64 index; };
    // "沙县" begins 沙县区 and gives 350405, 三元区 matches exactly, and 梅列区 matches nothing under the
    // city, so the city's own 350400 remains.
    const Geocoded geocoded[] = {{"沙县", 350405}, {"三元区", 350404}, {"梅列区", 350400}};
    for (const Geocoded &g : geocoded) {
        EXPECT_EQ(KRDistrict::initWithProvince(QStringLiteral("福建省"), QStringLiteral("三明市"), QString::fromUtf8(g.county))
                      .districtIndex(),
                  g.index)
            << g.county;
    }

    // The lists the choosers show leave them out.
    const auto children = [](const QList<KRPlacePtr> &places, qint64 index) {
        for (const KRPlacePtr &place : places) {
            if (place->index() == index)
                return place->childItems() ? *place->childItems() : QList<KRPlacePtr>{};
        }
        return QList<KRPlacePtr>{};
    };
    QList<qint64> sanming;
    for (const KRPlacePtr &county : children(children(KRDistrict::loadDistrictTree(), 350000), 350400))
        sanming << county->index();
    // Without this check the absence tests below would pass on an empty list.
    EXPECT_FALSE(sanming.isEmpty());
    for (qint64 id : {350402, 350403, 350427})
        EXPECT_FALSE(sanming.contains(id)) << id;
    EXPECT_TRUE(sanming.contains(350404));
    // The city's model hands out its children as raw maps, a separate route from the place tree,
    // so it is checked for retired rows as well.
    const NSAreaModelPtr hangzhou = areas.areaModelOfCityWithAreaId(330100);
    for (const QVariant &county : hangzhou->childrens())
        EXPECT_NE(county.toMap().value(QStringLiteral("id")).toLongLong(), 330103);
    // Pins the number of retired rows in the bundled table; adding or removing one means changing
    // this count.
    EXPECT_EQ(AreaResource::retiredAreas().size(), 18);
    AreaDataManager::resetInstance();
}

// A track that was stored with a retired district id still names its district in its route.
TEST_F(DistrictsTest, ATrackWithARetiredDistrictIdKeepsItsDistrict)
{
    AreaResource::setAreaPath({});
    AreaDataManager::resetInstance();
    // Installs the lookup functions through which a track turns its stored ids into districts.
    SearchServicesInstaller::install();
    const KorvaTrackInfoPtr track = KorvaTrackInfo::create();
    track->setStartPosName(QStringLiteral("A"));
    track->setEndPosName(QStringLiteral("B"));
    // Both ids are retired codes, so the two ends of the route depend on lookup by id still
    // covering them.
    track->setStartDistrictId(330103);
    track->setEndDistrictId(350427);
    ASSERT_TRUE(track->startDistrict());
    EXPECT_EQ(track->startDistrict()->cityName, QStringLiteral("杭州市"));
    EXPECT_EQ(track->startDistrict()->countyName, QStringLiteral("下城区"));
    ASSERT_TRUE(track->endDistrict());
    EXPECT_EQ(track->endDistrict()->countyName, QStringLiteral("沙县"));
    // The route puts the city and county in brackets after the position name and leaves the
    // province out.
    EXPECT_EQ(track->trackLayout()->routeString(), QStringLiteral("A(杭州市 下城区) → B(三明市 沙县)"));
    // Cleared so that later tests don't resolve districts through functions installed here.
    TrackModelServices::shared().districtByIndex = {};
    TrackModelServices::shared().cityAndContryForId = {};
    AreaDataManager::resetInstance();
}

// Retired rows of any level answer by id under the areas above them, and never by name.
TEST_F(DistrictsTest, RetiredRowsAnswerByIdOnly)
{
    QFile file(m_path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // One retired row on each level, with the flag given both as true and as "YES".
    file.write(R"([
      {"id": 1, "name": "湖北省", "children": [
         {"id": 11, "name": "武汉市", "city": true, "children": [
            {"id": 111, "name": "武昌区"}, {"id": 113, "name": "汉阳县", "retired": true}]},
         {"id": 12, "name": "沔阳县", "retired": "YES"}]},
      {"id": 9, "name": "旧省", "retired": true}
    ])");
    file.close();
    // The path is the same as in SetUp, but it is set again after the rewrite, and the shared
    // manager is reset after that, so the lookups below see the new rows.
    AreaResource::setAreaPath(m_path);
    AreaDataManager::resetInstance();
    const AreaDataManager &areas = AreaDataManager::shareAreaDataManager();
    struct Case { qint64 id; std::optional<QString> name, cityAndCounty, all, district; };
    // Retired rows follow the same depth rules as current ones: 113 is on the third level and has
    // no nameForId, while 12 and 9 are within the top two levels and do.
    const Case cases[] = {
        {113, std::nullopt, "武汉市 汉阳县", "湖北省 武汉市 汉阳县", "湖北省 武汉市 汉阳县"},
        {12, "湖北省 沔阳县", "湖北省 沔阳县", "湖北省 沔阳县", "湖北省 沔阳县"},
        {9, "旧省", "旧省", "旧省", "旧省"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(areas.nameForId(c.id), c.name);
        EXPECT_EQ(areas.cityAndContryForId(c.id), c.cityAndCounty);
        EXPECT_EQ(areas.provinceAndcityAndContryForId(c.id), c.all);
        EXPECT_EQ(KRDistrict::districtByIndex(c.id).stringValue(), c.district);
        EXPECT_EQ(KRDistrict::districtByIndex(c.id).districtIndex(), c.id);
        ASSERT_TRUE(areas.areaForId(c.id));
    }
    EXPECT_EQ(KRDistrict::districtByIndex(12).county()->districtLevel(), quint32(KRDistrict::County));
    for (const char *name : {"汉阳县", "沔阳县", "旧省"}) {
        EXPECT_EQ(areas.areaModelWithName(QString::fromUtf8(name)), nullptr) << name;
        EXPECT_EQ(areas.idForName(QString::fromUtf8(name)), 0) << name;
        EXPECT_FALSE(KRDistrict::districtFromString(QString::fromUtf8(name))) << name;
    }
    // Of two top-level rows only 湖北省 is left, and below it only 武汉市, since 9 and 12 are retired.
    EXPECT_EQ(areas.items().size(), 1);
    EXPECT_EQ(areas.items().first()->childrens().size(), 1);
    EXPECT_EQ(KRDistrict::loadAllCities().size(), 1);
    // The retired county can't be matched by name, so the search ends at its city, 11.
    EXPECT_EQ(KRDistrict::initWithProvince(QStringLiteral("湖北省"), QStringLiteral("武汉市"), QStringLiteral("汉阳县"))
                  .districtIndex(),
              11);
    AreaDataManager::resetInstance();
}

// The prefix rule of a geocoder's names comes after the exact name: "沙县区" is not the "沙县"
// listed before it.
TEST_F(DistrictsTest, AGeocodedNameFindsItsExactPlaceBeforeAPrefix)
{
    // The shorter name is first on purpose: a search by prefix alone would return 1 for "沙县区",
    // because that name begins with "沙县".
    const QList<KRPlacePtr> places{KRPlace::initWithIndex(1, QStringLiteral("沙县")),
                                   KRPlace::initWithIndex(2, QStringLiteral("沙县区"))};
    EXPECT_EQ(KRDistrict::searchPlaceNamed(QStringLiteral("沙县区"), places)->index(), 2);
    EXPECT_EQ(KRDistrict::searchPlaceNamed(QStringLiteral("沙县"), places)->index(), 1);
    EXPECT_EQ(KRDistrict::searchPlaceNamed(QStringLiteral("沙"), places)->index(), 1) << "a prefix: the first";
    // An empty name is a prefix of all names, so it must be turned away or it would return the
    // first place.
    EXPECT_FALSE(KRDistrict::searchPlaceNamed(QString(), places));
}

// The district tree is kept between lookups, and districts hand out places of their own: a
// change to one never reaches the next lookup; a new resource gives a new tree.
TEST_F(DistrictsTest, TheKeptTreeIsNeverChangedThroughADistrict)
{
    KRDistrict first = KRDistrict::districtByIndex(111);
    ASSERT_TRUE(first.county());
    // The place is changed through a shared pointer, so if the district held the tree's own
    // object, the next lookup would show "changed".
    first.county()->setName(QStringLiteral("changed"));
    EXPECT_EQ(KRDistrict::districtByIndex(111).county()->name(), QStringLiteral("武昌区"));
    // The level is still set, although KRPlace's copy() drops it to 0: the places handed out must
    // be separate and yet keep their level.
    EXPECT_EQ(KRDistrict::districtByIndex(111).county()->districtLevel(), quint32(KRDistrict::County));

    QFile file(m_path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"([{"id": 7, "name": "海南省", "children": [{"id": 71, "name": "三亚市", "city": true}]}])");
    file.close();
    // KRDistrict has no reset call here; setting the path after the rewrite has to be enough to
    // replace the kept tree.
    AreaResource::setAreaPath(m_path);
    EXPECT_FALSE(KRDistrict::districtByIndex(111).isValid()) << "the new resource's tree";
    EXPECT_EQ(KRDistrict::districtByIndex(71).stringValue(), QStringLiteral("海南省 三亚市"));
}

TEST_F(DistrictsTest, TracksNameTheirDistrictsThroughTheInstalledTable)
{
    SearchServicesInstaller::install();
    const KorvaTrackInfoPtr track = KorvaTrackInfo::create();
    track->setStartDistrictId(111);
    // No area has the id 5, so this end of the track must give no district.
    track->setEndDistrictId(5);
    ASSERT_TRUE(track->startDistrict());
    EXPECT_EQ(track->startDistrict()->provinceName, QStringLiteral("湖北省"));
    EXPECT_EQ(track->startDistrict()->countyName, QStringLiteral("武昌区"));
    EXPECT_FALSE(track->endDistrict());
    // Calls the installed function directly: 21 has a two-level path, so its top-level city stays
    // in the text.
    EXPECT_EQ(TrackModelServices::shared().cityAndContryForId(21), QStringLiteral("北京市 海淀区"));
    // These functions outlive the test, so they are removed for the tests that follow.
    TrackModelServices::shared().districtByIndex = {};
    TrackModelServices::shared().cityAndContryForId = {};
}
