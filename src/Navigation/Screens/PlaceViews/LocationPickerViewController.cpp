/*
 * Loads the places around the user page by page into m_items and lays a keyword search over them
 * when the user types. loadData takes the centre from the location service and requests page 1;
 * refresh and load-more ask again around that same centre, and onGetPoiResult turns the answers
 * into rows. Typing opens a results table driven by a separate LocationResultViewController, which
 * is given the same centre. Picks from both lists end in choose, which tells the delegate and pops
 * the screen.
 */
#include "Navigation/Screens/PlaceViews/LocationPickerViewController.h"

#include "Controls/Lists/VBRefreshControl.h"
#include "Controls/Overlays/LoadingViewHUD.h"
#include "Controls/Style/Palette.h"
#include "Map/Services/Location/KRLocationService.h"
#include "Map/Services/Location/KRUserLocation.h"
#include "Navigation/Screens/PlaceViews/LocationPickerCells.h"
#include "Navigation/Logic/Place/NearbyPlacePage.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewUtilities.h"
#include "Platform/UI/TableViewCell.h"
#include "Navigation/Screens/NavigationStyle.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QColor kBarBackground = Palette::color(PaletteRole::PaperBar);

using platform::keytext::text;

} // namespace

LocationPickerViewController::LocationPickerViewController(QObject *parent) : UIBaseTableViewController(parent) {}

LocationPickerViewController::~LocationPickerViewController()
{
    // The observer added in viewDidLoad captures this, so it must go before the object does.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

void LocationPickerViewController::loadView()
{
    UIBaseTableViewController::loadView();
    auto *header = new QWidget;
    header->setFixedHeight(44);
    header->setAutoFillBackground(true);
    QPalette palette = header->palette();
    palette.setColor(QPalette::Window, kBarBackground);
    header->setPalette(palette);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(8, 7, 8, 7);
    m_searchBar = new QLineEdit(header);
    m_searchBar->setPlaceholderText(text("搜索附近位置"));
    m_searchBar->setClearButtonEnabled(true);
    m_searchBar->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid %1; border-radius: 5px; background: white;"
                                              " padding: 0 8px; selection-background-color: %2; }").arg(Palette::css(NavigationStyle::locationPickerFieldRim()), Palette::css(PaletteRole::Brand)));
    m_cancelButton = new QPushButton(text("取消"), header);
    m_cancelButton->setFlat(true);
    m_cancelButton->setStyleSheet(QStringLiteral("QPushButton { border: none; color: %1; padding: 0 6px; }").arg(Palette::css(PaletteRole::Brand)));
    m_cancelButton->hide();
    row->addWidget(m_searchBar, 1);
    row->addWidget(m_cancelButton);
    tableView()->setTableHeaderView(header);
    tableView()->setBackgroundColor(kBarBackground);
    tableView()->setKeyboardDismissMode(platform::ScrollView::KeyboardDismissMode::OnDrag);
    // textEdited reports the user's edits and not clear(), so ending a search does not start a new
    // one. The results table has to exist first, since startSearchKey shows its loading view in
    // it.
    connect(m_searchBar, &QLineEdit::textEdited, this, [this](const QString &t) {
        searchBarShouldBeginEditing();
        searchBarTextDidChange(t);
    });
    connect(m_searchBar, &QLineEdit::returnPressed, this, [this] {
        searchBarShouldBeginEditing();
        searchBarTextDidChange(m_searchBar->text());
    });
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { searchDisplayControllerDidEndSearch(); });
    setupRefrshControl();
    setupLoadMoreControl();
}

void LocationPickerViewController::viewDidLoad()
{
    UIBaseTableViewController::viewDidLoad();
    insetBelowTranslucentNavigationBar();
    setTitle(text("搜索地址"));
    loadData();
    // When loadData finds no position it returns without a request; this notification then gives
    // it another try. With a position known, it restarts the list at page 1 around that position.
    platform::NotificationCenter::defaultCenter().addObserver(this, KRDidUpdateDistricNote, nullptr,
                                                              [this](const platform::Notification &) { loadData(); });
}

void LocationPickerViewController::viewDidLayoutSubviews()
{
    UIBaseTableViewController::viewDidLayoutSubviews();
    // The results lie over the list, under the bar and the search field.
    if (m_resultsTable) {
        platform::NavigationController *navigation = navigationController();
        const bool underBar = navigation && !navigation->isNavigationBarHidden() && navigation->navigationBar()->isTranslucent();
        // 44 is the height of the search header made in loadView; the two must change together, or
        // the table covers the field or leaves a gap.
        const int top = (underBar ? platform::kStatusBarHeight + platform::kNavigationBarHeight : 0) + 44;
        m_resultsTable->setGeometry(view()->rect().adjusted(0, top, 0, 0));
    }
}

// Moves the centre and starts at page 1 when a position is known. Otherwise it sends no request,
// turns to the location service instead, and leaves the rows as they are.
void LocationPickerViewController::loadData()
{
    KRLocationService &service = KRLocationService::sharedService();
    KRUserLocation *user = service.userLocation();
    if (user && user->location()) {
        if (LoadingViewHUD *hud = LoadingViewHUD::showInView(tableView(), 64))
            hud->setTitle(text("正在搜索附近位置..."));
        m_coordinate = user->location()->coordinate();
        loadDataAtIndex(1);
        return;
    }
    if (service.status() > 1)
        service.makeSureLocationServiceCanUseWithWarning(true);
    else
        service.startUserLocationService();
}

void LocationPickerViewController::loadDataAtIndex(qint32 page)
{
    requestNearbyPlacePage(m_poiSearch, m_pageIndex, this, m_coordinate, page, kPageCapacity, kRadius, std::nullopt);
}

