/*
 * Runs the emergency call screen, where one tap can send help over the network, through the hand
 * microphone and by SMS. sendSOSMessage rereads three facts (complete card, network, microphone)
 * and lets SendSOSLogic::tapRow pick what to do with them. The selected state of m_rightButton
 * records that radio help is on, and tapRightButton toggles it. m_netMessageNum carries the help
 * number from a network call to the radio help started after it. The cool-down lives in a shared
 * RecordTimeWithSendSOSByNet, so it outlasts the screen, and viewDidLoad brings the buttons back
 * in line with it.
 */
#include "Safety/Kit/SOSViews/SendSOSViewController.h"

#include "Base/Network/InternetReachability.h"
#include "Controls/Alerts/QXAlertView.h"
#include "Base/Text/TextSizing.h"
#include "Base/Text/ValueFormatting.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/Palette.h"
#include "Core/Account/Services/AccountManager.h"
#include "Core/Network/ServerEnvironment.h"
#include "Core/Setting/SettingManager.h"
#include "Map/Services/Location/KRLocationService.h"
#include "Map/Services/Location/KRUserLocation.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/MessageComposer.h"
#include "Core/Account/AccountRoutes.h"
#include "Feedback/FeedbackRoutes.h"
#include "Safety/SafetyRoutes.h"
#include "Safety/Services/Aprs/APRScommunication.h"
#include "Safety/Services/Emergency/RecordTimeWithSendSOSByNet.h"
#include "Safety/Logic/SOSViews/SOSStyle.h"
#include "Safety/Screens/SOSViews/SosButton.h"

#include <QLabel>

#include <algorithm>
#include <optional>

namespace {

using platform::keytext::text;

// Some of these texts double as state: tapCommenButton, sendSOSMessage and channelStateChanged
// compare a shown title or message with text(...) of a constant here. Set those titles and
// messages from the same constants, or the comparisons stop matching.
const char *const kSosNoNet = "网络连接异常，可通过驰岚手麦呼救";
const char *const kSosNoMic = "无法连接到手麦，请检查连接设置";
const char *const kSosMiddleCard = "紧急情况下将您的遇险位置和呼救信息发送到紧急联系人，必要时您的遇险信息见会提供给救援组织，以帮助快速展开救援。";
const char *const kSosMiddleNoCard = "您还没有填写救援信息卡，只能通过驰岚手麦向周边的人求救";
const char *const kSosMiddleRunning = "正在通过驰岚手麦向周边的人求救，每5分钟发送一次呼救信息。你可以去“户外课”了解一些户外自救知识！";
const char *const kSosMiddleStopped = "试试驰岚手麦呼救吧！没有网络也能向周边的人求救。你还可以进入“户外课堂”了解一些户外自救知识！";
const char *const kSosBottomCard = "该功能仅限紧急情况下使用，非紧急情况下请勿使用！如需测试，请使用测试紧急呼救";
const char *const kSosBottomNoCard = "填写救援信息卡后，可将求救信息发送给您的紧急联系人";
const char *const kSosClassroom = "进入户外课堂";
const char *const kSosFillCard = "填写救援信息卡";
const char *const kSosCancelHelp = "取消呼救";
const char *const kSosNoMicAlert = "您还没有连接驰岚手麦，无法使用该功能";
const char *const kSosLocating = "正在获取您的位置…";
const char *const kSosWithoutPosition = "暂时无法获取您的位置，呼救信息中不含位置";

// The help's position: the last fix, when it names a real place.
std::optional<platform::LocationCoordinate2D> currentHelpPosition()
{
    // Without a user location there is no fix to judge, so helpPosition gets nullopt instead of a
    // null pointer being read.
    KRUserLocation *user = KRLocationService::sharedService().userLocation();
    return SendSOSLogic::helpPosition(user ? user->location() : std::nullopt);
}

// The line count only chooses between one line and word wrap: 1 turns wrapping off, while 4 turns
// it on without setting a maximum.
QLabel *sosLabel(QWidget *parent, double fontSize, int lines)
{
    auto *label = new QLabel(parent);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(lines != 1);
    label->setFont(TextSizing::systemFontOfSize(fontSize));
    label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    return label;
}

SosButton *plateButton(QWidget *parent, const QString &title, const QColor &plate)
{
    auto *button = new SosButton(parent);
    button->setTitle(title);
    button->setPlateColor(plate);
    button->setCornerRadius(3);
    button->setFontSize(sos_style::kButtonFont);
    return button;
}

} // namespace

