/*
 * Shows one server-stored point and lets the user copy it to the device. The screen works from a
 * point id: loading the view builds the toolbar and the request object, then asks for the details,
 * and the reply fills the table or puts an empty state with a retry in its place. The sync action
 * splits by owner: another user's point is stored as a new local copy, while the user's own goes
 * through the downloader, whose callbacks restore the toolbar and tell the delegate. The local
 * store decides whether sync is offered at all.
 */
#include "Points/Screens/Detail/CloudPointDetailViewController.h"

#include "Points/Screens/Detail/LocalPointDetailViewController.h"

#include "Controls/Overlays/LoadingViewHUD.h"
#include "Controls/Overlays/TaskProgressView.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/NavigationController.h"
#include "Controls/Icons/Icons.h"
#include "Points/Services/Store/KDInterestedPointManager.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>

namespace {

using platform::keytext::text;

} // namespace

// Takes no point, so the caller has to set the id before the view loads, as pushForPoint does;
// viewDidLoad requests the details by that id.
CloudPointDetailViewController::CloudPointDetailViewController(QObject *parent)
    : BasicPoiDetailViewController(Cloud, parent)
{
}

CloudPointDetailViewController::CloudPointDetailViewController(const InterestPointDataPtr &point, qint8 ownerType,
                                                               CloudPointDetailViewControllerDelegate *delegate,
                                                               QObject *parent)
    : BasicPoiDetailViewController(Cloud, parent), m_ownerType(ownerType)
{
    setPointData(point);
    setDelegate(delegate);
    // A null point gives id 0, which isAlreadyLocal treats as not stored.
    m_pointId = point ? point->upLoadId() : 0;
}

CloudPointDetailViewController::~CloudPointDetailViewController() = default;

// Hands over only the id, not the point itself. The new screen therefore opens without point data
// and keeps its toolbar and right button hidden until the reply brings the details.
void CloudPointDetailViewController::pushForPoint(platform::NavigationController *navigation,
                                                  const InterestPointDataPtr &point,
                                                  CloudPointDetailViewControllerDelegate *delegate)
{
    if (!point || !navigation)
        return;
    auto *detail = new CloudPointDetailViewController;
    detail->setDelegate(delegate);
    detail->setPointId(point->upLoadId());
    navigation->pushViewController(detail, true);
}

CloudPointDetailViewControllerDelegate *CloudPointDetailViewController::delegate() const
{
    if (m_delegateObject.isNull() && m_delegate && dynamic_cast<QObject *>(m_delegate))
        return nullptr; // released
    return m_delegate;
}

void CloudPointDetailViewController::setDelegate(CloudPointDetailViewControllerDelegate *delegate)
{
    m_delegate = delegate;
    // A cross-cast from the delegate interface; it gives null for a delegate that is not a
    // QObject.
    m_delegateObject = dynamic_cast<QObject *>(delegate);
}

