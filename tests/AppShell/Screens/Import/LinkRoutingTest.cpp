/*
 * Sends link texts through OpenUrlHelper in a launched application and checks which screen, alert,
 * notification or store change follows. The fixture points the application at a loopback server,
 * launches a real AppDelegate and offers helpers for looking at presented screens. A screen can
 * appear in two places, presented over the tab bar or pushed on the selected tab's navigation
 * stack, and tests look at the one the route uses. Both survive from one link to the next, so
 * loops close or pop what a link opened before trying another. Answers from the server arrive
 * later and are waited for with a time limit.
 */
#include "AppShell/Services/Import/ImportNotes.h"
#include "Platform/UI/UiTestSupport.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestUtilities.h"

#include "Controls/Overlays/ShownMessages.h"
#include "AppShell/Services/Import/DetailLink.h"
#include "AppShell/Screens/Import/OpenUrlHelper.h"
#include "AppShell/Screens/Launch/AppDelegate.h"
#include "AppShell/Screens/TabBar/HomeMainViewController.h"
#include "Base/Navigation/InAppLinks.h"
#include "Base/Navigation/Route.h"
#include "Base/Network/InternetReachability.h"
#include "Core/Network/StringEncoding.h"
#include "Controls/WebPage/QWebViewController.h"
#include "Account/Services/AccountManager.h"
#include "Account/Screens/Views/BindPhoneViewController.h"
#include "Account/Screens/Views/LoginViewController.h"
#include "Core/Network/DesKeys.h"
#include "Core/Network/DesUtil.h"
#include "Core/Network/ServerEnvironment.h"
#include "Map/Kit/MainMap/TrackMainViewController.h"
#include "Teams/Screens/Detail/TeamProfileViewController.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/NavigationController.h"
#include "Outings/OutingsRoutes.h"
#include "Sport/SportRoutes.h"
#include "TodayWidget/Shared/TodayDataKeys.h"
#include "Tracks/Screens/CloudViews/CloudTrackDetailTransitionViewController.h"
#include "Tracks/Screens/CloudViews/TrackAlbumDetailViewController.h"
#include "Tracks/Screens/Detail/LocalTrackDetailTransitionViewController.h"
#include "Tracks/Services/Model/TrackPointRecord.h"
#include "Tracks/Services/Backup/TrackDownloadManager.h"
#include "Tracks/Services/FileFormats/RouteCreateKml.h"
#include "Tracks/Screens/CloudViews/NewCloudTrackDetailViewController.h"
#include "Controls/Alerts/QXAlertView.h"
#include "Controls/Buttons/KRButton.h"
#include "Controls/Views/BottomClickView.h"
#include "support/TestZip.h"
#include "Tracks/Services/Store/TrackDataManager.h"
#include "Outings/Screens/Detail/QXOutingActiveDetailViewController.h"
#include "Outings/Services/Events/ActivityManager.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

using platform::AlertController;
using platform::Application;
using platform::UserDefaults;
using platform::ViewController;

namespace {

// What a link leaves on the screen.
enum class Opens { Nothing, NotAvailable, AlreadyLoggedIn, Login, WebPage, UserHome, FeedPost, FeedTopic, TeamProfile };

// The team the team links of the table name; the user has not joined it.
constexpr qint64 kLinkedTeamId = 88;

// One row of the link table. "answer" is what the router returns and is separate from "opens": a
// link can be accepted and still open nothing.
struct LinkCase
{
    QString link;
    bool answer;
    Opens opens;
    const char *why;
    QString webAddress = {}; // for a web page: the address it was given
    // Whether the page is one that gets the user's id added to its address.
    bool webAuth = false;
};

class LinkRoutingTest : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        ASSERT_TRUE(m_server.listen());
        // The server address is stored before the delegate exists, so that requests made during
        // launch already go to the loopback server.
        UserDefaults::standardUserDefaults().setObject(m_server.url(QStringLiteral("/")), kBaseUrlSetting);
        UserDefaults::standardUserDefaults().setBool(true, QStringLiteral("kRegisteredDeviceIdfa"));
        // Fixes the network state, so that the results do not depend on the machine's own
        // connection. TearDown takes the override away again.
        InternetReachability::setStatusOverride([] { return InternetReachability::ReachableViaWiFi; });
        m_delegate = std::make_unique<AppDelegate>();
        Application::sharedApplication().setDelegate(m_delegate.get());
        ASSERT_TRUE(Application::sharedApplication().launch());
        ASSERT_NE(m_delegate->homeTabBarViewController(), nullptr);
    }

    void TearDown() override
    {
        // Closing goes through the delegate's tab bar, so it has to happen before the delegate is
        // destroyed.
        closePresented();
        m_delegate.reset();
        InternetReachability::setStatusOverride({});
        UiTest::TearDown();
    }

    // Gives the topmost presented controller, or null when the search ends at the tab bar itself.
    // A pushed screen does not show up here.
    ViewController *presented() const
    {
        ViewController *top = HomeMainViewController::topPresentedFrom(m_delegate->homeTabBarViewController());
        return top == m_delegate->homeTabBarViewController() ? nullptr : top;
    }

    // Null when nothing is presented or when the top screen is no alert.
    AlertController *alert() const { return dynamic_cast<AlertController *>(presented()); }

    // A web page is presented inside a navigation controller, so the search looks one level
    // further down.
    QWebViewController *webPage() const
    {
        auto *navigation = dynamic_cast<platform::NavigationController *>(presented());
        return navigation ? dynamic_cast<QWebViewController *>(navigation->topViewController()) : nullptr;
    }

    // Dismisses from the top downwards, without animation. The break keeps the loop from running
    // forever on a controller that nothing presents and that could therefore not be dismissed.
    void closePresented()
    {
        while (ViewController *top = presented()) {
            if (!top->presentingViewController())
                break;
            top->presentingViewController()->dismissViewController(false);
            QCoreApplication::processEvents();
        }
    }

    // Finds the button by its title, relying on actions and buttons having the same order. A
    // missing alert or title fails the test instead of passing unnoticed.
    void tap(AlertController *shown, const QString &button)
    {
        ASSERT_NE(shown, nullptr);
        const QList<platform::AlertAction> actions = shown->actions();
        for (int i = 0; i < actions.size(); ++i) {
            if (actions.at(i).title == button) {
                shown->actionButtons().at(i)->click();
                QCoreApplication::processEvents();
                return;
            }
        }
        FAIL() << "no button " << button.toStdString();
    }

    // Sets nothing but the id, so the phone number and its verification keep their defaults until
    // a test fills them in.
    static void logIn(qint64 uid)
    {
        auto user = std::make_shared<KorvaIMPositionUserInfo>();
        user->uid = uid;
        AccountManager::saveLoggedUserInfo(user);
        AccountManager::setHasLoggedIn(true);
    }

    // The server's copy of a cloud track, zipped as "downtrack2" serves it.
    void serveCloudTrack(const QString &name)
    {
        // The smallest track with some length: two points, 0.001 degrees of latitude and 10
        // seconds apart.
        KorvaTrackInfoPtr cloudInfo = KorvaTrackInfo::create();
        cloudInfo->setTrackName(name);
        TrackPointRecord a;
        a.latitude = 30.0;
        a.longitude = 120.0;
        a.time = 1462091400;
        TrackPointRecord b = a;
        b.latitude = 30.001;
        b.time += 10;
        const QList<TrackPointRecord> points{a, b};
        const KorvaTrackDataPtr cloud =
            KorvaTrackData::create({TrackSegment(points.constData(), quint64(points.size()))}, TrackPointDataList{}, cloudInfo);
        // The process id in the name keeps test processes that run side by side from writing to
        // the same temporary file.
        const QString kml = QDir(QDir::tempPath()).filePath(QStringLiteral("link-routing-%1.kml").arg(QCoreApplication::applicationPid()));
        // The writer produces a file, so the text is read back from disk and the file removed
        // before the zip is built the same way.
        ASSERT_TRUE(RouteCreateKml::createKMLFromData(cloud, kml, true, true));
        QFile kmlFile(kml);
        ASSERT_TRUE(kmlFile.open(QIODevice::ReadOnly));
        const QByteArray kmlText = kmlFile.readAll();
        kmlFile.close();
        QFile::remove(kml);
        const QString zipPath = kml + QStringLiteral(".zip");
        testing_support::writeRawZip(zipPath, {{"kml", kmlText}});
        QFile zipFile(zipPath);
        ASSERT_TRUE(zipFile.open(QIODevice::ReadOnly));
        const QByteArray zip = zipFile.readAll();
        zipFile.close();
        QFile::remove(zipPath);
        // The handler keeps its own copy of the zip, because it answers requests long after this
        // function has returned.
        m_server.route("GET", "/downtrack2", [zip](const testing_support::HttpRequestRecord &) {
            return testing_support::HttpResponse::text(zip, "application/zip");
        });
    }

    // Declared before the delegate and so destroyed after it; the application does not outlive the
    // server it talks to.
    testing_support::LoopbackHttpServer m_server;
    std::unique_ptr<AppDelegate> m_delegate;
};

