#pragma once

#include <QColor>
#include <QPen>
#include <QPointF>

#include <functional>
#include <memory>
#include <vector>

class QPainter;

// The strokes of a coloured line over one tile, in drawing order: a polyline of one colour, or
// a segment blended from one colour to another.
struct ColouredStrokes
{
    struct Stroke
    {
        qsizetype first, count;
        QRgb color;
        QColor from, to; // valid for a blend
    };
    std::vector<QPointF> points;
    std::vector<Stroke> strokes;
};

// Helper threads for one tile's strokes, woken while the strokes are still being gathered so
// that they are awake by the time there is work to share. Helpers given none go back to their
// pool when the crew ends.
class StrokeCrew
{
public:
    StrokeCrew();
    ~StrokeCrew();
    StrokeCrew(const StrokeCrew &) = delete;
    StrokeCrew &operator=(const StrokeCrew &) = delete;

    // Whether strokes drawn with painter can be shared out among threads at all.
    static bool canShare(const QPainter &painter);
    // Helpers a set of this many strokes is worth, counting the asking thread.
    static int threadsFor(size_t strokes);
    // Wakes as many helpers as a set of this many strokes is worth.
    void gathered(size_t strokes);
    // Runs work(0) .. work(count - 1), each once, on this thread and the helpers; returns when
    // all have run. Called once.
    void run(int count, const std::function<void(int)> &work);

    struct Run; // shared with the helper threads

private:
    std::shared_ptr<Run> m_run;
    int m_threads = 1;
};

// Draws the strokes as drawn one after another on context; a large set is shared out among the
// crew where that puts down the very same pixels.
void drawColouredStrokes(const ColouredStrokes &all, const QPen &pen, QPainter &context, StrokeCrew &crew);
