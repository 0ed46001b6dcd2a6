/*
 * Lets a user choose a name and password for a new account, registers it and logs straight in.
 * buildForm makes the fields and connects them, and edits re-evaluate the sign-in button through
 * updateLoginButtonState. A press goes through signInButtonClick, which checks the input, to
 * signIn, which registers, and then to logIn, which opens the profile screen. m_registered
 * remembers a registration that succeeded, so a retry after a failed login skips that step.
 * Replies to both requests are handled on the main thread.
 */
#include "Account/Screens/Views/PlatformSignInViewController.h"

#include "Base/Helpers/Helper.h"
#include "Base/Text/StringValidators.h"
#include "Controls/Keyboard/KeyboardHandler.h"
#include "Controls/Style/Palette.h"
#include "Account/Services/UserAccountHttpHelper.h"
#include "Controls/Icons/Icons.h"
#include "Account/Screens/Views/FinishedProfileViewController.h"
#include "Account/Screens/Views/LoginControls.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ScrollView.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

PlatformSignInViewController::PlatformSignInViewController(QObject *parent)
    : AccountFormViewController(Palette::color(PaletteRole::PageLight), parent)
{
}

PlatformSignInViewController::~PlatformSignInViewController() = default;

// Valid once buildForm has made the row; calling it earlier would dereference a row that does not
// exist. The same holds for passwordField.
QLineEdit *PlatformSignInViewController::nameField() const
{
    return m_nameRow->textField();
}

QLineEdit *PlatformSignInViewController::passwordField() const
{
    return m_passwordRow->textField();
}

// Made on first request and owned by this controller, so screens that never ask for it go without
// one.
KeyboardHandler *PlatformSignInViewController::keyboardHandler()
{
    if (!m_keyboardHandler)
        m_keyboardHandler = new KeyboardHandler(scrollView(), this);
    return m_keyboardHandler;
}