void CloudPointDetailViewController::viewDidLoad()
{
    BasicPoiDetailViewController::viewDidLoad();
    cusNavigationBar()->setDelegate(this);
    cusNavigationBar()->show();

    QPointer<CloudPointDetailViewController> self(this);
    // Turns a member function into a toolbar callback. The guarded pointer is checked at the tap,
    // so a callback that outlives the screen does nothing.
    auto act = [self](void (CloudPointDetailViewController::*fn)()) {
        return [self, fn] {
            if (self)
                (self->*fn)();
        };
    };
    m_toolBar = new PointDetailToolBar(
        {
            {text("地图查看"), QStringLiteral("interest_detail_map_nor"), act(&CloudPointDetailViewController::mapItemTapped)},
            {text("同步"), QStringLiteral("interest_detail_dl_nor"), act(&CloudPointDetailViewController::downLoadItemTapped)},
            {text("设为目的地"), QStringLiteral("interest_detail_dest_nor"), act(&CloudPointDetailViewController::destinationItemTapped)},
            {text("设为闹钟"), QStringLiteral("interest_detail_alarmClock"), act(&CloudPointDetailViewController::setCloudAlarmClockTapped)},
        },
        view());
    // For the sync item, disabled stands for already on the device, so that state gets its own
    // image and title.
    m_toolBar->setDisabledImage(DownloadItem, QStringLiteral("have_interest_detail_dl"));
    m_toolBar->setDisabledTitle(DownloadItem, text("已同步"));
    m_toolBar->setGeometry(0, view()->height() - PointDetailToolBar::kHeight, view()->width(), PointDetailToolBar::kHeight);

    // Has to exist before requestDetail below, which uses it without a check; the delegate is set
    // first so that the reply has a receiver.
    if (!m_interestPointAssistObject) {
        m_interestPointAssistObject = std::make_unique<InterestPointAssistObject>();
        m_interestPointAssistObject->setDelegate(this);
    }
    // Another user's point that came with the constructor shows its name at once; otherwise the
    // title waits for the reply.
    if (m_ownerType == OtherUsersPoint && pointData())
        setTitle(pointData()->name());
    // A point kept before is local at once, also for a tap before the reply.
    m_toolBar->setItemEnabled(DownloadItem, !isAlreadyLocal());
    requestDetail();
    m_toolBar->show();

    // Without a point the actions have nothing to work on, so they stay hidden until
    // getInterestPointDetailWithIdsFinished shows them again.
    if (!pointData()) {
        m_toolBar->hide();
        cusNavigationBar()->hiddenRightButtonOrNot(true);
    } else if (!pointData()->pictures().isEmpty()) {
        cusNavigationBar()->setBackgroundColorWithHasAttachment(true);
    }
}

void CloudPointDetailViewController::requestDetail()
{
    // Another user's point loads without the progress text. The reply handler stops the progress
    // in either case, because a retry from the empty state starts it for both kinds.
    if (m_ownerType != OtherUsersPoint)
        ViewProgress::startLoadingWithText(view(), text("获取详情"));
    m_interestPointAssistObject->getInterestPointDetailWithIds({m_pointId});
}

void CloudPointDetailViewController::getInterestPointDetailWithIdsFinished(InterestPointAssistObject &,
                                                                           const std::optional<InterestPointList> &points,
                                                                           const NetworkAssistResponse &response)
{
    if (!isViewLoaded())
        return; // the screen has gone; a reply never builds it again
    ViewProgress::stopLoading(view());
    if (response.error()) {
        // A deleted point is told apart from other errors because a reload cannot bring it back:
        // showEmptyState adds the reload button only for kFailedCode.
        if (response.error()->code() == kDeletedCode) {
            m_errCode = kDeletedCode;
            m_errMessage = text("该兴趣点已被删除!");
        } else {
            m_errCode = kFailedCode;
            m_errMessage = text("加载失败,请检查网络连接设置");
        }
        showEmptyState();
        return;
    }
    const InterestPointList list = points.value_or(InterestPointList());
    if (list.isEmpty() || !list.first())
        return; // nothing to show; the actions stay without a point
    hideEmptyState();
    setPointData(list.first());
    cusNavigationBar()->setTitle(pointData()->name());
    setupTableViewCellData();
    reloadData();
    m_toolBar->show();
    m_toolBar->raise();
    cusNavigationBar()->hiddenRightButtonOrNot(false);
    cusNavigationBar()->raise();
    // The reply may arrive after the user has tapped sync. The store may not hold the point yet,
    // so m_downloading keeps the item disabled and a second download from starting.
    m_toolBar->setItemEnabled(DownloadItem, !isAlreadyLocal() && !m_downloading);
    // Geocoding is only needed when the server sent no location text.
    if (pointData()->locationInfo().isEmpty())
        startReverseGeocoding();
}

