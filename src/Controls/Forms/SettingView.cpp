/*
 * Draws the value side of a form row: a line of text, wrapped text, a round avatar, a strip of
 * icons or a line sample. The base class stores the model and calls setupViews, where each kind
 * checks the content's type before reading it, while resizeEvent places the child widgets. The
 * icon strip and the line sample depend on both content and size, so for them both paths end in
 * one shared layout method.
 */
#include "Controls/Forms/SettingView.h"

#include "Controls/Cells/CellStyle.h"
#include "Base/Images/ColorHSB.h"
#include "Controls/Forms/NSLineInfo.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/KitText.h"
#include "Controls/Style/Palette.h"
#include "Core/Network/RemoteImage/ButtonRemoteImage.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/ViewUtilities.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace {

// The avatar: its picture fills a circle by aspect and is clipped to it, inside a thin light
// ring.
class AvatarButton : public QPushButton
{
public:
    explicit AvatarButton(QWidget *parent)
        : QPushButton(parent)
    {
        setFlat(true);
        setFocusPolicy(Qt::NoFocus);
    }
    // Half the button's side gives a circle; IconSettingView sets 33 for its 66-point button.
    double cornerRadius = 0;

protected:
    // Replaces the button's painting altogether: without a call to the base class, the style's
    // frame, pressed look and text are not drawn.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF frame = rect();
        QPainterPath clip;
        clip.addRoundedRect(frame, cornerRadius, cornerRadius);
        p.setClipPath(clip);
        // Asks for the first size the icon holds, so that scaling starts from the stored picture
        // and not from a copy already shrunk. An empty icon gives a null pixmap, and just the ring
        // is drawn.
        const QPixmap picture = icon().pixmap(icon().availableSizes().value(0, size()));
        if (!picture.isNull()) {
            // A 200 by 100 picture on a 66 by 66 frame becomes 132 by 66; centred, it loses 33
            // points to the clip on either side.
            const QSizeF scaled = QSizeF(picture.size()).scaled(frame.size(), Qt::KeepAspectRatioByExpanding);
            const QRectF target(frame.center() - QPointF(scaled.width() / 2, scaled.height() / 2), scaled);
            p.drawPixmap(target, picture, picture.rect());
        }
        // The clip has to go before the ring is drawn, or it would trim the ring's smoothed outer
        // edge.
        p.setClipping(false);
        p.setPen(QPen(Palette::color(PaletteRole::SeparatorSetting), 1));
        p.setBrush(Qt::NoBrush);
        // Half a point in from each edge, so the one-point pen falls wholly inside the widget.
        p.drawRoundedRect(frame.adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, cornerRadius);
    }
};

} // namespace

SettingView::SettingView(QWidget *parent)
    : QWidget(parent)
{
}

void SettingView::setSettingObject(const NSSettingObjectPtr &settingObject)
{
    m_settingObject = settingObject;
    setupViews();
}

SingleTextSettingView::SingleTextSettingView(QWidget *parent)
    : SettingView(parent)
    , m_textLabel(KitText::makeLabel(this, {.font = KitStyle::font(FontRole::Text),
                                            .alignment = Qt::AlignRight | Qt::AlignVCenter,
                                            .passesTouches = true}))
{
    CellStyle::setTextColor(m_textLabel, CellStyle::kLightGray);
}

void SingleTextSettingView::setupViews()
{
    if (!m_settingObject)
        return;
    // Plain content goes in first and a non-empty attributed string then replaces it. The format
    // is set along with each text, so a plain string holding angle brackets is shown literally
    // even after a rich one.
    if (m_settingObject->content.typeId() == QMetaType::QString) {
        m_textLabel->setTextFormat(Qt::PlainText);
        m_textLabel->setText(m_settingObject->content.toString());
    }
    if (!m_settingObject->attributedString.string().isEmpty()) {
        m_textLabel->setTextFormat(Qt::RichText);
        m_textLabel->setText(m_settingObject->attributedString.toHtml());
    }
}

void SingleTextSettingView::resizeEvent(QResizeEvent *)
{
    // A 20-point label centred by height: in a row of 44 it starts at 12.
    m_textLabel->setGeometry(0, (height() - 20) / 2, width(), 20);
}

MultiTextSettingView::MultiTextSettingView(QWidget *parent)
    : SettingView(parent)
    , m_textLabel(KitText::makeLabel(this, {.font = KitStyle::font(FontRole::Text),
                                            .alignment = Qt::AlignRight | Qt::AlignVCenter,
                                            .passesTouches = true}))
{
    CellStyle::setTextColor(m_textLabel, CellStyle::kLightGray);
    m_textLabel->setWordWrap(true);
    m_textLabel->setTextFormat(Qt::PlainText);
}

void MultiTextSettingView::setupViews()
{
    if (m_settingObject && m_settingObject->content.typeId() == QMetaType::QString)
        m_textLabel->setText(m_settingObject->content.toString());
}

void MultiTextSettingView::resizeEvent(QResizeEvent *)
{
    // Takes 18 points off the height in all, while NSSettingObject::cellHeight adds 20 to the
    // measured text, so a row sized by it leaves the label 2 points to spare.
    m_textLabel->setGeometry(0, 9, width(), qMax(0, height() - 18));
}

IconSettingView::IconSettingView(QWidget *parent)
    : SettingView(parent)
    , m_userButton(new AvatarButton(this))
{
}

