/*
 * Tests the shop's search screen on two levels. The rules in QXEquipmentSearchLogic (button flow,
 * history order, search address) run as tables of inputs and expected results, without a screen.
 * The view controller is then pushed onto a real navigation stack and driven by taps and typing,
 * with its hot words coming from the cache and from a loopback server. Words go in through cache()
 * and hotReply, show up as buttons and table rows, and come out as a pushed web page and a saved
 * history. Both inputs have to be set before open(), which loads the screen and triggers the
 * request.
 */
#include "Controls/Editors/Typing.h"
#include "Account/Services/LoggedInTestFixture.h"
#include "Platform/UI/UiTestSupport.h"

#include "Controls/Buttons/KRButton.h"
#include "Controls/WebPage/QWebViewController.h"
#include "Core/Network/ServerEnvironment.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/GestureRecognizer.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableViewCell.h"
#include "Shop/Screens/Search/QXEquipmentSearchBar.h"
#include "Shop/Logic/Search/QXEquipmentSearchLogic.h"
#include "Shop/Screens/Search/QXEquipmentSearchViewController.h"
#include "Core/Files/ArchiverHelper.h"
#include "support/TestUtilities.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QUrlQuery>

using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::renderToPng;
using testing_support::waitUntil;

namespace {

// Ends in a slash, because the expected addresses append "store/mall_search.htm" to it directly.
const QString kShopSearchWebBase = QStringLiteral("https://www.pendari.app/");
const QString kHotSearchPath = QStringLiteral("/equip/hotSearchList");

// The words differ from one another and carry their index, so a test can tell which ones a bounded
// history has dropped.
QStringList shopSearchNumbered(int count)
{
    QStringList words;
    for (int i = 0; i < count; ++i)
        words << QStringLiteral("词%1").arg(i);
    return words;
}

} // namespace

// ---- the screen's rules

TEST(QXEquipmentSearchLogicTest, HotWordButtonsFlowIntoRowsOfTheScreen)
{
    // The titles are text widths before padding. A button is its title plus 10, at most the screen
    // less 20: on 320, 50 gives 60, while both 290 and 400 give 300.
    struct FlowCase { QList<double> titles; QList<QRectF> frames; double height; const char *why; };
    // Rows are 25 high with 5 between them, so the second starts at 10 + 25 + 5 = 40. The height
    // adds 10 below the last row: 45 for one row, 75 for two. Of three 100-wide buttons the second
    // ends at 220; the third would run from 230 to 330, past 320, so it wraps.
    const FlowCase cases[] = {
        {{290}, {QRectF(10, 10, 300, 25)}, 45, "a 290-point title is cut to 300 and stays first in the first row"},
        {{400}, {QRectF(10, 10, 300, 25)}, 45, "longer still: never past the screen less 20"},
        {{50, 290}, {QRectF(10, 10, 60, 25), QRectF(10, 40, 300, 25)}, 75, "after another button it starts a new row"},
        {{90, 90, 90},
         {QRectF(10, 10, 100, 25), QRectF(120, 10, 100, 25), QRectF(10, 40, 100, 25)},
         75,
         "three of 100: two share the first row, the third wraps"},
        {{90, 80}, {QRectF(10, 10, 100, 25), QRectF(120, 10, 90, 25)}, 45, "ending 10 short of the edge still fits"},
        {{}, {}, 0, "no words, no view"},
    };
    for (const FlowCase &c : cases) {
        QList<double> widths;
        for (double title : c.titles)
            widths << QXEquipmentSearchLogic::hotKeyButtonWidth(title, 320);
        // The layout gets the widths from the step before, so the cap and the wrapping are checked
        // together.
        const QXEquipmentSearchLogic::HotKeysLayout layout = QXEquipmentSearchLogic::layoutHotKeys(widths, 320);
        EXPECT_EQ(layout.frames, c.frames) << c.why;
        EXPECT_DOUBLE_EQ(layout.height, c.height) << c.why;
    }
}

