// The shop home page: its decisions without a window (the hourly refresh, module and product
// replies, the cart badge, the customer-service number), then the page over the loopback
// server: the cache first and the server after it with a failing product page asked again, a
// failed or empty module reply, the refresh rule on appearing, the cart, sections and sizes by
// module type, what taps open and who learns the user, the search field, customer service,
// and the floating category bar and buttons while scrolling.

#include "Controls/Overlays/ShownMessages.h"
#include "Account/Services/LoggedInTestFixture.h"
#include "Platform/UI/UiTestSupport.h"

#include "Controls/Buttons/KRButton.h"
#include "Controls/Collections/QXNormalHeaderView.h"
#include "Controls/Lists/KorvaneLoadMoreControl.h"
#include "Controls/Lists/VBRefreshControl.h"
#include "Controls/Screens/GlobalConfig.h"
#include "Controls/Screens/NavigationBarConfit.h"
#include "Controls/Style/Palette.h"
#include "Controls/Views/ImageViewRemoteImage.h"
#include "Core/Network/NSParameterHelper.h"
#include "Controls/Views/KRImageView.h"
#include "Controls/WebPage/QWebViewController.h"
#include "Account/Services/AccountManager.h"
#include "Account/Services/LoginManager.h"
#include "Core/Network/ServerEnvironment.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/NavigationController.h"
#include "Shop/Screens/Home/QXEquipmentHomeContentView.h"
#include "Shop/Logic/Home/QXEquipmentLogic.h"
#include "Shop/Screens/Home/QXEquipmentViewController.h"
#include "Shop/Screens/Home/ShopCartBadgeView.h"
#include "Shop/Services/Home/ShopServiceSettings.h"
#include "Shop/Screens/ModuleCells/QXEquipmentCategoryHeaderView.h"
#include "Shop/Screens/ModuleCells/QXEquipmentCategoryTimelimitCell.h"
#include "Shop/Screens/Offers/QXTimelimitView.h"
#include "Shop/Screens/ModuleCells/QXShopMallHotReportReusableView.h"
#include "Shop/Screens/ModuleCells/QXShopMallHotView.h"
#include "Shop/Screens/Offers/QXTimelimiHeaderView.h"
#include "Shop/Screens/ProductCells/QXSaleProductCell.h"
#include "Core/Files/ArchiverHelper.h"
#include "support/TestUtilities.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSet>
#include <QTemporaryDir>

#include <memory>
#include <optional>

using platform::Clock;
using platform::UserDefaults;
using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::renderToPng;
using testing_support::shownMessages;
using testing_support::waitUntil;

namespace {

// shopHomeLink appends a path straight to this, so the slash at the end belongs here and paths
// start without one. SetUp stores the same value as the web base, which is what makes these links
// count as the maker's own pages.
const QString kShopHomeWebBase = QStringLiteral("https://www.pendari.app/");
// The stopped clock's starting time, 09:00 UTC. Expected offer ends and refresh dates are computed
// from it, so a test that moves the clock must count from here too.
const QDateTime kShopHomeNow(QDate(2026, 6, 1), QTime(9, 0), Qt::UTC);

// ---- server records

QString shopHomeLink(const QString &path)
{
    // Plain concatenation: "store/item_1.htm" gives an address on the maker's host, and a path
    // with a leading slash would give two slashes in a row.
    return kShopHomeWebBase + path;
}

// The id doubles as the picture id, so a product shows a picture only if its id lies in a range of
// shopHomeServePictures. Without a url the product gets a maker's address built from its id; a
// partner's product passes its own.
QVariantMap shopHomeProduct(qint64 id, const QString &name, double price, int tag = 0, const QString &url = {})
{
    return {{"id", id},          {"picId", id},
            {"name", name},      {"price", price},
            {"originPrice", price * 1.4}, {"tag", tag},
            {"url", url.isEmpty() ? shopHomeLink(QStringLiteral("store/item_%1.htm").arg(id)) : url}};
}

// Builds products with consecutive ids from firstId. The fields depend only on the position, so
// two calls with the same arguments give equal lists and rendered pictures stay the same between
// runs.
QVariantList shopHomeProducts(qint64 firstId, int count)
{
    static const char *const names[] = {"轻量登山杖", "防水冲锋衣", "双人帐篷", "羽绒睡袋", "充电头灯", "速干T恤",
                                        "中帮登山鞋", "户外背包 45L", "保温水壶", "防晒渔夫帽", "折叠月亮椅", "炉头套装"};
    QVariantList products;
    // Names repeat after 12, prices after 7 and tags after 4. For i = 7 that gives the eighth
    // name, price 59 + 20 * 0 = 59 and tag 1 + 3 = 4.
    for (int i = 0; i < count; ++i)
        products.append(shopHomeProduct(firstId + i, QString::fromUtf8(names[i % 12]), 59 + 20 * (i % 7), 1 + i % 4));
    return products;
}

// Builds one module record as the server sends it. The index only repeats the id and does not
// order the page: in the section test the ids 50, 6, 7 stand at sections 4, 5, 6, as they do in
// the list.
QVariantMap shopHomeModule(qint64 id, int type, const QVariantMap &data = {}, qint64 titlePicId = 0,
                           const QString &moreUrl = {})
{
    QVariantMap module{{"id", id}, {"name", QStringLiteral("module %1").arg(id)}, {"type", type}, {"index", id}};
    // Empty values are left out rather than sent empty, so a module without data has no "data" key
    // at all.
    if (!data.isEmpty())
        module.insert("data", data);
    if (titlePicId)
        module.insert("titlePicId", titlePicId);
    if (!moreUrl.isEmpty())
        module.insert("moreUrl", moreUrl);
    return module;
}

// The picture size travels in the nested file record. It matters to the layout: the expected
// height of an advert's item is worked out from this width and height.
QVariantMap shopHomeAdvert(qint64 id, int width, int height, const QString &url)
{
    return {{"id", id}, {"url", url}, {"fileDto", QVariantMap{{"fileId", id}, {"width", width}, {"height", height}}}};
}

// One report links to the maker's host and the other to a partner, so the same module serves the
// test of who learns the user. The first name contains the word the header test looks for in the
// ticker's label.
QVariantMap shopHomeHotModule()
{
    return shopHomeModule(
        40, 4,
        {{"goodsReports", QVariantList{QVariantMap{{"id", 1}, {"name", QString::fromUtf8("冬季登山鞋到货，满300减50")},
                                                   {"url", shopHomeLink("report/1.htm")}},
                                       QVariantMap{{"id", 2}, {"name", QString::fromUtf8("轻量帐篷限时特价")},
                                                   {"url", "https://news.partner.example/report/2"}}}}});
}

// The categories get the ids 300 upwards, used for picture and link alike. Pictures are served for
// 300 to 305, which covers the default six; names repeat beyond that.
QVariantMap shopHomeGridModule(int categories = 6)
{
    static const char *const names[] = {"帐篷", "睡袋", "背包", "服装", "鞋靴", "炉具"};
    QVariantList list;
    for (int i = 0; i < categories; ++i)
        list.append(QVariantMap{{"id", 300 + i}, {"picId", 300 + i}, {"name", QString::fromUtf8(names[i % 6])},
                                {"url", shopHomeLink(QStringLiteral("store/type_%1.htm").arg(300 + i))}});
    return shopHomeModule(30, 3, {{"goodsTypes", list}}, 9003);
}

// The server sends a time left, not an end date. The end is fixed when the record is parsed: one
// hour left, parsed at 09:00, ends at 10:00. The clock must therefore be set before the parsing.
QVariantMap shopHomeOfferModule(qint64 remainMs)
{
    return shopHomeModule(50, 5, {{"goods", shopHomeProducts(500, 5)}, {"remainTime", remainMs}});
}

// This module carries no products of its own. They come page by page from the goods list call, and
// the module's presence in a reply is what starts those pages.
QVariantMap shopHomeAllProductsModule()
{
    return shopHomeModule(100, 10, {}, 9010);
}

// The envelope of a successful reply; an empty list of modules is still a success with code 0.
QVariantMap shopHomeReply(const QVariantList &modules)
{
    return {{"errCode", 0}, {"equipModules", modules}};
}

// ---- pictures, so that the page shows pictures where it has them

QImage shopHomeScene(int seed)
{
    // Three skies and four grounds are picked by separate remainders, so twelve seeds in a row
    // give twelve different colour pairs. Seed 100 takes sky 1, ground 0 and a left peak at 40 +
    // 10 = 50.
    const QColor skies[] = {Palette::color(PaletteRole::BrandPale), Palette::color(PaletteRole::Surface), Palette::color(PaletteRole::BarBackground)};
    const QColor grounds[] = {Palette::color(PaletteRole::Brand), Palette::color(PaletteRole::Price), Palette::color(PaletteRole::NavigationBar),
                                   Palette::color(PaletteRole::TextSubtle)};
    QImage image(160, 120, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so the whole area is filled before anything is drawn.
    image.fill(skies[seed % 3]);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(grounds[seed % 4]);
    p.drawPolygon(QPolygonF({QPointF(0, 120), QPointF(0, 75), QPointF(45, 40 + seed % 15), QPointF(85, 70),
                             QPointF(125, 30), QPointF(160, 60), QPointF(160, 120)}));
    return image;
}

// Stands for the title picture that a section header shows by its picture id.
QImage shopHomeTitlePicture(const QString &title)
{
    QImage image(300, 60, QImage::Format_ARGB32_Premultiplied);
    // The fill is needed even for a transparent background, because the image's memory is not
    // cleared when it is created.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QFont font;
    font.setPixelSize(30);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Palette::color(PaletteRole::Brand));
    p.drawText(image.rect(), Qt::AlignCenter, title);
    return image;
}

// Puts a picture into the loader's cache under the request the page would make for it, so showing
// it needs no route on the loopback server.
void shopHomeServePicture(qint64 fileId, const QImage &image)
{
    // The request depends on the spec as well as the file id, so each spec needs its own cache
    // entry for the same picture.
    for (int spec : {0, 91, 92})
        ImageViewRemoteImage::loader().cacheImage(image, NSParameterHelper::fileRequestForID(fileId, spec));
}

// A test that brings in new ids must extend these ranges or its pictures will not be in the cache.
void shopHomeServePictures()
{
    // The file ids the tests' products, categories, articles and adverts use.
    const std::pair<qint64, qint64> ranges[] = {{100, 112}, {300, 306}, {500, 505}, {600, 612}, {700, 703}, {900, 904}, {950, 952}};
    // The end of a range is not included: {100, 112} serves 100 to 111, the twelve products of
    // page 1.
    for (const auto &[first, end] : ranges)
        for (qint64 id = first; id < end; ++id)
            shopHomeServePicture(id, shopHomeScene(int(id)));
    // The three title ids are those given to the modules as titlePicId: 9003 by the category grid,
    // 9010 by the all-products module and 9009 by the article and product strips.
    shopHomeServePicture(9003, shopHomeTitlePicture(QString::fromUtf8("热门分类")));
    shopHomeServePicture(9009, shopHomeTitlePicture(QString::fromUtf8("精选装备")));
    shopHomeServePicture(9010, shopHomeTitlePicture(QString::fromUtf8("全部商品")));
}

// Turns server records into the model objects the page works with. Records that do not parse give
// an empty list, so a mistake in the test data shows up as a wrong count. Offer end dates are
// taken from the clock at this moment.
QList<EquipModulePtr> shopHomeParsed(const QVariantList &modules)
{
    return EquipModule::createWithData(modules).value_or(QList<EquipModulePtr>());
}

} // namespace

