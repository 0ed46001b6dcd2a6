/*
 * Checks a keyword search list that attaches to a screen's search bar and fills itself page by
 * page from a loopback server. A search asks for page 1, load-more asks for the page after the
 * last one that brought places, and refresh starts over with page 1. The server route generates
 * its places from a total stored per keyword, and can hold replies back to change their order. The
 * tests count all requests made so far, so each step first waits for the exact total and for the
 * list to be idle. Picks go to a delegate, which leaves the list open.
 */
#include "Navigation/Services/Engine/SearchViewsTestSupport.h"

#include "Controls/Overlays/ShownMessages.h"

#include "Controls/Overlays/ViewProgress.h"
#include "Map/Services/Location/KRLocationConverter.h"
#include "Navigation/Screens/SearchViews/SearchPoiController.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Keyboard.h"

#include <QLabel>
#include <QLineEdit>
#include <QUrlQuery>

using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::lastShownMessage;
using testing_support::waitUntil;

namespace {

// Records the picks; it does not close the list, so a test can see that the list stays active by
// itself.
struct Picks : SearchPoiControllerDelegate
{
    QList<KRPoiInfoPtr> places;
    void didSelectPoi(SearchPoiController *, const KRPoiInfoPtr &poi) override { places << poi; }
};

// A screen with a search bar at its top, as the screens that attach the list have.
class BarScreen : public platform::ViewController
{
public:
    // Null until the view has loaded, so the screen must be shown in a window before anything uses
    // the bar.
    QLineEdit *bar = nullptr;

protected:
    void viewDidLoad() override
    {
        platform::ViewController::viewDidLoad();
        bar = new QLineEdit(view());
        bar->setStyleSheet(QStringLiteral("QLineEdit { background: white; border: 1px solid rgb(200,200,200);"
                                          " border-radius: 5px; padding: 0 8px; }"));
        layoutBar();
    }
    // The view has its final width only once it is laid out in the window.
    void viewDidLayoutSubviews() override
    {
        platform::ViewController::viewDidLayoutSubviews();
        layoutBar();
    }

private:
    // Runs at load and again after each layout pass. The bar spans y 71 to 101 and, in a 375 wide
    // view, is 359 wide; qMax keeps the width from going negative while the view is still narrower
    // than the margins.
    void layoutBar()
    {
        if (bar)
            bar->setGeometry(8, 64 + 7, qMax(0, view()->width() - 16), 30);
    }
};

} // namespace

class PlaceKeywordListTest : public SearchScreenTest
{
protected:
    void SetUp() override
    {
        SearchScreenTest::SetUp();
        screen = new BarScreen;
        // Opening the window loads the view and creates the bar, which the list needs in its
        // constructor on the next line.
        openWindow(screen);
        list = new SearchPoiController(screen->bar, screen);
        list->setSearchPoiDelegate(&picks);
        list->setCoordinate(KRLocationConverter::wgs84ToGcj02({30.55, 114.30}));
    }

    // keyword's places exist total times; the server hands them out a page at a time.
    void serve(const QString &keyword, int total)
    {
        places[keyword] = total;
        // The handler looks totals up by keyword at request time, so registering it again for
        // another keyword leaves earlier ones working.
        server().route("GET", kAroundPath, [this](const HttpRequestRecord &request) {
            const QString key = request.queryValue("keywords").value_or(QString());
            const int page = request.queryValue("page").value_or("0").toInt();
            const int size = request.queryValue("offset").value_or("20").toInt();
            QVariantList pois;
            // Pages count from 1. With 45 places and a size of 20, page 2 yields 20 to 39 and page
            // 3 yields 40 to 44. A request without a page reads as 0, which starts at a negative
            // index and ends the loop at once.
            for (int i = (page - 1) * size; i >= 0 && i < qMin(places.value(key), page * size); ++i)
                pois << QVariantMap{{"id", QString::number(i)}, {"name", QStringLiteral("%1 %2").arg(key).arg(i)},
                                    {"address", QStringLiteral("路%1号").arg(i)}, {"location", "114.300000,30.550000"}};
            HttpResponse response = HttpResponse::json(QVariantMap{{"status", "1"}, {"pois", pois}});
            // Looked up for each request, so a test can change held between two searches.
            return held.contains(key) ? response.held() : response;
        });
    }
    // The keyword is stored as well as passed in, because searchWithKeyword sends nothing while
    // the stored keyword is empty.
    void search(const QString &keyword)
    {
        list->setActive(true, false);
        list->setKeyword(keyword);
        list->searchWithKeyword(keyword);
    }
    // requests is the total since the test began, not since the last call. The match is exact, so
    // one request too many fails as surely as a missing one. The comma expression drains only
    // after a successful wait and then gives true.
    bool answered(int requests)
    {
        return waitUntil([&] { return server().requestsTo(kAroundPath).size() == requests && !list->isSearching()
                                  && !ViewProgress::isLoading(list->tableView()); })
               && (drain(), true);
    }
    QStringList rowTitles() const
    {
        QStringList titles;
        for (const KRPoiInfoPtr &place : list->poiArray())
            titles << place->name();
        return titles;
    }

