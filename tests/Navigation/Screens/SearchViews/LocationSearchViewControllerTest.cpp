/*
 * Drives the location search screen, which shows either a stored search history or the results for
 * the text in its bar. Keystrokes send suggestion requests to a loopback server, whose route looks
 * up the query in the answers table and can hold a reply back. The search key, a history row or a
 * result row passes places and a title to the opener's block, recorded in handed. History is
 * stored per opener name and user, and newer entries go to the front. Tests wait for rows,
 * messages or held requests, since replies come through the event loop.
 */
#include "Navigation/Services/Engine/SearchViewsTestSupport.h"

#include "Controls/Overlays/ShownMessages.h"

#include "Base/Network/InternetReachability.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Map/Services/Location/KRLocationConverter.h"
#include "Navigation/Screens/SearchViews/LocationSearchViewController.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/TableViewCell.h"
#include "Core/Files/ArchiverHelper.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::lastShownMessage;
using testing_support::waitUntil;

namespace {
// One entry is added to both lists for each hand-over, so places and titles with the same index
// belong together.
struct Handed
{
    QList<QList<PlaceInfo>> places;
    QStringList titles;
};
} // namespace

class LocationSearchScreenTest : public SearchScreenTest
{
protected:
    void SetUp() override
    {
        SearchScreenTest::SetUp();
        // The lambda reads network when it is called, so a test can change the connection after
        // its screen is open.
        InternetReachability::setStatusOverride([this] { return network; });
        // Each text finds the places named in answers; an unknown text finds none.
        server().route("GET", kSuggestionPath, [this](const HttpRequestRecord &request) {
            // A request without a query parameter is treated as an empty text and, with no such
            // entry in answers, gets an empty result.
            const QString query = request.queryValue("query").value_or(QString());
            HttpResponse response = HttpResponse::json(suggestions(answers.value(query)));
            // Nothing here removes a text from holdNext, so each request for it is held, not just
            // the next one.
            return holdNext.contains(query) ? response.held() : response;
        });
    }
    void TearDown() override
    {
        // The override captures this fixture and has to be cleared before the fixture is
        // destroyed.
        InternetReachability::setStatusOverride({});
        SearchScreenTest::TearDown();
    }

    // Name and block are set before the screen is shown. The name selects the stored history it
    // opens with, so two screens opened under the same name share their entries.
    LocationSearchViewController *open(const QString &saveName = QStringLiteral("TrackMainViewController"))
    {
        auto *search = new LocationSearchViewController;
        search->setLocalSaveName(saveName);
        search->setSearchBlock([this](const QList<PlaceInfo> &p, const QString &title) {
            handed.places << p;
            handed.titles << title;
        });
        return openScreen(search);
    }
    // Types text into the bar the way a user does, one key at a time.
    void type(LocationSearchViewController *search, const QString &text)
    {
        typing::type(search->searchBar(), text);
    }
    // The list type is checked along with the names, because a history entry can have the same
    // text as a result.
    static bool showsResults(LocationSearchViewController *search, const QStringList &names)
    {
        return waitUntil([&] { return search->listType() == LocationSearchViewController::ResultList && rows(search) == names; });
    }
    // Asks the data source for each row instead of reading painted cells, so rows outside the
    // visible area are included.
    static QStringList rows(LocationSearchViewController *search)
    {
        QStringList texts;
        for (int r = 0; r < search->tableView()->numberOfRowsInSection(0); ++r)
            texts << search->cellForRowAtIndexPath(search->tableView(), {0, r})->textLabel()->text();
        return texts;
    }

    InternetReachability::Status network = InternetReachability::ReachableViaWiFi;
    // Maps the exact query text to the suggestions returned for it. Typing key by key also queries
    // the shorter prefixes, which find nothing unless they are listed too.
    QHash<QString, QVariantList> answers;
    QSet<QString> holdNext;
    Handed handed;
};

