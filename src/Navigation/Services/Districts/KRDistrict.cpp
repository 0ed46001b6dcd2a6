/*
 * Turns area rows into trees of KRPlace and finds the province, city and county for an id or a
 * name. Lookups by area id or name read one kept tree, rebuilt when the generation of AreaResource
 * moves, while the public tree loaders build a new one for each call. A single id or name goes
 * through walk, three separate names are matched level by level, and retired areas are tried after
 * the tree has failed. The old index table has childIndex numbers of its own and serves only
 * loadDistrictsTo and initWithProvinceIndex.
 */
#include "Navigation/Services/Districts/KRDistrict.h"

#include "Navigation/Services/Districts/AreaResource.h"
#include "Navigation/Services/Geocoding/PlaceDistance.h"

#include "Base/Extensions/VariantMapUtility.h"

#include <QMutex>

#include <memory>

namespace {

// The depth alone does not settle the level, because the "city" flag marks a city at either of the
// first two depths. A flagged top-level row is a City with no province above it, and an unflagged
// second-level row is a County. From depth 2 on the flag is ignored.
quint32 levelOf(const QVariantMap &object, int depth)
{
    const bool city = boolValueForKey(object, QStringLiteral("city"));
    if (depth == 0)
        return city ? KRDistrict::City : KRDistrict::Province;
    if (depth == 1)
        return city ? KRDistrict::City : KRDistrict::County;
    return KRDistrict::County;
}

KRPlacePtr placeOf(const QVariantMap &object, int depth)
{
    return KRPlace::initWithIndex(PlaceDistance::integerValue(object.value(QStringLiteral("id"))),
                                  object.value(QStringLiteral("name")).toString(), levelOf(object, depth));
}

// Builds the places below one place; depth is that of the children, not of the place. With
// includedCityOnTop a city's list opens with an entry for the city itself, so city 5 with counties
// 6 and 7 gives 5, 6, 7. That entry is a separate place without children, which keeps the tree
// free of cycles.
QList<KRPlacePtr> childrenOf(const KRPlacePtr &place, const QVariantList &children, int depth, bool includedCityOnTop)
{
    QList<KRPlacePtr> list;
    if (includedCityOnTop && place->districtLevel() == KRDistrict::City)
        list.append(KRPlace::initWithIndex(place->index(), place->name(), KRDistrict::City));
    for (const QVariant &value : children) {
        const QVariantMap object = value.toMap();
        KRPlacePtr child = placeOf(object, depth);
        const QVariantList grandChildren = object.value(QStringLiteral("children")).toList();
        if (!grandChildren.isEmpty())
            child->setChildItems(childrenOf(child, grandChildren, depth + 1, includedCityOnTop));
        list.append(child);
    }
    return list;
}

// The static empty list lets callers loop over a place without children and still get a reference.
const QList<KRPlacePtr> &childList(const KRPlacePtr &place)
{
    static const QList<KRPlacePtr> none;
    return place->childItems() ? *place->childItems() : none;
}

// The tree (flag off) is built once per resource: a track list turns every start and end
// district id into a district, and a fresh tree of some 3,400 places for each was most of
// its loading time. Districts get places of their own, so the kept tree is never changed.
struct KeptTree
{
    QMutex lock;
    quint64 generation = 0;
    std::shared_ptr<const QList<KRPlacePtr>> tree;
};

// Hands out shared ownership, so a caller can go on reading its tree while another thread replaces
// the kept one.
std::shared_ptr<const QList<KRPlacePtr>> keptTree()
{
    static KeptTree kept;
    // Read before the tree is built: if the path changes during the build, the tree is stored
    // under the older number and the next call builds it again.
    const quint64 generation = AreaResource::generation();
    QMutexLocker locker(&kept.lock);
    if (!kept.tree || kept.generation != generation) {
        kept.tree = std::make_shared<const QList<KRPlacePtr>>(KRDistrict::loadDistrictTree());
        kept.generation = generation;
    }
    return kept.tree;
}

// Null stays null, so a district's absent levels pass through unchanged.
KRPlacePtr ownPlace(const KRPlacePtr &place)
{
    return place ? std::make_shared<KRPlace>(*place) : nullptr;
}

} // namespace

