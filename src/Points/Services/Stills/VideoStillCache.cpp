/*
 * Answers requests for video stills from a memory cache, and reads a missing still on a
 * low-priority background queue. still() files the caller under the still's key, the worker runs
 * the reader and the request's finish, and finished() stores the result and calls everyone who
 * waited. The cache and the waiting list have no lock, so calls belong on the main thread, where
 * finished() also runs.
 */
#include "Points/Services/Stills/VideoStillCache.h"

#include "Base/Images/VideoPreview.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Shared.h"

#include <QCache>
#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QPointer>

#include <vector>

namespace {
constexpr int kCapacityKiB = 24 * 1024;
} // namespace

struct VideoStillCache::Core
{
    struct Waiter
    {
        QPointer<QObject> context;
        // Tells a caller that gave no context, who is still called, from one whose context has
        // been destroyed since, who is skipped.
        bool hadContext = false;
        Ready ready;
    };

    QCache<QString, QImage> stills{kCapacityKiB}; // cost in KiB
    QHash<QString, std::vector<Waiter>> waiting;
    Reader reader = [](const QString &path, double seconds) {
        return VideoPreview::imageFromLocalVideoPath(path, seconds);
    };

    void finished(const QString &key, const QImage &still)
    {
        // The cost is at least 1, so a null still is kept too and its video is not read again. A
        // 640 by 360 still at 4 bytes a pixel costs 900.
        stills.insert(key, new QImage(still), std::max<qsizetype>(1, still.sizeInBytes() / 1024));
        // Taken out before the callbacks run, so one that calls still() again cannot change the
        // list being walked.
        const std::vector<Waiter> waiters = waiting.take(key);
        for (const Waiter &waiter : waiters)
            if (waiter.ready && (!waiter.hadContext || waiter.context))
                waiter.ready(still);
    }
};

VideoStillCache &VideoStillCache::shared()
{
    return platform::Shared<VideoStillCache>::instance();
}

VideoStillCache::VideoStillCache() : m_core(std::make_shared<Core>()) {}

VideoStillCache::~VideoStillCache() = default;

std::optional<QImage> VideoStillCache::still(const Request &request, QObject *context, Ready ready)
{
    if (request.path.isEmpty())
        return QImage();
    // A file written again under the same name has another time, so another key.
    const QDateTime modified = QFileInfo(request.path).lastModified();
    const QString key = QStringLiteral("%1\n%2\n%3\n%4")
                            .arg(request.path, request.variant)
                            .arg(modified.isValid() ? modified.toMSecsSinceEpoch() : -1)
                            .arg(request.seconds);
    if (const QImage *known = m_core->stills.object(key))
        return *known;
    auto found = m_core->waiting.find(key);
    // Only the first request for a key starts a read; later ones wait for its result.
    const bool started = found != m_core->waiting.end();
    if (!started)
        found = m_core->waiting.insert(key, {});
    found->push_back({QPointer<QObject>(context), context != nullptr, std::move(ready)});
    if (started)
        return std::nullopt;
    // Held weakly, so a read that outlives the cache is dropped instead of keeping it alive.
    const std::weak_ptr<Core> core = m_core;
    const Reader reader = m_core->reader;
    platform::Dispatch::async(platform::QueuePriority::Low, [core, key, reader, request] {
        QImage still = reader(request.path, request.seconds);
        if (request.finish)
            still = request.finish(still);
        platform::Dispatch::asyncOnMain([core, key, still] {
            if (const std::shared_ptr<Core> alive = core.lock())
                alive->finished(key, still);
        });
    });
    return std::nullopt;
}

void VideoStillCache::setReader(Reader reader)
{
    m_core->reader = std::move(reader);
}

void VideoStillCache::clear()
{
    // Reads under way are not stopped: their callers are still answered and their stills enter the
    // emptied cache.
    m_core->stills.clear();
}

int VideoStillCache::pendingCount() const
{
    return int(m_core->waiting.size());
}
