/*
 * Shows one video at a time under a stack of sibling widgets: the picture at the bottom, then two
 * bars, a centre button and a failure line. setPlayerModel() places the view, makes a fresh player
 * and picks the cover; autoPlayTheVideo() or the centre button then starts playback. From there
 * the player's signals drive the screen: time and duration changes refresh the clock and slider,
 * rate changes swap the icon and show or hide the controls. m_player is null before the first
 * model and after resetPlayer(), so code that uses it tests it or makes one first.
 */
#include "Media/Kit/Video/KRZFPlayerView.h"

#include "Controls/Icons/Icons.h"
#include "Controls/Style/Palette.h"
#include "Controls/Views/KRImageLoader.h"
#include "Platform/Device/VideoPlayback.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/PlayerView.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>

#include <cmath>

namespace {

constexpr int kZfTopBarHeight = 44;
constexpr int kZfBottomBarHeight = 44;
constexpr int kZfPlaySize = 64;
// The slider moves in tenths of a second.
constexpr int kZfSliderSteps = 10;

// Fractions are cut off and negative times count as zero, so 65.9 gives "01:05". Minutes are not
// folded into hours: 3725 seconds gives "62:05".
QString zfClockText(double seconds)
{
    const qint64 whole = qint64(std::max(0.0, seconds));
    return QStringLiteral("%1:%2").arg(whole / 60, 2, 10, QLatin1Char('0')).arg(whole % 60, 2, 10, QLatin1Char('0'));
}

QWidget *makeZfBar(QWidget *parent)
{
    auto *bar = new QWidget(parent);
    // A child widget does not paint its Window colour by itself; without this the dimming colour
    // set below would not show.
    bar->setAutoFillBackground(true);
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Window, Palette::color(PaletteRole::DimmingPhoto));
    palette.setColor(QPalette::WindowText, Palette::color(PaletteRole::OnBrand));
    bar->setPalette(palette);
    return bar;
}

QPushButton *makeZfIconButton(QWidget *parent, const QString &name)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(name);
    button->setFlat(true);
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    return button;
}

} // namespace

KRZFPlayerView::KRZFPlayerView(QWidget *parent)
    : QWidget(parent)
{
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Palette::color(PaletteRole::Black));
    setPalette(palette);

    m_picture = new platform::PlayerView(this);
    // The picture covers the whole view and receives the taps first; eventFilter() passes their
    // releases on to mouseReleaseEvent().
    m_picture->installEventFilter(this);

    m_topBar = makeZfBar(this);
    m_backButton = makeZfIconButton(m_topBar, QStringLiteral("zfPlayerBack"));
    m_backButton->setIcon(QIcon(QPixmap::fromImage(Icons::image(IconId::Back, 28, PaletteRole::OnBrand))));
    m_backButton->setIconSize(QSize(28, 28));
    connect(m_backButton, &QPushButton::clicked, this, &KRZFPlayerView::backAction);
    m_titleLabel = new QLabel(m_topBar);
    m_titleLabel->setObjectName(QStringLiteral("zfPlayerTitle"));

    m_playButton = makeZfIconButton(this, QStringLiteral("zfPlayerPlay"));
    m_playButton->setIconSize(QSize(kZfPlaySize, kZfPlaySize));
    connect(m_playButton, &QPushButton::clicked, this, &KRZFPlayerView::playOrPause);

    m_bottomBar = makeZfBar(this);
    m_timeLabel = new QLabel(m_bottomBar);
    m_timeLabel->setObjectName(QStringLiteral("zfPlayerTime"));
    m_slider = new QSlider(Qt::Horizontal, m_bottomBar);
    m_slider->setObjectName(QStringLiteral("zfPlayerSlider"));
    // While this is set, updateClock() leaves the slider alone, so the running video cannot pull
    // the handle from under the finger.
    connect(m_slider, &QSlider::sliderPressed, this, [this] { m_sliding = true; });
    connect(m_slider, &QSlider::sliderReleased, this, [this] {
        // Cleared before the seek, so that a time change the seek brings about can already place
        // the slider. A value of 125 seeks to 12.5 s.
        m_sliding = false;
        if (m_player)
            m_player->seek(m_slider->value() / double(kZfSliderSteps));
    });

    m_failureLabel = new QLabel(this);
    m_failureLabel->setObjectName(QStringLiteral("zfPlayerFailure"));
    m_failureLabel->setAlignment(Qt::AlignCenter);
    m_failureLabel->setWordWrap(true);
    m_failureLabel->setPalette(m_topBar->palette());
    m_failureLabel->hide();

    // With no player yet these give the play icon, a clock of "00:00 / 00:00" and a slider range
    // of 0 to 0.
    updatePlayIcon();
    updateClock();
}

