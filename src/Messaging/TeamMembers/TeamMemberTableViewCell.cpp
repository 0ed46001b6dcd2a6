/*
 * Shows one team member as a table row with avatar, name and level, an optional user name line and
 * a badge for a shared position. cellWithTableView supplies a reused or new row, the constructor
 * builds the widgets once, and setMemberInfo fills them and asks for a new layout. The layout
 * depends on the texts, because a row without a user name centres the name.
 */
#include "Messaging/TeamMembers/TeamMemberTableViewCell.h"

#include "Controls/Cells/CellStyle.h"
#include "Controls/Extensions/TextSizing.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Style/Palette.h"
#include "Messaging/Chat/Cells/KorvaIMProfileButton.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/TableView.h"

#include <QLabel>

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

QLabel *memberRowLabel(QWidget *parent, double pointSize, const QColor &colour)
{
    auto *label = new QLabel(parent);
    label->setFont(TextSizing::systemFontOfSize(pointSize));
    // Clicks pass through the labels, and through the avatar below, to the row itself.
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
    if (tableView) {
        // The cast gives null both when the table has no spare row and when the row is of another
        // type; either way a new one is made. A reused row still shows its previous member until
        // setMemberInfo is called.
        if (auto *cell = qobject_cast<TeamMemberTableViewCell *>(tableView->dequeueReusableCellWithIdentifier(reuseIdentifier())))
            return cell;
    }
    return new TeamMemberTableViewCell(reuseIdentifier());
}

TeamMemberTableViewCell::TeamMemberTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : platform::TableViewCell(Style::Default, reuseIdentifier, parent)
{
    resize(375, int(kRowHeight));
    const double avatarTop = (kRowHeight - kMemberAvatarSide) / 2;
    m_headBtn = new KorvaIMProfileButton(QRectF(kMemberAvatarLeft, avatarTop, kMemberAvatarSide, kMemberAvatarSide), contentView());
    m_headBtn->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_headBtn->setPlaceholderImage(Icons::image(IconId::DefaultAvatar, int(kMemberAvatarSide)));

    m_nameLabel = memberRowLabel(contentView(), 15, Palette::color(PaletteRole::Text));
    // Rich text lets the level follow the name in its own style within one label. The user name
    // stays plain text and needs no escaping.
    m_nameLabel->setTextFormat(Qt::RichText);
    m_userNameLabel = memberRowLabel(contentView(), 12, CellStyle::kGray);
    m_userNameLabel->setTextFormat(Qt::PlainText);

    m_sharedBadge = memberRowLabel(contentView(), 11, Palette::color(PaletteRole::OnBrand));
    m_sharedBadge->setText(KRLocalizedString(QStringLiteral("已共享")));
    m_sharedBadge->setAlignment(Qt::AlignCenter);
    m_sharedBadge->setAutoFillBackground(false);
    m_sharedBadge->setStyleSheet(QStringLiteral("QLabel { background: %1; border-radius: 4px; color: %2; }")
                                     .arg(Palette::css(PaletteRole::Brand), Palette::css(PaletteRole::OnBrand)));
    m_sharedBadge->hide();
    setSeparator(true, Palette::color(PaletteRole::Separator), QMargins(kMemberSeparatorLeft, 0, 0, 0));
}

// A null member empties the row: no texts, gender 0 and no badge. Each part is set in both cases,
// so nothing of the previous member stays in a reused row.
void TeamMemberTableViewCell::setMemberInfo(const KorvaIMMemberInfoPtr &member)
{
    m_memberInfo = member;
    m_headBtn->setProfileInfo(member);
    m_headBtn->setGender(member ? member->gender() : 0);
    m_shownName = member ? member->displayName() : QString();
    // Escaped before the level's markup is added, so a name such as <b> appears as typed. A member
    // of level 3 gets Lv3 after the name; level 0 adds nothing.
    QString html = m_shownName.toHtmlEscaped();
    if (member && member->level > 0)
        html += QStringLiteral(" <span style=\"color:%1; font-size:11px; font-weight:bold; font-style:italic\">Lv%2</span>")
                    .arg(Palette::css(PaletteRole::FeedLevelBadge))
                    .arg(member->level);
    m_nameLabel->setText(html);
    const QString userName = member ? member->userName : QString();
    // The name is put in after translation, so a translated text can place it where its language
    // needs it.
    m_userNameLabel->setText(userName.isEmpty() ? QString()
                                                : KRLocalizedString(QStringLiteral("用户名:%@")).replace(QStringLiteral("%@"), userName));
    m_sharedBadge->setVisible(member && member->sharePosition);
    layoutSubviews();
}

void TeamMemberTableViewCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    // The badge is the last widget the constructor creates, so once it exists the labels used
    // below exist too.
    if (!m_sharedBadge)
        return;
    // The content narrows while the row shows its delete control.
    const int badgeLeft = contentView()->width() - kMemberRightMargin - kMemberBadgeWidth;
    // A content width of 375 puts the badge at 375 - 15 - 50 = 310 and leaves 310 - 60 - 8 = 242
    // for the texts. The lower bound of 0 keeps a very narrow row from giving a negative width.
    const int textWidth = qMax(0, badgeLeft - kMemberTextLeft - 8);
    const bool twoLines = !m_userNameLabel->text().isEmpty();
    const int nameTop = twoLines ? kMemberNameTop : int(kRowHeight / 2 - kMemberLineHeight / 2);
    m_nameLabel->setGeometry(kMemberTextLeft, nameTop, textWidth, kMemberLineHeight);
    m_userNameLabel->setGeometry(kMemberTextLeft, kMemberNameTop + kMemberLineHeight + 2, textWidth, kMemberLineHeight);
    m_userNameLabel->setVisible(twoLines);
    m_sharedBadge->setGeometry(badgeLeft, int(kRowHeight / 2 - kMemberBadgeHeight / 2), kMemberBadgeWidth, kMemberBadgeHeight);
}