// Stacks the form downwards, each top worked out from the item above. With a tip 20 high at top T,
// the name row is at T + 30, the password row at T + 76 and the button at T + 132.
void PlatformSignInViewController::buildForm()
{
    const double w = formWidth();
    QLabel *tip = AccountScreenKit::tipLabel(KRLocalizedString(QStringLiteral("signin_tip")), w - 20, Qt::darkGray,
                                             Qt::AlignLeft | Qt::AlignVCenter);
    const double top = AccountScreenKit::firstTop();
    addToForm(tip, QRectF(10, top, tip->width(), tip->height()));

    m_nameRow = new LoginTextField;
    m_nameRow->setShowHorizontalLine(true);
    m_nameRow->setPadding(8);
    m_nameRow->setLogoName(QStringLiteral("ic_username.png"));
    m_nameRow->textField()->setPlaceholderText(KRLocalizedString(QStringLiteral("setting_userName")));
    // userName is read here once, so it must be set before the form is built. The signals are not
    // connected yet, so this text does not reach updateLoginButtonState while the button is still
    // missing.
    m_nameRow->textField()->setText(userName);
    const double nameTop = top + tip->height() + 10;
    addToForm(m_nameRow, QRectF(10, nameTop, w - 20, 36));
    m_nameRow->setTipString(KRLocalizedString(QStringLiteral("(可修改一次)")));
    // Routes the field's events to eventFilter, which clears the tip when the field gains focus.
    m_nameRow->textField()->installEventFilter(this);

    m_passwordRow = new LoginTextField;
    m_passwordRow->setShowHorizontalLine(true);
    m_passwordRow->setPadding(10);
    m_passwordRow->setLogoName(QStringLiteral("ic_password.png"));
    QLineEdit *password = m_passwordRow->textField();
    password->setPlaceholderText(KRLocalizedString(QStringLiteral("password")));
    password->setClearButtonEnabled(false);
    password->setInputMethodHints(Qt::ImhLatinOnly | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    password->setMaxLength(kMaxPasswordLength);
    // Secure from the start: the show/hide button reveals it on request.
    password->setEchoMode(QLineEdit::Password);
    const double passwordTop = nameTop + 36 + 10;
    addToForm(m_passwordRow, QRectF(10, passwordTop, w - 20, 36));

    // A child of the row, so its position is in the row's coordinates. With a form 375 wide it
    // starts at 316 and ends at 355, the row's right edge. Subtracting 19 from the field's centre
    // centres its height of 39, so the row must have its frame first.
    m_secretButton = new QPushButton(m_passwordRow);
    m_secretButton->setCheckable(true);
    m_secretButton->setFlat(true);
    m_secretButton->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    m_secretButton->setIconSize(QSize(39, 39));
    m_secretButton->setIcon(QPixmap::fromImage(Icons::image(IconId::SecretShown, 24, PaletteRole::IconInkLight, 1)));
    m_secretButton->setGeometry(int(w - 20 - 39), password->geometry().center().y() - 19, 39, 39);
    m_secretButton->show();
    m_secretButton->raise();

    m_signInButton = AccountScreenKit::greenButton(KRLocalizedString(QStringLiteral("确定")));
    m_signInButton->setProperty("tag", kSignInButtonTag);
    addToForm(m_signInButton, QRectF(10, passwordTop + 36 + 20, w - 20, 36));

    // The tip sits right after the typed text, so it has to be moved on each edit, before the
    // button state is refreshed.
    connect(nameField(), &QLineEdit::textChanged, this, [this] {
        m_nameRow->reloadTipLabelFrame();
        updateLoginButtonState();
    });
    connect(password, &QLineEdit::textChanged, this, [this] { updateLoginButtonState(); });
    connect(nameField(), &QLineEdit::returnPressed, this, [this] { nameField()->clearFocus(); });
    connect(password, &QLineEdit::returnPressed, this, [password] { password->clearFocus(); });
    connect(m_secretButton, &QPushButton::clicked, this, [this] { secretButtonDidPressed(); });
    connect(m_signInButton, &QPushButton::clicked, this, [this] { signInButtonClick(); });
}

void PlatformSignInViewController::viewDidLoad()
{
    AccountFormViewController::viewDidLoad();
    setTitle(KRLocalizedString(QStringLiteral("set_account")));
    if (AccountScreenKit::mainScreenHeight() == 480)
        keyboardHandler()->setScrollHeight(30);
    // Needed once by hand: a name filled in by buildForm sent no signal to the handlers. The rows
    // and the button must exist by now, hence the base call first.
    updateLoginButtonState();
}

// Drops the tip when the name field gains focus and does not put it back later. The event still
// goes on to the base class, so the field gets its focus as usual.
bool PlatformSignInViewController::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn && m_nameRow && watched == m_nameRow->textField())
        m_nameRow->setTipString(QString());
    return AccountFormViewController::eventFilter(watched, event);
}

void PlatformSignInViewController::closeKeyboard()
{
    AccountFormViewController::closeKeyboard();
}

// Counts a UTF-16 unit above 127 as 2 and others as 1, leaving out spaces. "ab 张三" gives 2 + 4 =
// 6. A character stored as a surrogate pair, as many emoji are, counts as 4.
int PlatformSignInViewController::measuredNameLength(const QString &name)
{
    QString compact = name;
    compact.remove(u' ');
    int length = 0;
    for (const QChar c : compact)
        length += c.unicode() > 127 ? 2 : 1;
    return length;
}

// Decides whether the button is enabled. The 4 to 20 length and the digits-only rule are left to
// signInButtonClick, so an enabled button can still lead to an alert.
bool PlatformSignInViewController::checkInputValid() const
{
    return StringValidators::isValidString(nameField()->text()) && StringValidators::isValidPassword6(passwordField()->text());
}

void PlatformSignInViewController::updateLoginButtonState()
{
    m_signInButton->setEnabled(checkInputValid());
}

void PlatformSignInViewController::secretButtonDidPressed()
{
    // Selected shows the password; the button shows what a press will do next.
    const bool reveal = m_secretButton->isChecked();
    passwordField()->setEchoMode(reveal ? QLineEdit::Normal : QLineEdit::Password);
    m_secretButton->setIcon(QPixmap::fromImage(
        Icons::image(reveal ? IconId::SecretHidden : IconId::SecretShown, 24, PaletteRole::IconInkLight, 1)));
}

