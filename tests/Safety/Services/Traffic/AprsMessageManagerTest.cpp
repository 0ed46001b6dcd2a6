/*
 * Drives AprsMessageManager from both ends of a simulated radio link and checks what it sends,
 * stores and announces. Outgoing packets are read back from the bytes transmitted by our simulated
 * handset. Incoming ones are written into the other handset, or passed straight to
 * receiveAprsData(), and show up as notifications, stored records or message deliveries. Time is
 * simulated: tests post heartbeats and move the clock themselves, so intervals of many minutes
 * pass without waiting. The managers are shared instances, so the fixture sets the clock and
 * observers before it starts the service, and a test calls linkPhones() before it looks at the
 * sent packets.
 */
#include "Safety/Services/Traffic/AprsMessageManager.h"

#include "Account/Services/LoggedInTestFixture.h"
#include "Base/Lifecycle/LifecycleNames.h"
#include "Account/Services/AccountManager.h"
#include "Core/Setting/SettingManager.h"
#include "Map/Services/Location/KRLocationService.h"
#include "Map/Services/Location/KRUserLocation.h"
#include "Messaging/Services/Messages/KorvaIMMessage.h"
#include "Messaging/Services/Messages/MessageHandler.h"
#include "Messaging/Services/Store/ContactMananger.h"
#include "Messaging/Services/Teams/KorvaIMTeamInfo.h"
#include "Messaging/Services/Teams/TeamBusinessHandler.h"
#include "Platform/Device/BluetoothSimulated.h"
#include "Platform/Device/DeviceModel.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Shared.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/Application.h"
#include "Safety/Services/Aprs/APRScommunication.h"
#include "Safety/Services/Aprs/VelmoraTeamDataManager.h"
#include "Safety/Logic/Emergency/SendSOSLogic.h"
#include "Safety/Services/Bluetooth/BlueToothService.h"
#include "Safety/Services/Traffic/TeamAprsPositionHandler.h"

#include <QCoreApplication>

namespace {

using platform::SimulatedHandMicrophone;
using platform::SimulatedRadioMedium;

// The fixture sets the clock to this moment, so expected times can be worked out exactly. UTC
// keeps them independent of the machine's time zone.
QDateTime start() { return QDateTime(QDate(2026, 5, 1), QTime(10, 0), Qt::UTC); }

// The default time is the fixed start, not the current simulated time, so a fix made after the
// clock has moved still carries the start time. The altitude is below zero on purpose: a test
// checks that -12 survives the trip through a packet.
platform::Location fixAt(double latitude, double longitude, const QDateTime &time = start())
{
    return platform::Location({latitude, longitude}, -12, 5, 0, 0, 1.5, time);
}

QByteArray framed(const AprsData &packet) { return APRScommunication::composePackageDataFromAprs(packet); }

// The last piece may be shorter: 45 bytes at size 20 give 20, 20 and 5. Empty input gives an empty
// list. The size must be above zero, or the loop would not move forward.
QList<QByteArray> chunks(const QByteArray &bytes, int size)
{
    QList<QByteArray> list;
    for (qsizetype at = 0; at < bytes.size(); at += size)
        list.append(bytes.mid(at, size));
    return list;
}

// Collects the help calls that reach message observers. Messages of other types are passed over. A
// type 433 message whose body is not an AprsHelp is added as a null pointer, so it still counts in
// the list size, and readers check the pointer before using it.
class Deliveries : public MessageHandleDelegate
{
public:
    void didReceiveMessage(MessageHandler &, const KorvaIMMessagePtr &message) override
    {
        if (message && message->messageHeader().messageType == 433)
            helps.append(std::dynamic_pointer_cast<AprsHelp>(message->body()));
    }
    QList<std::shared_ptr<AprsHelp>> helps;
};

class AprsMessageManagerTest : public LoggedInTest
{
protected:
    void SetUp() override
    {
        LoggedInTest::SetUp();
        platform::Clock::setNow(start());
        // Has to be in place before a test starts the Bluetooth link, so that the central it gets
        // is the simulated one and no real adapter is needed.
        platform::BluetoothCentral::setFactory([](const platform::BluetoothCentral::Options &options) {
            return std::make_unique<platform::SimulatedBluetoothCentral>(options);
        });
        platform::Application::sharedApplication().setApplicationState(platform::Application::State::Active);
        MessageHandler::sharedInstance().addMessageObserver(m_deliveries);
        auto &center = platform::NotificationCenter::defaultCenter();
        // All four kinds go into one list in order of arrival; posted() later picks them out by
        // type.
        for (const QString &name : {kDidReceiveOnePosAprsDataNote, kDidReceivePosAprsDatasNote, kTeamMemberPosChangeNote,
                                    kMemberPosTransmitFormAprsNote}) {
            center.addObserver(name, nullptr, [this](const platform::Notification &note) {
                // Checked inside the observer because the thread can only be seen while the
                // notification is being delivered.
                EXPECT_TRUE(platform::Dispatch::isMainThread());
                m_posted.append(note);
            });
        }
        // Comes after the observers are registered, so nothing announced during the start is
        // missed. The pump lets work queued by the start finish before the test body runs.
        manager().startService();
        pump();
    }

