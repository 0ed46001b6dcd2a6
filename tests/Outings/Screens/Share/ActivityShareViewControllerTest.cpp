/*
 * Opens the share screen of an outing on a phone-sized window and checks where each row leads and
 * what is handed over. The fixture replaces the routes, the platform share and the experience
 * recorder with functions that store their arguments, so a test taps a row and then reads the
 * lists. A platform share stays open until the test calls its stored callback, which lets it
 * separate the tap from the result. The routes and login prompt are shared objects, so they are
 * filled in SetUp and emptied again in TearDown.
 */
#include "Account/Services/LoggedInTestFixture.h"
#include "Platform/UI/UiTestSupport.h"

#include "Controls/Screens/GlobalConfig.h"
#include "Core/Network/StringEncoding.h"
#include "Account/Services/AccountManager.h"
#include "Account/Services/LoginManager.h"
#include "Core/Network/DesUtility.h"
#include "Core/Network/ServerEnvironment.h"
#include "Feed/Services/Model/DynamicInfo.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewController.h"
#include "Feed/FeedRoutes.h"
#include "Messaging/MessagingRoutes.h"
#include "Outings/OutingsRoutes.h"
#include "Teams/TeamsRoutes.h"
#include "Share/Kit/Wrapper/UMShareAssistObejct.h"
#include "Outings/Services/Records/KRActivityInfo.h"
#include "Outings/Screens/Share/ActivityShareViewController.h"
#include "support/TestUtilities.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QUrlQuery>

using testing_support::renderToPng;
using testing_support::waitUntil;

namespace {

// The callback is kept together with the model, so a test decides when the share ends and whether
// it succeeded.
struct PlatformShareCall
{
    UMShareModel model;
    std::function<void(bool success)> done;
};

struct ExperienceRecord
{
    qint64 platformType = 0;
    qint64 experienceType = 0;
};

} // namespace

// The share screen of an outing on the phone window, user 42 ("行者") logged in; the platform
// shares and the experience records are captured, the pickers and the composer recorded.
class ActivityShareScreenTest : public LoggedInTest, protected ui_testing::ScreenStack
{
protected:
    // The base class sets up first, because the login and settings written here build on it.
    // Animations are off, so pushes and pops are finished once events have been processed. The
    // outing exists before a screen is opened, since openShare hands it over.
    void SetUp() override
    {
        LoggedInTest::SetUp();
        platform::Animation::setEnabled(false);
        account_testing::markLoggedIn(kMe, QStringLiteral("0a0b"), QStringLiteral("行者"));
        // The shared web link starts with this setting, so the expected address in the link tests
        // is fixed by the test itself.
        platform::UserDefaults::standardUserDefaults().setObject(QStringLiteral("https://web.example/"),
                                                                 kWebBaseUrlSetting);
        MessagingRoutes::shared().openOutingShareToFriend.install(
            [this](platform::ViewController *, const KRActivityInfoPtr &outing) { friendPickers.append(outing); });
        TeamsRoutes::shared().openOutingShareToTeam.install(
            [this](platform::ViewController *, const KRActivityInfoPtr &outing) { teamPickers.append(outing); });
        // The route has to return the composer it opened. Returning null means that none is shown,
        // and the request alone is looked at.
        FeedRoutes::shared().openFeedCompose.install(
            [this](platform::ViewController *, const FeedRoutes::FeedComposeRequest &request) -> platform::ViewController * {
                composed.append(request);
                return nullptr;
            });
        // The login question is answered with 0 at once, so no dialog stays open and the refused
        // action must not go on.
        LoginManager::setYesOrNoPresenter([this](const QString &, const QString &message, std::function<void(int)> done) {
            loginAsked.append(message);
            if (done)
                done(0);
        });
        outing = std::make_shared<KRActivityInfo>();
        outing->activityID = 90017;
        outing->activityName = QStringLiteral("周末穿越鳌太");
        showScreenStack();
    }

    void TearDown() override
    {
        closeScreenStack();
        // The stored functions capture this fixture, while the route objects live on after it.
        // Installing empty functions keeps a later test from calling into a destroyed object.
        MessagingRoutes::shared().openOutingShareToFriend.install({});
        TeamsRoutes::shared().openOutingShareToTeam.install({});
        FeedRoutes::shared().openFeedCompose.install({});
        LoginManager::setYesOrNoPresenter({});
        platform::Animation::setEnabled(true);
        LoggedInTest::TearDown();
    }

