/*
 * Drives the hot tags and tag search screens as a user would, with a loopback server answering
 * their requests. The server's routes read the fixture's lists, failure table and hold flags when
 * a request comes in, so a test steers an answer by changing those fields before it acts. Time
 * stands still until a test advances the clock, which is what makes the typing pause and the
 * footer's wait exact. Tests open the flow through its route, act, wait for the screen to settle,
 * then compare what it shows with what the server was asked. Tags handed on by the flow gather in
 * one list, which shows both what was chosen and that nothing was chosen too early.
 */
#include "Controls/Editors/Typing.h"
#include "Controls/Overlays/ShownMessages.h"
#include "support/LoopbackHttpServer.h"
#include "support/PendariTest.h"
#include "support/TestUtilities.h"

#include "Base/Text/TextSizing.h"
#include "Controls/Screens/GlobalConfig.h"
#include "Core/Network/ServerEnvironment.h"
#include "Feed/Services/Model/DynamicBaseInfo.h"
#include "Feed/Screens/Tags/QXDynamicHotTagViewController.h"
#include "Feed/Screens/Tags/QXDynamicTagSearchViewController.h"
#include "Feed/Screens/Tags/QXTagInfoCollectionViewCell.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableViewCell.h"
#include "Platform/UI/ViewUtilities.h"
#include "Platform/UI/Window.h"
#include "Feed/FeedRoutes.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <cmath>
#include <memory>

using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::lastShownMessage;
using testing_support::waitUntil;

namespace {

QVariantMap tagJson(qint64 id, const QString &name)
{
    return {{"id", id}, {"tagName", name}};
}

// The hot tags over a plain screen (the compose screen's place) in a phone-sized window, the
// feed calls answered by the loopback server, the clock frozen and no animations.
class TagScreensTest : public PendariTest
{
protected:
    // The order matters: the server must be listening before its address can be stored as the base
    // URL, and the routes must be installed before a test presents through them. A failed ASSERT
    // here ends the setup, and the test body is then skipped.
    void SetUp() override
    {
        PendariTest::SetUp();
        ASSERT_TRUE(server.listen());
        platform::UserDefaults::standardUserDefaults().setObject(server.url(QStringLiteral("/")), kBaseUrlSetting);
        platform::Animation::setEnabled(false);
        GlobalConfig::installGlobalHooks();
        platform::Clock::setNow(QDateTime(QDate(2026, 6, 1), QTime(9, 0), Qt::UTC));
        FeedRoutes::install();

        server.route("*", QStringLiteral("/dynamic/hotTags"), [this](const HttpRequestRecord &request) {
            // take removes the entry, so a planned failure answers one request only; the next
            // request for that page gets the real list.
            if (failHotPages.contains(page(request)))
                return failHotPages.take(page(request));
            return pageOf(hotTags, request);
        });
        server.route("*", QStringLiteral("/dynamic/searchTag"), [this](const HttpRequestRecord &request) {
            const QString keyword = request.parameter(QStringLiteral("tagName")).value_or(QString());
            // A keyword with no entry in found gives an empty page with errCode 0, which is a
            // search without results and not a failed one. The answer is built before it is held,
            // so changing found later does not alter a held answer.
            const HttpResponse response = pageOf(found.value(keyword), request);
            return holdSearches ? response.held() : response;
        });
        server.route("*", QStringLiteral("/dynamic/addTag"), [this](const HttpRequestRecord &) {
            // A held answer stays with the server until releaseHeld, which lets a test look at the
            // screen while the request is still open.
            return holdCreates ? createAnswer.held() : createAnswer;
        });

        window = std::make_unique<platform::Window>();
        window->resize(platform::kDefaultWindowSize);
        // The fixture keeps root and rootNavigation as plain pointers for the tests to use and
        // does not delete them itself, so they must not be touched once the window is gone.
        root = new platform::ViewController;
        rootNavigation = new platform::NavigationController(root);
        window->setRootViewController(rootNavigation);
        window->makeKeyAndVisible();
        typing::activate(window.get());
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The screens go first, while the clock is still frozen, and drain then lets work already
        // under way finish while the server still exists. The clock and the animation switch are
        // shared by the process, so both are put back for the next test.
        window.reset();
        drain();
        platform::Clock::resume();
        platform::Animation::setEnabled(true);
        PendariTest::TearDown();
    }

