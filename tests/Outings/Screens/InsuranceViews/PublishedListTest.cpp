// My published outings: the badge and buttons of every state, the dates by their UTC day, and
// the list on the loopback API: all pages of the server's list land in the store, newest
// first, the buttons open their routes and an empty list offers publishing.

#include "Outings/Services/Business/CommentsFixture.h"

#include "Controls/Overlays/ShownMessages.h"

#include "Platform/UI/NavigationController.h"
#include "Outings/OutingsRoutes.h"
#include "Outings/Services/Business/KRActivityBusinessHandle.h"
#include "Outings/Services/Business/KRActivityDataBaseManager.h"
#include "Outings/Screens/InsuranceViews/QXOutingApplyInsuranceSuccessViewController.h"
#include "Outings/Screens/InsuranceViews/QXOutingInsuranceViewController.h"
#include "Outings/Screens/Members/PublishedActivityList.h"
#include "Outings/Screens/PublishTexts/QXEditeActivityCostBillViewController.h"
#include "Controls/Editors/ExtensionTextView.h"
#include "Controls/Forms/TextViewCell.h"
#include "support/TestUtilities.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QUrlQuery>

using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::renderToPng;
using testing_support::shownMessages;
using testing_support::waitUntil;

namespace {

// Only these three fields drive the badge, the text and the buttons below; the rest of the outing
// keeps its defaults. The default fee "AA" matters for ended outings, where a "免费" one loses the
// "报账" button.
KRActivityBaseInfo published(qint8 state, qint64 insurance, const QString &fee = QStringLiteral("AA"))
{
    KRActivityBaseInfo info;
    info.activityState = state;
    info.insuranceStatue = insurance;
    info.activtyFee = fee;
    return info;
}

} // namespace

// Each row of the table feeds one outing through badgeStyle, stateText and buttonTitles. Insurance
// changes the result only in state 0: there 1 replaces "召集中" by "保险审核中", and 0 adds "申请保险", but
// only while the mode is 0. States 3 and 9 have an empty text yet still get style 3 and member
// management.
TEST(PublishedListLogicTest, BadgeTextAndButtonsFollowStateInsuranceAndFee)
{
    struct Case
    {
        KRActivityBaseInfo outing;
        qint64 mode;
        int style;
        const char *text;
        // Titles joined by "|" in the order buttonTitles returns them, so a changed order fails as
        // well as a missing title.
        const char *buttons;
    } cases[] = {
        {published(0, 1), 0, 1, "保险审核中", "成员管理|编辑"},
        {published(0, 2), 0, 2, "召集中", "成员管理|编辑"},
        {published(0, 0), 0, 2, "召集中", "成员管理|编辑|申请保险"},
        {published(0, 0), 1, 2, "召集中", "成员管理|编辑"},
        {published(2, 0), 0, 1, "报备中", "成员管理|编辑"},
        {published(4, 0), 0, 3, "已结束", "成员管理|报账"},
        {published(4, 0, QStringLiteral("免费")), 0, 3, "已结束", "成员管理"},
        {published(4, 1), 0, 3, "已结束", "成员管理|报账"},
        {published(3, 0), 0, 3, "", "成员管理"},
        {published(5, 0), 0, 3, "已取消", "成员管理"},
        {published(9, 0), 0, 3, "", "成员管理"},
    };
    for (const Case &c : cases) {
        // The expected buttons are streamed so that a failure shows which row of the table it came
        // from.
        EXPECT_EQ(PublishedListLogic::badgeStyle(c.outing), c.style) << c.buttons;
        EXPECT_EQ(PublishedListLogic::stateText(c.outing), QString::fromUtf8(c.text));
        EXPECT_EQ(PublishedListLogic::buttonTitles(c.outing, c.mode).join(QLatin1Char('|')), QString::fromUtf8(c.buttons));
    }
    EXPECT_EQ(PublishedListLogic::buttonMetrics(320), (std::pair{65, 5}));
    EXPECT_EQ(PublishedListLogic::buttonMetrics(375), (std::pair{80, 10}));

    // 5–7 May picked on a UTC+8 phone travel as UTC midnights; they show as those days anywhere.
    KRActivityBaseInfo trip;
    // Read in local time these would slip a day west of Greenwich: at UTC-5 the start is 19:00 on
    // 4 May, and the text would say 05.04-05.06.
    trip.startTime = QDateTime(QDate(2026, 5, 5), QTime(0, 0), QTimeZone::utc());
    trip.endTime = QDateTime(QDate(2026, 5, 7), QTime(0, 0), QTimeZone::utc());
    EXPECT_EQ(PublishedListLogic::timeText(trip), QStringLiteral("时间:05.05-05.07"));
}

