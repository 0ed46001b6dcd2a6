/*
 * Runs the outing search list: it settles on a city or a keyword, asks the server for one page at
 * a time and shows the outcome as rows or as an empty-list message. Choices from the bar, the
 * drop-down, the toggle and the city picker are written into m_searchCondition first, and
 * refreshControl() then leads to refreshData() and requestDataWithIndex(). A reply is accepted if
 * its serial is still the current one, and requestDataSuccessWithResponse() merges it into
 * m_activityList, which the table methods read. The views must be built before the first refresh,
 * because refreshData() does nothing until m_hasSetupDataAndViews is set.
 */
#include "Outings/Screens/SearchList/DiscoverActivityViewController.h"

#include "Base/Network/InternetReachability.h"
#include "Controls/Buttons/KRButton.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Overlays/LoadingViewHUD.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Account/Services/AccountManager.h"
#include "Account/Services/LoginManager.h"
#include "Map/Services/Location/KRLocationService.h"
#include "Map/Services/Location/KRUserLocation.h"
#include "Navigation/Services/Districts/AreaDataManager.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewUtilities.h"
#include "Navigation/NavigationRoutes.h"
#include "Outings/OutingsRoutes.h"
#include "Profile/ProfileRoutes.h"
#include "Outings/Services/Business/KRActivityMemberInfo.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

// Used when no city is remembered. locationName() does not write it to the user defaults, so the
// position can still decide the city on the next start.
const QString kDefaultCity = QStringLiteral("广州");
const QString kSearchTips = QStringLiteral("没有找到相关的活动");
// The empty-list text while just a city has been chosen; a keyword, a filter or the friends toggle
// switches the text to kSearchTips.
const QString kCityTips = QStringLiteral("当前城市没有活动\n做第一个活动的发布者");

} // namespace

DiscoverActivityViewController::DiscoverActivityViewController(QObject *parent)
    : UIBaseTableViewController(parent)
{
    m_geocoder.setDelegate(this);
}

DiscoverActivityViewController::~DiscoverActivityViewController()
{
    // The delegate goes first, so that cancelling the geocoder cannot call back into an object
    // that is being destroyed.
    m_geocoder.setDelegate(nullptr);
    m_geocoder.cancel();
    // A QPointer to this object is still set while this body runs, so the raised serial is what
    // makes a callback fired by cancel() return early.
    ++m_requestSerial;
    if (m_operation)
        m_operation->cancel();
    // The views are held by QPointer and may already be gone. Those still alive must drop their
    // plain delegate pointers before this object ends.
    if (m_toolBarView)
        m_toolBarView->setDelegate(nullptr);
    if (m_popupView)
        m_popupView->setDelegate(nullptr);
    if (m_optionView) {
        m_optionView->setDataSource(nullptr);
        m_optionView->setDelegate(nullptr);
    }
}

// The engine is created on first use and then kept, so requests of this controller share one
// engine that lives as long as the controller.
HttpClientEngine &DiscoverActivityViewController::httpClient()
{
    if (!m_httpClient)
        m_httpClient = std::make_unique<HttpClientEngine>();
    return *m_httpClient;
}

QString DiscoverActivityViewController::cityTips() const
{
    return KRLocalizedString(kCityTips);
}

// More than a getter: the first call also fills the search address in city mode, sets the city's
// empty-list text and, when a stored name exists, marks the city as selected. Later calls return
// the cached name without reading the user defaults again.
QString DiscoverActivityViewController::locationName()
{
    if (!m_locationName) {
        const QString stored = platform::UserDefaults::standardUserDefaults().stringForKey(kLocationNameKey);
        if (!stored.isEmpty()) {
            m_locationName = stored;
            m_hasSelectedLocation = true;
        } else {
            m_locationName = KRLocalizedString(kDefaultCity);
        }
        if (!isKeywordMode())
            m_searchCondition.address = *m_locationName;
        m_emptyDataTips = cityTips();
    }
    return *m_locationName;
}

