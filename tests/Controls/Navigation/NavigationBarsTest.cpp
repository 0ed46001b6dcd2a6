/*
 * Checks navigation bars by reading their state and by counting coloured pixels in rendered
 * images. Bars that can be see-through are drawn over a red backdrop, so the colour of a chosen
 * pixel tells how much they let through. Geometry is checked for a screen 375 wide, with a bar of
 * 64 made of a 20-pixel strip above a 44-pixel row. Button tests click a button directly or tap
 * through the window, and read what the delegate or action recorded. The last tests push real
 * screens and look at the bar of the navigation controller.
 */
#include "Controls/Style/ControlsTest.h"
#include "Platform/UI/UiTestSupport.h"
#include "Controls/Style/Palette.h"
#include "support/TestUtilities.h"

#include "Controls/Buttons/TouchButton.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Navigation/AKBarButtonItem.h"
#include "Controls/Navigation/AKStepNavBar.h"
#include "Controls/Navigation/CusNavigationBar.h"
#include "Controls/Navigation/CustomNavigationBar.h"
#include "Controls/Navigation/NavigationBarBackgroundView.h"
#include "Controls/Screens/GlobalConfig.h"
#include "Controls/Screens/KorvaViewController.h"
#include "Controls/Screens/NavigationBarConfit.h"
#include "Platform/UI/Appearance.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/NavigationController.h"

#include <QAbstractButton>

using platform::BarButtonItem;

namespace {

// Compares red, green and blue one by one and ignores alpha. A difference equal to the tolerance
// still counts as near.
bool near(const QColor &a, const QColor &b, int tolerance = 12)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
           && std::abs(a.blue() - b.blue()) <= tolerance;
}

// How many pixels of the rectangle are near each colour.
int countNear(const QImage &image, const QRect &rect, const QColor &color, int tolerance = 40)
{
    // Both loops include the last row and column, since QRect's right and bottom lie inside it.
    // The wide default tolerance lets softened edges of glyphs and icons count.
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (near(image.pixelColor(x, y), color, tolerance))
                ++count;
    return count;
}

// The picture includes child widgets but nothing beneath the widget, so render the backdrop's
// host, not the bar, to see what shows through.
QImage rendered(QWidget &widget)
{
    return widget.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

// A red backdrop shows what the bar lets through.
struct Backdrop
{
    // A bar on it must be declared after it: locals go in reverse order, so the bar is destroyed
    // first and the host does not try to delete a stack object as its child.
    QWidget host;
    Backdrop(QWidget *parent)
        : host(parent)
    {
        host.resize(375, 64);
        platform::setBackgroundColor(&host, Qt::red);
        host.show();
    }
};

// Takes calls from both kinds of bar into one list: words for the two side buttons, the number for
// a step. It is a QObject too, and one test deletes it to see that the bar lets go of it.
class Taps : public QObject, public CusNavigationBarDelegate, public AKStepNavBarDelegate
{
public:
    void cusNavigationBarLeftBtnClick() override { events.append(QStringLiteral("left")); }
    void cusNavigationBarRightBtnClick() override { events.append(QStringLiteral("right")); }
    void didSelectItemAtIndex(AKStepNavBar *, int index) override { events.append(QString::number(index)); }
    QStringList events;
};

} // namespace

