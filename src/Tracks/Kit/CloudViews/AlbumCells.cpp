/*
 * Table cells that show a track album as a card: a cover picture, the like count and in most
 * variants the owner laid over its lower part, and the album name and track count in a strip
 * below. The data setter stores the album and fills the views; layout then measures the right-hand
 * items first and gives the remaining width to the text on their left. AlbumCell and AlbumCell2
 * lay out again right after new data, while the other two position their views only in
 * layoutSubviews(). A null album is stored but leaves the views showing what they showed before.
 */
#include "Tracks/Kit/CloudViews/AlbumCells.h"

#include "Controls/Icons/Icons.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Controls/Views/KRImageView.h"
#include "Core/Network/RemoteImage/ButtonRemoteImage.h"
#include "Platform/Foundation/Localization.h"
#include "Tracks/Services/Cloud/TrackAlbumData.h"
#include "Tracks/Screens/TracksStyle.h"

#include <QFontMetrics>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPushButton>

// ---- AlbumCell

AlbumCell::AlbumCell(const QString &reuseIdentifier, QWidget *parent)
    : AlbumCardCell(reuseIdentifier, parent)
{
    makeCardViews(contentView());
    connect(m_userButton, &QPushButton::clicked, this, [this] { userButtonClick(); });
    m_titleLabel->setWordWrap(true);
    m_trackCountLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void AlbumCell::setTrackAlbumData(const TrackAlbumDataPtr &album)
{
    m_album = album;
    // Reset before the null check, so the id stays 0 both for a null album and for a cell that
    // does not show its user.
    m_requestedAvatarId = 0;
    if (!album)
        return;
    m_thumbnailView->setFileId(album->cover, 92);
    if (isShowUser()) {
        m_requestedAvatarId = album->icon;
        AlbumCardViews::loadAvatar(m_userButton, album->icon);
        m_userNameLabel->setText(album->nickname);
    } else {
        // Cells are reused, so the name of the previously shown album's owner has to be removed.
        m_userNameLabel->clear();
    }
    m_praiseButton->setText(QString::number(album->likeCount));
    m_titleLabel->setText(album->name);
    m_trackCountLabel->setText(AlbumCardViews::trackCountText(*album));
    // The widths of the praise button, user name and track count follow their texts, so new texts
    // need a new layout even when the cell keeps its size.
    layoutViews();
}

void AlbumCell::userButtonClick()
{
    if (m_delegate)
        m_delegate->albumCellUserButtonClick(this, m_userButton);
}

void AlbumCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    layoutViews();
}

void AlbumCell::layoutViews()
{
    const int w = contentView()->width();
    const int h = contentView()->height();
    // The lowest 40 pixels are the title strip and the rest is cover. A content view of 320 x 240
    // gives coverBottom 200; one lower than 40 gives 0 instead of a negative height.
    const int coverBottom = qMax(0, h - 40);
    m_thumbnailView->setGeometry(0, 0, w, coverBottom); // the 0.3 top hairline rounds away
    // With coverBottom at 200 the avatar spans y 150 to 189, leaving 10 pixels of cover beneath
    // it. Its center is also the line on which the praise button and the user name are centered.
    const QRect avatar(10, coverBottom - 50, 40, 40);
    m_userButton->setGeometry(avatar);
    const QSize praise = AlbumCardViews::fittedButtonSize(m_praiseButton, 100);
    m_praiseButton->setGeometry(w - 10 - praise.width(), avatar.center().y() - praise.height() / 2, praise.width(),
                                praise.height());
    // QRect::right() is the last pixel inside, left + width - 1, hence the + 1: 49 + 1 + 5 puts
    // the name at 55.
    const int nameLeft = avatar.right() + 1 + 5;
    // Needs the praise button already placed. At width 320 a button 60 wide sits at x 250, so the
    // name gets 250 - 5 - 55 = 190 pixels.
    const int nameRoom = qMax(0, m_praiseButton->x() - 5 - nameLeft);
    const QSize name = AlbumCardViews::fittedSize(m_userNameLabel, m_userNameLabel->text(), nameRoom);
    m_userNameLabel->setGeometry(nameLeft, avatar.center().y() - name.height() / 2, name.width(), name.height());
    const QSize count = AlbumCardViews::fittedSize(m_trackCountLabel, m_trackCountLabel->text(), 200);
    m_trackCountLabel->setGeometry(w - 10 - count.width(), coverBottom + (40 - count.height()) / 2, count.width(),
                                   count.height());
    // Needs the track count already placed. The title starts at 10, so taking off 15 leaves a gap
    // of 5: with the count at x 240 the title is 225 wide and ends at 235.
    const int titleWidth = qMax(0, m_trackCountLabel->x() - 15);
    // heightForWidth() gives the wrapped height at this width; when it has no positive answer the
    // size hint stands in. The cap of 40 keeps a long title inside the strip, where it is then
    // centered.
    const int titleHeight = qMin(40, m_titleLabel->heightForWidth(titleWidth) > 0 ? m_titleLabel->heightForWidth(titleWidth)
                                                                                   : m_titleLabel->sizeHint().height());
    m_titleLabel->setGeometry(10, coverBottom + (40 - titleHeight) / 2, titleWidth, titleHeight);
}

