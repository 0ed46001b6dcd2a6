/*
 * Checks how a published feed post is shared from a list of five platforms: when the list opens,
 * what page each row sends and what experience a share earns. The screen tests go from logIn
 * through publishedPost and openList to tapRow, then read what arrived in kit->shares; idsOfLink
 * takes the sent link apart again. The rules for title, thumbnail, play mark and link are also
 * called directly on DynamicSharelistLogic, without a screen. Login state and saved pictures live
 * outside the fixture object, so TearDown has to undo the login itself.
 */
#include "Share/Screens/Popups/ShareTestFixture.h"

#include "Core/Network/StringEncoding.h"
#include "Base/Text/TextSizing.h"
#include "Controls/Icons/Icons.h"
#include "Account/Services/AccountManager.h"
#include "Core/DataBase/DataBaseManager.h"
#include "Core/Files/KorvaFileDto.h"
#include "Core/Network/DesUtility.h"
#include "Core/Network/ServerEnvironment.h"
#include "Feed/Services/Store/DynamicDataManager.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/TableViewCell.h"
#include "Profile/Services/Experience/ExperiInfo.h"
#include "Profile/Services/Experience/ExperiInfoDataManager.h"
#include "Share/ShareRoutes.h"
#include "Share/Screens/PostShare/DynamicSharelistViewController.h"
#include "Core/Files/LocalFileManager.h"
#include "support/TestUtilities.h"

#include <QRegularExpression>
#include <QTest>

