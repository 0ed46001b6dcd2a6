/*
 * Drives phone binding, social binding, partner sign-up and password reset against scripted server
 * replies. A test sets a reply per endpoint, operates the screen's controls, and waits with until
 * or settle because the effects may come later. It then compares the displayed message, the stored
 * account, the recorded requests and the screen left on top. Replies are set before the action
 * that needs them, and a later reply for the same endpoint takes the place of the earlier one for
 * the next attempt.
 */
#include "Account/Screens/Views/AccountScreensFixture.h"

#include "Controls/Menus/CommonPopView.h"
#include "Account/Screens/QuelboLoginViewController.h"
#include "Account/Screens/Views/AuthCodeViewController.h"
#include "Account/Screens/Views/BindPhoneViewController.h"
#include "Account/Screens/Views/BindThirdPartiesViewController.h"
#include "Account/Screens/Views/QXBindAlertView.h"
#include "Account/Screens/Views/ResetAuthCodeViewController.h"
#include "Account/Screens/Views/ResetPasswordViewController.h"
#include "Account/Screens/Views/SetNewPasswordViewController.h"
#include "Core/Network/ServerEnvironment.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"
#include "Account/Services/UserAccountHttpHelper.h"

#include <QLabel>
#include <optional>

namespace {

const QString kNumber = QStringLiteral("13912345678");

// Records the binding screen's report.
class BindListener : public QObject, public BindPhoneViewControllerDelegate, public BindThirdPartiesViewControllerDelegate
{
public:
    void bindPhoneViewController(BindPhoneViewController *, bool finished, const QString &number) override
    {
        // The bool is formatted as a number, so a finished binding of kNumber is recorded as "1
        // 13912345678".
        reports << QStringLiteral("%1 %2").arg(finished).arg(number);
    }
    void thirdPartiesViewController(BindThirdPartiesViewController *, bool bound, quint32 type) override
    {
        // Shares the list with the phone report; a bound account of type 6 reads "1 6".
        reports << QStringLiteral("%1 %2").arg(bound).arg(type);
    }
    QStringList reports;
};

} // namespace

class BindingScreensTest : public AccountScreensTest
{
protected:
    // Mode and delegate are set before the screen is presented, so it has both from its first
    // appearance.
    BindPhoneViewController *openPhoneBinding(quint32 mode)
    {
        auto *bind = new BindPhoneViewController;
        bind->authCodeType = mode;
        bind->setDelegate(&listener);
        return present(bind);
    }
    // The test framework builds a new fixture for each test, so the reports start out empty.
    BindListener listener;
};

