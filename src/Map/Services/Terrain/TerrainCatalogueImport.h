#pragma once

#include <QByteArray>
#include <QString>

// The terrain part of the start-up block: importing the catalogues shipped as resources and
// resuming the unfinished contour and road-network downloads. Runs on a background queue.
class TerrainCatalogueImport
{
public:
    static inline const QString kContourResource = QStringLiteral(":/terrain/contour_tif.xml");
    static inline const QString kRoadResource = QStringLiteral(":/terrain/loadnet.xml");

    // The contour catalogue while it is incomplete, the offered flags cleared, then the road
    // catalogue (its rows filtered by version) and its offered flags.
    static void importCatalogues();
    static void importCatalogues(const QByteArray &contourXml, const QByteArray &roadXml);
    static void restoreUnfinishedDownloads();

private:
    static QByteArray resource(const QString &path);
};
