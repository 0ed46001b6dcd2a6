#pragma once

#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QTransform>

// The photo editor's geometry, without widgets: where the photo is shown on the screen and how
// what lies over it maps onto the photo's own pixels.
class QXImageEditMaskLogic
{
public:
    // The overlay kinds the editor is made with; the numbers are the callers'.
    enum Option : unsigned { Sticker = 0, TrackWatermark = 1, Doodle = 2 };
    // The sticker overlay keeps its strip and buttons in a bar this high under the photo.
    static constexpr double kStickerBarHeight = 120;

    // `size` scaled to fit `box` with its aspect ratio kept; unchanged when either is empty.
    static QSizeF fitSize(const QSizeF &size, const QSizeF &box);
    // The frame of the photo view in a picture area of `content`: all of it, or all but the
    // sticker bar for the sticker overlay.
    static QRectF photoFrame(const QSizeF &content, unsigned option);
    // Where the photo is actually shown in `frame`: its size fitted and centred there; the frame
    // itself when there is no photo.
    static QRectF caculateEditRect(const QRectF &frame, const QSizeF &imageSize, bool hasImage);
    // Maps picture-area points onto the photo's pixels: `editRect` onto the whole photo. The
    // identity when the rectangle or the photo is empty.
    static QTransform areaToPhoto(const QRectF &editRect, const QSize &photoSize);
};
