/*
 * Runs the SOS screen: it builds the labels and buttons, lays them out, and turns taps and outside
 * events into help calls. SOSCallLogic makes the decisions and this controller carries them out,
 * mostly by applying a Look to the widgets or by switching on a result such as TapRow or MicTap. A
 * tap on the round button refreshes the facts and then starts the network call, the microphone
 * help, the SMS or a choice sheet. Events come back through the call's delegate method, the
 * cool-down signal, the channel signal and location notes. Button selection and titles are read
 * back as state, so changing them changes what the next tap does.
 */
#include "Safety/Screens/SOSViews/SendSOSViewController.h"

#include "Base/Network/InternetReachability.h"
#include "Controls/Alerts/QXAlertView.h"
#include "Base/Text/TextSizing.h"
#include "Base/Text/ValueFormatting.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Account/Services/AccountManager.h"
#include "Core/Network/ServerEnvironment.h"
#include "Core/Setting/SettingManager.h"
#include "Map/Services/Location/KRLocationService.h"
#include "Map/Services/Location/KRUserLocation.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/MessageComposer.h"
#include "Account/AccountRoutes.h"
#include "Feedback/FeedbackRoutes.h"
#include "Safety/SafetyRoutes.h"
#include "Safety/Services/Aprs/APRScommunication.h"
#include "Safety/Services/Traffic/AprsMessageManager.h"
#include "Safety/Services/Emergency/RecordTimeWithSendSOSByNet.h"
#include "Safety/Screens/SOSViews/SOSStyle.h"
#include "Safety/Screens/SOSViews/SosButton.h"
#include "Safety/Screens/SafetyStyle.h"

#include <QLabel>

#include <algorithm>
#include <optional>

