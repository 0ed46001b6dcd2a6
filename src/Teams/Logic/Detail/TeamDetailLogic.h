#pragma once

#include "Core/Setting/BroadcastSettingPList.h"
#include "Teams/Services/Network/TeamAssistObject.h"
#include "Messaging/Services/Teams/KorvaIMTeamInfo.h"
#include "Teams/Services/Detail/TeamDetailNotes.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace platform {
class NotificationCenter;
}

class TeamBusinessHandler;

// What the team detail screen decides about a joined team, without widgets: the refresh from
// the server, the switches (map, position sharing, no-disturb), the edits of the team's texts
// and picture and of the user's nickname, and leaving the team.
//
// Texts and the picture change only once the server accepted them; a refusal shows its text
// and leaves the old value. A sharing change that goes unanswered is applied all the same and
// waits in the business handler's retry list; one the server refuses is taken back and its
// text shown. A no-disturb change waits there until the server confirms it. Replies that arrive after the screen went are still applied: the logic lives as
// long as one of its socket commands waits, so leaving the screen keeps a pending change.
class TeamDetailLogic : public std::enable_shared_from_this<TeamDetailLogic>, private TeamAssistObjectDelegate
{
public:
    // What the screen shows; each is optional and runs on the main thread.
    struct Hooks
    {
        std::function<void()> changed;           // rows and the invite button
        std::function<void()> headerChanged;     // the header's record
        std::function<void(bool busy)> loading;  // the loading overlay
        std::function<void(const QString &text)> message;
        std::function<void()> left;              // the team was quit or dismissed
    };
    enum class ShareSwitch { Sent, RefusedLimit, Busy };

    // Posted after the team and the personal setting were refreshed from the server.
    static constexpr const QString &kUpdateTeamInfoNote = ::kUpdateTeamInfoNote;
    static inline const QString kNicknameEdit = QStringLiteral("nickname");
    static inline const QString kDescriptionEdit = QStringLiteral("teamDes");
    static inline const QString kNameEdit = QStringLiteral("teamName");

    // The handler keeps the team's pending changes; the team's notes go to center.
    static std::shared_ptr<TeamDetailLogic> create(const KorvaIMTeamInfoPtr &team, TeamBusinessHandler &handler,
                                                   platform::NotificationCenter &center);
    ~TeamDetailLogic() override;

    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }
    // The screen is gone: nothing is shown any more, pending replies are still applied.
    void detach() { m_hooks = {}; }

    KorvaIMTeamInfoPtr team() const { return m_team; }
    // Adopts a newer record of the team; the confirmed sharing state follows it.
    void setTeamInfo(const KorvaIMTeamInfoPtr &team);
    // The user created the team.
    bool isTeamLeader() const;
    // The sharing state the server took (or that waits in the retry list).
    bool isShareLocation() const { return m_isShareLocation; }
    bool isLoadedOnMap() const;
    bool isMsgNoAwake() const;
    // A change waits for the server: in flight or in the business handler's retry list.
    bool isSharePending() const;
    bool isMsgNoAwakePending() const;
    // A team or personal-setting change is in flight.
    bool isChanging() const { return m_changing; }

    // The members' upload rules: "自动" while both periods are 0, else the titles of the time
    // and distance values (a value not in its list takes the list's first title).
    static QString sharePeriodText(const KorvaIMTeamInfo &team, BroadcastSettingPList &times,
                                   BroadcastSettingPList &distances);

    // The team and the personal setting from the server.
    void refresh();

    void setLoadedOnMap(bool on);
    ShareSwitch setShareLocation(bool on);
    void setMsgNoAwake(bool on);
    // The result of a text editor, by its identifier; false when nothing was sent (another
    // change is in flight).
    bool finishedEditText(const std::optional<QString> &text, const QString &identifyString);
    // The file id of an uploaded picture; 0 (a failed upload) changes nothing and says so.
    bool changePicture(qint64 fileId);
    // Dismisses the team (its creator) or quits it (anybody else).
    void leaveTeam();

    // Applies a member-quit notification's record when it is this team's.
    void teamMemberQuit(const KorvaIMTeamInfoPtr &team);

private:
    TeamDetailLogic(const KorvaIMTeamInfoPtr &team, TeamBusinessHandler &handler, platform::NotificationCenter &center);

    TeamPersonalSetting &personalSetting();
    void sendPersonalSetting(const TeamPersonalSetting &setting, std::function<void(TeamDetailLogic &self)> accepted);
    void sendTeamInfo(std::function<void(KorvaIMTeamInfo &team)> change);
    void personalSettingAnswered(qint32 code, const QString &message, const TeamPersonalSetting &sent,
                                 const std::function<void(TeamDetailLogic &self)> &accepted);
    void shareLocationSettingChangeHandle();
    void applyServerSetting(const TeamPersonalSetting &server);
    void leaveAnswered(bool asLeader, qint32 code, const QString &message);
    void msgNoAwakeAnswered(bool requested, qint32 code, const QString &message);

    void setBusy(bool busy);
    void changed() const;
    void headerChanged() const;
    void showMessage(const QString &text) const;

    // TeamAssistObjectDelegate
    void assistObjectGetTeamInfoWithIdSuccess(TeamAssistObject *assistObject, const QVariantList &teams) override;
    void assistObjectGetTeamPersonalSettingSusccess(TeamAssistObject *assistObject, const QVariantList &settings) override;
    void assistObjectResponseWithErrorType(TeamAssistObject *assistObject, qint32 errorType, const QString &errMsg,
                                           const QString &url) override;

    TeamBusinessHandler *m_handler;
    platform::NotificationCenter *m_center;
    KorvaIMTeamInfoPtr m_team;
    bool m_isShareLocation = false;
    bool m_changing = false;
    Hooks m_hooks;
    std::unique_ptr<TeamAssistObject> m_assistObject;
};
