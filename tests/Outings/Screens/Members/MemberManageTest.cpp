// Member management: the detail row's gather time as the place row shows it; the three outing
// commands as little-endian byte vectors, the role menu, the insurance lock and the snapshot
// removal; the rows read the role inside "memberInfo" and a reused row loses its insurance
// badge; on the loopback servers the screen agrees to an application, refuses nothing locally
// and keeps the list when the server refuses a role change.

#include "Outings/Services/Business/CommentsFixture.h"

#include "Controls/Overlays/ShownMessages.h"

#include "Base/Dates/LocalZone.h"
#include "Controls/Alerts/QXAlertView.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/NavigationController.h"
#include "Outings/OutingsRoutes.h"
#include "Outings/Services/Business/KRActivityBusinessHandle.h"
#include "Outings/Logic/Members/MemberManageLogic.h"
#include "Outings/Logic/PublishEditors/OutingEditorsLogic.h"
#include "Outings/Screens/DetailViews/QXOutingLocationCell.h"
#include "Outings/Screens/Members/MMMemberCells.h"
#include "Outings/Screens/Members/MemberManageViewController.h"
#include "support/FakeDesktop.h"
#include "support/TestUtilities.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <set>

using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::renderToPng;
using testing_support::shownMessages;
using testing_support::SocketPacketRecord;
using testing_support::SocketReply;
using testing_support::waitUntil;

namespace {

// Builds one entry of the member list in the nested shape that the logic, the cells and the
// loopback API are given. The role and the order number sit inside "memberInfo" and the insurance
// state inside "applyInfo", so code that looks for them at the top level finds nothing. Role 5
// stands for the publisher and role 1 for an applicant not yet agreed to. The phone number is the
// same for all entries, and the call test compares against it.
QVariantMap memberEntry(qint64 uid, const QString &name, qint64 role, qint64 insuranceState = 0,
                        const QString &orderNum = {})
{
    return {{"memberInfo", QVariantMap{{"userId", uid}, {"nickName", name}, {"role", role}, {"sourceType", 0},
                                       {"avatarUrl", QStringLiteral("0")}, {"level", 3}, {"orderNum", orderNum}}},
            {"applyInfo", QVariantMap{{"insuranceState", insuranceState}, {"name", name},
                                      {"contactPhone", QStringLiteral("13800000000")},
                                      {"outingMessage", QStringLiteral("带两个朋友一起")}}},
            {"appraiseBaseInfo", QVariantMap{{"score", 4.5}, {"appraiseNum", 12}}}};
}

} // namespace

TEST(MemberManageLogicTest, CommandsAreModuleOLittleEndianByteVectors)
{
    // A command carries the module letter in its low byte and the operation in its high byte.
    // Changing a role is operation 45, so the value is 45 * 256 + 79 = 11599, where 79 is 'O'.
    for (auto [command, operation] : {std::pair{MemberManageLogic::kChangeRoleCommand, 45},
                                      std::pair{MemberManageLogic::kKickOutCommand, 27},
                                      std::pair{MemberManageLogic::kAnswerApplicationCommand, 15}}) {
        EXPECT_EQ(command & 0xFF, 'O');
        EXPECT_EQ(command >> 8, operation);
    }
    // All eight bytes of the outing id differ, so a wrong byte order cannot pass by luck. The user
    // id 0x1122 is padded with zeros to eight bytes and the role takes a single byte, 17 bytes in
    // all.
    EXPECT_EQ(MemberManageLogic::changeRolePacket(0x0102030405060708, 0x1122, 6),
              QByteArray::fromHex("0807060504030201" "2211000000000000" "06"));
    // 3301 is 0x0CE5, so its low byte e5 goes out first. The id -2 checks that a negative number
    // keeps its sign through all eight bytes.
    EXPECT_EQ(MemberManageLogic::kickOutPacket(3301, -2), QByteArray::fromHex("e50c000000000000" "feffffffffffffff"));
    // accept byte, then the order number as a length-prefixed UTF-8 text
    EXPECT_EQ(MemberManageLogic::answerApplicationPacket(true, QStringLiteral("A7")), QByteArray::fromHex("01" "0200" "4137"));
}

