#pragma once

#include "Platform/Foundation/Shared.h"
#include "Feedback/Services/Feedback/FeedBackInfo.h"

#include <QDateTime>
#include <QList>
#include <QVariant>

#include <functional>
#include <mutex>

namespace platform {
struct Notification;
template <class T> class Shared;
}
class KorvaneIMPackageSend;

// The feedback calls of the server ("feedbackNew", "hisFeedback") and the reply push of
// customer service (3394: module 'B', operation 13). Subscribed from login (or start-up when
// logged in) until sign-out. Request completions run on the main thread.
class FeedbackBusinessHandle
{
public:
    static constexpr quint16 kFeedbackReplyPushCommand = 'B' | (13 << 8); // 3394
    static constexpr int kHistoryPageSize = 10;

    using SubmitCompletion = std::function<void(const FeedBackInfoPtr &info, bool success, const QString &message)>;
    // (records, success): a transport failure or an error code is a failure with no records; a
    // page without entries is success with none.
    using HistoryCompletion = std::function<void(const QList<FeedBackInfoPtr> &records, bool success)>;

    // Dropped at the sign-out while the application runs: off the main thread it is reached
    // through hold(), which keeps it alive for the call.
    static constexpr bool kSharedReleasedAtRuntime = true;
    static platform::Shared<FeedbackBusinessHandle>::Hold hold();

    static FeedbackBusinessHandle &sharedInstance();
    // Drops the instance and its subscription; the next sharedInstance is a fresh one.
    static void releaseSharedInstance();
    static bool exists();

    // Subscribes to the server pushes, exactly once however often it is called.
    void prepareForHandle();
    // A reply push sets the flag, posts "didReceiveFeedBackInfoMsgNotition"; other pushes
    // change nothing.
    void revceivedSeverPushHandle(const KorvaneIMPackageSend &push);

    // "feedbackNew": the text as the form body "content = <form-encoded text>", the record's
    // fields as URL parameters, "authCode" in a header. A record whose earlier submission went
    // unanswered (kept across launches) is first looked for in the user's history: found, it
    // is accepted with the server's id and nothing is sent; when the history cannot be read,
    // nothing is sent and the submission fails.
    void submitFeedback(const FeedBackInfoPtr &info, SubmitCompletion completionBlock);
    // Whether an entry of the history is the local record: its text, kinds and pictures, from
    // the user and stamped no earlier than since (the first submission less the clock slack).
    static bool isSameFeedback(const FeedBackInfo &local, const FeedBackInfo &server, const QDateTime &since);
    // Sets the record's server id when accepted.
    static void parseFeedbackSubmitInfoWithResponseDic(const QVariant &response, const FeedBackInfoPtr &info,
                                                       const SubmitCompletion &completionBlock);
    // "hisFeedback" page (counted from 1) of 10; "authCode" in a header. The records are not stored.
    void requestFeedbackHistoryWithPageIndex(qint64 pageIndex, HistoryCompletion completionBlock);
    static void parseFeedbackHistoryInfoWithResponseDic(const QVariant &response, bool transportSucceeded,
                                                        const HistoryCompletion &completionBlock);
    static QByteArray submitBody(const QString &content);

    // The reply mark ("kReceiveFeedBackInfoKey"): whether it is set, and clearing it as the
    // history screen does when it is left (0, synchronised, "feedBackHistoryPopBackNotification").
    static bool hasUnreadReply();
    static void clearUnreadReplyMark();

private:
    friend class platform::Shared<FeedbackBusinessHandle>;
    FeedbackBusinessHandle() = default;
    ~FeedbackBusinessHandle();
    static void handleReplyPush(const KorvaneIMPackageSend &push);
    // Hold nothing of the instance: sign-out may drop it while a request runs.
    static void requestHistoryPage(qint64 pageIndex, HistoryCompletion completionBlock);
    static void findSubmitted(const FeedBackInfoPtr &info, const QString &key, const QDateTime &since, qint64 pageIndex,
                              SubmitCompletion completionBlock);
    static void postFeedback(const FeedBackInfoPtr &info, const QString &key, SubmitCompletion completionBlock);

    std::mutex m_mutex; // start-up and login may subscribe from two threads
    quint64 m_pushObserver = 0;
};