    // The outing, the mode and both replacements are set before the push, so the view is built
    // with them in place. With isNew the screen acts as the step after publishing, otherwise as
    // one opened from the outing's detail.
    ActivityShareViewController *openShare(bool isNew = false)
    {
        auto *screen = new ActivityShareViewController;
        screen->setActivityInfo(outing);
        screen->setIsNewCreateActivity(isNew);
        screen->setPlatformShare([this](ActivityShareViewController *, const UMShareModel &model,
                                        std::function<void(bool)> done) { shares.append({model, std::move(done)}); });
        screen->setExperienceRecorder([this](qint64 platformType, qint64 experienceType) {
            experience.append({platformType, experienceType});
        });
        navigation->pushViewController(screen, false);
        QApplication::processEvents();
        return screen;
    }

    // Selecting a row goes straight to the table's delegate method, so the tests depend on section
    // and row numbers but not on where a row is drawn.
    static void tap(ActivityShareViewController *screen, int section, int row)
    {
        screen->didSelectRowAtIndexPath(screen->tableView(), {section, row});
    }

    // The same shared object is given to the screen and compared with what arrives at the pickers,
    // so those checks show that the outing itself is passed on, not a copy.
    KRActivityInfoPtr outing;
    QList<KRActivityInfoPtr> friendPickers;
    QList<KRActivityInfoPtr> teamPickers;
    QList<FeedRoutes::FeedComposeRequest> composed;
    QList<PlatformShareCall> shares;
    QList<ExperienceRecord> experience;
    QStringList loginAsked;
};

TEST_F(ActivityShareScreenTest, ShowsTheTargetsInTwoSectionsAndKeepsTheBackButton)
{
    ActivityShareViewController *screen = openShare();
    EXPECT_EQ(screen->title(), QStringLiteral("活动分享"));
    QStringList first;
    for (const auto &row : screen->firstCellDataArray())
        first.append(row->titleText);
    QStringList second;
    for (const auto &row : screen->secendCellDataArray())
        second.append(row->titleText);
    // The order matters beyond the display: other tests tap by index, with friends and teams in
    // section 0, and the feed followed by the five platforms in section 1.
    EXPECT_EQ(first, (QStringList{QStringLiteral("我的好友"), QStringLiteral("我的队伍")}));
    EXPECT_EQ(second, (QStringList{QStringLiteral("动态"), QStringLiteral("微信好友"), QStringLiteral("微信朋友圈"),
                                   QStringLiteral("QQ好友"), QStringLiteral("QQ空间"), QStringLiteral("新浪微博")}));
    EXPECT_EQ(screen->heightForRowAtIndexPath(screen->tableView(), {1, 3}), 52);
    EXPECT_EQ(screen->heightForHeaderInSection(screen->tableView(), 1), 10);
    EXPECT_EQ(screen->heightForFooterInSection(screen->tableView(), 0), 1);
    EXPECT_FALSE(screen->navigationItem()->hidesBackButton());
    EXPECT_EQ(screen->navigationItem()->rightBarButtonItem(), nullptr);
    renderToPng(*navigation->view(), "Outing/ActivityShareViewController");
}

TEST_F(ActivityShareScreenTest, AfterPublishingOffersSkipInsteadOfBack)
{
    ActivityShareViewController *screen = openShare(true);
    EXPECT_TRUE(screen->navigationItem()->hidesBackButton());
    ASSERT_NE(screen->navigationItem()->rightBarButtonItem(), nullptr);
    EXPECT_EQ(screen->navigationItem()->rightBarButtonItem()->title(), QStringLiteral("跳过"));
}

TEST_F(ActivityShareScreenTest, TheEdgeSwipeLeavesOnlyAShareOpenedFromTheDetail)
{
    GlobalConfig::installGlobalHooks(); // the swipe consults the screen, as at start-up
    for (const bool isNew : {true, false}) {
        SCOPED_TRACE(isNew ? "after publishing" : "from the detail");
        // The swipe may close the screen and destroy it, so it is held by a QPointer. That becomes
        // null then, and the comparison with the top controller gives false, as expected for a
        // share opened from the detail.
        QPointer<ActivityShareViewController> screen(openShare(isNew));
        // The drag starts 5 points from the left edge and ends at 340, far enough across the
        // window to count as a back swipe where one is allowed.
        ui_testing::drag(window.get(), {5, 300}, {340, 300});
        QApplication::processEvents();
        EXPECT_EQ(navigation->topViewController() == screen.data(), isNew);
        // After publishing, the screen is still there and has to be removed for the second round.
        // When the swipe has already closed it, the stack is at its root.
        navigation->popToRootViewController(false);
        QApplication::processEvents();
    }
}

