/*
 * Runs a paged track search from a start and an end point, or one of them, and lists one track per
 * table section. Loading the view starts the search at page 1, and choosing another track type
 * starts it again. Each reply goes through the success or the failure handler; the success handler
 * adds the page to m_results and then updates the map button. The map screen gets the same
 * m_results, so the list is reloaded whenever this screen appears again.
 */
#include "Tracks/Screens/Discover/StartEndResultViewController.h"

#include "Controls/Overlays/GuideMainView.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Core/Setting/SettingManager.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Profile/ProfileRoutes.h"
#include "Tracks/Screens/Discover/CloudTrackResultsTable.h"
#include "Tracks/Screens/Discover/TrackSearchMapResultViewController.h"
#include "Tracks/Screens/TracksStyle.h"

#include <QLabel>
#include <QPushButton>

namespace {
constexpr int kTipsHeight = 30;
} // namespace

StartEndResultViewController::StartEndResultViewController(const std::optional<SearchStartEndModel> &startPoint,
                                                           const std::optional<SearchStartEndModel> &endPoint, QObject *parent)
    : CloudTrackResultsViewController(parent)
    , m_start(startPoint)
    , m_end(endPoint)
{
}

// The place goes in as the end point with no start, so tipsString picks the "nearby" wording. The
// screen is created without a parent, so the caller has to take charge of it.
StartEndResultViewController *StartEndResultViewController::nearbyTracksAround(const platform::LocationCoordinate2D &coordinate,
                                                                               const QString &address)
{
    SearchStartEndModel place = SearchStartEndModel::atCoordinate(
        coordinate, address.isEmpty() ? KRLocalizedString(QStringLiteral("位置坐标")) : address,
        SettingManager::defaultManager());
    // Set after atCoordinate, so a given address replaces whatever name was made there.
    if (!address.isEmpty())
        place.name = address;
    auto *screen = new StartEndResultViewController(std::nullopt, place);
    screen->setTitle(KRLocalizedString(QStringLiteral("周边轨迹")));
    screen->setStyle(platform::TableView::Style::Grouped);
    return screen;
}

// The popup and option views can outlive this object, and they hold plain pointers to it. Clearing
// these keeps them from calling into a destroyed controller; the QPointers are null if the views
// went first.
StartEndResultViewController::~StartEndResultViewController()
{
    if (m_popupView)
        m_popupView->setDelegate(nullptr);
    if (m_optionView) {
        m_optionView->setDataSource(nullptr);
        m_optionView->setDelegate(nullptr);
    }
}

// A missing point becomes 0, 0, and that pair is what the search request and the map receive for
// it.
platform::LocationCoordinate2D StartEndResultViewController::coordinateOf(const std::optional<SearchStartEndModel> &point)
{
    return point ? point->coordinate : platform::LocationCoordinate2D{0, 0};
}

QString StartEndResultViewController::tipsString() const
{
    if (m_start && m_end) {
        // Filled one place holder at a time, so a name holding "%@" stays as it is.
        QString text = KRLocalizedString(QStringLiteral("从“%@”到“%@”的轨迹"));
        qsizetype at = text.indexOf(QStringLiteral("%@"));
        if (at >= 0) {
            text.replace(at, 2, m_start->name);
            // The search goes on behind the inserted name. In the text above the first place
            // holder is at 2; with "Park" inserted the search resumes at 6 and finds the second at
            // 9. A translation has to name the start first, since the order of place holders
            // decides.
            at = text.indexOf(QStringLiteral("%@"), at + m_start->name.size());
            if (at >= 0)
                text.replace(at, 2, m_end->name);
        }
        return text;
    }
    // The start wins if it is set, then the end; with neither the quotes stay empty.
    const QString name = m_start ? m_start->name : m_end ? m_end->name : QString();
    return KRLocalizedString(QStringLiteral("“%@”附近的轨迹")).replace(QStringLiteral("%@"), name);
}

