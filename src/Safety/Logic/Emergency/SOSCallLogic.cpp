/*
 * Keeps the state of the SOS screen and answers its questions from facts read through the
 * functions it is given. open() has to run first, since it takes the user, the help number and the
 * card, network and microphone facts. Those facts are snapshots that change only when a read
 * method or an event method runs, whereas running radio help and the cool-down are asked for
 * afresh. A help number made by netCall() is reused by startMicHelp(), and the one stored there is
 * picked up by a later open() while radio help still runs.
 */
#include "Safety/Logic/Emergency/SOSCallLogic.h"

#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Safety/Logic/Emergency/SendSOSLogic.h"
#include "Safety/Services/Aprs/APRScommunication.h"
#include "Safety/Services/Emergency/RecordTimeWithSendSOSByNet.h"

namespace {
using platform::keytext::text;
} // namespace

SOSCallLogic::SOSCallLogic(Services services, RecordTimeWithSendSOSByNet &coolDown, platform::UserDefaults &defaults)
    : m_services(std::move(services)), m_coolDown(coolDown), m_defaults(defaults)
{
}

// ---- facts

void SOSCallLogic::open()
{
    // Zero means "no number yet"; netCall() makes one only in that case.
    m_netMessageNum = 0;
    m_tapSOSButtonFirst = true;
    // The user has to be known before readFacts(): without one the card is reset to an empty
    // profile.
    m_userInfo = m_services.hasLoggedIn() ? m_services.loggedInUser() : nullptr;
    // Running radio help keeps its number, so this screen's network call names the same help.
    if (m_services.shouldSendHelp())
        m_netMessageNum = SendSOSLogic::storedHelpID(m_defaults);
    readFacts();
    // The cool-down belongs to the user who started it.
    if (m_coolDown.uid() != uid()) {
        // Nobody logged in counts as uid 0, so a count-down begun by user 7 also ends when the
        // screen opens without a user.
        m_coolDown.stopCountDownNextSendSOSByNetTime();
        m_coolDown.setUid(uid());
    }
}

qint64 SOSCallLogic::uid() const
{
    return m_userInfo ? m_userInfo->uid : 0;
}

bool SOSCallLogic::isCoolingDown() const
{
    return m_coolDown.isCountingDown();
}

qint32 SOSCallLogic::coolDownCount() const
{
    return m_coolDown.countDownTime();
}

void SOSCallLogic::readHasMic()
{
    m_hasMic = m_services.channelState() == APRScommunication::kChannelConnected;
}

void SOSCallLogic::readHasRescueMessage()
{
    // Takes a fresh copy of the card, which sms() later uses for the name and the contacts.
    m_card = m_userInfo ? m_services.loggedInCard() : EmergencyCardProfile();
    m_hasRescueMessage = m_userInfo && m_card.isComplete();
}

void SOSCallLogic::readHasNet()
{
    m_hasNet = m_services.isReachable();
}

void SOSCallLogic::readFacts()
{
    readHasMic();
    readHasRescueMessage();
    readHasNet();
}

bool SOSCallLogic::needsCardFromServer() const
{
    return m_userInfo && !m_services.hasStoredCard();
}

// True only for the step from incomplete to complete. A failed load leaves the card and the fact
// as they were.
bool SOSCallLogic::cardRefreshed(bool loaded)
{
    // A complete card found there counts at once.
    if (!loaded || m_hasRescueMessage)
        return false;
    readHasRescueMessage();
    return m_hasRescueMessage;
}

void SOSCallLogic::cardSaved()
{
    // Someone may have logged in after open(), when m_userInfo was still null.
    if (!m_userInfo)
        m_userInfo = m_services.loggedInUser();
    m_card = m_services.loggedInCard();
    // Set without asking isComplete(); the next readHasRescueMessage() does ask it again.
    m_hasRescueMessage = true;
}

// ---- the look

