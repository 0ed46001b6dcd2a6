/*
 * Sends team operations to the server over two channels and passes the answers to a delegate or a
 * callback. HTTP calls go through request(), which keeps started operations in m_pending so they
 * can be replaced or cancelled; standardRequest() adds the common reading of errors. Socket
 * commands build a binary payload and go through send(), which moves the reply to the main thread;
 * they are not in m_pending, so cancelHttps() does not reach them. Creating a team also keeps a
 * lasting record of unanswered creates, and after a lost answer the user's teams are searched
 * before another create is posted.
 */
#include "Teams/Services/Network/TeamAssistObject.h"

#include "Base/Extensions/VariantMapUtility.h"
#include "Account/Services/AccountManager.h"
#include "Core/Network/HttpClientEngine.h"
#include "Core/Network/NSParameterHelper.h"
#include "Core/Network/RetryRecords.h"
#include "Messaging/Services/Socket/KorvaneIMPackageData.h"
#include "Messaging/Services/Socket/KorvaneIMSocketHandle.h"
#include "Messaging/Services/Store/ContactMananger.h"
#include "Messaging/Services/Teams/KorvaIMTeamInfo.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"

#include <QPointer>

#include <algorithm>

// ---- delegate defaults: every operation is optional

void TeamAssistObjectDelegate::assistObjectResponseWithErrorType(TeamAssistObject *, qint32, const QString &,
                                                                 const QString &)
{
}
void TeamAssistObjectDelegate::assistObjectCreateTeamSuccess(TeamAssistObject *, const QVariantMap &) {}
void TeamAssistObjectDelegate::assistObjectQueryTeamSuccess(TeamAssistObject *, const QVariantList &, quint64) {}
void TeamAssistObjectDelegate::assistObjectSearchTeamSuccess(TeamAssistObject *, const QVariantList &, quint64) {}
void TeamAssistObjectDelegate::assistObjectGetTeamPersonalSettingSusccess(TeamAssistObject *, const QVariantList &) {}
void TeamAssistObjectDelegate::assistObjectGetMemberSuccess(TeamAssistObject *, const QVariantList &, quint64, qint64)
{
}
void TeamAssistObjectDelegate::assistObjectGetMemberPositionSuccess(TeamAssistObject *, const QVariantList &, quint64)
{
}
void TeamAssistObjectDelegate::assistObjectGetLoadingTeamSuccess(TeamAssistObject *, qint64) {}
void TeamAssistObjectDelegate::assistObjectGetTeamInfoWithIdSuccess(TeamAssistObject *, const QVariantList &) {}
void TeamAssistObjectDelegate::assistObjectGetMemberTailSuccess(TeamAssistObject *, const QVariantList &, qint64) {}
void TeamAssistObjectDelegate::assistObjectGetLeaderDataFinish(TeamAssistObject *, const QList<TeamLeaderCommandData> &,
                                                               qint64, const std::optional<KRError> &)
{
}

// One started HTTP request. The record is shared by m_pending and the completion closure, so the
// flag can still be read after the entry has left the list.
struct TeamAssistObject::Pending
{
    QString key;
    // Weak, so that this bookkeeping does not keep an operation alive; an expired one is treated
    // as finished.
    std::weak_ptr<HQHTTPRequestOperation> operation;
    // Also set once an answer has been delivered, so it really means that no further outcome may
    // be reported.
    bool cancelled = false;
};