TEST(MemberManageLogicTest, RoleMenuAndInsuranceLock)
{
    EXPECT_EQ(MemberManageLogic::roleMenuTitles().join(QLatin1Char('|')), QStringLiteral("协作|留守|成员|财务|踢除"));
    // The menu order is not the order of the role numbers: positions 0 to 3 stand for roles 4, 3,
    // 2 and 6. Position 4 is the kick-out title, which is no role, and position 5 lies past the
    // end; both give no value, so neither can be sent as a role change.
    const std::optional<qint8> roles[] = {4, 3, 2, 6, std::nullopt, std::nullopt};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(MemberManageLogic::roleForMenuIndex(i), roles[i]) << i;

    // A fixed moment is passed in as the present, so the cases one second apart at the edge of the
    // lock do not depend on how fast the test runs.
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1'767'000'000);
    struct Case
    {
        // Only state 2 locks, and only while the start is more than 0 and less than 30,600 seconds
        // (8 h 30 min) away. Both ends are open: 30,599 locks and 30,600 does not, and an outing
        // starting this very second is already free again.
        qint64 insurance;
        qint64 startsIn;
        bool locked;
    } cases[] = {{2, 1, true},       {2, 30'599, true}, {2, 30'600, false}, {2, 0, false},
                 {2, -60, false},    {1, 600, false},   {0, 600, false}};
    for (const Case &c : cases) {
        KRActivityBaseInfo outing;
        outing.insuranceStatue = c.insurance;
        outing.startTime = now.addSecs(c.startsIn);
        EXPECT_EQ(MemberManageLogic::isInInsuranceforwardDay(outing, now), c.locked) << c.insurance << " " << c.startsIn;
    }
}

TEST(MemberManageLogicTest, RemovingAConfirmedMemberKeepsTheApplicants)
{
    // Three confirmed entries come first and the applicant, role 1, stands last, which agrees with
    // the counts 3, 1 and 4.
    const QVariantMap snapshot{{"MemberInfoArr", QVariantList{memberEntry(1, "a", 5), memberEntry(2, "b", 4),
                                                              memberEntry(3, "c", 2), memberEntry(4, "d", 1)}},
                               {"AuditSuccessNum", 3},
                               {"NeedAuditNum", 1},
                               {"AllNum", 4}};
    // The second argument is a position in the list, not a user id. Position 1 holds user 2, so
    // users 1, 3 and 4 remain and the checks below find user 3 at place 1 and user 4 at place 2.
    const auto next = MemberManageLogic::snapshotWithoutConfirmedMember(snapshot, 1);
    // The result is optional and is dereferenced from the next line on, so an empty one has to end
    // the test at this point.
    ASSERT_TRUE(next);
    const QVariantList members = next->value("MemberInfoArr").toList();
    ASSERT_EQ(members.size(), 3);
    EXPECT_EQ(MemberManageLogic::userIdOfEntry(members.at(1).toMap()), 3);
    EXPECT_EQ(MemberManageLogic::userIdOfEntry(members.at(2).toMap()), 4) << "the applicant stays last";
    // Taking out a confirmed member lowers the confirmed count from 3 to 2 and the total from 4 to
    // 3, while the count of waiting applicants keeps its 1. All three have to stay in step with
    // the list.
    EXPECT_EQ(next->value("AuditSuccessNum").toInt(), 2);
    EXPECT_EQ(next->value("NeedAuditNum").toInt(), 1);
    EXPECT_EQ(next->value("AllNum").toInt(), 3);
    // Position 3 holds user 4, whose role is 1. Read as a user id, 3 would name a confirmed
    // member, so this line also pins down what the argument means.
    EXPECT_FALSE(MemberManageLogic::snapshotWithoutConfirmedMember(snapshot, 3)) << "an applicant is not removed here";
    // A position before the start of the list gives an empty result instead of a changed snapshot.
    EXPECT_FALSE(MemberManageLogic::snapshotWithoutConfirmedMember(snapshot, -1));
}

// Own insurance and granted free insurance are two different pictures, named as the data names
// them, in both the member rows and the sign-up list that shares the badge.
TEST(MemberCellsTest, EachInsuranceStateShowsItsOwnPicture)
{
    struct Case { qint64 state; const char *image; };
    // State 2 is left out because it shows no badge; the test of reused rows covers it.
    const Case cases[] = {{1, "activity_baoxian_self"}, {3, "activity_baoxian_success"}, {4, "activity_baoxian_fail"}};
    std::set<int> seen;
    // One row serves all three states, so each refresh has to replace the picture of the state
    // before.
    MMConfirmTableViewCell row;
    row.resize(375, 80);
    for (const Case &c : cases) {
        bool known = false;
        // The lookup reports through the flag whether the name exists. Without the check that
        // follows, a misspelt name could be compared by way of whatever id comes back for it.
        const IconId named = Icons::idForName(QString::fromLatin1(c.image), &known);
        ASSERT_TRUE(known) << c.image;
        const MemberManageLogic::InsuranceBadge badge = MemberManageLogic::insuranceBadge(c.state);
        EXPECT_TRUE(badge.shown) << c.state;
        EXPECT_EQ(badge.icon, named) << c.state;
        seen.insert(int(badge.icon));
        row.refreshCellWith(memberEntry(7, QStringLiteral("小周"), 2, c.state), false);
        // Both pictures are brought to one pixel format first, because two QImages of different
        // formats do not compare equal even when they look the same.
        EXPECT_EQ(row.insuranceBadge()->pixmap().toImage().convertToFormat(QImage::Format_ARGB32),
                  Icons::image(named, 40).convertToFormat(QImage::Format_ARGB32))
            << c.state;
    }
    EXPECT_EQ(seen.size(), 3) << "no two states share a picture";
}

