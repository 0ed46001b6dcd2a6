/*
 * Shows the stored events as a one-section table and keeps that table in step with the event
 * store. Rows, counts and the empty notice all come from m_activityinfoArray, which
 * resetActivityinfoArray rebuilds from ActivityManager; notes about added, changed or deleted
 * events lead straight there, while a server sync gets there once it has succeeded. A confirmed
 * delete is the one path that edits the array in place, so that a single row can be taken out.
 * Server answers, alerts and popups may outlive the screen, so their callbacks hold a QPointer and
 * stop when it is null. The QR card and its sharing run beside the list and share only the login
 * state with it.
 */
#include "Outings/Screens/EventDetail/ActivityListViewController.h"

#include "Controls/Alerts/AlertUtility.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Controls/WebPage/QWebViewController.h"
#include "Account/Services/AccountManager.h"
#include "Account/Services/LoginManager.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Messaging/Services/Users/KorvaIMUserInfo.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Outings/OutingsRoutes.h"
#include "Share/ShareRoutes.h"
#include "Toolbox/ToolboxRoutes.h"
#include "Share/Services/ShareData/ShareData.h"
#include "Share/Kit/Wrapper/UMShareAssistObejct.h"
#include "Share/Services/Wrapper/UMShareModel.h"
#include "Outings/Services/Business/KRActivityBusinessHandle.h"
#include "Outings/Logic/EventDetail/ActivityDetailLogic.h"
#include "Outings/Screens/EventDetail/ActivityDetailViewController.h"
#include "Outings/Services/Events/ActivityDataManager.h"
#include "Outings/Services/Events/ActivityManager.h"
#include "Outings/Screens/MyOutings/ActivityListCell.h"

#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using platform::keytext::text;

} // namespace

ActivityListViewController::ActivityListViewController(QObject *parent)
    : UIBaseTableViewController(parent)
{
    setTitle(text("我的活动"));
}

ActivityListViewController::~ActivityListViewController()
{
    // Observers are registered with this as their key, so one call drops them all. The card is
    // held only through a QPointer and has to be disposed of here; the pointer is already null if
    // the card was destroyed earlier.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    if (m_qrCard)
        m_qrCard->deleteLater();
}

void ActivityListViewController::viewDidLoad()
{
    UIBaseTableViewController::viewDidLoad();
    insetBelowTranslucentNavigationBar();
    platform::TableView *table = tableView();
    table->setBackgroundColor(Palette::color(PaletteRole::Paper));
    table->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    // Must come before the first reload at the end of this method, because cellForRowAtIndexPath
    // dequeues by this identifier and casts the result to ActivityListCell.
    table->registerClass(ActivityListCell::kReuseIdentifier, [] { return new ActivityListCell; });
    table->setTableFooterView(new QWidget);

    QPointer<ActivityListViewController> self(this);
    navigationItem()->setRightBarButtonItem(new platform::BarButtonItem(
        Icons::image(IconId::MeQrCode, 24, PaletteRole::OnBrand), platform::BarButtonItem::Style::Plain,
        [self](platform::BarButtonItem *) {
            if (self)
                self->showMyQRCode();
        },
        this));

    // The delete, add and update notes only need the stored list read again. A staff change goes
    // through refreshView instead, because its result has to be fetched from the server.
    auto &center = platform::NotificationCenter::defaultCenter();
    center.addObserver(this, kDeletActivityInfoInSeverAndLocalNote, nullptr, [self](const platform::Notification &) {
        if (self)
            self->resetActivityinfoArray();
    });
    center.observe<DidAddActivityNote>(this, [self](const DidAddActivityNote &) {
        if (self)
            self->resetActivityinfoArray();
    });
    center.observe<DidUpdateActivityNote>(this, [self](const DidUpdateActivityNote &) {
        if (self)
            self->resetActivityinfoArray();
    });
    center.observe<ActivityVolunteerChangeNote>(this, [self](const ActivityVolunteerChangeNote &) {
        if (self)
            self->refreshView();
    });
    setupRefrshControl();

    // Passes touches on, so a pull still refreshes an empty list.
    auto *empty = new QWidget(table);
    empty->setObjectName(QStringLiteral("eventListEmpty"));
    empty->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *column = new QVBoxLayout(empty);
    column->setAlignment(Qt::AlignCenter);
    auto *picture = new QLabel(empty);
    picture->setPixmap(QPixmap::fromImage(Icons::image(IconId::Sad, 80)));
    picture->setAlignment(Qt::AlignCenter);
    // From this declaration on, the label hides the text() helper inside this method, so the
    // helper is called by its full namespace, even in the label's own initializer.
    auto *text = new QLabel(platform::keytext::text("您还没有需要签到的活动"), empty);
    text->setObjectName(QStringLiteral("eventListEmptyText"));
    text->setFont(KitStyle::font(FontRole::Text));
    text->setAlignment(Qt::AlignCenter);
    text->setStyleSheet(
        QStringLiteral("QLabel { background: transparent; color: %1; }").arg(Palette::css(PaletteRole::SecondaryText)));
    column->addWidget(picture);
    column->addWidget(text);
    // Set before resetActivityinfoArray below, since showEmptyViewIfNeeded does nothing while this
    // pointer is null.
    m_emptyView = empty;
    empty->hide();

    // The stored list at once, then a quiet sync.
    resetActivityinfoArray();
    refreshView();
}

