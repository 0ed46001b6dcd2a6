// The outing detail: the action bar of every state and role, the texts of the quit/cancel
// replies and its little-endian packet, the sign-up row's consultation rules; and the screen on
// the loopback servers: the load and its failures, quitting and cancelling (stored and posted),
// the partner-account answer, praise, a consultation, joining (the sign-up flow and the
// products after it), the sign-up list and the outing route.

#include "Outings/Services/Business/CommentsFixture.h"

#include "Controls/Overlays/ShownMessages.h"

#include "Base/Network/InternetReachability.h"
#include "Account/Services/AccountManager.h"
#include "Messaging/Services/Teams/KorvaIMTeamInfo.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/NavigationController.h"
#include "Messaging/MessagingRoutes.h"
#include "Outings/OutingsRoutes.h"
#include "Shop/ShopRoutes.h"
#include "Teams/TeamsRoutes.h"
#include "Tracks/TracksRoutes.h"
#include "Shop/Services/Model/QXProductInfo.h"
#include "Outings/Services/Business/ActivityCommentHelper.h"
#include "Outings/Services/Business/KRActivityDataBaseManager.h"
#include "Outings/Screens/Detail/QXOutingActiveDetailViewController.h"
#include "Outings/Screens/DetailViews/QXOutingLocationCell.h"
#include "Outings/Screens/Publish/PublishActivitySettingActivityInfoTableViewController.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"
#include "Outings/Logic/Detail/QXOutingDetailLogic.h"
#include "Outings/Screens/Share/ActivityShareViewController.h"
#include "Outings/Screens/SignUp/QXOutingApplyToJoinActivityViewController.h"
#include "support/TestUtilities.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QEvent>
#include <QPushButton>
#include <QtEndian>

using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::renderToPng;
using testing_support::shownMessages;
using testing_support::SocketPacketRecord;
using testing_support::SocketReply;
using testing_support::waitUntil;
using Action = QXOutingDetailLogic::Action;