namespace {

const QString kTeamReplyErrCode = QStringLiteral("errCode");
const QString kTeamReplyErrMsg = QStringLiteral("errMsg");
const QString kTeamReplyTeamsKey = QStringLiteral("ZTeamInfo");

QString teamNetworkText()
{
    return KRLocalizedString(QStringLiteral("网络异常"));
}

QVariantList teamIdList(const QList<qint64> &ids)
{
    QVariantList list;
    list.reserve(ids.size());
    for (const qint64 id : ids)
        list.append(id);
    return list;
}

QVariantList teamReplyList(const QVariantMap &reply, const QString &key)
{
    // A missing key gives an empty list, so a delegate sees it as a page without results.
    return reply.value(key).toList();
}

// A team search is seen by anybody: the creator's phone number stays with the server.
QVariantList teamsWithoutPhoneNumbers(const QVariantList &teams)
{
    QVariantList cleaned;
    cleaned.reserve(teams.size());
    for (const QVariant &entry : teams) {
        // Entries that are not dictionaries are passed on unchanged, which keeps the number and
        // order of the results.
        if (entry.typeId() != QMetaType::QVariantMap) {
            cleaned.append(entry);
            continue;
        }
        QVariantMap team = entry.toMap();
        team.remove(QStringLiteral("phone"));
        const QVariant creator = team.value(QStringLiteral("creater"));
        if (creator.typeId() == QMetaType::QVariantMap) {
            // toMap() returns a copy, so the changed creator has to be inserted back into the team
            // for the removal to take effect.
            QVariantMap user = creator.toMap();
            user.remove(QStringLiteral("phone"));
            team.insert(QStringLiteral("creater"), user);
        }
        cleaned.append(team);
    }
    return cleaned;
}

// What an HTTP switch reports: the reply's code (0 when it has none), text and the reply.
void finishTeamSwitch(const TeamAssistObject::SwitchCompletion &completion, const QVariant &response, bool success)
{
    if (!completion)
        return;
    // A failed transport and an unreadable reply look the same to the caller: the transport code,
    // the network text and an invalid QVariant.
    if (!success || response.typeId() != QMetaType::QVariantMap) {
        completion(TeamReplyCode::kTransportFailure, teamNetworkText(), QVariant());
        return;
    }
    const QVariantMap reply = response.toMap();
    // A refusal by the server arrives here too, with its non-zero code, so the caller has to check
    // the code before treating the switch as changed.
    completion(qint32(intValueForKey(reply, kTeamReplyErrCode)), stringForKey(reply, kTeamReplyErrMsg), reply);
}

// The public parameters with one key of the query and its page.
QVariantMap pagedParameters(const QString &key, const QVariant &value, quint64 pageIndex, quint64 pageSize)
{
    QVariantMap parameters = NSParameterHelper::baseParameter();
    parameters.insert(key, value);
    parameters.insert(QStringLiteral("currPageIndex"), pageIndex);
    parameters.insert(QStringLiteral("pageSize"), pageSize);
    return parameters;
}

// Creates whose answer never came: the server may have made the team. Kept across launches,
// so that the user's own teams are searched before the same team is created again.
UnansweredPosts &unansweredTeamCreates()
{
    // A single instance serves the whole process, so a create left unanswered by one
    // TeamAssistObject is noticed by another.
    static UnansweredPosts posts(QStringLiteral("teamCreatesAwaitingAnswerSince"));
    return posts;
}

// This is also the end test of the search: a page with fewer than 50 teams is taken as the last
// one.
constexpr quint64 kCreateLookupPageSize = 50;
// The server stamps the team with its own clock, which differs a little from ours.
constexpr qint64 kClockSlackSeconds = 600;

// One user's create of one team name; empty when it cannot be told apart.
QString teamCreateKey(qint64 uid, const QVariantMap &info)
{
    // The name is trimmed, as it is in isCreatedTeam, so that " Riders " and "Riders" count as the
    // same team; for user 42 both give "42/Riders".
    const QString name = stringForKey(info, QStringLiteral("name")).trimmed();
    if (uid == 0 || name.isEmpty())
        return {};
    return QString::number(uid) + QLatin1Char('/') + name;
}

} // namespace

TeamAssistObject::TeamAssistObject(QObject *parent)
    : QObject(parent)
{
}

TeamAssistObject::~TeamAssistObject()
{
    // Outstanding operations are cancelled with their owner. The completions also check a
    // QPointer, so a late answer does not reach the destroyed object.
    cancelHttps();
}

TeamAssistObjectDelegate *TeamAssistObject::delegate() const
{
    // The weak reference points at the delegate's own m_lifetime, so the result is null once that
    // is gone. Reply code asks again on each answer and must check for null, because the delegate
    // can disappear while a request is running.
    const auto alive = m_delegate.lock();
    return alive ? *alive : nullptr;
}

void TeamAssistObject::setDelegate(TeamAssistObjectDelegate *delegate)
{
    m_delegate = delegate ? std::weak_ptr(delegate->m_lifetime) : std::weak_ptr<TeamAssistObjectDelegate *>();
}

// ---- HTTP

void TeamAssistObject::request(const QString &path, const QString &key, const QVariantMap &parameters,
                               Transport transport, ReplyHandler handler, HttpOperationPtr *started)
{
    // Only this requester's own earlier request gives way; the engine's cancel-previous would
    // cancel every screen's request of the path.
    m_pending.removeIf([&key](const std::shared_ptr<Pending> &pending) {
        const HttpOperationPtr operation = pending->operation.lock();
        // An empty key never matches, so requests without a key run side by side and neither
        // replace others nor get replaced.
        const bool replaced = !key.isEmpty() && pending->key == key;
        if (replaced) {
            // The flag goes up before cancel(), so a completion triggered by the cancelling is
            // already ignored.
            pending->cancelled = true;
            if (operation)
                operation->cancel();
        }
        // The same pass also clears out entries whose operation has ended or expired, so the list
        // does not grow with stale records.
        return replaced || !operation || operation->isFinished() || operation->isCancelled();
    });
    // The record has to exist before the operation starts, because the completion captures it.
    auto pending = std::make_shared<Pending>();
    pending->key = key;
    QPointer<TeamAssistObject> self(this);
    auto completion = [self, pending, handler](const QVariant &, const QVariant &response, bool success) {
        // A replaced or cancelled request ends here in silence: its handler does not run, so
        // neither the delegate nor a callback hears about it.
        if (!self || pending->cancelled)
            return;
        pending->cancelled = true; // answered: one outcome only
        // The entry is removed before the handler runs, so a handler that starts a request with
        // the same key does not find and cancel this one.
        self->m_pending.removeOne(pending);
        handler(*self, response, success);
    };
    HttpClientEngine &engine = HttpClientEngine::shareClientEngine();
    const HttpOperationPtr operation = transport == Transport::Session
                                           ? engine.sessionRequest("GET", path, parameters, false, completion)
                                           : engine.httpRequest(path, parameters, QVariant(), false, completion);
    // The failure is posted instead of called directly, so the caller is not called back from
    // inside its own request. The record was not added to m_pending, and the completion's
    // removeOne then simply finds nothing.
    if (!operation) {
        // The engine is gone (shutting down): the caller still hears of the failure, once.
        platform::Dispatch::asyncOnMain([completion] { completion(QVariant(), QVariant(), false); });
        return;
    }
    pending->operation = operation;
    m_pending.append(pending);
    // This is filled only when an operation really started; otherwise the caller's pointer keeps
    // its old value.
    if (started)
        *started = operation;
}