TEST(QXEquipmentSearchLogicTest, TheHistoryMovesAWordToTheFrontAndKeepsOnlyTheNewest)
{
    const QStringList start{QStringLiteral("帐篷"), QStringLiteral("睡袋"), QStringLiteral("头灯")};
    struct AddCase { QStringList history; QString word; QStringList result; const char *why; };
    // The front of the list is the newest word. Re-adding a word keeps the others in their order,
    // so three words stay three.
    const AddCase cases[] = {
        {start, QStringLiteral("登山鞋"), {"登山鞋", "帐篷", "睡袋", "头灯"}, "a new word goes first"},
        {start, QStringLiteral("头灯"), {"头灯", "帐篷", "睡袋"}, "a known word moves to the front, not in twice"},
        {start, QString(), start, "an empty word changes nothing"},
        {{}, QStringLiteral("a b"), {"a b"}, "the first word"},
    };
    for (const AddCase &c : cases)
        EXPECT_EQ(QXEquipmentSearchLogic::historyByAdding(c.history, c.word), c.result) << c.why;

    // Full: the oldest word goes.
    const QStringList full = shopSearchNumbered(QXEquipmentSearchLogic::kMaxSearchHistoryCount);
    // The full list holds 词0 to 词19. Adding one shifts 词18 to the last place and drops 词19, the
    // oldest.
    const QStringList added = QXEquipmentSearchLogic::historyByAdding(full, QStringLiteral("新"));
    // The literal 20 pins the bound itself; comparing with the constant would let it change
    // unnoticed.
    ASSERT_EQ(added.size(), 20);
    EXPECT_EQ(added.first(), QStringLiteral("新"));
    EXPECT_EQ(added.last(), full.at(18));

    // A history as any version stored it: texts only, each once, at most the bound.
    const QVariant stored = QVariantList{QStringLiteral("a"), 5, QString(), QStringLiteral("b"), QStringLiteral("a")};
    // The number 5 is skipped, not turned into the text "5". The empty text and the second "a" go
    // too, leaving a and b in their stored order.
    EXPECT_EQ(QXEquipmentSearchLogic::historyFromCache(stored), (QStringList{"a", "b"}));
    // Of 30 stored words the first 20 stay, which are the newest. The list may arrive as a string
    // list as well as a variant list.
    EXPECT_EQ(QXEquipmentSearchLogic::historyFromCache(QVariant(shopSearchNumbered(30))), shopSearchNumbered(20));
    // QVariant would readily convert a lone string to a one-element list, so the rule has to look
    // at the stored type to reject it.
    EXPECT_TRUE(QXEquipmentSearchLogic::historyFromCache(QStringLiteral("a")).isEmpty());
    // An invalid variant stands for a cache with no entry and gives an empty history.
    EXPECT_TRUE(QXEquipmentSearchLogic::historyFromCache(QVariant()).isEmpty());
}

TEST(QXEquipmentSearchLogicTest, TheSearchAddressCarriesTheWordAsOneQueryValue)
{
    struct UrlCase { QString word; QString query; const char *why; };
    // Left bare, "&" would start a second query item, "#" would start the fragment, and many
    // servers read "+" as a space. Each therefore has to be percent-encoded within the word.
    const UrlCase cases[] = {
        {QStringLiteral("tent"), QStringLiteral("tent"), "plain letters stay"},
        {QStringLiteral("登山 鞋"), QStringLiteral("%E7%99%BB%E5%B1%B1%20%E9%9E%8B"), "Chinese as UTF-8, a space as %20"},
        {QStringLiteral("a&b=c#d+e"), QStringLiteral("a%26b%3Dc%23d%2Be"), "no character ends the value or the address"},
    };
    for (const UrlCase &c : cases) {
        const QString address = QXEquipmentSearchLogic::searchResultURL(kShopSearchWebBase, c.word);
        EXPECT_EQ(address, kShopSearchWebBase + QStringLiteral("store/mall_search.htm?key=") + c.query) << c.why;
        const QUrl url(address);
        ASSERT_TRUE(url.isValid()) << c.why;
        // Reading the value back must give the typed word again. FullyDecoded is needed because
        // the default decoding may leave some percent sequences as they are.
        EXPECT_EQ(QUrlQuery(url).queryItemValue(QStringLiteral("key"), QUrl::FullyDecoded), c.word) << c.why;
        // An unescaped "a&b=c" would parse as two items, key and b, so the count catches a word
        // that leaks out of its value.
        EXPECT_EQ(QUrlQuery(url).queryItems().size(), 1) << c.why;
    }
}

