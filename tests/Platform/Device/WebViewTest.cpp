#include "Platform/Device/WebView.h"

#include "Platform/Foundation/Clock.h"
#include "support/LoopbackHttpServer.h"
#include "support/PendariTest.h"
#include "support/TestUtilities.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTcpServer>

#include <algorithm>

using platform::WebNavigation;
using platform::WebNavigationType;
using platform::WebView;
using testing_support::HttpResponse;
using testing_support::LoopbackHttpServer;
using testing_support::waitUntil;

namespace {

// Hears everything and refuses navigations to the addresses it is told to.
struct RecordingDelegate : platform::WebViewDelegate
{
    QList<WebNavigation> asked;
    QStringList refusedSchemes;
    int started = 0, finished = 0;
    QList<int> failures;

    bool shouldStartLoadWithRequest(WebView &, const WebNavigation &navigation) override
    {
        asked.append(navigation);
        return !refusedSchemes.contains(navigation.url.scheme());
    }
    void webViewDidStartLoad(WebView &) override { ++started; }
    void webViewDidFinishLoad(WebView &) override { ++finished; }
    void didFailLoadWithError(WebView &, int code, const QString &) override { failures.append(code); }
};

class WebViewTest : public PendariTest
{
protected:
    void SetUp() override
    {
        PendariTest::SetUp();
        ASSERT_TRUE(server.listen());
        view.resize(375, 600);
        view.setDelegate(&delegate);
    }

    LoopbackHttpServer server;
    RecordingDelegate delegate;
    WebView view;
};

} // namespace

TEST_F(WebViewTest, LoadsAPageAsksBeforeEachNavigationAndGivesTitleAndScriptResults)
{
    server.route("GET", "/page", [](const auto &) {
        return HttpResponse::text("<html><head><title>Trail notes</title></head><body>"
                                  "<p id='price'>128</p><a id='next' href='/second'>next</a></body></html>",
                                  "text/html");
    });
    server.route("GET", "/second", [](const auto &) {
        return HttpResponse::text("<html><body>second</body></html>", "text/html");
    });

    view.loadRequest(QUrl(server.url("/page")));
    ASSERT_TRUE(waitUntil([&] { return delegate.finished == 1; }, 30000));
    EXPECT_EQ(view.title(), QStringLiteral("Trail notes"));
    EXPECT_EQ(view.url(), QUrl(server.url("/page")));
    ASSERT_FALSE(delegate.asked.isEmpty());
    EXPECT_EQ(delegate.asked.first().type, WebNavigationType::Typed) << "the application's own load";
    EXPECT_TRUE(delegate.asked.first().isMainFrame);

    QString price;
    view.evaluateJavaScript(QStringLiteral("document.getElementById('price').innerHTML"),
                            [&](const QString &result) { price = result; });
    ASSERT_TRUE(waitUntil([&] { return !price.isEmpty(); }, 10000));
    EXPECT_EQ(price, QStringLiteral("128"));

    // A link the page follows names the page it came from.
    view.evaluateJavaScript(QStringLiteral("document.getElementById('next').click()"), {});
    ASSERT_TRUE(waitUntil([&] { return delegate.finished == 2; }, 30000));
    const WebNavigation &link = delegate.asked.last();
    EXPECT_EQ(link.type, WebNavigationType::LinkClicked);
    EXPECT_EQ(link.sourceUrl, QUrl(server.url("/page")));
    EXPECT_TRUE(view.canGoBack());
    EXPECT_TRUE(view.title().isEmpty()) << "a document without a title has none, not its address";
}