void TeamAssistObject::standardRequest(const QString &path, const QVariantMap &parameters,
                                       std::function<void(TeamAssistObject &, const QVariantMap &)> success,
                                       const QString &transportText, bool cancelPrevious, Transport transport)
{
    // The path doubles as the key, so asking the same path again replaces the earlier request even
    // if the parameters differ. Passing false for cancelPrevious gives an empty key and lets the
    // requests overlap.
    request(path, cancelPrevious ? path : QString(), parameters, transport,
            [path, success, transportText](TeamAssistObject &self, const QVariant &response, bool ok) {
                self.standardReply(path, response, ok, success, transportText);
            });
}

void TeamAssistObject::standardReply(const QString &path, const QVariant &response, bool ok,
                                     const std::function<void(TeamAssistObject &, const QVariantMap &)> &success,
                                     const QString &transportText)
{
    // The order of the checks matters: transport failure first, then an empty reply, then the
    // type, and only then the server's code, which can be read only from a dictionary.
    if (!ok) {
        failed(path, TeamReplyCode::kTransportFailure, KRLocalizedString(transportText));
        return;
    }
    // A reply that carries nothing is reported to nobody.
    if (!response.isValid() || response.isNull())
        return;
    // Anything but a dictionary cannot be read: the screen must still stop waiting.
    if (response.typeId() != QMetaType::QVariantMap) {
        failed(path, TeamReplyCode::kTransportFailure, KRLocalizedString(transportText));
        return;
    }
    const QVariantMap reply = response.toMap();
    const qint32 code = qint32(intValueForKey(reply, kTeamReplyErrCode));
    // Any non-zero code is a refusal, passed on with the server's own code and text, and the
    // success function is not called.
    if (code != 0) {
        QString message = stringForKey(reply, kTeamReplyErrMsg);
        // The fallback text is for creating a team only, and only when the reply has no message at
        // all; an empty but present message is passed on as it is.
        if (path == kCreateTeamPath && message.isNull())
            message = KRLocalizedString(QStringLiteral("未知错误"));
        failed(path, code, message);
        return;
    }
    success(*this, reply);
}

void TeamAssistObject::failed(const QString &path, qint32 code, const QString &message)
{
    // The path goes along so that a delegate using several operations can tell which one failed.
    if (TeamAssistObjectDelegate *target = delegate())
        target->assistObjectResponseWithErrorType(this, code, message, path);
}

void TeamAssistObject::createTeamWithInfo(const QVariantMap &info)
{
    const qint64 uid = AccountManager::loggedInUid();
    const QString key = teamCreateKey(uid, info);
    // The lookup starts 600 seconds before the first unanswered attempt: if that was sent at
    // 12:00, teams stamped from 11:50 on are accepted. Without a key there is no record to
    // consult, and the create is posted directly.
    if (const std::optional<QDateTime> since = key.isEmpty() ? std::nullopt : unansweredTeamCreates().firstSent(key)) {
        // An earlier create of this team went unanswered: the user's own teams decide first.
        findCreatedTeam(info, key, uid, since->addSecs(-kClockSlackSeconds), 1);
        return;
    }
    postCreateTeam(info, key);
}

// Decides whether a listed team is the result of the lost create: it needs a valid id, the same
// trimmed name and the same creator. The time only rules a team out when both times are valid, so
// with a start of 11:50 a team stamped 11:58 matches and a namesake from 09:00 does not, while one
// without a time still matches.
bool TeamAssistObject::isCreatedTeam(const KorvaIMTeamInfo &team, const QString &name, qint64 uid, const QDateTime &since)
{
    if (team.teamID <= 0 || team.teamName.trimmed() != name.trimmed())
        return false;
    if (!team.creater || team.creater->uid != uid)
        return false;
    return !team.createTime.isValid() || !since.isValid() || team.createTime >= since;
}

