/*
 * Draws an avatar and loads its picture by file id or web address. Both ways of loading put the
 * placeholder into m_shown first, and paintEvent() draws whatever m_shown holds when it runs, so a
 * reply only has to replace it and ask for a repaint. Size and style meet in roundAffect(), which
 * squares the frame and decides on the ring; it is reached from setFrame(), from setStyle() and,
 * through setStyle(), from each resize. The picture, tag and gender mark are placed by
 * imageRect(), which a subclass can override.
 */
#include "Messaging/Kit/Chat/Cells/KorvaIMProfileButton.h"

#include "Base/Images/ImageCanvas.h"
#include "Core/Network/HQHTTPRequestOperationManager.h"
#include "Core/Network/RemoteImage/ButtonRemoteImage.h"
#include "Controls/Icons/Icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QUrl>

namespace {

// Address pictures give up after this long; the placeholder stays.
constexpr int kAvatarUrlTimeoutMs = 5000;

} // namespace

KorvaIMProfileButton::KorvaIMProfileButton(const QRectF &frame, QWidget *parent)
    : KorvaIMProfileButton(frame, 1, parent)
{
}

// A negative ring width counts as 0, which means no ring. The call to setFrame() runs this class's
// own roundAffect(), as virtual calls in a constructor do not reach a subclass.
KorvaIMProfileButton::KorvaIMProfileButton(const QRectF &frame, double effectBorderWidth, QWidget *parent)
    : QAbstractButton(parent)
    , m_borderWidth(std::max(0.0, effectBorderWidth))
    , m_placeholder(Icons::image(IconId::DefaultAvatar, 40))
    , m_shown(m_placeholder)
{
    setFocusPolicy(Qt::NoFocus);
    setFrame(frame);
}

// Leaves the frame as given. Squaring waits for the resize event on showing, when a subclass's
// roundAffect() is already in effect. The ring width of 0 keeps the ring off even if the style is
// set to 0 later.
KorvaIMProfileButton::KorvaIMProfileButton(const QRectF &frame, AndStyle style, QWidget *parent)
    : QAbstractButton(parent)
    , m_borderWidth(0)
    , m_style(style.style)
    , m_placeholder(Icons::image(IconId::DefaultAvatar, 40))
    , m_shown(m_placeholder)
{
    setFocusPolicy(Qt::NoFocus);
    setGeometry(frame.toRect());
}

void KorvaIMProfileButton::setStyle(quint64 style)
{
    m_style = style;
    if (style == 0)
        roundAffect();
    else
        m_ringDrawn = false;
    update();
}

// A width of 45 gives 22.5 when round and 5 otherwise.
double KorvaIMProfileButton::cornerRadius() const
{
    return m_style == 0 ? width() / 2.0 : width() / 9.0;
}

void KorvaIMProfileButton::setFrame(const QRectF &frame)
{
    // Rounded here and not only at the resize: a hidden button gets its resize when shown.
    setGeometry(frame.toRect());
    roundAffect();
}

void KorvaIMProfileButton::resizeEvent(QResizeEvent *event)
{
    QAbstractButton::resizeEvent(event);
    setStyle(m_style);
}

void KorvaIMProfileButton::roundAffect()
{
    if (width() == 0 || height() == 0)
        return;
    // The width wins: 40 by 60 becomes 40 by 40. On a visible button this resize re-enters
    // resizeEvent() and this method, and ends there because the sides are now equal.
    if (width() != height())
        resize(width(), width());
    m_ringDrawn = m_style == 0 && m_borderWidth > 0;
    update();
}

void KorvaIMProfileButton::setProfileInfo(const std::shared_ptr<KorvaIMProfileBasicInfoProtocol> &profile)
{
    const auto before = m_profileInfo;
    m_profileInfo = profile;
    // The placeholder of the last profile stays in use here, and no signal is sent.
    if (!profile) {
        setImageID(0);
        return;
    }
    const QImage placeholder = profile->placeHolderImage();
    // Has to precede setImageID(), which shows m_placeholder at once. A profile without a
    // placeholder image keeps the one set before.
    if (!placeholder.isNull())
        m_placeholder = placeholder;
    setImageID(profile->picID());
    // A newer record of the profile shown (its details loaded) tells those showing its name.
    if (before && before != profile && before->ID() == profile->ID())
        emit profileInfoDidChanged(profile);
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
    // Replies can arrive after the button is destroyed; the guarded pointer is null then and the
    // callbacks do nothing.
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
            // Reads the member and not the argument, so a placeholder set during the load is the
            // one shown.
            self->m_shown = self->m_placeholder;
            self->update();
        });
}

