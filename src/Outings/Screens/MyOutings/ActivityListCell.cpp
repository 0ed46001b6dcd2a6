#include "Outings/Screens/MyOutings/ActivityListCell.h"

#include "Base/Dates/DateUtility.h"
#include "Base/Lifecycle/LifecycleNames.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"

#include <QLabel>

namespace {

using platform::keytext::text;

// setStyleSheet replaces the label's whole sheet, so the transparent background has to be written
// again with each colour.
void eventColourLabel(QLabel *label, const QColor &color)
{
    label->setStyleSheet(QStringLiteral("QLabel { background: transparent; color: %1; }").arg(color.name()));
}

const QColor kEventCountDownRed = Palette::color(PaletteRole::DangerIcon);
const QColor kEventDateGray = Palette::color(PaletteRole::SecondaryText);

} // namespace

// Milliseconds are turned into seconds before formatting: a start 30000 ms away gives 30.0, which
// has no whole minute, so the text ends in "<1分".
QString ActivityListCellLogic::countDownText(const QDateTime &start, const QDateTime &now)
{
    const double seconds = double(now.msecsTo(start)) / 1000.0;
    QString left = DateUtility::timeDescription1OfTimeInterval(seconds, false);
    // Without seconds the last minute has no unit of its own; it would read as nothing left.
    if (left.isEmpty())
        left = text("<1分");
    return text("距离开始还有:%1").arg(left);
}

// An invalid time gives an empty half instead of a wrong day: with only the start known the text
// ends in "--", with neither it is just "--".
QString ActivityListCellLogic::dateRangeText(const KROutdoorActivityInfo &event)
{
    const auto day = [](const QDateTime &at) { return at.isValid() ? at.toLocalTime().toString(QStringLiteral("yyyy-MM-dd")) : QString(); };
    return QStringLiteral("%1--%2").arg(day(event.startTime), day(event.endTime));
}

ActivityListCell::ActivityListCell(QWidget *parent)
    : platform::TableViewCell(Style::Default, kReuseIdentifier, parent)
{
    setSelectionStyle(SelectionStyle::None);
    QWidget *content = contentView();
    m_activityNameLabel = new QLabel(content);
    m_activityNameLabel->setFont(KitStyle::font(FontRole::Title));
    m_activityStatueImageView = new QLabel(content);
    m_line = new QWidget(content);
    m_line->setStyleSheet(QStringLiteral("background: %1;").arg(Palette::css(PaletteRole::Separator)));
    m_activityGroupIDLabel = new QLabel(content);
    m_activityGroupIDLabel->setFont(KitStyle::font(FontRole::Detail));
    m_activitySubGroupNameLabel = new QLabel(content);
    m_activitySubGroupNameLabel->setFont(KitStyle::font(FontRole::Detail));
    m_alertImageView = new QLabel(content);
    m_alertImageView->hide();
    m_timeLabel = new QLabel(content);
    m_timeLabel->setFont(KitStyle::font(FontRole::Detail));
    eventColourLabel(m_timeLabel, kEventCountDownRed);
}

// The heartbeat handler captures the bare `this`, so the observation must end before the cell is
// gone.
ActivityListCell::~ActivityListCell() { stopTimer(); }

// Called again each time the row is reused. The old count-down stops first, so a heartbeat can't
// write over the new texts; a null event leaves the row blank with state -1, which is none of the
// real states.
void ActivityListCell::setActivityInfo(const KROutdoorActivityInfoPtr &info)
{
    m_activityInfo = info;
    m_alertImageView->hide();
    stopTimer();
    if (!info) {
        m_activityNameLabel->clear();
        m_activityGroupIDLabel->clear();
        m_activitySubGroupNameLabel->clear();
        m_timeLabel->clear();
        m_activityStatueImageView->clear();
        m_shownState = -1;
        return;
    }
    m_activityNameLabel->setText(info->name);
    if (info->isVolunteer) {
        m_activityGroupIDLabel->clear();
        m_activitySubGroupNameLabel->setText(text("工作人员"));
        eventColourLabel(m_activitySubGroupNameLabel, Palette::color(PaletteRole::Brand));
    } else {
        m_activityGroupIDLabel->setText(info->personalNumber.isEmpty() ? text("活动未绑定") : info->personalNumber);
        m_activitySubGroupNameLabel->setText(info->subGroup);
        // Both branches set the colour, since a reused row may still carry the staff colour.
        eventColourLabel(m_activitySubGroupNameLabel, Qt::black);
    }
    setActivityStatueImageAndTimeWithActivityInfo(*info);
}

