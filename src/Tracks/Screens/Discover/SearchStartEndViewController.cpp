/*
 * Collects a start point, an end point or both, and opens the results screen for them. A
 * coordinate from the location service or the map goes through geocodeCoordinate, which waits for
 * an answer, a failure or a timeout; all three end in finishGeocode and then setSearchPointType. A
 * place from the history skips the geocoding and is set directly. Type 0 is the start and 1 the
 * end throughout, also as the index into m_pending and m_timeouts. An entry in m_pending means
 * that the row still waits, and clearing it makes late results fall away.
 */
#include "Tracks/Screens/Discover/SearchStartEndViewController.h"

#include "Base/Dates/DateUtility.h"
#include "Controls/Alerts/QXAlertView.h"
#include "Base/Text/ValueFormatting.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Core/Setting/SettingManager.h"
#include "Map/Services/Location/KRLocationService.h"
#include "Map/Services/Location/KRUserLocation.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewUtilities.h"
#include "Navigation/NavigationRoutes.h"
#include "Tracks/Screens/Discover/StartEndResultViewController.h"
#include "Tracks/Screens/TracksStyle.h"

#include <QPushButton>

namespace {
constexpr int kPointViewHeight = 140;
// A fixed offset from the top of the view; the layout does not derive it from the point view's
// height.
constexpr int kTableTop = 214;
} // namespace

SearchStartEndViewController::SearchStartEndViewController(QObject *parent)
    : KorvaViewController(parent)
{
}

// Cuts the ties to objects that might still call back: the observer, both timers, the geocoder and
// the table.
SearchStartEndViewController::~SearchStartEndViewController()
{
    if (m_locationObserver)
        platform::NotificationCenter::defaultCenter().removeObserver(m_locationObserver);
    for (platform::PerformId id : m_timeouts)
        if (id)
            platform::Dispatch::cancel(id);
    if (m_geocoder) {
        // The delegate goes first, so that cancelling cannot report back to a controller being
        // destroyed.
        m_geocoder->setDelegate(nullptr);
        m_geocoder->cancel();
    }
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setTableDelegate(nullptr);
    }
}

// Creates the geocoder on first use and keeps it for the controller's lifetime, so both point
// types share one instance and the delegate is set once.
KorvGeocoder *SearchStartEndViewController::geocoder()
{
    if (!m_geocoder) {
        m_geocoder = std::make_unique<KorvGeocoder>();
        m_geocoder->setDelegate(this);
    }
    return m_geocoder.get();
}

void SearchStartEndViewController::viewDidLoad()
{
    KorvaViewController::viewDidLoad();
    platform::setBackgroundColor(view(), Palette::color(PaletteRole::Background));
    // Callbacks capture this guarded pointer, which turns null when the controller is destroyed;
    // each one checks it before use.
    QPointer<SearchStartEndViewController> self(this);
    m_searchBtn = new platform::BarButtonItem(KRLocalizedString(QStringLiteral("搜索")), platform::BarButtonItem::Style::Plain,
                                              [self](platform::BarButtonItem *) {
                                                  if (self)
                                                      self->startSearch();
                                              },
                                              this);
    // Stays disabled until one of the point setters receives a point.
    m_searchBtn->setEnabled(false);
    navigationItem()->setRightBarButtonItem(m_searchBtn);
    m_isManualSelectPoint = false;
    // Type 0 directs the first geocoding to the start row.
    m_currentSelectPointType = 0;

    m_selectPointView = new SelectPointView(QRect(0, TracksStyle::kTopBarHeight, view()->width(), kPointViewHeight), view());
    m_selectPointView->setDelegate(this);

    m_tableView = new platform::TableView(platform::TableView::Style::Grouped, view());
    m_tableView->setDataSource(this);
    m_tableView->setTableDelegate(this);
    auto *footer = new QWidget;
    footer->resize(view()->width(), 100);
    m_footerBtn = new QPushButton(KRLocalizedString(QStringLiteral("清除历史记录")), footer);
    m_footerBtn->setObjectName(QStringLiteral("cleanHistoryButton"));
    m_footerBtn->setGeometry(0, 30, view()->width(), 44);
    m_footerBtn->setFocusPolicy(Qt::NoFocus);
    // The single arg fills %1; the two-value arg then takes the lowest markers left, %2 and %3.
    // The separator colour in %2 serves twice, as the border and as the pressed background.
    m_footerBtn->setStyleSheet(QStringLiteral("QPushButton { background: white; border: 1px solid %2; color: %3;"
                                              " font-size: %1; } QPushButton:pressed { background: %2; }").arg(KitStyle::cssFontSize(FontRole::Body)).arg(Palette::css(PaletteRole::Separator), Palette::css(PaletteRole::TextHeavy)));
    connect(m_footerBtn, &QPushButton::clicked, this, [self] {
        if (self)
            self->cleanHistoryBtnClick();
    });
    m_tableView->setTableFooterView(footer);
    reloadHistory();

    // A known position is geocoded at once. Otherwise the first location note does it and ends the
    // observation, so later position updates do not start further geocodings.
    if (const auto location = KRLocationService::sharedService().userLocation()->location()) {
        geocodeCoordinate(location->coordinate());
    } else {
        m_locationObserver = platform::NotificationCenter::defaultCenter().observe<LocationDidUpdateNote>(
            this, [self](const LocationDidUpdateNote &note) {
                if (!self)
                    return;
                platform::NotificationCenter::defaultCenter().removeObserver(self->m_locationObserver);
                // Zero marks that nothing is observed, which keeps the destructor from removing
                // the same token again.
                self->m_locationObserver = 0;
                self->geocodeCoordinate(note.location.coordinate());
            });
    }
}