void KorvaIMProfileButton::setImageUrl(const QString &url)
{
    m_imageUrl = url;
    RemoteImageLoader &images = ButtonRemoteImage::loader();
    // Runs before the address is checked, so an empty or invalid one also ends the earlier load
    // and leaves the placeholder.
    images.cancelCurrent(this);
    m_shown = m_placeholder;
    update();
    const QUrl address(url);
    if (url.isEmpty() || !address.isValid())
        return;
    QNetworkRequest request(address);
    HQHTTPRequestOperationManager::applyDefaultHeaders(request);
    request.setTransferTimeout(kAvatarUrlTimeoutMs);
    const QImage cached = images.cachedImageForRequest(request);
    if (!cached.isNull()) {
        // Needs no update() of its own: the one above only schedules the painting, which happens
        // after this method returns.
        m_shown = cached;
        return;
    }
    QPointer<KorvaIMProfileButton> self(this);
    // Shared because the callbacks are built before fetch() returns the ticket; they read the
    // value stored after it. A reply whose ticket is no longer the button's current one is
    // dropped, so it cannot cover a newer picture.
    auto ticket = std::make_shared<RemoteImageLoader::Ticket>(0);
    RemoteImageLoader::Waiter waiter;
    waiter.finished = [self, ticket](const RemoteImageReply &, const QImage &image) {
        if (!self || ButtonRemoteImage::loader().currentTicket(self) != *ticket)
            return;
        ButtonRemoteImage::loader().forgetTicket(self, *ticket);
        if (image.isNull())
            return;
        self->m_shown = image;
        self->update();
    };
    waiter.failed = [self, ticket](const RemoteImageReply &, const QString &) {
        if (self)
            ButtonRemoteImage::loader().forgetTicket(self, *ticket);
    };
    *ticket = images.fetch(request, 0, 0, std::move(waiter));
    images.setCurrentTicket(this, *ticket);
}

void KorvaIMProfileButton::setGender(qint64 gender)
{
    // Stored even when no mark is shown. setProfileType(0) does not bring a mark back, so call
    // setGender() again after it.
    m_gender = gender;
    if (m_profileType == 1) {
        m_genderImage = QImage();
        update();
        return;
    }
    if (m_genderImageType == 0 || m_genderImageType == 1) {
        const bool standard = m_genderImageType == 0;
        if (gender == 1)
            m_genderImage = Icons::image(standard ? IconId::GenderMale : IconId::GenderMaleAlt, 13);
        else if (gender == 2)
            m_genderImage = Icons::image(standard ? IconId::GenderFemale : IconId::GenderFemaleAlt, 13);
        else
            m_genderImage = QImage();
    }
    update();
}

// Types other than 0 and 1 leave the tag and the mark as they are.
void KorvaIMProfileButton::setProfileType(qint64 type)
{
    m_profileType = type;
    if (type == 1) {
        m_subIcon = Icons::image(IconId::PartnerTag, 24);
        m_genderImage = QImage();
    } else if (type == 0) {
        m_subIcon = QImage();
    }
    update();
}

QRectF KorvaIMProfileButton::subIconRect() const
{
    const QRectF picture = imageRect();
    if (m_subIcon.isNull() || picture.isEmpty())
        return {};
    const double w = picture.width();
    const double h = picture.height();
    // For a picture of 40 by 40 at the origin: x 20, y 27.2, 20 wide and 12.8 high.
    return QRectF(picture.x() + w / 2, picture.bottom() - h * 0.32, w / 2, h * 0.32);
}

QRectF KorvaIMProfileButton::genderRect() const
{
    if (m_genderImage.isNull())
        return {};
    const QSizeF size = image_canvas::pointSize(m_genderImage);
    const QRectF picture = imageRect();
    // The mark ends at 0.98 of the picture's width and height: on a 40 by 40 picture, one of 13 by
    // 13 starts at about (26.2, 26.2).
    const float right = float(picture.x()) + float(picture.width()) * 0.98f;
    const float bottom = float(picture.y()) + float(picture.height()) * 0.98f;
    return QRectF(right - size.width(), bottom - size.height(), size.width(), size.height());
}

QPainterPath KorvaIMProfileButton::clipPath() const
{
    QPainterPath path;
    const QRectF bounds = imageRect();
    // The radius follows a width, while a subclass's picture may be less tall: 20 on a 40 by 30
    // picture is held to 15.
    const double radius = std::min(cornerRadius(), std::min(bounds.width(), bounds.height()) / 2);
    path.addRoundedRect(bounds, radius, radius);
    return path;
}

void KorvaIMProfileButton::paintEvent(QPaintEvent *)
{
    if (width() == 0 || height() == 0)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF bounds = imageRect();
    if (!m_shown.isNull() && !bounds.isEmpty()) {
        // The clip applies to the picture alone; restore() lifts it so that the tag and the mark
        // are not cut at the round corners.
        p.save();
        p.setClipPath(clipPath());
        // Aspect fill: the picture covers the square, cut at its longer sides.
        const QSizeF image = image_canvas::pointSize(m_shown);
        // The larger ratio wins: 100 by 50 in a 40 by 40 square scales by 0.8 to 80 by 40, losing
        // 20 on the left and right.
        const double scale = std::max(bounds.width() / image.width(), bounds.height() / image.height());
        const QSizeF drawn = image * scale;
        p.drawImage(QRectF(bounds.center() - QPointF(drawn.width() / 2, drawn.height() / 2), drawn), m_shown);
        p.restore();
    }
    if (m_ringDrawn && m_style == 0 && m_borderWidth > 0) {
        p.setPen(QPen(Qt::white, m_borderWidth));
        p.setBrush(Qt::NoBrush);
        // A pen is centred on its path, so moving in by half its width keeps the whole ring inside
        // the bounds.
        const double inset = m_borderWidth / 2;
        p.drawEllipse(bounds.adjusted(inset, inset, -inset, -inset));
    }
    if (!m_subIcon.isNull()) {
        // Fitted into its corner without distortion, against the lower right.
        const QRectF corner = subIconRect();
        const QSizeF tag = image_canvas::pointSize(m_subIcon).scaled(corner.size(), Qt::KeepAspectRatio);
        p.drawImage(QRectF(corner.right() - tag.width(), corner.bottom() - tag.height(), tag.width(), tag.height()),
                    m_subIcon);
    }
    if (!m_genderImage.isNull())
        p.drawImage(genderRect(), m_genderImage);
}
