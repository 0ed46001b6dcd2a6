/*
 * Checks the decisions behind the me page without showing it: the tab's number, the stored
 * celebrated level, how a level reply and its awards are read, which pages get the user's
 * identity, and what is put into shared links. The inputs are plain values, except where the code
 * reads the settings, the level archive or the logged-in user; those tests set them up first, and
 * the order of these steps decides what the next call sees.
 */
#include "Core/Account/Services/LoggedInTestFixture.h"
#include "support/PendariTest.h"

#include "Core/Account/Services/AccountManager.h"
#include "Core/Network/DesUtility.h"
#include "Core/Network/ServerEnvironment.h"
#include "Feed/Services/Model/DynamicInfo.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Profile/Screens/MePage/MePageLogic.h"
#include "Share/Services/Wrapper/UMShareModel.h"
#include "Core/Files/LocalFileManager.h"

#include <QDir>
#include <QUrl>
#include <QUrlQuery>

using platform::UserDefaults;

// Adds the account wiring to the common fixture, because some of the functions tested here look up
// the logged-in user. It is installed after the base set-up and anew for every test.
class MePageLogicTest : public PendariTest
{
protected:
    void SetUp() override
    {
        PendariTest::SetUp();
        account_testing::installAccountWiring();
    }
};

TEST_F(MePageLogicTest, TheMeTabNumberIsEmptyForNoneAndCappedFromAHundred)
{
    struct Case { qint64 count; const char *text; };
    // The limits are tested on both sides: 0 and below give an empty text, 99 is still written
    // out, and 100 is the first count shown as "99+".
    const Case cases[] = {{0, ""}, {-3, ""}, {1, "1"}, {99, "99"}, {100, "99+"}, {250, "99+"}};
    for (const Case &c : cases)
        EXPECT_EQ(MePageLogic::badgeValue(c.count), QString::fromLatin1(c.text)) << c.count;
}

TEST_F(MePageLogicTest, TheLevelArchiveIsPerUserAndOnlyEverRaised)
{
    EXPECT_EQ(MePageLogic::celebratedLevel(42), 0) << "no archive yet";
    ASSERT_TRUE(MePageLogic::storeCelebratedLevel(42, 3));
    ASSERT_TRUE(MePageLogic::storeCelebratedLevel(7, 9));
    // Storing 2 over 3 reports success although the stored level stays 3, so true does not mean
    // that the given level is now the stored one.
    ASSERT_TRUE(MePageLogic::storeCelebratedLevel(42, 2));
    EXPECT_EQ(MePageLogic::celebratedLevel(42), 3) << "a lower level never overwrites";
    EXPECT_EQ(MePageLogic::celebratedLevel(7), 9) << "the other user's entry stays";
    // The login handling's file: decimal ids to numbers.
    const auto root = platform::KeyedArchiver::unarchiveObjectWithFile(
        QDir(LocalFileManager::documentDirectory()).filePath(kUserLevelFileName));
    ASSERT_TRUE(root.has_value());
    EXPECT_EQ(root->toMap().value(QStringLiteral("42")).toLongLong(), 3);
}

TEST_F(MePageLogicTest, OnlyAnAnsweredLevelReplyCounts)
{
    // A reply with no error code at all, which still counts as answered.
    const QVariantMap good{{QStringLiteral("level"), 4},       {QStringLiteral("trackCount"), 12},
                           {QStringLiteral("joinOutingCount"), 3}, {QStringLiteral("communityDynamicCount"), 5},
                           {QStringLiteral("days"), 200},      {QStringLiteral("per"), 0.75},
                           {QStringLiteral("awards"), QVariantList{QVariantMap{{QStringLiteral("type"), 1}}}}};
    // The body is complete here, so it is the failed transport alone that rejects it.
    EXPECT_FALSE(MePageLogic::levelReply(good, false)) << "transport failure";
    EXPECT_FALSE(MePageLogic::levelReply(QVariantMap(), true)) << "empty reply";
    // The level 9 is there to be ignored; taking it would celebrate a level from a failed answer.
    EXPECT_FALSE(MePageLogic::levelReply(QVariantMap{{QStringLiteral("errCode"), 100}, {QStringLiteral("level"), 9}}, true))
        << "an error reply carries no level";
    const auto reply = MePageLogic::levelReply(good, true);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->level, 4);
    EXPECT_EQ(reply->trackCount, 12);
    EXPECT_EQ(reply->joinOutingCount, 3);
    EXPECT_EQ(reply->communityDynamicCount, 5);
    EXPECT_EQ(reply->days, 200);
    EXPECT_FLOAT_EQ(float(reply->per), 0.75f);
    EXPECT_EQ(reply->awards.size(), 1);
}

