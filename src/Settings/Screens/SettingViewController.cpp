/*
 * Shows the main settings menu from a JSON resource, with a sign-in and sign-out button as the
 * table footer. menuDictionary() caches the groups for the table callbacks; a tapped row goes to
 * performAction(), which chooses a screen by the "menuItem" text, asks for login where needed and
 * calls push(). Sign-out finishes through a notification: an observer set in viewDidLoad()
 * rebuilds the menu, and m_isNeedReLogin tells it to open the login screen after a password
 * change.
 */
#include "Settings/Screens/SettingViewController.h"

#include "Controls/Icons/Icons.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/KitFonts.h"
#include "Account/Services/AccountManager.h"
#include "Account/Services/LoginManager.h"
#include "Account/Services/UserAccountHttpHelper.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/NavigationController.h"
#include "Account/AccountRoutes.h"
#include "Feedback/FeedbackRoutes.h"
#include "Navigation/NavigationRoutes.h"
#include "Settings/Screens/AutoBackupSettingViewController.h"
#include "Settings/Screens/ClearCacheViewController.h"
#include "Settings/Screens/MapSettingViewController.h"
#include "Settings/Screens/MessageAwakeSettingViewController.h"
#include "Settings/Screens/MoreSettingViewController.h"
#include "Settings/Screens/PrivateSettingViewController.h"
#include "Settings/Services/SettingsNotes.h"
#include "Settings/Screens/SignInOutView.h"

#include <QFile>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QPushButton>

Q_LOGGING_CATEGORY(lcSettingMenu, "pendari.settings.menu")

using platform::IndexPath;
using platform::NotificationCenter;
using platform::TableView;

namespace {
const QString kCellIdentifier = QStringLiteral("cellIdentifier");
using platform::keytext::text;
} // namespace

SettingViewController::SettingViewController(QObject *parent)
    : UIBaseTableViewController(parent)
{
    setStyle(TableView::Style::Grouped);
}

SettingViewController::~SettingViewController()
{
    // The observers were registered under this pointer, so they are dropped before the object
    // goes.
    NotificationCenter::defaultCenter().removeObserver(this);
}

// Returns a reference into the cache, valid until update() resets it. The map is created before
// the file is read, so a failed read leaves an empty menu, without sections, until the next
// update().
const QVariantMap &SettingViewController::menuDictionary()
{
    if (m_menuDictionary)
        return *m_menuDictionary;
    m_menuDictionary.emplace();
    QFile file(QStringLiteral(":/plist/Setting.json"));
    if (file.open(QIODevice::ReadOnly))
        *m_menuDictionary = QJsonDocument::fromJson(file.readAll()).toVariant().toMap();
    else
        qCWarning(lcSettingMenu) << "no settings menu";
    // The login state is looked at when the cache is filled, so a later change shows only after
    // update(). Sections are counted by the map's size and named by number, so the removed group
    // has to be the last: of five groups four remain, and sections 0 to 3 still find theirs.
    if (!AccountManager::hasLoggedIn())
        m_menuDictionary->remove(QStringLiteral("menu5"));
    return *m_menuDictionary;
}

// Sections count from 0 and the keys from 1: section 0 reads "menu1". A missing key gives an empty
// list.
QVariantList SettingViewController::rowsInSection(int section)
{
    return menuDictionary().value(QStringLiteral("menu%1").arg(section + 1)).toList();
}

void SettingViewController::viewDidLoad()
{
    UIBaseTableViewController::viewDidLoad();
    insetBelowTranslucentNavigationBar();
    buildFooter();
    QPointer<SettingViewController> self(this);
    NotificationCenter &center = NotificationCenter::defaultCenter();
    center.addObserver(this, kDidFinishSignOutBusinessHandleNote, nullptr, [self](const platform::Notification &) {
        if (!self)
            return;
        self->update();
        // Raised by the password observer below, and cleared here so that an ordinary sign-out
        // later doesn't open the login screen.
        if (self->m_isNeedReLogin) {
            LoginManager::presentLoginScreen();
            self->m_isNeedReLogin = false;
        }
    });
    center.observe<DidEditNewPasswordNote>(this, [self](const DidEditNewPasswordNote &note) {
        if (!self)
            return;
        AccountManager::saveAuthCode(note.newAuthCode);
        if (const auto user = AccountManager::loggedInUserInfo()) {
            user->hasPassword = true;
            AccountManager::saveLoggedUserInfo(user);
        }
        // Raised before logout(), so it is already set when the sign-out notification reaches the
        // observer above.
        self->m_isNeedReLogin = true;
        UserAccountHttpHelper::logout({});
    });
    center.addObserver(this, kDidFinishLogBusinessHandleNote, nullptr, [self](const platform::Notification &) {
        // Logged in from the footer's login screen: back to the screen that opened the menu.
        if (!self || !self->presentedViewController() || !self->navigationController())
            return;
        self->navigationController()->popViewController(false);
    });
    tableView()->reloadData();
}

