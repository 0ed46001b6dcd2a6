/*
 * Drives SOSCallLogic through the events of an SOS screen and checks its answers: opening, taps,
 * network calls, radio help, link changes, card updates and the SMS. The fixture hands the logic
 * closures over its own members, so a test changes a member and then calls the method that should
 * notice. Some facts are taken in by open or readFacts and kept, while others are asked for at the
 * moment of the call, and the tests tell the two apart. The cool-down and the user defaults are
 * shared instances that live longer than one logic object, which is how a help's number reaches a
 * screen opened later.
 */
#include "support/PendariTest.h"

#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Safety/Logic/Emergency/SOSCallLogic.h"
#include "Safety/Logic/Emergency/SendSOSLogic.h"
#include "Safety/Services/Aprs/APRScommunication.h"
#include "Safety/Services/Emergency/RecordTimeWithSendSOSByNet.h"

#include <QDateTime>

using platform::UserDefaults;

namespace {

// Fills all five fields, so the card counts as complete until a test clears one.
EmergencyCardProfile completeSosCard()
{
    EmergencyCardProfile card;
    card.realName = QString::fromUtf8("林岚");
    card.phone = QStringLiteral("13800000000");
    // Fixed to UTC so that the moment does not depend on the time zone of the machine.
    card.birthday = QDateTime(QDate(1990, 5, 1), QTime(0, 0), Qt::UTC);
    card.bloodType = QStringLiteral("A");
    // These entries have two parts instead of three, which is enough for SMS recipients. Dad has a
    // comma but no phone, so this list gives two recipients.
    card.emergencyContactsNew = QStringLiteral("Mum,13900000001;Dad,;Li,13900000002");
    return card;
}

} // namespace

// The SOS screen's facts and answers, with the account, the card, the link, the network and
// the location as fakes; the cool-down and the defaults are the real ones.
class SOSCallLogicTest : public PendariTest
{
protected:
    void SetUp() override
    {
        PendariTest::SetUp();
        m_logic = std::make_unique<SOSCallLogic>(services(), RecordTimeWithSendSOSByNet::sharedInstance(),
                                                 UserDefaults::standardUserDefaults());
    }

    // The closures capture the fixture and read its members when called, so a change made after
    // SetUp is seen without building the logic again.
    SOSCallLogic::Services services()
    {
        SOSCallLogic::Services services;
        services.hasLoggedIn = [this] { return m_user != nullptr; };
        services.loggedInUser = [this] { return m_user; };
        services.shouldSendHelp = [this] { return m_running; };
        services.channelState = [this] { return m_channel; };
        services.isReachable = [this] { return m_net; };
        services.loggedInCard = [this] { return m_card; };
        services.hasStoredCard = [this] { return m_storedCard; };
        services.lastFix = [this] { return m_fix; };
        // The number shows both the user and how many numbers were made: user 42 gets 42001 first,
        // then 42002. A number made needlessly would show up in the next one.
        services.newHelpNumber = [this](qint64 uid) { return uid * 1000 + ++m_numbersMade; };
        services.webBaseUrl = [] { return QStringLiteral("https://www.pendari.app/web/"); };
        return services;
    }

    void logIn(qint64 uid)
    {
        m_user = std::make_shared<KorvaIMPositionUserInfo>();
        m_user->uid = uid;
    }

    // A value that was never stored reads as 0, the same as after a help has been stopped.
    static qint64 storedHelpID()
    {
        return UserDefaults::standardUserDefaults().objectForKey(QString::fromLatin1(SendSOSLogic::kSendHelpIDKey)).toLongLong();
    }

    static QString text(const char *key) { return QString::fromUtf8(key); }

    KorvaIMPositionUserInfoPtr m_user;
    // Stands for help running over the radio; a network call does not set it.
    bool m_running = false;
    qint8 m_channel = APRScommunication::kChannelIdle;
    bool m_net = true;
    EmergencyCardProfile m_card;
    // Separate from the card's content: it says whether a card is stored at all, which decides if
    // one has to be fetched.
    bool m_storedCard = true;
    std::optional<platform::Location> m_fix;
    int m_numbersMade = 0;
    // Declared last and so destroyed first, while the members its closures read still exist.
    std::unique_ptr<SOSCallLogic> m_logic;
};

