/*
 * Runs a tab made of a table with fixed rows under a header of two views, and turns taps in either
 * into pushed screens. viewDidLoad builds the views; refreshCounters then fills the header from
 * the local stores and, for a logged-in user, sends a query through m_userInfo whose reply lands
 * in assistObjectFinishLoadUserInfoExt. The same refresh runs again whenever the tab is about to
 * appear. Feedback notifications touch only the badge of one row. The view pointers are null until
 * viewDidLoad has run, so the methods that can be called earlier test them first.
 */
#include "AppShell/TabBar/MeSettingsEntryViewController.h"

#include "AppShell/TabBar/BadgeOfTabbarHelper.h"
#include "Base/Extensions/VariantMapUtility.h"
#include "Base/Navigation/AppRoutes.h"
#include "Controls/Cells/QXTableViewCell.h"
#include "Controls/Style/Palette.h"
#include "Core/Account/AccountManager.h"
#include "Core/Account/LoginManager.h"
#include "Core/Account/Views/BindThirdPartiesViewController.h"
#include "Map/OfflineViews/OfflineMapTypeViewController.h"
#include "Messaging/Store/ContactMananger.h"
#include "Messaging/Store/LocalMessageManager.h"
#include "Messaging/Users/KorvaIMPositionUserInfo.h"
#include "Messaging/Users/KorvaIMUserInfo.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewUtilities.h"
#include "Points/List/MainInterestPointViewController.h"
#include "Points/Store/KDInterestedPointManager.h"
#include "Profile/MeViews/MeHeaderLogic.h"
#include "Settings/SettingViewController.h"
#include "Sport/Screens/QXSportHistoryViewController.h"
#include "Support/Feedback/FeedbackNames.h"
#include "Tracks/List/TrackListLinks.h"
#include "ViewControllers/Outing/Business/KRActivityDataBaseManager.h"
#include "Tracks/Store/TrackDataManager.h"

#include <QVBoxLayout>

namespace {

constexpr int kMeEntryInfoHeight = 160;

} // namespace

MeSettingsEntryViewController::MeSettingsEntryViewController(int tabType, const QString &title, QObject *parent)
    : MainTabPlaceholderViewController(tabType, title, parent)
    , m_userInfo(new UserInfoAssistObject(this))
{
    m_userInfo->setDelegate(this);
}

MeSettingsEntryViewController::~MeSettingsEntryViewController()
{
    // The observers were registered under this object in viewDidLoad and must go with it.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    // The table may still be alive here, so it is detached before its source and delegate
    // disappear. If it went first, the QPointer is already null.
    if (m_table) {
        m_table->setDataSource(nullptr);
        m_table->setTableDelegate(nullptr);
    }
}

void MeSettingsEntryViewController::viewDidLoad()
{
    MainTabPlaceholderViewController::viewDidLoad();
    m_table = new platform::TableView(platform::TableView::Style::Grouped, view());
    m_table->setDataSource(this);
    m_table->setTableDelegate(this);
    m_table->setBackgroundColor(Palette::color(PaletteRole::Background));

    // The entries whose screens exist so far; community posts and medals follow.
    auto *header = new QWidget;
    m_infoView = new QXMeInfoView(header);
    m_infoView->setDelegate(this);
    m_menuView = new QXMeMenuView(header);
    m_menuView->setVisibleEntries(
        {QXMeMenuView::Tracks, QXMeMenuView::InterestPoints, QXMeMenuView::Outings, QXMeMenuView::Dynamics});
    m_menuView->setDelegate(this);
    // The callback captures nothing, so it stays valid however long the menu view keeps it.
    m_menuView->setMeBadgeChanged([] { BadgeOfTabbarHelper::showOrHiddenBadgeAtMe(); });
    auto *layout = new QVBoxLayout(header);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_infoView->setFixedHeight(kMeEntryInfoHeight);
    // The height is asked for after the visible entries are set, and line by line matches the sum
    // given to the header below.
    m_menuView->setFixedHeight(m_menuView->preferredHeight());
    layout->addWidget(m_infoView);
    layout->addWidget(m_menuView);
    // The header has its final height before the table receives it: the info height of 160 plus
    // the menu's preferred height, the same two values that are fixed on its children. A change to
    // one has to be made in both places.
    header->resize(view()->width(), kMeEntryInfoHeight + m_menuView->preferredHeight());
    m_table->setTableHeaderView(header);
    m_header = header;

    // A reply push arrives on the socket's queue; the history's closing comes on the main thread.
    auto &center = platform::NotificationCenter::defaultCenter();
    // The refresh is queued to the main thread and may run after this object is destroyed.
    // Removing the observer does not take back a block already queued, so the block tests this
    // pointer instead of using a bare this.
    const QPointer<MeSettingsEntryViewController> self(this);
    const auto refresh = [self](const platform::Notification &) {
        platform::Dispatch::runOnMain([self] {
            if (self)
                self->refreshFeedbackMark();
        });
    };
    center.addObserver(this, kDidReceiveFeedBackInfoMsgNotition, nullptr, refresh);
    center.addObserver(this, kFeedBackHistoryPopBackNotification, nullptr, refresh);
    // The table was created after the base class had loaded its view, so it is placed here at once
    // rather than at the next layout pass.
    viewDidLayoutSubviews();
    refreshCounters();
}

