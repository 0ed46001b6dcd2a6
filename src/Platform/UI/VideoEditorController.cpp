/*
 * Lets the user pick a start and an end in a video, previews it and exports the chosen part to a
 * new file. Slider moves go through setTrimRange() to clampRange(), which enforces order and
 * maximum length and then has showRange() write the result back to the controls. measure() resets
 * the range whenever the video changes or the view loads. save() starts an export and keeps it in
 * m_export, which marks the editor as busy; finishSave() accepts a result only while that same
 * session is still held, and reports it to the delegate.
 */
#include "Platform/UI/VideoEditorController.h"

#include "Platform/Device/VideoExport.h"
#include "Platform/Device/VideoPlayback.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Paths.h"
#include "Platform/UI/PlayerView.h"
#include "Platform/UI/SystemColors.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QUrl>
#include <QUuid>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// The handles move in tenths of a second.
constexpr int kEditorSteps = 10;
constexpr int kEditorBarHeight = 44;
constexpr int kEditorTrimHeight = 96;

QString editorClockText(double seconds)
{
    // Rounds to tenths before splitting, so carries come out right: 75.26 gives 753 tenths and
    // "1:15.3", and 59.96 gives "1:00.0" rather than sixty seconds.
    const int tenths = int(std::lround(std::max(0.0, seconds) * 10));
    return QStringLiteral("%1:%2.%3")
        .arg(tenths / 600)
        .arg((tenths / 10) % 60, 2, 10, QLatin1Char('0'))
        .arg(tenths % 10);
}

QString editorPresetFor(VideoEditorController::Quality quality)
{
    switch (quality) {
    case VideoEditorController::Quality::High:
        return VideoExportSession::PresetHighestQuality;
    case VideoEditorController::Quality::Low:
        return VideoExportSession::PresetLowQuality;
    case VideoEditorController::Quality::Medium:
        break;
    }
    return VideoExportSession::PresetMediumQuality;
}

// A new file each save, so two trims never write over each other.
QString newTrimOutputPath()
{
    const QString folder = QDir(Paths::tmp()).filePath(QStringLiteral("videoEditor"));
    QDir().mkpath(folder);
    return QDir(folder).filePath(QStringLiteral("trim-%1.mp4").arg(QUuid::createUuid().toString(QUuid::Id128)));
}

} // namespace

VideoEditorController::VideoEditorController(QObject *parent)
    : ViewController(parent)
{
}

VideoEditorController::~VideoEditorController()
{
    // The completion may still arrive later; it finds its guarded pointer null and does nothing.
    if (m_export)
        m_export->cancelExport();
}

bool VideoEditorController::canEditVideoAtPath(const QString &path)
{
    // A file whose duration cannot be read counts as 0 and is refused.
    return !path.isEmpty() && VideoAsset::duration(path).value_or(0) > 0;
}

void VideoEditorController::setVideoPath(const QString &path)
{
    // Before the view exists the path is just stored; viewDidLoad() measures it once the player
    // and sliders are there.
    m_videoPath = path;
    if (isViewLoaded())
        measure();
}

void VideoEditorController::setVideoMaximumDuration(double seconds)
{
    // Zero, or a negative value turned into zero, means no limit. A lower limit on a loaded view
    // keeps the end and moves the start.
    m_maximumDuration = std::max(0.0, seconds);
    if (isViewLoaded())
        clampRange(false);
}

