#include "Account/Screens/Views/QXLoginViews.h"

#include "Base/Extensions/VariantMapUtility.h"
#include "Base/Helpers/Helper.h"
#include "Base/Text/StringValidators.h"
#include "Base/Text/TextSizing.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Screens/KorvaViewController.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Account/Services/AccountManager.h"
#include "Account/Services/UserAccountHttpHelper.h"
#include "Controls/Icons/Icons.h"
#include "Account/Screens/Views/AccountScreenKit.h"
#include "Account/Screens/Views/BindPhoneViewController.h"
#include "Account/Screens/Views/LoginControls.h"
#include "Account/Screens/Views/ResetPasswordViewController.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Timer.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/ViewUtilities.h"

#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QtMath>

namespace {

const QString kUserNameDefaultsKey = QStringLiteral("userName");

constexpr int kMaxPasswordLength = 16;

double firstRowTop()
{
    return AccountScreenKit::mainScreenHeight() == 480 ? 84 : 104;
}

platform::ScrollView *formScroll(QWidget *view)
{
    auto *scroll = new platform::ScrollView(view);
    scroll->setGeometry(view->rect());
    scroll->setShowsVerticalScrollIndicator(false);
    scroll->setShowsHorizontalScrollIndicator(false);
    platform::setBackgroundColor(scroll, Palette::color(PaletteRole::PageLight));
    return scroll;
}

LoginTextField *row(const QString &logo, float padding, const QString &placeholder)
{
    auto *field = new LoginTextField;
    field->setLogoName(logo);
    field->setPadding(padding);
    field->setShowHorizontalLine(true);
    field->textField()->setPlaceholderText(placeholder);
    return field;
}

QPushButton *linkButton(const QString &title, const QString &imageName)
{
    auto *button = new QPushButton(title);
    button->setFlat(true);
    button->setFont(KitStyle::font(FontRole::Text));
    button->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; background: transparent; text-align: left; }").arg(Palette::css(PaletteRole::Brand)));
    if (!imageName.isEmpty()) {
        const QImage image = Icons::imageForName(imageName, 18, Palette::color(PaletteRole::Brand), 1);
        button->setIcon(QPixmap::fromImage(image));
        button->setIconSize(image.size());
    }
    return button;
}

// Ends editing when the view itself (not one of its controls) is pressed.
class CloseKeyboardOnPress : public QObject
{
public:
    CloseKeyboardOnPress(std::function<void()> close, QObject *parent) : QObject(parent), m_close(std::move(close)) {}

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonRelease)
            m_close();
        return false;
    }

private:
    std::function<void()> m_close;
};

// Closes the presented stack the host belongs to.
void closeHost(KorvaViewController *host)
{
    if (host)
        host->dismissSelfAnimated();
}

} // namespace

// ---- the social-platform login

void SocialLoginFlow::showErrorMessage(QWidget *view, const QString &text)
{
    QPointer<QWidget> target(view);
    Helper::mainThreadExcute([target, text] {
        if (!target)
            return;
        AccountScreenKit::hideSpinner(target);
        if (!text.isEmpty())
            AccountScreenKit::showFailure(target, text);
    });
}

