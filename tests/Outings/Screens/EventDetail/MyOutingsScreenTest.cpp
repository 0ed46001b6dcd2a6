// My outings on the loopback API and message server: every page of my applications lands in
// the list in sign-up order, cancel and quit change it only once the server has accepted them,
// the container pages between its three lists and finds its way back past the publish form,
// and another user's outings page between that user's two lists.

#include "Outings/Services/Business/CommentsFixture.h"

#include "Controls/Overlays/ShownMessages.h"

#include "Account/Services/UserAccountHttpHelper.h"
#include "Messaging/Services/Socket/KorvaneIMPackage.h"
#include "Messaging/Services/Socket/KorvaneIMPackageData.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/NavigationController.h"
#include "Profile/Kit/UserLists/QXCustomerSamplelistViewController.h"
#include "Account/AccountRoutes.h"
#include "Outings/OutingsRoutes.h"
#include "Outings/Services/Business/KRActivityBusinessHandle.h"
#include "Outings/Services/Business/KRActivityDataBaseManager.h"
#include "Outings/Services/Business/KRActivityMemberInfo.h"
#include "Outings/Logic/Detail/QXOutingDetailLogic.h"
#include "Outings/Screens/EventDetail/ActivityListViewController.h"
#include "Outings/Screens/Members/PublishedActivityList.h"
#include "Outings/Screens/MyOutings/MyActivityListViewController.h"
#include "Outings/Screens/Publish/PublishActivitySettingActivityInfoTableViewController.h"
#include "Outings/Screens/PublishTexts/QXEditeActivityCostBillViewController.h"
#include "Controls/Editors/ExtensionTextView.h"
#include "Controls/Forms/TextViewCell.h"
#include "Outings/Screens/Rating/ActivityRateViewController.h"
#include "Outings/Kit/Rows/StarRateAndCommentNumView.h"
#include "Outings/Screens/Share/ActivityShareViewController.h"
#include "support/TestUtilities.h"

#include <QApplication>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QUrlQuery>
#include <QtEndian>

using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::renderToPng;
using testing_support::shownMessages;
using testing_support::SocketPacketRecord;
using testing_support::SocketReply;
using testing_support::waitUntil;

namespace {

// Outing id → (role, state), as the server lists my outings; the rest are members of
// recruiting outings. 8 is my own (role 5): it belongs to the published list, not here.
struct Listed
{
    // Sent as myRole. In these tests role 1 shows as under review with a cancel button, 2 as a
    // plain member, 4 adds the member management button and 6 the cost bill button.
    qint8 role;
    // Works together with the role: state 4 brings the rating button, while state 3 takes both
    // cancel and quit away.
    qint8 state;
};
// An id without an entry falls back to role 2 and state 0 in the list route, so outings 7, 12 and
// 23 are plain members of a recruiting outing. Adding an entry changes the buttons the tests
// expect for that row.
const QMap<qint64, Listed> kShapes{{1, {1, 0}}, {2, {2, 2}}, {3, {4, 4}}, {4, {6, 4}}, {5, {1, 3}}, {6, {4, 1}}, {8, {5, 0}}};

} // namespace

