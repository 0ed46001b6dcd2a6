/*
 * Checks the general share screen: which rows it offers, what each row hands to the share kit, the
 * order of its callbacks, the experience it awards and the feed post it can start. ShareScreenTest
 * opens the screen through the route with a request from shareRequest, and choose then selects a
 * row by its key. Installed applications, the kit's outcome and the message composer are set
 * beforehand, and the results are read from kit->shares or the callbacks. Rules that need no
 * screen are tested directly on ShareViewControllerLogic and the ShareData factories. Tests that
 * log in or replace the login prompts change state shared by the whole process.
 */
#include "Share/Screens/Popups/ShareTestFixture.h"

#include "Base/Dates/DateUtility.h"
#include "Account/Services/AccountManager.h"
#include "Account/Services/LoginManager.h"
#include "Core/DataBase/DataBaseManager.h"
#include "Core/Network/HttpClientEngine.h"
#include "Core/Network/ServerEnvironment.h"
#include "Core/Setting/ServiceConfiguration.h"
#include "Feed/Screens/Compose/DynamicComposeImageView.h"
#include "Feed/Screens/Compose/DynamicComposeViewController.h"
#include "Feed/Services/Model/DynamicInfo.h"
#include "Messaging/Services/Teams/KorvaIMTeamInfo.h"
#include "Messaging/Services/Users/KorvaIMBaseUserInfo.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Points/Services/Model/InterestPointData.h"
#include "Profile/Services/Experience/ExperiInfo.h"
#include "Profile/Services/Experience/ExperiInfoDataManager.h"
#include "Profile/Services/Experience/LevelAchievementHandle.h"
#include "Feed/FeedRoutes.h"
#include "Messaging/MessagingRoutes.h"
#include "Navigation/NavigationRoutes.h"
#include "Share/ShareRoutes.h"
#include "Tracks/TracksRoutes.h"
#include "Share/Screens/Screen/ShareViewController.h"
#include "Core/Files/LocalFileManager.h"
#include "Outings/Services/Records/KRActivityBaseInfo.h"

#include <QFile>
#include <QPushButton>
#include <QTextEdit>
#include <QSaveFile>
#include <QScopeGuard>

using platform::IndexPath;
using platform::RecordingSocialShare;
using platform::SocialShareError;
using platform::SocialShareObject;

