#include "Media/Services/Viewers/WebImage.h"

#include "Core/Network/HttpClientEngine.h"
#include "Core/Files/LocalFileManager.h"
#include "Core/Network/RemoteImage/ScaledPicture.h"

#include <QByteArray>
#include <QFileInfo>
#include <QVariant>

#include <tuple>

WebImage::WebImage(qint64 fileId, HttpClientEngine *engine, QObject *parent)
    : QObject(parent)
    , m_fileId(fileId)
    , m_engine(engine)
{
}

WebImage::WebImage(const QString &path, QObject *parent)
    : QObject(parent)
    , m_path(path)
{
}

QImage WebImage::image()
{
    if (m_fileId == 0) {
        m_progress = 1;
        return m_path.isEmpty() ? QImage() : QImage(m_path);
    }
    if (!m_full.isNull()) {
        m_progress = 1;
        return m_full;
    }
    if (!m_started && !m_decoding) {
        const QString stored = LocalFileManager::pathForImage(m_fileId, kFullSpec);
        if (!stored.isEmpty() && QFileInfo::exists(stored))
            decodeStored(stored);
        else
            startDownload();
    }
    return LocalFileManager::imageOfID(m_fileId, kPreviewSpec);
}

// The copy on disk is read scaled on a worker; one that cannot be read is fetched again.
void WebImage::decodeStored(const QString &path)
{
    m_decoding = true;
    ScaledPicture::decodeFileAsync(path, {}, this, [this](const QImage &image) {
        m_decoding = false;
        if (image.isNull()) {
            startDownload();
            return;
        }
        shown(image);
    });
}

void WebImage::startDownload()
{
    if (!m_engine)
        return;
    m_started = true;
    m_progress = 0;
    // A picture gone before its transfer ends hears nothing; the transfer still fills no cache.
    QPointer<WebImage> self(this);
    const qint64 fileId = m_fileId;
    m_engine->downloadFileOfID(
        fileId, kFullSpec,
        [self](qint64, int, qint64 done, qint64 total) {
            if (self)
                self->downloadProgressed(done, total);
        },
        [self](qint64 answeredId, int, const QVariant &response) {
            if (self)
                self->downloadFinished(answeredId, response);
        });
}

void WebImage::downloadProgressed(qint64 done, qint64 total)
{
    if (total <= 0)
        return;
    m_progress = float(done) / float(total);
    if (m_delegate)
        m_delegate->webImageDidUpdateProgress(*this, m_progress);
}

void WebImage::downloadFinished(qint64 fileId, const QVariant &response)
{
    if (fileId != m_fileId)
        return;
    const QByteArray data = response.toByteArray();
    // Tested by decoding it as it is shown, off the main thread.
    ScaledPicture::decodeAsync(data, {}, this, [this, data](const QImage &image) {
        if (image.isNull()) {
            m_failed = true;
            if (m_delegate)
                m_delegate->webImageDidFailLoad(*this);
            return;
        }
        // The copy on disk is a cache: the image is shown from these bytes and fetched again
        // when the copy could not be kept.
        std::ignore = LocalFileManager::saveImageData(data, m_fileId, kFullSpec);
        shown(image);
    });
}

void WebImage::shown(const QImage &image)
{
    m_full = image;
    m_progress = 1;
    if (m_delegate)
        m_delegate->webImageDidFinishLoad(*this);
}
