#pragma once

#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Platform/Device/Location.h"
#include "Safety/Services/Emergency/EmergencyCardStore.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class RecordTimeWithSendSOSByNet;

namespace platform {
class UserDefaults;
}

// What the SOS screen knows and decides while it is open: the user and the card, whether a
// network and the hand-microphone link are there, the help number, what each tap and event
// leads to and the texts it shows. The screen builds it with the application's services,
// draws its answers and makes the calls.
class SOSCallLogic
{
public:
    struct Services
    {
        // Whether someone is logged in, and the logged-in user's record.
        std::function<bool()> hasLoggedIn;
        std::function<KorvaIMPositionUserInfoPtr()> loggedInUser;
        // Help over the hand microphone is running (a setting, it outlives the screen).
        std::function<bool()> shouldSendHelp;
        std::function<qint8()> channelState;
        std::function<bool()> isReachable;
        // The logged-in user's card as the user's record holds it, and whether it ever did.
        std::function<EmergencyCardProfile()> loggedInCard;
        std::function<bool()> hasStoredCard;
        // The last fix of the location service; none before the first.
        std::function<std::optional<platform::Location>()> lastFix;
        // A new help number for the user, from the clock.
        std::function<qint64(qint64)> newHelpNumber;
        std::function<QString()> webBaseUrl;
    };

    SOSCallLogic(Services services, RecordTimeWithSendSOSByNet &coolDown, platform::UserDefaults &defaults);

    // ---- the screen's texts
    static constexpr const char *kNoNet = "网络连接异常，可通过驰岚手麦呼救";
    static constexpr const char *kNoMic = "无法连接到手麦，请检查连接设置";
    static constexpr const char *kMiddleCard =
        "紧急情况下将您的遇险位置和呼救信息发送到紧急联系人，必要时您的遇险信息见会提供给救援组织，以帮助快速展开救援。";
    static constexpr const char *kMiddleNoCard = "您还没有填写救援信息卡，只能通过驰岚手麦向周边的人求救";
    static constexpr const char *kMiddleRunning =
        "正在通过驰岚手麦向周边的人求救，每5分钟发送一次呼救信息。你可以去“户外课”了解一些户外自救知识！";
    static constexpr const char *kMiddleStopped =
        "试试驰岚手麦呼救吧！没有网络也能向周边的人求救。你还可以进入“户外课堂”了解一些户外自救知识！";
    static constexpr const char *kBottomCard = "该功能仅限紧急情况下使用，非紧急情况下请勿使用！如需测试，请使用测试紧急呼救";
    static constexpr const char *kBottomNoCard = "填写救援信息卡后，可将求救信息发送给您的紧急联系人";
    static constexpr const char *kClassroom = "进入户外课堂";
    static constexpr const char *kFillCard = "填写救援信息卡";
    static constexpr const char *kCancelHelp = "取消呼救";
    static constexpr const char *kNoMicAlert = "您还没有连接驰岚手麦，无法使用该功能";
    static constexpr const char *kLocating = "正在获取您的位置…";
    static constexpr const char *kWithoutPosition = "暂时无法获取您的位置，呼救信息中不含位置";

    // ---- facts
    // On opening: the user, the help number of running radio help and the three facts; a
    // cool-down started by another user is ended.
    void open();
    bool hasRescueMessage() const { return m_hasRescueMessage; }
    bool hasNet() const { return m_hasNet; }
    bool hasMic() const { return m_hasMic; }
    bool tapSOSButtonFirst() const { return m_tapSOSButtonFirst; }
    qint64 netMessageNum() const { return m_netMessageNum; }
    const EmergencyCardProfile &card() const { return m_card; }
    qint64 uid() const;
    bool isCoolingDown() const;
    qint32 coolDownCount() const;
    void readFacts();
    void readHasMic();
    void readHasRescueMessage();
    void readHasNet();

    // A user whose record never held the card asks the server's profile once.
    bool needsCardFromServer() const;
    // The server's profile came: true when it made the card complete just now.
    bool cardRefreshed(bool loaded);
    // The card screen saved the card: it counts at once.
    void cardSaved();

    // ---- what the screen shows for the card and the running help
    struct Look
    {
        std::optional<QString> topText; // none: left as it is
        QString commonTitle;
        QString middleText;
        QString bottomText;
        // Each none: left as it is.
        std::optional<bool> commonVisible;
        std::optional<bool> sideButtonsVisible; // the classroom and the microphone buttons
        std::optional<bool> smsVisible;
        std::optional<bool> bottomVisible;
        std::optional<bool> sosSelected;
        std::optional<bool> sosEnabled;
        std::optional<QString> sosSelectedTitle;
        std::optional<bool> micSelected;
    };
    // A cool-down holds the SOS button; running radio help shows its state, and a first tap
    // must never stop it: it was started before.
    Look look();

    // ---- the SOS tap
    struct Facts
    {
        bool card = false;
        bool net = false;
        bool mic = false;
    };
    Facts facts() const { return {m_hasRescueMessage, m_hasNet, m_hasMic}; }
    // The first tap on the paths that start everything at once; later taps only call again.
    bool takeFirstTap();
    void setTapSOSButtonFirst(bool first) { m_tapSOSButtonFirst = first; }

    // The network call: the position (none without a real fix), the user and the help number,
    // made on the first call and kept for the screen's life.
    struct NetCall
    {
        std::optional<platform::LocationCoordinate2D> position;
        qint64 uid = 0;
        qint64 helpNumber = 0;
    };
    NetCall netCall();
    // The call's answer: a success starts the cool-down; a failure says why (none: the
    // engine's default text) and starts none, so it can be tried again.
    void netCallSucceeded();
    static QString netCallFailureToast(const QString &message);

    // ---- the hand microphone
    enum class MicTap { Stop, Start, AskToConnect };
    // Reads the link again before a start.
    MicTap micTap(bool running);
    // The help number the radio help goes out with (the network call's when there was one),
    // kept for a screen opened later.
    qint64 startMicHelp();
    void stopMicHelp();
    // The link changed: what to say and show; none when nothing changed.
    struct LinkChange
    {
        QString toast;
        std::optional<QString> middleText;
        std::optional<QString> topText;
        // Connected: the toast comes first and the "no microphone" line goes.
        bool connected = false;
    };
    std::optional<LinkChange> channelChanged(qint8 state);

    // ---- the common button and the SMS
    enum class CommonTap { Classroom, LogIn, FillCard };
    CommonTap commonTap(const QString &currentTitle) const;
    struct Sms
    {
        QStringList recipients;
        QString body;
    };
    Sms sms(const QString &coordinateText) const;

    // The help's position: the last fix, when it names a real place.
    std::optional<platform::LocationCoordinate2D> helpPosition() const;

private:
    Services m_services;
    RecordTimeWithSendSOSByNet &m_coolDown;
    platform::UserDefaults &m_defaults;
    KorvaIMPositionUserInfoPtr m_userInfo;
    EmergencyCardProfile m_card;
    bool m_hasRescueMessage = false;
    bool m_hasNet = false;
    bool m_hasMic = false;
    bool m_tapSOSButtonFirst = true;
    qint64 m_netMessageNum = 0;
};