// Changes the name and, in city mode, the search address. It neither stores the name nor updates
// the button nor searches; setAreaName() does those. In keyword mode the address stays untouched,
// so the search is not narrowed to a city.
void DiscoverActivityViewController::setLocationName(const QString &name)
{
    m_locationName = name;
    if (!isKeywordMode())
        m_searchCondition.address = name;
}

void DiscoverActivityViewController::setAreaName(const QString &name)
{
    if (name.isEmpty())
        return;
    // The name must be in the search condition before refreshControl() runs, since the request
    // copies the condition's values when it is built.
    setLocationName(name);
    if (m_locationButton)
        m_locationButton->setTitle(name, KRButton::Normal);
    refreshControl();
    platform::UserDefaults::standardUserDefaults().setObject(name, kLocationNameKey);
    // The text is read when a reply shows the empty view, so setting it after the refresh has
    // started is in time as long as the reply arrives later.
    m_emptyDataTips = cityTips();
}

// The order matters: setupNavBar() copies a preset keyword into the condition, setupTableView()
// supplies the refresh control, and setupData() comes last because it may start the first request
// at once. The ready flag is set before it, or that request would be dropped by refreshData().
// With delayed setup nothing is built here.
void DiscoverActivityViewController::viewDidLoad()
{
    UIBaseTableViewController::viewDidLoad();
    if (m_needDelaySetupViews)
        return;
    m_hasSetupDataAndViews = true;
    setupNavBar();
    setupToolView();
    setupTableView();
    setupBackToTopBtn();
    setupData();
}

double DiscoverActivityViewController::barBottom() const
{
    // Under a see-through bar the view starts at the top of the window.
    platform::NavigationController *navigation = const_cast<DiscoverActivityViewController *>(this)->navigationController();
    if (!navigation || navigation->isNavigationBarHidden() || !navigation->navigationBar()->isTranslucent())
        return 0;
    return platform::kStatusBarHeight + platform::kNavigationBarHeight;
}

// The filter bar takes its 44 points as soon as it exists; without it the table starts directly at
// barBottom(). The table and the drop-down both use this value, so they stay aligned.
double DiscoverActivityViewController::tableTop() const
{
    return barBottom() + (m_toolBarView ? kFilterBarHeight : 0);
}

void DiscoverActivityViewController::viewDidLayoutSubviews()
{
    UIBaseTableViewController::viewDidLayoutSubviews();
    if (m_needDelaySetupViews || !m_hasSetupDataAndViews)
        return;
    // Geometry is worked out again from the current view size on each layout, which also places
    // the drop-down if it has been created. Heights are held at 0 or more, for a view shorter than
    // the bars above the table.
    const int top = int(tableTop());
    const int w = view()->width();
    if (m_toolBarView) {
        const int barTop = int(barBottom());
        m_toolBarView->setGeometry(0, barTop, w, kFilterBarHeight);
        m_toolBarView->raise();
        if (m_friendJoinButton) {
            // The toggle covers the fourth, untitled segment and leaves one point free at its left
            // and top. For a width of 400 it starts at 301 and is 99 wide, ending at the right
            // edge, and it is 43 high in the 44-point bar.
            m_friendJoinButton->setGeometry(w * 3 / 4 + 1, barTop + 1, w / 4 - 1, kFilterBarHeight - 1);
            m_friendJoinButton->raise();
        }
    }
    if (platform::TableView *table = tableView())
        table->setGeometry(0, top, w, qMax(0, view()->height() - top));
    if (m_popupView)
        m_popupView->setGeometry(0, top, w, qMax(0, view()->height() - top));
    if (m_backToTopButton) {
        // The 50-point button keeps 25 from the right edge and 15 from the bottom, the same place
        // setupBackToTopBtn() gives it at first.
        m_backToTopButton->setGeometry(w - 25 - 50, view()->height() - 15 - 50, 50, 50);
        m_backToTopButton->raise();
    }
}

