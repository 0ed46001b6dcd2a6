#pragma once

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QRecursiveMutex>
#include <QString>

#include <memory>
#include <optional>

namespace platform {

// Where the secrets actually live. Calls are synchronous; any thread.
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

// The desktop keychain (Secret Service) through QtKeychain. Never falls back to a plain file:
// when no keychain answers, the secrets stay in memory for this run.
class KeychainSecureStoreBackend : public SecureStoreBackend
{
public:
    explicit KeychainSecureStoreBackend(const QString &service);
    std::optional<QByteArray> read(const QString &item) override;
    bool write(const QString &item, const QByteArray &data) override;
    bool remove(const QString &item) override;

private:
    QString m_service;
    bool m_unavailable = false;
    MemorySecureStoreBackend m_fallback;
};

// The platform's store for credentials: named items of text or bytes. Reads are cached, so
// only the first read of an item reaches the keychain. The environment variable
// PENDARI_SECURE_STORE=memory selects the in-memory backend (the test fixture sets it).
class SecureStore
{
public:
    SecureStore();
    static SecureStore &defaultStore();

    std::optional<QString> stringForItem(const QString &item);
    std::optional<QByteArray> dataForItem(const QString &item);
    // An empty optional removes the item.
    bool setString(const std::optional<QString> &value, const QString &item);
    bool setData(const std::optional<QByteArray> &data, const QString &item);
    bool removeItem(const QString &item) { return setData(std::nullopt, item); }

    void setBackend(std::unique_ptr<SecureStoreBackend> backend);

private:
    QRecursiveMutex m_mutex; // a keychain wait runs the event loop, which may read again
    std::unique_ptr<SecureStoreBackend> m_backend;
    QHash<QString, std::optional<QByteArray>> m_cache;
};

} // namespace platform
