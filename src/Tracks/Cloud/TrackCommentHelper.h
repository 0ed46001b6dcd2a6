#pragma once

#include "Tracks/Cloud/TrackAssistObject.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

// The comment row of a track comment: the author's picture id as text, the author's name,
// the time text and the text with the mentioned user shown as "@name ".
struct TrackCommentRowModel
{
    qint64 commentId = 0;
    qint64 userId = 0;
    QString picId;
    QString userName;
    QString timeText;
    QString content;
    qint64 atUserId = 0;
    QString atUserName;
    float rowHeight = 0;

    static TrackCommentRowModel initWithTrackCommentModel(const NSCommentModel &comment);
};

// Loads a track's comments page by page and sends a comment over the message socket. Each
// list request has its own request object, so two pages asked in quick succession both run
// and each reply reaches the completion of the request that asked for it.
class TrackCommentHelper : public QObject, public TrackAssistObjectDelegate
{
public:
    static constexpr quint16 kCommentCommand = 5460; // module T, operation 21

    using ListCompletion = std::function<void(const QString &errorMessage, const QList<TrackCommentRowModel> &rows,
                                              bool success)>;
    using CommentCompletion = std::function<void(qint32 code, const QString &text, qint64 commentId)>;

    TrackCommentHelper();
    ~TrackCommentHelper() override;

    qint64 pageSize() const { return m_pageSize; }
    void setPageSize(qint64 size) { m_pageSize = size; }

    void startRequestCommentListWithTrackID(qint64 trackId, quint64 pageIndex, ListCompletion completionBlock);
    void getTrackComment(TrackAssistObject &object, const std::optional<QList<NSCommentModelPtr>> &comments,
                         const NetworkAssistResponse &response) override;

    // repliedCommentId 0 when the comment answers none.
    void commentTrackBySocketWithTrackId(qint64 trackId, const QString &comment, qint64 repliedCommentId,
                                         CommentCompletion completionBlock);
    static QByteArray commentPayload(qint64 trackId, const QString &comment, qint64 repliedCommentId);

    int pendingListRequestCount() const { return int(m_pending.size()); }

private:
    struct PendingList
    {
        std::unique_ptr<TrackAssistObject> request;
        ListCompletion completion;
    };

    qint64 m_pageSize = 20;
    std::vector<PendingList> m_pending;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
