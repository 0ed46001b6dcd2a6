/*
 * Shows a web page, an HTML string or a page of a local package, with a progress bar, a menu and
 * login handling. Addresses of the maker's own pages get a version flag and the user's id before
 * loading, and are filled in again after a login. Each load asked for by the code passes one
 * address check, and each navigation of a page passes the delegate, which also picks out command
 * links. Commands are carried out only for the maker's own documents. Title, bar and flags follow
 * the start, finish and failure of the main frame's load.
 */
#include "Controls/WebPage/QWebViewController.h"

#include "Base/Navigation/InAppLinks.h"
#include "Controls/Alerts/AlertUtility.h"
#include "Core/Network/StringEncoding.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/Palette.h"
#include "Core/Network/NetworkSession.h"
#include "Core/Network/ServerEnvironment.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Shared.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ProgressView.h"
#include "Platform/UI/ViewUtilities.h"
#include "Account/AccountRoutes.h"
#include "Share/ShareRoutes.h"
#include "Shop/ShopRoutes.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QUrlQuery>

Q_LOGGING_CATEGORY(lcWebPage, "pendari.webpage")

namespace {

// Gives the one login question, shared by all screens, a type of its own to be stored under.
struct LoginQuestionSlot
{
    QWebViewController::LoginQuestion question;
};

void askToLogIn(const QString &message, std::function<void(bool)> answer)
{
    // The slot is looked up only if it exists, so asking never creates an empty one. Without a
    // question the answer is no, given before this call returns.
    const QWebViewController::LoginQuestion question =
        platform::Shared<LoginQuestionSlot>::exists() ? platform::Shared<LoginQuestionSlot>::instance().question
                                                      : QWebViewController::LoginQuestion();
    if (!question) {
        qCWarning(lcWebPage) << "no question to ask whether to log in";
        answer(false);
        return;
    }
    question(message, std::move(answer));
}

} // namespace

void QWebViewController::setLoginQuestion(LoginQuestion question)
{
    platform::Shared<LoginQuestionSlot>::instance().question = std::move(question);
}

using platform::AlertAction;
using platform::AlertController;
using platform::BarButtonItem;
using platform::Dispatch;

namespace {

using platform::keytext::text;

// Pages show addresses with queries (user ids among them): only scheme and host are logged.
QString loggable(const QUrl &url)
{
    return url.host().isEmpty() ? url.scheme() : url.scheme() + QStringLiteral("://") + url.host();
}

// The result always contains a "?", so callers may append further parameters with "&". For example
// "page.htm" becomes "page.htm?newVersionFlag=1", and "page.htm?id=5" becomes
// "page.htm?id=5&newVersionFlag=1".
QString appendNewVersionFlag(const QString &address)
{
    return address + (address.contains(u'?') ? QStringLiteral("&") : QStringLiteral("?"))
           + QStringLiteral("newVersionFlag=1");
}

// The zero must be followed by "&" or the end of the address; otherwise an enciphered id that
// merely begins with 0 would pass for a missing user.
bool hasZeroUserId(const QString &address)
{
    return address.contains(QLatin1String("userId=0&")) || address.endsWith(QLatin1String("userId=0"));
}

QImage moreImage()
{
    return Icons::image(IconId::More, 22, QColor(Qt::black), 1);
}

QImage closeImage()
{
    return Icons::image(IconId::Close, 18, QColor(Qt::black), 1);
}

// The schemes a page may send the application, in lower case as the engine hands them over.
const QString kAlipaysScheme = QStringLiteral("trevanos.alipays");
const QString kOpenDetailScheme = QStringLiteral("trevanos.opendetail");
const QString kClosePageScheme = QStringLiteral("trevanos.closepage");
const QString kKorvaPaysScheme = QStringLiteral("trevanos.korvapays");
const QString kQQChatScheme = QStringLiteral("mqqwpa");

} // namespace

// Sets no address and no options; initWithHTML fills those in itself.
QWebViewController::QWebViewController()
    : KorvaViewController(nullptr)
{
}

QWebViewController::QWebViewController(const QString &url, bool auth, QObject *parent)
    : KorvaViewController(parent)
{
    m_originalUrl = url;
    m_auth = auth;
    // The order matters. For a logged-out user the first step adds "userId=0" to an own page, and
    // the last step looks for exactly that zero to decide whether to ask for a login. The question
    // can therefore come up while the screen is still being constructed.
    m_url = auth ? generatedWebPageRquestUrlFromOriginal(url) : url;
    settingInitial();
    m_url = adduserIdRequiredWith_url(m_url);
}

