/*
 * Runs the detail page of one track in two modes: a stored track gets a bar for navigation, map
 * loading, backup and editing, while a file or handed-over track data gets a single import button.
 * Both modes draw through reloadViewNeedReSetRegion, which drops the selection, draws line, marks
 * and end points and updates the bar. Mark edits go through createrChange and then becomeUnUpload,
 * which saves the record. Parsing and importing run on background queues and hand their result to
 * the main queue, where a QPointer tells whether the page still exists.
 */
#include "Tracks/Detail/NewLocalTrackDetailViewController.h"

#include "Base/Dates/NSDateHelper.h"
#include "Base/Navigation/AppRoutes.h"
#include "Base/Network/InternetReachability.h"
#include "Controls/Alerts/QXAlertView.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/Palette.h"
#include "Core/Account/AccountManager.h"
#include "Map/Data/KRPointAnnotation.h"
#include "Map/Location/KRLocationConverter.h"
#include "Map/ToolItems/AnalysisItem.h"
#include "Map/ToolItems/MilepostItem.h"
#include "Messaging/Messages/KorvaIMMessage.h"
#include "Messaging/Messages/MessageSubBodies.h"
#include "Messaging/Store/LocalMessageManager.h"
#include "Messaging/Users/KorvaIMPositionUserInfo.h"
#include "Navigation/Engine/NavigationManager.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewUtilities.h"
#include "Tools/File/LocalFileManager.h"
#include "Tracks/Backup/TrackUploadHelper.h"
#include "Tracks/Detail/QXAnalysisChartView.h"
#include "Tracks/Detail/QXTrackPointMessageView.h"
#include "Tracks/Detail/TrackDetailNotifications.h"
#include "Tracks/Edit/TrackDetailEditActions.h"
#include "Tracks/Detail/TrackDetailSubInfoView.h"
#include "Tracks/FileFormats/RouteGPXParser.h"
#include "Tracks/FileFormats/RouteParser.h"
#include "Tracks/List/NewMyTrackViewController.h"
#include "Tracks/List/TrackAddToMapHelper.h"
#include "Tracks/List/TrackListNotifications.h"
#include "Tracks/List/UITrackAssistObject.h"
#include "Tracks/Store/TrackDataManager.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Builds one bar entry as a map with the keys "title" and "image". The title is localized here, so
// callers pass the untranslated text.
QVariantMap item(const QString &title, const QString &image)
{
    return {{QStringLiteral("title"), KRLocalizedString(title)}, {QStringLiteral("image"), image}};
}


// False when nobody is signed in and also for id 0, so a record without a creator does not count
// as the user's own.
bool isLoggedInUser(qint64 id)
{
    const auto user = AccountManager::hasLoggedIn() ? AccountManager::loggedInUserInfo() : nullptr;
    return user && id != 0 && user->uid == id;
}

} // namespace

// Leaves the import flag and the file URL alone, so viewDidLoad draws whatever setTrackData has
// supplied by then and reads no file.
NewLocalTrackDetailViewController::NewLocalTrackDetailViewController(QObject *parent)
    : NewBaseTrackDetailViewController(0, parent)
{
}

// Import mode for a file that came with a message. The message is kept because loading writes the
// track's details into it and a finished import writes the store id.
NewLocalTrackDetailViewController::NewLocalTrackDetailViewController(const std::shared_ptr<KorvaIMMessage> &message,
                                                                     QObject *parent)
    : NewBaseTrackDetailViewController(0, parent), m_trackMessage(message)
{
    setIsOpenKmlOrGpx(true);
    // A message without a file leaves the URL empty; viewDidLoad then skips parsing and draws
    // straight away.
    if (message && message->file())
        m_kmlOrGpxUrl = QUrl::fromLocalFile(message->file()->localFilePath());
    // The type chooses the parser in loadTrackFileAtPath: 2 means RouteGPXParser, anything else
    // RouteParser. The extension is compared without case, so "ride.GPX" gets type 2 as well.
    if (m_kmlOrGpxUrl.toLocalFile().endsWith(QStringLiteral(".gpx"), Qt::CaseInsensitive))
        setTrackFileType(2);
}

// Import mode for data that is already parsed. The file URL stays empty, so viewDidLoad draws the
// data without loading; its first pass through sanitizedImport comes with the import button.
NewLocalTrackDetailViewController::NewLocalTrackDetailViewController(const KorvaTrackDataPtr &trackData, QObject *parent)
    : NewBaseTrackDetailViewController(0, parent)
{
    setIsOpenKmlOrGpx(true);
    setTrackData(trackData);
}

NewLocalTrackDetailViewController::~NewLocalTrackDetailViewController()
{
    // The tokens are the handles to the registrations made in observeNotifications; without this
    // the center would keep callbacks of a page that is gone.
    for (platform::ObserverToken token : m_observers)
        platform::NotificationCenter::defaultCenter().removeObserver(token);
    // Depending on the mode, and on whether a mark was ever selected, some of the three bars were
    // not created, hence the checks. Clearing the delegate keeps a bar that outlives the page from
    // calling into it.
    if (m_trackBottomView)
        m_trackBottomView->setDelegate(nullptr);
    if (m_importBottomView)
        m_importBottomView->setDelegate(nullptr);
    if (m_markBottomView)
        m_markBottomView->setDelegate(nullptr);
}