TEST_F(LocationSearchScreenTest, OpensOnAnEmptyHistoryWithTheKeyboardUp)
{
    LocationSearchViewController *search = open();
    EXPECT_EQ(search->listType(), LocationSearchViewController::HistoryList);
    EXPECT_TRUE(search->searchBar()->hasFocus());
    EXPECT_EQ(search->searchBar()->placeholderText(), QStringLiteral("输入地址"));
    EXPECT_EQ(search->navigationItem()->titleView(), search->searchBar());
    EXPECT_TRUE(search->navigationItem()->hidesBackButton());
    ASSERT_TRUE(search->navigationItem()->rightBarButtonItem());
    EXPECT_EQ(search->navigationItem()->rightBarButtonItem()->title(), QStringLiteral("取消"));
    EXPECT_EQ(search->tableView()->numberOfRowsInSection(0), 0);
    // With no history, header and footer must take up practically no height; any value below 0.01
    // passes.
    EXPECT_LT(search->heightForHeaderInSection(search->tableView(), 0), 0.01);
    EXPECT_LT(search->heightForFooterInSection(search->tableView(), 0), 0.01);
    testing_support::renderToPng(*windowWidget(), QStringLiteral("Navigation/LocationSearchViewController-empty"));
}

TEST_F(LocationSearchScreenTest, WithoutAKeyTheScreenSaysSoAndSendsNothing)
{
    // The key is set through a static call, not on a screen, so it has to be cleared before the
    // screen opens for the notice to be there from the start.
    SearchAssistObject::setPlaceSearchAccessKey(QString());
    answers[QStringLiteral("黄鹤")] = {suggestion(QStringLiteral("黄鹤楼"), 30.5497, 114.3114)};
    LocationSearchViewController *search = open();
    ASSERT_TRUE(search->noKeyNotice());
    EXPECT_TRUE(search->noKeyNotice()->isVisibleTo(search->view()));
    EXPECT_EQ(search->noKeyNotice()->text(), QStringLiteral("未设置地点搜索的密钥，无法搜索地址"));
    EXPECT_GE(search->tableView()->geometry().top(), search->noKeyNotice()->geometry().bottom())
        << "the notice is not covered by the list";
    type(search, QStringLiteral("黄鹤"));
    drain();
    EXPECT_TRUE(server().requestsTo(QString::fromLatin1(kSuggestionPath)).isEmpty()) << "a request the service must refuse";
    // The result is unset, which is different from a search that answered with an empty list.
    EXPECT_FALSE(search->placeInfos());
    testing_support::renderToPng(*windowWidget(), QStringLiteral("Navigation/LocationSearchViewController-nokey"));

    // Once a key is set the notice goes at the next search, which is sent.
    SearchAssistObject::setPlaceSearchAccessKey(QStringLiteral("placeKey0123456789"));
    // This makes the bar read 黄鹤楼, a text that answers does not list. The reply will be empty,
    // which is enough here because only the sending of the request is checked.
    type(search, QStringLiteral("楼"));
    EXPECT_FALSE(search->noKeyNotice());
    ASSERT_TRUE(waitUntil([&] { return !server().requestsTo(QString::fromLatin1(kSuggestionPath)).isEmpty(); }));
}

