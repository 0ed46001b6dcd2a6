/*
 * Builds the table and, on request, a refresh control above its first row and a load-more footer
 * below its last. The table reports scrolling to this view, which hands the events on to the
 * controls. Both setup methods are optional, so the handlers check for null. Drag start has to
 * come before the scrolling that follows it, since neither control acts on movement until a drag
 * has begun.
 */
#include "Controls/Lists/BaseSearchView.h"

#include "Controls/Style/Palette.h"
#include "Platform/UI/TableViewCell.h"
#include "Platform/UI/ViewController.h"

BaseSearchView::BaseSearchView(const QRect &frame, platform::TableView::Style style, QWidget *parent)
    : QWidget(parent), m_style(style)
{
    // A null frame, which is the default, leaves the widget's geometry untouched.
    if (!frame.isNull())
        setGeometry(frame);
    m_tableView = new platform::TableView(m_style, this);
    m_tableView->setGeometry(rect());
    m_tableView->setBackgroundColor(Palette::color(PaletteRole::Background));
    m_tableView->setKeyboardDismissMode(platform::ScrollView::KeyboardDismissMode::OnDrag);
    m_tableView->setDataSource(this);
    m_tableView->setTableDelegate(this);
}

BaseSearchView::~BaseSearchView()
{
    // The table is detached and deleted while this object is still whole; left to QWidget's child
    // cleanup, it would outlive the methods it calls back.
    m_tableView->setDataSource(nullptr);
    m_tableView->setTableDelegate(nullptr);
    // Cells go while the table can still forget them.
    qDeleteAll(m_tableView->findChildren<platform::TableViewCell *>());
    delete m_tableView;
}

void BaseSearchView::setupRefrshControl()
{
    const double h = m_tableView->height();
    m_refreshControl = new VBSunRefreshControl(QRectF(0, 0, m_tableView->width(), h));
    m_refreshControl->setDelegate(this);
    // The control is as tall as the table and ends where the content begins: with a height of 600
    // it spans -600 to 0, out of sight until the user pulls down.
    m_tableView->addSubviewInContent(m_refreshControl, QRectF(0, -h, m_tableView->width(), h));
}

void BaseSearchView::setupLoadMoreControl()
{
    m_loadMoreControl = new KorvaneLoadMoreControl(QRectF(0, 0, width(), KorvaneLoadMoreControl::kHeight));
    m_loadMoreControl->setDelegate(this);
    m_tableView->setTableFooterView(m_loadMoreControl);
}

void BaseSearchView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_tableView->setGeometry(rect());
    if (m_refreshControl) {
        // Height and position both follow the table's new height, so the table has to be resized
        // first.
        const double h = m_tableView->height();
        m_tableView->setFrameInContent(m_refreshControl, QRectF(0, -h, m_tableView->width(), h));
    }
}

void BaseSearchView::scrollViewWillBeginDragging(platform::ScrollView *scrollView)
{
    if (m_refreshControl)
        m_refreshControl->refreshControlWillBeginScroll(scrollView);
    if (m_loadMoreControl)
        m_loadMoreControl->korvaneLoadMoreControlWillBeginScroll(scrollView);
}

void BaseSearchView::scrollViewDidScroll(platform::ScrollView *scrollView)
{
    if (m_refreshControl)
        m_refreshControl->refreshControlDidScroll(scrollView);
    if (m_loadMoreControl)
        m_loadMoreControl->korvaneLoadMoreControlDidScroll(scrollView);
}

void BaseSearchView::scrollViewDidEndDragging(platform::ScrollView *scrollView, bool)
{
    if (m_refreshControl)
        m_refreshControl->refreshControlDidEndDragging(scrollView);
}
