/*
 * Tests the SOS screen: which ways of calling for help a tap starts, what is sent, and how the
 * screen reports it. Help can go out as a network call, as radio help through a linked hand
 * microphone and as an SMS to the card's contacts, with one number shared by the network call and
 * the radio help. The fixture replaces each outer end with something that records or simulates:
 * HTTP routes, an SMS composer, a Bluetooth medium and notification observers. The cool-down and
 * the radio help setting live in shared objects that outlast a screen, so tests that open several
 * screens reset them or check that they carry over.
 */
#include "Controls/Overlays/ShownMessages.h"
#include "Account/Services/LoggedInTestFixture.h"
#include "Platform/UI/UiTestSupport.h"

#include "Base/Lifecycle/LifecycleNames.h"
#include "Base/Network/InternetReachability.h"
#include "Account/Services/AccountBusinessHandler.h"
#include "Account/Services/AccountManager.h"
#include "Core/Setting/SettingManager.h"
#include "Map/Services/Location/KRLocationService.h"
#include "Map/Services/Location/KRUserLocation.h"
#include "Platform/Device/BluetoothCentral.h"
#include "Platform/Device/BluetoothSimulated.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/MessageComposer.h"
#include "Platform/UI/NavigationController.h"
#include "Feedback/FeedbackRoutes.h"
#include "Safety/SafetyRoutes.h"
#include "Safety/Services/Aprs/APRScommunication.h"
#include "Safety/Services/Traffic/AprsMessageManager.h"
#include "Safety/Services/Bluetooth/BlueToothService.h"
#include "Safety/Services/Emergency/EmergencyCardStore.h"
#include "Safety/Services/Emergency/RecordTimeWithSendSOSByNet.h"
#include "Safety/Logic/Emergency/SendSOSLogic.h"
#include "Safety/Services/Emergency/SosAssistObject.h"
#include "Safety/Screens/SOSViews/SendSOSViewController.h"
#include "Safety/Screens/SOSViews/SosButton.h"
#include "support/FakeDesktop.h"
#include "support/TestUtilities.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTimeZone>

using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::waitUntil;

namespace {

// A message composer that keeps what it was handed and answers as told.
class SosRecordingComposer : public platform::MessageComposer::Backend
{
public:
    // Set to false to act as a device without SMS.
    bool canSendText() override { return available; }
    // The completion runs before compose returns, so the screen has its answer within the same
    // call and tests need not wait for an SMS.
    void compose(const QStringList &to, const QString &body, platform::ViewController *,
                 platform::MessageComposer::Completion completion) override
    {
        recipients.append(to);
        bodies.append(body);
        completion(result);
    }

    bool available = true;
    platform::MessageComposer::Result result = platform::MessageComposer::Result::Sent;
    // recipients and bodies each gain one entry per message. Tests clear only bodies between
    // rounds, so read the newest recipients with last().
    QList<QStringList> recipients;
    QStringList bodies;
};

// Every field is filled, which makes the card complete. One contact is flagged verified and the
// other is not, so the tests can show that both receive the SMS.
EmergencyCardProfile sosCompleteCard()
{
    return {QStringLiteral("王五"), QStringLiteral("13900000000"), QDateTime::fromSecsSinceEpoch(631123392, QTimeZone::utc()),
            QStringLiteral("A型"), QStringLiteral("甲,13800000001,1;乙,13800000002,0")};
}

} // namespace

