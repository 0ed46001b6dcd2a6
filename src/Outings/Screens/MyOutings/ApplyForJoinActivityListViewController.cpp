/*
 * Lists the outings the user joined, one per section, and runs their row buttons. The local store
 * is the only source for the rows: a server reply leads to a store read, and each row fetches its
 * own outing by section index. A refresh goes from reloadFromServer through the sign times to
 * refreashViewRefresh, which takes the count, toggles the empty view, redraws and ends the pull.
 * Replies may arrive after the screen has closed, so callbacks hold it through a QPointer and test
 * that first. Without a login the list counts as empty.
 */
#include "Outings/Screens/MyOutings/ApplyForJoinActivityListViewController.h"

#include "Controls/Alerts/AlertUtility.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Account/Services/AccountManager.h"
#include "Messaging/Services/Socket/KorvaneIMSocketHandle.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/NavigationController.h"
#include "Account/AccountRoutes.h"
#include "Outings/OutingsRoutes.h"
#include "Outings/Services/Business/KRActivityBusinessHandle.h"
#include "Outings/Services/Business/KRActivityDataBaseManager.h"
#include "Outings/Screens/Detail/QXOutingActiveDetailViewController.h"
#include "Outings/Logic/Detail/QXOutingDetailLogic.h"
#include "Outings/Screens/PublishTexts/QXEditeActivityCostBillViewController.h"
#include "Outings/Screens/Rating/ActivityRateViewController.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <tuple>

namespace {

using platform::keytext::text;

// The members and cost bill screens take the full type. A record that is already full is passed on
// as the same object; otherwise a new one gets just the six fields below and keeps defaults for
// the rest. `outing` must not be null, which the button handler checks beforehand.
KRActivityInfoPtr applyFullOrIdOnly(const KRActivityBaseInfoPtr &outing)
{
    if (auto full = std::dynamic_pointer_cast<KRActivityInfo>(outing))
        return full;
    auto info = std::make_shared<KRActivityInfo>();
    info->activityID = outing->activityID;
    info->source = outing->source;
    info->activityName = outing->activityName;
    info->myRole = outing->myRole;
    info->activityState = outing->activityState;
    info->activtyFee = outing->activtyFee;
    return info;
}

void applyRemoveFromStore(qint64 outingId)
{
    // The server's list is the truth here; a row left behind is reconciled at the next refresh.
    if (const auto store = KRActivityDataBaseManager::manager())
        std::ignore = store->removeActivityWith(outingId);
}

} // namespace

ApplyForJoinActivityListViewController::ApplyForJoinActivityListViewController(QObject *parent)
    : UIBaseTableViewController(parent)
{
    setTitle(text("我参加的约伴"));
}

// Drops both observations made in viewDidLoad, as no name is given.
ApplyForJoinActivityListViewController::~ApplyForJoinActivityListViewController()
{
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

void ApplyForJoinActivityListViewController::viewDidLoad()
{
    UIBaseTableViewController::viewDidLoad();
    platform::TableView *table = tableView();
    table->setBackgroundColor(Palette::color(PaletteRole::Paper));
    table->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    table->registerClass(ApplyForJoinActivityMessageLisCell::kReuseIdentifier,
                         [] { return new ApplyForJoinActivityMessageLisCell; });
    // The pull control made here reports back through refreshControlDidTriggerRefresh.
    setupRefrshControl();

    // Passes touches on, so a pull still refreshes an empty list.
    auto *empty = new QWidget(table);
    empty->setObjectName(QStringLiteral("applyEmpty"));
    empty->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *column = new QVBoxLayout(empty);
    column->setAlignment(Qt::AlignCenter);
    auto *picture = new QLabel(empty);
    picture->setPixmap(QPixmap::fromImage(Icons::image(IconId::Sad, 80)));
    picture->setAlignment(Qt::AlignCenter);
    auto *title = new QLabel(text("您还没有参加活动"), empty);
    title->setFont(KitStyle::font(FontRole::Text));
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("QLabel { background: transparent; color: %1; }").arg(Palette::css(PaletteRole::SecondaryText)));
    column->addWidget(picture);
    column->addWidget(title);
    // Kept before the first refreashViewRefresh below, which can only show or hide an empty view
    // that exists.
    m_emptyView = empty;
    empty->hide();

    QPointer<ApplyForJoinActivityListViewController> self(this);
    auto &center = platform::NotificationCenter::defaultCenter();
    // A finished application may add an outing the store doesn't have yet, so this one asks the
    // server; the role change further down only reads the store again.
    center.addObserver(this, kDidApplyToJoinActivityFinishedNote, nullptr, [self](const platform::Notification &) {
        if (self)
            self->reloadFromServer();
    });
    reloadFromServer();
    // The stored list shows at once, without waiting for the server.
    refreashViewRefresh();
    center.addObserver(this, kActivityMyroleDidChangedNote, nullptr, [self](const platform::Notification &) {
        if (self)
            self->refreashViewRefresh();
    });
}

