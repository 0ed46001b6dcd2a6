// The area chooser: what each way through its three screens hands the host (the area's id,
// its display name, its own name and the region record), the levels and all-areas rows, the
// current-area row once the position has been geocoded, and closing pushed and presented.

#include "Navigation/Services/Engine/PlaceViewsTestSupport.h"

#include "Navigation/Screens/PlaceViews/AreaChooseViewController.h"
#include "Navigation/Screens/PlaceViews/AreaPickerAssistObject.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/TableViewCell.h"

using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::renderToPng;

namespace {

// Records what the chooser reports. The order list is shared by both callbacks and by the
// fixture's block, so it shows the sequence across all three, while the other two lists keep the
// values.
class Host : public AreaPickerAssistObjectDelegate
{
public:
    QStringList order;
    QList<NSAreaModelPtr> areas;
    QList<QXRegionModel> regions;
    void didPickerWithAreaModel(AreaPickerAssistObject *, const NSAreaModelPtr &area) override
    {
        order << "area";
        areas << area;
    }
    void didPickerWithRegionModel(AreaPickerAssistObject *, const QXRegionModel &region) override
    {
        order << "region";
        regions << region;
    }
};

// Returns the row of the first item with this exact name, or -1 when there is none; tapRow then
// fails on the negative row instead of tapping it. The third screen can be passed too, as it
// converts to this type.
int rowNamed(AreaChooseViewController2 *screen, const QString &name)
{
    const QList<NSAreaModelPtr> items = screen->items();
    for (int i = 0; i < items.size(); ++i)
        if (items.at(i)->name() == name)
            return i;
    return -1;
}

// Same lookup for the first screen, which is not passed as an AreaChooseViewController2. The index
// is a row of section 1, since section 0 holds the current-area row.
int topRowNamed(AreaChooseViewController *screen, const QString &name)
{
    const QList<NSAreaModelPtr> items = screen->items();
    for (int i = 0; i < items.size(); ++i)
        if (items.at(i)->name() == name)
            return i;
    return -1;
}

} // namespace

// Puts a bare host screen at the bottom of a navigation stack and starts the picker from it. A
// finished choice can then be recognised by hostScreen being on top again.
class AreaChooserTest : public PlaceViewsTest
{
protected:
    void SetUp() override
    {
        PlaceViewsTest::SetUp();
        hostScreen = new platform::ViewController;
        navigation = show(hostScreen);
        picker = std::make_unique<AreaPickerAssistObject>(hostScreen);
        picker->setDelegate(&host);
        // The block writes into the same order list as the delegate callbacks, which is what lets
        // a test tell which of them came first.
        picker->setPickAreaBlock([this](AreaPickerAssistObject *, const NSAreaModelPtr &) { host.order << "block"; });
    }
    void TearDown() override
    {
        // The picker holds a pointer to host and a block that captures the fixture, so it goes
        // before the base class tears down. Left to the destructor, it would outlive host, because
        // members are destroyed in reverse order of declaration.
        picker.reset();
        PlaceViewsTest::TearDown();
    }

    // Gives null when the top screen is of another type, so a test that uses the result directly
    // should assert it first.
    AreaChooseViewController *first() const
    {
        return qobject_cast<AreaChooseViewController *>(navigation->topViewController());
    }
    template <class T> T *top() const { return qobject_cast<T *>(navigation->topViewController()); }
    // Calls the screen's row handler directly and then runs pending events, so a screen it pushes
    // or closes is in place on return. The assertions leave only this helper, not the calling
    // test; the caller has to check the outcome itself.
    template <class Screen> void tapRow(Screen *screen, int section, int row)
    {
        ASSERT_NE(screen, nullptr);
        ASSERT_GE(row, 0);
        screen->didSelectRowAtIndexPath(screen->tableView(), {section, row});
        QApplication::processEvents();
    }

    platform::ViewController *hostScreen = nullptr;
    platform::NavigationController *navigation = nullptr;
    // Created in SetUp and released in TearDown, before host, which it points to.
    std::unique_ptr<AreaPickerAssistObject> picker;
    Host host;
};

