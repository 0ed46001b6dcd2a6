#pragma once

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QString>
#include <QTextBoundaryFinder>
#include <QWidget>

#include "support/TestUtilities.h"

// Typing as a keyboard and an input method would: key events with their text, the paste
// shortcut, and input method compositions and commits, all sent to the widget itself.
namespace typing {

// Focus (and with it the keyboard) goes only to inputs of the active window.
inline bool activate(QWidget *window)
{
    window->activateWindow();
    QApplication::setActiveWindow(window);
    return testing_support::waitUntil([window] { return QApplication::activeWindow() == window; });
}

inline void key(QWidget *target, int key, const QString &text = {}, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(target, &release);
}

// One key event per character the user sees (an emoji is one key, however many units).
inline void type(QWidget *target, const QString &text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    while (finder.toNextBoundary() != -1) {
        const qsizetype end = finder.position();
        const QString character = text.mid(start, end - start);
        key(target, character.size() == 1 && character.at(0).isLetterOrNumber() ? character.at(0).toUpper().unicode() : 0,
            character);
        start = end;
    }
}

inline void backspace(QWidget *target)
{
    key(target, Qt::Key_Backspace);
}

inline void paste(QWidget *target, const QString &text)
{
    QApplication::clipboard()->setText(text);
    key(target, Qt::Key_V, {}, Qt::ControlModifier);
}

inline void compose(QWidget *target, const QString &preedit)
{
    QList<QInputMethodEvent::Attribute> attributes;
    attributes.append(QInputMethodEvent::Attribute(QInputMethodEvent::Cursor, int(preedit.size()), 1));
    QInputMethodEvent event(preedit, attributes);
    QApplication::sendEvent(target, &event);
}

inline void commit(QWidget *target, const QString &text)
{
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(target, &event);
}

} // namespace typing
