/*
 * Hosts the local tracks, the cloud tracks and the albums as three child pages under one segmented
 * control, with one page visible at a time. loadView adds the children in segment order, so a
 * segment index is also an index into childViewControllers, and localPage counts on the local page
 * being first. segmentControlValueChange swaps the pages and asks for a login when a page other
 * than the first is chosen without one. Layout, appearance events and the filter button all follow
 * m_currentViewController. Once on screen, it may show a guide that offers automatic backup.
 */
#include "Tracks/Screens/List/NewMyTrackViewController.h"

#include "Controls/Navigation/NavigationControllerUtility.h"
#include "Controls/Overlays/GuideMainView.h"
#include "Controls/Overlays/LoadingViewHUD.h"
#include "Controls/Screens/NavigationBarConfit.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Account/Services/LoginManager.h"
#include "Core/Setting/SettingManager.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/SegmentedControl.h"
#include "Tracks/Services/Backup/TrackBackUpManager.h"
#include "Tracks/Screens/CloudViews/MyAlbumViewController.h"
#include "Tracks/Screens/CloudViews/NewCloudTrackViewController.h"
#include "Tracks/Screens/List/NewLocalTrackViewController.h"
#include "Tracks/Screens/TracksStyle.h"
#include "Tracks/Services/Store/TrackDataManager.h"

#include <QLabel>
#include <QPushButton>

namespace {

// Records that the guide has been shown, not that backup is on; that setting is kept by
// SettingManager.
const QString kTurnOnAutoBackup = QStringLiteral("turnOnAutoBackup");

} // namespace

NewMyTrackViewController::NewMyTrackViewController(QObject *parent) : platform::ViewController(parent) {}

// The guide may sit on the navigation controller's view, which can outlive this screen, so it has
// to be taken down here.
NewMyTrackViewController::~NewMyTrackViewController()
{
    if (m_guideView)
        m_guideView->removeFromfatherView();
}

// Takes the navigation controller from the screen being replaced, so nothing happens when that
// screen is null or on no stack.
void NewMyTrackViewController::popWithReplaceViewController(platform::ViewController *replaced)
{
    platform::NavigationController *navigation = replaced ? replaced->navigationController() : nullptr;
    if (!navigation)
        return;
    auto *screen = new NewMyTrackViewController;
    screen->setHidesBottomBarWhenPushed(true);
    NavigationControllerUtility::pushViewController(*navigation, screen, replaced, true);
}

// Returns null before loadView has added the pages.
NewLocalTrackViewController *NewMyTrackViewController::localPage() const
{
    const QList<platform::ViewController *> children = childViewControllers();
    return children.isEmpty() ? nullptr : qobject_cast<NewLocalTrackViewController *>(children.first());
}

void NewMyTrackViewController::loadView()
{
    platform::ViewController::loadView();
    m_segmentControl = new platform::SegmentedControl(
        {KRLocalizedString(QStringLiteral("本地")), KRLocalizedString(QStringLiteral("云端")), KRLocalizedString(QStringLiteral("专辑"))});
    // Integer arithmetic: 375 / 5 * 3 gives a width of 225.
    m_segmentControl->resize(375 / 5 * 3, 29);
    // Selected before the signal is connected, so this first choice does not run the page switch
    // while there are no children.
    m_segmentControl->setSelectedSegmentIndex(0);
    navigationItem()->setTitleView(m_segmentControl);
    QPointer<NewMyTrackViewController> self(this);
    connect(m_segmentControl, &platform::SegmentedControl::valueChanged, this, [self](int index) {
        if (self)
            self->segmentControlValueChange(index);
    });
    // The three pages must be added in the order of the captions above, as the switch looks them
    // up by segment index.
    auto *local = new NewLocalTrackViewController;
    addChildViewController(local);
    auto *cloud = new NewCloudTrackViewController;
    cloud->setStyle(platform::TableView::Style::Grouped);
    addChildViewController(cloud);
    addChildViewController(new MyAlbumViewController);
    for (platform::ViewController *child : childViewControllers())
        child->didMoveToParentViewController(this);
    // Without a store the local page gets no folder and the count is left as it was. A negative
    // count is raised to 0 first, because as an unsigned number -1 would look like a huge
    // collection and let the guide appear.
    if (auto store = TrackDataManager::manager()) {
        local->setCurrentDirectory(store->trackTopDirectory());
        // The guide is for users who already keep local tracks.
        m_trackCount = quint64(qMax<qint64>(0, store->numberOfLocalTracks()));
    }
    // The local page alone is put on screen here; the views of the other two are attached when
    // their segment is first chosen.
    local->view()->setParent(view());
    local->view()->setGeometry(NavigationBarConfit::contentRect(this));
    local->view()->show();
    m_currentViewController = local;
}

