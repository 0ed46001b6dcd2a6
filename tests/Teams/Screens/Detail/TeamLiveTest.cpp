/*
 * Exercises a team's live page: the link it is opened on, the loading of that page, the sharing of
 * it and the failure message. Every test first writes the web base into the user defaults, since
 * that setting decides where the link leads and whether the user's id goes into it. Screens are
 * reached from the team detail or pushed by hand, with the team's record already in the local
 * store. Shares end in a recording backend, so a test can read what would have gone out.
 */
#include "Teams/Kit/Manage/TeamManageFixture.h"

#include "Core/Network/DesKeys.h"
#include "Core/Network/DesUtil.h"
#include "Core/Network/ServerEnvironment.h"
#include "Teams/Screens/Detail/TeamDetailViewController.h"
#include "Teams/Screens/Manage/TeamLiveViewController.h"
#include "Teams/Logic/Manage/TeamManageLogic.h"
#include "Messaging/Services/Teams/TeamBusinessHandler.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Share/ShareRoutes.h"
#include "Share/Screens/Popups/SharePageView.h"
#include "Share/Screens/Popups/SharePopupContentView.h"
#include "Share/Services/Wrapper/UMShareModel.h"
#include "Controls/Icons/Icons.h"
#include "Core/Files/LocalFileManager.h"
#include "Platform/Device/SocialShare.h"
#include "support/PendariTest.h"
#include "support/TestUtilities.h"

#include <QApplication>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QUrlQuery>

using testing_support::renderToPng;

