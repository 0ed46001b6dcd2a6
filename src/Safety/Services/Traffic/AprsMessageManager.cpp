/*
 * Links the app to the radio in both directions. Outgoing, heartbeat ticks and notices from the
 * screens lead to a send method, which composes a packet, stamps it with the sender and hands it
 * to APRScommunication. Incoming, a received packet is sorted by type: help calls go through an
 * alert limit to the message handler, texts to the store, and positions are posted as notes for
 * TeamAprsPositionHandler. The tick counters, helpID and needFoward are shared by the handlers
 * without a lock, so they rely on startService moving every observed notice to the main thread.
 */
#include "Safety/Services/Traffic/AprsMessageManager.h"

#include "Base/Lifecycle/LifecycleNames.h"
#include "Account/Services/AccountManager.h"
#include "Core/Setting/SettingManager.h"
#include "Map/Services/Location/KRLocationService.h"
#include "Map/Services/Location/KRUserLocation.h"
#include "Messaging/Services/Messages/MessageHandler.h"
#include "Messaging/Services/Teams/KorvaIMTeamInfo.h"
#include "Messaging/Services/Teams/TeamBusinessHandler.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Base/Extensions/StringOtherMethod.h"
#include "Platform/Device/DeviceModel.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Safety/Services/Aprs/APRScommunication.h"
#include "Safety/Services/Aprs/VelmoraTeamDataManager.h"
#include "Safety/Logic/Emergency/SendSOSLogic.h"
#include "Safety/Services/Traffic/TeamAprsPositionHandler.h"


using platform::Dispatch;
using platform::NotificationCenter;

AprsMessageManager &AprsMessageManager::sharedInstance()
{
    return platform::Shared<AprsMessageManager>::instance();
}

AprsMessageManager::AprsMessageManager()
    // A call still running after a restart goes on with its own number, not 0.
    : helpID(SendSOSLogic::storedHelpID(platform::UserDefaults::standardUserDefaults()))
{
}

AprsMessageManager::~AprsMessageManager()
{
    for (platform::ObserverToken token : std::as_const(m_tokens))
        NotificationCenter::defaultCenter().removeObserver(token);
}

void AprsMessageManager::startService()
{
    auto &center = NotificationCenter::defaultCenter();
    // Dropping the old observers first makes a second start harmless: with two heartbeat observers
    // each tick would count twice and every interval would be halved.
    for (platform::ObserverToken token : std::as_const(m_tokens))
        center.removeObserver(token);
    m_tokens.clear();

    // Every handler works on the main thread, whoever posted.
    auto onMain = [this](std::function<void(AprsMessageManager &)> fn) {
        // The handler looks the manager up when it runs and keeps no pointer to it, so only the
        // function itself has to live in the closure.
        return [fn = std::move(fn)](const platform::Notification &) {
            Dispatch::runOnMain([fn] { fn(AprsMessageManager::sharedInstance()); });
        };
    };
    m_tokens.append(center.addObserver(kHeartBeatNote, nullptr, onMain([](AprsMessageManager &m) { m.heatBeat(); })));
    m_tokens.append(center.addObserver(kAutoSendPositionNote, nullptr, onMain([](AprsMessageManager &m) { m.sendPosition(); })));
    m_tokens.append(center.addObserver(kFowardSendPosNote, nullptr, onMain([](AprsMessageManager &m) { m.sendFowardPositions(); })));
    m_tokens.append(center.addObserver(kReceivedPTTcommandNote, nullptr, onMain([](AprsMessageManager &m) { m.notiAutoSendMessage(); })));
    m_tokens.append(center.addObserver(kCancelSendSOSMessageToOthersWithMicNotification, nullptr,
                                       onMain([](AprsMessageManager &m) { m.notiAutoCancelSendMessage(); })));
    // The note is copied into the block, so the call number and the forward flag do not depend on
    // how long the poster keeps the note.
    m_tokens.append(center.observe<SendSOSMessageToOthersWithMicNote>([](const SendSOSMessageToOthersWithMicNote &note) {
        Dispatch::runOnMain([note] { AprsMessageManager::sharedInstance().notiAutoSendMessage(note.helpID, note.needFoward); });
    }));
    m_tokens.append(center.observe<NewAprsReceivedNote>([](const NewAprsReceivedNote &note) {
        const AprsDataPtr packet = note.packet;
        if (packet)
            Dispatch::runOnMain([packet] { AprsMessageManager::sharedInstance().receiveAprsData(packet); });
    }));

    // This sets up the observers for the two position notes that receiveAprsData posts.
    TeamAprsPositionHandler::sharedInstance().startService();
    // Queued rather than on a worker: the deletions' notices then reach the screens on the
    // main thread like every other notice of the store.
    Dispatch::asyncOnMain([] { AprsMessageManager::sharedInstance().refreshSendAprsPositionDataInDB(); });
}