// One row takes three outings in turn, as a table does when it reuses cells, and its button count
// must go from three to one and then to two. A button left over from the previous outing would
// offer an action the new one does not allow.
TEST(PublishedListLogicTest, AReusedRowDropsSurplusButtonsAndMakesNewOnes)
{
    PublishedActivityListCell row;
    // The row is never shown here, so it gets its size by hand before the button geometry is read.
    row.resize(375, 185);
    auto outing = std::make_shared<KRActivityBaseInfo>(published(0, 0));
    row.setActivityinfo(outing);
    // This must stop the test on failure, because first() and at(1) below need that many buttons.
    ASSERT_EQ(row.buttons().size(), 3);
    // buttons() follows the order of the titles while the layout runs from the right edge, so the
    // first button has the largest right coordinate.
    const int right = row.buttons().first()->geometry().right();
    EXPECT_GT(right, row.buttons().at(1)->geometry().right()) << "成员管理 is the rightmost";
    row.setActivityinfo(std::make_shared<KRActivityBaseInfo>(published(5, 0)));
    QApplication::processEvents();
    ASSERT_EQ(row.buttons().size(), 1);
    EXPECT_EQ(row.buttons().first()->text(), QStringLiteral("成员管理"));
    // Growing again from one button to two shows that the row can add buttons after dropping some.
    row.setActivityinfo(std::make_shared<KRActivityBaseInfo>(published(4, 0)));
    EXPECT_EQ(row.buttons().size(), 2);
    EXPECT_EQ(row.statueIconLabel()->text(), QStringLiteral("已结束"));
}

