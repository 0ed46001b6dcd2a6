/*
 * Runs the Bluetooth device list against simulated handsets: scanning, connecting, disconnecting,
 * a connection that times out, and the empty view when Bluetooth is off or absent. Each test
 * reaches the list the way a user does, through the hand-microphone panel and the navigation
 * controller it presents. The list keeps connected devices in section 0 and found ones in section
 * 1, so a handset changes section as its link changes. State comes from the shared Bluetooth
 * service: pump() lets pending events arrive and tick() moves its timers, so the checks depend on
 * which of them ran before.
 */
#include "Safety/Services/Aprs/DeviceViewsFixture.h"

#include "Controls/Overlays/LoadingViewHUD.h"
#include "Controls/Overlays/ProgressButton.h"
#include "Core/Setting/SettingManager.h"
#include "Map/Services/Location/KRLocationService.h"
#include "Platform/UI/ActivityIndicatorView.h"
#include "Platform/UI/TableView.h"
#include "Safety/SafetyRoutes.h"
#include "Safety/Screens/DeviceViews/DeviceListViewController.h"
#include "Safety/Screens/DeviceViews/VelmoraTeamViewController.h"
#include "Safety/Services/Traffic/AprsMessageManager.h"
#include "support/TestUtilities.h"

#include <QPushButton>

namespace {

// Looks the spinner up by tag, so other indicators inside the cell are not mistaken for it. Null
// means no cell or no spinner in it, and callers have to handle both.
platform::ActivityIndicatorView *rowIndicator(platform::TableViewCell *cell)
{
    if (!cell)
        return nullptr;
    for (auto *indicator : cell->findChildren<platform::ActivityIndicatorView *>())
        if (indicator->property("tag").toInt() == DeviceListViewController::kIndicatorTag)
            return indicator;
    return nullptr;
}

} // namespace

// The device list as the hand-microphone screen's "连接设备" row presents it.
class DeviceListTest : public DeviceViewsTest
{
protected:
    void SetUp() override
    {
        DeviceViewsTest::SetUp();
        // The panel stays open beneath the list, and with location status 1, 3 or 4 it stores
        // automatic sending as off. The check that connecting turns sending on therefore needs
        // status 0.
        KRLocationService::sharedService().setStatus(0);
        platform::NotificationCenter::defaultCenter().addObserver(&connectNotes, QStringLiteral("handConnectBlueTooth"), nullptr,
                                                                  [this](const platform::Notification &) { ++handConnectPosts; });
    }
    void TearDown() override
    {
        // The observer's callback captures this fixture, so it has to be gone before the fixture
        // is destroyed.
        platform::NotificationCenter::defaultCenter().removeObserver(&connectNotes);
        DeviceViewsTest::TearDown();
    }

    // Opens the panel, selects its row {0, 0} and takes the list from the top of the navigation
    // controller presented over it. The panel is remembered in the field as a side effect. A step
    // that finds something else gives null, so each test asserts the result before using it.
    DeviceListViewController *openList()
    {
        SafetyRoutes::shared().openHandMicrophone(root);
        pump();
        panel = top<VelmoraTeamViewController>();
        if (!panel)
            return nullptr;
        panel->didSelectRowAtIndexPath(panel->tableView(), {0, 0});
        pump();
        auto *modal = qobject_cast<platform::NavigationController *>(presentedBy(panel));
        return modal ? dynamic_cast<DeviceListViewController *>(modal->topViewController()) : nullptr;
    }
    // Asks the controller for the count instead of reading the table view, so the answer does not
    // depend on the table having reloaded.
    static int rows(DeviceListViewController *list, int section)
    {
        return list->numberOfRowsInSection(list->tableView(), section);
    }

    QObject connectNotes;
    int handConnectPosts = 0;
    VelmoraTeamViewController *panel = nullptr;
};

