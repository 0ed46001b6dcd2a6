/*
 * Drives the reporting flow through a real window and a loopback HTTP server, then checks what the
 * server received and what the user is shown. The fixture stores the server's address as base URL,
 * logs a reporter in and hosts a root controller inside a navigation controller. The screen tests
 * go through openReport, chooseReason, describe and submitAndWait in that order, since a step
 * works on the screen the step before it left on top. The server's reply is taken from `answer`
 * and `holdReplies`, which tests reassign between submissions. The last test calls ReportLogic
 * directly and opens no screen.
 */
#include "Controls/Editors/Typing.h"
#include "Controls/Overlays/ShownMessages.h"
#include "Platform/UI/UiTestSupport.h"
#include "support/CategoryLog.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestUtilities.h"

#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Screens/GlobalConfig.h"
#include "Account/Services/AccountManager.h"
#include "Core/Network/ServerEnvironment.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableViewCell.h"
#include "Platform/UI/ViewUtilities.h"
#include "Platform/UI/Window.h"
#include "Feedback/FeedbackRoutes.h"
#include "Feedback/Screens/Report/ReportEditeDetailViewController.h"
#include "Feedback/Logic/Report/ReportLogic.h"
#include "Feedback/Screens/Report/ReportViewController.h"

#include <QAbstractButton>
#include <QApplication>

#include <memory>
#include <optional>

using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::lastShownMessage;
using testing_support::waitUntil;

namespace {

// The account every screen test reports from. The uid must come back as the userId parameter and
// the code as the authCode header; the code is also searched for in the network log, so it has to
// be a string that would not turn up there by chance.
constexpr qint64 kReporter = 3003;
const QString kReporterCode = QStringLiteral("C0DE3003");

// A chat-like screen in a phone-sized window, the reporter logged in and "reportUser" answered
// by the loopback server (taken, unless a test says otherwise).
class ReportTest : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        ASSERT_TRUE(server.listen());
        // The server is asked for its URL only after listen() has succeeded, and the setting is in
        // place before the hooks and routes are installed and before a request can go out.
        platform::UserDefaults::standardUserDefaults().setObject(server.url(QStringLiteral("/")), kBaseUrlSetting);
        GlobalConfig::installGlobalHooks();
        FeedbackRoutes::install();
        logIn();
        // The handler reads both members when a request arrives, not when the route is made, so a
        // test can change the reply or begin holding replies midway without routing again.
        server.route("*", QStringLiteral("/reportUser"), [this](const HttpRequestRecord &) {
            return holdReplies ? answer.held() : answer;
        });

