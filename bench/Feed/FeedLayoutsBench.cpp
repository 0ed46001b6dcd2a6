// The rows of 1,000 feed posts (text with emoticons and tags, up to six pictures, attachment
// cards, likers and comments) laid out on the layout queue's worker, until the main thread has
// them back: what a feed list pays once per data change instead of while scrolling.

#include "Core/Files/KorvaFileDto.h"
#include "Feed/Services/Layouts/FeedLayoutQueue.h"
#include "Feed/Services/Model/FeedCommentInfo.h"
#include "Core/Files/LocalFileManager.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"
#include "support/BenchMain.h"

#include <benchmark/benchmark.h>

#include <QApplication>

namespace {

constexpr int kFeedBenchPosts = 1000;
constexpr double kFeedBenchWidth = 375;

QList<DynamicInfoPtr> feedBenchPosts()
{
    static const QStringList texts{
        QStringLiteral("周末沿着山脊线走了一整天，从东边的垭口上去，翻过三座山头，傍晚在西边的村子下撤。[微笑]"),
        QStringLiteral("Ridge walk at dawn, the valley still under cloud. [酷][酷]"),
        QStringLiteral("路上风很大，但是视野极好，远处的雪山一直都看得见。下次还想再来一趟，带上更好的相机和更多的水。"
                       "https://pendari.example/trip/42 [偷笑]"),
        QString(),
    };
    QList<DynamicInfoPtr> posts;
    for (int i = 0; i < kFeedBenchPosts; ++i) {
        auto post = std::make_shared<DynamicInfo>();
        post->dynamicId = 10'000 + i;
        post->type = i % 4 == 0 ? DynamicTypeTrack : DynamicTypeNormal;
        post->text = texts.at(i % texts.size());
        if (i % 3 == 0) {
            post->tagInfo = std::make_shared<TagInfo>();
            post->tagInfo->tagId = 7;
            post->tagInfo->tagName = QStringLiteral("山野");
        }
        for (int p = 0; p < i % 7 && post->type == DynamicTypeNormal; ++p)
            post->files.append(KorvaFileDto::initWithDict({{"fileId", 1 + p}, {"width", 800}, {"height", 600 + p * 10}}));
        post->extInfo = std::make_shared<DynamicExtInfo>();
        if (post->type == DynamicTypeTrack)
            post->extInfo->typeInfo = KorvaTrackInfo::create();
        if (i % 2 == 0) {
            for (int z = 0; z < 5; ++z) {
                auto liker = std::make_shared<KorvaIMBaseUserInfo>();
                liker->uid = 100 + z;
                post->zanUsers.append(liker);
            }
        }
        if (i % 5 != 0) {
            for (int c = 0; c < 3; ++c) {
                auto comment = std::make_shared<FeedCommentInfo>();
                comment->commentUser = std::make_shared<KorvaIMBaseUserInfo>();
                comment->commentUser->nickName = QStringLiteral("行者%1").arg(c);
                comment->commentContent = QStringLiteral("好美的山！[色] 下次一起去");
                post->comments.append(comment);
            }
            post->extInfo->commentNum = 12;
        }
        posts.append(post);
    }
    return posts;
}

void BM_FeedRowsOfAThousandPostsOffTheMainThread(benchmark::State &state)
{
    const QList<DynamicInfoPtr> posts = feedBenchPosts();
    for (auto _ : state) {
        QList<DynamicListFramePtr> frames;
        FeedLayoutQueue::dynamicListFrames(posts, kFeedBenchWidth, nullptr,
                                           [&](const QList<DynamicListFramePtr> &done) { frames = done; });
        while (frames.isEmpty())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (frames.size() != posts.size())
            state.SkipWithError("rows missing");
        benchmark::DoNotOptimize(frames.last()->cellHeight());
    }
    state.SetItemsProcessed(state.iterations() * kFeedBenchPosts);
}
BENCHMARK(BM_FeedRowsOfAThousandPostsOffTheMainThread)->Unit(benchmark::kMillisecond);

void BM_TimeLineOfAThousandPostsOffTheMainThread(benchmark::State &state)
{
    QList<DynamicLayoutPtr> layouts;
    for (const DynamicInfoPtr &post : feedBenchPosts()) {
        auto layout = DynamicLayout::initWithDynamicInfo(post);
        layout->setIsShowTime(layouts.size() % 3 == 0);
        layouts.append(layout);
    }
    for (auto _ : state) {
        bool done = false;
        FeedLayoutQueue::dynamicLayouts(layouts, kFeedBenchWidth, nullptr, [&](const QList<DynamicLayoutPtr> &) { done = true; });
        while (!done)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        benchmark::DoNotOptimize(layouts.last()->cellHeght());
    }
    state.SetItemsProcessed(state.iterations() * kFeedBenchPosts);
}
BENCHMARK(BM_TimeLineOfAThousandPostsOffTheMainThread)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return bench_support::runBenchmarks(argc, argv);
}
