/*
 * Puts the handlers behind the account routes: each one creates a screen, sets it up, shows it,
 * and turns what the screen reports into the caller's callback. The phone and binding screens
 * report through a delegate, so a small relay object stands between the two and is owned by the
 * screen. The login screen has no such report, and its result is taken from a notification
 * instead. AccountRoutes::install() fills the shared route group in four steps, and has to run
 * before a screen follows one of these routes.
 */
#include "Account/AccountRoutes.h"

#include "Controls/Screens/RouteSupport.h"
#include "Account/Services/LoginManager.h"
#include "Account/Screens/Views/BindPhoneViewController.h"
#include "Account/Screens/Views/BindThirdPartiesViewController.h"
#include "Account/Screens/Views/LoginViewController.h"
#include "Account/Screens/Views/QuelboBindWebViewController.h"
#include "Account/Screens/Views/ResetPasswordViewController.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Shared.h"
#include "Platform/UI/NavigationController.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

namespace {

// Hands the binding screen's report to whoever opened it; it goes with the screen.
class PhoneBindingRelay : public QObject, public BindPhoneViewControllerDelegate
{
public:
    // The screen becomes the QObject parent and deletes the relay with itself. That is why the
    // routes can create one with a bare new and keep no pointer.
    PhoneBindingRelay(BindPhoneViewController *screen, std::function<void(bool bound)> done)
        : QObject(screen), m_done(std::move(done))
    {
        screen->setDelegate(this);
    }

    // Only the outcome is passed on, as `bound`; the number in the last argument is dropped.
    // Callers that need it go through PhoneCheckRelay.
    void bindPhoneViewController(BindPhoneViewController *, bool finished, const QString &) override
    {
        if (m_done)
            m_done(finished);
    }

private:
    std::function<void(bool)> m_done;
};

// Hands the code check's report, with the checked number, to whoever opened it.
class PhoneCheckRelay : public QObject, public BindPhoneViewControllerDelegate
{
public:
    PhoneCheckRelay(BindPhoneViewController *screen, std::function<void(bool, const QString &)> done)
        : QObject(screen), m_done(std::move(done))
    {
        screen->setDelegate(this);
    }

    void bindPhoneViewController(BindPhoneViewController *, bool finished, const QString &phoneNumber) override
    {
        // The number is handed over even when `finished` is false, so the caller has to look at
        // the flag first. An empty callback is allowed.
        if (m_done)
            m_done(finished, phoneNumber);
    }

private:
    std::function<void(bool, const QString &)> m_done;
};

} // namespace

