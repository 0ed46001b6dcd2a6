#include "Map/Services/Overlays/ColouredStrokes.h"

#include "Platform/Foundation/Shared.h"

#include <QLinearGradient>
#include <QPaintEngine>
#include <QPainter>
#include <QRect>
#include <QThread>
#include <QThreadPool>
#include <QTransform>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace {

// Fewer strokes than this to a thread are not worth waking it.
constexpr size_t kStrokesPerCell = 48;
// A tile is cut into up to this many cells a thread, so that one dense cell does not hold
// the others up; a cell of fewer strokes than this is not cut.
constexpr size_t kCellsPerThread = 2;
constexpr size_t kFewestStrokesToCut = 16;
// How long a woken helper looks for its work before it sleeps: gathering a tile's strokes and
// cutting its cells take a fraction of a millisecond.
constexpr std::chrono::microseconds kHelperSpin{300};

// Threads that draw cells of a tile beside the thread that asked for it.
struct CellPool
{
    QThreadPool pool;
    // Asked once: each asking is a system call, several to a tile.
    const int cores = QThread::idealThreadCount();
    CellPool()
    {
        pool.setObjectName(QStringLiteral("line cells"));
        pool.setMaxThreadCount(std::max(cores - 1, 1));
    }
    ~CellPool() { pool.waitForDone(); }
};

void strokeOne(QPainter &painter, QPen &pen, const ColouredStrokes &all, const ColouredStrokes::Stroke &stroke)
{
    const QPointF *points = all.points.data() + stroke.first;
    if (!stroke.from.isValid()) {
        pen.setColor(QColor::fromRgba(stroke.color));
        painter.setPen(pen);
        painter.drawPolyline(points, int(stroke.count));
        return;
    }
    QLinearGradient gradient(points[0], points[1]);
    gradient.setSpread(QGradient::PadSpread);
    gradient.setColorAt(0, stroke.from);
    gradient.setColorAt(1, stroke.to);
    QPen blended = pen;
    blended.setBrush(gradient);
    painter.setPen(blended);
    painter.drawLine(points[0], points[1]);
}

// A rectangle of the picture and the strokes that reach into it, in drawing order.
struct StrokeCell
{
    QRect rect;
    std::vector<int> strokes;
    bool whole = false; // no cut lightens it
};

// A cut across a cell, at a column (vertical) or a row, and the most strokes either side is
// left with.
struct CellCut
{
    bool vertical = false;
    int at = 0;
    size_t load = 0;
};

// Where to cut a cell along one axis to share its strokes out evenly; none when the cell is
// too small for two sides of at least shortest pixels.
std::optional<CellCut> cutAcross(const std::vector<QRect> &boxes, const StrokeCell &cell, int shortest, bool vertical)
{
    const int low = vertical ? cell.rect.left() : cell.rect.top();
    const int high = (vertical ? cell.rect.right() : cell.rect.bottom()) + 1;
    if (high - low < 2 * shortest || cell.strokes.empty())
        return std::nullopt;
    // The strokes' middle, found from their centres counted pixel by pixel.
    std::vector<int> centres(size_t(high - low), 0);
    for (const int i : cell.strokes) {
        const QRect &box = boxes[size_t(i)];
        const int centre = vertical ? (box.left() + box.right()) / 2 : (box.top() + box.bottom()) / 2;
        ++centres[size_t(std::clamp(centre - low, 0, high - low - 1))];
    }
    int middle = low;
    for (size_t seen = 0, half = cell.strokes.size() / 2; (seen += size_t(centres[size_t(middle - low)])) <= half;)
        ++middle;
    const int at = std::clamp(middle, low + shortest, high - shortest);
    size_t first = 0, second = 0;
    for (const int i : cell.strokes) {
        const QRect &box = boxes[size_t(i)];
        first += (vertical ? box.left() : box.top()) < at;
        second += (vertical ? box.right() : box.bottom()) >= at;
    }
    return CellCut{vertical, at, std::max(first, second)};
}

