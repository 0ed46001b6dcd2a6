/*
 * Takes a mobile number, has the server check it and send a code, then opens the screen where that
 * code is typed. The send button leads to one of three routes, picked by authCodeType: the outing
 * request for 2, the social-login check for 4 and the account check for other values. They meet in
 * showAuthCodeViewController, which copies this screen's public fields to the code screen and
 * registers as its delegate. The caller must set those fields before the view loads, because the
 * title, tip and prefilled number are read at that point. Server replies hold the screen through a
 * QPointer and do nothing once it is gone.
 */
#include "Account/Screens/Views/BindPhoneViewController.h"

#include "Base/Extensions/VariantMapUtility.h"
#include "Base/Helpers/Helper.h"
#include "Controls/Menus/CommonPopView.h"
#include "Controls/Style/Palette.h"
#include "Account/Services/AccountManager.h"
#include "Account/Services/UserAccountHttpHelper.h"
#include "Account/Screens/Views/LoginControls.h"
#include "Account/Screens/Views/LoginViewController.h"
#include "Account/Screens/Views/QXBindAlertView.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/NavigationController.h"
#include "Outings/Services/SideService/OutingsHttpHelper.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// naviTitle starts with the default wording, and a caller may replace it until viewDidLoad copies
// it into the title.
BindPhoneViewController::BindPhoneViewController(QObject *parent)
    : AccountFormViewController(Palette::color(PaletteRole::Background), parent), naviTitle(KRLocalizedString(QStringLiteral("bind_phone")))
{
}

BindPhoneViewController::~BindPhoneViewController() = default;

BindPhoneViewControllerDelegate *BindPhoneViewController::delegate() const
{
    // The QPointer turns null when the delegate object is destroyed, and the cast also yields null
    // for an object that doesn't implement the interface, so callers must test the result.
    return dynamic_cast<BindPhoneViewControllerDelegate *>(m_delegate.data());
}

void BindPhoneViewController::buildForm()
{
    const double w = formWidth();
    // A caller's remainMsg replaces the standard tip. The tip's height depends on its text, so
    // everything below is placed relative to it.
    const QString message = remainMsg.isEmpty() ? KRLocalizedString(QStringLiteral("phone_signin_tip")) : remainMsg;
    QLabel *tip = AccountScreenKit::tipLabel(message, w - 40, AccountScreenKit::tipGrey(), Qt::AlignCenter);
    const double top = AccountScreenKit::firstTop();
    addToForm(tip, QRectF(20, top, tip->width(), tip->height()));
    // With top 10 and a tip 20 high, the field starts at 40, the line lies at 76.5 and the button
    // at 106.
    const double fieldTop = top + tip->height() + 10;
    m_phoneField = AccountScreenKit::centredField(KRLocalizedString(QStringLiteral("input_phoneNumber")), true);
    addToForm(m_phoneField, QRectF(20, fieldTop, w - 40, 36));
    addToForm(AccountScreenKit::line(Palette::color(PaletteRole::FieldLine)), QRectF(20, fieldTop + 36 + 0.5, w - 40, 1));
    m_sendButton = AccountScreenKit::greenButton(KRLocalizedString(QStringLiteral("发送验证码")));
    m_sendButton->setProperty("tag", kSendButtonTag);
    addToForm(m_sendButton, QRectF(20, fieldTop + 36 + 30, w - 40, 36));
    // textChanged also fires when viewDidLoad fills in a number, so a prefilled number goes
    // through the same check as a typed one.
    connect(m_phoneField, &QLineEdit::textChanged, this, [this] { updateButtonState(); });
    connect(m_phoneField, &QLineEdit::editingFinished, this, [this] { updateButtonState(); });
    connect(m_sendButton, &QPushButton::clicked, this, [this] { sendButtonClick(); });
}

void BindPhoneViewController::viewDidLoad()
{
    // The base class goes first, as the lines after it use the field and button that buildForm
    // creates.
    AccountFormViewController::viewDidLoad();
    setTitle(naviTitle);
    if (!toVerifyPhoneNum.isEmpty())
        m_phoneField->setText(toVerifyPhoneNum);
    // With no number to fill in, textChanged does not fire, so the button's first state has to be
    // set here.
    updateButtonState();
}

bool BindPhoneViewController::checkInputValid() const
{
    return AccountScreenKit::isValidMobile(m_phoneField->text());
}

void BindPhoneViewController::updateButtonState()
{
    m_sendButton->setEnabled(checkInputValid());
}

