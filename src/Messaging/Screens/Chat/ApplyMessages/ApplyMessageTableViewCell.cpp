/*
 * Shows one row for a friend request, team invitation or team application: avatar, name, time,
 * text and a button that accepts or tells the outcome. setMessage wipes the reused row, looks up
 * the person or team by message type, fills in what is known at once and fills again when a later
 * answer arrives. cellHeightWithMsg and layoutSubviews rest on the same widths and offsets, so a
 * change to one needs the other. A click goes to the delegate, and the button changes only through
 * setMessage or setOperationBtnStatus.
 */
#include "Messaging/Screens/Chat/ApplyMessages/ApplyMessageTableViewCell.h"

#include "Base/Dates/DateUtility.h"
#include "Base/Text/TextSizing.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Menus/MenuSupport.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Messaging/Kit/Chat/Cells/KorvaIMProfileButton.h"
#include "Messaging/Services/Messages/MessageSubBodies.h"
#include "Messaging/Services/Store/ContactMananger.h"
#include "Messaging/Services/Teams/KorvaIMTeamInfo.h"
#include "Messaging/Services/Users/KorvaIMUserInfo.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace {

using platform::keytext::text;

constexpr double kApplyRowTitleSize = KitStyle::fontSize(FontRole::Headline);
constexpr double kApplyRowTimeSize = KitStyle::fontSize(FontRole::Caption);
// Used for the label's font and for both text measurements; a different size in one of them would
// make the row too short or too tall.
constexpr double kApplyRowTextSize = KitStyle::fontSize(FontRole::Detail);
constexpr double kApplyRowButtonTitleSize = KitStyle::fontSize(FontRole::Body);

QLabel *applyRowLabel(QWidget *parent, double size, PaletteRole role)
{
    auto *label = new QLabel(parent);
    // Names and request texts are written by users; as plain text, markup in them is shown as
    // typed and not rendered.
    label->setTextFormat(Qt::PlainText);
    label->setFont(TextSizing::systemFontOfSize(size));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Palette::color(role));
    label->setPalette(palette);
    return label;
}

quint16 applyRowType(const KorvaIMMessagePtr &message)
{
    // A null message reads as type 0. setMessage enters its type branches without a null test, so
    // 0 must stay outside the three types.
    return message ? message->messageHeader().messageType : 0;
}

} // namespace

ApplyMessageTableViewCell::ApplyMessageTableViewCell(QWidget *parent)
    : platform::TableViewCell(Style::Default, kReuseIdentifier, parent)
{
    setBackgroundColor(Qt::white);
    QWidget *content = contentView();
    m_headBtn = new KorvaIMProfileButton(QRectF(10, 14, 45, 45), KorvaIMProfileButton::AndStyle{0}, content);
    // The row opens the requester; the avatar is only a picture.
    m_headBtn->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_titleLabel = applyRowLabel(content, kApplyRowTitleSize, PaletteRole::Text);
    m_timeLabel = applyRowLabel(content, kApplyRowTimeSize, PaletteRole::SecondaryText);
    m_subTitleLabel = applyRowLabel(content, kApplyRowTextSize, PaletteRole::SecondaryText);
    m_subTitleLabel->setWordWrap(true);
    m_subTitleLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_operationBtn = new QPushButton(text("同意"), content);
    m_operationBtn->setFont(TextSizing::systemFontOfSize(kApplyRowButtonTitleSize));
    m_operationBtn->setCursor(Qt::PointingHandCursor);
    m_operationBtn->setStyleSheet(QStringLiteral("QPushButton { border: none; border-radius: 5px; color: white; background: %1; }"
                                                 " QPushButton:disabled { background: %2; }")
                                      .arg(Palette::css(PaletteRole::Brand), Palette::css(PaletteRole::PlaceholderLight)));
    connect(m_operationBtn, &QPushButton::clicked, this, [this] { operationBtnClick(); });
    // Lays the row out, so it comes once the subviews exist.
    setSeparator(true, Palette::color(PaletteRole::Separator), QMargins(50, 0, 0, 0));
}

