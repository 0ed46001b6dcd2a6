/*
 * Carries out a leader's command when its message is tapped in a team chat: share the position,
 * load the team on the map or download an issued track. didTapLeaderCommandMessage checks message,
 * team and sender, then hands over to one method per command. Sharing and downloads finish later:
 * the share reply updates the team record first and the chat second, while a finished download
 * comes back through didFinishDownloadForTask, which finds the matching rows again. The chat may
 * be gone by then, so its pointer is checked before use.
 */
#include "Messaging/Screens/Chat/Team/TeamChatLeaderCommands.h"

#include "Controls/Overlays/ViewProgress.h"
#include "Map/Services/Data/KRMapViewData.h"
#include "Messaging/Kit/Chat/Screen/DialogViewController.h"
#include "Messaging/Services/Messages/MessageSubBodies.h"
#include "Messaging/Services/Store/ContactMananger.h"
#include "Teams/Services/Network/TeamAssistObject.h"
#include "Messaging/Services/Teams/KorvaIMTeamInfo.h"
#include "Messaging/Services/Teams/TeamBusinessHandler.h"
#include "Messaging/Services/Users/KorvaIMMemberInfo.h"
#include "Messaging/Services/Users/MessagingAccount.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewController.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"
#include "Tracks/Services/Store/TrackDataManager.h"

namespace {

constexpr quint16 kChatLeaderCommandType = 6;

// Null for a missing message, another message type or a body of another class, so callers need
// this one check before reading the command.
std::shared_ptr<MessageSubTeamLeaderCommand> leaderCommandOf(const KorvaIMMessagePtr &message)
{
    if (!message || message->messageHeader().messageType != kChatLeaderCommandType)
        return nullptr;
    return std::dynamic_pointer_cast<MessageSubTeamLeaderCommand>(message->body());
}

// The refusal of a sixth shared team shows over the whole window, not only the chat.
void leaderShowOnKeyWindow(const QString &text)
{
    ViewProgress::showMessageOnKeyWindow(text);
}

KorvaTrackInfoPtr leaderStoredIssuedTrack(qint64 trackId)
{
    const std::shared_ptr<TrackDataManager> tracks = TrackDataManager::manager();
    return tracks ? tracks->trackInfoByTrackOrSportID(trackId, KorvaTrackInfo::StoreMarkTrack) : nullptr;
}

// The server shares the user's position with the team from now on, whatever became of the
// chat meanwhile: the record, the share list and the upload follow it at once.
void keepSharing(const std::shared_ptr<KorvaIMTeamInfo> &team)
{
    // A team already marked as shared is left alone, which keeps a second reply from raising the
    // member count again.
    if (!team || (team->personalSetting && team->personalSetting->isShareLocation))
        return;
    TeamBusinessHandler &handler = TeamBusinessHandler::sharedInstance();
    // Without a setting of its own the team gets one that names the team and the user, since the
    // flag below needs a record to live in.
    if (!team->personalSetting) {
        TeamPersonalSetting setting;
        setting.teamId = team->teamID;
        setting.userId = MessagingAccount::myUid();
        team->personalSetting = setting;
    }
    team->personalSetting->isShareLocation = true;
    team->shareLocationMemberNum += 1;
    // The team is taken off the share list before it is put on again; keep the two calls in this
    // order, or it ends up off the list.
    handler.setTeamSharesPosition(team->teamID, false);
    handler.setTeamSharesPosition(team->teamID, true);
    // The server holds this setting now; an older one waiting to go up is obsolete.
    handler.removeShareStatusChangedTeamId(team->teamID);
    // The user's member record repeats the flag of the team record, so both are saved together.
    // Without a contact store the change lives in memory alone, and the steps after this still
    // run.
    if (const auto contacts = ContactMananger::manager()) {
        contacts->saveTeamInfo(team);
        if (const KorvaIMMemberInfoPtr member = contacts->memberInfoOfID(MessagingAccount::myUid(), team->teamID, 0)) {
            member->sharePosition = team->personalSetting->isShareLocation;
            contacts->saveMember(member, team->teamID, 0);
        }
    }
    // Posted after saving, so a listener that reads the store finds the new state.
    platform::NotificationCenter::defaultCenter().post(TeamInfoChangedNote{team});
    // The own upload switches on and takes this team's periods.
    handler.recomputeLocationShare();
}

} // namespace

