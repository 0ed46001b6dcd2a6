/*
 * Shows the feed lists as pages under a tab row and keeps the set of pages in step with the
 * account. The lists are made when the container first asks for its pages; m_controllers holds
 * them in tab order, and m_madeLoggedIn remembers which account state they were made for. Log-in
 * and log-out notes lead to rebuildTabs(), which compares that state with the present one and
 * swaps the friends list in or out while keeping the other two. The red dot and its two observers
 * exist only while the friends tab does.
 */
#include "Feed/Screens/FeedTabs/DiscoverDynamicViewController.h"

#include "Controls/Containers/SegmentedTabControl.h"
#include "Controls/Extensions/ViewGeometry.h"
#include "Controls/Screens/NavigationBarConfit.h"
#include "Controls/Style/Palette.h"
#include "Account/Services/AccountManager.h"
#include "Account/Services/LoginManager.h"
#include "Feed/Logic/Compose/DynamicComposeLogic.h"
#include "Feed/Services/Publishing/QXDynamicIssueManager.h"
#include "Feed/Screens/FeedList/DynamicListViewController.h"
#include "Feed/Services/Network/DynamicBusinessHandler.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewUtilities.h"

using platform::Notification;
using platform::NotificationCenter;

namespace {

using platform::keytext::text;

// Gives the state at this moment, for choosing the first tab and for a newly made dot; later
// changes arrive with HasUnreadFriendsDynamicNote.
bool feedTabsUnreadFriends()
{
    return DynamicBusinessHandler::sharedInstance().hasUnreadFriendsDynamic();
}

} // namespace

DiscoverDynamicViewController::DiscoverDynamicViewController(QObject *parent)
    : KorvaSwitchingViewController(parent)
{
    // The tabs depend on the user; a log-in or log-out while the screen exists changes them.
    QPointer<DiscoverDynamicViewController> self(this);
    // Both notes run the same rebuild. It compares account states itself, so a repeated note
    // changes nothing.
    for (const QString &name : {kDidFinishLogBusinessHandleNote, kDidFinishSignOutBusinessHandleNote}) {
        NotificationCenter::defaultCenter().addObserver(this, name, nullptr, [self](const Notification &) {
            if (self)
                self->rebuildTabs();
        });
    }
}

DiscoverDynamicViewController::~DiscoverDynamicViewController()
{
    // Given without a name, so it covers the log-in and log-out notes as well as the two that come
    // and go with the red dot.
    NotificationCenter::defaultCenter().removeObserver(this);
}

DiscoverDynamicViewController *DiscoverDynamicViewController::initWithFriendsDynamicPriority()
{
    auto *tabs = new DiscoverDynamicViewController;
    // Index 1 is the friends tab only in the logged-in set of latest, friends, nearby. Without a
    // user the same index would be the nearby tab, hence the login test.
    if (AccountManager::hasLoggedIn() && feedTabsUnreadFriends())
        tabs->setSeletedIndex(1);
    return tabs;
}

DiscoverDynamicViewController *DiscoverDynamicViewController::showDiscoverDynamicListViewController(
    platform::ViewController *from)
{
    if (!from)
        return nullptr;
    auto *tabs = new DiscoverDynamicViewController;
    // `from` may be a navigation controller itself rather than a screen on one, so it is tried as
    // the stack when it does not report one.
    platform::NavigationController *stack = from->navigationController();
    if (!stack)
        stack = qobject_cast<platform::NavigationController *>(from);
    if (stack)
        stack->pushViewController(tabs, true);
    else
        from->presentViewController(NavigationBarConfit::initWithRootViewController(tabs, true), true);
    return tabs;
}

DynamicListViewController *DiscoverDynamicViewController::newestListVC() const
{
    return m_newestListVC;
}

DynamicListViewController *DiscoverDynamicViewController::friendListVC() const
{
    return m_friendListVC;
}

DynamicListViewController *DiscoverDynamicViewController::nearbyListVC() const
{
    return m_nearbyListVC;
}

DynamicListViewController *DiscoverDynamicViewController::makeList(const QString &title, qint64 type,
                                                                   bool enableScrollToTop)
{
    auto *list = new DynamicListViewController;
    // Owned from the start, also when the view never loads.
    list->setParent(this);
    list->setTitle(title);
    list->setDynamicListType(type);
    list->setEnableScrollToTop(enableScrollToTop);
    // Copied at creation: a later setBackToDismiss() changes only this screen's own flag and does
    // not reach lists already made.
    list->setBackToDismiss(m_backToDismiss);
    return list;
}

