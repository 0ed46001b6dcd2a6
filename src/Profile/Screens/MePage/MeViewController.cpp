/*
 * Runs the me tab: a grouped table with a header view laid over its top, and a badge that is
 * looked after before the tab is first opened. Observers come in two sets: those registered by the
 * constructor must cope without a view, those registered in viewDidLoad() update widgets.
 * refreshDataArray() builds the rows together with their tap actions, and the table methods take
 * counts, cells and taps from that array. New, read and deleted messages merely set the shared
 * flag m_refreshBadge. Decisions and store access go through m_logic, navigation mostly through
 * the route singletons.
 */
#include "Profile/Screens/MePage/MeViewController.h"

#include "Base/Lifecycle/LifecycleNames.h"
#include "Base/Network/InternetReachability.h"
#include "Controls/Badges/TabBarBadge.h"
#include "Controls/Cells/QXTableViewCell.h"
#include "Controls/Forms/NSSettingObject.h"
#include "Controls/Forms/SettingCell.h"
#include "Controls/Forms/SettingView.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Popups/QXPopupView.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Controls/WebPage/QWebViewController.h"
#include "Account/Services/AccountManager.h"
#include "Account/Services/LoginManager.h"
#include "Account/Services/UserAccountHttpHelper.h"
#include "Core/Files/LocalFileManager.h"
#include "Core/Network/ServerEnvironment.h"
#include "Messaging/Services/Messages/MessageHandler.h"
#include "Messaging/Services/Store/ContactMananger.h"
#include "Messaging/Services/Store/LocalMessageManager.h"
#include "Messaging/Services/Teams/TeamBusinessHandler.h"
#include "Messaging/Services/Users/FriendBusinessHandler.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Messaging/Services/Users/KorvaIMUserInfo.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TabBarController.h"
#include "Points/Services/Store/KDInterestedPointManager.h"
#include "Profile/Services/Experience/LevelAchievementHandle.h"
#include "Profile/Logic/Friends/FriendListLogic.h"
#include "Profile/Services/Medals/ArchivementDataManager.h"
#include "Account/AccountRoutes.h"
#include "Feed/FeedRoutes.h"
#include "Feed/Services/Model/DynamicInfo.h"
#include "Feed/Services/Publishing/QXDynamicIssueManager.h"
#include "Feedback/FeedbackRoutes.h"
#include "Map/MapRoutes.h"
#include "Messaging/MessagingRoutes.h"
#include "Outings/OutingsRoutes.h"
#include "Points/PointsRoutes.h"
#include "Profile/ProfileRoutes.h"
#include "Safety/SafetyRoutes.h"
#include "Settings/SettingsRoutes.h"
#include "Sport/SportRoutes.h"
#include "Teams/TeamsRoutes.h"
#include "Toolbox/ToolboxRoutes.h"
#include "Tracks/TracksRoutes.h"
#include "Safety/Services/Aprs/APRScommunication.h"
#include "Safety/Services/Aprs/VelmoraTeamDataManager.h"
#include "Share/Services/ShareData/ShareData.h"
#include "Feedback/Services/Feedback/FeedbackNames.h"
#include "Tracks/Services/Store/TrackDataManager.h"
#include "Outings/Services/Business/KRActivityBusinessHandle.h"
#include "Outings/Services/Business/KRActivityDataBaseManager.h"
#include "Outings/Services/Events/ActivityDataManager.h"
#include "Outings/Services/Certification/GuideBusinessHandler.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using platform::Dispatch;
using platform::IndexPath;
using platform::Notification;
using platform::NotificationCenter;