void LocationPickerViewController::refreshControlDidTriggerRefresh(VBRefreshControl *)
{
    loadDataAtIndex(1);
}

void LocationPickerViewController::korvaneLoadMoreControlDidTriggerLoadMore(KorvaneLoadMoreControl *)
{
    loadDataAtIndex(m_pageIndex + 1);
}

void LocationPickerViewController::onGetPoiResult(KRPoiSearch *search, const KRPoiResultPtr &result, const std::optional<KRError> &)
{
    // An answer from a search object that has since been replaced would mix into the wrong page,
    // so it is dropped.
    if (search != m_poiSearch.get())
        return;
    LoadingViewHUD::hideInView(tableView(), false);
    if (refreshControl())
        refreshControl()->refreshControlDidFinishedLoading(tableView());
    // Page 1 replaces the list and puts the empty pointer for the no-place row at index 0; later
    // pages are appended behind it. A null result counts as an empty page, so that row stands even
    // when no places came.
    if (m_pageIndex == 1) {
        m_items.clear();
        m_items.append(nullptr);
    }
    const QList<KRPoiInfoPtr> places = result ? result->poiInfoList() : QList<KRPoiInfoPtr>();
    m_items.append(places);
    tableView()->reloadData();
    // Fewer than 20 places mean the last page: 20 keep load-more going, 7 end it. The no-place row
    // does not count, as places holds just the answer.
    if (loadMoreControl())
        loadMoreControl()->korvaneLoadMoreControlDidLoadAll(places.size() < kPageCapacity, tableView());
}

int LocationPickerViewController::numberOfRowsInSection(platform::TableView *, int)
{
    return int(m_items.size());
}

platform::TableViewCell *LocationPickerViewController::cellForRowAtIndexPath(platform::TableView *table,
                                                                            const platform::IndexPath &indexPath)
{
    const KRPoiInfoPtr poi = m_items.value(indexPath.row);
    if (!poi) {
        platform::TableViewCell *cell = table->dequeueReusableCellWithIdentifier(QStringLiteral("cell1"));
        if (!cell) {
            cell = new platform::TableViewCell(platform::TableViewCell::Style::Default, QStringLiteral("cell1"));
            cell->textLabel()->setStyleSheet(QStringLiteral("color: %1;").arg(Palette::css(PaletteRole::TextWarm)));
            cell->setAccessoryType(platform::TableViewCell::AccessoryType::DisclosureIndicator);
        }
        cell->textLabel()->setText(text("不显示位置"));
        return cell;
    }
    auto *cell = qobject_cast<LocationPickerCell *>(table->dequeueReusableCellWithIdentifier(QStringLiteral("cellIdentifier")));
    if (!cell)
        cell = new LocationPickerCell(QStringLiteral("cellIdentifier"));
    cell->setPoi(poi);
    // setPoi has just cleared the green, so this must follow it. Matching is by name: places that
    // share the original name are all marked.
    cell->setSelectPoi(!m_originLocationString.isEmpty() && m_originLocationString == poi->name());
    return cell;
}

void LocationPickerViewController::didSelectRowAtIndexPath(platform::TableView *, const platform::IndexPath &indexPath)
{
    if (indexPath.row < 0 || indexPath.row >= m_items.size())
        return;
    choose(m_items.at(indexPath.row));
}

void LocationPickerViewController::choose(const KRPoiInfoPtr &poi)
{
    // The delegate may destroy this screen during the call, so the guard is checked before a
    // member is used again.
    QPointer<LocationPickerViewController> self(this);
    if (m_delegate)
        m_delegate->viewControllerDidSelectedWithPoi(this, poi);
    if (self && navigationController())
        navigationController()->popViewController(true);
}

LocationResultViewController *LocationPickerViewController::resultViewController()
{
    if (!m_resultViewController) {
        m_resultViewController = std::make_unique<LocationResultViewController>();
        m_resultViewController->setDelegate(this);
    }
    // Set on each call, so a keyword search started after the centre moved uses the new one.
    m_resultViewController->setCoordinate(m_coordinate);
    return m_resultViewController.get();
}

void LocationPickerViewController::searchBarShouldBeginEditing()
{
    // This runs for each edit; an open table means the search is already set up.
    if (m_resultsTable)
        return;
    auto *results = new platform::TableView(platform::TableView::Style::Plain, view());
    results->setBackgroundColor(Qt::white);
    m_resultsTable = results;
    // Gives the new table its geometry now, because setTableView reads its width for the load-more
    // footer.
    viewDidLayoutSubviews();
    results->show();
    results->raise();
    resultViewController()->setTableView(results);
    m_cancelButton->show();
}

void LocationPickerViewController::searchBarTextDidChange(const QString &typed)
{
    resultViewController()->startSearchKey(typed);
}

void LocationPickerViewController::searchDisplayControllerDidEndSearch()
{
    // The controller goes first, while the table is still there, so that its destructor can detach
    // it as data source and delegate. m_resultsTable is emptied at once, before the deferred
    // deletion, which lets the next edit build a new table.
    m_resultViewController.reset();
    if (m_resultsTable) {
        m_resultsTable->hide();
        m_resultsTable->deleteLater();
        m_resultsTable = nullptr;
    }
    if (m_searchBar) {
        m_searchBar->clear();
        m_searchBar->clearFocus();
    }
    if (m_cancelButton)
        m_cancelButton->hide();
}

void LocationPickerViewController::resultViewControllerDidSelectedWithPoi(LocationResultViewController *, const KRPoiInfoPtr &poi)
{
    choose(poi);
}