void NewMyTrackViewController::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    setTitle(KRLocalizedString(QStringLiteral("我的轨迹")));
    navigationItem()->setTitleView(m_segmentControl);
}

void NewMyTrackViewController::viewDidLayoutSubviews()
{
    // Asking whether the view is loaded first keeps a layout pass from being what creates it.
    if (m_currentViewController && m_currentViewController->isViewLoaded())
        m_currentViewController->view()->setGeometry(NavigationBarConfit::contentRect(this));
}

void NewMyTrackViewController::segmentControlValueChange(int index)
{
    const QList<platform::ViewController *> children = childViewControllers();
    if (index < 0 || index >= children.size())
        return;
    // User id 0 means nobody is logged in. The cloud and album segments then lead to the login
    // prompt, and the control is set back to the local segment.
    if (index > 0 && TrackBackUpManager::loggedInUserId() == 0) {
        tryLogin();
        m_segmentControl->setSelectedSegmentIndex(0);
        return;
    }
    platform::ViewController *next = children.at(index);
    if (next == m_currentViewController) {
        updateFilterButton();
        return;
    }
    platform::ViewController *previous = m_currentViewController;
    if (previous) {
        // The old page is hidden between the two halves of its transition, so it receives a
        // matched pair of disappearance events. Its view keeps its parent and is merely hidden,
        // ready to be shown again.
        previous->beginAppearanceTransition(false, false);
        previous->view()->hide();
        previous->endAppearanceTransition();
    }
    next->beginAppearanceTransition(true, false);
    next->view()->setParent(view());
    next->view()->setGeometry(NavigationBarConfit::contentRect(this));
    next->view()->show();
    next->endAppearanceTransition();
    // Must be set before updateFilterButton, which picks the button from the current page.
    m_currentViewController = next;
    updateFilterButton();
}

void NewMyTrackViewController::updateFilterButton()
{
    // Segment 2 is the albums, which have no filter; clearing the item removes the button left by
    // the page before.
    if (m_segmentControl->selectedSegmentIndex() == 2) {
        navigationItem()->setRightBarButtonItem(nullptr);
        return;
    }
    if (auto *local = qobject_cast<NewLocalTrackViewController *>(m_currentViewController.data()))
        local->showFilterButton();
    else if (auto *cloud = qobject_cast<NewCloudTrackViewController *>(m_currentViewController.data()))
        cloud->showFilterButton();
    else
        navigationItem()->setRightBarButtonItem(nullptr);
}

// Passes the tap to the visible page; on the albums it does nothing.
void NewMyTrackViewController::filterButtonClick()
{
    if (auto *local = qobject_cast<NewLocalTrackViewController *>(m_currentViewController.data()))
        local->filterButtonClick();
    else if (auto *cloud = qobject_cast<NewCloudTrackViewController *>(m_currentViewController.data()))
        cloud->filterButtonClick();
}

void NewMyTrackViewController::tryLogin()
{
    LoginManager::showUnLoggedAlertOpeningLogin();
}