// The loopback API serving the published list in pages of 20.
class PublishedListScreenTest : public CommentsTest
{
protected:
    // The base set-up comes first because the server and the navigation stack used here belong to
    // it. Routes are then installed for real and some are replaced by recorders; calling
    // OutingsRoutes::install() last would put the real screens back.
    void SetUp() override
    {
        CommentsTest::SetUp();
        // The handler reads total on every request, so a test may change it before opening the
        // screen. The reply carries no overall count, which leaves a page shorter than 20 as the
        // only sign that the list has ended.
        server().route("GET", QStringLiteral("/outing/reqMyOutingBriefInfoList"), [this](const HttpRequestRecord &request) {
            const int page = QUrlQuery(QString::fromUtf8(request.rawQuery)).queryItemValue(QStringLiteral("currPageIndex")).toInt();
            pagesAsked.append(page);
            QVariantList infos;
            for (int i = 0; i < 20; ++i) {
                // Ids run on across pages: page 2 starts at (2 - 1) * 20 + 0 + 1 = 21, and with a
                // total of 23 it stops after three outings.
                const qint64 id = (page - 1) * 20 + i + 1;
                if (id > total)
                    break;
                const qint64 start = QDateTime(QDate(2026, 5, 5), QTime(0, 0), QTimeZone::utc()).toMSecsSinceEpoch();
                // The last id is the only ended outing (state 4); all others are in state 0. The
                // issue time grows by 1,000 ms per id, so newest first means highest id first. The
                // end lies two days of 86,400,000 ms after the start, giving 5 to 7 May.
                infos.append(QVariantMap{{"outingId", id},
                                         {"outingName", QStringLiteral("第%1次出行").arg(id)},
                                         {"myRole", 5},
                                         {"state", id == total ? 4 : 0},
                                         {"cost", QStringLiteral("AA")},
                                         {"startAddress", QStringLiteral("北京-门头沟")},
                                         {"destination", QStringLiteral("东灵山")},
                                         {"startTime", start},
                                         {"endTime", start + 2 * 86'400'000},
                                         {"currentJoinNum", id},
                                         {"issueTime", 1'700'000'000'000 + id * 1000}});
            }
            // Insurance mode 0 is what lets the recruiting rows offer "申请保险"; the table in the
            // first test shows mode 1 without it.
            return HttpResponse::json(QVariantMap{{"errCode", 0}, {"insuranceMode", 0}, {"outingBriefInfos", infos}});
        });
        OutingsRoutes::install();
        OutingsRoutes::shared().openOutingMembers.install([this](platform::ViewController *, const KRActivityInfoPtr &o) { opened << "members" << QString::number(o->activityID); });
        OutingsRoutes::shared().openOutingEdit.install([this](platform::ViewController *, const KRActivityInfoPtr &o) { opened << "edit" << QString::number(o->activityID); });
        // The recorder ignores the delegate. The test that needs the list as the editor's delegate
        // installs the real route again.
        OutingsRoutes::shared().openOutingCostBill.install([this](platform::ViewController *, const KRActivityInfoPtr &o, const QString &placeholder, SettingTextViewControllerDelegate *) {
            opened << "bill" << QString::number(o->activityID);
            EXPECT_TRUE(placeholder.isEmpty()) << "the editor's own hint";
        });
        OutingsRoutes::shared().openOutingPublishing.install([this](platform::ViewController *) { opened << "publish"; });
    }
    // The recorders capture this fixture and the routes object is shared, so each one is emptied
    // before the fixture goes away. A later test would otherwise call into a destroyed object.
    void TearDown() override
    {
        OutingsRoutes::shared().openOutingMembers.install({});
        OutingsRoutes::shared().openOutingEdit.install({});
        OutingsRoutes::shared().openOutingCostBill.install({});
        OutingsRoutes::shared().openOutingPublishing.install({});
        CommentsTest::TearDown();
    }

    // Opens the list through its own route, so the route is tested too. SetUp already recorded
    // member management, but the recorder is installed again once the screen is up, overriding
    // whatever opening put there. A failed cast is reported with EXPECT, since ASSERT cannot be
    // used in a function that returns a value; callers must therefore check for null.
    PublishedActivityListViewController *open()
    {
        OutingsRoutes::shared().openMyPublishedOutings(navigation->topViewController());
        QApplication::processEvents();
        auto *screen = dynamic_cast<PublishedActivityListViewController *>(navigation->topViewController());
        EXPECT_NE(screen, nullptr);
        // From here member management is recorded rather than opened.
        OutingsRoutes::shared().openOutingMembers.install(
            [this](platform::ViewController *, const KRActivityInfoPtr &o) { opened << "members" << QString::number(o->activityID); });
        return screen;
    }

    // Both the number of outings and the id of the ended one. It has to be set before open(),
    // which triggers the first request.
    qint64 total = 23;
    // Page numbers in the order the server received them; its size also tells how often the list
    // was asked for.
    QList<int> pagesAsked;
    // A flat log: the action's name followed by the outing's id, except for "publish", which has
    // no id.
    QStringList opened;
};