void DiscoverActivityViewController::setupNavBar()
{
    auto *bar = new QLineEdit;
    bar->setObjectName(QStringLiteral("SearchActivityBar"));
    bar->setFixedSize(200, 30);
    bar->setPlaceholderText(KRLocalizedString(QStringLiteral("搜索活动")));
    bar->setClearButtonEnabled(true);
    bar->setStyleSheet(QStringLiteral("QLineEdit { background: white; border: none; border-radius: 5px; padding: 0 6px; }"));
    connect(bar, &QLineEdit::returnPressed, this, [this] {
        if (m_searchBar)
            searchWithKeyword(m_searchBar->text());
    });
    m_searchBar = bar;
    navigationItem()->setTitleView(bar);
    // A preset keyword is copied into the condition here, but no search starts; setupData() does
    // that. The early return also means keyword mode has no city button, so m_locationButton stays
    // null and its users test for that.
    if (isKeywordMode()) {
        bar->setText(m_perSearchKeyWord);
        m_searchCondition.keyword = m_perSearchKeyWord;
        m_emptyDataTips = KRLocalizedString(kSearchTips);
        return;
    }
    auto *button = new KRButton;
    button->setObjectName(QStringLiteral("activityLocationButton"));
    button->setFixedSize(70, 44);
    button->setImage(Icons::image(IconId::Location, 16, Palette::color(PaletteRole::OnBrand)), KRButton::Normal);
    // This call is what first loads the remembered or default city into the search condition.
    button->setTitle(locationName(), KRButton::Normal);
    button->setTitleColor(Palette::color(PaletteRole::OnBrand), KRButton::Normal);
    button->setTitleColor(Palette::color(PaletteRole::DisabledText), KRButton::Highlighted);
    QFont font;
    font.setPixelSize(KitStyle::fontSize(FontRole::Title));
    button->setTitleFont(font);
    connect(button, &QAbstractButton::clicked, this, [this] { locationBtnClick(); });
    m_locationButton = button;
    navigationItem()->setRightBarButtonItem(new platform::BarButtonItem(button));
}

void DiscoverActivityViewController::setupToolView()
{
    // The fourth item is left empty because the friends toggle lies on top of it.
    // didSelectedAtIndex() ignores that index, so the segment opens no drop-down.
    auto *bar = new CustomSegmentView(QRectF(0, 0, view()->width(), kFilterBarHeight), view());
    bar->setItems({KRLocalizedString(QStringLiteral("时间")), KRLocalizedString(QStringLiteral("类型")),
                   KRLocalizedString(QStringLiteral("费用")), QString()});
    bar->setDelegate(this);
    bar->setStyleSheet(QStringLiteral("CustomSegmentView { border-top: 0.3px solid %1; }")
                           .arg(Palette::color(PaletteRole::Separator).name()));
    bar->show();
    m_toolBarView = bar;

    auto *toggle = new QPushButton(KRLocalizedString(QStringLiteral("好友参加")), view());
    toggle->setObjectName(QStringLiteral("friendJoinButton"));
    toggle->setCheckable(true);
    toggle->setLayoutDirection(Qt::RightToLeft); // the mark right of the title
    QIcon mark;
    mark.addPixmap(QPixmap::fromImage(Icons::image(IconId::CheckBoxOff, 16)), QIcon::Normal, QIcon::Off);
    mark.addPixmap(QPixmap::fromImage(Icons::image(IconId::CheckBoxOn, 16, Palette::color(PaletteRole::Brand))),
                   QIcon::Normal, QIcon::On);
    toggle->setIcon(mark);
    toggle->setStyleSheet(QStringLiteral("QPushButton { background: white; border: none; color: %2; font-size: %1; }")
                              .arg(KitStyle::cssFontSize(FontRole::Body))
                              .arg(Palette::color(PaletteRole::TextDarkGrey).name()));
    // The toggle flips only once the login check lets it.
    connect(toggle, &QPushButton::clicked, this, [this, toggle] {
        // Qt has already flipped a checkable button when clicked arrives, so the flip is undone
        // here and friendJoinBtnClick() makes it again after the login check. From off: Qt turns
        // it on, this line turns it off, and the handler turns it on if the user is logged in.
        // setChecked() does not emit clicked, so the handler is not entered twice.
        toggle->setChecked(!toggle->isChecked());
        friendJoinBtnClick();
    });
    toggle->show();
    m_friendJoinButton = toggle;
}