// Takes one binding through a wrong code, an accepted code with a refused binding, and full
// success. The stored phone has to stay empty until bindMobile succeeds: neither requesting a code
// nor passing its check is enough.
TEST_F(BindingScreensTest, ThePhoneIsStoredOnlyAfterTheServerConfirmedTheCode)
{
    logIn();
    BindPhoneViewController *bind = openPhoneBinding(1);
    png(QStringLiteral("BindPhoneViewController"));
    // With checkResult 2 the flow goes straight on to sending the code; the next test uses 1,
    // which brings up a warning first.
    answer(QStringLiteral("checkThirdpartyAccount"), ok({{QStringLiteral("checkResult"), 2}}));
    answer(QStringLiteral("sendValidateCodeBindPhone"), ok());
    type(bind->phoneField(), kNumber);
    click(bind->sendButton());
    ASSERT_TRUE(until([&] { return topAs<AuthCodeViewController>() != nullptr; }));
    EXPECT_TRUE(AccountManager::loggedInUserInfo()->phone.isEmpty()) << "asking for a code records no number";
    auto *code = topAs<AuthCodeViewController>();
    EXPECT_EQ(code->authCodeType, 1u);

    answer(QStringLiteral("checkValidateCode"), failure(1003, QStringLiteral("验证码错误")));
    type(code->codeField(), QStringLiteral("000000"));
    trigger(code->nextItem());
    ASSERT_TRUE(until([&] { return lastMessage(code) == QStringLiteral("验证码错误"); }));
    EXPECT_TRUE(AccountManager::loggedInUserInfo()->phone.isEmpty()) << "a wrong code records nothing";

    // Checking the code and binding the number are separate calls. Accepting the first and
    // refusing the second isolates the state between them.
    answer(QStringLiteral("checkValidateCode"), ok());
    answer(QStringLiteral("bindMobile"), failure(1500, QStringLiteral("绑定失败，请稍后再试")));
    type(code->codeField(), QStringLiteral("123456"));
    trigger(code->nextItem());
    ASSERT_TRUE(until([&] { return lastMessage(code) == QStringLiteral("绑定失败，请稍后再试"); }));
    EXPECT_TRUE(AccountManager::loggedInUserInfo()->phone.isEmpty()) << "a refused binding records nothing";

    // Just the binding reply changes. The field still holds 123456 from the refused attempt, so
    // triggering again is a plain retry without retyping.
    answer(QStringLiteral("bindMobile"), ok());
    trigger(code->nextItem());
    ASSERT_TRUE(until([&] { return !listener.reports.isEmpty(); }));
    // The report may arrive while the screens are still closing; settling first keeps the
    // presentedTop check below from running too early.
    settle();
    // The single entry also shows that the two failed attempts reported nothing to the delegate.
    EXPECT_EQ(listener.reports, QStringList{QStringLiteral("1 ") + kNumber});
    EXPECT_EQ(AccountManager::loggedInUserInfo()->phone, kNumber);
    // 2 is the verified state. The binding list test stores 1 instead and gets the unverified
    // label.
    EXPECT_EQ(AccountManager::loggedInUserInfo()->phoneVerification, 2);
    EXPECT_EQ(lastCallTo(QStringLiteral("bindMobile")).bodyValue(QStringLiteral("validateCode")), QStringLiteral("123456"));
    EXPECT_EQ(presentedTop(), root) << "the binding flow closed";
}

// Covers two checks that come before a code is sent: the account's own verified number is turned
// down outright, while a number belonging to another account needs the user's consent.
TEST_F(BindingScreensTest, TheAccountsOwnVerifiedNumberIsRefusedAndAnAccountOfItsOwnIsWarnedAbout)
{
    logIn();
    auto user = AccountManager::loggedInUserInfo();
    user->phone = kNumber;
    user->phoneVerification = 2;
    AccountManager::saveLoggedUserInfo(user);
    BindPhoneViewController *bind = openPhoneBinding(1);
    type(bind->phoneField(), kNumber);
    click(bind->sendButton());
    EXPECT_EQ(lastMessage(bind), KRLocalizedString(QStringLiteral("该号码与当前绑定的手机号码相同!")));
    // The comparison uses the stored account alone, so the refusal happens before any request goes
    // out.
    EXPECT_EQ(server().requests().size(), 0);

    // checkResult 1 comes with the other account's name and counts, which are what the warning
    // card lists.
    answer(QStringLiteral("checkThirdpartyAccount"),
           ok({{QStringLiteral("checkResult"), 1}, {QStringLiteral("username"), QStringLiteral("other")},
               {QStringLiteral("trackCount"), 12}, {QStringLiteral("ipointCount"), 0}, {QStringLiteral("teamCount"), 3},
               {QStringLiteral("friendCount"), 7}}));
    answer(QStringLiteral("sendValidateCodeBindPhone"), ok());
    type(bind->phoneField(), QStringLiteral("13812345678"));
    click(bind->sendButton());
    ASSERT_TRUE(until([&] { return bind->warningPopup() != nullptr; }));
    settle();
    png(QStringLiteral("QXBindAlertView"));
    bind->warningPopup()->dismissViewWithCompleteActionBlock({}); // as a tap on the backdrop does
    settle();
    EXPECT_EQ(callsTo(QStringLiteral("sendValidateCodeBindPhone")), 0) << "declined: no code";

    // Declining is not remembered: the same number brings the warning up again, and this time it
    // is accepted.
    click(bind->sendButton());
    ASSERT_TRUE(until([&] { return bind->warningPopup() != nullptr; }));
    auto *card = qobject_cast<QXBindAlertView *>(bind->warningPopup()->contentView());
    ASSERT_NE(card, nullptr);
    click(card->doneButton());
    ASSERT_TRUE(until([&] { return topAs<AuthCodeViewController>() != nullptr; }));
    // A count of 1 rather than 2 confirms that the declined attempt did not send a code later on.
    EXPECT_EQ(callsTo(QStringLiteral("sendValidateCodeBindPhone")), 1);
}