    BarScreen *screen = nullptr;
    SearchPoiController *list = nullptr;
    Picks picks;
    QHash<QString, int> places;
    QSet<QString> held;
};

TEST_F(PlaceKeywordListTest, PagesFillTheListUntilAShortOrEmptyPage)
{
    struct Case
    {
        int total;
        int loadMores;
        int wantRows;
        bool wantReachEnd;
        qint64 wantPageIndex;
        bool wantNoMoreMessage;
        const char *why;
    };
    const Case cases[] = {
        {45, 2, 45, true, 3, false, "20, 20 and 5: the short page ends the list"},
        {40, 1, 40, false, 2, false, "two full pages leave load-more offered"},
        {40, 2, 40, false, 2, true, "an empty third page says so and keeps the 40"},
        {0, 0, 0, false, 0, true, "nothing found on page 1"},
    };
    // Runs on across the cases, since the server's request log is not cleared between them.
    int requests = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        // Two cases have a total of 40, so the number of load-mores is added to give each case its
        // own keyword.
        const QString key = QStringLiteral("山%1-%2").arg(c.total).arg(c.loadMores);
        serve(key, c.total);
        search(key);
        ASSERT_TRUE(answered(++requests));
        for (int i = 0; i < c.loadMores; ++i) {
            list->korvaneLoadMoreControlDidTriggerLoadMore(list->loadMoreControl());
            ASSERT_TRUE(answered(++requests));
        }
        EXPECT_EQ(list->poiArray().size(), c.wantRows);
        EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), c.wantRows);
        if (c.wantRows) {
            EXPECT_EQ(list->reachEnd(), c.wantReachEnd);
        }
        // The index counts pages that brought places. With 40 places and two load-mores, page 3 is
        // requested but comes back empty, so the index stays at 2; with 45 the short third page
        // moves it to 3.
        EXPECT_EQ(list->pageIndex(), c.wantPageIndex);
        EXPECT_EQ(list->loadMoreControl()->isLoadedAll(), c.wantRows && c.wantReachEnd);
        // Comparing with a bool checks both directions, so the message showing up after an
        // ordinary page is a failure too.
        EXPECT_EQ(lastShownMessage(list->tableView()) == QStringLiteral("没有找到符合要求的结果"), c.wantNoMoreMessage);
        const auto last = server().requestsTo(kAroundPath).last();
        EXPECT_EQ(last.queryValue("keywords"), key);
        EXPECT_EQ(last.queryValue("offset"), QStringLiteral("20"));
        EXPECT_EQ(last.queryValue("radius"), QStringLiteral("10000000"));
        EXPECT_EQ(last.queryValue("page"), QString::number(c.loadMores + 1));
    }
    // The centre goes to the service as it was given: GCJ-02.
    EXPECT_EQ(server().requestsTo(kAroundPath).first().queryValue("location"),
              MapSearchKit::textFromCoordinate(list->coordinate()));
}

TEST_F(PlaceKeywordListTest, RefreshReplacesTheListWithPageOne)
{
    // With 60 places the first two pages are both full, so the list holds 40 before the refresh
    // has to bring it back to 20.
    serve(QStringLiteral("湖"), 60);
    search(QStringLiteral("湖"));
    ASSERT_TRUE(answered(1));
    list->korvaneLoadMoreControlDidTriggerLoadMore(list->loadMoreControl());
    ASSERT_TRUE(answered(2));
    ASSERT_EQ(list->poiArray().size(), 40);
    list->refreshControlDidTriggerRefresh(list->refreshControl());
    ASSERT_TRUE(answered(3));
    EXPECT_EQ(server().requestsTo(kAroundPath).last().queryValue("page"), QStringLiteral("1"));
    EXPECT_EQ(list->poiArray().size(), 20);
    EXPECT_EQ(rowTitles().first(), QStringLiteral("湖 0"));
}