TEST(MemberCellsTest, ReusedRowsReadTheRoleInsideMemberInfoAndDropTheOldBadge)
{
    MMConfirmTableViewCell confirmed;
    confirmed.resize(375, 80);
    // Role 4 with insurance state 3 gives the row both a title on its role button and a visible
    // badge, so the next refresh has something to clear away.
    confirmed.refreshCellWith(memberEntry(7, QStringLiteral("小周"), 4, 3), false);
    EXPECT_EQ(confirmed.roleButton()->text(), QStringLiteral("协作"));
    EXPECT_TRUE(confirmed.roleButton()->isEnabled());
    EXPECT_FALSE(confirmed.insuranceBadge()->isHidden());
    // The same row for a member with the outing's free insurance chosen: no picture, no badge.
    confirmed.refreshCellWith(memberEntry(8, QStringLiteral("阿德"), 6, 2), true);
    EXPECT_EQ(confirmed.roleButton()->text(), QStringLiteral("财务"));
    EXPECT_TRUE(confirmed.insuranceBadge()->isHidden());
    // The open state follows the second argument of the refresh, which was false the first time
    // and true the second.
    EXPECT_TRUE(confirmed.isOpen());

    // The publisher's row is made with its own reuse identifier. Its role button shows the title
    // but is disabled, so the publisher's own role cannot be changed from it.
    MMConfirmTableViewCell publisher(platform::TableViewCell::Style::Default, MMConfirmTableViewCell::kCreatorIdentifier);
    publisher.refreshCellWith(memberEntry(1, QStringLiteral("领头羊"), 5), false);
    EXPECT_EQ(publisher.roleButton()->text(), QStringLiteral(" 领队 "));
    EXPECT_FALSE(publisher.roleButton()->isEnabled());

    // Collects the order numbers the row reports. An application is answered by its order number,
    // so that is what the delegate receives, and not the user id. The reporter is declared before
    // the row that points to it and therefore outlives it.
    struct Reporter : MMUnConfirmTableViewCellDelegate
    {
        QStringList orders;
        void clickedUnConfirmTableViewCell(MMUnConfirmTableViewCell *, const QString &order) override { orders << order; }
    } reporter;
    MMUnConfirmTableViewCell applicant;
    applicant.setDelegate(&reporter);
    applicant.refreshCellWithMemberDict(memberEntry(9, QStringLiteral("新人"), 1, 4, QStringLiteral("NO-19")));
    EXPECT_EQ(applicant.agreeButton()->text(), QStringLiteral("同意")) << "role 1 inside memberInfo: not agreed";
    EXPECT_FALSE(applicant.insuranceBadge()->isHidden());
    applicant.agreeButton()->click();
    // Marks the application as agreed between two clicks. Only the first click may reach the
    // reporter, so the list holds "NO-19" once; a second entry would mean the application could be
    // answered twice.
    applicant.setButtonSelect(true);
    applicant.agreeButton()->click();
    EXPECT_EQ(reporter.orders, QStringList{QStringLiteral("NO-19")}) << "an agreed application ignores taps";
    // The same row still carries the agreed mark and the badge of state 4. The refresh has to undo
    // both: the button offers to agree again, and insurance state 0 hides the badge.
    applicant.refreshCellWithMemberDict(memberEntry(10, QStringLiteral("又一人"), 1, 0, QStringLiteral("NO-20")));
    EXPECT_TRUE(applicant.insuranceBadge()->isHidden());
    EXPECT_EQ(applicant.agreeButton()->text(), QStringLiteral("同意"));
}

