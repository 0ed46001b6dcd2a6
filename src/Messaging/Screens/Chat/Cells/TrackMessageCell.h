#pragma once

#include "Messaging/Screens/Chat/Cells/ChatCellViews.h"
#include "Messaging/Screens/Chat/Cells/MessageCell.h"

#include <QPointer>


namespace platform {
class ImageView;
}

// The chat row of a track file: a white card with the track type's icon, title and
// description, or a download prompt while the file is not here, and the transfer's progress.
class TrackMessageCell : public MessageCell
{
    Q_OBJECT
public:
    TrackMessageCell(quint8 cellStyle, const QSizeF &sizeLimit, const QString &reuseIdentifier,
                     QWidget *parent = nullptr);

    void setMessage(const KorvaIMMessagePtr &message) override;
    void updateProgress() override;
    // A track file is fetched only when the user asks.
    bool shouldDownloadFileForMessage() const override { return false; }

    QWidget *card() const { return mesageContentView(); }
    platform::ImageView *iconView() const { return m_icon; }
    QLabel *titleLabel() const { return m_title; }
    QLabel *descriptionLabel() const { return m_description; }
    QLabel *downloadLabel() const { return m_download; }
    QLabel *progressLabel() const { return m_progressLabel; }

private:
    ChatCellCard *m_card = nullptr;
    platform::ImageView *m_icon = nullptr;
    ChatFittingLabel *m_title = nullptr;
    ChatFittingLabel *m_description = nullptr;
    ChatFittingLabel *m_download = nullptr;
    QPointer<QLabel> m_progressLabel;
};
