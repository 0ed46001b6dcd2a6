/*
 * Walks the sign-up screens as a user would, from the login container through phone number, code
 * and account name to the profile, with the server's replies set by the test. A reply is set with
 * answer() before the tap that needs it, and until() then waits for the next screen, a message or
 * a call count. The first test goes the whole way; the others open one screen or part of the walk
 * and try refusals, server errors and retries. Where cases share a loop, the screen is dismissed
 * before the next is presented, so no state carries over from one case's screen.
 */
#include "Account/Screens/Views/AccountScreensFixture.h"

#include "Controls/Buttons/KRButton.h"
#include "Account/Screens/QuelboLoginViewController.h"
#include "Account/Screens/Views/AuthCodeViewController.h"
#include "Account/Screens/Views/FinishedProfileViewController.h"
#include "Account/Screens/Views/LoginChoiceViews.h"
#include "Account/Screens/Views/LoginViewController.h"
#include "Account/Screens/Views/PlatformSignInViewController.h"
#include "Account/Screens/Views/QXLoginViews.h"
#include "Account/Screens/Views/RegisterViewController.h"
#include "Platform/Device/SecureStore.h"

#include <QLabel>

namespace {

// Eleven digits starting with 139, a prefix the account rule accepts, so the send button comes on
// as soon as it is typed.
const QString kNumber = QStringLiteral("13912345678");

} // namespace

// Adds a shortcut through the first screens for tests that begin at the account name.
class SignUpScreensTest : public AccountScreensTest
{
protected:
    // The sign-up as far as the account name screen, from the login container's bar button.
    PlatformSignInViewController *walkToAccountName()
    {
        LoginViewController *container = LoginViewController::popOutLogInViewController();
        settle();
        EXPECT_NE(container, nullptr);
        trigger(container->navigationItem()->rightBarButtonItem());
        auto *registration = topAs<RegisterViewController>();
        EXPECT_NE(registration, nullptr);
        // The helper returns a value, so it can't use ASSERT macros, which need a void function.
        // It records the failure, returns null, and leaves the caller to stop with its own ASSERT.
        if (!registration)
            return nullptr;
        // checkResult 2 lets the registration go on, where 1 means the number already has an
        // account. The username in the reply is later offered as the account name.
        answer(QStringLiteral("checkThirdpartyAccount"), ok({{QStringLiteral("checkResult"), 2}, {QStringLiteral("username"), QStringLiteral("walker01")}}));
        answer(QStringLiteral("sendValidateCodeBindPhone"), ok());
        answer(QStringLiteral("checkValidateCode"), ok());
        type(registration->phoneField(), kNumber);
        click(registration->sendButton());
        // The code screen appears only after both the number check and the code request have been
        // answered, so the wait spans two calls.
        EXPECT_TRUE(until([&] { return topAs<AuthCodeViewController>() != nullptr; }));
        auto *code = topAs<AuthCodeViewController>();
        if (!code)
            return nullptr;
        type(code->codeField(), QStringLiteral("123456"));
        trigger(code->nextItem());
        EXPECT_TRUE(until([&] { return topAs<PlatformSignInViewController>() != nullptr; }));
        return topAs<PlatformSignInViewController>();
    }
};