namespace {

// These pictures stay in memory and are never stored compressed, so the tests can compare them
// exactly.
QImage screenPicture(const QColor &color)
{
    QImage image(60, 60, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

// A link share whose fields are all filled except shareContent, so by itself it gets no feed row.
// The share type decides the form: with 2 the picture goes out as an image where the platform's
// rule allows it, with 1 as a web page.
ShareDataPtr screenTrackShare(qint64 shareType)
{
    auto data = std::make_shared<ShareData>();
    data->shareText = QStringLiteral("这条轨迹太赞了");
    data->shareTitle = QStringLiteral("西湖环线");
    data->shareUrl = QStringLiteral("https://web.example/track/track_detail.htm?trackId=xyz");
    data->shareImage = screenPicture(Qt::darkGreen);
    data->shareType = shareType;
    return data;
}

// Keeps the order of the rows, because the tests check the order as well as the set of keys.
QList<quint64> screenKeysOf(const QList<ShareViewControllerLogic::Row> &rows)
{
    QList<quint64> keys;
    for (const auto &row : rows)
        keys.append(row.key);
    return keys;
}

// Notes which key it was asked for and puts that key into the text, so a sent share shows which
// answer it was built from.
class RecordingShareDataSource : public ShareViewControllerDataSource
{
public:
    ShareDataPtr shareDataOfViewController(ShareViewController *, quint64 key) override
    {
        asked.append(key);
        // Builds new data for each question, so changing the text for one row cannot affect
        // another.
        auto data = screenTrackShare(0);
        data->shareText = QStringLiteral("row %1").arg(key);
        return data;
    }
    QList<quint64> asked;
};

// A request with the fields the cases vary, the rest as callers leave them.
ShareRoutes::ShareScreenRequest shareRequest(const ShareDataPtr &data, const QString &title = QString(), bool sms = false,
                                           bool unUploadedTrack = false, quint64 shareType = 2)
{
    ShareRoutes::ShareScreenRequest request;
    request.data = data;
    request.title = title;
    request.supportSms = sms;
    request.sharePicOfUnUploadTrack = unUploadedTrack;
    // This is the request's own type, separate from the shareType inside the data. The value 1
    // makes the screen recommend the application with the store link; 2 shares the data given.
    request.shareType = shareType;
    return request;
}

} // namespace

// Opens the screen as callers do but selects rows by calling the table's selection method
// directly, so no mouse events are needed and rows are found by key, not position.
class ShareScreenTest : public ShareTest
{
protected:
    void SetUp() override
    {
        ShareTest::SetUp();
        ShareRoutes::install();
    }

    // The share screen pushed as the callers do, through the route.
    ShareViewController *open(ShareRoutes::ShareScreenRequest request)
    {
        ShareRoutes::shared().openShareScreen(root, request);
        QApplication::processEvents();
        auto *screen = dynamic_cast<ShareViewController *>(navigation->topViewController());
        // Makes sure the view exists before a test reads the table or its rows. If the route
        // pushed nothing the cast gives null, which the callers assert.
        if (screen)
            screen->loadViewIfNeeded();
        return screen;
    }
    static QList<quint64> shownKeys(ShareViewController *screen)
    {
        QList<quint64> keys;
        // The row model holds its key as text. A text that is no number would turn into 0, which
        // is also the key of the feed row.
        for (const AKTableViewCellDataPtr &row : screen->rowModels())
            keys.append(row->key.toULongLong());
        return keys;
    }
    static void choose(ShareViewController *screen, quint64 key)
    {
        const QList<quint64> keys = shownKeys(screen);
        const int row = int(keys.indexOf(key));
        // A row's position depends on what is installed, so it is looked up at each call. A
        // missing key gives -1; the assertion then leaves this helper, but the calling test
        // continues.
        ASSERT_GE(row, 0) << "no row " << key;
        screen->didSelectRowAtIndexPath(screen->tableView(), IndexPath{0, row});
    }
    // Read from the settings at each call, so expected links are built on the base address in
    // force at that moment.
    QString webBase() const { return platform::UserDefaults::standardUserDefaults().stringForKey(kWebBaseUrlSetting); }
};

TEST_F(ShareScreenTest, RowsFollowTheInstalledApplicationsAndTheSmsSwitch)
{
    struct Case
    {
        const char *what;
        QList<qint64> installed;
        QList<qint64> unsupported;
        bool sms;
        bool smsProgram;
        QList<quint64> keys;
    };
    // Keys are the screen's own numbers: 0 feed, 1 WeChat moments, 2 WeChat, 3 Qzone, 4 SMS, 5
    // micro-blog and 7 QQ. The installed lists hold platform numbers instead, so {1} brings keys 1
    // and 2, and {4} brings keys 3 and 7. WeChat without the share interface loses key 2 but keeps
    // moments.
    const QList<Case> cases{
        {"nothing installed: the feed and the micro-blog", {}, {}, false, true, {0, 5}},
        {"SMS offered", {}, {}, true, true, {0, 5, 4}},
        {"SMS asked for without a program to send it", {}, {}, true, false, {0, 5}},
        {"WeChat installed", {1}, {}, false, true, {0, 1, 2, 5}},
        {"WeChat without the share interface", {1}, {1}, false, true, {0, 1, 5}},
        {"QQ installed", {4}, {}, false, true, {0, 3, 5, 7}},
        {"everything", {1, 4}, {}, true, true, {0, 1, 2, 3, 5, 7, 4}},
    };
    auto composer = std::make_shared<RecordingComposer>();
    platform::MessageComposer::setBackend(composer);
    auto withContent = screenTrackShare(2);
    // Content is what makes the feed row, key 0, appear; the check after the loop uses the same
    // share without it.
    withContent->shareContent = withContent->shareImage;
    for (const Case &c : cases) {
        // The rows are worked out from the state at the time of the call, so all three settings
        // have to be in place first.
        kit->installed = c.installed;
        kit->unsupported = c.unsupported;
        composer->available = c.smsProgram;
        EXPECT_EQ(screenKeysOf(ShareViewControllerLogic::rows(withContent.get(), c.sms)), c.keys) << c.what;
    }
    EXPECT_FALSE(screenKeysOf(ShareViewControllerLogic::rows(screenTrackShare(2).get(), false)).contains(0u))
        << "no feed row without content";

    // The same rules seen through the real screen: no application, content present and SMS offered
    // give feed, micro-blog and SMS, in that order.
    kit->installed = {};
    composer->available = true;
    ShareViewController *screen = open(shareRequest(withContent, QStringLiteral("分享兴趣点"), true));
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->title(), QStringLiteral("分享兴趣点"));
    EXPECT_EQ(shownKeys(screen), (QList<quint64>{0, 5, 4}));
    EXPECT_EQ(screen->rowModels().first()->titleText, QStringLiteral("动态"));
}

// The request each row hands the wrapper, as the kit receives it.
TEST_F(ShareScreenTest, EachRowSendsTheContentByThePlatformsRules)
{
    struct Case
    {
        const char *what;
        qint64 dataShareType;
        quint64 key;
        qint64 platform;
        SocialShareObject::Kind kind;
        bool imageIsFull;
    };
    // Pairs each key with the platform number the kit must receive: 5 with 0, 1 with 2, 2 with 1,
    // 7 with 4, 3 with 5 and 4 with 13. Qzone gets a web page even when the data asks for a
    // picture. The SMS case has to stay last, because a check after the loop reads its share.
    const QList<Case> cases{
        {"picture to the micro-blog", 2, 5, 0, SocialShareObject::Kind::Image, true},
        {"picture to WeChat moments", 2, 1, 2, SocialShareObject::Kind::Image, true},
        {"picture to WeChat", 2, 2, 1, SocialShareObject::Kind::Image, true},
        {"picture to QQ", 2, 7, 4, SocialShareObject::Kind::Image, true},
        {"picture to Qzone: a page", 2, 3, 5, SocialShareObject::Kind::WebPage, false},
        {"link to the micro-blog", 1, 5, 0, SocialShareObject::Kind::WebPage, false},
        {"link by SMS", 0, 4, 13, SocialShareObject::Kind::WebPage, false},
    };
    kit->installed = {1, 4};
    for (const Case &c : cases) {
        // Emptied for each case, so that a count of 1 and first() both refer to the share just
        // sent.
        kit->shares.clear();
        ShareDataPtr data = screenTrackShare(c.dataShareType);
        const UMShareModel request = ShareViewControllerLogic::modelForKey(*data, c.key);
        UMShareAssistObejct(root).shareWithUMShareModel(request);
        ASSERT_EQ(kit->shares.size(), 1) << c.what;
        const auto &object = *kit->shares.first().message.object;
        EXPECT_EQ(kit->shares.first().platform, c.platform) << c.what;
        EXPECT_EQ(object.kind, c.kind) << c.what;
        if (c.imageIsFull) {
            EXPECT_EQ(object.image, data->shareImage) << c.what;
        } else {
            EXPECT_EQ(object.thumbnail, data->shareImage) << c.what << ": the picture as thumbnail";
            // Compares the end of the address because the SMS share puts the text in front of the
            // link; for the other platforms the address is the link itself.
            EXPECT_TRUE(object.url.endsWith(data->shareUrl)) << c.what;
        }
    }
    // Still reads the share of the loop's last case, the SMS one. Another case added after it
    // would change what is checked here.
    EXPECT_EQ(kit->shares.first().message.object->url, QStringLiteral("这条轨迹太赞了 ") + screenTrackShare(0)->shareUrl)
        << "the SMS text carries the text and the link";

    // Data without any field set shows the fallbacks: a fixed title, and for Qzone the web base
    // address in place of a link.
    ShareData untitled;
    EXPECT_EQ(ShareViewControllerLogic::modelForKey(untitled, 5).title, QStringLiteral("vore"));
    EXPECT_EQ(ShareViewControllerLogic::modelForKey(untitled, 3).url, webBase()) << "Qzone without a link";
}

TEST_F(ShareScreenTest, ClickCallbacksComeBeforeTheShareAndTheCompletionAfterWithTheSameNumber)
{
    kit->installed = {4};
    // Holds back the kit's answers, so that the clicks and the completions can be told apart in
    // the list of events.
    kit->deferCompletion = true;
    ShareViewController *screen = open(shareRequest(screenTrackShare(2)));
    ASSERT_TRUE(screen);
    QStringList events;
    // Recording the number of shares at the click proves the order: QQ's callback sees 0 and
    // Qzone's sees 1, so each runs before its own share reaches the kit.
    screen->setQqShareClickBlock([&](qint64 p) { events << QStringLiteral("qq click %1 after %2 shares").arg(p).arg(kit->shares.size()); });
    screen->setQqZoneShareClickBlock([&](qint64 p) { events << QStringLiteral("qzone click %1 after %2 shares").arg(p).arg(kit->shares.size()); });
    screen->setCompletionBlock([&](qint64 p, const std::optional<SocialShareError> &error) {
        events << QStringLiteral("done %1 %2").arg(p).arg(error ? QStringLiteral("failed") : QStringLiteral("ok"));
    });

    choose(screen, 7);
    choose(screen, 3);
    EXPECT_EQ(events, (QStringList{QStringLiteral("qq click 4 after 0 shares"), QStringLiteral("qzone click 5 after 1 shares")}));
    // The outcome counts when the pending answer is run, not when the row is chosen. Both rows are
    // already chosen here, so setting it between the two answers makes QQ fail and Qzone succeed.
    kit->outcome = RecordingSocialShare::Outcome::Failure;
    kit->pending.takeFirst()();
    kit->outcome = RecordingSocialShare::Outcome::Success;
    kit->pending.takeFirst()();
    // Skips the two click entries. Answers run in the order of the taps, and each completion
    // carries the same platform number as its click, 4 and then 5.
    EXPECT_EQ(events.mid(2), (QStringList{QStringLiteral("done 4 failed"), QStringLiteral("done 5 ok")}));
}

TEST_F(ShareScreenTest, QzoneRefusesATrackNotBackedUpWithoutCallingAnything)
{
    kit->installed = {4};
    // The last argument marks the track as not uploaded, which is the condition for refusing
    // Qzone.
    ShareViewController *screen = open(shareRequest(screenTrackShare(2), QString(), false, true));
    ASSERT_TRUE(screen);
    // One counter serves both callbacks, so 0 shows that neither the click nor the completion was
    // reported for the refused row.
    int calls = 0;
    screen->setQqZoneShareClickBlock([&](qint64) { ++calls; });
    screen->setCompletionBlock([&](qint64, const std::optional<SocialShareError> &) { ++calls; });
    choose(screen, 3);
    EXPECT_TRUE(kit->shares.isEmpty());
    EXPECT_EQ(calls, 0);
    // The message appears as an overlay found from the window, so the search starts there.
    EXPECT_EQ(overlayText(window.get()), QStringLiteral("轨迹未备份，不能进行此操作"));
    // The counter is checked before this tap, because a QQ share that goes through reports to the
    // same completion callback.
    choose(screen, 7);
    EXPECT_EQ(kit->shares.size(), 1) << "QQ itself is not refused";
}

TEST_F(ShareScreenTest, TheDataSourceIsAskedAfreshForEveryRow)
{
    kit->installed = {1, 4};
    // A composer that can send is needed for the SMS row; without it choose would not find key 4.
    platform::MessageComposer::setBackend(std::make_shared<RecordingComposer>());
    ShareViewController *screen = open(shareRequest(screenTrackShare(2), QString(), true));
    ASSERT_TRUE(screen);
    RecordingShareDataSource source;
    screen->setDataSource(&source);
    // Six taps must cause six questions in the same order, which shows that the screen does not
    // keep an earlier answer. Key 0 is left out because this share has no content.
    for (quint64 key : {1, 2, 3, 4, 5, 7})
        choose(screen, key);
    EXPECT_EQ(source.asked, (QList<quint64>{1, 2, 3, 4, 5, 7}));
    ASSERT_EQ(kit->shares.size(), 6);
    // The text comes from the data source and not from the data in the request: the first share
    // has the text for key 1 and the sixth the text for key 7.
    EXPECT_EQ(kit->shares.at(0).message.object->description, QStringLiteral("row 1"));
    EXPECT_EQ(kit->shares.at(5).message.object->description, QStringLiteral("row 7"));
    // The source is a local object given to the screen by address, and the screen lives until
    // TearDown, so the connection is cut before the source goes out of scope.
    screen->setDataSource(nullptr);
}

TEST_F(ShareScreenTest, RecommendingTheApplicationUsesTheConfiguredStoreLink)
{
    EXPECT_EQ(ShareViewControllerLogic::storeLink(), QString()) << "nothing built in";
    QSaveFile file(ServiceConfiguration::filePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"appStore": {"baseUrl": "https://store.example/app/pendari"}})");
    // QSaveFile puts the content in its final place at commit, so the configuration can be
    // reloaded after this and not before.
    ASSERT_TRUE(file.commit());
    ServiceConfiguration::reload();

