// The user search page: what it sends, the pages it lists, the coloured match in a row's
// name, failures that keep the list and the page reached, the empty states and the row tap.

#include "Controls/Overlays/ShownMessages.h"
#include "Account/Services/LoggedInTestFixture.h"

#include "Base/Network/InternetReachability.h"
#include "Controls/Overlays/LoadingViewHUD.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/Palette.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/Window.h"
#include "Profile/Screens/Search/UserSearchCell.h"
#include "Profile/Logic/Search/UserSearchLogic.h"
#include "Profile/Screens/Search/UserSearchView.h"
#include "Profile/ProfileRoutes.h"

#include <QApplication>

using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::shownMessages;
using testing_support::waitUntil;

namespace {

// Builds one entry of a reply's user list. The joined outings are sent as text while the other
// counts are numbers, so the page has to read both forms: 2 published plus "3" joined must come
// out as the 5 in each row's detail line.
QVariantMap foundUser(qint64 id, const QString &nickname, const QString &username)
{
    return {{"userId", id}, {"nickname", nickname}, {"username", username}, {"icon", 0}, {"level", 3},
            {"trackCount", 12}, {"releaseOutingCount", 2}, {"partakeOutingCount", "3"}, {"dynamicCount", 4}};
}

// Page 1: Latin and Chinese names that all hold "li" somewhere; later pages fill up with plain ones.
QVariantList usersOfPage(int page, int count)
{
    // The last entry has blanks around both names; the page is expected to trim them and show
    // 小李(xiaoli).
    const QList<std::pair<QString, QString>> mixed = {
        {QStringLiteral("Lily"), QStringLiteral("lily88")},
        {QStringLiteral("李丽"), QStringLiteral("lili")},
        {QStringLiteral("Ali 阿里"), QStringLiteral("ali_cn")},
        {QStringLiteral("  小李  "), QStringLiteral(" xiaoli ")},
    };
    QVariantList users;
    for (int i = 0; i < count; ++i) {
        // Ids tell page and position: the second user of page 1 is 1 * 100 + 1 + 1 = 102, the
        // first of page 2 is 201. They stay unique while a page holds at most 100 users, and the
        // tests compare against these numbers.
        const qint64 id = page * 100 + i + 1;
        // The mixed names fill only the first four places of page 1; the fifth place there is
        // already 行者105.
        if (page == 1 && i < mixed.size())
            users.append(foundUser(id, mixed.at(i).first, mixed.at(i).second));
        else
            users.append(foundUser(id, QStringLiteral("行者%1").arg(id), QStringLiteral("walker%1").arg(id)));
    }
    return users;
}

// Adds nothing to its base; it gives the tests a controller whose address can be compared with the
// one the route receives.
class UserSearchHost : public platform::ViewController
{
};

} // namespace

// A logged-in user 42, the loopback API and a window with a screen that hosts the page.
class UserSearchViewTest : public NetworkTest
{
protected:
    // The login and the route are in place before the page exists, and the window is shown before
    // the page is added, so each test starts with a page on a visible screen.
    void SetUp() override
    {
        NetworkTest::SetUp();
        account_testing::installAccountWiring();
        account_testing::markLoggedIn(42, QStringLiteral("secret-code"));
        platform::Animation::setEnabled(false);
        // The handler only notes who asked and for which user. It captures this fixture, so
        // TearDown has to take it out of the shared routes before the fixture is gone.
        ProfileRoutes::shared().openUserHomeWithUser.install(
            [this](platform::ViewController *from, const KorvaIMBaseUserInfoPtr &user) { homes.append({from, user}); });

        m_window = std::make_unique<platform::Window>();
        m_window->resize(375, 667);
        host = new UserSearchHost;
        m_window->setRootViewController(host);
        m_window->makeKeyAndVisible();
        // Pending events run first, so that the host's view has settled before its rect is taken
        // as the page's frame.
        QApplication::processEvents();
        view = new UserSearchView(host->view()->rect(), platform::TableView::Style::Grouped, host->view());
        view->setBaseViewController(host);
        view->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The override, the route and the animation switch outlive a single test, so they are put
        // back here, where they are reached even after an ASSERT ended the test early. Otherwise
        // the next test could start offline.
        InternetReachability::setStatusOverride({});
        ProfileRoutes::shared().openUserHomeWithUser.install({});
        // The window goes while the network fixture still stands, and queued events are run before
        // that fixture ends.
        m_window.reset();
        QApplication::processEvents();
        platform::Animation::setEnabled(true);
        NetworkTest::TearDown();
    }