void AprsMessageManager::heatBeat()
{
    const SettingManager &settings = SettingManager::defaultManager();
    const bool connected = APRScommunication::sharedInstance().channelState() == APRScommunication::kChannelConnected;
    if (!connected)
        return;
    if (settings.autoSendPos()) {
        // A successful sendPosition sets the counter to 0 and the line below makes it 1, so with
        // an interval of 60 the next send comes exactly 60 ticks later. After a failed send the
        // counter keeps growing and the next connected tick tries again.
        if (posTimecounter >= settings.sendTimeInterval())
            sendPosition();
        ++posTimecounter;
    }
    if (settings.shouldSendHelp()) {
        // Unlike the position counter, this one restarts whether or not the packet was taken, so a
        // help packet that failed here is tried again 300 connected ticks later.
        if (helpTimeCounter >= kHelpRepeatTicks) {
            sendHelp();
            helpTimeCounter = 0;
        }
        ++helpTimeCounter;
    }
    if (settings.fowardTeamPos()) {
        // The counter is reset inside sendFowardPositions once a packet is taken. With no
        // positions to pass on, or none taken, it stays above the interval and each further
        // connected tick tries again.
        if (fowardTimeCounter >= settings.fowardTimeInterval())
            sendFowardPositions();
        ++fowardTimeCounter;
    }
}

std::optional<platform::Location> AprsMessageManager::currentFix()
{
    KRUserLocation *user = KRLocationService::sharedService().userLocation();
    if (!user)
        return std::nullopt;
    const std::optional<platform::Location> fix = user->location();
    // An empty location reads as 0,0: no packet may send a walker there.
    if (fix && !SendSOSLogic::helpPosition(fix))
        return std::nullopt;
    return fix;
}

qint64 AprsMessageManager::anonymousSenderId()
{
    return anonymousSenderIdOf(platform::DeviceModel::uniqueIdentifier());
}

// In a 36-character UUID the last group starts at index 24, after 20 digits and four hyphens. Its
// twelve hexadecimal digits are 48 bits, which fit a qint64 without touching the sign. A text
// shorter than that leaves an empty string to convert.
qint64 AprsMessageManager::anonymousSenderIdOf(const QString &deviceIdentifier)
{
    // The identifier's last twelve characters read as a hexadecimal number: stable for as long
    // as the installation keeps its identifier.
    return hexStringFromString(deviceIdentifier.mid(24));
}

qint64 AprsMessageManager::senderId()
{
    if (const KorvaIMPositionUserInfoPtr user = AccountManager::currentLoginUserInfo())
        return user->uid;
    return anonymousSenderId();
}

QString AprsMessageManager::senderNickName()
{
    if (const KorvaIMPositionUserInfoPtr user = AccountManager::currentLoginUserInfo())
        return user->nickName.trimmed();
    return platform::DeviceModel::deviceString();
}

void AprsMessageManager::stampSender(AprsData &packet) const
{
    // The id and the name are both chosen by whether somebody is logged in, so a packet does not
    // mix an account's id with the device's name. The time set here is also the age that
    // refreshSendAprsPositionDataInDB goes by.
    packet.senderId = senderId();
    packet.nickName = senderNickName();
    packet.assistAprs = true;
    packet.time = platform::Clock::now();
    packet.isReceivedMessage = false;
}

bool AprsMessageManager::sendPosition()
{
    const std::optional<platform::Location> fix = currentFix();
    if (!fix)
        return false;
    auto packet = std::make_shared<AprsPosition>();
    packet->positions = {*fix};
    packet->extType = 2;
    stampSender(*packet);
    // Logged out, no teams are filled in. A receiver running this code files a position without
    // teams under the temporary team.
    if (AccountManager::currentLoginUserInfo())
        packet->groupIDs = TeamBusinessHandler::sharedInstance().sharePosTeamIds();
    // Only a packet the link took is stored and restarts the interval. As the counter is reset
    // here and not in heatBeat, a position sent by push-to-talk also puts off the next automatic
    // one.
    if (!APRScommunication::sharedInstance().sendAprsData(*packet))
        return false;
    VelmoraTeamDataManager::saveAprsData(packet);
    posTimecounter = 0;
    return true;
}

