#pragma once

#include "Platform/UI/Transitioning.h"
#include "Platform/UI/ViewController.h"

#include <QString>

#include <memory>

class QLabel;
class QPushButton;
class QSlider;

namespace platform {

class PlayerView;
class VideoEditorController;
class VideoExportSession;
class VideoPlayer;

class VideoEditorControllerDelegate
{
public:
    virtual ~VideoEditorControllerDelegate() = default;
    // The trimmed video, a new file the receiver owns.
    virtual void didSaveEditedVideoToPath(VideoEditorController *editor, const QString &path) = 0;
    virtual void didFailWithError(VideoEditorController *editor, const QString &error) = 0;
    // The delegate closes the editor (without a delegate it closes itself).
    virtual void videoEditorControllerDidCancel(VideoEditorController *editor) = 0;
};

// The system's video trimmer: the video with a start and an end handle below it, no longer
// apart than the maximum, and Save, which writes that part as a new MPEG-4 file in the
// temporary folder (FFmpeg, through VideoExportSession).
class VideoEditorController : public ViewController
{
    Q_OBJECT
public:
    enum class Quality { High = 0, Medium = 1, Low = 2 };

    explicit VideoEditorController(QObject *parent = nullptr);
    ~VideoEditorController() override;

    // Whether the file is a video this editor can read.
    static bool canEditVideoAtPath(const QString &path);

    VideoEditorControllerDelegate *delegate() const { return m_delegate.get(); }
    void setDelegate(VideoEditorControllerDelegate *delegate) { m_delegate.set(delegate); }
    QString videoPath() const { return m_videoPath; }
    void setVideoPath(const QString &path);
    // Seconds; 0: no limit.
    double videoMaximumDuration() const { return m_maximumDuration; }
    void setVideoMaximumDuration(double seconds);
    Quality videoQuality() const { return m_quality; }
    void setVideoQuality(Quality quality) { m_quality = quality; }

    // The part to keep, in seconds; moving one end past the maximum pulls the other along.
    double trimStart() const { return m_start; }
    double trimEnd() const { return m_end; }
    double videoDuration() const { return m_duration; }
    void setTrimRange(double start, double end);

    void save();
    void cancel();
    bool isSaving() const { return bool(m_export); }

    QPushButton *saveButton() const { return m_saveButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }
    QSlider *startSlider() const { return m_startSlider; }
    QSlider *endSlider() const { return m_endSlider; }
    QLabel *rangeLabel() const { return m_rangeLabel; }

protected:
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    void measure();
    void clampRange(bool startMoved);
    void showRange();
    void finishSave(const std::shared_ptr<VideoExportSession> &session);

    WeakDelegate<VideoEditorControllerDelegate> m_delegate;
    QString m_videoPath;
    double m_maximumDuration = 600;
    Quality m_quality = Quality::Medium;
    double m_duration = 0;
    double m_start = 0;
    double m_end = 0;
    std::unique_ptr<VideoPlayer> m_player;
    PlayerView *m_playerView = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QPushButton *m_saveButton = nullptr;
    QSlider *m_startSlider = nullptr;
    QSlider *m_endSlider = nullptr;
    QLabel *m_rangeLabel = nullptr;
    std::shared_ptr<VideoExportSession> m_export;
};

} // namespace platform