// The chat is the QObject parent and deletes this object with itself; replies that may come later
// therefore hold a guarded pointer.
TeamChatLeaderCommands::TeamChatLeaderCommands(DialogViewController *chat)
    : QObject(chat)
    , m_chat(chat)
    , m_assistObject(std::make_unique<TeamAssistObject>())
{
}

TeamChatLeaderCommands::~TeamChatLeaderCommands() = default;

// Null in a chat that is not a team's, which makes a tap there do nothing.
std::shared_ptr<KorvaIMTeamInfo> TeamChatLeaderCommands::team() const
{
    if (!m_chat || !m_chat->isTeamChat())
        return nullptr;
    return std::dynamic_pointer_cast<KorvaIMTeamInfo>(m_chat->chatter());
}

// The last entry of the command decides. endTime is in milliseconds and is cut to whole seconds:
// 1700000000999 becomes 1700000000. No entries means no expiry, which callers treat as nothing to
// download or show.
std::optional<QDateTime> TeamChatLeaderCommands::issuedTrackExpiry(const MessageSubTeamLeaderCommand &command)
{
    if (!command.leaderCommandData || command.leaderCommandData->isEmpty())
        return std::nullopt;
    return QDateTime::fromSecsSinceEpoch(command.leaderCommandData->last().endTime / 1000);
}

void TeamChatLeaderCommands::showMessage(const QString &text) const
{
    if (m_chat && !text.isEmpty())
        ViewProgress::showMessage(m_chat->view(), text);
}

void TeamChatLeaderCommands::didTapLeaderCommandMessage(const KorvaIMMessagePtr &message)
{
    const auto command = leaderCommandOf(message);
    const auto partner = team();
    if (!command || !partner)
        return;
    // Only the leader's command may change the user's sharing, map or downloads.
    if (!message->isSentByLeaderOf(*partner))
        return;
    switch (command->commandType) {
    case ShareLocation:
        shareLocation(partner);
        return;
    case LoadOnMap:
        loadOnMap(partner);
        return;
    case IssueTrack:
        downloadTrack(partner, *command);
        return;
    default:
        // Issued points are shown by the loaded team on the maps; the tap has nothing to do.
        return;
    }
}

// ---- share the position

void TeamChatLeaderCommands::shareLocation(const std::shared_ptr<KorvaIMTeamInfo> &team)
{
    // Checked before the limit, so a user already sharing this team hears that and not the
    // refusal.
    if (team->personalSetting && team->personalSetting->isShareLocation) {
        showMessage(KRLocalizedString(QStringLiteral("您已经共享了位置")));
        return;
    }
    // The temporary hand-microphone team does not count towards the limit.
    if (TeamBusinessHandler::sharedInstance().sharedRealTeamCount() >= TeamBusinessHandler::kMaxSharedTeams) {
        leaderShowOnKeyWindow(KRLocalizedString(QStringLiteral("最多只能共享5个队伍，请取消其它队伍的共享后再开启")));
        return;
    }
    // This is a copy, so a refused request leaves the team's own setting as it was.
    TeamPersonalSetting sent = team->personalSetting.value_or(TeamPersonalSetting());
    if (sent.teamId == 0)
        sent.teamId = team->teamID;
    // Turned on for the request only: the record follows the server's answer.
    sent.isShareLocation = true;
    if (m_chat)
        ViewProgress::startLoading(m_chat->view());
    // The callback owns a share of the team but only watches this object: a positive reply is
    // recorded even when the chat has been closed, and just the messages on screen are dropped.
    QPointer<TeamChatLeaderCommands> self(this);
    m_assistObject->modifyTeamPersonalSettingWithData(
        sent.makeData(), [self, team](qint32 code, const QString &text, const QByteArray &) {
            // The record changes before the rows are reloaded, so cells drawn by that reload can
            // see the new setting.
            if (code == TeamReplyCode::kDone)
                keepSharing(team);
            if (self)
                self->shareAnswered(code, text);
        });
}

void TeamChatLeaderCommands::shareAnswered(qint32 code, const QString &text)
{
    // Runs for success and failure alike, matching the startLoading in shareLocation.
    if (m_chat)
        ViewProgress::stopLoading(m_chat->view());
    if (code != TeamReplyCode::kDone) {
        showMessage(text.isEmpty() ? KRLocalizedString(QStringLiteral("打开共享失败")) : text);
        return;
    }
    QPointer<TeamChatLeaderCommands> self(this);
    // The block may run after this call has returned, so both the object and its chat are checked
    // again inside it.
    platform::Dispatch::runOnMain([self] {
        if (!self || !self->m_chat)
            return;
        self->showMessage(KRLocalizedString(QStringLiteral("位置共享已经打开")));
        if (self->m_chat->tableView())
            self->m_chat->tableView()->reloadData();
    });
}

