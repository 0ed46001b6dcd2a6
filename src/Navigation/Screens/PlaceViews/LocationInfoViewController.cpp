/*
 * Shows one map coordinate as a page: a table with the point itself and the places around it,
 * above a bar of actions. Loading the view builds the table, sends a reverse geocoding request and
 * builds the bar; the answer fills the address and the place list and reloads the table. Until
 * then the rows, the share name and the names handed to other screens make do without an address.
 * The order of m_actions ties the bar to its handlers, because a press is reported only as an
 * index. The coordinate and the user-location flag are read while loading, so they must be set
 * before that.
 */
#include "Navigation/Screens/PlaceViews/LocationInfoViewController.h"

#include "Map/Services/Location/KRLocationService.h"
#include "Base/Text/ValueFormatting.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Core/Setting/SettingManager.h"
#include "Navigation/Screens/Guidance/GuidanceSupport.h"
#include "Navigation/Screens/Guidance/LineNavigationTableViewController.h"
#include "Navigation/Screens/PlaceViews/PlaceTexts.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableViewCell.h"
#include "Platform/UI/ViewUtilities.h"
#include "Points/Services/Model/InterestPointData.h"
#include "Points/PointsRoutes.h"
#include "Share/ShareRoutes.h"
#include "Tracks/TracksRoutes.h"

#include <QHash>
#include <QLabel>

namespace {

using platform::keytext::text;

} // namespace

LocationInfoViewController::LocationInfoViewController(QObject *parent) : KorvaViewController(parent)
{
}

LocationInfoViewController::~LocationInfoViewController()
{
    // The search and the table both hold this page as a plain pointer. Clearing it keeps a late
    // answer or a table callback from reaching a destroyed object. The null checks cover a page
    // whose view was never loaded, since both are created in viewDidLoad.
    if (m_geoCodeSearch)
        m_geoCodeSearch->setDelegate(nullptr);
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setTableDelegate(nullptr);
    }
}

void LocationInfoViewController::viewDidLoad()
{
    KorvaViewController::viewDidLoad();
    setTitle(text("位置信息"));
    m_geoCodeSearch = std::make_unique<KRGeoCodeSearch>();
    m_geoCodeSearch->setDelegate(this);

    m_tableView = new platform::TableView(platform::TableView::Style::Grouped, view());
    m_tableView->setBackgroundColor(Qt::transparent);
    m_tableView->setTableFooterView(new QWidget);
    m_tableView->setDataSource(this);
    m_tableView->setTableDelegate(this);

    // Sent only once the delegate is set and the table exists, so an answer has a receiver and
    // rows to reload.
    m_geoCodeSearch->reverseGeoCode({m_coordinate});

    // Sharing opens a screen of its own, from the navigation bar; the bottom bar offers what
    // this page can carry out. There is no going to where the user already is.
    QPointer<LocationInfoViewController> self(this);
    navigationItem()->setRightBarButtonItem(new platform::BarButtonItem(
        Icons::image(IconId::Share, 22), platform::BarButtonItem::Style::Plain, [self](platform::BarButtonItem *) {
            if (self)
                self->shareLocation();
        }));
    // The position in this list is the button's index in the bar, and bottomClickView looks the
    // action up here again. Index 0 is therefore SetInterestPoint at the user's own location and
    // GoHere anywhere else.
    m_actions = m_isUserLocation ? QList<int>{SetInterestPoint, NearbyTracks} : QList<int>{GoHere, SetInterestPoint, NearbyTracks};
    const QHash<int, std::pair<QString, QString>> looks{
        {GoHere, {text("去这里"), QStringLiteral("icon_nav")}},
        {SetInterestPoint, {text("设为兴趣点"), QStringLiteral("icon_set_poi")}},
        {NearbyTracks, {text("周边轨迹"), QStringLiteral("icon_search_track")}}};
    QList<QVariantMap> items;
    for (int action : std::as_const(m_actions))
        items.append({{QStringLiteral("title"), looks.value(action).first}, {QStringLiteral("image"), QString()}});
    // The width of 375 is only a starting value; the viewDidLayoutSubviews call at the end fits
    // the bar and the table to the real view.
    m_bottomBar = new BottomClickView(QRect(0, 0, 375, kBottomBarHeight), items, view());
    for (int i = 0; i < m_actions.size(); ++i) {
        KRButton *button = m_bottomBar->buttontAtIndex(i);
        if (!button)
            continue;
        // Items are created with an empty image name, so the icon is set here, tinted in the brand
        // colour.
        button->setImage(Icons::imageForName(looks.value(m_actions.at(i)).second, 24, Palette::color(PaletteRole::Brand)), KRButton::Normal);
        button->setTitleColor(Palette::color(PaletteRole::HintText), KRButton::Normal);
        button->setTitleColor(PlaceTexts::accentGreen(), KRButton::Highlighted);
        button->setTitleFont(KitStyle::font(FontRole::Footnote, QFont::Normal));
    }
    m_bottomBar->refitButtons();
    m_bottomBar->setDelegate(this);
    viewDidLayoutSubviews();
}