TEST_F(SOSCallLogicTest, OpeningReadsTheFactsAndTheNumberOfRunningRadioHelp)
{
    // A number left by an earlier screen. It may be taken up only while that radio help still
    // runs; otherwise a new call would carry an old help's number.
    UserDefaults::standardUserDefaults().setObject(qint64(4242), QString::fromLatin1(SendSOSLogic::kSendHelpIDKey));
    m_card = completeSosCard();
    m_logic->open();
    EXPECT_EQ(m_logic->netMessageNum(), 0) << "no radio help running: a fresh number later";
    EXPECT_FALSE(m_logic->hasRescueMessage()) << "a card counts only for a logged-in user";
    EXPECT_TRUE(m_logic->tapSOSButtonFirst());

    logIn(42);
    m_running = true;
    m_channel = APRScommunication::kChannelConnected;
    m_net = false;
    m_logic->open();
    EXPECT_EQ(m_logic->netMessageNum(), 4242) << "the running help's number";
    EXPECT_TRUE(m_logic->hasRescueMessage());
    EXPECT_TRUE(m_logic->hasMic());
    EXPECT_FALSE(m_logic->hasNet());
    m_card.bloodType.clear();
    // Reading the facts again is enough to notice the emptied blood type; the screen is not opened
    // anew.
    m_logic->readFacts();
    EXPECT_FALSE(m_logic->hasRescueMessage()) << "an incomplete card";
}

TEST_F(SOSCallLogicTest, ACoolDownBelongsToTheUserWhoStartedIt)
{
    RecordTimeWithSendSOSByNet &coolDown = RecordTimeWithSendSOSByNet::sharedInstance();
    logIn(42);
    m_logic->open();
    // A successful network call starts the cool-down for the user read by the last open, here 42.
    m_logic->netCallSucceeded();
    EXPECT_TRUE(m_logic->isCoolingDown());
    EXPECT_EQ(m_logic->coolDownCount(), RecordTimeWithSendSOSByNet::kCoolDownTicks);
    m_logic->open();
    EXPECT_TRUE(m_logic->isCoolingDown()) << "the same user reopening the screen";
    logIn(7);
    m_logic->open();
    EXPECT_FALSE(m_logic->isCoolingDown()) << "another user's cool-down ends";
    EXPECT_EQ(coolDown.uid(), 7);
}

TEST_F(SOSCallLogicTest, TheLookFollowsTheCardTheRunningHelpAndTheCoolDown)
{
    // An unset optional is an answer of its own and does not equal false: the look then gives no
    // value for that part.
    struct Case
    {
        const char *why;
        bool card, running, coolingDown, mic, net;
        std::optional<QString> top;
        const char *common;
        const char *middle;
        std::optional<bool> commonVisible, smsVisible, bottomVisible, sosSelected, sosEnabled;
        std::optional<QString> sosSelectedTitle;
        bool firstTapAfter;
    };
    const QString noNet = text(SOSCallLogic::kNoNet);
    const QString noMic = text(SOSCallLogic::kNoMic);
    const QString cancel = text(SOSCallLogic::kCancelHelp);
    // The top line has an order of precedence. With both link and network gone, running radio help
    // reports the microphone, but during a cool-down the network line stays. The cancel title
    // appears only for radio help without a card and outside a cool-down. The common button is
    // hidden where a card meets running help or a cool-down.
    const Case cases[] = {
        {"a card, idle", true, false, false, true, true, std::nullopt, SOSCallLogic::kClassroom, SOSCallLogic::kMiddleCard,
         std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, true},
        {"no card, no network", false, false, false, true, false, noNet, SOSCallLogic::kFillCard, SOSCallLogic::kMiddleNoCard,
         std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, true},
        {"cooling down", true, false, true, true, true, std::nullopt, SOSCallLogic::kClassroom, SOSCallLogic::kMiddleCard,
         false, true, std::nullopt, true, false, std::nullopt, false},
        {"radio help with a card, link lost", true, true, false, false, false, noMic, SOSCallLogic::kClassroom,
         SOSCallLogic::kMiddleRunning, false, true, false, std::nullopt, std::nullopt, std::nullopt, false},
        {"radio help without a card", false, true, false, true, true, std::nullopt, SOSCallLogic::kClassroom,
         SOSCallLogic::kMiddleRunning, std::nullopt, true, false, true, std::nullopt, cancel, false},
        {"radio help while cooling down keeps the network line", true, true, true, false, false, noNet,
         SOSCallLogic::kClassroom, SOSCallLogic::kMiddleRunning, false, true, false, true, false, std::nullopt, false},
    };
    RecordTimeWithSendSOSByNet &coolDown = RecordTimeWithSendSOSByNet::sharedInstance();
    for (const Case &c : cases) {
        // All rows share one logic object, so every fact is set again for each of them.
        logIn(42);
        m_card = c.card ? completeSosCard() : EmergencyCardProfile();
        m_running = c.running;
        m_channel = c.mic ? APRScommunication::kChannelConnected : APRScommunication::kChannelIdle;
        m_net = c.net;
        m_logic->open();
        // Set after open, because open ends a cool-down that belongs to another user. The else
        // branch clears what an earlier row started.
        if (c.coolingDown)
            coolDown.startCountDownNextSendSOSByNetTime();
        else
            coolDown.stopCountDownNextSendSOSByNetTime();
        const SOSCallLogic::Look look = m_logic->look();
        EXPECT_EQ(look.topText, c.top) << c.why;
        EXPECT_EQ(look.commonTitle, text(c.common)) << c.why;
        EXPECT_EQ(look.middleText, text(c.middle)) << c.why;
        EXPECT_EQ(look.bottomText, text(c.card ? SOSCallLogic::kBottomCard : SOSCallLogic::kBottomNoCard)) << c.why;
        EXPECT_EQ(look.commonVisible, c.commonVisible) << c.why;
        // This tests whether a value is present, not whether it is true. Where the table hides the
        // common button with false, the side buttons must be shown; where it is unset, they are
        // unset too.
        EXPECT_EQ(look.sideButtonsVisible, c.commonVisible ? std::optional<bool>(true) : std::nullopt) << c.why;
        EXPECT_EQ(look.smsVisible, c.smsVisible) << c.why;
        EXPECT_EQ(look.bottomVisible, c.bottomVisible) << c.why;
        EXPECT_EQ(look.sosSelected, c.sosSelected) << c.why;
        EXPECT_EQ(look.sosEnabled, c.sosEnabled) << c.why;
        EXPECT_EQ(look.sosSelectedTitle, c.sosSelectedTitle) << c.why;
        EXPECT_EQ(look.micSelected, c.running ? std::optional<bool>(true) : std::nullopt) << c.why;
        EXPECT_EQ(m_logic->tapSOSButtonFirst(), c.firstTapAfter) << c.why << ": a first tap never stops running help";
    }
}