ApplyMessageTableViewCell *ApplyMessageTableViewCell::cellWithTableView(platform::TableView *tableView)
{
    if (tableView) {
        // A dequeued row still shows its former message until setMessage is called. When no row of
        // this class is free, a new one without a parent is returned.
        if (auto *cell = qobject_cast<ApplyMessageTableViewCell *>(tableView->dequeueReusableCellWithIdentifier(kReuseIdentifier)))
            return cell;
    }
    return new ApplyMessageTableViewCell;
}

double ApplyMessageTableViewCell::cellHeightWithMsg(const KorvaIMMessagePtr &message)
{
    const quint16 type = applyRowType(message);
    const bool ownType = type == kFriendApply || type == kTeamInvitation || type == kTeamApplication;
    // The whole display string is measured, as no user record is at hand here to tell which
    // leading name setMessage will cut. Other types and null count as a single space, one line
    // high.
    const QString shown = ownType ? message->displayString() : QStringLiteral(" ");
    const double width = MenuSupport::screenWidth() - 75;
    // 68 is the room around the text: 14 above, 20 for the name, 20 for the time, a gap of 4 and
    // 10 below. A text 17.2 high is rounded up to 18 and gives a row of 86.
    return std::ceil(TextSizing::adaptiveLabelMultipleLinesSizeWith(shown, kApplyRowTextSize, width).height()) + 68;
}

QString ApplyMessageTableViewCell::operationTitleForStatus(quint16 status)
{
    switch (status) {
    case kStatusJoined: return text("已加入");
    case kStatusAgreed: return text("已同意");
    case kStatusDismissed: return text("已解散");
    default: return text("同意");
    }
}

bool ApplyMessageTableViewCell::isOpenStatus(quint16 status)
{
    // The same three statuses have a title of their own in operationTitleForStatus; a new status
    // that closes the button belongs in both.
    return status != kStatusJoined && status != kStatusAgreed && status != kStatusDismissed;
}

QString ApplyMessageTableViewCell::subTitle(const QString &shown, const QString &title)
{
    // The name is cut only at the very start, as the title line already shows it. "Ann wants to
    // join" with the title "Ann" leaves " wants to join", space included.
    if (!title.isEmpty() && shown.startsWith(title))
        return shown.mid(title.size());
    return shown;
}

void ApplyMessageTableViewCell::showProfile(const std::shared_ptr<KorvaIMProfileBasicInfoProtocol> &profile, qint64 gender,
                                            const QString &title, const QString &subtitle)
{
    m_headBtn->setProfileInfo(profile);
    m_headBtn->setGender(gender);
    m_titleLabel->setText(title);
    m_subTitleLabel->setText(subtitle);
    // The height of the subtitle depends on its text, so new text needs a new layout.
    layoutSubviews();
}

