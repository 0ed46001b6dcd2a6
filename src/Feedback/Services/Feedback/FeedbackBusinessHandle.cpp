/*
 * Sends feedback texts to the server, reads pages of the user's past feedback, and turns a
 * customer-service reply push into a stored unread mark. A submission whose earlier post is still
 * noted as unanswered first walks the history page by page, and the text is posted only when no
 * entry matches. The note is written before a post leaves and removed once a reply map or a
 * matching entry is read. The request steps are static and carry their state in the callbacks, so
 * they go on after the instance is dropped. Pushes are seen only after prepareForHandle has run.
 */
#include "Feedback/Services/Feedback/FeedbackBusinessHandle.h"

#include "Base/Extensions/VariantMapUtility.h"
#include "Core/Network/HttpClientEngine.h"
#include "Core/Network/NSParameterHelper.h"
#include "Core/Network/RetryRecords.h"
#include "Messaging/Services/Socket/KorvaneIMPackage.h"
#include "Messaging/Services/Socket/KorvaneIMSocketHandle.h"
#include "Platform/Device/AdvertisingIdentifier.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Shared.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Feedback/Services/Feedback/FeedbackNames.h"
#include "Platform/Foundation/RepeatLog.h"

#include <QCryptographicHash>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcFeedbackService, "pendari.support.feedback")

using platform::NotificationCenter;
using platform::UserDefaults;

namespace {

const QString kFeedbackNewPath = QStringLiteral("feedbackNew");
const QString kHisFeedbackPath = QStringLiteral("hisFeedback");
const QString kFeedbackFormContentType = QStringLiteral("application/x-www-form-urlencoded");

// Submissions whose answer never came: the server may have the feedback. Kept across
// launches, so that the user's history is searched before it is sent again.
UnansweredPosts &unansweredFeedbackPosts()
{
    // Built on the first call, which the language makes safe when two threads arrive at once.
    static UnansweredPosts posts(QStringLiteral("feedbackPostsAwaitingAnswerSince"));
    return posts;
}

// The server stamps the feedback with its own clock, which differs a little from ours.
constexpr qint64 kClockSlackSeconds = 600;
// A history longer than this is not searched to its end: the lost one is among the newest.
constexpr qint64 kMaxLookupPages = 30;

// What stays the same for a record across launches: its writer, its time and its text.
QString feedbackPostKey(const FeedBackInfo &info)
{
    // Without a writer or a valid time the key would not tell one record from another, so it is
    // left empty and submitFeedback skips the history search for it.
    if (info.userID == 0 || !info.creatTime.isValid())
        return {};
    // The hash keeps the key short and the text itself out of it: userID 7, a time of 1000 ms and
    // msgType 2 give "7/1000/2/" and 40 hex digits. A change to any of the four makes a new key,
    // and the note of the earlier post is then no longer found.
    const QByteArray text = QCryptographicHash::hash(info.content.toUtf8(), QCryptographicHash::Sha1).toHex();
    return QStringLiteral("%1/%2/%3/%4")
        .arg(info.userID)
        .arg(info.creatTime.toMSecsSinceEpoch())
        .arg(info.msgType)
        .arg(QString::fromLatin1(text));
}

} // namespace

FeedbackBusinessHandle &FeedbackBusinessHandle::sharedInstance()
{
    return platform::Shared<FeedbackBusinessHandle>::instance();
}

platform::Shared<FeedbackBusinessHandle>::Hold FeedbackBusinessHandle::hold()
{
    return platform::Shared<FeedbackBusinessHandle>::hold();
}

void FeedbackBusinessHandle::releaseSharedInstance()
{
    platform::Shared<FeedbackBusinessHandle>::release();
}

bool FeedbackBusinessHandle::exists()
{
    return platform::Shared<FeedbackBusinessHandle>::exists();
}

FeedbackBusinessHandle::~FeedbackBusinessHandle()
{
    // Zero means prepareForHandle never subscribed, so there is nothing to remove.
    if (m_pushObserver != 0)
        NotificationCenter::defaultCenter().removeObserver(m_pushObserver);
}

void FeedbackBusinessHandle::prepareForHandle()
{
    // Removing the old observer and storing the new id happen under one lock. Otherwise two
    // callers could both subscribe and the id of one observer would be lost, leaving it with no
    // way to be removed.
    std::lock_guard lock(m_mutex);
    auto &center = NotificationCenter::defaultCenter();
    if (m_pushObserver != 0)
        center.removeObserver(m_pushObserver);
    // The block holds nothing of the instance, so a push delivered while sign-out drops the
    // instance touches nothing that is gone.
    m_pushObserver = center.observe<SeverDataPushNote>([](const SeverDataPushNote &note) {
        if (const KorvaneIMPackageSendPtr &push = note.push)
            handleReplyPush(*push);
    });
}

void FeedbackBusinessHandle::revceivedSeverPushHandle(const KorvaneIMPackageSend &push)
{
    // Takes the same path as an observed push, so handing one in directly has the same effect.
    handleReplyPush(push);
}

