/*
 * Puts the shop's module cells on a page, drives them with taps, drags and a hand-moved clock, and
 * checks their geometry, texts, reloads and the web pages they open. Builder functions make the
 * model records and cache a painted picture for those that show one. A shared fixture supplies the
 * navigation stack: place() parents a widget to the root view, tapItem() taps through the window,
 * and takeOpenedPage() reads the page on top and pops it, so each check starts from the root
 * again. The suite names are aliases of that one fixture. Timers and offer ends follow
 * platform::Clock, so a test moves time on instead of sleeping.
 */
#include "Controls/Overlays/ShownMessages.h"
#include "Platform/UI/UiTestSupport.h"

#include "Controls/Buttons/KRButton.h"
#include "Controls/Style/Palette.h"
#include "Controls/Views/ImageViewRemoteImage.h"
#include "Core/Network/NSParameterHelper.h"
#include "Controls/Views/KRImageView.h"
#include "Controls/WebPage/QWebViewController.h"
#include "Core/Network/ServerEnvironment.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/ViewUtilities.h"
#include "Shop/Logic/Model/EquipModule.h"
#include "Shop/Screens/ModuleCells/QXEquipmentCategoryHeaderView.h"
#include "Shop/Screens/ModuleCells/QXEquipmentCategoryInformationCell.h"
#include "Shop/Screens/ModuleCells/QXEquipmentCategoryProductCell.h"
#include "Shop/Screens/ModuleCells/QXEquipmentCategorySaleCell.h"
#include "Shop/Screens/ModuleCells/QXEquipmentCategoryTimelimitCell.h"
#include "Shop/Screens/ModuleCells/QXEquipmentKnowledgeCell.h"
#include "Shop/Screens/ModuleCells/QXEvaluatingCell.h"
#include "Shop/Screens/ModuleCells/QXEvaluatinglargeCell.h"
#include "Shop/Screens/ModuleCells/QXProductMoreCell.h"
#include "Shop/Screens/ModuleCells/QXShopMallHotReportReusableView.h"
#include "Shop/Screens/ModuleCells/QXShopMallHotView.h"
#include "Shop/Screens/ModuleCells/QXSingleTextCollectionViewCell.h"
#include "Shop/Logic/Offers/QXTimelimitLogic.h"
#include "Shop/Screens/ProductCells/QXBenefitProductCell.h"
#include "Shop/Screens/ProductCells/QXSaleProductCell.h"
#include "Shop/Screens/ProductCells/QXSingleImageCell.h"
#include "support/TestUtilities.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <cmath>
#include <thread>

using testing_support::renderToPng;
using testing_support::waitUntil;

namespace {

// The trailing slash matters: expected addresses are made by appending a relative path such as
// store/mall.htm directly to this value.
const QString kModuleCellsWebBase = QStringLiteral("https://www.pendari.app/");

// A stand-in photo: a coloured scene with a ridge, so a picture is visibly a picture.
QImage moduleCellsPicture(QColor sky, QColor ground)
{
    QImage image(320, 240, QImage::Format_ARGB32_Premultiplied);
    // A QImage of a given size starts with undefined pixels, so it is filled before the ridge is
    // painted over it.
    image.fill(sky);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(ground);
    p.drawPolygon(QPolygonF({QPointF(0, 240), QPointF(0, 150), QPointF(90, 80), QPointF(170, 140), QPointF(250, 60),
                             QPointF(320, 120), QPointF(320, 240)}));
    return image;
}

// Stores the picture in the loader's cache under the request built from file id and spec. A view
// finds it only if it asks with the same pair, so the spec here has to match the one the tested
// view uses.
void moduleCellsServePicture(qint64 fileId, int spec, const QImage &image)
{
    ImageViewRemoteImage::loader().cacheImage(image, NSParameterHelper::fileRequestForID(fileId, spec));
}

// Builds an article whose picture id equals its own id and caches that picture under spec 91. An
// empty url gives a page on the shop's own site, so id 12 leads to article/12.htm; tests pass a
// url when they need a partner's page.
ArticleInfoPtr moduleCellsArticle(qint64 id, const QString &title, const QString &content, const QString &url = {})
{
    auto article = std::make_shared<ArticleInfo>();
    article->articleId = id;
    article->title = title;
    article->content = content;
    article->picId = id;
    article->url = url.isEmpty() ? QStringLiteral("https://www.pendari.app/article/%1.htm").arg(id) : url;
    moduleCellsServePicture(id, 91, moduleCellsPicture(Palette::color(PaletteRole::BrandPale), Palette::color(PaletteRole::Brand)));
    return article;
}

// Builds a category with its picture under spec 92, so it does not share a cache key with an
// article of the same id, which uses 91.
ProductCategoryPtr moduleCellsCategory(qint64 id, const QString &name)
{
    auto category = std::make_shared<ProductCategory>();
    category->categoryId = id;
    category->picId = id;
    category->name = name;
    category->url = QStringLiteral("https://www.pendari.app/store/type_%1.htm").arg(id);
    // Tiles of different colours, so the grid shows where one ends.
    const QColor grounds[] = {Palette::color(PaletteRole::NavigationBar), Palette::color(PaletteRole::Price), Palette::color(PaletteRole::BrandPale),
                                   Palette::color(PaletteRole::TextSubtle)};
    // The remainder picks the ground colour: ids 100 to 103 take entries 0 to 3 and 104 starts
    // again at 0. It is used directly as an index, so ids must not be negative.
    moduleCellsServePicture(id, 92, moduleCellsPicture(Palette::color(PaletteRole::Surface), grounds[id % 4]));
    return category;
}

// Builds a product and caches its picture under both 91 and 92, so a tile that asks for either
// spec finds it. Products therefore share keys with articles and categories of the same id, which
// is why a test mixing them needs separate id ranges.
EquipmentProductPtr moduleCellsProduct(qint64 id, const QString &name, float price)
{
    auto product = std::make_shared<EquipmentProduct>();
    product->productId = id;
    product->picId = id;
    product->name = name;
    product->price = price;
    // Keeps the original price above the current one: 200 gives 300.
    product->originPrice = price * 1.5f;
    product->url = QStringLiteral("https://www.pendari.app/store/item_%1.htm").arg(id);
    moduleCellsServePicture(id, 91, moduleCellsPicture(Palette::color(PaletteRole::Surface), Palette::color(PaletteRole::Price)));
    moduleCellsServePicture(id, 92, moduleCellsPicture(Palette::color(PaletteRole::Surface), Palette::color(PaletteRole::Price)));
    return product;
}

ShopMallReportPtr moduleCellsReport(qint64 id, const QString &name)
{
    auto report = std::make_shared<ShopMallReport>();
    report->reportId = id;
    report->name = name;
    report->url = QStringLiteral("https://www.pendari.app/report/%1.htm").arg(id);
    return report;
}

// A host with the cells on its page, inside a phone-sized navigation stack, so that links
// open as web page screens on the stack.
class ModuleCellsTest : public UiTest, protected ui_testing::ScreenStack
{
protected:
    // The base class is set up first and the web address is stored before any screen or cell
    // exists, because the header test expects the front page's address to begin with it.
    void SetUp() override
    {
        UiTest::SetUp();
        platform::UserDefaults::standardUserDefaults().setObject(kModuleCellsWebBase, kWebBaseUrlSetting);
        showScreenStack();
        platform::setBackgroundColor(root->view(), Palette::color(PaletteRole::PaperBar));
    }
    // Undoes SetUp in reverse: the screens go first, while the base class's environment still
    // stands.
    void TearDown() override
    {
        closeScreenStack();
        UiTest::TearDown();
    }

