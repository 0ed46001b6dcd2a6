#pragma once

#include "Messaging/Screens/Chat/Cells/TextMessageCell.h"

// The chat row of a notice nobody in the chat said: in style 0 its text is centred in a small
// translucent panel, without avatar and without pointer. Other styles keep the text row's
// frame and only colour the text. A tap anywhere on the panel acts on the notice.
class NotificationMessageCell : public TextMessageCell
{
    Q_OBJECT
public:
    NotificationMessageCell(quint8 cellStyle, const QSizeF &sizeLimit, const QString &reuseIdentifier,
                            QWidget *parent = nullptr);

    double bubbleArrowWidth() const override { return 0; }
    void setMessage(const KorvaIMMessagePtr &message) override;
    void layoutSubviews() override;
    QWidget *hitTest(const QPointF &point) const override;

private:
    void centreBubble();
};
