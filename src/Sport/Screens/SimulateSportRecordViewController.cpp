/*
 * Lets the user enter a sport by hand and saves it as a record without track points. The state is
 * the duration in m_minNum, the calories in m_kcal and the end in m_endDate. A tap on a value
 * label goes through eventFilter to gestureResponse, which opens a picker; confirming it calls
 * applyDuration, applyDate or applyTime, and these update the state and the labels together.
 * saveSportData checks the state, stores the record, hands it to the backup and leaves the screen.
 */
#include "Sport/Screens/SimulateSportRecordViewController.h"

#include "Base/Dates/DateUtility.h"
#include "Base/Helpers/TextFormat.h"
#include "Controls/Alerts/QXAlertView.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Pickers/PickerView.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewUtilities.h"
#include "Sport/Services/QXStepEngine.h"
#include "Sport/Services/SportAccount.h"
#include "Sport/Services/SportBackupLink.h"
#include "Sport/Services/SportHelper.h"
#include "Tracks/Services/Model/KorvaTrackData.h"
#include "Tracks/Services/Store/TrackDataManager.h"
#include "Sport/Screens/SportStyle.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>

namespace {

// The underlines beneath the four value labels.
class LinesView : public QWidget
{
public:
    using QWidget::QWidget;
    QList<QWidget *> labels;

protected:
    // This view and the labels are siblings with the same origin, so the labels' geometry serves
    // as painting coordinates. Each line lies just below its label and runs 6 past its right edge.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setPen(QPen(Palette::color(PaletteRole::Divider), 1));
        for (QWidget *label : std::as_const(labels)) {
            const QRect g = label->geometry();
            p.drawLine(QPointF(g.left(), g.bottom() + 1), QPointF(g.right() + 6, g.bottom() + 1));
        }
    }
};

QLabel *valueLabel(QWidget *parent, Qt::Alignment alignment = Qt::AlignRight | Qt::AlignVCenter)
{
    auto *l = new QLabel(parent);
    l->setFont(KitStyle::font(FontRole::Headline));
    l->setAlignment(alignment);
    return l;
}

} // namespace

SimulateSportRecordViewController::SimulateSportRecordViewController(QObject *parent) : KorvaViewController(parent) {}

void SimulateSportRecordViewController::viewDidLoad()
{
    KorvaViewController::viewDidLoad();
    // Read once, so the end stays at the moment the screen opened until a picker changes it.
    m_endDate = platform::Clock::now();
    platform::setBackgroundColor(view(), SportStyle::pickerBackground());
    QPointer<SimulateSportRecordViewController> self(this);
    navigationItem()->setRightBarButtonItem(new platform::BarButtonItem(
        KRLocalizedString(QStringLiteral("finish")), platform::BarButtonItem::Style::Plain,
        [self](platform::BarButtonItem *) {
            if (self)
                self->saveSportData();
        },
        this));

    const int W = platform::kDefaultWindowSize.width(), H = platform::kDefaultWindowSize.height();
    auto *circle = new QWidget(view());
    // In a window of 320 by 568 this is a square of 568 / 3 = 189 at x = 65; the radius of 568 / 6
    // = 94, half its side, makes it round.
    circle->setGeometry((W - H / 3) / 2, 84, H / 3, H / 3);
    circle->setStyleSheet(QStringLiteral("background: white; border-radius: %1px;").arg(H / 6));
    m_kcalLab = new QLabel(circle);
    m_kcalLab->setGeometry(circle->rect());
    m_kcalLab->setAlignment(Qt::AlignCenter);
    m_kcalLab->setTextFormat(Qt::RichText);
    // refreshKcal must come first: it writes the plain number with its unit, which
    // setKcalLabelStyle then turns into markup.
    refreshKcal();
    setKcalLabelStyle();

    int y = circle->geometry().bottom() + 1 + 20;
    auto *timeCaption = valueLabel(view(), Qt::AlignLeft | Qt::AlignVCenter);
    timeCaption->setText(KRLocalizedString(QStringLiteral("sport time:")));
    timeCaption->setGeometry(20, y, 120, 40);
    y += 50;
    // Two columns with 20 at the sides and between them: a width of 320 gives 130 each, at x = 20
    // and x = 170.
    const int half = (W - 60) / 2;
    m_hourLab = valueLabel(view());
    m_hourLab->setGeometry(20, y, half, 40);
    m_minLab = valueLabel(view());
    m_minLab->setGeometry(40 + half, y, half, 40);
    // These opening texts are fixed, so they must agree with the value m_minNum starts with, from
    // which the calories above were worked out.
    m_hourLab->setText(formatText(KRLocalizedString(QStringLiteral("%d小时")), {qint64(0)}));
    m_minLab->setText(formatText(KRLocalizedString(QStringLiteral("%d分钟")), {qint64(30)}));
    y += 50;
    auto *endCaption = valueLabel(view(), Qt::AlignLeft | Qt::AlignVCenter);
    endCaption->setText(KRLocalizedString(QStringLiteral("end time:")));
    endCaption->setGeometry(20, y, 120, 40);
    y += 50;
    m_dateLab = valueLabel(view());
    m_dateLab->setGeometry(20, y, half, 40);
    m_timeLab = valueLabel(view());
    m_timeLab->setGeometry(40 + half, y, half, 40);
    refreshEndLabels();
    drawLines();
    for (QLabel *label : {m_hourLab, m_minLab, m_dateLab, m_timeLab})
        addGestureWith(label);
}