// The logged-in user 42 at a fixed place, the help service on the loopback server, a recording
// message composer, and, when asked, a simulated hand microphone linked to this phone.
class SendSOSScreenTest : public LoggedInTest, protected ui_testing::ScreenStack
{
protected:
    void SetUp() override
    {
        LoggedInTest::SetUp();
        platform::Animation::setEnabled(false);
        // Ownership is shared with the composer service, so the records stay readable after the
        // backend has been replaced.
        composer = std::make_shared<SosRecordingComposer>();
        platform::MessageComposer::setBackend(composer);
        // The status is looked up through this at every query, so a test switches the network
        // simply by assigning to network.
        InternetReachability::setStatusOverride([this] { return network; });
        platform::BluetoothCentral::setFactory([](const platform::BluetoothCentral::Options &options) {
            return std::make_unique<platform::SimulatedBluetoothCentral>(options);
        });
        // The base ends in a slash and the call name is appended to it, which gives the
        // /help/newHelpCall routed below.
        SosAssistObject::setHelpServiceBaseUrl(server().url(QStringLiteral("/help/")));
        server().route("GET", QStringLiteral("/help/newHelpCall"), [this](const HttpRequestRecord &) {
            return HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), helpCode}, {QStringLiteral("errMsg"), helpMessage}});
        });
        SafetyRoutes::install();
        // These two routes lead to other screens; here they only count. The hand microphone's
        // counter is installed after SafetyRoutes::install() so that it is the one in force.
        FeedbackRoutes::shared().openOutdoorClassroom.install([this](platform::ViewController *, const QString &) { ++classrooms; });
        SafetyRoutes::shared().openHandMicrophone.install([this](platform::ViewController *) { ++handMicrophones; });
        // Latitude 30.5, longitude 120.25: both are exact in binary, so they can be compared
        // without rounding trouble.
        KRLocationService::sharedService().userLocation()->setLocation(platform::Location(30.5, 120.25));
        auto &centre = platform::NotificationCenter::defaultCenter();
        // The two observers play the part of the radio help sender: they note the help number or
        // the stop and set shouldSendHelp to match, which is the state the screen sees afterwards.
        observers.append(centre.observe<SendSOSMessageToOthersWithMicNote>([this](const SendSOSMessageToOthersWithMicNote &note) {
            micStarts.append(note.helpID);
            SettingManager::defaultManager().setShouldSendHelp(true);
        }));
        observers.append(centre.addObserver(kCancelSendSOSMessageToOthersWithMicNotification, nullptr, [this](const platform::Notification &) {
            ++micStops;
            SettingManager::defaultManager().setShouldSendHelp(false);
        }));
        showScreenStack();
    }

    void TearDown() override
    {
        closeScreenStack();
        for (const platform::ObserverToken token : observers)
            platform::NotificationCenter::defaultCenter().removeObserver(token);
        InternetReachability::setStatusOverride({});
        platform::MessageComposer::setBackend(nullptr);
        platform::BluetoothCentral::setFactory({});
        platform::Animation::setEnabled(true);
        LoggedInTest::TearDown();
    }

    // Runs several rounds because handling one event may queue another; it does not wait for time
    // to pass.
    static void pump()
    {
        for (int i = 0; i < 12; ++i)
            QCoreApplication::processEvents();
    }

    // The link with a simulated handset found, connected and verified.
    void linkHandMicrophone()
    {
        // The simulated device joins the shared medium before the scan begins, so that the scan
        // can find it.
        platform::SimulatedHandMicrophone *device = platform::SimulatedRadioMedium::shared().addDevice(QStringLiteral("HM-1"));
        APRScommunication &link = APRScommunication::sharedInstance();
        link.startService();
        pump();
        BlueToothService &service = BlueToothService::sharedInstance();
        ASSERT_TRUE(service.scanPeripheralsWithDuration(3));
        pump();
        // The medium is shared, so the device is picked by its identifier instead of taking the
        // first one found.
        for (platform::BluetoothPeripheral *peripheral : service.detectedPeripherals()) {
            if (peripheral->identifier() == device->identifier())
                service.connectToPeripheral(peripheral);
        }
        pump();
        // A failed ASSERT leaves only this helper, not the calling test, and it needs a function
        // returning void.
        ASSERT_EQ(link.channelState(), APRScommunication::kChannelConnected);
    }

    // Goes through the route as the app does; null means that another kind of screen is on top.
    SendSOSViewController *open()
    {
        SafetyRoutes::shared().openSendSOS(root);
        QApplication::processEvents();
        return dynamic_cast<SendSOSViewController *>(navigation->topViewController());
    }

    // Counts the calls recorded since the last clearRequests().
    int helpCalls() { return int(server().requestsTo(QStringLiteral("/help/newHelpCall")).size()); }
    // Waits for at least this many calls, so a surplus call ends the wait too; a test that cares
    // compares the exact count afterwards.
    bool waitForHelpCalls(int count)
    {
        return waitUntil([&] {
            QApplication::processEvents();
            return helpCalls() >= count;
        });
    }
    // A screen on a stack presents through its navigation controller.
    platform::AlertController *shownSheet(SendSOSViewController *screen) const
    {
        platform::ViewController *shown = screen->presentedViewController() ? screen->presentedViewController()
                                                                            : navigation->presentedViewController();
        // Gives null both when nothing is presented and when something other than an alert is.
        return dynamic_cast<platform::AlertController *>(shown);
    }

    std::shared_ptr<SosRecordingComposer> composer;
    InternetReachability::Status network = InternetReachability::ReachableViaWiFi;
    int helpCode = 0;
    QString helpMessage;
    int classrooms = 0;
    int handMicrophones = 0;
    // The help numbers the radio help was started with, one entry per start.
    QList<qint64> micStarts;
    int micStops = 0;
    QList<platform::ObserverToken> observers;
};