namespace {

// The pure logic tests pass this fixed instant in as "now", so their time windows do not depend on
// when the suite runs. The screen tests further down use the real clock instead.
const QDateTime kNow = QDateTime::fromSecsSinceEpoch(1'767'000'000);

// Builds an outing relative to kNow: a negative startsInSeconds means it has already started, and
// the end is one day after the start. With -3600 the outing therefore still has 23 hours to run,
// while -3 * 86'400 puts its end two days in the past. The defaults leave 7 of 10 places free and
// no insurance, so a case spells out only what it is about.
KRActivityBaseInfo outing(qint8 state, qint8 role, qint64 startsInSeconds, qint64 joined = 3, qint64 limit = 10,
                          qint64 insurance = KRActivityInsuranceNone)
{
    KRActivityBaseInfo info;
    info.activityID = 5;
    info.activityState = state;
    info.myRole = role;
    info.startTime = kNow.addSecs(startsInSeconds);
    info.endTime = info.startTime.addSecs(86'400);
    info.memberJoinedCount = joined;
    info.memberLimit = limit;
    info.insuranceStatue = insurance;
    return info;
}

// Folds a bar into one string so that a single comparison covers the number of buttons, their
// order, their titles and whether they are grey. Two live buttons read "编辑|成员管理", a disabled one
// "已结束(grey)".
QString titles(const QList<QXOutingDetailLogic::BarButton> &buttons)
{
    QStringList parts;
    for (const auto &button : buttons)
        parts << button.title + (button.grey ? QStringLiteral("(grey)") : QString());
    return parts.join(QLatin1Char('|'));
}

} // namespace

// Runs actionBarFor over a table of state, role, start time, places and insurance. The rows pin
// the precedence as well as the titles: a closed outing shows its grey title even to a member, and
// a running outing that is also full says started, not full.
TEST(QXOutingDetailLogicTest, ActionBarFollowsStateThenRole)
{
    const qint64 hour = 3600;
    struct Case
    {
        KRActivityBaseInfo outing;
        QString bar;
        Action action;
        const char *why;
    };
    // The arguments are state, role, seconds until the start, then joined, limit and insurance.
    // Neighbouring rows differ in one value where a rule turns on it: insurance 2 blocks joining 8
    // hours ahead but not 9, and insurance 1 does not block at 8 hours.
    const QList<Case> cases{
        {outing(0, 5, 48 * hour), QStringLiteral("编辑|成员管理"), Action::Edit, "publisher of a recruiting outing"},
        {outing(4, 5, -48 * hour), QStringLiteral("已结束(grey)"), Action::None, "publisher of an ended outing"},
        {outing(0, 4, 48 * hour), QStringLiteral("成员管理"), Action::MemberManagement, "staff"},
        {outing(5, 4, 48 * hour), QStringLiteral("已取消(grey)"), Action::None, "staff of a cancelled outing"},
        {outing(0, 2, 48 * hour), QStringLiteral("退出活动"), Action::Quit, "member"},
        {outing(1, 3, -hour), QStringLiteral("退出活动"), Action::Quit, "stays behind"},
        {outing(0, 1, 48 * hour), QStringLiteral("取消报名"), Action::CancelSignUp, "applied"},
        {outing(1, 6, -hour), QStringLiteral("退出活动"), Action::Quit, "finance member of a running outing"},
        {outing(0, 0, 48 * hour), QStringLiteral("立即参加"), Action::Join, "free places, no insurance"},
        {outing(0, 0, 48 * hour, 10, 10), QStringLiteral("已满员(grey)"), Action::None, "full"},
        {outing(1, 0, -hour, 10, 10), QStringLiteral("已开始(grey)"), Action::None, "started wins over full"},
        {outing(0, 0, 8 * hour, 3, 10, 2), QStringLiteral("保险购买中(grey)"), Action::None, "gift insurance, 8 h ahead"},
        {outing(0, 0, 9 * hour, 3, 10, 2), QStringLiteral("立即参加"), Action::Join, "gift insurance, 9 h ahead"},
        {outing(0, 0, 8 * hour, 3, 10, 1), QStringLiteral("立即参加"), Action::Join, "insurance under review"},
        {outing(6, 2, 48 * hour), QStringLiteral("已关闭(grey)"), Action::None, "closed"},
    };
    for (const Case &c : cases) {
        const auto bar = QXOutingDetailLogic::actionBarFor(c.outing, kNow);
        // The whole bar is compared before the emptiness check below, so an empty bar is still
        // reported with its reason before the test stops.
        EXPECT_EQ(titles(bar), c.bar) << c.why;
        // Calling first() on an empty list is not allowed, so this has to end the test instead of
        // merely recording a failure.
        ASSERT_FALSE(bar.isEmpty());
        // The table checks the action of the first button alone. For a publisher that is Edit; the
        // member management button beside it is covered by its title here and by its route in the
        // screen tests.
        EXPECT_EQ(bar.first().action, c.action) << c.why;
    }
    // The string comparison above says nothing about colour, so the two publisher buttons are
    // fetched again to check that their shades lie on opposite sides of the neutral factor 1.0.
    const auto publisher = QXOutingDetailLogic::actionBarFor(outing(0, 5, 48 * hour), kNow);
    EXPECT_GT(publisher.at(0).greenFactor, 1.0) << "edit is the lighter green";
    EXPECT_LT(publisher.at(1).greenFactor, 1.0);
    // 30,599 seconds ahead is inside the window, 30,600 is not.
    EXPECT_TRUE(QXOutingDetailLogic::isInInsuranceforwardDay(outing(0, 0, 30'599, 3, 10, 2), kNow));
    // 30,600 seconds are 8.5 hours and the bound is exclusive, which is why the table above
    // refuses a join at 8 hours and allows it at 9.
    EXPECT_FALSE(QXOutingDetailLogic::isInInsuranceforwardDay(outing(0, 0, 30'600, 3, 10, 2), kNow));
}

// Covers how the text for a quit or cancel reply is chosen, and the bytes the request is made of.
TEST(QXOutingDetailLogicTest, ReplyTextsAndTheLittleEndianQuitPacket)
{
    struct Case
    {
        qint32 code;
        QString text;
        qint8 role;
        QString shown;
    };
    // A text from the server wins over the built-in one, for success and for refusal alike.
    // Without it, code 0 is worded by the role the user held: "取消成功" for role 1, "退出成功" for 2 and
    // 3, and nothing for 6. A code without a built-in text, such as 12345, gives an empty string.
    const QList<Case> cases{
        {0, {}, 1, QStringLiteral("取消成功")},
        {0, {}, 2, QStringLiteral("退出成功")},
        {0, {}, 3, QStringLiteral("退出成功")},
        {0, {}, 6, {}},
        {0, QStringLiteral("已取消"), 1, QStringLiteral("已取消")},
        {33, {}, 2, QStringLiteral("系统错误")},
        {11012, {}, 1, QStringLiteral("您未报名参加活动")},
        {11023, {}, 1, QStringLiteral("需要登录栖园帐号")},
        {11023, QStringLiteral("请先绑定"), 1, QStringLiteral("请先绑定")},
        {12345, {}, 2, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(QXOutingDetailLogic::resultText(c.code, c.text, c.role), c.shown) << c.code;

    // Every byte of the id is different, so a wrong byte order cannot go unnoticed: the lowest
    // byte 08 must come first and the highest, 01, last.
    const QByteArray packet = QXOutingDetailLogic::quitPacket(0x0102030405060708);
    EXPECT_EQ(packet.toHex(), QByteArray("0807060504030201"));
    // The number is written out on purpose. The fixture registers its reply under the same
    // constant, so the screen tests would still pass if the constant changed.
    EXPECT_EQ(QXOutingDetailLogic::kQuitCommand, 6479);
}

// Covers three independent rules of the logic class: who may consult from the sign-up row, how a
// fee is worded, and what a team application answers.
TEST(QXOutingDetailLogicTest, SignUpRowConsultationAndFeeTexts)
{
    using C = QXOutingDetailLogic::Consultation;
    // The three outings lie an hour before their start, an hour into it and two days past their
    // end, each with the state number that matches.
    const KRActivityBaseInfo ahead = outing(0, 0, 3600);
    const KRActivityBaseInfo running = outing(1, 0, -3600);
    const KRActivityBaseInfo over = outing(4, 0, -3 * 86'400);
    // A copy of the upcoming outing in which the source alone differs, so the None expected for it
    // can come from nothing else.
    KRActivityBaseInfo partner = ahead;
    partner.source = 1;
    struct Case
    {
        // Points at the locals above, which have to stay alive and unchanged while the table is
        // walked.
        const KRActivityBaseInfo *outing;
        bool loggedIn, known;
        qint8 role;
        bool advisory;
        C kind;
        bool asAdvisory;
        QString text;
    };
    // Role -1 is the interesting one. Before the start it opens the chat as an advisory if the
    // advisory flag is set and otherwise asks the user to apply; once the outing runs or is over
    // it is refused even with the flag. Role 0 may still open the chat while the outing is
    // running, and a user who is not logged in is sent to the login first.
    const QList<Case> cases{
        {&partner, true, true, 0, false, C::None, false, {}},
        {&ahead, false, false, 0, false, C::NeedsLogin, false, {}},
        {&ahead, true, false, 0, false, C::OpenChat, false, {}},
        {&ahead, true, true, -1, true, C::OpenChat, true, {}},
        {&ahead, true, true, -1, false, C::AskToApply, false, {}},
        {&running, true, true, 0, false, C::OpenChat, false, {}},
        {&running, true, true, -1, true, C::Over, false, QStringLiteral("活动已经开始啦，不能再咨询了")},
        {&over, true, true, -1, true, C::Over, false, QStringLiteral("活动已经结束啦，不能再咨询了")},
    };
    for (const Case &c : cases) {
        const auto decision = QXOutingDetailLogic::consultationFor(*c.outing, c.loggedIn, c.known, c.role, c.advisory, kNow);
        EXPECT_EQ(decision.kind, c.kind) << int(c.role) << c.text.toStdString();
        EXPECT_EQ(decision.advisory, c.asAdvisory);
        EXPECT_EQ(decision.text, c.text);
    }

    // The amount "120" gets the currency sign and the per-person suffix. "0", free wording such as
    // "AA" and an empty fee come back unchanged.
    for (const auto &[fee, shown] : QList<std::pair<QString, QString>>{{"120", "¥120/人"}, {"0", "0"}, {"AA", "AA"},
                                                                      {"免费", "免费"}, {"", ""}})
        EXPECT_EQ(QXOutingDetailLogic::feeText(fee), shown) << fee.toStdString();
    EXPECT_EQ(QXOutingDetailLogic::teamApplicationText(60021, {}), QStringLiteral("申请成功，等待队长同意"));
    EXPECT_EQ(QXOutingDetailLogic::teamApplicationText(60003, {}), QStringLiteral("队伍不存在"));
    // With the same code 60003 as the line above, the server's own text replaces the built-in one.
    EXPECT_EQ(QXOutingDetailLogic::teamApplicationText(60003, QStringLiteral("队伍已解散")), QStringLiteral("队伍已解散"));
}

namespace {

// The detail on the loopback servers: "outing/reqOutingDetail" answers the outing as set, the
// message server answers 6479 as set.
class OutingDetailTest : public CommentsTest
{
protected:
    void SetUp() override
    {
        // The inherited set-up runs first and the inherited tear-down last, so everything
        // installed here lives inside the base fixture's lifetime.
        CommentsTest::SetUp();
        // The handler reads the fixture's fields when a request arrives, not when the route is
        // registered. A test can therefore change the detail or detailReply between two loads and
        // the next answer follows. Requests are recorded before the answer is chosen, so a failing
        // load counts too.
        server().route("GET", QStringLiteral("/outing/reqOutingDetail"), [this](const HttpRequestRecord &request) {
            detailRequests.append(request);
            if (!detailReply.isEmpty())
                return HttpResponse::json(detailReply);
            return HttpResponse::json(QVariantMap{{"errCode", 0}, {"outingDetailInfo", detail}});
        });
        // Keeps the raw payload of a quit or cancel and answers with quitCode and quitText as they
        // stand at that moment, which lets one test be refused first and accepted afterwards.
        socket().route(QXOutingDetailLogic::kQuitCommand, [this](const SocketPacketRecord &request) {
            quitPayloads.append(request.payload);
            return std::optional<SocketReply>(SocketReply{quitCode, quitText, {}});
        });
        // Replaces the real navigation: the route notes the team's id and opens no screen, so the
        // detail stays on top.
        MessagingRoutes::shared().openOutingConsultation.install(
            [this](platform::ViewController *, const KorvaIMTeamInfoPtr &team) { consulted.append(team->teamID); });
        OutingsRoutes::shared().openOutingComments.install(
            [this](platform::ViewController *, qint64 id, qint64) { commentsOpened.append(id); });
        TracksRoutes::shared().openCloudTrack.install([this](platform::ViewController *, qint64 id) { tracksOpened.append(id); });
        // Counts the role change notes. Tests expect exactly one for an accepted quit or cancel
        // and none for a refusal.
        m_roleObserver = platform::NotificationCenter::defaultCenter().addObserver(
            kActivityMyroleDidChangedNote, nullptr, [this](const platform::Notification &) { ++roleChanges; });
        // An observer of this one outing: the note carries the outing as its object.
        m_praiseObserver = platform::NotificationCenter::defaultCenter().addObserver(
            kPraiseActivityNote, platform::numberObject(kOuting),
            platform::NotificationCenter::typedBlock<PraiseActivityNote>(
                [this](const PraiseActivityNote &note) { praisesPosted.append(note.activityId); }));
    }
    // The observers and routes hold lambdas that capture this fixture, while the notification
    // center and the route objects are shared between tests. Left registered, they would call into
    // a destroyed fixture.
    void TearDown() override
    {
        platform::NotificationCenter::defaultCenter().removeObserver(m_roleObserver);
        platform::NotificationCenter::defaultCenter().removeObserver(m_praiseObserver);
        // Installing an empty function takes the handler out again.
        MessagingRoutes::shared().openOutingConsultation.install({});
        TracksRoutes::shared().openCloudTrack.install({});
        CommentsTest::TearDown();
    }

    // Builds the outing as the server sends it, under the server's keys. It is static and returns
    // a fresh map, so tests use it for the server's answer, for an outing put in the store
    // beforehand, and as a base from which to remove keys.
    static QVariantMap outingDictionary(qint8 state, qint8 role, qint64 startsInSeconds)
    {
        // The server's times are milliseconds since the epoch, hence the factor 1000 here and
        // 86'400'000 for a one-day length. The start is relative to the real clock because open()
        // gives the screen that same clock; kNow would be wrong here.
        const qint64 start = (QDateTime::currentSecsSinceEpoch() + startsInSeconds) * 1000;
        // Several tests rely on these values: 8 of 20 places taken lets a visitor join, 4 and 9
        // appear on the praise and comment buttons, three tracks make four rows, and 77 is the
        // publisher named in a report.
        return {{"outingId", kOuting},
                {"outingName", QStringLiteral("周末穿越东灵山")},
                {"state", state},
                {"myRole", role},
                {"sourceType", 0},
                {"startTime", start},
                {"endTime", start + 86'400'000},
                {"maxJoinNum", 20},
                {"currentJoinNum", 8},
                {"cost", QStringLiteral("120")},
                {"startAddress", QStringLiteral("北京-门头沟")},
                {"destination", QStringLiteral("东灵山")},
                {"zanNum", 4},
                {"commentNum", 9},
                {"zteamId", 0},
                {"initiatorInfo", QVariantMap{{"userId", 77}, {"nickName", QStringLiteral("山野行者")}}},
                {"outingTrackInfos", QVariantList{QVariantMap{{"trackId", 901}, {"trackName", QStringLiteral("东灵山北坡")}},
                                                  QVariantMap{{"trackId", 902}, {"trackName", QStringLiteral("江水河下撤")}},
                                                  QVariantMap{{"trackId", 903}, {"trackName", QStringLiteral("备选线路")}}}},
                {"feeInfo", QVariantMap{{"feeDetail", QStringLiteral("包车往返 80 元，保险 10 元，公共装备 30 元")}}},
                {"outingLines", QStringLiteral("<p>周六早上七点在苹果园地铁站集合。</p><p>全程约 18 公里，累计爬升 1200 米。</p>")}};
    }

    // Creates the screen and pushes it unanimated, then lets pending events run. The server's
    // answer may still be on its way when this returns, so a test that needs the outing calls
    // loaded() next.
    QXOutingActiveDetailViewController *open(qint64 id = kOuting)
    {
        auto *screen = QXOutingActiveDetailViewController::initWithActivityID(id);
        screen->setClock([] { return QDateTime::currentDateTime(); });
        // The application's screen hook hides the stack's bar for this screen; the test stack has none.
        EXPECT_TRUE(screen->hideNavigationBarOnViewAppear());
        navigation->setNavigationBarHidden(true, false);
        navigation->pushViewController(screen, false);
        QApplication::processEvents();
        return screen;
    }
    // Waits for both conditions because neither is enough alone: a request can arrive before its
    // answer is parsed, and a stored outing is there before any request. The count covers the
    // whole test and not one screen, so a test that opens several screens has to pass a larger
    // number.
    bool loaded(QXOutingActiveDetailViewController *screen, int requests = 1)
    {
        return waitUntil([&] { return detailRequests.size() >= requests && screen->activityInfo() != nullptr; });
    }
    // Gives null when nothing is presented and also when the presented screen is not an alert, for
    // instance the sign-up flow.
    platform::AlertController *shownAlert() const
    {
        return dynamic_cast<platform::AlertController *>(navigation->presentedViewController());
    }
    // Joins title and message without a separator, so a test does not depend on which of the two
    // carries the text. With no alert the result is empty, which makes it usable as a condition to
    // poll.
    QString alertText() const
    {
        platform::AlertController *alert = shownAlert();
        return alert ? (alert->title() + alert->message()) : QString();
    }
    // Clicks a button of the current alert by position. In the confirmations of this file, 1 goes
    // ahead; 0 closes a plain notice. A failed ASSERT leaves this helper only, and the calling
    // test carries on with its next line.
    void answerAlert(int button)
    {
        platform::AlertController *alert = shownAlert();
        ASSERT_TRUE(alert);
        ASSERT_GT(alert->actionButtons().size(), button);
        alert->actionButtons().at(button)->click();
        QApplication::processEvents();
    }
    // Reads the titles from the real buttons, so it checks what the screen built from the logic's
    // answer. Greyness does not show here: an ended outing gives plain "已结束".
    static QStringList barTitles(QXOutingActiveDetailViewController *screen)
    {
        QStringList titles;
        for (QPushButton *button : screen->actionButtons())
            titles << button->text();
        return titles;
    }

    // By default the user is a member (role 2) of a recruiting outing that starts in three days.
    // GoogleTest builds a new fixture for each test, so changes to these fields do not leak into
    // the next one.
    QVariantMap detail = outingDictionary(0, 2, 3 * 86'400);
    // When not empty, this replaces the complete answer, error code included, and the detail above
    // is ignored.
    QVariantMap detailReply;
    QList<HttpRequestRecord> detailRequests;
    QList<QByteArray> quitPayloads;
    // Zero means the quit is accepted; with an empty quitText the user then sees the text the
    // logic picks for the role.
    qint32 quitCode = 0;
    QString quitText;
    QList<qint64> consulted;
    QList<qint64> commentsOpened;
    QList<qint64> tracksOpened;
    QList<qint64> praisesPosted;
    int roleChanges = 0;

private:
    // The tokens are kept solely so that TearDown can remove the observers.
    platform::ObserverToken m_roleObserver{};
    platform::ObserverToken m_praiseObserver{};
};

} // namespace

// Follows one loaded outing through the request, the sections, the scrolling bars and the taps,
// and ends by swapping in a publisher's outing with fewer sections.
TEST_F(OutingDetailTest, LoadsTheOutingAndLaysOutItsSections)
{
    QXOutingActiveDetailViewController *screen = open();
    ASSERT_TRUE(loaded(screen));
    const HttpRequestRecord &request = detailRequests.first();
    EXPECT_EQ(request.queryValue("outingId"), QString::number(kOuting));
    EXPECT_EQ(request.queryValue("source"), QStringLiteral("0"));
    EXPECT_EQ(request.queryValue("ver"), QStringLiteral("1"));
    EXPECT_FALSE(request.queryValue("authCode").has_value()) << "the session travels in a header";

    platform::TableView *table = screen->tableView();
    EXPECT_EQ(screen->numberOfSectionsInTableView(table), 5);
    EXPECT_EQ(screen->numberOfRowsInSection(table, 1), 4) << "three tracks and their title";
    EXPECT_EQ(screen->numberOfRowsInSection(table, 2), 2);
    EXPECT_EQ(screen->numberOfRowsInSection(table, 3), 2);
    EXPECT_EQ(barTitles(screen), QStringList{QStringLiteral("退出活动")});
    EXPECT_EQ(screen->praiseButton()->text(), QStringLiteral("4"));
    EXPECT_EQ(screen->commentButton()->text(), QStringLiteral("9"));
    EXPECT_TRUE(screen->reportButton()->isVisibleTo(screen->view()));
    // Reads the database and not the screen: a successful load also has to write the outing there,
    // since other screens take it from the store.
    EXPECT_EQ(KRActivityDataBaseManager::manager()->activityInfoWithActivityID(kOuting)->activityName,
              QStringLiteral("周末穿越东灵山"))
        << "the loaded outing is stored";
    // The description's rows are produced some time after the outing itself has loaded, so their
    // number has to be waited for. More than one row shows that the text was split.
    ASSERT_TRUE(waitUntil([&] { return screen->numberOfRowsInSection(table, 4) > 1; })) << "the description is cut into rows";
    QApplication::processEvents();
    renderToPng(*navigation->view(), "Outing/QXOutingActiveDetailViewController-member");

    // Scrolling down in the body hides the action bar and shows the bar's background; back at
    // the top the action bar returns.
    const int viewHeight = screen->view()->height();
    // At the top the custom bar is fully transparent; the background should appear only with
    // scrolling.
    EXPECT_FLOAT_EQ(screen->customNavigationBar()->barAlpha(), 0);
    // Moving the offset from 0 to 120 counts as scrolling down, which pushes the action bar out
    // below the lower edge of the view.
    table->setContentOffset(QPointF(0, 120));
    QApplication::processEvents();
    EXPECT_GT(screen->customNavigationBar()->barAlpha(), 0.9f);
    EXPECT_GE(screen->actionBar()->y(), viewHeight) << "moved below the view";
    renderToPng(*navigation->view(), "Outing/QXOutingActiveDetailViewController-scrolled");
    // 60 is above the last offset but not yet the top, so this shows that the direction of the
    // scroll brings the bar back and not the position.
    table->setContentOffset(QPointF(0, 60));
    QApplication::processEvents();
    EXPECT_EQ(screen->actionBar()->y(), viewHeight - QXOutingActiveDetailViewController::kActionBarHeight)
        << "any scroll up brings it back";
    table->setContentOffset(QPointF(0, 0));
    QApplication::processEvents();
    EXPECT_FLOAT_EQ(screen->customNavigationBar()->barAlpha(), 0);

    // Tracks open by row, the header picture opens the first; comments go through their route.
    screen->didSelectRowAtIndexPath(table, {1, 2});
    screen->openTrack(0);
    // Row 0 of the section is its title, so row 2 is the second track, 902. openTrack counts
    // tracks from zero without the title, so 0 is the first one, 901.
    EXPECT_EQ(tracksOpened, (QList<qint64>{902, 901}));
    screen->commandButtonDidPressed();
    EXPECT_EQ(commentsOpened, QList<qint64>{kOuting});

    // Without tracks or cost details the sections are empty; a publisher has no report button.
    QVariantMap bare = outingDictionary(0, 5, 3 * 86'400);
    bare.remove("outingTrackInfos");
    bare.remove("feeInfo");
    // Hands the outing straight to the screen with no request, so the sections, the report button
    // and the action bar must all be renewed by the setter itself.
    screen->setActivityInfo(KRActivityInfo::initWithDictionary(bare));
    EXPECT_EQ(screen->numberOfRowsInSection(table, 1), 0);
    EXPECT_EQ(screen->numberOfRowsInSection(table, 3), 0);
    // isVisibleTo asks about the button's own hidden state relative to the screen's view, so the
    // answer does not depend on the window being shown.
    EXPECT_FALSE(screen->reportButton()->isVisibleTo(screen->view()));
    EXPECT_EQ(barTitles(screen), (QStringList{QStringLiteral("编辑"), QStringLiteral("成员管理")}));
}

TEST_F(OutingDetailTest, AStoredOutingShowsAtOnceAndAFailedLoadKeepsIt)
{
    auto stored = KRActivityInfo::initWithDictionary(outingDictionary(4, 0, -3 * 86'400));
    // Has to happen before open(), because the screen reads the store while it is being set up.
    ASSERT_TRUE(KRActivityDataBaseManager::manager()->saveActivityInfoToDatabase(stored));
    // The server refuses from the first request on, so any outing the screen shows in this test
    // can have come only from the store.
    detailReply = {{"errCode", 11001}, {"errMsg", QStringLiteral("活动不存在了")}};
    QXOutingActiveDetailViewController *screen = open();
    ASSERT_NE(screen->activityInfo(), nullptr) << "shown from the store before the server answers";
    EXPECT_EQ(barTitles(screen), QStringList{QStringLiteral("已结束")});
    ASSERT_TRUE(waitUntil([&] { return shownMessages(screen->view()).contains(QStringLiteral("活动不存在了")); }));
    // The error text was shown and the stored outing is still in place: a failed load must not
    // clear the screen.
    EXPECT_EQ(screen->activityInfo()->activityName, QStringLiteral("周末穿越东灵山"));
    renderToPng(*navigation->view(), "Outing/QXOutingActiveDetailViewController-ended");

    // A reply without a text says "数据加载失败".
    EXPECT_EQ(QXOutingDetailLogic::failureTextOf(QVariantMap{{"errCode", 3}}), QStringLiteral("数据加载失败"));
    EXPECT_EQ(QXOutingDetailLogic::failureTextOf(QVariant()), QStringLiteral("数据加载失败"));

    // The report carries the outing's id and publisher.
    screen->didSelecteIndex(nullptr, 0);
    // Checked with ASSERT because first() below needs an entry.
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports.first().targetId, kOuting);
    EXPECT_EQ(reports.first().userId, 77);
    EXPECT_EQ(reports.first().targetType, 20u);
}

// The first load, with its overlay, is still out when the screen appears again (back from the
// comments): the quiet load that cancels it ends its overlay.
TEST_F(OutingDetailTest, AReloadThatCancelsTheFirstLoadEndsItsOverlay)
{
    auto stored = KRActivityInfo::initWithDictionary(outingDictionary(0, 2, 3 * 86'400));
    ASSERT_TRUE(KRActivityDataBaseManager::manager()->saveActivityInfoToDatabase(stored));
    // Takes the place of the route from SetUp. held() keeps the answer back until releaseHeld(),
    // so the first load is certain to be still running when the second one starts.
    server().route("GET", QStringLiteral("/outing/reqOutingDetail"), [this](const HttpRequestRecord &request) {
        detailRequests.append(request);
        return HttpResponse::json(QVariantMap{{"errCode", 0}, {"outingDetailInfo", detail}}).held();
    });
    QXOutingActiveDetailViewController *screen = open();
    ASSERT_NE(screen->activityInfo(), nullptr);
    // Waits until the first request has reached the server; otherwise the reload might start
    // before there was anything to cancel.
    ASSERT_TRUE(waitUntil([&] { return detailRequests.size() == 1; }));
    EXPECT_TRUE(ViewProgress::isLoading(screen->view())) << "the first load shows the overlay";
    // The argument false asks for a load without an overlay of its own, so an overlay still
    // showing afterwards would be the one left by the first load.
    screen->reloadActivityInfoFromServerWithHud(false);
    ASSERT_TRUE(waitUntil([&] { return detailRequests.size() == 2; }));
    // Releases on every poll, not once: an answer that gets held after an earlier release is then
    // let go on the next round.
    ASSERT_TRUE(waitUntil([&] {
        server().releaseHeld();
        return !ViewProgress::isLoading(screen->view());
    })) << "the load that took over ends the overlay";
    EXPECT_EQ(screen->activityInfo()->activityName, QStringLiteral("周末穿越东灵山"));
}

TEST_F(OutingDetailTest, WithoutNetworkAnUnknownOutingSaysSoAndAsksNothing)
{
    // Makes the app believe it is offline while the loopback server keeps running, so an empty
    // request list proves that the screen did not ask.
    InternetReachability::setStatusOverride([] { return InternetReachability::NotReachable; });
    // An id next to the fixture's usual one, for which this test has stored nothing, so the screen
    // has no outing to fall back on.
    QXOutingActiveDetailViewController *screen = open(kOuting + 1);
    EXPECT_TRUE(shownMessages(screen->view()).contains(QStringLiteral("网络连接失败")));
    EXPECT_TRUE(detailRequests.isEmpty());
    EXPECT_EQ(screen->activityInfo(), nullptr);
    EXPECT_TRUE(screen->actionButtons().isEmpty());
    // The override is static and would outlast this test; an empty function removes it.
    InternetReachability::setStatusOverride({});
}

TEST_F(OutingDetailTest, AQuitStoresRoleZeroAndNotifies)
{
    QXOutingActiveDetailViewController *screen = open();
    ASSERT_TRUE(loaded(screen));
    // Guards the first() on the next line.
    ASSERT_EQ(screen->actionButtons().size(), 1);
    screen->actionButtons().first()->click();
    QApplication::processEvents();
    EXPECT_EQ(alertText(), QStringLiteral("确定要退出活动？退出活动后，您将被移出活动队伍"));
    answerAlert(1);
    // The role changes when the server's reply is handled and not when the alert is confirmed, so
    // this waits for the whole round trip. The checks below can then read the recorded payload at
    // once.
    ASSERT_TRUE(waitUntil([&] { return screen->activityInfo()->myRole == KRActivityRoleNone; }));
    ASSERT_EQ(quitPayloads.size(), 1);
    EXPECT_EQ(qFromLittleEndian<qint64>(quitPayloads.first().constData()), kOuting);
    // The packet is the outing's id and nothing else: one 64-bit number, eight bytes.
    EXPECT_EQ(quitPayloads.first().size(), 8);
    EXPECT_EQ(roleChanges, 1);
    EXPECT_EQ(KRActivityDataBaseManager::manager()->activityInfoWithActivityID(kOuting)->myRole, KRActivityRoleNone)
        << "every list reads the store";
    EXPECT_EQ(alertText(), QStringLiteral("退出成功"));
    answerAlert(0);
    // With role 0, 12 of 20 places free and the start three days off, the bar falls through to the
    // join button.
    EXPECT_EQ(barTitles(screen), QStringList{QStringLiteral("立即参加")}) << "the former member may join again";
}

// Goes through a refusal and then an accepted cancel on the same screen, to show that the refusal
// left nothing behind that blocks the second attempt.
TEST_F(OutingDetailTest, ACancelShowsTheServersTextAndARefusalKeepsTheRole)
{
    detail = outingDictionary(0, 1, 3 * 86'400);
    QXOutingActiveDetailViewController *screen = open();
    ASSERT_TRUE(loaded(screen));
    EXPECT_EQ(barTitles(screen), QStringList{QStringLiteral("取消报名")});

    // Refused: the text, then the offer to bind the partner account.
    quitCode = 11023;
    quitText = QStringLiteral("请先绑定栖园帐号");
    screen->cancelJoinActivityButtonDidPressed();
    EXPECT_EQ(alertText(), QStringLiteral("确定要取消报名？"));
    answerAlert(1);
    // The server's text must come up as it was sent, in its own alert. Closing that alert is what
    // leads to the offer to bind the account.
    ASSERT_TRUE(waitUntil([&] { return alertText() == quitText; }));
    answerAlert(0);
    ASSERT_TRUE(waitUntil([&] { return alertText() == QStringLiteral("本活动需要绑定栖原账号"); }));
    answerAlert(1);
    EXPECT_EQ(partnerBindings, 1);
    EXPECT_EQ(screen->activityInfo()->myRole, KRActivityRoleApplied);
    // A refusal must not announce a change, or observers would act on a role that is still the
    // same.
    EXPECT_EQ(roleChanges, 0);

    quitCode = 0;
    // With the server's text cleared, the success message has to come from the logic, which words
    // it as a cancel because the role was 1 when the request was made.
    quitText.clear();
    screen->cancelJoinActivityButtonDidPressed();
    answerAlert(1);
    ASSERT_TRUE(waitUntil([&] { return alertText() == QStringLiteral("取消成功"); }));
    EXPECT_EQ(screen->activityInfo()->myRole, KRActivityRoleNone);
    EXPECT_EQ(roleChanges, 1);
}

TEST_F(OutingDetailTest, APraiseIsACommentOfType1AndCountsOnlyWhenAccepted)
{
    QXOutingActiveDetailViewController *screen = open();
    ASSERT_TRUE(loaded(screen));
    // The comment server refuses this first praise; the alert shows the text that belongs to the
    // code.
    socketCode = 11002;
    screen->favoriteButtonDidPressed();
    ASSERT_TRUE(waitUntil([&] { return alertText() == QStringLiteral("活动已结束"); }));
    answerAlert(0);
    EXPECT_EQ(screen->praiseButton()->text(), QStringLiteral("4"));

    socketCode = 0;
    screen->favoriteButtonDidPressed();
    ASSERT_TRUE(waitUntil([&] { return alertText() == QStringLiteral("点赞成功"); }));
    // Both attempts reached the server, the refused one included; the last entry is therefore the
    // accepted praise.
    ASSERT_EQ(outingComments.size(), 2);
    const SentComment sent = readComment(outingComments.last());
    EXPECT_EQ(sent.activityId, kOuting);
    EXPECT_EQ(sent.type, ActivityCommentHelper::kCommentTypePraise);
    EXPECT_EQ(sent.commentId, 0);
    // The count goes from 4 to 5 on the accepted attempt alone. Adding one at the tap would have
    // given 5 after the refusal and 6 here.
    EXPECT_EQ(screen->praiseButton()->text(), QStringLiteral("5"));
    EXPECT_TRUE(screen->activityInfo()->everPrised);
    EXPECT_EQ(praisesPosted, QList<qint64>{kOuting});
}

TEST_F(OutingDetailTest, OneShareScreenAtATimeAndAnotherOnceItIsGone)
{
    // This test needs the real routes, because it counts the share screens that actually land on
    // the navigation stack.
    TeamsRoutes::install();
    OutingsRoutes::install();
    MessagingRoutes::install();
    QXOutingActiveDetailViewController *screen = open();
    ASSERT_TRUE(loaded(screen));
    const auto shareScreens = [&] {
        int count = 0;
        for (platform::ViewController *shown : navigation->viewControllers())
            count += dynamic_cast<ActivityShareViewController *>(shown) != nullptr;
        return count;
    };

    screen->shareButtonDidPressed();
    // The second call comes before any event is processed, as with a quick double tap, so the
    // screen has to remember by itself that a share screen is already open.
    screen->shareButtonDidPressed();
    QApplication::processEvents();
    EXPECT_EQ(shareScreens(), 1) << "a second tap while the share screen is up opens nothing";

    navigation->popToViewController(screen, false);
    // Popped screens may be deleted through deleteLater, and processEvents does not reliably carry
    // out such deletions. Sending the deferred deletes explicitly makes sure the old share screen
    // is really gone before the next tap.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    screen->shareButtonDidPressed();
    QApplication::processEvents();
    EXPECT_EQ(shareScreens(), 1) << "once it is gone the button works again";
    EXPECT_NE(dynamic_cast<ActivityShareViewController *>(navigation->topViewController()), nullptr);
    OutingsRoutes::shared().openOutingShare.install({});
}

TEST_F(OutingDetailTest, AConsultationFromTheSignUpRowOpensTheConsultationRoute)
{
    QXOutingActiveDetailViewController *screen = open();
    ASSERT_TRUE(loaded(screen));
    // Role -1 with the advisory flag is the combination that the logic table answers with an open
    // chat before the start. The team is set directly, so no team request is involved.
    auto team = std::make_shared<KorvaIMTeamInfo>();
    team->teamID = 6600;
    team->teamInfoExt.role = -1;
    team->teamInfoExt.isAdvisory = 1;
    screen->setOutingTeamInfo(team);
    // Section 2, row 0 is the title of the sign-up section, the row that carries the consultation.
    screen->didSelectRowAtIndexPath(screen->tableView(), {2, 0});
    EXPECT_EQ(consulted, QList<qint64>{6600});

    // Once the outing is under way a visitor may no longer consult.
    detail = outingDictionary(1, 2, -3600);
    // The outing's own role here is 2, yet the consultation is refused: the decision goes by the
    // team's role, which is still -1.
    screen->setActivityInfo(KRActivityInfo::initWithDictionary(detail));
    // The team is set again after the outing was replaced, so the check does not rest on whether
    // the setter keeps it.
    screen->setOutingTeamInfo(team);
    screen->signUpTitleRowDidSelect();
    EXPECT_EQ(alertText(), QStringLiteral("活动已经开始啦，不能再咨询了"));
    EXPECT_EQ(consulted.size(), 1);
}

TEST_F(OutingDetailTest, TheOutingRouteOpensTheDetailOfItsSource)
{
    // Clears the route and then installs the real handlers, so that opening the outing goes
    // through the application's own code.
    OutingsRoutes::shared().openOuting.install({});
    OutingsRoutes::install();
    detail.insert("sourceType", 1);
    OutingsRoutes::shared().openOuting(navigation->topViewController(), kOuting, 1);
    QApplication::processEvents();
    auto *screen = dynamic_cast<QXOutingActiveDetailViewController *>(navigation->topViewController());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->logic().outingId(), kOuting);
    EXPECT_TRUE(loaded(screen));
    // The load test expects source 0 for a screen opened by id alone; here the 1 given to the
    // route has to travel through to the request.
    EXPECT_EQ(detailRequests.first().queryValue("source"), QStringLiteral("1")) << "the partner's outing of that id";
}

TEST_F(OutingDetailTest, ThePublisherEditsAndManagesMembersStaffOnlyManages)
{
    QList<QPair<QString, qint64>> opened;
    // These handlers capture locals by reference, so they have to be taken out again at the end of
    // the test, before those locals disappear.
    OutingsRoutes::shared().openOutingEdit.install(
        [&](platform::ViewController *, const KRActivityInfoPtr &outing) { opened.append({"edit", outing->activityID}); });
    OutingsRoutes::shared().openOutingMembers.install(
        [&](platform::ViewController *, const KRActivityInfoPtr &outing) { opened.append({"members", outing->activityID}); });
    struct Case
    {
        qint8 role;
        QStringList titles;
    } cases[] = {{5, {QStringLiteral("编辑"), QStringLiteral("成员管理")}}, {4, {QStringLiteral("成员管理")}}};
    for (const Case &c : cases) {
        // Set before the screen is opened, so that its load brings the role of this case.
        detail = outingDictionary(0, c.role, 3 * 86'400);
        opened.clear();
        QXOutingActiveDetailViewController *screen = open();
        ASSERT_TRUE(loaded(screen, int(detailRequests.size()) + 1));
        // On the second round the store still holds the publisher's outing from the first, so the
        // new screen may show the old bar for a moment. The titles are waited for before any
        // button is clicked.
        ASSERT_TRUE(waitUntil([&] { return barTitles(screen) == c.titles; })) << barTitles(screen).join('|').toStdString();
        for (QPushButton *button : screen->actionButtons())
            button->click();
        // The clicks go from left to right, so the order of the entries also proves that each
        // button leads to its own route: edit, then members for role 5, members alone for role 4.
        QList<QPair<QString, qint64>> expected;
        if (c.role == 5)
            expected.append({"edit", kOuting});
        expected.append({"members", kOuting});
        EXPECT_EQ(opened, expected) << int(c.role);
        // Takes this round's screen off the stack so that the next one starts from the root again.
        navigation->popToRootViewController(false);
        QApplication::processEvents();
    }
    OutingsRoutes::shared().openOutingEdit.install({});
    OutingsRoutes::shared().openOutingMembers.install({});
}

// Covers the join button without a login, with a login, and the two ways the flow can finish: with
// products to show and without.
TEST_F(OutingDetailTest, JoinPresentsTheSignUpFlowWhoseFinishShowsProductsAndReloads)
{
    QList<QList<QXProductInfoPtr>> shown;
    ShopRoutes::shared().showRecommendedProducts.install(
        [&](platform::ViewController *, const QList<QXProductInfoPtr> &products) { shown.append(products); });
    detail = outingDictionary(0, 0, 3 * 86'400);
    QXOutingActiveDetailViewController *screen = open();
    ASSERT_TRUE(loaded(screen));
    ASSERT_TRUE(waitUntil([&] { return barTitles(screen) == QStringList{QStringLiteral("立即参加")}; }));

    // Nobody logged in: the login first, and no flow.
    AccountManager::setHasLoggedIn(false);
    screen->actionButtons().first()->click();
    QApplication::processEvents();
    EXPECT_EQ(qobject_cast<QXOutingApplyToJoinActivityViewController *>(navigation->presentedViewController()), nullptr);
    // The login request may come up as an alert. If so, it is closed here, so that it does not
    // stand in the way of the flow presented below.
    if (shownAlert())
        answerAlert(0);
    AccountManager::setHasLoggedIn(true);

    screen->actionButtons().first()->click();
    QApplication::processEvents();
    auto *flow = qobject_cast<QXOutingApplyToJoinActivityViewController *>(navigation->presentedViewController());
    ASSERT_NE(flow, nullptr);
    ASSERT_TRUE(flow->activityInfo());
    EXPECT_EQ(flow->activityInfo()->activityID, kOuting);
    EXPECT_EQ(flow->viewControllers().size(), 1) << "the form first";
    // The flow must have been given its finish callback, or the detail would never hear that the
    // sign-up is done.
    ASSERT_TRUE(flow->joinActivityFinished());

    // The insurance step finishes the flow with the reply's products.
    auto product = QXProductInfo::initWithProductDict(QVariantMap{{"id", 31}, {"name", QStringLiteral("登山杖")}});
    // Taken before the finish so that the reload can be told apart from the requests made so far.
    const int requestsBefore = int(detailRequests.size());
    flow->dismissViewController(false);
    QApplication::processEvents();
    // The flow may be destroyed once it is dismissed, so the pointer is dropped and cannot be used
    // by mistake.
    flow = nullptr;
    // Calls the screen's handler directly in place of walking through the form and insurance
    // steps.
    screen->joinActivityFinished({product});
    ASSERT_TRUE(waitUntil([&] { return shown.size() == 1 && detailRequests.size() > requestsBefore; }));
    ASSERT_EQ(shown.first().size(), 1);
    EXPECT_EQ(shown.first().first()->productId, 31);

    // No products: only the reload.
    screen->joinActivityFinished({});
    ASSERT_TRUE(waitUntil([&] { return detailRequests.size() > requestsBefore + 1; }));
    // The empty list led to a reload but must not open an empty product screen, so the count stays
    // at one.
    EXPECT_EQ(shown.size(), 1);
    ShopRoutes::shared().showRecommendedProducts.install({});
}

TEST_F(OutingDetailTest, TheSignUpProgressRowOpensTheSignUpList)
{
    QList<qint64> lists;
    OutingsRoutes::shared().openOutingSignUpList.install(
        [&](platform::ViewController *, const KRActivityInfoPtr &outing) { lists.append(outing->activityID); });
    QXOutingActiveDetailViewController *screen = open();
    ASSERT_TRUE(loaded(screen));
    // Row 1 of section 2 is the sign-up progress; row 0 above it is the consultation row.
    screen->didSelectRowAtIndexPath(screen->tableView(), {2, 1});
    EXPECT_EQ(lists, QList<qint64>{kOuting});
    OutingsRoutes::shared().openOutingSignUpList.install({});
}

// The leader adds a gather site in the publishing form. The form's update renews the detail's
// places row: back on the detail the row is taller and shows the new site, before (and after)
// the detail's own reload from the server.
TEST_F(OutingDetailTest, AnEditedOutingsPlacesRowShowsItsNewGatherSiteBackOnTheDetail)
{
    using Form = PublishActivitySettingActivityInfoTableViewController;
    detail = outingDictionary(0, 5, 3 * 86'400);
    QXOutingActiveDetailViewController *screen = open();
    ASSERT_TRUE(loaded(screen));
    platform::TableView *table = screen->tableView();
    const platform::IndexPath places{0, 0};
    // The height without any gather site, the measure for the taller row later on.
    const double before = screen->heightForRowAtIndexPath(table, places);
    // Looks the cell up anew on each call, because a reload of the table may replace its cells and
    // a kept pointer could dangle. Returns null when the places row is not among the visible
    // cells.
    const auto locationCell = [&]() -> QXOutingLocationCell * {
        for (platform::TableViewCell *cell : table->visibleCells()) {
            if (auto *location = qobject_cast<QXOutingLocationCell *>(cell))
                return location;
        }
        return nullptr;
    };
    ASSERT_TRUE(locationCell());
    ASSERT_FALSE(locationCell()->gatherLabels().isEmpty());
    // The cell has its first gather label even without a site; it is merely hidden, so visibility
    // is checked and not the number of labels.
    EXPECT_FALSE(locationCell()->gatherLabels().first()->isVisibleTo(locationCell())) << "no gather site yet";

    server().routeJson("POST", QStringLiteral("/outing/updateOuting"), QVariantMap{{"errCode", 0}});
    // A QPointer turns null when the form is destroyed, which the wait below tests before it
    // touches the form's view.
    QPointer<Form> form = new Form;
    form->setActivitySettingStyle(Form::EditStyle);
    // The form gets a sender that does nothing, so the edit does not send anything over a socket.
    form->setSocketSender([](const QByteArray &, quint16, auto) {});
    // The form works on a copy. The site added below therefore does not reach the detail's own
    // outing directly; it has to arrive through the form's update or the reload.
    form->setCopyedActivityInfo(std::static_pointer_cast<KRActivityInfo>(screen->activityInfo()->copyWithZone()));
    navigation->pushViewController(form, false);
    QApplication::processEvents();
    auto site = std::make_shared<KRActivityGatherSite>();
    site->siteId = 1;
    site->name = QStringLiteral("苹果园地铁站 C 口");
    site->lat = 39.92;
    site->lon = 116.18;
    form->copyedActivityInfo()->gatherSites.append(site);
    // From now on the server answers the edited outing.
    QVariantMap edited = detail;
    edited.insert(QStringLiteral("sites"), QVariantList{site->getDictionaryWithSelf()});
    // Changed after the first load and before the publish, so any later reload agrees with the
    // edit and cannot take the new site away again.
    detail = edited;
    form->tapPublishButton();
    ASSERT_TRUE(waitUntil([&] { return form && shownMessages(form->view()).contains(QStringLiteral("修改成功")); }, 5000));

    // Counted before the pop, because coming back to the detail is what triggers its reload.
    const int requestsBefore = int(detailRequests.size());
    navigation->popToViewController(screen, false);
    QApplication::processEvents();
    // The wait sits at the end of the body, so the first round checks the row without waiting for
    // the reload and the second checks it afterwards. In the second round the wait should already
    // be satisfied.
    for (const char *when : {"on coming back", "after the detail's reload"}) {
        SCOPED_TRACE(when);
        EXPECT_GT(screen->heightForRowAtIndexPath(table, places), before);
        // Compares the height the table has laid out with the one the screen now computes. They
        // differ if the outing was replaced without the table being told to measure the row again.
        EXPECT_DOUBLE_EQ(table->rectForRowAtIndexPath(places).height(), screen->heightForRowAtIndexPath(table, places));
        ASSERT_TRUE(locationCell());
        ASSERT_EQ(locationCell()->gatherLabels().size(), 1);
        EXPECT_TRUE(locationCell()->gatherLabels().first()->text().contains(QStringLiteral("苹果园地铁站 C 口")));
        EXPECT_TRUE(locationCell()->gatherLabels().first()->isVisibleTo(locationCell()));
        ASSERT_TRUE(waitUntil([&] { return int(detailRequests.size()) > requestsBefore && !ViewProgress::isLoading(screen->view()); }));
        QApplication::processEvents();
    }
}