// Cuts the most loaded cell in two, across whichever axis shares its strokes out better, again
// and again while that lightens it and there are fewer than most cells; the cells come out the
// most loaded first, so that the threads taking them in turn finish about together.
std::vector<StrokeCell> splitIntoCells(const std::vector<QRect> &boxes, const QRect &picture, size_t most,
                                       int shortest)
{
    std::vector<StrokeCell> cells(1, StrokeCell{picture, {}, false});
    for (size_t i = 0; i < boxes.size(); ++i)
        if (boxes[i].intersects(picture))
            cells.front().strokes.push_back(int(i));
    while (cells.size() < most) {
        // The most loaded cell still worth cutting: a whole cell counts as the lightest.
        const auto lighter = [](const StrokeCell &a, const StrokeCell &b) {
            return !a.whole && (b.whole || a.strokes.size() < b.strokes.size());
        };
        const auto heaviest = std::max_element(cells.begin(), cells.end(), lighter);
        if (heaviest->whole || heaviest->strokes.size() < kFewestStrokesToCut)
            break;
        std::optional<CellCut> cut;
        for (const bool vertical : {true, false}) {
            const std::optional<CellCut> tried = cutAcross(boxes, *heaviest, shortest, vertical);
            if (tried && (!cut || tried->load < cut->load))
                cut = tried;
        }
        if (!cut || cut->load >= heaviest->strokes.size()) {
            heaviest->whole = true;
            continue;
        }
        StrokeCell first{heaviest->rect, {}, false}, second{heaviest->rect, {}, false};
        if (cut->vertical) {
            first.rect.setRight(cut->at - 1);
            second.rect.setLeft(cut->at);
        } else {
            first.rect.setBottom(cut->at - 1);
            second.rect.setTop(cut->at);
        }
        for (const int i : heaviest->strokes) {
            const QRect &box = boxes[size_t(i)];
            if ((cut->vertical ? box.left() : box.top()) < cut->at)
                first.strokes.push_back(i);
            if ((cut->vertical ? box.right() : box.bottom()) >= cut->at)
                second.strokes.push_back(i);
        }
        *heaviest = std::move(first);
        cells.push_back(std::move(second));
    }
    cells.erase(std::remove_if(cells.begin(), cells.end(), [](const StrokeCell &cell) { return cell.strokes.empty(); }),
                cells.end());
    std::sort(cells.begin(), cells.end(),
              [](const StrokeCell &a, const StrokeCell &b) { return a.strokes.size() > b.strokes.size(); });
    return cells;
}

} // namespace

// One crew's work: helpers asked for and started, then the cells to take and those done.
struct StrokeCrew::Run
{
    enum State { Waiting, Working, Dismissed };
    std::atomic<int> state{Waiting};
    std::atomic<int> wanted{0}, started{0};
    std::atomic<int> next{0};
    int count = 0, done = 0;
    const std::function<void(int)> *work = nullptr;
    QThreadPool *pool = nullptr;
    std::mutex mutex;
    std::condition_variable changed;
};

namespace {

void drainCells(StrokeCrew::Run &run)
{
    for (int i; (i = run.next.fetch_add(1)) < run.count;) {
        (*run.work)(i);
        bool last = false;
        {
            std::lock_guard lock(run.mutex);
            last = ++run.done == run.count;
        }
        if (last)
            run.changed.notify_all();
    }
}

void startHelper(const std::shared_ptr<StrokeCrew::Run> &run);

// Helpers wake each other, so that the asking thread wakes only the first: a helper wakes two
// more before it waits, and another whenever more are asked for while it waits. It takes cells
// once they are known; one that comes after every cell was taken does nothing, so the asking
// thread never waits for the pool to find a free thread.
void helpCrew(const std::shared_ptr<StrokeCrew::Run> &run)
{
    if (run->state.load(std::memory_order_acquire) == StrokeCrew::Run::Dismissed)
        return;
    startHelper(run);
    startHelper(run);
    const auto until = std::chrono::steady_clock::now() + kHelperSpin;
    while (run->state.load(std::memory_order_acquire) == StrokeCrew::Run::Waiting &&
           std::chrono::steady_clock::now() < until) {
        startHelper(run);
        std::this_thread::yield();
    }
    if (run->state.load(std::memory_order_acquire) == StrokeCrew::Run::Waiting) {
        std::unique_lock lock(run->mutex);
        run->changed.wait(lock, [&] { return run->state.load() != StrokeCrew::Run::Waiting; });
    }
    if (run->state.load(std::memory_order_acquire) != StrokeCrew::Run::Working)
        return;
    startHelper(run);
    startHelper(run);
    drainCells(*run);
}

void startHelper(const std::shared_ptr<StrokeCrew::Run> &run)
{
    for (int started = run->started.load(); started < run->wanted.load();)
        if (run->started.compare_exchange_weak(started, started + 1)) {
            run->pool->start([run] { helpCrew(run); });
            return;
        }
}

} // namespace

