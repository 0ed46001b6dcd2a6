/*
 * Drives the leader and member insurance screens of an outing from the product tabs through the
 * application form to the success screen, against a loopback server. The fixture sets a config
 * answer, a history answer without an earlier application, and an outing. A test then presents the
 * stack, and the helpers lead through the tabs to the form. Success states collect in a list and
 * dismissals in a counter, so a test can check what the caller of the stack would hear. A test
 * that needs an answer to arrive late replaces the route with a held one, acts while the request
 * waits, and then releases it.
 */
#include "Account/Services/LoggedInTestFixture.h"
#include "Platform/UI/UiTestSupport.h"

#include "Controls/Buttons/KRButton.h"
#include "Controls/Gradients/AKGradientButton.h"
#include "Controls/Overlays/ProgressHUD.h"
#include "Controls/Overlays/ShownMessages.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Screens/GlobalConfig.h"
#include "Controls/Views/LineViews.h"
#include "Controls/WebPage/QWebViewController.h"
#include "Account/Services/AccountManager.h"
#include "Core/Network/ServerEnvironment.h"
#include "Messaging/Services/Store/ContactMananger.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableView.h"
#include "Outings/OutingsRoutes.h"
#include "Outings/Screens/InsuranceViews/QXOutingApplyInsuranceSuccessViewController.h"
#include "Outings/Screens/InsuranceViews/QXOutingApplyInsuranceViewController.h"
#include "Outings/Screens/InsuranceViews/QXOutingInsuranceBaseInfoCell.h"
#include "Outings/Screens/InsuranceViews/QXOutingInsuranceDetailViewController.h"
#include "Outings/Screens/InsuranceViews/QXOutingInsuranceSwitchViewController.h"
#include "Outings/Screens/InsuranceViews/QXOutingInsuranceViewController.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestUtilities.h"

#include <QApplication>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>

using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::renderToPng;
using testing_support::waitUntil;
using Form = LeaderInsuranceLogic::ApplicationForm;

namespace {
// The 7th to 14th digits, 19900307, give the birthday 1990-03-07, and the odd 17th digit, 1, means
// male. The form test expects both to be filled in from this number.
const QString kMaleId = QStringLiteral("110101199003074514");

// Builds one product as the config answer carries it. The two counts set how many rows the card
// must draw: 2 and 3 give five lines, 0 and 1 give a single one.
QVariantMap product(const QString &name, int others, int covered)
{
    QVariantList otherItems, insureItems;
    for (int i = 0; i < others; ++i)
        otherItems.append(QVariantMap{{QStringLiteral("optionType"), 2},
                                      {QStringLiteral("optionName"), QStringLiteral("附加%1").arg(i + 1)},
                                      {QStringLiteral("description"), QStringLiteral("含")}});
    // Amounts grow with the index, so three covered items read 10万, 20万 and 30万 and can be told
    // apart.
    for (int i = 0; i < covered; ++i)
        insureItems.append(QVariantMap{{QStringLiteral("optionType"), 1},
                                       {QStringLiteral("optionName"), QStringLiteral("意外身故%1").arg(i + 1)},
                                       {QStringLiteral("description"), QStringLiteral("%1万").arg(10 * (i + 1))}});
    return {{QStringLiteral("type"), 1},
            {QStringLiteral("name"), name},
            {QStringLiteral("otherItems"), otherItems},
            {QStringLiteral("insureItems"), insureItems}};
}

// The text of the newest short message in a view's window.
QString lastMessage(QWidget *view)
{
    // The search starts at the window, so a message is found whether it hangs on the given view or
    // on one above it. The last entry in the list counts as the newest.
    const QList<ProgressHUD *> huds = view->window()->findChildren<ProgressHUD *>();
    if (huds.isEmpty())
        return QString();
    if (!huds.last()->labelText().isEmpty())
        return huds.last()->labelText();
    // A plain message is a label of its own.
    for (const QLabel *label : huds.last()->findChildren<QLabel *>())
        if (!label->text().isEmpty())
            return label->text();
    // A null string comes back both when there is no message view and when it has no text, so a
    // comparison in a test fails instead of crashing.
    return QString();
}

// Enters text the way a user would, one character at a time, so handlers tied to editing run and
// not just those tied to a changed text.
void type(QLineEdit *field, const QString &text)
{
    field->setFocus();
    // setText does not emit textEdited, so emptying the field is not announced as an edit of its
    // own.
    field->setText(QString());
    for (const QChar c : text) {
        field->insert(QString(c));
        // Listeners get the whole text so far after each character, which means they also see
        // incomplete values, such as an identity number of three digits.
        emit field->textEdited(field->text());
    }
    // Focus stays in the field, so the end of editing is announced by hand for handlers that wait
    // for it.
    emit field->editingFinished();
}
} // namespace