        window = std::make_unique<platform::Window>();
        window->resize(platform::kDefaultWindowSize);
        root = new platform::ViewController;
        rootNavigation = new platform::NavigationController(root);
        window->setRootViewController(rootNavigation);
        window->makeKeyAndVisible();
        typing::activate(window.get());
        // Lets the show and activation events be delivered before a test begins to tap and type.
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // A test that stopped at an ASSERT may leave a reply held at the server. Releasing comes
        // first, so that the waits below are not spent on a request that cannot finish.
        server.releaseHeld();
        window.reset();
        // Work done on a global queue can post back to the main loop, and what runs there can
        // queue more work. Waiting and processing events therefore alternate for several rounds
        // instead of running once each.
        for (int i = 0; i < 3; ++i) {
            platform::Dispatch::waitForGlobalQueues(5000);
            QCoreApplication::processEvents();
        }
        UiTest::TearDown();
    }

    static void logIn()
    {
        // User, session code and logged-in flag are three separate pieces of state.
        // RepliesAndReportedUsersFollowTheirRules clears the same three, in the opposite order, to
        // get a logged-out account.
        auto user = std::make_shared<KorvaIMPositionUserInfo>();
        user->uid = kReporter;
        AccountManager::saveLoggedUserInfo(user);
        AccountManager::saveAuthCode(kReporterCode);
        AccountManager::setHasLoggedIn(true);
    }

    // The flow as a reporting screen opens it.
    ReportViewController *openReport(const FeedbackRoutes::ReportTarget &target)
    {
        FeedbackRoutes::shared().presentReport(root, target);
        // The list is looked up right after presentReport returns, so the flow must already be
        // attached by then; only its becoming visible is waited for. If the lookup fails, the
        // EXPECTs record it and null is returned, so callers have to check the result before using
        // it.
        auto *list = flow() ? qobject_cast<ReportViewController *>(flow()->topViewController()) : nullptr;
        EXPECT_TRUE(list);
        EXPECT_TRUE(waitUntil([&] { return list && list->isVisible(); }));
        return list;
    }
    // The flow may be recorded on the root controller or on the navigation controller that holds
    // it, so both are asked, root first. Null means that neither presents anything, which the
    // tests read as the flow being closed.
    platform::ViewController *presented() const
    {
        return root->presentedViewController() ? root->presentedViewController() : rootNavigation->presentedViewController();
    }
    // qobject_cast gives null both for no controller and for one of another type, so something
    // else presented in that place, such as an alert, is not taken for the flow.
    platform::NavigationController *flow() const { return qobject_cast<platform::NavigationController *>(presented()); }
    // Null while the list of reasons is on top, so this also tells which of the two screens the
    // user is on.
    ReportEditeDetailViewController *form() const
    {
        return flow() ? qobject_cast<ReportEditeDetailViewController *>(flow()->topViewController()) : nullptr;
    }
    // Follows the chain of presented controllers to its end. A success alert sits on top of the
    // flow, so presented() would still give the flow here. The result is null when the topmost
    // controller is not an alert.
    platform::AlertController *shownAlert() const
    {
        platform::ViewController *top = window->rootViewController();
        while (top && top->presentedViewController())
            top = top->presentedViewController();
        return qobject_cast<platform::AlertController *>(top);
    }
    // An ASSERT here leaves this helper only, and the calling test goes on. After the click the
    // pending events are processed once; a caller that expects the flow to close still has to wait
    // for it.
    void tapAlertButton(int index)
    {
        platform::AlertController *alert = shownAlert();
        ASSERT_NE(alert, nullptr);
        ASSERT_LT(index, alert->actionButtons().size());
        alert->actionButtons().at(index)->click();
        QApplication::processEvents();
    }

    // A tap on the reason's row; the form it opens.
    ReportEditeDetailViewController *chooseReason(ReportViewController *list, const QString &title)
    {
        // The row is found by its title, so tests do not depend on the position of a reason. When
        // nothing matches, row stays -1 and the EXPECT reports the missing title without leaving
        // the helper.
        int row = -1;
        for (int r = 0; r < list->cellArray().size(); ++r)
            if (list->cellArray().at(r).cellTitle == title)
                row = r;
        EXPECT_GE(row, 0) << title.toStdString();
        platform::TableViewCell *cell = list->tableView()->cellForRowAtIndexPath({0, row});
        EXPECT_NE(cell, nullptr);
        // The EXPECT above records a missing cell but does not stop, so this check is what keeps
        // the null pointer from being used in the tap.
        if (!cell)
            return nullptr;
        // The tap is made at the label's place in the window instead of calling the list, so the
        // row has to be reachable by a touch for the form to open.
        ui_testing::tap(window.get(), ui_testing::centreInWindow(cell->textLabel()));
        EXPECT_TRUE(waitUntil([&] { return form() && form()->isVisible(); }));
        return form();
    }
    // The user's words typed into the description, then the field left.
    void describe(ReportEditeDetailViewController *screen, const QString &text)
    {
        // Taking the focus is what removes the hint, so it must come before the typing and its
        // events must be processed. tapView() then ends the editing, which brings the hint back if
        // the text is blank. Nothing here clears words already in the field.
        screen->textView()->setFocus();
        QApplication::processEvents();
        typing::type(screen->textView(), text);
        screen->tapView();
        QApplication::processEvents();
    }
    // Typed text where a line break is the return key.
    static void typeLines(QWidget *target, const QString &text)
    {
        // "\n \n" splits into "", " " and "", so the keys are return, space, return. An empty text
        // gives one empty line and no return key at all.
        const QStringList lines = text.split(u'\n');
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0)
                typing::key(target, Qt::Key_Return, QStringLiteral("\r"));
            typing::type(target, lines.at(i));
        }
    }
    std::optional<HttpRequestRecord> submitAndWait(ReportEditeDetailViewController *screen)
    {
        // Counting first lets a test submit several times: only a request beyond the earlier ones
        // ends the wait. It ends when the server has the request, not when the app has handled the
        // reply, so callers wait for the alert or for the submit item afterwards. A timeout gives
        // nullopt.
        const qsizetype before = server.requestsTo(QStringLiteral("/reportUser")).size();
        screen->submitItem()->trigger();
        if (!waitUntil([&] { return server.requestsTo(QStringLiteral("/reportUser")).size() > before; }))
            return std::nullopt;
        return server.requestsTo(QStringLiteral("/reportUser")).last();
    }
    QStringList checkedRows(ReportViewController *list) const
    {
        // The titles come back as a list, not as one title, so that a tick left behind on an
        // earlier reason makes the comparison fail. A row for which the table gives no cell is
        // skipped.
        QStringList rows;
        for (int r = 0; r < list->cellArray().size(); ++r) {
            platform::TableViewCell *cell = list->tableView()->cellForRowAtIndexPath({0, r});
            if (cell && cell->accessoryType() == platform::TableViewCell::AccessoryType::Checkmark)
                rows << cell->textLabel()->text();
        }
        return rows;
    }
    // Back from the form to the reasons, as the bar's back item does.
    void goBack(ReportViewController *list)
    {
        ASSERT_NE(form(), nullptr);
        platform::BarButtonItem *back = form()->navigationItem()->leftBarButtonItem();
        ASSERT_NE(back, nullptr);
        back->trigger();
        // Both conditions are needed: the next step taps a row, and the list must have become
        // visible for that, not just the top of the stack.
        ASSERT_TRUE(waitUntil([&] { return flow() && flow()->topViewController() == list && list->isVisible(); }));
    }

    testing_support::LoopbackHttpServer server;
    HttpResponse answer = HttpResponse::json(QVariantMap{{"errCode", 0}, {"errMsg", ""}});
    // While true, a reply to /reportUser waits at the server until releaseHeld(), which lets a
    // test look at the form while its report is under way.
    bool holdReplies = false;
    // TearDown resets this pointer and deletes neither controller below itself; root and
    // rootNavigation are not to be used after that.
    std::unique_ptr<platform::Window> window;
    platform::ViewController *root = nullptr;
    platform::NavigationController *rootNavigation = nullptr;
};

