/*
 * Static calls without state of their own: playing, stopping and asking all reach the one shared
 * player, so stop() also ends a voice started elsewhere through that player.
 */
#include "Points/Screens/Attachments/PointMediaPlayback.h"

#include "Media/Services/Voice/AudioHelper.h"
#include "Media/Kit/Voice/VoicePlayer.h"

#include <QFile>

double PointMediaPlayback::getAudioDurationAtPath(const QString &path)
{
    return AudioHelper::getAudioDurationAtPath(path, AudioHelper::kAmrFileType);
}

bool PointMediaPlayback::playSoundAtPath(const QString &path)
{
    return VoicePlayer::sharedInstance().playAtPath(path);
}

void PointMediaPlayback::stop()
{
    VoicePlayer::sharedInstance().stop();
}

bool PointMediaPlayback::isPlaying()
{
    return VoicePlayer::sharedInstance().isPlaying();
}