void ActivityListViewController::viewDidLayoutSubviews()
{
    UIBaseTableViewController::viewDidLayoutSubviews();
    // As a page of my outings the bar is the container's: the card gets a row of its own.
    platform::NavigationController *navigation = navigationController();
    // Counts as embedded when there is no navigation controller, or when its stack holds some
    // container rather than this controller itself.
    const bool embedded = !navigation || !navigation->viewControllers().contains(this);
    // Layout can run many times, so the entry is built only while m_cardEntry is null. Later
    // passes take the other branch, which acts only on a changed width: if the table goes from 320
    // to 480, the entry becomes 480 by 44 and is set as the header again, and a further pass at
    // 480 leaves it alone.
    if (embedded && !m_cardEntry) {
        auto *entry = new QPushButton(text("我的二维码"));
        entry->setObjectName(QStringLiteral("eventListCardEntry"));
        entry->setIcon(QIcon(QPixmap::fromImage(Icons::image(IconId::AddFriendOwnCard, 20))));
        entry->setFont(KitStyle::font(FontRole::Text));
        entry->setStyleSheet(QStringLiteral("QPushButton { background: white; border: none; text-align: left; padding-left: 15px; color: %1; }")
                                 .arg(Palette::css(PaletteRole::Text)));
        entry->resize(tableView()->width(), 44);
        QPointer<ActivityListViewController> self(this);
        connect(entry, &QPushButton::clicked, this, [self] {
            if (self)
                self->showMyQRCode();
        });
        m_cardEntry = entry;
        tableView()->setTableHeaderView(entry);
    } else if (m_cardEntry && m_cardEntry->width() != tableView()->width()) {
        m_cardEntry->resize(tableView()->width(), 44);
        tableView()->setTableHeaderView(m_cardEntry);
    }
    // The notice is a child of the table but sits in no layout, so its size has to follow the
    // table by hand.
    if (m_emptyView)
        m_emptyView->setGeometry(0, 0, tableView()->width(), tableView()->height());
}

void ActivityListViewController::resetActivityinfoArray()
{
    // The array is replaced even before the view is loaded; only the table and the notice wait for
    // the view.
    m_activityinfoArray = ActivityDetailLogic::storedActivitiesInListOrder(ActivityManager::sharedManager());
    if (!isViewLoaded())
        return;
    tableView()->reloadData();
    showEmptyViewIfNeeded();
}

void ActivityListViewController::showEmptyViewIfNeeded()
{
    if (!m_emptyView)
        return;
    m_emptyView->setVisible(m_activityinfoArray.isEmpty());
    // Raised each time so that it lies above sibling widgets the table may have added since.
    m_emptyView->raise();
}