QWebViewController *QWebViewController::initWithUrl(const QString &url, bool withUserAuth)
{
    return new QWebViewController(url, withUserAuth);
}

QWebViewController *QWebViewController::initWithHTML(const QString &html)
{
    auto *screen = new QWebViewController;
    // The screen has no address, so the menu actions that fall back on m_url find it empty.
    screen->m_html = html;
    screen->settingInitial();
    return screen;
}

QWebViewController *QWebViewController::initWithPackagePage(const QString &pagePath, const QString &packageRoot)
{
    // Authentication is off, so the path gets neither flag nor id. The options are switched off
    // after construction because the constructor switches them all on.
    auto *screen = new QWebViewController(pagePath, false);
    screen->m_packageRoot = packageRoot;
    // A local page has no address worth handing on.
    screen->m_enableShare = screen->m_enableOpenInSafari = screen->m_enableUrlCopy = false;
    return screen;
}

QWebViewController::~QWebViewController()
{
    // The pending timer and the delegate pointer both lead back to this screen, so they are cut
    // before its members go.
    Dispatch::cancel(m_creep);
    if (m_webView)
        m_webView->setDelegate(nullptr);
}

void QWebViewController::settingInitial()
{
    m_enableShare = m_enableGoBack = m_enableOpenInSafari = m_enableUrlCopy = true;
    setHidesBottomBarWhenPushed(true);
}

// ---- the own pages and the user id

QString QWebViewController::makerWebHost()
{
    return ServerEnvironment::makerWebHost();
}

bool QWebViewController::isUrlKorvageWeb(const QString &address)
{
    return isOwnPageOrigin(QUrl(address));
}

bool QWebViewController::isOwnPageOrigin(const QUrl &url)
{
    return ServerEnvironment::isOwnPageOrigin(url);
}

bool QWebViewController::isWebPageUrl(const QUrl &url)
{
    // A host is required as well, so "mailto:someone" or a bare "http:" is no web page.
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == u"http" || scheme == u"https");
}

QString QWebViewController::encipheredUserId()
{
    const qint64 uid = NetworkSession::current().storedUserId;
    // A plain "0" stands for no user, and hasZeroUserId looks for it. A real id is enciphered
    // first and URL-encoded last, so that the result can stand in a query.
    if (uid == 0)
        return QStringLiteral("0");
    return StringEncoding::encodeUrlString(StringEncoding::encryptStringUseDES(QString::number(uid)));
}

QString QWebViewController::generatedWebPageRquestUrlFromOriginal(const QString &address)
{
    // Foreign addresses come back untouched, so neither flag nor id reaches them. A logged-out
    // user's "page.htm?id=5" on an own page becomes "page.htm?id=5&newVersionFlag=1&userId=0".
    if (!isOwnPageOrigin(QUrl(address)))
        return address;
    const QString flagged = appendNewVersionFlag(address);
    return flagged + QStringLiteral("&userId=")
           + (NetworkSession::current().hasLoggedIn ? encipheredUserId() : QStringLiteral("0"));
}

bool QWebViewController::isContainString(const QString &needle, const QString &text)
{
    // An empty text contains nothing here, not even an empty needle, which QString would count as
    // found.
    return !text.isEmpty() && text.contains(needle);
}

QString QWebViewController::adduserIdRequiredWith_url(const QString &address)
{
    // An id is filled in only if the page is the maker's own, asks for it with
    // "userIdRequired=true" and still carries the zero.
    if (!isOwnPageOrigin(QUrl(address)) || !address.contains(QLatin1String("userIdRequired=true")) || !hasZeroUserId(address))
        return address;
    if (NetworkSession::current().hasLoggedIn) {
        QString filled = address;
        return filled.replace(QLatin1String("userId=0"), QStringLiteral("userId=") + encipheredUserId());
    }
    // The answer may come long after this call, when the screen is gone, hence the guarded
    // pointer. Meanwhile the caller gets the address back unchanged and goes on with the zero id.
    QPointer<QWebViewController> self(this);
    askToLogIn(text("打开本界面需要登录账号，是否登录"), [self](bool yes) {
        if (!yes || !self)
            return;
        AccountRoutes::shared().openLoginForResult([self] {
            // A shown page with the user's authentication reloads on every login by itself.
            if (self && (!self->m_auth || !self->isViewLoaded()))
                self->didLoginFinished();
        });
    });
    return address;
}