    // Answers each page with `sizes[page]` users; a page not listed fails with that reply.
    void answerPages(const QMap<int, int> &sizes, const HttpResponse &otherwise = HttpResponse::text("oops", "text/plain", 500))
    {
        // Both arguments are captured by value because the handler answers requests after this
        // call has returned. Calling answerPages again changes the answers to later requests,
        // which is how a test lets a failed page succeed.
        server().route("GET", "/searchUser", [sizes, otherwise](const HttpRequestRecord &request) {
            // A request without a page number reads as page 0, which no test lists, so it gets the
            // otherwise reply.
            const int page = request.queryValue("currPageIndex").value_or(QString()).toInt();
            if (!sizes.contains(page))
                return otherwise;
            return HttpResponse::json(QVariantMap{{"errCode", 0}, {"users", usersOfPage(page, sizes.value(page))}});
        });
    }
    QList<HttpRequestRecord> searches() { return server().requestsTo("/searchUser"); }
    UserSearchCell *row(int index)
    {
        // The row is scrolled to the top and events are run before its cell is asked for, since a
        // row outside the visible part may have no cell. The result is null when there is no cell
        // or it is of another class.
        view->tableView()->scrollToRowAtIndexPath({0, index}, platform::TableView::ScrollPosition::Top, false);
        QApplication::processEvents();
        return qobject_cast<UserSearchCell *>(view->tableView()->cellForRowAtIndexPath({0, index}));
    }
    // The coloured text of a row's name, empty when nothing is coloured.
    static QString colouredPart(const UserSearchCell *cell)
    {
        // Joins the text of the runs drawn in the brand colour. A missing cell or name line also
        // gives an empty string, so callers assert that both exist before they take empty to mean
        // "no match".
        QString coloured;
        if (cell && cell->nameLine())
            for (const LeaderNameRun &run : cell->nameLine()->runs)
                if (run.color == Palette::color(PaletteRole::Brand))
                    coloured += run.text;
        return coloured;
    }

    std::unique_ptr<platform::Window> m_window;
    UserSearchHost *host = nullptr;
    UserSearchView *view = nullptr;
    // One entry for each call of the route, in call order: the controller it came from and the
    // user record handed over.
    QList<std::pair<platform::ViewController *, KorvaIMBaseUserInfoPtr>> homes;
};

