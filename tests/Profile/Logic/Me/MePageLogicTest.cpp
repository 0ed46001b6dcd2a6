/*
 * Exercises the decisions behind the me tab: badge numbers, header counters, certification,
 * level-ups, awards, medals and shares. The fixture gives MePageLogic a table of callbacks that
 * read the fixture's own members, so a case changes the surroundings by assigning a member and
 * calling the logic again. A case that depends on a user's stores calls logIn first, which
 * switches the stores and the faked account together. Users handed over for saving and experience
 * earned by sharing are collected in lists for the case to inspect. Rules that need no state are
 * static functions, checked with tables of inputs and expected results.
 */
#include "Account/Services/LoggedInTestFixture.h"
#include "support/PendariTest.h"

#include "Account/Services/AccountManager.h"
#include "Account/Services/UserAccountHttpHelper.h"
#include "Core/Files/KorvaFileInfo.h"
#include "Core/Files/LocalFileManager.h"
#include "Core/Network/DesUtility.h"
#include "Feed/Services/Model/DynamicInfo.h"
#include "Feedback/Services/Feedback/FeedbackNames.h"
#include "Messaging/Services/Store/ContactMananger.h"
#include "Messaging/Services/Store/LocalMessageManager.h"
#include "Messaging/Services/Teams/TeamBusinessHandler.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Outings/Services/Business/KRActivityDataBaseManager.h"
#include "Outings/Services/Leader/GuideRecords.h"
#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Points/Services/Store/KDInterestedPointManager.h"
#include "Profile/Logic/Me/MePageLogic.h"
#include "Profile/Services/Medals/ArchivementDataManager.h"
#include "Profile/Services/Experience/LevelAchievementHandle.h"
#include "Safety/Services/Aprs/APRScommunication.h"
#include "Share/Services/Wrapper/UMShareModel.h"
#include "Tracks/Services/Store/TrackDataManager.h"

#include <QDir>
#include <QUrl>
#include <QUrlQuery>

using platform::UserDefaults;

// The logic over the real stores of a temporary home, with the account, the radio link, the
// picture cache and the experience as fakes the cases set.
class MePageLogicTest : public PendariTest
{
protected:
    void SetUp() override
    {
        PendariTest::SetUp();
        account_testing::installAccountWiring();
        MePageLogic::Services services;
        // The callbacks capture this and read the members when called, not when SetUp runs. A case
        // can therefore change m_loggedIn, m_user or m_channel after the logic is built and the
        // next call sees it.
        services.hasLoggedIn = [this] { return m_loggedIn; };
        services.loggedInUser = [this] { return m_user; };
        // Every attempt is recorded, also a failing one, but m_user is replaced only when
        // m_saveWorks is true. That is how a stored certification can be read back through
        // loggedInUser.
        services.saveLoggedInUser = [this](const KorvaIMPositionUserInfoPtr &user) {
            m_saved.append(user);
            if (m_saveWorks)
                m_user = user;
            return m_saveWorks;
        };
        services.boundAccountIcons = [] { return QStringList{QStringLiteral("wechat")}; };
        // The managers are asked for at call time. SetUp runs before any logIn, so holding an
        // instance from here could tie the logic to the stores in use before the user was known.
        services.openMessages = [] { return LocalMessageManager::manager(); };
        services.openContacts = [] { return ContactMananger::manager(); };
        services.openTracks = [] { return TrackDataManager::manager(); };
        services.openPoints = [] { return KDInterestedPointManager::manager(); };
        services.openOutings = [] { return KRActivityDataBaseManager::manager(); };
        services.openMedals = [] { return DataBaseManager::manager<ArchivementDataManager>(); };
        // Only type 2 has unread data. Asking for another type gives 0, so the expected count of 3
        // is reached only if type 2 is asked for, and counted once.
        services.unreadRadioDataOfType = [this](int type) { return type == 2 ? m_unreadRadio : 0; };
        // A missing pair of file id and size gives a null QImage, which stands for a picture that
        // is not cached.
        services.cachedImage = [this](qint64 fileId, int spec) { return m_cache.value({fileId, spec}); };
        services.remoteDeviceName = [this] { return m_deviceName; };
        services.channelState = [this] { return m_channel; };
        services.addShareExperience = [this](qint64 platformType, qint64 type) { m_experience.append({platformType, type}); };
        // The base ends in a slash, and the link expected for a post continues directly with its
        // page path.
        services.webBaseUrl = [] { return QStringLiteral("https://www.pendari.app/web/"); };
        services.documentDirectory = [] { return LocalFileManager::documentDirectory(); };
        // Comes last because the services are moved into the logic; a callback assigned to the
        // local struct afterwards would not reach it.
        m_logic = std::make_unique<MePageLogic>(std::move(services), UserDefaults::standardUserDefaults());
    }