void FeedbackBusinessHandle::handleReplyPush(const KorvaneIMPackageSend &push)
{
    // The constant holds the module in the low byte and the operation above it: 'B' is 66 and 13
    // << 8 is 3328, together 3394.
    if (push.command.word() != kFeedbackReplyPushCommand)
        return;
    auto &defaults = UserDefaults::standardUserDefaults();
    // The flag is stored before the notification is posted, so an observer that calls
    // hasUnreadReply at once finds it set. A second reply writes 1 again; nothing is counted.
    defaults.setInteger(1, kReceiveFeedBackInfoKey);
    defaults.synchronize();
    qCInfoRepeated(lcFeedbackService) << "customer service replied";
    // The me badge follows the flag: the shell redraws it on this notification.
    NotificationCenter::defaultCenter().post(kDidReceiveFeedBackInfoMsgNotition);
}

bool FeedbackBusinessHandle::hasUnreadReply()
{
    return UserDefaults::standardUserDefaults().integerForKey(kReceiveFeedBackInfoKey) != 0;
}

void FeedbackBusinessHandle::clearUnreadReplyMark()
{
    auto &defaults = UserDefaults::standardUserDefaults();
    // Cleared before the post for the same reason: observers redraw from the stored value.
    defaults.setInteger(0, kReceiveFeedBackInfoKey);
    defaults.synchronize();
    NotificationCenter::defaultCenter().post(kFeedBackHistoryPopBackNotification);
}

// ---- feedbackNew

QByteArray FeedbackBusinessHandle::submitBody(const QString &content)
{
    // The blanks around "=" are what the server reads.
    return QByteArray("content = ") + NSParameterHelper::formEncoded(content);
}

// A null record ends here without a call to the block. Otherwise the noted time of an unanswered
// post decides between searching the history and posting at once.
void FeedbackBusinessHandle::submitFeedback(const FeedBackInfoPtr &info, SubmitCompletion completionBlock)
{
    if (!info)
        return;
    const QString key = feedbackPostKey(*info);
    // The slack widens the search backwards: a first submission at 12:00:00 accepts entries
    // stamped from 11:50:00 on, so a server clock running up to ten minutes behind still gives a
    // match.
    if (const std::optional<QDateTime> first = key.isEmpty() ? std::nullopt : unansweredFeedbackPosts().firstSent(key)) {
        // An earlier submission went unanswered: the user's history decides before it goes again.
        findSubmitted(info, key, first->addSecs(-kClockSlackSeconds), 1, std::move(completionBlock));
        return;
    }
    postFeedback(info, key, std::move(completionBlock));
}

bool FeedbackBusinessHandle::isSameFeedback(const FeedBackInfo &local, const FeedBackInfo &server, const QDateTime &since)
{
    // An entry without a positive id could not give the local record its server id, and a
    // reportType other than 0 is not the user's own feedback.
    if (server.feedBackID <= 0 || server.reportType != 0)
        return false;
    // The picture ids are compared in order, so the local list has to be filled in before the
    // record is submitted.
    if (server.content != local.content || server.msgType != local.msgType || server.bugType != local.bugType
        || server.picIDs != local.picIDs)
        return false;
    // A time missing on either side does not rule out a match; the content checks above then
    // decide alone.
    return !since.isValid() || !server.creatTime.isValid() || server.creatTime >= since;
}

// Looks through one page and calls itself for the next from the reply. It ends in exactly one of
// three ways: a failure reported to the block, a match taken over as accepted, or a post when the
// search runs out.
void FeedbackBusinessHandle::findSubmitted(const FeedBackInfoPtr &info, const QString &key, const QDateTime &since,
                                           qint64 pageIndex, SubmitCompletion completionBlock)
{
    requestHistoryPage(pageIndex, [info, key, since, pageIndex, completionBlock](const QList<FeedBackInfoPtr> &records,
                                                                                  bool success) {
        if (!success) {
            // Sending blind might make a second copy; the next submission looks again.
            if (completionBlock)
                completionBlock(info, false, KRLocalizedString(QStringLiteral("网络错误")));
            return;
        }
        for (const FeedBackInfoPtr &record : records) {
            if (record && isSameFeedback(*info, *record, since)) {
                qCInfo(lcFeedbackService) << "an unanswered feedback had arrived";
                // The note goes before the block runs, so a block that looks at the record again
                // finds it settled.
                unansweredFeedbackPosts().answered(key);
                info->feedBackID = record->feedBackID;
                if (completionBlock)
                    completionBlock(info, true, QString());
                return;
            }
        }
        // A full page may have a successor: 10 records on page 1 lead to page 2, while 9 end the
        // search. The limit of 30 pages bounds it at 300 records.
        if (records.size() >= kHistoryPageSize && pageIndex < kMaxLookupPages) {
            findSubmitted(info, key, since, pageIndex + 1, completionBlock);
            return;
        }
        postFeedback(info, key, completionBlock);
    });
}