QString paddedCipherOf(qint64 id)
{
    // The link form of an enciphered id: Base64 (with "=" padding), percent-escaped.
    return DetailLink::encipheredId(id);
}

} // namespace

TEST(DetailLinkTest, IdsArePlainOrEncipheredAndEveryOtherFieldIsReadByItsOwnRule)
{
    // 42 enciphered with the link key ends in "=" padding in most cases; the test needs one
    // that does, so that the padded piece is no parameter.
    qint64 paddedId = 0;
    // Tries up to 200 ids and keeps the first that fits. A failed encryption gives an empty
    // string, which does not end in "=" and is passed over.
    for (qint64 id = 1000; id < 1200 && !paddedId; ++id) {
        const QString cipher = DesUtil::encryptUseDES(QString::number(id), DesKeys::linkKey()).value_or(QString());
        // Padded, and not beginning with a digit (that would read as a plain number).
        if (cipher.endsWith(u'=') && !cipher.isEmpty() && !cipher.at(0).isDigit())
            paddedId = id;
    }
    ASSERT_NE(paddedId, 0);
    const QString cipher = paddedCipherOf(paddedId);
    // The unescaped form is needed for the case in which each "+" arrives as "%20", as if it had
    // been turned into a space on the way.
    const QString rawCipher = DesUtil::encryptUseDES(QString::number(paddedId), DesKeys::linkKey()).value();

    struct Case
    {
        QString text;
        int type;
        qint64 id;
        const char *why;
    };
    // Numbers are read leniently: "17abc" gives 17 and "x" gives 0. 99999999999 is larger than an
    // int can hold, 2147483647, and gives 0 instead of a cut-off value.
    const Case cases[] = {
        {"Trevanos.openDetail://type=1&id=42", 1, 42, "a plain id"},
        {"TREVANOS.OPENDETAIL://type=2&id=" + cipher, 2, paddedId, "an enciphered id, percent-escaped"},
        {"Trevanos.openDetail://type=2&id=" + QString(rawCipher).replace(u'+', QStringLiteral("%20")), 2, paddedId,
         "its \"+\" signs sent as %20"},
        {"Trevanos.openDetail://type=5&id=17abc", 5, 17, "leading digits are the number"},
        {"Trevanos.openDetail://type=x&id=", 0, 0, "no number anywhere"},
        {"Trevanos.openDetail://type=99999999999&id=%27%20OR%201", 0, 0, "a type past int and an id of SQL"},
        {"Trevanos.openDetail://id=notbase64!!", 0, 0, "an id no key deciphers"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        const DetailLink link = DetailLink::parse(c.text);
        EXPECT_EQ(link.type, c.type);
        EXPECT_EQ(link.id, c.id);
    }
}

TEST_F(LinkRoutingTest, EachKindOfLinkOpensWhatItsRouteSays)
{
    const QString ownPage = QStringLiteral("https://www.pendari.app/shop/list.htm");
    // The address has a query of its own, so the row that uses it also shows that everything after
    // "url=" is taken as the address.
    const QString foreignPage = QStringLiteral("https://foreign.example/login?next=/x");
    // Rows with the answer false are links that no route took. The team rows show a stricter rule
    // than the id field's: "88" opens the team, while "88x" opens nothing instead of being read as
    // 88. The last row fills the query with as many characters as the limit allows, so the address
    // in front pushes the whole link over it.
    const LinkCase cases[] = {
        {"Trevanos.openDetail://type=1&id=42", true, Opens::UserHome, "a user's home page, pushed where the user is"},
        {"TREVANOS.OPENDETAIL://type=9&id=7", true, Opens::FeedPost, "the scheme test ignores case"},
        {"Trevanos.openDetail://type=14&id=77", true, Opens::FeedTopic, "a feed topic, pushed without the tab bar"},
        {"Trevanos.openDetail://type=3&id=7", true, Opens::Nothing, "type 3 opens nothing"},
        {"Trevanos.openDetail://type=15", true, Opens::Nothing, "type 15 opens nothing"},
        {"Trevanos.openDetail://type=10", true, Opens::Nothing, "type 10 without a class opens nothing"},
        {"Trevanos.openDetail://type=6&id=abc", true, Opens::Nothing, "a team without an id opens nothing"},
        {"Trevanos.openDetail://type=6&id=88", true, Opens::TeamProfile, "a team not joined: its profile"},
        {"Trevanos.openDetail://type=99&classString=ShowTeamVCHelperViewController&teamId=88", true,
         Opens::TeamProfile, "the team screen named by its class opens the team of its teamId"},
        {"Trevanos.openDetail://type=99&classString=ShowTeamVCHelperViewController&teamId=88x", true,
         Opens::Nothing, "a team link's id is a plain decimal number"},
        {"Trevanos.openDetail://type=99&classString=ShowTeamVCHelperViewController", true, Opens::Nothing,
         "a team link without a teamId opens nothing"},
        {"Trevanos.openDetail://type=99&classString=QWebViewController&url=file:///etc/passwd", true,
         Opens::Nothing, "a class named by the link is never made"},
        {"Trevanos.openDetail://type=99&classString=AlertController&title=x", true, Opens::Nothing,
         "nor any other class that is not a tab's root"},
        {"Trevanos.openDetail://type=11", true, Opens::Login, "signed out, the login screen opens"},
        {"Trevanos.WebViewBrowser://url=" + foreignPage, true, Opens::WebPage,
         "a web browser link to a foreign site opens it without the user's id", foreignPage, false},
        {"trevanos.webviewbrowser://url=" + foreignPage, false, Opens::Nothing,
         "the web browser prefix is exact"},
        {ownPage, true, Opens::WebPage, "the maker's page gets the user's id", ownPage, true},
        {"http://www.pendari.app/shop", true, Opens::WebPage, "not over https: not the maker's page",
         "http://www.pendari.app/shop", false},
        {"https://www.pendari.app.evil.example/", true, Opens::WebPage, "a host that only begins like the maker's",
         "https://www.pendari.app.evil.example/", false},
        {"Trevanos.Alipays://pay?order=1", true, Opens::Nothing, "a payment link reaching the router"},
        {"kr-pendari://safepay/?%7B%22memo%22%7D", true, Opens::Nothing, "Alipay's answer goes to its kit"},
        {"kr-pendari://elsewhere/", false, Opens::Nothing, "the return scheme with no answer of Alipay's"},
        {"wx0123456789abcdef://pay/?returnKey=&ret=0", false, Opens::Nothing,
         "a WeChat pay answer, with no WeChat client to have sent it"},
        {"Trevanos.TodayExtention://todayWedgitAction", false, Opens::Nothing, "a widget URL without a query"},
        {"mailto:someone@example.invalid", false, Opens::Nothing, "no route"},
        {"https://www.pendari.app/?q=" + QString(OpenUrlHelper::kMaxLinkLength, u'x'), false, Opens::Nothing,
         "a link past the length limit is not read"},
    };
    OpenUrlHelper &router = OpenUrlHelper::sharedHelper();
    for (const LinkCase &c : cases) {
        SCOPED_TRACE(c.why);
        // A screen left from the row before would be taken for this row's result.
        closePresented();
        EXPECT_EQ(router.handleOpenUrlText(c.link), c.answer);
        switch (c.opens) {
        case Opens::Nothing:
            // Opening nothing means both places are unchanged: no presented screen, and the tab's
            // stack holding just its root. This works because rows that push a screen pop it
            // again.
            EXPECT_EQ(presented(), nullptr);
            EXPECT_EQ(m_delegate->homeTabBarViewController()->selectedMainNavigationController()->viewControllers().size(), 1)
                << "nothing pushed either";
            break;
        case Opens::NotAvailable:
            ASSERT_NE(alert(), nullptr);
            EXPECT_EQ(alert()->message(), RouteRegistry::notAvailableMessage());
            break;
        case Opens::UserHome: {
            EXPECT_EQ(presented(), nullptr);
            platform::NavigationController *stack = m_delegate->homeTabBarViewController()->selectedMainNavigationController();
            ASSERT_NE(stack, nullptr);
            // The class is compared by its meta-object name, so this test needs no header of the
            // screen.
            EXPECT_STREQ(stack->topViewController()->metaObject()->className(), "UserHomeViewController");
            stack->popToRootViewController(false);
            break;
        }
        case Opens::FeedPost: {
            EXPECT_EQ(presented(), nullptr);
            platform::NavigationController *stack = m_delegate->homeTabBarViewController()->selectedMainNavigationController();
            ASSERT_NE(stack, nullptr);
            EXPECT_STREQ(stack->topViewController()->metaObject()->className(), "DynamicDetailViewController");
            // A pushed post or topic asks for the tab bar to be hidden while it is on top.
            EXPECT_TRUE(stack->topViewController()->hidesBottomBarWhenPushed());
            stack->popToRootViewController(false);
            break;
        }
        case Opens::FeedTopic: {
            EXPECT_EQ(presented(), nullptr);
            platform::NavigationController *stack = m_delegate->homeTabBarViewController()->selectedMainNavigationController();
            ASSERT_NE(stack, nullptr);
            EXPECT_STREQ(stack->topViewController()->metaObject()->className(), "QXDynamicTagSubjectViewController");
            EXPECT_TRUE(stack->topViewController()->hidesBottomBarWhenPushed());
            stack->popToRootViewController(false);
            break;
        }
        case Opens::TeamProfile: {
            EXPECT_EQ(presented(), nullptr);
            platform::NavigationController *stack = m_delegate->homeTabBarViewController()->selectedMainNavigationController();
            ASSERT_NE(stack, nullptr);
            // Cast to the real class, because the team id it was opened with has to be read as
            // well.
            auto *profile = dynamic_cast<TeamProfileViewController *>(stack->topViewController());
            ASSERT_NE(profile, nullptr);
            EXPECT_EQ(profile->teamId(), kLinkedTeamId);
            EXPECT_TRUE(profile->hidesBottomBarWhenPushed());
            stack->popToRootViewController(false);
            break;
        }
        case Opens::AlreadyLoggedIn:
            ASSERT_NE(alert(), nullptr);
            EXPECT_EQ(alert()->message(), QStringLiteral("您已经登录"));
            break;
        case Opens::Login: {
            // The login screen is presented in a navigation controller of its own, not pushed on
            // the tab's stack.
            auto *navigation = dynamic_cast<platform::NavigationController *>(presented());
            ASSERT_NE(navigation, nullptr);
            EXPECT_NE(dynamic_cast<LoginViewController *>(navigation->topViewController()), nullptr);
            break;
        }
        case Opens::WebPage: {
            QWebViewController *page = webPage();
            ASSERT_NE(page, nullptr);
            // originalUrl() is the address as given, while url() is the one loaded and may carry
            // additions.
            EXPECT_EQ(page->originalUrl(), c.webAddress);
            EXPECT_EQ(page->auth(), c.webAuth);
            // Nobody is logged in during the table, so the added id is 0. The own address has no
            // query yet, which is why the addition begins with "?".
            if (c.webAuth)
                EXPECT_EQ(page->url(), c.webAddress + QStringLiteral("?newVersionFlag=1&userId=0"));
            else
                EXPECT_EQ(page->url(), c.webAddress) << "a foreign page gets no user id";
            break;
        }
        }
    }

    closePresented();
    // The link that opened the login screen in the table now gets an alert saying that the user is
    // already logged in.
    logIn(42);
    EXPECT_TRUE(router.handleOpenUrlText(QStringLiteral("Trevanos.openDetail://type=11")));
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alert()->message(), QStringLiteral("您已经登录"));
}

