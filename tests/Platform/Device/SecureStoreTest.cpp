#include "Platform/Device/SecureStore.h"

#include "support/PendariTest.h"


using platform::MemorySecureStoreBackend;
using platform::SecureStore;

namespace {
// Counts what reaches the backend, to show the store's cache in front of the keychain.
class CountingBackend : public MemorySecureStoreBackend
{
public:
    explicit CountingBackend(int *reads) : m_reads(reads) {}
    std::optional<QByteArray> read(const QString &item) override
    {
        ++*m_reads;
        return MemorySecureStoreBackend::read(item);
    }

private:
    int *m_reads;
};
} // namespace

class SecureStoreTest : public PendariTest
{
};

TEST_F(SecureStoreTest, StoresReplacesAndRemovesItems)
{
    SecureStore &store = SecureStore::defaultStore();
    EXPECT_FALSE(store.stringForItem(QStringLiteral("code")).has_value());
    EXPECT_TRUE(store.setString(QStringLiteral("0a1b"), QStringLiteral("code")));
    EXPECT_EQ(store.stringForItem(QStringLiteral("code")), QStringLiteral("0a1b"));
    store.setString(QStringLiteral("ffee"), QStringLiteral("code"));
    EXPECT_EQ(store.stringForItem(QStringLiteral("code")), QStringLiteral("ffee"));
    // An empty text is a value, not a removal.
    store.setString(QString(), QStringLiteral("empty"));
    EXPECT_EQ(store.stringForItem(QStringLiteral("empty")), QString());
    store.removeItem(QStringLiteral("code"));
    EXPECT_FALSE(store.stringForItem(QStringLiteral("code")).has_value());
}

TEST_F(SecureStoreTest, OnlyTheFirstReadOfAnItemReachesTheBackend)
{
    int reads = 0;
    SecureStore store;
    store.setBackend(std::make_unique<CountingBackend>(&reads));
    store.dataForItem(QStringLiteral("a"));
    store.dataForItem(QStringLiteral("a"));
    store.setData(QByteArray("x"), QStringLiteral("a"));
    EXPECT_EQ(store.dataForItem(QStringLiteral("a")), QByteArray("x"));
    EXPECT_EQ(reads, 1);
}