void CloudPointDetailViewController::showEmptyState()
{
    if (!tableView())
        return;
    EmptyDataSetView *empty = EmptyDataSetView::showInView(tableView(), Icons::image(IconId::Sad, 80),
                                                           m_errMessage);
    if (!empty)
        return;
    // Here a tap on the empty state retries, so it takes touches instead of passing them on.
    empty->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    empty->installEventFilter(this);
    if (QLabel *title = empty->titleLabel()) {
        // Set as a font, not a style sheet, so the label is measured in the size it is drawn in.
        title->setFont(KitStyle::font(FontRole::Headline));
        // Given again after the font change and before the label's bottom edge is read to place
        // the button.
        empty->setTitle(m_errMessage);
    }
    // Repeated failures would otherwise stack buttons. deleteLater waits for the event loop, so a
    // button whose click is still being handled is not destroyed under it.
    if (m_reloadButton)
        m_reloadButton->deleteLater();
    m_reloadButton = nullptr;
    if (m_errCode == kFailedCode) {
        m_reloadButton = new QPushButton(text("重新加载"), empty);
        m_reloadButton->setFlat(true);
        // arg() fills the lowest-numbered marker first, not the leftmost: the font size goes to %1
        // and the colour to %2, although %2 stands first in the string.
        m_reloadButton->setStyleSheet(QStringLiteral("color: %2; font-size: %1; background: transparent; border: none;").arg(KitStyle::cssFontSize(FontRole::Title)).arg(Palette::css(PaletteRole::Brand)));
        // QRect::bottom() is y + height - 1, hence the + 1. A label at y 100 with height 20 gives
        // bottom 119 and below 120, so the button starts at 132; in a view 320 wide its x is (320
        // - 120) / 2 = 100.
        const int below = empty->titleLabel() ? empty->titleLabel()->geometry().bottom() + 1 : empty->height() / 2;
        m_reloadButton->setGeometry((empty->width() - 120) / 2, below + 12, 120, 32);
        QPointer<CloudPointDetailViewController> self(this);
        connect(m_reloadButton, &QPushButton::clicked, this, [self] {
            if (self)
                self->tapEmptyState();
        });
        m_reloadButton->show();
    }
}

void CloudPointDetailViewController::hideEmptyState()
{
    if (tableView())
        EmptyDataSetView::hideInView(tableView(), false);
    // The button is a child of the empty view, so only the pointer is dropped here.
    m_reloadButton = nullptr;
}

// Only a mouse release on the empty view counts as a retry, and it is consumed; everything else
// goes on to the base class.
bool CloudPointDetailViewController::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease && qobject_cast<EmptyDataSetView *>(watched)) {
        tapEmptyState();
        return true;
    }
    return BasicPoiDetailViewController::eventFilter(watched, event);
}

// Repeats the request with the same id. The empty state stays up until a reply with a point hides
// it.
void CloudPointDetailViewController::tapEmptyState()
{
    ViewProgress::startLoadingWithText(view(), text("获取详情"));
    m_interestPointAssistObject->getInterestPointDetailWithIds({m_pointId});
}

// Looks the point up by server id, then, for another user's point, by the id it was shared under.
// A kept copy of shared point 57 has upload id 0 and shared id 57, so only the second lookup can
// find that copy.
bool CloudPointDetailViewController::isAlreadyLocal() const
{
    if (m_pointId <= 0)
        return false;
    KDInterestedPointManager &store = KDInterestedPointManager::sharedManager();
    if (store.getInterestPointWithRemoteId(m_pointId))
        return true;
    return m_ownerType == OtherUsersPoint && store.getInterestPointKeptFromSharedId(m_pointId);
}

InterestPointDataPtr CloudPointDetailViewController::keptCopyOfOtherUsersPoint(const InterestPointData &shared)
{
    // The user's own new point: the sender's server record, backup state and authorship stay
    // with the sender, so the user's backup makes a point of its own. It remembers which shared
    // point it came from, so that point shows as local.
    InterestPointDataPtr copy = LocalPointDetailViewController::importCopyOf(shared);
    copy->setSharedPointId(shared.upLoadId());
    copy->setUpLoadId(0);
    copy->setIsSynced(false);
    copy->setIsKeptLocal(false);
    copy->setCreaterId(0);
    return copy;
}