    // Shows a widget on the root screen at a frame of the root's view.
    template<class W>
    W *place(W *widget, const QRect &frame)
    {
        // setParent() hides a widget, so the show() below is needed even for one that was visible.
        // The root view owns the widget from here on, which is why most tests never delete what
        // they place.
        widget->setParent(root->view());
        widget->setGeometry(frame);
        widget->show();
        // Lets pending layout and show events run, so callers can check geometry straight away.
        QApplication::processEvents();
        return widget;
    }

    // The web page opened since the last call (and closed again), or empty.
    struct OpenedPage
    {
        // The address the page was asked to open, as the record gives it. The loaded address below
        // may differ from it, since pages of the shop itself get a userId parameter.
        QString original;
        QString loaded;
    };
    std::optional<OpenedPage> takeOpenedPage()
    {
        // The cast gives null when the top screen is not a web page, as when a tap opened nothing
        // and the root is still on top. Tests rely on that empty result to prove that nothing
        // opened.
        auto *page = qobject_cast<QWebViewController *>(navigation->topViewController());
        if (!page)
            return std::nullopt;
        // Both addresses are copied before the pop, since the page may not outlive it.
        OpenedPage opened{page->originalUrl(), page->url()};
        // Popped without animation, so the root is on top at once and the next tap reaches the
        // cells and not a page sliding away.
        navigation->popViewController(false);
        QApplication::processEvents();
        return opened;
    }

    // Scrolls an item of section 0 into view and taps its centre through the window, so the tap
    // takes the same route as a user's and hits whatever lies on top at that point.
    void tapItem(platform::CollectionView *list, int item)
    {
        const QRectF frame = list->frameForItemAtIndexPath({0, item});
        list->scrollToItemAtIndexPath({0, item}, false);
        QApplication::processEvents();
        // The frame is in content coordinates, so the scroll offset comes off first, and it must
        // be read after scrolling. With an offset of 270, an item centred at x 625 is tapped at
        // 355 in the list.
        const QPointF centre = frame.center() - list->contentOffset();
        ui_testing::tap(window.get(), list->mapTo(window.get(), centre.toPoint()));
        QApplication::processEvents();
    }
};

// ---- hot report ticker

class ModuleCellsHotDelegate : public QXShopMallHotViewDelegate
{
public:
    // Counts the live list, so a test can change reports while the ticker runs and the next step
    // sees the new count.
    qint64 numberOfItems(QXShopMallHotView *) override { return reports.size(); }
    ShopMallReportPtr reportInfoAtIndex(QXShopMallHotView *, qint64 index) override
    {
        // Recorded before the range check, so requests for reports that no longer exist show up as
        // well.
        asked.append(index);
        // An index outside the list gives null, which the ticker has to show as an empty line.
        return index >= 0 && index < reports.size() ? reports.at(index) : nullptr;
    }
    void didTapAtIndex(QXShopMallHotView *, qint64 index) override { taps.append(index); }