void VideoEditorController::viewDidLoad()
{
    ViewController::viewDidLoad();
    QWidget *root = view();
    root->setAutoFillBackground(true);
    root->setStyleSheet(QStringLiteral("background: black; color: white;"));

    m_player = VideoPlayer::create();
    m_playerView = new PlayerView(root);
    m_playerView->setPlayer(m_player.get());

    m_cancelButton = new QPushButton(tr("Cancel"), root);
    m_cancelButton->setObjectName(QStringLiteral("videoEditorCancel"));
    m_saveButton = new QPushButton(tr("Save"), root);
    m_saveButton->setObjectName(QStringLiteral("videoEditorSave"));
    for (QPushButton *button : {m_cancelButton, m_saveButton})
        button->setFlat(true);
    m_saveButton->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(systemColorCss(SystemColor::Yellow)));
    connect(m_cancelButton, &QPushButton::clicked, this, &VideoEditorController::cancel);
    connect(m_saveButton, &QPushButton::clicked, this, &VideoEditorController::save);

    m_startSlider = new QSlider(Qt::Horizontal, root);
    m_endSlider = new QSlider(Qt::Horizontal, root);
    m_rangeLabel = new QLabel(root);
    m_rangeLabel->setAlignment(Qt::AlignCenter);
    connect(m_startSlider, &QSlider::valueChanged, this, [this](int value) {
        // A value that matches the current start after rounding is no real move. Passing it on
        // would cut a start of 3.04 down to 3.0.
        if (value != int(std::lround(m_start * kEditorSteps)))
            setTrimRange(value / double(kEditorSteps), m_end);
    });
    connect(m_endSlider, &QSlider::valueChanged, this, [this](int value) {
        if (value != int(std::lround(m_end * kEditorSteps)))
            setTrimRange(m_start, value / double(kEditorSteps));
    });
    // Comes last, since it uses the player, both sliders and the label made above.
    measure();
}

void VideoEditorController::viewWillDisappear(bool animated)
{
    ViewController::viewWillDisappear(animated);
    if (m_player)
        m_player->stop();
}

void VideoEditorController::viewDidLayoutSubviews()
{
    const QRect bounds = view()->rect();
    m_cancelButton->setGeometry(8, 0, 80, kEditorBarHeight);
    m_saveButton->setGeometry(bounds.width() - 88, 0, 80, kEditorBarHeight);
    const int trimTop = bounds.height() - kEditorTrimHeight;
    // The player takes what lies between the button bar and the trim area: at a height of 600 that
    // is 600 - 96 - 44 = 460. In a very low view it shrinks to 0 instead of going negative.
    m_playerView->setGeometry(0, kEditorBarHeight, bounds.width(), std::max(0, trimTop - kEditorBarHeight));
    m_rangeLabel->setGeometry(16, trimTop + 4, bounds.width() - 32, 24);
    m_startSlider->setGeometry(16, trimTop + 30, bounds.width() - 32, 28);
    m_endSlider->setGeometry(16, trimTop + 60, bounds.width() - 32, 28);
}

void VideoEditorController::measure()
{
    m_duration = VideoAsset::duration(m_videoPath).value_or(0);
    m_player->setSource(m_videoPath.isEmpty() ? QUrl() : QUrl::fromLocalFile(m_videoPath));
    const int steps = int(std::lround(m_duration * kEditorSteps));
    for (QSlider *slider : {m_startSlider, m_endSlider}) {
        // Shrinking the range can move a handle, and its signal would call setTrimRange() with the
        // previous video's start or end.
        const QSignalBlocker block(slider);
        slider->setRange(0, steps);
    }
    m_start = 0;
    m_end = m_duration;
    // Keeps the start at 0 and shortens the end: a 30 second video with a maximum of 10 opens at 0
    // to 10.
    clampRange(true);
}

void VideoEditorController::setTrimRange(double start, double end)
{
    // The side that changed more counts as the one moved; on a tie it is the end. With a maximum
    // of 10, going from 0–10 to 0–20 moves the end, so the start follows to 10.
    const bool startMoved = std::abs(start - m_start) > std::abs(end - m_end);
    m_start = std::clamp(start, 0.0, m_duration);
    m_end = std::clamp(end, 0.0, m_duration);
    clampRange(startMoved);
}

