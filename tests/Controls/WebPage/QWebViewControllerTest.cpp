#include "Controls/Style/ControlsTest.h"

#include "support/LoopbackHttpServer.h"
#include "support/TestUtilities.h"

#include "Base/Navigation/InAppLinks.h"
#include "Core/Network/StringEncoding.h"
#include "Controls/Screens/NavigationBarConfit.h"
#include "Controls/WebPage/QWebViewController.h"
#include "Core/Network/NetworkSession.h"
#include "Core/Network/ServerEnvironment.h"
#include "Platform/Device/WebView.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ProgressView.h"
#include "Platform/UI/ViewController.h"
#include "Account/AccountRoutes.h"
#include "Shop/ShopRoutes.h"
#include "Share/ShareRoutes.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <memory>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTcpServer>

#include "Platform/UI/AlertController.h"

using testing_support::HttpResponse;
using testing_support::LoopbackHttpServer;
using testing_support::waitUntil;

namespace {

// The account session the pages see: a stored user, logged in or not.
NetworkSessionState &session()
{
    static NetworkSessionState state;
    return state;
}

void logIn(qint64 uid)
{
    session().storedUserId = uid;
    session().hasLoggedIn = true;
}

void logOut() { session().hasLoggedIn = false; }

class QWebViewControllerTest : public ControlsTest
{
protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        session() = {};
        NetworkSession::setProvider([] { return session(); });
        ASSERT_TRUE(server.listen());
        // The maker's web host is the loopback server's for these tests.
        platform::UserDefaults::standardUserDefaults().setObject(server.url(QStringLiteral("/web/")), kWebBaseUrlSetting);
        root = new platform::ViewController;
        window->setRootViewController(root);
    }

    // The screen as the router shows it: in a navigation stack presented over the window.
    QWebViewController *open(const QString &address, bool auth)
    {
        auto *screen = QWebViewController::initWithUrl(address, auth);
        root->presentViewController(NavigationBarConfit::initWithRootViewController(screen, true), false);
        return screen;
    }

    static bool waitForLoad(QWebViewController *screen, int loads = 1)
    {
        QSignalSpy ended(screen, &QWebViewController::pageLoadEnded);
        return waitUntil([&] { return ended.size() >= loads; }, 30000);
    }

    // "http://localhost:<port>/…": the same server under another host, so another site.
    QString foreign(const QString &path) const
    {
        return QStringLiteral("http://localhost:%1%2").arg(server.port()).arg(path);
    }

    platform::ViewController *top() const
    {
        platform::ViewController *shown = root;
        while (shown->presentedViewController())
            shown = shown->presentedViewController();
        return shown;
    }

    LoopbackHttpServer server;
    platform::ViewController *root = nullptr;
};

const QByteArray kCommandPage = "<html><head><title>Gear shop</title></head><body><p>shop</p>"
                                "<a id='close' href='Trevanos.closePage://now'>close</a>"
                                "<a id='detail' href='Trevanos.openDetail://type=1&amp;id=42'>user</a>"
                                "<a id='pay' href='Trevanos.korvapays://pay?korva_pay_type=2'>pay</a></body></html>";

} // namespace

// The address rules, with the test's account session.
class QWebViewControllerRules : public PendariTest
{
protected:
    void SetUp() override
    {
        PendariTest::SetUp();
        session() = {};
        NetworkSession::setProvider([] { return session(); });
    }
};

