/*
 * Checks the level feature from its arithmetic up to its screens: thresholds and bar width as
 * plain functions, then the level-up popup's content without a window, then the explanation screen
 * and the popup opened through their routes. The screen tests share a fixture whose loopback
 * server answers the user record from the fixture's fields, so a test sets those fields before it
 * opens the screen. Content and popup tests build their model from the same canned reply and vary
 * just its awards.
 */
#include "Account/Services/LoggedInTestFixture.h"
#include "Platform/UI/UiTestSupport.h"

#include "Controls/Popups/QXPopupView.h"
#include "Account/Services/AccountManager.h"
#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableView.h"
#include "Profile/Screens/Level/LevelAboutCell.h"
#include "Profile/Logic/Level/LevelAboutLogic.h"
#include "Profile/Screens/Level/LevelAboutViewController.h"
#include "Profile/Services/Level/LevelUpModel.h"
#include "Profile/Screens/Level/LevelUpgradeView.h"
#include "Profile/Screens/Medals/AwardsView.h"
#include "Account/AccountRoutes.h"
#include "Profile/ProfileRoutes.h"
#include "Core/Files/LocalFileManager.h"
#include "support/TestUtilities.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <limits>

using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::renderToPng;
using testing_support::waitUntil;

// ---- the numbers of the level screen