TEST_F(LocationSearchScreenTest, TypingShowsTheNewestTextsPlacesInWgs)
{
    answers[QStringLiteral("黄")] = {suggestion(QStringLiteral("黄陂"), 30.88, 114.38)};
    answers[QStringLiteral("黄鹤")] = {suggestion(QStringLiteral("黄鹤楼"), 30.5497, 114.3114),
                                       suggestion(QStringLiteral("黄鹤楼公园"), 30.5489, 114.3099, QStringLiteral("武汉市"), QString())};
    LocationSearchViewController *search = open();
    // Holding the reply for the first character makes the two answers arrive in reverse order of
    // typing.
    holdNext << QStringLiteral("黄");
    type(search, QStringLiteral("黄"));
    // The first request must have reached the server before the next key, otherwise there might be
    // no older answer to arrive late.
    ASSERT_TRUE(waitUntil([&] { return server().heldCount() == 1; }));
    type(search, QStringLiteral("鹤"));
    ASSERT_TRUE(showsResults(search, {"黄鹤楼", "黄鹤楼公园"}));
    server().releaseHeld(); // the older keystroke's answer comes last
    drain();
    EXPECT_EQ(rows(search), (QStringList{"黄鹤楼", "黄鹤楼公园"}));
    platform::TableViewCell *cell = search->cellForRowAtIndexPath(search->tableView(), {0, 0});
    EXPECT_EQ(cell->detailTextLabel()->text(), QStringLiteral("武汉市武昌区"));
    EXPECT_EQ(search->cellForRowAtIndexPath(search->tableView(), {0, 1})->detailTextLabel()->text(), QStringLiteral("武汉市"));
    EXPECT_DOUBLE_EQ(search->heightForRowAtIndexPath(search->tableView(), {0, 0}), 55);
    // Handed on in WGS-84: converted from the single-precision BD-09 of the reply.
    const PlaceInfo first = search->placeInfos()->first();
    // The order of steps counts: the reply is narrowed to float first and then converted.
    // Converting the full doubles would give a slightly different point, and EXPECT_DOUBLE_EQ
    // tolerates only a few units in the last place.
    const auto want = KRLocationConverter::gpsCoordinateFromMapCoordinate({double(float(30.5497)), double(float(114.3114))},
                                                                          KRCoordinateSystemBD09);
    EXPECT_DOUBLE_EQ(first.latitude, want.latitude);
    EXPECT_DOUBLE_EQ(first.longitude, want.longitude);
    // Compares with the raw longitude of the reply, so the test would also fail if the converter
    // itself returned its input unchanged.
    EXPECT_GT(std::abs(first.longitude - 114.3114), 0.005) << "the BD-09 offset is gone";
    testing_support::renderToPng(*windowWidget(), QStringLiteral("Navigation/LocationSearchViewController-results"));

    // Clearing the text shows the history again, also when an answer is still on its way.
    holdNext << QStringLiteral("黄鹤楼");
    type(search, QStringLiteral("楼"));
    ASSERT_TRUE(waitUntil([&] { return server().heldCount() == 1; }));
    // Changing a QLineEdit from code does not emit textEdited, which Qt keeps for edits by the
    // user, so the test calls the handler itself.
    search->searchBar()->clear();
    search->searchBarTextDidChange(QString());
    // The answer for 黄鹤楼 arrives with the bar already empty and must not switch the screen back to
    // results.
    server().releaseHeld();
    drain();
    EXPECT_EQ(search->listType(), LocationSearchViewController::HistoryList);
}

