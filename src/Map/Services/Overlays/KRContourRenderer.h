#pragma once

#include "Platform/Map/OverlayPathRenderer.h"

#include "Map/Services/Terrain/CombinedPolyLine.h"

#include <QByteArrayList>

// Draws the many lines of a combined line and writes each line's value (a contour's height)
// on it, on one line in three or five where a tile holds many. It keeps its own share of the
// lines' records: tiles are drawn on workers while the screen may drop the overlay.
class KRContourRenderer : public platform::OverlayPathRenderer
{
    Q_OBJECT
public:
    explicit KRContourRenderer(CombinedPolyLine *combinedPolyLine, QObject *parent = nullptr);
    ~KRContourRenderer() override;

    CombinedPolyLine *combinedPolyLine() const;

    void drawMapRect(const platform::MapRect &mapRect, double zoomScale, QPainter &context) override;

    // Every how many lines one is labelled, of lineCount lines; 0 for none.
    static qsizetype labelLineStep(qsizetype lineCount);
    // The label font size, in drawing units, at zoomScale.
    static double labelFontSize(double zoomScale);

protected:
    QPainterPath createPath() const override;

private:
    CombinedPolyLine::Line lineAt(qsizetype index) const;
    void drawLabels(const platform::MapRect &mapRect, double zoomScale, QPainter &context) const;

    const QList<QByteArray> m_records;
    const platform::MapRect m_bounds;
};