    void TearDown() override
    {
        MessageHandler::sharedInstance().removeMessageObserver(m_deliveries);
        platform::Clock::resume();
        LoggedInTest::TearDown();
    }

    static AprsMessageManager &manager() { return AprsMessageManager::sharedInstance(); }
    static SettingManager &settings() { return SettingManager::defaultManager(); }
    static std::shared_ptr<ContactMananger> contacts() { return ContactMananger::manager(); }

    // Repeats the pass because handling one event can queue another, and that one a third. The
    // number of rounds is fixed; it does not wait for the queue to become empty, and it does not
    // move the simulated clock.
    static void pump()
    {
        for (int i = 0; i < 12; ++i)
            QCoreApplication::processEvents();
    }
    // Moves the clock in steps of at most half a second and runs events after each, so work that
    // falls due on the way runs near its own time and can schedule more. For example, 1.2 seconds
    // become steps of 0.5, 0.5 and 0.2.
    static void advance(double seconds)
    {
        for (double gone = 0; gone < seconds; gone += 0.5) {
            platform::Clock::advance(std::min(0.5, seconds - gone));
            pump();
        }
    }
    // One tick is one heartbeat followed by one simulated second, so tick(181) covers 181
    // heartbeats and 181 seconds. The manager's intervals are tested in these units.
    static void tick(int count = 1)
    {
        for (int i = 0; i < count; ++i) {
            platform::NotificationCenter::defaultCenter().post(kHeartBeatNote);
            advance(1);
        }
    }
    // Passing an empty optional takes the position away again.
    static void setFix(const std::optional<platform::Location> &fix)
    {
        KRLocationService::sharedService().userLocation()->setLocation(fix);
    }

    // Our phone linked to `mine`, and the other phone's handset `theirs` in range.
    void linkPhones()
    {
        // Both handsets join the same medium, which is what lets one hear the other.
        auto &medium = SimulatedRadioMedium::shared();
        m_mine = medium.addDevice(QStringLiteral("HM-mine"));
        m_theirs = medium.addDevice(QStringLiteral("HM-theirs"));
        APRScommunication &link = APRScommunication::sharedInstance();
        link.startService();
        pump();
        BlueToothService &service = BlueToothService::sharedInstance();
        ASSERT_TRUE(service.scanPeripheralsWithDuration(3));
        pump();
        for (platform::BluetoothPeripheral *peripheral : service.detectedPeripherals()) {
            // Both handsets are in range, so the scan can list both. Picking by identifier makes
            // sure our link goes to m_mine, whose transmissions the tests read.
            if (peripheral->identifier() == m_mine->identifier())
                service.connectToPeripheral(peripheral);
        }
        pump();
        // ASSERT macros return from the function they stand in and so need a void one; the helper
        // therefore hands its results over through the members.
        ASSERT_EQ(link.channelState(), APRScommunication::kChannelConnected);
    }