TEST_F(LocationSearchScreenTest, SearchKeyKeepsOneHistoryEntryAtTheFrontAndHandsTheTypedPlacesOver)
{
    answers[QStringLiteral("东湖")] = {suggestion(QStringLiteral("东湖"), 30.56, 114.40), suggestion(QStringLiteral("东湖路"), 30.57, 114.36)};
    LocationSearchViewController *search = open();
    type(search, QStringLiteral("东湖"));
    ASSERT_TRUE(showsResults(search, {"东湖", "东湖路"}));
    // Return is pressed twice on the same text. Each press hands the places over, but the history
    // must still hold 东湖 once.
    for (int i = 0; i < 2; ++i)
        typing::key(search->searchBar(), Qt::Key_Return, QStringLiteral("\r"));
    search->searchBar()->setText(QStringLiteral("江滩"));
    search->addNewSearchHistoryString(QStringLiteral("江滩"));
    // Adding a known text moves it instead of repeating it: 东湖 becomes 江滩, 东湖 and then 东湖, 江滩
    // again.
    search->addNewSearchHistoryString(QStringLiteral("东湖"));
    EXPECT_EQ(search->searchHistoryItems(), (QStringList{"东湖", "江滩"}));
    // Only the two Return presses appear here, so adding to the history directly hands nothing to
    // the opener.
    ASSERT_EQ(handed.titles, (QStringList{"东湖", "东湖"}));
    EXPECT_EQ(handed.places.first().size(), 2);

    // Stored for this opener and the signed-in user; another opener keeps its own.
    drain();
    // The archive key is the opener's save name followed by SearchArchiveKey. The second argument
    // selects the signed-in user's folder, and leaving it out reads the shared one.
    EXPECT_EQ(ArchiverHelper::loadCachedDataWithKey(QStringLiteral("TrackMainViewControllerSearchArchiveKey"), true).toStringList(),
              (QStringList{"东湖", "江滩"}));
    EXPECT_FALSE(ArchiverHelper::loadCachedDataWithKey(QStringLiteral("TrackMainViewControllerSearchArchiveKey")).isValid())
        << "not in the folder every account shares";
    LocationSearchViewController *other = open(QStringLiteral("CoordinatePickerViewController"));
    EXPECT_TRUE(other->searchHistoryItems().isEmpty());
    // A new screen under the first name gets its entries from the archive, which shows that the
    // order is stored as well.
    LocationSearchViewController *again = open();
    EXPECT_EQ(again->searchHistoryItems(), (QStringList{"东湖", "江滩"}));
    EXPECT_EQ(again->tableView()->numberOfRowsInSection(0), 2);
    ASSERT_TRUE(again->tableView()->headerViewForSection(0));
    EXPECT_EQ(qobject_cast<QLabel *>(again->tableView()->headerViewForSection(0))->text(), QStringLiteral("  历史搜索"));
    testing_support::renderToPng(*windows.last(), QStringLiteral("Navigation/LocationSearchViewController-history"));

    // The clear button empties and stores the empty history.
    auto *clear = again->tableView()->footerViewForSection(0)->findChild<QPushButton *>(QStringLiteral("ClearHistoryButton"));
    ASSERT_TRUE(clear);
    clear->click();
    EXPECT_TRUE(again->searchHistoryItems().isEmpty());
    EXPECT_EQ(again->tableView()->numberOfRowsInSection(0), 0);
}

TEST_F(LocationSearchScreenTest, HistoryIsBoundedAndSkipsEmptyText)
{
    LocationSearchViewController *search = open();
    search->addNewSearchHistoryString(QString());
    // The loop adds 55 texts, numbered 0 to 54, to a history limited to 50. With the newest in
    // front, 54 comes first, 5 is the last one kept, and 0 to 4 have dropped out.
    for (int i = 0; i < LocationSearchViewController::kMaxHistoryItems + 5; ++i)
        search->addNewSearchHistoryString(QStringLiteral("地点%1").arg(i));
    ASSERT_EQ(search->searchHistoryItems().size(), LocationSearchViewController::kMaxHistoryItems);
    EXPECT_EQ(search->searchHistoryItems().first(), QStringLiteral("地点54"));
    EXPECT_EQ(search->searchHistoryItems().last(), QStringLiteral("地点5"));
}

TEST_F(LocationSearchScreenTest, SearchKeyMessages)
{
    struct Case
    {
        const char *text;
        InternetReachability::Status network;
        const char *want;
    };
    // The last two cases use the same text and differ only in the connection, so the network state
    // alone decides between "no results" and "network error". The first has only spaces, which
    // does not count as a keyword.
    const Case cases[] = {
        {"   ", InternetReachability::ReachableViaWiFi, "请输入正确关键字"},
        {"无此地", InternetReachability::ReachableViaWiFi, "未搜索到结果"},
        {"无此地", InternetReachability::NotReachable, "网络错误"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.want);
        LocationSearchViewController *search = open();
        // Set after open(), so the screen has to look up the connection when the search key is
        // pressed, not when it loads.
        network = c.network;
        search->searchBar()->setText(QString::fromUtf8(c.text));
        search->searchBarSearchButtonClicked();
        // There is no wait here: the handler must have shown its message by the time it returns.
        EXPECT_EQ(lastShownMessage(search->view()), QString::fromUtf8(c.want));
        EXPECT_TRUE(handed.titles.isEmpty());
    }
}