    // Request type 1 switches to recommending the application, so the track's own link, title and
    // text must not appear in what is sent.
    ShareViewController *screen = open(shareRequest(screenTrackShare(2), QString(), false, false, 1));
    ASSERT_TRUE(screen);
    // The micro-blog row is offered without any installed application, so this test needs no setup
    // of the kit.
    choose(screen, 5);
    ASSERT_EQ(kit->shares.size(), 1);
    const auto &object = *kit->shares.first().message.object;
    EXPECT_EQ(object.kind, SocialShareObject::Kind::WebPage);
    EXPECT_EQ(object.url, QStringLiteral("https://store.example/app/pendari"));
    // The store link appears twice, once inside the text and once as the address of the page.
    EXPECT_EQ(object.description,
              QStringLiteral("Hi,推荐一个户外应用--维克萨途岚宝(户外必备)，前往下载：https://store.example/app/pendari"));
    EXPECT_EQ(object.title, QStringLiteral("vore"));
    ServiceConfiguration::reload();
}

TEST_F(ShareScreenTest, ExperienceIsAwardedOncePerSuccessfulShareAndNeverForCancelOrFailure)
{
    // Gives the upload of experience records a successful answer from the loopback server.
    server().routeJson("POST", "/achieve/upExps", QVariantMap{{"errCode", 0}});
    AccountManager::installNetworkSession();
    LocalFileManager::initFileDirectories();
    auto user = std::make_shared<KorvaIMPositionUserInfo>();
    user->uid = 77;
    AccountManager::saveLoggedUserInfo(user);
    AccountManager::saveAuthCode(QStringLiteral("code-77"));
    AccountManager::setHasLoggedIn(true);
    // The records are counted for uid 77, so the user's directory is made and the cache cleared
    // before the first award is stored.
    LocalFileManager::createUserDirectoryForUser(77);
    DataBaseManager::clearUserDataCache();

    kit->installed = {1, 4};
    QList<std::pair<qint64, bool>> finished;
    ShareRoutes::ShareScreenRequest request = shareRequest(screenTrackShare(2));
    request.experienceType = ExperienceType::kTrackShare;
    // Receives the platform number and whether the share went through; it is told about cancels
    // and failures as well.
    request.finished = [&](qint64 p, bool success) { finished.append({p, success}); };
    ShareViewController *screen = open(request);
    ASSERT_TRUE(screen);

    kit->deferCompletion = true;
    choose(screen, 7);
    const QDateTime start = *DateUtility::startTimeOfADay(platform::Clock::now());
    const QDateTime end = *DateUtility::endTimeOfADay(platform::Clock::now());
    auto store = ExperiInfoDataManager::manager<ExperiInfoDataManager>();
    // Counts from the day before to the day after, wider than the day whose points are summed
    // below, so a record near a day boundary is not missed.
    auto rows = [&] { return store->countOfExpForType(ExperienceType::kTrackShare, start.addDays(-1), end.addDays(1), 77); };
    EXPECT_EQ(rows(), 0) << "nothing at the tap";

    // The share is already waiting, and the outcome set now decides how it ends.
    kit->outcome = RecordingSocialShare::Outcome::Cancel;
    kit->pending.takeFirst()();
    kit->outcome = RecordingSocialShare::Outcome::Failure;
    choose(screen, 2);
    kit->pending.takeFirst()();
    EXPECT_EQ(rows(), 0) << "nothing for a cancel or a failure";

    kit->outcome = RecordingSocialShare::Outcome::Success;
    choose(screen, 1);
    kit->pending.takeFirst()();
    EXPECT_EQ(rows(), 1);
    // Counts and points are separate measures: the first success gives one record worth 5 points.
    // The second success adds a record, making 2, while the day's sum stays at 5.
    EXPECT_EQ(store->sumValueForType(ExperienceType::kTrackShare, -1, 0, start, end, 77), 5);
    choose(screen, 5);
    kit->pending.takeFirst()();
    EXPECT_EQ(rows(), 2) << "one record per success";
    EXPECT_EQ(store->sumValueForType(ExperienceType::kTrackShare, -1, 0, start, end, 77), 5) << "the day's cap holds";
    // One report per share, in the order of the taps on keys 7, 2, 1 and 5, which are platforms 4,
    // 1, 2 and 0. A cancel and a failure both report false.
    EXPECT_EQ(finished, (QList<std::pair<qint64, bool>>{{4, false}, {1, false}, {2, true}, {0, true}}));
    // Waits until no request is running, so that an upload started by an award does not reach into
    // the teardown of the server.
    testing_support::waitUntil([] { return HttpClientEngine::shareClientEngine().apiOperationCount() == 0; });
}