    // A missing or unreadable page number becomes 0.
    static qint64 page(const HttpRequestRecord &request)
    {
        return request.parameter(QStringLiteral("currPageIndex")).value_or(QString()).toLongLong();
    }
    // One page of names as the server sends it, ids counting from 100.
    static HttpResponse pageOf(const QStringList &names, const HttpRequestRecord &request)
    {
        const qint64 size = request.parameter(QStringLiteral("pageSize")).value_or(QString()).toLongLong();
        // Pages count from 1, so page 2 of size 10 starts at index 10 and carries ids 110 to 119.
        // With 95 names, page 10 holds only the last five.
        const qint64 start = (page(request) - 1) * size;
        QVariantList tags;
        // Page 0 gives a negative start, which ends the loop at once and yields an empty page
        // instead of reading before the list. A start past the end also gives an empty page.
        for (qint64 i = start; i >= 0 && i < std::min<qint64>(start + size, names.size()); ++i)
            tags.append(tagJson(100 + i, names.at(i)));
        return HttpResponse::json(QVariantMap{{"errCode", 0}, {"errMsg", ""}, {"tags", tags}});
    }
    // Finished background work can post to the main thread, and handling that can start more
    // background work. One pass could stop halfway, so the two are alternated three times.
    static void drain()
    {
        for (int i = 0; i < 3; ++i) {
            platform::Dispatch::waitForGlobalQueues(5000);
            QCoreApplication::processEvents();
        }
    }

    // The hot tags presented through their route, as the compose screen's tag button does.
    QXDynamicHotTagViewController *openHotTags(bool withCallback = true)
    {
        // Without a callback an empty function is passed, not one that does nothing, so the screen
        // can tell that nobody is waiting for a tag. The returned pointer is good only as long as
        // the flow stays open.
        auto *screen = qobject_cast<QXDynamicHotTagViewController *>(FeedRoutes::shared().presentHotTags(
            root, withCallback ? std::function<void(const TagInfoPtr &)>([this](const TagInfoPtr &tag) { chosen.append(tag); })
                               : std::function<void(const TagInfoPtr &)>()));
        EXPECT_TRUE(screen);
        // flow() is null until the presentation has taken place, so it is checked before its top
        // screen is read.
        EXPECT_TRUE(waitUntil([&] { return flow() && flow()->topViewController() == screen && screen->isVisible(); }));
        return screen;
    }
    // What the route presented: over the root screen's stack.
    platform::ViewController *presented() const
    {
        // The presented screen may hang on the root screen or on the navigation controller around
        // it, so both are asked.
        return root->presentedViewController() ? root->presentedViewController() : rootNavigation->presentedViewController();
    }
    platform::NavigationController *flow() const { return qobject_cast<platform::NavigationController *>(presented()); }
    bool flowClosed() const
    {
        // Closing may take a few turns of the event loop, so this waits, and returns false if the
        // flow is still there when the wait runs out.
        return waitUntil([this] { return !presented(); });
    }
    // A press on the hot tags' search bar.
    QXDynamicTagSearchViewController *openSearch(QXDynamicHotTagViewController *hot)
    {
        // A press without a release is enough to open the search. The new top screen is read
        // straight after it, so the push has to happen within the press; only its becoming visible
        // is waited for.
        QTest::mousePress(hot->searchBar(), Qt::LeftButton);
        auto *search = flow() ? qobject_cast<QXDynamicTagSearchViewController *>(flow()->topViewController()) : nullptr;
        EXPECT_TRUE(search);
        if (search) {
            EXPECT_TRUE(waitUntil([&] { return search->isVisible(); }));
        }
        return search;
    }
    // Lists the page numbers in the order they were asked for, repeats included, so a page
    // requested twice shows up twice. Each request is also checked for the page size of 10.
    QList<qint64> hotPagesAsked() const
    {
        QList<qint64> pages;
        for (const HttpRequestRecord &request : server.requestsTo(QStringLiteral("/dynamic/hotTags"))) {
            EXPECT_EQ(request.parameter(QStringLiteral("pageSize")), QStringLiteral("10"));
            pages.append(page(request));
        }
        return pages;
    }
    // Reads the names from the paging model and not from the drawn chips, so chips scrolled out of
    // sight are counted too.
    static QStringList chipNames(QXDynamicHotTagViewController *hot)
    {
        QStringList names;
        for (const TagInfoPtr &tag : hot->pages().items())
            names.append(tag->tagName);
        return names;
    }
    static QStringList rows(QXDynamicTagSearchViewController *search)
    {
        QStringList texts;
        platform::TableView *table = search->tableView();
        // Each cell is asked of the search screen, which fills it, and not of the table as
        // createButtonRows does.
        for (int r = 0; r < table->numberOfRowsInSection(0); ++r)
            texts.append(search->cellForRowAtIndexPath(table, {0, r})->textLabel()->text());
        return texts;
    }
    // The create buttons the list shows, by row.
    static QList<int> createButtonRows(QXDynamicTagSearchViewController *search)
    {
        QList<int> shown;
        platform::TableView *table = search->tableView();
        for (int r = 0; r < table->numberOfRowsInSection(0); ++r) {
            // The table may have no cell for a row; such a row counts as showing no button. A
            // button that exists but is hidden is left out too.
            platform::TableViewCell *cell = table->cellForRowAtIndexPath({0, r});
            auto *button = cell ? cell->findChild<QPushButton *>(QStringLiteral("TagCreateButton")) : nullptr;
            if (button && !button->isHidden())
                shown.append(r);
        }
        return shown;
    }
    // The offer, when there is one, is the first row. Unlike createButtonRows, this also returns a
    // button that is hidden, and null when the row has no cell or no button.
    QPushButton *createButton(QXDynamicTagSearchViewController *search) const
    {
        platform::TableViewCell *cell = search->tableView()->cellForRowAtIndexPath({0, 0});
        return cell ? cell->findChild<QPushButton *>(QStringLiteral("TagCreateButton")) : nullptr;
    }
    int searchCount() const { return int(server.requestsTo(QStringLiteral("/dynamic/searchTag")).size()); }
    int createCount() const { return int(server.requestsTo(QStringLiteral("/dynamic/addTag")).size()); }
    // Types text and lets typing pause long enough for the search to go out and come back.
    void typeAndPause(QXDynamicTagSearchViewController *search, const QString &text)
    {
        // The count is taken before typing, so the wait below asks for exactly one new search.
        // Searches must not be held here, or loading would never end. The text is typed into
        // whatever the bar already holds, so callers clear it between keywords. An ASSERT that
        // fails in here leaves only this helper, and the test goes on.
        const int before = searchCount();
        typing::type(search->searchBar(), text);
        // The extra hundredth of a second puts the clock just past the pause, so the search is
        // due.
        platform::Clock::advance(QXDynamicTagSearchLogic::kTypingPause + 0.01);
        ASSERT_TRUE(waitUntil([&] { return searchCount() == before + 1 && !search->logic().isLoading(); }));
        drain();
    }
    // A drag to the end of the grid and the footer's half-second wait before it loads.
    void scrollToEnd(QXDynamicHotTagViewController *hot)
    {
        platform::ScrollView *grid = hot->contentView();
        // The calls follow a real drag: dragging begins, the offset moves to the end, then the
        // scroll is reported. Advancing by 0.6 seconds carries the clock past the half-second
        // wait.
        hot->scrollViewWillBeginDragging(grid);
        grid->setContentOffset(grid->maximumContentOffset());
        hot->scrollViewDidScroll(grid);
        platform::Clock::advance(0.6);
    }