// Only the row contents are read again here. The number of sections stays as refreashViewRefresh
// last counted it.
void ApplyForJoinActivityListViewController::viewWillAppear(bool animated)
{
    UIBaseTableViewController::viewWillAppear(animated);
    // Pushed screens (rating, cost bill, members) change outings; the rows read them again.
    if (isViewLoaded())
        tableView()->reloadData();
}

void ApplyForJoinActivityListViewController::viewDidLayoutSubviews()
{
    UIBaseTableViewController::viewDidLayoutSubviews();
    if (m_emptyView)
        m_emptyView->setGeometry(0, 0, tableView()->width(), tableView()->height());
}

// The common end of every refresh, successful or not. A path that returned without it would leave
// the pull control spinning and the count stale.
void ApplyForJoinActivityListViewController::refreashViewRefresh()
{
    const auto store = AccountManager::hasLoggedIn() ? KRActivityDataBaseManager::manager() : nullptr;
    m_cellCount = store ? store->countOfJoinedActivity() : 0;
    if (m_emptyView) {
        m_emptyView->setVisible(m_cellCount == 0);
        // Raised each time so that the rows can't cover it.
        m_emptyView->raise();
    }
    tableView()->reloadData();
    if (refreshControl())
        refreshControl()->refreshControlDidFinishedLoading(tableView());
}

// The list in the reply is left unused, since rows come from the store. On failure the message
// shows and the stored outings stay on screen.
void ApplyForJoinActivityListViewController::reloadFromServer()
{
    QPointer<ApplyForJoinActivityListViewController> self(this);
    KRActivityBusinessHandle::sharedInstance().getActivityListwithGetActivityType(
        KRActivityBusinessHandle::kJoinedList,
        [self](qint32 code, const QString &message, qint32, const std::optional<QList<KRActivityBaseInfoPtr>> &) {
            if (!self)
                return;
            if (code == 0) {
                self->saveSignTimesAndRefreshView();
                return;
            }
            ViewProgress::showMessage(self->view(), message);
            self->refreashViewRefresh();
        });
}

// Second step after a good list reply: asks for the sign times of every joined outing in the
// store, saves them, then redraws. The list waits for this reply, so the rows and their times
// change together.
void ApplyForJoinActivityListViewController::saveSignTimesAndRefreshView()
{
    const auto store = AccountManager::hasLoggedIn() ? KRActivityDataBaseManager::manager() : nullptr;
    if (!store) {
        refreashViewRefresh();
        return;
    }
    QPointer<ApplyForJoinActivityListViewController> self(this);
    // The store is fetched anew in the callback instead of captured, because the user may have
    // logged out while the request ran.
    KRActivityBusinessHandle::getActivitySignTimesWithActivityIDs(
        store->jionedActivityIDArray(), [self](const QString &, bool success, const std::optional<QVariantList> &times) {
            if (!self)
                return;
            // A failed time request is silent; the list is redrawn all the same.
            if (success && times && AccountManager::hasLoggedIn())
                if (const auto current = KRActivityDataBaseManager::manager())
                    current->saveActivitysWithActivitySignTimeArray(*times);
            self->refreashViewRefresh();
        });
}

void ApplyForJoinActivityListViewController::refreshControlDidTriggerRefresh(VBRefreshControl *) { reloadFromServer(); }

int ApplyForJoinActivityListViewController::numberOfSectionsInTableView(platform::TableView *) { return int(m_cellCount); }