void QWebViewController::didLoginFinished()
{
    // The same function that asked now finds a logged-in session and fills in the id; if the
    // session is still logged out, it asks again. The new address is stored before loading because
    // without a web view loadAddress loads nothing, and viewDidLoad then starts from m_url.
    const QString address = adduserIdRequiredWith_url(m_url);
    if (!address.isEmpty()) {
        m_url = address;
        loadAddress(address);
    }
}

void QWebViewController::handleLoginOfUser()
{
    if (!m_webView)
        return;
    // The address is taken from the web view, not from m_url, since the user may have followed
    // links before logging in.
    QString address = m_webView->url().toString();
    if (isOwnPageOrigin(m_webView->url())) {
        // The flag goes in first because it makes sure of a "?", which the "&userId=" added below
        // relies on.
        address = appendNewVersionFlag(address);
        if (!address.contains(QLatin1String("userId")) || hasZeroUserId(address)) {
            const QString id = encipheredUserId();
            if (address.contains(QLatin1String("userId=0")))
                address.replace(QLatin1String("userId=0"), QStringLiteral("userId=") + id);
            else
                address += QStringLiteral("&userId=") + id;
        }
    }
    openUrl(QUrl(address));
    // The history still holds the pages from before the login, so from now on the back button
    // leaves the screen instead of stepping through them.
    m_isGoStraightExit = true;
}

// ---- loading

QUrl QWebViewController::urlFromAddress(const QString &address)
{
    return InAppLinks::urlFromAddress(address);
}

bool QWebViewController::mayOpen(const QUrl &url) const
{
    // The two kinds of screen exclude each other: a package's screen opens only files below its
    // root, and an ordinary one only http or https addresses with a host.
    return isPackagePage() ? platform::WebView::isFileBelow(url, m_packageRoot) : isWebPageUrl(url);
}

void QWebViewController::loadAddress(const QString &address)
{
    // m_url is left alone here, unlike in openUrl. Before the view exists, an allowed address is
    // checked but not loaded, and viewDidLoad makes the call again.
    const QUrl url = urlFromAddress(address);
    if (!mayOpen(url)) {
        refuseAddress(url);
        return;
    }
    if (m_webView)
        m_webView->loadRequest(url);
}

void QWebViewController::openUrl(const QUrl &url)
{
    // Stored before the check, so m_url names the address last asked for even when it is refused.
    m_url = url.toString();
    if (!mayOpen(url)) {
        refuseAddress(url);
        return;
    }
    if (m_webView)
        m_webView->loadRequest(url, true, kRequestTimeout);
}

// Links reach this screen from pushes, chats and other programs: a local file or any other
// address that is no web page is not opened, and the screen says so.
void QWebViewController::refuseAddress(const QUrl &url)
{
    qCWarning(lcWebPage).noquote() << "refused to open a" << (url.scheme().isEmpty() ? QStringLiteral("scheme-less") : url.scheme())
                                   << "address";
    // Without a view there is nothing to show the failure on; viewDidLoad tries the address again
    // and comes back here.
    if (!m_webView)
        return;
    // After the view is built, whose progress bar has started by then.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // viewDidLoad also sets the loading title after its load call. Running later lets the
            // failure title replace it.
            loadingComplete();
            setTitle(text("加载失败"));
            emit pageLoadEnded(false);
        },
        Qt::QueuedConnection);
}