TEST(LevelAboutLogicTest, ThresholdsFollowTheLevel)
{
    struct Case
    {
        qint64 level;
        qint64 needExp;
    };
    // The values for 3, 10 and 29 equal 110 * n * (n + 1), for example 110 * 3 * 4 = 1320, and 0
    // and -2 match it too. From 30 on they equal 110 * (n - 1) * n, so 29 and 30 share 95700.
    // Levels 1 and 2 have values of their own, and the largest level yields the largest number
    // instead of overflowing.
    const Case cases[] = {
        {1, 120}, {2, 480}, {3, 1320}, {10, 12100}, {29, 95700}, {30, 95700}, {31, 102300},
        {0, 0}, {-2, 220}, {std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::max()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(LevelAboutLogic::needExpForLevel(c.level), c.needExp) << "level " << c.level;
}

TEST(LevelAboutLogicTest, TheFillStaysWithinTheTrack)
{
    struct Case
    {
        qint64 getExp;
        qint64 needExp;
        double fill;
        const char *why;
    };
    // The track is 200 wide throughout, so 660 of 1320 gives 200 * 0.5 = 100. A threshold of zero
    // must give 0 and not a division by zero, and 5000 of 1320 would be about 758 without the
    // upper limit.
    const Case cases[] = {
        {660, 1320, 100, "half the threshold fills half"},
        {0, 1320, 0, "no points, empty"},
        {600, 0, 0, "no threshold, empty"},
        {5000, 1320, 200, "points past the threshold fill the track and no more"},
        {-40, 1320, 0, "negative points stay empty"},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(LevelAboutLogic::fillWidth(200, c.getExp, c.needExp), c.fill) << c.why;
}

// ---- the level-up popup's content, without a window

namespace {

// One award as the server's reply spells it. The picture id and the experience are fixed because
// no check here reads them.
QVariantMap levelAward(qint64 type, qint64 num, double amount, const QString &url)
{
    return {{QStringLiteral("type"), type}, {QStringLiteral("num"), num}, {QStringLiteral("amount"), amount},
            {QStringLiteral("url"), url}, {QStringLiteral("picId"), 9}, {QStringLiteral("exp"), 5}};
}

// A complete level-up reply in which only the awards vary. The other numbers are fixed so that the
// tests can spell out the expected sentences, and they have different digit counts to exercise the
// highlight lengths.
LevelUpModel levelReply(const QVariantList &awards)
{
    return LevelUpModel::fromReply({{QStringLiteral("level"), 12},
                                    {QStringLiteral("days"), 365},
                                    {QStringLiteral("trackCount"), 48},
                                    {QStringLiteral("joinOutingCount"), 7},
                                    {QStringLiteral("communityDynamicCount"), 1024},
                                    {QStringLiteral("per"), 85.26},
                                    {QStringLiteral("awards"), awards}});
}

} // namespace

TEST(LevelUpgradeViewTest, TextsHighlightTheirNumbers)
{
    const LevelUpModel model = levelReply({});
    EXPECT_EQ(model.level, 12);
    // The reply's "days" arrives under another name in the model.
    EXPECT_EQ(model.registerDays, 365);

    // The greeting is built from the level alone, without a model. The highlight has to be found
    // behind leading spaces and a line break, and it must grow with the number of digits: a length
    // fixed for one digit would give "LV1".
    const LevelUpgradeView::HighlightedText greeting = LevelUpgradeView::congratulation(12);
    EXPECT_EQ(greeting.text, QString::fromUtf8("   我的岚宝等级\n升级到LV12了！"));
    EXPECT_EQ(greeting.highlighted(), QStringLiteral("LV12")) << "the letters and both digits";

    struct Line
    {
        QString text;
        QString highlighted;
    };
    // The order is part of the check, since the lines are compared by index. The last one also
    // shows the rounding: 85.26 becomes 85.3, and the percent sign belongs to the highlight.
    const Line expected[] = {
        {QString::fromUtf8("至今我已经注册岚宝365天"), QStringLiteral("365")},
        {QString::fromUtf8("上传了48条轨迹"), QStringLiteral("48")},
        {QString::fromUtf8("参加了7个活动"), QStringLiteral("7")},
        {QString::fromUtf8("发布了1024篇帖子和动态"), QStringLiteral("1024")},
        {QString::fromUtf8("成功打败了岚宝85.3%的用户"), QStringLiteral("85.3%")},
    };
    const QList<LevelUpgradeView::HighlightedText> lines = LevelUpgradeView::statisticLines(model);
    // Stops the test on a wrong count, because the loop below indexes both lists up to five.
    ASSERT_EQ(lines.size(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(lines[i].text, expected[i].text);
        EXPECT_EQ(lines[i].highlighted(), expected[i].highlighted) << lines[i].text.toStdString();
    }
    // The minus sign counts as a character: "-30" is three long. The 5 for 85.26 is also the
    // length of the highlighted "85.3%".
    EXPECT_EQ(LevelUpgradeView::lenOfNum(-30), 3);
    EXPECT_EQ(LevelUpgradeView::lenOfFloat(85.26), 5);
}

TEST(LevelUpgradeViewTest, OnlyCouponsAndChangeMakeTheAwardsStrip)
{
    struct Case
    {
        QVariantList awards;
        int shown;
        const char *why;
    };
    // Types 1 and 4 reach the strip, type 3 and the unknown 7 do not. The last row mixes all four,
    // so it checks the filter and the order of what remains at once.
    const Case cases[] = {
        {{}, 0, "no awards"},
        {{levelAward(3, 2, 0, QStringLiteral("https://lottery"))}, 0, "lottery chances go to the question"},
        {{levelAward(1, 1, 20.6, {}), levelAward(3, 1, 0, {}), levelAward(4, 3, 5, {}), levelAward(7, 1, 1, {})},
         2, "a coupon and change, in order; unknown kinds are dropped"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        const LevelUpModel model = levelReply(c.awards);
        LevelUpgradeView view;
        // The height comes from the model, so the view has to be sized for the same model it is
        // given next; the positions checked below depend on both.
        view.resize(QSizeF(LevelUpgradeView::kWidth, LevelUpgradeView::heightForModel(model)).toSize());
        view.setLevleModel(model);
        EXPECT_EQ(view.awardsView()->awards().size(), c.shown);
        EXPECT_EQ(view.awardsView()->isVisibleTo(&view), c.shown > 0);
        EXPECT_EQ(view.awardsLine()->isVisibleTo(&view), c.shown > 0);
        // The body starts at 180.5; the fifth line ends 140 into it.
        const QRect button = view.confirmButton()->geometry();
        if (c.shown == 0) {
            EXPECT_DOUBLE_EQ(LevelUpgradeView::heightForModel(model), 400);
            EXPECT_EQ(button.top(), 160) << "20 below the fifth line";
        } else {
            // About 482.70 against 400 without awards. The height is compared unrounded with a
            // tolerance, whereas the button's position is a whole pixel and goes through qRound.
            EXPECT_NEAR(LevelUpgradeView::heightForModel(model), 17860.0 / 37.0, 1e-9);
            EXPECT_EQ(button.top(), qRound(150 + AwardsView::kHeight)) << "under the strip";
            // The lottery award stood between these two in the reply, so index 1 is the change
            // only if the lottery was dropped and the order kept.
            EXPECT_EQ(view.awardsView()->awards().at(0)->type, AwardOfLevelArchivement::Coupon);
            EXPECT_EQ(view.awardsView()->awards().at(1)->type, AwardOfLevelArchivement::Change);
        }
        EXPECT_EQ(button.width(), qRound(LevelUpgradeView::kWidth - 40));
        EXPECT_EQ(view.levelLabel()->text(), QStringLiteral("Lv12"));
    }
}

// ---- the screens through their routes

namespace {

// The logged-in user 42 at level 3, the loopback server answering its record, and a phone
// window with a navigation stack.
class LevelScreenTest : public LoggedInTest, protected ui_testing::ScreenStack
{
protected:
    // The base fixture comes first because the steps after it need its logged-in user and its
    // server. Animations are off so that pushes and popups finish without waiting for a
    // transition, and the window is shown last, when routes and answers are in place.
    void SetUp() override
    {
        LoggedInTest::SetUp();
        platform::Animation::setEnabled(false);
        setLevel(3);
        ProfileRoutes::install();
        // Replaces the login screen with a counter, so a test can tell that the login was asked
        // for without opening it.
        AccountRoutes::shared().openLogin.install([this] { ++loginsOpened; });
        // The handler reads the fixture's fields when a request arrives, not when it is installed.
        // A test can therefore change them between two openings of the screen and get a different
        // answer the second time.
        server().route("*", QStringLiteral("/queryUserInfo"), [this](const HttpRequestRecord &) {
            if (refuse)
                return HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), 5}});
            QVariantMap user{{QStringLiteral("userId"), kMe}, {QStringLiteral("exp"), exp}};
            // Without a level of its own the reply names none, and the screen has to use the
            // session's level 3.
            if (serverLevel > 0)
                user.insert(QStringLiteral("level"), serverLevel);
            return HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), 0}, {QStringLiteral("userInfo"), user}});
        });
        showScreenStack();
    }
    // Takes things down in the reverse direction: popups before the window they lie on, then the
    // routes, then the base fixture. The routes are shared by all tests, and the login route holds
    // this fixture's pointer, so it must not outlive the fixture.
    void TearDown() override
    {
        QXPopupView::reset();
        closeScreenStack();
        ProfileRoutes::shared().openLevelExplanation.install({});
        ProfileRoutes::shared().showLevelUpPopup.install({});
        AccountRoutes::shared().openLogin.install({});
        platform::Animation::setEnabled(true);
        LoggedInTest::TearDown();
    }

    // Changes the session's user and saves it, so the screen reads the level as it would after a
    // real log-in. The assertion leaves just this function, not the test that called it.
    static void setLevel(qint32 level)
    {
        KorvaIMPositionUserInfoPtr user = AccountManager::loggedInUserInfo();
        ASSERT_TRUE(user);
        user->level = level;
        AccountManager::saveLoggedUserInfo(user);
    }

    // Opens the screen through its route and waits until its request is settled, also when the
    // server refused it. Returns null when the route put something else on top, so callers assert
    // on the result. The wait uses EXPECT because ASSERT cannot be used in a function that returns
    // a value.
    LevelAboutViewController *openLevelScreen()
    {
        ProfileRoutes::shared().openLevelExplanation(root);
        QApplication::processEvents();
        auto *screen = qobject_cast<LevelAboutViewController *>(navigation->topViewController());
        if (!screen)
            return nullptr;
        EXPECT_TRUE(waitUntil([&] { return screen->hasLoaded(); }));
        QApplication::processEvents();
        return screen;
    }

    // The progress row is the first row of the first section. The result is null if that cell is
    // missing or of another type.
    static LevelProgressCell *progressRow(LevelAboutViewController *screen)
    {
        return qobject_cast<LevelProgressCell *>(screen->tableView()->cellForRowAtIndexPath({0, 0}));
    }

    // What the server says about the user. The defaults give 600 points, no level of its own and
    // no refusal.
    qint64 exp = 600;
    qint64 serverLevel = 0;
    bool refuse = false;
    int loginsOpened = 0;
};

} // namespace