KRZFPlayerView::~KRZFPlayerView()
{
    KRImageLoader::sharedLoader().cancel(this);
}

void KRZFPlayerView::setPlayerModel(const KRZFPlayerModel &model)
{
    m_model = model;
    if (model.fatherView) {
        // setParent() hides a widget even if it was visible, hence the show() after it. A null
        // father view leaves the view where it is.
        setParent(model.fatherView);
        setGeometry(model.fatherView->rect());
        show();
    }
    m_titleLabel->setText(model.title);
    m_failureLabel->hide();
    makePlayer();
    // The cover of the model before may still be loading: it must not cover this one's.
    KRImageLoader::sharedLoader().cancel(this);
    // A ready picture wins over a file id, and id 0 means there is none. With neither, a null
    // image clears the cover left by the model before.
    if (!model.placeholderImage.isNull()) {
        setCover(model.placeholderImage);
    } else if (model.placeholderImageFileId != 0) {
        // The picture arrives later, perhaps after this view is gone; the guarded pointer is then
        // null and the result is dropped.
        QPointer<KRZFPlayerView> self(this);
        KRImageLoader::sharedLoader().loadFileImage(
            this, model.placeholderImageFileId, 0,
            [self](const QImage &image) {
                if (self)
                    self->setCover(image);
            },
            {});
    } else {
        setCover(QImage());
    }
}

void KRZFPlayerView::makePlayer()
{
    // Each call starts over with a new player, so the connections below are made anew; those of
    // the old player end with it.
    m_player = platform::VideoPlayer::create();
    m_picture->setPlayer(m_player.get());
    platform::VideoPlayer *player = m_player.get();
    connect(player, &platform::VideoPlayer::timeChanged, this, &KRZFPlayerView::updateClock);
    connect(player, &platform::VideoPlayer::durationChanged, this, &KRZFPlayerView::updateClock);
    connect(player, &platform::VideoPlayer::rateChanged, this, [this] {
        updatePlayIcon();
        // Controls stay while paused; they fade once the picture runs.
        if (m_player && !m_player->isPlaying())
            showControls(true);
    });
    connect(player, &platform::VideoPlayer::playedToEnd, this, [this] {
        // m_player is already null while reset() destroys the player, so a signal raised at that
        // moment must not go through it.
        if (m_player)
            m_player->seek(0);
        showControls(true);
    });
    connect(player, &platform::VideoPlayer::failed, this, [this] {
        m_failureLabel->setText(KRLocalizedString(QStringLiteral("视频加载失败")));
        m_failureLabel->show();
        layoutControls();
    });
    // Set after the connections, so that a duration or failure reported while the source opens
    // reaches the handlers above.
    player->setSource(m_model.videoURL);
    updateClock();
}

void KRZFPlayerView::setCover(const QImage &image)
{
    m_cover = image;
    m_picture->setPlaceholderImage(image);
}

void KRZFPlayerView::autoPlayTheVideo()
{
    // After resetPlayer() the model is still kept, so playback can begin again from its URL
    // without another setPlayerModel().
    if (!m_player)
        makePlayer();
    m_player->play();
}

void KRZFPlayerView::resetPlayer()
{
    if (!m_player)
        return;
    m_player->stop();
    // The picture was handed a plain pointer, so it is detached before the player is destroyed.
    m_picture->setPlayer(nullptr);
    m_player.reset();
    updatePlayIcon();
}

