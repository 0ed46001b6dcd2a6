#include "Media/Screens/Editor/QXImageEditMaskViewController.h"

#include "Media/Services/Picker/PhotoAlbum.h"
#include "Controls/Style/Palette.h"
#include "Account/Services/AccountManager.h"
#include "Account/Services/LoginManager.h"
#include "Core/Setting/SettingManager.h"
#include "Points/Services/Marks/MarkPointNotes.h"
#include "Media/Screens/Editor/QXImageOverlayView.h"
#include "Share/ShareRoutes.h"
// The doodle overlay's header holds a guarded pointer to its menu, which needs the whole type.
#include "Media/Screens/Overlays/QXCanvasMenuView.h"
#include "Media/Screens/Overlays/QXCanvasOverlayView.h"
#include "Media/Screens/Overlays/QXTrackOverlayView.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/GestureRecognizer.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewUtilities.h"
#include "Share/Services/ShareData/ShareData.h"
#include "Tracks/Services/Model/KorvaTrackData.h"
#include "Tracks/Services/Model/TrackPointData.h"

#include <QPainter>

namespace {

// The photo view paints a copy about twice the screen's size: a 12-megapixel photo scaled at
// every paint would cost frames. The full photo is kept for the picture.
constexpr int kQXImageEditMaskDisplaySide = 1600;

QImage displayCopyOf(const QImage &photo)
{
    if (photo.width() <= kQXImageEditMaskDisplaySide && photo.height() <= kQXImageEditMaskDisplaySide)
        return photo;
    return photo.scaled(kQXImageEditMaskDisplaySide, kQXImageEditMaskDisplaySide, Qt::KeepAspectRatio,
                        Qt::SmoothTransformation);
}

} // namespace

QXImageEditMaskViewController::QXImageEditMaskViewController(const QImage &image, unsigned maskOption, QObject *parent)
    : KorvaViewController(parent)
    , m_originImage(image)
    , m_option(maskOption)
{
}

QXImageEditMaskViewController::QXImageEditMaskViewController(const QImage &image, const TrackPointDataPtr &trackPoint,
                                                             QObject *parent)
    : QXImageEditMaskViewController(image, QXImageEditMaskLogic::TrackWatermark, parent)
{
    m_trackPoint = trackPoint;
}

QXImageEditMaskViewController::QXImageEditMaskViewController(const QImage &image, const KorvaTrackDataPtr &trackData,
                                                             QObject *parent)
    : QXImageEditMaskViewController(image, QXImageEditMaskLogic::TrackWatermark, parent)
{
    m_trackData = trackData;
}

QXImageEditMaskViewController::~QXImageEditMaskViewController()
{
    if (m_overlayView)
        m_overlayView->setDelegate(nullptr);
}

void QXImageEditMaskViewController::setTrackPoint(const TrackPointDataPtr &trackPoint)
{
    m_trackPoint = trackPoint;
    if (auto *watermark = qobject_cast<QXTrackOverlayView *>(m_overlayView.data()))
        watermark->setTrackPoint(trackPoint);
}

void QXImageEditMaskViewController::setTrackData(const KorvaTrackDataPtr &trackData)
{
    m_trackData = trackData;
    if (auto *watermark = qobject_cast<QXTrackOverlayView *>(m_overlayView.data()))
        watermark->setTrackData(trackData);
}

void QXImageEditMaskViewController::viewDidLoad()
{
    KorvaViewController::viewDidLoad();
    platform::setBackgroundColor(view(), Palette::color(PaletteRole::Black));

    m_contentView = new QWidget(view());
    platform::setBackgroundColor(m_contentView, Palette::color(PaletteRole::Black));

    m_baseImageView = new platform::ImageView(displayCopyOf(m_originImage), m_contentView);
    m_baseImageView->setContentMode(platform::ImageView::ContentMode::ScaleAspectFit);

    switch (m_option) {
    case QXImageEditMaskLogic::Sticker:
        m_overlayView = new QXImageOverlayView(m_contentView);
        break;
    case QXImageEditMaskLogic::TrackWatermark: {
        auto *watermark = new QXTrackOverlayView(m_contentView);
        watermark->setTrackData(m_trackData);
        watermark->setTrackPoint(m_trackPoint);
        m_overlayView = watermark;
        break;
    }
    case QXImageEditMaskLogic::Doodle:
        m_overlayView = new QXCanvasOverlayView(m_contentView);
        break;
    default:
        break;
    }
    if (m_overlayView)
        m_overlayView->setDelegate(this);
    layoutContent();
    m_contentView->show();
}

void QXImageEditMaskViewController::viewWillAppear(bool animated)
{
    KorvaViewController::viewWillAppear(animated);
    platform::NavigationController *navigation = navigationController();
    if (!navigation)
        return;
    // Also on a stack the global hooks leave alone.
    navigation->setNavigationBarHidden(true, animated);
    // A swipe from the edge would be taken for drawing or moving the sticker.
    navigation->interactivePopGestureRecognizer()->setShouldBegin([](platform::GestureRecognizer &) { return false; });
}

