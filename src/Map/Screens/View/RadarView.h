#pragma once

#include "Map/Screens/MapStyle.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <vector>

// Concentric rings one rule length apart around the centre of the map; ignores touches.
class RadarView : public QWidget
{
    Q_OBJECT
public:
    static inline const QColor kRingColor = MapStyle::radarRing();

    explicit RadarView(QWidget *parent = nullptr);

    // The distance between two rings, in points. Rings run from radius 1 while below
    // 0.65 of the view's height; a step that is not positive draws the first ring only.
    double scale() const { return m_scale; }
    void setScale(double scale);
    // The inner view the rings are drawn on, made by the first setScale.
    QWidget *radar() const { return m_radar; }
    void setRadar(QWidget *radar);
    // The radii drawn now.
    const std::vector<double> &ringRadii() const { return m_radii; }
    static std::vector<double> ringRadiiFor(double height, double step);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuildRings();

    double m_scale = 0;
    QPointer<QWidget> m_radar;
    std::vector<double> m_radii;
};