void SearchStartEndViewController::viewDidLayoutSubviews()
{
    KorvaViewController::viewDidLayoutSubviews();
    if (m_selectPointView)
        m_selectPointView->setGeometry(0, TracksStyle::kTopBarHeight, view()->width(), kPointViewHeight);
    // The table takes what is left below kTableTop: a view 600 high gives it 386, and one only 200
    // high gives 0 instead of a negative height.
    if (m_tableView)
        m_tableView->setGeometry(0, kTableTop, view()->width(), qMax(0, view()->height() - kTableTop));
}

// Takes a new copy of the stored places. The table reads only this copy, so a change in the store
// shows up after the next call here.
void SearchStartEndViewController::reloadHistory()
{
    m_startEndItems = m_startEndCoreData.allItems();
    if (m_tableView)
        m_tableView->reloadData();
}

// Passing nullopt clears the start. One point is enough to search, so the button stays enabled
// while the other one is set. The button may be null when this is called before the view has
// loaded.
void SearchStartEndViewController::setCurrentStartPointModel(const std::optional<SearchStartEndModel> &model)
{
    m_start = model;
    if (m_searchBtn)
        m_searchBtn->setEnabled(m_start || m_end);
}

void SearchStartEndViewController::setCurrentEndPointModel(const std::optional<SearchStartEndModel> &model)
{
    m_end = model;
    if (m_searchBtn)
        m_searchBtn->setEnabled(m_start || m_end);
}

// Starts locating a coordinate for the point type being chosen. The view must have loaded, since
// the point view is used without a check.
void SearchStartEndViewController::geocodeCoordinate(const platform::LocationCoordinate2D &coordinate)
{
    // Fixed here for the whole request: the timer captures it and the geocoder returns it as the
    // identifier, so choosing the other row meanwhile does not redirect the result.
    const int type = m_currentSelectPointType;
    m_selectPointView->updateViewWithType(type, false, {});
    m_pending[type] = coordinate;
    // A timer left from an earlier request would cut the new one short. With picks at 0 and 10
    // seconds, the old timer would fire at 15, after only 5 seconds of the second request;
    // restarted, it fires at 25.
    if (m_timeouts[type])
        platform::Dispatch::cancel(m_timeouts[type]);
    QPointer<SearchStartEndViewController> self(this);
    m_timeouts[type] = platform::Dispatch::after(kGeocodeTimeout, [self, type] {
        if (!self)
            return;
        // The timer has fired, so its id is cleared first and finishGeocode does not try to cancel
        // it.
        self->m_timeouts[type] = 0;
        // Empty when the row was deleted or filled from the history in the meantime; the timer
        // then changes nothing.
        if (const auto where = self->m_pending[type])
            self->finishGeocode(type, self->coordinatePoint(*where, KRLocalizedString(QStringLiteral("位置坐标"))));
    }, this);
    geocoder()->reverseGeocodeByBaidu(float(coordinate.latitude), float(coordinate.longitude), QString::number(type), true);
}

