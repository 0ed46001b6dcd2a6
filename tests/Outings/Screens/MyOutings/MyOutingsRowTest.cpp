// The rows of my outings: the application row's buttons by role and state, its badges and a
// reused row that keeps nothing of the outing before; another user's outing row; and the
// event row's count-down on a frozen clock.

#include "Platform/UI/UiTestSupport.h"

#include "Base/Lifecycle/LifecycleNames.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Style/Palette.h"
#include "Controls/Views/KRImageView.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/TableView.h"
#include "Outings/Screens/MyOutings/ActivityListCell.h"
#include "Outings/Screens/MyOutings/ActivitySelectedCell.h"
#include "Outings/Screens/MyOutings/ApplyForJoinActivityMessageLisCell.h"
#include "Outings/Kit/MyOutings/QXCustomerActivityTableViewCell.h"
#include "Outings/Services/Records/KRActivityInfo.h"
#include "Outings/Kit/Rows/StarRateAndCommentNumView.h"
#include "support/TestUtilities.h"
#include "Outings/Screens/OutingsStyle.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimeZone>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using testing_support::renderToPng;

namespace {

// Builds an outing for the row tests, with role and state as the two values that decide buttons
// and badges. The id joins both, so role 5 in state 4 gets 100 + 50 + 4 = 154 and two pairs used
// in the tests do not share an id. The fee "AA", source 0 and an unrated outing are the defaults
// under which the buttons for expenses and rating can appear. The dates are fixed in UTC, so the
// expected texts can be written out.
KRActivityBaseInfoPtr outing(qint8 role, qint8 state, const QString &fee = QStringLiteral("AA"), qint8 source = 0,
                             bool rated = false)
{
    auto info = std::make_shared<KRActivityBaseInfo>();
    info->activityID = 100 + role * 10 + state;
    info->myRole = role;
    info->activityState = state;
    info->activtyFee = fee;
    info->source = source;
    info->isAppraise = rated;
    info->activityName = QStringLiteral("东灵山穿越");
    info->startAddress = QStringLiteral("北京-门头沟");
    info->destination = QStringLiteral("东灵山");
    info->startTime = QDateTime(QDate(2026, 5, 5), QTime(0, 0), QTimeZone::utc());
    info->endTime = QDateTime(QDate(2026, 5, 7), QTime(0, 0), QTimeZone::utc());
    return info;
}

// Joins the titles of the buttons a user would see, in the order of the row's button list.
// Visibility is asked relative to the row, so the answer is right even when the row itself is not
// on screen, and a hidden button left from an earlier outing does not count.
QString titles(const ApplyForJoinActivityMessageLisCell &row)
{
    QStringList shown;
    for (QPushButton *button : row.buttons())
        if (button->isVisibleTo(const_cast<ApplyForJoinActivityMessageLisCell *>(&row)))
            shown << button->text();
    return shown.join(QLatin1Char('|'));
}

} // namespace