TEST_F(LocationSearchScreenTest, HistoryRowSearchesAndHandsAllPlacesOver)
{
    answers[QStringLiteral("光谷")] = {suggestion(QStringLiteral("光谷广场"), 30.51, 114.40), suggestion(QStringLiteral("光谷步行街"), 30.50, 114.41)};
    LocationSearchViewController *search = open();
    search->addNewSearchHistoryString(QStringLiteral("光谷"));
    search->addNewSearchHistoryString(QStringLiteral("汉口"));
    // The entries were added from code, so the table is reloaded to match them. 汉口 was added last
    // and is row 0, which makes 光谷 row 1.
    search->tableView()->reloadData();
    search->didSelectRowAtIndexPath(search->tableView(), {0, 1});
    EXPECT_EQ(search->searchBar()->text(), QStringLiteral("光谷"));
    ASSERT_TRUE(waitUntil([&] { return !handed.titles.isEmpty(); }));
    ASSERT_EQ(handed.titles, QStringList{"光谷"});
    EXPECT_EQ(handed.places.first().size(), 2);
    EXPECT_EQ(search->listType(), LocationSearchViewController::ResultList);
    // Searching from a history row counts as a new use, so 光谷 moves ahead of 汉口.
    EXPECT_EQ(search->searchHistoryItems(), (QStringList{"光谷", "汉口"}));
    EXPECT_FALSE(ViewProgress::isLoading(search->view()));

    // A result row hands over exactly that place under its name, which joins the history.
    search->didSelectRowAtIndexPath(search->tableView(), {0, 1});
    ASSERT_EQ(handed.titles.size(), 2);
    EXPECT_EQ(handed.titles.last(), QStringLiteral("光谷步行街"));
    ASSERT_EQ(handed.places.last().size(), 1);
    EXPECT_EQ(handed.places.last().first().name, QStringLiteral("光谷步行街"));
    EXPECT_EQ(search->searchHistoryItems().first(), QStringLiteral("光谷步行街"));

    // Back from the results map: the history with an empty bar.
    platform::NotificationCenter::defaultCenter().post(kSearchSowResultBackNotification);
    // The checks follow the post directly, so the screen has to react before post() returns.
    EXPECT_EQ(search->listType(), LocationSearchViewController::HistoryList);
    EXPECT_TRUE(search->searchBar()->text().isEmpty());
}