// Walks through the user's teams page by page, looking for the one an earlier create may have
// made. It ends in one of three ways: the found team is reported as created, a failed page is
// reported as a failed create, or the last page passes without a match and the create is posted.
void TeamAssistObject::findCreatedTeam(const QVariantMap &info, const QString &key, qint64 uid, const QDateTime &since,
                                       quint64 pageIndex)
{
    QVariantMap parameters = pagedParameters(QStringLiteral("targetUserId"), uid, pageIndex, kCreateLookupPageSize);
    parameters.insert(QStringLiteral("isShowTemp"), 1);
    // The empty key keeps this lookup apart from queryTeamByUserId, which uses the same path:
    // neither cancels the other.
    request(kJoinedTeamsPath, QString(), parameters, Transport::Query,
            [info, key, uid, since, pageIndex](TeamAssistObject &self, const QVariant &response, bool ok) {
                const QVariantMap reply = response.toMap();
                if (!ok || response.typeId() != QMetaType::QVariantMap || intValueForKey(reply, kTeamReplyErrCode) != 0) {
                    // Creating it blind might make a second team; the next tap looks again.
                    self.failed(kCreateTeamPath, TeamReplyCode::kTransportFailure, teamNetworkText());
                    return;
                }
                const QVariantList teams = teamReplyList(reply, kTeamReplyTeamsKey);
                const QString name = stringForKey(info, QStringLiteral("name"));
                for (const QVariant &entry : teams) {
                    const QVariantMap dictionary = entry.toMap();
                    const auto team = KorvaIMTeamInfo::initWithDictionary(dictionary);
                    if (team && isCreatedTeam(*team, name, uid, since)) {
                        // The record is cleared before the delegate is told, so a create started
                        // from that callback is not held up by this finished one.
                        unansweredTeamCreates().answered(key);
                        if (TeamAssistObjectDelegate *target = self.delegate())
                            target->assistObjectCreateTeamSuccess(&self, dictionary);
                        return;
                    }
                }
                // A full page may be followed by more. With exactly 100 teams, pages 1 and 2 are
                // full and an empty page 3 ends the search; with 70, page 2 holds 20 and is the
                // last.
                if (quint64(teams.size()) >= kCreateLookupPageSize) {
                    self.findCreatedTeam(info, key, uid, since, pageIndex + 1);
                    return;
                }
                self.postCreateTeam(info, key);
            });
}

// Records the attempt first, then posts it. Every create passes through here, whether directly or
// after a search without a match.
void TeamAssistObject::postCreateTeam(const QVariantMap &info, const QString &key)
{
    QVariantMap parameters = NSParameterHelper::baseParameter();
    parameters.insert(QStringLiteral("zTeamCreateInfoJsonStr"), jsonString(info));
    // Kept until an answer is read, so that a lost one is looked for before the next create; not
    // sent when it cannot be kept.
    if (!unansweredTeamCreates().sent(key)) {
        failed(kCreateTeamPath, TeamReplyCode::kTransportFailure, KRLocalizedString(QStringLiteral("创建失败，请检查存储空间")));
        return;
    }
    // A second create from this object cancels the first one still running. The cancelled one's
    // handler does not run, so its record stays and the next create with that name begins with a
    // search.
    request(kCreateTeamPath, kCreateTeamPath, parameters, Transport::Session,
            [key](TeamAssistObject &self, const QVariant &response, bool ok) {
                // Any dictionary counts as an answer, including one with an error code, because
                // the server has then decided. A transport failure or an unreadable reply leaves
                // the record in place, since the team may exist.
                if (ok && response.typeId() == QMetaType::QVariantMap)
                    unansweredTeamCreates().answered(key);
                self.standardReply(
                    kCreateTeamPath, response, ok,
                    [](TeamAssistObject &me, const QVariantMap &reply) {
                        // A create answers with a single dictionary under the same key that holds
                        // a list in the queries.
                        if (TeamAssistObjectDelegate *target = me.delegate())
                            target->assistObjectCreateTeamSuccess(&me, reply.value(kTeamReplyTeamsKey).toMap());
                    },
                    QStringLiteral("网络异常"));
            });
}

void TeamAssistObject::queryTeamByUserId(qint64 userId, quint64 pageIndex, quint64 pageSize, quint8 isShowTemp)
{
    // This remembers the page last asked for, not the page last received; the delegate is given
    // the index captured with its own request.
    m_currentPage = pageIndex;
    QVariantMap parameters = pagedParameters(QStringLiteral("targetUserId"), userId, pageIndex, pageSize);
    parameters.insert(QStringLiteral("isShowTemp"), isShowTemp);
    standardRequest(
        kJoinedTeamsPath, parameters,
        [pageIndex](TeamAssistObject &self, const QVariantMap &reply) {
            if (TeamAssistObjectDelegate *target = self.delegate())
                target->assistObjectQueryTeamSuccess(&self, teamReplyList(reply, kTeamReplyTeamsKey), pageIndex);
        },
        QStringLiteral("网络异常"));
}

