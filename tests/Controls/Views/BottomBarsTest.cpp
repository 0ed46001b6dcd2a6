/*
 * Lays out the bars and lines that screens show at their lower edge and checks where their parts
 * land and whom a tap reaches. Most expected positions are worked out in the tests from the
 * measured content sizes and the bar's width, then compared with the real geometry to within a
 * pixel, because widget positions are whole numbers. Small delegates record the reported taps in
 * order. Bars are built inside the fixture's window, and taps are sent through that window in its
 * coordinates.
 */
#include "Controls/Buttons/KRButton.h"
#include "Controls/Buttons/KRWebImageButton.h"
#include "Controls/Views/BottomClickView.h"
#include "Controls/Views/BottomView.h"
#include "Controls/Views/LineViews.h"

#include "Platform/UI/UiTestSupport.h"
#include "Controls/Style/ControlsTest.h"
#include "Base/Text/TextSizing.h"
#include "support/TestUtilities.h"

#include <QLabel>
#include <QPushButton>

namespace {

// Keeps the reported indexes in the order they arrive, so one comparison checks both which items
// were told and how often.
struct Taps : BottomClickViewDelegate
{
    void bottomClickView(BottomClickView *, int index) override { indexes.append(index); }
    QList<int> indexes;
};

// Both keys are set even when no image is given; the image is then an empty string.
QVariantMap item(const QString &title, const QString &image = {})
{
    return {{QStringLiteral("title"), title}, {QStringLiteral("image"), image}};
}

} // namespace

class BottomBarsTest : public ControlsTest
{
protected:
    void SetUp() override
    {
        // The base set-up runs first because the next line already uses its window.
        ControlsTest::SetUp();
        window->resize(320, 568); // the bar spreads over the screen's width
    }
};

TEST_F(BottomBarsTest, SpreadsItsButtonsEvenlyAndItsZonesCoverTheBar)
{
    BottomClickView bar(QRect(0, 500, 320, 49), {item(QStringLiteral("分享")), item(QStringLiteral("另存为轨迹")),
                                                 item(QStringLiteral("导航"))},
                        window.get());
    bar.show();
    const QList<BottomItem> &records = bar.bottomItems();
    ASSERT_EQ(records.size(), 3);
    double sum = 0;
    for (const BottomItem &record : records)
        sum += record.contentSize.width();
    // The even gap below holds only while the titles fit. At 320 or more the formula would give
    // zero or less, which is the crowded case tested further down.
    ASSERT_LT(sum, 320);
    // Three buttons leave four equal gaps, one at each end and two between. Widths of 40, 80 and
    // 40 would give (320 - 160) / 4 = 40.
    const double gap = (320 - sum) / 4;
    EXPECT_DOUBLE_EQ(bar.gap(), gap);
    double x = gap;
    for (int i = 0; i < 3; ++i) {
        KRButton *button = bar.buttontAtIndex(i);
        EXPECT_EQ(button, records[i].itemBtn.data()) << "found again by its tag";
        // Tags start at 100, so the item index is the tag less 100.
        EXPECT_EQ(button->property("tag").toInt(), 100 + i);
        EXPECT_NEAR(button->geometry().x(), x, 1) << "button " << i;
        // Half of the bar's height of 49.
        EXPECT_NEAR(button->geometry().center().y(), 24.5, 1) << "centred in the bar";
        x += records[i].contentSize.width() + gap;
    }
    const double w0 = records[0].contentSize.width();
    const double w1 = records[1].contentSize.width();
    struct Zone { double x; int index; const char *why; };
    // Zones meet halfway between neighbouring buttons. The first button ends at gap + w0 and its
    // zone half a gap later, at w0 + 1.5 gaps. With widths of 40, 80 and 40 and a gap of 40 the
    // borders lie at 100 and 220. The probes stand half a pixel to either side of a border.
    const Zone zones[] = {
        {0, 0, "the left end belongs to the first"},
        {w0 + 1.5 * gap - 0.5, 0, "the first zone ends half a gap past its button"},
        {w0 + 1.5 * gap + 0.5, 1, "the middle zone begins there"},
        {w0 + w1 + 2.5 * gap + 0.5, 2, "the last zone begins half a gap past the middle button"},
        {319.5, 2, "and runs to the right end"},
    };
    for (const Zone &zone : zones)
        EXPECT_EQ(bar.hitTest({zone.x, 10}), bar.buttontAtIndex(zone.index)) << zone.why;
    EXPECT_EQ(bar.topLine()->geometry(), QRect(0, 0, 320, 1));
    EXPECT_FALSE(testing_support::renderToPng(bar, QStringLiteral("Views/BottomClickView")).isEmpty());
}

