/*
 * Turns gestures into callbacks and keeps a press clock that the owner switches. A tap or long
 * press just calls the owner's blocks; startLongPress and stopLongPress run the clock and set the
 * state from which layoutSubviews shapes the centre dot. While the clock runs, pressTimeChange
 * adds a fixed step, moves the ring and, close to the maximum, calls the end block and resets the
 * button. Buttons are built with buttonWithType, since the constructor makes neither the child
 * views nor the recognisers.
 */
#include "Media/Screens/Camera/QXCircleProgressButton.h"

#include "Media/Screens/Camera/CameraStyle.h"
#include "Platform/Foundation/Timer.h"
#include "Platform/UI/GestureRecognizer.h"
#include "Sport/Kit/Views/QXCircularProgressBar.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

// The disc or square in the middle: a filled rounded rectangle of its own size.
class ShutterCentreDot : public QWidget
{
public:
    explicit ShutterCentreDot(QWidget *parent) : QWidget(parent)
    {
        // The dot covers most of the button, so touches on it have to reach the button beneath.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_TranslucentBackground);
    }
    void setColor(const QColor &color)
    {
        m_color = color;
        update();
    }
    QColor color() const { return m_color; }
    void setCornerRadius(double radius)
    {
        m_radius = radius;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), m_radius, m_radius);
        painter.fillPath(path, m_color);
    }

private:
    QColor m_color{Qt::white};
    double m_radius = 0;
};

} // namespace

QXCircleProgressButton *QXCircleProgressButton::buttonWithType(QWidget *parent)
{
    auto *button = new QXCircleProgressButton(parent);
    button->setupUI();
    button->addLongPressHandle();
    // Comes after setupUI because it also colours the dot, which does not exist earlier.
    button->setCanLongPress(true);
    return button;
}