void ActivityListViewController::refreshViewWithWarning(bool warning)
{
    // With warning set, the caller must have started the loading indicator already, as the pull
    // handler does; both outcomes stop it here. Success needs code 0 and the success flag
    // together, so code 0 with success false is handled as a failure and leaves the current rows
    // in place.
    QPointer<ActivityListViewController> self(this);
    ActivityManager::sharedManager().updateAllMyActivityInfoFromeSeverWithCompletionBlock(
        [self, warning](int code, bool success, const QString &message) {
            if (!self)
                return;
            if (code == 0 && success) {
                self->resetActivityinfoArray();
                if (warning)
                    ViewControllerProgress::stopLoading(self);
                return;
            }
            // A quiet sync keeps the stored list and says nothing.
            if (!warning)
                return;
            ViewControllerProgress::stopLoading(self);
            ViewProgress::showMessage(self->view(), message);
        });
}

void ActivityListViewController::refreshControlDidTriggerRefresh(VBRefreshControl *control)
{
    // The indicator starts before the request, because the completion stops it and would otherwise
    // have nothing to stop if it came at once. The pull control is released without waiting for
    // the answer; the indicator alone shows the wait.
    ViewControllerProgress::startLoadingWithText(this, text("正在刷新"));
    refreshViewWithWarning(true);
    if (control)
        control->refreshControlDidFinishedLoading(tableView());
}

int ActivityListViewController::numberOfSectionsInTableView(platform::TableView *)
{
    // An empty list has no section at all, not a section with zero rows. The delete path depends
    // on this when the last row goes.
    return m_activityinfoArray.isEmpty() ? 0 : 1;
}

int ActivityListViewController::numberOfRowsInSection(platform::TableView *, int)
{
    return int(m_activityinfoArray.size());
}

platform::TableViewCell *ActivityListViewController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                           const platform::IndexPath &indexPath)
{
    auto *cell = static_cast<ActivityListCell *>(tableView->dequeueReusableCellWithIdentifier(ActivityListCell::kReuseIdentifier));
    cell->setActivityInfo(m_activityinfoArray.value(indexPath.row));
    return cell;
}

void ActivityListViewController::didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, false);
    // value() yields a null pointer for a row outside the array, which the check below turns into
    // a no-op.
    const KROutdoorActivityInfoPtr event = m_activityinfoArray.value(indexPath.row);
    if (!event)
        return;
    if (event->isVolunteer) {
        OutingsRoutes::shared().openSignInForOthers(this, event);
        return;
    }
    // Created without a parent: the navigation controller receives it on the push, and with no
    // navigation controller it is deleted here.
    auto *detail = new ActivityDetailViewController;
    detail->setActivityInfo(event);
    detail->setHidesBottomBarWhenPushed(true);
    if (platform::NavigationController *navigation = navigationController())
        navigation->pushViewController(detail, true);
    else
        delete detail;
}

void ActivityListViewController::commitEditingStyle(platform::TableView *, platform::TableViewCell::EditingStyle style,
                                                    const platform::IndexPath &indexPath)
{
    if (style == platform::TableViewCell::EditingStyle::Delete)
        deleteActivityAt(indexPath.row);
}