TEST_F(QWebViewControllerRules, TheMakersPagesAreHttpsOnItsHostOrADotBoundedSubdomain)
{
    platform::UserDefaults::standardUserDefaults().setObject(QStringLiteral("https://www.pendari.app/"), kWebBaseUrlSetting);
    struct Case
    {
        QString address;
        bool own;
        const char *why;
    };
    const Case cases[] = {
        {"https://pendari.app/a", true, "the host itself"},
        {"https://www.pendari.app/a?x=1", true, "the host with www"},
        {"https://shop.www.pendari.app/", true, "deeper subdomains too"},
        {"https://shop.pendari.app/", true, "a subdomain of the domain"},
        {"https://www.pendari.app:443/", true, "its default port written out"},
        {"HTTPS://WWW.PENDARI.APP/", true, "case does not matter"},
        {"http://www.pendari.app/a", false, "not over https"},
        {"https://www.pendari.app:8443/", false, "another port"},
        {"https://evilpendari.app/", false, "a host that only ends with the domain's name"},
        {"https://pendari.app.evil.example/", false, "a host that only begins like it"},
        {"https://evil.example/?r=https://pendari.app/", false, "the host in the query"},
        {"https://user@evil.example/pendari.app", false, "the host in the path"},
        {"https://pendari.app@evil.example/", false, "the domain as user-info of another host"},
        {"https://user@www.pendari.app/", false, "user-info on the host itself"},
        {"https://user:secret@www.pendari.app/", false, "user-info with a password"},
        {"https://127.0.0.1/", false, "a loopback address that is not the environment's"},
        {"javascript:alert('pendari.app')", false, "no host at all"},
        {"file:///etc/hostname", false, "a local file"},
        {"", false, "empty"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(QWebViewController::isOwnPageOrigin(QUrl(c.address)), c.own) << c.why;
        EXPECT_EQ(QWebViewController::isUrlKorvageWeb(c.address), c.own) << c.why;
    }

    // The user id goes to the maker's pages only.
    EXPECT_EQ(QWebViewController::generatedWebPageRquestUrlFromOriginal(QStringLiteral("https://www.pendari.app/a")),
              QStringLiteral("https://www.pendari.app/a?newVersionFlag=1&userId=0"));
    EXPECT_EQ(QWebViewController::generatedWebPageRquestUrlFromOriginal(QStringLiteral("https://www.pendari.app/a?b=1")),
              QStringLiteral("https://www.pendari.app/a?b=1&newVersionFlag=1&userId=0"));
    EXPECT_EQ(QWebViewController::generatedWebPageRquestUrlFromOriginal(QStringLiteral("https://evil.example/a")),
              QStringLiteral("https://evil.example/a"));
    logIn(777);
    const QString e = StringEncoding::encodeUrlString(StringEncoding::encryptStringUseDES(QStringLiteral("777")));
    EXPECT_EQ(QWebViewController::generatedWebPageRquestUrlFromOriginal(QStringLiteral("https://pendari.app/a")),
              QStringLiteral("https://pendari.app/a?newVersionFlag=1&userId=") + e);
    EXPECT_EQ(StringEncoding::descryptStringUseDES(*StringEncoding::decodeUrlString(e)).value_or(QString()),
              QStringLiteral("777"));

    EXPECT_EQ(QWebViewController::urlFromAddress(QStringLiteral("www.pendari.app/x")),
              QUrl(QStringLiteral("https://www.pendari.app/x"))) << "an address without a scheme is https";
    EXPECT_EQ(QWebViewController::linkWithoutUserId(QStringLiteral("https://pendari.app/a?b=1&userId=XYZ")),
              QStringLiteral("https://pendari.app/a?b=1"));
    EXPECT_EQ(QWebViewController::payTypeFromUrl(QStringLiteral("trevanos.korvapays://p?a=1&korva_pay_type=2")), 2);

    // What the error page shows of the address and the error is text, not markup.
    const QString page = QWebViewController::errorDocument(QStringLiteral("<b>refused</b>"),
                                                           QStringLiteral("https://x.example/\"><script>alert(1)</script>"));
    EXPECT_FALSE(page.contains(QStringLiteral("<script>")));
    EXPECT_FALSE(page.contains(QStringLiteral("<b>refused")));
    EXPECT_TRUE(page.contains(QStringLiteral("&lt;b&gt;refused&lt;/b&gt;")));
    EXPECT_FALSE(QWebViewController::errorDocument(QString(), QStringLiteral("javascript:alert(1)")).contains(QStringLiteral("href=\"javascript")));
}

TEST_F(QWebViewControllerTest, LoadsTheMakersPageWithTheUserIdAndTakesItsCommands)
{
    logIn(5150);
    server.route("GET", "/web/shop", [](const auto &) { return HttpResponse::text(kCommandPage, "text/html"); });
    QStringList routed;
    InAppLinks::installRouter([&](const QString &link) {
        routed.append(link);
        return true;
    });

    QWebViewController *screen = open(server.url(QStringLiteral("/web/shop")), true);
    ASSERT_TRUE(waitForLoad(screen));
    const auto requests = server.requestsTo(QStringLiteral("/web/shop"));
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests.first().queryValue(QStringLiteral("newVersionFlag")), QStringLiteral("1"));
    EXPECT_EQ(StringEncoding::descryptStringUseDES(requests.first().queryValue(QStringLiteral("userId")).value_or(QString())),
              QStringLiteral("5150")) << "the page learns the enciphered user id";
    EXPECT_EQ(screen->title(), QStringLiteral("Gear shop"));
    EXPECT_DOUBLE_EQ(screen->progressView()->progress(), 1.0);
    advance(0.8);
    EXPECT_TRUE(screen->progressView()->isHidden()) << "the bar goes 0.8 s after the load";
    testing_support::renderToPng(*window, QStringLiteral("Controls/QWebViewController"));

    // The copied link leaves the user id behind.
    screen->actionCopy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), server.url(QStringLiteral("/web/shop")) + QStringLiteral("?newVersionFlag=1"));

    // The menu button's sheet is titled and offers the page's functions in their order.
    std::optional<ShareRoutes::ShareSheetRequest> sheet;
    ShareRoutes::shared().showShareSheet.install(
        [&](platform::ViewController *, const ShareRoutes::ShareSheetRequest &request) { sheet = request; });
    screen->moreOperationBtnClick();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->title, QStringLiteral("更多操作"));
    QStringList functions;
    for (const auto &item : sheet->functionItems)
        functions << item.title;
    EXPECT_EQ(functions, (QStringList{QStringLiteral("刷新"), QStringLiteral("复制链接"), QStringLiteral("在Safari中打开")}));

    QSignalSpy commands(screen, &QWebViewController::pageCommandHandled);
    screen->webView()->evaluateJavaScript(QStringLiteral("document.getElementById('detail').click()"), {});
    ASSERT_TRUE(waitUntil([&] { return !commands.isEmpty(); }, 20000));
    EXPECT_EQ(commands.takeFirst(), (QList<QVariant>{QStringLiteral("trevanos.opendetail"), true}));
    ASSERT_EQ(routed.size(), 1);
    EXPECT_EQ(routed.first(), QStringLiteral("trevanos.opendetail://type=1&id=42")) << "the link arrives whole";

    // A pay link goes to the shop's payment, with the page that asked.
    struct Payment
    {
        platform::ViewController *from;
        QUrl link;
        QUrl page;
    };
    QList<Payment> payments;
    ShopRoutes::shared().payWebStoreOrder.install([&](platform::ViewController *from, const QUrl &link, const QUrl &page) {
        payments.append({from, link, page});
        return true;
    });
    screen->webView()->evaluateJavaScript(QStringLiteral("document.getElementById('pay').click()"), {});
    ASSERT_TRUE(waitUntil([&] { return !commands.isEmpty(); }, 20000));
    EXPECT_EQ(commands.takeFirst(), (QList<QVariant>{QStringLiteral("trevanos.korvapays"), true}));
    ASSERT_EQ(payments.size(), 1);
    EXPECT_EQ(payments.first().from, screen);
    EXPECT_EQ(payments.first().link.scheme().toLower(), QStringLiteral("trevanos.korvapays"));
    EXPECT_TRUE(QUrl::fromPercentEncoding(payments.first().link.toEncoded()).contains(QStringLiteral("korva_pay_type=2")));
    EXPECT_EQ(payments.first().page.path(), QStringLiteral("/web/shop"));
    EXPECT_EQ(dynamic_cast<platform::AlertController *>(top()), nullptr) << "the page is not told no";

    QPointer<QWebViewController> alive(screen);
    screen->webView()->evaluateJavaScript(QStringLiteral("document.getElementById('close').click()"), {});
    ASSERT_TRUE(waitUntil([&] { return !commands.isEmpty(); }, 20000));
    EXPECT_EQ(commands.takeFirst(), (QList<QVariant>{QStringLiteral("trevanos.closepage"), true}));
    EXPECT_EQ(root->presentedViewController(), nullptr) << "the page closed its screen";
}

