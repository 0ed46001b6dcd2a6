/*
 * Puts text typed on the keyboard or arriving as mime data to a single callback, together with the
 * selection it would replace, and drops the edit when the callback refuses.
 */
#include "Controls/Alerts/LimitedTextView.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>

LimitedTextView::LimitedTextView(QWidget *parent) : QPlainTextEdit(parent) {}

bool LimitedTextView::ask(const QString &replacement)
{
    if (!m_shouldChange)
        return true;
    const QTextCursor cursor = textCursor();
    const int start = cursor.selectionStart();
    return m_shouldChange(start, cursor.selectionEnd() - start, replacement);
}

void LimitedTextView::keyPressEvent(QKeyEvent *event)
{
    QString replacement = event->text();
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        replacement = QStringLiteral("\n");
    // Backspace and the arrow keys carry no printable text, so they skip the question and still
    // work when the text is full.
    const bool edits = !replacement.isEmpty() && (replacement == QStringLiteral("\n") || replacement.at(0).isPrint());
    if (edits && !ask(replacement))
        return;
    QPlainTextEdit::keyPressEvent(event);
}

void LimitedTextView::insertFromMimeData(const QMimeData *source)
{
    if (source && source->hasText() && !ask(source->text()))
        return;
    QPlainTextEdit::insertFromMimeData(source);
}
