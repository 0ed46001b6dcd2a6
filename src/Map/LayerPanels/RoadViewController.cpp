/*
 * Shows the finished road downloads in a plain table, single blocks first and area downloads after
 * them. When the view loads, the table is made and bound to this controller, then the store is
 * read into rows of title and detail text. The table callbacks answer from those rows and never
 * ask the store, so a later change in the store shows after another reloadRows.
 */
#include "Map/LayerPanels/RoadViewController.h"

#include "Controls/Extensions/ValueFormatting.h"
#include "Map/LayerPanels/TerrainDataListCells.h"
#include "Map/Terrain/RoadDownloadProviderDataManager.h"
#include "Map/Terrain/TerrainDownloadProviderDataManager.h"
#include "Platform/Foundation/Localization.h"

RoadViewController::RoadViewController(QObject *parent) : platform::ViewController(parent) {}

RoadViewController::~RoadViewController()
{
    // The table hangs on the screen's view and can still exist at this point, so it must stop
    // pointing to a data source that is being destroyed.
    if (m_tableView)
        m_tableView->setDataSource(nullptr);
}

void RoadViewController::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    m_tableView = TerrainDataListCells::makeTable(*this);
    m_tableView->setDataSource(this);
    reloadRows();
}

void RoadViewController::viewDidLayoutSubviews()
{
    // A layout pass before viewDidLoad finds no table yet.
    if (m_tableView)
        m_tableView->setGeometry(view()->rect());
}

void RoadViewController::reloadRows()
{
    m_rows.clear();
    auto manager = RoadDownloadProviderDataManager::manager();
    // Spans up to the largest qint32, so the list is asked for whole rather than in pages.
    const StoreRange everything{0, std::numeric_limits<qint32>::max()};
    // A query without a result counts as an empty list and adds no rows.
    for (const RoadDownloadProviderPtr &block : manager->roadFinishedCacheDataInRange(everything).value_or(
             QList<RoadDownloadProviderPtr>{})) {
        // The number is put in after localization by plain text replacement, so a translation has
        // to keep the %lld mark or the ID is lost.
        m_rows.append({KRLocalizedString(QStringLiteral("路网区块%lld")).replace(QStringLiteral("%lld"),
                                                                               QString::number(block->cacheFileID)),
                       StringUtility::formatedStringFromFileSize(block->totalSize)});
    }
    for (const RoadDownloadProviderPtr &area : manager->roadFinishedDownloadListDataInRange(everything).value_or(
             QList<RoadDownloadProviderPtr>{})) {
        const QString name = area->name.isEmpty() ? area->address : area->name;
        m_rows.append({name, KRLocalizedString(QStringLiteral("%ld区块")).replace(QStringLiteral("%ld"),
                                                                                QString::number(area->totalNum))});
    }
    if (m_tableView)
        m_tableView->reloadData();
}

int RoadViewController::numberOfRowsInSection(platform::TableView *, int)
{
    return int(m_rows.size());
}

platform::TableViewCell *RoadViewController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                    const platform::IndexPath &indexPath)
{
    return TerrainDataListCells::cell(tableView, m_rows.at(indexPath.row));
}