TEST_F(QWebViewControllerTest, AnotherSitesPageGetsNoUserIdAndItsCommandsAreRefused)
{
    logIn(5150);
    server.route("GET", "/web/shop", [](const auto &) { return HttpResponse::text(kCommandPage, "text/html"); });
    int routed = 0;
    InAppLinks::installRouter([&](const QString &) { return ++routed > 0; });

    QWebViewController *screen = open(foreign(QStringLiteral("/web/shop")), true);
    ASSERT_TRUE(waitForLoad(screen));
    const auto requests = server.requestsTo(QStringLiteral("/web/shop"));
    ASSERT_EQ(requests.size(), 1);
    EXPECT_FALSE(requests.first().queryValue(QStringLiteral("userId")).has_value());

    QSignalSpy commands(screen, &QWebViewController::pageCommandHandled);
    for (const char *id : {"detail", "close"}) {
        commands.clear();
        screen->webView()->evaluateJavaScript(QStringLiteral("document.getElementById('%1').click()").arg(QLatin1String(id)), {});
        ASSERT_TRUE(waitUntil([&] { return !commands.isEmpty(); }, 20000)) << id;
        EXPECT_EQ(commands.first().at(1).toBool(), false) << id;
    }
    EXPECT_EQ(routed, 0);
    EXPECT_NE(root->presentedViewController(), nullptr) << "the screen stays open";
}