TEST_F(PlaceKeywordListTest, AnswerForAnEarlierKeywordIsDropped)
{
    held << QStringLiteral("东");
    serve(QStringLiteral("东"), 5);
    serve(QStringLiteral("东湖"), 3);
    search(QStringLiteral("东"));
    ASSERT_TRUE(waitUntil([&] { return server().heldCount() == 1; }));
    // Affects new requests only; the reply already held stays on the server until releaseHeld().
    held.clear();
    search(QStringLiteral("东湖"));
    // The total of two includes the request still held, so the list must count as idle although
    // the older answer is outstanding.
    ASSERT_TRUE(answered(2));
    server().releaseHeld();
    drain();
    EXPECT_EQ(rowTitles(), (QStringList{"东湖 0", "东湖 1", "东湖 2"}));
}

TEST_F(PlaceKeywordListTest, FailureShowsTheServiceTextAndKeepsThePlaces)
{
    // 25 places fill page 1 with 20 and leave more to load, so the failure hits a load-more while
    // rows are on screen.
    serve(QStringLiteral("塔"), 25);
    search(QStringLiteral("塔"));
    ASSERT_TRUE(answered(1));
    // Replaces the paging route for the same path, so the next load-more gets the error reply.
    server().routeJson("GET", kAroundPath, QVariantMap{{"status", "0"}, {"info", "INVALID_USER_KEY"}, {"infocode", "10001"}});
    list->korvaneLoadMoreControlDidTriggerLoadMore(list->loadMoreControl());
    ASSERT_TRUE(answered(2));
    EXPECT_EQ(lastShownMessage(list->tableView()), QStringLiteral("INVALID_USER_KEY"));
    EXPECT_EQ(list->poiArray().size(), 20);
}

TEST_F(PlaceKeywordListTest, BarSearchKeyTapAndKeyboardInset)
{
    serve(QStringLiteral("桥"), 2);
    screen->bar->setText(QStringLiteral("桥"));
    // Emits the bar's own signal instead of calling search(), so the list has to activate itself
    // and take its keyword from the bar.
    emit screen->bar->returnPressed();
    ASSERT_TRUE(answered(1));
    EXPECT_TRUE(list->isActive());
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->keyword(), QStringLiteral("桥"));
    EXPECT_EQ(screen->bar->text(), QStringLiteral("桥")) << "the bar keeps its text";
    EXPECT_GE(list->geometry().top(), screen->bar->geometry().bottom()) << "the list sits under its bar";

    platform::TableViewCell *cell = list->cellForRowAtIndexPath(list->tableView(), {0, 1});
    EXPECT_EQ(cell->textLabel()->text(), QStringLiteral("桥 1"));
    EXPECT_EQ(cell->detailTextLabel()->text(), QStringLiteral("路1号"));
    list->didSelectRowAtIndexPath(list->tableView(), {0, 1});
    ASSERT_EQ(picks.places.size(), 1);
    EXPECT_EQ(picks.places.first()->name(), QStringLiteral("桥 1"));
    EXPECT_TRUE(list->isActive()) << "the receiver closes the list, not the list itself";

    // With the keyboard up the last rows can still be scrolled above it.
    platform::NotificationCenter::defaultCenter().post(
        platform::KeyboardWillShowNote{{QRectF(0, 451, 375, 216), QRectF(0, 451, 375, 216)}});
    // The keyboard's top edge is at 451 in a 667 high window, so it covers 667 - 451 = 216 points,
    // and the bottom inset must be the same.
    EXPECT_DOUBLE_EQ(list->keyboradHeight(), 216);
    EXPECT_DOUBLE_EQ(list->tableView()->contentInset().bottom(), 216);
    platform::NotificationCenter::defaultCenter().post(
        platform::KeyboardWillHideNote{{QRectF(0, 451, 375, 216), QRectF(0, 667, 375, 216)}});
    // The hide note ends with the keyboard at y 667, just below the window, so no inset may
    // remain.
    EXPECT_DOUBLE_EQ(list->tableView()->contentInset().bottom(), 0);
    testing_support::renderToPng(*windowWidget(), QStringLiteral("Navigation/SearchPoiController"));
}

TEST_F(PlaceKeywordListTest, EmptyTextClearsAndNoKeywordSendsNothing)
{
    serve(QStringLiteral("寺"), 3);
    search(QStringLiteral("寺"));
    ASSERT_TRUE(answered(1));
    // An empty search text clears the rows at once, without a request to wait for.
    list->searchWithKeyword(QString());
    EXPECT_TRUE(list->poiArray().isEmpty());
    list->setKeyword(QString());
    // The stored keyword was just emptied, and it decides: neither the text passed here nor the
    // direct doSearch() call may lead to a request, so the total stays at the one from the first
    // search.
    list->searchWithKeyword(QStringLiteral("寺"));
    list->doSearch();
    drain();
    EXPECT_EQ(server().requestsTo(kAroundPath).size(), 1) << "without a keyword nothing is asked";
}
