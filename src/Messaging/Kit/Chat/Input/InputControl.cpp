/*
 * Runs the chat input bar: a growing text view with optional switch buttons for voice, emoticons
 * and attachments, and a praise button. A switch tap goes through buttonTapped, which opens a
 * panel under the bar or swaps the text view for the hold-to-talk button, and results leave
 * through the delegate. The keyboard, the panels and the text height all want to move the bar, and
 * their moves meet in moveTo. m_popUpPanFlag decides whether keyboard notes may move it, so code
 * that brings the keyboard back clears that flag first. The panels are siblings of the bar and are
 * placed again whenever it moves or resizes.
 */
#include "Messaging/Kit/Chat/Input/InputControl.h"

#include "Controls/Alerts/AlertUtility.h"
#include "Controls/Buttons/KRButton.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Menus/MenuSupport.h"
#include "Controls/Overlays/ProgressButton.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Account/Services/AccountManager.h"
#include "Core/Setting/SettingManager.h"
#include "Map/Services/Location/KRLocationService.h"
#include "Messaging/Screens/Chat/Input/EmotionPan.h"
#include "Messaging/Screens/Chat/Input/InputStyle.h"
#include "Messaging/Logic/Chat/Input/InputTextLogic.h"
#include "Messaging/Screens/Chat/Input/MultiMediaPanScrollView.h"
#include "Messaging/Screens/Chat/Input/VoiceRecordButton.h"
#include "Messaging/Screens/Chat/Input/ZBMessageTextView.h"
#include "Messaging/Services/Messages/TextMessageFormat.h"
#include "Messaging/Services/Teams/KorvaIMTeamInfo.h"
#include "Messaging/Services/Users/KorvaIMBaseUserInfo.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/Keyboard.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewController.h"
#include "Media/MediaRoutes.h"
#include "Navigation/NavigationRoutes.h"
#include "Points/PointsRoutes.h"
#include "Teams/TeamsRoutes.h"
#include "Tracks/TracksRoutes.h"
#include "Tracks/Services/Store/TrackDataManager.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextCursor>

#include <cmath>

namespace {
constexpr double kButtonSize = 36;
constexpr double kButtonStep = 42; // a button and its gap
constexpr int kImageLimit = 6;
constexpr double kSwitchSeconds = 0.3;
constexpr double kGrowSeconds = 0.2;
}

InputControl *InputControl::controlWithResource(qint64 options, QWidget *parent)
{
    auto *control = new InputControl(parent);
    // The size must be set before the options, since buildLayout derives the button positions and
    // m_tmpH from the current width and height.
    control->resize(int(MenuSupport::screenWidth()), int(kDefaultHeight));
    control->setInputOptions(options);
    return control;
}

InputControl::InputControl(QWidget *parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    setKeyboardObserved(true);
}

InputControl::~InputControl()
{
    setKeyboardObserved(false);
    if (m_textView && m_textView->hasFocus())
        platform::Keyboard::instance().dismiss();
    // The panels hang in the superview, beside the bar; they go with it.
    delete m_emotionPan.data();
    delete m_multiMediaPan.data();
}

void InputControl::setKeyboardObserved(bool observed)
{
    // Repeated calls with the same value do nothing, so the observers are not registered twice.
    if (observed == m_observing)
        return;
    m_observing = observed;
    auto &centre = platform::NotificationCenter::defaultCenter();
    if (!observed) {
        centre.removeObserver(this);
        return;
    }
    centre.observe<platform::KeyboardWillShowNote>(
        this, [this](const platform::KeyboardWillShowNote &note) { keyboardWillShowHide(note.keyboard, true); });
    centre.observe<platform::KeyboardWillHideNote>(
        this, [this](const platform::KeyboardWillHideNote &note) { keyboardWillShowHide(note.keyboard, false); });
}

double InputControl::singleLineHeight()
{
    // Measured once and kept, so it is the same for each bar.
    static const double height = [] {
        const QFontMetricsF metrics(InputStyle::systemFont(16));
        return std::ceil(metrics.boundingRect(QRectF(0, 0, 1000, kMaxTextHeight), Qt::TextWordWrap, QStringLiteral("A")).height());
    }();
    return height;
}

