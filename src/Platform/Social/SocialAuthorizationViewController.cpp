/*
 * Shows a sign-in page in a web view and reports how it ends through signals. An address given
 * before the view exists is kept and loaded once the view is there; from then on navigations pass
 * through a filter that stops the redirect address and reports it once. The redirect's contents
 * are not checked here, and dismissing the screen is left to the receiver.
 */
#include "Platform/Social/SocialAuthorizationViewController.h"

#include "Platform/Foundation/Localization.h"

namespace platform {

SocialAuthorizationViewController::SocialAuthorizationViewController(const QString &title, const QUrl &redirectUri,
                                                                     QObject *parent)
    : ViewController(parent), m_redirectUri(redirectUri)
{
    setTitle(title);
}

BarButtonItem *SocialAuthorizationViewController::cancelButtonItem()
{
    // Made on first use and then reused, so callers share one item; the controller is its parent.
    if (!m_cancel) {
        m_cancel = new BarButtonItem(KRLocalizedString(QStringLiteral("取消")), BarButtonItem::Style::Plain,
                                     [this](BarButtonItem *) { emit cancelRequested(); }, this);
    }
    return m_cancel;
}

void SocialAuthorizationViewController::loadAuthorizePage(const QUrl &url)
{
    m_pending = url;
    if (m_webView)
        m_webView->loadRequest(url, false, kLoadTimeoutSeconds);
}

void SocialAuthorizationViewController::loadView()
{
    m_webView = new WebView;
    m_webView->setDelegate(this);
    setView(m_webView);
}

void SocialAuthorizationViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    navigationItem()->setLeftBarButtonItem(cancelButtonItem());
    if (m_pending.isValid())
        m_webView->loadRequest(m_pending, false, kLoadTimeoutSeconds);
}

bool SocialAuthorizationViewController::isRedirect(const QUrl &url) const
{
    // Compared without query and fragment: the platform appends the code and state there.
    const auto bare = QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::StripTrailingSlash;
    // With a redirect address ending in /cb, a navigation to /cb/?code=1 matches and one to
    // /cb/next does not.
    return url.adjusted(bare) == m_redirectUri.adjusted(bare);
}

bool SocialAuthorizationViewController::shouldStartLoadWithRequest(WebView &, const WebNavigation &navigation)
{
    if (!isRedirect(navigation.url))
        return true;
    // The page may reach the address more than once (a script after a server redirect).
    if (!m_redirected) {
        m_redirected = true;
        emit redirected(navigation.url);
    }
    return false;
}

void SocialAuthorizationViewController::didFailLoadWithError(WebView &, int code, const QString &)
{
    // After a first finished load or the redirect, a failure concerns a later navigation; a
    // cancelled load is no failure either.
    if (!m_loaded && !m_redirected && code != WebView::kCancelledErrorCode)
        emit loadFailed();
}

} // namespace platform