void ApplyMessageTableViewCell::setMessage(const KorvaIMMessagePtr &message)
{
    // Set before a lookup starts: late answers compare against it to see whether the row still
    // shows their message.
    m_message = message;
    // Rows are reused, so what the last message left is wiped first; a lookup that brings nothing
    // then leaves the placeholder, not another person's picture.
    m_headBtn->setProfileInfo(nullptr);
    m_headBtn->setPlaceholderImage(Icons::image(IconId::DefaultAvatar, 45));
    m_headBtn->setImageID(0);
    m_headBtn->setGender(0);
    m_titleLabel->clear();
    m_subTitleLabel->clear();
    m_timeLabel->setText(message ? DateUtility::referencedDateDescription(message->messageHeader().time) : QString());

    const quint16 type = applyRowType(message);
    const QString shown = message ? message->displayString() : QString();
    QPointer<ApplyMessageTableViewCell> self(this);
    if (type == kFriendApply || type == kTeamApplication) {
        const qint64 senderId = message->messageHeader().senderID;
        auto fill = [shown](ApplyMessageTableViewCell &cell, const KorvaIMUserInfoPtr &user) {
            const QString name = user->displayName();
            cell.showProfile(user, user->gender(), name, subTitle(shown, name));
        };
        const KorvaIMUserInfoPtr user = KorvaIMUserInfo::userInfoWithID(senderId, [self, message, fill](const KorvaIMUserInfoPtr &loaded) {
            if (!loaded)
                return;
            // Widgets belong to the main thread, whichever thread the answer comes on. By then the
            // row may be deleted or show another message, and in both cases the answer is dropped.
            platform::Dispatch::runOnMain([self, message, fill, loaded] {
                if (self && self->m_message == message)
                    fill(*self, loaded);
            });
        });
        if (user)
            fill(*this, user);
    } else if (type == kTeamInvitation) {
        // An invitation carries its team in the receiver id, while the other two kinds are looked
        // up by their sender.
        const qint64 teamId = message->messageHeader().receiverID;
        auto fill = [shown](ApplyMessageTableViewCell &cell, const KorvaIMTeamInfoPtr &team) {
            // A team has no gender of its own, so its creator's is used, or 0 without a creator.
            // The text stays whole, with no name cut off.
            cell.showProfile(team, team->creater ? team->creater->gender() : 0, team->displayName(), shown);
        };
        const KorvaIMTeamInfoPtr temporary = KorvaIMTeamInfo::TempTeamInfoWithID(teamId, [self, message, fill](const KorvaIMTeamInfoPtr &loaded) {
            if (!loaded)
                return;
            platform::Dispatch::runOnMain([self, message, fill, loaded] {
                if (self && self->m_message == message)
                    fill(*self, loaded);
            });
        });
        // The stored team names the row until the server's answer, which a temporary one cannot.
        const auto contacts = ContactMananger::manager();
        const KorvaIMTeamInfoPtr stored = contacts ? contacts->teamInfoByteamId(teamId) : nullptr;
        fill(*this, stored ? stored : temporary);
    } else {
        m_subTitleLabel->setText(shown);
    }

    // A friend request keeps its outcome in the body, where handleState 1 means agreed; other
    // messages go by their status. A body of another class counts as not agreed and leaves the
    // button open.
    if (type == kFriendApply) {
        const auto apply = std::dynamic_pointer_cast<MessageSubFriendApply>(message->body());
        const bool agreed = apply && apply->handleState == 1;
        m_operationBtn->setText(agreed ? text("已同意") : text("同意"));
        m_operationBtn->setEnabled(!agreed);
    } else {
        setOperationBtnStatus(message ? message->status() : 0);
    }
    m_operationBtn->setVisible(type == kFriendApply || type == kTeamInvitation || type == kTeamApplication);
    layoutSubviews();
}

void ApplyMessageTableViewCell::setOperationBtnStatus(quint16 status)
{
    m_operationBtn->setText(operationTitleForStatus(status));
    m_operationBtn->setEnabled(isOpenStatus(status));
}

void ApplyMessageTableViewCell::operationBtnClick()
{
    // The row only reports the click; its text and enabled state stay as they were.
    if (m_delegate)
        m_delegate->applyMessageTableViewCellOperationBtnClick(this, m_operationBtn);
}

void ApplyMessageTableViewCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    // The button is the last subview made, so once it exists the others do too, and an earlier
    // layout call stops here.
    if (!m_operationBtn)
        return;
    const double W = MenuSupport::screenWidth();
    m_headBtn->setFrame(QRectF(10, 14, 45, 45));
    // Leaves 75 on the right for the button. At a screen width of 375 the title runs from 65 to
    // 300, and the button starts at 310 and is 55 wide, with 10 to spare. The max calls keep
    // narrow widths from going negative.
    const QRectF title(65, 14, std::max(0.0, W - 140), 20);
    m_titleLabel->setGeometry(title.toRect());
    const QRectF time(65, title.bottom(), title.width(), 20);
    m_timeLabel->setGeometry(time.toRect());
    const double textWidth = std::max(0.0, W - 75);
    const QSizeF size = TextSizing::adaptiveLabelMultipleLinesSizeWith(m_subTitleLabel->text(), kApplyRowTextSize, textWidth);
    m_subTitleLabel->setGeometry(QRectF(65, time.bottom() + 4, textWidth, std::ceil(size.height())).toRect());
    const double buttonX = title.right() + 10;
    m_operationBtn->setGeometry(QRectF(buttonX, 14, std::max(0.0, W - buttonX - 10), 35).toRect());
}