void ActivityListViewController::deleteActivityAt(int row)
{
    const KROutdoorActivityInfoPtr event = m_activityinfoArray.value(row);
    if (!event)
        return;
    // The callbacks carry the event and not the row, since the array can be rebuilt while the
    // question is open or the request runs. Only button index 1 confirms.
    QPointer<ActivityListViewController> self(this);
    UIAlertViewUtility::showYesOrNoWithMsg(text("你确定要删除该活动信息吗?"), [self, event](int index) {
        if (!self || index != 1)
            return;
        ViewControllerProgress::startLoadingWithText(self, text("正在删除..."));
        self->tableView()->setEditing(false, false);
        ActivityManager::sharedManager().deleteActivityMessageInSeverAndLocalWithActivityInfo(
            event, [self, event](int code, bool success, const QString &message) {
                if (!self)
                    return;
                ViewControllerProgress::stopLoadingAnimated(self, false);
                if (code != 0 || !success) {
                    ViewProgress::showMessage(self->view(), message);
                    return;
                }
                // The row may have moved while the request ran (a sync, another delete).
                const qsizetype at = self->m_activityinfoArray.indexOf(event);
                // A rebuild in the meantime can have dropped or replaced the event object. There
                // is then no row to remove, so the list is read from the store again.
                if (at < 0) {
                    self->resetActivityinfoArray();
                    return;
                }
                self->m_activityinfoArray.removeAt(at);
                // The array shrinks first so that the counts the table asks for already match.
                // With three events and at equal to 1, row 1 is deleted and two remain; with a
                // single event the section count falls from 1 to 0, which removing a row cannot
                // express, so the whole table reloads.
                if (self->m_activityinfoArray.isEmpty())
                    self->tableView()->reloadData();
                else
                    self->tableView()->deleteRowsAtIndexPaths({platform::IndexPath{0, int(at)}});
                self->showEmptyViewIfNeeded();
            });
    });
}

void ActivityListViewController::showMyQRCode()
{
    // A login without user info is treated like no login, because the card is built from that
    // info.
    const KorvaIMPositionUserInfoPtr me = AccountManager::hasLoggedIn() ? AccountManager::loggedInUserInfo() : nullptr;
    if (!me) {
        LoginManager::showUnLoggedAlertOpeningLogin();
        return;
    }
    // The pointer clears itself when the card is destroyed, so this allows one card at a time and
    // a new one after that.
    if (m_qrCard)
        return;
    QPointer<ActivityListViewController> self(this);
    m_qrCard = ToolboxRoutes::shared().showUserQRCode(KorvaIMUserInfo::fromPositionUserInfo(*me), [self] {
        if (self)
            self->shareQRCodePopupView();
    });
}

void ActivityListViewController::shareQRCodePopupView()
{
    if (!m_shareAssistObject)
        m_shareAssistObject = new UMShareAssistObejct(this, this);
    QPointer<ActivityListViewController> self(this);
    ShareRoutes::shared().showSharePopup(this, text("分享到"), [self](const QString &platformName) {
        // The account is read again when a platform is picked, as the user may have logged out
        // while the popup was open.
        const KorvaIMPositionUserInfoPtr me = AccountManager::hasLoggedIn() ? AccountManager::loggedInUserInfo() : nullptr;
        if (!self || !me)
            return;
        // The card's own picture: the public card link drawn as the card draws it.
        const ShareDataPtr card = ShareData::shareDataWithUserinfo(*KorvaIMUserInfo::fromPositionUserInfo(*me));
        self->didSelectedAtPlatform(platformName, card->shareImage, card->shareUrl);
    });
}

UMShareModel ActivityListViewController::cardShareModel(const QString &platformName, const QImage &qrCode)
{
    UMShareModel model;
    // The model is an image share: the QR picture alone carries the user's identity, while the url
    // is built from the web host and a fixed path and takes nothing from the user.
    model.platformType = UMShareAssistObejct::platformTypeFromPlatform(platformName);
    model.content = text("快来看看我的维克萨途岚宝主页，使用维克萨途岚宝扫描二维码查看");
    model.shareImage = qrCode;
    model.url = QStringLiteral("https://") + QWebViewController::makerWebHost() + QStringLiteral("/t");
    model.title = text("我的维克萨途岚宝主页");
    model.shareType = UMShareKind_Image;
    return model;
}

void ActivityListViewController::didSelectedAtPlatform(const QString &platformName, const QImage &thumbImage, const QString &)
{
    // Also created here, so that a share works without the popup having been opened first;
    // afterwards the same helper is reused.
    if (!m_shareAssistObject)
        m_shareAssistObject = new UMShareAssistObejct(this, this);
    m_shareAssistObject->shareWithUMShareModel(cardShareModel(platformName, thumbImage));
}
