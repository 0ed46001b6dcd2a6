/*
 * Carries out a praise, comment or deletion on a feed post, and folds the resulting notifications
 * into the posts that lists hold. For a praise or comment the helper's reply first changes the
 * shared post object, then a note goes out, then the caller's block runs. On the receiving side a
 * row is looked up, its post merged and its layout rebuilt. The class keeps no state of its own:
 * the posts are changed in place through shared pointers. A positive dynamicId marks a published
 * post; without one, a post is handled through the publishing queue and recognised by its pointer.
 */
#include "Feed/Services/Posts/DynamicPostActions.h"

#include "Account/Services/AccountManager.h"
#include "Account/Services/LoginManager.h"
#include "Feed/Services/Network/DynamicBusinessHandler.h"
#include "Feed/Services/Network/DynamicHttpHelper.h"
#include "Feed/Services/Network/DynamicSocketHelper.h"
#include "Feed/Services/Publishing/QXDynamicIssueManager.h"
#include "Feed/Services/Store/DynamicDataManager.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Messaging/Services/Users/KorvaIMUserInfo.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"

namespace {

using platform::keytext::text;

// Gives a post its counts object on first use, so callers can write to it without a null check.
// The reference points into the post's own extInfo and holds only while that object is not
// replaced.
DynamicExtInfo &postActionsExt(DynamicInfo &post)
{
    if (!post.extInfo)
        post.extInfo = std::make_shared<DynamicExtInfo>();
    return *post.extInfo;
}

} // namespace

// ---- login

bool DynamicPostActions::checkLogin()
{
    if (AccountManager::hasLoggedIn())
        return true;
    // The answer comes through the block, after the caller may already have its false. Logging in
    // does not resume the refused action; it has to be started again.
    LoginManager::showUnLoggedAlert(QString(), [](bool yes) {
        if (yes)
            LoginManager::presentLoginScreen();
    });
    return false;
}

// ---- praise

std::optional<QString> DynamicPostActions::applyPraiseReply(DynamicInfo &post, qint32 code, const QString &message)
{
    DynamicExtInfo &ext = postActionsExt(post);
    if (code == 0) {
        ext.isZan = true;
        ++ext.zanNum;
        return std::nullopt;
    }
    if (message.isEmpty())
        return std::nullopt;
    if (code == kAlreadyPraisedCode) {
        // The server holds this user's praise already: the post shows it, with at least one.
        ext.isZan = true;
        if (ext.zanNum == 0)
            ext.zanNum = 1;
    }
    return message;
}

// The order in the reply matters: the counts change first because the note carries this post and
// mergePraised copies its totals into other copies. Only code 0 is announced; an already-praised
// answer changes this object alone.
void DynamicPostActions::praiseDynamic(const DynamicInfoPtr &post, PraiseBlock done)
{
    if (!post) {
        if (done)
            done(std::nullopt);
        return;
    }
    auto praise = std::make_shared<CCommentInfo>();
    praise->commentId = 0;
    praise->commentType = 1;
    praise->commentTime = platform::Clock::now();
    // The post is held by the completion: a row gone meanwhile still gets its counts.
    DynamicSocketHelper::dynamic_createNewComment(
        praise, post->dynamicId, post->text, 0,
        [post, done](qint32 code, const QString &message, qint32, const FeedCommentInfoPtr &comment) {
            const std::optional<QString> shown = applyPraiseReply(*post, code, message);
            if (code == 0)
                postPraised(post, comment);
            if (done)
                done(shown);
        });
}

// ---- comment