namespace {

using platform::keytext::text;

using SosCall = SOSCallLogic;

// The SOS screen's facts as the application has them.
SOSCallLogic::Services sendSOSServices()
{
    // The services are functions, not values, so the logic gets the current login, channel state,
    // network and card each time it asks, not a copy taken when the screen was created.
    SOSCallLogic::Services services;
    services.hasLoggedIn = [] { return AccountManager::hasLoggedIn(); };
    services.loggedInUser = [] { return AccountManager::loggedInUserInfo(); };
    services.shouldSendHelp = [] { return SettingManager::defaultManager().shouldSendHelp(); };
    services.channelState = [] { return APRScommunication::sharedInstance().channelState(); };
    // A new reachability object is made for each question, and every status other than
    // NotReachable counts as having a network.
    services.isReachable = [] {
        return InternetReachability().currentReachabilityStatus() != InternetReachability::NotReachable;
    };
    services.loggedInCard = [] { return EmergencyCardStore::loggedInProfile(); };
    services.hasStoredCard = [] { return EmergencyCardStore::hasStoredProfile(); };
    // Gives no value both when there is no user location object and when that object holds no fix,
    // so the logic has a single case to handle.
    services.lastFix = []() -> std::optional<platform::Location> {
        KRUserLocation *user = KRLocationService::sharedService().userLocation();
        return user ? user->location() : std::nullopt;
    };
    services.newHelpNumber = [](qint64 uid) { return SosHelpNumber::newHelpNumber(uid); };
    services.webBaseUrl = [] { return ServerEnvironment::webBaseUrl(); };
    return services;
}

// Only whether lines equals 1 matters: 1 turns wrapping off and any other number turns it on.
// Passing 4 does not limit the text to four lines; the space comes from viewDidLayoutSubviews.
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

// The logic is given the shared cool-down record, the same object whose countDownTimeChanged
// signal viewDidLoad connects to. The record outlives the screen, so a new screen can open while a
// cool-down is still running.
SendSOSViewController::SendSOSViewController(QObject *parent)
    : platform::ViewController(parent),
      m_logic(sendSOSServices(), RecordTimeWithSendSOSByNet::sharedInstance(), platform::UserDefaults::standardUserDefaults())
{
    setHidesBottomBarWhenPushed(true);
}

SendSOSViewController::~SendSOSViewController()
{
    // The location observer registered in viewDidLoad captures a plain this, so it must be removed
    // before the object goes, or a later fix would call into a destroyed screen.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

void SendSOSViewController::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    setTitle(text("紧急呼救"));
    APRScommunication &link = APRScommunication::sharedInstance();
    // Connected before the widgets exist; channelStateChanged ignores signals until its label has
    // been created.
    connect(&link, &APRScommunication::channelStateChanged, this, &SendSOSViewController::channelStateChanged);
    m_logic.open();
    // A record that never held the card asks the server's profile once; a complete card
    // found there counts at once.
    if (m_logic.needsCardFromServer()) {
        // The profile reply may come after the screen has been closed. The QPointer is null by
        // then and the reply is dropped.
        QPointer<SendSOSViewController> self(this);
        EmergencyCardStore::refreshFromServer([self](bool loaded) {
            if (self && self->m_logic.cardRefreshed(loaded))
                self->setCommenButtonByRescueMessage();
        });
    }
    platform::NotificationCenter::defaultCenter().observe<LocationDidUpdateNote>(
        this, [this](const LocationDidUpdateNote &note) { locationChanged(note.location); });
    connect(&RecordTimeWithSendSOSByNet::sharedInstance(), &RecordTimeWithSendSOSByNet::countDownTimeChanged, this,
            &SendSOSViewController::countDownChanged);

    QWidget *root = view();
    root->setAutoFillBackground(true);
    root->setStyleSheet(QStringLiteral("background: %1;").arg(Palette::css(SafetyStyle::sosScreenBackground())));
    m_coordinatesLabel = sosLabel(root, 15, 1);
    m_topMessageLabel = sosLabel(root, 15, 1);
    m_midleMessageLabel = sosLabel(root, 13, 4);
    m_bottomLabel = sosLabel(root, 10, 4);

    m_sosButton = new SosButton(root);
    m_sosButton->setCircle(true);
    m_sosButton->setTitle(text("呼救"));
    // The second argument picks the selected state, so the button holds two titles and two plate
    // colours and setSelected switches between them. The microphone button below is set up the
    // same way.
    m_sosButton->setTitle(text("重新呼救"), true);
    m_sosButton->setPlateColor(SafetyStyle::sosButton());
    m_sosButton->setPlateColor(Palette::color(PaletteRole::SystemGrey), true);
    m_sosButton->setHighlightedTitleColor(Palette::color(PaletteRole::Separator));
    m_sosButton->setFontSize(sos_style::kSosTitleFont);

    m_sendPhoneMessageButton = new SosButton(root);
    m_sendPhoneMessageButton->setTitle(text("发送呼救短信"));
    m_sendPhoneMessageButton->setTitleColor(SafetyStyle::sosButton());
    m_sendPhoneMessageButton->setFontSize(sos_style::kButtonFont);
    m_commenButton = plateButton(root, text(SosCall::kClassroom), SafetyStyle::sosButton());
    m_leftButton = plateButton(root, text(SosCall::kClassroom), SafetyStyle::sosButton());
    m_rightButton = plateButton(root, text("开启手麦呼救"), SafetyStyle::sosMicButton());
    m_rightButton->setTitle(text("关闭手麦呼救"), true);
    m_rightButton->setPlateColor(Palette::color(PaletteRole::SecondaryText), true);

    connect(m_sosButton, &QAbstractButton::clicked, this, &SendSOSViewController::sendSOSMessage);
    connect(m_commenButton, &QAbstractButton::clicked, this, &SendSOSViewController::tapCommenButton);
    connect(m_leftButton, &QAbstractButton::clicked, this, &SendSOSViewController::tapLeftButton);
    connect(m_rightButton, &QAbstractButton::clicked, this, &SendSOSViewController::tapRightButton);
    connect(m_sendPhoneMessageButton, &QAbstractButton::clicked, this, &SendSOSViewController::sendSOSWithPhoneMessage);

    // Starting visibility. A Look may leave visibility unset, and then what is set here stays, so
    // these lines must run before the first look is applied.
    m_bottomLabel->show();
    m_commenButton->show();
    m_leftButton->hide();
    m_rightButton->hide();
    m_sendPhoneMessageButton->hide();

    if (const auto here = m_logic.helpPosition())
        showCoordinate(here->latitude, here->longitude);
    else
        m_coordinatesLabel->setText(text(SosCall::kLocating));
    // Writes to nearly every widget without null checks, so it has to come after all of them have
    // been created.
    setCommenButtonByRescueMessage();
    // Runs after the look so that a cool-down in progress has the last word on the button and the
    // top message; in the other order the look could overwrite the countdown.
    if (m_logic.isCoolingDown())
        countDownChanged(m_logic.coolDownCount());
}

// Measures at the coordinates label's width less 20, at most 1000, and adds 10 of padding. A label
// 360 wide measures at 340, and a text 36 high gives 46. The label's geometry must be set before
// this is called.
double SendSOSViewController::textHeight(const QString &string) const
{
    const double width = qMin(1000.0, m_coordinatesLabel->width() - 20.0);
    return TextSizing::heightWithFont(string, KitStyle::font(FontRole::Text), width) + 10;
}

// Places the coordinates and top message from the top down and the rest from the bottom up, then
// centres the round button in the band left between. With a view of 360 by 640, hb 46 and hm 60,
// bottomTop is 574, leftTop 539, middleTop 469 and smsTop 429. The band runs from 160 to 419, the
// radius is the smallest of 170, 129.5 and 100, and the button becomes 200 wide at x 80, y 189.
void SendSOSViewController::viewDidLayoutSubviews()
{
    // Layout can be asked for before viewDidLoad has made the widgets; the round button stands for
    // them all here.
    if (!m_sosButton)
        return;
    const double w = view()->width();
    const double h = view()->height();
    m_coordinatesLabel->setGeometry(0, int(sos_style::kCoordinatesTop), int(w), int(sos_style::kLabelHeight));
    // QRect::bottom() is the last row inside the rectangle, so 1 is added before the gap of 10: a
    // label at 80 with height 30 has bottom 109, and the next one starts at 120.
    m_topMessageLabel->setGeometry(0, m_coordinatesLabel->geometry().bottom() + 1 + 10, int(w), int(sos_style::kLabelHeight));
    // The height is reserved for the fixed kBottomCard text, not the text now shown, so the
    // buttons above do not move when the message changes. The kMiddleCard measurement below does
    // the same for the middle label.
    const double hb = textHeight(text(SosCall::kBottomCard));
    const double bottomTop = h - hb - 20;
    const double bottomHeight = TextSizing::heightWithFont(m_bottomLabel->text(), m_bottomLabel->font(), w - 40);
    m_bottomLabel->setGeometry(20, int(bottomTop), int(w - 40), int(qMax(bottomHeight, 12.0)));
    // Two buttons, 20 at each side and 10 between them fill the width: at 360 each is 155 wide, at
    // x 20 and x 185. The common button covers the same row, so it and the pair are meant to be
    // shown in turn.
    const double buttonWidth = (w - 50) / 2;
    const double leftTop = bottomTop - 35;
    m_leftButton->setGeometry(20, int(leftTop), int(buttonWidth), 30);
    m_rightButton->setGeometry(int(20 + buttonWidth + 10), int(leftTop), int(buttonWidth), 30);
    m_commenButton->setGeometry(20, int(leftTop), int(w - 40), 30);
    const double hm = textHeight(text(SosCall::kMiddleCard));
    const double middleTop = leftTop - 10 - hm;
    m_midleMessageLabel->setGeometry(20, int(middleTop), int(w - 40), int(hm));
    const double smsTop = middleTop - 40;
    m_sendPhoneMessageButton->setGeometry(int(w / 4), int(smsTop), int(w / 2), 30);
    const double bandTop = m_topMessageLabel->geometry().bottom() + 1 + 10;
    const double bandBottom = smsTop - 10;
    // In a low window the band can be negative; the lower limit of 0 then gives an empty button
    // instead of a negative size.
    const double r = qMax(0.0, std::min({(w - 20) / 2, (bandBottom - bandTop) / 2, sos_style::kMaxSosRadius}));
    const double centreY = (bandTop + bandBottom) / 2;
    m_sosButton->setGeometry(int(w / 2 - r), int(centreY - r), int(2 * r), int(2 * r));
}

// ---- facts

void SendSOSViewController::readFacts()
{
    m_logic.readFacts();
    // Only the lack of a network is written here. When there is one, the top message keeps what it
    // had.
    if (!m_logic.hasNet() && m_topMessageLabel)
        m_topMessageLabel->setText(text(SosCall::kNoNet));
}

// ---- presentation

void SendSOSViewController::setCommenButtonByRescueMessage()
{
    // The three plain texts are applied every time, while the other fields are optional: an unset
    // one leaves its widget as it is. A new optional field needs the same check, or it would reset
    // state that a tap or the countdown has set.
    const SOSCallLogic::Look look = m_logic.look();
    if (look.topText)
        m_topMessageLabel->setText(*look.topText);
    m_commenButton->setTitle(look.commonTitle);
    m_midleMessageLabel->setText(look.middleText);
    m_bottomLabel->setText(look.bottomText);
    if (look.commonVisible)
        m_commenButton->setVisible(*look.commonVisible);
    if (look.sideButtonsVisible) {
        m_rightButton->setVisible(*look.sideButtonsVisible);
        m_leftButton->setVisible(*look.sideButtonsVisible);
    }
    if (look.smsVisible)
        m_sendPhoneMessageButton->setVisible(*look.smsVisible);
    if (look.bottomVisible)
        m_bottomLabel->setVisible(*look.bottomVisible);
    if (look.sosSelectedTitle)
        m_sosButton->setTitle(*look.sosSelectedTitle, true);
    if (look.sosSelected)
        m_sosButton->setSelected(*look.sosSelected);
    if (look.sosEnabled)
        m_sosButton->setEnabled(*look.sosEnabled);
    if (look.micSelected)
        m_rightButton->setSelected(*look.micSelected);
    // The bottom label's height is measured from its current text, so a new text needs a new
    // layout.
    viewDidLayoutSubviews();
}

void SendSOSViewController::setUpCommenButtonStatue()
{
    // The title follows the state before the flip: a button that was selected goes back to
    // kFillCard, one that was not gets kClassroom. The title matters beyond display, because
    // tapCommenButton passes it to the logic to choose the action.
    const bool wasSelected = m_sosButton->isSelected();
    m_sosButton->setSelected(!wasSelected);
    m_commenButton->setTitle(text(wasSelected ? SosCall::kFillCard : SosCall::kClassroom));
}

// ---- the SOS tap

void SendSOSViewController::sendSOSMessage()
{
    // The card, network and microphone may have changed since the last tap, so they are read again
    // before the row is chosen.
    readFacts();
    m_sendPhoneMessageButton->show();
    using Row = SendSOSLogic::TapRow;
    const SOSCallLogic::Facts facts = m_logic.facts();
    switch (SendSOSLogic::tapRow({facts.card, facts.net, facts.mic})) {
    case Row::MicNoCard:
        tapRightButton();
        m_logic.setTapSOSButtonFirst(false);
        // Gives the selected state a cancel title, then the flip below selects the button. The
        // next tap in this row toggles the microphone again and flips the button back.
        m_sosButton->setTitle(text(SosCall::kCancelHelp), true);
        setUpCommenButtonStatue();
        break;
    case Row::NoMicNoCard:
        // The selected cancel title is the trace left by the MicNoCard row, so here the link was
        // lost after microphone help had begun. The tap goes to the microphone toggle instead of
        // offering the choice sheet.
        if (m_sosButton->isSelected() && m_sosButton->titleForState(true) == text(SosCall::kCancelHelp)) {
            tapRightButton();
            setUpCommenButtonStatue();
        } else {
            showAlertViewLinkMicOrSendPhonemessage();
        }
        break;
    case Row::All:
        sendSOSWithNet();
        m_commenButton->hide();
        m_leftButton->show();
        m_rightButton->show();
        // The network call is made on each tap in this row, but the microphone and SMS only on the
        // first. tapRightButton is a toggle, so running it on a repeat could end the help just
        // started.
        if (m_logic.takeFirstTap()) {
            tapRightButton();
            sendSOSWithPhoneMessage();
        }
        break;
    case Row::NetNoMic:
        sendSOSWithNet();
        sendSOSWithPhoneMessage();
        m_commenButton->hide();
        m_leftButton->show();
        m_rightButton->show();
        break;
    case Row::MicNoNet:
        if (m_logic.takeFirstTap()) {
            tapRightButton();
            sendSOSWithPhoneMessage();
        }
        // Changes the plate of the normal state, the one showing here, because this row makes no
        // network call and so does not select or disable the button.
        m_sosButton->setPlateColor(Palette::color(PaletteRole::SystemGrey));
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

// Selects and disables the button before sending, so a second tap cannot start another call while
// this one is open. A failed answer or the end of the countdown enables it again.
void SendSOSViewController::sendSOSWithNet()
{
    m_sosButton->setSelected(true);
    m_sosButton->setEnabled(false);
    const SOSCallLogic::NetCall call = m_logic.netCall();
    // A missing position only brings a message; the call still goes out, with the position left
    // empty.
    if (!call.position)
        toast(text(SosCall::kWithoutPosition));
    SosAssistObject::create(this)->helpCallWithCoordinate(call.position, call.uid, call.helpNumber);
}

void SendSOSViewController::helpCallResponse(SosAssistObject *, const NetworkAssistResponse &response)
{
    if (response.isSuccess()) {
        // The button stays selected and disabled after a success; countDownChanged enables it once
        // the count reaches zero.
        m_logic.netCallSucceeded();
        return;
    }
    toast(SOSCallLogic::netCallFailureToast(response.error()->message()));
    m_topMessageLabel->setText(text("网络呼救失败"));
    // The call can be tried again: a failure starts no cool-down.
    m_sosButton->setSelected(false);
    m_sosButton->setEnabled(true);
}

// A positive count, such as 5, keeps the button disabled and shows the remaining time. Zero or
// less enables it, returns it to its normal title and clears the top message, whatever that
// message was.
void SendSOSViewController::countDownChanged(qint32 count)
{
    if (!m_sosButton)
        return;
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
    switch (m_logic.micTap(m_rightButton->isSelected())) {
    case SOSCallLogic::MicTap::Stop:
        cancellSendSOSWithMic();
        m_rightButton->setSelected(false);
        return;
    case SOSCallLogic::MicTap::Start:
        sendSOSWithMic();
        m_rightButton->setSelected(true);
        return;
    case SOSCallLogic::MicTap::AskToConnect:
        break;
    }
    auto *alert = new QXAlertView(text("提示"), text(SosCall::kNoMicAlert), text("取消"), text("连接手麦"));
    QPointer<SendSOSViewController> self(this);
    alert->setOtherButtonAction([self](AlertView *) {
        if (self)
            self->openHandMicrophone();
    });
    alert->show();
}

void SendSOSViewController::sendSOSWithMic()
{
    // The help must be started first, because this call returns the number the note carries to its
    // listeners.
    const qint64 helpID = m_logic.startMicHelp();
    platform::NotificationCenter::defaultCenter().post(SendSOSMessageToOthersWithMicNote{helpID, false});
    m_midleMessageLabel->setText(text(SosCall::kMiddleRunning));
}

// Ends the microphone help without touching the button's selection, which tapRightButton clears.
// The cancel note is posted by name alone and carries no help number.
void SendSOSViewController::cancellSendSOSWithMic()
{
    m_midleMessageLabel->setText(text(SosCall::kMiddleStopped));
    platform::NotificationCenter::defaultCenter().post(kCancelSendSOSMessageToOthersWithMicNotification);
    m_logic.stopMicHelp();
}

void SendSOSViewController::showAlertViewLinkMicOrSendPhonemessage()
{
    auto *sheet = new platform::AlertController(text(SosCall::kNoMicAlert), QString(), platform::AlertController::Style::ActionSheet);
    // The sheet's actions run later, so they hold a guarded pointer and do nothing if the screen
    // has closed in the meantime. The cancel action has no handler.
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

void SendSOSViewController::channelStateChanged(qint8 state)
{
    if (!m_midleMessageLabel)
        return;
    // No value means the new channel state is nothing to report, so neither the labels nor the
    // toast change.
    const std::optional<SOSCallLogic::LinkChange> change = m_logic.channelChanged(state);
    if (!change)
        return;
    if (change->connected) {
        toast(change->toast);
        if (change->middleText)
            m_midleMessageLabel->setText(*change->middleText);
        // Clears the top message only if it is the no-microphone one, so a countdown or a network
        // failure shown there survives the link coming up.
        if (m_topMessageLabel->text() == text(SosCall::kNoMic))
            m_topMessageLabel->clear();
        return;
    }
    if (change->middleText)
        m_midleMessageLabel->setText(*change->middleText);
    if (change->topText)
        m_topMessageLabel->setText(*change->topText);
    toast(change->toast);
}

// ---- SMS, the card and the classroom

void SendSOSViewController::sendSOSWithPhoneMessage()
{
    // Checked before the message is built, so a device without SMS gets a toast and no composer.
    if (!platform::MessageComposer::canSendText()) {
        toast(text("设备没有短信功能"));
        return;
    }
    // The message is given the coordinates as the label shows them, so it matches what the user
    // sees. Until a position is known, that is the kLocating text.
    const SOSCallLogic::Sms sms = m_logic.sms(m_coordinatesLabel->text());
    QPointer<SendSOSViewController> self(this);
    platform::MessageComposer::compose(sms.recipients, sms.body, this, [self](platform::MessageComposer::Result result) {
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

void SendSOSViewController::tapCommenButton()
{
    // The button's current title decides the action, so a title changed on the widget must stay
    // one the logic knows. Classroom and login return at once; only filling in the card goes on
    // below the switch.
    switch (m_logic.commonTap(m_commenButton->currentTitle())) {
    case SOSCallLogic::CommonTap::Classroom:
        tapLeftButton();
        return;
    case SOSCallLogic::CommonTap::LogIn:
        AccountRoutes::shared().openLogin();
        return;
    case SOSCallLogic::CommonTap::FillCard:
        break;
    }
    QPointer<SendSOSViewController> self(this);
    SafetyRoutes::shared().openEmergencyCard(this, [self] {
        if (self)
            self->didSaveEmergencyCar();
    });
}

void SendSOSViewController::didSaveEmergencyCar()
{
    // The logic has to take in the saved card before the look is worked out, or the screen would
    // still show the state from before the save.
    m_logic.cardSaved();
    setCommenButtonByRescueMessage();
}

void SendSOSViewController::locationChanged(const platform::Location &fix)
{
    // A fix that yields no help position is ignored, and the last coordinate stays on the label.
    if (const auto here = SendSOSLogic::helpPosition(fix))
        showCoordinate(here->latitude, here->longitude);
}

// Also does nothing before the label exists, since location notes are observed earlier in
// viewDidLoad than the label is made. If the coordinate cannot be formatted, the label becomes
// empty.
void SendSOSViewController::showCoordinate(double latitude, double longitude)
{
    if (m_coordinatesLabel)
        m_coordinatesLabel->setText(StringMap::formatedStringFromCoordinate(latitude, longitude, 2).value_or(QString()));
}

void SendSOSViewController::toast(const QString &message)
{
    ViewControllerProgress::showMessage(this, message);
}