    // What the other phone hears from ours.
    QList<AprsDataPtr> sentPackets() const
    {
        // Parses the whole transmission history again on each call. Nothing is cleared, so counts
        // in a test are running totals. Needs m_mine, so linkPhones() must have run.
        QList<AprsDataPtr> packets;
        for (const QByteArray &bytes : m_mine->transmittedPackets())
            packets.append(APRScommunication::parseAprsData(bytes));
        return packets;
    }

    // The other phone writes a packet to its handset in 20-byte pieces.
    void theirPhoneSends(const AprsData &packet)
    {
        // The receiving side has to join the pieces again before it can parse a packet. The half
        // second afterwards gives the link time to carry them over.
        for (const QByteArray &chunk : chunks(framed(packet), 20))
            m_theirs->writeFromPhone(chunk);
        advance(0.5);
    }

    template <class Note>
    QList<Note> posted() const
    {
        // as() gives null for a notification of another type, which is skipped. The result covers
        // the whole test so far, in order of arrival.
        QList<Note> found;
        for (const platform::Notification &note : m_posted) {
            if (const Note *typed = note.as<Note>())
                found.append(*typed);
        }
        return found;
    }

    // A member of the stored team with a position of `minutesAgo`.
    static void storeSharingMember(qint64 teamId, qint64 uid, int minutesAgo)
    {
        auto member = std::make_shared<KorvaIMMemberInfo>();
        member->uid = uid;
        member->memberCard = QStringLiteral("m%1").arg(uid);
        member->sharePosition = true;
        const auto store = contacts();
        store->addMemberInfoToDataBase(member, teamId, 0);
        KorvaIMUserPosInfo position;
        position.userID = uid;
        // The latitude is derived from the uid so that members differ: uid 101 is placed at
        // 30.101.
        position.coordinate = {30 + uid / 1000.0, 103};
        // Counted back from the simulated clock, the same one the age limit is tested against: 10
        // minutes ago is 600 seconds before now.
        position.timeStamp = platform::Clock::now().addSecs(-60 * minutesAgo);
        store->saveUserPosInfo(position);
        ASSERT_TRUE(store->save());
    }

    static void storeJoinedTeam(qint64 teamId)
    {
        auto team = std::make_shared<KorvaIMTeamInfo>();
        team->teamID = teamId;
        team->teamName = QStringLiteral("队%1").arg(teamId);
        ASSERT_TRUE(contacts()->saveTeamInfo(team, true));
    }

