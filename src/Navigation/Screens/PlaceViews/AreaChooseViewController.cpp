/*
 * Lets the user pick an area from nested lists, the first of which also offers the city of the
 * current position. The first screen takes its rows from m_dataSource and opens a second one for
 * an area's children, which in turn opens a third for a city's own children. A choice travels back
 * through didChooseArea, screen by screen, until handOver gives it to the first screen's delegate.
 * Beside it a QXRegionModel collects province, city and county, each written by the screen that
 * knows it.
 */
#include "Navigation/Screens/PlaceViews/AreaChooseViewController.h"

#include "Map/Services/Location/KRLocationService.h"
#include "Map/Services/Location/KRUserLocation.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"

#include <QLabel>

namespace {

using platform::keytext::text;

// A new node without children.
NSAreaModelPtr result(qint64 id, const QString &name, const QString &areaName)
{
    // The name is the text for display and may hold the whole path, while the area name is the
    // plain name of the place, which didChooseArea copies into the region record.
    auto node = std::make_shared<NSAreaModel>();
    node->setAreaId(id);
    node->setName(name);
    node->setAreaName(areaName);
    return node;
}

QString joined(const QString &a, const QString &b)
{
    // Both values are put in by one call, so a "%2" inside the first is not mistaken for a
    // placeholder. "A" and "B" give "A B".
    return QStringLiteral("%1 %2").arg(a, b);
}

// Not empty and not only spaces.
bool isValidString(const QString &s)
{
    return !s.trimmed().isEmpty();
}

} // namespace

// ---- first screen ----------------------------------------------------------------------------

AreaChooseViewController::AreaChooseViewController(QObject *parent) : UIBaseTableViewController(parent)
{
    setStyle(platform::TableView::Style::Grouped);
}

AreaChooseViewController::~AreaChooseViewController()
{
    // The observer set in viewDidLoad captures this and is still registered if no position ever
    // came, so it has to end with the screen.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    if (m_geocoder)
        m_geocoder->setDelegate(nullptr);
}

std::shared_ptr<QXRegionModel> AreaChooseViewController::regionModel()
{
    // Created on first demand, so callers never get null. They share the record itself, not a
    // copy, and can therefore fill it in steps.
    if (!m_regionModel)
        m_regionModel = std::make_shared<QXRegionModel>();
    return m_regionModel;
}

KorvGeocoder *AreaChooseViewController::geocoder()
{
    // Kept as a member because the answer comes through the delegate call, and the geocoder has to
    // live until then. Later requests use the same one.
    if (!m_geocoder) {
        m_geocoder = std::make_unique<KorvGeocoder>();
        m_geocoder->setDelegate(this);
    }
    return m_geocoder.get();
}

void AreaChooseViewController::viewDidLoad()
{
    UIBaseTableViewController::viewDidLoad();
    insetBelowTranslucentNavigationBar();
    setTitle(text("area"));
    // The rows are read once, here, so the data source has to be set before the view loads;
    // without one the list stays empty.
    m_items = m_dataSource ? m_dataSource->items() : QList<NSAreaModelPtr>();
    m_locating = true;
    KRUserLocation *user = KRLocationService::sharedService().userLocation();
    if (user && user->location()) {
        geocodeLocation(*user->location());
    } else {
        platform::NotificationCenter &center = platform::NotificationCenter::defaultCenter();
        // Without a known position the screen waits for the first update. The observer takes
        // itself off before geocoding, since one position is enough to name the city.
        center.observe<LocationDidUpdateNote>(this, [this](const LocationDidUpdateNote &note) {
            platform::NotificationCenter::defaultCenter().removeObserver(this, KRDidUpdateLocationNote);
            geocodeLocation(note.location);
        });
    }
    if (m_isPresented)
        navigationItem()->setLeftBarButtonItem(new platform::BarButtonItem(
            text("cancel"), platform::BarButtonItem::Style::Plain, [this](platform::BarButtonItem *) { leftBarButtonItemClick(); },
            navigationItem()));
}