void StartEndResultViewController::viewDidLoad()
{
    // The qualified call runs the UIBaseTableViewController version, so anything an override in
    // CloudTrackResultsViewController did would be bypassed. viewWillAppear and viewWillDisappear
    // do the same.
    UIBaseTableViewController::viewDidLoad();
    m_tipsLb = new QLabel(tipsString(), view());
    m_tipsLb->setAlignment(Qt::AlignCenter);
    m_tipsLb->setStyleSheet(QStringLiteral("color: %2; font-size: %1; background: white;"
                                           " border-bottom: 1px solid %3;").arg(KitStyle::cssFontSize(FontRole::Body)).arg(Palette::css(PaletteRole::TextSubtle), Palette::css(PaletteRole::TextFaint)));
    setupRefrshControl();
    setupLoadMoreControl();
    // The button's callback may run after this controller is gone, so it checks a guarded pointer
    // instead of capturing this.
    QPointer<StartEndResultViewController> self(this);
    m_typeBtn = new platform::BarButtonItem(KRLocalizedString(QStringLiteral("类型")), platform::BarButtonItem::Style::Plain,
                                            [self](platform::BarButtonItem *) {
                                                if (self)
                                                    self->selectType();
                                            },
                                            this);
    navigationItem()->setRightBarButtonItem(m_typeBtn);
    // Last, so that the pull controls and the tips label exist before a reply is handled.
    startToSearch();
}

void StartEndResultViewController::viewDidLayoutSubviews()
{
    const int w = view()->width(), h = view()->height();
    // Layout can run before viewDidLoad has created these views, hence the null checks.
    if (m_tipsLb)
        m_tipsLb->setGeometry(0, TracksStyle::kTopBarHeight, w, kTipsHeight);
    // The table starts below the bar and the 30 high tips line. qMax keeps the height from going
    // negative while the view is still smaller than both.
    if (platform::TableView *table = tableView())
        table->setGeometry(0, TracksStyle::kTopBarHeight + kTipsHeight, w, qMax(0, h - TracksStyle::kTopBarHeight - kTipsHeight));
    // Starts right below the bar, so the open popup covers the tips line as well as the table.
    if (m_popupView)
        m_popupView->setGeometry(0, TracksStyle::kTopBarHeight, w, qMax(0, h - TracksStyle::kTopBarHeight));
    updateMapButton();
}

void StartEndResultViewController::viewWillAppear(bool animated)
{
    UIBaseTableViewController::viewWillAppear(animated);
    // Pages fetched on the map belong to this list too.
    if (isViewLoaded()) {
        tableView()->reloadData();
        updateMapButton();
    }
}

void StartEndResultViewController::viewWillDisappear(bool animated)
{
    UIBaseTableViewController::viewWillDisappear(animated);
    // The guide hangs on the navigation controller's view, not on this screen's, so it would stay
    // over the next screen if it were not removed here. The cast gives null when no guide is up.
    if (auto *guide = qobject_cast<GuideMainView *>(m_guideView.data()))
        guide->removeFromfatherView();
}

void StartEndResultViewController::startToSearch()
{
    ViewControllerProgress::startLoadingWithText(this, KRLocalizedString(QStringLiteral("正在搜索...")));
    // The overlay started above is stopped by the reply handlers: by the success handler for page
    // 0 or 1, and by the failure handler for any page.
    searchTrackByKeyAtPage(1);
}

void StartEndResultViewController::searchTrackByKeyAtPage(quint64 page)
{
    const platform::LocationCoordinate2D start = coordinateOf(m_start);
    const platform::LocationCoordinate2D end = coordinateOf(m_end);
    QPointer<StartEndResultViewController> self(this);
    // The reply arrives later, so it reaches the controller through the guarded pointer and is
    // dropped if the screen was closed meanwhile.
    m_results->searchAssistObject().searchTrackByStartAndEndPosition(
        start.latitude, start.longitude, end.latitude, end.longitude, quint32(m_trackType), 0, 1, page, kPageSize,
        [self](qint32 code, const QString &error, quint64 pageIndex, const std::optional<QList<KorvaTrackInfoPtr>> &tracks) {
            if (!self)
                return;
            // Code 0 is success, and a success without a list counts as an empty page.
            if (code == 0)
                self->searchTrackByStartAndEndPositionResponseItems(tracks.value_or(QList<KorvaTrackInfoPtr>{}), pageIndex);
            else
                self->responseWithErrorType(code, error, pageIndex);
        });
}

