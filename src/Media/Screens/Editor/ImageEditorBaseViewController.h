#pragma once

#include "Controls/Screens/KorvaViewController.h"
#include "Media/Logic/Editor/ImageEditorZoomLogic.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/ScrollView.h"

#include <QImage>
#include <QPointer>

namespace platform {
class PinchGestureRecognizer;
}

// One picture on black, fitted to the screen, zoomed with two fingers and panned. The base of
// picture editors: a subclass fills `setup` (called after every re-centring) and
// `saveButtonClick`; the location share pushes the class itself for its map picture. Every
// layout pass fits the picture afresh, so a size change returns to the fitted view.
class ImageEditorBaseViewController : public KorvaViewController, public platform::ScrollViewDelegate
{
    Q_OBJECT
public:
    explicit ImageEditorBaseViewController(QObject *parent = nullptr);
    ~ImageEditorBaseViewController() override;

    QImage originalImage() const { return m_originalImage; }
    // Set before the screen shows; a loaded screen fits the new picture at once.
    void setOriginalImage(const QImage &image);

    QWidget *contentView() const { return m_contentView; }
    platform::ScrollView *scrollView() const { return m_scrollView; }
    platform::ImageView *imageView() const { return m_imageView; }

    double zoomScale() const { return m_zoomScale; }
    // Clamped to the limits once they are set; re-centres as a pinch does.
    void setZoomScale(double scale);
    double minimumZoomScale() const { return m_limits.minimum; }
    double maximumZoomScale() const { return m_limits.maximum; }
    // The picture's frame in the scroll view's content.
    QRectF imageFrame() const;

    void refreshImageView();
    void resetZoomScale();
    void resetImageViewFrame();
    void resetZoomScaleWithAnimate(bool animated);
    void centerImageView();

    // For a presented editor.
    void backButtonClick();
    virtual void saveButtonClick() {}
    virtual void setup() {}
    // For an editor shown as a child screen: fades out, then leaves its parent.
    void hide();

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    // The zoom changed (a pinch, or fitting): re-centre.
    void scrollViewDidZoom();

private:
    void applyZoom(double scale);

    QImage m_originalImage;
    QPointer<QWidget> m_contentView;
    QPointer<platform::ScrollView> m_scrollView;
    QPointer<platform::ImageView> m_imageView;
    platform::PinchGestureRecognizer *m_pinch = nullptr;
    ImageEditorZoomLogic::Limits m_limits;
    double m_zoomScale = 1;
    double m_pinchStartScale = 1;
};