// ---- the page's decisions without a window

class QXEquipmentLogicTest : public PendariTest
{
protected:
    // The clock is set after the base class has done its own set-up, so each test starts at the
    // same fixed time.
    void SetUp() override
    {
        PendariTest::SetUp();
        Clock::setNow(kShopHomeNow);
    }
    // The clock is shared by the whole process, so it must run again before the next test; the
    // order mirrors SetUp.
    void TearDown() override
    {
        Clock::resume();
        PendariTest::TearDown();
    }
};

// Walks through the refresh rule as a table, then checks that the stored date comes back
// unchanged.
TEST_F(QXEquipmentLogicTest, TheHourlyRefreshIsDueWithoutModulesAfterAnHourAndForADateAhead)
{
    // An absent storedSecondsAgo means that no date is stored at all; a negative one means a date
    // ahead of now.
    struct Case { bool withModules; std::optional<double> storedSecondsAgo; bool due; const char *why; };
    const Case cases[] = {
        {false, 60, true, "without modules the page always refreshes"},
        {true, std::nullopt, true, "no refresh stored yet"},
        {true, 1800, false, "half an hour ago"},
        {true, 3599, false, "a second short of the hour"},
        {true, 3600, true, "exactly an hour ago"},
        {true, -600, true, "a date ahead of now (the clock was set back) does not hold the data"},
    };
    for (const Case &c : cases) {
        // A new object for each case starts without modules, which is a condition of the first
        // row.
        QXEquipmentLogic logic;
        if (c.withModules)
            logic.setModules(shopHomeParsed({shopHomeGridModule()}));
        // The date lives in the user defaults and not in the logic object, so the one from the
        // case before has to be removed by hand.
        UserDefaults::standardUserDefaults().removeObjectForKey(QXEquipmentLogic::kLastRefreshTimeKey);
        // The sign is turned round here: 1800 seconds ago becomes now minus 30 minutes, and -600
        // becomes now plus 10 minutes.
        if (c.storedSecondsAgo)
            QXEquipmentLogic::markAutoRefreshStarted(kShopHomeNow.addMSecs(qint64(-*c.storedSecondsAgo * 1000)));
        EXPECT_EQ(logic.isAutoRefreshDue(Clock::now()), c.due) << c.why;
    }
    QXEquipmentLogic::markAutoRefreshStarted(kShopHomeNow);
    EXPECT_EQ(QXEquipmentLogic::lastRefreshTime(), kShopHomeNow) << "the start of the refresh is stored as a date";
}

// Feeds takeModules the kinds of reply it tells apart: an error code, success with an empty list,
// success with the all-products module and success without it.
TEST_F(QXEquipmentLogicTest, ModuleRepliesReplaceTheModulesOnlyWithAList)
{
    QXEquipmentLogic logic;
    const QList<EquipModulePtr> shown = shopHomeParsed({shopHomeHotModule(), shopHomeGridModule()});
    logic.setModules(shown);

    // Any products or modules sent with a failure would be ignored here; the code 7 alone makes
    // the answer a failure, and the message is passed on for the page to show.
    QXEquipmentLogic::ModulesAnswer answer = logic.takeModules(7, QString::fromUtf8("服务器维护中"), {});
    EXPECT_TRUE(answer.failed);
    EXPECT_EQ(answer.message, QString::fromUtf8("服务器维护中"));
    EXPECT_EQ(logic.modules(), shown) << "a failure keeps what the page shows";

    // Code 0 with no modules is neither a failure nor a replacement, so the page must look at
    // `replaced` and not just at `failed`.
    answer = logic.takeModules(0, {}, {});
    EXPECT_FALSE(answer.failed || answer.replaced || answer.loadProducts) << "an empty list changes nothing";
    EXPECT_EQ(logic.modules(), shown);

    // The all-products module stands third, so its section is 2, counted from 0.
    const QList<EquipModulePtr> withProducts =
        shopHomeParsed({shopHomeGridModule(), shopHomeHotModule(), shopHomeAllProductsModule()});
    answer = logic.takeModules(0, {}, withProducts);
    EXPECT_TRUE(answer.replaced && answer.loadProducts);
    EXPECT_EQ(logic.moreProductDataSection(), 2);
    // This reply has one module only, so the section number kept from before now lies past the end
    // of the list. Callers must not take it as proof that the module is there.
    answer = logic.takeModules(0, {}, shopHomeParsed({shopHomeHotModule()}));
    EXPECT_TRUE(answer.replaced);
    EXPECT_FALSE(answer.loadProducts) << "no all-products module: no product pages";
    EXPECT_EQ(logic.moreProductDataSection(), 2) << "kept until a reply with the module sets it";

    // The hot reports are those of the first hot-report module that holds any.
    logic.setModules(shopHomeParsed({shopHomeModule(41, 4), shopHomeHotModule()}));
    // Module 41 has the hot-report type but no data, so the count of two comes from module 40
    // behind it.
    EXPECT_EQ(logic.numberOfHotReports(), 2);
    ASSERT_TRUE(logic.hotReportAt(1));
    EXPECT_EQ(logic.hotReportAt(1)->reportId, 2);
    // Positions outside the list give a null report instead of a crash, on both sides; the
    // ticker's tap handling relies on this.
    EXPECT_FALSE(logic.hotReportAt(2));
    EXPECT_FALSE(logic.hotReportAt(-1));
}

