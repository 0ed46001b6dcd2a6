/*
 * Shows the phone, partner community and social accounts that can be tied to the logged-in user,
 * and binds or changes them. Two lists run in parallel: the raw records, which keep the plain icon
 * and key names, and the items the cells show; the same index must mean the same row in both. A
 * tap stores the row and opens a sheet, whose first button leads to the phone screen, the
 * community page or the social route. That route fetches the platform's info, asks the server
 * whether it may be bound, binds it, then saves a changed copy of the user and tells the delegate.
 */
#include "Account/Screens/Views/BindThirdPartiesViewController.h"

#include "Base/Extensions/VariantMapUtility.h"
#include "Base/Helpers/Helper.h"
#include "Controls/Menus/CommonPopView.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/Palette.h"
#include "Account/Services/AccountManager.h"
#include "Account/Services/LoginManager.h"
#include "Account/Screens/QuelboLoginViewController.h"
#include "Account/Services/UserAccountHttpHelper.h"
#include "Controls/Icons/Icons.h"
#include "Account/Screens/Views/AccountScreenKit.h"
#include "Account/Screens/Views/LoginControls.h"
#include "Account/Screens/Views/LoginViewController.h"
#include "Account/Screens/Views/QXBindAlertView.h"
#include "Account/Screens/Views/QuelboBindWebViewController.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"
#include "Platform/UI/ViewUtilities.h"

#include <QLabel>

const QString BindThirdPartiesViewController::kCellIdentifier = QStringLiteral("cellIdentifier");

namespace {

// These three types go through SocialPlatforms. The phone (4) and the partner community (11) have
// routes of their own and are not subject to its checks.
bool isSocialPlatform(quint32 accountType)
{
    return accountType == 2 || accountType == 6 || accountType == 8;
}

// The bound account id and the name shown for each kind of row, from the logged-in user.
struct BoundValue
{
    QString value;
    QString name;
};

// An empty value means the row is unbound, which is also the result for a missing user or an
// unknown type. A phone with phoneVerification 1 still returns its number as the value, so it
// counts as bound although its name reads as unverified.
BoundValue boundValueFor(quint32 accountType, const KorvaIMPositionUserInfoPtr &user)
{
    if (!user)
        return {};
    // The fallback text is returned even when the account id is empty, so callers must judge the
    // binding by the value and not by the name.
    auto named = [](const QString &nick) {
        return nick.isEmpty() ? KRLocalizedString(QStringLiteral("已绑定")) : nick;
    };
    switch (accountType) {
    case 4:
        return {user->phone, user->phoneVerification == 1 ? KRLocalizedString(QStringLiteral("未验证")) : user->phone};
    case 6: return {user->qqAccount, named(user->qqAccountNickname)};
    case 8: return {user->weichatAccount, named(user->weichatAccountNickname)};
    case 2: return {user->sinaAccount, named(user->sinaAccountNickname)};
    case 11: return {user->openApiToken, named(user->quilboNickname)};
    default: return {};
    }
}

// Writes the bound account and its nickname into the user property that "keyName" names.
void setBoundAccount(KorvaIMPositionUserInfo &user, const QString &keyName, const QString &uid, const QString &nickName)
{
    if (keyName == QLatin1String("qqAccount")) {
        user.qqAccount = uid;
        user.qqAccountNickname = nickName;
    } else if (keyName == QLatin1String("weichatAccount")) {
        user.weichatAccount = uid;
        user.weichatAccountNickname = nickName;
    } else if (keyName == QLatin1String("sinaAccount")) {
        user.sinaAccount = uid;
        user.sinaAccountNickname = nickName;
    } else if (keyName == QLatin1String("tencentWeiboAccount")) {
        user.tencentWeiboAccount = uid;
        user.tencentWeiboAccountNickname = nickName;
    }
}

} // namespace

BindThirdPartiesViewController::BindThirdPartiesViewController(QObject *parent)
    : UIBaseTableViewController(parent)
{
    setStyle(platform::TableView::Style::Grouped);
}

