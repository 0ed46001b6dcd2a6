/*
 * Shows an outing notice in a table row whose height follows its text. A table asks
 * cellHeightWithMsg for the height, gets a row from cellWithTableView and hands it the message
 * through setMessage, which fills the widgets and lays them out. Height and layout measure the
 * same text with the same font size and width, so their numbers must change together. Avatar
 * clicks go through headBtnClick to the delegate.
 */
#include "Outings/Kit/Notices/ActivityMessageTableViewCell.h"

#include "Base/Dates/DateUtility.h"
#include "Base/Text/TextSizing.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Menus/MenuSupport.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Messaging/Kit/Chat/Cells/KorvaIMProfileButton.h"
#include "Messaging/Services/Messages/MessageSubBodies.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/TableView.h"

#include <QLabel>

#include <algorithm>
#include <cmath>

namespace {

using platform::keytext::text;

constexpr double kOutingRowTitleSize = KitStyle::fontSize(FontRole::Headline);
// Used for the notice label's font and for both measurements of its text; a different size in one
// place would cut the text or leave a gap.
constexpr double kOutingRowTextSize = KitStyle::fontSize(FontRole::Detail);
constexpr double kOutingRowTimeSize = KitStyle::fontSize(FontRole::Caption);

QLabel *outingRowLabel(QWidget *parent, double size, PaletteRole role)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(TextSizing::systemFontOfSize(size));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Palette::color(role));
    label->setPalette(palette);
    return label;
}

// Gives null for a missing message and for a body of another type, so callers need a single check.
std::shared_ptr<MessageSubKRActivity> outingRowBody(const KorvaIMMessagePtr &message)
{
    return message ? std::dynamic_pointer_cast<MessageSubKRActivity>(message->body()) : nullptr;
}

KorvaIMBaseUserInfoPtr outingRowOperatingUser(const KorvaIMMessagePtr &message)
{
    const auto outing = outingRowBody(message);
    return outing ? outing->operationUser : nullptr;
}

} // namespace

