/*
 * Turns one feedback record into the texts, flags, rectangles and row height of its history card.
 * textsFor() is the common base: the height and the layout both start from its result, so they
 * agree on which lines appear and whether the time wraps. Measuring is left to functions passed in
 * by the caller, and all three of them must be set. Splitting the message into links and digit
 * runs is independent of the measuring.
 */
#include "Feedback/Logic/Feedback/FeedbackHisCellLogic.h"

#include "Base/Dates/DateUtility.h"
#include "Account/Services/AccountManager.h"
#include "Messaging/Services/Store/ContactMananger.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Platform/Foundation/Localization.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

// The widths below derive from this: 345 for the text and the grid, 315 for the name line.
constexpr double kFeedbackHisCellW = FeedbackHisCellLogic::kScreenWidth;

using platform::keytext::text;

// Both names give the nickname with the user name in brackets, one alone stands by itself, and
// none gives an empty string, which tells the caller to try its next source. Passing both to a
// single arg() call keeps a nickname that contains %2 from being filled in by the second name.
QString feedbackHisCellNames(const QString &nickName, const QString &userName)
{
    if (!nickName.isEmpty() && !userName.isEmpty())
        return QStringLiteral("%1（%2）").arg(nickName, userName);
    return nickName.isEmpty() ? userName : nickName;
}

