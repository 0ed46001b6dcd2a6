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
// User-info keys: frames (QRectF, window coordinates), duration in seconds, curve number.
inline const QString UIKeyboardFrameBeginUserInfoKey = QStringLiteral("UIKeyboardFrameBeginUserInfoKey");
inline const QString UIKeyboardFrameEndUserInfoKey = QStringLiteral("UIKeyboardFrameEndUserInfoKey");
inline const QString UIKeyboardAnimationDurationUserInfoKey = QStringLiteral("UIKeyboardAnimationDurationUserInfoKey");
inline const QString UIKeyboardAnimationCurveUserInfoKey = QStringLiteral("UIKeyboardAnimationCurveUserInfoKey");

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
    void post(const QString &name, const QRectF &begin, const QRectF &end);
    QRectF frameIn(const QWidget *window, bool shown) const;

    bool m_visible = false;
    QPointer<QWidget> m_input;
};

} // namespace platform