namespace {

using PostShareOutcome = platform::RecordingSocialShare::Outcome;

// The whole picture has one colour, so a single sampled pixel is enough to tell which picture came
// back.
QImage postShareFilled(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Cached pictures are stored compressed: their colours come back within a few steps.
bool postShareNear(const QColor &a, const QColor &b)
{
    // Allows 6 steps per channel. The test colours lie far apart, dark red being (128, 0, 0) and
    // dark green (0, 128, 0), so the tolerance cannot mistake one for another.
    return std::abs(a.red() - b.red()) <= 6 && std::abs(a.green() - b.green()) <= 6 && std::abs(a.blue() - b.blue()) <= 6;
}

// Adds to ShareTest the directories for stored files, the share routes and a set of installed
// platforms. No user is logged in until a test calls logIn.
class PostShareTest : public ShareTest
{
protected:
    void SetUp() override
    {
        ShareTest::SetUp();
        LocalFileManager::initFileDirectories();
        // Some tests save pictures without calling logIn, so a directory for uid 0 is made here;
        // logIn makes the one for its own user.
        LocalFileManager::createUserDirectoryForUser(0);
        ShareRoutes::install();
        // These are platform numbers, not row numbers: 0 the micro-blog, 1 WeChat, 2 WeChat
        // moments, 4 QQ and 5 Qzone.
        kit->installed = {0, 1, 2, 4, 5};
    }
    void TearDown() override
    {
        // The login and the data cache are reached through static calls and would carry over into
        // the next test, which may expect to have no user.
        AccountManager::setHasLoggedIn(false);
        DataBaseManager::clearUserDataCache();
        ShareTest::TearDown();
    }

    static void logIn(qint64 uid, const QString &nickName)
    {
        auto user = std::make_shared<KorvaIMPositionUserInfo>();
        user->uid = uid;
        user->nickName = nickName;
        AccountManager::saveLoggedUserInfo(user);
        AccountManager::saveAuthCode(QStringLiteral("code-%1").arg(uid));
        AccountManager::setHasLoggedIn(true);
        LocalFileManager::createUserDirectoryForUser(uid);
        // Cleared last, when the new user and the directory are in place, so that nothing cached
        // earlier answers for this user.
        DataBaseManager::clearUserDataCache();
    }
    static qint64 shareExperience(qint64 uid)
    {
        // Counts records, not points, from 1970 to a year past the fixed test clock. The result is
        // a running total for the user, so a test compares it with the sum of all awards so far.
        return ExperiInfoDataManager::manager<ExperiInfoDataManager>()->countOfExpForType(
            ExperienceType::kFeedShare, QDateTime::fromSecsSinceEpoch(0), platform::Clock::now().addYears(1), uid);
    }

    // A published post as a feed screen holds it, with its author; not in the feed store.
    static DynamicInfoPtr publishedPost(qint64 id, const QString &text, const QList<KorvaFileInfoPtr> &files = {})
    {
        auto post = std::make_shared<DynamicInfo>();
        post->dynamicId = id;
        post->text = text;
        post->files = files;
        post->issueTime = QDateTime(QDate(2026, 3, 9), QTime(8, 30), Qt::UTC);
        post->extInfo = std::make_shared<DynamicExtInfo>();
        post->extInfo->creater = std::make_shared<KorvaIMBaseUserInfo>();
        // The author is deliberately a different uid from the user 7 who logs in: a link that
        // deciphers to 7 therefore names the person sharing, not the author.
        post->extInfo->creater->uid = 501;
        return post;
    }
    static KorvaFileInfoPtr videoWithCover(qint64 fileId, qint64 coverId)
    {
        // The dictionary is what brings in the cover's id, as firstPicId. A file from
        // initWithFileId(81, 2) is also a video but is given no cover id, and the thumbnail cases
        // depend on that difference.
        return KorvaFileDto::initWithDict({{"fileId", fileId}, {"fileType", 2}, {"firstPicId", coverId}});
    }

    DynamicSharelistViewController *openList(const DynamicInfoPtr &post)
    {
        // The list opens through the route, as from a feed screen. If the route refuses the post,
        // the root stays on top, the cast gives null, and the caller has to assert the result
        // before using it.
        ShareRoutes::shared().openPostShareList(root, post);
        QApplication::processEvents();
        return dynamic_cast<DynamicSharelistViewController *>(navigation->topViewController());
    }
    void tapRow(DynamicSharelistViewController *screen, int row)
    {
        platform::TableViewCell *cell = screen->tableView()->cellForRowAtIndexPath({0, row});
        // A failed assertion here leaves just this helper, not the test that called it. Callers
        // therefore check the effect of the tap themselves, for instance the number of shares.
        ASSERT_TRUE(cell) << "row " << row << " is on screen";
        QTest::mouseClick(cell, Qt::LeftButton, {}, cell->rect().center());
        QApplication::processEvents();
    }

    // The ids a post link carries, deciphered; none for a link of another form.
    struct LinkIds
    {
        QString userId;
        QString dynamicId;
    };
    // Accepts exactly one form: the web base address and page, then userId and did in that order.
    // Another page, a third parameter or swapped parameters give no ids, so a change in the link's
    // layout fails the tests.
    static std::optional<LinkIds> idsOfLink(const QString &link)
    {
        const QString prefix = ServerEnvironment::webBaseUrl() + QStringLiteral("spaceindex/personal_dynamic.htm?");
        if (!link.startsWith(prefix))
            return std::nullopt;
        // Splitting before unescaping works because an '&' inside a value would travel as %26; the
        // pattern in decipher rejects values with raw signs.
        const QStringList parts = link.mid(prefix.size()).split(QLatin1Char('&'));
        if (parts.size() != 2 || !parts[0].startsWith(QLatin1String("userId="))
            || !parts[1].startsWith(QLatin1String("did=")))
            return std::nullopt;
        // Undoes the two layers in reverse order, first the percent escapes and then the cipher.
        // Failures come back as marker texts instead of ending the test, so the comparison with
        // the expected id shows which layer went wrong.
        auto decipher = [](const QString &escaped) -> QString {
            // The cipher's Base64 signs and line breaks travel escaped.
            if (!QRegularExpression(QStringLiteral("^([A-Za-z0-9._~-]|%[0-9A-F]{2})*$")).match(escaped).hasMatch())
                return QStringLiteral("<unescaped>");
            // An empty id has nothing to decipher and stays empty, which is how a link without a
            // user looks.
            if (escaped.isEmpty())
                return QString();
            return DesUtility::decryptStr(StringEncoding::decodeUrlString(escaped).value_or(QString()))
                .value_or(QStringLiteral("<undecipherable>"));
        };
        // Skips the parameter names: "userId=" has 7 characters and "did=" has 4.
        return LinkIds{decipher(parts[0].mid(7)), decipher(parts[1].mid(4))};
    }
};

} // namespace

// The route opens the list for the published post it is given, stored or not; the list always
// offers the five platforms.
TEST_F(PostShareTest, TheListOffersFivePlatformsForAPublishedPost)
{
    logIn(7, QStringLiteral("山野"));

    // A post counts as published with a positive id. A null post, id 0 and id -4 must each leave
    // the root screen on top.
    for (const DynamicInfoPtr &unpublished : {DynamicInfoPtr(), publishedPost(0, QStringLiteral("草稿")),
                                              publishedPost(-4, QStringLiteral("排队中"))}) {
        ShareRoutes::shared().openPostShareList(root, unpublished);
        QApplication::processEvents();
        EXPECT_EQ(navigation->topViewController(), root)
            << "nothing opens for post " << (unpublished ? unpublished->dynamicId : 0);
    }

    // With no application installed the list must still have five rows, because it does not filter
    // by what is installed.
    kit->installed.clear();
    const DynamicInfoPtr post = publishedPost(3101, QStringLiteral("香山红叶正好"));
    // Since the store does not know the post, the screen can have it just from the pointer passed
    // to the route, which the comparison with dynamic() then confirms.
    ASSERT_FALSE(DynamicDataManager::manager()->dynamicInfoWithId(3101)) << "a post the store never saw";
    DynamicSharelistViewController *screen = openList(post);
    ASSERT_TRUE(screen) << "the list is pushed";
    EXPECT_EQ(screen->dynamic(), post) << "the very post the feed screen holds";
    EXPECT_EQ(screen->title(), QStringLiteral("动态分享"));

    const QStringList titles{QStringLiteral("微信朋友圈"), QStringLiteral("微信好友"), QStringLiteral("QQ空间"),
                             QStringLiteral("QQ好友"), QStringLiteral("新浪微博")};
    ASSERT_EQ(screen->tableView()->numberOfRowsInSection(0), 5) << "installed or not";
    for (int row = 0; row < 5; ++row) {
        platform::TableViewCell *cell = screen->tableView()->cellForRowAtIndexPath({0, row});
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->textLabel()->text(), titles[row]);
        EXPECT_EQ(cell->textLabel()->font(), TextSizing::systemFontOfSize(14));
        EXPECT_FALSE(cell->imageView()->image().isNull()) << "row " << row << " has its icon";
        EXPECT_EQ(cell->accessoryType(), platform::TableViewCell::AccessoryType::None);
        EXPECT_EQ(screen->tableView()->rectForRowAtIndexPath({0, row}).height(), 52);
    }
    // Two calls give different objects at the same position, so entries from separate calls cannot
    // be matched by identity.
    EXPECT_NE(screen->sharePlatforms().first(), screen->sharePlatforms().first()) << "a new list each time";
    testing_support::renderToPng(*window, QStringLiteral("Share/PostShare/DynamicSharelistViewController"));
}

