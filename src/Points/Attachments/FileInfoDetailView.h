#pragma once

#include "Core/Files/KorvaFileInfo.h"
#include "Platform/Foundation/RunLoop.h"

#include <QImage>
#include <QWidget>

class ASImageScrollView;
class QLabel;
class QPushButton;
class FileInfoDetailView;
namespace platform {
class ActivityIndicatorView;
class ImageView;
class TapGestureRecognizer;
}

inline const QString kAudioStartOrStopNotification = QStringLiteral("audioStartOrStop");
inline const QString kIsAudioPlayingKey = QStringLiteral("isAudioPlaying");

class FileInfoDetailViewDelegate
{
public:
    virtual ~FileInfoDetailViewDelegate() = default;
    virtual void fileInfoDetailViewSingleTap(FileInfoDetailView *view) {}
    virtual void fileInfoDetailViewDoubleTap(FileInfoDetailView *view) {}
};

// One page of the attachment browser: a text, a download (retry) button, a loading spinner
// over the cached preview, a picture zoomed by pinching or a double tap, a voice tile with its
// play button, or a video still with its play button. A single tap is told only once it can
// no longer become a double tap.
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
    // Zoomed between 1 and 2.
    ASImageScrollView *imageView() const { return m_imageView; }
    platform::ImageView *loadingThumbView() const { return m_loadingThumbView; }
    platform::ImageView *audioThumbnailImageView() const { return m_audioThumbnail; }
    platform::ImageView *vedioThumbnailImageView() const { return m_vedioThumbnail; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void showMode(Mode mode);
    void layoutParts();
    void installTaps();
    void singleTapped();
    void doubleTapped(const QPointF &inImageView);
    static bool isOnButton(const QWidget *page, const QPointF &global);

    FileInfoDetailViewDelegate *m_delegate = nullptr;
    KorvaFileInfoPtr m_fileInfo;
    Mode m_mode = Mode::None;
    bool m_audioPlaying = false;
    quint64 m_audioObserver = 0;
    QLabel *m_textLabel = nullptr;
    QPushButton *m_downloadButton = nullptr;
    QPushButton *m_audioButton = nullptr;
    QPushButton *m_vedioButton = nullptr;
    ASImageScrollView *m_imageView = nullptr;
    platform::ImageView *m_loadingThumbView = nullptr;
    platform::ImageView *m_audioThumbnail = nullptr;
    platform::ImageView *m_vedioThumbnail = nullptr;
    QLabel *m_loadingLabel = nullptr;
    platform::PerformId m_pendingSingleTap = 0;
};
