/*
 * Fills a fixed set of line labels from a comment list, stacks them from the top and passes taps
 * on to the delegate. The labels are made once and reused; each new list and each resize runs
 * layoutSubviews, which rewrites texts, links and frames together. Tap handlers get a line index
 * and look the comment up again in m_userArray, so the list and the layout must change together,
 * as settingCommentUserArray makes them do.
 */
#include "Feed/Screens/Comments/DynamicCommentsView.h"

#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Feed/Screens/Comments/CommentLinkLabel.h"

#include <QLabel>

void DynamicCommentsViewDelegate::didClickedUser(DynamicCommentsView *, const KorvaIMBaseUserInfoPtr &) {}

void DynamicCommentsViewDelegate::didClickedComment(DynamicCommentsView *, const FeedCommentInfoPtr &) {}

DynamicCommentsView::DynamicCommentsView(QWidget *parent)
    : QWidget(parent)
{
    initViews();
}

void DynamicCommentsView::initViews()
{
    // A second run would stack another set of labels over the first.
    if (m_hasInitViews)
        return;
    m_hasInitViews = true;
    for (int i = 0; i < DynamicCommentsLogic::kMaxLines; ++i) {
        auto *label = new CommentLinkLabel(this);
        label->setGeometry(0, 0, 1, 1);
        label->setTextColor(Palette::color(PaletteRole::SecondaryTextGrey));
        label->setAttribute(Qt::WA_TranslucentBackground);
        label->setFont(DynamicCommentsLogic::lineFont());
        // The line number is captured, not a comment, because the same label shows different
        // comments over time.
        connect(label, &CommentLinkLabel::linkTapped, this,
                [this, i](const CommentLinkLabel::Link &link) { lineLinkTapped(i, link.kind); });
        connect(label, &CommentLinkLabel::plainTextTapped, this, [this, i] { lineTextTapped(i); });
        m_lines[i] = label;
    }
    auto *count = new QLabel(this);
    count->setFont(KitStyle::font(FontRole::Caption));
    QPalette palette = count->palette();
    palette.setColor(QPalette::WindowText, Palette::color(PaletteRole::FieldLine));
    count->setPalette(palette);
    // Not tappable: a tap there reaches the row.
    count->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_countLb = count;
}

void DynamicCommentsView::settingCommentUserArray(const QList<FeedCommentInfoPtr> &comments, qint64 totalCount)
{
    m_userArray = comments;
    m_totalCount = totalCount;
    layoutSubviews();
}

void DynamicCommentsView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutSubviews();
}

// Places children only and leaves the view's own size alone, so calling it from resizeEvent cannot
// loop. Each label is hidden first and shown again once it has its new text and frame.
void DynamicCommentsView::layoutSubviews()
{
    const QList<FeedCommentInfoPtr> shown = DynamicCommentsLogic::shownComments(m_userArray);
    const double W = width();
    double bottom = 0;
    for (int i = 0; i < DynamicCommentsLogic::kMaxLines; ++i) {
        CommentLinkLabel *label = m_lines[i];
        label->hide();
        if (i >= shown.size()) {
            // An empty line takes no room, so the count line sits under the last shown one.
            label->setGeometry(0, int(bottom), 0, 0);
            continue;
        }
        const DynamicCommentsLogic::Line line = DynamicCommentsLogic::lineWithComment(*shown[i]);
        // The names must be in place before setCommentText, which searches for links with whatever
        // names the label holds; a reused label would otherwise match those of its former comment.
        label->setCommenterName(line.commenterName);
        label->setReplyTargetName(line.replyTargetName);
        label->setCommentText(line.text);
        const QSizeF fitted = DynamicCommentsLogic::fittedEmoticonTextSize(line.text, label->font(), W);
        // Spacing goes between lines, so the first one starts at 0. The running bottom stays a
        // double and just the frames are cut to whole pixels, which keeps the rounding from adding
        // up line by line.
        const double top = i == 0 ? 0 : bottom + DynamicCommentsLogic::kLineSpacing;
        label->setGeometry(0, int(top), int(fitted.width()), int(fitted.height() + DynamicCommentsLogic::kLinePadding));
        label->show();
        bottom = top + fitted.height() + DynamicCommentsLogic::kLinePadding;
    }
    m_countLb->hide();
    // Placed after the loop, when bottom is the lower edge of the last shown line.
    if (DynamicCommentsLogic::showsCountLine(shown.size(), m_totalCount)) {
        m_countLb->setText(DynamicCommentsLogic::countText(m_totalCount));
        m_countLb->setGeometry(0, int(bottom + DynamicCommentsLogic::kLineSpacing), int(W),
                               int(DynamicCommentsLogic::kCountLineHeight));
        m_countLb->show();
    }
}

// The kind picks which person of the line is reported; a link whose person is null reports
// nothing.
void DynamicCommentsView::lineLinkTapped(int line, int kind)
{
    const QList<FeedCommentInfoPtr> shown = DynamicCommentsLogic::shownComments(m_userArray);
    if (line >= shown.size() || !m_delegate)
        return;
    const DynamicCommentsLogic::Line shownLine = DynamicCommentsLogic::lineWithComment(*shown[line]);
    KorvaIMBaseUserInfoPtr user;
    if (kind == CommentLinkLabel::Commenter)
        user = shownLine.commenter;
    else if (kind == CommentLinkLabel::Mention)
        user = shownLine.replyTarget;
    // Web links and topics are not followed from the inline comments.
    if (user)
        m_delegate->didClickedUser(this, user);
}

void DynamicCommentsView::lineTextTapped(int line)
{
    const QList<FeedCommentInfoPtr> shown = DynamicCommentsLogic::shownComments(m_userArray);
    // A line past the shown comments has nothing to report, and the delegate may be unset.
    if (line >= shown.size() || !m_delegate)
        return;
    m_delegate->didClickedComment(this, shown[line]);
}
