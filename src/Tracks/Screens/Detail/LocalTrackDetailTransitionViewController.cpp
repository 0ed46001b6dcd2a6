/*
 * Holds the pages of one stored track side by side in a scroll view under a segmented switch, and
 * runs the actions of a floating menu on that track. viewDidLoad gathers the pages and hands them
 * the track; taps on the switch and swipes both end in m_currentPage. A chosen menu row leads to a
 * handler that reads trackData() and, where the track would change, first asks m_logic for leave.
 * A repaired or edited track comes back through applyTrackData, which gives the new object to the
 * pages. Callbacks that can fire late hold the container by QPointer and check it first.
 */
#include "Tracks/Screens/Detail/LocalTrackDetailTransitionViewController.h"

#include "Base/Dates/DateUtility.h"
#include "Controls/Alerts/ConfirmViews.h"
#include "Controls/Alerts/QXAlertView.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Menus/LYTActionSheet.h"
#include "Base/Tasks/LongTask.h"
#include "Controls/Overlays/TaskProgressView.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Account/Services/AccountManager.h"
#include "Map/Services/Data/KRMapViewData.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Navigation/Services/Engine/NavigationManager.h"
#include "Navigation/Services/Geocoding/BatchAddressParseHelper.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/SegmentedControl.h"
#include "Platform/UI/TableViewCell.h"
#include "Platform/UI/ViewUtilities.h"
#include "Platform/UI/Window.h"
#include "Map/MapRoutes.h"
#include "Points/PointsRoutes.h"
#include "Share/ShareRoutes.h"
#include "Core/Files/LocalFileManager.h"
#include "Tracks/Services/Cloud/TrackAssistObject.h"
#include "Tracks/Screens/Detail/LocalTrackInfoViewController.h"
#include "Tracks/Screens/Detail/SplitTrackViewController.h"
#include "Tracks/Screens/Detail/TrackDetailIcons.h"
#include "Tracks/Services/Detail/TrackDetailNotifications.h"
#include "Tracks/Screens/Detail/TrackMergeHelper.h"
#include "Tracks/Screens/Edit/TrackDetailEditActions.h"
#include "Tracks/Screens/Export/ShareTrackFileViewController.h"
#include "Tracks/Screens/Export/TrackExportImageHelper.h"
#include "Tracks/Logic/List/LocalTrackStoreActions.h"
#include "Tracks/Screens/Recording/TrackContinueRecordHelper.h"
#include "Tracks/Services/Store/TrackDataManager.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>

#include <cmath>
#include <memory>

namespace {

constexpr int kPageCount = TrackDetailPages::kCount;

using platform::keytext::text;

// Removes the cloud copy of a deleted track. It outlives the screen that asked (the screen
// pops right away) and says when the server refused.
class CloudTrackDeleter : public QObject, public TrackAssistObjectDelegate
{
public:
    // The application is the parent because the code that creates this object drops the pointer at
    // once. The request starts right here, so creating the object is all a caller does.
    explicit CloudTrackDeleter(qint64 trackId)
        : QObject(QCoreApplication::instance())
        , m_assist(std::make_unique<TrackAssistObject>(this))
    {
        m_assist->deleteTracks({trackId});
    }

