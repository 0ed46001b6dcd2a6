/*
 * Lays out a contact row and derives its whole look from one contact. The constructor builds the
 * parts once; setPhoneUserInfo stores a contact and setupData then rewrites the texts, the avatar
 * and the button, as a recycled row still carries the previous contact's values. The row state
 * from PhoneFriendLogic picks the button's title through its enabled and selected flags, and a
 * click hands the stored contact to the callback. A null contact gives empty texts and the Invite
 * state.
 */
#include "Profile/Screens/PhoneFriends/PhoneFriendCell.h"

#include "Controls/Buttons/KRButton.h"
#include "Base/Text/TextSizing.h"
#include "Controls/Extensions/ViewGeometry.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Messaging/Kit/Chat/Cells/KorvaIMProfileButton.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/TableView.h"

#include <QLabel>

#include <algorithm>

namespace {

constexpr double kPhoneFriendCellInset = 5;
constexpr double kPhoneFriendCellNameHeight = 25;
constexpr double kPhoneFriendCellDetailHeight = 17; // 15 clips the descenders of this font
constexpr double kPhoneFriendCellButtonRoom = 10;
constexpr double kPhoneFriendCellCorner = 3;

void phoneFriendCellLabelLook(QLabel *label, double pointSize, PaletteRole colour)
{
    label->setFont(TextSizing::systemFontOfSize(pointSize));
    // Keeps a name with markup characters from being read as rich text, which QLabel would
    // otherwise detect by itself.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Palette::color(colour));
    label->setPalette(palette);
}

} // namespace

PhoneFriendCell::PhoneFriendCell(const QString &reuseIdentifier, QWidget *parent)
    : platform::TableViewCell(Style::Subtitle, reuseIdentifier, parent)
{
    setupView();
}

void PhoneFriendCell::setupView()
{
    // 64 − 2 × 5 gives an avatar of 54; layoutSubviews works it out again from the real content
    // height.
    const double side = kRowHeight - 2 * kPhoneFriendCellInset;
    m_userButton = new KorvaIMProfileButton(QRectF(10, kPhoneFriendCellInset, side, side), 1.0, contentView());
    // The avatar only shows; the row takes the tap.
    m_userButton->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_userButton->setPlaceholderImage(Icons::image(IconId::DefaultAvatar, int(side)));
    phoneFriendCellLabelLook(textLabel(), 14, PaletteRole::TextSubtle);
    phoneFriendCellLabelLook(detailTextLabel(), 12, PaletteRole::SecondaryText);

    m_inviteButton = new KRButton;
    m_inviteButton->resize(int(kButtonWidth), int(kButtonHeight));
    m_inviteButton->setTitleFont(KitStyle::font(FontRole::Caption));
    m_inviteButton->setTitle(KRLocalizedString(QStringLiteral("邀请")), KRButton::Normal);
    m_inviteButton->setTitle(KRLocalizedString(QStringLiteral("已添加")), KRButton::Disabled);
    m_inviteButton->setTitle(KRLocalizedString(QStringLiteral("添加")), KRButton::Selected);
    m_inviteButton->setTitleColor(Palette::color(PaletteRole::SecondaryTextGrey), KRButton::Normal);
    m_inviteButton->setTitleColor(Palette::color(PaletteRole::SecondaryTextGrey), KRButton::Disabled);
    m_inviteButton->setTitleColor(Palette::color(PaletteRole::OnBrand), KRButton::Selected);
    m_inviteButton->setTitleColor(Palette::color(PaletteRole::OnBrand), KRButton::Selected | KRButton::Highlighted);
    // Makes Qt fill the button with its palette's Window colour, the one setupData changes with
    // the state.
    m_inviteButton->setAutoFillBackground(true);
    connect(m_inviteButton, &QAbstractButton::clicked, this, &PhoneFriendCell::tapInviteButton);
    setAccessoryView(m_inviteButton);
}

void PhoneFriendCell::setPhoneUserInfo(const PhoneFriendUserInfoPtr &contact)
{
    m_phoneUserInfo = contact;
    setupData();
}

void PhoneFriendCell::setupData()
{
    const PhoneFriendUserInfoPtr &contact = m_phoneUserInfo;
    // baseUserInfo counts only when isUser() holds; otherwise the avatar gets a null profile and
    // gender 0, and the user name line stays empty.
    const KorvaIMBaseUserInfoPtr user = contact && contact->isUser() ? contact->baseUserInfo : nullptr;
    m_userButton->setProfileInfo(user);
    m_userButton->setGender(user ? user->gender() : 0);
    textLabel()->setText(contact ? contact->phoneName : QString());
    detailTextLabel()->setText(user && !user->userName.isEmpty()
                                   ? KRLocalizedString(QStringLiteral("用户名：%@")).replace(QStringLiteral("%@"), user->userName)
                                   : QString());

    m_rowState = contact ? PhoneFriendLogic::rowState(*contact) : PhoneFriendLogic::RowState::Invite;
    const bool add = m_rowState == PhoneFriendLogic::RowState::Add;
    // Title and colours follow from these two flags: Added is disabled, Add is selected, and
    // Invite is neither, which leaves the Normal title.
    m_inviteButton->setEnabled(m_rowState != PhoneFriendLogic::RowState::Added);
    m_inviteButton->setSelected(add);
    QPalette palette = m_inviteButton->palette();
    palette.setColor(QPalette::Window, add ? Palette::color(PaletteRole::Brand) : QColor(Qt::transparent));
    m_inviteButton->setPalette(palette);
    // Only an invitation is outlined; the green "添加" and the plain "已添加" are not.
    ViewDrawing::roundCornerRadius(m_inviteButton, kPhoneFriendCellCorner,
                                   m_rowState == PhoneFriendLogic::RowState::Invite ? 1 : 0,
                                   Palette::color(PaletteRole::SecondaryTextGrey));
    // A user's row lights up under the finger; it opens the user's home.
    setSelectionStyle(user ? SelectionStyle::Gray : SelectionStyle::None);
    layoutSubviews();
}

void PhoneFriendCell::tapInviteButton()
{
    // With no callback or no contact the tap is dropped.
    if (m_cellButtonActionBlock && m_phoneUserInfo)
        m_cellButtonActionBlock(m_phoneUserInfo);
}

void PhoneFriendCell::layoutSubviews()
{
    // The base class lays out first, so the frames set below are the ones that stand.
    platform::TableViewCell::layoutSubviews();
    const double side = std::max(0.0, contentView()->height() - 2 * kPhoneFriendCellInset);
    m_userButton->setFrame(QRectF(10, kPhoneFriendCellInset, side, side));
    const double nameX = 10 + side + kPhoneFriendCellInset;
    // A narrow cell gives a width of 0, not a negative one.
    const double nameWidth = std::max(0.0, contentView()->width() - nameX - kPhoneFriendCellButtonRoom);
    // At a content height of 64 the avatar is 54 wide, the name starts at x 69 and covers y 10 to
    // 35, and the user name covers y 40 to 57.
    const QRectF name(nameX, kPhoneFriendCellInset * 2, nameWidth, kPhoneFriendCellNameHeight);
    textLabel()->setGeometry(name.toRect());
    detailTextLabel()->setGeometry(
        QRectF(nameX, name.bottom() + kPhoneFriendCellInset, nameWidth, kPhoneFriendCellDetailHeight).toRect());
}
