// Users and teams loaded by id from the server: a temporary record at once, the full one
// when the reply comes.

#include "Core/Network/HttpClientEngine.h"
#include "Core/Network/NSParameterHelper.h"
#include "Messaging/Services/Store/ContactMananger.h"
#include "Messaging/Services/Teams/KorvaIMTeamInfo.h"
#include "Messaging/Services/Users/KorvaIMUserInfo.h"
#include "Messaging/Services/Users/MessagingAccount.h"
#include "Platform/Foundation/Shared.h"

#include <QHash>
#include <QMutex>

namespace {

const QString kNetworkFailedText = QStringLiteral("网络连接失败，请检查网络");

// The callbacks waiting for each user id, in the order they asked. A shared instance: a reset
// (between tests) drops the waits of lookups that will never answer, which would otherwise
// swallow every later lookup of those users.
struct WaitingLoads
{
    // Guards callbacks. It is let go before a request starts and before callbacks run, because a
    // QMutex is not recursive and either of them could lead back here on the same thread.
    QMutex mutex;
    // Keyed by the user id as decimal text. A key that is present means a request for that user is
    // under way, so it has to go when the reply comes.
    QHash<QString, QList<KorvaIMUserInfo::UserCompletion>> callbacks;
};

WaitingLoads &waiting()
{
    return platform::Shared<WaitingLoads>::instance();
}

} // namespace

