// The outing search and list: the city it starts from (remembered, geocoded, default after a
// failed geocode), paging without duplicates and a failed next page asked again, each filter
// sent only when set, keyword mode, a replaced request reporting nothing, and the options
// panel's heights, custom period and marks.

#include "Outings/Kit/SearchList/OutingListFixture.h"

#include "Controls/Overlays/ShownMessages.h"

#include "Controls/Buttons/KRButton.h"
#include "Controls/Lists/KorvaneLoadMoreControl.h"
#include "Controls/Overlays/LoadingViewHUD.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/DatePicker.h"
#include "Platform/UI/NavigationController.h"
#include "Navigation/NavigationRoutes.h"
#include "Outings/OutingsRoutes.h"
#include "Outings/Services/Search/SearchActivityConditionModel.h"
#include "Outings/Screens/SearchList/DiscoverActivityViewController.h"
#include "Outings/Screens/SearchList/SearchActivityOptionView.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestUtilities.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

using testing_support::renderToPng;
using testing_support::shownMessages;
using testing_support::waitUntil;

namespace {

// Each test drives the screen through its own methods and reads the requests back from the
// loopback server. A pages entry gives the first outing id and the number of outings, so {20, 5}
// answers with outings 20 to 24.
class OutingSearchListTest : public OutingListTest
{
protected:
    // The keyword is set before the push, because the first request goes out once the screen is
    // shown and must carry it. An empty keyword leaves the screen in city mode, with a location
    // button and an address in the query.
    DiscoverActivityViewController *push(const QString &keyword = {})
    {
        auto *screen = new DiscoverActivityViewController;
        screen->setPerSearchKeyWord(keyword);
        navigation->pushViewController(screen, false);
        QApplication::processEvents();
        return screen;
    }
    // The count runs from the start of the test and is not reset between steps, so a caller
    // waiting for one more request passes the earlier count plus 1. It returns false when the wait
    // runs out, which is why callers wrap it in ASSERT_TRUE.
    bool waitForRequests(int count)
    {
        return waitUntil([&] { return server().requestsTo(kListPath).size() >= count; });
    }
    // The ids are turned to text in row order, so that QStringList::count can show whether an
    // outing is listed twice.
    static QStringList ids(const DiscoverActivityViewController *screen)
    {
        QStringList list;
        for (const auto &activity : screen->activityList())
            list << QString::number(activity->activityID);
        return list;
    }
};

TEST_F(OutingSearchListTest, TheRememberedCityPagesByTwentyWithoutDuplicatesAndAFailedNextPageIsAskedAgain)
{
    // The city has to be stored before the screen is pushed, since the first request is already
    // expected to carry it as its address.
    platform::UserDefaults::standardUserDefaults().setObject(QStringLiteral("杭州"),
                                                             DiscoverActivityViewController::kLocationNameKey);
    pages[1] = {1, 20};
    pages[2] = {20, 5}; // outing 20 comes again
    // Page 2 fails once and is then answered, so the first load-more below meets the failure and
    // the second one gets the rows.
    failingPages[2] = 1;
    DiscoverActivityViewController *screen = push();
    ASSERT_TRUE(waitUntil([&] { return screen->activityList().size() == 20; }));
    const QMap<QString, QString> first = listQueries().value(0);
    // QMap returns its keys sorted, so the expected list is alphabetical whatever the order in the
    // address. Comparing the whole key list also catches a filter that is sent with an empty
    // value.
    EXPECT_EQ(first.keys(), (QStringList{"address", "currPageIndex", "pageSize", "userId"}))
        << "no filter is sent while none is set";
    EXPECT_EQ(first.value("address"), QStringLiteral("杭州"));
    EXPECT_EQ(first.value("userId"), QStringLiteral("42"));
    EXPECT_EQ(first.value("pageSize"), QStringLiteral("20"));
    EXPECT_EQ(screen->locationButton()->currentTitle(), QStringLiteral("杭州"));

    // Load-more is triggered through the delegate call, without scrolling. The page index moves on
    // only after a good reply, so the same call made again asks for page 2 and not page 3.
    screen->korvaneLoadMoreControlDidTriggerLoadMore(screen->loadMoreControl());
    ASSERT_TRUE(waitUntil([&] { return shownMessages(screen->view()).contains(KRLocalizedString(QStringLiteral("网络不给力哦"))); }));
    EXPECT_EQ(screen->pageIndex(), 1) << "the failed page is not counted as loaded";
    EXPECT_EQ(screen->activityList().size(), 20) << "the list keeps its rows";

    screen->korvaneLoadMoreControlDidTriggerLoadMore(screen->loadMoreControl());
    // 20 rows plus the 5 of page 2 would make 25. Outing 20 is on both pages and is dropped the
    // second time, which leaves 24.
    ASSERT_TRUE(waitUntil([&] { return screen->activityList().size() == 24; }));
    // Query 0 was page 1, query 1 the failed page 2 and query 2 the repeat, so index 2 is the one
    // that shows which page was asked again.
    EXPECT_EQ(listQueries().value(2).value("currPageIndex"), QStringLiteral("2")) << "page 2 asked again";
    EXPECT_EQ(ids(screen).count(QStringLiteral("20")), 1) << "an outing listed already is not shown twice";
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 24);
}