TEST_F(QWebViewControllerRules, ALoopbackEnvironmentIsOwnOnlyAtItsExactSchemeAndPort)
{
    platform::UserDefaults::standardUserDefaults().setObject(QStringLiteral("http://127.0.0.1:8123/"), kWebBaseUrlSetting);
    struct Case
    {
        const char *address;
        bool own;
        const char *why;
    };
    const Case cases[] = {
        {"http://127.0.0.1:8123/shop", true, "the environment's server"},
        {"http://127.0.0.1:8124/shop", false, "another port on the same machine"},
        {"http://localhost:8123/shop", false, "another name for it"},
        {"http://user@127.0.0.1:8123/shop", false, "user-info"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(QWebViewController::isOwnPageOrigin(QUrl(QString::fromLatin1(c.address))), c.own) << c.why;
}

// Links come from pushes, chats and other programs: only web pages open, never a local file.
// The shared entry of the shop modules, topic headers and the post detail opens any link:
// only the maker's pages are told who the user is.
TEST_F(QWebViewControllerTest, TheSharedEntryTellsOnlyTheMakersPagesWhoTheUserIs)
{
    logIn(1001);
    const QString port = QString::number(server.port());
    struct Case
    {
        QString address;
        bool auth;
        const char *why;
    };
    const Case cases[] = {
        {server.url(QStringLiteral("/web/shop")), true, "the maker's page"},
        {QStringLiteral("http://localhost:%1/web/shop").arg(port), false, "the same machine under another name"},
        {QStringLiteral("http://guest@127.0.0.1:%1/web/shop").arg(port), false, "user-info before the host"},
    };
    for (const Case &c : cases) {
        QWebViewController::showWebViewControllerWithUrl(root, c.address);
        ASSERT_TRUE(waitUntil([&] { return qobject_cast<QWebViewController *>(root->presentedViewController()); })) << c.why;
        auto *screen = qobject_cast<QWebViewController *>(root->presentedViewController());
        EXPECT_EQ(screen->auth(), c.auth) << c.why;
        screen->dismiss();
        ASSERT_TRUE(waitUntil([&] { return root->presentedViewController() == nullptr; })) << c.why;
    }
}

TEST_F(QWebViewControllerTest, OnlyWebPagesOpenNeverALocalFile)
{
    const QString local = QDir(QDir::tempPath()).filePath(QStringLiteral("pendari-webpage-secret.html"));
    QFile secret(local);
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
    secret.write("<html><title>secret</title></html>");
    secret.close();
    for (const QString &address : {local, QUrl::fromLocalFile(local).toString()}) {
        SCOPED_TRACE(address.toStdString());
        QWebViewController *screen = open(address, true);
        ASSERT_TRUE(waitForLoad(screen));
        EXPECT_EQ(screen->title(), QStringLiteral("加载失败"));
        EXPECT_NE(screen->webView()->url().scheme(), QStringLiteral("file"));
        root->dismissViewController(false);
        QCoreApplication::processEvents();
    }

    // Nor may a page go there.
    const QByteArray page = "<html><title>Links</title><a id='f' href='" + QUrl::fromLocalFile(local).toEncoded() + "'>f</a></html>";
    server.route("GET", "/web/links", [page](const auto &) { return HttpResponse::text(page, "text/html"); });
    QWebViewController *screen = open(server.url(QStringLiteral("/web/links")), false);
    ASSERT_TRUE(waitForLoad(screen));
    screen->webView()->evaluateJavaScript(QStringLiteral("document.getElementById('f').click()"), {});
    waitUntil([] { return false; }, 1000);
    EXPECT_EQ(screen->title(), QStringLiteral("Links"));
    EXPECT_NE(screen->webView()->url().scheme(), QStringLiteral("file"));
    QFile::remove(local);
}

// A downloaded package's page opens as a file and may go to the package's other pages, but
// to nothing else: no server, no file beside the package; and it offers no link to hand on.
TEST_F(QWebViewControllerTest, APackagePageOpensItsPackageOnly)
{
    const QDir base(home());
    ASSERT_TRUE(base.mkpath(QStringLiteral("lessons")));
    const QString packageRoot = base.filePath(QStringLiteral("lessons"));
    auto write = [](const QString &path, const QByteArray &html) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(html);
    };
    write(base.filePath(QStringLiteral("secret.html")), "<html><title>secret</title></html>");
    write(packageRoot + QStringLiteral("/002.html"), "<html><title>second</title></html>");
    write(packageRoot + QStringLiteral("/001.html"),
          "<html><title>first</title><body><a id='next' href='002.html'>next</a>"
          "<a id='server' href='" + server.url(QStringLiteral("/web/page")).toUtf8() + "'>server</a></body></html>");

    auto *screen = QWebViewController::initWithPackagePage(packageRoot + QStringLiteral("/001.html"), packageRoot);
    root->presentViewController(NavigationBarConfit::initWithRootViewController(screen, true), false);
    ASSERT_TRUE(waitForLoad(screen));
    EXPECT_EQ(screen->title(), QStringLiteral("first"));
    EXPECT_TRUE(screen->isPackagePage());
    EXPECT_FALSE(screen->navigationItem()->rightBarButtonItem()) << "no share menu for a local page";
    EXPECT_EQ(screen->webView()->localContentRoot(), packageRoot);

    screen->webView()->evaluateJavaScript(QStringLiteral("document.getElementById('server').click()"), {});
    screen->webView()->evaluateJavaScript(QStringLiteral("document.getElementById('next').click()"), {});
    ASSERT_TRUE(waitUntil([&] { return screen->title() == QStringLiteral("second"); }, 30000)) << "its next page opens";
    EXPECT_TRUE(server.requestsTo(QStringLiteral("/web/page")).isEmpty()) << "the server is never asked";
    root->dismissViewController(false);
    QCoreApplication::processEvents();

    // A page outside its package is not opened at all.
    screen = QWebViewController::initWithPackagePage(base.filePath(QStringLiteral("secret.html")), packageRoot);
    root->presentViewController(NavigationBarConfit::initWithRootViewController(screen, true), false);
    ASSERT_TRUE(waitForLoad(screen));
    EXPECT_EQ(screen->title(), QStringLiteral("加载失败"));
    EXPECT_NE(screen->webView()->url().scheme(), QStringLiteral("file"));
}

// A command counts by the document that sends it: the main frame's, of the server's own
// origin. A script of the page may send one while no other site's frame is in the page; a
// redirect, or a page holding another site's frame, may not.
TEST_F(QWebViewControllerTest, CommandsAreJudgedByTheDocumentThatSendsThem)
{
    // Another site's frame sends its top the command when told to.
    const QByteArray frame = "<html><body><script>window.addEventListener('message', function () {"
                             " top.location.href = 'Trevanos.closePage://now'; });</script></body></html>";
    server.route("GET", "/web/frame", [frame](const auto &) { return HttpResponse::text(frame, "text/html"); });
    server.route("GET", "/web/jump", [](const auto &) {
        HttpResponse moved = HttpResponse::text("", "text/html", 302);
        moved.headers.append(qMakePair(QByteArray("Location"), QByteArray("Trevanos.closePage://now")));
        return moved;
    });
    const QByteArray plain = "<html><title>Own</title><a id='jump' href='/web/jump'>jump</a></html>";
    const QByteArray framed = "<html><title>Own</title><iframe id='ad' src='" + foreign(QStringLiteral("/web/frame")).toUtf8()
                              + "'></iframe></html>";
    server.route("GET", "/web/plain", [plain](const auto &) { return HttpResponse::text(plain, "text/html"); });
    server.route("GET", "/web/framed", [framed](const auto &) { return HttpResponse::text(framed, "text/html"); });

    struct Case
    {
        const char *page;
        const char *script;
        bool closes;
        const char *why;
    };
    const Case cases[] = {
        {"/web/plain", "location.href = 'Trevanos.closePage://now'", true, "the own page's script, no other frame"},
        {"/web/plain", "document.getElementById('jump').click()", false, "a redirect to a command"},
        {"/web/framed", "location.href = 'Trevanos.closePage://now'", false, "another site's frame could have sent it"},
        {"/web/framed", "document.getElementById('ad').contentWindow.postMessage('go', '*')", false, "the other site's frame sends it"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        QWebViewController *screen = open(server.url(QString::fromLatin1(c.page)), false);
        ASSERT_TRUE(waitForLoad(screen));
        if (QByteArray(c.page) == "/web/framed")
            waitUntil([] { return false; }, 500); // the frame's own load
        QSignalSpy commands(screen, &QWebViewController::pageCommandHandled);
        screen->webView()->evaluateJavaScript(QString::fromLatin1(c.script), {});
        waitUntil([&] { return !commands.isEmpty(); }, c.closes ? 20000 : 3000);
        bool accepted = false;
        for (const QList<QVariant> &command : std::as_const(commands))
            accepted = accepted || command.at(1).toBool();
        EXPECT_EQ(accepted, c.closes);
        EXPECT_EQ(root->presentedViewController() == nullptr, c.closes);
        if (root->presentedViewController())
            root->dismissViewController(false);
        QCoreApplication::processEvents();
    }
}

TEST_F(QWebViewControllerTest, AFailedLoadShowsTheErrorPageWithTheAddressAsText)
{
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QString dead = QStringLiteral("http://127.0.0.1:%1/a?<b>x</b>").arg(closed.serverPort());
    closed.close();
    QWebViewController *screen = open(dead, false);
    ASSERT_TRUE(waitForLoad(screen));
    EXPECT_EQ(screen->title(), QStringLiteral("加载失败"));
    // Answers of scripts asked while waiting may arrive after the wait, so they write to a
    // text that outlives it.
    auto answer = std::make_shared<QString>();
    waitUntil([&] {
        screen->webView()->evaluateJavaScript(QStringLiteral("document.body ? document.body.innerText : ''"),
                                              [answer](const QString &text) { *answer = text; });
        QCoreApplication::processEvents();
        return answer->contains(QStringLiteral("Unable to connect"));
    }, 20000);
    const QString shown = *answer;
    EXPECT_TRUE(shown.contains(QStringLiteral("Unable to connect to the internet."))) << "our own failure page: " << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("Try again:"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("<b>x</b>"))) << "the address shows as text: " << shown.toStdString();
    EXPECT_EQ(screen->title(), QStringLiteral("加载失败")) << "the error page keeps the failure's title";
    testing_support::renderToPng(*window, QStringLiteral("Controls/QWebViewController-failed"));
}

// The screen's title follows the document's, also when the document renames itself after its
// load ended (the engine may also report the title only then).
TEST_F(QWebViewControllerTest, TheTitleFollowsTheDocumentAfterItsLoad)
{
    server.route("GET", "/web/renamed", [](const auto &) {
        return HttpResponse::text("<html><head><title>Before</title></head><body>"
                                  "<script>setTimeout(function () { document.title = 'After'; }, 300);</script>"
                                  "</body></html>",
                                  "text/html");
    });
    QWebViewController *screen = open(server.url(QStringLiteral("/web/renamed")), false);
    ASSERT_TRUE(waitForLoad(screen));
    EXPECT_TRUE(waitUntil([&] { return screen->title() == QStringLiteral("After"); }, 20000))
        << screen->title().toStdString();
}

TEST_F(QWebViewControllerTest, APageThatNeedsAUserAsksForALoginAndReloadsWithTheUser)
{
    server.route("GET", "/web/trip", [](const auto &) { return HttpResponse::text("<html><title>Trip</title></html>", "text/html"); });
    QList<std::function<void()>> logins;
    AccountRoutes::shared().openLoginForResult.install([&](std::function<void()> loggedIn) { logins.append(loggedIn); });
    QStringList asked;
    int answer = 1;
    QWebViewController::setLoginQuestion([&](const QString &message, std::function<void(bool)> reply) {
        asked.append(message);
        reply(answer == 1);
    });
    const QString e = StringEncoding::encodeUrlString(StringEncoding::encryptStringUseDES(QStringLiteral("808")));
    auto userIdOfLastLoad = [&] {
        const auto requests = server.requestsTo(QStringLiteral("/web/trip"));
        return requests.isEmpty() ? QString() : requests.last().queryValue(QStringLiteral("userId")).value_or(QString());
    };

    struct Case
    {
        bool auth;
        const char *why;
    };
    for (const Case &c : {Case{false, "a page without the user's authentication hears the login screen"},
                          Case{true, "one with it reloads on the login it observes"}}) {
        SCOPED_TRACE(c.why);
        logOut();
        logins.clear();
        asked.clear();
        const QString address = server.url(QStringLiteral("/web/trip")) + QStringLiteral("?userIdRequired=true&userId=0");
        QWebViewController *screen = open(address, c.auth);
        ASSERT_EQ(asked, QStringList{QStringLiteral("打开本界面需要登录账号，是否登录")});
        ASSERT_EQ(logins.size(), 1) << "\"yes\" opens the login screen";
        ASSERT_TRUE(waitForLoad(screen));
        EXPECT_EQ(userIdOfLastLoad(), QStringLiteral("0"));
        const qsizetype loadsBefore = server.requestsTo(QStringLiteral("/web/trip")).size();

        logIn(808);
        platform::NotificationCenter::defaultCenter().post(kDidFinishLogBusinessHandleNote);
        logins.first()();
        ASSERT_TRUE(waitUntil([&] { return StringEncoding::descryptStringUseDES(userIdOfLastLoad()) == QStringLiteral("808"); },
                              30000))
            << "reloaded with the user's id";
        waitUntil([] { return false; }, 200); // a second reload would have come by now
        EXPECT_EQ(server.requestsTo(QStringLiteral("/web/trip")).size(), loadsBefore + 1) << "reloaded once";
        if (c.auth) {
            // Asked of the network by that load alone: emptying the whole cache instead could
            // hold the load for good under load.
            EXPECT_EQ(server.requestsTo(QStringLiteral("/web/trip")).last().header("cache-control"), QByteArray("no-cache"));
        }
        EXPECT_TRUE(screen->url().contains(QStringLiteral("userId=") + e)) << screen->url().toStdString();
        EXPECT_EQ(screen->isGoStraightExit(), c.auth) << "only the observed login makes back close the page";
        root->dismissViewController(false);
        QCoreApplication::processEvents();
    }

    // "No" leaves the page as it is.
    logOut();
    logins.clear();
    answer = 0;
    open(server.url(QStringLiteral("/web/trip")) + QStringLiteral("?userIdRequired=true&userId=0"), false);
    EXPECT_TRUE(logins.isEmpty());
    AccountRoutes::shared().openLoginForResult.install({});
    QWebViewController::setLoginQuestion({});
}
