#include "Platform/Device/WebView.h"

#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QUuid>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEngineHttpRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

#include <unistd.h>

Q_LOGGING_CATEGORY(lcWebView, "pendari.platform.webview")

namespace platform {

namespace {

WebNavigationType navigationTypeOf(QWebEnginePage::NavigationType type)
{
    switch (type) {
    case QWebEnginePage::NavigationTypeLinkClicked: return WebNavigationType::LinkClicked;
    case QWebEnginePage::NavigationTypeTyped: return WebNavigationType::Typed;
    case QWebEnginePage::NavigationTypeFormSubmitted: return WebNavigationType::FormSubmitted;
    case QWebEnginePage::NavigationTypeBackForward: return WebNavigationType::BackForward;
    case QWebEnginePage::NavigationTypeReload: return WebNavigationType::Reload;
    case QWebEnginePage::NavigationTypeRedirect: return WebNavigationType::Redirect;
    default: return WebNavigationType::Other;
    }
}

// One profile for the process, kept in memory only: nothing a page stores outlives the run.
QWebEngineProfile *sharedProfile()
{
    static QPointer<QWebEngineProfile> profile;
    if (!profile) {
        profile = new QWebEngineProfile(QCoreApplication::instance());
        profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    }
    return profile;
}

// The agent the defaults name, for the pages made from now on (the profile is shared, so a
// view made earlier sends it from its next request).
void applyUserAgent(QWebEngineProfile *profile)
{
    const QString agent = UserDefaults::standardUserDefaults().stringForKey(WebView::userAgentDefaultsKey());
    if (!agent.isEmpty() && profile->httpUserAgent() != agent)
        profile->setHttpUserAgent(agent);
}

void appendFlag(QByteArray &flags, const char *flag)
{
    if (flags.contains(flag))
        return;
    if (!flags.isEmpty())
        flags.append(' ');
    flags.append(flag);
}

} // namespace

class WebView::Page : public QWebEnginePage
{
public:
    Page(QWebEngineProfile *profile, WebView *owner) : QWebEnginePage(profile, owner), m_owner(owner) {}

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override
    {
        WebNavigation navigation;
        navigation.url = url;
        navigation.type = navigationTypeOf(type);
        navigation.isMainFrame = isMainFrame;
        navigation.sourceUrl = this->url();
        // The mark rides as the fragment; the link goes on without it.
        if (!m_owner->m_linkMark.isEmpty() && url.fragment() == m_owner->m_linkMark) {
            navigation.url.setFragment(QString());
            navigation.fromMainDocumentLink = true;
        }
        navigation.text = m_owner->linkText(navigation.url);
        return m_owner->askDelegate(navigation);
    }

private:
    WebView *m_owner;
};

// Asked by the engine about every request of the page before it leaves (on the main thread).
class WebView::LocalOnlyInterceptor : public QWebEngineUrlRequestInterceptor
{
public:
    LocalOnlyInterceptor(WebView *owner) : QWebEngineUrlRequestInterceptor(owner), m_owner(owner) {}

    void interceptRequest(QWebEngineUrlRequestInfo &info) override
    {
        const QString root = m_owner ? m_owner->m_localRoot : QString();
        if (root.isEmpty() || isFileBelow(info.requestUrl(), root))
            return;
        info.block(true);
        const QUrl url = info.requestUrl();
        qCInfo(lcWebView).noquote() << "a package page's" << (url.scheme().isEmpty() ? QStringLiteral("scheme-less") : url.scheme())
                                    << "request refused";
        QPointer<WebView> owner = m_owner;
        QMetaObject::invokeMethod(
            m_owner, [owner, url] {
                if (owner)
                    emit owner->requestBlocked(url);
            },
            Qt::QueuedConnection);
    }

private:
    QPointer<WebView> m_owner;
};

void WebView::prepareProcessEnvironment()
{
    // The engine shares its GL contexts with the widgets; only settable before the application.
    if (!QCoreApplication::instance())
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (::geteuid() != 0)
        return;
    // The engine refuses to start its sandbox as root; nothing else can run it there.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    appendFlag(flags, "--disable-gpu");
    appendFlag(flags, "--no-sandbox");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
    qputenv("QT_QUICK_BACKEND", "software");
}

QString WebView::systemUserAgent()
{
    // A profile of its own: the shared one may send the application's agent already.
    const QWebEngineProfile probe;
    return probe.httpUserAgent();
}

WebView::WebView(QWidget *parent)
    : QWidget(parent)
{
    m_view = new QWebEngineView(this);
    applyUserAgent(sharedProfile());
    m_page = new Page(sharedProfile(), this);
    m_view->setPage(m_page);
    // Links with schemes the engine does not know (the application's own commands among them)
    // reach the delegate too, with or without a tap; it decides, and the engine never opens
    // one by itself after a refusal.
    m_page->settings()->setUnknownUrlSchemePolicy(QWebEngineSettings::AllowAllUnknownUrlSchemes);
    // A failed load is the delegate's to show, as on the phone; the engine's own English error
    // page would otherwise replace whatever the delegate loads in answer.
    m_page->settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    // A document of local content (an HTML text shown, a file) reads no file and calls no
    // server: nothing on the device can be lifted into a page.
    m_page->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    m_page->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    m_linkMark = QStringLiteral("pendari-link-") + QUuid::createUuid().toString(QUuid::Id128);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);

