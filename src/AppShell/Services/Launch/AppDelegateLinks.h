#pragma once

#include "Base/Lifecycle/AppSocketLink.h"
#include "Base/Navigation/AppNavigation.h"

#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

namespace platform {
class ViewController;
}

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
