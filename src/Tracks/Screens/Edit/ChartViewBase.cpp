/*
 * Draws a track segment's altitude and speed as two lines over time or distance, and works out the
 * axis labels for them. The label lists do double duty: paintEvent prints them and also parses
 * their first or last entries back into numbers to scale the lines, so labels and curves cannot
 * drift apart. Changing the chart type or the altitude labels only schedules a repaint; all
 * drawing happens in paintEvent.
 */
#include "Tracks/Screens/Edit/ChartViewBase.h"

#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Map/MapGeometry.h"
#include "Platform/UI/SegmentedControl.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <functional>

namespace {

double mapDistance(const TrackPointRecord &a, const TrackPointRecord &b)
{
    return platform::MetersBetweenMapPoints(platform::MapPointForCoordinate({a.latitude, a.longitude}),
                                            platform::MapPointForCoordinate({b.latitude, b.longitude}));
}

// Sums the legs between neighbouring points; no points or a single one give 0.
double pathLength(const TrackPointRecord *points, qint64 count)
{
    double total = 0;
    for (qint64 i = 1; i < count; ++i)
        total += mapDistance(points[i - 1], points[i]);
    return total;
}

QStringList distanceLabels(double distance)
{
    if (distance > 400) {
        // Quarter steps are cut to whole metres but the last label is the full length, so 1003
        // gives 0, 250, 500, 750 and 1003. Up to 400 the fixed scale below keeps a short track
        // from being stretched over the whole width.
        const qint64 c = qint64(distance) / 4;
        return {QStringLiteral("0"), QString::number(c), QString::number(2 * c), QString::number(3 * c),
                QString::number(qint64(distance))};
    }
    return {QStringLiteral("0"), QStringLiteral("100"), QStringLiteral("200"), QStringLiteral("300"), QStringLiteral("400")};
}

QStringList speedLabels(const TrackPointRecord *points, qint64 count)
{
    double fastest = 0;
    for (qint64 i = 0; i < count; ++i)
        fastest = std::max(fastest, points[i].speed);
    // Speeds are in m/s and the axis in km/h. Adding 6 before dividing keeps the top label above
    // the fastest point: 10 m/s is 36 km/h, so c is 7 and the labels run 42, 35 down to 7. With no
    // movement the top is still 6, never 0.
    const qint64 c = qint64((fastest * 3.6 + 6) / 6);
    return {QString::number(6 * c), QString::number(5 * c), QString::number(4 * c), QString::number(3 * c),
            QString::number(2 * c), QString::number(c), QString()};
}

} // namespace

ChartViewBase::ChartViewBase(QWidget *parent) : QWidget(parent)
{
    setupView();
}

void ChartViewBase::setupView()
{
    m_chartTypeSwitch = new platform::SegmentedControl({KRLocalizedString(QStringLiteral("距离")), KRLocalizedString(QStringLiteral("时间"))}, this);
    m_chartTypeSwitch->adjustSize();
    m_chartTypeSwitch->setSelectedSegmentIndex(0);
    m_chartTypeSwitch->setTintColor(Palette::color(PaletteRole::Brand));
    connect(m_chartTypeSwitch, &platform::SegmentedControl::valueChanged, this,
            [this](int index) { setChartViewType(index == 0 ? ByDistance : ByTime); });
    // The chart opens on time; this call also moves the switch from the segment selected above.
    setChartViewType(ByTime);
}

void ChartViewBase::resizeEvent(QResizeEvent *)
{
    const QSize size = m_chartTypeSwitch->size();
    m_chartTypeSwitch->move(width() - size.width() - 10, height() - size.height() - 10);
}

// Sets the switch as well as the type, so both agree when the change comes from code and not from
// a tap.
void ChartViewBase::setChartViewType(quint32 type)
{
    m_chartViewType = type;
    m_chartTypeSwitch->setSelectedSegmentIndex(type == ByTime ? 1 : 0);
    needRedraw();
}

void ChartViewBase::needRedraw()
{
    // The list describes what is on screen, so it stays empty until the next paint fills it again.
    m_drawnTexts.clear();
    update();
}

QColor ChartViewBase::textColor() const
{
    return m_flag == 10 ? QColor(Qt::white) : Palette::color(PaletteRole::TextDarkGrey);
}

