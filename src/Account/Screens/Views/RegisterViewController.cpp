#include "Account/Screens/Views/RegisterViewController.h"

#include "Base/Extensions/VariantMapUtility.h"
#include "Base/Helpers/Helper.h"
#include "Controls/Buttons/KRButton.h"
#include "Base/Text/TextSizing.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Controls/WebPage/QWebViewController.h"
#include "Account/Services/UserAccountHttpHelper.h"
#include "Account/Screens/Views/AuthCodeViewController.h"
#include "Account/Screens/Views/LoginChoiceViews.h"
#include "Core/Network/ServerEnvironment.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ScrollView.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>

RegisterViewController::RegisterViewController(QObject *parent)
    : AccountFormViewController(Palette::color(PaletteRole::Background), parent)
{
}

RegisterViewControllerDelegate *RegisterViewController::delegate() const
{
    return dynamic_cast<RegisterViewControllerDelegate *>(m_delegate.data());
}

QString RegisterViewController::termsOfUseUrl()
{
    // The page on the environment's web host, always over TLS but on a loopback test server.
    QUrl url(ServerEnvironment::webBaseUrl());
    const bool loopback = url.host() == QLatin1String("127.0.0.1") || url.host() == QLatin1String("localhost");
    if (!loopback)
        url.setScheme(QStringLiteral("https"));
    url.setPath(QStringLiteral("/about/terms_use.htm"));
    url.setQuery(QString());
    url.setFragment(QString());
    return url.toString();
}

void RegisterViewController::buildForm()
{
    const double w = formWidth();
    QLabel *tip = AccountScreenKit::tipLabel(KRLocalizedString(QStringLiteral("phone_signin_tip")), w - 40,
                                             AccountScreenKit::tipGrey(), Qt::AlignCenter);
    const double tipTop = AccountScreenKit::firstTop();
    addToForm(tip, QRectF(20, tipTop, tip->width(), tip->height()));
    const double fieldTop = tipTop + tip->height() + 10;
    m_phoneField = AccountScreenKit::centredField(KRLocalizedString(QStringLiteral("input_phoneNumber")), true);
    addToForm(m_phoneField, QRectF(20, fieldTop, w - 40, 36));
    addToForm(AccountScreenKit::line(Palette::color(PaletteRole::FieldLine)), QRectF(20, fieldTop + 36 + 0.5, w - 40, 1));

    const double rowTop = fieldTop + 36 + 20;
    m_agreementRow = new ChoiceView(QRect(0, 0, int(w - 40), 40), KRLocalizedString(QStringLiteral("protocal_tip")));
    addToForm(m_agreementRow, QRectF(10, rowTop, w - 40, 40));
    KRButton *check = m_agreementRow->checkButton();
    check->setFrame(QRectF(5, check->y(), check->width(), check->height()));
    check->setSelected(true); // the terms count as accepted until unticked

    m_termsButton = new QPushButton(KRLocalizedString(QStringLiteral("use_protocal")));
    m_termsButton->setFlat(true);
    m_termsButton->setFont(KitStyle::font(FontRole::Text));
    m_termsButton->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; background: transparent; }").arg(Palette::css(PaletteRole::Brand)));
    const QSizeF terms = TextSizing::_sizeWithFont(m_termsButton->text(), m_termsButton->font(), QSizeF(200, 100));
    addToForm(m_termsButton, QRectF(10 + 5 + check->width(), rowTop, terms.width() + 4, qMax(terms.height(), double(check->height()))));

    m_sendButton = AccountScreenKit::greenButton(KRLocalizedString(QStringLiteral("发送验证码")));
    m_sendButton->setProperty("tag", kSendButtonTag);
    addToForm(m_sendButton, QRectF(20, rowTop + 40, w - 40, 36));

    connect(m_phoneField, &QLineEdit::textChanged, this, [this] { updateButtonState(); });
    connect(m_phoneField, &QLineEdit::editingFinished, this, [this] { updateButtonState(); });
    connect(m_termsButton, &QPushButton::clicked, this, [this] { protocalButtonClick(); });
    connect(m_sendButton, &QPushButton::clicked, this, [this] { sendNumberToRegisterButtonClick(); });
}

void RegisterViewController::viewDidLoad()
{
    AccountFormViewController::viewDidLoad();
    setTitle(KRLocalizedString(QStringLiteral("signin")));
    updateButtonState();
}

bool RegisterViewController::checkInputValid() const
{
    return AccountScreenKit::isValidMobile(m_phoneField->text());
}

void RegisterViewController::updateButtonState()
{
    m_sendButton->setEnabled(checkInputValid());
}

void RegisterViewController::protocalButtonClick()
{
    QWebViewController *page = QWebViewController::initWithUrl(termsOfUseUrl(), false);
    AccountScreenKit::presentInNavigation(page, this);
}

void RegisterViewController::handleResponseError(const QString &text)
{
    AccountScreenKit::hideSpinner(view());
    if (!text.isEmpty())
        AccountScreenKit::showFailure(view(), text);
}

void RegisterViewController::sendNumberToRegisterButtonClick()
{
    closeKeyboard();
    if (!m_agreementRow->checkButton()->isSelected()) {
        AccountScreenKit::alert(this, KRLocalizedString(QStringLiteral("protocal_accept")));
        return;
    }
    const QString number = m_phoneField->text();
    AccountScreenKit::showSpinner(view(), KRLocalizedString(QStringLiteral("requesting_code")));
    QPointer<RegisterViewController> self(this);
    UserAccountHttpHelper::checkThirdPartyStateByOpenId(number, QString(), 4, [self, number](qint32 code, const QString &message,
                                                                                          const QVariant &reply) {
        Helper::mainThreadExcute([=] {
            if (!self)
                return;
            if (code != 0) {
                self->handleResponseError(message);
                return;
            }
            const QVariantMap map = reply.toMap();
            const int check = intValueForKey(map, QStringLiteral("checkResult"));
            if (check == 2) {
                self->m_suggestedName = stringForKey(map, QStringLiteral("username"));
                UserAccountHttpHelper::requestPhoneCode(number, [self](qint32 code, const QString &message, const QVariant &) {
                    Helper::mainThreadExcute([=] {
                        if (!self)
                            return;
                        if (code != 0) {
                            self->handleResponseError(message);
                            return;
                        }
                        AccountScreenKit::hideSpinner(self->view());
                        self->showAuthCodeViewController();
                    });
                });
            } else if (check == 1) {
                AccountScreenKit::hideSpinner(self->view(), true);
                AccountScreenKit::alert(self, AccountScreenKit::withPhone(QStringLiteral("phone_be_account"), number), [self] {
                    if (!self)
                        return;
                    if (RegisterViewControllerDelegate *delegate = self->delegate())
                        delegate->registerViewController(self, self->m_phoneField->text());
                    if (platform::NavigationController *navigation = self->navigationController())
                        navigation->popViewController(true);
                });
            } else {
                // An answer the screen cannot act on: say so rather than leave the spinner up.
                self->handleResponseError(KRLocalizedString(QStringLiteral("服务器返回异常，请稍后再试")));
            }
        });
    });
}

void RegisterViewController::showAuthCodeViewController()
{
    auto *code = new AuthCodeViewController;
    code->phoneNumber = m_phoneField->text();
    code->userName = m_suggestedName;
    code->authCodeType = 0;
    if (navigationController())
        navigationController()->pushViewController(code, true);
    else
        delete code;
}