TEST_F(OutingSearchListTest, EachFilterIsSentOnlyOnceSetAndExpiredKeepsTheRangeBefore)
{
    pages[1] = {1, 3};
    DiscoverActivityViewController *screen = push();
    ASSERT_TRUE(waitForRequests(1));
    ASSERT_TRUE(waitUntil([&] { return screen->activityList().size() == 3; }));
    SearchActivityOptionView *panel = nullptr;
    // Tapping toolbar item 0 creates the options panel. It has to be open before the steps,
    // because they pass it to the delegate calls as the sender.
    screen->didSelectedAtIndex(screen->toolBarView(), 0);
    panel = screen->optionView();
    ASSERT_NE(panel, nullptr);

    // The steps share one screen and build on each other, so keys lists the filters still in force
    // from earlier steps as well as the new one. The values map names just those entries whose
    // content matters for the step.
    struct Step
    {
        const char *what;
        std::function<void()> act;
        QStringList keys;           // the filter keys of the request
        QMap<QString, QString> values;
    };
    // The expected range is taken from the option class itself, so the test does not depend on the
    // day it runs.
    const auto thisWeek = SearchActivityTimeOption::timeRangeWithOptionIndex(SearchActivityTimeOption::ThisWeek);
    // Type 0 is the time, 1 the outing type and 2 the fee. "Expired" adds isExpired but leaves the
    // range of "this week" in place, while choosing all times drops startTime, endTime and
    // isExpired together and keeps the type. The custom period is 259,200,000 ms long, three days,
    // and ends one millisecond early at 1767455999999, so the next day is not included. A keyword
    // made of blanks removes the key, whereas blanks around a real keyword are sent as typed.
    const QList<Step> steps = {
        {"this week", [&] { screen->didChooseType(panel, 0, 1, QStringLiteral("本周")); },
         {"address", "endTime", "startTime"},
         {{"startTime", QString::number(thisWeek.first)}, {"endTime", QString::number(thisWeek.second)}}},
        {"expired", [&] { screen->didChooseType(panel, 0, 5, QStringLiteral("已过期")); },
         {"address", "endTime", "isExpired", "startTime"},
         {{"startTime", QString::number(thisWeek.first)}, {"isExpired", "1"}}},
        {"outing type 3", [&] { screen->didChooseType(panel, 1, 3, QStringLiteral("骑行")); },
         {"address", "endTime", "isExpired", "startTime", "type"}, {{"type", "3"}}},
        {"all times again", [&] { screen->didChooseType(panel, 0, 0, QStringLiteral("全部")); },
         {"address", "type"}, {}},
        {"fee: commercial", [&] { screen->didChooseType(panel, 2, 2, QStringLiteral("商业")); },
         {"address", "costType", "type"}, {{"costType", "2"}}},
        {"friends' outings", [&] { screen->friendJoinButton()->click(); },
         {"address", "costType", "isFriendJoin", "type"}, {{"isFriendJoin", "1"}}},
        {"custom period", [&] { screen->didConfirmCustomStartTime(panel, 1'767'196'800'000, 1'767'456'000'000 - 1); },
         {"address", "costType", "endTime", "isFriendJoin", "startTime", "type"},
         {{"startTime", "1767196800000"}, {"endTime", "1767455999999"}}},
        {"keyword with blanks, as typed", [&] { screen->searchWithKeyword(QStringLiteral(" 竹海 ")); },
         {"address", "costType", "endTime", "isFriendJoin", "keyword", "startTime", "type"}, {{"keyword", " 竹海 "}}},
        {"blank keyword clears it", [&] { screen->searchWithKeyword(QStringLiteral("   ")); },
         {"address", "costType", "endTime", "isFriendJoin", "startTime", "type"}, {}},
    };
    for (const Step &step : steps) {
        // The count is taken before the step acts. Taken afterwards, it could already include the
        // step's own request, and the wait would then never be met.
        const int before = int(server().requestsTo(kListPath).size());
        step.act();
        ASSERT_TRUE(waitForRequests(before + 1)) << step.what;
        QMap<QString, QString> query = listQueries().last();
        EXPECT_EQ(query.value("currPageIndex"), QStringLiteral("1")) << step.what << ": a filter starts from page 1";
        // These three keys belong to paging and the user and are present in every request. With
        // them removed, the comparison is exact in both directions: a filter that is missing
        // fails, and so does one that should have gone.
        for (const QString &key : {QStringLiteral("currPageIndex"), QStringLiteral("pageSize"), QStringLiteral("userId")})
            query.remove(key);
        EXPECT_EQ(query.keys(), step.keys) << step.what;
        for (auto it = step.values.cbegin(); it != step.values.cend(); ++it)
            EXPECT_EQ(query.value(it.key()), it.value()) << step.what << " " << it.key().toStdString();
        ASSERT_TRUE(waitUntil([&] { return !ids(screen).isEmpty(); }));
    }
    // The toolbar keeps the last title chosen for each type. The custom period came after "all
    // times" and so names item 0, and the friends and keyword steps leave the fee title in item 2
    // alone.
    const QStringList bar = screen->toolBarView()->items();
    EXPECT_EQ(bar.value(0), QStringLiteral("自定义时间"));
    EXPECT_EQ(bar.value(2), QStringLiteral("商业"));
    // With filters set, the empty text says that nothing matched. Without them, it says that the
    // city has no outings, as the failed geocode test shows.
    EXPECT_EQ(screen->emptyDataTips(), KRLocalizedString(QStringLiteral("没有找到相关的活动")));
}