// Ends a failed request: the spinner goes even when the server gave no text, in which case no
// message appears. The work is passed to the main thread, and the screen may close before it runs,
// hence the weak pointer.
void BindPhoneViewController::showErrorMessage(const QString &text)
{
    QPointer<BindPhoneViewController> self(this);
    Helper::mainThreadExcute([self, text] {
        if (!self)
            return;
        AccountScreenKit::hideSpinner(self->view());
        if (!text.isEmpty())
            AccountScreenKit::showFailure(self->view(), text);
    });
}

void BindPhoneViewController::sendButtonClick()
{
    closeKeyboard();
    const QString number = m_phoneField->text();
    if (authCodeType == 2) {
        AccountScreenKit::showSpinner(view());
        QPointer<BindPhoneViewController> self(this);
        OutingsHttpHelper::outingReqGetVCodePhoneNumber(number, [self](qint32 code, const QString &message, const QVariant &) {
            if (!self)
                return;
            // An existing phone has its own code and wording, so it is tested before the general
            // cases. A failure with an empty message just removes the spinner.
            if (code == OutingsHttpHelper::kPhoneExists)
                AccountScreenKit::showText(self->view(), KRLocalizedString(QStringLiteral("手机已存在")));
            else if (code == 0)
                self->showAuthCodeViewController();
            else if (!message.isEmpty())
                AccountScreenKit::showText(self->view(), message);
            AccountScreenKit::hideSpinner(self->view(), true);
        });
        return;
    }
    if (authCodeType == 4) {
        checkPhoneForSocialLogin(number);
        return;
    }
    checkAccountByPhone(number);
}

void BindPhoneViewController::checkAccountByPhone(const QString &number)
{
    const auto user = AccountManager::loggedInUserInfo();
    // The same number is refused only when its verification state is 2. A number still in state 1
    // passes, so that the user can come back and verify it.
    if (user && AccountManager::hasLoggedIn() && user->phone == number && user->phoneVerification == 2) {
        AccountScreenKit::showText(view(), KRLocalizedString(QStringLiteral("该号码与当前绑定的手机号码相同!")));
        return;
    }
    AccountScreenKit::showSpinner(view(), KRLocalizedString(QStringLiteral("requesting_code")));
    QPointer<BindPhoneViewController> self(this);
    // The phone is checked through the third-party call: the number takes the place of the open
    // id, the union id is empty and 4 is the account type of a phone.
    UserAccountHttpHelper::checkThirdPartyStateByOpenId(number, QString(), 4, [self, number](qint32 code, const QString &message,
                                                                                          const QVariant &reply) {
        Helper::mainThreadExcute([=] {
            if (!self)
                return;
            AccountScreenKit::hideSpinner(self->view());
            if (code != 0) {
                self->showErrorMessage(message);
                return;
            }
            const QVariantMap map = reply.toMap();
            const int check = intValueForKey(map, QStringLiteral("checkResult"));
            // 2 lets the code be sent at once, 1 needs the user's consent to the warning first,
            // and other results stop with an error.
            if (check == 2) {
                self->getMobileAuothCodeWithThirdpartyAccount(number);
            } else if (check == 1) {
                self->showBindWarning(map, [self, number] {
                    if (!self)
                        return;
                    // The spinner was taken down before the warning appeared, so it is put up
                    // again for the code request.
                    AccountScreenKit::showSpinner(self->view(), KRLocalizedString(QStringLiteral("requesting_code")));
                    self->getMobileAuothCodeWithThirdpartyAccount(number);
                });
            } else {
                self->showErrorMessage(KRLocalizedString(QStringLiteral("服务器返回异常，请稍后再试")));
            }
        });
    });
}

// Builds the warning card from the server's reply. "proceed" is reached through the card's
// doneBlock alone, so no code is sent unless that block runs.
void BindPhoneViewController::showBindWarning(const QVariantMap &reply, std::function<void()> proceed)
{
    auto *popup = new CommonPopView;
    QXBindAlertView *card = QXBindAlertView::initWithDict(reply);
    popup->setContentView(card);
    popup->setDockCenter(true);
    popup->setAlpha(0.6);
    // The card's block holds the popup weakly and skips the dismissal if the popup has already
    // been destroyed.
    QPointer<CommonPopView> guard(popup);
    card->doneBlock = [guard, proceed] {
        if (guard)
            guard->dismissViewWithCompleteActionBlock(proceed);
    };
    m_popup = popup;
    popup->showInView(view());
}