// Every kind of reported thing: the ids the server gets, the message time for a chat message
// only, and the session code in a header rather than in the address.
TEST_F(ReportTest, EachKindOfTargetSendsItsIdsAndOnlyAChatMessageItsTime)
{
    struct Case
    {
        quint64 type;
        qint64 userId;
        qint64 targetId;
        QString wantReportUserId;
        // nullopt means that the parameter must be missing from the address, which is not the same
        // as being there with an empty value.
        std::optional<QString> wantMessagetime;
        const char *why;
    };
    // From the outing on, the two ids differ, such as 503 and 9020, so a target id sent in place
    // of the user id would show. For a user and a chat message both are the same number.
    const Case cases[] = {
        {13, 501, 501, "501", std::nullopt, "a user: both ids are the user's"},
        {16, 502, 502, "502", QStringLiteral("1700000000123"), "a chat message: the sender, and the message time"},
        {20, 503, 9020, "503", std::nullopt, "an outing: its id, and its creator"},
        {21, 504, 9021, "504", std::nullopt, "a feed post: its id, and its author"},
        {51, 505, 9051, "505", std::nullopt, "an outing comment: its id, and its author"},
        {52, 506, 9052, "506", std::nullopt, "a post comment"},
        {53, 507, 9053, "507", std::nullopt, "a track comment"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        // The fields are positional: user id, target id, type, message time. The two ids are both
        // qint64, so swapping them would still compile. Type 16 gets a time and the other kinds
        // get 0.
        ReportViewController *list = openReport({c.userId, c.targetId, c.type, c.type == 16 ? 1'700'000'000'123 : 0});
        ASSERT_NE(list, nullptr);
        ReportEditeDetailViewController *screen = chooseReason(list, QStringLiteral("其他"));
        ASSERT_NE(screen, nullptr);
        // The ampersand and the spaces test the escaping: sent raw, the & would end the parameter
        // and the server would read just the words before it.
        describe(screen, QStringLiteral("spam & more"));
        const std::optional<HttpRequestRecord> sent = submitAndWait(screen);
        ASSERT_TRUE(sent);
        EXPECT_EQ(sent->method, "GET");
        EXPECT_EQ(sent->queryValue(QStringLiteral("reportTargetId")), QString::number(c.targetId));
        EXPECT_EQ(sent->queryValue(QStringLiteral("reportUserId")), c.wantReportUserId);
        EXPECT_EQ(sent->queryValue(QStringLiteral("targetType")), QString::number(c.type));
        EXPECT_EQ(sent->queryValue(QStringLiteral("messagetime")), c.wantMessagetime);
        EXPECT_EQ(sent->queryValue(QStringLiteral("reportType")), QStringLiteral("5"));
        EXPECT_EQ(sent->queryValue(QStringLiteral("reportContent")), QStringLiteral("spam & more"));
        EXPECT_EQ(sent->queryValue(QStringLiteral("userId")), QString::number(kReporter));
        EXPECT_EQ(sent->queryValue(QStringLiteral("authType")), QStringLiteral("1"));
        EXPECT_EQ(sent->queryValue(QStringLiteral("productType")), QStringLiteral("0"));
        EXPECT_FALSE(sent->queryValue(QStringLiteral("authCode"))) << "the session code never goes in the address";
        EXPECT_EQ(sent->header("authCode"), kReporterCode.toUtf8());

        // Taken: the alert, then the whole flow closes.
        ASSERT_TRUE(waitUntil([&] { return shownAlert() != nullptr; }));
        EXPECT_EQ(shownAlert()->title(), QStringLiteral("提示"));
        EXPECT_EQ(shownAlert()->message(), QStringLiteral("举报成功"));
        ASSERT_EQ(shownAlert()->actions().size(), 1);
        EXPECT_EQ(shownAlert()->actions().at(0).title, QStringLiteral("确定"));
        EXPECT_TRUE(flow()) << "the flow waits for the alert to be read";
        tapAlertButton(0);
        // The flow has to be gone before the next round, since openReport presents a new one from
        // the same root controller.
        ASSERT_TRUE(waitUntil([&] { return !presented(); })) << "both screens close together";
    }
}

// The reasons in their order; the chosen one carries the check, which moves when the user goes
// back and picks another, and each sends its own code.
TEST_F(ReportTest, ChoosingAReasonTicksItAndSendsItsCode)
{
    ReportViewController *list = openReport({8, 8, 13, 0});
    ASSERT_NE(list, nullptr);
    QStringList titles;
    // The titles are read from the table's cells and not from cellArray, so this checks what the
    // user sees.
    for (int r = 0; r < list->tableView()->numberOfRowsInSection(0); ++r)
        titles << list->tableView()->cellForRowAtIndexPath({0, r})->textLabel()->text();
    EXPECT_EQ(titles, (QStringList{"色情", "广告欺诈", "冒充好友骗钱", "恶意骚扰", "反动", "侵权", "其他"}));
    EXPECT_EQ(list->title(), QStringLiteral("举报"));
    EXPECT_TRUE(checkedRows(list).isEmpty());
    // -1 stands for no choice yet, in agreement with the empty list of ticks.
    EXPECT_EQ(list->selectedRow(), -1);

    struct Case
    {
        QString title;
        QString code;
    };
    // The cases jump from the fourth row to the last and then to the first. Their codes 7, 5 and 0
    // are not the row indexes 3, 6 and 0, so a report carrying the row instead of the code would
    // fail.
    const Case cases[] = {{"恶意骚扰", "7"}, {"其他", "5"}, {"色情", "0"}};
    answer = HttpResponse::json(QVariantMap{{"errCode", 2}, {"errMsg", "请稍后再试"}}); // the form stays
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        ReportEditeDetailViewController *screen = chooseReason(list, c.title);
        ASSERT_NE(screen, nullptr);
        describe(screen, QStringLiteral("why"));
        const std::optional<HttpRequestRecord> sent = submitAndWait(screen);
        ASSERT_TRUE(sent);
        EXPECT_EQ(sent->queryValue(QStringLiteral("reportType")), c.code);
        // The server holds the request before the app has its reply. The item being enabled again
        // shows that the refusal has been handled, so the user does not go back in the middle of a
        // report.
        ASSERT_TRUE(waitUntil([&] { return screen->submitItem()->isEnabled(); }));
        goBack(list);
        EXPECT_EQ(checkedRows(list), QStringList{c.title}) << "the chosen reason stays ticked";
    }
    EXPECT_FALSE(testing_support::renderToPng(*window, QStringLiteral("Support/ReportViewController")).isEmpty());

    // The rules, from the list's button.
    ASSERT_NE(list->footerButton(), nullptr);
    EXPECT_EQ(list->footerButton()->text(), QStringLiteral("举报须知"));
    // Half of the width of 80 is 40, which centres the button, and a top edge 50 above the bottom
    // with a height of 40 leaves a gap of 10. In a view 360 wide the button would start at 140.
    EXPECT_EQ(list->footerButton()->geometry(),
              QRect(list->view()->width() / 2 - 40, list->view()->height() - 50, 80, 40));
    list->footerButton()->click();
    ASSERT_NE(shownAlert(), nullptr);
    EXPECT_EQ(shownAlert()->title(), QStringLiteral("举报须知"));
    EXPECT_TRUE(shownAlert()->message().startsWith(QStringLiteral("你应保证你的举报行为基于善意")));
    tapAlertButton(0);

    // Leaving the list closes the flow without a report.
    const qsizetype sent = server.requestsTo(QStringLiteral("/reportUser")).size();
    platform::BarButtonItem *close = list->navigationItem()->leftBarButtonItem();
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->title(), QStringLiteral("返回"));
    close->trigger();
    EXPECT_TRUE(waitUntil([&] { return !presented(); }));
    // Compared with the count taken just before and not with zero, because the three cases above
    // have already sent their reports.
    EXPECT_EQ(server.requestsTo(QStringLiteral("/reportUser")).size(), sent);
}

