/*
 * Checks the popup card for a member on the map: the figures it shows, how it ages with the
 * heartbeat, and what it reports to its delegate. The fixture holds one member, one position, a
 * fixed clock and a recording delegate; a test changes these and opens the popup again to see the
 * effect. Choices are made with real mouse clicks, and the delegate notes each of them together
 * with whether the popup had already closed.
 */
#include "Platform/UI/UiTestSupport.h"

#include "Base/Lifecycle/LifecycleNames.h"
#include "Controls/Buttons/KRButton.h"
#include "Map/Services/Location/KRLocationService.h"
#include "Map/Services/Location/KRUserLocation.h"
#include "Messaging/Kit/Chat/Cells/KorvaIMProfileButton.h"
#include "Teams/Screens/Positions/MemberPopupView.h"
#include "Messaging/Services/Users/KorvaIMMemberInfo.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/ViewUtilities.h"
#include "support/TestUtilities.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

namespace {

// One call to the delegate. The head callback carries no state, so on is false for it and says
// nothing.
struct Report
{
    QString kind;
    bool on = false;
};

class RecordingDelegate : public MemberPopupViewDelegate
{
public:
    QList<Report> reports;
    // Whether the popup had stopped following the heartbeat when the choice arrived.
    QList<bool> closedFirst;

    void memberPopupViewDidClickUserHead(MemberPopupView *popup) override { note(popup, QStringLiteral("head"), false); }
    void memberPopupViewIsLockMember(MemberPopupView *popup, bool lock) override { note(popup, QStringLiteral("lock"), lock); }
    void memberPopupViewIsShowMemberTail(MemberPopupView *popup, bool show) override
    {
        note(popup, QStringLiteral("tail"), show);
    }

private:
    void note(MemberPopupView *popup, const QString &kind, bool on)
    {
        reports.append({kind, on});
        // Has to be read during the callback: afterwards the popup is closed in either case, and
        // the order of closing and reporting could no longer be told.
        closedFirst.append(!popup->isShown());
    }
};

class MemberPopupViewTest : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // The clock is set to a fixed time so that ages are exact: the position is stamped 75
        // seconds earlier, which the card shows as 1 min 15 s.
        platform::Clock::setNow(QDateTime(QDate(2026, 5, 4), QTime(9, 30), QTimeZone::utc()));
        host = std::make_unique<QWidget>();
        host->resize(platform::kDefaultWindowSize);
        host->show();
        member = std::make_shared<KorvaIMMemberInfo>();
        member->uid = 2002;
        member->nickName = QStringLiteral("Ann");
        member->memberCard = QStringLiteral("领队安");
        member->setGender(2);
        position.userID = 2002;
        position.coordinate = {30.52, 114.31};
        position.speed = 1.5F;
        position.altitude = 1234.6;
        position.timeStamp = platform::Clock::now().addSecs(-75);
        popup = new MemberPopupView;
        popup->setDelegate(&delegate);
    }
    void TearDown() override
    {
        // The popup goes first. While it is shown it is a child of the host, and a Qt parent
        // deletes its children, so destroying the host first would leave this pointer dangling.
        delete popup;
        host.reset();
        UiTest::TearDown();
    }

    // Hands over the member and position before showing. Tests call it again after each close, and
    // changes made to the member in between show up then.
    void open()
    {
        popup->setMemberInfo(member);
        popup->setUserPosInfo(position);
        popup->showInView(host.get());
        QApplication::processEvents();
    }

    std::unique_ptr<QWidget> host;
    KorvaIMMemberInfoPtr member;
    KorvaIMUserPosInfo position;
    RecordingDelegate delegate;
    MemberPopupView *popup = nullptr;
};

