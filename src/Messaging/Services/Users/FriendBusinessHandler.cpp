/*
 * Brings the local friend records in line with the server and carries out the user's friend
 * actions. prepareForHandle subscribes to pushes and starts a load that runs page by page through
 * loadFriends and pageLoaded, with scheduleRetry after a failure, until a short page ends it and
 * the result goes to the contact store. Single changes arrive in between as socket pushes. Friend
 * applications leave over the socket, the other requests over HTTP, where code 0 means success.
 * m_mutex guards the collected list, the page index and the failure count.
 */
#include "Messaging/Services/Users/FriendBusinessHandler.h"

#include "Base/Extensions/VariantMapUtility.h"
#include "Base/Lifecycle/ServiceAlerts.h"
#include "Core/Network/HttpClientEngine.h"
#include "Core/Network/MutableDictionaryHttp.h"
#include "Core/Network/NSParameterHelper.h"
#include "Messaging/Services/Messages/MessageHandler.h"
#include "Messaging/Services/Messages/MessageSubBodies.h"
#include "Messaging/Services/Socket/KorvaneIMPackage.h"
#include "Messaging/Services/Socket/KorvaneIMPackageData.h"
#include "Messaging/Services/Socket/KorvaneIMSocketHandle.h"
#include "Messaging/Services/Store/ContactMananger.h"
#include "Messaging/Services/Store/LocalMessageManager.h"
#include "Messaging/Services/Users/MessagingAccount.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Shared.h"
#include "Platform/Foundation/RepeatLog.h"

#include <QLoggingCategory>
#include <QSet>

Q_LOGGING_CATEGORY(lcFriends, "pendari.messaging.friends")

using platform::Dispatch;
using platform::NotificationCenter;

namespace {

const QString kNetworkFailedText = QStringLiteral("网络连接失败，请检查网络");

QVariantMap loginParameters()
{
    QVariantMap parameters;
    MutableDictionaryHttp::addAuthParameters(parameters);
    return parameters;
}

// (errCode, errMsg) of a reply; the transport failure when there is none.
std::pair<qint32, QString> codeOf(const QVariant &response, bool success)
{
    // A body that is not a map counts as a transport failure even if the request itself succeeded.
    // The code -10000 only has to differ from 0, which is what the callers test for.
    if (!success || response.typeId() != QMetaType::QVariantMap)
        return {-10000, kNetworkFailedText};
    const QVariantMap reply = response.toMap();
    return {intValueForKey(reply, QStringLiteral("errCode")), stringForKey(reply, QStringLiteral("errMsg"))};
}

// The mutex is built on first use, so it is ready even for a call made during static
// initialisation. It keeps creating and releasing the shared instance from overlapping.
QMutex &instanceMutex()
{
    static QMutex mutex;
    return mutex;
}

} // namespace

FriendBusinessHandler &FriendBusinessHandler::sharedInstance()
{
    QMutexLocker lock(&instanceMutex());
    return platform::Shared<FriendBusinessHandler>::instance();
}

platform::Shared<FriendBusinessHandler>::Hold FriendBusinessHandler::hold()
{
    return platform::Shared<FriendBusinessHandler>::hold();
}

bool FriendBusinessHandler::hasSharedInstance() { return platform::Shared<FriendBusinessHandler>::exists(); }

void FriendBusinessHandler::releaseSharedInstance()
{
    QMutexLocker lock(&instanceMutex());
    platform::Shared<FriendBusinessHandler>::release();
}

FriendBusinessHandler::FriendBusinessHandler() = default;

// Replies and timers still pending hold a weak reference to m_alive. They find it false, or
// already gone, and return without touching this object.
FriendBusinessHandler::~FriendBusinessHandler()
{
    *m_alive = false;
    if (m_retry != 0)
        Dispatch::cancel(m_retry);
    // The observer lambdas capture this without looking at m_alive, so they have to be
    // unsubscribed here.
    for (quint64 token : m_observerTokens)
        NotificationCenter::defaultCenter().removeObserver(token);
}