std::optional<QVariantList> KRDistrict::loadDistrictData()
{
    return AreaResource::areaData();
}

QList<KRPlacePtr> KRDistrict::loadDistrictTree()
{
    return loadDistrictTreeIncludedCityOnTop(false);
}

// Gives an empty list when the resource cannot be read. A place whose row has no children is left
// without a child list, so with the flag on, a city without counties gets no entry for itself
// either.
QList<KRPlacePtr> KRDistrict::loadDistrictTreeIncludedCityOnTop(bool includedCityOnTop)
{
    QList<KRPlacePtr> tree;
    const auto data = loadDistrictData();
    if (!data)
        return tree;
    for (const QVariant &value : *data) {
        const QVariantMap object = value.toMap();
        KRPlacePtr place = placeOf(object, 0);
        const QVariantList children = object.value(QStringLiteral("children")).toList();
        if (!children.isEmpty())
            place->setChildItems(childrenOf(place, children, 1, includedCityOnTop));
        tree.append(place);
    }
    return tree;
}

// A flagged top-level row counts as a city and its children are skipped. Below an unflagged one,
// each second-level row is taken as a City whatever its own flag says, so a row that the tree
// calls a County is a City in this list.
QList<KRPlacePtr> KRDistrict::loadAllCities()
{
    QList<KRPlacePtr> cities;
    const auto data = loadDistrictData();
    if (!data)
        return cities;
    for (const QVariant &value : *data) {
        const QVariantMap object = value.toMap();
        if (boolValueForKey(object, QStringLiteral("city"))) {
            cities.append(KRPlace::initWithIndex(PlaceDistance::integerValue(object.value(QStringLiteral("id"))),
                                                 object.value(QStringLiteral("name")).toString(), City));
            continue;
        }
        for (const QVariant &childValue : object.value(QStringLiteral("children")).toList()) {
            const QVariantMap child = childValue.toMap();
            cities.append(KRPlace::initWithIndex(PlaceDistance::integerValue(child.value(QStringLiteral("id"))),
                                                 child.value(QStringLiteral("name")).toString(), City));
        }
    }
    return cities;
}

// Reads the old index table, whose places carry childIndex and no explicit level. The cities are
// keyed by province name, so a repeated name keeps the last list. Either pointer may be null; one
// that is given is overwritten, with an empty container when the table cannot be read.
void KRDistrict::loadDistrictsTo(QList<KRPlacePtr> *provinces, QMap<QString, QList<KRPlacePtr>> *cityDictionary)
{
    QList<KRPlacePtr> provinceList;
    QMap<QString, QList<KRPlacePtr>> cities;
    if (const auto data = AreaResource::oldIndexData()) {
        for (const QVariant &value : *data) {
            const QVariantMap object = value.toMap();
            const QString name = object.value(QStringLiteral("name")).toString();
            provinceList.append(
                KRPlace::initWithIndex(PlaceDistance::integerValue(object.value(QStringLiteral("childIndex"))), name));
            QList<KRPlacePtr> cityList;
            for (const QVariant &cityValue : object.value(QStringLiteral("items")).toList()) {
                const QVariantMap city = cityValue.toMap();
                cityList.append(KRPlace::initWithIndex(PlaceDistance::integerValue(city.value(QStringLiteral("childIndex"))),
                                                       city.value(QStringLiteral("name")).toString()));
            }
            cities.insert(name, cityList);
        }
    }
    if (provinces)
        *provinces = provinceList;
    if (cityDictionary)
        *cityDictionary = cities;
}

// Answers in tree order, not in the order of the indexes, and leaves out unknown ones without
// notice. The places found are swapped for copies, so callers do not hold those of the kept tree.
QList<KRPlacePtr> KRDistrict::placesOfIndexes(const QList<qint64> &indexes)
{
    QList<KRPlacePtr> result;
    if (indexes.isEmpty())
        return result;
    findPlacesOfIndexes(indexes, *keptTree(), result);
    for (KRPlacePtr &place : result)
        place = ownPlace(place);
    return result;
}