TEST_F(MemberPopupViewTest, FillsTheCardFromTheMemberAndPosition)
{
    open();
    EXPECT_EQ(popup->parentWidget(), host.get());
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->geometry(), QRect(QPoint(0, 0), platform::kDefaultWindowSize)) << "the whole screen";
    // Centred with integer division: (375 - 250) / 2 is 62 and (667 - 280) / 2 is 193. The
    // avatar's expected centre is (187, 193) for the same reason.
    EXPECT_EQ(popup->memberView()->geometry(), QRect((375 - 250) / 2, (667 - 280) / 2, 250, 280));
    EXPECT_EQ(QRectF(popup->headBtn()->geometry()).center(), QPointF(375 / 2, (667 - 280) / 2))
        << "the avatar's centre on the middle of the card's top edge";
    EXPECT_EQ(popup->nameLb()->text(), QStringLiteral("领队安")) << "the card name comes first";
    EXPECT_EQ(popup->locatingTypeLb()->text(), QStringLiteral("通过GPS定位"));
    // The position holds metres per second: 1.5 × 3.6 = 5.40 km/h. The altitude of 1234.6 is
    // rounded to 1235, not cut.
    EXPECT_EQ(popup->speedLb()->text(), QStringLiteral("5.40km/h"));
    EXPECT_EQ(popup->altitudeLb()->text(), QStringLiteral("1235m"));
    EXPECT_EQ(popup->distanceLb()->text(), QStringLiteral("0m")) << "no own location: 0 metres";
    EXPECT_EQ(popup->updateTimeLb()->text(), QStringLiteral("1 min 15 s 前"));
    EXPECT_FALSE(popup->coordinateLb()->text().isEmpty());
    EXPECT_EQ(popup->headBtn()->gender(), 2);
    EXPECT_EQ(popup->mapLockBtn()->currentTitle(), QStringLiteral("地图锁定"));
    EXPECT_EQ(popup->tailShowBtn()->currentTitle(), QStringLiteral("显示尾迹"));

    // The card name is cleared on the member the popup already holds, so reloadData alone is
    // enough to pick up the change.
    member->memberCard.clear();
    popup->reloadData();
    EXPECT_EQ(popup->nameLb()->text(), QStringLiteral("Ann")) << "an empty card falls back to the nickname";
}

TEST_F(MemberPopupViewTest, FiguresFollowThePosition)
{
    struct Case
    {
        float speed;
        double altitude;
        qint32 locatingType;
        const char *speedText;
        const char *altitudeText;
        const char *fixText;
        const char *why;
    };
    // Speeds are multiplied by 3.6, so 5.0 becomes 18. A standstill is written "0km/h" without
    // decimals although it is below 10, and -3.6 rounds away from zero to -4. Type 0 is a GPS fix;
    // 1 and 2 share the other text.
    const Case cases[] = {
        {1.5F, 1234.6, 0, "5.40km/h", "1235m", "通过GPS定位", "below 10 km/h two decimals"},
        {5.0F, 12.4, 1, "18km/h", "12m", "通过基站或wifi定位", "from 10 km/h whole numbers"},
        {0.0F, -3.6, 2, "0km/h", "-4m", "通过基站或wifi定位", "no speed, below sea level"},
    };
    for (const Case &c : cases) {
        position.speed = c.speed;
        position.altitude = c.altitude;
        position.locatingType = c.locatingType;
        popup->setUserPosInfo(position);
        // The popup is not opened in this test: reloadData fills the labels without a parent view.
        popup->reloadData();
        EXPECT_EQ(popup->speedLb()->text(), QString::fromUtf8(c.speedText)) << c.why;
        EXPECT_EQ(popup->altitudeLb()->text(), QString::fromUtf8(c.altitudeText)) << c.why;
        EXPECT_EQ(popup->locatingTypeLb()->text(), QString::fromUtf8(c.fixText)) << c.why;
    }
}

TEST_F(MemberPopupViewTest, DistanceIsFromTheUsersOwnLocation)
{
    // 0.01° of latitude north of the member: about 1.1 km.
    KRLocationService::sharedService().userLocation()->setLocation(platform::Location(30.53, 114.31));
    // The own location is already in the shared service when the popup opens, so the first fill
    // has both ends of the distance.
    open();
    EXPECT_EQ(popup->distanceLb()->text(), QStringLiteral("1.1km"));
}

