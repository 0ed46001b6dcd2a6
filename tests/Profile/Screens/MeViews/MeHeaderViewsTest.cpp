/*
 * Checks the profile page's header, counters and menu grid through their geometry functions, real
 * widgets and stored badge flags. Pure layout and scroll results are compared first; then the
 * widgets are built, fed counts and clicked, with recording delegates turning each callback into a
 * list entry that shows both order and arguments. Login state lives in AccountManager and badge
 * state in the standard UserDefaults, outside the widgets, so a test sets them before building a
 * view or tells the view to read them again. Three tests also render their widget to an image.
 */
#include "support/PendariTest.h"
#include "support/TestUtilities.h"

#include "Controls/Badges/BadgeView.h"
#include "Account/Services/AccountManager.h"
#include "Feed/Services/Network/TribeBusinessHandler.h"
#include "Messaging/Kit/Chat/Cells/KorvaIMProfileButton.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Profile/Logic/Me/MeHeaderLogic.h"
#include "Profile/Screens/MeViews/QXCountMenuView.h"
#include "Profile/Screens/MeViews/QXMeInfoView.h"
#include "Profile/Screens/MeViews/QXMeMenuView.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>

#include <thread>

using platform::UserDefaults;

namespace {

// Flattens the three callbacks into one string list, so a single comparison catches a missing,
// extra or misordered call. The sender argument is dropped because each test has one header.
class RecordingInfoDelegate : public QXMeInfoViewDelegate
{
public:
    void infoViewUserButtonClick(QXMeInfoView *) override { calls.append(QStringLiteral("user")); }
    void infoViewQrCodeButtonClick(QXMeInfoView *) override { calls.append(QStringLiteral("qr")); }
    // The index becomes part of the text: a tap on index 2 is stored as "count 2", which tells the
    // counters apart within the shared list.
    void infoViewCountMenuViewClickAtIndex(QXMeInfoView *, int index) override
    {
        calls.append(QStringLiteral("count %1").arg(index));
    }
    QStringList calls;
};

// Keeps the entry number together with the title, so a test can tell an entry from its position in
// the grid.
class RecordingMenuDelegate : public QXMeMenuViewDelegate
{
public:
    void menuViewDidSelectedAtIndex(QXMeMenuView *, int entry, const QString &title) override
    {
        calls.append({entry, title});
    }
    QList<std::pair<int, QString>> calls;
};

// Stores the account before raising the logged-in flag. Call it before constructing a header,
// since the tests expect the name and level to be there without a further setup() call.
void logInMeHeaderUser(qint32 level)
{
    auto user = std::make_shared<KorvaIMPositionUserInfo>();
    user->uid = 42;
    user->nickName = QString::fromUtf8("山野行者");
    user->level = level;
    AccountManager::saveLoggedUserInfo(user);
    AccountManager::setHasLoggedIn(true);
}

// Sends a release with no press before it, at height/2 and the given x in the label's own
// coordinates, so x alone decides whether the level or the rest of the name is hit. sendEvent
// delivers synchronously, so the callbacks can be checked as soon as this returns.
void releaseOnName(QXMeInfoView &header, double x)
{
    QLabel *name = header.nameLabel();
    const QPointF point(x, name->height() / 2.0);
    QMouseEvent release(QEvent::MouseButtonRelease, point, name->mapToGlobal(point), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(name, &release);
}

} // namespace

using MeHeaderViewsTest = PendariTest;

TEST_F(MeHeaderViewsTest, LevelAreaAndScrollingFollowTheHeadersGeometry)
{
    // The level is right-aligned in the name: one digit is 26 wide, so it starts at 120 - 26 = 94;
    // two digits are 33 wide and start at 87. The certification mark takes another 12 at the
    // right, giving 120 - 33 - 12 = 75.
    const QSizeF name(120, 20);
    EXPECT_EQ(MeHeaderLogic::levelArea(name, 9, false), QRectF(94, 0, 26, 20)) << "one digit";
    EXPECT_EQ(MeHeaderLogic::levelArea(name, 10, false), QRectF(87, 0, 33, 20)) << "two digits";
    EXPECT_EQ(MeHeaderLogic::levelArea(name, 10, true), QRectF(75, 0, 33, 20)) << "before the certification mark";

    struct Case
    {
        double offset;
        double headerY;
        double opacity;
        const char *why;
    };
    // The offset starts at minus the inset, so the distance scrolled is offset + 160. Sliding
    // stops at 96, and opacity falls over that same distance: 48 scrolled gives 1 - 48/96 = 0.5,
    // while 200 is held at -96 and 0. A negative distance counts as none.
    const Case cases[] = {
        {-160, 0, 1, "at rest under a 160-point inset"},
        {-160 + 48, -48, 0.5, "half way the content is half faded"},
        {-160 + 200, -96, 0, "only the part above the counters slides away"},
        {-160 - 80, 0, 1, "pulling down past the top leaves it in place"},
    };
    for (const Case &c : cases) {
        const MeHeaderLogic::ScrollState state = MeHeaderLogic::scrollState(c.offset, 160, 160);
        EXPECT_DOUBLE_EQ(state.headerY, c.headerY) << c.why;
        EXPECT_DOUBLE_EQ(state.contentOpacity, c.opacity) << c.why;
    }
}

TEST_F(MeHeaderViewsTest, CountersShowPlainNumbersAndAMessageBadge)
{
    QXCountMenuView menu;
    menu.resize(375, 64);
    // isVisible() is true only when the ancestors are visible too. Without show() the badge checks
    // would fail, and the hidden value label would prove nothing.
    menu.show();
    struct Case
    {
        quint64 messages;
        QString badge; // null: none shown
    };
    // 99 and 100 sit on either side of the limit where the text changes to "99+". Zero hides the
    // badge instead of showing "0".
    const Case cases[] = {{0, QString()}, {5, QStringLiteral("5")}, {99, QStringLiteral("99")},
                          {100, QStringLiteral("99+")}, {120, QStringLiteral("99+")}};
    CountItemView *messages = menu.itemView(QXCountMenuView::MessageIndex);
    for (const Case &c : cases) {
        menu.setCountOfMessage(c.messages);
        EXPECT_EQ(messages->badgeView()->isVisible(), !c.badge.isNull()) << c.messages;
        EXPECT_FALSE(messages->valueLabel()->isVisible()) << "the messages item is a badge";
        if (!c.badge.isNull()) {
            EXPECT_EQ(messages->badgeView()->text(), c.badge) << c.messages;
        }
    }
    // With no badge the prompt stands alone in the middle.
    menu.setCountOfMessage(0);
    const QRect prompt = messages->promptLabel()->geometry();
    // QRect::center() gives whole pixels while half the width may end in .5, hence the tolerance
    // of one.
    EXPECT_NEAR(prompt.center().x(), messages->width() / 2.0, 1.0);

    menu.setCountOfFriend(12);
    menu.setCountOfTeam(3);
    EXPECT_EQ(menu.itemView(QXCountMenuView::FriendIndex)->valueLabel()->text(), QStringLiteral("12"));
    EXPECT_EQ(menu.itemView(QXCountMenuView::TeamIndex)->valueLabel()->text(), QStringLiteral("3"));
    EXPECT_EQ(menu.itemView(QXCountMenuView::TeamIndex)->prompt(), QStringLiteral("队伍"));
}

TEST_F(MeHeaderViewsTest, HeaderReportsWhatWasTapped)
{
    logInMeHeaderUser(9);
    QXMeInfoView header;
    header.resize(375, 160);
    header.show();
    RecordingInfoDelegate delegate;
    header.setDelegate(&delegate);
    int levelTaps = 0;
    // Level taps have their own callback, counted apart from the delegate's list, so a level tap
    // that also reported a user tap would show up there as an extra entry.
    header.setLevelClickBlock([&] { ++levelTaps; });

    // The order differs from the numeric one on purpose: team, message, friend must be reported as
    // 1, 2, 0, which a header that merely counted taps could not produce.
    for (int index : {QXCountMenuView::TeamIndex, QXCountMenuView::MessageIndex, QXCountMenuView::FriendIndex})
        header.countMenuView()->itemView(QXCountMenuView::Index(index))->click();
    header.avatarButton()->click();
    header.qrCodeButton()->click();
    header.contentButton()->click();
    // The area comes from the header itself, so the tap lands on the level wherever the label's
    // width puts it. The second tap, at x = 2, falls on the name and reports the user, as the
    // avatar and content buttons do.
    const QRectF level = header.levelArea();
    EXPECT_DOUBLE_EQ(level.width(), 26);
    releaseOnName(header, level.center().x());
    releaseOnName(header, 2);
    EXPECT_EQ(delegate.calls, (QStringList{QStringLiteral("count 1"), QStringLiteral("count 2"), QStringLiteral("count 0"),
                                           QStringLiteral("user"), QStringLiteral("qr"), QStringLiteral("user"),
                                           QStringLiteral("user")}));
    EXPECT_EQ(levelTaps, 1);

    // A certified leader's level sits before the mark.
    header.setGuideAuthenticationStatus(MeHeaderLogic::kCertifiedStatus);
    // The right edge moves in by the same 12 that the mark takes in the pure geometry test.
    EXPECT_DOUBLE_EQ(header.levelArea().right(), header.nameLabel()->width() - 12);
    header.setMyFriendCount(8);
    header.setUnReadMessageCount(3);
    testing_support::renderToPng(header, QStringLiteral("Profile/QXMeInfoView"));
}

TEST_F(MeHeaderViewsTest, LoggedOutHeaderShowsNoUserAndNoCounts)
{
    logInMeHeaderUser(3);
    QXMeInfoView header;
    header.resize(375, 160);
    header.setMyFriendCount(5);
    header.setUnReadMessageCount(2);
    EXPECT_TRUE(header.nameLabel()->text().contains(QString::fromUtf8("山野行者")));
    EXPECT_TRUE(header.nameLabel()->text().contains(QStringLiteral("Lv3")));

    // Changing the flag is not enough for the existing header; setup() makes it read the login
    // state again, replacing the name and clearing the counts of 5 and 2 set above.
    AccountManager::setHasLoggedIn(false);
    header.setup();
    EXPECT_TRUE(header.nameLabel()->text().contains(KRLocalizedString(QStringLiteral("unlogin"))));
    EXPECT_EQ(header.avatarButton()->imageID(), 0);
    EXPECT_EQ(header.myFriendCount(), 0u);
    EXPECT_EQ(header.unReadMessageCount(), 0u);
    EXPECT_EQ(header.myTeamCount(), 0u);
    EXPECT_TRUE(header.signatureLabel()->text().isEmpty());
    testing_support::renderToPng(header, QStringLiteral("Profile/QXMeInfoView-loggedOut"));
}

TEST_F(MeHeaderViewsTest, GridCounterLinesStartEmptyAndFillOnce)
{
    QXMeMenuView menu;
    menu.resize(375, 180);
    EXPECT_EQ(menu.preferredHeight(), 180);
    EXPECT_TRUE(menu.menuItem(QXMeMenuView::Tracks).detailText.isEmpty());
    menu.setLocalTrackCount(3);
    menu.setCloudTrackCount(12);
    menu.setDynamicCount(4);
    // Both counts share one line, so setting either has to keep the other.
    EXPECT_EQ(menu.menuItem(QXMeMenuView::Tracks).detailText, QString::fromUtf8("3条本地,12条云端"));
    EXPECT_EQ(menu.menuItem(QXMeMenuView::Dynamics).detailText, QString::fromUtf8("4动态"));
    menu.setReleaseOutingCount(2);
    // The joined count was not set, so it reads as 0 once the release count fills the line.
    EXPECT_EQ(menu.menuItem(QXMeMenuView::Outings).detailText, QString::fromUtf8("0参加,2发布"));

    menu.addBadgeWithIndex(QXMeMenuView::Medals);
    testing_support::renderToPng(menu, QStringLiteral("Profile/QXMeMenuView"));

    // Entries without a screen are left out; a tap reports the entry, not the grid position.
    RecordingMenuDelegate delegate;
    menu.setDelegate(&delegate);
    menu.setVisibleEntries({QXMeMenuView::Tracks, QXMeMenuView::InterestPoints, QXMeMenuView::Dynamics});
    // Stops the test here if the size is wrong, because the positions below are indexed directly.
    ASSERT_EQ(menu.gridMenuView()->menuItems().size(), 3);
    EXPECT_EQ(menu.preferredHeight(), QXMeMenuView::kEntryHeight) << "one row of entries";
    EXPECT_EQ(menu.gridMenuView()->menuItems()[0].detailText, QString::fromUtf8("3条本地,12条云端"));
    EXPECT_EQ(menu.gridMenuView()->menuItems()[2].detailText, QString::fromUtf8("4动态"));
    menu.selectEntry(QXMeMenuView::InterestPoints);
    ASSERT_EQ(delegate.calls.size(), 1);
    EXPECT_EQ(delegate.calls[0].first, int(QXMeMenuView::InterestPoints));
    EXPECT_EQ(delegate.calls[0].second, QString::fromUtf8("兴趣点"));
    // Calls the grid's delegate as a tap on the third cell would. Position 2 has to be translated
    // through the visible entries to Dynamics; selectEntry above takes the entry itself and skips
    // that step.
    menu.gridMenuView()->delegate()->didSelectedMenuAtIndex(menu.gridMenuView(), 2);
    ASSERT_EQ(delegate.calls.size(), 2);
    EXPECT_EQ(delegate.calls[1].first, int(QXMeMenuView::Dynamics)) << "the third place of the grid";
}

TEST_F(MeHeaderViewsTest, PostsMarkAndMeCountFollowTheCommunityFlag)
{
    auto &defaults = UserDefaults::standardUserDefaults();
    QXMeMenuView menu;
    int dotRefreshes = 0;
    menu.setMeBadgeChanged([&] { ++dotRefreshes; });
    EXPECT_FALSE(menu.menuItem(QXMeMenuView::Posts).showRedPoint);

    // Two news pushes from the push handler's thread count as one flag, not two.
    for (int push = 0; push < 2; ++push) {
        // The flag is written before the post, so the handler finds it set. Its value goes to 1
        // and then 2, yet the badge count below stays 1 because only a non-zero flag matters.
        defaults.setInteger(push + 1, kTieziDidUpdateKey);
        std::thread post([] { platform::NotificationCenter::defaultCenter().post(kTribeDidUpdateNote); });
        post.join();
        // join() proves only that the post was made, not that the view has reacted on its own
        // thread, so the refresh is waited for. It runs once per push even when the count does not
        // change.
        ASSERT_TRUE(testing_support::waitUntil([&] { return dotRefreshes == push + 1; }));
    }
    EXPECT_TRUE(menu.menuItem(QXMeMenuView::Posts).showRedPoint);
    EXPECT_EQ(defaults.integerForKey(QStringLiteral("meBadgeCount")), 1);

    // One look at the posts clears both, so the me tab's dot can go.
    menu.selectEntry(QXMeMenuView::Posts);
    EXPECT_FALSE(menu.menuItem(QXMeMenuView::Posts).showRedPoint);
    EXPECT_EQ(defaults.integerForKey(kTieziDidUpdateKey), 0);
    EXPECT_EQ(defaults.integerForKey(QStringLiteral("meBadgeCount")), 0);
    // And a stale count from earlier pushes never goes below zero nor stays up.
    defaults.setInteger(-4, QStringLiteral("meBadgeCount"));
    // The posts flag is 0 by now, so the count is rebuilt from it as 0 and the stored -4 is
    // discarded.
    MeHeaderLogic::syncMeBadgeWithFlags(platform::UserDefaults::standardUserDefaults());
    EXPECT_EQ(defaults.integerForKey(QStringLiteral("meBadgeCount")), 0);
    EXPECT_EQ(MeHeaderLogic::storedCount(-3), 0u);

    // A page made after the push shows the mark from the stored flag.
    defaults.setInteger(1, kTieziDidUpdateKey);
    // No notification is posted for this view, so the mark can only come from the flag read during
    // construction.
    QXMeMenuView later;
    EXPECT_TRUE(later.menuItem(QXMeMenuView::Posts).showRedPoint);
}