    void deleteTracksResponse(TrackAssistObject &, const NetworkAssistResponse &response) override
    {
        if (!response.isSuccess()) {
            if (QWidget *window = platform::Window::keyWindow())
                ViewProgress::showMessageWithStatus(window, text("云端轨迹删除失败"), MessageStatus::Error);
        }
        // The reply arrives through m_assist, which this object owns. A plain delete would destroy
        // the helper while its callback is still running, so the removal waits for the event loop.
        deleteLater();
    }

private:
    std::unique_ptr<TrackAssistObject> m_assist;
};

// The shared instances the container's rules work on.
LocalTrackDetailMenuLogic::Services localTrackMenuServices()
{
    // The menu rules reach the shared managers through these functions alone. The lambdas look
    // their manager up at each call, so the rules see the current login, navigation state and map
    // source and not those from the time the screen was made.
    LocalTrackDetailMenuLogic::Services services;
    services.openStore = [] { return TrackDataManager::manager(); };
    services.isBusy = &LocalTrackStoreActions::isBusy;
    services.removeTrack = &LocalTrackStoreActions::deleteTrack;
    services.removeFromCommonOverlays = &KRMapViewData::removeTracksFromCommonOverlaysByCreateId;
    services.deleteCloudCopy = [](qint64 trackId) { new CloudTrackDeleter(trackId); };
    services.parseAddresses = [](const KorvaTrackInfoPtr &info) {
        BatchAddressParseHelper::shareBatchAddressParseHelper().batchParseWithTrackInfo(info, {});
    };
    services.navigationStatus = [] { return NavigationManager::sharedManager().status(); };
    services.navigatedTrack = [] { return NavigationManager::sharedManager().localNavigationTrack(); };
    // Gives null when nobody is logged in, so a rule that uses the account has to allow for that.
    services.loggedInUser = [] { return AccountManager::hasLoggedIn() ? AccountManager::loggedInUserInfo() : nullptr; };
    services.mainMapSource = [] { return KRMapViewData::sharedInstance().mapSource(); };
    services.announceChange = [](const KorvaTrackInfoPtr &info) {
        platform::NotificationCenter::defaultCenter().post(TrackDataHasBeenChangeNote{info});
    };
    return services;
}

} // namespace

// ---- container ------------------------------------------------------------------------------

LocalTrackDetailTransitionViewController::LocalTrackDetailTransitionViewController(QObject *parent)
    : KorvaViewController(parent)
    , m_pages(this, TrackDetailPages::Placement::AllAtOnce)
    , m_logic(localTrackMenuServices())
{
    setHidesBottomBarWhenPushed(true);
}

// The scroll view, the menu and the track page each hold this object as their delegate and may
// outlive it, so they are detached here to keep them from calling a destroyed container. The track
// page is detached only if it still points here, since another object may have become its delegate
// meanwhile.
LocalTrackDetailTransitionViewController::~LocalTrackDetailTransitionViewController()
{
    if (platform::ScrollView *content = m_pages.contentView())
        content->setDelegate(nullptr);
    if (m_menuView)
        m_menuView->setDelegate(nullptr);
    if (m_trackDetailVC && m_trackDetailVC->delegate() == this)
        m_trackDetailVC->setDelegate(nullptr);
}

// Takes over the page's delegate role, its track and the track's name as title. A null page clears
// the pointer but keeps the last known track, which trackData() then goes on returning.
void LocalTrackDetailTransitionViewController::setTrackDetailVC(NewLocalTrackDetailViewController *page)
{
    m_trackDetailVC = page;
    if (page) {
        page->setDelegate(this);
        m_trackData = page->trackData();
        if (m_trackData && m_trackData->trackInfo())
            setTitle(m_trackData->trackInfo()->trackName());
    }
}

// The track page has the first word: when it holds a track, that one replaces the stored pointer
// on each call. The stored pointer serves only when the page is gone or has no track, so a new
// track must reach the page too, not just m_trackData.
KorvaTrackDataPtr LocalTrackDetailTransitionViewController::trackData()
{
    if (m_trackDetailVC && m_trackDetailVC->trackData())
        m_trackData = m_trackDetailVC->trackData();
    return m_trackData;
}

void LocalTrackDetailTransitionViewController::viewDidLoad()
{
    KorvaViewController::viewDidLoad();
    platform::setBackgroundColor(view(), Palette::color(PaletteRole::Background));
    // A page supplied before loading is kept. This has to come before the other pages are filled,
    // because trackData() reads from it.
    if (!m_trackDetailVC)
        setTrackDetailVC(new NewLocalTrackDetailViewController);
    m_infoVC = new LocalTrackInfoViewController;
    m_infoVC->setIsOpenKmlOrGpx(m_isOpenKmlOrGpx);
    m_infoVC->setTrackData(trackData());
    QPointer<LocalTrackDetailTransitionViewController> self(this);
    m_markVC = PointsRoutes::shared().makeTrackMarksPage(false, [self] {
        if (self)
            self->updateMap();
    });
    // The route may give no mark page. Its place is then passed on as null, and the code that uses
    // m_markVC checks for that.
    if (m_markVC)
        m_markVC->setTrackData(trackData());
    m_pages.adopt(m_trackDetailVC, m_infoVC, m_markVC ? m_markVC->pageViewController() : nullptr);
    // Every page is laid at once: the info and mark pages have the track from the start.
    m_pages.makeContentView(this);
    viewDidLayoutSubviews();
    setupNav();
}