// Has to run after the four labels exist, since their pointers are copied into the list. The lines
// cover the whole view, so they let the mouse through and lie lowest; otherwise they could take
// the taps meant for the labels.
void SimulateSportRecordViewController::drawLines()
{
    auto *lines = new LinesView(view());
    lines->setAttribute(Qt::WA_TransparentForMouseEvents);
    lines->setGeometry(view()->rect());
    lines->labels = {m_hourLab, m_minLab, m_dateLab, m_timeLab};
    lines->lower();
}

void SimulateSportRecordViewController::addGestureWith(QLabel *label)
{
    label->installEventFilter(this);
}

bool SimulateSportRecordViewController::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease)
        if (auto *label = qobject_cast<QLabel *>(watched); label && (label == m_hourLab || label == m_minLab
                                                                      || label == m_dateLab || label == m_timeLab)) {
            // The release is consumed here, so a tap opens one picker and goes no further.
            gestureResponse(label);
            return true;
        }
    return KorvaViewController::eventFilter(watched, event);
}

// m_kcal keeps the unrounded value for saving while the label shows a whole number: 123.6 reads
// "124kcal". This overwrites the markup in the label, so setKcalLabelStyle has to follow.
void SimulateSportRecordViewController::refreshKcal()
{
    m_kcal = SportHelper::caculateCaloriesBySportType(m_sportType, 0, m_minNum, true);
    if (m_kcalLab)
        m_kcalLab->setText(formatText(QStringLiteral("%.0fkcal"), {m_kcal}));
}

// Works on the plain text from refreshKcal, cutting "124kcal" to 124 and giving number and unit
// their own sizes. Styled text ends in a closing tag, so a second call returns early and does not
// wrap it twice.
void SimulateSportRecordViewController::setKcalLabelStyle()
{
    const QString text = m_kcalLab->text();
    if (!text.endsWith(QLatin1String("kcal")))
        return;
    const int numberSize = platform::kDefaultWindowSize.height() <= 480 ? 55 : 70;
    m_kcalLab->setText(QStringLiteral("<span style=\"color:orange;font-size:%2px\">%3</span>"
                                      "<span style=\"font-size:%1\">kcal</span>")
                           .arg(KitStyle::cssFontSize(FontRole::Figure))
                           .arg(numberSize)
                           .arg(text.chopped(4).toHtmlEscaped()));
}

void SimulateSportRecordViewController::refreshEndLabels()
{
    const auto c = DateUtility::getDateComponentsWithDate(m_endDate);
    m_dateLab->setText(formatText(KRLocalizedString(QStringLiteral("%d年%d月%d日")), {c.year, c.month, c.day}));
    m_timeLab->setText(formatText(QStringLiteral("%d:%02d"), {c.hour, c.minute}));
}

void SimulateSportRecordViewController::applyDuration(int hours, int minutes)
{
    m_hourLab->setText(formatText(KRLocalizedString(QStringLiteral("%d小时")), {qint64(hours)}));
    m_minLab->setText(formatText(KRLocalizedString(QStringLiteral("%d分钟")), {qint64(minutes)}));
    // 1 hour 30 minutes becomes 90. The calories depend on this value, so they are refreshed after
    // it is set.
    m_minNum = hours * 60 + minutes;
    refreshKcal();
    setKcalLabelStyle();
}

namespace {

// The end is built from its parts in local time, never by writing and re-reading a text. A
// wall-clock time that a daylight-saving change skips is no instant at all; it moves on by the
// gap (02:30 on a night that jumps from 02:00 to 03:00 becomes 03:30).
QDateTime localInstant(const QDate &date, const QTime &time)
{
    const QDateTime direct(date, time, Qt::LocalTime);
    if (direct.isValid())
        return direct.toUTC();
    // Counts elapsed seconds from the start of the day: 02:30 is 9000 seconds, and with the hour
    // after 02:00 missing they end at 03:30.
    return date.startOfDay(Qt::LocalTime).addSecs(QTime(0, 0).secsTo(time)).toUTC();
}

} // namespace

void SimulateSportRecordViewController::applyDate(int year, int month, int day)
{
    const QDate date(year, month, day);
    if (!date.isValid())
        return;
    // localInstant expects local parts but returns UTC, so the stored end is converted back before
    // its time of day is kept. An impossible date such as 31 February has already returned above
    // and changed nothing.
    const QTime time = m_endDate.toLocalTime().time();
    m_endDate = localInstant(date, QTime(time.hour(), time.minute(), time.second()));
    refreshEndLabels();
}