void MeSettingsEntryViewController::viewWillAppear(bool animated)
{
    MainTabPlaceholderViewController::viewWillAppear(animated);
    // Before viewDidLoad has made the header there is nothing to fill.
    if (m_infoView)
        refreshCounters();
}

// Local counts are set at once, while the server's counts arrive later through the delegate call.
// A store without a manager counts as zero, so a missing store shows 0 rather than stopping the
// refresh.
void MeSettingsEntryViewController::refreshCounters()
{
    if (!m_infoView || !m_menuView)
        return;
    // The header fills itself from the account, logged out included.
    m_infoView->setup();
    const bool loggedIn = AccountManager::hasLoggedIn();
    if (loggedIn) {
        const std::shared_ptr<ContactMananger> contacts = ContactMananger::manager();
        // Two cases end up as 0 friends here: no contact store, and a store that returns no list.
        const auto friends = contacts ? contacts->allLocalFriendInfo() : std::nullopt;
        m_infoView->setMyFriendCount(friends ? quint64(friends->size()) : 0);
        const std::shared_ptr<LocalMessageManager> messages = LocalMessageManager::manager();
        m_infoView->setUnReadMessageCount(MeHeaderLogic::storedCount(messages ? messages->allUnreadMessageCount() : 0));
    }
    const std::shared_ptr<TrackDataManager> tracks = TrackDataManager::manager();
    m_menuView->setLocalTrackCount(MeHeaderLogic::storedCount(tracks ? tracks->numberOfLocalTracks() : 0));
    const std::shared_ptr<KDInterestedPointManager> points = KDInterestedPointManager::manager();
    m_menuView->setLocalPoiCount(MeHeaderLogic::storedCount(points ? points->countOfAllPoints() : 0));
    // This is a first value from the local store; the server's releaseOutingCount replaces it when
    // the reply comes.
    if (loggedIn) {
        // The user's store holds the published outings.
        const auto outings = KRActivityDataBaseManager::manager();
        m_menuView->setReleaseOutingCount(MeHeaderLogic::storedCount(outings ? outings->countOfCreatedActivity() : 0));
    }
    if (loggedIn) {
        // The user record can be null even after the login test, and then no query is sent and the
        // earlier server counts stay.
        if (const KorvaIMPositionUserInfoPtr user = AccountManager::currentLoginUserInfo())
            m_userInfo->queryUserInfoExt(user->uid);
    } else {
        // Nothing will be queried while logged out, so the cloud counts are cleared here;
        // otherwise those of the last user would remain on screen.
        m_menuView->setCloudTrackCount(0);
        m_menuView->setCloudPoiCount(0);
    }
}

// Takes the server's counts for the grid. The reply comes some time after refreshCounters asked
// for it, so the login is tested again: if the user logged out meanwhile, the cloud counts were
// set to 0 and a late reply must not fill them again.
void MeSettingsEntryViewController::assistObjectFinishLoadUserInfoExt(UserInfoAssistObject *, const QVariantMap &reply)
{
    if (!m_menuView || !AccountManager::hasLoggedIn())
        return;
    // The lambda holds the reply by reference, which is fine only because it is used within this
    // call.
    const auto count = [&reply](const char *key) {
        return MeHeaderLogic::storedCount(intValueForKey(reply, QString::fromLatin1(key)));
    };
    m_menuView->setCloudTrackCount(count("trackCount"));
    m_menuView->setCloudPoiCount(count("ipointCount"));
    m_menuView->setCommunityCount(count("communityCount"));
    m_menuView->setCommunityCommentCount(count("communityCommentCount"));
    m_menuView->setArchiveLightedCount(count("illumineAchieveCount"));
    m_menuView->setArchiveNeedLightCount(count("waitIllumineAchieveCount"));
    m_menuView->setPartakeOutingCount(count("partakeOutingCount"));
    m_menuView->setReleaseOutingCount(count("releaseOutingCount"));
    m_menuView->setDynamicCount(count("dynamicCount"));
}