void AreaChooseViewController::leftBarButtonItemClick()
{
    // Inside a navigation controller it is the controller that gets dismissed, with its whole
    // stack. The cast gives both branches of the conditional a common type.
    platform::ViewController *presented = navigationController() ? static_cast<platform::ViewController *>(navigationController()) : this;
    presented->dismissViewController(true);
}

void AreaChooseViewController::geocodeLocation(const platform::Location &location)
{
    // Float is precise enough to find a city: near longitude 116 its steps are 2^-17 degrees,
    // about 0.000008, which is less than a metre on the ground.
    geocoder()->reverseGeocodeByBaidu(float(location.coordinate().latitude), float(location.coordinate().longitude), QString(), false);
}

void AreaChooseViewController::didGeocodeLocation(KorvGeocoder *, float latitude, float longitude, const QString &,
                                                  const AddressComponentsPtr &components, const std::optional<QVariantList> &)
{
    geocodeLocationFinished(components, latitude, longitude, true);
}

void AreaChooseViewController::geocodeLocationFinished(const AddressComponentsPtr &components, float, float, bool)
{
    // With no address or no data source the method leaves everything as it is, so the first row
    // goes on showing that it is locating.
    if (!components || !m_dataSource)
        return;
    // The geocoder delivers only a name, while a choice needs an id, so the name is looked up
    // among the known areas.
    NSAreaModelPtr located = m_dataSource->areaModelWithName(components->locality);
    if (!located || located->areaId() <= 0)
        return; // a city that names no area leaves the row locating
    m_locatedArea = located;
    // This node is handed over as it is when its row is tapped, without passing through result, so
    // its area name has to be filled in here.
    m_locatedArea->setAreaName(located->name());
    m_locating = false;
    m_regionModel = std::make_shared<QXRegionModel>();
    m_regionModel->cityName = located->name();
    m_regionModel->cityId = quint64(located->areaId());
    m_locatedText = located->name();
    // The province is optional. With province "A" and city "B" the row reads "A B"; if the
    // province is blank or unknown it reads "B" and the record keeps only the city.
    if (isValidString(components->province)) {
        if (NSAreaModelPtr province = m_dataSource->areaModelWithName(components->province)) {
            m_regionModel->provinceName = province->name();
            m_regionModel->provinceId = quint64(province->areaId());
            m_locatedText = joined(province->name(), located->name());
        }
    }
    // Updates the row if its cell exists at the moment. Otherwise the cast yields null, and
    // cellForRowAtIndexPath fills the cell from m_locatedText later.
    if (auto *cell = qobject_cast<LocateCell *>(tableView()->cellForRowAtIndexPath({0, 0})))
        cell->setLocatedName(m_locatedText);
}

int AreaChooseViewController::numberOfRowsInSection(platform::TableView *, int section)
{
    return section == 0 ? 1 : int(m_items.size());
}

QString AreaChooseViewController::titleForHeaderInSection(platform::TableView *, int section)
{
    return section == 0 ? text("area_locate") : text("domestic");
}

platform::TableViewCell *AreaChooseViewController::cellForRowAtIndexPath(platform::TableView *table, const platform::IndexPath &indexPath)
{
    // Each section has its own identifier, so a recycled plain cell is never offered for the
    // locating row, nor the other way round.
    const QString identifier = QStringLiteral("cellIdentifier%1").arg(indexPath.section);
    if (indexPath.section == 0) {
        auto *cell = qobject_cast<LocateCell *>(table->dequeueReusableCellWithIdentifier(identifier));
        if (!cell)
            cell = new LocateCell(identifier);
        cell->setStartLocate(m_locating);
        if (!m_locating)
            cell->setLocatedName(m_locatedText);
        return cell;
    }
    platform::TableViewCell *cell = table->dequeueReusableCellWithIdentifier(identifier);
    if (!cell)
        cell = new platform::TableViewCell(platform::TableViewCell::Style::Default, identifier);
    // For a row beyond the list, value returns a null pointer where an index would be out of
    // range, and the cell is then left blank.
    const NSAreaModelPtr area = m_items.value(indexPath.row);
    cell->textLabel()->setText(area ? area->name() : QString());
    cell->setAccessoryType(area && !area->childrens().isEmpty() ? platform::TableViewCell::AccessoryType::DisclosureIndicator
                                                                : platform::TableViewCell::AccessoryType::None);
    return cell;
}