// Follows one search from the first request through its second page to a new key that replaces the
// list. The steps build on each other: the rows checked in the middle are those of page 1, before
// loadMore adds to them.
TEST_F(UserSearchViewTest, ListsMixedNamesTwentyAtATimeAndColoursTheMatch)
{
    // Page 1 is exactly as long as the requested page size of 20, so more may follow; the 3 users
    // of page 2 fall short of it and end the list at 23.
    answerPages({{1, 20}, {2, 3}});
    view->startToSearchKey(QStringLiteral("LI"));
    // No events have run since the call, so the loading mark must already be set when
    // startToSearchKey returns.
    EXPECT_TRUE(ViewProgress::isLoading(view));
    ASSERT_TRUE(waitUntil([&] { return view->items().size() == 20; }));
    EXPECT_FALSE(ViewProgress::isLoading(view));

    const HttpRequestRecord sent = searches().first();
    EXPECT_EQ(sent.queryValue("key").value_or(QString()), QStringLiteral("LI"));
    EXPECT_EQ(sent.queryValue("currPageIndex").value_or(QString()), QStringLiteral("1"));
    EXPECT_EQ(sent.queryValue("pageSize").value_or(QString()), QStringLiteral("20"));
    EXPECT_EQ(sent.header("authCode"), "secret-code");
    EXPECT_FALSE(sent.queryValue("authCode").has_value()) << "the session code never goes in the URL";
    EXPECT_FALSE(view->loadMoreControl()->isLoadedAll()) << "a full page leaves the footer ready";

    EXPECT_EQ(view->items().at(1)->uid, 102);
    EXPECT_EQ(view->items().at(1)->nickName, QStringLiteral("李丽"));
    EXPECT_EQ(view->items().at(1)->userName, QStringLiteral("lili"));
    EXPECT_EQ(view->detailItems().at(0), QStringLiteral("12条轨迹，5个活动，4条动态"))
        << "published and joined outings are added, a count sent as text read too";

    // Whatever the case of the key, the first match in "name(account)" is coloured.
    struct Case { int row; QString shown; QString coloured; };
    // Only the first match counts, and it keeps the case of the name, not of the key. "LI" colours
    // "Li" in Lily and leaves the lily88 behind it plain; 李丽 holds no Latin letters, so the match
    // falls in the account; walker105 has no "li" at all.
    const Case cases[] = {
        {0, QStringLiteral("Lily(lily88)"), QStringLiteral("Li")},
        {1, QStringLiteral("李丽(lili)"), QStringLiteral("li")},
        {2, QStringLiteral("Ali 阿里(ali_cn)"), QStringLiteral("li")},
        {3, QStringLiteral("小李(xiaoli)"), QStringLiteral("li")},
        {4, QStringLiteral("行者105(walker105)"), QString()},
    };
    for (const Case &c : cases) {
        UserSearchCell *cell = row(c.row);
        ASSERT_TRUE(cell) << c.row;
        ASSERT_TRUE(cell->nameLine()) << c.row;
        // Only the beginning is compared, so whatever the line holds after the name and account
        // does not matter here.
        EXPECT_TRUE(cell->nameLine()->string().startsWith(c.shown)) << cell->nameLine()->string().toStdString();
        EXPECT_EQ(colouredPart(cell), c.coloured) << c.row;
        EXPECT_EQ(cell->detailInfo().value_or(QString()), QStringLiteral("12条轨迹，5个活动，4条动态"));
    }
    // The loop above left the list scrolled down to the row it checked last; the picture is to
    // show it from the top.
    view->tableView()->scrollToTop(false);
    QApplication::processEvents();
    testing_support::renderToPng(*m_window, QStringLiteral("Profile/UserSearchView"));

    view->loadMore();
    ASSERT_TRUE(waitUntil([&] { return view->items().size() == 23; }));
    EXPECT_EQ(searches().last().queryValue("currPageIndex").value_or(QString()), QStringLiteral("2"));
    EXPECT_TRUE(view->loadMoreControl()->isLoadedAll()) << "a short page ends the list";
    EXPECT_EQ(view->searchAssistObject().currentPage(), 2u);

    // A new search keeps the old rows until its own page 1 arrives.
    answerPages({{1, 2}});
    view->startToSearchKey(QStringLiteral("行"));
    // Read before any event runs, so the reply cannot have arrived yet: clearing the rows inside
    // startToSearchKey would show up here as 0 instead of 23.
    EXPECT_EQ(view->items().size(), 23);
    ASSERT_TRUE(waitUntil([&] { return view->items().size() == 2; }));
}