TEST_F(BindingScreensTest, TheWarningCardListsTheOtherAccountInOrder)
{
    // Builds the card directly from a dictionary, without a screen or a server reply. The nickname
    // key is left out on purpose, to see how a missing value is laid out.
    QXBindAlertView *card = QXBindAlertView::initWithDict({{QStringLiteral("username"), QStringLiteral("other")},
                                                           {QStringLiteral("trackCount"), 12}, {QStringLiteral("ipointCount"), 0},
                                                           {QStringLiteral("teamCount"), 3}, {QStringLiteral("friendCount"), 7}});
    const AttributedText text = card->contentText();
    // The values are the red runs of the text, so filtering by colour drops the labels and leaves
    // the data in display order: other, 12, 0, 7, 3. The count of 0 is still listed.
    QStringList red;
    for (const TextRun &run : text.runs)
        if (run.color == QColor(Qt::red))
            red << run.text;
    EXPECT_EQ(red, (QStringList{QStringLiteral("other"), QStringLiteral("12"), QStringLiteral("0"), QStringLiteral("7"), QStringLiteral("3")}))
        << "friends before teams; no nickname piece without a nickname";
    // The nickname label stays even without a value, and the next label follows directly on a new
    // line.
    EXPECT_TRUE(text.string().contains(QStringLiteral("昵称：\n云端轨迹数：")));
    card->doneButtonDidPressed(); // no block: nothing happens
    // The card was never handed to a popup or a parent, so the test frees it itself.
    delete card;
}

// No user is logged in at the start. One code entry therefore has to both attach the social
// account to the existing phone account and complete the login.
TEST_F(BindingScreensTest, ASocialLoginWithAnExistingPhoneAccountBindsThenLogsIn)
{
    auto *bind = new BindPhoneViewController;
    bind->authCodeType = 4;
    // Type 6 is QQ: the alert below names it, and the binding list reports 6 after its QQ row is
    // bound.
    bind->accountType = 6;
    bind->snsInfo = std::make_shared<NSSnsInfo>();
    bind->snsInfo->uid = QStringLiteral("open-6");
    bind->snsInfo->name = QStringLiteral("Hiker");
    present(bind);
    // Flag 2 makes the screen ask in an alert before it goes on. The value must also reach the
    // code screen, which is checked after the alert.
    answer(QStringLiteral("checkThirdpartyAccountByPhone"), ok({{QStringLiteral("flag"), 2}}));
    answer(QStringLiteral("sendValidateCodeNoBusi"), ok());
    type(bind->phoneField(), kNumber);
    click(bind->sendButton());
    ASSERT_TRUE(until([&] { return presentedAlert() != nullptr; }));
    EXPECT_EQ(presentedAlert()->message().count(QStringLiteral("QQ")), 2);
    png(QStringLiteral("BindPhoneViewController-sameplatform"));
    // Button 1 is the one that continues to the code screen.
    tapAlertButton(1);
    ASSERT_TRUE(until([&] { return topAs<AuthCodeViewController>() != nullptr; }));
    auto *code = topAs<AuthCodeViewController>();
    EXPECT_EQ(code->flag, 2);

    answer(QStringLiteral("bindThirdpartyAccountByPhone"), ok());
    answer(QStringLiteral("auth"), loginReply(9, QStringLiteral("hiker")));
    type(code->codeField(), QStringLiteral("123456"));
    trigger(code->nextItem());
    // Nothing earlier in this test logs in, so this condition can become true only through the
    // auth reply set above.
    ASSERT_TRUE(until([&] { return AccountManager::hasLoggedIn(); }));
    settle();
    EXPECT_EQ(callsTo(QStringLiteral("checkValidateCode")), 0) << "the binding call checks the code";
    // The login goes by the social uid, not by the phone number just typed.
    EXPECT_EQ(lastCallTo(QStringLiteral("auth")).bodyValue(QStringLiteral("username")), QStringLiteral("open-6"));
    EXPECT_EQ(presentedTop(), root);
}

