#pragma once

#include "Core/Network/HQHTTPRequestOperation.h"

#include <QCache>
#include <QHash>
#include <QImage>
#include <QList>
#include <QNetworkRequest>
#include <QObject>
#include <QSize>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

class HQHTTPRequestOperationManager;
class QWidget;

// What the server answered for a picture: the request, its status and type, and the resolved
// response (raw bytes for an image type).
struct RemoteImageReply
{
    QNetworkRequest request;
    int statusCode = 0;
    QString mimeType;
    QVariant response;
};

// Success: the reply (null for a memory or disk hit) and the picture (null when the reply
// was no picture and the caller asked for the reply itself). Failure: the reply (null when
// nothing was asked) and the error text.
using RemoteImageSuccess = std::function<void(const RemoteImageReply *reply, const QImage &image)>;
using RemoteImageFailure = std::function<void(const RemoteImageReply *reply, const QString &error)>;
using RemoteImageProgress = std::function<void(float fraction)>;

// The pictures of one kind of view: a memory cache keyed by the request URL, one queue for
// the downloads, and the load each view waits for. Views asking for the same URL at the same
// time share one download. A reply may have kMaxPictureBytes; pictures decode on a worker
// thread, scaled down to the size shown and within an allocation limit. Main thread only.
class RemoteImageLoader : public QObject
{
    Q_OBJECT
public:
    using Ticket = quint64;

    // One waiter of a download; imageless when the bytes were no picture.
    struct Waiter
    {
        std::function<void(const RemoteImageReply &reply, const QImage &image)> finished;
        std::function<void(const RemoteImageReply &reply, const QString &error)> failed;
        RemoteImageProgress progress;
        QSize shownSize; // in points; empty when not known
    };

    static constexpr qint64 kMaxPictureBytes = qint64(20) << 20;
    // The most one decoded picture may take, in MiB; a picture that needs more is no picture.
    static constexpr int kDecodeAllocationLimitMiB = 64;
    // The longest side, in pixels, a picture is decoded at when its shown size is not known.
    static constexpr int kLargestDecodedSide = 2048;

    // scale: the device pixel ratio decoded pictures get; 0 means the screen's.
    explicit RemoteImageLoader(qreal scale, QObject *parent = nullptr);
    ~RemoteImageLoader() override;

    static QString keyForRequest(const QNetworkRequest &request);
    // Nothing for a request that must not use local data.
    QImage cachedImageForRequest(const QNetworkRequest &request) const;
    void cacheImage(const QImage &image, const QNetworkRequest &request);
    void clearMemoryCache();

    // Decodes picture bytes at this loader's scale, no larger than shownSize (points) needs.
    QImage decode(const QByteArray &bytes, const QSize &shownSize = {}) const;
    // The pixels a picture shown at these sizes needs: enough to cover the largest of them at
    // this loader's scale; kLargestDecodedSide a side when one is not known.
    QSize decodeBound(const QList<QSize> &shownSizes) const;
    qreal scale() const;
    // Any thread. Decodes at most maxPixels (a box the picture covers, never more than
    // kLargestDecodedSide a side) without allocating past kDecodeAllocationLimitMiB.
    static QImage decodeScaled(const QByteArray &bytes, const QSize &maxPixels);
    static QImage decodeFileScaled(const QString &path, const QSize &maxPixels);
    // The size a view shows a picture at: its own, once it has been given one (not yet laid
    // out, it has none).
    static QSize shownSizeOf(const QWidget &view);

    // Downloads the request, or joins the download of the same URL that runs. With a file id,
    // a picture that decodes is written to its managed file of that spec, whoever still waits.
    Ticket fetch(const QNetworkRequest &request, qint64 fileId, int spec, Waiter waiter);
    // The waiter hears nothing more. A file download goes on to fill the disk copy; a plain
    // URL download with no waiter left is cancelled.
    void cancel(Ticket ticket);

    // The load a view waits for (0: none); cleared when the view goes.
    Ticket currentTicket(const QObject *view) const { return m_current.value(view); }
    void setCurrentTicket(QObject *view, Ticket ticket);
    // Forgets the view's load if it is still this one.
    void forgetTicket(const QObject *view, Ticket ticket);
    Ticket cancelCurrent(QObject *view);
    Ticket newTicket() { return ++m_lastTicket; }

    int runningDownloadCount() const { return int(m_flights.size()); }

private:
    struct Flight
    {
        HttpOperationPtr operation;
        qint64 fileId = 0;
        int spec = 0;
        QHash<Ticket, Waiter> waiters;
        bool decoding = false; // the reply came; the picture decodes on a worker
    };

    void finishFlight(const QString &key, HQHTTPRequestOperation &operation, const QVariant &response, bool success,
                      const QString &error);
    void deliverDecoded(const QString &key, const HQHTTPRequestOperation *operation, const RemoteImageReply &reply,
                        const QImage &image);

    qreal m_scale;
    QCache<QString, QImage> m_memory;
    std::unique_ptr<HQHTTPRequestOperationManager> m_manager;
    QHash<QString, Flight> m_flights;
    QHash<Ticket, QString> m_ticketFlights;
    QHash<const QObject *, Ticket> m_current;
    Ticket m_lastTicket = 0;
};