// Texts are painted rather than added as child labels, so a redraw never changes the widget tree.
void ChartViewBase::addLabel(QPainter &painter, const QString &text, const QRect &frame, Qt::Alignment alignment, int fontSize)
{
    QFont font = painter.font();
    font.setPixelSize(fontSize);
    painter.setFont(font);
    // Leaves the painter with the text pen and font, so a caller has to set its own pen again
    // before drawing lines.
    painter.setPen(textColor());
    painter.drawText(frame, int(alignment | Qt::AlignVCenter), text);
    m_drawnTexts << text;
}

// Returns seven labels from top to bottom. The two start values only seed the search: any positive
// minStart with a maxStart of zero or less gives the same labels.
QStringList ChartViewBase::altitudeLabels(const TrackPointRecord *points, qint64 count, double minStart, double maxStart)
{
    double low = minStart, high = maxStart;
    for (qint64 i = 0; i < count; ++i) {
        low = std::min(low, points[i].altitude);
        high = std::max(high, points[i].altitude);
    }
    qint64 top = 0, bottom = 0;
    if (count > 0) {
        // Rounds up to a multiple of 120, always above the highest point: 250 gives 360, and with
        // no altitude below zero the labels are 360, 300 down to 0.
        top = high > 0 ? qint64(std::floor(high / 120)) * 120 + 120 : 0;
        // Below sea level the axis goes down to a multiple of 12: -30 gives -24 - 12 = -36. As top
        // and bottom are both multiples of 12, the step d divides evenly and the first label is
        // exactly top.
        bottom = low >= 0 ? 0 : qint64(low / 12) * 12 - 12;
    }
    const qint64 d = (top - bottom) / 6;
    QStringList labels;
    for (int i = 6; i >= 0; --i)
        labels << QString::number(bottom + i * d);
    return labels;
}

void ChartViewBase::getAltitudeArray()
{
    const TrackPointsSegment points = m_segment.pointsSegment();
    altitudeAxisArray = altitudeLabels(points.points, points.count, 5000, -100);
    needRedraw();
}

// Fills only the lists whose pointers are given. The minute list is left untouched when there are
// fewer than two points, no valid times or a span under two seconds.
void ChartViewBase::getChartCoordinateDataFromTrackSegment(const TrackSegment &segment, double distance, quint32 option,
                                                           QStringList *minuteArray, QStringList *speedArray,
                                                           QStringList *distanceArray)
{
    const TrackPointsSegment points = segment.pointsSegment();
    if (minuteArray && points.count >= 2) {
        const double start = points[0].time;
        // Bit 0 of option ends the time axis at the present moment instead of at the last point.
        const double end = (option & 1) ? double(platform::Clock::now().toSecsSinceEpoch()) : points[points.count - 1].time;
        const qint64 span = qint64(end - start);
        if (span >= 2 && start > 0 && end > 0) {
            // Values are seconds. Up to 240 the axis has fixed steps of 60; a span of 1000 gives
            // steps of 250.
            const qint64 g = span <= 240 ? 60 : span / 4;
            *minuteArray = {QStringLiteral("0"), QString::number(g), QString::number(2 * g), QString::number(3 * g),
                            QString::number(4 * g)};
        }
    }
    if (speedArray)
        *speedArray = speedLabels(points.points, points.count);
    if (distanceArray) {
        // A distance of 0 asks for it to be measured from the points, which walks the whole
        // segment; passing a known length avoids that.
        const double total = distance == 0 && points.count >= 2 ? pathLength(points.points, points.count) : distance;
        *distanceArray = distanceLabels(total);
    }
}