void IconSettingView::showImage(const QImage &image)
{
    // A picture at hand: a server picture still loading for the button must not cover it.
    ButtonRemoteImage::loader().cancelCurrent(m_userButton);
    // A null image clears the icon, which leaves the bare ring.
    m_userButton->setIcon(image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image)));
    m_userButton->update();
}

void IconSettingView::setupViews()
{
    // The constructor stores an AvatarButton in this member and nothing replaces it, so the static
    // cast holds.
    static_cast<AvatarButton *>(m_userButton)->cornerRadius = 33;
    m_userButton->update();
    if (!m_settingObject)
        return;
    const QVariant &content = m_settingObject->content;
    // Stays negative when there is nothing to load, as after showImage or for content of another
    // type. Text that is not a number converts to 0, which counts as an id.
    qint64 fileId = -1;
    if (content.typeId() == QMetaType::QString)
        fileId = content.toString().toLongLong();
    else if (content.typeId() == QMetaType::QImage)
        showImage(content.value<QImage>());
    else if (content.typeId() == QMetaType::QVariantMap && content.toMap().contains(QStringLiteral("picID")))
        fileId = content.toMap().value(QStringLiteral("picID")).toLongLong();
    if (fileId < 0)
        return;
    // The reply can arrive after the view is gone, so the callback holds a guarded pointer that
    // turns null with the button. A null image leaves the present icon alone.
    QPointer<QPushButton> button(m_userButton);
    ButtonRemoteImage::setImageWithFileId(
        *m_userButton, fileId, Icons::image(IconId::DefaultAvatar, 66), 32,
        [button](const RemoteImageReply *, const QImage &image) {
            if (button && !image.isNull())
                button->setIcon(QIcon(QPixmap::fromImage(image)));
        },
        {});
}

void IconSettingView::resizeEvent(QResizeEvent *)
{
    // The avatar ends 10 points before the right edge: in a view 200 wide and 80 high it sits at x
    // 124, y 7.
    m_userButton->setGeometry(width() - 66 - 10, (height() - 66) / 2, 66, 66);
}

MultiIconsSettingView::MultiIconsSettingView(QWidget *parent)
    : SettingView(parent)
{
}

void MultiIconsSettingView::setupViews()
{
    if (!m_settingObject)
        return;
    // The type is tested first because toStringList would also accept a single string and make a
    // list of one.
    const int type = m_settingObject->content.typeId();
    if (type != QMetaType::QVariantList && type != QMetaType::QStringList)
        return;
    m_items = m_settingObject->content.toStringList();
    // The old icons are detached at once, since deleteLater waits for the event loop. Until then
    // they would still be children carrying the same tags, and layoutIcons could pick them up in
    // place of the new ones.
    for (QWidget *child : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        child->hide();
        child->setParent(nullptr);
        child->deleteLater();
    }
    for (int i = 0; i < m_items.size(); ++i) {
        auto *icon = new platform::ImageView(Icons::imageForName(m_items.at(i), 40, 1), this);
        // Tags follow the order of the names, and layoutIcons finds each icon again by the same
        // sum.
        icon->setProperty("tag", kFirstIconTag + i);
        // A child added to a parent already on screen stays hidden until it is shown.
        icon->show();
    }
    layoutIcons();
}

void MultiIconsSettingView::layoutIcons()
{
    // Holds the right edge for the next icon. In a view 100 wide, two images of 40 pixels are
    // drawn 28 wide: the first from 72 to 100, the second from 41 to 69 after a gap of 3.
    double x = width();
    for (int i = 0; i < m_items.size(); ++i) {
        auto *icon = qobject_cast<platform::ImageView *>(CellStyle::childWithTag(this, kFirstIconTag + i));
        if (!icon)
            continue;
        const QSizeF size = QSizeF(icon->image().size()) * 0.7;
        icon->setGeometry(QRectF(x - size.width(), (height() - size.height()) / 2, size.width(), size.height()).toRect());
        x = x - size.width() - 3;
    }
}

void MultiIconsSettingView::resizeEvent(QResizeEvent *)
{
    layoutIcons();
}

ColorLineSettingView::ColorLineSettingView(QWidget *parent)
    : SettingView(parent)
    , m_lineView(new QWidget(this))
{
}

void ColorLineSettingView::setupViews()
{
    // Asks for exactly NSLineInfo, so other content keeps the line as it was.
    if (!m_settingObject || m_settingObject->content.metaType() != QMetaType::fromType<NSLineInfo>())
        return;
    const NSLineInfo info = m_settingObject->content.value<NSLineInfo>();
    m_lineSize = info.lineSize;
    // A colour that yields no value becomes transparent: the line keeps its place but is not seen.
    platform::setBackgroundColor(m_lineView, ColorHSB::colorFromHexRGB(info.colorHex).value_or(QColor(Qt::transparent)));
    layoutLine();
}

void ColorLineSettingView::layoutLine()
{
    // In a view 100 wide and 44 high, a line of 30 by 4 lands at x 50, y 20.
    m_lineView->setGeometry(QRectF(width() - (m_lineSize.width() + 20), (height() - m_lineSize.height()) / 2,
                                   m_lineSize.width(), m_lineSize.height())
                                .toRect());
}

void ColorLineSettingView::resizeEvent(QResizeEvent *)
{
    layoutLine();
}
