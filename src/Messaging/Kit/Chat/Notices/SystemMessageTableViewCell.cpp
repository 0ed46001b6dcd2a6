/*
 * Turns a service notice into a title, a text and a picture, and places them in a table row by
 * measured text sizes. contentFor is the one mapping behind both the filled row and the height
 * computed without a row, so both measure the same text. Filling a row ends with a layout, because
 * the date's width and the notice's height depend on the new texts.
 */
#include "Messaging/Kit/Chat/Notices/SystemMessageTableViewCell.h"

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

constexpr double kSystemRowTitleSize = KitStyle::fontSize(FontRole::Headline);
constexpr double kSystemRowTextSize = KitStyle::fontSize(FontRole::Detail);
constexpr double kSystemRowTimeSize = KitStyle::fontSize(FontRole::Caption);
constexpr double kSystemRowTextLeft = 61; // the avatar's right edge + 8
constexpr double kSystemRowTop = 14;

QLabel *systemRowLabel(QWidget *parent, double size, PaletteRole role)
{
    auto *label = new QLabel(parent);
    // Notice texts come from messages; QLabel's default would render one that looks like HTML as
    // markup.
    label->setTextFormat(Qt::PlainText);
    label->setFont(TextSizing::systemFontOfSize(size));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Palette::color(role));
    label->setPalette(palette);
    return label;
}

} // namespace

// Starts from defaults that each case overwrites, so a null message, an unknown type or an
// unexpected body still gives a complete row.
SystemMessageTableViewCell::Content SystemMessageTableViewCell::contentFor(const KorvaIMMessagePtr &message)
{
    Content content;
    content.title = text("维克萨途岚宝管理员");
    content.text = text("系统消息");
    content.placeholder = Icons::image(IconId::AppLogo, 45);
    if (!message)
        return content;
    // A text body wins over the message type: it replaces only the text, and the default title and
    // picture stay.
    if (const std::optional<QString> body = message->textBody()) {
        content.text = *body;
        return content;
    }
    const quint16 type = message->messageHeader().messageType;
    if (type == 397) {
        // The type alone is not relied on: when the body is of another class the cast gives null
        // and the defaults stay.
        if (const auto outing = std::dynamic_pointer_cast<MessageSubKRActivity>(message->body())) {
            content.title = outing->activityName;
            content.text = outing->messageDescription;
            content.placeholder = Icons::image(IconId::ChatActivityCover, 45);
            content.picId = outing->picId;
        }
    } else if (type == 444) {
        // Only title, text and picture id change here; the logo remains the placeholder.
        if (const auto push = std::dynamic_pointer_cast<MessageSubUmengMsg>(message->body())) {
            content.title = push->title;
            content.text = push->contentText;
            content.picId = push->picId;
        }
    }
    return content;
}

SystemMessageTableViewCell::SystemMessageTableViewCell(QWidget *parent)
    : platform::TableViewCell(Style::Default, kReuseIdentifier, parent)
{
    setBackgroundColor(Qt::white);
    QWidget *content = contentView();
    auto *head = new KorvaIMProfileButton(QRectF(8, kSystemRowTop, 45, 45), KorvaIMProfileButton::AndStyle{0}, content);
    head->setImageID(0);
    // A picture of the service, not a person: nothing to open.
    head->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_headBtn = head;
    m_titleLabel = systemRowLabel(content, kSystemRowTitleSize, PaletteRole::Text);
    m_subTitleLabel = systemRowLabel(content, kSystemRowTextSize, PaletteRole::SecondaryText);
    m_subTitleLabel->setWordWrap(true);
    m_subTitleLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_timeLabel = systemRowLabel(content, kSystemRowTimeSize, PaletteRole::SecondaryText);
    m_timeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

SystemMessageTableViewCell *SystemMessageTableViewCell::cellWithTableView(platform::TableView *tableView)
{
    if (tableView) {
        // An empty queue or a cell of another class gives null, and a new row is made below.
        if (auto *cell = qobject_cast<SystemMessageTableViewCell *>(tableView->dequeueReusableCellWithIdentifier(kReuseIdentifier)))
            return cell;
    }
    return new SystemMessageTableViewCell;
}

void SystemMessageTableViewCell::setMessage(const KorvaIMMessagePtr &message)
{
    m_message = message;
    const Content content = contentFor(message);
    m_titleLabel->setText(content.title);
    m_subTitleLabel->setText(content.text);
    m_headBtn->setPlaceholderImage(content.placeholder);
    m_headBtn->setImageID(content.picId);
    // Without a message the date is emptied, so a reused row does not keep the old one.
    m_timeLabel->setText(message ? DateUtility::referencedDateDescription(message->messageHeader().time) : QString());
    // Comes after the texts are set, since the layout measures what the labels hold at that
    // moment.
    layoutSubviews();
}

double SystemMessageTableViewCell::cellHeightWithMsg(const KorvaIMMessagePtr &message)
{
    // Must stay equal to textWidth in layoutSubviews, or the height would be computed for other
    // line breaks. A screen 375 wide gives 375 - 61 - 8 = 306.
    const double width = MenuSupport::screenWidth() - kSystemRowTextLeft - 8;
    const QSizeF size = TextSizing::adaptiveLabelMultipleLinesSizeWith(contentFor(message).text, kSystemRowTextSize, width);
    // The 50 is the top margin 14, the title 20, the gap 8 and 8 below the text; a text 36 high
    // gives a row of 86.
    return std::ceil(size.height()) + 50;
}

void SystemMessageTableViewCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    const double W = MenuSupport::screenWidth();
    m_headBtn->setFrame(QRectF(8, kSystemRowTop, 45, 45));
    // The date takes at most 0.4 of the width, so the title always keeps some room.
    const double limit = 0.4 * W;
    // Rounded up so the last character is not cut. With W = 375 the limit is 150; a date 60.2 wide
    // takes 61 and starts at 375 - 61 - 8 = 306.
    const double w = std::min(limit, std::ceil(TextSizing::adaptiveLabelMultipleLinesSizeWith(m_timeLabel->text(), kSystemRowTimeSize, limit).width()));
    const QRectF time(W - w - 8, kSystemRowTop, w, 20);
    m_timeLabel->setGeometry(time.toRect());
    // The title ends 8 before the date: with the date at 306 it gets 306 - 61 - 8 = 237. The
    // maximum with 0 keeps a very narrow screen from giving a negative width.
    m_titleLabel->setGeometry(QRectF(kSystemRowTextLeft, time.y(), std::max(0.0, time.x() - kSystemRowTextLeft - 8), 20).toRect());
    const double textWidth = W - kSystemRowTextLeft - 8;
    const QSizeF size = TextSizing::adaptiveLabelMultipleLinesSizeWith(m_subTitleLabel->text(), kSystemRowTextSize, textWidth);
    // The text starts at 14 + 20 + 8 = 42, which is what cellHeightWithMsg counts above it.
    m_subTitleLabel->setGeometry(QRectF(kSystemRowTextLeft, kSystemRowTop + 20 + 8, textWidth, std::ceil(size.height())).toRect());
}