void TeamAssistObject::getMyTeamWithPageIndex(quint64 pageIndex, quint64 pageSize, quint8 isShowTemp)
{
    const auto me = AccountManager::loggedInUserInfo();
    // This shares the path key of queryTeamByUserId, so asking for one's own teams replaces a
    // running query for another user's, and the reverse.
    queryTeamByUserId(me ? qint64(me->uid) : 0, pageIndex, pageSize, isShowTemp);
}

void TeamAssistObject::searchTeam(const QVariantMap &searchInfo, quint64 pageIndex, quint64 pageSize)
{
    m_currentPage = pageIndex;
    // The criteria travel as one JSON string inside an ordinary paged request.
    QVariantMap parameters =
        pagedParameters(QStringLiteral("zTeamSearchInfoJsonStr"), jsonString(searchInfo), pageIndex, pageSize);
    standardRequest(
        kSearchTeamPath, parameters,
        [pageIndex](TeamAssistObject &self, const QVariantMap &reply) {
            if (TeamAssistObjectDelegate *target = self.delegate())
                target->assistObjectSearchTeamSuccess(&self, teamsWithoutPhoneNumbers(teamReplyList(reply, kTeamReplyTeamsKey)),
                                                      pageIndex);
        },
        QStringLiteral("网络错误"));
}

void TeamAssistObject::getPersonalSettingWithTeamIds(const QList<qint64> &teamIds)
{
    // Nothing is sent for an empty list and the delegate is not called, so a caller must not wait
    // for an answer in that case.
    if (teamIds.isEmpty())
        return;
    QVariantMap parameters = NSParameterHelper::baseParameter();
    parameters.insert(QStringLiteral("zTeamIds"), teamIdList(teamIds));
    standardRequest(
        kPersonalSettingPath, parameters,
        [](TeamAssistObject &self, const QVariantMap &reply) {
            if (TeamAssistObjectDelegate *target = self.delegate())
                target->assistObjectGetTeamPersonalSettingSusccess(
                    &self, teamReplyList(reply, QStringLiteral("ZTeamPersonalSettingResponse")));
        },
        QStringLiteral("网络异常"));
}

void TeamAssistObject::getMemberWithTeamId(qint64 teamId, quint64 pageIndex, quint64 pageSize)
{
    m_currentPage = pageIndex;
    // Replies for several pages or teams can arrive in any order, so the callback returns both the
    // page index and the team id to tell them apart.
    QVariantMap parameters = pagedParameters(QStringLiteral("teamId"), teamId, pageIndex, pageSize);
    // Pages of members may be in flight together: no cancelling.
    standardRequest(
        kMembersPath, parameters,
        [pageIndex, teamId](TeamAssistObject &self, const QVariantMap &reply) {
            if (TeamAssistObjectDelegate *target = self.delegate())
                target->assistObjectGetMemberSuccess(&self, teamReplyList(reply, QStringLiteral("value")), pageIndex,
                                                     teamId);
        },
        QStringLiteral("网络异常"), false);
}

void TeamAssistObject::getMemberPositionWithTeamId(qint64 teamId, quint64 pageIndex, quint64 pageSize)
{
    m_currentPage = pageIndex;
    QVariantMap parameters = pagedParameters(QStringLiteral("teamId"), teamId, pageIndex, pageSize);
    // Unlike the member list, a new position request cancels the one still running, so only the
    // latest page asked for is reported.
    standardRequest(
        kMemberPositionPath, parameters,
        [pageIndex](TeamAssistObject &self, const QVariantMap &reply) {
            if (TeamAssistObjectDelegate *target = self.delegate())
                target->assistObjectGetMemberPositionSuccess(&self, teamReplyList(reply, QStringLiteral("UserPosInfo")),
                                                             pageIndex);
        },
        QStringLiteral("网络异常"));
}

void TeamAssistObject::getLoadingTeam()
{
    standardRequest(
        kLoadingTeamPath, NSParameterHelper::baseParameter(),
        [](TeamAssistObject &self, const QVariantMap &reply) {
            const QVariantList ids = teamReplyList(reply, QStringLiteral("teamIds"));
            // Only the first id is used; an empty or missing list is reported as 0, meaning no
            // loaded team.
            const qint64 teamId = ids.isEmpty() ? 0 : variantLongLongValue(ids.first());
            if (TeamAssistObjectDelegate *target = self.delegate())
                target->assistObjectGetLoadingTeamSuccess(&self, teamId);
        },
        QStringLiteral("网络异常"));
}