// Each row sends the post as a web page: the post's page with both ids enciphered, the author's
// name and the text as the title, the fixed description and the first cached picture.
TEST_F(PostShareTest, EachPlatformGetsThePostsWebPage)
{
    logIn(7, QStringLiteral("山野"));
    // File 61 is saved and file 60 is not, so the thumbnail search has to pass over the post's
    // first file to find a picture.
    ASSERT_TRUE(LocalFileManager::saveImage(postShareFilled({640, 480}, Qt::darkGreen), 61, 92));
    DynamicSharelistViewController *screen = openList(publishedPost(
        3101, QStringLiteral("香山红叶正好"), {KorvaFileInfo::initWithFileId(60, 0), KorvaFileInfo::initWithFileId(61, 0)}));
    ASSERT_TRUE(screen);

    // Listed in row order, because the loop uses the row as the index.
    const qint64 platforms[] = {UMSocialPlatformType_WechatTimeLine, UMSocialPlatformType_WechatSession,
                                UMSocialPlatformType_Qzone, UMSocialPlatformType_QQ, UMSocialPlatformType_Sina};
    for (int row = 0; row < 5; ++row) {
        tapRow(screen, row);
        // Each tap must add exactly one share. This check also stops the loop if tapRow found no
        // cell, before last() could read an earlier row's share.
        ASSERT_EQ(kit->shares.size(), row + 1) << "row " << row;
        const platform::RecordingSocialShare::Shared &sent = kit->shares.last();
        EXPECT_EQ(sent.platform, platforms[row]);
        EXPECT_EQ(sent.from, screen);
        ASSERT_TRUE(sent.message.object);
        const platform::SocialShareObject &page = *sent.message.object;
        EXPECT_EQ(page.kind, platform::SocialShareObject::Kind::WebPage) << "row " << row;
        // The name before the colon is the one logIn saved for user 7; the post's author has no
        // name set here.
        EXPECT_EQ(page.title, QStringLiteral("山野:香山红叶正好"));
        EXPECT_EQ(page.description, QStringLiteral("精彩户外直播，看遍大江南北"));
        EXPECT_EQ(page.thumbnail.size(), QSize(640, 480)) << "the first picture that is cached";
        EXPECT_TRUE(postShareNear(page.thumbnail.pixelColor(5, 5), QColor(Qt::darkGreen)));
        const std::optional<LinkIds> ids = idsOfLink(page.url);
        ASSERT_TRUE(ids) << page.url.toStdString();
        EXPECT_EQ(ids->userId, QStringLiteral("7"));
        EXPECT_EQ(ids->dynamicId, QStringLiteral("3101"));
        EXPECT_FALSE(screen->tableView()->indexPathForSelectedRow()) << "the row is deselected";
    }
    EXPECT_EQ(navigation->topViewController(), screen) << "the list stays open";
}

