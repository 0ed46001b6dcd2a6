/*
 * Lists the points stored in the account's cloud backup, page by page, with a type filter, a
 * keyword search and a selection mode for downloading or deleting several at once. Requests go out
 * through m_assist or the downloader, and their answers come back to the delegate methods here,
 * which change m_pointsArray and then refresh the table. Type, keyword and requested page are
 * shared state: they must be set before a search starts, because the request and the handling of
 * its answer read them. Selection is kept as point objects in m_selection, apart from the rows,
 * and is emptied by whoever ends the mode.
 */
#include "Points/Screens/Detail/CloudPoiListViewController.h"

#include "Controls/Alerts/QXAlertView.h"
#include "Controls/Lists/KorvaneLoadMoreControl.h"
#include "Controls/Lists/VBRefreshControl.h"
#include "Controls/Overlays/LoadingViewHUD.h"
#include "Controls/Overlays/TaskProgressView.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Account/Services/AccountManager.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/NavigationController.h"
#include "Points/Screens/Cells/InterestPointCell.h"
#include "Controls/Icons/Icons.h"
#include "Points/Services/Store/KDInterestedPointManager.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>

namespace {

using platform::keytext::text;

// The green search field that takes the title's place, with its underline and end ticks.
class SearchTitleView : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QWidget::paintEvent(event);
        QPainter painter(this);
        painter.fillRect(rect(), Palette::color(PaletteRole::Brand));
        painter.setPen(QPen(Qt::white, 1));
        // The last pixel row inside the widget. At a height of 35 the line lies at 34, and the
        // ticks at both ends rise from there to 31.
        const int bottom = height() - 1;
        painter.drawLine(0, bottom, width(), bottom);
        painter.drawLine(0, bottom, 0, bottom - 3);
        painter.drawLine(width() - 1, bottom, width() - 1, bottom - 3);
    }
};

} // namespace

CloudPoiListViewController::CloudPoiListViewController(QObject *parent) : UIBaseTableViewController(parent) {}

