#pragma once

#include <QColor>
#include <QPainterPath>
#include <QPointF>
#include <QWidget>

// A layer over a map that draws one straight line between two screen points; a zero point at
// either end clears it. It lets touches through.
class LineLayer : public QWidget
{
    Q_OBJECT
public:
    explicit LineLayer(QWidget *parent = nullptr);

    QPointF startPoint() const { return m_start; }
    QPointF endPoint() const { return m_end; }
    const QPainterPath &path() const { return m_path; }
    // Bumped each time the path is rebuilt, so a caller can tell "left untouched".
    quint64 pathGeneration() const { return m_generation; }

    QColor strokeColor() const { return m_color; }
    void setStrokeColor(const QColor &color);
    double lineWidth() const { return m_width; }
    void setLineWidth(double width);

    void reDrawLineByStartPoint(const QPointF &start, const QPointF &end);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPointF m_start;
    QPointF m_end;
    QPainterPath m_path;
    quint64 m_generation = 0;
    QColor m_color = Qt::red;
    double m_width = 2;
};