// Nothing is sent without the user's own description; the grey hint comes back when the field
// is left blank.
TEST_F(ReportTest, TheDescriptionIsRequired)
{
    ReportViewController *list = openReport({8, 8, 13, 0});
    ASSERT_NE(list, nullptr);
    ReportEditeDetailViewController *screen = chooseReason(list, QStringLiteral("恶意骚扰"));
    ASSERT_NE(screen, nullptr);
    const QString hint = QStringLiteral("详细叙述被举报人的恶意行为（必填）");
    // The hint is the real text of the field, so text() alone cannot tell it from the user's
    // words; hasEdited() makes that difference.
    EXPECT_EQ(screen->textView()->text(), hint);
    EXPECT_FALSE(screen->hasEdited());
    EXPECT_FALSE(testing_support::renderToPng(*window, QStringLiteral("Support/ReportEditeDetailViewController-hint")).isEmpty());

    screen->submitItem()->trigger();
    EXPECT_EQ(lastShownMessage(screen->view()), QStringLiteral("请输入恶意行为描述")) << "the hint is not a description";

    struct Case
    {
        QString typed;
        const char *why;
    };
    const Case blanks[] = {{"", "nothing typed"}, {"   ", "spaces"}, {"\n \n", "line breaks and a space"}};
    for (const Case &c : blanks) {
        SCOPED_TRACE(c.why);
        screen->textView()->setFocus();
        QApplication::processEvents();
        // True before a single key is pressed: it says that the hint has made way for the user's
        // text, not that something was written.
        EXPECT_TRUE(screen->hasEdited());
        EXPECT_TRUE(screen->textView()->text().isEmpty()) << "the hint goes when typing starts";
        typeLines(screen->textView(), c.typed);
        ASSERT_EQ(screen->textView()->text(), c.typed);
        // The field still has the focus, so the submission meets the blank text itself. The
        // submission before the loop met the hint instead, and both must be turned down.
        screen->submitItem()->trigger();
        EXPECT_EQ(lastShownMessage(screen->view()), QStringLiteral("请输入恶意行为描述"));
        screen->tapView();
        QApplication::processEvents();
        EXPECT_FALSE(screen->textView()->hasFocus()) << "a tap beside the field hides the keyboard";
        EXPECT_EQ(screen->textView()->text(), hint);
        EXPECT_FALSE(screen->hasEdited());
    }
    // Typed, then cleared again before leaving the field.
    describe(screen, QStringLiteral("ab"));
    EXPECT_TRUE(screen->hasEdited());
    // Returning to a field that holds words must not treat them as a hint. The two backspaces then
    // remove the two letters of "ab", and leaving the field empty has to bring the hint back.
    screen->textView()->setFocus();
    typing::backspace(screen->textView());
    typing::backspace(screen->textView());
    screen->tapView();
    QApplication::processEvents();
    EXPECT_EQ(screen->textView()->text(), hint);
    EXPECT_FALSE(screen->hasEdited());
    EXPECT_TRUE(server.requestsTo(QStringLiteral("/reportUser")).isEmpty());

    // Words stay when the field is left.
    describe(screen, QStringLiteral("他在私信里反复发送广告和陌生链接"));
    EXPECT_TRUE(screen->hasEdited());
    EXPECT_EQ(screen->textView()->text(), QStringLiteral("他在私信里反复发送广告和陌生链接"));
    // The clock is moved half a second past the message's duration instead of sleeping, and the
    // message must be gone before the picture is taken, so that it does not cover the form.
    platform::Clock::advance(ViewProgress::kMessageDuration + 0.5);
    ASSERT_TRUE(waitUntil([&] { return lastShownMessage(screen->view()).isEmpty(); }));
    EXPECT_FALSE(testing_support::renderToPng(*window, QStringLiteral("Support/ReportEditeDetailViewController")).isEmpty());
}