TEST_F(BottomBarsTest, ATapInAGapReachesTheNearestItemUnlessItIsDisabled)
{
    BottomClickView bar(QRect(0, 500, 320, 49), {item(QStringLiteral("A")), item(QStringLiteral("B"))}, window.get());
    bar.show();
    Taps taps;
    bar.setDelegate(&taps);
    // Half a gap from the left end lies outside every button. The point is mapped because the tap
    // is given in the window's coordinates, not the bar's.
    const QPointF gapLeftOfFirst = bar.mapTo(window.get(), QPointF(bar.gap() / 2, 24));
    ui_testing::tap(window.get(), gapLeftOfFirst);
    ui_testing::tap(window.get(), ui_testing::centreInWindow(bar.buttontAtIndex(1)));
    // The delegate gets the item's index, not its tag.
    EXPECT_EQ(taps.indexes, (QList<int>{0, 1}));

    bar.setItemEnabled(false, 1);
    EXPECT_EQ(bar.hitTest(QPointF(bar.buttontAtIndex(1)->geometry().center())), bar.buttontAtIndex(1))
        << "the zone still belongs to the disabled button";
    // The list must still hold just the two earlier taps: the disabled item neither reports nor
    // passes its tap on to the neighbour.
    ui_testing::tap(window.get(), ui_testing::centreInWindow(bar.buttontAtIndex(1)));
    EXPECT_EQ(taps.indexes, (QList<int>{0, 1})) << "but no one is told";
}

TEST_F(BottomBarsTest, OneItemOwnsTheWholeBarAndTooManyItemsGetNoGap)
{
    BottomClickView single(QRect(0, 0, 320, 49), {item(QStringLiteral("分享"))}, window.get());
    single.show();
    EXPECT_EQ(single.hitTest({1, 5}), single.buttontAtIndex(0));
    single.hide();
    // Hiding drops the zones and showing builds them again, so the same point finds the button
    // once more a few lines below.
    EXPECT_EQ(single.hitTest({1, 5}), nullptr) << "a hidden bar keeps no zones";
    single.show();
    const double w = single.bottomItems()[0].contentSize.width();
    EXPECT_DOUBLE_EQ(w + 2 * single.gap(), 320);
    EXPECT_EQ(single.hitTest({1, 5}), single.buttontAtIndex(0));
    EXPECT_EQ(single.hitTest({319, 5}), single.buttontAtIndex(0));

    // Three of these together must be wider than the bar, so that sharing out the rest would give
    // a negative gap. The bar has to stop at zero instead.
    const QString wide = QStringLiteral("A rather long action title");
    BottomClickView crowded(QRect(0, 0, 320, 49), {item(wide), item(wide), item(wide)}, window.get());
    crowded.show();
    EXPECT_DOUBLE_EQ(crowded.gap(), 0);
    const QRect first = crowded.buttontAtIndex(0)->geometry();
    EXPECT_EQ(first.x(), 0);
    EXPECT_NEAR(crowded.buttontAtIndex(1)->geometry().x(), first.width(), 1) << "buttons touch";
    const double w0 = crowded.bottomItems()[0].contentSize.width();
    // With no gap the border of the first zone falls exactly at the button's measured width.
    EXPECT_EQ(crowded.hitTest({w0 - 0.5, 5}), crowded.buttontAtIndex(0));
    EXPECT_EQ(crowded.hitTest({w0 + 0.5, 5}), crowded.buttontAtIndex(1)) << "the first zone is just the button";
}

TEST_F(BottomBarsTest, ChangingAnItemGrowsItsButtonAroundItsCentreAndKeepsTheZones)
{
    BottomClickView bar(QRect(0, 0, 320, 49), {item(QStringLiteral("A")), item(QStringLiteral("B"))}, window.get());
    // Taken as a QRectF, because the centre of a QRect is cut to whole pixels: a button at 10 with
    // a width of 21 has its centre at 20.5, not 20.
    const QPointF centre = QRectF(bar.buttontAtIndex(0)->geometry()).center();
    // A copy taken before the change, to compare with afterwards.
    const QSizeF measured = bar.bottomItems()[0].contentSize;
    bar.changeItemAtIndex(0, item(QStringLiteral("A much longer title")));
    KRButton *button = bar.buttontAtIndex(0);
    EXPECT_EQ(button->titleForState(KRButton::Normal), QStringLiteral("A much longer title"));
    EXPECT_GT(button->width(), measured.width());
    EXPECT_NEAR(QRectF(button->geometry()).center().x(), centre.x(), 1);
    EXPECT_EQ(bar.bottomItems()[0].contentSize, measured) << "zones keep the sizes measured with the items";
    EXPECT_EQ(bar.items()[0].value(QStringLiteral("title")).toString(), QStringLiteral("A much longer title"));
}

