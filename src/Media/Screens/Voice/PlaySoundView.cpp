/*
 * Builds a popup card with a speaker animation, an elapsed clock and the voice's length, plays the
 * voice and closes itself. Two repeating timers made during construction drive the animation and
 * the clock. Closing by itself takes one of two routes: with a length from setTime, the clock tick
 * that reaches it; without one, the player's finish notification. Both end in removePlaySoundView,
 * while the cancel button also stops the voice. playSoundAtPath fills in the displayed length but
 * leaves the closing time to setTime.
 */
#include "Media/Screens/Voice/PlaySoundView.h"

#include "Controls/Style/Palette.h"
#include "Media/Services/Voice/AudioHelper.h"
#include "Media/Kit/Voice/VoicePlayer.h"
#include "Media/Screens/Voice/VoicePopupParts.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Timer.h"
#include "Platform/UI/ImageView.h"

#include <QLabel>

#include <cmath>

namespace {

using platform::keytext::text;

} // namespace

PlaySoundView::PlaySoundView(const QString &title, const QString &message, const QString &cancelButtonTitle,
                             const QString &otherButtonTitle)
    : QXAlertView(title, message, cancelButtonTitle, otherButtonTitle)
{
    initialSetupPlayer();
}

PlaySoundView::~PlaySoundView()
{
    // The observer's lambda holds this, so it must not outlive the popup.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

void PlaySoundView::initialSetupPlayer()
{
    setCancelButtonAction([this](AlertView *) { cancelButtonClickedOnAlertView(); });

    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("PlaySoundView"));
    content->setFixedSize(int(kCardWidth), 96);
    m_imageView = new platform::ImageView(content);
    m_imageView->setContentMode(platform::ImageView::ContentMode::Center);
    m_imageView->setGeometry((content->width() - 44) / 2, 8, 44, 44);
    m_imageView->setImage(voice_popup::speakerFrame(2));
    m_recordTimeLab = voice_popup::label(content, QRect(0, 58, content->width() / 2 - 4, 28), 20, PaletteRole::Text);
    m_recordTimeLab->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_recordTimeLab->setText(QStringLiteral("00:00"));
    auto *slash = voice_popup::label(content, QRect(content->width() / 2 - 4, 58, 8, 28), 20, PaletteRole::SecondaryText);
    slash->setText(QStringLiteral("/"));
    m_soundTimeLab = voice_popup::label(content, QRect(content->width() / 2 + 4, 58, content->width() / 2 - 4, 28), 20, PaletteRole::SecondaryText);
    m_soundTimeLab->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setContentView(content);

    // One cycle of the three frames a second.
    m_animationTimer = std::make_unique<platform::Timer>();
    // The counter is raised before use, so the first tick shows frame 1; the frame 2 set above
    // stands until then.
    m_animationTimer->start(1.0 / 3, true, [this] { m_imageView->setImage(voice_popup::speakerFrame(++m_animationFrame)); },
                            platform::RunLoopMode::Common);
    m_startDate = platform::Clock::now();
    // The clock counts from construction, not from the start of playback.
    m_startTime = platform::Clock::currentTime();
    m_countTimer = std::make_unique<platform::Timer>();
    m_countTimer->start(1, true, [this] { recordSpendTime(); }, platform::RunLoopMode::Common);
    setThePlayTime(m_time);
}

void PlaySoundView::setTime(double seconds)
{
    // A negative length becomes 0, which counts as unknown.
    m_time = qMax(0.0, seconds);
}

void PlaySoundView::playSoundAtPath(const QString &path)
{
    setThePlayTime(AudioHelper::getAudioDurationAtPath(path, AudioHelper::kAmrFileType));
    VoicePlayer &player = VoicePlayer::sharedInstance();
    m_playing = player.playAtPath(path);
    // A voice whose length is unknown ends the popup when it has been heard to its end.
    platform::NotificationCenter::defaultCenter().addObserver(
        this, VoicePlayer::kDidFinishPlayNotification, nullptr, [this](const platform::Notification &) {
            // Clearing the flag while reading it makes a second notification do nothing, as does
            // one that arrives when playback never started.
            const bool wasPlaying = std::exchange(m_playing, false);
            if (wasPlaying && m_time <= 0)
                removePlaySoundView();
        });
}

void PlaySoundView::setThePlayTime(double seconds)
{
    // Whole hours are dropped: 3725.8 s becomes 3725, then 125, shown as 02:05.
    m_soundTimeLab->setText(computeTimeString(qint64(seconds) % 3600));
}

QString PlaySoundView::computeTimeString(qint64 seconds)
{
    seconds = qMax<qint64>(0, seconds);
    return QStringLiteral("%1:%2").arg(seconds / 60, 2, 10, QLatin1Char('0')).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

void PlaySoundView::recordSpendTime()
{
    // The small addend keeps a tick that lands a hair early, such as at 2.9999999 s, from being
    // floored to 2. A length of 3.4 s closes the popup on the tick that counts 4.
    const qint64 elapsed = qint64(std::floor(platform::Clock::currentTime() - m_startTime + 1e-6));
    m_recordTimeLab->setText(computeTimeString(elapsed));
    // Without a length there is no time to close at.
    if (m_time > 0 && m_time <= double(elapsed))
        removePlaySoundView();
}

bool PlaySoundView::isTiming() const
{
    return m_countTimer && m_countTimer->isValid();
}

void PlaySoundView::stopTiming()
{
    m_countTimer.reset();
    m_animationTimer.reset();
}

void PlaySoundView::removePlaySoundView()
{
    // The voice has reached its end: it is not stopped here.
    stopTiming();
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    dismiss();
}

void PlaySoundView::cancelButtonClickedOnAlertView()
{
    stopTiming();
    // The observer goes before the stop, so that a finish notification raised by stopping cannot
    // reach this popup. The player is shared, so the flag limits the stop to a voice this popup
    // started and has not heard finish.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    if (std::exchange(m_playing, false))
        VoicePlayer::sharedInstance().stop();
}