// ---- AlbumCell2

AlbumCell2::AlbumCell2(const QString &reuseIdentifier, QWidget *parent)
    : AlbumCardCell(reuseIdentifier, parent)
{
    setBackgroundColor(Qt::transparent);
    m_cardView = new QWidget(contentView());
    m_cardView->setObjectName(QStringLiteral("albumCard"));
    // The #albumCard selector limits the rule to the card itself; a bare rule would also reach its
    // child widgets.
    m_cardView->setStyleSheet(QStringLiteral("#albumCard { background: white; border-radius: 5px; }"));
    makeCardViews(m_cardView);
    connect(m_userButton, &QPushButton::clicked, this, [this] {
        if (m_delegate)
            m_delegate->cellUserButtonClick(this, m_userButton);
    });
    m_privacyButton = new QPushButton(m_cardView);
    m_privacyButton->setFlat(true);
    // Only the icon is wanted from this button, so mouse events pass through it to what lies
    // beneath.
    m_privacyButton->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_privacyButton->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
}

void AlbumCell2::setTrackAlbumData(const TrackAlbumDataPtr &album)
{
    m_album = album;
    if (!album)
        return;
    m_thumbnailView->setFileId(album->cover, 92);
    // Only the avatar depends on isShowUserIcon(); the nickname is set in either case.
    if (isShowUserIcon())
        AlbumCardViews::loadAvatar(m_userButton, album->icon);
    m_userNameLabel->setText(album->nickname);
    m_praiseButton->setText(QString::number(album->likeCount));
    m_titleLabel->setText(album->name);
    m_trackCountLabel->setText(AlbumCardViews::trackCountText(*album));
    m_privacyImageName = album->privacy != 0 ? QStringLiteral("album-private") : QStringLiteral("album-public");
    const QImage mark = Icons::imageForName(m_privacyImageName, 14);
    m_privacyButton->setIcon(QIcon(QPixmap::fromImage(mark)));
    // layoutViews() reads this size back to reserve room for the mark, so it must be set before
    // the call below.
    m_privacyButton->setIconSize(mark.size());
    layoutViews();
}

void AlbumCell2::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    layoutViews();
}

void AlbumCell2::layoutViews()
{
    // Everything below is a child of the card, so its coordinates start at the card's corner and
    // the margin of 10 is not added again. A content view of 320 x 260 gives a card of 300 x 240
    // and a coverBottom of 200.
    const QRect card = contentView()->rect().adjusted(10, 10, -10, -10);
    m_cardView->setGeometry(card);
    const int w = qMax(0, card.width());
    const int coverBottom = qMax(0, card.height() - 40);
    m_thumbnailView->setGeometry(0, 0, w, coverBottom);
    const QRect avatar(10, coverBottom - 10 - 40, 40, 40);
    m_userButton->setGeometry(avatar);
    const QSize praise = AlbumCardViews::fittedButtonSize(m_praiseButton, 100);
    m_praiseButton->setGeometry(w - 10 - praise.width(), avatar.center().y() - praise.height() / 2, praise.width(),
                                praise.height());
    const int nameLeft = avatar.right() + 1 + 5;
    const int nameWidth = qMax(0, m_praiseButton->x() - nameLeft);
    // One line of the font, whatever the text, so an empty nickname keeps the same height.
    const int nameHeight = QFontMetrics(m_userNameLabel->font()).height();
    m_userNameLabel->setGeometry(nameLeft, avatar.center().y() - nameHeight / 2, nameWidth, nameHeight);
    const QSize count = AlbumCardViews::fittedSize(m_trackCountLabel, m_trackCountLabel->text(), w);
    m_trackCountLabel->setGeometry(w - 10 - count.width(), coverBottom + (40 - count.height()) / 2, count.width(),
                                   count.height());
    const QSize mark = m_privacyButton->iconSize();
    // Sets aside the mark's width and 30 pixels of gaps. On a card 300 wide, a count 70 wide sits
    // at x 220; with a mark 14 wide the title may take 220 - 20 - 14 - 10 = 176.
    const int titleRoom = qMax(0, m_trackCountLabel->x() - 20 - mark.width() - 10);
    const QSize title = AlbumCardViews::fittedSize(m_titleLabel, m_titleLabel->text(), titleRoom);
    m_titleLabel->setGeometry(10, coverBottom + (40 - title.height()) / 2, title.width(), title.height());
    // The mark follows the fitted title, not the strip's edge, so the title must be placed first.
    // A title 176 wide ends at 186, the mark starts at 191 and ends at 205, 15 short of a count at
    // 220; a title 80 wide puts the mark at 95.
    m_privacyButton->setGeometry(m_titleLabel->geometry().right() + 1 + 5, coverBottom + (40 - mark.height()) / 2,
                                 mark.width(), mark.height());
}