// The title and picture for the kinds of post: a video post without text, pictures cached at
// the smaller rendition only, nothing cached, and a video whose cover is cached.
TEST_F(PostShareTest, TitleAndThumbnailFollowThePostsFiles)
{
    // The two pictures cover two paths: 71 exists just at the smaller rendition and belongs to
    // picture posts, while 81 is the cover that video 80 points to.
    ASSERT_TRUE(LocalFileManager::saveImage(postShareFilled({320, 320}, Qt::darkBlue), 71, 34));
    ASSERT_TRUE(LocalFileManager::saveImage(postShareFilled({600, 300}, Qt::darkRed), 81, 92));
    const QImage logo = Icons::image(IconId::AppLogo, 120, PaletteRole::Brand, 1);

    struct Case
    {
        const char *name;
        QString text;
        QList<KorvaFileInfoPtr> files;
        QString title;
        QSize thumbnail;
        QColor corner; // the thumbnail's pixel at (2, 2); invalid: the logo
    };
    // The fixed sentence about a video replaces an empty text for a video post; a picture post
    // without text keeps just the name and the colon. In the fifth case 81 is cached, but the
    // video does not name it as its cover, so the search goes on to picture 71.
    const Case cases[] = {
        {"a text post", QStringLiteral("晨雾"), {}, QStringLiteral("林间:晨雾"), logo.size(), QColor()},
        {"a video without text", QString(), {videoWithCover(80, 81)}, QStringLiteral("林间:发布了一个视频"),
         QSize(600, 300), QColor(Qt::darkRed)},
        {"a picture without text", QString(), {KorvaFileInfo::initWithFileId(71, 0)}, QStringLiteral("林间:"),
         QSize(320, 320), QColor(Qt::darkBlue)},
        {"pictures not cached", QStringLiteral("雪线"),
         {KorvaFileInfo::initWithFileId(72, 0), KorvaFileInfo::initWithFileId(73, 0)}, QStringLiteral("林间:雪线"),
         logo.size(), QColor()},
        {"a video without a server record, then a picture", QStringLiteral("溪谷"),
         {KorvaFileInfo::initWithFileId(81, 2), KorvaFileInfo::initWithFileId(71, 0)}, QStringLiteral("林间:溪谷"),
         QSize(320, 320), QColor(Qt::darkBlue)},
        {"a video whose cover is not cached", QStringLiteral("山脊"), {videoWithCover(90, 91)},
         QStringLiteral("林间:山脊"), logo.size(), QColor()},
    };
    for (const Case &c : cases) {
        DynamicInfo post;
        post.dynamicId = 12;
        post.text = c.text;
        post.files = c.files;
        EXPECT_EQ(DynamicSharelistLogic::shareTitle(post, QStringLiteral("林间")), c.title) << c.name;
        const QImage thumbnail = DynamicSharelistLogic::thumbnail(post);
        EXPECT_EQ(thumbnail.deviceIndependentSize().toSize(), c.thumbnail) << c.name;
        // Applies to the single video whose cover is cached. The middle of a 600 by 300 cover is
        // (300, 150), and multiplying by the pixel ratio turns it into a position in the stored
        // pixels.
        if (c.files.size() == 1 && c.files[0]->fileType() == 2 && c.corner.isValid()) {
            const QPointF middle = QPointF(300, 150) * thumbnail.devicePixelRatio();
            EXPECT_FALSE(postShareNear(thumbnail.pixelColor(middle.toPoint()), c.corner)) << "the play mark on the cover";
        }
        // A cached picture is compared at one pixel with a tolerance, since storing it changed its
        // colours slightly. The logo never went through the cache and has to match exactly.
        if (c.corner.isValid())
            EXPECT_TRUE(postShareNear(
                thumbnail.pixelColor(thumbnail.devicePixelRatio() * 2, thumbnail.devicePixelRatio() * 2), c.corner))
                << c.name;
        else
            EXPECT_EQ(thumbnail, logo) << c.name;
    }
}