void FeedbackBusinessHandle::postFeedback(const FeedBackInfoPtr &info, const QString &key, SubmitCompletion completionBlock)
{
    QVariantMap parameters = NSParameterHelper::baseParameter();
    parameters.insert(QStringLiteral("p_terminalType"), QStringLiteral("3"));
    info->setMutDictionary(parameters);
    // Kept until an answer is read, so that a lost one is looked for before the next submission;
    // not sent when it cannot be kept.
    if (!unansweredFeedbackPosts().sent(key)) {
        // No request has left at this point, so the failure is certain and the user can submit
        // again without risk of a second copy.
        qCWarning(lcFeedbackService) << "a feedback was not sent: its record could not be stored";
        if (completionBlock)
            completionBlock(info, false, KRLocalizedString(QStringLiteral("提交失败")));
        return;
    }
    HttpClientEngine::shareClientEngine().sessionPostRequest(
        kFeedbackNewPath, submitBody(info->content), kFeedbackFormContentType, parameters,
        [info, key, completionBlock = std::move(completionBlock)](const QVariant &response, bool success) {
            // A reply map settles the note even when it carries an error code, because the server
            // has then answered. After a timeout or an unreadable body the note stays, and the
            // next submission searches the history first.
            if (success && response.typeId() == QMetaType::QVariantMap)
                unansweredFeedbackPosts().answered(key);
            // An empty value stands for a failed transport, so the parser reports a network error
            // whatever body came with it.
            parseFeedbackSubmitInfoWithResponseDic(success ? response : QVariant(), info, completionBlock);
        });
}

void FeedbackBusinessHandle::parseFeedbackSubmitInfoWithResponseDic(const QVariant &response, const FeedBackInfoPtr &info,
                                                                    const SubmitCompletion &completionBlock)
{
    bool accepted = false;
    QString message;
    if (response.typeId() != QMetaType::QVariantMap) {
        message = KRLocalizedString(QStringLiteral("网络错误"));
    } else {
        const QVariantMap reply = response.toMap();
        const qint64 feedbackId = longLongValueForKey(reply, QStringLiteral("feedbackId"));
        // The error code is tested before the id: a reply with errCode 5 and feedbackId 9 is
        // refused, and the record's id stays as it was.
        if (intValueForKey(reply, QStringLiteral("errCode")) != 0) {
            message = stringForKey(reply, QStringLiteral("errMsg"));
        } else if (feedbackId != 0) {
            if (info)
                info->feedBackID = feedbackId;
            accepted = true;
        } else {
            // No error code but no id either: without an id the record cannot be tied to a server
            // entry, so it counts as failed.
            message = KRLocalizedString(QStringLiteral("提交失败"));
        }
    }
    if (!accepted)
        qCInfo(lcFeedbackService) << "a feedback was not accepted";
    if (completionBlock)
        completionBlock(info, accepted, message);
}

// ---- hisFeedback

void FeedbackBusinessHandle::requestFeedbackHistoryWithPageIndex(qint64 pageIndex, HistoryCompletion completionBlock)
{
    requestHistoryPage(pageIndex, std::move(completionBlock));
}

void FeedbackBusinessHandle::requestHistoryPage(qint64 pageIndex, HistoryCompletion completionBlock)
{
    QVariantMap parameters = NSParameterHelper::baseParameter();
    NSParameterHelper::zuzSetObject(parameters, platform::AdvertisingIdentifier::advertisingIdentifier(),
                                    QStringLiteral("imei"));
    parameters.insert(QStringLiteral("currPageIndex"), QString::number(pageIndex));
    // The same constant is the full-page test in findSubmitted. If the size asked for and the size
    // tested differed, the search would stop too early or ask for needless pages.
    parameters.insert(QStringLiteral("pageSize"), QString::number(kHistoryPageSize));
    HttpClientEngine::shareClientEngine().sessionRequest(
        "GET", kHisFeedbackPath, parameters, false,
        [completionBlock = std::move(completionBlock)](const QVariant &, const QVariant &response, bool success) {
            parseFeedbackHistoryInfoWithResponseDic(response, success, completionBlock);
        });
}

void FeedbackBusinessHandle::parseFeedbackHistoryInfoWithResponseDic(const QVariant &response, bool transportSucceeded,
                                                                     const HistoryCompletion &completionBlock)
{
    // The records are handed to the block and kept nowhere else, so without one there is nothing
    // to parse for.
    if (!completionBlock)
        return;
    // Without a reply nothing is known of the page: a failure, so the screen keeps offering it.
    if (!transportSucceeded || response.typeId() != QMetaType::QVariantMap) {
        completionBlock({}, false);
        return;
    }
    const QVariantMap reply = response.toMap();
    if (intValueForKey(reply, QStringLiteral("errCode")) != 0) {
        completionBlock({}, false);
        return;
    }
    QList<FeedBackInfoPtr> records;
    // A reply without "feedbacks" yields an empty list and so ends as success with no records,
    // which a caller can tell from a failure.
    for (const QVariant &entry : reply.value(QStringLiteral("feedbacks")).toList()) {
        if (entry.typeId() != QMetaType::QVariantMap)
            continue;
        auto info = std::make_shared<FeedBackInfo>();
        info->getPropertiesFromDictionary(entry.toMap());
        records.append(info);
    }
    completionBlock(records, true);
}