bool AprsMessageManager::sendHelp()
{
    const std::optional<platform::Location> fix = currentFix();
    if (!fix)
        return false;
    AprsHelp packet;
    packet.positions = {*fix};
    packet.extType = 0;
    stampSender(packet);
    // Each repetition carries the same number until another call is started, which lets a receiver
    // match it with the record it already has.
    packet.helpID = helpID;
    packet.needFoward = needFoward;
    return APRScommunication::sharedInstance().sendAprsData(packet);
}

QList<QList<KorvaIMUserPosInfo>> AprsMessageManager::fowardGroups(const QList<KorvaIMUserPosInfo> &positions)
{
    QList<QList<KorvaIMUserPosInfo>> groups;
    // The last group is cut short by mid, which stops at the end of the list. An empty list gives
    // no group at all, so no empty packet is sent.
    for (qsizetype at = 0; at < positions.size(); at += kFowardGroupSize)
        groups.append(positions.mid(at, kFowardGroupSize));
    return groups;
}

std::shared_ptr<AprsFowardUserPosData> AprsMessageManager::composeFowardDataWithForwardSubArr(const QList<KorvaIMUserPosInfo> &group) const
{
    auto packet = std::make_shared<AprsFowardUserPosData>();
    for (const KorvaIMUserPosInfo &position : group) {
        AprsUserPositionData record;
        record.userID = position.userID;
        record.nickName = position.nickName.trimmed();
        record.location = position.location();
        packet->fowardPositions.append(record);
    }
    packet->extType = 1;
    stampSender(*packet);
    // A group of 0 means that no team is named; receivePosAprsData on the other side then treats
    // the positions as meant for the team loaded there.
    packet->groupId = AccountManager::currentLoginUserInfo() ? TeamBusinessHandler::sharedInstance().loadingTeamId() : 0;
    return packet;
}

int AprsMessageManager::sendFowardPositions()
{
    const QList<KorvaIMUserPosInfo> positions = TeamBusinessHandler::sharedInstance().getLoadingTeamMemberPos();
    int sent = 0;
    for (const QList<KorvaIMUserPosInfo> &group : fowardGroups(positions)) {
        // The groups are independent: a refused packet does not hold back the next one, and a
        // single accepted packet is enough to restart the interval.
        if (APRScommunication::sharedInstance().sendAprsData(*composeFowardDataWithForwardSubArr(group))) {
            fowardTimeCounter = 0;
            ++sent;
        }
    }
    return sent;
}

void AprsMessageManager::notiAutoSendMessage(qint64 help, bool foward)
{
    // The number and the flag must be in place before sendHelp reads them. The setting is turned
    // on before the first send, so the heartbeat goes on repeating the call even when this attempt
    // fails for want of a fix or a link.
    helpID = help;
    needFoward = foward;
    SettingManager::defaultManager().setShouldSendHelp(true);
    sendHelp();
}

void AprsMessageManager::notiAutoCancelSendMessage()
{
    SettingManager::defaultManager().setShouldSendHelp(false);
    // Starting a call does not touch this counter, so without the reset a new call would inherit
    // the ticks of the old one and repeat too early.
    helpTimeCounter = 0;
}

void AprsMessageManager::notiAutoSendMessage()
{
    sendPosition();
}

KorvaIMUserPosInfo AprsMessageManager::positionInfoFromAprsPosition(const AprsPosition &packet)
{
    KorvaIMUserPosInfo info;
    // The assignment replaces the whole base part, timeStamp included, so the packet's own time
    // has to be written after it. A packet without positions keeps the default coordinates.
    if (!packet.positions.isEmpty())
        static_cast<KorvaIMPosInfo &>(info) = KorvaIMPosInfo::initWithLocation(packet.positions.first());
    info.userID = packet.senderId;
    info.nickName = packet.nickName.trimmed();
    info.timeStamp = packet.time;
    return info;
}