SendSOSViewController::SendSOSViewController(QObject *parent) : platform::ViewController(parent)
{
    setHidesBottomBarWhenPushed(true);
}

SendSOSViewController::~SendSOSViewController()
{
    // The location observer captures a bare `this`, so it has to be gone before the object is.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

void SendSOSViewController::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    setTitle(text("紧急呼救"));
    m_netMessageNum = 0;
    m_tapSOSButtonFirst = true;
    // Read before readHasRescueMessage, which takes a null m_userInfo as "no card". Everywhere
    // else on this screen a null user counts as uid 0.
    m_userInfo = AccountManager::hasLoggedIn() ? AccountManager::loggedInUserInfo() : nullptr;
    // Running radio help keeps its number, so this screen's network call names the same help.
    if (SettingManager::defaultManager().shouldSendHelp())
        m_netMessageNum = SendSOSLogic::storedHelpID(platform::UserDefaults::standardUserDefaults());

    // Connected before the labels exist, which is why channelStateChanged returns early while
    // m_midleMessageLabel is null.
    APRScommunication &link = APRScommunication::sharedInstance();
    connect(&link, &APRScommunication::channelStateChanged, this, &SendSOSViewController::channelStateChanged);
    readHasMic();
    readHasRescueMessage();
    readHasNet();
    // A record that never held the card asks the server's profile once; a complete card
    // found there counts at once.
    if (m_userInfo && !EmergencyCardStore::hasStoredProfile()) {
        // The answer may come after the screen is closed; the QPointer is null by then and the
        // callback returns without touching it.
        QPointer<SendSOSViewController> self(this);
        EmergencyCardStore::refreshFromServer([self](bool loaded) {
            // A card that became complete in the meantime, for example one saved on the card
            // screen, is already shown and needs no second pass.
            if (!self || !loaded || self->m_hasRescueMessage)
                return;
            self->readHasRescueMessage();
            if (self->m_hasRescueMessage)
                self->setCommenButtonByRescueMessage();
        });
    }
    platform::NotificationCenter::defaultCenter().addObserver(
        this, KRDidUpdateLocationNote, nullptr,
        [this](const platform::Notification &note) { locationChanged(note.userInfo); });

    RecordTimeWithSendSOSByNet &record = RecordTimeWithSendSOSByNet::sharedInstance();
    const qint64 uid = m_userInfo ? m_userInfo->uid : 0;
    // The shared record may still count down for another account. Its cool-down must not block
    // this user's call, so it is stopped before the record changes hands; for the same uid the
    // countdown runs on.
    if (record.uid() != uid) {
        record.stopCountDownNextSendSOSByNetTime();
        record.setUid(uid);
    }
    connect(&record, &RecordTimeWithSendSOSByNet::countDownTimeChanged, this, &SendSOSViewController::countDownChanged);

    QWidget *root = view();
    root->setAutoFillBackground(true);
    root->setStyleSheet(QStringLiteral("background: %1;").arg(Palette::css(PaletteRole::SosScreenBackground)));
    m_coordinatesLabel = sosLabel(root, 15, 1);
    m_topMessageLabel = sosLabel(root, 15, 1);
    m_midleMessageLabel = sosLabel(root, 13, 4);
    m_bottomLabel = sosLabel(root, 10, 4);

    m_sosButton = new SosButton(root);
    m_sosButton->setCircle(true);
    m_sosButton->setTitle(text("呼救"));
    // The second argument `true` addresses the selected state. The button therefore carries two
    // titles and two plates, and setSelected alone switches between them.
    m_sosButton->setTitle(text("重新呼救"), true);
    m_sosButton->setPlateColor(Palette::color(PaletteRole::SosButton));
    m_sosButton->setPlateColor(Palette::color(PaletteRole::SosButtonIdle), true);
    m_sosButton->setHighlightedTitleColor(Palette::color(PaletteRole::SosButtonPressedTitle));
    m_sosButton->setFontSize(sos_style::kSosTitleFont);

    m_sendPhoneMessageButton = new SosButton(root);
    m_sendPhoneMessageButton->setTitle(text("发送呼救短信"));
    m_sendPhoneMessageButton->setTitleColor(Palette::color(PaletteRole::SosButton));
    m_sendPhoneMessageButton->setFontSize(sos_style::kButtonFont);
    m_commenButton = plateButton(root, text(kSosClassroom), Palette::color(PaletteRole::SosButton));
    m_leftButton = plateButton(root, text(kSosClassroom), Palette::color(PaletteRole::SosButton));
    m_rightButton = plateButton(root, text("开启手麦呼救"), Palette::color(PaletteRole::SosMicButton));
    m_rightButton->setTitle(text("关闭手麦呼救"), true);
    m_rightButton->setPlateColor(Palette::color(PaletteRole::SosMicButtonSelected), true);

    connect(m_sosButton, &QAbstractButton::clicked, this, &SendSOSViewController::sendSOSMessage);
    connect(m_commenButton, &QAbstractButton::clicked, this, &SendSOSViewController::tapCommenButton);
    connect(m_leftButton, &QAbstractButton::clicked, this, &SendSOSViewController::tapLeftButton);
    connect(m_rightButton, &QAbstractButton::clicked, this, &SendSOSViewController::tapRightButton);
    connect(m_sendPhoneMessageButton, &QAbstractButton::clicked, this, &SendSOSViewController::sendSOSWithPhoneMessage);

    // Starting layout before any call: one wide button and no SMS button.
    // setCommenButtonByRescueMessage then changes it if a cool-down or radio help is already
    // running.
    m_bottomLabel->show();
    m_commenButton->show();
    m_leftButton->hide();
    m_rightButton->hide();
    m_sendPhoneMessageButton->hide();

    if (const auto here = currentHelpPosition())
        showCoordinate(here->latitude, here->longitude);
    else
        m_coordinatesLabel->setText(text(kSosLocating));
    // Needs all labels and buttons built, and the three facts read.
    setCommenButtonByRescueMessage();
    // Comes last because setCommenButtonByRescueMessage may have put a network or microphone
    // warning in the top label; during a cool-down the remaining time takes its place without
    // waiting for the next tick.
    if (RecordTimeWithSendSOSByNet::sharedInstance().isCountingDown())
        countDownChanged(RecordTimeWithSendSOSByNet::sharedInstance().countDownTime());
}