// Follows the page counter through a full, a failed, an empty, a late and a short page.
// beginProductPage names the page awaited, and takeProducts compares its reply with that.
TEST_F(QXEquipmentLogicTest, PagesOfTwelveGoOnAFailedPageIsAskedAgainAndALatePageIsDropped)
{
    QXEquipmentLogic logic;
    // Parses the same records the loopback server would send, so the logic gets real product
    // objects.
    const auto products = [](qint64 first, int count) {
        return EquipmentProduct::createWithData(shopHomeProducts(first, count)).value_or(QList<EquipmentProductPtr>());
    };
    logic.beginProductPage(1);
    QXEquipmentLogic::ProductsAnswer answer = logic.takeProducts(1, 0, {}, products(100, 12));
    // The end of the list is judged by the count: 12 is a full page, and 11, or none, is the last
    // one.
    EXPECT_FALSE(answer.loadedAll) << "a full page: more may follow";
    EXPECT_EQ(logic.currentPageIndex(), 1);

    logic.beginProductPage(2);
    answer = logic.takeProducts(2, 5, QString::fromUtf8("服务器忙"), {});
    EXPECT_TRUE(answer.failed);
    EXPECT_FALSE(answer.loadedAll) << "a failure is not the end of the list";
    EXPECT_EQ(logic.currentPageIndex(), 1) << "the failed page is the next one again";
    EXPECT_EQ(logic.allproductData().size(), 12);
    // A loading page of 0 means nothing is awaited. It has to go back to 0 after a failure as
    // well, or the fixture's isSettled would never become true.
    EXPECT_EQ(logic.loadingPage(), 0);

    // The page number has not moved on after the failure, so the same page 2 is announced again.
    logic.beginProductPage(2);
    answer = logic.takeProducts(2, 0, {}, {});
    EXPECT_TRUE(answer.loadedAll) << "an empty page ends the list";
    EXPECT_EQ(logic.currentPageIndex(), 2);
    EXPECT_EQ(logic.allproductData().size(), 12);

    // A reply of a page not asked for last (a refresh started page 1 meanwhile) is dropped.
    logic.beginProductPage(1);
    // Page 1 is awaited, and the reply claims to be page 3. Its twelve products must not be added
    // to the list.
    answer = logic.takeProducts(3, 0, {}, products(400, 12));
    EXPECT_FALSE(answer.current);
    EXPECT_EQ(logic.allproductData().size(), 12);
    // The dropped reply has not used up the waiting for page 1, so the right reply is still taken.
    answer = logic.takeProducts(1, 0, {}, products(700, 11));
    EXPECT_TRUE(answer.loadedAll) << "11 products: the last page";
    ASSERT_EQ(logic.allproductData().size(), 11) << "page 1 starts the list again";
    // The first product is 700 and no longer 100: the twelve old products were replaced, not added
    // to.
    EXPECT_EQ(logic.productAt(0)->productId, 700);
    // Position 11 is one past the last of eleven products and gives null.
    EXPECT_FALSE(logic.productAt(11));
}

// The edges are 0, where the badge goes, and 100, where the text stops growing.
TEST_F(QXEquipmentLogicTest, TheCartBadgeShowsUpToNinetyNine)
{
    struct Case { qint64 count; const char *text; };
    // A null text in a case stands for "no badge expected".
    for (const Case c : {Case{0, nullptr}, Case{-3, nullptr}, Case{1, "1"}, Case{99, "99"}, Case{100, "99+"},
                         Case{4321, "99+"}}) {
        const QString badge = QXEquipmentLogic::cartBadgeText(c.count);
        if (c.text) {
            EXPECT_EQ(badge, QString::fromLatin1(c.text)) << c.count;
        } else {
            // The text must be null and not merely empty, since null is how the badge is told to
            // disappear.
            EXPECT_TRUE(badge.isNull()) << c.count << ": no text, no badge";
        }
    }
}

// Checks reading, writing and refusing the number, then the chat link made from it.
TEST_F(QXEquipmentLogicTest, TheCustomerServiceNumberIsASettingOfDigitsOnly)
{
    const QString key = QString::fromLatin1(ShopServiceSettings::kCustomerServiceQQKey);
    const QString builtIn = QString::fromLatin1(ShopServiceSettings::kDefaultCustomerServiceQQ);
    // Nothing has been stored yet, so the built-in number is the answer.
    EXPECT_EQ(ShopServiceSettings::customerServiceQQ(UserDefaults::standardUserDefaults()), builtIn);
    ShopServiceSettings::setCustomerServiceQQ(UserDefaults::standardUserDefaults(), QStringLiteral(" 23456789 "));
    // The blanks around the number are gone when it is read back.
    EXPECT_EQ(ShopServiceSettings::customerServiceQQ(UserDefaults::standardUserDefaults()), QStringLiteral("23456789"));
    // A stored value that would change the chat link is not used.
    for (const char *bad : {"1234&uin=9", "0123456", "1234", "1234567890123", "９８７６５４"}) {
        // Written past the setter, which would refuse these, to show that reading checks the value
        // too. The cases are an extra link parameter, a leading zero, 4 digits, 13 digits and
        // full-width digits.
        UserDefaults::standardUserDefaults().setObject(QString::fromUtf8(bad), key);
        EXPECT_EQ(ShopServiceSettings::customerServiceQQ(UserDefaults::standardUserDefaults()), builtIn) << bad;
    }
    // The last bad value of the loop is still stored at this point. The setter refuses "12ab" and
    // leaves no value behind, so the old one is cleared as well.
    ShopServiceSettings::setCustomerServiceQQ(UserDefaults::standardUserDefaults(), QStringLiteral("12ab"));
    EXPECT_FALSE(UserDefaults::standardUserDefaults().objectForKey(key).isValid()) << "an unusable number is not stored";
    // The number goes into the link as the uin parameter without any escaping, which is why only
    // plain digits may reach this point.
    EXPECT_EQ(QXEquipmentLogic::customerServiceChatUrl(QStringLiteral("23456789")),
              QStringLiteral("mqq://im/chat?chat_type=wpa&uin=23456789&version=1&src_type=web"));
}

// ---- the page over the loopback server

// The logged-in user 42, the web store on the maker's host, the loopback server answering the
// shop's calls from the fields below (modules and categories held while `holdReplies` is set), and a phone-sized
// window with a navigation stack.
class ShopHomeTest : public LoggedInTest, protected ui_testing::ScreenStack
{
protected:
    // Everything the page reads while it appears, such as clock, web base, pictures and routes, is
    // in place before the screen stack is shown at the end.
    void SetUp() override
    {
        LoggedInTest::SetUp();
        // Without animations, pushes, pops and fades reach their final state at once, so tests can
        // check them without waiting.
        platform::Animation::setEnabled(false);
        Clock::setNow(kShopHomeNow);
        GlobalConfig::installGlobalHooks();
        // The page compares nothing with the constant itself; it reads the web base from the
        // settings, so this must be stored before any link is opened.
        UserDefaults::standardUserDefaults().setObject(kShopHomeWebBase, kWebBaseUrlSetting);
        shopHomeServePictures();
        // The handlers read the fixture's fields when a request arrives. A test changes the next
        // reply by assigning a field and does not register the route again.
        server().route("*", QStringLiteral("/equip/modulelList"), [this](const HttpRequestRecord &) {
            // A code other than 0 sends only the error and its message, and the `modules` field is
            // then left out of the reply.
            const HttpResponse response =
                modulesCode ? HttpResponse::json(QVariantMap{{"errCode", modulesCode}, {"errMsg", modulesMessage}})
                            : HttpResponse::json(shopHomeReply(modules));
            // A held reply stays at the server until releaseHeld, which lets a test look at the
            // page while it is still waiting.
            return holdReplies ? response.held() : response;
        });
        server().route("*", QStringLiteral("/equip/goodsTypeList"), [this](const HttpRequestRecord &) {
            const HttpResponse response = HttpResponse::json(QVariantMap{{"errCode", 0}, {"goodsTypes", categories}});
            return holdReplies ? response.held() : response;
        });
        server().route("*", QStringLiteral("/equip/goodsList"), [this](const HttpRequestRecord &request) {
            // A missing or unreadable page number becomes 0, for which no test has products.
            const qint64 page = request.parameter(QStringLiteral("currPageIndex")).value_or(QString()).toLongLong();
            // The failure is checked first, so a page listed in both fields fails.
            if (failingPages.contains(page))
                return HttpResponse::json(QVariantMap{{"errCode", 5}, {"errMsg", QString::fromUtf8("服务器忙")}});
            // A page without an entry in `pages` gives a successful reply with an empty list,
            // which the page takes as the end of the products.
            return HttpResponse::json(QVariantMap{{"errCode", 0}, {"goods", pages.value(page)}});
        });
        server().route("*", QStringLiteral("/equip/goodsCarNum"),
                       [this](const HttpRequestRecord &) { return HttpResponse::json(cartReply); });
        // Replaces the login question with a recorder that answers 0 at once, so no dialog blocks
        // the test. The cart test expects that nothing opens after this answer.
        LoginManager::setYesOrNoPresenter([this](const QString &, const QString &message, std::function<void(int)> done) {
            loginQuestions.append(message);
            if (done)
                done(0);
        });
        // Returning true reports the address as opened, though no other program is started; the
        // test reads the address from the list.
        platform::Application::sharedApplication().setExternalURLOpener([this](const QUrl &url) {
            openedOutside.append(url);
            return true;
        });
        showScreenStack();
    }

    // Undoes SetUp, but first lets go of what could still be running. The presenter and the opener
    // capture this fixture, so they are taken off before it is destroyed.
    void TearDown() override
    {
        // Held replies go out before the screens close, so that no request is left waiting for an
        // answer.
        server().releaseHeld();
        closeScreenStack();
        // Cache writes run on the background queues. Waiting here keeps one test's write from
        // landing in the middle of the next test.
        platform::Dispatch::waitForGlobalQueues(5000);
        LoginManager::setYesOrNoPresenter({});
        platform::Application::sharedApplication().setExternalURLOpener({});
        // The animation switch is global, so leaving it off would change tests that run later.
        platform::Animation::setEnabled(true);
        LoggedInTest::TearDown();
    }

