/*
 * Takes one voice recording from the microphone to a finished AMR file. startRecord() starts the
 * meter timer and asks for the panel, then checks the microphone and records; the recorder's
 * finished signal leads to takeFinished(), which moves the raw take aside and has a worker convert
 * it. The result is posted back to the main thread, where the delegate and the signal report it.
 * m_isCancelled is tested both when the take finishes and when the conversion returns, so a cancel
 * holds at either stage.
 */
#include "Media/Kit/Voice/LCVoiceRecorder.h"

#include "Controls/Alerts/SystemAuthorizationHelper.h"
#include "Controls/Alerts/AlertUtility.h"
#include "Media/Services/Voice/VoiceReorderDelegate.h"
#include "Platform/Device/MediaCapture.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/Timer.h"
#include "Core/Files/LocalFileManager.h"
#include "Media/Services/Codec/Other2Amr.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QUuid>

#include <cmath>

Q_LOGGING_CATEGORY(lcVoiceRecorder, "pendari.media.voice")

namespace {

using platform::keytext::text;

// QDir reads an empty path as the current directory, so an empty folder is replaced before it gets
// there.
QString voiceRecorderFolderOr(const QString &folder, const QString &fallback)
{
    return folder.isEmpty() ? fallback : folder;
}

} // namespace

LCVoiceRecorder::LCVoiceRecorder() = default;

LCVoiceRecorder::~LCVoiceRecorder()
{
    // Gone while recording: nothing is delivered and the take's file goes too.
    if (m_recorder) {
        // Cut off before stop(), so that its finished signal cannot start a conversion for an
        // object being destroyed.
        m_recorder->disconnect(this);
        if (m_recorder->isRecording()) {
            m_recorder->stop();
            m_recorder->deleteRecording();
        }
    }
    if (m_voiceHud)
        m_voiceHud->hide();
}

QString LCVoiceRecorder::newAmrPath(const QString &folder)
{
    const QDir dir(folder);
    QString path;
    do {
        // The random part is padded to six digits, so 42 becomes "_000042", and tells apart takes
        // of the same millisecond. The file is only checked for, not created.
        path = dir.filePath(QStringLiteral("rcd%1_%2.amr")
                                .arg(platform::Clock::currentMSecsSinceEpoch())
                                .arg(QRandomGenerator::global()->bounded(1'000'000), 6, 10, QLatin1Char('0')));
    } while (QFile::exists(path));
    return path;
}

bool LCVoiceRecorder::canRecordVoice()
{
    if (SystemAuthorizationHelper::hasAuthoredForMicrophone())
        return true;
    SystemAuthorizationHelper::showAlertForMicrophone();
    return false;
}

void LCVoiceRecorder::startRecord()
{
    m_timer.reset();
    m_recordTime = 0;
    m_encodeFailed = false;
    m_timer = std::make_unique<platform::Timer>();
    // The callback may hold a plain this because the timer is a member and goes with the recorder.
    m_timer->start(kMeterInterval, true, [this] { meterTick(); }, platform::RunLoopMode::Common);
    setHudShown(true);

    // Nothing is recorded before the microphone is allowed.
    if (!canRecordVoice()) {
        // Also stops the timer started above and outdates the panel request, so a refusal leaves
        // neither behind.
        cancel();
        return;
    }
    if (m_recordUrl.isEmpty())
        m_recordUrl = QDir(voiceRecorderFolderOr(gTemporaryDirectory(), QDir::tempPath())).filePath(QStringLiteral("recoredSound.lpcm"));

    // A late signal of the recorder being replaced must not be taken for the end of the new take.
    if (m_recorder)
        m_recorder->disconnect(this);
    m_recorder = std::make_unique<platform::AudioRecorder>();
    connect(m_recorder.get(), &platform::AudioRecorder::finished, this, &LCVoiceRecorder::takeFinished);
    connect(m_recorder.get(), &platform::AudioRecorder::encodeErrorOccurred, this, &LCVoiceRecorder::encodeFailed);
    // takeFinished() judges by the existence of this file whether sound was recorded; a leftover
    // would pass for the new take.
    QFile::remove(m_recordUrl);
    m_isCancelled = false;
    if (!m_recorder->record(m_recordUrl, kMaxRecordSeconds)) {
        qCWarning(lcVoiceRecorder).noquote() << "recorder:" << m_recorder->errorString();
        cancel();
        return;
    }
    m_recording = true;
}

// m_recording stays set until takeFinished() clears it, and m_recordTime keeps its last value
// until the next start.
void LCVoiceRecorder::stopRecord()
{
    if (m_recorder)
        m_recorder->stop();
    m_timer.reset();
    setHudShown(false);
}

void LCVoiceRecorder::cancel()
{
    setHudShown(false);
    m_timer.reset();
    // Set before stop(), so that a finished signal raised by it finds the take cancelled and
    // returns at once.
    m_isCancelled = true;
    m_recording = false;
    if (m_recorder && m_recorder->isRecording()) {
        m_recorder->stop();
        m_recorder->deleteRecording();
    }
}

