#pragma once

#include "Base/Tasks/LongTask.h"
#include "Feed/Services/Model/DynamicBaseInfo.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <memory>

class KorvaFileInfo;
using KorvaFileInfoPtr = std::shared_ptr<KorvaFileInfo>;

namespace platform {
class ViewController;
}

// Starting a new post from a screen, the same way everywhere: the log-in prompt without a user,
// else the photo-or-video sheet; album videos are compressed and must fit in 30 MiB, camera
// videos go as they are; then the compose screen with the pictures or the video file. One entry
// belongs to each screen that starts posts (a child of it); it holds the running compression
// and drops it with the screen.
class DynamicComposeEntry : public QObject
{
    Q_OBJECT
public:
    static constexpr quint64 kMaxVideoBytes = 31457280; // 30 MiB after compression; that many is accepted
    static constexpr int kMaxImagesCount = 6;
    static constexpr int kColumnNumber = 4;

    struct Options
    {
        // The compose screen's topic, when the post belongs to one.
        TagInfoPtr tagInfo;
        // 1: after publishing the compose screen goes on to the feed tabs; 0: it closes.
        qint64 issueCompletionAction = 1;
        // The sheet and the compose screen over the top-most presented screen instead of the
        // screen itself (a tab root that may have something presented over it).
        bool overTopPresentedScreen = false;
    };

    // The whole entry from `screen` with `options`; messages and the compression overlay show
    // on its view. Returns the screen's entry, null without a screen.
    static DynamicComposeEntry *start(platform::ViewController *screen, const Options &options);
    // With the default options: no topic, on to the feed tabs, the sheet over `screen`.
    static DynamicComposeEntry *start(platform::ViewController *screen);
    // The screen's entry, made on first use.
    static DynamicComposeEntry *entryOf(platform::ViewController *screen);

    const Options &options() const { return m_options; }
    void setOptions(const Options &options) { m_options = options; }
    platform::ViewController *screen() const;

    // The log-in check, then the sheet.
    void run();
    void showImageAndVideoPicker();
    // An album video: "视频压缩中" with its progress and a cancel while it is compressed, then
    // as addVideoWithURL. A new one replaces the one still running.
    void compressAlbumVideo(const QUrl &video);
    bool isCompressing() const { return m_compression && !m_compression->currentState().isFinished(); }
    LongTaskPtr compressionTask() const { return m_compression; }
    // A compressed video: refused above kMaxVideoBytes, else composed.
    void addVideoWithURL(const QUrl &video);
    // The compose screen with pictures (when the list is not empty) or one video file.
    void showEditDynamicVCWith(const QList<QImage> &images, const KorvaFileInfoPtr &file);

    ~DynamicComposeEntry() override;

private:
    explicit DynamicComposeEntry(platform::ViewController *screen);
    platform::ViewController *host() const;
    void videoCompressed(const QUrl &output);

    QPointer<platform::ViewController> m_screen;
    Options m_options;
    LongTaskPtr m_compression;
};