    // Counts all requests since the server of this test started. The count never goes back, so
    // tests compare with a total or with a number noted before.
    int requestsTo(const QString &path) { return int(server().requestsTo(path).size()); }
    int moduleRequests() { return requestsTo(QStringLiteral("/equip/modulelList")); }
    // The page numbers in the order they were asked for, as the text that was sent. A repeated "2"
    // therefore shows a page asked for again.
    QStringList askedPages()
    {
        QStringList asked;
        for (const HttpRequestRecord &request : server().requestsTo(QStringLiteral("/equip/goodsList")))
            asked.append(request.parameter(QStringLiteral("currPageIndex")).value_or(QString()));
        return asked;
    }

    static bool isRefreshing(QXEquipmentViewController *page)
    {
        return page->refreshControl()->refreshState() == VBRefreshControl::Refreshing;
    }
    // The modules reply and the product page it asked for have been handled.
    static bool isSettled(QXEquipmentViewController *page)
    {
        // Both halves are needed: the refresh ends with the modules reply, while the product page
        // that reply starts is still on its way. Before the first request both are already true,
        // so callers also check the number of requests.
        return !isRefreshing(page) && page->logic().loadingPage() == 0;
    }

    // The page as the root of a stack configured as the tab's stack is; with `settled`, once
    // the refresh of its first appearance has been answered.
    QXEquipmentViewController *openShop(bool settled = true)
    {
        // Each call makes a new page with its own logic; what it shares with an earlier one is
        // only what the cache and the user defaults hold.
        auto *page = new QXEquipmentViewController;
        navigation = NavigationBarConfit::initWithRootViewController(page, true);
        window->setRootViewController(navigation);
        // Handles the pending events, so that the page has been laid out and has appeared before
        // anything is checked.
        QApplication::processEvents();
        if (settled) {
            // The request count comes first because a page that has not started its refresh looks
            // settled. If no refresh is due or the replies are held, this would wait in vain, so
            // such tests pass false.
            EXPECT_TRUE(waitUntil([&] { return moduleRequests() > 0 && isSettled(page); }));
            QApplication::processEvents();
        }
        return page;
    }

    // Writes the cache with the page's own functions, as an earlier launch would have done. The
    // modules are parsed here, so the clock must already show the time of that launch.
    void cache(const QVariantList &cachedModules, const QVariantList &cachedCategories = {})
    {
        QXEquipmentLogic::saveModulesCache(shopHomeParsed(cachedModules));
        QXEquipmentLogic::saveCategoriesCache(
            ProductCategory::createWithData(cachedCategories).value_or(QList<ProductCategoryPtr>()));
        // The saving happens in the background; without the wait the page could open before the
        // files are written.
        ASSERT_TRUE(platform::Dispatch::waitForGlobalQueues(5000));
    }

    // The web page on top of the stack, taken off again: the address asked for and the one
    // loaded.
    struct OpenedPage
    {
        QString original;
        QString loaded;
    };
    // Gives nothing if the top screen is not a web page. Tests use that too, to show that a tap
    // opened nothing.
    std::optional<OpenedPage> takeOpenedPage()
    {
        auto *web = qobject_cast<QWebViewController *>(navigation->topViewController());
        if (!web)
            return std::nullopt;
        // The addresses are copied before the pop, because the web page need not outlive it.
        OpenedPage opened{web->originalUrl(), web->url()};
        EXPECT_TRUE(web->hidesBottomBarWhenPushed()) << "web pages open without the tab bar";
        // Popping makes the shop appear again, which has effects of its own: the cart count is
        // asked for, and the modules too if an hour has passed.
        navigation->popViewController(false);
        QApplication::processEvents();
        return opened;
    }

    // A finger dragging the collection from one window point to another.
    void dragContent(QXEquipmentViewController *page, double fromY, double toY)
    {
        // The middle of the 375-point list in window coordinates. The two heights are window
        // coordinates as well, so a smaller toY moves the list towards its end.
        const double x = page->contentView()->mapTo(window.get(), QPoint(0, 0)).x() + 187;
        ui_testing::drag(window.get(), QPointF(x, fromY), QPointF(x, toY));
        QApplication::processEvents();
    }

    // Finds views of one class at any depth below the list. The test is for hidden or not, so a
    // view scrolled out of sight but not hidden still counts.
    template <class T>
    QList<T *> shownInContent(QXEquipmentViewController *page)
    {
        // Headers of an earlier layout pass are gone once their deletion has run.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QList<T *> shown;
        for (T *view : page->contentView()->findChildren<T *>())
            if (view->isVisibleTo(page->contentView()))
                shown.append(view);
        return shown;
    }

    // The screen presented over the stack, if any.
    platform::ViewController *presented() const
    {
        // Follows the presented screens up from the navigation stack to the topmost one, since one
        // presented screen can present another.
        platform::ViewController *screen = navigation;
        while (screen && screen->presentedViewController())
            screen = screen->presentedViewController();
        // Still being at the stack means that nothing is presented, which callers see as null.
        return screen == navigation ? nullptr : screen;
    }

    // The page fades its buttons with an opacity effect. A widget without such an effect is fully
    // opaque, hence 1.
    static double alphaOf(QWidget *widget)
    {
        auto *effect = qobject_cast<QGraphicsOpacityEffect *>(widget->graphicsEffect());
        return effect ? effect->opacity() : 1;
    }

    // The default shop has four sections: reports 0, categories 1, offer 2 and all products 3.
    // These are raw records with a time left, so building them before the clock is set fixes no
    // date.
    QVariantList modules{shopHomeHotModule(), shopHomeGridModule(), shopHomeOfferModule(3600 * 1000),
                         shopHomeAllProductsModule()};
    // What the floating category bar gets. It comes from its own call and has three entries, while
    // the grid module has six.
    QVariantList categories{QVariantMap{{"id", 300}, {"name", QString::fromUtf8("帐篷")}, {"url", shopHomeLink("store/type_300.htm")}},
                            QVariantMap{{"id", 301}, {"name", QString::fromUtf8("睡袋")}, {"url", shopHomeLink("store/type_301.htm")}},
                            QVariantMap{{"id", 302}, {"name", QString::fromUtf8("背包")}, {"url", shopHomeLink("store/type_302.htm")}}};
    // Any value other than 0 makes the modules call fail with modulesMessage.
    qint64 modulesCode = 0;
    QString modulesMessage;
    bool holdReplies = false;
    // Page 1 is exactly full, so the page expects more to follow; page 2 has no entry and would
    // come back empty.
    QMap<qint64, QVariantList> pages{{1, shopHomeProducts(100, 12)}};
    QSet<qint64> failingPages;
    // Sent as it stands, so a test can also leave out the count or send an error.
    QVariantMap cartReply{{"errCode", 0}, {"num", 3}};
    QStringList loginQuestions;
    QList<QUrl> openedOutside;
};