// The insurance stack of outing 90017 (1–3 May) presented over the phone window, user 42 logged
// in, the insurance calls answered by the loopback server.
class LeaderInsuranceScreensTest : public LoggedInTest, protected ui_testing::ScreenStack
{
protected:
    void SetUp() override
    {
        LoggedInTest::SetUp();
        // Screen changes run without animation, so a test can look at the new top screen after
        // pumping events. The switch is global and TearDown turns it on again.
        platform::Animation::setEnabled(false);
        account_testing::markLoggedIn(kMe, QStringLiteral("0a0b"), QStringLiteral("行者"));
        platform::UserDefaults::standardUserDefaults().setObject(QStringLiteral("https://web.example"), kWebBaseUrlSetting);
        // One answer carries both products. Their names and item counts differ, so a tab showing
        // the other tab's product is noticed.
        server().routeJson("*", QStringLiteral("/outing/insuranceConfig"),
                           QVariantMap{{QStringLiteral("errCode"), 0},
                                       {QStringLiteral("leaderInsure"), product(QStringLiteral("领队户外险"), 2, 3)},
                                       {QStringLiteral("memberInsure"), product(QStringLiteral("队员户外险"), 0, 1)}});
        // Success without an "insurance" entry: the form has nothing to prefill and keeps its own
        // defaults.
        server().routeJson("*", QStringLiteral("/outing/insuranceHistory"), QVariantMap{{QStringLiteral("errCode"), 0}});
        outing = std::make_shared<KRActivityInfo>();
        outing->activityID = 90017;
        // The times of day, 8:00 and 18:00, are deliberately not whole days: the card must show
        // the cover from hour 0 of the first day to hour 24 of the last.
        outing->startTime = QDateTime(QDate(2026, 5, 1), QTime(8, 0));
        outing->endTime = QDateTime(QDate(2026, 5, 3), QTime(18, 0));
        showScreenStack();
    }

    // Undoes SetUp in reverse order: the screens close while the login and the server of the base
    // fixture are still there.
    void TearDown() override
    {
        closeScreenStack();
        platform::Animation::setEnabled(true);
        LoggedInTest::TearDown();
    }

    // Presents the stack and records what it reports. The callbacks write to the fixture's fields,
    // and the other helpers read container, so this runs before them unless a test sets container
    // itself.
    QXOutingInsuranceViewController *present()
    {
        container = new QXOutingInsuranceViewController(outing);
        container->setSuccessActionBlock([this](int state) { reported.append(state); });
        container->setDismissedBlock([this] { ++dismissed; });
        navigation->presentViewController(container, false);
        QApplication::processEvents();
        return container;
    }

    // Finds the root of the stack, which holds the two tabs. The result is null when the stack is
    // empty or its first screen is of another type, so tests check it before use.
    QXOutingInsuranceSwitchViewController *switchScreen() const
    {
        return qobject_cast<QXOutingInsuranceSwitchViewController *>(container->viewControllers().value(0));
    }

    // The leader tab with its product loaded.
    QXOutingInsuranceDetailViewController *leaderTab()
    {
        QXOutingInsuranceDetailViewController *tab = switchScreen()->leaderInsuranceDetail();
        // The product arrives from the server after the tab is shown. EXPECT is used because the
        // ASSERT macros cannot stand in a function that returns a value; after a timeout the tab
        // is still returned, with no product.
        EXPECT_TRUE(waitUntil([tab] { return tab->insuranceBaseinfo() != nullptr; }));
        return tab;
    }

    // Goes from the leader tab to the application form. The terms are ticked before the footer
    // button is tapped, since without that the tap only shows a message and opens nothing. The
    // result is null if the form did not open, so callers assert on it.
    QXOutingApplyInsuranceViewController *openForm()
    {
        QXOutingInsuranceDetailViewController *tab = leaderTab();
        tab->tapSelectButton();
        tab->tapFooterButton();
        QApplication::processEvents();
        auto *form = qobject_cast<QXOutingApplyInsuranceViewController *>(container->topViewController());
        EXPECT_NE(form, nullptr);
        return form;
    }