TEST_F(MePageLogicTest, LotteryChancesAddUpAndLeadToTheLastAwardsPage)
{
    const auto award = [](int type, int num, const char *url) {
        return QVariantMap{{QStringLiteral("type"), type}, {QStringLiteral("num"), num},
                           {QStringLiteral("url"), QString::fromLatin1(url)}};
    };
    // Two lottery awards with 1 and 2 chances: the sum is 3, and the page is that of the second
    // one.
    const QVariantList lotteryOnly{award(3, 1, "https://a/1"), award(3, 2, "https://a/2")};
    const MePageLogic::Lottery lottery = MePageLogic::lotteryOf(lotteryOnly);
    EXPECT_EQ(lottery.chances, 3);
    EXPECT_EQ(lottery.url, QStringLiteral("https://a/2"));
    EXPECT_EQ(MePageLogic::lotteryMessage(3), QString::fromUtf8("您已获得3次抽奖机会，是否前往抽奖？"));
    EXPECT_FALSE(MePageLogic::hasCouponOrChange(lotteryOnly)) << "the short popup";
    // A count of 0 is enough here: the award's type alone decides whether the popup has something
    // to list.
    EXPECT_TRUE(MePageLogic::hasCouponOrChange({award(4, 0, "")}));
    EXPECT_TRUE(MePageLogic::hasCouponOrChange({award(1, 0, "")}));
    // Its count of 5 must not be added, since only type 3 gives chances.
    EXPECT_EQ(MePageLogic::lotteryOf({award(1, 5, "https://a/c")}).chances, 0) << "a coupon is no lottery";
}

