#pragma once

#include "Controls/RichText/EmoticonLabel.h"
#include "Messaging/Screens/Chat/Cells/MessageCell.h"

#include <QColor>

#include <optional>
#include <utility>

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

    // The display-text range of the @-mention, from the "@" to the end of the name; empty
    // when the text has none or its name is not in the text.
    std::pair<qsizetype, qsizetype> mentionRange() const { return m_mentionRange; }
    // The links of the display text, as written: (start, length).
    const QList<std::pair<qsizetype, qsizetype>> &linkRanges() const { return m_links; }

protected:
    // Colours the text view's ranges again after a change of text colour or of a subclass's
    // own highlight; subclasses add theirs to the list.
    virtual QList<EmoticonLabel::ColouredRange> colouredRanges() const;
    void applyColouredRanges();

private:
    void findMention();
    void findLinks();
    void textTapped(qsizetype index);

    std::optional<QColor> m_textColor;
    EmoticonLabel *m_textView = nullptr;
    std::pair<qsizetype, qsizetype> m_mentionRange{0, 0};
    QList<std::pair<qsizetype, qsizetype>> m_links;
};