    // Kept as a member because TearDown must hand the same object back to remove the observer.
    std::shared_ptr<Deliveries> m_deliveries = std::make_shared<Deliveries>();
    QList<platform::Notification> m_posted;
    // Both stay null until linkPhones() sets them. The fixture does not delete them.
    SimulatedHandMicrophone *m_mine = nullptr;
    SimulatedHandMicrophone *m_theirs = nullptr;
};

TEST_F(AprsMessageManagerTest, TwoPhonesExchangePositions)
{
    // The spaces around the name are deliberate: the packet is expected to carry "Lin", trimmed.
    account_testing::markLoggedIn(kMe, QStringLiteral("0a0b"), QStringLiteral(" Lin "));
    linkPhones();
    setFix(fixAt(30.5, 103.25));
    settings().setAllowTemporaryTeam(true);
    TeamBusinessHandler::sharedInstance().setSharePosTeamIds({77, TemporaryTeamId});
    settings().setSendTimeInterval(60);

    // Switched off: nothing on the heartbeat; the talk button still sends at once.
    tick(3);
    EXPECT_TRUE(sentPackets().isEmpty());
    m_mine->pressTalk();
    advance(2);
    ASSERT_EQ(sentPackets().size(), 1);

    settings().setAutoSendPos(true);
    // The three ticks above may have moved the counter, and zero makes the tick numbers below
    // exact. With an interval of 60 the first packet leaves on tick 61 and the next ones 60 ticks
    // apart, so 181 ticks give three.
    manager().posTimecounter = 0;
    tick(181);
    const QList<AprsDataPtr> sent = sentPackets();
    ASSERT_EQ(sent.size(), 4); // the talk, then ticks 61, 121 and 181
    const auto mine = std::dynamic_pointer_cast<AprsPosition>(sent.last());
    ASSERT_TRUE(mine);
    EXPECT_EQ(mine->senderId, kMe);
    EXPECT_EQ(mine->nickName, QStringLiteral("Lin"));
    EXPECT_EQ(mine->extType, 2);
    EXPECT_EQ(mine->groupIDs, (QList<qint64>{77, TemporaryTeamId}));
    ASSERT_EQ(mine->positions.size(), 1);
    // The small tolerances leave room for rounding in the packet format; 1e-5 degrees of latitude
    // is about one metre.
    EXPECT_NEAR(mine->positions.first().coordinate().latitude, 30.5, 1e-5);
    EXPECT_NEAR(mine->positions.first().altitude(), -12, 1);
    // Four, because the packet sent by the talk button is recorded just like the three timed ones.
    EXPECT_EQ(VelmoraTeamDataManager::getSendAprsDataInDBInRange({}).size(), 4);

    // Theirs, naming no team: heard as a member of the temporary team, stored without any
    // user record, so a made-up uid changes nobody's profile.
    AprsPosition theirs;
    // groupIDs stays empty here. The receiver is expected to fill in the temporary team, which the
    // settings above allow.
    theirs.senderId = 5005;
    theirs.nickName = QStringLiteral("Wu");
    theirs.positions = {fixAt(31, 104)};
    theirPhoneSends(theirs);
    const QList<DidReceiveOnePosAprsDataNote> one = posted<DidReceiveOnePosAprsDataNote>();
    ASSERT_EQ(one.size(), 1);
    const KorvaIMUserPosInfo info = one.first().position;
    EXPECT_EQ(info.userID, 5005);
    EXPECT_EQ(info.nickName, QStringLiteral("Wu"));
    EXPECT_NEAR(info.coordinate.latitude, 31, 1e-5);
    EXPECT_EQ(one.first().groupIDs, (QList<qint64>{TemporaryTeamId}));
    const KorvaIMMemberInfoPtr member = contacts()->memberInfoOfID(5005, TemporaryTeamId, 0);
    ASSERT_TRUE(member);
    EXPECT_EQ(member->displayName(), QStringLiteral("Wu"));
    EXPECT_TRUE(member->sharePosition);
    EXPECT_FALSE(contacts()->userInfoByUserId(5005));
    ASSERT_TRUE(contacts()->userPosInfoWithUserId(5005));
}

TEST_F(AprsMessageManagerTest, HelpCallRepeatsUntilCancelled)
{
    linkPhones();
    // Larger than a 32-bit integer can hold, so a number cut short anywhere on the way would fail
    // the comparison below.
    const qint64 helpID = 8'000'000'000'123LL;
    // As the SOS screen posts it: the call in the user info.
    platform::NotificationCenter::defaultCenter().post(SendSOSMessageToOthersWithMicNote{helpID, true});
    advance(0.5);
    // No fix yet: the call is on, but no packet can say where.
    EXPECT_TRUE(settings().shouldSendHelp());
    EXPECT_TRUE(sentPackets().isEmpty());

    setFix(fixAt(30.5, 103.25));
    // The call repeats every 300 seconds, so 301 ticks hold one packet and 300 more add the
    // second.
    tick(301);
    ASSERT_EQ(sentPackets().size(), 1);
    const auto help = std::dynamic_pointer_cast<AprsHelp>(sentPackets().first());
    ASSERT_TRUE(help);
    EXPECT_EQ(help->helpID, helpID);
    EXPECT_TRUE(help->needFoward);
    EXPECT_EQ(help->senderId, kMe);
    EXPECT_EQ(help->extType, 0);
    // Help packets are not kept as sent records.
    EXPECT_TRUE(VelmoraTeamDataManager::getSendAprsDataInDBInRange({}).isEmpty());

    tick(300);
    EXPECT_EQ(sentPackets().size(), 2);
    platform::NotificationCenter::defaultCenter().post(kCancelSendSOSMessageToOthersWithMicNotification);
    pump();
    EXPECT_FALSE(settings().shouldSendHelp());
    // Long enough for another repeat, so an unchanged count shows that the cancel really stopped
    // the call.
    tick(301);
    EXPECT_EQ(sentPackets().size(), 2);
}

// Two things outlive the manager: the call's number in the user defaults and the flag in the
// settings. The test sets both directly, drops the manager, and expects the new one to pick up the
// number when it starts. The radio link is a separate shared object and stays connected.
TEST_F(AprsMessageManagerTest, ACallStillRunningAfterARestartKeepsItsNumber)
{
    linkPhones();
    const qint64 helpID = 8'000'000'000'456LL;
    SendSOSLogic::setStoredHelpID(platform::UserDefaults::standardUserDefaults(), helpID);
    settings().setShouldSendHelp(true);
    platform::Shared<AprsMessageManager>::reset(); // the process starts again
    manager().startService();
    setFix(fixAt(30.5, 103.25));
    tick(301);
    ASSERT_FALSE(sentPackets().isEmpty());
    const auto help = std::dynamic_pointer_cast<AprsHelp>(sentPackets().last());
    ASSERT_TRUE(help);
    EXPECT_EQ(help->helpID, helpID) << "not a new call numbered 0";
}

TEST_F(AprsMessageManagerTest, LoadedTeamIsForwardedFiveToAPacket)
{
    linkPhones();
    const qint64 team = 500;
    storeJoinedTeam(team);
    for (qint64 uid = 101; uid <= 112; ++uid)
        storeSharingMember(team, uid, 10);
    storeSharingMember(team, 120, 61); // more than an hour old: not passed on
    TeamBusinessHandler::sharedInstance().storeLoadingTeamId(team);

    // The return value is the number of packets: 12 recent members make 5 + 5 + 2. A thirteenth
    // would still fit into three packets, so the sizes and uids below are what prove the old
    // position was left out.
    EXPECT_EQ(manager().sendFowardPositions(), 3);
    advance(10); // the link paces packets, by their length
    QList<int> sizes;
    QList<qint64> uids;
    for (const AprsDataPtr &packet : sentPackets()) {
        const auto forward = std::dynamic_pointer_cast<AprsFowardUserPosData>(packet);
        ASSERT_TRUE(forward);
        EXPECT_EQ(forward->groupId, team);
        EXPECT_EQ(forward->extType, 1);
        sizes.append(int(forward->fowardPositions.size()));
        for (const AprsUserPositionData &record : forward->fowardPositions)
            uids.append(record.userID);
    }
    EXPECT_EQ(sizes, (QList<int>{5, 5, 2}));
    EXPECT_EQ(uids.size(), 12);
    EXPECT_FALSE(uids.contains(120));

    // Nothing to pass on leaves the counter, so the next tick tries again.
    TeamBusinessHandler::sharedInstance().storeLoadingTeamId(0);
    // Any value other than zero would do; it makes a reset visible.
    manager().fowardTimeCounter = 7;
    EXPECT_EQ(manager().sendFowardPositions(), 0);
    EXPECT_EQ(manager().fowardTimeCounter, 7u);
}

TEST_F(AprsMessageManagerTest, ForwardedPositionsFromTheOtherPhoneReachTheMap)
{
    linkPhones();
    // Five members, one of whose ids holds CR LF bytes; two packets in one notification.
    AprsFowardUserPosData forward;
    forward.senderId = 6006;
    forward.groupId = 0;
    // The second id is seven bytes alternating 0D and 0A. A receiver that took CR LF for the end
    // of a packet would cut this one in the middle.
    for (qint64 uid : {201LL, 0x0D0A0D0A0D0A0DLL, 203LL, 204LL, 205LL})
        forward.fowardPositions.append({uid, QStringLiteral("u%1").arg(uid % 1000), fixAt(29, 102)});
    AprsText text;
    text.senderId = 6006;
    text.text = QStringLiteral("走了");

    // The order matters: deliveries are held before the first packet is written and released only
    // after the second, with the value size changed in between, so both arrive together and the
    // receiver must find the border itself.
    m_mine->holdDeliveries(true);
    theirPhoneSends(forward);
    theirPhoneSends(text);
    m_mine->setNotificationValueSize(0);
    m_mine->holdDeliveries(false);
    pump();

    const QList<DidReceivePosAprsDatasNote> forwarded = posted<DidReceivePosAprsDatasNote>();
    ASSERT_EQ(forwarded.size(), 1);
    EXPECT_EQ(forwarded.first().groupID, 0);
    EXPECT_EQ(forwarded.first().positions.size(), 5);
    const QList<MemberPosTransmitFormAprsNote> drawn = posted<MemberPosTransmitFormAprsNote>();
    ASSERT_EQ(drawn.size(), 1);
    const QList<KorvaIMUserPosInfo> positions = drawn.first().positions;
    ASSERT_EQ(positions.size(), 5);
    EXPECT_EQ(positions.at(1).userID, 0x0D0A0D0A0D0A0DLL);
    // Group 0 goes to the map only; the text is kept.
    EXPECT_FALSE(contacts()->userPosInfoWithUserId(201));
    EXPECT_EQ(VelmoraTeamDataManager::getReceivedAprsDataInDBInRange({}, AprsData::kText).size(), 1);
}

TEST_F(AprsMessageManagerTest, ReceivedHelpIsOneRecordAndAlertsAreLimitedPerSender)
{
    // Builds a new object for each call, so repeats can only be recognised by their content, not
    // by a shared pointer.
    auto help = [](qint64 sender, qint64 helpID) {
        auto packet = std::make_shared<AprsHelp>();
        packet->senderId = sender;
        packet->helpID = helpID;
        packet->positions = {fixAt(30, 103)};
        packet->time = platform::Clock::now();
        packet->isReceivedMessage = true;
        return packet;
    };
    // The same call three times, as a handset repeats it: one record, three alerts of it.
    for (int i = 0; i < 3; ++i) {
        manager().receiveAprsData(help(9, 4444));
        // Moves past the alert interval, so the limit per sender does not hold back the next
        // repeat.
        platform::Clock::advance(AprsMessageManager::kAlertIntervalSeconds + 1);
    }
    ASSERT_EQ(m_deliveries->helps.size(), 3);
    EXPECT_EQ(VelmoraTeamDataManager::getReceivedAprsDataInDBInRange({}, AprsData::kHelp).size(), 1);
    for (const auto &delivered : std::as_const(m_deliveries->helps)) {
        ASSERT_TRUE(delivered);
        EXPECT_EQ(delivered->storeID, m_deliveries->helps.first()->storeID);
        EXPECT_FALSE(delivered->storeID.isNull());
    }

    // A flood of one sender: one alert and no records beyond it; another sender still heard.
    m_deliveries->helps.clear();
    // The clock stands still here, so all fifty calls fall into one alert interval. Their ids
    // differ, so it is the limit per sender that stops them, not the match with an earlier call.
    for (qint64 id = 1; id <= 50; ++id)
        manager().receiveAprsData(help(13, id));
    manager().receiveAprsData(help(14, 7777));
    // No events are pumped before this check: an alert is delivered before receiveAprsData()
    // returns.
    ASSERT_EQ(m_deliveries->helps.size(), 2);
    EXPECT_EQ(m_deliveries->helps.at(0)->senderId, 13);
    EXPECT_EQ(m_deliveries->helps.at(1)->senderId, 14);
    // One record each for sender 9's call, sender 13's first call and sender 14's call.
    EXPECT_EQ(VelmoraTeamDataManager::getReceivedAprsDataInDBInRange({}, AprsData::kHelp).size(), 3);

    // Ignored: stored still, never alerted again; someone else's call of that number still is.
    VelmoraTeamDataManager::setAprsHelpOfIdAsIgnored(9, 4444);
    m_deliveries->helps.clear();
    // Without this step the silence could come from the alert limit instead of the ignore mark.
    platform::Clock::advance(AprsMessageManager::kAlertIntervalSeconds + 1);
    manager().receiveAprsData(help(9, 4444));
    EXPECT_TRUE(m_deliveries->helps.isEmpty());
    // Ignoring goes by sender and number together, so the same number from sender 15 is a
    // different call with its own record.
    manager().receiveAprsData(help(15, 4444));
    ASSERT_EQ(m_deliveries->helps.size(), 1);
    EXPECT_EQ(m_deliveries->helps.first()->senderId, 15);
    EXPECT_NE(m_deliveries->helps.first()->storeID, VelmoraTeamDataManager::aprsHelpDataWithHelpID(9, 4444)->storeID);
}

TEST_F(AprsMessageManagerTest, LoggedOutSenderIsTheInstallationsIdentifierAndTheDeviceModel)
{
    EXPECT_EQ(AprsMessageManager::senderId(), kMe);
    AccountManager::setHasLoggedIn(false);
    const QString identifier = platform::DeviceModel::uniqueIdentifier();
    ASSERT_EQ(identifier.size(), 36);
    const qint64 first = AprsMessageManager::senderId();
    // The identifier's text form is 36 characters with hyphens, and the last group starts at
    // position 24. Its 12 hex digits are 48 bits, which fit a qint64 without turning negative.
    EXPECT_EQ(first, identifier.mid(24).toLongLong(nullptr, 16));
    EXPECT_EQ(AprsMessageManager::anonymousSenderIdOf(QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF")),
              0x00C04FC964FFLL);
    EXPECT_EQ(AprsMessageManager::senderNickName(), platform::DeviceModel::deviceString());
    EXPECT_FALSE(AprsMessageManager::senderNickName().isEmpty());

    // Logged out, packets name no team.
    linkPhones();
    setFix(fixAt(30.5, 103.25));
    // A team is set on purpose, so the empty groupIDs below come from being logged out and not
    // from having nothing to share.
    TeamBusinessHandler::sharedInstance().setSharePosTeamIds({77});
    ASSERT_TRUE(manager().sendPosition());
    advance(2);
    ASSERT_EQ(sentPackets().size(), 1);
    EXPECT_EQ(sentPackets().first()->senderId, first);
    EXPECT_TRUE(sentPackets().first()->groupIDs.isEmpty());
    EXPECT_EQ(sentPackets().first()->nickName, platform::DeviceModel::deviceString());

    // The identifier is kept, so the next launch sends under the same number.
    platform::Shared<AprsMessageManager>::reset();
    EXPECT_EQ(AprsMessageManager::senderId(), first);
}

TEST_F(AprsMessageManagerTest, AnEmptyLocationIsNoFix)
{
    linkPhones();
    setFix(fixAt(0, 0));
    EXPECT_FALSE(manager().sendPosition());
    platform::NotificationCenter::defaultCenter().post(SendSOSMessageToOthersWithMicNote{77, false});
    // With a usable fix, this many ticks would have sent the call once, as the repeat test shows.
    tick(301);
    EXPECT_TRUE(sentPackets().isEmpty()) << "nothing says a walker is at 0,0";

    // Only both coordinates being zero means no fix. A latitude of zero alone is a real place on
    // the equator.
    setFix(fixAt(0, 0.5));
    EXPECT_TRUE(manager().sendPosition());
    advance(2);
    EXPECT_FALSE(sentPackets().isEmpty());
}

TEST_F(AprsMessageManagerTest, StartDropsSentRecordsOlderThanAnHour)
{
    auto sent = [](qint64 secondsAgo) {
        auto packet = std::make_shared<AprsPosition>();
        packet->senderId = kMe;
        packet->positions = {fixAt(30, 103)};
        packet->time = platform::Clock::now().addSecs(-secondsAgo);
        EXPECT_TRUE(VelmoraTeamDataManager::saveAprsData(packet));
    };
    // The two ages lie one second on either side of the 3600-second limit.
    sent(3601);
    sent(3599);
    // SetUp has already started the service once, so this also shows that the old records are
    // dropped on a repeated start.
    manager().startService();
    pump();
    const QList<AprsDataPtr> kept = VelmoraTeamDataManager::getSendAprsDataInDBInRange({});
    ASSERT_EQ(kept.size(), 1);
    // Identifies the survivor by its time. Pumping does not move the simulated clock, so now() is
    // still the value used when the record was made.
    EXPECT_EQ(kept.first()->time, platform::Clock::now().addSecs(-3599));
}

} // namespace
