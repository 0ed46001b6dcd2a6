#pragma once

#include <QColor>
#include <QPointF>
#include <QWidget>
#include <optional>

// A view that draws a linear gradient between two colours, along a line given in fractions of
// its width and height; nothing is drawn before the start or past the end of the line.
class LinearGradientView : public QWidget
{
    Q_OBJECT
public:
    explicit LinearGradientView(QWidget *parent = nullptr);

    std::optional<QColor> startColor() const { return m_startColor; }
    void setStartColor(const std::optional<QColor> &color);
    std::optional<QColor> endColor() const { return m_endColor; }
    void setEndColor(const std::optional<QColor> &color);
    QPointF startPoint() const { return m_startPoint; }
    void setStartPoint(const QPointF &point);
    QPointF endPoint() const { return m_endPoint; }
    void setEndPoint(const QPointF &point);

    // Whether the current colours and points draw anything.
    bool drawsGradient() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<QColor> m_startColor, m_endColor;
    QPointF m_startPoint, m_endPoint;
};