void LocalTrackDetailTransitionViewController::setupNav()
{
    QPointer<LocalTrackDetailTransitionViewController> self(this);
    m_segmentControl = m_pages.makeSwitch(180, [self](int index) {
        if (self)
            self->segmentControlValueChange(index);
    });
    navigationItem()->setTitleView(m_segmentControl);
    // Read once while the view loads, so the flag must be set before that. A track from an opened
    // file gets no menu button and so none of the actions behind it.
    if (!m_isOpenKmlOrGpx) {
        auto *more = new platform::BarButtonItem(Icons::image(IconId::More, 24, PaletteRole::OnBrand),
                                                 platform::BarButtonItem::Style::Plain,
                                                 [self](platform::BarButtonItem *) {
                                                     if (self)
                                                         self->moreActionBtnClick();
                                                 });
        navigationItem()->setRightBarButtonItem(more);
    }
}

void LocalTrackDetailTransitionViewController::viewDidLayoutSubviews()
{
    m_pages.layout(m_currentPage);
}

void LocalTrackDetailTransitionViewController::segmentControlValueChange(int index)
{
    // Without the track's data there is nothing to show on the other pages yet.
    if (index != 0 && !trackData()) {
        // The switch already stands on the tapped segment, so it is put back to match the page
        // still in view.
        if (m_segmentControl)
            m_segmentControl->setSelectedSegmentIndex(0);
        return;
    }
    showPage(index);
}

// Jumps to a page from code or from the switch. An index outside the pages is ignored. The switch
// is brought into line even when the page is already showing, but then the method stops, so that
// page gets no second round of appearance calls.
void LocalTrackDetailTransitionViewController::showPage(int index)
{
    if (index < 0 || index >= kPageCount)
        return;
    if (m_segmentControl && m_segmentControl->selectedSegmentIndex() != index)
        m_segmentControl->setSelectedSegmentIndex(index);
    if (index == m_currentPage)
        return;
    platform::ViewController *previous = m_pages.page(m_currentPage);
    platform::ViewController *next = m_pages.page(index);
    if (previous) {
        // The jump is not animated, so begin and end follow each other directly. The old page is
        // told it is leaving before m_currentPage moves on, and the new one is told it appears
        // only once the content stands at its place.
        previous->beginAppearanceTransition(false, false);
        previous->endAppearanceTransition();
    }
    m_currentPage = index;
    // Pages lie side by side at the width of the scroll view: with a width of 390, page 2 starts
    // at 780.
    if (platform::ScrollView *content = m_pages.contentView())
        content->setContentOffset(QPointF(content->width() * index, 0), false);
    if (next) {
        next->beginAppearanceTransition(true, false);
        next->endAppearanceTransition();
    }
}

// After a swipe the content already stands at the page, so only the switch and the stored index
// have to follow.
void LocalTrackDetailTransitionViewController::pageReached(int index)
{
    if (m_segmentControl)
        m_segmentControl->setSelectedSegmentIndex(index);
    m_currentPage = index;
}

void LocalTrackDetailTransitionViewController::scrollViewDidEndDecelerating(platform::ScrollView *scrollView)
{
    // The width check avoids dividing by zero before the first layout. Rounding picks the nearest
    // page: an offset of 779.6 at a width of 390 gives 1.999 and so page 2, where cutting off the
    // fraction would give 1.
    if (scrollView->width() > 0)
        pageReached(int(std::lround(scrollView->contentOffset().x() / scrollView->width())));
}

void LocalTrackDetailTransitionViewController::scrollViewDidEndScrollingAnimation(platform::ScrollView *scrollView)
{
    scrollViewDidEndDecelerating(scrollView);
}

// ---- menu -----------------------------------------------------------------------------------