    testing_support::LoopbackHttpServer server;
    QStringList hotTags;
    // Failures by page number, each used up by the first request for that page.
    QHash<qint64, HttpResponse> failHotPages;
    QHash<QString, QStringList> found;
    // The normal answer to a create; tests replace it to refuse the tag or to leave out the id.
    HttpResponse createAnswer = HttpResponse::json(QVariantMap{{"errCode", 0}, {"errMsg", ""}, {"id", 77}});
    bool holdSearches = false;
    bool holdCreates = false;
    std::unique_ptr<platform::Window> window;
    platform::ViewController *root = nullptr;
    platform::NavigationController *rootNavigation = nullptr;
    QList<TagInfoPtr> chosen;
};

// The eight kinds repeat but the running number keeps the names apart: index 0 is "徒步路线1" and
// index 8 is "徒步路线9". A shorter list is the beginning of a longer one, which the failed page test
// relies on.
QStringList numberedTags(int count)
{
    static const QStringList kinds{"徒步", "登山", "骑行", "露营", "越野跑", "溯溪", "攀岩", "观鸟"};
    QStringList names;
    for (int i = 0; i < count; ++i)
        names.append(QStringLiteral("%1路线%2").arg(kinds.at(i % kinds.size())).arg(i + 1));
    return names;
}

} // namespace

// ---- hot tags