void LocationInfoViewController::viewDidLayoutSubviews()
{
    if (!m_tableView)
        return;
    platform::NavigationController *navigation = navigationController();
    const bool underBar = navigation && !navigation->isNavigationBarHidden() && navigation->navigationBar()->isTranslucent();
    // Under a translucent navigation bar the view starts at the top of the screen, so the table is
    // moved down by both bar heights. The same offset is taken off its height: top + (height -
    // kBottomBarHeight - top) ends exactly where the bottom bar begins.
    const int top = underBar ? platform::kStatusBarHeight + platform::kNavigationBarHeight : 0;
    const QRect bounds = view()->rect();
    m_tableView->setGeometry(0, top, bounds.width(), bounds.height() - kBottomBarHeight - top);
    m_bottomBar->setGeometry(0, bounds.height() - kBottomBarHeight, bounds.width(), kBottomBarHeight);
}

void LocationInfoViewController::shareLocation()
{
    // The address is unset before the answer, may be empty, and is the "未知" placeholder after a
    // failure. All three fall back to the coordinate in the user's format, and to an empty name if
    // formatting gives nothing.
    QString name = m_address.value_or(QString());
    if (name.isEmpty() || name == text("未知"))
        name = StringMap::formatedStringFromCoordinate(m_coordinate.latitude, m_coordinate.longitude,
                                                       int(SettingManager::defaultManager().jingweduFormat()))
                   .value_or(QString());
    ShareRoutes::shared().openLocationShare(this, m_coordinate, name);
}

QStringList LocationInfoViewController::bottomTitles() const
{
    QStringList titles;
    if (m_bottomBar)
        for (const QVariantMap &item : m_bottomBar->items())
            titles << item.value(QStringLiteral("title")).toString();
    return titles;
}

void LocationInfoViewController::onGetReverseGeoCodeResult(KRGeoCodeSearch *, const KRReverseGeoCodeResultPtr &result,
                                                           const std::optional<KRError> &error)
{
    // The raw result is kept beside m_address because the two differ on failure: without a result
    // m_address holds "未知" for display, while the point editor and the track search, which read
    // m_geocodeResult, get an empty name.
    m_geocodeResult = result;
    m_poiArray = result ? result->poiList : QList<KRPoiInfoPtr>();
    m_address = error || !result ? text("未知") : result->address;
    if (m_tableView)
        m_tableView->reloadData();
}

int LocationInfoViewController::numberOfRowsInSection(platform::TableView *, int section)
{
    return section == 0 ? 1 : int(m_poiArray.size());
}

QString LocationInfoViewController::detailText() const
{
    QStringList parts;
    // The distance is left out at the user's own location and when none can be worked out. With
    // neither distance nor address the line is empty; with both they are joined by one space.
    if (!m_isUserLocation)
        if (const std::optional<double> metres =
                PlaceTexts::distanceFromUser(m_coordinate, KRLocationService::sharedService()))
            parts << text("距我%@").replace(QStringLiteral("%@"), StringUtility::formatedStringFromDistance(float(*metres)));
    if (m_address && !m_address->isEmpty())
        parts << *m_address;
    return parts.join(QLatin1Char(' '));
}

platform::TableViewCell *LocationInfoViewController::cellForRowAtIndexPath(platform::TableView *table, const platform::IndexPath &indexPath)
{
    const QString identifier = indexPath.section == 0 ? QStringLiteral("LocationInfoCell") : QStringLiteral("PoiInfoCell");
    platform::TableViewCell *cell = table->dequeueReusableCellWithIdentifier(identifier);
    if (!cell) {
        cell = new platform::TableViewCell(platform::TableViewCell::Style::Subtitle, identifier);
        // QString::arg fills the lowest-numbered placeholder first, so the first argument is the
        // font size although the colour comes first in the string. The style is set once per cell,
        // on creation.
        cell->detailTextLabel()->setStyleSheet(QStringLiteral("color: %2; font-size: %1;").arg(KitStyle::cssFontSize(FontRole::Body)).arg(Palette::css(PaletteRole::Text)));
    }
    // Texts and selection style are set on every pass, because a reused cell still carries those
    // of its earlier row.
    if (indexPath.section == 0) {
        cell->setSelectionStyle(platform::TableViewCell::SelectionStyle::None);
        cell->textLabel()->setText(PlaceTexts::coordinateText(m_coordinate, SettingManager::defaultManager()));
        cell->detailTextLabel()->setText(detailText());
    } else {
        // QList::value gives a null pointer for a row outside the list, which leaves the cell
        // blank.
        const KRPoiInfoPtr poi = m_poiArray.value(indexPath.row);
        cell->setSelectionStyle(platform::TableViewCell::SelectionStyle::Default);
        cell->textLabel()->setText(poi ? poi->name() : QString());
        cell->detailTextLabel()->setText(poi ? poi->address() : QString());
    }
    return cell;
}