void NewLocalTrackDetailViewController::setTrackData(const KorvaTrackDataPtr &data)
{
    NewBaseTrackDetailViewController::setTrackData(data);
}

// ---- set-up ---------------------------------------------------------------------------------

void NewLocalTrackDetailViewController::viewDidLoad()
{
    NewBaseTrackDetailViewController::viewDidLoad();
    setMapRightItemsIsFullScreen(false);
    setupBars();
    observeNotifications();
    // Without a file the page draws what it has. With a file and no data it parses first, and a
    // successful load ends in the same redraw. With both, the file is not read again.
    if (m_kmlOrGpxUrl.isEmpty())
        reloadViewNeedReSetRegion(true);
    else if (!trackData())
        loadTrackFileAtPath(m_kmlOrGpxUrl.toLocalFile());
    else
        reloadViewNeedReSetRegion(true);
}

BottomClickView *NewLocalTrackDetailViewController::makeBar(const QList<QVariantMap> &items, double y, double height)
{
    // The geometry is provisional: updateFrame or afterMarkSelected replaces it with
    // bottomBarFrame. Until then y loses its fraction and the height is rounded up, so 48.5 would
    // become 49.
    return makeDetailBar(items, QRect(0, int(y), platform::kDefaultWindowSize.width(), int(std::ceil(height))), this);
}

// Creates one of the two bars and leaves the other pointer null, which the rest of the class takes
// as the sign of the mode. The order of the entries is a contract: bottomClickView acts on their
// index, and the refresh methods rewrite entries 1 and 2.
void NewLocalTrackDetailViewController::setupBars()
{
    const double y = kSummaryHeight + 0.5;
    if (isOpenKmlOrGpx()) {
        m_importBottomView = makeBar({item(QStringLiteral("导入此轨迹"), QStringLiteral(" "))}, y, kBarHeight);
        platform::setBackgroundColor(m_importBottomView, Palette::color(PaletteRole::Brand));
        m_importBottomView->setItemTextColor(Qt::white, 0);
    } else {
        m_trackBottomView = makeBar({item(QStringLiteral("导航"), QStringLiteral("new_navigation")),
                                     item(QStringLiteral("加载到地图"), QStringLiteral("new_jiazaiMap")),
                                     item(QStringLiteral("备份"), QStringLiteral("new_trackDetailUpload")),
                                     item(QStringLiteral("编辑"), QStringLiteral("new_trackDetailEdit"))},
                                    y, kBarHeight);
        // The bar is created with the "加载到地图" title; a track that is already loaded needs it
        // switched at once.
        refreshAddToMapButtonItem();
    }
    updateFrame();
}

// Registers the four observers and keeps their tokens for the destructor. The callbacks hold a
// QPointer instead of this, so a notification that arrives late finds null and does nothing.
void NewLocalTrackDetailViewController::observeNotifications()
{
    QPointer<NewLocalTrackDetailViewController> self(this);
    auto &center = platform::NotificationCenter::defaultCenter();
    m_observers.push_back(center.addObserver(kTrackDataHasBeenChangeNotification, nullptr, [self](const platform::Notification &note) {
        if (!self || !self->trackData() || !self->trackData()->trackInfo())
            return;
        const KorvaTrackInfoPtr changed = note.userInfo.value(kTrackInfoKey).value<KorvaTrackInfoPtr>();
        // Tracks are matched by store id. An empty id is refused, because two unsaved tracks would
        // otherwise look like the same one.
        if (!changed || changed->storeID().isEmpty() || changed->storeID() != self->trackData()->trackInfo()->storeID())
            return;
        // If the store returns nothing, the page keeps its old data and is still redrawn below.
        if (KorvaTrackDataPtr reloaded = TrackDataManager::manager()->trackDataForTrack(changed))
            self->setTrackData(reloaded);
        self->reloadViewNeedReSetRegion(true);
    }));
    m_observers.push_back(center.addObserver(kPlaceMarkDeletedNotification, nullptr, [self](const platform::Notification &) {
        if (self)
            self->reloadView();
    }));
    m_observers.push_back(center.addObserver(kTrackAddOnMapStatusChangeNotification, nullptr, [self](const platform::Notification &) {
        if (self)
            self->refreshAddOnMapStatus();
    }));
    m_observers.push_back(center.addObserver(kMarkPointDidEditedNotification, nullptr, [self](const platform::Notification &note) {
        if (!self || !self->trackData() || !self->trackData()->trackInfo())
            return;
        // The cast has no run-time check: whoever posts this notification must pass a
        // KorvaTrackData as its object.
        const auto *edited = static_cast<const KorvaTrackData *>(note.object);
        // The comparison is by store id and not by pointer, so an edit made on another copy of the
        // same track counts too.
        if (!edited || !edited->trackInfo() || edited->trackInfo()->storeID() != self->trackData()->trackInfo()->storeID())
            return;
        // The order matters: createrChange alters the record in memory only, and becomeUnUpload
        // then saves it.
        self->createrChange();
        self->becomeUnUpload();
        self->removeSelectedAnnotation();
        self->actionUnSelectPoint();
        self->refreshAddOnMapStatus();
    }));
}