KorvaIMUserPosInfo AprsMessageManager::positionInfoFromForwarded(const AprsUserPositionData &record)
{
    KorvaIMUserPosInfo info;
    // A forwarded record brings no time of its own here, so timeStamp stays as initWithLocation
    // left it.
    static_cast<KorvaIMPosInfo &>(info) = KorvaIMPosInfo::initWithLocation(record.location);
    info.userID = record.userID;
    info.nickName = record.nickName.trimmed();
    return info;
}

bool AprsMessageManager::mayAlert(qint64 sender)
{
    const QDateTime now = platform::Clock::now();
    const auto known = m_lastAlert.constFind(sender);
    // After an alert at 12:00:00 a call at 12:00:29 is refused and one at 12:00:30 passes. A
    // refused call does not move the stored time, so steady repetition cannot silence a sender for
    // good. A stored time later than now, left when the clock was set back, does not block.
    if (known != m_lastAlert.cend() && known->secsTo(now) < kAlertIntervalSeconds && *known <= now)
        return false;
    // Only an unknown sender needs a place; a known one overwrites its own entry. The entry
    // dropped is the one whose last accepted alert lies furthest back, found by going through at
    // most 256 entries.
    if (known == m_lastAlert.cend() && m_lastAlert.size() >= kMaxRememberedSenders) {
        auto oldest = m_lastAlert.begin();
        for (auto it = m_lastAlert.begin(); it != m_lastAlert.end(); ++it) {
            if (it.value() < oldest.value())
                oldest = it;
        }
        m_lastAlert.erase(oldest);
    }
    m_lastAlert.insert(sender, now);
    return true;
}

void AprsMessageManager::receiveHelp(const std::shared_ptr<AprsHelp> &help)
{
    // Checked before the store too, so a flood of made-up help numbers cannot fill it.
    if (!mayAlert(help->senderId))
        return;
    // A repeated call comes as its stored record, so that reading and deleting act on one row.
    std::shared_ptr<AprsHelp> record = VelmoraTeamDataManager::storedHelpForReceivedHelp(help);
    // An ignored call stops here, but it has already used up its sender's alert for the interval,
    // since mayAlert noted the time above.
    if (VelmoraTeamDataManager::hasAprsHelpOfIDIgnored(help->senderId, help->helpID))
        return;
    // Without a stored record the packet itself is delivered, so a call for help is still shown
    // when the store gives nothing back.
    MessageHandler::sharedInstance().deliverAprsHelpAsMessage(record ? record : help);
}

void AprsMessageManager::receiveAprsData(const AprsDataPtr &packet)
{
    if (!packet)
        return;
    auto &center = NotificationCenter::defaultCenter();
    switch (packet->aprsType()) {
    case AprsData::kHelp:
        // The type and the class must agree; a packet that claims a type but is not of its class
        // is dropped without a notice.
        if (const auto help = std::dynamic_pointer_cast<AprsHelp>(packet))
            receiveHelp(help);
        break;
    case AprsData::kText:
        VelmoraTeamDataManager::saveAprsData(packet);
        break;
    case AprsData::kPosition:
        if (const auto position = std::dynamic_pointer_cast<AprsPosition>(packet)) {
            QList<qint64> groups = position->groupIDs;
            if (groups.isEmpty())
                groups.append(TemporaryTeamId);
            center.post(DidReceiveOnePosAprsDataNote{positionInfoFromAprsPosition(*position), groups});
        }
        break;
    case AprsData::kFowardUserPos:
        if (const auto forward = std::dynamic_pointer_cast<AprsFowardUserPosData>(packet)) {
            QList<KorvaIMUserPosInfo> positions;
            for (const AprsUserPositionData &record : std::as_const(forward->fowardPositions))
                positions.append(positionInfoFromForwarded(record));
            center.post(DidReceivePosAprsDatasNote{positions, forward->groupId});
        }
        break;
    default:
        break;
    }
}

void AprsMessageManager::refreshSendAprsPositionDataInDB()
{
    const QDateTime limit = platform::Clock::now().addSecs(-kSentRecordLifetimeSeconds);
    for (const AprsDataPtr &packet : VelmoraTeamDataManager::getSendAprsDataInDBInRange({})) {
        // At 12:00:00 a record from 10:59:59 goes and one from 11:00:00 stays. A record without a
        // valid time has no known age and is kept.
        if (packet && packet->time.isValid() && packet->time < limit)
            VelmoraTeamDataManager::deleteAprsData(packet);
    }
}