// Takes m_mutex itself, and QMutex is not recursive, so neither this nor loadFriends, which calls
// it, may run with the lock held.
qint32 FriendBusinessHandler::currentLoadPageIndex() const
{
    QMutexLocker lock(&m_mutex);
    return m_currentLoadPageIndex;
}

int FriendBusinessHandler::loadAttempts() const
{
    QMutexLocker lock(&m_mutex);
    return m_failedAttempts;
}

// The first failure waits kFirstRetrySeconds and each further one doubles that up to the cap. With
// three failures the loop runs twice, giving four times the first delay unless
// kLongestRetrySeconds is smaller.
double FriendBusinessHandler::nextRetryDelay() const
{
    QMutexLocker lock(&m_mutex);
    double delay = kFirstRetrySeconds;
    for (int i = 1; i < m_failedAttempts; ++i)
        delay = std::min(delay * 2, kLongestRetrySeconds);
    return delay;
}

// Can be called again to start over: old subscriptions go first, otherwise one push would be
// handled twice, and then the collected pages, page index, failure count and waiting retry are
// reset.
void FriendBusinessHandler::prepareForHandle()
{
    auto &center = NotificationCenter::defaultCenter();
    for (quint64 token : m_observerTokens)
        center.removeObserver(token);
    m_observerTokens.clear();
    m_observerTokens.append(center.observe<SeverDataPushNote>([this](const SeverDataPushNote &note) {
        if (note.push)
            revceivedPushHandle(*note.push);
    }));
    m_observerTokens.append(center.observe<SendMessageFailForNotFriendNote>([this](const SendMessageFailForNotFriendNote &note) {
        SendMessageFailForNotFriendNoteHandle(note.errorText, note.userId);
    }));
    {
        QMutexLocker lock(&m_mutex);
        m_friendsList.clear();
        m_friendsList.reserve(kPageSize);
        m_currentLoadPageIndex = 1;
        m_failedAttempts = 0;
    }
    // A retry left waiting would start a second chain of page requests beside the one begun below.
    if (m_retry != 0) {
        Dispatch::cancel(m_retry);
        m_retry = 0;
    }
    loadFriends();
}

// Requests the page that m_currentLoadPageIndex points to, so the same call serves the first page,
// the next page and a retry.
void FriendBusinessHandler::loadFriends()
{
    QVariantMap parameters = loginParameters();
    parameters.insert(QStringLiteral("currPageIndex"), QString::number(currentLoadPageIndex()));
    parameters.insert(QStringLiteral("pageSize"), QString::number(kPageSize));
    // Held weakly so that a pending request does not keep the flag alive. The callback checks it
    // before using this, which may have been destroyed by the time the reply comes.
    const std::weak_ptr<bool> alive = m_alive;
    HttpClientEngine::shareClientEngine().httpRequest(QStringLiteral("friend/queryFriendInfos"), parameters, {},
                                                      [this, alive](const QVariant &response, bool success) {
                                                          if (alive.lock() && *alive.lock())
                                                              pageLoaded(response, success);
                                                      });
}

// The page index and the pages collected so far are untouched, so a retry resumes at the page that
// failed. After kMaxLoadAttempts failures in a row nothing more is scheduled until
// prepareForHandle runs again.
void FriendBusinessHandler::scheduleRetry()
{
    int attempts = 0;
    {
        // The lock ends with this block because nextRetryDelay below takes the same mutex.
        QMutexLocker lock(&m_mutex);
        attempts = ++m_failedAttempts;
    }
    if (attempts >= kMaxLoadAttempts) {
        qCWarning(lcFriends) << "the friend list did not load; the local friends stay as they are";
        return;
    }
    const std::weak_ptr<bool> alive = m_alive;
    m_retry = Dispatch::after(nextRetryDelay(), [this, alive] {
        if (!alive.lock() || !*alive.lock())
            return;
        // The timer has fired, so its id is forgotten before loadFriends can lead to a new one.
        m_retry = 0;
        loadFriends();
    });
}

