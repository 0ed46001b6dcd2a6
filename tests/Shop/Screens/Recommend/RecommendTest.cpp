/*
 * Drives the recommended products card as a user meets it, over a navigation stack in a test
 * window. Products go in through the shop's route or straight through the card's static opener,
 * and taps are sent to the window at positions worked out from the live layout. The results are
 * read from the host view's direct children, from the callbacks and from the web page left on top
 * of the stack. Card, dimming and pages are real widgets, so events have to be processed after a
 * tap before the outcome is checked. The fixture points the server settings at test values and
 * takes the route handlers out again at the end.
 */
#include "Platform/UI/UiTestSupport.h"

#include "Controls/Buttons/KRButton.h"
#include "Controls/Popups/QXPopupView.h"
#include "Controls/Style/Palette.h"
#include "Controls/Views/ImageViewRemoteImage.h"
#include "Core/Network/NSParameterHelper.h"
#include "Controls/Views/KRImageView.h"
#include "Controls/WebPage/QWebViewController.h"
#include "Core/Network/ServerEnvironment.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/ViewUtilities.h"
#include "Shop/ShopRoutes.h"
#include "Shop/Services/Model/QXProductInfo.h"
#include "Shop/Screens/Recommend/QXProductInfoCell.h"
#include "Shop/Screens/Recommend/QXRecommendProductView.h"
#include "support/TestUtilities.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>

using testing_support::renderToPng;

namespace {

// The trailing slash belongs to the value, because the shop's home path is joined to it without
// one of its own.
const QString kRecommendWebBase = QStringLiteral("https://www.pendari.app/");

// A product photo stand-in: a coloured pack on a white ground.
QImage recommendPicture(QColor body)
{
    QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
    image.fill(Palette::color(PaletteRole::Surface));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Palette::color(PaletteRole::FillLight));
    p.drawEllipse(QRectF(30, 160, 140, 20));
    p.setBrush(body);
    p.drawRoundedRect(QRectF(56, 40, 88, 124), 16, 16);
    p.setBrush(Palette::color(PaletteRole::TextSubtle));
    p.drawRoundedRect(QRectF(72, 100, 56, 36), 6, 6);
    return image;
}

// The id also serves as picture id and as the number in the page address, so an opened page can be
// traced back to its product. With withPicture off nothing is cached, and the tile's picture
// cannot load.
QXProductInfoPtr recommendProduct(qint64 id, const QString &name, float price, float originPrice, bool withPicture = true)
{
    auto product = std::make_shared<QXProductInfo>();
    product->productId = id;
    product->picId = id;
    product->productName = name;
    product->price = price;
    product->originPrice = originPrice;
    product->productUrl = QStringLiteral("https://www.pendari.app/store/item_%1.htm").arg(id);
    if (withPicture) {
        // The colour is picked by the remainder of the id, so ids must not be negative. Ids 1 and
        // 5 both give remainder 1 and share a colour, while 4 gives the first entry.
        const QColor bodies[] = {Palette::color(PaletteRole::Brand), Palette::color(PaletteRole::Price), Palette::color(PaletteRole::Link), Palette::color(PaletteRole::BrandPale)};
        // The picture is cached under the cell's own spec constant, so the tile asks for this very
        // request and finds it.
        ImageViewRemoteImage::loader().cacheImage(recommendPicture(bodies[id % 4]),
                                                  NSParameterHelper::fileRequestForID(id, QXProductInfoCell::kPictureSpec));
    }
    return product;
}

// Five products are more than the three the card shows side by side, so the list has something to
// scroll to. Item n holds the product with id n + 1, which the page addresses below rely on.
QList<QXProductInfoPtr> recommendFiveProducts()
{
    return {recommendProduct(1, QStringLiteral("轻量登山杖 碳纤维 三节"), 99.9f, 129.5f),
            recommendProduct(2, QStringLiteral("防水冲锋衣 男款"), 399, 599),
            recommendProduct(3, QStringLiteral("头灯 300 流明"), 59.5f, 79),
            recommendProduct(4, QStringLiteral("速干T恤"), 49, 69),
            recommendProduct(5, QStringLiteral("户外水壶 1L"), 35, 45)};
}

