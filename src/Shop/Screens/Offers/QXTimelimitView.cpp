/*
 * Counts down to an end time and paints the time left as boxes with colons between them.
 * setExpireDate works out the seconds left and starts or stops the timer; each tick works them out
 * again from the clock. Painting only turns the stored seconds into text, so both paths must store
 * the new count before they ask for a repaint.
 */
#include "Shop/Screens/Offers/QXTimelimitView.h"

#include "Base/Text/TextSizing.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Clock.h"
#include "Shop/Logic/Offers/QXTimelimitLogic.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {

constexpr double kTimelimitBoxRadius = 6;
// The box takes 26 of these 30; the other 4 are the gaps of 2 on either side of the colon.
constexpr double kTimelimitBoxPitchExtra = 30; // box side plus the gap beside the colon
constexpr double kTimelimitColonGap = 2;
// Measured from the view's top edge, not from the boxes.
constexpr double kTimelimitColonTop = -3;
constexpr double kTimelimitDigitSize = KitStyle::fontSize(FontRole::Title);
constexpr double kTimelimitColonSize = KitStyle::fontSize(FontRole::Dial);

// Both the painting and countdownWidth use this measure, so the reported width matches what is
// drawn.
double timelimitColonWidth()
{
    return QFontMetricsF(TextSizing::boldSystemFontOfSize(kTimelimitColonSize)).horizontalAdvance(QStringLiteral(":"));
}

} // namespace

QXTimelimitView::QXTimelimitView(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

double QXTimelimitView::countdownWidth()
{
    const double c = timelimitColonWidth();
    // With a colon 10 wide this is 2 * 40 + 26 = 106.
    return 2 * (c + kTimelimitBoxPitchExtra) + kBoxSide;
}

QString QXTimelimitView::displayedText() const
{
    return QXTimelimitLogic::countdownText(m_timelimit);
}

void QXTimelimitView::setExpireDate(const QDateTime &expireDate)
{
    m_expireDate = expireDate;
    m_timelimit = QXTimelimitLogic::secondsLeft(expireDate, platform::Clock::now());
    update();
    // An end already past shows zero without calling OfferDidEnd; only a tick reports the end.
    if (m_timelimit <= 0) {
        stopTimer();
        return;
    }
    // A running timer needs no restart for a new date, since its ticks read the stored one.
    if (m_timer.isValid())
        return;
    // Common mode: the count keeps going while the page is dragged. Every tick reads the
    // clock, so a late or missed tick never leaves the count behind.
    m_timer.start(kTickSeconds, true, [this] { handleTimeCount(); }, platform::RunLoopMode::Common);
}

void QXTimelimitView::handleTimeCount()
{
    // One reading of the clock serves both the count and the test for the end, so the two cannot
    // disagree.
    const QDateTime now = platform::Clock::now();
    m_timelimit = QXTimelimitLogic::secondsLeft(m_expireDate, now);
    update();
    if (QXTimelimitLogic::isEnded(m_expireDate, now)) {
        // Stopped before the call, so a host that sets a new date in OfferDidEnd keeps the timer
        // this starts.
        stopTimer();
        if (OfferDidEnd)
            OfferDidEnd();
    }
}

void QXTimelimitView::stopTimer()
{
    m_timer.invalidate();
}

void QXTimelimitView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double W = width(), H = height();
    const QStringList parts = displayedText().split(u':');
    const QFont colonFont = TextSizing::boldSystemFontOfSize(kTimelimitColonSize);
    const QFont digitFont = TextSizing::systemFontOfSize(kTimelimitDigitSize);
    const double c = timelimitColonWidth();
    const QColor grey = Palette::color(PaletteRole::SecondaryTextDark);
    const int count = int(parts.size());
    for (int k = 0; k < count; ++k) {
        // The parts are taken from the last to the first, because the boxes are placed from the
        // right edge. In a view 200 wide with a colon of 10, seconds start at 174, minutes at 134
        // and hours at 94.
        const QString &part = parts.at(count - 1 - k);
        const QRectF box(W - kBoxSide - k * (c + kTimelimitBoxPitchExtra), H / 2 - kBoxSide / 2.0, kBoxSide, kBoxSide);
        p.setPen(Qt::NoPen);
        p.setBrush(grey);
        p.drawRoundedRect(box, kTimelimitBoxRadius, kTimelimitBoxRadius);
        p.setPen(Palette::color(PaletteRole::Surface));
        p.setFont(digitFont);
        // Three-digit hours may run past the box; they stay centred on it.
        p.drawText(box.adjusted(-kBoxSide, 0, kBoxSide, 0), Qt::AlignCenter, part);
        // The colon goes to the left of its box, so the leftmost box has none.
        if (k < count - 1) {
            p.setPen(grey);
            p.setFont(colonFont);
            const QRectF colon(box.left() - c - kTimelimitColonGap, kTimelimitColonTop, c,
                               QFontMetricsF(colonFont).height());
            p.drawText(colon, Qt::AlignLeft | Qt::AlignTop, QStringLiteral(":"));
        }
    }
}