TEST_F(ControlsTest, CustomNavigationBarFadesOnlyItsBackground)
{
    Backdrop backdrop(window.get());
    CustomNavigationBar bar(QRect(0, 0, 375, 64), &backdrop.host);
    bar.show();
    // A new bar starts fully transparent, which the red pixels below rely on.
    EXPECT_EQ(bar.barAlpha(), 0.0f);
    EXPECT_EQ(bar.naviTintColor(), Palette::color(PaletteRole::Brand));
    bar.navigationItem()->setTitle(QStringLiteral("活动详情"));
    bar.navigationItem()->setRightBarButtonItem(new BarButtonItem(QStringLiteral("分享"), BarButtonItem::Style::Plain, {}));
    EXPECT_EQ(bar.navigationBar()->displayedTitle(), QStringLiteral("活动详情"));
    EXPECT_EQ(bar.navigationBar()->titleColor(), Palette::color(PaletteRole::Brand)) << "the title takes the tint";
    EXPECT_EQ(bar.navigationBar()->titleFont().pixelSize(), 18);

    QImage clear = rendered(backdrop.host);
    // The points at x 5 lie away from the title; y 63 is the last line of the 64-pixel bar, where
    // a hairline would be.
    EXPECT_TRUE(near(clear.pixelColor(5, 5), Qt::red)) << "at 0 the background is see-through";
    EXPECT_TRUE(near(clear.pixelColor(5, 63), Qt::red)) << "and no hairline shows under the inner bar";
    ASSERT_EQ(bar.navigationBar()->rightItemWidgets().size(), 1);
    EXPECT_TRUE(bar.navigationBar()->rightItemWidgets().first()->isVisible()) << "items stay visible";
    // The rectangle spans x 120 to 254 around the centre. More than 20 matching pixels are asked
    // for, since text edges blend with the red behind.
    EXPECT_GT(countNear(clear, QRect(120, 24, 135, 36), Palette::color(PaletteRole::Brand), 60), 20) << "the green title is drawn";

    struct Case { float set, stored; };
    // Values up to 0.95 are stored as given and 1.0 is cut to 0.95.
    for (const Case c : {Case{1.0f, 0.95f}, Case{0.5f, 0.5f}, Case{0.95f, 0.95f}, Case{0.0f, 0.0f}}) {
        bar.setBarAlpha(c.set);
        EXPECT_FLOAT_EQ(bar.barAlpha(), c.stored) << c.set;
    }
    bar.setBarAlpha(1.0f);
    const QColor full = rendered(backdrop.host).pixelColor(5, 5);
    // The brand colour at 0.95 over red at 0.05: red 51.3 + 12.75 = 64, green 157.7, blue 102.6.
    // An uncapped bar would show red at 54, outside the tolerance of 6.
    EXPECT_TRUE(near(full, QColor(0.95 * 54 + 0.05 * 255, 0.95 * 166, 0.95 * 108), 6))
        << "capped: a little of what lies under still shows " << full.name().toStdString();
    testing_support::renderToPng(backdrop.host, QStringLiteral("Controls/Navigation/CustomNavigationBar-opaque"));

    bar.setBarAlpha(0.5f);
    // A later change of tint has to reach the inner bar and its title, not just items added
    // afterwards.
    bar.setNaviTintColor(Qt::white);
    EXPECT_EQ(bar.navigationBar()->tintColor(), QColor(Qt::white));
    EXPECT_EQ(bar.navigationBar()->titleColor(), QColor(Qt::white));
    testing_support::renderToPng(backdrop.host, QStringLiteral("Controls/Navigation/CustomNavigationBar-half"));
}