TEST_F(LinkRoutingTest, AnOutingLinkOpensItsDetailOfTheSourceItNames)
{
    // Shared links name the source "sourceType", the pop-up ads "source"; neither is source 0.
    OpenUrlHelper &router = OpenUrlHelper::sharedHelper();
    platform::NavigationController *stack = m_delegate->homeTabBarViewController()->selectedMainNavigationController();
    // Without a source the result is 0, and so it is for "x". When both names are present
    // "sourceType" wins, as id 80 shows. 257 is 0x101, and its low byte is 1.
    const struct
    {
        const char *link;
        qint64 id;
        int source;
    } cases[] = {
        {"Trevanos.openDetail://type=8&id=77", 77, 0},
        {"Trevanos.openDetail://type=8&id=78&sourceType=1", 78, 1},
        {"Trevanos.openDetail://type=8&id=79&source=1", 79, 1},
        {"Trevanos.openDetail://type=8&id=80&sourceType=1&source=0", 80, 1},
        {"Trevanos.openDetail://type=8&id=81&sourceType=257", 81, 1},
        {"Trevanos.openDetail://type=8&id=82&sourceType=x", 82, 0},
    };
    for (const auto &[link, id, source] : cases) {
        SCOPED_TRACE(link);
        closePresented();
        EXPECT_TRUE(router.handleOpenUrlText(QString::fromLatin1(link)));
        QXOutingActiveDetailViewController *detail = nullptr;
        // The detail may be pushed a moment later, so the stack is polled. The pointer is set anew
        // on each look and is valid once the wait succeeds.
        ASSERT_TRUE(testing_support::waitUntil([&] {
            detail = dynamic_cast<QXOutingActiveDetailViewController *>(stack->topViewController());
            return detail != nullptr;
        }));
        EXPECT_EQ(detail->logic().outingId(), id);
        EXPECT_EQ(int(detail->logic().outingSource()), source);
        // Popped before the next link, or the next wait would find this detail and stop at once.
        stack->popViewController(false);
    }
}

