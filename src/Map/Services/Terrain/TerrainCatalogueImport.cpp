/*
 * Fills the terrain catalogues from XML handed in or read from the resources, and restarts stored
 * downloads. Each catalogue depends on its own manager: while one is unavailable its half is
 * skipped and the other still runs.
 */
#include "Map/Services/Terrain/TerrainCatalogueImport.h"

#include "Map/Services/Terrain/ContourConfigDataManager.h"
#include "Map/Services/Terrain/QXXMLParser.h"
#include "Map/Services/Terrain/RoadNetworkConfigDataManager.h"
#include "Map/Services/Terrain/RoadNetworkDownloadManger.h"
#include "Map/Services/Terrain/TifFileDownloadManager.h"

#include <QFile>

QByteArray TerrainCatalogueImport::resource(const QString &path)
{
    QFile file(path);
    // A resource that cannot be opened gives an empty array, so the import goes on with an empty
    // document.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void TerrainCatalogueImport::importCatalogues()
{
    importCatalogues(resource(kContourResource), resource(kRoadResource));
}

void TerrainCatalogueImport::importCatalogues(const QByteArray &contourXml, const QByteArray &roadXml)
{
    if (auto contours = ContourConfigDataManager::manager()) {
        // Parsing is skipped once the row count reaches the complete one; the flags below are
        // cleared either way.
        if (contours->countOfContourConfigData() < ContourConfigDataManager::kCompleteCatalogueRows) {
            QXXMLParser parser(contourXml);
            parser.setType(QXXMLParser::ContourCatalogue);
            parser.startParser();
        }
        contours->clearDidRemindedTif();
    }
    // No row count is checked here: the road document is parsed on each run.
    if (auto roads = RoadNetworkConfigDataManager::manager()) {
        QXXMLParser parser(roadXml);
        parser.setType(QXXMLParser::RoadNetworkCatalogue);
        parser.startParser();
        roads->clearDidRemindedRoad();
    }
}

void TerrainCatalogueImport::restoreUnfinishedDownloads()
{
    TifFileDownloadManager::sharedInstance().restoreUnfinishedProviders();
    RoadNetworkDownloadManger::sharedInstance().restoreUnfinishedProviders();
}