// Group 1 is the address and group 2 the digits, and contentRuns() tells them apart by group 1, so
// the order of the groups matters. The address comes first and takes its own digits along. Its
// characters are ASCII only, so Chinese text ends it without a blank, while an ASCII full stop
// right behind it is counted in.
const QRegularExpression &contentRunPattern()
{
    // A web address, or a run of five or more digits (a phone or group number to copy).
    static const QRegularExpression pattern(
        QStringLiteral(R"(((?:https?://|www\.)[A-Za-z0-9\-._~:/?#\[\]@!$&'()*+,;=%]+)|([0-9]{5,}))"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

} // namespace

QString FeedbackHisCellLogic::userDisplayName(qint64 userId)
{
    if (auto contacts = ContactMananger::manager()) {
        // A contact that is found but has no names does not end the search; the next source is
        // tried.
        if (const KorvaIMBaseUserInfoPtr user = contacts->userInfoByUserId(userId)) {
            const QString names = feedbackHisCellNames(user->nickName, user->userName);
            if (!names.isEmpty())
                return names;
        }
    }
    // The user's own messages: the contact store rarely holds the user themself.
    if (const KorvaIMPositionUserInfoPtr me = AccountManager::currentLoginUserInfo(); me && me->uid == userId) {
        const QString names = feedbackHisCellNames(me->nickName, me->userName);
        if (!names.isEmpty())
            return names;
    }
    return text("用户%1").arg(userId);
}

QString FeedbackHisCellLogic::kindText(qint32 bugType)
{
    switch (bugType) {
    case FeedBackBugTypeSuggestion: return text("产品建议");
    case FeedBackBugTypeError: return text("错误异常");
    default: return text("其他相关");
    }
}

QString FeedbackHisCellLogic::errorTimeText(qint32 errorTime)
{
    switch (errorTime) {
    case FeedBackErrorTimeDay: return text("一天内");
    case FeedBackErrorTimeThreeDays: return text("三天内");
    case FeedBackErrorTimeWeek: return text("一周内");
    default: return text("不记得");
    }
}

QString FeedbackHisCellLogic::serviceSender()
{
    // The two blanks part the name from the time that follows it.
    return text("维克萨途岚宝客服") + QStringLiteral("  ");
}

QString FeedbackHisCellLogic::pictureLabelText()
{
    return text("附带图片");
}

FeedbackHisCellLogic::Texts FeedbackHisCellLogic::textsFor(const FeedBackInfo &info, const Metrics &metrics)
{
    Texts texts;
    texts.fromService = info.reportType != 0;
    texts.sender = texts.fromService ? serviceSender() : userDisplayName(info.userID);
    texts.time = info.creatTime.isValid() ? DateUtility::timeDateFormatter(info.creatTime, 10) : QString();
    // Sender and time share a line while they measure less than 315 together. With the left margin
    // of 15 the name then ends by 330, which leaves 10 before the status icon at 340.
    texts.timeOnNewLine = metrics.singleLine(texts.sender + texts.time, kNameFontSize).width() >= kFeedbackHisCellW - 60;
    // Filled for replies too, although they do not show it: the height and the layout measure this
    // line in every case.
    texts.kindLine = text("反馈类型：") + kindText(info.bugType);
    texts.errorTimeLine = text("错误发生时间：") + errorTimeText(info.errorTime);
    texts.showsKind = info.msgType == FeedBackMsgTypeFeedback;
    texts.showsErrorTime = texts.showsKind && info.bugType == FeedBackBugTypeError;
    texts.showsPictures = !info.picIDs.isEmpty();
    // Any other upload status, waiting included, leaves the icon at None.
    if (info.uploadStatus == FeedBackUploadUploading)
        texts.status = StatusIcon::Uploading;
    else if (info.uploadStatus == FeedBackUploadFailed)
        texts.status = StatusIcon::Failed;
    return texts;
}

double FeedbackHisCellLogic::nameHeight(const Texts &texts, const Metrics &metrics)
{
    // Measures the same string that textsFor() judged; a different separator here would let the
    // height and the wrapping decision drift apart.
    if (!texts.timeOnNewLine)
        return metrics.singleLine(texts.sender + texts.time, kNameFontSize).height();
    return metrics.wrappedHeight(texts.sender + QLatin1Char('\n') + texts.time, kNameFontSize, kFeedbackHisCellW - 60);
}

double FeedbackHisCellLogic::gridHeightFor(int pictureCount, const Metrics &metrics)
{
    if (pictureCount <= 0)
        return 0;
    // Three pictures fill a row exactly: (375 - 36) / 3 is 113, and three of these with two gaps
    // of 3 make 345, the grid's width.
    return metrics.gridHeight(pictureCount, kPicSpace, kFeedbackHisCellW - 30, (kFeedbackHisCellW - 36) / 3);
}

double FeedbackHisCellLogic::cellHeightWithFeedinfo(const FeedBackInfo &info, const Metrics &metrics)
{
    const Texts texts = textsFor(info, metrics);
    const double nameH = nameHeight(texts, metrics);
    const double lineH = metrics.singleLine(texts.kindLine, kLineFontSize).height();
    int lines = 0;
    // An error report has the kind and time-frame lines, other feedback the kind line alone, a
    // reply neither. The height of the kind line stands for both.
    if (info.msgType == FeedBackMsgTypeFeedback)
        lines = info.bugType == FeedBackBugTypeError ? 2 : 1;
    const double contentH = metrics.wrappedHeight(info.content, kContentFontSize, kFeedbackHisCellW - 30);
    double picturesH = 0;
    if (!info.picIDs.isEmpty()) {
        const double gridH = gridHeightFor(int(info.picIDs.size()), metrics);
        const double labelH = metrics.singleLine(pictureLabelText(), kLineFontSize).height();
        picturesH = gridH + labelH + 10;
    }
    const double gaps = info.msgType == FeedBackMsgTypeFeedback ? 30 : 15;
    // An error report without pictures, with a name of 20, lines of 18 and a text of 40, reserves
    // 40 + 20 + 36 + 30 + 20 = 146. layoutFor() adds up its own gaps, so a change of spacing has
    // to be made in both places.
    return contentH + nameH + lineH * lines + gaps + picturesH + 20;
}

FeedbackHisCellLogic::Layout FeedbackHisCellLogic::layoutFor(const FeedBackInfo &info, const Metrics &metrics)
{
    const double w = kFeedbackHisCellW;
    const Texts texts = textsFor(info, metrics);
    Layout layout;
    const double nameWidth = texts.timeOnNewLine ? w - 60 : metrics.singleLine(texts.sender + texts.time, kNameFontSize).width();
    layout.name = QRectF(15, 5, std::min(nameWidth, w - 60), nameHeight(texts, metrics));
    // Placed whether or not an icon is shown; the status in the texts decides that.
    layout.status = QRectF(w - 35, 5, 20, 20);
    const QSizeF kind = metrics.singleLine(texts.kindLine, kLineFontSize);
    layout.kind = QRectF(15, layout.name.bottom() + 10, std::min(kind.width(), w - 30), kind.height());
    if (texts.showsErrorTime) {
        const QSizeF errorTime = metrics.singleLine(texts.errorTimeLine, kLineFontSize);
        layout.errorTime = QRectF(15, layout.kind.bottom() + 5, std::min(errorTime.width(), w - 30), errorTime.height());
    }
    // The text hangs below the last line that is shown: the name for a reply, the kind line for a
    // suggestion, the time-frame line for an error. The kind rectangle is computed for replies as
    // well, so it must not serve as the anchor there.
    double anchor = layout.name.bottom();
    if (info.msgType == FeedBackMsgTypeFeedback)
        anchor = texts.showsErrorTime ? layout.errorTime.bottom() : layout.kind.bottom();
    layout.content =
        QRectF(15, anchor + 10, w - 30, metrics.wrappedHeight(info.content, kContentFontSize, w - 30));
    if (texts.showsPictures) {
        layout.pictureLabel = QRectF(15, layout.content.bottom() + 10, 200, 25);
        layout.grid = QRectF(15, layout.pictureLabel.bottom(), w - 30, gridHeightFor(int(info.picIDs.size()), metrics));
    }
    return layout;
}

double FeedbackHisCellLogic::cellHeightOfLayout(const Layout &layout, bool hasPictures)
{
    // The flag must agree with the record the layout was made from: without pictures the grid is
    // an empty rectangle with its bottom at 0, and the height would come out as 10.
    return (hasPictures ? layout.grid.bottom() : layout.content.bottom()) + 10;
}

QList<FeedbackHisCellLogic::ContentRun> FeedbackHisCellLogic::contentRuns(const QString &content)
{
    QList<ContentRun> runs;
    // The end of the last match, and so the start of text not yet put in a run. Matches come in
    // order and do not overlap, so it only moves forward, and the runs joined together give the
    // content back unchanged.
    qsizetype plainStart = 0;
    auto it = contentRunPattern().globalMatch(content);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        // Skips the empty plain run that a match at the very start, or directly behind another,
        // would produce. The text "call 12345 now" gives plain "call ", digits "12345" and plain "
        // now"; with 1234 it would stay one plain run.
        if (match.capturedStart() > plainStart)
            runs.append({ContentRun::Plain, content.mid(plainStart, match.capturedStart() - plainStart)});
        const bool link = match.capturedLength(1) > 0;
        runs.append({link ? ContentRun::Link : ContentRun::Digits, match.captured(0)});
        plainStart = match.capturedEnd();
    }
    // Adds what follows the last match, or the whole text if nothing matched. Empty content gives
    // an empty list.
    if (plainStart < content.size())
        runs.append({ContentRun::Plain, content.mid(plainStart)});
    return runs;
}
