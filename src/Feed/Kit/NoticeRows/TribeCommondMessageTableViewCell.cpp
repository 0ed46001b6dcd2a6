/*
 * Shows one notice: who acted, when, the comment text and a box with the title of the item.
 * setMessage gets the texts from NoticeRowTexts, fills the views and calls layoutSubviews, which
 * places them from measured text and sets the row's height. cellHeightForMessage works out that
 * height without a row, so its constants must follow the layout. Taps go to the delegate, and the
 * name reuses the avatar's handler, so both depend on the user stored in the avatar button.
 */
#include "Feed/Kit/NoticeRows/TribeCommondMessageTableViewCell.h"

#include "Base/Text/TextSizing.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Menus/MenuSupport.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Feed/Logic/Notice/NoticeRowTexts.h"
#include "Messaging/Kit/Chat/Cells/KorvaIMProfileButton.h"
#include "Messaging/Services/Messages/MessageSubBodies.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/GestureRecognizer.h"

#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace {

using platform::keytext::text;

// The labels and the measuring code share these sizes; a label font changed on its own would no
// longer fit its measured frame.
constexpr double kNameSize = KitStyle::fontSize(FontRole::Headline);
constexpr double kSmallSize = KitStyle::fontSize(FontRole::Body);
constexpr double kTimeSize = KitStyle::fontSize(FontRole::Caption);
constexpr double kTitleSize = KitStyle::fontSize(FontRole::Detail);
constexpr double kAvatar = 45;
constexpr double kMargin = 10;

QLabel *noticeLabel(QWidget *parent, double size, PaletteRole role)
{
    auto *label = new QLabel(parent);
    // Plain text shows names and comments as typed, even when they contain markup characters.
    label->setTextFormat(Qt::PlainText);
    label->setFont(TextSizing::systemFontOfSize(size));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Palette::color(role));
    label->setPalette(palette);
    return label;
}

void onTap(QWidget *view, std::function<void()> action)
{
    // Labels and plain widgets have no clicked signal, so a recognizer on the view supplies the
    // tap.
    auto *tap = new platform::TapGestureRecognizer(view);
    tap->setAction([action = std::move(action)](platform::GestureRecognizer &) { action(); });
}

// The acting user of a notice kind, and whether it is the service (a closed post).
KorvaIMBaseUserInfoPtr actingUser(const KorvaIMMessagePtr &message)
{
    // Each body type keeps its user in a different field, so the type is found first. Other bodies
    // give null, which setMessage shows as an empty name and an avatar without a user.
    const auto body = message->body();
    if (const auto track = std::dynamic_pointer_cast<MessageSubTrackComment>(body))
        return track->senderUser;
    if (const auto comment = std::dynamic_pointer_cast<DynamicCommentInfo>(body))
        return comment->commentUser;
    if (const auto outing = std::dynamic_pointer_cast<MessageSubKRActivity>(body))
        return outing->operationUser;
    return nullptr;
}

double textWidth(const QString &shown, double size)
{
    // Rounding up keeps the frame from being a fraction narrower than the text.
    return std::ceil(TextSizing::adaptiveLabelSingleLineSizeWith(shown, size).width());
}

} // namespace

