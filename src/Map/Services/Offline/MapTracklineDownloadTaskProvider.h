#pragma once

#include "Map/Services/Offline/MapDownloadTaskProvider.h"

#include <QHash>
#include <QMap>
#include <QStringList>

#include <functional>

class KorvaTrackData;
using KorvaTrackDataPtr = std::shared_ptr<KorvaTrackData>;

// A task over the tiles a recorded track passes through: every distinct tile key
// "x-y-zoom" of the track's points, with points filled in every 50 m where two fixes lie
// further apart, first all keys of the first zoom level, then those of the next.
class MapTracklineDownloadTaskProvider : public MapDownloadTaskProvider
{
public:
    using Coordinate = platform::LocationCoordinate2D;
    static constexpr double kFillerStep = 50; // metres

    static std::shared_ptr<MapTracklineDownloadTaskProvider> create(const KorvaTrackDataPtr &track,
                                                                    const QList<int> &zoomLevels,
                                                                    const KRMapSourcePtr &source);
    static std::shared_ptr<MapTracklineDownloadTaskProvider> emptyForArchive();

    // GPS points in order; distinct keys at the level, or nothing outside the source's range.
    static std::optional<QStringList> tilesStringForPoints(const QList<Coordinate> &points, int zoom,
                                                           const KRMapSource *source);
    static quint64 countOfTilesForPoints(const QList<Coordinate> &points, int zoom, const KRMapSource *source);
    // The counts per level on a background queue; the completion runs on the main thread.
    static void countTilesInBackground(const QList<Coordinate> &points, const QList<int> &zoomLevels,
                                       const KRMapSourcePtr &source,
                                       std::function<void(const QMap<int, quint64> &countPerLevel)> completion);
    // Every position of every segment, in order.
    static QList<Coordinate> positionsOfTrack(const KorvaTrackData &track);
    static QString getTileStringWith(const KRMapTile &tile);

    MapDownloadTaskPtr nextTask() override;
    bool containsTile(const KRMapTile &tile) const override;
    bool isTileDownload(const KRMapTile &tile) const override;
    platform::MapRect mapRect() const override;

    KorvaTrackDataPtr trackData() const { return m_trackData; }
    QStringList points() const { return m_points; }
    qint64 currentIndex() const { return m_currentIndex; }
    Coordinate startCoordinate() const { return m_start; }
    Coordinate endCoordinate() const { return m_end; }

protected:
    QString kind() const override { return QStringLiteral("trackline"); }
    void encodeKind(QVariantMap &archive) const override;
    void decodeKind(const QVariantMap &archive) override;

private:
    MapTracklineDownloadTaskProvider() = default;
    explicit MapTracklineDownloadTaskProvider(FromArchive tag) : MapDownloadTaskProvider(tag) {}
    void constructPointArray();
    void indexPoints();

    KorvaTrackDataPtr m_trackData;
    QStringList m_points;
    QHash<QString, qint64> m_firstIndex; // key -> first position in m_points
    qint64 m_currentIndex = 0;
    Coordinate m_start;
    Coordinate m_end;
};