// The play mark sits in the middle of a video's cover, a third of the shorter side wide.
TEST_F(PostShareTest, AVideoCoverCarriesThePlayMarkInItsCentre)
{
    const QImage cover = postShareFilled({600, 300}, Qt::darkRed);
    const QImage marked = DynamicSharelistLogic::coverWithPlayMark(cover);
    ASSERT_EQ(marked.deviceIndependentSize().toSize(), QSize(600, 300));
    const qreal scale = marked.devicePixelRatio();
    // Takes logical coordinates and scales them to stored pixels. Exact comparison is possible
    // because this cover was never saved and loaded.
    auto differs = [&](int x, int y) { return marked.pixelColor(int(x * scale), int(y * scale)) != QColor(Qt::darkRed); };
    // The mark fills the square (250, 100)–(350, 200); its ring and play sign change pixels there.
    bool markedInside = false;
    // One changed pixel on the middle line is enough, so the scan stops at the first; it moves in
    // steps of 2 because parts of the square may keep the cover's colour.
    for (int x = 250; x < 350 && !markedInside; x += 2)
        markedInside = differs(x, 150);
    EXPECT_TRUE(markedInside) << "the mark crosses the middle line";
    // Four points lie 5 pixels beyond the middle of each edge of the square and two near opposite
    // corners of the cover, so a mark that is too large or off centre is noticed.
    for (auto [x, y] : {std::pair{245, 150}, std::pair{355, 150}, std::pair{300, 95}, std::pair{300, 205},
                        std::pair{10, 10}, std::pair{590, 290}})
        EXPECT_FALSE(differs(x, y)) << "outside the square at " << x << "," << y;
}