    QList<ShopMallReportPtr> reports;
    QList<qint64> asked;
    QList<qint64> taps;
};

using QXShopMallHotViewTest = ModuleCellsTest;

// Time moves only through Clock::advance(), so each step can be checked on both sides of its due
// moment. The two labels take turns: one fills the content view while the other waits outside it.
TEST_F(QXShopMallHotViewTest, StepsEveryTwoSecondsFromTheClockAndWrapsAfterTheLast)
{
    ModuleCellsHotDelegate delegate;
    delegate.reports = {moduleCellsReport(1, QString::fromUtf8("冬季登山鞋到货，满300减50")),
                        moduleCellsReport(2, QString::fromUtf8("轻量帐篷限时特价")),
                        moduleCellsReport(3, QString::fromUtf8("头灯新品上架"))};
    auto *header = place(new QXShopMallHotReportReusableView, QRect(0, 80, 375, 49));
    QXShopMallHotView *ticker = header->hotReportView();
    ASSERT_EQ(ticker->size(), QSize(375, 49)) << "the ticker fills its header";
    ticker->setDelegate(&delegate);
    // The two-second interval counts from this reload, so no time may pass between here and the
    // first step below.
    ticker->reloadData();

    // The visible slot in the content view's own coordinates. Both labels are compared with it,
    // moved by one height of 49 up or down when out of view.
    const QRect line(QPoint(0, 0), ticker->contentView()->size());
    // The badge keeps the left 130 points and the text gets the remaining 375 - 130 = 245.
    EXPECT_EQ(ticker->contentView()->geometry(), QRect(130, 0, 245, 49));
    EXPECT_TRUE(ticker->label1()->isVisible());
    EXPECT_EQ(ticker->label1()->text(), delegate.reports[0]->name);
    EXPECT_EQ(ticker->label1()->geometry(), line);
    EXPECT_EQ(ticker->label2()->geometry(), line.translated(0, 49)) << "the next line waits below";
    EXPECT_TRUE(ticker->isTicking());
    renderToPng(*header, QStringLiteral("ModuleCells/QXShopMallHotView"));

    struct Step { double seconds; quint64 index; const char *why; };
    // The seconds are increments, not totals: 1.9, 2.0, 4.0 and 6.0 seconds have passed after the
    // four rows. Splitting the first interval into 1.9 and 0.1 shows that the step comes at two
    // seconds and not before.
    const Step steps[] = {
        {1.9, 0, "nothing before two seconds"},
        {0.1, 1, "report 1 at 2 s"},
        {2.0, 2, "report 2 at 4 s"},
        {2.0, 0, "report 0 again at 6 s"},
    };
    for (const Step &step : steps) {
        platform::Clock::advance(step.seconds);
        EXPECT_EQ(ticker->currentIndex(), step.index) << step.why;
        QLabel *showing = ticker->currentLabel();
        // Stops the test here, because the lines below use the pointer.
        ASSERT_TRUE(showing) << step.why;
        EXPECT_EQ(showing->text(), delegate.reports[int(step.index)]->name) << step.why;
        EXPECT_EQ(showing->geometry(), line) << step.why;
        // The labels swap roles at each step, so the hidden one has to be worked out from the
        // current one and cannot be assumed to be label2.
        QLabel *other = showing == ticker->label1() ? ticker->label2() : ticker->label1();
        EXPECT_NE(other->geometry(), line) << "only one line in view: " << step.why;
    }
    // The line that left went up out of sight.
    QLabel *left = ticker->currentLabel() == ticker->label1() ? ticker->label2() : ticker->label1();
    EXPECT_EQ(left->geometry(), line.translated(0, -49));

    // Two steps on, report 2 shows; a tap on the text reports it, the badge does not.
    platform::Clock::advance(4.0);
    // The loop ended on index 0 at six seconds; four more seconds are two steps, 0 to 1 to 2.
    ASSERT_EQ(ticker->currentIndex(), 2u);
    ui_testing::tap(window.get(), ui_testing::centreInWindow(ticker->contentView()));
    ui_testing::tap(window.get(), ui_testing::centreInWindow(ticker->iconButton()));
    // The delegate gets the position in the list, not the record's id: the report shown has
    // reportId 3 but index 2. The single entry also proves that the tap on the badge was not
    // reported.
    EXPECT_EQ(delegate.taps, QList<qint64>{2});
    renderToPng(*header, QStringLiteral("ModuleCells/QXShopMallHotView-third"));
}

// Covers what reloadData() sets up for each count, then a reload in mid-interval, and last a list
// that empties while the timer runs.
TEST_F(QXShopMallHotViewTest, ReloadFitsTheCountAndStartsAgainFromTheFirstReport)
{
    struct Case { int count; bool withDelegate; bool label1; bool label2; bool ticking; const char *why; };
    // Ticking needs both a delegate and at least two reports. The last row has three reports that
    // the ticker never hears of, since no delegate is set.
    const Case cases[] = {
        {0, true, false, false, false, "no reports: only the badge"},
        {1, true, true, false, false, "one report shows at once and stays"},
        {2, true, true, true, true, "two reports tick"},
        {3, false, false, false, false, "no delegate: nothing"},
    };
    for (const Case &c : cases) {
        ModuleCellsHotDelegate delegate;
        for (int i = 0; i < c.count; ++i)
            delegate.reports.append(moduleCellsReport(i, QStringLiteral("report %1").arg(i)));
        auto *ticker = place(new QXShopMallHotView, QRect(0, 80, 375, 49));
        if (c.withDelegate)
            ticker->setDelegate(&delegate);
        ticker->reloadData();
        EXPECT_EQ(ticker->label1()->isVisible(), c.label1) << c.why;
        EXPECT_EQ(ticker->label2()->isVisible(), c.label2) << c.why;
        EXPECT_EQ(ticker->isTicking(), c.ticking) << c.why;
        // A full interval passes even where no timer is expected: index 0 afterwards proves that
        // nothing fired, while the two-report case must have reached 1.
        platform::Clock::advance(2.0);
        EXPECT_EQ(ticker->currentIndex(), c.ticking ? 1u : 0u) << c.why;
        // Deleted before the delegate, whose address it was given, goes out of scope. It also
        // clears the frame for the next case's ticker.
        delete ticker;
    }

    // A reload while running stops the old timer and begins at report 0 with a fresh interval.
    ModuleCellsHotDelegate delegate;
    for (int i = 0; i < 3; ++i)
        delegate.reports.append(moduleCellsReport(i, QStringLiteral("report %1").arg(i)));
    auto *ticker = place(new QXShopMallHotView, QRect(0, 80, 375, 49));
    ticker->setDelegate(&delegate);
    ticker->reloadData();
    // Leaves the old timer one second into its second interval: it stepped at 2 and would step
    // again at 4.
    platform::Clock::advance(3.0);
    ASSERT_EQ(ticker->currentIndex(), 1u);
    ticker->reloadData();
    EXPECT_EQ(ticker->currentIndex(), 0u);
    EXPECT_EQ(ticker->currentLabel(), ticker->label1());
    EXPECT_EQ(ticker->label1()->text(), QStringLiteral("report 0"));
    // 1.5 seconds after the reload is 4.5 on the old timer's count, past its next step at 4, so an
    // index still at 0 shows that the timer is gone.
    platform::Clock::advance(1.5);
    EXPECT_EQ(ticker->currentIndex(), 0u) << "the old timer would have fired here";
    // Completes two seconds since the reload, when the new timer makes its first step.
    platform::Clock::advance(0.5);
    EXPECT_EQ(ticker->currentIndex(), 1u);

    // The count falls to nothing while it runs: the next step wraps to 0 and slides in an
    // empty line, asking for report 0, which is gone.
    delegate.reports.clear();
    // Forgets the earlier requests, so the check below sees only what the next step asks for.
    delegate.asked.clear();
    platform::Clock::advance(2.0);
    EXPECT_EQ(ticker->currentIndex(), 0u);
    // The step asks for index 0 although the list is empty; the delegate notes the request and
    // answers null, and the label's text must then be empty and not left over from the previous
    // report.
    EXPECT_EQ(delegate.asked, QList<qint64>{0});
    ASSERT_TRUE(ticker->currentLabel());
    EXPECT_TRUE(ticker->currentLabel()->text().isEmpty());
}

// Checks the timer under a drag first, then the sizes that depend on the screen width.
TEST_F(QXShopMallHotViewTest, KeepsTickingWhileThePageIsDraggedAndSizesItsTextByScreen)
{
    ModuleCellsHotDelegate delegate;
    delegate.reports = {moduleCellsReport(1, QStringLiteral("a")), moduleCellsReport(2, QStringLiteral("b"))};
    auto *ticker = place(new QXShopMallHotView, QRect(0, 80, 375, 49));
    ticker->setDelegate(&delegate);
    ticker->reloadData();
    // Dragging holds default-mode timers; the ticker's runs in the common modes.
    platform::RunLoop::main().setTracking(true);
    platform::Clock::advance(2.0);
    // The main run loop is shared by everything in the process, so tracking is switched off as
    // soon as the interval has passed.
    platform::RunLoop::main().setTracking(false);
    EXPECT_EQ(ticker->currentIndex(), 1u);

    struct Width { double screen; double points; };
    // The change lies just above 400: 401 gets 15 points, 400 still gets 13.
    for (const Width &w : {Width{414, 15}, Width{401, 15}, Width{400, 13}, Width{375, 13}, Width{320, 13}})
        EXPECT_EQ(QXShopMallHotView::fontPointSizeForScreenWidth(w.screen), w.points) << w.screen;
    EXPECT_EQ(ticker->label1()->font().pixelSize(), 13) << "the test window is 375 points wide";
    EXPECT_EQ(QXShopMallHotReportReusableView::heightForScreenWidth(375), 49);
    // The height is not a plain scaling of 49, as 320/375 of it would be about 41.8.
    EXPECT_EQ(QXShopMallHotReportReusableView::heightForScreenWidth(320), 43);
}

// ---- category bar

using QXEquipmentCategoryHeaderViewTest = ModuleCellsTest;

// The bar puts a front-page item before the categories, so category i stands at item i + 1 and
// seven categories make eight items.
TEST_F(QXEquipmentCategoryHeaderViewTest, ShowsTheFrontPageFirstAndOpensEachItemsPage)
{
    const char *names[] = {"登山鞋", "冲锋衣", "帐篷", "睡袋", "背包", "头灯", "登山杖"};
    QList<ProductCategoryPtr> categories;
    for (int i = 0; i < 7; ++i)
        categories.append(moduleCellsCategory(100 + i, QString::fromUtf8(names[i])));
    // A partner's page: opened without the user's identity.
    categories[1]->url = QStringLiteral("https://partner.example/jackets?ref=shop");

    auto *bar = place(new QXEquipmentCategoryHeaderView, QRect(0, 100, 375, 40));
    // The bar opens pages through this host; the end of the test takes it away to show that taps
    // then have no effect.
    bar->setResponderVC(root);
    bar->setCategories(categories);
    QApplication::processEvents();
    platform::CollectionView *list = bar->collectionView();
    ASSERT_EQ(list->numberOfItemsInSection(0), 8);
    // The bar is 40 high and the separator takes one point of it.
    EXPECT_EQ(list->height(), 39) << "the separator line lies below the list";

    auto *front = qobject_cast<QXSingleTextCollectionViewCell *>(list->cellForItemAtIndexPath({0, 0}));
    ASSERT_TRUE(front);
    EXPECT_EQ(front->textLabel()->text(), QString::fromUtf8("首页"));
    // The front page is drawn in the brand colour; the category next to it is checked for black
    // below.
    EXPECT_EQ(front->textLabel()->palette().color(QPalette::WindowText), Palette::color(PaletteRole::Brand));
    auto *first = qobject_cast<QXSingleTextCollectionViewCell *>(list->cellForItemAtIndexPath({0, 1}));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->textLabel()->text(), QString::fromUtf8("登山鞋"));
    EXPECT_EQ(first->textLabel()->palette().color(QPalette::WindowText), Palette::color(PaletteRole::Black));
    EXPECT_EQ(list->frameForItemAtIndexPath({0, 0}).left(), 15) << "inset 15 points from the left";
    renderToPng(*bar, QStringLiteral("ModuleCells/QXEquipmentCategoryHeaderView"));

