/*
 * Declares the SOS screen's controller, which keeps its help-call state in m_logic and its widgets
 * in plain pointers. Public actions are what the buttons trigger; the private methods send the
 * individual calls, react to channel, countdown and location changes, and refresh the labels. The
 * class is also the delegate of the network call, so the result of sendSOSWithNet comes back
 * through helpCallResponse.
 */
#pragma once

#include "Platform/UI/ViewController.h"
#include "Safety/Logic/Emergency/SOSCallLogic.h"
#include "Safety/Logic/Emergency/SendSOSLogic.h"
#include "Safety/Services/Emergency/SosAssistObject.h"

#include <QPointer>

class QLabel;
class SosButton;

// "紧急呼救": the network help call, the SMS to the emergency contacts and help over the hand
// microphone, chosen by whether the card is complete, a network is there and the link is up.
class SendSOSViewController : public platform::ViewController, public SosAssistObjectDelegate
{
    Q_OBJECT
public:
    explicit SendSOSViewController(QObject *parent = nullptr);
    ~SendSOSViewController() override;

    // ---- state, for the screen's tests
    bool hasRescueMessage() const { return m_logic.hasRescueMessage(); }
    bool hasNet() const { return m_logic.hasNet(); }
    bool hasMic() const { return m_logic.hasMic(); }
    bool tapSOSButtonFirst() const { return m_logic.tapSOSButtonFirst(); }
    qint64 netMessageNum() const { return m_logic.netMessageNum(); }
    // This and the other widget accessors return null until viewDidLoad has run.
    QLabel *coordinatesLabel() const { return m_coordinatesLabel; }
    QLabel *topMessageLabel() const { return m_topMessageLabel; }
    QLabel *midleMessageLabel() const { return m_midleMessageLabel; }
    QLabel *bottomLabel() const { return m_bottomLabel; }
    SosButton *sosButton() const { return m_sosButton; }
    SosButton *sendPhoneMessageButton() const { return m_sendPhoneMessageButton; }
    SosButton *commenButton() const { return m_commenButton; }
    SosButton *leftButton() const { return m_leftButton; }
    SosButton *rightButton() const { return m_rightButton; }

    // ---- actions
    void sendSOSMessage();
    void tapCommenButton();
    void tapLeftButton();
    // Starts or stops depending on the button's selection, so calling it twice does not repeat the
    // first action.
    void tapRightButton();
    void sendSOSWithPhoneMessage();
    void didSaveEmergencyCar();

    // Answers the call made by sendSOSWithNet; a failure makes the SOS button usable again at
    // once.
    void helpCallResponse(SosAssistObject *assistObject, const NetworkAssistResponse &response) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void readFacts();
    void setCommenButtonByRescueMessage();
    void setUpCommenButtonStatue();
    void sendSOSWithNet();
    void sendSOSWithMic();
    void cancellSendSOSWithMic();
    void showAlertViewLinkMicOrSendPhonemessage();
    void openHandMicrophone();
    void channelStateChanged(qint8 state);
    // Takes the remaining count; zero or less means the cool-down is over.
    void countDownChanged(qint32 count);
    void locationChanged(const platform::Location &fix);
    void showCoordinate(double latitude, double longitude);
    double textHeight(const QString &text) const;
    void toast(const QString &text);

    SOSCallLogic m_logic;

    // The widgets are children of the root view, which deletes them, so they are not deleted here.
    // Methods that can be called before viewDidLoad check one of them for null first.
    QLabel *m_coordinatesLabel = nullptr;
    QLabel *m_topMessageLabel = nullptr;
    QLabel *m_midleMessageLabel = nullptr;
    QLabel *m_bottomLabel = nullptr;
    SosButton *m_sosButton = nullptr;
    SosButton *m_sendPhoneMessageButton = nullptr;
    SosButton *m_commenButton = nullptr;
    SosButton *m_leftButton = nullptr;
    SosButton *m_rightButton = nullptr;
};
