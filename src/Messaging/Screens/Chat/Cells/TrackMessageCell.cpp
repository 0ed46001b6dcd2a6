/*
 * Fills a chat bubble with a card for a track file, laid out by hand from the content size.
 * setMessage builds the card and its labels on the first track message, reuses them for later
 * ones, and picks one of two faces: icon, title and description when the track's details are
 * present, otherwise a download prompt. It ends by running updateMessageStatus and updateProgress.
 * updateProgress reads the current message again on each call, so it can also run by itself while
 * bytes arrive; it needs the card, whose geometry the progress overlay copies.
 */
#include "Messaging/Screens/Chat/Cells/TrackMessageCell.h"

#include "Base/Text/ValueFormatting.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Messaging/Screens/Chat/Cells/ChatCellViews.h"
#include "Messaging/Screens/Chat/Cells/MessageBubbleButton.h"
#include "Messaging/Services/Messages/MessageSubBodies.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/ImageView.h"
#include "Tracks/Services/Types/TypeModelsManager.h"

#include <QLoggingCategory>
#include <QLabel>
#include <QPainter>

#include <cmath>

namespace {

Q_LOGGING_CATEGORY(lcTrackCell, "pendari.chat.cells")

constexpr double kTextGap = 8;
constexpr double kRightInset = 5;

// Gives null both for a message without a file and for a file of another kind, so callers need one
// test.
MessageSubFilePtr trackFile(const KorvaIMMessage &message)
{
    const MessageSubFilePtr file = message.file();
    return file && file->fileType == MessageSubFile::kTrack ? file : nullptr;
}

QImage trackTypeIcon(qint8 trackType, int points)
{
    const QString name = TypeModelsManager::shareTypeModelsManager().imageNameWithType(quint64(trackType),
                                                                                        QStringLiteral("TrackConfig"));
    // A name can come back that the icon set does not have, so it is looked up first; an empty or
    // unknown name ends in the same picture as a track not yet loaded.
    bool known = false;
    if (!name.isEmpty())
        Icons::idForName(name, &known);
    return known ? Icons::imageForName(name, points) : Icons::image(IconId::ChatTrackUnloaded, points);
}

} // namespace

TrackMessageCell::TrackMessageCell(quint8 cellStyle, const QSizeF &sizeLimit, const QString &reuseIdentifier,
                                   QWidget *parent)
    : MessageCell(cellStyle, sizeLimit, reuseIdentifier, parent)
{
}