TEST_F(PublishedListScreenTest, EveryPageIsListedNewestFirstAndTheButtonsOpenTheirScreens)
{
    PublishedActivityListViewController *screen = open();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->title(), QStringLiteral("我发布的"));
    ASSERT_TRUE(waitUntil([&] { return screen->shownCount() == 23; }));
    // Page 2 brings only three outings, so no third page may be asked for.
    EXPECT_EQ(pagesAsked, (QList<int>{1, 2}));
    EXPECT_TRUE(screen->emptyView()->isHidden());
    QApplication::processEvents();
    renderToPng(*navigation->view(), "Outing/PublishedActivityListViewController");

    auto *newest = dynamic_cast<PublishedActivityListCell *>(screen->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(newest);
    EXPECT_EQ(newest->activityinfo()->activityID, 23);
    EXPECT_EQ(newest->timeLabel()->text(), QStringLiteral("时间:05.05-05.07"));
    QStringList titles;
    for (QPushButton *button : newest->buttons())
        titles << button->text();
    EXPECT_EQ(titles, (QStringList{QStringLiteral("成员管理"), QStringLiteral("报账")}));
    // The recorders open nothing, so the row stays in place and both buttons can be clicked in one
    // loop.
    for (QPushButton *button : newest->buttons())
        button->click();
    EXPECT_EQ(opened, (QStringList{"members", "23", "bill", "23"}));

    // A path is section then row, and each outing has a section of its own: {1, 0} is the second
    // newest, id 22.
    auto *recruiting = dynamic_cast<PublishedActivityListCell *>(screen->tableView()->cellForRowAtIndexPath({1, 0}));
    ASSERT_TRUE(recruiting);
    opened.clear();
    // For a recruiting outing the second title is "编辑", after "成员管理".
    recruiting->buttons().at(1)->click();
    EXPECT_EQ(opened, (QStringList{"edit", "22"}));

    // An ended outing is not edited, whatever button asks.
    auto ended = std::make_shared<KRActivityBaseInfo>(*newest->activityinfo());
    // An ended row has no edit button to click, so a separate cell and a button with that title
    // are handed straight to the screen's handler. This reaches the state check behind the button.
    PublishedActivityListCell probe;
    probe.setActivityinfo(ended);
    QPushButton edit(QStringLiteral("编辑"));
    opened.clear();
    screen->publishedActivityListCellTapButton(&probe, &edit);
    EXPECT_TRUE(shownMessages(screen->view()).contains(QStringLiteral("已取消、已结束、已关闭的活动不可以编辑")));
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(PublishedListScreenTest, AnEmptyListOffersPublishing)
{
    total = 0;
    PublishedActivityListViewController *screen = open();
    ASSERT_TRUE(screen);
    // The count is zero before any reply, so waiting for shownCount() to be 0 would succeed at
    // once; the request itself is awaited instead.
    ASSERT_TRUE(waitUntil([&] { return !pagesAsked.isEmpty(); }));
    QApplication::processEvents();
    EXPECT_EQ(screen->shownCount(), 0);
    EXPECT_FALSE(screen->emptyView()->isHidden());
    renderToPng(*navigation->view(), "Outing/PublishedActivityListViewController-empty");
}

TEST_F(PublishedListScreenTest, AnAcceptedInsuranceApplicationIsKeptOnTheRowsOuting)
{
    // With two outings, id 2 is the ended one in the first section and id 1 is recruiting in the
    // second, the only row that can apply for insurance.
    total = 2;
    server().routeJson("*", QStringLiteral("/outing/checkOutingCanInsurance"), QVariantMap{{"errCode", 0}});
    PublishedActivityListViewController *screen = open();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(waitUntil([&] { return screen->shownCount() == 2; }));
    QApplication::processEvents();
    auto *recruiting = dynamic_cast<PublishedActivityListCell *>(screen->tableView()->cellForRowAtIndexPath({1, 0}));
    ASSERT_TRUE(recruiting);
    // This is the pointer the row itself holds, so the later check sees whether the very object on
    // display was updated.
    const KRActivityBaseInfoPtr outing = recruiting->activityinfo();
    ASSERT_EQ(outing->activityID, 1);
    QPushButton *apply = nullptr;
    for (QPushButton *button : recruiting->buttons())
        if (button->text() == QStringLiteral("申请保险"))
            apply = button;
    ASSERT_NE(apply, nullptr);
    apply->click();
    // The insurance screen appears only after the server has answered the check, hence the wait.
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<QXOutingInsuranceViewController *>(navigation->presentedViewController()); }));
    auto *container = qobject_cast<QXOutingInsuranceViewController *>(navigation->presentedViewController());
    ASSERT_TRUE(container->successActionBlock()) << "the list's route installs the success block";

    // The review was waived: the outing is insured, on its row and in the store.
    auto *success = new QXOutingApplyInsuranceSuccessViewController;
    success->setIsNoExemption(true);
    // The success page is pushed into the presented container because the block it must trigger is
    // installed there. Dismissing it runs that block at once: the next lines check the result
    // without waiting.
    container->pushViewController(success, false);
    success->dismiss();
    EXPECT_EQ(outing->insuranceStatue, KRActivityInsuranceGranted);
    const KRActivityBaseInfoPtr kept = KRActivityDataBaseManager::manager()->baseActivityInfoWithActivityID(1);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->insuranceStatue, KRActivityInsuranceGranted);
    // The first load asked for one page, as two outings do not fill it, so a second entry can only
    // come from a new request.
    ASSERT_TRUE(waitUntil([&] { return pagesAsked.size() >= 2; })) << "and the list asks the server again";
    // TearDown does not clear this route, so the test that causes it to be installed empties it
    // itself.
    OutingsRoutes::shared().openLeaderInsurance.install({});
}

