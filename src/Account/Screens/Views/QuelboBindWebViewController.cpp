#include "Account/Screens/Views/QuelboBindWebViewController.h"

#include "Account/Screens/QuelboLoginViewController.h"
#include "Account/Screens/Views/AccountScreenKit.h"
#include "Account/Screens/Views/FinishedProfileViewController.h"
#include "Platform/Device/WebView.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/NavigationController.h"
#include "Outings/Services/SideService/OutingsHttpHelper.h"

#include <QPointer>

QuelboBindWebViewController::QuelboBindWebViewController(QObject *parent)
    : QWebViewController(QString(), false, parent)
{
    QPointer<QuelboBindWebViewController> self(this);
    QuelboLoginViewController::Links links;
    links.openUrl = [self](const QUrl &url) {
        if (self)
            self->openUrl(url);
    };
    links.hideWebView = [self] {
        if (self && self->webView())
            self->webView()->hide();
    };
    links.ask = [self](const QString &title, const QString &cancel, const QString &other, std::function<void(int)> done) {
        if (!self)
            return;
        auto *alert = new platform::AlertController(QString(), title, platform::AlertController::Style::Alert);
        alert->addAction({cancel, platform::AlertAction::Style::Cancel, {}});
        alert->addAction({other, platform::AlertAction::Style::Default, {}});
        alert->setCompletion(std::move(done));
        self->presentViewController(alert, true);
    };
    links.showMessage = [self](const QString &text) {
        if (self)
            AccountScreenKit::showText(self->view(), text);
    };
    links.loading = [self](bool shown, const QString &text) {
        if (!self)
            return;
        if (shown)
            AccountScreenKit::showSpinner(self->view(), text);
        else
            AccountScreenKit::hideSpinner(self->view());
    };
    links.showFinishedProfile = [self](NSSnsInfoPtr info) {
        if (!self || !self->navigationController())
            return;
        auto *profile = new FinishedProfileViewController;
        profile->snsInfo = std::move(info);
        self->navigationController()->pushViewController(profile, true);
    };
    links.requestQuilboUserInfo = [](const QString &token, qint64 uid, const QString &customerId,
                                     std::function<void(QuilboUserDtoPtr)> done) {
        OutingsHttpHelper::outingReqQuilboUserInfo(token, uid, customerId,
                                                   [done = std::move(done)](qint32, const QString &, QuilboUserDtoPtr partner) {
                                                       if (done)
                                                           done(std::move(partner));
                                                   });
    };
    links.close = [self] {
        if (self)
            self->dismissSelfAnimated();
    };
    m_binding = new QuelboLoginViewController(std::move(links));
    m_binding->setParent(this);
}

QuelboBindWebViewController::~QuelboBindWebViewController() = default;

void QuelboBindWebViewController::viewDidLoad()
{
    QWebViewController::viewDidLoad();
    setTitle(KRLocalizedString(QStringLiteral("枫屿")));
    // The binding logic starts with its own load: it asks the server for the partner's page.
    m_binding->loadViewIfNeeded();
}

bool QuelboBindWebViewController::shouldStartLoadWithRequest(platform::WebView &webView, const platform::WebNavigation &navigation)
{
    if (!m_binding->shouldStartLoadWithRequest(navigation.url))
        return false;
    return QWebViewController::shouldStartLoadWithRequest(webView, navigation);
}
