#pragma once

#include "Messaging/Screens/Chat/Cells/MessageCell.h"

#include <QPointer>

class QLabel;

namespace platform {
class ImageView;
}

// The chat row of a picture: the picture in the bubble (a placeholder while its file is
// missing, another after a failed download) and, while it goes up or comes down, how much of
// it has been sent or received.
class ImageMessageCell : public MessageCell
{
    Q_OBJECT
public:
    ImageMessageCell(quint8 cellStyle, const QSizeF &sizeLimit, const QString &reuseIdentifier,
                     QWidget *parent = nullptr);

    void setMessage(const KorvaIMMessagePtr &message) override;
    // Shows the picture of the message's local file, or the placeholder of its state. The file
    // is decoded on a worker, scaled to the bubble; the placeholder stands until then. A
    // received picture shown from its file marks the message done, once, in the store.
    void displayImage();
    // The picture first, then the base cell's marks.
    QWidget *updateMessageStatus() override;
    // The share of the file sent or received while uploading or downloading; none otherwise.
    void updateProgress() override;

    platform::ImageView *imageView() const { return m_imageView; }
    QLabel *progressLabel() const { return m_progressLabel; }

    // The progress text: "%.2f%" of the share, the waiting text while nothing has moved (also
    // for a file of unknown size), none when the whole file went.
    static std::optional<QString> progressText(qint8 goingStatus, qint64 loadedByte, quint32 fileSize);

private:
    void removeProgressLabel();

    platform::ImageView *m_imageView = nullptr;
    QPointer<QLabel> m_progressLabel;
    // The file shown or being read, and for which message.
    QString m_shownPath;
    std::weak_ptr<KorvaIMMessage> m_shownMessage;
};