// Height of the text at 15 points plus 10 of padding. The width comes from the coordinates label,
// less 20 and capped at 1000: a label 375 wide measures at 355. That label must have its geometry
// before this is called.
double SendSOSViewController::textHeight(const QString &string) const
{
    const double width = qMin(1000.0, m_coordinatesLabel->width() - 20.0);
    return TextSizing::heightWithFont(string, TextSizing::systemFontOfSize(15), width) + 10;
}

// Places two labels from the top and everything else from the bottom up, then gives the band left
// between them to the round button. The presentation methods also call it directly, because a
// changed text or visibility does not by itself move anything here.
void SendSOSViewController::viewDidLayoutSubviews()
{
    if (!m_sosButton)
        return;
    const double w = view()->width();
    const double h = view()->height();
    // Set first: textHeight below measures against this label's width.
    m_coordinatesLabel->setGeometry(0, int(sos_style::kCoordinatesTop), int(w), int(sos_style::kLabelHeight));
    m_topMessageLabel->setGeometry(0, m_coordinatesLabel->geometry().bottom() + 1 + 10, int(w), int(sos_style::kLabelHeight));
    // Measured from one fixed text, not from the one shown, so the rows above stay in place when
    // the bottom message changes. With h = 667 and hb = 40 the bottom label starts at 607 and the
    // button row at 572.
    const double hb = textHeight(text(kSosBottomCard));
    const double bottomTop = h - hb - 20;
    const double bottomHeight = TextSizing::heightWithFont(m_bottomLabel->text(), m_bottomLabel->font(), w - 40);
    m_bottomLabel->setGeometry(20, int(bottomTop), int(w - 40), int(qMax(bottomHeight, 12.0)));
    // Two margins of 20 and a gap of 10 make the 50: a width of 375 gives two buttons of 162.5,
    // cut to 162 when placed.
    const double buttonWidth = (w - 50) / 2;
    const double leftTop = bottomTop - 35;
    m_leftButton->setGeometry(20, int(leftTop), int(buttonWidth), 30);
    m_rightButton->setGeometry(int(20 + buttonWidth + 10), int(leftTop), int(buttonWidth), 30);
    // Takes the same strip as the left and right buttons together, so code that shows that pair
    // must hide this button.
    m_commenButton->setGeometry(20, int(leftTop), int(w - 40), 30);
    const double hm = textHeight(text(kSosMiddleCard));
    const double middleTop = leftTop - 10 - hm;
    m_midleMessageLabel->setGeometry(20, int(middleTop), int(w - 40), int(hm));
    const double smsTop = middleTop - 40;
    m_sendPhoneMessageButton->setGeometry(int(w / 4), int(smsTop), int(w / 2), 30);
    // QRect::bottom() is top + height - 1, hence the + 1 before the gap of 10.
    const double bandTop = m_topMessageLabel->geometry().bottom() + 1 + 10;
    const double bandBottom = smsTop - 10;
    // The largest circle that fits the width with 10 free on each side, fits the band and stays
    // within kMaxSosRadius. On a very low view the band turns negative, and qMax keeps the radius
    // at 0.
    const double r = qMax(0.0, std::min({(w - 20) / 2, (bandBottom - bandTop) / 2, sos_style::kMaxSosRadius}));
    const double centreY = (bandTop + bandBottom) / 2;
    m_sosButton->setGeometry(int(w / 2 - r), int(centreY - r), int(2 * r), int(2 * r));
}

