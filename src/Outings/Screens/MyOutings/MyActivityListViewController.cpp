/*
 * Hosts outing lists as pages under a tab row, once for the signed-in user and once for another
 * customer. switchViewControllers creates the pages on first use and hands back the same ones
 * later, so a page keeps its state between switches. Each event that can load or move a page first
 * runs the base class and then keepPageInsets, which puts back a changed top inset. The user's own
 * screen also starts publishing, returns to the root on sign-out and chooses where back lands.
 */
#include "Outings/Screens/MyOutings/MyActivityListViewController.h"

#include "Base/Text/TextSizing.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/Palette.h"
#include "Account/Services/AccountManager.h"
#include "Account/Services/UserAccountHttpHelper.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Account/AccountRoutes.h"
#include "Outings/OutingsRoutes.h"
#include "Outings/Screens/Members/PublishedActivityList.h"
#include "Outings/Screens/Publish/PublishActivitySettingActivityInfoTableViewController.h"
#include "Outings/Screens/Share/ActivityShareViewController.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

using platform::keytext::text;

// Pages start below the tab row: a list that insets itself below the navigation bar, as it
// does when pushed alone, would leave a gap showing its pull-to-refresh picture.
void keepPageInset(platform::ViewController *page, float offset)
{
    // The cast gives null for a missing page or one that is not a table, and both are skipped.
    // Asking isViewLoaded first avoids touching the table of a page not opened yet. The offset is
    // compared because this runs on every layout pass: without that test each pass would scroll
    // the list back to its top.
    auto *table = qobject_cast<UIBaseTableViewController *>(page);
    if (table && table->isViewLoaded() && table->navigationHeightOffset() != offset) {
        table->setNavigationHeightOffset(offset);
        // The top of a list inset by the offset lies at minus that offset, so the list is moved
        // there along with the new inset.
        table->tableView()->setContentOffset(QPointF(0, -offset), false);
    }
}

} // namespace

// ---- my outings

MyActivityListViewController::MyActivityListViewController(QObject *parent)
    : KorvaSwitchingViewController(parent)
{
}