TEST_F(ShareScreenTest, FactoriesPrepareTeamOutingAndUserCardShares)
{
    auto outing = std::make_shared<KRActivityBaseInfo>();
    // Larger than 4294967295, so the id survives in the link and in the target id just if it stays
    // 64 bits wide throughout.
    outing->activityID = 9876543210;
    outing->activityName = QStringLiteral("莫干山徒步");
    ShareDataPtr outingShare = ShareData::shareDataWithOldActivityInfo(outing);
    EXPECT_EQ(outingShare->shareUrl, webBase() + QStringLiteral("vrznevent/big_event_tobegin.htm?id=9876543210"));
    EXPECT_EQ(outingShare->shareText, QStringLiteral("快来参加活动:“莫干山徒步”，就等你了~"));
    EXPECT_EQ(outingShare->shareTitle, QStringLiteral("维克萨途岚宝活动"));
    EXPECT_EQ(outingShare->shareType, 1);
    EXPECT_EQ(outingShare->dynamicType, ShareData::Outing);
    // The outing has no cover set, yet the share must still have a picture.
    EXPECT_FALSE(outingShare->shareImage.isNull());

    auto team = std::make_shared<KorvaIMTeamInfo>();
    team->teamID = 321;
    team->teamName = QStringLiteral("周末登山队");
    ShareDataPtr teamShare = ShareData::shareDataWithTeamInfo(team);
    EXPECT_EQ(teamShare->shareUrl, team->urlString());
    EXPECT_EQ(teamShare->shareTitle, QStringLiteral("周末登山队"));
    EXPECT_EQ(teamShare->shareText, QStringLiteral("队员位置共享，尽在\"掌\"握"));
    EXPECT_EQ(teamShare->dynamicType, ShareData::Team);
    EXPECT_FALSE(teamShare->shareImage.isNull()) << "the QR code of the team link";

    KorvaIMBaseUserInfo user;
    user.uid = 42;
    user.setPicID(7);
    user.nickName = QStringLiteral("山 & 海");
    ShareDataPtr card = ShareData::shareDataWithUserinfo(user);
    // Form encoding writes the space as '+' and the '&' as %26, while each Chinese character
    // becomes three escaped bytes.
    EXPECT_EQ(card->shareUrl, webBase() + QStringLiteral("share/personal_card.htm?userId=42&picId=7&nickName=%E5%B1%B1+%26+%E6%B5%B7"))
        << "the nick name form-encoded, so '&' cannot end it";
    EXPECT_FALSE(card->hasShareContent()) << "no feed row for a user card";
    EXPECT_FALSE(card->shareImage.isNull());

    // The feed post a content would make.
    kit->installed = {};
    auto point = std::make_shared<InterestPointData>();
    point->setUpLoadId(555);
    auto pointShare = std::make_shared<ShareData>();
    pointShare->shareContent = point;
    pointShare->dynamicType = ShareData::InterestPoint;
    // Opened with content, so the screen itself derives the post's type, target id and text from
    // the shared object; for the interest point the target is its upload id, 555.
    ShareViewController *screen = open(shareRequest(pointShare));
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->dynamicType(), ShareData::InterestPoint);
    EXPECT_EQ(screen->dynamicTargetId(), 555);
    EXPECT_EQ(screen->dynamicText(), QStringLiteral("发现了一个超有意思的地方，大家来围观！"));
    // Replacing the data on an open screen takes effect at once; the target changes from 555 to
    // the outing's id without opening the screen again.
    screen->setShareData(outingShare);
    EXPECT_EQ(screen->dynamicTargetId(), 9876543210);
    // Neither a post type nor an id is set on this data, so a picture as content must be enough
    // for type Image and target 0.
    auto image = std::make_shared<ShareData>();
    image->shareContent = screenPicture(Qt::red);
    screen->setShareData(image);
    EXPECT_EQ(screen->dynamicType(), ShareData::Image);
    EXPECT_EQ(screen->dynamicTargetId(), 0);
    EXPECT_EQ(screen->dynamicText(), QString()) << "an image post has the empty text";
}