TEST_F(ActivityShareScreenTest, FriendsTeamsAndFeedRowsOpenTheirScreensWithTheOuting)
{
    ActivityShareViewController *screen = openShare();
    tap(screen, 0, 0);
    tap(screen, 0, 1);
    tap(screen, 1, 0);
    ASSERT_EQ(friendPickers.size(), 1);
    EXPECT_EQ(friendPickers.first(), outing);
    ASSERT_EQ(teamPickers.size(), 1);
    EXPECT_EQ(teamPickers.first(), outing);
    ASSERT_EQ(composed.size(), 1);
    const auto post = composed.first().dynamicInfo;
    ASSERT_TRUE(post);
    EXPECT_EQ(post->type, 3);
    EXPECT_EQ(post->targetId, 90017);
    EXPECT_EQ(post->text, QStringLiteral("快来人参加这个活动啊，领队好，美女多！"));
    ASSERT_TRUE(post->extInfo);
    // The outing travels in a variant, so get_if first confirms that it was stored as an outing
    // and not as one of the other kinds. The address compared next shows that the post refers to
    // the same object.
    const auto *attached = std::get_if<std::shared_ptr<KRActivityBaseInfo>>(&post->extInfo->typeInfo);
    ASSERT_TRUE(attached);
    EXPECT_EQ(attached->get(), outing.get());
    EXPECT_EQ(composed.first().issueCompletionAction, 1);
    EXPECT_TRUE(shares.isEmpty());
}

// Every platform, QQ and Qzone included, records the share experience once and only after the
// platform reported success.
TEST_F(ActivityShareScreenTest, APlatformShareRecordsItsExperienceOnceOnSuccess)
{
    // Each row is paired with its platform, and three of the platforms appear again with a failed
    // share. Row 3 with success false, for example, must hand over a QQ share and leave the
    // experience list empty.
    const struct
    {
        int row;
        qint64 platform;
        bool success;
    } cases[] = {
        {1, UMSocialPlatformType_WechatSession, true}, {2, UMSocialPlatformType_WechatTimeLine, true},
        {3, UMSocialPlatformType_QQ, true},            {4, UMSocialPlatformType_Qzone, true},
        {5, UMSocialPlatformType_Sina, true},          {3, UMSocialPlatformType_QQ, false},
        {4, UMSocialPlatformType_Qzone, false},        {1, UMSocialPlatformType_WechatSession, false},
    };
    // One screen serves the eight cases, so the test also shows that a finished or failed share
    // does not block the next one.
    ActivityShareViewController *screen = openShare();
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " success " << c.success);
        shares.clear();
        experience.clear();
        tap(screen, 1, c.row);
        ASSERT_EQ(shares.size(), 1);
        EXPECT_EQ(shares.first().model.platformType, c.platform);
        EXPECT_TRUE(experience.isEmpty()) << "recorded at the tap";
        // The result arrives only now. The list was empty after the tap, so a record found after
        // this call can come only from the reported success.
        shares.first().done(c.success);
        ASSERT_EQ(experience.size(), c.success ? 1 : 0);
        if (c.success) {
            EXPECT_EQ(experience.first().platformType, c.platform);
            EXPECT_EQ(experience.first().experienceType, 4010);
        }
    }
}

TEST_F(ActivityShareScreenTest, TheWebLinkCarriesTheEncipheredIdAndTheSharersName)
{
    ActivityShareViewController *screen = openShare();
    tap(screen, 1, 5);
    ASSERT_EQ(shares.size(), 1);
    const UMShareModel &model = shares.first().model;
    // The expected id is enciphered first and URL-encoded second. The order matters, because the
    // cipher text may hold characters that have a meaning of their own in an address.
    const QString expectedId = StringEncoding::encodeUrlString(DesUtility::encryptStr(QStringLiteral("90017")));
    EXPECT_EQ(model.url, QStringLiteral("https://web.example/event/event_discription_phone.htm?id=") + expectedId);
    EXPECT_FALSE(model.url.endsWith(QStringLiteral("=90017")));
    // Reading the link backwards takes the text after "?id=", undoes the URL encoding and
    // deciphers it, which must give 90017 again. This shows that a receiver can recover the id.
    EXPECT_EQ(DesUtility::decryptStr(*StringEncoding::decodeUrlString(model.url.section(QStringLiteral("?id="), 1))),
              QStringLiteral("90017"));
    EXPECT_EQ(model.shareType, UMShareKind_WebPage);
    // The title is put together from a fixed prefix, the name of the logged-in user and the
    // outing's name, so it depends on the name given to markLoggedIn in SetUp.
    EXPECT_EQ(model.title, QStringLiteral("约伴|行者：周末穿越鳌太"));
    EXPECT_EQ(model.content, QStringLiteral("约靠谱队友，上「维克萨途岚宝」"));
    // No cover: the application's logo.
    EXPECT_FALSE(model.thumImage.isNull());
}

