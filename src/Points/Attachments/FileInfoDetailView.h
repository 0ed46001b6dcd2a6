#pragma once

#include "Core/Files/KorvaFileInfo.h"

#include <QImage>
#include <QWidget>

class QLabel;
class QPushButton;
class FileInfoDetailView;
namespace platform {
class ActivityIndicatorView;
class ImageView;
}

inline const QString kAudioStartOrStopNotification = QStringLiteral("audioStartOrStop");
inline const QString kIsAudioPlayingKey = QStringLiteral("isAudioPlaying");

class FileInfoDetailViewDelegate
{
public:
    virtual ~FileInfoDetailViewDelegate() = default;
    virtual void fileInfoDetailViewSingleTap(FileInfoDetailView *view) {}
};

// One page of the attachment browser: a text, a download (retry) button, a loading spinner,
// a picture, a voice tile with its play button, or a video still with its play button.
class FileInfoDetailView : public QWidget
{
    Q_OBJECT
public:
    enum class Mode { None = 0, Text, Download, Loading, Image, Audio, Vedio };

    explicit FileInfoDetailView(const QRect &frame, QWidget *parent = nullptr);
    ~FileInfoDetailView() override;

    FileInfoDetailViewDelegate *delegate() const { return m_delegate; }
    void setDelegate(FileInfoDetailViewDelegate *delegate) { m_delegate = delegate; }
    KorvaFileInfoPtr fileInfo() const { return m_fileInfo; }
    // Keeps the record; a picture shows its stored thumbnail as a placeholder meanwhile.
    void setFileInfo(const KorvaFileInfoPtr &fileInfo);

    void displayTextDetailView();
    void displayDownloadView();
    void displayLoadingView();
    void displayImageDetailView();
    void displayAudioDetailView();
    void displayVedioDetailView();
    void displayImage(const QImage &image);
    Mode mode() const { return m_mode; }

    QLabel *textLabel() const { return m_textLabel; }
    QPushButton *downloadButton() const { return m_downloadButton; }
    QPushButton *audioButton() const { return m_audioButton; }
    QPushButton *vedioButton() const { return m_vedioButton; }
    platform::ImageView *imageView() const { return m_imageView; }
    platform::ImageView *audioThumbnailImageView() const { return m_audioThumbnail; }
    platform::ImageView *vedioThumbnailImageView() const { return m_vedioThumbnail; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void showMode(Mode mode);
    void layoutParts();

    FileInfoDetailViewDelegate *m_delegate = nullptr;
    KorvaFileInfoPtr m_fileInfo;
    Mode m_mode = Mode::None;
    bool m_audioPlaying = false;
    quint64 m_audioObserver = 0;
    QLabel *m_textLabel = nullptr;
    QPushButton *m_downloadButton = nullptr;
    QPushButton *m_audioButton = nullptr;
    QPushButton *m_vedioButton = nullptr;
    platform::ImageView *m_imageView = nullptr;
    platform::ImageView *m_audioThumbnail = nullptr;
    platform::ImageView *m_vedioThumbnail = nullptr;
    QLabel *m_loadingLabel = nullptr;
};