// The member's gather time reads as the place row shows the same site: the publisher's clock
// time, whatever the phone's zone.
TEST(MemberCellsTest, DetailRowShowsGatherTimeAsThePlaceRowAndTheFreeInsuranceText)
{
    // The gather time is computed once, before a zone is pinned. The same number must then read
    // 07:00 in all three zones, so a conversion through the phone's zone would fail in at least
    // two of them.
    const qint64 gatherMs = OutingGatherTime::millisecondsOf(QTime(7, 0));
    for (const char *zone : {"Asia/Shanghai", "America/New_York", "Europe/London"}) {
        SCOPED_TRACE(zone);
        const LocalZone pinned(zone);
        MMConDetailTableViewCell detail;
        detail.resize(375, 150);
        detail.setInsuranceStatue(KRActivityInsuranceGranted);
        QVariantMap entry = memberEntry(7, QStringLiteral("小周"), 2);
        // A QVariantMap hands out its nested map as a copy. The copy is changed and then inserted
        // again; without that insert the entry would keep its old "applyInfo".
        QVariantMap apply = entry.value("applyInfo").toMap();
        apply.insert("gatherSite", QStringLiteral("苹果园地铁站"));
        apply.insert("gatherTime", gatherMs);
        entry.insert("applyInfo", apply);
        detail.refreshDetailCellWithMemberDict(entry);
        const QStringList shown = detail.shownTexts();
        // The texts are checked by position: 1 is the insurance, 3 the gather site and 4 the
        // gather time in brackets.
        EXPECT_EQ(shown.at(1), QStringLiteral("活动前一天的下午四点统一赠送保险"));
        EXPECT_EQ(shown.at(3), QStringLiteral("苹果园地铁站"));
        EXPECT_EQ(shown.at(4), QStringLiteral("(07:00)"));

        KRActivityBaseInfo outing;
        KRActivityGatherSite site;
        site.time = gatherMs;
        EXPECT_EQ(QXOutingLocationCell::togatherPlaceTimeStringForActivity(outing, site), shown.at(4))
            << "the place row shows the same time";

        // The same row is now given an entry with no site, a time of 0 and an insurance type of
        // its own. That type takes the place of the free insurance text although the granted state
        // is still set, and the old site and time have to disappear. A time of 0 means an empty
        // text, not "(00:00)".
        apply.remove("gatherSite");
        apply.insert("gatherTime", 0);
        apply.insert("insuranceType", QStringLiteral("意外险"));
        entry.insert("applyInfo", apply);
        detail.refreshDetailCellWithMemberDict(entry);
        EXPECT_EQ(detail.shownTexts().mid(1, 4), (QStringList{QStringLiteral("意外险"), QString(), QString(), QString()}));
    }
}

// The loopback API serving the member list and the message server answering the member commands.
class MemberManageScreenTest : public CommentsTest
{
protected:
    // The base fixture is set up first, then the routes go onto its two servers. Tests open the
    // screen after that, so its first request already finds an answer.
    void SetUp() override
    {
        CommentsTest::SetUp();
        // The handler reads the member list when a request arrives, not when the route is set. A
        // test can therefore change the list before opening the screen or between two loads.
        server().route("GET", QStringLiteral("/outing/reqOutingMembers"), [this](const HttpRequestRecord &) {
            ++memberRequests;
            return HttpResponse::json(QVariantMap{{"errCode", 0}, {"memberApplyInfo", members}});
        });
        for (quint16 command : {MemberManageLogic::kChangeRoleCommand, MemberManageLogic::kKickOutCommand,
                                MemberManageLogic::kAnswerApplicationCommand}) {
            // The command is captured by value because the loop variable is gone by the time a
            // packet arrives. The reply code and text are read from the fixture at that time,
            // which lets one test be refused first and accepted afterwards.
            socket().route(command, [this, command](const SocketPacketRecord &request) {
                // The packet is recorded before it is answered, so a refused command counts as
                // sent too.
                sent.append({command, request.payload});
                return std::optional<SocketReply>(SocketReply{replyCode, replyText, {}});
            });
        }
        OutingsRoutes::install();
    }

    // Opens the screen through the route with an outing that carries nothing but its id. Google
    // Test's ASSERT macros cannot be used in a function that returns a value, so a wrong top
    // controller is only noted and null comes back; callers check the pointer before using it.
    MemberManageViewController *open()
    {
        auto outing = std::make_shared<KRActivityInfo>();
        outing->activityID = kOuting;
        OutingsRoutes::shared().openOutingMembers(navigation->topViewController(), outing);
        QApplication::processEvents();
        auto *screen = dynamic_cast<MemberManageViewController *>(navigation->topViewController());
        EXPECT_NE(screen, nullptr);
        return screen;
    }

    // Users 77, 81 and 82 are confirmed and fill three sections of the first tab, one section
    // each. User 90 has role 1 and appears only in the applicants' tab.
    QVariantList members{memberEntry(77, QStringLiteral("山野行者"), 5), memberEntry(81, QStringLiteral("小周"), 4, 3),
                         memberEntry(82, QStringLiteral("阿德"), 2, 1),
                         memberEntry(90, QStringLiteral("新人"), 1, 0, QStringLiteral("NO-19"))};
    // Counts the requests that reached the server. A tab that joins a read already under way does
    // not raise it.
    int memberRequests = 0;
    // Command and payload of each packet, in the order they arrived.
    QList<QPair<quint16, QByteArray>> sent;
    // Zero accepts a command; another value refuses it, and the reply text is then the message the
    // screen shows.
    qint32 replyCode = 0;
    QString replyText;
};

