#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class KorvaTrackData;
using KorvaTrackDataPtr = std::shared_ptr<KorvaTrackData>;

namespace platform {
class ViewController;
}

// The track information editor's completion: the track data and whether it was saved.
using TrackInfoEditCompletion = std::function<void(const KorvaTrackDataPtr &trackData, bool saved)>;

// The message socket as the application delegate uses it: the keep-alive, the connection on
// becoming active and its closing on resigning. The socket session installs itself here.
class AppSocketLink
{
public:
    virtual ~AppSocketLink() = default;
    // The moment of the last successful send; nothing before the first one.
    virtual std::optional<QDateTime> lastCommunication() const = 0;
    // Sends a command with no body and no response callback.
    virtual void sendData(const QByteArray &data, quint16 command) = 0;
    // Connects; the completion may run on the socket's own thread.
    virtual void socketConnect(std::function<void(bool opened)> completion) = 0;
    virtual void closeSocket() = 0;
};

// What the delegate asks of subsystems that join the launch later. An empty entry answers as
// the subsystem would while idle: nobody logged in, nothing recording, nothing navigating.
struct AppDelegateLinks
{
    std::shared_ptr<AppSocketLink> socket;
    std::function<bool()> hasLoggedIn;
    std::function<qint64()> loggedInUserId;
    // Recording status: 0 idle, 1 paused, 2 running, 3 auto-paused.
    std::function<int()> recordingStatus;
    // Navigation status: 1 while navigating.
    std::function<int()> navigationStatus;
    std::function<bool()> mapDownloaderHasUnFinishedTask;
    // Unread chat messages and device packets shown on the icon badge.
    std::function<int()> unreadBadgeCount;
    // The link router: handles a URL handed to the application.
    std::function<bool(const QUrl &url, const QString &sourceApplication)> handleOpenUrl;
    // Posts a local notification at once (body, sound name; empty sound is the default).
    std::function<void(const QString &body, const QString &sound)> fireLocalNotification;
    // Screens of other subsystems the navigation operations open; without one a placeholder
    // screen with the screen's title shows.
    std::function<platform::ViewController *()> makeMyTrackList;
    std::function<platform::ViewController *(const KorvaTrackDataPtr &, TrackInfoEditCompletion)> makeTrackInfoEditor;
};