// ---- QXCustomerAlbumTableViewCell

QXCustomerAlbumTableViewCell::QXCustomerAlbumTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : platform::TableViewCell(Style::Default, reuseIdentifier, parent)
{
    m_containerView = new QWidget(contentView());
    m_thumbImageView = new KRImageView(m_containerView);
    m_thumbImageView->setContentMode(platform::ImageView::ContentMode::ScaleAspectFill);
    m_favoriteButton = AlbumCardViews::makePraiseButton(m_containerView);
    m_titleLabel = AlbumCardViews::makeLabel(m_containerView, FontRole::Text, AlbumCardViews::kTextColor);
    m_subTitleLabel = AlbumCardViews::makeLabel(m_containerView, FontRole::Detail, Palette::color(PaletteRole::SecondaryTextMid));
    // Must stay last: it styles the container and the thumbnail made above.
    awakeFromNib();
}

void QXCustomerAlbumTableViewCell::awakeFromNib()
{
    m_containerView->setObjectName(QStringLiteral("customerAlbumContainer"));
    m_containerView->setStyleSheet(QStringLiteral("#customerAlbumContainer { background: white; border-radius: 4px; }"));
    setBackgroundColor(Palette::color(PaletteRole::PaperBar));
    // The placeholder is centered at its own size, while a loaded cover is scaled to fill as set
    // in the constructor.
    m_thumbImageView->setPlacehoderMode(platform::ImageView::ContentMode::Center);
    m_thumbImageView->setPlaceholderImage(Icons::image(IconId::ImagePlaceholder, 60, PaletteRole::Separator, 1));
    AlbumCardViews::fillBackground(m_thumbImageView, Palette::color(PaletteRole::TertiaryText));
}

void QXCustomerAlbumTableViewCell::setAlbum(const TrackAlbumDataPtr &album)
{
    m_album = album;
    if (!album)
        return;
    m_thumbImageView->setFileId(album->cover);
    // The button takes its width from this text only at the next layoutSubviews().
    m_favoriteButton->setText(QString::number(album->likeCount));
    m_titleLabel->setText(album->name);
    m_subTitleLabel->setText(QStringLiteral("轨迹（%1）").arg(album->trackCount));
}

void QXCustomerAlbumTableViewCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    const QRect box = contentView()->rect().adjusted(10, 5, -10, -5);
    m_containerView->setGeometry(box);
    const int w = box.width();
    // The 50 pixels under the cover are 5 of gap, 22 of title, 18 of subtitle and 5 of margin. A
    // content view of 320 x 200 gives a box of 300 x 190 and a cover 140 high, with the title at y
    // 145 and the subtitle at 167, ending at 185.
    const int coverHeight = qMax(0, box.height() - 50);
    m_thumbImageView->setGeometry(0, 0, w, coverHeight);
    const QSize favorite = AlbumCardViews::fittedButtonSize(m_favoriteButton, 100);
    // Relative to the container, so the box's own offset is left out: in a box 300 wide with a
    // cover 140 high, a button of 60 x 20 goes to 230, 110.
    m_favoriteButton->setGeometry(w - 10 - favorite.width(), coverHeight - 10 - favorite.height(), favorite.width(),
                                  favorite.height());
    m_titleLabel->setGeometry(10, coverHeight + 5, qMax(0, w - 20), 22);
    m_subTitleLabel->setGeometry(10, coverHeight + 27, qMax(0, w - 20), 18);
}

// ---- TrackAlbumCell

TrackAlbumCell *TrackAlbumCell::createCellFromNib()
{
    // The new cell is returned as a raw pointer; the caller has to give it a parent or delete it.
    return new TrackAlbumCell;
}

