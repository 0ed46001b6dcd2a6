#pragma once

#include "Controls/Style/KitFonts.h"
#include "Core/Files/KorvaFileInfo.h"
#include "Platform/Foundation/RunLoop.h"
#include "Points/Services/Model/PointScreenNotes.h"

#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QRectF>
#include <QWidget>

class AKGradientButton;
class ASImageScrollView;
class ProgressHUD;
class QPushButton;
class FileInfoDetailView;
namespace platform {
class ActivityIndicatorView;
class ImageView;
class SingleOrDoubleTap;
}

class FileInfoDetailViewDelegate
{
public:
    virtual ~FileInfoDetailViewDelegate() = default;
    virtual void fileInfoDetailViewSingleTap(FileInfoDetailView *view) {}
    virtual void fileInfoDetailViewDoubleTap(FileInfoDetailView *view) {}
};

// The text of the page's text mode: white, centred, wrapped, and drawn smaller (down to half
// its font size) when it would not fit otherwise.
class FileInfoTextLabel : public QLabel
{
    Q_OBJECT
public:
    static constexpr double kFontSize = KitStyle::fontSize(FontRole::Symbol);

    explicit FileInfoTextLabel(QWidget *parent = nullptr);

    // The size the text is drawn at in the label's present bounds.
    double fittedFontSize() const;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A ring filled clockwise from the top by the overlay's download progress.
class FileInfoProgressRing : public QWidget
{
    Q_OBJECT
public:
    explicit FileInfoProgressRing(QWidget *parent = nullptr);

    // 0 to 1.
    double fraction() const { return m_fraction; }
    void setFraction(double fraction);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_fraction = 0;
};

// One page of the attachment browser. It holds six layers, one per mode, each covering the
// page, and shows one of them: a text, a download (retry) button, the cached preview under a
// progress overlay, a picture zoomed by pinching or a double tap, a voice backdrop with its
// play button, or a video still with its play button. A single tap is told only once it can
// no longer become a double tap. Every page hides its voice button while a voice plays.
class FileInfoDetailView : public QWidget
{
    Q_OBJECT
public:
    enum class Mode { None = 0, Text, Download, Loading, Image, Audio, Vedio };

    static constexpr QSize kDownloadButtonSize{200, 35};
    // Above the middle, clear of the browser's bottom strip.
    static constexpr int kDownloadButtonLift = 40;
    static constexpr QSize kAudioButtonSize{100, 50};
    static constexpr QSize kVedioButtonSize{100, 100};
    static constexpr int kTextInset = 5;

    explicit FileInfoDetailView(const QRect &frame, QWidget *parent = nullptr);
    ~FileInfoDetailView() override;

    FileInfoDetailViewDelegate *delegate() const { return m_delegate; }
    void setDelegate(FileInfoDetailViewDelegate *delegate) { m_delegate = delegate; }
    KorvaFileInfoPtr fileInfo() const { return m_fileInfo; }
    // Keeps the record and, for a photo, puts its cached preview under the loading overlay.
    // Callable from any thread (the caller keeps the page alive for the call): the preview is
    // read there and the page changes on the main thread.
    void setFileInfo(const KorvaFileInfoPtr &fileInfo);
    // The same with the preview read beforehand (cachedPreviewOfFileInfo).
    void setFileInfo(const KorvaFileInfoPtr &fileInfo, const QImage &preview);
    // The cached picture of a photo's file id at spec 92 (640 wide), else at spec 34; nothing
    // for other records. Thread-safe.
    static QImage cachedPreviewOfFileInfo(const KorvaFileInfoPtr &fileInfo);

    void displayTextDetailView();
    void displayDownloadView();
    void displayLoadingView();
    void displayImageDetailView();
    void displayAudioDetailView();
    void displayVedioDetailView();
    // The image mode with that picture.
    void displayImage(const QImage &image);
    Mode mode() const { return m_mode; }
    // The layer of a mode; none for Mode::None.
    QWidget *layer(Mode mode) const;

    // The loading overlay's progress, a percentage: at 0 or below a spinner and "准备下载...",
    // above it a ring and "已下载:<whole part>%".
    double progress() const { return m_progress; }
    void setProgress(double progress);
    ProgressHUD *progressHUD() const { return m_progressHUD; }

    FileInfoTextLabel *textLabel() const { return m_textLabel; }
    AKGradientButton *downloadButton() const { return m_downloadButton; }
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
    QWidget *makeLayer();
    void buildDownloadLayer();
    void buildTextLayer();
    void buildImageLayer();
    void buildAudioLayer();
    void buildVedioLayer();
    void buildLoadingLayer();
    void showMode(Mode mode);
    void layoutLayers();
    void installTaps();
    void singleTapped();
    void doubleTapped(const QPointF &inImageView);
    static bool isOnButton(const QWidget *page, const QPointF &global);

    FileInfoDetailViewDelegate *m_delegate = nullptr;
    KorvaFileInfoPtr m_fileInfo;
    Mode m_mode = Mode::None;
    quint64 m_audioObserver = 0;
    QWidget *m_downloadLayer = nullptr;
    QWidget *m_textLayer = nullptr;
    QWidget *m_imageLayer = nullptr;
    QWidget *m_audioLayer = nullptr;
    QWidget *m_vedioLayer = nullptr;
    QWidget *m_loadingLayer = nullptr;
    FileInfoTextLabel *m_textLabel = nullptr;
    AKGradientButton *m_downloadButton = nullptr;
    // Where the button sits, kept unrounded so that its margins stay in proportion.
    QRectF m_downloadFrame;
    QSize m_layoutSize;
    QPushButton *m_audioButton = nullptr;
    QPushButton *m_vedioButton = nullptr;
    ASImageScrollView *m_imageView = nullptr;
    platform::ImageView *m_loadingThumbView = nullptr;
    platform::ImageView *m_audioThumbnail = nullptr;
    platform::ImageView *m_vedioThumbnail = nullptr;
    ProgressHUD *m_progressHUD = nullptr;
    QPointer<FileInfoProgressRing> m_ring;
    QPointer<platform::ActivityIndicatorView> m_spinner;
    double m_progress = 0;
    platform::SingleOrDoubleTap *m_taps = nullptr;
};