TEST_F(MemberManageScreenTest, WithoutAPublisherTheFirstMemberKeepsItsRoleMenuAndAnEmptyRowOffersNone)
{
    // The first entry is an ordinary member with role 4. A row that took the first place for the
    // publisher's would get the creator identifier and a disabled button.
    members = {memberEntry(81, QStringLiteral("小周"), 4, 3), memberEntry(82, QStringLiteral("阿德"), 2, 1)};
    MemberManageViewController *screen = open();
    ASSERT_TRUE(screen);
    MMConfirmedViewController *confirmed = screen->confirmedTab();
    ASSERT_TRUE(confirmed);
    ASSERT_TRUE(waitUntil([&] { return confirmed->tableView()->numberOfSections() == 2; }));
    auto *first = dynamic_cast<MMConfirmTableViewCell *>(confirmed->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->reuseIdentifier(), MMConfirmTableViewCell::kMemberIdentifier);
    EXPECT_EQ(first->roleButton()->text(), QStringLiteral("协作"));
    ASSERT_TRUE(first->roleButton()->isEnabled());
    first->roleButton()->click();
    ASSERT_TRUE(confirmed->roleMenu()) << "the first member's badge opens the role menu";
    // Position 0 of the menu is role 4, so the packet expected below names user 81 with that role.
    confirmed->didSelecteIndex(confirmed->roleMenu(), 0);
    ASSERT_TRUE(waitUntil([&] { return !sent.isEmpty(); }));
    EXPECT_EQ(sent.first().second, MemberManageLogic::changeRolePacket(kOuting, 81, 4));

    // A reused row given an entry that names nobody shows no badge and gives nobody a role.
    MMConfirmTableViewCell reused(platform::TableViewCell::Style::Default, MMConfirmTableViewCell::kCreatorIdentifier);
    reused.resize(375, 80);
    reused.refreshCellWith(memberEntry(1, QStringLiteral("领头羊"), 5), false);
    EXPECT_EQ(reused.roleButton()->text(), QStringLiteral(" 领队 "));
    reused.refreshCellWith(QVariantMap{}, false);
    EXPECT_TRUE(reused.roleButton()->text().isEmpty());
    EXPECT_TRUE(reused.roleButton()->isHidden());
    // The role change from the first half of the test is already recorded, so the check compares
    // counts instead of expecting an empty list.
    const qsizetype sentBefore = sent.size();
    // Calls the delegate method directly with user 0, the value for a member that the entry does
    // not name.
    confirmed->confirmTableViewCell(&reused, 0, QRectF(120, 30, 50, 18), 0);
    // Whether a menu opens for user 0 is left open. If one does, choosing from it must still send
    // nothing.
    if (confirmed->roleMenu())
        confirmed->didSelecteIndex(confirmed->roleMenu(), 1);
    QApplication::processEvents();
    EXPECT_EQ(sent.size(), sentBefore) << "no role change for user 0";
}

TEST_F(MemberManageScreenTest, ARefusedRoleChangeIsShownAndChangesNothing)
{
    MemberManageViewController *screen = open();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->title(), QStringLiteral("成员管理"));
    MMConfirmedViewController *confirmed = screen->confirmedTab();
    ASSERT_TRUE(confirmed);
    // The list holds four entries but the applicant gets no section, so three sections mean that
    // the answer has arrived and was sorted.
    ASSERT_TRUE(waitUntil([&] { return confirmed->tableView()->numberOfSections() == 3; }));
    // A tap unfolds a member's detail row, a second one folds it again.
    confirmed->didSelectRowAtIndexPath(confirmed->tableView(), {1, 0});
    // Row 0 of a section is the member and row 1 the detail unfolded below it.
    EXPECT_EQ(confirmed->tableView()->numberOfRowsInSection(1), 2);
    QApplication::processEvents();
    renderToPng(*navigation->view(), "Outing/MemberManageViewController-confirmed");
    confirmed->didSelectRowAtIndexPath(confirmed->tableView(), {1, 0});
    EXPECT_EQ(confirmed->tableView()->numberOfRowsInSection(1), 1);

    replyCode = 11030;
    replyText = QStringLiteral("您没有权限修改成员角色");
    // Taken after the first load has finished, so a higher count later can only come from a
    // reload.
    const int requestsBefore = memberRequests;
    // Stands for a tap on the role button without a real cell. The last argument is the member's
    // position in the list, not a role: user 82 stands at position 2, and in the kick-out test
    // user 81 is passed with 1.
    confirmed->confirmTableViewCell(nullptr, 82, QRectF(120, 30, 50, 18), 2);
    confirmed->didSelecteIndex(confirmed->roleMenu(), 0);
    // The refusal text appears only after the server has answered. Waiting for it gives the checks
    // below their meaning, since before the answer nothing would have changed anyway.
    ASSERT_TRUE(waitUntil([&] { return shownMessages(confirmed->view()).contains(replyText); }));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.first().first, MemberManageLogic::kChangeRoleCommand);
    EXPECT_EQ(sent.first().second, MemberManageLogic::changeRolePacket(kOuting, 82, 4));
    EXPECT_EQ(memberRequests, requestsBefore) << "a refusal does not reload";
    // The entry at position 2 is still user 82 with role 2, so the screen did not take over the
    // new role ahead of the server's consent.
    EXPECT_EQ(MemberManageLogic::roleOfEntry(confirmed->jsonDataDict().value("MemberInfoArr").toList().at(2).toMap()), 2);

    // Accepted: the list comes again from the server.
    replyCode = 0;
    replyText.clear();
    // There is no second tap: user 82 from the tap above is still the target. Position 3 is role
    // 6, which the last check finds in the packet.
    confirmed->didSelecteIndex(confirmed->roleMenu(), 3);
    ASSERT_TRUE(waitUntil([&] { return memberRequests > requestsBefore; }));
    EXPECT_EQ(sent.last().second, MemberManageLogic::changeRolePacket(kOuting, 82, 6));
}

