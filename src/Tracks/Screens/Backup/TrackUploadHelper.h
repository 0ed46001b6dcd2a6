#pragma once

#include "Base/Tasks/LongTask.h"
#include "Platform/UI/ViewController.h"
#include "Tracks/Services/Model/KorvaTrackData.h"

#include <QObject>
#include <QPointer>

#include <functional>

// Backs up the track a screen shows with one tap: checks the login, the ownership and the
// network, asks whether to include the attachments when that costs mobile data, hands the
// track to the backup queue, shows its progress (with a cancel) until it ends and tells the
// user how it ended.
class TrackUploadHelper : public QObject
{
    Q_OBJECT
public:
    TrackUploadHelper(platform::ViewController *viewController, const KorvaTrackDataPtr &trackData,
                      std::function<void()> actionAfterUpload);
    ~TrackUploadHelper() override;

    void uploadTrack();
    void uploadAction();
    void uploadTrackWithAttachment(bool attachment);
    void updateUploadStatus(qint8 status);

    KorvaTrackDataPtr trackData() const { return m_trackData; }
    // The backup last started here, while it runs.
    LongTaskPtr backupTask() const { return m_backupTask; }

private:
    void addObserverToModel(const KorvaTrackInfoPtr &info);
    void removeObserverFromModel();
    void storeAttachmentChoice(bool attachment);
    QWidget *messageView() const;

    QPointer<platform::ViewController> m_trackViewCTr;
    KorvaTrackDataPtr m_trackData;
    std::function<void()> m_actionBlock;
    quint64 m_observer = 0;
    qint8 m_lastState = -1;
    LongTaskPtr m_backupTask;
};
