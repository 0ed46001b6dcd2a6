/*
 * Builds and fills the row of one friend. The constructor creates the child widgets once.
 * setBaseUserInfo then stores a user and runs setupViews, which writes each text and the mark's
 * state from that user, so a reused row keeps nothing of the friend it showed before. Filling ends
 * in layoutSubviews, because the name's width and the mark's place follow from the text just set.
 * A later layout pass works from the labels' present state and needs no user.
 */
#include "Profile/Screens/Friends/FriendCell.h"

#include "Base/Text/TextSizing.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Messaging/Kit/Chat/Cells/KorvaIMProfileButton.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/TableView.h"
#include "Outings/Services/Leader/LeaderNameStrings.h"

#include <QLabel>

#include <algorithm>
#include <cmath>

namespace {

// In the 70-point row the two text lines of 20 run from 15 to 35 and from 35 to 55, which leaves
// 15 free above and below.
constexpr double kFriendCellNameTop = 15;
constexpr double kFriendCellLineHeight = 20;
constexpr double kFriendCellRightRoom = 5;
constexpr double kFriendCellNameLimitRoom = 95;
constexpr double kFriendCellMarkSide = 14;

// The label lets mouse events through, so a tap on the text reaches the row. The colour goes in
// through a copy of the label's palette, which leaves its other roles as they were.
QLabel *friendCellLabel(QWidget *parent, double pointSize, PaletteRole colour)
{
    auto *label = new QLabel(parent);
    label->setFont(TextSizing::systemFontOfSize(pointSize));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Palette::color(colour));
    label->setPalette(palette);
    return label;
}

QFont friendCellLevelFont()
{
    // The level badge's bold oblique face.
    QFont font = KitStyle::font(FontRole::Footnote);
    font.setBold(true);
    font.setItalic(true);
    return font;
}

} // namespace

FriendCell::FriendCell(const QString &reuseIdentifier, QWidget *parent)
    : platform::TableViewCell(Style::Default, reuseIdentifier, parent)
{
    m_profileButton = new KorvaIMProfileButton(QRectF(15, 10, kAvatarSide, kAvatarSide), 1.0, contentView());
    // The row takes the tap, not the avatar.
    m_profileButton->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_profileButton->setPlaceholderImage(Icons::image(IconId::DefaultAvatar, int(kAvatarSide)));
    m_nickNameLabel = friendCellLabel(contentView(), 16, PaletteRole::Text);
    m_nickNameLabel->setTextFormat(Qt::RichText); // the runs are escaped when built
    m_userNameLabel = friendCellLabel(contentView(), 13, PaletteRole::TertiaryText);
    m_userNameLabel->setTextFormat(Qt::PlainText);
    m_certifiedMark = new QLabel(contentView());
    m_certifiedMark->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_certifiedMark->hide();
}

// A null user is accepted: both texts become empty and the mark is hidden.
void FriendCell::setBaseUserInfo(const KorvaIMBaseUserInfoPtr &user)
{
    m_baseUserInfo = user;
    setupViews();
}

void FriendCell::setupViews()
{
    const KorvaIMBaseUserInfoPtr &user = m_baseUserInfo;
    m_profileButton->setProfileInfo(user);
    m_profileButton->setGender(user ? user->gender() : 0);

    LeaderNameStyle style;
    style.font = m_nickNameLabel->font();
    style.normalColor = Palette::color(PaletteRole::Text);
    style.level = user ? user->level : 0;
    style.levelColor = Palette::color(PaletteRole::LevelBadge);
    style.levelFont = friendCellLevelFont();
    // A row 375 wide gives the name 375 - 95 = 280. The lower bound keeps the limit at 0 in a row
    // that has no real width yet.
    style.limitWidth = std::max(0.0, width() - kFriendCellNameLimitRoom);
    // Either the settings or the certification record can be absent; style.status then keeps its
    // default.
    if (user && user->userSettingInfo && user->userSettingInfo->guideAuthentication)
        style.status = user->userSettingInfo->guideAuthentication->value(QStringLiteral("status")).toInt();
    const std::optional<LeaderNameLine> line =
        user ? LeaderNameStrings::attributedString(user->displayName(), style) : std::nullopt;
    m_nickNameLabel->setText(line ? line->html() : QString());
    m_nickNameLabel->setToolTip(user ? user->displayName() : QString());
    if (line && line->certifiedPicture) {
        const QImage picture =
            Icons::imageForName(QString::fromLatin1(LeaderNameLine::kCertifiedPictureName), int(kFriendCellMarkSide));
        m_certifiedMark->setPixmap(QPixmap::fromImage(picture));
        m_certifiedMark->show();
    } else {
        // Needed for reuse: the mark of a certified leader would otherwise stay on the next
        // friend's row.
        m_certifiedMark->hide();
    }
    m_userNameLabel->setText(
        user ? KRLocalizedString(QStringLiteral("用户名:%1")).arg(user->userName) : QString());
    layoutSubviews();
}

void FriendCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    const double rowHeight = height();
    // Centred in the row: at a height of 70 this gives (70 - 50) / 2 = 10, the same top the
    // constructor starts with.
    m_profileButton->setFrame(QRectF(15, std::round((rowHeight - kAvatarSide) / 2), kAvatarSide, kAvatarSide));
    const double labelWidth = std::max(0.0, width() - kNameLeft - kFriendCellRightRoom);
    // The label is only as wide as its text, so that the mark can stand right behind the name. A
    // long name stops at the row's room: 375 - 75 - 5 = 295.
    const double nameWidth = std::min(double(m_nickNameLabel->sizeHint().width()), labelWidth);
    m_nickNameLabel->setGeometry(QRectF(kNameLeft, kFriendCellNameTop, nameWidth, kFriendCellLineHeight).toRect());
    m_userNameLabel->setGeometry(
        QRectF(kNameLeft, kFriendCellNameTop + kFriendCellLineHeight, labelWidth, kFriendCellLineHeight).toRect());
    // isVisible() is false while a parent is not on screen, but isHidden() is true only after an
    // explicit hide. A mark switched on before the row appears is therefore placed too.
    if (m_certifiedMark->isVisible() || !m_certifiedMark->isHidden())
        m_certifiedMark->setGeometry(QRectF(kNameLeft + nameWidth + LeaderNameLine::kPictureOffsetX,
                                            kFriendCellNameTop + (kFriendCellLineHeight - kFriendCellMarkSide) / 2
                                                - LeaderNameLine::kPictureOffsetY,
                                            kFriendCellMarkSide, kFriendCellMarkSide)
                                         .toRect());
}