// Runs six combinations of card, network and link through one tap each. The network call needs
// card and network, the radio help needs the link, and the SMS goes along with either of them if
// there is a card. If neither can start, the sheet appears, even with a complete card.
TEST_F(SendSOSScreenTest, OneTapChoosesThePathsByCardNetworkAndLink)
{
    struct PathCase
    {
        bool card, net, mic;
        int helpCalls, sms, micStarts;
        bool sheet;
        const char *why;
    };
    const PathCase cases[] = {
        {true, true, true, 1, 1, 1, false, "all three: network call, radio help with the same number, SMS"},
        {true, false, true, 0, 1, 1, false, "no network: radio help and SMS"},
        {false, true, true, 0, 0, 1, false, "no card: radio help only"},
        {true, true, false, 1, 1, 0, false, "no link: network call and SMS"},
        {true, false, false, 0, 0, 0, true, "neither: the connect-or-SMS sheet"},
        {false, false, false, 0, 0, 0, true, "no card, no link: the sheet"},
    };
    // The link is built once and kept for the first three rows, then stopped at the fourth. Rows
    // that need it are grouped together, so it is not set up again for each.
    bool linked = false;
    for (const PathCase &c : cases) {
        SCOPED_TRACE(c.why);
        // An empty profile is stored for the rows without a card; otherwise the card from the row
        // before would still count.
        ASSERT_TRUE(EmergencyCardStore::saveLoggedInProfile(c.card ? sosCompleteCard() : EmergencyCardProfile{}));
        network = c.net ? InternetReachability::ReachableViaWiFi : InternetReachability::NotReachable;
        if (c.mic && !linked) {
            linkHandMicrophone();
            linked = true;
        } else if (!c.mic && linked) {
            APRScommunication::sharedInstance().stopService();
            pump();
            linked = false;
        }
        // Both states outlive the screen. A cool-down left from the first row would keep the
        // button disabled in the second, and a radio help still marked as running would change
        // what a tap does.
        SettingManager::defaultManager().setShouldSendHelp(false);
        RecordTimeWithSendSOSByNet::sharedInstance().stopCountDownNextSendSOSByNetTime();
        server().clearRequests();
        composer->bodies.clear();
        micStarts.clear();

        SendSOSViewController *screen = open();
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->hasRescueMessage(), c.card);
        EXPECT_EQ(screen->hasMic(), c.mic);
        screen->sosButton()->click();
        // Only rows that expect a call wait for it. The cool-down starts after the reply has been
        // handled, so waiting for it as well makes sure that the label is up to date.
        if (c.helpCalls) {
            ASSERT_TRUE(waitForHelpCalls(c.helpCalls));
            ASSERT_TRUE(waitUntil([] {
                QApplication::processEvents();
                return RecordTimeWithSendSOSByNet::sharedInstance().isCountingDown();
            }));
        }
        pump();
        // waitForHelpCalls accepts more calls than asked for, so the exact count is checked here,
        // including the rows that must send none.
        EXPECT_EQ(helpCalls(), c.helpCalls);
        EXPECT_EQ(composer->bodies.size(), c.sms);
        EXPECT_EQ(micStarts.size(), c.micStarts);
        EXPECT_EQ(shownSheet(screen) != nullptr, c.sheet);
        if (c.helpCalls) {
            const HttpRequestRecord call = server().requestsTo(QStringLiteral("/help/newHelpCall")).first();
            // A missing number would be read as 0 and fail against the screen's own.
            EXPECT_EQ(call.queryValue(QStringLiteral("number")).value_or(QString()).toLongLong(), screen->netMessageNum());
            EXPECT_EQ(call.queryValue(QStringLiteral("userId")), QStringLiteral("42"));
            EXPECT_FALSE(call.queryValue(QStringLiteral("authCode")).has_value()) << "the session stays out of the URL";
            // The full ten minutes still show because no heartbeat has been posted yet; the
            // cool-down counts heartbeats.
            EXPECT_TRUE(screen->topMessageLabel()->text().startsWith(QStringLiteral("呼救成功！ 10分00秒")));
            if (c.micStarts) {
                EXPECT_EQ(micStarts.first(), screen->netMessageNum()) << "one help, one number";
            }
        }
        if (c.sms) {
            // Taken from the last entry because recipients keeps those of earlier rows. The second
            // contact is not verified but gets the message all the same.
            EXPECT_EQ(composer->recipients.last(), (QStringList{QStringLiteral("13800000001"), QStringLiteral("13800000002")}));
        }
        // Applies to the third row alone, which is why micStops can be compared with 1 although it
        // is never reset.
        if (!c.card && c.mic) {
            EXPECT_TRUE(screen->sosButton()->isSelected());
            EXPECT_EQ(screen->sosButton()->titleForState(true), QStringLiteral("取消呼救"));
            screen->sosButton()->click();
            EXPECT_EQ(micStops, 1) << "the second tap stops the radio help";
            EXPECT_EQ(screen->commenButton()->currentTitle(), QStringLiteral("填写救援信息卡"));
        }
        if (c.card && c.net && c.mic)
            testing_support::renderToPng(*window, QStringLiteral("Safety/SendSOSViewController-sent"));
        // The sheet is dismissed before the pop, so that nothing presented remains to be mistaken
        // for the next row's sheet.
        if (platform::AlertController *sheet = shownSheet(screen)) {
            EXPECT_EQ(sheet->actions().size(), 3);
            sheet->dismissViewController(false);
            pump();
        }
        navigation->popToRootViewController(false);
        pump();
    }
}

