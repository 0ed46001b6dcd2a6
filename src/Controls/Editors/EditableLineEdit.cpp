/*
 * Puts yes-or-no callbacks between the user's input and QLineEdit. Key presses and input method
 * commits are turned into a start, a length and a replacement for ask(), and a refused one does
 * not reach QLineEdit. Without a callback the answer is yes. Focus has its own question, asked by
 * becomeFirstResponder() before it requests the focus and by focusInEvent() when the focus comes
 * for a reason other than Qt::OtherFocusReason.
 */
#include "Controls/Editors/EditableLineEdit.h"

#include "Base/Text/TextLimit.h"
#include "Platform/UI/Keyboard.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>

EditableLineEdit::EditableLineEdit(QWidget *parent)
    : QLineEdit(parent)
{
    setFrame(false);
    setContextMenuPolicy(Qt::NoContextMenu);
}

void EditableLineEdit::setKeyboardType(qint64 type)
{
    m_keyboardType = type;
    Qt::InputMethodHints hints = Qt::ImhNone;
    switch (type) {
    case 2: // numbers and punctuation
    case 8: // decimal pad
        hints = Qt::ImhFormattedNumbersOnly;
        break;
    case 4: // number pad
        hints = Qt::ImhDigitsOnly;
        break;
    case 5: // phone pad
        hints = Qt::ImhDialableCharactersOnly;
        break;
    case 3: // URL
        hints = Qt::ImhUrlCharactersOnly;
        break;
    case 7: // e-mail
        hints = Qt::ImhEmailCharactersOnly;
        break;
    default:
        break;
    }
    // Replaces the earlier hints whole, so a type outside the cases, such as 0, goes back to
    // Qt::ImhNone.
    setInputMethodHints(hints);
}

bool EditableLineEdit::ask(int start, int length, const QString &replacement) const
{
    return !m_shouldChange || m_shouldChange(start, length, replacement);
}

bool EditableLineEdit::becomeFirstResponder()
{
    if (m_shouldBegin && !m_shouldBegin())
        return false;
    setFocus(Qt::OtherFocusReason);
    return true;
}

void EditableLineEdit::resignFirstResponder()
{
    if (hasFocus())
        clearFocus();
}

void EditableLineEdit::focusInEvent(QFocusEvent *event)
{
    // becomeFirstResponder() has already asked and uses Qt::OtherFocusReason; without this test
    // one call would ask twice.
    if (event->reason() != Qt::OtherFocusReason && m_shouldBegin && !m_shouldBegin()) {
        clearFocus();
        return;
    }
    QLineEdit::focusInEvent(event);
}

void EditableLineEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (!m_shouldReturn || m_shouldReturn()) {
            resignFirstResponder();
            platform::Keyboard::instance().dismiss();
        }
        // Emitted here whatever m_shouldReturn answered, since the key does not go on to
        // QLineEdit, which would otherwise emit it.
        emit returnPressed();
        event->accept();
        return;
    }
    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    const int selected = hasSelectedText() ? int(selectedText().size()) : 0;
    bool allowed = true;
    if (event == QKeySequence::Paste) {
        allowed = ask(start, selected, QApplication::clipboard()->text());
    } else if (event == QKeySequence::Cut) {
        allowed = selected == 0 || ask(start, selected, QString());
    } else if (event->key() == Qt::Key_Backspace) {
        if (selected > 0)
            allowed = ask(start, selected, QString());
        else if (start > 0) {
            // The question covers a whole character: with the cursor at 5 and the boundary before
            // it at 3, it is start 3, length 2.
            const int from = int(TextLimit::previousCharacterBoundary(text(), start));
            allowed = ask(from, start - from, QString());
        }
    } else if (event->key() == Qt::Key_Delete) {
        if (selected > 0)
            allowed = ask(start, selected, QString());
        else if (start < text().size())
            allowed = ask(start, int(TextLimit::nextCharacterBoundary(text(), start)) - start, QString());
    } else if (!(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
        const QString typed = event->text();
        // Keys such as Escape carry an unprintable control character and pass unasked. A surrogate
        // is half of a character and not printable by itself, so it needs its own test.
        if (!typed.isEmpty() && (typed.at(0).isPrint() || typed.at(0).isSurrogate()))
            allowed = ask(start, selected, typed);
    }
    if (!allowed) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void EditableLineEdit::inputMethodEvent(QInputMethodEvent *event)
{
    if (!event->commitString().isEmpty() || event->replacementLength() > 0) {
        int start = hasSelectedText() ? selectionStart() : cursorPosition();
        int length = hasSelectedText() ? int(selectedText().size()) : 0;
        if (length == 0 && event->replacementLength() > 0) {
            // The replacement start is relative to the cursor: at 5, a start of -2 and a length of
            // 2 ask about 3 to 5.
            start += event->replacementStart();
            length = event->replacementLength();
        }
        if (!ask(start, length, event->commitString())) {
            // An empty event ends the composition in QLineEdit and commits nothing, so no preedit
            // text stays on view.
            QInputMethodEvent cleared;
            QLineEdit::inputMethodEvent(&cleared);
            m_markedText.clear();
            return;
        }
    }
    QLineEdit::inputMethodEvent(event);
    m_markedText = event->preeditString();
}
