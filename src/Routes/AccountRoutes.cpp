#include "Routes/RouteGroups.h"

#include "Base/Navigation/AppRoutes.h"
#include "Core/Account/LoginManager.h"
#include "Core/Account/Views/BindPhoneViewController.h"
#include "Core/Account/Views/LoginViewController.h"
#include "Core/Account/Views/ResetPasswordViewController.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/NavigationController.h"
#include "Routes/RouteSupport.h"

#include <QObject>
#include <QPointer>

#include <memory>

namespace {

// Hands the binding screen's report to whoever opened it; it goes with the screen.
class PhoneBindingRelay : public QObject, public BindPhoneViewControllerDelegate
{
public:
    PhoneBindingRelay(BindPhoneViewController *screen, std::function<void(bool bound)> done)
        : QObject(screen), m_done(std::move(done))
    {
        screen->setDelegate(this);
    }

    void bindPhoneViewController(BindPhoneViewController *, bool finished, const QString &) override
    {
        if (m_done)
            m_done(finished);
    }

private:
    std::function<void(bool)> m_done;
};

} // namespace

// The user home, team, outing and feed screens are not here yet; their routes stay pending.
void installAccountRoutes(AppRoutes &routes)
{
    routes.openLogin.install([] { LoginViewController::popOutLogInViewController(); });
    routes.openLoginForResult.install([](std::function<void()> loggedIn) {
        LoginViewController *container = LoginViewController::popOutLogInViewController();
        if (!container || !loggedIn)
            return;
        // The container reports nothing itself: the login it made is the one applied while it
        // is still on screen, and the observation ends with it.
        auto told = std::make_shared<bool>(false);
        const QPointer<LoginViewController> shown(container);
        platform::NotificationCenter::defaultCenter().addObserver(
            container, kDidFinishLogBusinessHandleNote, nullptr, [told, shown, loggedIn](const platform::Notification &) {
                const platform::ViewController *stack = shown ? shown->navigationController() : nullptr;
                if (!stack || !stack->presentingViewController() || stack->isBeingDismissed() || *told)
                    return;
                *told = true;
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
        new PhoneBindingRelay(binding, std::move(done));
        routes::present(from, binding);
    });
}