// ---- the screen

// The screen pushed onto a phone-sized stack, its hot words answered by the loopback server.
class ShopSearchTest : public NetworkTest, protected ui_testing::ScreenStack
{
protected:
    // The base fixture comes first because the account wiring, the settings and the route build on
    // it. Animations go off before any screen is shown, so pushes and pops are not checked halfway
    // through.
    void SetUp() override
    {
        NetworkTest::SetUp();
        account_testing::installAccountWiring();
        platform::Animation::setEnabled(false);
        // Fixes the web base, so the expected addresses do not depend on the configured
        // environment.
        platform::UserDefaults::standardUserDefaults().setObject(kShopSearchWebBase, kWebBaseUrlSetting);
        // The handler captures the fixture and reads hotReply when a request arrives, so a test
        // can change the answer after SetUp as long as it does so before the request.
        server().route("GET", kHotSearchPath, [this](const HttpRequestRecord &) { return hotReply; });
        showScreenStack();
        // Qt gives keyboard focus to a widget in the active window; without this the hasFocus()
        // checks would not mean anything.
        typing::activate(window.get());
    }
    // The screens close first, then queued background work drains, and the base fixture goes last.
    // The animation switch is shared by the whole process, so it is turned back on for other
    // tests.
    void TearDown() override
    {
        closeScreenStack();
        platform::Dispatch::waitForGlobalQueues(5000);
        platform::Animation::setEnabled(true);
        NetworkTest::TearDown();
    }

    // Writes both keys, even for empty lists, so a case replaces whatever an earlier one left. The
    // wait lets pending saves finish before a screen reads them.
    static void cache(const QStringList &hot, const QStringList &history)
    {
        ArchiverHelper::saveCacheData(QVariant(hot), QXEquipmentSearchLogic::kHotSearchKeysCacheKey);
        ArchiverHelper::saveCacheData(QVariant(history), QXEquipmentSearchLogic::kSearchHistoryCacheKey);
        platform::Dispatch::waitForGlobalQueues(5000);
    }
    static QStringList cached(const QString &key)
    {
        // A save the screen has just started may still be queued; reading without this wait could
        // return the old list.
        platform::Dispatch::waitForGlobalQueues(5000);
        return ArchiverHelper::loadCachedDataWithKey(key).toStringList();
    }
    // A successful reply: errCode 0 with the words under "hotSearchs". An empty list still counts
    // as success, which differs from a server error.
    static HttpResponse hotWords(const QStringList &words)
    {
        return HttpResponse::json(QVariantMap{{"errCode", 0}, {"hotSearchs", QVariant(words)}});
    }

    // Pushed and loaded; with answered, once the hot-word reply has been handled.
    QXEquipmentSearchViewController *open(bool answered = true)
    {
        auto *search = new QXEquipmentSearchViewController;
        navigation->pushViewController(search, false);
        QApplication::processEvents();
        // Pass false when the reply is held at the server, since the request cannot finish until
        // it is released.
        if (answered) {
            EXPECT_TRUE(waitUntil([search] {
                const HttpOperationPtr request = search->hotSearchKeysRequest();
                // The request may still be null on the first polls, so it is checked before
                // isFinished().
                return request && request->isFinished();
            }));
            // A finished request does not yet mean a handled one; another round of events lets the
            // screen take in the reply.
            QApplication::processEvents();
        }
        return search;
    }