    // Sets the account wiring, the stores and the faked members to the same user, since the logic
    // sees all of them. It may be called again within a case to change user: m_user is then a
    // fresh object without the earlier user's certification, while m_saved and the defaults keep
    // what they hold.
    void logIn(qint64 uid)
    {
        account_testing::markLoggedIn(uid, QStringLiteral("0a0b"));
        account_testing::useStoresOf(uid);
        m_loggedIn = true;
        m_user = std::make_shared<KorvaIMPositionUserInfo>();
        m_user->uid = uid;
    }

    // Independent of m_user: a case may set the flag alone and have a logged-in state with a null
    // user, as the team counter case does.
    bool m_loggedIn = false;
    KorvaIMPositionUserInfoPtr m_user;
    bool m_saveWorks = true;
    // Holds shared pointers, not copies, so an entry shows the user object as it is when
    // inspected, including changes made after the save.
    QList<KorvaIMPositionUserInfoPtr> m_saved;
    qint64 m_unreadRadio = 0;
    // Keyed by file id first, then picture size.
    QMap<std::pair<qint64, int>, QImage> m_cache;
    QString m_deviceName;
    qint8 m_channel = APRScommunication::kChannelIdle;
    // Platform type first, then experience type, in the order addShareExperience receives them.
    QList<std::pair<qint64, qint64>> m_experience;
    // Declared last so that it is destroyed first; its callbacks point into the members above,
    // which must outlive it.
    std::unique_ptr<MePageLogic> m_logic;
};

TEST_F(MePageLogicTest, TheMeTabNumberIsEmptyForNoneAndCappedFromAHundred)
{
    struct Case { qint64 count; const char *text; };
    // The rows sit on both sides of each limit: 0 gives no text and 1 gives "1", 99 is still
    // printed and 100 is the first to become "99+". A negative count is treated as none instead of
    // being printed with its sign.
    const Case cases[] = {{0, ""}, {-3, ""}, {1, "1"}, {99, "99"}, {100, "99+"}, {250, "99+"}};
    for (const Case &c : cases)
        EXPECT_EQ(MePageLogic::badgeValue(c.count), QString::fromLatin1(c.text)) << c.count;
}

TEST_F(MePageLogicTest, TheUnreadNumberCountsChatsOnlyWhileLoggedInAndNeverBelowZero)
{
    m_unreadRadio = 3;
    EXPECT_EQ(m_logic->unreadCount(), 3) << "logged out: the radio data alone";
    m_unreadRadio = -4;
    EXPECT_EQ(m_logic->unreadCount(), 0);
    logIn(42);
    // The radio count is still -4 here, so the result stays at 0 with no chats to add.
    EXPECT_EQ(m_logic->unreadCount(), 0) << "an empty message store adds nothing";
}

TEST_F(MePageLogicTest, TheHeaderCountersFollowTheNotesThatChangeThem)
{
    // Nobody is logged in at this point, so the friend count is 0. The two notes differ in the
    // table: a sign-out asks for a reload, a removed friend does not.
    EXPECT_EQ(m_logic->friendCountAfter(kSignOutTriggedNote).count, 0u);
    EXPECT_TRUE(m_logic->friendCountAfter(kSignOutTriggedNote).reloadTable) << "a sign-out redraws the table";
    EXPECT_FALSE(m_logic->friendCountAfter(QStringLiteral("didRemoveFriend")).reloadTable);

    // An empty count means the note leaves the shown number alone, which differs from 0, a number
    // to show. The team notes give 0 because no teams are stored, and quitting a team gives 0
    // logged out as well; a changed team name gives no count.
    struct Case { QString note; bool loggedIn; std::optional<quint64> count; };
    const Case cases[] = {
        {kJoinedToNewTeamNote, true, 0u},       {kTeamDismissedNote, true, 0u},
        {kTeamBeenReomvedFromTeamNote, true, 0u}, {kQuitFromTeamNote, true, 0u},
        {kQuitFromTeamNote, false, 0u},         {QStringLiteral("teamNameChanged"), true, std::nullopt},
    };
    for (const Case &c : cases) {
        m_loggedIn = c.loggedIn;
        EXPECT_EQ(m_logic->teamCountAfter(c.note), c.count) << c.note.toStdString() << " logged in " << c.loggedIn;
    }

    m_loggedIn = false;
    // Tests for a missing count, not for zero: logged out there is nothing to show, while logged
    // in a negative announcement still yields a count, namely 0.
    EXPECT_FALSE(m_logic->announcedTeamCount(5)) << "not shown logged out";
    m_loggedIn = true;
    EXPECT_EQ(m_logic->announcedTeamCount(5), 5u);
    EXPECT_EQ(m_logic->announcedTeamCount(-2), 0u);
}