// "报账" opens the real editor with the list as its delegate: a save reloads the rows at once,
// while the editor is still up, so they read what the store holds now.
TEST_F(PublishedListScreenTest, ASavedCostBillReloadsTheRows)
{
    // Both the fetch and the save are GET requests here, and errCode 0 alone counts as success for
    // each.
    server().routeJson("GET", QStringLiteral("/outing/reqFeeDetail"), QVariantMap{{"errCode", 0}});
    server().routeJson("GET", QStringLiteral("/outing/editFeeDetail"), QVariantMap{{"errCode", 0}});
    PublishedActivityListViewController *screen = open();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(waitUntil([&] { return screen->shownCount() == 23; }));
    QApplication::processEvents();
    OutingsRoutes::install(); // the real editor from here
    auto *ended = dynamic_cast<PublishedActivityListCell *>(screen->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(ended);
    ASSERT_EQ(ended->activityinfo()->activityID, 23);
    // For an ended outing with fee "AA" the last button is "报账".
    ended->buttons().last()->click();
    QApplication::processEvents();
    auto *bill = dynamic_cast<QXEditeActivityCostBillViewController *>(navigation->topViewController());
    ASSERT_TRUE(bill);
    // The editor first fetches the existing bill; text typed before that ends could be mixed up
    // with the reply.
    ASSERT_TRUE(waitUntil([&] { return !bill->isRequesting(); }));

    // The outing changes in the store while the editor is up.
    const auto store = KRActivityDataBaseManager::manager();
    KRActivityBaseInfoPtr stored = store->baseActivityInfoWithActivityID(23);
    ASSERT_TRUE(stored);
    stored->activityName = QStringLiteral("第23次出行（已改名）");
    ASSERT_TRUE(store->saveActivityInfoToDatabase(stored));
    // The cell is looked up on every call, because a reload may put another one in its place. A
    // missing row gives an empty name, which fails the comparison instead of crashing.
    const auto shownName = [&] {
        auto *row = dynamic_cast<PublishedActivityListCell *>(screen->tableView()->cellForRowAtIndexPath({0, 0}));
        return row && row->activityinfo() ? row->activityinfo()->activityName : QString();
    };
    // The row must still show the old name here. If it followed the store by itself, the check
    // after the save would prove nothing.
    EXPECT_EQ(shownName(), QStringLiteral("第23次出行"));

    bill->textViewCell()->textView()->setText(QStringLiteral("A费 100，住宿 80"));
    bill->save();
    ASSERT_TRUE(waitUntil([&] { return !bill->isRequesting(); }));
    // With the editor still on top, the list has not reappeared, so the new name below can only
    // come from the delegate call.
    ASSERT_EQ(navigation->topViewController(), bill) << "the editor waits a second before it closes";
    EXPECT_EQ(shownName(), QStringLiteral("第23次出行（已改名）")) << "the save reloaded the rows";
    EXPECT_EQ(server().requestsTo(QStringLiteral("/outing/editFeeDetail")).size(), 1);
}