void QWebViewController::viewDidLoad()
{
    KorvaViewController::viewDidLoad();
    platform::setBackgroundColor(view(), Qt::white);
    if (!isPackagePage())
        navigationItem()->setRightBarButtonItem(new BarButtonItem(
            moreImage(), BarButtonItem::Style::Plain, [this](BarButtonItem *) { moreOperationBtnClick(); }, this));

    m_webView = new platform::WebView(view());
    m_webView->setDelegate(this);
    // The root and the command schemes are given to the web view before the first load, so they
    // already hold for the first page.
    if (isPackagePage())
        m_webView->setLocalContentRoot(m_packageRoot);
    m_webView->setScalesPageToFit(true);
    m_webView->setWholeLinkSchemes({kAlipaysScheme, kOpenDetailScheme, kClosePageScheme, kKorvaPaysScheme, kQQChatScheme});
    m_webView->setGeometry(view()->rect());
    m_webView->show();

    // An HTML string wins over an address. The test is for null, so a string that is empty but not
    // null still counts as content.
    if (!m_html.isNull())
        m_webView->loadHTMLString(m_html);
    else if (!m_url.isEmpty())
        loadAddress(m_url);

    // The back and close buttons sit in the navigation bar, so they are made only inside a
    // navigation controller. Back steps through the page history first, while close leaves at
    // once.
    if (navigationController()) {
        auto *back = new BarButtonItem(Icons::image(IconId::Back, 30, QColor(Qt::black), 1),
                                       BarButtonItem::Style::Plain, [this](BarButtonItem *) { closeOrRwind(); }, this);
        m_closeBtnItm = new BarButtonItem(closeImage(), BarButtonItem::Style::Plain, [this](BarButtonItem *) { dismiss(); }, this);
        m_closeBtnItm->setImageInsets(QMargins(-8, 0, 8, 0));
        navigationItem()->setLeftBarButtonItems({back, m_closeBtnItm});
    }

    // Only screens opened with the user's authentication reload on a login. The handler moves to
    // the main thread and checks the screen again there, because it may be gone by the time the
    // call runs.
    if (m_auth) {
        QPointer<QWebViewController> self(this);
        platform::NotificationCenter::defaultCenter().addObserver(this, kDidFinishLogBusinessHandleNote, nullptr,
                                                                  [self](const platform::Notification &) {
                                                                      Dispatch::runOnMain([self] {
                                                                          if (self)
                                                                              self->handleLoginOfUser();
                                                                      });
                                                                  });
    }

    setupProgressView();
    // The bar must be visible before the creep starts, since adjustProgress stops at once on a
    // hidden bar.
    m_progressView->show();
    startCreep();
    // A title given by the opener stays until the document brings its own.
    if (title().isEmpty())
        setTitle(text("正在加载..."));
}

void QWebViewController::viewWillAppear(bool animated)
{
    KorvaViewController::viewWillAppear(animated);
    setupProgressView();
}

void QWebViewController::viewWillDisappear(bool animated)
{
    KorvaViewController::viewWillDisappear(animated);
    // No timer runs while the screen is away. The bar keeps its value, and the next main-frame
    // navigation starts the creep again.
    Dispatch::cancel(m_creep);
    m_creep = 0;
}

void QWebViewController::viewDidLayoutSubviews()
{
    if (m_webView)
        m_webView->setGeometry(view()->rect());
    if (m_progressView) {
        m_progressView->setGeometry(0, 0, view()->width(), 2);
        // The web view fills the whole view and would otherwise cover the bar.
        m_progressView->raise();
    }
}

// ---- progress

void QWebViewController::setupProgressView()
{
    // Both viewDidLoad and viewWillAppear call this; the bar is made once, and only when there is
    // a view to hold it.
    if (m_progressView || !isViewLoaded())
        return;
    // Under the navigation bar, along the top of the page.
    m_progressView = new platform::ProgressView(platform::ProgressView::Style::Bar, view());
    m_progressView->setGeometry(0, 0, view()->width(), 2);
    m_progressView->setProgressTintColor(Palette::color(PaletteRole::ProgressBar));
    m_progressView->setTrackTintColor(Qt::transparent);
    m_progressView->hide();
}

void QWebViewController::startCreep()
{
    // A timer still waiting is dropped first; otherwise two chains of steps would run side by side
    // and the bar would move twice as fast.
    Dispatch::cancel(m_creep);
    m_creep = 0;
    adjustProgress();
}

void QWebViewController::adjustProgress()
{
    // The timer that led here has fired, so its handle no longer counts.
    m_creep = 0;
    if (!m_progressView || m_progressView->isHidden() || m_progressView->progress() > 0.9)
        return;
    const double value = m_progressView->progress();
    // Each step covers a hundredth of what is left: 0, 0.01, 0.0199 and so on. The bar slows down
    // as it goes and stops after about 230 steps, just above 0.9, leaving the rest for
    // loadingComplete.
    m_progressView->setProgress(value + (1.0 - value) * 0.01);
    m_creep = Dispatch::after(kCreepInterval, [this] { adjustProgress(); }, this);
}

