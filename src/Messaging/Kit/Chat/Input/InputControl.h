#pragma once

#include "Platform/Device/Location.h"
#include "Platform/UI/Keyboard.h"

#include <QList>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <optional>

class EmotionPan;
class InputControl;
class InterestPointData;
class KorvaIMBaseUserInfo;
class KorvaIMTeamInfo;
class KorvaTrackData;
class MultiMediaPanScrollView;
class ProgressButton;
class KRButton;
class VoiceRecordButton;
class ZBMessageTextView;

namespace platform {
class ViewController;
}

// What the bar hands its owner. Every operation has a default, so an owner answers only what
// it takes; the bar sends nothing itself.
class InputControlDelegate
{
public:
    // One move of the bar: from, to (in the superview) and the animation time in seconds.
    struct Move
    {
        QRectF begin;
        QRectF end;
        double duration = 0;
    };

    virtual ~InputControlDelegate() = default;
    // Asked before editing and before the voice, emoticon or attachment button acts; false
    // refuses silently (the owner shows its own reason).
    virtual bool inputControlShouldInput(InputControl *control) { (void)control; return true; }
    virtual void inputControlPosition(InputControl *control, const Move &move) { (void)control; (void)move; }
    // The chat text format: the mention markup in front when a user is mentioned.
    virtual void inputControlDidFinishTextInput(InputControl *control, const QString &chatText) { (void)control; (void)chatText; }
    // The AMR file, the receiver's, and the take's length in seconds (the owner refuses takes
    // shorter than one second).
    virtual void inputControlDidFinishVoiceInput(InputControl *control, const QString &amrPath, double seconds)
    {
        (void)control; (void)amrPath; (void)seconds;
    }
    // Temporary JPEG files, the receiver's to delete once read (at most 6).
    virtual void inputControlDidFinishImageSelection(InputControl *control, const QStringList &jpegPaths)
    {
        (void)control; (void)jpegPaths;
    }
    // WGS-84; the altitude when the picker could look it up.
    virtual void inputControlDidFinishLocationPick(InputControl *control, const platform::LocationCoordinate2D &position,
                                                   std::optional<double> altitude)
    {
        (void)control; (void)position; (void)altitude;
    }
    // One track's data.
    virtual void inputControlDidFinishTracksPick(InputControl *control, const QList<std::shared_ptr<KorvaTrackData>> &tracks)
    {
        (void)control; (void)tracks;
    }
    // One interest point.
    virtual void inputControlDidFinishIntrestPointsPick(InputControl *control,
                                                       const QList<std::shared_ptr<InterestPointData>> &points)
    {
        (void)control; (void)points;
    }
    // The user is typing "@" (before it is in the text).
    virtual void inputControlDidInputAtCharacter(InputControl *control) { (void)control; }
    virtual void inputControlDidTextChanged(InputControl *control) { (void)control; }
};

// The input bar under the chat screen and the comment screens: a growing text view with its
// placeholder and, by its option bits, a voice/keyboard switch, a praise button, an
// emoticon/keyboard switch and an attachment button. It follows the keyboard, shows the
// emoticon or attachment panel under itself, becomes a hold-to-talk button in voice mode,
// keeps one mentioned user and reports every result to its delegate.
class InputControl : public QWidget
{
    Q_OBJECT
public:
    enum Option : qint64 {
        Voice = 1,
        Emotion = 2,
        EmotionAlt = 4,
        Attachment = 8,
        Praise = 16,
    };
    // The chat screen's bar: voice, emoticons, attachments.
    static constexpr qint64 kChatOptions = Voice | Emotion | Attachment;
    static constexpr double kDefaultHeight = 44;
    static constexpr double kPanelHeight = 216;
    static constexpr double kMaxTextHeight = 100;

    // As wide as the main screen and 44 points high, with the layout built.
    static InputControl *controlWithResource(qint64 options, QWidget *parent = nullptr);
    explicit InputControl(QWidget *parent = nullptr);
    ~InputControl() override;

    qint64 inputOptions() const { return m_inputOptions; }
    void setInputOptions(qint64 options);

    // Placed at the bottom of view, resetGapToButtom above its edge, once.
    void showInView(QWidget *view);
    void setActive(bool active);
    void activeTextInput();
    void resetToBottom();
    bool becomeFirstResponder();