TrackAlbumCell::TrackAlbumCell(QWidget *parent)
    : platform::TableViewCell(Style::Default, kReuseIdentifier, parent)
{
    setSelectionStyle(SelectionStyle::None);
    // Made first so that it lies at the bottom: sibling widgets stack in order of creation, and
    // the views below are its siblings, not its children. This also keeps them out of its shadow
    // effect, which would otherwise render them too.
    m_bgImageView = new QWidget(contentView());
    AlbumCardViews::fillBackground(m_bgImageView, Qt::white);
    auto *shadow = new QGraphicsDropShadowEffect(m_bgImageView);
    // With no offset and a blur of 1 the shadow is a thin rim on all sides.
    shadow->setOffset(0, 0);
    shadow->setBlurRadius(1);
    shadow->setColor(Palette::color(PaletteRole::FrostGlow));
    m_bgImageView->setGraphicsEffect(shadow);
    m_coverImageView = AlbumCardViews::makeCover(contentView(), Palette::color(PaletteRole::TertiaryText));
    m_userAvatarView = AlbumCardViews::makeAvatarButton(contentView());
    m_userLabel = new QPushButton(contentView());
    m_userLabel->setFlat(true);
    m_userLabel->setStyleSheet(QStringLiteral("QPushButton { color: white; font-size: %1; border: none;"
                                              " background: transparent; text-align: left; }").arg(KitStyle::cssFontSize(FontRole::Body)));
    m_likeCountLabel = AlbumCardViews::makePraiseButton(contentView());
    m_likeCountLabel->setCheckable(true);
    m_likeCountLabel->setStyleSheet(QStringLiteral("QPushButton { color: white; background: transparent; border: none; }"
                                                   " QPushButton:checked { color: %1; }").arg(Palette::css(TracksStyle::deleteBadge())));
    m_titleLabel = AlbumCardViews::makeLabel(contentView(), FontRole::Text, AlbumCardViews::kTextColor);
    m_countLab = AlbumCardViews::makeLabel(contentView(), FontRole::Detail, Palette::color(PaletteRole::SecondaryTextMid));
    m_countLab->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void TrackAlbumCell::setTrackAlbumData(const TrackAlbumDataPtr &album)
{
    m_album = album;
    if (!album)
        return;
    m_coverImageView->setFileId(album->cover, 92);
    m_userLabel->setText(album->nickname);
    m_likeCountLabel->setText(QString::number(album->likeCount));
    // The checked state carries the like: it switches the text to the color of the :checked rule
    // set in the constructor. Any value other than 1 shows as not liked.
    m_likeCountLabel->setChecked(album->hasLiked == 1);
    m_titleLabel->setText(album->name);
    m_countLab->setText(QStringLiteral("轨迹(%1)").arg(album->trackCount));
    AlbumCardViews::loadAvatar(m_userAvatarView, album->icon);
}

void TrackAlbumCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    // The card is only a backdrop here and the other views are children of the content view, so
    // card.left() and card.top() enter each position. A content view of 320 x 253 gives a card at
    // 10, 8 of 300 x 240.
    const QRect card = contentView()->rect().adjusted(10, 8, -10, -5);
    m_bgImageView->setGeometry(card);
    // card.bottom() is the last pixel inside: 8 + 240 - 1 = 247, so coverBottom is 207 and the
    // cover is 199 high.
    const int coverBottom = card.bottom() - 40;
    m_coverImageView->setGeometry(card.left(), card.top(), card.width(), qMax(0, coverBottom - card.top()));
    const QRect avatar(card.left() + 10, coverBottom - 50, 40, 40);
    m_userAvatarView->setGeometry(avatar);
    const QSize like = AlbumCardViews::fittedButtonSize(m_likeCountLabel, 100);
    m_likeCountLabel->setGeometry(card.right() - 10 - like.width(), avatar.center().y() - like.height() / 2, like.width(),
                                  like.height());
    // right() + 6 leaves a gap of 5 after the avatar, and the 11 taken off the width leaves
    // another 5 before the like button. With avatar.right() at 59 and the button at x 239, the
    // name starts at 65, is 169 wide and ends at 234.
    m_userLabel->setGeometry(avatar.right() + 6, avatar.top(), qMax(0, m_likeCountLabel->x() - avatar.right() - 11), 40);
    const QSize count = AlbumCardViews::fittedSize(m_countLab, m_countLab->text(), 120);
    m_countLab->setGeometry(card.right() - 10 - count.width(), coverBottom, count.width(), 40);
    // The 25 are the left inset of 10 plus a gap of 15. On a card starting at 10 with the count at
    // x 229, the title starts at 20, is 194 wide and ends at 214.
    m_titleLabel->setGeometry(card.left() + 10, coverBottom, qMax(0, m_countLab->x() - card.left() - 25), 40);
}
