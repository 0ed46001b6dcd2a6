#pragma once

#include "Map/Screens/MapStyle.h"

#include <QColor>
#include <QImage>
#include <QWidget>

#include <functional>

// The saturation-and-brightness square of one hue: a touch picks the colour under it (opaque).
class ColorSquareView : public QWidget
{
    Q_OBJECT
public:
    // The colour under the finger; ended is true when the finger lifts.
    using Picked = std::function<void(const QColor &color, bool ended)>;
    explicit ColorSquareView(QWidget *parent = nullptr);

    void setPicked(Picked picked) { m_picked = std::move(picked); }
    double hue() const { return m_hue; }
    void setHue(double hue);
    void setColor(const QColor &color);
    QColor color() const { return m_color; }
    // The colour at a point of the square.
    QColor colorAt(const QPointF &point) const;
    void touch(const QPointF &point, bool ended);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    double m_hue = 0;
    QColor m_color = Qt::red;
    QPointF m_marker;
    Picked m_picked;
};

// The vertical hue strip that feeds its hue into the square.
class HueStripView : public QWidget
{
    Q_OBJECT
public:
    explicit HueStripView(ColorSquareView *square, QWidget *parent = nullptr);
    void setHue(double hue);
    double hue() const { return m_hue; }
    void touch(double y, bool ended);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    ColorSquareView *m_square;
    double m_hue = 0;
};

class ContourTransparencyView;
class ContourTransparencyViewDelegate
{
public:
    virtual ~ContourTransparencyViewDelegate() = default;
    // ended: the finger lifted.
    virtual void colorPicked(ContourTransparencyView *view, const QColor &color, bool ended) = 0;
};

// The transparency strip: the picked colour from alpha 0.5 on the left to 1 on the right,
// with a marker where the strip shows the current alpha.
class ContourTransparencyView : public QWidget
{
    Q_OBJECT
public:
    explicit ContourTransparencyView(QWidget *parent = nullptr);

    void setDelegate(ContourTransparencyViewDelegate *delegate) { m_delegate = delegate; }
    QColor pickColor() const { return m_pickColor; }
    void setPickColor(const QColor &color);
    QWidget *pickView() const { return m_pickView; }
    void setPickViewFrameWithX(double x);
    // A touch at x began, moved (ended false) or ended.
    void handleTouches(double x, bool ended);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void drawTransparencyView();

    QColor m_pickColor = MapStyle::contourHighlightStandard();
    ContourTransparencyViewDelegate *m_delegate = nullptr;
    QWidget *m_pickView = nullptr;
};