// The base fixture supplies the server, the socket, the navigation stack and the count of partner
// bindings. The handlers added here read the members below through `this` at the moment a request
// arrives, so a test steers the next answer by setting a member first, and reads what was asked
// from the recording members afterwards.
class MyOutingsTest : public CommentsTest
{
protected:
    void SetUp() override
    {
        // The base goes first because the routes below are registered on the server and socket it
        // provides.
        CommentsTest::SetUp();
        server().route("GET", QStringLiteral("/outing/reqMyOutingBriefInfoList"), [this](const HttpRequestRecord &request) {
            const QUrlQuery query(QString::fromUtf8(request.rawQuery));
            const int type = query.queryItemValue(QStringLiteral("type")).toInt();
            const int page = query.queryItemValue(QStringLiteral("currPageIndex")).toInt();
            // Requests of another type get an empty list and are left out of joinedPages, so the
            // page counts in the tests speak of the joined list alone.
            if (type != 0)
                return HttpResponse::json(QVariantMap{{"errCode", 0}, {"outingBriefInfos", QVariantList{}}});
            // Recorded before the failure switch is looked at, so a page request that is answered
            // with an error still counts as asked.
            joinedPages.append(page);
            // The failure is an error code inside a normal JSON answer, with no list in it. The
            // client therefore has to keep "failed" apart from "no outings".
            if (listFails)
                return HttpResponse::json(QVariantMap{{"errCode", 3}, {"errMsg", QStringLiteral("列表加载失败")}});
            QVariantList infos;
            // A fixed UTC midnight keeps the rendered dates independent of the day the tests run.
            // The end is two days later, 2 * 86,400,000 = 172,800,000 ms.
            const qint64 start = QDateTime(QDate(2026, 5, 5), QTime(0, 0), QTimeZone::utc()).toMSecsSinceEpoch();
            // Pages hold twenty outings and start at 1. With 23 outings page 1 carries ids 1 to
            // 20; page 2 carries 21 to 23 and breaks off at 24, which makes it the short page that
            // ends the paging.
            for (int i = 0; i < 20; ++i) {
                const qint64 id = (page - 1) * 20 + i + 1;
                if (id > joinedTotal)
                    break;
                const Listed shape = kShapes.value(id, Listed{2, 0});
                infos.append(QVariantMap{{"outingId", id},
                                         {"outingName", QStringLiteral("第%1次出行").arg(id)},
                                         {"myRole", shape.role},
                                         {"state", shape.state},
                                         {"cost", QStringLiteral("AA")},
                                         {"startAddress", QStringLiteral("北京-门头沟")},
                                         {"destination", QStringLiteral("东灵山")},
                                         {"startTime", start},
                                         {"endTime", start + 2 * 86'400'000}});
            }
            return HttpResponse::json(QVariantMap{{"errCode", 0}, {"insuranceMode", 0}, {"outingBriefInfos", infos}});
        });
        // Answers the ids of the JSON body only, as the server reads them. Outing 12 was signed
        // up for last, so sign-up order is not the order the list arrives in.
        server().route("POST", QStringLiteral("/outing/reqOutingSignTimes"), [this](const HttpRequestRecord &request) {
            // openApplications waits on this counter to know that the sign-up times were asked for
            // after the list itself.
            ++signTimeRequests;
            QVariantList times;
            for (const QVariant &id : request.json().toMap().value(QStringLiteral("outingIds")).toList()) {
                // Outing 12 gets 1,700,000,100,000 and outing 23 gets 1,700,000,023,000, so 12
                // sorts first and 23 second. Without the exception the order would simply be the
                // ids counted down.
                const qint64 order = id.toLongLong() == 12 ? 100 : id.toLongLong();
                times.append(QVariantMap{{"outingId", id}, {"signTime", 1'700'000'000'000 + order * 1000}});
            }
            return HttpResponse::json(QVariantMap{{"errCode", 0}, {"outingSignTimes", times}});
        });
        // The reply is built from quitCode and quitText when the packet arrives, so they have to
        // be set before the confirming click. The raw payload is kept because one test checks it
        // byte for byte.
        socket().route(QXOutingDetailLogic::kQuitCommand, [this](const SocketPacketRecord &request) {
            quitPayloads.append(request.payload);
            return std::optional<SocketReply>(SocketReply{quitCode, quitText, {}});
        });
        OutingsRoutes::install();
        OutingsRoutes::install();
        // The recording handlers go in after install() so that they replace the real routes. A
        // test that wants the real screens calls OutingsRoutes::install() again, and from then on
        // these routes add nothing to `opened`.
        OutingsRoutes::shared().openOutingMembers.install([this](platform::ViewController *, const KRActivityInfoPtr &o) { opened << "members" << QString::number(o->activityID); });
        // The name, the id and the hint are appended as separate strings, so `opened` is one flat
        // sequence and the tests compare it in click order. The delegate is not recorded.
        OutingsRoutes::shared().openOutingCostBill.install([this](platform::ViewController *, const KRActivityInfoPtr &o, const QString &placeholder, SettingTextViewControllerDelegate *) { opened << "bill" << QString::number(o->activityID) << placeholder; });
        OutingsRoutes::shared().openOutingPublishing.install([this](platform::ViewController *) { opened << "publish"; });
        // The completion callback is dropped without being called, so a flow that needs a bound
        // phone stops here and the publish route is not reached.
        AccountRoutes::shared().openPhoneBinding.install([this](platform::ViewController *, const QString &, const QString &hint, std::function<void(bool)>) { opened << "bind" << hint; });
    }
    void TearDown() override
    {
        // The handlers installed in SetUp capture this fixture object, and GoogleTest makes a new
        // one for each test. They are emptied here so that the shared routes do not keep a pointer
        // to a destroyed fixture.
        OutingsRoutes::shared().openOutingMembers.install({});
        OutingsRoutes::shared().openOutingCostBill.install({});
        OutingsRoutes::shared().openOutingPublishing.install({});
        AccountRoutes::shared().openPhoneBinding.install({});
        OutingsRoutes::shared().openMyOutings.install({});
        OutingsRoutes::shared().openUserOutings.install({});
        // The base is torn down last, the reverse of SetUp, once the routes no longer refer to
        // this fixture.
        CommentsTest::TearDown();
    }

