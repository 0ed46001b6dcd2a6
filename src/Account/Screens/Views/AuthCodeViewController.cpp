#include "Account/Screens/Views/AuthCodeViewController.h"

#include "Base/Helpers/Helper.h"
#include "Controls/Style/Palette.h"
#include "Account/Services/AccountManager.h"
#include "Account/Services/UserAccountHttpHelper.h"
#include "Account/Screens/Views/PlatformSignInViewController.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/Timer.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Outings/Services/SideService/OutingsHttpHelper.h"

#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>

Q_LOGGING_CATEGORY(lcAuthCode, "pendari.account.code")

AuthCodeViewController::AuthCodeViewController(QObject *parent)
    : AccountFormViewController(Palette::color(PaletteRole::Background), parent)
{
}

AuthCodeViewController::~AuthCodeViewController()
{
    stopTimer();
}

AuthCodeViewControllerDelegate *AuthCodeViewController::delegate() const
{
    return dynamic_cast<AuthCodeViewControllerDelegate *>(m_delegate.data());
}

void AuthCodeViewController::buildForm()
{
    const double w = formWidth();
    m_infoLabel = AccountScreenKit::tipLabel(AccountScreenKit::withPhone(QStringLiteral("phone_auth_code_info"), phoneNumber),
                                             w - 40, AccountScreenKit::tipGrey(), Qt::AlignCenter);
    const double top = AccountScreenKit::firstTop();
    addToForm(m_infoLabel, QRectF(20, top, w - 40, m_infoLabel->height()));
    const double fieldTop = top + m_infoLabel->height() + 10;
    m_codeField = AccountScreenKit::centredField(KRLocalizedString(QStringLiteral("auth_code")), true);
    addToForm(m_codeField, QRectF(20, fieldTop, w - 40, 36));
    addToForm(AccountScreenKit::line(Palette::color(PaletteRole::FieldLine)), QRectF(20, fieldTop + 36 + 0.5, w - 40, 1));
    m_resendButton = AccountScreenKit::greenButton(KRLocalizedString(QStringLiteral("re_get")));
    addToForm(m_resendButton, QRectF(20, fieldTop + 36 + 30, w - 40, 36));
    connect(m_resendButton, &QPushButton::clicked, this, [this] { sendButtonClick(); });
    connect(m_codeField, &QLineEdit::textChanged, this, [this] { updateButtonState(); });
    connect(m_codeField, &QLineEdit::returnPressed, this, [this] { m_codeField->clearFocus(); });
}

void AuthCodeViewController::viewDidLoad()
{
    AccountFormViewController::viewDidLoad();
    setTitle(KRLocalizedString(QStringLiteral("input_auth_code")));
    QPointer<AuthCodeViewController> self(this);
    m_nextItem = new platform::BarButtonItem(KRLocalizedString(QStringLiteral("next")), platform::BarButtonItem::Style::Plain,
                                             [self](platform::BarButtonItem *) {
                                                 if (self)
                                                     self->rightBarButtonClick();
                                             });
    m_nextItem->setEnabled(false);
    navigationItem()->setRightBarButtonItem(m_nextItem);
    initTimer();
    m_codeField->setFocus();
}

void AuthCodeViewController::updateButtonState()
{
    if (m_nextItem)
        m_nextItem->setEnabled(m_codeField->text().size() == 6);
}

void AuthCodeViewController::initTimer()
{
    stopTimer();
    m_seconds = kCountdownSeconds;
    m_resendButton->setEnabled(false);
    m_resendButton->setText(QStringLiteral("%1(%2)").arg(KRLocalizedString(QStringLiteral("re_get"))).arg(m_seconds));
    m_timer = new platform::Timer(this);
    QPointer<AuthCodeViewController> self(this);
    m_timer->start(1.0, true, [self] {
        if (self)
            self->count();
    });
}

void AuthCodeViewController::stopTimer()
{
    if (!m_timer)
        return;
    m_timer->invalidate();
    m_timer->deleteLater();
    m_timer = nullptr;
}

void AuthCodeViewController::count()
{
    if (m_seconds > 0)
        --m_seconds;
    if (m_seconds == 0) {
        stopTimer();
        m_resendButton->setText(KRLocalizedString(QStringLiteral("re_get")));
        m_resendButton->setEnabled(true);
        return;
    }
    m_resendButton->setText(QStringLiteral("%1(%2)").arg(KRLocalizedString(QStringLiteral("re_get"))).arg(m_seconds));
    m_resendButton->setEnabled(false);
}

