/*
 * Shows a profile picture as a circle or a rounded square, with an optional gender badge. A
 * profile supplies the placeholder and then the picture id; the placeholder is shown at once, and
 * the loader's callbacks later swap m_shown and ask for a repaint. paintEvent works from m_shown,
 * m_style and m_genderImage, so a method that changes one of them must also call update.
 */
#include "Messaging/Chat/Cells/KorvaIMProfileButton.h"

#include "Controls/Images/ImageCanvas.h"
#include "Core/Network/RemoteImage/ButtonRemoteImage.h"
#include "Controls/Icons/Icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>

KorvaIMProfileButton::KorvaIMProfileButton(const QRectF &frame, QWidget *parent)
    : KorvaIMProfileButton(frame, 1, parent)
{
}

// m_shown copies m_placeholder, so the class must declare m_placeholder first: members are
// initialised in declaration order. A negative border width becomes 0, which draws no ring.
KorvaIMProfileButton::KorvaIMProfileButton(const QRectF &frame, double effectBorderWidth, QWidget *parent)
    : QAbstractButton(parent)
    , m_borderWidth(std::max(0.0, effectBorderWidth))
    , m_placeholder(Icons::image(IconId::DefaultAvatar, 40))
    , m_shown(m_placeholder)
{
    setFocusPolicy(Qt::NoFocus);
    setFrame(frame);
}

void KorvaIMProfileButton::setStyle(quint64 style)
{
    m_style = style;
    update();
}

void KorvaIMProfileButton::setFrame(const QRectF &frame)
{
    setGeometry(frame.toRect());
    roundAffect();
}

// The width decides the square: a 60 by 40 frame becomes 60 by 60. An empty widget is left as it
// is.
void KorvaIMProfileButton::roundAffect()
{
    if (width() == 0 || height() == 0)
        return;
    if (width() != height())
        resize(width(), width());
    update();
}

void KorvaIMProfileButton::setProfileInfo(const std::shared_ptr<KorvaIMProfileBasicInfoProtocol> &profile)
{
    m_profileInfo = profile;
    if (!profile) {
        setImageID(0);
        return;
    }
    // The placeholder must be in place before setImageID, which passes m_placeholder on. A null
    // one leaves the previous placeholder in use.
    const QImage placeholder = profile->placeHolderImage();
    if (!placeholder.isNull())
        m_placeholder = placeholder;
    setImageID(profile->picID());
}

void KorvaIMProfileButton::setImageID(qint64 fileId)
{
    m_imageID = fileId;
    setUpImageWithpicId(fileId, m_placeholder);
}

void KorvaIMProfileButton::setUpImageWithpicId(qint64 picId, const QImage &placeholder)
{
    m_shown = placeholder;
    update();
    // If a callback runs after the button is gone, this pointer reads null and the callback does
    // nothing.
    QPointer<KorvaIMProfileButton> self(this);
    // The loader cancels the previous load of this button, so a late picture of an earlier
    // profile never replaces the current one.
    ButtonRemoteImage::setImageWithFileId(
        *this, picId, placeholder, kPictureSpec,
        [self](const RemoteImageReply *, const QImage &image) {
            if (!self || image.isNull())
                return;
            self->m_shown = image;
            self->update();
        },
        [self](const RemoteImageReply *, const QString &) {
            if (!self)
                return;
            self->m_shown = self->m_placeholder;
            self->update();
        });
}

void KorvaIMProfileButton::setGender(qint64 gender)
{
    m_gender = gender;
    if (gender == 1)
        m_genderImage = Icons::image(IconId::GenderMale, 13);
    else if (gender == 2)
        m_genderImage = Icons::image(IconId::GenderFemale, 13);
    else
        m_genderImage = QImage();
    update();
}

QRectF KorvaIMProfileButton::genderRect() const
{
    if (m_genderImage.isNull())
        return {};
    const QSizeF size = image_canvas::pointSize(m_genderImage);
    // The badge's lower right corner sits at 98% of each side: on a button 60 wide, a badge 13
    // wide starts at about 58.8 - 13 = 45.8.
    const float right = float(width()) * 0.98f;
    const float bottom = float(height()) * 0.98f;
    return QRectF(right - size.width(), bottom - size.height(), size.width(), size.height());
}

QPainterPath KorvaIMProfileButton::clipPath() const
{
    QPainterPath path;
    const QRectF bounds(rect());
    if (m_style == 0)
        path.addEllipse(bounds);
    else
        path.addRoundedRect(bounds, width() / 9.0, width() / 9.0);
    return path;
}

void KorvaIMProfileButton::paintEvent(QPaintEvent *)
{
    if (width() == 0 || height() == 0)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!m_shown.isNull()) {
        p.save();
        p.setClipPath(clipPath());
        // Aspect fill: the picture covers the square, cut at its longer sides.
        const QSizeF image = image_canvas::pointSize(m_shown);
        // The larger ratio wins: an 80 by 40 picture on a square of 40 gets scale 1 and starts at
        // x = -20, losing 20 on each side.
        const double scale = std::max(width() / image.width(), height() / image.height());
        const QSizeF drawn = image * scale;
        p.drawImage(QRectF(QPointF((width() - drawn.width()) / 2, (height() - drawn.height()) / 2), drawn), m_shown);
        // Lifting the clip here keeps the ring and the badge from being cut by the picture's
        // shape.
        p.restore();
    }
    if (m_style == 0 && m_borderWidth > 0) {
        p.setPen(QPen(Qt::white, m_borderWidth));
        p.setBrush(Qt::NoBrush);
        // A stroke straddles its path, so an inset of half its width keeps it inside the widget:
        // width 2 gives 1.
        const double inset = m_borderWidth / 2;
        p.drawEllipse(QRectF(rect()).adjusted(inset, inset, -inset, -inset));
    }
    if (!m_genderImage.isNull())
        p.drawImage(genderRect(), m_genderImage);
}
