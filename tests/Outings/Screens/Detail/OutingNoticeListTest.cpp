// The outing notices and recommendations: pages of 20 from the message store, a live notice
// on top, the screen each notice type opens, the rows' avatars and titles, and one detail for
// two quick taps.

#include "Account/Services/LoggedInTestFixture.h"
#include "Platform/UI/UiTestSupport.h"

#include "Controls/Overlays/ShownMessages.h"

#include "Controls/Icons/Icons.h"
#include "Messaging/Kit/Chat/Cells/KorvaIMProfileButton.h"
#include "Messaging/Screens/Chat/Notices/NotifyDetailViewController.h"
#include "Messaging/Kit/Chat/Notices/SystemMessageTableViewCell.h"
#include "Messaging/Services/Messages/MessageHandler.h"
#include "Messaging/Services/Messages/MessageSubBodies.h"
#include "Messaging/Services/Store/LocalMessageManager.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/NavigationController.h"
#include "Messaging/MessagingRoutes.h"
#include "Outings/OutingsRoutes.h"
#include "Profile/ProfileRoutes.h"
#include "Outings/Screens/Detail/QXOutingActiveDetailViewController.h"
#include "Outings/Screens/EventDetail/ActivityListViewController.h"
#include "Outings/Screens/Members/MemberManageViewController.h"
#include "Outings/Screens/Notices/ActivityMessageViewController.h"
#include "Outings/Screens/Notices/ActivityRecommendMessageViewController.h"
#include "Outings/Services/Records/KRActivityInfo.h"
#include "support/TestUtilities.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

