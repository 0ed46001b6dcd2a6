/*
 * Turns comments on outings, tracks and feed posts into one row model with picture, name, time and
 * styled text. The three factories fill the plain fields and then call buildCommentString, which
 * needs the content in place. It first tries to read the content as a reply; a reply becomes text
 * with a highlighted mention, and other content becomes one plain run. The mentioned name is
 * checked against a stored name, taken from the contacts store or from a lookup shared by the
 * whole process. The replied-to user is read from the markup on demand and then kept.
 */
#include "Feed/Services/Model/KRCommentModel.h"

#include "Base/Dates/DateUtility.h"
#include "Base/Extensions/StringOtherMethod.h"
#include "Feed/Services/Model/FeedCommentInfo.h"
#include "Messaging/Services/Store/ContactMananger.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/Shared.h"
#include "Tracks/Services/Cloud/NSCommentModel.h"
#include "Outings/Services/Business/KRActivityMemberInfo.h"
#include "Outings/Services/Records/CCommentInfo.h"

#include <mutex>

namespace {

// "yyyy.MM.dd HH:mm"
constexpr int kCommentRowTimeStyle = 18;

// The lookup screens or tests put in place of the contacts store.
struct CommentStoredNames
{
    // Guards lookup, and is held only to copy or replace it, not while it runs.
    std::mutex mutex;
    KRCommentModel::StoredNameLookup lookup;
};

CommentStoredNames &commentStoredNames() { return platform::Shared<CommentStoredNames>::instance(); }

// An empty nick name counts as none, so the row keeps the name from the markup.
std::optional<QString> commentContactsStoreName(qint64 uid)
{
    const KorvaIMBaseUserInfoPtr user = ContactMananger::manager()->userInfoByUserId(uid);
    if (!user || user->nickName.isEmpty())
        return std::nullopt;
    return user->nickName;
}

// A lookup that was set replaces the contacts store entirely: when it finds no name, the store is
// not asked. A uid of 0 means no known user and reaches neither.
std::optional<QString> commentStoredNameOf(qint64 uid)
{
    if (uid == 0)
        return std::nullopt;
    KRCommentModel::StoredNameLookup lookup;
    {
        // The lookup is copied out and called after the lock is released, so it may take its time
        // or set another lookup without blocking on this mutex.
        CommentStoredNames &names = commentStoredNames();
        std::lock_guard<std::mutex> lock(names.mutex);
        lookup = names.lookup;
    }
    return lookup ? lookup(uid) : commentContactsStoreName(uid);
}

// The reply as the row reads it: "@name answer" with the range of "@name".
struct CommentRowReply
{
    QString display;
    TextHighlightRange range;
    qint64 uid = 0;
    QString name;
};

// Gives nothing when no name can be read from the markup, which is how the caller tells a plain
// comment from a reply.
std::optional<CommentRowReply> commentParsedReply(const QString &content)
{
    CommentRowReply reply;
    reply.display = TextMessageFormat::parseMessageWithHiglightRange(content, &reply.range, &reply.uid, &reply.name);
    if (reply.name.isEmpty()) {
        // A partner community's id is text; the numeric reading then finds no mention.
        QString uidString;
        // Starts from a fresh reply so nothing from the failed numeric reading is left over; uid
        // therefore stays 0 on this path.
        reply = CommentRowReply();
        reply.display = TextMessageFormat::parseMessageWithHiglightRange(content, &reply.range, &uidString, &reply.name);
    }
    if (reply.name.isEmpty())
        return std::nullopt;
    // A partner community's user is known by its text id alone: no stored name to compare.
    QString uidString;
    const QString marked = content.startsWith(QLatin1Char(' ')) ? content.mid(1) : content;
    TextMessageFormat::parseMessageWithHiglightRange(marked, nullptr, &uidString, nullptr);
    if (containLetter(uidString))
        return reply;
    // The markup's name is the commenter's word: the row shows the name stored for the uid.
    const std::optional<QString> stored = commentStoredNameOf(reply.uid);
    // With "@Ann hi", range 0 and 4, and the stored name "Anna", the answer " hi" is cut from
    // position 4 and the display becomes "@Anna hi". The cut must use the old range, so the length
    // is changed last, to 5: the name and its "@".
    if (stored && !stored->isEmpty() && *stored != reply.name) {
        const QString answer = reply.display.mid(reply.range.location + reply.range.length);
        reply.name = *stored;
        reply.display = reply.display.left(reply.range.location) + QLatin1Char('@') + reply.name + answer;
        reply.range.length = reply.name.size() + 1;
    }
    return reply;
}

// Empty text gets no run, so a run here is never of zero length.
CommentText commentGreyText(const QString &text)
{
    CommentText shown;
    shown.text = text;
    if (!text.isEmpty())
        shown.runs.append({0, text.size(), CommentTextRun::Kind::Plain});
    return shown;
}

} // namespace

// An empty lookup brings the contacts store back. Models already built keep their names, since the
// text is made once.
void KRCommentModel::setStoredNameLookup(StoredNameLookup lookup)
{
    CommentStoredNames &names = commentStoredNames();
    std::lock_guard<std::mutex> lock(names.mutex);
    names.lookup = std::move(lookup);
}

KRCommentModelPtr KRCommentModel::initWithActivityCommentInfo(const KRActivityCommentInfo &comment)
{
    auto model = std::make_shared<KRCommentModel>();
    if (comment.commentInfo) {
        model->commentId = comment.commentInfo->commentId;
        model->commentContent = comment.commentInfo->commentContent;
        if (comment.commentInfo->commentTime.isValid())
            model->timeString = DateUtility::timeDateFormatter(comment.commentInfo->commentTime.toLocalTime(), kCommentRowTimeStyle);
    }
    if (comment.commentUser) {
        model->iconURL = comment.commentUser->avatarUrl();
        model->nickName = comment.commentUser->nickName;
        model->userInfo = comment.commentUser;
    }
    // Comes last because it reads commentContent; a model without a comment record is built from
    // empty content.
    model->buildCommentString(Source::Outing);
    return model;
}

