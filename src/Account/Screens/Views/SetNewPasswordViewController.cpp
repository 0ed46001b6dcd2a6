#include "Account/Screens/Views/SetNewPasswordViewController.h"

#include "Base/Extensions/VariantMapUtility.h"
#include "Base/Helpers/Helper.h"
#include "Base/Text/StringValidators.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Account/Screens/AccountStyle.h"
#include "Account/Services/UserAccountHttpHelper.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/BarItems.h"

#include <QLineEdit>

namespace {

constexpr double kMessageSeconds = 2.0;

QLineEdit *passwordInput(const QString &placeholder)
{
    auto *field = new QLineEdit;
    field->setFont(KitStyle::font(FontRole::Title));
    field->setPlaceholderText(placeholder);
    field->setClearButtonEnabled(true);
    field->setFrame(false);
    field->setEchoMode(QLineEdit::Password);
    field->setInputMethodHints(Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    field->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    return field;
}

} // namespace

SetNewPasswordViewController::SetNewPasswordViewController(QObject *parent)
    : AccountFormViewController(Palette::color(PaletteRole::Background), parent)
{
}

SetNewPasswordViewControllerDelegate *SetNewPasswordViewController::delegate() const
{
    return dynamic_cast<SetNewPasswordViewControllerDelegate *>(m_delegate.data());
}

void SetNewPasswordViewController::buildForm()
{
    const double w = formWidth();
    const double top = AccountScreenKit::firstTop();
    m_first = passwordInput(KRLocalizedString(QStringLiteral("input_new_password")));
    addToForm(m_first, QRectF(20, top, w - 40, 30));
    addToForm(AccountScreenKit::line(AccountStyle::newPasswordUnderline()), QRectF(20, top + 30 + 0.5, w - 40, 1));
    const double secondTop = top + 31 + 15;
    m_second = passwordInput(KRLocalizedString(QStringLiteral("input_new_password_again")));
    addToForm(m_second, QRectF(20, secondTop, w - 40, 30));
    addToForm(AccountScreenKit::line(AccountStyle::newPasswordUnderline()), QRectF(20, secondTop + 30 + 0.5, w - 40, 1));
    connect(m_first, &QLineEdit::returnPressed, this, [this] { closeKeyboard(); });
    connect(m_second, &QLineEdit::returnPressed, this, [this] { closeKeyboard(); });
}

void SetNewPasswordViewController::viewDidLoad()
{
    AccountFormViewController::viewDidLoad();
    setTitle(KRLocalizedString(QStringLiteral("set_new_password")));
    QPointer<SetNewPasswordViewController> self(this);
    m_doneItem = new platform::BarButtonItem(KRLocalizedString(QStringLiteral("done")), platform::BarButtonItem::Style::Plain,
                                             [self](platform::BarButtonItem *) {
                                                 if (self)
                                                     self->rightDoneBarButtonItemClick();
                                             });
    navigationItem()->setRightBarButtonItem(m_doneItem);
    m_first->setFocus();
}

void SetNewPasswordViewController::rightDoneBarButtonItemClick()
{
    const QString first = m_first->text();
    const QString second = m_second->text();
    QString problem;
    if (!StringValidators::isValidPassword6(first))
        problem = KRLocalizedString(QStringLiteral("请输入6~16位的密码"));
    else if (!StringValidators::isValidPassword6(second))
        problem = KRLocalizedString(QStringLiteral("请输入6~16位的新密码"));
    else if (first != second)
        problem = KRLocalizedString(QStringLiteral("两次输入的密码不相同"));
    if (!problem.isEmpty()) {
        AccountScreenKit::showText(view(), problem);
        return;
    }
    closeKeyboard();
    m_doneItem->setEnabled(false);
    AccountScreenKit::showSpinner(view(), KRLocalizedString(QStringLiteral("waitting")));
    QPointer<SetNewPasswordViewController> self(this);
    UserAccountHttpHelper::editPassword(first, authCode, phoneNumber, [self, first](qint32 code, const QString &message,
                                                                                  const QVariant &reply) {
        Helper::mainThreadExcute([=] {
            if (!self)
                return;
            AccountScreenKit::hideSpinner(self->view());
            self->m_doneItem->setEnabled(true);
            if (code != 0) {
                if (!message.isEmpty())
                    AccountScreenKit::showFailure(self->view(), message);
                return;
            }
            self->m_first->clear();
            self->m_second->clear();
            AccountScreenKit::showSuccess(self->view(), KRLocalizedString(QStringLiteral("modify_success")));
            const QString newCode = stringForKey(reply.toMap(), QStringLiteral("authCode"));
            Helper::actionAfterTime(kMessageSeconds, [self, first, newCode] {
                if (self)
                    if (SetNewPasswordViewControllerDelegate *listener = self->delegate())
                        listener->didResetWithNewPassword(self, first);
                platform::NotificationCenter::defaultCenter().post(DidEditNewPasswordNote{newCode});
            });
        });
    });
}