// Does nothing until the sub view exists. The mark bar is left out because afterMarkSelected
// places it each time it is shown.
void NewLocalTrackDetailViewController::updateFrame()
{
    if (!subView())
        return;
    const QRect frame = bottomBarFrame();
    if (m_trackBottomView)
        m_trackBottomView->setGeometry(frame);
    if (m_importBottomView)
        m_importBottomView->setGeometry(frame);
}

// ---- drawing --------------------------------------------------------------------------------

void NewLocalTrackDetailViewController::reloadViewNeedReSetRegion(bool reset)
{
    const KorvaTrackInfoPtr info = trackData() ? trackData()->trackInfo() : nullptr;
    if (info)
        setTitle(info->trackName());
    // The selection goes before the redraw, since drawRouteOnMap replaces the mark annotations it
    // may refer to.
    removeSelectedAnnotation();
    actionUnSelectPoint();
    drawRouteOnMap(reset);
    refreshUploadButtonItem();
    refreshTrackSubViewWith(info);
    // An open chart belongs to the data drawn before, so it is closed instead of updated.
    if (QXAnalysisChartView *chart = analysisChartView()) {
        // deleteLater keeps the chart alive until the event loop runs again. Its observer is
        // cleared first so that it cannot call back in the meantime, and the page's pointer is
        // reset right away so that nothing uses the dying view.
        chart->modeObserver = {};
        chart->hide();
        chart->deleteLater();
        setAnalysisChartView(nullptr);
        if (pointDetailView())
            pointDetailView()->hide();
        if (analysisItem())
            analysisItem()->setSelected(false);
    }
}

// Redraws the line through a completion block, and the marks and end points directly. With reset
// the map also moves to the track's region; without it the user's current view stays.
void NewLocalTrackDetailViewController::drawRouteOnMap(bool reset)
{
    if (!mapView())
        return;
    const KorvaTrackInfoPtr info = trackData() ? trackData()->trackInfo() : nullptr;
    // The main map's copy of this track is not drawn here; the page draws its own line.
    if (info && !info->storeID().isEmpty()) {
        mapView()->setPreventDisplayingCommonTrackIds({info->storeID()});
        mapView()->removeCommonOverlaysInPreventingList();
    }
    // Loading is stopped only in the completion block below, so the block has to be called even
    // when there is no region to show.
    ViewProgress::startLoading(view());
    QPointer<NewLocalTrackDetailViewController> self(this);
    refreshTrackLinesWithCompletionBlock([self, reset](std::optional<TrackMapRegion> region) {
        if (!self)
            return;
        // A track without a region leaves the map where it is, even when a reset was asked for.
        if (reset && region && self->mapView())
            self->mapView()->setRegion(self->mapView()->regionThatFits(
                {{region->centerLatitude, region->centerLongitude}, {region->latitudeDelta, region->longitudeDelta}}));
        ViewProgress::stopLoading(self->view());
    });
    // The old annotations go before the check for a record, so a page without track data does not
    // keep the previous track's marks and ends.
    removeMarkAnnotations();
    removeEndAnnotations();
    if (!info)
        return;
    // At status 1, the loaded state that also blocks editing, the page adds no marks of its own.
    // Other states, 2 included, get them.
    if (info->trackLoadOnMapStatus() != 1)
        loadMarkPoints();
    addEndAnnotations(info);
}

// The list is emptied even when there is no map. loadMarkPoints appends to it, so this has to run
// first or the marks would be doubled.
void NewLocalTrackDetailViewController::removeMarkAnnotations()
{
    if (mapView() && !m_markAnnotations.isEmpty())
        mapView()->removeAnnotations(m_markAnnotations, true);
    m_markAnnotations.clear();
}

// Stores the marks and builds one annotation for each, in the same order. originalMarkForMapPoint
// depends on that pairing, so neither list may be sorted or filtered alone. Callers clear the old
// annotations beforehand.
void NewLocalTrackDetailViewController::loadMarkPoints()
{
    m_markPointArray = trackData() ? trackData()->placeMarks() : TrackPointDataList();
    QList<BasicPointDataPtr> marks;
    for (const TrackPointDataPtr &mark : m_markPointArray)
        marks.append(mark);
    // The annotations show copies converted to the map's coordinate system; the marks in
    // m_markPointArray keep their own coordinates. A change of map source therefore needs a new
    // conversion.
    for (const BasicPointDataPtr &copy : TrackHelper::convertGpsAnnotations(marks, mapCoordinateSystem()))
        m_markAnnotations.append(KRPointAnnotation::annotationWithPoint(copy));
    if (mapView() && !m_markAnnotations.isEmpty())
        mapView()->addAnnotationsToGroup(m_markAnnotations, KRMapViewData::kTrackMarkPointsGroup);
}