TEST_F(ShopHomeTest, TheCachedShopShowsAtOnceThenTheServersAndAFailedPageIsAskedAgain)
{
    // An earlier launch, ten minutes before an hour ago, kept four modules with an offer that
    // ends in 80 minutes, and two categories.
    Clock::setNow(kShopHomeNow.addSecs(-600));
    // Parsed at 08:50 with 90 minutes left, the cached offer ends at 10:20.
    cache({shopHomeHotModule(), shopHomeGridModule(3), shopHomeOfferModule(90 * 60 * 1000), shopHomeAllProductsModule()},
          categories.mid(0, 2));
    Clock::setNow(kShopHomeNow);
    // The same 10:20, counted from the new time. If the end were worked out anew on loading the
    // cache, it would come to 10:30 instead.
    const QDateTime cachedEnd = kShopHomeNow.addSecs(80 * 60);

    // No refresh date is stored, so the page will ask the server even though it has a cache.
    // Holding the replies gives time to check what the cache alone shows.
    holdReplies = true;
    // Differs from the cache in both order and count, five sections with the grid first, so each
    // check tells which of the two is shown.
    modules = {shopHomeGridModule(), shopHomeOfferModule(3600 * 1000), shopHomeHotModule(),
               shopHomeModule(60, 6,
                              {{"sellbestIcon", shopHomeAdvert(610, 750, 300, shopHomeLink("store/best.htm"))},
                               {"newestIcon", shopHomeAdvert(611, 750, 300, shopHomeLink("store/new.htm"))}}),
               shopHomeAllProductsModule()};
    QXEquipmentViewController *page = openShop(false);
    // The two held replies are those for the modules and the categories; no product page is asked
    // for until the modules have arrived.
    ASSERT_TRUE(waitUntil([&] { return moduleRequests() == 1 && server().heldCount() == 2; }));
    EXPECT_TRUE(isRefreshing(page)) << "no modules reply yet";
    ASSERT_EQ(page->logic().numberOfSections(), 4) << "the cache shows at once";
    EXPECT_EQ(page->logic().modules().at(2)->expireDate, cachedEnd) << "the offer ends when it did, not 90 min from now";
    QApplication::processEvents();
    const QList<QXTimelimiHeaderView *> offerHeaders = shownInContent<QXTimelimiHeaderView>(page);
    ASSERT_EQ(offerHeaders.size(), 1);
    EXPECT_EQ(offerHeaders.first()->expireDate(), cachedEnd);
    // The end date is handed to the offer's cell as well as to its header, and the two must agree.
    ASSERT_EQ(shownInContent<QXEquipmentCategoryTimelimitCell>(page).size(), 1);
    EXPECT_EQ(shownInContent<QXEquipmentCategoryTimelimitCell>(page).first()->expireDate(), cachedEnd);
    EXPECT_EQ(page->categoryHeader()->categories().size(), 2) << "the bar has the cached categories";
    EXPECT_FALSE(page->emptyBackView()->isVisible());
    EXPECT_TRUE(shownMessages(page->view()).isEmpty());

    // holdReplies stays set, which does no harm here: the only calls that follow are product pages
    // and these are not held.
    server().releaseHeld();
    // Waiting for the twelve products as well makes sure that the page asked for by the modules
    // reply has come back.
    ASSERT_TRUE(waitUntil([&] { return isSettled(page) && page->logic().allproductData().size() == 12; }));
    QApplication::processEvents();
    ASSERT_EQ(page->logic().numberOfSections(), 5);
    EXPECT_EQ(page->logic().modules().at(0)->type, EquipModuleTypeCategories);
    EXPECT_EQ(page->categoryHeader()->categories().size(), 3);
    // The all-products module is now the fifth, so its section has moved from 3 to 4.
    EXPECT_EQ(page->logic().moreProductDataSection(), 4);
    EXPECT_EQ(page->contentView()->numberOfItemsInSection(4), 12);
    // The server's offer replaces the cached end: 60 minutes from 09:00, as the clock has not
    // moved.
    EXPECT_EQ(shownInContent<QXTimelimiHeaderView>(page).first()->expireDate(), kShopHomeNow.addSecs(3600));
    // The cache now holds this reply, for the next launch.
    ASSERT_TRUE(waitUntil([] {
        // Read from the archive again on each try, because the page writes it in the background at
        // some moment after showing the reply.
        const QList<EquipModulePtr> cached =
            EquipModule::listFromArchive(ArchiverHelper::loadCachedDataWithKey(QXEquipmentLogic::kModulesCacheKey));
        return cached.size() == 5 && cached.first()->type == EquipModuleTypeCategories
               && ProductCategory::listFromArchive(ArchiverHelper::loadCachedDataWithKey(QXEquipmentLogic::kCategoriesCacheKey))
                          .size() == 3;
    }));
    QApplication::processEvents();
    renderToPng(*window, QStringLiteral("ShopHome/QXEquipmentViewController"));

    // The end of the twelve: the next page fails, the list stays and the page is asked again.
    KorvaneLoadMoreControl *more = page->loadMoreControl();
    EXPECT_FALSE(more->isLoadedAll());
    failingPages = {2};
    // Starts 200 points above the end, so that the drag of 120 points is what brings the list near
    // it and not this jump.
    page->contentView()->setContentOffset(QPointF(0, page->contentView()->maximumContentOffset().y() - 200));
    dragContent(page, 500, 380);
    // The clock stands still between these calls, so work that waits for time to pass after the
    // drag runs only when it is moved on.
    Clock::advance(0.6);
    ASSERT_TRUE(waitUntil([&] { return askedPages().size() == 2 && page->logic().loadingPage() == 0; }));
    QApplication::processEvents();
    EXPECT_TRUE(shownMessages(page->view()).contains(QString::fromUtf8("服务器忙")));
    EXPECT_EQ(page->logic().allproductData().size(), 12);
    // The counter stays on the last page that arrived, which is why the next drag asks for page 2
    // and not 3.
    EXPECT_EQ(page->logic().currentPageIndex(), 1);
    EXPECT_FALSE(more->isLoadedAll()) << "a failed page is not the end";
    renderToPng(*window, QStringLiteral("ShopHome/QXEquipmentViewController-products"));

    failingPages.clear();
    // The same as having no entry: success without products, the way the server marks that nothing
    // follows.
    pages[2] = {};
    dragContent(page, 500, 420);
    Clock::advance(0.6);
    ASSERT_TRUE(waitUntil([&] { return askedPages().size() == 3 && page->logic().loadingPage() == 0; }));
    EXPECT_EQ(askedPages(), (QStringList{"1", "2", "2"})) << "the failed page once more";
    EXPECT_EQ(page->logic().currentPageIndex(), 2) << "an empty page still counts";
    EXPECT_TRUE(more->isLoadedAll());
    for (const HttpRequestRecord &request : server().requestsTo(QStringLiteral("/equip/goodsList")))
        EXPECT_EQ(request.parameter(QStringLiteral("pageSize")), QStringLiteral("12"));
}

// With no cache and a failed reply there is nothing to show, so the page has to offer its empty
// view and still accept a pull.
TEST_F(ShopHomeTest, AFailedFirstRefreshShowsNoDataAndAPullTriesAgain)
{
    // Set before the page opens, because its first appearance sends the request.
    modulesCode = 3;
    modulesMessage = QString::fromUtf8("服务器维护中");
    QXEquipmentViewController *page = openShop();
    EXPECT_TRUE(shownMessages(page->view()).contains(modulesMessage));
    EXPECT_EQ(page->logic().numberOfSections(), 0);
    ASSERT_TRUE(page->emptyBackView()->isVisible());
    const QLabel *label = page->emptyBackView()->findChild<QLabel *>();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), QString::fromUtf8("没有数据"));
    // With no modules there is no all-products section, so the load-more control must not ask for
    // pages.
    EXPECT_TRUE(page->loadMoreControl()->isLoadedAll());
    EXPECT_TRUE(askedPages().isEmpty());
    renderToPng(*window, QStringLiteral("ShopHome/QXEquipmentViewController-empty"));

    // The user pulls the page down: modules, categories and page 1 again.
    modulesCode = 0;
    // The failed automatic refresh has already stored its start, so there is a date to compare
    // with.
    const QDateTime stored = QXEquipmentLogic::lastRefreshTime();
    // Moves the clock by two minutes, so that a date stored by the pull would differ from the one
    // kept here.
    Clock::advance(120);
    // A finger going down by 180 points from the top of the list, far enough to start the refresh.
    dragContent(page, 150, 330);
    ASSERT_TRUE(waitUntil([&] { return moduleRequests() == 2 && isSettled(page) && page->logic().numberOfSections() == 4; }));
    QApplication::processEvents();
    EXPECT_FALSE(page->emptyBackView()->isVisible());
    EXPECT_EQ(askedPages(), QStringList{"1"});
    EXPECT_FALSE(page->loadMoreControl()->isLoadedAll()) << "the all-products module starts the pages again";
    EXPECT_EQ(QXEquipmentLogic::lastRefreshTime(), stored) << "a pull is not the hourly refresh";
}

// An empty list is treated as "nothing new": the sections and the cache stay, but no further
// product pages are loaded.
TEST_F(ShopHomeTest, AnEmptyModuleReplyKeepsWhatThePageShowsAndEndsTheProducts)
{
    QXEquipmentViewController *page = openShop();
    const QList<EquipModulePtr> shown = page->logic().modules();
    ASSERT_EQ(shown.size(), 4);
    // The first reply must be in the cache before the second is sent; otherwise the check at the
    // end could not tell a kept cache from one never written.
    ASSERT_TRUE(waitUntil([] {
        return EquipModule::listFromArchive(ArchiverHelper::loadCachedDataWithKey(QXEquipmentLogic::kModulesCacheKey)).size() == 4;
    }));

    modules.clear();
    // Starts the refresh through the page's own handler, without a drag.
    page->refreshControl()->refreshControlDidStartLoading(page->contentView());
    ASSERT_TRUE(waitUntil([&] { return moduleRequests() == 2 && isSettled(page); }));
    EXPECT_EQ(page->logic().modules(), shown);
    EXPECT_EQ(page->contentView()->numberOfSections(), 4);
    EXPECT_TRUE(page->loadMoreControl()->isLoadedAll()) << "a reply without the all-products module ends the pages";
    EXPECT_EQ(askedPages(), QStringList{"1"}) << "no new product pages";
    // Gives a wrong write time to land before the cache is read, so the check does not pass merely
    // by being early.
    ASSERT_TRUE(platform::Dispatch::waitForGlobalQueues(5000));
    EXPECT_EQ(EquipModule::listFromArchive(ArchiverHelper::loadCachedDataWithKey(QXEquipmentLogic::kModulesCacheKey)).size(), 4)
        << "the cache is kept";
    EXPECT_TRUE(shownMessages(page->view()).isEmpty());
}