void AreaChooseViewController::handOver(const NSAreaModelPtr &area)
{
    // Only reports the choice; closing the screen is not done here.
    if (m_delegate)
        m_delegate->areaChooseViewControllerDidChooseArea(this, area);
}

void AreaChooseViewController::pushSecondScreenFor(const NSAreaModelPtr &area)
{
    auto *second = new AreaChooseViewController2;
    // Must come before setAreaModel, which builds the rows at once and adds the "all" entry only
    // if this flag is already set.
    second->setIsShowAll(m_isShowAll);
    second->setAreaModel(area);
    second->setDelegate(this);
    second->setSelectLevel(m_selectLevel);
    // Gives the second screen the same record, so the county it writes there can be read in
    // didChooseArea below.
    second->setRegionModel(regionModel());
    if (navigationController())
        navigationController()->pushViewController(second, true);
}

void AreaChooseViewController::didSelectRowAtIndexPath(platform::TableView *table, const platform::IndexPath &indexPath)
{
    table->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.section == 0) {
        // While no city has been found, tapping the locating row does nothing.
        if (m_locatedArea && m_locatedArea->areaId() > 0)
            handOver(m_locatedArea);
        return;
    }
    const NSAreaModelPtr top = m_items.value(indexPath.row);
    if (!top)
        return;
    std::shared_ptr<QXRegionModel> region = regionModel();
    const auto setProvince = [&] {
        region->provinceName = top->name();
        region->provinceId = quint64(top->areaId());
    };
    const auto setCity = [&] {
        region->cityName = top->name();
        region->cityId = quint64(top->areaId());
    };
    const QVariantList children = top->childrens();
    if (children.isEmpty()) {
        // An area with nothing below it serves as its own province and city, so both pairs of
        // fields get the same id and name.
        setProvince();
        setCity();
        handOver(result(top->areaId(), top->name(), top->name()));
        return;
    }
    if (m_selectLevel == 1) {
        setProvince();
        handOver(result(top->areaId(), top->name(), top->name()));
        return;
    }
    if (m_selectLevel == 2) {
        // Only the first child is looked at and stands for its siblings. If "A" has the child "B"
        // and "B" has children, "A" counts as a province and its list opens; if "B" has none, "A"
        // itself is the chosen city.
        const bool firstHasChildren = !children.first().toMap().value(QStringLiteral("children")).toList().isEmpty();
        if (!firstHasChildren) {
            // The children are the districts of a city without a province above it.
            setProvince();
            setCity();
            handOver(result(top->areaId(), top->name(), top->name()));
            return;
        }
    }
    // The province is recorded before the next screen opens, because the answer that comes back
    // names only the area chosen below it.
    setProvince();
    pushSecondScreenFor(top);
}

void AreaChooseViewController::didChooseArea(const NSAreaModelPtr &area)
{
    std::shared_ptr<QXRegionModel> region = regionModel();
    // A county's city was written by the screen that listed it.
    const bool county = region->zoneId == quint64(area->areaId()) && region->zoneName == area->areaName();
    // For a county the second screen has just written the same id and name into the zone fields,
    // so they match and the city stays untouched. For a city "B" they differ, and "B" becomes the
    // city here.
    if (!county) {
        region->cityName = area->areaName();
        region->cityId = quint64(area->areaId());
    }
    handOver(area);
}

// ---- second and third screens ---------------------------------------------------------------

AreaChooseViewController2::AreaChooseViewController2(QObject *parent) : UIBaseTableViewController(parent)
{
    setStyle(platform::TableView::Style::Grouped);
}

void AreaChooseViewController2::viewDidLoad()
{
    UIBaseTableViewController::viewDidLoad();
    insetBelowTranslucentNavigationBar();
    setTitle(text("area"));
}

