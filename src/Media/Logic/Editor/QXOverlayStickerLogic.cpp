/*
 * Keeps one sticker as a centre, a size and an angle, and derives the rest from them. transform()
 * combines the three into a matrix, and the corners, the frame and both handles are read through
 * it, so they follow a gesture without being updated themselves. The mask list reader uses none of
 * this state.
 */
#include "Media/Logic/Editor/QXOverlayStickerLogic.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>

void QXOverlayStickerLogic::show(const QSizeF &imageSize, const QRectF &area)
{
    m_shown = true;
    m_rotation = 0;
    m_size = imageSize.isEmpty() ? QSizeF(kDefaultSide, kDefaultSide) : imageSize / kScreenScale;
    // The area's own origin is dropped, so the centre is local to the area: one of 300x400 at (20,
    // 50) gives (150, 200).
    m_center = QRectF(QPointF(0, 0), area.size()).center();
}

QTransform QXOverlayStickerLogic::transform() const
{
    QTransform t;
    t.translate(m_center.x(), m_center.y());
    t.rotateRadians(m_rotation);
    // The steps apply to a point in reverse order: the sticker's middle goes to the origin, is
    // turned there and then moves to the centre. Any other order would turn it about a corner or
    // the area's origin.
    t.translate(-m_size.width() / 2, -m_size.height() / 2);
    return t;
}

QPointF QXOverlayStickerLogic::topLeft() const
{
    return transform().map(QPointF(0, 0));
}

QPointF QXOverlayStickerLogic::bottomRight() const
{
    return transform().map(QPointF(m_size.width(), m_size.height()));
}

QRectF QXOverlayStickerLogic::frame() const
{
    return transform().mapRect(QRectF(QPointF(0, 0), m_size));
}

QRectF QXOverlayStickerLogic::cancelHandleFrame() const
{
    const QPointF c = topLeft();
    return QRectF(c.x() - kHandleSide / 2, c.y() - kHandleSide / 2, kHandleSide, kHandleSide);
}

QRectF QXOverlayStickerLogic::dragHandleFrame() const
{
    const QPointF c = bottomRight();
    return QRectF(c.x() - kHandleSide / 2, c.y() - kHandleSide / 2, kHandleSide, kHandleSide);
}

void QXOverlayStickerLogic::translate(const QPointF &offset)
{
    if (offset.isNull())
        return;
    m_center += offset;
}

void QXOverlayStickerLogic::scaleRotate(const QPointF &finger, const QSizeF &imageSize)
{
    if (finger.isNull())
        return;
    // Read before the angle and the size change, as the corner depends on both.
    const QPointF corner = topLeft();
    const QSizeF base = imageSize.isEmpty() ? QSizeF(kDefaultSide, kDefaultSide) : imageSize / kScreenScale;
    const double dx = finger.x() - corner.x();
    const double dy = finger.y() - corner.y();
    // atan2 turns as the arctangent of dy/dx plus a half turn left of the corner does, and
    // also straight above or below it.
    m_rotation = std::atan2(dy, dx) - M_PI / 4;
    const double d = std::hypot(dx, dy);
    // Scaling starts from the image's size, not the current one, so repeated moves do not
    // compound. A 30x40 base has a diagonal of 50; a finger 100 away gives 60x80.
    const double diagonal = std::hypot(base.width(), base.height());
    // The bounds change about the centre, which stays where it is.
    m_size = QSizeF(base.width() * d / diagonal, base.height() * d / diagonal);
}

QXOverlayStickerLogic::MoveAction QXOverlayStickerLogic::actionForGestureAt(const QPointF &finger,
                                                                           MoveAction current) const
{
    if (!m_shown)
        return current;
    // Tested first, so the drag handle wins where it overlaps the sticker or the other handle.
    if (dragHandleFrame().contains(finger))
        return ScaleRotate;
    if (!cancelHandleFrame().contains(finger) && frame().contains(finger))
        return Move;
    return current;
}

std::optional<QStringList> QXOverlayStickerLogic::readMaskList(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    if (!document.isArray())
        return std::nullopt;
    QStringList names;
    for (const QJsonValue &value : document.array()) {
        // Other entries are skipped, so an array without strings gives an empty list, not nullopt.
        if (value.isString())
            names << value.toString();
    }
    return names;
}