    static QString headerText(QXEquipmentSearchViewController *search, int section)
    {
        // Asks the controller directly for a header, which the test then owns and deletes. The
        // result is empty if there is no header or it is not a label.
        std::unique_ptr<QWidget> header(search->viewForHeaderInSection(search->tableView(), section));
        auto *label = qobject_cast<QLabel *>(header.get());
        return label ? label->text() : QString();
    }
    // The texts of the rows on screen.
    static QStringList rows(QXEquipmentSearchViewController *search, int section)
    {
        // cellForRowAtIndexPath may return null for a row, and such rows are skipped, so the list
        // can be shorter than the section. Pending events run first so that the cells are up to
        // date.
        platform::TableView *table = search->tableView();
        QApplication::processEvents();
        QStringList texts;
        for (int r = 0; r < table->numberOfRowsInSection(section); ++r)
            if (platform::TableViewCell *cell = table->cellForRowAtIndexPath({section, r}))
                texts << cell->textLabel()->text();
        return texts;
    }
    // Reads the titles off the buttons themselves, so comparing them with hotSearchkeys() shows
    // that the view follows the data.
    static QStringList buttonTitles(QXEquipmentSearchViewController *search)
    {
        QStringList titles;
        for (KRButton *button : search->hotKeyButtons())
            titles << button->currentTitle();
        return titles;
    }
    // The clear button under the history section as the table shows it now.
    static KRButton *clearButton(QXEquipmentSearchViewController *search, int section)
    {
        // Null means either no footer or a footer without the button. The history is section 1
        // when there are hot words and section 0 otherwise, so the caller passes the right index.
        QApplication::processEvents();
        QWidget *footer = search->tableView()->footerViewForSection(section);
        return footer ? footer->findChild<KRButton *>(QStringLiteral("QXEquipmentClearHistory")) : nullptr;
    }

    // The search page pushed since the last call (taken off again): the address as given.
    std::optional<QString> takeOpenedPage()
    {
        // While the search screen is still on top the cast fails, so nullopt means that no page
        // was opened.
        auto *page = qobject_cast<QWebViewController *>(navigation->topViewController());
        if (!page)
            return std::nullopt;
        const QString address = page->originalUrl();
        EXPECT_TRUE(page->auth());
        // Popping the page brings the search screen back for the next tap and keeps a later call
        // from finding the same page again.
        navigation->popViewController(false);
        QApplication::processEvents();
        return address;
    }
    QPointF centreOfRow(QXEquipmentSearchViewController *search, const platform::IndexPath &row) const
    {
        platform::TableView *table = search->tableView();
        // The row's rectangle is in content coordinates. Subtracting the scroll offset gives its
        // place in the table, for instance 100 less 30 is 70, and mapTo turns that into the window
        // position a tap needs.
        const QPointF inTable = table->rectForRowAtIndexPath(row).center() - table->contentOffset();
        return table->mapTo(window.get(), inTable.toPoint());
    }

    // Successful but without words unless a test sets another. GoogleTest builds a new fixture for
    // each test, so a change does not carry over.
    HttpResponse hotReply = hotWords({});
};

