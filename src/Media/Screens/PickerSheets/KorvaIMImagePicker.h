#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class KorvaIMImagePicker;
class PVImagePickerController;

namespace platform {
class AlertController;
class ViewController;
}

// Told of the picked photos: the paths of the temporary JPEG files, never empty.
class KorvaIMImagePickerDelegate
{
public:
    virtual ~KorvaIMImagePickerDelegate() = default;
    virtual void didFinishImagePick(KorvaIMImagePicker *picker, const QStringList &paths) = 0;
};

// One or more photos from the camera or the albums in one call, handed back as JPEG files in
// the temporary folder, reduced to a bounded shorter side and compressed. The receiver owns
// the files and deletes them once used. One shared picker serves the application at a time:
// it is dropped once a pick has been delivered or cancelled, so the next use starts from the
// defaults.
class KorvaIMImagePicker : public QObject
{
    Q_OBJECT
public:
    using SelectionBlock = std::function<void(const QStringList &paths)>;

    static constexpr int kDefaultShorterSideLimit = 1280;
    static constexpr double kDefaultCompressionQuality = 0.67;
    // What the older 32-bit models are held to.
    static constexpr int kShorterSideLimit32Bit = 640;
    static constexpr double kCompressionQuality32Bit = 0.5;
    // Sources of showPickerWithSourceType.
    static constexpr int kSourceCamera = 0;
    static constexpr int kSourceLibrary = 1;

    // Each class entry makes the shared picker when there is none and sets only what it takes.
    static KorvaIMImagePicker *showPickerWithImageCountLimit(quint32 countLimit, KorvaIMImagePickerDelegate *delegate,
                                                             platform::ViewController *viewController);
    static KorvaIMImagePicker *showPickerWithImageCountLimit(quint32 countLimit, platform::ViewController *viewController,
                                                             SelectionBlock completion);
    // The camera at once, without the sheet; the block gets the one path.
    static KorvaIMImagePicker *showCameraPickerInViewController(platform::ViewController *viewController, bool allowsEditing,
                                                                std::function<void(const QString &path)> completion);
    // The photo library at once, without the sheet.
    static KorvaIMImagePicker *showLibraryPickerInViewController(platform::ViewController *viewController, quint32 countLimit,
                                                                 bool allowsEditing, SelectionBlock completion);
    // The shared picker while one exists.
    static KorvaIMImagePicker *sharedPicker();

    ~KorvaIMImagePicker() override;

    quint32 countLimit() const { return m_countLimit; }
    void setCountLimit(quint32 limit) { m_countLimit = limit; }
    bool allowEditing() const { return m_allowEditing; }
    void setAllowEditing(bool allow) { m_allowEditing = allow; }
    bool saveCapturedImageToPhotoLibrary() const { return m_saveCapturedImageToPhotoLibrary; }
    void setSaveCapturedImageToPhotoLibrary(bool save) { m_saveCapturedImageToPhotoLibrary = save; }
    // The album copy of a camera shot carries the current position only when asked for here.
    bool savesCapturedImagePosition() const { return m_savesCapturedImagePosition; }
    void setSavesCapturedImagePosition(bool saves) { m_savesCapturedImagePosition = saves; }
    int imageShorterSideLimit() const { return m_imageShorterSideLimit; }
    void setImageShorterSideLimit(int limit) { m_imageShorterSideLimit = limit; }
    double imageCompressionQuality() const { return m_imageCompressionQuality; }
    void setImageCompressionQuality(double quality) { m_imageCompressionQuality = quality; }
    SelectionBlock selectionBlock() const { return m_selectionBlock; }
    void setSelectionBlock(SelectionBlock block) { m_selectionBlock = std::move(block); }
    KorvaIMImagePickerDelegate *delegate() const;
    void setDelegate(KorvaIMImagePickerDelegate *delegate);
    platform::ViewController *backViewController() const;
    void setBackViewController(platform::ViewController *screen);
    platform::AlertController *actionSheet() const;

    // The limits as the device gets them: the camera and single-photo road is held to 640 and
    // every file to quality 0.5 on 32-bit devices.
    int shorterSideLimitFor(bool cpu32Bit) const;
    double compressionQualityFor(bool cpu32Bit) const;

    // The source sheet "图片来源".
    void show();
    void showPickerWithSourceType(int sourceType);
    // The image as JPEG of the picker's quality in a new temporary file; empty when it cannot
    // be written.
    QString saveTmpImage(const QImage &image) const;
    // Reduces and writes the album picker's photos off the main thread, then delivers them.
    void handleImageAssets(const QList<QImage> &photos, PVImagePickerController *picker);

    // A new "%lld_tmp.jpg" file in the temporary folder with the image at that quality (0..1);
    // empty when it cannot be written. Any thread.
    static QString writeTemporaryJpeg(const QImage &image, double quality);
    // Each photo reduced to the shorter side and written so, off the main thread; the
    // completion on the main thread with the files written, in order.
    static void writeTemporaryJpegs(const QList<QImage> &photos, int shorterSideLimit, double quality,
                                    SelectionBlock completion);

private:
    explicit KorvaIMImagePicker(QObject *parent = nullptr);
    static KorvaIMImagePicker &shared();

    platform::ViewController *presenter() const;
    void openCamera(platform::ViewController *presenter);
    void openSinglePhotoPicker(platform::ViewController *presenter);
    void openAlbumPicker(platform::ViewController *presenter);
    void handleSinglePhoto(const QImage &photo, bool fromCamera);
    void deliver(const QStringList &paths);
    // Lets go of the shared picker: the next class entry makes a fresh one.
    void drop();

    quint32 m_countLimit = 0;
    bool m_allowEditing = false;
    bool m_saveCapturedImageToPhotoLibrary = true;
    bool m_savesCapturedImagePosition = false;
    int m_imageShorterSideLimit = kDefaultShorterSideLimit;
    double m_imageCompressionQuality = kDefaultCompressionQuality;
    SelectionBlock m_selectionBlock;
    KorvaIMImagePickerDelegate *m_delegate = nullptr;
    // The delegate's object, when it is one: a delegate that is gone is not told.
    QPointer<QObject> m_delegateObject;
    bool m_delegateIsObject = false;
    QPointer<platform::ViewController> m_backViewController;
    QPointer<platform::AlertController> m_actionSheet;
};