TEST_F(BottomBarsTest, ThreeButtonBarPlacesSquaresOnItsLineAndReportsPresses)
{
    struct Presses : BottomViewDelegate
    {
        void buttonClickWith(KRWebImageButton *button) override { pressed.append(button); }
        QList<KRWebImageButton *> pressed;
    } presses;
    BottomView bar(QRect(0, 468, 320, 100), window.get());
    bar.setDelegate(&presses);
    bar.show();
    // d = 320 / 6 ≈ 53.3, at y (100 − d) / 2.
    EXPECT_NEAR(bar.leftButton()->geometry().x(), 320.0 / 12, 1);
    EXPECT_NEAR(bar.centerButton()->geometry().x(), 5 * 320.0 / 12, 1);
    EXPECT_NEAR(bar.rightButton()->geometry().x(), 9 * 320.0 / 12, 1);
    EXPECT_NEAR(bar.centerButton()->width(), 320.0 / 6, 1);
    EXPECT_NEAR(bar.centerButton()->geometry().y(), (100 - 320.0 / 6) / 2, 1);
    EXPECT_EQ(bar.backdrop()->palette().color(QPalette::Window).alpha(), 179);
    bar.centerButton()->click();
    bar.leftButton()->click();
    // The centre button was clicked first, so it comes first: the list follows the clicks, not the
    // places in the bar.
    EXPECT_EQ(presses.pressed, (QList<KRWebImageButton *>{bar.centerButton(), bar.leftButton()}));

    QLabel title;
    // The bar shows its title in a label handed to it; refreshTitle takes the text from the map's
    // title entry.
    bar.setTitleLab(&title);
    bar.refreshTitle({{QStringLiteral("title"), QStringLiteral("3/8")}});
    EXPECT_EQ(title.text(), QStringLiteral("3/8"));
    EXPECT_FALSE(testing_support::renderToPng(bar, QStringLiteral("Views/BottomView")).isEmpty());
}

TEST_F(BottomBarsTest, TwoLabelLinePutsTheValueAtTheRightOrAfterTheName)
{
    TwoLabelLineView line;
    line.resize(300, 60);
    line.setTitle(QStringLiteral("保险期间保障范围内的意外伤害和医疗费用报销说明"));
    line.setSubTitle(QStringLiteral("20万元"));
    // Measured in a box 10 narrower than the line, the same width the name and the value share
    // below.
    const QSizeF value = TextSizing::_sizeWithFont(line.subTitle(), line.subTitleLabel()->font(), QSizeF(290, 60));
    // A value 60 wide would start at 240 and leave the name at most 230. The name is long enough
    // to need several lines in that space.
    EXPECT_EQ(line.subTitleLabel()->geometry(), QRectF(300 - value.width(), 0, value.width(), value.height()).toRect())
        << "the value takes what it needs at the right edge";
    EXPECT_LE(line.titleLabel()->width(), 290 - value.width()) << "the name keeps to what is left";
    EXPECT_GT(line.titleLabel()->height(), value.height()) << "and wraps there";

    // Event 2 selects type 1, where the name gets a colon and the value follows it.
    line.setEvent(2, QStringLiteral("意外身故"), QStringLiteral("最高赔付10万元"));
    EXPECT_EQ(line.type(), 1);
    EXPECT_EQ(line.title(), QStringLiteral("意外身故:"));
    // QRect::right() is the last pixel inside the rectangle, so 1 is added to reach the true edge
    // before the spacing of 15.
    EXPECT_EQ(line.subTitleLabel()->x(), line.titleLabel()->geometry().right() + 1 + 15);
    // Going back to event 0 must also take the colon away again, as a line may be filled more than
    // once.
    line.setEvent(0, QStringLiteral("医疗"), QStringLiteral("1万元"));
    EXPECT_EQ(line.type(), 0);
    EXPECT_EQ(line.title(), QStringLiteral("医疗"));
}

TEST_F(BottomBarsTest, FooterButtonRunsAlongTheBottom)
{
    ButtonFootView footer(window.get());
    footer.setGeometry(0, 0, 375, 80);
    footer.button()->setText(QStringLiteral("保存"));
    footer.show();
    // A margin of 10 on both sides leaves 375 - 20 = 355, and 44 + 36 = 80 puts the button on the
    // lower edge.
    EXPECT_EQ(footer.button()->geometry(), QRect(10, 44, 355, 36));
    EXPECT_EQ(footer.button(), footer.button()) << "made once";
    EXPECT_FALSE(testing_support::renderToPng(footer, QStringLiteral("Views/ButtonFootView")).isEmpty());
}
