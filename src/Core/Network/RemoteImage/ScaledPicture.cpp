/*
 * Runs a decoding job on a background queue and hands the finished image back on the main thread.
 * Both entry points wrap their input in a closure for one shared helper, which reports the decoded
 * size to an optional observer before it queues the result.
 */
#include "Core/Network/RemoteImage/ScaledPicture.h"

#include "Core/Network/RemoteImage/RemoteImageLoader.h"
#include "Platform/Foundation/Dispatch.h"

#include <QMutex>
#include <QPointer>

namespace {

struct ObserverSlot
{
    QMutex mutex;
    std::function<void(const QSize &)> observer;
};

ObserverSlot &observerSlot()
{
    static ObserverSlot slot;
    return slot;
}

QImage observed(QImage image)
{
    std::function<void(const QSize &)> observer;
    {
        // Copied under the lock but called after it, so an observer may itself replace the
        // observer without a deadlock, and a slow one does not block the setter.
        QMutexLocker lock(&observerSlot().mutex);
        observer = observerSlot().observer;
    }
    if (observer)
        observer(image.size());
    return image;
}

void runOnWorker(std::function<QImage()> work, const QObject *context, ScaledPicture::Done done)
{
    // Turns null when context is destroyed. A null context counts as gone from the start, so done
    // would never run.
    QPointer<const QObject> guard(context);
    platform::Dispatch::async(platform::QueuePriority::Default,
                              [work = std::move(work), guard, done = std::move(done)] {
                                  QImage image = observed(work());
                                  platform::Dispatch::asyncOnMain([guard, done, image = std::move(image)] {
                                      if (guard && done)
                                          done(image);
                                  });
                              });
}

} // namespace

namespace ScaledPicture {

void decodeAsync(const QByteArray &bytes, const QSize &bound, const QObject *context, Done done)
{
    runOnWorker([bytes, bound] { return RemoteImageLoader::decodeScaled(bytes, bound); }, context, std::move(done));
}

void decodeFileAsync(const QString &path, const QSize &bound, const QObject *context, Done done)
{
    runOnWorker([path, bound] { return RemoteImageLoader::decodeFileScaled(path, bound); }, context, std::move(done));
}

void setDecodeObserver(std::function<void(const QSize &decoded)> observer)
{
    QMutexLocker lock(&observerSlot().mutex);
    observerSlot().observer = std::move(observer);
}

} // namespace ScaledPicture
