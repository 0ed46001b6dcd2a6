/*
 * Shows a picture message: the stored file is decoded in the background and drawn on a rounded
 * white ground, with a text over it while the file is being sent or downloaded. setMessage places
 * the view, then updateMessageStatus leads to displayImage, and updateProgress lays the label over
 * the view. The remembered path and message tie the steps together: they spare a second read of a
 * picture already shown or under way, and let a late decoding result be recognised and dropped.
 * Clearing the path is what allows another attempt.
 */
#include "Messaging/Screens/Chat/Cells/ImageMessageCell.h"

#include "Controls/Icons/Icons.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Core/Network/RemoteImage/ScaledPicture.h"
#include "Messaging/Screens/Chat/Cells/MessageBubbleButton.h"
#include "Messaging/Services/Messages/MessageSubBodies.h"
#include "Messaging/Services/Store/LocalMessageManager.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/ImageView.h"

#include <QFileInfo>
#include <QLabel>
#include <QLoggingCategory>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

// The category name is the one the outing cell uses, so one logging rule governs both.
Q_LOGGING_CATEGORY(lcImageCell, "pendari.chat.cells")

namespace {

constexpr double kChatImageCornerRadius = 4;

// The picture on white, fitted and cut to rounded corners.
class ChatImageView : public platform::ImageView
{
public:
    explicit ChatImageView(QWidget *parent)
        : platform::ImageView(parent)
    {
        setContentMode(ContentMode::ScaleAspectFit);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    // The inner block destroys the painter before the base class paints, since two painters cannot
    // be active on one widget. The white ground shows wherever the fitted picture leaves room.
    void paintEvent(QPaintEvent *event) override
    {
        {
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            QPainterPath path;
            path.addRoundedRect(QRectF(rect()), kChatImageCornerRadius, kChatImageCornerRadius);
            p.fillPath(path, Qt::white);
        }
        platform::ImageView::paintEvent(event);
    }
};

} // namespace

ImageMessageCell::ImageMessageCell(quint8 cellStyle, const QSizeF &sizeLimit, const QString &reuseIdentifier,
                                   QWidget *parent)
    : MessageCell(cellStyle, sizeLimit, reuseIdentifier, parent)
{
}

void ImageMessageCell::setMessage(const KorvaIMMessagePtr &message)
{
    MessageCell::setMessage(message);
    if (!message) {
        removeProgressLabel();
        return;
    }
    const auto file = message->file();
    // The view may still show the picture of an earlier message, and the progress text would
    // belong to that one too, so both go.
    if (!file || !file->isImageFile()) {
        qCWarning(lcImageCell) << "NOT IMAGE FILE";
        if (m_imageView)
            m_imageView->hide();
        removeProgressLabel();
        return;
    }
    // The view has to exist before updateMessageStatus runs, because displayImage returns at once
    // without it; updateProgress comes last since it copies the view's geometry.
    if (!m_imageView) {
        m_imageView = new ChatImageView(bubbleView());
        setMesageContentView(m_imageView);
    }
    const QPointF origin = originalOfMessageContentViewInBubble();
    m_imageView->setGeometry(QRectF(origin, contentSize()).toRect());
    m_imageView->show();
    updateMessageStatus();
    updateProgress();
}

// Ends in one of three ways: a failure or placeholder icon when there is no file to read, nothing
// when this picture is already in place or being read, or a placeholder followed by a background
// decode.
void ImageMessageCell::displayImage()
{
    const KorvaIMMessagePtr shown = message();
    if (!m_imageView || !shown)
        return;
    const auto file = shown->file();
    // The stored path is read as it is: asking for the local copy forgets a path whose file
    // is missing for a moment (while a sent picture moves to its place by server id).
    QString path = file ? file->storedFilePath() : QString();
    if (file && path.isEmpty())
        path = file->localFilePath();
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        // Forgetting the path makes the next call read the file once it has appeared, instead of
        // taking it for already shown.
        m_shownPath.clear();
        m_imageView->setImage(Icons::image(shown->goingStatus() == KorvaIMMessage::DownloadFailed
                                               ? IconId::ChatImageFailed
                                               : IconId::ImagePlaceholder,
                                           48));
        return;
    }
    // Both must match, since two messages may share a file. The weak reference does not keep the
    // old message alive, and once that one is gone it can match no other.
    if (m_shownPath == path && m_shownMessage.lock() == shown)
        return; // already shown, or being read
    // Noted before the read starts, so that status updates arriving meanwhile do not start
    // another.
    m_shownPath = path;
    m_shownMessage = shown;
    m_imageView->setImage(Icons::image(IconId::ImagePlaceholder, 48));
    // Another person's picture: read on a worker, no larger than twice the room it is shown in.
    const std::weak_ptr<KorvaIMMessage> asked = shown;
    ScaledPicture::decodeFileAsync(path, (contentSize() * 2).toSize(), this, [this, asked, path](const QImage &picture) {
        const KorvaIMMessagePtr current = message();
        // The cell may have been given another message, or the same message another path, while
        // the file was being read; such a result must not replace the newer picture.
        if (!current || current != asked.lock() || m_shownPath != path || !m_imageView)
            return; // the row shows another message now
        if (picture.isNull()) {
            // The file exists but could not be decoded, perhaps because it is still incomplete;
            // with the path cleared, the next status update tries again.
            m_shownPath.clear();
            m_imageView->setImage(Icons::image(current->goingStatus() == KorvaIMMessage::DownloadFailed
                                                   ? IconId::ChatImageFailed
                                                   : IconId::ImagePlaceholder,
                                               48));
            return;
        }
        // The state moves to Done only after a successful decode, as a file's mere existence does
        // not show that it can be read. Messages already Done are not stored again.
        if (current->direction() == 1 && current->goingStatus() != KorvaIMMessage::Done) {
            current->setGoingStatus(KorvaIMMessage::Done);
            // Refused, the row keeps its last state and the next showing stores it again.
            if (!LocalMessageManager::manager()->saveMessage(current))
                qCWarning(lcImageCell) << "a picture's state could not be stored";
        }
        m_imageView->setImage(picture);
    });
}

