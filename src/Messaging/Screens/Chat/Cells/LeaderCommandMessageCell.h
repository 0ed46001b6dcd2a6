#pragma once

#include "Messaging/Screens/Chat/Cells/MessageCell.h"

class QLabel;

// The chat row of a team leader's command: the command's first line as a title on a white
// card in the bubble, and the rest (the user's own state for it) as a two-line detail.
class LeaderCommandMessageCell : public MessageCell
{
    Q_OBJECT
public:
    LeaderCommandMessageCell(quint8 cellStyle, const QSizeF &sizeLimit, const QString &reuseIdentifier,
                             QWidget *parent = nullptr);

    void setMessage(const KorvaIMMessagePtr &message) override;

    QLabel *titleLabel() const { return m_titleLabel; }
    QLabel *detailLabel() const { return m_detailLabel; }

    // The text before the first line break and the text after it; without a break the whole
    // text is the title.
    static std::pair<QString, QString> splitCommandText(const QString &text);

private:
    QWidget *m_card = nullptr;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_detailLabel = nullptr;
};