ActivityMessageTableViewCell::ActivityMessageTableViewCell(QWidget *parent)
    : platform::TableViewCell(Style::Default, kReuseIdentifier, parent)
{
    setBackgroundColor(Qt::white);
    QWidget *content = contentView();
    m_headBtn = new KorvaIMProfileButton(QRectF(10, 14, 45, 45), KorvaIMProfileButton::AndStyle{0}, content);
    connect(m_headBtn, &QAbstractButton::clicked, this, [this] { headBtnClick(); });
    m_titleLabel = outingRowLabel(content, kOutingRowTitleSize, PaletteRole::Text);
    m_timeLabel = outingRowLabel(content, kOutingRowTimeSize, PaletteRole::SecondaryText);
    m_timeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_subTitleLabel = outingRowLabel(content, kOutingRowTextSize, PaletteRole::SecondaryText);
    // Wrapping lets the label use the several lines that layoutSubviews measures for it, and the
    // top alignment keeps the first line at a fixed distance below the title.
    m_subTitleLabel->setWordWrap(true);
    m_subTitleLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

// A null table is accepted and simply leads to a new row. That row has no parent yet, so whoever
// receives it must take ownership.
ActivityMessageTableViewCell *ActivityMessageTableViewCell::cellWithTableView(platform::TableView *tableView)
{
    if (tableView) {
        if (auto *cell = qobject_cast<ActivityMessageTableViewCell *>(tableView->dequeueReusableCellWithIdentifier(kReuseIdentifier)))
            return cell;
    }
    return new ActivityMessageTableViewCell;
}

// The operating user's name comes first, even for a message of type 400; the administrator title
// appears only when there is no user or the name is empty.
QString ActivityMessageTableViewCell::titleFor(const KorvaIMMessagePtr &message)
{
    const KorvaIMBaseUserInfoPtr user = outingRowOperatingUser(message);
    const QString name = user ? user->displayName() : QString();
    if (!name.isEmpty())
        return name;
    if (message && message->messageHeader().messageType == kAdministratorsMessage)
        return text("活动管理员");
    return text("维克萨途岚宝");
}

QString ActivityMessageTableViewCell::textFor(const KorvaIMMessagePtr &message)
{
    if (!message)
        return text("活动通知");
    // A text body that is present wins even if it is an empty string; the general notice text is
    // not substituted for it.
    if (const std::optional<QString> body = message->textBody())
        return *body;
    if (const auto outing = outingRowBody(message))
        return outing->messageDescription;
    return text("活动通知");
}

double ActivityMessageTableViewCell::cellHeightWithMsg(const KorvaIMMessagePtr &message)
{
    // The 75 are the 65 before the text and the 10 after it. The 54 added below are 14 above the
    // title, 20 for the title, 10 between title and text and 10 under the text: a text 33.2 high
    // rounds up to 34 and gives a row of 88.
    const double width = MenuSupport::screenWidth() - 75;
    return std::ceil(TextSizing::adaptiveLabelMultipleLinesSizeWith(textFor(message), kOutingRowTextSize, width).height()) + 54;
}

void ActivityMessageTableViewCell::setMessage(const KorvaIMMessagePtr &message)
{
    m_message = message;
    const KorvaIMBaseUserInfoPtr user = outingRowOperatingUser(message);
    if (user) {
        m_headBtn->setPlaceholderImage(Icons::image(IconId::DefaultAvatar, 45));
        m_headBtn->setProfileInfo(user);
        m_headBtn->setGender(user->gender());
    } else {
        // Clearing the profile also disables the click, since headBtnClick looks at the button's
        // profile and not at the message. Image and gender are reset too, because a reused row may
        // still hold those of a user.
        m_headBtn->setProfileInfo(nullptr);
        m_headBtn->setPlaceholderImage(Icons::image(IconId::AppLogo, 45));
        m_headBtn->setImageID(0);
        m_headBtn->setGender(0);
    }
    m_titleLabel->setText(titleFor(message));
    m_subTitleLabel->setText(textFor(message));
    m_timeLabel->setText(message ? DateUtility::referencedDateDescription(message->messageHeader().time) : QString());
    // The height of the text label depends on the text just set, so the layout has to come after
    // the setText calls.
    layoutSubviews();
}

void ActivityMessageTableViewCell::headBtnClick()
{
    // The delegate is held as a plain pointer: it must outlive the row or be reset with
    // setDelegate(nullptr) first.
    if (!m_delegate || !std::dynamic_pointer_cast<KorvaIMBaseUserInfo>(m_headBtn->profileInfo()))
        return;
    m_delegate->activityMessageTableViewCellHeadBtnClick(this, m_headBtn);
}

void ActivityMessageTableViewCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    // The screen width is used instead of the row's own, matching the static cellHeightWithMsg,
    // which has no row to measure. At 375 the title spans 65 to 270, the time 270 to 365, and the
    // text is 300 wide.
    const double W = MenuSupport::screenWidth();
    m_headBtn->setFrame(QRectF(10, 14, 45, 45));
    const QRectF title(65, 14, std::max(0.0, W - 170), 20);
    m_titleLabel->setGeometry(title.toRect());
    // QRectF::right() is x plus width, without the minus one of QRect, so the time starts exactly
    // where the title ends.
    m_timeLabel->setGeometry(QRectF(title.right(), 14, std::max(0.0, W - 10 - title.right()), 20).toRect());
    const double textWidth = W - 75;
    const QSizeF size = TextSizing::adaptiveLabelMultipleLinesSizeWith(m_subTitleLabel->text(), kOutingRowTextSize, textWidth);
    m_subTitleLabel->setGeometry(QRectF(65, title.bottom() + 10, textWidth, std::ceil(size.height())).toRect());
}
