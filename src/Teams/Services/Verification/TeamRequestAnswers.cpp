/*
 * Sends the user's answers to team invitations and join applications and marks the requests with
 * the result. Accepting or agreeing first registers the request under a key; the first caller for
 * a key sends, and later ones wait for the same reply. The reply code becomes an Outcome,
 * recordResult() stores it and, for an accepted invitation, the joined team, and finishAnswer()
 * then passes it to all who waited. Status 0 means that the request stays open.
 */
#include "Teams/Services/Verification/TeamRequestAnswers.h"

#include "Account/Services/AccountManager.h"
#include "Messaging/Services/Messages/MessageHandler.h"
#include "Messaging/Services/Messages/MessageSubBodies.h"
#include "Messaging/Services/Store/ContactMananger.h"
#include "Messaging/Services/Store/LocalMessageManager.h"
#include "Messaging/Services/Teams/KorvaIMTeamInfo.h"
#include "Messaging/Services/Teams/TeamBusinessHandler.h"
#include "Messaging/Services/Users/MessagingAccount.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Teams/Services/Network/TeamAssistObject.h"
#include "Teams/Services/Service/TeamPushHandler.h"

#include <QHash>
#include <QList>
#include <QLoggingCategory>

#include <utility>

Q_LOGGING_CATEGORY(lcTeamRequestAnswers, "pendari.teams.requests")

namespace {

constexpr quint16 kTeamInvitation = 323;
constexpr quint16 kTeamApplication = 324;

// The server's own text comes first; the fallback is looked up as a localization key when the
// server sent none.
QString shownOr(const QString &answer, const char *fallback)
{
    return answer.isEmpty() ? KRLocalizedString(QString::fromUtf8(fallback)) : answer;
}

// The team must not be null. Its personal setting is filled in before the save, and the save comes
// before the note and the member request, so that listeners find the team in the store.
void joined(const KorvaIMTeamInfoPtr &team)
{
    const auto contacts = ContactMananger::manager();
    if (!contacts)
        return;
    TeamPersonalSetting setting;
    setting.teamId = team->teamID;
    setting.userId = MessagingAccount::myUid();
    team->personalSetting = setting;
    contacts->saveTeamInfo(team, true);
    platform::NotificationCenter::defaultCenter().post(JoinedToNewTeamNote{team, team->teamID});
    TeamBusinessHandler::sharedInstance().getMemberFromTeam(team->teamID);
    const KorvaIMBaseUserInfoPtr me = TeamPushHandler::myUserRecord(contacts.get());
    MessageHandler::sharedInstance().receiveMessage(KorvaIMMessage::initMeJoinMessage(*me, team->teamID));
}

// The answers on their way, by request, with the copies and callers that wait for each; main
// thread only.
struct AnswerFollower
{
    KorvaIMMessagePtr request;
    TeamRequestAnswers::Completion done;
};

QHash<QString, QList<AnswerFollower>> &answersOnTheirWay()
{
    // The table is static, so an answer on its way is still known after the screen that started it
    // has closed.
    static QHash<QString, QList<AnswerFollower>> answers;
    return answers;
}

} // namespace

// An invitation is known by team and inviter, so team 12 and user 7 give "invitation/12/7" for
// whatever copy of the message is used. An application is known by the identifier in its body.
// Other messages give an empty key.
QString TeamRequestAnswers::requestKey(const KorvaIMMessagePtr &request)
{
    if (!request)
        return {};
    const KorvaIMMessageHeader &header = request->messageHeader();
    if (header.messageType == kTeamInvitation)
        return QStringLiteral("invitation/%1/%2").arg(header.receiverID).arg(header.senderID);
    const auto join = std::dynamic_pointer_cast<MessageSubTeamOrActivityJoin>(request->body());
    if (header.messageType == kTeamApplication && join)
        return QStringLiteral("application/") + join->identifier;
    return {};
}

bool TeamRequestAnswers::isAnswering(const KorvaIMMessagePtr &request)
{
    const QString key = requestKey(request);
    // An empty key stands for "not a team request", so it is not looked up.
    return !key.isEmpty() && answersOnTheirWay().contains(key);
}

bool TeamRequestAnswers::startAnswer(const QString &key, const KorvaIMMessagePtr &request, Completion done)
{
    auto &answers = answersOnTheirWay();
    // This has to be read before the next line, because operator[] creates the entry. For two taps
    // on one request the first gets true and sends; the second gets false and just joins the list.
    const bool first = !answers.contains(key);
    answers[key].append(AnswerFollower{request, std::move(done)});
    return first;
}

void TeamRequestAnswers::finishAnswer(const QString &key, const KorvaIMMessagePtr &answered, const Outcome &outcome)
{
    // take() removes the entry before any callback runs, so a callback may start a new answer to
    // the same request without disturbing this loop.
    const QList<AnswerFollower> followers = answersOnTheirWay().take(key);
    for (const AnswerFollower &follower : followers) {
        // The stored record has the result already; another list's copy of it shows it too.
        if (outcome.status != 0 && follower.request && follower.request != answered)
            follower.request->setStatus(outcome.status);
        if (follower.done)
            follower.done(outcome);
    }
}

