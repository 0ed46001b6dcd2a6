/*
 * Shows a position as a map picture that fills the bubble, with the place name on a strip laid
 * over its bottom edge. The base cell's setMessage comes first and supplies the bubble, the
 * content origin and the size. The map view and the strip are created once and reused, and each
 * new position asks StaticMapThumbnail for the picture of its coordinate. The strip is a child of
 * the map, so it moves, hides and is clipped with it.
 */
#include "Messaging/Screens/Chat/Cells/LocationMessageCell.h"

#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Messaging/Screens/Chat/Cells/MessageBubbleButton.h"
#include "Messaging/Kit/Chat/MapThumbnail/StaticMapThumbnail.h"
#include "Platform/UI/ImageView.h"

#include <QLoggingCategory>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>

namespace {

Q_LOGGING_CATEGORY(lcLocationCell, "pendari.chat.cells")

constexpr double kTitleHeight = 20;
constexpr double kCornerRadius = 5;

// The map picture with its corners rounded, as the bubble's content.
class RoundedMapView : public platform::ImageView
{
public:
    using platform::ImageView::ImageView;

protected:
    // The place name's strip is a child: the mask rounds its corners with the picture's.
    void resizeEvent(QResizeEvent *event) override
    {
        platform::ImageView::resizeEvent(event);
        QPainterPath outline;
        outline.addRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
        // A mask is a region of whole pixels that also cuts child widgets, which the clip in
        // paintEvent can't do. It follows the view's size, so it is rebuilt at each resize.
        setMask(QRegion(outline.toFillPolygon().toPolygon()));
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
        p.setClipPath(clip);
        // The pale ground goes down first, so the row has a visible shape while there is no
        // picture.
        p.fillRect(rect(), Palette::color(PaletteRole::FillPale));
        if (!image().isNull())
            p.drawImage(imageRect(), image());
    }
};

// The place name on a dimmed strip along the bottom of the map.
class PlaceNameLabel : public QLabel
{
public:
    explicit PlaceNameLabel(QWidget *parent)
        : QLabel(parent)
    {
        setTextFormat(Qt::PlainText);
        setFont(KitStyle::font(FontRole::Caption));
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), Palette::color(PaletteRole::Dimming));
        p.setPen(Qt::white);
        p.setFont(font());
        // The name is shortened at paint time from the current width, so text() keeps the full
        // name and a resize needs no extra work.
        const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, width());
        p.drawText(rect(), int(Qt::AlignLeft | Qt::AlignVCenter), shown);
    }
};

} // namespace

LocationMessageCell::LocationMessageCell(quint8 cellStyle, const QSizeF &sizeLimit, const QString &reuseIdentifier,
                                         QWidget *parent)
    : MessageCell(cellStyle, sizeLimit, reuseIdentifier, parent)
{
}

void LocationMessageCell::setMessage(const KorvaIMMessagePtr &message)
{
    MessageCell::setMessage(message);
    if (!message)
        return;
    // The body is cast only for type 1, and the cast itself gives null for a body of another
    // class, so both mismatches end in the branch below.
    const auto body = message->messageHeader().messageType == 1
                          ? std::dynamic_pointer_cast<MessagePositionBody>(message->body())
                          : nullptr;
    if (!body) {
        qCWarning(lcLocationCell) << "position cell given a message of type" << message->messageHeader().messageType;
        if (m_map)
            m_map->hide();
        updateMessageStatus();
        return;
    }
    if (!m_map) {
        m_map = new RoundedMapView(bubbleView());
        m_map->setContentMode(platform::ImageView::ContentMode::ScaleAspectFill);
        setMesageContentView(m_map);
    }
    if (!m_titleLabel) {
        m_titleLabel = new PlaceNameLabel(m_map);
    }
    const KorvaIMPosInfo &position = body->position;
    StaticMapThumbnail::setImageWithCoordinate(m_map, position.coordinate);

    const QPointF origin = originalOfMessageContentViewInBubble();
    const QSizeF size = contentSize();
    m_map->setGeometry(QRectF(origin, size).toRect());
    m_map->show();
    // A missing name and an empty one are treated alike: the strip is hidden, so no bare dimmed
    // band lies over the map.
    const QString place = position.placeName.value_or(QString());
    m_titleLabel->setText(place);
    // The strip is placed in the map's own coordinates: in a map of 180 by 180 it covers y from
    // 160 to 180.
    m_titleLabel->setGeometry(QRectF(0, size.height() - kTitleHeight, size.width(), kTitleHeight).toRect());
    m_titleLabel->setVisible(!place.isEmpty());
    updateMessageStatus();
}
