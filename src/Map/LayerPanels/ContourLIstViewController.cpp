/*
 * Fills a table with the stored contour regions. Loading the view builds the table, makes this
 * object its data source and calls reloadRows, which turns each record into a title and a detail
 * text. The table then draws from that cached list, so later changes to the stored data appear
 * only after another reloadRows.
 */
#include "Map/LayerPanels/ContourLIstViewController.h"

#include "Map/LayerPanels/TerrainDataListCells.h"
#include "Map/Terrain/ContourRegionFileInfoDataManager.h"
#include "Platform/Foundation/Localization.h"

ContourLIstViewController::ContourLIstViewController(QObject *parent) : platform::ViewController(parent) {}

ContourLIstViewController::~ContourLIstViewController()
{
    // Detached so that the table can't ask a half-destroyed controller for rows.
    if (m_tableView)
        m_tableView->setDataSource(nullptr);
}

void ContourLIstViewController::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    m_tableView = TerrainDataListCells::makeTable(*this);
    m_tableView->setDataSource(this);
    reloadRows();
}

void ContourLIstViewController::viewDidLayoutSubviews()
{
    if (m_tableView)
        m_tableView->setGeometry(view()->rect());
}

void ContourLIstViewController::reloadRows()
{
    m_rows.clear();
    const auto infos = ContourRegionFileInfoDataManager::manager()->allContourRegionFileInfo();
    // No list at all is treated like an empty one.
    for (const ContourRegionFileInfo &info : infos.value_or(QList<ContourRegionFileInfo>{})) {
        // Translations must keep the %lld mark, since the ID is put in by text replacement. The
        // detail is the address or, when that is empty, the update time in local time.
        m_rows.append({KRLocalizedString(QStringLiteral("等高线区块%lld")).replace(QStringLiteral("%lld"),
                                                                                 QString::number(info.tifID)),
                       info.address.isEmpty() ? info.updateDate.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"))
                                              : info.address});
    }
    if (m_tableView)
        m_tableView->reloadData();
}

int ContourLIstViewController::numberOfRowsInSection(platform::TableView *, int)
{
    return int(m_rows.size());
}

platform::TableViewCell *ContourLIstViewController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                           const platform::IndexPath &indexPath)
{
    return TerrainDataListCells::cell(tableView, m_rows.at(indexPath.row));
}
