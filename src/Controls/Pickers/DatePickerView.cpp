/*
 * Slides a date picker panel up from the bottom edge over a dimmed background and reports the
 * chosen date. Both constructors set the geometry and build the child views; showAnimated then
 * moves the panel, the dimming and, if there is one, the form's scroll offset together. One
 * number, the lift, says how far the panel is up, and both layout and animation place the panel
 * from it. Either button first tells the delegate and then starts hideViewAnimated, which detaches
 * and deletes the view at the end.
 */
#include "Controls/Pickers/DatePickerView.h"

#include "Controls/Buttons/KRButton.h"
#include "Controls/Extensions/ViewGeometry.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/DatePicker.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/ViewUtilities.h"

#include <QLocale>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

const QColor kTint = Palette::color(PaletteRole::Brand);

// Black at an opacity that the show and hide animations move.
class DimmingView : public QWidget
{
public:
    explicit DimmingView(QWidget *parent)
        : QWidget(parent)
    {
        // Lets touches pass to the DatePickerView underneath, which takes them.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    double alpha() const { return m_alpha; }
    void setAlpha(double alpha)
    {
        m_alpha = alpha;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (m_alpha <= 0)
            return;
        QPainter painter(this);
        QColor veil = Palette::color(PaletteRole::Black);
        // The stored value is not limited by setAlpha, so it is brought into 0 to 1 here.
        veil.setAlphaF(float(std::clamp(m_alpha, 0.0, 1.0)));
        painter.fillRect(rect(), veil);
    }

private:
    double m_alpha = 0;
};

// The panel takes its own touches; only its buttons and its picker act on them.
class PanelView : public QWidget
{
public:
    explicit PanelView(QWidget *parent)
        : QWidget(parent)
    {
    }

protected:
    // Qt hands an ignored mouse event on to the parent widget; accepting it ends it at the panel.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override { event->accept(); }
};

KRButton *barButton(QWidget *parent, const QString &key)
{
    auto *button = new KRButton(parent);
    button->setTitle(KRLocalizedString(key), KRButton::Normal);
    button->setTitleColor(kTint, KRButton::Normal);
    button->setTitleColor(kTint.lighter(150), KRButton::Highlighted);
    return button;
}

} // namespace

DatePickerView::DatePickerView(const QRectF &frame, QWidget *parent)
    : QWidget(parent)
{
    setGeometry(frame.toRect());
    initViews();
}

// The frame copied from the scroll view is in the coordinates of that view's parent, so the picker
// lies exactly over the form when it has the same parent. With a null scroll view no geometry is
// set and showAnimated scrolls nothing.
DatePickerView::DatePickerView(platform::ScrollView *scrollView, const QRectF &atRect, QWidget *parent)
    : QWidget(parent)
    , m_scrollView(scrollView)
    , m_atRect(atRect)
{
    if (scrollView)
        setGeometry(scrollView->geometry());
    initViews();
}

DatePickerView::~DatePickerView() = default;

void DatePickerView::initViews()
{
    // Created before the panel so that it lies beneath it: later siblings are stacked on top.
    m_backgroundView = new DimmingView(this);
    m_containerView = new PanelView(this);
    platform::setBackgroundColor(m_containerView, Palette::color(PaletteRole::PickerPanel));

    m_cancelButton = barButton(m_containerView, QStringLiteral("cancel"));
    connect(m_cancelButton, &QAbstractButton::clicked, this, [this] { cancelButtonClick(m_cancelButton); });
    m_doneButton = barButton(m_containerView, QStringLiteral("done"));
    connect(m_doneButton, &QAbstractButton::clicked, this, [this] { doneButtonClick(m_doneButton); });

    m_datePicker = new platform::DatePicker(m_containerView);
    // Value changes are read on "done" only.
    layoutPanel();
}

// Places everything from the current size and lift, so a resize during an animation keeps the
// panel where it was relative to the bottom. In a view 480 high, lift 0 puts the panel's top at
// 480, just out of sight, and lift 220 puts it at 260. The button row of 30 and the picker of 190
// fill the 220.
void DatePickerView::layoutPanel()
{
    const double w = width();
    const double h = height();
    m_backgroundView->setGeometry(rect());
    ViewGeometry::setFrame(m_containerView, QRectF(0, h - m_lift, w, kPanelHeight));
    ViewGeometry::setFrame(m_cancelButton, QRectF(10, 0, 40, 30));
    ViewGeometry::setFrame(m_doneButton, QRectF(w - 50, 0, 40, 30));
    ViewGeometry::setFrame(m_datePicker, QRectF(0, 30, w, 190));
}

