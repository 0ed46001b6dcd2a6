/*
 * Shows a picture in a scroll view and keeps its zoom within limits worked out from the view's and
 * the picture's sizes. Once viewDidLoad has built the views, a new picture and a layout pass both
 * go through refreshImageView, which returns to scale 1, finds the limits and fits at the minimum.
 * Pinches and fits at a minimum other than 1 go through setZoomScale, which clamps, resizes the
 * frame and re-centres. Each centring ends in the subclass hook setup.
 */
#include "Media/Screens/Editor/ImageEditorBaseViewController.h"

#include "Controls/Style/Palette.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/GestureRecognizer.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/ViewUtilities.h"

#include <QGraphicsOpacityEffect>

#include <algorithm>

using platform::GestureRecognizer;

ImageEditorBaseViewController::ImageEditorBaseViewController(QObject *parent) : KorvaViewController(parent)
{
    setHidesBottomBarWhenPushed(true);
}

ImageEditorBaseViewController::~ImageEditorBaseViewController()
{
    // The scroll view keeps this object as its delegate, so the link is cut before the object
    // goes. The guarded pointer is null if the view went first.
    if (m_scrollView)
        m_scrollView->setDelegate(nullptr);
}

void ImageEditorBaseViewController::setOriginalImage(const QImage &image)
{
    m_originalImage = image;
    // Before viewDidLoad there is nothing to fit; the stored picture is picked up by the first
    // layout pass.
    if (m_imageView)
        refreshImageView();
}

void ImageEditorBaseViewController::viewDidLoad()
{
    KorvaViewController::viewDidLoad();
    QWidget *root = view();
    platform::setBackgroundColor(root, Palette::color(PaletteRole::Black));

    m_contentView = new QWidget(root);
    m_contentView->setObjectName(QStringLiteral("contentView"));
    m_contentView->setGeometry(root->rect());

    m_scrollView = new platform::ScrollView(m_contentView);
    m_scrollView->setObjectName(QStringLiteral("scrollView"));
    m_scrollView->setGeometry(m_contentView->rect());
    m_scrollView->setShowsHorizontalScrollIndicator(false);
    m_scrollView->setShowsVerticalScrollIndicator(false);
    m_scrollView->setBounces(true);
    m_scrollView->setDelegate(this);

    m_imageView = new platform::ImageView(m_scrollView);
    m_imageView->setObjectName(QStringLiteral("imageView"));
    m_imageView->setContentMode(platform::ImageView::ContentMode::ScaleAspectFill);
    m_scrollView->setFrameInContent(m_imageView, QRectF(m_scrollView->rect()));

    m_pinch = new platform::PinchGestureRecognizer(m_scrollView);
    // The gesture's scale counts from the start of the pinch, so it multiplies the zoom saved at
    // Began: from 0.5, a spread of 1.5 asks for 0.75. Multiplying the current zoom would compound
    // at every change.
    m_pinch->setAction([this](GestureRecognizer &gesture) {
        if (m_imageView->image().isNull())
            return;
        if (gesture.state() == GestureRecognizer::State::Began)
            m_pinchStartScale = m_zoomScale;
        if (gesture.state() == GestureRecognizer::State::Began || gesture.state() == GestureRecognizer::State::Changed)
            setZoomScale(m_pinchStartScale * m_pinch->scale());
    });
}

void ImageEditorBaseViewController::viewDidLayoutSubviews()
{
    if (!m_contentView)
        return;
    // The views follow the screen's size, as flexible width and height would.
    m_contentView->setGeometry(view()->rect());
    m_scrollView->setGeometry(m_contentView->rect());
    m_scrollView->setContentSize(m_scrollView->size());
    refreshImageView();
}

void ImageEditorBaseViewController::refreshImageView()
{
    if (!m_imageView)
        return;
    // The image goes in first because the last step gives up when the view has none. The frame is
    // then sized at scale 1, which the fit counts on.
    m_imageView->setImage(m_originalImage);
    resetZoomScale();
    resetImageViewFrame();
    resetZoomScaleWithAnimate(false);
}

void ImageEditorBaseViewController::resetZoomScale()
{
    m_zoomScale = 1;
}

void ImageEditorBaseViewController::resetImageViewFrame()
{
    const QSizeF size = QSizeF(m_originalImage.size()) * m_zoomScale;
    m_scrollView->setFrameInContent(m_imageView, QRectF(m_scrollView->frameInContent(m_imageView).topLeft(), size));
    m_scrollView->setContentSize(size);
}

void ImageEditorBaseViewController::resetZoomScaleWithAnimate(bool animated)
{
    (void)animated; // the fitted view comes at once; a pinch follows the fingers anyway
    if (m_imageView->image().isNull())
        return;
    // Without limits the picture stays at scale 1, uncentred, and setup is not called.
    if (!ImageEditorZoomLogic::zoomLimits(m_scrollView->size(), m_originalImage.size(), &m_limits))
        return;
    // After refreshImageView the scale and frame already stand at 1, so only the position is left
    // to set.
    if (m_limits.minimum == 1)
        centerImageView();
    else
        setZoomScale(m_limits.minimum);
}

void ImageEditorBaseViewController::setZoomScale(double scale)
{
    if (!m_imageView || m_originalImage.isNull())
        return;
    // std::clamp needs the minimum to be no greater than the maximum.
    applyZoom(std::clamp(scale, m_limits.minimum, m_limits.maximum));
    scrollViewDidZoom();
}

// Resizes around a fixed top-left corner, so the caller must re-centre afterwards. A 4000 by 3000
// picture at 0.1 gets a 400 by 300 frame.
void ImageEditorBaseViewController::applyZoom(double scale)
{
    m_zoomScale = scale;
    const QSizeF size = QSizeF(m_originalImage.size()) * scale;
    m_scrollView->setContentSize(size);
    m_scrollView->setFrameInContent(m_imageView, QRectF(m_scrollView->frameInContent(m_imageView).topLeft(), size));
}

void ImageEditorBaseViewController::scrollViewDidZoom()
{
    centerImageView();
}

void ImageEditorBaseViewController::centerImageView()
{
    const QPointF origin = ImageEditorZoomLogic::centredOrigin(m_scrollView->size(), m_originalImage.size(), m_zoomScale);
    m_scrollView->setFrameInContent(m_imageView, QRectF(origin, m_scrollView->frameInContent(m_imageView).size()));
    // A setup that calls setZoomScale or centerImageView would come straight back here without
    // end.
    setup();
}

QRectF ImageEditorBaseViewController::imageFrame() const
{
    return m_imageView ? m_scrollView->frameInContent(m_imageView) : QRectF();
}

void ImageEditorBaseViewController::backButtonClick()
{
    dismissViewController(true);
}

void ImageEditorBaseViewController::hide()
{
    QWidget *root = view();
    auto *effect = new QGraphicsOpacityEffect(root);
    effect->setOpacity(1);
    root->setGraphicsEffect(effect);
    // The controller may be destroyed during the quarter-second fade, so the callback checks a
    // guarded pointer.
    QPointer<ImageEditorBaseViewController> self(this);
    platform::Animation::animate(effect, "opacity", 0.0, 0.25, platform::Animation::Curve::EaseOut, [self](bool) {
        if (!self)
            return;
        self->removeFromParentViewController();
        if (QWidget *v = self->view())
            v->setParent(nullptr);
    });
}