// Banners, pushes and messages name the outing detail by its class: the detail opens over the
// top screen on the outing and source of the link's two numbers and loads that outing.
TEST_F(LinkRoutingTest, AnOutingDetailNamedByItsClassOpensOnTheLinksOuting)
{
    // Registered before any link is opened, because a detail asks for its outing as soon as it is
    // shown.
    m_server.routeJson("GET", "/outing/reqOutingDetail",
                       QVariantMap{{"errCode", 0},
                                   {"outingDetailInfo", QVariantMap{{"outingId", 4242}, {"sourceType", 1},
                                                                    {"outingName", QStringLiteral("雾灵山穿越")}}}});
    OpenUrlHelper &router = OpenUrlHelper::sharedHelper();
    const QString base = QStringLiteral("Trevanos.openDetail://type=99&classString=QXOutingActiveDetailViewController");
    const struct
    {
        QString query;
        qint64 id; // 0: nothing opens
        int source;
        const char *why;
    } cases[] = {
        {"&activityId=4242&activitySource=1", 4242, 1, "both numbers"},
        {"&activityId=4243", 4243, 0, "no source is this system's"},
        {"&activityId=4244&activitySource=257", 4244, 1, "the source is cut to its low byte"},
        {"&activityId=4245abc&activitySource=x", 4245, 0, "numbers are read from their leading digits"},
        {"&activityId=abc&activitySource=1", 0, 0, "no outing, nothing opens"},
        {"", 0, 0, "a link without an outing"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        closePresented();
        EXPECT_TRUE(router.handleOpenUrlText(base + c.query));
        // Named by its class, the detail is presented in a stack of its own, while a type 8 link
        // pushes it on the selected tab's stack.
        auto *stack = dynamic_cast<platform::NavigationController *>(presented());
        // The link is still accepted without a usable outing number; it just presents nothing.
        if (c.id == 0) {
            EXPECT_EQ(stack, nullptr);
            continue;
        }
        ASSERT_NE(stack, nullptr);
        auto *detail = dynamic_cast<QXOutingActiveDetailViewController *>(stack->topViewController());
        ASSERT_NE(detail, nullptr);
        EXPECT_EQ(detail->logic().outingId(), c.id);
        EXPECT_EQ(int(detail->logic().outingSource()), c.source);
    }

    // The detail loads the outing the link names.
    closePresented();
    ASSERT_TRUE(router.handleOpenUrlText(base + QStringLiteral("&activityId=4242&activitySource=1")));
    ASSERT_TRUE(testing_support::waitUntil([&] {
        // The table above has already opened details and caused requests, so the last request is
        // the one to look at.
        const auto sent = m_server.requestsTo(QStringLiteral("/outing/reqOutingDetail"));
        return !sent.isEmpty() && sent.last().queryValue(QStringLiteral("outingId")) == QStringLiteral("4242");
    }));
    EXPECT_EQ(m_server.requestsTo(QStringLiteral("/outing/reqOutingDetail")).last().queryValue(QStringLiteral("source")),
              QStringLiteral("1"));
    auto *stack = dynamic_cast<platform::NavigationController *>(presented());
    ASSERT_NE(stack, nullptr);
    auto *detail = dynamic_cast<QXOutingActiveDetailViewController *>(stack->topViewController());
    ASSERT_NE(detail, nullptr);
    // The info stays null until the server's answer has been read, so the name can be checked only
    // after this wait.
    ASSERT_TRUE(testing_support::waitUntil([&] { return detail->activityInfo() != nullptr; }));
    EXPECT_EQ(detail->activityInfo()->activityName, QStringLiteral("雾灵山穿越"));

    // A class name only like the detail's names no route.
    closePresented();
    // The extra letter at the end shows that the class name is compared as a whole and not by its
    // beginning.
    EXPECT_TRUE(router.handleOpenUrlText(
        QStringLiteral("Trevanos.openDetail://type=99&classString=QXOutingActiveDetailViewControllerX&activityId=4242")));
    EXPECT_EQ(presented(), nullptr);
}

TEST_F(LinkRoutingTest, ATabRootNamedByALinkIsSelectedAndWidgetActionsBringTheMapForward)
{
    HomeMainViewController *tabs = m_delegate->homeTabBarViewController();
    OpenUrlHelper &router = OpenUrlHelper::sharedHelper();
    ASSERT_TRUE(router.handleOpenUrlText(QStringLiteral("Trevanos.openDetail://type=99&classString=MeViewController")));
    // The index is looked up from the tab's kind, so the check does not depend on the order of the
    // tabs.
    EXPECT_EQ(tabs->selectedIndex(), tabs->indexOfMainViewControllerFotType(HomeMainViewController::Me));
    EXPECT_EQ(presented(), nullptr) << "no new screen";

    // Collects both widget notifications in one list, so the comparison below also shows that the
    // picture mark was not triggered by mistake.
    QStringList posted;
    for (const QString &name : {kTodayExtentionStartRecordNote, kTodayExtentionAddImageMarkNote})
        platform::NotificationCenter::defaultCenter().addObserver(m_delegate.get(), name, nullptr,
                                                                 [&posted, name](const auto &) { posted.append(name); });
    // As the widget's own hand-over names it; from elsewhere the command is asked first.
    EXPECT_TRUE(router.handleOpenUrlText(
        QStringLiteral("Trevanos.TodayExtention://todayWedgitAction?todayAction=todayStartRecord"), todaydata::kWidgetSource));
    EXPECT_EQ(tabs->selectedIndex(), tabs->indexOfMainViewControllerFotType(HomeMainViewController::Map));
    // No source is given here. The link only brings the application forward, and it is accepted
    // without a question.
    EXPECT_TRUE(router.handleOpenUrlText(QStringLiteral("Trevanos.TodayExtention://todayWedgitAction?todayAction=openApp")));
    EXPECT_EQ(posted, QStringList{kTodayExtentionStartRecordNote}) << "\"openApp\" posts nothing";

    // In-app links from other subsystems reach the same router.
    EXPECT_TRUE(InAppLinks::presentViewControllerForUrl(QStringLiteral("Trevanos.openDetail://type=4&id=3")));
    // The map tab was selected by the widget link, so the album is expected on that tab's stack.
    platform::NavigationController *stack = tabs->selectedMainNavigationController();
    ASSERT_NE(stack, nullptr);
    auto *album = dynamic_cast<TrackAlbumDetailViewController *>(stack->topViewController());
    ASSERT_NE(album, nullptr) << "the album opens where the user is";
    ASSERT_NE(album->trackAlbum(), nullptr);
    EXPECT_EQ(album->trackAlbum()->albumId, 3);
}

// "是" opens the cloud copy, which offers its download at once; the stored copy gives way to
// the download only once that is stored.
TEST_F(LinkRoutingTest, AnOutingTrackLinkAsksAndTheOfferedDownloadReplacesTheStoredCopy)
{
    const qint64 trackId = 9001;
    logIn(61);
    KorvaTrackInfoPtr info = KorvaTrackInfo::create();
    info->setTrackName(QStringLiteral("Outing walk"));
    // The stored copy has the track id that the link will name. This is what gives the router two
    // copies to choose between, and so a reason to ask.
    info->setTrackId(trackId);
    info->setStoreMark(KorvaTrackInfo::StoreMarkTrack);
    info->setActivityInfo(QVariantMap{{QStringLiteral("trackId"), trackId}, {QStringLiteral("activityID"), 5}});
    ASSERT_TRUE(TrackDataManager::manager()->saveTrackRecord(info));
    // Saving assigns the store id. Old and new copy share the track id, so this is the one value
    // that tells them apart later.
    const QString oldStoreId = info->storeID();
    ASSERT_FALSE(oldStoreId.isEmpty());
    serveCloudTrack(QStringLiteral("Outing walk, as walked"));

    // Type 12 names its track in "activityTrackId" and not in "id".
    const QString link = QStringLiteral("Trevanos.openDetail://type=12&activityTrackId=%1").arg(trackId);
    ASSERT_TRUE(OpenUrlHelper::sharedHelper().handleOpenUrlText(link));
    ASSERT_NE(alert(), nullptr);
    ASSERT_EQ(alert()->actions().size(), 2) << "the question, with \"否\" and \"是\"";
    // "否" is no and keeps the stored copy; "是" is yes and opens the cloud copy.
    EXPECT_EQ(alert()->actions().at(0).title, QStringLiteral("否"));
    tap(alert(), QStringLiteral("是"));
    platform::NavigationController *stack = m_delegate->homeTabBarViewController()->selectedMainNavigationController();
    ASSERT_NE(stack, nullptr);
    auto *opened = dynamic_cast<CloudTrackDetailTransitionViewController *>(stack->topViewController());
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->trackDetailVC()->trackId(), trackId);

    // Loaded, the track is offered; until the download is stored the stored copy stays.
    ASSERT_TRUE(testing_support::waitUntil([&] { return QXAlertView::currentAlert() != nullptr; }, 10000))
        << "the linked track's download is offered";
    // Offering the download must not remove anything; the user may still decline.
    EXPECT_NE(TrackDataManager::manager()->trackFromURIRepresentation(oldStoreId), nullptr);
    // Another track's download runs first (its answer waits), so this one waits in the queue.
    m_server.route("GET", "/downtrack2", [](const testing_support::HttpRequestRecord &) {
        // A held answer keeps the other download unfinished until releaseHeld(), which leaves time
        // to look at the waiting one.
        return testing_support::HttpResponse::text("602", "text/plain").held();
    });
    KorvaTrackInfoPtr other = KorvaTrackInfo::create();
    other->setTrackId(trackId + 1);
    ASSERT_TRUE(TrackDownloadManager::sharedInstance().addDownloadForTrackInfo(other, false));
    // The other request has to have reached the server before the offer is accepted; otherwise it
    // would not be certain which download runs first.
    ASSERT_TRUE(testing_support::waitUntil([&] { return m_server.heldCount() == 1; }, 10000));
    // The alert's other button accepts the offered download.
    QXAlertView::currentAlert()->tapOtherButton();
    QCoreApplication::processEvents();
    // Until the replacing download ends, the copy still stored is the one being replaced.
    KRButton *button = opened->trackDetailVC()->bottomView()->buttontAtIndex(2);
    // Being in the queue is the state to inspect here: accepted, but with nothing fetched or
    // replaced yet.
    ASSERT_TRUE(TrackDownloadManager::sharedInstance().isTrackInDownloadQueue(trackId));
    EXPECT_NE(TrackDataManager::manager()->trackFromURIRepresentation(oldStoreId), nullptr);
    // The third button of the bottom bar shows the download state, here "downloading".
    EXPECT_EQ(button->currentTitle(), QStringLiteral("下载中")) << "being downloaded, not downloaded";
    // With mouse events passing through it, the button cannot start the same download a second
    // time.
    EXPECT_TRUE(button->testAttribute(Qt::WA_TransparentForMouseEvents));
    m_server.releaseHeld();
    ASSERT_TRUE(testing_support::waitUntil([&] {
        // Looking for the track id alone would find the old copy and end the wait at once, so the
        // store id has to differ as well.
        const KorvaTrackInfoPtr stored = TrackDataManager::manager()->trackInfoByTrackOrSportID(trackId, KorvaTrackInfo::StoreMarkTrack);
        return stored && stored->storeID() != oldStoreId;
    }, 10000));
    EXPECT_EQ(TrackDataManager::manager()->trackFromURIRepresentation(oldStoreId), nullptr) << "the stored copy gave way";
    const KorvaTrackInfoPtr replaced = TrackDataManager::manager()->trackInfoByTrackOrSportID(trackId, KorvaTrackInfo::StoreMarkTrack);
    // The new name comes from the server's document, which proves that the content was replaced
    // and not just the record's id.
    EXPECT_EQ(replaced->trackName(), QStringLiteral("Outing walk, as walked"));
    const auto all = TrackDataManager::manager()->allTrackRecordWithStoreMark(KorvaTrackInfo::StoreMarkTrack, {0, 1000});
    ASSERT_TRUE(all.has_value());
    // One record with this track id means that the download took the old copy's place and did not
    // add a second one.
    EXPECT_EQ(std::count_if(all->begin(), all->end(), [&](const KorvaTrackInfoPtr &t) { return t->trackId() == trackId; }), 1);
    EXPECT_TRUE(testing_support::waitUntil([&] {
        // The title changes from "downloading" to "downloaded" some time after the store does, so
        // this needs a wait of its own.
        return opened->trackDetailVC()->bottomView()->buttontAtIndex(2)->currentTitle() == QStringLiteral("已下载");
    }, 10000)) << "the detail's button follows the download it offered";
    EXPECT_TRUE(button->testAttribute(Qt::WA_TransparentForMouseEvents));
    // The manager is shared by the whole process, and tasks left in it would still be there for
    // the next test.
    TrackDownloadManager::sharedInstance().removeDownloadForTaskOfTrack(trackId);
    TrackDownloadManager::sharedInstance().removeDownloadForTaskOfTrack(trackId + 1);
}