// Makes only the lists that are missing, so after a log-in or log-out the latest and nearby lists
// stay the same objects with what they had loaded. The order is latest, friends, nearby with a
// user, and latest, nearby without one.
void DiscoverDynamicViewController::makeControllers()
{
    m_madeLoggedIn = AccountManager::hasLoggedIn();
    if (!m_newestListVC)
        m_newestListVC = makeList(text("最新"), kNewestListType, true);
    if (m_madeLoggedIn && !m_friendListVC)
        m_friendListVC = makeList(text("好友"), kFriendListType, false);
    if (!m_nearbyListVC)
        m_nearbyListVC = makeList(text("附近"), kNearbyListType, false);
    // Refilled from nothing each time, because it holds plain pointers and must not keep one to a
    // friends list that has been given up.
    m_controllers.clear();
    m_controllers.append(m_newestListVC);
    if (m_madeLoggedIn)
        m_controllers.append(m_friendListVC);
    m_controllers.append(m_nearbyListVC);
    m_controllersMade = true;
}

QList<platform::ViewController *> DiscoverDynamicViewController::switchViewControllers()
{
    // Later calls return the lists already made, so the container's pages and the members here
    // stay the same objects.
    if (!m_controllersMade)
        makeControllers();
    QList<platform::ViewController *> children;
    for (DynamicListViewController *list : std::as_const(m_controllers))
        children.append(list);
    return children;
}

bool DiscoverDynamicViewController::navigationControllerShouldPopBack()
{
    if (!m_backToDismiss)
        return true;
    platform::NavigationController *stack = navigationController();
    // Inside a stack it is the stack that was presented, not this screen, so the presenter is
    // looked up from there.
    platform::ViewController *presented = stack ? static_cast<platform::ViewController *>(stack) : this;
    if (platform::ViewController *presenting = presented->presentingViewController()) {
        presenting->dismissViewController(true);
        // The dismissal already takes the whole stack away, so the single pop is refused. With no
        // presenter the normal pop goes ahead.
        return false;
    }
    return true;
}

void DiscoverDynamicViewController::viewDidLoad()
{
    KorvaSwitchingViewController::viewDidLoad();
    setTitle(text("动态"));
    // Must follow the base call: m_madeLoggedIn stays false until makeControllers() has run, which
    // happens when the container asks for its pages.
    if (m_madeLoggedIn)
        addRedDotAndObservers();
    platform::setBackgroundColor(view(), Palette::color(PaletteRole::Paper));
}

// Can be called again: an existing dot is kept, and the observers are taken off before they are
// put on, so one note never runs a handler twice.
void DiscoverDynamicViewController::addRedDotAndObservers()
{
    SegmentedTabControl *tabRow = segmentControl();
    if (tabRow && !m_redDotView) {
        // Just right of the middle tab's title, "好友".
        auto *dot = new QWidget(tabRow);
        dot->setObjectName(QStringLiteral("feedTabsRedDot"));
        // With three tabs the middle of the row is the middle of the friends title. A row of 375
        // by 40 puts the dot at x 204.5 and y 12, ending at the row's vertical middle. The place
        // is worked out once, from the row's size at this moment.
        ViewGeometry::setFrame(dot, QRectF(tabRow->width() / 2.0 + 17, tabRow->height() / 2.0 - 8, kRedDotSize, kRedDotSize));
        dot->setStyleSheet(QStringLiteral("background: %1; border-radius: %2px;")
                               .arg(Palette::color(PaletteRole::Badge).name())
                               .arg(kRedDotSize / 2));
        dot->setAttribute(Qt::WA_StyledBackground);
        // Starts from the current state, as a note sent before the observers were set went unseen
        // here.
        dot->setVisible(feedTabsUnreadFriends());
        m_redDotView = dot;
    }
    QPointer<DiscoverDynamicViewController> self(this);
    NotificationCenter &center = NotificationCenter::defaultCenter();
    center.removeObserver(this, kHasUnreadFriendsDynamicNote);
    center.removeObserver(this, kPublishNewDynamicNote);
    center.observe<HasUnreadFriendsDynamicNote>(this, [self](const HasUnreadFriendsDynamicNote &note) {
        if (self)
            self->receiveHasUnreadFriendsDynamic(note.hasUnread);
    });
    center.observe<PublishNewDynamicNote>(this, [self](const PublishNewDynamicNote &) {
        if (self)
            self->receivePublishNewDynamic();
    });
}

// Leaves the log-in and log-out observers in place, so the next log-in still rebuilds the tabs and
// brings a new dot.
void DiscoverDynamicViewController::removeRedDotAndObservers()
{
    // The guarded pointer turns null by itself, which lets addRedDotAndObservers() make a new dot
    // later; deleting null does nothing.
    delete m_redDotView.data();
    NotificationCenter &center = NotificationCenter::defaultCenter();
    center.removeObserver(this, kHasUnreadFriendsDynamicNote);
    center.removeObserver(this, kPublishNewDynamicNote);
}

