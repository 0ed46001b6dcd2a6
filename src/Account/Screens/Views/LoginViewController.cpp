/*
 * Runs two login screens: a container that holds a password form and a phone-code form in one
 * view, and a full-screen welcome page that leads to it, to registration or to a social login. The
 * container makes the phone form on first use and swaps the two with flip, while m_showingPhone
 * records which is current. Numbers handed back by the registration and binding screens go through
 * takePhoneNumber, which turns to the phone form and fills it in. The welcome page builds its
 * controls in loadView and connects them in viewDidLoad, so they must run in that order. A
 * login-expired note closes that page.
 */
#include "Account/Screens/Views/LoginViewController.h"

#include "Controls/Buttons/TouchButton.h"
#include "Base/Text/TextSizing.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Account/Services/AccountBusinessHandler.h"
#include "Controls/Icons/Icons.h"
#include "Account/Screens/Views/AccountDrawings.h"
#include "Account/Screens/Views/AccountScreenKit.h"
#include "Account/Screens/Views/LoginControls.h"
#include "Account/Screens/Views/QXLoginViews.h"
#include "Messaging/Services/Socket/KorvaneIMSocketHandle.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Shared.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/ViewUtilities.h"
#include "Account/Screens/AccountStyle.h"

#include <QPushButton>
#include <QtMath>

namespace {

// Held through platform::Shared, so hasShownLoginScreen can answer without a container at hand. It
// turns true in viewDidLoad and nothing here turns it back.
struct LoginScreenFlag
{
    bool shown = false;
};

// Swaps two full-size views with a turn about the vertical axis, drawn as a squeeze to the
// middle and out again; direction 1 turns from the right, -1 from the left.
void flip(QWidget *from, QWidget *to, double duration, int direction)
{
    // Both views must be children of this host: the full size comes from it, and the rectangles
    // below are in its coordinates.
    QWidget *host = from->parentWidget();
    const QRect full = host->rect();
    to->setGeometry(full);
    // With no duration, or with animations turned off, the swap is complete before flip returns.
    // takePhoneNumber takes this path by passing 0.
    if (duration <= 0 || !platform::Animation::isEnabled()) {
        from->hide();
        to->show();
        to->raise();
        return;
    }
    // The steps can run after flip has returned, so they hold guarded pointers: a view deleted
    // halfway through reads as null and is skipped.
    QPointer<QWidget> old(from), next(to);
    to->hide();
    platform::Animation::animateSteps(
        host, duration, platform::Animation::Curve::EaseInOut,
        [old, next, full, direction](double t) {
            // Falls from 1 to 0 over the first half and climbs back to 1 over the second. In a
            // host 320 wide, t = 0.25 gives 0.5 and a width of 160 for the outgoing view; t = 0.75
            // gives the incoming view the same width.
            const double half = t < 0.5 ? 1 - 2 * t : 2 * t - 1;
            QWidget *shown = t < 0.5 ? old.data() : next.data();
            QWidget *hidden = t < 0.5 ? next.data() : old.data();
            if (hidden)
                hidden->hide();
            if (!shown)
                return;
            // The factor reaches 0 at t = 0.5, so the width is held at one pixel or more.
            const int w = qMax(1, int(full.width() * half));
            // The two halves use opposite edges. With a host 320 wide, w = 160 and direction 1,
            // shift is 0: the outgoing view stands at x = 160 against the right edge, the incoming
            // one at x = 0. Direction -1 makes shift 160 and mirrors both.
            const int shift = direction > 0 ? 0 : full.width() - w;
            shown->setGeometry(t < 0.5 ? QRect(full.width() - w - shift, 0, w, full.height())
                                       : QRect(shift, 0, w, full.height()));
            shown->show();
            shown->raise();
        },
        [next, full](bool) {
            // Ends on the exact full rectangle, whatever width the last step left.
            if (next)
                next->setGeometry(full);
        });
}

} // namespace

// ---- LoginViewController

LoginViewController::LoginViewController(QObject *parent)
    : KorvaViewController(parent)
{
}

LoginViewController::~LoginViewController() = default;

bool LoginViewController::hasShownLoginScreen()
{
    return platform::Shared<LoginScreenFlag>::instance().shown;
}

// The result is null when the container could not be presented, so callers must test it.
LoginViewController *LoginViewController::popOutLogInViewController()
{
    auto *container = new LoginViewController;
    if (!AccountScreenKit::presentInNavigation(container))
        return nullptr;
    return container;
}

