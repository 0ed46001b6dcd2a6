/*
 * Lays a second table over the ranked list while search text is present, with the screen serving
 * both, so its data source methods must tell them apart through isTable.
 */
#include "Controls/Screens/RankingSearchResults.h"

#include "Controls/Screens/UIRankingBaseTableViewController.h"

using platform::TableView;

RankingSearchResultsTable::~RankingSearchResultsTable()
{
    // The view that owns the table may already have deleted it, which leaves the pointer null. A
    // surviving table must not keep calling the screen.
    if (m_table) {
        m_table->setDataSource(nullptr);
        m_table->setTableDelegate(nullptr);
    }
}

TableView *RankingSearchResultsTable::create(UIRankingBaseTableViewController *screen, double searchBarHeight)
{
    m_screen = screen;
    m_searchBarHeight = searchBarHeight;
    m_table = new TableView(TableView::Style::Plain, screen->view());
    auto *footer = new QWidget;
    footer->resize(screen->view()->width(), 50);
    m_table->setTableFooterView(footer);
    m_table->setDataSource(screen);
    m_table->setTableDelegate(screen);
    m_table->hide();
    return m_table;
}

void RankingSearchResultsTable::layOut()
{
    if (!m_table)
        return;
    TableView *list = m_screen->tableView();
    const QRect listFrame = list->geometry();
    const int top = listFrame.y() + int(list->contentInset().top()) + int(m_searchBarHeight);
    // QRect's bottom is y + height - 1, hence the + 1. A list at y 0, 600 high, with inset 64 and
    // a bar of 44 gives top 108 and height 492.
    m_table->setGeometry(listFrame.x(), top, listFrame.width(), std::max(0, listFrame.bottom() + 1 - top));
}

void RankingSearchResultsTable::showForText(const QString &text)
{
    if (!m_table)
        return;
    if (text.isEmpty()) {
        // The search stays active with its results dropped; the list shows again.
        m_table->hide();
        return;
    }
    layOut();
    m_table->show();
    m_table->raise();
    m_table->reloadData();
}

void RankingSearchResultsTable::reloadIfShown()
{
    if (m_table && m_table->isVisible())
        m_table->reloadData();
}
