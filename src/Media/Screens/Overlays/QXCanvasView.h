#pragma once

#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QRectF>
#include <QWidget>

#include <optional>

// One finished stroke of the doodle, kept as a vector path so that it renders sharp at any
// scale (the editor draws the overlay onto the photo at the photo's own resolution).
struct QXPathAppense
{
    QPainterPath path;
    double lineWidth = 4;
    QColor lineColor;
};

class QXCanvasView;

// Both optional.
class QXCanvasViewDelegate
{
public:
    virtual ~QXCanvasViewDelegate() = default;
    virtual void canvasViewDrawingWillStart(QXCanvasView *canvas) { (void)canvas; }
    virtual void canvasViewDrawingDidEnd(QXCanvasView *canvas) { (void)canvas; }
};

// The transparent surface the doodle is drawn on: strokes by finger, the newest 100 kept, undo
// one by one. A change repaints only the region the stroke covers.
class QXCanvasView : public QWidget
{
    Q_OBJECT
public:
    enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Cancelled = 4 };
    static constexpr int kMaxPaths = 100;
    static constexpr double kDefaultLineWidth = 4;
    // Red 241, 25, 26: "f1191a".
    static QColor defaultLineColor();

    explicit QXCanvasView(QWidget *parent = nullptr);

    // Removes the newest stroke; nothing while there is none to undo.
    void revertToPreStep();

    // 0 draws at the default width.
    double lineWidth() const { return m_lineWidth; }
    void setLineWidth(double width) { m_lineWidth = width; }
    // An invalid colour draws in the default red.
    QColor lineColor() const { return m_lineColor; }
    void setLineColor(const QColor &color) { m_lineColor = color; }
    QXCanvasViewDelegate *delegate() const { return m_delegate; }
    void setDelegate(QXCanvasViewDelegate *delegate) { m_delegate = delegate; }
    const QList<QXPathAppense> &paths() const { return m_paths; }
    void setPaths(const QList<QXPathAppense> &paths);
    const std::optional<QPainterPath> &currentPath() const { return m_currentPath; }
    void setCurrentPath(const std::optional<QPainterPath> &path);
    bool canRevert() const { return m_canRevert; }
    void setCanRevert(bool canRevert);

    // One phase of the finger at point (canvas coordinates); the mouse events come here too.
    void handleTouch(TouchPhase phase, const QPointF &point);

signals:
    void canRevertChanged(bool canRevert);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;

private:
    double effectiveWidth() const;
    QColor effectiveColor() const;
    // The area a path covers once stroked at width.
    QRect dirtyRect(const QRectF &bounds, double width) const;

    QList<QXPathAppense> m_paths;
    std::optional<QPainterPath> m_currentPath;
    double m_lineWidth = 0;
    QColor m_lineColor;
    bool m_canRevert = false;
    QXCanvasViewDelegate *m_delegate = nullptr;
};