// ---- load the team on the map

void TeamChatLeaderCommands::loadOnMap(const std::shared_ptr<KorvaIMTeamInfo> &team)
{
    TeamBusinessHandler &handler = TeamBusinessHandler::sharedInstance();
    // The setter is skipped when the team is already loaded; the message and the reload below
    // follow either way.
    if (handler.loadingTeamId() != team->teamID)
        handler.setLoadingTeamId(team->teamID);
    showMessage(KRLocalizedString(QStringLiteral("队伍已经加载到地图")));
    if (m_chat && m_chat->tableView())
        m_chat->tableView()->reloadData();
}

// ---- the issued track

void TeamChatLeaderCommands::downloadTrack(const std::shared_ptr<KorvaIMTeamInfo> &team, const MessageSubTeamLeaderCommand &command)
{
    const std::optional<QDateTime> expiry = issuedTrackExpiry(command);
    // An expired command, or one without entries, ends here without a message. An expiry equal to
    // the present moment counts as expired.
    if (!expiry || *expiry <= platform::Clock::now())
        return;
    const qint64 trackId = command.leaderCommandData->last().dataId;
    TrackDownloadManager &downloads = TrackDownloadManager::sharedInstance();
    // One download per track: a second tap while it is queued, or after it is stored, adds no
    // task.
    if (leaderStoredIssuedTrack(trackId) || downloads.isTrackInDownloadQueue(trackId))
        return;
    KorvaTrackInfoPtr info = KorvaTrackInfo::create();
    info->setTrackId(trackId);
    // The command supplies no place names here, so placeholders stand in, and the track is named
    // after the team.
    info->setStartPosName(KRLocalizedString(QStringLiteral("未知")));
    info->setEndPosName(KRLocalizedString(QStringLiteral("未知")));
    info->setTrackName(KRLocalizedString(QStringLiteral("%@队伍轨迹")).replace(QStringLiteral("%@"), team->teamName));
    // The flag keeps this object from registering again on each later download.
    if (!m_observingDownloads) {
        // Before the task goes in: a quick answer must find the chat listening.
        downloads.addDownloadTaskDelegate(this);
        m_observingDownloads = true;
    }
    downloads.addDownloadForTrackInfo(info, false);
    if (m_chat && m_chat->tableView())
        m_chat->tableView()->reloadData();
}

// The task gives only a track id, so the loaded rows are searched for commands that issue that
// track. Several rows may match, and each is handled; a finished track that matches no row just
// causes the reload at the end.
void TeamChatLeaderCommands::didFinishDownloadForTask(TrackDownloadManager &manager, const DownloadTrackTaskInfoPtr &task,
                                                      const QString &message)
{
    if (!task || !m_chat)
        return;
    const qint64 trackId = task->trackId();
    // Either sign is enough: an error text or the failed status. With the status alone the text is
    // empty, and showMessage shows nothing.
    const bool failed = !message.isEmpty() || task->taskStatus() == DownloadTrackTaskInfo::Failed;
    DialogLogic &rows = m_chat->logic();
    for (int row = 0; row < rows.loadedMessageCount(); ++row) {
        const auto command = leaderCommandOf(rows.loadedMessageAtIndex(row));
        if (!command || command->commandType != IssueTrack || !command->leaderCommandData
            || command->leaderCommandData->isEmpty() || command->leaderCommandData->last().dataId != trackId)
            continue;
        if (failed) {
            showMessage(message);
            // Taking the failed task out of the manager lets a later tap get past the queue check
            // in downloadTrack.
            manager.removeDownloadForTaskOfTrack(trackId);
            continue;
        }
        showMessage(KRLocalizedString(QStringLiteral("轨迹下载完成")));
        // Checked again because the time may have run out during the download. The expiry goes
        // along with the track to the map overlays, and a track the store does not return is not
        // added.
        const std::optional<QDateTime> expiry = issuedTrackExpiry(*command);
        if (expiry && *expiry > platform::Clock::now()) {
            if (const KorvaTrackInfoPtr track = leaderStoredIssuedTrack(trackId))
                KRMapViewData::addTracksToCommonOverlays({track}, expiry);
        }
    }
    // Reloads after success and failure, so the command's cell is drawn again in both cases.
    if (m_chat->tableView())
        m_chat->tableView()->reloadData();
}