    // Goes through the route rather than building the screen, so the installed route is tested
    // too. A wrong top screen is reported without stopping the test and gives null, which callers
    // have to check.
    MyActivityListViewController *openMyOutings()
    {
        OutingsRoutes::shared().openMyOutings(navigation->topViewController());
        QApplication::processEvents();
        auto *screen = dynamic_cast<MyActivityListViewController *>(navigation->topViewController());
        EXPECT_NE(screen, nullptr);
        return screen;
    }
    // Returns the joined page once its rows are there. joinedTotal has to be set before the call,
    // since both the server's answer and the expected row count come from it. A timeout is
    // reported but the list is still returned.
    ApplyForJoinActivityListViewController *openApplications()
    {
        MyActivityListViewController *screen = openMyOutings();
        if (!screen)
            return nullptr;
        ApplyForJoinActivityListViewController *list = screen->applyVC();
        // Outing 8 is the user's own and gets no row, but it is only served when the total reaches
        // 8: 23 outings give 22 rows, 3 give 3 and 0 give 0.
        const qint64 expected = joinedTotal >= 8 ? joinedTotal - 1 : joinedTotal;
        // The row count alone would not do for an empty list, where zero rows can match before the
        // server has answered. The sign-time request proves that the load got that far.
        EXPECT_TRUE(waitUntil([&] { return signTimeRequests > 0 && list->cellCount() == expected; }));
        QApplication::processEvents();
        return list;
    }
    // Counts in the database rather than on the screen, so a test can show that the rows and the
    // stored outings change together.
    static qint64 storedJoined() { return KRActivityDataBaseManager::manager()->countOfJoinedActivity(); }

    // The list has one section per outing with a single row in it. Each section is scrolled into
    // view first because a table need not hold a cell for a row that is off screen. The table
    // stays scrolled where the search ended, so fetch a row again after a change or another
    // search. Null means that no section shows the outing.
    ApplyForJoinActivityMessageLisCell *rowOf(ApplyForJoinActivityListViewController *list, qint64 outingId)
    {
        for (int section = 0; section < list->cellCount(); ++section) {
            list->tableView()->scrollToRowAtIndexPath({section, 0}, platform::TableView::ScrollPosition::Top, false);
            QApplication::processEvents();
            auto *row = dynamic_cast<ApplyForJoinActivityMessageLisCell *>(list->tableView()->cellForRowAtIndexPath({section, 0}));
            if (row && row->activityinfo() && row->activityinfo()->activityID == outingId)
                return row;
        }
        return nullptr;
    }
    // Matches the exact title and gives null when the row does not offer it. The tests click the
    // result at once, so use it for a button the row is known to have.
    static QPushButton *buttonOf(ApplyForJoinActivityMessageLisCell *row, const QString &title)
    {
        for (QPushButton *button : row->buttons())
            if (button->text() == title)
                return button;
        return nullptr;
    }
    // Null both when nothing is presented and when the presented screen is not an alert.
    platform::AlertController *shownAlert() const
    {
        return dynamic_cast<platform::AlertController *>(navigation->presentedViewController());
    }
    // Title and message are joined so that a test need not know which of them carries the text.
    // With no alert up the result is empty, which lets a wait poll it before the alert appears.
    QString alertText() const
    {
        platform::AlertController *alert = shownAlert();
        return alert ? alert->title() + alert->message() : QString();
    }
    // Buttons count from zero: in the confirmations used here 0 backs out and 1 goes ahead. A
    // failed ASSERT leaves this helper only, and the calling test runs on.
    void answerAlert(int button)
    {
        platform::AlertController *alert = shownAlert();
        ASSERT_TRUE(alert);
        ASSERT_GT(alert->actionButtons().size(), button);
        alert->actionButtons().at(button)->click();
        QApplication::processEvents();
    }
    // A payload that is not exactly eight bytes gives -1, which matches no outing id, so a request
    // with extra fields fails the comparison instead of being read in part.
    static qint64 outingIdOf(const QByteArray &payload)
    {
        return payload.size() == 8 ? qFromLittleEndian<qint64>(payload.constData()) : -1;
    }

    // More than one page of twenty and less than two, so the default run covers a full page
    // followed by a short one.
    qint64 joinedTotal = 23;
    bool listFails = false;
    // Page numbers of the joined list in the order asked. Its size also serves to show whether the
    // list was asked again.
    QList<int> joinedPages;
    int signTimeRequests = 0;
    // Zero means accepted. The tests use other codes to separate a plain refusal, a membership
    // already gone and a missing partner account.
    qint32 quitCode = 0;
    QString quitText;
    QList<QByteArray> quitPayloads;
    // Fed by the recording routes only. It is not cleared between steps, so expectations cover
    // everything opened since the test began.
    QStringList opened;
};