void SocialLoginFlow::loginThirdPlatform(KorvaViewController *hostScreen, QWidget *overlayView, int accountType,
                                         std::function<void()> loggedIn)
{
    QPointer<KorvaViewController> host(hostScreen);
    QPointer<QWidget> view(overlayView);
    if (!SocialPlatforms::isAvailable(accountType)) {
        // No client kit for the platform on this machine: say so instead of a failed authorisation.
        showErrorMessage(view, KRLocalizedString(QStringLiteral("该平台暂不可用")));
        return;
    }
    UserAccountHttpHelper::requestSnsInfoWithAccountType(accountType, [host, view, accountType, loggedIn](
                                                                          qint32 code, const QString &message,
                                                                          NSSnsInfoPtr info, const QVariant &) {
        if (!host || !view)
            return;
        if (code != 0 || !info) {
            showErrorMessage(view, message);
            return;
        }
        ViewProgress::startLoadingWithText(view, KRLocalizedString(QStringLiteral("logining")));
        UserAccountHttpHelper::checkThirdPartyStateByOpenId(
            info->uid, info->snsAccountunionId, accountType,
            [host, view, accountType, info, loggedIn](qint32 code, const QString &message, const QVariant &reply) {
                Helper::mainThreadExcute([=] {
                    if (!host || !view)
                        return;
                    ViewProgress::stopLoadingAnimated(view, false);
                    if (code != 0) {
                        showErrorMessage(view, message);
                        return;
                    }
                    const QVariantMap map = reply.toMap();
                    const int check = intValueForKey(map, QStringLiteral("checkResult"));
                    if (check == 1) {
                        ViewProgress::startLoading(view);
                        UserAccountHttpHelper::thirdPartyLoginByOpenId(
                            info->uid, info->snsAccountunionId, accountType,
                            [host, view, loggedIn](qint32 code, const QString &message, const QVariant &) {
                                Helper::mainThreadExcute([=] {
                                    if (!host || !view)
                                        return;
                                    ViewProgress::stopLoadingAnimated(view, false);
                                    if (code != 0) {
                                        showErrorMessage(view, message);
                                        return;
                                    }
                                    if (loggedIn)
                                        loggedIn();
                                    closeHost(host);
                                });
                            });
                    } else if (check == 2) {
                        showBindPhoneViewControllerWithAccountType(accountType, stringForKey(map, QStringLiteral("username")),
                                                                   info, host);
                    } else {
                        showErrorMessage(view, stringForKey(map, QStringLiteral("errMsg")));
                    }
                });
            });
    });
}

void SocialLoginFlow::showBindPhoneViewControllerWithAccountType(int accountType, const QString &userName,
                                                                 const NSSnsInfoPtr &snsInfo, KorvaViewController *host)
{
    auto *bind = new BindPhoneViewController;
    bind->setDelegate(host);
    bind->authCodeType = 4;
    bind->accountType = accountType;
    bind->userName = userName;
    bind->snsInfo = snsInfo;
    if (host && host->navigationController()) {
        host->navigationController()->pushViewController(bind, true);
        return;
    }
    QPointer<BindPhoneViewController> pending(bind);
    auto present = [pending] {
        if (pending)
            AccountScreenKit::presentInNavigation(pending);
    };
    if (host && host->presentingViewController())
        host->dismissViewController(true, present);
    else
        present();
}

// ---- QXNormalLoginView

QXNormalLoginView::QXNormalLoginView(const QRect &frame, KorvaViewController *host, QWidget *parent)
    : QWidget(parent), m_host(host)
{
    setGeometry(frame);
    platform::setBackgroundColor(this, Palette::color(PaletteRole::PageLight));
    initViews();
    fillInitialValues();
    updateLoginButtonState();
}

QLineEdit *QXNormalLoginView::textField1() const
{
    return m_accountRow->textField();
}

QLineEdit *QXNormalLoginView::textField2() const
{
    return m_passwordRow->textField();
}