TEST_F(LinkRoutingTest, TheSiblingApplicationHandsOverOnlyACheckedTrackDocument)
{
    QList<QByteArray> handedOver;
    // Collects the handed-over documents in order, so that both their number and their content can
    // be checked.
    platform::NotificationCenter::defaultCenter().observe<SiblingApplicationSaveTrackNote>(
        m_delegate.get(), [&](const SiblingApplicationSaveTrackNote &note) { handedOver.append(note.kml); });
    // The pasteboard format is built from the sending application's identifier, the same constant
    // that is passed as the link's source.
    const QString type = QStringLiteral("application/x-") + OpenUrlHelper::kSiblingApplicationBundleId;
    auto put = [&](const QByteArray &data) {
        // The clipboard takes ownership of the object, so it is not deleted here.
        auto *mime = new QMimeData;
        mime->setData(type, data);
        QGuiApplication::clipboard()->setMimeData(mime);
    };
    const QByteArray kml = "<?xml version=\"1.0\"?><kml><Document><Placemark><name>a</name></Placemark></Document></kml>";
    OpenUrlHelper &router = OpenUrlHelper::sharedHelper();
    const QString sibling = OpenUrlHelper::kSiblingApplicationBundleId;

    // The link is accepted even though the content is refused, so the return value does not tell
    // whether a track was handed over.
    put("<html><script>x</script></html>");
    EXPECT_TRUE(router.handleOpenUrlText(QStringLiteral("tribe://board//saveTrack"), sibling));
    EXPECT_TRUE(handedOver.isEmpty()) << "not a track document";

    put(kml);
    // Whatever the claimed sender asks, a web page link does not open through this door.
    EXPECT_TRUE(router.handleOpenUrlText(QStringLiteral("https://foreign.example/"), sibling));
    EXPECT_EQ(presented(), nullptr);
    // The document put there before the web link is still found, so the ignored link did not use
    // up the pasteboard.
    EXPECT_TRUE(router.handleOpenUrlText(QStringLiteral("tribe://board//saveTrack"), sibling));
    ASSERT_EQ(handedOver.size(), 1);
    EXPECT_EQ(handedOver.first(), kml);
    // The clipboard may have no data object at all once it is cleared, so null counts as emptied
    // too.
    const QMimeData *left = QGuiApplication::clipboard()->mimeData();
    EXPECT_TRUE(left == nullptr || !left->hasFormat(type)) << "the pasteboard is emptied";
}