namespace {

// The id that outingNotice() puts into its messages, so route records such as "outing 7701/0" and
// the id of an opened detail can be checked against one value.
constexpr qint64 kOuting = 7701;

// The gender is set to 2 because the row test later checks that a reused row falls back to 0. A
// user left at the default could not show that difference.
KorvaIMBaseUserInfoPtr noticeUser(qint64 uid, const QString &name)
{
    auto user = std::make_shared<KorvaIMBaseUserInfo>();
    user->uid = uid;
    user->nickName = name;
    user->setGender(2);
    return user;
}

// Counts minutes from 08:00 on one fixed day. The fixture freezes the clock at minute 60, which is
// 09:00, so notices made with minutes 0 to 24 lie in the past, and a larger minute means a newer
// notice.
QDateTime noticeTime(int minute)
{
    return QDateTime(QDate(2026, 12, 1), QTime(8, 0)).addSecs(minute * 60);
}

// The type chooses what a tap opens, and for types 398 and 399 the operationType decides further:
// 399 with 3 leads to the cost bill, with 6 to the rating. Leaving out the user gives a notice
// that no one in particular caused.
KorvaIMMessagePtr outingNotice(quint16 type, const QString &text, const KorvaIMBaseUserInfoPtr &by = {},
                               qint64 operationType = 0, int minute = 0)
{
    KorvaIMMessagePtr message = KorvaIMMessage::initWithActivityID(kOuting, QStringLiteral("东灵山"), type, by, nullptr, text,
                                                                   operationType);
    // The list sorts by the header time, so it is set here rather than left to the moment of
    // creation. Otherwise notices made in one loop would have no dependable order.
    message->messageHeader().time = noticeTime(minute);
    message->setGoingStatus(KorvaIMMessage::Done);
    return message;
}

class OutingNoticeListTest : public LoggedInTest, protected ui_testing::ScreenStack
{
protected:
    // The base fixture goes first, then the modules install their own routes, and after that the
    // recorders replace some of them. With the order reversed, install() could put the real
    // screens back over the recorders. The window stack comes last, when the routes and the frozen
    // clock are in place.
    void SetUp() override
    {
        LoggedInTest::SetUp();
        platform::Animation::setEnabled(false);
        platform::Clock::setNow(noticeTime(60).toUTC());
        OutingsRoutes::install();
        MessagingRoutes::install();
        // Each recorder writes the route's name and arguments as one string into opened. Comparing
        // the whole list then proves both that the right route ran with the right id and that no
        // other recorded route ran with it.
        OutingsRoutes::shared().openOuting.install([this](platform::ViewController *, qint64 id, qint8 source) {
            opened << QStringLiteral("outing %1/%2").arg(id).arg(source);
        });
        OutingsRoutes::shared().openOutingComments.install([this](platform::ViewController *, qint64 id, qint64 source) {
            opened << QStringLiteral("comments %1/%2").arg(id).arg(source);
        });
        // A missing outing is recorded as 0, so a notice that fails to pass its outing shows up as
        // a failed comparison with "cost bill 7701" instead of a crash.
        OutingsRoutes::shared().openOutingCostBill.install([this](platform::ViewController *, const KRActivityInfoPtr &outing, const QString &, SettingTextViewControllerDelegate *) {
            opened << QStringLiteral("cost bill %1").arg(outing ? outing->activityID : 0);
        });
        OutingsRoutes::shared().openOutingRating.install([this](platform::ViewController *, qint64 id, qint8 source) {
            opened << QStringLiteral("rating %1/%2").arg(id).arg(source);
        });
        ProfileRoutes::shared().openUserHome.install([this](platform::ViewController *, qint64 uid) { opened << QStringLiteral("home %1").arg(uid); });
        ProfileRoutes::shared().openUserHomeWithUser.install([this](platform::ViewController *, const KorvaIMBaseUserInfoPtr &user) { opened << QStringLiteral("user home %1").arg(user ? user->uid : 0); });
        showScreenStack();
    }
    // The recorders capture this fixture, while the route objects are shared by the whole process.
    // They have to be emptied before the fixture is destroyed, or a later test could call into a
    // dead object. The screens are closed first, while the routes they use still exist. Clock and
    // animation are process-wide too and are put back for the next test.
    void TearDown() override
    {
        closeScreenStack();
        OutingsRoutes::shared().openOuting.install({});
        OutingsRoutes::shared().openOutingComments.install({});
        OutingsRoutes::shared().openOutingCostBill.install({});
        OutingsRoutes::shared().openOutingRating.install({});
        ProfileRoutes::shared().openUserHome.install({});
        ProfileRoutes::shared().openUserHomeWithUser.install({});
        OutingsRoutes::shared().openOutingNotices.install({});
        OutingsRoutes::shared().openOutingRecommendations.install({});
        OutingsRoutes::shared().openEventActivityList.install({});
        OutingsRoutes::shared().makeMyEventsPage.install({});
        MessagingRoutes::shared().openNoticeDetail.install({});
        platform::Clock::resume();
        platform::Animation::setEnabled(true);
        LoggedInTest::TearDown();
    }

    // Goes through the public route rather than building the screen, so the route itself is tested
    // as well. The result is null when another kind of screen is on top, which is why callers
    // assert it first. Events are processed twice: once to let the push finish, once more so that
    // the resized view lays out its rows.
    template <typename Screen>
    Screen *open(bool recommendations = false)
    {
        if (recommendations)
            OutingsRoutes::shared().openOutingRecommendations(root, QStringLiteral("活动推荐"));
        else
            OutingsRoutes::shared().openOutingNotices(root, QStringLiteral("活动通知"));
        QApplication::processEvents();
        auto *screen = dynamic_cast<Screen *>(navigation->topViewController());
        if (screen)
            screen->view()->resize(window->size());
        QApplication::processEvents();
        return screen;
    }
    static void store(const QList<KorvaIMMessagePtr> &messages) { EXPECT_TRUE(LocalMessageManager::manager()->saveMessages(messages)); }
    // Message i gets minute i, so a higher number is newer and the list shows the numbers falling.
    // The chatter picks the kind: recommendations carry the outing ids 9000 + i, while another
    // chatter gives notices of type 389 with the texts n0, n1 and so on.
    static QList<KorvaIMMessagePtr> numbered(int count, qint64 chatter)
    {
        QList<KorvaIMMessagePtr> out;
        for (int i = 0; i < count; ++i) {
            KorvaIMMessagePtr message = chatter == ActivityRecommendMessageViewController::kChatter
                                            ? KorvaIMMessage::initRecommendActivityId(9000 + i, QStringLiteral("推荐%1").arg(i), 0,
                                                                                      QStringLiteral("周末好去处"), noticeTime(i), 0)
                                            : outingNotice(389, QStringLiteral("n%1").arg(i), {}, 0, i);
            message->setGoingStatus(KorvaIMMessage::Done);
            out << message;
        }
        return out;
    }
    // Uses the row's own text function, so the strings are what the rows would show, in list
    // order, including messages whose rows are not on screen.
    static QStringList texts(const OutingNoticeListViewController &list)
    {
        QStringList out;
        for (const KorvaIMMessagePtr &message : list.messageList())
            out << ActivityMessageTableViewCell::textFor(message);
        return out;
    }

