#pragma once

#include "Platform/UI/TableView.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <optional>

class UIRankingBaseTableViewController;

// The table a search over a ranked list shows its results in: one plain section over the list,
// right under the search bar at the top of the list, while a search text is typed. The screen
// stays its data source and delegate, and gives it its own cells and colours.
class RankingSearchResultsTable
{
public:
    RankingSearchResultsTable() = default;
    ~RankingSearchResultsTable();
    RankingSearchResultsTable(const RankingSearchResultsTable &) = delete;
    RankingSearchResultsTable &operator=(const RankingSearchResultsTable &) = delete;

    // Makes the table, hidden, in the screen's loaded view; the bar heads the screen's table.
    platform::TableView *create(UIRankingBaseTableViewController *screen, double searchBarHeight);
    platform::TableView *table() const { return m_table; }
    bool isTable(const platform::TableView *tableView) const { return m_table && tableView == m_table; }
    void layOut();
    // An empty text hides the table and the list shows again; any other shows it over the list.
    void showForText(const QString &text);
    void reloadIfShown();

private:
    UIRankingBaseTableViewController *m_screen = nullptr;
    QPointer<platform::TableView> m_table;
    double m_searchBarHeight = 0;
};

// The results table with the items it lists.
template<class T>
class RankingSearchResults : public RankingSearchResultsTable
{
public:
    // None outside a search and when nothing matches.
    const std::optional<QList<T>> &items() const { return m_items; }
    // The items a search text found, shown at once when the table stands.
    void setFound(const QString &text, const QList<T> &found)
    {
        m_items = found.isEmpty() ? std::nullopt : std::optional(found);
        showForText(text);
    }
    int rowCount() const { return m_items ? int(m_items->size()) : 0; }
    // Empty outside the results.
    T itemAt(const platform::IndexPath &indexPath) const
    {
        if (!m_items || indexPath.row < 0 || indexPath.row >= m_items->size())
            return T{};
        return m_items->at(indexPath.row);
    }

private:
    std::optional<QList<T>> m_items;
};
