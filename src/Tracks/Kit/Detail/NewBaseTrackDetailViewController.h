#pragma once

#include "Map/Services/Annotation/NorthCornorAnnotation.h"
#include "Map/Services/Data/KRMapViewData.h"
#include "Platform/Map/MapGeometry.h"
#include "Map/Services/Overlays/KRPolyline.h"
#include "Map/Kit/MapScreen/KorvaMapViewController.h"
#include "Platform/UI/CollectionView.h"
#include "Tracks/Services/Helpers/TrackHelper.h"
#include "Tracks/Screens/Detail/ChartLine.h"
#include "Tracks/Kit/Detail/QXAnalysisChartView.h"
#include "Tracks/Screens/Detail/QXTrackPointMessageView.h"
#include "Tracks/Screens/Detail/TrackMarkDetailCell.h"
#include "Tracks/Services/Model/KorvaTrackData.h"
#include "Tracks/Screens/TracksStyle.h"

#include <QPointer>

#include <functional>
#include <mutex>
#include <optional>

class AnalysisItem;
class BottomClickView;
class BottomClickViewDelegate;
class FullScreenToggleItem;
class KRPointAnnotation;
class LocationInfoPanel;
class LocationAnnotation;
class MilepostItem;
class QLabel;
class TrackDetailSubInfoView;
namespace platform {
class ImageView;
}