// The feed row composes a post about the shared object; a shared picture becomes the post's
// fixed picture. Without a login it only asks to log in.
TEST_F(ShareScreenTest, TheFeedRowOpensComposeWithTheSharedContent)
{
    TracksRoutes::install();
    NavigationRoutes::install();
    FeedRoutes::install();
    MessagingRoutes::install();
    kit->installed = {};
    auto team = std::make_shared<KorvaIMTeamInfo>();
    team->teamID = 321;
    team->teamName = QStringLiteral("周末登山队");
    // The team share carries the team as its content, which is why key 0 is offered here.
    ShareViewController *screen = open(shareRequest(ShareData::shareDataWithTeamInfo(team)));
    ASSERT_TRUE(screen);

    // Without a login the prompt comes first, and stops there: "no" leaves the screen as it
    // was, "yes" leads to the login screen; neither opens the compose screen.
    QStringList prompts;
    // What the prompt is answered with: 0 for no and 1 for yes. The presenter reads it at each
    // prompt, so changing the variable changes the next answer.
    int answer = 0;
    int loginsShown = 0;
    LoginManager::setYesOrNoPresenter([&](const QString &, const QString &message, std::function<void(int)> done) {
        prompts.append(message);
        done(answer);
    });
    LoginManager::setPresentPasswordLogin([&] { ++loginsShown; });
    // Both callbacks refer to local variables but are kept by LoginManager. The guard removes them
    // even when an assertion leaves the test early, before those variables are gone.
    const auto unhook = qScopeGuard([] {
        LoginManager::setYesOrNoPresenter({});
        LoginManager::setPresentPasswordLogin({});
    });
    AccountManager::setHasLoggedIn(false);
    choose(screen, 0);
    QApplication::processEvents();
    EXPECT_EQ(prompts, QStringList{QStringLiteral("您还没有登录，是否先登录")});
    EXPECT_EQ(loginsShown, 0);
    EXPECT_FALSE(navigation->presentedViewController()) << "no login screen without the user's yes";
    answer = 1;
    // The second tap asks again, since the first answer is not remembered. After yes the login
    // screen is requested, but the post is not continued by itself; a new tap is needed once the
    // user is logged in.
    choose(screen, 0);
    QApplication::processEvents();
    EXPECT_EQ(prompts.size(), 2);
    EXPECT_EQ(loginsShown, 1) << "the login screen after the user's yes";
    EXPECT_FALSE(navigation->presentedViewController()) << "no compose screen";

    auto user = std::make_shared<KorvaIMPositionUserInfo>();
    user->uid = 42;
    AccountManager::saveLoggedUserInfo(user);
    AccountManager::setHasLoggedIn(true);
    choose(screen, 0);
    QApplication::processEvents();
    // The compose stack may be presented by the navigation controller or by the share screen, so
    // both are tried. The result is null if nothing is shown or if it is not a navigation stack.
    auto presentedStack = [&] {
        platform::ViewController *shown = navigation->presentedViewController();
        return qobject_cast<platform::NavigationController *>(shown ? shown : screen->presentedViewController());
    };
    auto *stack = presentedStack();
    ASSERT_TRUE(stack);
    auto *compose = dynamic_cast<DynamicComposeViewController *>(stack->topViewController());
    ASSERT_TRUE(compose);
    const DynamicInfoPtr post = compose->dynamicInfo();
    ASSERT_TRUE(post && post->extInfo);
    EXPECT_EQ(post->type, DynamicTypeTeam);
    EXPECT_EQ(post->targetId, 321);
    EXPECT_EQ(post->text, QStringLiteral("这个队伍太给力了，牛人汇聚！"));
    // The post refers to the very team object that was shared, not a copy; std::get would throw if
    // typeInfo held another kind of object.
    EXPECT_EQ(std::get<std::shared_ptr<KorvaIMTeamInfo>>(post->extInfo->typeInfo), team);
    EXPECT_EQ(compose->issueCompletionAction(), 1);
    compose->loadViewIfNeeded();
    EXPECT_EQ(compose->kind(), DynamicComposeLogic::Kind::Attachment);
    EXPECT_EQ(compose->textView()->toPlainText(), post->text);
    // The first compose screen has to go before the next one opens, otherwise presentedStack could
    // find the old one again.
    stack->presentingViewController()->dismissViewController(false);
    QApplication::processEvents();

    auto picture = std::make_shared<ShareData>();
    // The same screen now gets a picture as content; the post becomes a normal one whose picture
    // is fixed, instead of one with an attached object.
    picture->shareContent = screenPicture(Qt::red);
    screen->setShareData(picture);
    choose(screen, 0);
    QApplication::processEvents();
    stack = presentedStack();
    ASSERT_TRUE(stack);
    compose = dynamic_cast<DynamicComposeViewController *>(stack->topViewController());
    ASSERT_TRUE(compose);
    EXPECT_EQ(compose->dynamicInfo()->type, DynamicTypeNormal);
    EXPECT_EQ(compose->dynamicInfo()->imageType, 1);
    compose->loadViewIfNeeded();
    EXPECT_EQ(compose->kind(), DynamicComposeLogic::Kind::FixedPicture);
    // Asserted before first() is called, which must not be used on an empty list. One cell for one
    // picture also shows that no cell for adding more is there.
    ASSERT_EQ(compose->imageView()->oringinalImages().size(), 1);
    EXPECT_EQ(compose->imageView()->oringinalImages().first().pixel(0, 0), QColor(Qt::red).rgb());
    EXPECT_EQ(compose->imageView()->cells().size(), 1) << "no add cell beside the fixed picture";
    EXPECT_TRUE(compose->pictureButton()->isHidden());
    AccountManager::setHasLoggedIn(false);
}

