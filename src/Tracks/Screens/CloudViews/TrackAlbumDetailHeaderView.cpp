/*
 * Builds and fills the header above an album's tracks: cover, owner, like count, track count,
 * title and description. setTrackAlbum() puts the data into the widgets and then resizes the
 * header to heightFromAlbum(), and resizeEvent() places the children for that size. The fixed
 * numbers of those two belong together: the 215 of the height covers everything but the
 * description, which starts at 192.
 */
#include "Tracks/Screens/CloudViews/TrackAlbumDetailHeaderView.h"

#include "Base/Text/TextSizing.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Controls/Views/KRImageView.h"
#include "Messaging/Services/Users/KorvaIMUserInfo.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/ViewUtilities.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <algorithm>
#include <cmath>

// The header is created without a parent, so the caller has to give it one or delete it.
TrackAlbumDetailHeaderView *TrackAlbumDetailHeaderView::createViewFromNib()
{
    return new TrackAlbumDetailHeaderView;
}

double TrackAlbumDetailHeaderView::heightFromAlbum(const TrackAlbumDataPtr &album)
{
    // Static, so it can be asked before a header exists, and it therefore measures against the
    // default window width. The 20 matches the side margins of the description label in
    // resizeEvent(), so the result fits a header of that same width.
    const int width = platform::kDefaultWindowSize.width() - 20;
    // Has to be the same font role as in the description label's style sheet, or the measured
    // height no longer fits the text shown.
    QFont font = KitStyle::font(FontRole::Detail);
    font.setPixelSize(KitStyle::fontSize(FontRole::Detail));
    // Without an album the description counts as 0, and a very long one is capped at 1000.
    const double descHeight = album ? std::min(1000.0, TextSizing::heightWithFont(album->desc, font, width)) : 0;
    // Rounded up so that the last line is not cut off: a text 34.2 high gives 35 + 215 = 250.
    // resizeEvent() then leaves the label 250 - 192 - 8 = 50.
    return std::ceil(descHeight) + 215;
}

TrackAlbumDetailHeaderView::TrackAlbumDetailHeaderView(QWidget *parent) : QWidget(parent)
{
    platform::setBackgroundColor(this, Qt::white);
    m_coverImageView = new KRImageView(this);
    m_coverImageView->setContentMode(platform::ImageView::ContentMode::ScaleAspectFill);
    m_userAvatarView = new KorvaIMProfileButton(QRectF(0, 0, 50, 50), this);
    // A radius of 25 is half of the 50 wide button, which makes it round.
    m_userAvatarView->setStyleSheet(QStringLiteral("border: 3px solid white; border-radius: 25px;"));
    m_nicknameLabel = new QLabel(this);
    m_nicknameLabel->setStyleSheet(QStringLiteral("color: white; font-size: %1; background: transparent;").arg(KitStyle::cssFontSize(FontRole::Detail)));
    m_albumTitleLabel = new QLabel(this);
    m_albumTitleLabel->setStyleSheet(QStringLiteral("color: %2; font-size: %1;").arg(KitStyle::cssFontSize(FontRole::Title)).arg(Palette::css(PaletteRole::Brand)));
    m_albumDescLabel = new QLabel(this);
    m_albumDescLabel->setWordWrap(true);
    m_albumDescLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_albumDescLabel->setStyleSheet(QStringLiteral("color: %2; font-size: %1;").arg(KitStyle::cssFontSize(FontRole::Detail)).arg(Palette::css(PaletteRole::IconInkSoft)));
    // Created before the like button, so it lies beneath it: Qt stacks siblings in the order they
    // are created, and both get the same rectangle.
    m_likeBtnbackView = new QWidget(this);
    m_likeBtnbackView->setStyleSheet(QStringLiteral("background: %1; border-radius: 11px;").arg(Palette::css(PaletteRole::ShadeLight)));
    m_likeCountLabel = new QPushButton(this);
    // The checked state carries whether the album is liked; setTrackAlbum() sets it.
    m_likeCountLabel->setCheckable(true);
    m_likeCountLabel->setFlat(true);
    m_likeCountLabel->setStyleSheet(QStringLiteral("QPushButton { color: white; border: none; background: transparent; }"));
    m_trackCountLabel = new QPushButton(this);
    m_trackCountLabel->setFlat(true);
    m_trackCountLabel->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; text-align: left; }").arg(Palette::css(PaletteRole::IconInkSoft)));
    resize(platform::kDefaultWindowSize.width(), 215);
}

void TrackAlbumDetailHeaderView::setTrackAlbum(const TrackAlbumDataPtr &album)
{
    m_trackAlbum = album;
    // Null is stored as the current album, but the widgets keep what they showed before.
    if (!album)
        return;
    m_coverImageView->setFileId(album->cover, 92);
    m_nicknameLabel->setText(album->nickname);
    if (album->userId != 0) {
        // The callback may run after the header and its avatar button are gone, so it holds the
        // button weakly and checks it first.
        QPointer<KorvaIMProfileButton> avatar(m_userAvatarView);
        const KorvaIMUserInfoPtr stored = KorvaIMUserInfo::userInfoWithID(album->userId, [avatar](const KorvaIMUserInfoPtr &user) {
            if (avatar && user)
                avatar->setProfileInfo(user);
        });
        // User data that is already at hand is shown at once; the callback can replace it later.
        if (stored)
            m_userAvatarView->setProfileInfo(stored);
    }
    m_likeCountLabel->setChecked(album->hasLiked == 1);
    m_likeCountLabel->setText(QString::number(album->likeCount));
    // The localized text carries a printf-style %d, which QString::arg() does not fill, so it is
    // replaced by hand: 12 tracks give 轨迹(12).
    m_trackCountLabel->setText(KRLocalizedString(QStringLiteral("轨迹(%d)")).replace(QStringLiteral("%d"), QString::number(album->trackCount)));
    m_albumTitleLabel->setText(album->name);
    m_albumDescLabel->setText(album->desc);
    // Changes only the height. If that differs from the current one, Qt calls resizeEvent(), which
    // gives the description its new room.
    resize(width(), int(heightFromAlbum(album)));
}

void TrackAlbumDetailHeaderView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int W = width();
    m_coverImageView->setGeometry(0, 0, W, 140);
    // From 110 to 160, the avatar straddles the lower edge of the cover, which ends at 140.
    m_userAvatarView->setFrame(QRectF(10, 110, 50, 50));
    // Ends at W - 110, 20 before the like button. At a width of 320 the name runs from 70 to 210
    // and the button from 230 to 310.
    m_nicknameLabel->setGeometry(70, 112, W - 180, 20);
    m_likeBtnbackView->setGeometry(W - 90, 108, 80, 22);
    m_likeCountLabel->setGeometry(W - 90, 108, 80, 22);
    // Ends at W - 100, exactly where the track count begins, so the two share the line without
    // overlapping.
    m_albumTitleLabel->setGeometry(10, 165, W - 110, 22);
    m_trackCountLabel->setGeometry(W - 100, 165, 90, 22);
    // Takes the rest of the height less a margin of 8. At 215 that is 15, and below 200 the limit
    // keeps it at 0.
    m_albumDescLabel->setGeometry(10, 192, W - 20, qMax(0, height() - 192 - 8));
}
