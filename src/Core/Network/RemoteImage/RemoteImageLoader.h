#pragma once

#include "Core/Network/HQHTTPRequestOperation.h"

#include <QCache>
#include <QHash>
#include <QImage>
#include <QList>
#include <QNetworkRequest>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

class HQHTTPRequestOperationManager;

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
// time share one download. Main thread only.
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
    };

    // scale: the device pixel ratio decoded pictures get; 0 means the screen's.
    explicit RemoteImageLoader(qreal scale, QObject *parent = nullptr);
    ~RemoteImageLoader() override;

    static QString keyForRequest(const QNetworkRequest &request);
    // Nothing for a request that must not use local data.
    QImage cachedImageForRequest(const QNetworkRequest &request) const;
    void cacheImage(const QImage &image, const QNetworkRequest &request);
    void clearMemoryCache();

    // Decodes picture bytes at this loader's scale.
    QImage decode(const QByteArray &bytes) const;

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
    };

    void finishFlight(const QString &key, HQHTTPRequestOperation &operation, const QVariant &response, bool success,
                      const QString &error);

    qreal m_scale;
    QCache<QString, QImage> m_memory;
    std::unique_ptr<HQHTTPRequestOperationManager> m_manager;
    QHash<QString, Flight> m_flights;
    QHash<Ticket, QString> m_ticketFlights;
    QHash<const QObject *, Ticket> m_current;
    Ticket m_lastTicket = 0;
};
