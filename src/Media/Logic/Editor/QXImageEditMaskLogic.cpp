/*
 * Fits a photo into its view and maps points over it to photo pixels, with no state kept. Each
 * result can feed the next: the view's rectangle, the fitted photo inside it, then the transform.
 */
#include "Media/Logic/Editor/QXImageEditMaskLogic.h"

QSizeF QXImageEditMaskLogic::fitSize(const QSizeF &size, const QSizeF &box)
{
    const double w = size.width(), h = size.height(), boxW = box.width(), boxH = box.height();
    if (w == 0 || h == 0 || boxW == 0 || boxH == 0)
        return size;
    // The larger ratio marks the tighter side: 400x200 into 100x100 compares 4 with 2, so the
    // width fills the box and the result is 100x50.
    if (w / boxW > h / boxH)
        return {boxW, h / w * boxW};
    return {w / h * boxH, boxH};
}

QRectF QXImageEditMaskLogic::photoFrame(const QSizeF &content, unsigned option)
{
    const double bar = option == Sticker ? kStickerBarHeight : 0;
    return QRectF(0, 0, content.width(), qMax(0.0, content.height() - bar));
}

QRectF QXImageEditMaskLogic::caculateEditRect(const QRectF &frame, const QSizeF &imageSize, bool hasImage)
{
    if (!hasImage)
        return frame;
    const QSizeF fitted = fitSize(imageSize, frame.size());
    const double dx = (frame.width() - fitted.width()) / 2;
    const double dy = (frame.height() - fitted.height()) / 2;
    return frame.adjusted(dx, dy, -dx, -dy);
}

QTransform QXImageEditMaskLogic::areaToPhoto(const QRectF &editRect, const QSize &photoSize)
{
    if (editRect.isEmpty() || photoSize.isEmpty())
        return {};
    const double sx = photoSize.width() / editRect.width();
    const double sy = photoSize.height() / editRect.height();
    // QTransform applies the operation added last first, so the rectangle's corner moves to the
    // origin before the scaling.
    return QTransform::fromScale(sx, sy).translate(-editRect.x(), -editRect.y());
}