// The lighter redraw after a mark was deleted: title and marks are renewed, while the line, the
// end points and the visible region stay.
void NewLocalTrackDetailViewController::refreshMarkPointOnMap()
{
    removeMarkAnnotations();
    if (trackData() && trackData()->trackInfo())
        setTitle(trackData()->trackInfo()->trackName());
    loadMarkPoints();
}

// Turns the converted point shown on the map back into the mark the track holds, by position: if
// the annotation at index 2 carries the shown point, the mark at index 2 is the answer. Points the
// page did not draw are left to the base class.
TrackPointDataPtr NewLocalTrackDetailViewController::originalMarkForMapPoint(const TrackPointDataPtr &shown) const
{
    // The page's annotations are copies of its marks in the same order.
    for (qsizetype i = 0; i < m_markAnnotations.size() && i < m_markPointArray.size(); ++i) {
        const auto *annotation = qobject_cast<const KRPointAnnotation *>(m_markAnnotations.at(i).get());
        if (annotation && annotation->trackPoint() == shown)
            return m_markPointArray.at(i);
    }
    return NewBaseTrackDetailViewController::originalMarkForMapPoint(shown);
}

void NewLocalTrackDetailViewController::mapSourceDidChanged(KRMapView *, const KRMapSourcePtr &)
{
    // The new source may use another coordinate system, so line and marks are converted again.
    // Passing false keeps the region the user is looking at.
    drawRouteOnMap(false);
}

// ---- bottom bars ----------------------------------------------------------------------------

void NewLocalTrackDetailViewController::bottomClickView(BottomClickView *bar, int index)
{
    // The bar is recognised by pointer and the entry by its position in setupBars. Reordering
    // entries there means changing these branches too.
    if (bar == m_trackBottomView) {
        if (index == 0)
            rightBtnClick();
        else if (index == 1)
            addToMapTapped();
        else if (index == 2)
            uploadTrackTapped();
        else if (index == 3)
            modifyItemTapped();
    } else if (bar == m_importBottomView) {
        // This bar has one entry, so the index is not looked at.
        importButtonTapped();
    } else if (bar == m_markBottomView) {
        // One check covers both editing and deleting, so the two handlers do not repeat it. Entry
        // 2 is disabled when the bar is made and has no branch here.
        if (!canEditTrackWithTrackData(currentSelTrackData()))
            return;
        if (index == 0)
            markPointEditItemTapped();
        else if (index == 1)
            markPointDeleteItemTapped();
    }
}

// Refuses a missing record silently and the other two cases with a message. Navigation is tested
// first, so a track that is both navigated and loaded gets the navigation message only.
bool NewLocalTrackDetailViewController::canEditTrackWithTrackData(const KorvaTrackDataPtr &data)
{
    const KorvaTrackInfoPtr info = data ? data->trackInfo() : nullptr;
    if (!info)
        return false;
    const NavigationManager &navigation = NavigationManager::sharedManager();
    const KorvaTrackInfoPtr navigated = navigation.localNavigationTrack();
    if (navigation.status() == 1 && navigated && navigated->storeID() == info->storeID()) {
        ViewProgress::showMessage(view(), KRLocalizedString(QStringLiteral("请先取消轨迹导航再进行其他操作")));
        return false;
    }
    // Only status 1 blocks editing. Status 2 passes, although refreshAddToMapButtonItem shows it
    // as loaded.
    if (info->trackLoadOnMapStatus() == 1) {
        ViewProgress::showMessage(view(), KRLocalizedString(QStringLiteral("此轨迹已经加载地图，取消加载才能进行其他操作")));
        return false;
    }
    return true;
}

void NewLocalTrackDetailViewController::modifyItemTapped()
{
    if (!canEditTrackWithTrackData(trackData()))
        return;
    // A screen without edit actions yields null, and the tap then has no effect.
    if (TrackDetailEditActions *actions = TrackDetailEditActions::forScreen(this))
        actions->editTrackInfo(this, trackData());
}

void NewLocalTrackDetailViewController::rightBtnClick()
{
    const KorvaTrackInfoPtr info = trackData() ? trackData()->trackInfo() : nullptr;
    if (!info)
        return;
    // The test is on the record's total mileage, not on the user's position: 49 is refused, 50
    // goes on.
    if (info->totalMileage() < 50) {
        ViewProgress::showMessage(view(), KRLocalizedString(QStringLiteral("距离当前位置太近,设置目的地无效")));
        return;
    }
    trackNavigationItemTapped();
}