SOSCallLogic::Look SOSCallLogic::look()
{
    Look out;
    const bool coolingDown = isCoolingDown();
    const bool running = m_services.shouldSendHelp();
    // One line has to serve two problems. With radio help running and both links gone, the
    // microphone text wins; during a cool-down the same state shows the network text.
    if (running && !m_hasMic && !coolingDown)
        out.topText = text(kNoMic);
    else if (!m_hasNet)
        out.topText = text(kNoNet);
    // commonTap() tells the two uses of the button apart by this title.
    out.commonTitle = text(m_hasRescueMessage || running ? kClassroom : kFillCard);
    out.middleText = text(running ? kMiddleRunning : m_hasRescueMessage ? kMiddleCard : kMiddleNoCard);
    out.bottomText = text(m_hasRescueMessage ? kBottomCard : kBottomNoCard);
    if (coolingDown || (running && m_hasRescueMessage)) {
        out.commonVisible = false;
        out.sideButtonsVisible = true;
    }
    if (coolingDown || running)
        out.smsVisible = true;
    if (running)
        out.bottomVisible = false;
    // Without a card, running radio help turns the SOS button itself into the cancel button, hence
    // the selected title below.
    if (coolingDown || (running && !m_hasRescueMessage))
        out.sosSelected = true;
    if (coolingDown)
        out.sosEnabled = false;
    if (running && !m_hasRescueMessage)
        out.sosSelectedTitle = text(kCancelHelp);
    if (running)
        out.micSelected = true;
    // A first tap must never stop radio help that is already running: it was started before.
    if (coolingDown || running)
        m_tapSOSButtonFirst = false;
    return out;
}

// ---- the SOS tap

bool SOSCallLogic::takeFirstTap()
{
    const bool first = m_tapSOSButtonFirst;
    m_tapSOSButtonFirst = false;
    return first;
}

std::optional<platform::LocationCoordinate2D> SOSCallLogic::helpPosition() const
{
    return SendSOSLogic::helpPosition(m_services.lastFix());
}

SOSCallLogic::NetCall SOSCallLogic::netCall()
{
    // A call repeated after a failure carries the same number, so both name one help.
    if (m_netMessageNum == 0)
        m_netMessageNum = m_services.newHelpNumber(uid());
    // Help goes out at once without a fix: who calls and the help number reach the service,
    // a made-up position never does.
    return {helpPosition(), uid(), m_netMessageNum};
}

void SOSCallLogic::netCallSucceeded()
{
    m_coolDown.startCountDownNextSendSOSByNetTime();
}

QString SOSCallLogic::netCallFailureToast(const QString &message)
{
    return message.isEmpty() ? text("请求失败") : message;
}

// ---- the hand microphone

SOSCallLogic::MicTap SOSCallLogic::micTap(bool running)
{
    // Stopping needs no link, so the channel is read only on the way to a start.
    if (running)
        return MicTap::Stop;
    readHasMic();
    return m_hasMic ? MicTap::Start : MicTap::AskToConnect;
}

qint64 SOSCallLogic::startMicHelp()
{
    const qint64 helpID = m_netMessageNum != 0 ? m_netMessageNum : m_services.newHelpNumber(uid());
    SendSOSLogic::setStoredHelpID(m_defaults, helpID);
    return helpID;
}

void SOSCallLogic::stopMicHelp()
{
    // m_netMessageNum is left alone: a network call made by this screen keeps its number after the
    // radio help ends.
    SendSOSLogic::setStoredHelpID(m_defaults, 0);
}

// Compares the new state with m_hasMic, so a repeated event gives nothing, and neither does one
// whose state micTap() has already read. Every state but kChannelConnected counts as no link.
std::optional<SOSCallLogic::LinkChange> SOSCallLogic::channelChanged(qint8 state)
{
    LinkChange out;
    if (state == APRScommunication::kChannelConnected) {
        if (m_hasMic)
            return std::nullopt;
        m_hasMic = true;
        out.toast = text("手麦已连接");
        out.middleText = text(m_services.shouldSendHelp() ? kMiddleRunning : kMiddleCard);
        out.connected = true;
        return out;
    }
    if (!m_hasMic)
        return std::nullopt;
    m_hasMic = false;
    // During a cool-down the missing link is told in the middle line, otherwise in the top one.
    if (isCoolingDown())
        out.middleText = text(kNoMic);
    else
        out.topText = text(kNoMic);
    out.toast = text(kNoMic);
    return out;
}

// ---- the common button and the SMS

SOSCallLogic::CommonTap SOSCallLogic::commonTap(const QString &currentTitle) const
{
    if (currentTitle == text(kClassroom))
        return CommonTap::Classroom;
    // Login is asked for now, not taken from m_userInfo, which may date from open().
    return m_services.hasLoggedIn() ? CommonTap::FillCard : CommonTap::LogIn;
}

SOSCallLogic::Sms SOSCallLogic::sms(const QString &coordinateText) const
{
    // Contacts and name come from the card as last read, the position from the newest fix.
    return {SendSOSLogic::recipients(m_card.emergencyContactsNew),
            SendSOSLogic::smsBody(m_card.realName, coordinateText, m_services.webBaseUrl(), helpPosition())};
}
