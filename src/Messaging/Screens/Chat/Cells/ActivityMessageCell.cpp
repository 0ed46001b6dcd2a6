/*
 * Fills the chat row of a shared outing: a card with a fixed invitation line, a hairline, and
 * below it the outing's picture beside its name. The base class takes the message first; then the
 * body is cast to the outing type, the widgets are built for the first outing and reused for later
 * ones, and geometry, picture and name are set anew. Until that first outing the card, icon and
 * title pointers are null. The filled and the mismatched path both end in updateMessageStatus,
 * while a null message returns right after the base call.
 */
#include "Messaging/Screens/Chat/Cells/ActivityMessageCell.h"

#include "Controls/Icons/Icons.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Controls/Views/KRImageView.h"
#include "Messaging/Screens/Chat/Cells/ChatCellViews.h"
#include "Messaging/Screens/Chat/Cells/MessageBubbleButton.h"
#include "Messaging/Services/Messages/MessageSubBodies.h"
#include "Platform/Foundation/Localization.h"

#include <QLoggingCategory>
#include <QUrl>
#include <QPainter>
#include <QPainterPath>

namespace {

Q_LOGGING_CATEGORY(lcOutingCell, "pendari.chat.cells")

constexpr double kHeaderLine = 30;
constexpr double kInset = 5;

// The outing's picture with its corners rounded to 2 points.
class CoverView : public KRImageView
{
public:
    using KRImageView::KRImageView;

protected:
    // Takes the place of the base painting so that the picture is drawn through the rounded path;
    // a null image leaves the view unpainted.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), 2, 2);
        p.setClipPath(clip);
        if (!image().isNull())
            p.drawImage(imageRect(), image());
    }
};

} // namespace

ActivityMessageCell::ActivityMessageCell(quint8 cellStyle, const QSizeF &sizeLimit, const QString &reuseIdentifier,
                                         QWidget *parent)
    : MessageCell(cellStyle, sizeLimit, reuseIdentifier, parent)
{
}

void ActivityMessageCell::setMessage(const KorvaIMMessagePtr &message)
{
    MessageCell::setMessage(message);
    if (!message)
        return;
    // The cast gives null for a missing body as well as for one of another kind, and both take the
    // branch below.
    const auto share = std::dynamic_pointer_cast<MessageSubActivityShare>(message->body());
    if (!share) {
        qCWarning(lcOutingCell) << "outing share cell given a message of type" << message->messageHeader().messageType;
        // A reused row may still hold an earlier outing, so its card must not stay visible; a row
        // that never showed one has no card yet.
        if (m_card)
            m_card->hide();
        updateMessageStatus();
        return;
    }
    const QSizeF size = contentSize();
    if (!m_card) {
        m_card = new ChatCellCard(5, Palette::color(PaletteRole::Brand), bubbleView());
        setMesageContentView(m_card);
        QLabel *header = chat_cell_views::label(14, Palette::color(PaletteRole::SecondaryText), m_card);
        // No member keeps the header, so the layout below finds it again by this object name.
        header->setObjectName(QStringLiteral("activityHeader"));
        header->setText(KRLocalizedString(QStringLiteral("快来参加活动")));
        header->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        m_icon = new CoverView(m_card);
        m_icon->setContentMode(KRImageView::ContentMode::ScaleAspectFill);
        m_icon->setPlacehoderMode(KRImageView::ContentMode::ScaleAspectFill);
        // Two lines of 17 points are a little taller than the picture: shrink a little rather than cut.
        m_title = new ChatFittingLabel(KitStyle::boldFont(FontRole::Headline), Qt::black, 2, 0.8, m_card);
        m_title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    m_card->setGeometry(QRectF(originalOfMessageContentViewInBubble(), size).toRect());
    m_card->setSeparator(kHeaderLine, kInset, Palette::color(PaletteRole::Separator));
    if (auto *header = m_card->findChild<QLabel *>(QStringLiteral("activityHeader")))
        header->setGeometry(QRectF(kInset, 2, std::max(0.0, size.width() - 2 * kInset), 25).toRect());
    m_card->show();

    // The picture starts at 35, under the hairline at 30, and leaves 5 below: a height of 90 gives
    // a side of 50, ending at 85. The title then starts at 60 and, in a width of 200, gets 135,
    // ending 5 before the edge.
    const double side = std::max(0.0, size.height() - 40);
    const QRectF icon(kInset, 35, side, side);
    m_icon->setGeometry(icon.toRect());
    m_icon->setPlaceholderImage(Icons::image(IconId::ChatActivityCover, int(std::max(1.0, side))));
    // No address shows the placeholder and drops the picture a reused card may still wait for.
    m_icon->setImageUrl(QUrl(share->iconUrl).isValid() ? share->iconUrl : QString());
    m_title->setGeometry(QRectF(icon.right() + kInset, icon.top(),
                                std::max(0.0, size.width() - kInset - icon.right() - kInset), icon.height())
                             .toRect());
    m_title->setText(share->activityName);
    updateMessageStatus();
}
