// Changes that reach a list while its rows are laid out off the main thread: a refresh answer
// after a waiting page, a deletion of a waiting post, answers while the cache is still read.
// Each change is made before the event loop runs again, so the layout it meets is still
// running; the rows must come out as if every change had applied at once, in the order it came.
// Under a layout queue held by the test: a deletion never starts a second layout of posts the
// first still reads, and a layout ending after its list is gone touches nothing.

#include "Account/Services/LoggedInTestFixture.h"

#include "Feed/Logic/FeedList/DynamicListLogic.h"
#include "Feed/Services/Layouts/FeedPendingRows.h"
#include "Feed/Services/MyPosts/DynamicTimelineList.h"
#include "Feed/Services/Publishing/QXDynamicIssueManager.h"
#include "Feed/Logic/Topic/QXDynamicTagSubjectLogic.h"
#include "Platform/Foundation/Dispatch.h"
#include "Core/Files/ArchiverHelper.h"
#include "support/TestUtilities.h"

#include <QFileInfo>
#include <QObject>

#include <optional>

using testing_support::waitUntil;

namespace {

DynamicInfoPtr laterPost(qint64 id)
{
    auto post = std::make_shared<DynamicInfo>();
    post->dynamicId = id;
    post->text = QStringLiteral("第%1条：沿着山脊线走了一整天，傍晚在西边的村子下撤。").arg(id);
    post->issueTime = QDateTime(QDate(2026, 9, 1), QTime(20, 0), QTimeZone::utc()).addSecs(-id * 3600);
    post->extInfo = std::make_shared<DynamicExtInfo>();
    return post;
}

QList<DynamicInfoPtr> laterPosts(const QList<qint64> &ids)
{
    QList<DynamicInfoPtr> posts;
    for (qint64 id : ids)
        posts.append(laterPost(id));
    return posts;
}

QList<qint64> laterRange(qint64 from, qint64 to)
{
    QList<qint64> ids;
    for (qint64 id = from; id <= to; ++id)
        ids.append(id);
    return ids;
}

template <class Row>
QList<qint64> laterIds(const QList<std::shared_ptr<Row>> &rows)
{
    QList<qint64> ids;
    for (const auto &row : rows)
        ids.append(row->dynamicInfo()->dynamicId);
    return ids;
}

std::function<bool(const DynamicInfoPtr &)> laterId(qint64 id)
{
    return [id](const DynamicInfoPtr &post) { return post->dynamicId == id; };
}

// The logged-in user with an empty publishing queue, and the object that stands for the screen.
class FeedRowsLaidOutLater : public LoggedInTest
{
protected:
    void SetUp() override
    {
        LoggedInTest::SetUp();
        EXPECT_TRUE(QXDynamicIssueManager::shareDynamicIssueManager().removeAllDynamicTask());
    }

    QObject screen;
};

} // namespace

// A refresh answered while the page before it is still laid out: it applies after that page,
// so the stale page never lands on the refreshed rows, and a failed refresh keeps both pages.
TEST_F(FeedRowsLaidOutLater, ARefreshAnsweredWhileAPageIsLaidOutAppliesAfterIt)
{
    struct RefreshCase
    {
        qint32 code;
        QList<qint64> refresh;
        QList<qint64> rows;
        const char *why;
    };
    const RefreshCase cases[] = {
        {0, {40, 41}, {40, 41}, "the refresh's rows alone"},
        {0, {}, {}, "an empty refresh empties the list after the page, not before it"},
        {5, {}, laterRange(1, 215), "a failed refresh keeps the pages"},
    };
    for (const RefreshCase &c : cases) {
        DynamicListLogic logic(1);
        logic.refreshPage();
        logic.pageReplied(0, QString(), 1, laterPosts(laterRange(1, 15)), {});
        logic.loadMorePage();
        QList<qint64> applied;
        std::optional<DynamicListLogic::PageOutcome> refreshed;
        // A long page, so that its layout is the last to finish.
        logic.pageRepliedLater(0, QString(), 2, laterPosts(laterRange(16, 215)), &screen,
                               [&](const DynamicListLogic::PageOutcome &) { applied.append(2); });
        logic.refreshPage();
        logic.pageRepliedLater(c.code, QStringLiteral("服务器忙"), 1, laterPosts(c.refresh), &screen,
                               [&](const DynamicListLogic::PageOutcome &outcome) {
                                   applied.append(1);
                                   refreshed = outcome;
                               });
        EXPECT_TRUE(logic.isLayingOut()) << c.why;
        EXPECT_EQ(laterIds(logic.items()), laterRange(1, 15)) << "nothing changes before the rows are laid out; " << c.why;
        ASSERT_TRUE(waitUntil([&] { return applied.size() == 2; })) << c.why;
        EXPECT_EQ(applied, (QList<qint64>{2, 1})) << "in the order they came; " << c.why;
        EXPECT_EQ(laterIds(logic.items()), c.rows) << c.why;
        EXPECT_EQ(refreshed->message.has_value(), c.code != 0) << c.why;
        EXPECT_FALSE(logic.isLayingOut()) << c.why;
    }
}