TEST_F(WebViewTest, RefusedNavigationsLoadNothingAndWholeLinksArriveWhole)
{
    server.route("GET", "/page", [](const auto &) {
        return HttpResponse::text("<html><body><a id='detail' href='Trevanos.openDetail://type=1&amp;id=AbC+/='>d</a>"
                                  "<script>location.href='trevanos.closepage://now';</script></body></html>",
                                  "text/html");
    });
    delegate.refusedSchemes = {QStringLiteral("trevanos.closepage"), QStringLiteral("trevanos.opendetail")};
    view.setWholeLinkSchemes({QStringLiteral("Trevanos.openDetail")});
    auto askedFor = [&](const char *scheme) {
        return std::find_if(delegate.asked.cbegin(), delegate.asked.cend(),
                            [scheme](const WebNavigation &n) { return n.url.scheme() == QLatin1String(scheme); });
    };
    view.loadRequest(QUrl(server.url("/page")));
    ASSERT_TRUE(waitUntil([&] { return askedFor("trevanos.closepage") != delegate.asked.cend(); }, 30000));
    waitUntil([&] { return delegate.finished >= 1; }, 10000);
    EXPECT_EQ(view.url(), QUrl(server.url("/page"))) << "the page stays where it was";
    EXPECT_EQ(askedFor("trevanos.closepage")->sourceUrl, QUrl(server.url("/page")));
    EXPECT_EQ(askedFor("trevanos.closepage")->text, QStringLiteral("trevanos.closepage://now"));

    // A link whose authority is no host name: QUrl cannot hold it, the text still comes whole.
    view.evaluateJavaScript(QStringLiteral("document.getElementById('detail').click()"), {});
    ASSERT_TRUE(waitUntil([&] { return askedFor("trevanos.opendetail") != delegate.asked.cend(); }, 30000));
    EXPECT_EQ(askedFor("trevanos.opendetail")->text, QStringLiteral("trevanos.opendetail://type=1&id=AbC+/="));
    EXPECT_EQ(view.url(), QUrl(server.url("/page")));
}

TEST_F(WebViewTest, FailuresAndTimeoutsReachTheDelegate)
{
    // A port nobody listens on: the connection is refused at once.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 deadPort = closed.serverPort();
    closed.close();
    view.loadRequest(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(deadPort)));
    ASSERT_TRUE(waitUntil([&] { return !delegate.failures.isEmpty(); }, 30000));
    EXPECT_NE(delegate.failures.first(), WebView::kCancelledErrorCode);
    EXPECT_NE(delegate.failures.first(), 0);

    // A server that never answers: the request's own timeout, on the platform clock.
    platform::Clock::setNow(QDateTime(QDate(2024, 5, 1), QTime(8, 0), Qt::UTC));
    server.route("GET", "/slow", [](const auto &) { return HttpResponse::text("late", "text/html").held(); });
    delegate.failures.clear();
    view.loadRequest(QUrl(server.url("/slow")), true, 20);
    ASSERT_TRUE(waitUntil([&] { return server.heldCount() == 1 && view.isLoading(); }, 30000)) << "held " << server.heldCount() << " loading " << view.isLoading();
    platform::Clock::advance(19);
    EXPECT_TRUE(delegate.failures.isEmpty());
    platform::Clock::advance(2);
    ASSERT_EQ(delegate.failures, (QList<int>{WebView::kTimedOutErrorCode}));
    server.releaseHeld();
    platform::Clock::resume();
}