TEST_F(OutingSearchListTest, AKeywordSearchesEveryCityAndTheRouteOpensIt)
{
    // Page 1 holds outings 7 and 8, in that order. Outing 8 is marked as a partner's, so that the
    // row test below can tell the two sources apart.
    pages[1] = {7, 2};
    partnerOutings = {8};
    OutingsRoutes::shared().openOutingSearch(root, QStringLiteral("莫干山"));
    QApplication::processEvents();
    // The route is given only the presenting screen and the keyword, so the screen it pushed is
    // fetched from the top of the navigation stack.
    auto *screen = dynamic_cast<DiscoverActivityViewController *>(navigation->topViewController());
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->hidesBottomBarWhenPushed());
    ASSERT_TRUE(waitUntil([&] { return screen->activityList().size() == 2; }));
    const QMap<QString, QString> query = listQueries().value(0);
    EXPECT_EQ(query.value("keyword"), QStringLiteral("莫干山"));
    EXPECT_FALSE(query.contains("address")) << "a keyword covers all cities";
    EXPECT_EQ(screen->locationButton(), nullptr);
    EXPECT_EQ(screen->searchBar()->text(), QStringLiteral("莫干山"));

    // Rows open the detail once, however often tapped, with the outing's source.
    screen->didSelectRowAtIndexPath(screen->tableView(), {0, 1});
    screen->didSelectRowAtIndexPath(screen->tableView(), {0, 0});
    // Row 1 is outing 8, a partner's, hence the source 1. The tap on row 0 follows before the
    // screen has been left and shown again, so outing 7 must not be added.
    EXPECT_EQ(outingsOpened, (QList<std::pair<qint64, int>>{{8, 1}}));
}

