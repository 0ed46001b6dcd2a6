/*
 * Shows one record as a row of the timeline. The constructor places the child views once,
 * refreshCellWith fills them from a record and stores the drawing choices, and paintEvent draws
 * the timeline and the separator from what was stored. Whether the sport is simulated is told
 * twice: the constructor's flag sets the line lengths, the refresh's flag hides the places, so a
 * caller must pass the same value to both.
 */
#include "Sport/Screens/SportListCell.h"

#include "Base/Dates/DateUtility.h"
#include "Base/Dates/StringTime.h"
#include "Base/Helpers/TextFormat.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/ViewUtilities.h"
#include "Controls/Icons/Icons.h"
#include "Sport/Screens/SportStyle.h"

#include <QPainter>

#include <cmath>

namespace {

const QColor kCellTimeline = SportStyle::timeline();

// The colour goes into the label's own palette, so no other widget changes with it.
QLabel *cellLabel(QWidget *parent, const QColor &colour)
{
    auto *l = new QLabel(parent);
    l->setFont(KitStyle::font(FontRole::Body));
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, colour);
    l->setPalette(p);
    return l;
}

} // namespace

SportListCell::SportListCell(const QString &reuseIdentifier, bool isSimulateSportData)
    : platform::TableViewCell(Style::Default, reuseIdentifier), m_simulated(isSimulateSportData)
{
    // The widths come from the default window, not from the cell, so the labels do not follow a
    // resize. Summary and place both end 10 short of W: 60 + (W - 70) and 75 + (W - 85).
    const int W = platform::kDefaultWindowSize.width();
    QWidget *content = contentView();
    m_icon = new platform::ImageView(content);
    m_icon->setGeometry(10, 20, 40, 40);
    m_timeLabel = cellLabel(content, Qt::gray);
    m_timeLabel->setGeometry(60, 5, W - 60, 20);
    m_summaryLabel = cellLabel(content, Qt::black);
    m_summaryLabel->setWordWrap(true);
    m_summaryLabel->setGeometry(60, 25, W - 70, 50);
    m_locationIcon = new platform::ImageView(content);
    m_locationIcon->setGeometry(60, 77, 9, 15);
    m_locationIcon->setImage(Icons::image(IconId::SportLocation, 48, PaletteRole::SecondaryText, 1));
    m_placeLabel = cellLabel(content, Qt::gray);
    m_placeLabel->setWordWrap(true);
    m_placeLabel->setGeometry(75, 65, W - 85, 40);
    setBackgroundColor(Qt::white);
}

// The type is the index into the 19 icon names, so 0 to 18 are valid. With another value the icon
// and m_iconName stay as they were.
void SportListCell::refreshSportTypeWith(qint64 sportType)
{
    static const char *const icons[] = {"sport_style_shanbu_nor", "sport_style_run_nor", "sport_style_bike_nor",
                                        "sport_style_mountain_nor", "sport_style_pulley_nor", "sport_style_ski_nor",
                                        "sport_style_boat_nor", "sport_style_swim_nor", "sport_style_badminton_nor",
                                        "sport_style_pingpong_nor", "sport_style_basketball_nor", "sport_style_golf_nor",
                                        "sport_style_tennis_nor", "sport_style_football_nor", "sport_style_volleyball_nor",
                                        "sport_style_line_nor", "sport_style_yoga_nor", "sport_style_stairs_nor",
                                        "sport_style_walk_nor"};
    if (sportType < 0 || sportType >= qint64(std::size(icons)))
        return;
    m_iconName = QString::fromLatin1(icons[sportType]);
    m_icon->setImage(Icons::imageForName(m_iconName, 100, 1));
}

void SportListCell::refreshCellWith(const KorvaTrackInfoPtr &record, bool isSimulateSportData, int separatorStyle,
                                    bool isOneDayAndFirstCell)
{
    if (!record)
        return;
    // A record with a negative type counts as 18, the last icon. The value is written into the
    // caller's record itself, not just used for display.
    if (record->sportType() < 0)
        record->setSportType(18);
    refreshSportTypeWith(record->sportType());
    m_timeLabel->setText(formatText(QStringLiteral("%@ - %@"), {StringTime::HourMinFrom(record->startTime()),
                                                                 StringTime::HourMinFrom(record->endTime())}));
    // Milliseconds become seconds, then the pause comes off: a span of 3600 s with 600 s paused
    // shows 3000 s.
    const double span = std::fabs(double(record->startTime().msecsTo(record->endTime())) / 1000.0);
    const qint64 seconds = qint64(std::fabs(span - record->pausedTime()));
    m_summaryLabel->setText(formatText(KRLocalizedString(QStringLiteral("运动%.1f公里，耗时%@，消耗热量%.0f千卡")),
                                       {record->totalMileage() / 1000, DateUtility::getTimeStringWithTime(seconds),
                                        record->caloriesExhausted()}));
    m_locationIcon->setHidden(isSimulateSportData);
    m_placeLabel->setHidden(isSimulateSportData);
    // The text is cleared as well as hidden, so a reused cell keeps no places of an earlier
    // record.
    if (isSimulateSportData) {
        m_placeLabel->clear();
    } else {
        const QString unknown = KRLocalizedString(QStringLiteral("未知"));
        const QString start = record->startPosName().isEmpty() ? unknown : record->startPosName();
        const QString end = record->endPosName().isEmpty() ? unknown : record->endPosName();
        m_placeLabel->setText(formatText(QStringLiteral("%@-----%@"), {start, end}));
    }
    m_separatorStyle = separatorStyle;
    m_showsTopLine = !isOneDayAndFirstCell;
    update();
}

void SportListCell::paintEvent(QPaintEvent *event)
{
    // The base paints first, so that its background does not cover the lines.
    platform::TableViewCell::paintEvent(event);
    QPainter p(this);
    p.setPen(QPen(kCellTimeline, 1));
    // x = 30 is the middle of the icon (10 + 40 / 2), which fills y 20 to 60. The timeline
    // therefore stops at 20 and goes on at 60.
    if (m_showsTopLine)
        p.drawLine(QPointF(30, 0), QPointF(30, 20));
    // The end lies beyond the separator on purpose: painting is clipped to the cell, so the line
    // reaches the bottom edge of rows up to that height and joins the next one.
    p.drawLine(QPointF(30, 60), QPointF(30, m_simulated ? 100 : 120));
    const double y = m_simulated ? 80 : 110;
    p.setPen(QPen(Qt::lightGray, 0.6));
    const int W = width();
    if (m_separatorStyle == 0)
        p.drawLine(QPointF(0, y), QPointF(W, y));
    else if (m_separatorStyle == 1)
        p.drawLine(QPointF(60, y), QPointF(W - 20, y));
}