TribeCommondMessageTableViewCell::TribeCommondMessageTableViewCell(QWidget *parent)
    : platform::TableViewCell(Style::Default, kReuseIdentifier, parent)
{
    setBackgroundColor(Qt::white);
    QWidget *content = contentView();
    m_headBtn = new KorvaIMProfileButton(QRectF(kMargin, 15, kAvatar, kAvatar), KorvaIMProfileButton::AndStyle{0}, content);
    connect(m_headBtn, &QAbstractButton::clicked, this, [this] { headBtnClick(m_headBtn); });
    m_nameLabel = noticeLabel(content, kNameSize, PaletteRole::Text);
    onTap(m_nameLabel, [this] { tapNameLabel(); });
    m_praiseLabel = noticeLabel(content, kSmallSize, PaletteRole::Brand);
    // The text is set once and only its visibility changes later, so layoutSubviews can measure it
    // for each notice.
    m_praiseLabel->setText(text("赞了我"));
    m_praiseLabel->setHidden(true);
    m_timeLabel = noticeLabel(content, kTimeSize, PaletteRole::SecondaryTextGrey);
    m_timeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_replayButton = new QPushButton(text("回复"), content);
    m_replayButton->setFlat(true);
    m_replayButton->setFont(TextSizing::systemFontOfSize(kSmallSize));
    m_replayButton->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; color: %1; }")
                                      .arg(Palette::color(PaletteRole::Brand).name()));
    connect(m_replayButton, &QPushButton::clicked, this, [this] { tapReplayButton(); });
    m_commentContent = noticeLabel(content, kSmallSize, PaletteRole::Text);
    m_commentContent->setWordWrap(true);
    m_commentContent->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The comment text raises the same delegate call as the reply button, whether or not the
    // button is showing.
    onTap(m_commentContent, [this] { tapReplayButton(); });
    m_mainTitleBackView = new QWidget(content);
    m_mainTitleBackView->setAutoFillBackground(true);
    QPalette back = m_mainTitleBackView->palette();
    back.setColor(QPalette::Window, Palette::color(PaletteRole::ChatBackground));
    m_mainTitleBackView->setPalette(back);
    onTap(m_mainTitleBackView, [this] { tapMainTitleLabel(); });
    m_mainTitleLabel = noticeLabel(m_mainTitleBackView, kTitleSize, PaletteRole::Text);
    m_mainTitleLabel->setWordWrap(true);
    m_mainTitleLabel->setMaximumHeight(int(std::ceil(2 * TextSizing::adaptiveLabelSingleLineSizeWith(QStringLiteral("国"), kTitleSize).height())));
    // Taps on the title reach the box under it.
    m_mainTitleLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
}

TribeCommondMessageTableViewCell *TribeCommondMessageTableViewCell::cellWithTableView(platform::TableView *tableView)
{
    if (tableView) {
        // The cast gives null both for an empty reuse queue and for a row of another class; either
        // way a new row without a parent is returned.
        if (auto *cell = qobject_cast<TribeCommondMessageTableViewCell *>(tableView->dequeueReusableCellWithIdentifier(kReuseIdentifier)))
            return cell;
    }
    return new TribeCommondMessageTableViewCell;
}

void TribeCommondMessageTableViewCell::showReply(bool offered)
{
    m_replayButton->setHidden(!offered);
    // The row highlights on selection only where a reply is offered.
    setSelectionStyle(offered ? SelectionStyle::Default : SelectionStyle::None);
}

void TribeCommondMessageTableViewCell::setMessage(const KorvaIMMessagePtr &message)
{
    // The message is kept even when the row cannot show it, so message() still matches what the
    // list set.
    m_message = message;
    // The code after the unknown case reads the message without a null test, so a known row has to
    // come with a message.
    const NoticeRowTexts::Row row = NoticeRowTexts::rowFor(message);
    if (!row.known) {
        // A reused row must not show its last notice for one it cannot read.
        m_headBtn->setPlaceholderImage(Icons::image(IconId::DefaultAvatar, 45));
        // Clearing the user also silences taps on the avatar and the name, since headBtnClick
        // requires one.
        m_headBtn->setProfileInfo(nullptr);
        m_headBtn->setGender(0);
        m_headBtn->setImageID(0);
        m_nameLabel->clear();
        m_timeLabel->clear();
        m_praiseLabel->setHidden(true);
        showReply(false);
        m_commentContent->clear();
        m_mainTitleLabel->clear();
        // This early return needs its own layout pass, or the row would keep the height of its
        // last comment.
        layoutSubviews();
        return;
    }
    if (row.fromService) {
        // The service has no user profile, so the row drops the user and shows the app logo
        // instead of an avatar.
        m_headBtn->setProfileInfo(nullptr);
        m_headBtn->setGender(0);
        m_headBtn->setPlaceholderImage(Icons::image(IconId::AppLogo, 120));
        m_headBtn->setImageID(0);
        m_nameLabel->setText(text("维克萨途岚宝"));
    } else {
        const KorvaIMBaseUserInfoPtr user = actingUser(message);
        m_headBtn->setPlaceholderImage(Icons::image(IconId::DefaultAvatar, 45));
        m_headBtn->setProfileInfo(user);
        m_headBtn->setGender(user ? user->gender() : 0);
        m_nameLabel->setText(user ? user->displayName() : QString());
    }
    // The relative time is worked out at this moment and stays as it is until setMessage runs
    // again.
    m_timeLabel->setText(NoticeRowTexts::relativeTime(message->messageHeader().time, platform::Clock::now()));
    m_praiseLabel->setHidden(!row.praise);
    showReply(row.reply);
    m_commentContent->setText(row.comment);
    m_mainTitleLabel->setText(row.title);
    layoutSubviews();
}