TEST_F(MyOutingsTest, EveryPageOfMyApplicationsIsListedBySignUpTimeWithTheButtonsOfEachRow)
{
    ApplyForJoinActivityListViewController *list = openApplications();
    ASSERT_TRUE(list);
    // Two requests and no third: page 2 brought three outings, fewer than twenty, and that ends
    // the loading.
    EXPECT_EQ(joinedPages, (QList<int>{1, 2}));
    EXPECT_EQ(list->cellCount(), 22) << "my own outing is not an application";
    EXPECT_TRUE(list->emptyView()->isHidden());
    auto *first = dynamic_cast<ApplyForJoinActivityMessageLisCell *>(list->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(first);
    // Outing 12 arrived in the middle of page 1, so its place at the top can only come from the
    // sign-up times.
    EXPECT_EQ(first->activityinfo()->activityID, 12) << "the latest sign-up first";
    EXPECT_EQ(first->statueLabel()->text(), QStringLiteral("报名\n成功"));
    auto *second = dynamic_cast<ApplyForJoinActivityMessageLisCell *>(list->tableView()->cellForRowAtIndexPath({1, 0}));
    ASSERT_TRUE(second);
    EXPECT_EQ(second->activityinfo()->activityID, 23);
    renderToPng(*navigation->view(), "Outing/MyOutings/MyActivityListViewController-applied");

    // Keeps the order of the buttons, so the comparisons below also fix where each one stands; the
    // clicks rely on that by taking the first or the last.
    const auto titlesOf = [](ApplyForJoinActivityMessageLisCell *row) {
        QStringList titles;
        for (QPushButton *button : row->buttons())
            titles << button->text();
        return titles;
    };
    ApplyForJoinActivityMessageLisCell *staff = rowOf(list, 3);
    ASSERT_TRUE(staff);
    EXPECT_EQ(titlesOf(staff), (QStringList{QStringLiteral("成员管理"), QStringLiteral("待评价")}));
    staff->buttons().first()->click();
    ApplyForJoinActivityMessageLisCell *finance = rowOf(list, 4);
    ASSERT_TRUE(finance);
    EXPECT_EQ(titlesOf(finance), (QStringList{QStringLiteral("报账"), QStringLiteral("待评价")}));
    finance->buttons().first()->click();
    // The hint contains a non-breaking space. The comparison is exact, so an ordinary space typed
    // in its place would fail the test.
    const QString signUpHint = QStringLiteral("请输入真实且有效的费用明细，如：A费、住宿、交通\u00a0等。");
    EXPECT_EQ(opened, (QStringList{"members", "3", "bill", "4", signUpHint}));

    // Through the real route the cost bill shows the sign-up list's own hint.
    OutingsRoutes::install();
    // The row is fetched again because the earlier searches moved the table.
    finance = rowOf(list, 4);
    ASSERT_TRUE(finance);
    finance->buttons().first()->click();
    QApplication::processEvents();
    auto *bill = dynamic_cast<QXEditeActivityCostBillViewController *>(navigation->topViewController());
    ASSERT_TRUE(bill);
    EXPECT_EQ(bill->activityId(), 4);
    EXPECT_EQ(bill->placeholder(), signUpHint);
    ASSERT_TRUE(bill->textViewCell());
    EXPECT_EQ(bill->textViewCell()->textView()->placeholder(), signUpHint);
    EXPECT_TRUE(bill->canEmpty() == false) << "an empty text is still refused";
    navigation->popViewController(false);
    QApplication::processEvents();

    // A rating accepted marks the outing rated: back on the list the row no longer offers it.
    staff = rowOf(list, 3);
    ASSERT_TRUE(staff);
    // "待评价" is the last button of the staff row, after member management.
    staff->buttons().last()->click();
    QApplication::processEvents();
    auto *rating = dynamic_cast<ActivityRateViewController *>(navigation->topViewController());
    ASSERT_TRUE(rating);
    EXPECT_EQ(rating->activityId(), 3);
    // No rating is sent. The test hands a made-up result to the screen's success block, so what is
    // checked is how the list and the store react to an accepted rating.
    auto appraise = std::make_shared<KRAppraiseBaseInfo>();
    appraise->score = 4;
    appraise->appraiseNum = 1;
    ASSERT_TRUE(rating->rateSuccessBlock());
    rating->rateSuccessBlock()(rating, appraise);
    navigation->popViewController(false);
    QApplication::processEvents();
    staff = rowOf(list, 3);
    ASSERT_TRUE(staff);
    EXPECT_EQ(titlesOf(staff), (QStringList{QStringLiteral("成员管理")}));
    // isVisibleTo asks whether the stars are shown within their row, so the answer does not depend
    // on the window itself being visible.
    EXPECT_TRUE(staff->ratingView()->isVisibleTo(staff));
    bool storedRated = false;
    // The range of 100 covers the 22 stored outings. A failed read becomes an empty list and
    // leaves storedRated false, so it fails the check below.
    for (const auto &stored : KRActivityDataBaseManager::manager()->getJoinedActivitysInRange(StoreRange{0, 100}).value_or(QList<KRActivityBaseInfoPtr>()))
        storedRated = storedRated || (stored->activityID == 3 && stored->isAppraise);
    EXPECT_TRUE(storedRated);

    EXPECT_EQ(rowOf(list, 8), nullptr);
    // Outing 5 has role 1 just as outing 1 has, but state 3 in place of 0. The state alone takes
    // the cancel button away.
    ApplyForJoinActivityMessageLisCell *stopped = rowOf(list, 5);
    ASSERT_TRUE(stopped);
    EXPECT_TRUE(stopped->buttons().isEmpty()) << "sign-up stopped: neither cancel nor quit";

    // A sign-up accepted in the join flow asks the server again without the user.
    const qsizetype asked = joinedPages.size();
    platform::NotificationCenter::defaultCenter().post(ApplyForJoinActivityListViewController::kDidApplyToJoinActivityFinishedNote);
    EXPECT_TRUE(waitUntil([&] { return joinedPages.size() > asked; }));
}

TEST_F(MyOutingsTest, ARoleChangePushedWhileTheListIsOpenRebuildsThatRowAtOnce)
{
    ApplyForJoinActivityListViewController *list = openApplications();
    ASSERT_TRUE(list);
    const auto titlesOf = [](ApplyForJoinActivityMessageLisCell *row) {
        QStringList titles;
        for (QPushButton *button : row->buttons())
            titles << button->text();
        return titles;
    };
    ApplyForJoinActivityMessageLisCell *applied = rowOf(list, 1);
    ASSERT_TRUE(applied);
    EXPECT_EQ(applied->statueLabel()->text(), QStringLiteral("审核中"));
    EXPECT_EQ(titlesOf(applied), QStringList{QStringLiteral("取消报名")});
    // Builds the push as the id, the outing name, the new role and the member who made the change,
    // then hands it straight to the business handler, so no socket traffic is involved. The name
    // is the same for any id, because the tests look only at the role's effect.
    const auto rolePush = [](qint64 outingId, quint8 role) {
        KorvaneIMPackageData data;
        data.addLongData(outingId);
        data.addStringData(QStringLiteral("第1次出行"));
        data.addByteData(role);
        KRActivityMemberBriefInfo op;
        op.uid = 56;
        op.nickName = QStringLiteral("发起人");
        data.addRawData(op.makeData());
        KorvaneIMPackageSend push;
        push.command = {quint8('O'), 47};
        // The push is addressed to the logged-in user, while the member who made the change is
        // another one, 56.
        push.userID = quint64(kMe);
        push.userData = data.data();
        KRActivityBusinessHandle::sharedInstance().revceivedSeverPushHandle(push);
    };

    // Approved, then made staff: the open row follows each change without a reload.
    const struct { quint8 role; const char *badge; QStringList buttons; } steps[] = {
        {KRActivityRoleMember, "报名\n成功", {QStringLiteral("退出活动")}},
        {KRActivityRoleStaff, "报名\n成功", {QStringLiteral("退出活动"), QStringLiteral("成员管理")}},
    };
    const qsizetype pagesAsked = joinedPages.size();
    for (const auto &step : steps) {
        rolePush(1, step.role);
        // The row pointer from before the push is read on purpose: the same cell has to show the
        // new buttons.
        EXPECT_TRUE(waitUntil([&] { return titlesOf(applied) == step.buttons; })) << int(step.role);
        EXPECT_EQ(applied->statueLabel()->text(), QString::fromUtf8(step.badge)) << int(step.role);
        EXPECT_EQ(applied->activityinfo()->activityID, 1);
    }
    EXPECT_EQ(joinedPages.size(), pagesAsked) << "the row changed in place, the list was not asked again";

    // Another outing's change leaves this row as it is.
    rolePush(2, KRActivityRoleApplied);
    QApplication::processEvents();
    EXPECT_EQ(titlesOf(applied), (QStringList{QStringLiteral("退出活动"), QStringLiteral("成员管理")}));
}

TEST_F(MyOutingsTest, CancelAndQuitChangeTheListOnlyWhenTheServerAccepts)
{
    ApplyForJoinActivityListViewController *list = openApplications();
    ASSERT_TRUE(list);
    ApplyForJoinActivityMessageLisCell *applied = rowOf(list, 1);
    ASSERT_TRUE(applied);

    // "取消" sends nothing.
    buttonOf(applied, QStringLiteral("取消报名"))->click();
    EXPECT_EQ(alertText(), QStringLiteral("确定要取消报名？"));
    // Button 0 closes the confirmation. That nothing was sent is confirmed again further down,
    // where the payload count is exactly one after the next attempt.
    answerAlert(0);
    QApplication::processEvents();
    EXPECT_TRUE(quitPayloads.isEmpty());

    // Refused: the row and the stored outing stay, the reason shows.
    quitCode = 11001;
    quitText = QStringLiteral("活动不存在");
    buttonOf(applied, QStringLiteral("取消报名"))->click();
    answerAlert(1);
    ASSERT_TRUE(waitUntil([&] { return shownMessages(list->view()).contains(QStringLiteral("活动不存在")); }));
    ASSERT_EQ(quitPayloads.size(), 1);
    // Outing 1 as eight bytes puts the 1 in the first byte and leaves seven zero bytes, with no
    // field before or after it.
    EXPECT_EQ(quitPayloads.first(), QByteArray::fromHex("0100000000000000")) << "the outing id alone, little-endian";
    EXPECT_EQ(list->cellCount(), 22);
    EXPECT_EQ(storedJoined(), 22);

    // Accepted: "成功取消报名" and the row is gone.
    quitCode = 0;
    quitText.clear();
    applied = rowOf(list, 1);
    ASSERT_TRUE(applied);
    buttonOf(applied, QStringLiteral("取消报名"))->click();
    answerAlert(1);
    // The row count is waited for because the reply comes in later; the message and the store are
    // checked once the row has gone.
    ASSERT_TRUE(waitUntil([&] { return list->cellCount() == 21; }));
    EXPECT_TRUE(shownMessages(list->view()).contains(QStringLiteral("成功取消报名")));
    EXPECT_EQ(storedJoined(), 21);
    EXPECT_EQ(rowOf(list, 1), nullptr);

    // A member of a reported outing quits; the server no longer has the member: the row goes too.
    ApplyForJoinActivityMessageLisCell *member = rowOf(list, 2);
    ASSERT_TRUE(member);
    // A non-zero code that still removes the row: the membership is already gone on the server, so
    // keeping the row would be wrong. The server's own text is shown instead of the usual success
    // message.
    quitCode = 10001;
    quitText = QStringLiteral("您已不在活动中");
    buttonOf(member, QStringLiteral("退出活动"))->click();
    EXPECT_EQ(alertText(), QStringLiteral("确定要退出活动？退出活动后，您将被移出活动队伍"));
    answerAlert(1);
    ASSERT_TRUE(waitUntil([&] { return list->cellCount() == 20; }));
    EXPECT_TRUE(shownMessages(list->view()).contains(QStringLiteral("您已不在活动中")));
    // The third packet of this test, after the refused and the accepted cancel of outing 1.
    EXPECT_EQ(outingIdOf(quitPayloads.last()), 2);

    // A partner-community outing needs the partner account: the binding is offered.
    ApplyForJoinActivityMessageLisCell *other = rowOf(list, 7);
    ASSERT_TRUE(other);
    quitCode = 11023;
    quitText = QStringLiteral("需要登录栖园帐号");
    buttonOf(other, QStringLiteral("退出活动"))->click();
    answerAlert(1);
    // The quit confirmation came first, so the wait is for the new text and not just for an alert.
    // It is the server's text followed by the question about binding.
    ASSERT_TRUE(waitUntil([&] { return alertText() == QStringLiteral("需要登录栖园帐号,是否绑定栖园账号"); }));
    answerAlert(1);
    EXPECT_EQ(partnerBindings, 1);
    EXPECT_EQ(list->cellCount(), 20) << "nothing changes locally";
}

TEST_F(MyOutingsTest, AnEmptyOrFailedListKeepsWhatIsStored)
{
    // Set before the screen opens, as the first load starts with it.
    joinedTotal = 0;
    ApplyForJoinActivityListViewController *list = openApplications();
    ASSERT_TRUE(list);
    EXPECT_FALSE(list->emptyView()->isHidden());
    EXPECT_TRUE(list->emptyView()->findChildren<QLabel *>().size() >= 2);
    bool said = false;
    // The wording is looked for among all labels of the empty view, so the test does not depend on
    // their order.
    for (QLabel *label : list->emptyView()->findChildren<QLabel *>())
        said = said || label->text() == QStringLiteral("您还没有参加活动");
    EXPECT_TRUE(said);
    renderToPng(*navigation->view(), "Outing/MyOutings/MyActivityListViewController-applied-empty");

    // Stored outings survive a failed list: the reason shows and the pull ends.
    joinedTotal = 3;
    // Calls the refresh handler directly, as a pull on the list would.
    list->refreshControlDidTriggerRefresh(list->refreshControl());
    ASSERT_TRUE(waitUntil([&] { return list->cellCount() == 3; }));
    listFails = true;
    list->refreshControlDidTriggerRefresh(list->refreshControl());
    ASSERT_TRUE(waitUntil([&] { return shownMessages(list->view()).contains(QStringLiteral("列表加载失败")); }));
    // Checked after the error message has appeared, so the failed answer has been handled by then
    // and the rows are known to have outlived it.
    EXPECT_EQ(list->cellCount(), 3);
    EXPECT_TRUE(list->emptyView()->isHidden());
}

TEST_F(MyOutingsTest, TheContainerPagesBetweenItsListsAndPublishesBehindThePhoneCheck)
{
    MyActivityListViewController *screen = openMyOutings();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->title(), QStringLiteral("活动约伴"));
    // The order matters: the page constants used below are indexes into this list, and the titles
    // are checked against the same positions.
    const QList<platform::ViewController *> pages = screen->switchViewControllers();
    ASSERT_EQ(pages.size(), 3);
    EXPECT_EQ(pages[0]->title(), QStringLiteral("我参加的约伴"));
    EXPECT_EQ(pages[1]->title(), QStringLiteral("我发布的约伴"));
    EXPECT_EQ(pages[2]->title(), QStringLiteral("签到的活动"));
    EXPECT_NE(dynamic_cast<PublishedActivityListViewController *>(pages[1]), nullptr) << "the published list is reused";
    // A second call gives the same pointers. New pages on each call would lose what a page has
    // loaded and break the pointers kept here.
    EXPECT_EQ(screen->switchViewControllers(), pages) << "made once";
    ASSERT_TRUE(screen->navigationItem()->rightBarButtonItem());

    screen->setSeletedIndex(MyActivityListViewController::kPublishedPage);
    QApplication::processEvents();
    EXPECT_TRUE(screen->navigationItem()->rightBarButtonItem()) << "the add button stays on every page";
    EXPECT_EQ(screen->publishVC()->navigationHeightOffset(), 0) << "the page starts right below the tabs";
    renderToPng(*navigation->view(), "Outing/MyOutings/MyActivityListViewController-published");
    screen->setSeletedIndex(MyActivityListViewController::kEventsPage);
    QApplication::processEvents();
    auto *events = dynamic_cast<ActivityListViewController *>(pages[2]);
    ASSERT_NE(events, nullptr) << "the events page is my event list";
    EXPECT_TRUE(events->cardEntry()) << "the container's bar has no card button: the page has a row for it";
    // Found by its object name, so the label can move within the page without breaking the test.
    auto *noEvents = pages[2]->view()->findChild<QLabel *>(QStringLiteral("eventListEmptyText"));
    ASSERT_TRUE(noEvents);
    EXPECT_EQ(noEvents->text(), QStringLiteral("您还没有需要签到的活动"));
    renderToPng(*navigation->view(), "Outing/MyOutings/MyActivityListViewController-events");

    // The logged-in user 42 has no verified phone: the binding explains why.
    screen->creatActivity();
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0], "bind");
    EXPECT_EQ(opened[1], QStringLiteral("发布活动需要绑定手机，请在下方输入您的手机号码，我们将给您发送6位验证码。"));

    // A sign-out leaves for the root at once.
    platform::NotificationCenter::defaultCenter().post(kSignOutTriggedNote);
    QApplication::processEvents();
    EXPECT_EQ(navigation->topViewController(), root);
}