// ---- facts

void SendSOSViewController::readHasMic()
{
    m_hasMic = APRScommunication::sharedInstance().channelState() == APRScommunication::kChannelConnected;
}

// m_card is filled even when the card is incomplete, so an SMS can still use the contacts and name
// it does hold; only m_hasRescueMessage demands completeness.
void SendSOSViewController::readHasRescueMessage()
{
    m_card = m_userInfo ? EmergencyCardStore::loggedInProfile() : EmergencyCardProfile();
    m_hasRescueMessage = m_userInfo && m_card.isComplete();
}

void SendSOSViewController::readHasNet()
{
    m_hasNet = InternetReachability().currentReachabilityStatus() != InternetReachability::NotReachable;
    // viewDidLoad calls this before the top label is created, so the label is checked;
    // setCommenButtonByRescueMessage writes the warning later.
    if (!m_hasNet && m_topMessageLabel)
        m_topMessageLabel->setText(text(kSosNoNet));
}

void SendSOSViewController::readFacts()
{
    readHasMic();
    readHasRescueMessage();
    readHasNet();
}

// ---- presentation

void SendSOSViewController::setCommenButtonByRescueMessage()
{
    if (!m_hasNet)
        m_topMessageLabel->setText(text(kSosNoNet));
    if (m_hasRescueMessage) {
        m_commenButton->setTitle(text(kSosClassroom));
        m_midleMessageLabel->setText(text(kSosMiddleCard));
        m_bottomLabel->setText(text(kSosBottomCard));
    } else {
        m_commenButton->setTitle(text(kSosFillCard));
        m_midleMessageLabel->setText(text(kSosMiddleNoCard));
        m_bottomLabel->setText(text(kSosBottomNoCard));
    }
    const bool coolingDown = RecordTimeWithSendSOSByNet::sharedInstance().isCountingDown();
    // The network call is already out: the button stays disabled until countDownChanged reports
    // the end, while radio help and SMS remain within reach.
    if (coolingDown) {
        m_commenButton->hide();
        m_rightButton->show();
        m_leftButton->show();
        m_sendPhoneMessageButton->show();
        m_sosButton->setSelected(true);
        m_sosButton->setEnabled(false);
        m_tapSOSButtonFirst = false;
    }
    // Without running radio help the card and cool-down texts stand; what follows only applies
    // while help is being sent.
    if (!SettingManager::defaultManager().shouldSendHelp()) {
        viewDidLayoutSubviews();
        return;
    }
    if (m_hasRescueMessage) {
        m_commenButton->hide();
        m_leftButton->show();
        m_rightButton->show();
    } else {
        // Without a card the pair of buttons is not brought up here, so the SOS button itself
        // becomes the way to stop radio help. sendSOSMessage recognises this by the selected state
        // and this title.
        m_sosButton->setTitle(text(kSosCancelHelp), true);
        m_sosButton->setSelected(true);
    }
    // A first tap must never stop radio help that is already running: it was started before.
    m_tapSOSButtonFirst = false;
    // During a cool-down the top label belongs to the remaining time, so the microphone warning is
    // left out.
    if (!m_hasMic && !coolingDown)
        m_topMessageLabel->setText(text(kSosNoMic));
    m_sendPhoneMessageButton->show();
    m_bottomLabel->hide();
    m_midleMessageLabel->setText(text(kSosMiddleRunning));
    // Must be set even where the button is hidden: tapRightButton reads this state, and the next
    // tap then cancels the help instead of starting it again.
    m_rightButton->setSelected(true);
    m_commenButton->setTitle(text(kSosClassroom));
    viewDidLayoutSubviews();
}