// The bar's height is the wrapped text's height plus m_tmpH, the fixed space around one line. If a
// bar 50 high was built with a line of 19, m_tmpH is 31, and text 57 high asks for 88. Empty text
// counts as one line, which brings back the built height, and past kMaxTextHeight the bar stops
// growing.
double InputControl::heightForText(const QString &text) const
{
    double textHeight = singleLineHeight();
    if (!text.isEmpty()) {
        const double wrap = (m_textView ? m_textView->width() : QWidget::width()) - 10;
        const QFontMetricsF metrics(InputStyle::systemFont(16));
        const QRectF box = metrics.boundingRect(QRectF(0, 0, qMax(1.0, wrap), 100000),
                                                Qt::TextWordWrap | Qt::TextWrapAnywhere, text);
        textHeight = qMin(kMaxTextHeight, std::ceil(box.height()));
    }
    return textHeight + m_tmpH;
}

KRButton *InputControl::makeSwitch(int iconId)
{
    auto *button = new KRButton(this);
    button->setImage(Icons::image(IconId(iconId), 28), KRButton::Normal);
    // The selected state shows the keyboard icon because the next tap on the same button returns
    // to typing.
    button->setImage(Icons::image(IconId::ChatInputKeyboard, 28), KRButton::Selected);
    connect(button, &QAbstractButton::clicked, this, [this, button] { buttonTapped(button); });
    button->show();
    return button;
}

void InputControl::setInputOptions(qint64 options)
{
    m_inputOptions = options;
    buildLayout();
}

void InputControl::buildLayout()
{
    const double w = width();
    const double h = height();
    QPalette colours = palette();
    colours.setColor(QPalette::Window, InputStyle::barBackground());
    setPalette(colours);
    m_voiceInputResetToButtom = true;

    // The text view is created once and kept when the options change, so the draft survives.
    // m_tmpH is taken in the same step, while the bar still has its one-line height; taken later
    // from a grown bar it would make every computed height too large.
    if (!m_textView) {
        m_textView = new ZBMessageTextView(this);
        m_textView->setGeometry(QRect(5, int((h - 30) / 2), int(w - 10), 30));
        m_textView->setStyleSheet(QStringLiteral("ZBMessageTextView { border: 0.5px solid %1; border-radius: 5px; }")
                                      .arg(InputStyle::textBorder().name()));
        m_textView->setShouldChangeText(
            [this](int start, int length, const QString &replacement) { return textViewShouldChange(start, length, replacement); });
        m_textView->setShouldBeginEditing([this] { return textViewShouldBeginEditing(); });
        connect(m_textView, &EditableTextView::selectionDidChange, this, [this] {
            resizeForText();
            // When voice mode keeps the bar in place instead of sending it to the bottom, a cursor
            // or selection change also brings the text view back.
            if (!m_voiceInputResetToButtom)
                leaveVoiceMode();
        });
        connect(m_textView, &QPlainTextEdit::textChanged, this, &InputControl::textChanged);
        m_textView->show();
        m_tmpH = h - singleLineHeight();
    }
    if (m_inputOptions == 0)
        return;

    const bool voice = m_inputOptions & Voice;
    const bool emotion = m_inputOptions & (Emotion | EmotionAlt);
    const bool attachment = m_inputOptions & Attachment;
    const bool praise = m_inputOptions & Praise;
    const int shown = int(voice) + int(emotion) + int(attachment) + int(praise);
    // Each button takes 42 from the text and 5 stays free at either side. A bar 375 wide with
    // voice, emoticons and attachments leaves 239: voice at 5, text from 47 to 286, emoticons at
    // 292, attachments from 334 to 370.
    const double textWidth = w - 10 - kButtonStep * shown;
    const double buttonY = (h - kButtonSize) / 2;
    const QRect text = m_textView->geometry();
    const double textY = text.y();

    if (voice) {
        if (!m_voiceButton) {
            m_voiceButton = makeSwitch(int(IconId::ChatInputVoice));
            m_voiceButton->setObjectName(QStringLiteral("voiceSwitch"));
        }
        m_voiceButton->setFrame(QRectF(5, buttonY, kButtonSize, kButtonSize));
        m_textView->setGeometry(QRect(47, int(textY), int(textWidth), text.height()));
    } else {
        m_textView->setGeometry(QRect(5, int(textY), int(textWidth), text.height()));
        delete m_voiceButton.data();
    }
    if (praise) {
        if (!m_praiseButton) {
            m_praiseButton = new ProgressButton(this);
            m_praiseButton->setIcon(QIcon(QPixmap::fromImage(Icons::image(IconId::DiscoverPraise, 20))));
            m_praiseButton->setTitleColor(InputStyle::praiseTitle(), 0);
            m_praiseButton->setFlat(true);
            m_praiseButton->show();
        }
        m_praiseButton->setGeometry(QRect(5, int(buttonY), 54, int(kButtonSize)));
        // The praise button is 54 wide instead of 36, so the text starts 18 further right and must
        // lose the same 18 to keep its right edge.
        m_textView->setGeometry(QRect(65, int(textY), int(textWidth - 18), text.height()));
    } else {
        delete m_praiseButton.data();
    }
    // Read again here because the voice and praise branches may have moved the text view, and the
    // right-hand buttons line up with its final edge.
    const QRect placed = m_textView->geometry();
    if (emotion) {
        if (!m_emotionButton) {
            m_emotionButton = makeSwitch(int(IconId::ChatInputEmotion));
            m_emotionButton->setObjectName(QStringLiteral("emotionSwitch"));
        }
        m_emotionButton->setFrame(QRectF(placed.x() + placed.width() + 6, buttonY, kButtonSize, kButtonSize));
    } else {
        delete m_emotionButton.data();
    }
    if (attachment) {
        if (!m_attachmentButton) {
            m_attachmentButton = makeSwitch(int(IconId::ChatInputMore));
            m_attachmentButton->setObjectName(QStringLiteral("attachmentButton"));
        }
        // Without an emoticon button the attachment button takes its place directly after the
        // text.
        const double x = m_emotionButton ? m_emotionButton->x() + kButtonStep : placed.x() + placed.width() + 6;
        m_attachmentButton->setFrame(QRectF(x, buttonY, kButtonSize, kButtonSize));
    } else {
        delete m_attachmentButton.data();
    }
    // Marks this size as laid out, so the next resizeEvent applies only the difference from it.
    m_lastSize = size();
}