// A shared cloud track only opens: signed out or in, no download question and no sign-in
// are asked for it once it has loaded; only an outing's track link offers its download.
TEST_F(LinkRoutingTest, ASharedCloudTrackLinkOnlyOpensTheTrack)
{
    serveCloudTrack(QStringLiteral("Shared ridge"));
    HomeMainViewController *tabs = m_delegate->homeTabBarViewController();
    // Signed out has to come first, because a login lasts for the rest of the test.
    for (const bool signedIn : {false, true}) {
        SCOPED_TRACE(signedIn ? "signed in" : "signed out");
        if (signedIn)
            logIn(62);
        // Each round opens a different track, so the second cannot pass on something the first one
        // left behind.
        const qint64 trackId = signedIn ? 315 : 314;
        ASSERT_TRUE(OpenUrlHelper::sharedHelper().handleOpenUrlText(
            QStringLiteral("Trevanos.openDetail://type=2&id=%1").arg(trackId)));
        QCoreApplication::processEvents();
        platform::NavigationController *stack = tabs->selectedMainNavigationController();
        auto *cloud = dynamic_cast<CloudTrackDetailTransitionViewController *>(stack->topViewController());
        ASSERT_NE(cloud, nullptr);
        NewCloudTrackDetailViewController *map = cloud->trackDetailVC();
        EXPECT_EQ(map->trackId(), trackId);
        EXPECT_FALSE(map->autoDownloadTrack());
        // Any question would follow the loading, so the checks for its absence mean something only
        // after the data has arrived.
        ASSERT_TRUE(testing_support::waitUntil([&] { return map->trackData() != nullptr; }, 10000));
        // A few more rounds of events give a late question or sign-in the chance to appear before
        // its absence is checked.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        EXPECT_EQ(QXAlertView::currentAlert(), nullptr) << "no download question";
        EXPECT_EQ(presented(), nullptr) << "no sign-in asked for";
        EXPECT_FALSE(TrackDownloadManager::taskForTrackOfID(trackId));
        ASSERT_NE(map->bottomView(), nullptr);
        // The button reads "download" and is neither "downloading" nor "downloaded", so nothing
        // was started on the user's behalf.
        EXPECT_EQ(map->bottomView()->buttontAtIndex(2)->currentTitle(), QStringLiteral("下载")) << "the user downloads it there";
        // Leaves the stack as it was, so that the next round finds its own detail on top.
        stack->popViewController(false);
        QCoreApplication::processEvents();
    }
}