// A member's number is offered for a call ("拨打") only where a program of the desktop takes
// "tel:" links; elsewhere, or when that program refuses it, the number is copied and the
// screen says so.
TEST_F(MemberManageScreenTest, AMembersNumberIsCalledOnlyWhereTheDesktopCanCallElseCopied)
{
    MemberManageViewController *screen = open();
    ASSERT_TRUE(screen);
    MMConfirmedViewController *confirmed = screen->confirmedTab();
    ASSERT_TRUE(confirmed);
    ASSERT_TRUE(waitUntil([&] { return confirmed->tableView()->numberOfSections() == 3; }));
    confirmed->didSelectRowAtIndexPath(confirmed->tableView(), {1, 0});
    QApplication::processEvents();
    // The detail is the second row of section 1 and exists only once that section is unfolded.
    auto *detail = dynamic_cast<MMConDetailTableViewCell *>(confirmed->tableView()->cellForRowAtIndexPath({1, 1}));
    ASSERT_TRUE(detail);
    ASSERT_EQ(detail->contactPhoneButton()->text(), QStringLiteral("13800000000"));

    QList<QUrl> opened;
    bool callerTakesIt = true;
    // The opener keeps each link and then answers whether it was taken. Recording comes first, so
    // a refused link is seen as well.
    platform::Application::sharedApplication().setExternalURLOpener([&](const QUrl &url) {
        opened << url;
        return callerTakesIt;
    });
    // Being offered and being called are separate outcomes. In the last case the call is offered
    // and tried, but the program refuses it, so the number ends up copied as if there had been no
    // program.
    struct Case { bool handler; bool takes; bool offered; bool called; const char *why; };
    const Case cases[] = {
        {false, true, false, false, "no program for calls: copied at once, no 拨打"},
        {true, true, true, true, "a program for calls: 拨打 hands the number to it"},
        {true, false, true, false, "the program refuses the number: copied after all"},
    };
    for (const Case &c : cases) {
        // Each case gets a fresh desktop, so the handler for "tel" installed in the second case
        // has to be installed again in the third.
        testing_support::FakeDesktop desktop;
        if (c.handler)
            ASSERT_TRUE(desktop.installHandlerFor(QStringLiteral("tel")));
        opened.clear();
        callerTakesIt = c.takes;
        // An empty clipboard makes the check below tell this case's copy from the one made by an
        // earlier case.
        QGuiApplication::clipboard()->clear();
        for (ProgressHUD *hud : detail->window()->findChildren<ProgressHUD *>())
            hud->deleteLater(); // the last case's message
        // An object given to deleteLater goes away only when its deferred delete event is handled.
        // Sending those events at once keeps the message of the last case from being read as this
        // one's.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        detail->contactPhoneButton()->click();
        QXAlertView *alert = QXAlertView::currentAlert();
        EXPECT_EQ(alert != nullptr, c.offered) << c.why;
        if (alert) {
            EXPECT_EQ(alert->titleLabel()->text(), QStringLiteral("电话"));
            EXPECT_EQ(alert->messageLabel()->text(), QStringLiteral("tel:13800000000"));
            EXPECT_EQ(alert->otherButton()->text(), QStringLiteral("拨打"));
            alert->otherButton()->click();
            // Holds for both cases that offer the call, the refused one included, because the link
            // is handed over before the refusal is known.
            EXPECT_EQ(opened, QList<QUrl>{QUrl(QStringLiteral("tel:13800000000"))}) << c.why;
        } else {
            EXPECT_TRUE(opened.isEmpty()) << c.why;
        }
        QApplication::processEvents();
        EXPECT_EQ(QGuiApplication::clipboard()->text(), c.called ? QString() : QStringLiteral("13800000000")) << c.why;
        EXPECT_EQ(shownMessages(detail->window()),
                  c.called ? QStringList() : QStringList{QStringLiteral("13800000000已复制到粘贴板")})
            << c.why;
    }
    // The opener refers to two local variables of this test while the shared application outlives
    // them, so it is taken out before they end.
    platform::Application::sharedApplication().setExternalURLOpener({});
}

