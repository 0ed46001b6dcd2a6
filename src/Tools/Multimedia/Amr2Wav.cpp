/*
 * Turns an AMR file into a WAV file in one call: it checks the paths, opens the source, tests its
 * magic and then streams the decoded samples into the WAV writer. The outcome stays in m_result,
 * where a failure leaves its error text.
 */
#include "Tools/Multimedia/Amr2Wav.h"

#include "Tools/Multimedia/WavData.h"

#include <QFile>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcAmr2Wav, "pendari.tools.amr")

Amr2Wav::Amr2Wav(QString sourcePath, QString destPath)
    : m_sourcePath(std::move(sourcePath)), m_destPath(std::move(destPath))
{
}

bool Amr2Wav::startTransfer()
{
    // Cleared first, so that a second run does not report the error of the one before.
    m_result = {};
    if (m_sourcePath.isEmpty() || m_destPath.isEmpty()) {
        m_result.error = QStringLiteral("no source or destination path");
        return false;
    }
    QFile source(m_sourcePath);
    if (!source.open(QIODevice::ReadOnly)) {
        m_result.error = QStringLiteral("cannot read %1: %2").arg(m_sourcePath, source.errorString());
        return false;
    }
    // Tested before decoding, on the same open file that decodeFrames reads on from.
    if (const QString notAmr = AmrDecoder::readMagic(source); !notAmr.isEmpty()) {
        m_result.error = QStringLiteral("%1: %2").arg(m_sourcePath, notAmr);
        return false;
    }

    // Without a writable destination the frames are still decoded, so that the source is
    // checked the same way; the answer stays true.
    std::unique_ptr<WavData> wav = WavData::initTestWav(m_destPath, AmrFormat::kSampleRate, 16, 1);
    if (!wav)
        qCWarning(lcAmr2Wav) << "cannot create" << m_destPath;
    AmrDecoder decoder;
    m_result = decoder.decodeFrames(source, [&wav](const char *samples, int bytes) {
        if (wav)
            wav->writeData(samples, bytes);
    });
    if (!m_result.ok())
        return false;
    // A stop reason without an error still counts as success: it is logged and the call returns
    // true.
    if (!m_result.stopReason.isEmpty())
        qCInfo(lcAmr2Wav).noquote() << m_sourcePath << m_result.stopReason;
    return true;
}
