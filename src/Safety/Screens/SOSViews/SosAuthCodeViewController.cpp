/*
 * Asks for the code sent to a phone number, has the server check it and reports success to the
 * delegate before closing. viewDidLoad builds the form and starts the countdown, during which the
 * resend button stays disabled; a successful resend starts it again. The phone number must be set
 * before the view loads, because the explanation text takes it in only once. Server replies and
 * timer ticks hold the screen through a QPointer, so one that arrives after the screen is gone
 * does nothing.
 */
#include "Safety/Screens/SOSViews/SosAuthCodeViewController.h"

#include "Base/Extensions/TimerWeak.h"
#include "Base/Text/TextSizing.h"
#include "Controls/Images/ImageCategory.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Account/Services/AccountManager.h"
#include "Account/Services/UserAccountHttpHelper.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/Timer.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ScrollView.h"
#include "Safety/Screens/SOSViews/SOSStyle.h"
#include "Safety/Screens/SOSViews/SosButton.h"

#include <QLabel>
#include <QLineEdit>

namespace {

using platform::keytext::text;

} // namespace

SosAuthCodeViewController::SosAuthCodeViewController(QObject *parent) : platform::ViewController(parent)
{
}

SosAuthCodeViewController::~SosAuthCodeViewController()
{
    // The timer repeats until it is invalidated, so it is stopped here rather than left ticking
    // for a screen that no longer exists.
    if (m_timer)
        m_timer->invalidate();
}

void SosAuthCodeViewController::setDelegate(SosAuthCodeViewControllerDelegate *delegate)
{
    m_delegate = delegate;
    // The delegate interface is not a QObject itself, so the cast looks for the QObject behind it.
    // The guard turns null when that object is destroyed, and rightBarButtonClick tests it before
    // using the raw pointer.
    m_delegateGuard = dynamic_cast<QObject *>(delegate);
}

bool SosAuthCodeViewController::isCountingDown() const
{
    return m_timer && m_timer->isValid();
}

void SosAuthCodeViewController::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    setTitle(text("input_auth_code"));
    QPointer<SosAuthCodeViewController> self(this);
    m_confirmButton = new platform::BarButtonItem(text("next"), platform::BarButtonItem::Style::Plain,
                                                  [self](platform::BarButtonItem *) {
                                                      if (self)
                                                          self->rightBarButtonClick();
                                                  },
                                                  this);
    // Disabled until updateButtonState sees a code of the right length.
    m_confirmButton->setEnabled(false);
    navigationItem()->setRightBarButtonItem(m_confirmButton);
    navigationItem()->setLeftBarButtonItem(new platform::BarButtonItem(
        text("取消"), platform::BarButtonItem::Style::Plain,
        [self](platform::BarButtonItem *) {
            if (self)
                self->leftBarButtonClick();
        },
        this));

    QWidget *root = view();
    root->setStyleSheet(QStringLiteral("background: %1;").arg(Palette::css(PaletteRole::Background)));
    auto *scroll = new platform::ScrollView(root);
    m_scroll = scroll;
    m_explanation = new QLabel(scroll);
    m_explanation->setWordWrap(true);
    m_explanation->setAlignment(Qt::AlignCenter);
    m_explanation->setFont(KitStyle::font(FontRole::Text));
    m_explanation->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(Palette::css(PaletteRole::SecondaryTextMid)));
    // The word "phone" in the localized text is a placeholder for the number.
    m_explanation->setText(text("phone_auth_code_info").replace(QStringLiteral("phone"), m_phoneNumber));

    m_codeField = new QLineEdit(scroll);
    m_codeField->setFont(KitStyle::font(FontRole::Title));
    m_codeField->setClearButtonEnabled(true);
    m_codeField->setAlignment(Qt::AlignCenter);
    m_codeField->setPlaceholderText(text("auth_code"));
    m_codeField->setInputMethodHints(Qt::ImhDigitsOnly);
    // Leaves room for 10 characters while the confirm button wants exactly 6, so an overlong entry
    // stays visible for correction instead of being cut to a code that looks complete.
    m_codeField->setMaxLength(kCodeLength + 4);
    m_codeField->setStyleSheet(QStringLiteral("background: white; border: none;"));
    connect(m_codeField, &QLineEdit::textChanged, this, [self] {
        if (self)
            self->updateButtonState();
    });
    m_line = new QWidget(scroll);
    m_line->setAttribute(Qt::WA_StyledBackground);
    m_line->setStyleSheet(QStringLiteral("background: %1;").arg(Palette::css(PaletteRole::FieldLine)));

    m_resendButton = new SosButton(scroll);
    m_resendButton->setPlateColor(Palette::color(PaletteRole::Brand));
    m_resendButton->setCornerRadius(2);
    m_resendButton->setFontSize(sos_style::kButtonFont);
    m_resendButton->setTitle(text("re_get"));
    connect(m_resendButton, &QAbstractButton::clicked, this, [self] {
        if (self)
            self->sendButtonClick();
    });
    // Places the widgets now that all of them exist; the same method serves later size changes.
    viewDidLayoutSubviews();
    // Needs the resend button, which it disables and labels, so it can't run earlier in this
    // method.
    initTimer();
    m_codeField->setFocus();
}

