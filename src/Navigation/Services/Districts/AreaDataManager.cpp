/*
 * Resolves area ids and names against a three-level tree read from AreaResource. The top level is
 * kept in m_items as models, while cities and counties stay as variant maps inside their province
 * and are wrapped when an answer needs them. Id lookups other than areaForId go through findId,
 * which tries the current tree and then hands over to findRetired. Name lookups see current rows
 * alone. The data is a snapshot taken by initData, so a changed resource path reaches an existing
 * manager once initData runs again or the shared instance is reset.
 */
#include "Navigation/Services/Districts/AreaDataManager.h"

#include "Navigation/Services/Districts/AreaResource.h"
#include "Navigation/Services/Geocoding/PlaceDistance.h"

#include "Platform/Foundation/Shared.h"

namespace {

// Holds the manager by pointer so that it can be dropped and made again while the holder itself
// stays.
struct SharedAreaDataManager
{
    std::unique_ptr<AreaDataManager> instance;
};

SharedAreaDataManager &shared()
{
    return platform::Shared<SharedAreaDataManager>::instance();
}

// Exact names first: a geocoder's "马鞍山市" also contains "鞍山市", a city that comes earlier
// in the table; only a string that names no area exactly falls back to the substring rule.
enum class NameMatch { Exact, Contained };

// The text is what the caller searches with, the name is the area's own, and containment runs one
// way: "杭州市西湖区" contains "杭州市", but "杭州" does not. An empty name is refused first because
// QString::contains finds the empty string in every text, so a row without a name would match
// everything.
bool nameMatches(const QString &text, const QString &name, NameMatch match)
{
    if (name.isEmpty())
        return false;
    return match == NameMatch::Exact ? text == name : text.contains(name);
}

QString joined(const QStringList &names)
{
    return names.join(QLatin1Char(' '));
}

} // namespace

// The first call makes the manager and so loads the tree; the first call after a reset does it
// again.
AreaDataManager &AreaDataManager::shareAreaDataManager()
{
    if (!shared().instance)
        shared().instance = std::make_unique<AreaDataManager>();
    return *shared().instance;
}

// Destroys the shared manager, so a reference taken from shareAreaDataManager earlier must not be
// used after this call.
void AreaDataManager::resetInstance()
{
    shared().instance.reset();
}

AreaDataManager::AreaDataManager()
{
    initData();
}

void AreaDataManager::initData()
{
    // Emptying the list first makes the call repeatable: a second run replaces the tree instead of
    // adding to it, and an unreadable resource leaves it empty.
    m_items.clear();
    // Set before the early return, since a table whose rows are all retired has an empty tree and
    // can still answer by id.
    m_retired = AreaResource::retiredAreas();
    const auto data = AreaResource::areaData();
    if (!data || data->isEmpty())
        return;
    for (const QVariant &value : *data)
        m_items.append(NSAreaModel::initWithDictinary(value.toMap()));
}

// Tests an area before those below it and stops at the first hit. The filled members tell the
// level: first alone is a province, first and second a city, all three a county. With
// visitCounties off, a county's id is not found at all, rather than answered by its city.
std::optional<AreaDataManager::Match> AreaDataManager::findId(qint64 areaId, bool visitCounties) const
{
    for (const NSAreaModelPtr &province : m_items) {
        if (province->areaId() == areaId)
            return Match{province, nullptr, nullptr};
        for (const QVariant &cityValue : province->childrens()) {
            const QVariantMap city = cityValue.toMap();
            if (PlaceDistance::integerValue(city.value(QStringLiteral("id"))) == areaId)
                return Match{province, NSAreaModel::initWithDictinary(city), nullptr};
            if (!visitCounties)
                continue;
            for (const QVariant &countyValue : city.value(QStringLiteral("children")).toList()) {
                const QVariantMap county = countyValue.toMap();
                if (PlaceDistance::integerValue(county.value(QStringLiteral("id"))) == areaId)
                    return Match{province, NSAreaModel::initWithDictinary(city), NSAreaModel::initWithDictinary(county)};
            }
        }
    }
    // Reached when no visited row has the id, so a current area goes before a retired one with the
    // same id.
    return findRetired(areaId, visitCounties);
}

// Finds the direct parent with findId and puts the retired area in the first free member of that
// path. With parents {10, 11}, findId(11) fills first and second and the area becomes third; with
// no parents the path starts empty and the area becomes first.
std::optional<AreaDataManager::Match> AreaDataManager::findRetired(qint64 areaId, bool visitCounties) const
{
    const auto retired = m_retired.constFind(areaId);
    // More than two parents would not fit the three members of Match. Two parents mean a county,
    // which is refused when counties are not wanted, just as findId skips the current ones.
    if (retired == m_retired.cend() || retired->parents.size() > 2 || (!visitCounties && retired->parents.size() == 2))
        return std::nullopt;
    std::optional<Match> path = Match{};
    if (!retired->parents.isEmpty())
        path = findId(retired->parents.last(), visitCounties);
    // A parent that cannot be found gives no answer, rather than a path with a gap above the area.
    if (!path)
        return std::nullopt;
    const NSAreaModelPtr area = NSAreaModel::initWithDictinary(retired->object);
    if (!path->first)
        path->first = area;
    else if (!path->second)
        path->second = area;
    else
        path->third = area;
    return path;
}

