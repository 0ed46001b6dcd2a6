#pragma once

#include "Core/Network/MutableDictionaryHttp.h"
#include "Outings/Services/Records/CCommentInfo.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

// Posted after a praise of an outing was accepted, with the outing id as its object too
// (platform::numberObject), so an observer may follow one outing.
inline const QString kPraiseActivityNote = QStringLiteral("PraiseActivityNotification");
struct PraiseActivityNote
{
    static const QString &name() { return kPraiseActivityNote; }
    qint64 activityId = 0;
};

// What the outing screens write on an outing and how they page through its comments:
// comments, replies and praise go over the message socket (command 9039), the comment pages
// come over HTTP. One helper per screen; its answers reach nothing once it is gone.
class ActivityCommentHelper
{
public:
    static constexpr quint16 kCommentCommand = 9039; // module O, operation 35; the answer is 36
    static constexpr qint64 kDefaultPageSize = 15;
    static constexpr qint8 kCommentTypeComment = 0; // a comment, or a reply when a comment id is given
    static constexpr qint8 kCommentTypePraise = 1;
    // Refused before sending: the text's length field holds at most 65,535 bytes.
    static constexpr qint32 kTextTooLongCode = -1;

    // (error code, error text) on the main thread; 0 means the server took the comment.
    using CommentCompletion = std::function<void(qint32 code, const QString &text)>;
    // The page's comment records in the server's order (empty, not missing, on failure). The
    // rows made of them are the feed's comment models, which the screen makes: the outing
    // services come before the feed and cannot name them.
    using ListCompletion = std::function<void(const QString &errorMessage, const QList<KRActivityCommentInfoPtr> &comments,
                                              bool success, const PageInfo &pageInfo)>;

    ActivityCommentHelper();
    ~ActivityCommentHelper();
    ActivityCommentHelper(const ActivityCommentHelper &) = delete;
    ActivityCommentHelper &operator=(const ActivityCommentHelper &) = delete;

    qint64 pageSize() const { return m_pageSize; }
    void setPageSize(qint64 size) { m_pageSize = size; }

    // commentId: the comment replied to, 0 for none (always 0 for praise).
    void sendSocketMessageToCommentActivityWithActivityID(qint64 activityId, qint64 commentId, qint8 commentType,
                                                          const QString &text, CommentCompletion completionBlock);
    void startRequestCommentListWithActivityID(qint64 activityId, qint8 activitySource, qint64 pageIndex,
                                               ListCompletion completionBlock);

    // The user data of a 9039 request: the outing id, then the comment's socket form stamped
    // with the clock's time in milliseconds.
    static QByteArray commentPayload(qint64 activityId, qint64 commentId, qint8 commentType, const QString &text);

private:
    qint64 m_pageSize = kDefaultPageSize;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
