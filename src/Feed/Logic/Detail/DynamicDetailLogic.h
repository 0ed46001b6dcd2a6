#pragma once

#include "Feed/Services/Model/DynamicInfo.h"
#include "Feed/Services/Model/KRCommentModel.h"
#include "Messaging/Services/Users/KorvaIMBaseUserInfo.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class DynamicDataManager;
class FeedCommentInfo;
using FeedCommentInfoPtr = std::shared_ptr<FeedCommentInfo>;

// The rules of a post's detail screen without widgets: which post and comments show, how the
// post and its comment pages load, and what a praise, a comment, a deletion and the "more"
// menu do. The screen shows what it reports and asks it before acting.
class DynamicDetailLogic : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 kCommentPageSize = 10;
    static constexpr int kHeadSection = 0;
    static constexpr int kZanSection = 1;
    static constexpr int kCommentSection = 2;

    // Why the input bar's praise or send is refused, before anything is sent.
    enum class Refusal : qint8 {
        None = 0,
        Unpublished = 1,    // still in the publishing queue: an alert
        NeedsLogin = 2,     // the log-in prompt
        AlreadyPraised = 3, // nothing at all
        BlankText = 4,      // "can_not_send_null_message"
    };
    // The "more" menu's items, by what they do.
    enum MenuAction : qint64 { MenuShare = 0, MenuReport = 1, MenuDelete = 2 };
    struct MenuItem
    {
        MenuAction action = MenuShare;
        QString titleKey; // a string-table key
        QString iconName;
    };

    // The store the post's copy is kept in; the logged-in user (null when nobody is).
    struct Context
    {
        std::function<std::shared_ptr<DynamicDataManager>()> store;
        std::function<KorvaIMBaseUserInfoPtr()> loggedInUser;
        // The production store and account.
        static Context standard();
    };

    // dynamicId: the id the screen was opened with (0 when opened with a post object); post:
    // the post to show at once (null when none is known yet), its comments shown with it.
    DynamicDetailLogic(qint64 dynamicId, const DynamicInfoPtr &post, Context context, QObject *parent = nullptr);
    ~DynamicDetailLogic() override;

    // The stored post of an id (null when none is stored); for base fields the stored post of
    // their id, else a post made from them.
    static DynamicInfoPtr storedDynamic(const Context &context, qint64 dynamicId);
    static DynamicInfoPtr dynamicForBaseInfo(const Context &context, const DynamicBaseInfoPtr &base);

    qint64 dynamicId() const { return m_dynamicId; }
    // The id requests use: the given one, else the shown post's; 0 or less requests nothing.
    qint64 requestId() const;
    const DynamicInfoPtr &dynamic() const { return m_dynamic; }
    // Shows another post (emits dynamicChanged); its comments are not taken over.
    void setDynamic(const DynamicInfoPtr &post);
    const QList<KRCommentModelPtr> &dynamicComments() const { return m_comments; }
    // Appends one row per comment that makes one, in order.
    void addMoreComments(const QList<FeedCommentInfoPtr> &comments);
    // The comment page last asked for (1 after a refresh); a failed page is asked again.
    qint64 currentPage() const { return m_currentPage; }
    bool allCommentsLoaded() const { return m_allLoaded; }
    bool isLoadingDynamic() const { return m_loadingDynamic; }
    // The comment page last asked for has not answered yet.
    bool isLoadingComments() const { return m_loadingComments; }

    // The table: head, likers, comments (a title row, then one row per comment).
    int numberOfSections() const;
    int numberOfRows(int section) const;
    // The comment of a row of the comment section (row 1 is the first), else null.
    KRCommentModelPtr commentForRow(int row) const;
    // "评论（%ld）" with the post's comment count.
    QString commentTitle() const;

    // The post and the first comment page again.
    void refresh();
    // The next comment page; after a failed page the same page again.
    void loadMore();
    void loadDynamicInfo();
    void loadCommentsDatePageIndex(qint64 page);

    Refusal praiseRefusal() const;
    // Sends the praise (comment id = the post id); praiseFinished follows.
    void praise();
    // A comment's text as the input bar delivers it (mention markup included).
    Refusal commentRefusal(const QString &text) const;
    // Sends a comment or a reply (respondId: the replied comment's id, 0 for none);
    // commentFinished follows.
    void sendComment(const QString &text, qint64 respondId);
    bool isSendingComment() const { return m_sendingComment; }

    QList<MenuItem> floatingMenuItems() const;
    // Deletes the post: a queued one from the queue at once, a published one on the server;
    // deleteFinished follows either way (at once for a queued post).
    void deleteDynamic();

    // The creator's uid when it is above 0, else 0.
    qint64 createrUid() const;

Q_SIGNALS:
    // A new post shows (after a load, a praise, a comment or setDynamic).
    void dynamicChanged();
    // The post could not be loaded; closeScreen only when no post is shown (a cached post
    // stays readable).
    void dynamicLoadFailed(const QString &message, bool closeScreen);
    // A comment page arrived or failed (message: the error text, empty on success).
    void commentPageFinished(qint64 page, bool succeeded, bool allLoaded, const QString &message);
    void praiseFinished(qint32 code, const QString &message);
    // text: what was sent, for the bar to get back after a failure.
    void commentFinished(qint32 code, const QString &message, const QString &text);
    void deleteFinished(bool deleted, const QString &message);

private:
    void dynamicReplied(qint32 code, const QString &message, const DynamicInfoPtr &post);
    void commentsReplied(qint64 page, qint32 code, const QString &message, const QList<FeedCommentInfoPtr> &comments);
    void commentSent(qint32 code, const QString &message, const FeedCommentInfoPtr &comment, const QString &text);
    void praiseSent(qint32 code, const QString &message, const FeedCommentInfoPtr &comment);
    void announce(const FeedCommentInfoPtr &newComment);

    Context m_context;
    qint64 m_dynamicId = 0;
    DynamicInfoPtr m_dynamic;
    QList<KRCommentModelPtr> m_comments;
    qint64 m_currentPage = 0;
    qint64 m_lastGoodPage = 0;
    bool m_allLoaded = false;
    bool m_loadingDynamic = false;
    bool m_loadingComments = false;
    bool m_sendingComment = false;
    bool m_praising = false;
};
