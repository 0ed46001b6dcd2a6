#include "Media/Services/Codec/Other2Amr.h"

#include "Media/Services/Codec/AmrDecoder.h"
#include "Platform/Foundation/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstring>

std::unique_ptr<Other2Amr> Other2Amr::initWithSourceAndDest(const QString &sourcePath, const QString &destPath)
{
    MyAMRNBEnc *encoder = CreateEnc("amrnb");
    if (!encoder)
        return nullptr;
    return std::unique_ptr<Other2Amr>(new Other2Amr(sourcePath, destPath, encoder));
}

Other2Amr::Other2Amr(QString sourcePath, QString destPath, MyAMRNBEnc *encoder)
    : m_sourcePath(std::move(sourcePath)), m_destPath(std::move(destPath)), amrEncoder(encoder)
{
}

bool Other2Amr::startTransfer()
{
    m_error.clear();
    m_frameCount = 0;
    if (m_sourcePath.isEmpty() || m_destPath.isEmpty()) {
        m_error = QStringLiteral("no source or destination path");
        return false;
    }
    QFile source(m_sourcePath);
    if (!source.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("cannot read %1: %2").arg(m_sourcePath, source.errorString());
        return false;
    }
    // A folder that is gone (the files were cleared) is no place to keep the voice: none is
    // made for it.
    if (!QFileInfo(m_destPath).absoluteDir().exists()) {
        m_error = QStringLiteral("cannot create %1: its folder is gone").arg(m_destPath);
        return false;
    }
    // The voice reaches its file whole or not at all, even on a full disk.
    platform::AtomicFileWriter dest(m_destPath);
    if (const platform::WriteResult opened = dest.open(); !opened) {
        m_error = opened.error();
        return false;
    }
    bool written = dest.write(AmrFormat::kMagic, AmrFormat::kMagicSize);

    unsigned char block[320];
    unsigned char frames[500];
    const int blockSize = qMin<int>(amrEncoder->blockSize, int(sizeof block));
    while (written && source.read(reinterpret_cast<char *>(block), blockSize) == blockSize) {
        std::memset(frames, 0, sizeof frames);
        const int count = amrEncoder->Enc(frames, block, blockSize);
        if (count > 0) {
            written = dest.write(reinterpret_cast<const char *>(frames), count);
            ++m_frameCount;
        }
    }
    // A take cut short on a full disk is no voice to deliver.
    if (const platform::WriteResult committed = dest.commit(); !committed) {
        m_error = committed.error();
        m_frameCount = 0;
        return false;
    }
    return true;
}