void QWebViewController::loadingComplete()
{
    if (!m_progressView)
        return;
    // The creep ends before the bar jumps to full, so no late step follows.
    Dispatch::cancel(m_creep);
    m_creep = 0;
    m_progressView->setProgress(1.0, true);
    QPointer<platform::ProgressView> bar(m_progressView);
    Dispatch::after(kHideBarDelay, [bar] {
        // A new load may have set the bar back to 0 during the delay, and then it has to stay
        // visible.
        if (bar && bar->progress() > 0.9)
            bar->hide();
    }, this);
}

// ---- the web view's delegate

bool QWebViewController::shouldStartLoadWithRequest(platform::WebView &, const platform::WebNavigation &navigation)
{
    const QString scheme = navigation.url.scheme().toLower();
    if (scheme == kAlipaysScheme || scheme == kOpenDetailScheme || scheme == kClosePageScheme
        || scheme == kKorvaPaysScheme || scheme == kQQChatScheme) {
        // A command link never loads, whether the command is accepted or not, so the result of the
        // call is not needed here.
        handlePageCommand(navigation);
        return false;
    }
    // What the engine would hand to another program (mail, phone, other applications' links):
    // a page may not start those by itself.
    // Nor may it go to a local file; a package's page goes to its package's files only.
    const bool internal = scheme == u"data" || scheme == u"about" || scheme == u"blob";
    // On an ordinary screen "https" and "about" pass while "mailto" and "file" do not. On a
    // package's screen "https" is refused as well.
    const bool allowed = isPackagePage() ? internal || platform::WebView::isFileBelow(navigation.url, m_packageRoot)
                                         : internal || scheme == u"http" || scheme == u"https";
    if (!allowed) {
        qCInfo(lcWebPage).noquote() << "a page's" << scheme << "link refused";
        return false;
    }
    if (!navigation.isMainFrame)
        return true; // frames load without moving the bar
    // Set only once the navigation is allowed, so a refused link cannot leave it standing. Until
    // the load finishes or fails, handlePageCommand turns down every command.
    m_mainFrameNavigating = true;
    if (m_progressView) {
        // The flag is set after each main-frame start, so the following navigation begins with an
        // empty bar.
        if (m_isNeedRefreshProgress)
            m_progressView->setProgress(0);
        m_isNeedRefreshProgress = true;
        m_progressView->show();
        startCreep();
    }
    return true;
}

bool QWebViewController::handlePageCommand(const platform::WebNavigation &navigation)
{
    const QString scheme = navigation.url.scheme().toLower();
    // Commands are the maker's pages' own: a page of another site, a frame inside a page or a
    // redirect may not pay, open screens or close this one. What counts is the document that
    // sent it: the main frame's, of the server's own origin.
    // While the main frame goes to another address, the shown document is not what answers:
    // a command then comes from the server's redirect, or from a page not yet shown.
    if (!navigation.isMainFrame || navigation.type == platform::WebNavigationType::Redirect || m_mainFrameNavigating
        || !isOwnPageOrigin(navigation.sourceUrl)) {
        // False means the command was refused here. True means it was carried out or is still
        // waiting for the script's answer, which may yet refuse it.
        refusePageCommand(scheme, navigation.sourceUrl);
        return false;
    }
    // A link in the main document itself needs no further proof. For anything else the script
    // below walks through all nested frames. Reading the location of a frame of another origin
    // throws, which counts as foreign, and a single foreign frame makes the result empty instead
    // of the page's address.
    if (navigation.fromMainDocumentLink) {
        carryOutPageCommand(navigation);
        return true;
    }
    // A script sent it. The main document's own, unless a frame of another origin is in the
    // page: such a frame may send its top the same link.
    static const QString kOnlyOwnFrames = QStringLiteral(R"JS((function () {
  function own(w) {
    try { if (w.location.origin !== window.location.origin) return false; } catch (e) { return false; }
    for (var i = 0; i < w.frames.length; ++i) if (!own(w.frames[i])) return false;
    return true;
  }
  return own(window) ? window.location.href : '';
})())JS");
    // The answer arrives later, so the navigation is captured by value and the screen through a
    // guarded pointer. The origin is then checked once more, on the address the document itself
    // reports.
    QPointer<QWebViewController> self(this);
    m_webView->evaluateJavaScriptOutOfPageReach(kOnlyOwnFrames, [self, navigation, scheme](const QString &document) {
        if (!self)
            return;
        if (isOwnPageOrigin(QUrl(document)))
            self->carryOutPageCommand(navigation);
        else
            self->refusePageCommand(scheme, navigation.sourceUrl);
    });
    return true;
}