QList<FloatingMenuItem> LocalTrackDetailTransitionViewController::menuItems()
{
    // The position of a row is its menu id, so the rows must stand in the order of the Menu values
    // that didSelecteIndex switches on. The loop below runs up to and including MenuDelete; a new
    // value before it needs a row at the same place, or later titles slip to the wrong action.
    struct Row { const char *title, *icon; };
    static const Row rows[] = {
        {"分享", "shareIcon"},
        {"导出轨迹文件", "markPointSaveAsInterest_mark"},
        {"添加标注点", "addMarkIcon"},
        {"离线地图", "new_trackDownLoadOfflineMap"},
        {"续航", "continueNav"},
        {"海拔纠偏", "icon_altitude_correct"},
        {"轨迹拆分", "trackSeparateIcon"},
        {"轨迹合并", "trackMergeIcon"},
        {"调整起终点", "changeStartEndIcon"},
        {"导出全部图片", "new_trackExportAllImage"},
        {"存为兴趣点", "markPointSaveAsInterest_mark"},
        {"修复轨迹", "new_track_fix"},
        {"删除", "delete"},
    };
    QList<FloatingMenuItem> items;
    for (int i = 0; i <= MenuDelete; ++i) {
        FloatingMenuItem item(QVariantMap{{QStringLiteral("title"), text(rows[i].title)},
                                          {QStringLiteral("icon"), QString::fromLatin1(rows[i].icon)}});
        // The pictures are this screen's, not the kit's.
        item.image = trackIconOnWhite(item.icon);
        item.menuId = i;
        items.append(item);
    }
    return items;
}

void LocalTrackDetailTransitionViewController::moreActionBtnClick()
{
    // The button toggles the menu.
    if (m_menuView && m_menuView->isVisible()) {
        m_menuView->hideAnimated(true);
        return;
    }
    auto *menu = new FloatingMenuView;
    menu->setMenuItems(menuItems());
    // A view lower than 500 shows at most 6 rows at a time, a taller one 10.
    menu->setMaxDisplayCount(view()->height() < 500 ? 6 : 10);
    menu->setPercentOfTriangle(0.83f);
    menu->setMenuWidth(190);
    QFont font = menu->textFont();
    font.setPixelSize(KitStyle::fontSize(FontRole::Title));
    menu->setTextFont(font);
    menu->setDelegate(this);
    m_menuView = menu;
    // The x position is counted back from the right edge and goes with the menu width of 190 set
    // above: in a view 390 wide it is 195. Change the two together.
    menu->showInView(view(), QPointF(view()->width() - 195, 69));
}

// The index is checked against a freshly built list, so a value outside the rows or a disabled row
// does nothing. After that it is compared directly with the Menu values.
void LocalTrackDetailTransitionViewController::didSelecteIndex(FloatingMenuView *, qint64 index)
{
    const QList<FloatingMenuItem> items = menuItems();
    if (index < 0 || index >= items.size() || !items.at(index).enabled)
        return;
    switch (index) {
    case MenuShare:
        shareMyTrack();
        break;
    case MenuExportFile:
        exportTrackFile();
        break;
    case MenuOffline:
        offlineButtonTapped();
        break;
    case MenuContinue:
        continueTrack();
        break;
    case MenuSplit:
        splitTrack();
        break;
    case MenuMerge:
        mergeTrack();
        break;
    case MenuExportImages:
        exportImages();
        break;
    case MenuRepair:
        repairTrack();
        break;
    case MenuAddMarks:
    case MenuTrim:
    case MenuAltitude:
    case MenuSaveAsInterest:
        // Marks and trimming rewrite the track in place. Correcting altitudes asks the user
        // itself and keeps the track until confirmed; saving marks as points leaves it as it is.
        if ((index == MenuAddMarks || index == MenuTrim) && !canEditTrack())
            break;
        // There may be no edit actions for this screen, in which case the choice has no effect.
        if (TrackDetailEditActions *actions = TrackDetailEditActions::forScreen(this)) {
            QPointer<LocalTrackDetailTransitionViewController> self(this);
            actions->onTrackChanged = [self](const KorvaTrackDataPtr &data) {
                if (self)
                    self->applyTrackData(data);
            };
            // The menu index is cast straight to an Action, so the four values handled here must
            // have the same numbers in both enums.
            actions->open(TrackDetailEditActions::Action(index), trackData());
        }
        break;
    case MenuDelete:
        deleteTheTrack();
        break;
    default:
        break;
    }
}

