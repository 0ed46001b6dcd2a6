/*
 * Adds one coloured range, the action's words, to those the text row already finds. It works by
 * overriding colouredRanges, which the text row asks for whenever it colours its text, so the
 * action keeps its colour after a text colour change.
 */
#include "Messaging/Screens/Chat/Cells/NotificationWithActionMessageCell.h"

#include "Messaging/Screens/MessagingStyle.h"

NotificationWithActionMessageCell::NotificationWithActionMessageCell(quint8 cellStyle, const QSizeF &sizeLimit,
                                                                     const QString &reuseIdentifier, QWidget *parent)
    : NotificationMessageCell(cellStyle, sizeLimit, reuseIdentifier, parent)
{
}

void NotificationWithActionMessageCell::setHighlightText(const QString &text)
{
    m_highlightText = text;
    // Before the first message this has no effect; the text is kept and used once setMessage runs.
    applyColouredRanges();
}

void NotificationWithActionMessageCell::setMessage(const KorvaIMMessagePtr &message)
{
    NotificationMessageCell::setMessage(message);
    applyColouredRanges();
}

QList<EmoticonLabel::ColouredRange> NotificationWithActionMessageCell::colouredRanges() const
{
    QList<EmoticonLabel::ColouredRange> ranges = NotificationMessageCell::colouredRanges();
    // An empty search text would be found at position 0 and add a range of no length.
    if (m_highlightText.isEmpty() || !textView())
        return ranges;
    // Only the first occurrence: the action ends the notice, its words may occur before.
    const qsizetype at = textView()->displayText().indexOf(m_highlightText);
    if (at >= 0)
        ranges.append({at, m_highlightText.size(), MessagingStyle::noticeAction()});
    return ranges;
}