void TeamAssistObject::getTeamInfoWithId(const QList<qint64> &teamIds)
{
    // This shares one path key for all id lists, so a second call with other ids cancels the first
    // instead of adding to it.
    QVariantMap parameters = NSParameterHelper::baseParameter();
    parameters.insert(QStringLiteral("teamIds"), teamIdList(teamIds));
    standardRequest(
        kTeamInfoByIdsPath, parameters,
        [](TeamAssistObject &self, const QVariantMap &reply) {
            if (TeamAssistObjectDelegate *target = self.delegate())
                target->assistObjectGetTeamInfoWithIdSuccess(&self, teamReplyList(reply, kTeamReplyTeamsKey));
        },
        QStringLiteral("网络异常"));
}

void TeamAssistObject::getMemberTailWithUserId(qint64 userId, quint32 maxPointNum, qint64 timeRangeHours,
                                               qint64 teamId)
{
    QVariantMap parameters = NSParameterHelper::baseParameter();
    parameters.insert(QStringLiteral("targetUserId"), userId);
    // The caller gives hours and the server is sent minutes: 12 becomes 720.
    parameters.insert(QStringLiteral("minutes"), timeRangeHours * 60);
    parameters.insert(QStringLiteral("maxPointNum"), maxPointNum);
    parameters.insert(QStringLiteral("teamId"), teamId);
    standardRequest(
        kMemberTailPath, parameters,
        [userId](TeamAssistObject &self, const QVariantMap &reply) {
            if (TeamAssistObjectDelegate *target = self.delegate())
                target->assistObjectGetMemberTailSuccess(&self, teamReplyList(reply, QStringLiteral("UserPosInfo")),
                                                         userId);
        },
        QStringLiteral("网络异常"));
}

// Reports success and failure through the same delegate call, so it bypasses standardReply: on
// failure the list is empty and the error is set, on success the error is empty even if there are
// no commands.
void TeamAssistObject::getLeaderCommandDataByTeamId(qint64 teamId)
{
    QVariantMap parameters = NSParameterHelper::basicParameterWithAuthInfo(true);
    parameters.insert(QStringLiteral("teamId"), teamId);
    request(kLeaderCommandPath, kLeaderCommandPath, parameters, Transport::Query,
            [teamId](TeamAssistObject &self, const QVariant &response, bool success) {
                QList<TeamLeaderCommandData> items;
                std::optional<KRError> error;
                // For a reply that is not a dictionary this gives an empty map, so the type test
                // below is what separates such a reply from a real one without an error code.
                const QVariantMap reply = response.toMap();
                if (success && response.typeId() == QMetaType::QVariantMap && intValueForKey(reply, kTeamReplyErrCode) == 0) {
                    const QVariant commands = reply.value(QStringLiteral("commands"));
                    if (commands.typeId() == QMetaType::QVariantList) {
                        for (const QVariant &element : commands.toList()) {
                            // Elements of another type are skipped one by one and do not spoil the
                            // rest of the list.
                            if (element.typeId() == QMetaType::QVariantMap)
                                items.append(TeamLeaderCommandData::initWithDict(element.toMap()));
                        }
                    }
                } else {
                    // A transport failure, an unreadable reply and a server error code all become
                    // this one error, so the delegate cannot tell them apart.
                    error = KRError(KRError::kNetworkErrorCode, QStringLiteral("error.network"));
                }
                if (TeamAssistObjectDelegate *target = self.delegate())
                    target->assistObjectGetLeaderDataFinish(&self, items, teamId, error);
            });
}

// One kind of switch goes over the socket and the others over HTTP. The completion's last argument
// therefore differs: the raw reply bytes for kSwitchShare, the reply dictionary otherwise, or an
// invalid QVariant when the HTTP call failed.
void TeamAssistObject::setZTeam(qint64 teamId, quint8 type, quint8 value, SwitchCompletion completion)
{
    if (type == kSwitchShare) {
        KorvaneIMPackageData data;
        data.addLongData(teamId);
        data.addByteData(type);
        data.addByteData(value);
        send(data.data(), kSetShareSwitchCommand,
             [completion](qint32 code, const QString &message, const QByteArray &body) {
                 if (completion)
                     completion(code, message, body);
             });
        return;
    }
    QVariantMap parameters = NSParameterHelper::baseParameter();
    parameters.insert(QStringLiteral("teamId"), teamId);
    parameters.insert(QStringLiteral("type"), type);
    parameters.insert(QStringLiteral("value"), value);
    // Switching another switch, or another team, never cancels this one.
    const QString key = QStringLiteral("%1/%2/%3").arg(kSetTeamPath).arg(teamId).arg(type);
    // Setting the same switch of the same team again does cancel the earlier request, whose
    // completion then does not run; only the last setting is reported.
    request(kSetTeamPath, key, parameters, Transport::Session,
            [completion](TeamAssistObject &, const QVariant &response, bool success) {
                finishTeamSwitch(completion, response, success);
            });
}