// Turns a refusal into a yes or no and tells the user the reason on the way. A refusal without a
// text still returns true, so the action stops silently.
bool LocalTrackDetailTransitionViewController::refused(LocalTrackDetailMenuLogic::Refusal refusal)
{
    if (refusal == LocalTrackDetailMenuLogic::Refusal::None)
        return false;
    if (const QString text = LocalTrackDetailMenuLogic::refusalText(refusal); !text.isEmpty())
        ViewProgress::showMessage(view(), text);
    return true;
}

// Asks the shared rules only, and shows a message when they refuse. Call it in answer to a user's
// choice, not as a quiet query.
bool LocalTrackDetailTransitionViewController::canChangeTrack()
{
    return !refused(m_logic.changeCheck(trackData()));
}

// Stricter than canChangeTrack: the track page must agree as well. With no track page, the shared
// rules decide alone.
bool LocalTrackDetailTransitionViewController::canEditTrack()
{
    if (!canChangeTrack())
        return false;
    if (m_trackDetailVC)
        return m_trackDetailVC->canEditTrackWithTrackData(trackData());
    return true;
}

void LocalTrackDetailTransitionViewController::shareMyTrack()
{
    const KorvaTrackDataPtr data = trackData();
    if (!data)
        return;
    auto *sheet = new LYTActionSheet(QString(), text("取消"),
                                     QStringList{text("分享轨迹链接"), text("分享轨迹截图"), text("分享轨迹文件")});
    QPointer<LocalTrackDetailTransitionViewController> self(this);
    QWidget *host = navigationController() ? navigationController()->view() : view();
    // Only the three known rows act; another index falls through without effect. The file row ends
    // in the same export screen as the menu's own entry.
    sheet->showInView(host, [self](qint64 index) {
        if (!self)
            return;
        if (index == ShareLink)
            self->shareTrackLink();
        else if (index == SharePicture)
            self->shareTrackPicture();
        else if (index == ShareFile)
            self->exportTrackFile();
    });
}

// True means that the share was handed on, not that the user finished it.
bool LocalTrackDetailTransitionViewController::shareTrackLink()
{
    const KorvaTrackDataPtr data = trackData();
    if (refused(LocalTrackDetailMenuLogic::linkShareCheck(data)))
        return false;
    ShareRoutes::shared().shareTrack(this, data, ShareRoutes::TrackShareKind::Link);
    return true;
}

void LocalTrackDetailTransitionViewController::shareTrackPicture()
{
    const KorvaTrackDataPtr data = trackData();
    if (!data)
        return;
    // Without a track page there is no line drawing mode to pass on, so 0 stands in.
    ShareRoutes::shared().shareTrackPicture(this, data, false, m_trackDetailVC ? m_trackDetailVC->trackLineDrawValueType() : 0);
}

void LocalTrackDetailTransitionViewController::exportTrackFile()
{
    const KorvaTrackDataPtr data = trackData();
    if (!data || !navigationController())
        return;
    auto *screen = new ShareTrackFileViewController;
    screen->setTrackData(data);
    navigationController()->pushViewController(screen, true);
}

void LocalTrackDetailTransitionViewController::offlineButtonTapped()
{
    const KorvaTrackDataPtr data = trackData();
    if (!data)
        return;
    MapRoutes::shared().offerOfflineDownloadAlongTrack(this, data, m_logic.offlineMapSource());
}

// The checks run from general to particular: a track must exist, it must be editable, and then
// continueCheck may still refuse. The null test has to come first because that last check takes
// the track by reference.
void LocalTrackDetailTransitionViewController::continueTrack()
{
    const KorvaTrackDataPtr data = trackData();
    if (!data || !canEditTrack())
        return;
    if (refused(LocalTrackDetailMenuLogic::continueCheck(*data)))
        return;
    // Each run gets its own helper. The one from an earlier run is deleted first, so two do not
    // work side by side; on the first run the pointer is null and delete does nothing.
    delete m_trackContinueHelper;
    m_trackContinueHelper = new TrackContinueRecordHelper(this, data, this);
    m_trackContinueHelper->continueTrack();
}

void LocalTrackDetailTransitionViewController::splitTrack()
{
    const KorvaTrackDataPtr data = trackData();
    if (!data || !canChangeTrack())
        return;
    // A track of the by-segments kind is cut along its segments after one question. Other tracks
    // go to the screen made for splitting, which needs a navigation controller to be pushed on.
    if (LocalTrackDetailMenuLogic::splitKind(data) == LocalTrackDetailMenuLogic::Split::BySegments) {
        splitMultipleSegmentTrack();
        return;
    }
    if (!navigationController())
        return;
    auto *screen = new SplitTrackViewController;
    screen->setTrackData(data);
    navigationController()->pushViewController(screen, true);
}