TEST_F(MePageLogicTest, TheOutingCountsOfTheDeviceAreShownOnlyWhileLoggedIn)
{
    MePageLogic::LocalCounts counts = m_logic->localCounts();
    EXPECT_EQ(counts.tracks, 0);
    EXPECT_EQ(counts.points, 0);
    // Logged out, the outing counts are absent rather than zero, whereas tracks and points are
    // plain numbers that exist without a user. After logIn(42) the same empty outing store gives a
    // real 0.
    EXPECT_FALSE(counts.joinedOutings);
    EXPECT_FALSE(counts.createdOutings);
    logIn(42);
    counts = m_logic->localCounts();
    EXPECT_EQ(counts.joinedOutings, 0);
    EXPECT_EQ(counts.createdOutings, 0);

    // Takes the reply's raw map. The results are compared as unsigned numbers, so the -1 has to be
    // raised to 0 before conversion; cast directly it would wrap round to a huge count.
    const MePageLogic::CloudCounts cloud = MePageLogic::cloudCounts(
        {{QStringLiteral("trackCount"), 7}, {QStringLiteral("ipointCount"), -1}, {QStringLiteral("waitIllumineAchieveCount"), 2}});
    EXPECT_EQ(cloud.tracks, 7u);
    EXPECT_EQ(cloud.points, 0u) << "never below zero";
    EXPECT_EQ(cloud.medalsToLight, 2u);
    EXPECT_TRUE(MePageLogic::asksResumeRemind({{QStringLiteral("editResumeRemind"), 1}}));
    EXPECT_FALSE(MePageLogic::asksResumeRemind({{QStringLiteral("editResumeRemind"), 0}}));
}

TEST_F(MePageLogicTest, TheResumeReminderGoesOncePerUser)
{
    EXPECT_EQ(m_logic->takeResumeRemind(), nullptr) << "nobody logged in";
    logIn(42);
    // Taking the reminder also sets a flag in the user defaults under a key made from the user id.
    // That flag makes the second call return null, and because the key differs per user, user 7
    // still gets a message after user 42 had one.
    const KorvaIMMessagePtr first = m_logic->takeResumeRemind();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->messageHeader().messageType, 443);
    EXPECT_EQ(first->messageHeader().receiverType, KorvaIMMessage::NoticeReceiver);
    EXPECT_EQ(first->messageHeader().senderID, -2);
    EXPECT_EQ(first->textBody().value_or(QString()), QString::fromUtf8("户外履历格式已改版，请及时完善您的履历信息！"));
    EXPECT_TRUE(UserDefaults::standardUserDefaults().boolForKey(MePageLogic::resumeRemindKey(42)));
    EXPECT_EQ(m_logic->takeResumeRemind(), nullptr) << "once";
    logIn(7);
    EXPECT_NE(m_logic->takeResumeRemind(), nullptr) << "another user gets their own";
}

TEST_F(MePageLogicTest, TheDeviceRowNamesOnlyAConnectedDevice)
{
    struct Case { const char *name; qint8 state; const char *shown; };
    // Both conditions are needed. A known name while the channel is only scanning, or a connected
    // channel without a name, falls back to the text for no device.
    const Case cases[] = {
        {"VX-8", APRScommunication::kChannelConnected, "VX-8"},
        {"VX-8", APRScommunication::kChannelScanning, "未连接设备"},
        {"", APRScommunication::kChannelConnected, "未连接设备"},
    };
    for (const Case &c : cases) {
        m_deviceName = QString::fromUtf8(c.name);
        m_channel = c.state;
        EXPECT_EQ(m_logic->deviceName(), QString::fromUtf8(c.shown)) << c.name << " " << int(c.state);
    }
    EXPECT_FALSE(m_logic->showsFeedbackBadge());
    // The badge is read from the defaults on each call, so the number stored here shows without
    // building the logic again.
    UserDefaults::standardUserDefaults().setInteger(1, kReceiveFeedBackInfoKey);
    EXPECT_TRUE(m_logic->showsFeedbackBadge()) << "an unread answer";
}