void AuthCodeViewController::sendButtonClick()
{
    closeKeyboard();
    AccountScreenKit::showSpinner(view(), KRLocalizedString(QStringLiteral("requesting_code")));
    updateButtonState();
    switch (authCodeType) {
    case 2: resendBindQuilboPhoneCode(); return;
    case 0: requestPhoneCode(phoneNumber, 1); return;
    case 1:
    case 3: requestPhoneCode(phoneNumber, 0); return;
    case 4: requestPhoneCode(phoneNumber, 3); return;
    default: requestPhoneCode(phoneNumber, 2); return;
    }
}

void AuthCodeViewController::requestPhoneCode(const QString &number, qint32 checkType)
{
    QPointer<AuthCodeViewController> self(this);
    auto reply = [self](qint32 code, const QString &message, const QVariant &) {
        Helper::mainThreadExcute([=] {
            if (!self)
                return;
            AccountScreenKit::hideSpinner(self->view());
            self->updateButtonState();
            if (code != 0) {
                if (!message.isEmpty())
                    AccountScreenKit::showFailure(self->view(), message);
                return;
            }
            self->initTimer();
        });
    };
    if (checkType == 1 || checkType == 2)
        UserAccountHttpHelper::requestPhoneCode(number, quint32(checkType), reply);
    else if (checkType == 3)
        UserAccountHttpHelper::requestCodeNoBusiByPhone(number, reply);
    else
        UserAccountHttpHelper::requestPhoneCode(number, reply);
}

void AuthCodeViewController::resendBindQuilboPhoneCode()
{
    QPointer<AuthCodeViewController> self(this);
    OutingsHttpHelper::outingReqGetVCodePhoneNumber(phoneNumber, [self](qint32 code, const QString &message, const QVariant &) {
        if (!self)
            return;
        if (code == OutingsHttpHelper::kPhoneExists)
            AccountScreenKit::showText(self->view(), KRLocalizedString(QStringLiteral("手机已存在")));
        else if (code != 0 && !message.isEmpty())
            AccountScreenKit::showText(self->view(), message);
        AccountScreenKit::hideSpinner(self->view(), true);
        if (code != 0) {
            qCWarning(lcAuthCode) << "errCode" << code;
            return;
        }
        self->initTimer();
    });
}

void AuthCodeViewController::rightBarButtonClick()
{
    closeKeyboard();
    AccountScreenKit::showSpinner(view(), KRLocalizedString(QStringLiteral("waitting")));
    m_nextItem->setEnabled(false);
    if (authCodeType == 2) {
        bindQuilboPhone();
        return;
    }
    if (authCodeType == 4 && flag >= 1) {
        checkCodeAndBindSocialAccount();
        return;
    }
    QPointer<AuthCodeViewController> self(this);
    UserAccountHttpHelper::checkValidatePhoneCode(m_codeField->text(), phoneNumber, true,
                                                  [self](qint32 code, const QString &message, const QVariant &) {
                                                      Helper::mainThreadExcute([=] {
                                                          if (!self)
                                                              return;
                                                          AccountScreenKit::hideSpinner(self->view());
                                                          self->m_nextItem->setEnabled(true);
                                                          if (code != 0) {
                                                              if (!message.isEmpty())
                                                                  AccountScreenKit::showFailure(self->view(), message);
                                                              return;
                                                          }
                                                          self->finishCheck();
                                                      });
                                                  });
}

void AuthCodeViewController::finishCheck()
{
    if (authCodeType == 0 || (authCodeType == 4 && flag == 0)) {
        showSignInViewController();
    } else if (authCodeType == 1) {
        startBindingPhoneNumber();
    } else if (authCodeType == 3) {
        const QString number = phoneNumber;
        AuthCodeViewControllerDelegate *listener = delegate();
        QPointer<QObject> listenerObject = m_delegate;
        dismissSelfAnimated();
        if (listener && listenerObject)
            listener->authCodeViewController(this, true, number);
    }
}