// Flips the SOS button between calling and cancelling in the rows without a card. On starting, the
// wide button turns to the classroom; on cancelling, it goes back to filling in the card, and
// tapCommenButton follows that title.
void SendSOSViewController::setUpCommenButtonStatue()
{
    const bool wasSelected = m_sosButton->isSelected();
    m_sosButton->setSelected(!wasSelected);
    m_commenButton->setTitle(text(wasSelected ? kSosFillCard : kSosClassroom));
}

// ---- the SOS tap

void SendSOSViewController::sendSOSMessage()
{
    readFacts();
    m_sendPhoneMessageButton->show();
    using Row = SendSOSLogic::TapRow;
    switch (SendSOSLogic::tapRow({m_hasRescueMessage, m_hasNet, m_hasMic})) {
    case Row::MicNoCard:
        // tapRightButton is a toggle, so in this row the first tap starts radio help and the
        // second one cancels it.
        tapRightButton();
        m_tapSOSButtonFirst = false;
        m_sosButton->setTitle(text(kSosCancelHelp), true);
        setUpCommenButtonStatue();
        break;
    case Row::NoMicNoCard:
        // Running help can be cancelled even after the microphone was lost. Both checks are
        // needed: the cancel title stays stored for the selected state after a cancel, when the
        // button is no longer selected.
        if (m_sosButton->isSelected() && m_sosButton->titleForState(true) == text(kSosCancelHelp)) {
            tapRightButton();
            setUpCommenButtonStatue();
        } else {
            showAlertViewLinkMicOrSendPhonemessage();
        }
        break;
    case Row::All:
        // Runs before tapRightButton so that m_netMessageNum is set by then; sendSOSWithMic picks
        // it up, and both ways name the same help.
        sendSOSWithNet();
        m_commenButton->hide();
        m_leftButton->show();
        m_rightButton->show();
        // Only the first tap adds radio help and SMS. On a repeated call the toggle would switch
        // running radio help off.
        if (m_tapSOSButtonFirst) {
            tapRightButton();
            sendSOSWithPhoneMessage();
        }
        m_tapSOSButtonFirst = false;
        break;
    case Row::NetNoMic:
        // m_tapSOSButtonFirst is left as it was: if still set, a later tap with the microphone
        // connected goes through the first-tap branch of Row::All.
        sendSOSWithNet();
        sendSOSWithPhoneMessage();
        m_commenButton->hide();
        m_leftButton->show();
        m_rightButton->show();
        break;
    case Row::MicNoNet:
        if (m_tapSOSButtonFirst) {
            tapRightButton();
            sendSOSWithPhoneMessage();
        }
        m_tapSOSButtonFirst = false;
        // No network call was made, so the button stays unselected and enabled; the idle colour is
        // therefore given to its unselected plate.
        m_sosButton->setPlateColor(Palette::color(PaletteRole::SosButtonIdle));
        m_commenButton->hide();
        m_leftButton->show();
        m_rightButton->show();
        break;
    case Row::Nothing:
        showAlertViewLinkMicOrSendPhonemessage();
        m_commenButton->hide();
        m_leftButton->show();
        m_rightButton->show();
        break;
    }
    viewDidLayoutSubviews();
}