namespace {

const QString kMenuCellIdentifier = QStringLiteral("menuCell");
// refreshDataArray() writes this identifier and the next as literals while cellForRowAtIndexPath()
// compares with the constants, so the spellings have to match.
const QString kAccountBindIdentifier = QStringLiteral("accountBind");
const QString kFeedbackIdentifier = QStringLiteral("feedback");
const QString kTribeSomeoneReplyPostNote = QStringLiteral("TribeSomeoneReplyPostNotification");
// Posted by the account's profile screens (their header is a screen's, not ours to include).
constexpr double kWarningBarHeight = 30;

// Message events come from the socket's workers: they only mark the badge for the next beat.
class BadgeMarker : public MessageHandleDelegate
{
public:
    // Holds the flag and not the page, so an event that arrives on a worker while the page is
    // being destroyed still finds valid memory.
    explicit BadgeMarker(std::shared_ptr<std::atomic<bool>> flag) : m_flag(std::move(flag)) {}
    // A single atomic store is all that happens on the foreign thread; several messages in a row
    // leave the same one mark.
    void didReceiveMessage(MessageHandler &, const KorvaIMMessagePtr &) override { m_flag->store(true); }

private:
    std::shared_ptr<std::atomic<bool>> m_flag;
};

// The page's stores and services as the application runs them.
MePageLogic::Services mePageServices()
{
    // Each entry is a lambda that asks its source when called. Nothing is opened here, and a
    // manager that is replaced later is picked up at the next call.
    MePageLogic::Services services;
    services.hasLoggedIn = [] { return AccountManager::hasLoggedIn(); };
    services.loggedInUser = [] { return AccountManager::currentLoginUserInfo(); };
    services.saveLoggedInUser = [](const KorvaIMPositionUserInfoPtr &user) { return AccountManager::saveLoggedUserInfo(user); };
    services.boundAccountIcons = [] { return AccountManager::iconNamesOfThirdParty(); };
    services.openMessages = [] { return LocalMessageManager::manager(); };
    services.openContacts = [] { return ContactMananger::manager(); };
    services.openTracks = [] { return TrackDataManager::manager(); };
    services.openPoints = [] { return KDInterestedPointManager::manager(); };
    services.openOutings = [] { return KRActivityDataBaseManager::manager(); };
    services.openMedals = [] { return DataBaseManager::manager<ArchivementDataManager>(); };
    services.unreadRadioDataOfType = [](int type) { return VelmoraTeamDataManager::countOfUnReadAprsDataOfType(type); };
    services.cachedImage = [](qint64 fileId, int spec) { return LocalFileManager::imageOfID(fileId, spec); };
    services.remoteDeviceName = [] { return APRScommunication::sharedInstance().remoteDeviceName(); };
    services.channelState = [] { return APRScommunication::sharedInstance().channelState(); };
    services.addShareExperience = [](qint64 platformType, qint64 experienceType) {
        LevelAchievementHandle::sharedInstance().addExpForShareWithSocialPlatformType(platformType, experienceType);
    };
    services.webBaseUrl = [] { return ServerEnvironment::webBaseUrl(); };
    services.documentDirectory = [] { return LocalFileManager::documentDirectory(); };
    return services;
}

} // namespace

MeViewController::MeViewController(QObject *parent)
    : platform::ViewController(parent),
      m_logic(std::make_shared<MePageLogic>(mePageServices(), platform::UserDefaults::standardUserDefaults()))
{
    setTitle(KRLocalizedString(QStringLiteral("me")));
    // Comes after the initialiser list has made m_logic, which the handlers may need as soon as
    // they fire.
    registerStartupObservers();
}

MeViewController::~MeViewController()
{
    // Drops the notes registered with this page as their observer. The message observer is a
    // separate object with its own registration, so it has to be taken out on its own.
    NotificationCenter::defaultCenter().removeObserver(this);
    if (m_messageObserver)
        MessageHandler::sharedInstance().removeMessageObserver(m_messageObserver);
    // The view is still held by the base class, which is destroyed after this body, so the table
    // may live a little longer than the page's members. Without the resets it could call back into
    // a page that is partly gone.
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setTableDelegate(nullptr);
    }
}