// Collects one page and either asks for the next or finishes. A full page means more may follow:
// with exactly twice kPageSize friends, a third request returns an empty page and ends the load.
// The contact store is written only at that end, so a load that breaks off halfway changes no
// local friend.
void FriendBusinessHandler::pageLoaded(const QVariant &response, bool success)
{
    // An error reply is no friend list: treating it as an empty one would take every local
    // friend's flag away.
    const auto [code, message] = codeOf(response, success);
    if (code != 0) {
        scheduleRetry();
        return;
    }
    {
        QMutexLocker lock(&m_mutex);
        // Each good page clears the count, so the limit applies to consecutive failures and not to
        // the whole load.
        m_failedAttempts = 0;
    }
    // With errCode 0, a list that is missing or of another type counts as an empty page, which is
    // also the last one.
    const QVariant list = response.toMap().value(QStringLiteral("FriendSimpleInfo"));
    const QVariantList page = list.typeId() == QMetaType::QVariantList ? list.toList() : QVariantList();
    QList<KorvaIMFriendSimpleInfoPtr> loaded;
    {
        QMutexLocker lock(&m_mutex);
        for (const QVariant &entry : page) {
            if (entry.typeId() == QMetaType::QVariantMap)
                m_friendsList.append(KorvaIMFriendSimpleInfo::initWithDictionary(entry.toMap()));
        }
        // Counts the raw entries and not the appended ones: an entry skipped for not being a map
        // must not make a full page look like the last.
        if (page.size() >= kPageSize) {
            ++m_currentLoadPageIndex;
        } else {
            // The list is copied under the lock so that the work on the contact store below can
            // run without it.
            loaded = m_friendsList;
            m_currentLoadPageIndex = 1;
        }
    }
    // Tested again outside the block because loadFriends locks m_mutex to read the page index.
    if (page.size() >= kPageSize) {
        loadFriends();
        return;
    }
    QSet<qint64> friendIds;
    QList<KorvaIMBaseUserInfoPtr> friends;
    for (const auto &friendInfo : loaded) {
        friendIds.insert(friendInfo->uid);
        friends.append(friendInfo);
    }
    // Local friends absent from the server's list lose their flag but stay stored as users. With
    // 1, 2, 3 stored locally and 2, 3, 4 loaded, the last three are saved as friends and 1 as a
    // former friend. If the local friends cannot be read, former stays empty and no flag is taken
    // away.
    if (const auto contacts = ContactMananger::manager()) {
        QList<KorvaIMBaseUserInfoPtr> former;
        for (const auto &local : contacts->allLocalFriendInfo().value_or(QList<KorvaIMBaseUserInfoPtr>())) {
            if (!friendIds.contains(local->uid))
                former.append(local);
        }
        contacts->saveUsers(friends, true);
        contacts->saveUsers(former, false);
    }
    // Posted on the main thread, and also when there is no contact store, so the end of a load is
    // announced either way.
    Dispatch::runOnMain([] { NotificationCenter::defaultCenter().post(kDidFinishLoadFriendNote); });
}

