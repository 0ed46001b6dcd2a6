/*
 * Checks the hand-microphone panel and the screens it leads to: choosing an interval, renaming the
 * device and the store page, along with resending stored positions. The panel shows what the
 * shared settings hold, and the Bluetooth link and the location status decide whether its sending
 * switch can be used. Screens write to the settings and post notes, which the fixture collects by
 * name, and the panel is then read again to see that it followed. Where time matters, a test
 * either passes in a fixed moment or moves the platform clock by hand.
 */
#include "Safety/Services/Aprs/DeviceViewsFixture.h"

#include "Controls/Overlays/ViewProgress.h"
#include "Controls/WebPage/QWebViewController.h"
#include "Core/Network/ServerEnvironment.h"
#include "Core/Setting/SettingManager.h"
#include "Map/Services/Location/KRLocationService.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/UI/Switch.h"
#include "Platform/UI/TableView.h"
#include "Safety/SafetyRoutes.h"
#include "Safety/Services/Aprs/VelmoraTeamDataManager.h"
#include "Safety/Screens/DeviceViews/HandMicrophoneScreens.h"
#include "Safety/Screens/DeviceViews/VelmoraTeamCell.h"
#include "Safety/Screens/DeviceViews/VelmoraTeamViewController.h"
#include "Safety/Services/Traffic/AprsMessageManager.h"
#include "support/TestUtilities.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimeZone>

namespace {

// The same time goes on the record and on its single location, so the two cannot disagree about
// the age of the position. That age decides which resend window it falls into.
std::shared_ptr<AprsPosition> sentPosition(const QDateTime &time)
{
    auto position = std::make_shared<AprsPosition>();
    position->senderId = 42;
    position->nickName = QStringLiteral("me");
    position->time = time;
    position->positions = {platform::Location({30.5, 120.2}, 100, 0, 0, 0, 0, time)};
    return position;
}

} // namespace

class HandMicrophoneScreenTest : public DeviceViewsTest
{
protected:
    void SetUp() override
    {
        DeviceViewsTest::SetUp();
        KRLocationService::sharedService().setStatus(0);
        // One observer takes all three names and records them in order, so a test can check the
        // sequence of posts as well as their absence.
        for (const QString &name : {QStringLiteral("autoSendPosition"), QStringLiteral("fowardSendPosNotification"),
                                    QStringLiteral("refreshSendTimeInterval")})
            platform::NotificationCenter::defaultCenter().addObserver(&notes, name, nullptr,
                                                                      [this](const platform::Notification &note) { posted << note.name; });
    }
    void TearDown() override
    {
        platform::NotificationCenter::defaultCenter().removeObserver(&notes);
        // The clock is shared by the process. Without this, a time set by the renaming test would
        // carry over into whichever test runs next.
        platform::Clock::resume();
        DeviceViewsTest::TearDown();
    }
    VelmoraTeamViewController *openPanel()
    {
        SafetyRoutes::shared().openHandMicrophone(root);
        pump();
        return top<VelmoraTeamViewController>();
    }
    // The cast gives null when the row has no cell or one of another class.
    static VelmoraTeamCell *cell(VelmoraTeamViewController *panel, int section, int row)
    {
        return qobject_cast<VelmoraTeamCell *>(panel->tableView()->cellForRowAtIndexPath({section, row}));
    }

    QObject notes;
    // Not cleared during a test, so a comparison covers everything posted since SetUp.
    QStringList posted;
};

