/*
 * Supplies the building blocks of an album card and the base cell that assembles them. The free
 * functions create labels, covers and buttons with a shared look, measure text so a caller can
 * size views to it, and load avatars. The cell creates nothing in its constructor beyond the base:
 * a subclass calls makeCardViews with the parent it wants, and it must do so before setUserShown
 * or setHighlighted, since both use the views without a null check.
 */
#include "Tracks/Screens/CloudViews/AlbumCardCell.h"

#include "Controls/Icons/Icons.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/KitText.h"
#include "Controls/Style/Palette.h"
#include "Controls/Views/KRImageView.h"
#include "Core/Network/RemoteImage/ButtonRemoteImage.h"
#include "Platform/Foundation/Localization.h"
#include "Controls/Icons/Icons.h"

#include <QFontMetrics>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace AlbumCardViews {

// Plain text format makes a name containing tags appear exactly as typed instead of being rendered
// as rich text.
QLabel *makeLabel(QWidget *parent, FontRole role, const QColor &color)
{
    // Album names and their makers' names are people's own text.
    return KitText::makeLabel(parent, {.font = KitStyle::font(role), .color = color, .format = Qt::PlainText});
}

void fillBackground(QWidget *view, const QColor &color)
{
    // Qt paints the palette's Window colour behind a child widget just when auto-fill is on, so
    // both settings are needed.
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, color);
    view->setPalette(palette);
}

KRImageView *makeCover(QWidget *parent, const QColor &background)
{
    auto *view = new KRImageView(parent);
    view->setContentMode(platform::ImageView::ContentMode::ScaleAspectFill);
    fillBackground(view, background);
    return view;
}

QPushButton *makeAvatarButton(QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setFlat(true);
    button->setIconSize(QSize(40, 40));
    // The radius of 20 is half of the 40 wide icon, so a 40 by 40 button has a round border.
    button->setStyleSheet(QStringLiteral("QPushButton { border-radius: 20px; border: 1px solid %1;"
                                         " background: transparent; }").arg(Palette::css(PaletteRole::FrostCard)));
    return button;
}

QPushButton *makePraiseButton(QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setFlat(true);
    // Presses pass through to whatever lies beneath, so touching the like count acts on the card
    // itself.
    button->setAttribute(Qt::WA_TransparentForMouseEvents);
    button->setIcon(QIcon(QPixmap::fromImage(Icons::image(IconId::Heart, 16))));
    button->setStyleSheet(QStringLiteral("QPushButton { color: white; background: transparent; border: none; }"));
    return button;
}

// The width is the text's advance plus extra, capped at maxWidth; the height is one line of the
// view's font.
QSize fittedSize(const QWidget *view, const QString &text, int maxWidth, int extra)
{
    const QFontMetrics metrics(view->font());
    return {qMin(maxWidth, metrics.horizontalAdvance(text) + extra), metrics.height()};
}

QSize fittedButtonSize(const QPushButton *button, int maxWidth)
{
    // The icon adds its width and a 4 gap, and 8 more is added as padding. With a 16 wide icon and
    // text 30 wide the result is 30 + 20 + 8 = 58, or maxWidth if that is smaller.
    const int iconWidth = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
    return fittedSize(button, button->text(), maxWidth, iconWidth + 8);
}

void loadAvatar(QPushButton *button, qint64 fileId)
{
    // The image may arrive after the button is gone, so the callback holds a weak pointer.
    QPointer<QPushButton> target(button);
    // Set first so that a reused button does not go on showing the previous owner's avatar during
    // the load. An empty image leaves this placeholder in place.
    button->setIcon(QIcon(QPixmap::fromImage(Icons::image(IconId::DefaultAvatar, 21))));
    ButtonRemoteImage::setImageWithFileId(
        *button, fileId, Icons::image(IconId::DefaultAvatar, 21), 21,
        [target](const RemoteImageReply *, const QImage &image) {
            if (target && !image.isNull())
                target->setIcon(QIcon(QPixmap::fromImage(image)));
        },
        {});
}

void setViewAlpha(QWidget *view, double alpha)
{
    if (alpha >= 1.0) {
        // Removing the effect also deletes it, since the widget owns its graphics effect. Full
        // opacity thus costs no extra offscreen drawing.
        view->setGraphicsEffect(nullptr);
        return;
    }
    auto *effect = new QGraphicsOpacityEffect(view);
    effect->setOpacity(alpha);
    view->setGraphicsEffect(effect);
}

QString trackCountText(const TrackAlbumData &album)
{
    return QStringLiteral("%1(%2)").arg(KRLocalizedString(QStringLiteral("track"))).arg(album.trackCount);
}

} // namespace AlbumCardViews

AlbumCardCell::AlbumCardCell(const QString &reuseIdentifier, QWidget *parent)
    : platform::TableViewCell(Style::Default, reuseIdentifier, parent)
{
    setSelectionStyle(SelectionStyle::None);
}

// Later siblings are drawn above earlier ones, so the cover has to be created first for the
// avatar, name and likes to appear on top of it.
void AlbumCardCell::makeCardViews(QWidget *parent)
{
    m_thumbnailView = AlbumCardViews::makeCover(parent, Palette::color(PaletteRole::TertiaryText));
    m_userButton = AlbumCardViews::makeAvatarButton(parent);
    m_userNameLabel = AlbumCardViews::makeLabel(parent, FontRole::Title, Qt::white);
    m_praiseButton = AlbumCardViews::makePraiseButton(parent);
    m_titleLabel = AlbumCardViews::makeLabel(parent, FontRole::Text, AlbumCardViews::kTextColor);
    m_trackCountLabel = AlbumCardViews::makeLabel(parent, FontRole::Text, AlbumCardViews::kTextColor);
}

void AlbumCardCell::setUserShown(bool shows)
{
    // Kept as a flag because QWidget::isVisible is also false while a parent is hidden, which
    // would mislead layout done before the cell is shown.
    m_userShown = shows;
    m_userButton->setVisible(shows);
    m_userNameLabel->setVisible(shows);
}

void AlbumCardCell::setHighlighted(bool highlighted, bool animated)
{
    platform::TableViewCell::setHighlighted(highlighted, animated);
    // Pressing fades the cover alone to 0.7; this takes the place of the selection style turned
    // off in the constructor.
    AlbumCardViews::setViewAlpha(m_thumbnailView, highlighted ? 0.7 : 1.0);
}