// With no navigation running, the setup opens at once. Otherwise the user is asked first:
// confirming for this same track just stops its navigation, confirming for another one stops that
// and then opens the setup for this track.
void NewLocalTrackDetailViewController::trackNavigationItemTapped()
{
    const KorvaTrackInfoPtr info = trackData() ? trackData()->trackInfo() : nullptr;
    NavigationManager &navigation = NavigationManager::sharedManager();
    QPointer<NewLocalTrackDetailViewController> self(this);
    // Shared by the direct path and the alert. The alert may be answered after the page has gone,
    // so the page is checked again when the block runs.
    auto startSetUp = [self, info] {
        if (!self || !info)
            return;
        AppRoutes::shared().openTrackNavigationSetup(self.data(), info);
    };
    if (navigation.status() == 1) {
        const KorvaTrackInfoPtr navigated = navigation.localNavigationTrack();
        const bool same = navigated && info && navigated->storeID() == info->storeID();
        UITrackAssistObject::presentAlert(
            QString(),
            KRLocalizedString(same ? QStringLiteral("是否要取消本条轨迹的轨迹导航?") : QStringLiteral("是否结束当前的轨迹导航，并重新设置?")),
            {{KRLocalizedString(QStringLiteral("取消")), platform::AlertAction::Style::Cancel, {}},
             {KRLocalizedString(QStringLiteral("确认")), platform::AlertAction::Style::Default, [same, startSetUp](const platform::AlertAction &) {
                  // The manager is fetched anew and needs no page, so confirming stops navigation
                  // even if the page was closed. It must stop before the setup for the new track
                  // opens.
                  NavigationManager::sharedManager().stopNavigation();
                  if (!same)
                      startSetUp();
              }}});
        return;
    }
    startSetUp();
}

// The same helper call serves loading and cancelling; the branches differ in what the page does
// with its own marks around it.
void NewLocalTrackDetailViewController::addToMapTapped()
{
    const KorvaTrackInfoPtr info = trackData() ? trackData()->trackInfo() : nullptr;
    if (!info)
        return;
    if (!m_addToMapHelper)
        m_addToMapHelper = new TrackAddToMapHelper(this, trackData(), this);
    if (info->trackLoadOnMapStatus() == 1) {
        m_addToMapHelper->addTrackToMap();
        // drawRouteOnMap leaves the marks out at status 1, so the page is redrawn once the helper
        // has run.
        reloadView();
    } else {
        // The page's marks are taken off before loading, in line with drawRouteOnMap, which draws
        // none at status 1. At status 2 they stay.
        if (info->trackLoadOnMapStatus() != 2)
            removeMarkAnnotations();
        m_addToMapHelper->addTrackToMap();
    }
    // The load state lives in the record; the track's colour and files are left as they are.
    refreshAddToMapButtonItem();
}

void NewLocalTrackDetailViewController::refreshAddToMapButtonItem()
{
    const KorvaTrackInfoPtr info = trackData() ? trackData()->trackInfo() : nullptr;
    if (!m_trackBottomView || !info)
        return;
    // Any status but 0 counts as loaded here, so 1 and 2 both offer "取消加载".
    const bool loaded = info->trackLoadOnMapStatus() != 0;
    changeDetailBarItem(m_trackBottomView, 1,
                        item(loaded ? QStringLiteral("取消加载") : QStringLiteral("加载到地图"),
                             loaded ? QStringLiteral("new_trackCancelAddToMap") : QStringLiteral("new_jiazaiMap")));
}

// The shared overlays are rebuilt before the page is redrawn. Runs after a change of load state
// and also after a mark edit.
void NewLocalTrackDetailViewController::refreshAddOnMapStatus()
{
    KRMapViewData::reloadAllCommonOverlays();
    refreshAddToMapButtonItem();
    reloadView();
}

void NewLocalTrackDetailViewController::uploadTrackTapped()
{
    if (!AccountManager::hasLoggedIn()) {
        ViewProgress::showMessage(view(), KRLocalizedString(QStringLiteral("您没有登录，不能备份轨迹")));
        return;
    }
    if (InternetReachability().currentReachabilityStatus() == InternetReachability::NotReachable) {
        ViewProgress::showMessageWithStatus(view(), KRLocalizedString(QStringLiteral("请检查网络连接")), MessageStatus::Error);
        return;
    }
    // The previous helper goes before a new one is made, so the page has at most one upload
    // helper.
    delete m_trackUploadHelper;
    QPointer<NewLocalTrackDetailViewController> self(this);
    m_trackUploadHelper = new TrackUploadHelper(this, trackData(), [self] {
        if (self)
            self->refreshUploadButtonItem();
    });
    m_trackUploadHelper->uploadTrack();
    // Refreshed right after the start as well, so the button need not wait for the helper's
    // callback to show the new status.
    refreshUploadButtonItem();
}

