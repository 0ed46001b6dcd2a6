#pragma once

#include "Media/Kit/Video/KRZFPlayerView.h"
#include "Platform/UI/ViewController.h"

#include <QImage>
#include <QString>
#include <QUrl>

// Plays one video full screen, a file on this machine or the file server's download address,
// with a cover before it plays: the given picture, else the file server's picture of
// `coverPicId`, else (for a file) a frame of the video. Presented; closes on the player's back.
class KRZFVideoPlayerViewController : public platform::ViewController, public KRZFPlayerViewDelegate
{
    Q_OBJECT
public:
    KRZFVideoPlayerViewController(const QUrl &videoURL, const QString &videoTitle, QObject *parent = nullptr);
    ~KRZFVideoPlayerViewController() override;

    QUrl videoURL() const { return m_videoURL; }
    QString videoTitle() const { return m_videoTitle; }
    QImage coverPic() const { return m_coverPic; }
    void setCoverPic(const QImage &cover) { m_coverPic = cover; }
    qint64 coverPicId() const { return m_coverPicId; }
    void setCoverPicId(qint64 fileId) { m_coverPicId = fileId; }

    // Made on first use.
    KRZFPlayerView *playerView();

    // Portrait and both landscapes, never upside down; the screen itself does not turn.
    static bool shouldAutorotate() { return false; }
    enum Orientation { Portrait = 1 << 1, PortraitUpsideDown = 1 << 2, LandscapeLeft = 1 << 4, LandscapeRight = 1 << 3 };
    static int supportedInterfaceOrientations() { return Portrait | LandscapeLeft | LandscapeRight; }

    void zf_playerBackAction() override;

protected:
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    void setupDataAndPlayVideo();

    QUrl m_videoURL;
    QString m_videoTitle;
    QImage m_coverPic;
    qint64 m_coverPicId = 0;
    KRZFPlayerView *m_playerView = nullptr;
};