    // Shared with the screens, so a test can compare pointers to see that a tab works on this very
    // outing.
    KRActivityInfoPtr outing;
    // Set by present(), or by hand when a test opens the stack through the route.
    QXOutingInsuranceViewController *container = nullptr;
    // States passed to the success callback, in order. The list also shows a report that came
    // twice or not at all, which a single value would hide.
    QList<int> reported;
    int dismissed = 0;
};

TEST_F(LeaderInsuranceScreensTest, TabsShowTheirProductWithTheOutingsDates)
{
    present();
    QXOutingInsuranceSwitchViewController *root = switchScreen();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->title(), QStringLiteral("保单投保"));
    QXOutingInsuranceDetailViewController *leader = leaderTab();
    EXPECT_EQ(leader->activityInfo(), outing);
    EXPECT_EQ(leader->insuranceBaseinfo()->insuranceName, QStringLiteral("领队户外险"));
    // The row has a fixed height of 320 here, with two other options and three covered items.
    EXPECT_EQ(leader->heightForRowAtIndexPath(leader->tableView(), {0, 0}), 320);
    // The test requests the cell directly from the data source and deletes it itself once the
    // labels and lines have been checked.
    auto *card = qobject_cast<QXOutingInsuranceBaseInfoCell *>(leader->cellForRowAtIndexPath(leader->tableView(), {0, 0}));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->startDateLabel()->text(), QStringLiteral("2026-05-01(0时起)"));
    EXPECT_EQ(card->endDateLabel()->text(), QStringLiteral("2026-05-03(24时止)"));
    // Two other options and three covered items make five lines: indexes 0 and 1 are the options,
    // 2 to 4 the covered items. The position checks below use 1 and 2, the two lines on either
    // side of the heading.
    ASSERT_EQ(card->eventLineLabelViewArray().size(), 5);
    // Other options above the heading, covered items below it.
    EXPECT_LT(card->eventLineLabelViewArray().at(1)->y(), card->insuranceEventName()->y());
    EXPECT_GT(card->eventLineLabelViewArray().at(2)->y(), card->insuranceEventName()->y());
    delete card;
    renderToPng(*container->view(), "Outing/QXOutingInsuranceViewController");

    // The member tab is made once and keeps its own product.
    root->changePageAtIndex(1, false);
    QApplication::processEvents();
    QXOutingInsuranceDetailViewController *member = root->memeberInsuranceDetail();
    ASSERT_TRUE(waitUntil([member] { return member->insuranceBaseinfo() != nullptr; }));
    EXPECT_EQ(member->insuranceBaseinfo()->insuranceName, QStringLiteral("队员户外险"));
    // The same two objects in the same order: changing the page added the member tab and did not
    // rebuild the leader tab.
    EXPECT_EQ(root->switchViewControllers(), (QList<platform::ViewController *>{leader, member}));
    renderToPng(*container->view(), "Outing/QXOutingInsuranceDetailViewController");

    // An insurance screen outside the stack has no outing.
    QXOutingInsuranceDetailViewController loose;
    EXPECT_EQ(loose.activityInfo(), nullptr);
}