MyActivityListViewController::~MyActivityListViewController()
{
    // Pairs with the addObserver call in viewDidLoad, so the notification centre keeps no entry
    // for a destroyed screen.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

void MyActivityListViewController::viewDidLoad()
{
    KorvaSwitchingViewController::viewDidLoad();
    setTitle(text("活动约伴"));
    QPointer<MyActivityListViewController> self(this);
    navigationItem()->setRightBarButtonItem(new platform::BarButtonItem(
        Icons::image(IconId::Add, 24, PaletteRole::OnBrand), platform::BarButtonItem::Style::Plain,
        [self](platform::BarButtonItem *) {
            if (self)
                self->creatActivity();
        },
        this));
    // The navigation controller is looked up when the sign-out arrives, as the screen may have
    // left the stack by then.
    platform::NotificationCenter::defaultCenter().addObserver(this, kSignOutTriggedNote, nullptr,
                                                              [self](const platform::Notification &) {
                                                                  if (self && self->navigationController())
                                                                      self->navigationController()->popToRootViewController(true);
                                                              });
}

void MyActivityListViewController::segmentedControlChangedValue(SegmentedTabControl *control)
{
    // The base class switches first; a page it loads on the way can then be corrected in the same
    // call.
    KorvaSwitchingViewController::segmentedControlChangedValue(control);
    keepPageInsets();
}

void MyActivityListViewController::scrollViewDidEndDecelerating(platform::ScrollView *scrollView)
{
    KorvaSwitchingViewController::scrollViewDidEndDecelerating(scrollView);
    keepPageInsets();
}

void MyActivityListViewController::scrollViewDidEndDragging(platform::ScrollView *scrollView, bool willDecelerate)
{
    // Runs at the end of the drag even if the pages go on sliding; scrollViewDidEndDecelerating
    // then checks again.
    KorvaSwitchingViewController::scrollViewDidEndDragging(scrollView, willDecelerate);
    keepPageInsets();
}

void MyActivityListViewController::viewWillAppear(bool animated)
{
    KorvaSwitchingViewController::viewWillAppear(animated);
    keepPageInsets();
}

void MyActivityListViewController::viewDidLayoutSubviews()
{
    KorvaSwitchingViewController::viewDidLayoutSubviews();
    keepPageInsets();
}

void MyActivityListViewController::keepPageInsets()
{
    // The pages start below the tab row already, so their inset is 0. The third page may be null,
    // which keepPageInset accepts.
    keepPageInset(m_publishVC, 0);
    keepPageInset(m_signedActivityVC, 0);
}

QList<platform::ViewController *> MyActivityListViewController::switchViewControllers()
{
    // Pages are children of this screen and go with it. The members are tested one by one, so a
    // page that was destroyed is made again without replacing the others.
    if (!m_applyVC) {
        m_applyVC = new ApplyForJoinActivityListViewController(this);
        m_applyVC->setTitle(text("我参加的约伴"));
    }
    if (!m_publishVC) {
        m_publishVC = new PublishedActivityListViewController(this);
        m_publishVC->setTitle(text("我发布的约伴"));
    }
    if (!m_signedActivityVC) {
        // The route may return no page. The screen then shows two tabs, and the next call asks
        // again. A page that does come is made elsewhere, so it is given this screen as parent
        // here.
        m_signedActivityVC = OutingsRoutes::shared().makeMyEventsPage();
        if (m_signedActivityVC) {
            m_signedActivityVC->setParent(this);
            m_signedActivityVC->setTitle(text("签到的活动"));
        }
    }
    if (!m_signedActivityVC)
        return {m_applyVC.data(), m_publishVC.data()};
    return {m_applyVC.data(), m_publishVC.data(), m_signedActivityVC.data()};
}

void MyActivityListViewController::creatActivity()
{
    const auto user = AccountManager::loggedInUserInfo();
    // Publishing needs a user, a phone number and a phoneVerification of exactly 2. A user with a
    // number but another value goes to the binding screen with that number; with no user the
    // number passed is empty.
    if (user && !user->phone.isEmpty() && user->phoneVerification == 2) {
        OutingsRoutes::shared().openOutingPublishing(this);
        return;
    }
    // Binding ends later, perhaps after this screen has closed, so the callback checks the guarded
    // pointer before using the view.
    QPointer<MyActivityListViewController> self(this);
    AccountRoutes::shared().openPhoneBinding(
        this, user ? user->phone : QString(),
        text("发布活动需要绑定手机，请在下方输入您的手机号码，我们将给您发送6位验证码。"), [self](bool bound) {
            // Binding confirms only; the form opens on the next tap.
            if (self && bound)
                ViewProgress::showMessage(self->view(), text("手机号码绑定成功"));
        });
}

bool MyActivityListViewController::navigationControllerShouldPopBack()
{
    // The method pops by itself and returns false on every path, so its caller is not asked for a
    // second pop.
    platform::NavigationController *navigation = navigationController();
    if (!navigation)
        return false;
    const QList<platform::ViewController *> stack = navigation->viewControllers();
    // The index is -1 when this screen is not in the stack; the checks for at least 1 keep the
    // lookup below it in range.
    const qsizetype at = stack.indexOf(this);
    // Skip the publish form, or the share screen and the form under it, when the stack holds
    // the screen to land on; a shorter stack lands on its root instead of popping past it.
    qsizetype skip = 1;
    // With root, list, form and this screen, the index is 3 and skip 2, so back lands on the list
    // at 1. With the share screen above the form, the index is 4 and skip 3, which lands on the
    // same list.
    if (at >= 1 && qobject_cast<PublishActivitySettingActivityInfoTableViewController *>(stack[at - 1]))
        skip = 2;
    else if (at >= 1 && qobject_cast<ActivityShareViewController *>(stack[at - 1]))
        skip = 3;
    if (at < 0 || skip == 1) {
        navigation->popViewController(true);
    } else if (at - skip >= 0) {
        // If the form is the root and this screen sits at 1, the target would be -1, so the root
        // is used instead.
        navigation->popToViewController(stack[at - skip], true);
    } else {
        navigation->popToRootViewController(true);
    }
    return false;
}

// ---- another user's outings

QXCustomerActivityViewController::QXCustomerActivityViewController(qint64 customerId, PageMaker pageMaker, QObject *parent)
    : KorvaSwitchingViewController(parent)
    , m_customerId(customerId)
    , m_pageMaker(std::move(pageMaker))
{
}

void QXCustomerActivityViewController::viewDidLoad()
{
    KorvaSwitchingViewController::viewDidLoad();
    setTitle(text("Ta的活动"));
}

void QXCustomerActivityViewController::segmentedControlChangedValue(SegmentedTabControl *control)
{
    KorvaSwitchingViewController::segmentedControlChangedValue(control);
    keepPageInsets();
}

void QXCustomerActivityViewController::scrollViewDidEndDecelerating(platform::ScrollView *scrollView)
{
    KorvaSwitchingViewController::scrollViewDidEndDecelerating(scrollView);
    keepPageInsets();
}

void QXCustomerActivityViewController::scrollViewDidEndDragging(platform::ScrollView *scrollView, bool willDecelerate)
{
    KorvaSwitchingViewController::scrollViewDidEndDragging(scrollView, willDecelerate);
    keepPageInsets();
}

void QXCustomerActivityViewController::viewWillAppear(bool animated)
{
    KorvaSwitchingViewController::viewWillAppear(animated);
    keepPageInsets();
}

void QXCustomerActivityViewController::viewDidLayoutSubviews()
{
    KorvaSwitchingViewController::viewDidLayoutSubviews();
    keepPageInsets();
}

void QXCustomerActivityViewController::keepPageInsets()
{
    // These pages need kPageTopOffset where the user's own lists use 0; makePage sets the same
    // value, so the two must stay in step.
    keepPageInset(m_joinedVC, kPageTopOffset);
    keepPageInset(m_applyVC, kPageTopOffset);
}

platform::ViewController *QXCustomerActivityViewController::makePage(int pageType, const QString &title)
{
    // The maker may be unset or return null. A blank controller then fills the place, so the
    // screen keeps both tabs.
    platform::ViewController *page = m_pageMaker ? m_pageMaker(m_customerId, pageType) : nullptr;
    if (!page)
        page = new platform::ViewController;
    page->setParent(this);
    page->setTitle(title);
    // Setting the offset at creation means keepPageInset has nothing to correct, and no scroll to
    // reset, unless the page changes it later.
    if (auto *table = qobject_cast<UIBaseTableViewController *>(page))
        table->setNavigationHeightOffset(kPageTopOffset);
    return page;
}

QList<platform::ViewController *> QXCustomerActivityViewController::switchViewControllers()
{
    if (!m_joinedVC)
        m_joinedVC = makePage(kJoinedPageType, text("参加的活动"));
    // Here m_applyVC holds the published list, unlike the member of the same name in
    // MyActivityListViewController, which holds the outings joined.
    if (!m_applyVC)
        m_applyVC = makePage(kPublishedPageType, text("发布的活动"));
    return {m_joinedVC.data(), m_applyVC.data()};
}
