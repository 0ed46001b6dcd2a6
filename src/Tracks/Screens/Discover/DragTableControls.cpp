/*
 * Puts a refresh control above a table's content and a load-more control in its footer, and turns
 * their triggers into calls on the owner's delegate. The owner's scroll calls go through the
 * scrollView methods to the controls, which answer through the two DidTrigger callbacks. The owner
 * then loads its data and ends the loading state with stopRefreshing or stopLoadingMore. The table
 * and both controls are held by QPointer, which turns null when the widget is destroyed.
 */
#include "Tracks/Screens/Discover/DragTableControls.h"

#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/TableView.h"

namespace {

QString dateKey(const QString &key)
{
    return QStringLiteral("DragRefreshDate.%1").arg(key);
}

} // namespace

DragTableControls::DragTableControls(platform::TableView *tableView, const QString &refreshDateKey,
                                     DragTableControlsDelegate *delegate, bool withLoadMore, QObject *parent)
    : QObject(parent)
    , m_tableView(tableView)
    , m_key(refreshDateKey)
    , m_delegate(delegate)
    , m_withLoadMore(withLoadMore)
{
    // The control is as tall as the table and ends at y = 0, so it stays out of sight until a
    // pull: for a table 600 high it covers -600 to 0.
    const QRectF frame(0, -tableView->height(), tableView->width(), tableView->height());
    auto *control = new VBSunRefreshControl(frame);
    control->setDelegate(this);
    tableView->addSubviewInContent(control, frame);
    m_refresh = control;
    if (withLoadMore)
        setLoadMoreShown(true);
}

DragTableControls::~DragTableControls()
{
    // The controls are not deleted here and may outlive this object, so they must drop their plain
    // pointer to it.
    if (m_refresh)
        m_refresh->setDelegate(nullptr);
    if (m_loadMore)
        m_loadMore->setDelegate(nullptr);
}

QDateTime DragTableControls::lastRefreshDate() const
{
    return platform::UserDefaults::standardUserDefaults().objectForKey(dateKey(m_key)).toDateTime();
}

void DragTableControls::setExtraTopOffset(double offset)
{
    m_extraTop = offset;
    if (m_refresh && m_tableView) {
        // With a height of 600 and an offset of 40 the top moves to -640, which leaves a gap of 40
        // above the first row. The table's present size is read again here.
        const QRectF frame(0, -m_tableView->height() - offset, m_tableView->width(), m_tableView->height());
        m_refresh->setGeometry(frame.toRect());
    }
}

void DragTableControls::setLoadMoreShown(bool shown)
{
    // Without load-more the footer belongs to the owner alone, so neither showing nor hiding
    // touches it.
    if (!m_tableView || !m_withLoadMore)
        return;
    if (!shown) {
        if (m_loadMore) {
            m_loadMore->setDelegate(nullptr);
            // The owner may have set its own footer since, such as a tip; that one must stay.
            if (m_tableView->tableFooterView() == m_loadMore)
                m_tableView->setTableFooterView(new QWidget);
        }
        m_loadMore = nullptr;
        return;
    }
    // A control still in the footer is reset and used again. If the owner has replaced the footer,
    // a new control is built below.
    if (m_loadMore && m_tableView->tableFooterView() == m_loadMore) {
        m_loadMore->korvaneLoadMoreControlReset();
        return;
    }
    auto *control = new KorvaneLoadMoreControl(QRectF(0, 0, m_tableView->width(), KorvaneLoadMoreControl::kHeight));
    control->setDelegate(this);
    m_tableView->setTableFooterView(control);
    m_loadMore = control;
}

void DragTableControls::stopRefreshing()
{
    // Calls in any other state do nothing, so the owner can call this after a load-more answer
    // too.
    if (m_refresh && m_tableView && m_refresh->refreshState() == VBRefreshControl::Refreshing)
        m_refresh->refreshControlDidFinishedLoading(m_tableView);
}

void DragTableControls::stopLoadingMore()
{
    if (m_loadMore && m_tableView)
        m_loadMore->korvaneLoadMoreControlDidFinishedLoading(m_tableView);
}

void DragTableControls::triggerRefresh()
{
    // The time is stored when the refresh starts, so a refresh that later fails also counts.
    platform::UserDefaults::standardUserDefaults().setObject(platform::Clock::now(), dateKey(m_key));
    if (m_delegate)
        m_delegate->dragTableDidTriggerRefresh(m_tableView);
}

void DragTableControls::triggerLoadMore()
{
    if (m_delegate)
        m_delegate->dragTableDidTriggerLoadMore(m_tableView);
}

void DragTableControls::scrollViewWillBeginDragging(platform::ScrollView *scrollView)
{
    if (m_refresh)
        m_refresh->refreshControlWillBeginScroll(scrollView);
    if (m_loadMore)
        m_loadMore->korvaneLoadMoreControlWillBeginScroll(scrollView);
}

void DragTableControls::scrollViewDidScroll(platform::ScrollView *scrollView)
{
    if (m_refresh)
        m_refresh->refreshControlDidScroll(scrollView);
    if (m_loadMore)
        m_loadMore->korvaneLoadMoreControlDidScroll(scrollView);
}

void DragTableControls::scrollViewDidEndDragging(platform::ScrollView *scrollView)
{
    if (m_refresh)
        m_refresh->refreshControlDidEndDragging(scrollView);
}

void DragTableControls::refreshControlDidTriggerRefresh(VBRefreshControl *)
{
    triggerRefresh();
}

void DragTableControls::korvaneLoadMoreControlDidTriggerLoadMore(KorvaneLoadMoreControl *)
{
    triggerLoadMore();
}
