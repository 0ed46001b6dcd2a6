#pragma once

#include "Platform/Foundation/Shared.h"
#include "Tracks/Services/Cloud/TrackMessageNotice.h"

#include <QByteArray>
#include <QObject>

#include <functional>
#include <optional>

class KorvaneIMPackageSend;

// Turns the track pushes of the message socket (module T: 13, 23, 33, 37) into notices for
// the user's message list. Prepared at start-up and on login when a user is logged in,
// stopped on sign-out; while stopped, track pushes are ignored.
class TrackBusinessHandler : public QObject
{
public:
    static constexpr quint8 kModule = 'T';
    enum Operation : quint8 { PraiseTrackPush = 13, CommentTrackPush = 23, PraiseAlbumPush = 33, CollectTrackPush = 37 };

    // Who takes the notices (stores them, tells the message list, alerts the user); start-up
    // installs it. It may be called on the socket's thread.
    using MessageReceiver = std::function<void(const TrackMessageNotice &notice)>;
    static void setMessageReceiver(MessageReceiver receiver);
    static bool hasMessageReceiver();

    TrackBusinessHandler();
    ~TrackBusinessHandler() override;

    // Dropped at the sign-out while the application runs: off the main thread it is reached
    // through hold(), which keeps it alive for the call.
    static constexpr bool kSharedReleasedAtRuntime = true;
    static platform::Shared<TrackBusinessHandler>::Hold hold();

    static TrackBusinessHandler &sharedInstance();
    static bool isPrepared();
    // Observes the pushes; a second call does not observe twice.
    void prepareForHandle();
    // Drops the shared handler, and with it its observation.
    static void stopHandler();

    void revceiveSeverPushHandle(const KorvaneIMPackageSend &push);
    // The notice a push makes; nothing for another module or an unknown operation.
    static std::optional<TrackMessageNotice> noticeFromPush(quint16 command, const QByteArray &userData);

private:
    static void deliver(const KorvaneIMPackageSend &push);
};
