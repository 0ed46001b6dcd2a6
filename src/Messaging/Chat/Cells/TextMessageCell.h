#pragma once

#include "Messaging/Chat/Cells/MessageCell.h"

#include <QColor>

#include <optional>

class EmoticonLabel;

// The chat row of a text: the message's display text, emoticons drawn as pictures, in the
// bubble. Touches on the bubble go to the text.
class TextMessageCell : public MessageCell
{
    Q_OBJECT
public:
    TextMessageCell(quint8 cellStyle, const QSizeF &sizeLimit, const QString &reuseIdentifier,
                    QWidget *parent = nullptr);

    std::optional<QColor> textColor() const { return m_textColor; }
    // Also recolours the text shown now.
    void setTextColor(const QColor &color);
    QString textToDisplay() const;
    EmoticonLabel *textView() const { return m_textView; }

    QPointF contentOriginalCoordinate() const override { return QPointF(12, 8); }
    void setMessage(const KorvaIMMessagePtr &message) override;
    QWidget *hitTest(const QPointF &point) const override;

private:
    void textTapped();

    std::optional<QColor> m_textColor;
    EmoticonLabel *m_textView = nullptr;
};