void StartEndResultViewController::searchTrackByStartAndEndPositionResponseItems(const QList<KorvaTrackInfoPtr> &items,
                                                                                 quint64 currentPage)
{
    // Only a first page ends the overlay and the pull to refresh; later pages come from loading
    // more and have no overlay.
    if (currentPage <= 1) {
        ViewControllerProgress::stopLoading(this);
        if (refreshControl())
            refreshControl()->refreshControlDidFinishedLoading(tableView());
    }
    // Page 0 stops the spinners but holds nothing to show.
    if (currentPage == 0)
        return;
    // When showPage returns false, the map button and the guide are left as they were.
    if (!CloudTrackResultsTable::showPage(this, *m_results, currentPage, items))
        return;
    // Must come before showGuide, which gives up while there is no map button to point at.
    updateMapButton();
    if (!m_results->isEmpty())
        showGuide();
}

void StartEndResultViewController::showGuide()
{
    platform::UserDefaults &defaults = platform::UserDefaults::standardUserDefaults();
    // Shown only if it never was before, there is a navigation view to cover, the button exists
    // and no guide is up already.
    if (defaults.boolForKey(kGuideKey) || !navigationController() || !m_mapButton || m_guideView)
        return;
    auto *guide = new GuideMainView;
    guide->setFatherView(navigationController()->view());
    guide->setObjectName(QStringLiteral("tapToSeeMapGuide"));
    guide->showGuideView();
    auto *hint = new QLabel(KRLocalizedString(QStringLiteral("点击这里，在地图上查看轨迹")) + QStringLiteral("  \u2198"));
    hint->setObjectName(QStringLiteral("Guide_tap_to_see_map"));
    hint->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    hint->setStyleSheet(QStringLiteral("color: white; font-size: %1; font-weight: bold; background: transparent;")
                            .arg(KitStyle::cssFontSize(FontRole::Title)));
    const QSize size = hint->sizeHint();
    guide->addShowViewWithButtomView(hint, size, m_mapButton);
    // Its right end stands over the button's centre, so the whole hint stays on the screen.
    hint->move(hint->x() - size.width() / 2, hint->y());
    m_guideView = guide;
    // Stored as soon as the hint is shown, so leaving the screen without a tap does not bring it
    // back.
    defaults.setBool(true, kGuideKey);
}

// The error code and the page are ignored: every failure is handled alike, and an empty message
// shows no notice.
void StartEndResultViewController::responseWithErrorType(qint32, const QString &errMsg, quint64)
{
    // Both the overlay and the pull controls stop, so a failure leaves no spinner behind.
    ViewControllerProgress::stopLoadingAnimated(this, false);
    CloudTrackResultsTable::finishPullControls(this);
    if (!errMsg.isEmpty())
        ViewControllerProgress::showMessageWithStatus(this, errMsg, MessageStatus::Failed);
}

void StartEndResultViewController::updateMapButton()
{
    // An existing button is hidden and kept, for a later search that finds tracks.
    if (m_results->isEmpty()) {
        if (m_mapButton)
            m_mapButton->hide();
        return;
    }
    // Nothing else in this class gives m_mapButton a value. The call is repeated on every layout,
    // page and appearance, so it has to cope with a button that is already there.
    CloudTrackResultsTable::showMapButton(m_mapButton, view(), this, [this] { mapButtonClick(); });
}

// Describes the search as it stands, with the current page and track type, for the map screen to
// receive alongside the results.
QVariantMap StartEndResultViewController::searchParameter() const
{
    return {{QStringLiteral("areaId"), 0},
            {QStringLiteral("trackType"), m_trackType},
            {QStringLiteral("sortType"), 0},
            {QStringLiteral("pageIndex"), m_results->currentPage()},
            {QStringLiteral("pageSize"), kPageSize}};
}