void QXNormalLoginView::initViews()
{
    m_scrollView = formScroll(this);
    m_scrollView->installEventFilter(new CloseKeyboardOnPress([this] { closeKeyboard(); }, m_scrollView));
    const double y0 = firstRowTop();
    const double m = width() - 40;

    m_accountRow = row(QStringLiteral("ic_username.png"), 5, KRLocalizedString(QStringLiteral("register_account")));
    m_scrollView->addSubviewInContent(m_accountRow, QRectF(20, y0, m, 36));
    m_passwordRow = row(QStringLiteral("ic_password.png"), 7, KRLocalizedString(QStringLiteral("password")));
    QLineEdit *password = m_passwordRow->textField();
    password->setEchoMode(QLineEdit::Password);
    password->setMaxLength(kMaxPasswordLength);
    m_scrollView->addSubviewInContent(m_passwordRow, QRectF(20, y0 + 46, m, 36));

    m_loginButton = AccountScreenKit::greenButton(KRLocalizedString(QStringLiteral("login")));
    const double loginTop = y0 + 46 + 36 + 20;
    m_scrollView->addSubviewInContent(m_loginButton, QRectF(20, loginTop, m, 36));

    m_findPasswordButton = linkButton(KRLocalizedString(QStringLiteral("find_password")), QString());
    const QSizeF findSize = TextSizing::_sizeWithFont(m_findPasswordButton->text(), m_findPasswordButton->font(), QSizeF(200, 100));
    const double findTop = loginTop + 36 + 20;
    m_scrollView->addSubviewInContent(m_findPasswordButton, QRectF(20 + m - qCeil(findSize.width()) - 4, findTop,
                                                                   qCeil(findSize.width()) + 4, qCeil(findSize.height())));

    m_phoneLoginButton = linkButton(KRLocalizedString(QStringLiteral("手机号免密码登录")), QStringLiteral("phone-login"));
    m_scrollView->addSubviewInContent(m_phoneLoginButton, QRectF(20, findTop, m_phoneLoginButton->sizeHint().width(),
                                                                 qMax(m_phoneLoginButton->sizeHint().height(), qCeil(findSize.height()))));

    auto *tip = new QLabel(KRLocalizedString(QStringLiteral("login_user_account_tip")));
    tip->setWordWrap(true);
    tip->setFont(KitStyle::font(FontRole::Detail));
    tip->setStyleSheet(QStringLiteral("color: %1;").arg(Palette::css(PaletteRole::SecondaryTextMid)));
    const double tipTop = findTop + qCeil(findSize.height()) + 20;
    m_scrollView->addSubviewInContent(tip, QRectF(20, tipTop, m, 40));

    m_platformView = new LoginPlatformView;
    m_scrollView->addSubviewInContent(m_platformView, QRectF(20, tipTop + 40 + 30, m, 80));

    connect(m_accountRow->textField(), &QLineEdit::textEdited, this, [this] {
        textField2()->clear(); // a password never outlives the account it was typed for
        updateLoginButtonState();
    });
    connect(m_accountRow->textField(), &QLineEdit::textChanged, this, [this] { updateLoginButtonState(); });
    connect(password, &QLineEdit::textChanged, this, [this] { updateLoginButtonState(); });
    connect(m_accountRow->textField(), &QLineEdit::returnPressed, this, [this] { textField1()->clearFocus(); });
    connect(password, &QLineEdit::returnPressed, this, [password] { password->clearFocus(); });
    connect(m_loginButton, &QPushButton::clicked, this, [this] { loginButtonClick(); });
    connect(m_findPasswordButton, &QPushButton::clicked, this, [this] { findPasswordButtonClick(); });
    connect(m_phoneLoginButton, &QPushButton::clicked, this, [this] {
        if (actionBlock)
            actionBlock(m_phoneLoginButton);
    });
    if (QPushButton *qq = m_platformView->qqButton())
        connect(qq, &QPushButton::clicked, this, [this] { loginThirdPlatform(6); });
    if (QPushButton *wechat = m_platformView->wechatButton())
        connect(wechat, &QPushButton::clicked, this, [this] { loginThirdPlatform(8); });
    connect(m_platformView->sinaButton(), &QPushButton::clicked, this, [this] { loginThirdPlatform(2); });
}

void QXNormalLoginView::fillInitialValues()
{
    const QString stored = platform::UserDefaults::standardUserDefaults().stringForKey(kUserNameDefaultsKey);
    if (!stored.isEmpty())
        textField1()->setText(stored);
    // The account of the last login comes back; its password never does, as none is kept.
    if (const auto user = AccountManager::loggedInUserInfo()) {
        if (user->accountType == 0)
            textField1()->setText(user->userName);
        else if (user->accountType == 4)
            textField1()->setText(user->phone);
    }
}

void QXNormalLoginView::registerViewController(const QString &account)
{
    textField1()->setText(account);
}

bool QXNormalLoginView::checkInputValid() const
{
    return StringValidators::isValidString(textField1()->text()) && StringValidators::isValidPassword(textField2()->text());
}

void QXNormalLoginView::updateLoginButtonState()
{
    m_loginButton->setEnabled(checkInputValid());
}

void QXNormalLoginView::closeKeyboard()
{
    textField1()->clearFocus();
    textField2()->clearFocus();
}

void QXNormalLoginView::loginButtonClick()
{
    closeKeyboard();
    const QString account = textField1()->text();
    const QString password = textField2()->text();
    if (!StringValidators::isValidString(account)) {
        AccountScreenKit::alert(m_host, KRLocalizedString(QStringLiteral("accout_null")));
        return;
    }
    if (!StringValidators::isValidPassword(password)) {
        AccountScreenKit::alert(m_host, KRLocalizedString(QStringLiteral("input_password")));
        return;
    }
    const int accountType = StringValidators::isValidMobilePhoneNumber(account) ? 4 : 0;
    AccountScreenKit::hideSpinner(this);
    AccountScreenKit::showSpinner(this, KRLocalizedString(QStringLiteral("logining")));
    QPointer<QXNormalLoginView> self(this);
    UserAccountHttpHelper::loginWithName(account, password, accountType,
                                         [self](qint32 code, const QString &message, const QVariant &) {
                                             Helper::mainThreadExcute([self, code, message] {
                                                 if (!self)
                                                     return;
                                                 AccountScreenKit::hideSpinner(self);
                                                 if (code != 0) {
                                                     if (!message.isEmpty())
                                                         AccountScreenKit::showFailure(self, message);
                                                     return;
                                                 }
                                                 self->textField2()->clear();
                                                 if (self->completionBlock)
                                                     self->completionBlock(true);
                                                 closeHost(self->m_host);
                                             });
                                         });
}