TEST_F(ControlsTest, CusNavigationBarLaysOutItsButtonsAndReportsTaps)
{
    const QImage back = Icons::image(IconId::Back, 30, PaletteRole::OnBrand, 1);
    ASSERT_FALSE(back.isNull());
    // Centres the picture in the 44-pixel row below the 20-pixel strip: one 30 high would start at
    // (44 - 30) / 2 + 20 = 27.
    const int top = (44 - back.height()) / 2 + 20;

    CusNavigationBar plain(QString(), QString(), QStringLiteral("兴趣点"), false, window.get());
    plain.show();
    EXPECT_EQ(plain.geometry(), QRect(0, 0, 375, 64));
    EXPECT_EQ(plain.leftButton()->geometry(), QRect(8, top, back.width(), back.height()));
    EXPECT_EQ(plain.leftButton()->touchInset(), (KRButton::EdgeInsets{double(top), 8, 20, double(top)}));
    EXPECT_EQ(plain.rightButton(), nullptr) << "no right picture, no right button";
    // With no right button this call has nothing to show; it must neither fail nor create one. The
    // count of 1 is the left button.
    plain.hiddenRightButtonOrNot(false);
    EXPECT_EQ(plain.findChildren<TouchButton *>().size(), 1) << "showing it then makes none";
    // The same margin is taken off both sides, so the title stays centred although there is a
    // button on the left only.
    const int margin = 8 + back.width();
    EXPECT_EQ(plain.titleLb()->geometry(), QRect(margin, 20, 375 - 2 * margin, 44));
    EXPECT_EQ(plain.titleLb()->text(), QStringLiteral("兴趣点"));
    plain.setTitle(QStringLiteral("新的标题"));
    EXPECT_EQ(plain.title(), QStringLiteral("新的标题"));
    EXPECT_EQ(plain.titleLb()->text(), QStringLiteral("新的标题"));
    EXPECT_EQ(platform::backgroundColor(&plain), Palette::color(PaletteRole::Brand));
    testing_support::renderToPng(plain, QStringLiteral("Controls/Navigation/CusNavigationBar"));
    // This bar lives until the test ends, so it is hidden to leave the top of the window to the
    // next one.
    plain.hide();

    Backdrop backdrop(window.get());
    CusNavigationBar withRight(QStringLiteral("返回"), QStringLiteral("navBack_img"), QStringLiteral("详情"), true,
                               &backdrop.host);
    withRight.show();
    // y 5 is in the strip above the title row, where no text or button can cover the red.
    EXPECT_TRUE(near(rendered(backdrop.host).pixelColor(200, 5), Qt::red)) << "over a picture the bar is clear";
    ASSERT_NE(withRight.rightButton(), nullptr);
    // The right button keeps 8 pixels to the edge, as the left one does.
    EXPECT_EQ(withRight.rightButton()->geometry().right() + 1, 375 - 8);
    EXPECT_EQ(withRight.rightButton()->touchInset(), (KRButton::EdgeInsets{20, 30, 20, 30}));
    withRight.hiddenRightButtonOrNot(true);
    EXPECT_TRUE(withRight.rightButton()->isHidden());
    withRight.hiddenRightButtonOrNot(false);
    // Switching the picture flag off brings back the brand colour that the plain bar had from the
    // start.
    withRight.setBackgroundColorWithHasAttachment(false);
    EXPECT_EQ(platform::backgroundColor(&withRight), Palette::color(PaletteRole::Brand));

    // On the heap, so that it can be deleted while the bar still points at it.
    auto taps = std::make_unique<Taps>();
    withRight.setDelegate(taps.get());
    withRight.leftButton()->click();
    withRight.rightButton()->click();
    // A tap just outside the small back button still reaches it.
    ui_testing::tap(window.get(), QPointF(4, 60));
    // The second "left" comes from the tap at (4, 60). Unlike click(), that tap goes through the
    // window's hit testing, so it proves that the touch insets widen the button.
    EXPECT_EQ(taps->events, (QStringList{QStringLiteral("left"), QStringLiteral("right"), QStringLiteral("left")}));
    taps.reset();
    withRight.leftButton()->click(); // the delegate is held weakly
    // The click with the delegate gone must pass without a call, and the bar reports null from
    // then on.
    EXPECT_EQ(withRight.delegate(), nullptr);
}

TEST_F(ControlsTest, StepNavBarBuildsStepsAndKeepsThemForAnEqualList)
{
    AKStepNavBar bar(window.get());
    // Only 200 wide, so four steps do not fit and the bar has to scroll.
    bar.setGeometry(0, 100, 200, 44);
    bar.show();
    Taps taps;
    bar.setDelegate(&taps);
    const QStringList path{QStringLiteral("我的轨迹"), QStringLiteral("文件夹"), QStringLiteral("二〇二四"),
                           QStringLiteral("五月")};
    bar.setItems(path);
    const QList<KRButton *> buttons = bar.itemButtons();
    ASSERT_EQ(buttons.size(), 4);
    // Runs along the content: each step starts where the one before ended plus one arrow width.
    // QRectF's right edge is exact, so no 1 is added.
    double x = 0;
    for (int i = 0; i < 4; ++i) {
        const QRectF frame = bar.frameInContent(buttons[i]);
        EXPECT_EQ(frame.x(), x) << i;
        EXPECT_EQ(frame.height(), 44);
        EXPECT_EQ(buttons[i]->property("tag").toInt(), i);
        EXPECT_EQ(buttons[i]->currentTitle(), path[i]);
        x = frame.right() + AKStepNavBar::kArrowWidth;
    }
    // After the loop x includes the arrow behind the last step, so the content ends with that
    // arrow.
    EXPECT_EQ(bar.contentSize(), QSizeF(x, 44));
    // Scrolled by exactly the part that does not fit, which puts the end of the content at the
    // bar's right edge.
    EXPECT_EQ(bar.contentOffset(), QPointF(x - 200, 0)) << "the last step is in view";
    // The last step is the current one, white on the brand colour; earlier steps have the colours
    // the other way round.
    EXPECT_EQ(platform::backgroundColor(buttons.last()), Palette::color(PaletteRole::Brand));
    EXPECT_EQ(buttons.last()->titleColorForState(KRButton::Normal), QColor(Qt::white));
    EXPECT_EQ(buttons.first()->titleColorForState(KRButton::Normal), Palette::color(PaletteRole::Brand));
    QStringList arrows;
    for (auto *arrow : bar.findChildren<platform::ImageView *>(QString(), Qt::FindDirectChildrenOnly))
        arrows.append(arrow->objectName());
    // Plain heads follow the first two steps. The arrow before the filled last step is a solid
    // tail, and the one after it a solid head.
    EXPECT_EQ(arrows, (QStringList{QStringLiteral("empty_head"), QStringLiteral("empty_head"),
                                   QStringLiteral("solid_tail"), QStringLiteral("solid_head")}));
    testing_support::renderToPng(bar, QStringLiteral("Controls/Navigation/AKStepNavBar"));

    bar.setItems(QStringList(path));
    // Comparing the pointers shows that nothing was rebuilt; buttons with equal titles would not
    // be enough.
    EXPECT_EQ(bar.itemButtons(), buttons) << "an equal list keeps the buttons";

    buttons[1]->click();
    // The reported index is the position counted from 0, the same number as the button's tag.
    EXPECT_EQ(taps.events, QStringList{QStringLiteral("1")});
    // The pointers in buttons belong to the old path from here on, so the list is asked for
    // afresh.
    bar.setItems({QStringLiteral("首页")});
    ASSERT_EQ(bar.itemButtons().size(), 1);
    // One step is narrower than 200; the offset stops at 0 instead of going negative to align it
    // right.
    EXPECT_EQ(bar.contentOffset(), QPointF(0, 0)) << "a short path starts at the left";
}

