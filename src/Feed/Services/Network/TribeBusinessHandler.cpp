/*
 * Watches for unread articles and handles the server's pushes for community posts. After
 * prepareForHandle, heartbeats are counted and now and then trigger an HTTP check, which stops
 * once something is found or was cleared today. Pushes of the matching module are decoded by their
 * sub-command and become a stored value, a comment notice for the message dispatcher or a
 * notification.
 */
#include "Feed/Services/Network/TribeBusinessHandler.h"

#include "Base/Dates/DateUtility.h"
#include "Base/Extensions/VariantMapUtility.h"
#include "Base/Lifecycle/LifecycleNames.h"
#include "Core/Network/HttpClientEngine.h"
#include "Core/Network/NSParameterHelper.h"
#include "Feed/Services/Model/FeedCommentInfo.h"
#include "Feed/Services/Network/DynamicCommentNotice.h"
#include "Map/Services/Location/KRLocationService.h"
#include "Messaging/Services/Messages/MessageHandler.h"
#include "Messaging/Services/Socket/KorvaneIMPackage.h"
#include "Messaging/Services/Socket/KorvaneIMPackageData.h"
#include "Messaging/Services/Socket/KorvaneIMSocketHandle.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Shared.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Core/Files/ArchiverHelper.h"

using platform::NotificationCenter;

namespace {

// The decoded fields lack the post id, so it is set on a copy. For id 0 no notice is made and
// nothing is delivered.
void tribeDeliver(qint64 postId, const DynamicCommentNoticeFields &fields)
{
    DynamicCommentNoticeFields notice = fields;
    notice.postId = postId;
    if (const KorvaIMMessagePtr message = makeDynamicCommentNotice(notice))
        MessageHandler::sharedInstance().receiveMessage(message);
}

} // namespace

TribeBusinessHandler &TribeBusinessHandler::sharedInstance()
{
    return platform::Shared<TribeBusinessHandler>::instance();
}

TribeBusinessHandler::~TribeBusinessHandler()
{
    auto &center = NotificationCenter::defaultCenter();
    if (m_pushToken)
        center.removeObserver(m_pushToken);
    // Both observers capture this object, so neither may outlive it.
    stopObservingHeartBeat();
}

void TribeBusinessHandler::stopObservingHeartBeat()
{
    if (m_beatToken)
        NotificationCenter::defaultCenter().removeObserver(m_beatToken);
    // Zero means not observing, which makes a repeated call harmless.
    m_beatToken = 0;
}

void TribeBusinessHandler::prepareForHandle()
{
    auto &center = NotificationCenter::defaultCenter();
    // Dropping the old observer first lets this method be called again without handling each push
    // twice.
    if (m_pushToken)
        center.removeObserver(m_pushToken);
    m_pushToken = center.observe<SeverDataPushNote>([this](const SeverDataPushNote &note) {
        if (const KorvaneIMPackageSendPtr &push = note.push)
            revceiveSeverPushHandle(*push);
    });
    stopObservingHeartBeat();
    m_beatToken = center.addObserver(kHeartBeatNote, nullptr, [this](const platform::Notification &) {
        timeBeatNotificationHandle();
    });
    m_timeCount = kFirstTimeCount;
    m_guideDate = ArchiverHelper::loadCachedDataWithKey(kHasGuideArticleDateKey).toDateTime();
}

void TribeBusinessHandler::timeBeatNotificationHandle()
{
    ++m_timeCount;
    // The comparison is strict: with an interval of 10, the check runs on the 11th beat after a
    // reset.
    if (m_timeCount > kCheckInterval) {
        checkUnreadArticle();
        m_timeCount = 0;
    }
}