void InputControl::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Changes are applied as differences from the last size, so every step of an animated resize
    // adds just its own part: going from 50 to 56 and then to 69 stretches the text view by 6 and
    // then by 13. The first event has no earlier size and only records one.
    if (m_lastSize.isValid() && m_lastSize != size()) {
        const int dw = width() - m_lastSize.width();
        const int dh = height() - m_lastSize.height();
        // The text view stretches, the buttons stay centred, the right ones keep to the edge
        // and the hold-to-talk button keeps its top.
        if (m_textView)
            m_textView->setGeometry(m_textView->geometry().adjusted(0, 0, dw, dh));
        for (QWidget *button : {static_cast<QWidget *>(m_voiceButton.data()), static_cast<QWidget *>(m_praiseButton.data()),
                                static_cast<QWidget *>(m_emotionButton.data()), static_cast<QWidget *>(m_attachmentButton.data())}) {
            if (!button)
                continue;
            const bool right = button == m_emotionButton || button == m_attachmentButton;
            button->move(button->x() + (right ? dw : 0), (height() - button->height()) / 2);
        }
        if (m_voiceRecordButton)
            m_voiceRecordButton->resize(m_voiceRecordButton->width() + dw, m_voiceRecordButton->height());
    }
    m_lastSize = size();
    placePanels();
}

void InputControl::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    placePanels();
}

// Qt clips children to their parent, so the panels live in the superview, right under the bar.
void InputControl::placePanels()
{
    for (QWidget *panel : {static_cast<QWidget *>(m_emotionPan.data()), static_cast<QWidget *>(m_multiMediaPan.data())}) {
        if (!panel)
            continue;
        // A panel made while the bar had no parent is a child of the bar itself and needs an
        // origin in the bar's own coordinates; otherwise the origin is in the superview's.
        const QPoint origin = panel->parentWidget() == this ? QPoint(0, height()) : QPoint(x(), y() + height());
        panel->setGeometry(QRect(origin, QSize(width(), panel->height())));
    }
}

void InputControl::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.setPen(QPen(InputStyle::topLine(), 0.25));
    painter.drawLine(QPointF(0, 0), QPointF(width(), 0));
}

void InputControl::showInView(QWidget *view)
{
    if (!view || parentWidget() == view)
        return;
    // setParent hides the widget, so show() is needed after the bar is placed.
    setParent(view);
    setGeometry(QRect(0, int(view->height() - height() - m_resetGapToButtom), view->width(), height()));
    show();
}

