#pragma once

#include <QList>
#include <QMutex>

// The team state the messaging core reads directly: the team loaded on the main map, the
// teams in which the user shares position and those whose messages arrive without alerts.
// Read from the socket's worker threads: every read and change holds one lock, and readers
// get copies of the lists.
class TeamBusinessHandler
{
public:
    static TeamBusinessHandler &sharedInstance();

    qint64 loadingTeamId() const;
    QList<qint64> sharePosTeamIds() const;
    QList<qint64> msgNoAwakeTeamIds() const;
    bool isMsgNoAwakeTeam(qint64 teamId) const;
    void msgNoAwakeSettingChangeWithTeamId(qint64 teamId, bool isMsgNoAwake);

    // Plain changes of the state; the team handler's own operations build on them.
    void storeLoadingTeamId(qint64 teamId);
    void setSharePosTeamIds(const QList<qint64> &ids);
    void setMsgNoAwakeTeamIds(const QList<qint64> &ids);

    // The stored "loadingTeamId": absent is 0, -1 the temporary team.
    static qint64 storedLoadingTeamId();

    // Starts with the stored loaded team and empty lists.
    TeamBusinessHandler();
    TeamBusinessHandler(const TeamBusinessHandler &) = delete;
    TeamBusinessHandler &operator=(const TeamBusinessHandler &) = delete;

private:
    mutable QMutex m_mutex;
    qint64 m_loadingTeamId = 0;
    QList<qint64> m_sharePosTeamIds;
    QList<qint64> m_msgNoAwakeTeamIds;
};
