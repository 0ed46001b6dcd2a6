#pragma once

#include "Messaging/Screens/Chat/Cells/ChatCellViews.h"
#include "Messaging/Screens/Chat/Cells/MessageCell.h"

class KRImageView;

// The chat row of a shared outing: a card with an invitation, the outing's picture and name.
class ActivityMessageCell : public MessageCell
{
    Q_OBJECT
public:
    ActivityMessageCell(quint8 cellStyle, const QSizeF &sizeLimit, const QString &reuseIdentifier,
                        QWidget *parent = nullptr);

    void setMessage(const KorvaIMMessagePtr &message) override;

    QWidget *card() const { return mesageContentView(); }
    KRImageView *iconImageView() const { return m_icon; }
    QLabel *titleLabel() const { return m_title; }

private:
    ChatCellCard *m_card = nullptr;
    KRImageView *m_icon = nullptr;
    ChatFittingLabel *m_title = nullptr;
};
