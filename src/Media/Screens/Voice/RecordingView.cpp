/*
 * Runs one voice take inside a popup: it builds the card, starts the recorder after a short delay,
 * counts the seconds and hands over the result. The take is ended by a button or by the tick past
 * the limit; each route only asks the recorder to stop, and the result comes back through the
 * recorder's delegate callbacks. Those pass it to a shared Outcome, which checks the take, saves
 * it and tells the delegate and the handlers. Because the Outcome is shared, the destructor can
 * let a recorder that is still converting finish without the popup.
 */
#include "Media/Screens/Voice/RecordingView.h"

#include "Controls/Style/Palette.h"
#include "Media/Kit/Voice/LCVoiceRecorder.h"
#include "Media/Screens/Voice/VoicePopupParts.h"
#include "Platform/Device/MediaCapture.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/Timer.h"
#include "Platform/UI/ImageView.h"
#include "Core/Files/LocalFileManager.h"

#include <QFile>
#include <QLabel>

#include <cmath>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcRecordingView, "pendari.media.voice")

using platform::keytext::text;

// Holds the cancel flag and the receivers apart from the popup. The view pointer turns null when
// the popup is destroyed, after which the delegate is no longer called but the handlers still are.
struct RecordingView::Outcome
{
    bool canceled = false;
    QPointer<RecordingView> view;
    RecordingViewDelegate *delegate = nullptr;
    Finished finished;
    Failed failed;

    void reportError(const QString &reason) const
    {
        if (delegate && view)
            delegate->didRecorderError(view, reason);
        if (failed)
            failed(reason);
    }

    // On each path the recorder's own file is removed; a good take is read into memory first and
    // saved as a separate voice file.
    void take(const QString &path, double recordTime) const
    {
        if (canceled) {
            QFile::remove(path);
            return;
        }
        // Exactly 1 s is refused too; 1.1 s passes.
        if (recordTime <= 1) {
            QFile::remove(path);
            reportError(text("录音时间过短."));
            return;
        }
        QFile file(path);
        const QByteArray data = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        file.close();
        QFile::remove(path);
        // A file that cannot be opened gives empty data and so ends here as well.
        if (data.isEmpty()) {
            reportError(text("录音失败."));
            return;
        }
        const QString saved = LocalFileManager::saveLocalGeneratedData(data, LocalFileManager::Voice);
        if (delegate && view)
            delegate->didRecorderFinished(view, data, saved);
        // Runs even when saving failed and the path is empty, since the data itself is there.
        if (finished)
            finished(data, saved);
    }

    void lost() const
    {
        if (canceled)
            return;
        qCInfo(lcRecordingView) << "失败";
        reportError(text("录音失败."));
    }
};

RecordingView::RecordingView(const QString &title, const QString &message, const QString &cancelButtonTitle,
                             const QString &otherButtonTitle)
    : QXAlertView(title, message, cancelButtonTitle, otherButtonTitle), m_outcome(std::make_shared<Outcome>())
{
    m_outcome->view = this;
    setUpRecording();
}

RecordingView::~RecordingView()
{
    m_animationTimer.reset();
    m_countTimer.reset();
    // A take that is over but still converting is the owner's all the same; a take still
    // running goes with the popup.
    const bool takeOver = m_recorder->isBusy() && !(m_recorder->recorder() && m_recorder->recorder()->isRecording());
    // Ownership leaves the unique_ptr here, so the recorder survives the popup and deletes itself
    // after either signal. It is the context object of both connections, and the captured outcome
    // keeps the receivers' record alive until then.
    if (takeOver && !m_outcome->canceled) {
        LCVoiceRecorder *recorder = m_recorder.release();
        recorder->setDelegate(nullptr);
        const std::shared_ptr<Outcome> outcome = m_outcome;
        connect(recorder, &LCVoiceRecorder::didFinishRecordToPath, recorder, [recorder, outcome](const QString &path) {
            outcome->take(path, recorder->recordTime());
            recorder->deleteLater();
        });
        connect(recorder, &LCVoiceRecorder::didFailRecord, recorder, [recorder, outcome] {
            outcome->lost();
            recorder->deleteLater();
        });
    } else {
        // The recorder is destroyed with this popup; without a delegate it cannot call back into a
        // half-destroyed object.
        m_recorder->setDelegate(nullptr);
    }
}

