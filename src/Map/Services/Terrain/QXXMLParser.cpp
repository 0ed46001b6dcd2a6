/*
 * Streams a catalogue document row by row into the store that matches the type, collecting rows in
 * batches. For road networks, the version kept in the user defaults decides which rows are taken,
 * and it is written back only after the whole document was read without error.
 */
#include "Map/Services/Terrain/QXXMLParser.h"

#include "Map/Services/Terrain/ContourConfigDataManager.h"
#include "Map/Services/Terrain/RoadNetworkConfigDataManager.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QLoggingCategory>
#include <QXmlStreamReader>

Q_DECLARE_LOGGING_CATEGORY(lcTerrainCatalogue)

bool QXXMLParser::startParser()
{
    std::shared_ptr<TerrainBlockDataManager> store;
    if (m_type == ContourCatalogue)
        store = ContourConfigDataManager::manager();
    else if (m_type == RoadNetworkCatalogue)
        store = RoadNetworkConfigDataManager::manager();
    else
        return true; // nothing is imported for other types
    if (!store)
        return false;

    auto &defaults = platform::UserDefaults::standardUserDefaults();
    const qint64 storedVersion = defaults.integerForKey(RoadNetworkConfigDataManager::kVersionKey);
    qint64 documentVersion = 0;
    bool sawRow = false;
    QList<TerrainBlock> pending;
    auto flush = [&] {
        m_rowsSaved += store->saveBlocks(pending);
        pending.clear();
    };
    QXmlStreamReader xml(m_data);
    // A missing or unreadable attribute becomes 0 here and in real, so such a row is still saved.
    auto number = [&](const char *name) { return xml.attributes().value(QLatin1String(name)).toLongLong(); };
    auto real = [&](const char *name) { return xml.attributes().value(QLatin1String(name)).toDouble(); };
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != u"row")
            continue;
        TerrainBlock block;
        block.fid = number("Fid");
        block.tSize = number("TSize");
        block.tName = xml.attributes().value(QLatin1String("TName")).toString();
        block.xMin = real("XMin");
        block.xMax = real("XMax");
        block.yMin = real("YMin");
        block.yMax = real("YMax");
        block.alreadyRemind = false;
        if (m_type == RoadNetworkCatalogue) {
            block.version = number("version");
            documentVersion = block.version;
            sawRow = true;
            // With version 5 stored, a row of version 5 is skipped and one of version 6 is kept.
            if (storedVersion >= block.version)
                continue;
        }
        pending.append(block);
        if (pending.size() >= kRowsPerSave)
            flush();
    }
    // Saves the last, partly filled batch: 250 rows go in as 100, 100 and 50. It comes before the
    // error check so that rows read ahead of an error are kept.
    flush();
    if (xml.hasError()) {
        m_error = xml.errorString();
        qCWarning(lcTerrainCatalogue).noquote() << "-- 等高线xml配置文件解析出错 --" << m_error;
        return false;
    }
    // Without sawRow, a document with no rows would overwrite the stored version with 0.
    if (m_type == RoadNetworkCatalogue && sawRow) {
        defaults.setInteger(documentVersion, RoadNetworkConfigDataManager::kVersionKey);
        defaults.synchronize();
    }
    qCInfo(lcTerrainCatalogue) << "-- 等高线xml配置文件解析完成 --";
    return true;
}