    struct Tap { int item; QString original; bool identity; const char *why; };
    // Items count the front page, so item 2 is categories[1] and item 7 is categories[6]. The
    // middle row has the one foreign address and must load without the userId parameter.
    const Tap taps[] = {
        {0, kModuleCellsWebBase + QStringLiteral("store/mall.htm"), true, "the front page of the web store"},
        {2, categories[1]->url, false, "the second category, a partner's page"},
        {7, categories[6]->url, true, "the last category"},
    };
    for (const Tap &t : taps) {
        tapItem(list, t.item);
        const auto opened = takeOpenedPage();
        // Fails here if no page opened, before the optional is read.
        ASSERT_TRUE(opened) << t.why;
        EXPECT_EQ(opened->original, t.original) << t.why;
        EXPECT_EQ(opened->loaded.contains(QStringLiteral("userId=")), t.identity) << t.why;
        // No item stays selected after its page has been opened.
        EXPECT_TRUE(list->indexPathsForSelectedItems().isEmpty()) << t.why;
    }

    // Without the host, a tap opens nothing.
    bar->setResponderVC(nullptr);
    // Item 1 has a valid address of the shop itself, so only the missing host can explain why
    // nothing opens.
    tapItem(list, 1);
    EXPECT_FALSE(takeOpenedPage());
}

// Item widths follow the name but never fall below 36, and the height is that of the list, 39.
TEST_F(QXEquipmentCategoryHeaderViewTest, SizesItemsByTheirTextAndShowsNothingWithoutCategories)
{
    auto *bar = place(new QXEquipmentCategoryHeaderView, QRect(0, 100, 375, 40));
    bar->setCategories({});
    QApplication::processEvents();
    EXPECT_EQ(bar->collectionView()->numberOfItemsInSection(0), 0) << "not even the front page";

    const QString longName = QString::fromUtf8("户外炊具与餐具");
    bar->setCategories({moduleCellsCategory(1, QStringLiteral("A")), moduleCellsCategory(2, longName)});
    QApplication::processEvents();
    platform::CollectionView *list = bar->collectionView();
    ASSERT_EQ(list->numberOfItemsInSection(0), 3);
    // The expected width is measured here with a 16-pixel font, wrapped in a 300 by 100 box. The
    // bar has to measure the same way, or the exact comparison below fails.
    QFont measure;
    measure.setPixelSize(16);
    const double longWidth = QFontMetricsF(measure).boundingRect(QRectF(0, 0, 300, 100), Qt::TextWordWrap, longName).width();
    // Guards the test's own data: if the long name fitted into 36 points, both sizes would be the
    // minimum and nothing would show that text sets the width.
    ASSERT_GT(longWidth, 36);
    EXPECT_EQ(bar->sizeForItemAtIndexPath(list, {0, 1}), QSizeF(36, 39)) << "a short name gets the least width";
    EXPECT_EQ(bar->sizeForItemAtIndexPath(list, {0, 2}), QSizeF(longWidth, 39));
    // Two categories and the front page are items 0 to 2, so index 3 must give a zero size instead
    // of reaching past the list.
    EXPECT_EQ(bar->sizeForItemAtIndexPath(list, {0, 3}), QSizeF(0, 0)) << "past the last item";

    // From another thread the list reaches the bar on the main thread.
    const QList<ProductCategoryPtr> later = {moduleCellsCategory(3, QStringLiteral("B"))};
    // The main thread is blocked in join() while the other one runs, so setCategories() must hand
    // the list over without waiting for the main thread, or both would wait for ever. The list
    // takes effect only once waitUntil() lets events run.
    std::thread([bar, later] { bar->setCategories(later); }).join();
    ASSERT_TRUE(waitUntil([&] { return bar->categories().size() == 1; }));
    // One category plus the front page.
    EXPECT_EQ(list->numberOfItemsInSection(0), 2);
}