void QXNormalLoginView::findPasswordButtonClick()
{
    auto *reset = new ResetPasswordViewController;
    reset->option = 0;
    AccountScreenKit::presentInNavigation(reset, m_host.data());
}

void QXNormalLoginView::loginThirdPlatform(int accountType)
{
    QPointer<QXNormalLoginView> self(this);
    SocialLoginFlow::loginThirdPlatform(m_host, this, accountType, [self] {
        if (self && self->completionBlock)
            self->completionBlock(true);
    });
}

// ---- QXPhoneLoginView

QXPhoneLoginView::QXPhoneLoginView(const QRect &frame, KorvaViewController *host, QWidget *parent)
    : QWidget(parent), m_host(host)
{
    setGeometry(frame);
    platform::setBackgroundColor(this, Palette::color(PaletteRole::PageLight));
    initViews();
}

QXPhoneLoginView::~QXPhoneLoginView()
{
    stopTimer();
}

QLineEdit *QXPhoneLoginView::textField1() const
{
    return m_phoneRow->textField();
}

QLineEdit *QXPhoneLoginView::textField2() const
{
    return m_codeRow->textField();
}

void QXPhoneLoginView::initViews()
{
    m_scrollView = formScroll(this);
    m_scrollView->installEventFilter(new CloseKeyboardOnPress([this] { closeKeyboard(); }, m_scrollView));
    const double y0 = firstRowTop();
    const double m = width() - 40;

    m_phoneRow = row(QStringLiteral("phone-logo"), 5, KRLocalizedString(QStringLiteral("请输入手机号码")));
    m_phoneRow->textField()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    const QString stored = platform::UserDefaults::standardUserDefaults().stringForKey(kUserNameDefaultsKey);
    if (!stored.isEmpty())
        m_phoneRow->textField()->setText(stored);
    m_scrollView->addSubviewInContent(m_phoneRow, QRectF(20, y0, m, 36));

    m_codeRow = row(QStringLiteral("message-logo"), 7, KRLocalizedString(QStringLiteral("请输入验证码")));
    m_codeRow->textField()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    const QRectF codeFrame(20, y0 + 46, m - 100, 36);
    m_scrollView->addSubviewInContent(m_codeRow, codeFrame);

    m_authCodeButton = AccountScreenKit::greenButton(KRLocalizedString(QStringLiteral("发送验证码")));
    m_authCodeButton->setFont(KitStyle::font(FontRole::Body));
    m_authCodeButton->setStyleSheet(m_authCodeButton->styleSheet().replace(QStringLiteral("border-radius: 2px"),
                                                                          QStringLiteral("border-radius: 3px")));
    m_scrollView->addSubviewInContent(m_authCodeButton,
                                      QRectF(codeFrame.right(), codeFrame.top() + (36 - 32) / 2.0, 100, 32));

    m_loginButton = AccountScreenKit::greenButton(KRLocalizedString(QStringLiteral("login")));
    const double loginTop = codeFrame.bottom() + 20;
    m_scrollView->addSubviewInContent(m_loginButton, QRectF(20, loginTop, m, 36));

    m_passwordLoginButton = linkButton(KRLocalizedString(QStringLiteral("账号密码登录")), QStringLiteral("password-login"));
    m_scrollView->addSubviewInContent(m_passwordLoginButton, QRectF(20, loginTop + 36 + 20, m_passwordLoginButton->sizeHint().width(),
                                                                    m_passwordLoginButton->sizeHint().height()));

    connect(m_authCodeButton, &QPushButton::clicked, this, [this] { authCodeButtonClick(); });
    connect(m_loginButton, &QPushButton::clicked, this, [this] { loginButtonClick(); });
    connect(m_passwordLoginButton, &QPushButton::clicked, this, [this] {
        if (actionBlock)
            actionBlock(m_passwordLoginButton);
    });
}

