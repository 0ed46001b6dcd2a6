/*
 * Shows one comment as a table row: avatar, name, time, text and a reply button. The child views
 * are built once in the constructor and refilled whenever setCommentModel gives the row another
 * comment, so each fill has to overwrite everything the last one set. Filling ends in
 * layoutSubviews, which stacks name, time and text and takes the text's size from the model
 * instead of measuring it. Taps on the avatar and the reply button are passed on to the delegate,
 * if there is one.
 */
#include "Feed/Screens/Comments/CommentCell.h"

#include "Base/Dates/StringTime.h"
#include "Controls/Buttons/TouchButton.h"
#include "Base/Text/TextSizing.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Feed/Screens/Comments/CommentLinkLabel.h"
#include "Messaging/Kit/Chat/Cells/KorvaIMProfileButton.h"

#include <QLabel>

#include <cmath>

namespace {

constexpr double kCommentCellNameSize = KitStyle::fontSize(FontRole::Title);
constexpr double kCommentCellTimeSize = KitStyle::fontSize(FontRole::Detail);
constexpr double kCommentCellTextSize = KitStyle::fontSize(FontRole::Title);
constexpr int kCommentCellReplyIconPoints = 20;

QLabel *commentCellLabel(QWidget *parent, double pointSize, PaletteRole role)
{
    auto *label = new QLabel(parent);
    // Names come from users; as plain text, any markup in them is displayed literally instead of
    // being interpreted by QLabel.
    label->setTextFormat(Qt::PlainText);
    label->setFont(TextSizing::systemFontOfSize(pointSize));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Palette::color(role));
    label->setPalette(palette);
    return label;
}

} // namespace

// The empty bodies let a delegate override only the taps it cares about.
void CommentCellDelegate::userButtonClick(CommentCell *, QAbstractButton *) {}

void CommentCellDelegate::replyButtonClick(CommentCell *, TouchButton *) {}

CommentCell::CommentCell(const QString &reuseIdentifier, QWidget *parent)
    : platform::TableViewCell(Style::Default, reuseIdentifier, parent)
{
    initViews();
}

void CommentCell::initViews()
{
    setSelectionStyle(SelectionStyle::None);
    QWidget *content = contentView();

    // A round picture with a thin white ring, loaded by file id from the file server only.
    auto *user = new KorvaIMProfileButton(QRectF(10, 10, 40, 40), content);
    user->setPlaceholderImage(Icons::image(IconId::DefaultAvatar, 40));
    // The delegate is looked up at the moment of the tap, so it may be set, changed or cleared
    // after the row was built.
    connect(user, &QAbstractButton::clicked, this, [this] {
        if (m_delegate)
            m_delegate->userButtonClick(this, m_userButton);
    });
    m_userButton = user;

    m_userNameLabel = commentCellLabel(content, kCommentCellNameSize, PaletteRole::Brand);
    m_timeLabel = commentCellLabel(content, kCommentCellTimeSize, PaletteRole::TextFaint);

    // Mentions and topics show green; taps on them are not handled in this row.
    auto *text = new CommentLinkLabel(content);
    text->setAttribute(Qt::WA_TranslucentBackground);
    text->setTextColor(Palette::color(PaletteRole::Text));
    text->setFont(TextSizing::systemFontOfSize(kCommentCellTextSize));
    m_emojiLabel = text;

    auto *reply = new TouchButton(content);
    reply->setImage(Icons::image(IconId::Comment, kCommentCellReplyIconPoints, PaletteRole::Brand), KRButton::Normal);
    reply->setTouchOffset(10);
    connect(reply, &QAbstractButton::clicked, this, [this] {
        if (m_delegate)
            m_delegate->replyButtonClick(this, m_touchButton);
    });
    m_touchButton = reply;
}

void CommentCell::setCommentModel(const NSCommentModelPtr &model)
{
    m_commentModel = model;
    setupViews();
}

void CommentCell::setupViews()
{
    const NSCommentModel *model = m_commentModel.get();
    // Without a model the row is blanked with picture id 0 and empty texts, so nothing of the
    // previous comment remains.
    m_userButton->setImageID(model ? model->commentPicid() : 0);
    m_userNameLabel->setText(model ? model->commentName() : QString());
    updateTime();

    // The text as the model measured it: a reply's markup reads "@name text".
    const QString content = model ? model->commentContent() : QString();
    const std::optional<ParsedMention> mention = parseMessageWithHiglightRange(content);
    // The reply target is reset as well when no mention is found; otherwise a reused row would
    // keep the name from an earlier reply.
    m_emojiLabel->setReplyTargetName(mention ? std::optional<QString>(mention->displayName) : std::nullopt);
    m_emojiLabel->setCommentText(mention ? mention->text : content);
    layoutSubviews();
}

void CommentCell::updateTime()
{
    m_timeLabel->setText(m_commentModel ? StringTime::stringOfCommentTime(m_commentModel->time()) : QString());
}

void CommentCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    if (!m_userNameLabel)
        return; // the base lays out before the row's views exist
    // Name and time are 90 narrower than the row, so a row of 375 gives them 285.
    const int width = contentView()->width();
    m_userButton->setFrame(QRectF(10, 10, 40, 40));
    m_userNameLabel->setGeometry(int(kTextLeft), 10, width - 90, 20);
    const double timeHeight =
        std::ceil(TextSizing::adaptiveLabelSingleLineSizeWithFont(m_timeLabel->text(), m_timeLabel->font()).height());
    // QRect::bottom() is the last row inside the rectangle, hence the + 1. The name covers 10 to
    // 29, so the time starts at 30; with a time 14 high the text begins at 43 + 1 + 5 = 49.
    m_timeLabel->setGeometry(int(kTextLeft), m_userNameLabel->geometry().bottom() + 1, width - 90, int(timeHeight));
    const QSizeF textSize = m_commentModel ? m_commentModel->contentSize() : QSizeF();
    // Fractional sizes are rounded up, as cutting them down could clip the last line or wrap the
    // text differently from the model's measurement.
    m_emojiLabel->setGeometry(int(kTextLeft), m_timeLabel->geometry().bottom() + 1 + 5, int(std::ceil(textSize.width())),
                              int(std::ceil(textSize.height())));
    const QSize icon = m_touchButton->imageSize().toSize();
    // The button is exactly as large as its icon and ends 10 before the right edge: in a row of
    // 375 an icon 20 wide starts at 345.
    m_touchButton->setFrame(QRectF(width - icon.width() - 10, 10, icon.width(), icon.height()));
}