    connect(m_page, &QWebEnginePage::titleChanged, this, [this] {
        if (m_delegate)
            m_delegate->webViewTitleChanged(*this);
    });
    connect(m_page, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo &info) {
        switch (info.status()) {
        case QWebEngineLoadingInfo::LoadStartedStatus:
            onLoadStarted();
            break;
        case QWebEngineLoadingInfo::LoadSucceededStatus:
            onLoadFinished(true, 0, QString(), false);
            break;
        case QWebEngineLoadingInfo::LoadStoppedStatus:
            onLoadFinished(false, kCancelledErrorCode, info.errorString(), true);
            break;
        case QWebEngineLoadingInfo::LoadFailedStatus:
            onLoadFinished(false, info.errorCode() == 0 ? -1 : info.errorCode(), info.errorString(), false);
            break;
        }
    });
}

WebView::~WebView()
{
    Dispatch::cancel(m_timeoutPerform);
    m_delegate = nullptr;
    // The view lets go of the page, then the page goes (before its profile).
    delete m_view;
    m_view = nullptr;
    delete m_page;
}

bool WebView::isFileBelow(const QUrl &url, const QString &root)
{
    if (!url.isLocalFile() || root.isEmpty())
        return false;
    // Canonical paths: "..", doubled separators and links out of the folder all resolve first.
    const QString folder = QFileInfo(root).canonicalFilePath();
    const QString file = QFileInfo(url.toLocalFile()).canonicalFilePath();
    return !folder.isEmpty() && !file.isEmpty() && file.startsWith(folder + QLatin1Char('/'));
}

void WebView::setLocalContentRoot(const QString &root)
{
    m_localRoot = root;
    // The package's own pictures and pages are files; the interceptor keeps out all others.
    m_page->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, !root.isEmpty());
    if (!root.isEmpty() && !m_interceptor) {
        m_interceptor = new LocalOnlyInterceptor(this);
        m_page->setUrlRequestInterceptor(m_interceptor);
    }
}

void WebView::setScalesPageToFit(bool scales)
{
    m_scalesPageToFit = scales;
    // Pages are laid out for the view's width; without fitting they keep their own zoom.
    m_view->setZoomFactor(1.0);
}

// The page's anchors hand their links over percent-encoded after the scheme, so that a link
// whose authority is no host ("x://a=1&b=2") survives the engine's URL type; runs in its own
// world, out of the page's reach, on the main frame only. The mark it adds tells a link of
// the main document from one a script or another frame sends: neither can read it.
void WebView::setWholeLinkSchemes(const QStringList &schemes)
{
    m_wholeLinkSchemes.clear();
    for (const QString &scheme : schemes)
        m_wholeLinkSchemes.append(scheme.toLower());
    QWebEngineScriptCollection &scripts = m_page->scripts();
    for (const QWebEngineScript &old : scripts.find(QStringLiteral("pendari-whole-links")))
        scripts.remove(old);
    if (m_wholeLinkSchemes.isEmpty())
        return;
    QString list;
    for (const QString &scheme : std::as_const(m_wholeLinkSchemes))
        list += (list.isEmpty() ? QString() : QStringLiteral(",")) + QLatin1Char('"') + scheme + QLatin1Char('"');
    QWebEngineScript script;
    script.setName(QStringLiteral("pendari-whole-links"));
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setRunsOnSubFrames(false);
    script.setSourceCode(QStringLiteral(R"JS((function () {
  var schemes = [%1];
  window.addEventListener('click', function (event) {
    var target = event.target;
    var link = target && target.closest ? target.closest('a[href]') : null;
    if (!link) return;
    var href = link.getAttribute('href') || '';
    var colon = href.indexOf(':');
    if (colon <= 0) return;
    var scheme = href.substring(0, colon).toLowerCase();
    if (schemes.indexOf(scheme) < 0) return;
    event.preventDefault();
    event.stopPropagation();
    window.location.href = scheme + ':' + encodeURIComponent(href.substring(colon + 1)) + '#%2';
  }, true);
})();)JS").arg(list, m_linkMark));
    scripts.insert(script);
}