// A package page (a downloaded lesson) loads its own pictures and pages, and nothing else:
// no server, no file beside the package, whether a picture, a frame, a fetch or a link asks.
TEST_F(WebViewTest, APackagePageReachesOnlyTheFilesOfItsPackage)
{
    const QDir base(home());
    ASSERT_TRUE(base.mkpath(QStringLiteral("package/pictures")));
    const QString root = base.filePath(QStringLiteral("package"));
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    ASSERT_TRUE(picture.save(root + QStringLiteral("/pictures/knot.png")));
    ASSERT_TRUE(picture.save(base.filePath(QStringLiteral("outside.png"))));
    QFile secret(base.filePath(QStringLiteral("secret.html")));
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
    secret.write("<html><body>secret</body></html>");
    secret.close();
    server.route("GET", "/remote.png", [](const auto &) { return HttpResponse::text("png", "image/png"); });
    server.route("GET", "/page", [](const auto &) { return HttpResponse::text("<html>remote</html>", "text/html"); });

    const QString remote = server.url("/remote.png");
    QFile page(root + QStringLiteral("/001.html"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write(QStringLiteral("<html><head><title>打绳结</title></head><body>"
                              "<img id='own' src='pictures/knot.png'>"
                              "<img id='remote' src='%1'>"
                              "<img id='outside' src='../outside.png'>"
                              "<iframe src='../secret.html'></iframe>"
                              "<a id='away' href='%2'>away</a><a id='up' href='../secret.html'>up</a>"
                              "</body></html>")
                   .arg(remote, server.url("/page"))
                   .toUtf8());
    page.close();

    QList<QUrl> blocked;
    QObject::connect(&view, &WebView::requestBlocked, [&](const QUrl &url) { blocked.append(url); });
    view.setLocalContentRoot(root);
    const QUrl pageUrl = QUrl::fromLocalFile(root + QStringLiteral("/001.html"));
    view.loadRequest(pageUrl);
    ASSERT_TRUE(waitUntil([&] { return delegate.finished + delegate.failures.size() >= 1; }, 30000));
    ASSERT_EQ(delegate.finished, 1) << "the lesson itself loads";
    EXPECT_EQ(view.title(), QStringLiteral("打绳结"));

    auto widthOf = [&](const QString &id) {
        QString width;
        view.evaluateJavaScript(QStringLiteral("String(document.getElementById('%1').naturalWidth)").arg(id),
                                [&](const QString &result) { width = result; });
        waitUntil([&] { return !width.isEmpty(); }, 10000);
        return width;
    };
    EXPECT_EQ(widthOf(QStringLiteral("own")), QStringLiteral("8")) << "its own picture shows";
    EXPECT_EQ(widthOf(QStringLiteral("remote")), QStringLiteral("0"));
    EXPECT_EQ(widthOf(QStringLiteral("outside")), QStringLiteral("0"));

    // Neither a script's fetch nor a tapped link leaves the package (the engine stops some of
    // these itself, the rest are refused here); the link out of the folder comes last.
    view.evaluateJavaScript(QStringLiteral("fetch('%1').catch(function () {}); 1").arg(remote), {});
    view.evaluateJavaScript(QStringLiteral("document.getElementById('away').click()"), {});
    view.evaluateJavaScript(QStringLiteral("document.getElementById('up').click()"), {});
    auto blockedNamed = [&](const QString &name) {
        return std::count_if(blocked.cbegin(), blocked.cend(), [&](const QUrl &u) { return u.fileName() == name; });
    };
    ASSERT_TRUE(waitUntil([&] { return blockedNamed(QStringLiteral("secret.html")) >= 2; }, 30000))
        << "the frame and the link";
    EXPECT_EQ(blockedNamed(QStringLiteral("outside.png")), 1);
    QApplication::processEvents();
    EXPECT_EQ(view.url(), pageUrl) << "the page stays where it was";
    EXPECT_TRUE(server.requests().isEmpty()) << "no request reached the server";

    ASSERT_TRUE(QFile::link(base.filePath(QStringLiteral("outside.png")), root + QStringLiteral("/link.png")));
    struct Case { QString path; bool below; const char *why; };
    const Case cases[] = {
        {root + QStringLiteral("/001.html"), true, "a page of the package"},
        {root + QStringLiteral("/pictures/knot.png"), true, "a file in a subfolder"},
        {root + QStringLiteral("/../outside.png"), false, "\"..\" out of the package"},
        {root, false, "the folder itself"},
        {root + QStringLiteral("-x/001.html"), false, "a sibling that only begins like it"},
        {root + QStringLiteral("/missing.html"), false, "a file that is not there"},
        {root + QStringLiteral("/link.png"), false, "a link inside to a file outside"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(WebView::isFileBelow(QUrl::fromLocalFile(c.path), root), c.below) << c.why;
    EXPECT_FALSE(WebView::isFileBelow(QUrl(remote), root)) << "no address of a server";
}