TEST_F(TagScreensTest, HotTagsPageOnPastTenUntilTheGridIsFullThenAtItsEnd)
{
    // At 10 a page, 95 names make nine full pages and a last one of five, and that short page is
    // what marks the end.
    hotTags = numberedTags(95);
    QXDynamicHotTagViewController *hot = openHotTags();
    // Ten chips fill a few rows: pages follow by themselves until the grid can scroll.
    ASSERT_TRUE(waitUntil([&] { return !hot->pages().isLoading() && hot->pages().items().size() >= 20; }));
    drain();
    // The number of pages loaded without a scroll depends on the window and the font, so it is
    // read here and the checks below build on it.
    const qint64 filled = hot->pages().pageIndex();
    EXPECT_GE(filled, 2);
    EXPECT_LT(filled, 10) << "paging stops once the grid is full";
    // Comparing with the start of the server's list catches a page that is missing, repeated or
    // out of order.
    EXPECT_EQ(chipNames(hot), hotTags.mid(0, filled * 10));
    EXPECT_GT(hot->contentView()->contentSize().height() - 44, hot->contentView()->height());
    EXPECT_EQ(hot->contentView()->numberOfItemsInSection(0), filled * 10);
    testing_support::renderToPng(*window, QStringLiteral("Feed/QXDynamicHotTagViewController"));

    // Scrolling to the end asks for each next page once, up to the short last one.
    for (int guard = 0; guard < 20 && !hot->loadMoreControl()->isLoadedAll(); ++guard) {
        // Each scroll must move the index on by exactly one. The loop stops after 20 rounds, so a
        // grid that never reports its end fails the test instead of hanging it.
        const qint64 before = hot->pages().pageIndex();
        scrollToEnd(hot);
        ASSERT_TRUE(waitUntil([&] { return hot->pages().pageIndex() == before + 1 && !hot->pages().isLoading(); }));
        drain();
        platform::Clock::advance(0.2); // the footer takes in the answer
    }
    EXPECT_EQ(chipNames(hot), hotTags);
    EXPECT_TRUE(hot->loadMoreControl()->isLoadedAll());
    QList<qint64> expected;
    for (qint64 p = 1; p <= 10; ++p)
        expected.append(p);
    // Covers the pages that loaded by themselves as well as those reached by scrolling, each asked
    // for once and in order.
    EXPECT_EQ(hotPagesAsked(), expected);

    scrollToEnd(hot);
    drain();
    EXPECT_EQ(hotPagesAsked().size(), 10) << "nothing after the last page";
}

TEST_F(TagScreensTest, HotTagsFailedPageKeepsTheChipsAndIsAskedAgain)
{
    struct Case
    {
        HttpResponse answer;
        const char *shown;
        const char *why;
    };
    const Case cases[] = {
        {HttpResponse::json(QVariantMap{{"errCode", 4}, {"errMsg", "服务器繁忙"}}), "服务器繁忙", "the server's text"},
        {HttpResponse::json(QVariantMap{{"errCode", 4}, {"errMsg", ""}}), "加载失败", "no text from the server"},
        {HttpResponse::text("", "text/plain", 503), "网络请求失败", "no answer"},
    };
    // Each case opens the flow, runs through all the steps and closes it again, so the three kinds
    // of failure go through the same checks.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        // The server's log runs on across cases, so it is emptied to make the page lists below
        // start from this opening.
        server.clearRequests();
        hotTags = numberedTags(9); // one short page: nothing further is asked by itself
        QXDynamicHotTagViewController *hot = openHotTags();
        ASSERT_TRUE(waitUntil([&] { return hot->pages().items().size() == 9 && !hot->pages().isLoading(); }));
        EXPECT_EQ(hotPagesAsked(), (QList<qint64>{1}));

        // A refresh that fails leaves the chips as they were.
        failHotPages.insert(1, c.answer);
        // The refresh is started by calling the control's start method, so no pull has to be
        // simulated. It asks for page 1 again and meets the planned failure.
        hot->refreshControl()->refreshControlDidStartLoading(hot->contentView());
        ASSERT_TRUE(waitUntil([&] { return !hot->pages().isLoading(); }));
        EXPECT_EQ(lastShownMessage(hot->view()), QString::fromUtf8(c.shown));
        EXPECT_EQ(chipNames(hot), hotTags);

        // A failed later page is asked for again, not skipped (the grid, still short, asks for
        // the last page by itself).
        hotTags = numberedTags(25);
        failHotPages.insert(2, c.answer);
        hot->loadMoreData();
        ASSERT_TRUE(waitUntil([&] { return !hot->pages().isLoading(); }));
        // The index stays at the last page that arrived, so the next request asks for page 2
        // again.
        EXPECT_EQ(hot->pages().pageIndex(), 1);
        EXPECT_EQ(lastShownMessage(hot->view()), QString::fromUtf8(c.shown));
        hot->loadMoreData();
        ASSERT_TRUE(waitUntil([&] { return !hot->pages().isLoading() && hot->pages().pageIndex() == 3; }));
        // In order: the opening, the failed refresh, the failed page 2, page 2 again, and page 3,
        // which the short grid asks for by itself.
        EXPECT_EQ(hotPagesAsked(), (QList<qint64>{1, 1, 2, 2, 3}));
        // Page 2 starts at index 10 of the new list while the screen still has the nine chips of
        // the old page 1. That makes 9 + 15 = 24 chips, and the new list's tenth name appears only
        // after the refresh below.
        EXPECT_EQ(chipNames(hot), numberedTags(9) + hotTags.mid(10))
            << "later pages follow page 1 as it was shown";

        // Pull-to-refresh replaces the chips.
        hot->refreshControl()->refreshControlDidStartLoading(hot->contentView());
        // The refresh adds pages 1, 2 and 3 to the five requests made before, which makes eight.
        ASSERT_TRUE(waitUntil([&] { return !hot->pages().isLoading() && hotPagesAsked().size() == 8; }));
        drain();
        EXPECT_EQ(chipNames(hot), hotTags);
        // The flow must be closed before the next case can present it again.
        hot->cancelClick();
        ASSERT_TRUE(flowClosed());
    }
}