QString LocationInfoViewController::titleForHeaderInSection(platform::TableView *, int section)
{
    // Without places the title is empty, and viewForHeaderInSection then returns no view.
    return section == 1 && !m_poiArray.isEmpty() ? text("周边的位置") : QString();
}

QWidget *LocationInfoViewController::viewForHeaderInSection(platform::TableView *table, int section)
{
    const QString title = titleForHeaderInSection(table, section);
    if (title.isEmpty())
        return nullptr;
    // A small grey caption that fits the 22-point header.
    auto *label = new QLabel(title);
    label->setContentsMargins(15, 0, 15, 0);
    label->setStyleSheet(QStringLiteral("color: %2; font-size: %1; background: transparent;").arg(KitStyle::cssFontSize(FontRole::Caption)).arg(Palette::css(PaletteRole::SecondaryTextMid)));
    return label;
}

void LocationInfoViewController::didSelectRowAtIndexPath(platform::TableView *table, const platform::IndexPath &indexPath)
{
    if (indexPath.section != 1)
        return;
    table->deselectRowAtIndexPath(indexPath, true);
    // A row outside the list becomes a null place, which choosePlace ignores.
    choosePlace(m_poiArray.value(indexPath.row));
}

void LocationInfoViewController::choosePlace(const KRPoiInfoPtr &place)
{
    if (place && m_placeChosen)
        m_placeChosen(place);
}

void LocationInfoViewController::bottomClickView(BottomClickView *, int index)
{
    // An index outside the list gives -1 instead of reading past its end.
    const int action = m_actions.value(index, -1);
    if (action == SetInterestPoint)
        setAsInterestPoint();
    else if (action == NearbyTracks)
        showNearbyTracks();
    else if (action == GoHere)
        goHere();
}

void LocationInfoViewController::showNearbyTracks()
{
    // Named by the address once geocoded, else by the coordinate.
    const QString address = m_geocodeResult ? m_geocodeResult->address : QString();
    if (navigationController())
        TracksRoutes::shared().openNearbyTracks(this, m_coordinate, address);
}

void LocationInfoViewController::setAsInterestPoint()
{
    auto point = InterestPointData::create();
    point->setName(m_geocodeResult ? m_geocodeResult->address : QString());
    point->setRecordTime(platform::Clock::now());
    point->setCoordinate(m_coordinate.latitude, m_coordinate.longitude);
    if (!navigationController())
        return;
    // Saving comes back to this page.
    QPointer<LocationInfoViewController> self(this);
    // The editor's callback holds a QPointer, so a save after this page is gone does nothing.
    PointsRoutes::shared().openPointEditor(this, point, text("添加兴趣点"), [self](const InterestPointDataPtr &) {
        if (self && self->navigationController())
            self->navigationController()->popToViewController(self, true);
    });
}

void LocationInfoViewController::goHere()
{
    // With no fix yet the user counts as standing at (0, 0).
    const std::optional<platform::Location> fix = guidance::userLocation();
    const platform::LocationCoordinate2D here = fix ? fix->coordinate() : platform::LocationCoordinate2D{0, 0};
    // A target exactly at the minimum distance is refused too.
    if (guidance::mapDistance(here, m_coordinate) <= guidance::kMinimumTargetDistance) {
        ViewProgress::showMessage(view(), text("距离当前位置太近,设置目的地无效"));
        return;
    }
    auto *chooser = new LineNavigationTableViewController;
    chooser->setHidesBottomBarWhenPushed(true);
    chooser->setTargetGpsCoord(m_coordinate);
    // The chooser has no parent, so it is deleted here when there is no navigation controller to
    // take it.
    if (navigationController())
        navigationController()->pushViewController(chooser, true);
    else
        delete chooser;
}