// Looks at provinces and cities only, so a county's id gives nothing.
std::optional<QString> AreaDataManager::nameForId(qint64 areaId) const
{
    const auto match = findId(areaId, false);
    if (!match)
        return std::nullopt;
    if (!match->second)
        return match->first->name();
    return joined({match->first->name(), match->second->name()});
}

// Gives at most the last two levels: a county comes with its city and drops the province, a city
// comes with its province.
std::optional<QString> AreaDataManager::cityAndContryForId(qint64 areaId) const
{
    const auto match = findId(areaId, true);
    if (!match)
        return std::nullopt;
    if (match->third)
        return joined({match->second->name(), match->third->name()});
    if (match->second)
        return joined({match->first->name(), match->second->name()});
    return match->first->name();
}

std::optional<QString> AreaDataManager::provinceAndcityAndContryForId(qint64 areaId) const
{
    const auto match = findId(areaId, true);
    if (!match)
        return std::nullopt;
    if (match->third)
        return joined({match->first->name(), match->second->name(), match->third->name()});
    if (match->second)
        return joined({match->first->name(), match->second->name()});
    return match->first->name();
}

// A county's id answers with its city, a city's with the city itself, and a province's with the
// province, which has no second level to give. A current province is the very node held in
// m_items.
NSAreaModelPtr AreaDataManager::areaModelOfCityWithAreaId(qint64 areaId) const
{
    const auto match = findId(areaId, true);
    if (!match)
        return nullptr;
    return match->second ? match->second : match->first;
}

std::optional<QMap<QString, NSAreaModelPtr>> AreaDataManager::areaForId(qint64 areaId) const
{
    // The whole tree is walked and the last match answers (the same one while ids are unique).
    std::optional<QMap<QString, NSAreaModelPtr>> answer;
    for (const NSAreaModelPtr &province : m_items) {
        if (province->areaId() == areaId)
            answer = QMap<QString, NSAreaModelPtr>{{QStringLiteral("firstArea"), province}};
        for (const QVariant &cityValue : province->childrens()) {
            const QVariantMap city = cityValue.toMap();
            if (PlaceDistance::integerValue(city.value(QStringLiteral("id"))) == areaId) {
                answer = QMap<QString, NSAreaModelPtr>{{QStringLiteral("firstArea"), province},
                                                       {QStringLiteral("secondArea"), NSAreaModel::initWithDictinary(city)}};
            }
            for (const QVariant &countyValue : city.value(QStringLiteral("children")).toList()) {
                const QVariantMap county = countyValue.toMap();
                if (PlaceDistance::integerValue(county.value(QStringLiteral("id"))) == areaId) {
                    answer = QMap<QString, NSAreaModelPtr>{
                        {QStringLiteral("firstArea"), province},
                        {QStringLiteral("secondArea"), NSAreaModel::initWithDictinary(city)},
                        {QStringLiteral("thirdArea"), NSAreaModel::initWithDictinary(county)}};
                }
            }
        }
    }
    // Retired areas are tried once the tree has given nothing. Levels below the match get no key,
    // so the keys present tell how deep the match lies.
    if (!answer) {
        if (const auto retired = findRetired(areaId, true)) {
            answer = QMap<QString, NSAreaModelPtr>{{QStringLiteral("firstArea"), retired->first}};
            if (retired->second)
                answer->insert(QStringLiteral("secondArea"), retired->second);
            if (retired->third)
                answer->insert(QStringLiteral("thirdArea"), retired->third);
        }
    }
    return answer;
}

// The exact pass covers the whole table before the substring pass begins. Counties are not
// compared, so a county's id never comes back from here. 0 means no match as well as an empty
// name.
qint64 AreaDataManager::idForName(const QString &name) const
{
    if (name.isEmpty())
        return 0;
    for (const NameMatch match : {NameMatch::Exact, NameMatch::Contained}) {
        for (const NSAreaModelPtr &province : m_items) {
            if (nameMatches(name, province->name(), match))
                return province->areaId();
            for (const QVariant &cityValue : province->childrens()) {
                const QVariantMap city = cityValue.toMap();
                if (nameMatches(name, city.value(QStringLiteral("name")).toString(), match))
                    return PlaceDistance::integerValue(city.value(QStringLiteral("id")));
            }
        }
    }
    return 0;
}

// Compares counties too, unlike idForName. An area is tested before those below it, so in the
// substring pass a text such as "浙江省杭州市" stops at the province when the table has both names.
NSAreaModelPtr AreaDataManager::areaModelWithName(const QString &name) const
{
    if (name.isEmpty())
        return nullptr;
    for (const NameMatch match : {NameMatch::Exact, NameMatch::Contained}) {
        for (const NSAreaModelPtr &province : m_items) {
            if (nameMatches(name, province->name(), match))
                return province;
            for (const QVariant &cityValue : province->childrens()) {
                const QVariantMap city = cityValue.toMap();
                if (nameMatches(name, city.value(QStringLiteral("name")).toString(), match))
                    return NSAreaModel::initWithDictinary(city);
                for (const QVariant &countyValue : city.value(QStringLiteral("children")).toList()) {
                    const QVariantMap county = countyValue.toMap();
                    if (nameMatches(name, county.value(QStringLiteral("name")).toString(), match))
                        return NSAreaModel::initWithDictinary(county);
                }
            }
        }
    }
    return nullptr;
}