void SosAuthCodeViewController::viewDidLayoutSubviews()
{
    // Layout can be asked for before viewDidLoad has made the widgets; without the scroll view
    // there is nothing to place.
    if (!m_scroll)
        return;
    QWidget *root = view();
    // Below the bar, which lies over the top of the view.
    const int top = navigationController() ? 64 : 0;
    m_scroll->setGeometry(0, top, root->width(), root->height() - top);
    const int width = root->width() - 40;
    // The conversion to int drops the fraction, and the extra pixel makes up for it so the last
    // line of text is not clipped.
    const int explanationHeight = int(TextSizing::heightWithFont(m_explanation->text(), m_explanation->font(), width)) + 1;
    // A view exactly 480 high gets a top margin of 20 instead of 40, which moves everything below
    // it up as well.
    m_explanation->setGeometry(20, root->height() == 480 ? 20 : 40, width, explanationHeight);
    // QRect::bottom() is the last row inside the rectangle, hence the + 1 before the gap. An
    // explanation at y 40 with height 21 has its bottom at 60, so the field starts at 71, 10 below
    // the edge.
    m_codeField->setGeometry(20, m_explanation->geometry().bottom() + 1 + 10, width, 36);
    m_line->setGeometry(20, m_codeField->geometry().bottom() + 1, width, 1);
    m_resendButton->setGeometry(20, m_codeField->geometry().bottom() + 1 + 30, width, 36);
    // The content ends 20 below the resend button, so the form can be scrolled to its end when the
    // view is shorter than that.
    m_scroll->setContentSize(QSizeF(root->width(), m_resendButton->geometry().bottom() + 20));
}

void SosAuthCodeViewController::viewDidDisappear(bool animated)
{
    platform::ViewController::viewDidDisappear(animated);
    // Closed before the end: the countdown has nothing left to show.
    if (!presentingViewController() && !navigationController() && m_timer)
        m_timer->invalidate();
}

void SosAuthCodeViewController::initTimer()
{
    // Stops the previous countdown first; two running timers would both call count() and take two
    // seconds off at a time.
    if (m_timer)
        m_timer->invalidate();
    m_remaining = kCountdownSeconds;
    m_resendButton->setEnabled(false);
    m_resendButton->setTitle(QStringLiteral("%1(%2)").arg(text("re_get")).arg(m_remaining));
    QPointer<SosAuthCodeViewController> self(this);
    m_timer = korv_scheduledTimerWithTimeInterval(
        1.0,
        [self] {
            if (self)
                self->count();
        },
        true);
}