StrokeCrew::StrokeCrew()
    : m_run(std::make_shared<Run>())
{
    m_run->pool = &platform::Shared<CellPool>::instance().pool;
    m_threads = std::min(platform::Shared<CellPool>::instance().cores, m_run->pool->maxThreadCount() + 1);
}

StrokeCrew::~StrokeCrew()
{
    if (m_run->started.load() == 0)
        return;
    {
        std::lock_guard lock(m_run->mutex);
        if (m_run->state.load() == Run::Waiting)
            m_run->state = Run::Dismissed;
    }
    m_run->changed.notify_all();
}

bool StrokeCrew::canShare(const QPainter &painter)
{
    QPaintDevice *device = painter.device();
    QPaintEngine *engine = painter.paintEngine();
    if (platform::Shared<CellPool>::instance().cores < 2 || !device || !engine)
        return false;
    return device->devType() == QInternal::Image && engine->type() == QPaintEngine::Raster && !painter.hasClipping() &&
           static_cast<QImage *>(device)->format() == QImage::Format_ARGB32_Premultiplied;
}

int StrokeCrew::threadsFor(size_t strokes)
{
    return int(std::min(strokes / kStrokesPerCell, size_t(platform::Shared<CellPool>::instance().cores)));
}

void StrokeCrew::gathered(size_t strokes)
{
    if (strokes % kStrokesPerCell != 0)
        return;
    const int helpers = int(std::min(strokes / kStrokesPerCell, size_t(m_threads))) - 1;
    if (helpers <= m_run->wanted.load())
        return;
    m_run->wanted = helpers;
    if (m_run->started.load() == 0)
        startHelper(m_run);
}

void StrokeCrew::run(int count, const std::function<void(int)> &work)
{
    const int helpers = std::min(count, m_threads) - 1;
    if (helpers > m_run->wanted.load())
        m_run->wanted = helpers;
    {
        std::lock_guard lock(m_run->mutex);
        m_run->count = count;
        m_run->work = &work;
        m_run->state = Run::Working;
    }
    m_run->changed.notify_all();
    if (m_run->started.load() == 0)
        startHelper(m_run);
    drainCells(*m_run);
    std::unique_lock lock(m_run->mutex);
    m_run->changed.wait(lock, [&] { return m_run->done == m_run->count; });
}