// The member tab opened before the leader tab's product came asks the same question: the one
// read answers both tabs, neither shows a network text, and switching back and forth keeps both
// products without asking again.
TEST_F(LeaderInsuranceScreensTest, TabsOpenedBeforeTheAnswerShareOneReadAndKeepTheirProducts)
{
    server().route("*", QStringLiteral("/outing/insuranceConfig"), [](const HttpRequestRecord &) {
        return HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), 0},
                                              {QStringLiteral("leaderInsure"), product(QStringLiteral("领队户外险"), 2, 3)},
                                              {QStringLiteral("memberInsure"), product(QStringLiteral("队员户外险"), 0, 1)}})
            .held();
    });
    // Counts the config requests that reached the server, read afresh at each call.
    const auto asked = [&] { return server().requestsTo(QStringLiteral("/outing/insuranceConfig")).size(); };
    present();
    QXOutingInsuranceSwitchViewController *root = switchScreen();
    ASSERT_NE(root, nullptr);
    // The leader tab's request must be waiting at the server before the page changes. Otherwise
    // the member tab might open first, or after the answer, and the shared read would not be
    // tested.
    ASSERT_TRUE(waitUntil([&] { return server().heldCount() == 1; }));
    QXOutingInsuranceDetailViewController *leader = root->leaderInsuranceDetail();
    root->changePageAtIndex(1, false);
    QApplication::processEvents();
    QXOutingInsuranceDetailViewController *member = root->memeberInsuranceDetail();
    ASSERT_TRUE(member->isViewLoaded());
    server().releaseHeld();
    ASSERT_TRUE(waitUntil([&] { return leader->insuranceBaseinfo() && member->insuranceBaseinfo(); }));
    EXPECT_EQ(leader->insuranceBaseinfo()->insuranceName, QStringLiteral("领队户外险"));
    EXPECT_EQ(member->insuranceBaseinfo()->insuranceName, QStringLiteral("队员户外险"));
    EXPECT_EQ(asked(), 1);
    // The answer must end the loading state in both tabs, including the one that did not send the
    // request, and leave no message behind.
    for (auto *tab : {leader, member}) {
        EXPECT_FALSE(ViewProgress::isLoading(tab->view()));
        EXPECT_TRUE(testing_support::shownMessages(tab->view()).isEmpty());
    }

    // The member page is showing at this point, so the loop goes to the leader, back to the member
    // and to the leader again, a return visit for each tab.
    for (int page : {0, 1, 0}) {
        root->changePageAtIndex(page, false);
        QApplication::processEvents();
    }
    EXPECT_EQ(asked(), 1) << "each tab loads its product once";
    EXPECT_EQ(leader->insuranceBaseinfo()->insuranceName, QStringLiteral("领队户外险"));
    EXPECT_EQ(member->insuranceBaseinfo()->insuranceName, QStringLiteral("队员户外险"));
    EXPECT_EQ(root->switchViewControllers(), (QList<platform::ViewController *>{leader, member}));
}

// Checks the gate in front of the form: the footer button is refused until the terms are ticked,
// while the terms page can be read before agreeing.
TEST_F(LeaderInsuranceScreensTest, TermsMustBeAgreedAndTheLinkOpensTheTermsPage)
{
    present();
    QXOutingInsuranceDetailViewController *tab = leaderTab();
    tab->tapFooterButton();
    // Still only the root screen, so the refused tap pushed nothing.
    EXPECT_EQ(container->viewControllers().size(), 1);
    EXPECT_EQ(lastMessage(tab->view()), QStringLiteral("您需要同意保险条款"));
    tab->tapInsuranceEvenListButton();
    QApplication::processEvents();
    auto *web = qobject_cast<QWebViewController *>(container->topViewController());
    ASSERT_NE(web, nullptr);
    // Back to the tab first, so that the form found on top at the end can only come from the
    // footer tap.
    container->popViewController(false);
    tab->tapSelectButton();
    tab->tapFooterButton();
    QApplication::processEvents();
    EXPECT_NE(qobject_cast<QXOutingApplyInsuranceViewController *>(container->topViewController()), nullptr);
}