// Without a logged-in user the link still names the post, with an empty user id.
TEST_F(PostShareTest, WithoutAUserTheLinkHasAnEmptyUserId)
{
    DynamicInfo post;
    post.dynamicId = 3101;
    post.text = QStringLiteral("香山");
    const UMShareModel model = DynamicSharelistLogic::model(post, UMSocialPlatformType_Sina);
    // The raw link is checked too, to show that the missing id is left out and not enciphered.
    EXPECT_TRUE(model.url.contains(QStringLiteral("?userId=&did="))) << model.url.toStdString();
    const std::optional<LinkIds> ids = idsOfLink(model.url);
    ASSERT_TRUE(ids);
    EXPECT_EQ(ids->userId, QString());
    EXPECT_EQ(ids->dynamicId, QStringLiteral("3101"));
    EXPECT_EQ(model.title, QStringLiteral(":香山"));
    EXPECT_EQ(model.shareType, UMShareKind_WebPage);

    // Compares the fixed start of the link and leaves out the enciphered ids: 18 characters of
    // base address and 29 of path make 47.
    EXPECT_EQ(DynamicSharelistLogic::postLink(QStringLiteral("https://w.example/"), 7, 3101).left(47),
              QStringLiteral("https://w.example/spaceindex/personal_dynamic.h"));
}

// Experience is granted for each share that went through, and for QQ and Qzone also at the
// tap, so a cancelled or failed QQ or Qzone share still earns the tap's; the other platforms earn
// nothing for a cancel or a failure. A share answered after the list closed still earns.
TEST_F(PostShareTest, ASharesExperienceComesOnSuccessAndAtTheQqOrQzoneTap)
{
    logIn(7, QStringLiteral("山野"));
    DynamicSharelistViewController *screen = openList(publishedPost(3101, QStringLiteral("香山红叶正好")));
    ASSERT_TRUE(screen);

    struct Case { PostShareOutcome outcome; int row; qint64 awarded; const char *name; };
    // The awarded column is the total after each case, so the order matters: a cancelled QQ share
    // gives 1, a failed Qzone share 2, then two successes with tap and success add 2 each for 4
    // and 6. The failed moments and cancelled WeChat shares add nothing, and the micro-blog's
    // success makes 7.
    const Case cases[] = {
        {PostShareOutcome::Cancel, 3, 1, "a cancelled QQ share: the tap's"},
        {PostShareOutcome::Failure, 2, 2, "a failed Qzone share: the tap's"},
        {PostShareOutcome::Success, 3, 4, "a QQ share that went through: tap and success"},
        {PostShareOutcome::Success, 2, 6, "a Qzone share that went through: tap and success"},
        {PostShareOutcome::Failure, 0, 6, "a failed moments share"},
        {PostShareOutcome::Cancel, 1, 6, "a cancelled WeChat share"},
        {PostShareOutcome::Success, 4, 7, "a micro-blog share"},
    };
    for (const Case &c : cases) {
        // Has to be set before the tap, because without deferCompletion the kit answers during the
        // tap.
        kit->outcome = c.outcome;
        tapRow(screen, c.row);
        EXPECT_EQ(shareExperience(7), c.awarded) << c.name;
        // A cancel shows the same text as a failure. The newest overlay is read, so overlays left
        // by earlier cases do not matter.
        EXPECT_EQ(overlayText(screen->view()),
                  c.outcome == PostShareOutcome::Success ? QStringLiteral("分享成功") : QStringLiteral("分享失败"))
            << c.name;
    }

    // From here the kit holds its answer in pending until the test runs it, which leaves time to
    // close the list in between.
    kit->deferCompletion = true;
    kit->outcome = PostShareOutcome::Success;
    tapRow(screen, 0);
    EXPECT_EQ(shareExperience(7), 7) << "nothing at a moments tap";
    navigation->popViewController(false);
    QApplication::processEvents();
    // Carries out the deletions queued by closing the list, so the answer below arrives after them
    // and the award cannot depend on the screen still being there.
    flushDeletes();
    ASSERT_EQ(kit->pending.size(), 1);
    kit->pending.takeFirst()();
    EXPECT_EQ(shareExperience(7), 8) << "the share went through after the list closed";
}