// Returns the running operation so that the caller can follow or cancel this one request. The
// result is null when nothing could be started, and the completion then still reports the failure
// a little later.
HttpOperationPtr TeamAssistObject::setZTeamMsgNoAwake(qint64 teamId, bool isMsgNoAwake, SwitchCompletion completion)
{
    QVariantMap parameters = NSParameterHelper::baseParameter();
    parameters.insert(QStringLiteral("teamId"), teamId);
    parameters.insert(QStringLiteral("action"), isMsgNoAwake ? 1 : 0);
    // The team id is part of the key, so quick toggles of one team replace each other while other
    // teams' requests go on.
    const QString key = QStringLiteral("%1/%2").arg(kMsgNoAwakePath).arg(teamId);
    HttpOperationPtr started;
    request(kMsgNoAwakePath, key, parameters, Transport::Session,
            [completion](TeamAssistObject &, const QVariant &response, bool success) {
                finishTeamSwitch(completion, response, success);
            },
            &started);
    return started;
}

void TeamAssistObject::cancelHttps()
{
    // The list is taken out first, so nothing reached from cancel() can change it while it is
    // being walked. Cancelled requests report nothing, so whoever calls this must end its own
    // waiting state.
    const QList<std::shared_ptr<Pending>> pending = std::exchange(m_pending, {});
    for (const std::shared_ptr<Pending> &entry : pending) {
        entry->cancelled = true;
        if (const HttpOperationPtr operation = entry->operation.lock())
            operation->cancel();
    }
}

int TeamAssistObject::pendingRequestCount() const
{
    // Entries can stay listed after their operation has ended until the next request clears them,
    // so the list's size alone would count too many.
    return int(std::count_if(m_pending.cbegin(), m_pending.cend(), [](const std::shared_ptr<Pending> &entry) {
        const HttpOperationPtr operation = entry->operation.lock();
        return !entry->cancelled && operation && !operation->isFinished() && !operation->isCancelled();
    }));
}

// ---- socket

void TeamAssistObject::send(const QByteArray &payload, quint16 command, ResponseBlock response)
{
    // Without a callback the command is sent and its outcome is not observed.
    if (!response) {
        KorvaneIMSocketHandle::defaultHandler().sendData(payload, command);
        return;
    }
    // The session answers once, off the main thread; callers touch stores and views.
    KorvaneIMSocketHandle::defaultHandler().sendData(
        payload, command, [response](qint32 code, const QString &message, const QByteArray &body) {
            platform::Dispatch::asyncOnMain([response, code, message, body] { response(code, message, body); });
        });
}

// Builds the body of a join application. The order of the add calls is the layout the receiver
// reads, here as in the other payload functions, so fields must not be moved.
QByteArray TeamAssistObject::applyPayload(qint64 teamId, quint8 type, const QString &text, qint64 inviteId)
{
    KorvaneIMPackageData data;
    data.addLongData(teamId);
    data.addByteData(type);
    data.addStringData(text);
    data.addLongData(inviteId);
    return data.data();
}

QByteArray TeamAssistObject::userListPayload(qint64 teamId, const QList<qint64> &userIds)
{
    KorvaneIMPackageData data;
    data.addLongData(teamId);
    // An empty list writes neither a count nor ids, only the team id. Team 7 with users 11 and 12
    // gives 7, 2, 11, 12.
    if (!userIds.isEmpty()) {
        data.addShortData(qint16(userIds.size()));
        for (const qint64 userId : userIds)
            data.addLongData(userId);
    }
    return data.data();
}

QByteArray TeamAssistObject::removePayload(qint64 teamId, const QList<qint64> &userIds, bool canJoinNext)
{
    KorvaneIMPackageData data;
    data.addRawData(userListPayload(teamId, userIds));
    // The flag on the wire is the reverse of the argument: 0 lets the removed users join again and
    // 1 does not.
    data.addByteData(canJoinNext ? 0 : 1);
    return data.data();
}

QByteArray TeamAssistObject::acceptPayload(bool accept, const QString &orderNum, const QString &rejectText)
{
    KorvaneIMPackageData data;
    // Refusal is sent as 2, not as 0. The reject text is written in both cases, so the layout
    // stays the same.
    data.addByteData(accept ? 1 : 2);
    data.addStringData(orderNum);
    data.addStringData(rejectText);
    return data.data();
}

QByteArray TeamAssistObject::cancelLeaderCommandPayload(qint64 teamId, const QList<TeamLeaderCommandData> &items)
{
    KorvaneIMPackageData data;
    data.addLongData(teamId);
    // Unlike in userListPayload, the count is written even when it is 0.
    data.addShortData(qint16(items.size()));
    for (const TeamLeaderCommandData &item : items)
        data.addRawData(item.makeData());
    return data.data();
}

QByteArray TeamAssistObject::teamInfoData(const KorvaIMTeamInfo &team)
{
    KorvaneIMPackageData data;
    data.addLongData(team.teamID);
    data.addStringData(team.teamName);
    data.addLongData(team.picID());
    data.addIntData(team.locationShareTimePeriod);
    data.addIntData(team.locationShareDistancePeriod);
    data.addStringData(team.teamDesc);
    // The flag goes out as an explicit 1 or 0 after the description and closes the layout.
    data.addByteData(team.isPrivate ? 1 : 0);
    return data.data();
}