// The full path, with the state of each screen checked before it is left.
TEST_F(SignUpScreensTest, ANewUserRegistersVerifiesNamesTheAccountCompletesTheProfileAndIsLoggedIn)
{
    LoginViewController *container = LoginViewController::popOutLogInViewController();
    settle();
    png(QStringLiteral("LoginViewController"));
    trigger(container->navigationItem()->rightBarButtonItem());
    auto *registration = topAs<RegisterViewController>();
    ASSERT_NE(registration, nullptr);
    // With no number typed there is nothing to send, so the button starts disabled.
    EXPECT_FALSE(registration->sendButton()->isEnabled());
    type(registration->phoneField(), kNumber);
    EXPECT_TRUE(registration->sendButton()->isEnabled());
    png(QStringLiteral("RegisterViewController"));

    answer(QStringLiteral("checkThirdpartyAccount"), ok({{QStringLiteral("checkResult"), 2}, {QStringLiteral("username"), QStringLiteral("walker01")}}));
    answer(QStringLiteral("sendValidateCodeBindPhone"), ok());
    click(registration->sendButton());
    ASSERT_TRUE(until([&] { return topAs<AuthCodeViewController>() != nullptr; }));
    auto *code = topAs<AuthCodeViewController>();
    // The registration hands its context on to the code screen: type 0, the suggested name, and
    // the number shown in the text.
    EXPECT_EQ(code->authCodeType, 0u);
    EXPECT_EQ(code->userName, QStringLiteral("walker01"));
    EXPECT_TRUE(code->infoLabel()->text().contains(kNumber));
    // The countdown is already running when the screen opens, since the registration has just had
    // a code sent.
    EXPECT_EQ(code->resendButton()->text(), QStringLiteral("重新获取(60)"));
    EXPECT_FALSE(code->resendButton()->isEnabled());
    EXPECT_EQ(lastCallTo(QStringLiteral("sendValidateCodeBindPhone")).parameter(QStringLiteral("mobileNumber")), kNumber);
    png(QStringLiteral("AuthCodeViewController"));

    answer(QStringLiteral("checkValidateCode"), ok());
    type(code->codeField(), QStringLiteral("12345"));
    // Next needs all six characters: five leave it off, the sixth turns it on.
    EXPECT_FALSE(code->nextItem()->isEnabled()) << "five characters";
    type(code->codeField(), QStringLiteral("123456"));
    EXPECT_TRUE(code->nextItem()->isEnabled());
    trigger(code->nextItem());
    ASSERT_TRUE(until([&] { return topAs<PlatformSignInViewController>() != nullptr; }));
    auto *signIn = topAs<PlatformSignInViewController>();
    // The verified phone number travels on as a third-party account of type 4, and it is sent
    // under that name in the registration below.
    EXPECT_EQ(signIn->accountType, 4u);
    EXPECT_EQ(signIn->thirdPartyAccount, kNumber);
    EXPECT_EQ(signIn->nameField()->text(), QStringLiteral("walker01"));
    EXPECT_EQ(signIn->passwordField()->echoMode(), QLineEdit::Password) << "secure from the start";
    png(QStringLiteral("PlatformSignInViewController"));

    // One tap on sign-in makes both calls, first the registration and then the login, so both
    // replies must be in place.
    answer(QStringLiteral("reg"), ok());
    answer(QStringLiteral("auth"), loginReply(77, QStringLiteral("walker01")));
    type(signIn->passwordField(), QStringLiteral("trail-42"));
    click(signIn->signInButton());
    ASSERT_TRUE(until([&] { return topAs<FinishedProfileViewController>() != nullptr; }));
    EXPECT_TRUE(AccountManager::hasLoggedIn());
    // The uid comes from the login reply, which shows that the login, and not just the
    // registration, was taken in.
    EXPECT_EQ(AccountManager::loggedInUserInfo()->uid, 77);
    const auto reg = lastCallTo(QStringLiteral("reg"));
    EXPECT_EQ(reg.bodyValue(QStringLiteral("passWord")), QStringLiteral("trail-42")) << "the password goes in the body";
    EXPECT_EQ(reg.bodyValue(QStringLiteral("thirdpartyAccount")), kNumber);
    EXPECT_FALSE(reg.bodyValue(QStringLiteral("phone")).has_value()) << "a phone registration sends no extra phone";
    EXPECT_FALSE(AccountManager::accountPassword().has_value()) << "no password is kept after the login";

    auto *profile = topAs<FinishedProfileViewController>();
    EXPECT_EQ(profile->genderRow()->checkBoxControl()->selectedIndex(), 1) << "female at first";
    png(QStringLiteral("FinishedProfileViewController"));
    answer(QStringLiteral("modifyUserProperty"), ok());
    int profileNotes = 0;
    platform::NotificationCenter::defaultCenter().addObserver(kDidChangeUserProfileNote, nullptr,
                                                              [&](const platform::Notification &) { ++profileNotes; });
    type(profile->nicknameField(), QStringLiteral("Hiker"));
    // The gender sent is the selected index plus one: index 0 goes out as "gender=1", and the
    // untouched index 1 goes out as "gender=2" in the tests further down.
    profile->genderRow()->checkBoxControl()->setSelectedIndex(0);
    trigger(profile->doneItem());
    ASSERT_TRUE(until([&] { return profileNotes == 1; }));
    settle();
    // The three properties go in a single value joined by "||". picId is 0 because no picture was
    // picked.
    EXPECT_EQ(lastCallTo(QStringLiteral("modifyUserProperty")).parameter(QStringLiteral("value")),
              QStringLiteral("nickName=Hiker||gender=1||picId=0"));
    // The local user info has to match what was sent, without another login.
    EXPECT_EQ(AccountManager::loggedInUserInfo()->nickName, QStringLiteral("Hiker"));
    EXPECT_EQ(AccountManager::loggedInUserInfo()->gender, 1);
    EXPECT_EQ(presentedTop(), root) << "the whole login flow has closed";
}

