#pragma once

#include "Platform/Device/WebView.h"
#include "Platform/UI/ViewController.h"

#include <QUrl>

namespace platform {

// The platform's sign-in page with a cancel button. The navigation to the redirect address
// never loads: it is handed to whoever runs the login, which reads the code from it.
class SocialAuthorizationViewController : public ViewController, private WebViewDelegate
{
    Q_OBJECT
public:
    SocialAuthorizationViewController(const QString &title, const QUrl &redirectUri, QObject *parent = nullptr);

    // Loads when the view is there (at once when it already is).
    void loadAuthorizePage(const QUrl &url);

    WebView *webView() const { return m_webView; }
    BarButtonItem *cancelButtonItem();

    // How long the sign-in page may take to load before the login gives up.
    static constexpr double kLoadTimeoutSeconds = 60;

signals:
    void redirected(const QUrl &url);
    void cancelRequested();
    // The sign-in page itself could not be loaded (not a later page the user went to).
    void loadFailed();

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    bool shouldStartLoadWithRequest(WebView &, const WebNavigation &navigation) override;
    void webViewDidFinishLoad(WebView &) override { m_loaded = true; }
    void didFailLoadWithError(WebView &, int code, const QString &) override;
    bool isRedirect(const QUrl &url) const;

    QUrl m_redirectUri;
    QUrl m_pending;
    WebView *m_webView = nullptr;
    BarButtonItem *m_cancel = nullptr;
    bool m_redirected = false;
    bool m_loaded = false;
};

} // namespace platform