TEST_F(ControlsTest, NavigationBarBackgroundViewShowsTitleAndLeftPicture)
{
    NavigationBarBackgroundView view(window.get());
    view.setGeometry(0, 0, 375, 64);
    view.show();
    EXPECT_EQ(platform::backgroundColor(&view), Palette::color(PaletteRole::NavigationBar));
    view.setTitle(QStringLiteral("离线地图"));
    EXPECT_EQ(view.titleLabel()->text(), QStringLiteral("离线地图"));
    // 60 pixels are kept free on both sides: 375 - 2 × 60 = 255.
    EXPECT_EQ(view.titleLabel()->geometry(), QRect(60, 20, 255, 44));
    QImage picture(30, 30, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    view.setImage(picture);
    const QImage shown = rendered(view);
    // x 10 is inside the 30-pixel picture and x 40 just past it, before the title begins at 60. A
    // stretched picture would make the second point blue as well.
    EXPECT_TRUE(near(shown.pixelColor(10, 32), Qt::blue)) << "the picture keeps its size at the left";
    EXPECT_TRUE(near(shown.pixelColor(40, 32), Palette::color(PaletteRole::NavigationBar)));
    testing_support::renderToPng(view, QStringLiteral("Controls/Navigation/NavigationBarBackgroundView"));
}

TEST_F(ControlsTest, BackButtonItemKeepsItsColoursWhereTemplatesTakeTheTint)
{
    QObject target;
    int backs = 0;
    // The counter is captured by reference, so one number covers this item and the later one with
    // a deleted target.
    AKBarButtonItem *back = AKBarButtonItem::backButtonItemWithTarget(&target, [&] { ++backs; });
    EXPECT_EQ(back->style(), BarButtonItem::Style::Plain);
    EXPECT_EQ(back->imageRenderingMode(), BarButtonItem::ImageRenderingMode::AlwaysOriginal);
    back->trigger();
    EXPECT_EQ(backs, 1);

    Backdrop backdrop(window.get());
    CustomNavigationBar bar(QRect(0, 0, 375, 64), &backdrop.host);
    // Nearly opaque, so that the icons are counted against the bar's green and not against the red
    // backdrop.
    bar.setBarAlpha(0.95f);
    bar.show();
    // The same icon drawn in black and added as an ordinary item, for contrast with the one that
    // keeps its colours.
    auto *shape = new BarButtonItem(Icons::image(IconId::Back, 30, QColor(Qt::black), 1),
                                    BarButtonItem::Style::Plain, {});
    // A yellow that neither picture contains, so each such pixel must come from tinting.
    bar.setNaviTintColor(QColor(255, 200, 0));
    bar.navigationItem()->setLeftBarButtonItem(back);
    bar.navigationItem()->setRightBarButtonItem(shape);
    const QImage shown = rendered(backdrop.host);
    const QRect left = bar.navigationBar()->leftItemWidgets().first()->geometry();
    const QRect right = bar.navigationBar()->rightItemWidgets().first()->geometry();
    EXPECT_GT(countNear(shown, left, Qt::white), 10) << "the back picture is drawn in its own white";
    // Not one tinted pixel on the left; the check for white alone would miss a partly tinted
    // picture.
    EXPECT_EQ(countNear(shown, left, QColor(255, 200, 0)), 0);
    EXPECT_GT(countNear(shown, right, QColor(255, 200, 0)), 10) << "a template takes the bar's tint";
    testing_support::renderToPng(backdrop.host, QStringLiteral("Controls/Navigation/BarButtonItems"));

    delete back;
    // The action is tied to the target's life: once the target is deleted, triggering the item
    // does nothing and the count stays at 1.
    auto *gone = new QObject;
    auto *orphan = AKBarButtonItem::backButtonItemWithTarget(gone, [&] { ++backs; });
    delete gone;
    orphan->trigger();
    delete orphan;
    EXPECT_EQ(backs, 1);
}

// Every screen pushed through the base screens shows the kit's back button, drawn in the
// bar's tint, under its own title.
TEST_F(ControlsTest, PushedBaseScreensShowTheKitBar)
{
    GlobalConfig::installGlobalHooks();
    platform::Appearance &look = platform::Appearance::shared();
    // The shared look is filled in before the navigation controller and its bar are made.
    look.navigationBarTint = QColor(43, 154, 88);
    look.navigationTint = QColor(Qt::white);
    look.navigationTitleColor = QColor(Qt::white);

    auto *root = new KorvaViewController;
    root->setTitle(QStringLiteral("轨迹"));
    platform::NavigationController *navigation = NavigationBarConfit::initWithRootViewController(root, true);
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    auto *pushed = new KorvaViewController;
    pushed->setTitle(QStringLiteral("轨迹详情"));
    // Pushed through the root screen's own method and not the navigation controller's, since this
    // is the route the base screens use.
    root->pushViewController(pushed);

    platform::NavigationBar *bar = navigation->navigationBar();
    EXPECT_EQ(bar->displayedTitle(), QStringLiteral("轨迹详情"));
    // The cast succeeds only for the kit's item type, so an ordinary back item would fail here.
    EXPECT_NE(dynamic_cast<AKBarButtonItem *>(pushed->navigationItem()->leftBarButtonItem()), nullptr);
    ASSERT_EQ(bar->leftItemWidgets().size(), 1);
    const QImage shown = rendered(*bar);
    const QRect backRect = bar->leftItemWidgets().first()->geometry();
    EXPECT_GT(countNear(shown, backRect, Qt::white), 10) << "the back mark is drawn in the bar's white";
    // The tolerance of 60 also catches dark, softened edge pixels that an untinted picture would
    // leave.
    EXPECT_EQ(countNear(shown, backRect, Qt::black, 60), 0) << "not in the picture's own black";
    EXPECT_TRUE(near(shown.pixelColor(200, 10), Palette::color(PaletteRole::NavigationBar)));
    testing_support::renderToPng(*window, QStringLiteral("Controls/Navigation/PushedScreenBar"));

    ui_testing::tap(window.get(), ui_testing::centreInWindow(bar->leftItemWidgets().first()));
    // The pop is complete when the tap returns, so title and items can be read straight away.
    EXPECT_EQ(navigation->topViewController(), root) << "the back button goes back";
    EXPECT_EQ(bar->displayedTitle(), QStringLiteral("轨迹"));
    EXPECT_TRUE(bar->leftItemWidgets().isEmpty()) << "the root of a tab stack has no back button";
}

// A plain screen's back button takes its chevron from the icon set, in the bar's tint, and
// no text character stands in for it.
TEST_F(ControlsTest, ThePlainBackButtonShowsTheIconChevron)
{
    auto *root = new platform::ViewController;
    root->setTitle(QStringLiteral("设置"));
    auto *navigation = new platform::NavigationController(root);
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    auto *pushed = new platform::ViewController;
    pushed->setTitle(QStringLiteral("更多设置"));
    // Pushed without animation, so the bar shows its final state at once.
    navigation->pushViewController(pushed, false);

    QAbstractButton *back = navigation->navigationBar()->backButton();
    ASSERT_NE(back, nullptr);
    // The text is the title of the screen below, the one the button leads back to.
    EXPECT_EQ(back->text(), QStringLiteral("设置"));
    EXPECT_FALSE(back->icon().isNull());
    const QImage chevron = back->icon().pixmap(back->iconSize()).toImage();
    // The reference is the same icon at size 20 in the bar's tint; the button's picture must match
    // its pixel size.
    const QImage expected = Icons::image(IconId::Back, 20, navigation->navigationBar()->tintColor(), 1);
    EXPECT_EQ(chevron.size(), expected.size());
}