// Live from start-up, before the tab is ever shown: the badge, the device row and the
// automatic share of a published post.
void MeViewController::registerStartupObservers()
{
    // The page keeps its own reference to the marker because the destructor needs the same object
    // to unregister it.
    m_messageObserver = std::make_shared<BadgeMarker>(m_refreshBadge);
    MessageHandler::sharedInstance().addMessageObserver(m_messageObserver);
    auto &center = NotificationCenter::defaultCenter();
    const QPointer<MeViewController> self(this);
    // Notes reach the page on its own thread, however they were posted.
    const auto onPage = [self](const std::function<void(MeViewController &)> &work) {
        if (self)
            work(*self);
    };
    center.addObserver(this, kHeartBeatNote, nullptr, [onPage](const Notification &) {
        onPage([](MeViewController &page) { page.appHeartBeatHandle(); });
    });
    // Started without naming the page as its owner, unlike the timer in viewWillAppear(), whose
    // cancelAll(this) is meant for that one. The QPointer covers a page deleted before the delay
    // is over.
    Dispatch::after(kFirstBadgeDelay, [self] {
        if (self)
            self->updateBages();
    });
    APRScommunication &link = APRScommunication::sharedInstance();
    // With the page as context object, Qt drops the connection when the page is destroyed and
    // queues the call to the page's thread if the signal comes from another one.
    connect(&link, &APRScommunication::channelStateChanged, this, [this] { refreshDeviceRow(); });
    connect(&link, &APRScommunication::remoteDeviceNameChanged, this, [this] { refreshDeviceRow(); });
    center.addObserver(this, kTribeSomeoneReplyPostNote, nullptr, [onPage](const Notification &) {
        onPage([](MeViewController &page) {
            // The note can arrive before loadView() has made the table; there is nothing to redraw
            // then, as the first showing reads fresh data.
            if (page.m_tableView)
                page.m_tableView->reloadData();
        });
    });
    center.observe<DidAddActivityNote>(this, [onPage](const DidAddActivityNote &) {
        onPage([](MeViewController &page) { page.resetActivityCount(); });
    });
    // The queue posts on the main thread.
    center.observe<DynamicIssueSuccessNote>(this, [self](const DynamicIssueSuccessNote &note) {
        // Both are required: without a post there is nothing to dereference, and one that lacks
        // `composed` is not shared from here.
        if (self && note.post && note.composed)
            self->shareWithDynamic(*note.post);
    });
}

void MeViewController::loadView()
{
    platform::ViewController::loadView();
    m_tableView = new platform::TableView(platform::TableView::Style::Grouped, view());
    m_tableView->setDataSource(this);
    m_tableView->setTableDelegate(this);
    m_tableView->setBackgroundColor(Palette::color(PaletteRole::Background));
    // Keeps the top of the scroll area free for the header. With this inset the resting offset is
    // minus the header height, not 0.
    m_tableView->setContentInset(QMarginsF(0, kHeaderHeight, 0, 0));
    // The first row starts below the header laid over the table's top.
    m_tableView->setContentOffset(QPointF(0, -kHeaderHeight));
    // A child of the view and not of the table, so it does not scroll by itself;
    // scrollViewDidScroll() tells it that the table has moved.
    m_meInfoView = new QXMeInfoView(view());
    m_meInfoView->setDelegate(this);
    // Read from the local store, so the header has a number before a friend note arrives.
    m_meInfoView->setMyFriendCount(m_logic->localFriendCount());
    // The mark shows from the state kept on the user until the server's answer.
    m_meInfoView->setGuideAuthenticationStatus(m_logic->storedAuthenticationStatus());
    const QPointer<MeViewController> self(this);
    // The block stays with the header and runs at some later tap, so it holds a QPointer and tests
    // it first.
    m_meInfoView->setLevelClickBlock([self] {
        if (!self)
            return;
        if (self->m_logic->isLoggedIn())
            ProfileRoutes::shared().openLevelExplanation(self);
        else
            AccountRoutes::shared().openLogin();
    });
    m_meInfoView->raise();
}

void MeViewController::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    m_userAssistObject = new UserInfoAssistObject(this);
    m_userAssistObject->setDelegate(this);
    // Done once the view is loaded, as these handlers address the header and the table made in
    // loadView().
    registerViewObservers();
    m_reachability = new InternetReachability(this);
    // Connected before the notifier starts, so that a change reported right after the start is not
    // missed.
    connect(m_reachability, &InternetReachability::statusChanged, this,
            [this](InternetReachability::Status status) { setHasNet(status != InternetReachability::NotReachable); });
    m_reachability->startNotifier();
    // The first state is written straight to the member: setHasNet() would reload the table, which
    // happens below anyway.
    m_hasNet = m_reachability->currentReachabilityStatus() != InternetReachability::NotReachable;
    updateBages();
    // Must precede reloadData(), because the section and row counts come from the array, which is
    // empty until now.
    refreshDataArray();
    getAuthtionStatus();
    m_tableView->reloadData();
    // Called by hand to give the table and the header their geometry without waiting for a layout
    // pass.
    viewDidLayoutSubviews();
}