// Any state other than not started or running gets the icon and grey tint of an ended event. The
// time text comes last and may start the count-down.
void ActivityListCell::setActivityStatueImageAndTimeWithActivityInfo(const KROutdoorActivityInfo &info)
{
    const qint8 state = info.activityGoingStatue();
    m_shownState = state;
    const IconId icon = state == KROutdoorActivityNotStarted ? IconId::AlarmClock
                        : state == KROutdoorActivityRunning  ? IconId::NoticeOuting
                                                             : IconId::HudError;
    const QColor tint = state == KROutdoorActivityNotStarted ? kEventCountDownRed
                        : state == KROutdoorActivityRunning  ? Palette::color(PaletteRole::Brand)
                                                             : kEventDateGray;
    m_activityStatueImageView->setPixmap(QPixmap::fromImage(Icons::image(icon, 18, tint)));
    setTimelabelTextWithStatue(state);
}

void ActivityListCell::setTimelabelTextWithStatue(qint8 state)
{
    if (state == KROutdoorActivityNotStarted) {
        registerTimer();
        return;
    }
    stopTimer();
    eventColourLabel(m_timeLabel, kEventDateGray);
    m_timeLabel->setText(m_activityInfo ? ActivityListCellLogic::dateRangeText(*m_activityInfo) : QString());
}

void ActivityListCell::registerTimer()
{
    // One observation at most: a reused row replaces the one it had.
    stopTimer();
    // Set before the first step, because that step may call stopTimer when the start has already
    // passed. The flag is then false again and no observer is added.
    m_counting = true;
    changeTimeCountDownTime();
    if (!m_counting)
        return;
    platform::NotificationCenter::defaultCenter().addObserver(this, kHeartBeatNote, nullptr, [this](const platform::Notification &) {
        changeTimeCountDownTime();
    });
}

// Does nothing when no count-down runs, so callers needn't check first.
void ActivityListCell::stopTimer()
{
    if (!m_counting)
        return;
    m_counting = false;
    platform::NotificationCenter::defaultCenter().removeObserver(this, kHeartBeatNote);
}

void ActivityListCell::changeTimeCountDownTime()
{
    if (!m_activityInfo) {
        stopTimer();
        return;
    }
    const QDateTime now = platform::Clock::now();
    // A start equal to `now` counts as passed, so the count-down never shows zero.
    if (m_activityInfo->startTime > now) {
        eventColourLabel(m_timeLabel, kEventCountDownRed);
        m_timeLabel->setText(ActivityListCellLogic::countDownText(m_activityInfo->startTime, now));
        return;
    }
    // The observation ends before the state is read again, then icon, tint and time text change
    // together.
    stopTimer();
    setActivityStatueImageAndTimeWithActivityInfo(*m_activityInfo);
}

// With a content width of 320 the name is 265 wide, 40 from the left and 15 from the right; number
// and group take 145 each, starting at 15 and 160. The max calls keep widths from going negative
// in a very narrow row.
void ActivityListCell::resizeEvent(QResizeEvent *event)
{
    platform::TableViewCell::resizeEvent(event);
    const int w = contentView()->width();
    m_activityStatueImageView->setGeometry(15, 14, 18, 18);
    m_activityNameLabel->setGeometry(40, 10, std::max(0, w - 55), 26);
    m_line->setGeometry(15, 44, std::max(0, w - 30), 1);
    m_activityGroupIDLabel->setGeometry(15, 52, std::max(0, w / 2 - 15), 22);
    m_activitySubGroupNameLabel->setGeometry(w / 2, 52, std::max(0, w / 2 - 15), 22);
    m_alertImageView->setGeometry(w - 35, 14, 18, 18);
    m_timeLabel->setGeometry(15, 78, std::max(0, w - 30), 22);
}