// Sends the help call and locks the button until the outcome is known: success starts the
// cool-down, which unlocks it at its end, and a failure unlocks it in helpCallResponse.
void SendSOSViewController::sendSOSWithNet()
{
    m_sosButton->setSelected(true);
    m_sosButton->setEnabled(false);
    const qint64 uid = m_userInfo ? m_userInfo->uid : 0;
    // A number once given is kept, so a repeated call, or one made after a failure, still names
    // the same help.
    if (m_netMessageNum == 0)
        m_netMessageNum = SosHelpNumber::newHelpNumber(uid);
    // Help goes out at once without a fix: who calls and the help number reach the service,
    // a made-up position never does.
    const std::optional<platform::LocationCoordinate2D> position = currentHelpPosition();
    if (!position)
        toast(text(kSosWithoutPosition));
    SosAssistObject::create(this)->helpCallWithCoordinate(position, uid, m_netMessageNum);
}

void SendSOSViewController::helpCallResponse(SosAssistObject *, const NetworkAssistResponse &response)
{
    if (response.isSuccess()) {
        RecordTimeWithSendSOSByNet::sharedInstance().startCountDownNextSendSOSByNetTime();
        return;
    }
    const QString message = response.error()->message();
    // The service's own message is preferred; the general text stands in when it is empty.
    toast(message.isEmpty() ? text("请求失败") : message);
    m_topMessageLabel->setText(text("网络呼救失败"));
    // The call can be tried again: a failure starts no cool-down.
    m_sosButton->setSelected(false);
    // Undoes the lock set in sendSOSWithNet. No countdown runs after a failure, so no tick would
    // do it.
    m_sosButton->setEnabled(true);
}

// Called on each tick of the shared countdown, and once by viewDidLoad for a countdown that was
// already running. The connection is made before the button exists, hence the null check.
void SendSOSViewController::countDownChanged(qint32 count)
{
    if (!m_sosButton)
        return;
    // Zero or less means the cool-down is over: the button returns to its unselected title and the
    // remaining time is removed.
    if (count <= 0) {
        m_sosButton->setEnabled(true);
        m_sosButton->setSelected(false);
        m_topMessageLabel->clear();
        return;
    }
    m_sosButton->setEnabled(false);
    m_topMessageLabel->setText(SendSOSLogic::coolDownText(count));
}

