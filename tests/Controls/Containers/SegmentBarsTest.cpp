#include "Controls/Containers/CustomSegmentView.h"
#include "Controls/Containers/SlideTabView.h"
#include "Controls/Containers/UISegmentButtonView.h"
#include "Controls/Containers/UISlideSwitchView.h"
#include "Controls/Containers/ViewTags.h"

#include "Controls/Style/ControlsTest.h"
#include "Platform/UI/UiTestSupport.h"
#include "Controls/Buttons/KRButton.h"
#include "Controls/Style/Palette.h"
#include "Platform/UI/ImageView.h"
#include "support/TestUtilities.h"

#include <QLabel>

namespace {

QList<KRButton *> buttonsOf(QWidget *view)
{
    return view->findChildren<KRButton *>(QString(), Qt::FindDirectChildrenOnly);
}

// Tabs with a coloured page each; records the tabs it is told of.
struct Tabs : UISlideSwitchViewDataSouce, UISlideSwitchViewDelegate
{
    quint64 count = 3;
    QList<quint64> told;
    quint64 numberOfTab(UISlideSwitchView *) override { return count; }
    QString titleOfTab(UISlideSwitchView *, quint64 index) override { return QStringLiteral("课程%1").arg(index + 1); }
    QWidget *indexOfTab(UISlideSwitchView *, quint64 index) override
    {
        auto *page = new QLabel(QStringLiteral("page %1").arg(index));
        page->setAlignment(Qt::AlignCenter);
        platform::setBackgroundColor(page, QColor::fromHsv(int(index * 70 % 360), 40, 250));
        return page;
    }
    void didSelectedTab(UISlideSwitchView *, quint64 index) override { told.append(index); }
};

class SlideSwitchViewTest : public ControlsTest
{
protected:
    UISlideSwitchView *make(double width, quint64 count)
    {
        tabs.count = count;
        auto *view = new UISlideSwitchView(QRectF(0, 64, width, 400), window.get());
        view->setDataSouce(&tabs);
        view->setDelegate(&tabs);
        view->show();
        view->setup();
        return view;
    }
    static double underlineX(UISlideSwitchView *view)
    {
        return view->tabStrip()->frameInContent(view->underline()).x();
    }
    Tabs tabs;
};

TEST_F(SlideSwitchViewTest, SetupBuildsOneTabAndOnePagePerTab)
{
    UISlideSwitchView *none = make(320, 0);
    EXPECT_TRUE(buttonsOf(none->tabStrip()).isEmpty()) << "no tabs, nothing built";
    EXPECT_EQ(none->underline(), nullptr);
    EXPECT_EQ(none->viewAtIndex(0), nullptr);

    UISlideSwitchView *many = make(320, 10);
    EXPECT_FLOAT_EQ(many->itemWidth(), 40) << "never narrower than 40, even past the strip's edge";
    EXPECT_EQ(many->tabStrip()->frameInContent(many->buttonForTapAtIndex(9)).x(), 380);

    UISlideSwitchView *three = make(375, 3);
    EXPECT_FLOAT_EQ(three->itemWidth(), (375.0f - 40) / 3);
    ASSERT_EQ(buttonsOf(three->tabStrip()).size(), 3);
    EXPECT_EQ(three->buttonForTapAtIndex(1)->currentTitle(), QStringLiteral("课程2"));
    EXPECT_EQ(ViewTags::tag(three->buttonForTapAtIndex(2)), 1002);
    EXPECT_EQ(three->pageArea()->geometry(), QRect(0, 36, 375, 364));
    EXPECT_EQ(three->pageArea()->contentSize(), QSizeF(3 * 375, 364));
    EXPECT_EQ(three->pageArea()->frameInContent(three->viewAtIndex(2)), QRectF(750, 0, 375, 364));
    EXPECT_NEAR(underlineX(three), 20, 0.5);
    EXPECT_EQ(three->underline()->height(), 2);
    three->setSelectedIndex(0);
    EXPECT_TRUE(three->buttonForTapAtIndex(0)->isSelected());
    none->hide();
    many->hide();
    EXPECT_FALSE(testing_support::renderToPng(*window, QStringLiteral("Controls/UISlideSwitchView")).isEmpty());
}

TEST_F(SlideSwitchViewTest, TheUnderlineFollowsASwipeAndTheTabFollowsWhereItSettles)
{
    UISlideSwitchView *view = make(375, 3);
    const double item = view->itemWidth();

    // A tab tap moves the pages at once and tells the delegate.
    ui_testing::tap(window.get(), ui_testing::centreInWindow(view->buttonForTapAtIndex(1)));
    EXPECT_EQ(view->selectedIndex(), 1u);
    EXPECT_EQ(view->pageArea()->contentOffset(), QPointF(375, 0));
    EXPECT_EQ(tabs.told, QList<quint64>{1});
    EXPECT_NEAR(underlineX(view), 20 + item, 0.5);

    // Half a page to the left: the underline stands halfway between tabs 1 and 2.
    const QPointF from = ui_testing::centreInWindow(view->pageArea());
    ui_testing::press(window.get(), from);
    for (int step = 1; step <= 4; ++step) {
        platform::Clock::advance(0.2);
        ui_testing::move(window.get(), from - QPointF(187.5 * step / 4, 0));
    }
    EXPECT_NEAR(underlineX(view), 20 + item * 1.5, 1.0);
    EXPECT_EQ(tabs.told, QList<quint64>{1}) << "nothing is told while the finger is down";
    platform::Clock::advance(0.2);
    ui_testing::move(window.get(), from - QPointF(260, 0));
    platform::Clock::advance(0.2);
    ui_testing::release(window.get(), from - QPointF(260, 0));
    EXPECT_EQ(view->selectedIndex(), 2u);
    EXPECT_TRUE(view->buttonForTapAtIndex(2)->isSelected());
    EXPECT_FALSE(view->buttonForTapAtIndex(1)->isSelected());
    EXPECT_EQ(tabs.told, (QList<quint64>{1, 2}));
    EXPECT_NEAR(underlineX(view), 20 + item * 2, 0.5);
    EXPECT_EQ(view->pageArea()->contentOffset(), QPointF(750, 0));
}

TEST_F(SlideSwitchViewTest, TheStripHidesWhileAPageIsPushedUpAndReturnsWhenPulledDown)
{
    UISlideSwitchView *view = make(375, 3);
    platform::ScrollView list(view->viewAtIndex(0));
    list.resize(375, 364);
    list.setContentSize(QSizeF(375, 1000));

    list.setContentOffset(QPointF(0, 30));
    view->updateScrollViewDidScroll(&list);
    EXPECT_EQ(view->tabStrip()->y(), 0) << "only while the owner says the page is dragged";

    view->updateScrollViewWillBeginDragging(&list);
    list.setContentOffset(QPointF(0, 35));
    view->updateScrollViewDidScroll(&list);
    EXPECT_EQ(view->tabStrip()->y(), 0) << "five points are not enough";
    list.setContentOffset(QPointF(0, 60));
    view->updateScrollViewDidScroll(&list);
    EXPECT_EQ(view->tabStrip()->y(), -46);
    list.setContentOffset(QPointF(0, 40));
    view->updateScrollViewDidScroll(&list);
    EXPECT_EQ(view->tabStrip()->y(), 0);
    view->updateScrollViewWillEndDragging(&list);
}

struct TabRecorder : SlideTabViewDelegate
{
    QList<quint64> told;
    void didSelectedAtIndex(SlideTabView *, quint64 index) override { told.append(index); }
};

TEST_F(ControlsTest, SlideTabViewReportsATabOnceAndKeepsItsSelectionAcrossNewTitles)
{
    TabRecorder recorder;
    auto *strip = new SlideTabView(QRectF(0, 64, 375, 36), window.get());
    strip->setDelegate(&recorder);
    strip->setTabTitles({QStringLiteral("全部"), QStringLiteral("进行中"), QStringLiteral("已结束")});
    strip->show();
    EXPECT_TRUE(strip->buttonForTapAtIndex(0)->isSelected());

    ui_testing::tap(window.get(), ui_testing::centreInWindow(strip->buttonForTapAtIndex(1)));
    ui_testing::tap(window.get(), ui_testing::centreInWindow(strip->buttonForTapAtIndex(1)));
    EXPECT_EQ(recorder.told, QList<quint64>{1}) << "the selected tab takes no second tap";
    EXPECT_EQ(strip->selectedIndex(), 1u);
    EXPECT_NEAR(strip->tabStrip()->frameInContent(strip->underline()).x(), 20 + strip->itemWidth(), 0.5);

    strip->setTabTitles({QStringLiteral("A"), QStringLiteral("B")});
    EXPECT_TRUE(strip->buttonForTapAtIndex(1)->isSelected()) << "the selection is applied to the new tabs";
    EXPECT_FALSE(strip->buttonForTapAtIndex(0)->isSelected());
    ui_testing::tap(window.get(), ui_testing::centreInWindow(strip->buttonForTapAtIndex(0)));
    EXPECT_EQ(recorder.told, (QList<quint64>{1, 0}));
    EXPECT_FALSE(testing_support::renderToPng(*strip, QStringLiteral("Controls/SlideTabView")).isEmpty());
}

struct SegmentRecorder : CustomSegmentViewDelegate
{
    QStringList told;
    void didSelectedAtIndex(CustomSegmentView *, quint64 index) override { told.append(QString::number(index)); }
    void segmentViewCancelSelectIndex(CustomSegmentView *) override { told.append(QStringLiteral("cancel")); }
};

TEST_F(ControlsTest, CustomSegmentViewSelectsAndCancelsBySecondTap)
{
    SegmentRecorder recorder;
    auto *bar = new CustomSegmentView(QRectF(0, 64, 375, 44), window.get());
    bar->setDelegate(&recorder);
    bar->setItems({QStringLiteral("区域"), QStringLiteral("类型"), QStringLiteral("排序")});
    bar->show();
    EXPECT_EQ(bar->selectedIndex(), CustomSegmentView::kNoSelection);
    EXPECT_EQ(bar->buttonAtIndex(1)->geometry(), QRect(125, 1, 125, 42));
    EXPECT_EQ(bar->arrowAtIndex(1)->geometry(), QRect(240, 22, 7, 7));
    EXPECT_EQ(bar->bottomSeparator()->y(), 43);

    const auto tap = [&](quint64 index) {
        ui_testing::tap(window.get(), ui_testing::centreInWindow(bar->buttonAtIndex(index)));
    };
    tap(0);
    EXPECT_EQ(recorder.told, QStringList{QStringLiteral("0")}) << "tag 0 is the first segment, not the bar";
    tap(1);
    EXPECT_TRUE(bar->buttonAtIndex(1)->isSelected());
    EXPECT_FALSE(bar->buttonAtIndex(0)->isSelected());
    EXPECT_EQ(bar->arrowAtIndex(1)->image().pixelColor(6, 6), Palette::color(PaletteRole::BrandSelected)) << "the chosen arrow is green";
    EXPECT_NE(bar->arrowAtIndex(0)->image().pixelColor(6, 6), Palette::color(PaletteRole::BrandSelected));
    EXPECT_FALSE(testing_support::renderToPng(*bar, QStringLiteral("Controls/CustomSegmentView")).isEmpty());
    tap(1);
    EXPECT_EQ(recorder.told, (QStringList{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("cancel")}));
    EXPECT_EQ(bar->selectedIndex(), CustomSegmentView::kNoSelection);
    EXPECT_FALSE(bar->buttonAtIndex(1)->isSelected());

    bar->setSelectedIndex(quint64(-1));
    EXPECT_EQ(bar->selectedIndex(), CustomSegmentView::kNoSelection) << "-1 is no selection";
}

TEST_F(ControlsTest, SegmentButtonViewSelectsOneButtonAndReportsIt)
{
    auto *row = new UISegmentButtonView(QRectF(0, 64, 300, 70), window.get());
    row->setTitle(QStringLiteral("问题类型"));
    row->setSegTitleArr({QStringLiteral("建议")});
    row->show();
    ASSERT_NE(row->buttonAtIndex(0), nullptr);
    EXPECT_EQ(row->buttonAtIndex(0)->x(), 5) << "a single button sits at the left";
    EXPECT_EQ(row->buttonAtIndex(0)->y(), 33);

    QList<qint64> reported;
    row->setDidSelectBlock([&reported](qint64 index) { reported.append(index); });
    row->setSegTitleArr({QStringLiteral("建议"), QStringLiteral("故障"), QStringLiteral("其他")});
    ASSERT_EQ(buttonsOf(row).size(), 3) << "the old row is gone";
    EXPECT_TRUE(row->buttonAtIndex(0)->isSelected());
    EXPECT_EQ(row->buttonAtIndex(2)->geometry().right(), 300 - 5 - 1) << "the last ends five points from the edge";
    ui_testing::tap(window.get(), ui_testing::centreInWindow(row->buttonAtIndex(2)));
    EXPECT_EQ(reported, QList<qint64>{2});
    EXPECT_FALSE(row->buttonAtIndex(0)->isSelected());
    EXPECT_TRUE(row->buttonAtIndex(2)->isSelected());
    EXPECT_FALSE(testing_support::renderToPng(*row, QStringLiteral("Controls/UISegmentButtonView")).isEmpty());
    row->resetBtnsStatus();
    EXPECT_TRUE(row->buttonAtIndex(0)->isSelected());
    EXPECT_FALSE(row->buttonAtIndex(2)->isSelected());
}

} // namespace