// One report at a time: the submit item is off while it is under way; a lost reply and a
// refusal each say so and leave the form as it was, to be sent again.
TEST_F(ReportTest, FailuresKeepTheFormAndTheSubmitItemWaitsForTheReply)
{
    ReportViewController *list = openReport({501, 9020, 20, 0});
    ASSERT_NE(list, nullptr);
    ReportEditeDetailViewController *screen = chooseReason(list, QStringLiteral("广告欺诈"));
    ASSERT_NE(screen, nullptr);
    describe(screen, QStringLiteral("fake outing"));
    testing_support::CategoryLog networkLog("pendari.network");

    struct Case
    {
        HttpResponse reply;
        QString shown;
        const char *why;
    };
    // The first two replies carry no errCode and both end as a network error, although the second
    // is a readable JSON answer. The third has a code other than 0, so the server's own errMsg is
    // shown.
    const Case failures[] = {
        {HttpResponse::text("", "text/plain", 502), "网络错误", "no reply"},
        {HttpResponse::json(QVariantMap{{"result", 1}}), "网络错误", "a reply without its envelope"},
        {HttpResponse::json(QVariantMap{{"errCode", 9}, {"errMsg", "您已举报过"}}), "您已举报过", "refused"},
    };
    holdReplies = true;
    for (const Case &c : failures) {
        SCOPED_TRACE(c.why);
        answer = c.reply;
        ASSERT_TRUE(submitAndWait(screen));
        // submitAndWait returns once the request is recorded, which may be before its reply is
        // parked. Releasing without this wait could find nothing to release.
        ASSERT_TRUE(waitUntil([&] { return server.heldCount() == 1; }));
        EXPECT_FALSE(screen->submitItem()->isEnabled());
        EXPECT_TRUE(ViewControllerProgress::isLoading(screen));
        server.releaseHeld();
        ASSERT_TRUE(waitUntil([&] { return screen->submitItem()->isEnabled(); }));
        EXPECT_FALSE(ViewControllerProgress::isLoading(screen));
        EXPECT_EQ(lastShownMessage(screen->view()), c.shown);
        EXPECT_EQ(form(), screen) << "the form stays";
        EXPECT_EQ(screen->textView()->text(), QStringLiteral("fake outing"));
        // The alert belongs to a taken report; failures are shown as a passing message over the
        // form.
        EXPECT_EQ(shownAlert(), nullptr);
    }

    // This check comes with the two below it: finding the path shows that the log did capture the
    // failures, so the absence of the words and of the code means something.
    EXPECT_TRUE(networkLog.contains(QStringLiteral("/reportUser"))) << "the failure is logged";
    EXPECT_FALSE(networkLog.contains(QStringLiteral("fake outing"))) << "but not the reporter's words";
    EXPECT_FALSE(networkLog.contains(kReporterCode));

    // Replies are no longer held and the server now accepts. The same form is sent again without
    // retyping, so the words must have survived three failures.
    holdReplies = false;
    answer = HttpResponse::json(QVariantMap{{"errCode", 0}, {"errMsg", ""}});
    const std::optional<HttpRequestRecord> sent = submitAndWait(screen);
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->queryValue(QStringLiteral("reportContent")), QStringLiteral("fake outing"));
    ASSERT_TRUE(waitUntil([&] { return shownAlert() != nullptr; }));
    tapAlertButton(0);
    EXPECT_TRUE(waitUntil([&] { return !presented(); }));
}