    QString text() const;
    void setText(const QString &text);
    void setPlaceHolder(const QString &placeHolder);
    // Rich text (HTML, an inline picture and styled text) shown instead of the plain one.
    void setAttributedPlaceHolder(const QString &html);

    std::shared_ptr<KorvaIMBaseUserInfo> atUser() const { return m_atUser; }
    // Inserts or replaces the mention; none only forgets the user.
    void setAtUser(const std::shared_ptr<KorvaIMBaseUserInfo> &user);
    std::shared_ptr<KorvaIMTeamInfo> teamInfo() const { return m_teamInfo; }
    // The attachment panel is made anew when the team changes whom its leader item serves.
    void setTeamInfo(const std::shared_ptr<KorvaIMTeamInfo> &team);
    // The panel's item type for the team: 0 without one, 2 when the user created it, else 1.
    unsigned mediaItemType() const;
    qint64 respondId() const { return m_respondId; }
    void setRespondId(qint64 id) { m_respondId = id; }
    platform::ViewController *handleViewController() const;
    void setHandleViewController(platform::ViewController *controller);
    InputControlDelegate *delegate() const { return m_delegate; }
    // Not owned; the owner clears it before it goes.
    void setDelegate(InputControlDelegate *delegate) { m_delegate = delegate; }
    double resetGapToButtom() const { return m_resetGapToButtom; }
    void setResetGapToButtom(double gap) { m_resetGapToButtom = gap; }
    bool voiceInputResetToButtom() const { return m_voiceInputResetToButtom; }
    void setVoiceInputResetToButtom(bool reset) { m_voiceInputResetToButtom = reset; }
    bool hasResetToButtom() const { return m_hasResetToButtom; }

    // The praise button when option 16 is in options; its owner attaches its own action.
    ProgressButton *buttonForOption(qint64 options) const;

    // The children, for the owner's layout and for tests; null until created.
    ZBMessageTextView *textView() const;
    KRButton *voiceButton() const;
    KRButton *emotionButton() const;
    KRButton *attachmentButton() const;
    VoiceRecordButton *voiceRecordButton() const;
    EmotionPan *emotionPan() const;
    MultiMediaPanScrollView *multiMediaPan() const;
    bool isVoiceMode() const;

    // The height of one line of text in the bar's font, measured once per process.
    static double singleLineHeight();
    // The whole bar height for text: one line when empty, else wrapped, capped at 100.
    double heightForText(const QString &text) const;

    // What the bar's own controls do, also for tests that drive it.
    void sendText();
    void emotionSelected(const QString &word);
    void emotionDelete();
    void mediaItemClicked(int item);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    void buildLayout();
    void buttonTapped(KRButton *button);
    void enterVoiceMode();
    void leaveVoiceMode();
    void resizeForText();
    void moveTo(const QRectF &from, const QRectF &to, double seconds);
    void keyboardWillShowHide(const platform::KeyboardFrames &note, bool show);
    bool textViewShouldBeginEditing();
    bool textViewShouldChange(int start, int length, const QString &replacement);
    void textChanged();
    void voiceFinished(const QString &path, double seconds);
    KRButton *makeSwitch(int iconId);
    void placePanels();
    void setKeyboardObserved(bool observed);
    

    qint64 m_inputOptions = 0;
    QPointer<ZBMessageTextView> m_textView;
    QPointer<KRButton> m_voiceButton;
    QPointer<KRButton> m_emotionButton;
    QPointer<KRButton> m_attachmentButton;
    QPointer<ProgressButton> m_praiseButton;
    QPointer<VoiceRecordButton> m_voiceRecordButton;
    QPointer<EmotionPan> m_emotionPan;
    QPointer<MultiMediaPanScrollView> m_multiMediaPan;
    bool m_popUpPanFlag = false;
    double m_tmpH = 0;
    bool m_hasResetToButtom = false;
    bool m_voiceInputResetToButtom = true;
    double m_resetGapToButtom = 0;
    QPointer<platform::ViewController> m_handleViewController;
    InputControlDelegate *m_delegate = nullptr;
    std::shared_ptr<KorvaIMBaseUserInfo> m_atUser;
    std::shared_ptr<KorvaIMTeamInfo> m_teamInfo;
    qint64 m_respondId = 0;
    bool m_observing = false;
    // A switch button is moving the bar; its end must not clear popUpPanFlag before the
    // keyboard has gone.
    bool m_switching = false;
    bool m_switchMoveDone = false;
    QSize m_lastSize;
};