CloudPoiListViewController::~CloudPoiListViewController()
{
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

void CloudPoiListViewController::viewDidLoad()
{
    UIBaseTableViewController::viewDidLoad();
    setTitle(text("我的云备份"));
    platform::TableView *table = tableView();
    table->setSeparatorInset(QMargins());
    table->setTableFooterView(new QWidget);
    insetBelowTranslucentNavigationBar();
    setupRefrshControl();
    // Pages past the first are reached by pulling up at the end of the list.
    setupLoadMoreControl();

    m_longPress = new platform::LongPressGestureRecognizer(table);
    m_longPress->setMinimumPressDuration(kLongPressSeconds);
    QPointer<CloudPoiListViewController> self(this);
    m_longPress->setAction([self](platform::GestureRecognizer &gesture) {
        // A long press reports several states; only its beginning counts, so one press starts the
        // mode once. While rows are being selected, further presses are ignored.
        if (!self || gesture.state() != platform::GestureRecognizer::State::Began || self->m_editing)
            return;
        // The press in the table's content, as the rows are laid out.
        const QPointF at = gesture.locationInView(self->tableView()) + self->tableView()->contentOffset();
        if (const auto path = self->tableView()->indexPathForRowAtPoint(at))
            self->beginSelectingAtRow(path->row);
    });

    // Must exist before the first search below, which uses it without a check.
    m_assist = std::make_unique<InterestPointAssistObject>(this);
    setupNormalBarItems();

    platform::NotificationCenter &center = platform::NotificationCenter::defaultCenter();
    center.observe<PoiArrayDidDeleteNote>(this, [self](const PoiArrayDidDeleteNote &note) {
        if (self)
            self->localPointsDeleted(note.ids);
    });

    // Without a login no request is sent and the list stays empty.
    if (AccountManager::hasLoggedIn()) {
        startLoading(text("正在加载..."));
        searchPointsAtPage(1);
    }
}

void CloudPoiListViewController::viewDidLayoutSubviews()
{
    UIBaseTableViewController::viewDidLayoutSubviews();
    // The bar is placed only while the mode is on; setSelecting places it itself when showing it,
    // so a size change in between is not missed.
    if (m_editing && m_toolBar) {
        m_toolBar->setGeometry(0, view()->height() - PointDetailToolBar::kHeight, view()->width(), PointDetailToolBar::kHeight);
    }
    if (m_dimView)
        m_dimView->setGeometry(view()->rect());
}

void CloudPoiListViewController::startLoading(const QString &message)
{
    ViewProgress::startLoadingWithText(view(), message);
}

void CloudPoiListViewController::stopLoading(bool animated)
{
    ViewProgress::stopLoadingAnimated(view(), animated);
}

// The ordinary state of the navigation bar: title, type button and search button. It is set at
// loading and again when the keyword field is submitted empty.
void CloudPoiListViewController::setupNormalBarItems()
{
    QPointer<CloudPoiListViewController> self(this);
    auto *type = new platform::BarButtonItem(Icons::image(IconId::More, 24),
                                             platform::BarButtonItem::Style::Plain, [self](platform::BarButtonItem *) {
                                                 if (self)
                                                     self->typeButtonTapped();
                                             });
    type->setImageRenderingMode(platform::BarButtonItem::ImageRenderingMode::AlwaysOriginal); // a coloured picture, not a shape
    auto *search = new platform::BarButtonItem(Icons::image(IconId::Search, 24),
                                               platform::BarButtonItem::Style::Plain, [self](platform::BarButtonItem *) {
                                                   if (self)
                                                       self->searchButtonTapped();
                                               });
    navigationItem()->setTitleView(nullptr);
    navigationItem()->setRightBarButtonItems({type, search});
}

// ---- loading

void CloudPoiListViewController::searchPointsAtPage(qint64 page)
{
    // The handler reads the page from here to tell a fresh list from a following page, so it has
    // to be set before the request goes out.
    m_requestPage = page;
    m_assist->searchMyInterestPoints(m_pointType, m_keyword, PageInfo{qint16(page), qint16(kPageSize)});
}

void CloudPoiListViewController::loadNextPage()
{
    searchPointsAtPage(pageIndex() + 1);
}

void CloudPoiListViewController::refreshControlDidTriggerRefresh(VBRefreshControl *)
{
    searchPointsAtPage(1);
}

void CloudPoiListViewController::korvaneLoadMoreControlDidTriggerLoadMore(KorvaneLoadMoreControl *)
{
    loadNextPage();
}

// Tells both controls that loading is over, whichever of them started it. It passes m_allLoaded
// on, so that flag must be brought up to date before the call.
void CloudPoiListViewController::endListControls()
{
    if (refreshControl())
        refreshControl()->refreshControlDidFinishedLoading(tableView());
    if (loadMoreControl())
        loadMoreControl()->korvaneLoadMoreControlDidLoadAll(m_allLoaded, tableView());
}

// Handles the answer for any page. An error leaves the rows as they are, and the failure page
// appears only when there are none. A first page replaces the list, a later one is added to it.
void CloudPoiListViewController::searchMyInterestPoints(InterestPointAssistObject &, const std::optional<InterestPointList> &points,
                                                        const NetworkAssistResponse &response)
{
    if (!isViewLoaded())
        return;
    // Comes before the error check, so that the loading overlay goes away after failures too.
    stopLoading(true);
    if (response.error()) {
        endListControls();
        const QString message = response.error()->message();
        ViewProgress::showMessage(view(), message.isEmpty() ? text("请求失败") : message);
        if (m_pointsArray.isEmpty())
            showLoadFailure();
        return;
    }
    EmptyDataSetView::hideInView(tableView(), false);
    const InterestPointList page = points.value_or(InterestPointList());
    if (page.isEmpty()) {
        // The end of the list; the rows already shown stay.
        m_allLoaded = m_requestPage > 1 || m_allLoaded;
        endListControls();
        // The type -1 stands for no filter. The message tells a search without matches from a
        // backup without points.
        const bool filtered = !m_keyword.isEmpty() || m_pointType != -1;
        if (m_requestPage <= 1)
            ViewProgress::showMessage(view(), filtered ? text("没有符合条件的结果") : text("尚无云端兴趣点"));
        return;
    }
    // The old rows are dropped only now that new ones are here, so a pull to refresh does not
    // blank the list while it waits or when it fails.
    if (m_requestPage == 1)
        m_pointsArray.clear();
    m_pointsArray.append(page);
    // A short page is the last one. If the total is exactly twice kPageSize, page 2 is full and
    // leaves the flag false; page 3 then comes back empty and sets it.
    m_allLoaded = page.size() < kPageSize;
    tableView()->reloadData();
    endListControls();
}

// Null when the view is not loaded, or when the list shows no failure page with a button.
QPushButton *CloudPoiListViewController::retryButton()
{
    EmptyDataSetView *failure = isViewLoaded() ? EmptyDataSetView::setViewInView(tableView()) : nullptr;
    return failure ? failure->findChild<QPushButton *>(kRetryButtonName) : nullptr;
}

void CloudPoiListViewController::showLoadFailure()
{
    // Without it a failed first load is a blank page whose only way back is a pull.
    EmptyDataSetView *failure = EmptyDataSetView::showInView(tableView(), Icons::image(IconId::Sad, 80),
                                                             KRLocalizedString(kLoadFailedText));
    // A failure page that already has its button is left alone, so repeated failures do not stack
    // buttons and connections.
    if (!failure || failure->findChild<QPushButton *>(kRetryButtonName))
        return;
    // The button takes taps, so the view holding it must not pass them on.
    failure->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    failure->titleLabel()->setFont(KitStyle::font(FontRole::Body));
    failure->titleLabel()->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(Palette::css(PaletteRole::TextMid)));
    failure->setTitle(failure->title());
    auto *retry = new QPushButton(text("重新加载"), failure);
    retry->setObjectName(kRetryButtonName);
    retry->setFlat(true);
    retry->setFont(KitStyle::font(FontRole::Title));
    retry->setStyleSheet(QStringLiteral("color: %1; background: transparent; border: none;").arg(Palette::css(PaletteRole::Brand)));
    // Centred, 120 wide: in a page 375 wide it starts at 127. QRect::bottom is the label's last
    // pixel row, so adding 13 leaves 12 free rows between the two.
    retry->setGeometry((failure->width() - 120) / 2, failure->titleLabel()->geometry().bottom() + 13, 120, 32);
    QPointer<CloudPoiListViewController> self(this);
    connect(retry, &QPushButton::clicked, this, [self] {
        if (!self)
            return;
        // The failure page goes first, then page 1 is asked for with the type and keyword still in
        // force.
        EmptyDataSetView::hideInView(self->tableView(), false);
        self->startLoading(text("正在加载..."));
        self->searchPointsAtPage(1);
    });
    retry->show();
}

