/*
 * The constructor runs setupView(), whose empty body leaves player, layer, cover and button
 * pointers null.
 */
#include "Media/Screens/Video/KRSimpleVideoPlayer.h"

#include "Platform/Device/VideoPlayback.h"

KRSimpleVideoPlayer::KRSimpleVideoPlayer(QWidget *parent)
    : QWidget(parent)
{
    setupView();
}

KRSimpleVideoPlayer::~KRSimpleVideoPlayer() = default;

void KRSimpleVideoPlayer::setupView()
{
}

void KRSimpleVideoPlayer::play()
{
}
