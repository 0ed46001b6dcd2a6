/*
 * Draws one row of the sign-up list from a member entry. Filling the row stores the name,
 * signature, certification status and level, sets the avatar, badge and insurance mark, and then
 * runs the layout. The layout also composes the name text, because the name is cut to a width that
 * depends on the row; a resize therefore runs it again from the stored values. Rows are reused, so
 * each fill has to overwrite what the last one left.
 */
#include "Outings/Screens/SignUpList/ActivitySignupListCell.h"

#include "Base/Extensions/VariantMapUtility.h"
#include "Base/Text/TextSizing.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Messaging/Kit/Chat/Cells/KorvaIMProfileButton.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/TableView.h"
#include "Outings/Services/Business/KRActivityMemberInfo.h"
#include "Outings/Services/Leader/LeaderNameStrings.h"
#include "Outings/Logic/Members/MemberManageLogic.h"
#include "Outings/Screens/OutingsStyle.h"

#include <QLabel>

#include <algorithm>

namespace {

// Centred in the 80-high row: 20 above, 40 for the picture, 20 below. It ends at x = 55, which
// leaves 10 before the name.
constexpr QRect kSignUpAvatarFrame{15, 20, 40, 40};
constexpr double kSignUpNameLeft = 65;
constexpr double kSignUpRightReserve = 185; // the badge and the insurance mark
constexpr QSize kSignUpBadgeSize{40, 15};
// The palette has no role for the pale red of a pending application.
const QColor kSignUpUnconfirmed = OutingsStyle::outingSignUpPending();

using platform::keytext::text;

// A missing or mistyped part comes back as an empty map, so the readers below need no check of
// their own.
QVariantMap signUpMemberOf(const QVariantMap &entry) { return entry.value(QStringLiteral("memberInfo")).toMap(); }
QVariantMap signUpApplyOf(const QVariantMap &entry) { return entry.value(QStringLiteral("applyInfo")).toMap(); }

QLabel *signUpLabel(QWidget *parent, double size, PaletteRole role)
{
    auto *label = new QLabel(parent);
    label->setFont(TextSizing::systemFontOfSize(size));
    label->setStyleSheet(QStringLiteral("QLabel { background: transparent; color: %1; }").arg(Palette::css(role)));
    return label;
}

} // namespace

ActivitySignupListCell::ActivitySignupListCell(Style style, const QString &reuseIdentifier, QWidget *parent)
    : platform::TableViewCell(style, reuseIdentifier, parent)
{
    setUpViews();
}

// Creates the parts without placing them, except the avatar, whose frame is fixed. Badge and mark
// start hidden because a row that was never filled has neither.
void ActivitySignupListCell::setUpViews()
{
    // The subtitle style's own labels stay empty: the row draws its own.
    QWidget *content = contentView();
    m_avatar = new KorvaIMProfileButton(QRectF(kSignUpAvatarFrame), 0.3, content);
    m_avatar->setPlaceholderImage(Icons::image(IconId::DefaultAvatar, kSignUpAvatarFrame.width()));
    // The row's selection opens the member's home; the avatar takes no touches of its own.
    m_avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_nameLabel = signUpLabel(content, 15, PaletteRole::Text);
    // The name arrives as HTML with the level drawn into it, see layoutViews().
    m_nameLabel->setTextFormat(Qt::RichText);
    m_signatureLabel = signUpLabel(content, 13, PaletteRole::SecondaryTextGrey);
    m_roleLabel = new QLabel(content);
    m_roleLabel->setFont(KitStyle::font(FontRole::Footnote));
    m_roleLabel->setAlignment(Qt::AlignCenter);
    m_roleLabel->setFixedSize(kSignUpBadgeSize);
    m_roleLabel->hide();
    m_insuranceMark = new QLabel(content);
    m_insuranceMark->setFixedSize(40, 40);
    // The picture is scaled to the fixed 40 by 40 label, whatever pixel size the icon has.
    m_insuranceMark->setScaledContents(true);
    m_insuranceMark->hide();
}

// Maps a member's role to its badge: 5 gives the gold leader badge, 1 the pale red one of an
// unconfirmed applicant. A role outside 1 to 6 gives an empty text, which the caller takes as no
// badge.
ActivitySignupListCell::RoleBadge ActivitySignupListCell::roleBadge(qint64 role)
{
    const QColor green = Palette::color(PaletteRole::Brand);
    switch (role) {
    case 1: return {text("未确认"), kSignUpUnconfirmed};
    case 2: return {text("成员"), green};
    case 3: return {text("留守"), green};
    case 4: return {text("协作"), green};
    case 5: return {text("领队"), Palette::color(PaletteRole::LeaderGold)};
    case 6: return {text("财务"), green};
    default: return {};
    }
}

// States 1, 3 and 4 have a picture; 0, 2 and the rest give an empty name and so no mark.
QString ActivitySignupListCell::insuranceImageName(qint64 insuranceState)
{
    switch (insuranceState) {
    case 4: return QStringLiteral("activity_baoxian_fail");
    case 3: return QStringLiteral("activity_baoxian_success");
    case 1: return QStringLiteral("activity_baoxian_self");
    default: return {};
    }
}