// ---- rows

platform::TableViewCell *CloudPoiListViewController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                          const platform::IndexPath &indexPath)
{
    auto *cell = static_cast<InterestPointCell *>(tableView->dequeueReusableCellWithIdentifier(QStringLiteral("InterestPointCell")));
    if (!cell)
        cell = InterestPointCell::createCellFromNib();
    const InterestPointDataPtr point = m_pointsArray.value(indexPath.row);
    if (!point)
        return cell;
    cell->setInterestPoint(point);
    // Relies on setInterestPoint having just written the plain type text; without that, a reused
    // cell would gain another pair of brackets each time it is shown.
    cell->typeLabel()->setText(QStringLiteral("(%1)").arg(cell->typeLabel()->text()));
    cell->unsyncedLabel()->setVisible(!point->isSynced());
    if (cell->commonPointImageView())
        cell->commonPointImageView()->hide();
    cell->setSelectingMode(m_editing);
    if (m_editing && m_longPressedRow && *m_longPressedRow == indexPath.row) {
        // The pressed row is chosen once, when it is first drawn.
        if (!m_selection.contains(point))
            m_selection.append(point);
        // Cleared after the first drawing. Otherwise the next reload of this row would choose it
        // again, and the user could not untick it.
        m_longPressedRow.reset();
    }
    // Set after the pressed row has joined the selection, so its tick appears in the same drawing.
    cell->setChecked(m_selection.contains(point));
    return cell;
}

void CloudPoiListViewController::didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    const InterestPointDataPtr point = m_pointsArray.value(indexPath.row);
    if (!point)
        return;
    // In selection mode a tap adds the point or takes it out and redraws that row; otherwise it
    // opens the detail, with this list as delegate to hear of a sync.
    if (m_editing) {
        if (m_selection.contains(point))
            m_selection.removeAll(point);
        else
            m_selection.append(point);
        tableView->reloadRowsAtIndexPaths({indexPath});
        return;
    }
    CloudPointDetailViewController::pushForPoint(navigationController(), point, this);
}

