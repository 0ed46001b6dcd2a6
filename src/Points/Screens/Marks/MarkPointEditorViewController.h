#pragma once

#include "Controls/Screens/KorvaViewController.h"
#include "Points/Screens/Attachments/FileInfoBrowserViewController.h"
#include "Tracks/Services/Model/KorvaTrackData.h"

#include <QGeoCoordinate>
#include <QPointer>

class KRImageView;
class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
class ImageView;
}

// Edits one mark of a track: its name and its one photo, voice note or video. Edits go to a
// copy; "确定" writes them into the track's mark (or the running recording) and announces it.
// Files added here and not kept, and a file an edit replaced, are removed.
class MarkPointEditorViewController : public KorvaViewController, public FileInfoBrowserViewControllerDelegate
{
    Q_OBJECT
public:
    static constexpr int kNameMaxLength = 30;
    static constexpr qint64 kMaxVoiceBytes = 10000000;
    // The file server's picture size of the panel's preview.
    static constexpr int kPictureSpec = 21;
    // A video's preview frame, read this far in and kept within 600 x 450.
    static constexpr double kVideoStillSeconds = 3;

    explicit MarkPointEditorViewController(QObject *parent = nullptr);
    ~MarkPointEditorViewController() override;

    static QString editFlag();
    void setFlagStr(const QString &flag) { m_flagStr = flag; }
    void setFirstPoint(const QGeoCoordinate &point) { m_firstPoint = point; }
    void setTrackData(const KorvaTrackDataPtr &data) { m_trackData = data; }
    // Keeps the mark itself for the save and edits a copy of it.
    void setPointInfo(const TrackPointDataPtr &mark);
    TrackPointDataPtr pointInfo() const { return m_pointInfo; }

    QLineEdit *nameTextView() const { return m_nameTextView; }
    QWidget *nameSettingView() const { return m_nameSettingView; }
    // A common name goes in at the cursor (or becomes the name when there is none yet).
    void insertCommonName(const QString &name);
    QLabel *distanceLab() const { return m_distanceLab; }
    QLabel *altiduteLab() const { return m_altiduteLab; }
    QLabel *timeLab() const { return m_timeLab; }
    QLabel *coordLab() const { return m_coordLab; }
    QWidget *fileView() const { return m_fileView; }
    QLabel *soundTimeLab() const { return m_soundTimeLab; }
    // The preview of the attachment, and the type mark over it (voice and video).
    KRImageView *fileBackImgView() const { return m_fileBackImgView; }
    platform::ImageView *fileTypeImgView() const { return m_fileTypeImgView; }

    static QString voiceTimeText(double seconds);

    // "拍照", "从相册选择", "录音", "录视频" and "取消".
    void clickToAddFile();
    void addPhotoFiles(const QStringList &paths);
    // A photo or video the picker wrote as a new attachment file.
    void didPickMediaFile(const QString &file, qint32 fileType);
    void didRecorderFinished(const QByteArray &amr, const QString &recorderFile);
    void didRecorderError(const QString &reason);
    void didRecordVideo(const KorvaFileInfoPtr &video);
    void clickToShowTheFile();
    void deleteTheMarkPointFile();
    void saveTrackPointData();
    bool navigationControllerShouldPopBack() override;

    quint64 numberOfFileInfo() override { return 1; }
    KorvaFileInfoPtr fileInfoAtIndex(quint64 index) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void reloadFileView();
    void showVideoStill(const QString &path);
    void attach(const QString &path, qint32 type);
    void nameEdited(const QString &text);
    void removeUnkeptFiles(const QString &kept);

    QString m_flagStr;
    QGeoCoordinate m_firstPoint;
    KorvaTrackDataPtr m_trackData;
    TrackPointDataPtr m_pointInfo;
    TrackPointDataPtr m_originalPoint;
    QString m_acceptedName;
    // Files made on this screen; the ones not attached when it closes are removed.
    QStringList m_addedFiles;
    QLineEdit *m_nameTextView = nullptr;
    QPointer<QWidget> m_nameSettingView;
    QLabel *m_distanceLab = nullptr;
    QLabel *m_altiduteLab = nullptr;
    QLabel *m_timeLab = nullptr;
    QLabel *m_coordLab = nullptr;
    QWidget *m_fileView = nullptr;
    KRImageView *m_fileBackImgView = nullptr;
    platform::ImageView *m_fileTypeImgView = nullptr;
    // The video whose frame the preview waits for.
    QString m_videoStillPath;
    QLabel *m_soundTimeLab = nullptr;
    QPushButton *m_addButton = nullptr;
    QPushButton *m_deleteButton = nullptr;
};