// Shows the backup state as title, image and enabled flag of entry 2. In import mode there is no
// such bar and nothing happens.
void NewLocalTrackDetailViewController::refreshUploadButtonItem()
{
    const KorvaTrackInfoPtr info = trackData() ? trackData()->trackInfo() : nullptr;
    if (!m_trackBottomView || !info)
        return;
    QString title = QStringLiteral("备份"), image = QStringLiteral("new_trackDetailUpload");
    bool reacts = true;
    const qint8 status = info->trackBackUpMarkStatus();
    // Status 2 counts as backed up only for the signed-in user who is the creator or the original
    // creator. With creator 7, no original creator and user 9 signed in, the entry offers "备份"
    // again; the same happens when nobody is signed in.
    if (status == 2 && (isLoggedInUser(info->originCreaterId()) || isLoggedInUser(info->createrId()))) {
        title = QStringLiteral("已备份");
        image = QStringLiteral("new_trackHaveUpload");
        reacts = false;
    } else if (status == 1 || status == 3) {
        title = QStringLiteral("备份中");
        reacts = false;
    }
    changeDetailBarItem(m_trackBottomView, 2, item(title, image));
    // Set on every refresh, because a backed-up track becomes uploadable again after an edit and
    // its entry must then react.
    m_trackBottomView->setItemEnabled(reacts, 2);
}

// ---- marks ----------------------------------------------------------------------------------

void NewLocalTrackDetailViewController::afterMarkSelected()
{
    if (!selectedMark())
        return;
    // Import mode offers no editing of marks, so its bar stays; leaving full screen and analysis
    // below applies to both modes.
    if (!isOpenKmlOrGpx()) {
        // Made at the first selection and reused afterwards.
        if (!m_markBottomView) {
            m_markBottomView = makeBar({item(QStringLiteral("编辑"), QStringLiteral("new_trackDetailEdit")),
                                        item(QStringLiteral("删除"), QStringLiteral("new_trackDetailDelete")),
                                        item(QStringLiteral("存为兴趣点"), QStringLiteral("new_trackDetailSaveAsInterest"))},
                                       kSummaryHeight + 0.5, kBarHeight);
            // Saving one mark through the interest point editor belongs to a later screen set.
            m_markBottomView->setItemEnabled(false, 2);
            m_markBottomView->setItemTextColor(Palette::color(PaletteRole::DisabledText), 2);
        }
        // Both bars occupy bottomBarFrame, so the track bar is hidden while a mark is selected;
        // actionUnSelectPoint swaps them back.
        if (m_trackBottomView)
            m_trackBottomView->hide();
        m_markBottomView->setGeometry(bottomBarFrame());
        m_markBottomView->show();
        m_markBottomView->raise();
    }
    outFullScreen();
    outAnalysis();
}

// Undoes the bar swap of afterMarkSelected. It is also called on redraws with nothing selected, so
// it has to work when a bar is missing or already in place.
void NewLocalTrackDetailViewController::actionUnSelectPoint()
{
    NewBaseTrackDetailViewController::actionUnSelectPoint();
    if (m_trackBottomView)
        m_trackBottomView->show();
    if (m_markBottomView)
        m_markBottomView->hide();
}

void NewLocalTrackDetailViewController::markPointEditItemTapped()
{
    const TrackPointDataPtr mark = selectedMark();
    if (!mark || !navigationController())
        return;
    AppRoutes::shared().openMarkEditor(this, trackData(), mark);
}

// Only asks. deleteSelectedMark reads the selection again after the confirmation, so if it was
// cleared meanwhile, nothing is deleted.
void NewLocalTrackDetailViewController::markPointDeleteItemTapped()
{
    auto *alert = new QXAlertView(KRLocalizedString(QStringLiteral("提示")), KRLocalizedString(QStringLiteral("确认要删除这个标注点吗？")),
                                  KRLocalizedString(QStringLiteral("取消")), KRLocalizedString(QStringLiteral("确定")));
    QPointer<NewLocalTrackDetailViewController> self(this);
    alert->setOtherButtonAction([self](AlertView *) {
        if (self)
            self->deleteSelectedMark();
    });
    alert->showInWindow(view()->window());
}

// Deletes the mark from the store, then from the page's data, and saves the changed record.
// Holding the mark in a local pointer keeps it valid while the lists and the selection drop it.
void NewLocalTrackDetailViewController::deleteSelectedMark()
{
    const TrackPointDataPtr mark = selectedMark();
    const KorvaTrackInfoPtr info = trackData() ? trackData()->trackInfo() : nullptr;
    if (!mark || !info)
        return;
    TrackDataManager::manager()->deletePlaceMark(mark, info);
    // The page's own data drops the mark too, by identity.
    if (auto marks = trackData()->mutablePlaceMarksPtr())
        marks->removeAll(mark);
    // Counted after the removal, so five marks become 4, and before becomeUnUpload, which saves
    // the record with this number.
    info->setMarkPointCount(quint64(trackData()->placeMarks().size()));
    createrChange();
    becomeUnUpload();
    refreshMarkPointOnMap();
    // A track loaded on the main map has its marks in the shared overlays as well, and these need
    // rebuilding.
    if (info->trackLoadOnMapStatus() == 1)
        KRMapViewData::reloadAllCommonOverlays();
    removeSelectedAnnotation();
    actionUnSelectPoint();
}

