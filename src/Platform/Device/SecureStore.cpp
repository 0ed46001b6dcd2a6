#include "Platform/Device/SecureStore.h"

#include "Platform/Foundation/Shared.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QTimer>

#include <qt6keychain/keychain.h>

Q_LOGGING_CATEGORY(lcSecureStore, "pendari.securestore")

namespace platform {

namespace {
constexpr int kKeychainTimeoutMs = 10000;

// QtKeychain answers asynchronously; the store's callers expect an answer now.
bool runJob(QKeychain::Job &job)
{
    job.setAutoDelete(false);
    job.setInsecureFallback(false);
    QEventLoop loop;
    bool finished = false;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QTimer::singleShot(kKeychainTimeoutMs, &loop, &QEventLoop::quit);
    job.start();
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return finished;
}

bool keychainMissing(QKeychain::Error error)
{
    return error == QKeychain::NoBackendAvailable || error == QKeychain::NotImplemented
           || error == QKeychain::AccessDenied || error == QKeychain::OtherError;
}
} // namespace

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
    QKeychain::ReadPasswordJob job(m_service);
    job.setKey(item);
    if (!runJob(job) || keychainMissing(job.error())) {
        qCWarning(lcSecureStore) << "no keychain; secrets are kept for this run only:" << job.errorString();
        m_unavailable = true;
        return m_fallback.read(item);
    }
    if (job.error() != QKeychain::NoError)
        return std::nullopt;
    return job.binaryData();
}

bool KeychainSecureStoreBackend::write(const QString &item, const QByteArray &data)
{
    if (m_unavailable)
        return m_fallback.write(item, data);
    QKeychain::WritePasswordJob job(m_service);
    job.setKey(item);
    job.setBinaryData(data);
    if (!runJob(job) || keychainMissing(job.error())) {
        qCWarning(lcSecureStore) << "no keychain; secrets are kept for this run only:" << job.errorString();
        m_unavailable = true;
        return m_fallback.write(item, data);
    }
    return job.error() == QKeychain::NoError;
}

bool KeychainSecureStoreBackend::remove(const QString &item)
{
    if (m_unavailable)
        return m_fallback.remove(item);
    QKeychain::DeletePasswordJob job(m_service);
    job.setKey(item);
    if (!runJob(job))
        return false;
    return job.error() == QKeychain::NoError || job.error() == QKeychain::EntryNotFound;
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

void SecureStore::setBackend(std::unique_ptr<SecureStoreBackend> backend)
{
    QMutexLocker lock(&m_mutex);
    m_backend = std::move(backend);
    m_cache.clear();
}

std::optional<QByteArray> SecureStore::dataForItem(const QString &item)
{
    QMutexLocker lock(&m_mutex);
    const auto cached = m_cache.constFind(item);
    if (cached != m_cache.constEnd())
        return *cached;
    const std::optional<QByteArray> value = m_backend->read(item);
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

bool SecureStore::setData(const std::optional<QByteArray> &data, const QString &item)
{
    QMutexLocker lock(&m_mutex);
    const bool ok = data ? m_backend->write(item, *data) : m_backend->remove(item);
    // The in-memory value follows the caller even when the keychain refused it.
    m_cache.insert(item, data);
    return ok;
}

bool SecureStore::setString(const std::optional<QString> &value, const QString &item)
{
    return setData(value ? std::optional<QByteArray>(value->toUtf8()) : std::nullopt, item);
}

} // namespace platform
