/*
 * Draws one team member as a table row and keeps that row correct when the table reuses it. The
 * constructor builds the avatar, labels, badge and mark once, and setMemberInfo then fills them
 * for each member. It ends in layoutSubviews, which places the parts and calls layOutName to fit
 * the name to the width left. Later layout passes repeat this from the stored member and name, so
 * a change of width needs no new data.
 */
#include "Teams/Screens/Members/TeamMemberTableViewCell.h"

#include "Controls/Cells/CellStyle.h"
#include "Base/Text/TextSizing.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Messaging/Kit/Chat/Cells/KorvaIMProfileButton.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/TableView.h"
#include "Outings/Services/Leader/LeaderNameStrings.h"
#include "Teams/Screens/TeamsStyle.h"

#include <QLabel>

#include <algorithm>

namespace {
constexpr double kMemberAvatarLeft = 10;
constexpr double kMemberAvatarSide = 40;
constexpr int kMemberTextLeft = 60;
constexpr int kMemberNameTop = 10;
constexpr int kMemberLineHeight = 20;
constexpr int kMemberBadgeWidth = 50;
constexpr int kMemberBadgeHeight = 20;
constexpr int kMemberRightMargin = 15;
constexpr int kMemberSeparatorLeft = 60;
constexpr double kMemberMarkSide = 14;

// The level badge's bold oblique face.
QFont memberLevelFont()
{
    QFont font = KitStyle::font(FontRole::Footnote);
    font.setBold(true);
    font.setItalic(true);
    return font;
}

QLabel *memberRowLabel(QWidget *parent, double pointSize, const QColor &colour)
{
    auto *label = new QLabel(parent);
    label->setFont(TextSizing::systemFontOfSize(pointSize));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    CellStyle::setTextColor(label, colour);
    return label;
}
} // namespace

QString TeamMemberTableViewCell::reuseIdentifier()
{
    return QStringLiteral("TeamMemberTableViewCell");
}

TeamMemberTableViewCell *TeamMemberTableViewCell::cellWithTableView(platform::TableView *tableView)
{
    // Without a table, or when no reusable row of this type comes back, a new row is made.
    if (tableView) {
        if (auto *cell = qobject_cast<TeamMemberTableViewCell *>(tableView->dequeueReusableCellWithIdentifier(reuseIdentifier())))
            return cell;
    }
    return new TeamMemberTableViewCell(reuseIdentifier());
}

TeamMemberTableViewCell::TeamMemberTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : platform::TableViewCell(Style::Default, reuseIdentifier, parent)
{
    resize(375, int(kRowHeight));
    // Centres the avatar: (60 - 40) / 2 leaves 10 above and below.
    const double avatarTop = (kRowHeight - kMemberAvatarSide) / 2;
    m_headBtn = new KorvaIMProfileButton(QRectF(kMemberAvatarLeft, avatarTop, kMemberAvatarSide, kMemberAvatarSide), contentView());
    // Taps pass through the avatar to the row, as they do through the labels and the mark.
    m_headBtn->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_headBtn->setPlaceholderImage(Icons::image(IconId::DefaultAvatar, int(kMemberAvatarSide)));

    m_nameLabel = memberRowLabel(contentView(), 15, Palette::color(PaletteRole::Text));
    // The name is set as HTML in layOutName, while the user name below is plain text, so markup
    // typed into it is shown literally.
    m_nameLabel->setTextFormat(Qt::RichText);
    m_userNameLabel = memberRowLabel(contentView(), 12, CellStyle::kGray);
    m_userNameLabel->setTextFormat(Qt::PlainText);

    m_sharedBadge = memberRowLabel(contentView(), 12, TeamsStyle::memberShareTag());
    m_sharedBadge->setText(KRLocalizedString(QStringLiteral("已共享")));
    m_sharedBadge->setAlignment(Qt::AlignCenter);
    m_sharedBadge->setAutoFillBackground(false);
    m_sharedBadge->setStyleSheet(QStringLiteral("QLabel { background: transparent; border: 1px solid %1; border-radius: 4px; color: %1; }")
                                     .arg(Palette::css(TeamsStyle::memberShareTag())));
    m_sharedBadge->hide();
    m_certifiedMark = new QLabel(contentView());
    m_certifiedMark->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_certifiedMark->setPixmap(QPixmap::fromImage(Icons::image(IconId::LeaderAuthenticated, int(kMemberMarkSide))));
    // Hidden until layOutName finds a certified picture in the name line.
    m_certifiedMark->hide();
    setSeparator(true, Palette::color(PaletteRole::Separator), QMargins(kMemberSeparatorLeft, 0, 0, 0));
}