TEST_F(TagScreensTest, HotTagChipShowsTheFullTagTextAndIsSizedByIt)
{
    struct Case
    {
        const char *name;
        const char *text;
    };
    // The blank after the second # is part of the text and so of its measured width. An empty name
    // gives no text at all, not a bare pair of # signs.
    const Case cases[] = {{"徒步", "#徒步# "}, {"Everest Base Camp", "#Everest Base Camp# "}, {"", ""}};
    const QFont font = TextSizing::systemFontOfSize(14);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto tag = std::make_shared<TagInfo>();
        tag->tagId = 5;
        tag->tagName = QString::fromUtf8(c.name);
        const QSizeF size = QXTagInfoCollectionViewCell::sizeForTag(tag);
        // The width is the text rounded up plus 20, so a tag without a name still gets a chip of
        // 20 by 35.
        const double textWidth = *c.text ? std::ceil(TextSizing::adaptiveLabelSingleLineSizeWith(QString::fromUtf8(c.text), 14).width()) : 0;
        EXPECT_DOUBLE_EQ(size.width(), textWidth + 20);
        EXPECT_DOUBLE_EQ(size.height(), 35);
        QXTagInfoCollectionViewCell cell;
        // The size is already whole, because the text width was rounded up, so toSize takes
        // nothing from it and the text fits uncut.
        cell.resize(size.toSize());
        cell.setTagInfo(tag);
        EXPECT_EQ(cell.infoLabel()->text(), QString::fromUtf8(c.text)) << "fits uncut";
    }

    // A name too long for the row keeps both ends.
    auto longTag = std::make_shared<TagInfo>();
    longTag->tagName = QStringLiteral("从虎跳峡到哈巴雪山再到白水台的十日徒步");
    QXTagInfoCollectionViewCell cell;
    // At 120 wide the 19 characters and their # signs do not fit. The cut is made in the middle
    // with an ellipsis, U+2026. Where exactly it falls depends on the font, so only the two ends
    // and the ellipsis are checked.
    cell.resize(120, 35);
    cell.setTagInfo(longTag);
    const QString shown = cell.infoLabel()->text();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("#从"))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("步# "))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QChar(0x2026)));
}

TEST_F(TagScreensTest, ChoosingAHotTagHandsItOnAndClosesTheFlow)
{
    hotTags = {QStringLiteral("徒步"), QStringLiteral("登山"), QStringLiteral("骑行")};
    QXDynamicHotTagViewController *hot = openHotTags();
    ASSERT_TRUE(waitUntil([&] { return hot->pages().items().size() == 3; }));
    EXPECT_TRUE(hot->navigationItem()->leftBarButtonItem() == nullptr) << "no back button at the root";
    ASSERT_TRUE(hot->navigationItem()->rightBarButtonItem());
    EXPECT_EQ(hot->navigationItem()->rightBarButtonItem()->title(), QStringLiteral("取消"));
    EXPECT_EQ(hot->searchBar()->placeholderText(), QStringLiteral("输入标签关键字搜索"));
    EXPECT_FALSE(hot->searchBar()->hasFocus()) << "the bar never edits here";

    // The click closes the flow, which may delete the chip. A QPointer turns null in that case
    // instead of being left dangling.
    QPointer<platform::CollectionViewCell> chip = hot->contentView()->cellForItemAtIndexPath({0, 1});
    ASSERT_TRUE(chip);
    QTest::mouseClick(chip, Qt::LeftButton, {}, chip->rect().center());
    ASSERT_EQ(chosen.size(), 1);
    // The server numbers tags from 100, so the second chip has id 101.
    EXPECT_EQ(chosen.first()->tagId, 101);
    EXPECT_EQ(chosen.first()->tagName, QStringLiteral("登山"));
    EXPECT_TRUE(flowClosed());

    // Without a completion a chip changes nothing; cancel closes the flow.
    QXDynamicHotTagViewController *plain = openHotTags(false);
    ASSERT_TRUE(waitUntil([&] { return plain->pages().items().size() == 3; }));
    // Selects the first chip by calling the screen directly. With no callback to hand the tag to,
    // the flow must stay open.
    plain->didSelectItemAtIndexPath(plain->contentView(), {0, 0});
    EXPECT_TRUE(presented());
    plain->navigationItem()->rightBarButtonItem()->trigger();
    EXPECT_TRUE(flowClosed());
    // Still the one tag from the first half, so neither the second chip nor the cancel added
    // anything.
    EXPECT_EQ(chosen.size(), 1);
}