// The card over a phone-sized navigation stack, opened as the outing screen opens it: through
// the route, with the shop's routes installed.
class RecommendTest : public UiTest, protected ui_testing::ScreenStack
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        platform::UserDefaults::standardUserDefaults().setObject(kRecommendWebBase, kWebBaseUrlSetting);
        // A picture not in the cache fails on a closed loopback port instead of going out.
        platform::UserDefaults::standardUserDefaults().setObject(QStringLiteral("http://127.0.0.1:9/"),
                                                                 kDownloadBaseUrlSetting);
        ShopRoutes::install();
        showScreenStack();
        root->setTitle(QStringLiteral("活动详情"));
        auto *text = new QLabel(QStringLiteral("周末徒步：香山环线 12 公里\n集合：北宫门 8:00"), root->view());
        text->setGeometry(20, 90, 335, 60);
        text->show();
        platform::setBackgroundColor(root->view(), Palette::color(PaletteRole::Surface));
    }
    // The routes object is shared by the whole process. Replacing its handlers with empty ones
    // keeps later tests from calling handlers installed here, and this happens only after the
    // screens that could use them are closed.
    void TearDown() override
    {
        closeScreenStack();
        ShopRoutes::shared().showRecommendedProducts.install({});
        ShopRoutes::shared().payWebStoreOrder.install({});
        UiTest::TearDown();
    }

    // The card and its dimming are placed in the navigation controller's view, not in the root
    // screen's, which is how they can cover the navigation bar as well.
    QWidget *host() const { return navigation->view(); }
    QXRecommendProductView *shownCard() const
    {
        // Only direct children are searched, because the card is put straight into the host. Null
        // means that no card is open, which the tests use to tell that it has been closed.
        const auto cards = host()->findChildren<QXRecommendProductView *>(Qt::FindDirectChildrenOnly);
        return cards.isEmpty() ? nullptr : cards.first();
    }
    QXRecommendProductView *showThroughRoute(const QList<QXProductInfoPtr> &products)
    {
        // The route returns no card, so the host is searched for it once pending events have run.
        ShopRoutes::shared().showRecommendedProducts(root, products);
        QApplication::processEvents();
        return shownCard();
    }

    // The page pushed since the last call (taken off again): the address as given.
    std::optional<QString> takeOpenedPage()
    {
        // The cast gives null when the top screen is not a web page, for example when the stack is
        // back at its root, and that is reported as no address.
        auto *page = qobject_cast<QWebViewController *>(navigation->topViewController());
        if (!page)
            return std::nullopt;
        // The address is copied before the pop, as the page may be gone afterwards. Popping
        // without animation brings the stack back to where the next card can be opened.
        const QString address = page->originalUrl();
        EXPECT_TRUE(page->auth()) << "the store's pages know the user";
        navigation->popViewController(false);
        QApplication::processEvents();
        return address;
    }

    void tapItem(QXRecommendProductView *card, int item)
    {
        platform::CollectionView *list = card->productCollectionView();
        // Item frames are in content coordinates, so the scroll offset is subtracted to get a
        // point inside the list before mapping it to the window. The item has to be scrolled into
        // view, or the tap would land elsewhere.
        const QPointF centre = list->frameForItemAtIndexPath({0, item}).center() - list->contentOffset();
        ui_testing::tap(window.get(), list->mapTo(window.get(), centre.toPoint()));
        QApplication::processEvents();
    }
};

} // namespace