// A refused call shows the server's message, leaves the button usable and starts no cool-down. The
// second tap then repeats the call for the same help.
TEST_F(SendSOSScreenTest, AFailedCallSaysSoAndCanBeTriedAgain)
{
    ASSERT_TRUE(EmergencyCardStore::saveLoggedInProfile(sosCompleteCard()));
    helpCode = 7;
    helpMessage = QStringLiteral("服务繁忙");
    SendSOSViewController *screen = open();
    ASSERT_TRUE(screen);
    screen->sosButton()->click();
    ASSERT_TRUE(waitForHelpCalls(1));
    // The request is recorded before its reply is handled, so the failure text is awaited
    // separately.
    ASSERT_TRUE(waitUntil([&] {
        QApplication::processEvents();
        return screen->topMessageLabel()->text() == QStringLiteral("网络呼救失败");
    }));
    EXPECT_EQ(testing_support::lastShownMessage(screen->view()), QStringLiteral("服务繁忙"));
    EXPECT_TRUE(screen->sosButton()->isEnabled()) << "a failed call re-enables the SOS button";
    EXPECT_FALSE(RecordTimeWithSendSOSByNet::sharedInstance().isCountingDown());

    helpCode = 0;
    // Read before the second tap, so that the comparison would reveal a new number being made for
    // the retry.
    const qint64 number = screen->netMessageNum();
    screen->sosButton()->click();
    // The failed call was not cleared, so the retry is the second request.
    ASSERT_TRUE(waitForHelpCalls(2));
    EXPECT_EQ(server().requestsTo(QStringLiteral("/help/newHelpCall")).last().queryValue(QStringLiteral("number")),
              QString::number(number))
        << "the screen's help keeps its number";
}