BindThirdPartiesViewController::~BindThirdPartiesViewController()
{
    // The notification observer was added with this object as its key, so it has to be removed
    // before the object goes.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

BindThirdPartiesViewControllerDelegate *BindThirdPartiesViewController::delegate() const
{
    // Null when the delegate has been destroyed or doesn't implement the interface, so each use
    // tests it.
    return dynamic_cast<BindThirdPartiesViewControllerDelegate *>(m_delegate.data());
}

void BindThirdPartiesViewController::viewDidLoad()
{
    UIBaseTableViewController::viewDidLoad();
    setTitle(KRLocalizedString(QStringLiteral("账号绑定")));
    insetBelowTranslucentNavigationBar();
    platform::setBackgroundColor(tableView(), Palette::color(PaletteRole::Background));
    // The rows the environment offers: the phone, the partner community, and each social
    // platform listed in the open-platform records.
    for (const QVariant &row : AccountManager::thirdPartiesList()) {
        const QVariantMap map = row.toMap();
        const auto type = quint32(intValueForKey(map, QStringLiteral("accountType")));
        // A social platform that isn't configured gets no row. It is skipped before either list
        // grows, which keeps their indexes equal.
        if (isSocialPlatform(type) && !SocialPlatforms::isConfigured(int(type)))
            continue;
        // The record is kept beside the item because updateItems changes the item's icon name and
        // needs the plain one again, and because a finished binding looks up keyName in it.
        m_originalDicItems.append(map);
        m_items.append(NSThirdPartyInfo(map));
    }
    QPointer<BindThirdPartiesViewController> self(this);
    // The community's login is announced by notification rather than by a reply to this screen,
    // and is passed to the delegate as a successful binding of type 11.
    platform::NotificationCenter::defaultCenter().addObserver(this, kDidLoginQuelboNote, nullptr, [self](const platform::Notification &) {
        if (!self)
            return;
        if (BindThirdPartiesViewControllerDelegate *listener = self->delegate())
            listener->thirdPartiesViewController(self, true, 11);
    });
    updateItems();
    tableView()->reloadData();
}

void BindThirdPartiesViewController::viewWillAppear(bool animated)
{
    UIBaseTableViewController::viewWillAppear(animated);
    // The rows are worked out again at each appearance, so a change made to the user while another
    // screen was in front shows up here.
    updateItems();
    tableView()->reloadData();
}

// Derives each row's state from the saved user. A row is bound when someone is logged in and the
// account value isn't empty. Call it before reloading the table, since the cells read the items
// and not the user.
void BindThirdPartiesViewController::updateItems()
{
    const auto user = AccountManager::loggedInUserInfo();
    const bool loggedIn = AccountManager::hasLoggedIn();
    for (int i = 0; i < m_items.size(); ++i) {
        NSThirdPartyInfo &item = m_items[i];
        const QString icon = m_originalDicItems.value(i).toMap().value(QStringLiteral("iconName")).toString();
        const BoundValue bound = boundValueFor(item.accountType, user);
        item.nickName = bound.name;
        if (loggedIn && !bound.value.isEmpty()) {
            item.iconName = icon;
            item.binded = true;
            item.uid = bound.value;
        } else {
            // The suffix marks an unbound row, so a plain "abc" becomes "abc_selected". It starts
            // from the record's name, so repeated calls don't add the suffix twice.
            item.iconName = QStringLiteral("%1_selected").arg(icon);
            item.binded = false;
        }
    }
}

int BindThirdPartiesViewController::numberOfRowsInSection(platform::TableView *, int)
{
    return int(m_items.size());
}

double BindThirdPartiesViewController::heightForHeaderInSection(platform::TableView *, int)
{
    return 20;
}

platform::TableViewCell *BindThirdPartiesViewController::cellForRowAtIndexPath(platform::TableView *table,
                                                                                const platform::IndexPath &indexPath)
{
    platform::TableViewCell *cell = table->dequeueReusableCellWithIdentifier(kCellIdentifier);
    // The arrow is the same for all rows and is set once, at creation. Image and texts differ and
    // are set below for reused cells too, or they would show another row's content.
    if (!cell) {
        cell = new platform::TableViewCell(platform::TableViewCell::Style::Value1, kCellIdentifier);
        cell->setAccessoryType(platform::TableViewCell::AccessoryType::DisclosureIndicator);
    }
    const NSThirdPartyInfo &item = m_items.at(indexPath.row);
    // An unbound platform shows its logo in grey.
    const QString suffix = QStringLiteral("_selected");
    const bool unbound = item.iconName.endsWith(suffix);
    // The marker is cut off again to find the image: "abc_selected" has 12 characters, the suffix
    // 9, and "abc" is left.
    const QString iconName = unbound ? item.iconName.chopped(int(suffix.size())) : item.iconName;
    const QImage icon = unbound ? Icons::imageForName(iconName, 30, Palette::color(PaletteRole::IconInkLight), 1)
                                : Icons::imageForName(iconName, 30, 1);
    cell->imageView()->setImage(icon);
    cell->textLabel()->setText(item.name);
    QString detail;
    // Tested first so that an unavailable platform says so instead of "unBind". A row that is
    // already bound skips this and keeps its nickname.
    if (isSocialPlatform(item.accountType) && !SocialPlatforms::isAvailable(int(item.accountType)) && !item.binded)
        detail = KRLocalizedString(QStringLiteral("platform_unavailable"));
    else if (item.binded)
        detail = item.nickName.isEmpty() ? KRLocalizedString(QStringLiteral("binded")) : item.nickName;
    else
        detail = KRLocalizedString(QStringLiteral("unBind"));
    cell->detailTextLabel()->setText(detail);
    return cell;
}

void BindThirdPartiesViewController::didSelectRowAtIndexPath(platform::TableView *table, const platform::IndexPath &indexPath)
{
    table->deselectRowAtIndexPath(indexPath, true);
    // The sheet reports just a button index, so the row is remembered here for the steps that
    // follow.
    m_currentRow = indexPath.row;
    showActionSheetAtIndex(indexPath.row);
}

void BindThirdPartiesViewController::showActionSheetAtIndex(int row)
{
    const NSThirdPartyInfo &item = m_items.at(row);
    // An unbound row offers binding; a bound one offers a change, worded differently for the phone
    // (4).
    QString action = KRLocalizedString(QStringLiteral("do_bind_action"));
    if (item.binded)
        action = KRLocalizedString(item.accountType == 4 ? QStringLiteral("change_phone_number") : QStringLiteral("change_bind_account"));
    auto *sheet = new platform::AlertController(item.name, QString(), platform::AlertController::Style::ActionSheet);
    // Added first, so it has index 0, the one that actionSheetClickedButtonAtIndex acts on.
    // Putting another action before it would break that.
    sheet->addAction({action, platform::AlertAction::Style::Default, {}});
    sheet->addAction({KRLocalizedString(QStringLiteral("cancel")), platform::AlertAction::Style::Cancel, {}});
    QPointer<BindThirdPartiesViewController> self(this);
    // The sheet's completion may come after this screen has gone, so it holds the screen weakly.
    sheet->setCompletion([self](int index) {
        if (self)
            self->actionSheetClickedButtonAtIndex(index);
    });
    presentViewController(sheet, true);
}

void BindThirdPartiesViewController::actionSheetClickedButtonAtIndex(int buttonIndex)
{
    // Cancel ends here. The range test covers the starting state and a row that no longer fits the
    // list, as the row is used as an index below.
    if (buttonIndex != 0 || m_currentRow < 0 || m_currentRow >= m_items.size())
        return;
    // Binding needs an account to bind to, so a user who isn't logged in is offered the login
    // screen and the chosen action is dropped.
    if (!AccountManager::hasLoggedIn()) {
        LoginManager::showUnLoggedAlert(QString(), [](bool yes) {
            if (yes)
                LoginViewController::popOutLogInViewController();
        });
        return;
    }
    const quint32 type = m_items.at(m_currentRow).accountType;
    if (type == 4)
        presentBindPhoneViewController();
    else if (type == 11)
        presentPartnerCommunity();
    else
        bindThirdParty(type);
}

void BindThirdPartiesViewController::presentBindPhoneViewController()
{
    auto *bind = new BindPhoneViewController;
    // Mode 1 binds the account's phone. The mode, delegate and number are set before the screen is
    // presented, since its view reads the number when it loads.
    bind->authCodeType = 1;
    bind->setDelegate(this);
    const auto user = AccountManager::loggedInUserInfo();
    // Just an unverified phone is filled in, ready to be confirmed. A verified one would be turned
    // down by the phone screen as the number already bound.
    if (user && !user->phone.isEmpty() && user->phoneVerification == 1)
        bind->toVerifyPhoneNum = user->phone;
    AccountScreenKit::presentInNavigation(bind, this);
}

void BindThirdPartiesViewController::presentPartnerCommunity()
{
    auto *page = new QuelboBindWebViewController;
    // The page gets a navigation controller of its own and is presented from the outer one where
    // there is one, else from this screen. The cast below gives both branches of the conditional a
    // common pointer type.
    auto *navigation = new platform::NavigationController(page);
    (navigationController() ? static_cast<platform::ViewController *>(navigationController()) : this)
        ->presentViewController(navigation, true);
}

void BindThirdPartiesViewController::bindThirdParty(quint32 accountType)
{
    // Rows of unavailable platforms can still be tapped, so availability is tested here before the
    // platform is asked for anything.
    if (!SocialPlatforms::isAvailable(int(accountType))) {
        AccountScreenKit::showText(view(), KRLocalizedString(QStringLiteral("该平台暂不可用")));
        return;
    }
    QPointer<BindThirdPartiesViewController> self(this);
    UserAccountHttpHelper::requestSnsInfoWithAccountType(
        int(accountType), [self, accountType](qint32 code, const QString &message, NSSnsInfoPtr info, const QVariant &) {
            if (!self)
                return;
            if (code != 0) {
                self->handleBindFailErrMsg(message);
                return;
            }
            self->responseThirdPartyInfo(info, accountType);
        });
}

void BindThirdPartiesViewController::responseThirdPartyInfo(const NSSnsInfoPtr &info, quint32 accountType)
{
    // A success code without info is treated as a failure. The empty text makes the handler show
    // its general message.
    if (!info) {
        handleBindFailErrMsg(QString());
        return;
    }
    // When the returned uid equals the row's own, the server check and its possible warning are
    // skipped and the binding is sent directly.
    if (m_currentRow >= 0 && m_currentRow < m_items.size() && info->uid == m_items.at(m_currentRow).uid) {
        bindThirdpartyAccountThirdPartyInfo(info, accountType); // the account bound there already
        return;
    }
    m_snsInfo = info;
    checkThirdParty(info, accountType);
}

// Asks the server about this account before binding it. Result 2 binds at once, 1 shows a warning
// that the user must confirm, and other results show the server's errMsg or, if that is empty, the
// general failure text.
void BindThirdPartiesViewController::checkThirdParty(const NSSnsInfoPtr &info, quint32 accountType)
{
    QPointer<BindThirdPartiesViewController> self(this);
    UserAccountHttpHelper::checkThirdPartyStateByOpenId(
        info->uid, info->snsAccountunionId, int(accountType),
        [self, info, accountType](qint32 code, const QString &message, const QVariant &reply) {
            Helper::mainThreadExcute([=] {
                if (!self)
                    return;
                if (code != 0) {
                    self->handleBindFailErrMsg(message);
                    return;
                }
                const QVariantMap map = reply.toMap();
                const int check = intValueForKey(map, QStringLiteral("checkResult"));
                if (check == 1) {
                    AccountScreenKit::hideSpinner(self->view(), true);
                    auto *popup = new CommonPopView;
                    QXBindAlertView *card = QXBindAlertView::initWithDict(map);
                    popup->setContentView(card);
                    popup->setDockCenter(true);
                    popup->setAlpha(0.6);
                    QPointer<CommonPopView> guard(popup);
                    // The popup and the screen can each disappear before the other, so both are
                    // held weakly and tested separately. The binding is handed to the dismissal,
                    // and "info" is captured so that it stays alive until then.
                    card->doneBlock = [guard, self, info, accountType] {
                        if (guard)
                            guard->dismissViewWithCompleteActionBlock([self, info, accountType] {
                                if (self)
                                    self->bindThirdpartyAccountThirdPartyInfo(info, accountType);
                            });
                    };
                    self->m_popup = popup;
                    popup->showInView(self->view());
                } else if (check == 2) {
                    self->bindThirdpartyAccountThirdPartyInfo(info, accountType);
                } else {
                    self->handleBindFailErrMsg(stringForKey(map, QStringLiteral("errMsg")));
                }
            });
        });
}

void BindThirdPartiesViewController::bindThirdpartyAccountThirdPartyInfo(const NSSnsInfoPtr &info, quint32 accountType)
{
    AccountScreenKit::showSpinner(view(), KRLocalizedString(QStringLiteral("binding")));
    QPointer<BindThirdPartiesViewController> self(this);
    UserAccountHttpHelper::bindThirdPartyByOpenId(
        info->uid, info->snsAccountunionId, info->name, int(accountType),
        [self, info, accountType](qint32 code, const QString &, const QVariant &) {
            Helper::mainThreadExcute([=] {
                if (!self)
                    return;
                AccountScreenKit::hideSpinner(self->view());
                if (code != 0) {
                    self->handleBindFailErrMsg(QString()); // the screen's own text, not the server's
                    return;
                }
                // The record supplies the key that picks the user's fields and the plain icon
                // name, which shows the row in colour. If no record matches, both stay empty and
                // the user's account fields are left as they were.
                const auto row = self->thirdPartyDictionryForAccountType(accountType);
                const QString keyName = row ? row->value(QStringLiteral("keyName")).toString() : QString();
                const QString iconName = row ? row->value(QStringLiteral("iconName")).toString() : QString();
                if (const auto user = AccountManager::loggedInUserInfo()) {
                    // The user object is shared, so a copy is changed and then saved. Writing into
                    // the original would alter it for its other holders before the save.
                    auto changed = std::make_shared<KorvaIMPositionUserInfo>(*user);
                    setBoundAccount(*changed, keyName, info->uid, info->name);
                    AccountManager::saveLoggedUserInfo(changed);
                }
                if (self->m_currentRow >= 0 && self->m_currentRow < self->m_items.size()) {
                    // The row is filled in directly, so the reload below shows it without a call
                    // to updateItems. An empty nickname is allowed, as the cell then shows the
                    // "binded" text.
                    NSThirdPartyInfo &item = self->m_items[self->m_currentRow];
                    item.binded = true;
                    item.iconName = iconName;
                    item.nickName = info->name;
                    item.uid = info->uid;
                }
                self->tableView()->reloadData();
                if (BindThirdPartiesViewControllerDelegate *listener = self->delegate())
                    listener->thirdPartiesViewController(self, true, accountType);
            });
        });
}

// The common end of failed bindings: it takes the spinner down and shows the text, or the general
// "bind_failed" wording when the text is empty. It moves to the main thread itself, so callers
// needn't.
void BindThirdPartiesViewController::handleBindFailErrMsg(const QString &text)
{
    QPointer<BindThirdPartiesViewController> self(this);
    Helper::mainThreadExcute([self, text] {
        if (!self)
            return;
        AccountScreenKit::hideSpinner(self->view(), true);
        const QString shown = text.isEmpty() ? KRLocalizedString(QStringLiteral("bind_failed")) : text;
        if (!shown.isEmpty())
            AccountScreenKit::showFailure(self->view(), shown);
    });
}

// Searches the raw records, because keyName and the plain icon name are read from there. The first
// match wins, and nullopt means that no row has this type.
std::optional<QVariantMap> BindThirdPartiesViewController::thirdPartyDictionryForAccountType(quint32 accountType) const
{
    for (const QVariant &row : m_originalDicItems) {
        const QVariantMap map = row.toMap();
        if (quint32(intValueForKey(map, QStringLiteral("accountType"))) == accountType)
            return map;
    }
    return std::nullopt;
}

// The outcome and the number are ignored: the rows are derived from the saved user again, which is
// right whether or not a phone was bound.
void BindThirdPartiesViewController::bindPhoneViewController(BindPhoneViewController *, bool, const QString &)
{
    AccountScreenKit::hideSpinner(view(), true);
    updateItems();
    tableView()->reloadData();
}
