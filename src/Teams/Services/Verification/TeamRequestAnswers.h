#pragma once

#include "Messaging/Services/Messages/KorvaIMMessage.h"

#include <QByteArray>
#include <QString>

#include <functional>

class TeamAssistObject;

// The answers to the team requests of the verification channel: accepting an invitation into a
// team (323) and agreeing to an application to a team the user manages (324).
//
// The result is recorded here, on the request that was answered, whatever became of the screen
// that asked: the request's status in the message store, and for an accepted invitation the
// joined team with the user's personal setting, "joinedToNewTeamNote", the team's members and
// the notice in the team chat. The caller then hears what to show, on the main thread.
class TeamRequestAnswers
{
public:
    // Results of a team request, kept in the message's status (bit 0 is the read flag).
    static constexpr quint16 kStatusJoined = 3;
    static constexpr quint16 kStatusAgreed = 19;
    static constexpr quint16 kStatusDismissed = 35;

    struct Outcome
    {
        // The result the request now holds; 0: the request stays open (the answer failed).
        quint16 status = 0;
        // What to tell the user: the server's text or the fallback for the code; may be empty.
        QString text;
    };
    using Completion = std::function<void(const Outcome &outcome)>;

    // Sends the acceptance through the requester (Z 21, join type 3 with the inviter); the
    // reply reaches this service even when the requester is gone. False, and nothing sent,
    // for a message that is no team invitation.
    //
    // While an answer to the same request is on its way (from a list closed and opened again
    // meanwhile, which reads its own copy of the request) nothing more is sent: done hears the
    // outcome of that answer, and the result is recorded on this copy too.
    static bool acceptInvitation(TeamAssistObject &requester, const KorvaIMMessagePtr &invitation, Completion done);
    // Sends the agreement (Z 25, accept, the application's order number). False, and nothing
    // sent, for a message that carries no application. An answer on its way is followed as above.
    static bool agreeToApplication(TeamAssistObject &requester, const KorvaIMMessagePtr &application,
                                   Completion done);
    // Whether an answer to this request is on its way.
    static bool isAnswering(const KorvaIMMessagePtr &request);

    // What the reply to each answer means for the request.
    static Outcome invitationOutcome(qint32 code, const QString &answer);
    static Outcome applicationOutcome(qint32 code, const QString &answer);

    // Records a result on the answered request and stores it; with the team of an accepted
    // invitation the user has joined it.
    static void recordResult(const KorvaIMMessagePtr &request, quint16 status, const QByteArray &teamData = {});

private:
    // The server's identity of a request: the team and inviter of an invitation, the order
    // number of an application; empty for anything else.
    static QString requestKey(const KorvaIMMessagePtr &request);
    // Starts following the request's answer; false when one is on its way already (done then
    // hears that one).
    static bool startAnswer(const QString &key, const KorvaIMMessagePtr &request, Completion done);
    // The answer came: every copy that followed it takes the result, every caller hears it.
    static void finishAnswer(const QString &key, const KorvaIMMessagePtr &answered, const Outcome &outcome);
};
