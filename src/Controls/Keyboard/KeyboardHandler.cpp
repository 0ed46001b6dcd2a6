/*
 * Moves a scroll view's content when the keyboard comes and goes, and keeps a text view's
 * placeholder in step with its text. The keyboard notes observed from construction on end in
 * keyboardWillShowHide, which animates insets and offset together. The text side is separate:
 * install wires the current text view's cursor, selection and focus events to refreshPlaceholder.
 * Between a show and the matching hide, m_lifted remembers how far the content was moved.
 */
#include "Controls/Keyboard/KeyboardHandler.h"

#include "Platform/UI/Animation.h"
#include "Platform/UI/Keyboard.h"
#include "Platform/UI/ScrollView.h"

#include <QEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>

#include <algorithm>

namespace {

platform::Animation::Curve curveOf(int value)
{
    // The keyboard's own curve (7) has no twin among ours; ease-in-out is closest.
    switch (value) {
    case 1:
        return platform::Animation::Curve::EaseIn;
    case 2:
        return platform::Animation::Curve::EaseOut;
    case 3:
        return platform::Animation::Curve::Linear;
    default:
        return platform::Animation::Curve::EaseInOut;
    }
}

// Straight-line blend, side by side: t = 0 gives from, t = 1 gives to, and tops of 0 and -100 at
// 0.5 give -50.
QMarginsF mix(const QMarginsF &from, const QMarginsF &to, double t)
{
    return QMarginsF(from.left() + (to.left() - from.left()) * t, from.top() + (to.top() - from.top()) * t,
                     from.right() + (to.right() - from.right()) * t,
                     from.bottom() + (to.bottom() - from.bottom()) * t);
}

} // namespace

KeyboardHandler::KeyboardHandler(platform::ScrollView *scrollView, QObject *parent)
    : QObject(parent), m_scrollView(scrollView)
{
    if (scrollView) {
        m_originalContentOffset = scrollView->contentOffset();
        // Later shows and hides start from this inset, so the scroll view should have its resting
        // insets before the handler is made.
        m_originalContentInset = scrollView->contentInset();
    }
    setup();
}

KeyboardHandler::~KeyboardHandler()
{
    // Both callbacks capture this, so they must be gone before the object is.
    removeKeyboardObserver();
}

void KeyboardHandler::setup()
{
    addKeyboardObserver();
}

void KeyboardHandler::addKeyboardObserver()
{
    // Makes a repeated call harmless: without it one keyboard note would be handled twice.
    removeKeyboardObserver();
    auto &center = platform::NotificationCenter::defaultCenter();
    center.observe<platform::KeyboardWillShowNote>(this, [this](const platform::KeyboardWillShowNote &n) { handleWillShowKeyboard(n.keyboard); });
    center.observe<platform::KeyboardWillHideNote>(this, [this](const platform::KeyboardWillHideNote &n) { handleWillHideKeyboard(n.keyboard); });
}

void KeyboardHandler::removeKeyboardObserver()
{
    auto &center = platform::NotificationCenter::defaultCenter();
    center.removeObserver(this, platform::UIKeyboardWillShowNotification);
    center.removeObserver(this, platform::UIKeyboardWillHideNotification);
}

void KeyboardHandler::unInstall()
{
    // The text view's filter and connections stay. install does not bring the observers back;
    // addKeyboardObserver does.
    removeKeyboardObserver();
}

void KeyboardHandler::install()
{
    if (!m_textView)
        return;
    // Wires each new text view once and unhooks the one before it. A second call for the same view
    // just moves the focus; without this test its signals would be connected twice.
    if (m_installedOn != m_textView) {
        if (m_installedOn) {
            m_installedOn->removeEventFilter(this);
            disconnect(m_installedOn, nullptr, this, nullptr);
        }
        m_installedOn = m_textView;
        QPlainTextEdit *view = m_textView;
        view->installEventFilter(this);
        // The cursor can move without a selection changing, as when typing, so this signal is what
        // clears the placeholder at the first letter.
        connect(view, &QPlainTextEdit::cursorPositionChanged, this, [this, view] { textViewDidChangeSelection(view); });
        connect(view, &QPlainTextEdit::selectionChanged, this, [this, view] { textViewDidChangeSelection(view); });
    }
    m_textView->setFocus(Qt::OtherFocusReason);
}