void MeViewController::registerViewObservers()
{
    auto &center = NotificationCenter::defaultCenter();
    const QPointer<MeViewController> self(this);
    // Wraps a piece of work into a handler for notes whose content does not matter. Both captures
    // are copies, since the handler outlives this function.
    const auto onPage = [self](std::function<void(MeViewController &)> work) {
        return [self, work](const Notification &) {
            if (self)
                work(*self);
        };
    };
    // The handlers below capture this flag alone and leave the page out, so they can run on the
    // thread that posts the note. A burst of deletions costs no more than setting the flag
    // repeatedly.
    const std::shared_ptr<std::atomic<bool>> flag = m_refreshBadge;
    center.addObserver(this, kDidDeleteAllMessagesInDataBaseNote, nullptr, [flag](const Notification &) { flag->store(true); });
    center.observe<DidDeleteAllMessagesOfChatterNote>(this, [flag](const DidDeleteAllMessagesOfChatterNote &) { flag->store(true); });
    center.observe<DidClearAllUnreadMessagesOfChatterNote>(
        this, [flag](const DidClearAllUnreadMessagesOfChatterNote &) { flag->store(true); });
    center.observe<DidDeleteMessageNote>(this, [flag](const DidDeleteMessageNote &) { flag->store(true); });
    center.observe<AprsDataReadChangedNote>(this, [flag](const AprsDataReadChangedNote &) { flag->store(true); });
    center.observe<AprsDataDeletedNote>(this, [flag](const AprsDataDeletedNote &) { flag->store(true); });
    center.observe<GetMyTeamCountNote>(this, [self](const GetMyTeamCountNote &note) {
        if (!self || !self->m_meInfoView)
            return;
        // An empty result leaves the number on show as it is.
        if (const std::optional<quint64> count = self->m_logic->announcedTeamCount(note.count))
            self->m_meInfoView->setMyTeamCount(*count);
    });
    // Leaving a team from its page is one of these too.
    TeamBusinessHandler::sharedInstance().addBusinessObserver(this, [self](const TeamBusinessChange &change) {
        if (self)
            self->teamPushHandler(change.name);
    });
    center.observe<ActivityVolunteerChangeNote>(this, [self](const ActivityVolunteerChangeNote &) {
        if (self)
            self->resetActivityCount();
    });
    // updateMyFriendCount() is given the name of the note. These two carry it themselves; the
    // typed notes further down pass the matching constant instead.
    for (const QString &name : {kDidFinishLoadFriendNote, kSignOutTriggedNote})
        center.addObserver(this, name, nullptr, [self](const Notification &note) {
            if (self)
                self->updateMyFriendCount(note.name);
        });
    center.observe<DidAddNewFriendNote>(this, [self](const DidAddNewFriendNote &) {
        if (self)
            self->updateMyFriendCount(kDidAddNewFriendNote);
    });
    center.observe<DidReceivedUserLogResponseNote>(this, [self](const DidReceivedUserLogResponseNote &) {
        if (self)
            self->updateMyFriendCount(kDidReceivedUserLogResponseNote);
    });
    center.observe<DidRemoveFriendNote>(this, [self](const DidRemoveFriendNote &) {
        if (self)
            self->updateMyFriendCount(kDidRemoveFriendNote);
    });
    for (const QString &name : {kDidReceiveFeedBackInfoMsgNotition, kFeedBackHistoryPopBackNotification})
        center.addObserver(this, name, nullptr, onPage([](MeViewController &page) { page.reloadCountingView(); }));
    center.observe<GuideAuthenticationResponseNote>(this, [self](const GuideAuthenticationResponseNote &note) {
        // The answer is turned into a status first, so the handler hands over a plain number and
        // keeps nothing of the note.
        const qint32 status = MePageLogic::statusAfterCertificationAnswer(note.success);
        if (self)
            self->updateAuthenticationStatus(status);
    });
    // Submitting sets status 2 at once, without waiting for the server's decision; the response
    // handler above then replaces it.
    center.addObserver(this, kGuideAuthenticationSubmitdNote, nullptr,
                       onPage([](MeViewController &page) { page.updateAuthenticationStatus(2); }));
    center.addObserver(this, kDidFinishLogBusinessHandleNote, nullptr,
                       onPage([](MeViewController &page) { page.loginFinishedHandle(); }));
    center.addObserver(this, kDidFinishSignOutBusinessHandleNote, nullptr,
                       onPage([](MeViewController &page) { page.signOutHandle(); }));
    center.addObserver(this, kDidChangeUserProfileNote, nullptr, onPage([](MeViewController &page) {
        if (page.m_meInfoView)
            page.m_meInfoView->setup();
    }));
}