TEST_F(DeviceListTest, ScansConnectsAndDisconnectsTheSimulatedHandsets)
{
    platform::SimulatedHandMicrophone *first = addHandset(QStringLiteral("HM-1"));
    addHandset(QStringLiteral("HM-2"));
    DeviceListViewController *list = openList();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->title(), QStringLiteral("设备"));
    EXPECT_TRUE(AprsMessageManager::sharedInstance().isStarted()) << "the list starts the traffic manager";
    pump();
    ASSERT_TRUE(BlueToothService::sharedInstance().isScaning()) << "a scan refused before the power state was known runs once it is";
    EXPECT_FALSE(list->isEmptyViewShown());
    ASSERT_TRUE(list->headerView());
    EXPECT_TRUE(list->headerView()->inProgress());
    EXPECT_EQ(list->headerView()->titleForState(ProgressButton::kProgressState), QStringLiteral("正在搜索蓝牙设备..."));
    EXPECT_EQ(rows(list, 0), 0);
    ASSERT_EQ(rows(list, 1), 2);
    // The title is there even while the header is hidden. Hiding is done by a height below 1,
    // which becomes 33 once a device is connected.
    EXPECT_EQ(list->titleForHeaderInSection(list->tableView(), 1), QStringLiteral("可连接"));
    EXPECT_LT(list->heightForHeaderInSection(list->tableView(), 1), 1) << "no visible header while nothing is connected";
    platform::TableViewCell *row = list->tableView()->cellForRowAtIndexPath({1, 0});
    ASSERT_TRUE(row);
    EXPECT_EQ(row->textLabel()->text(), QStringLiteral("HM-1"));
    EXPECT_EQ(row->detailTextLabel()->text(), first->identifier());

    // Runs the scan to its full length. The controller still owns its banner afterwards, so the
    // check below compares pointers to see that the table no longer uses it.
    tick(DeviceListViewController::kScanSeconds);
    EXPECT_FALSE(BlueToothService::sharedInstance().isScaning());
    EXPECT_NE(list->tableView()->tableHeaderView(), list->headerView()) << "devices were found: the banner goes";

    // The section of the selected row decides which sheet opens: a found device in section 1
    // offers to connect, a connected one in section 0 offers to disconnect.
    list->didSelectRowAtIndexPath(list->tableView(), {1, 0});
    platform::AlertController *sheet = sheetOf(list);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->property("tag").toInt(), DeviceListViewController::kConnectSheetTag);
    EXPECT_EQ(sheet->title(), QStringLiteral("操作"));
    ASSERT_TRUE(choose(sheet, QStringLiteral("连接")));
    // The note is posted by the choice itself, before any event is pumped. The connection is
    // reported only after the pump() that follows.
    EXPECT_EQ(handConnectPosts, 1);
    pump();
    ASSERT_EQ(rows(list, 0), 1);
    EXPECT_EQ(BlueToothService::sharedInstance().connectedPeripheral(), peripheralOf(first));
    EXPECT_EQ(list->connectingPeripheral(), nullptr) << "forgotten once the service reports the connection";
    EXPECT_EQ(list->titleForHeaderInSection(list->tableView(), 0), QStringLiteral("已连接"));
    // HM-1 has moved rather than been copied: section 1 goes from two rows to one while section 0
    // goes from none to one.
    EXPECT_EQ(rows(list, 1), 1);
    EXPECT_EQ(list->heightForHeaderInSection(list->tableView(), 1), 33);
    platform::TableViewCell *connected = list->tableView()->cellForRowAtIndexPath({0, 0});
    ASSERT_TRUE(connected);
    EXPECT_EQ(connected->textLabel()->text(), QStringLiteral("HM-1"));
    const platform::ActivityIndicatorView *indicator = rowIndicator(connected);
    // A connected row may lack the spinner or hold a stopped one; both count as not busy.
    EXPECT_TRUE(!indicator || !indicator->isAnimating());
    EXPECT_TRUE(SettingManager::defaultManager().autoSendPos()) << "choosing 连接 turns automatic sending on once connected";
    testing_support::renderToPng(*window, QStringLiteral("Safety/DeviceListViewController"));

    list->didSelectRowAtIndexPath(list->tableView(), {0, 0});
    // The pointer is fetched again because the connect sheet has already been answered.
    sheet = sheetOf(list);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->property("tag").toInt(), DeviceListViewController::kDisconnectSheetTag);
    ASSERT_TRUE(choose(sheet, QStringLiteral("断开")));
    pump();
    EXPECT_EQ(BlueToothService::sharedInstance().connectedPeripheral(), nullptr);
    EXPECT_FALSE(BlueToothService::readAutoList().contains(first->identifier())) << "no longer reconnected when found";
    EXPECT_EQ(rows(list, 0), 0);
}