TEST_F(MePageLogicTest, AwardPagesGetTheIdentityOnlyOnTheMakersExactOrigin)
{
    // The web base address in the settings defines the origin that award pages are compared with.
    // Its path plays no part: "/lottery" lies outside "/web/" and still counts as the maker's own.
    UserDefaults::standardUserDefaults().setObject(QStringLiteral("https://www.pendari.app/web/"), kWebBaseUrlSetting);
    using Page = MePageLogic::AwardPage;
    struct Case { const char *url; Page page; const char *why; };
    // Scheme, host and port must all match for the identity to be added. Other http and https
    // pages open without it, and anything that is not a web page is refused.
    const Case cases[] = {
        {"https://www.pendari.app/lottery/draw.htm?id=3", Page::WithIdentity, "the maker's own page"},
        {"https://WWW.PENDARI.APP/lottery", Page::WithIdentity, "host compared without case"},
        {"https://www.pendari.app.evil.example/lottery", Page::WithoutIdentity, "a look-alike suffix"},
        {"https://evil-www.pendari.app/lottery", Page::WithoutIdentity, "another host of the domain"},
        {"https://www.pendari.app:8443/lottery", Page::WithoutIdentity, "another port"},
        {"http://www.pendari.app/lottery", Page::WithoutIdentity, "plain http"},
        {"https://shop.example.com/coupon", Page::WithoutIdentity, "a partner's page opens bare"},
        {"javascript:alert(1)", Page::Refused, "not a web page"},
        {"file:///etc/passwd", Page::Refused, "a local file"},
        {"", Page::Refused, "nothing to open"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MePageLogic::awardPage(QString::fromLatin1(c.url)), c.page) << c.why;
}

TEST_F(MePageLogicTest, APostIsSharedOncePerComposeToggle)
{
    struct Case { qint64 shareType; QList<qint64> platforms; };
    // The lists are compared with their order, so for 3 Qzone has to come before WeChat. A value
    // beyond 3 shares nowhere.
    const Case cases[] = {
        {0, {}},
        {1, {UMSocialPlatformType_Qzone}},
        {2, {UMSocialPlatformType_WechatTimeLine}},
        {3, {UMSocialPlatformType_Qzone, UMSocialPlatformType_WechatTimeLine}},
        {4, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MePageLogic::postSharePlatforms(c.shareType), c.platforms) << c.shareType;
}

TEST_F(MePageLogicTest, ThePostLinkCarriesEncipheredIdsAndNoUserWhenLoggedOut)
{
    UserDefaults::standardUserDefaults().setObject(QStringLiteral("https://www.pendari.app/web/"), kWebBaseUrlSetting);
    DynamicInfo post;
    post.dynamicId = 8812;
    post.shareType = 1;

    // Built before anyone is logged in, so the user id must be present but empty, directly
    // followed by the post's id.
    UMShareModel loggedOut = MePageLogic::postShareModel(post, UMSocialPlatformType_Qzone, QImage());
    EXPECT_TRUE(loggedOut.url.startsWith(QStringLiteral("https://www.pendari.app/web/spaceindex/personal_dynamic.htm?userId=&did=")));
    EXPECT_EQ(loggedOut.content, QString::fromUtf8("这条动态不错额，来看看吧！")) << "a post without text";
    EXPECT_EQ(loggedOut.title, QString::fromUtf8("安全户外，出行有我"));
    EXPECT_EQ(loggedOut.shareType, UMShareKind_WebPage);

    // The same post is used again after a log-in, now with a text, so both the filled user id and
    // the replaced default sentence can be seen.
    account_testing::markLoggedIn(4242, QStringLiteral("0a0b"));
    post.text = QStringLiteral("summit");
    const UMShareModel model = MePageLogic::postShareModel(post, UMSocialPlatformType_WechatTimeLine, QImage());
    EXPECT_EQ(model.content, QStringLiteral("summit"));
    const QUrlQuery query(QUrl(model.url).query());
    const auto plain = [&](const char *key) {
        // The percent-encoding has to be undone before deciphering, because the cipher text is put
        // into the query in encoded form. A text that cannot be deciphered becomes empty and fails
        // the comparison.
        return DesUtility::decryptStr(query.queryItemValue(QString::fromLatin1(key), QUrl::FullyDecoded)).value_or(QString());
    };
    EXPECT_EQ(plain("userId"), QStringLiteral("4242"));
    EXPECT_EQ(plain("did"), QStringLiteral("8812"));
}

TEST_F(MePageLogicTest, TheRecommendationAndTheCardLinkTheDownloadPageOfTheSetHost)
{
    // Taken before the host setting is written, so this link shows the default host; the card
    // below is built after it and must follow the setting.
    const UMShareModel recommend = MePageLogic::recommendShareModel(QStringLiteral("UMShareToQQ"), QImage());
    EXPECT_EQ(recommend.platformType, UMSocialPlatformType_QQ);
    EXPECT_EQ(recommend.url, QStringLiteral("https://pendari.app/t"));
    EXPECT_EQ(recommend.shareType, UMShareKind_WebPage);
    EXPECT_EQ(recommend.content, QString::fromUtf8("「维克萨途岚宝」户外爱好者的朋友圈"));

    UserDefaults::standardUserDefaults().setObject(QStringLiteral("get.pendari.example"), kAppWebHostSetting);
    // The picture is never filled in, since only its size is compared.
    QImage qr(40, 40, QImage::Format_RGB32);
    const UMShareModel card = MePageLogic::cardShareModel(QStringLiteral("UMShareToWechatSession"), qr);
    EXPECT_EQ(card.platformType, UMSocialPlatformType_WechatSession);
    EXPECT_EQ(card.url, QStringLiteral("https://get.pendari.example/t"));
    EXPECT_EQ(card.shareType, UMShareKind_Image);
    EXPECT_EQ(card.shareImage.size(), qr.size());
}