void SimulateSportRecordViewController::applyTime(int hour, int minute)
{
    const QTime time(hour, minute, 0);
    if (!time.isValid())
        return;
    // The day must be the local one too: at UTC+8, 00:30 on the 5th is still 16:30 on the 4th in
    // UTC. The seconds become 0.
    m_endDate = localInstant(m_endDate.toLocalTime().date(), time);
    refreshEndLabels();
}

void SimulateSportRecordViewController::gestureResponse(QLabel *label)
{
    int style = PickerView::Duration;
    QString title = QStringLiteral("set sport time");
    if (label == m_dateLab) {
        style = PickerView::Date;
        title = QStringLiteral("set date");
    } else if (label == m_timeLab) {
        style = PickerView::TimeOfDay;
        title = QStringLiteral("set time");
    }
    const int W = platform::kDefaultWindowSize.width();
    auto *picker = new PickerView(QRectF(0, 0, W - 40, 120), style);
    const auto c = DateUtility::getDateComponentsWithDate(m_endDate);
    if (style == PickerView::Duration) {
        // The wheels start at the current duration, 90 minutes as 1 and 30, so confirming without
        // turning them keeps it.
        picker->setUsedHour(qint64(m_minNum) / 60);
        picker->setUsedMin(qint64(m_minNum) % 60);
    } else if (style == PickerView::Date) {
        picker->setYear(c.year);
        picker->setMonth(c.month);
        picker->setDay(c.day);
    } else {
        picker->setHour(c.hour);
        picker->setMin(c.minute);
    }
    auto *alert = new QXAlertView(KRLocalizedString(title), QString(), KRLocalizedString(QStringLiteral("取消")),
                                  KRLocalizedString(QStringLiteral("确定")));
    alert->setContentView(picker);
    QPointer<SimulateSportRecordViewController> self(this);
    QPointer<PickerView> wheels(picker);
    // Tied to the confirm button, so cancelling leaves the values alone. The screen and the picker
    // are both guarded, as either may be gone by the time it runs.
    alert->setOtherButtonAction([self, wheels, style](AlertView *) {
        if (!self || !wheels)
            return;
        if (style == PickerView::Duration)
            self->applyDuration(int(wheels->usedHour()), int(wheels->usedMin()));
        else if (style == PickerView::Date)
            self->applyDate(int(wheels->year()), int(wheels->month()), int(wheels->day()));
        else
            self->applyTime(int(wheels->hour()), int(wheels->min()));
    });
    m_picker = alert;
    m_pickerView = picker;
    alert->showInWindow(view()->window());
}

bool SimulateSportRecordViewController::saveSportData()
{
    // A sport of no time, or one that has not ended yet, is no record.
    if (m_minNum <= 0) {
        ViewProgress::showMessage(view(), KRLocalizedString(QStringLiteral("运动时长不能为0")));
        return false;
    }
    // Checked on saving because applyDate and applyTime accept an end in the future.
    if (m_endDate > platform::Clock::now()) {
        ViewProgress::showMessage(view(), KRLocalizedString(QStringLiteral("结束时间不能晚于当前时间")));
        return false;
    }
    auto info = KorvaTrackInfo::create();
    info->setIsSimulationData(true);
    info->setTrackName(DateUtility::timeDateFormatter(platform::Clock::now(), 13));
    info->setSportType(m_sportType);
    info->setEndTime(m_endDate);
    info->setStartTime(getStartTimeWith(m_endDate));
    info->setCreateTime(m_endDate);
    info->setCaloriesExhausted(m_kcal);
    // Without a login no owner is set here, and the record is not handed to the backup further
    // down.
    if (const auto user = SportAccount::loggedInUserInfo()) {
        info->setCreaterId(user->uid);
        info->setCreaterName(user->nickName);
    }
    // Clears the track bit and sets the sport bit while the other marks stay as they were. The bit
    // arithmetic is done in int, hence the cast back.
    info->setStoreMark(qint16((info->storeMark() & ~KorvaTrackInfo::StoreMarkTrack) | KorvaTrackInfo::StoreMarkSport));
    auto store = TrackDataManager::manager();
    // A missing store and a failed save are reported alike, and the screen stays open with the
    // entered values. The backup comes later, so it gets only a record that was stored locally.
    if (!store || !store->saveTrackData(KorvaTrackData::create({}, TrackPointDataList(), info))) {
        ViewProgress::showMessage(view(), KRLocalizedString(QStringLiteral("保存失败")));
        return false;
    }
    if (SportAccount::hasLoggedIn())
        SportBackupLink::shared().tryBackupSportData(info);
    ViewProgress::showMessage(view()->window(), KRLocalizedString(QStringLiteral("save success")));
    platform::NavigationController *navigation = navigationController();
    // The record is saved by now, so a missing stack still counts as success.
    if (!navigation)
        return true;
    const QList<platform::ViewController *> stack = navigation->viewControllers();
    // Index 1 is the second screen from the root and exists only from two screens up; a shorter
    // stack gets a plain pop. The notification is posted before the pop to that screen.
    if (stack.size() < 2) {
        navigation->popViewController(true);
    } else {
        platform::NotificationCenter::defaultCenter().post(isNeedRefreshSportViewsNotification);
        navigation->popToViewController(stack.at(1), true);
    }
    return true;
}