// Handles pushes of the kModuleLetter group and ignores subcommands not listed below. Each case
// decodes the body, updates the local store where needed and passes a message on to
// MessageHandler.
void FriendBusinessHandler::revceivedPushHandle(const KorvaneIMPackageSend &push)
{
    if (push.command.main != kModuleLetter)
        return;
    const qint64 me = MessagingAccount::myUid();
    // With nobody logged in, me is 0 and the push is refused as well, so a push addressed to user
    // 0 cannot match.
    if (me == 0 || qint64(push.userID) != me) {
        qCWarningRepeated(lcFriends) << "refused a friend push that is not for the logged-in user";
        return;
    }
    KorvaneIMPackageData data(push.userData);
    MessageHandler &dispatcher = MessageHandler::sharedInstance();
    switch (push.command.sub) {
    // The applicant's earlier request is deleted before the new one is handed on, so the deletion
    // is not aimed at the message just received. An application without a user is looked up as id
    // 0.
    case 13: {
        const auto apply = MessageSubFriendApply::initByExtractingDataFromData(data);
        const KorvaIMMessagePtr message = KorvaIMMessage::initWithFriendApplyMessage(apply);
        // A refused deletion leaves the applicant's earlier request listed beside the new one.
        if (const auto store = LocalMessageManager::manager();
            store && !store->deleteMessagesWithChatter(-5, 6, 257, apply->applyUser ? apply->applyUser->uid : 0, 0))
            qCWarning(lcFriends) << "an earlier friend request could not be replaced";
        dispatcher.receiveMessage(message);
        break;
    }
    case 17: {
        const auto answer = MessageSubFriendApplyResponse::initByExtractingDataFromData(data);
        const KorvaIMMessagePtr message = KorvaIMMessage::initWithFriendApplyResponseMessage(answer);
        // Only state 1 makes a friend. With another state the answer is still delivered as a
        // message, but no contact is saved and no new-friend note is posted.
        const bool accepted = answer->handleState == 1;
        if (accepted) {
            if (const auto contacts = ContactMananger::manager())
                contacts->saveUserInfo(answer->applyFriend, true);
        }
        dispatcher.receiveMessage(message);
        // Comes after the save and the message, so observers of the note find the contact already
        // handed to the store.
        if (accepted)
            NotificationCenter::defaultCenter().post(DidAddNewFriendNote{answer->applyFriend});
        break;
    }
    // This push brings the friend's own record, so it is saved without any state to check.
    case 19: {
        const KorvaIMBaseUserInfoPtr friendInfo = KorvaIMBaseUserInfo::initByExtractingDataFromData(data);
        const KorvaIMMessagePtr message = KorvaIMMessage::initWithNewFriend(friendInfo);
        if (const auto contacts = ContactMananger::manager())
            contacts->saveUserInfo(friendInfo, true);
        dispatcher.receiveMessage(message);
        NotificationCenter::defaultCenter().post(DidAddNewFriendNote{friendInfo});
        break;
    }
    default: break;
    }
}

// The flag is checked when the button is tapped, not when the alert appears: the alert may stay
// open for long, and the handler may be gone by then.
void FriendBusinessHandler::SendMessageFailForNotFriendNoteHandle(const QString &errorText, qint64 userId)
{
    const std::weak_ptr<bool> alive = m_alive;
    Dispatch::runOnMain([this, alive, errorText, userId] {
        ServiceAlerts::show({KRLocalizedString(QStringLiteral("发送失败")),
                             errorText,
                             {{KRLocalizedString(QStringLiteral("取消")), ServiceAlert::Button::Role::Cancel, {}, {}},
                              {KRLocalizedString(QStringLiteral("加好友")), ServiceAlert::Button::Role::Default,
                               [this, alive, userId] {
                                   if (alive.lock() && *alive.lock())
                                       addFriendWithUserId(userId);
                               },
                               {}}}});
    });
}