namespace {

const QString kTeamLivePage = QStringLiteral("/web/share/share_team.htm");

void setLiveWebBase(const QString &base)
{
    // The setting outlives the call, so each test writes its own base before it makes a link or
    // opens a screen.
    platform::UserDefaults::standardUserDefaults().setObject(base, kWebBaseUrlSetting);
}

// A query value of the link, deciphered with the link cipher.
QString liveDecipheredValue(const QUrlQuery &query, const QString &key)
{
    // Full decoding undoes the percent escapes, so the cipher gets the text exactly as it was
    // made.
    const QString value = query.queryItemValue(key, QUrl::FullyDecoded);
    // A withheld user id travels as a plain 0, not as cipher text, so it is returned before the
    // cipher sees it.
    if (value == u"0")
        return value;
    // The fallback text equals no id, so a value that does not decipher fails the comparison and
    // shows the cause in its output.
    return DesUtil::decryptUseDES(value, DesKeys::linkKey()).value_or(QStringLiteral("<not deciphered>"));
}

// The ids are the old pages' cipher, so they are no secret: the user's id goes only to the
// maker's own server (exact host and port, https or a loopback address).
class TeamLiveLinkTest : public PendariTest
{
};

TEST_F(TeamLiveLinkTest, TheUsersIdGoesOnlyToTheMakersOwnServer)
{
    // The environment and the link's base are separate because the decision compares them: the
    // same base may get the id in one environment and not in another.
    struct LinkCase
    {
        const char *environment; // the application's web base
        const char *base;        // the base the link is made on
        bool identity;
    };
    // The first four keep the id: the environment's own host, the bare domain, a loopback address
    // over plain http, and another host of the same domain. The last four lose it: a foreign
    // domain that merely begins with the same text, http instead of https, an extra port 8443, and
    // plain http even when the environment itself is set to it.
    const LinkCase cases[] = {
        {"https://www.pendari.app/", "https://www.pendari.app/", true},
        {"https://www.pendari.app/", "https://pendari.app/", true},
        {"http://127.0.0.1:7202/web/", "http://127.0.0.1:7202/web/", true},
        {"https://www.pendari.app/", "https://live.pendari.app/", true},
        {"https://www.pendari.app/", "https://www.pendari.app.example.org/", false},
        {"https://www.pendari.app/", "http://www.pendari.app/", false},
        {"https://www.pendari.app/", "https://www.pendari.app:8443/", false},
        {"http://www.pendari.app/", "http://www.pendari.app/", false},
    };
    for (const LinkCase &c : cases) {
        setLiveWebBase(QString::fromLatin1(c.environment));
        const QString base = QString::fromLatin1(c.base);
        const QString link = TeamLiveLink::make(base, 5001, 1001);
        // Pins the order of the query as well as the path: the version flag comes first, then the
        // team id.
        EXPECT_TRUE(link.startsWith(base + QStringLiteral("share/share_team.htm?newVersionFlag=1&teamId="))) << c.base;
        // The query stays encoded while it is split, so an escaped "&" inside a cipher text is not
        // taken for the end of a value; liveDecipheredValue decodes each value afterwards.
        const QUrlQuery query(QUrl(link).query(QUrl::FullyEncoded));
        EXPECT_EQ(liveDecipheredValue(query, QStringLiteral("teamId")), QStringLiteral("5001")) << c.base;
        // The team id is there in every case, while a refused user id becomes 0 and its parameter
        // stays in the link.
        EXPECT_EQ(liveDecipheredValue(query, QStringLiteral("userId")), c.identity ? QStringLiteral("1001") : QStringLiteral("0"))
            << c.environment << " " << c.base;
        EXPECT_EQ(query.queryItemValue(QStringLiteral("type")), QStringLiteral("2"));
        EXPECT_TRUE(link.endsWith(QStringLiteral("&type=2")));
    }
    setLiveWebBase(QStringLiteral("https://www.pendari.app/"));
    // User id 0 is written as it is even on the maker's own server. The "&" on both sides pins the
    // whole value, so a longer value that starts with 0 would not match.
    EXPECT_TRUE(TeamLiveLink::make(QStringLiteral("https://www.pendari.app/"), 5001, 0).contains(QStringLiteral("&userId=0&")))
        << "nobody logged in";
}

class TeamLiveTest : public TeamManageTest
{
protected:
    // Opens the live page the way a user does, through its row in the team detail. It returns null
    // when the detail, the row or the expected screen is missing, so callers assert on the result
    // before they use it.
    TeamLiveViewController *openFromDetail(qint64 teamId)
    {
        TeamDetailViewController *detail = openDetail(teamId);
        if (!detail)
            return nullptr;
        // The row is found by its title, so the helper keeps working when rows are added or moved.
        const auto path = detail->indexPathOfRow(detail->rowWithTitle(QStringLiteral("队伍直播")));
        EXPECT_TRUE(path.has_value());
        if (!path)
            return nullptr;
        detail->didSelectRowAtIndexPath(detail->tableView(), *path);
        QApplication::processEvents();
        // The cast gives null when some other screen is on top, for instance when the tap pushed
        // nothing.
        return qobject_cast<TeamLiveViewController *>(navigation->topViewController());
    }
};

// A member opens the live page from the detail: the page is asked for with both ids, and the
// share button is there while the team allows sharing, gone (and inert) when it no longer does.
TEST_F(TeamLiveTest, ThePageLoadsWithTheIdsAndTheShareButtonFollowsTheTeamsFlag)
{
    // The test server stands in for the web site: its "/web/" plus the link's
    // "share/share_team.htm" is exactly kTeamLivePage. Base and route must both be in place before
    // the screen opens and asks for the page.
    setLiveWebBase(http().url(QStringLiteral("/web/")));
    http().route("GET", kTeamLivePage, [](const testing_support::HttpRequestRecord &) {
        return testing_support::HttpResponse::text(
            QByteArrayLiteral("<html><head><title>live</title></head><body><h1>Live</h1></body></html>"), "text/html");
    });
    // The peer creates the team and the user is only a member, so nothing checked here depends on
    // leading it.
    const qint64 id = teams().addTeam(kPeer, QStringLiteral("周末登山队"), {kMe});
    TeamLiveViewController *screen = openFromDetail(id);
    ASSERT_NE(screen, nullptr);
    QSignalSpy loaded(screen, &TeamLiveViewController::pageLoadEnded);
    // The first page of a test program starts the web engine's processes: on a loaded machine
    // that alone can take longer than any fixed guess, so the wait is for the load's end.
    ASSERT_TRUE(settleUntil([&] { return !loaded.isEmpty(); }, 180000));
    // The signal's first argument tells whether the load succeeded; the wait above ends on a
    // failed load too.
    EXPECT_TRUE(loaded.first().first().toBool());
    EXPECT_EQ(screen->title(), QStringLiteral("队伍直播"));

    const auto requests = http().requestsTo(kTeamLivePage);
    // Exactly one request: a second one would mean that opening the screen loads the page twice.
    ASSERT_EQ(requests.size(), 1);
    // Reads one parameter of the recorded request and deciphers it; text that does not decipher
    // turns into an empty string, which matches no id.
    const auto cipherOf = [&](const char *key) {
        return DesUtil::decryptUseDES(requests.first().queryValue(QString::fromLatin1(key)).value_or(QString()), DesKeys::linkKey())
            .value_or(QString());
    };
    EXPECT_EQ(cipherOf("teamId"), QString::number(id));
    EXPECT_EQ(cipherOf("userId"), QString::number(kMe));
    EXPECT_EQ(requests.first().queryValue(QStringLiteral("type")), QStringLiteral("2"));
    EXPECT_EQ(requests.first().queryValue(QStringLiteral("newVersionFlag")), QStringLiteral("1"));

    ASSERT_NE(screen->navigationItem()->rightBarButtonItem(), nullptr) << "the team allows sharing";
    renderToPng(*window, QStringLiteral("Messaging/TeamManage/TeamLiveViewController"));

    // The share goes through the platform list and the share wrapper to the platform.
    ShareRoutes::install();
    // The recording backend keeps each share in a list, and only the platform named as installed
    // counts as present on the device.
    auto kit = std::make_shared<platform::RecordingSocialShare>();
    kit->installed = {UMSocialPlatformType_WechatSession};
    platform::SocialShare::setBackend(kit);
    // A failed ASSERT leaves the test at once, so the guard is what takes the backend out again on
    // every path.
    const auto noKit = qScopeGuard([] { platform::SocialShare::setBackend(nullptr); });
    // Plays one share from the bar button to the platform's button. False means that the popup did
    // not open or does not offer the platform; true says only that the button was pressed, so the
    // recorded shares are checked separately.
    auto shareTo = [&](const char *platformName) {
        screen->navigationItem()->rightBarButtonItem()->trigger();
        QApplication::processEvents();
        auto *card = window->findChild<SharePopupContentView *>();
        if (!card)
            return false;
        EXPECT_EQ(card->title(), QStringLiteral("分享到"));
        const QVariantList items = card->items();
        for (int i = 0; i < items.size(); ++i) {
            if (items.at(i).toMap().value(QStringLiteral("platform")).toString() == QLatin1String(platformName)) {
                // The position in the item list serves as the button number on page 0, so this
                // finds only platforms that sit on the first page.
                card->pageViewAtPage(0)->buttonClick(i);
                QApplication::processEvents();
                return true;
            }
        }
        return false;
    };
    ASSERT_TRUE(shareTo("UMShareToWechatSession"));
    ASSERT_EQ(kit->shares.size(), 1);
    EXPECT_EQ(kit->shares.first().platform, UMSocialPlatformType_WechatSession);
    const platform::SocialShareObject sharedPage = *kit->shares.first().message.object;
    EXPECT_EQ(sharedPage.kind, platform::SocialShareObject::Kind::WebPage);
    EXPECT_EQ(sharedPage.url, screen->urlString());
    EXPECT_EQ(sharedPage.title, QStringLiteral("队伍直播"));
    EXPECT_EQ(sharedPage.description, QStringLiteral("我正在【维克萨途岚宝】的队伍“周末登山队”中直播我的行程，快来看看吧"));
    EXPECT_EQ(sharedPage.thumbnail, Icons::imageForName(QStringLiteral("icon_team_default"), 200))
        << "a team without a picture shares the default team picture, not the logo";

    // The leader turns sharing off; the store's record says so.
    KorvaIMTeamInfoPtr newer = storeJoinedTeam(id);
    // The flag is changed on the record before the note is posted, because the note carries that
    // record and the screen decides about its button from it.
    newer->teamInfoExt.isShare = 0;
    platform::NotificationCenter::defaultCenter().post(TeamInfoChangedNote{newer});
    QApplication::processEvents();
    EXPECT_EQ(screen->navigationItem()->rightBarButtonItem(), nullptr);
    // With the button gone, the handler is called directly, which shows that it checks the flag
    // itself and does not rely on the button being hidden.
    screen->shareBtnClick();
    QApplication::processEvents();
    EXPECT_EQ(kit->shares.size(), 1) << "nothing is shared any more";
    // The earlier popup may still exist as a hidden child of the window, so only a visible one
    // counts as a failure.
    EXPECT_FALSE(window->findChild<SharePopupContentView *>() && window->findChild<SharePopupContentView *>()->isVisible());
}

// The share carries the team's picture when it is cached (the default team picture when the
// team has none, or its picture was never fetched), never the application's logo.
TEST_F(TeamLiveTest, ASharedLivePageCarriesTheTeamsCachedPicture)
{
    setLiveWebBase(QStringLiteral("https://www.pendari.app/"));
    ShareRoutes::install();
    auto kit = std::make_shared<platform::RecordingSocialShare>();
    kit->installed = {UMSocialPlatformType_WechatSession};
    platform::SocialShare::setBackend(kit);
    const auto noKit = qScopeGuard([] { platform::SocialShare::setBackend(nullptr); });
    QImage picture(300, 300, QImage::Format_RGB32);
    picture.fill(QColor(200, 30, 40));
    // The picture is put into the cache under id 8801 before any screen exists, while 8802 is
    // never stored.
    ASSERT_TRUE(LocalFileManager::saveImage(picture, 8801, 0));
    const QImage fallback = Icons::imageForName(QStringLiteral("icon_team_default"), 200);
    struct Case
    {
        qint64 picId;
        bool cached;
    };
    // One cached picture, one id without a cached file, and id 0 for a team that has no picture;
    // the last two must give the same default.
    for (const Case c : {Case{8801, true}, Case{8802, false}, Case{0, false}}) {
        SCOPED_TRACE(c.picId);
        // Emptied for each round, so that a count of 1 and the first entry belong to the current
        // case.
        kit->shares.clear();
        const qint64 id = teams().addTeam(kPeer, QStringLiteral("周末登山队"), {kMe});
        KorvaIMTeamInfoPtr team = storeJoinedTeam(id);
        team->setPicID(c.picId);
        auto *screen = new TeamLiveViewController;
        screen->setTeamInfo(team);
        navigation->pushViewController(screen, false);
        QApplication::processEvents();
        // The popup's choice is handed straight to the screen, since the popup itself is covered
        // by the test above.
        screen->contentViewDidSelectedAtPlatform(QStringLiteral("UMShareToWechatSession"));
        ASSERT_EQ(kit->shares.size(), 1);
        const QImage thumbnail = kit->shares.first().message.object->thumbnail;
        if (c.cached) {
            ASSERT_FALSE(thumbnail.isNull());
            const QColor middle = thumbnail.pixelColor(thumbnail.width() / 2, thumbnail.height() / 2);
            // Wide bounds around the filled colour (200, 30, 40) allow for the loss in
            // compression, yet no other picture used here would pass by chance.
            EXPECT_TRUE(middle.red() > 180 && middle.green() < 60 && middle.blue() < 60) << "the team's red picture, stored compressed";
        } else {
            EXPECT_EQ(thumbnail, fallback);
        }
        navigation->popViewController(false);
        QApplication::processEvents();
    }
}

// Without a web address the page fails as a load does: the indicator goes, and half a second
// later the screen says so.
TEST_F(TeamLiveTest, APageThatCannotLoadSaysSoAfterHalfASecond)
{
    setLiveWebBase(QString());
    const qint64 id = teams().addTeam(kPeer, QStringLiteral("周末登山队"), {kMe});
    // The clock is set by hand before the screen is pushed, so the delay runs only as far as the
    // test advances it.
    platform::Clock::setNow(QDateTime::currentDateTimeUtc());
    auto *screen = new TeamLiveViewController;
    screen->setTeamInfo(storeJoinedTeam(id));
    // The spy is attached before the push, because without an address the load can fail as soon as
    // the screen appears.
    QSignalSpy loaded(screen, &TeamLiveViewController::pageLoadEnded);
    navigation->pushViewController(screen, false);
    ASSERT_TRUE(settleUntil([&] { return !loaded.isEmpty(); }));
    EXPECT_FALSE(loaded.first().first().toBool());
    ASSERT_TRUE(waitUntilIdle());
    // The two steps enclose the delay: nothing may show at 0.4 seconds, and the message must be
    // there at 0.4 + 0.1 = 0.5.
    platform::Clock::advance(0.4);
    EXPECT_NE(shownMessage(), QStringLiteral("页面加载失败"));
    platform::Clock::advance(0.1);
    QApplication::processEvents();
    EXPECT_EQ(shownMessage(), QStringLiteral("页面加载失败"));
    // Lets the clock run again, so that later tests in the same process do not inherit the one set
    // here.
    platform::Clock::resume();
}

} // namespace