void QXPhoneLoginView::closeKeyboard()
{
    textField1()->clearFocus();
    textField2()->clearFocus();
}

void QXPhoneLoginView::setPhoneNumber(const QString &number)
{
    m_phoneNumber = number;
    textField1()->setText(number);
    if (m_authCodeButton->isEnabled() && AccountScreenKit::isValidMobile(number))
        authCodeButtonClick();
}

void QXPhoneLoginView::authCodeButtonClick()
{
    m_times = 60;
    const QString number = textField1()->text();
    QString problem;
    if (!StringValidators::isValidString(number))
        problem = KRLocalizedString(QStringLiteral("请输入手机号码"));
    else if (!AccountScreenKit::isValidMobile(number))
        problem = KRLocalizedString(QStringLiteral("手机号码格式不正确"));
    closeKeyboard();
    if (!problem.isEmpty()) {
        AccountScreenKit::showText(this, problem, 2.0);
        return;
    }
    AccountScreenKit::showSpinner(this, KRLocalizedString(QStringLiteral("请稍候...")));
    QPointer<QXPhoneLoginView> self(this);
    UserAccountHttpHelper::requestCodeNoBusiByPhone(number, [self](qint32 code, const QString &message, const QVariant &) {
        Helper::mainThreadExcute([self, code, message] {
            if (!self)
                return;
            AccountScreenKit::hideSpinner(self);
            if (code == 0)
                self->startTimer();
            else if (!message.isEmpty())
                AccountScreenKit::showText(self, message, 1.5);
        });
    });
}

void QXPhoneLoginView::startTimer()
{
    stopTimer();
    updateTime();
    m_timer = new platform::Timer(this);
    QPointer<QXPhoneLoginView> self(this);
    m_timer->start(1.0, true, [self] {
        if (self)
            self->updateTime();
    });
}

void QXPhoneLoginView::stopTimer()
{
    if (!m_timer)
        return;
    m_timer->invalidate();
    m_timer->deleteLater();
    m_timer = nullptr;
}

void QXPhoneLoginView::updateTime()
{
    --m_times;
    const QString again = KRLocalizedString(QStringLiteral("重新获取"));
    if (m_times <= 0) {
        stopTimer();
        m_authCodeButton->setEnabled(true);
        m_authCodeButton->setText(again);
        return;
    }
    m_authCodeButton->setEnabled(false);
    m_authCodeButton->setText(QStringLiteral("%1(%2)").arg(again).arg(m_times));
}

void QXPhoneLoginView::loginButtonClick()
{
    closeKeyboard();
    const QString number = textField1()->text();
    const QString code = textField2()->text();
    QString problem;
    if (!StringValidators::isValidString(number))
        problem = KRLocalizedString(QStringLiteral("请输入手机号码"));
    else if (!AccountScreenKit::isValidMobile(number))
        problem = KRLocalizedString(QStringLiteral("手机号码格式不正确"));
    else if (!StringValidators::isValidString(code))
        problem = KRLocalizedString(QStringLiteral("请输入验证码"));
    if (!problem.isEmpty()) {
        AccountScreenKit::showText(this, problem, 2.0);
        return;
    }
    AccountScreenKit::showSpinner(this, KRLocalizedString(QStringLiteral("正在登陆...")));
    platform::BarButtonItem *registration = m_host ? m_host->navigationItem()->rightBarButtonItem() : nullptr;
    if (registration)
        registration->setEnabled(false);
    QPointer<platform::BarButtonItem> bar(registration);
    QPointer<QXPhoneLoginView> self(this);
    UserAccountHttpHelper::loginWithPhone(number, code, [self, bar](qint32 code, const QString &message, const QVariant &reply) {
        Helper::mainThreadExcute([self, bar, code, message, reply] {
            if (bar)
                bar->setEnabled(true);
            if (!self)
                return;
            AccountScreenKit::hideSpinner(self);
            if (code != 0) {
                if (!message.isEmpty())
                    AccountScreenKit::showText(self, message, 1.5);
                return;
            }
            platform::NotificationCenter::defaultCenter().post(
                DidReceivedUserLogResponseNote{reply.toMap(), QStringLiteral("auth"), 4});
            closeHost(self->m_host);
        });
    });
}
