#pragma once

#include "Messaging/Services/Teams/KorvaIMTeamInfo.h"

#include <QMutex>
#include <QString>
#include <QVariantMap>

class ContactMananger;
class KorvaneIMPackageSend;
class KorvaneIMPackageData;
class TeamBusinessService;

// The pushes of module Z: stored teams, members and users follow what the server tells,
// a team notice goes to the message list where the push calls for one, then the screens hear
// the notification. Pushes run on socket workers, one at a time in arrival order (the socket
// session queues the module's pushes; the lock here keeps two sessions' drains apart too).
// Member, manager and share counts are taken from the server's record of the team after each
// push that changes them, never counted up and down here.
class TeamPushHandler
{
public:
    static constexpr quint8 kModuleLetter = 'Z';
    enum Operation : quint8 {
        TeamChanged = 13,
        ApplyToJoin = 23,
        ApplicationAnswered = 27,
        Invited = 33,
        MemberJoined = 37,
        TeamDismissed = 43,
        RemovedFromTeam = 55,
        MembersLeft = 57,
        MemberPosition = 61,
        MemberSettingChanged = 73,
        RoleChanged = 87,
        TeamTypeChanged = 89,
        TeamFlagChanged = 95,
        LeaderCommandsCancelled = 99,
    };
    // The marker of a member who joined as a visitor of an outing.
    static constexpr quint8 kVisitorMarker = 4;
    // The logged-in user as a message names him: the stored contact, else the account's record.
    static KorvaIMBaseUserInfoPtr myUserRecord(ContactMananger *contacts);

    explicit TeamPushHandler(TeamBusinessService &service);

    void revceivedPushHandle(const KorvaneIMPackageSend &push);

private:
    void teamChanged(KorvaneIMPackageData &data);
    void applyToJoin(KorvaneIMPackageData &data);
    void applicationAnswered(KorvaneIMPackageData &data);
    void invited(KorvaneIMPackageData &data);
    void memberJoined(KorvaneIMPackageData &data);
    void teamDismissed(KorvaneIMPackageData &data);
    void removedFromTeam(KorvaneIMPackageData &data);
    void membersLeft(KorvaneIMPackageData &data);
    void memberPosition(KorvaneIMPackageData &data);
    void memberSettingChanged(KorvaneIMPackageData &data);
    void roleChanged(KorvaneIMPackageData &data);
    void teamTypeChanged(KorvaneIMPackageData &data);
    void teamFlagChanged(KorvaneIMPackageData &data);
    void leaderCommandsCancelled(KorvaneIMPackageData &data);

    TeamBusinessService &m_service;
    QMutex m_serial;
};