// Appends a place before those below it and stops once result is as long as indexes. The length of
// result is the only stop signal, so it must come in empty; entries already there would end the
// search early. A repeated index is met once in the tree, so the limit is not reached and the
// whole tree is walked.
void KRDistrict::findPlacesOfIndexes(const QList<qint64> &indexes, const QList<KRPlacePtr> &places, QList<KRPlacePtr> &result)
{
    for (const KRPlacePtr &place : places) {
        if (indexes.contains(place->index()))
            result.append(place);
        if (result.size() >= indexes.size())
            return;
        findPlacesOfIndexes(indexes, childList(place), result);
        // Checked again after the recursion, because a return in there ends only the inner loop.
        if (result.size() >= indexes.size())
            return;
    }
}

// Looks through the given list only, not the levels below it. An empty name is refused because
// every candidate starts with the empty string, so the first place would match.
KRPlacePtr KRDistrict::searchPlaceNamed(const QString &name, const QList<KRPlacePtr> &places)
{
    if (name.isEmpty())
        return nullptr;
    // The exact name first: "和田县" is not the "和田市" before it, whatever the prefixes say.
    for (const KRPlacePtr &place : places) {
        if (place->name() == name)
            return place;
    }
    for (const KRPlacePtr &place : places) {
        const QString candidate = place->name();
        // The prefix may run either way: "杭州" finds "杭州市", and "杭州市" finds a place named "杭州". An
        // empty candidate is left out, since it is a prefix of every name.
        if (!candidate.isEmpty() && (candidate.startsWith(name) || name.startsWith(candidate)))
            return place;
    }
    return nullptr;
}

// Fills the fields from the depth and level of the place that matches. A match at the top level
// ends the walk, while a match further down lets it go on, so with a repeated name a later place
// can replace an earlier one. With no match the three fields stay null and isValid is false.
template <class Test>
KRDistrict KRDistrict::walk(const Test &matches)
{
    KRDistrict district;
    const auto tree = keptTree();
    for (const KRPlacePtr &top : *tree) {
        if (matches(top)) {
            if (top->districtLevel() == Province)
                district.m_province = top;
            else if (top->districtLevel() == City)
                district.m_city = top;
            return district;
        }
        for (const KRPlacePtr &second : childList(top)) {
            if (matches(second)) {
                // The parent goes into the field of its own level. An unflagged child 2 of a
                // flagged top row 1 gives no province, city 1 and county 2; the same child under a
                // province gives that province, no city and county 2.
                district.m_province = top->districtLevel() == Province ? top : nullptr;
                district.m_city = top->districtLevel() == City ? top : nullptr;
                if (second->districtLevel() == City)
                    district.m_city = second;
                else if (second->districtLevel() == County)
                    district.m_county = second;
                break; // on with the next top-level place
            }
            bool found = false;
            for (const KRPlacePtr &third : childList(second)) {
                if (matches(third)) {
                    // At this depth the fields follow the position in the tree, and the three are
                    // written together, so a later county of the same name leaves nothing of the
                    // earlier one.
                    district.m_province = top;
                    district.m_city = second;
                    district.m_county = third;
                    found = true;
                    break;
                }
            }
            // A third-level match goes on with the next second-level place.
            (void)found;
        }
    }
    return district.ownPlaces();
}

// The current tree goes first, so a retired row is used only when no current area has the id. The
// result is invalid when neither knows it.
KRDistrict KRDistrict::initWithDistrictIndex(qint64 index)
{
    KRDistrict district = walk([index](const KRPlacePtr &place) { return place->index() == index; });
    if (district.isValid())
        return district;
    // A retired area: the district of the area above it, with the retired place in its level.
    const auto retired = AreaResource::retiredAreas().value(index);
    // A stored retired row has at least its "retired" key, so an empty object means that the hash
    // had no entry. More than two parents would lie below county level.
    if (retired.object.isEmpty() || retired.parents.size() > 2)
        return district;
    if (!retired.parents.isEmpty()) {
        // Parents are recorded from current rows, so this call is normally answered by the tree.
        // For parents {10, 11} it gives the district of 11, and the retired place is then added at
        // depth 2 as its county.
        district = initWithDistrictIndex(retired.parents.last());
        if (!district.isValid())
            return district;
    }
    const KRPlacePtr place = placeOf(retired.object, int(retired.parents.size()));
    // Only this district's own pointers are set here; the kept tree is not touched.
    if (place->districtLevel() == Province)
        district.m_province = place;
    else if (place->districtLevel() == City)
        district.m_city = place;
    else
        district.m_county = place;
    return district;
}