void QWebViewController::refusePageCommand(const QString &scheme, const QUrl &source)
{
    qCWarning(lcWebPage).noquote() << "page command" << scheme << "refused from"
                                   << (source.isEmpty() ? QStringLiteral("no page") : loggable(source));
    // Listeners hear of refused commands too, with false in place of true.
    emit pageCommandHandled(scheme, false);
}

void QWebViewController::carryOutPageCommand(const platform::WebNavigation &navigation)
{
    const QString scheme = navigation.url.scheme().toLower();
    qCInfo(lcWebPage).noquote() << "page command" << scheme;
    if (scheme == kOpenDetailScheme) {
        // The target is taken from the link's whole text, not from the parsed URL, so without that
        // text there is nothing to open.
        if (navigation.text.isEmpty())
            qCWarning(lcWebPage) << "a detail link the engine could not hand over whole; nothing opens";
        else
            InAppLinks::presentViewControllerForUrl(navigation.text);
    } else if (scheme == kClosePageScheme) {
        dismissView();
    } else if (scheme == kAlipaysScheme || scheme == kKorvaPaysScheme) {
        // The sending page's address goes along with the order, so the payment side knows where it
        // came from.
        ShopRoutes::shared().payWebStoreOrder(this, navigation.url, navigation.sourceUrl);
    } else if (scheme == kQQChatScheme) {
        // A failed open is taken to mean that QQ is not installed, and the user is asked to
        // install it.
        if (!platform::Application::sharedApplication().openURL(navigation.url))
            UIAlertViewUtility::showAlert(text("提醒"), text("请安装手机QQ"));
    }
    // True says that the command was let through, not that it worked: it is sent even if no detail
    // opened or QQ is absent.
    emit pageCommandHandled(scheme, true);
}

// Nothing to do here, because shouldStartLoadWithRequest has already shown and started the bar.
void QWebViewController::webViewDidStartLoad(platform::WebView &)
{
}

void QWebViewController::webViewDidFinishLoad(platform::WebView &webView)
{
    m_mainFrameNavigating = false;
    loadingComplete();
    // The error page's own load ends here too. Leaving early keeps the failure title and avoids
    // reporting success after didFailLoadWithError has reported failure.
    if (m_showingErrorDocument) {
        m_showingErrorDocument = false; // the failure keeps its title
        return;
    }
    m_titleFollowsDocument = true;
    const QString documentTitle = webView.title();
    // A page without a title clears only the loading text; a title given by the opener stays.
    if (!documentTitle.isEmpty())
        setTitle(documentTitle);
    else if (title() == text("正在加载..."))
        setTitle(QString());
    emit pageLoadEnded(true);
}

void QWebViewController::webViewTitleChanged(platform::WebView &webView)
{
    // The engine may tell of the new document's title only after its load finished.
    if (!m_titleFollowsDocument || m_showingErrorDocument)
        return;
    const QString documentTitle = webView.title();
    if (!documentTitle.isEmpty())
        setTitle(documentTitle);
}

void QWebViewController::didFailLoadWithError(platform::WebView &webView, int code, const QString &description)
{
    m_mainFrameNavigating = false;
    // A cancelled load is no failure to show: the title, the bar and the listeners are left as
    // they are.
    if (code == platform::WebView::kCancelledErrorCode)
        return;
    qCInfo(lcWebPage).noquote() << "page load failed with" << code << "at" << loggable(webView.requestedUrl());
    m_titleFollowsDocument = false;
    loadingComplete();
    setTitle(text("加载失败"));
    // Set before the error page loads, so that webViewDidFinishLoad recognises the finish of that
    // page.
    m_showingErrorDocument = true;
    webView.loadHTMLString(errorDocument(description, m_url));
    emit pageLoadEnded(false);
}

