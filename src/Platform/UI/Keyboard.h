#pragma once

#include "Platform/Foundation/Shared.h"

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QWidget>

namespace platform {

// Posted through NotificationCenter::defaultCenter() when a text input inside a window takes
// or gives up the focus (the on-screen keyboard rises or falls).
inline const QString UIKeyboardWillShowNotification = QStringLiteral("UIKeyboardWillShowNotification");
inline const QString UIKeyboardDidShowNotification = QStringLiteral("UIKeyboardDidShowNotification");
inline const QString UIKeyboardWillHideNotification = QStringLiteral("UIKeyboardWillHideNotification");
inline const QString UIKeyboardDidHideNotification = QStringLiteral("UIKeyboardDidHideNotification");

// Follows the focus and tells everyone when the keyboard would appear and disappear.
class Keyboard : public QObject
{
    Q_OBJECT
public:
    static Keyboard &instance();

    static constexpr double kHeight = 216;
    static constexpr double kAnimationDuration = 0.25;
    static constexpr int kAnimationCurve = 7;

    bool isVisible() const { return m_visible; }
    // Where the keyboard is (or would be) in the window of the focused input.
    QRectF frame() const;
    QWidget *firstResponder() const { return m_input; }

    // Takes the focus from the current text input, which hides the keyboard.
    void dismiss();

    // A widget takes text typed on the keyboard.
    static bool isTextInput(const QWidget *widget);

private:
    Keyboard();
    friend class Shared<Keyboard>;
    void focusChanged(QWidget *old, QWidget *now);
    QRectF frameIn(const QWidget *window, bool shown) const;

    bool m_visible = false;
    QPointer<QWidget> m_input;
};

// What each keyboard note carries: where the keyboard was and will be (window coordinates)
// and how it moves between them.
struct KeyboardFrames
{
    QRectF frameBegin;
    QRectF frameEnd;
    double animationDuration = Keyboard::kAnimationDuration; // seconds
    int animationCurve = Keyboard::kAnimationCurve;
};
struct KeyboardWillShowNote
{
    static const QString &name() { return UIKeyboardWillShowNotification; }
    KeyboardFrames keyboard;
};
struct KeyboardDidShowNote
{
    static const QString &name() { return UIKeyboardDidShowNotification; }
    KeyboardFrames keyboard;
};
struct KeyboardWillHideNote
{
    static const QString &name() { return UIKeyboardWillHideNotification; }
    KeyboardFrames keyboard;
};
struct KeyboardDidHideNote
{
    static const QString &name() { return UIKeyboardDidHideNotification; }
    KeyboardFrames keyboard;
};

} // namespace platform