void MeViewController::viewWillAppear(bool animated)
{
    platform::ViewController::viewWillAppear(animated);
    // Cancels a count update still pending from an earlier appearance, so that quick switching
    // between tabs does not pile them up.
    Dispatch::cancelAll(this);
    const QPointer<MeViewController> self(this);
    // Passing the page as the last argument ties the timer to it, which is what lets
    // cancelAll(this) find it.
    Dispatch::after(kUpdateCountsDelay, [self] {
        if (self)
            self->updateCounts();
    }, this);
    // Asked for at each appearance and without a login test here, unlike the level and medal
    // requests that follow.
    getAuthtionStatus();
    if (m_logic->isLoggedIn()) {
        requestLevel();
        refreshArchivement();
        requestHasArchivementNeedlightOrNot();
    }
}

void MeViewController::viewWillDisappear(bool animated)
{
    // Only the popup is taken down. A count update that is still pending runs on, and the next
    // viewWillAppear() cancels it if it has not fired.
    platform::ViewController::viewWillDisappear(animated);
    if (m_levelPopupView)
        m_levelPopupView->hideWithAnimated(true);
}

void MeViewController::viewDidLayoutSubviews()
{
    // One test covers both widgets, as loadView() makes the header right after the table.
    if (!m_tableView)
        return;
    m_tableView->setGeometry(view()->rect());
    // The present y is kept, so a layout pass does not undo a position the header took while
    // scrolling.
    m_meInfoView->setGeometry(0, m_meInfoView->y(), view()->width(), kHeaderHeight);
    // Raised again so that the header stays above the table it overlaps.
    m_meInfoView->raise();
}

void MeViewController::setHasNet(bool reachable)
{
    m_hasNet = reachable;
    // A full reload, because both the height of the first section's header and its warning bar
    // depend on m_hasNet.
    if (m_tableView)
        m_tableView->reloadData();
}

// ---- table model

MeViewController::Row MeViewController::row(const char *icon, const char *identifier, const char *title,
                                            std::function<void()> action) const
{
    // Titles are localised here, while icon and identifier are lookup keys and stay as they are.
    // `detail` remains empty unless the caller fills it in.
    Row out;
    out.icon = QString::fromUtf8(icon);
    out.identifier = QString::fromUtf8(identifier);
    out.title = KRLocalizedString(QString::fromUtf8(title));
    out.action = std::move(action);
    return out;
}

// Rebuilds the whole model. The order of the sections matters: the menu must stay at MenuSection
// and the device row at DeviceSection, because the height methods and refreshDeviceRow() find them
// by index.
const QList<QList<MeViewController::Row>> &MeViewController::refreshDataArray()
{
    // The row actions capture the plain pointer; they are kept in this page's own array and
    // started by its didSelectRowAtIndexPath().
    MeViewController *page = this;
    Row menu;
    // The grid row has no title and no action. Its identifier selects the special cell, and taps
    // come back through menuViewDidSelectedAtIndex().
    menu.identifier = kMenuCellIdentifier;
    Row device = row("connect-device", "", "外接设备", [page] { SafetyRoutes::shared().openHandMicrophone(page); });
    // Read at build time; later changes of the device arrive through refreshDeviceRow().
    device.detail = getDeviceName();
    m_dataArray = {
        {menu},
        {row("my_offLineMap_icon", "", "离线地图", [page] { MapRoutes::shared().openOfflineMaps(page); }),
         row("my_classroom_icon", "", "户外课堂",
             [page] { FeedbackRoutes::shared().openOutdoorClassroom(page, KRLocalizedString(QStringLiteral("户外课堂"))); }),
         row("sport-record", "", "运动记录",
             [page] { SportRoutes::shared().openSportHistory(page, KRLocalizedString(QStringLiteral("运动记录"))); })},
        {device},
        {row("my-order", "", "我的订单",
             [page] {
                 if (!page->checkLogin())
                     return;
                 auto *orders = QWebViewController::initWithUrl(page->m_logic->ordersUrl(), true);
                 orders->setTitle(KRLocalizedString(QStringLiteral("我的订单")));
                 page->push(orders);
             })},
        {row("icon-setting", "", "设置",
             [page] { SettingsRoutes::shared().openSettings(page, KRLocalizedString(QStringLiteral("设置"))); }),
         row("account-bind", "accountBind", "账号绑定",
             [page] {
                 if (!page->checkLogin())
                     return;
                 // The callback runs when the binding screen reports back, perhaps after this page
                 // is gone, hence the QPointer. The reload makes the row read the bound accounts
                 // again.
                 const QPointer<MeViewController> self(page);
                 AccountRoutes::shared().openAccountBinding(page, [self] {
                     if (self && self->m_tableView)
                         self->m_tableView->reloadData();
                 });
             }),
         row("icon_feedback", "feedback", "意见反馈",
             [page] {
                 if (page->checkLogin())
                     FeedbackRoutes::shared().openFeedbackForm(page);
             }),
         row("recomend", "", "推荐给好友", [page] { page->showRecommendPopup(); }),
         row("icon_aboutOutA", "", "关于岚宝与帮助", [page] { FeedbackRoutes::shared().openAboutPage(page); })},
    };
    return m_dataArray;
}