void TeamMemberTableViewCell::setMemberInfo(const KorvaIMMemberInfoPtr &member)
{
    // A null member is accepted and clears the name, user name, gender and badge, so a reused row
    // keeps nothing of the previous one.
    m_memberInfo = member;
    m_headBtn->setProfileInfo(member);
    m_headBtn->setGender(member ? member->gender() : 0);
    m_shownName = member ? member->displayName() : QString();
    // An empty user name leaves its label empty, which layoutSubviews takes as the sign for a
    // one-line row.
    const QString userName = member ? member->userName : QString();
    m_userNameLabel->setText(userName.isEmpty() ? QString()
                                                : KRLocalizedString(QStringLiteral("用户名:%@")).replace(QStringLiteral("%@"), userName));
    m_sharedBadge->setVisible(member && member->sharePosition);
    // Must come after the texts are set: the layout reads the user name label to place the name,
    // and it draws the name itself.
    layoutSubviews();
}

void TeamMemberTableViewCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    // The badge is created after both text labels, so a layout pass that finds it also finds them;
    // an earlier pass stops here.
    if (!m_sharedBadge)
        return;
    // The content narrows while the row shows its delete control.
    const int badgeLeft = contentView()->width() - kMemberRightMargin - kMemberBadgeWidth;
    // With a content width of 375 the badge starts at 375 - 15 - 50 = 310 and the text gets 310 -
    // 60 - 8 = 242. The space is kept even while the badge is hidden, and a very narrow row gives
    // 0 instead of a negative width.
    const int textWidth = qMax(0, badgeLeft - kMemberTextLeft - 8);
    const bool twoLines = !m_userNameLabel->text().isEmpty();
    // With two lines the name starts at 10 and the user name at 32; alone, the name is centred at
    // 30 - 10 = 20.
    const int nameTop = twoLines ? kMemberNameTop : int(kRowHeight / 2 - kMemberLineHeight / 2);
    m_nameLabel->setGeometry(kMemberTextLeft, nameTop, textWidth, kMemberLineHeight);
    m_userNameLabel->setGeometry(kMemberTextLeft, kMemberNameTop + kMemberLineHeight + 2, textWidth, kMemberLineHeight);
    m_userNameLabel->setVisible(twoLines);
    m_sharedBadge->setGeometry(badgeLeft, int(kRowHeight / 2 - kMemberBadgeHeight / 2), kMemberBadgeWidth, kMemberBadgeHeight);
    layOutName(textWidth, nameTop);
}

void TeamMemberTableViewCell::layOutName(int width, int top)
{
    // Cut to the width the row has now, which the delete control narrows.
    LeaderNameStyle style;
    style.font = m_nameLabel->font();
    style.normalColor = CellStyle::textColor(m_nameLabel);
    style.level = m_memberInfo ? m_memberInfo->level : 0;
    style.levelColor = Palette::color(PaletteRole::LevelBadge);
    style.levelFont = memberLevelFont();
    // The limit is kept at 1 or more, even when the row leaves no room for text.
    style.limitWidth = std::max(1, width);
    if (m_memberInfo && m_memberInfo->userSettingInfo && m_memberInfo->userSettingInfo->guideAuthentication)
        style.status = m_memberInfo->userSettingInfo->guideAuthentication->value(QStringLiteral("status")).toInt();
    const std::optional<LeaderNameLine> line = LeaderNameStrings::attributedString(m_shownName, style);
    m_nameLabel->setText(line ? line->html() : QString());
    m_nameLabel->setToolTip(m_shownName);
    // Without a mark the label keeps the full text width from layoutSubviews. The hide is needed
    // because a reused row may still show the mark.
    if (!line || !line->certifiedPicture) {
        m_certifiedMark->hide();
        return;
    }
    // The label shrinks to its text so the mark follows the name directly. For a width of 242, a
    // name 90 wide puts the mark at 60 + 90 plus the offset, while one 300 wide is held to 242.
    const int nameWidth = std::min(m_nameLabel->sizeHint().width(), width);
    m_nameLabel->resize(nameWidth, m_nameLabel->height());
    m_certifiedMark->setGeometry(QRectF(kMemberTextLeft + nameWidth + LeaderNameLine::kPictureOffsetX,
                                        top + (kMemberLineHeight - kMemberMarkSide) / 2 - LeaderNameLine::kPictureOffsetY,
                                        kMemberMarkSide, kMemberMarkSide)
                                     .toRect());
    m_certifiedMark->show();
}