TEST_F(HandMicrophoneScreenTest, WithoutADeviceNothingCanBeSentOrRenamed)
{
    // Stored as on before the panel opens, so the later check proves that opening it without a
    // device writes the setting back to off.
    SettingManager::defaultManager().setAutoSendPos(true);
    VelmoraTeamViewController *panel = openPanel();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->title(), QStringLiteral("驰峦手麦"));
    ASSERT_EQ(panel->dataArray().size(), 5);
    EXPECT_EQ(cell(panel, 0, 0)->deviceLabel()->text(), QStringLiteral("未连接设备"));
    VelmoraTeamCell *autoSend = cell(panel, 1, 0);
    EXPECT_FALSE(autoSend->switchView()->isOn());
    EXPECT_FALSE(autoSend->switchView()->isEnabled());
    EXPECT_FALSE(SettingManager::defaultManager().autoSendPos()) << "stored off while nothing is connected";
    // With nothing chosen yet the panel shows the defaults: 60 seconds for sending and 300 seconds
    // for forwarding.
    EXPECT_EQ(cell(panel, 1, 1)->timeLabel()->text(), QStringLiteral("1分钟"));
    EXPECT_EQ(cell(panel, 2, 1)->timeLabel()->text(), QStringLiteral("5分钟"));
    ASSERT_TRUE(panel->buyButton());
    EXPECT_EQ(panel->buyButton()->text(), QStringLiteral("点击购买"));
    testing_support::renderToPng(*window, QStringLiteral("Safety/VelmoraTeamViewController"));

    panel->didSelectRowAtIndexPath(panel->tableView(), {1, 0});
    EXPECT_EQ(lastMessage(), QStringLiteral("请先连接蓝牙设备"));
    panel->didSelectRowAtIndexPath(panel->tableView(), {4, 0});
    EXPECT_TRUE(messagesOn(panel).contains(QStringLiteral("请先连接蓝牙设备")));
    EXPECT_EQ(top<VelmoraTeamViewController>(), panel) << "no rename screen";

    // Calls the handler directly, past the disabled switch. It must refuse by itself, storing
    // nothing and posting nothing.
    autoSend->switchValueChange(true);
    EXPECT_FALSE(SettingManager::defaultManager().autoSendPos());
    EXPECT_TRUE(posted.isEmpty());
}

TEST_F(HandMicrophoneScreenTest, TheSwitchesFollowTheLinkAndTheLocationAndPostWhenTurnedOn)
{
    platform::SimulatedHandMicrophone *device = addHandset(QStringLiteral("HM-1"));
    // The link is up before the panel is opened, so the panel has to pick up an existing
    // connection and not only a later change.
    connectHandset(device);
    VelmoraTeamViewController *panel = openPanel();
    ASSERT_TRUE(panel);
    EXPECT_EQ(cell(panel, 0, 0)->deviceLabel()->text(), QStringLiteral("HM-1"));
    VelmoraTeamCell *autoSend = cell(panel, 1, 0);
    ASSERT_TRUE(autoSend->switchView()->isEnabled());
    autoSend->switchView()->setOn(true);
    autoSend->switchValueChange(true);
    EXPECT_TRUE(SettingManager::defaultManager().autoSendPos());
    VelmoraTeamCell *foward = cell(panel, 2, 0);
    // The handler takes the new value as its argument, so the forwarding row can be tested without
    // moving the control first.
    foward->switchValueChange(true);
    EXPECT_TRUE(SettingManager::defaultManager().fowardTeamPos());
    foward->switchValueChange(false);
    EXPECT_FALSE(SettingManager::defaultManager().fowardTeamPos());
    EXPECT_EQ(posted, (QStringList{QStringLiteral("autoSendPosition"), QStringLiteral("fowardSendPosNotification")}))
        << "turning forwarding off posts nothing";

    struct Case { quint32 status; const char *message; };
    // Status 1 means still locating, while 3 and 4 share one failure message. The first round has
    // to turn the stored setting off; the other two show that it stays off.
    for (const Case &c : {Case{1, "正在定位，请稍后"}, Case{4, "系统定位失败，无法发送位置信息"}, Case{3, "系统定位失败，无法发送位置信息"}}) {
        KRLocationService::sharedService().setStatus(c.status);
        pump();
        EXPECT_FALSE(autoSend->switchView()->isEnabled()) << c.status;
        EXPECT_FALSE(SettingManager::defaultManager().autoSendPos()) << c.status;
        panel->didSelectRowAtIndexPath(panel->tableView(), {1, 0});
        EXPECT_EQ(lastMessage(), QString::fromUtf8(c.message));
    }
    // Back at status 0 the switch can be used again without reopening the panel.
    KRLocationService::sharedService().setStatus(0);
    pump();
    EXPECT_TRUE(cell(panel, 1, 0)->switchView()->isEnabled());

    // Losing the link has the same effect as a bad location: the open panel goes back to its
    // unconnected text and disables the switch.
    BlueToothService::sharedInstance().disconnectPeripheral(BlueToothService::sharedInstance().connectedPeripheral());
    pump();
    EXPECT_EQ(cell(panel, 0, 0)->deviceLabel()->text(), QStringLiteral("未连接设备"));
    EXPECT_FALSE(cell(panel, 1, 0)->switchView()->isEnabled());
}