QString MeViewController::getDeviceName() const
{
    return m_logic->deviceName();
}

void MeViewController::refreshDeviceRow()
{
    // Device signals are connected in the constructor, so they can come before the view is loaded
    // or the array is filled. Nothing is lost by returning, as refreshDataArray() reads the name
    // itself.
    if (!isViewLoaded() || m_dataArray.size() <= DeviceSection || m_dataArray[DeviceSection].isEmpty())
        return;
    // The model is changed before the reload, since the table fetches the row's text from it; the
    // reload is limited to that one row.
    m_dataArray[DeviceSection][0].detail = getDeviceName();
    m_tableView->reloadRowsAtIndexPaths({interPhoneIndexPath()});
}

int MeViewController::numberOfSectionsInTableView(platform::TableView *)
{
    return int(m_dataArray.size());
}

int MeViewController::numberOfRowsInSection(platform::TableView *, int section)
{
    // A section outside the array, including any asked for before the array is filled, has 0 rows.
    return section >= 0 && section < m_dataArray.size() ? int(m_dataArray[section].size()) : 0;
}

double MeViewController::heightForRowAtIndexPath(platform::TableView *, const IndexPath &indexPath)
{
    return indexPath.section == MenuSection ? kMenuRowHeight : 44;
}

double MeViewController::heightForHeaderInSection(platform::TableView *, int section)
{
    // Uses the same two conditions as viewForHeaderInSection(): offline the first section gets 30
    // for the bar, online next to nothing. Change both together.
    if (section == MenuSection)
        return m_hasNet ? 0.001 : kWarningBarHeight;
    return 10;
}

double MeViewController::heightForFooterInSection(platform::TableView *, int section)
{
    // The gaps between sections come from the headers of 10, so only the last section needs a real
    // footer to get the same gap below it.
    return section == int(m_dataArray.size()) - 1 ? 10 : 0.01;
}

QWidget *MeViewController::viewForHeaderInSection(platform::TableView *tableView, int section)
{
    // Null stands for no custom header: online, and in the sections after the first, just the
    // height applies.
    if (section != MenuSection || m_hasNet)
        return nullptr;
    auto *bar = new QWidget;
    // A plain QWidget paints its palette's window colour by itself only with this switched on;
    // without it the colour set below might not show.
    bar->setAutoFillBackground(true);
    QPalette palette = bar->palette();
    // A factor of 180 makes the highlight colour 80 percent brighter, which gives a pale ground
    // for the text.
    palette.setColor(QPalette::Window, Palette::color(PaletteRole::Highlight).lighter(180));
    bar->setPalette(palette);
    bar->resize(tableView->width(), int(kWarningBarHeight));
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *button = new QPushButton(KRLocalizedString(QStringLiteral("无法连接到网络，请检查网络连接")), bar);
    button->setFlat(true);
    button->setIcon(QIcon(QPixmap::fromImage(Icons::imageForName(QStringLiteral("net_warning_Icorn"), 16))));
    QFont font = button->font();
    font.setPixelSize(KitStyle::fontSize(FontRole::Body));
    button->setFont(font);
    QPalette text = button->palette();
    text.setColor(QPalette::ButtonText, Palette::color(PaletteRole::SecondaryText));
    button->setPalette(text);
    layout->addWidget(button, 0, Qt::AlignCenter);
    // Keeps the latest bar; a new one is built whenever the table asks while offline.
    m_warningHeader = bar;
    return bar;
}