// The login, the password reset and the phone binding.
static void installAccountRoutes(AccountRoutes &routes)
{
    routes.openLogin.install([] { LoginViewController::popOutLogInViewController(); });
    routes.openLoginForResult.install([](std::function<void()> loggedIn) {
        LoginViewController *container = LoginViewController::popOutLogInViewController();
        // Without a container there is nothing to observe and `loggedIn` is never called. Without
        // a callback the login screen still opens, and no observer is added.
        if (!container || !loggedIn)
            return;
        // The container reports nothing itself: the login it made is the one applied while it
        // is still on screen, and the observation ends with it.
        auto told = std::make_shared<bool>(false);
        const QPointer<LoginViewController> shown(container);
        platform::NotificationCenter::defaultCenter().addObserver(
            container, kDidFinishLogBusinessHandleNote, nullptr, [told, shown, loggedIn](const platform::Notification &) {
                // The login counts only while the container's navigation stack is presented and
                // not on its way out. If the user closes the screen and a login is applied during
                // the dismissal, the caller hears nothing.
                const platform::ViewController *stack = shown ? shown->navigationController() : nullptr;
                if (!stack || !stack->presentingViewController() || stack->isBeingDismissed() || *told)
                    return;
                *told = true;
                // The flag is set before this call, so a second note can't queue the callback
                // again.
                platform::Dispatch::runOnMain(loggedIn);
            });
    });
    routes.openPasswordReset.install([](platform::ViewController *from) {
        routes::present(from, new ResetPasswordViewController);
    });
    routes.openPhoneBinding.install([](platform::ViewController *from, const QString &phone, const QString &hint,
                                       std::function<void(bool bound)> done) {
        auto *binding = new BindPhoneViewController;
        binding->authCodeType = 1;
        binding->toVerifyPhoneNum = phone;
        binding->remainMsg = hint;
        // Attached before the screen is presented, so no report can come ahead of its receiver.
        new PhoneBindingRelay(binding, std::move(done));
        routes::present(from, binding);
    });
    routes.openPhoneChange.install([](platform::ViewController *from, const QString &current,
                                      std::function<void(bool bound, const QString &phone)> done) {
        // The same screen and code type as the plain binding, but the phone field isn't prefilled:
        // the user has to enter a new number, and `current` appears only in the hint.
        auto *binding = new BindPhoneViewController;
        binding->authCodeType = 1;
        binding->naviTitle = KRLocalizedString(QStringLiteral("更换手机"));
        // The number goes in after the translation, so a translated text may place it anywhere.
        // With `current` = "123" the hint reads "…手机号码123,请输入…".
        binding->remainMsg = KRLocalizedString(QStringLiteral("您现在已经绑定了手机号码%@,请输入新的手机号码")).replace(QStringLiteral("%@"), current);
        new PhoneCheckRelay(binding, std::move(done));
        routes::present(from, binding);
    });
}

// The partner community binding that the comment lists ask for.
static void installPartnerBindingRoutes(AccountRoutes &routes)
{
    routes.presentPartnerBinding.install([](platform::ViewController *from) {
        routes::present(from, new QuelboBindWebViewController);
    });
}

// The phone check of the outing sign-up form.
static void installSignUpPhoneCheckRoutes(AccountRoutes &routes)
{
    routes.presentOutingPhoneCheck.install([](platform::ViewController *from, const QString &phone, int codeType,
                                              std::function<void(bool, const QString &)> done) {
        auto *screen = new BindPhoneViewController;
        // Passed on without a range check, so callers must keep to the three code types listed at
        // the route's declaration.
        screen->authCodeType = quint32(codeType);
        screen->toVerifyPhoneNum = phone;
        new PhoneCheckRelay(screen, std::move(done));
        routes::present(from, screen);
    });
}

namespace {

// Hands the binding list's changes to the route's caller; lives as long as the list.
class AccountBindingListener : public QObject, public BindThirdPartiesViewControllerDelegate
{
public:
    AccountBindingListener(std::function<void()> changed, QObject *parent) : QObject(parent), m_changed(std::move(changed)) {}
    // Each report calls `changed`, whatever its flag and type say; the caller learns that
    // something was reported, not what.
    void thirdPartiesViewController(BindThirdPartiesViewController *, bool, quint32) override
    {
        if (m_changed)
            m_changed();
    }

private:
    std::function<void()> m_changed;
};

} // namespace

// The account binding of the me page.
static void installAccountBindingRoutes(AccountRoutes &routes)
{
    routes.openAccountBinding.install([](platform::ViewController *from, std::function<void()> changed) {
        auto *binding = new BindThirdPartiesViewController;
        binding->setTitle(KRLocalizedString(QStringLiteral("账号绑定")));
        // The list is the listener's parent, so the callback and what it captured are freed with
        // the screen.
        binding->setDelegate(new AccountBindingListener(std::move(changed), binding));
        routes::pushWithoutTabBar(from, binding);
    });
}

AccountRoutes &AccountRoutes::shared()
{
    return platform::Shared<AccountRoutes>::instance();
}

void AccountRoutes::install()
{
    AccountRoutes &routes = shared();
    installAccountRoutes(routes);
    installPartnerBindingRoutes(routes);
    installSignUpPhoneCheckRoutes(routes);
    installAccountBindingRoutes(routes);
}