void DatePickerView::resizeEvent(QResizeEvent *)
{
    layoutPanel();
}

double DatePickerView::dimming() const
{
    // The cast holds because initViews stores a DimmingView in this field.
    return static_cast<DimmingView *>(m_backgroundView)->alpha();
}

void DatePickerView::setLift(double lift)
{
    m_lift = lift;
    ViewGeometry::setTop(m_containerView, height() - lift);
}

// Also records the scroll offset from before the move. Hiding does not scroll the form back;
// originalContentOffset lets the caller do so.
void DatePickerView::showAnimated(bool, double duration)
{
    QPointF from, to;
    if (m_scrollView) {
        m_originalContentOffset = m_scrollView->contentOffset();
        // The offset that puts the row's bottom edge on the panel's top edge, never upwards.
        const double target = m_atRect.y() - (m_scrollView->height() - kPanelHeight - m_atRect.height());
        from = m_originalContentOffset;
        to = QPointF(0, std::max(m_originalContentOffset.y(), target));
    }
    show();
    raise();
    // Starting from the current values and not from zero avoids a jump if the panel is already
    // partly up.
    const double startLift = m_lift;
    const double startDimming = dimming();
    // The form can be deleted while the animation runs, so each step checks it.
    QPointer<platform::ScrollView> scroll = m_scrollView;
    platform::Animation::animateSteps(this, duration, platform::Animation::Curve::EaseOut,
                                      [this, scroll, from, to, startLift, startDimming](double t) {
                                          setLift(startLift + (kPanelHeight - startLift) * t);
                                          static_cast<DimmingView *>(m_backgroundView)
                                              ->setAlpha(startDimming + (kShownDimming - startDimming) * t);
                                          if (scroll)
                                              scroll->setContentOffset(from + (to - from) * t, false);
                                      });
}

// Runs once for a view: a second call returns at once and its completionBlock is not called.
void DatePickerView::hideViewAnimated(bool, double duration, std::function<void(bool)> completionBlock)
{
    if (m_hiding)
        return;
    m_hiding = true;
    const double startLift = m_lift;
    const double startDimming = dimming();
    QPointer<DatePickerView> self(this);
    platform::Animation::animateSteps(
        this, duration, platform::Animation::Curve::EaseIn,
        [this, startLift, startDimming](double t) {
            setLift(startLift * (1 - t));
            static_cast<DimmingView *>(m_backgroundView)->setAlpha(startDimming * (1 - t));
        },
        [self, completionBlock](bool) {
            if (!self)
                return;
            self->hide();
            // The view leaves its parent right away but is deleted later, so it still exists while
            // completionBlock runs.
            self->setParent(nullptr);
            self->deleteLater();
            if (completionBlock)
                completionBlock(true);
        });
}

// No leading zeros: the fifth of March 2024 gives "2024-3-5". Converting to local time first can
// change the day, as 23:30 UTC is already the next day two hours further east.
QString DatePickerView::textOfDate(const QDateTime &date)
{
    return QLocale::system().toString(date.toLocalTime(), QStringLiteral("yyyy-M-d"));
}

// Reports in a fixed order: date, text, then the block. Any of these callbacks may delete the view
// or clear the delegate, so both are tested again before each further step.
void DatePickerView::doneButtonClick(QAbstractButton *)
{
    const QDateTime date = m_datePicker->date();
    QPointer<DatePickerView> self(this);
    if (m_delegate)
        m_delegate->pickerWithDate(this, date);
    if (self && m_delegate)
        m_delegate->pickerWithText(this, textOfDate(date));
    if (self && m_pickedDateBlock)
        m_pickedDateBlock(this, date);
    if (self)
        hideViewAnimated(true, kButtonDuration);
}

// The picked-date block is not told of a cancel; only the delegate is.
void DatePickerView::cancelButtonClick(QAbstractButton *button)
{
    QPointer<DatePickerView> self(this);
    if (m_delegate)
        m_delegate->cancelPicker(this, button);
    if (self)
        hideViewAnimated(true, kButtonDuration);
}

void DatePickerView::mousePressEvent(QMouseEvent *event)
{
    // Keeps the touch from travelling on to the parent widget.
    event->accept();
}

void DatePickerView::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
}