// The cool-down is 600 heartbeats long and belongs to a shared object. It must survive closing the
// screen, run out on the exact beat and be dropped when it belongs to a different user.
TEST_F(SendSOSScreenTest, TheCoolDownCountsHeartbeatsAndBelongsToItsUser)
{
    ASSERT_TRUE(EmergencyCardStore::saveLoggedInProfile(sosCompleteCard()));
    SendSOSViewController *screen = open();
    ASSERT_TRUE(screen);
    screen->sosButton()->click();
    ASSERT_TRUE(waitUntil([&] {
        QApplication::processEvents();
        return RecordTimeWithSendSOSByNet::sharedInstance().isCountingDown();
    }));
    // 600 - 599 leaves one second, shown as 00分01秒; posting the beats by hand spares the test ten
    // real minutes.
    for (int tick = 0; tick < 599; ++tick)
        platform::NotificationCenter::defaultCenter().post(kHeartBeatNote);
    EXPECT_EQ(screen->topMessageLabel()->text(), QStringLiteral("呼救成功！ 00分01秒后可重新呼救"));
    EXPECT_FALSE(screen->sosButton()->isEnabled());
    navigation->popToRootViewController(false);
    pump();

    SendSOSViewController *again = open();
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->sosButton()->isEnabled()) << "closing the screen does not stop the count";
    // The 600th beat, received by the second screen: the button comes back and the text goes away.
    platform::NotificationCenter::defaultCenter().post(kHeartBeatNote);
    EXPECT_TRUE(again->sosButton()->isEnabled());
    EXPECT_TRUE(again->topMessageLabel()->text().isEmpty());
    // The check that the count has stopped comes one beat after the button was enabled.
    platform::NotificationCenter::defaultCenter().post(kHeartBeatNote);
    EXPECT_FALSE(RecordTimeWithSendSOSByNet::sharedInstance().isCountingDown());

    // The count is started first and then given uid 7, so the next screen finds a running
    // cool-down that is not the logged-in user's.
    RecordTimeWithSendSOSByNet::sharedInstance().startCountDownNextSendSOSByNetTime();
    RecordTimeWithSendSOSByNet::sharedInstance().setUid(7);
    navigation->popToRootViewController(false);
    pump();
    // Opening the screen is the step that clears the foreign count and takes over the uid, so the
    // returned screen itself is not needed.
    ASSERT_TRUE(open());
    EXPECT_FALSE(RecordTimeWithSendSOSByNet::sharedInstance().isCountingDown()) << "another user's cool-down is cleared";
    EXPECT_EQ(RecordTimeWithSendSOSByNet::sharedInstance().uid(), kMe);
}

// Here the radio help was started before the screen opened. A tap on SOS must then add the network
// call under the existing number, unlike the second tap in the path test, which cancels.
TEST_F(SendSOSScreenTest, RunningRadioHelpKeepsItsNumberAndAFirstTapDoesNotStopIt)
{
    ASSERT_TRUE(EmergencyCardStore::saveLoggedInProfile(sosCompleteCard()));
    linkHandMicrophone();
    // The stored number and shouldSendHelp together describe radio help in progress; both are set
    // before the screen opens, because it takes them up at that point.
    SendSOSLogic::setStoredHelpID(platform::UserDefaults::standardUserDefaults(), 1767225600123042LL);
    SettingManager::defaultManager().setShouldSendHelp(true);
    SendSOSViewController *screen = open();
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->rightButton()->isSelected());
    EXPECT_FALSE(screen->tapSOSButtonFirst());
    testing_support::renderToPng(*window, QStringLiteral("Safety/SendSOSViewController-radioHelp"));
    screen->sosButton()->click();
    ASSERT_TRUE(waitForHelpCalls(1));
    EXPECT_EQ(micStops, 0) << "the running radio help goes on";
    // The call carries the stored number, so network and radio help can be recognised as one.
    EXPECT_EQ(server().requestsTo(QStringLiteral("/help/newHelpCall")).first().queryValue(QStringLiteral("number")),
              QStringLiteral("1767225600123042"));
    // The right button is the one that ends the radio help; the stored number goes back to 0, so a
    // later help does not take it up again.
    screen->rightButton()->click();
    EXPECT_EQ(micStops, 1);
    EXPECT_EQ(SendSOSLogic::storedHelpID(platform::UserDefaults::standardUserDefaults()), 0);
}

// The same button serves two purposes: without a card it opens the card, with one it leads to the
// outdoor classroom. Its title must change as soon as the card is saved.
TEST_F(SendSOSScreenTest, WithoutACardTheCardRowOpensTheCardAndASaveCountsAtOnce)
{
    network = InternetReachability::NotReachable;
    SendSOSViewController *screen = open();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->topMessageLabel()->text(), QStringLiteral("网络连接异常，可通过驰岚手麦呼救"));
    EXPECT_EQ(screen->commenButton()->currentTitle(), QStringLiteral("填写救援信息卡"));
    EXPECT_EQ(screen->midleMessageLabel()->text(), QStringLiteral("您还没有填写救援信息卡，只能通过驰岚手麦向周边的人求救"));
    testing_support::renderToPng(*window, QStringLiteral("Safety/SendSOSViewController-noCard"));
    screen->commenButton()->click();
    pump();
    ASSERT_NE(navigation->topViewController(), screen) << "the card is pushed";
    ASSERT_TRUE(EmergencyCardStore::saveLoggedInProfile(sosCompleteCard()));
    // Called directly while the card still lies on top, so the covered screen has to read the
    // stored card again without being reopened.
    screen->didSaveEmergencyCar();
    EXPECT_TRUE(screen->hasRescueMessage());
    EXPECT_EQ(screen->commenButton()->currentTitle(), QStringLiteral("进入户外课堂"));
    // Ends in the counter installed by SetUp, since the real classroom screen is not opened here.
    screen->commenButton()->click();
    EXPECT_EQ(classrooms, 1);

    // With no SMS available the screen must say so and hand nothing to the composer.
    composer->available = false;
    screen->sendSOSWithPhoneMessage();
    EXPECT_EQ(testing_support::lastShownMessage(screen->view()), QStringLiteral("设备没有短信功能"));
    EXPECT_TRUE(composer->bodies.isEmpty());
}