void LoginViewController::viewDidLoad()
{
    KorvaViewController::viewDidLoad();
    platform::setBackgroundColor(view(), Palette::color(PaletteRole::PageLight));
    // The size is set before the form is made, because the form takes its first frame from
    // view()->rect().
    view()->resize(platform::kDefaultWindowSize);
    m_normalLoginView = new QXNormalLoginView(view()->rect(), this, view());
    m_normalLoginView->completionBlock = [](bool) {};
    QPointer<LoginViewController> self(this);
    // The form keeps this block, so it holds a guarded pointer instead of a bare this and does
    // nothing once the container is gone.
    m_normalLoginView->actionBlock = [self](QPushButton *) {
        if (self)
            self->changeToPhoneLogin(0.5);
    };
    m_normalLoginView->show();

    platform::NavigationController *navigation = navigationController();
    // Cancel appears when this screen is the root of a presented stack, as after
    // popOutLogInViewController. Pushed from the welcome page it is second in the stack, so this
    // test fails and no cancel item is set.
    if (navigation && navigation->viewControllers().value(0) == this && navigation->presentingViewController()) {
        navigationItem()->setLeftBarButtonItem(new platform::BarButtonItem(
            KRLocalizedString(QStringLiteral("cancel")), platform::BarButtonItem::Style::Plain,
            [self](platform::BarButtonItem *) {
                if (self)
                    self->leftBarButtonClick();
            }));
    }
    navigationItem()->setRightBarButtonItem(new platform::BarButtonItem(
        KRLocalizedString(QStringLiteral("signin")), platform::BarButtonItem::Style::Plain,
        [self](platform::BarButtonItem *) {
            if (self)
                self->registerButtonClick();
        }));
    setTitle(KRLocalizedString(QStringLiteral("login")));
    // The fact is recorded in two places: the shared flag serves hasShownLoginScreen, and the
    // account handler is told separately. Both must be kept in step.
    platform::Shared<LoginScreenFlag>::instance().shown = true;
    AccountBusinessHandler::setHasShownLoginScreen(true);
}

// A hidden form is left at its old size, which does no harm: flip gives the incoming form the
// host's full rectangle before showing it.
void LoginViewController::viewDidLayoutSubviews()
{
    KorvaViewController::viewDidLayoutSubviews();
    // The login views keep their own top margin under the bar.
    for (QWidget *child : {static_cast<QWidget *>(m_normalLoginView), static_cast<QWidget *>(m_phoneLoginView)})
        if (child && child->isVisible())
            child->setGeometry(view()->rect());
}

// Makes the phone form if needed, then turns to it. The form is made before the early return, so
// it exists after any call, and takePhoneNumber relies on that. The password form must already
// exist, because flip finds the host through it.
void LoginViewController::changeToPhoneLogin(double duration)
{
    if (!m_phoneLoginView) {
        m_phoneLoginView = new QXPhoneLoginView(view()->rect(), this, view());
        m_phoneLoginView->completionBlock = [](bool) {};
        QPointer<LoginViewController> self(this);
        m_phoneLoginView->actionBlock = [self](QPushButton *) {
            if (self)
                self->changeToNormalLogin(0.5);
        };
        // Stays hidden until flip brings it in; otherwise it could cover the password form first.
        m_phoneLoginView->hide();
    }
    if (m_showingPhone)
        return;
    // Set before the turn starts, so a second call during the animation returns early and does not
    // start another flip.
    m_showingPhone = true;
    flip(m_normalLoginView, m_phoneLoginView, duration, 1);
}

void LoginViewController::changeToNormalLogin(double duration)
{
    // Nothing to turn back from when the password form is current or the phone form was never
    // made.
    if (!m_showingPhone || !m_phoneLoginView)
        return;
    m_showingPhone = false;
    flip(m_phoneLoginView, m_normalLoginView, duration, -1);
}

void LoginViewController::leftBarButtonClick()
{
    dismissSelfAnimated();
}

// Opens registration with this container as delegate, so that the new account comes back through
// registerViewController and lands in the phone form.
void LoginViewController::registerButtonClick()
{
    auto *registration = new RegisterViewController;
    // Set before the push, so the screen already has its delegate when it appears. Without a
    // navigation controller nothing takes the screen over, and it is deleted here.
    registration->setDelegate(this);
    if (navigationController())
        navigationController()->pushViewController(registration, true);
    else
        delete registration;
}

void LoginViewController::takePhoneNumber(const QString &number)
{
    // Must come first: it creates the phone form that the next line uses. A duration of 0 swaps at
    // once, so the number is filled into a form already on show.
    changeToPhoneLogin(0);
    m_phoneLoginView->setPhoneNumber(number);
}

void LoginViewController::registerViewController(RegisterViewController *, const QString &account)
{
    takePhoneNumber(account);
}

// The finished flag is ignored; the number is carried over to the phone form either way.
void LoginViewController::bindPhoneViewController(BindPhoneViewController *, bool, const QString &phoneNumber)
{
    takePhoneNumber(phoneNumber);
}

