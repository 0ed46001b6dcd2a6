#pragma once

#include "Controls/Screens/KorvaViewController.h"
#include "Map/Logic/BaseMap/MapScreenLogic.h"
#include "Map/Logic/BaseMap/MilepostModel.h"
#include "Map/Logic/BaseMap/TerrainOfferLogic.h"
#include "Map/Kit/MapScreen/QXMapView.h"
#include "Map/Services/Callbacks/KRMapViewDelegate.h"
#include "Platform/Device/Location.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/RunLoop.h"

#include <QList>
#include <QPointF>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

class KorvaTrackData;
class MarkPointAnnotationView;
class MarkPointClusterAnnotationView;
class QXAlertView;
class TrackPointData;
namespace platform {
class AnnotationView;
class ClusterAnnotation;
}

// A layout guide of fixed length; it offers no anchors.
class MapLayoutGuide
{
public:
    explicit MapLayoutGuide(double length) : m_length(length) {}
    double length() const { return m_length; }

private:
    double m_length = 0;
};

// The base of every screen with a map. It draws the annotation kinds every map shows (mark
// points, interest points, location alarms, route points, clusters, kilometre posts) and
// opens what a tap on them asks for, places kilometre posts by zoom band, offers the terrain
// data of the area in view after the user moves the map, forwards terrain download progress
// to its map view, and re-applies the map source when its label size changes.
//
// It makes no map view itself: a subclass creates its QXMapView, hands it to setMapView,
// installs the tool items (usually defaultLeftItems and defaultRightItems) and calls the base
// for every delegate callback it does not handle itself.
class KorvaMapViewController : public KorvaViewController, public KRMapViewDelegate
{
    Q_OBJECT
public:
    // Reuse identifiers of the views the base supplies.
    static inline const QString kMarkPointReuseIdentifier = QStringLiteral("MarkPoint");
    static inline const QString kInterestPointReuseIdentifier = QStringLiteral("InterestPoint");
    static inline const QString kAlarmPointReuseIdentifier = QStringLiteral("AlarmPointView");
    static inline const QString kMarkPointClusterReuseIdentifier = QStringLiteral("MarkPointCluster");
    static inline const QString kMilepostReuseIdentifier = QStringLiteral("milepost");
    // Delay between the last region change and the terrain data check, in seconds.
    static constexpr double kDownloadCheckDelay = 1.0;
    // Below this zoom level no terrain data is offered.
    static constexpr double kRemindMinZoomLevel = TerrainOfferLogic::kRemindMinZoomLevel;
    // Line tags of the overlays map screens draw; a tap on the long-press line is ignored.
    enum LineTag : qint32 { LongPressLine = 3001, PurpleLine = 3002, NavigationTargetLine = 3004,
                            NavigationRouteLine = 3005, RecordingLine = 3006, RecordingConnector = 3008 };

    explicit KorvaMapViewController(QObject *parent = nullptr);
    ~KorvaMapViewController() override;

    QXMapView *mapView() const { return m_mapView; }
    // Does not make the screen the map's delegate; the subclass does that itself.
    void setMapView(QXMapView *mapView) { m_mapView = mapView; }

    // New tool items on every call: mark points, common tracks, map type, locate me.
    static QList<QWidget *> defaultLeftItems();
    // A new zoom item.
    static QList<QWidget *> defaultRightItems();

    MapLayoutGuide topLayoutGuide() const { return MapLayoutGuide(1); }
    MapLayoutGuide bottomLayoutGuide() const { return MapLayoutGuide(-44); }

    // Clockwise from screen-up to the direction from a to b, in [0, 2π).
    static double cornerAngle(const QPointF &from, const QPointF &to);

    void didReceiveMemoryWarning() override;

    // --- KRMapViewDelegate ----------------------------------------------------------------
    platform::AnnotationView *viewForAnnotation(KRMapView *mapView, const platform::AnnotationPtr &annotation) override;
    std::shared_ptr<platform::OverlayRenderer> rendererForOverlay(KRMapView *mapView, platform::Overlay *overlay) override;
    void didSelectAnnotationView(KRMapView *mapView, platform::AnnotationView *view) override;
    void regionWillChangeAnimated(KRMapView *mapView, bool animated) override;
    // Re-places the kilometre posts and schedules the terrain data check.
    void regionDidChangeAnimated(KRMapView *mapView, bool animated) override;