double TribeCommondMessageTableViewCell::cellHeightForMessage(const KorvaIMMessagePtr &message)
{
    // The same width as the comment frame in layoutSubviews, the screen less a margin of 10 on
    // each side. Another width here would wrap the text differently and give a wrong height.
    const double width = MenuSupport::screenWidth() - 20;
    const QString measured = NoticeRowTexts::measuredText(message);
    const double textHeight = measured.isEmpty()
                                  ? 0
                                  : std::ceil(TextSizing::adaptiveLabelMultipleLinesSizeWith(measured, kSmallSize, width).height());
    // 135 is all but the comment: 15 above the avatar, 45 for it, 10 above and 10 below the
    // comment, 40 for the box and 15 under it. A comment 36 high gives 171.
    return textHeight + 135;
}

void TribeCommondMessageTableViewCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    const double S = MenuSupport::screenWidth();
    // The widths for the praise and reply texts are reserved even while those views are hidden, so
    // the room for the name does not depend on the kind of notice. The 5 is slack.
    const double P = textWidth(m_praiseLabel->text(), kSmallSize) + 5;
    const double R = textWidth(m_replayButton->text(), kSmallSize) + 5;
    const QRectF head(kMargin, 15, kAvatar, kAvatar);
    m_headBtn->setFrame(head);
    const double nameX = head.right() + 10;
    // 30 is three gaps of 10: name to praise, praise to reply button, and button to screen edge.
    // With S 375, P 45, R 35 and nameX 65 the name gets at most 200; praise then runs from 275 to
    // 320 and the button starts at 330. The lower bound of 0 avoids a negative width on a narrow
    // screen.
    const double nameWidth = std::max(0.0, std::min(textWidth(m_nameLabel->text(), kNameSize), S - 30 - P - R - nameX));
    const QRectF name(nameX, 20, nameWidth, 20);
    m_nameLabel->setGeometry(name.toRect());
    m_praiseLabel->setGeometry(QRectF(name.right() + 10, 20, P, 20).toRect());
    m_replayButton->setGeometry(QRectF(S - 10 - R, 18, R, 30).toRect());
    m_timeLabel->setGeometry(QRectF(name.x(), name.bottom(), textWidth(m_timeLabel->text(), kTimeSize), 20).toRect());
    const QString comment = m_commentContent->text();
    // An empty comment takes no height but keeps the gaps on both sides, so the box starts at 80
    // and the row is 135 high, as cellHeightForMessage gives for empty text.
    const QSizeF commentSize = comment.isEmpty() ? QSizeF(S - 20, 0)
                                                 : TextSizing::adaptiveLabelMultipleLinesSizeWith(comment, kSmallSize, S - 20);
    const QRectF commentFrame(head.x(), head.bottom() + 10, S - 20, std::ceil(commentSize.height()));
    m_commentContent->setGeometry(commentFrame.toRect());
    const QRectF back(head.x(), commentFrame.bottom() + 10, S - 20, 40);
    m_mainTitleBackView->setGeometry(back.toRect());
    // The title lies on the box: its frame is in the box's coordinates.
    m_mainTitleLabel->setGeometry(QRectF(10, 0, back.width() - 20, back.height()).toRect());
    // Resizing only when the height differs lets repeated layout passes settle. A row with no
    // width yet takes the screen's.
    const int height = int(std::ceil(back.bottom() + 15));
    if (this->height() != height)
        resize(width() > 0 ? width() : int(S), height);
}

void TribeCommondMessageTableViewCell::headBtnClick(KorvaIMProfileButton *button)
{
    // Rows from the service and rows that could not be read hold no user, so their avatar taps
    // stop here.
    if (!button || !std::dynamic_pointer_cast<KorvaIMBaseUserInfo>(button->profileInfo()))
        return;
    if (m_delegate)
        m_delegate->tribeCommondMessageTableViewCellHeadBtnClick(this, button);
}

void TribeCommondMessageTableViewCell::tapNameLabel()
{
    // Passing the avatar button gives the name the same user check and the same delegate call.
    headBtnClick(m_headBtn);
}

void TribeCommondMessageTableViewCell::tapReplayButton()
{
    if (m_delegate)
        m_delegate->replayTribeOrDynamicTribeCommondMessageTableViewCell(this);
}

void TribeCommondMessageTableViewCell::tapMainTitleLabel()
{
    if (m_delegate)
        m_delegate->tapTribeOrDynamicTribeCommondMessageTableViewCell(this);
}
