#pragma once

#include "Platform/Map/MapGeometry.h"

#include <QLabel>
#include <QList>
#include <QPushButton>
#include <QWidget>

#include <functional>

// The panel at the bottom of the main map for a marked point or the user's own position:
// its GPS coordinate and the layer states, with the actions share (0), contours (1), road
// network (2) and go here (3). It reports an action with the point's GPS coordinate.
class MainMapLocationInfoView : public QWidget
{
    Q_OBJECT
public:
    enum Action : int { Share = 0, Contours = 1, RoadNetwork = 2, GoHere = 3 };

    explicit MainMapLocationInfoView(QWidget *parent = nullptr);

    // The map coordinate goes back to GPS through the map's coordinate system.
    void setupViewForCoordinate(const platform::LocationCoordinate2D &mapCoordinate, quint32 coordinateSystem);
    platform::LocationCoordinate2D gpsCoordinate() const { return m_gps; }
    bool isUserLocation() const { return m_isUserLocation; }
    void setIsUserLocation(bool user);
    QLabel *coordinateLabel() const { return m_coordinateLabel; }
    QPushButton *actionButton(int action) const;
    void setActionHandler(std::function<void(int action, const platform::LocationCoordinate2D &gps)> handler)
    {
        m_handler = std::move(handler);
    }
    // 110, plus 25 for each terrain layer shown.
    static int heightForLayers(bool contours, bool roadNetwork);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *m_titleLabel = nullptr;
    QLabel *m_coordinateLabel = nullptr;
    QLabel *m_layerLabel = nullptr;
    QList<QPushButton *> m_buttons;
    platform::LocationCoordinate2D m_gps;
    bool m_isUserLocation = false;
    std::function<void(int, const platform::LocationCoordinate2D &)> m_handler;
};

class KRMapView;
class KRPolyline;
namespace platform {
class PointAnnotation;
}

// The measured polyline: points in tap order as start, middle and end markers and one line
// through them; its length is the sum of the straight legs.
class MainMapDistanceRoute
{
public:
    explicit MainMapDistanceRoute(KRMapView *mapView);
    ~MainMapDistanceRoute();

    void addPointWithCoordinate(const platform::LocationCoordinate2D &mapCoordinate);
    void deleteLastPoint();
    void clearPoints();
    double distance() const { return m_distance; }
    int pointCount() const { return int(m_points.size()); }
    // "anno_start.png", "anno_middle.png" or "anno_end.png" for each point, in order.
    QStringList pointKinds() const;

private:
    void redraw();

    KRMapView *m_mapView;
    QList<std::shared_ptr<platform::PointAnnotation>> m_points;
    std::shared_ptr<KRPolyline> m_line;
    double m_distance = 0;
};