TEST_F(AreaChooserTest, ChoicesDownToACountyAndTheRegionRecord)
{
    picker->startPickerPush();
    AreaChooseViewController *screen = first();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->title(), QStringLiteral("地区"));
    EXPECT_EQ(screen->titleForHeaderInSection(screen->tableView(), 0), QStringLiteral("定位到的地区"));
    EXPECT_TRUE(screen->isLocating());
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(1), screen->numberOfRowsInSection(screen->tableView(), 1))
        << "the table shows the areas it was given";
    renderToPng(*m_window, QStringLiteral("Navigation/AreaChooseViewController"));

    // The row number comes from the name, so the test does not depend on where the province stands
    // in the list.
    tapRow(screen, 1, topRowNamed(screen, QStringLiteral("湖北省")));
    auto *second = top<AreaChooseViewController2>();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->items().first()->name(), QStringLiteral("全部城市")) << "its first child has counties";
    EXPECT_EQ(second->titleForHeaderInSection(second->tableView(), 0), QStringLiteral("湖北省"));
    tapRow(second, 0, rowNamed(second, QStringLiteral("武汉市")));
    auto *third = top<AreaChooseViewController3>();
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->items().first()->name(), QStringLiteral("全部地区"));
    renderToPng(*m_window, QStringLiteral("Navigation/AreaChooseViewController3"));
    tapRow(third, 0, rowNamed(third, QStringLiteral("江岸区")));

    // Exactly one area after three taps: the two taps that only went deeper must not have reported
    // anything.
    ASSERT_EQ(host.areas.size(), 1);
    const NSAreaModelPtr area = host.areas.first();
    EXPECT_EQ(area->areaId(), 420102);
    // name() carries the whole path joined by spaces, areaName() only the last part of it.
    EXPECT_EQ(area->name(), QStringLiteral("湖北省 武汉市 江岸区"));
    EXPECT_EQ(area->areaName(), QStringLiteral("江岸区"));
    ASSERT_EQ(host.regions.size(), 1);
    EXPECT_EQ(host.regions.first().provinceName, QStringLiteral("湖北省"));
    EXPECT_EQ(host.regions.first().provinceId, 420000u);
    EXPECT_EQ(host.regions.first().zoneName, QStringLiteral("江岸区"));
    EXPECT_EQ(host.regions.first().cityName, QStringLiteral("武汉市")) << "the county's city, not the county";
    EXPECT_EQ(host.order, (QStringList{"area", "region", "block"})) << "the delegate first, the block as it closes";
    EXPECT_EQ(navigation->topViewController(), hostScreen) << "back to the host in one step";
}

// One way through the chooser and what the host must get for it. The strings are UTF-8 literals,
// converted with fromUtf8 when compared.
struct PathCase
{
    // Passed to setSelectLevel: the depth at which a choice ends. At 1 a province tapped on the
    // first screen is final, at 2 a city is, even if it has counties.
    quint32 level;
    bool showAll;
    QStringList path; // top-level name, then rows of the next screens
    qint64 id;
    const char *name;
    const char *areaName;
    const char *province;
    // Empty for a province chosen at level 1. QString treats null and empty as equal, so either
    // form in the region record passes.
    const char *city;
    const char *why;
};

// Runs each path on the same picker, so it also shows that one picker can be started again after
// closing. With {3, 湖北省, 武汉市, 全部地区} three taps give 420100, the city itself, because the all-areas
// row stands for the parent of the listed counties.
TEST_F(AreaChooserTest, WhatEachPathHandsTheHost)
{
    const PathCase cases[] = {
        {1, true, {"湖北省"}, 420000, "湖北省", "湖北省", "湖北省", "", "level 1 ends on the first screen"},
        {2, true, {"北京市"}, 110000, "北京市", "北京市", "北京市", "北京市", "a city without a province at level 2"},
        {2, true, {"湖北省", "武汉市"}, 420100, "湖北省 武汉市", "武汉市", "湖北省", "武汉市", "a city at level 2, though it has counties"},
        {2, true, {"湖北省", "全部城市"}, 420000, "湖北省", "湖北省", "湖北省", "湖北省", "the all-areas row of the second screen"},
        {3, true, {"湖北省", "武汉市", "全部地区"}, 420100, "湖北省 武汉市", "武汉市", "湖北省", "武汉市", "the all-areas row of the third"},
        {3, true, {"北京市", "全部地区"}, 110000, "北京市", "北京市", "北京市", "北京市", "a city's districts at level 3"},
    };
    for (const PathCase &c : cases) {
        // Assigning into the existing object clears the records but keeps its address, so the
        // delegate pointer set in SetUp stays valid.
        host = Host();
        // Level and all-areas setting are set before the start, so that the screens about to open
        // are built with them.
        picker->setSelectLevel(c.level);
        picker->setShowAll(c.showAll);
        picker->startPickerPush();
        AreaChooseViewController *screen = first();
        tapRow(screen, 1, topRowNamed(screen, c.path.first()));
        // Starts at 1 because the first name was tapped on the top-level screen. A path of one
        // name skips the loop.
        for (int i = 1; i < c.path.size(); ++i) {
            // On the third step the top is an AreaChooseViewController3. The cast still succeeds
            // because that class derives from this one, so one loop serves both depths.
            auto *next = top<AreaChooseViewController2>();
            ASSERT_NE(next, nullptr) << c.why;
            tapRow(next, 0, rowNamed(next, c.path.at(i)));
        }
        ASSERT_EQ(host.areas.size(), 1) << c.why;
        EXPECT_EQ(host.areas.first()->areaId(), c.id) << c.why;
        EXPECT_EQ(host.areas.first()->name(), QString::fromUtf8(c.name)) << c.why;
        EXPECT_EQ(host.areas.first()->areaName(), QString::fromUtf8(c.areaName)) << c.why;
        EXPECT_EQ(host.regions.first().provinceName, QString::fromUtf8(c.province)) << c.why;
        EXPECT_EQ(host.regions.first().cityName, QString::fromUtf8(c.city)) << c.why;
        EXPECT_EQ(navigation->topViewController(), hostScreen) << c.why;
    }
}