TEST_F(ShopSearchTest, CachedWordsShowAtOnceAndTheServersReplaceThem)
{
    cache({QStringLiteral("帐篷")}, {QStringLiteral("睡袋"), QStringLiteral("登山杖")});
    // Holding the reply opens a gap in which only the cached words can be on screen. The word 帐篷
    // is in both lists, so a merge of the two would show it twice.
    hotReply = hotWords({QStringLiteral("冲锋衣"), QStringLiteral("登山鞋"), QStringLiteral("头灯"), QStringLiteral("速干衣"),
                         QStringLiteral("户外背包 40L"), QStringLiteral("帐篷")})
                   .held();
    QXEquipmentSearchViewController *search = open(false);
    // One held request proves that the screen asks the server even though it has cached words.
    ASSERT_TRUE(waitUntil([&] { return server().heldCount() == 1; }));
    EXPECT_EQ(buttonTitles(search), QStringList{QStringLiteral("帐篷")}) << "the cached words before the answer";
    EXPECT_EQ(search->navigationItem()->titleView(), search->searchBar());
    EXPECT_EQ(search->searchBar()->textField()->placeholderText(), QStringLiteral("搜索户外商城"));
    EXPECT_EQ(search->searchBar()->cancelButton()->currentTitle(), QStringLiteral("取消"));

    server().releaseHeld();
    // The cached list gave one button, so a count of six can come only from the server's words.
    ASSERT_TRUE(waitUntil([&] { return search->hotKeyButtons().size() == 6; }));
    EXPECT_EQ(buttonTitles(search), search->hotSearchkeys());
    EXPECT_EQ(search->hotSearchkeys().first(), QStringLiteral("冲锋衣"));
    // The new words also replace the cached ones, ready for the next opening.
    EXPECT_EQ(cached(QXEquipmentSearchLogic::kHotSearchKeysCacheKey), search->hotSearchkeys());

    platform::TableView *table = search->tableView();
    ASSERT_EQ(table->numberOfSections(), 2);
    EXPECT_EQ(headerText(search, 0), QStringLiteral("  热搜"));
    EXPECT_EQ(headerText(search, 1), QStringLiteral("  历史搜索"));
    // All the hot words share a single row, whose height follows the flowed buttons; history words
    // get a row of 44 each.
    EXPECT_EQ(table->numberOfRowsInSection(0), 1);
    EXPECT_EQ(rows(search, 1), (QStringList{"睡袋", "登山杖"}));
    EXPECT_DOUBLE_EQ(search->heightForRowAtIndexPath(table, {0, 0}), search->hotKeysView()->height());
    EXPECT_DOUBLE_EQ(search->heightForRowAtIndexPath(table, {1, 0}), 44);
    EXPECT_DOUBLE_EQ(search->heightForFooterInSection(table, 0), 10);
    EXPECT_DOUBLE_EQ(search->heightForFooterInSection(table, 1), 80);
    // The buttons flow from (10, 10), 25 high, 10 apart.
    const QList<KRButton *> buttons = search->hotKeyButtons();
    EXPECT_EQ(buttons.first()->geometry().topLeft(), QPoint(10, 10));
    EXPECT_EQ(buttons.first()->height(), 25);
    // QRect::right() is x + width - 1, hence the + 1 before the gap of 10. A 60-wide button at 10
    // has its right at 69, and the next one starts at 80.
    EXPECT_EQ(buttons.at(1)->x(), buttons.first()->geometry().right() + 1 + 10);
    KRButton *clear = clearButton(search, 1);
    ASSERT_TRUE(clear);
    EXPECT_EQ(clear->size(), QSize(200, 30));
    // In a footer 80 high, a button 30 high centred at 40 has its top at 25.
    EXPECT_DOUBLE_EQ(clear->y() + clear->height() / 2.0, 40) << "centred 40 below the footer's top";
    EXPECT_EQ(clear->currentTitle(), QStringLiteral("清空历史搜索"));
    EXPECT_FALSE(clearButton(search, 0)) << "the hot words' footer is a plain strip";
    renderToPng(*window, QStringLiteral("Shop/QXEquipmentSearchViewController"));
}

TEST_F(ShopSearchTest, AFailedOrEmptyAnswerKeepsTheCachedWords)
{
    struct FailCase { HttpResponse reply; bool withCache; const char *why; };
    // In the first case the error code outweighs the word that comes with it. In the third the
    // list is not empty, but neither a number nor a map is a word, so it counts as empty.
    const FailCase cases[] = {
        {HttpResponse::json(QVariantMap{{"errCode", 3}, {"errMsg", "忙"}, {"hotSearchs", QVariantList{"x"}}}), true,
         "a server error"},
        {hotWords({}), true, "an empty list"},
        {HttpResponse::json(QVariantMap{{"errCode", 0}, {"hotSearchs", QVariantList{7, QVariantMap{}}}}), true,
         "no words in the list"},
        {HttpResponse::text("", "text/plain", 503), true, "no usable reply"},
        {hotWords({}), false, "without cached words there is no hot-word section"},
    };
    for (const FailCase &c : cases) {
        cache(c.withCache ? QStringList{QStringLiteral("帐篷"), QStringLiteral("睡袋")} : QStringList{}, {});
        hotReply = c.reply;
        QXEquipmentSearchViewController *search = open();
        const QStringList expected = c.withCache ? QStringList{"帐篷", "睡袋"} : QStringList{};
        EXPECT_EQ(search->hotSearchkeys(), expected) << c.why;
        EXPECT_EQ(buttonTitles(search), expected) << c.why;
        // The history is empty throughout, so the hot words alone decide whether there is one
        // section or none.
        EXPECT_EQ(search->tableView()->numberOfSections(), c.withCache ? 1 : 0) << c.why;
        // The cache must survive a poor answer as well, or the next opening would have lost its
        // words.
        EXPECT_EQ(cached(QXEquipmentSearchLogic::kHotSearchKeysCacheKey), expected) << c.why;
        // Takes the screen off so that the next case loads a new one with its own cache and reply.
        navigation->popViewController(false);
        QApplication::processEvents();
    }
}