void InputControl::setActive(bool active)
{
    if (active)
        m_textView->setFocus(Qt::OtherFocusReason);
    else
        resetToBottom();
}

void InputControl::activeTextInput()
{
    // Cleared before the focus call, since the keyboard that follows must be allowed to move the
    // bar.
    m_popUpPanFlag = false;
    m_textView->setFocus(Qt::OtherFocusReason);
    leaveVoiceMode();
}

// Dismissing the keyboard is not enough to bring the bar down, because a panel may be open with no
// keyboard on screen, so the move is also made here. Open panels are not hidden; they follow the
// bar down through moveEvent.
void InputControl::resetToBottom()
{
    m_popUpPanFlag = false;
    platform::Keyboard::instance().dismiss();
    if (QWidget *host = parentWidget()) {
        const QRectF to(x(), host->height() - height() - m_resetGapToButtom, width(), height());
        moveTo(geometry(), to, kSwitchSeconds);
    }
    if (m_emotionButton)
        m_emotionButton->setSelected(false);
    if (m_attachmentButton)
        m_attachmentButton->setSelected(false);
    m_hasResetToButtom = true;
}

bool InputControl::becomeFirstResponder()
{
    // The text view is hidden in voice mode and a hidden widget cannot hold the focus, so it must
    // be shown first for the returned value to be true.
    leaveVoiceMode();
    m_textView->setFocus(Qt::OtherFocusReason);
    return m_textView->hasFocus();
}

QString InputControl::text() const
{
    return m_textView ? m_textView->text() : QString();
}

void InputControl::setText(const QString &text)
{
    m_textView->setText(text);
    if (!m_textView->hasFocus())
        m_textView->setFocus(Qt::OtherFocusReason);
    resizeForText();
}

void InputControl::setAttributedPlaceHolder(const QString &html)
{
    m_textView->setAttributedPlaceHolder(html);
}

void InputControl::setPlaceHolder(const QString &placeHolder)
{
    m_textView->setPlaceHolder(placeHolder);
}

// Passing null forgets the user but leaves the text as it is. Setting the same user again changes
// nothing, so the mention is not inserted twice; both the numeric and the string id must match.
// For a different user the old name is handed over too, so that its mention can be replaced.
void InputControl::setAtUser(const std::shared_ptr<KorvaIMBaseUserInfo> &user)
{
    if (!user) {
        m_atUser.reset();
        return;
    }
    if (m_atUser && m_atUser->uid == user->uid && m_atUser->uidString == user->uidString)
        return;
    const std::optional<QString> oldName = m_atUser ? std::optional<QString>(m_atUser->displayName()) : std::nullopt;
    setText(InputTextLogic::textWithMention(text(), oldName, user->displayName()));
    m_atUser = user;
}

ProgressButton *InputControl::buttonForOption(qint64 options) const
{
    return (options & Praise) ? m_praiseButton.data() : nullptr;
}

ZBMessageTextView *InputControl::textView() const { return m_textView; }
KRButton *InputControl::voiceButton() const { return m_voiceButton; }
KRButton *InputControl::emotionButton() const { return m_emotionButton; }
KRButton *InputControl::attachmentButton() const { return m_attachmentButton; }
VoiceRecordButton *InputControl::voiceRecordButton() const { return m_voiceRecordButton; }
EmotionPan *InputControl::emotionPan() const { return m_emotionPan; }
MultiMediaPanScrollView *InputControl::multiMediaPan() const { return m_multiMediaPan; }
platform::ViewController *InputControl::handleViewController() const { return m_handleViewController; }
void InputControl::setHandleViewController(platform::ViewController *controller) { m_handleViewController = controller; }

bool InputControl::isVoiceMode() const
{
    // isHidden() looks only at the button's own state, so the answer stays right while the bar or
    // its window is not on screen, where isVisible() would be false.
    return m_voiceRecordButton && !m_voiceRecordButton->isHidden();
}