// Codes not listed here give status 0: nothing is recorded, the server's text is passed on as it
// is, even if empty, and the request can be answered again.
TeamRequestAnswers::Outcome TeamRequestAnswers::invitationOutcome(qint32 code, const QString &answer)
{
    if (code == TeamReplyCode::kDone)
        return {kStatusAgreed, {}};
    if (code == TeamReplyCode::kTeamNotExist)
        return {kStatusDismissed, shownOr(answer, "该队伍已解散")};
    if (TeamReplyCode::isAlreadyJoined(code))
        return {kStatusJoined, shownOr(answer, "已加入")};
    // Asked for the leader's approval: agreed on the user's side.
    if (code == TeamReplyCode::kWaitingApproval)
        return {kStatusAgreed, shownOr(answer, "等待队长同意")};
    return {0, answer};
}

// Differs from invitationOutcome() in having no waiting case, since the approval is what is being
// given here; a waiting code would leave the application open.
TeamRequestAnswers::Outcome TeamRequestAnswers::applicationOutcome(qint32 code, const QString &answer)
{
    if (code == TeamReplyCode::kDone)
        return {kStatusAgreed, {}};
    if (code == TeamReplyCode::kTeamNotExist)
        return {kStatusDismissed, shownOr(answer, "该队伍已解散")};
    if (TeamReplyCode::isAlreadyJoined(code))
        return {kStatusJoined, shownOr(answer, "对方已加入")};
    return {0, answer};
}

bool TeamRequestAnswers::acceptInvitation(TeamAssistObject &requester, const KorvaIMMessagePtr &invitation,
                                          Completion done)
{
    // False means that the message is not an invitation, and done is not called. True means that
    // done is kept for the reply, also when this call joined an answer already on its way.
    if (!invitation || invitation->messageHeader().messageType != kTeamInvitation)
        return false;
    const QString key = requestKey(invitation);
    if (!startAnswer(key, invitation, std::move(done)))
        return true;
    const KorvaIMMessageHeader &header = invitation->messageHeader();
    // The receiver of an invitation message is the team and its sender the inviter. The callback
    // holds the message by shared pointer, so it outlives a list that drops it.
    requester.applyToJoinTeam(header.receiverID, TeamAssistObject::kJoinByInvitation, QString(), header.senderID,
                              [invitation, key](qint32 code, const QString &answer, const QByteArray &body) {
        const Outcome outcome = invitationOutcome(code, answer);
        // Waiting for approval also has the agreed status, but the user is not in the team yet.
        // The reply body is therefore passed on just for kDone, so that no team is stored as
        // joined too early.
        if (outcome.status != 0)
            recordResult(invitation, outcome.status, code == TeamReplyCode::kDone ? body : QByteArray());
        finishAnswer(key, invitation, outcome);
    });
    return true;
}

bool TeamRequestAnswers::agreeToApplication(TeamAssistObject &requester, const KorvaIMMessagePtr &application,
                                            Completion done)
{
    // A null application leaves join null, and the check below then stops before it reads the
    // header.
    const auto join = application ? std::dynamic_pointer_cast<MessageSubTeamOrActivityJoin>(application->body()) : nullptr;
    if (!join || application->messageHeader().messageType != kTeamApplication)
        return false;
    const QString key = requestKey(application);
    if (!startAnswer(key, application, std::move(done)))
        return true;
    requester.memberJoinTeamAccept(true, join->identifier, QString(),
                                   [application, key](qint32 code, const QString &answer, const QByteArray &) {
        const Outcome outcome = applicationOutcome(code, answer);
        // No team data is passed: the applicant joins, not this user, so there is no own
        // membership to store.
        if (outcome.status != 0)
            recordResult(application, outcome.status);
        finishAnswer(key, application, outcome);
    });
    return true;
}

void TeamRequestAnswers::recordResult(const KorvaIMMessagePtr &request, quint16 status, const QByteArray &teamData)
{
    if (!request)
        return;
    // The status is set before the save, so the stored message carries it, and it also shows in
    // this copy if the save fails.
    request->setStatus(status);
    // Refused, the request shows open again at the next opening; the server takes a second answer.
    if (const auto store = LocalMessageManager::manager(); store && !store->saveMessage(request))
        qCWarning(lcTeamRequestAnswers) << "a team request's answer could not be stored";
    if (teamData.isEmpty())
        return;
    // A reply that holds no readable team leaves the invitation marked as agreed; just the joining
    // steps are left out.
    if (const KorvaIMTeamInfoPtr team = TeamAssistObject::teamFromAcceptReply(teamData))
        joined(team);
    else
        qCWarning(lcTeamRequestAnswers) << "an accepted invitation's reply held no team";
}