// Works on a bare array of points and can also fill the altitude labels. The caller keeps the
// array, which must hold count records; null lists are skipped.
void ChartViewBase::getChartCoordinateDataFromSegment(const TrackPointRecord *points, qint64 count, double distance,
                                                      QStringList *minuteArray, QStringList *altitudeArray,
                                                      QStringList *speedArray, QStringList *distanceArray, quint32 option)
{
    if (minuteArray && count >= 2) {
        const double start = points[0].time;
        const double end = (option & 1) ? double(platform::Clock::now().toSecsSinceEpoch()) : points[count - 1].time;
        const qint64 span = qint64(end - start);
        if (span >= 2 && start > 0 && end > 0) {
            if (span <= 240)
                *minuteArray = {QStringLiteral("0"), QStringLiteral("60"), QStringLiteral("120"), QStringLiteral("180"),
                                QStringLiteral("240")};
            else
                *minuteArray = {QStringLiteral("0"), QString::number(span / 4), QString::number(span / 3),
                                QString::number(span / 2), QString::number(span)};
        }
    }
    if (altitudeArray)
        *altitudeArray = altitudeLabels(points, count, 9999, -9999);
    if (speedArray)
        *speedArray = speedLabels(points, count);
    if (distanceArray) {
        const double total = distance == 0 && count >= 2 ? pathLength(points, count) : distance;
        *distanceArray = distanceLabels(total);
    }
}

