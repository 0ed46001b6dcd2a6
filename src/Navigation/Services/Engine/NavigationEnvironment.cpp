#include "Navigation/Services/Engine/NavigationEnvironment.h"

#include "Base/Lifecycle/ServiceAlerts.h"
#include "Base/Network/InternetReachability.h"
#include "Platform/Device/AudioPlayer.h"
#include "Platform/Device/Vibration.h"
#include "Platform/Foundation/Dispatch.h"
#include "Media/Services/Codec/AmrDecoder.h"

#include <QLoggingCategory>
#include <QPointer>

Q_LOGGING_CATEGORY(lcNavigationEnvironment, "pendari.navigation.environment")

namespace {

// A plain card with one button, whose tap takes it away.
QObject *messageAlert(const QString &message)
{
    return ServiceAlerts::show({QString(), message, {{QStringLiteral("确定"), ServiceAlert::Button::Role::Cancel, {}, {}}},
                                ServiceAlert::Look::Card});
}

// Decoded in memory and played straight from there: no temporary WAV to leave behind.
bool playVoiceFile(const QString &path)
{
    // A new voice supersedes the last, even when it cannot be played itself.
    platform::AudioPlayer &player = platform::AudioPlayer::sharedPlayer();
    player.stop();
    const AmrPcm voice = AmrDecoder::decodeFile(path);
    if (!voice.ok()) {
        qCWarning(lcNavigationEnvironment).noquote() << "voice not played:" << voice.error;
        return false;
    }
    if (!voice.stopReason.isEmpty())
        qCInfo(lcNavigationEnvironment).noquote() << path << voice.stopReason;
    if (voice.frameCount == 0) {
        qCWarning(lcNavigationEnvironment).noquote() << "voice not played:" << path << "holds no speech";
        return false;
    }
    // The player logs why it cannot play, and a machine without speakers only once.
    return player.playPcm(voice.samples, {AmrFormat::kSampleRate, 1});
}

} // namespace

NavigationEnvironment NavigationEnvironment::defaults()
{
    NavigationEnvironment environment;
    environment.recordingStatus = [] { return 0; };
    environment.isInternetReachable = [] {
        return InternetReachability().currentReachabilityStatus() != InternetReachability::NotReachable;
    };
    environment.playVibration = [] { platform::Vibration::vibrate(); };
    environment.playVoiceAtPath = &playVoiceFile;
    environment.showMessage = [](const QString &message) -> QObject * { return messageAlert(message); };
    environment.showMessageForDuration = [](const QString &message, double seconds) {
        QPointer<QObject> alert = messageAlert(message);
        platform::Dispatch::after(seconds, [alert] {
            if (alert)
                alert->deleteLater();
        });
    };
    return environment;
}
