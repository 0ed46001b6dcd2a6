#pragma once

#include "Controls/Style/KitFonts.h"
#include "Feed/Services/Model/FeedCommentInfo.h"
#include "Messaging/Services/Users/KorvaIMBaseUserInfo.h"

#include <QFont>
#include <QList>
#include <QSizeF>
#include <QString>

#include <memory>
#include <optional>

class QTextDocument;

// What the inline comments under a feed or article row show and how high they are, without
// widgets, so the row layouts can measure them off the main thread before any view exists.
class DynamicCommentsLogic
{
public:
    static constexpr int kMaxLines = 3;
    static constexpr double kLineFontSize = KitStyle::fontSize(FontRole::Body);
    static constexpr double kLinePadding = 3;  // under each line's fitted text
    static constexpr double kLineSpacing = 5;  // above the second and third lines, and the count line
    static constexpr double kCountLineHeight = 17;

    // One inline line: "commenter：text", or "commenter：回复@target text" for a reply.
    struct Line
    {
        QString text;
        QString commenterName;  // the commenter's display name, the link before "："
        std::optional<QString> replyTargetName; // only for a reply
        KorvaIMBaseUserInfoPtr commenter;
        KorvaIMBaseUserInfoPtr replyTarget;
    };

    static Line lineWithComment(const FeedCommentInfo &comment);
    // displayStringWithComment: the line's plain text.
    static QString displayStringWithComment(const FeedCommentInfo &comment);

    // The comments that get a line: the first three records, in list order.
    static QList<FeedCommentInfoPtr> shownComments(const QList<FeedCommentInfoPtr> &comments);

    // The count line ("共%zd条评论") is shown for more comments than lines, and for a count
    // whose comments did not come along (then it is the only thing the area draws).
    static bool showsCountLine(qsizetype commentCount, qint64 totalCount);
    static QString countText(qint64 totalCount);

    // The height the area draws at width maxWidth: the lines, then the count line when shown.
    static double heightForViewWithCommentUserArray(const QList<FeedCommentInfoPtr> &comments, qint64 totalCount,
                                                    double maxWidth);

    static QFont lineFont();
    // The fitted size of text with its emoticons drawn one line high, wrapped at width, as an
    // emoticon label in that font lays it out.
    static QSizeF fittedEmoticonTextSize(const QString &text, const QFont &font, double width);
    // That layout itself, with no text width set; positions are those of the display text.
    static std::unique_ptr<QTextDocument> emoticonTextDocument(const QString &text, const QFont &font);
    // The display-text index of the character under point in text laid out at width, or -1
    // off the text.
    static qsizetype emoticonTextIndexAt(const QString &text, const QFont &font, double width, const QPointF &point);
};