TEST_F(LocationSearchScreenTest, HistoryRowFailuresLeaveTheHistoryShown)
{
    struct Case
    {
        std::function<void(testing_support::LoopbackHttpServer &)> serve;
        const char *want;
        bool wantResultList; // a search that worked switches lists unless the hand-over was refused
    };
    // The cases run in this order on one server and one base URL. The second case points that URL
    // at a port where no server is expected, and the third has to restore it before its own route
    // can be reached. The last two show the same message for different reasons: one reply is
    // empty, while the other has a place at latitude 95, outside the range of 90, so it is found
    // but not handed over.
    const Case cases[] = {
        {[](auto &s) { s.routeJson("GET", kSuggestionPath, QVariantMap{{"message", "APP不存在"}, {"status", 200}}); }, "网络请求失败", false},
        {[](auto &) { WebServiceSettings::setWebGeocoderBaseUrl(QStringLiteral("http://127.0.0.1:1/")); }, "网络错误", false},
        {[](auto &s) {
             WebServiceSettings::setWebGeocoderBaseUrl(s.url(QStringLiteral("/")));
             s.routeJson("GET", kSuggestionPath, QVariantMap{{"message", "ok"}, {"result", QVariantList{}}});
         },
         "未搜索到结果", true},
        {[](auto &s) {
             s.routeJson("GET", kSuggestionPath,
                         QVariantMap{{"message", "ok"}, {"result", QVariantList{QVariantMap{{"name", "远方"}, {"cityid", "1"},
                                                                                           {"location", QVariantMap{{"lat", 95.0}, {"lng", 10.0}}}}}}});
         },
         "未搜索到结果", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.want);
        c.serve(server());
        LocationSearchViewController *search = open();
        // The history is kept between the cases, as they share a save name. Adding the text again
        // leaves it at the front, so row 0 is the right one each time.
        search->addNewSearchHistoryString(QStringLiteral("远方"));
        search->tableView()->reloadData();
        search->didSelectRowAtIndexPath(search->tableView(), {0, 0});
        EXPECT_TRUE(waitUntil([&] { return lastShownMessage(search->view()) == QString::fromUtf8(c.want); }))
            << lastShownMessage(search->view()).toStdString();
        EXPECT_EQ(search->listType() == LocationSearchViewController::ResultList, c.wantResultList);
        EXPECT_TRUE(handed.titles.isEmpty()) << "nothing reaches the opener";
        EXPECT_FALSE(ViewProgress::isLoading(search->view()));
    }
}

TEST_F(LocationSearchScreenTest, NetworkReturnSearchesTheBarTextAgain)
{
    answers[QStringLiteral("江汉路")] = {suggestion(QStringLiteral("江汉路步行街"), 30.58, 114.29)};
    LocationSearchViewController *search = open();
    // Setting the text from code starts no search, as the check for zero requests below confirms.
    // The request that follows can then only come from the reachability note.
    search->searchBar()->setText(QStringLiteral("江汉路"));
    platform::NotificationCenter::defaultCenter().post(ReachabilityChangedNote{InternetReachability::NotReachable});
    drain();
    EXPECT_TRUE(server().requestsTo(kSuggestionPath).isEmpty()) << "losing the network asks nothing";
    // A cellular connection counts as a return of the network just as Wi-Fi does.
    platform::NotificationCenter::defaultCenter().post(ReachabilityChangedNote{InternetReachability::ReachableViaWWAN});
    EXPECT_TRUE(showsResults(search, {"江汉路步行街"}));
}

TEST_F(LocationSearchScreenTest, PressOnTheListPutsTheKeyboardAway)
{
    LocationSearchViewController *search = open();
    ASSERT_TRUE(search->searchBar()->hasFocus());
    EXPECT_TRUE(search->watchesListTaps());
    // The history is empty here, so the press lands on bare list area. Ending the edit therefore
    // does not depend on hitting a row.
    QTest::mousePress(search->tableView(), Qt::LeftButton, {}, QPoint(100, 300));
    QTest::mouseRelease(search->tableView(), Qt::LeftButton, {}, QPoint(100, 300));
    EXPECT_FALSE(search->searchBar()->hasFocus());
    EXPECT_FALSE(search->watchesListTaps()) << "watched once per edit";
    // Taking the focus again starts a new edit, which has to set the watch up again after the
    // press used it up.
    search->searchBar()->setFocus();
    EXPECT_TRUE(search->watchesListTaps());
}

TEST_F(LocationSearchScreenTest, CancelLeavesTheScreen)
{
    LocationSearchViewController *search = open();
    // Text in the bar must not turn cancel into a mere clearing of the field; one trigger leaves
    // the screen.
    search->searchBar()->setText(QStringLiteral("x"));
    search->navigationItem()->rightBarButtonItem()->trigger();
    drain();
    EXPECT_EQ(navigation()->viewControllers().size(), 1);
}
