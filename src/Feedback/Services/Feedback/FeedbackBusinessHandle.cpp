#include "Feedback/Services/Feedback/FeedbackBusinessHandle.h"

#include "Base/Extensions/VariantMapUtility.h"
#include "Core/Network/HttpClientEngine.h"
#include "Core/Network/NSParameterHelper.h"
#include "Messaging/Services/Socket/KorvaneIMPackage.h"
#include "Messaging/Services/Socket/KorvaneIMSocketHandle.h"
#include "Platform/Device/AdvertisingIdentifier.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Shared.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Feedback/Services/Feedback/FeedbackNames.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcFeedbackService, "pendari.support.feedback")

using platform::NotificationCenter;
using platform::UserDefaults;

namespace {

const QString kFeedbackNewPath = QStringLiteral("feedbackNew");
const QString kHisFeedbackPath = QStringLiteral("hisFeedback");
const QString kFeedbackFormContentType = QStringLiteral("application/x-www-form-urlencoded");

} // namespace

FeedbackBusinessHandle &FeedbackBusinessHandle::sharedInstance()
{
    return platform::Shared<FeedbackBusinessHandle>::instance();
}

void FeedbackBusinessHandle::releaseSharedInstance()
{
    platform::Shared<FeedbackBusinessHandle>::reset();
}

bool FeedbackBusinessHandle::exists()
{
    return platform::Shared<FeedbackBusinessHandle>::exists();
}

FeedbackBusinessHandle::~FeedbackBusinessHandle()
{
    if (m_pushObserver != 0)
        NotificationCenter::defaultCenter().removeObserver(m_pushObserver);
}

void FeedbackBusinessHandle::prepareForHandle()
{
    std::lock_guard lock(m_mutex);
    auto &center = NotificationCenter::defaultCenter();
    if (m_pushObserver != 0)
        center.removeObserver(m_pushObserver);
    // The block holds nothing of the instance, so a push delivered while sign-out drops the
    // instance touches nothing that is gone.
    m_pushObserver = center.addObserver(kSeverDataPushNote, nullptr, [](const platform::Notification &note) {
        if (const KorvaneIMPackageSendPtr push = serverPushOfNote(note))
            handleReplyPush(*push);
    });
}

void FeedbackBusinessHandle::revceivedSeverPushHandle(const KorvaneIMPackageSend &push)
{
    handleReplyPush(push);
}

void FeedbackBusinessHandle::handleReplyPush(const KorvaneIMPackageSend &push)
{
    if (push.command.word() != kFeedbackReplyPushCommand)
        return;
    auto &defaults = UserDefaults::standardUserDefaults();
    defaults.setInteger(1, kReceiveFeedBackInfoKey);
    defaults.synchronize();
    qCInfo(lcFeedbackService) << "customer service replied";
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

void FeedbackBusinessHandle::submitFeedback(const FeedBackInfoPtr &info, SubmitCompletion completionBlock)
{
    if (!info)
        return;
    QVariantMap parameters = NSParameterHelper::baseParameter();
    parameters.insert(QStringLiteral("p_terminalType"), QStringLiteral("3"));
    info->setMutDictionary(parameters);
    HttpClientEngine::shareClientEngine().sessionPostRequest(
        kFeedbackNewPath, submitBody(info->content), kFeedbackFormContentType, parameters,
        [info, completionBlock = std::move(completionBlock)](const QVariant &response, bool success) {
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
        if (intValueForKey(reply, QStringLiteral("errCode")) != 0) {
            message = stringForKey(reply, QStringLiteral("errMsg"));
        } else if (feedbackId != 0) {
            if (info)
                info->feedBackID = feedbackId;
            accepted = true;
        } else {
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
    QVariantMap parameters = NSParameterHelper::baseParameter();
    NSParameterHelper::zuzSetObject(parameters, platform::AdvertisingIdentifier::advertisingIdentifier(),
                                    QStringLiteral("imei"));
    parameters.insert(QStringLiteral("currPageIndex"), QString::number(pageIndex));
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
    for (const QVariant &entry : reply.value(QStringLiteral("feedbacks")).toList()) {
        if (entry.typeId() != QMetaType::QVariantMap)
            continue;
        auto info = std::make_shared<FeedBackInfo>();
        info->getPropertiesFromDictionary(entry.toMap());
        records.append(info);
    }
    completionBlock(records, true);
}