TEST_F(RecommendTest, SlidesToTheMiddleOverTheDimmedScreenWithThreeProductsSideBySide)
{
    QXRecommendProductView *card = showThroughRoute(recommendFiveProducts());
    ASSERT_TRUE(card);
    // On the navigation view, over the bar too, centred: (375 − 60) × (315 + 60).
    EXPECT_EQ(card->geometry(), QRect(30, (667 - 375) / 2, 315, 375));
    QXPopupBackdrop *dimming = card->backgroundView();
    EXPECT_EQ(dimming->parentWidget(), host());
    EXPECT_EQ(dimming->geometry(), host()->rect());
    EXPECT_DOUBLE_EQ(dimming->alpha(), 0.6);
    EXPECT_EQ(dimming->color(), QColor(Qt::black));
    EXPECT_TRUE(dimming->isVisible());
    // Qt paints sibling widgets in the order of the children list, so a later index means lying on
    // top.
    EXPECT_GT(host()->children().indexOf(card), host()->children().indexOf(dimming)) << "the card lies over the dimming";

    platform::CollectionView *list = card->productCollectionView();
    EXPECT_EQ(list->numberOfItemsInSection(0), 5);
    const QRectF first = list->frameForItemAtIndexPath({0, 0});
    // The width is an exact third and may be fractional. Dividing whole numbers would lose part of
    // a pixel for each tile and leave a gap at the right end.
    EXPECT_DOUBLE_EQ(first.width(), list->width() / 3.0);
    EXPECT_DOUBLE_EQ(first.height(), list->height());
    EXPECT_EQ(list->indexPathsForVisibleItems().size(), 3) << "three at a time; the rest scroll in";
    // Tiles touch without spacing; the visible gap comes from the inset of 2 inside each cell.
    EXPECT_DOUBLE_EQ(list->frameForItemAtIndexPath({0, 1}).left(), first.right());

    auto *cell = qobject_cast<QXProductInfoCell *>(list->cellForItemAtIndexPath({0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->reuseIdentifier(), QStringLiteral("productCell"));
    EXPECT_EQ(cell->nameLabel()->text(), QStringLiteral("轻量登山杖 碳纤维 三节"));
    // Two decimals, as everywhere in the shop: 99.9 is not cut to 99.
    EXPECT_EQ(cell->priceLabel()->text(), QStringLiteral("¥99.90"));
    // The sign here is the narrow yen sign, not the full-width one of the other product tiles, so
    // expected texts cannot be shared between the two.
    EXPECT_EQ(cell->originPriceLabel()->text(), QStringLiteral("¥129.50"));
    EXPECT_TRUE(cell->originPriceLabel()->font().strikeOut());
    EXPECT_FALSE(cell->priceLabel()->font().strikeOut());
    EXPECT_EQ(cell->pictureView()->fileId(), 1);
    EXPECT_FALSE(cell->pictureView()->image().isNull());

    // The tile from its bounds inset by 2 (W × H): the foot holds the prices under a hairline.
    const QSize tile = cell->containerView()->size();
    EXPECT_EQ(cell->containerView()->geometry().topLeft(), QPoint(2, 2));
    EXPECT_EQ(tile.height(), cell->height() - 4);
    const int W = tile.width(), H = tile.height();
    // The price fills the left half of the foot after a margin of 5 and so ends at W / 2, where
    // the reference price can follow.
    EXPECT_EQ(cell->priceLabel()->geometry(), QRect(5, H - 16, W / 2 - 5, 16));
    EXPECT_EQ(cell->originPriceLabel()->geometry().top(), H - 16);
    // The line lies one pixel above the price row. The name runs from H - 48 to H - 18 and so ends
    // one pixel above the line.
    EXPECT_EQ(cell->separatorLine()->geometry().top(), H - 17);
    EXPECT_EQ(cell->nameLabel()->geometry(), QRect(5, H - 48, W - 10, 30));
    EXPECT_EQ(cell->pictureView()->geometry(), QRect(0, 0, W, H - 48));
    EXPECT_EQ(card->statusButton()->currentTitle(), QStringLiteral("报名成功"));

    renderToPng(*window, QStringLiteral("Shop/QXRecommendProductView"));
}

TEST_F(RecommendTest, NeedsAHostAndSizesItselfByTheScreen)
{
    bool called = false;
    // Both callbacks set the same flag, so it staying false shows that neither runs when there is
    // no host to open the card in.
    EXPECT_EQ(QXRecommendProductView::showProductRecommendViewInView(nullptr, recommendFiveProducts(),
                                                                      [&](int) { called = true; }, [&] { called = true; }),
              nullptr);
    EXPECT_FALSE(shownCard());
    EXPECT_FALSE(called);

    struct Size { double screen; QSizeF card; };
    // The card is 60 narrower than the screen and 60 higher than it is wide, so its height equals
    // the screen's width: 414 gives 354 × 414.
    for (const Size &s : {Size{320, {260, 320}}, Size{375, {315, 375}}, Size{414, {354, 414}}})
        EXPECT_EQ(QXRecommendProductView::cardSizeForScreenWidth(s.screen), s.card) << s.screen;

    // On a 320-point phone the card is 260 × 320 and comes to rest in the middle.
    window->resize(320, 568);
    QApplication::processEvents();
    QXRecommendProductView *card = showThroughRoute({recommendProduct(7, QStringLiteral("登山包 40L"), 1299.5f, 1599),
                                                     recommendProduct(8, QStringLiteral("睡袋"), 199, 259)});
    ASSERT_TRUE(card);
    EXPECT_EQ(card->geometry(), QRect(30, (568 - 320) / 2, 260, 320));
    // A tile a third of 240 wide: long prices get a smaller font rather than lose digits.
    auto *cell = qobject_cast<QXProductInfoCell *>(card->productCollectionView()->cellForItemAtIndexPath({0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->priceLabel()->text(), QStringLiteral("¥1299.50"));
    for (QLabel *label : {cell->priceLabel(), cell->originPriceLabel()}) {
        // A reference price may be hidden when there is no room, but one that is shown has to fit
        // its label in full. isVisibleTo() asks about the cell alone, whatever the state of the
        // window.
        if (label->isVisibleTo(cell)) {
            EXPECT_LE(QFontMetricsF(label->font()).horizontalAdvance(label->text()), label->width())
                << label->text().toStdString();
        }
    }
    EXPECT_TRUE(cell->priceLabel()->isVisibleTo(cell));
    // The right margin of 5 must hold even for the long price.
    EXPECT_LE(cell->priceLabel()->geometry().right(), cell->containerView()->width() - 5);
    EXPECT_TRUE(cell->originPriceLabel()->font().strikeOut());
    renderToPng(*window, QStringLiteral("Shop/QXRecommendProductView-320"));
}

TEST_F(RecommendTest, AChosenProductClosesTheCardFirstThenOpensItsPage)
{
    // The follow-up runs only once the card and the dimming have left the host.
    QList<int> chosen;
    bool goneFirst = false;
    // The static opener is called directly so that the test's own callback stands in for opening a
    // page and can look at the host at the moment it runs.
    QXRecommendProductView *card = QXRecommendProductView::showProductRecommendViewInView(
        host(), recommendFiveProducts(),
        [&](int index) {
            chosen.append(index);
            goneFirst = !shownCard() && host()->findChildren<QXPopupBackdrop *>(Qt::FindDirectChildrenOnly).isEmpty();
        },
        {});
    // The checks inside the callback search the host, so the card returned must first be the one
    // found there.
    ASSERT_EQ(shownCard(), card);
    tapItem(card, 1);
    EXPECT_EQ(chosen, QList<int>{1});
    EXPECT_TRUE(goneFirst);

    // Each close runs one follow-up: a second close while the first runs adds none.
    card = QXRecommendProductView::showProductRecommendViewInView(host(), recommendFiveProducts(),
                                                                  [&](int index) { chosen.append(index); }, {});
    // The three calls follow one another with no events processed between them, because they all
    // use the same card pointer. The first starts the close with index 2; the completion that
    // would add -1 must not run, which leaves 1 and 2 in the list.
    card->didSelectItemAtIndexPath(card->productCollectionView(), {0, 2});
    card->dismissWithCompletion([&] { chosen.append(-1); });
    card->moreButtonDidPressed();
    EXPECT_EQ(chosen, (QList<int>{1, 2}));
    QApplication::processEvents();

    // Through the route: the product's page, then the shop's web home, each with the user.
    card = showThroughRoute(recommendFiveProducts());
    ASSERT_TRUE(card);
    // Item 1 is the second product, so the page opened must be the one for id 2.
    tapItem(card, 1);
    EXPECT_FALSE(shownCard());
    EXPECT_EQ(takeOpenedPage(), std::optional<QString>(QStringLiteral("https://www.pendari.app/store/item_2.htm")));
    card = showThroughRoute(recommendFiveProducts());
    ASSERT_TRUE(card);
    // The page from the step before was popped when its address was taken, so what is found on top
    // after this tap comes from the button.
    ui_testing::tap(window.get(), ui_testing::centreInWindow(card->moreButton()));
    QApplication::processEvents();
    EXPECT_FALSE(shownCard());
    EXPECT_EQ(takeOpenedPage(), std::optional<QString>(kRecommendWebBase + QStringLiteral("store/mall.htm?newVersionFlag=1")));
}

TEST_F(RecommendTest, WithoutASelectBlockOrForAnIndexPastTheListTheCardStays)
{
    // Both callbacks are left empty, so a tap has nothing to report to and must not close the
    // card.
    QXRecommendProductView *card =
        QXRecommendProductView::showProductRecommendViewInView(host(), recommendFiveProducts(), {}, {});
    tapItem(card, 0);
    EXPECT_EQ(shownCard(), card);
    EXPECT_FALSE(card->isDismissing());
    EXPECT_TRUE(card->productCollectionView()->indexPathsForSelectedItems().isEmpty()) << "the tile is deselected";

    QList<int> chosen;
    // The callback is set before the list shrinks, so an empty record below proves the index check
    // and not a missing callback.
    card->selectProductBlock = [&](int index) { chosen.append(index); };
    // The list changed under the view: an index it no longer has is ignored.
    card->setProducts({recommendProduct(8, QStringLiteral("睡袋"), 199, 259)});
    // Index 3 was valid for the five products but lies past the end of the single one now held.
    card->didSelectItemAtIndexPath(card->productCollectionView(), {0, 3});
    EXPECT_TRUE(chosen.isEmpty());
    EXPECT_EQ(shownCard(), card);
    EXPECT_EQ(card->productCollectionView()->numberOfItemsInSection(0), 1);
}

TEST_F(RecommendTest, ATapOnTheDimmedAreaClosesTheCardAndThenTellsTheRatingPrompt)
{
    QXRecommendProductView *card = showThroughRoute(recommendFiveProducts());
    ASSERT_TRUE(card);
    QList<std::pair<qint64, qint64>> prompts;
    bool goneFirst = false;
    // The hook is set on the open card before any tap and records both its arguments and whether
    // the card had already left the host.
    card->ratingPromptHook = [&](qint64 type, qint64 typeId) {
        prompts.append({type, typeId});
        goneFirst = !shownCard();
    };

    // On the card's own ground (beside its buttons and list) nothing happens, whether the tap
    // reaches the card or the dimming view is asked about a point inside the card.
    const QPoint onCard = card->geometry().topLeft() + QPoint(8, 8);
    ui_testing::tap(window.get(), host()->mapTo(window.get(), onCard));
    card->backgroundViewTapped(QPointF(card->geometry().center()));
    QApplication::processEvents();
    EXPECT_EQ(shownCard(), card);
    EXPECT_TRUE(prompts.isEmpty());

    // Above the card, on the dimming.
    ui_testing::tap(window.get(), host()->mapTo(window.get(), QPoint(187, 40)));
    QApplication::processEvents();
    // Exactly one prompt is expected, so neither the earlier taps on the card nor a repeated close
    // may add another.
    EXPECT_EQ(prompts, (QList<std::pair<qint64, qint64>>{{1, 1}}));
    EXPECT_TRUE(goneFirst);
    EXPECT_FALSE(shownCard());
    EXPECT_TRUE(host()->findChildren<QXPopupBackdrop *>(Qt::FindDirectChildrenOnly).isEmpty());
}

TEST_F(RecommendTest, AProductWithoutItsPictureStillShowsItsTexts)
{
    // No picture in the file server's answer: the picture area stays empty.
    QXProductInfoCell cell;
    cell.resize(100, 200);
    // The texts are checked straight after the setter, so they must not wait for the picture. A
    // reference price of 0 is written out as a price and not left blank.
    cell.setProductInfo(recommendProduct(9, QStringLiteral("防晒帽"), 29.9f, 0, false));
    EXPECT_TRUE(cell.pictureView()->image().isNull());
    EXPECT_EQ(cell.nameLabel()->text(), QStringLiteral("防晒帽"));
    EXPECT_EQ(cell.priceLabel()->text(), QStringLiteral("¥29.90"));
    EXPECT_EQ(cell.originPriceLabel()->text(), QStringLiteral("¥0.00"));

    // Clearing the product must also reset the file id, or a reused tile would still refer to the
    // picture of the product before.
    cell.setProductInfo(nullptr);
    EXPECT_TRUE(cell.nameLabel()->text().isEmpty());
    EXPECT_TRUE(cell.priceLabel()->text().isEmpty());
    EXPECT_EQ(cell.pictureView()->fileId(), 0);
}
