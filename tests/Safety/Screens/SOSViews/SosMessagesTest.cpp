/*
 * Exercises the list of received help calls and the map layer that pins their senders, both
 * working on the same stored records. The fixture saves two calls before any screen exists, then
 * opens the list through the routes and lays the map layer over the root view. The tests watch,
 * delete or deliver a call on one side and check that the list, the pins and the store agree
 * afterwards. Opening the list and delivering a message take effect through the event loop, so
 * both are followed by pump().
 */
#include "Account/Services/LoggedInTestFixture.h"
#include "Platform/UI/UiTestSupport.h"

#include "Base/Dates/DateUtility.h"
#include "Controls/Alerts/QXAlertView.h"
#include "Map/Services/Location/KRLocationService.h"
#include "Map/Services/Location/KRUserLocation.h"
#include "Map/Kit/View/KRMapView.h"
#include "Messaging/Services/Messages/MessageHandler.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableView.h"
#include "Safety/SafetyRoutes.h"
#include "Safety/Services/Aprs/VelmoraTeamDataManager.h"
#include "Safety/Screens/SOSViews/SosMapLayerView.h"
#include "Safety/Screens/SOSViews/SosMessagesViewController.h"
#include "support/TestUtilities.h"

#include <QApplication>
#include <QPushButton>

namespace {

// The minutes count from 08:00 UTC and set both the fix time and the record time, so a larger
// number means a newer call: 5 gives 08:05 and 20 gives 08:20.
std::shared_ptr<AprsHelp> sosReceivedHelp(qint64 helpID, qint64 sender, const QString &nickName, int minutes)
{
    auto help = std::make_shared<AprsHelp>();
    help->senderId = sender;
    help->helpID = helpID;
    help->nickName = nickName;
    const QDateTime time = QDateTime(QDate(2026, 5, 1), QTime(8, 0), Qt::UTC).addSecs(qint64(minutes) * 60);
    help->positions = {platform::Location({30.51, 120.26}, 1500, 0, 0, 0, 0, time)};
    help->time = time;
    help->isReceivedMessage = true;
    return help;
}

} // namespace

// Stored help calls of two senders, the user near them, and the list and the map layer over a
// phone-sized window.
class SosMessagesTest : public LoggedInTest, protected ui_testing::ScreenStack
{
protected:
    void SetUp() override
    {
        LoggedInTest::SetUp();
        platform::Animation::setEnabled(false);
        platform::Application::sharedApplication().setApplicationState(platform::Application::State::Active);
        SafetyRoutes::install();
        // The calls lie 0.01 degrees north and east of this place, roughly 1.5 km away, so the
        // user has a known position near the senders.
        KRLocationService::sharedService().userLocation()->setLocation(platform::Location(30.5, 120.25));
        // Saved before the screens are shown, because the list reads its first rows from the
        // store. The calls are at 08:00 and 08:05, so the second one belongs on top.
        ASSERT_TRUE(VelmoraTeamDataManager::saveAprsData(sosReceivedHelp(111, 9, QStringLiteral("吴山"), 0)));
        ASSERT_TRUE(VelmoraTeamDataManager::saveAprsData(sosReceivedHelp(222, 10, QStringLiteral("林溪"), 5)));
        showScreenStack();
    }
    // The order matters: the layer was built on the map and goes first, and the map is a child of
    // the root view, so it is deleted before the stack that owns that view closes. In a test that
    // made no layer both pointers are null and these steps do nothing.
    void TearDown() override
    {
        layer.reset();
        delete map;
        closeScreenStack();
        // The animation switch is shared by the whole process, so it is put back for the tests
        // that follow.
        platform::Animation::setEnabled(true);
        LoggedInTest::TearDown();
    }
    // One handled event may post another, so a single round would not be enough; a fixed number of
    // rounds keeps the wait bounded.
    static void pump()
    {
        for (int i = 0; i < 12; ++i)
            QCoreApplication::processEvents();
    }
    // Gives null when the screen on top is not the list, so callers assert the result before using
    // it.
    SosMessagesViewController *openList()
    {
        SafetyRoutes::shared().openSosMessages(root);
        pump();
        return dynamic_cast<SosMessagesViewController *>(navigation->topViewController());
    }
    SosMapLayerView *makeLayer()
    {
        map = new KRMapView(root->view());
        map->resize(root->view()->size());
        // The callback counts how often the layer asks its host to stop following the user.
        layer = SafetyRoutes::shared().makeSosMapLayer(root, map, [this] { ++stoppedFollowing; });
        return dynamic_cast<SosMapLayerView *>(layer.get());
    }
    // Counts by the dynamic type, so other annotations on the map do not disturb the result.
    int sosPins() const
    {
        int count = 0;
        for (const auto &annotation : map->annotations())
            count += std::dynamic_pointer_cast<SosAnnotation>(annotation) ? 1 : 0;
        return count;
    }