void AreaChooseViewController2::setAreaModel(const NSAreaModelPtr &area)
{
    m_areaModel = area;
    m_items.clear();
    const QVariantList children = area ? area->childrens() : QVariantList();
    if (children.isEmpty())
        return;
    // The children are stored as plain maps, so each is turned into a node before the rows can use
    // it.
    for (const QVariant &child : children)
        m_items.append(NSAreaModel::initWithDictinary(child.toMap()));
    if (m_isShowAll) {
        const bool citiesBelow = !isLastLevel() && children.first().toMap().contains(QStringLiteral("children"));
        // Stands in row 0 and carries the id of the parent area. It has no children, so tapping it
        // never opens a deeper list.
        m_items.prepend(result(area->areaId(), text(citiesBelow ? "全部城市" : "全部地区"), QString()));
    }
    // Before the view is loaded there is nothing to refresh; the table will read m_items when it
    // first asks for rows.
    if (isViewLoaded())
        tableView()->reloadData();
}

platform::TableViewCell *AreaChooseViewController2::cellForRowAtIndexPath(platform::TableView *table, const platform::IndexPath &indexPath)
{
    platform::TableViewCell *cell = table->dequeueReusableCellWithIdentifier(QStringLiteral("cellIdentifier"));
    if (!cell)
        cell = new platform::TableViewCell(platform::TableViewCell::Style::Default, QStringLiteral("cellIdentifier"));
    const NSAreaModelPtr node = m_items.value(indexPath.row);
    cell->textLabel()->setText(node ? node->name() : QString());
    const bool deeper = !isLastLevel() && node && !node->childrens().isEmpty();
    // Set in both cases, because a recycled cell would otherwise keep the arrow of its former row.
    cell->setAccessoryType(deeper ? platform::TableViewCell::AccessoryType::DisclosureIndicator
                                  : platform::TableViewCell::AccessoryType::None);
    return cell;
}

void AreaChooseViewController2::didSelectRowAtIndexPath(platform::TableView *table, const platform::IndexPath &indexPath)
{
    table->deselectRowAtIndexPath(indexPath, true);
    const NSAreaModelPtr node = m_items.value(indexPath.row);
    if (!node || !m_areaModel)
        return;
    // At select level 2 the choice ends with this list, even if the area has children of its own.
    if (!isLastLevel() && !node->childrens().isEmpty() && m_selectLevel != 2) {
        auto *third = new AreaChooseViewController3;
        third->setIsShowAll(m_isShowAll);
        third->setAreaModel(node);
        third->setDelegate(this);
        // Remembered because the third screen reports only the county, and didChooseArea needs the
        // city above it.
        m_openedCity = node;
        if (navigationController())
            navigationController()->pushViewController(third, true);
        return;
    }
    // With parent "A" (id 1) and row "B" (id 11) the result is id 11, name "A B", area name "B".
    // For the "all" row it is id 1 with "A" as both names.
    const NSAreaModelPtr chosen = isSelectedAll(indexPath)
                                      ? result(node->areaId(), m_areaModel->name(), m_areaModel->name())
                                      : result(node->areaId(), joined(m_areaModel->name(), node->name()), node->name());
    if (m_delegate)
        m_delegate->didChooseArea(chosen);
}

void AreaChooseViewController2::didChooseArea(const NSAreaModelPtr &area)
{
    // The record is written before the delegate is told, because the first screen recognises a
    // county by comparing the answer with these zone fields.
    if (m_regionModel) {
        m_regionModel->zoneName = area->areaName();
        m_regionModel->zoneId = quint64(area->areaId());
        // The record names the city the county lies in, not the county twice.
        if (m_openedCity) {
            m_regionModel->cityName = m_openedCity->name();
            m_regionModel->cityId = quint64(m_openedCity->areaId());
        }
    }
    // Puts the parent's name in front and keeps the plain area name. An answer named "B C" with
    // area name "C" goes on from parent "A" as "A B C" with area name "C".
    if (m_delegate && m_areaModel)
        m_delegate->didChooseArea(result(area->areaId(), joined(m_areaModel->name(), area->name()), area->areaName()));
}