void DynamicPostActions::sendComment(const DynamicInfoPtr &post, const QString &text, qint64 respondId,
                                     CommentBlock done)
{
    if (!post) {
        if (done)
            done(DynamicSocketHelper::kEmptyCommentCode, platform::keytext::text("评论失败"));
        return;
    }
    auto comment = std::make_shared<FeedCommentInfo>();
    // On the way out commentId holds the id of the comment being answered, not an id of its own;
    // praiseDynamic puts 0 there.
    comment->commentId = respondId;
    comment->commentType = 0;
    comment->commentContent = text;
    comment->commentTime = platform::Clock::now();
    if (const auto me = AccountManager::loggedInUserInfo())
        comment->commentUser = KorvaIMUserInfo::fromPositionUserInfo(*me);
    DynamicSocketHelper::dynamic_createNewComment(
        comment, post->dynamicId, post->text, 0,
        [post, done](qint32 code, const QString &message, qint32, const FeedCommentInfoPtr &made) {
            if (code == 0) {
                // Only the count grows here. The comment itself enters post.comments when a
                // receiver merges the note, and adding it here as well would leave that to the
                // duplicate check.
                ++postActionsExt(*post).commentNum;
                postPraised(post, made);
            }
            if (done)
                done(code, message);
        });
}

QString DynamicPostActions::unpublishedCommentText()
{
    return text("未发布成功的动态无法评论，请稍候再试");
}

// ---- delete

void DynamicPostActions::deleteDynamic(const DynamicInfoPtr &post, DeleteBlock done)
{
    if (!post) {
        if (done)
            done(false, text("删除失败"));
        return;
    }
    if (post->dynamicId <= 0) {
        QXDynamicIssueManager &queue = QXDynamicIssueManager::shareDynamicIssueManager();
        // The task leaves the queue before the deletion is announced, so a failed removal leaves
        // the row in place. A post with no task has nothing to remove and goes straight to the
        // announcement.
        if (const QXDynamicIssueTaskPtr task = queue.taskByDynamic(post); task && !queue.removeDynamicTask(task)) {
            // Still queued on disk, it would be back at the next launch.
            if (done)
                done(false, text("删除失败"));
            return;
        }
        DynamicDataManager::unissuedDynamicDidDelete(post);
        if (done)
            done(true, QString());
        return;
    }
    // The id is copied so that the reply needs nothing from the post, which may be released while
    // the request runs.
    const qint64 dynamicId = post->dynamicId;
    DynamicHttpHelper::dynamic_deleteDynamicById(dynamicId, [dynamicId, done](qint32 code, const QString &message,
                                                                              bool success) {
        // Both signs of success are required: code 0 with success false still counts as a failure
        // and leaves the stored copy alone.
        if (code != 0 || !success) {
            if (done)
                done(false, message.isEmpty() ? text("删除失败") : message);
            return;
        }
        // Removes the stored copy and tells every list, this one included, once.
        DynamicDataManager::dynamicDidDelete(dynamicId);
        if (done)
            done(true, text("动态已删除"));
    });
}

// ---- publishing

QString DynamicPostActions::issuingText()
{
    return text("正在发布中...");
}

// ---- notifications

void DynamicPostActions::postPraised(const DynamicInfoPtr &post, const FeedCommentInfoPtr &comment)
{
    if (!post)
        return;
    platform::NotificationCenter::defaultCenter().post(DidPraisedAndCommentDynamicNote{post, comment}, post.get());
}

bool DynamicPostActions::mergePraised(DynamicInfo &post, const PraisedNote &note)
{
    if (!note.post)
        return false;
    DynamicExtInfo &ext = postActionsExt(post);
    // Totals are copied, not added, so merging twice gives the same counts: a copy showing 4
    // praises takes the sender's 6 and stays at 6. The copy is skipped when both posts share one
    // counts object, which is already up to date.
    if (note.post->extInfo && note.post->extInfo.get() != &ext) {
        ext.isZan = note.post->extInfo->isZan;
        ext.zanNum = note.post->extInfo->zanNum;
        ext.commentNum = note.post->extInfo->commentNum;
    }
    // One post object may sit in several lists: each note goes into it once.
    if (note.comment) {
        if (note.comment->commentType == 1 && note.comment->commentUser) {
            if (!post.zanUsers.contains(note.comment->commentUser))
                post.zanUsers.append(note.comment->commentUser);
        } else if (note.comment->commentType == 0 && !post.comments.contains(note.comment)) {
            post.comments.prepend(note.comment);
        }
    }
    return true;
}

