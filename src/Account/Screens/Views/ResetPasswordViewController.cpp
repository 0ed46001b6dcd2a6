#include "Account/Screens/Views/ResetPasswordViewController.h"

#include "Base/Helpers/Helper.h"
#include "Base/Text/StringValidators.h"
#include "Controls/Style/Palette.h"
#include "Account/Services/UserAccountHttpHelper.h"
#include "Account/Screens/Views/ResetAuthCodeViewController.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

ResetPasswordViewController::ResetPasswordViewController(QObject *parent)
    : AccountFormViewController(Palette::color(PaletteRole::Background), parent)
{
}

void ResetPasswordViewController::buildForm()
{
    const double w = formWidth();
    // Both options reset through a code: a password is never sent in a text message.
    QLabel *tip = AccountScreenKit::tipLabel(
        KRLocalizedString(QStringLiteral("请在下方输入您岚宝账号绑定的手机号码,我们将给您发送6位验证码")), w - 40,
        AccountScreenKit::tipGrey(), Qt::AlignCenter);
    const double top = AccountScreenKit::firstTop();
    addToForm(tip, QRectF(20, top, tip->width(), tip->height()));
    const double fieldTop = top + tip->height() + 10;
    m_phoneField = AccountScreenKit::centredField(KRLocalizedString(QStringLiteral("手机号码")), true);
    addToForm(m_phoneField, QRectF(20, fieldTop, w - 40, 36));
    addToForm(AccountScreenKit::line(Palette::color(PaletteRole::FieldLine)), QRectF(20, fieldTop + 36 + 0.5, w - 40, 1));
    m_sendButton = AccountScreenKit::greenButton(KRLocalizedString(QStringLiteral("获取验证码")));
    addToForm(m_sendButton, QRectF(20, fieldTop + 36 + 30, w - 40, 36));
    connect(m_sendButton, &QPushButton::clicked, this, [this] { sendToGetCodeButtonClick(); });
    connect(m_phoneField, &QLineEdit::returnPressed, this, [this] { m_phoneField->clearFocus(); });
}

void ResetPasswordViewController::viewDidLoad()
{
    AccountFormViewController::viewDidLoad();
    setTitle(KRLocalizedString(option == 1 ? QStringLiteral("忘记密码") : QStringLiteral("重置密码")));
    QPointer<ResetPasswordViewController> self(this);
    navigationItem()->setLeftBarButtonItem(new platform::BarButtonItem(
        KRLocalizedString(QStringLiteral("cancel")), platform::BarButtonItem::Style::Plain, [self](platform::BarButtonItem *) {
            if (self)
                self->leftBarButtonItemClick();
        }));
}

void ResetPasswordViewController::leftBarButtonItemClick()
{
    dismissSelfAnimated();
}

void ResetPasswordViewController::sendToGetCodeButtonClick()
{
    const QString number = m_phoneField->text();
    if (!StringValidators::isValidString(number)) {
        AccountScreenKit::showText(view(), KRLocalizedString(QStringLiteral("请输入手机号码")));
        return;
    }
    if (!AccountScreenKit::isValidMobile(number)) {
        AccountScreenKit::showText(view(), KRLocalizedString(QStringLiteral("手机号码格式不正确")));
        return;
    }
    closeKeyboard();
    AccountScreenKit::showSpinner(view(), KRLocalizedString(QStringLiteral("waitting")));
    QPointer<ResetPasswordViewController> self(this);
    UserAccountHttpHelper::requestPhoneCode(number, 2, [self](qint32 code, const QString &message, const QVariant &) {
        Helper::mainThreadExcute([=] {
            if (!self)
                return;
            AccountScreenKit::hideSpinner(self->view());
            if (code != 0) {
                if (!message.isEmpty())
                    AccountScreenKit::showFailure(self->view(), message);
                return;
            }
            self->showAuthCodeViewController();
        });
    });
}

void ResetPasswordViewController::showAuthCodeViewController()
{
    auto *code = new ResetAuthCodeViewController;
    code->phoneNumber = m_phoneField->text();
    if (navigationController())
        navigationController()->pushViewController(code, true);
    else
        delete code;
}