// Makes the page appear again and again while the clock moves, and counts the requests against the
// time of the last refresh.
TEST_F(ShopHomeTest, AppearingRefreshesOnlyOnceAnHourHasPassed)
{
    cache(modules);
    // The cached modules and a date ten minutes old together make the refresh not due; the cache
    // alone would not be enough.
    QXEquipmentLogic::markAutoRefreshStarted(kShopHomeNow.addSecs(-600));
    // Passes false because no request is expected, and openShop would wait for one.
    QXEquipmentViewController *page = openShop(false);
    QApplication::processEvents();
    EXPECT_EQ(page->logic().numberOfSections(), 4);
    EXPECT_EQ(moduleRequests(), 0) << "ten minutes old: the cache answers";
    EXPECT_FALSE(isRefreshing(page));

    // Each advance adds to those before it. From ten minutes after the refresh, 2999 more seconds
    // make 3599, and 1 more makes 3600, where the refresh falls due; 1800 after that is half an
    // hour into the new period.
    struct Case { double advance; int requests; const char *why; };
    const Case cases[] = {
        {2999, 0, "59 minutes 59 seconds after the last refresh"},
        {1, 1, "an hour after it"},
        {1800, 1, "half an hour after the new one"},
    };
    for (const Case &c : cases) {
        Clock::advance(c.advance);
        // Covering the page with an empty screen and taking that off again makes it appear once
        // more, as coming back from another page does.
        navigation->pushViewController(new platform::ViewController, false);
        QApplication::processEvents();
        navigation->popViewController(false);
        QApplication::processEvents();
        // Where no request is due this is true at once, and the count below then shows that none
        // was sent.
        ASSERT_TRUE(waitUntil([&] { return isSettled(page); })) << c.why;
        EXPECT_EQ(moduleRequests(), c.requests) << c.why;
    }
    // The clock had moved by 2999 + 1 = 3000 seconds when the refresh started, and the later
    // appearance without a refresh did not touch the date.
    EXPECT_EQ(QXEquipmentLogic::lastRefreshTime(), kShopHomeNow.addSecs(3000)) << "when the refresh started";

    // The clock was set back: the stored date lies ahead, and the page refreshes anyway.
    Clock::setNow(kShopHomeNow.addSecs(-7200));
    navigation->pushViewController(new platform::ViewController, false);
    QApplication::processEvents();
    navigation->popViewController(false);
    ASSERT_TRUE(waitUntil([&] { return moduleRequests() == 2 && isSettled(page); }));
    // The new date lies before the old one, so the rule counts on from the clock as it now stands.
    EXPECT_EQ(QXEquipmentLogic::lastRefreshTime(), kShopHomeNow.addSecs(-7200));
}

// Checks where the cart button and badge sit, how the count is refreshed, and that a login is
// asked for before the cart opens.
TEST_F(ShopHomeTest, TheCartCountIsAskedOnEveryAppearanceAndTheCartNeedsALogin)
{
    QXEquipmentViewController *page = openShop();
    ShopCartBadgeView *badge = page->cartBadge();
    ASSERT_TRUE(waitUntil([&] { return badge->text() == QStringLiteral("3"); }));
    EXPECT_TRUE(badge->isVisible());
    const QRect cart = page->shoppingButton()->geometry();
    // A 50-point square, 25 points from the right edge and 15 from the bottom: in a view 375 wide
    // it starts at 375 - 75 = 300.
    EXPECT_EQ(cart, QRect(page->view()->width() - 25 - 50, page->view()->height() - 15 - 50, 50, 50));
    // Moving up by 70 leaves 20 points between the two 50-point buttons.
    EXPECT_EQ(page->backToTopBtn()->geometry(), cart.translated(0, -70));
    EXPECT_TRUE(badge->geometry().intersects(cart)) << "the badge sits on the cart's corner";
    EXPECT_GT(badge->geometry().right(), cart.right() - 10);

    struct Case { QVariantMap reply; const char *text; };
    const Case cases[] = {
        {QVariantMap{{"num", 99}}, "99"},
        {QVariantMap{{"num", 100}}, "99+"},
        {QVariantMap{{"errCode", 1}}, nullptr}, // no count: no badge
        {QVariantMap{{"num", 0}}, nullptr},
    };
    for (const Case &c : cases) {
        cartReply = c.reply;
        // Back from a web page (the cart, say), the page asks again.
        const int before = requestsTo(QStringLiteral("/equip/goodsCarNum"));
        // Opening and closing a web page is one appearance, so exactly one more count request is
        // expected.
        page->openLink(shopHomeLink("store/item_1.htm"));
        ASSERT_TRUE(takeOpenedPage());
        // The request count is part of the condition because the last case leaves the badge as it
        // was, without text; the text alone could not show that the reply was asked for.
        ASSERT_TRUE(waitUntil([&] {
            return requestsTo(QStringLiteral("/equip/goodsCarNum")) == before + 1
                   && (c.text ? badge->text() == QString::fromLatin1(c.text) : badge->text().isNull());
        })) << c.reply.value("num").toInt();
        // Text and visibility go together: a badge without text must be hidden and not just empty.
        EXPECT_EQ(badge->isVisible(), c.text != nullptr);
    }

    // Logged out, the cart asks for a login and opens nothing.
    AccountManager::setHasLoggedIn(false);
    // A real tap through the window, so the button must also be reachable and not covered by the
    // badge.
    ui_testing::tap(window.get(), ui_testing::centreInWindow(page->shoppingButton()));
    EXPECT_EQ(loginQuestions, QStringList{QString::fromUtf8("您还没有登录，是否先登录")});
    EXPECT_FALSE(takeOpenedPage());
    AccountManager::setHasLoggedIn(true);
    ui_testing::tap(window.get(), ui_testing::centreInWindow(page->shoppingButton()));
    const auto opened = takeOpenedPage();
    ASSERT_TRUE(opened);
    // The address asked for has no user in it yet; that is added only to the address loaded, which
    // the next check looks at.
    EXPECT_EQ(opened->original, shopHomeLink("store/store_cart.htm?"));
    EXPECT_TRUE(opened->loaded.contains(QStringLiteral("userId="))) << "the maker's cart knows its user";
}