TEST_F(OutingSearchListTest, AFailedReverseGeocodeSearchesTheDefaultCity)
{
    geocoderFails = true;
    // No city is remembered here, so the position leads to a geocoder request. Its failure still
    // has to end in a search, with the default city as the address.
    setUserPosition(30.25, 120.15);
    // A count of 0 makes page 1 a good reply without rows, which is what puts the screen into its
    // empty state. A failed request would not be the same case.
    pages[1] = {1, 0};
    DiscoverActivityViewController *screen = push();
    ASSERT_TRUE(waitForRequests(1));
    EXPECT_EQ(server().requestsTo(kGeocoderPath).size(), 1);
    EXPECT_EQ(listQueries().value(0).value("address"), QStringLiteral("广州"));
    ASSERT_TRUE(waitUntil([&] { return screen->isEmptyResult(); }));
    EmptyDataSetView *empty = EmptyDataSetView::setViewInView(screen->tableView());
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->title(), KRLocalizedString(QStringLiteral("当前城市没有活动\n做第一个活动的发布者")));
    EXPECT_TRUE(screen->loadMoreControl()->isHidden());
}

TEST_F(OutingSearchListTest, APickedCityIsSearchedAndRemembered)
{
    pages[1] = {1, 2};
    int chooserOpened = 0;
    // The replacement picker answers within the call, so no picker screen has to be driven. The
    // count shows that one click opens it once.
    NavigationRoutes::shared().presentOutingCityPicker.install(
        [&chooserOpened](platform::ViewController *, std::function<void(const QString &)> picked) {
            ++chooserOpened;
            picked(QStringLiteral("成都"));
        });
    DiscoverActivityViewController *screen = push();
    ASSERT_TRUE(waitForRequests(1));
    screen->locationButton()->click();
    EXPECT_EQ(chooserOpened, 1);
    ASSERT_TRUE(waitForRequests(2));
    EXPECT_EQ(listQueries().last().value("address"), QStringLiteral("成都"));
    EXPECT_EQ(screen->locationButton()->currentTitle(), QStringLiteral("成都"));
    // The picked city is stored under the same key that the first test fills by hand, so the next
    // opening of the screen starts from it.
    EXPECT_EQ(platform::UserDefaults::standardUserDefaults().stringForKey(DiscoverActivityViewController::kLocationNameKey),
              QStringLiteral("成都"));
    EXPECT_TRUE(screen->hasSelectedLocation());
}

TEST_F(OutingSearchListTest, ARequestReplacedByANewerOneReportsNothing)
{
    pages[1] = {1, 4};
    holdList = true;
    DiscoverActivityViewController *screen = push();
    ASSERT_TRUE(waitForRequests(1));
    // The server must really be holding the first request before the flag is cleared. Otherwise
    // that request could be answered normally, and nothing would be left to replace.
    ASSERT_TRUE(waitUntil([&] { return server().heldCount() == 1; }));
    holdList = false;
    screen->searchWithKeyword(QStringLiteral("竹海"));
    ASSERT_TRUE(waitForRequests(2));
    ASSERT_TRUE(waitUntil([&] { return screen->activityList().size() == 4; }));
    // The old reply is let go only after the newer request has filled the list. Neither an error
    // message nor a change of rows may come from it, so the four rows must still stand.
    server().releaseHeld();
    QApplication::processEvents();
    EXPECT_FALSE(shownMessages(screen->view()).contains(KRLocalizedString(QStringLiteral("网络不给力哦"))));
    EXPECT_EQ(screen->activityList().size(), 4);
}