void DiscoverActivityViewController::setupTableView()
{
    platform::TableView *table = tableView();
    table->setTableFooterView(new QWidget);
    table->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    table->setBackgroundColor(Qt::white);
    table->setRowHeight(DiscoverActivityTableCell::rowHeight(view()->width()));
    // The qualified name is needed because this class's own refreshControl() starts a refresh and
    // hides the base class's getter.
    if (!UIBaseTableViewController::refreshControl())
        setupRefrshControl();
    setupLoadMoreControl();
}

void DiscoverActivityViewController::setupBackToTopBtn()
{
    auto *button = new QPushButton(view());
    button->setObjectName(QStringLiteral("backToTopButton"));
    button->setIcon(QIcon(QPixmap::fromImage(Icons::image(IconId::DiscoverBackToTop, 50))));
    button->setIconSize(QSize(50, 50));
    button->setFlat(true);
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    button->setGeometry(view()->width() - 75, view()->height() - 65, 50, 50);
    button->hide();
    connect(button, &QPushButton::clicked, this, [this] { backToTopBtnClick(); });
    m_backToTopButton = button;
}

void DiscoverActivityViewController::backToTopBtnClick()
{
    tableView()->setContentOffset(QPointF(0, 0), true);
}

// Picks the starting city in order: preset keyword (no city), remembered city, the user's
// position, then the default. With a position the first request waits for the geocoder, whose
// answer arrives in didGeocodeLocation() or baiduGeocodeLocationFailed().
void DiscoverActivityViewController::setupData()
{
    if (isKeywordMode()) {
        refreshControl();
        return;
    }
    const QString name = locationName();
    if (!name.isEmpty() && m_hasSelectedLocation) {
        setAreaName(name);
        return;
    }
    KRUserLocation *user = KRLocationService::sharedService().userLocation();
    const platform::LocationCoordinate2D coordinate = user ? user->coordinate() : platform::kLocationCoordinate2DInvalid;
    // A position of exactly (0, 0) counts as no position. One zero alone is accepted, so (0,
    // 113.3) would still be looked up.
    if (coordinate.isValid() && (coordinate.latitude != 0 || coordinate.longitude != 0)) {
        m_geocoder.reverseGeocodeByBaidu(float(coordinate.latitude), float(coordinate.longitude), QString(), false);
        return;
    }
    refreshControl();
}

// The locality is looked up in the district data, and the name found there is what gets stored and
// searched, not the geocoder's spelling. Without a locality or a matching district the city
// already in the condition is searched.
void DiscoverActivityViewController::didGeocodeLocation(KorvGeocoder *, float, float, const QString &,
                                                        const AddressComponentsPtr &components,
                                                        const std::optional<QVariantList> &)
{
    const QString locality = components ? components->locality : QString();
    if (locality.isEmpty()) {
        refreshControl();
        return;
    }
    AreaDataManager areas;
    const NSAreaModelPtr area = areas.areaModelWithName(locality);
    m_hasSelectedLocation = true;
    if (area)
        setAreaName(area->areaName());
    else
        refreshControl();
}

void DiscoverActivityViewController::baiduGeocodeLocationFailed(KorvGeocoder *, float, float, const QString &)
{
    // No city from the position: the remembered or default one is searched instead.
    refreshControl();
}

void DiscoverActivityViewController::didPickCity(const QString &cityName)
{
    setAreaName(cityName);
    m_hasSelectedLocation = true;
}