TEST_F(MyOutingsTest, BackSkipsThePublishFormAndTheShareScreenButNeverPastTheRoot)
{
    auto *below = new platform::ViewController;
    auto *form = new PublishActivitySettingActivityInfoTableViewController;
    auto *mine = new MyActivityListViewController;
    // Sets the stack a user has after publishing. A plain pop would uncover the form just
    // completed.
    navigation->setViewControllers({root, below, form, mine}, false);
    QApplication::processEvents();
    // The false return keeps the navigation controller from popping by itself, because the screen
    // has already chosen where to go. Landing on `below` shows that it did more than refuse.
    EXPECT_FALSE(mine->navigationControllerShouldPopBack());
    QApplication::processEvents();
    EXPECT_EQ(navigation->topViewController(), below);

    auto *form2 = new PublishActivitySettingActivityInfoTableViewController;
    auto *share = new ActivityShareViewController;
    auto *mine2 = new MyActivityListViewController;
    // Two screens in a row have to be skipped here, the share screen and the form beneath it.
    navigation->setViewControllers({root, below, form2, share, mine2}, false);
    QApplication::processEvents();
    EXPECT_FALSE(mine2->navigationControllerShouldPopBack());
    QApplication::processEvents();
    EXPECT_EQ(navigation->topViewController(), below);

    // Above a share screen with nothing under it but the root, it lands on the root.
    auto *share2 = new ActivityShareViewController;
    auto *mine3 = new MyActivityListViewController;
    navigation->setViewControllers({root, share2, mine3}, false);
    QApplication::processEvents();
    EXPECT_FALSE(mine3->navigationControllerShouldPopBack());
    QApplication::processEvents();
    EXPECT_EQ(navigation->topViewController(), root);

    // With nothing to skip the screen still does the pop itself and answers false, so callers
    // cannot read false as "stay here".
    auto *mine4 = new MyActivityListViewController;
    navigation->pushViewController(mine4, false);
    QApplication::processEvents();
    EXPECT_FALSE(mine4->navigationControllerShouldPopBack());
    QApplication::processEvents();
    EXPECT_EQ(navigation->topViewController(), root);
}