// Keeps start before end and the two no further apart than the maximum, moving the end the
// user did not touch.
void VideoEditorController::clampRange(bool startMoved)
{
    if (m_end < m_start) {
        if (startMoved)
            m_end = m_start;
        else
            m_start = m_end;
    }
    if (m_maximumDuration > 0 && m_end - m_start > m_maximumDuration) {
        if (startMoved)
            m_end = m_start + m_maximumDuration;
        else
            m_start = m_end - m_maximumDuration;
        // Handles move in tenths: keep the length within the maximum after rounding.
        m_start = std::ceil(m_start * kEditorSteps - 1e-6) / kEditorSteps;
        // With a maximum of 5 and an end of 12.37, the start 7.37 rounds up to 7.4 and the length
        // becomes 4.97. The small tolerance above can also round the start down by a hair, hence
        // the cap on the end.
        m_end = std::min(m_end, m_start + m_maximumDuration);
    }
    showRange();
    // While paused, the preview shows the first frame of the range; running playback is not
    // interrupted.
    if (m_player && !m_player->isPlaying())
        m_player->seek(m_start);
}

void VideoEditorController::showRange()
{
    if (!m_startSlider)
        return;
    const QSignalBlocker blockStart(m_startSlider);
    const QSignalBlocker blockEnd(m_endSlider);
    m_startSlider->setValue(int(std::lround(m_start * kEditorSteps)));
    // Rounds down, so the handle does not stand past the real end: 12.37 shows at step 123. The
    // tolerance keeps a product just under a whole step from losing that step.
    m_endSlider->setValue(int(std::floor(m_end * kEditorSteps + 1e-6)));
    m_rangeLabel->setText(QStringLiteral("%1 – %2  (%3)").arg(editorClockText(m_start), editorClockText(m_end),
                                                              editorClockText(m_end - m_start)));
    m_saveButton->setEnabled(!m_export && m_end > m_start);
}

void VideoEditorController::save()
{
    if (m_export || m_end <= m_start)
        return;
    // The player and the button used below are created in viewDidLoad().
    loadViewIfNeeded();
    m_player->pause();
    auto session = VideoExportSession::create(m_videoPath, editorPresetFor(m_quality));
    session->setOutputPath(newTrimOutputPath());
    session->setTimeRange(m_start, m_end - m_start);
    // From here on a second save() returns at once and showRange() keeps the button disabled.
    m_export = session;
    m_saveButton->setEnabled(false);
    m_rangeLabel->setText(tr("Trimming..."));
    QPointer<VideoEditorController> self(this);
    session->exportAsynchronously([self, session] {
        Dispatch::asyncOnMain([self, session] {
            // Tested inside the inner block, because the controller may be destroyed before that
            // block runs. The captured session stays alive until then.
            if (self)
                self->finishSave(session);
        });
    });
}

void VideoEditorController::finishSave(const std::shared_ptr<VideoExportSession> &session)
{
    // After cancel() or a newer save, m_export no longer matches and the late result is dropped.
    if (session != m_export)
        return;
    // Released before showRange(), which would otherwise leave the save button disabled, and
    // before the delegate is called, so it may start another save.
    m_export.reset();
    showRange();
    VideoEditorControllerDelegate *receiver = delegate();
    switch (session->status()) {
    case VideoExportSession::Status::Completed:
        if (receiver)
            receiver->didSaveEditedVideoToPath(this, session->outputPath());
        else
            QFile::remove(session->outputPath());
        break;
    case VideoExportSession::Status::Failed:
        if (receiver)
            receiver->didFailWithError(this, session->errorString());
        break;
    default:
        break;
    }
}

void VideoEditorController::cancel()
{
    if (m_export) {
        m_export->cancelExport();
        // Forgetting the session makes finishSave() ignore its completion, so a cancelled export
        // reports neither success nor failure.
        m_export.reset();
    }
    // A delegate takes over closing the editor; it dismisses itself only when there is none.
    if (VideoEditorControllerDelegate *receiver = delegate())
        receiver->videoEditorControllerDidCancel(this);
    else
        dismissViewController(true);
}

} // namespace platform
