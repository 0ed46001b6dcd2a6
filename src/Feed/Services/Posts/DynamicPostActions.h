#pragma once

#include "Feed/Services/Layouts/DynamicListFrame.h"
#include "Feed/Services/Model/DynamicInfo.h"
#include "Feed/Services/Model/FeedCommentInfo.h"
#include "Feed/Services/Network/DynamicBusinessHandler.h"
#include "Feed/Services/Store/DynamicDataManager.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

// A praise or comment the server took (object: the post acted on, for comparison).
inline const QString kDidPraisedAndCommentDynamicNote = QStringLiteral("didPraisedAndCommentDynamicNotification");
struct DidPraisedAndCommentDynamicNote
{
    static const QString &name() { return kDidPraisedAndCommentDynamicNote; }
    DynamicInfoPtr post;        // with its new counts
    FeedCommentInfoPtr comment; // may be null
};

// What every list of feed posts does to one post (the feed lists, a topic's posts, the post
// detail and the discover page): praise it, comment on it, delete it, publish it again, and the
// merge of the three notifications that keep every screen's copy of a post in step. No widgets:
// the login question goes through the login manager, and the callers ask the other questions
// and show the texts handed back on their own views.
class DynamicPostActions
{
public:
    static constexpr qint32 kAlreadyPraisedCode = 12003;

    // ---- login

    // True with a user logged in; else the not-logged-in alert (yes opens the log-in screen)
    // and false at once.
    static bool checkLogin();

    // ---- praise

    // (the text to show, none for nothing); main thread, once.
    using PraiseBlock = std::function<void(const std::optional<QString> &message)>;
    // The effect of the server's answer on the post: 0 praised and one more; 12003 (already
    // praised) praised, and a count of 0 becomes 1. Gives the text to show: none for 0 and for
    // a failure without a message.
    static std::optional<QString> applyPraiseReply(DynamicInfo &post, qint32 code, const QString &message);
    // Sends a praise (CCommentInfo type 1, now) for a published post and, on success, posts
    // DidPraisedAndCommentDynamicNote with the post and the new comment. done comes after the
    // post changed; the caller updates the row's layout and reloads. No login check here.
    static void praiseDynamic(const DynamicInfoPtr &post, PraiseBlock done);

    // ---- comment

    // (code, the server's text); main thread, once. Code 0: the post has one more comment and
    // the notification went out.
    using CommentBlock = std::function<void(qint32 code, const QString &message)>;
    // Sends a comment (type 0, the text with its mention markup, answering respondId, by the
    // logged-in user) for a published post.
    static void sendComment(const DynamicInfoPtr &post, const QString &text, qint64 respondId, CommentBlock done);
    // "未发布成功的动态无法评论，请稍候再试"
    static QString unpublishedCommentText();

    // ---- delete

    // (deleted, the text to show: "动态已删除", the server's text or "删除失败"; empty for a
    // queued post); main thread, once.
    using DeleteBlock = std::function<void(bool deleted, const QString &message)>;
    // A queued post (no server id): its task (found by identity) leaves the queue, the deletion
    // is announced with the post object, done(true) comes at once and no request is made.
    // A published post: "dynamic/deleteDynamic"; on success it leaves the store and the
    // deletion is announced with its id. The announcement reaches the caller's own list too.
    static void deleteDynamic(const DynamicInfoPtr &post, DeleteBlock done);

    // ---- publishing

    // "正在发布中..."
    static QString issuingText();

    // ---- notifications

    // The three notes that keep every screen's copy of a post in step.
    using PraisedNote = DidPraisedAndCommentDynamicNote;
    using ReceivedNote = DidReceivedDynamicCommentNote;
    using DeletedNote = DynamicDidDeleteNote;
    // Posts DidPraisedAndCommentDynamicNote; nothing without a post.
    static void postPraised(const DynamicInfoPtr &post, const FeedCommentInfoPtr &comment);

    // The praised note into one post: the counts and the praised flag of the note's post, then a
    // praise (type 1) adds its user to the likers and a comment (type 0) goes first in the
    // comments. False (nothing changed) when the note has no post.
    static bool mergePraised(DynamicInfo &post, const PraisedNote &note);
    // A comment the server pushed: a praise adds its user and one to the count, a comment goes
    // first and adds one; another type changes nothing. False without a comment.
    static bool mergeReceived(DynamicInfo &post, const ReceivedNote &note);
    // Whether the note names this post: by id when the post has one, else by identity.
    static bool matches(const DynamicInfoPtr &post, qint64 dynamicId, const void *object);
    static bool matches(const DynamicInfoPtr &post, const DeletedNote &note);

    // ---- rows

    // The first row holding the post: by identity, or by id for a post with one.
    static qsizetype indexOfPost(const QList<DynamicListFramePtr> &rows, const DynamicInfoPtr &post);
    // The notes into a list of rows: the first matching row takes it and gets a new layout;
    // that row, or null when no row matched.
    static DynamicListFramePtr mergePraised(const QList<DynamicListFramePtr> &rows, const PraisedNote &note);
    static DynamicListFramePtr mergeReceived(const QList<DynamicListFramePtr> &rows, const ReceivedNote &note);
    // The first row the deletion names, -1 for none.
    static qsizetype deletedRow(const QList<DynamicListFramePtr> &rows, const DeletedNote &note);
};
