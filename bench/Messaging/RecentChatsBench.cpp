// Rebuilding the recent chats over a store a long-used account reaches: 500 conversations,
// 100,000 messages. The grouped read is what the list runs on every tick with a change; the
// store's per-conversation read is measured beside it for comparison.

#include "Messaging/Services/Chat/Recent/RecentChatsQuery.h"
#include "Messaging/Services/Store/LocalMessageManager.h"
#include "Core/Files/LocalFileManager.h"
#include "support/BenchMain.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTimeZone>

namespace {

constexpr int kConversations = 500;
constexpr int kMessages = 100'000;
constexpr qint64 kMe = 1001;

// Spreads the messages evenly: message i belongs to conversation i % 500, which gives each one 200
// messages, 18,500 s apart.
void fillStore()
{
    const auto store = LocalMessageManager::manager();
    const QDateTime start(QDate(2024, 1, 1), QTime(0, 0), QTimeZone::utc());
    QList<KorvaIMMessagePtr> batch;
    for (int i = 0; i < kMessages; ++i) {
        auto message = KorvaIMMessage::create();
        KorvaIMMessageHeader header;
        // The last 50 of the 500 are team chats. Message 475 goes from user 2475 to team 900475,
        // while message 3 goes from user 2003 to kMe.
        const bool team = i % kConversations >= kConversations - 50;
        header.receiverID = team ? 900000 + i % kConversations : kMe;
        header.senderID = 2000 + i % kConversations;
        header.receiverType = team ? KorvaIMMessage::TeamReceiver : KorvaIMMessage::UserReceiver;
        header.time = start.addSecs(qint64(i) * 37);
        message->setMessageHeader(header);
        message->setTextBody(QStringLiteral("明天七点在山脚集合 %1").arg(i));
        message->setGoingStatus(KorvaIMMessage::Done);
        // Every seventh message gets status 0. As 7 and 500 share no factor, these fall into every
        // conversation, 28 or 29 in each.
        message->setStatus(i % 7 == 0 ? 0 : KorvaIMMessage::kOperatedBits);
        batch.append(message);
        if (batch.size() == 5000) {
            if (!store->saveMessages(batch))
                qFatal("the benchmark's messages could not be stored");
            batch.clear();
        }
    }
    // 100,000 messages fill exactly 20 batches, so this list is empty and saveMessages has to
    // report success for it.
    if (!store->saveMessages(batch))
        qFatal("the benchmark's messages could not be stored");
    // Drops the cached objects once, after the fill; the benchmarks below do not prune again
    // between iterations.
    DataBaseManager::pruneObjectCache();
}

void BM_RecentChatsGroupedRead(benchmark::State &state)
{
    for (auto _ : state) {
        const auto store = LocalMessageManager::manager();
        const auto rows = RecentChatsQuery(*store).load();
        // A failed load is tested first, so size is only asked of a real result. Any count but 500
        // marks the run as an error, since its time could not be compared.
        if (!rows || rows->size() != kConversations)
            state.SkipWithError("wrong number of conversations");
        benchmark::DoNotOptimize(rows);
    }
    state.SetItemsProcessed(state.iterations() * kConversations);
}
BENCHMARK(BM_RecentChatsGroupedRead)->Unit(benchmark::kMillisecond);

void BM_RecentChatsPerConversationRead(benchmark::State &state)
{
    for (auto _ : state) {
        const auto store = LocalMessageManager::manager();
        // One call for the newest messages, then one unread count per returned row: 500 rows make
        // 501 calls to the store. If the read fails, value_or supplies an empty list and the loop
        // does nothing.
        auto rows = store->recentMessages();
        qint64 unread = 0;
        for (const KorvaIMMessagePtr &message : rows.value_or(QList<KorvaIMMessagePtr>{}))
            unread += store->countOfUnreadMessageOfChatter(message->chatterID(), message->messageHeader().receiverType);
        benchmark::DoNotOptimize(unread);
    }
    state.SetItemsProcessed(state.iterations() * kConversations);
}
BENCHMARK(BM_RecentChatsPerConversationRead)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return bench_support::runBenchmarks<QCoreApplication>(argc, argv, [](const QString &) {
        // kMe is also the receiver of the direct messages, and its directory is created before
        // fillStore first uses the store.
        LocalFileManager::createUserDirectoryForUser(kMe);
        fillStore();
        return true;
    });
}