// ---- QXMainLoginViewController

QXMainLoginViewController::QXMainLoginViewController(QObject *parent)
    : KorvaViewController(parent)
{
}

// Ends the expiry observation that viewDidLoad registered under this object.
QXMainLoginViewController::~QXMainLoginViewController()
{
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

// Returns null when the page could not be presented, as popOutLogInViewController does.
QXMainLoginViewController *QXMainLoginViewController::presentLoginEntry()
{
    auto *entry = new QXMainLoginViewController;
    if (!AccountScreenKit::presentInNavigation(entry))
        return nullptr;
    return entry;
}

// Matches exact heights and nothing between them: 667 gives 140, 60 and 60, while 812 falls to the
// default 130, 30 and 30. In loadView, 667 puts the buttons 200 below the top plus the logo's
// height, and the social row 36 + 60 = 96 below the buttons' top.
QXMainLoginViewController::Metrics QXMainLoginViewController::metricsForHeight(int height)
{
    switch (height) {
    case 480: return {80, 30, 30};
    case 568: return {120, 40, 40};
    case 667: return {140, 60, 60};
    case 736: return {150, 80, 80};
    default: return {130, 30, 30};
    }
}

// Lays the page out once, with frames worked out from the root's starting width. The root is
// therefore resized before the width is read, and handed over with setView after the controls are
// in place.
void QXMainLoginViewController::loadView()
{
    auto *root = new QWidget;
    root->resize(platform::kDefaultWindowSize);
    const double w = root->width();
    auto *background = new platform::ImageView(root);
    background->setContentMode(platform::ImageView::ContentMode::ScaleAspectFill);
    // Comes before the pictures are requested, so that the account drawings are registered when
    // the background is asked for.
    AccountDrawings::ensureRegistered();
    background->setImage(Icons::image(IconId::LoginBackground, QSize(375, 667), PaletteRole::Separator, 1));
    background->setGeometry(root->rect());
    auto *scroll = new platform::ScrollView(root);
    scroll->setGeometry(root->rect());
    scroll->setShowsVerticalScrollIndicator(false);
    scroll->setShowsHorizontalScrollIndicator(false);
    scroll->setAttribute(Qt::WA_TranslucentBackground);
    scroll->setAutoFillBackground(false);

    const Metrics metrics = metricsForHeight(AccountScreenKit::mainScreenHeight());
    const QImage logoImage = Icons::image(IconId::AppLogo, 96, PaletteRole::Brand, 1);
    auto *logo = new platform::ImageView;
    logo->setImage(logoImage);
    scroll->addSubviewInContent(logo, QRectF((w - logoImage.width()) / 2, metrics.top, logoImage.width(), logoImage.height()));
    m_logo = logo;

    const double buttonTop = metrics.top + logoImage.height() + metrics.buttonPadding;
    // Takes off 40 at both sides and a gap of 15, then halves the rest. A width of 375 gives 140:
    // the buttons span 40 to 180 and 195 to 335.
    const double buttonWidth = (w - 80 - 15) / 2;
    m_loginButton = new QPushButton(KRLocalizedString(QStringLiteral("登  录")));
    m_loginButton->setFont(KitStyle::font(FontRole::Title));
    m_loginButton->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white;"
                                                " border: 0.8px solid white; border-radius: 2px; }").arg(Palette::css(AccountStyle::loginPressedPlate())));
    scroll->addSubviewInContent(m_loginButton, QRectF(40, buttonTop, buttonWidth, 36));
    m_registerButton = new QPushButton(KRLocalizedString(QStringLiteral("注  册")));
    m_registerButton->setFont(KitStyle::font(FontRole::Title));
    m_registerButton->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white;"
                                                   " border: none; border-radius: 2px; }").arg(Palette::css(AccountStyle::loginLink())));
    scroll->addSubviewInContent(m_registerButton, QRectF(40 + buttonWidth + 15, buttonTop, buttonWidth, 36));

    m_thirdPartView = new QXThirdPartLoginView;
    scroll->addSubviewInContent(m_thirdPartView, QRectF(0, buttonTop + 36 + metrics.thirdPartYPos, w, 80));

    m_directlyEnterButton = new TouchButton;
    const QImage arrow = Icons::image(IconId::Forward, 16, PaletteRole::OnBrand, 1);
    const QString title = KRLocalizedString(QStringLiteral("直接使用"));
    m_directlyEnterButton->setTitleFont(KitStyle::font(FontRole::Title));
    m_directlyEnterButton->setTitle(title, KRButton::Normal);
    m_directlyEnterButton->setTitleColor(Qt::white, KRButton::Normal);
    m_directlyEnterButton->setImage(arrow, KRButton::Normal);
    // The title's width is needed twice: to move the picture past the title and to size the
    // button. With a title 64 wide and an arrow of 16, the title moves 16 left, the picture 64
    // right, and the button is 80 wide.
    const QSizeF text = TextSizing::adaptiveLabelSingleLineSizeWithFont(title, KitStyle::font(FontRole::Title));
    // The picture goes right of the title.
    m_directlyEnterButton->setTitleEdgeInsets({0, -double(arrow.width()), 0, double(arrow.width())});
    m_directlyEnterButton->setImageEdgeInsets({0, text.width(), 0, -text.width()});
    m_directlyEnterButton->setTouchOffset(20);
    const double buttonW = text.width() + arrow.width();
    scroll->addSubviewInContent(m_directlyEnterButton, QRectF(w - 5 - buttonW, 44, buttonW, text.height()));
    m_directlyEnterButton->layoutIfNeeded();
    setView(root);
}