bool MeSettingsEntryViewController::checkLoggedIn()
{
    return LoginManager::checkLoggedInOrAsk();
}

void MeSettingsEntryViewController::infoViewUserButtonClick(QXMeInfoView *)
{
    // The stack is tested before the login, so nobody is asked to log in for a page that could not
    // be pushed anyway. The outings, posts and feedback entries keep the same order.
    if (!navigationController() || !checkLoggedIn())
        return;
    if (const KorvaIMPositionUserInfoPtr user = AccountManager::currentLoginUserInfo())
        AppRoutes::shared().openUserHome(this, user->uid);
}

void MeSettingsEntryViewController::infoViewQrCodeButtonClick(QXMeInfoView *)
{
    // The code is shown without a navigation controller, so only the login is required here.
    if (!checkLoggedIn())
        return;
    if (const KorvaIMPositionUserInfoPtr user = AccountManager::currentLoginUserInfo())
        AppRoutes::shared().showUserQRCode(KorvaIMUserInfo::fromPositionUserInfo(*user), nullptr);
}

// Teams and friends need a login and ask for one. Messages go through openMessages, the method the
// table row uses too, which tests only the stack. An unknown index is ignored.
void MeSettingsEntryViewController::infoViewCountMenuViewClickAtIndex(QXMeInfoView *, int index)
{
    if (!navigationController())
        return;
    switch (index) {
    case QXCountMenuView::TeamIndex:
        if (checkLoggedIn())
            AppRoutes::shared().openMyTeams(this);
        break;
    case QXCountMenuView::FriendIndex:
        if (checkLoggedIn())
            AppRoutes::shared().openFriendsList(this);
        break;
    case QXCountMenuView::MessageIndex:
        openMessages();
        break;
    default:
        break;
    }
}

// Tracks and interest points share their methods with the table rows and open without a login
// check, while outings and posts require one. Other entries are ignored.
void MeSettingsEntryViewController::menuViewDidSelectedAtIndex(QXMeMenuView *, int entry, const QString &)
{
    switch (entry) {
    case QXMeMenuView::Tracks: openMyTracks(); break;
    case QXMeMenuView::InterestPoints: openInterestPoints(); break;
    case QXMeMenuView::Outings:
        if (navigationController() && checkLoggedIn())
            AppRoutes::shared().openMyOutings(this);
        break;
    case QXMeMenuView::Dynamics:
        if (navigationController() && checkLoggedIn())
            AppRoutes::shared().openMyPosts(this);
        break;
    default: break;
    }
}

// The mark lives in the user defaults, not in this object, so each call reads the current state
// and any nonzero number counts as marked.
bool MeSettingsEntryViewController::isFeedbackMarked() const
{
    return platform::UserDefaults::standardUserDefaults().integerForKey(kReceiveFeedBackInfoKey) != 0;
}

void MeSettingsEntryViewController::refreshFeedbackMark()
{
    if (!m_table)
        return;
    // If the table has no cell for the row, the cast gives null and nothing is painted. The mark
    // is not lost, since cellForRowAtIndexPath reads it again when it prepares the cell.
    if (auto *cell = qobject_cast<QXTableViewCell *>(m_table->cellForRowAtIndexPath({0, FeedbackRow})))
        cell->setShowBadge(isFeedbackMarked());
}

void MeSettingsEntryViewController::viewDidLayoutSubviews()
{
    MainTabPlaceholderViewController::viewDidLayoutSubviews();
    if (!m_table)
        return;
    // The row starts below a see-through bar rather than under it.
    int top = 0;
    // Only a visible, translucent bar lets the view extend beneath it. With a hidden or opaque
    // bar, or no navigation controller, the offset stays 0.
    if (platform::NavigationController *navigation = navigationController();
        navigation && !navigation->isNavigationBarHidden() && navigation->navigationBar()->isTranslucent())
        top = platform::kStatusBarHeight + platform::kNavigationBarHeight;
    // Only the top edge moves, so the table becomes shorter and still ends at the bottom of the
    // view.
    m_table->setGeometry(view()->rect().adjusted(0, top, 0, 0));
}