void LocalTrackDetailTransitionViewController::splitMultipleSegmentTrack()
{
    const KorvaTrackDataPtr data = trackData();
    if (!data)
        return;
    auto *alert = new QXAlertView(text("轨迹拆分"), text("该轨迹为多段轨迹，将自动拆分为多条不同的轨迹，确定继续？"),
                                  text("取消"), text("确定"));
    QPointer<LocalTrackDetailTransitionViewController> self(this);
    // The alert keeps the track itself alive but the screen only weakly. The split therefore works
    // on the track the question was about, and does nothing if the screen has closed meanwhile.
    alert->setOtherButtonAction([self, data](AlertView *) {
        if (!self)
            return;
        if (self->m_logic.splitBySegments(*data) != LocalTrackDetailMenuLogic::Outcome::Done) {
            ViewProgress::showMessageWithStatus(self->view(), text("拆分失败"), MessageStatus::Error);
            return;
        }
        platform::NavigationController *navigation = self->navigationController();
        if (!navigation)
            return;
        // Shown on the navigation's view so it stays in sight after the pop.
        ViewProgress::showMessage(navigation->view(), text("拆分成功！"));
        navigation->popViewController(true);
    });
    alert->showInWindow(view()->window());
}

void LocalTrackDetailTransitionViewController::mergeTrack()
{
    const KorvaTrackDataPtr data = trackData();
    if (!data || !canChangeTrack())
        return;
    delete m_trackMergeHelper;
    m_trackMergeHelper = new TrackMergeHelper(this, data, this);
    m_trackMergeHelper->mergeTrack();
}

void LocalTrackDetailTransitionViewController::exportImages()
{
    const KorvaTrackDataPtr data = trackData();
    if (!data)
        return;
    delete m_exportImgHelper;
    m_exportImgHelper = new TrackExportImageHelper(this, data, this);
    m_exportImgHelper->exportAllImageToCamera();
}

// Starts a repair unless one is already running; a second tap meanwhile is ignored without a
// message, because isRepairing is asked before the check that can show one. beginRepair and
// repairFinished form a pair around the background work.
void LocalTrackDetailTransitionViewController::repairTrack()
{
    const KorvaTrackDataPtr data = trackData();
    if (!data || m_logic.isRepairing() || !canChangeTrack())
        return;
    // Repaired on a copy in the background; the pages take the copy once it is stored.
    const KorvaTrackDataPtr copy = m_logic.beginRepair(*data);
    // A long track takes a while to sort and store: the one progress view shows it. The repair
    // cannot stop halfway without leaving the stored track half written, so it has no cancel.
    const LongTaskPtr task = LongTask::create(text("正在修复轨迹..."), TaskCancel::None);
    // Failure is reported by the message further down, so the progress view keeps quiet about it
    // and the user is not told twice.
    if (TaskProgressView *progress = TaskProgressView::showInView(view(), task))
        progress->setShowsFailure(false);
    QPointer<LocalTrackDetailTransitionViewController> self(this);
    // The repair function is fetched here, before the work is queued, so the background part does
    // not touch m_logic or the screen. It only carries the QPointer along, which is tested back on
    // the main thread, where the screen lives.
    platform::Dispatch::async(platform::QueuePriority::High, [self, copy, task, repair = m_logic.repairer()] {
        const bool saved = repair(copy);
        if (saved)
            task->finish();
        else
            task->fail(text("轨迹修复失败"));
        platform::Dispatch::asyncOnMain([self, copy, saved] {
            if (!self)
                return;
            // Comes before the result is looked at, so that a failed repair also ends the running
            // state and the user can try again.
            self->m_logic.repairFinished();
            if (!saved) {
                ViewProgress::showMessageWithStatus(self->view(), text("轨迹修复失败"), MessageStatus::Error);
                return;
            }
            // The pages get the repaired copy before the change is passed on, so code that reacts
            // to it and asks this screen already finds the new track.
            self->applyTrackData(copy);
            self->m_logic.trackChanged(copy->trackInfo());
            ViewProgress::showMessage(self->view(), text("轨迹修复完成"), 2.0);
        });
    });
}

