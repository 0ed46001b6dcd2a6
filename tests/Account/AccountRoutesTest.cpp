// The routes into the account screens: the login screen that tells its caller of the login,
// the password reset, and the phone binding with its outcome.

#include "Account/Screens/Views/AccountScreensFixture.h"

#include "Navigation/Services/Routes/ScreenRoutes.h"
#include "Account/Screens/Views/BindPhoneViewController.h"
#include "Account/Screens/Views/LoginViewController.h"
#include "Account/Screens/Views/ResetPasswordViewController.h"
#include "Account/AccountRoutes.h"

// Installs the screen routes after the account fixture's own setup, so the tests can open screens
// through AccountRoutes instead of constructing them.
class AccountRoutesTest : public AccountScreensTest
{
protected:
    void SetUp() override
    {
        AccountScreensTest::SetUp();
        ScreenRoutes::install();
    }
};

TEST_F(AccountRoutesTest, TheLoginScreenTellsItsCallerOfTheLoginMadeThereOnce)
{
    // A counter rather than a flag, so that a callback still registered after the first login
    // would show up as 2.
    int told = 0;
    AccountRoutes::shared().openLoginForResult([&] { ++told; });
    ASSERT_NE(topAs<LoginViewController>(), nullptr);
    logIn();
    settle();
    EXPECT_EQ(told, 1);
    logIn();
    settle();
    EXPECT_EQ(told, 1) << "a later login is not this one's";

    // Left without a login: nothing is told.
    int leftTold = 0;
    AccountRoutes::shared().openLoginForResult([&] { ++leftTold; });
    LoginViewController *container = topAs<LoginViewController>();
    ASSERT_NE(container, nullptr);
    // Leaving by the bar button has to discard the waiting callback: the login that follows would
    // otherwise raise leftTold to 1.
    container->leftBarButtonClick();
    settle();
    logIn();
    settle();
    EXPECT_EQ(leftTold, 0);
}

TEST_F(AccountRoutesTest, PasswordResetAndPhoneBindingArePresentedInStacksOfTheirOwn)
{
    AccountRoutes::shared().openPasswordReset(root);
    auto *reset = topAs<ResetPasswordViewController>();
    ASSERT_NE(reset, nullptr);
    EXPECT_EQ(reset->option, 0u) << "the code flow";
    EXPECT_EQ(reset->navigationController()->viewControllers().size(), 1);
    // The reset stack is taken down without animation, so that the next topAs looks at the binding
    // screen and not at a leftover.
    root->dismissViewController(false);
    settle();

    // A list keeps the number of calls as well as their value: exactly one true is expected.
    QList<bool> outcomes;
    AccountRoutes::shared().openPhoneBinding(root, QStringLiteral("13912345678"), QStringLiteral("why a phone"),
                                         [&](bool bound) { outcomes.append(bound); });
    auto *binding = topAs<BindPhoneViewController>();
    ASSERT_NE(binding, nullptr);
    EXPECT_EQ(binding->authCodeType, 1u);
    EXPECT_EQ(binding->toVerifyPhoneNum, QStringLiteral("13912345678"));
    EXPECT_EQ(binding->remainMsg, QStringLiteral("why a phone"));
    // Calls the code screen's report directly, with a null sender, in place of entering a code; no
    // server reply is needed to reach the outcome.
    binding->authCodeViewController(nullptr, true, QStringLiteral("13912345678"));
    settle();
    EXPECT_EQ(outcomes, QList<bool>{true});
    EXPECT_EQ(presentedTop(), root) << "the binding closed itself";
}