platform::TableViewCell *MeSettingsEntryViewController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                              const platform::IndexPath &indexPath)
{
    static const QString identifier = QStringLiteral("settingsEntry");
    auto *cell = qobject_cast<QXTableViewCell *>(tableView->dequeueReusableCellWithIdentifier(identifier));
    // The arrow is the same for every row, so it is set once, when the cell is made. Text and
    // badge differ by row and are set below on each call, because a reused cell still carries
    // those of its former row.
    if (!cell) {
        cell = new QXTableViewCell(platform::TableViewCell::Style::Default, identifier);
        cell->setAccessoryType(platform::TableViewCell::AccessoryType::DisclosureIndicator);
    }
    // The titles must stand in the order of the Row enum, as the row number is the index. The
    // array size makes the compiler reject a title too many, but not a missing or misplaced one.
    static const char *const kTitles[RowCount] = {"settings", "我的轨迹", "离线地图", "运动记录", "账号绑定", "兴趣点",
                                                  "消息",     "驰峦手麦", "意见反馈", "户外课堂", "关于岚宝与帮助"};
    // The row is clamped to the array: -1 would read the first title and 11 the last, at index 10.
    cell->textLabel()->setText(KRLocalizedString(QString::fromUtf8(kTitles[qBound(0, indexPath.row, RowCount - 1)])));
    // The badge is set for the other rows as well, so that a cell reused from the feedback row
    // loses it.
    cell->setShowBadge(indexPath.row == FeedbackRow && isFeedbackMarked());
    return cell;
}

void MeSettingsEntryViewController::didSelectRowAtIndexPath(platform::TableView *tableView,
                                                            const platform::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    switch (indexPath.row) {
    case SettingsRow: openSettings(); break;
    case MyTracksRow: openMyTracks(); break;
    case OfflineMapsRow: openOfflineMaps(); break;
    case SportHistoryRow: openSportHistory(); break;
    case AccountBindingRow: openAccountBinding(); break;
    case InterestPointsRow: openInterestPoints(); break;
    case MessagesRow: openMessages(); break;
    case HandMicrophoneRow: openHandMicrophone(); break;
    case FeedbackRow: openFeedback(); break;
    case ClassroomRow: openOutdoorClassroom(); break;
    // The about row has no case of its own and is handled here, together with any row number
    // outside the enum.
    default: openAbout(); break;
    }
}

// Takes over the screen: it goes to the navigation controller, or is deleted when there is none.
// Callers must not use the pointer afterwards.
void MeSettingsEntryViewController::pushHidingTheTabBar(platform::ViewController *screen)
{
    platform::NavigationController *navigation = navigationController();
    if (!navigation) {
        delete screen;
        return;
    }
    // Set before the push, so that the flag is already there when the navigation controller takes
    // the screen.
    screen->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(screen, true);
}

void MeSettingsEntryViewController::openMyTracks()
{
    // Testing the stack here avoids building a screen that pushHidingTheTabBar would only delete.
    // The other methods that create their own screen do the same.
    if (navigationController())
        pushHidingTheTabBar(TrackListLinks::makeMyTrackList());
}

void MeSettingsEntryViewController::openAccountBinding()
{
    if (navigationController())
        pushHidingTheTabBar(new BindThirdPartiesViewController);
}

void MeSettingsEntryViewController::openSettings()
{
    if (!navigationController())
        return;
    auto *settings = new SettingViewController;
    // The title uses the same localization key as the row that opens this screen.
    settings->setTitle(KRLocalizedString(QStringLiteral("settings")));
    pushHidingTheTabBar(settings);
}

void MeSettingsEntryViewController::openOfflineMaps()
{
    if (navigationController())
        pushHidingTheTabBar(new OfflineMapTypeViewController);
}

void MeSettingsEntryViewController::openSportHistory()
{
    if (navigationController())
        pushHidingTheTabBar(new QXSportHistoryViewController);
}

void MeSettingsEntryViewController::openInterestPoints()
{
    if (navigationController())
        pushHidingTheTabBar(new MainInterestPointViewController);
}

void MeSettingsEntryViewController::openMessages()
{
    if (navigationController())
        AppRoutes::shared().openRecentChats(this);
}

void MeSettingsEntryViewController::openHandMicrophone()
{
    if (navigationController())
        AppRoutes::shared().openHandMicrophone(this);
}

void MeSettingsEntryViewController::openFeedback()
{
    if (!navigationController() || !checkLoggedIn())
        return;
    AppRoutes::shared().openFeedbackForm(this);
}

void MeSettingsEntryViewController::openOutdoorClassroom()
{
    if (navigationController())
        AppRoutes::shared().openOutdoorClassroom(this, QString());
}

void MeSettingsEntryViewController::openAbout()
{
    if (navigationController())
        AppRoutes::shared().openAboutPage(this);
}