// Goes through the QQ row three times: without a profile provider, with one but a refusing server,
// and with both working. The account may change only in the last round.
TEST_F(BindingScreensTest, TheBindingListWithoutAPlatformKitSaysSoAndBindsWithOne)
{
    logIn();
    auto user = AccountManager::loggedInUserInfo();
    user->phone = kNumber;
    user->phoneVerification = 1;
    // The nickname is left unset, so the row has to fall back to the plain "已绑定" label.
    user->weichatAccount = QStringLiteral("wx-1");
    AccountManager::saveLoggedUserInfo(user);
    auto *list = new BindThirdPartiesViewController;
    list->setDelegate(&listener);
    present(list);
    ASSERT_EQ(list->items().size(), 5);
    // Fetches the cell anew on each call, so it sees the text after a reload. A row without a cell
    // gives an empty string, which fails the comparison instead of crashing.
    auto detail = [&](int row) {
        platform::TableViewCell *cell = list->tableView()->cellForRowAtIndexPath({0, row});
        return cell ? cell->detailTextLabel()->text() : QString();
    };
    EXPECT_EQ(detail(0), QStringLiteral("未验证"));
    // No provider is installed yet, so an unbound platform is marked unavailable, while the bound
    // account in row 2 keeps its own label.
    EXPECT_EQ(detail(1), KRLocalizedString(QStringLiteral("platform_unavailable")));
    EXPECT_EQ(detail(2), QStringLiteral("已绑定")) << "a bound account without a nickname";
    png(QStringLiteral("BindThirdPartiesViewController"));
    list->didSelectRowAtIndexPath(list->tableView(), {0, 1});
    settle();
    // Selecting the row only opens an alert; its button 0 starts the attempt.
    tapAlertButton(0);
    EXPECT_EQ(lastMessage(list), KRLocalizedString(QStringLiteral("该平台暂不可用")));

    // Answers at once with a profile that has different uid and openid values, which reveals the
    // one that is stored: qqAccount ends up as qq-open, not qq-union. The provider is set on the
    // helper class, not on this screen.
    UserAccountHttpHelper::setSnsUserInfoProvider([](int, UserAccountHttpHelper::SnsUserInfoCallback done) {
        done({{QStringLiteral("uid"), QStringLiteral("qq-union")}, {QStringLiteral("openid"), QStringLiteral("qq-open")},
              {QStringLiteral("name"), QStringLiteral("QQ Hiker")}, {QStringLiteral("gender"), QStringLiteral("男")}},
             0, QString());
    });
    answer(QStringLiteral("checkThirdpartyAccount"), ok({{QStringLiteral("checkResult"), 2}}));
    answer(QStringLiteral("bindThirdpartyAccountByUserId"), failure(1500, QStringLiteral("server text")));
    list->didSelectRowAtIndexPath(list->tableView(), {0, 1});
    settle();
    tapAlertButton(0);
    ASSERT_TRUE(until([&] { return lastMessage(list) == KRLocalizedString(QStringLiteral("bind_failed")); }))
        << "the screen's own text, not the server's";
    // A provider profile alone must not mark the account as bound; the server has refused it here.
    EXPECT_TRUE(AccountManager::loggedInUserInfo()->qqAccount.isEmpty());

    answer(QStringLiteral("bindThirdpartyAccountByUserId"), ok());
    list->didSelectRowAtIndexPath(list->tableView(), {0, 1});
    settle();
    tapAlertButton(0);
    ASSERT_TRUE(until([&] { return !listener.reports.isEmpty(); }));
    // One entry for three attempts: the unavailable platform and the refused binding were not
    // reported as results.
    EXPECT_EQ(listener.reports, QStringList{QStringLiteral("1 6")});
    EXPECT_EQ(AccountManager::loggedInUserInfo()->qqAccount, QStringLiteral("qq-open"));
    EXPECT_EQ(AccountManager::loggedInUserInfo()->qqAccountNickname, QStringLiteral("QQ Hiker"));
    EXPECT_EQ(detail(1), QStringLiteral("QQ Hiker"));
}