TEST_F(MyOutingsTest, AnotherUsersOutingsPageBetweenTheJoinedAndThePublished)
{
    // Filled as "customerId/type", so "77/0" is user 77 with the joined type.
    QStringList asked;
    const auto customerList = [&](const HttpRequestRecord &request) {
        const QUrlQuery query(QString::fromUtf8(request.rawQuery));
        asked << query.queryItemValue(QStringLiteral("customerId")) + QLatin1Char('/') + query.queryItemValue(QStringLiteral("type"));
        return HttpResponse::json(QVariantMap{{"errCode", 0}, {"outingInfos", QVariantList{}}});
    };
    // Registered before the screen opens, since its first page asks for its list without further
    // action.
    server().route("GET", QStringLiteral("/outing/customerOutingBerifInfoList"), customerList);
    OutingsRoutes::shared().openUserOutings(navigation->topViewController(), 77);
    QApplication::processEvents();
    auto *screen = dynamic_cast<QXCustomerActivityViewController *>(navigation->topViewController());
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->title(), QStringLiteral("Ta的活动"));
    EXPECT_EQ(screen->customerId(), 77);
    const QList<platform::ViewController *> pages = screen->switchViewControllers();
    ASSERT_EQ(pages.size(), 2);
    // The types, the titles and the pages are matched by position, joined first and published
    // second.
    const int types[] = {QXCustomerActivityViewController::kJoinedPageType, QXCustomerActivityViewController::kPublishedPageType};
    const char *titles[] = {"参加的活动", "发布的活动"};
    for (int i = 0; i < 2; ++i) {
        auto *list = dynamic_cast<QXCustomerSamplelistViewController *>(pages[i]);
        ASSERT_TRUE(list) << i;
        EXPECT_EQ(list->title(), QString::fromUtf8(titles[i]));
        EXPECT_EQ(list->logic().customerId(), 77);
        EXPECT_EQ(list->logic().pageType(), types[i]);
    }
    // Only the first request is checked: the joined page is the one shown on opening, and the test
    // does not depend on when the other page loads.
    ASSERT_TRUE(waitUntil([&] { return !asked.isEmpty(); }));
    EXPECT_EQ(asked.first(), QStringLiteral("77/0")) << "the joined page asks for the user's joined outings";
    auto *joined = dynamic_cast<QXCustomerSamplelistViewController *>(pages[0]);
    // Waits until the answer has been taken in, not just until the request has arrived, so that
    // the rendered page is a loaded one.
    ASSERT_TRUE(waitUntil([&] { return joined->logic().loadedPage() >= 1; }));
    QApplication::processEvents();
    EXPECT_EQ(joined->navigationHeightOffset(), QXCustomerActivityViewController::kPageTopOffset);
    renderToPng(*navigation->view(), "Outing/MyOutings/QXCustomerActivityViewController");
}