TEST_F(LevelScreenTest, TheThresholdIsTheCurrentLevelsNotTheLastCelebrated)
{
    // The level archive still holds level 1 for this user: its threshold would be 120.
    ASSERT_TRUE(platform::KeyedArchiver::archiveRootObject(
        QVariantMap{{QStringLiteral("42"), 1}}, QDir(LocalFileManager::documentDirectory()).filePath(kUserLevelFileName)));
    // Opened after the archive is written, so a screen that took its level from there would
    // already show 120 here.
    LevelAboutViewController *screen = openLevelScreen();
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->hidesBottomBarWhenPushed());
    EXPECT_EQ(screen->title(), QString::fromUtf8("等级与经验说明"));
    EXPECT_EQ(screen->getExp(), 600);
    // Level 3: 110 * 3 * 4 = 1320.
    EXPECT_EQ(screen->needExp(), 1320);

    LevelProgressCell *row = progressRow(screen);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->levelLabel()->text(), QStringLiteral("Lv3"));
    EXPECT_EQ(row->pointsLabel()->text(), QStringLiteral("600/1320"));
    // 600 of 1320 is about 45 percent of the bar. The fill is compared with the bar's actual
    // width, so the check holds for any layout of the row.
    EXPECT_NEAR(row->fillWidth(), row->bar()->width() * 600.0 / 1320.0, 1e-9);
    // QRect::right() is the last pixel inside the rectangle, so one is added to get the true edge,
    // 355 of the 375 wide window.
    EXPECT_EQ(row->pointsLabel()->geometry().right() + 1, 375 - 20) << "20 from the right edge";

    // The seven ways to earn, each with its picture name, under a 25-point header.
    ASSERT_EQ(screen->dataArr().size(), 7);
    EXPECT_EQ(screen->dataArr().first().value(QStringLiteral("title")).toString(), QString::fromUtf8("每日活跃"));
    EXPECT_EQ(screen->dataArr().last().value(QStringLiteral("imageString")).toString(), QStringLiteral("icon_xiaofeiLevel"));
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(1), 7);
    EXPECT_DOUBLE_EQ(screen->heightForRowAtIndexPath(screen->tableView(), {1, 0}), 105);
    EXPECT_DOUBLE_EQ(screen->heightForHeaderInSection(screen->tableView(), 1), 25);
    renderToPng(*window, QStringLiteral("Profile/Level/LevelAboutViewController"));
}

