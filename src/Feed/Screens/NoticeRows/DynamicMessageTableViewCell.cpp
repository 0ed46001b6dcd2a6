/*
 * Shows one feed-comment notice as a row with fixed frames. setMessage takes the comment out of
 * the message body and fills the avatar, name, text and time, or blanks them all when the body is
 * something else. layoutSubviews places the four views from the screen width alone, so the content
 * never changes the row's height. A click on the avatar runs through headBtnClick to the delegate.
 */
#include "Feed/Screens/NoticeRows/DynamicMessageTableViewCell.h"

#include "Base/Text/TextSizing.h"
#include "Controls/Menus/MenuSupport.h"
#include "Controls/Style/Palette.h"
#include "Feed/Logic/Notice/NoticeRowTexts.h"
#include "Messaging/Kit/Chat/Cells/KorvaIMProfileButton.h"
#include "Messaging/Services/Messages/MessageSubBodies.h"
#include "Platform/Foundation/Clock.h"

#include <QLabel>

namespace {

QLabel *rowLabel(QWidget *parent, double size, PaletteRole role)
{
    auto *label = new QLabel(parent);
    // Names and comments come from users. Plain text makes a name such as "<b>A</b>" appear
    // literally, where QLabel would otherwise detect and render the markup.
    label->setTextFormat(Qt::PlainText);
    label->setFont(TextSizing::systemFontOfSize(size));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Palette::color(role));
    label->setPalette(palette);
    return label;
}

} // namespace

DynamicMessageTableViewCell::DynamicMessageTableViewCell(QWidget *parent)
    : platform::TableViewCell(Style::Default, kReuseIdentifier, parent)
{
    setBackgroundColor(Qt::white);
    resize(int(MenuSupport::screenWidth()), int(kHeight));
    QWidget *content = contentView();
    m_headBtn = new KorvaIMProfileButton(QRectF(7, 15, 45, 45), KorvaIMProfileButton::AndStyle{0}, content);
    connect(m_headBtn, &QAbstractButton::clicked, this, [this] { headBtnClick(m_headBtn); });
    m_titleLabel = rowLabel(content, 17, PaletteRole::Text);
    m_subTitleLabel = rowLabel(content, 13, PaletteRole::SecondaryTextGrey);
    m_subTitleLabel->setWordWrap(true);
    m_subTitleLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_timeLabel = rowLabel(content, 12, PaletteRole::SecondaryTextGrey);
    m_timeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

DynamicMessageTableViewCell *DynamicMessageTableViewCell::cellWithTableView(platform::TableView *tableView)
{
    // Without a table, or when the queue has no cell of this class, a new cell is made;
    // qobject_cast turns both a null and a foreign cell into null.
    if (tableView) {
        if (auto *cell = qobject_cast<DynamicMessageTableViewCell *>(tableView->dequeueReusableCellWithIdentifier(kReuseIdentifier)))
            return cell;
    }
    return new DynamicMessageTableViewCell;
}

void DynamicMessageTableViewCell::setMessage(const KorvaIMMessagePtr &message)
{
    m_message = message;
    // Null for a null message, an empty body or a body of another class, so one test below covers
    // all three.
    const auto comment = message ? std::dynamic_pointer_cast<DynamicCommentInfo>(message->body()) : nullptr;
    if (!comment) {
        // Nothing of a reused row's last notice stays.
        m_headBtn->setProfileInfo(nullptr);
        m_headBtn->setGender(0);
        m_titleLabel->clear();
        m_subTitleLabel->clear();
        m_timeLabel->clear();
        return;
    }
    m_headBtn->setProfileInfo(comment->commentUser);
    m_headBtn->setGender(comment->commentUser ? comment->commentUser->gender() : 0);
    m_titleLabel->setText(comment->commentUser ? comment->commentUser->displayName() : QString());
    m_subTitleLabel->setText(NoticeRowTexts::displayString(message));
    m_timeLabel->setText(NoticeRowTexts::relativeTime(message->messageHeader().time, platform::Clock::now()));
    layoutSubviews();
}

void DynamicMessageTableViewCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    // With a screen width of 375 the title runs from 59 to 264, exactly where the time begins; the
    // time and the text both end at 365, 10 short of the edge. The text ends at 74, inside the 75
    // of kHeight. A change to one width has to keep these sums.
    const double S = MenuSupport::screenWidth();
    m_headBtn->setFrame(QRectF(7, 15, 45, 45));
    m_titleLabel->setGeometry(QRectF(59, 14, S - 170, 20).toRect());
    m_subTitleLabel->setGeometry(QRectF(59, 34, S - 69, 40).toRect());
    m_timeLabel->setGeometry(QRectF(S - 111, 14, 101, 20).toRect());
}

void DynamicMessageTableViewCell::headBtnClick(KorvaIMProfileButton *button)
{
    // A click is reported only when the avatar holds a user and a delegate is set; an avatar
    // blanked by setMessage stays silent.
    if (button && std::dynamic_pointer_cast<KorvaIMBaseUserInfo>(button->profileInfo()) && m_delegate)
        m_delegate->dynamicMessageTableViewCellHeadBtnClick(this, button);
}