void CloudPointDetailViewController::downLoadItemTapped()
{
    const InterestPointDataPtr point = pointData();
    if (!point)
        return;
    KDInterestedPointManager &store = KDInterestedPointManager::sharedManager();
    if (m_ownerType == OtherUsersPoint) {
        if (m_keptOtherUsersPoint || isAlreadyLocal()) {
            m_toolBar->setItemEnabled(DownloadItem, false);
            return; // kept already: one copy
        }
        InterestPointDataPtr copy = keptCopyOfOtherUsersPoint(*point);
        // If the details carried no server id, the id this screen was opened with takes its place,
        // so that isAlreadyLocal can find the copy later.
        if (copy->sharedPointId() <= 0)
            copy->setSharedPointId(m_pointId);
        // On failure the item stays enabled and the kept flag unset, so the user can tap again.
        if (!store.addInterestPoint(copy)) {
            ViewProgress::showMessage(view(), text("保存失败"));
            return;
        }
        m_keptOtherUsersPoint = true;
        m_toolBar->setItemEnabled(DownloadItem, false);
        // The delegate gets the shared point, not the new local copy.
        if (CloudPointDetailViewControllerDelegate *target = delegate())
            target->cloudPointDetailViewControllerDidDownloadOtherPersonSendToMeInterstPointInData(this, point);
        return;
    }
    if (store.getInterestPointWithRemoteId(m_pointId) != nullptr)
        return;
    m_toolBar->setNormalTitle(DownloadItem, text("正在下载"));
    m_toolBar->setItemEnabled(DownloadItem, false);
    // The point is stored before its files come: the download runs to its end.
    m_downloadTask = LongTask::create(text("正在下载"), TaskCancel::None);
    TaskProgressView::showInView(view(), m_downloadTask);
    if (!m_poiDownloader) {
        m_poiDownloader = std::make_unique<InterestPointDownloader>();
        m_poiDownloader->setDelegate(this);
    }
    // Set before the call, so that a callback arriving during downloadPoints is not overwritten
    // afterwards.
    m_downloading = true;
    m_poiDownloader->downloadPoints({point});
}

void CloudPointDetailViewController::interestPointDownloadingFinished(InterestPointDownloader &, const InterestPointDataPtr &)
{
    if (!isViewLoaded())
        return;
    m_downloading = false;
    if (m_downloadTask)
        m_downloadTask->finish();
    ViewProgress::showMessageWithStatus(view(), text("同步成功"), MessageStatus::Success);
    if (pointData())
        pointData()->setIsSynced(true);
    m_toolBar->setItemEnabled(DownloadItem, false);
    m_toolBar->setDisabledTitle(DownloadItem, text("已同步"));
    if (CloudPointDetailViewControllerDelegate *target = delegate())
        target->cloudPointDetailViewControllerDidSyncPointId(this, m_pointId);
}

// Undoes what the tap did to the toolbar, so the download can be tried again; the delegate is not
// told.
void CloudPointDetailViewController::interestPointDownloadingFailed(InterestPointDownloader &, const InterestPointDataPtr &)
{
    if (!isViewLoaded())
        return;
    m_downloading = false;
    if (m_downloadTask)
        m_downloadTask->finish(); // the message tells the failure
    ViewProgress::showMessage(view(), text("同步失败"));
    m_toolBar->setItemEnabled(DownloadItem, true);
    m_toolBar->setNormalTitle(DownloadItem, text("同步"));
}

void CloudPointDetailViewController::setCloudAlarmClockTapped()
{
    pushLocationAlarm();
}

void CloudPointDetailViewController::popBack()
{
    platform::NavigationController *navigation = navigationController();
    if (!navigation)
        return;
    // With a single screen on the stack there is nothing to pop to, so the whole navigation
    // controller is dismissed, through its presenter if it has one. With two or more, only the top
    // screen is popped.
    if (navigation->viewControllers().size() <= 1) {
        if (platform::ViewController *presenter = navigation->presentingViewController())
            presenter->dismissViewController(true);
        else
            navigation->dismissViewController(true);
        return;
    }
    navigation->popViewController(true);
}

void CloudPointDetailViewController::layoutBottomBars()
{
    // Layout may run before viewDidLoad has made the toolbar. Raising it keeps it above its
    // sibling views.
    if (m_toolBar) {
        m_toolBar->setGeometry(0, view()->height() - PointDetailToolBar::kHeight, view()->width(), PointDetailToolBar::kHeight);
        m_toolBar->raise();
    }
}
