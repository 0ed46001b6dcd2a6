/*
 * Hands two callbacks to the services below: one opens the clear-cache screen, the other asks a
 * yes-or-no question. Both look up the topmost screen when they are called, not when they are
 * installed, so installing needs no window yet. With no screen to present over, the first logs a
 * warning and gives up, while the second still answers, with a no.
 */
#include "Settings/Screens/SettingsLinks.h"

#include "Controls/Screens/NavigationBarConfit.h"
#include "Account/Services/LoginManager.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Window.h"
#include "Settings/Screens/ClearCacheViewController.h"
#include "Core/Files/StorageCheckTool.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSettingsLinks, "pendari.settings.links")

namespace {

// Starts at the key window's root and follows the chain of presented screens to its end, so that a
// new screen goes over whatever is already shown. Null without a key window or a root.
platform::ViewController *topScreen()
{
    platform::Window *window = platform::Window::keyWindow();
    platform::ViewController *top = window ? window->rootViewController() : nullptr;
    while (top && top->presentedViewController())
        top = top->presentedViewController();
    return top;
}

} // namespace

void installSettingsLinks()
{
    StorageCheckTool::setCleanCacheOpener([] {
        platform::ViewController *top = topScreen();
        if (!top) {
            qCWarning(lcSettingsLinks) << "no screen to open the clear-cache screen over";
            return;
        }
        auto *screen = new ClearCacheViewController;
        screen->setTitle(KRLocalizedString(QString::fromUtf8("清除缓存")));
        screen->setStyle(platform::TableView::Style::Grouped);
        top->presentViewController(NavigationBarConfit::initWithRootViewController(screen, true), true);
    });
    LoginManager::setYesOrNoPresenter([](const QString &title, const QString &message, std::function<void(int)> done) {
        platform::ViewController *top = topScreen();
        if (!top) {
            // No answer is no consent.
            qCWarning(lcSettingsLinks) << "no screen to ask over";
            // 0 is the index of the "否" button below. The check is needed because calling an empty
            // std::function throws.
            if (done)
                done(0);
            return;
        }
        auto *alert = new platform::AlertController(title, message, platform::AlertController::Style::Alert);
        // The order of the two actions fixes the answer: the first is index 0, no, and the second
        // index 1, yes.
        alert->addAction({KRLocalizedString(QString::fromUtf8("否")), platform::AlertAction::Style::Cancel, {}});
        alert->addAction({KRLocalizedString(QString::fromUtf8("是")), platform::AlertAction::Style::Default, {}});
        alert->setCompletion(std::move(done));
        top->presentViewController(alert, true);
    });
}
