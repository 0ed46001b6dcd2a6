#pragma once

#include "Map/Services/Overlays/KRArrowPoint.h"
#include "Platform/Map/PolylineRenderer.h"

#include <QImage>
#include <QMutex>

#include <array>
#include <atomic>
#include <memory>
#include <utility>
#include <vector>

// Draws a track or route line, in one colour or with a colour per point blended from point to
// point, with direction arrows every 100 screen points when it is at least 3 points wide.
class KRArrowPolylineRender : public platform::PolylineRenderer
{
    Q_OBJECT
public:
    using Color = std::array<float, 4>; // red, green, blue, alpha in 0..1
    using ArrowPoints = std::shared_ptr<const std::vector<KRArrowPoint>>;

    explicit KRArrowPolylineRender(platform::Polyline *polyline, QObject *parent = nullptr);
    KRArrowPolylineRender(platform::Polyline *polyline, const Color *pointsColors, qsizetype colorCount,
                          QObject *parent = nullptr);
    ~KRArrowPolylineRender() override;

    // Copies count colours; none (or a count of 0) draws the line plainly.
    void setPointsColors(const Color *colors, qsizetype count);
    std::vector<Color> pointsColors() const;
    qsizetype colorCount() const;
    bool smoothColorJoin() const { return m_smoothColorJoin; }
    void setSmoothColorJoin(bool smooth) { m_smoothColorJoin = smooth; }
    // The zoom scale last asked about by canDrawMapRect.
    float zoomScale() const { return m_zoomScale; }

    bool canDrawMapRect(const platform::MapRect &mapRect, double zoomScale) const override;
    void drawMapRect(const platform::MapRect &mapRect, double zoomScale, QPainter &context) override;
    void drawGradualLineForMapRect(const platform::MapRect &mapRect, double zoomScale, QPainter &context);

    bool shouldReverseArrow() const;
    // Any thread: the arrows of the line at zoomScale. Computed once per 1/64 of a zoom
    // level and kept for the last kCachedArrowLevels of them.
    ArrowPoints arrowPointsAtZoomScale(double zoomScale) const;
    static constexpr int kCachedArrowLevels = 8;
    static int arrowCacheKey(double zoomScale);
    // The arrows of points (drawing coordinates) spaced for a zoom scale.
    static std::vector<KRArrowPoint> arrowPointsForPoints(const std::vector<QPointF> &points, double zoomScale,
                                                          bool reverse);

    // Any thread: one of 128 arrow images turned in steps of 2.8125 degrees.
    static QImage arrowImageAtRadians(double radians);
    static int arrowImageIndexForRadians(double radians);
    static QImage rotatedImage(const QImage &image, float angleInRadians);
    static double DegreesToRadians(double degrees);
    static double RadiansToDegrees(double radians);

    // How many points the coloured line steps over at once: long lines far out are thinned,
    // yet keep at least 2000 segments.
    static qsizetype thinningStep(double zoomScale, qsizetype pointCount);
    // The 8-bit colour a point's colour is drawn in, clamped to 0..1: as a QColor made from it
    // gives, without making one for every segment.
    static QRgb rgbaOf(const Color &color);

protected:
    // The arrows reach beside the line too.
    double reachInPoints() const override;

private:
    using Colors = std::shared_ptr<const std::vector<Color>>;
    Colors colors() const;
    void drawArrows(const platform::MapRect &mapRect, double zoomScale, QPainter &context) const;

    mutable QMutex m_colorsMutex;
    Colors m_colors;
    std::atomic<bool> m_smoothColorJoin{false};
    mutable std::atomic<float> m_zoomScale{0};

    mutable QMutex m_arrowsMutex;
    // Most recently used first.
    mutable std::vector<std::pair<int, ArrowPoints>> m_arrows;
};