// Applies with a user object that holds nothing but the id, and reports the outcome in an alert.
// The reply callback does not capture this, so it needs no check of m_alive.
void FriendBusinessHandler::addFriendWithUserId(qint64 userId)
{
    auto user = std::make_shared<KorvaIMBaseUserInfo>();
    user->uid = userId;
    addFrinedapplyConfirmApplyMsg(QString(), user, [](qint32 code, const QString &text, const QByteArray &) {
        Dispatch::runOnMain([code, text] {
            // A friendship made by this application gets a fixed text; the other two codes that
            // mean friendship show the server's own. A failure puts the server's text in the title
            // and leaves the message empty.
            switch (applyOutcome(code)) {
            case ApplyOutcome::Waiting:
                ServiceAlerts::showMessage(QString(), KRLocalizedString(QStringLiteral("已发送好友请求，请耐心等待")));
                break;
            case ApplyOutcome::Friends:
                // Only the id is known here: the friend's record comes with the server's
                // new-friend push or the next load of the friend list.
                ServiceAlerts::showMessage(
                    QString(), code == kApplyFriendsCode ? KRLocalizedString(QStringLiteral("添加好友成功")) : text);
                break;
            case ApplyOutcome::Failed: ServiceAlerts::showMessage(text, QString()); break;
            }
        });
    });
}

// Three codes lead to the same end, that the two are friends. A code outside the four named here
// counts as a failure, including those of the transport.
FriendBusinessHandler::ApplyOutcome FriendBusinessHandler::applyOutcome(qint32 code)
{
    switch (code) {
    case kApplyWaitingCode: return ApplyOutcome::Waiting;
    case kApplyFriendsCode:
    case kApplyAlreadyFriendsCode:
    case kApplyMutualCode: return ApplyOutcome::Friends;
    default: return ApplyOutcome::Failed;
    }
}

// Without a usable user the callback runs at once, before this method returns; otherwise it runs
// when the socket reply comes. Callers have to cope with both.
void FriendBusinessHandler::addFrinedapplyConfirmApplyMsg(const QString &message, const KorvaIMBaseUserInfoPtr &user,
                                                          ReplyBlock actionBlock)
{
    // An application to nobody would reach the server as one to user 0.
    if (!user || user->uid == 0) {
        if (actionBlock)
            actionBlock(kApplyNoUserCode, KRLocalizedString(QStringLiteral("用户不存在")), {});
        return;
    }
    KorvaneIMPackageData data;
    data.addLongData(user->uid);
    data.addByteData(1);
    // Turns a null message into an empty one that is not null; the field itself is written in
    // either case, since the body is read by position.
    data.addStringData(message.isEmpty() ? QStringLiteral("") : message);
    KorvaneIMSocketHandle::defaultHandler().sendData(data.data(), kApplyCommand,
                                                     [actionBlock](qint32 code, const QString &text, const QByteArray &body) {
                                                         if (actionBlock)
                                                             actionBlock(code, text, body);
                                                     });
}

// Changes the name on the server and announces it; the contact store is not written here. The
// completion is optional and runs after the broadcast, on failure too, with the code telling which
// it was.
void FriendBusinessHandler::friendCustomerRemarkWithFriendId(qint64 friendId, const QString &remarkName, CodeBlock completion)
{
    QVariantMap parameters = NSParameterHelper::baseParameter();
    parameters.insert(QStringLiteral("friendId"), friendId);
    parameters.insert(QStringLiteral("remark"), remarkName);
    // The session travels in the "authCode" header and the name in the body; a change is a POST.
    HttpClientEngine::shareClientEngine().sessionRequest(
        "POST", QStringLiteral("friend/customerRemark"), parameters, false,
        [friendId, remarkName, completion](const QVariant &, const QVariant &response, bool success) {
            const auto [code, message] = codeOf(response, success);
            // Screens rename the friend on this broadcast: only once the server took the name.
            if (code == 0) {
                // The map lives only to the end of this block, so the pointer handed to post must
                // not be kept.
                const QVariantMap change{{QStringLiteral("friendId"), friendId}, {QStringLiteral("remarkName"), remarkName}};
                NotificationCenter::defaultCenter().post(kChangeFriendRemarkNameNote, &change);
            }
            if (completion)
                completion(code, message);
        });
}