void DiscoverDynamicViewController::receiveHasUnreadFriendsDynamic(bool unread)
{
    if (m_redDotView)
        m_redDotView->setVisible(unread);
}

void DiscoverDynamicViewController::receivePublishNewDynamic()
{
    if (SegmentedTabControl *tabRow = segmentControl()) {
        // The same path as a tap on "最新"; already there, the row reports nothing.
        if (tabRow->selectedSegmentIndex() != 0)
            tabRow->setSelectedSegmentIndex(0, false);
    }
    // Done apart from the tab change, so the list also returns to its top when its tab was already
    // selected.
    if (m_newestListVC)
        m_newestListVC->scrollToTop();
}

void DiscoverDynamicViewController::segmentedControlChangedValue(SegmentedTabControl *control)
{
    KorvaSwitchingViewController::segmentedControlChangedValue(control);
    // Without a control the index is -1, which matches no list, so scrolling to the top is
    // switched off for all of them.
    const int selected = control ? control->selectedSegmentIndex() : -1;
    // Only the list in sight scrolls to the top on a status-bar tap.
    for (qsizetype i = 0; i < m_controllers.size(); ++i) {
        if (DynamicListViewController *list = m_controllers.at(i))
            list->setEnableScrollToTop(i == selected);
    }
    closeCommentBars();
}

// Goes over the guarded members instead of m_controllers, so a list that was not made or is
// already gone reads as null and is skipped.
void DiscoverDynamicViewController::closeCommentBars()
{
    for (DynamicListViewController *list : {m_newestListVC.data(), m_friendListVC.data(), m_nearbyListVC.data()}) {
        if (list)
            list->setInputControlActive(false);
    }
}

// Runs on a real change of account state only. The order matters: return to the first page, take
// the old friends list out, make the new set, then bring the tab row, the page area and the frames
// in line with it.
void DiscoverDynamicViewController::rebuildTabs()
{
    // Before the first makeControllers() there is nothing to change, since that call reads the
    // account state itself.
    if (!m_controllersMade || AccountManager::hasLoggedIn() == m_madeLoggedIn)
        return;
    if (!isViewLoaded()) {
        // Not adopted yet: the container takes the new set when its view loads.
        if (!AccountManager::hasLoggedIn())
            delete m_friendListVC.data();
        // Also clears the plain pointer to the friends list deleted above out of m_controllers.
        makeControllers();
        return;
    }
    // From the latest tab, which both sets have first, so no page is left half shown.
    closeCommentBars();
    if (currentPage() != 0)
        changePageAtIndex(0, false);
    // Kept aside because makeControllers() overwrites m_madeLoggedIn with the new state.
    const bool hadFriends = m_madeLoggedIn;
    if (hadFriends) {
        if (DynamicListViewController *friends = m_friendListVC) {
            friends->retireLater();
            // Cleared by hand, as a guarded pointer turns null only when its object is destroyed;
            // otherwise makeControllers() could take the retired list for a usable one at the next
            // log-in.
            m_friendListVC = nullptr;
        }
        removeRedDotAndObservers();
    }
    makeControllers();
    // Only a friends list that has just been made needs adopting; the other two became children
    // when the view loaded.
    if (m_friendListVC && !hadFriends) {
        addChildViewController(m_friendListVC);
        m_friendListVC->didMoveToParentViewController(this);
    }

    QStringList titles;
    for (DynamicListViewController *list : std::as_const(m_controllers))
        titles.append(list->title());
    if (SegmentedTabControl *tabRow = segmentControl()) {
        tabRow->setSectionTitles(titles);
        tabRow->setSelectedSegmentIndex(0, true); // quietly: the page is there already
    }
    // One page width for each list: with 375 wide pages, 1125 for three lists and 750 for two.
    if (platform::ScrollView *area = pagingScrollView())
        area->setContentSize(QSizeF(area->width() * m_controllers.size(), area->height()));
    // The nearby page moves between index 2 and index 1 as the friends page goes or comes, so the
    // frames are set anew.
    for (qsizetype i = 0; i < m_controllers.size(); ++i)
        fixFrameForChildViewControllerAtIndex(quint64(i));
    // The quiet selection above does not go through segmentedControlChangedValue(), so the
    // scroll-to-top flags are set here.
    for (qsizetype i = 0; i < m_controllers.size(); ++i)
        m_controllers.at(i)->setEnableScrollToTop(i == 0);
    if (m_madeLoggedIn)
        addRedDotAndObservers();
}
