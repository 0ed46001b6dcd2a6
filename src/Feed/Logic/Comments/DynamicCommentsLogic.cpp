/*
 * Builds the text of the inline comment lines, measures the space they take and finds the
 * character under a point. heightForViewWithCommentUserArray runs the whole path: shownComments
 * picks the records, lineWithComment gives each its text, fittedEmoticonTextSize measures it, and
 * showsCountLine decides on a last line. Measuring and hit testing both lay out a document from
 * emoticonTextDocument, so an index found for a point fits the measured lines as long as text,
 * font and width are the same.
 */
#include "Feed/Logic/Comments/DynamicCommentsLogic.h"

#include "Base/Text/TextSizing.h"
#include "Base/Text/EmoticonTokens.h"
#include "Feed/Services/Model/KRCommentModel.h"
#include "Platform/Foundation/Localization.h"

#include <QFontMetricsF>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QTextDocument>
#include <QTextImageFormat>

#include <cmath>

// A comment without a user still gets a line, with an empty name before the colon. The two reply
// fields stay unset when the model finds no mention.
DynamicCommentsLogic::Line DynamicCommentsLogic::lineWithComment(const FeedCommentInfo &comment)
{
    Line line;
    line.commenter = comment.commentUser;
    line.commenterName = comment.commentUser ? comment.commentUser->displayName() : QString();
    const KRCommentModelPtr model = KRCommentModel::initWithDynamicComment(comment);
    const QString said = model->commentString ? model->commentString->text : QString();
    // The range takes in the "@", so a length of 1 would leave an empty name. For 回复@Ann with a
    // range at 2 of length 4, mid(3, 3) gives Ann.
    if (const std::optional<TextHighlightRange> mention = model->mentionRange(); mention && mention->length > 1) {
        // The name the model shows after "@", which is also the one its link leads to.
        line.replyTargetName = said.mid(mention->location + 1, mention->length - 1);
        line.replyTarget = model->atUser();
    }
    line.text = line.commenterName + QStringLiteral("：") + said;
    return line;
}

QString DynamicCommentsLogic::displayStringWithComment(const FeedCommentInfo &comment)
{
    return lineWithComment(comment).text;
}

// Null records are passed over without using up a line: null, a, b, c, d gives a, b, c.
QList<FeedCommentInfoPtr> DynamicCommentsLogic::shownComments(const QList<FeedCommentInfoPtr> &comments)
{
    QList<FeedCommentInfoPtr> shown;
    for (const FeedCommentInfoPtr &comment : comments) {
        if (shown.size() == kMaxLines)
            break;
        if (comment)
            shown.append(comment);
    }
    return shown;
}

// A total of 3 needs no count line and 4 does; a total of 2 shows it only when commentCount is 0.
bool DynamicCommentsLogic::showsCountLine(qsizetype commentCount, qint64 totalCount)
{
    return totalCount > kMaxLines || (totalCount >= 1 && commentCount == 0);
}

QString DynamicCommentsLogic::countText(qint64 totalCount)
{
    return KRLocalizedString(QStringLiteral("共%zd条评论")).replace(QStringLiteral("%zd"), QString::number(totalCount));
}

QFont DynamicCommentsLogic::lineFont()
{
    // Fonts take whole pixels, one a point: 13.8 points draw at 14.
    return TextSizing::systemFontOfSize(kLineFontSize);
}

std::unique_ptr<QTextDocument> DynamicCommentsLogic::emoticonTextDocument(const QString &text, const QFont &font)
{
    // The document an emoticon label builds: each token one picture a line high.
    QList<qsizetype> emoticons; // where each token's one character stands in display
    const QString display = EmoticonTokens::replaced(text, [&emoticons](const QString &, qsizetype location) {
        emoticons.append(location);
        return QStringLiteral(" ");
    });
    auto document = std::make_unique<QTextDocument>();
    document->setDocumentMargin(0);
    document->setDefaultFont(font);
    const qreal side = QFontMetricsF(font).height();
    QTextCursor cursor(document.get());
    qsizetype at = 0;
    // A picture takes one position, just like the space it stands for, so document and display
    // indexes stay equal. For "a b" with a token at 1, "a" lands at 0, the picture at 1 and "b" at
    // 2.
    for (const qsizetype location : emoticons) {
        cursor.insertText(display.mid(at, location - at));
        QTextImageFormat image;
        image.setName(QStringLiteral("emoticon:") + QString::number(location));
        image.setWidth(side);
        image.setHeight(side);
        image.setVerticalAlignment(QTextCharFormat::AlignBottom);
        cursor.insertImage(image);
        at = location + 1;
    }
    cursor.insertText(display.mid(at));
    return document;
}

QSizeF DynamicCommentsLogic::fittedEmoticonTextSize(const QString &text, const QFont &font, double width)
{
    // An empty document would still measure one line high.
    if (text.isEmpty())
        return {0, 0};
    const std::unique_ptr<QTextDocument> document = emoticonTextDocument(text, font);
    document->setTextWidth(width);
    // A word too long to wrap can make idealWidth exceed width, hence the min.
    return {std::ceil(std::min(width, document->idealWidth())), std::ceil(document->size().height())};
}

qsizetype DynamicCommentsLogic::emoticonTextIndexAt(const QString &text, const QFont &font, double width,
                                                    const QPointF &point)
{
    if (text.isEmpty())
        return -1;
    const std::unique_ptr<QTextDocument> document = emoticonTextDocument(text, font);
    document->setTextWidth(width);
    document->documentLayout(); // lays the blocks out
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QTextLayout *layout = block.layout();
        const QPointF origin = layout->position();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const QRectF box = line.naturalTextRect().translated(origin);
            if (point.y() < box.top() || point.y() >= box.bottom())
                continue;
            // The line at this height is already found, so a point beside its text ends the
            // search.
            if (point.x() < box.left() || point.x() >= box.right())
                return -1;
            // The character whose box holds x, not the nearest boundary.
            const int position = line.xToCursor(point.x() - origin.x(), QTextLine::CursorOnCharacter);
            // The line counts from the start of its block, so the block's own position is added.
            return block.position() + position;
        }
    }
    return -1;
}

double DynamicCommentsLogic::heightForViewWithCommentUserArray(const QList<FeedCommentInfoPtr> &comments,
                                                               qint64 totalCount, double maxWidth)
{
    const QFont font = lineFont();
    const QList<FeedCommentInfoPtr> shown = shownComments(comments);
    double height = 0;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (i > 0)
            height += kLineSpacing;
        height += fittedEmoticonTextSize(lineWithComment(*shown[i]).text, font, maxWidth).height() + kLinePadding;
    }
    if (showsCountLine(shown.size(), totalCount))
        height += kLineSpacing + kCountLineHeight;
    return height;
}