// ---- tag search

TEST_F(TagScreensTest, SearchWaitsForATypingPause)
{
    found[QStringLiteral("徒步")] = {QStringLiteral("徒步"), QStringLiteral("徒步路线")};
    QXDynamicHotTagViewController *hot = openHotTags();
    QXDynamicTagSearchViewController *search = openSearch(hot);
    ASSERT_TRUE(search);
    EXPECT_EQ(flow()->viewControllers().size(), 2);
    EXPECT_TRUE(search->searchBar()->hasFocus()) << "the keyboard comes up at once";
    EXPECT_EQ(search->tableView()->numberOfRowsInSection(0), 0);

    typing::type(search->searchBar(), QStringLiteral("徒"));
    platform::Clock::advance(0.3);
    typing::type(search->searchBar(), QStringLiteral("步"));
    // By now 0.6 seconds have gone since the first key but only 0.3 since the second, and the
    // pause is counted from the last key.
    platform::Clock::advance(0.3);
    drain();
    EXPECT_EQ(searchCount(), 0) << "each keystroke restarts the pause";
    // Adds what is left of the pause after the second key and a hundredth more, so the search
    // falls due now.
    platform::Clock::advance(QXDynamicTagSearchLogic::kTypingPause - 0.3 + 0.01);
    ASSERT_TRUE(waitUntil([&] { return rows(search).size() == 2; }));
    // Two keystrokes lead to one search, and it carries the whole text, "徒步", not the first
    // character alone.
    ASSERT_EQ(searchCount(), 1);
    const HttpRequestRecord sent = server.requestsTo(QStringLiteral("/dynamic/searchTag")).first();
    EXPECT_EQ(sent.parameter(QStringLiteral("tagName")), QStringLiteral("徒步"));
    EXPECT_EQ(sent.parameter(QStringLiteral("currPageIndex")), QStringLiteral("1"));
    EXPECT_EQ(sent.parameter(QStringLiteral("pageSize")), QStringLiteral("20"));
    EXPECT_TRUE(search->searchBar()->hasFocus()) << "typing goes on with the keyboard up";

    // Clearing the text empties the list at once, and an answer still on its way is dropped.
    holdSearches = true;
    // The bar now holds "徒步路", which has no entry in found. Its answer is an empty page, and an
    // empty result brings up the create row, so a late answer that was not dropped would show as
    // one row below.
    typing::type(search->searchBar(), QStringLiteral("路"));
    platform::Clock::advance(QXDynamicTagSearchLogic::kTypingPause + 0.01);
    ASSERT_TRUE(waitUntil([&] { return searchCount() == 2; }));
    search->searchBar()->selectAll();
    // With the whole text selected, one backspace clears the bar. The list must be empty right
    // away, before the held answer is released.
    typing::backspace(search->searchBar());
    EXPECT_EQ(search->tableView()->numberOfRowsInSection(0), 0);
    server.releaseHeld();
    drain();
    EXPECT_EQ(search->tableView()->numberOfRowsInSection(0), 0);
    holdSearches = false;

    // Spaces are no keyword: the search key says so and sends nothing.
    typing::type(search->searchBar(), QStringLiteral("  "));
    typing::key(search->searchBar(), Qt::Key_Return, QStringLiteral("\r"));
    // Typing the spaces could have scheduled a search as well, so the clock runs on to show that
    // none goes out later. The count stays at the two searches made above.
    platform::Clock::advance(1);
    drain();
    EXPECT_EQ(searchCount(), 2);
    EXPECT_EQ(lastShownMessage(search->view()), QStringLiteral("请输入正确关键字"));

    // The search key searches at once and puts the keyboard away.
    search->searchBar()->setText(QStringLiteral("徒步"));
    // The clock is not advanced after this key, so the search has to come from the key itself.
    // Nothing may remain scheduled, or the same keyword would be sent a second time after the
    // pause.
    typing::key(search->searchBar(), Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_FALSE(search->isSearchScheduled());
    ASSERT_TRUE(waitUntil([&] { return searchCount() == 3 && rows(search).size() == 2; }));
    EXPECT_FALSE(search->searchBar()->hasFocus());
}

TEST_F(TagScreensTest, CreateIsOfferedOnlyWhenNoResultHasTheTypedName)
{
    // The typed text is also the key under which the fake results are stored. rows is the whole
    // list as shown, with the create row, if offered, at its head.
    struct Case
    {
        const char *typed;
        QStringList results;
        QStringList rows;
        const char *why;
    };
    const Case cases[] = {
        {"溯溪", {}, {"#溯溪# "}, "nothing found: the offer alone"},
        {"徒步", {"徒步", "徒步路线"}, {"#徒步# ", "#徒步路线# "}, "the first result is the tag"},
        {"徒步", {"徒步路线", "徒步"}, {"#徒步路线# ", "#徒步# "}, "the tag further down the list"},
        {"徒", {"徒步", "徒步路线"}, {"#徒# ", "#徒步# ", "#徒步路线# "}, "only longer names"},
        {"Hike", {"hike"}, {"#Hike# ", "#hike# "}, "names match exactly"},
    };
    // One search screen serves all the cases, so each one also checks that the rows and the offer
    // of the case before are gone.
    QXDynamicTagSearchViewController *search = openSearch(openHotTags());
    ASSERT_TRUE(search);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        found[QString::fromUtf8(c.typed)] = c.results;
        search->searchBar()->clear();
        typeAndPause(search, QString::fromUtf8(c.typed));
        EXPECT_EQ(rows(search), c.rows);
        // The offer adds one row to the results, so a list longer than its results must show the
        // button in row 0: "徒" has two results and three rows, while "徒步" has two of each.
        EXPECT_EQ(createButtonRows(search), c.rows.size() > c.results.size() ? QList<int>{0} : QList<int>{});
        EXPECT_TRUE(search->loadMoreControl()->isLoadedAll()) << "a short page is the last";
        if (c.results.isEmpty())
            testing_support::renderToPng(*window, QStringLiteral("Feed/QXDynamicTagSearchViewController-create"));
    }

    // A full page keeps paging on; the tag on a later page withdraws the offer.
    QStringList many;
    for (int i = 1; i <= 20; ++i)
        many.append(QStringLiteral("露营地%1").arg(i));
    // The 20 longer names fill page 1 and the exact name comes 21st, so it can arrive only with
    // page 2.
    found[QStringLiteral("露营")] = many + QStringList{QStringLiteral("露营")};
    search->searchBar()->clear();
    typeAndPause(search, QStringLiteral("露营"));
    EXPECT_EQ(rows(search).size(), 21);
    EXPECT_EQ(createButtonRows(search), QList<int>{0});
    EXPECT_FALSE(search->loadMoreControl()->isLoadedAll()) << "20 results: there may be more";
    testing_support::renderToPng(*window, QStringLiteral("Feed/QXDynamicTagSearchViewController"));
    search->loadMoreData();
    ASSERT_TRUE(waitUntil([&] { return !search->logic().isLoading(); }));
    EXPECT_EQ(server.requestsTo(QStringLiteral("/dynamic/searchTag")).last().parameter(QStringLiteral("currPageIndex")),
              QStringLiteral("2"));
    EXPECT_EQ(rows(search).first(), QStringLiteral("#露营地1# "));
    EXPECT_EQ(rows(search).last(), QStringLiteral("#露营# "));
    // The count is 21 both before and after: first the offer and 20 results, then 21 results
    // without the offer. The first row, checked above, is what shows the change.
    EXPECT_EQ(rows(search).size(), 21);
    EXPECT_TRUE(createButtonRows(search).isEmpty());
}