TEST_F(LevelScreenTest, TheBarNeverOverflowsAndAFailureLeavesItEmpty)
{
    // The server's level is newer than the session's; points beyond its threshold fill the bar.
    serverLevel = 4;
    exp = 9000;
    LevelAboutViewController *screen = openLevelScreen();
    ASSERT_TRUE(screen);
    // Level 4: 110 * 4 * 5 = 2200. The session's level 3 would have given 1320.
    EXPECT_EQ(screen->needExp(), 2200);
    LevelProgressCell *row = progressRow(screen);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->levelLabel()->text(), QStringLiteral("Lv4")) << "the row and the threshold agree";
    EXPECT_EQ(row->pointsLabel()->text(), QStringLiteral("9000/2200"));
    // The label keeps the real 9000 while the fill stops at the full width, so the limit applies
    // to the drawing and not to the number.
    EXPECT_DOUBLE_EQ(row->fillWidth(), row->bar()->width());
    renderToPng(*window, QStringLiteral("Profile/Level/LevelAboutViewController-full"));
    // The first screen has to leave the stack, so that the second opening creates a new one that
    // asks the server again.
    navigation->popViewController(false);
    QApplication::processEvents();

    // From here the server answers with an error code. The points fall back to 0 and the threshold
    // to 1320, that of the session's level 3; neither the 9000 points nor level 4 of the first
    // opening is used.
    refuse = true;
    screen = openLevelScreen();
    ASSERT_TRUE(screen);
    row = progressRow(screen);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->pointsLabel()->text(), QStringLiteral("0/1320")) << "the threshold still shows";
    EXPECT_DOUBLE_EQ(row->fillWidth(), 0);
}

