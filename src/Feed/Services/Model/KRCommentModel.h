#pragma once

#include "Messaging/Services/Messages/TextMessageFormat.h"
#include "Messaging/Services/Users/KorvaIMBaseUserInfo.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class KRActivityCommentInfo;
class NSCommentModel;
class FeedCommentInfo;
class KRCommentModel;
using KRCommentModelPtr = std::shared_ptr<KRCommentModel>;

// One stretch of a comment row's text: plain text is drawn grey, a mention in the brand colour.
struct CommentTextRun
{
    enum class Kind { Plain, Mention };
    qsizetype start = 0;
    qsizetype length = 0;
    Kind kind = Kind::Plain;
    friend bool operator==(const CommentTextRun &, const CommentTextRun &) = default;
};

// A comment row's text as runs over one string.
struct CommentText
{
    QString text;
    QList<CommentTextRun> runs;
};

// A comment as every comment row shows it: outing, cloud track and feed comments alike. The
// model measures nothing; the comment cell measures commentString.
//
// A reply reads "回复@name answer". The name shown is the one this device has stored for the
// replied uid when it knows one, not the name the markup carries, so a comment cannot pass one
// user off as another; the "@name" stretch is the row's only link and leads to that uid alone.
class KRCommentModel
{
public:
    // The stored name of a user id; none when this device knows no name for it.
    using StoredNameLookup = std::function<std::optional<QString>(qint64 uid)>;

    static KRCommentModelPtr initWithActivityCommentInfo(const KRActivityCommentInfo &comment);
    static KRCommentModelPtr initWithTrackCommentModel(const NSCommentModel &comment);
    static KRCommentModelPtr initWithDynamicComment(const FeedCommentInfo &comment);
    // The rows of a list, in order; null records are skipped.
    static QList<KRCommentModelPtr> modelsWithTrackComments(const QList<std::shared_ptr<NSCommentModel>> &comments);

    // The contacts store's name by default; tests and screens holding fresher users may set
    // their own (an empty function restores the default).
    static void setStoredNameLookup(StoredNameLookup lookup);

    // The replied user: for a partner-community id (one with a Latin letter) its uidString,
    // else its uid; made once from the content unless the source record held one.
    KorvaIMBaseUserInfoPtr atUser() const;
    qint64 atUserId() const;
    QString quilboAtUidString() const;
    qint8 source() const;

    // The range of "@name" in commentString's text, the row's one link (to atUser); none
    // without a reply.
    std::optional<TextHighlightRange> mentionRange() const { return m_mentionRange; }

    qint64 commentId = 0;
    KorvaIMBaseUserInfoPtr userInfo;
    QString iconURL; // a URL when it holds "/", else a picture file id as text
    QString nickName;
    QString timeString;
    std::optional<CommentText> commentString;
    QString commentContent; // raw, reply markup included

private:
    enum class Source { Outing, Track, Feed };
    void buildCommentString(Source source);

    mutable KorvaIMBaseUserInfoPtr m_atUser;
    mutable qint64 m_atUserId = 0;
    std::optional<TextHighlightRange> m_mentionRange;
};
