/*
 * Shows today's step count on a round button with a progress ring around it. The count has two
 * parts: a stored sum, read only in reloadData, and the step engine's current piece, added on top.
 * Engine notes lead to currentStepDidChange, which moves the ring and perhaps the count, while
 * events that alter the stored sum lead to reloadData. Both pass the total to setTodayStepCount,
 * which writes the title and fits its font.
 */
#include "Sport/Kit/Views/QXSportActivity.h"

#include "Base/Dates/DateUtility.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Account/Services/LoginManager.h"
#include "Platform/Foundation/CalendarDay.h"
#include "Platform/Foundation/Localization.h"
#include "Sport/Services/QXStepDataManager.h"
#include "Sport/Services/QXStepEngine.h"
#include "Sport/Services/SportRecorderLink.h"
#include "Sport/Kit/Views/QXCircularProgressBar.h"
#include "Tracks/Services/Recording/TrackRecordingManager.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

#include <cmath>

namespace {
const QColor kGreen = Palette::color(PaletteRole::Brand);
const QColor kPressedGreen = Palette::color(PaletteRole::BrandPressed); // the green halfway to light grey
// Used by the style sheet and by fitTitle, so the title is measured against the border that is
// really drawn.
constexpr int kButtonBorder = 3;
} // namespace

QXSportActivity::QXSportActivity(QWidget *parent) : QWidget(parent)
{
    // The children must exist before reloadData, which writes the button's text.
    setupSubViews();
    reloadData();
    m_observers.observeForNotification(stepEngineCurrentStepDidChanged, nullptr,
                                       [this](const void *) { currentStepDidChange(); });
    // A save, a new day or a finished sign-out calls for reading the stored sum again; a plain
    // step leaves m_savedStepCount as it is.
    const auto reload = [this](const void *) { reloadData(); };
    m_observers.observeForNotification(kStepEngineDidSaveOneSportInfo, nullptr, reload);
    m_observers.observeForNotification(platform::NSCalendarDayChangedNotification, nullptr, reload);
    m_observers.observeForNotification(kDidFinishSignOutBusinessHandleNote, nullptr, reload);
}

QString QXSportActivity::titleOfStepCount(quint64 count)
{
    // 9999 is shown in full, 10000 as "1.0w" and 12345 as "1.2w".
    if (count < 10000)
        return QString::number(count);
    return QString::asprintf("%.1fw", double(count) / 10000.0);
}

void QXSportActivity::setTodayStepCount(quint64 count)
{
    m_todayStepCount = count;
    m_sportButton->setText(titleOfStepCount(count));
    // A new text may have another width, so the font is chosen again with each count.
    fitTitle();
}

void QXSportActivity::fitTitle()
{
    // Four characters such as "1.0w" are wider than the disc at 14 points: the title shrinks
    // until its line fits the disc inside the border, where the line's top and bottom cross it.
    const double radius = (m_sportButton->width() - 2 * kButtonBorder) / 2.0;
    // Starts from the full size each time, so a shorter title grows back after a long one.
    QFont font = KitStyle::font(FontRole::Body);
    // At 8 pixels the search ends, whether or not the title fits.
    for (; font.pixelSize() > 8; font.setPixelSize(font.pixelSize() - 1)) {
        const QFontMetricsF metrics(font);
        const double half = metrics.height() / 2;
        const double chord = half < radius ? 2 * std::sqrt(radius * radius - half * half) : 0;
        if (metrics.horizontalAdvance(m_sportButton->text()) <= chord)
            break;
    }
    m_sportButton->setFont(font);
}

void QXSportActivity::reloadData()
{
    const auto sums = QXStepDataManager::manager()->stepInfoSumValueOffset(0, DateUtility::DayUnit);
    // No sums count as 0 stored steps.
    m_savedStepCount = sums ? sums->value(QStringLiteral("stepCount")).toULongLong() : 0;
    const qint64 current = QXStepEngine::shareStepEngine().currentStep()->stepCount();
    // A negative count becomes 0 before the conversion, which would otherwise turn it into a huge
    // unsigned number.
    setTodayStepCount(m_savedStepCount + quint64(std::max<qint64>(0, current)));
}