// Two kinds of failure after a good first page: a search refused for want of a connection, and a
// second page the server answers with an error. Neither may cost the rows already listed.
TEST_F(UserSearchViewTest, AFailedPageKeepsTheListAndThePageReached)
{
    // Only page 1 is listed, so loadMore's request for page 2 gets the errCode 7 reply, whose
    // message the page has to show.
    answerPages({{1, 20}}, HttpResponse::json(QVariantMap{{"errCode", 7}, {"errMsg", QStringLiteral("搜索太频繁")}}));
    view->startToSearchKey(QStringLiteral("li"));
    ASSERT_TRUE(waitUntil([&] { return view->items().size() == 20; }));
    // The number of requests so far, to prove that the offline attempt adds none.
    const qsizetype sent = searches().size();

    // Offline, the same key again is refused at once and nothing is sent.
    InternetReachability::setStatusOverride([] { return InternetReachability::NotReachable; });
    view->startToSearchKey(QStringLiteral("li"));
    EXPECT_TRUE(shownMessages(m_window.get()).contains(QStringLiteral("网络错误")));
    EXPECT_FALSE(ViewProgress::isLoading(view));
    QApplication::processEvents();
    EXPECT_EQ(searches().size(), sent);
    EXPECT_EQ(view->items().size(), 20);
    // Back online before loadMore, so that its failure comes from the server's reply and not from
    // the reachability check.
    InternetReachability::setStatusOverride({});

    view->loadMore();
    // The list does not change on a failure, so the message is what tells the test that the reply
    // has been handled.
    ASSERT_TRUE(waitUntil([&] { return shownMessages(m_window.get()).contains(QStringLiteral("搜索太频繁")); }));
    EXPECT_EQ(view->items().size(), 20);
    EXPECT_EQ(view->searchAssistObject().currentPage(), 1u) << "the failed page is not counted as reached";
    // A failed page says nothing about the end of the list; were the footer marked finished here,
    // the user could take the list for complete.
    EXPECT_FALSE(view->loadMoreControl()->isLoadedAll());

    // The next try asks for the same page again.
    answerPages({{1, 20}, {2, 5}});
    view->loadMore();
    // The 20 rows kept through both failures plus the 5 of page 2.
    ASSERT_TRUE(waitUntil([&] { return view->items().size() == 25; }));
    EXPECT_EQ(searches().last().queryValue("currPageIndex").value_or(QString()), QStringLiteral("2"));
    EXPECT_EQ(view->searchAssistObject().currentPage(), 2u);
}

// Sets apart the situations that leave the list without rows: an answer with no users, a failure,
// an empty key and a cancelled search. Only the first may show the empty text.
TEST_F(UserSearchViewTest, EmptyResultsEmptyKeysAndCancelling)
{
    server().routeJson("GET", "/searchUser", QVariantMap{{"errCode", 0}, {"users", QVariantList{}}});
    view->startToSearchKey(QStringLiteral("无此人"));
    EXPECT_FALSE(EmptyDataSetView::setViewInView(view->tableView())) << "no empty text before a reply";
    ASSERT_TRUE(waitUntil([&] { return EmptyDataSetView::setViewInView(view->tableView()) != nullptr; }));
    EmptyDataSetView *empty = EmptyDataSetView::setViewInView(view->tableView());
    EXPECT_EQ(empty->title(), QStringLiteral("没有搜索结果"));
    EXPECT_GE(empty->titleLabel()->width(), empty->titleLabel()->sizeHint().width()) << "the whole text fits";
    // Zero users is a short page too, so there is nothing more to load.
    EXPECT_TRUE(view->loadMoreControl()->isLoadedAll());
    testing_support::renderToPng(*m_window, QStringLiteral("Profile/UserSearchView-empty"));

    answerPages({}); // every page fails in transport
    view->startToSearchKey(QStringLiteral("li"));
    ASSERT_TRUE(waitUntil([&] { return shownMessages(m_window.get()).contains(QStringLiteral("网络错误")); }));
    EXPECT_FALSE(EmptyDataSetView::setViewInView(view->tableView())) << "a failure is not an empty result";
    // The key outlives the failure, so the same search can be tried again.
    EXPECT_EQ(view->key(), QStringLiteral("li"));

    answerPages({{1, 3}});
    view->startToSearchKey(QStringLiteral("li"));
    ASSERT_TRUE(waitUntil([&] { return view->items().size() == 3; }));
    // Taken after the three rows arrived; the empty key that follows must be handled without the
    // server.
    const qsizetype sent = searches().size();
    view->startToSearchKey(QString());
    EXPECT_TRUE(view->items().isEmpty()) << "an empty key empties the list at once";
    EXPECT_FALSE(ViewProgress::isLoading(view));
    EXPECT_FALSE(EmptyDataSetView::setViewInView(view->tableView()));
    EXPECT_EQ(searches().size(), sent);

    view->startToSearchKey(QStringLiteral("li"));
    ASSERT_TRUE(waitUntil([&] { return view->items().size() == 3; }));
    view->cancelSearch();
    // Cancelling leaves no key at all, and rows, detail lines and the table's row count go
    // together; a table that still counted 3 rows would ask for items that are gone.
    EXPECT_FALSE(view->key().has_value());
    EXPECT_TRUE(view->items().isEmpty());
    EXPECT_TRUE(view->detailItems().isEmpty());
    EXPECT_EQ(view->tableView()->numberOfRowsInSection(0), 0);
    EXPECT_FALSE(EmptyDataSetView::setViewInView(view->tableView()));
}