SearchStartEndModel SearchStartEndViewController::coordinatePoint(const platform::LocationCoordinate2D &coordinate,
                                                                  const QString &address) const
{
    return SearchStartEndModel::atCoordinate(coordinate, address, SettingManager::defaultManager());
}

// Scans once for the smallest distance and returns nullopt for an empty list. Distances 120, 45,
// 45 give the second place. A place without a distance reads as 0 and therefore beats any positive
// one.
std::optional<QVariantMap> SearchStartEndViewController::nearestPoiWithPois(const QVariantList &pois)
{
    std::optional<QVariantMap> nearest;
    qint64 best = 0;
    for (const QVariant &item : pois) {
        const QVariantMap poi = item.toMap();
        const qint64 distance = poi.value(QStringLiteral("distance")).toLongLong();
        // The first of equal distances wins.
        if (!nearest || distance < best) {
            nearest = poi;
            best = distance;
        }
    }
    return nearest;
}

// Builds the point from the best description available: the nearest place, then the address, then
// the bare coordinate. The float arguments are ignored in favour of the coordinate kept in
// m_pending, which has not been narrowed to float.
void SearchStartEndViewController::didGeocodeLocation(KorvGeocoder *, float, float, const QString &identifier,
                                                      const AddressComponentsPtr &components, const std::optional<QVariantList> &pois)
{
    // Reverses the QString::number(type) sent with the request; an identifier other than "1"
    // counts as the start.
    const int type = identifier == QStringLiteral("1") ? 1 : 0;
    const std::optional<platform::LocationCoordinate2D> asked = m_pending[type];
    if (!asked)
        return; // an answer after the timeout already settled this row
    SearchStartEndModel model;
    if (pois && !pois->isEmpty()) {
        // Places come in the service's BD-09; the model converts them to WGS-84.
        model = SearchStartEndModel::initWithDictionary(*nearestPoiWithPois(*pois));
    } else if (components) {
        model = coordinatePoint(*asked, components->formatted_address);
        // The shorter component replaces the name only when it has text, so an empty one leaves
        // the name that coordinatePoint produced.
        if (!components->address.isEmpty())
            model.name = components->address;
    } else {
        model = coordinatePoint(*asked, KRLocalizedString(QStringLiteral("位置坐标")));
    }
    finishGeocode(type, model);
}

// A failure gives the same point as a timeout, without waiting for the timer. It is ignored when
// the row no longer waits.
void SearchStartEndViewController::baiduGeocodeLocationFailed(KorvGeocoder *, float, float, const QString &identifier)
{
    const int type = identifier == QStringLiteral("1") ? 1 : 0;
    if (const auto asked = m_pending[type])
        finishGeocode(type, coordinatePoint(*asked, KRLocalizedString(QStringLiteral("位置坐标"))));
}

// Common end of an answer, a failure and a timeout. Whichever comes first clears the pending
// coordinate and the timer, so the others find nothing to do for that request.
void SearchStartEndViewController::finishGeocode(int type, const SearchStartEndModel &model)
{
    m_pending[type].reset();
    if (m_timeouts[type]) {
        platform::Dispatch::cancel(m_timeouts[type]);
        m_timeouts[type] = 0;
    }
    setSearchPointType(type, model);
}

// Shows the point in its row and stores it as start or end, which also updates the search button.
void SearchStartEndViewController::setSearchPointType(int type, const SearchStartEndModel &model)
{
    m_selectPointView->updateViewWithType(type, true, model);
    if (type == 1)
        setCurrentEndPointModel(model);
    else
        setCurrentStartPointModel(model);
    // The position filled in automatically stays out of the history. The flag is set by the first
    // pick or history choice and is not reset afterwards, so points that arrive later are stored.
    if (m_isManualSelectPoint) {
        m_startEndCoreData.insertItem(model, model.updateTime);
        reloadHistory();
    }
}