bool DynamicPostActions::mergeReceived(DynamicInfo &post, const ReceivedNote &note)
{
    if (!note.comment)
        return false;
    // Counts grow by one here instead of being copied, so the duplicate check must come before the
    // increments. A pushed comment takes commentNum from 4 to 5; merged again into the same
    // object, it is found in post.comments and the count stays 5.
    DynamicExtInfo &ext = postActionsExt(post);
    // One post object may sit in several lists: each pushed comment counts once.
    if (post.comments.contains(note.comment) || (note.comment->commentUser && post.zanUsers.contains(note.comment->commentUser)))
        return true;
    if (note.comment->commentType == 1) {
        if (note.comment->commentUser)
            post.zanUsers.append(note.comment->commentUser);
        ++ext.zanNum;
    } else if (note.comment->commentType == 0) {
        post.comments.prepend(note.comment);
        ++ext.commentNum;
    }
    // True says that the note carried a comment, not that the post changed.
    return true;
}

bool DynamicPostActions::matches(const DynamicInfoPtr &post, qint64 dynamicId, const void *object)
{
    if (!post)
        return false;
    // The object is compared by address only and never dereferenced.
    if (object && post.get() == object)
        return true;
    // Unpublished posts may share an id such as 0, so without the positive check one of them could
    // match another.
    return dynamicId > 0 && post->dynamicId == dynamicId;
}

bool DynamicPostActions::matches(const DynamicInfoPtr &post, const DeletedNote &note)
{
    if (!post)
        return false;
    // An id in the note settles the match alone; the pointer is consulted only when there is none.
    if (note.dynamicId > 0)
        return post->dynamicId == note.dynamicId;
    return note.unpublished && post == note.unpublished;
}

// ---- rows

qsizetype DynamicPostActions::indexOfPost(const QList<DynamicListFramePtr> &rows, const DynamicInfoPtr &post)
{
    if (!post)
        return -1;
    // Identity is tried over the whole list before ids. If row 0 holds another copy with id 7 and
    // row 3 holds this very object, the result is 3.
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows.at(i) && rows.at(i)->dynamicInfo() == post)
            return i;
    }
    if (post->dynamicId <= 0)
        return -1;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows.at(i) && rows.at(i)->dynamicInfo() && rows.at(i)->dynamicInfo()->dynamicId == post->dynamicId)
            return i;
    }
    return -1;
}

DynamicListFramePtr DynamicPostActions::mergePraised(const QList<DynamicListFramePtr> &rows, const PraisedNote &note)
{
    const qsizetype index = indexOfPost(rows, note.post);
    if (index < 0)
        return nullptr;
    const DynamicListFramePtr &frame = rows.at(index);
    // An index from indexOfPost guarantees a non-null frame and post, so neither is checked again.
    // The layout is rebuilt after the merge so that it sees the new counts and comments.
    mergePraised(*frame->dynamicInfo(), note);
    frame->updateFrame();
    return frame;
}

DynamicListFramePtr DynamicPostActions::mergeReceived(const QList<DynamicListFramePtr> &rows, const ReceivedNote &note)
{
    if (note.dynamicId <= 0) // pushes name published posts only
        return nullptr;
    for (const DynamicListFramePtr &frame : rows) {
        if (!frame || !frame->dynamicInfo() || frame->dynamicInfo()->dynamicId != note.dynamicId)
            continue;
        mergeReceived(*frame->dynamicInfo(), note);
        frame->updateFrame();
        return frame;
    }
    return nullptr;
}

// Only finds the row; removing it is left to the caller, and the index holds only until the list
// changes.
qsizetype DynamicPostActions::deletedRow(const QList<DynamicListFramePtr> &rows, const DeletedNote &note)
{
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows.at(i) && matches(rows.at(i)->dynamicInfo(), note))
            return i;
    }
    return -1;
}
