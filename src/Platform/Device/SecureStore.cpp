/*
 * Keeps named secrets behind a cache, in the system keychain or, when that gives no usable answer,
 * in process memory. A lookup tries the cache first and then the backend; the keychain backend
 * turns an asynchronous job into a blocking call by posting it to a worker thread and waiting on a
 * semaphore. Where the store needs both of its mutexes, it takes the backend mutex before the
 * cache mutex, and that order has to stay to avoid a deadlock. A read or write that finds no
 * keychain switches its backend to memory for good, while a removal does not.
 */
#include "Platform/Device/SecureStore.h"

#include "Platform/Foundation/Shared.h"

#include <QCoreApplication>
#include <QSemaphore>
#include <QThread>
#include <QLoggingCategory>

#include <qt6keychain/keychain.h>

Q_LOGGING_CATEGORY(lcSecureStore, "pendari.securestore")

namespace platform {

namespace {
constexpr int kKeychainTimeoutMs = 10000;

// What a finished job leaves for the thread that waits for it.
struct JobResult
{
    QKeychain::Error error = QKeychain::OtherError;
    QString errorString;
    QByteArray data;
};

// Creates the job on the worker (QtKeychain's jobs are answered through the event loop of the
// thread they live on) and waits for it there.
template <class Job, class Prepare>
std::optional<JobResult> runJob(EventLoopWorker &worker, const QString &service, const QString &item, Prepare prepare)
{
    // Shared with the job's callback, because after a timeout this function returns while the job
    // may still be running and will write its answer here later.
    auto result = std::make_shared<JobResult>();
    const bool finished = worker.run(
        [result, service, item, prepare](std::function<void()> done) {
            auto *job = new Job(service);
            // Nobody keeps the pointer, so the job has to delete itself once it has finished.
            job->setAutoDelete(true);
            job->setInsecureFallback(false);
            job->setKey(item);
            prepare(*job);
            QObject::connect(job, &QKeychain::Job::finished, job, [result, done](QKeychain::Job *ended) {
                result->error = ended->error();
                result->errorString = ended->errorString();
                // Write and delete jobs bring no data back, so theirs stays empty.
                if (auto *read = qobject_cast<QKeychain::ReadPasswordJob *>(ended))
                    result->data = read->binaryData();
                // Has to come last: it wakes the waiting thread, which reads the result without a
                // lock.
                done();
            });
            job->start();
        },
        kKeychainTimeoutMs);
    // After a timeout the worker may be writing the result at this moment, so it is not read.
    if (!finished)
        return std::nullopt;
    return *result;
}

// Tells a keychain that cannot be used from one that answered. EntryNotFound is not in the list,
// so a missing item does not push the backend into memory.
bool keychainMissing(QKeychain::Error error)
{
    return error == QKeychain::NoBackendAvailable || error == QKeychain::NotImplemented
           || error == QKeychain::AccessDenied || error == QKeychain::OtherError;
}
} // namespace

// ---- worker

EventLoopWorker::EventLoopWorker() = default;

// The thread must have stopped before it is deleted. Its finished signal schedules the deletion of
// the context object, which lives on that thread. No run may be in progress here, since the mutex
// is not taken.
EventLoopWorker::~EventLoopWorker()
{
    if (!m_thread)
        return;
    m_thread->quit();
    m_thread->wait();
    delete m_thread;
}

// Must not be called from the worker thread itself: the queued start could not run while that
// thread waits, and the call would end in a timeout.
bool EventLoopWorker::run(std::function<void(std::function<void()> done)> start, int timeoutMs)
{
    {
        // Covers only the creation of the thread, so two first callers do not make two, and a long
        // job does not hold up another caller here.
        QMutexLocker lock(&m_mutex);
        if (!m_thread) {
            m_thread = new QThread;
            m_thread->setObjectName(QStringLiteral("secure store"));
            m_context = new QObject;
            m_context->moveToThread(m_thread);
            QObject::connect(m_thread, &QThread::finished, m_context, &QObject::deleteLater);
            m_thread->start();
        }
    }
    // Owned jointly with done, so a job that ends after the timeout still releases a live
    // semaphore.
    auto ended = std::make_shared<QSemaphore>(0);
    QMetaObject::invokeMethod(
        m_context, [start = std::move(start), ended] { start([ended] { ended->release(); }); }, Qt::QueuedConnection);
    return ended->tryAcquire(1, timeoutMs);
}

// ---- memory

std::optional<QByteArray> MemorySecureStoreBackend::read(const QString &item)
{
    QMutexLocker lock(&m_mutex);
    const auto found = m_items.constFind(item);
    if (found == m_items.constEnd())
        return std::nullopt;
    return *found;
}

bool MemorySecureStoreBackend::write(const QString &item, const QByteArray &data)
{
    QMutexLocker lock(&m_mutex);
    m_items.insert(item, data);
    return true;
}

bool MemorySecureStoreBackend::remove(const QString &item)
{
    QMutexLocker lock(&m_mutex);
    m_items.remove(item);
    return true;
}

// ---- keychain

KeychainSecureStoreBackend::KeychainSecureStoreBackend(const QString &service)
    : m_service(service)
{
}

std::optional<QByteArray> KeychainSecureStoreBackend::read(const QString &item)
{
    if (m_unavailable)
        return m_fallback.read(item);
    const auto result = runJob<QKeychain::ReadPasswordJob>(m_worker, m_service, item, [](auto &) {});
    if (!result || keychainMissing(result->error)) {
        qCWarning(lcSecureStore) << "no keychain; secrets are kept for this run only:"
                                 << (result ? result->errorString : QStringLiteral("no answer"));
        m_unavailable = true;
        return m_fallback.read(item);
    }
    // An item that does not exist and the remaining keychain errors look the same to the caller.
    if (result->error != QKeychain::NoError)
        return std::nullopt;
    return result->data;
}

bool KeychainSecureStoreBackend::write(const QString &item, const QByteArray &data)
{
    if (m_unavailable)
        return m_fallback.write(item, data);
    const auto result = runJob<QKeychain::WritePasswordJob>(
        m_worker, m_service, item, [data](QKeychain::WritePasswordJob &job) { job.setBinaryData(data); });
    // No answer in time counts as no keychain. The value goes to memory in the same call, so the
    // caller still gets a stored item.
    if (!result || keychainMissing(result->error)) {
        qCWarning(lcSecureStore) << "no keychain; secrets are kept for this run only:"
                                 << (result ? result->errorString : QStringLiteral("no answer"));
        m_unavailable = true;
        return m_fallback.write(item, data);
    }
    return result->error == QKeychain::NoError;
}

// Removing an item that is not there succeeds. A timeout is reported as failure and leaves the
// backend on the keychain.
bool KeychainSecureStoreBackend::remove(const QString &item)
{
    if (m_unavailable)
        return m_fallback.remove(item);
    const auto result = runJob<QKeychain::DeletePasswordJob>(m_worker, m_service, item, [](auto &) {});
    if (!result)
        return false;
    return result->error == QKeychain::NoError || result->error == QKeychain::EntryNotFound;
}

// ---- store

SecureStore::SecureStore()
{
    if (qEnvironmentVariable("PENDARI_SECURE_STORE") == QLatin1String("memory"))
        m_backend = std::make_unique<MemorySecureStoreBackend>();
    else
        m_backend = std::make_unique<KeychainSecureStoreBackend>(QStringLiteral("Pendari"));
}

SecureStore &SecureStore::defaultStore()
{
    return Shared<SecureStore>::instance();
}

// Waits for a running backend call, then swaps backend and cache under both locks, so no value of
// the old backend is served for the new one.
void SecureStore::setBackend(std::unique_ptr<SecureStoreBackend> backend)
{
    QMutexLocker backendLock(&m_backendMutex);
    QMutexLocker cacheLock(&m_cacheMutex);
    m_backend = std::move(backend);
    m_cache.clear();
}

// The outer optional says whether the item is cached, the inner one whether it has a value. A
// cached absence therefore also spares a backend read.
std::optional<std::optional<QByteArray>> SecureStore::cached(const QString &item)
{
    QMutexLocker lock(&m_cacheMutex);
    const auto found = m_cache.constFind(item);
    if (found == m_cache.constEnd())
        return std::nullopt;
    return *found;
}

// Looks twice: if two threads miss the same item together, the second waits for the backend mutex
// and then finds what the first one cached, so the backend is read once.
std::optional<QByteArray> SecureStore::dataForItem(const QString &item)
{
    if (auto value = cached(item))
        return *value;
    QMutexLocker backendLock(&m_backendMutex);
    if (auto value = cached(item)) // written or read while this call waited
        return *value;
    const std::optional<QByteArray> value = m_backend->read(item);
    QMutexLocker cacheLock(&m_cacheMutex);
    m_cache.insert(item, value);
    return value;
}

std::optional<QString> SecureStore::stringForItem(const QString &item)
{
    const std::optional<QByteArray> data = dataForItem(item);
    if (!data)
        return std::nullopt;
    return QString::fromUtf8(*data);
}

// The backend mutex is held across both steps. Otherwise a read already under way could put the
// old value back into the cache after the new one. The return value speaks for the backend alone.
bool SecureStore::setData(const std::optional<QByteArray> &data, const QString &item)
{
    QMutexLocker backendLock(&m_backendMutex);
    {
        // The in-memory value follows the caller at once, even when the keychain refuses it.
        QMutexLocker cacheLock(&m_cacheMutex);
        m_cache.insert(item, data);
    }
    return data ? m_backend->write(item, *data) : m_backend->remove(item);
}

// An empty string is a value and is stored as empty bytes; only an empty optional removes.
bool SecureStore::setString(const std::optional<QString> &value, const QString &item)
{
    return setData(value ? std::optional<QByteArray>(value->toUtf8()) : std::nullopt, item);
}

} // namespace platform