TEST_F(TagScreensTest, ANewTagIsHandedOnOnlyWithItsId)
{
    // The only result is a longer name, so the offer for "徒步" is row 0 and "徒步路线" is row 1.
    found[QStringLiteral("徒步")] = {QStringLiteral("徒步路线")};
    QXDynamicTagSearchViewController *search = openSearch(openHotTags());
    ASSERT_TRUE(search);
    typeAndPause(search, QStringLiteral("徒步"));
    ASSERT_EQ(createButtonRows(search), QList<int>{0});

    // Choosing the offer row creates the tag first; a second press sends nothing more.
    holdCreates = true;
    search->didSelectRowAtIndexPath(search->tableView(), {0, 0});
    ASSERT_TRUE(waitUntil([&] { return server.heldCount() == 1; }));
    // The first create is still held, so this press comes while one is under way. The count of one
    // create, checked after the release, shows that it sent nothing.
    createButton(search)->click();
    EXPECT_TRUE(chosen.isEmpty()) << "no tag without its id";
    EXPECT_TRUE(presented());
    server.releaseHeld();
    ASSERT_TRUE(waitUntil([&] { return !chosen.isEmpty(); }));
    EXPECT_EQ(createCount(), 1);
    EXPECT_EQ(server.requestsTo(QStringLiteral("/dynamic/addTag")).first().parameter(QStringLiteral("tagName")),
              QStringLiteral("徒步"));
    ASSERT_EQ(chosen.size(), 1);
    // The id comes from the server's answer, which carries no name; the name is the one that was
    // typed.
    EXPECT_EQ(chosen.first()->tagId, 77);
    EXPECT_EQ(chosen.first()->tagName, QStringLiteral("徒步"));
    EXPECT_TRUE(flowClosed()) << "the whole flow closes, hot tags with it";

    // A found tag is handed on as it is.
    search = openSearch(openHotTags());
    ASSERT_TRUE(search);
    typeAndPause(search, QStringLiteral("徒步"));
    // Row 1 is the found tag, the first name in its list, hence id 100. It is handed on within the
    // call, so nothing is waited for, and the number of creates stays at one.
    search->didSelectRowAtIndexPath(search->tableView(), {0, 1});
    ASSERT_EQ(chosen.size(), 2);
    EXPECT_EQ(chosen.last()->tagId, 100);
    EXPECT_EQ(chosen.last()->tagName, QStringLiteral("徒步路线"));
    EXPECT_TRUE(flowClosed());
    EXPECT_EQ(createCount(), 1);
}