TEST_F(SOSCallLogicTest, OneHelpHasOneNumberOverTheNetworkAndTheRadio)
{
    logIn(42);
    m_logic->open();
    EXPECT_TRUE(m_logic->takeFirstTap());
    EXPECT_FALSE(m_logic->takeFirstTap()) << "only once";

    const SOSCallLogic::NetCall first = m_logic->netCall();
    EXPECT_EQ(first.uid, 42);
    EXPECT_EQ(first.helpNumber, 42001);
    EXPECT_FALSE(first.position) << "no fix yet";
    // The position is asked for on each call, so a fix that arrives between two calls is used
    // without opening the screen again.
    m_fix = platform::Location(0, 0);
    EXPECT_FALSE(m_logic->netCall().position) << "0,0 is no place";
    m_fix = platform::Location(30.25, 120.125);
    const SOSCallLogic::NetCall again = m_logic->netCall();
    EXPECT_EQ(again.helpNumber, 42001) << "the number is kept";
    ASSERT_TRUE(again.position);
    EXPECT_DOUBLE_EQ(again.position->latitude, 30.25);

    // Radio help started after a network call takes over its number, so both name the same help,
    // and stores it in the defaults.
    EXPECT_EQ(m_logic->startMicHelp(), 42001) << "the radio names the network's help";
    EXPECT_EQ(storedHelpID(), 42001) << "kept for a screen opened later";
    m_logic->stopMicHelp();
    EXPECT_EQ(storedHelpID(), 0);

    // With no radio help running, open drops the kept number. The next one is 42002, which also
    // shows that the three network calls above used up only one.
    m_logic->open();
    EXPECT_EQ(m_logic->startMicHelp(), 42002) << "without a network call the radio makes its own";
    // A failure without a message from the server falls back to a general text.
    EXPECT_EQ(SOSCallLogic::netCallFailureToast(QString()), QString::fromUtf8("请求失败"));
    EXPECT_EQ(SOSCallLogic::netCallFailureToast(QString::fromUtf8("服务繁忙")), QString::fromUtf8("服务繁忙"));
}