platform::TableViewCell *MeViewController::cellForRowAtIndexPath(platform::TableView *tableView, const IndexPath &indexPath)
{
    // No range check here: the table must stay within the counts given by the two methods above.
    const Row &model = m_dataArray[indexPath.section][indexPath.row];
    if (model.identifier == kMenuCellIdentifier) {
        // A reused menu cell goes back untouched, since it still contains the grid and the
        // callbacks set up when it was made.
        if (auto *cell = tableView->dequeueReusableCellWithIdentifier(kMenuCellIdentifier))
            return cell;
        auto *cell = new platform::TableViewCell(platform::TableViewCell::Style::Value1, kMenuCellIdentifier);
        cell->setSelectionStyle(platform::TableViewCell::SelectionStyle::None);
        auto *menu = new QXMeMenuView(cell->contentView());
        menu->setDelegate(this);
        const QPointer<MeViewController> self(this);
        // m_redrawMeTabDot is looked up when the grid reports a change, so it may be set after the
        // cell is made or stay empty.
        menu->setMeBadgeChanged([self] {
            if (self && self->m_redrawMeTabDot)
                self->m_redrawMeTabDot();
        });
        auto *layout = new QVBoxLayout(cell->contentView());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(menu);
        m_meMenuView = menu;
        // Runs just for a newly made cell; the early return above skips it on reuse.
        menu->refreshPostsNews();
        return cell;
    }
    if (model.identifier == kAccountBindIdentifier) {
        static const QString settingIdentifier = QStringLiteral("settingCell");
        auto *cell = qobject_cast<SettingCell *>(tableView->dequeueReusableCellWithIdentifier(settingIdentifier));
        if (!cell) {
            cell = new SettingCell(platform::TableViewCell::Style::Value1, settingIdentifier, 4);
            auto *arrow = new QLabel;
            arrow->setPixmap(QPixmap::fromImage(Icons::imageForName(QStringLiteral("arrow"), 16)));
            arrow->adjustSize();
            cell->setAccessoryView(arrow);
        }
        // Made once and kept for the page's lifetime, so icon and title are taken from the row the
        // first time. Only the content is renewed afterwards.
        if (!m_bindSettingObject) {
            m_bindSettingObject = std::make_shared<NSSettingObject>();
            m_bindSettingObject->icon = model.icon;
            m_bindSettingObject->setTitle(model.title);
            m_bindSettingObject->canEdit = true;
            m_bindSettingObject->showDisclosure = true;
            m_bindSettingObject->settingType = 4;
        }
        // The bound outside accounts, read again at every showing.
        m_bindSettingObject->content = m_logic->boundAccountIcons();
        cell->setSettingObject(m_bindSettingObject);
        return cell;
    }
    // Rows without an identifier share one pool of cells, so a cell may come back from a different
    // row. Whatever differs between rows is therefore set again below, outside the creation block.
    const QString identifier = model.identifier.isEmpty() ? QStringLiteral("identifier") : model.identifier;
    auto *cell = qobject_cast<QXTableViewCell *>(tableView->dequeueReusableCellWithIdentifier(identifier));
    if (!cell) {
        // Fonts and the arrow are the same for these rows and survive reuse, so they are set just
        // once per cell.
        cell = new QXTableViewCell(platform::TableViewCell::Style::Value1, identifier);
        QFont title = cell->textLabel()->font();
        title.setPixelSize(KitStyle::fontSize(FontRole::Headline));
        cell->textLabel()->setFont(title);
        QFont detail = cell->detailTextLabel()->font();
        detail.setPixelSize(KitStyle::fontSize(FontRole::Body));
        cell->detailTextLabel()->setFont(detail);
        auto *arrow = new QLabel;
        arrow->setPixmap(QPixmap::fromImage(Icons::imageForName(QStringLiteral("arrow"), 16)));
        arrow->adjustSize();
        cell->setAccessoryView(arrow);
    }
    // At one pixel a point: the row sizes its picture by its pixels.
    cell->imageView()->setImage(Icons::imageForName(model.icon, 24, 1));
    cell->textLabel()->setText(model.title);
    cell->detailTextLabel()->setText(model.detail);
    // Set for each row, false included, so a reused cell cannot carry a badge over from its former
    // row.
    cell->setShowBadge(model.identifier == kFeedbackIdentifier && m_logic->showsFeedbackBadge());
    return cell;
}

void MeViewController::didSelectRowAtIndexPath(platform::TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.section < 0 || indexPath.section >= m_dataArray.size()
        || indexPath.row < 0 || indexPath.row >= m_dataArray[indexPath.section].size())
        return;
    // A copy, not a reference: an action that led to refreshDataArray() would otherwise destroy
    // the function object while it is still running.
    const Row model = m_dataArray[indexPath.section][indexPath.row];
    if (model.action)
        model.action();
}