// Makes the signed-in user the creator and keeps the first creator. With creator 7, no original
// creator and user 9, the original becomes 7 and the creator 9; a later edit by 12 changes only
// the creator. Signed out, the creator becomes 0 with an empty name. Nothing is saved here.
void NewLocalTrackDetailViewController::createrChange()
{
    const KorvaTrackInfoPtr info = trackData() ? trackData()->trackInfo() : nullptr;
    if (!info)
        return;
    const auto user = AccountManager::hasLoggedIn() ? AccountManager::loggedInUserInfo() : nullptr;
    const qint64 uid = user ? user->uid : 0;
    if (info->createrId() == uid)
        return;
    // The original creator is written once, and 0 is not recorded as one.
    if (info->originCreaterId() == 0 && info->createrId() != 0) {
        info->setOriginCreaterId(info->createrId());
        info->setOriginCreaterName(info->createrName());
    }
    info->setCreaterId(uid);
    info->setCreaterName(user ? user->displayName() : QString());
}

// Marks the track as not backed up and saves the whole record, so callers change other fields
// first. If saving fails, the user is told, but the status in memory stays 0 and the button
// follows it.
void NewLocalTrackDetailViewController::becomeUnUpload()
{
    const KorvaTrackInfoPtr info = trackData() ? trackData()->trackInfo() : nullptr;
    if (!info)
        return;
    info->setTrackBackUpMarkStatus(0);
    if (!TrackDataManager::manager()->saveTrackRecord(info))
        ViewProgress::showMessageWithStatus(view(), KRLocalizedString(QStringLiteral("保存失败")), MessageStatus::Error);
    refreshUploadButtonItem();
}

// ---- chart ----------------------------------------------------------------------------------

// ---- import mode ----------------------------------------------------------------------------

QString NewLocalTrackDetailViewController::confinedPath(const QString &path)
{
    // The canonical path has symbolic links and ".." resolved, so the comparison below sees the
    // real location. It is empty when the file does not exist.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    const QString root = QFileInfo(LocalFileManager::homeDirectory()).canonicalFilePath();
    if (canonical.isEmpty() || root.isEmpty())
        return {};
    // The slash belongs to the test: with root "/data/home", the path "/data/homework/a.gpx" would
    // otherwise pass as a prefix match. An empty result makes the load end with the
    // unreadable-file message.
    return canonical.startsWith(root + QLatin1Char('/')) ? canonical : QString();
}

// Changes the given record in place and returns the same data, or null when there is no record or
// no track point. It runs on a background queue while loading and on the main thread for the
// import, so it must not touch the page.
KorvaTrackDataPtr NewLocalTrackDetailViewController::sanitizedImport(const KorvaTrackDataPtr &parsed)
{
    if (!parsed || !parsed->trackInfo())
        return nullptr;
    // Only points in segments count: a file with three marks and no line is refused.
    quint64 points = 0;
    for (const TrackSegment &segment : parsed->trackSegments())
        points += segment.pointCount();
    if (points == 0)
        return nullptr;
    const KorvaTrackInfoPtr info = parsed->trackInfo();
    // A file from a chat or another program is not trusted: it brings no outing of its own and
    // none of the server's or the store's identities.
    info->setActivityInfo(std::nullopt);
    info->setTrackId(0);
    info->setStoreID(QString());
    info->setTrackBackUpMarkStatus(0);
    info->setTrackLoadOnMapStatus(0);
    return parsed;
}

// Parses off the main thread, then shows the result or an error on it. File type and checked path
// are read beforehand, so the background block does not use the page.
void NewLocalTrackDetailViewController::loadTrackFileAtPath(const QString &path)
{
    ViewProgress::startLoadingWithText(view(), KRLocalizedString(QStringLiteral("正在读取数据...")));
    QPointer<NewLocalTrackDetailViewController> self(this);
    const bool gpx = trackFileType() == 2;
    const QString confined = confinedPath(path);
    const std::shared_ptr<KorvaIMMessage> message = m_trackMessage;
    platform::Dispatch::async(platform::QueuePriority::High, [self, gpx, confined, message] {
        // Stays null when the path was refused. sanitizedImport passes null through, so a refused
        // path, a failed parse and an empty track share one error message.
        KorvaTrackDataPtr parsed;
        if (!confined.isEmpty())
            parsed = gpx ? RouteGPXParser::loadRouteFromFilePath(confined) : RouteParser::loadRouteFromFilePath(confined);
        parsed = sanitizedImport(parsed);
        platform::Dispatch::asyncOnMain([self, parsed, confined, message] {
            if (!self)
                return;
            ViewProgress::stopLoading(self->view());
            if (!parsed) {
                ViewProgress::showMessageWithStatus(self->view(), KRLocalizedString(QStringLiteral("轨迹文件无法读取")), MessageStatus::Error);
                return;
            }
            // The message is filled in and saved the first time only; opening it again finds
            // trackMsgInfo set.
            if (message && message->file() && !message->file()->trackMsgInfo) {
                message->setUpTrackMessageWithTrackData(*parsed);
                LocalMessageManager::manager()->saveMessage(message);
            }
            self->setTrackData(parsed);
            // A track without a name takes the file's name with its extension, such as "ride.gpx".
            if (parsed->trackInfo()->trackName().isEmpty()) {
                parsed->trackInfo()->setTrackName(QFileInfo(confined).fileName());
                self->setTitle(parsed->trackInfo()->trackName());
            }
            self->reloadViewNeedReSetRegion(true);
            if (parsed->trackInfo()->trackName().isEmpty() == false)
                self->setTitle(parsed->trackInfo()->trackName());
        });
    });
}

