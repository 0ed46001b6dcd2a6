/*
 * Builds a player model from the URL, title and cover when the view loads, gives it to a
 * KRZFPlayerView and starts playback at once. The player reports its back button through
 * zf_playerBackAction(), which closes the screen. A cover has to be set before the view loads,
 * because the model is filled in only there.
 */
#include "Media/Screens/Video/KRZFVideoPlayerViewController.h"

#include "Base/Images/VideoPreview.h"
#include "Controls/Screens/GlobalConfig.h"
#include "Controls/Style/Palette.h"

KRZFVideoPlayerViewController::KRZFVideoPlayerViewController(const QUrl &videoURL, const QString &videoTitle,
                                                             QObject *parent)
    : ViewController(parent)
    , m_videoURL(videoURL)
    , m_videoTitle(videoTitle)
{
}

KRZFVideoPlayerViewController::~KRZFVideoPlayerViewController() = default;

KRZFPlayerView *KRZFVideoPlayerViewController::playerView()
{
    if (!m_playerView) {
        m_playerView = new KRZFPlayerView(view());
        m_playerView->setObjectName(QStringLiteral("zfPlayerView"));
        m_playerView->setAlwaysBack(true);
        m_playerView->setDelegate(this);
    }
    return m_playerView;
}

void KRZFVideoPlayerViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    QWidget *root = view();
    root->setAutoFillBackground(true);
    QPalette palette = root->palette();
    palette.setColor(QPalette::Window, Palette::color(PaletteRole::Black));
    root->setPalette(palette);
    setupDataAndPlayVideo();
}

void KRZFVideoPlayerViewController::setupDataAndPlayVideo()
{
    KRZFPlayerModel model;
    model.title = m_videoTitle;
    model.videoURL = m_videoURL;
    model.fatherView = view();
    // With no picture and no file id, a remote URL gets no placeholder at all; a frame is read
    // only from a local file.
    if (!m_coverPic.isNull())
        model.placeholderImage = m_coverPic;
    else if (m_coverPicId != 0)
        model.placeholderImageFileId = m_coverPicId;
    else if (m_videoURL.isLocalFile())
        model.placeholderImage = VideoPreview::imageFromLocalVideoPath(m_videoURL.toLocalFile());

    KRZFPlayerView *player = playerView();
    player->setHasDownload(false);
    player->setHasPreviewView(true);
    player->setPlayerModel(model);
    player->autoPlayTheVideo();
}

void KRZFVideoPlayerViewController::viewDidLayoutSubviews()
{
    // Tests the member instead of calling playerView(), so a layout pass never creates the player.
    if (m_playerView)
        m_playerView->setGeometry(view()->rect());
}

void KRZFVideoPlayerViewController::viewWillDisappear(bool animated)
{
    ViewController::viewWillDisappear(animated);
    // Leaving before the player was made has nothing to reset.
    if (m_playerView)
        m_playerView->resetPlayer();
}

void KRZFVideoPlayerViewController::zf_playerBackAction()
{
    GlobalConfig::dismissView(*this);
}
