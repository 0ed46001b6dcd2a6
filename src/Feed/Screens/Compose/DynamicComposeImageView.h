#pragma once

#include "Base/Tasks/LongTask.h"
#include "Feed/Screens/Compose/ComposeImageCells.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>

class KorvaFileInfo;
using KorvaFileInfoPtr = std::shared_ptr<KorvaFileInfo>;

namespace platform {
class ViewController;
}

// The media of something being composed, three square cells to a row: up to `limitCount`
// pictures or one video, then an add cell while more may be added. It resizes itself to its
// rows and tells its owner after every change the user made. Pickers, camera, browser and
// player are the media screens, reached through their routes.
class DynamicComposeImageView : public QWidget, public ComposeAddImageCellDelegate
{
    Q_OBJECT
public:
    using RectBlock = std::function<void(const QRect &bounds)>;

    explicit DynamicComposeImageView(QWidget *parent = nullptr);
    ~DynamicComposeImageView() override;

    void setLimitCount(qint64 limit) { m_limitCount = limit; }
    qint64 limitCount() const { return m_limitCount; }
    void setParentVC(platform::ViewController *screen);
    void setBeginChooseImageBlock(std::function<void()> block) { m_beginChooseImageBlock = std::move(block); }
    void setDidAddImage(RectBlock block) { m_didAddImage = std::move(block); }
    void setDidDeleteImage(RectBlock block) { m_didDeleteImage = std::move(block); }
    void setHideAddButton(bool hide) { m_hideAddButton = hide; }
    void setShieldAddVedio(bool shield) { m_shieldAddVedio = shield; }
    void setNoImgMark(bool noMark) { m_noImgMark = noMark; }
    void setShowAddBtn(bool show) { m_showAddBtn = show; }
    void setHideDeleteButton(bool hide);

    // Given media: the grid reloads, but neither resizes nor tells the owner.
    void setImages(const QList<QImage> &images);
    void setMovieFileInfo(const KorvaFileInfoPtr &video);

    QList<QImage> oringinalImages() const { return m_originalImages; }
    QList<QImage> images() const { return m_images; }
    QList<QImage> items() const { return m_items; }
    KorvaFileInfoPtr movieFileInfo() const { return m_movieFileInfo; }
    bool hasMovieFile() const;

    // The add action: the camera and album sheet, or the picture picker with `shieldAddVedio`.
    void addVideoOrImage();
    void addImageAtCell(ComposeAddImageCell *cell) override;

    // Results of the sheet, as it hands them over.
    void addPictures(const QList<QImage> &pictures);
    // A camera or album video: converted to MPEG-4 and checked for its size and length first.
    // The conversion shows its progress over the grid and may be cancelled there. With
    // `ownsSource` (the camera's file) the source is removed once converted or refused.
    void takeVideo(const QUrl &video, bool ownsSource = false);
    void removePictureAt(int index);
    void pictureEditedAt(int index, const QImage &edited);
    // Opens the image browser on a picture, or plays the video.
    void openCellAt(int index);

    // The cells in order, for the owner's tests and the browser's zoom.
    QList<QWidget *> cells() const;
    QRect cellRectInScreen(int index) const;
    bool isConvertingVideo() const { return m_conversion && !m_conversion->currentState().isFinished(); }
    LongTaskPtr conversionTask() const { return m_conversion; }
    void refreshFrame();
    // The height of the rows the media need now.
    double gridHeight() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void reloadData();
    void layoutCells();
    void refreshView(bool added);
    void showMessage(const QString &text);
    void pickPicturesOnly();
    void acceptConvertedVideo(const QUrl &output);
    void showVideo();
    platform::ViewController *hostScreen() const;

    QList<QImage> m_items;
    QList<QImage> m_originalImages;
    QList<QImage> m_images;
    KorvaFileInfoPtr m_movieFileInfo;
    qint64 m_limitCount = 6;
    bool m_hideDeleteButton = false;
    bool m_hideAddButton = false;
    bool m_shieldAddVedio = false;
    bool m_noImgMark = false;
    bool m_showAddBtn = false;
    bool m_lockBrowsePhoto = false;
    QPointer<QObject> m_parentVC;
    std::function<void()> m_beginChooseImageBlock;
    RectBlock m_didAddImage;
    RectBlock m_didDeleteImage;
    QList<QPointer<QWidget>> m_cells;
    LongTaskPtr m_conversion;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