TEST_F(HandMicrophoneScreenTest, IntervalsAreShownChosenAndStored)
{
    struct Shown { quint64 seconds; const char *text; };
    // Below a minute the text is in seconds, from 60 on in minutes: 480 / 60 gives 8分钟, and
    // exactly 60 gives 1分钟 rather than 60秒.
    for (const Shown &c : {Shown{30, "30秒"}, Shown{480, "8分钟"}, Shown{1200, "20分钟"}, Shown{60, "1分钟"}})
        EXPECT_EQ(VelmoraTeamCell::intervalText(c.seconds), QString::fromUtf8(c.text));
    struct Mapping { int type; quint64 seconds; int row; };
    // Type 0 asks the table for automatic sending and type 1 the one for forwarding. A value
    // without a row of its own gives row 0: 45 seconds for sending, and 60 seconds for forwarding,
    // where the first row is 300 seconds.
    for (const Mapping &c : {Mapping{0, 30, 0}, Mapping{0, 600, 6}, Mapping{0, 45, 0}, Mapping{1, 300, 0}, Mapping{1, 1800, 3},
                             Mapping{1, 60, 0}}) {
        const int row = c.type == 0 ? SendTimeIntervalViewController::selectedCellIndexForAutoSend(c.seconds)
                                    : SendTimeIntervalViewController::selectedCellIndexForFoward(c.seconds);
        EXPECT_EQ(row, c.row) << c.type << " " << c.seconds;
    }

    SettingManager::defaultManager().setFowardTimeInterval(1200);
    VelmoraTeamViewController *panel = openPanel();
    ASSERT_TRUE(panel);
    EXPECT_EQ(cell(panel, 2, 1)->timeLabel()->text(), QStringLiteral("20分钟"));
    panel->didSelectRowAtIndexPath(panel->tableView(), {1, 1});
    auto *choice = top<SendTimeIntervalViewController>();
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->title(), QStringLiteral("自动发送间隔"));
    ASSERT_EQ(choice->dataArray().size(), 7);
    // Row 1 stands for 60 seconds, the value still stored because this test has only changed the
    // forwarding interval.
    EXPECT_EQ(choice->tableView()->cellForRowAtIndexPath({0, 1})->accessoryType(), platform::TableViewCell::AccessoryType::Checkmark)
        << "the default of 60 seconds";
    testing_support::renderToPng(*window, QStringLiteral("Safety/SendTimeIntervalViewController"));
    // Row 5 is 480 seconds. Selecting it stores the value, posts the refresh note and returns to
    // the same panel, which then shows 8分钟.
    choice->didSelectRowAtIndexPath(choice->tableView(), {0, 5});
    pump();
    EXPECT_EQ(SettingManager::defaultManager().sendTimeInterval(), 480u);
    EXPECT_EQ(top<VelmoraTeamViewController>(), panel);
    EXPECT_TRUE(posted.contains(QStringLiteral("refreshSendTimeInterval")));
    EXPECT_EQ(cell(panel, 1, 1)->timeLabel()->text(), QStringLiteral("8分钟"));
}

TEST_F(HandMicrophoneScreenTest, ResendReportsOnlyWhatTheLinkTook)
{
    const QDateTime now(QDate(2026, 5, 1), QTime(9, 0), QTimeZone::utc());
    // The two positions are 300 and 1000 seconds old. With windows of 900 seconds the first
    // belongs to row 0 and the second to row 1, which leaves row 2 empty.
    ASSERT_TRUE(VelmoraTeamDataManager::saveAprsData(sentPosition(now.addSecs(-300))));
    ASSERT_TRUE(VelmoraTeamDataManager::saveAprsData(sentPosition(now.addSecs(-1000))));
    // The screen needs no navigation stack here, because resendRow returns its message as text.
    CompleSendViewController screen;
    struct Case { int row; const char *text; };
    for (const Case &c : {Case{0, "补发前15分钟的位置"}, Case{3, "补发前45到60分钟的位置"}})
        EXPECT_EQ(CompleSendViewController::getShowTextWith(c.row), QString::fromUtf8(c.text));
    // Row n reaches from (n + 1) * 900 to n * 900 seconds before the given time. Row 1 therefore
    // runs from 1800 to 900 seconds ago, the 15到30分钟 of its text.
    const auto window1 = CompleSendViewController::windowForRow(1, now);
    EXPECT_EQ(window1.first, now.addSecs(-1800));
    EXPECT_EQ(window1.second, now.addSecs(-900));

    EXPECT_EQ(screen.resendRow(0, now), QStringLiteral("补发失败，请先连接蓝牙设备")) << "no device took anything";
    // No device is connected here either, yet the answer is about the data: an empty window is
    // reported ahead of the missing link.
    EXPECT_EQ(screen.resendRow(2, now), QStringLiteral("此时段没有可以补发的数据"));

    platform::SimulatedHandMicrophone *device = addHandset(QStringLiteral("HM-1"));
    connectHandset(device);
    // The spy is attached after connecting and before resending, so what it counts is traffic from
    // the resend.
    QSignalSpy chunks(device, &platform::SimulatedHandMicrophone::chunkReceived);
    EXPECT_EQ(screen.resendRow(1, now), QStringLiteral("成功补发前15到30分钟的位置"));
    pump();
    // Only the arrival of data is required; into how many chunks a position is split is left open.
    EXPECT_GT(chunks.count(), 0) << "the stored position went to the device";
}