void QXMainLoginViewController::viewDidLoad()
{
    KorvaViewController::viewDidLoad();
    connect(m_loginButton, &QPushButton::clicked, this, [this] { loginButtonClick(); });
    connect(m_registerButton, &QPushButton::clicked, this, [this] { registerButtonClick(); });
    connect(m_directlyEnterButton, &KRButton::clicked, this, [this] { directlyEnterButtonClick(); });
    // These two buttons are null when their platform cannot be used here, so they are tested
    // before connecting. The Weibo button below always exists. The numbers 6, 8 and 2 are the
    // account types passed on to the social login flow.
    if (QPushButton *qq = m_thirdPartView->qqButton())
        connect(qq, &QPushButton::clicked, this, [this] { loginThirdPlatform(6); });
    if (QPushButton *wechat = m_thirdPartView->wechatButton())
        connect(wechat, &QPushButton::clicked, this, [this] { loginThirdPlatform(8); });
    connect(m_thirdPartView->sinaButton(), &QPushButton::clicked, this, [this] { loginThirdPlatform(2); });
    QPointer<QXMainLoginViewController> self(this);
    platform::NotificationCenter::defaultCenter().observe<UserLogExpiredNote>(this, [self](const UserLogExpiredNote &) {
        // The note may come from the socket's thread; the screen goes on the main one, once,
        // though the server may send several expiries in a row.
        platform::Dispatch::runOnMain([self] {
            // Tested inside the main-thread block, because the page may have gone while the block
            // was waiting.
            if (!self)
                return;
            platform::NavigationController *navigation = self->navigationController();
            // A stack already closing, or no longer presented, is left alone, so a second expiry
            // does not dismiss it again.
            if (navigation && (navigation->isBeingDismissed() || !navigation->presentingViewController()))
                return;
            self->dismissView();
        });
    });
}

void QXMainLoginViewController::viewWillAppear(bool animated)
{
    KorvaViewController::viewWillAppear(animated);
    // Full screen: the bar goes while the welcome page shows and comes back for what it pushes.
    if (platform::NavigationController *navigation = navigationController())
        navigation->setNavigationBarHidden(true, animated);
}

void QXMainLoginViewController::viewWillDisappear(bool animated)
{
    KorvaViewController::viewWillDisappear(animated);
    platform::NavigationController *navigation = navigationController();
    // While the whole stack is being dismissed the bar stays hidden, so it does not slide in over
    // the closing page.
    if (navigation && !navigation->isBeingDismissed())
        navigation->setNavigationBarHidden(false, animated);
}

void QXMainLoginViewController::loginButtonClick()
{
    auto *container = new LoginViewController;
    container->setDelegate(this);
    if (navigationController())
        navigationController()->pushViewController(container, true);
    else
        delete container;
}

// The screen is created inside the test, so there is nothing to delete when no navigation
// controller exists. Unlike the container's version, this one sets no delegate.
void QXMainLoginViewController::registerButtonClick()
{
    if (navigationController())
        navigationController()->pushViewController(new RegisterViewController, true);
}

void QXMainLoginViewController::loginThirdPlatform(int accountType)
{
    SocialLoginFlow::loginThirdPlatform(this, view(), accountType, {});
}

void QXMainLoginViewController::directlyEnterButtonClick()
{
    dismissSelfAnimated();
}

void QXMainLoginViewController::didFinishedLogin()
{
    dismissSelfAnimated();
}

void QXMainLoginViewController::didLoginFinished(LoginViewController *)
{
    dismissSelfAnimated();
}

void QXMainLoginViewController::bindPhoneViewController(BindPhoneViewController *, bool, const QString &)
{
    // The binding flow finishes the login or the sign-up itself and closes the presented stack.
}