// A failure at either call must end the spinner, show the server's text and leave the number ready
// to be sent again.
TEST_F(SignUpScreensTest, ServerErrorsAtEachStepAreShownAndLeaveTheScreenUsable)
{
    struct Case { QString path; int code; QString message; const char *why; };
    const Case cases[] = {
        {QStringLiteral("checkThirdpartyAccount"), 1500, QStringLiteral("服务器繁忙"), "the number check"},
        {QStringLiteral("sendValidateCodeBindPhone"), 1201, QStringLiteral("短信发送过于频繁"), "the code request"},
    };
    for (const Case &c : cases) {
        auto *registration = present(new RegisterViewController);
        answer(QStringLiteral("checkThirdpartyAccount"), ok({{QStringLiteral("checkResult"), 2}}));
        answer(QStringLiteral("sendValidateCodeBindPhone"), ok());
        // Both calls are set to succeed first, and this replaces the reply for the one under test.
        // In the second case the number check therefore passes and only the code request fails.
        answer(c.path, failure(c.code, c.message));
        type(registration->phoneField(), kNumber);
        click(registration->sendButton());
        ASSERT_TRUE(until([&] { return lastMessage(registration) == c.message; })) << c.why;
        EXPECT_FALSE(isLoading(registration)) << c.why;
        EXPECT_EQ(topScreen(), registration) << c.why;
        EXPECT_TRUE(registration->sendButton()->isEnabled()) << c.why;
        root->dismissViewController(false);
        settle();
    }
}

// A reply can succeed and still carry a result the screen has no path for. It must then stop with
// a message and ask for no code.
TEST_F(SignUpScreensTest, ACheckResultOtherThanOneOrTwoShowsAnErrorAndClearsTheSpinner)
{
    auto *registration = present(new RegisterViewController);
    answer(QStringLiteral("checkThirdpartyAccount"), ok({{QStringLiteral("checkResult"), 0}}));
    type(registration->phoneField(), kNumber);
    click(registration->sendButton());
    ASSERT_TRUE(until([&] { return !isLoading(registration); }));
    EXPECT_FALSE(lastMessage(registration).isEmpty());
    EXPECT_EQ(callsTo(QStringLiteral("sendValidateCodeBindPhone")), 0);
    EXPECT_EQ(topScreen(), registration);
}

// checkResult 1 ends the registration: after the alert the user is back on the login container,
// with the number already filled in.
TEST_F(SignUpScreensTest, ANumberThatIsAnAccountGoesBackToThePhoneLogin)
{
    LoginViewController *container = LoginViewController::popOutLogInViewController();
    settle();
    trigger(container->navigationItem()->rightBarButtonItem());
    auto *registration = topAs<RegisterViewController>();
    ASSERT_NE(registration, nullptr);
    answer(QStringLiteral("checkThirdpartyAccount"), ok({{QStringLiteral("checkResult"), 1}}));
    // The phone login asks for its code through a different call from the registration, so this
    // one needs its own reply.
    answer(QStringLiteral("sendValidateCodeNoBusi"), ok());
    type(registration->phoneField(), kNumber);
    click(registration->sendButton());
    ASSERT_TRUE(until([&] { return presentedAlert() != nullptr; }));
    EXPECT_TRUE(presentedAlert()->message().contains(kNumber));
    png(QStringLiteral("RegisterViewController-accountExists"));
    tapAlertButton(0);
    ASSERT_TRUE(until([&] { return topScreen() == container; }));
    EXPECT_TRUE(container->isShowingPhoneLogin());
    EXPECT_EQ(container->phoneLoginView()->textField1()->text(), kNumber);
    // No tap comes between the alert and this request; going back is enough to send it, and it
    // must go out exactly once.
    ASSERT_TRUE(until([&] { return callsTo(QStringLiteral("sendValidateCodeNoBusi")) == 1; })) << "the code is asked for at once";
}

