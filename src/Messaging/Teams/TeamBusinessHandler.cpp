/*
 * Guards the loading team's id and two lists of team ids with one mutex, and returns the lists by
 * value so that callers can read them without the lock. The loading id is read from the user
 * defaults at construction and written back by storeLoadingTeamId; the lists are not stored here.
 */
#include "Messaging/Teams/TeamBusinessHandler.h"

#include "Messaging/Teams/KorvaIMTeamInfo.h"
#include "Platform/Foundation/Shared.h"
#include "Platform/Foundation/UserDefaults.h"

namespace {
const QString kLoadingTeamIdKey = QStringLiteral("loadingTeamId");
}

TeamBusinessHandler &TeamBusinessHandler::sharedInstance() { return platform::Shared<TeamBusinessHandler>::instance(); }

TeamBusinessHandler::TeamBusinessHandler() : m_loadingTeamId(storedLoadingTeamId()) {}

qint64 TeamBusinessHandler::storedLoadingTeamId()
{
    const QVariant stored = platform::UserDefaults::standardUserDefaults().objectForKey(kLoadingTeamIdKey);
    if (!stored.isValid())
        return 0;
    const qint64 value = stored.toLongLong();
    // A stored -1 is read as TemporaryTeamId; other values pass unchanged, and a missing one has
    // already given 0.
    return value == -1 ? TemporaryTeamId : value;
}

qint64 TeamBusinessHandler::loadingTeamId() const
{
    QMutexLocker lock(&m_mutex);
    return m_loadingTeamId;
}

QList<qint64> TeamBusinessHandler::sharePosTeamIds() const
{
    QMutexLocker lock(&m_mutex);
    return m_sharePosTeamIds;
}

QList<qint64> TeamBusinessHandler::msgNoAwakeTeamIds() const
{
    QMutexLocker lock(&m_mutex);
    return m_msgNoAwakeTeamIds;
}

bool TeamBusinessHandler::isMsgNoAwakeTeam(qint64 teamId) const
{
    QMutexLocker lock(&m_mutex);
    return m_msgNoAwakeTeamIds.contains(teamId);
}

void TeamBusinessHandler::msgNoAwakeSettingChangeWithTeamId(qint64 teamId, bool isMsgNoAwake)
{
    QMutexLocker lock(&m_mutex);
    // Removed first in both cases, so switching the setting on twice does not add a second entry.
    m_msgNoAwakeTeamIds.removeOne(teamId);
    if (isMsgNoAwake)
        m_msgNoAwakeTeamIds.append(teamId);
}

void TeamBusinessHandler::storeLoadingTeamId(qint64 teamId)
{
    {
        // The lock covers just the member and is released before the defaults are written, so
        // readers do not wait for storage.
        QMutexLocker lock(&m_mutex);
        m_loadingTeamId = teamId;
    }
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    defaults.setObject(teamId, kLoadingTeamIdKey);
    defaults.synchronize();
}

void TeamBusinessHandler::setSharePosTeamIds(const QList<qint64> &ids)
{
    QMutexLocker lock(&m_mutex);
    m_sharePosTeamIds = ids;
}

void TeamBusinessHandler::setMsgNoAwakeTeamIds(const QList<qint64> &ids)
{
    QMutexLocker lock(&m_mutex);
    m_msgNoAwakeTeamIds = ids;
}
