/*
 * Searches for places by keyword and shows the answers as a paged table over the owner's view. The
 * search key runs setActive(), setKeyword() and searchWithKeyword() in that order; the last
 * empties the list and asks for page 1. Answers arrive in onGetPoiResult(), which updates
 * m_poiArray and reloads the table. Refresh and load-more join this path at
 * startSearchAtPageIndex(), where m_requestPage records which page the next answer belongs to.
 */
#include "Navigation/Screens/SearchViews/SearchPoiController.h"

#include "Controls/Overlays/ProgressHUD.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/KitFonts.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/Keyboard.h"
#include "Platform/UI/TableViewCell.h"
#include "Platform/UI/ViewController.h"

#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcPoiList, "pendari.search.poilist")

SearchPoiController::SearchPoiController(QLineEdit *searchBar, platform::ViewController *contentsController)
    : BaseSearchView(contentsController ? contentsController->view()->rect() : QRect(), platform::TableView::Style::Plain,
                     contentsController ? contentsController->view() : nullptr),
      m_searchBar(searchBar), m_contentsController(contentsController)
{
    setupRefrshControl();
    setupLoadMoreControl();
    tableView()->setBackgroundColor(Qt::white);
    // Stays hidden until setActive(true), which also gives it its place below the search bar.
    hide();
    auto &center = platform::NotificationCenter::defaultCenter();
    center.observe<platform::KeyboardWillShowNote>(this, [this](const platform::KeyboardWillShowNote &note) { keyboardWillShow(note.keyboard); });
    center.observe<platform::KeyboardWillHideNote>(this, [this](const platform::KeyboardWillHideNote &) { keyboardWillHide(); });
    if (m_searchBar) {
        // The bar's search key searches the text it holds.
        connect(m_searchBar, &QLineEdit::returnPressed, this, [this] {
            const QString text = m_searchBar->text();
            setActive(true, false);
            setKeyword(text);
            searchWithKeyword(text);
        });
    }
}

SearchPoiController::~SearchPoiController() = default;

// Rows of the old keyword go at once, but no request is sent; the caller starts the search
// separately.
void SearchPoiController::setKeyword(const QString &keyword)
{
    m_keyword = keyword;
    m_poiArray.clear();
    tableView()->reloadData();
    reset();
}

// The last page loaded, counted from 1 and derived from the rows: none give 0, 20 give (20 - 1) /
// 20 + 1 = 1, 21 and 40 give 2. Without the - 1 a full page would count as the next one.
qint64 SearchPoiController::pageIndex() const
{
    return m_poiArray.isEmpty() ? 0 : (m_poiArray.size() - 1) / kPageSize + 1;
}

void SearchPoiController::setActive(bool active, bool)
{
    // Kept to restore the bar at the end if showing, hiding or the loss of focus changed its text.
    // It is written back only when different, because setText() would also move the cursor and
    // drop the undo history.
    const QString text = m_searchBar ? m_searchBar->text() : QString();
    m_active = active;
    if (active) {
        if (QWidget *host = parentWidget()) {
            // The list starts at the bar's lower edge in host coordinates: a bar 44 high at y 20
            // gives 64, which leaves 536 of a host 600 high. mapTo() needs the host to be an
            // ancestor of the bar; if it is not, the list covers the whole host.
            int top = 0;
            if (m_searchBar && host->isAncestorOf(m_searchBar))
                top = m_searchBar->mapTo(host, QPoint(0, m_searchBar->height())).y();
            setGeometry(0, top, host->width(), host->height() - top);
        }
        show();
        raise();
        reset();
    } else {
        hide();
        if (m_searchBar)
            m_searchBar->clearFocus();
    }
    if (m_searchBar && m_searchBar->text() != text)
        m_searchBar->setText(text);
}

// Ends both the pull and the footer spinner, so that a new search does not begin with one still
// turning from the request before.
void SearchPoiController::stopListAnimations()
{
    refreshControl()->refreshControlDidFinishedLoading(tableView());
    loadMoreControl()->korvaneLoadMoreControlDidFinishedLoading(tableView());
}

void SearchPoiController::clearList()
{
    m_poiArray.clear();
    tableView()->reloadData();
    reset();
}

// The text only decides between clearing and searching. The request itself is built from
// m_keyword, so setKeyword() must be called first.
void SearchPoiController::searchWithKeyword(const QString &text)
{
    if (text.isEmpty()) {
        // An answer still on its way was for text that is gone.
        m_poisearch.reset();
        m_searching = false;
        stopListAnimations();
        clearList();
        return;
    }
    // Leaving before the progress text goes up matters: no request would follow, and so no answer
    // to take it down.
    if (m_keyword.isEmpty())
        return;
    ViewProgress::startLoadingWithText(tableView(), KRLocalizedString(QStringLiteral("正在搜索...")));
    stopListAnimations();
    clearList();
    startSearchAtPageIndex(1);
}

void SearchPoiController::startSearchAtPageIndex(qint64 pageIndex)
{
    if (m_keyword.isEmpty())
        return;
    // onGetPoiResult() reads this to tell page 1, which replaces the rows, from later pages, which
    // are appended.
    m_requestPage = pageIndex;
    KRNearbySearchOption option;
    option.pageIndex = qint32(pageIndex);
    option.pageCapacity = qint32(kPageSize);
    option.location = m_coordinate;
    option.radius = kSearchRadius;
    option.keyword = m_keyword;
    m_poisearch = std::make_unique<KRPoiSearch>();
    m_poisearch->setDelegate(this);
    m_searching = m_poisearch->poiSearchNearBy(option);
    if (m_searching)
        qCDebug(lcPoiList) << "search success.";
    else
        qCDebug(lcPoiList) << "search failed!";
}