TEST_F(SignUpScreensTest, TheTermsMustStayAcceptedAndTheNumberFollowsTheAccountRule)
{
    auto *registration = present(new RegisterViewController);
    struct Case { QString number; bool enabled; const char *why; };
    // Length alone is not enough: 154 and 160 have eleven digits and are refused for their prefix,
    // while the 139 number fails only when it is a digit short.
    const Case cases[] = {
        {QStringLiteral("15412345678"), false, "154 is no mobile prefix"},
        {QStringLiteral("16012345678"), false, "16 is not taken by the account server"},
        {QStringLiteral("1391234567"), false, "ten digits"},
        {QStringLiteral("13912345678"), true, "139"},
        {QStringLiteral("18912345678"), true, "189"},
    };
    for (const Case &c : cases) {
        type(registration->phoneField(), c.number);
        EXPECT_EQ(registration->sendButton()->isEnabled(), c.enabled) << c.why;
    }
    // The last case left a valid number in the field, so the button is still enabled. Unticking
    // the terms doesn't disable it; the refusal comes as an alert on the tap. Keep an accepted
    // number last in the table, or this tap does nothing.
    click(registration->agreementRow()->checkButton());
    click(registration->sendButton());
    ASSERT_NE(presentedAlert(), nullptr);
    EXPECT_EQ(presentedAlert()->message(), KRLocalizedString(QStringLiteral("protocal_accept")));
    tapAlertButton(0);
    EXPECT_EQ(server().requests().size(), 0) << "nothing is sent without the terms";
}

// Both failures leave the typed code in place and the next button on, so the user can correct it
// or try again.
TEST_F(SignUpScreensTest, WrongAndExpiredCodesShowTheServersTextAndKeepTheCode)
{
    struct Case { int code; QString message; };
    const Case cases[] = {{1003, QStringLiteral("验证码错误")}, {1004, QStringLiteral("验证码已过期，请重新获取")}};
    for (const Case &c : cases) {
        // The screen is opened directly, without the registration before it, so the test supplies
        // the phone number itself.
        auto *code = new AuthCodeViewController;
        code->phoneNumber = kNumber;
        present(code);
        answer(QStringLiteral("checkValidateCode"), failure(c.code, c.message));
        type(code->codeField(), QStringLiteral("654321"));
        trigger(code->nextItem());
        ASSERT_TRUE(until([&] { return lastMessage(code) == c.message; }));
        EXPECT_FALSE(isLoading(code));
        EXPECT_TRUE(code->nextItem()->isEnabled());
        EXPECT_EQ(code->codeField()->text(), QStringLiteral("654321"));
        EXPECT_EQ(topScreen(), code);
        root->dismissViewController(false);
        settle();
    }
}

TEST_F(SignUpScreensTest, TheCodeScreenCountsDownAndResendsOnlyAfterwards)
{
    // The clock is fixed before the screen is made, so the countdown starts from a known moment
    // and moves only through advance().
    platform::Clock::setNow(QDateTime(QDate(2026, 5, 1), QTime(8, 0), Qt::UTC));
    auto *code = new AuthCodeViewController;
    code->phoneNumber = kNumber;
    present(code);
    // 59 of the 60 seconds have gone, leaving 1 on the label with the button still off. The next
    // second brings it to zero, and the label loses its number.
    platform::Clock::advance(59);
    settle();
    EXPECT_EQ(code->resendButton()->text(), QStringLiteral("重新获取(1)"));
    EXPECT_FALSE(code->resendButton()->isEnabled());
    platform::Clock::advance(1);
    settle();
    EXPECT_EQ(code->resendButton()->text(), QStringLiteral("重新获取"));
    ASSERT_TRUE(code->resendButton()->isEnabled());
    png(QStringLiteral("AuthCodeViewController-resend"));

    answer(QStringLiteral("sendValidateCode"), failure(1201, QStringLiteral("发送过于频繁")));
    click(code->resendButton());
    // The request is awaited first and the spinner second. Waiting only for the spinner to be gone
    // could succeed before the request had started.
    ASSERT_TRUE(until([&] { return callsTo(QStringLiteral("sendValidateCode")) == 1; }));
    ASSERT_TRUE(until([&] { return !isLoading(code); }));
    // A resend goes through sendValidateCode with "unique" set to 1, not through the call the
    // registration used for the first code.
    EXPECT_EQ(lastCallTo(QStringLiteral("sendValidateCode")).parameter(QStringLiteral("unique")), QStringLiteral("1"));
    EXPECT_TRUE(code->resendButton()->isEnabled()) << "a failed request does not restart the countdown";

    answer(QStringLiteral("sendValidateCode"), ok());
    click(code->resendButton());
    // Only a successful resend starts the wait over, and it starts again from the full 60.
    ASSERT_TRUE(until([&] { return !code->resendButton()->isEnabled(); }));
    EXPECT_EQ(code->resendButton()->text(), QStringLiteral("重新获取(60)"));
}