// One reply holds twelve modules, so sizes, item counts and header kinds can be checked by section
// number, which is the place in this list.
TEST_F(ShopHomeTest, SectionsHeadersAndItemSizesFollowTheModuleTypes)
{
    modules = {
        shopHomeModule(1, 1, {{"knowledge", QVariantMap{{"id", 701}, {"title", QString::fromUtf8("如何选一双登山鞋")},
                                                        {"content", QString::fromUtf8("鞋底、鞋帮与防水膜")},
                                                        {"picId", 701}, {"url", shopHomeLink("article/701.htm")}}}},
                       0, shopHomeLink("article/list.htm")),
        shopHomeModule(2, 2, {{"testMessage", QVariantList{QVariantMap{{"id", 702}, {"title", "A"}, {"picId", 702}}}}}, 9009),
        shopHomeGridModule(),
        shopHomeHotModule(),
        shopHomeOfferModule(60000),
        shopHomeModule(6, 6, {{"newestIcon", shopHomeAdvert(606, 300, 200, shopHomeLink("store/new.htm"))}}),
        shopHomeModule(7, 7, {{"sellbestIcon", shopHomeAdvert(607, 300, 200, {})}}),
        shopHomeModule(8, 8, {{"icon", shopHomeAdvert(608, 750, 300, shopHomeLink("store/banner.htm"))}}),
        shopHomeModule(9, 8, {{"icon", shopHomeAdvert(609, 300, 200, shopHomeLink("store/small.htm"))}}),
        shopHomeModule(10, 9, {{"goods", shopHomeProducts(900, 4)}}, 9009),
        shopHomeModule(11, 42, {{"goods", shopHomeProducts(950, 2)}}),
        shopHomeAllProductsModule(),
    };
    QXEquipmentViewController *page = openShop();
    platform::CollectionView *list = page->contentView();
    // The expected sizes below are worked out for this width and would be wrong for another.
    ASSERT_EQ(list->width(), 375);
    ASSERT_EQ(list->numberOfSections(), 12);

    // Zero items mean that the section is only its header; its item size is then not looked at.
    struct Case { int section; double header; int items; QSizeF item; const char *why; };
    // The numbers follow from the width of 375. Grid: 355 / 2 + 25 = 202.5. Half-width advert:
    // 187.5 * 200 / 300 = 125. Wide banner: 375 * 300 / 750 = 150. Product tile: 372 / 2 = 186
    // wide and 186 * 1.5 = 279 high.
    const Case cases[] = {
        {0, 0, 1, {375, 100}, "knowledge: no header, one strip"},
        {1, 46, 1, {375, 170}, "articles"},
        {2, 46, 1, {375, 202.5}, "category grid: (S - 20) / 2 + 25"},
        {3, 49, 0, {}, "hot reports: only the header with the ticker"},
        {4, 49, 1, {375, 170}, "time-limited offer"},
        {5, 15, 1, {187.5, 125}, "two adverts without the best-seller: one, half as wide"},
        {6, 15, 0, {}, "type 7: only the 15-point gap"},
        {7, 15, 1, {375, 150}, "a 750 x 300 advert scales to the list"},
        {8, 15, 1, {375, 200}, "a 300 x 200 advert keeps its height"},
        {9, 46, 1, {375, 170}, "product strip"},
        {10, 46, 0, {}, "an unknown type shows a gap only"},
        {11, 46, 12, {186, 279}, "all products: w = (W - 3) / 2 whole, 1.5 w high"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(page->referenceSizeForHeaderInSection(list, c.section), QSizeF(375, c.header)) << c.why;
        ASSERT_EQ(list->numberOfItemsInSection(c.section), c.items) << c.why;
        if (c.items) {
            EXPECT_EQ(page->sizeForItemAtIndexPath(list, {c.section, 0}), c.item) << c.why;
        }
    }
    EXPECT_EQ(page->minimumLineSpacingForSectionAtIndex(list, 11), 3);
    EXPECT_EQ(page->minimumInteritemSpacingForSectionAtIndex(list, 11), 1);
    EXPECT_EQ(page->minimumLineSpacingForSectionAtIndex(list, 9), 0);
    // The first tile ends at 186, and one point of spacing puts the second at 187; the three
    // points left by (W - 3) are not all used up between the tiles.
    EXPECT_EQ(list->frameForItemAtIndexPath({11, 1}).left(), 187) << "two tiles a row, 1 point apart";
    EXPECT_EQ(list->frameForItemAtIndexPath({11, 2}).top() - list->frameForItemAtIndexPath({11, 0}).bottom(), 3);
    // There are twelve sections, so 12 is the first number past the end. The page answers with an
    // empty size and does not read a missing module.
    EXPECT_EQ(page->referenceSizeForHeaderInSection(list, 12), QSizeF(0, 0)) << "past the modules: nothing";
    // The header heights depend on the screen width: type 4 has 49 points at 375 but 43 at 320,
    // and type 10 has 46 and 36.
    EXPECT_EQ(QXEquipmentViewController::headerHeightForModuleType(4, 320), 43) << "narrow screens";
    EXPECT_EQ(QXEquipmentViewController::headerHeightForModuleType(10, 320), 36);

    // The headers the sections are given.
    struct HeaderCase { int section; const char *name; bool moreHidden; };
    for (const HeaderCase h : {HeaderCase{1, "normalCollectionHeaderView", false}, HeaderCase{2, "normalCollectionHeaderView", true},
                               HeaderCase{3, "shopMallReportHeaderView", true}, HeaderCase{4, "timelimitCollectionHeaderView", true},
                               HeaderCase{6, "headerView", true}, HeaderCase{11, "normalCollectionHeaderView", true}}) {
        // The header is made for this call and belongs to the caller, so it is deleted at the end
        // of each round.
        std::unique_ptr<QWidget> header(
            page->viewForSupplementaryElementOfKind(list, platform::UICollectionElementKindSectionHeader, {h.section, 0}));
        ASSERT_TRUE(header);
        EXPECT_EQ(header->objectName(), QString::fromLatin1(h.name)) << h.section;
        // The cast picks out the headers that have an icon and a more button; for other kinds the
        // block is skipped.
        if (auto *normal = qobject_cast<QXNormalHeaderView *>(header.get())) {
            EXPECT_EQ(normal->hideMoreButton(), h.moreHidden) << h.section;
            EXPECT_EQ(normal->iconId(), page->logic().moduleAt(h.section)->picId);
        }
        if (auto *hot = qobject_cast<QXShopMallHotReportReusableView *>(header.get())) {
            EXPECT_EQ(hot->hotReportView()->delegate(), page);
            EXPECT_TRUE(hot->hotReportView()->label1()->text().contains(QString::fromUtf8("登山鞋"))) << "loaded at once";
            // The header dies at the end of this round, so its link to the page is cut first.
            hot->hotReportView()->setDelegate(nullptr);
        }
    }
    EXPECT_FALSE(page->shouldReloadHotReportView());
}

// Opens each kind of link and compares two addresses: the one asked for must be the record's, and
// the one loaded may carry the user only on the maker's host.
TEST_F(ShopHomeTest, TapsOpenTheirPagesAndOnlyTheMakersPagesLearnTheUser)
{
    const QString partner = QStringLiteral("https://ads.partner.example/promo?id=8");
    modules = {
        shopHomeModule(1, 1, {{"knowledge", QVariantMap{{"id", 701}, {"title", QString::fromUtf8("如何选一双登山鞋")},
                                                        {"picId", 701}, {"url", shopHomeLink("article/701.htm")}}}},
                       0, shopHomeLink("article/list.htm")),
        shopHomeHotModule(),
        shopHomeModule(6, 6, {{"sellbestIcon", shopHomeAdvert(606, 300, 200, shopHomeLink("store/best.htm"))},
                              {"newestIcon", shopHomeAdvert(607, 300, 200, partner)}}),
        shopHomeModule(8, 8, {{"icon", shopHomeAdvert(608, 750, 300, shopHomeLink("store/banner.htm"))}}),
        shopHomeAllProductsModule(),
    };
    // Two products, one of the maker's and one of a partner, put both kinds of link into the same
    // section.
    pages[1] = {shopHomeProduct(101, QString::fromUtf8("双人帐篷"), 399),
                shopHomeProduct(102, QString::fromUtf8("合作店铺头灯"), 89, 0, QStringLiteral("https://shop.partner.example/item/102"))};
    QXEquipmentViewController *page = openShop();
    platform::CollectionView *list = page->contentView();

    struct Case { int section; int item; QString url; bool identity; const char *why; };
    // The section is the module's place in the list above: knowledge 0, reports 1, the pair of
    // adverts 2, the banner 3 and the products 4.
    const Case cases[] = {
        {0, 0, shopHomeLink("article/701.htm"), true, "the knowledge article"},
        {2, 0, shopHomeLink("store/best.htm"), true, "the best-seller advert"},
        {2, 1, partner, false, "a partner's advert opens without the user"},
        {3, 0, shopHomeLink("store/banner.htm"), true, "the one advert"},
        {4, 0, shopHomeLink("store/item_101.htm"), true, "a product"},
        {4, 1, QStringLiteral("https://shop.partner.example/item/102"), false, "a partner's product"},
    };
    for (const Case &c : cases) {
        // Calls the page's handler directly, so items need not be scrolled into view first.
        page->didSelectItemAtIndexPath(list, {c.section, c.item});
        const auto opened = takeOpenedPage();
        ASSERT_TRUE(opened) << c.why;
        EXPECT_EQ(opened->original, c.url) << c.why;
        EXPECT_EQ(opened->loaded.contains(QStringLiteral("userId=")), c.identity) << c.why;
        if (!c.identity) {
            // Besides lacking the user, a partner's address must arrive exactly as it was given,
            // with its own query kept.
            EXPECT_EQ(opened->loaded, c.url) << c.why << ": unchanged";
        }
    }
    page->didSelectItemAtIndexPath(list, {1, 0});
    EXPECT_FALSE(takeOpenedPage()) << "hot reports have no items of their own";

    // A product's tile and its cart button open the same page.
    list->scrollToItemAtIndexPath({4, 0}, false);
    QApplication::processEvents();
    // Cells exist for what is on screen, which is why the list was scrolled to the product before
    // asking for its tile.
    auto *tile = qobject_cast<QXSaleProductCell *>(list->cellForItemAtIndexPath({4, 0}));
    ASSERT_TRUE(tile);
    ui_testing::tap(window.get(), ui_testing::centreInWindow(tile->thumbImageView()));
    auto opened = takeOpenedPage();
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->original, shopHomeLink("store/item_101.htm"));
    // The tap on the picture went through the cell and this one through its button; both must lead
    // to the same address.
    ui_testing::tap(window.get(), ui_testing::centreInWindow(tile->saleButton()));
    opened = takeOpenedPage();
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->original, shopHomeLink("store/item_101.htm"));

    // The ticker's report, and a partner's report without the user.
    list->setContentOffset(QPointF(0, 0));
    QApplication::processEvents();
    const QList<QXShopMallHotView *> tickers = shownInContent<QXShopMallHotView>(page);
    ASSERT_EQ(tickers.size(), 1);
    // The ticker shows the first report after loading, so its tap opens report 1.
    tickers.first()->handleTapGesture();
    opened = takeOpenedPage();
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->original, shopHomeLink("report/1.htm"));
    // Asks for the second report by position without waiting for the ticker to turn.
    page->didTapAtIndex(tickers.first(), 1);
    opened = takeOpenedPage();
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->loaded, QStringLiteral("https://news.partner.example/report/2"));
    // There are two reports, so position 2 is past the end; hotReportAt gives null and nothing
    // opens.
    page->didTapAtIndex(tickers.first(), 2);
    EXPECT_FALSE(takeOpenedPage()) << "past the reports";
}

// The field is only a way into the web search: touching it opens a page, and the field itself
// refuses to be edited.
TEST_F(ShopHomeTest, TheSearchFieldOpensTheWebSearchAndNeverTakesTheKeyboard)
{
    QXEquipmentViewController *page = openShop();
    QLineEdit *field = page->searchBar();
    ASSERT_TRUE(field->isVisible());
    EXPECT_EQ(field->placeholderText(), QString::fromUtf8("请输入装备名称"));
    EXPECT_EQ(page->navigationItem()->rightBarButtonItem()->customView(), page->contactButton());
    EXPECT_EQ(page->contactButton()->currentTitle(), QString::fromUtf8("客服"));
    EXPECT_EQ(page->contactButton()->size(), QSize(45, 45));

    ui_testing::tap(window.get(), ui_testing::centreInWindow(field));
    EXPECT_FALSE(field->hasFocus()) << "no keyboard comes up";
    const auto opened = takeOpenedPage();
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->original, shopHomeLink("store/mall_search.htm?type=4&fromto=6&fromin=4"));
    // The question whether editing may begin has a side effect: it opens the search page and then
    // answers no, as the next check shows.
    EXPECT_FALSE(page->searchBarShouldBeginEditing()) << "editing is always refused";
    EXPECT_TRUE(takeOpenedPage());
}