    KRMapView *map = nullptr;
    std::shared_ptr<SosMapLayer> layer;
    int stoppedFollowing = 0;
};

TEST_F(SosMessagesTest, TheListShowsStoredHelpNewestFirstAndWatchingMarksItRead)
{
    SosMessagesViewController *list = openList();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->messages().size(), 2);
    EXPECT_EQ(list->messages().first()->nickName, QStringLiteral("林溪"));
    EXPECT_EQ(SosMessagesViewController::detailText(*list->messages().first()),
              QStringLiteral("在%1 向你发出求救信息").arg(DateUtility::defaultDescription(list->messages().first()->time)));
    auto *cell = list->tableView()->cellForRowAtIndexPath({0, 0});
    ASSERT_TRUE(cell);
    QWidget *dot = cell->findChild<QWidget *>(QStringLiteral("sosUnreadDot"));
    ASSERT_TRUE(dot);
    // isVisibleTo() asks whether the dot would show if its cell did, so the answer does not depend
    // on the window being on screen.
    EXPECT_TRUE(dot->isVisibleTo(cell));
    // The dot's inner point (5, 5) lands at (width - 20, 32), which puts its top left corner at
    // (width - 25, 27).
    EXPECT_EQ(dot->mapTo(cell, QPoint(5, 5)), QPoint(cell->width() - 20, 32)) << "20 points from the right edge, halfway down";
    testing_support::renderToPng(*window, QStringLiteral("Safety/SosMessagesViewController"));

    SosMapLayerView *sos = makeLayer();
    ASSERT_TRUE(sos);
    // Sender 10 has no pin yet, so this adds one, calls the stop-following callback once and marks
    // the record in the list as read.
    sos->watchUserWithSosData(std::dynamic_pointer_cast<AprsHelp>(list->messages().first()));
    EXPECT_EQ(sosPins(), 1);
    EXPECT_EQ(stoppedFollowing, 1);
    EXPECT_TRUE(list->messages().first()->hasRead);
    // The cell is fetched again because redrawing the row may have replaced the earlier one, and
    // the old pointer must not be relied on.
    cell = list->tableView()->cellForRowAtIndexPath({0, 0});
    EXPECT_FALSE(cell->findChild<QWidget *>(QStringLiteral("sosUnreadDot"))->isVisibleTo(cell)) << "the row is redrawn read";

    // Pins go by sender, not by help number: call 333 is new, but sender 10 is already pinned, so
    // the count stays at 1.
    sos->watchUserWithSosData(sosReceivedHelp(333, 10, QStringLiteral("林溪"), 9));
    EXPECT_EQ(sosPins(), 1) << "a watched sender only centres the map";

    list->commitEditingStyle(list->tableView(), platform::TableViewCell::EditingStyle::Delete, {0, 0});
    EXPECT_EQ(list->messages().size(), 1);
    EXPECT_EQ(sosPins(), 0) << "deleting the sender's record removes the pin";
    // Reads the store itself, to show that the deletion went further than the rows on screen.
    EXPECT_EQ(VelmoraTeamDataManager::getReceivedAprsDataInDBInRange({0, 12}, AprsData::kHelp).size(), 1);

    sos->watchUserWithSosData(std::dynamic_pointer_cast<AprsHelp>(list->messages().first()));
    EXPECT_EQ(sosPins(), 1);
    // Deletes in the store without touching the list or the layer, and nothing is pumped before
    // the check, so the layer has to hear of it at once.
    VelmoraTeamDataManager::deleteAllAprsDataOfType(AprsData::kHelp);
    EXPECT_EQ(sosPins(), 0) << "deleting all help records removes every pin";
}