// One request serves both directions: action is 1 to add and 0 to remove, and the same flag picks
// which of the two notes goes out. Neither is posted unless the server answered with code 0.
void FriendBusinessHandler::friendEditCustomerMaskStateWithTargetUserId(qint64 userId, bool add, CodeBlock completion)
{
    QVariantMap parameters = NSParameterHelper::baseParameter();
    parameters.insert(QStringLiteral("customerId"), userId);
    parameters.insert(QStringLiteral("action"), add ? 1 : 0);
    // The session travels in the "authCode" header, and a change of state is a POST.
    HttpClientEngine::shareClientEngine().sessionRequest(
        "POST", QStringLiteral("editCustomerMaskState"), parameters, false,
        [userId, add, completion](const QVariant &, const QVariant &response, bool success) {
            const auto [code, message] = codeOf(response, success);
            if (code == 0) {
                const QVariantMap change{{QStringLiteral("userId"), userId}};
                NotificationCenter::defaultCenter().post(add ? kDidAddCustomerMaskStateNote : kDidRemoveCustomerMaskStateNote, &change);
            }
            if (completion)
                completion(code, message);
        });
}

// Fetches just the page asked for; unlike the friend list, going on to further pages is left to
// the caller.
void FriendBusinessHandler::friendAuthorMasklistWithPageIndex(qint32 pageIndex, qint32 pageSize, ListBlock completion)
{
    QVariantMap parameters = loginParameters();
    parameters.insert(QStringLiteral("currPageIndex"), QString::number(pageIndex));
    parameters.insert(QStringLiteral("pageSize"), QString::number(pageSize));
    HttpClientEngine::shareClientEngine().sessionRequest(
        "GET", QStringLiteral("authorMasklist"), parameters, false,
        [completion](const QVariant &, const QVariant &response, bool success) {
            const auto [code, message] = codeOf(response, success);
            QList<KorvaIMBaseUserInfoPtr> users;
            // A failed reply without a map yields an empty list here, so the completion still
            // runs, with the code and no users. The code has to be checked first, as an empty list
            // alone does not tell a failure from an empty page.
            const QVariant list = response.toMap().value(QStringLiteral("msgMasklist"));
            if (list.typeId() == QMetaType::QVariantList) {
                for (const QVariant &entry : list.toList()) {
                    // Entries that are not maps are dropped, so fewer users than pageSize does not
                    // prove that this was the last page.
                    if (entry.typeId() == QMetaType::QVariantMap)
                        users.append(KorvaIMBaseUserInfo::initWithDictionary(entry.toMap()));
                }
            }
            if (completion)
                completion(code, message, users);
        });
}

// Asks which of the given numbers belong to users. Two numbers "a" and "b" travel as "a,b"; with
// an empty list the parameter is left out but the request is still sent.
void FriendBusinessHandler::friendPhonesCheck(const QStringList &phones, PhoneBlock completion)
{
    QVariantMap parameters = loginParameters();
    if (!phones.isEmpty())
        parameters.insert(QStringLiteral("phones"), phones.join(QLatin1Char(',')));
    // Phone numbers are personal data: a form body, the session in a header, nothing in the URL.
    HttpClientEngine::shareClientEngine().sessionRequest(
        "POST", QStringLiteral("phonesCheck"), parameters, false,
        [completion](const QVariant &, const QVariant &response, bool success) {
            const auto [code, message] = codeOf(response, success);
            QHash<QString, KorvaIMBaseUserInfoPtr> users;
            const QVariant found = response.toMap().value(QStringLiteral("users"));
            if (found.typeId() == QMetaType::QVariantMap) {
                const QVariantMap byPhone = found.toMap();
                // The result is keyed by the number as the server wrote it, so a lookup needs that
                // same spelling. A number without a user map is simply absent.
                for (auto it = byPhone.cbegin(); it != byPhone.cend(); ++it) {
                    if (it.value().typeId() == QMetaType::QVariantMap)
                        users.insert(it.key(), KorvaIMBaseUserInfo::initWithDictionary(it.value().toMap()));
                }
            }
            if (completion)
                completion(code, message, users);
        });
}