TEST_F(LinkRoutingTest, AMapLinkMovesTheMainMapAndANamedScreenOpensThroughItsRoute)
{
    HomeMainViewController *tabs = m_delegate->homeTabBarViewController();
    OpenUrlHelper &router = OpenUrlHelper::sharedHelper();

    // From another tab the map comes to the front, on the link's place.
    tabs->setSelectedIndex(tabs->indexOfMainViewControllerFotType(HomeMainViewController::Me));
    TrackMainViewController *map = TrackMainViewController::shardTrackMainViewController();
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(router.handleOpenUrlText(QStringLiteral("Trevanos.openDetail://type=7&lat=39.9&lng=116.4")));
    QCoreApplication::processEvents();
    EXPECT_EQ(tabs->selectedIndex(), tabs->indexOfMainViewControllerFotType(HomeMainViewController::Map));
    // The expected screen is the one shared map controller, so the link moves the existing map
    // instead of pushing another.
    EXPECT_EQ(tabs->selectedMainNavigationController()->topViewController(), map) << "back to the map's root";
    const platform::LocationCoordinate2D centre = map->mapView()->centerCoordinate();
    // Within the offset of the map's coordinate system.
    EXPECT_NEAR(centre.latitude, 39.9, 0.01);
    // A tolerance of 0.01 degrees is about 1.1 km from north to south and about 850 m from east to
    // west at this latitude.
    EXPECT_NEAR(centre.longitude, 116.4, 0.01);
    EXPECT_EQ(presented(), nullptr) << "no screen opens";

    int sportRecords = 0;
    // Starts out as the map, so that the null checked below can only come from the route's own
    // call.
    ViewController *sportFrom = map;
    SportRoutes::shared().openSportRecords.install([&](ViewController *from) {
        ++sportRecords;
        sportFrom = from;
    });
    ASSERT_TRUE(router.handleOpenUrlText(QStringLiteral("Trevanos.openDetail://type=99&classString=SportListViewController")));
    EXPECT_EQ(sportRecords, 1);
    EXPECT_EQ(sportFrom, nullptr) << "shown wherever the user is";
    // The routes are shared and the handler refers to locals of this test, so it must be removed
    // before they go out of scope.
    SportRoutes::shared().openSportRecords.install({});
}