void DiscoverActivityViewController::locationBtnClick()
{
    // The picker may answer after this screen has been destroyed, so its callback holds a QPointer
    // and does nothing once that is null.
    QPointer<DiscoverActivityViewController> self(this);
    NavigationRoutes::shared().presentOutingCityPicker(this, [self](const QString &cityName) {
        if (self)
            self->didPickCity(cityName);
    });
    hidePopup();
    if (m_searchBar)
        m_searchBar->clearFocus();
}

void DiscoverActivityViewController::refreshControl()
{
    // With delayed setup the refresh control is bypassed and refreshData(), which a subclass may
    // override, is called directly. The flag is cleared afterwards, so later calls take the normal
    // way below.
    if (m_needDelaySetupViews) {
        refreshData();
        m_needDelaySetupViews = false;
        return;
    }
    VBRefreshControl *control = UIBaseTableViewController::refreshControl();
    // A control already spinning keeps its insets; the new request replaces the running one.
    if (!control || control->isSetInsets() || !isViewLoaded())
        refreshData();
    else
        control->refreshControlDidStartLoading(tableView());
}

void DiscoverActivityViewController::refreshControlDidTriggerRefresh(VBRefreshControl *)
{
    refreshData();
}

void DiscoverActivityViewController::korvaneLoadMoreControlDidTriggerLoadMore(KorvaneLoadMoreControl *)
{
    loadMoreData();
}

// Starts again at page 1. The rows on screen stay until the new first page has arrived
// successfully, so a failed refresh does not empty the list.
void DiscoverActivityViewController::refreshData()
{
    if (!m_hasSetupDataAndViews)
        return;
    hideEmptyView();
    m_pageIndex = 1;
    requestDataWithIndex(1);
}

void DiscoverActivityViewController::loadMoreData()
{
    // The page is advanced before the request, and a failure takes it back. After page 2, a failed
    // request for page 3 returns the index to 2, and the next load-more asks for 3 again.
    ++m_pageIndex;
    requestDataWithIndex(m_pageIndex);
}

void DiscoverActivityViewController::requestDataWithIndex(qint64 page)
{
    QVariantMap parameters = m_searchCondition.dict();
    // These keys are inserted after the filters, so they win if the condition's dictionary holds
    // the same names.
    parameters.insert(QStringLiteral("userId"), AccountManager::currentLoginUid());
    parameters.insert(QStringLiteral("currPageIndex"), page);
    parameters.insert(QStringLiteral("pageSize"), kPageSize);
    // The running request is replaced; its callback then reports nothing.
    const quint64 serial = ++m_requestSerial;
    // The serial is raised before cancelling, so a callback fired by cancel() already carries an
    // outdated number. With request 5 running, the new one becomes 6 and a reply marked 5 is
    // ignored.
    if (m_operation)
        m_operation->cancel();
    QPointer<DiscoverActivityViewController> self(this);
    m_operation = httpClient().httpRequest(
        kListPath, parameters, QVariant(), false, [self, serial, page](const QVariant &, const QVariant &response, bool success) {
            if (!self || serial != self->m_requestSerial)
                return;
            self->m_operation.reset();
            ViewProgress::stopLoading(self->view());
            if (VBRefreshControl *control = self->UIBaseTableViewController::refreshControl())
                control->refreshControlDidFinishedLoading(self->tableView());
            // Set on failure too, so that a failed first request can show the empty view with its
            // offline text.
            self->m_listLoaded = true;
            // A successful transfer whose body is not a map is handled like a network failure.
            if (success && response.typeId() == QMetaType::QVariantMap) {
                self->requestDataSuccessWithResponse(response.toMap(), page);
            } else {
                ViewProgress::showMessage(self->view(), KRLocalizedString(QStringLiteral("网络不给力哦")));
                // A failed next page is asked for again by the next load-more.
                if (page > 1 && self->m_pageIndex == page)
                    --self->m_pageIndex;
                if (KorvaneLoadMoreControl *more = self->loadMoreControl())
                    more->korvaneLoadMoreControlDidLoadAll(false, self->tableView());
            }
            // Runs after success and failure alike; it also removes the message again when there
            // are rows.
            self->showEmptyView();
        });
}

