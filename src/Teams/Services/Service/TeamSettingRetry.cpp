/*
 * Drains two lists of teams whose personal settings still have to reach the server, one for the
 * share flag and one for the no-disturb flag. Each check method starts a drain unless one of its
 * kind is running; the upload method sends the first waiting team and returns, and the reply
 * removes that team and calls the upload method again. The two drains have the same shape but
 * separate flags, so they can run side by side.
 */
#include "Teams/Services/Service/TeamSettingRetry.h"

#include "Messaging/Services/Store/ContactMananger.h"
#include "Teams/Services/Service/TeamBusinessService.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcTeamRetry, "pendari.teams.retry")

namespace {

bool isTransientCode(qint32 code)
{
    // Nobody heard the change: it waits for the next connection.
    return code == TeamReplyCode::kNotConnected || code == TeamReplyCode::kTimedOut
           || code == TeamReplyCode::kNoSession || code == TeamReplyCode::kTransportFailure;
}

} // namespace

TeamSettingRetry::TeamSettingRetry(TeamBusinessService &service)
    : m_service(service)
{
}

// Replies can arrive after this object is gone. They hold a weak pointer to this flag and return
// if it has expired or is false, before they touch any member.
TeamSettingRetry::~TeamSettingRetry() { *m_alive = false; }

void TeamSettingRetry::checkShareStatusChangedTeam()
{
    // A second drain beside a running one would send the first waiting team twice, so the call is
    // dropped.
    if (m_drainingShareStatus || !TeamBusinessService::isLoggedIn())
        return;
    m_drainingShareStatus = true;
    m_refusedWhileDraining = false;
    uploadNextShareStatus();
}

void TeamSettingRetry::uploadNextShareStatus()
{
    const std::shared_ptr<ContactMananger> contacts = ContactMananger::manager();
    // The loop goes round again just for teams with nothing to send. The list is read anew each
    // time, so a team added during the drain is picked up too. Without a store the drain ends and
    // the list stays as it is.
    for (;;) {
        const QList<qint64> waiting = m_service.handler().shareStatusChangedTeamIds();
        if (waiting.isEmpty() || !contacts) {
            m_drainingShareStatus = false;
            if (m_refusedWhileDraining)
                m_service.updateMyTeamData(); // the server's flags replace the refused ones
            return;
        }
        const qint64 teamId = waiting.first();
        const KorvaIMTeamInfoPtr team = contacts->teamInfoByteamId(teamId);
        if (!team || !team->personalSetting) {
            // Nothing to send for a team no longer stored; it must not hold up the others.
            m_service.handler().removeShareStatusChangedTeamId(teamId);
            continue;
        }
        TeamPersonalSetting setting = *team->personalSetting;
        // The server needs to know which team the setting is for, so a stored setting without a
        // team id gets it filled in on the copy.
        if (setting.teamId == 0)
            setting.teamId = teamId;
        const std::weak_ptr<bool> alive = m_alive;
        m_service.assistObject().modifyTeamPersonalSettingWithData(
            setting.makeData(), [this, alive, teamId](qint32 code, const QString &, const QByteArray &) {
                if (const auto living = alive.lock(); !living || !*living)
                    return;
                // The team stays on the list and the drain flag is cleared, so that a later check
                // can start again with the same team.
                if (isTransientCode(code)) {
                    m_drainingShareStatus = false;
                    return;
                }
                // A team that no longer exists and a setting already uploaded count as settled,
                // like success. Other codes are refusals, remembered so that the end of the drain
                // fetches the server's values.
                if (code != TeamReplyCode::kDone && code != TeamReplyCode::kTeamNotExist
                    && code != TeamReplyCode::kSettingUploaded) {
                    qCInfo(lcTeamRetry) << "the server refused a share change, code" << code;
                    m_refusedWhileDraining = true;
                }
                m_service.handler().removeShareStatusChangedTeamId(teamId);
                // The next team is sent after this one has left the list; in the other order the
                // same team would come first again.
                uploadNextShareStatus();
            });
        return;
    }
}

void TeamSettingRetry::checkMsgNoAwakeSettingChangedTeam()
{
    if (m_drainingMsgNoAwake || !TeamBusinessService::isLoggedIn())
        return;
    m_drainingMsgNoAwake = true;
    uploadNextMsgNoAwake();
}

void TeamSettingRetry::uploadNextMsgNoAwake()
{
    const std::shared_ptr<ContactMananger> contacts = ContactMananger::manager();
    for (;;) {
        const QList<qint64> waiting = m_service.handler().msgNoAwakeSettingChangedTeamIds();
        if (waiting.isEmpty() || !contacts) {
            m_drainingMsgNoAwake = false;
            return;
        }
        const qint64 teamId = waiting.first();
        const KorvaIMTeamInfoPtr team = contacts->teamInfoByteamId(teamId);
        // The removal is what lets the loop end: a team left on the list would be the first one
        // again in the next round.
        if (!team || !team->personalSetting) {
            m_service.handler().removeMsgNoAwakeSettingChangedTeamId(teamId);
            continue;
        }
        const std::weak_ptr<bool> alive = m_alive;
        m_service.assistObject().setZTeamMsgNoAwake(teamId, team->personalSetting->isMsgNoAwake,
                                          [this, alive, teamId](qint32 code, const QString &, const QVariant &) {
                                              if (const auto living = alive.lock(); !living || !*living)
                                                  return;
                                              if (isTransientCode(code)) {
                                                  m_drainingMsgNoAwake = false;
                                                  return;
                                              }
                                              // A refusal is logged and the team leaves the list
                                              // as after success. Unlike the share drain, this one
                                              // does not fetch the server's data afterwards.
                                              if (code != TeamReplyCode::kDone)
                                                  qCInfo(lcTeamRetry) << "the server refused a no-disturb change, code" << code;
                                              m_service.handler().removeMsgNoAwakeSettingChangedTeamId(teamId);
                                              uploadNextMsgNoAwake();
                                          });
        return;
    }
}