QString QWebViewController::errorDocument(const QString &description, const QString &url)
{
    // The address and the engine's text are outside input: neither may become markup, and the
    // link to try again is only ever a web address.
    const QUrl parsed(url);
    const QString scheme = parsed.scheme().toLower();
    // For other schemes the link target stays empty, though the address is still shown as text.
    const QString href = (scheme == u"http" || scheme == u"https") ? parsed.toString(QUrl::FullyEncoded) : QString();
    // All three values go into one arg call, which replaces the markers in a single pass. With
    // chained calls, a "%2" inside the description would be taken for a marker.
    return QStringLiteral("<html style='margin:2em'><header><title>Error</title><header><body>"
                          "<h3>Unable to connect to the internet.</h3><p>%1</p><p><br/><br/>Try again: <br/>"
                          "<a href=\"%2\">%3</a></p></body></html>")
        .arg(description.toHtmlEscaped(), href.toHtmlEscaped(), url.toHtmlEscaped());
}

// ---- buttons and menu

void QWebViewController::dismiss()
{
    dismissView();
}

void QWebViewController::closeOrRwind()
{
    // After a login the screen closes at once. Otherwise a page with history steps back, and one
    // without closes. Where going back is disabled but history exists, the user gets a message and
    // the screen stays open.
    if (m_isGoStraightExit) {
        dismiss();
        return;
    }
    if (m_webView && m_webView->canGoBack()) {
        rewindWebView();
        return;
    }
    dismiss();
}

void QWebViewController::rewindWebView()
{
    if (!m_enableGoBack) {
        UIAlertViewUtility::showAlert(text("提示"), text("当前页面不支持后退操作"));
        return;
    }
    if (m_webView)
        m_webView->goBack();
}

void QWebViewController::actionRefresh()
{
    if (m_webView)
        m_webView->reload();
}

QString QWebViewController::currentRequestText() const
{
    if (!m_webView)
        return QString();
    // An internal document (the error page) stands for the address that was asked for.
    const QUrl shown = m_webView->url();
    // Before anything is loaded the web view's address is empty, and m_url answers then as well.
    if (shown.isEmpty() || shown.scheme() == u"data" || shown.scheme() == u"about")
        return m_url;
    return shown.toString();
}

QString QWebViewController::linkWithoutUserId(const QString &link)
{
    // Cuts from the separator before the first "userId" to the end, so "page.htm?id=5&userId=AB"
    // becomes "page.htm?id=5". Whatever follows the id goes with it;
    // generatedWebPageRquestUrlFromOriginal puts the id last. The test for at > 0 makes sure there
    // is a character to cut.
    const qsizetype at = link.indexOf(QLatin1String("userId"));
    return at > 0 ? link.left(at - 1) : link;
}

void QWebViewController::actionCopy()
{
    if (!m_enableUrlCopy) {
        UIAlertViewUtility::showAlert(text("提示"), text("当前页面链接禁止复制"));
        return;
    }
    // The copied link may be passed on to others, so the user's id is removed first.
    QGuiApplication::clipboard()->setText(linkWithoutUserId(currentRequestText()));
    ViewProgress::showMessage(view(), text("链接已复制"));
}

void QWebViewController::actionGoToSafari()
{
    if (!m_enableOpenInSafari) {
        UIAlertViewUtility::showAlert(text("提示"), text("当前页面链接不支持在Safari中打开"));
        return;
    }
    const QString current = currentRequestText();
    QUrl target;
    if (current.contains(QLatin1String("tribe")) && current.contains(QLatin1String("userId")))
        target = QUrl(linkWithoutUserId(current));
    else if (m_webView)
        target = m_webView->url();
    // The fallback is the address as the opener gave it, before any flag or id was added.
    if (target.isEmpty() || target.toString() == u"about:blank")
        target = urlFromAddress(m_originalUrl);
    const QString scheme = target.scheme().toLower();
    // The browser gets web pages only, never a file or a command of ours.
    if (scheme != u"http" && scheme != u"https")
        return;
    platform::Application::sharedApplication().openURL(target);
}

