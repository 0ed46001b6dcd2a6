#include "Account/Screens/Views/ResetAuthCodeViewController.h"

#include "Base/Helpers/Helper.h"
#include "Base/Text/StringValidators.h"
#include "Controls/Style/Palette.h"
#include "Account/Services/UserAccountHttpHelper.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"

#include <QLabel>
#include <QLineEdit>

ResetAuthCodeViewController::ResetAuthCodeViewController(QObject *parent)
    : AccountFormViewController(Palette::color(PaletteRole::Background), parent)
{
}

void ResetAuthCodeViewController::buildForm()
{
    const double w = formWidth();
    QLabel *tip = AccountScreenKit::tipLabel(AccountScreenKit::withPhone(QStringLiteral("phone_auth_code_info"), phoneNumber),
                                             w - 40, AccountScreenKit::tipGrey(), Qt::AlignCenter);
    const double top = AccountScreenKit::firstTop();
    addToForm(tip, QRectF(20, top, tip->width(), tip->height()));
    const double fieldTop = top + tip->height() + 10;
    m_codeField = AccountScreenKit::centredField(KRLocalizedString(QStringLiteral("auth_code")), true);
    addToForm(m_codeField, QRectF(20, fieldTop, w - 40, 36));
    addToForm(AccountScreenKit::line(Palette::color(PaletteRole::FieldLine)), QRectF(20, fieldTop + 36 + 0.5, w - 40, 1));
    connect(m_codeField, &QLineEdit::returnPressed, this, [this] { m_codeField->clearFocus(); });
}

void ResetAuthCodeViewController::viewDidLoad()
{
    AccountFormViewController::viewDidLoad();
    setTitle(KRLocalizedString(QStringLiteral("input_auth_code")));
    QPointer<ResetAuthCodeViewController> self(this);
    m_nextItem = new platform::BarButtonItem(KRLocalizedString(QStringLiteral("next")), platform::BarButtonItem::Style::Plain,
                                             [self](platform::BarButtonItem *) {
                                                 if (self)
                                                     self->rightNextStepBarButtonClick();
                                             });
    navigationItem()->setRightBarButtonItem(m_nextItem);
    m_codeField->setFocus();
}

void ResetAuthCodeViewController::rightNextStepBarButtonClick()
{
    const QString code = m_codeField->text();
    if (!StringValidators::isValidString(code)) {
        AccountScreenKit::showText(view(), KRLocalizedString(QStringLiteral("请输入验证码")));
        return;
    }
    closeKeyboard();
    AccountScreenKit::showSpinner(view(), KRLocalizedString(QStringLiteral("waitting")));
    QPointer<ResetAuthCodeViewController> self(this);
    UserAccountHttpHelper::checkValidatePhoneCode(code, phoneNumber, true, [self, code](qint32 result, const QString &message,
                                                                                      const QVariant &) {
        Helper::mainThreadExcute([=] {
            if (!self)
                return;
            AccountScreenKit::hideSpinner(self->view());
            if (result != 0) {
                if (!message.isEmpty())
                    AccountScreenKit::showText(self->view(), message);
                return;
            }
            auto *next = new SetNewPasswordViewController;
            next->setDelegate(self);
            next->phoneNumber = self->phoneNumber;
            next->authCode = code;
            if (self->navigationController())
                self->navigationController()->pushViewController(next, true);
            else
                delete next;
        });
    });
}

void ResetAuthCodeViewController::didResetWithNewPassword(SetNewPasswordViewController *, const QString &)
{
    dismissSelfAnimated();
}
