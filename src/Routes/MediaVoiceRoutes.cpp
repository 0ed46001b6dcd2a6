/*
 * Installs the voice recording and playback routes. Both open popups that show themselves, so the
 * starting screen passed in is ignored.
 */
#include "Routes/MediaRouteGroups.h"

#include "Base/Navigation/AppRoutes.h"
#include "Media/Voice/AudioHelper.h"
#include "Media/Voice/PlaySoundView.h"
#include "Media/Voice/RecordingView.h"
#include "Platform/Foundation/Localization.h"
#include "Routes/RouteSupport.h"

using platform::keytext::text;

void installMediaVoiceRoutes(AppRoutes &routes)
{
    routes.openVoiceRecording.install([](platform::ViewController *, std::function<void(const QByteArray &, const QString &)> recorded,
                                         std::function<void(const QString &)> failed) {
        auto *popup = new RecordingView(text("录音"), QString(), text("取消"), text("完成"));
        // The handlers are in place before the popup appears, so a result cannot arrive ahead of
        // them.
        popup->setResultHandlers(std::move(recorded), std::move(failed));
        popup->show();
    });
    routes.openVoicePlayback.install([](platform::ViewController *, const QString &path) {
        auto *popup = new PlaySoundView(text("正在播放录音文件"), QString(), text("关闭"), QString());
        // The duration is read from the file as AMR and set before showing, so the popup has its
        // time when it appears; playback starts last.
        popup->setTime(AudioHelper::getAudioDurationAtPath(path, AudioHelper::kAmrFileType));
        popup->show();
        popup->playSoundAtPath(path);
    });
}