TEST_F(SosMessagesTest, AnArrivalAlertsAndJoinsTheOpenList)
{
    SosMessagesViewController *list = openList();
    ASSERT_TRUE(list);
    SosMapLayerView *sos = makeLayer();
    ASSERT_TRUE(sos);
    const auto help = sosReceivedHelp(444, 11, QStringLiteral("苏岩"), 20);
    ASSERT_TRUE(VelmoraTeamDataManager::saveAprsData(help)) << "the traffic manager stores a help's first arrival";
    // Hands the layer the messages of type 433 and drops the others. The layer pointer is used
    // unchecked, so it must be set before the observer is registered.
    struct LayerObserver : MessageHandleDelegate
    {
        SosMapLayerView *layer = nullptr;
        void didReceiveMessage(MessageHandler &, const KorvaIMMessagePtr &message) override
        {
            if (message->messageHeader().messageType == 433)
                layer->sosMessageHandler(message);
        }
    };
    auto mapObserver = std::make_shared<LayerObserver>();
    mapObserver->layer = sos;
    MessageHandler::sharedInstance().addMessageObserver(mapObserver);
    MessageHandler::sharedInstance().deliverAprsHelpAsMessage(help);
    pump();
    // The message handler is shared and outlives the test, so the observer leaves before the layer
    // it points to is destroyed.
    MessageHandler::sharedInstance().removeMessageObserver(mapObserver);
    ASSERT_EQ(list->messages().size(), 3) << "two loaded and the arrival";
    // Comparing addresses shows that the list holds the delivered object itself and not a second
    // one read back from the store.
    EXPECT_EQ(list->messages().first().get(), help.get()) << "the arrival is on top, unread";
    QXAlertView *alert = QXAlertView::currentAlert();
    ASSERT_TRUE(alert);
    // Only the beginning is compared, since a distance may follow these words.
    EXPECT_TRUE(alert->messageLabel()->text().startsWith(QStringLiteral("苏岩在你附近"))) << alert->messageLabel()->text().toStdString();
    alert->otherButton()->click();
    EXPECT_TRUE(VelmoraTeamDataManager::hasAprsHelpOfIDIgnored(11, 444)) << "忽略 ignores that caller's help number";
    EXPECT_FALSE(VelmoraTeamDataManager::hasAprsHelpOfIDIgnored(12, 444)) << "another caller with the same number is still heard";

    // A distance of 0 leaves the metres out, while 1234.9 is cut to 1234 and not rounded up to
    // 1235.
    EXPECT_EQ(SosMapLayerView::alertText(*help, 0.0), QStringLiteral("苏岩在你附近遇险, 并发出求救信息"));
    EXPECT_EQ(SosMapLayerView::notificationText(*help, 1234.9), QStringLiteral("苏岩在你附近1234米遇险, 并发出求救信息"));
}

// A radio sender id is anybody's claim: a server profile may name the row, but the name heard
// by radio stays beside it when the two differ.
TEST_F(SosMessagesTest, TheNameHeardByRadioStaysBesideAServerProfileOfAnotherName)
{
    const auto help = sosReceivedHelp(555, 12, QStringLiteral("苏岩"), 3);
    // The text without a profile is the base that the cases below either repeat or extend.
    const QString plain = SosMessagesViewController::detailText(*help);
    // Builds a profile for uid 12, the sender of the help above, so the cases differ just in the
    // name and in whether the user is temporary.
    const auto profile = [](const QString &name, bool temporary) {
        auto user = std::make_shared<KorvaIMUserInfo>();
        user->uid = 12;
        user->nickName = name;
        user->isTempUser = temporary;
        return user;
    };
    struct Case { KorvaIMUserInfoPtr profile; QString want; const char *why; };
    const Case cases[] = {
        {nullptr, plain, "no profile"},
        {profile(QStringLiteral("苏岩"), true), plain, "a temporary user shows the radio name anyway"},
        {profile(QStringLiteral("苏岩"), false), plain, "the account has the name heard"},
        {profile(QStringLiteral("队长老王"), false), plain + QStringLiteral("（电台名：苏岩）"), "the account names someone else"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SosMessagesViewController::detailText(*help, c.profile), c.want) << c.why;
}