TEST_F(MePageLogicTest, OnlyTheLoggedInUsersAnsweredCertificationIsKept)
{
    logIn(42);
    const auto answer = std::make_shared<GuideAuthentication>();
    struct Case { qint64 uid; qint32 code; bool withAnswer; bool accepted; };
    // The first row meets all three conditions: the logged-in uid, code 0 and an answer present.
    // Each other row breaks exactly one of them, so no condition can be dropped unnoticed.
    const Case cases[] = {{42, 0, true, true}, {42, 1, true, false}, {42, 0, false, false}, {7, 0, true, false}};
    for (const Case &c : cases)
        EXPECT_EQ(m_logic->acceptsAuthentication(c.uid, c.code, c.withAnswer ? answer : nullptr), c.accepted)
            << c.uid << " " << c.code << " " << c.withAnswer;

    // The score is there to show that the map is kept whole and not reduced to its status.
    const QVariantMap state{{QStringLiteral("status"), 3}, {QStringLiteral("score"), 4.5}};
    EXPECT_FALSE(m_logic->storeAuthentication(7, state)) << "another user's answer";
    // The answer for user 7 has to be turned down before saving, so not even an attempt may be
    // recorded.
    EXPECT_TRUE(m_saved.isEmpty());
    ASSERT_TRUE(m_logic->storeAuthentication(42, state));
    ASSERT_EQ(m_saved.size(), 1);
    EXPECT_EQ(m_saved.first()->guideAuthentication.value_or(QVariantMap()), state);
    // Works because the faked save made the stored user the current one; the status is read from
    // that user's map.
    EXPECT_EQ(m_logic->storedAuthenticationStatus(), 3);

    EXPECT_EQ(MePageLogic::statusAfterCertificationAnswer(true), 3);
    EXPECT_EQ(MePageLogic::statusAfterCertificationAnswer(false), 4);
    // Replaces only the status, from 3 to 2, without a new answer from outside.
    ASSERT_TRUE(m_logic->storeAuthenticationStatus(GuideAuthentication::StatusReviewing));
    EXPECT_EQ(m_logic->storedAuthenticationStatus(), 2);
    m_saveWorks = false;
    EXPECT_FALSE(m_logic->storeAuthenticationStatus(4)) << "a user that could not be stored";
    // The login flag is still true here, so the logic has to cope with a null user by itself:
    // storing reports failure and the status reads as 0.
    m_user = nullptr;
    EXPECT_FALSE(m_logic->storeAuthenticationStatus(4));
    EXPECT_EQ(m_logic->storedAuthenticationStatus(), 0);
}

TEST_F(MePageLogicTest, TheLevelArchiveIsPerUserAndOnlyEverRaised)
{
    EXPECT_EQ(m_logic->celebratedLevel(42), 0) << "no archive yet";
    // All users share one file holding a map, so storing a level must read the map, change one
    // entry and write the rest back. Otherwise the 9 for user 7 would drop the 3 of user 42.
    ASSERT_TRUE(m_logic->storeCelebratedLevel(42, 3));
    ASSERT_TRUE(m_logic->storeCelebratedLevel(7, 9));
    // Returns true although 2 is below the stored 3: the result reports that the archive is in
    // order, not that this value was written.
    ASSERT_TRUE(m_logic->storeCelebratedLevel(42, 2));
    EXPECT_EQ(m_logic->celebratedLevel(42), 3) << "a lower level never overwrites";
    EXPECT_EQ(m_logic->celebratedLevel(7), 9) << "the other user's entry stays";
    // The login handling's file: decimal ids to numbers.
    const auto root = platform::KeyedArchiver::unarchiveObjectWithFile(
        QDir(LocalFileManager::documentDirectory()).filePath(kUserLevelFileName));
    ASSERT_TRUE(root.has_value());
    EXPECT_EQ(root->toMap().value(QStringLiteral("42")).toLongLong(), 3);
}

