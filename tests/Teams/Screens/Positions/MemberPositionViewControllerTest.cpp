/*
 * Drives the screen that shows a team's members on a map, from its opening through later
 * refreshes, marker clicks and the bottom button that loads the team. A test first fills the two
 * sources the screen draws on: storeMember() writes to the local contact store and shareOnServer()
 * to the test server. Then open() goes through the route and waitForPositions() runs until the
 * server's answer is merged. This order matters, because what is stored before opening should show
 * at once, while the server's positions come later. Tiles come from a loopback route, so the
 * pictures need no outside map service.
 */
#include "Teams/Screens/Detail/TeamDetailFixture.h"

#include "Controls/Buttons/KRButton.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Map/Services/Data/KRMapViewData.h"
#include "Map/Kit/MapScreen/QXMapView.h"
#include "Map/Services/Sources/KRMapSource.h"
#include "Messaging/Services/Store/ContactMananger.h"
#include "Teams/Screens/Map/MemberListCalloutView.h"
#include "Teams/Screens/Map/TeamMemberAnnotationView.h"
#include "Teams/Screens/Positions/MemberPopupView.h"
#include "Teams/Screens/Positions/MemberPositionViewController.h"
#include "Teams/Services/Service/TeamBusinessService.h"
#include "Messaging/Services/Teams/TeamBusinessHandler.h"
#include "Messaging/Services/Users/KorvaIMMemberInfo.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Map/MapViewBase.h"
#include "Platform/UI/AlertController.h"
#include "Profile/ProfileRoutes.h"
#include "Teams/TeamsRoutes.h"
#include "support/TestUtilities.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QLabel>