void QXSportActivity::currentStepDidChange()
{
    QXStepEngine &engine = QXStepEngine::shareStepEngine();
    const qint64 steps = std::max<qint64>(0, engine.currentStep()->stepCount());
    // 1.1 is simply above 1, which the ring answers with a pulse. Before walking, 3 steps of the
    // threshold of 5 move the arc to 0.6.
    m_progressBar->setTprogress(engine.state() == QXStepEngine::Walking ? 1.1 : double(steps) / kWalkingThreshold);
    // Fewer steps than the threshold may still be dropped by the engine, unless a recording runs.
    if (SportRecorderLink::shared().status() != TrackRecordingManager::Idle || quint64(steps) >= kWalkingThreshold)
        setTodayStepCount(m_savedStepCount + quint64(steps));
}

void QXSportActivity::addPressedTarget(QObject *target, std::function<void()> action)
{
    // An empty function would throw when called on a tap, so it is never connected.
    if (!target || !action)
        return;
    // The target is the connection's context, so the action ends with the target's life. A further
    // call adds an action and does not replace the earlier one.
    connect(m_sportButton, &QPushButton::clicked, target, [action] { action(); });
}

void QXSportActivity::setupSubViews()
{
    setAttribute(Qt::WA_TranslucentBackground);
    m_sportButton = new QPushButton(QStringLiteral("0"), this);
    m_sportButton->setFlat(true);
    m_sportButton->setFont(KitStyle::font(FontRole::Body));
    m_progressBar = new QXCircularProgressBar(this);
    m_progressBar->setProgressColor(kGreen);
    m_progressBar->setProgresslineWidth(3);
    m_progressBar->setAnimateColor(Palette::color(PaletteRole::FrostCard));
    m_unitLabel = new QLabel(KRLocalizedString(QStringLiteral("步")), this);
    m_unitLabel->setAlignment(Qt::AlignCenter);
    m_unitLabel->setFont(KitStyle::font(FontRole::Micro));
    m_unitLabel->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(Palette::css(PaletteRole::FrostGlow)));
    // The label lies over the button and must let taps through to it.
    m_unitLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    layoutSubViews();
}

void QXSportActivity::layoutSubViews()
{
    const int h = height();
    // Leaves a margin of 4 around the disc for the ring: a height of 48 gives a button of 40
    // inside a ring of 48.
    const int side = std::max(0, h - 8);
    m_sportButton->setGeometry(4, 4, side, side);
    // Each arg() fills the lowest number left, so the arguments follow the numbers and not their
    // places in the text. Half the side as border radius makes the square a disc.
    m_sportButton->setStyleSheet(QStringLiteral("QPushButton { color: white; background-color: %1; border-radius: %2px;"
                                                " border: %4px solid %5; }"
                                                "QPushButton:pressed { background-color: %3; }")
                                     .arg(kGreen.name())
                                     .arg(side / 2)
                                     .arg(kPressedGreen.name())
                                     .arg(kButtonBorder)
                                     .arg(Palette::css(PaletteRole::Dimming)));
    // Comes after the geometry because it measures the button's width.
    fitTitle();
    m_progressBar->setGeometry(0, 0, h, h);
    // For an even size QRect::center() lies half a pixel up and left, which the + 1 below makes up
    // for: a button from 4 to 43 gives 23, and its true middle is 24. The label is centred 12
    // pixels under that middle.
    const QPoint centre = m_sportButton->geometry().center();
    m_unitLabel->setGeometry(centre.x() + 1 - 15, centre.y() + 1 + 12 - 5, 30, 10);
    m_unitLabel->raise();
    // The ring ends up on top of the button, yet it ignores the mouse, so taps still reach the
    // button.
    m_progressBar->raise();
}

void QXSportActivity::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutSubViews();
}

void QXSportActivity::paintEvent(QPaintEvent *)
{
    // The tab: square on the right, where it meets the screen's edge, round on the left.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    const double radius = r.height() / 2;
    QPainterPath tab;
    tab.moveTo(r.right() + 1, r.top());
    tab.lineTo(r.left() + radius, r.top());
    // From the top the arc runs 180 degrees counter-clockwise, through the left edge to the
    // bottom. At 48 high its radius is 24.
    tab.arcTo(QRectF(r.left(), r.top(), 2 * radius, r.height()), 90, 180);
    tab.lineTo(r.right() + 1, r.bottom() + 1);
    tab.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Palette::color(PaletteRole::Dimming));
    painter.drawPath(tab);
}