// The desktop's own composer: the SMS goes only where a program for sms: links is installed,
// and handing it over is not reported as sent.
TEST_F(SendSOSScreenTest, TheDesktopSendsTheSmsOnlyThroughAnInstalledProgramAndClaimsNoSuccess)
{
    ASSERT_TRUE(EmergencyCardStore::saveLoggedInProfile(sosCompleteCard()));
    // Clearing the recording backend brings the desktop's own composer back into use.
    platform::MessageComposer::setBackend(nullptr);
    testing_support::FakeDesktop desktop;
    QList<QUrl> opened;
    // Keeps the link and reports success, so no real program is started during the test.
    platform::Application::sharedApplication().setExternalURLOpener([&opened](const QUrl &url) {
        opened.append(url);
        return true;
    });
    SendSOSViewController *screen = open();
    ASSERT_TRUE(screen);
    // No handler for sms: has been installed yet, so the attempt ends in a message and no link is
    // opened.
    screen->sendSOSWithPhoneMessage();
    EXPECT_EQ(testing_support::lastShownMessage(screen->view()), QStringLiteral("设备没有短信功能"));
    EXPECT_TRUE(opened.isEmpty());

    ASSERT_TRUE(desktop.installHandlerFor(QStringLiteral("sms")));
    screen->sendSOSWithPhoneMessage();
    pump();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first().scheme(), QStringLiteral("sms"));
    EXPECT_TRUE(opened.first().path().contains(QStringLiteral("13800000001")));
    EXPECT_NE(testing_support::lastShownMessage(screen->view()), QStringLiteral("发送成功"));
    // The opener refers to the local list, so it is removed before that list goes out of scope.
    platform::Application::sharedApplication().setExternalURLOpener({});
}

// Whether the card is complete is the user's record's to say: the server's profile fills it,
// also when the card screen was never opened on this device.
TEST_F(SendSOSScreenTest, TheCardIsJudgedFromTheUsersRecordAsTheServersProfileFillsIt)
{
    // The route shares this map and copies it into each reply, so inserting fields later changes
    // the answer without a new route.
    const auto profile = std::make_shared<QVariantMap>(
        QVariantMap{{QStringLiteral("userId"), kMe}, {QStringLiteral("userName"), QStringLiteral("walker")}});
    server().route("*", QStringLiteral("/queryUserInfo"), [profile](const HttpRequestRecord &) {
        return HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), 0}, {QStringLiteral("userInfo"), *profile}});
    });
    SendSOSViewController *screen = open();
    ASSERT_TRUE(screen);
    EXPECT_FALSE(screen->hasRescueMessage());
    // hasEmergencyCard() turns true even though the profile brings no card values: it tells that
    // the record has taken over the card fields, while hasRescueMessage() asks whether they are
    // complete.
    ASSERT_TRUE(waitUntil([&] {
        QApplication::processEvents();
        return AccountManager::loggedInUserInfo()->hasEmergencyCard();
    })) << "a record that never held the card takes the server's";
    EXPECT_EQ(server().requestsTo(QStringLiteral("/queryUserInfo")).size(), 1);
    EXPECT_FALSE(screen->hasRescueMessage()) << "a profile without the card leaves it incomplete";
    navigation->popToRootViewController(false);
    pump();

    // Completes the profile on the server only; nothing is written through the card store in this
    // test.
    profile->insert(QStringLiteral("realName"), QStringLiteral("王五"));
    profile->insert(QStringLiteral("phone"), QStringLiteral("13900000000"));
    profile->insert(QStringLiteral("birthday"), qint64(631123392000));
    profile->insert(QStringLiteral("bloodType"), QStringLiteral("A型"));
    profile->insert(QStringLiteral("emergencyContactsNew"), QStringLiteral("甲,13800000001,1"));
    // What start-up does for the logged-in user.
    AccountBusinessHandler::refreshAccountUserInfo();
    ASSERT_TRUE(waitUntil([] {
        QApplication::processEvents();
        return !AccountManager::loggedInUserInfo()->emergencyContactsNew.isEmpty();
    }));
    // Drops the earlier profile requests, so the final check sees only what the second opening
    // causes.
    server().clearRequests();
    screen = open();
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->hasRescueMessage());
    EXPECT_EQ(screen->commenButton()->currentTitle(), QStringLiteral("进入户外课堂"));
    EXPECT_FALSE(QFile::exists(EmergencyCardStore::filePathForUser(kMe))) << "no card file was needed";
    // Gives a profile request the chance to go out before its absence is checked.
    pump();
    EXPECT_TRUE(server().requestsTo(QStringLiteral("/queryUserInfo")).isEmpty()) << "a record with the card asks nothing";
}