// State 1 means a number is stored but not verified. Row 0 then offers to change it, and the
// binding screen opens in mode 1 with that number already in its field.
TEST_F(BindingScreensTest, TheUnverifiedPhoneRowOpensBindingPrefilled)
{
    logIn();
    auto user = AccountManager::loggedInUserInfo();
    user->phone = kNumber;
    user->phoneVerification = 1;
    AccountManager::saveLoggedUserInfo(user);
    auto *list = present(new BindThirdPartiesViewController);
    list->didSelectRowAtIndexPath(list->tableView(), {0, 0});
    settle();
    EXPECT_EQ(presentedAlert()->actions().first().title, KRLocalizedString(QStringLiteral("change_phone_number")));
    tapAlertButton(0);
    auto *bind = topAs<BindPhoneViewController>();
    ASSERT_NE(bind, nullptr);
    EXPECT_EQ(bind->phoneField()->text(), kNumber);
    EXPECT_EQ(bind->authCodeType, 1u);
}

// The check reply names the account pz_walker, yet registration and login must both send the
// partner's id p-9. If the two calls used different ids, the login would ask for an account other
// than the one just registered.
TEST_F(BindingScreensTest, ThePartnerSignUpUsesOneIdForRegistrationAndLogin)
{
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    // Both base addresses are pointed at the test server before the partner screen starts, since
    // the flow uses the web address as well as the partner's own interface.
    defaults.setObject(server().url(QStringLiteral("/web/")), kWebBaseUrlSetting);
    defaults.setObject(server().url(QStringLiteral("/partner")), kQuelboUserApiBaseUrlSetting);
    answer(QStringLiteral("checkThirdpartyAccount"), ok({{QStringLiteral("checkResult"), 2}, {QStringLiteral("username"), QStringLiteral("pz_walker")}}));
    answer(QStringLiteral("reg"), ok());
    answer(QStringLiteral("auth"), loginReply(5, QStringLiteral("pz_walker")));
    // The path contains the partner id, so the profile is found only when p-9 was taken correctly
    // from the redirect.
    server().routeJson("GET", QStringLiteral("/partner/v20/account/users/p-9.json"),
                       QVariantMap{{QStringLiteral("code"), 0}, {QStringLiteral("data"), QVariantMap{{QStringLiteral("nick_name"), QStringLiteral("Pz")}}}});
    NSSnsInfoPtr profile;
    QuelboLoginViewController::Links links;
    // Captures the finished profile in a variable instead of opening a screen; its arrival is the
    // sign that the flow has run to its end.
    links.showFinishedProfile = [&](NSSnsInfoPtr info) { profile = info; };
    QuelboLoginViewController partner(links);
    // Hands the redirect address straight to the load hook, so no page has to load. The id and the
    // token travel in its query.
    partner.shouldStartLoadWithRequest(QUrl(server().url(QStringLiteral("/web/thirdOpenApiToken?user_id=p-9&openapi_token=t"))));
    ASSERT_TRUE(until([&] { return profile != nullptr; }));
    const auto reg = lastCallTo(QStringLiteral("reg"));
    EXPECT_EQ(reg.parameter(QStringLiteral("thirdpartyAccount")), QStringLiteral("p-9"));
    EXPECT_EQ(lastCallTo(QStringLiteral("auth")).parameter(QStringLiteral("username")), QStringLiteral("p-9"));
}

// ---- password reset