// ---- category cells

using QXEquipmentCategoryCellTest = ModuleCellsTest;

// This list has no front-page item, so item i is article i. Item 0 is the large card and the
// others fill columns of two, from top to bottom.
TEST_F(QXEquipmentCategoryCellTest, InformationCellShowsTheFirstArticleLargeAndTheOthersTwoToAColumn)
{
    QList<ArticleInfoPtr> articles = {
        moduleCellsArticle(11, QString::fromUtf8("徒步鞋怎么选"), QString::fromUtf8("从鞋底、鞋面到防水膜，一篇讲清楚徒步鞋的门道。")),
        moduleCellsArticle(12, QString::fromUtf8("帐篷评测"), QString::fromUtf8("三款双人帐篷实测对比。")),
        moduleCellsArticle(13, QString::fromUtf8("睡袋温标"), QString::fromUtf8("舒适温度与极限温度的区别。")),
        moduleCellsArticle(14, QString::fromUtf8("头灯亮度"), QString::fromUtf8("流明不是越高越好。")),
        moduleCellsArticle(15, QString::fromUtf8("登山杖"), QString::fromUtf8("碳纤维还是铝合金？"),
                           QStringLiteral("https://partner.example/poles")),
    };
    auto *cell = place(new QXEquipmentCategoryInformationCell, QRect(0, 100, 375, 170));
    cell->setResponderVC(root);
    cell->setDataSource(articles);
    QApplication::processEvents();
    platform::CollectionView *list = cell->categoryView();
    ASSERT_EQ(list->geometry(), QRect(10, 10, 355, 150)) << "inset 10 points on every side";
    ASSERT_EQ(list->numberOfItemsInSection(0), 5);

    // (355 - 5) / 2 is 175, and (150 - 5) / 2 is 72.5, floored to 72. The second small card
    // therefore starts at 77 and ends at 149, one point short of the list's 150.
    const double w = std::floor((355 - 5) / 2.0);
    const double h = std::floor((150 - 5) / 2.0);
    EXPECT_EQ(list->frameForItemAtIndexPath({0, 0}), QRectF(0, 0, w, 150));
    // Two columns of two beside the large card, 5 points apart.
    EXPECT_EQ(list->frameForItemAtIndexPath({0, 1}), QRectF(w + 5, 0, w, h));
    EXPECT_EQ(list->frameForItemAtIndexPath({0, 2}), QRectF(w + 5, h + 5, w, h));
    // The third column starts at 2 * 180 = 360, beyond the list's width of 355, so the last two
    // articles must be scrolled to before they can be tapped.
    EXPECT_EQ(list->frameForItemAtIndexPath({0, 3}), QRectF(2 * (w + 5), 0, w, h));
    EXPECT_EQ(list->frameForItemAtIndexPath({0, 4}), QRectF(2 * (w + 5), h + 5, w, h));

    auto *large = qobject_cast<QXEvaluatinglargeCell *>(list->cellForItemAtIndexPath({0, 0}));
    ASSERT_TRUE(large);
    EXPECT_EQ(large->articleInfo(), articles[0]);
    auto *small = qobject_cast<QXEvaluatingCell *>(list->cellForItemAtIndexPath({0, 1}));
    ASSERT_TRUE(small);
    // The cast above would also accept a class derived from QXEvaluatingCell, so this line rules
    // out the large kind.
    EXPECT_FALSE(qobject_cast<QXEvaluatinglargeCell *>(small));
    EXPECT_EQ(small->titleButton()->text(), articles[1]->title);
    EXPECT_EQ(small->textLabel()->text(), articles[1]->content);
    // Waits for the picture, so that the rendered image shows the card with it.
    ASSERT_TRUE(waitUntil([&] { return !large->thumbImageView()->image().isNull(); }));
    renderToPng(*cell, QStringLiteral("ModuleCells/QXEquipmentCategoryInformationCell"));

    tapItem(list, 2);
    auto opened = takeOpenedPage();
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->original, articles[2]->url);
    tapItem(list, 4);
    opened = takeOpenedPage();
    ASSERT_TRUE(opened);
    // Compares the loaded address and not the original one: equality shows that nothing was added
    // to a partner's link.
    EXPECT_EQ(opened->loaded, articles[4]->url) << "a partner's article opens without the user's identity";
}

// Setting the data source reloads the inner list only if the sequence of record pointers differs
// from the one held. The cell must still report the given list either way.
TEST_F(QXEquipmentCategoryCellTest, ReloadsTheInnerListOnlyForAnotherList)
{
    const QList<ProductCategoryPtr> categories = {moduleCellsCategory(1, QStringLiteral("a")),
                                                  moduleCellsCategory(2, QStringLiteral("b")),
                                                  moduleCellsCategory(3, QStringLiteral("c"))};
    auto *cell = place(new QXEquipmentCategorySaleCell, QRect(0, 100, 375, 200));
    cell->setDataSource(categories);
    ASSERT_EQ(cell->reloadCount(), 1);

    struct Case { QList<ProductCategoryPtr> list; bool reloads; const char *why; };
    // The rows depend on each other: each list is compared with the one set by the row before, so
    // they cannot be reordered freely. The row with a fresh record has the same id and name as an
    // old one and still reloads, because identity counts and not content.
    const Case cases[] = {
        {categories, false, "the same list again"},
        {{categories[0], categories[1], categories[2]}, false, "a new list of the same records"},
        {{categories[2], categories[1], categories[0]}, true, "the same records in another order"},
        {{categories[2], categories[1], categories[0]}, false, "that order again"},
        {{moduleCellsCategory(1, QStringLiteral("a")), categories[1], categories[0]}, true, "an equal-looking new record"},
        {{}, true, "an empty list"},
    };
    for (const Case &c : cases) {
        // The counter is cumulative, so each row checks its difference.
        const int before = cell->reloadCount();
        cell->setDataSource(c.list);
        EXPECT_EQ(cell->reloadCount() - before, c.reloads ? 1 : 0) << c.why;
        // Comparing lists of shared pointers compares addresses, so this holds only for the very
        // same records in the same order.
        EXPECT_EQ(cell->dataSource(), c.list) << c.why;
        EXPECT_EQ(cell->categoryView()->numberOfItemsInSection(0), c.list.size()) << c.why;
    }
}