KRDistrict KRDistrict::initWithString(const QString &string)
{
    if (string.isEmpty())
        return {};
    return walk([&string](const KRPlacePtr &place) { return place->name() == string; });
}

// Matches from the top down, each level among the children of the one before. Without a province
// match there is nothing to search in, so an empty or unknown province gives an invalid district
// even when city and county are given.
KRDistrict KRDistrict::initWithProvince(const QString &province, const QString &city, const QString &county)
{
    KRDistrict district;
    const auto tree = keptTree();
    if (!province.isEmpty()) {
        if (const KRPlacePtr top = searchPlaceNamed(province, *tree)) {
            if (top->districtLevel() == Province)
                district.m_province = top;
            else if (top->districtLevel() == City)
                district.m_city = top;
        }
    }
    // When the first name matched a top-level city, m_province is null and the city argument is
    // not used; the county is then looked up directly under that city. Under a province, a city
    // name that is not found leaves m_city null, and the county is not searched either.
    if (district.m_province && !city.isEmpty())
        district.m_city = searchPlaceNamed(city, childList(district.m_province));
    if (!county.isEmpty() && district.m_city)
        district.m_county = searchPlaceNamed(county, childList(district.m_city));
    return district.ownPlaces();
}

// Copies the places one by one; the copies are not linked to each other.
KRDistrict KRDistrict::ownPlaces() const
{
    KRDistrict district;
    district.m_province = ownPlace(m_province);
    district.m_city = ownPlace(m_city);
    district.m_county = ownPlace(m_county);
    return district;
}

// Both arguments are childIndex values of the old table, not area ids. The first province with the
// number decides, and a city not found in its list leaves the province alone in the result. The
// places were made for this call, so they need no copying.
KRDistrict KRDistrict::initWithProvinceIndex(qint64 provinceIndex, qint64 cityIndex)
{
    KRDistrict district;
    QList<KRPlacePtr> provinces;
    QMap<QString, QList<KRPlacePtr>> cities;
    loadDistrictsTo(&provinces, &cities);
    for (const KRPlacePtr &province : std::as_const(provinces)) {
        if (province->index() != provinceIndex)
            continue;
        district.m_province = province;
        for (const KRPlacePtr &city : cities.value(province->name())) {
            if (city->index() == cityIndex) {
                district.m_city = city;
                break;
            }
        }
        break;
    }
    return district;
}

KRDistrict KRDistrict::districtByIndex(qint64 index)
{
    return initWithDistrictIndex(index);
}

// Turns an invalid district into nothing, so a caller that gets a value can rely on at least one
// level being set.
std::optional<KRDistrict> KRDistrict::districtFromString(const QString &string)
{
    if (string.isEmpty())
        return std::nullopt;
    const KRDistrict district = initWithString(string);
    if (!district.isValid())
        return std::nullopt;
    return district;
}

// Missing levels are skipped without leaving a double space, so a city without a province gives
// "city county".
QString KRDistrict::stringValue() const
{
    QStringList names;
    for (const KRPlacePtr &place : {m_province, m_city, m_county}) {
        if (place)
            names << place->name();
    }
    return names.join(QLatin1Char(' '));
}

// The deepest level set gives the index, and 0 stands for an empty district.
qint64 KRDistrict::districtIndex() const
{
    if (m_county)
        return m_county->index();
    if (m_city)
        return m_city->index();
    if (m_province)
        return m_province->index();
    return 0;
}

// Copies through KRPlace::copy, where ownPlaces uses the copy constructor.
KRDistrict KRDistrict::copy() const
{
    KRDistrict district;
    district.m_province = m_province ? m_province->copy() : nullptr;
    district.m_city = m_city ? m_city->copy() : nullptr;
    district.m_county = m_county ? m_county->copy() : nullptr;
    return district;
}