void CloudPoiListViewController::cloudPointDetailViewControllerDidSyncPointId(CloudPointDetailViewController *, qint64 serverId)
{
    for (int row = 0; row < m_pointsArray.size(); ++row) {
        // Compares server ids, which the cloud rows carry; the search stops at the first match.
        if (m_pointsArray.at(row)->upLoadId() == serverId) {
            m_pointsArray.at(row)->setIsSynced(true);
            if (isViewLoaded())
                tableView()->reloadRowsAtIndexPaths({platform::IndexPath{0, row}});
            return;
        }
    }
}

// Points deleted on the device lose their synced mark here, while their cloud copies stay listed.
// The local id goes back to 0, since it no longer names a stored point.
void CloudPoiListViewController::localPointsDeleted(const QList<qint64> &localIds)
{
    // The set drops duplicates, so its size is the number of matches worth looking for. For 7, 7,
    // 9 it is 2, and the loop ends after the second hit; for an empty list it ends at once.
    const QSet<qint64> ids(localIds.begin(), localIds.end());
    int changed = 0;
    for (const InterestPointDataPtr &point : std::as_const(m_pointsArray)) {
        if (changed >= ids.size())
            break;
        if (point->isSynced() && ids.contains(point->interestPointID())) {
            point->setIsSynced(false);
            point->setInterestPointID(0);
            ++changed;
        }
    }
    if (isViewLoaded())
        tableView()->reloadData();
}

// ---- type filter

void CloudPoiListViewController::typeButtonTapped()
{
    if (!m_typeSelector) {
        m_typeSelector = PointTypeSelectorView::createViewFromNib();
        m_typeSelector->setDelegate(this);
    }
    m_typeSelector->setSelectedPointType(m_pointType);
    // The same button opens and closes the selector, which is made once and kept.
    if (m_typeSelector->isShowing()) {
        m_typeSelector->close();
        return;
    }
    m_typeSelector->showInRect(view()->rect(), view());
}

void CloudPoiListViewController::didSelectPointType(PointTypeSelectorView *selector, qint64 type)
{
    if (selector)
        selector->close();
    // Choosing the type already in force only closes the selector, without a new request.
    if (type == m_pointType)
        return;
    m_pointType = type;
    // Rows of the old type go before the request, so they cannot stand under the new filter while
    // it runs or if it fails. The keyword stays and narrows the new type as well.
    m_pointsArray.clear();
    m_allLoaded = false;
    tableView()->reloadData();
    // Passes on the reset m_allLoaded, so that a list once read to its end can load further pages
    // again.
    endListControls();
    startLoading(text("正在加载..."));
    searchPointsAtPage(1);
}

// ---- keyword search

void CloudPoiListViewController::searchButtonTapped()
{
    // Built on the first tap and kept, so later taps bring back the same field with its text.
    if (!m_searchView) {
        // Leaves 150 points of the width for the bar's other items. In a view 375 wide the search
        // view gets 225 and the field 196, after the 29 points kept for the icon.
        const int width = view()->width() - 150;
        m_searchView = new SearchTitleView;
        m_searchView->resize(width, 35);
        auto *icon = new QLabel(m_searchView);
        icon->setPixmap(QPixmap::fromImage(Icons::image(IconId::Search, 24)).scaled(17, 17));
        icon->setGeometry(5, 10, 17, 17);
        m_searchField = new QLineEdit(m_searchView);
        m_searchField->setGeometry(29, 0, width - 29, 35);
        m_searchField->setFrame(false);
        m_searchField->setPlaceholderText(text("名称/标签/描述"));
        m_searchField->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; color: white; }"));
        QPalette palette = m_searchField->palette();
        palette.setColor(QPalette::PlaceholderText, Palette::color(PaletteRole::FrostHint));
        m_searchField->setPalette(palette);
        // The filter is how the screen learns that the field got the focus; see eventFilter.
        m_searchField->installEventFilter(this);
        QPointer<CloudPoiListViewController> self(this);
        connect(m_searchField, &QLineEdit::returnPressed, this, [self] {
            if (self)
                self->searchFieldShouldReturn();
        });
    }
    navigationItem()->setTitleView(m_searchView);
    QPointer<CloudPoiListViewController> self(this);
    navigationItem()->setRightBarButtonItems({new platform::BarButtonItem(
        text("搜索"), platform::BarButtonItem::Style::Bordered, [self](platform::BarButtonItem *) {
            if (self)
                self->searchFieldShouldReturn();
        })});
    platform::NotificationCenter::defaultCenter().post(kReflashPointCloudNavigationBarNotification);
}