void SearchPoiController::onGetPoiResult(KRPoiSearch *search, const KRPoiResultPtr &result,
                                         const std::optional<KRError> &error)
{
    // Checked before any state changes, because the searching flag and the spinners belong to the
    // current request, not to one that was replaced or dropped.
    if (search != m_poisearch.get())
        return;
    m_searching = false;
    ViewProgress::stopLoadingAnimated(tableView(), false);
    refreshControl()->refreshControlDidFinishedLoading(tableView());
    if (error) {
        ViewProgress::showMessage(tableView(), error->message());
        loadMoreControl()->korvaneLoadMoreControlDidFinishedLoading(tableView());
        return;
    }
    // Comes after the error check, so a failed pull to refresh leaves the old rows on screen.
    if (m_requestPage == 1)
        m_poiArray.clear();
    const QList<KRPoiInfoPtr> places = result ? result->poiInfoList() : QList<KRPoiInfoPtr>();
    if (places.isEmpty()) {
        // Page 1 has just emptied the array, so the table must be reloaded to match; an empty
        // later page leaves the rows as they are.
        if (m_requestPage == 1) {
            tableView()->reloadData();
            reset();
        }
        // Takes down the previous message first, so repeated empty answers do not pile up.
        if (m_hud && m_hud->isShown())
            m_hud->hide(false);
        m_hud = ViewProgress::showMessage(tableView(), KRLocalizedString(QStringLiteral("没有找到符合要求的结果")));
        // The footer keeps whether more may come; only its spinner stops.
        loadMoreControl()->korvaneLoadMoreControlDidFinishedLoading(tableView());
        return;
    }
    // A short page is taken as the last: 12 places end the list, while 20 leave load-more open.
    // When the total is an exact multiple of 20, the page after the last comes back empty.
    m_reachEnd = places.size() < kPageSize;
    m_poiArray.append(places);
    tableView()->reloadData();
    reset();
    loadMoreControl()->korvaneLoadMoreControlDidLoadAll(m_reachEnd, tableView());
    loadMoreControl()->korvaneLoadMoreControlDidFinishedLoading(tableView());
    refreshControl()->refreshControlDidFinishedLoading(tableView());
}

// Unlike searchWithKeyword() this keeps the rows until the answer arrives.
void SearchPoiController::refreshControlDidTriggerRefresh(VBRefreshControl *)
{
    startSearchAtPageIndex(1);
}

// With 40 rows pageIndex() is 2, so page 3 is asked for.
void SearchPoiController::korvaneLoadMoreControlDidTriggerLoadMore(KorvaneLoadMoreControl *)
{
    startSearchAtPageIndex(pageIndex() + 1);
}

// Leaves the rows alone: it only fits the table to this view and sets the bottom insets to the
// keyboard height, so the last rows can scroll clear of it. The current insets are read first to
// keep the other three sides.
void SearchPoiController::reset()
{
    platform::TableView *table = tableView();
    QMarginsF inset = table->contentInset();
    inset.setBottom(m_keyboradHeight);
    table->setContentInset(inset);
    QMarginsF indicator = table->scrollIndicatorInsets();
    indicator.setBottom(m_keyboradHeight);
    table->setScrollIndicatorInsets(indicator);
    table->setGeometry(rect());
}

void SearchPoiController::keyboardWillShow(const platform::KeyboardFrames &note)
{
    // A note without a usable frame falls back to the fixed keyboard height.
    const QRectF frame = note.frameBegin;
    m_keyboradHeight = frame.isValid() ? frame.height() : platform::Keyboard::kHeight;
    reset();
}

void SearchPoiController::keyboardWillHide()
{
    m_keyboradHeight = 0;
    reset();
}

void SearchPoiController::handleSingleTapFrom()
{
    if (m_searchBar)
        m_searchBar->clearFocus();
}

int SearchPoiController::numberOfRowsInSection(platform::TableView *, int)
{
    return int(m_poiArray.size());
}

platform::TableViewCell *SearchPoiController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                    const platform::IndexPath &indexPath)
{
    // The look is set once, when a cell is created. Both texts are written on each call, so a
    // recycled cell shows nothing of its earlier place.
    platform::TableViewCell *cell = tableView->dequeueReusableCellWithIdentifier(kCellIdentifier);
    if (!cell) {
        cell = new platform::TableViewCell(platform::TableViewCell::Style::Subtitle, kCellIdentifier);
        cell->setBackgroundColor(Qt::transparent);
        cell->setSelectionStyle(platform::TableViewCell::SelectionStyle::None);
        cell->setAccessoryType(platform::TableViewCell::AccessoryType::None);
        QFont font = cell->textLabel()->font();
        font.setPixelSize(KitStyle::fontSize(FontRole::Body));
        cell->textLabel()->setFont(font);
        cell->textLabel()->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        cell->detailTextLabel()->setStyleSheet(QStringLiteral("color: lightgray;"));
    }
    // value() gives null for a row past the end, which then shows empty texts instead of reading
    // outside the list.
    const KRPoiInfoPtr place = m_poiArray.value(indexPath.row);
    cell->textLabel()->setText(place ? place->name() : QString());
    cell->detailTextLabel()->setText(place ? place->address() : QString());
    return cell;
}

void SearchPoiController::didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    const KRPoiInfoPtr place = m_poiArray.value(indexPath.row);
    // Without a place for the row, or without a delegate, a tap only deselects.
    if (place && m_delegate)
        m_delegate->didSelectPoi(this, place);
}
