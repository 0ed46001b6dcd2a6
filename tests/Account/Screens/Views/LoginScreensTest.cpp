/*
 * Drives the login screens from the first tap to the stored session: password login, phone login
 * with its countdown, repeated login, the entry screen at launch, and login through a social
 * platform. The tests put the account state in place first, then open a container or entry screen,
 * register the server's reply and operate the controls. They check three sides of the outcome: the
 * request that was sent, the state AccountManager holds, and the screen left on top. Several tests
 * also prove an absence, namely that no request goes out or that no stored password is filled in
 * or kept.
 */
#include "Account/Screens/Views/AccountScreensFixture.h"

#include "Controls/Buttons/TouchButton.h"
#include "Account/Services/AccountBusinessHandler.h"
#include "Account/Screens/Views/LoginControls.h"
#include "Account/Screens/Views/LoginViewController.h"
#include "Account/Screens/Views/QXLoginViews.h"
#include "Account/Screens/Views/ResetPasswordViewController.h"
#include "Messaging/Services/Socket/KorvaneIMSocketHandle.h"
#include "Platform/Device/SecureStore.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QLabel>

class LoginScreensTest : public AccountScreensTest
{
protected:
    // Leaves a remembered account behind: the user record alone, with no session code and no
    // logged-in flag.
    void storeUser(int accountType)
    {
        auto user = std::make_shared<KorvaIMPositionUserInfo>();
        user->uid = 42;
        user->userName = QStringLiteral("walker");
        user->phone = QStringLiteral("13912345678");
        user->accountType = accountType;
        AccountManager::saveLoggedUserInfo(user);
    }
};

