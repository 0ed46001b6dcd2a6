#include "Core/Network/RemoteImage/RemoteImageLoader.h"

#include "Core/Network/HQHTTPRequestOperationManager.h"
#include "Core/Network/NetworkLogging.h"
#include "Tools/File/LocalFileManager.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

// Decoded pictures kept in memory, in kilobytes.
constexpr int kMemoryCacheKilobytes = 64 * 1024;
// The downloads of one kind of view that run at once; the rest wait in the queue.
constexpr int kConcurrentDownloads = 6;

int costOf(const QImage &image)
{
    return int(qMax<qsizetype>(1, image.sizeInBytes() / 1024));
}

RemoteImageReply replyOf(HQHTTPRequestOperation &operation, const QVariant &response)
{
    return {operation.request(), operation.statusCode(), operation.mimeType(), response};
}

} // namespace

RemoteImageLoader::RemoteImageLoader(qreal scale, QObject *parent)
    : QObject(parent)
    , m_scale(scale)
    , m_manager(std::make_unique<HQHTTPRequestOperationManager>(QUrl(), kConcurrentDownloads, HttpResponseSerializer()))
{
    m_memory.setMaxCost(kMemoryCacheKilobytes);
}

RemoteImageLoader::~RemoteImageLoader()
{
    m_manager->operationQueue().cancelAllOperations();
}

QString RemoteImageLoader::keyForRequest(const QNetworkRequest &request)
{
    return QString::fromUtf8(request.url().toEncoded());
}

QImage RemoteImageLoader::cachedImageForRequest(const QNetworkRequest &request) const
{
    const auto policy = request.attribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferNetwork);
    if (policy.toInt() == QNetworkRequest::AlwaysNetwork)
        return {};
    const QImage *image = m_memory.object(keyForRequest(request));
    return image ? *image : QImage();
}

void RemoteImageLoader::cacheImage(const QImage &image, const QNetworkRequest &request)
{
    if (image.isNull() || request.url().isEmpty())
        return;
    m_memory.insert(keyForRequest(request), new QImage(image), costOf(image));
}

void RemoteImageLoader::clearMemoryCache()
{
    m_memory.clear();
}

QImage RemoteImageLoader::decode(const QByteArray &bytes) const
{
    QImage image = QImage::fromData(bytes);
    if (image.isNull())
        return image;
    qreal scale = m_scale;
    if (scale <= 0) {
        const QScreen *screen = QGuiApplication::primaryScreen();
        scale = screen ? screen->devicePixelRatio() : 1.0;
    }
    image.setDevicePixelRatio(scale);
    return image;
}

RemoteImageLoader::Ticket RemoteImageLoader::fetch(const QNetworkRequest &request, qint64 fileId, int spec,
                                                   Waiter waiter)
{
    const Ticket ticket = newTicket();
    const QString key = keyForRequest(request);
    m_ticketFlights.insert(ticket, key);
    auto running = m_flights.find(key);
    if (running != m_flights.end()) {
        running->waiters.insert(ticket, std::move(waiter));
        return ticket;
    }

    Flight flight;
    flight.fileId = fileId;
    flight.spec = spec;
    flight.waiters.insert(ticket, std::move(waiter));
    QPointer<RemoteImageLoader> self(this);
    flight.operation = m_manager->HTTPRequestOperationWithRequest(
        request, "GET",
        [self, key](HQHTTPRequestOperation &operation, const QVariant &response) {
            if (self)
                self->finishFlight(key, operation, response, true, QString());
        },
        [self, key](HQHTTPRequestOperation &operation, const QString &error) {
            if (self)
                self->finishFlight(key, operation, QVariant(), false, error);
        });
    flight.operation->setDownloadProgressBlock([self, key](qint64 done, qint64 total) {
        if (!self || total <= 0)
            return;
        const auto found = self->m_flights.constFind(key);
        if (found == self->m_flights.constEnd())
            return;
        const float fraction = float(done) / float(total);
        for (const Waiter &waiter : found->waiters)
            if (waiter.progress)
                waiter.progress(fraction);
    });
    const HttpOperationPtr operation = flight.operation;
    m_flights.insert(key, std::move(flight));
    m_manager->enqueue(operation);
    return ticket;
}

void RemoteImageLoader::cancel(Ticket ticket)
{
    const QString key = m_ticketFlights.take(ticket);
    auto flight = m_flights.find(key);
    if (flight == m_flights.end())
        return;
    flight->waiters.remove(ticket);
    if (flight->waiters.isEmpty() && flight->fileId == 0) {
        const HttpOperationPtr operation = flight->operation;
        m_flights.erase(flight);
        operation->cancel();
    }
}

void RemoteImageLoader::setCurrentTicket(QObject *view, Ticket ticket)
{
    if (!m_current.contains(view)) {
        connect(view, &QObject::destroyed, this, [this, view] {
            const Ticket gone = m_current.take(view);
            if (gone)
                cancel(gone);
        });
    }
    m_current.insert(view, ticket);
}

void RemoteImageLoader::forgetTicket(const QObject *view, Ticket ticket)
{
    const auto it = m_current.find(view);
    if (it != m_current.end() && *it == ticket)
        *it = 0;
}

RemoteImageLoader::Ticket RemoteImageLoader::cancelCurrent(QObject *view)
{
    const auto it = m_current.find(view);
    if (it == m_current.end() || *it == 0)
        return 0;
    const Ticket ticket = *it;
    *it = 0;
    cancel(ticket);
    return ticket;
}

void RemoteImageLoader::finishFlight(const QString &key, HQHTTPRequestOperation &operation, const QVariant &response,
                                     bool success, const QString &error)
{
    auto found = m_flights.find(key);
    if (found == m_flights.end() || found->operation.get() != &operation)
        return; // cancelled with nobody left waiting
    Flight flight = std::move(*found);
    m_flights.erase(found);
    for (auto it = flight.waiters.cbegin(); it != flight.waiters.cend(); ++it)
        m_ticketFlights.remove(it.key());

    const RemoteImageReply reply = replyOf(operation, response);
    if (!success) {
        for (const Waiter &waiter : std::as_const(flight.waiters))
            if (waiter.failed)
                waiter.failed(reply, error);
        return;
    }
    QImage image;
    if (response.typeId() == QMetaType::QByteArray) {
        const QByteArray bytes = response.toByteArray();
        image = decode(bytes);
        if (!image.isNull()) {
            cacheImage(image, operation.request());
            // Only a picture that decodes becomes the managed file: an error page or a cut
            // body must not stand where a complete picture is expected.
            if (flight.fileId != 0)
                LocalFileManager::saveImageData(bytes, flight.fileId, flight.spec);
        } else {
            qCInfo(lcNetwork) << "the picture reply does not decode:" << operation.mimeType();
        }
    }
    for (const Waiter &waiter : std::as_const(flight.waiters))
        if (waiter.finished)
            waiter.finished(reply, image);
}
