/*
 * Shows a command as a title and a detail on one white card inside the bubble. The base cell
 * prepares the bubble and content size, then setMessage builds the card once, lays out both labels
 * from that size and fills them from the two halves of the display string. The status marks come
 * last, when the row has its final content.
 */
#include "Messaging/Screens/Chat/Cells/LeaderCommandMessageCell.h"

#include "Base/Text/TextSizing.h"
#include "Controls/Style/Palette.h"
#include "Messaging/Screens/Chat/Cells/MessageBubbleButton.h"

#include <QLabel>
#include <QLoggingCategory>
#include <QPainter>

Q_LOGGING_CATEGORY(lcLeaderCell, "pendari.chat.cells")

namespace {

constexpr quint16 kLeaderCommandType = 6;
constexpr double kLeaderCardRadius = 3;

// The white card the command is written on.
class LeaderCommandCard : public QWidget
{
public:
    explicit LeaderCommandCard(QWidget *parent)
        : QWidget(parent)
    {
        // Mouse events pass through the card and its labels to the bubble beneath, which handles
        // taps and long presses.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(rect()), kLeaderCardRadius, kLeaderCardRadius);
    }
};

QLabel *leaderCommandLabel(QWidget *parent, double pointSize, const QColor &colour)
{
    auto *label = new QLabel(parent);
    // Plain text keeps markup in a command from being interpreted.
    label->setTextFormat(Qt::PlainText);
    label->setFont(TextSizing::systemFontOfSize(pointSize));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

} // namespace

LeaderCommandMessageCell::LeaderCommandMessageCell(quint8 cellStyle, const QSizeF &sizeLimit,
                                                   const QString &reuseIdentifier, QWidget *parent)
    : MessageCell(cellStyle, sizeLimit, reuseIdentifier, parent)
{
}

std::pair<QString, QString> LeaderCommandMessageCell::splitCommandText(const QString &text)
{
    // Just the first break counts, so later ones stay in the detail: "Go\nA\nB" gives "Go" and
    // "A\nB".
    const qsizetype lineBreak = text.indexOf(QLatin1Char('\n'));
    if (lineBreak < 0)
        return {text, QString()};
    QString head = text.left(lineBreak);
    // A "\r\n" break is found at its "\n", which leaves the "\r" at the end of the title.
    if (head.endsWith(QLatin1Char('\r')))
        head.chop(1);
    return {head, text.mid(lineBreak + 1)};
}

void LeaderCommandMessageCell::setMessage(const KorvaIMMessagePtr &message)
{
    MessageCell::setMessage(message);
    if (!message)
        return;
    if (message->messageHeader().messageType != kLeaderCommandType) {
        qCWarning(lcLeaderCell) << "NOT LEADER COMMAND MESSAGE";
        if (m_card)
            m_card->hide();
        return;
    }
    if (!m_card) {
        m_card = new LeaderCommandCard(bubbleView());
        m_titleLabel = leaderCommandLabel(m_card, 16, Palette::color(PaletteRole::TextDark));
        m_detailLabel = leaderCommandLabel(m_card, 14, Palette::color(PaletteRole::SecondaryText));
        m_detailLabel->setWordWrap(true);
        setMesageContentView(m_card);
    }
    const QSizeF size = contentSize();
    m_card->setGeometry(QRectF(originalOfMessageContentViewInBubble(), size).toRect());
    const QRectF title(5, 5, size.width(), 20);
    m_titleLabel->setGeometry(title.toRect());
    // Two lines at most: the label is as high as its room and no higher than two lines.
    const double twoLines = 2 * QFontMetricsF(m_detailLabel->font()).lineSpacing();
    // The title ends at 25, so a content height of 63 leaves 38. With a line spacing of 17 the
    // label gets 34, and with 20 it gets the 38 that remain. Content lower than the title gives 0.
    const double detailHeight = std::min(std::max(0.0, size.height() - title.bottom()), twoLines);
    m_detailLabel->setGeometry(QRectF(5, title.bottom(), title.width(), detailHeight).toRect());

    const auto [head, rest] = splitCommandText(message->displayString());
    m_titleLabel->setText(head);
    m_detailLabel->setText(rest);
    // An earlier message of another type may have hidden the card, so a reused row has to show it
    // again.
    m_card->show();
    updateMessageStatus();
}