KRCommentModelPtr KRCommentModel::initWithTrackCommentModel(const NSCommentModel &comment)
{
    auto model = std::make_shared<KRCommentModel>();
    model->iconURL = QString::number(comment.commentPicid());
    model->nickName = comment.commentName();
    model->timeString = DateUtility::timeDateFormatter(QDateTime::fromSecsSinceEpoch(comment.time()).toLocalTime(),
                                                       kCommentRowTimeStyle);
    // The track comment has no user record here, so one is made with just the id and name. The
    // model's commentId is not set on this path.
    auto user = std::make_shared<KorvaIMBaseUserInfo>();
    user->uid = comment.commentUserId();
    user->nickName = comment.commentName();
    model->userInfo = user;
    model->commentContent = comment.commentContent();
    model->buildCommentString(Source::Track);
    return model;
}

KRCommentModelPtr KRCommentModel::initWithDynamicComment(const FeedCommentInfo &comment)
{
    auto model = std::make_shared<KRCommentModel>();
    model->commentId = comment.commentId;
    model->userInfo = comment.commentUser;
    if (comment.commentUser) {
        model->iconURL = QString::number(comment.commentUser->picID());
        model->nickName = comment.commentUser->nickName;
    }
    if (comment.commentTime.isValid())
        model->timeString = DateUtility::timeStringFromNowIsShowDetail(comment.commentTime, false);
    model->commentContent = comment.commentContent;
    // Set before the text is built, so that atUser() uses the comment's own user and does not read
    // the markup again.
    model->m_atUser = comment.atUser();
    model->buildCommentString(Source::Feed);
    return model;
}

// Null entries are skipped, so positions in the result may differ from those in the input.
QList<KRCommentModelPtr> KRCommentModel::modelsWithTrackComments(const QList<std::shared_ptr<NSCommentModel>> &comments)
{
    QList<KRCommentModelPtr> models;
    models.reserve(comments.size());
    for (const auto &comment : comments) {
        if (comment)
            models.append(initWithTrackCommentModel(*comment));
    }
    return models;
}

void KRCommentModel::buildCommentString(Source source)
{
    // With the word "回复" and "@Ann hi", the mention starts at 2 and ends at 6, giving runs 0 to 2
    // plain, 2 to 6 mention and 6 to 9 plain. Offsets are measured from the localised word, whose
    // length may change with the language. The runs follow one another without gaps, and the last
    // is left out when nothing follows the name.
    if (const std::optional<CommentRowReply> reply = commentParsedReply(commentContent)) {
        const QString word = KRLocalizedString(QStringLiteral("回复"));
        CommentText shown;
        shown.text = word + reply->display;
        const qsizetype mentionStart = word.size() + reply->range.location;
        const qsizetype mentionEnd = mentionStart + reply->range.length;
        shown.runs.append({0, mentionStart, CommentTextRun::Kind::Plain});
        shown.runs.append({mentionStart, reply->range.length, CommentTextRun::Kind::Mention});
        if (mentionEnd < shown.text.size())
            shown.runs.append({mentionEnd, shown.text.size() - mentionEnd, CommentTextRun::Kind::Plain});
        commentString = shown;
        m_mentionRange = TextHighlightRange{mentionStart, reply->range.length};
        // The link leads to the markup's uid under the name the row shows.
        const KorvaIMBaseUserInfoPtr replied = atUser();
        // The name is changed on a copy, because the user may be the same object the comment
        // record holds.
        if (replied && replied->nickName != reply->name) {
            auto shownUser = replied->copy();
            shownUser->nickName = reply->name;
            m_atUser = shownUser;
        }
        return;
    }
    // Outing text is shown as written, while track and feed text goes through the markup parser.
    // Empty outing or feed text leaves commentString untouched; a track comment sets it even when
    // empty.
    switch (source) {
    case Source::Outing:
        if (!commentContent.isEmpty())
            commentString = commentGreyText(commentContent);
        break;
    case Source::Track:
        // The cast picks the overload with a numeric uid; a bare nullptr would fit the text one as
        // well.
        commentString = commentGreyText(TextMessageFormat::parseMessageWithHiglightRange(commentContent, nullptr,
                                                                                  static_cast<qint64 *>(nullptr), nullptr));
        break;
    case Source::Feed: {
        const QString text = TextMessageFormat::parseMessageWithHiglightRange(commentContent, nullptr,
                                                                              static_cast<qint64 *>(nullptr), nullptr);
        if (!text.isEmpty())
            commentString = commentGreyText(text);
        break;
    }
    }
}

// The result is kept after the first reading, so commentContent must be set before this is called;
// a later change to it is not noticed.
KorvaIMBaseUserInfoPtr KRCommentModel::atUser() const
{
    if (!m_atUser) {
        // The same reading of the markup as a plain comment's.
        CCommentInfo plain;
        plain.commentContent = commentContent;
        m_atUser = plain.atUser();
    }
    return m_atUser;
}

qint64 KRCommentModel::atUserId() const
{
    m_atUserId = atUser()->uid;
    return m_atUserId;
}

QString KRCommentModel::quilboAtUidString() const { return atUser()->uidString; }

// Read from the content on each call; the Source given to buildCommentString is a separate value
// and is not kept.
qint8 KRCommentModel::source() const
{
    CCommentInfo plain;
    plain.commentContent = commentContent;
    return plain.source();
}
