#pragma once

#include "Messaging/Screens/Chat/Cells/NotificationMessageCell.h"

// A notice whose text ends with an action, coloured as a link: the blocked-contact notice
// with "取消屏蔽". The chat acts on a tap on the notice.
class NotificationWithActionMessageCell : public NotificationMessageCell
{
    Q_OBJECT
public:
    NotificationWithActionMessageCell(quint8 cellStyle, const QSizeF &sizeLimit, const QString &reuseIdentifier,
                                      QWidget *parent = nullptr);

    QString highlightText() const { return m_highlightText; }
    // Colours its first occurrence in the notice, at once when a message is shown.
    void setHighlightText(const QString &text);
    void setMessage(const KorvaIMMessagePtr &message) override;

protected:
    QList<EmoticonLabel::ColouredRange> colouredRanges() const override;

private:
    QString m_highlightText;
};