void LocalTrackDetailTransitionViewController::updateMap()
{
    if (m_trackDetailVC)
        m_trackDetailVC->reloadView();
}

// Sets the track on the container and on the pages that exist. The track page matters most:
// trackData() prefers its track, so leaving it out would bring the old one back at the next call.
// The info page is redrawn only if its view is loaded, so a hidden, unbuilt view is not forced
// into being.
void LocalTrackDetailTransitionViewController::applyTrackData(const KorvaTrackDataPtr &data)
{
    m_trackData = data;
    if (m_trackDetailVC)
        m_trackDetailVC->setTrackData(data);
    if (m_infoVC)
        m_infoVC->setTrackData(data);
    if (m_markVC)
        m_markVC->setTrackData(data);
    if (m_infoVC && m_infoVC->isViewLoaded())
        m_infoVC->reloadView();
}

// Checks first and asks second: without track info, or when changing or deleting is refused, no
// alert appears. Nothing is removed until the user confirms, and the screen closes only if
// deleteTrack reports success.
void LocalTrackDetailTransitionViewController::deleteTheTrack()
{
    const KorvaTrackDataPtr data = trackData();
    const KorvaTrackInfoPtr info = data ? data->trackInfo() : nullptr;
    if (!info || !canChangeTrack())
        return;
    // A track loaded on the map may go (the map drops it), one being navigated along may not.
    if (refused(m_logic.deleteCheck(info)))
        return;
    auto *content = new CheckBoxAlert;
    content->messageLabel()->setText(text("确定要删除此轨迹吗?"));
    content->checkBoxButton()->setText(text("同时删除在云端的轨迹"));
    const bool mayDeleteCloud = m_logic.mayDeleteCloudCopy(info);
    // The box is hidden when the cloud copy may not be deleted and starts unticked, so removing
    // that copy takes a deliberate choice.
    content->checkBoxButton()->setVisible(mayDeleteCloud);
    content->checkBoxButton()->setChecked(false);
    auto *alert = new QXAlertView(text("删除轨迹"), QString(), text("取消"), text("确定"));
    alert->setContentView(content);
    QPointer<LocalTrackDetailTransitionViewController> self(this);
    QPointer<QPushButton> box(content->checkBoxButton());
    alert->setOtherButtonAction([self, box, mayDeleteCloud](AlertView *) {
        if (!self)
            return;
        // The permission found before the alert is applied again, so a hidden box cannot count. If
        // the box has been destroyed, the answer is to leave the cloud copy alone.
        const bool alsoCloud = mayDeleteCloud && box && box->isChecked();
        if (!self->deleteTrack(alsoCloud))
            return;
        if (platform::NavigationController *navigation = self->navigationController())
            navigation->popViewController(true);
    });
    alert->showInWindow(view()->window());
}

// Reads the track afresh and passes null on when there is none. Only Deleted returns true. Kept
// means the attempt failed and shows a message, while NotTried returns false without one.
bool LocalTrackDetailTransitionViewController::deleteTrack(bool alsoCloud)
{
    const KorvaTrackDataPtr data = trackData();
    switch (m_logic.deleteTrack(data ? data->trackInfo() : nullptr, alsoCloud)) {
    case LocalTrackDetailMenuLogic::Deletion::Deleted:
        return true;
    case LocalTrackDetailMenuLogic::Deletion::Kept:
        ViewProgress::showMessageWithStatus(view(), text("删除失败"), MessageStatus::Error);
        return false;
    case LocalTrackDetailMenuLogic::Deletion::NotTried:
        break;
    }
    return false;
}

void LocalTrackDetailTransitionViewController::testRemoveMileStoneForTrackData(const KorvaTrackDataPtr &data)
{
    if (data && data->trackInfo())
        LocalTrackStoreActions::testRemoveMileStoneForTrack(data->trackInfo(), data);
}

void LocalTrackDetailTransitionViewController::detailViewControllerDidDeleteTrack(platform::ViewController *,
                                                                                  const KorvaTrackInfoPtr &track)
{
    // A deletion made on the track page takes the same trackChanged step as a finished repair. The
    // page that reports it is not needed, so that argument stays unnamed.
    m_logic.trackChanged(track);
}