void AuthCodeViewController::bindQuilboPhone()
{
    QPointer<AuthCodeViewController> self(this);
    OutingsHttpHelper::outingReqGetVCode(m_codeField->text(), phoneNumber, [self](qint32 code, const QString &message, const QVariant &) {
        if (!self)
            return;
        AccountScreenKit::hideSpinner(self->view());
        self->m_nextItem->setEnabled(true);
        if (code != 0) {
            if (!message.isEmpty())
                AccountScreenKit::showText(self->view(), message);
            return;
        }
        AccountScreenKit::showText(self->view(), KRLocalizedString(QStringLiteral("绑定成功")));
        AuthCodeViewControllerDelegate *listener = self->delegate();
        const QString number = self->phoneNumber;
        self->dismissSelfAnimated();
        if (listener)
            listener->authCodeViewController(self, true, number);
    });
}

void AuthCodeViewController::showSignInViewController()
{
    stopTimer();
    m_resendButton->setText(KRLocalizedString(QStringLiteral("re_get")));
    m_resendButton->setEnabled(true);
    auto *signIn = new PlatformSignInViewController;
    signIn->accountType = 4;
    signIn->thirdPartyAccount = phoneNumber;
    signIn->userName = userName;
    if (authCodeType == 4 && flag == 0) {
        signIn->accountType = quint32(accountType);
        signIn->thirdPartyAccount = snsInfo ? snsInfo->uid : QString();
        signIn->phoneNumber = phoneNumber;
        signIn->validCode = m_codeField->text();
        signIn->unionId = snsInfo ? snsInfo->snsAccountunionId : QString();
        signIn->snsInfo = snsInfo;
    }
    if (navigationController())
        navigationController()->pushViewController(signIn, true);
    else
        delete signIn;
}

void AuthCodeViewController::startBindingPhoneNumber()
{
    AccountScreenKit::showSpinner(view(), KRLocalizedString(QStringLiteral("waitting")));
    m_nextItem->setEnabled(false);
    QPointer<AuthCodeViewController> self(this);
    UserAccountHttpHelper::bindPhoneNumber(phoneNumber, m_codeField->text(), [self](qint32 code, const QString &message,
                                                                                    const QVariant &) {
        Helper::mainThreadExcute([=] {
            if (!self)
                return;
            AccountScreenKit::hideSpinner(self->view());
            self->m_nextItem->setEnabled(true);
            if (code != 0) {
                if (!message.isEmpty())
                    AccountScreenKit::showFailure(self->view(), message);
                return;
            }
            // The number is the account's, verified, only now that the server has bound it.
            if (const auto user = AccountManager::loggedInUserInfo()) {
                auto changed = std::make_shared<KorvaIMPositionUserInfo>(*user);
                changed->phone = self->phoneNumber;
                changed->phoneVerification = 2;
                AccountManager::saveLoggedUserInfo(changed);
            }
            if (AuthCodeViewControllerDelegate *listener = self->delegate())
                listener->authCodeViewController(self, true, self->phoneNumber);
        });
    });
}

void AuthCodeViewController::checkCodeAndBindSocialAccount()
{
    const NSSnsInfoPtr info = snsInfo ? snsInfo : std::make_shared<NSSnsInfo>();
    const int type = accountType;
    QPointer<AuthCodeViewController> self(this);
    UserAccountHttpHelper::bindThirdPartyToPhone(
        phoneNumber, m_codeField->text(), info->uid, info->snsAccountunionId, type, info->name,
        [self, info, type](qint32 code, const QString &message, const QVariant &) {
            Helper::mainThreadExcute([=] {
                if (!self)
                    return;
                if (code != 0) {
                    AccountScreenKit::hideSpinner(self->view());
                    self->m_nextItem->setEnabled(true);
                    if (!message.isEmpty())
                        AccountScreenKit::showText(self->view(), message);
                    return;
                }
                UserAccountHttpHelper::thirdPartyLoginByOpenId(
                    info->uid, info->snsAccountunionId, type, [self](qint32 code, const QString &message, const QVariant &) {
                        Helper::mainThreadExcute([=] {
                            if (!self)
                                return;
                            if (code != 0) {
                                AccountScreenKit::hideSpinner(self->view());
                                self->m_nextItem->setEnabled(true);
                                AccountScreenKit::showText(self->view(), message);
                                return;
                            }
                            self->dismissSelfAnimated();
                        });
                    });
            });
        });
}

void AuthCodeViewController::leftBarButtonClick()
{
    dismissSelfAnimated();
}