    // What the route recorders saw, in call order. Tests clear it before a step whose result they
    // compare as a whole list.
    QStringList opened;
};

// 20 stored notices fill one page and leave load-more on; the next page brings none and says
// everything is loaded. 45 take three pages, newest first all the way.
TEST_F(OutingNoticeListTest, PagesOfTwentyNewestFirstUntilTheStoreRunsOut)
{
    store(numbered(20, ActivityMessageViewController::kChatter));
    auto *screen = open<ActivityMessageViewController>();
    ASSERT_TRUE(screen) << "the route pushes the notice list";
    EXPECT_EQ(screen->title(), QStringLiteral("活动通知"));
    EXPECT_TRUE(screen->hidesBottomBarWhenPushed());
    ASSERT_EQ(screen->messageList().size(), 20);
    EXPECT_EQ(texts(*screen).first(), QStringLiteral("n19"));
    EXPECT_EQ(texts(*screen).last(), QStringLiteral("n0"));
    // Twenty messages fill the page exactly, so the screen cannot yet know that the store is used
    // up. The control turns to "loaded all" after the next request comes back empty, and the list
    // must stay at 20 meanwhile.
    ASSERT_TRUE(screen->loadMoreControl());
    EXPECT_FALSE(screen->loadMoreControl()->isLoadedAll());
    screen->korvaneLoadMoreControlDidTriggerLoadMore(screen->loadMoreControl());
    EXPECT_EQ(screen->messageList().size(), 20);
    EXPECT_TRUE(screen->loadMoreControl()->isLoadedAll());
    EXPECT_EQ(LocalMessageManager::manager()->loadMessageWithChatter(-7, 6, StoreRange{0, 1}).size(), 1);

    // The first list is popped so that the route pushes a new one, which reads the store from the
    // beginning instead of keeping its old rows.
    navigation->popToRootViewController(false);
    QApplication::processEvents();
    // Builds n0 to n24 and keeps n20 to n24. With the 20 notices stored above, the store now holds
    // 25 with unbroken times, and the added ones are the newest.
    store(numbered(25, ActivityMessageViewController::kChatter).mid(20));
    auto *again = open<ActivityMessageViewController>();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->messageList().size(), 20);
    // The first request brings the remaining five, 20 + 5 = 25. The second one finds nothing more
    // and must not add a row twice.
    again->korvaneLoadMoreControlDidTriggerLoadMore(again->loadMoreControl());
    again->korvaneLoadMoreControlDidTriggerLoadMore(again->loadMoreControl());
    ASSERT_EQ(again->messageList().size(), 25);
    EXPECT_TRUE(again->loadMoreControl()->isLoadedAll());
    QStringList expected;
    for (int i = 24; i >= 0; --i)
        expected << QStringLiteral("n%1").arg(i);
    EXPECT_EQ(texts(*again), expected);
}