TEST_F(TagScreensTest, AFailedCreateShowsWhyAndKeepsTheOffer)
{
    struct Case
    {
        HttpResponse answer;
        const char *shown;
        const char *why;
    };
    // The third answer reports success but brings no id. It counts as a failure, because a tag may
    // only be handed on with its id.
    const Case cases[] = {
        {HttpResponse::json(QVariantMap{{"errCode", 12}, {"errMsg", "话题名称过长"}}), "话题名称过长", "refused with a reason"},
        {HttpResponse::json(QVariantMap{{"errCode", 12}, {"errMsg", ""}}), "话题创建失败", "refused without one"},
        {HttpResponse::json(QVariantMap{{"errCode", 0}, {"errMsg", ""}}), "话题创建失败", "accepted without an id"},
        {HttpResponse::text("", "text/plain", 503), "网络请求失败", "no answer"},
    };
    QXDynamicTagSearchViewController *search = openSearch(openHotTags());
    ASSERT_TRUE(search);
    // No results are stored for this name, so the list holds the offer alone.
    typeAndPause(search, QStringLiteral("从虎跳峡到哈巴雪山再到白水台的十日徒步"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        createAnswer = c.answer;
        const int before = createCount();
        // The button is looked up again in each round, since the row may have been rebuilt after
        // the last answer.
        ASSERT_TRUE(createButton(search));
        createButton(search)->click();
        // Creating has to end after a failure, or the next round's press would be ignored and its
        // request never counted.
        ASSERT_TRUE(waitUntil([&] { return createCount() == before + 1 && !search->isCreating(); }));
        EXPECT_EQ(lastShownMessage(search->view()), QString::fromUtf8(c.shown));
        EXPECT_TRUE(chosen.isEmpty());
        // An id of 0 marks a tag that has not been created yet, so the row is still an offer that
        // can be pressed again.
        EXPECT_EQ(search->logic().itemAt(0)->tagId, 0);
        EXPECT_EQ(createButtonRows(search), QList<int>{0});
        EXPECT_EQ(flow()->topViewController(), search) << "the screen stays";
    }
}

TEST_F(TagScreensTest, BackLeavesTheSearchAndCancelClosesTheFlow)
{
    found[QStringLiteral("徒步")] = {QStringLiteral("徒步")};
    QXDynamicHotTagViewController *hot = openHotTags();
    QXDynamicTagSearchViewController *search = openSearch(hot);
    ASSERT_TRUE(search);
    ASSERT_TRUE(search->navigationItem()->leftBarButtonItem()) << "the back arrow";
    // The back arrow takes only the search off the stack: the flow stays open and its stack goes
    // from two screens to one.
    search->navigationItem()->leftBarButtonItem()->trigger();
    ASSERT_TRUE(waitUntil([&] { return flow() && flow()->topViewController() == hot; }));
    EXPECT_EQ(flow()->viewControllers().size(), 1);

    search = openSearch(hot);
    ASSERT_TRUE(search);
    // Typed directly and not through typeAndPause, so the search is still waiting for its pause
    // when cancel is pressed.
    typing::type(search->searchBar(), QStringLiteral("徒步"));
    ASSERT_TRUE(search->navigationItem()->rightBarButtonItem());
    EXPECT_EQ(search->navigationItem()->rightBarButtonItem()->title(), QStringLiteral("取消"));
    search->navigationItem()->rightBarButtonItem()->trigger();
    EXPECT_TRUE(flowClosed());
    // Moving the clock on and draining gives a search that survived the cancel its chance to go
    // out, so the count of 0 means it was really dropped.
    platform::Clock::advance(1);
    drain();
    EXPECT_EQ(searchCount(), 0) << "a search still waiting for the pause is dropped";
    EXPECT_TRUE(chosen.isEmpty());
}
