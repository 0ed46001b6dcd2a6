/*
 * Loads pictures so that views wanting the same URL share one download, called a flight. fetch()
 * opens or joins a flight, finishFlight() passes the reply's bytes to a worker, and
 * deliverDecoded() caches the picture on the main thread and calls the waiters. The flight stays
 * in m_flights until then, so views can join while it decodes. m_ticketFlights leads from a ticket
 * to its flight's URL and m_current from a view to its ticket; cancelling depends on both.
 */
#include "Core/Network/RemoteImage/RemoteImageLoader.h"

#include "Core/Network/HQHTTPRequestOperationManager.h"
#include "Core/Network/NetworkLogging.h"
#include "Platform/Foundation/Dispatch.h"
#include "Core/Files/LocalFileManager.h"
#include "Platform/Foundation/RepeatLog.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImageReader>
#include <QScreen>
#include <QWidget>

#include <cmath>
#include <tuple>

using platform::Dispatch;

namespace {

// Decoded pictures kept in memory, in kilobytes.
constexpr int kMemoryCacheKilobytes = 64 * 1024;
// The downloads of one kind of view that run at once; the rest wait in the queue.
constexpr int kConcurrentDownloads = 6;

int costOf(const QImage &image)
{
    // Costs are in kilobytes, like the cache limit. A 1024 by 1024 picture of 4 bytes a pixel
    // costs 4096, so sixteen fill the cache; tiny pictures count as 1 instead of being free.
    return int(qMax<qsizetype>(1, image.sizeInBytes() / 1024));
}

RemoteImageReply replyOf(HQHTTPRequestOperation &operation, const QVariant &response)
{
    return {operation.request(), operation.statusCode(), operation.mimeType(), response};
}

// Reads no more pixels than the box needs: the handler scales while it decodes where it can,
// and the allocation limit stops any picture that would still take too much.
QImage readScaled(QImageReader &reader, const QSize &maxPixels)
{
    constexpr int largest = RemoteImageLoader::kLargestDecodedSide;
    reader.setAllocationLimit(RemoteImageLoader::kDecodeAllocationLimitMiB);
    const QSize limit(largest, largest);
    // An unknown or empty box falls back to the largest allowed square.
    const QSize box = maxPixels.isValid() && !maxPixels.isEmpty() ? maxPixels.boundedTo(limit) : limit;
    const QSize full = reader.size();
    // When the format cannot tell its size beforehand, the picture is read unscaled and only the
    // allocation limit holds.
    if (full.isValid() && !full.isEmpty() && (full.width() > box.width() || full.height() > box.height())) {
        // Expanding makes the result cover the box: 4000x2000 for a 200x200 box becomes 400x200,
        // not 200x100.
        QSize target = full.scaled(box, Qt::KeepAspectRatioByExpanding);
        // Covering can make a long strip too large: 10000x100 for a 200x50 box gives 5000x50, so
        // it is fitted into the limit instead, as 2048x20.
        if (target.width() > largest || target.height() > largest)
            target = full.scaled(limit, Qt::KeepAspectRatio);
        // Never enlarges: 300x100 for a 200x200 box would become 600x200 and stays 300x100. The
        // lower bound keeps a very thin strip from rounding down to a side of 0.
        reader.setScaledSize(target.boundedTo(full).expandedTo(QSize(1, 1)));
    }
    return reader.read();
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
    // A decode already on a worker is not stopped by this; it may still write the managed file,
    // but finds its QPointer null when it would deliver.
    m_manager->operationQueue().cancelAllOperations();
}

QImage RemoteImageLoader::decodeScaled(const QByteArray &bytes, const QSize &maxPixels)
{
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    QImageReader reader(&buffer);
    return readScaled(reader, maxPixels);
}

QImage RemoteImageLoader::decodeFileScaled(const QString &path, const QSize &maxPixels)
{
    if (path.isEmpty())
        return {};
    QImageReader reader(path);
    return readScaled(reader, maxPixels);
}

QSize RemoteImageLoader::shownSizeOf(const QWidget &view)
{
    // A widget that was never resized still reports a default size, which would decode the picture
    // for the wrong box.
    return view.testAttribute(Qt::WA_Resized) ? view.size() : QSize();
}

qreal RemoteImageLoader::scale() const
{
    if (m_scale > 0)
        return m_scale;
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->devicePixelRatio() : 1.0;
}

QSize RemoteImageLoader::decodeBound(const QList<QSize> &shownSizes) const
{
    const qreal factor = scale();
    QSize bound(0, 0);
    for (const QSize &shown : shownSizes) {
        // One unknown size decides for all, since the waiters share a single decoded picture.
        if (!shown.isValid() || shown.isEmpty())
            return {kLargestDecodedSide, kLargestDecodedSide};
        // Each side takes its own maximum: 100x50 and 60x80 at scale 2 give 200x100 and 120x160,
        // so the bound is 200x160. Rounding up avoids a picture one pixel short at fractional
        // scales.
        bound = bound.expandedTo(QSize(int(std::ceil(shown.width() * factor)), int(std::ceil(shown.height() * factor))));
    }
    // Reached with an empty list, as when a file download has lost its last waiter.
    if (bound.isEmpty())
        return {kLargestDecodedSide, kLargestDecodedSide};
    return bound.boundedTo(QSize(kLargestDecodedSide, kLargestDecodedSide));
}

QString RemoteImageLoader::keyForRequest(const QNetworkRequest &request)
{
    // Only the URL counts, so requests that differ just in their headers share a cache entry and a
    // flight.
    return QString::fromUtf8(request.url().toEncoded());
}

QImage RemoteImageLoader::cachedImageForRequest(const QNetworkRequest &request) const
{
    const auto policy = request.attribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferNetwork);
    if (policy.toInt() == QNetworkRequest::AlwaysNetwork)
        return {};
    const QImage *image = m_memory.object(keyForRequest(request));
    // Returned by value because the cache may evict its object at the next insert; QImage shares
    // the pixels, so the copy is cheap.
    return image ? *image : QImage();
}