// Tells the delegate the start, end and duration before animating, so that it can move its own
// views along. The test looks at y alone and int() drops the fraction, so a shift of 0.9 is
// skipped; the delegate then hears nothing and the flags stay as they were. Callers that change
// the height also shift y, which is how a pure resize gets through.
void InputControl::moveTo(const QRectF &from, const QRectF &to, double seconds)
{
    // Less than a point up or down is no move at all.
    if (int(to.y() - from.y()) == 0)
        return;
    if (m_delegate)
        m_delegate->inputControlPosition(this, {from, to, seconds});
    platform::Animation::animate(this, "geometry", to.toRect(), seconds, platform::Animation::Curve::EaseInOut,
                                 [guard = QPointer<InputControl>(this)](bool) {
                                     if (!guard)
                                         return;
                                     // The animation may finish inside the animate call, before
                                     // buttonTapped has raised m_popUpPanFlag. Clearing the flag
                                     // at that moment would be undone, so the end is only noted
                                     // and buttonTapped clears the flag itself.
                                     if (guard->m_switching)
                                         guard->m_switchMoveDone = true;
                                     else
                                         guard->m_popUpPanFlag = false;
                                 });
}

void InputControl::keyboardWillShowHide(const platform::KeyboardFrames &note, bool show)
{
    QWidget *host = parentWidget();
    if (m_popUpPanFlag || !host)
        return;
    const QRectF end = note.frameEnd;
    QWidget *window = host->window();
    double top = host->mapFrom(window, end.topLeft().toPoint()).y();
    // A keyboard that ends below the superview must not pull the bar out of it. In a superview 600
    // high with a bar of 50, a keyboard top at 350 puts the bar at 300, and a top at 800 counts as
    // 600 and gives 550, less the gap when hiding.
    top = qMin(top, double(host->height()));
    double y = top - height();
    if (!show)
        y -= m_resetGapToButtom;
    moveTo(geometry(), QRectF(x(), y, width(), height()), note.animationDuration);
}

void InputControl::resizeForText()
{
    const double target = heightForText(text());
    // The tolerance keeps the frequent calls, such as those from each selection change, from
    // starting an animation when the height already fits.
    if (std::abs(target - height()) <= 0.01)
        return;
    // The bar grows upwards: its bottom edge stays.
    const QRectF from = geometry();
    // QRectF::bottom() is y plus height, unlike QRect's, which is one less. A bar with its bottom
    // at 600 that needs 69 therefore starts at 531.
    moveTo(from, QRectF(from.x(), from.bottom() - target, from.width(), target), kGrowSeconds);
}

void InputControl::buttonTapped(KRButton *button)
{
    // The delegate can refuse before any state changes, so a refused tap leaves the button and the
    // bar untouched.
    if (m_delegate && !m_delegate->inputControlShouldInput(this))
        return;
    m_hasResetToButtom = false;
    button->setSelected(!button->isSelected());
    // The button was already selected, so this tap means going back to the keyboard.
    if (!button->isSelected()) {
        activeTextInput();
        return;
    }
    QWidget *host = parentWidget() ? parentWidget() : this;
    const QRectF from = geometry();
    double newY = from.y();
    double newHeight = from.height();
    bool dismissKeyboard = true;
    if (button == m_emotionButton) {
        if (!m_emotionPan) {
            // The geometry given here matters only for the height; placePanels sets the position
            // and the width below.
            m_emotionPan = new EmotionPan(QRect(0, height(), width(), int(kPanelHeight)), host);
            connect(m_emotionPan->sendButton(), &QAbstractButton::clicked, this, &InputControl::sendText);
            connect(m_emotionPan, &EmotionPan::emotionSelected, this, &InputControl::emotionSelected);
            connect(m_emotionPan, &EmotionPan::deleteClicked, this, &InputControl::emotionDelete);
        }
        // The other panel is not hidden and covers the same place, so the stacking order decides
        // which one is seen.
        m_emotionPan->raise();
        m_emotionPan->show();
        // Leaves exactly the panel's height free under the bar, whatever the bar's current height
        // is.
        newY = host->height() - (kPanelHeight + height());
        if (m_voiceButton)
            m_voiceButton->setSelected(false);
        if (m_attachmentButton)
            m_attachmentButton->setSelected(false);
        leaveVoiceMode();
    } else if (button == m_attachmentButton) {
        if (!m_multiMediaPan) {
            // The items depend on the team at the time of creation, which is why setTeamInfo
            // discards the panel when the type changes.
            m_multiMediaPan = new MultiMediaPanScrollView(QRect(0, height(), width(), int(kPanelHeight)),
                                                          mediaItemType(), host);
            connect(m_multiMediaPan, &MultiMediaPanScrollView::clickBtn, this, &InputControl::mediaItemClicked);
        }
        m_multiMediaPan->raise();
        m_multiMediaPan->show();
        newY = host->height() - (kPanelHeight + height());
        if (m_voiceButton)
            m_voiceButton->setSelected(false);
        if (m_emotionButton)
            m_emotionButton->setSelected(false);
        leaveVoiceMode();
    } else if (button == m_voiceButton) {
        if (m_emotionButton)
            m_emotionButton->setSelected(false);
        if (m_attachmentButton)
            m_attachmentButton->setSelected(false);
        enterVoiceMode();
        // Voice mode needs a single line, however tall the draft made the bar; leaveVoiceMode
        // restores the draft's height.
        newHeight = singleLineHeight() + m_tmpH;
        if (m_voiceInputResetToButtom) {
            newY = host->height() - newHeight - m_resetGapToButtom;
        } else {
            // The bar shrinks in place with its bottom edge fixed, and since the keyboard may be
            // right below it, the keyboard stays.
            newY = from.bottom() - newHeight;
            dismissKeyboard = false;
        }
        m_hasResetToButtom = true;
    }
    placePanels();
    // m_switching is true only during the calls below, so that moveTo's completion can tell an end
    // inside them from a later one. If moveTo finds nothing to move, no completion comes, and
    // m_popUpPanFlag stays set until another move ends or typing or resetToBottom clears it.
    m_switching = true;
    m_switchMoveDone = false;
    moveTo(from, QRectF(from.x(), newY, from.width(), newHeight), kSwitchSeconds);
    // The keyboard's will-hide must not move the bar while this move runs.
    m_popUpPanFlag = true;
    if (dismissKeyboard)
        platform::Keyboard::instance().dismiss();
    m_switching = false;
    if (m_switchMoveDone)
        m_popUpPanFlag = false;
}