void QXImageEditMaskViewController::viewDidAppear(bool animated)
{
    KorvaViewController::viewDidAppear(animated);
    if (m_overlayView)
        m_overlayView->reloadData();
}

void QXImageEditMaskViewController::viewWillDisappear(bool animated)
{
    KorvaViewController::viewWillDisappear(animated);
    // The screen that comes next (the share screen, or the one beneath) has its bar back; its
    // own appearance sets the back-swipe's answer again.
    if (platform::NavigationController *navigation = navigationController())
        navigation->setNavigationBarHidden(false, animated);
}

void QXImageEditMaskViewController::viewDidLayoutSubviews()
{
    KorvaViewController::viewDidLayoutSubviews();
    layoutContent();
}

void QXImageEditMaskViewController::layoutContent()
{
    if (!m_contentView)
        return;
    m_contentView->setGeometry(view()->rect());
    const QRectF frame = QXImageEditMaskLogic::photoFrame(m_contentView->size(), m_option);
    m_baseImageView->setGeometry(frame.toRect());
    if (m_overlayView)
        m_overlayView->setGeometry(m_contentView->rect());
}

QRectF QXImageEditMaskViewController::caculateEditRect() const
{
    const QRectF frame = m_baseImageView ? QRectF(m_baseImageView->geometry()) : QRectF();
    return QXImageEditMaskLogic::caculateEditRect(frame, m_originImage.size(), !m_originImage.isNull());
}

QImage QXImageEditMaskViewController::captureImage()
{
    const QRectF editRect = caculateEditRect();
    if (m_originImage.isNull() || editRect.isEmpty())
        return {};
    if (m_overlayView)
        m_overlayView->prepareSnapshotImage();
    // The photo at its own size, with the overlay drawn over it scaled from the screen's
    // rectangle of the photo onto the photo's pixels: never a screen-sized capture.
    QImage picture = m_originImage.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(1);
    if (m_overlayView) {
        QPainter painter(&picture);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        painter.setTransform(QXImageEditMaskLogic::areaToPhoto(editRect, picture.size()));
        // The clip keeps the picture to the photo (a source region would not survive the
        // painter's scaling), so the sticker bar and whatever overhangs the photo stay out.
        painter.setClipRect(editRect);
        m_overlayView->render(&painter, m_overlayView->pos(), QRegion(), QWidget::DrawChildren);
    }
    if (m_overlayView)
        m_overlayView->endSnapshotImage();
    const QImage result =
        picture.convertToFormat(m_originImage.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    // An edited picture carries no position of its own.
    if (SettingManager::defaultManager().enableAutoSaveImage())
        PhotoAlbum::saveToPhotoLibraryWithMetadata(result, {}, PhotoAlbum::Origin::Picked, {});
    return result;
}

std::optional<QRectF> QXImageEditMaskViewController::editRectForOverlayView(QXBaseOverlayView *)
{
    return caculateEditRect();
}

void QXImageEditMaskViewController::overlayViewBackButtonDidPressed(QXBaseOverlayView *, QWidget *)
{
    dismiss();
}

void QXImageEditMaskViewController::overlayViewDoneButtonDidPressed(QXBaseOverlayView *, QWidget *)
{
    const QImage picture = captureImage();
    // The completion may close screens beneath; keep what dismissing needs first.
    QPointer<QXImageEditMaskViewController> self(this);
    if (!picture.isNull() && m_editCompletion)
        m_editCompletion(picture);
    if (self)
        dismiss();
}

void QXImageEditMaskViewController::overlayViewShareButtonDidPressed(QXBaseOverlayView *, QWidget *)
{
    if (!AccountManager::hasLoggedIn()) {
        LoginManager::showUnLoggedAlertOpeningLogin();
        return;
    }
    const QImage picture = captureImage();
    if (picture.isNull())
        return;
    auto share = std::make_shared<ShareData>();
    share->shareText = KRLocalizedString(QStringLiteral("水印分享"));
    share->shareTitle = share->shareText;
    share->shareImage = picture;
    share->shareContent = picture;
    share->shareType = 2; // the picture itself
    share->dynamicType = ShareData::Image;
    ShareRoutes::ShareScreenRequest request;
    request.data = share;
    request.shareType = 2;
    // The editor stays beneath the share screen.
    ShareRoutes::shared().openShareScreen(this, request);
}

void QXImageEditMaskViewController::dismiss()
{
    platform::NavigationController *navigation = navigationController();
    const TrackPointDataPtr point = m_trackPoint;
    auto announce = [point] {
        if (!point)
            return;
        platform::NotificationCenter::defaultCenter().post(ShowAddNewMarkPointAnimationNote{point});
    };
    if (navigation && navigation->viewControllers().size() == 1 && navigation->presentingViewController()) {
        navigation->dismissViewController(true, announce);
        return;
    }
    if (navigation && navigation->viewControllers().size() > 1)
        navigation->popViewController(true);
    else if (presentingViewController())
        dismissViewController(true);
    announce();
}
