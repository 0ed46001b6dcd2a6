#pragma once

#include "Controls/Screens/KorvaViewController.h"
#include "Platform/Device/WebView.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/ProgressView.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

// The in-app web page screen. It tells the maker's own pages who the user is (the enciphered
// user id), asks for a login where a page needs a user, takes the links with the
// application's own schemes as commands from the maker's pages (tapped in the main document
// of the server's own origin, and from no other page or frame), gives
// the page a menu (share, reload, copy, open in the browser) and shows a creeping progress bar
// while a page loads.
class QWebViewController : public KorvaViewController, public platform::WebViewDelegate
{
    Q_OBJECT
public:
    static constexpr double kRequestTimeout = 20.0;
    static constexpr double kCreepInterval = 0.05;
    static constexpr double kHideBarDelay = 0.8;

    // Asks whether to log in (the account's question, which sits above the kit) and answers
    // true for "yes"; start-up installs it. Without one the answer is "no".
    using LoginQuestion = std::function<void(const QString &message, std::function<void(bool)> answer)>;
    static void setLoginQuestion(LoginQuestion question);

    QWebViewController(const QString &url, bool auth, QObject *parent = nullptr);
    static QWebViewController *initWithUrl(const QString &url, bool withUserAuth);
    static QWebViewController *initWithHTML(const QString &html);
    // A page of a downloaded package (a lesson), loaded as a local file: the page reaches
    // nothing but the files below packageRoot (no server, no other file) and offers no link
    // to share, copy or open elsewhere.
    static QWebViewController *initWithPackagePage(const QString &pagePath, const QString &packageRoot);
    ~QWebViewController() override;

    static QString makerWebHost();
    // The maker's own pages, the only ones told the user's id or taken commands from, as the
    // server environment decides them (ServerEnvironment::isOwnPageOrigin).
    static bool isOwnPageOrigin(const QUrl &url);
    // The same rule for address text.
    static bool isUrlKorvageWeb(const QString &address);
    // Only web pages open here: http and https, never a local file.
    static bool isWebPageUrl(const QUrl &url);
    // Adds "newVersionFlag=1" and the user id (E, or 0 while nobody is logged in) to own pages.
    static QString generatedWebPageRquestUrlFromOriginal(const QString &address);
    // E: the logged-in user's id, enciphered with the general key and percent-escaped.
    static QString encipheredUserId();
    static bool isContainString(const QString &needle, const QString &text);
    // Address text as a URL: a file for "/…", https for an address without a scheme.
    static QUrl urlFromAddress(const QString &address);
    // The link without its user id: cut just before the character that precedes "userId".
    static QString linkWithoutUserId(const QString &link);
    static int payTypeFromUrl(const QString &address);
    static QString valueByKey(const QString &key, const QStringList &params);
    // The error document of a failed load; the texts in it are escaped.
    static QString errorDocument(const QString &description, const QString &url);

    // From any screen: pushed on its stack, or presented on its own without bars.
    static void showWebViewControllerWithUrl(platform::ViewController *from, const QString &address);

    QString adduserIdRequiredWith_url(const QString &address);
    void openUrl(const QUrl &url);
    void didLoginFinished();
    void dismiss();
    void closeOrRwind();
    void rewindWebView();
    void actionRefresh();
    void actionCopy();
    void actionGoToSafari();
    void shareToPlatform(const QString &platformName);
    void moreOperationBtnClick();
    void adjustProgress();
    void loadingComplete();

    QString url() const { return m_url; }
    QString originalUrl() const { return m_originalUrl; }
    QString html() const { return m_html; }
    bool auth() const { return m_auth; }
    QString packageRoot() const { return m_packageRoot; }
    bool isPackagePage() const { return !m_packageRoot.isEmpty(); }
    bool enableShare() const { return m_enableShare; }
    void setEnableShare(bool enable) { m_enableShare = enable; }
    bool enableGoBack() const { return m_enableGoBack; }
    void setEnableGoBack(bool enable) { m_enableGoBack = enable; }
    bool enableOpenInSafari() const { return m_enableOpenInSafari; }
    void setEnableOpenInSafari(bool enable) { m_enableOpenInSafari = enable; }
    bool enableUrlCopy() const { return m_enableUrlCopy; }
    void setEnableUrlCopy(bool enable) { m_enableUrlCopy = enable; }
    bool isGoStraightExit() const { return m_isGoStraightExit; }
    platform::WebView *webView() const { return m_webView; }
    platform::ProgressView *progressView() const { return m_progressView; }
    platform::BarButtonItem *closeBtnItm() const { return m_closeBtnItm; }

    // The web view wrapper's delegate.
    bool shouldStartLoadWithRequest(platform::WebView &webView, const platform::WebNavigation &navigation) override;
    void webViewDidStartLoad(platform::WebView &webView) override;
    void webViewDidFinishLoad(platform::WebView &webView) override;
    void webViewTitleChanged(platform::WebView &webView) override;
    void didFailLoadWithError(platform::WebView &webView, int code, const QString &description) override;

signals:
    // After every finished or failed load (tests and screens that wait for a page).
    void pageLoadEnded(bool succeeded);
    // A page command that was carried out or refused: its scheme in lower case.
    void pageCommandHandled(const QString &scheme, bool accepted);

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    QWebViewController();
    void settingInitial();
    void loadAddress(const QString &address);
    // A web page, or for a package page a file of its package.
    bool mayOpen(const QUrl &url) const;
    void setupProgressView();
    void startCreep();
    void handleLoginOfUser();
    bool handlePageCommand(const platform::WebNavigation &navigation);
    void carryOutPageCommand(const platform::WebNavigation &navigation);
    void refusePageCommand(const QString &scheme, const QUrl &source);
    void refuseAddress(const QUrl &url);
    void share(const QString &platformName, const QString &link, const QString &title, const QString &text);
    QString currentRequestText() const;

    QString m_url;
    QString m_originalUrl;
    QString m_html;
    QString m_packageRoot;
    bool m_auth = false;
    bool m_isNeedRefreshProgress = false;
    bool m_enableShare = true;
    bool m_enableGoBack = true;
    bool m_enableOpenInSafari = true;
    bool m_enableUrlCopy = true;
    bool m_isGoStraightExit = false;
    QPointer<platform::BarButtonItem> m_closeBtnItm;
    QPointer<platform::WebView> m_webView;
    QPointer<platform::ProgressView> m_progressView;
    quint64 m_creep = 0;
    bool m_showingErrorDocument = false;
    // The screen's title follows the document's once a page has loaded, until a load fails.
    bool m_titleFollowsDocument = false;
    bool m_mainFrameNavigating = false; // a main-frame load asked for and not yet ended
};