void QWebViewController::shareToPlatform(const QString &platformName)
{
    if (!m_enableShare) {
        UIAlertViewUtility::showAlert(text("提示"), text("当前页面不支持分享"));
        return;
    }
    QString link = currentRequestText();
    if (link.isEmpty() || link == u"about:blank")
        link = m_url;
    // A screen made from an HTML string has no address at all, so nothing is shared and only the
    // log says so.
    if (link.isEmpty()) {
        qCInfo(lcWebPage).noquote() << QStringLiteral("链接为空，无法分享");
        return;
    }
    link = linkWithoutUserId(link);
    const QString documentTitle = m_webView ? m_webView->title() : QString();
    const QString shareTitle = documentTitle.isEmpty() ? text("网页链接分享") : documentTitle;
    if (link.contains(QLatin1String("/store/productIntro.htm?")) && m_webView) {
        // The price comes back from the page later. Link and title are captured now, so what is
        // shared matches the page on which the user tapped, even if it has moved on since.
        QPointer<QWebViewController> self(this);
        m_webView->evaluateJavaScript(QStringLiteral("document.getElementById('goods_common_price').innerHTML"),
                                      [self, platformName, link, shareTitle](const QString &price) {
                                          if (!self)
                                              return;
                                          // The local variable hides the text function, hence the
                                          // full name in the calls. A price of 99 takes the place
                                          // of "%@"; without one, the sentence that names no price
                                          // is used.
                                          const QString text = price.isEmpty()
                                                                   ? platform::keytext::text("精选户外好货，全网最低")
                                                                   : platform::keytext::text("售价：%@。精选户外好货，全网最低").replace(QStringLiteral("%@"), price);
                                          self->share(platformName, link, shareTitle, text);
                                      });
        return;
    }
    // Only community topic links get a text of their own; for others the content stays empty.
    const QString text = link.contains(QLatin1String("/community/gotohuatinfo.htm?")) ? platform::keytext::text("开放的户外社区，驴友汇集地") : QString();
    share(platformName, link, shareTitle, text);
}

void QWebViewController::share(const QString &platformName, const QString &link, const QString &title,
                               const QString &text)
{
    ShareRoutes::PlatformShareRequest request;
    request.platformName = platformName;
    request.shareType = 2;
    request.url = link;
    request.content = text;
    request.title = title;
    // The wrapper shows the outcome on this screen itself.
    ShareRoutes::shared().shareToPlatform(this, request, {});
}

void QWebViewController::moreOperationBtnClick()
{
    QPointer<QWebViewController> self(this);
    // Wraps a member function in a callback that does nothing once the screen is gone, since the
    // sheet holds these callbacks and may call them late.
    auto act = [self](void (QWebViewController::*member)()) {
        return [self, member] {
            if (self)
                (self.data()->*member)();
        };
    };
    ShareRoutes::ShareSheetRequest request;
    request.title = text("更多操作");
    // The share row holds the platforms whose applications are installed.
    request.sharePlatform = [self](const QString &platformName) {
        if (self)
            self->shareToPlatform(platformName);
    };
    request.functionItems = {
        {text("刷新"), QStringLiteral("web_refresh"), act(&QWebViewController::actionRefresh)},
        {text("复制链接"), QStringLiteral("web_copy_link"), act(&QWebViewController::actionCopy)},
        {text("在Safari中打开"), QStringLiteral("web_open_browser"), act(&QWebViewController::actionGoToSafari)},
    };
    ShareRoutes::shared().showShareSheet(this, request);
}

// ---- payments

QString QWebViewController::valueByKey(const QString &key, const QStringList &params)
{
    for (const QString &piece : params) {
        // The key is searched for anywhere in the piece, because the first piece after splitting
        // still has the path in front, as in "page.htm?korva_pay_type=2". The first match decides:
        // if its value cannot be decoded the result is empty, and later pieces are not tried.
        const qsizetype at = piece.indexOf(key);
        if (at < 0)
            continue;
        const std::optional<QString> decoded = StringEncoding::decodeUrlString(piece.mid(at + key.size()));
        return decoded.value_or(QString());
    }
    return QString();
}

int QWebViewController::payTypeFromUrl(const QString &address)
{
    if (address.isEmpty())
        return -1; // neither pay type
    // For "page.htm?a=1&korva_pay_type=2" the second piece gives "2" and the result is 2. A
    // missing or non-numeric value gives 0, which differs from the -1 for an empty address.
    return valueByKey(QStringLiteral("korva_pay_type="), address.split(u'&')).toInt();
}

// ---- from other screens

void QWebViewController::showWebViewControllerWithUrl(platform::ViewController *from, const QString &address)
{
    if (address.isEmpty() || !from)
        return;
    // Only the maker's own pages learn who the user is.
    auto *screen = initWithUrl(address, isOwnPageOrigin(urlFromAddress(address)));
    // Pushed where there is a navigation controller, otherwise presented over the calling screen.
    if (platform::NavigationController *navigation = from->navigationController()) {
        screen->setHidesBottomBarWhenPushed(true);
        navigation->pushViewController(screen, true);
        return;
    }
    from->presentViewController(screen, true);
}