// Lays out eight tiles in three columns, so the third row holds two and is reached by scrolling.
TEST_F(QXEquipmentCategoryCellTest, SaleCellShowsThreeCategoriesToARowAndTwoRowsToItsHeight)
{
    const char *names[] = {"鞋", "衣", "帐篷", "睡袋", "背包", "头灯", "炉具", "手杖"};
    QList<ProductCategoryPtr> categories;
    for (int i = 0; i < 8; ++i)
        categories.append(moduleCellsCategory(200 + i, QString::fromUtf8(names[i])));
    const QSizeF size = QXEquipmentCategoryCell::itemSizeForModuleType(EquipModuleTypeCategories, 375, 375);
    EXPECT_EQ(size, QSizeF(375, 202.5));
    // toSize() rounds to whole points, so the height of 202.5 becomes 203. The grid sizes below
    // are therefore taken from the list as laid out, not from the nominal size.
    auto *cell = place(new QXEquipmentCategorySaleCell, QRect(QPoint(0, 100), size.toSize()));
    cell->setResponderVC(root);
    cell->setDataSource(categories);
    QApplication::processEvents();
    platform::CollectionView *list = cell->categoryView();
    ASSERT_EQ(list->numberOfItemsInSection(0), 8);
    EXPECT_FALSE(list->bounces());

    // Columns touch and rows are 5 points apart, so only the height calculation takes a gap off.
    // Flooring keeps three tiles within the width.
    const double w = std::floor(list->width() / 3.0);
    const double h = std::floor((list->height() - 5) / 2.0);
    for (int i = 0; i < 8; ++i) {
        const QRectF frame = list->frameForItemAtIndexPath({0, i});
        EXPECT_EQ(frame.size(), QSizeF(w, h)) << i;
        // Integer division gives the row and the remainder the column: tile 7 is in row 2, column
        // 1.
        EXPECT_NEAR(frame.top(), (i / 3) * (h + 5), 0.001) << i;
        EXPECT_NEAR(frame.left(), (i % 3) * w, 0.001) << i;
    }
    // The third row starts at 2h + 10. Flooring costs 2h at most one point of the height less 5,
    // so that start lies at least 4 points below the list's end.
    EXPECT_GE(list->frameForItemAtIndexPath({0, 6}).top(), list->height() - 5) << "the third row lies below the cell";
    EXPECT_GT(list->contentSize().height(), list->height());
    auto *tile = qobject_cast<QXSingleImageCell *>(list->cellForItemAtIndexPath({0, 4}));
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->category(), categories[4]);
    ASSERT_TRUE(waitUntil([&] { return !tile->thumbImageView()->image().isNull(); }));
    renderToPng(*cell, QStringLiteral("ModuleCells/QXEquipmentCategorySaleCell"));

    tapItem(list, 4);
    const auto opened = takeOpenedPage();
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->original, categories[4]->url);
}

// The strip adds one more item after the products, so five products make six items. Its link comes
// from the module, which the cell gets separately from the products.
TEST_F(QXEquipmentCategoryCellTest, ProductStripEndsInAMoreItemAndOpensMoreWhenPulledPastItsEnd)
{
    QList<EquipmentProductPtr> products;
    for (int i = 0; i < 5; ++i)
        products.append(moduleCellsProduct(300 + i, QString::fromUtf8("轻量冲锋衣 %1 号").arg(i + 1), 199.5f + i));
    auto module = std::make_shared<EquipModule>();
    module->type = EquipModuleTypeProducts;
    module->moreUrl = QStringLiteral("https://www.pendari.app/store/new_goods.htm");
    auto *cell = place(new QXEquipmentCategoryProductCell, QRect(0, 100, 375, 170));
    cell->setResponderVC(root);
    cell->setModule(module);
    cell->setDataSource(products);
    QApplication::processEvents();
    platform::CollectionView *list = cell->categoryView();
    ASSERT_EQ(list->geometry(), QRect(0, 0, 375, 170)) << "the strip fills the cell";
    ASSERT_EQ(list->numberOfItemsInSection(0), 6);
    EXPECT_EQ(list->frameForItemAtIndexPath({0, 0}), QRectF(0, 0, 120, 170));
    // Each product takes 120 points plus a gap of 1, which puts the more item at 5 * 121 = 605.
    EXPECT_EQ(list->frameForItemAtIndexPath({0, 1}).left(), 121) << "one point between items";
    EXPECT_EQ(list->frameForItemAtIndexPath({0, 5}).size(), QSizeF(40, 170));
    ASSERT_TRUE(qobject_cast<QXSaleProductCell *>(list->cellForItemAtIndexPath({0, 0})));
    // The tile is fetched again at each poll, so the wait does not hold on to a cell that the list
    // might replace meanwhile.
    ASSERT_TRUE(waitUntil([&] {
        auto *tile = qobject_cast<QXSaleProductCell *>(list->cellForItemAtIndexPath({0, 0}));
        return tile && !tile->thumbImageView()->image().isNull();
    }));
    renderToPng(*cell, QStringLiteral("ModuleCells/QXEquipmentCategoryProductCell"));

    // A tile and its cart button open the product.
    tapItem(list, 1);
    auto opened = takeOpenedPage();
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->original, products[1]->url);
    auto *tile = qobject_cast<QXSaleProductCell *>(list->cellForItemAtIndexPath({0, 1}));
    ASSERT_TRUE(tile);
    // Relies on the tapItem() call above having left item 1 in view, since this tap does no
    // scrolling of its own.
    ui_testing::tap(window.get(), ui_testing::centreInWindow(tile->saleButton()));
    opened = takeOpenedPage();
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->original, products[1]->url);

    // The more item stands at the end.
    tapItem(list, 5);
    auto *more = qobject_cast<QXProductMoreCell *>(list->cellForItemAtIndexPath({0, 5}));
    ASSERT_TRUE(more);
    EXPECT_EQ(more->textLabel()->text().remove(QLatin1Char('\n')), QString::fromUtf8("查看更多"));
    // Four characters with a break between each pair make three line breaks, which is why they are
    // removed for the comparison above.
    EXPECT_EQ(more->textLabel()->text().count(QLatin1Char('\n')), 3) << "one character to a line";
    renderToPng(*cell, QStringLiteral("ModuleCells/QXEquipmentCategoryProductCell-end"));
    // The tap's page has stayed on the stack while the cell was checked and rendered; it is taken
    // only now.
    opened = takeOpenedPage();
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->original, module->moreUrl);

    // Pulled past the end and let go: 25 points opens the module's page, 15 does not.
    const double end = list->contentSize().width() - list->width();
    ASSERT_GT(end, 0);
    struct Pull { double beyond; bool opens; };
    // The two distances lie on either side of the limit, so the test allows a limit between 15 and
    // 25 without fixing it.
    for (const Pull &pull : {Pull{15, false}, Pull{25, true}}) {
        // Each pull starts from rest at the exact end, since the previous one moved the list.
        list->setContentOffset(QPointF(end, 0), false);
        QApplication::processEvents();
        const QPoint from = list->mapTo(window.get(), QPoint(300, 85));
        // The finger moves left, which pushes the offset past the end by the pulled distance;
        // drag() includes the release that decides whether the page opens.
        ui_testing::drag(window.get(), from, from - QPointF(pull.beyond, 0));
        QApplication::processEvents();
        opened = takeOpenedPage();
        EXPECT_EQ(opened.has_value(), pull.opens) << pull.beyond;
        if (opened) {
            EXPECT_EQ(opened->original, module->moreUrl);
        }
    }

    // Without a module (or its link) the more item opens nothing.
    cell->setModule(nullptr);
    // The more item is still there, as the products were not touched; only its link is gone.
    tapItem(list, 5);
    EXPECT_FALSE(takeOpenedPage());
}