void RecordingView::setUpRecording()
{
    setOtherButtonAction([this](AlertView *) { otherButtonTapped(); });
    setCancelButtonAction([this](AlertView *) { cancelButtonTapped(); });

    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("RecordingView"));
    content->setFixedSize(int(kCardWidth), 116);
    m_backImgView = new QWidget(content);
    m_backImgView->setGeometry(content->rect());
    m_animatedView = new platform::ImageView(content);
    m_animatedView->setContentMode(platform::ImageView::ContentMode::Center);
    m_animatedView->setGeometry((content->width() - 44) / 2, 8, 44, 44);
    m_animatedView->setImage(voice_popup::speakerFrame(2));
    m_timingLabel = voice_popup::label(content, QRect(0, 58, content->width(), 28), 22, PaletteRole::Text);
    m_timingLabel->setText(QStringLiteral("00:00"));
    m_minuteLab = voice_popup::label(content, QRect(0, 88, content->width(), 20), 12, PaletteRole::SecondaryText);
    m_minuteLab->setText(text("最长录音2分钟"));
    m_recordFaildLab = voice_popup::label(content, QRect(0, 88, content->width(), 20), 12, PaletteRole::Danger);
    m_recordFaildLab->setText(text("无法使用麦克风，未能录音"));
    m_recordFaildLab->hide();
    setContentView(content);

    m_recorder = std::make_unique<LCVoiceRecorder>();
    m_recorder->setShowRecordHudView(false);
    m_recorder->setDelegate(this);

    // 2 s for the three frames.
    m_animationTimer = std::make_unique<platform::Timer>();
    m_animationTimer->start(2.0 / 3, true, [this] { m_animatedView->setImage(voice_popup::speakerFrame(++m_animationFrame)); },
                            platform::RunLoopMode::Common);
    m_startDate = platform::Clock::now();
    // Counting begins here, before the recorder starts, so the shown time runs ahead of the take
    // by the start delay.
    m_startTime = platform::Clock::currentTime();
    m_countTimer = std::make_unique<platform::Timer>();
    m_countTimer->start(1, true, [this] { countTick(); }, platform::RunLoopMode::Common);
    // The short wait lets the popup come up first; it blocks nothing.
    auto *starter = new platform::Timer(this);
    // The timer is a child of the popup, so destroying the popup within the 0.2 s destroys it
    // before it fires.
    starter->start(kStartDelay, false, [this, starter] {
        starter->deleteLater();
        startRecording();
    });
}

void RecordingView::startRecording()
{
    // Either button may have been tapped during the delay: cancel sets the flag, and both drop the
    // count timer.
    if (m_outcome->canceled || !m_countTimer)
        return;
    m_recorder->startRecord();
    // Refused (no microphone, or not allowed): nothing is being recorded, so nothing is counted.
    if (!m_recorder->isBusy()) {
        stopCounting();
        m_minuteLab->hide();
        m_recordFaildLab->show();
    }
}

bool RecordingView::isCounting() const
{
    return m_countTimer && m_countTimer->isValid();
}

void RecordingView::countTick()
{
    // Elapsed time comes from the clock rather than from counted ticks, so late ticks add no
    // drift.
    const qint64 seconds = qint64(std::floor(platform::Clock::currentTime() - m_startTime + 1e-6));
    // At 120 the take goes on; the tick that counts 121 stops it, while the label stays at 02:00.
    if (seconds > kMaxSeconds) {
        m_countTimer.reset();
        m_recorder->stopRecord();
    }
    const qint64 shown = qMin<qint64>(seconds, kMaxSeconds);
    m_timingLabel->setText(QStringLiteral("%1:%2").arg(shown / 60 % 60, 2, 10, QLatin1Char('0')).arg(shown % 60, 2, 10, QLatin1Char('0')));
}

void RecordingView::stopCounting()
{
    m_countTimer.reset();
    m_animationTimer.reset();
}

void RecordingView::otherButtonTapped()
{
    stopCounting();
    m_recorder->stopRecord();
}

void RecordingView::cancelButtonTapped()
{
    m_isDelete = true;
    // Set before the stop, so that a result delivered during or after stopRecord finds the flag
    // and has its file deleted.
    m_outcome->canceled = true;
    stopCounting();
    m_recorder->stopRecord();
}

RecordingViewDelegate *RecordingView::recordingDelegate() const
{
    return m_outcome->delegate;
}

void RecordingView::setRecordingDelegate(RecordingViewDelegate *delegate)
{
    m_outcome->delegate = delegate;
}

void RecordingView::setResultHandlers(Finished finished, Failed failed)
{
    m_outcome->finished = std::move(finished);
    m_outcome->failed = std::move(failed);
}

void RecordingView::voiceRecorderDidFinishRecordToPath(LCVoiceRecorder *recorder, const QString &path)
{
    m_outcome->take(path, recorder->recordTime());
}

void RecordingView::voiceRecorderDidFailedRecord(LCVoiceRecorder *)
{
    m_outcome->lost();
}
