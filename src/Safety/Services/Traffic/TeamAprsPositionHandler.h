#pragma once

#include "Messaging/Services/Socket/KorvaIMUserPosInfo.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Shared.h"

#include <QByteArray>
#include <QList>
#include <QString>

// Positions a team mate passed on by radio for the loaded team (or group 0). The main map
// draws them.
inline const QString kMemberPosTransmitFormAprsNote = QStringLiteral("memberPosTransmitFormAprs");
struct MemberPosTransmitFormAprsNote
{
    static const QString &name() { return kMemberPosTransmitFormAprsNote; }
    QList<KorvaIMUserPosInfo> positions;
};

// The teams' side of the positions heard by radio: keeps the temporary team's members, stores
// positions for the teams the user belongs to, and hands the loaded team's to the map.
// Radio packets are not authenticated: nothing here creates a user or a member of a real team,
// or changes a profile; a real member's stored record only gets its position time. Main thread.
class TeamAprsPositionHandler
{
public:
    // Members of the temporary team kept in the store; the longest unheard go first.
    static constexpr int kMaxTemporaryMembers = 100;
    // A history stays below this many bytes (501 point records) ...
    static constexpr qsizetype kMaxHistoryBytes = 24048;
    // ... by dropping this many of its oldest bytes (50 records) when it reaches it.
    static constexpr qsizetype kHistoryDropBytes = 2400;

    static TeamAprsPositionHandler &sharedInstance();
    ~TeamAprsPositionHandler();

    // Observes the traffic manager's position notices (once however often called).
    void startService();

    void receiveOnePosAprsData(const KorvaIMUserPosInfo &position, const QList<qint64> &groupIDs);
    void receivePosAprsData(const QList<KorvaIMUserPosInfo> &positions, qint64 groupID);
    // Stores the position when it is newer than the user's stored one; true when stored.
    static bool updateAndSaveUserPosInfo(const KorvaIMUserPosInfo &position);
    // The stored history followed by one record of previous, trimmed to stay below the cap.
    static QByteArray appendedHistory(const QByteArray &history, const KorvaIMUserPosInfo &previous);

private:
    TeamAprsPositionHandler() = default;
    template <class T>
    friend class platform::Shared;

    static bool isTemporaryAllowed();
    static bool isJoinedTeam(qint64 teamId);
    static void keepTemporaryMember(const KorvaIMUserPosInfo &position);
    static void markMemberShared(qint64 uid, qint64 teamId, const KorvaIMUserPosInfo &position);

    QList<platform::ObserverToken> m_tokens;
};