void NewLocalTrackDetailViewController::importButtonTapped()
{
    // The first flag blocks a second import after success, the second one a tap while the work is
    // running. A failure clears m_importing, so the user can try again.
    if (m_importDone || m_importing)
        return;
    // Needed even though loaded files were already treated: data given to the constructor has not
    // been through it.
    const KorvaTrackDataPtr data = sanitizedImport(trackData());
    if (!data) {
        ViewProgress::showMessageWithStatus(view(), KRLocalizedString(QStringLiteral("轨迹没有可导入的点")), MessageStatus::Error);
        return;
    }
    m_importing = true;
    ViewProgress::startLoadingWithText(view(), KRLocalizedString(QStringLiteral("正在导入...")));
    const KorvaTrackInfoPtr info = data->trackInfo();
    info->setSourceType(4);
    const auto user = AccountManager::hasLoggedIn() ? AccountManager::loggedInUserInfo() : nullptr;
    // The user becomes the creator only when the file names neither a creator nor an original
    // creator; otherwise the names in the file stay.
    if (info->createrId() == 0 && info->originCreaterId() == 0 && user) {
        info->setCreaterId(user->uid);
        info->setCreaterName(user->displayName());
    }
    info->setStoreMark(KorvaTrackInfo::StoreMarkTrack);
    // The store work runs on a copy: the page keeps drawing its own data meanwhile.
    const KorvaTrackDataPtr copy = KorvaTrackData::create(data->trackSegments(), data->placeMarks(), info->copy());
    QPointer<NewLocalTrackDetailViewController> self(this);
    // The hooks are copied into the block, so the background work does not read the page and can
    // finish after it has closed.
    platform::Dispatch::async(platform::QueuePriority::Default, [self, copy, hooks = m_importHooks] {
        if (hooks.prepare)
            hooks.prepare(copy);
        const auto manager = TrackDataManager::manager();
        const bool saved = manager && manager->saveTrackData(copy);
        bool stored = saved;
        if (stored) {
            // The import folder is reused if it exists and created otherwise. With no folder at
            // all the track stays where it was saved and the import still succeeds; a failed move
            // reports failure, while the finished hook is still told that the record was saved.
            KRDirectoryPtr folder = manager->directoryForName(kImportFolderName, manager->trackTopDirectory());
            if (!folder)
                folder = manager->createDirectoryWithName(kImportFolderName, manager->trackTopDirectory(), false);
            if (folder)
                stored = manager->moveTrackInfo(copy->trackInfo(), folder);
        }
        // A stored record keeps its files even when it could not be filed in its folder.
        if (hooks.finished)
            hooks.finished(saved);
        platform::Dispatch::asyncOnMain([self, copy, stored] {
            if (!self)
                return;
            ViewProgress::stopLoading(self->view());
            // The copy's record is passed on because the store worked on that one; the store id of
            // the page's own record was emptied by sanitizedImport.
            self->saveTrackToLocalFinished(copy->trackInfo(), stored);
        });
    });
}

// Ends the import on the main thread. Failure resets only the running flag; success also disables
// the button for good.
void NewLocalTrackDetailViewController::saveTrackToLocalFinished(const KorvaTrackInfoPtr &info, bool stored)
{
    m_importing = false;
    if (!stored) {
        ViewProgress::showMessageWithStatus(view(), KRLocalizedString(QStringLiteral("导入失败")), MessageStatus::Error);
        return;
    }
    m_importDone = true;
    if (m_importBottomView)
        m_importBottomView->setItemEnabled(false, 0);
    ViewProgress::showMessageWithStatus(view(), KRLocalizedString(QStringLiteral("导入成功")), MessageStatus::Success);
    if (m_trackMessage && m_trackMessage->file() && m_trackMessage->file()->trackMsgInfo) {
        // Links the message to the stored track by its store id, then saves the message so that
        // the link lasts.
        m_trackMessage->file()->trackMsgInfo->dataBaseUrl = QUrl(info->storeID());
        LocalMessageManager::manager()->saveMessage(m_trackMessage);
    }
    QPointer<NewLocalTrackDetailViewController> self(this);
    // The delay leaves the success message on screen before the page is replaced. The user may
    // have left by then, so the page is checked again.
    platform::Dispatch::after(1.0, [self] {
        if (self)
            NewMyTrackViewController::popWithReplaceViewController(self);
    }, this);
}
