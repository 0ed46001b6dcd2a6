#pragma once

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class QObject;
class QThread;

namespace platform {

// Where the secrets actually live. Calls are synchronous; any thread. A call must not run the
// caller's event loop: the store serialises the calls, and whatever that loop ran in the middle
// of a call would find its caller's state half changed.
class SecureStoreBackend
{
public:
    virtual ~SecureStoreBackend() = default;
    virtual std::optional<QByteArray> read(const QString &item) = 0;
    virtual bool write(const QString &item, const QByteArray &data) = 0;
    virtual bool remove(const QString &item) = 0;
};

// Secrets kept for this process only; tests and systems without a keychain use it.
class MemorySecureStoreBackend : public SecureStoreBackend
{
public:
    std::optional<QByteArray> read(const QString &item) override;
    bool write(const QString &item, const QByteArray &data) override;
    bool remove(const QString &item) override;

private:
    QMutex m_mutex;
    QHash<QString, QByteArray> m_items;
};

// Runs work that finishes through an event loop (a keychain job) on a thread of its own and
// blocks the caller until it ends, without running the caller's event loop.
class EventLoopWorker
{
public:
    EventLoopWorker();
    ~EventLoopWorker();
    EventLoopWorker(const EventLoopWorker &) = delete;
    EventLoopWorker &operator=(const EventLoopWorker &) = delete;

    // start runs on the worker thread and must call done once the work has ended. False when
    // it did not end within timeoutMs; the work may still end later, unobserved.
    bool run(std::function<void(std::function<void()> done)> start, int timeoutMs);

private:
    QMutex m_mutex;
    QThread *m_thread = nullptr;
    QObject *m_context = nullptr;
};

// The desktop keychain (Secret Service) through QtKeychain. Never falls back to a plain file:
// when no keychain answers, the secrets stay in memory for this run. Its jobs run on a worker
// thread, so a call never runs the caller's event loop.
class KeychainSecureStoreBackend : public SecureStoreBackend
{
public:
    explicit KeychainSecureStoreBackend(const QString &service);
    std::optional<QByteArray> read(const QString &item) override;
    bool write(const QString &item, const QByteArray &data) override;
    bool remove(const QString &item) override;

private:
    QString m_service;
    std::atomic<bool> m_unavailable{false};
    MemorySecureStoreBackend m_fallback;
    EventLoopWorker m_worker;
};

// The platform's store for credentials: named items of text or bytes. Reads are cached, so
// only the first read of an item reaches the keychain; a write changes the cached value before
// it reaches the keychain, so a cached read never waits for a keychain call. The environment
// variable PENDARI_SECURE_STORE=memory selects the in-memory backend (the test fixture sets it).
class SecureStore
{
public:
    SecureStore();
    static SecureStore &defaultStore();

    std::optional<QString> stringForItem(const QString &item);
    std::optional<QByteArray> dataForItem(const QString &item);
    // An empty optional removes the item.
    [[nodiscard]] bool setString(const std::optional<QString> &value, const QString &item);
    [[nodiscard]] bool setData(const std::optional<QByteArray> &data, const QString &item);
    [[nodiscard]] bool removeItem(const QString &item) { return setData(std::nullopt, item); }

    void setBackend(std::unique_ptr<SecureStoreBackend> backend);

private:
    std::optional<std::optional<QByteArray>> cached(const QString &item);

    QMutex m_backendMutex; // one backend call at a time, writes in the order they were made
    QMutex m_cacheMutex;   // never held across a backend call
    std::unique_ptr<SecureStoreBackend> m_backend;
    QHash<QString, std::optional<QByteArray>> m_cache;
};

} // namespace platform
