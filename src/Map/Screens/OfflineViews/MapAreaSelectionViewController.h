#pragma once

#include "Map/Screens/OfflineViews/CreatedProviderViewController.h"
#include "Navigation/Kit/PlaceViews/CoordinatePickerViewController.h"

#include <QPointer>

class MapAreaSelectionViewController;
class QLabel;
class QPushButton;
namespace platform {
class Polygon;
class Polyline;
}

// Told of a finished tile area; the terrain screens leave it alone.
class MapAreaSelectionDelegate
{
public:
    using Coordinate = platform::LocationCoordinate2D;
    virtual ~MapAreaSelectionDelegate() = default;
    // Whether didSelectedAreaPointArray is answered (the tile task screens).
    virtual bool answersAreaSelection() const { return false; }
    // The polygon in the source's map coordinates, the name, the source and the levels.
    virtual void didSelectedAreaPointArray(MapAreaSelectionViewController *screen, const QList<Coordinate> &points,
                                           const QString &name, const KRMapSourcePtr &mapType,
                                           const QList<int> &zoomLevels)
    {
    }
};

// The user outlines an area on the map, corner by corner, as a closed polygon whose edges
// never cross, and asks for its map tiles (area type 0), contours (1) or road network (2).
// A position picker without its centre mark and confirm button: it opens where the main map
// is, and its place search and more menu (a typed coordinate, an own interest point) only
// move the map.
class MapAreaSelectionViewController : public CoordinatePickerViewController, public CreatedProviderViewControllerDelegate
{
    Q_OBJECT
public:
    using Coordinate = platform::LocationCoordinate2D;
    enum AreaType : qint64 { Tiles = 0, Contours = 1, RoadNetwork = 2 };
    static constexpr double kCrossingMessageDuration = 3;

    explicit MapAreaSelectionViewController(QObject *parent = nullptr);
    ~MapAreaSelectionViewController() override;

    qint64 areaType() const { return m_areaType; }
    void setAreaType(qint64 type) { m_areaType = type; }
    KRMapSourcePtr mapType() const { return m_mapType; }
    void setMapType(const KRMapSourcePtr &source) { m_mapType = source; }
    KorvaTrackDataPtr trackData() const { return m_trackData; }
    void setTrackData(const KorvaTrackDataPtr &track) { m_trackData = track; }
    // Not owned; a delegate that is a QObject is held weakly. Takes the picker's slot: the
    // picker's own answers are never sent from this screen.
    void setDelegate(MapAreaSelectionDelegate *delegate);
    MapAreaSelectionDelegate *delegate() const;

    QList<Coordinate> pointArray() const { return m_points; }
    qsizetype lineCount() const { return m_lines.size(); }
    bool hasPolygon() const { return m_polygon != nullptr; }
    bool hasClosingEdge() const { return m_endMapLine != nullptr; }
    // The closing edge's ends, when there is one.
    std::optional<std::pair<Coordinate, Coordinate>> closingEdge() const;
    QLabel *promptLabel() const { return m_prompt; }
    QPushButton *undoButton() const { return m_undo; }
    QPushButton *nextButton() const { return m_next; }
    QPushButton *resetButton() const { return m_reset; }

    // A tap on the map at a map coordinate.
    void addRedPoint(const Coordinate &coordinate);
    void deleteLastPoint();
    void okButtonTapped();
    // "重置".
    void cancelButtonTapped() override;
    void cleanMapView();
    // "输入经纬度" and "选择兴趣点"; either answer becomes the map centre.
    void moreButtonTapped();
    // The guide track's mark points on the map (group 10), once it is drawn.
    KRAnnotationList guideMarkAnnotations() const { return m_guideMarks; }
    static constexpr qint64 kGuideMarkGroup = 10;
    void areaSelectionBackButtonTapped();

    // Segment A-B against C-D; touching counts as crossing.
    static bool isIntersectWithaaPoint(const Coordinate &a, const Coordinate &b, const Coordinate &c,
                                       const Coordinate &d);
    bool isLineIntersectWithNewPoint(const Coordinate &point) const;
    bool MakeSureNoLineIntersectWhenEnd() const;
    // "maxLat", "minLat", "maxLon", "minLon" of the corners.
    QVariantMap getMaxMinCoordinate() const;
    static QString getPromptLabNomalText();

    // CreatedProviderViewControllerDelegate
    void didSelectedAreaPointArray(CreatedProviderViewController *screen, const QList<Coordinate> &points,
                                   const QString &name, const KRMapSourcePtr &mapType,
                                   const QList<int> &zoomLevels) override;
    bool answersAreaSelection() const override { return true; }

    // KRMapViewDelegate
    void onClickedMapBlank(KRMapView *mapView, const platform::LocationCoordinate2D &coordinate) override;
    void mapSourceDidChanged(KRMapView *mapView, const KRMapSourcePtr &source) override;
    platform::AnnotationView *viewForAnnotation(KRMapView *mapView, const platform::AnnotationPtr &annotation) override;
    std::shared_ptr<platform::OverlayRenderer> rendererForOverlay(KRMapView *mapView, platform::Overlay *overlay) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewDidAppear(bool animated) override;

private:
    void setupMapSource();
    void setupMapView();
    void setupBottomView();
    void showGuideTrack();
    void placeMapAtStart();
    void creatPointViewWith(const Coordinate &coordinate);
    void addMapLineWithA(const Coordinate &a, const Coordinate &b, bool isEnd);
    void removeLine(int index);
    void addMapOVerlay();
    void showMessage(const QString &text, double seconds = 2);

    qint64 m_areaType = Tiles;
    KRMapSourcePtr m_mapType;
    KorvaTrackDataPtr m_trackData;
    MapAreaSelectionDelegate *m_delegate = nullptr;
    QPointer<QObject> m_delegateObject;
    bool m_delegateIsObject = false;

    QList<Coordinate> m_points;
    QList<platform::AnnotationPtr> m_pointAnnotations;
    QList<std::shared_ptr<platform::Polyline>> m_lines;
    std::shared_ptr<platform::Polyline> m_endMapLine;
    std::shared_ptr<platform::Polygon> m_polygon;
    QList<KROverlayPtr> m_guideOverlays;
    KRAnnotationList m_guideMarks;
    std::optional<platform::CoordinateRegion> m_guideRegion;
    bool m_guideShown = false;
    bool m_built = false;
    bool m_appeared = false;
    QLabel *m_prompt = nullptr;
    QPushButton *m_undo = nullptr;
    QPushButton *m_next = nullptr;
    QPushButton *m_reset = nullptr;
    QPointer<QWidget> m_crossingMessage;
};