// "报账" of a row opens the real editor with the sign-up list as its delegate: a save reloads
// the rows at once, while the editor is still up, so they read what the store holds now.
TEST_F(MyOutingsTest, ASavedCostBillReloadsTheSignUpRows)
{
    // Both answers carry nothing but success, which is enough for the editor's loading and saving
    // to finish.
    server().routeJson("GET", QStringLiteral("/outing/reqFeeDetail"), QVariantMap{{"errCode", 0}});
    server().routeJson("GET", QStringLiteral("/outing/editFeeDetail"), QVariantMap{{"errCode", 0}});
    ApplyForJoinActivityListViewController *list = openApplications();
    ASSERT_TRUE(list);
    OutingsRoutes::install(); // the real editor from here
    ApplyForJoinActivityMessageLisCell *finance = rowOf(list, 4);
    ASSERT_TRUE(finance);
    // The position is kept rather than the cell, because a reload may put another cell there.
    const auto at = list->tableView()->indexPathForCell(finance);
    ASSERT_TRUE(at);
    finance->buttons().first()->click();
    QApplication::processEvents();
    auto *bill = dynamic_cast<QXEditeActivityCostBillViewController *>(navigation->topViewController());
    ASSERT_TRUE(bill);
    // Lets the editor's opening request end first, so that the later wait on isRequesting sees the
    // save alone.
    ASSERT_TRUE(waitUntil([&] { return !bill->isRequesting(); }));

    const auto store = KRActivityDataBaseManager::manager();
    KRActivityBaseInfoPtr stored = store->baseActivityInfoWithActivityID(4);
    ASSERT_TRUE(stored);
    // The new name goes into the store and nowhere else. The row can show it only by reading the
    // store again.
    stored->activityName = QStringLiteral("第4次出行（已改名）");
    ASSERT_TRUE(store->saveActivityInfoToDatabase(stored));
    // Reads whatever cell is at the kept position now. A missing cell or outing gives an empty
    // name, which matches neither of the expected ones.
    const auto shownName = [&] {
        auto *row = dynamic_cast<ApplyForJoinActivityMessageLisCell *>(list->tableView()->cellForRowAtIndexPath(*at));
        return row && row->activityinfo() ? row->activityinfo()->activityName : QString();
    };
    // The counter-check: writing to the store does not touch the row, so the change seen later
    // comes from the save.
    EXPECT_EQ(shownName(), QStringLiteral("第4次出行"));

    // The editor refuses an empty text, so something has to be entered for the save to go out.
    bill->textViewCell()->textView()->setText(QStringLiteral("车费 60"));
    bill->save();
    ASSERT_TRUE(waitUntil([&] { return !bill->isRequesting(); }));
    // The list has not come back to the front yet, so its new rows cannot be the result of a
    // reload on return.
    ASSERT_EQ(navigation->topViewController(), bill) << "the editor waits a second before it closes";
    EXPECT_EQ(shownName(), QStringLiteral("第4次出行（已改名）")) << "the save reloaded the rows";
}
