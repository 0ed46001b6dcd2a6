#pragma once

#include "Map/Screens/OfflineViews/CreatedProviderViewController.h"
#include "Map/Screens/OfflineViews/MapAreaSelectionViewController.h"

#include <QHash>
#include <QMutex>
#include <QObject>
#include <QPointer>

namespace platform {
class ViewController;
}

// The offline download of a track's screen: "沿轨迹下载" queues the tiles along the track
// (counted per level for the estimate), "自定义多边形下载" an area drawn over the track. The
// helper lives as long as the screen that offered it; the track detail screens call
// offerDownload.
class OfflineTrackDownload : public QObject,
                             public CreatedProviderViewControllerDelegate,
                             public MapAreaSelectionDelegate
{
    Q_OBJECT
public:
    using Coordinate = platform::LocationCoordinate2D;
    static constexpr double kBackgroundHintSeconds = 5;

    // The action sheet, or the message that the source cannot be downloaded.
    static void offerDownload(platform::ViewController *trackScreen, const KorvaTrackDataPtr &track,
                              const KRMapSourcePtr &source);
    // The create-task screen for the tiles along the track, presented over the track screen.
    static CreatedProviderViewController *presentTrackLineTask(platform::ViewController *trackScreen,
                                                               const KorvaTrackDataPtr &track,
                                                               const KRMapSourcePtr &source);
    static MapAreaSelectionViewController *presentAreaTask(platform::ViewController *trackScreen,
                                                           const KorvaTrackDataPtr &track, const KRMapSourcePtr &source);

    // Computations of a level's count so far (a cached count is not computed again).
    int countComputations() const { return m_countComputations; }
    std::optional<qint64> numberOfTilesForZoomLevels(CreatedProviderViewController *screen, const QList<int> &zoomLevels,
                                                     const KRMapSourcePtr &mapType) override;
    bool answersAreaSelection() const override { return true; }
    void didSelectedAreaPointArray(CreatedProviderViewController *screen, const QList<Coordinate> &points,
                                   const QString &name, const KRMapSourcePtr &mapType,
                                   const QList<int> &zoomLevels) override;
    void didSelectedAreaPointArray(MapAreaSelectionViewController *screen, const QList<Coordinate> &points,
                                   const QString &name, const KRMapSourcePtr &mapType,
                                   const QList<int> &zoomLevels) override;

    OfflineTrackDownload(platform::ViewController *trackScreen, const KorvaTrackDataPtr &track);
    static QString countKey(const KRMapSourcePtr &source, int level);

private:
    void pushTaskList(const KRMapSourcePtr &source);

    QPointer<platform::ViewController> m_screen;
    KorvaTrackDataPtr m_track;
    QList<Coordinate> m_points;
    QMutex m_mutex;
    // Counts by map source and zoom level ("<source uuid>:<zoom>"): another source tiles differently.
    QHash<QString, quint64> m_countPerLevel;
    int m_countComputations = 0;
};