void ActivitySignupListCell::refreshActivitySignListWithMemberDict(const QVariantMap &entry)
{
    const QVariantMap member = signUpMemberOf(entry);
    // 1: a partner-community user, whose avatar is an image address.
    const bool partner = longLongValueForKey(member, QStringLiteral("sourceType")) != 0;
    // One field with two meanings: an address for a partner user, otherwise the number of a stored
    // image written as text.
    const QString picture = stringForKey(member, QStringLiteral("avatarUrl"));
    m_avatar->setProfileType(partner ? 1 : 0);
    if (partner) {
        // The gender is reset for partner users, otherwise a reused row would keep that of the
        // member before.
        m_avatar->setGender(0);
        m_avatar->setImageUrl(picture);
    } else {
        m_avatar->setGender(longLongValueForKey(member, QStringLiteral("gender")));
        m_avatar->setImageID(picture.toLongLong());
    }

    // Certification status and level as the member record reads them.
    const auto record = KRActivityMemberInfo::initWithDictionary(member);
    // Each link of the chain may be null; an empty map then takes its place, and status and level
    // are read from that.
    const QVariantMap authentication = record && record->userSettingInfo && record->userSettingInfo->guideAuthentication
                                           ? *record->userSettingInfo->guideAuthentication
                                           : QVariantMap();
    m_status = int(longLongValueForKey(authentication, QStringLiteral("status")));
    m_level = longLongValueForKey(authentication, QStringLiteral("level"));
    m_name = stringForKey(member, QStringLiteral("nickName"));
    m_signature = stringForKey(member, QStringLiteral("signature"));
    m_signatureLabel->setText(m_signature);

    const RoleBadge badge = roleBadge(longLongValueForKey(member, QStringLiteral("role")));
    m_roleLabel->setText(badge.text);
    // Without a badge the colour is an invalid QColor, whose name() is still a valid colour
    // string, and the label is hidden just below.
    m_roleLabel->setStyleSheet(
        QStringLiteral("QLabel { background: transparent; color: %1; border: 1px solid %1; border-radius: 3px; }")
            .arg(badge.color.name()));
    m_roleLabel->setVisible(!badge.text.isEmpty());

    m_insuranceImage = insuranceImageName(longLongValueForKey(signUpApplyOf(entry), QStringLiteral("insuranceState")));
    const qint64 state = longLongValueForKey(signUpApplyOf(entry), QStringLiteral("insuranceState"));
    const MemberManageLogic::InsuranceBadge mark = MemberManageLogic::insuranceBadge(state);
    // Both sources must agree before a mark appears. The picture drawn comes from
    // MemberManageLogic; the name is kept for shownInsuranceImage().
    if (m_insuranceImage.isEmpty() || !mark.shown) {
        m_insuranceMark->clear();
        m_insuranceMark->hide();
    } else {
        m_insuranceMark->setPixmap(QPixmap::fromImage(Icons::image(mark.icon, 40)));
        m_insuranceMark->show();
    }
    // Needed on each fill, not just on a resize: this call puts the new name into its label, and
    // the badge follows the name's width.
    layoutViews();
}

void ActivitySignupListCell::layoutViews()
{
    const double width = this->width();
    // Widest the name may get. In a row 375 wide the limit is 190: the name ends at 255 at most,
    // the badge covers 260 to 300 and the insurance mark starts at 315. Rows narrower than 185
    // give 0, never a negative width.
    const double limit = std::max(0.0, width - kSignUpRightReserve);
    LeaderNameStyle style;
    style.status = m_status;
    style.font = m_nameLabel->font();
    style.normalColor = Palette::color(PaletteRole::Text);
    style.level = m_level;
    style.levelColor = Palette::color(PaletteRole::LevelBadge);
    style.levelFont = QFont(QStringLiteral("Helvetica"), KitStyle::fontSize(FontRole::Footnote), QFont::Bold, true);
    style.limitWidth = limit;
    const auto line = LeaderNameStrings::attributedString(m_name, style);
    m_nameLabel->setText(line ? line->htmlWithPicture() : QString());

    const QSizeF nameSize = TextSizing::adaptiveLabelSingleLineSizeWithFont(line ? line->string() : QString(), style.font);
    // The HTML of the label can be taller than the plain text, so the larger of the two heights is
    // used and nothing is cut off.
    const double nameHeight = std::max(nameSize.height(), double(m_nameLabel->sizeHint().height()));
    const double signatureHeight =
        TextSizing::adaptiveLabelSingleLineSizeWithFont(m_signature.isEmpty() ? QStringLiteral(" ") : m_signature,
                                                        m_signatureLabel->font())
            .height();
    // Centres the two lines as one block: heights of 22 and 18 leave 40 of the 80, so the name
    // starts at 20. Lines taller than the row start at 0.
    const double top = std::max(0.0, (kRowHeight - nameHeight - signatureHeight) / 2);
    const double nameWidth = std::min(limit, double(m_nameLabel->sizeHint().width()));
    m_nameLabel->setGeometry(QRectF(kSignUpNameLeft, top, nameWidth, nameHeight).toRect());
    // The extra 50 lets the signature run on below the badge, which ends 45 past the name.
    m_signatureLabel->setGeometry(QRectF(kSignUpNameLeft, top + nameHeight, nameWidth + 50, signatureHeight).toRect());
    m_roleLabel->move(int(kSignUpNameLeft + nameWidth + 5), int(top + (nameHeight - kSignUpBadgeSize.height()) / 2));
    m_insuranceMark->move(int(width - 60), 20);
}

// The width limit of the name depends on the row, so a new size needs the text composed again and
// not just moved.
void ActivitySignupListCell::resizeEvent(QResizeEvent *event)
{
    platform::TableViewCell::resizeEvent(event);
    layoutViews();
}