void ChartViewBase::paintEvent(QPaintEvent *)
{
    m_drawnTexts.clear();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int X = viewX(), Y = viewY();
    const QColor frame = textColor();
    QPen border(frame, 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(border);
    painter.drawPolygon(QPolygonF({QPointF(kPaddingLeft, kPadding), QPointF(kPaddingLeft, Y - kPadding),
                                   QPointF(X - kPadding, Y - kPadding), QPointF(X - kPadding, kPadding)}));
    // The grid uses the same Y - 60 and X - 65 as the curves below, so these numbers and the
    // paddings must change together.
    const int h = (Y - 60) / 6;
    const int w = (X - 65) / 4;
    const QPen grid(frame, 0.25, Qt::SolidLine, Qt::SquareCap);
    // Six rows for seven labels: the lowest one, at index 6, is not printed but still serves as
    // the bottom of the altitude scale.
    for (int i = 0; i <= 5; ++i) {
        const int y = kPadding + i * h;
        // Set again on every pass because addLabel replaces the pen.
        painter.setPen(grid);
        if (i >= 1)
            painter.drawLine(QPointF(kPaddingLeft, y), QPointF(X - kPadding, y));
        if (!speedAxisArray.isEmpty())
            addLabel(painter, speedAxisArray.value(i), QRect(X - 25, y - 10, 35, 20), Qt::AlignLeft, 12);
        if (!altitudeAxisArray.isEmpty())
            addLabel(painter, altitudeAxisArray.value(i), QRect(0, y - 10, 30, 20), Qt::AlignRight, 12);
    }
    const QStringList &xLabels = m_chartViewType == ByTime ? timeAxisArray : distanceAxisArray;
    for (int i = 0; i <= 4; ++i) {
        const int x = kPaddingLeft + i * w;
        painter.setPen(grid);
        // Only the inner lines; the outer two would fall on the border already drawn.
        if (i >= 1 && i <= 3)
            painter.drawLine(QPointF(x, kPadding), QPointF(x, Y - kPadding));
        if (m_chartViewType == ByTime && !timeAxisArray.isEmpty()) {
            const qint64 s = timeAxisArray.value(i).toLongLong();
            // Seconds are shown as hours and minutes: 5400 becomes 01:30.
            addLabel(painter, QString::asprintf("%02lld:%02lld", s / 3600, (s % 3600) / 60), QRect(x - 20, Y - kPadding, 40, 20),
                     Qt::AlignHCenter, 12);
        } else if (m_chartViewType == ByDistance && !distanceAxisArray.isEmpty()) {
            const qint64 m = distanceAxisArray.value(i).toLongLong();
            // Metres become kilometres, with one decimal below 10 km: 1500 prints 1.5, while 12700
            // prints 12 because whole-number division drops the rest.
            const QString value = m > 0 && m < 10000 ? QString::asprintf("%.1f", double(m) / 1000) : QString::number(m / 1000);
            addLabel(painter, value, QRect(x - 8, Y - kPadding, 30, 20), Qt::AlignLeft, 12);
        }
        QString title;
        if (i == 0)
            title = KRLocalizedString(QStringLiteral("海拔:m"));
        else if (i == 2)
            title = KRLocalizedString(m_chartViewType == ByTime ? QStringLiteral("时间:分钟") : QStringLiteral("距离:公里"));
        else if (i == 4)
            title = KRLocalizedString(QStringLiteral("速度:km/h"));
        addLabel(painter, title, QRect(kPaddingLeft + i * w - 30, 2, 60, 20), Qt::AlignHCenter, 12);
    }
    addLabel(painter, KRLocalizedString(QStringLiteral("海拔")), QRect(15, Y - 3, 30, 18), Qt::AlignLeft, 11);
    addLabel(painter, KRLocalizedString(QStringLiteral("速度")), QRect(90, Y - 3, 30, 18), Qt::AlignLeft, 11);
    painter.setPen(QPen(kAltitudeColor, 4, Qt::SolidLine, Qt::SquareCap));
    painter.drawLine(QPointF(43, Y + 6), QPointF(68, Y + 6));
    painter.setPen(QPen(kSpeedColor, 4, Qt::SolidLine, Qt::SquareCap));
    painter.drawLine(QPointF(120, Y + 6), QPointF(145, Y + 6));

    const TrackPointsSegment points = m_segment.pointsSegment();
    const double lastLabel = xLabels.isEmpty() ? 0 : xLabels.last().toDouble();
    // Without an x axis there is nothing to scale the lines by.
    if (points.count < 1 || lastLabel <= 0)
        return;
    // Pixels per second or per metre. With X = 465 and a last label of 1000, k is 0.4, so a point
    // at 500 lies 200 pixels from the left edge of the plot.
    const double k = (X - 65) / lastLabel;
    std::vector<double> along(size_t(points.count), 0);
    // Offsets from the first point, worked out once for both curves. Distances build on the
    // previous entry, so the order of the loop matters.
    for (qint32 i = 1; i < points.count; ++i)
        along[size_t(i)] = m_chartViewType == ByTime ? points[i].time - points[0].time
                                                     : along[size_t(i - 1)] + mapDistance(points[i - 1], points[i]);
    // One point a pixel column from first on: a long track would draw thousands into each.
    auto lineFrom = [&](qint32 first, const std::function<double(const TrackPointRecord &)> &yOf) {
        QPolygonF line;
        // A start value no real column can have, so the first point is always kept.
        int lastX = std::numeric_limits<int>::min();
        for (qint32 i = first; i < points.count; ++i) {
            const double x = kPaddingLeft + k * along[size_t(i)];
            if (int(x) == lastX)
                continue;
            lastX = int(x);
            line << QPointF(x, yOf(points[i]));
        }
        return line;
    };
    bool anyAltitude = false;
    // Labels that are all zero mean there is no altitude to show, and the curve is left out.
    for (const QString &label : altitudeAxisArray)
        anyAltitude = anyAltitude || label.toDouble() != 0;
    const double top = altitudeAxisArray.value(0).toDouble(), bottom = altitudeAxisArray.value(6).toDouble();
    if (anyAltitude && top != bottom) {
        const QPolygonF line = lineFrom(0, [&](const TrackPointRecord &point) {
            // Screen y grows downwards, so height is taken off the baseline. With Y = 260 and a
            // scale from 0 to 360, an altitude of 90 lies 50 pixels above it.
            return (Y - kPadding) - (point.altitude - bottom) * (Y - 60) / (top - bottom);
        });
        if (line.size() > 2) {
            QPolygonF area = line;
            // Closes the shape along the baseline: down below the last point, then back to the
            // left edge, where the first point lies because its offset is 0.
            area << QPointF(line.last().x(), Y - kPadding) << QPointF(kPaddingLeft, Y - kPadding);
            QColor fill = kAltitudeColor;
            fill.setAlphaF(0.1f);
            painter.setPen(Qt::NoPen);
            painter.setBrush(fill);
            painter.drawPolygon(area);
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(kAltitudeColor, 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.drawPolyline(line);
        }
    }
    const double s0 = speedAxisArray.value(0).toDouble();
    if (s0 > 0) {
        // Starts at the second point, so the first record's speed is not drawn.
        const QPolygonF line = lineFrom(1, [&](const TrackPointRecord &point) {
            // Negative speeds count as 0, and the outer max keeps the line inside the top of the
            // widget. With Y = 270 and a top label of 42, 5 m/s is 18 km/h and lies 90 pixels
            // above the baseline.
            return std::max(0.0, (Y - kPadding) - std::max(0.0, point.speed) * 3.6 * (Y - 60) / s0);
        });
        if (!line.isEmpty()) {
            painter.setPen(QPen(kSpeedColor, 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.drawPolyline(line);
        }
    }
}
