#pragma once

#include "Platform/Map/PolylineRenderer.h"

#include <QMutex>
#include <QString>

#include <optional>

// A dashed line with a text in a box near its first or last point: the distance label of
// the guide line to a target, and route lines.
class LabelPolylineRenderer : public platform::PolylineRenderer
{
    Q_OBJECT
public:
    explicit LabelPolylineRenderer(platform::Polyline *polyline, QObject *parent = nullptr);
    ~LabelPolylineRenderer() override;

    // 0 anchors the label at the first point, 2 at the last, 1 halfway between them.
    quint32 labelPosition() const;
    void setLabelPosition(quint32 position);
    // Screen points from the anchor towards the last point (negative: towards the first).
    double drift() const;
    void setDrift(double drift);
    // The label shows only while the ends are at least this many screen points apart.
    double minimalDistance() const;
    void setMinimalDistance(double distance);
    double fontSize() const;
    void setFontSize(double size);
    QString text() const;
    void setText(const QString &text);
    double cornerRadius() const;
    void setCornerRadius(double radius);

    // Where the label's centre lies at zoomScale (drawing units); none while the ends are
    // too close together.
    std::optional<QPointF> labelCenterAtZoomScale(double zoomScale) const;

    void drawMapRect(const platform::MapRect &mapRect, double zoomScale, QPainter &context) override;
    // The label reaches far beside the line: every tile of the line's box is drawn.
    bool drawsInMapRect(const platform::MapRect &, double) const override { return true; }

private:
    struct Settings
    {
        quint32 labelPosition = 1;
        double drift = 0;
        double minimalDistance = 200;
        double fontSize = 20;
        QString text;
        double cornerRadius = 0;
    };
    Settings settings() const;

    mutable QMutex m_settingsMutex;
    Settings m_settings;
    QPointF m_firstPoint;
    QPointF m_lastPoint;
};