// A post deleted while the page that brings it is laid out never shows; the rest of the page
// does, and the footer still counts the page as it came.
TEST_F(FeedRowsLaidOutLater, APostDeletedWhileItsPageIsLaidOutNeverShows)
{
    DynamicListLogic feed(1);
    feed.pageReplied(0, QString(), 1, laterPosts({1, 2, 3}), {});
    std::optional<DynamicListLogic::PageOutcome> page;
    feed.pageRepliedLater(0, QString(), 2, laterPosts(laterRange(4, 18)), &screen,
                          [&](const DynamicListLogic::PageOutcome &outcome) { page = outcome; });
    feed.dropWaiting(laterId(6));
    ASSERT_TRUE(waitUntil([&] { return page.has_value(); }));
    QList<qint64> expected = laterRange(1, 18);
    expected.removeOne(6);
    EXPECT_EQ(laterIds(feed.items()), expected);
    EXPECT_EQ(page->loadedAll, std::optional<bool>(false)) << "fifteen came: there may be more";

    QXDynamicTagSubjectLogic topic(77);
    bool topicDone = false;
    topic.pageRepliedLater(0, QString(), 1, laterPosts({7, 8, 9}), &screen,
                           [&](const QXDynamicTagSubjectLogic::PageOutcome &) { topicDone = true; });
    topic.dropWaiting(laterId(8));
    ASSERT_TRUE(waitUntil([&] { return topicDone; }));
    EXPECT_EQ(laterIds(topic.items()), (QList<qint64>{7, 9}));

    DynamicTimelineList timeline;
    bool timelineDone = false;
    timeline.pageRepliedLater(0, 1, laterPosts({10, 11, 12}), false, &screen,
                              [&](const DynamicTimelineList::PageOutcome &) { timelineDone = true; });
    EXPECT_FALSE(timeline.postDeleted(nullptr, 11)) << "no row shows it yet";
    ASSERT_TRUE(waitUntil([&] { return timelineDone; }));
    EXPECT_EQ(laterIds(timeline.items()), (QList<qint64>{10, 12}));
}

// A cache too long to read at once: the answers and the deletion that come while it is read
// and laid out apply after its rows, and the cache written meanwhile keeps them.
TEST_F(FeedRowsLaidOutLater, AnswersWhileTheCacheIsReadComeAfterTheCachedRows)
{
    QVariantList archive;
    for (const DynamicInfoPtr &post : laterPosts(laterRange(1, 300)))
        archive.append(post->encodeWithCoder());
    ArchiverHelper::saveCacheData(archive, DynamicListLogic::cacheKey(1), true);
    ASSERT_TRUE(platform::Dispatch::waitForGlobalQueues(5000));
    ASSERT_GT(QFileInfo(ArchiverHelper::cachePathForKey(DynamicListLogic::cacheKey(1), true)).size(),
              DynamicListLogic::kSeedAtOnceBytes);

    struct SeedCase
    {
        qint32 code;
        QList<qint64> refresh;
        QList<qint64> rows;
        const char *why;
    };
    QList<qint64> cachedWithout5 = laterRange(1, 300);
    cachedWithout5.removeOne(5);
    const SeedCase cases[] = {
        {5, {}, cachedWithout5, "a failed refresh keeps the cached rows"},
        {0, {400, 5}, {400}, "a refresh replaces them"},
    };
    for (const SeedCase &c : cases) {
        DynamicListLogic logic(1);
        QStringList applied;
        logic.seedLater({}, &screen, [&] { applied.append(QStringLiteral("cache")); });
        EXPECT_TRUE(applied.isEmpty()) << c.why;
        EXPECT_TRUE(logic.items().isEmpty()) << c.why;
        logic.refreshPage();
        logic.pageRepliedLater(c.code, QString(), 1, laterPosts(c.refresh), &screen,
                               [&](const DynamicListLogic::PageOutcome &) { applied.append(QStringLiteral("refresh")); });
        logic.dropWaiting(laterId(5));
        // A row deleted meanwhile writes the cache: not with the rows shown so far.
        logic.saveCache();
        ASSERT_TRUE(waitUntil([&] { return applied.size() == 2; })) << c.why;
        EXPECT_EQ(applied, (QStringList{QStringLiteral("cache"), QStringLiteral("refresh")})) << c.why;
        EXPECT_EQ(laterIds(logic.items()), c.rows) << c.why;
        if (c.code != 0) {
            ASSERT_TRUE(platform::Dispatch::waitForGlobalQueues(5000));
            EXPECT_EQ(logic.loadCache().size(), 299) << "written once the cached rows were in";
        }
    }
}