// ---- hand microphone

void SendSOSViewController::tapRightButton()
{
    // Checked before the microphone, so help can be stopped without a connection.
    if (m_rightButton->isSelected()) {
        cancellSendSOSWithMic();
        m_rightButton->setSelected(false);
        return;
    }
    readHasMic();
    if (m_hasMic) {
        sendSOSWithMic();
        m_rightButton->setSelected(true);
        return;
    }
    // The button stays unselected here, so a tap after connecting starts the help.
    auto *alert = new QXAlertView(text("提示"), text(kSosNoMicAlert), text("取消"), text("连接手麦"));
    QPointer<SendSOSViewController> self(this);
    alert->setOtherButtonAction([self](AlertView *) {
        if (self)
            self->openHandMicrophone();
    });
    alert->show();
}

// Uses the number of this screen's network call if there is one, and a new one otherwise. It is
// stored so that a screen opened later, while the help still runs, can take it up in viewDidLoad.
void SendSOSViewController::sendSOSWithMic()
{
    const qint64 uid = m_userInfo ? m_userInfo->uid : 0;
    const qint64 helpID = m_netMessageNum != 0 ? m_netMessageNum : SosHelpNumber::newHelpNumber(uid);
    SendSOSLogic::setStoredHelpID(platform::UserDefaults::standardUserDefaults(), helpID);
    platform::NotificationCenter::defaultCenter().post(kSendSOSMessageToOthersWithMicNotification, this,
                                                       {{QStringLiteral("helpID"), helpID}, {QStringLiteral("needFoward"), false}});
    m_midleMessageLabel->setText(text(kSosMiddleRunning));
}

void SendSOSViewController::cancellSendSOSWithMic()
{
    m_midleMessageLabel->setText(text(kSosMiddleStopped));
    platform::NotificationCenter::defaultCenter().post(kCancelSendSOSMessageToOthersWithMicNotification);
    // 0 stands for no help number. m_netMessageNum keeps its value, so help started again from
    // this screen after a network call goes on under the same number.
    SendSOSLogic::setStoredHelpID(platform::UserDefaults::standardUserDefaults(), 0);
}

// Offered when a tap could send nothing by itself: the user can connect the microphone or write an
// SMS. The actions hold a QPointer because the screen may be gone when one is chosen.
void SendSOSViewController::showAlertViewLinkMicOrSendPhonemessage()
{
    auto *sheet = new platform::AlertController(text(kSosNoMicAlert), QString(), platform::AlertController::Style::ActionSheet);
    QPointer<SendSOSViewController> self(this);
    sheet->addAction({text("连接手麦"), platform::AlertAction::Style::Default, [self](const platform::AlertAction &) {
                          if (self)
                              self->openHandMicrophone();
                      }});
    sheet->addAction({text("发送呼救短信"), platform::AlertAction::Style::Default, [self](const platform::AlertAction &) {
                          if (self)
                              self->sendSOSWithPhoneMessage();
                      }});
    sheet->addAction({text("取消"), platform::AlertAction::Style::Cancel, {}});
    presentViewController(sheet, true);
}

void SendSOSViewController::openHandMicrophone()
{
    SafetyRoutes::shared().openHandMicrophone(this);
}

// Reacts to changes only: m_hasMic holds the last known state, so two connected reports in a row
// give one message. Any state other than connected counts as a lost microphone.
void SendSOSViewController::channelStateChanged(qint8 state)
{
    if (!m_midleMessageLabel)
        return;
    if (state == APRScommunication::kChannelConnected) {
        if (m_hasMic)
            return;
        toast(text("手麦已连接"));
        m_hasMic = true;
        m_midleMessageLabel->setText(text(SettingManager::defaultManager().shouldSendHelp() ? kSosMiddleRunning : kSosMiddleCard));
        // Cleared only if it holds the microphone warning; a network warning or the remaining time
        // must stay.
        if (m_topMessageLabel->text() == text(kSosNoMic))
            m_topMessageLabel->clear();
        return;
    }
    if (!m_hasMic)
        return;
    m_hasMic = false;
    // The countdown rewrites the top label at each tick, so the warning goes to the middle label
    // while it runs.
    if (RecordTimeWithSendSOSByNet::sharedInstance().isCountingDown())
        m_midleMessageLabel->setText(text(kSosNoMic));
    else
        m_topMessageLabel->setText(text(kSosNoMic));
    toast(text(kSosNoMic));
}