TEST_F(DeviceListTest, AFailedConnectionSaysSoAndLeavesSendingOff)
{
    platform::SimulatedHandMicrophone *deaf = addHandset(QStringLiteral("HM-9"));
    // The handset is still found by the scan but refuses the link, so the attempt can only end in
    // failure.
    deaf->setAcceptsConnections(false);
    DeviceListViewController *list = openList();
    ASSERT_TRUE(list);
    pump();
    ASSERT_EQ(rows(list, 1), 1);
    list->didSelectRowAtIndexPath(list->tableView(), {1, 0});
    ASSERT_TRUE(choose(sheetOf(list), QStringLiteral("连接")));
    // Checked before any pump: the list remembers the device as soon as 连接 is chosen, and this is
    // what keeps the spinner on its row in section 1.
    EXPECT_EQ(list->connectingPeripheral(), peripheralOf(deaf));
    const platform::ActivityIndicatorView *indicator = rowIndicator(list->tableView()->cellForRowAtIndexPath({1, 0}));
    ASSERT_TRUE(indicator);
    EXPECT_TRUE(indicator->isAnimating());
    EXPECT_EQ(indicator->size(), QSize(28, 28));

    // Goes two ticks past the limit, so the result does not hinge on the exact tick at which the
    // service gives up.
    tick(BlueToothService::kConnectTimeoutTicks + 2);
    EXPECT_EQ(list->connectingPeripheral(), nullptr);
    EXPECT_TRUE(messagesOn(list).contains(QStringLiteral("连接失败")));
    EXPECT_FALSE(SettingManager::defaultManager().autoSendPos()) << "nothing connected, nothing to send through";
}

TEST_F(DeviceListTest, BluetoothOffShowsWhyAndTheWayToTurnItOn)
{
    addHandset(QStringLiteral("HM-1"));
    DeviceListViewController *list = openList();
    ASSERT_TRUE(list);
    pump();
    ASSERT_TRUE(central_);
    // Power goes away while the list already shows a found handset, so this also covers dropping
    // rows that were there.
    central_->setPoweredOn(false);
    pump();
    ASSERT_TRUE(list->isEmptyViewShown());
    EXPECT_EQ(list->emptyView()->titleLabel()->text(), QStringLiteral("您的蓝牙尚未打开，无法查找周边的设备"));
    // Counts cannot be negative, so a sum of 0 means that both sections are empty.
    EXPECT_EQ(rows(list, 0) + rows(list, 1), 0);
    list->startScan();
    EXPECT_TRUE(list->isEmptyViewShown()) << "the scan is refused";
    QPushButton *open = list->emptyView()->actionButton();
    ASSERT_TRUE(open);
    EXPECT_EQ(open->text(), QStringLiteral("打开蓝牙"));
    testing_support::renderToPng(*window, QStringLiteral("Safety/DeviceListViewController-off"));
    // The button only shows a message pointing to the system settings. Power stays off until the
    // simulated central is switched on below.
    open->click();
    EXPECT_TRUE(messagesOn(list).contains(QStringLiteral("请到系统设置中打开蓝牙")));

    central_->setPoweredOn(true);
    pump();
    EXPECT_FALSE(list->isEmptyViewShown()) << "the next event of the service hides it";
}

// Production on a machine without an adapter: the central says Bluetooth is unsupported, the
// service does nothing with that state and the list explains why it is empty; no demo handset.
TEST_F(DeviceListTest, WithoutAnAdapterTheListIsEmptyAndNoHandsetIsMadeUp)
{
    // With a real adapter the central would not report Bluetooth as unsupported, so the checks
    // below could not hold.
    if (platform::BluetoothCentral::hasAdapter())
        GTEST_SKIP() << "this machine has an adapter";
    // The factory and the environment variable both have to be cleared before the list is opened,
    // because opening it starts the service that uses the central.
    platform::BluetoothCentral::setFactory({});
    qunsetenv("PENDARI_BLUETOOTH");
    DeviceListViewController *list = openList();
    ASSERT_TRUE(list);
    pump();
    EXPECT_EQ(BlueToothService::sharedInstance().centralManager()->state(), platform::BluetoothState::Unsupported);
    EXPECT_FALSE(BlueToothService::sharedInstance().isScaning());
    EXPECT_TRUE(list->isEmptyViewShown()) << "the scan was refused";
    EXPECT_EQ(rows(list, 0) + rows(list, 1), 0);
    EXPECT_EQ(sheetOf(list), nullptr) << "no power-off alert for a missing adapter";
    EXPECT_TRUE(platform::SimulatedRadioMedium::shared().devices().isEmpty());
    // The environment belongs to the whole process, so tests that run later see the value set
    // here.
    qputenv("PENDARI_BLUETOOTH", "simulated");
}
