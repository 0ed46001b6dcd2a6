/*
 * Simulates an on-screen keyboard by watching the application's focus. A text input gaining focus
 * inside a platform window raises it, and focus moving to anything else lowers it; each change
 * updates the state first and then posts a will note and a did note. Nothing is drawn here, only
 * frames are computed.
 */
#include "Platform/UI/Keyboard.h"

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Window.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace platform {

Keyboard &Keyboard::instance()
{
    return Shared<Keyboard>::instance();
}

Keyboard::Keyboard()
{
    if (qApp)
        connect(qApp, &QApplication::focusChanged, this, &Keyboard::focusChanged);
}

bool Keyboard::isTextInput(const QWidget *widget)
{
    if (!widget || !widget->isEnabled())
        return false;
    if (auto *line = qobject_cast<const QLineEdit *>(widget))
        return !line->isReadOnly();
    if (auto *text = qobject_cast<const QTextEdit *>(widget))
        return !text->isReadOnly();
    if (auto *plain = qobject_cast<const QPlainTextEdit *>(widget))
        return !plain->isReadOnly();
    if (auto *spin = qobject_cast<const QAbstractSpinBox *>(widget))
        return !spin->isReadOnly();
    return false;
}

QRectF Keyboard::frameIn(const QWidget *window, bool shown) const
{
    // With no window to measure, a 375x667 screen is assumed: shown, the keyboard's top is 667 -
    // 216 = 451; hidden, it is 667, just below the bottom edge.
    const QSizeF size = window ? QSizeF(window->size()) : QSizeF(375, 667);
    const double top = shown ? size.height() - kHeight : size.height();
    return QRectF(0, top, size.width(), kHeight);
}

QRectF Keyboard::frame() const
{
    return frameIn(m_input ? m_input->window() : Window::keyWindow(), m_visible);
}

void Keyboard::focusChanged(QWidget *, QWidget *now)
{
    const bool wantsKeyboard = isTextInput(now) && Window::of(now);
    if (wantsKeyboard) {
        m_input = now;
        // Moving from one input to another keeps the keyboard up, so only m_input changes and no
        // note is posted.
        if (m_visible)
            return;
        m_visible = true;
        const QWidget *window = now->window();
        const KeyboardFrames rising{frameIn(window, false), frameIn(window, true), kAnimationDuration, kAnimationCurve};
        NotificationCenter::defaultCenter().post(KeyboardWillShowNote{rising});
        // Both notes go out back to back with the same frames; nothing waits for the animation
        // duration.
        NotificationCenter::defaultCenter().post(KeyboardDidShowNote{rising});
        return;
    }
    if (!m_visible)
        return;
    // The window has to be found before m_input is cleared, as the falling frames are measured in
    // it.
    const QWidget *window = m_input ? m_input->window() : Window::keyWindow();
    m_visible = false;
    m_input = nullptr;
    const KeyboardFrames falling{frameIn(window, true), frameIn(window, false), kAnimationDuration, kAnimationCurve};
    NotificationCenter::defaultCenter().post(KeyboardWillHideNote{falling});
    NotificationCenter::defaultCenter().post(KeyboardDidHideNote{falling});
}

void Keyboard::dismiss()
{
    if (m_input) {
        // Clearing the focus can run focusChanged() at once, which nulls m_input, so a guarded
        // copy is kept for the check below.
        QPointer<QWidget> input = m_input;
        input->clearFocus();
        // Without an active window Qt reports no focus change; hide the keyboard all the same.
        if (m_visible && input && !input->hasFocus())
            focusChanged(input, nullptr);
    }
}

} // namespace platform