void TribeBusinessHandler::checkUnreadArticle()
{
    // A date that was never stored loads as invalid, so validity is tested before the day.
    if (m_hasUnread || (m_guideDate.isValid() && DateUtility::isToday(m_guideDate))) {
        // Found, or cleared today: no more checks in this run.
        stopObservingHeartBeat();
        return;
    }
    QVariantMap parameters = NSParameterHelper::basicParameterDependencyLoginStatus();
    if (const auto district = KRLocationService::sharedService().district(); district && !district->city.isEmpty())
        parameters.insert(QStringLiteral("city"), district->city);
    HttpClientEngine::shareClientEngine().sessionRequest(
        QByteArrayLiteral("GET"), QStringLiteral("reqHasNew"), parameters, true,
        [](const QVariant &, const QVariant &reply, bool success) {
            // A failed check changes nothing, and the observer stays, so a later beat tries again.
            if (!success || reply.typeId() != QMetaType::QVariantMap)
                return;
            // Only a positive answer is passed on; a negative one must not look like the user
            // clearing the mark.
            if (boolValueForKey(reply.toMap(), QStringLiteral("hasNewArticle")))
                TribeBusinessHandler::sharedInstance().setHasUnreadArticle(true);
        });
}

void TribeBusinessHandler::setHasUnreadArticle(bool hasUnread)
{
    // Only the step from unread to read stores the date, which ends the checks for that day. The
    // note below is posted on every call, even without a change.
    if (m_hasUnread && !hasUnread) {
        m_guideDate = platform::Clock::now();
        ArchiverHelper::saveCacheData(m_guideDate, kHasGuideArticleDateKey);
    }
    m_hasUnread = hasUnread;
    NotificationCenter::defaultCenter().post(HasUnreadArticleNote{hasUnread});
}

void TribeBusinessHandler::revceiveSeverPushHandle(const KorvaneIMPackageSend &push)
{
    if (push.command.main != kModuleLetter)
        return;
    KorvaneIMPackageData data(push.userData);
    auto &center = NotificationCenter::defaultCenter();
    switch (push.command.sub) {
    case 27: {
        const qint64 value = data.extractLonglong();
        auto &defaults = platform::UserDefaults::standardUserDefaults();
        // Stored before the notification goes out, so an observer that reads the key finds the new
        // value.
        defaults.setInteger(value, kTieziDidUpdateKey);
        defaults.synchronize();
        center.post(kTribeDidUpdateNote);
        break;
    }
    case 23: {
        // The fields have to be read in this order: id, title, reason. A missing string becomes an
        // empty one.
        const qint64 postId = data.extractLonglong();
        const QString title = data.extractString().value_or(QString());
        const QString reason = data.extractString().value_or(QString());
        DynamicCommentNoticeFields fields;
        fields.commentType = 2;
        fields.businessType = 1;
        fields.subType = 2;
        QString content = KRLocalizedString(QStringLiteral("帖子\"%@\"已关闭 原因:%@"));
        qsizetype from = 0; // a "%@" inside the title is not a placeholder
        // With the text as written above and the title x%@, the first placeholder is at 3 and the
        // search resumes at 3 + 3 = 6, behind the title, so the reason fills the second
        // placeholder.
        for (const QString &value : {title, reason}) {
            const qsizetype at = content.indexOf(QLatin1String("%@"), from);
            if (at < 0)
                break;
            content.replace(at, 2, value);
            from = at + value.size();
        }
        fields.commentContent = content;
        fields.title = title;
        fields.commentTime = platform::Clock::now();
        tribeDeliver(postId, fields);
        center.post(kTribeDeletedPostNote);
        break;
    }
    case 13: {
        const qint64 postId = data.extractLonglong();
        // A comment that cannot be decoded gives no notice, but the reply notification below is
        // still posted.
        if (const FeedCommentInfoPtr comment = FeedCommentInfo::initByExtractingDataFromData(data))
            tribeDeliver(postId, dynamicCommentNoticeFieldsOf(*comment));
        center.post(kTribeSomeoneReplyPostNote);
        break;
    }
    default:
        break;
    }
}
