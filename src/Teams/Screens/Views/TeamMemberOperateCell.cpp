/*
 * Shows one person with a single action button, in one of two modes chosen by the last setter
 * called. setUserInfo shows an invite row with a centred title, and setMessage shows an
 * application row with a second line; each drops the other's data, so at most one of userInfo()
 * and message() is set. The button's text and enabled state come from a status code. A click only
 * goes to the delegate, whose owner later reports the outcome through inviteCompleted or
 * acceptCompletedWithStatus.
 */
#include "Teams/Screens/Views/TeamMemberOperateCell.h"

#include "Base/Dates/DateUtility.h"
#include "Controls/Cells/CellStyle.h"
#include "Base/Text/TextSizing.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Messaging/Kit/Chat/Cells/KorvaIMProfileButton.h"
#include "Messaging/Services/Messages/MessageSubBodies.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/TableView.h"

#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace {
constexpr double kTeamMemberAvatarLeft = 10;
constexpr double kTeamMemberAvatarTop = 15;
constexpr double kTeamMemberAvatarSide = 40;
constexpr int kTeamMemberTextLeft = 60;
constexpr int kTeamMemberTextTop = 15;
constexpr int kTeamMemberTextHeight = 20;
constexpr int kTeamMemberTextRightRoom = 150;
constexpr int kTeamMemberSubtitleGap = 5;
constexpr int kTeamMemberButtonGap = 10;
constexpr double kTeamMemberButtonTop = 17.5;
constexpr int kTeamMemberButtonWidth = 60;
constexpr int kTeamMemberButtonHeight = 35;
constexpr int kTeamMemberSeparatorLeft = 50;

QLabel *teamMemberLabel(QWidget *parent, double pointSize, const QColor &colour)
{
    auto *label = new QLabel(parent);
    label->setFont(TextSizing::systemFontOfSize(pointSize));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Names and application texts are written by users, so they are shown literally and any markup
    // in them is not interpreted.
    label->setTextFormat(Qt::PlainText);
    CellStyle::setTextColor(label, colour);
    return label;
}
} // namespace

QString TeamMemberOperateCell::reuseIdentifier()
{
    return QStringLiteral("TeamMessageTableViewCell");
}

TeamMemberOperateCell *TeamMemberOperateCell::cellWithTableView(platform::TableView *tableView)
{
    if (tableView) {
        // The cast gives null both when the queue has nothing to reuse and when it returns another
        // cell class; either way a new cell is made, as it is for a null table.
        if (auto *cell = qobject_cast<TeamMemberOperateCell *>(tableView->dequeueReusableCellWithIdentifier(reuseIdentifier())))
            return cell;
    }
    return new TeamMemberOperateCell(reuseIdentifier());
}

TeamMemberOperateCell::TeamMemberOperateCell(const QString &reuseIdentifier, QWidget *parent)
    : platform::TableViewCell(Style::Default, reuseIdentifier, parent)
{
    resize(375, int(kRowHeight));

    m_headBtn = new KorvaIMProfileButton(
        QRectF(kTeamMemberAvatarLeft, kTeamMemberAvatarTop, kTeamMemberAvatarSide, kTeamMemberAvatarSide), contentView());
    // The row's button is the only control.
    m_headBtn->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_headBtn->setPlaceholderImage(Icons::image(IconId::DefaultAvatar, int(kTeamMemberAvatarSide)));

    m_titleLabel = teamMemberLabel(contentView(), 15, Palette::color(PaletteRole::Text));
    m_subTitleLabel = teamMemberLabel(contentView(), 12, CellStyle::kGray);

    auto *button = new QPushButton(contentView());
    button->setFont(KitStyle::font(FontRole::Body));
    button->setCursor(Qt::PointingHandCursor);
    // The disabled rule is what makes a finished state look different, since setButton only
    // changes the text and the enabled flag.
    button->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: %2; border: none; border-radius: 5px; }"
                                         "QPushButton:disabled { background: %3; }")
                              .arg(Palette::css(PaletteRole::OnBrand), Palette::css(PaletteRole::Brand),
                                   Palette::css(PaletteRole::PlaceholderLight)));
    connect(button, &QPushButton::clicked, this, [this] {
        if (m_delegate)
            m_delegate->teamMemberOperateCellBtnClick(this);
    });
    m_operationBtn = button;
    // A fresh cell starts as an open invite until setUserInfo or setMessage gives it data.
    inviteBtnByStatus(Invite);
    setSeparator(true, Palette::color(PaletteRole::Separator), QMargins(kTeamMemberSeparatorLeft, 0, 0, 0));
}

TeamMemberOperateCell::~TeamMemberOperateCell() = default;

KorvaIMProfileButton *TeamMemberOperateCell::headBtn() const
{
    return m_headBtn;
}

QLabel *TeamMemberOperateCell::titleLabel() const
{
    return m_titleLabel;
}

QLabel *TeamMemberOperateCell::subTitleLabel() const
{
    return m_subTitleLabel;
}

QPushButton *TeamMemberOperateCell::operationBtn() const
{
    return m_operationBtn;
}

void TeamMemberOperateCell::setButton(const QString &title, bool enabled)
{
    m_operationBtn->setText(title);
    m_operationBtn->setEnabled(enabled);
}