// The micro-blog row goes through the real share wrapper to the micro-blog's web page, which
// fetches the outing's cover by its address; an outing without a cover sends none.
TEST_F(ActivityShareScreenTest, TheMicroBlogPageGetsTheOutingsCoverByItsAddress)
{
    QList<QUrl> pages;
    // The opener stores the address and reports success, so no browser is started. It refers to a
    // local list and is therefore removed at the end of the test.
    platform::Application::sharedApplication().setExternalURLOpener([&](const QUrl &url) {
        pages << url;
        return true;
    });
    struct Case { QString cover; const char *why; };
    const Case cases[] = {
        {QStringLiteral("https://pics.example/cover/90017.jpg"), "the cover's address"},
        {QString(), "no cover, no picture"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        pages.clear();
        outing->setCoverPicUrl(c.cover);
        // The screen is built here without openShare, because that would replace the platform
        // share and the real wrapper would not be reached. Only the experience recorder is
        // replaced.
        auto *screen = new ActivityShareViewController;
        screen->setActivityInfo(outing);
        screen->setExperienceRecorder([](qint64, qint64) {});
        navigation->pushViewController(screen, false);
        QApplication::processEvents();
        tap(screen, 1, 5);
        ASSERT_TRUE(waitUntil([&] { return !pages.isEmpty(); }));
        EXPECT_EQ(pages.first().host(), QStringLiteral("service.weibo.com"));
        const QUrlQuery page(pages.first());
        // The value is fully decoded before it is compared with the plain address. For the case
        // without a cover, a missing item gives an empty string, which Qt treats as equal to the
        // null cover.
        EXPECT_EQ(page.queryItemValue(QStringLiteral("pic"), QUrl::FullyDecoded), c.cover);
        EXPECT_TRUE(page.queryItemValue(QStringLiteral("url"), QUrl::FullyDecoded)
                        .startsWith(QStringLiteral("https://web.example/event/event_discription_phone.htm?id=")));
        navigation->popToRootViewController(false);
        QApplication::processEvents();
    }
    platform::Application::sharedApplication().setExternalURLOpener({});
}

TEST_F(ActivityShareScreenTest, NobodyLoggedInIsAskedToLogInAndNothingIsShared)
{
    ActivityShareViewController *screen = openShare();
    // The login is dropped after the screen has opened, so the check has to happen at each tap and
    // not just when the screen is built.
    AccountManager::setHasLoggedIn(false);
    // The three rows stand for the three ways out: a picker, the feed composer and a platform
    // share. Each must ask for login once, which gives the count of 3.
    for (const platform::IndexPath &path : {platform::IndexPath{0, 0}, platform::IndexPath{1, 0}, platform::IndexPath{1, 3}})
        tap(screen, path.section, path.row);
    EXPECT_EQ(loginAsked.size(), 3);
    EXPECT_TRUE(friendPickers.isEmpty());
    EXPECT_TRUE(composed.isEmpty());
    EXPECT_TRUE(shares.isEmpty());
}

TEST_F(ActivityShareScreenTest, SkipFromALinkClosesThePresentedStackElseOpensMyPublishedOutings)
{
    QList<platform::ViewController *> publishedFrom;
    OutingsRoutes::shared().openMyPublishedOutings.install(
        [&](platform::ViewController *from) { publishedFrom.append(from); });
    // The publish form came from a link: it and this screen were presented, and go together.
    auto *fromLink = new ActivityShareViewController;
    // Both flags are needed for this path: the outing is new, so there is a skip, and the list of
    // published outings is not to be opened afterwards.
    fromLink->setActivityInfo(outing);
    fromLink->setIsNewCreateActivity(true);
    fromLink->setNotGoActivityList(true);
    auto *form = new platform::ViewController;
    // A plain controller takes the place of the publish form at the root of a second, presented
    // stack. Skipping must close this whole stack, not just pop the share screen.
    auto *presented = new platform::NavigationController(form);
    navigation->presentViewController(presented, false);
    presented->pushViewController(fromLink, false);
    QApplication::processEvents();
    fromLink->overleapBtnClick();
    QApplication::processEvents();
    EXPECT_EQ(navigation->presentedViewController(), nullptr);

    EXPECT_TRUE(publishedFrom.isEmpty());

    ActivityShareViewController *screen = openShare(true);
    // The root is fetched before the skip, because it is the controller the published list must be
    // opened from once the share screen has been popped.
    platform::ViewController *root = navigation->viewControllers().first();
    screen->overleapBtnClick();
    QApplication::processEvents();
    EXPECT_EQ(navigation->viewControllers().size(), 1);
    // The pointer is only compared and never followed, since the pop may already have destroyed
    // the screen.
    EXPECT_NE(navigation->topViewController(), screen);
    EXPECT_EQ(publishedFrom, QList<platform::ViewController *>{root}) << "the list opens from where publishing began";
    OutingsRoutes::shared().openMyPublishedOutings.install({});
}