TEST_F(LoginScreensTest, ThePasswordViewNeverFillsAStoredPasswordAndTheLoginKeepsNone)
{
    storeUser(0);
    // Stored before the screen opens, so an empty password field below shows that the value was
    // passed over, not that there was none.
    AccountManager::saveAccountPassword(QStringLiteral("left-by-an-old-version"));
    LoginViewController *container = LoginViewController::popOutLogInViewController();
    settle();
    QXNormalLoginView *view = container->normalLoginView();
    EXPECT_EQ(view->textField1()->text(), QStringLiteral("walker"));
    EXPECT_TRUE(view->textField2()->text().isEmpty());
    EXPECT_EQ(view->textField2()->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(view->loginButton()->isEnabled());

    // The reply has to be registered before the click that sends the request.
    answer(QStringLiteral("auth"), loginReply(42, QStringLiteral("walker")));
    type(view->textField2(), QStringLiteral("secret1"));
    EXPECT_TRUE(view->loginButton()->isEnabled());
    click(view->loginButton());
    ASSERT_TRUE(until([&] { return AccountManager::hasLoggedIn(); }));
    // The wait ends as soon as the login flag is set; work still queued, such as closing the
    // screen, is finished here.
    settle();
    EXPECT_EQ(lastCallTo(QStringLiteral("auth")).bodyValue(QStringLiteral("accountType")), QStringLiteral("0"));
    EXPECT_FALSE(AccountManager::accountPassword().has_value()) << "the stored copy is gone";
    // Looks at the raw item too, because accountPassword() could answer nothing while the secret
    // was still in the store.
    EXPECT_FALSE(platform::SecureStore::defaultStore().stringForItem(kUserLogPasswordItem).has_value());
    EXPECT_EQ(presentedTop(), root) << "the login closed its screen";
}

TEST_F(LoginScreensTest, PasswordViewInputRules)
{
    LoginViewController *container = LoginViewController::popOutLogInViewController();
    settle();
    QXNormalLoginView *view = container->normalLoginView();
    type(view->textField1(), QStringLiteral("   "));
    type(view->textField2(), QStringLiteral("x"));
    EXPECT_FALSE(view->loginButton()->isEnabled()) << "an account of blanks";
    // The order matters: the password is typed after the account, and the later edit of the
    // account to "walker2" is what must clear it.
    type(view->textField1(), QStringLiteral("walker"));
    type(view->textField2(), QStringLiteral("secret1"));
    type(view->textField1(), QStringLiteral("walker2"));
    EXPECT_TRUE(view->textField2()->text().isEmpty()) << "a new account empties the password";
    // Seventeen characters go in and the field keeps the first sixteen.
    type(view->textField2(), QString(17, u'p'));
    EXPECT_EQ(view->textField2()->text().size(), 16);

    struct Case { QString account; QString type; const char *why; };
    // The boundary lies between eight and nine digits: "12345678" is sent as type 0 and
    // "123456789" as type 4. "walker9" shows that a digit among letters does not make a phone
    // account.
    const Case cases[] = {
        {QStringLiteral("123456789"), QStringLiteral("4"), "nine digits are a phone account"},
        {QStringLiteral("12345678"), QStringLiteral("0"), "eight digits are a name"},
        {QStringLiteral("walker9"), QStringLiteral("0"), "a letter makes a name"},
    };
    // Each attempt is refused, so the screen stays open and one view can serve all three rows.
    answer(QStringLiteral("auth"), failure(1002, QStringLiteral("密码错误")));
    for (const Case &c : cases) {
        // The account comes first, since changing it empties the password field; in the other
        // order the login button would be disabled.
        type(view->textField1(), c.account);
        type(view->textField2(), QStringLiteral("secret1"));
        const int before = callsTo(QStringLiteral("auth"));
        click(view->loginButton());
        // Waits for the request to be counted and for the progress display to end. Going on after
        // the count alone would let the next row type while this reply was still being handled.
        ASSERT_TRUE(until([&] { return callsTo(QStringLiteral("auth")) == before + 1 && !ViewProgress::isLoading(view); })) << c.why;
        EXPECT_EQ(lastCallTo(QStringLiteral("auth")).bodyValue(QStringLiteral("accountType")), c.type) << c.why;
    }
    ASSERT_TRUE(until([&] { return testing_support::lastShownMessage(view) == QStringLiteral("密码错误"); }));
    EXPECT_FALSE(AccountManager::hasLoggedIn());
    png(QStringLiteral("QXNormalLoginView-error"));
}

TEST_F(LoginScreensTest, ThePhoneLoginSendsTheCodeCountsDownAndLogsIn)
{
    // Time is set by hand, so the countdown moves by the calls to advance() and not by how fast
    // the test runs.
    platform::Clock::setNow(QDateTime(QDate(2026, 5, 1), QTime(8, 0), Qt::UTC));
    LoginViewController *container = LoginViewController::popOutLogInViewController();
    settle();
    click(container->normalLoginView()->phoneLoginButton());
    ASSERT_TRUE(container->isShowingPhoneLogin());
    QXPhoneLoginView *view = container->phoneLoginView();

    struct Case { QString number; QString message; };
    // An empty number and one starting with 160 are turned down with different messages. The zero
    // count after the loop shows that both were stopped before a request was made.
    const Case refusals[] = {{QString(), QStringLiteral("请输入手机号码")}, {QStringLiteral("16012345678"), QStringLiteral("手机号码格式不正确")}};
    for (const Case &c : refusals) {
        type(view->textField1(), c.number);
        click(view->authCodeButton());
        EXPECT_EQ(testing_support::lastShownMessage(view), c.message);
    }
    EXPECT_EQ(callsTo(QStringLiteral("sendValidateCodeNoBusi")), 0);

    answer(QStringLiteral("sendValidateCodeNoBusi"), ok());
    type(view->textField1(), QStringLiteral("15512345678"));
    click(view->authCodeButton());
    // The disabled button is the sign that the reply came and the countdown began.
    ASSERT_TRUE(until([&] { return !view->authCodeButton()->isEnabled(); }));
    EXPECT_EQ(view->authCodeButton()->text(), QStringLiteral("重新获取(59)"));
    // From 59, 58 seconds leave 1 on the button, which is the last locked value. One more second
    // brings 0, and the button is enabled with its plain text instead of showing a zero.
    platform::Clock::advance(58);
    settle();
    EXPECT_EQ(view->authCodeButton()->text(), QStringLiteral("重新获取(1)"));
    png(QStringLiteral("QXPhoneLoginView-countdown"));
    platform::Clock::advance(1);
    settle();
    EXPECT_TRUE(view->authCodeButton()->isEnabled());
    EXPECT_EQ(view->authCodeButton()->text(), QStringLiteral("重新获取"));

    answer(QStringLiteral("phoneLogin"), loginReply(42, QStringLiteral("walker")));
    type(view->textField2(), QStringLiteral("123456"));
    click(view->loginButton());
    ASSERT_TRUE(until([&] { return AccountManager::hasLoggedIn(); }));
    settle();
    EXPECT_EQ(lastCallTo(QStringLiteral("phoneLogin")).bodyValue(QStringLiteral("validateCode")), QStringLiteral("123456"));
    // The reply gives no account type, so the 4 is the client's own record of a login by phone.
    EXPECT_EQ(AccountManager::loggedInUserInfo()->accountType, 4);
    EXPECT_EQ(presentedTop(), root);
}

TEST_F(LoginScreensTest, LoggingInAgainOpensTheLoginScreenForEveryAccountType)
{
    for (int type : {0, 2, 4, 6, 8, 11}) {
        storeUser(type);
        // Cleared in each pass, so the zero below speaks for this account type alone.
        server().clearRequests();
        LoginManager::reLogin();
        settle();
        auto *navigation = qobject_cast<platform::NavigationController *>(presentedTop());
        ASSERT_NE(navigation, nullptr) << "account type " << type;
        EXPECT_NE(dynamic_cast<LoginViewController *>(navigation->topViewController()), nullptr) << "account type " << type;
        EXPECT_EQ(callsTo(QStringLiteral("auth")), 0) << "nothing logs in behind the user's back, type " << type;
        // Without this the next pass would find the screen of the previous one and could not tell
        // whether reLogin() had opened anything.
        root->dismissViewController(false);
        settle();
    }
}

TEST_F(LoginScreensTest, TheLaunchOffersTheEntryScreenUntilAContainerWasShownAndSendsNoStoredPassword)
{
    // At this point nobody is stored and no container has been shown, which is the state that
    // brings up the entry screen.
    AccountBusinessHandler::logInStatusCheck();
    settle();
    auto *entry = topAs<QXMainLoginViewController>();
    ASSERT_NE(entry, nullptr);
    // For a height of 667 the top is 140, as the table in EntryScreenLayoutFollowsTheScreenHeight
    // has it.
    EXPECT_EQ(entry->logoView()->y(), QXMainLoginViewController::metricsForHeight(667).top);
    png(QStringLiteral("QXMainLoginViewController"));
    EXPECT_TRUE(entry->directlyEnterButton()->isVisible());
    EXPECT_FALSE(entry->directlyEnterButton()->currentTitle().isEmpty());
    EXPECT_GT(entry->directlyEnterButton()->width(), 0);
    click(entry->loginButton());
    ASSERT_NE(topAs<LoginViewController>(), nullptr);
    EXPECT_EQ(topAs<LoginViewController>()->navigationItem()->leftBarButtonItem(), nullptr)
        << "a pushed container has the back button, not cancel";
    // Removes the entry screen and the container pushed on it together. That a container was shown
    // is remembered past this, so the second check presents nothing.
    root->dismissViewController(false);
    settle();
    AccountBusinessHandler::logInStatusCheck();
    settle();
    EXPECT_EQ(presentedTop(), root) << "a container was shown in this run";

    storeUser(0);
    // Now the opposite state, a logged-in user with a password left in the store. The check must
    // remove the password without first trying it on the server.
    AccountManager::setHasLoggedIn(true);
    AccountManager::saveAccountPassword(QStringLiteral("old"));
    AccountBusinessHandler::logInStatusCheck();
    settle();
    EXPECT_EQ(callsTo(QStringLiteral("checkPassword")), 0);
    EXPECT_FALSE(AccountManager::accountPassword().has_value());
}

TEST_F(LoginScreensTest, EntryScreenLayoutFollowsTheScreenHeight)
{
    struct Case { int height; double top, gap; };
    // The values do not simply grow with the height: 736 gives 150 and 80, but 812 falls back to
    // 130 and 30. One gap number stands for both the button padding and the third-party position.
    const Case cases[] = {{480, 80, 30}, {568, 120, 40}, {667, 140, 60}, {736, 150, 80}, {812, 130, 30}};
    for (const Case &c : cases) {
        const auto metrics = QXMainLoginViewController::metricsForHeight(c.height);
        EXPECT_EQ(metrics.top, c.top) << c.height;
        EXPECT_EQ(metrics.buttonPadding, c.gap) << c.height;
        EXPECT_EQ(metrics.thirdPartYPos, c.gap) << c.height;
    }
}

TEST_F(LoginScreensTest, WithoutAPlatformKitOnlySinaShowsAndSaysThePlatformIsUnavailable)
{
    // The fixture gives app ids to all three platforms, so the absent qq and wechat buttons are
    // due to the missing provider and not to the records.
    auto *entry = new QXMainLoginViewController;
    present(entry);
    EXPECT_EQ(entry->thirdPartView()->qqButton(), nullptr);
    EXPECT_EQ(entry->thirdPartView()->wechatButton(), nullptr);
    QPushButton *sina = entry->thirdPartView()->sinaButton();
    ASSERT_NE(sina, nullptr);
    // One pixel of tolerance, as x is a whole number while the centre may be a half: widths of 375
    // and 40 give 167.5.
    EXPECT_NEAR(sina->x(), (entry->thirdPartView()->width() - sina->width()) / 2.0, 1.0) << "one button, centred";
    click(sina);
    ASSERT_TRUE(until([&] { return !testing_support::lastShownMessage(entry->view()).isEmpty(); }));
    EXPECT_EQ(testing_support::lastShownMessage(entry->view()), KRLocalizedString(QStringLiteral("该平台暂不可用")));
    EXPECT_EQ(callsTo(QStringLiteral("checkThirdpartyAccount")), 0);
    click(entry->directlyEnterButton());
    EXPECT_EQ(presentedTop(), root);
}

TEST_F(LoginScreensTest, APlatformWithoutAnAppIdOffersNoButtonEvenWithAKit)
{
    // This provider never calls back. Having one installed is enough for the platforms to count as
    // present, which leaves the app ids to decide.
    UserAccountHttpHelper::setSnsUserInfoProvider([](int, UserAccountHttpHelper::SnsUserInfoCallback) {});
    // Replaces the three records of the set-up: qq is there with an empty id, wechat has one, and
    // sina has no record. In the checks below 6, 2 and 8 stand for qq, sina and wechat.
    setOpenPlatformAppIds({{QStringLiteral("qq"), QString()}, {QStringLiteral("wechat"), QStringLiteral("wx-app")}});
    EXPECT_FALSE(SocialPlatforms::isAvailable(6)) << "a record with an empty app id";
    EXPECT_FALSE(SocialPlatforms::isAvailable(2)) << "no record at all";
    EXPECT_TRUE(SocialPlatforms::isAvailable(8));
    auto *entry = new QXMainLoginViewController;
    present(entry);
    EXPECT_EQ(entry->thirdPartView()->qqButton(), nullptr);
    EXPECT_NE(entry->thirdPartView()->wechatButton(), nullptr);
}

TEST_F(LoginScreensTest, ASocialAccountWithoutAPhoneGoesToPhoneBindingOverTheContainer)
{
    // Answers at once, inside the call, with both a uid and an openid so that the test can tell
    // which of them is carried on.
    UserAccountHttpHelper::setSnsUserInfoProvider([](int, UserAccountHttpHelper::SnsUserInfoCallback done) {
        done({{QStringLiteral("uid"), QStringLiteral("union-1")}, {QStringLiteral("openid"), QStringLiteral("open-1")},
              {QStringLiteral("name"), QStringLiteral("Hiker")}},
             0, QString());
    });
    // With a checkResult of 2 the login does not finish but moves to phone binding.
    answer(QStringLiteral("checkThirdpartyAccount"), ok({{QStringLiteral("checkResult"), 2}, {QStringLiteral("username"), QStringLiteral("hiker7")}}));
    LoginViewController *container = LoginViewController::popOutLogInViewController();
    settle();
    QPushButton *wechat = container->normalLoginView()->platformView()->wechatButton();
    ASSERT_NE(wechat, nullptr) << "a kit and a configured platform show the button";
    click(wechat);
    ASSERT_TRUE(until([&] { return topAs<BindPhoneViewController>() != nullptr; }));
    auto *bind = topAs<BindPhoneViewController>();
    EXPECT_EQ(bind->authCodeType, 4u);
    EXPECT_EQ(bind->accountType, 8);
    // The name comes from the server's reply, "hiker7", and not from the provider's "Hiker".
    EXPECT_EQ(bind->userName, QStringLiteral("hiker7"));
    // The openid ends up as the uid here, not the provider's "union-1".
    EXPECT_EQ(bind->snsInfo->uid, QStringLiteral("open-1"));
    auto *navigation = qobject_cast<platform::NavigationController *>(presentedTop());
    // The binding screen is pushed on the same navigation stack, so going back leads to the login
    // container.
    EXPECT_EQ(navigation->viewControllers().first(), container) << "the container stays below";
    EXPECT_EQ(lastCallTo(QStringLiteral("checkThirdpartyAccount")).parameter(QStringLiteral("accountType")), QStringLiteral("8"));
}