TEST_F(BindingScreensTest, PasswordResetIsACodeThenANewPassword)
{
    // A fixed clock keeps the success message on screen until the test advances the time itself,
    // which the check on the notification near the end relies on.
    platform::Clock::setNow(QDateTime(QDate(2026, 5, 1), QTime(8, 0), Qt::UTC));
    auto *reset = new ResetPasswordViewController;
    reset->option = 1; // the old "send me my password" path resets through a code too
    present(reset);
    png(QStringLiteral("ResetPasswordViewController"));
    struct Case { QString number; QString message; };
    // Three blanks count as an empty number, and 15412345678 is refused although it has eleven
    // digits, so length alone does not decide the format.
    const Case refusals[] = {{QStringLiteral("   "), QStringLiteral("请输入手机号码")}, {QStringLiteral("15412345678"), QStringLiteral("手机号码格式不正确")}};
    for (const Case &c : refusals) {
        type(reset->phoneField(), c.number);
        click(reset->sendButton());
        EXPECT_EQ(lastMessage(reset), c.message);
    }
    answer(QStringLiteral("sendValidateCode"), ok());
    type(reset->phoneField(), kNumber);
    click(reset->sendButton());
    ASSERT_TRUE(until([&] { return topAs<ResetAuthCodeViewController>() != nullptr; }));
    EXPECT_EQ(lastCallTo(QStringLiteral("sendValidateCode")).parameter(QStringLiteral("unique")), QStringLiteral("2"));
    EXPECT_EQ(callsTo(QStringLiteral("requestPasswordByPhone")), 0) << "no password goes by SMS";
    auto *code = topAs<ResetAuthCodeViewController>();

    answer(QStringLiteral("checkValidateCode"), failure(1004, QStringLiteral("验证码已过期")));
    type(code->codeField(), QStringLiteral("123456"));
    trigger(code->nextItem());
    ASSERT_TRUE(until([&] { return lastMessage(code) == QStringLiteral("验证码已过期"); }));
    answer(QStringLiteral("checkValidateCode"), ok());
    // The same code is sent again after the expired reply; the screen stays usable and needs no
    // retyping.
    trigger(code->nextItem());
    ASSERT_TRUE(until([&] { return topAs<SetNewPasswordViewController>() != nullptr; }));
    auto *password = topAs<SetNewPasswordViewController>();

    struct Rule { QString first, second, message; };
    // Each row stops at a different check, and their order shows too. In the first two rows the
    // entries also differ from each other, yet the length message appears: 5 characters in the
    // first field, then 17 in the second. Only with two valid lengths is the mismatch reported.
    const Rule rules[] = {
        {QStringLiteral("12345"), QStringLiteral("123456"), QStringLiteral("请输入6~16位的密码")},
        {QStringLiteral("123456"), QString(17, u'1'), QStringLiteral("请输入6~16位的新密码")},
        {QStringLiteral("123456"), QStringLiteral("654321"), QStringLiteral("两次输入的密码不相同")},
    };
    for (const Rule &r : rules) {
        password->passwordField()->setText(r.first);
        password->repeatField()->setText(r.second);
        trigger(password->doneItem());
        EXPECT_EQ(lastMessage(password), r.message);
    }
    // All three refusals were made on the screen itself; the server was not asked to change
    // anything.
    EXPECT_EQ(callsTo(QStringLiteral("editpasswd")), 0);
    png(QStringLiteral("SetNewPasswordViewController-mismatch"));

    std::optional<DidEditNewPasswordNote> note;
    // The subscription is registered under this object. It is declared after note, which the
    // callback writes to, and so is destroyed before it.
    QObject noteOwner;
    platform::NotificationCenter::defaultCenter().observe<DidEditNewPasswordNote>(
        &noteOwner, [&](const DidEditNewPasswordNote &n) { note = n; });
    answer(QStringLiteral("editpasswd"), ok({{QStringLiteral("authCode"), QStringLiteral("fresh")}}));
    // Sixteen is the upper limit, one below the 17 characters refused above.
    const QString sixteen(16, u'k');
    password->passwordField()->setText(sixteen);
    password->repeatField()->setText(sixteen);
    trigger(password->doneItem());
    ASSERT_TRUE(until([&] { return lastMessage(password) == KRLocalizedString(QStringLiteral("modify_success")); }));
    // The new password must travel in the request body; the two checks that follow look at the
    // body and at the query separately.
    const auto edit = lastCallTo(QStringLiteral("editpasswd"));
    EXPECT_EQ(edit.bodyValue(QStringLiteral("newPwd")), sixteen) << "sixteen characters are accepted";
    EXPECT_FALSE(edit.queryValue(QStringLiteral("newPwd")).has_value()) << "no password in the URL";
    // This has to be checked before the clock moves, because the advance below ends the message
    // and releases the notification.
    EXPECT_FALSE(note) << "told only once the message has gone";
    platform::Clock::advance(2);
    settle();
    ASSERT_TRUE(note);
    EXPECT_EQ(note->newAuthCode, QStringLiteral("fresh"));
    EXPECT_EQ(presentedTop(), root) << "the reset flow closed";
}
