#include "Points/Services/Attachments/AttachmentDeletionSender.h"

AttachmentDeletionSender::AttachmentDeletionSender(QObject *owner)
    : QObject(owner)
{
    m_assist = std::make_unique<InterestPointAssistObject>(this);
}

void AttachmentDeletionSender::send(const InterestPointData &point, const KorvaFileInfo &file, QObject *owner)
{
    if (point.upLoadId() <= 0 || file.fileID() <= 0)
        return;
    auto *sender = new AttachmentDeletionSender(owner);
    sender->m_assist->deleteFileWithPointId(point.upLoadId(), file.fileID());
}

void AttachmentDeletionSender::deleteFileWithPointIdFinished(InterestPointAssistObject &, const NetworkAssistResponse &)
{
    // A failed call leaves the point unsynced, so its next backup sends the list again.
    deleteLater();
}