void DiscoverActivityViewController::requestDataSuccessWithResponse(const QVariantMap &response, qint64 page)
{
    // A reply without errCode reads as 0 and is therefore taken as success. Any other code shows
    // the server's message, or a general one if that is empty, and leaves the rows as they are.
    const qint64 code = response.value(QStringLiteral("errCode")).toLongLong();
    if (code != 0) {
        const QString message = response.value(QStringLiteral("errMsg")).toString();
        ViewProgress::showMessage(view(), message.isEmpty() ? KRLocalizedString(QStringLiteral("加载失败")) : message);
        if (page > 1 && m_pageIndex == page)
            --m_pageIndex;
        if (KorvaneLoadMoreControl *more = loadMoreControl())
            more->korvaneLoadMoreControlDidLoadAll(false, tableView());
        return;
    }
    const QVariantList infos = response.value(QStringLiteral("outingBriefInfos")).toList();
    // The first page replaces the list, and later pages are appended. An empty first page hides
    // the load-more control, and the next non-empty first page shows it again.
    if (page == 1) {
        m_activityList.clear();
        if (KorvaneLoadMoreControl *more = loadMoreControl())
            more->setHidden(infos.isEmpty());
        m_isEmptyResult = infos.isEmpty();
    }
    for (const QVariant &element : infos) {
        const KRActivityBaseInfoPtr activity = KRActivityBaseInfo::initWithDictionary(element.toMap());
        if (!activity)
            continue;
        // Outings already listed are skipped by ID. If one is published between two requests, the
        // last row of page 1 can return as the first of page 2; the entry already in the list is
        // kept.
        const bool listed = std::any_of(m_activityList.cbegin(), m_activityList.cend(), [&](const KRActivityBaseInfoPtr &known) {
            return known->activityID == activity->activityID;
        });
        if (!listed)
            m_activityList.append(activity);
    }
    // The raw reply size decides, not the number of rows added, so skipped duplicates do not end
    // the paging. 19 entries mean the end, while 20 mean there may be more; if there are none, the
    // next page returns 0 and ends it.
    if (KorvaneLoadMoreControl *more = loadMoreControl())
        more->korvaneLoadMoreControlDidLoadAll(infos.size() < kPageSize, tableView());
    tableView()->reloadData();
}

void DiscoverActivityViewController::showEmptyView()
{
    // Before the first reply an empty list just means nothing has been loaded yet, so no message
    // is shown.
    if (!m_listLoaded || !m_activityList.isEmpty() || !isViewLoaded()) {
        hideEmptyView();
        return;
    }
    // The network state is checked at this moment and takes priority over the stored text, because
    // an empty list while offline says nothing about the search.
    const bool offline = InternetReachability().currentReachabilityStatus() == InternetReachability::NotReachable;
    EmptyDataSetView::showInView(tableView(), Icons::image(IconId::Sad, 48, PaletteRole::Separator, 1),
                                 offline ? KRLocalizedString(QStringLiteral("网络不给力")) : m_emptyDataTips);
}

void DiscoverActivityViewController::hideEmptyView()
{
    if (isViewLoaded())
        EmptyDataSetView::hideInView(tableView(), false);
}

// When nobody is logged in this shows the login prompt and returns false. The refused action is
// dropped, so the user has to repeat it after logging in.
bool DiscoverActivityViewController::checkLogin()
{
    if (AccountManager::hasLoggedIn())
        return true;
    LoginManager::showUnLoggedAlertOpeningLogin();
    return false;
}

void DiscoverActivityViewController::searchWithKeyword(const QString &text)
{
    if (m_searchBar)
        m_searchBar->clearFocus();
    // Trimming just decides whether the text is blank; a blank text removes the keyword from the
    // condition. The chosen city and filters stay in force. The mode also stays, as it depends on
    // the preset keyword and not on the text typed here.
    if (text.trimmed().isEmpty())
        m_searchCondition.keyword.reset();
    else
        m_searchCondition.keyword = text; // sent as typed
    refreshControl();
    m_emptyDataTips = KRLocalizedString(kSearchTips);
}