bool CloudPoiListViewController::eventFilter(QObject *watched, QEvent *event)
{
    // The focus event is passed on after dimming the list, because the field itself still needs
    // it. A release on the dimming is used up here: it hides the dimming and starts no search.
    if (event->type() == QEvent::FocusIn && watched == m_searchField)
        searchFieldDidBeginEditing();
    if (event->type() == QEvent::MouseButtonRelease && watched == m_dimView) {
        m_dimView->hide();
        return true;
    }
    return UIBaseTableViewController::eventFilter(watched, event);
}

void CloudPoiListViewController::searchFieldDidBeginEditing()
{
    if (!m_dimView) {
        m_dimView = new QWidget(view());
        m_dimView->setAttribute(Qt::WA_StyledBackground, true);
        m_dimView->setStyleSheet(QStringLiteral("background: %1;").arg(Palette::css(PaletteRole::DimmingLight)));
        m_dimView->installEventFilter(this);
    }
    m_dimView->setGeometry(view()->rect());
    m_dimView->show();
    m_dimView->raise();
}

// Runs for the return key and for the search button in the bar. From "lake" to an empty field, the
// normal bar returns and the full list is fetched again. From empty to empty only the bar returns,
// and an unchanged keyword sends no request.
void CloudPoiListViewController::searchFieldShouldReturn()
{
    if (!m_searchField)
        return;
    m_searchField->clearFocus();
    if (m_dimView)
        m_dimView->hide();
    const QString entered = m_searchField->text();
    // An emptied field ends the keyword search: the title, the type filter and the search
    // button come back, or the type could not be changed again on this screen.
    if (entered.isEmpty())
        setupNormalBarItems();
    if (m_keyword.isEmpty() && entered.isEmpty())
        return;
    if (entered == m_keyword)
        return;
    m_pointsArray.clear();
    m_allLoaded = false;
    tableView()->reloadData();
    startLoading(text("正在加载..."));
    // Must be set before the search, which reads the keyword from the member.
    m_keyword = entered;
    searchPointsAtPage(1);
}

// ---- selection mode

void CloudPoiListViewController::beginSelectingAtRow(int row)
{
    if (m_editing)
        return;
    // Noted before the mode starts, because setSelecting reloads the table and
    // cellForRowAtIndexPath then picks the row up and chooses it.
    m_longPressedRow = row;
    setSelecting(true);
}

// Switches tool bar, bottom space and cancel button together, then reloads so that the cells show
// or drop their ticks. Leaving does not empty m_selection; callers do that first, or the old
// choice would still be ticked the next time.
void CloudPoiListViewController::setSelecting(bool selecting)
{
    m_editing = selecting;
    QPointer<CloudPoiListViewController> self(this);
    if (selecting) {
        if (!m_toolBar) {
            m_toolBar = new PointDetailToolBar(
                {{text("同步"), QStringLiteral("downLoad_img.png"), [self] { if (self) self->downloadSelected(); }},
                 {text("删除"), QStringLiteral("interest_detail_delete"), [self] { if (self) self->deleteSelected(); }}},
                view());
        }
        setBottomOffset(PointDetailToolBar::kHeight);
        m_toolBar->setGeometry(0, view()->height() - PointDetailToolBar::kHeight, view()->width(), PointDetailToolBar::kHeight);
        m_toolBar->show();
        m_toolBar->raise();
        // A way out without acting.
        navigationItem()->setLeftBarButtonItem(new platform::BarButtonItem(
            text("取消"), platform::BarButtonItem::Style::Plain, [self](platform::BarButtonItem *) {
                if (self) {
                    self->m_selection.clear();
                    self->setSelecting(false);
                }
            }));
    } else {
        setBottomOffset(0);
        if (m_toolBar)
            m_toolBar->hide();
        navigationItem()->setLeftBarButtonItem(nullptr);
    }
    tableView()->reloadData();
}