TEST_F(ShareScreenTest, ThePictureOfTheShareScreen)
{
    // With WeChat, QQ and SMS available the screen shows its longest list for a share without
    // content, six rows with SMS at the end.
    kit->installed = {1, 4};
    platform::MessageComposer::setBackend(std::make_shared<RecordingComposer>());
    ShareViewController *screen = open(shareRequest(screenTrackShare(2), QString(), true));
    ASSERT_TRUE(screen);
    QApplication::processEvents();
    EXPECT_EQ(shownKeys(screen), (QList<quint64>{1, 2, 3, 5, 7, 4})) << "a link share offers no feed row";
    EXPECT_FALSE(testing_support::renderToPng(*window, QStringLiteral("Share/ShareViewController")).isEmpty());
}

// The micro-blog's web page fetches a picture only by its web address.
TEST_F(ShareScreenTest, TheMicroBlogPageGetsThePicturesAddressOrTheRowSaysItGoesWithout)
{
    auto outing = std::make_shared<KRActivityBaseInfo>();
    outing->activityID = 77;
    // The share must use the address at the outing cover's own specification, not the plain cover
    // address; an outing without a cover gives an empty one.
    outing->setCoverPicUrl(QStringLiteral("https://pics.example/cover/77.jpg"));
    EXPECT_EQ(ShareData::shareDataWithOldActivityInfo(outing)->shareImageUrl,
              outing->urlOfCoverPicWithSpecification(ShareData::kOutingCoverSpecification));
    EXPECT_TRUE(ShareData::shareDataWithOldActivityInfo(std::make_shared<KRActivityBaseInfo>())->shareImageUrl.isEmpty());

    // Returns the hint under the micro-blog row, key 5. A missing row gives a text of its own, so
    // it cannot be taken for a row without a hint.
    const auto sinaDetail = [](const ShareData &data) {
        for (const ShareViewControllerLogic::Row &row : ShareViewControllerLogic::rows(&data, false))
            if (row.key == 5)
                return row.detail;
        return QStringLiteral("no row");
    };
    kit->installed = {};
    // The hint needs three things together: a picture share, no web address for the picture, and
    // no micro-blog application. Each of the following checks changes one of them, by share type
    // 1, by an address, or by installing platform 0, and the hint goes away.
    ShareDataPtr local = screenTrackShare(2);
    EXPECT_EQ(sinaDetail(*local), QStringLiteral("仅分享文字和链接")) << "a picture only this device has";
    ShareDataPtr page = screenTrackShare(1);
    EXPECT_EQ(sinaDetail(*page), QString()) << "a page share loses only its thumbnail";
    ShareDataPtr online = screenTrackShare(2);
    online->shareImageUrl = QStringLiteral("https://pics.example/42.jpg");
    EXPECT_EQ(sinaDetail(*online), QString());
    kit->installed = {0};
    EXPECT_EQ(sinaDetail(*local), QString()) << "the application takes the picture itself";

    // The application is taken away again, so that the local picture gets its hint back and the
    // real row can be checked for the same text.
    kit->installed = {};
    ShareViewController *screen = open(shareRequest(local));
    ASSERT_TRUE(screen);
    const QList<quint64> keys = shownKeys(screen);
    const int row = int(keys.indexOf(5));
    ASSERT_GE(row, 0);
    EXPECT_EQ(screen->rowModels().at(row)->detailText, QStringLiteral("仅分享文字和链接"));
}
