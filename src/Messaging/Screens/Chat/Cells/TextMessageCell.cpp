#include "Messaging/Screens/Chat/Cells/TextMessageCell.h"

#include "Controls/Style/Palette.h"
#include "Messaging/Screens/Chat/Cells/MessageBubbleButton.h"
#include "Messaging/Screens/MessagingStyle.h"

#include <QMouseEvent>
#include <QRegularExpression>

#include <functional>

namespace {

// The text view takes its own touches and those of its bubble: a press and a release within
// the bubble make a tap, reported with the character under the release (-1 off the text).
class MessageTextView : public EmoticonLabel
{
public:
    MessageTextView(std::function<void(qsizetype)> tapped, QWidget *parent)
        : EmoticonLabel(parent)
        , m_tapped(std::move(tapped))
    {
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        m_pressed = event->button() == Qt::LeftButton;
        event->accept();
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        event->accept();
        const QRect area = parentWidget() ? QRect(mapFromParent(QPoint(0, 0)), parentWidget()->size()) : rect();
        const QPointF at = event->position();
        if (std::exchange(m_pressed, false) && area.contains(at.toPoint()) && m_tapped)
            m_tapped(rect().contains(at.toPoint()) ? displayIndexAt(at) : -1);
    }

private:
    std::function<void(qsizetype)> m_tapped;
    bool m_pressed = false;
};

// Web addresses as people write them in a chat: with a scheme, or starting with "www.".
const QRegularExpression &linkPattern()
{
    static const QRegularExpression pattern(QStringLiteral(R"((?:https?://|www\.)[A-Za-z0-9\-._~:/?#\[\]@!$&'()*+,;=%]+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

bool inside(qsizetype index, const std::pair<qsizetype, qsizetype> &range)
{
    return index >= range.first && index < range.first + range.second;
}

} // namespace

TextMessageCell::TextMessageCell(quint8 cellStyle, const QSizeF &sizeLimit, const QString &reuseIdentifier,
                                 QWidget *parent)
    : MessageCell(cellStyle, sizeLimit, reuseIdentifier, parent)
{
}

void TextMessageCell::setTextColor(const QColor &color)
{
    m_textColor = color;
    if (m_textView) {
        m_textView->setTextColor(color);
        applyColouredRanges();
    }
}

QString TextMessageCell::textToDisplay() const
{
    return message() ? message()->displayString() : QString();
}

void TextMessageCell::setMessage(const KorvaIMMessagePtr &message)
{
    MessageCell::setMessage(message);
    m_mentionRange = {0, 0};
    m_links.clear();
    if (!message) {
        if (m_textView)
            m_textView->setText(QString());
        return;
    }
    if (!m_textView) {
        m_textView = new MessageTextView([this](qsizetype index) { textTapped(index); }, bubbleView());
        m_textView->setAttribute(Qt::WA_TranslucentBackground);
        setMesageContentView(m_textView);
    }
    m_textView->setFont(messageCellFont(*message));
    m_textView->setText(textToDisplay());
    const QPointF origin = originalOfMessageContentViewInBubble();
    const QSizeF size = contentSize();
    m_textView->setGeometry(QRectF(origin.x() - 1, origin.y(), size.width() + 1.5, size.height()).toRect());
    m_textView->setTextColor(m_textColor.value_or(QColor(Qt::black)));
    findMention();
    findLinks();
    applyColouredRanges();
    m_textView->show();
    updateMessageStatus();
}

void TextMessageCell::findMention()
{
    const KorvaIMMessagePtr shown = message();
    if (!shown || shown->messageHeader().messageType != 0 || shown->atUserId() == 0)
        return;
    const QString name = shown->atName();
    if (name.isEmpty())
        return;
    const qsizetype at = m_textView->displayText().indexOf(name);
    if (at < 0)
        return;
    // From the "@" before the name to its end; a name at the very start has no "@" before it.
    m_mentionRange = at == 0 ? std::pair<qsizetype, qsizetype>{0, name.size() + 1}
                             : std::pair<qsizetype, qsizetype>{at - 1, name.size() + 1};
}

void TextMessageCell::findLinks()
{
    const QString text = m_textView->displayText();
    auto matches = linkPattern().globalMatch(text);
    while (matches.hasNext()) {
        const auto match = matches.next();
        qsizetype length = match.capturedLength();
        // Closing punctuation after an address belongs to the sentence.
        while (length > 0 && QStringLiteral(".,;:!?)]'").contains(text.at(match.capturedStart() + length - 1)))
            --length;
        if (length > 0)
            m_links.append({match.capturedStart(), length});
    }
}

QList<EmoticonLabel::ColouredRange> TextMessageCell::colouredRanges() const
{
    QList<EmoticonLabel::ColouredRange> ranges;
    // Links stand out on the white bubbles; on the own bubble's brand green the text colour
    // reads better than a blue.
    if (bubbleSide() == 0)
        for (const auto &link : m_links)
            ranges.append({link.first, link.second, Palette::color(PaletteRole::Link)});
    if (m_mentionRange.second > 0)
        ranges.append({m_mentionRange.first, m_mentionRange.second, MessagingStyle::mention()});
    return ranges;
}

void TextMessageCell::applyColouredRanges()
{
    if (m_textView && message())
        m_textView->setColouredRanges(colouredRanges());
}

QWidget *TextMessageCell::hitTest(const QPointF &point) const
{
    QWidget *hit = MessageCell::hitTest(point);
    if (m_textView && hit == bubbleView())
        return m_textView;
    return hit;
}

void TextMessageCell::textTapped(qsizetype index)
{
    const KorvaIMMessagePtr shown = message();
    if (!delegate() || !shown)
        return;
    for (const auto &link : m_links)
        if (inside(index, link)) {
            delegate()->didTappedUrl(this, m_textView->displayText().mid(link.first, link.second));
            return;
        }
    if (shown->messageHeader().messageType == 0) {
        // A plain text ignores taps on its words; only its mention answers.
        if (m_mentionRange.second > 0 && inside(index, m_mentionRange))
            delegate()->didTappedUserHead(this, shown->atUser());
        return;
    }
    delegate()->didTapMessageCell(this);
}
