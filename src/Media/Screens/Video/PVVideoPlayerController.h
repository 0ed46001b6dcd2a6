#pragma once

#include "Base/Tasks/LongTask.h"
#include "Platform/Device/PhotoLibrary.h"
#include "Platform/UI/VideoEditorController.h"
#include "Platform/UI/ViewController.h"

#include <QImage>
#include <QPointer>
#include <QUrl>

#include <memory>

class PVImagePickerController;
class QPushButton;
class QWidget;

namespace platform {
class PlayerView;
class VideoPlayer;
}

// The video preview of the photo and video picker: plays the tapped video full screen and, on
// done, hands it back through the picker once it fits the picker's length limits. A library
// video is first exported to a temporary MPEG-4 file of its own; a video that is too long may
// be trimmed to the maximum in the video editor and is measured again.
//
// Pushed onto the picker's navigation stack by the grid, which sets the model first.
class PVVideoPlayerController : public platform::ViewController, public platform::VideoEditorControllerDelegate
{
    Q_OBJECT
public:
    explicit PVVideoPlayerController(QObject *parent = nullptr);
    ~PVVideoPlayerController() override;

    const platform::PhotoAsset &model() const { return m_model; }
    void setModel(const platform::PhotoAsset &model);

    // Read for tests and the picker's grid.
    QImage cover() const { return m_cover; }
    QUrl videoURL() const { return m_videoURL; }
    QUrl hadEditedVieoURL() const { return m_hadEditedVieoURL; }
    platform::VideoPlayer *player() const { return m_player.get(); }
    QPushButton *playButton() const { return m_playButton; }
    QWidget *toolBar() const { return m_toolBar; }
    QPushButton *doneButton() const { return m_doneButton; }
    platform::VideoEditorController *videoEditor() const { return m_editor; }
    // The export of the last Done, with its share and a cancel.
    LongTaskPtr exportTask() const { return m_exportTask; }
    bool isPlaying() const;

    void playButtonClick();
    void pausePlayerAndShowNaviBar();
    void doneButtonClick();
    void backVC();

    // The length check with the whole seconds and the file measured.
    void exameVideoDurationAndShowVideoEditorControllerWith(qint64 seconds, const QUrl &videoURL);

    // The editor's answers.
    void didSaveEditedVideoToPath(platform::VideoEditorController *editor, const QString &path) override;
    void didFailWithError(platform::VideoEditorController *editor, const QString &error) override;
    void videoEditorControllerDidCancel(platform::VideoEditorController *editor) override;

    // Where exports go: "tempLiberaryVideo" in the temporary folder, one new file each time.
    static QString tempVideoFolder();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    PVImagePickerController *imagePicker() const;
    void configMoviePlayer();
    void setPlayerWith(const QUrl &source);
    void configPlayButton();
    void configBottomToolBar();
    void layoutControls();
    void setBarsHidden(bool hidden);
    void showVideoEditor(qint64 maxSeconds);
    void exportFinished(int request, const QString &output, const QString &error);
    // Closes the picker (when it closes itself) and hands the video back.
    void finishPicking();
    void cancelVideoRequest();
    void removeOwnExport();

    platform::PhotoAsset m_model;
    QImage m_cover;
    std::unique_ptr<platform::VideoPlayer> m_player;
    platform::PlayerView *m_playerView = nullptr;
    // Grows with every library request; an answer of an older one is dropped.
    int m_requestID = 0;
    LongTaskPtr m_exportTask;
    int m_imageRequestID = 0;
    QUrl m_videoURL;
    QUrl m_hadEditedVieoURL;
    // The export this screen made and has not handed back; it deletes it when replaced or left.
    QString m_ownExport;
    QPushButton *m_playButton = nullptr;
    QWidget *m_toolBar = nullptr;
    QPushButton *m_doneButton = nullptr;
    QPointer<platform::VideoEditorController> m_editor;
    bool m_barsHidden = false;
};
