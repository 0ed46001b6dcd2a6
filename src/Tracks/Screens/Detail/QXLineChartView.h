#pragma once

#include "Controls/Style/Palette.h"
#include "Tracks/Screens/Detail/ChartLine.h"

#include <QColor>
#include <QHash>
#include <QMarginsF>
#include <QPainterPath>
#include <QWidget>

#include <functional>

class QPainter;

// The chart under every track profile: speed series in km/h and altitude series in metres
// against distance or elapsed time, each scaled to its own rounded range. It can draw a grid
// with labels (the dial) and fill the area under one series with a value gradient. Touching it
// moves a touch line and selects, in every series, the point under the finger.
class QXLineChartView : public QWidget
{
    Q_OBJECT
public:
    enum ChartStyle : quint64 { StyleDistance = 0, StyleTime = 1 };
    enum TouchPhase { TouchBegan, TouchMoved, TouchEnded, TouchCancelled };

    // What the drawing pass left for one series: its outline and whether it is hidden.
    struct SeriesLayer
    {
        QPainterPath path;
        QColor strokeColor;
        double lineWidth = 1;
        bool hidden = false;
    };

    explicit QXLineChartView(QWidget *parent = nullptr);

    const QList<ChartLinePtr> &lines() const { return m_lines; }
    void addOneline(const ChartLinePtr &line);
    void removeline(const ChartLinePtr &line);
    void removeAllLines();
    ChartLinePtr lineAtIndex(quint64 index) const;
    SeriesLayer *layerForLine(const ChartLinePtr &line);

    QWidget *touchline();
    QMarginsF chartContentInset() const { return m_inset; }
    void setChartContentInset(const QMarginsF &inset);
    QColor chartBackgroundColor() const { return m_background; }
    void setChartBackgroundColor(const QColor &color);
    quint64 chartStyle() const { return m_chartStyle; }
    void setChartStyle(quint64 style);
    bool showDial() const { return m_showDial; }
    void setShowDial(bool show);
    quint64 mode() const { return m_mode; }
    void setMode(quint64 mode);
    bool hiddenSpeedline() const { return m_hiddenSpeedline; }
    void setHiddenSpeedline(bool hidden);
    bool hiddenAltitudeLine() const { return m_hiddenAltitudeLine; }
    void setHiddenAltitudeLine(bool hidden);
    void setMinRefColor(const QColor &color) { m_minRefColor = color; }
    void setMidRefColor(const QColor &color) { m_midRefColor = color; }
    void setMaxRefColor(const QColor &color) { m_maxRefColor = color; }
    // Clear, high, middle, low: the gradient from top to bottom.
    QList<QColor> renderColors() const;
    void refreshView();

    std::function<void(const QList<ChartLinePtr> &)> DidSelectValue;
    void setDidSelectValue(std::function<void(const QList<ChartLinePtr> &)> block) { DidSelectValue = std::move(block); }

    // The gradient fill as the last pass left it.
    bool isGradientHidden() const { return m_gradientHidden; }
    QList<double> gradientLocations() const { return m_gradientLocations; }
    QPainterPath gradientMask() const { return m_gradientMask; }
    int passCount() const { return m_passCount; }

    // Range rounding: an empty range is widened, then the ends move outward to round values.
    static void safeMinValue(double &lo, double &hi);
    static double nearByValue(double value, bool ascend);
    // The indices a pass draws of a series of count points.
    static QList<qint64> thinnedIndices(qint64 count);
    qint64 indexForNearestPointAtValue(const ChartLine &line, double value) const;

    // The chart pass over rect (labels are drawn only with a painter).
    void drawChartViewInContext(QPainter *painter, const QRectF &rect);
    QPainterPath drawLineWithChartLine(ChartLine &line, double lo, double hi, double extent, const QRectF &rect,
                                       bool isSpeed) const;
    // A touch at x (in the chart's coordinates).
    void handleTouches(double x, TouchPhase phase);
    // Runs the drawing pass as a paint would, without a screen.
    void layoutPass();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    double extentFor(const ChartLine &line) const;
    void drawDial(QPainter &painter, const QRectF &rect, const ChartLine &first, double extent, double altLo,
                  double altHi, double speedLo, double speedHi) const;

    QList<ChartLinePtr> m_lines;
    QHash<const ChartLine *, SeriesLayer> m_layers;
    QWidget *m_touchline = nullptr;
    QMarginsF m_inset;
    QColor m_background = Palette::color(PaletteRole::FillWhisper);
    quint64 m_chartStyle = StyleDistance;
    bool m_showDial = false;
    quint64 m_mode = 0;
    bool m_hiddenSpeedline = false;
    bool m_hiddenAltitudeLine = false;
    QColor m_minRefColor, m_midRefColor, m_maxRefColor;
    QList<QColor> m_gradientColors;
    bool m_gradientHidden = true;
    QList<double> m_gradientLocations;
    QPainterPath m_gradientMask;
    int m_passCount = 0;
};