QString WebView::linkText(const QUrl &url) const
{
    if (!url.isValid())
        return QString();
    const QString scheme = url.scheme().toLower();
    if (m_wholeLinkSchemes.contains(scheme) && url.host().isEmpty()) {
        const QString rest = url.path(QUrl::FullyDecoded);
        if (rest.startsWith(QLatin1String("//")))
            return scheme + QLatin1Char(':') + rest;
    }
    return url.toString();
}

bool WebView::askDelegate(const WebNavigation &navigation)
{
    if (!m_delegate)
        return true;
    return m_delegate->shouldStartLoadWithRequest(*this, navigation);
}

void WebView::loadRequest(const QUrl &url, bool ignoreCache, double timeoutSeconds)
{
    m_requested = url;
    if (ignoreCache) {
        // This load alone asks the network. Emptying the profile's cache instead runs beside the
        // load inside the engine, and a load begun while it runs can wait on it for good.
        QWebEngineHttpRequest request(url);
        request.setHeader(QByteArrayLiteral("Cache-Control"), QByteArrayLiteral("no-cache"));
        request.setHeader(QByteArrayLiteral("Pragma"), QByteArrayLiteral("no-cache"));
        m_view->load(request);
    } else {
        m_view->load(url);
    }
    armTimeout(timeoutSeconds);
}

void WebView::loadHTMLString(const QString &html, const QUrl &baseUrl)
{
    m_requested = baseUrl.isEmpty() ? QUrl(QStringLiteral("about:blank")) : baseUrl;
    m_view->setHtml(html, baseUrl);
    armTimeout(0);
}

void WebView::armTimeout(double seconds)
{
    Dispatch::cancel(m_timeoutPerform);
    m_timeoutPerform = 0;
    const quint64 serial = ++m_loadSerial;
    if (seconds <= 0)
        return;
    QPointer<WebView> self(this);
    m_timeoutPerform = Dispatch::after(seconds, [self, serial] {
        if (!self || self->m_loadSerial != serial || !self->m_loading)
            return;
        self->m_timeoutPerform = 0;
        // Stopping reports a cancelled load; the delegate hears of the timeout instead.
        self->m_loading = false;
        WebViewDelegate *delegate = self->m_delegate;
        self->m_page->triggerAction(QWebEnginePage::Stop);
        if (delegate)
            delegate->didFailLoadWithError(*self, kTimedOutErrorCode, QStringLiteral("The request timed out."));
    }, this);
}

void WebView::onLoadStarted()
{
    m_loading = true;
    if (m_delegate)
        m_delegate->webViewDidStartLoad(*this);
}

void WebView::onLoadFinished(bool ok, int code, const QString &description, bool stopped)
{
    if (!m_loading && stopped)
        return; // the stop that ends a timed-out load, already reported
    m_loading = false;
    Dispatch::cancel(m_timeoutPerform);
    m_timeoutPerform = 0;
    if (!m_delegate)
        return;
    if (ok)
        m_delegate->webViewDidFinishLoad(*this);
    else
        m_delegate->didFailLoadWithError(*this, code, description);
}

QUrl WebView::url() const
{
    return m_page->url();
}

QString WebView::title() const
{
    // The engine falls back to the address when a document has no title of its own.
    const QString title = m_page->title();
    if (title == m_page->url().toString() || title == m_page->url().toString(QUrl::RemoveScheme).mid(2))
        return {};
    return title;
}

bool WebView::canGoBack() const
{
    return m_page->history()->canGoBack();
}

void WebView::goBack()
{
    m_page->triggerAction(QWebEnginePage::Back);
}

void WebView::reload()
{
    m_page->triggerAction(QWebEnginePage::Reload);
}

void WebView::stopLoading()
{
    m_page->triggerAction(QWebEnginePage::Stop);
}

void WebView::evaluateJavaScript(const QString &script, std::function<void(const QString &)> completion)
{
    evaluateInWorld(script, QWebEngineScript::MainWorld, std::move(completion));
}

void WebView::evaluateJavaScriptOutOfPageReach(const QString &script, std::function<void(const QString &)> completion)
{
    evaluateInWorld(script, QWebEngineScript::ApplicationWorld, std::move(completion));
}

void WebView::evaluateInWorld(const QString &script, quint32 world, std::function<void(const QString &)> completion)
{
    QPointer<WebView> self(this);
    m_page->runJavaScript(script, world, [self, completion](const QVariant &result) {
        if (!self || !completion)
            return;
        if (!result.isValid() || result.isNull())
            completion(QString());
        else if (result.typeId() == QMetaType::Bool)
            completion(result.toBool() ? QStringLiteral("true") : QStringLiteral("false"));
        else
            completion(result.toString());
    });
}

} // namespace platform