void InputControl::enterVoiceMode()
{
    if (m_voiceButton)
        m_voiceButton->setSelected(true);
    if (!m_voiceRecordButton) {
        m_voiceRecordButton = new VoiceRecordButton(this);
        m_voiceRecordButton->setObjectName(QStringLiteral("holdToTalk"));
        // The frame is taken from the text view when the button is first made; after that
        // resizeEvent keeps the width in step. The text view is hidden and not cleared, so the
        // draft is still there afterwards.
        const QRect text = m_textView->geometry();
        m_voiceRecordButton->setFrame(QRectF(text.x(), text.y(), text.width(), 31));
        m_voiceRecordButton->setTouchInset({0, 3, 0, 3});
        m_voiceRecordButton->setTitleColor(InputStyle::text(), KRButton::Normal);
        m_voiceRecordButton->setTitleColor(InputStyle::voiceButtonHeld(), KRButton::Highlighted);
        m_voiceRecordButton->setTitleFont(InputStyle::systemFont(16));
        m_voiceRecordButton->setAutoFillBackground(true);
        QPalette plate = m_voiceRecordButton->palette();
        plate.setColor(QPalette::Window, InputStyle::voiceButtonBackground());
        m_voiceRecordButton->setPalette(plate);
        connect(m_voiceRecordButton, &VoiceRecordButton::didFinishRecordToPath, this, &InputControl::voiceFinished);
        // A failed take was already told to the user by the recorder.
    }
    m_voiceRecordButton->show();
    m_textView->hide();
}

void InputControl::leaveVoiceMode()
{
    // Voice mode squeezed the bar to one line, so the height is computed again from the draft.
    resizeForText();
    if (m_voiceButton)
        m_voiceButton->setSelected(false);
    if (m_voiceRecordButton)
        m_voiceRecordButton->hide();
    m_textView->show();
}

void InputControl::voiceFinished(const QString &path, double seconds)
{
    // A take under one second is deleted here and not reported. A longer one is left on disk, and
    // the delegate receives its path.
    if (seconds < 1) {
        QFile::remove(path);
        UIAlertViewUtility::showAlert(KRLocalizedString(QStringLiteral("提醒")), KRLocalizedString(QStringLiteral("录音时间过短")));
        return;
    }
    if (m_delegate)
        m_delegate->inputControlDidFinishVoiceInput(this, path, seconds);
}