TEST_F(MePageLogicTest, OnlyAnAnsweredLevelReplyCounts)
{
    // Has no errCode, so a missing code counts as success; only a present, non-zero one, like the
    // 100 below, turns the reply down.
    const QVariantMap good{{QStringLiteral("level"), 4},       {QStringLiteral("trackCount"), 12},
                           {QStringLiteral("joinOutingCount"), 3}, {QStringLiteral("communityDynamicCount"), 5},
                           {QStringLiteral("days"), 200},      {QStringLiteral("per"), 0.75},
                           {QStringLiteral("awards"), QVariantList{QVariantMap{{QStringLiteral("type"), 1}}}}};
    EXPECT_FALSE(MePageLogic::levelReply(good, false)) << "transport failure";
    EXPECT_FALSE(MePageLogic::levelReply(QVariantMap(), true)) << "empty reply";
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

TEST_F(MePageLogicTest, ALevelUpIsShownOnceOnTheMeTabAndThenKept)
{
    logIn(42);
    // Starts the archive at 2, so that level 3 is new and level 2 is not.
    ASSERT_TRUE(m_logic->storeCelebratedLevel(42, 2));
    MePageLogic::LevelReply reply;
    reply.level = 3;
    EXPECT_TRUE(m_logic->isNewLevel(42, reply));
    // User 7 has no archived level, so comparing levels would call 3 new; the refusal comes from
    // the uid not being the logged-in one.
    EXPECT_FALSE(m_logic->isNewLevel(7, reply)) << "a reply for a user no longer logged in";
    reply.level = 2;
    EXPECT_FALSE(m_logic->isNewLevel(42, reply)) << "already celebrated";

    using Up = MePageLogic::LevelUp;
    // The third argument tells whether the me tab is in front, the fourth whether a level popup is
    // still up. Waiting leaves the archive alone, so the same level can be offered again later.
    EXPECT_EQ(m_logic->levelUp(42, 3, false, false), Up::Wait) << "another tab or screen in front";
    EXPECT_EQ(m_logic->celebratedLevel(42), 2) << "waiting stores nothing";
    EXPECT_EQ(m_logic->levelUp(42, 3, true, false), Up::Show);
    // levelUp only decides; this call raises the archive. Whoever shows the popup must make it, or
    // level 3 would be answered with Show again on the next reply.
    m_logic->levelUpShown(42, 3);
    EXPECT_EQ(m_logic->celebratedLevel(42), 3);
    EXPECT_EQ(m_logic->levelUp(42, 3, true, true), Up::AlreadyShown) << "its popup is still up";
    EXPECT_EQ(m_logic->levelUp(42, 3, true, false), Up::AlreadyCelebrated);
    // The archive holds 3 and the popup is still up, but 4 is higher than both, so an open popup
    // holds back only its own level.
    EXPECT_EQ(m_logic->levelUp(42, 4, true, true), Up::Show) << "a higher level replaces the popup";
}

TEST_F(MePageLogicTest, LotteryChancesAddUpAndLeadToTheLastAwardsPage)
{
    const auto award = [](int type, int num, const char *url) {
        return QVariantMap{{QStringLiteral("type"), type}, {QStringLiteral("num"), num},
                           {QStringLiteral("url"), QString::fromLatin1(url)}};
    };
    // Two awards of type 3 with 1 and 2 chances: the chances add up to 3, while the page is not
    // combined but taken from the last award.
    const QVariantList lotteryOnly{award(3, 1, "https://a/1"), award(3, 2, "https://a/2")};
    const MePageLogic::Lottery lottery = MePageLogic::lotteryOf(lotteryOnly);
    EXPECT_EQ(lottery.chances, 3);
    EXPECT_EQ(lottery.url, QStringLiteral("https://a/2"));
    EXPECT_EQ(MePageLogic::lotteryMessage(3), QString::fromUtf8("您已获得3次抽奖机会，是否前往抽奖？"));
    EXPECT_FALSE(MePageLogic::hasCouponOrChange(lotteryOnly)) << "the short popup";
    // Presence goes by type alone: types 4 and 1 count even with a num of 0, while a list of only
    // type 3 does not.
    EXPECT_TRUE(MePageLogic::hasCouponOrChange({award(4, 0, "")}));
    EXPECT_TRUE(MePageLogic::hasCouponOrChange({award(1, 0, "")}));
    // The 5 belongs to an award of type 1, so it must not leak into the chances.
    EXPECT_EQ(MePageLogic::lotteryOf({award(1, 5, "https://a/c")}).chances, 0) << "a coupon is no lottery";
}

TEST_F(MePageLogicTest, AwardPagesGetTheIdentityOnlyOnTheMakersExactOrigin)
{
    using Page = MePageLogic::AwardPage;
    struct Case { const char *url; Page page; const char *why; };
    // The identity needs scheme, host and port to equal those of the web base set in SetUp; the
    // path does not matter, as the lottery pages lie outside the base's own path. One look-alike
    // begins with the right host name and another ends with it, so neither a prefix nor a suffix
    // comparison would do. Other web pages still open, without the identity, and anything that is
    // no web address is refused.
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
        EXPECT_EQ(m_logic->awardPage(QString::fromLatin1(c.url)), c.page) << c.why;
}

TEST_F(MePageLogicTest, MedalsOfTheLoggedInUsersAnswerAreStored)
{
    logIn(42);
    const QVariantMap medal{{QStringLiteral("id"), 501}, {QStringLiteral("name"), QStringLiteral("summit")}};
    const QVariantMap reply{{QStringLiteral("errCode"), 0}, {QStringLiteral("achieves"), QVariantList{medal}}};
    struct Case { qint64 uid; QVariant response; bool success; const char *why; };
    // Each row spoils one condition of a storable reply: the transport result, the error code, the
    // user or the list of medals.
    const Case cases[] = {
        {42, reply, false, "transport failure"},
        {42, QVariantMap{{QStringLiteral("errCode"), 3}, {QStringLiteral("achieves"), QVariantList{medal}}}, true, "error"},
        {7, reply, true, "another user's answer"},
        {42, QVariantMap{{QStringLiteral("errCode"), 0}, {QStringLiteral("achieves"), QVariantList{}}}, true, "no medals"},
    };
    // Fetched after logIn, which selects the stores of user 42.
    const auto store = DataBaseManager::manager<ArchivementDataManager>();
    for (const Case &c : cases) {
        EXPECT_FALSE(m_logic->storeMedals(c.uid, c.response, c.success)) << c.why;
        // Looked up after each refusal, so a reply that is answered with false but written anyway
        // is caught.
        EXPECT_EQ(store->archivemnetWithId(501, 42), nullptr) << c.why;
    }
    EXPECT_TRUE(m_logic->storeMedals(42, reply, true));
    EXPECT_NE(store->archivemnetWithId(501, 42), nullptr);

    m_logic->storeMedalFlag(true);
    EXPECT_TRUE(UserDefaults::standardUserDefaults().boolForKey(QString::fromLatin1(LevelAchievementHandle::kMedalFlagKey)));
    // Clearing has to be stored as well; a flag written only when true would stay set from the
    // step before.
    m_logic->storeMedalFlag(false);
    EXPECT_FALSE(UserDefaults::standardUserDefaults().boolForKey(QString::fromLatin1(LevelAchievementHandle::kMedalFlagKey)));
}

TEST_F(MePageLogicTest, APostIsSharedOncePerComposeToggle)
{
    struct Case { qint64 shareType; QList<qint64> platforms; };
    // The share type works like two switches: 1 selects Qzone, 2 the WeChat timeline, and 3 is 1 +
    // 2, so both, with Qzone first. The value 4 contains neither switch and shares nothing.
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

TEST_F(MePageLogicTest, APostsSharesCarryItsFirstCachedPictureOrElseTheFallback)
{
    DynamicInfo post;
    post.dynamicId = 8812;
    post.shareType = 3;
    // The pictures are 12, 34 and 92 wide, so the width alone tells which one was chosen.
    const QImage fallback(12, 12, QImage::Format_RGB32);
    QList<UMShareModel> shares = m_logic->postShares(post, fallback);
    ASSERT_EQ(shares.size(), 2);
    EXPECT_EQ(shares[0].platformType, UMSocialPlatformType_Qzone);
    EXPECT_EQ(shares[1].platformType, UMSocialPlatformType_WechatTimeLine);
    EXPECT_EQ(shares[0].thumImage.size(), fallback.size()) << "no picture cached";

    post.files.append(std::make_shared<KorvaFileInfo>()); // not uploaded: no id
    for (qint64 id : {31, 32})
        post.files.append(KorvaFileInfo::initWithFileId(id, 0));
    m_cache.insert({31, 34}, QImage(34, 34, QImage::Format_RGB32)); // only the small size of the first
    // File 31 is cached only at 34 and file 32 only at 92. The expected 34 means the order of the
    // files decides: looking for size 92 across all files first would pick file 32.
    m_cache.insert({32, 92}, QImage(92, 92, QImage::Format_RGB32));
    shares = m_logic->postShares(post, fallback);
    ASSERT_EQ(shares.size(), 2);
    EXPECT_EQ(shares[0].thumImage.width(), 34) << "the first file with a picture, at the size it has";
    // Without a compose toggle there are no shares, however many pictures are cached.
    post.shareType = 0;
    EXPECT_TRUE(m_logic->postShares(post, fallback).isEmpty());
}

TEST_F(MePageLogicTest, ThePostLinkCarriesEncipheredIdsAndNoUserWhenLoggedOut)
{
    DynamicInfo post;
    post.dynamicId = 8812;
    post.shareType = 1;

    // Logged out, the user id stays in the link as an empty parameter instead of an enciphered
    // placeholder, and the post id is still given.
    UMShareModel loggedOut = m_logic->postShareModel(post, UMSocialPlatformType_Qzone, QImage());
    EXPECT_TRUE(loggedOut.url.startsWith(QStringLiteral("https://www.pendari.app/web/spaceindex/personal_dynamic.htm?userId=&did=")));
    EXPECT_EQ(loggedOut.content, QString::fromUtf8("这条动态不错额，来看看吧！")) << "a post without text";
    EXPECT_EQ(loggedOut.title, QString::fromUtf8("安全户外，出行有我"));
    EXPECT_EQ(loggedOut.shareType, UMShareKind_WebPage);

    logIn(4242);
    post.text = QStringLiteral("summit");
    const UMShareModel model = m_logic->postShareModel(post, UMSocialPlatformType_WechatTimeLine, QImage());
    EXPECT_EQ(model.content, QStringLiteral("summit"));
    const QUrlQuery query(QUrl(model.url).query());
    // Undoes the link's two layers in reverse: the query value is percent-decoded first, then
    // deciphered. A value that cannot be deciphered becomes an empty string, so the comparison
    // fails instead of the access.
    const auto plain = [&](const char *key) {
        return DesUtility::decryptStr(query.queryItemValue(QString::fromLatin1(key), QUrl::FullyDecoded)).value_or(QString());
    };
    EXPECT_EQ(plain("userId"), QStringLiteral("4242"));
    EXPECT_EQ(plain("did"), QStringLiteral("8812"));
}

TEST_F(MePageLogicTest, TheRecommendationAndTheCardLinkTheDownloadPageOfTheSetHost)
{
    const UMShareModel recommend = m_logic->recommendShareModel(UMSocialPlatformType_QQ, QImage());
    EXPECT_EQ(recommend.platformType, UMSocialPlatformType_QQ);
    EXPECT_EQ(recommend.url, QStringLiteral("https://pendari.app/t"));
    EXPECT_EQ(recommend.shareType, UMShareKind_WebPage);
    EXPECT_EQ(recommend.content, QString::fromUtf8("「维克萨途岚宝」户外爱好者的朋友圈"));

    // Set after the first link was built: the host is looked up for each share, so the same logic
    // object now links the new host with the same path.
    UserDefaults::standardUserDefaults().setObject(QStringLiteral("get.pendari.example"), kAppWebHostSetting);
    QImage qr(40, 40, QImage::Format_RGB32);
    const UMShareModel card = m_logic->cardShareModel(UMSocialPlatformType_WechatSession, qr);
    EXPECT_EQ(card.platformType, UMSocialPlatformType_WechatSession);
    EXPECT_EQ(card.url, QStringLiteral("https://get.pendari.example/t"));
    // The card goes out as a picture, with the code in shareImage, although the model carries the
    // link as well.
    EXPECT_EQ(card.shareType, UMShareKind_Image);
    EXPECT_EQ(card.shareImage.size(), qr.size());

    m_logic->recommendShareEnded(UMSocialPlatformType_QQ, false);
    EXPECT_TRUE(m_experience.isEmpty()) << "a share that did not go out earns nothing";
    m_logic->recommendShareEnded(UMSocialPlatformType_QQ, true);
    // Exactly one entry: the failed share added nothing and the successful one added a single
    // pair.
    ASSERT_EQ(m_experience.size(), 1);
    EXPECT_EQ(m_experience.first(), std::make_pair(qint64(UMSocialPlatformType_QQ), MePageLogic::kRecommendExperienceType));
}