TEST_F(MemberManageScreenTest, AKickOutRewritesTheSnapshotAndAnAgreeReloadsTheConfirmedTab)
{
    MemberManageViewController *screen = open();
    ASSERT_TRUE(screen);
    MMConfirmedViewController *confirmed = screen->confirmedTab();
    ASSERT_TRUE(waitUntil([&] { return confirmed->tableView()->numberOfSections() == 3; }));
    // The tap tells the tab which user and which position are meant: user 81 stands at position 1.
    // The kick-out call after it carries only the outing and the user.
    confirmed->confirmTableViewCell(nullptr, 81, QRectF(120, 30, 50, 18), 1);
    confirmed->sendSocketMessageToKickOutMemberWithActivityID(kOuting, 81);
    // The loopback server would still list user 81, so a reload would bring back three sections.
    // Falling to two shows that the tab took the entry out of its own snapshot.
    ASSERT_TRUE(waitUntil([&] { return confirmed->tableView()->numberOfSections() == 2; }));
    EXPECT_EQ(sent.last().second, MemberManageLogic::kickOutPacket(kOuting, 81));
    // The stored snapshot has to change along with the table. The server sends no counts, so they
    // come from the entries: 3 confirmed and 1 applicant after the load, then 2 and 1 after the
    // kick-out.
    const auto stored = KRActivityBusinessHandle::memberCacheOfActivity(kOuting);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->value("AuditSuccessNum").toInt(), 2);
    EXPECT_EQ(stored->value("NeedAuditNum").toInt(), 1);

    screen->setSeletedIndex(1);
    QApplication::processEvents();
    MMUnConfirmViewController *unconfirmed = screen->unconfirmedTab();
    ASSERT_TRUE(unconfirmed);
    // Applicants share section 0 with one row each, unlike the confirmed members with a section
    // each.
    ASSERT_TRUE(waitUntil([&] { return unconfirmed->tableView()->numberOfRowsInSection(0) == 1; }));
    renderToPng(*navigation->view(), "Outing/MemberManageViewController-unconfirmed");
    auto *row = dynamic_cast<MMUnConfirmTableViewCell *>(unconfirmed->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(row);
    // Counted right before the click, so requests made while the tabs were opened cannot pass for
    // the reload that the agreement causes.
    const int requestsBefore = memberRequests;
    row->agreeButton()->click();
    ASSERT_TRUE(waitUntil([&] { return row->agreeButton()->text() == QStringLiteral("已同意"); }));
    // The answer goes out with the order number from the entry; no user id is sent.
    EXPECT_EQ(sent.last().second, MemberManageLogic::answerApplicationPacket(true, QStringLiteral("NO-19")));
    ASSERT_TRUE(waitUntil([&] { return memberRequests > requestsBefore; })) << "the confirmed tab hears the agreement";
}