// The name is measured by width, from 4 to 20, where a Chinese character counts 2: two of them
// make 4 and ten make 20, both just inside. "12345678" has a good length but is refused for being
// all digits. An empty refusal in the table means the name is accepted.
TEST_F(SignUpScreensTest, AccountNameRules)
{
    struct Case { QString name; QString refusal; const char *why; };
    const Case cases[] = {
        {QStringLiteral("abc"), QStringLiteral("请输入4-20位字符的用户名"), "three letters"},
        {QString(21, u'a'), QStringLiteral("请输入4-20位字符的用户名"), "21 letters"},
        {QStringLiteral("12345678"), QStringLiteral("用户名不能为纯数字"), "digits only"},
        {QStringLiteral("山水"), QString(), "two Chinese characters measure 4"},
        {QStringLiteral("ab cd"), QString(), "a space is kept"},
        {QString(10, QChar(0x5C71)), QString(), "ten Chinese characters measure 20"},
    };
    for (const Case &c : cases) {
        auto *signIn = present(new PlatformSignInViewController);
        // Requests of the case before are dropped, so the counts of "reg" below belong to this
        // name alone.
        server().clearRequests();
        // Even an accepted name gets an error from the server. That keeps every case on this
        // screen and nobody logged in for the next one.
        answer(QStringLiteral("reg"), failure(1010, QStringLiteral("用户名已存在")));
        type(signIn->nameField(), c.name);
        type(signIn->passwordField(), QStringLiteral("secret1"));
        click(signIn->signInButton());
        if (c.refusal.isEmpty()) {
            ASSERT_TRUE(until([&] { return callsTo(QStringLiteral("reg")) == 1; })) << c.why;
            // The name is sent exactly as typed, including the space in "ab cd".
            EXPECT_EQ(lastCallTo(QStringLiteral("reg")).bodyValue(QStringLiteral("userName")), c.name) << c.why;
            ASSERT_TRUE(until([&] { return lastMessage(signIn) == QStringLiteral("用户名已存在"); })) << "a taken name: " << c.why;
            EXPECT_FALSE(AccountManager::hasLoggedIn());
        } else {
            // The refusal is decided on the device, so the alert is there straight after the tap
            // and no wait is needed.
            ASSERT_NE(presentedAlert(), nullptr) << c.why;
            EXPECT_EQ(presentedAlert()->message(), c.refusal) << c.why;
            tapAlertButton(0);
            EXPECT_EQ(callsTo(QStringLiteral("reg")), 0) << c.why;
        }
        root->dismissViewController(false);
        settle();
    }
}

// The two limits work differently: a password that is too short keeps the button off, while one
// that is too long can't be entered at all.
TEST_F(SignUpScreensTest, APasswordOutsideSixToSixteenKeepsSignInOffAndTheShowButtonRevealsIt)
{
    auto *signIn = present(new PlatformSignInViewController);
    type(signIn->nameField(), QStringLiteral("walker01"));
    type(signIn->passwordField(), QStringLiteral("12345"));
    EXPECT_FALSE(signIn->signInButton()->isEnabled());
    type(signIn->passwordField(), QStringLiteral("123456"));
    EXPECT_TRUE(signIn->signInButton()->isEnabled());
    type(signIn->passwordField(), QString(17, u'x'));
    // Of the 17 characters typed the field keeps 16, so the upper limit holds without a message.
    EXPECT_EQ(signIn->passwordField()->text().size(), 16);
    click(signIn->secretButton());
    EXPECT_EQ(signIn->passwordField()->echoMode(), QLineEdit::Normal);
    click(signIn->secretButton());
    EXPECT_EQ(signIn->passwordField()->echoMode(), QLineEdit::Password);
}

