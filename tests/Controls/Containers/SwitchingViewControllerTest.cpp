#include "Controls/Containers/KorvaSwitchingViewController.h"
#include "Controls/Containers/SegmentedTabControl.h"

#include "Controls/Style/ControlsTest.h"
#include "Platform/UI/UiTestSupport.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "support/TestUtilities.h"

#include <QLabel>

namespace {

// A child screen that writes down the appearance events it is sent.
class PageScreen : public platform::ViewController
{
public:
    PageScreen(const QString &title, const QColor &colour)
        : m_colour(colour)
    {
        setTitle(title);
    }
    QStringList events;

    void viewWillAppear(bool animated) override
    {
        platform::ViewController::viewWillAppear(animated);
        events.append(QStringLiteral("willAppear"));
    }
    void viewDidAppear(bool animated) override
    {
        platform::ViewController::viewDidAppear(animated);
        events.append(QStringLiteral("didAppear"));
    }
    void viewWillDisappear(bool animated) override
    {
        platform::ViewController::viewWillDisappear(animated);
        events.append(QStringLiteral("willDisappear"));
    }
    void viewDidDisappear(bool animated) override
    {
        platform::ViewController::viewDidDisappear(animated);
        events.append(QStringLiteral("didDisappear"));
    }
    bool disappeared() const
    {
        return events.contains(QStringLiteral("willDisappear")) || events.contains(QStringLiteral("didDisappear"));
    }

protected:
    void viewDidLoad() override
    {
        platform::ViewController::viewDidLoad();
        platform::setBackgroundColor(view(), m_colour);
        auto *label = new QLabel(title().isEmpty() ? QStringLiteral("(untitled)") : title(), view());
        label->move(20, 20);
    }

private:
    QColor m_colour;
};

// Three tabs, the last without a title; the children are made on the first ask.
class ThreeTabs : public KorvaSwitchingViewController
{
public:
    QList<PageScreen *> pages;
    QList<platform::ViewController *> switchViewControllers() override
    {
        if (pages.isEmpty()) {
            pages = {new PageScreen(QStringLiteral("附近"), QColor(220, 240, 225)),
                     new PageScreen(QStringLiteral("好友"), QColor(225, 230, 250)),
                     new PageScreen(QString(), QColor(250, 235, 220))};
        }
        return {pages.begin(), pages.end()};
    }
};

class SwitchingViewControllerTest : public ControlsTest
{
protected:
    ThreeTabs *open(qint64 selected = 0)
    {
        auto *tabs = new ThreeTabs;
        tabs->setSeletedIndex(selected);
        tabs->switchViewControllers();
        tabs->pages[1]->navigationItem()->setRightBarButtonItem(
            new platform::BarButtonItem(QStringLiteral("筛选"), platform::BarButtonItem::Style::Plain, {}));
        window->setRootViewController(new platform::NavigationController(tabs));
        QApplication::processEvents();
        return tabs;
    }
    void swipe(ThreeTabs *tabs, double dx, double secondsPerStep = 0.05)
    {
        const QPointF from = ui_testing::centreInWindow(tabs->pagingScrollView());
        ui_testing::drag(window.get(), from, from + QPointF(dx, 0), 8, secondsPerStep);
    }
    void tapTab(ThreeTabs *tabs, int index)
    {
        SegmentedTabControl *row = tabs->segmentControl();
        ui_testing::tap(window.get(), row->mapTo(window.get(), row->segmentRect(index).center()));
    }
    // The page shown, the tab chosen and the offset agree.
    static void expectOnPage(ThreeTabs *tabs, int page)
    {
        EXPECT_EQ(tabs->currentPage(), quint64(page));
        EXPECT_EQ(tabs->segmentControl()->selectedSegmentIndex(), page);
        EXPECT_EQ(tabs->pagingScrollView()->contentOffset(), QPointF(page * 375.0, 0));
    }
};

TEST_F(SwitchingViewControllerTest, OpensOnItsFirstTabWithTheTabRowAndPagingArea)
{
    ThreeTabs *tabs = open();
    expectOnPage(tabs, 0);
    EXPECT_EQ(tabs->segmentControl()->sectionTitles(), (QStringList{QStringLiteral("附近"), QStringLiteral("好友"), QString()}))
        << "an untitled child gets an empty tab";
    EXPECT_EQ(tabs->segmentControl()->geometry(), QRect(0, 64, 375, 40));
    EXPECT_EQ(tabs->pagingScrollView()->geometry(), QRect(0, 104, 375, 667 - 104));
    EXPECT_EQ(tabs->pagingScrollView()->contentSize(), QSizeF(3 * 375, 667 - 104));
    EXPECT_EQ(tabs->segmentControl()->selectionIndicatorRect(), QRectF(0, 38, 125, 2));
    EXPECT_EQ(tabs->pages[0]->view()->geometry(), QRect(0, 0, 375, 667 - 104));
    EXPECT_EQ(tabs->pages[0]->events.mid(0, 2), (QStringList{QStringLiteral("willAppear"), QStringLiteral("didAppear")}));
    EXPECT_FALSE(tabs->pages[0]->disappeared());
    EXPECT_EQ(tabs->pages[0]->parentViewController(), tabs);
    EXPECT_FALSE(tabs->pages[1]->isViewLoaded()) << "a page's view loads when it is first shown";
    EXPECT_FALSE(testing_support::renderToPng(*window, QStringLiteral("Controls/KorvaSwitchingViewController")).isEmpty());
}

TEST_F(SwitchingViewControllerTest, OpeningOnALaterTabDisappearsTheFirstChild)
{
    ThreeTabs *tabs = open(2);
    expectOnPage(tabs, 2);
    EXPECT_EQ(tabs->pages[0]->events, (QStringList{QStringLiteral("willDisappear"), QStringLiteral("didDisappear")}))
        << "told so although it never appeared";
    EXPECT_EQ(tabs->pages[2]->events.mid(0, 2), (QStringList{QStringLiteral("willAppear"), QStringLiteral("didAppear")}));
    EXPECT_FALSE(tabs->pages[1]->isViewLoaded());
    EXPECT_EQ(tabs->pagingScrollView()->frameInContent(tabs->pages[2]->view()), QRectF(750, 0, 375, 667 - 104))
        << "placed at its page in the content";
}

TEST_F(SwitchingViewControllerTest, ASwipeAndATapReachTheSameState)
{
    ThreeTabs *tabs = open();
    for (PageScreen *page : tabs->pages)
        page->events.clear();

    swipe(tabs, -260);
    expectOnPage(tabs, 1);
    EXPECT_EQ(tabs->pages[0]->events, (QStringList{QStringLiteral("willDisappear"), QStringLiteral("didDisappear")}));
    EXPECT_EQ(tabs->pages[1]->events, (QStringList{QStringLiteral("willAppear"), QStringLiteral("didAppear")}));
    ASSERT_EQ(tabs->navigationItem()->rightBarButtonItems().size(), 1) << "the child's bar items show";
    EXPECT_EQ(tabs->navigationItem()->rightBarButtonItem()->title(), QStringLiteral("筛选"));

    // A swipe that settles back on its page appears the page again and disappears nothing.
    tabs->pages[1]->events.clear();
    swipe(tabs, 60, 0.5);
    expectOnPage(tabs, 1);
    EXPECT_EQ(tabs->pages[1]->events, (QStringList{QStringLiteral("willAppear"), QStringLiteral("didAppear")}));

    // A tap on the third tab pages there with the same events.
    tabs->pages[1]->events.clear();
    tapTab(tabs, 2);
    expectOnPage(tabs, 2);
    EXPECT_EQ(tabs->pages[1]->events, (QStringList{QStringLiteral("willDisappear"), QStringLiteral("didDisappear")}));
    EXPECT_EQ(tabs->pages[2]->events, (QStringList{QStringLiteral("willAppear"), QStringLiteral("didAppear")}));
    EXPECT_TRUE(tabs->navigationItem()->rightBarButtonItems().isEmpty()) << "the third child has none";

    // A tap on the chosen tab changes nothing.
    tabs->pages[2]->events.clear();
    tapTab(tabs, 2);
    EXPECT_TRUE(tabs->pages[2]->events.isEmpty());

    // Swiping back past the middle of the page returns to the second tab.
    swipe(tabs, 220);
    expectOnPage(tabs, 1);
    EXPECT_FALSE(testing_support::renderToPng(*window, QStringLiteral("Controls/KorvaSwitchingViewController-second")).isEmpty());
}

TEST_F(SwitchingViewControllerTest, SelectionsInCodeKeepTabAndPageInStep)
{
    ThreeTabs *tabs = open();
    tabs->segmentControl()->setSelectedSegmentIndex(2, false);
    expectOnPage(tabs, 2);
    tabs->changePageAtIndex(1, false);
    expectOnPage(tabs, 1);
    EXPECT_EQ(tabs->pages[1]->events.mid(0, 2), (QStringList{QStringLiteral("willAppear"), QStringLiteral("didAppear")}));
    tabs->changePageAtIndex(7, false);
    expectOnPage(tabs, 1);
    tabs->setSeletedIndex(0);
    expectOnPage(tabs, 0);
    tabs->changePageAtIndex(1, true);
    expectOnPage(tabs, 1);

    // A drag released exactly on the next page, with no deceleration left, moves the tab too.
    const QPointF from = ui_testing::centreInWindow(tabs->pagingScrollView());
    ui_testing::press(window.get(), from);
    for (int step = 1; step <= 4; ++step) {
        platform::Clock::advance(0.5);
        ui_testing::move(window.get(), from + QPointF(-375.0 * step / 4, 0));
    }
    platform::Clock::advance(0.5);
    ui_testing::release(window.get(), from + QPointF(-375, 0));
    expectOnPage(tabs, 2);
}

TEST_F(SwitchingViewControllerTest, WithoutScrollPagingOnlyTheTabsPage)
{
    ThreeTabs *tabs = open();
    tabs->setSupportScrollPage(false);
    swipe(tabs, -260);
    expectOnPage(tabs, 0);
    tapTab(tabs, 1);
    expectOnPage(tabs, 1);
}

TEST_F(SwitchingViewControllerTest, AppearanceOfTheContainerReachesTheChildInSight)
{
    ThreeTabs *tabs = open(1);
    tabs->pages[1]->events.clear();
    tabs->viewWillDisappear(false);
    tabs->viewDidDisappear(false);
    tabs->viewWillAppear(false);
    EXPECT_EQ(tabs->pages[1]->events, (QStringList{QStringLiteral("willDisappear"), QStringLiteral("didDisappear"),
                                                   QStringLiteral("willAppear")}));
    EXPECT_FALSE(tabs->pages[0]->events.contains(QStringLiteral("willAppear"))) << "not the pages out of sight";
}

TEST(SegmentedTabControl, ReportsSelectionsInCodeOnlyWhenInAViewAndNotAnimated)
{
    QWidget host;
    SegmentedTabControl control({QStringLiteral("a"), QStringLiteral("b")});
    QList<int> reported;
    QObject::connect(&control, &SegmentedTabControl::valueChanged, [&reported](int index) { reported.append(index); });
    control.setSelectedSegmentIndex(1, false);
    EXPECT_TRUE(reported.isEmpty()) << "not in a view yet";
    control.setParent(&host);
    control.setSelectedSegmentIndex(1, false);
    control.setSelectedSegmentIndex(0, true);
    control.setSelectedSegmentIndex(5, false);
    EXPECT_EQ(reported, QList<int>{1}) << "the same index again is reported; animated and out-of-range ones are not";
    EXPECT_EQ(control.selectedSegmentIndex(), SegmentedTabControl::kNoSegment);
    control.setParent(nullptr);
}

} // namespace