QXCircleProgressButton::QXCircleProgressButton(QWidget *parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

QXCircleProgressButton::~QXCircleProgressButton()
{
    // The timer's action captures this button, so the ticks end before its members go.
    if (m_timer)
        m_timer->invalidate();
}

void QXCircleProgressButton::setupUI()
{
    m_progressBar = new QXCircularProgressBar(this);
    m_progressBar->setProgresslineWidth(CameraStyle::kRingLineWidth);
    m_progressBar->setProgressColor(CameraStyle::ringProgress());
    m_progressBar->setProgressBackColor(CameraStyle::ringTrack());
    m_centerWhiteView = new ShutterCentreDot(this);
    m_centerWhiteView->raise();
    layoutSubviews();
}

void QXCircleProgressButton::addLongPressHandle()
{
    auto *tap = new platform::TapGestureRecognizer(this);
    tap->setAction([this](platform::GestureRecognizer &recognizer) {
        if (recognizer.state() == platform::GestureRecognizer::State::Recognized)
            tapView();
    });
    auto *press = new platform::LongPressGestureRecognizer(this);
    press->setAction([this](platform::GestureRecognizer &recognizer) {
        switch (recognizer.state()) {
        case platform::GestureRecognizer::State::Began: longPress(PressState::Began); break;
        case platform::GestureRecognizer::State::Changed: longPress(PressState::Changed); break;
        case platform::GestureRecognizer::State::Ended: longPress(PressState::Ended); break;
        case platform::GestureRecognizer::State::Cancelled: longPress(PressState::Cancelled); break;
        default: break;
        }
    });
}

void QXCircleProgressButton::tapView()
{
    if (m_tapButtonBlock)
        m_tapButtonBlock(this);
}

void QXCircleProgressButton::longPress(PressState state)
{
    // The recogniser stays attached and its reports are dropped here, so a change of the
    // permission applies from the next report on.
    if (!m_canLongPress)
        return;
    if (state == PressState::Began) {
        if (m_startLongPressButtonBlock)
            m_startLongPressButtonBlock(this);
    } else if (state == PressState::Ended) {
        if (m_endLongPressButtonBlock)
            m_endLongPressButtonBlock(this);
    }
}

void QXCircleProgressButton::setCanLongPress(bool canLongPress)
{
    m_canLongPress = canLongPress;
    // The cast relies on setupUI storing a ShutterCentreDot here; the class is local to this
    // source, so the header can only name a QWidget. Before setupUI the pointer is null and the
    // colour is skipped.
    if (auto *dot = static_cast<ShutterCentreDot *>(m_centerWhiteView))
        dot->setColor(canLongPress ? CameraStyle::shutterDot() : CameraStyle::shutterDotPhotoOnly());
}

void QXCircleProgressButton::setStatue(quint64 statue)
{
    m_statue = statue;
    layoutSubviews();
}

void QXCircleProgressButton::setProgress(double progress)
{
    m_progress = progress;
    if (m_progressBar)
        m_progressBar->setTprogress(progress);
}

bool QXCircleProgressButton::isTicking() const
{
    return m_timer && m_timer->isValid();
}

void QXCircleProgressButton::startLongPress()
{
    // Starting again while ticking counts from zero on the same timer, so two clocks cannot add
    // up.
    m_timeSecend = 0;
    if (m_timer)
        m_timer->invalidate();
    else
        m_timer = new platform::Timer(this);
    // Common mode, so the clock keeps counting while the finger moves on the screen.
    m_timer->start(kTick, true, [this] { pressTimeChange(); }, platform::RunLoopMode::Common);
    setStatue(1);
}

void QXCircleProgressButton::stopLongPress()
{
    if (m_timer)
        m_timer->invalidate();
    setProgress(0);
    // The counted time is lost here, so an owner that needs it reads longPressTime before calling
    // this.
    m_timeSecend = 0;
    setStatue(0);
}

void QXCircleProgressButton::pressTimeChange()
{
    // Counts ticks, not measured time: 60 ticks make one second even when they arrive late.
    m_timeSecend += kTick;
    // Also prevents a division by zero below.
    if (m_maxLongPressTime == 0)
        return;
    // With a maximum of 10, tick 300 gives about 0.5. The condition below is met around tick 599,
    // at 9.98 s, so the ring ends just short of full.
    setProgress(m_timeSecend / m_maxLongPressTime);
    // The end comes at the tick before the next one would pass the maximum.
    if (m_maxLongPressTime <= m_timeSecend + kTick) {
        // Called while statue is still 1 and the time still stands, since the owner's block may
        // check both. The block may call stopLongPress itself; the second call then sets the same
        // values again.
        if (m_endLongPressButtonBlock)
            m_endLongPressButtonBlock(this);
        stopLongPress();
    }
}

void QXCircleProgressButton::layoutSubviews()
{
    const double w = width();
    const double h = height();
    const double m = std::min(w, h);
    if (m_progressBar)
        m_progressBar->setGeometry(0, 0, int(h), int(h));
    if (auto *dot = static_cast<ShutterCentreDot *>(m_centerWhiteView)) {
        // At 80x80 the idle dot is a disc of 60 at (10, 10) with radius 30; while pressing it is a
        // square of 24 at (28, 28) with slightly rounded corners.
        if (m_statue == 0) {
            const double side = 0.75 * m;
            dot->setGeometry(QRectF(0.125 * w, 0.125 * h, side, side).toRect());
            dot->setCornerRadius(side / 2);
        } else {
            const double side = 0.3 * m;
            dot->setGeometry(QRectF(0.35 * w, 0.35 * h, side, side).toRect());
            dot->setCornerRadius(5);
        }
    }
    update();
}

void QXCircleProgressButton::resizeEvent(QResizeEvent *event)
{
    QAbstractButton::resizeEvent(event);
    layoutSubviews();
}

// The override has to exist because paintEvent is pure virtual in QAbstractButton.
void QXCircleProgressButton::paintEvent(QPaintEvent *)
{
    // The button itself is only its round outline's area; ring and dot draw themselves.
}