// Follows one application with an identity card through a refused try, a successful second one,
// the success screen and the closing of the stack.
TEST_F(LeaderInsuranceScreensTest, NationalIdFormSubmitsOnceAndReportsTheInsuredState)
{
    present();
    QXOutingApplyInsuranceViewController *form = openForm();
    ASSERT_NE(form, nullptr);
    // The history answer is let in before anything is typed, so the values checked next are the
    // form's defaults and not a state it passes through while loading.
    ASSERT_TRUE(waitUntil([&] { return !server().requestsTo(QStringLiteral("/outing/insuranceHistory")).isEmpty(); }));
    QApplication::processEvents();
    EXPECT_EQ(form->form().value(Form::CardKind), QStringLiteral("身份证"));
    EXPECT_EQ(form->form().value(Form::Birthday), QStringLiteral("1991-01-01"));

    type(form->textField(Form::Name), QStringLiteral("张三"));
    type(form->textField(Form::CardCode), kMaleId);
    // The default 1991-01-01 gives way to the date held in the identity number; nothing was
    // entered in the birthday or sex rows.
    EXPECT_EQ(form->form().value(Form::Birthday), QStringLiteral("1990-03-07"));
    EXPECT_EQ(form->form().value(Form::Sex), QStringLiteral("男"));
    // The mobile is taken as typed, without leaving the field.
    form->textField(Form::Mobile)->setText(QStringLiteral("13800138000"));
    // The picture is taken only after the loading indicator has gone.
    ASSERT_TRUE(waitUntil([&] { return !ViewControllerProgress::isLoading(form); }));
    renderToPng(*container->view(), "Outing/QXOutingApplyInsuranceViewController");

    // The first try fails on the server; the entries stay for another.
    server().routeJson("*", QStringLiteral("/outing/commitInsurance"),
                       QVariantMap{{QStringLiteral("errCode"), 500}, {QStringLiteral("errMsg"), QStringLiteral("稍后再试")}});
    form->tapFooterButton();
    ASSERT_TRUE(waitUntil([&] { return !form->isCommitting(); }));
    EXPECT_EQ(lastMessage(form->view()), QStringLiteral("稍后再试"));
    // A refused application keeps the same form object on top, so the second try sends the entries
    // typed above without typing them again.
    EXPECT_EQ(container->topViewController(), form);

    // Taps while the second try runs send nothing more.
    server().route("*", QStringLiteral("/outing/commitInsurance"), [](const HttpRequestRecord &) {
        return HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), 0}, {QStringLiteral("flag"), 1}, {QStringLiteral("left"), 150}})
            .held();
    });
    // The first tap starts the request and the second must be ignored. The answer is held, so the
    // form is certainly still committing when the second tap comes.
    form->tapFooterButton();
    form->tapFooterButton();
    EXPECT_FALSE(form->footerButton()->isEnabled());
    ASSERT_TRUE(waitUntil([&] { return server().heldCount() == 1; }));
    server().releaseHeld();
    ASSERT_TRUE(waitUntil([&] { return container->topViewController() != form; }));

    const QList<HttpRequestRecord> commits = server().requestsTo(QStringLiteral("/outing/commitInsurance"));
    // One request from the refused try and one from the double tap. A second request from the
    // double tap would make three.
    ASSERT_EQ(commits.size(), 2);
    for (const HttpRequestRecord &commit : commits) {
        EXPECT_EQ(commit.method, QByteArray("POST"));
        // The personal details travel in the POST body and must not appear in the address of the
        // request.
        EXPECT_FALSE(commit.rawQuery.contains("insurance"));
        // The form value "insurance" is itself JSON text. If it is absent, parsing an empty text
        // gives an empty map, and the checks below fail without a crash.
        const QVariantMap sent =
            QJsonDocument::fromJson(commit.bodyValue(QStringLiteral("insurance")).value_or(QString()).toUtf8()).toVariant().toMap();
        EXPECT_EQ(sent.value(QStringLiteral("outingId")).toLongLong(), 90017);
        EXPECT_EQ(sent.value(QStringLiteral("userId")).toLongLong(), kMe);
        EXPECT_EQ(sent.value(QStringLiteral("name")).toString(), QStringLiteral("张三"));
        // 身份证 goes out as type 1, and 男 below as sex 0. The passport test covers the other pair,
        // 护照 as 2 and 女 as 1.
        EXPECT_EQ(sent.value(QStringLiteral("cardType")).toInt(), 1);
        EXPECT_EQ(sent.value(QStringLiteral("cardCode")).toString(), kMaleId);
        EXPECT_EQ(sent.value(QStringLiteral("birthday")).toString(), QStringLiteral("1990-03-07"));
        EXPECT_EQ(sent.value(QStringLiteral("sex")).toInt(), 0);
        EXPECT_EQ(sent.value(QStringLiteral("mobile")).toString(), QStringLiteral("13800138000"));
    }

    auto *success = qobject_cast<QXOutingApplyInsuranceSuccessViewController *>(container->topViewController());
    ASSERT_NE(success, nullptr);
    // From "flag" 1 in the answer. The 150 days left are in the answer too, but the total of 200
    // is not, so the app supplies it.
    EXPECT_TRUE(success->isNoExemption());
    EXPECT_EQ(success->totalFreeDay(), 200);
    EXPECT_EQ(success->leftDay(), 150);
    // Not a certified leader: the review text and no quota line.
    EXPECT_EQ(success->successMessageLabel()->text(),
              QStringLiteral("您的申请已经成功提交，我们会在24小时内审核您还可以通过维克萨活动领队群联系我们的客服"));
    EXPECT_FALSE(success->leftDayLabel()->isVisible());
    renderToPng(*container->view(), "Outing/QXOutingApplyInsuranceSuccessViewController");
    success->dismiss();
    QApplication::processEvents();
    // A commit answered with flag 1 is reported as state 2; the passport test shows flag 0
    // reported as 1. The report comes once, when the success screen closes.
    EXPECT_EQ(reported, QList<int>{2});
    // The end of the stack is waited for separately, as it may come later than the success report.
    ASSERT_TRUE(waitUntil([&] { return dismissed == 1; }));
}

