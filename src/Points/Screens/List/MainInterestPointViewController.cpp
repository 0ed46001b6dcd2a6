/*
 * Hosts two list controllers as children and shows one at a time, with m_current pointing at the
 * visible one. The local page is built when the view loads, the cloud page the first time a
 * logged-in user asks for it, and a page once built is reused. A segment change goes through
 * showPage(), which wraps the swap in paired begin and end appearance calls. The container's own
 * appearance calls reach the visible page only.
 */
#include "Points/Screens/List/MainInterestPointViewController.h"
#include "Controls/Screens/NavigationBarConfit.h"
#include "Controls/Style/Palette.h"
#include "Platform/UI/ViewUtilities.h"

#include "Account/Services/LoginManager.h"
#include "Platform/Foundation/Localization.h"
#include "Points/Screens/List/NewCloudInterestPointViewController.h"
#include "Points/Screens/List/NewLocalInterestPointViewController.h"
#include "Points/Logic/List/LocalPointStoreActions.h"
#include "Points/Services/Store/KDInterestedPointManager.h"

MainInterestPointViewController::MainInterestPointViewController(QObject *parent) : platform::ViewController(parent) {}

MainInterestPointViewController::~MainInterestPointViewController() = default;

void MainInterestPointViewController::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    setTitle(KRLocalizedString(QStringLiteral("兴趣点")));
    platform::setBackgroundColor(view(), Palette::color(PaletteRole::Background));
    m_local = new NewLocalInterestPointViewController;
    if (auto store = KDInterestedPointManager::sharedStore())
        m_local->setCurrentDirectory(store->interestPointTopDirectory());
    addChildViewController(m_local);
    m_local->didMoveToParentViewController(this);
    place(m_local);
    m_current = m_local;
}

void MainInterestPointViewController::place(platform::ViewController *page)
{
    // Qt hides a widget when its parent is set, so show() has to follow; raise() then puts the
    // page above its siblings.
    page->view()->setParent(view());
    page->view()->setGeometry(NavigationBarConfit::contentRect(this));
    page->view()->show();
    page->view()->raise();
}

void MainInterestPointViewController::viewDidLayoutSubviews()
{
    // A hidden page is skipped here, because place() gives it the current rectangle when it is
    // next shown.
    if (m_current && m_current->isViewLoaded())
        m_current->view()->setGeometry(NavigationBarConfit::contentRect(this));
}

void MainInterestPointViewController::segmentControlValueChange(platform::SegmentedControl *control)
{
    const int index = control ? control->selectedSegmentIndex() : 0;
    showPage(index);
    // When nobody is logged in, showPage(1) returns with the local page still up, so the control
    // is put back to segment 0 to match it.
    if (control && m_current == m_local.data() && index != 0)
        control->setSelectedSegmentIndex(0);
}

void MainInterestPointViewController::showPage(int index)
{
    if (index == 1 && LocalPointStoreActions::currentUserId() == 0) {
        LoginManager::showUnLoggedAlertOpeningLogin();
        return;
    }
    platform::ViewController *next = nullptr;
    if (index == 1) {
        if (!m_cloud) {
            m_cloud = new NewCloudInterestPointViewController;
            addChildViewController(m_cloud);
            m_cloud->didMoveToParentViewController(this);
        }
        next = m_cloud;
    } else {
        next = m_local;
    }
    // Choosing the visible page again must not send it a second disappear and appear pair.
    if (!next || next == m_current)
        return;
    if (m_current) {
        m_current->beginAppearanceTransition(false, false);
        m_current->view()->hide();
        m_current->endAppearanceTransition();
    }
    next->beginAppearanceTransition(true, false);
    place(next);
    next->endAppearanceTransition();
    m_current = next;
    // Each page has its own assist object, so the navigation setup has to come from the page now
    // showing.
    if (next == m_cloud.data())
        m_cloud->assistObject()->setupNoramlNavi(false);
    else
        m_local->assistObject()->setupNoramlNavi(false);
}

void MainInterestPointViewController::filterButtonClick()
{
    if (auto *screen = dynamic_cast<UIInterestPointFilterScreen *>(m_current.data()))
        screen->filterButtonClick();
}

void MainInterestPointViewController::viewWillAppear(bool animated)
{
    platform::ViewController::viewWillAppear(animated);
    // Left open on purpose: viewDidAppear() ends this transition.
    if (m_current)
        m_current->beginAppearanceTransition(true, animated);
}

void MainInterestPointViewController::viewDidAppear(bool animated)
{
    platform::ViewController::viewDidAppear(animated);
    if (m_current)
        m_current->endAppearanceTransition();
}

void MainInterestPointViewController::viewWillDisappear(bool animated)
{
    platform::ViewController::viewWillDisappear(animated);
    if (m_current) {
        // Begun and ended in one go, since this class overrides no later disappearance call that
        // could end it.
        m_current->beginAppearanceTransition(false, animated);
        m_current->endAppearanceTransition();
    }
}