// Opening clears the channel's unread count; a notice that arrives while the list is empty
// becomes row 0, and other channels' messages stay out.
TEST_F(OutingNoticeListTest, ALiveNoticeJoinsTheTopAndStaysRead)
{
    // Asks the store and not the screen, because being read is a stored flag. The status is masked
    // with the read bit, as it may hold other bits beside it.
    auto unread = [] {
        int count = 0;
        for (const KorvaIMMessagePtr &m : LocalMessageManager::manager()->loadMessageWithChatter(-7, 6, StoreRange{0, 50}))
            count += (m->status() & KorvaIMMessage::kReadBit) ? 0 : 1;
        return count;
    };
    auto *screen = open<ActivityMessageViewController>();
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->messageList().isEmpty());

    MessageHandler::sharedInstance().receiveMessage(outingNotice(390, QStringLiteral("邀请你参加活动"), {}, 0, 5), false);
    // A recommendation belongs to another channel. Its time, minute 6, is later than the notice's
    // minute 5, so if it slipped in it would take row 0 and make the list two long; both are
    // checked below.
    MessageHandler::sharedInstance().receiveMessage(KorvaIMMessage::initRecommendActivityId(1, QStringLiteral("别的"), 0, {}, noticeTime(6), 0), false);
    QApplication::processEvents();
    ASSERT_EQ(screen->messageList().size(), 1);
    EXPECT_EQ(ActivityMessageTableViewCell::textFor(screen->messageList().first()), QStringLiteral("邀请你参加活动"));
    auto *row = qobject_cast<ActivityMessageTableViewCell *>(screen->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(row) << "the new notice is row 0 and shown";
    EXPECT_EQ(row->subTitleLabel()->text(), QStringLiteral("邀请你参加活动"));
    // The notice came in while its list was open, so it has to be stored as read. Otherwise the
    // user would get an unread count for something already on screen.
    EXPECT_EQ(unread(), 0);
}