TEST_F(LinkRoutingTest, PublishingAnOutingNeedsALoginAndAVerifiedPhone)
{
    OpenUrlHelper &router = OpenUrlHelper::sharedHelper();
    const QString link = QStringLiteral("Trevanos.openDetail://type=13");
    // Counts calls of the general publishing route. It has to stay at zero throughout, as a link
    // gets its form from makeLinkOutingPublishing.
    int publishing = 0;
    OutingsRoutes::shared().openOutingPublishing.install([&](ViewController *) { ++publishing; });
    // A guarded pointer, because the form belongs to the screens that show it and may be deleted
    // with them.
    QPointer<ViewController> linkForm;
    OutingsRoutes::shared().makeLinkOutingPublishing.install([&]() -> ViewController * {
        linkForm = new ViewController;
        return linkForm;
    });

    ASSERT_TRUE(router.handleOpenUrlText(link));
    ASSERT_NE(alert(), nullptr);
    // The alert says that publishing needs a login and asks whether to log in; agreeing opens the
    // login screen in the same call.
    EXPECT_EQ(alert()->message(), QStringLiteral("登录后才能发布约伴，是否登录"));
    tap(alert(), QStringLiteral("是"));
    auto *login = dynamic_cast<platform::NavigationController *>(presented());
    ASSERT_NE(login, nullptr);
    EXPECT_NE(dynamic_cast<LoginViewController *>(login->topViewController()), nullptr);
    closePresented();

    // Logged in without a verified phone: the phone is bound first.
    logIn(42);
    auto user = AccountManager::loggedInUserInfo();
    user->phone = QStringLiteral("13800138000");
    // With the value 1 the phone still has to be bound; with 2, set further down, it counts as
    // verified.
    user->phoneVerification = 1;
    AccountManager::saveLoggedUserInfo(user);
    ASSERT_TRUE(router.handleOpenUrlText(link));
    ASSERT_NE(alert(), nullptr);
    // This question is in the alert's title, while the login question above is in its message.
    EXPECT_EQ(alert()->title(), QStringLiteral("发布活动需要绑定手机号，是否绑定"));
    tap(alert(), QStringLiteral("否"));
    EXPECT_EQ(presented(), nullptr) << "\"否\" binds nothing";
    // Declining is not remembered: the same link asks again.
    ASSERT_TRUE(router.handleOpenUrlText(link));
    tap(alert(), QStringLiteral("是"));
    auto *stack = dynamic_cast<platform::NavigationController *>(presented());
    ASSERT_NE(stack, nullptr);
    auto *binding = dynamic_cast<BindPhoneViewController *>(stack->topViewController());
    ASSERT_NE(binding, nullptr);
    EXPECT_EQ(binding->authCodeType, 1u);
    // The number already in the account is carried over to the binding screen, so the user need
    // not type it again.
    EXPECT_EQ(binding->toVerifyPhoneNum, QStringLiteral("13800138000"));
    EXPECT_EQ(binding->remainMsg, QStringLiteral("发布活动需要绑定手机，请在下方输入您的手机号码，我们将给您发送6位验证码。"));
    // The code screen reports a bound phone; the router says so on the screen below.
    binding->authCodeViewController(nullptr, true, QStringLiteral("13800138000"));
    // Two things have to be true together: the binding screen is gone, and the success text stands
    // on the tab bar's view below it.
    ASSERT_TRUE(testing_support::waitUntil([&] {
        return presented() == nullptr
               && testing_support::lastShownMessage(m_delegate->homeTabBarViewController()->view())
                      == QStringLiteral("手机号码绑定成功");
    }));
    // Binding the phone ends there; the user has to open the link again to publish.
    EXPECT_EQ(publishing, 0);

    // Changes the same user object as before and saves it again, so everything but the
    // verification stays equal.
    user->phoneVerification = 2;
    AccountManager::saveLoggedUserInfo(user);
    ASSERT_TRUE(router.handleOpenUrlText(link));
    EXPECT_EQ(alert(), nullptr);
    ASSERT_TRUE(linkForm) << "a verified phone goes straight to the form";
    // In a stack of its own, so that publishing ends by closing it, not on a tab's stack.
    auto *own = dynamic_cast<platform::NavigationController *>(presented());
    ASSERT_NE(own, nullptr);
    // The stack holds the form made by the installed route and nothing below it.
    EXPECT_EQ(own->viewControllers(), QList<ViewController *>{linkForm.data()});
    EXPECT_EQ(publishing, 0);
    // Both handlers refer to locals of this test and are removed from the shared routes before it
    // ends.
    OutingsRoutes::shared().openOutingPublishing.install({});
    OutingsRoutes::shared().makeLinkOutingPublishing.install({});
}

TEST_F(LinkRoutingTest, KeepingTheStoredOutingTrackOpensItsOwnDetail)
{
    const qint64 trackId = 9002;
    KorvaTrackInfoPtr info = KorvaTrackInfo::create();
    info->setTrackName(QStringLiteral("Outing loop"));
    info->setTrackId(trackId);
    info->setStoreMark(KorvaTrackInfo::StoreMarkTrack);
    // The event's id 6 and group 2 are the pair under which the event is looked up later on.
    info->setActivityInfo(QVariantMap{{QStringLiteral("trackId"), trackId},
                                      {QStringLiteral("activityID"), 6},
                                      {QStringLiteral("groupId"), 2},
                                      {QStringLiteral("name"), QStringLiteral("Loop day")}});
    // Saved with three records' worth of filler bytes, so that the detail has track data to load.
    // The test does not look at their values.
    ASSERT_TRUE(TrackDataManager::manager()->saveTrackData(KorvaTrackData::create(
        {TrackSegment(QByteArray(3 * TrackPointRecord::kSize, '\1'))}, std::nullopt, info)));

    ASSERT_TRUE(OpenUrlHelper::sharedHelper().handleOpenUrlText(
        QStringLiteral("Trevanos.openDetail://type=12&activityTrackId=%1").arg(trackId)));
    // "否" declines the cloud copy, so the stored one is opened.
    tap(alert(), QStringLiteral("否"));
    platform::NavigationController *stack = m_delegate->homeTabBarViewController()->selectedMainNavigationController();
    auto *detail = dynamic_cast<LocalTrackDetailTransitionViewController *>(stack->topViewController());
    ASSERT_NE(detail, nullptr) << "the stored copy's detail, not an import";
    // The same kind of screen can also show an opened file; here it must treat the track as a
    // stored one.
    EXPECT_FALSE(detail->isOpenKmlOrGpx());
    ASSERT_NE(detail->trackData(), nullptr);
    EXPECT_EQ(detail->trackData()->trackInfo()->trackId(), trackId);

    // The kept copy's event is stored, once; an event the store has already stays as it is.
    const KROutdoorActivityInfoPtr event = ActivityManager::sharedManager().activityInfoOfID(6, 2);
    ASSERT_NE(event, nullptr) << "the track's event joins the event store";
    EXPECT_EQ(event->name, QStringLiteral("Loop day"));
    // The new name marks the stored event, so that a second copy taken from the track, still
    // called "Loop day", would be noticed.
    event->name = QStringLiteral("renamed here");
    ASSERT_TRUE(ActivityManager::sharedManager().saveOutdoorActivity(event));
    ASSERT_TRUE(OpenUrlHelper::sharedHelper().handleOpenUrlText(
        QStringLiteral("Trevanos.openDetail://type=12&activityTrackId=%1").arg(trackId)));
    tap(alert(), QStringLiteral("否"));
    // Opening the track a second time neither adds an event with this id nor, as the next check
    // shows, overwrites the changed name.
    ASSERT_EQ(ActivityManager::sharedManager().allActivityInfoOfID(6).size(), 1);
    EXPECT_EQ(ActivityManager::sharedManager().activityInfoOfID(6, 2)->name, QStringLiteral("renamed here"));
}