void SosAuthCodeViewController::count()
{
    // The counter is unsigned, so taking one from 0 would wrap round to a huge value. From 60, the
    // first tick shows 59 and the sixtieth reaches 0 and frees the button.
    if (m_remaining > 0)
        --m_remaining;
    if (m_remaining == 0) {
        if (m_timer)
            m_timer->invalidate();
        m_resendButton->setTitle(text("re_get"));
        m_resendButton->setEnabled(true);
        return;
    }
    m_resendButton->setTitle(QStringLiteral("%1(%2)").arg(text("re_get")).arg(m_remaining));
    m_resendButton->setEnabled(false);
}

void SosAuthCodeViewController::updateButtonState()
{
    // The length alone decides: 5 or 7 characters disable the button, 6 enable it. Before the view
    // has loaded neither widget exists and nothing happens.
    if (m_confirmButton && m_codeField)
        m_confirmButton->setEnabled(m_codeField->text().size() == kCodeLength);
}

void SosAuthCodeViewController::sendButtonClick()
{
    m_codeField->clearFocus();
    ViewControllerProgress::startLoadingWithText(this, text("requesting_code"));
    updateButtonState();
    const auto me = AccountManager::loggedInUserInfo();
    QPointer<SosAuthCodeViewController> self(this);
    // The display name goes along with the request, or an empty string when no one is logged in.
    UserAccountHttpHelper::sendValidateCodeSimple(m_phoneNumber, me ? me->displayName() : QString(),
                                                  [self](qint32 code, const QString &message, const QVariant &) {
                                                      if (!self)
                                                          return;
                                                      ViewControllerProgress::stopLoading(self);
                                                      self->updateButtonState();
                                                      // Any code other than 0 is a failure. The countdown
                                                      // is not restarted then, so the user can ask again
                                                      // at once; an empty message is not shown.
                                                      if (code != 0) {
                                                          if (!message.isEmpty())
                                                              ViewControllerProgress::showMessage(self, message);
                                                          return;
                                                      }
                                                      ViewControllerProgress::showMessageWithStatus(
                                                          self, text("获取验证码成功"), MessageStatus::Success);
                                                      self->initTimer();
                                                  });
}

void SosAuthCodeViewController::rightBarButtonClick()
{
    m_codeField->clearFocus();
    ViewControllerProgress::startLoadingWithText(this, text("waitting"));
    // Keeps a second tap from sending the same code while the request runs; the reply calls
    // updateButtonState, which sets the button by the field's length again.
    m_confirmButton->setEnabled(false);
    QPointer<SosAuthCodeViewController> self(this);
    // The code is sent as typed: "012345" keeps its leading zero.
    UserAccountHttpHelper::checkValidateCodeSimple(
        m_phoneNumber, m_codeField->text(), [self](qint32 code, const QString &message, const QVariant &) {
            if (!self)
                return;
            ViewControllerProgress::stopLoading(self);
            self->updateButtonState();
            // On failure the screen stays open with the typed code in place, so it can be
            // corrected and sent again.
            if (code != 0) {
                if (!message.isEmpty())
                    ViewControllerProgress::showMessage(self, message);
                return;
            }
            // The delegate hears of the success while the screen is still up; closing comes
            // afterwards, by the same path as the cancel button.
            if (self->m_delegate && self->m_delegateGuard)
                self->m_delegate->checkAuthcodeFinished(self, true, self->m_phoneNumber);
            self->leftBarButtonClick();
        });
}

void SosAuthCodeViewController::leftBarButtonClick()
{
    if (m_timer)
        m_timer->invalidate();
    // Inside a navigation stack the stack is what was presented, so the dismissal goes to the
    // navigation controller; otherwise the screen dismisses itself.
    platform::ViewController *presenter = navigationController() ? static_cast<platform::ViewController *>(navigationController()) : this;
    presenter->dismissViewController(true);
}
