// The feed list over 1,000 cached posts: the frame time while the list scrolls (the rows only
// place their stored layouts), and the seeding of the three lists from their caches at start,
// with the main thread's share of it.

#include "Account/Services/AccountManager.h"
#include "Core/Files/KorvaFileDto.h"
#include "Core/Network/ServerEnvironment.h"
#include "Feed/Logic/FeedList/DynamicListLogic.h"
#include "Feed/Screens/FeedList/DynamicListViewController.h"
#include "Feed/Services/Model/FeedCommentInfo.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/Window.h"
#include "Core/Files/ArchiverHelper.h"
#include "Core/Files/LocalFileManager.h"
#include "support/BenchMain.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QPixmap>

#include <ctime>
#include <memory>
#include <vector>

namespace {

constexpr int kFeedListBenchPosts = 1000;
constexpr qint64 kFeedListBenchUser = 42;

QList<DynamicInfoPtr> feedListBenchPosts()
{
    static const QStringList texts{
        QStringLiteral("周末沿着山脊线走了一整天，从东边的垭口上去，翻过三座山头，傍晚在西边的村子下撤。[微笑]"),
        QStringLiteral("Ridge walk at dawn, the valley still under cloud. [酷][酷]"),
        QStringLiteral("路上风很大，但是视野极好，远处的雪山一直都看得见。下次还想再来一趟。"),
        QString(),
    };
    QList<DynamicInfoPtr> posts;
    for (int i = 0; i < kFeedListBenchPosts; ++i) {
        auto post = std::make_shared<DynamicInfo>();
        post->dynamicId = 20'000 + i;
        post->text = texts.at(i % texts.size());
        post->issueTime = QDateTime(QDate(2026, 9, 1), QTime(8, 0), QTimeZone::utc()).addSecs(-i * 600);
        for (int p = 0; p < i % 7; ++p)
            post->files.append(KorvaFileDto::initWithDict({{"fileId", 1 + p}, {"width", 800}, {"height", 600 + p * 10}}));
        post->extInfo = std::make_shared<DynamicExtInfo>();
        post->extInfo->creater = std::make_shared<KorvaIMBaseUserInfo>();
        post->extInfo->creater->uid = 100 + i % 50;
        post->extInfo->creater->nickName = QStringLiteral("山友%1").arg(i % 50);
        post->extInfo->zanNum = i % 9;
        for (int z = 0; z < i % 6; ++z) {
            auto liker = std::make_shared<KorvaIMBaseUserInfo>();
            liker->uid = 300 + z;
            post->zanUsers.append(liker);
        }
        for (int c = 0; c < i % 4; ++c) {
            auto comment = std::make_shared<FeedCommentInfo>();
            comment->commentUser = std::make_shared<KorvaIMBaseUserInfo>();
            comment->commentUser->nickName = QStringLiteral("行者%1").arg(c);
            comment->commentContent = QStringLiteral("好美的山！[色] 下次一起去");
            post->comments.append(comment);
        }
        post->extInfo->commentNum = post->comments.size();
        posts.append(post);
    }
    return posts;
}

// The three kinds' caches of the logged-in user hold the same 1,000 posts.
void feedListBenchFillCaches()
{
    QVariantList archive;
    for (const DynamicInfoPtr &post : feedListBenchPosts())
        archive.append(post->encodeWithCoder());
    for (qint64 kind : {0, 1, 2})
        ArchiverHelper::saveCacheData(archive, DynamicListLogic::cacheKey(kind), true);
    platform::Dispatch::waitForGlobalQueues(60'000);
}

// One frame per step while the list scrolls down by a third of a screen, wrapping at the end.
void BM_FeedListScrollFrameOverAThousandCachedPosts(benchmark::State &state)
{
    platform::Window window;
    window.resize(375, 667);
    window.makeKeyAndVisible();
    auto *list = new DynamicListViewController;
    list->setDynamicListType(1);
    window.setRootViewController(new platform::NavigationController(list));
    // A cache this long is read and laid out off the main thread: its rows come a little later.
    const QDeadlineTimer seeded(60'000);
    while (list->items().size() != kFeedListBenchPosts && !seeded.hasExpired())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QApplication::processEvents();
    if (list->items().size() != kFeedListBenchPosts) {
        state.SkipWithError("the cache did not seed the list");
        return;
    }
    platform::TableView *table = list->tableView();
    // Short of the footer, so no further page is asked for while the frames are timed.
    const double end = table->contentSize().height() - 3 * table->height();
    double offset = 0;
    for (auto _ : state) {
        offset += 220;
        if (offset > end)
            offset = 0;
        table->setContentOffset(QPointF(0, offset), false);
        benchmark::DoNotOptimize(window.grab());
    }
    state.counters["rows"] = double(list->items().size());
    window.setRootViewController(nullptr);
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
BENCHMARK(BM_FeedListScrollFrameOverAThousandCachedPosts)->Unit(benchmark::kMillisecond);

// The CPU time of the calling thread so far: what it worked, not what it waited.
double feedListBenchThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// What the three lists do before their first answer, as their screens do it: read the cache
// and lay out every row, until each list has its rows. main_thread_ms is the main thread's
// CPU time of it; the rest runs on the global queues.
void BM_FeedListsSeededFromTheCache(benchmark::State &state)
{
    qsizetype rows = 0;
    double mainSeconds = 0;
    for (auto _ : state) {
        const double mainStart = feedListBenchThreadSeconds();
        {
            QObject screen;
            std::vector<std::unique_ptr<DynamicListLogic>> lists;
            int seeded = 0;
            for (qint64 kind : {0, 1, 2}) {
                lists.push_back(std::make_unique<DynamicListLogic>(kind));
                lists.back()->seedLater(DynamicListLogic::queuedPosts(), &screen, [&seeded] { ++seeded; });
            }
            while (seeded < 3)
                QApplication::processEvents(QEventLoop::WaitForMoreEvents);
            rows = 0;
            for (const auto &list : lists)
                rows += list->items().size();
            benchmark::DoNotOptimize(rows);
        }
        mainSeconds += feedListBenchThreadSeconds() - mainStart;
    }
    if (rows != 3 * kFeedListBenchPosts)
        state.SkipWithError("rows missing");
    state.SetItemsProcessed(state.iterations() * 3 * kFeedListBenchPosts);
    state.counters["main_thread_ms"] = benchmark::Counter(mainSeconds * 1e3, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FeedListsSeededFromTheCache)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return bench_support::runBenchmarks(argc, argv, [](const QString &) {
        // No server: the lists' own refresh fails at once and keeps the cached rows.
        platform::UserDefaults::standardUserDefaults().setObject(QStringLiteral("http://127.0.0.1:9/"), kBaseUrlSetting);
        auto me = std::make_shared<KorvaIMPositionUserInfo>();
        me->uid = kFeedListBenchUser;
        AccountManager::setHasLoggedIn(true);
        AccountManager::saveLoggedUserInfo(me);
        LocalFileManager::createUserDirectoryForUser(kFeedListBenchUser);
        ArchiverHelper::resetCurrentUserParameters();
        platform::Animation::setEnabled(false);
        feedListBenchFillCaches();
        return true;
    });
}
