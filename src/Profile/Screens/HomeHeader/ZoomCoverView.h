#pragma once

#include "Platform/UI/ImageView.h"

#include <QPointer>
#include <QRectF>

class QGraphicsOpacityEffect;

namespace platform {
class ScrollView;
}

// The cover picture at the top of a user's home. Pulling the page's list down past its top
// stretches the cover so that it keeps filling the space above the content; a normal scroll
// leaves it alone.
class ZoomCoverView : public platform::ImageView
{
    Q_OBJECT
public:
    explicit ZoomCoverView(const QRectF &frame = {}, QWidget *parent = nullptr);
    ~ZoomCoverView() override;

    QImage originalImage() const { return m_originalImage; }
    void setOriginalImage(const QImage &image);
    platform::ImageView *backgroundImageView() const { return m_backgroundImageView; }
    // The height at the first layout; the stretch grows from it.
    float originalHeight() const { return m_originalHeight; }
    // Kept for callers; setting it does nothing else.
    qint64 imageId() const { return m_imageId; }
    void setImageId(qint64 imageId) { m_imageId = imageId; }
    QWidget *backgroundGlassView() const { return m_backgroundGlassView; }
    void setBackgroundGlassView(QWidget *view) { m_backgroundGlassView = view; }

    // While pulled, the picture above the owner's top edge, drawn under the owner in the
    // owner's parent (the page's list), since the owner clips the cover to itself.
    platform::ImageView *overflowView() const { return m_overflowView; }

    // The frame as last set, before rounding to whole points.
    QRectF frame() const { return m_frame; }
    void setFrame(const QRectF &frame);

    void zoomCoverWillBeginScroll(platform::ScrollView *scrollView) {}
    void zoomCoverDidScroll(platform::ScrollView *scrollView);
    // The same with the scroll's numbers, for hosts that track them themselves.
    void zoomCoverDidScroll(float contentOffsetY, float topInset);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    float screenWidth() const;
    void placeOverflow(bool pulled);

    QImage m_originalImage;
    platform::ImageView *m_backgroundImageView = nullptr;
    QGraphicsOpacityEffect *m_backgroundOpacity = nullptr;
    float m_originalHeight = 0;
    qint64 m_imageId = 0;
    QPointer<QWidget> m_backgroundGlassView;
    QPointer<platform::ImageView> m_overflowView;
    QRectF m_frame;
};