void TrackMessageCell::setMessage(const KorvaIMMessagePtr &message)
{
    // The base class takes the message first, since the bubble, origin and content size read below
    // come from it.
    MessageCell::setMessage(message);
    if (!message)
        return;
    const MessageSubFilePtr file = trackFile(*message);
    if (!file) {
        // A reused cell may still hold the card of an earlier track, so the card is hidden and the
        // progress overlay deleted before leaving. The status indicator is still brought up to
        // date.
        qCWarning(lcTrackCell) << "track cell given a message of type" << message->messageHeader().messageType;
        if (m_card)
            m_card->hide();
        delete m_progressLabel;
        updateMessageStatus();
        return;
    }
    // Built once per cell. The card's parent is the bubble, and the icon and labels belong to the
    // card, so hiding the card hides them all.
    if (!m_card) {
        m_card = new ChatCellCard(3, std::nullopt, bubbleView());
        setMesageContentView(m_card);
        m_icon = new platform::ImageView(m_card);
        const QColor dark = Palette::color(PaletteRole::TextSubtle);
        m_title = new ChatFittingLabel(KitStyle::font(FontRole::Heading), dark, 2, 0.5, m_card);
        m_description = new ChatFittingLabel(KitStyle::font(FontRole::Body),
                                             Palette::color(PaletteRole::SecondaryText), 2, 0.5, m_card);
        m_download = new ChatFittingLabel(KitStyle::font(FontRole::Headline), dark, 2, 0.5, m_card);
        for (QLabel *label : {m_title, m_description, m_download})
            label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    const QPointF origin = originalOfMessageContentViewInBubble();
    const QSizeF size = contentSize();
    m_card->setGeometry(QRectF(origin, size).toRect());
    m_card->show();

    // The icon is a square 10 below the top and 10 above the bottom. With a content size of 200 x
    // 80 its side is 60, it spans x 6 to 66, the text starts at 74 and is 200 - 5 - 74 = 121 wide.
    // The max calls keep a tiny bubble from giving negative sizes.
    const double side = std::max(0.0, size.height() - 20);
    const QRectF icon(6, (size.height() - side) / 2, side, side);
    m_icon->setGeometry(icon.toRect());
    const double textX = icon.right() + kTextGap;
    const double textWidth = std::max(0.0, size.width() - kRightInset - textX);

    if (file->trackMsgInfo) {
        const TrackMessageInfo &info = *file->trackMsgInfo;
        m_icon->setImage(trackTypeIcon(info.trackType, int(std::lround(side))));
        // For the same 80 high card the title runs from y 5 to 27, the description starts at 31
        // and gets 80 - 2 - 31 = 47, which ends it 2 above the card's edge.
        const QRectF title(textX, icon.top() - 5, textWidth, 22);
        m_title->setGeometry(title.toRect());
        m_title->setText(info.tilte);
        const double descriptionTop = title.bottom() + 4;
        m_description->setGeometry(
            QRectF(textX, descriptionTop, textWidth, std::max(0.0, size.height() - 2 - descriptionTop)).toRect());
        m_description->setText(info.fileDescription);
        // A reused cell may show the other face, so both branches set the visibility of all three
        // labels.
        m_title->show();
        m_description->show();
        m_download->hide();
    } else {
        m_icon->setImage(Icons::image(IconId::ChatTrackUnloaded, int(std::lround(side))));
        m_download->setGeometry(QRectF(textX, icon.top(), textWidth, icon.height()).toRect());
        const qint8 state = message->goingStatus();
        // The prompt with the file size appears just for a file not fetched or whose download
        // failed; in other states, such as a running download, the label stays empty under the
        // progress overlay.
        const bool offered = state == KorvaIMMessage::NotDownloaded || state == KorvaIMMessage::DownloadFailed;
        m_download->setText(offered ? KRLocalizedString(QStringLiteral("点击下载(%@)"))
                                    .replace(QStringLiteral("%@"), StringUtility::formatedStringFromFileSize(file->fileSize))
                              : QString());
        m_download->show();
        m_title->hide();
        m_description->hide();
    }
    updateMessageStatus();
    updateProgress();
}

void TrackMessageCell::updateProgress()
{
    const KorvaIMMessagePtr shown = message();
    const MessageSubFilePtr file = shown ? trackFile(*shown) : nullptr;
    const qint8 state = shown ? shown->goingStatus() : qint8(KorvaIMMessage::Done);
    // The overlay lives only during a transfer. m_progressLabel is a QPointer, so it turns null on
    // delete and a later transfer makes a new label.
    if (!file || !m_card || (state != KorvaIMMessage::Sending && state != KorvaIMMessage::Downloading)) {
        delete m_progressLabel;
        return;
    }
    // An unknown size has no share to show yet: the overlay says 0 rather than a NaN.
    const float ratio = file->fileSize > 0 ? float(file->loadedByte) / float(file->fileSize) : 0.0f;
    // A transfer can have all its bytes before its state changes; the overlay goes away at that
    // point.
    if (ratio == 1.0f) {
        delete m_progressLabel;
        return;
    }
    // The overlay copies the card's geometry, so it must share the card's parent, the bubble.
    // setParent hides a widget, which the show below undoes.
    if (!m_progressLabel)
        m_progressLabel = new ChatPanelLabel(Palette::color(PaletteRole::DimmingLight), 3, 13, bubbleView());
    else if (m_progressLabel->parentWidget() != bubbleView())
        m_progressLabel->setParent(bubbleView());
    m_progressLabel->setGeometry(m_card->geometry());
    // A share under 0.001 reads "0.0%": 1 byte of 2000 is 0.0005. 512 of 2048 bytes gives
    // "25.00%".
    m_progressLabel->setText(std::fabs(ratio) < 0.001f ? QStringLiteral("0.0%")
                                                       : QString::asprintf("%.2f%%", double(ratio) * 100));
    m_progressLabel->show();
    m_progressLabel->raise();
}
