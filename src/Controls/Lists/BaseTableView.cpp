/*
 * Creates the table together with its footer in the constructor and passes drag start and
 * scrolling first to the footer, then to an optional delegate. Because the footer is built there,
 * the handlers use it without a null check. The inset and offset setters take positive distances
 * and turn them into the negative offsets at which a table with a top inset rests.
 */
#include "Controls/Lists/BaseTableView.h"

#include "Platform/UI/TableViewCell.h"

BaseTableView::BaseTableView(const QRect &frame, platform::TableView::Style style, QWidget *parent)
    : QWidget(parent), m_style(style)
{
    if (!frame.isNull())
        setGeometry(frame);
    initTableView();
}

BaseTableView::~BaseTableView()
{
    m_tableView->setDataSource(nullptr);
    m_tableView->setTableDelegate(nullptr);
    // The footer may still have a delayed load waiting, so it loses its way back to this view
    // before anything is deleted.
    if (m_loadMoreControl)
        m_loadMoreControl->setDelegate(nullptr);
    // Cells go while the table can still forget them.
    qDeleteAll(m_tableView->findChildren<platform::TableViewCell *>());
    delete m_tableView;
}

void BaseTableView::initTableView()
{
    m_tableView = new platform::TableView(m_style, this);
    m_tableView->setGeometry(rect());
    m_tableView->setBackgroundColor(Qt::transparent);
    // Derived overrides are not active during construction; a question asked now gets this class's
    // own answer, an empty table.
    m_tableView->setDataSource(this);
    m_tableView->setTableDelegate(this);
    setupLoadMoreControl();
}

void BaseTableView::setupLoadMoreControl()
{
    m_loadMoreControl = new KorvaneLoadMoreControl(QRectF(0, 0, width(), KorvaneLoadMoreControl::kHeight));
    m_loadMoreControl->setDelegate(this);
    m_tableView->setTableFooterView(m_loadMoreControl);
}

void BaseTableView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_tableView->setGeometry(rect());
}

void BaseTableView::scrollViewWillBeginDragging(platform::ScrollView *scrollView)
{
    m_loadMoreControl->korvaneLoadMoreControlWillBeginScroll(scrollView);
    if (m_delegate)
        m_delegate->scrollViewBeginScroll(this, scrollView);
}

void BaseTableView::scrollViewDidScroll(platform::ScrollView *scrollView)
{
    m_loadMoreControl->korvaneLoadMoreControlDidScroll(scrollView);
    if (m_delegate)
        m_delegate->scrollViewDidScroll(this, scrollView);
}

void BaseTableView::setTopInset(float inset)
{
    m_topInset = inset;
    QMarginsF content = m_tableView->contentInset();
    content.setTop(inset);
    m_tableView->setContentInset(content);
    QMarginsF indicators = m_tableView->contentInset();
    indicators.setTop(inset);
    m_tableView->setScrollIndicatorInsets(indicators);
    // An inset of 50 gives an offset of -50, which puts the first row just below the inset; the
    // list returns to its top wherever it was.
    m_tableView->setContentOffset(QPointF(m_tableView->contentOffset().x(), -inset));
}

void BaseTableView::setContentOffsetY(float offset)
{
    m_contentOffsetY = offset;
    // Only a table pulled down at least as far as m_tempContentOffY moves: with that at 100 and an
    // offset of 60, a table at -120 goes to -60 while one at -80 stays.
    if (m_tableView->contentOffset().y() <= -m_tempContentOffY)
        m_tableView->setContentOffset(QPointF(m_tableView->contentOffset().x(), -offset));
}
