#pragma once

#include "Tracks/Services/Cloud/TrackAssistObject.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

// Loads a track's comments page by page and sends a comment over the message socket. Each
// list request has its own request object, so two pages asked in quick succession both run
// and each reply reaches the completion of the request that asked for it.
class TrackCommentHelper : public QObject, public TrackAssistObjectDelegate
{
public:
    static constexpr quint16 kCommentCommand = 5460; // module T, operation 21

    // The page's comment records in list order (empty on failure). Their rows are the feed's
    // comment models (KRCommentModel::modelsWithTrackComments), made by the screen that shows
    // them: the track services come before the feed and cannot name its models.
    using ListCompletion = std::function<void(const QString &errorMessage, const QList<NSCommentModelPtr> &comments,
                                              bool success)>;
    using CommentCompletion = std::function<void(qint32 code, const QString &text, qint64 commentId)>;

    TrackCommentHelper();
    ~TrackCommentHelper() override;

    qint64 pageSize() const { return m_pageSize; }
    void setPageSize(qint64 size) { m_pageSize = size; }

    void startRequestCommentListWithTrackID(qint64 trackId, quint64 pageIndex, ListCompletion completionBlock);
    void getTrackComment(TrackAssistObject &object, const std::optional<QList<NSCommentModelPtr>> &comments,
                         const NetworkAssistResponse &response) override;

    // repliedCommentId 0 when the comment answers none. A comment whose earlier send went
    // unanswered (timed out, or cut off with the connection) may be on the server: the track's
    // first page of comments is read first, and the user's comment of the same text found there
    // is the answer, nothing sent. When the page cannot be read nothing is sent either.
    void commentTrackBySocketWithTrackId(qint64 trackId, const QString &comment, qint64 repliedCommentId,
                                         CommentCompletion completionBlock);
    // The code a comment ends with when it was not sent: its note could not be kept, or the
    // comments could not be read to look for an earlier send.
    static constexpr qint32 kNotSentCode = -2;
    static QByteArray commentPayload(qint64 trackId, const QString &comment, qint64 repliedCommentId);

    int pendingListRequestCount() const { return int(m_pending.size()); }

private:
    void postComment(qint64 trackId, const QString &comment, qint64 repliedCommentId, const QString &key,
                     CommentCompletion completionBlock);

    struct PendingList
    {
        std::unique_ptr<TrackAssistObject> request;
        ListCompletion completion;
    };

    qint64 m_pageSize = 20;
    std::vector<PendingList> m_pending;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