// Lets the history arrive after the user has started typing, then sends an application with a
// passport and a Latin name.
TEST_F(LeaderInsuranceScreensTest, LateHistoryFillsOnlyUntouchedRowsAndPassportNamesPass)
{
    server().route("*", QStringLiteral("/outing/insuranceHistory"), [](const HttpRequestRecord &) {
        return HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), 0},
                                              {QStringLiteral("insurance"),
                                               QVariantMap{{QStringLiteral("name"), QStringLiteral("李四")},
                                                           {QStringLiteral("cardType"), 2},
                                                           {QStringLiteral("cardCode"), QStringLiteral("P778")},
                                                           {QStringLiteral("sex"), 1},
                                                           {QStringLiteral("mobile"), QStringLiteral("13900139000")}}}})
            .held();
    });
    present();
    QXOutingApplyInsuranceViewController *form = openForm();
    ASSERT_NE(form, nullptr);
    // The history request must be waiting before the name is typed, so the typed name is certain
    // to be older than the answer.
    ASSERT_TRUE(waitUntil([&] { return server().heldCount() == 1; }));
    type(form->textField(Form::Name), QStringLiteral("Anna Berg"));
    server().releaseHeld();
    // The card kind starts as 身份证, so the change to 护照 shows that the history has been applied and
    // the rows can be checked.
    ASSERT_TRUE(waitUntil([&] { return form->form().value(Form::CardKind) == QStringLiteral("护照"); }));
    // The name row was touched and keeps its text although the history brought 李四. The rows below
    // were untouched and take the history's values.
    EXPECT_EQ(form->textField(Form::Name)->text(), QStringLiteral("Anna Berg"));
    EXPECT_EQ(form->textField(Form::CardCode)->text(), QStringLiteral("P778"));
    EXPECT_EQ(form->textField(Form::Mobile)->text(), QStringLiteral("13900139000"));
    EXPECT_EQ(form->form().value(Form::Sex), QStringLiteral("女"));

    server().routeJson("*", QStringLiteral("/outing/commitInsurance"),
                       QVariantMap{{QStringLiteral("errCode"), 0}, {QStringLiteral("flag"), 0}, {QStringLiteral("left"), 3}});
    form->tapFooterButton();
    ASSERT_TRUE(waitUntil([&] { return container->topViewController() != form; }));
    const QList<HttpRequestRecord> commits = server().requestsTo(QStringLiteral("/outing/commitInsurance"));
    ASSERT_EQ(commits.size(), 1);
    const QVariantMap sent = QJsonDocument::fromJson(commits.first().bodyValue(QStringLiteral("insurance")).value_or(QString()).toUtf8())
                                 .toVariant()
                                 .toMap();
    // The request carries the typed name together with the card type from the history, so what is
    // sent matches the mixed rows on screen.
    EXPECT_EQ(sent.value(QStringLiteral("name")).toString(), QStringLiteral("Anna Berg"));
    EXPECT_EQ(sent.value(QStringLiteral("cardType")).toInt(), 2);

    auto *success = qobject_cast<QXOutingApplyInsuranceSuccessViewController *>(container->topViewController());
    ASSERT_NE(success, nullptr);
    GlobalConfig::installGlobalHooks(); // the swipe consults the screen, as at start-up
    // Starts 5 from the left edge and runs far across the window, a clear swipe back. Going back
    // would return to a form that has already been sent.
    ui_testing::drag(window.get(), {5, 300}, {340, 300});
    QApplication::processEvents();
    EXPECT_EQ(container->topViewController(), success) << "no edge swipe back to the sent form";
    success->dismiss();
    EXPECT_EQ(reported, QList<int>{1});
}