void TeamMemberOperateCell::setUserInfo(const KorvaIMUserInfoPtr &user)
{
    // Membership is worked out here, once, from the ids held at this moment. Calling setMemberIDs
    // afterwards does not change the button until the user is set again.
    m_userInfo = user;
    m_message.reset();
    m_headBtn->setProfileInfo(user);
    m_headBtn->setGender(user ? user->gender() : 0);
    m_titleLabel->setText(user ? user->displayName() : QString());
    m_subTitleLabel->clear();
    m_centredTitle = true;
    // A null user is never a member, so such a row shows no name and falls back to the invite
    // state.
    const bool member = user && std::any_of(m_memberIDs.cbegin(), m_memberIDs.cend(),
                                            [&user](qint64 id) { return id == user->uid; });
    inviteBtnByStatus(member ? Joined : Invite);
    layoutSubviews();
}

void TeamMemberOperateCell::inviteBtnByStatus(quint8 state)
{
    switch (state) {
    case Invited:
        setButton(KRLocalizedString(QStringLiteral("已邀请")), false);
        break;
    case Joined:
        setButton(KRLocalizedString(QStringLiteral("已加入")), false);
        break;
    // Invite and any unknown value end up here, which leaves the button enabled.
    default:
        setButton(KRLocalizedString(QStringLiteral("邀请")), true);
        break;
    }
}

void TeamMemberOperateCell::inviteCompleted()
{
    // The state lives only in the button; setting a user on the row again recomputes it from the
    // member ids.
    inviteBtnByStatus(Invited);
}

void TeamMemberOperateCell::setMessage(const KorvaIMMessagePtr &message)
{
    // The user is dropped along with taking the message, so a delegate can tell from userInfo()
    // and message() which kind of row was clicked.
    m_message = message;
    m_userInfo.reset();
    const KorvaIMBaseUserInfoPtr sender = message ? message->sender() : nullptr;
    m_headBtn->setProfileInfo(sender);
    m_headBtn->setGender(sender ? sender->gender() : 0);
    QString title;
    if (message) {
        // A plain text body wins. Otherwise a join body supplies its reMessage, and any other body
        // leaves the title empty.
        if (const std::optional<QString> text = message->textBody())
            title = *text;
        else if (const auto join = std::dynamic_pointer_cast<MessageSubTeamOrActivityJoin>(message->body()))
            title = join->reMessage;
    }
    m_titleLabel->setText(title);
    m_subTitleLabel->setText(message ? DateUtility::referencedDateDescription(message->messageHeader().time) : QString());
    // This must be set before layoutSubviews, which uses it to place the title and to show or hide
    // the second line.
    m_centredTitle = false;
    agreeBtnByStatus(message ? message->status() : 0);
    layoutSubviews();
}

void TeamMemberOperateCell::agreeBtnByStatus(quint16 status)
{
    switch (status) {
    case kStatusJoined:
        setButton(KRLocalizedString(QStringLiteral("已加入")), false);
        break;
    case kStatusAgreed:
        setButton(KRLocalizedString(QStringLiteral("已同意")), false);
        break;
    case kStatusDismissed:
        setButton(KRLocalizedString(QStringLiteral("已解散")), false);
        break;
    // Statuses other than the three handled ones, 0 included, leave the application open to be
    // agreed to.
    default:
        setButton(KRLocalizedString(QStringLiteral("同意")), true);
        break;
    }
}

void TeamMemberOperateCell::acceptCompletedWithStatus(quint16 status)
{
    agreeBtnByStatus(status);
}

void TeamMemberOperateCell::prepareForReuse()
{
    platform::TableViewCell::prepareForReuse();
    // This override leaves the delegate, the member ids, the button and the title mode alone; the
    // next setUserInfo or setMessage sets the last two again.
    m_userInfo.reset();
    m_message.reset();
    m_titleLabel->clear();
    m_subTitleLabel->clear();
}

void TeamMemberOperateCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    // The base lays out before the row's own views exist.
    if (!m_operationBtn)
        return;
    // The 150 kept free on the right holds the 60 left of the text, a gap of 10, the button's 60
    // and a margin of 20. At a width of 375 the text is 225 wide and the button spans 295 to 355.
    const int textWidth = qMax(0, width() - kTeamMemberTextRightRoom);
    // A lone title is centred at 35 - 10 = 25; with a second line it moves up to 15 and the
    // subtitle sits at 40.
    const int titleTop = m_centredTitle ? int(kRowHeight / 2 - kTeamMemberTextHeight / 2) : kTeamMemberTextTop;
    m_titleLabel->setGeometry(kTeamMemberTextLeft, titleTop, textWidth, kTeamMemberTextHeight);
    m_subTitleLabel->setGeometry(kTeamMemberTextLeft, kTeamMemberTextTop + kTeamMemberTextHeight + kTeamMemberSubtitleGap,
                                 textWidth, kTeamMemberTextHeight);
    m_subTitleLabel->setVisible(!m_centredTitle);
    m_operationBtn->setGeometry(kTeamMemberTextLeft + textWidth + kTeamMemberButtonGap, qRound(kTeamMemberButtonTop),
                                kTeamMemberButtonWidth, kTeamMemberButtonHeight);
}
