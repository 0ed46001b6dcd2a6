/*
 * Turns a track's points into three parallel arrays of running distance, altitude and speed, and
 * paints them scaled to the widget. setTrackData fills the arrays and paintEvent draws from them
 * alone, so points added to the track later need another setTrackData call to show up. Entry i of
 * each array belongs to the same point, so the arrays must keep equal lengths.
 */
#include "Map/Screens/MainMap/RecordingAnalysisChartView.h"

#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Map/Screens/MapStyle.h"
#include "Platform/UI/ViewUtilities.h"
#include "Tracks/Services/Model/TrackGeodesy.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

RecordingAnalysisChartView::RecordingAnalysisChartView(QWidget *parent)
    : QWidget(parent)
{
    resize(platform::kDefaultWindowSize.width(), 160);
    platform::setBackgroundColor(this, Qt::white);
}

void RecordingAnalysisChartView::setTrackData(const KorvaTrackDataPtr &data)
{
    m_trackData = data;
    m_distance.clear();
    m_altitude.clear();
    m_speed.clear();
    double along = 0;
    std::optional<TrackPointRecord> previous;
    if (data) {
        for (const TrackSegment &segment : data->trackSegments()) {
            for (quint64 i = 0; i < segment.pointCount(); ++i) {
                const TrackPointRecord point = segment.pointAtIndex(i);
                // The previous point is carried across segment borders, so the straight gap
                // between two segments counts towards the distance too.
                if (previous)
                    along += trackgeo::groundDistance(*previous, point);
                previous = point;
                m_distance.push_back(along);
                m_altitude.push_back(point.altitude);
                // A negative speed counts as 0. The factor 3.6 turns m/s into km/h, so 2.5 becomes
                // 9.
                m_speed.push_back(std::max(0.0, point.speed) * 3.6);
            }
        }
    }
    update();
}

void RecordingAnalysisChartView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF plot = QRectF(rect()).adjusted(12, 12, -12, -20);
    p.setPen(Palette::color(PaletteRole::Divider));
    p.drawLine(plot.bottomLeft(), plot.bottomRight());
    // Fewer than two points or a zero length leaves just the base line, and xOf below never
    // divides by zero.
    if (m_distance.size() < 2 || m_distance.back() <= 0)
        return;
    const auto [minA, maxA] = std::minmax_element(m_altitude.begin(), m_altitude.end());
    const double low = *minA;
    // The floor of 1 avoids a division by zero on level ground and keeps height differences under
    // a metre from filling the plot.
    const double span = std::max(1.0, *maxA - low);
    const double maxSpeed = std::max(1.0, *std::max_element(m_speed.begin(), m_speed.end()));
    const double length = m_distance.back();
    // With a length of 2000 m and a plot 400 wide, the point at 500 m lies 100 right of the plot's
    // left edge.
    auto xOf = [&](size_t i) { return plot.left() + plot.width() * m_distance[i] / length; };
    QPainterPath profile;
    profile.moveTo(plot.left(), plot.bottom());
    QPainterPath speed;
    for (size_t i = 0; i < m_distance.size(); ++i) {
        profile.lineTo(xOf(i), plot.bottom() - plot.height() * (m_altitude[i] - low) / span);
        const QPointF s(xOf(i), plot.bottom() - plot.height() * m_speed[i] / maxSpeed);
        if (i == 0)
            speed.moveTo(s);
        else
            speed.lineTo(s);
    }
    profile.lineTo(plot.right(), plot.bottom());
    profile.closeSubpath();
    p.fillPath(profile, MapStyle::profileChartFill());
    p.setPen(QPen(Palette::color(PaletteRole::ChartLine), 1.5));
    p.drawPath(speed);
    p.setPen(Palette::color(PaletteRole::SecondaryTextMid));
    QFont font;
    font.setPixelSize(KitStyle::fontSize(FontRole::Badge));
    p.setFont(font);
    p.drawText(QRectF(plot.left(), plot.bottom() + 2, plot.width(), 16), Qt::AlignRight,
               QStringLiteral("%1 km").arg(length / 1000.0, 0, 'f', 2));
}