// The common base of the track detail map screens: one track on its own map with its line
// plain or coloured by speed or altitude, a type badge, a bottom panel with the summary, and
// a pager of the track's marks that a tap on a mark opens. Subclasses give it the track and
// draw the start, end and mark annotations.
class NewBaseTrackDetailViewController : public KorvaMapViewController,
                                         public platform::CollectionViewDataSource,
                                         public platform::CollectionViewDelegate,
                                         public TrackMarkDetailCellDelegate
{
    Q_OBJECT
public:
    static constexpr int kBottomHeight = 160;
    static constexpr int kSummaryHeight = TracksStyle::kSummaryHeight;
    static constexpr int kTopBar = TracksStyle::kTopBarHeight;
    static constexpr double kBarHeight = 39.5;

    explicit NewBaseTrackDetailViewController(quint64 type = 0, QObject *parent = nullptr);
    ~NewBaseTrackDetailViewController() override;

    quint64 type() const { return m_type; }
    KorvaTrackDataPtr trackData() const { return m_trackData; }
    virtual void setTrackData(const KorvaTrackDataPtr &data);
    bool isOpenKmlOrGpx() const { return m_isOpenKmlOrGpx; }
    void setIsOpenKmlOrGpx(bool open) { m_isOpenKmlOrGpx = open; }
    quint64 trackFileType() const { return m_trackFileType; }
    void setTrackFileType(quint64 type) { m_trackFileType = type; }

    QWidget *subView() const { return m_subView; }
    TrackDetailSubInfoView *subInfoView() const { return m_subInfoView; }
    QWidget *typeView() const { return m_typeView; }
    QLabel *typeLabel() const { return m_typeLabel; }
    QString typeIconName() const { return m_typeIconName; }
    platform::CollectionView *collectionView() const { return m_collectionView; }
    QXAnalysisChartView *analysisChartView() const { return m_analysisChartView; }
    void setAnalysisChartView(QXAnalysisChartView *chart) { m_analysisChartView = chart; }

    void refreshTrackSubViewWith(const KorvaTrackInfoPtr &info);
    virtual void refreshTypeView();

    qint32 trackLineDrawValueType() const { return m_trackLineDrawValueType; }
    void setTrackLineDrawValueType(qint32 type);
    void reDrawTrackLineWithMode(quint64 mode);
    static qint32 trackPolylinePointSecondValueTypeWithTrackLineWithMode(quint64 mode);
    // Builds the track's lines off the main thread and swaps them in; the completion gets
    // the lines' region, or none when the track has no line.
    void refreshTrackLinesWithCompletionBlock(std::function<void(std::optional<TrackMapRegion>)> completion);
    const KROverlayList &lines() const { return m_lines; }
    // Lines whose build has not come back yet.
    int pendingLineBuilds() const { return m_pendingBuilds; }

    // --- marks -------------------------------------------------------------------------------
    void attachClicked(platform::AnnotationView *view) override;
    void markPointClusterClicked(platform::AnnotationView *view) override;
    // Selects the given mark of the track (the stored one, not a map copy), then calls
    // afterMarkSelected. With the long-press panel up the selection lands 0.3 s later, once
    // the panel has gone, unless something else was selected or unselected meanwhile.
    void selectMark(const TrackPointDataPtr &mark, const KorvaTrackDataPtr &owner, bool fromCluster = false);
    TrackPointDataPtr selectedMark() const { return m_selectedMark; }
    // Whether the selection that landed last came from a cluster of marks.
    bool selectionFromCluster() const { return m_selectionFromCluster; }
    std::shared_ptr<KRPointAnnotation> selectedAnnotation() const { return m_selectedAnnotation; }
    KorvaTrackDataPtr currentSelTrackData() const { return m_currentSelTrackData.lock(); }
    void addOrRefreshSelAnnotation();
    void removeSelectedAnnotation();
    void actionAfterClickAnnotation();
    // The pager's page of the selected mark, by identity; none when it is not among the marks.
    std::optional<qsizetype> selectedMarkIndex() const;
    void showPage(qsizetype page);
    void collectionViewClickAction();

    // The mark of the track that a map copy stands for.
    virtual TrackPointDataPtr originalMarkForMapPoint(const TrackPointDataPtr &shown) const;

    int numberOfSectionsInCollectionView(platform::CollectionView *collectionView) override;
    int numberOfItemsInSection(platform::CollectionView *collectionView, int section) override;
    platform::CollectionViewCell *cellForItemAtIndexPath(platform::CollectionView *collectionView,
                                                        const platform::IndexPath &indexPath) override;
    QSizeF sizeForItemAtIndexPath(platform::CollectionView *collectionView, const platform::IndexPath &indexPath) override;
    void didSelectItemAtIndexPath(platform::CollectionView *collectionView, const platform::IndexPath &indexPath) override;
    void scrollViewDidEndDragging(platform::ScrollView *scrollView, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(platform::ScrollView *scrollView) override;
    void trackMarkDetailCellDidClickLink(TrackMarkDetailCell *cell, const QString &link) override;

    // --- map ---------------------------------------------------------------------------------
    platform::AnnotationView *viewForAnnotation(KRMapView *mapView, const platform::AnnotationPtr &annotation) override;
    virtual void hiddenOtherViewsExceptMap(bool hidden);
    void mapFullScreenChanged(bool fullScreen);
    // --- long-press point tools ---------------------------------------------------------------
    void onLongClick(KRMapView *mapView, const platform::LocationCoordinate2D &coordinate) override;
    // With the analysis chart open, a long press closes it first and opens the point tools once
    // it has gone; true when it did.
    bool closeAnalysisBeforeLongClick(KRMapView *mapView, const platform::LocationCoordinate2D &coordinate);
    void onClickedMapBlank(KRMapView *mapView, const platform::LocationCoordinate2D &coordinate) override;
    void regionDidChangeAnimated(KRMapView *mapView, bool animated) override;
    // Drops the point (map coordinates), the line from the user and the bearing sector.
    void addLocationAnnotationForMapCoordinate(const platform::LocationCoordinate2D &coordinate, bool isUserLocation);
    bool hasShowAnypoint() const;
    bool showAnyPoint() const { return m_showAnyPoint; }
    platform::AnnotationPtr anyPoint() const { return m_anyPoint; }
    std::shared_ptr<KRPolyline> distanceLines() const { return m_distanceLines; }
    std::shared_ptr<NorthCornorAnnotation> cornerAnnotation() const { return m_cornerAnnotation; }
    // The panel's actions: 0 share, 1 contours, 2 road network, 3 go here, 4 interest point,
    // 5 tracks around; `address` is the panel's address of the point, empty when none came.
    void locationInfoViewDidClickButtonWithType(int type, const platform::LocationCoordinate2D &gps,
                                                const QString &address = QString());
    // The point editor for a new interest point there ("添加兴趣点").
    void addInterestPoint(const platform::LocationCoordinate2D &gps, const QString &address);
    // The location panel of the long-press tools, while it is up.
    virtual QWidget *locationInfoView() const;
    LocationInfoPanel *locationPanel() const { return m_locationInfoView ? m_locationPanel : nullptr; }
    virtual void hideLocationInfo();
    bool isMapFullScreen() const { return m_mapFullScreen; }

    // --- the map's own tools: analysis chart, kilometre posts, full screen -------------------
    AnalysisItem *analysisItem() const { return m_analysisItem; }
    MilepostItem *milepostItem() const { return m_milepostItem; }
    FullScreenToggleItem *fullScreenItem() const { return m_fullScreenItem; }
    QList<QWidget *> normalRightItems() const;
    // The map screen's own tools follow in full screen.
    QList<QWidget *> fullScreenRightItems() const;
    QXTrackPointMessageView *pointDetailView() const { return m_pointDetailView; }
    std::shared_ptr<LocationAnnotation> locationAnnotation() const { return m_locationAnnotation; }
    // Shows the analysis chart, or hides it when it is up.
    void analysisItemTapped();
    void hideAnalysisView();
    void outAnalysis();
    void handleChartTouch(const ChartLinePtr &line);
    void outFullScreen();
    // Back to the plain detail: the summary shows, a chosen mark's own views go.
    virtual void actionUnSelectPoint();
    // Lays the subclass's bars along the bottom of subView.
    virtual void updateFrame() {}
    // A drag from the left edge pans the map; the back button leaves.
    bool interactivePopShouldBegin() override { return false; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;
    quint32 mapCoordinateSystem() const;
    // Where the map starts when it is not full screen: under a see-through bar; a page shown
    // below its container's own bar starts at 0.
    virtual int mapTop() const { return kTopBar; }
    // A tap on a mark or a cluster has been handled (for a mark, once its selection landed):
    // the subclass shows its views for a mark.
    virtual void afterMarkSelected() {}
    // A bar of kBarHeight along the bottom of subView.
    QRect bottomBarFrame() const;
    // The start and end flags of the track on the map, drawn again or taken away.
    void addEndAnnotations(const KorvaTrackInfoPtr &info);
    void removeEndAnnotations();
    // A bar of titled buttons ("title", "image") drawn with the detail's own icons, in subView.
    BottomClickView *makeDetailBar(const QList<QVariantMap> &items, const QRect &frame, BottomClickViewDelegate *delegate);
    // Puts item in place of the bar's button at index and fits the bar to its new contents.
    static void changeDetailBarItem(BottomClickView *bar, int index, const QVariantMap &item);
    // Made on first use.
    void setMapRightItemsIsFullScreen(bool fullScreen);
    void setTypeBadgeY(int y);
    // The analysis item's tap: the chart toggles and the map leaves full screen.
    void analysisItemClick();
    void milepostItemClick();
    void fullScreenToggleItemClick();
    // The base's own mark pager paging handler.
    void pageDidSettle();

private:
    quint64 m_type = 0;
    KorvaTrackDataPtr m_trackData;
    bool m_isOpenKmlOrGpx = false;
    quint64 m_trackFileType = 0;
    QWidget *m_subView = nullptr;
    TrackDetailSubInfoView *m_subInfoView = nullptr;
    QWidget *m_typeView = nullptr;
    QLabel *m_typeLabel = nullptr;
    platform::ImageView *m_typeIcon = nullptr;
    QString m_typeIconName;
    platform::CollectionView *m_collectionView = nullptr;
    QPointer<QXAnalysisChartView> m_analysisChartView;
    qint32 m_trackLineDrawValueType = 1;
    KROverlayList m_lines;
    TrackPointDataPtr m_selectedMark;
    quint64 m_selectionGeneration = 0;
    quint64 m_longPressGeneration = 0;
    bool m_selectionFromCluster = false;
    std::shared_ptr<KRPointAnnotation> m_selectedAnnotation;
    std::weak_ptr<KorvaTrackData> m_currentSelTrackData;
    std::shared_ptr<std::mutex> m_buildLock = std::make_shared<std::mutex>();
    int m_pendingBuilds = 0;
    std::vector<platform::ObserverToken> m_observers;
    bool m_showAnyPoint = false;
    bool m_mapFullScreen = false;
    platform::AnnotationPtr m_anyPoint;
    std::shared_ptr<KRPolyline> m_distanceLines;
    std::shared_ptr<NorthCornorAnnotation> m_cornerAnnotation;
    QPointer<QWidget> m_locationInfoView;
    LocationInfoPanel *m_locationPanel = nullptr;
    AnalysisItem *m_analysisItem = nullptr;
    MilepostItem *m_milepostItem = nullptr;
    FullScreenToggleItem *m_fullScreenItem = nullptr;
    QList<QWidget *> m_fullScreenRightItems;
    std::shared_ptr<LocationAnnotation> m_locationAnnotation;
    QPointer<QXTrackPointMessageView> m_pointDetailView;
    platform::AnnotationPtr m_startAnnotation, m_endAnnotation;
};