// Reports the first problem found, so the order of the tests decides which message appears. "ab c"
// measures 3 and fails on length; "12 34" measures 4 and passes, then fails as "1234", all digits.
// Spaces are dropped for these two tests, but signIn receives the name as typed.
void PlatformSignInViewController::signInButtonClick()
{
    closeKeyboard();
    const QString name = nameField()->text();
    const QString password = passwordField()->text();
    QString compact = name;
    compact.remove(u' ');
    const int length = measuredNameLength(name);
    QString problem;
    if (length < 4 || length > 20)
        problem = KRLocalizedString(QStringLiteral("请输入4-20位字符的用户名"));
    else if (StringValidators::isValidNumberString(compact))
        problem = KRLocalizedString(QStringLiteral("用户名不能为纯数字"));
    else if (!StringValidators::isValidString(name))
        problem = KRLocalizedString(QStringLiteral("accout_null"));
    else if (!StringValidators::isValidString(password))
        problem = KRLocalizedString(QStringLiteral("input_password"));
    if (!problem.isEmpty()) {
        AccountScreenKit::alert(this, problem);
        return;
    }
    signIn(name, password);
}

// Registers and then logs in, under one spinner that stays up until the login succeeds or either
// request fails.
void PlatformSignInViewController::signIn(const QString &name, const QString &password)
{
    AccountScreenKit::showSpinner(view(), KRLocalizedString(QStringLiteral("signing")));
    if (m_registered) {
        // The account exists already: registering again would be refused or make a second one.
        logIn(m_registeredName, password);
        return;
    }
    QVariantMap extra;
    // The three entries go together: without a phone number the map stays empty, and neither the
    // code nor the union id is sent in it.
    if (!phoneNumber.isEmpty()) {
        extra.insert(QStringLiteral("phone"), phoneNumber);
        extra.insert(QStringLiteral("validateCode"), validCode);
        extra.insert(QStringLiteral("unionId"), unionId);
    }
    QPointer<PlatformSignInViewController> self(this);
    UserAccountHttpHelper::registerByUserName(
        name, password, int(accountType), extra, thirdPartyAccount,
        [self, name, password](qint32 code, const QString &message, const QVariant &) {
            // The guarded pointer is tested on the main thread, right before use, since the screen
            // may have closed while the request ran.
            Helper::mainThreadExcute([=] {
                if (!self)
                    return;
                if (code != 0) {
                    self->handleResponseErrorMsg(message);
                    return;
                }
                // Recorded before the login starts. If that login fails, the next press finds the
                // flag set and goes straight to logIn; a refused registration leaves it unset, so
                // the next press registers again.
                self->m_registered = true;
                self->m_registeredName = name;
                self->nameField()->setReadOnly(true); // the account now has this name
                self->logIn(name, password);
            });
        });
}

// Second step of signIn, also reached directly on a retry. A failure leaves the form in place for
// another press.
void PlatformSignInViewController::logIn(const QString &name, const QString &password)
{
    QPointer<PlatformSignInViewController> self(this);
    UserAccountHttpHelper::loginWithName(name, password, 0, [self](qint32 code, const QString &message, const QVariant &) {
        Helper::mainThreadExcute([=] {
            if (!self)
                return;
            if (code != 0) {
                self->handleResponseErrorMsg(message);
                return;
            }
            AccountScreenKit::hideSpinner(self->view());
            // The screen stays in the stack below the profile, so the password is not left in its
            // field. Clearing it also runs updateLoginButtonState through textChanged.
            self->passwordField()->clear();
            auto *profile = new FinishedProfileViewController;
            // Handed over before the push, so the profile screen has it when it loads. With no
            // navigation controller to take the screen, it is deleted.
            profile->snsInfo = self->snsInfo;
            if (self->navigationController())
                self->navigationController()->pushViewController(profile, true);
            else
                delete profile;
        });
    });
}

// Shared by both requests. The spinner goes even when the text is empty; in that case no failure
// message is shown.
void PlatformSignInViewController::handleResponseErrorMsg(const QString &text)
{
    AccountScreenKit::hideSpinner(view());
    if (!text.isEmpty())
        AccountScreenKit::showFailure(view(), text);
}