TEST_F(OutingSearchListTest, ScreenWithRowsAndTheOptionsPanel)
{
    pages[1] = {1, 4};
    DiscoverActivityViewController *screen = push();
    ASSERT_TRUE(waitUntil([&] { return screen->activityList().size() == 4; }));
    QApplication::processEvents();
    EXPECT_FALSE(renderToPng(*window, QStringLiteral("Outing/SearchList/search_list")).isEmpty());
    screen->didSelectedAtIndex(screen->toolBarView(), 1);
    QApplication::processEvents();
    EXPECT_FALSE(renderToPng(*window, QStringLiteral("Outing/SearchList/options_panel_types")).isEmpty());
}

// ---- the options panel alone

class Choices : public SearchActivityOptionViewDataSouce, public SearchActivityOptionViewDelegate
{
public:
    // Type 0 gives the seven time options and other types the four fee options. The height test
    // depends on these counts, because one list fits the panel and the other does not.
    QStringList itemsWithType(SearchActivityOptionView *, qint8 type) override
    {
        if (type == 0)
            return SearchActivityTimeOption::searchActivityTimeOptions();
        return {QStringLiteral("全部"), QStringLiteral("AA"), QStringLiteral("商业"), QStringLiteral("免费")};
    }
    // A choice is stored as type, index and title joined by colons, for example "0:2:下周", so one
    // string comparison checks all three.
    void didChooseType(SearchActivityOptionView *, qint8 type, qint64 index, const QString &title) override
    {
        chosen << QStringLiteral("%1:%2:%3").arg(type).arg(index).arg(title);
    }
    void didConfirmCustomStartTime(SearchActivityOptionView *, qint64 start, qint64 end) override
    {
        periods.append({start, end});
    }
    QStringList chosen;
    QList<QPair<qint64, qint64>> periods;
};

class SearchOptionPanelTest : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        host = std::make_unique<QWidget>();
        host->resize(375, 300);
        // The host is the panel's Qt parent and deletes it, so the raw pointer is valid only until
        // host.reset().
        panel = new SearchActivityOptionView(host.get());
        // The size is given before an option type is set, because the height the panel has at that
        // moment, 300, becomes its upper limit.
        panel->resize(375, 300);
        panel->setDataSource(&choices);
        panel->setDelegate(&choices);
        host->show();
    }
    void TearDown() override
    {
        host.reset();
        UiTest::TearDown();
    }
    // This goes through the same steps as a user: begin editing, set the date, press done. The
    // hour is varied between calls to show that the time of day has no effect on the period.
    void pick(QLineEdit *field, const QDate &day, int hour)
    {
        panel->beginEditingField(field);
        QApplication::processEvents();
        // The picked day carries the time of day the picker started from.
        QPointer<DatePickerView> picker = panel->datePickerView();
        // A failed assertion leaves only this helper, not the test that called it.
        ASSERT_TRUE(picker);
        picker->datePicker()->setDate(QDateTime(day, QTime(hour, 30)));
        picker->doneButtonClick(nullptr);
        QApplication::processEvents();
    }
    Choices choices;
    std::unique_ptr<QWidget> host;
    SearchActivityOptionView *panel = nullptr;
};