// ---- SMS, the card and the classroom

void SendSOSViewController::sendSOSWithPhoneMessage()
{
    if (!platform::MessageComposer::canSendText()) {
        toast(text("设备没有短信功能"));
        return;
    }
    const std::optional<platform::LocationCoordinate2D> position = currentHelpPosition();
    const QStringList recipients = SendSOSLogic::recipients(m_card.emergencyContactsNew);
    const QString body =
        SendSOSLogic::smsBody(m_card.realName, m_coordinatesLabel->text(), ServerEnvironment::webBaseUrl(), position);
    QPointer<SendSOSViewController> self(this);
    platform::MessageComposer::compose(recipients, body, this, [self](platform::MessageComposer::Result result) {
        if (!self)
            return;
        switch (result) {
        case platform::MessageComposer::Result::Cancelled: self->toast(text("已取消")); break;
        case platform::MessageComposer::Result::Sent: self->toast(text("发送成功")); break;
        case platform::MessageComposer::Result::Failed: self->toast(text("发送失败")); break;
        // Another program has the message now; what it did with it is not known here.
        case platform::MessageComposer::Result::HandedOver: break;
        }
    });
}

void SendSOSViewController::tapLeftButton()
{
    FeedbackRoutes::shared().openOutdoorClassroom(this, text("户外课堂"));
}

// The title decides: the classroom text opens the classroom, any other one leads to the card. The
// card belongs to an account, so a user who is not logged in is sent to the login first.
void SendSOSViewController::tapCommenButton()
{
    if (m_commenButton->currentTitle() == text(kSosClassroom)) {
        tapLeftButton();
        return;
    }
    if (!AccountManager::hasLoggedIn()) {
        AccountRoutes::shared().openLogin();
        return;
    }
    QPointer<SendSOSViewController> self(this);
    SafetyRoutes::shared().openEmergencyCard(this, [self] {
        if (self)
            self->didSaveEmergencyCar();
    });
}

// Runs after the card screen has saved. The user may have logged in only after this screen loaded,
// so a null m_userInfo is fetched now. The card counts as complete at once; the next SOS tap works
// that out again from the stored card.
void SendSOSViewController::didSaveEmergencyCar()
{
    if (!m_userInfo)
        m_userInfo = AccountManager::loggedInUserInfo();
    m_card = EmergencyCardStore::loggedInProfile();
    m_hasRescueMessage = true;
    setCommenButtonByRescueMessage();
}

void SendSOSViewController::locationChanged(const QVariantMap &userInfo)
{
    const QVariant value = userInfo.value(KRLocationKey);
    if (!value.canConvert<platform::Location>())
        return;
    // A fix that helpPosition turns down leaves the last shown coordinates in place.
    if (const auto here = SendSOSLogic::helpPosition(value.value<platform::Location>()))
        showCoordinate(here->latitude, here->longitude);
}

void SendSOSViewController::showCoordinate(double latitude, double longitude)
{
    // Location notes can arrive before the label is built. Coordinates that cannot be formatted
    // clear the label.
    if (m_coordinatesLabel)
        m_coordinatesLabel->setText(StringMap::formatedStringFromCoordinate(latitude, longitude, 2).value_or(QString()));
}

void SendSOSViewController::toast(const QString &message)
{
    ViewControllerProgress::showMessage(this, message);
}
