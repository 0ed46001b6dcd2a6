#pragma once

#include <QStringList>

namespace platform {
class TableView;
class TableViewCell;
class ViewController;
} // namespace platform

// What the two terrain data lists share: their table and their rows of a title and a detail.
class TerrainDataListCells
{
public:
    static platform::TableView *makeTable(platform::ViewController &screen);
    static platform::TableViewCell *cell(platform::TableView *tableView, const QStringList &row);
};