// Each notice type opens its screen; those with nothing to open do nothing.
TEST_F(OutingNoticeListTest, EachNoticeTypeOpensItsScreen)
{
    // A closing notice depends on who closed the outing. Closed by the logged-in user it opens a
    // text page; closed by someone else it opens the outing, which the next test covers.
    const KorvaIMBaseUserInfoPtr me = noticeUser(kMe, QStringLiteral("walker"));
    const KorvaIMBaseUserInfoPtr other = noticeUser(555, QStringLiteral("阿山"));
    auto *screen = open<ActivityMessageViewController>();
    ASSERT_TRUE(screen);

    // A case has one of three outcomes: a recorded route, a pushed page with the given title, or
    // nothing when both route and pageTitle are empty. The fields outingButton and pageText matter
    // just for pages.
    struct Case
    {
        const char *what;
        KorvaIMMessagePtr message;
        QString route;          // a route recorded, or
        QString pageTitle;      // a notice page pushed with this title
        bool outingButton;
        QString pageText;
    } cases[] = {
        {"comment", outingNotice(395, QStringLiteral("评论")), QStringLiteral("comments 7701/0"), {}, false, {}},
        {"closed by me", outingNotice(388, QStringLiteral("关闭原因"), me), {}, QStringLiteral("活动关闭通知"), true, QStringLiteral("关闭原因")},
        {"insurance refused", outingNotice(398, QStringLiteral("保险未通过"), {}, 2), {}, QStringLiteral("申请保险通知"), true, QStringLiteral("保险未通过")},
        {"cost bill to fill", outingNotice(399, QStringLiteral("报账"), {}, 3), QStringLiteral("cost bill 7701"), {}, false, {}},
        {"cost bill warning", outingNotice(399, QStringLiteral("报账"), {}, 5), QStringLiteral("cost bill 7701"), {}, false, {}},
        {"rating", outingNotice(399, QStringLiteral("评分"), {}, 6), QStringLiteral("rating 7701/0"), {}, false, {}},
        {"cost bill other", outingNotice(399, QStringLiteral("x"), {}, 7), {}, {}, false, {}},
        {"leader refused", KorvaIMMessage::initWithGuideMsgType(442, 0, QStringLiteral("照片不清楚")), {}, QStringLiteral("领队认证通知"), false, {}},
        {"administrators", outingNotice(400, QStringLiteral("管理员")), {}, QStringLiteral("来自活动管理员的消息"), true, {}},
        {"role changed", outingNotice(391, QStringLiteral("r")), {}, {}, false, {}},
        {"removed", outingNotice(394, QStringLiteral("r")), {}, {}, false, {}},
        {"leader granted", KorvaIMMessage::initWithGuideMsgType(441, 0, {}), {}, {}, false, {}},
    };
    for (const Case &c : cases) {
        opened.clear();
        // The message goes straight to openNotice() and is not stored, so the choice of screen is
        // tested apart from rows and paging.
        screen->openNotice(c.message);
        QApplication::processEvents();
        if (!c.pageTitle.isEmpty()) {
            auto *page = dynamic_cast<NotifyDetailViewController *>(navigation->topViewController());
            ASSERT_TRUE(page) << c.what;
            EXPECT_EQ(page->title(), c.pageTitle) << c.what;
            EXPECT_EQ(page->message(), c.message) << c.what;
            EXPECT_EQ(page->descString(), c.pageText) << c.what;
            // The button pointer is null on pages that lead to no outing, such as the refused
            // leader certification, so its presence is tested before its text is read.
            EXPECT_EQ(bool(page->checkDetailButton()), c.outingButton) << c.what;
            if (c.outingButton) {
                EXPECT_EQ(page->checkDetailButton()->text(), QStringLiteral("查看活动详情"));
                page->checkDetailButton()->click();
                EXPECT_EQ(opened, QStringList{QStringLiteral("outing 7701/0")}) << c.what;
            }
            // Back to the list before the next case, because a case that opens nothing is
            // recognised by the list still being the top screen.
            navigation->popToViewController(screen, false);
            QApplication::processEvents();
        } else {
            EXPECT_EQ(navigation->topViewController(), screen) << c.what;
            EXPECT_EQ(opened, c.route.isEmpty() ? QStringList() : QStringList{c.route}) << c.what;
        }
    }

    // An application opens member management on its applicants' tab.
    screen->openNotice(outingNotice(384, QStringLiteral("申请加入"), other));
    QApplication::processEvents();
    auto *members = dynamic_cast<MemberManageViewController *>(navigation->topViewController());
    ASSERT_TRUE(members);
    EXPECT_EQ(members->title(), QStringLiteral("成员管理"));
    EXPECT_EQ(members->seletedIndex(), 1);
    EXPECT_EQ(members->activityInfo()->activityID, kOuting);
    navigation->popToViewController(screen, false);

    // The revoked certification carries only its text: it opens its page, not an outing.
    KorvaIMMessagePtr revoked = KorvaIMMessage::initWithGuideMsgType(0, 0, {});
    // The message is made with type 0 and no text, so this body is what sets it apart. The page's
    // remark label shows just the second line, the reason after the line break.
    revoked->setTextBody(QStringLiteral("您认证的领队身份已被取消，30天后才能重新申请认证。\n理由：投诉较多"));
    screen->openNotice(revoked);
    QApplication::processEvents();
    auto *page = dynamic_cast<NotifyDetailViewController *>(navigation->topViewController());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->title(), QStringLiteral("领队认证通知"));
    page->view();
    EXPECT_EQ(page->remarkLabel()->text(), QStringLiteral("理由：投诉较多"));
    navigation->popToViewController(screen, false);

    // A change of an event's staff opens the user's event list, not an outing.
    OutingsRoutes::install();
    opened.clear();
    screen->openNotice(KorvaIMMessage::initToBeAgenct(true, 12, QStringLiteral("城市定向")));
    QApplication::processEvents();
    EXPECT_NE(dynamic_cast<ActivityListViewController *>(navigation->topViewController()), nullptr)
        << "the event list is pushed";
    EXPECT_EQ(navigation->presentedViewController(), nullptr) << "no route answers that it is missing";
    EXPECT_TRUE(opened.isEmpty());
}