TEST_F(SearchOptionPanelTest, ShortListsShrinkLongOnesKeepTheFirstHeightAndMarksSurviveReopening)
{
    panel->setOptionType(2);
    EXPECT_EQ(panel->viewDefaultHeight(), 300);
    EXPECT_EQ(panel->height(), 180) << "4 choices of 45 points";
    panel->setOptionType(0);
    // Seven rows of 45 would need 315 points, more than the 300 the panel started with, so it
    // stops at 300. The growth from 180 back to 300 also shows that the limit was not lost when
    // the panel shrank.
    EXPECT_EQ(panel->height(), 300) << "7 choices do not fit: the first height, scrolling";

    panel->didSelectRowAtIndexPath(panel->tableView(), {0, 2});
    EXPECT_EQ(choices.chosen, (QStringList{QStringLiteral("0:2:下周")}));
    panel->setOptionType(2);
    EXPECT_EQ(panel->selectedIndexOfShownType(), 0) << "the fee filter has its own mark";
    panel->setOptionType(0);
    EXPECT_EQ(panel->selectedIndexOfShownType(), 2);
    platform::TableViewCell *row = panel->cellForRowAtIndexPath(panel->tableView(), {0, 2});
    EXPECT_TRUE(row->textLabel()->property("marked").toBool());
    EXPECT_FALSE(panel->cellForRowAtIndexPath(panel->tableView(), {0, 0})->textLabel()->property("marked").toBool());
}

TEST_F(SearchOptionPanelTest, ACustomPeriodRunsFromItsFirstDaysStartToItsLastDaysEnd)
{
    panel->setOptionType(0);
    // Row 6 is the custom entry. It switches the panel to the two date fields, and neither the
    // delegate nor the selected time index hears of it until a period is confirmed.
    panel->didSelectRowAtIndexPath(panel->tableView(), {0, 6});
    EXPECT_TRUE(panel->showsTimeInput());
    EXPECT_TRUE(choices.chosen.isEmpty()) << "the custom row itself reports nothing";
    EXPECT_EQ(panel->selectedTimeIndex(), 0);
    panel->backBtnClick();
    EXPECT_FALSE(panel->showsTimeInput());
    panel->didSelectRowAtIndexPath(panel->tableView(), {0, 6});

    QPushButton *confirm = panel->customTimeConfirmBtn();
    EXPECT_FALSE(confirm->isEnabled());
    pick(panel->endField(), QDate(2026, 3, 10), 15);
    EXPECT_FALSE(confirm->isEnabled()) << "still no start";
    pick(panel->startField(), QDate(2026, 3, 12), 9);
    EXPECT_FALSE(confirm->isEnabled()) << "the end lies before the start";
    EXPECT_TRUE(shownMessages(panel).contains(KRLocalizedString(QStringLiteral("输入有误，结束时间早于开始时间"))));
    // The start now has a later hour than the end, 18:30 against 15:30 on the same day, and is
    // still accepted. The check therefore compares days, not times.
    pick(panel->startField(), QDate(2026, 3, 10), 18);
    EXPECT_TRUE(confirm->isEnabled()) << "a single day is a period";
    EXPECT_EQ(panel->startField()->text(), QStringLiteral("2026-03-10"));
    confirm->click();
    ASSERT_EQ(choices.periods.size(), 1);
    EXPECT_EQ(choices.periods.first().first, QDate(2026, 3, 10).startOfDay().toMSecsSinceEpoch());
    // The end is the last millisecond of March 10, found as the start of March 11 minus 1. The
    // hours picked above appear in neither value.
    EXPECT_EQ(choices.periods.first().second, QDate(2026, 3, 11).startOfDay().toMSecsSinceEpoch() - 1);
    panel->setOptionType(0);
    EXPECT_EQ(panel->selectedIndexOfShownType(), 6) << "the custom row is marked next time";
    EXPECT_EQ(panel->endField()->text(), QStringLiteral("2026-03-10")) << "the fields keep their days";
    panel->didSelectRowAtIndexPath(panel->tableView(), {0, 6});
    QApplication::processEvents();
    EXPECT_FALSE(renderToPng(*host, QStringLiteral("Outing/SearchList/options_panel_period")).isEmpty());
}

} // namespace
