/*
 * Decodes a voice file whole, then either counts its frames or hands the samples to the shared
 * player as one channel. A file that cannot be read takes the same failure path as one that cannot
 * be decoded. Videos go to a replaceable opener or, without one, to the desktop.
 */
#include "Points/Attachments/PointMediaPlayback.h"

#include "Platform/Device/AudioPlayer.h"
#include "Tools/Multimedia/AmrDecoder.h"

#include <QDesktopServices>
#include <QFile>

namespace {

PointMediaPlayback::VideoOpener &videoOpener()
{
    static PointMediaPlayback::VideoOpener opener;
    return opener;
}

AmrPcm decodeFile(const QString &path)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        AmrPcm failed;
        failed.error = QStringLiteral("unreadable");
        return failed;
    }
    return AmrDecoder::decode(file);
}

} // namespace

double PointMediaPlayback::getAudioDurationAtPath(const QString &path)
{
    const AmrPcm pcm = decodeFile(path);
    // 250 frames give 250 * 0.02 = 5 seconds.
    return pcm.ok() ? pcm.frameCount * 0.02 : 0;
}

bool PointMediaPlayback::playSoundAtPath(const QString &path)
{
    const AmrPcm pcm = decodeFile(path);
    if (!pcm.ok() || pcm.samples.isEmpty())
        return false;
    return platform::AudioPlayer::sharedPlayer().playPcm(pcm.samples, platform::PcmFormat{AmrFormat::kSampleRate, 1});
}

void PointMediaPlayback::stop()
{
    platform::AudioPlayer::sharedPlayer().stop();
}

bool PointMediaPlayback::isPlaying()
{
    return platform::AudioPlayer::sharedPlayer().isPlaying();
}

bool PointMediaPlayback::playVideo(const QUrl &file)
{
    // Checked before either way of opening, so a replacement opener is not given a remote or
    // missing file.
    if (!file.isLocalFile() || !QFile::exists(file.toLocalFile()))
        return false;
    if (videoOpener())
        return videoOpener()(file);
    return QDesktopServices::openUrl(file);
}

void PointMediaPlayback::setVideoOpener(VideoOpener opener)
{
    // An empty function brings the desktop's player back.
    videoOpener() = std::move(opener);
}
