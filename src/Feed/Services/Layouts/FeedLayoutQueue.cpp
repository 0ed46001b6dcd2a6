#include "Feed/Services/Layouts/FeedLayoutQueue.h"

#include "Platform/Device/Screen.h"
#include "Platform/Foundation/Dispatch.h"

#include <QObject>
#include <QPointer>

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

namespace {

// The completion's guard: a list that went away hears nothing.
struct FeedLayoutGuard
{
    explicit FeedLayoutGuard(QObject *context) : object(context), guarded(context != nullptr) {}
    bool isGone() const { return guarded && !object; }

    QPointer<QObject> object;
    bool guarded;
};

// Rows per job: a batch is spread over the global queue's threads.
constexpr qsizetype kFeedLayoutChunk = 64;

// Runs layOut(i) for every index on the global queue in chunks, then finished() once on the
// main thread after the last chunk.
void feedLayoutInChunks(qsizetype count, std::function<void(qsizetype)> layOut, std::function<void()> finished)
{
    const qsizetype chunks = std::max<qsizetype>(1, (count + kFeedLayoutChunk - 1) / kFeedLayoutChunk);
    auto remaining = std::make_shared<std::atomic<qsizetype>>(chunks);
    for (qsizetype chunk = 0; chunk < chunks; ++chunk) {
        platform::Dispatch::async(platform::QueuePriority::High, [=] {
            const qsizetype end = std::min(count, (chunk + 1) * kFeedLayoutChunk);
            for (qsizetype i = chunk * kFeedLayoutChunk; i < end; ++i)
                layOut(i);
            if (remaining->fetch_sub(1) == 1)
                platform::Dispatch::asyncOnMain(finished);
        });
    }
}

} // namespace

void FeedLayoutQueue::dynamicListFrames(const QList<DynamicInfoPtr> &posts, QObject *context, FramesDone done)
{
    dynamicListFrames(posts, platform::screen::width(), context, std::move(done));
}

void FeedLayoutQueue::dynamicListFrames(const QList<DynamicInfoPtr> &posts, double screenWidth, QObject *context,
                                        FramesDone done)
{
    const FeedLayoutGuard guard(context);
    // Each job fills its own slots; the list is put together on the main thread.
    auto frames = std::make_shared<std::vector<DynamicListFramePtr>>(size_t(posts.size()));
    for (auto &frame : *frames)
        frame = std::make_shared<DynamicListFrame>();
    feedLayoutInChunks(
        posts.size(),
        [posts, frames, screenWidth](qsizetype i) { frames->at(size_t(i))->setDynamicInfo(posts.at(i), screenWidth); },
        [frames, guard, done = std::move(done)] {
            if (guard.isGone() || !done)
                return;
            done(QList<DynamicListFramePtr>(frames->cbegin(), frames->cend()));
        });
}

void FeedLayoutQueue::dynamicLayouts(const QList<DynamicLayoutPtr> &layouts, QObject *context, LayoutsDone done)
{
    dynamicLayouts(layouts, platform::screen::width(), context, std::move(done));
}

void FeedLayoutQueue::dynamicLayouts(const QList<DynamicLayoutPtr> &layouts, double screenWidth, QObject *context,
                                     LayoutsDone done)
{
    // The queue's task states are read here, as they stand when the data changed.
    QList<bool> buttons;
    buttons.reserve(layouts.size());
    for (const DynamicLayoutPtr &layout : layouts)
        buttons.append(layout && layout->isShowButton());
    const FeedLayoutGuard guard(context);
    feedLayoutInChunks(
        layouts.size(),
        [layouts, buttons, screenWidth](qsizetype i) {
            if (layouts.at(i))
                layouts.at(i)->updateFrames(screenWidth, buttons.at(i));
        },
        [layouts, guard, done = std::move(done)] {
            if (!guard.isGone() && done)
                done(layouts);
        });
}