void CloudPoiListViewController::downloadSelected()
{
    if (m_selection.isEmpty())
        return;
    // One downloader serves all batches and reports to this screen, point by point.
    if (!m_downloader) {
        m_downloader = std::make_unique<InterestPointDownloader>();
        m_downloader->setDelegate(this);
    }
    m_downloading = true;
    // Every listed point is reported once; a stored point keeps its files, so the batch runs
    // to its end.
    m_downloadTotal = m_selection.size();
    // Counter and task must be ready before downloadPoints, because reports can arrive while that
    // call is still running.
    m_downloadReported = 0;
    m_downloadTask = LongTask::create(text("正在下载..."), TaskCancel::None);
    m_downloadTask->setProgress(0);
    TaskProgressView::showInView(view(), m_downloadTask);
    // A copy: a point already stored is reported at once, and the report empties the selection.
    const InterestPointList chosen = m_selection;
    m_downloader->downloadPoints(chosen);
}

// Counts one outcome, success or failure alike. With 4 points the progress goes to 0.25, 0.5 and
// 0.75, and the fourth report finishes the task.
void CloudPoiListViewController::downloadReported()
{
    if (!m_downloadTask)
        return;
    ++m_downloadReported;
    if (m_downloadReported >= m_downloadTotal) {
        m_downloading = false;
        m_downloadTask->finish();
    } else {
        m_downloadTask->setProgress(double(m_downloadReported) / double(m_downloadTotal));
    }
}

void CloudPoiListViewController::interestPointDownloadingFinished(InterestPointDownloader &, const InterestPointDataPtr &point)
{
    if (!isViewLoaded())
        return;
    // Finds the rows by server id and gives them the local id of the stored copy, by which
    // localPointsDeleted can recognise them later.
    for (const InterestPointDataPtr &shown : std::as_const(m_pointsArray)) {
        if (point && shown->upLoadId() == point->upLoadId()) {
            shown->setIsSynced(true);
            shown->setInterestPointID(point->interestPointID());
        }
    }
    // The first point that arrives ends the selection mode; the rest of the batch goes on, as the
    // downloader was given its own list.
    m_selection.clear();
    if (m_editing)
        setSelecting(false);
    downloadReported();
    ViewProgress::showMessageWithStatus(view(), text("下载完毕"), MessageStatus::Success);
    tableView()->reloadData();
}

// Counts the point as done but leaves selection and mode untouched.
void CloudPoiListViewController::interestPointDownloadingFailed(InterestPointDownloader &, const InterestPointDataPtr &)
{
    if (!isViewLoaded())
        return;
    // Also when the detail request itself failed: the progress never waits for nothing.
    downloadReported();
    ViewProgress::showMessage(view(), text("下载失败"));
    tableView()->reloadData();
}

void CloudPoiListViewController::deleteSelected()
{
    if (m_selection.isEmpty())
        return;
    auto *alert = new QXAlertView(text("提示"), text("确定要删除选中的兴趣点吗?"), text("取消"), text("确定"));
    QPointer<CloudPoiListViewController> self(this);
    alert->setOtherButtonAction([self](AlertView *) {
        if (!self)
            return;
        self->startLoading(text("正在删除..."));
        // Collected when the user confirms, and as server ids, because the request deletes the
        // cloud copies. The rows stay until the answer says it worked.
        QList<qint64> ids;
        for (const InterestPointDataPtr &point : std::as_const(self->m_selection))
            ids.append(point->upLoadId());
        self->m_assist->deleteMyInterestPointFromCloud(ids);
    });
    alert->show();
}

void CloudPoiListViewController::deleteMyInterestPointFromCloudFinshed(InterestPointAssistObject &, const NetworkAssistResponse &response)
{
    if (!isViewLoaded())
        return;
    stopLoading(true);
    // On failure the selection and the mode stay, so the user can try again at once.
    if (response.error()) {
        ViewProgress::showMessage(view(), text("删除失败"));
        return;
    }
    // The row numbers are taken before anything is removed, since each removal shifts the rows
    // after it. With the second and fourth point chosen they are 1 and 3; looked up after the
    // first removal, the fourth would already be at 2.
    QList<platform::IndexPath> rows;
    for (const InterestPointDataPtr &point : std::as_const(m_selection)) {
        const qsizetype at = m_pointsArray.indexOf(point);
        if (at >= 0)
            rows.append(platform::IndexPath{0, int(at)});
    }
    // The list is shortened before the table is told, so that both agree on the rows left when the
    // table redraws.
    for (const InterestPointDataPtr &point : std::as_const(m_selection))
        m_pointsArray.removeAll(point);
    m_selection.clear();
    tableView()->deleteRowsAtIndexPaths(rows);
    setSelecting(false);
}
