#pragma once

#include "Base/Extensions/NotificationExt.h"
#include "Core/Setting/BroadcastSettingPList.h"
#include "Messaging/Services/Messages/MessageHandler.h"
#include "Messaging/Services/Teams/KorvaIMTeamInfo.h"
#include "Teams/Services/Load/TeamLoadNotes.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class SettingManager;
class TeamAssistObject;
class TeamBusinessHandler;
namespace platform {
class NotificationCenter;
}

// What the loaded-team panel and the loaded-team screen decide, without widgets: the team
// shown and its latest chat message, the three display options, the temporary team's
// setting and the user's own position sharing in the team.
//
// A share change goes to the server first; the switch and the own-position upload follow its
// answer: accepted, the change is applied; refused, the confirmed state comes back and the
// refusal is shown; unanswered, the change stays applied, waits in the business handler's
// retry list and the user is told so. The upload is recomputed from the store after every
// answer. A reply keeps the logic alive, so one that arrives after the view went is applied.
class TeamLoadLogic : public std::enable_shared_from_this<TeamLoadLogic>, public MessageHandleDelegate
{
public:
    struct Options
    {
        bool isShowMemberName = true;
        bool isShowMemberLocationTime = false;
        qint64 displayMemberTimeRange = 720; // hours, 0 no limit
    };
    // What the view shows; each is optional and runs on the main thread.
    struct Hooks
    {
        std::function<void()> changed;          // every row
        std::function<void()> headerChanged;    // the team's picture and texts
        std::function<void()> messageChanged;   // the team message row only
        std::function<void(bool busy)> loading; // the loading overlay
        std::function<void(const QString &text)> message;
    };
    enum class ShareSwitch { Sent, RefusedLimit, Busy };

    static inline const QString kLimitMessage =
        QStringLiteral("最多只能共享5个队伍，请取消其它队伍的共享后再开启");

    // What the logic reads, changes and posts to; the screens pass the shared ones.
    struct Services
    {
        SettingManager &settings;
        platform::NotificationCenter &center;
        MessageHandler &messages;
        TeamBusinessHandler &teams;
    };
    static std::shared_ptr<TeamLoadLogic> create(const Services &services, qint64 teamId, const Options &options);
    ~TeamLoadLogic() override;

    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }
    // The view is gone: nothing is shown any more, a pending reply is still applied.
    void detach() { m_hooks = {}; }

    qint64 loadingTeamId() const { return m_loadingTeamId; }
    bool isTemporaryTeam() const { return m_loadingTeamId == TemporaryTeamId; }
    // The stored record of a real team; a made record named "临时组队（手麦组队）" for the
    // temporary team.
    KorvaIMTeamInfoPtr team() const { return m_team; }

    // ---- header texts
    QString nameText() const;
    // The count part ("3 ") and the rest ("人共享位置") of the share label; empty for the
    // temporary team.
    QString shareCountText() const;
    QString shareSuffixText() const;
    QString leaderText() const;

    // ---- the latest team message
    KorvaIMMessagePtr recentTeamMsg() const { return m_recentTeamMsg; }
    qint64 unreadCount() const;

    // ---- display options
    const Options &options() const { return m_options; }
    void setShowMemberName(bool on);
    void setShowMemberLocationTime(bool on);
    QStringList timeRangeTitles();
    QString timeRangeTitle();
    quint64 timeRangeIndex();
    void chooseTimeRangeAtIndex(quint64 index);

    // ---- the temporary team
    bool isAllowTempTeam() const { return m_isAllowTempTeam; }
    void setAllowTempTeam(bool on);

    // ---- own position sharing in a real team
    // The flag the record holds: the requested state while a change waits for the server.
    bool shareFlag() const;
    // The state the server last confirmed.
    bool isShareLocation() const { return m_isShareLocation; }
    bool isSharePending() const { return m_changing; }
    ShareSwitch setShareLocation(bool on);

    // MessageHandleDelegate, from any thread
    void willSendMessage(MessageHandler &, const KorvaIMMessagePtr &message) override { newMessage(message); }
    void didReceiveMessage(MessageHandler &, const KorvaIMMessagePtr &message) override { newMessage(message); }

private:
    TeamLoadLogic(const Services &services, qint64 teamId, const Options &options);
    void start();
    void observeRealTeam();
    void readRecentTeamMsg();
    void postOptions() const;
    TeamPersonalSetting &personalSetting();
    TeamAssistObject &assistObject();
    void shareAnswered(bool requested, qint32 code, const QString &message);
    void applyShareChange(bool on);
    void teamRecordUpdated(const KorvaIMTeamInfoPtr &record);
    void newMessage(const KorvaIMMessagePtr &message);

    void setBusy(bool busy);
    void changed() const;
    void headerChanged() const;
    void showMessage(const QString &text) const;

    Services m_services;
    qint64 m_loadingTeamId = 0;
    Options m_options;
    KorvaIMTeamInfoPtr m_team;
    KorvaIMMessagePtr m_recentTeamMsg;
    bool m_isShareLocation = false;
    bool m_isAllowTempTeam = false;
    bool m_changing = false;
    BroadcastSettingPList m_settingPList{QStringLiteral("DisplayMemberTimeRange")};
    Hooks m_hooks;
    NotificationExt m_observers;
    std::unique_ptr<TeamAssistObject> m_assistObject;
};