// Registration and login are two calls behind one button. Once the first has succeeded, a retry
// must skip it, because the account already exists on the server.
TEST_F(SignUpScreensTest, AFailedLoginAfterRegistrationRetriesTheLoginOnly)
{
    PlatformSignInViewController *signIn = walkToAccountName();
    ASSERT_NE(signIn, nullptr);
    answer(QStringLiteral("reg"), ok());
    answer(QStringLiteral("auth"), failure(1500, QStringLiteral("服务器繁忙")));
    type(signIn->passwordField(), QStringLiteral("trail-42"));
    click(signIn->signInButton());
    ASSERT_TRUE(until([&] { return lastMessage(signIn) == QStringLiteral("服务器繁忙"); }));
    EXPECT_FALSE(isLoading(signIn));
    // This flag carries the progress between taps: it is set although the login failed, and the
    // second tap goes straight to the login.
    EXPECT_TRUE(signIn->hasRegistered());

    answer(QStringLiteral("auth"), loginReply(77, QStringLiteral("walker01")));
    click(signIn->signInButton());
    ASSERT_TRUE(until([&] { return topAs<FinishedProfileViewController>() != nullptr; }));
    EXPECT_EQ(callsTo(QStringLiteral("reg")), 1) << "the account is not registered twice";
    // One failed login and one good one, against a single registration.
    EXPECT_EQ(callsTo(QStringLiteral("auth")), 2);
    EXPECT_EQ(lastCallTo(QStringLiteral("auth")).bodyValue(QStringLiteral("username")), QStringLiteral("walker01"));
}

// A picture that could not be uploaded must stop the save, because picId 0 would be stored as if
// none had been picked.
TEST_F(SignUpScreensTest, AFailedAvatarUploadIsReportedAndNothingIsSentAsPictureZero)
{
    logIn();
    auto *profile = present(new FinishedProfileViewController);
    QImage avatar(60, 60, QImage::Format_RGB32);
    avatar.fill(Qt::darkGreen);
    // The picture is a real file in the test's home directory, since the screen is given paths and
    // not images.
    const QString path = QDir(home()).filePath(QStringLiteral("avatar.png"));
    ASSERT_TRUE(avatar.save(path));
    profile->didFinishImagePick({path});
    server().route("POST", QStringLiteral("/f/upfile"),
                   [](const testing_support::HttpRequestRecord &) { return testing_support::HttpResponse::text("", "text/plain", 500); });
    // This reply would succeed, so if the screen went on after the failed upload the call would be
    // counted below.
    answer(QStringLiteral("modifyUserProperty"), ok());
    type(profile->nicknameField(), QStringLiteral("Hiker"));
    trigger(profile->doneItem());
    // Both conditions are needed: the upload has reached the server, and the spinner has ended
    // after it.
    ASSERT_TRUE(until([&] { return !isLoading(profile) && callsTo(QStringLiteral("f/upfile")) == 1; }));
    settle();
    EXPECT_FALSE(lastMessage(profile).isEmpty());
    EXPECT_EQ(callsTo(QStringLiteral("modifyUserProperty")), 0);
    EXPECT_TRUE(profile->doneItem()->isEnabled());
    EXPECT_EQ(topScreen(), profile);
    png(QStringLiteral("FinishedProfileViewController-uploadFailed"));

    // The upload now works. The picture is not picked again, so the second tap must still have it
    // and upload it anew.
    server().serveUploads(QStringLiteral("/f/upfile"));
    trigger(profile->doneItem());
    ASSERT_TRUE(until([&] { return callsTo(QStringLiteral("modifyUserProperty")) == 1; }));
    const QString value = lastCallTo(QStringLiteral("modifyUserProperty")).parameter(QStringLiteral("value")).value_or(QString());
    // The id is given out by the upload, so only the part before it is fixed. Gender is 2 because
    // the row was left alone.
    EXPECT_TRUE(value.startsWith(QStringLiteral("nickName=Hiker||gender=2||picId="))) << value.toStdString();
    EXPECT_FALSE(value.endsWith(QStringLiteral("picId=0")));
}

// With nothing typed, the nickname sent is the account name "walker". The refusal that follows
// must not close the screen.
TEST_F(SignUpScreensTest, ABlankNicknameBecomesTheAccountNameAndAServerErrorKeepsTheScreen)
{
    logIn();
    auto *profile = present(new FinishedProfileViewController);
    answer(QStringLiteral("modifyUserProperty"), failure(1500, QStringLiteral("修改失败")));
    trigger(profile->doneItem());
    ASSERT_TRUE(until([&] { return lastMessage(profile) == QStringLiteral("修改失败"); }));
    EXPECT_EQ(lastCallTo(QStringLiteral("modifyUserProperty")).parameter(QStringLiteral("value")),
              QStringLiteral("nickName=walker||gender=2||picId=0"));
    EXPECT_TRUE(profile->doneItem()->isEnabled());
    EXPECT_EQ(topScreen(), profile);
}