// Help without a fix goes out at once without a position: the call carries no latitude and
// longitude and the SMS says the position is not known; 0,0 is never sent as a place.
TEST_F(SendSOSScreenTest, WithoutAFixHelpGoesOutWithoutAPositionAndNeverAsZeroZero)
{
    ASSERT_TRUE(EmergencyCardStore::saveLoggedInProfile(sosCompleteCard()));
    struct FixCase
    {
        std::optional<platform::Location> fix;
        bool named;
        const char *why;
    };
    // 0,0 is treated like no fix at all, so the first two rows must give the same call and the
    // same SMS. Only the third may name a place.
    const FixCase cases[] = {
        {std::nullopt, false, "no fix yet"},
        {platform::Location(0, 0), false, "the empty 0,0"},
        {platform::Location(30.5, 120.25), true, "a real fix"},
    };
    for (const FixCase &c : cases) {
        SCOPED_TRACE(c.why);
        // Replaces the position set by SetUp; an empty optional removes it.
        KRLocationService::sharedService().userLocation()->setLocation(c.fix);
        // The row before has started a cool-down, which would leave the button disabled.
        RecordTimeWithSendSOSByNet::sharedInstance().stopCountDownNextSendSOSByNetTime();
        server().clearRequests();
        composer->bodies.clear();
        SendSOSViewController *screen = open();
        ASSERT_TRUE(screen);
        screen->sosButton()->click();
        ASSERT_TRUE(waitForHelpCalls(1));
        const HttpRequestRecord call = server().requestsTo(QStringLiteral("/help/newHelpCall")).first();
        ASSERT_EQ(composer->bodies.size(), 1);
        const QString body = composer->bodies.first();
        if (c.named) {
            // A missing parameter is read as 0 and fails against 30.5, so no separate check for
            // its presence is needed.
            EXPECT_DOUBLE_EQ(call.queryValue(QStringLiteral("latitude")).value_or(QString()).toDouble(), 30.5);
            EXPECT_DOUBLE_EQ(call.queryValue(QStringLiteral("longitude")).value_or(QString()).toDouble(), 120.25);
            // The SMS names longitude before latitude and writes both with six decimals.
            EXPECT_TRUE(body.contains(QStringLiteral("lng=120.250000&lat=30.500000")));
        } else {
            // The parameters must be absent altogether; an empty or zero value would not do.
            EXPECT_FALSE(call.queryValue(QStringLiteral("latitude")).has_value());
            EXPECT_FALSE(call.queryValue(QStringLiteral("longitude")).has_value());
            EXPECT_EQ(call.queryValue(QStringLiteral("number")), QString::number(screen->netMessageNum()));
            EXPECT_EQ(body, QStringLiteral("【维克萨途岚宝】我是王五，遇到紧急情况，请赶快前来救援，暂时无法获取我的位置"));
            EXPECT_EQ(screen->coordinatesLabel()->text(), QStringLiteral("正在获取您的位置…"));
        }
        // The row waits until the reply has been handled. Otherwise it could arrive during the
        // next row and start a cool-down after that row's reset.
        ASSERT_TRUE(waitUntil([] {
            QApplication::processEvents();
            return RecordTimeWithSendSOSByNet::sharedInstance().isCountingDown();
        }));
        navigation->popToRootViewController(false);
        pump();
    }
}