TEST_F(MemberPopupViewTest, AgeStaysCurrentWhileShownOnly)
{
    open();
    EXPECT_EQ(popup->updateTimeLb()->text(), QStringLiteral("1 min 15 s 前"));
    platform::Clock::advance(1);
    // The label is read straight after the post, with no events run in between, so the heartbeat
    // has to be handled within the call.
    platform::NotificationCenter::defaultCenter().post(kHeartBeatNote);
    EXPECT_EQ(popup->updateTimeLb()->text(), QStringLiteral("1 min 16 s 前"));
    platform::Clock::advance(3600);
    platform::NotificationCenter::defaultCenter().post(kHeartBeatNote);
    // 75 + 1 + 3600 seconds are 1 h 1 min 16 s; from an hour on the seconds are left out.
    EXPECT_EQ(popup->updateTimeLb()->text(), QStringLiteral("1 h 1 min 前"));

    popup->memberPopupViewDisappear();
    EXPECT_FALSE(popup->isShown());
    EXPECT_EQ(popup->parentWidget(), nullptr) << "closed popups leave their view";
    // The text is kept before the clock moves on, as a popup still listening would show an age one
    // minute higher.
    const QString frozen = popup->updateTimeLb()->text();
    platform::Clock::advance(60);
    platform::NotificationCenter::defaultCenter().post(kHeartBeatNote);
    EXPECT_EQ(popup->updateTimeLb()->text(), frozen) << "a closed popup no longer follows the heartbeat";
}

TEST_F(MemberPopupViewTest, EveryChoiceClosesThePopupFirst)
{
    open();
    QTest::mouseClick(popup->mapLockBtn(), Qt::LeftButton);
    // An assertion that stops the test, because the lines below index into the list.
    ASSERT_EQ(delegate.reports.size(), 1);
    EXPECT_EQ(delegate.reports[0].kind, QStringLiteral("lock"));
    EXPECT_TRUE(delegate.reports[0].on) << "lock on";
    EXPECT_TRUE(delegate.closedFirst[0]);
    EXPECT_FALSE(popup->isVisible());

    // The owner locks the member and shows the popup again for him.
    member->mapLock = 1;
    // The popup only reports the choice; the lock itself is kept on the member, which the test
    // sets in the owner's place. The title and the next report both follow from it.
    open();
    EXPECT_EQ(popup->mapLockBtn()->currentTitle(), QStringLiteral("地图解锁"));
    QTest::mouseClick(popup->mapLockBtn(), Qt::LeftButton);
    EXPECT_FALSE(delegate.reports.last().on) << "a second tap unlocks";

    open();
    QTest::mouseClick(popup->tailShowBtn(), Qt::LeftButton);
    EXPECT_EQ(delegate.reports.last().kind, QStringLiteral("tail"));
    EXPECT_TRUE(delegate.reports.last().on);

    // The id matches the member's uid, so the same button now offers to hide the trail and reports
    // false.
    popup->setCurrentTailUserId(2002);
    open();
    EXPECT_EQ(popup->tailShowBtn()->currentTitle(), QStringLiteral("隐藏尾迹")) << "his trail is on the map";
    QTest::mouseClick(popup->tailShowBtn(), Qt::LeftButton);
    EXPECT_FALSE(delegate.reports.last().on);

    open();
    QTest::mouseClick(popup->headBtn(), Qt::LeftButton);
    EXPECT_EQ(delegate.reports.last().kind, QStringLiteral("head"));
    for (bool closed : delegate.closedFirst)
        EXPECT_TRUE(closed);
    // Two lock taps, two trail taps and one on the avatar: one report for each click.
    EXPECT_EQ(delegate.reports.size(), 5);
}

TEST_F(MemberPopupViewTest, TapAroundTheCardClosesWithoutReport)
{
    open();
    // The point (20, 20) lies on the popup, which fills the screen, but outside the card, whose
    // corner is at (62, 193).
    QTest::mouseClick(popup, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_FALSE(popup->isShown());
    EXPECT_FALSE(popup->isVisible());
    EXPECT_TRUE(delegate.reports.isEmpty());

    open();
    popup->setDelegate(nullptr);
    QTest::mouseClick(popup->mapLockBtn(), Qt::LeftButton);
    EXPECT_FALSE(popup->isVisible()) << "without a delegate a choice only closes it";
}

} // namespace