TEST_F(ShopSearchTest, SectionsFollowTheHistoryAndClearingItRemovesItsSection)
{
    QXEquipmentSearchViewController *search = open();
    platform::TableView *table = search->tableView();
    EXPECT_EQ(table->numberOfSections(), 0) << "no hot words and no history";
    renderToPng(*window, QStringLiteral("Shop/QXEquipmentSearchViewController-empty"));

    search->addNewSearchHistoryString(QStringLiteral("登山鞋"));
    search->addNewSearchHistoryString(QStringLiteral("冲锋衣"));
    // Without hot words the history moves up to section 0; a fixed section number would pick the
    // wrong one.
    ASSERT_EQ(table->numberOfSections(), 1);
    EXPECT_EQ(headerText(search, 0), QStringLiteral("  历史搜索"));
    EXPECT_EQ(rows(search, 0), (QStringList{"冲锋衣", "登山鞋"}));
    QApplication::processEvents();
    KRButton *clear = clearButton(search, 0);
    ASSERT_TRUE(clear);
    EXPECT_TRUE(clear->isVisibleTo(window.get()));
    renderToPng(*window, QStringLiteral("Shop/QXEquipmentSearchViewController-history"));

    // The tap goes through the window at the button's centre, so it also shows that the button can
    // be reached there.
    ui_testing::tap(window.get(), ui_testing::centreInWindow(clear));
    QApplication::processEvents();
    EXPECT_EQ(table->numberOfSections(), 0);
    EXPECT_TRUE(search->searchHistoryItems().isEmpty());
    // Clearing has to reach the cache too, or the next screen would bring the words back.
    EXPECT_TRUE(cached(QXEquipmentSearchLogic::kSearchHistoryCacheKey).isEmpty());
}

TEST_F(ShopSearchTest, SearchingOpensTheWebSearchAndPutsTheWordFirstInTheHistory)
{
    cache({}, {QStringLiteral("帐篷"), QStringLiteral("睡袋")});
    hotReply = hotWords({QStringLiteral("头灯"), QStringLiteral("登山杖")});
    QXEquipmentSearchViewController *search = open();
    ASSERT_EQ(search->tableView()->numberOfSections(), 2);
    QLineEdit *field = search->searchBar()->textField();

    // Typed, with the keyboard's search key.
    field->setFocus();
    typing::type(field, QStringLiteral("登山 鞋"));
    typing::key(field, Qt::Key_Return);
    EXPECT_FALSE(field->hasFocus());
    // The encoded word is spelled out here instead of calling searchResultURL, so the check does
    // not lean on the function it tests. The history below keeps the plain text with its space.
    EXPECT_EQ(takeOpenedPage(), std::optional<QString>(kShopSearchWebBase + QStringLiteral("store/mall_search.htm?key=")
                                                       + QStringLiteral("%E7%99%BB%E5%B1%B1%20%E9%9E%8B")));
    // These three words now fill section 1, so row 2, tapped next, is 睡袋.
    EXPECT_EQ(search->searchHistoryItems(), (QStringList{"登山 鞋", "帐篷", "睡袋"}));

    // A history row moves its word to the front.
    ui_testing::tap(window.get(), centreOfRow(search, {1, 2}));
    EXPECT_EQ(takeOpenedPage(), std::optional<QString>(QXEquipmentSearchLogic::searchResultURL(kShopSearchWebBase, QStringLiteral("睡袋"))));
    // Choosing a row also puts its word into the search field.
    EXPECT_EQ(field->text(), QStringLiteral("睡袋"));
    EXPECT_EQ(search->searchHistoryItems(), (QStringList{"睡袋", "登山 鞋", "帐篷"}));
    EXPECT_EQ(cached(QXEquipmentSearchLogic::kSearchHistoryCacheKey), search->searchHistoryItems());

    // A hot word searches for its title.
    ASSERT_EQ(search->hotKeyButtons().size(), 2);
    ui_testing::tap(window.get(), ui_testing::centreInWindow(search->hotKeyButtons().at(1)));
    EXPECT_EQ(takeOpenedPage(), std::optional<QString>(QXEquipmentSearchLogic::searchResultURL(kShopSearchWebBase, QStringLiteral("登山杖"))));
    EXPECT_EQ(search->searchHistoryItems().first(), QStringLiteral("登山杖"));

    // Empty text: nothing. Cancel empties the bar and puts the keyboard away.
    field->setFocus();
    field->clear();
    typing::key(field, Qt::Key_Return);
    EXPECT_FALSE(takeOpenedPage());
    field->setFocus();
    typing::type(field, QStringLiteral("水壶"));
    ui_testing::tap(window.get(), ui_testing::centreInWindow(search->searchBar()->cancelButton()));
    EXPECT_TRUE(field->text().isEmpty());
    EXPECT_FALSE(field->hasFocus());
    EXPECT_FALSE(takeOpenedPage());
    // The four are 登山杖, 睡袋, 登山 鞋 and 帐篷. The cancelled 水壶 was typed but not searched, so it is not
    // among them.
    EXPECT_EQ(search->searchHistoryItems().size(), 4);
}