// Remembers the row before opening the picker, because the picked coordinate comes back without a
// type and geocodeCoordinate reads it from the member.
void SearchStartEndViewController::selectPointViewSelectPointType(SelectPointView *, int type)
{
    m_currentSelectPointType = type;
    // One picker at a time: a second tap while it opens does not stack another.
    platform::NavigationController *navigation = navigationController();
    if (!navigation || navigation->topViewController() != this)
        return;
    QPointer<SearchStartEndViewController> self(this);
    NavigationRoutes::shared().pickPosition(this, KRLocalizedString(type == 0 ? QStringLiteral("选择起点") : QStringLiteral("选择终点")),
                                     KRLocalizedString(QStringLiteral("选择当前位置")),
                                     [self](const platform::LocationCoordinate2D &picked) {
                                         if (self)
                                             self->didSelectCoordinate(picked);
                                     });
}

void SearchStartEndViewController::didSelectCoordinate(const platform::LocationCoordinate2D &coordinate)
{
    // Set before the geocoding, since setSearchPointType checks it when the result arrives and
    // decides whether to store the place.
    m_isManualSelectPoint = true;
    geocodeCoordinate(coordinate);
    if (navigationController())
        navigationController()->popToViewController(this, true);
}

void SearchStartEndViewController::selectPointViewDeletePointType(SelectPointView *, int type)
{
    // Without this, an answer still on its way would fill the row again after the user emptied it.
    // The timer may keep running, but it finds nothing pending.
    m_pending[type].reset();
    if (type == 0)
        setCurrentStartPointModel(std::nullopt);
    else
        setCurrentEndPointModel(std::nullopt);
}

void SearchStartEndViewController::selectPointHistoryCellSetPointType(SelectPointHistoryCell *, int type,
                                                                      const SearchStartEndModel &model)
{
    m_isManualSelectPoint = true;
    // The chosen place is final: a geocoding still running for this row must not replace it.
    m_pending[type].reset();
    // The argument is const, so the new time goes into a copy, and that same copy is shown, set
    // and stored.
    SearchStartEndModel used = model;
    used.updateTime = DateUtility::currentTimeStamp();
    m_selectPointView->updateViewWithType(type, true, used);
    if (type == 1)
        setCurrentEndPointModel(used);
    else
        setCurrentStartPointModel(used);
    // Stored again with its new time; the rows keep their order until the next reload.
    m_startEndCoreData.insertItem(used, used.updateTime);
}

// Asks first; the store is cleared only from the alert's confirming button. The reload that
// follows also lets numberOfSectionsInTableView hide the footer button.
void SearchStartEndViewController::cleanHistoryBtnClick()
{
    auto *alert = new QXAlertView(KRLocalizedString(QStringLiteral("sure-delte-history")), QString(),
                                  KRLocalizedString(QStringLiteral("cancel")), KRLocalizedString(QStringLiteral("sure")));
    QPointer<SearchStartEndViewController> self(this);
    alert->setOtherButtonAction([self](AlertView *) {
        if (!self)
            return;
        self->m_startEndCoreData.clearAllItems();
        self->reloadHistory();
    });
    alert->show();
}

void SearchStartEndViewController::startSearch()
{
    // The button is disabled without a point, but this method is public and can be called
    // directly. Either of the two optionals passed on may still be empty.
    if (!m_start && !m_end)
        return;
    auto *results = new StartEndResultViewController(m_start, m_end);
    results->setStyle(platform::TableView::Style::Grouped);
    results->setTitle(KRLocalizedString(QStringLiteral("起终点搜索")));
    if (navigationController())
        navigationController()->pushViewController(results, true);
}

// Gives each stored place its own section with a single row, so three places make three sections
// set apart by their headers. The clean button is shown or hidden here because the table asks for
// this count when it reloads.
int SearchStartEndViewController::numberOfSectionsInTableView(platform::TableView *)
{
    if (m_footerBtn)
        m_footerBtn->setHidden(m_startEndItems.isEmpty());
    return int(m_startEndItems.size());
}

platform::TableViewCell *SearchStartEndViewController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                             const platform::IndexPath &indexPath)
{
    SelectPointHistoryCell *cell = SelectPointHistoryCell::cellWithTableView(tableView);
    cell->setDelegate(this);
    // Indexed by section, not row, since each section has one row. For an index out of range,
    // value returns a default model instead of failing.
    cell->setStartEndModel(m_startEndItems.value(indexPath.section));
    return cell;
}