// Reads a single outing from the store on each call, with the section as its zero-based position:
// section 3 asks for one record starting at 3, the fourth. The result is null without a login, on
// a failed read, or when the store has shrunk since the count was taken, so callers must expect
// that.
KRActivityBaseInfoPtr ApplyForJoinActivityListViewController::outingAt(int section) const
{
    const auto store = AccountManager::hasLoggedIn() ? KRActivityDataBaseManager::manager() : nullptr;
    if (!store)
        return {};
    const auto found = store->getJoinedActivitysInRange(StoreRange{section, 1});
    return found && !found->isEmpty() ? found->first() : KRActivityBaseInfoPtr();
}

platform::TableViewCell *ApplyForJoinActivityListViewController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                                       const platform::IndexPath &indexPath)
{
    // The cast relies on viewDidLoad having registered this cell class under the same identifier.
    auto *cell = static_cast<ApplyForJoinActivityMessageLisCell *>(
        tableView->dequeueReusableCellWithIdentifier(ApplyForJoinActivityMessageLisCell::kReuseIdentifier));
    cell->setDelegate(this);
    // May pass null, when the outing has left the store since the last count.
    cell->setActivityinfo(outingAt(indexPath.section));
    return cell;
}

void ApplyForJoinActivityListViewController::didSelectRowAtIndexPath(platform::TableView *tableView,
                                                                     const platform::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, false);
    const KRActivityBaseInfoPtr outing = outingAt(indexPath.section);
    if (!outing)
        return;
    // Until it is pushed the detail screen belongs to this method, so it is deleted when there is
    // no navigation controller to take it.
    platform::ViewController *detail = QXOutingActiveDetailViewController::initWithActivityID(outing->activityID, outing->source);
    // The container is the screen on the stack; the detail goes on top of it.
    if (platform::NavigationController *navigation = navigationController())
        navigation->pushViewController(detail, true);
    else
        delete detail;
}

// The button's title decides the action. Titles are compared in their localized form, so the cell
// must build them from the same text keys; a title that matches none does nothing.
void ApplyForJoinActivityListViewController::applyForJoinActivityMessageLisCellTapButton(ApplyForJoinActivityMessageLisCell *cell,
                                                                                       QPushButton *button)
{
    const KRActivityBaseInfoPtr outing = cell ? cell->activityinfo() : KRActivityBaseInfoPtr();
    if (!outing || !button)
        return;
    // Copied now, as the title is used again in the success message after the row may have been
    // redrawn.
    const QString title = button->text();
    if (title == text("取消报名") || title == text("退出活动"))
        cancelApplyForJoinActivityMessageLisCell(cell, title);
    else if (title == text("成员管理"))
        OutingsRoutes::shared().openOutingMembers(this, applyFullOrIdOnly(outing));
    else if (title == text("报账"))
        OutingsRoutes::shared().openOutingCostBill(this, applyFullOrIdOnly(outing),
                                                   QXEditeActivityCostBillViewController::signUpListPlaceholder(), this);
    else if (title == text("待评价"))
        openRating(outing);
}

// The text itself isn't needed: the redraw makes each row read its outing from the store again.
void ApplyForJoinActivityListViewController::didSaveWithText(SettingTextViewController *, const QString &,
                                                             const std::optional<platform::IndexPath> &)
{
    if (isViewLoaded())
        tableView()->reloadData();
}

// The navigation controller is checked before the rating screen is made, so no screen is created
// that nobody would own.
void ApplyForJoinActivityListViewController::openRating(const KRActivityBaseInfoPtr &outing)
{
    platform::NavigationController *navigation = navigationController();
    if (!navigation)
        return;
    ActivityRateViewController *rating = ActivityRateViewController::initWithActivity(outing);
    QPointer<ApplyForJoinActivityListViewController> self(this);
    // The block shares ownership of the outing, so the rating is recorded even if this list has
    // closed by then; only the redraw needs the list.
    rating->setRateSuccessBlock([self, outing](ActivityRateViewController *, const KRAppraiseBaseInfoPtr &appraise) {
        // Rated once is rated: the row stops offering it, also when the server said so before.
        if (appraise)
            outing->activityAppraiseInfo = appraise;
        outing->isAppraise = true;
        // Saved before the redraw, because rows are built from the store and not from this object.
        if (AccountManager::hasLoggedIn())
            if (const auto store = KRActivityDataBaseManager::manager())
                store->saveActivityInfoToDatabase(outing);
        if (self)
            self->tableView()->reloadData();
    });
    rating->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(rating, true);
}