TEST_F(LevelScreenTest, WithoutALoginTheLoginOpensInstead)
{
    // The route itself checks the login: nothing is pushed, so the root stays on top, and the
    // login route is called exactly once.
    AccountManager::setHasLoggedIn(false);
    ProfileRoutes::shared().openLevelExplanation(root);
    QApplication::processEvents();
    EXPECT_EQ(navigation->topViewController(), root);
    EXPECT_EQ(loginsOpened, 1);
}

TEST_F(LevelScreenTest, ThePopupClosesByItsButtonOrAnAwardThatHandsOnItsPage)
{
    // The lottery award has a page too, but it is not in the strip, which leaves the coupon at
    // index 0 and the change at index 1.
    const LevelUpModel model = levelReply({levelAward(1, 1, 20.6, QStringLiteral("https://awards.example/coupon")),
                                           levelAward(4, 3, 5, QStringLiteral("https://awards.example/change")),
                                           levelAward(3, 2, 0, QStringLiteral("https://awards.example/lottery"))});
    // Collects the pages handed on by both popups. The callbacks hold it by reference, so it is
    // declared before either popup exists.
    QStringList opened;
    // A QPointer turns null when its object is destroyed, which lets the test wait for the popup
    // to be gone and not merely hidden.
    QPointer<QXPopupView> popup = ProfileRoutes::shared().showLevelUpPopup(
        root, model, [&opened](const QString &url) { opened.append(url); });
    QApplication::processEvents();
    ASSERT_TRUE(popup);
    auto *content = qobject_cast<LevelUpgradeView *>(popup->contentView());
    ASSERT_TRUE(content);
    // The height of about 482.70 rounds to 483 in the widget's whole pixels.
    EXPECT_EQ(content->size(), QSizeF(LevelUpgradeView::kWidth, 17860.0 / 37.0).toSize());
    EXPECT_TRUE(content->isVisible());
    EXPECT_EQ(content->awardsView()->awards().size(), 2);
    renderToPng(*window, QStringLiteral("Profile/Level/LevelUpgradeView"));

    // The second award (the change) tapped: the popup goes and its page is handed on.
    content->awardsView()->awardClick(content->awardsView()->awards().at(1));
    EXPECT_TRUE(waitUntil([&] { return !popup; }));
    EXPECT_EQ(opened, QStringList{QStringLiteral("https://awards.example/change")});

    // The second popup has no awards and shares the list of opened pages, so a page wrongly handed
    // on by its button would make the size 2.
    popup = ProfileRoutes::shared().showLevelUpPopup(root, levelReply({}), [&opened](const QString &url) { opened.append(url); });
    QApplication::processEvents();
    ASSERT_TRUE(popup);
    content = qobject_cast<LevelUpgradeView *>(popup->contentView());
    ASSERT_TRUE(content);
    EXPECT_EQ(content->height(), 400);
    renderToPng(*window, QStringLiteral("Profile/Level/LevelUpgradeView-noAwards"));
    content->confirmButton()->click();
    EXPECT_TRUE(waitUntil([&] { return !popup; }));
    EXPECT_EQ(opened.size(), 1) << "the button opens nothing";
}
