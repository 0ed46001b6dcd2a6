#pragma once

#include "Controls/Style/KitFonts.h"

#include <QColor>
#include <QPointF>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

// A scale bar: an open white bracket as long as a rounded distance on screen, the distance
// centred over it and the zoom level beside it. Clear background; every setter redraws.
class MapScaleBar : public QWidget
{
    Q_OBJECT
public:
    // Points kept free for the zoom text when the bar grows to the left.
    static constexpr double kZoomTextWidth = 35;
    static constexpr double kFontSize = KitStyle::fontSize(FontRole::Badge);

    explicit MapScaleBar(QWidget *parent = nullptr);
    explicit MapScaleBar(const QRectF &frame, QWidget *parent = nullptr);

    // 0: from the left edge to the right; any other value: from 35 points left of the right
    // edge to the left.
    int align() const { return m_align; }
    void setAlign(int align);
    double meterPerPixel() const { return m_meterPerPixel; }
    void setMeterPerPixel(double meters);
    double meterPerRule() const { return m_meterPerRule; }
    void setMeterPerRule(double meters);
    double zoomlevel() const { return m_zoomlevel; }
    void setZoomlevel(double level);
    // White at 0.2 with alpha 0.9 until one is set.
    QColor shadowColor();
    void setShadowColor(const QColor &color);

    // Where the bar runs for a width and height: start, end and baseline.
    struct Geometry
    {
        double x0 = 0;
        double x1 = 0;
        double y0 = 0;
    };
    Geometry geometryForSize(double width, double height) const;
    // "0" under a metre, whole metres up to 1000, kilometres with up to two decimals above.
    static QString distanceText(qint64 meters, bool unit);
    static QString trimlastZeroCharector(const QString &text);
    static QString zoomText(double zoomLevel);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void setupCommon();
    void drawMeter(QPainter &painter, qint64 meters, const QPointF &point, bool unit);
    void drawShadowed(QPainter &painter, const std::function<void(QPainter &)> &draw);

    int m_align = 2;
    double m_meterPerPixel = 0;
    double m_meterPerRule = 0;
    double m_zoomlevel = 0;
    std::optional<QColor> m_shadowColor;
};