// A closing by someone else, a granted insurance and any other notice open the outing's
// detail, once while it is up: two quick taps open one.
TEST_F(OutingNoticeListTest, OrdinaryNoticesOpenOneDetailForTwoQuickTaps)
{
    // The counterparts of the cases that open a page in the test above: 388 closed by user 555
    // instead of the logged-in user, and 398 with operation 1 instead of 2.
    store({outingNotice(388, QStringLiteral("活动已关闭"), noticeUser(555, QStringLiteral("阿山")), 0, 1),
           outingNotice(398, QStringLiteral("保险已通过"), {}, 1, 2), outingNotice(385, QStringLiteral("报名通过"), {}, 0, 3)});
    auto *screen = open<ActivityMessageViewController>();
    ASSERT_TRUE(screen);
    ASSERT_EQ(screen->messageList().size(), 3);
    for (int row = 0; row < 3; ++row) {
        // Both taps arrive before events are processed, as with a quick double tap. Three
        // controllers must result: root, list and one detail. A second detail would make four.
        screen->didSelectRowAtIndexPath(screen->tableView(), {0, row});
        screen->didSelectRowAtIndexPath(screen->tableView(), {0, row});
        QApplication::processEvents();
        auto *detail = dynamic_cast<QXOutingActiveDetailViewController *>(navigation->topViewController());
        ASSERT_TRUE(detail) << row;
        EXPECT_EQ(detail->logic().outingId(), kOuting) << row;
        EXPECT_EQ(navigation->viewControllers().size(), 3) << row << ": one detail over the list";
        EXPECT_EQ(screen->activityDetailVC(), detail);
        navigation->popToViewController(screen, false);
        QApplication::processEvents();
        // A plain processEvents() outside a running event loop leaves objects waiting for
        // deleteLater() alone, so they are deleted explicitly. The list then has to have lost its
        // reference, or the next row's tap would be taken for a repeated one.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(screen->activityDetailVC()) << row << ": a closed detail no longer blocks";
    }
}