TEST_F(AreaChooserTest, WithoutAllAreasRowsTheFirstRowIsAnArea)
{
    picker->setShowAll(false);
    picker->startPickerPush();
    tapRow(first(), 1, topRowNamed(first(), QStringLiteral("湖北省")));
    auto *second = top<AreaChooseViewController2>();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->items().first()->name(), QStringLiteral("武汉市"));
    // Row 0 is where the all-areas row would stand. With the row switched off it must count as an
    // ordinary area, or tapping 武汉市 would report the whole province.
    EXPECT_FALSE(second->isSelectedAll({0, 0}));
}

TEST_F(AreaChooserTest, TheCurrentAreaRowWaitsForTheGeocodedCity)
{
    // The reply is held back, which keeps the screen in its locating state until the test releases
    // it.
    server().route("GET", kGeocoder, [](const HttpRequestRecord &) {
        return HttpResponse::json(placetest::geocoderReply(QStringLiteral("湖北省武汉市武昌区"))).held();
    });
    picker->startPickerPush();
    AreaChooseViewController *screen = first();
    // Section 0, row 0 is the current-area row, tapped here while there is still no position.
    tapRow(screen, 0, 0);
    EXPECT_TRUE(host.areas.isEmpty()) << "nothing before the area is found";
    EXPECT_TRUE(server().requestsTo(kGeocoder).isEmpty()) << "no position yet: nothing asked";

    userAt({30.55, 114.33});
    ASSERT_TRUE(waitFor([&] { return server().heldCount() == 1; })) << "the first position is geocoded";
    server().releaseHeld();
    // Releasing the reply does not mean it has been handled, so the located text is read only
    // after the screen has left its locating state.
    ASSERT_TRUE(waitFor([&] { return !screen->isLocating(); }));
    EXPECT_EQ(screen->locatedText(), QStringLiteral("湖北省 武汉市"));
    auto *cell = qobject_cast<LocateCell *>(screen->cellForRowAtIndexPath(screen->tableView(), {0, 0}));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->titleLabel()->text(), QStringLiteral("湖北省 武汉市"));
    EXPECT_FALSE(cell->startLocate());
    // The same tap as before now reports. The geocoded address names a district, 武昌区, but the area
    // handed over is the city, 420100.
    tapRow(screen, 0, 0);
    ASSERT_EQ(host.areas.size(), 1);
    EXPECT_EQ(host.areas.first()->areaId(), 420100);
    EXPECT_EQ(host.areas.first()->name(), QStringLiteral("武汉市")) << "the bare name, without the province";
    EXPECT_EQ(host.regions.first().provinceName, QStringLiteral("湖北省"));
    EXPECT_EQ(host.regions.first().cityName, QStringLiteral("武汉市"));
}

TEST_F(AreaChooserTest, APresentedChooserClosesAsAWholeAndCancelReportsNothing)
{
    picker->startPickerPresented();
    QApplication::processEvents();
    auto *stack = qobject_cast<platform::NavigationController *>(navigation->presentedViewController());
    ASSERT_NE(stack, nullptr);
    auto *screen = qobject_cast<AreaChooseViewController *>(stack->topViewController());
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->navigationItem()->leftBarButtonItem(), nullptr);
    EXPECT_EQ(screen->navigationItem()->leftBarButtonItem()->title(), QStringLiteral("取消"));
    // Cancelling must remove the presented stack and leave order empty, so neither the delegate
    // nor the block may run.
    screen->navigationItem()->leftBarButtonItem()->trigger();
    QApplication::processEvents();
    EXPECT_EQ(navigation->presentedViewController(), nullptr);
    EXPECT_TRUE(host.order.isEmpty());

    // Starts the same picker again after the cancel, which must not have left it unable to
    // present.
    picker->startPickerPresented();
    QApplication::processEvents();
    stack = qobject_cast<platform::NavigationController *>(navigation->presentedViewController());
    ASSERT_NE(stack, nullptr);
    screen = qobject_cast<AreaChooseViewController *>(stack->topViewController());
    tapRow(screen, 1, topRowNamed(screen, QStringLiteral("湖北省")));
    auto *second = qobject_cast<AreaChooseViewController2 *>(stack->topViewController());
    tapRow(second, 0, rowNamed(second, QStringLiteral("武汉市")));
    auto *third = qobject_cast<AreaChooseViewController3 *>(stack->topViewController());
    // Row 0 is the all-areas row, so row 1 is the first real county.
    tapRow(third, 0, 1);
    QApplication::processEvents();
    EXPECT_EQ(navigation->presentedViewController(), nullptr) << "the whole presented stack goes";
    EXPECT_EQ(host.order, (QStringList{"area", "region", "block"}));
}