    // The long-press tool's views: the bearing sector with its degrees at the user's place, and
    // the pin on the pressed point (reused or new).
    static platform::AnnotationView *cornerViewForAnnotation(const platform::AnnotationPtr &annotation, KRMapView *mapView);
    static platform::AnnotationView *longPressViewForAnnotation(const platform::AnnotationPtr &annotation, KRMapView *mapView);

    // --- Taps of the annotation views (the argument is the tapped view) --------------------
    virtual void attachClicked(platform::AnnotationView *view);
    virtual void markPointClusterClicked(platform::AnnotationView *view);
    void alarmPointClusterClicked(platform::AnnotationView *view);
    void lookTheInterestPointDetail(platform::AnnotationView *view);
    void lookTheClockPointDetail(platform::AnnotationView *view);

    // --- Kilometre posts ------------------------------------------------------------------
    // None when the posts are shown, else the message saying why not.
    std::optional<QString> showMilepostWithTrackData(const std::shared_ptr<KorvaTrackData> &trackData);
    // None when the track may show posts.
    std::optional<QString> couldShowMilepostWithTrackData(const std::shared_ptr<KorvaTrackData> &trackData) const;
    void showMilepost(const MilepostModelPtr &model);
    void hideAllMilepost();
    void hideMilepostWithTrackId(qint64 trackId);
    QList<MilepostModelPtr> &milepostModels() { return m_milepostModels; }

    // --- Terrain data offers (coordinates in WGS-84) --------------------------------------
    void checkToShouDongDownloadContourWithCoordinate(const platform::LocationCoordinate2D &coordinate);
    void checkToShouDongDownloadRoadNetworkWithCoordinate(const platform::LocationCoordinate2D &coordinate);
    // What the location panels say of the tile or block covering a coordinate, from the offline
    // stores alone ("…正在下载", "…已经下载"); none when it is neither and may be downloaded.
    static std::optional<QString> contourStateMessageWithGpsCoordinate(const platform::LocationCoordinate2D &coordinate);
    static std::optional<QString> roadNetworkStateMessageWithGpsCoordinate(const platform::LocationCoordinate2D &coordinate);
    void checkConfigurationToDownloadContour();
    void checkConfigurationToDownloadWithCoordinate(const platform::LocationCoordinate2D &coordinate);
    // Queue one tile or block on a background queue, unless it is stored or queued by then.
    void downloadContourWithTifID(qint64 tifID);
    void downloadRoadNetworkWithRoadID(qint64 roadID);
    // Progress of the download queues; may arrive on any thread.
    void tifFileDownloadManager(qint64 tifID, qint64 downloadStatus, double progress);
    void roadNetworkDownloadManger(qint64 roadID, qint64 downloadStatus, double progress);

    qint64 lastContourRemindID() const { return m_terrain.lastContourRemindID(); }
    qint64 lastRoadRemindID() const { return m_terrain.lastRoadRemindID(); }
    // Whether a terrain data check waits for its delay.
    bool hasPendingDownloadCheck() const;
    // The offer now on screen, else null.
    QXAlertView *downloadRemindAlert() const;

protected:
    void viewDidLoad() override;

private:
    class DownloadProgressRelay;

    void mapSourceLabelSizeChanged(const KRMapSourcePtr &changed);
    void configureMarkPointView(MarkPointAnnotationView *view, const TrackPointData &point);
    void configureClusterView(MarkPointClusterAnnotationView *view, const platform::ClusterAnnotation &cluster);
    void openMarkPoint(const platform::AnnotationPtr &markPoint);
    void pushAlarmEditor(const platform::AnnotationPtr &alarm);
    void scheduleDownloadCheck();
    void showDownloadRemind(const TerrainOfferLogic::Offer &offer);
    // Toasts an offline answer; follows the queues for any tile or block there is. True when
    // the tile or block is still to be queued.
    bool startManualDownload(const TerrainOfferLogic::ManualAnswer &answer);
    void listenToDownloadProgress();
    void stopListeningToDownloadProgress();
    void showToast(const QString &text);

    QPointer<QXMapView> m_mapView;
    QList<MilepostModelPtr> m_milepostModels;
    TerrainOfferLogic m_terrain;
    MapScreenLogic m_mapLogic;
    platform::ObserverToken m_labelSizeObserver = 0;
    platform::PerformId m_downloadCheck = 0;
    QPointer<QXAlertView> m_remindAlert;
    std::shared_ptr<DownloadProgressRelay> m_progressRelay;
};
