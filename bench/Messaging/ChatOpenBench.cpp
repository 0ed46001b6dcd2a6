// Opening the chat with a partner whose conversation holds 10,000 messages, until its newest
// page of rows is on screen.

#include "Account/Services/AccountManager.h"
#include "Messaging/Kit/Chat/Screen/DialogViewController.h"
#include "Messaging/Services/Store/LocalMessageManager.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Messaging/Services/Users/KorvaIMUserInfo.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Window.h"
#include "Core/Files/LocalFileManager.h"
#include "support/BenchMain.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTimeZone>

namespace {

constexpr int kMessages = 10'000;
constexpr qint64 kMe = 1001;
constexpr qint64 kPeer = 2002;

// Stores one conversation between kMe and kPeer. Every third message is from kMe, so 3,334 go out
// and 6,666 come in; at 45 s apart they cover a little over five days.
void fillStore()
{
    const auto store = LocalMessageManager::manager();
    const QDateTime start(QDate(2024, 1, 1), QTime(0, 0), QTimeZone::utc());
    QList<KorvaIMMessagePtr> batch;
    for (int i = 0; i < kMessages; ++i) {
        auto message = KorvaIMMessage::create();
        KorvaIMMessageHeader header;
        const bool mine = i % 3 == 0;
        header.senderID = mine ? kMe : kPeer;
        header.receiverID = mine ? kPeer : kMe;
        header.receiverType = KorvaIMMessage::UserReceiver;
        header.time = start.addSecs(qint64(i) * 45);
        message->setMessageHeader(header);
        message->setTextBody(QStringLiteral("明天七点在山脚集合，带上头灯和雨衣 %1").arg(i));
        message->setGoingStatus(KorvaIMMessage::Done);
        message->setStatus(KorvaIMMessage::kOperatedBits);
        batch.append(message);
        // Saving in batches limits how many messages are held in memory at once.
        if (batch.size() == 2000) {
            if (!store->saveMessages(batch))
                qFatal("the benchmark's messages could not be stored");
            batch.clear();
        }
    }
    // Saves what the loop left over. With 10,000 messages and batches of 2,000 that is an empty
    // list, so saveMessages has to report success for one, or qFatal ends the run.
    if (!store->saveMessages(batch))
        qFatal("the benchmark's messages could not be stored");
}

void BM_OpenChatOfTenThousandMessages(benchmark::State &state)
{
    platform::Window window;
    window.resize(375, 667);
    window.makeKeyAndVisible();
    auto partner = std::make_shared<KorvaIMUserInfo>();
    // The same id as the stored messages carry; with another one the chat would have none of them
    // to show.
    partner->uid = kPeer;
    partner->nickName = QStringLiteral("Ann");
    for (auto _ : state) {
        DataBaseManager::pruneObjectCache(); // every opening reads its page from the store
        auto *navigation = new platform::NavigationController(new platform::ViewController);
        window.setRootViewController(navigation);
        DialogViewController *chat = DialogViewController::naviInNavigationController(navigation, partner);
        // Lets the events queued by the opening run inside the timed part, before the visible rows
        // are checked.
        QApplication::processEvents();
        if (!chat || chat->tableView()->visibleCells().isEmpty())
            state.SkipWithError("no rows shown");
        benchmark::DoNotOptimize(chat->tableView()->visibleCells().size());
        // Taking the screen down is left out of the timing, yet has to happen in each iteration so
        // that the next one opens a fresh chat.
        state.PauseTiming();
        window.setRootViewController(nullptr);
        QApplication::processEvents();
        // processEvents does not carry out deleteLater requests when called outside an event loop.
        // Without this call such objects would pile up from one iteration to the next.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    // Counts the whole conversation for each opening, so the items per second show conversation
    // size and not rows read.
    state.SetItemsProcessed(state.iterations() * kMessages);
}
BENCHMARK(BM_OpenChatOfTenThousandMessages)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // The callback logs kMe in and creates that user's directory before fillStore first touches
    // the message store.
    return bench_support::runBenchmarks(argc, argv, [](const QString &) {
        auto me = std::make_shared<KorvaIMPositionUserInfo>();
        me->uid = kMe;
        AccountManager::setHasLoggedIn(true);
        AccountManager::saveLoggedUserInfo(me);
        LocalFileManager::createUserDirectoryForUser(kMe);
        platform::Animation::setEnabled(false);
        fillStore();
        return true;
    });
}