// The applicants' tab opened while the members' list still loads asks the same question: one
// request answers both tabs, and neither says it got nothing. A read of another question (the
// list of another outing) replaces a tab's load: the tab ends its overlay without a word, and
// asks again when it is shown again.
TEST_F(MemberManageScreenTest, TabsAskingTheSameShareOneAnswerAndAReplacedTabAsksAgainWhenShown)
{
    // Replaces the fixture's route by one that holds its answers back. A request is counted when
    // it arrives but answered only on release, which gives the test time to act while a load is
    // under way.
    server().route("GET", QStringLiteral("/outing/reqOutingMembers"), [this](const HttpRequestRecord &) {
        ++memberRequests;
        return HttpResponse::json(QVariantMap{{"errCode", 0}, {"memberApplyInfo", members}}).held();
    });
    MemberManageViewController *screen = open();
    ASSERT_TRUE(screen);
    MMConfirmedViewController *confirmed = screen->confirmedTab();
    // One held answer means the first tab's read has reached the server and is still open, which
    // is the state the second tab has to meet.
    ASSERT_TRUE(waitUntil([&] { return server().heldCount() == 1; }));
    EXPECT_TRUE(ViewProgress::isLoading(confirmed->view()));

    screen->setSeletedIndex(1);
    QApplication::processEvents();
    MMUnConfirmViewController *unconfirmed = screen->unconfirmedTab();
    ASSERT_TRUE(unconfirmed);
    EXPECT_TRUE(ViewProgress::isLoading(unconfirmed->view()));
    server().releaseHeld();
    ASSERT_TRUE(waitUntil([&] {
        return !ViewProgress::isLoading(confirmed->view()) && !ViewProgress::isLoading(unconfirmed->view());
    })) << "neither tab keeps its overlay up";
    EXPECT_EQ(memberRequests, 1) << "the second tab joined the first tab's read";
    EXPECT_EQ(confirmed->tableView()->numberOfSections(), 3);
    EXPECT_EQ(unconfirmed->tableView()->numberOfRowsInSection(0), 1);
    EXPECT_FALSE(shownMessages(confirmed->view()).contains(QStringLiteral("网络不给力哦")));
    EXPECT_FALSE(shownMessages(unconfirmed->view()).contains(QStringLiteral("网络不给力哦")));

    // The shown applicants' tab reloads; the list of another outing replaces that load.
    unconfirmed->startRequestListData();
    // The first answer was released above, so a held count of 1 together with two requests can
    // only be the reload.
    ASSERT_TRUE(waitUntil([&] { return server().heldCount() == 1 && memberRequests == 2; }));
    bool otherAnswered = false;
    // The callback writes to a local variable, and the test waits for that write before it ends.
    KRActivityBusinessHandle::getActivityMembersWithActivityID(kOuting + 1, 0,
                                                               [&](const QString &, bool, bool) { otherAnswered = true; });
    // The overlay has to end while both answers are still held back, so it is the replacement that
    // ends it and not a late answer.
    ASSERT_TRUE(waitUntil([&] { return !ViewProgress::isLoading(unconfirmed->view()); }))
        << "the replaced tab ends its overlay";
    ASSERT_TRUE(waitUntil([&] { return memberRequests == 3; }));
    EXPECT_FALSE(shownMessages(unconfirmed->view()).contains(QStringLiteral("网络不给力哦"))) << "replaced is no failure";
    server().releaseHeld();
    ASSERT_TRUE(waitUntil([&] { return otherAnswered; }));
    EXPECT_EQ(unconfirmed->tableView()->numberOfRowsInSection(0), 1) << "the tab keeps what it showed";

    // Shown again, the tab asks again and shows the answer.
    members.append(memberEntry(91, QStringLiteral("又一位"), 1, 0, QStringLiteral("NO-20")));
    screen->setSeletedIndex(0);
    QApplication::processEvents();
    // Only the applicants' tab was replaced and still owes an answer. Showing the confirmed tab
    // leaves the count at 3, and showing the applicants' tab raises it to 4.
    EXPECT_EQ(memberRequests, 3) << "the confirmed tab had its answer: it does not ask again";
    screen->setSeletedIndex(1);
    QApplication::processEvents();
    ASSERT_TRUE(waitUntil([&] { return memberRequests == 4; }));
    // The request is counted inside the handler, before its answer is held back. Releasing on each
    // try catches the answer even if it was not yet held when the count rose. Two rows are users
    // 90 and 91.
    ASSERT_TRUE(waitUntil([&] {
        server().releaseHeld();
        return unconfirmed->tableView()->numberOfRowsInSection(0) == 2;
    }));
    EXPECT_FALSE(ViewProgress::isLoading(unconfirmed->view()));
}

TEST_F(MemberManageScreenTest, UnderTheInsuranceLockNothingIsSent)
{
    auto outing = std::make_shared<KRActivityInfo>();
    outing->activityID = kOuting;
    outing->insuranceStatue = KRActivityInsuranceGranted;
    // One hour ahead is 3,600 seconds, well inside the 30,600 second lock, so a slow run does not
    // leave it.
    outing->startTime = QDateTime::currentDateTimeUtc().addSecs(3600);
    // The tab is pushed without the management screen around it, so it has to load the list and
    // apply the lock from the outing it was given.
    auto *tab = new MMUnConfirmViewController;
    tab->setActivityInfo(outing);
    navigation->pushViewController(tab, false);
    ASSERT_TRUE(waitUntil([&] { return tab->tableView()->numberOfRowsInSection(0) == 1; }));
    tab->clickedUnConfirmTableViewCell(nullptr, QStringLiteral("NO-19"));
    // Checked without waiting, since the refusal is decided on the spot and needs no server
    // answer.
    EXPECT_TRUE(shownMessages(tab->view()).contains(QStringLiteral("您召集的活动正在购买保险，不能添加新成员啦~")));
    // Lets queued events run before the list of packets is found empty.
    QApplication::processEvents();
    EXPECT_TRUE(sent.isEmpty());
}