// Makes a new footer on every call instead of changing the old one. The screen is the connection's
// context, so a footer that outlives it no longer calls back.
void SettingViewController::buildFooter()
{
    auto *footer = new SignInOutView;
    footer->resize(view()->width(), 60);
    QObject::connect(footer->signInOutButton(), &QPushButton::clicked, this, [this] { signInOutButtonClick(); });
    m_footer = footer;
    tableView()->setTableFooterView(footer);
}

void SettingViewController::update()
{
    // The cache is dropped before the reload; otherwise the table would redraw from the menu built
    // for the previous login state.
    m_menuDictionary.reset();
    tableView()->reloadData();
    buildFooter();
}

int SettingViewController::numberOfSectionsInTableView(TableView *)
{
    return int(menuDictionary().size());
}

int SettingViewController::numberOfRowsInSection(TableView *, int section)
{
    return int(rowsInSection(section).size());
}

platform::TableViewCell *SettingViewController::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    platform::TableViewCell *cell = tableView->dequeueReusableCellWithIdentifier(kCellIdentifier);
    // Font and arrow are the same for all rows and set once; icon and text are set each time
    // because a reused cell still has those of another row.
    if (!cell) {
        cell = new platform::TableViewCell(platform::TableViewCell::Style::Default, kCellIdentifier);
        cell->textLabel()->setFont(KitStyle::font(FontRole::Headline));
        cell->setAccessoryType(platform::TableViewCell::AccessoryType::DisclosureIndicator);
    }
    const QVariantMap row = rowsInSection(indexPath.section).value(indexPath.row).toMap();
    // All rows' icons in the brand colour, at one pixel a point: the cell lays its image out by pixels.
    cell->imageView()->setImage(
        Icons::imageForName(row.value(QStringLiteral("icon")).toString(), 29, Palette::color(PaletteRole::Brand), 1));
    cell->textLabel()->setText(KRLocalizedString(row.value(QStringLiteral("name")).toString()));
    return cell;
}

double SettingViewController::heightForFooterInSection(TableView *, int section)
{
    // Only the last group gets a visible gap below it, above the footer button: with five groups
    // that is section 4.
    return section == int(menuDictionary().size()) - 1 ? 20 : 0.01;
}

void SettingViewController::didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    const QVariantMap row = rowsInSection(indexPath.section).value(indexPath.row).toMap();
    performAction(row.value(QStringLiteral("menuItem")).toString(),
                  KRLocalizedString(row.value(QStringLiteral("name")).toString()));
}

// Takes ownership of the screen: it is pushed, or deleted when there is no navigation controller.
// A null title leaves the title the screen gives itself.
void SettingViewController::push(platform::ViewController *screen, const QString &title, bool hideTabBar)
{
    // A route without its screen has already told the user.
    if (!screen)
        return;
    if (!title.isNull())
        screen->setTitle(title);
    screen->setHidesBottomBarWhenPushed(hideTabBar);
    if (platform::NavigationController *navigation = navigationController())
        navigation->pushViewController(screen, true);
    else
        delete screen;
}

void SettingViewController::askToLogIn()
{
    LoginManager::showUnLoggedAlertOpeningLogin();
}

