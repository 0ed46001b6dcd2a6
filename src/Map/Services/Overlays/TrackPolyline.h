#pragma once

#include "Map/Services/Overlays/KROverLayExt.h"
#include "Map/Services/Overlays/KRPolyline.h"
#include "Platform/Foundation/RunLoop.h"

#include <QColor>
#include <QDateTime>
#include <QString>

#include <array>
#include <memory>
#include <optional>
#include <vector>

class KRArrowPolylineRender;

// The line of one track segment on the map.
class TrackPolyline : public KRArrowPolyline, public KROverLayExt
{
    Q_OBJECT
public:
    explicit TrackPolyline(std::vector<platform::MapPoint> points = {}, QObject *parent = nullptr);
    ~TrackPolyline() override;

    static TrackPolyline *polylineWithPoints(const std::vector<platform::MapPoint> &points);
    static TrackPolyline *polylineWithCoordinates(const std::vector<platform::LocationCoordinate2D> &coordinates);

    // The width new lines start with (screen points); lines made before keep theirs.
    static double defaultPolylineStrokeWidth();
    static void setDefaultPolylineStrokeWidth(double width);

    QString trackIdentifier() const { return m_trackIdentifier; }
    void setTrackIdentifier(const QString &identifier) { m_trackIdentifier = identifier; }
    qint64 tag() const { return m_tag; }
    void setTag(qint64 tag) { m_tag = tag; }
    // Absent: red.
    std::optional<QColor> lineColor() const { return m_lineColor; }
    void setLineColor(const std::optional<QColor> &color) { m_lineColor = color; }
    double lineStrokeWidth() const { return m_lineStrokeWidth; }
    void setLineStrokeWidth(double width) { m_lineStrokeWidth = width; }
    platform::CoordinateRegion region() const { return m_region; }
    void setRegion(const platform::CoordinateRegion &region) { m_region = region; }

    // A date in the future removes the line's track from the maps then; a new date replaces
    // the pending one, none or a past date cancels it. Main thread.
    std::optional<QDateTime> expireDate() const { return m_expireDate; }
    void setExpireDate(const std::optional<QDateTime> &date);
    void timelinessTrackPolylineTimeout();

    std::shared_ptr<platform::OverlayRenderer> renderer() override;

signals:
    // The expiry came: the common map data removes every line and mark of the track.
    void trackLineExpired(const QString &trackIdentifier);

protected:
    // The remembered renderer while someone keeps it and the points it was made from stand.
    std::shared_ptr<KRArrowPolylineRender> rememberedRenderer() const;
    void rememberRenderer(const std::shared_ptr<KRArrowPolylineRender> &renderer);

private:
    QString m_trackIdentifier;
    qint64 m_tag = 0;
    std::optional<QColor> m_lineColor;
    double m_lineStrokeWidth = 4;
    platform::CoordinateRegion m_region;
    std::optional<QDateTime> m_expireDate;
    platform::PerformId m_expiry = 0;
    std::weak_ptr<KRArrowPolylineRender> m_renderer;
    quint64 m_rendererGeneration = 0;
};

// A track line coloured point by point after a value per point (speed or altitude): green at
// the minimum reference value, yellow at the middle one, red at the maximum, blended between.
class ValueAddedTrackPolyLine : public TrackPolyline
{
    Q_OBJECT
public:
    using Color = std::array<float, 4>;

    explicit ValueAddedTrackPolyLine(std::vector<platform::MapPoint> points = {}, QObject *parent = nullptr);
    ~ValueAddedTrackPolyLine() override;

    // values holds one value per point; fewer leave the line without values.
    static ValueAddedTrackPolyLine *polylineWithPoints(const std::vector<platform::MapPoint> &points,
                                                       const std::vector<float> &values);
    static ValueAddedTrackPolyLine *polylineWithCoordinates(const std::vector<platform::LocationCoordinate2D> &coordinates,
                                                            const std::vector<float> &values);

    // Absent, or fewer values than points: no values.
    void setPointsValue(const std::optional<std::vector<float>> &values);
    const std::optional<std::vector<float>> &pointsValues() const { return m_values; }

    void setDefaultColors();
    void setDefaultRefrenceValues();
    void setMinValueColor(const QColor &minColor, const QColor &midColor, const QColor &maxColor);
    void setMinValueReference(float minValue, float midValue, float maxValue);
    QColor minColor() const { return m_minColor; }
    void setMinColor(const QColor &color) { m_minColor = color; }
    QColor midColor() const { return m_midColor; }
    void setMidColor(const QColor &color) { m_midColor = color; }
    QColor maxColor() const { return m_maxColor; }
    void setMaxColor(const QColor &color) { m_maxColor = color; }
    float minRefValue() const { return m_minRefValue; }
    void setMinRefValue(float value) { m_minRefValue = value; }
    float midRefValue() const { return m_midRefValue; }
    void setMidRefValue(float value) { m_midRefValue = value; }
    float maxRefValue() const { return m_maxRefValue; }
    void setMaxRefValue(float value) { m_maxRefValue = value; }

    // Fills buffer (4 floats per point); false without a buffer, without values, or when the
    // middle and maximum references coincide.
    bool createColorValuesToBuffer(float *buffer) const;
    static Color colorCompnetFromColor(const QColor &color);

    std::shared_ptr<platform::OverlayRenderer> renderer() override;
    // Hands the renderer, when one is kept, the colours of the current values and references.
    void refreshPolyLine();

private:
    std::vector<Color> pointColors(bool *made) const;

    std::optional<std::vector<float>> m_values;
    QColor m_minColor, m_midColor, m_maxColor;
    float m_minRefValue = 0, m_midRefValue = 0, m_maxRefValue = 0;
};