TEST_F(ShopSearchTest, WhileEditingATapOnTheListEndsEditingAndStillChoosesTheRow)
{
    cache({}, {QStringLiteral("帐篷"), QStringLiteral("睡袋")});
    QXEquipmentSearchViewController *search = open();
    QLineEdit *field = search->searchBar()->textField();
    field->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(search->tableTap());
    // A QPointer turns null when its object is deleted, so a recogniser that had been replaced
    // would fail the comparison below, even if a new one took the same address.
    QPointer<platform::TapGestureRecognizer> tap = search->tableTap();
    // The focus leaves and returns with no events run in between; the recogniser must neither be
    // replaced nor doubled.
    field->clearFocus();
    field->setFocus();
    EXPECT_EQ(search->tableTap(), tap.data()) << "one recogniser per editing";

    // There are no hot words, so the history is section 0 and row 1 is 睡袋. This one tap has to do
    // both jobs: end the editing and choose the row.
    ui_testing::tap(window.get(), centreOfRow(search, {0, 1}));
    EXPECT_FALSE(field->hasFocus());
    EXPECT_FALSE(search->tableTap());
    EXPECT_EQ(takeOpenedPage(), std::optional<QString>(QXEquipmentSearchLogic::searchResultURL(kShopSearchWebBase, QStringLiteral("睡袋"))));

    // Below the rows: editing ends, nothing opens.
    field->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(search->tableTap());
    // Two rows of 44 and the footer of 80 make 168 plus the header, so y 600 lies well below them.
    ui_testing::tap(window.get(), QPointF(187, 600));
    EXPECT_FALSE(field->hasFocus());
    EXPECT_FALSE(takeOpenedPage());
}

TEST_F(ShopSearchTest, TheHistoryKeepsTheNewestWordsAcrossScreens)
{
    QXEquipmentSearchViewController *search = open();
    // Added in rising order, so 词24 is the newest. With 25 words and room for 20, 词0 to 词4 fall
    // out and 词5 is last.
    for (const QString &word : shopSearchNumbered(25))
        search->addNewSearchHistoryString(word);
    EXPECT_EQ(search->searchHistoryItems().size(), QXEquipmentSearchLogic::kMaxSearchHistoryCount);
    EXPECT_EQ(search->searchHistoryItems().first(), QStringLiteral("词24"));
    EXPECT_EQ(search->searchHistoryItems().last(), QStringLiteral("词5"));
    EXPECT_EQ(cached(QXEquipmentSearchLogic::kSearchHistoryCacheKey), search->searchHistoryItems());

    // Another screen reads the same words.
    navigation->popViewController(false);
    QApplication::processEvents();
    // This is a new controller, so the words can reach it only through what the first one saved.
    QXEquipmentSearchViewController *again = open();
    ASSERT_EQ(again->tableView()->numberOfSections(), 1);
    EXPECT_EQ(again->tableView()->numberOfRowsInSection(0), 20);
    // The section counts all 20 words, but rows() returns those that have cells, so only the first
    // is compared.
    EXPECT_EQ(rows(again, 0).first(), QStringLiteral("词24"));
}