void LCVoiceRecorder::showCancelRecord()
{
    if (m_voiceHud)
        m_voiceHud->showCancelRecord();
}

void LCVoiceRecorder::resetCancelRecord()
{
    if (m_voiceHud)
        m_voiceHud->resetCancelRecord();
}

void LCVoiceRecorder::meterTick()
{
    // Time is counted in ticks, 20 of them to a second, and goes on when no panel is shown.
    m_recordTime += kMeterInterval;
    if (!m_voiceHud || !m_recorder)
        return;
    // Turns a level in decibels into a linear one, scaled by 4: -10 gives 0.4 and -20 gives 0.04.
    m_voiceHud->setProgress(float(4 * std::pow(10.0, m_recorder->averagePower() / 10)));
    m_voiceHud->setDuration(m_recordTime);
}

void LCVoiceRecorder::setHudShown(bool shown)
{
    // Posted, so that a show at once followed by a hide leaves no panel.
    const quint64 request = ++m_hudRequest;
    QPointer<LCVoiceRecorder> self(this);
    platform::Dispatch::asyncOnMain([self, request, shown] {
        // Only the newest request acts. If a show numbered 1 is followed by a hide numbered 2, the
        // show finds 2 here and does nothing.
        if (!self || request != self->m_hudRequest)
            return;
        // The earlier panel goes first in both cases, so a new show never leaves two standing.
        if (self->m_voiceHud)
            self->m_voiceHud->hide();
        if (!shown || !self->m_showRecordHudView)
            return;
        auto *hud = new LCVoiceHud;
        hud->setCenterYOffset(self->m_hudCenterYOffset);
        hud->setDelegate(self);
        self->m_voiceHud = hud;
        hud->show();
    });
}

void LCVoiceRecorder::takeFinished(bool successfully)
{
    m_recording = false;
    if (m_isCancelled)
        return;
    if (!QFile::exists(m_recordUrl)) {
        UIAlertViewUtility::showAlert(text("错误"), text("录音数据丢失！"));
        fail();
        return;
    }
    // An encoding error counts even when the recorder then reports success.
    if (!successfully || m_encodeFailed) {
        m_recorder->deleteRecording();
        fail();
        return;
    }
    // The take leaves the fixed file, so that a new take may start while this one converts.
    const QString take = QDir(QFileInfo(m_recordUrl).absolutePath())
                             .filePath(QStringLiteral("recoredSound-%1.lpcm").arg(QUuid::createUuid().toString(QUuid::Id128)));
    if (!QFile::rename(m_recordUrl, take)) {
        m_recorder->deleteRecording();
        fail();
        return;
    }
    const QString amr = newAmrPath(voiceRecorderFolderOr(gGeneratedFileDirectory(), QDir::tempPath()));
    // Takes over from m_recording, so isBusy() stays true until the result is back.
    m_converting = true;
    QPointer<LCVoiceRecorder> self(this);
    // The worker uses only the copied paths; self is merely carried along and looked at on the
    // main thread.
    platform::Dispatch::async(platform::QueuePriority::High, [self, take, amr] {
        auto converter = Other2Amr::initWithSourceAndDest(take, amr);
        const bool converted = converter && converter->startTransfer();
        if (!converted)
            qCWarning(lcVoiceRecorder).noquote() << "voice not converted:" << (converter ? converter->errorString() : QStringLiteral("no encoder"));
        // The raw take is removed whether or not the conversion worked.
        QFile::remove(take);
        platform::Dispatch::asyncOnMain([self, amr, converted] {
            if (!self) {
                QFile::remove(amr);
                return;
            }
            self->m_converting = false;
            // A take cancelled during conversion loses its AMR file without a word, while a failed
            // conversion is also reported.
            if (self->m_isCancelled || !converted) {
                QFile::remove(amr);
                if (!converted)
                    self->fail();
                return;
            }
            // From here the AMR file is left to the receivers; nothing in this class removes it.
            if (self->m_delegate)
                self->m_delegate->voiceRecorderDidFinishRecordToPath(self, amr);
            emit self->didFinishRecordToPath(amr);
        });
    });
}

void LCVoiceRecorder::encodeFailed(const QString &description)
{
    // The take is gone; the timer and panel stay until the owner stops or cancels.
    m_encodeFailed = true;
    UIAlertViewUtility::showAlert(text("错误"), description);
}

void LCVoiceRecorder::fail()
{
    if (m_delegate)
        m_delegate->voiceRecorderDidFailedRecord(this);
    emit didFailRecord();
}

void LCVoiceRecorder::voiceHudDidTappedFinishButton(LCVoiceHud *)
{
    stopRecord();
}

void LCVoiceRecorder::voiceHudDidTappedCancelButton(LCVoiceHud *)
{
    cancel();
}

void LCVoiceRecorder::LCVoiceHudCancelAction(LCVoiceHud *)
{
    cancel();
}