// The rules the server's reply and the reasons follow, without screens.
TEST_F(ReportTest, RepliesAndReportedUsersFollowTheirRules)
{
    EXPECT_EQ(ReportLogic::resultOfReply(QVariantMap{{"errCode", 0}}, true).outcome, ReportLogic::Outcome::Taken);
    // The code may come as text: "0" counts the same as the number 0.
    EXPECT_EQ(ReportLogic::resultOfReply(QVariantMap{{"errCode", "0"}}, true).outcome, ReportLogic::Outcome::Taken);
    const ReportLogic::Result refused = ReportLogic::resultOfReply(QVariantMap{{"errCode", 4}, {"errMsg", ""}}, true);
    EXPECT_EQ(refused.outcome, ReportLogic::Outcome::Refused);
    EXPECT_EQ(refused.errMsg, QStringLiteral("举报失败")) << "a refusal without a reason still says it failed";
    // The second argument outweighs the body: with false, even errCode 0 is a network error.
    EXPECT_EQ(ReportLogic::resultOfReply(QVariantMap{{"errCode", 0}}, false).outcome, ReportLogic::Outcome::NetworkError);

    for (const ReportReason &reason : ReportLogic::reasons())
        EXPECT_NE(reason.reasonType, 3) << "code 3 is not used";

    // Logged out: the report names user 0 and carries no session code.
    AccountManager::setHasLoggedIn(false);
    AccountManager::saveAuthCode(std::nullopt);
    AccountManager::saveLoggedUserInfo(nullptr);
    // Here the target id comes first and the user id second, the reverse of the order in
    // ReportTarget. The time 123 is given on purpose with type 21: it has to become 0, and a time
    // of 0 then leaves messagetime out of the parameters.
    const ReportInfo info = ReportLogic::makeReportInfo(9021, 504, 21, 1, QStringLiteral("x"), 123);
    EXPECT_EQ(info.userId, 0);
    EXPECT_EQ(info.messagetime, 0) << "only a chat message keeps its time";
    const QVariantMap parameters = ReportLogic::parameters(info);
    EXPECT_EQ(parameters.value(QStringLiteral("userId")).toLongLong(), 0);
    EXPECT_EQ(parameters.value(QStringLiteral("authCode")).toString(), QString());
    EXPECT_FALSE(parameters.contains(QStringLiteral("messagetime")));
}

} // namespace