void StartEndResultViewController::mapButtonClick()
{
    // The point at the current scroll offset lies in the topmost visible row. Each track has its
    // own section, so the section is the track's index: with section 7 at the top the map opens on
    // item 7. If no row is there, it opens on item 0.
    const auto indexPath = tableView()->indexPathForRowAtPoint(QPointF(0, tableView()->contentOffset().y()));
    auto *map = new TrackSearchMapResultViewController;
    map->setTitle(KRLocalizedString(QStringLiteral("起终点搜索")));
    map->setSearchType(TrackSearchMapResultViewController::BetweenPoints);
    map->setParamsDictionary(searchParameter());
    map->setDefaultItemIndex(indexPath ? quint64(indexPath->section) : 0);
    // Hands over the list's own results object, so pages fetched on the map show up in
    // viewWillAppear.
    map->setResults(m_results);
    map->setDisplayFixedEnds(true);
    map->setFixedStartCoordinate(coordinateOf(m_start));
    map->setFixedEndCoordinate(coordinateOf(m_end));
    map->setChangeRegionToFixTrack(true);
    if (navigationController())
        navigationController()->pushViewController(map, true);
}

// Works as a toggle for the type button. The popup and its option view are built on the first use
// and kept; m_popupShown tells the two cases apart, so each way of closing the popup has to reset
// it, including the cancel callback.
void StartEndResultViewController::selectType()
{
    if (!m_popupView) {
        m_popupView = new SearchOptionPopupView(QRect(0, TracksStyle::kTopBarHeight, view()->width(), qMax(0, view()->height() - TracksStyle::kTopBarHeight)), view());
        m_popupView->setDelegate(this);
        m_optionView = new SearchOptionView;
        m_optionView->setDataSource(this);
        m_optionView->setDelegate(this);
        m_popupView->setOptionView(m_optionView);
    }
    if (m_popupShown) {
        m_popupView->hideWithAnimated(true);
        m_popupShown = false;
        return;
    }
    // Views added to the screen since the popup was built, such as the map button, would otherwise
    // lie over it.
    m_popupView->raise();
    m_popupView->showWithAnimated(true);
    // 1 is the option type that searchOptionViewDidChoose accepts as a track type choice.
    m_optionView->setOptionType(1);
    m_popupShown = true;
}

// The option type is ignored, since track types are the only options offered here.
QVariantList StartEndResultViewController::itemsWithType(SearchOptionView *, qint8)
{
    return CloudTrackResultsTable::trackTypeOptions();
}

void StartEndResultViewController::searchOptionViewDidChoose(SearchOptionView *, qint8 optionType, const QVariant &item,
                                                             const QString &title)
{
    if (optionType == 1) {
        // Set before startToSearch, because the request reads m_trackType when it is built.
        m_trackType = item.toLongLong();
        if (m_typeBtn)
            m_typeBtn->setTitle(title);
        startToSearch();
    }
    // Choosing an option of another type starts no search but still closes the popup.
    if (m_popupView)
        m_popupView->hideWithAnimated(true);
    m_popupShown = false;
}

void StartEndResultViewController::searchTrackCellUserButtonClick(SearchTrackCell *cell, QPushButton *)
{
    const KorvaTrackInfoPtr track = cell ? cell->trackInfo() : nullptr;
    // Without a cell, a track or a creator id other than 0 there is no home to open, and the click
    // does nothing.
    if (track && track->createrId() != 0)
        ProfileRoutes::shared().openUserHome(this, track->createrId());
}

platform::TableViewCell *StartEndResultViewController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                             const platform::IndexPath &indexPath)
{
    // The identifier holds the section number, such as "cellIdentifier3", so a recycled cell comes
    // back only to the section it was made for. The unchecked cast below relies on no other cell
    // class using these names.
    const QString identifier = QStringLiteral("cellIdentifier%1").arg(indexPath.section);
    auto *cell = static_cast<SearchTrackCell *>(tableView->dequeueReusableCellWithIdentifier(identifier));
    if (!cell)
        cell = new SearchTrackCell(identifier);
    // Set on new and recycled cells alike, as the results at a section may have changed since the
    // cell was last used.
    cell->setDelegate(this);
    cell->setTrackInfo(m_results->at(indexPath.section));
    return cell;
}

void StartEndResultViewController::didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath)
{
    // The highlight is cleared at once, so the row is not still selected when the user comes back
    // from the detail.
    tableView->deselectRowAtIndexPath(indexPath, true);
    CloudTrackResultsTable::showTrackDetail(navigationController(), m_results->at(indexPath.section));
}