// Uses the same tap on the same item before and after the end, so the clock is the only thing that
// differs.
TEST_F(QXEquipmentCategoryCellTest, TimelimitCellOpensProductsOnlyWhileTheOfferRuns)
{
    QList<EquipmentProductPtr> products;
    for (int i = 0; i < 4; ++i)
        products.append(moduleCellsProduct(400 + i, QString::fromUtf8("羽绒睡袋 %1").arg(i + 1), 299.0f + i * 10));
    // Taken from the test clock and not the system's, so that advancing that clock can carry it
    // past the end.
    const QDateTime end = platform::Clock::now().addSecs(3600);
    auto *cell = place(new QXEquipmentCategoryTimelimitCell, QRect(0, 100, 375, 170));
    cell->setResponderVC(root);
    // Given before the products, and each tile is expected to carry it, as the check on the first
    // tile shows.
    cell->setExpireDate(end);
    cell->setDataSource(products);
    QApplication::processEvents();
    platform::CollectionView *list = cell->categoryView();
    ASSERT_EQ(list->geometry(), QRect(0, 0, 375, 170));
    ASSERT_EQ(list->numberOfItemsInSection(0), 4) << "no more item in an offer";
    // The same 120-point tiles with a gap of 1 as in the product strip.
    EXPECT_EQ(list->frameForItemAtIndexPath({0, 1}), QRectF(121, 0, 120, 170));
    auto *tile = qobject_cast<QXBenefitProductCell *>(list->cellForItemAtIndexPath({0, 0}));
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->expireDate(), end);
    ASSERT_TRUE(waitUntil([&] { return !tile->thumbImageView()->image().isNull(); }));
    renderToPng(*cell, QStringLiteral("ModuleCells/QXEquipmentCategoryTimelimitCell"));

    tapItem(list, 2);
    const auto opened = takeOpenedPage();
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->original, products[2]->url);

    // Once the clock has passed the end, a tap says so and opens nothing.
    platform::Clock::advance(3601);
    tapItem(list, 2);
    EXPECT_FALSE(takeOpenedPage());
    // The message is looked up on the root's view, the page of the responder the cell was given.
    EXPECT_EQ(testing_support::lastShownMessage(root->view()), QXTimelimitLogic::endedMessage());

    // The same for an offer whose end the host never gave.
    auto *unknown = place(new QXEquipmentCategoryTimelimitCell, QRect(0, 300, 375, 170));
    unknown->setResponderVC(root);
    unknown->setDataSource(products);
    QApplication::processEvents();
    tapItem(unknown->categoryView(), 0);
    EXPECT_FALSE(takeOpenedPage());
}

