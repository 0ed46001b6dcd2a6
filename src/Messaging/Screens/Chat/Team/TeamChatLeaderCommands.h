#pragma once

#include "Messaging/Services/Messages/KorvaIMMessage.h"
#include "Tracks/Services/Backup/TrackDownloadManager.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>

class DialogViewController;
class KorvaIMTeamInfo;
class MessageSubTeamLeaderCommand;
class TeamAssistObject;

// What a tap on a leader command message of a team chat does: the invitation to share turns
// the user's sharing on for the team, the invitation to load puts the team on the main map,
// an issued track is queued for download and, once stored, shown on every map until the
// command ends. Issued points need nothing here: the loaded team shows them.
class TeamChatLeaderCommands : public QObject, public TrackDownloadManagerDelegate
{
    Q_OBJECT
public:
    enum CommandType : quint64 { ShareLocation = 1, LoadOnMap = 2, IssueTrack = 3, IssuePoints = 4 };

    explicit TeamChatLeaderCommands(DialogViewController *chat);
    ~TeamChatLeaderCommands() override;

    void didTapLeaderCommandMessage(const KorvaIMMessagePtr &message);

    // The end of an issued track's validity: its last item's end, in whole seconds; none
    // without items.
    static std::optional<QDateTime> issuedTrackExpiry(const MessageSubTeamLeaderCommand &command);

    void didFinishDownloadForTask(TrackDownloadManager &manager, const DownloadTrackTaskInfoPtr &task,
                                  const QString &message) override;

private:
    std::shared_ptr<KorvaIMTeamInfo> team() const;
    void shareLocation(const std::shared_ptr<KorvaIMTeamInfo> &team);
    // What the chat shows of the answer; the accepted share is recorded before, chat or not.
    void shareAnswered(qint32 code, const QString &text);
    void loadOnMap(const std::shared_ptr<KorvaIMTeamInfo> &team);
    void downloadTrack(const std::shared_ptr<KorvaIMTeamInfo> &team, const MessageSubTeamLeaderCommand &command);
    void showMessage(const QString &text) const;

    QPointer<DialogViewController> m_chat;
    std::unique_ptr<TeamAssistObject> m_assistObject;
    bool m_observingDownloads = false;
};
