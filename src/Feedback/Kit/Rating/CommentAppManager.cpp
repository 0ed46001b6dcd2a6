/*
 * Shows the rating prompt, as a card in a popup or as an alert over the top-most screen, and opens
 * the store's review page. Counting launches, laying out the card and composing the link are left
 * to CommentAppLogic; this side supplies the defaults, the application version and the configured
 * store values. gotoCommentForApp() builds the link from storeHost() and storeId() and passes it
 * to openStoreUrl(), which tells the user when nothing opens it.
 */
#include "Feedback/Kit/Rating/CommentAppManager.h"

#include "Base/Navigation/AppNavigation.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Popups/QXPopupView.h"
#include "Core/Setting/ServiceConfiguration.h"
#include "Core/Setting/SettingManager.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"
#include "Feedback/Logic/Rating/CommentAppLogic.h"
#include "Feedback/Screens/Rating/CommentAppView.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcCommentAppConditions)

namespace {

platform::ViewController *commentAppTopScreen()
{
    if (AppNavigation *navigation = AppNavigation::current())
        if (platform::ViewController *top = navigation->currentTopPresentedViewController())
            return top;
    platform::Window *window = platform::Window::keyWindow();
    platform::ViewController *top = window ? window->rootViewController() : nullptr;
    // The walk stops below a screen that is being dismissed, since an alert presented over it
    // would go away with it.
    while (top && top->presentedViewController() && !top->presentedViewController()->isBeingDismissed())
        top = top->presentedViewController();
    return top;
}

} // namespace

// The question and the counting are one call, so it belongs once in each launch.
bool CommentAppManager::checkIfNeedShowCommentAleartView()
{
    // The build version of the running application.
    return CommentAppLogic::countLaunch(platform::UserDefaults::standardUserDefaults(),
                                        SettingManager::defaultManager(), QCoreApplication::applicationVersion());
}

QXPopupView *CommentAppManager::showCommentViewInView(QWidget *view)
{
    if (!view)
        return nullptr;
    // The card is sized from the whole window even when view is a smaller part of it.
    const QWidget *screen = view->window() ? view->window() : view;
    auto *popup = new QXPopupView;
    popup->setLockTap(true);
    popup->setBackgroundType(QXPopupView::Dimmed);
    auto *card = new CommentAppView(
        CommentAppLogic::cardFrame(screen->width(), CommentAppView::logoSize()).toRect());
    popup->setContentView(card);
    popup->showWithInView(view, true, QXPopupView::Drop);
    return popup;
}

void CommentAppManager::showCommentAleartViewWithDelegate(std::function<void(int buttonIndex)> delegate)
{
    // Without a screen the delegate is dropped uncalled, so callers must not wait for its answer.
    platform::ViewController *top = commentAppTopScreen();
    if (!top)
        return;
    const QString name = QGuiApplication::applicationDisplayName();
    // The button order is part of the contract: "去评价" comes second and is the index 1 that
    // delegates test for.
    ViewControllerProgress::showMessageWithTitle(top, KRLocalizedString(QStringLiteral("去给'%@'打分吧！")).replace(QStringLiteral("%@"), name),
                                                 KRLocalizedString(QStringLiteral("您的评价对我们很重要")),
                                                 std::move(delegate), KRLocalizedString(QStringLiteral("稍后评价")),
                                                 KRLocalizedString(QStringLiteral("去评价")));
}

void CommentAppManager::showCommentViewByType(qint64, qint64)
{
    // Prompts after particular actions were planned on CommentAppConditionsManager; none is made.
}

void CommentAppManager::gotoCommentForApp()
{
    // The result can be ignored because openStoreUrl() has already shown the failure message.
    openStoreUrl(reviewUrl());
}

QString CommentAppManager::storeHost()
{
    // Just the host is used; a scheme, port or path in the setting is dropped. A bare host name
    // without a scheme parses as a path, has an empty host and so gives the built-in one.
    const QUrl base(ServiceConfiguration::value(QStringLiteral("appStore.baseUrl")));
    return base.host().isEmpty() ? QString::fromLatin1(kDefaultStoreHost) : base.host();
}

QString CommentAppManager::storeId()
{
    const QString id = ServiceConfiguration::value(QStringLiteral("appStore.appId"));
    return id.isEmpty() ? QString::fromLatin1(kDefaultStoreId) : id;
}

QUrl CommentAppManager::reviewUrl()
{
    return CommentAppLogic::reviewUrl(storeHost(), storeId());
}

bool CommentAppManager::openStoreUrl(const QUrl &url)
{
    // An invalid link is not handed to the desktop and takes the same failure path as one that
    // nothing opens.
    if (url.isValid() && platform::Application::sharedApplication().openURL(url))
        return true;
    // The scheme alone: a store link's query names the product, which the log need not hold.
    qCInfo(lcCommentAppConditions).noquote() << "no handler opened the store link of scheme" << url.scheme();
    // With no key window there is nowhere to show the message, and the false result is the sole
    // sign to the caller.
    if (platform::Window *window = platform::Window::keyWindow())
        ViewProgress::showMessage(window, storeNotAvailableMessage());
    return false;
}

QString CommentAppManager::storeNotAvailableMessage()
{
    return KRLocalizedString(QStringLiteral("应用商店不可用"));
}