// The second argument is the available width and sets the cell's width; the screen width changes
// only the height, and in these rows only for categories.
TEST_F(QXEquipmentCategoryCellTest, HomePageSizesByModuleType)
{
    struct Case { int type; double screen; QSizeF size; };
    // Both category heights equal half the screen width plus 15: 187.5 + 15 = 202.5 and 207 + 15 =
    // 222. The last two types expect a default QSizeF, which is the invalid size -1 by -1 and not
    // 0 by 0.
    const Case cases[] = {
        {EquipModuleTypeArticles, 375, {375, 170}},
        {EquipModuleTypeLimitedOffer, 375, {375, 170}},
        {EquipModuleTypeProducts, 375, {375, 170}},
        {EquipModuleTypeCategories, 375, {375, 202.5}},
        {EquipModuleTypeCategories, 414, {375, 222}},
        {EquipModuleTypeKnowledge, 375, {}},
        {EquipModuleTypeHotReports, 375, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(QXEquipmentCategoryCell::itemSizeForModuleType(c.type, 375, c.screen), c.size) << c.type << " " << c.screen;
}

// ---- article cells

using QXEvaluatingCellTest = ModuleCellsTest;

// Checks the small and the large card with the same article, whose text is too long for either,
// then the large card again as it is reused for poorer articles.
TEST_F(QXEvaluatingCellTest, CardsPlaceTheirPictureAndTextAsTheirKindSays)
{
    struct Width { double screen; double picture; };
    // The picture scales as 44/375 of the screen width: 414 * 44 / 375 = 48.576.
    for (const Width &w : {Width{375, 44}, Width{414, 48.576}, Width{320, 320 * 44 / 375.0}})
        EXPECT_NEAR(QXEvaluatingCell::pictureWidthForScreenWidth(w.screen), w.picture, 1e-9) << w.screen;

    const ArticleInfoPtr article = moduleCellsArticle(
        21, QString::fromUtf8("两季帐篷的选择"),
        QString::fromUtf8("轻量化与抗风性之间的取舍：杆材、面料、营绳与地钉，每一样都影响你在山里的一夜。再多写一些，让它足够长，长到超过允许的高度。"));
    // 175 by 72 is the size the information cell gives its small cards.
    auto *small = place(new QXEvaluatingCell, QRect(0, 100, 175, 72));
    small->setArticleInfo(article);
    EXPECT_EQ(small->thumbImageView()->fileId(), 21);
    // The picture stands at the right edge over the full height, from x 131. The title below gets
    // the remaining 131 less 10 on each side, which is 111.
    EXPECT_EQ(small->thumbImageView()->geometry(), QRect(175 - 44, 0, 44, 72));
    EXPECT_EQ(small->titleButton()->geometry(), QRect(10, 10, 175 - 44 - 20, 16));
    // Title top 10, height 16 and a gap of 5 make 31.
    EXPECT_EQ(small->textLabel()->y(), 31);
    EXPECT_LE(small->textLabel()->height(), 39) << "at most three lines of 13 points";

    // The first item of a block 170 high: 150 high, picture across the lower half.
    auto *large = place(new QXEvaluatinglargeCell, QRect(0, 200, 175, 150));
    large->setArticleInfo(article);
    EXPECT_EQ(large->thumbImageView()->geometry(), QRect(0, 75, 175, 75));
    EXPECT_EQ(large->titleButton()->geometry(), QRect(10, 10, 155, 16));
    EXPECT_EQ(large->textLabel()->pos(), QPoint(10, 31));
    // Starting at 31, a height of 44 ends at 75, exactly where the picture begins, so even a long
    // text cannot cover it.
    EXPECT_LE(large->textLabel()->height(), 44);
    // Keeps the limit above from being met by a label that shows nothing.
    EXPECT_GT(large->textLabel()->height(), 0);
    EXPECT_LE(large->textLabel()->width(), 155);

    // An article without text leaves the line empty; a null one empties the card.
    const ArticleInfoPtr bare = moduleCellsArticle(22, QString::fromUtf8("只有标题"), {});
    // The card still holds the long text, so this also checks that reuse clears what the last
    // article left.
    large->setArticleInfo(bare);
    EXPECT_TRUE(large->textLabel()->text().isEmpty());
    large->setArticleInfo(nullptr);
    EXPECT_TRUE(large->titleButton()->text().isEmpty());
    // File id 0 means that no picture is set, so the previous article's picture is dropped as
    // well.
    EXPECT_EQ(large->thumbImageView()->fileId(), 0);
}

using QXEquipmentKnowledgeCellTest = ModuleCellsTest;

// Title and text are both longer than the cell can show, so the limits below are really put to
// work.
TEST_F(QXEquipmentKnowledgeCellTest, ShowsTheTaggedArticleAndHandsTheMoreButtonToThePage)
{
    // The larger size starts just above 350: 350 still gives 12 and 351 gives 13.
    for (const auto &[screen, points] : {std::pair{320.0, 12.0}, std::pair{350.0, 12.0}, std::pair{351.0, 13.0}, std::pair{375.0, 13.0}})
        EXPECT_EQ(QXEquipmentKnowledgeCell::textPointSizeForScreenWidth(screen), points) << screen;

    const ArticleInfoPtr article = moduleCellsArticle(
        31,
        QString::fromUtf8("冬季登山如何保暖：分层穿衣的三层原则，从排汗层到保暖层再到防护层，以及更多更多的细节"),
        QString::fromUtf8("排汗层贴身，保暖层蓄热，外层防风防水。每一层都有讲究，选错一层，整套都会失效。这里还有很长的一段文字。"));
    auto *cell = place(new QXEquipmentKnowledgeCell, QRect(0, 100, 375, QXEquipmentKnowledgeCell::kHeight));
    cell->setArticleInfo(article);
    QApplication::processEvents();

    EXPECT_EQ(cell->thumbImageView()->geometry(), QRect(10, 10, 105, 80));
    EXPECT_EQ(cell->tipLabel()->text(), QString::fromUtf8("装备知识"));
    EXPECT_EQ(cell->tipBackgroundView()->geometry().topLeft(), QPoint(10, 10));
    EXPECT_LE(cell->tipBackgroundView()->width(), 105);
    // From x 305 to 365, which leaves 10 points at the right edge.
    EXPECT_EQ(cell->moreButton()->geometry(), QRect(375 - 70, 2, 60, 36));
    EXPECT_LE(cell->titleLabel()->height(), 48) << "never taller than three lines";
    // The picture's left inset of 10, its width of 105 and another 10.
    EXPECT_EQ(cell->titleLabel()->x(), 125);
    // The text starts at 40 or lower even under a short title, which keeps it clear of the more
    // button, whose lower edge is at 38.
    EXPECT_GE(cell->detailTextLabel()->y(), 40);
    EXPECT_GE(cell->detailTextLabel()->y(), cell->titleLabel()->geometry().bottom()) << "the text starts below the title";
    // QRect::bottom() is the last row inside the rectangle, one less than the true edge, so 1 is
    // added on both sides. The picture's edge is 10 + 80 = 90.
    EXPECT_LE(cell->detailTextLabel()->geometry().bottom() + 1, cell->thumbImageView()->geometry().bottom() + 1)
        << "the text never reaches below the picture";
    EXPECT_EQ(cell->detailTextLabel()->font().pixelSize(), 13);
    ASSERT_TRUE(waitUntil([&] { return !cell->thumbImageView()->image().isNull(); }));
    renderToPng(*cell, QStringLiteral("ModuleCells/QXEquipmentKnowledgeCell"));

    // Without an action the button does nothing; with one it gets the pressed button.
    ui_testing::tap(window.get(), ui_testing::centreInWindow(cell->moreButton()));
    QList<QAbstractButton *> pressed;
    // The action captures the list by reference, so the list has to live for as long as the button
    // may be pressed.
    cell->setMoreButtonDidPressed([&pressed](QAbstractButton *button) { pressed.append(button); });
    ui_testing::tap(window.get(), ui_testing::centreInWindow(cell->moreButton()));
    // Exactly one entry: the earlier press was dropped, not kept for the action set later.
    EXPECT_EQ(pressed, QList<QAbstractButton *>{cell->moreButton()});
}

} // namespace