void KRZFPlayerView::playOrPause()
{
    if (!m_player)
        return;
    if (m_player->isPlaying()) {
        m_player->pause();
        return;
    }
    // Play at the very end would have nothing left to run, so it starts over: at 30 s of 30 s it
    // first seeks to 0. A duration of 0 is not taken for an end.
    if (m_player->duration() > 0 && m_player->currentTime() >= m_player->duration())
        m_player->seek(0);
    m_player->play();
}

void KRZFPlayerView::backAction()
{
    if (m_delegate)
        m_delegate->zf_playerBackAction();
}

void KRZFPlayerView::showControls(bool shown)
{
    // Remembered for the next tap, which flips this value while the video plays. The failure line
    // is not one of the controls and stays as it is.
    m_controlsShown = shown;
    m_topBar->setVisible(shown);
    m_bottomBar->setVisible(shown);
    m_playButton->setVisible(shown);
}

void KRZFPlayerView::updateClock()
{
    const double duration = m_player ? m_player->duration() : 0;
    const double now = m_player ? m_player->currentTime() : 0;
    m_timeLabel->setText(zfClockText(now) + QStringLiteral(" / ") + zfClockText(duration));
    if (!m_sliding) {
        // Keeps these moves from being announced as value changes to whoever listens to
        // positionSlider(). The range goes first because a slider clamps its value: for 12.5 s of
        // 30 s the maximum must be 300 before 125 can hold.
        const QSignalBlocker block(m_slider);
        m_slider->setRange(0, int(std::lround(duration * kZfSliderSteps)));
        m_slider->setValue(int(std::lround(now * kZfSliderSteps)));
    }
}

void KRZFPlayerView::updatePlayIcon()
{
    const bool playing = m_player && m_player->isPlaying();
    const IconId icon = playing ? IconId::AudioPause : IconId::VideoPlay;
    m_playButton->setIcon(QIcon(QPixmap::fromImage(Icons::image(icon, kZfPlaySize, PaletteRole::OnBrand))));
    // Only hides, never shows: bringing the controls back is left to the callers, so a refresh
    // without a running video changes the icon alone.
    if (playing)
        showControls(false);
}

void KRZFPlayerView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutControls();
}

void KRZFPlayerView::layoutControls()
{
    const int w = width(), h = height();
    m_picture->setGeometry(rect());
    m_topBar->setGeometry(0, 0, w, kZfTopBarHeight);
    m_backButton->setGeometry(4, 0, kZfTopBarHeight, kZfTopBarHeight);
    // The title leaves 52 pixels free on both sides, so it stays centred although only the left
    // side has a button: at a width of 400 it spans 52 to 348. Here and below, max() keeps a
    // narrow view from giving a negative width.
    m_titleLabel->setGeometry(kZfTopBarHeight + 8, 0, std::max(0, w - 2 * kZfTopBarHeight - 16), kZfTopBarHeight);
    m_playButton->setGeometry((w - kZfPlaySize) / 2, (h - kZfPlaySize) / 2, kZfPlaySize, kZfPlaySize);
    m_bottomBar->setGeometry(0, h - kZfBottomBarHeight, w, kZfBottomBarHeight);
    m_timeLabel->setGeometry(12, 0, 110, kZfBottomBarHeight);
    m_slider->setGeometry(128, 0, std::max(0, w - 140), kZfBottomBarHeight);
    // Starts 8 pixels below the play button: at a height of 300 the button ends at 182 and this
    // line begins at 190.
    m_failureLabel->setGeometry(16, h / 2 + kZfPlaySize / 2 + 8, std::max(0, w - 32), 48);
    // Raised in this order, the failure line ends on top and the picture below everything.
    m_topBar->raise();
    m_bottomBar->raise();
    m_playButton->raise();
    m_failureLabel->raise();
}

// A tap on the picture brings the controls back, or hides them while the video runs.
void KRZFPlayerView::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    if (m_player && m_player->isPlaying())
        showControls(!m_controlsShown);
    else
        showControls(true);
}

bool KRZFPlayerView::eventFilter(QObject *watched, QEvent *event)
{
    // The release is consumed here. Left to the picture, an ignored release would travel up to
    // this parent and flip the controls a second time.
    if (event->type() == QEvent::MouseButtonRelease && watched == m_picture) {
        mouseReleaseEvent(static_cast<QMouseEvent *>(event));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