// None when "userInfo" is missing or is not a map, which lets the caller tell a reply without a
// record from one with an empty record.
std::optional<QVariantMap> KorvaIMUserInfo::getDicWithResponseObject(const QVariant &response)
{
    const QVariant user = response.toMap().value(QStringLiteral("userInfo"));
    if (user.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return user.toMap();
}

// Hands completion a code, a message and the record, if any. A failed request or a reply that is
// no map gives -10000. Otherwise the code is the server's "errCode", and a missing one reads as 0,
// so code 0 alone does not prove that a record came.
void KorvaIMUserInfo::loadUserInfoById(qint64 userId, LoadCompletion completion)
{
    QVariantMap parameters{{QStringLiteral("ver"), 1}, {QStringLiteral("userId"), userId}};
    const qint64 me = MessagingAccount::myUid();
    const QString authCode = MessagingAccount::myAuthCode();
    // The log-in fields go in together or not at all; without both a uid and a code the query is
    // sent with the user id alone.
    if (me != 0 && !authCode.isEmpty()) {
        parameters.insert(QStringLiteral("authoerid"), me);
        parameters.insert(QStringLiteral("authCode"), authCode);
        parameters.insert(QStringLiteral("authType"), QStringLiteral("1"));
    }
    HttpClientEngine::shareClientEngine().httpRequest(
        QStringLiteral("queryUserInfo"), parameters, QVariant(), false,
        [completion](const QVariant &, const QVariant &response, bool success) {
            if (!completion)
                return;
            if (!success || response.typeId() != QMetaType::QVariantMap) {
                completion(-10000, kNetworkFailedText, std::nullopt);
                return;
            }
            const QVariantMap reply = response.toMap();
            completion(reply.value(QStringLiteral("errCode")).toInt(), reply.value(QStringLiteral("errMsg")).toString(),
                       getDicWithResponseObject(reply));
        });
}

// Returns a record holding just the id, marked temporary, and fills it when the reply comes.
// Lookups with a completion share one request per user; a call without one sends its own and
// registers no wait.
KorvaIMUserInfoPtr KorvaIMUserInfo::TempUserInfoWithID(qint64 userId, UserCompletion completion)
{
    auto temporary = std::make_shared<KorvaIMUserInfo>();
    temporary->uid = userId;
    temporary->isTempUser = true;
    const QString key = QString::number(userId);
    if (completion) {
        WaitingLoads &loads = waiting();
        QMutexLocker lock(&loads.mutex);
        // Must be read before the append, since operator[] creates the key. For user 42 the first
        // caller finds no key and sends the request; a second finds it and only queues, and one
        // reply answers both.
        const bool running = loads.callbacks.contains(key);
        loads.callbacks[key].append(std::move(completion));
        if (running)
            return temporary;
    }
    // Weak, so the request does not keep the record alive. If its owners have dropped it by then,
    // the reply builds a new one.
    const std::weak_ptr<KorvaIMUserInfo> weakTemporary = temporary;
    loadUserInfoById(userId, [weakTemporary, key, userId](qint32 code, const QString &,
                                                          const std::optional<QVariantMap> &dictionary) {
        KorvaIMUserInfoPtr result;
        // Only a record of the user asked for is taken: one naming another user (the logged-in
        // one included), or none, would overwrite that user's stored record.
        const bool asked = dictionary && dictionary->value(QStringLiteral("userId")).toLongLong() == userId;
        // On an error code or a record of another user, result stays null, and the waiting
        // callbacks are still called with it.
        if (code == 0 && asked) {
            result = weakTemporary.lock();
            if (result) {
                result->getPropertiesFromDictionary(*dictionary);
                result->isTempUser = false;
            } else {
                result = initWithDictionary(*dictionary);
            }
            if (const auto contacts = ContactMananger::manager())
                contacts->saveUserInfo(result);
            result->setTempUpdatedFromSever(true);
        }
        QList<UserCompletion> callbacks;
        {
            WaitingLoads &loads = waiting();
            QMutexLocker lock(&loads.mutex);
            // Taking the list removes the key in the same locked step, so a later lookup sends a
            // new request. The callbacks then run unlocked and may look up the same user again.
            callbacks = loads.callbacks.take(key);
        }
        for (const UserCompletion &callback : callbacks)
            callback(result);
    });
    return temporary;
}

// Answers from the contacts store when it can. With a stored record already marked as updated,
// completion is not called, so callers must use the returned record too.
KorvaIMUserInfoPtr KorvaIMUserInfo::userInfoWithID(qint64 userId, UserCompletion completion)
{
    const auto contacts = ContactMananger::manager();
    const auto stored = std::dynamic_pointer_cast<KorvaIMUserInfo>(contacts ? contacts->userInfoByUserId(userId) : nullptr);
    if (!stored)
        return TempUserInfoWithID(userId, std::move(completion));
    // The temporary returned here is dropped, so a later reply builds a new record and hands it to
    // saveUserInfo.
    if (!stored->tempUpdatedFromSever)
        TempUserInfoWithID(userId, std::move(completion));
    return stored;
}

// Works like the user lookup, but each call sends its own request and the result is not put in a
// store. completion gets null when the request fails or the reply names another team.
KorvaIMTeamInfoPtr KorvaIMTeamInfo::TempTeamInfoWithID(qint64 teamId, TeamCompletion completion)
{
    auto temporary = std::make_shared<KorvaIMTeamInfo>();
    temporary->teamID = teamId;
    temporary->isTempInfo = true;
    QVariantMap parameters = NSParameterHelper::baseParameter();
    parameters.insert(QStringLiteral("teamIds"), QVariantList{teamId});
    const std::weak_ptr<KorvaIMTeamInfo> weakTemporary = temporary;
    HttpClientEngine::shareClientEngine().httpRequest(
        QStringLiteral("zteam/queryZTeamInfoByZIds"), parameters, QVariant(), false,
        [weakTemporary, completion, teamId](const QVariant &, const QVariant &response, bool success) {
            KorvaIMTeamInfoPtr result;
            const auto dictionary = success ? getTeamInfoDicWithResponseObject(response) : std::nullopt;
            // Only the team asked for.
            if (dictionary && dictionary->value(QStringLiteral("id")).toLongLong() == teamId) {
                result = weakTemporary.lock();
                if (result) {
                    result->getPropertiesFromDictionary(*dictionary);
                    result->isTempInfo = false;
                } else {
                    result = initWithDictionary(*dictionary);
                }
            }
            if (completion)
                completion(result);
        });
    return temporary;
}