bool InputControl::textViewShouldBeginEditing()
{
    if (m_delegate && !m_delegate->inputControlShouldInput(this))
        return false;
    resizeForText();
    for (KRButton *button : {m_voiceButton.data(), m_emotionButton.data(), m_attachmentButton.data()}) {
        if (button)
            button->setSelected(false);
    }
    // From here on the keyboard's notes may move the bar again, even if a panel was open.
    m_popUpPanFlag = false;
    m_hasResetToButtom = false;
    return true;
}

// Called before an edit is applied; returning false means the edit is dropped or was already
// carried out here. Only a lone newline sends the message, so pasted text that contains line
// breaks goes in as text.
bool InputControl::textViewShouldChange(int start, int length, const QString &replacement)
{
    if (replacement == u"\n") {
        sendText();
        return false;
    }
    if (replacement == u"@") {
        // The delegate is told before the character is in the text, and the character is still
        // inserted afterwards.
        if (m_delegate)
            m_delegate->inputControlDidInputAtCharacter(this);
        return true;
    }
    const QTextCursor cursor = m_textView->textCursor();
    // A backspace removes the range that ends at the cursor: with the cursor at 5 it is start 4,
    // length 1. A forward delete starts at the cursor instead and does not match, and deleting a
    // selection is left to the text view.
    const bool backspace = replacement.isEmpty() && !cursor.hasSelection() && cursor.position() == start + length;
    if (!backspace || text().isEmpty())
        return true;
    const QString mention = m_atUser ? InputTextLogic::mentionString(m_atUser->displayName()) : QString();
    const auto deletion = InputTextLogic::backspace(text(), cursor.position(), mention);
    // No result means there is nothing to remove as a unit, so the text view deletes one character
    // in its usual way.
    if (!deletion)
        return true;
    if (deletion->removesMention) {
        m_atUser.reset();
        m_respondId = 0;
    }
    // The whole mention or emoticon goes in this one backspace.
    QTextCursor whole = m_textView->textCursor();
    // The first call sets the anchor and the second extends from it: a range with start 3 and
    // length 4 selects from 3 to 7.
    whole.setPosition(int(deletion->range.start));
    whole.setPosition(int(deletion->range.start + deletion->range.length), QTextCursor::KeepAnchor);
    whole.removeSelectedText();
    m_textView->setTextCursor(whole);
    resizeForText();
    return false;
}

void InputControl::textChanged()
{
    if (m_delegate)
        m_delegate->inputControlDidTextChanged(this);
}

void InputControl::sendText()
{
    const QString typed = text();
    if (typed.isEmpty())
        return;
    if (InputTextLogic::isBlank(typed)) {
        ViewProgress::showMessageOnKeyWindow(KRLocalizedString(QStringLiteral("不能发送空白消息")));
        return;
    }
    QString chatText = typed;
    // The visible mention is cut out of the text and the user is passed to the message format
    // instead. The numeric id is used when there is one, and uid 0 means that the string id
    // identifies the user.
    if (m_atUser) {
        const QString content = InputTextLogic::withoutMention(typed, InputTextLogic::mentionString(m_atUser->displayName()));
        chatText = m_atUser->uid != 0
                       ? TextMessageFormat::messageStringWithContent(content, m_atUser->uid, m_atUser->displayName())
                       : TextMessageFormat::messageStringWithContent(content, m_atUser->uidString, m_atUser->displayName());
    }
    if (m_delegate)
        m_delegate->inputControlDidFinishTextInput(this, chatText);
    // Cleared only after the delegate has the message. The mention and the reply id go as well, so
    // the next message does not inherit them.
    m_textView->setText(QString());
    resizeForText();
    m_atUser.reset();
    m_respondId = 0;
}

void InputControl::emotionSelected(const QString &word)
{
    // Words are added at the end, wherever the cursor is. The text view is set directly because
    // this class's setText would also take the focus and so leave the emoticon panel.
    m_textView->setText(text() + word);
    resizeForText();
}

void InputControl::emotionDelete()
{
    m_textView->setText(InputTextLogic::deleteFromEnd(text()));
    resizeForText();
}