// Shows the success screen to a certified leader and tries the group link with the chat program
// first missing, then present.
TEST_F(LeaderInsuranceScreensTest, CertifiedLeaderSeesTheQuotaAndTheGroupLinkNeedsItsProgram)
{
    auto me = std::make_shared<KorvaIMBaseUserInfo>();
    me->uid = kMe;
    me->userSettingInfo = std::make_shared<UserSettingInfo>();
    // This status in the stored user record is what makes the success screen treat user 42 as a
    // certified leader. It is saved before the screen is made.
    me->userSettingInfo->guideAuthentication = QVariantMap{{QStringLiteral("status"), 3}};
    ASSERT_TRUE(ContactMananger::manager()->saveUserInfo(me));
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    // The group key and number come from the user defaults. The number set here must turn up in
    // both the button title and the opened address.
    defaults.setObject(QString(64, QLatin1Char('f')), QString::fromLatin1(LeaderInsuranceLogic::kLeaderGroupKeySetting));
    defaults.setObject(575700000, QString::fromLatin1(LeaderInsuranceLogic::kLeaderGroupNumberSetting));
    present();
    // The screen is made directly, without a form or commit, so the values an answer would have
    // brought are set by hand before it is pushed.
    auto *success = new QXOutingApplyInsuranceSuccessViewController;
    success->setIsNoExemption(true);
    success->setTotalFreeDay(200);
    success->setLeftDay(150);
    QList<QUrl> opened;
    bool installed = false;
    // Takes the place of opening a link outside the app: it records the address and returns
    // installed. That flag is captured by reference, so changing it later changes the outcome
    // without a new opener.
    success->setGroupOpener([&](const QUrl &url) {
        opened.append(url);
        return installed;
    });
    container->pushViewController(success, false);
    QApplication::processEvents();
    EXPECT_TRUE(success->isAuthenticationLeader());
    EXPECT_TRUE(success->leftDayLabel()->isVisible());
    EXPECT_EQ(success->leftDayLabel()->text(), QStringLiteral("150人天"));
    EXPECT_EQ(success->leaderGroupNumButton()->currentTitle(), QStringLiteral("领队群号：575700000"));
    renderToPng(*container->view(), "Outing/QXOutingApplyInsuranceSuccessViewController-certified");

    success->openQQqun();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened.first().toString().contains(QStringLiteral("uin=575700000")));
    // The address was tried and refused, so the user is told to download the program and stays on
    // this screen.
    EXPECT_EQ(lastMessage(success->view()), QStringLiteral("请先下载qq"));
    EXPECT_EQ(container->topViewController(), success);
    installed = true;
    EXPECT_TRUE(success->joinGroup());

    // The defaults are shared, so both group settings are overwritten with null values before the
    // test ends.
    defaults.setObject(QVariant(), QString::fromLatin1(LeaderInsuranceLogic::kLeaderGroupKeySetting));
    defaults.setObject(QVariant(), QString::fromLatin1(LeaderInsuranceLogic::kLeaderGroupNumberSetting));
}

// Opens the stack through the route, as other parts of the app would, and leaves it by the back
// button without applying.
TEST_F(LeaderInsuranceScreensTest, ClosingFromTheRootReportsNothingAndTheRouteHearsTheEnd)
{
    OutingsRoutes::install();
    int finished = 0;
    OutingsRoutes::shared().openLeaderInsurance(
        navigation, outing, [this](int state) { reported.append(state); }, [&finished] { ++finished; });
    QApplication::processEvents();
    // The route creates the container itself, so it is fetched from the navigation controller.
    // switchScreen() reads this field and needs it set.
    container = qobject_cast<QXOutingInsuranceViewController *>(navigation->presentedViewController());
    ASSERT_NE(container, nullptr);
    platform::BarButtonItem *back = switchScreen()->navigationItem()->leftBarButtonItem();
    ASSERT_NE(back, nullptr);
    back->trigger();
    // Closing is reported through the end callback alone; the success list stays empty because no
    // application was sent.
    ASSERT_TRUE(waitUntil([&] { return finished == 1; }));
    EXPECT_TRUE(reported.isEmpty());
    // Replaces the route's handler with an empty one, as the routes object is shared and would
    // otherwise keep the handler installed above.
    OutingsRoutes::shared().openLeaderInsurance.install({});
}