// The same button has two outcomes, depending on whether the desktop has a program for the chat
// link. The test points the desktop's settings at its own folder, first without such a program and
// then with one.
TEST_F(ShopHomeTest, CustomerServiceChatsInQQOrShowsTheNumber)
{
    // The desktop's URL handlers, written by the test itself.
    QTemporaryDir desktop;
    ASSERT_TRUE(desktop.isValid());
    const char *const variables[] = {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_DIRS"};
    // An optional keeps a variable that was not set apart from one set to an empty value, since
    // the two must be restored differently.
    QList<std::optional<QByteArray>> saved;
    for (const char *name : variables)
        saved.append(qEnvironmentVariableIsSet(name) ? std::optional<QByteArray>(qgetenv(name)) : std::nullopt);
    // The user's folders point to places the test fills later, while the two system lists point to
    // a folder that is not created, so programs installed on the machine cannot change the result.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(desktop.filePath(QStringLiteral("config"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(desktop.filePath(QStringLiteral("data"))));
    qputenv("XDG_DATA_DIRS", QFile::encodeName(desktop.filePath(QStringLiteral("none"))));
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(desktop.filePath(QStringLiteral("none"))));
    // Opening a file for writing does not create its folder, so it is made here for mimeapps.list.
    QDir().mkpath(desktop.filePath(QStringLiteral("config")));

    ShopServiceSettings::setCustomerServiceQQ(UserDefaults::standardUserDefaults(), QStringLiteral("23456789"));
    QXEquipmentViewController *page = openShop();
    ui_testing::tap(window.get(), ui_testing::centreInWindow(page->contactButton()));
    QApplication::processEvents();
    // The alert is presented over the stack and not pushed on it, so it is looked for among the
    // presented screens.
    auto *alert = qobject_cast<platform::AlertController *>(presented());
    ASSERT_TRUE(alert) << "without QQ the number is shown";
    EXPECT_EQ(alert->title(), QString::fromUtf8("提醒"));
    EXPECT_EQ(alert->message(), QString::fromUtf8("添加维克萨途岚宝商城客服QQ:23456789进行咨询"));
    ASSERT_EQ(alert->actions().size(), 1);
    EXPECT_EQ(alert->actions().first().title, QString::fromUtf8("取消"));
    EXPECT_EQ(alert->actions().first().style, platform::AlertAction::Style::Cancel);
    renderToPng(*window, QStringLiteral("ShopHome/QXEquipmentViewController-contact"));
    alert->dismissViewController(false);
    QApplication::processEvents();
    // Showing the number must not also try to open the link.
    EXPECT_TRUE(openedOutside.isEmpty());

    // Names the default program for the mqq scheme; the entry file written next is the program it
    // refers to. Both are needed for a complete registration.
    QFile list(desktop.filePath(QStringLiteral("config/mimeapps.list")));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly | QIODevice::Text));
    list.write("[Default Applications]\nx-scheme-handler/mqq=qq.desktop\n");
    // Closing writes out what is still in the buffer, so the page can read the whole file.
    list.close();
    ASSERT_TRUE(QDir().mkpath(desktop.filePath(QStringLiteral("data/applications"))));
    QFile entry(desktop.filePath(QStringLiteral("data/applications/qq.desktop")));
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly | QIODevice::Text));
    entry.write("[Desktop Entry]\nType=Application\nName=QQ\nExec=true %u\n");
    entry.close();
    // The page is the same as before, so finding the handler now shows that it is looked for at
    // each click and not remembered from the first.
    page->contactUsClick();
    ASSERT_EQ(openedOutside.size(), 1);
    EXPECT_EQ(openedOutside.first(), QUrl(QStringLiteral("mqq://im/chat?chat_type=wpa&uin=23456789&version=1&src_type=web")));
    EXPECT_FALSE(presented());

    // Puts the environment back for later tests; a variable that was not set before is removed,
    // because an empty value is not the same as none.
    for (int i = 0; i < int(std::size(variables)); ++i) {
        if (saved.at(i))
            qputenv(variables[i], *saved.at(i));
        else
            qunsetenv(variables[i]);
    }
}

// Uses real finger movements where the page tells a drag from an offset set by code, and moves the
// clock by hand for what happens after a delay.
TEST_F(ShopHomeTest, TheCategoryBarShowsPastTheGridAndTheButtonsStepAsideWhileDragging)
{
    modules = {shopHomeHotModule(), shopHomeGridModule(), shopHomeAllProductsModule()};
    pages[1] = shopHomeProducts(100, 12);
    QXEquipmentViewController *page = openShop();
    QXEquipmentHomeContentView *list = page->contentView();
    QXEquipmentCategoryHeaderView *bar = page->categoryHeader();
    EXPECT_EQ(bar->geometry(), QRect(0, 0, 375, 40));
    EXPECT_FALSE(bar->isVisible());
    // Until the grid's place is known, the line lies a whole list height down, so the bar does not
    // appear too early.
    EXPECT_EQ(page->categoryHeaderHideline(), list->height()) << "until the grid is measured";
    // The grid is measured a little after the page appears; moving the clock lets that happen.
    Clock::advance(0.2);
    // The report header, the grid's header and the grid's item above each other make 297.5 points.
    const double gridBottom = 49 + 46 + 202.5;
    EXPECT_DOUBLE_EQ(page->categoryHeaderHideline(), gridBottom);

    // The user drags the grid's bottom past the top: the bar comes; back above it, it goes.
    const double top = list->mapTo(window.get(), QPoint(0, 0)).y();
    // 200 is still above the line at 297.5, so the bar must stay hidden.
    list->setContentOffset(QPointF(0, 200));
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(page->shoppingButtonAlpha(), 1) << "an offset the page sets moves no button";
    ui_testing::press(window.get(), QPointF(187, top + 450));
    for (int i = 1; i <= 6; ++i) {
        // Time has to pass between the moves, as it would with a real finger; the steps of 25
        // points add up to 150, which takes the offset from 200 to about 350 and past the line.
        Clock::advance(0.02);
        ui_testing::move(window.get(), QPointF(187, top + 450 - 25 * i));
    }
    EXPECT_TRUE(bar->isVisible()) << "offset " << page->offsetY();
    EXPECT_GT(page->offsetY(), gridBottom);
    EXPECT_EQ(page->shoppingButtonAlpha(), 0) << "the cart steps aside while the finger moves";
    EXPECT_EQ(alphaOf(page->shoppingButton()), 0);
    EXPECT_EQ(alphaOf(page->cartBadge()), 0) << "its count with it";
    // Let go where the last move ended, 450 - 150 = 300, so the release adds no movement.
    ui_testing::release(window.get(), QPointF(187, top + 300));
    QApplication::processEvents();
    EXPECT_EQ(page->shoppingButtonAlpha(), 1) << "and comes back when it lets go";
    // The offset is about 350 and two screens are 2 * 667 = 1334, so the back-to-top button is not
    // due yet.
    EXPECT_EQ(page->backToTopAlpha(), 0) << "not two screens down";
    EXPECT_TRUE(page->backToTopBtn()->testAttribute(Qt::WA_TransparentForMouseEvents)) << "a gone button takes no tap";

    // Two screens down the back-to-top button comes, and takes the page back up.
    ASSERT_GT(list->maximumContentOffset().y(), 2 * 667 + 100);
    // Starts 20 points past the limit. The offset set here does not change the buttons by itself;
    // the short drag that follows makes the page decide about them.
    list->setContentOffset(QPointF(0, 2 * 667 + 20));
    ui_testing::drag(window.get(), QPointF(187, top + 300), QPointF(187, top + 280), 4);
    QApplication::processEvents();
    EXPECT_GT(page->offsetY(), 2 * 667);
    EXPECT_EQ(page->backToTopAlpha(), 1);
    EXPECT_EQ(alphaOf(page->backToTopBtn()), 1);
    renderToPng(*window, QStringLiteral("ShopHome/QXEquipmentViewController-scrolled"));
    ui_testing::tap(window.get(), ui_testing::centreInWindow(page->backToTopBtn()));
    QApplication::processEvents();
    // The tap takes the list to the very top at once, as animations are off, and the bar and the
    // button are then judged at offset 0.
    EXPECT_EQ(list->contentOffset(), QPointF(0, 0));
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(page->backToTopAlpha(), 0) << "at the top it goes";
    EXPECT_EQ(page->shoppingButtonAlpha(), 1) << "the cart stays after the scroll back up";
}