void BindPhoneViewController::checkPhoneForSocialLogin(const QString &number)
{
    AccountScreenKit::showSpinner(view(), KRLocalizedString(QStringLiteral("requesting_code")));
    // An empty record stands in when no platform info was set, so the fields below can be read
    // without a null check.
    const NSSnsInfoPtr info = snsInfo ? snsInfo : std::make_shared<NSSnsInfo>();
    QPointer<BindPhoneViewController> self(this);
    UserAccountHttpHelper::isThirdPartyBindedPhone(
        number, info->uid, info->snsAccountunionId, accountType,
        [self, number](qint32 code, const QString &message, const QVariant &reply) {
            Helper::mainThreadExcute([=] {
                if (!self)
                    return;
                if (code != 0) {
                    self->showErrorMessage(message);
                    return;
                }
                // Kept in the member because showAuthCodeViewController hands it on to the code
                // screen.
                self->flag = intValueForKey(reply.toMap(), QStringLiteral("flag"));
                if (self->flag != 2) {
                    self->getMobileAuothCodeWithThirdpartyAccount(number);
                    return;
                }
                const QString name = SocialPlatforms::platformName(self->accountType);
                QString text = KRLocalizedString(QStringLiteral(
                    "该手机号已和您的其他%@账号绑定，您可以使用该手机号直接登录，也可以用现有%@账号继续绑定？"));
                // QString::replace changes both placeholders in the sentence to the platform's
                // name.
                text.replace(QStringLiteral("%@"), name);
                auto *alert = new platform::AlertController(QString(), text, platform::AlertController::Style::Alert);
                alert->addAction({KRLocalizedString(QStringLiteral("手机免密登录")), platform::AlertAction::Style::Cancel, {}});
                alert->addAction({KRLocalizedString(QStringLiteral("继续绑定")), platform::AlertAction::Style::Default, {}});
                // The index follows the order in which the actions were added: 0 is the phone
                // login, 1 goes on binding. The spinner is still up at this point; the code
                // request's reply removes it for 1, and the line below does so for 0.
                alert->setCompletion([self, number](int index) {
                    if (!self)
                        return;
                    if (index == 1) {
                        self->getMobileAuothCodeWithThirdpartyAccount(number);
                        return;
                    }
                    AccountScreenKit::hideSpinner(self->view());
                    auto *login = new LoginViewController;
                    if (self->navigationController()) {
                        self->navigationController()->pushViewController(login, true);
                        // The view is loaded before the switch to phone login, so that the switch
                        // works on a built screen.
                        login->loadViewIfNeeded();
                        login->changeToPhoneLogin(0);
                    } else {
                        // Without a navigation controller nothing would take over the new screen,
                        // so it is deleted here.
                        delete login;
                    }
                });
                self->presentViewController(alert, true);
            });
        });
}

void BindPhoneViewController::getMobileAuothCodeWithThirdpartyAccount(const QString &number)
{
    QPointer<BindPhoneViewController> self(this);
    auto reply = [self](qint32 code, const QString &message, const QVariant &) {
        Helper::mainThreadExcute([=] {
            if (!self)
                return;
            AccountScreenKit::hideSpinner(self->view());
            if (code != 0) {
                self->showErrorMessage(message);
                return;
            }
            self->showAuthCodeViewController();
        });
    };
    // A social login asks for its code through a different call from the other modes, but both
    // share the reply handler above.
    if (authCodeType == 4)
        UserAccountHttpHelper::requestCodeNoBusiByPhone(number, reply);
    else
        UserAccountHttpHelper::requestPhoneCode(number, reply);
    // The number becomes the account's only once the code screen has bound it: a number that
    // was never confirmed is not recorded, not even as unverified.
}

void BindPhoneViewController::showAuthCodeViewController()
{
    auto *code = new AuthCodeViewController;
    code->phoneNumber = m_phoneField->text();
    code->authCodeType = authCodeType;
    code->userName = userName;
    code->accountType = accountType;
    code->flag = flag;
    code->snsInfo = snsInfo;
    // The code screen holds this delegate weakly; its report comes back through
    // authCodeViewController below.
    code->setDelegate(this);
    if (navigationController())
        navigationController()->pushViewController(code, true);
    else
        delete code;
}

void BindPhoneViewController::authCodeViewController(AuthCodeViewController *, bool finished, const QString &phoneNumber)
{
    // The listener hears first, while this screen is still open, and gets the "finished" value
    // unchanged. The screen then closes whether that value is true or false.
    if (BindPhoneViewControllerDelegate *listener = delegate())
        listener->bindPhoneViewController(this, finished, phoneNumber);
    dismissSelfAnimated();
}
