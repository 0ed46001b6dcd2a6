#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QStringList>
#include <QTransform>

#include <optional>

// The one sticker of the sticker overlay, without widgets: its centre, size and rotation in the
// sticker area, and the one-finger gestures that move, scale and turn it.
class QXOverlayStickerLogic
{
public:
    // What the current one-finger gesture does.
    enum MoveAction : unsigned { None = 0, Move = 1, ScaleRotate = 2 };
    // A sticker frame before any image is chosen, and both handles' size.
    static constexpr double kDefaultSide = 200;
    static constexpr double kHandleSide = 50;
    // Pixels per point of the screen pictures are made for.
    static constexpr double kScreenScale = 2;

    // Shown afresh for an image of `imageSize` points: upright, at the image's size divided by
    // the screen scale, centred in `area`.
    void show(const QSizeF &imageSize, const QRectF &area);
    void hide() { m_shown = false; }
    bool isShown() const { return m_shown; }

    QPointF center() const { return m_center; }
    QSizeF size() const { return m_size; }
    // In radians, clockwise on the screen.
    double rotation() const { return m_rotation; }
    // Sticker coordinates (0,0)-(width,height) into the area's.
    QTransform transform() const;
    QPointF topLeft() const;
    QPointF bottomRight() const;
    // The upright box around the turned sticker.
    QRectF frame() const;
    // The handles, centred on the top left and the bottom right corners.
    QRectF cancelHandleFrame() const;
    QRectF dragHandleFrame() const;

    // An offset of exactly (0, 0) changes nothing.
    void translate(const QPointF &offset);
    // The finger on the drag handle at `finger`: the sticker turns towards it (less 45 degrees)
    // and keeps the aspect ratio of `imageSize` (the default frame without an image) with its
    // diagonal the distance from the top left corner to the finger. (0, 0) changes nothing.
    void scaleRotate(const QPointF &finger, const QSizeF &imageSize);

    // What a gesture starting at `finger` does: scale and turn on the drag handle, move inside
    // the sticker but off the remove handle, else `current`.
    MoveAction actionForGestureAt(const QPointF &finger, MoveAction current) const;

    // The sticker names of a property list (a JSON array of image names); nothing when the
    // file is missing or not such a list.
    static std::optional<QStringList> readMaskList(const QString &path);

private:
    bool m_shown = false;
    QPointF m_center;
    QSizeF m_size{kDefaultSide, kDefaultSide};
    double m_rotation = 0;
};