namespace {

using testing_support::TeamServerPosition;

// Adds a member beside kPeer and kThird, so one test can place two members together and a third
// apart from them.
constexpr qint64 kCai = 4004;

// Encodes one square of a single colour as PNG in memory. The same bytes answer each tile request,
// so the map's background doesn't depend on the region shown.
QByteArray plainTile()
{
    QImage image(256, 256, QImage::Format_RGB32);
    image.fill(QColor(222, 232, 214));
    QByteArray data;
    QBuffer buffer(&data);
    // QImage::save() writes to a device that is already open for writing; the bytes land in `data`
    // through the buffer.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}

// Surrounds the base fixture with the team service, a loopback tile source, a four-member team and
// a home route that records instead of opening a screen.
class MemberPositionTest : public TeamScreenTest
{
protected:
    void SetUp() override
    {
        // Installed before the base setup and uninstalled after the base teardown, so the service
        // is there for the whole life of what the base fixture builds.
        TeamBusinessService::install();
        TeamScreenTest::SetUp();
        const QByteArray tile = plainTile();
        // The tile is captured by value because the handler runs long after SetUp() has returned.
        http().route("GET", "/tile", [tile](const testing_support::HttpRequestRecord &) {
            return testing_support::HttpResponse::text(tile, "image/png");
        });
        auto source = std::make_shared<KRMapSource>(QStringLiteral("loopback"));
        source->setName(QStringLiteral("loopback"));
        // The tile numbers travel in the query, so the path stays /tile and the single route above
        // serves them.
        source->setTileUrlTemplate(http().url("/tile") + QStringLiteral("?x={x}&y={y}&z={z}"));
        source->setCoordinateSystem(0);
        source->setMinZoomScale(1);
        source->setMaxZoomScale(20);
        // Matches the side of the image that plainTile() draws.
        source->setTileSize(256);
        KRMapViewData::sharedInstance().setMapSource(source);

        teams().addUser(kCai, QStringLiteral("Cai"));
        // The name returns in the bottom button's question, so a change here has to be made there
        // as well.
        team = teams().addTeam(kPeer, QStringLiteral("山友"), {kMe, kThird, kCai});
        // The markers hold the members' records: their homes open with them.
        ProfileRoutes::shared().openUserHomeWithUser.install(
            [this](platform::ViewController *, const KorvaIMBaseUserInfoPtr &user) { homes.append(user ? user->uid : 0); });
    }
    void TearDown() override
    {
        // The recording lambda holds `this`, while the routes are shared and outlive the fixture.
        // Putting an empty function in its place keeps a later test from calling into a destroyed
        // object.
        ProfileRoutes::shared().openUserHomeWithUser.install({});
        TeamScreenTest::TearDown();
        TeamBusinessService::uninstall();
    }

    // The member shares on the server, at this place and time.
    void shareOnServer(qint64 uid, double latitude, double longitude, qint64 timeMs)
    {
        // The uid has to belong to the team made in SetUp(), as the member found is used without a
        // null check. The sharing flag and the position are separate records, and both are set
        // here.
        teams().team(team)->member(uid)->shareLocation = true;
        teams().setPosition(uid, TeamServerPosition{latitude, longitude, timeMs});
    }

    // The member as the store knew him before, with his last position.
    void storeMember(qint64 uid, const QString &name, bool shares, std::optional<KorvaIMUserPosInfo> position = {})
    {
        // The sharing flag and name go into the member record, the place into a record of its own.
        // Without a position the store knows the member but not where he is, so his place has to
        // come from the server.
        auto member = std::make_shared<KorvaIMMemberInfo>();
        member->uid = uid;
        member->nickName = name;
        member->sharePosition = shares;
        ContactMananger::manager()->saveMember(member, team, 0);
        if (position)
            ContactMananger::manager()->saveUserPosInfo(*position);
    }

    // Built from UTC milliseconds, so the time reads back as the same number and can be compared
    // directly with the server's.
    static KorvaIMUserPosInfo positionOf(qint64 uid, double latitude, double longitude, qint64 timeMs)
    {
        KorvaIMUserPosInfo position;
        position.userID = uid;
        position.coordinate = {latitude, longitude};
        position.timeStamp = QDateTime::fromMSecsSinceEpoch(timeMs, QTimeZone::utc());
        return position;
    }

    // Stores the team as joined, then opens the screen through the public route. It handles
    // pending events but doesn't wait for the server, so a test can still look at the first state.
    // EXPECT is used because ASSERT needs a function returning void; a wrong top screen therefore
    // gives null to the caller.
    MemberPositionViewController *open()
    {
        TeamsRoutes::shared().openMemberPositions(root, storeJoinedTeam(team));
        auto *screen = qobject_cast<MemberPositionViewController *>(navigation->topViewController());
        EXPECT_NE(screen, nullptr);
        QApplication::processEvents();
        return screen;
    }

    // Until the server's positions were merged (the title then carries the time).
    bool waitForPositions(MemberPositionViewController *screen)
    {
        // The opening bracket tells the merged title from the plain one shown at opening. The
        // overlay must be gone too. Tests that refresh later wait for the overlay or a coordinate
        // instead, since the title already has its time by then.
        return settleUntil([screen] {
            return screen->title().startsWith(QStringLiteral("队员位置(")) && !ViewProgress::isLoading(screen->view());
        });
    }

    // Searches the screen's own list, not the map, and gives null for a uid without a marker.
    // Whether the marker is really placed is for isOnMap() to tell.
    static TeamMemberAnnotationPtr annotationOf(MemberPositionViewController *screen, qint64 uid)
    {
        for (const TeamMemberAnnotationPtr &annotation : screen->teamMemberArr())
            if (annotation->memberInfo && annotation->memberInfo->uid == uid)
                return annotation;
        return nullptr;
    }

    // A null annotation counts as not on the map, so the result of annotationOf() can be passed in
    // directly.
    static bool isOnMap(MemberPositionViewController *screen, const TeamMemberAnnotationPtr &annotation)
    {
        return annotation && screen->mapView()->annotations().contains(annotation);
    }

    // Runs until no visible map below `root` has tiles pending. A picture rendered earlier could
    // show gaps where tiles are still to come.
    static void waitForMap(QWidget &root)
    {
        testing_support::waitUntil([&] {
            // Background work goes first, then the events it may have posted to this thread; the
            // pending count is read after both, so it reflects what has just arrived.
            platform::Dispatch::waitForGlobalQueues(5000);
            QApplication::processEvents();
            for (platform::MapViewBase *map : root.findChildren<platform::MapViewBase *>())
                if (map->isVisible() && map->tileCompositor().pendingCount() > 0)
                    return false;
            return true;
        });
        // One more round lets events caused by the last tiles, such as repaints, take effect
        // before the caller looks.
        QApplication::processEvents();
    }

    // Lets the map settle, then asks it for the marker's view. The uid needs a marker, as a
    // missing one would hand the map a null pointer. The result is null if the view is of another
    // type.
    TeamMemberAnnotationView *viewOf(MemberPositionViewController *screen, qint64 uid)
    {
        waitForMap(*window);
        return qobject_cast<TeamMemberAnnotationView *>(screen->mapView()->viewForAnnotation(annotationOf(screen, uid).get()));
    }

    // Walks from the root along the presented controllers to the topmost one, so an alert is found
    // even above another presented screen. Null means that the topmost controller is not an alert.
    platform::AlertController *shownAlert() const
    {
        platform::ViewController *top = window->rootViewController();
        while (top && top->presentedViewController())
            top = top->presentedViewController();
        return qobject_cast<platform::AlertController *>(top);
    }

    // Clicks the real button, so its action runs as it would for a user. ASSERT and FAIL leave
    // just this helper: after a failure the calling test goes on.
    void tapAlertButton(const QString &title)
    {
        platform::AlertController *alert = shownAlert();
        ASSERT_NE(alert, nullptr);
        for (int i = 0; i < alert->actions().size(); ++i) {
            if (alert->actions().at(i).title == title) {
                // Buttons are matched to actions by position, which relies on both lists having
                // the same order.
                alert->actionButtons().value(i)->click();
                QApplication::processEvents();
                return;
            }
        }
        FAIL() << "no button " << title.toStdString();
    }

    // Id given by the test server in SetUp(); the helpers that store or share use it.
    qint64 team = 0;
    // Uids of the homes opened, in order; 0 stands for a call that carried no user.
    QList<qint64> homes;
    // Five minutes ago.
    const qint64 t0 = (platform::Clock::currentMSecsSinceEpoch() / 1000 - 300) * 1000;
};

// Follows the two stages of opening: first the stored position, then the server's later one in the
// same marker list, on the map and in the store.
TEST_F(MemberPositionTest, StoredPositionsAtOnceThenTheServers)
{
    storeMember(kPeer, QStringLiteral("Ann"), true, positionOf(kPeer, 30.50, 114.30, t0));
    // t0 lies 300 seconds back, on a whole second, so t0 + 60 s is later than the stored position
    // yet still in the past.
    shareOnServer(kPeer, 30.52, 114.31, t0 + 60'000);
    shareOnServer(kThird, 30.55, 114.35, t0 + 30'000);
    shareOnServer(kMe, 30.40, 114.20, t0 + 30'000);

    MemberPositionViewController *screen = open();
    EXPECT_EQ(screen->title(), QStringLiteral("队员位置"));
    EXPECT_EQ(screen->bottomBtn()->currentTitle(), QStringLiteral("将该队伍加载到主界面"));
    TeamMemberAnnotationPtr ann = annotationOf(screen, kPeer);
    ASSERT_TRUE(ann) << "the stored member shows before any reply";
    EXPECT_TRUE(isOnMap(screen, ann));
    EXPECT_DOUBLE_EQ(ann->coordinate().latitude, 30.50);
    EXPECT_FALSE(annotationOf(screen, kMe)) << "never the user himself";

    ASSERT_TRUE(waitForPositions(screen));
    EXPECT_TRUE(screen->title().startsWith(QStringLiteral("队员位置(今天 "))) << screen->title().toStdString();
    // Looked up again, so the test doesn't depend on whether the merge moves the old marker or
    // makes a new one.
    ann = annotationOf(screen, kPeer);
    EXPECT_DOUBLE_EQ(ann->coordinate().latitude, 30.52) << "the later server position moved the marker";
    EXPECT_TRUE(isOnMap(screen, ann));
    const auto stored = ContactMananger::manager()->userPosInfoWithUserId(kPeer);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->timeStamp.toMSecsSinceEpoch(), t0 + 60'000) << "and was stored";

    const TeamMemberAnnotationPtr bob = annotationOf(screen, kThird);
    ASSERT_TRUE(bob) << "a member the list did not hold, known to the store after the member refresh";
    EXPECT_TRUE(bob->memberInfo->sharePosition);
    EXPECT_TRUE(isOnMap(screen, bob));
    EXPECT_FALSE(annotationOf(screen, kMe));
    // Ann and Bob; the user's own position is on the server as well but gets no marker.
    EXPECT_EQ(screen->mapView()->annotations().size(), 2);

    // The region holds both members.
    const platform::CoordinateRegion region = screen->mapView()->region();
    // A region reaches half its span to either side of its centre. For latitudes 30.52 and 30.55
    // with the centre midway at 30.535, each lies 0.015 away, so the span has to be at least 0.03.
    for (const auto &member : {ann, bob}) {
        EXPECT_LE(std::abs(member->coordinate().latitude - region.center.latitude), region.span.latitudeDelta / 2);
        EXPECT_LE(std::abs(member->coordinate().longitude - region.center.longitude), region.span.longitudeDelta / 2);
    }
    waitForMap(*window);
    testing_support::renderToPng(*window, QStringLiteral("Messaging/TeamPositions/MemberPositionViewController"));
}

// Checks the merge by time: an equal time is ignored, a later one moves the existing marker, and a
// failed request leaves the markers alone.
TEST_F(MemberPositionTest, RefreshTakesOnlyLaterPositionsAndShowsFailures)
{
    storeMember(kPeer, QStringLiteral("Ann"), true);
    shareOnServer(kPeer, 30.52, 114.31, t0);
    MemberPositionViewController *screen = open();
    ASSERT_TRUE(waitForPositions(screen));
    ASSERT_TRUE(isOnMap(screen, annotationOf(screen, kPeer))) << "a member without a stored position gets one";

    // A new place with the old time, so just the comparison of times can keep the marker where it
    // was.
    shareOnServer(kPeer, 31.00, 115.00, t0);
    screen->refreshMemberPosBtnClick();
    EXPECT_TRUE(ViewProgress::isLoading(screen->view())) << "the button shows the overlay";
    ASSERT_TRUE(settleUntil([&] { return !ViewProgress::isLoading(screen->view()); }));
    EXPECT_DOUBLE_EQ(annotationOf(screen, kPeer)->coordinate().latitude, 30.52) << "the same time changes nothing";

    // The same place again, now one second later, which is enough to be accepted.
    shareOnServer(kPeer, 31.00, 115.00, t0 + 1000);
    screen->refreshMemberPosBtnClick();
    ASSERT_TRUE(settleUntil([&] { return !ViewProgress::isLoading(screen->view()); }));
    EXPECT_DOUBLE_EQ(annotationOf(screen, kPeer)->coordinate().latitude, 31.00);
    EXPECT_EQ(screen->mapView()->annotations().size(), 1) << "moved, not added twice";

    // Makes the next position request fail with a server message, which the screen is expected to
    // show word for word.
    teams().failHttpNext(TeamAssistObject::kMemberPositionPath, 60099, QStringLiteral("服务器繁忙"));
    screen->refreshMemberPosBtnClick();
    ASSERT_TRUE(settleUntil([&] { return !ViewProgress::isLoading(screen->view()); }));
    EXPECT_EQ(shownMessage(), QStringLiteral("服务器繁忙"));
    EXPECT_TRUE(isOnMap(screen, annotationOf(screen, kPeer))) << "the markers shown stay";
}

// Counts the requests to the position path to show when the member list's notification leads to a
// fetch: once on opening, not for another team, and once more for this one.
TEST_F(MemberPositionTest, MemberListRefreshOfThisTeamFetchesPositions)
{
    storeMember(kPeer, QStringLiteral("Ann"), true);
    shareOnServer(kPeer, 30.52, 114.31, t0);
    MemberPositionViewController *screen = open();
    ASSERT_TRUE(waitForPositions(screen));
    const QString path = QStringLiteral("/") + TeamAssistObject::kMemberPositionPath;
    const QList<testing_support::HttpRequestRecord> first = http().requestsTo(path);
    ASSERT_EQ(first.size(), 1) << "opening refreshes the members, which fetches the positions once";
    // A missing parameter becomes an empty string and fails the comparison instead of being read
    // from an empty optional.
    EXPECT_EQ(first[0].parameter(QStringLiteral("currPageIndex")).value_or(QString()), QStringLiteral("1"));
    EXPECT_EQ(first[0].parameter(QStringLiteral("pageSize")).value_or(QString()), QStringLiteral("1000"));

    // Ann moved while the screen is open; another team's member list changes nothing here.
    shareOnServer(kPeer, 30.60, 114.40, t0 + 5000);
    auto &center = platform::NotificationCenter::defaultCenter();
    center.post(TeamAllMembersDidUpdateNote{team + 1});
    QApplication::processEvents();
    EXPECT_EQ(http().requestsTo(path).size(), 1);

    center.post(TeamAllMembersDidUpdateNote{team});
    EXPECT_FALSE(ViewProgress::isLoading(screen->view())) << "no overlay for this refresh";
    // With no overlay to wait for, the moved marker itself is the sign that the answer has been
    // merged.
    ASSERT_TRUE(settleUntil([&] { return annotationOf(screen, kPeer)->coordinate().latitude == 30.60; }));
    EXPECT_EQ(http().requestsTo(path).size(), 2);
}

// The user gets no marker of his own, so his position alone leaves the map empty and calls for a
// message.
TEST_F(MemberPositionTest, OnlyTheUserSharing)
{
    shareOnServer(kMe, 30.40, 114.20, t0);
    MemberPositionViewController *screen = open();
    ASSERT_TRUE(waitForPositions(screen));
    EXPECT_EQ(shownMessage(), QStringLiteral("队伍中只有我共享了位置"));
    EXPECT_TRUE(screen->mapView()->annotations().isEmpty());
}

// Negative coordinates catch a search for the largest value that starts at zero: it would stretch
// the region to the equator, a latitude span of about 34 instead of 0.06. The expected centre is
// the midpoint, (-33.90 - 33.96) / 2 = -33.93 and (-18.40 - 18.46) / 2 = -18.43.
TEST_F(MemberPositionTest, RegionFitsMembersInTheSouthAndWest)
{
    shareOnServer(kPeer, -33.90, -18.40, t0);
    shareOnServer(kThird, -33.96, -18.46, t0);
    MemberPositionViewController *screen = open();
    ASSERT_TRUE(waitForPositions(screen));
    const platform::CoordinateRegion region = screen->mapView()->region();
    EXPECT_NEAR(region.center.latitude, -33.93, 1e-3);
    EXPECT_NEAR(region.center.longitude, -18.43, 1e-3);
    EXPECT_LT(region.span.latitudeDelta, 1.0) << "the members, not the whole world";
}

TEST_F(MemberPositionTest, MembersAtOneSpotOpenTheListOthersTheirHome)
{
    // Ann and Bob are 0.0001 degrees apart, about 11 metres in latitude, while Cai is 0.04 degrees
    // further north, more than 4 kilometres. At the fitted zoom the first two share a spot and he
    // stands alone.
    shareOnServer(kPeer, 30.5200, 114.3100, t0);
    shareOnServer(kThird, 30.5201, 114.3101, t0);
    shareOnServer(kCai, 30.5600, 114.3600, t0);
    MemberPositionViewController *screen = open();
    ASSERT_TRUE(waitForPositions(screen));

    TeamMemberAnnotationView *cai = viewOf(screen, kCai);
    ASSERT_NE(cai, nullptr);
    cai->imageButton()->click();
    EXPECT_EQ(homes, QList<qint64>{kCai}) << "alone in his box: his home at once";
    EXPECT_FALSE(cai->isMemberListShown());

    // The QPointer turns null if the click makes the map drop this view, so the check below can
    // report it without touching a deleted object.
    QPointer<TeamMemberAnnotationView> ann = viewOf(screen, kPeer);
    ASSERT_NE(ann, nullptr);
    ann->imageButton()->click();
    QApplication::processEvents();
    ASSERT_TRUE(ann) << "the marker stays";
    ASSERT_NE(ann->memberListView(), nullptr);
    ASSERT_TRUE(ann->isMemberListShown()) << "two members at one spot";
    EXPECT_EQ(ann->memberListView()->count(), 2u);
    EXPECT_EQ(homes.size(), 1) << "no home opened for the group";
    waitForMap(*window);
    testing_support::renderToPng(*window, QStringLiteral("Messaging/TeamPositions/MemberPositionViewController-group"));
    EXPECT_TRUE(ann->memberListView()->isVisible());

    const auto &listed = ann->memberListView()->memberArray();
    int bobIndex = -1;
    // Bob is searched for by uid, because the order within the group is not something this test
    // fixes.
    for (int i = 0; i < listed.size(); ++i)
        if (listed[i]->memberInfo->uid == kThird)
            bobIndex = i;
    ASSERT_GE(bobIndex, 0);
    ann->memberListView()->profileButtonTapped(bobIndex);
    EXPECT_EQ(homes.last(), kThird) << "the chosen member's home";
}

// Walks the button through its three cases: another team is loaded and it asks first, this team is
// loaded and it unloads, nothing is loaded and it loads at once.
TEST_F(MemberPositionTest, BottomButtonLoadsReplacesAndUnloads)
{
    TeamBusinessHandler &handler = TeamBusinessHandler::sharedInstance();
    // Set before opening, so the first click meets a different loaded team and has to ask.
    handler.setLoadingTeamId(TemporaryTeamId);
    MemberPositionViewController *screen = open();

    screen->bottomBtn()->click();
    platform::AlertController *alert = shownAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), QStringLiteral("队伍加载提醒"));
    EXPECT_EQ(alert->message(), QStringLiteral("你已加载了队伍“临时组队”，是否将其替换为“山友”"));
    tapAlertButton(QStringLiteral("取消"));
    EXPECT_EQ(handler.loadingTeamId(), TemporaryTeamId) << "cancel keeps the loaded team";

    screen->bottomBtn()->click();
    tapAlertButton(QStringLiteral("替换"));
    EXPECT_EQ(handler.loadingTeamId(), team);
    ASSERT_NE(shownAlert(), nullptr);
    EXPECT_EQ(shownAlert()->title(), QStringLiteral("加载成功"));
    // On the success alert this button just closes it; the team stays loaded, as the new button
    // title shows.
    tapAlertButton(QStringLiteral("取消"));
    EXPECT_EQ(screen->bottomBtn()->currentTitle(), QStringLiteral("取消加载该队伍到主界面"));

    screen->bottomBtn()->click();
    // Zero stands for no loaded team, the state from which the next click loads without a
    // question.
    EXPECT_EQ(handler.loadingTeamId(), 0);
    EXPECT_EQ(shownMessage(), QStringLiteral("已取消加载"));
    EXPECT_EQ(screen->bottomBtn()->currentTitle(), QStringLiteral("将该队伍加载到主界面"));

    screen->bottomBtn()->click();
    EXPECT_EQ(handler.loadingTeamId(), team) << "nothing loaded: loads at once";
    EXPECT_EQ(shownAlert()->title(), QStringLiteral("加载成功"));
    tapAlertButton(QStringLiteral("取消"));
}

// The team is marked as dismissed after the screen has opened, so the click has to look at the
// store's current state rather than rely on the team handed over at opening.
TEST_F(MemberPositionTest, DismissedTeamIsNotLoaded)
{
    MemberPositionViewController *screen = open();
    ContactMananger::manager()->saveTeamAsDismissed(team);
    screen->bottomBtn()->click();
    QApplication::processEvents();
    ASSERT_NE(shownAlert(), nullptr);
    EXPECT_EQ(shownAlert()->title(), QStringLiteral("队伍不存在"));
    EXPECT_EQ(TeamBusinessHandler::sharedInstance().loadingTeamId(), 0);
    // Compares addresses without using the screen, which may already have been deleted when it
    // closed.
    EXPECT_NE(navigation->topViewController(), screen) << "the screen closes";
}

TEST_F(MemberPositionTest, PopupOverTheMemberMap)
{
    storeMember(kPeer, QStringLiteral("Ann"), true);
    shareOnServer(kPeer, 30.52, 114.31, platform::Clock::currentMSecsSinceEpoch() - 95'000);
    MemberPositionViewController *screen = open();
    ASSERT_TRUE(waitForPositions(screen));
    const TeamMemberAnnotationPtr ann = annotationOf(screen, kPeer);
    ASSERT_TRUE(ann && ann->userPosInfo);

    MemberPopupView popup;
    // Works on a copy, so the added speed and altitude don't change the marker's own position.
    KorvaIMUserPosInfo position = *ann->userPosInfo;
    // The speed is in metres per second and is shown in kilometres per hour: 1.5 * 3.6 = 5.40.
    position.speed = 1.5F;
    position.altitude = 1234.6;
    popup.setMemberInfo(ann->memberInfo);
    popup.setUserPosInfo(position);
    popup.showInView(window.get());
    QApplication::processEvents();
    EXPECT_EQ(popup.nameLb()->text(), QStringLiteral("Ann"));
    EXPECT_EQ(popup.speedLb()->text(), QStringLiteral("5.40km/h"));
    waitForMap(*window);
    testing_support::renderToPng(*window, QStringLiteral("Messaging/TeamPositions/MemberPopupView"));
    popup.memberPopupViewDisappear();
}

} // namespace
