/*
 * Asks a callback about the user's edits before QPlainTextEdit carries them out. Keys go through
 * askForKey(), input method commits through inputMethodEvent() and pasted text through
 * insertFromMimeData(); all three describe the change to ask() as a range and its replacement. A
 * refused change is swallowed. The composition is tracked beside the text in m_markedText, and a
 * change to it is announced together with selectionDidChange, so a listener to that one signal
 * hears of both.
 */
#include "Controls/Editors/EditableTextView.h"

#include "Base/Text/TextLimit.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>

EditableTextView::EditableTextView(QWidget *parent)
    : QPlainTextEdit(parent)
{
    setFrameShape(QFrame::NoFrame);
    setContextMenuPolicy(Qt::NoContextMenu);
    // A phone's text view has no scroll bar to grab; a desktop one (styled with arrow buttons
    // once an owner's sheet reaches it) would cover the text's right edge. Wheel, keys and the
    // cursor still scroll.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Both signals are forwarded, so one keystroke that changes the text and moves the cursor can
    // emit selectionDidChange more than once; listeners must bear repeats.
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, &EditableTextView::selectionDidChange);
    connect(this, &QPlainTextEdit::textChanged, this, &EditableTextView::selectionDidChange);
}

void EditableTextView::setText(const QString &text)
{
    setPlainText(text);
    moveCursor(QTextCursor::End);
}

bool EditableTextView::ask(int start, int length, const QString &replacement) const
{
    return !m_shouldChange || m_shouldChange(start, length, replacement);
}

bool EditableTextView::askForKey(QKeyEvent *event) const
{
    const QTextCursor cursor = textCursor();
    const int start = cursor.selectionStart();
    const int selected = cursor.selectionEnd() - start;
    // A line end counts as one unit here as it does in cursor positions, so start can index this
    // string.
    const QString text = toPlainText();
    if (event == QKeySequence::Cut)
        return selected == 0 || ask(start, selected, QString());
    if (event == QKeySequence::Paste)
        return true; // insertFromMimeData asks with the pasted text
    switch (event->key()) {
    case Qt::Key_Backspace:
        if (selected > 0)
            return ask(start, selected, QString());
        // Nothing stands before the cursor, so there is no change to ask about.
        if (start == 0)
            return true;
        {
            const int from = int(TextLimit::previousCharacterBoundary(text, start));
            return ask(from, start - from, QString());
        }
    case Qt::Key_Delete:
        if (selected > 0)
            return ask(start, selected, QString());
        if (start >= text.size())
            return true;
        return ask(start, int(TextLimit::nextCharacterBoundary(text, start)) - start, QString());
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return ask(start, selected, QStringLiteral("\n"));
    default:
        break;
    }
    const QString typed = event->text();
    // Tab is a control character and not printable, yet it is typed text here, so it is named
    // apart to be asked about.
    if (typed.isEmpty() || !(typed.at(0).isPrint() || typed.at(0).isSurrogate() || typed == QStringLiteral("\t")))
        return true;
    if (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
        return true;
    return ask(start, selected, typed);
}

void EditableTextView::keyPressEvent(QKeyEvent *event)
{
    // A read-only view skips the question, since QPlainTextEdit does not edit then; its keys still
    // scroll.
    if (!isReadOnly() && !askForKey(event)) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void EditableTextView::inputMethodEvent(QInputMethodEvent *event)
{
    // Kept for the comparison at the end, so that markedTextChanged goes out only when the
    // composition differs.
    const QString previous = m_markedText;
    bool refused = false;
    if (!event->commitString().isEmpty() || event->replacementLength() > 0) {
        const QTextCursor cursor = textCursor();
        int start = cursor.selectionStart();
        int length = cursor.selectionEnd() - start;
        if (length == 0 && event->replacementLength() > 0) {
            // Relative to the cursor: at 8, a start of -3 and a length of 3 ask about 5 to 8.
            start += event->replacementStart();
            length = event->replacementLength();
        }
        refused = !ask(start, length, event->commitString());
    }
    if (refused) {
        // The commit is dropped and the composition with it.
        QInputMethodEvent cleared;
        QPlainTextEdit::inputMethodEvent(&cleared);
        m_markedText.clear();
    } else {
        QPlainTextEdit::inputMethodEvent(event);
        m_markedText = event->preeditString();
    }
    if (m_markedText != previous) {
        emit markedTextChanged();
        emit selectionDidChange();
    }
}

bool EditableTextView::canInsertFromMimeData(const QMimeData *source) const
{
    return source && source->hasText();
}

void EditableTextView::insertFromMimeData(const QMimeData *source)
{
    if (!source || !source->hasText())
        return;
    const QTextCursor cursor = textCursor();
    const int start = cursor.selectionStart();
    if (!ask(start, cursor.selectionEnd() - start, source->text()))
        return;
    // Replaces the selection, which is the range just asked about, and inserts the text without
    // formatting.
    insertPlainText(source->text());
}