TEST_F(SOSCallLogicTest, TheMicrophoneButtonAndTheLinkSayWhatChanged)
{
    using Tap = SOSCallLogic::MicTap;
    m_logic->open();
    // The argument is the button's selected state. A selected button means stop, even though the
    // link is idle here.
    EXPECT_EQ(m_logic->micTap(true), Tap::Stop);
    EXPECT_EQ(m_logic->micTap(false), Tap::AskToConnect);
    m_channel = APRScommunication::kChannelConnected;
    EXPECT_EQ(m_logic->micTap(false), Tap::Start) << "the link is read again";
    EXPECT_TRUE(m_logic->hasMic());

    // The result is empty unless the link goes from connected to not connected or back, so a
    // repeated report raises no second toast. Idle to scanning is no change either, since neither
    // is connected.
    EXPECT_FALSE(m_logic->channelChanged(APRScommunication::kChannelConnected)) << "already connected";
    auto lost = m_logic->channelChanged(APRScommunication::kChannelIdle);
    ASSERT_TRUE(lost);
    EXPECT_FALSE(lost->connected);
    EXPECT_EQ(lost->toast, text(SOSCallLogic::kNoMic));
    EXPECT_EQ(lost->topText, text(SOSCallLogic::kNoMic));
    EXPECT_FALSE(lost->middleText);
    EXPECT_FALSE(m_logic->channelChanged(APRScommunication::kChannelScanning)) << "already lost";

    // Changed without another open, yet the answer below already carries the text for running
    // help.
    m_running = true;
    auto back = m_logic->channelChanged(APRScommunication::kChannelConnected);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->connected);
    EXPECT_EQ(back->toast, QString::fromUtf8("手麦已连接"));
    EXPECT_EQ(back->middleText, text(SOSCallLogic::kMiddleRunning));

    logIn(42);
    // The link reports above were passed as arguments and m_channel still says connected. This
    // open therefore starts from a connected link, and the idle report that follows counts as a
    // loss.
    m_logic->open();
    m_logic->netCallSucceeded();
    lost = m_logic->channelChanged(APRScommunication::kChannelIdle);
    ASSERT_TRUE(lost);
    EXPECT_EQ(lost->middleText, text(SOSCallLogic::kNoMic)) << "the cool-down holds the top line";
    EXPECT_FALSE(lost->topText);
}

TEST_F(SOSCallLogicTest, TheCardButtonAndTheSms)
{
    using Tap = SOSCallLogic::CommonTap;
    // The tap is judged by the title on the button. The classroom needs no login, while filling in
    // a card does, and the login is seen without another open.
    EXPECT_EQ(m_logic->commonTap(text(SOSCallLogic::kClassroom)), Tap::Classroom);
    EXPECT_EQ(m_logic->commonTap(text(SOSCallLogic::kFillCard)), Tap::LogIn);
    logIn(42);
    EXPECT_EQ(m_logic->commonTap(text(SOSCallLogic::kFillCard)), Tap::FillCard);

    m_storedCard = false;
    m_logic->open();
    EXPECT_TRUE(m_logic->needsCardFromServer());
    // The argument says whether the refresh succeeded, and the result whether a card newly counts.
    // Success alone is not enough: the card must also be complete, and one already counted gives
    // false.
    EXPECT_FALSE(m_logic->cardRefreshed(false));
    EXPECT_FALSE(m_logic->cardRefreshed(true)) << "the server's profile had no card";
    m_card = completeSosCard();
    EXPECT_TRUE(m_logic->cardRefreshed(true));
    EXPECT_FALSE(m_logic->cardRefreshed(true)) << "counted once";

    const SOSCallLogic::Sms withoutFix = m_logic->sms(QString());
    EXPECT_EQ(withoutFix.recipients, (QStringList{QStringLiteral("13900000001"), QStringLiteral("13900000002")}));
    EXPECT_TRUE(withoutFix.body.contains(QString::fromUtf8("暂时无法获取我的位置"))) << withoutFix.body.toStdString();
    // The fix is read when the SMS is made, so the second text gets a link while the first had to
    // say that no position was known.
    m_fix = platform::Location(30.25, 120.125);
    const SOSCallLogic::Sms withFix = m_logic->sms(QStringLiteral("N30°15'"));
    EXPECT_TRUE(withFix.body.contains(QStringLiteral("https://www.pendari.app/web/share/share_station.htm?lng=120.125000&lat=30.250000")))
        << withFix.body.toStdString();

    // Opening while logged out drops the card counted earlier. The card is then emptied and user 9
    // logs in without an open, so both results below can come only from cardSaved.
    m_user = nullptr;
    m_logic->open();
    m_card = EmergencyCardProfile();
    logIn(9);
    m_logic->cardSaved();
    EXPECT_TRUE(m_logic->hasRescueMessage()) << "a saved card counts at once";
    EXPECT_EQ(m_logic->uid(), 9) << "the user who saved it";
}
