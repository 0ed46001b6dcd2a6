/*
 * Turns an AMR file into a WAV file by streaming each decoded frame straight into the writer, so
 * the decoded voice is not collected in memory. startTransfer checks the paths and the header,
 * creates the WAV, decodes, finishes the file and removes it if decoding or writing failed.
 */
#include "Media/Services/Codec/Amr2Wav.h"

#include "Media/Services/Codec/WavData.h"

#include <QFile>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcAmr2Wav, "pendari.tools.amr")

Amr2Wav::Amr2Wav(QString sourcePath, QString destPath)
    : m_sourcePath(std::move(sourcePath)), m_destPath(std::move(destPath))
{
}

bool Amr2Wav::startTransfer()
{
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
    // Checked before the WAV is created, so a source that is not AMR leaves an existing
    // destination file untouched. It also moves the source past the header, where decoding starts.
    if (const QString notAmr = AmrDecoder::readMagic(source); !notAmr.isEmpty()) {
        m_result.error = QStringLiteral("%1: %2").arg(m_sourcePath, notAmr);
        return false;
    }

    // A voice that cannot be written cannot be played: that is a failure, not an empty success.
    std::unique_ptr<WavData> wav = WavData::initTestWav(m_destPath, AmrFormat::kSampleRate, 16, 1);
    if (!wav) {
        m_result.error = QStringLiteral("cannot create the WAV file");
        qCWarning(lcAmr2Wav) << "cannot create the WAV file";
        return false;
    }
    AmrDecoder decoder;
    m_result = decoder.decodeFrames(source, [&wav](const char *samples, int bytes) { wav->writeData(samples, bytes); });
    const bool written = wav->finish();
    // Releases the writer before the file may be removed below, as some platforms refuse to delete
    // an open file.
    wav.reset();
    if (m_result.ok() && !written)
        m_result.error = QStringLiteral("the WAV file could not be written");
    if (!m_result.ok()) {
        QFile::remove(m_destPath);
        return false;
    }
    if (!m_result.stopReason.isEmpty())
        qCInfo(lcAmr2Wav).noquote() << m_sourcePath << m_result.stopReason;
    return true;
}