void DiscoverActivityViewController::friendJoinBtnClick()
{
    if (!checkLogin())
        return;
    // The new state comes from the button when there is one, else from the condition, and is
    // written to both so that they agree.
    const bool selected = m_friendJoinButton ? !m_friendJoinButton->isChecked() : !m_searchCondition.isFriendJoin;
    if (m_friendJoinButton)
        m_friendJoinButton->setChecked(selected);
    m_searchCondition.isFriendJoin = selected;
    refreshControl();
    hidePopup();
    if (m_searchBar)
        m_searchBar->clearFocus();
    m_emptyDataTips = KRLocalizedString(kSearchTips);
}

// Built on first use, at the table's current position. The option view is created together with
// it, so code that needs m_optionView has to call this first, as didSelectedAtIndex() does.
SearchOptionPopupView *DiscoverActivityViewController::popupView()
{
    if (!m_popupView) {
        const int top = int(tableTop());
        auto *popup = new SearchOptionPopupView(QRect(0, top, view()->width(), qMax(0, view()->height() - top)), view());
        popup->setDelegate(this);
        auto *options = new SearchActivityOptionView;
        options->setDataSource(this);
        options->setDelegate(this);
        popup->setOptionView(options);
        popup->show();
        m_popupView = popup;
        m_optionView = options;
    }
    return m_popupView;
}

void DiscoverActivityViewController::hidePopup()
{
    if (m_popupView)
        m_popupView->hideWithAnimated(true);
}

void DiscoverActivityViewController::didSelectedAtIndex(CustomSegmentView *, quint64 index)
{
    if (index > 2)
        return;
    popupView()->raise();
    popupView()->showWithAnimated(true);
    // The segment index doubles as the option type: 0 is time, 1 is type and 2 is fee, as
    // itemsWithType() and didChooseType() expect.
    m_optionView->setOptionType(qint8(index));
    if (m_searchBar)
        m_searchBar->clearFocus();
}

void DiscoverActivityViewController::segmentViewCancelSelectIndex(CustomSegmentView *)
{
    hidePopup();
}

// Dismissing the drop-down clears the bar's selection, while deselecting a segment hides the
// drop-down, so the two are kept in step from either side.
void DiscoverActivityViewController::searchOptionPopupViewCancelSelectOption(SearchOptionPopupView *)
{
    if (m_toolBarView)
        m_toolBarView->cancelSelected();
}

QStringList DiscoverActivityViewController::itemsWithType(SearchActivityOptionView *, qint8 type)
{
    if (type == 0)
        return SearchActivityTimeOption::searchActivityTimeOptions();
    if (type == 1)
        return KRActivityBaseInfo::activityTypeNameArray();
    // The order is part of the request: didChooseType() uses the row's index as the fee value, so
    // AA is 1, and inserting a row would shift the values after it.
    return {KRLocalizedString(QStringLiteral("全部")), QStringLiteral("AA"), KRLocalizedString(QStringLiteral("商业")),
            KRLocalizedString(QStringLiteral("免费"))};
}

void DiscoverActivityViewController::didChooseType(SearchActivityOptionView *, qint8 type, qint64 index, const QString &title)
{
    if (!m_toolBarView)
        return;
    // A copy is edited and set back as a whole. Indexes 0 to 2 are valid because setupToolView()
    // gave the bar four items.
    QStringList items = m_toolBarView->items();
    if (type == 0) {
        if (index == SearchActivityTimeOption::Expired) {
            items[0] = title;
            m_searchCondition.isExpired = true; // the range chosen before stays
        } else {
            // The first row reads just "全部", so a fuller title is used to keep the segment telling
            // which filter it is. The type and fee branches do the same.
            items[0] = index == 0 ? KRLocalizedString(QStringLiteral("全部时间")) : title;
            const auto range = SearchActivityTimeOption::timeRangeWithOptionIndex(uint(index));
            m_searchCondition.startTime = range.first;
            m_searchCondition.endTime = range.second;
            m_searchCondition.isExpired = false;
        }
    } else if (type == 1) {
        items[1] = index == 0 ? KRLocalizedString(QStringLiteral("全部类型")) : title;
        m_searchCondition.type = index;
    } else {
        items[2] = index == 0 ? KRLocalizedString(QStringLiteral("全部费用")) : title;
        // The four fee rows give indexes 0 to 3, so narrowing to qint8 loses nothing.
        m_searchCondition.costType = qint8(quint8(index));
    }
    m_toolBarView->setItems(items);
    filterChanged();
}