void InputControl::mediaItemClicked(int item)
{
    platform::ViewController *from = m_handleViewController;
    // The choosers answer later, when the bar may be gone, so their callbacks hold a guarded
    // pointer and test it before they reach the delegate.
    QPointer<InputControl> guard(this);
    switch (item) {
    case MultiMediaPanScrollView::Picture: {
        MediaRoutes::ImagePickRequest request;
        request.countLimit = kImageLimit;
        request.saveCapturedImageToPhotoLibrary = SettingManager::defaultManager().enableAutoSaveImage();
        MediaRoutes::shared().pickImages(from, request, [guard](const QStringList &jpegs) {
            // Never more than the limit, whatever the picker hands back; the rest are ours to remove.
            for (const QString &extra : jpegs.mid(kImageLimit))
                QFile::remove(extra);
            if (guard && guard->m_delegate && !jpegs.isEmpty())
                guard->m_delegate->inputControlDidFinishImageSelection(guard, jpegs.mid(0, kImageLimit));
        });
        break;
    }
    case MultiMediaPanScrollView::Position: {
        resetToBottom();
        auto picked = [guard, from = QPointer<platform::ViewController>(from)](const platform::LocationCoordinate2D &position) {
            // The position screen is closed first, and this does not depend on the bar still being
            // there.
            if (from && from->navigationController())
                from->navigationController()->popViewController(true);
            if (guard && guard->m_delegate)
                guard->m_delegate->inputControlDidFinishLocationPick(guard, position, std::nullopt);
        };
        const std::optional<platform::Location> here = KRLocationService::sharedService().latestUserLocation();
        if (here)
            NavigationRoutes::shared().pickPositionAt(from, here->coordinate(), KRLocalizedString(QStringLiteral("位置")), QString(), picked);
        else
            NavigationRoutes::shared().pickPosition(from, KRLocalizedString(QStringLiteral("位置")), QString(), picked);
        break;
    }
    case MultiMediaPanScrollView::Track:
        TracksRoutes::shared().chooseTrack(from, [guard](const KorvaTrackInfoPtr &track) {
            if (!guard || !guard->m_delegate || !track)
                return;
            // A track whose data cannot be obtained is dropped without a report to the delegate.
            if (const KorvaTrackDataPtr data = TrackDataManager::manager()->trackDataForTrack(track))
                guard->m_delegate->inputControlDidFinishTracksPick(guard, {data});
        });
        break;
    case MultiMediaPanScrollView::Point: {
        PointChoiceRequest request;
        request.grouped = true;
        PointsRoutes::shared().choosePoints(from, request, [guard](const std::optional<InterestPointList> &points) {
            // Only the first of the chosen points is passed on; cancelling or choosing none
            // reports nothing.
            if (guard && guard->m_delegate && points && !points->isEmpty())
                guard->m_delegate->inputControlDidFinishIntrestPointsPick(guard, {points->first()});
        });
        break;
    }
    case MultiMediaPanScrollView::LeaderCommand:
        if (!m_teamInfo)
            break;
        // The role is worked out again at the tap, so it follows the current login and team and
        // not the state in which the panel was made.
        if (mediaItemType() == MultiMediaPanScrollView::TeamLeader) {
            resetToBottom();
            TeamsRoutes::shared().openLeaderOrder(from, m_teamInfo);
        } else if (from) {
            ViewProgress::showMessage(from->view(), KRLocalizedString(QStringLiteral("队长才能发布指令")));
        }
        break;
    default:
        break;
    }
}

void InputControl::setTeamInfo(const std::shared_ptr<KorvaIMTeamInfo> &team)
{
    m_teamInfo = team;
    if (m_multiMediaPan && m_multiMediaPan->itemType() != mediaItemType()) {
        // Made again on the next tap of the attachment button, for this team.
        m_multiMediaPan->hide();
        // Deletion is deferred because this may run while the panel is still handling one of its
        // own signals.
        m_multiMediaPan->deleteLater();
        m_multiMediaPan = nullptr;
        // If the button stayed selected, the next tap would count as closing and open the keyboard
        // instead of a new panel.
        if (m_attachmentButton)
            m_attachmentButton->setSelected(false);
    }
}

unsigned InputControl::mediaItemType() const
{
    if (!m_teamInfo)
        return MultiMediaPanScrollView::NoTeam;
    const auto me = AccountManager::currentLoginUserInfo();
    // With no one logged in, or a team without a known creator, the user counts as a plain member.
    const bool leads = me && m_teamInfo->creater && m_teamInfo->creater->uid == me->uid;
    return leads ? MultiMediaPanScrollView::TeamLeader : MultiMediaPanScrollView::TeamMember;
}