// A status change can mean that the file has arrived, so the picture is looked at again before the
// base class deals with the status. Repeated calls are cheap, as displayImage returns early for a
// picture already shown.
QWidget *ImageMessageCell::updateMessageStatus()
{
    const auto file = message() ? message()->file() : nullptr;
    if (file && file->isImageFile())
        displayImage();
    return MessageCell::updateMessageStatus();
}

// No value means that no label is wanted: the message is neither sending nor downloading, or all
// its bytes have moved. With 512 of 2048 bytes the text is "25.00%"; a negative count is taken as
// 0 and gives the waiting text.
std::optional<QString> ImageMessageCell::progressText(qint8 goingStatus, qint64 loadedByte, quint32 fileSize)
{
    if (goingStatus != KorvaIMMessage::Sending && goingStatus != KorvaIMMessage::Downloading)
        return std::nullopt;
    // A file of unknown size has moved nothing that can be told: it waits.
    const double ratio = fileSize == 0 ? 0 : double(std::max<qint64>(0, loadedByte)) / double(fileSize);
    if (ratio >= 1)
        return std::nullopt;
    if (ratio > 0)
        return QString::asprintf("%.2f%%", ratio * 100);
    return goingStatus == KorvaIMMessage::Sending ? KRLocalizedString(QStringLiteral("等待上传..."))
                                                  : KRLocalizedString(QStringLiteral("等待..."));
}

// Brings the label in line with the current message: it is created when there is first something
// to tell, reused while the text changes, and removed as soon as progressText gives none. The view
// is required because the label covers exactly its area.
void ImageMessageCell::updateProgress()
{
    const KorvaIMMessagePtr shown = message();
    const auto file = shown ? shown->file() : nullptr;
    const std::optional<QString> text =
        file && m_imageView ? progressText(shown->goingStatus(), file->loadedByte, file->fileSize) : std::nullopt;
    if (!text) {
        removeProgressLabel();
        return;
    }
    if (!m_progressLabel) {
        m_progressLabel = new QLabel(bubbleView());
        m_progressLabel->setAlignment(Qt::AlignCenter);
        m_progressLabel->setTextFormat(Qt::PlainText);
        m_progressLabel->setFont(KitStyle::font(FontRole::Footnote));
        m_progressLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
        // A style sheet, since the application's sheet would override a palette.
        m_progressLabel->setStyleSheet(
            QStringLiteral("color: white; background: %1;").arg(Palette::css(PaletteRole::DimmingLight)));
    }
    m_progressLabel->setGeometry(m_imageView->geometry());
    m_progressLabel->setText(*text);
    m_progressLabel->show();
    // The label and the picture view share the bubble as parent, so the label is lifted to stay
    // above the picture.
    m_progressLabel->raise();
}

void ImageMessageCell::removeProgressLabel()
{
    delete m_progressLabel;
}