TEST_F(UserSearchViewTest, ARowOpensThatUsersHomeOnTheHost)
{
    answerPages({{1, 3}});
    view->startToSearchKey(QStringLiteral("li"));
    ASSERT_TRUE(waitUntil([&] { return view->items().size() == 3; }));
    view->didSelectRowAtIndexPath(view->tableView(), {0, 2});
    // With three rows the last index is 2, so this tap must be ignored and not read past the end
    // of the items.
    view->didSelectRowAtIndexPath(view->tableView(), {0, 3}); // below the last row
    ASSERT_EQ(homes.size(), 1);
    EXPECT_EQ(homes.first().first, host);
    // Compares pointers: the route gets the very record the list holds, not an equal copy.
    EXPECT_EQ(homes.first().second, view->items().at(2)) << "the row's record, for the page's header";
    EXPECT_EQ(homes.first().second->uid, 103);
}

// A name cut to fit keeps the colour only for a match it still shows.
TEST(UserSearchLogicTest, AMatchInTheCutPartOfANameIsNotColoured)
{
    // A fixed 10 per character, whatever the font, makes the place of the cut independent of the
    // fonts installed.
    const auto tenPerCharacter = [](const QString &text, const QFont &) { return 10.0 * text.size(); };
    const QString text = UserSearchLogic::rowText(QStringLiteral(" Abcdefghijklmnop "), QStringLiteral("zed"));
    ASSERT_EQ(text, QStringLiteral("Abcdefghijklmnop(zed)"));
    LeaderNameStyle style;
    // The text has 16 + 5 = 21 characters, so it measures 210 against a limit of 120 and has to be
    // cut. The match for "BCD" lies near the start and stays visible, while "(zed)" at the end is
    // lost.
    style.limitWidth = 120;
    const std::optional<LeaderNameLine> line = LeaderNameStrings::attributedString(text, style, tenPerCharacter);
    ASSERT_TRUE(line);
    ASSERT_TRUE(line->runs.first().text.endsWith(QStringLiteral("...")));
    const QColor green = Palette::color(PaletteRole::Brand);

    struct Case { QString key; QString coloured; };
    const Case cases[] = {
        {QStringLiteral("BCD"), QStringLiteral("bcd")},
        {QStringLiteral("zed"), QString()},     // only in the cut part
        {QStringLiteral("..."), QString()},     // the ellipsis is no part of the name
        {QString(), QString()},
    };
    for (const Case &c : cases) {
        // Takes the cut line together with the uncut text, so a match can be looked up in the name
        // itself and coloured only as far as the line still shows it.
        const LeaderNameLine shown = UserSearchLogic::highlighted(*line, text, c.key, green);
        QString coloured;
        for (const LeaderNameRun &run : shown.runs)
            if (run.color == green)
                coloured += run.text;
        EXPECT_EQ(coloured, c.coloured) << c.key.toStdString();
        // Colouring may split a run into several, but their texts joined must still give the same
        // line.
        EXPECT_EQ(shown.string(), line->string()) << "the row still shows the whole line";
    }
}