namespace {

// The layout queue stood in by one whose layouts finish when the test says so: what each
// layout was handed, and its completion.
class HeldLayouts
{
public:
    using Pending = FeedPendingRows<DynamicListFrame>;

    Pending::LayOut layOut()
    {
        return [this](const QList<DynamicInfoPtr> &posts, QObject *, Pending::Done done) {
            m_started.append({posts, std::move(done)});
        };
    }
    qsizetype started() const { return m_started.size(); }
    QList<qint64> postsOf(qsizetype layout) const
    {
        QList<qint64> ids;
        for (const DynamicInfoPtr &post : m_started.at(layout).posts)
            ids.append(post->dynamicId);
        return ids;
    }
    // Completes a layout with one frame per post it was handed.
    void finish(qsizetype layout)
    {
        QList<DynamicListFramePtr> rows;
        for (const DynamicInfoPtr &post : m_started.at(layout).posts) {
            auto frame = std::make_shared<DynamicListFrame>();
            frame->setDynamicInfo(post, 375);
            rows.append(frame);
        }
        m_started.at(layout).done(rows);
    }

private:
    struct Held
    {
        QList<DynamicInfoPtr> posts;
        Pending::Done done;
    };
    QList<Held> m_started;
};

} // namespace

// Deletions that meet changes still being laid out: no second layout starts over posts the first
// still reads (their rows may be shown and changed before it ends); the rows of the deleted
// posts are taken out when they come, and the changes apply in the order they came.
TEST(FeedPendingRows, ADeletionMetWhileLaidOutTakesTheRowsOutWithoutLayingOutAgain)
{
    QObject screen;
    HeldLayouts layouts;
    FeedPendingRows<DynamicListFrame> pending(layouts.layOut());
    QList<QList<qint64>> applied;
    const auto record = [&applied](const QList<DynamicListFramePtr> &rows) { applied.append(laterIds(rows)); };
    pending.add(laterPosts({1, 2, 3}), &screen, record);
    pending.add(laterPosts({4, 5, 6}), &screen, record);
    ASSERT_EQ(layouts.started(), 2);

    pending.drop(laterId(2));
    EXPECT_EQ(layouts.started(), 2) << "the first page is laid out once";
    layouts.finish(1);
    EXPECT_TRUE(applied.isEmpty()) << "the second page waits for the first";
    pending.drop(laterId(5));
    layouts.finish(0);
    EXPECT_EQ(applied, (QList<QList<qint64>>{{1, 3}, {4, 6}}));
    EXPECT_FALSE(pending.isWaiting());
    EXPECT_EQ(layouts.started(), 2);
}

// A layout that ends after the rows' owner is gone touches nothing, not even a new owner that
// took its place in memory (its changes count from the start again).
TEST(FeedPendingRows, ALayoutEndingAfterItsOwnerIsGoneDoesNothing)
{
    QObject screen;
    HeldLayouts layouts;
    std::optional<FeedPendingRows<DynamicListFrame>> pending(std::in_place, layouts.layOut());
    QList<QList<qint64>> applied;
    const auto record = [&applied](const QList<DynamicListFramePtr> &rows) { applied.append(laterIds(rows)); };
    pending->add(laterPosts({1, 2}), &screen, record);
    pending.reset();
    pending.emplace(layouts.layOut());
    pending->add(laterPosts({7, 8, 9}), &screen, record);
    ASSERT_EQ(layouts.started(), 2);

    layouts.finish(0);
    EXPECT_TRUE(applied.isEmpty()) << "the old owner's rows";
    EXPECT_TRUE(pending->isWaiting());
    layouts.finish(1);
    EXPECT_EQ(applied, (QList<QList<qint64>>{{7, 8, 9}}));
}