// Login is checked before a screen is made, so a refused tap creates nothing. "auto-backup",
// "change-psw" and "secrect-setting" need it; the other rows open without it. The texts must match
// the resource letter for letter, odd spelling included.
void SettingViewController::performAction(const QString &menuItem, const QString &name)
{
    const bool loggedIn = AccountManager::hasLoggedIn();
    if (menuItem == QLatin1String("auto-backup")) {
        if (loggedIn)
            push(new AutoBackupSettingViewController, name, true);
        else
            askToLogIn();
    } else if (menuItem == QLatin1String("message-awake")) {
        push(new MessageAwakeSettingViewController, name, false);
    } else if (menuItem == QLatin1String("voice-broadcast")) {
        push(NavigationRoutes::shared().makeVoiceBroadcastSettings(), name, false);
    } else if (menuItem == QLatin1String("map-setting")) {
        push(new MapSettingViewController, name, true);
    } else if (menuItem == QLatin1String("more-setting")) {
        push(new MoreSettingViewController, name, false);
    } else if (menuItem == QLatin1String("clearup-cache")) {
        auto *screen = new ClearCacheViewController;
        screen->setStyle(TableView::Style::Grouped);
        push(screen, name, false);
    } else if (menuItem == QLatin1String("product-recommend")) {
        push(FeedbackRoutes::shared().makeRecommendedApps(), name, false);
    } else if (menuItem == QLatin1String("change-psw")) {
        if (loggedIn)
            changePassword();
        else
            askToLogIn();
    } else if (menuItem == QLatin1String("secrect-setting")) {
        // The title passed is null because the privacy screen sets its own in viewDidLoad().
        if (loggedIn)
            push(new PrivateSettingViewController, QString(), false);
        else
            askToLogIn();
    } else {
        // Rows of other subsystems' screens, and "background-setting", do nothing here.
        qCInfo(lcSettingMenu).noquote() << "no screen for settings row" << menuItem;
    }
}

void SettingViewController::changePassword()
{
    // The reset proves the account by a code sent to its phone, so a phone that is not
    // verified is bound first.
    const auto user = AccountManager::loggedInUserInfo();
    // All three conditions must hold; without a user record the binding screen opens with an empty
    // number.
    if (user && !user->phone.isEmpty() && user->phoneVerification == 2) {
        AccountRoutes::shared().openPasswordReset(this);
        return;
    }
    QPointer<SettingViewController> self(this);
    AccountRoutes::shared().openPhoneBinding(this, user ? user->phone : QString(),
                                         text("修改密码需要先绑定手机，请在下方输入您的手机号码，我们将给您发送6位验证码。"),
                                         [self](bool bound) {
                                             if (self)
                                                 self->bindPhoneFinished(bound);
                                         });
}

// Only reports the outcome; the password reset is not opened from here.
void SettingViewController::bindPhoneFinished(bool bound)
{
    ViewProgress::showMessage(view(), text(bound ? "手机号码绑定成功" : "手机号码绑定失败"));
}

void SettingViewController::signInOutButtonClick()
{
    if (!AccountManager::hasLoggedIn()) {
        LoginManager::presentLoginScreen();
        return;
    }
    auto *alert = new platform::AlertController(KRLocalizedString(QStringLiteral("are you sure you want to sign out")),
                                                QString(), platform::AlertController::Style::Alert);
    // The order of the two actions matters: signOutAnswered() takes index 1, the second one, as
    // yes.
    alert->addAction({KRLocalizedString(QStringLiteral("no")), platform::AlertAction::Style::Cancel, {}});
    alert->addAction({KRLocalizedString(QStringLiteral("yes")), platform::AlertAction::Style::Default, {}});
    QPointer<SettingViewController> self(this);
    alert->setCompletion([self](int index) {
        if (self)
            self->signOutAnswered(index);
    });
    presentViewController(alert, true);
}

void SettingViewController::signOutAnswered(int buttonIndex)
{
    // Anything but "yes" leaves the session as it is, before a request is sent.
    if (buttonIndex != 1)
        return;
    ViewProgress::startLoadingWithText(view(), text("正在退出登录..."));
    QPointer<SettingViewController> self(this);
    // Whatever the server answers, the account subsystem ends the session on the device.
    UserAccountHttpHelper::logout([self](qint32 code, const QString &message, const QVariant &) {
        // The reply is handled on the main thread because it touches widgets, and self is tested
        // there, just before use, as the screen may be gone by then.
        platform::Dispatch::runOnMain([self, code, message] {
            if (!self)
                return;
            // The menu is not refreshed here; that is left to the sign-out observer in
            // viewDidLoad(). A failure without a message just ends the loading display.
            ViewProgress::stopLoading(self->view());
            if (code != 0 && !message.isEmpty())
                ViewProgress::showMessage(self->view(), message);
        });
    });
}
