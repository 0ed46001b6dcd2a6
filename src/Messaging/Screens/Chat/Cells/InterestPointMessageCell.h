#pragma once

#include "Messaging/Screens/Chat/Cells/ChatCellViews.h"
#include "Messaging/Screens/Chat/Cells/MessageCell.h"


namespace platform {
class ImageView;
}

// The chat row of an interest point: a white card with the point type's icon and its name.
class InterestPointMessageCell : public MessageCell
{
    Q_OBJECT
public:
    InterestPointMessageCell(quint8 cellStyle, const QSizeF &sizeLimit, const QString &reuseIdentifier,
                             QWidget *parent = nullptr);

    void setMessage(const KorvaIMMessagePtr &message) override;

    QWidget *card() const { return mesageContentView(); }
    platform::ImageView *iconView() const { return m_icon; }
    QLabel *nameLabel() const { return m_name; }

private:
    ChatCellCard *m_card = nullptr;
    platform::ImageView *m_icon = nullptr;
    ChatFittingLabel *m_name = nullptr;
};