std::shared_ptr<KorvaIMTeamInfo> TeamAssistObject::teamFromAcceptReply(const QByteArray &body)
{
    // The team id alone is 8 bytes; anything shorter carries no team.
    if (body.size() < 8)
        return nullptr;
    // The reader takes the fields from the front of the body, so the body must begin with the team
    // itself.
    KorvaneIMPackageData data(body);
    return KorvaIMTeamInfo::initByExtractingDataFromData(data);
}

void TeamAssistObject::applyToJoinTeam(qint64 teamId, quint8 type, const QString &text, qint64 inviteId,
                                       ResponseBlock response)
{
    send(applyPayload(teamId, type, text, inviteId), kApplyToJoinCommand, std::move(response));
}

void TeamAssistObject::inviteToJoinTeam(qint64 teamId, const QList<qint64> &userIds, ResponseBlock response)
{
    send(userListPayload(teamId, userIds), kInviteCommand, std::move(response));
}

void TeamAssistObject::breakTeam(qint64 teamId, ResponseBlock response)
{
    // Unlike quitTeam, this leaves the stored team untouched; updating it is up to the caller's
    // response.
    KorvaneIMPackageData data;
    data.addLongData(teamId);
    send(data.data(), kBreakTeamCommand, std::move(response));
}

void TeamAssistObject::quitTeam(qint64 teamId, ResponseBlock response)
{
    KorvaneIMPackageData data;
    data.addLongData(teamId);
    // The closure holds the team id and the response but not this object, so the store is updated
    // even if the requester is gone by then, and also when the caller passed no response.
    send(data.data(), kQuitTeamCommand, [teamId, response](qint32 code, const QString &message, const QByteArray &body) {
        // Runs on the main thread: the stored team is changed before the caller hears of it.
        if (code == TeamReplyCode::kDone) {
            const auto contacts = ContactMananger::manager();
            if (const KorvaIMTeamInfoPtr team = contacts ? contacts->teamInfoByteamId(teamId) : nullptr) {
                // The stored count is lowered by the leaving user, from 5 to 4 for example, and is
                // kept from dropping below 0 if it was already out of date.
                team->memberCount = std::max(0, team->memberCount - 1);
                // The role has to be read before it is overwritten below, otherwise the manager
                // count would not be lowered.
                if (team->teamInfoExt.role == 1)
                    team->managerCurrCount = std::max(0, team->managerCurrCount - 1);
                team->teamInfoExt.role = -2;
                contacts->saveTeamInfo(team, false);
            }
        }
        if (response)
            response(code, message, body);
    });
}

void TeamAssistObject::removeMemberFromTeam(qint64 teamId, const QList<qint64> &targetUserIds, bool canJoinNext,
                                            ResponseBlock response)
{
    // Only the command is sent; the member counts in the store are not changed here as they are in
    // quitTeam.
    send(removePayload(teamId, targetUserIds, canJoinNext), kRemoveMemberCommand, std::move(response));
}

void TeamAssistObject::memberJoinTeamAccept(bool accept, const QString &orderNum, const QString &rejectText,
                                            ResponseBlock response)
{
    send(acceptPayload(accept, orderNum, rejectText), kJoinAcceptCommand, std::move(response));
}

void TeamAssistObject::modifyTeamInfoWithData(const QByteArray &data, ResponseBlock response)
{
    // The bytes are sent exactly as given, so the caller answers for their field order.
    send(data, kModifyTeamInfoCommand, std::move(response));
}

void TeamAssistObject::modifyTeamPersonalSettingWithData(const QByteArray &data, ResponseBlock response)
{
    send(data, kModifyPersonalSettingCommand, std::move(response));
}

void TeamAssistObject::loadTeam(qint64 teamId, ResponseBlock response)
{
    KorvaneIMPackageData data;
    data.addLongData(teamId);
    send(data.data(), kLoadTeamCommand, std::move(response));
}

void TeamAssistObject::setTeam(qint64 teamId, qint64 targetUserId, quint8 memeberRole, ResponseBlock response)
{
    KorvaneIMPackageData data;
    data.addLongData(teamId);
    data.addLongData(targetUserId);
    data.addByteData(memeberRole);
    send(data.data(), kSetRoleCommand, std::move(response));
}

void TeamAssistObject::cancelZTeamLeaderCommand(qint64 teamId, const QList<TeamLeaderCommandData> &teamLeaderCommandData,
                                                ResponseBlock completionBlock)
{
    // The commands are only sent for cancelling; a list held by the caller is not changed and has
    // to be updated from the completion.
    send(cancelLeaderCommandPayload(teamId, teamLeaderCommandData), kCancelLeaderCommand, std::move(completionBlock));
}
