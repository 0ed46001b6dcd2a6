#pragma once

#include "Points/Services/Network/InterestPointAssistObject.h"

#include <QObject>

#include <memory>

// Tells the server that an attachment left a backed-up point ("delipointattch" with the point's
// server id and the file id). Each sender lives until its reply and then goes.
class AttachmentDeletionSender : public QObject, public InterestPointAssistObjectDelegate
{
    Q_OBJECT
public:
    // Nothing is sent for a point or a file the server does not know. The sender is a child
    // of owner, which outlives the screen that deleted the attachment (the application).
    static void send(const InterestPointData &point, const KorvaFileInfo &file, QObject *owner);

    void deleteFileWithPointIdFinished(InterestPointAssistObject &, const NetworkAssistResponse &) override;

private:
    explicit AttachmentDeletionSender(QObject *owner);
    std::unique_ptr<InterestPointAssistObject> m_assist;
};
