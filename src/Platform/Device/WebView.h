#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <functional>

class QWebEngineView;

namespace platform {

class WebView;

// How a navigation came about.
enum class WebNavigationType {
    LinkClicked = 0,
    FormSubmitted = 1,
    BackForward = 2,
    Reload = 3,
    FormResubmitted = 4,
    Other = 5,
    Typed = 6,    // asked for by the application (loadRequest, loadHTMLString)
    Redirect = 7, // a server or the page redirected a load
};

// One navigation the delegate is asked about before it goes ahead.
struct WebNavigation
{
    QUrl url;
    WebNavigationType type = WebNavigationType::Other;
    bool isMainFrame = true;
    // The document shown when the navigation was asked for: the page that asked, for a link
    // or a script in the main frame. Empty before the first page.
    QUrl sourceUrl;
    // The link as text, whole: for a link of a whole-link scheme whose authority is no host
    // (which QUrl cannot hold), as the page wrote it after its scheme; empty when the engine
    // could not hand it over.
    QString text;
    // A whole-link scheme's link that a tap (or click) on an anchor of the main frame's own
    // document opened; false for one a script or another frame sent.
    bool fromMainDocumentLink = false;
};

class WebViewDelegate
{
public:
    virtual ~WebViewDelegate() = default;
    // False keeps the navigation from happening (nothing is loaded).
    virtual bool shouldStartLoadWithRequest(WebView &, const WebNavigation &) { return true; }
    virtual void webViewDidStartLoad(WebView &) {}
    virtual void webViewDidFinishLoad(WebView &) {}
    // The document's title changed: while it loads, after it loaded (a script), or only after
    // the engine reported the load finished.
    virtual void webViewTitleChanged(WebView &) {}
    // code: kCancelledErrorCode for a load stopped by a newer one or by stopLoading,
    // kTimedOutErrorCode after the request's timeout, else the engine's error code.
    virtual void didFailLoadWithError(WebView &, int code, const QString &description) {}
};

// A page view over Qt WebEngine: loads a request or an HTML text, asks its delegate before
// each navigation, reports starts, finishes and failures, and gives the title, the history,
// reloading and script evaluation. Pages share one profile per process that keeps nothing
// on disk.
class WebView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kCancelledErrorCode = -999;
    static constexpr int kTimedOutErrorCode = -1001;

    // Before the engine starts (before the application object, or at least before the first
    // view): a process running as root cannot use the engine's sandbox, and pages are then
    // drawn in software (root runs are CI machines without a GPU). Other users keep the
    // engine's defaults.
    static void prepareProcessEnvironment();

    // The user-defaults key whose value every page view sends as its user agent (and shows
    // the page as navigator.userAgent); while it holds nothing, the engine's own agent goes.
    static QString userAgentDefaultsKey() { return QStringLiteral("UserAgent"); }
    // The engine's own agent, as a page would see it without the application's.
    static QString systemUserAgent();

    explicit WebView(QWidget *parent = nullptr);
    ~WebView() override;

    WebViewDelegate *delegate() const { return m_delegate; }
    void setDelegate(WebViewDelegate *delegate) { m_delegate = delegate; }

    // Links of these schemes (lower case) that the page's anchors open reach the delegate
    // whole, in WebNavigation::text, even when their authority is no host name, and marked
    // as coming from the main document.
    void setWholeLinkSchemes(const QStringList &schemes);

    // Package pages: every request of the page (a navigation, a picture, a script, a frame,
    // a fetch) that is not for a file below root is refused before it leaves, so nothing
    // remote and no other file is reached. An empty root lifts the restriction.
    void setLocalContentRoot(const QString &root);
    QString localContentRoot() const { return m_localRoot; }
    // Whether url names a file below root, symbolic links resolved (root itself is not).
    static bool isFileBelow(const QUrl &url, const QString &root);

    bool scalesPageToFit() const { return m_scalesPageToFit; }
    void setScalesPageToFit(bool scales);

    // timeoutSeconds <= 0: no timeout. ignoreCache: the network is asked, not the cache.
    void loadRequest(const QUrl &url, bool ignoreCache = false, double timeoutSeconds = 0);
    void loadHTMLString(const QString &html, const QUrl &baseUrl = {});

    // The document shown, and the address of the load asked for last.
    QUrl url() const;
    QUrl requestedUrl() const { return m_requested; }
    QString title() const;
    bool isLoading() const { return m_loading; }

    bool canGoBack() const;
    void goBack();
    void reload();
    void stopLoading();

    // The result as text (numbers and booleans written out, nothing for undefined); the
    // completion does not run when the view is gone first.
    void evaluateJavaScript(const QString &script, std::function<void(const QString &result)> completion);
    // The same in the application's own script world of the main frame: it sees the page's
    // document but none of the page's scripts, which cannot change what it finds.
    void evaluateJavaScriptOutOfPageReach(const QString &script, std::function<void(const QString &result)> completion);

    QWebEngineView *engineView() const { return m_view; }

signals:
    // A request refused because it was not for a file below the local content root.
    void requestBlocked(const QUrl &url);

private:
    class Page;
    class LocalOnlyInterceptor;
    friend class Page;

    bool askDelegate(const WebNavigation &navigation);
    QString linkText(const QUrl &url) const;
    void evaluateInWorld(const QString &script, quint32 world, std::function<void(const QString &)> completion);
    void onLoadStarted();
    void onLoadFinished(bool ok, int code, const QString &description, bool stopped);
    void armTimeout(double seconds);

    QWebEngineView *m_view = nullptr;
    Page *m_page = nullptr;
    WebViewDelegate *m_delegate = nullptr;
    bool m_scalesPageToFit = false;
    bool m_loading = false;
    QUrl m_requested;
    quint64 m_loadSerial = 0;
    quint64 m_timeoutPerform = 0;
    QStringList m_wholeLinkSchemes;
    QString m_linkMark; // known to the script in the application's world only
    QString m_localRoot;
    LocalOnlyInterceptor *m_interceptor = nullptr;
};

} // namespace platform