// A large set on a picture in memory is split into cells drawn at once, each by a painter of
// its own over the same pixels, clipped to its cell and with context's transform: every stroke
// that reaches a cell is drawn there in order, and the clip only keeps a cell's painter off the
// others' pixels, so each pixel is put down exactly as by context. Not so for blends: a clip
// regroups the runs of pixels a gradient is stepped along, which can move a colour by one
// level, so a set with any blend is drawn by context alone.
void drawColouredStrokes(const ColouredStrokes &all, const QPen &givenPen, QPainter &context, StrokeCrew &crew)
{
    QPen pen = givenPen;
    const auto drawAlone = [&] {
        context.save();
        context.setRenderHint(QPainter::Antialiasing);
        context.setBrush(Qt::NoBrush);
        for (const ColouredStrokes::Stroke &stroke : all.strokes)
            strokeOne(context, pen, all, stroke);
        context.restore();
    };
    const int wanted = StrokeCrew::threadsFor(all.strokes.size());
    const bool blends = std::any_of(all.strokes.begin(), all.strokes.end(),
                                    [](const ColouredStrokes::Stroke &stroke) { return stroke.from.isValid(); });
    if (wanted < 2 || blends || !StrokeCrew::canShare(context) || context.device()->height() < 2 * wanted) {
        drawAlone();
        return;
    }
    auto *image = static_cast<QImage *>(context.device());
    const int rows = image->height();
    const QTransform transform = context.deviceTransform();
    // How far a stroke reaches past its points: half the pen round a round cap and join,
    // across a square cap's corner, or out to a miter's tip; and a pixel of antialiased edge.
    double reach = pen.widthF() / 2;
    if (pen.joinStyle() == Qt::MiterJoin || pen.joinStyle() == Qt::SvgMiterJoin)
        reach *= std::max(pen.miterLimit(), M_SQRT2);
    else if (pen.joinStyle() == Qt::BevelJoin || pen.capStyle() == Qt::SquareCap)
        reach *= M_SQRT2;
    // Each stroke's reach in whole device pixels, with a pixel to spare on every side. A map's
    // tile is only scaled and moved, which is quicker worked out here.
    const bool scaledOnly = transform.type() <= QTransform::TxScale;
    std::vector<QRect> boxes(all.strokes.size());
    for (size_t i = 0; i < all.strokes.size(); ++i) {
        const ColouredStrokes::Stroke &stroke = all.strokes[i];
        const QPointF *points = all.points.data() + stroke.first;
        double left = points[0].x(), right = left, top = points[0].y(), bottom = top;
        for (qsizetype q = 1; q < stroke.count; ++q) {
            left = std::min(left, points[q].x());
            right = std::max(right, points[q].x());
            top = std::min(top, points[q].y());
            bottom = std::max(bottom, points[q].y());
        }
        const QRectF reached(QPointF(left - reach, top - reach), QPointF(right + reach, bottom + reach));
        QRectF box;
        if (scaledOnly) {
            const double x1 = reached.left() * transform.m11() + transform.dx();
            const double x2 = reached.right() * transform.m11() + transform.dx();
            const double y1 = reached.top() * transform.m22() + transform.dy();
            const double y2 = reached.bottom() * transform.m22() + transform.dy();
            box = QRectF(QPointF(std::min(x1, x2), std::min(y1, y2)), QPointF(std::max(x1, x2), std::max(y1, y2)));
        } else {
            box = transform.mapRect(reached);
        }
        const auto clampTo = [](double v, int size) { return int(std::clamp(v, -1.0, double(size))); };
        boxes[i] = QRect(QPoint(clampTo(std::floor(box.left()) - 1, image->width()),
                                clampTo(std::floor(box.top()) - 1, rows)),
                         QPoint(clampTo(std::ceil(box.right()) + 1, image->width()),
                                clampTo(std::ceil(box.bottom()) + 1, rows)));
    }
    // Cells a few pens wide, since a stroke across a cell's edge is drawn by both cells.
    const int shortest = int(std::ceil(2 * (pen.widthF() * std::sqrt(std::abs(transform.determinant())) + 2)));
    const std::vector<StrokeCell> cells =
        splitIntoCells(boxes, image->rect(), kCellsPerThread * size_t(wanted), shortest);
    if (cells.size() < 2) {
        drawAlone();
        return;
    }
    uchar *const bits = const_cast<uchar *>(image->constBits());
    const QPainter::RenderHints hints = context.renderHints() | QPainter::Antialiasing;
    const QPainter::CompositionMode mode = context.compositionMode();
    const double opacity = context.opacity();
    const QPointF brushOrigin = context.brushOrigin();
    crew.run(int(cells.size()), [&](int c) {
        const StrokeCell &cell = cells[size_t(c)];
        QImage target(bits, image->width(), rows, image->bytesPerLine(), image->format());
        QPainter painter(&target);
        painter.setClipRect(cell.rect);
        painter.setTransform(transform);
        painter.setRenderHints(hints);
        painter.setCompositionMode(mode);
        painter.setOpacity(opacity);
        painter.setBrushOrigin(brushOrigin);
        painter.setBrush(Qt::NoBrush);
        QPen cellPen = pen;
        for (const int i : cell.strokes)
            strokeOne(painter, cellPen, all, all.strokes[size_t(i)]);
    });
}