TEST_F(HandMicrophoneScreenTest, RenamingRefusesALongNameAndWaitsForTheDevice)
{
    platform::SimulatedHandMicrophone *device = addHandset(QStringLiteral("HM-1"));
    connectHandset(device);
    VelmoraTeamViewController *panel = openPanel();
    ASSERT_TRUE(panel);
    panel->didSelectRowAtIndexPath(panel->tableView(), {4, 0});
    auto *rename = top<ChangeHandWheatNameViewController>();
    ASSERT_TRUE(rename);
    EXPECT_EQ(rename->title(), QStringLiteral("修改手麦名称"));
    EXPECT_EQ(rename->nameField()->placeholderText(), QStringLiteral("请输入新的手麦名称"));
    // These nine Chinese characters are refused, while the six characters of Peak-7 pass below. A
    // refusal shows a message and keeps the screen open for another try.
    rename->nameField()->setText(QStringLiteral("一个很长的手麦名字"));
    rename->saveName();
    EXPECT_TRUE(messagesOn(rename).contains(QStringLiteral("名称太长")));
    EXPECT_EQ(top<ChangeHandWheatNameViewController>(), rename);
    testing_support::renderToPng(*window, QStringLiteral("Safety/ChangeHandWheatNameViewController"));

    // The clock is fixed before saving, so the delays of the rename start from a known moment.
    platform::Clock::setNow(QDateTime(QDate(2026, 5, 1), QTime(9, 0), QTimeZone::utc()));
    QSignalSpy renamed(device, &platform::SimulatedHandMicrophone::renamed);
    rename->nameField()->setText(QStringLiteral("Peak-7"));
    rename->saveName();
    EXPECT_TRUE(ViewControllerProgress::isLoading(rename));
    // Stops half a second short of both delays together, when the screen must still be waiting.
    // The further second below passes the end by half a second.
    platform::Clock::advance(ChangeHandWheatNameViewController::kFirstDelay + ChangeHandWheatNameViewController::kRenameWait - 0.5);
    pump();
    EXPECT_EQ(top<ChangeHandWheatNameViewController>(), rename) << "still waiting for the device";
    platform::Clock::advance(1);
    pump();
    EXPECT_EQ(top<VelmoraTeamViewController>(), panel);
    // The spy was made after the refused attempt, so the count of one covers the second save
    // alone.
    ASSERT_EQ(renamed.count(), 1);
    EXPECT_EQ(renamed.first().first().toString(), QStringLiteral("Peak-7"));
}

TEST_F(HandMicrophoneScreenTest, BuyingOpensTheStorePage)
{
    VelmoraTeamViewController *panel = openPanel();
    ASSERT_TRUE(panel);
    panel->buyButton()->click();
    pump();
    auto *page = top<QWebViewController>();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->title(), QStringLiteral("维克萨商城"));
    // Only the beginning of the address is compared, which leaves open whatever parameters follow
    // the page name.
    EXPECT_TRUE(page->originalUrl().startsWith(ServerEnvironment::webBaseUrl() + QStringLiteral("store/mall.htm")))
        << page->originalUrl().toStdString();
    EXPECT_TRUE(page->auth());
}