TEST(ApplyForJoinRowTest, ButtonsFollowRoleStateFeeSourceAndRating)
{
    // A fee other than "AA" takes away the expenses button. Role 5 in state 4 has three titles
    // with "AA" and two with this fee, and role 6 drops from two titles to one.
    const QString other = QStringLiteral("50");
    struct Case
    {
        // Role 1 can withdraw in states 0 and 2, and roles 2 and above can leave in the same two
        // states. Only roles 4 and 5 manage members, in states 0, 1, 4 and 5 of the table. Rating
        // appears in state 4, unless the source is 1 or the outing is already rated. Role 0 gets
        // no buttons.
        KRActivityBaseInfoPtr outing;
        const char *buttons;
    } cases[] = {
        {outing(1, 0), "取消报名"},
        {outing(1, 2), "取消报名"},
        {outing(1, 1), ""},
        {outing(1, 3), ""},
        {outing(1, 4), ""},
        {outing(2, 0), "退出活动"},
        {outing(2, 2), "退出活动"},
        {outing(3, 1), ""},
        {outing(2, 3), ""},
        {outing(2, 4), "待评价"},
        {outing(2, 4, QStringLiteral("AA"), 1), ""},
        {outing(2, 4, QStringLiteral("AA"), 0, true), ""},
        {outing(4, 0), "退出活动|成员管理"},
        {outing(4, 1), "成员管理"},
        {outing(4, 5), "成员管理"},
        {outing(4, 4), "成员管理|待评价"},
        {outing(5, 0), "退出活动|成员管理"},
        {outing(5, 4), "成员管理|报账|待评价"},
        {outing(5, 4, other), "成员管理|待评价"},
        {outing(6, 4), "报账|待评价"},
        {outing(6, 4, other), "待评价"},
        {outing(6, 2), "退出活动"},
        {outing(0, 0), ""},
        {outing(0, 4), ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ApplyForJoinRowLogic::buttonTitles(*c.outing).join(QLatin1Char('|')), QString::fromUtf8(c.buttons))
            << "role " << int(c.outing->myRole) << " state " << int(c.outing->activityState);
}

TEST(ApplyForJoinRowTest, BadgesOfTheApplicationAndTheOuting)
{
    EXPECT_EQ(ApplyForJoinRowLogic::applicationBadge(1).text, QStringLiteral("审核中"));
    EXPECT_EQ(ApplyForJoinRowLogic::applicationBadge(1).color, Palette::color(PaletteRole::PriceTag));
    // The text holds a line break, so it fills two lines of the badge.
    EXPECT_EQ(ApplyForJoinRowLogic::applicationBadge(6).text, QStringLiteral("报名\n成功"));
    EXPECT_EQ(ApplyForJoinRowLogic::applicationBadge(6).color, Palette::color(PaletteRole::BrandDark));
    // A role without a badge is told by an empty text and an invalid colour together; a caller can
    // test either one.
    EXPECT_TRUE(ApplyForJoinRowLogic::applicationBadge(0).text.isEmpty());
    EXPECT_FALSE(ApplyForJoinRowLogic::applicationBadge(0).color.isValid());

    struct Case
    {
        // States 3 and 7 stand for values without a badge, one between the known states and one
        // past them. They give an empty text and an invalid colour and do not fall back to a
        // neighbour's.
        qint8 state;
        const char *text;
        QColor color;
    } cases[] = {
        {0, "召集中", Palette::color(PaletteRole::Brand)}, {1, "已开始", Palette::color(PaletteRole::Brand)}, {2, "报备中", OutingsStyle::outingStateOrange()},
        {3, "", QColor()},                  {4, "已结束", Palette::color(PaletteRole::SecondaryText)}, {5, "已取消", Palette::color(PaletteRole::SecondaryText)},
        {6, "已关闭", Palette::color(PaletteRole::SecondaryText)}, {7, "", QColor()},
    };
    for (const Case &c : cases) {
        const auto badge = ApplyForJoinRowLogic::stateBadge(c.state);
        EXPECT_EQ(badge.text, QString::fromUtf8(c.text)) << int(c.state);
        EXPECT_EQ(badge.color, c.color) << int(c.state);
    }
    // Month and day of the start and of the end are joined by the same dash that stands inside
    // each date: 05-05 and 05-07 become "05-05-05-07".
    EXPECT_EQ(ApplyForJoinRowLogic::timeText(*outing(1, 0)), QStringLiteral("时间:05-05-05-07"));
    EXPECT_EQ(ApplyForJoinRowLogic::buttonMetrics(320), (std::pair{65, 5}));
    EXPECT_EQ(ApplyForJoinRowLogic::buttonMetrics(375), (std::pair{80, 10}));
}

TEST(ApplyForJoinRowTest, AReusedRowKeepsNothingOfTheOutingBefore)
{
    ApplyForJoinActivityMessageLisCell row;
    row.resize(375, 185);
    row.show();
    // Role 5 in state 4 with the fee "AA" yields three buttons, the largest set in the table
    // above, so the next outing has surplus buttons to lose.
    auto full = outing(5, 4);
    full->insuranceStatue = KRActivityInsuranceGranted;
    full->activityAppraiseInfo = std::make_shared<KRAppraiseBaseInfo>();
    full->activityAppraiseInfo->score = 4.5;
    full->activityAppraiseInfo->appraiseNum = 12;
    row.setActivityinfo(full);
    ASSERT_EQ(titles(row), QStringLiteral("成员管理|报账|待评价"));
    EXPECT_TRUE(row.insuranceMark()->isVisibleTo(&row));
    EXPECT_TRUE(row.ratingView()->isVisibleTo(&row));
    // This list describes the row as it is now. After the next outing is set the buttons are asked
    // for again, because the surplus ones go.
    const auto buttons = row.buttons();
    EXPECT_GT(buttons[0]->geometry().x(), buttons[1]->geometry().x()) << "the first title stands rightmost";
    EXPECT_TRUE(buttons[2]->styleSheet().contains(OutingsStyle::trafficThumb().name())) << "待评价 is orange";

    // The opposite of the full outing: one button, no insurance, no rating, no name and no start.
    // What the row fails to reset would show up as a leftover.
    auto bare = outing(1, 0);
    bare->activityName.clear();
    bare->startTime = {};
    row.setActivityinfo(bare);
    // Lets the events queued by the change run before the buttons and labels are read.
    QApplication::processEvents();
    EXPECT_EQ(titles(row), QStringLiteral("取消报名"));
    EXPECT_EQ(row.buttons().size(), 1) << "surplus buttons go";
    EXPECT_FALSE(row.buttons().first()->styleSheet().contains(OutingsStyle::trafficThumb().name())) << "the orange does not stay";
    EXPECT_FALSE(row.insuranceMark()->isVisibleTo(&row));
    EXPECT_FALSE(row.ratingView()->isVisibleTo(&row));
    EXPECT_TRUE(row.titleLabel()->text().isEmpty());
    // Only the start is missing. Its place stays empty but the dash remains, followed by the end
    // date.
    EXPECT_EQ(row.timeLabel()->text(), QStringLiteral("时间:-05-07"));
    EXPECT_EQ(row.statueLabel()->text(), QStringLiteral("审核中"));
    EXPECT_EQ(row.statueIconLabel()->text(), QStringLiteral("召集中"));

    // State 3 has neither buttons nor a badge, so both the text and the image of the state before
    // must be cleared.
    row.setActivityinfo(outing(2, 3));
    EXPECT_EQ(titles(row), QString());
    EXPECT_TRUE(row.statueIconLabel()->text().isEmpty());
    EXPECT_TRUE(row.statueIconImageView()->pixmap().isNull()) << "state 3 shows no image";
    // Goes from no buttons back to three, which shows that a row can grow again after it has
    // shrunk.
    row.setActivityinfo(full);
    EXPECT_EQ(row.buttons().size(), 3) << "going back adds them again";
}

TEST(ApplyForJoinRowTest, RowsLookRight)
{
    QWidget page;
    // Room for four rows of 185 each, the height they are fixed to below.
    page.resize(375, 4 * 185);
    page.setObjectName(QStringLiteral("rowsPage"));
    // The rule names the page by its object name, because a plain background rule would be
    // inherited by the rows and paint over their own look.
    page.setStyleSheet(QStringLiteral("#rowsPage { background: rgb(250,247,239); }"));
    auto *column = new QVBoxLayout(&page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto rated = outing(5, 4);
    rated->insuranceStatue = KRActivityInsuranceGranted;
    rated->activityAppraiseInfo = std::make_shared<KRAppraiseBaseInfo>();
    rated->activityAppraiseInfo->score = 4;
    rated->activityAppraiseInfo->appraiseNum = 8;
    // Four different looks: a waiting application, a member's outing in state 2, a rated and
    // insured one with three buttons, and a cancelled one.
    for (const KRActivityBaseInfoPtr &shown : {outing(1, 0), outing(2, 2), rated, outing(6, 5)}) {
        auto *row = new ApplyForJoinActivityMessageLisCell(&page);
        row->setFixedHeight(185);
        row->setActivityinfo(shown);
        column->addWidget(row);
    }
    page.show();
    QApplication::processEvents();
    renderToPng(page, "Outing/MyOutings/ApplyForJoinActivityMessageLisCell");
}

// The choice row: the owner marks it, and a row given another outing starts unmarked with that
// outing's name and, without a cover, the placeholder.
TEST(ActivitySelectedRowTest, ANewOutingStartsUnmarked)
{
    ActivitySelectedCell row;
    row.resize(315, 60);
    auto first = outing(5, 0);
    first->activityName = QStringLiteral("雾灵山穿越");
    // Only the address given to the image view is compared, so no picture has to load.
    first->setCoverPicUrl(QStringLiteral("http://127.0.0.1:1/f/8001"));
    row.setActivityInfo(first);
    EXPECT_FALSE(row.hasSelected());
    EXPECT_EQ(row.activityImageView()->imageUrl(), first->urlOfCoverPicWithSpecification(ActivitySelectedCell::kCoverSpecification));
    // The row does not mark itself. The owner sets the mark, and the picture follows it.
    row.setHasSelected(true);
    EXPECT_EQ(row.SelectedStatueImageView()->image(), Icons::imageForName(QStringLiteral("icon_My_activity_Selected"), 20));

    auto second = outing(5, 1);
    second->activityName = QStringLiteral("白河攀岩");
    // Nobody takes the mark off by hand; being given another outing has to do it, otherwise a
    // reused row would show a choice the user never made.
    row.setActivityInfo(second);
    EXPECT_FALSE(row.hasSelected());
    EXPECT_EQ(row.SelectedStatueImageView()->image(), Icons::imageForName(QStringLiteral("icon_My_activity_No_Selected"), 20));
    EXPECT_EQ(row.activityTitleLabel()->text(), QStringLiteral("白河攀岩"));
    EXPECT_TRUE(row.activityImageView()->imageUrl().isEmpty()) << "no cover: the placeholder";
    EXPECT_EQ(row.activityImageView()->image(), Icons::imageForName(QStringLiteral("bg_activity_cover_icorn.jpg"), 40));
}

TEST(CustomerActivityRowTest, RouteDatesAndStateButton)
{
    KRActivityBaseInfo trip;
    // With nothing to show the result is a null string and not merely an empty one, which isNull
    // tells apart.
    EXPECT_TRUE(QXCustomerActivityTableViewCell::addressStringForActivity(trip).isNull());
    EXPECT_TRUE(QXCustomerActivityTableViewCell::timeStringForActivity(trip).isNull());
    // Only the part after the last dash of the start address is used, so "河北-张家口-崇礼" becomes "崇礼".
    // The dash that joins it to the destination stays even while there is no destination.
    trip.startAddress = QStringLiteral("河北-张家口-崇礼");
    EXPECT_EQ(QXCustomerActivityTableViewCell::addressStringForActivity(trip), QStringLiteral("崇礼-"));
    trip.destination = QStringLiteral("桦皮岭");
    EXPECT_EQ(QXCustomerActivityTableViewCell::addressStringForActivity(trip), QStringLiteral("崇礼-桦皮岭"));
    // Without a start the destination stands alone, with no dash before it.
    trip.startAddress.clear();
    EXPECT_EQ(QXCustomerActivityTableViewCell::addressStringForActivity(trip), QStringLiteral("桦皮岭"));
    // An end without a start gives a single date. Once the start is set, both are shown as a
    // range.
    trip.endTime = QDateTime(QDate(2026, 6, 2), QTime(0, 0), QTimeZone::utc());
    EXPECT_EQ(QXCustomerActivityTableViewCell::timeStringForActivity(trip), QStringLiteral("时间:06.02"));
    trip.startTime = QDateTime(QDate(2026, 5, 31), QTime(0, 0), QTimeZone::utc());
    EXPECT_EQ(QXCustomerActivityTableViewCell::timeStringForActivity(trip), QStringLiteral("时间:05.31-06.02"));

    EXPECT_EQ(QXCustomerActivityTableViewCell::stateStyle(2).title, QStringLiteral("报备中"));
    EXPECT_EQ(QXCustomerActivityTableViewCell::stateStyle(2).tint, OutingsStyle::outingStateOrange());
    EXPECT_EQ(QXCustomerActivityTableViewCell::stateStyle(6).tint, Palette::color(PaletteRole::SecondaryText));
    EXPECT_TRUE(QXCustomerActivityTableViewCell::stateStyle(3).title.isEmpty());
    // State 9 is not a known one, so its tint is invalid and must not be used as a colour.
    EXPECT_FALSE(QXCustomerActivityTableViewCell::stateStyle(9).tint.isValid());

    QXCustomerActivityTableViewCell row;
    row.resize(375, 87);
    // The start address "北京-门头沟" is shortened to "门头沟" in the row's label as well.
    auto recruiting = outing(2, 0);
    row.setActivity(recruiting);
    EXPECT_EQ(row.addressLabel()->text(), QStringLiteral("门头沟-东灵山"));
    EXPECT_EQ(row.statusButton()->text(), QStringLiteral("召集中"));
    // State 3 has no title and no tint, so the style sheet set for the state before has to be
    // emptied.
    row.setActivity(outing(2, 3));
    EXPECT_TRUE(row.statusButton()->text().isEmpty());
    EXPECT_TRUE(row.statusButton()->styleSheet().isEmpty()) << "no tint stays from the row before";
    row.setActivity(recruiting);
    row.show();
    QApplication::processEvents();
    renderToPng(row, "Outing/MyOutings/QXCustomerActivityTableViewCell");
}

// Freezes the clock at a known moment, since the row's count-down depends on the present. A test
// first advances the clock and then posts the heartbeat, on which the row works out its text
// again; in the other order the row would read the old time. The real clock runs again after each
// test, so later tests are not affected.
class EventCountDownTest : public ::testing::Test
{
protected:
    void SetUp() override { platform::Clock::setNow(QDateTime(QDate(2026, 7, 1), QTime(8, 0), QTimeZone::utc())); }
    void TearDown() override { platform::Clock::resume(); }
    static void tick() { platform::NotificationCenter::defaultCenter().post(kHeartBeatNote); }
};

TEST_F(EventCountDownTest, TheLastMinuteSaysLessThanAMinuteAndTheStartSwitchesToTheDates)
{
    const QDateTime now = platform::Clock::now();
    // The 183,661 seconds come to 2 days, 3 hours, 1 minute and 1 second; the last second is
    // dropped.
    EXPECT_EQ(ActivityListCellLogic::countDownText(now.addSecs(2 * 86400 + 3 * 3600 + 61), now),
              QStringLiteral("距离开始还有:2天3小时1分"));
    // Below 60 seconds the text says less than a minute, because rounding down would show 0.
    EXPECT_EQ(ActivityListCellLogic::countDownText(now.addSecs(59), now), QStringLiteral("距离开始还有:<1分"));

    auto event = std::make_shared<KROutdoorActivityInfo>();
    event->name = QStringLiteral("百公里徒步");
    // 90 seconds are rounded down to one minute. The two steps below take away 40 and then 50,
    // which lands exactly on the start.
    event->startTime = now.addSecs(90);
    event->endTime = now.addSecs(86400);
    event->subGroup = QStringLiteral("A组");
    ActivityListCell row;
    row.resize(375, 110);
    row.setActivityInfo(event);
    EXPECT_EQ(row.shownState(), KROutdoorActivityNotStarted);
    EXPECT_TRUE(row.isCountingDown());
    EXPECT_EQ(row.timeLabel()->text(), QStringLiteral("距离开始还有:1分"));
    // The event has no group, and the label says so instead of staying empty.
    EXPECT_EQ(row.activityGroupIDLabel()->text(), QStringLiteral("活动未绑定"));
    EXPECT_EQ(row.activitySubGroupNameLabel()->text(), QStringLiteral("A组"));

    row.show();
    QApplication::processEvents();
    renderToPng(row, "Outing/MyOutings/ActivityListCell-countdown");

    // 50 seconds are left, which is under a minute.
    platform::Clock::advance(40);
    tick();
    EXPECT_EQ(row.timeLabel()->text(), QStringLiteral("距离开始还有:<1分"));
    // The clock now stands exactly at the start. This second already counts as running, so no
    // count-down of zero is shown.
    platform::Clock::advance(50);
    tick();
    EXPECT_EQ(row.shownState(), KROutdoorActivityRunning);
    EXPECT_FALSE(row.isCountingDown()) << "the heartbeat is no longer followed";
    // The row shows the dates in local time. The expected text goes through the same conversion,
    // so the test holds whatever zone the machine is set to.
    const QString range = event->startTime.toLocalTime().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("--")
                          + event->endTime.toLocalTime().toString(QStringLiteral("yyyy-MM-dd"));
    EXPECT_EQ(row.timeLabel()->text(), range);
}

TEST_F(EventCountDownTest, AReusedRowCountsOnlyForTheEventItShows)
{
    const QDateTime now = platform::Clock::now();
    auto first = std::make_shared<KROutdoorActivityInfo>();
    first->startTime = now.addSecs(3600);
    first->endTime = now.addSecs(7200);
    auto staff = std::make_shared<KROutdoorActivityInfo>();
    // This event began an hour ago and ended a minute ago, so there is nothing left to count down
    // to.
    staff->startTime = now.addSecs(-3600);
    staff->endTime = now.addSecs(-60);
    staff->isVolunteer = true;
    staff->personalNumber = QStringLiteral("A018");

    ActivityListCell row;
    row.setActivityInfo(first);
    // The same event is set twice on purpose. If the row followed the heartbeat once more for it
    // but let go only once, it would still be counting after the change to the next event.
    row.setActivityInfo(first);
    EXPECT_TRUE(row.isCountingDown());
    row.setActivityInfo(staff);
    EXPECT_FALSE(row.isCountingDown());
    EXPECT_EQ(row.shownState(), KROutdoorActivityEnded);
    EXPECT_TRUE(row.activityGroupIDLabel()->text().isEmpty()) << "staff show no number";
    // A volunteer is shown as staff in place of a subgroup name, and the personal number "A018"
    // stays hidden.
    EXPECT_EQ(row.activitySubGroupNameLabel()->text(), QStringLiteral("工作人员"));
    const QString ended = row.timeLabel()->text();
    // Moves past both the start and the end of the first event, so a heartbeat still tied to that
    // event would change the time label.
    platform::Clock::advance(7200);
    tick();
    EXPECT_EQ(row.timeLabel()->text(), ended) << "no count-down of the event before";
}