// Asks before anything is sent. The role picks the wording of the question, while the tapped title
// travels along for the success message.
void ApplyForJoinActivityListViewController::cancelApplyForJoinActivityMessageLisCell(ApplyForJoinActivityMessageLisCell *cell,
                                                                                    const QString &title)
{
    const KRActivityBaseInfoPtr outing = cell ? cell->activityinfo() : KRActivityBaseInfoPtr();
    if (!outing)
        return;
    // A role above applied means the user is already in the team, so leaving is worded as
    // quitting; otherwise an application is withdrawn.
    const bool quitting = outing->myRole > KRActivityRoleApplied;
    QPointer<ApplyForJoinActivityListViewController> self(this);
    UIAlertViewUtility::showAlert(quitting ? text("确定要退出活动？") : text("确定要取消报名？"),
                                  quitting ? text("退出活动后，您将被移出活动队伍") : QString(), text("取消"),
                                  text("确定"), [self, outing, title](int index) {
                                      // Index 1 is the confirm button, the second of the two
                                      // titles; cancelling sends nothing.
                                      if (self && index == 1)
                                          self->sendQuit(outing, title);
                                  });
}

// Sends the same quit packet for a withdrawn application and for leaving the team. The row stays
// until the reply has been handled in showErroCode.
void ApplyForJoinActivityListViewController::sendQuit(const KRActivityBaseInfoPtr &outing, const QString &title)
{
    QPointer<ApplyForJoinActivityListViewController> self(this);
    KorvaneIMSocketHandle::defaultHandler().sendData(
        QXOutingDetailLogic::quitPacket(outing->activityID), QXOutingDetailLogic::kQuitCommand,
        [self, outing, title](qint32 code, const QString &text, const QByteArray &) {
            // The handler may run off the main thread, so the result is moved there before any
            // view is touched, and the screen is tested only once there.
            platform::Dispatch::runOnMain([self, outing, title, code, text] {
                if (self)
                    self->showErroCode(code, text, outing, title);
            });
        });
}

// Handles the reply to a quit request by its code. The parameter `text` hides the helper of the
// same name, which is why the localizing calls here are fully qualified.
void ApplyForJoinActivityListViewController::showErroCode(qint32 code, const QString &text, const KRActivityBaseInfoPtr &outing,
                                                         const QString &title)
{
    // The server's own words win; only an empty reply gets a text derived from the code and the
    // role.
    const QString shown = text.isEmpty() ? QXOutingDetailLogic::resultText(code, text, outing->myRole) : text;
    switch (code) {
    case 0:
        // The tapped title completes the message: "取消报名" gives "成功取消报名".
        ViewProgress::showMessage(view(), platform::keytext::text("成功%1").arg(title));
        // Removal comes before the refresh, otherwise the count would still include this outing.
        applyRemoveFromStore(outing->activityID);
        refreashViewRefresh();
        return;
    case 10001:
    case 11012:
        // The server no longer has me in it: the row goes, and the reason shows.
        applyRemoveFromStore(outing->activityID);
        refreashViewRefresh();
        ViewProgress::showMessage(view(), shown);
        return;
    case 11023:
    // Nothing was cancelled, so the row stays. Confirming opens the account binding, and the user
    // has to tap the row's button again afterwards.
    case 11025: {
        QPointer<ApplyForJoinActivityListViewController> self(this);
        UIAlertViewUtility::showYesOrNoWithMsg(platform::keytext::text("%1,是否绑定栖园账号").arg(shown), [self](int index) {
            if (self && index == 1)
                AccountRoutes::shared().presentPartnerBinding(self);
        });
        return;
    }
    // The row stays here too. The general failure text is used when neither the server nor the
    // code gave a reason.
    default:
        ViewProgress::showMessage(view(), shown.isEmpty() ? platform::keytext::text("操作失败") : shown);
    }
}