bool KeyboardHandler::textViewShouldBeginEditing(QPlainTextEdit *) const
{
    return true;
}

void KeyboardHandler::refreshPlaceholder(QPlainTextEdit *textView)
{
    if (m_placeholder && textView)
        m_placeholder->setText(textView->toPlainText().isEmpty() ? m_placeHolderText : QString());
}

void KeyboardHandler::textViewDidEndEditing(QPlainTextEdit *textView)
{
    refreshPlaceholder(textView);
}

void KeyboardHandler::textViewDidChangeSelection(QPlainTextEdit *textView)
{
    refreshPlaceholder(textView);
    if (textView && textView == m_textView && textView->toPlainText().isEmpty()) {
        textView->verticalScrollBar()->setValue(0);
        textView->horizontalScrollBar()->setValue(0);
    }
}

bool KeyboardHandler::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut && watched == m_installedOn)
        textViewDidEndEditing(m_installedOn);
    // The filter just watches; returning false lets the text view handle its own events, the loss
    // of focus included.
    return false;
}

void KeyboardHandler::handleWillShowKeyboard(const platform::KeyboardFrames &note)
{
    keyboardWillShowHide(note, true);
}

void KeyboardHandler::handleWillHideKeyboard(const platform::KeyboardFrames &note)
{
    keyboardWillShowHide(note, false);
}

void KeyboardHandler::keyboardWillShowHide(const platform::KeyboardFrames &note, bool show)
{
    platform::ScrollView *scroll = m_scrollView;
    if (!scroll)
        return;
    const double duration = note.animationDuration;
    const platform::Animation::Curve curve = curveOf(note.animationCurve);

    // Always from the recorded insets, so a second show does not lift twice.
    QMarginsF insets = m_originalContentInset;
    if (show)
        insets.setTop(insets.top() - m_scrollHeight);

    // Smaller top insets alone only change how far the form may scroll; resting content is
    // lifted with them, and lowered again by as much when the keyboard goes.
    const QPointF offset = scroll->contentOffset();
    double targetY = offset.y();
    if (show) {
        // Lifts just as far as the new top inset asks. With a resting inset of 0 and
        // m_scrollHeight 100, an offset of 30 is lifted by 70 to 100, while one of 150 stays. A
        // second show finds the offset at 100 and adds 0, so m_lifted stays 70.
        const double lift = std::max(0.0, -insets.top() - offset.y());
        m_lifted += lift;
        targetY += lift;
    } else {
        // Takes back the recorded lift, 100 - 70 = 30 in that case, but goes no higher than the
        // resting top, in case the content was scrolled meanwhile.
        targetY = std::max(offset.y() - m_lifted, -insets.top());
        m_lifted = 0;
    }

    // Start values are read once; mixing from the current ones at each step would compound the
    // movement.
    const QMarginsF fromInsets = scroll->contentInset();
    const QMarginsF fromIndicators = scroll->scrollIndicatorInsets();
    const double fromY = offset.y();
    // The scroll view may be destroyed while the animation runs. The steps use copies and no
    // member of the handler, so they do not depend on its life either.
    QPointer<platform::ScrollView> weak(scroll);
    platform::Animation::animateSteps(scroll, duration, curve, [=](double t) {
        if (!weak)
            return;
        weak->setContentInset(mix(fromInsets, insets, t));
        weak->setScrollIndicatorInsets(mix(fromIndicators, insets, t));
        // When nothing is to be lifted the offset is left alone, so scrolling during the animation
        // is not overwritten.
        if (targetY != fromY)
            weak->setContentOffset(QPointF(offset.x(), fromY + (targetY - fromY) * t));
    });
}