// Rows: the operating user's name and avatar, else the logo with "维克萨途岚宝", or "活动管理员"
// for the administrators; certification results and staff notices use the service's row. A
// reused row keeps nothing of its last notice, and an avatar of user -1 opens nothing.
TEST_F(OutingNoticeListTest, RowsShowTheOperatingUserOrTheServiceAndAvatarsOpenHomes)
{
    store({outingNotice(389, QStringLiteral("阿山退出了活动'东灵山'"), noticeUser(555, QStringLiteral("阿山")), 0, 1),
           outingNotice(400, QStringLiteral("请按时集合"), {}, 0, 2), outingNotice(396, QStringLiteral("集合时间改为7点"), {}, 0, 3),
           KorvaIMMessage::initWithGuideMsgType(441, 0, {}), outingNotice(389, QStringLiteral("匿名退出"), noticeUser(-1, QStringLiteral("某人")), 0, 0)});
    auto *screen = open<ActivityMessageViewController>();
    ASSERT_TRUE(screen);
    ASSERT_EQ(screen->messageList().size(), 5);
    QStringList titles;
    for (int row = 0; row < 5; ++row) {
        platform::TableViewCell *cell = screen->tableView()->cellForRowAtIndexPath({0, row});
        // The prefix keeps the two row classes apart in the set below, so a certification result
        // shown in an ordinary row would fail even with the right title. As the five expected
        // titles differ, the five rows must match one to one.
        if (auto *system = qobject_cast<SystemMessageTableViewCell *>(cell))
            titles << QStringLiteral("system:") + system->titleLabel()->text();
        else if (auto *outing = qobject_cast<ActivityMessageTableViewCell *>(cell))
            titles << outing->titleLabel()->text();
    }
    // Stored without a time, the certification result sorts as its store keeps it; compare as sets.
    EXPECT_EQ(QSet<QString>(titles.begin(), titles.end()),
              (QSet<QString>{QStringLiteral("阿山"), QStringLiteral("活动管理员"), QStringLiteral("维克萨途岚宝"),
                             QStringLiteral("system:维克萨途岚宝管理员"), QStringLiteral("某人")}));
    testing_support::renderToPng(*window, QStringLiteral("Outing/Notices/ActivityMessageViewController"));

    // One cell that stands outside the table gets several messages in turn, which is what reuse
    // does to a row. The screen is its delegate, so avatar taps take the same path as in the list.
    ActivityMessageTableViewCell row;
    row.resize(375, 80);
    row.setDelegate(screen);
    row.setMessage(outingNotice(389, QStringLiteral("x"), noticeUser(555, QStringLiteral("阿山"))));
    ASSERT_TRUE(row.headBtn()->profileInfo());
    EXPECT_EQ(row.headBtn()->gender(), 2);
    row.headBtnClick();
    EXPECT_EQ(opened, QStringList{QStringLiteral("user home 555")});
    row.setMessage(outingNotice(400, QStringLiteral("y")));
    EXPECT_FALSE(row.headBtn()->profileInfo()) << "the reused row drops the last user";
    EXPECT_EQ(row.headBtn()->gender(), 0);
    EXPECT_EQ(row.headBtn()->imageID(), 0);
    EXPECT_EQ(row.titleLabel()->text(), QStringLiteral("活动管理员"));
    opened.clear();
    // This tap falls on the administrators' row, which has no user. The next one falls on user -1,
    // whose name is shown but who has no home to open. One check covers both, since opened was
    // cleared before the first.
    row.headBtnClick();
    row.setMessage(outingNotice(389, QStringLiteral("z"), noticeUser(-1, QStringLiteral("某人"))));
    row.headBtnClick();
    EXPECT_TRUE(opened.isEmpty()) << "no user, or user -1: nothing opens";
    // A message without any text still gets a line to show, the general name of the list.
    EXPECT_EQ(ActivityMessageTableViewCell::textFor(KorvaIMMessage::create()), QStringLiteral("活动通知"));
}

// Recommendations: the service's rows with the outing's name, each opening its outing (the id
// travels as the sender) once while that detail is up.
TEST_F(OutingNoticeListTest, RecommendationsOpenTheirOutingOnce)
{
    store(numbered(3, ActivityRecommendMessageViewController::kChatter));
    auto *screen = open<ActivityRecommendMessageViewController>(true);
    ASSERT_TRUE(screen) << "the route pushes the recommendations";
    EXPECT_EQ(screen->title(), QStringLiteral("活动推荐"));
    ASSERT_EQ(screen->messageList().size(), 3);
    // Three messages are fewer than a page of 20, so the first load already shows that the store
    // is used up. No further request is needed, unlike with exactly 20.
    EXPECT_TRUE(screen->loadMoreControl()->isLoadedAll());
    auto *row = qobject_cast<SystemMessageTableViewCell *>(screen->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(row);
    // Made with minutes 0 to 2, the message numbered 2 is the newest and comes first.
    EXPECT_EQ(row->titleLabel()->text(), QStringLiteral("推荐2"));
    EXPECT_EQ(row->subTitleLabel()->text(), QStringLiteral("周末好去处"));
    testing_support::renderToPng(*window, QStringLiteral("Outing/Notices/ActivityRecommendMessageViewController"));

    // The two taps hit different rows, so the block holds for another outing as well. The first
    // tap wins: row 0 is recommendation 2, whose outing id is 9000 + 2 = 9002.
    screen->didSelectRowAtIndexPath(screen->tableView(), {0, 0});
    screen->didSelectRowAtIndexPath(screen->tableView(), {0, 1});
    QApplication::processEvents();
    auto *detail = dynamic_cast<QXOutingActiveDetailViewController *>(navigation->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(navigation->viewControllers().size(), 3);
    EXPECT_EQ(detail->logic().outingId(), 9002);
}

} // namespace