void NewMyTrackViewController::viewWillAppear(bool animated)
{
    platform::ViewController::viewWillAppear(animated);
    // Starts the visible page's transition, which viewDidAppear completes. The two calls must stay
    // paired.
    if (m_currentViewController)
        m_currentViewController->beginAppearanceTransition(true, animated);
}

void NewMyTrackViewController::viewDidAppear(bool animated)
{
    platform::ViewController::viewDidAppear(animated);
    if (m_currentViewController)
        m_currentViewController->endAppearanceTransition();
    showGuide();
}

void NewMyTrackViewController::viewWillDisappear(bool animated)
{
    platform::ViewController::viewWillDisappear(animated);
    if (m_guideView)
        m_guideView->removeFromfatherView();
    if (m_currentViewController) {
        // Both halves are sent here, so the page has had its full disappearance by the time this
        // method returns.
        m_currentViewController->beginAppearanceTransition(false, animated);
        m_currentViewController->endAppearanceTransition();
    }
}

void NewMyTrackViewController::showGuide()
{
    platform::UserDefaults &defaults = platform::UserDefaults::standardUserDefaults();
    // Three reasons to stay quiet: the guide was shown before, loadView counted no local tracks,
    // or automatic backup is already on.
    if (defaults.boolForKey(kTurnOnAutoBackup) || m_trackCount == 0 || SettingManager::defaultManager().trackAutoBackup())
        return;
    // The navigation controller's view is preferred, so that the guide covers the bar as well as
    // the page.
    QWidget *father = navigationController() ? navigationController()->view() : view();
    auto *guide = new GuideMainView;
    guide->setFatherView(father);
    guide->setDispearWhenTapGuideImageView(true);
    m_guideView = guide;
    const int w = father->width();
    const int h = father->height();
    auto *label = new QLabel(KRLocalizedString(QStringLiteral("开启轨迹自动备份功能，在WIFI环境下，自动将你记录的轨迹及附件备份到云端。")));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color: white; font-size: %1; background: transparent;").arg(KitStyle::cssFontSize(FontRole::Title)));
    // Centres a 90 high label with 15 at each side: on a 375 by 667 view it starts at y 288 and is
    // 345 wide.
    guide->addShowView(label, QRect(15, (h - 90) / 2, w - 30, 90));
    auto *button = new QPushButton(KRLocalizedString(QStringLiteral("立即开启")));
    // arg fills the lowest-numbered marker first, so the font size goes to %1 and the colour to
    // %2, although %2 stands earlier in the text.
    button->setStyleSheet(QStringLiteral("QPushButton { color: white; background: %2; border-radius: 5px; font-size: %1; }").arg(KitStyle::cssFontSize(FontRole::Title)).arg(Palette::css(TracksStyle::searchTip())));
    QPointer<NewMyTrackViewController> self(this);
    connect(button, &QPushButton::clicked, this, [self] {
        if (self)
            self->turnOnAutoBackupButtonTapped();
    });
    guide->addShowView(button, QRect(w / 3, h - 60, w / 3, 40));
    auto *later = new QLabel(KRLocalizedString(QStringLiteral("以后再说")));
    later->setStyleSheet(QStringLiteral("color: white; font-size: %1; background: transparent;").arg(KitStyle::cssFontSize(FontRole::Text)));
    // Starts 5 to the right of the button: at a width of 375 the button spans 125 to 250 and this
    // label begins at 255.
    guide->addShowView(later, QRect(w / 3 + w / 3 + 5, h - 50, 80, 30));
    guide->showGuideView();
    // Written as soon as the guide is up, so it does not come back however the user closes it.
    defaults.setBool(true, kTurnOnAutoBackup);
}

void NewMyTrackViewController::turnOnAutoBackupButtonTapped()
{
    if (m_guideView)
        m_guideView->removeFromfatherView();
    if (TrackBackUpManager::loggedInUserId() == 0)
        tryLogin();
    // The setting is stored whether or not a user is logged in; without one, the login prompt is
    // requested first.
    SettingManager::defaultManager().setTrackAutoBackup(true);
}