void RemoteImageLoader::cacheImage(const QImage &image, const QNetworkRequest &request)
{
    if (image.isNull() || request.url().isEmpty())
        return;
    // The cache owns the new object and may delete it at once if it costs too much, so the pointer
    // must not be used afterwards.
    m_memory.insert(keyForRequest(request), new QImage(image), costOf(image));
}

void RemoteImageLoader::clearMemoryCache()
{
    m_memory.clear();
}

QImage RemoteImageLoader::decode(const QByteArray &bytes, const QSize &shownSize) const
{
    QImage image = decodeScaled(bytes, decodeBound({shownSize}));
    if (!image.isNull())
        image.setDevicePixelRatio(scale());
    return image;
}

RemoteImageLoader::Ticket RemoteImageLoader::fetch(const QNetworkRequest &request, qint64 fileId, int spec,
                                                   Waiter waiter)
{
    const Ticket ticket = newTicket();
    const QString key = keyForRequest(request);
    // Recorded for new and joined flights alike, since cancel() finds the flight through this
    // entry.
    m_ticketFlights.insert(ticket, key);
    auto running = m_flights.find(key);
    if (running != m_flights.end()) {
        // The flight keeps the file id and spec of its first caller; a joining view adds only its
        // waiter.
        running->waiters.insert(ticket, std::move(waiter));
        return ticket;
    }

    Flight flight;
    flight.fileId = fileId;
    flight.spec = spec;
    flight.waiters.insert(ticket, std::move(waiter));
    QPointer<RemoteImageLoader> self(this);
    // The callbacks carry the key instead of a reference to the flight, because entries of a QHash
    // can move when it grows.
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
    flight.operation->setMaximumResponseBytes(kMaxPictureBytes);
    flight.operation->setDownloadProgressBlock([self, key](qint64 done, qint64 total) {
        // Without a known total there is no fraction to report, and zero would divide by zero.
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
    // The pointer is copied because the flight is moved into the map next. The flight goes in
    // before the operation is queued, so that its callbacks find it.
    const HttpOperationPtr operation = flight.operation;
    m_flights.insert(key, std::move(flight));
    m_manager->enqueue(operation);
    return ticket;
}

void RemoteImageLoader::cancel(Ticket ticket)
{
    // A ticket from newTicket() alone, as used for a disk read, has no flight, so nothing is found
    // and the method returns.
    const QString key = m_ticketFlights.take(ticket);
    auto flight = m_flights.find(key);
    if (flight == m_flights.end())
        return;
    flight->waiters.remove(ticket);
    // The flight is erased before the operation is cancelled, so a callback that cancelling sets
    // off finds no flight and does nothing. The copied pointer keeps the operation alive past the
    // erase.
    if (flight->waiters.isEmpty() && flight->fileId == 0) {
        const HttpOperationPtr operation = flight->operation;
        m_flights.erase(flight);
        operation->cancel();
    }
}

void RemoteImageLoader::setCurrentTicket(QObject *view, Ticket ticket)
{
    // An entry in m_current also means the destroyed signal is connected. forgetTicket() and
    // cancelCurrent() therefore set the ticket to 0 and keep the entry; removing it would connect
    // the same view twice.
    if (!m_current.contains(view)) {
        connect(view, &QObject::destroyed, this, [this, view] {
            // Takes the entry out altogether, so a later view at the same address is connected
            // afresh.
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
    // The comparison protects a newer load: if the view has moved on from ticket 5 to 6,
    // forgetting 5 changes nothing.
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
    // The operation is compared too, because a cancelled URL may have been requested again, and a
    // late callback of the old operation must not finish the new flight.
    auto found = m_flights.find(key);
    if (found == m_flights.end() || found->operation.get() != &operation)
        return; // cancelled with nobody left waiting
    const RemoteImageReply reply = replyOf(operation, response);
    // Raw bytes are decoded; any other resolved response falls through to the waiters with a null
    // picture.
    if (success && response.typeId() == QMetaType::QByteArray) {
        // Views that join now still hear of this reply.
        found->decoding = true;
        QList<QSize> shown;
        for (const Waiter &waiter : std::as_const(found->waiters))
            shown.append(waiter.shownSize);
        const QSize bound = decodeBound(shown);
        // Read here and handed over by value, since scale() may ask the screen, which belongs to
        // the main thread.
        const qreal factor = scale();
        const qint64 fileId = found->fileId;
        const int spec = found->spec;
        const QByteArray bytes = response.toByteArray();
        // Serves only for comparison in deliverDecoded() and is not dereferenced on the worker.
        const HQHTTPRequestOperation *identity = &operation;
        QPointer<RemoteImageLoader> self(this);
        Dispatch::async(platform::QueuePriority::Default, [self, key, identity, reply, bytes, bound, factor, fileId, spec] {
            QImage image = decodeScaled(bytes, bound);
            if (!image.isNull()) {
                // With a factor of 2, a picture 200 pixels wide is drawn 100 points wide.
                image.setDevicePixelRatio(factor);
                // Only a picture that decodes becomes the managed file: an error page or a cut
                // body must not stand where a complete picture is expected.
                // The picture is shown either way; one not kept is fetched again next time.
                if (fileId != 0)
                    std::ignore = LocalFileManager::saveImageData(bytes, fileId, spec);
            }
            Dispatch::asyncOnMain([self, key, identity, reply, image] {
                if (self)
                    self->deliverDecoded(key, identity, reply, image);
            });
        });
        return;
    }
    // Taken out of the map before any callback runs: a waiter may call fetch() or cancel(), which
    // change m_flights, and a new fetch() of this URL must open a new flight, not join a finished
    // one.
    Flight flight = std::move(*found);
    m_flights.erase(found);
    // Drops the tickets as well, so cancelling one of them later has no effect.
    for (auto it = flight.waiters.cbegin(); it != flight.waiters.cend(); ++it)
        m_ticketFlights.remove(it.key());
    for (const Waiter &waiter : std::as_const(flight.waiters)) {
        if (!success && waiter.failed)
            waiter.failed(reply, error);
        else if (success && waiter.finished)
            waiter.finished(reply, QImage()); // a resolved reply that is no picture
    }
}

void RemoteImageLoader::deliverDecoded(const QString &key, const HQHTTPRequestOperation *operation,
                                       const RemoteImageReply &reply, const QImage &image)
{
    // The decoding flag is checked along with the operation, so only a flight that has handed its
    // bytes to a worker can be completed here.
    auto found = m_flights.find(key);
    if (found == m_flights.end() || found->operation.get() != operation || !found->decoding)
        return; // cancelled with nobody left waiting
    Flight flight = std::move(*found);
    m_flights.erase(found);
    for (auto it = flight.waiters.cbegin(); it != flight.waiters.cend(); ++it)
        m_ticketFlights.remove(it.key());
    // Cached before the waiters are called, so a callback that looks up the same URL already finds
    // the picture.
    if (!image.isNull())
        cacheImage(image, reply.request);
    else
        qCInfoRepeated(lcNetwork) << "the picture reply does not decode:" << reply.mimeType;
    // Waiters are called for a null picture too and must check for it.
    for (const Waiter &waiter : std::as_const(flight.waiters))
        if (waiter.finished)
            waiter.finished(reply, image);
}