void DiscoverActivityViewController::didConfirmCustomStartTime(SearchActivityOptionView *, qint64 startTime, qint64 endTime)
{
    if (!m_toolBarView)
        return;
    QStringList items = m_toolBarView->items();
    // The segment shows the name of the custom option, not the chosen dates. Both bounds go into
    // the condition unchanged, and the expired filter is switched off.
    items[0] = SearchActivityTimeOption::searchActivityTimeOptions().value(SearchActivityTimeOption::Custom);
    m_toolBarView->setItems(items);
    m_searchCondition.startTime = startTime;
    m_searchCondition.endTime = endTime;
    m_searchCondition.isExpired = false;
    filterChanged();
}

// The condition must be complete before this is called, since the refresh it starts reads it. The
// empty-list text changes as well, because an empty result may now come from the filter and not
// from the city.
void DiscoverActivityViewController::filterChanged()
{
    if (m_friendJoinButton)
        m_friendJoinButton->raise();
    hidePopup();
    refreshControl();
    m_emptyDataTips = KRLocalizedString(kSearchTips);
}

void DiscoverActivityViewController::userHeadClick(DiscoverActivityTableCell *, const KRActivityMemberBriefInfoPtr &user)
{
    if (!user)
        return;
    // Members with source 1 are opened by their ID string on the partner page; others are passed
    // on as the whole record.
    if (user->memberSource == 1)
        ProfileRoutes::shared().openPartnerUserHome(this, user->uidString);
    else
        ProfileRoutes::shared().openUserHomeWithUser(this, user);
}

int DiscoverActivityViewController::numberOfRowsInSection(platform::TableView *, int)
{
    return int(m_activityList.size());
}

platform::TableViewCell *DiscoverActivityViewController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                               const platform::IndexPath &indexPath)
{
    DiscoverActivityTableCell *cell = DiscoverActivityTableCell::cellWithTableView(tableView);
    // A row beyond the list gives a null pointer instead of an out-of-range access.
    cell->setActivity(m_activityList.value(indexPath.row));
    cell->setDelegate(this);
    return cell;
}

double DiscoverActivityViewController::heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &)
{
    return DiscoverActivityTableCell::rowHeight(view()->width());
}

void DiscoverActivityViewController::didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    openActivity(m_activityList.value(indexPath.row));
}

void DiscoverActivityViewController::openActivity(const KRActivityBaseInfoPtr &activity)
{
    if (!activity)
        return;
    // A second tap while the detail is on its way in opens nothing more.
    platform::NavigationController *navigation = navigationController();
    // When this screen is embedded in another controller, that parent is the top of the navigation
    // stack, so it counts as being in front too.
    if (navigation && navigation->topViewController() != this && navigation->topViewController() != parentViewController())
        return;
    OutingsRoutes::shared().openOuting(this, activity->activityID, activity->source);
}

void DiscoverActivityViewController::willDisplayCell(platform::TableView *, platform::TableViewCell *,
                                                     const platform::IndexPath &indexPath)
{
    // The row about to appear decides. Scrolling down to row 4, the fifth, shows the button;
    // scrolling back up hides it when row 3 appears.
    if (m_backToTopButton)
        m_backToTopButton->setVisible(indexPath.row >= kBackToTopRow);
}