void MeViewController::scrollViewDidScroll(platform::ScrollView *)
{
    // Setting the content offset in loadView() can already report a scroll, at a time when the
    // table has its delegate but the header does not exist yet.
    if (m_meInfoView && m_tableView)
        m_meInfoView->infoViewViewDidScroll(m_tableView);
}

// Takes over the screen, which must come from new. Without a navigation controller it is deleted
// here, so callers set titles and the like beforehand and do not touch the screen afterwards.
void MeViewController::push(platform::ViewController *screen)
{
    platform::NavigationController *navigation = navigationController();
    if (!navigation) {
        delete screen;
        return;
    }
    // Set before the push, so that the transition already starts with the bottom bar hidden.
    screen->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(screen, true);
}

bool MeViewController::checkLogin()
{
    // On false the callers simply stop. None of them resumes its action after a login, so the user
    // has to tap again.
    return LoginManager::checkLoggedInOrAsk();
}

// ---- header and grid taps

void MeViewController::infoViewUserButtonClick(QXMeInfoView *)
{
    if (!m_logic->isLoggedIn()) {
        AccountRoutes::shared().openLogin();
        return;
    }
    ProfileRoutes::shared().openProfileEditor(this);
}

void MeViewController::infoViewQrCodeButtonClick(QXMeInfoView *)
{
    if (!checkLogin())
        return;
    // Tested separately, because being logged in does not by itself guarantee that a user object
    // is at hand.
    const KorvaIMPositionUserInfoPtr user = m_logic->currentUser();
    if (!user)
        return;
    const QPointer<MeViewController> self(this);
    // The card is made from the user now and captured by the callback, so the picture shared later
    // belongs to the code that was shown, even if the account has changed meanwhile.
    const KorvaIMUserInfoPtr card = KorvaIMUserInfo::fromPositionUserInfo(*user);
    ToolboxRoutes::shared().showUserQRCode(card, [self, card] {
        if (self && card)
            self->shareQRCodePopupView(ShareData::shareDataWithUserinfo(*card)->shareImage);
    });
}

void MeViewController::infoViewCountMenuViewClickAtIndex(QXMeInfoView *, int index)
{
    // Only the friends list asks for a login here; teams and chats are opened without one.
    switch (index) {
    case QXCountMenuView::FriendIndex:
        if (checkLogin())
            ProfileRoutes::shared().openFriendsList(this);
        break;
    case QXCountMenuView::TeamIndex:
        TeamsRoutes::shared().openMyTeams(this);
        break;
    case QXCountMenuView::MessageIndex:
        MessagingRoutes::shared().openRecentChats(this);
        break;
    default:
        break;
    }
}

void MeViewController::infoViewGuideAuthentionButtonClick(QXMeInfoView *)
{
    OutingsRoutes::shared().openLeaderCertification(this);
}

void MeViewController::menuViewDidSelectedAtIndex(QXMeMenuView *, int entry, const QString &title)
{
    // Tracks and interest points open without a login. Posts, medals, outings and dynamics stop at
    // checkLogin() first.
    switch (entry) {
    case QXMeMenuView::Tracks:
        TracksRoutes::shared().openMyTrackList(this, title);
        break;
    case QXMeMenuView::InterestPoints:
        PointsRoutes::shared().openMyInterestPoints(this, title);
        break;
    case QXMeMenuView::Posts:
        if (checkLogin()) {
            // The title is the one the grid passed in, so the page is headed like the entry that
            // was tapped; push() then takes the screen over.
            auto *posts = QWebViewController::initWithUrl(m_logic->communityPostsUrl(), true);
            posts->setTitle(title);
            push(posts);
        }
        break;
    case QXMeMenuView::Medals:
        if (checkLogin())
            ProfileRoutes::shared().openMedalPavilion(this, m_logic->loggedInUid());
        break;
    case QXMeMenuView::Outings:
        if (checkLogin())
            OutingsRoutes::shared().openMyOutings(this);
        break;
    case QXMeMenuView::Dynamics:
        if (checkLogin())
            FeedRoutes::shared().openMyPosts(this);
        break;
    default:
        break;
    }
}

QXPopupView *MeViewController::levelPopupView() const
{
    // Callers must expect null here, as viewWillDisappear() does before it hides the popup.
    return m_levelPopupView;
}
