/*
 * Runs the map page of one local track, either stored or opened from a file for import, and turns
 * taps on its bottom bars into actions. The decisions come from m_logic, which answers with enum
 * values, while this class shows the messages, opens other screens and updates the map. Most
 * changes come back through reloadViewNeedReSetRegion or drawRouteOnMap, so the line, marks, title
 * and buttons follow the current track data. In import mode the file is read and later stored on
 * worker threads, each with its own copy of the logic, and results return to the main thread. The
 * page's data must be replaced through setTrackData, which keeps the base class and the logic on
 * the same track.
 */
#include "Tracks/Screens/Detail/NewLocalTrackDetailViewController.h"

#include "Base/Dates/NSDateHelper.h"
#include "Base/Network/InternetReachability.h"
#include "Controls/Alerts/QXAlertView.h"
#include "Controls/Overlays/TaskProgressView.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/Palette.h"
#include "Account/Services/AccountManager.h"
#include "Map/Services/Data/KRPointAnnotation.h"
#include "Map/Services/Location/KRLocationConverter.h"
#include "Map/Kit/ToolItems/AnalysisItem.h"
#include "Map/Kit/ToolItems/MilepostItem.h"
#include "Messaging/Services/Messages/KorvaIMMessage.h"
#include "Messaging/Services/Messages/MessageSubBodies.h"
#include "Messaging/Services/Store/LocalMessageManager.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Navigation/Services/Engine/NavigationManager.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewUtilities.h"
#include "Navigation/NavigationRoutes.h"
#include "Points/PointsRoutes.h"
#include "Points/Services/Model/InterestPointData.h"
#include "Points/Services/Marks/MarkPointNotes.h"
#include "Core/Files/LocalFileManager.h"
#include "Tracks/Screens/Backup/TrackUploadHelper.h"
#include "Tracks/Kit/Detail/QXAnalysisChartView.h"
#include "Tracks/Screens/Detail/QXTrackPointMessageView.h"
#include "Tracks/Services/Detail/TrackDetailNotifications.h"
#include "Tracks/Kit/Detail/TrackDetailSubInfoView.h"
#include "Tracks/Screens/Edit/TrackDetailEditActions.h"
#include "Tracks/Screens/List/NewMyTrackViewController.h"
#include "Tracks/Screens/List/TrackAddToMapHelper.h"
#include "Tracks/Services/List/TrackListNotifications.h"
#include "Tracks/Screens/List/UITrackAssistObject.h"
#include "Tracks/Services/Store/TrackDataManager.h"


namespace {

// The title is a localization key and is translated here, so callers pass the raw key; the image
// name goes through unchanged.
QVariantMap item(const QString &title, const QString &image)
{
    return {{QStringLiteral("title"), KRLocalizedString(title)}, {QStringLiteral("image"), image}};
}

// The shared instances the page's rules work on.
LocalTrackDetailLogic::Services appServices()
{
    // The services are functions rather than stored results, so navigation state, login and
    // network are looked up when a rule asks for them. The home directory is the exception: it is
    // read once, here.
    LocalTrackDetailLogic::Services services;
    services.openStore = [] { return TrackDataManager::manager(); };
    services.navigationStatus = [] { return NavigationManager::sharedManager().status(); };
    services.navigatedTrack = [] { return NavigationManager::sharedManager().localNavigationTrack(); };
    services.stopNavigation = [] { NavigationManager::sharedManager().stopNavigation(); };
    services.openMessages = [] { return LocalMessageManager::manager(); };
    services.loggedInUser = [] { return AccountManager::hasLoggedIn() ? AccountManager::loggedInUserInfo() : nullptr; };
    services.isReachable = [] { return InternetReachability().currentReachabilityStatus() != InternetReachability::NotReachable; };
    services.homeDirectory = LocalFileManager::homeDirectory();
    return services;
}

} // namespace

NewLocalTrackDetailViewController::NewLocalTrackDetailViewController(QObject *parent)
    : NewBaseTrackDetailViewController(0, parent), m_logic(appServices())
{
}

NewLocalTrackDetailViewController::NewLocalTrackDetailViewController(const std::shared_ptr<KorvaIMMessage> &message,
                                                                     QObject *parent)
    : NewBaseTrackDetailViewController(0, parent), m_logic(appServices()), m_trackMessage(message)
{
    // Import mode is set before viewDidLoad runs, because setupBars picks the bar by it.
    setIsOpenKmlOrGpx(true);
    if (message && message->file())
        m_kmlOrGpxUrl = QUrl::fromLocalFile(message->file()->localFilePath());
    // File type 2 is what loadTrackFileAtPath later treats as GPX. The suffix test ignores case,
    // so "walk.GPX" counts too.
    if (m_kmlOrGpxUrl.toLocalFile().endsWith(QStringLiteral(".gpx"), Qt::CaseInsensitive))
        setTrackFileType(2);
}

// Import mode for a track that has already been read. The file URL stays empty, so viewDidLoad
// draws the data straight away instead of loading a file.
NewLocalTrackDetailViewController::NewLocalTrackDetailViewController(const KorvaTrackDataPtr &trackData, QObject *parent)
    : NewBaseTrackDetailViewController(0, parent), m_logic(appServices())
{
    setIsOpenKmlOrGpx(true);
    setTrackData(trackData);
}

// The bars may outlive this part of the teardown, so their delegate is cleared to keep a late tap
// from calling into a destroyed page.
NewLocalTrackDetailViewController::~NewLocalTrackDetailViewController()
{
    for (platform::ObserverToken token : m_observers)
        platform::NotificationCenter::defaultCenter().removeObserver(token);
    if (m_trackBottomView)
        m_trackBottomView->setDelegate(nullptr);
    if (m_importBottomView)
        m_importBottomView->setDelegate(nullptr);
    if (m_markBottomView)
        m_markBottomView->setDelegate(nullptr);
}

// The base class draws from its own copy of the pointer and the rules work on the logic's. Setting
// just one would let the buttons and checks speak about a different track from the one on the map.
void NewLocalTrackDetailViewController::setTrackData(const KorvaTrackDataPtr &data)
{
    NewBaseTrackDetailViewController::setTrackData(data);
    m_logic.setTrackData(data);
}

// ---- set-up ---------------------------------------------------------------------------------

void NewLocalTrackDetailViewController::viewDidLoad()
{
    // The bars are made before the first draw, since drawing also refreshes the backup button. A
    // page with a file URL and no data yet reads the file first and draws when that finishes; the
    // other cases draw at once.
    NewBaseTrackDetailViewController::viewDidLoad();
    setMapRightItemsIsFullScreen(false);
    setupBars();
    observeNotifications();
    if (m_kmlOrGpxUrl.isEmpty())
        reloadViewNeedReSetRegion(true);
    else if (!trackData())
        loadTrackFileAtPath(m_kmlOrGpxUrl.toLocalFile());
    else
        reloadViewNeedReSetRegion(true);
}

BottomClickView *NewLocalTrackDetailViewController::makeBar(const QList<QVariantMap> &items, double y, double height)
{
    return makeDetailBar(items, QRect(0, int(y), platform::kDefaultWindowSize.width(), int(std::ceil(height))), this);
}

void NewLocalTrackDetailViewController::setupBars()
{
    // Just one of the two bars is made, and the other pointer stays null, which the rest of the
    // class tests for. The order of the items is a contract: bottomClickView picks the action by
    // index, and the refresh methods rewrite item 1 (load on map) and item 2 (backup).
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
        refreshAddToMapButtonItem();
    }
    updateFrame();
}

// Each token is kept for the destructor to remove, and each callback checks a weak pointer to the
// page first.
void NewLocalTrackDetailViewController::observeNotifications()
{
    QPointer<NewLocalTrackDetailViewController> self(this);
    auto &center = platform::NotificationCenter::defaultCenter();
    m_observers.push_back(center.observe<TrackDataHasBeenChangeNote>(this, [self](const TrackDataHasBeenChangeNote &note) {
        if (!self)
            return;
        const KorvaTrackInfoPtr &changed = note.trackInfo;
        // Change notes arrive for other tracks as well, so those without a store id or for a
        // different track are dropped here.
        if (!changed || changed->storeID().isEmpty() || !self->m_logic.isThisTrack(changed.get()))
            return;
        // If no reloaded data comes back, the page keeps the old data and still redraws, so that
        // titles and buttons are refreshed.
        if (KorvaTrackDataPtr reloaded = self->m_logic.reloadedTrackData(changed))
            self->setTrackData(reloaded);
        self->reloadViewNeedReSetRegion(true);
    }));
    m_observers.push_back(center.observe<PlaceMarksDeletedNote>(this, [self](const PlaceMarksDeletedNote &) {
        if (self)
            self->reloadView();
    }));
    m_observers.push_back(center.addObserver(this, kTrackAddOnMapStatusChangeNotification, nullptr, [self](const platform::Notification &) {
        if (self)
            self->refreshAddOnMapStatus();
    }));
    m_observers.push_back(center.observe<MarkPointDidEditNote>(this, [self](const MarkPointDidEditNote &note) {
        if (!self)
            return;
        const KorvaTrackDataPtr &edited = note.trackData;
        if (!edited || !self->m_logic.isThisTrack(edited->trackInfo().get()))
            return;
        // An edited mark changes the track, so the creator is updated and the backup state reset.
        // The selection is then cleared, as it may refer to the mark before the edit, and the last
        // call redraws the page.
        self->createrChange();
        self->becomeUnUpload();
        self->removeSelectedAnnotation();
        self->actionUnSelectPoint();
        self->refreshAddOnMapStatus();
    }));
}

void NewLocalTrackDetailViewController::updateFrame()
{
    // The mark bar is not placed here; afterMarkSelected gives it the same frame when it is shown.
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
    // Brings the whole page in line with the current data. The selection is cleared first because
    // the redraw replaces the annotations it refers to. Passing true for reset also moves the map
    // to the track; false leaves the user's view where it is.
    const KorvaTrackInfoPtr info = trackData() ? trackData()->trackInfo() : nullptr;
    if (info)
        setTitle(info->trackName());
    removeSelectedAnnotation();
    actionUnSelectPoint();
    drawRouteOnMap(reset);
    refreshUploadButtonItem();
    refreshTrackSubViewWith(info);
    if (QXAnalysisChartView *chart = analysisChartView()) {
        // The chart was built for the old data, so it is dropped instead of updated. Its observer
        // is cleared first, because deleteLater keeps the object alive until control returns to
        // the event loop and it must not call back in the meantime. The page's pointer is reset
        // for the same reason, and the tool button is deselected to match.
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

void NewLocalTrackDetailViewController::drawRouteOnMap(bool reset)
{
    if (!mapView())
        return;
    const KorvaTrackInfoPtr info = trackData() ? trackData()->trackInfo() : nullptr;
    // The main map's copy of this track is not drawn here; the page draws its own line.
    if (info && !info->storeID().isEmpty()) {
        // The list is set before the removal call, which takes off copies already on the map
        // according to that list.
        mapView()->setPreventDisplayingCommonTrackIds({info->storeID()});
        mapView()->removeCommonOverlaysInPreventingList();
    }
    // Loading stops in the completion block below, so the indicator covers the time until the
    // lines are ready. The marks and end points are handled right after the request, without
    // waiting for it.
    ViewProgress::startLoading(view());
    QPointer<NewLocalTrackDetailViewController> self(this);
    refreshTrackLinesWithCompletionBlock([self, reset](std::optional<TrackMapRegion> region) {
        if (!self)
            return;
        // The region is optional: without one the map stays where it is, even when a reset was
        // asked for.
        if (reset && region && self->mapView())
            self->mapView()->setRegion(self->mapView()->regionThatFits(
                {{region->centerLatitude, region->centerLongitude}, {region->latitudeDelta, region->longitudeDelta}}));
        ViewProgress::stopLoading(self->view());
    });
    // Old annotations go before the check for track info, so a page whose track has no info is
    // left without stale marks.
    removeMarkAnnotations();
    removeEndAnnotations();
    if (!info)
        return;
    // The logic decides whether this page draws the marks itself; the end points are added either
    // way.
    if (m_logic.drawsOwnMarks())
        loadMarkPoints();
    addEndAnnotations(info);
}

void NewLocalTrackDetailViewController::removeMarkAnnotations()
{
    if (mapView() && !m_markAnnotations.isEmpty())
        mapView()->removeAnnotations(m_markAnnotations, true);
    // The list is cleared even without a map, since loadMarkPoints appends to it and leftovers
    // would break the index match with m_markPointArray.
    m_markAnnotations.clear();
}

void NewLocalTrackDetailViewController::loadMarkPoints()
{
    // Keeps the stored marks in m_markPointArray and puts converted copies on the map, in the same
    // order. originalMarkForMapPoint relies on equal positions: the third annotation belongs to
    // the third mark. Call removeMarkAnnotations first, because the annotations are appended.
    m_markPointArray = trackData() ? trackData()->placeMarks() : TrackPointDataList();
    QList<BasicPointDataPtr> marks;
    for (const TrackPointDataPtr &mark : m_markPointArray)
        marks.append(mark);
    // The copies are converted to the map's coordinate system, so the positions on the map may
    // differ from the stored ones, which must not be overwritten with them.
    for (const BasicPointDataPtr &copy : TrackHelper::convertGpsAnnotations(marks, mapCoordinateSystem()))
        m_markAnnotations.append(KRPointAnnotation::annotationWithPoint(copy));
    if (mapView() && !m_markAnnotations.isEmpty())
        mapView()->addAnnotationsToGroup(m_markAnnotations, KRMapViewData::kTrackMarkPointsGroup);
}

void NewLocalTrackDetailViewController::refreshMarkPointOnMap()
{
    removeMarkAnnotations();
    if (trackData() && trackData()->trackInfo())
        setTitle(trackData()->trackInfo()->trackName());
    loadMarkPoints();
}

TrackPointDataPtr NewLocalTrackDetailViewController::originalMarkForMapPoint(const TrackPointDataPtr &shown) const
{
    // The page's annotations are copies of its marks in the same order.
    for (qsizetype i = 0; i < m_markAnnotations.size() && i < m_markPointArray.size(); ++i) {
        // The comparison is by pointer, so only the very point object held by an annotation
        // matches. The stored mark at that index is returned, which is the one to edit or delete.
        const auto *annotation = qobject_cast<const KRPointAnnotation *>(m_markAnnotations.at(i).get());
        if (annotation && annotation->trackPoint() == shown)
            return m_markPointArray.at(i);
    }
    return NewBaseTrackDetailViewController::originalMarkForMapPoint(shown);
}

void NewLocalTrackDetailViewController::mapSourceDidChanged(KRMapView *, const KRMapSourcePtr &)
{
    // Another map source may use another coordinate system, so lines and marks are converted and
    // drawn again. The region is kept, as the user is still looking at the same place.
    drawRouteOnMap(false);
}

// ---- bottom bars ----------------------------------------------------------------------------

void NewLocalTrackDetailViewController::bottomClickView(BottomClickView *bar, int index)
{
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
        importButtonTapped();
    } else if (bar == m_markBottomView) {
        // The check uses the track that owns the selected mark, which need not be the page's own
        // track, and it guards all three mark actions at once.
        if (!canEditTrackWithTrackData(currentSelTrackData()))
            return;
        if (index == 0)
            markPointEditItemTapped();
        else if (index == 1)
            markPointDeleteItemTapped();
        else if (index == 2)
            markPointSaveAsInterestItemTapped();
    }
}

// Gives the answer and also tells the user why an edit is refused, so callers just return on
// false. A missing track is refused without a message.
bool NewLocalTrackDetailViewController::canEditTrackWithTrackData(const KorvaTrackDataPtr &data)
{
    switch (m_logic.canEdit(data)) {
    case LocalTrackDetailLogic::EditCheck::Allowed:
        return true;
    case LocalTrackDetailLogic::EditCheck::NoTrack:
        return false;
    case LocalTrackDetailLogic::EditCheck::Navigating:
        ViewProgress::showMessage(view(), KRLocalizedString(QStringLiteral("请先取消轨迹导航再进行其他操作")));
        return false;
    case LocalTrackDetailLogic::EditCheck::ShownOnMap:
        ViewProgress::showMessage(view(), KRLocalizedString(QStringLiteral("此轨迹已经加载地图，取消加载才能进行其他操作")));
        return false;
    }
    return false;
}

void NewLocalTrackDetailViewController::modifyItemTapped()
{
    if (!canEditTrackWithTrackData(trackData()))
        return;
    if (TrackDetailEditActions *actions = TrackDetailEditActions::forScreen(this))
        actions->editTrackInfo(this, trackData());
}

void NewLocalTrackDetailViewController::rightBtnClick()
{
    if (!m_logic.trackInfo())
        return;
    // Distance is tested before any question about a running navigation, so the user is not asked
    // to stop one for a target that would be refused.
    if (m_logic.isTooCloseToNavigate()) {
        ViewProgress::showMessage(view(), KRLocalizedString(QStringLiteral("距离当前位置太近,设置目的地无效")));
        return;
    }
    trackNavigationItemTapped();
}

void NewLocalTrackDetailViewController::trackNavigationItemTapped()
{
    const KorvaTrackInfoPtr info = m_logic.trackInfo();
    QPointer<NewLocalTrackDetailViewController> self(this);
    // Opening the set-up is shared by the direct path and the alert's confirm button. The alert
    // can be answered much later, so the page is checked again inside.
    auto startSetUp = [self, info] {
        if (!self || !info)
            return;
        NavigationRoutes::shared().openTrackNavigationSetup(self.data(), info);
    };
    const LocalTrackDetailLogic::NavigationStart answer = m_logic.navigationStart();
    // CancelOwn means this track is being navigated: confirming just stops it. Restart means
    // another navigation is running: confirming stops it and then opens the set-up for this track.
    // Any other answer skips the alert.
    if (answer == LocalTrackDetailLogic::NavigationStart::CancelOwn || answer == LocalTrackDetailLogic::NavigationStart::Restart) {
        const bool same = answer == LocalTrackDetailLogic::NavigationStart::CancelOwn;
        UITrackAssistObject::presentAlert(
            QString(),
            KRLocalizedString(same ? QStringLiteral("是否要取消本条轨迹的轨迹导航?") : QStringLiteral("是否结束当前的轨迹导航，并重新设置?")),
            {{KRLocalizedString(QStringLiteral("取消")), platform::AlertAction::Style::Cancel, {}},
             {KRLocalizedString(QStringLiteral("确认")), platform::AlertAction::Style::Default, [stop = m_logic.navigationStopper(), same, startSetUp](const platform::AlertAction &) {
                  // The stop function was captured by value, so it runs even if the page has gone;
                  // startSetUp then finds no page and does nothing.
                  stop();
                  if (!same)
                      startSetUp();
              }}});
        return;
    }
    startSetUp();
}

void NewLocalTrackDetailViewController::addToMapTapped()
{
    const KorvaTrackInfoPtr info = trackData() ? trackData()->trackInfo() : nullptr;
    if (!info)
        return;
    // The helper is made on the first tap and reused afterwards. It is a child of the page.
    if (!m_addToMapHelper)
        m_addToMapHelper = new TrackAddToMapHelper(this, trackData(), this);
    const LocalTrackDetailLogic::LoadOnMap state = LocalTrackDetailLogic::loadOnMap(*info);
    // The same helper call serves both directions, so the state is read before it. For a shown
    // track the page is redrawn after the call, which lets drawRouteOnMap decide again about its
    // own marks. For a track not yet loaded, the page's marks come off first, so that they do not
    // stand beside those of the main map.
    if (state == LocalTrackDetailLogic::LoadOnMap::Shown) {
        m_addToMapHelper->addTrackToMap();
        reloadView();
    } else {
        if (state == LocalTrackDetailLogic::LoadOnMap::NotLoaded)
            removeMarkAnnotations();
        m_addToMapHelper->addTrackToMap();
    }
    // The load state lives in the record; the track's colour and files are left as they are.
    refreshAddToMapButtonItem();
}

void NewLocalTrackDetailViewController::refreshAddToMapButtonItem()
{
    const KorvaTrackInfoPtr info = trackData() ? trackData()->trackInfo() : nullptr;
    // Import mode has no track bar, so there is no button to change.
    if (!m_trackBottomView || !info)
        return;
    const bool loaded = m_logic.isLoadedOnMap();
    changeDetailBarItem(m_trackBottomView, 1,
                        item(loaded ? QStringLiteral("取消加载") : QStringLiteral("加载到地图"),
                             loaded ? QStringLiteral("new_trackCancelAddToMap") : QStringLiteral("new_jiazaiMap")));
}

void NewLocalTrackDetailViewController::refreshAddOnMapStatus()
{
    // The shared overlays are reloaded before the page redraws, so both follow the new load state.
    KRMapViewData::reloadAllCommonOverlays();
    refreshAddToMapButtonItem();
    reloadView();
}

void NewLocalTrackDetailViewController::uploadTrackTapped()
{
    switch (m_logic.uploadCheck()) {
    case LocalTrackDetailLogic::UploadCheck::NotLoggedIn:
        ViewProgress::showMessage(view(), KRLocalizedString(QStringLiteral("您没有登录，不能备份轨迹")));
        return;
    case LocalTrackDetailLogic::UploadCheck::Offline:
        ViewProgress::showMessageWithStatus(view(), KRLocalizedString(QStringLiteral("请检查网络连接")), MessageStatus::Error);
        return;
    case LocalTrackDetailLogic::UploadCheck::Allowed:
        break;
    }
    // A helper from an earlier attempt is deleted before the new one is made, so one upload helper
    // exists at a time. Deleting null on the first tap is harmless.
    delete m_trackUploadHelper;
    QPointer<NewLocalTrackDetailViewController> self(this);
    m_trackUploadHelper = new TrackUploadHelper(this, trackData(), [self] {
        if (self)
            self->refreshUploadButtonItem();
    });
    // The button is refreshed twice: right after the start, so it can show a backup in progress,
    // and again from the callback given to the helper.
    m_trackUploadHelper->uploadTrack();
    refreshUploadButtonItem();
}

void NewLocalTrackDetailViewController::refreshUploadButtonItem()
{
    const KorvaTrackInfoPtr info = trackData() ? trackData()->trackInfo() : nullptr;
    if (!m_trackBottomView || !info)
        return;
    QString title = QStringLiteral("备份"), image = QStringLiteral("new_trackDetailUpload");
    // The button reacts just while a backup can be started. It is disabled both when the track is
    // backed up and while the upload runs, which prevents a second start.
    bool reacts = true;
    switch (m_logic.backupButton()) {
    case LocalTrackDetailLogic::BackupButton::BackedUp:
        title = QStringLiteral("已备份");
        image = QStringLiteral("new_trackHaveUpload");
        reacts = false;
        break;
    case LocalTrackDetailLogic::BackupButton::BackingUp:
        title = QStringLiteral("备份中");
        reacts = false;
        break;
    case LocalTrackDetailLogic::BackupButton::Backup:
        break;
    }
    // The item is replaced first and then enabled or disabled, so that the state applies to the
    // new item.
    changeDetailBarItem(m_trackBottomView, 2, item(title, image));
    m_trackBottomView->setItemEnabled(reacts, 2);
}

// ---- marks ----------------------------------------------------------------------------------

void NewLocalTrackDetailViewController::afterMarkSelected()
{
    if (!selectedMark())
        return;
    // In import mode a mark can be selected but gets no edit bar, as the track is not stored yet.
    if (!isOpenKmlOrGpx()) {
        if (!m_markBottomView) {
            // Made once, by whichever tap comes first: a cluster's bar reads "另存为兴趣点".
            const QString save = selectionFromCluster() ? QStringLiteral("另存为兴趣点") : QStringLiteral("存为兴趣点");
            m_markBottomView = makeBar({item(QStringLiteral("编辑"), QStringLiteral("new_trackDetailEdit")),
                                        item(QStringLiteral("删除"), QStringLiteral("new_trackDetailDelete")),
                                        item(save, QStringLiteral("new_trackDetailSaveAsInterest"))},
                                       kSummaryHeight + 0.5, kBarHeight);
        }
        if (m_trackBottomView)
            m_trackBottomView->hide();
        // The frame is set at each selection because updateFrame does not move this bar.
        m_markBottomView->setGeometry(bottomBarFrame());
        m_markBottomView->show();
        m_markBottomView->raise();
    }
    // Full screen and the chart are left for either mode, so that the selected mark's details have
    // room.
    outFullScreen();
    outAnalysis();
}

void NewLocalTrackDetailViewController::actionUnSelectPoint()
{
    NewBaseTrackDetailViewController::actionUnSelectPoint();
    // This undoes the swap made by afterMarkSelected: the track bar returns and the mark bar
    // hides. It runs on every reload too, often with nothing selected, so both pointers may be
    // null here.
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
    PointsRoutes::shared().openMarkEditor(this, trackData(), mark);
}

void NewLocalTrackDetailViewController::markPointSaveAsInterestItemTapped()
{
    const TrackPointDataPtr mark = selectedMark();
    // The selected mark may belong to another track shown on the map. Its owner is preferred, and
    // the page's track is used when no owner is known.
    const KorvaTrackDataPtr owner = currentSelTrackData() ? currentSelTrackData() : trackData();
    if (!mark || !owner || !navigationController())
        return;
    InterestPointDataPtr point = InterestPointData::initWithTrackPoint(*mark, owner.get());
    if (!point)
        return;
    QPointer<NewLocalTrackDetailViewController> self(this);
    // The callback closes the mark's info panel and then pops one screen off the navigation stack.
    // The page may have gone by then, so it is checked first.
    PointsRoutes::shared().openPointEditor(this, point, KRLocalizedString(QStringLiteral("添加兴趣点")), [self](const InterestPointDataPtr &) {
        if (!self)
            return;
        self->hideLocationInfo();
        if (platform::NavigationController *navigation = self->navigationController())
            navigation->popViewController(true);
    });
}

void NewLocalTrackDetailViewController::onLongClick(KRMapView *mapView, const platform::LocationCoordinate2D &coordinate)
{
    // A long press goes first to the open chart. Only when that does not use it up does the base
    // class handle it.
    if (!closeAnalysisBeforeLongClick(mapView, coordinate))
        NewBaseTrackDetailViewController::onLongClick(mapView, coordinate);
}

void NewLocalTrackDetailViewController::markPointDeleteItemTapped()
{
    auto *alert = new QXAlertView(KRLocalizedString(QStringLiteral("提示")), KRLocalizedString(QStringLiteral("确认要删除这个标注点吗？")),
                                  KRLocalizedString(QStringLiteral("取消")), KRLocalizedString(QStringLiteral("确定")));
    QPointer<NewLocalTrackDetailViewController> self(this);
    // Deletion happens only after the confirm button, and it works on the mark selected at that
    // moment, not the one selected when the alert opened.
    alert->setOtherButtonAction([self](AlertView *) {
        if (self)
            self->deleteSelectedMark();
    });
    alert->showInWindow(view()->window());
}

void NewLocalTrackDetailViewController::deleteSelectedMark()
{
    // The logic removes the mark and reports what happened; the screen is changed only after a
    // success. With no selected mark nothing is shown at all.
    const LocalTrackDetailLogic::MarkDeletion deleted = m_logic.deleteMark(selectedMark());
    if (deleted == LocalTrackDetailLogic::MarkDeletion::NoMark)
        return;
    if (deleted == LocalTrackDetailLogic::MarkDeletion::NotDeleted) {
        showSaveFailure(); // the mark stays on the page and the map, as it stays stored
        return;
    }
    // The backup button is refreshed because the stored track has changed. The main map's overlays
    // are reloaded only if the track is shown there, since they hold their own copy of the marks.
    refreshUploadButtonItem();
    refreshMarkPointOnMap();
    if (m_logic.isShownOnMap())
        KRMapViewData::reloadAllCommonOverlays();
    removeSelectedAnnotation();
    actionUnSelectPoint();
}

void NewLocalTrackDetailViewController::createrChange()
{
    m_logic.takeOverAsCreator();
}

void NewLocalTrackDetailViewController::becomeUnUpload()
{
    if (!m_logic.trackInfo())
        return;
    // A failed reset is reported, and the button is refreshed in both cases so that it shows the
    // state the record really has.
    if (!m_logic.resetBackup())
        showSaveFailure();
    refreshUploadButtonItem();
}

void NewLocalTrackDetailViewController::showSaveFailure()
{
    ViewProgress::showMessageWithStatus(view(), KRLocalizedString(QStringLiteral("保存失败")), MessageStatus::Error);
}

// ---- chart ----------------------------------------------------------------------------------

// ---- import mode ----------------------------------------------------------------------------

void NewLocalTrackDetailViewController::loadTrackFileAtPath(const QString &path)
{
    const LongTaskPtr task = LongTask::create(KRLocalizedString(QStringLiteral("正在读取数据...")), TaskCancel::None);
    TaskProgressView::showInView(view(), task);
    QPointer<NewLocalTrackDetailViewController> self(this);
    // The file type and message are read here on the main thread, so the worker does not touch the
    // page.
    const bool gpx = trackFileType() == 2;
    const std::shared_ptr<KorvaIMMessage> message = m_trackMessage;
    // The worker thread reads through its own copy of the rules; the page's data stays here.
    platform::Dispatch::async(platform::QueuePriority::High, [self, gpx, path, message, task, reader = m_logic] {
        const LocalTrackDetailLogic::ImportFile file = reader.readImportFile(path, gpx);
        platform::Dispatch::asyncOnMain([self, file, message, task] {
            // The progress view is finished before the page is checked, so it ends even if the
            // user has left or the file could not be read.
            task->finish();
            if (!self)
                return;
            if (!file.data) {
                ViewProgress::showMessageWithStatus(self->view(), KRLocalizedString(QStringLiteral("轨迹文件无法读取")), MessageStatus::Error);
                return;
            }
            // The logic adopts the file, together with the message it came from, before the data
            // becomes the page's track. Only then is the page drawn, this time with the region
            // reset.
            self->m_logic.adoptImportFile(file, message);
            self->setTrackData(file.data);
            self->reloadViewNeedReSetRegion(true);
            if (file.data->trackInfo()->trackName().isEmpty() == false)
                self->setTitle(file.data->trackInfo()->trackName());
        });
    });
}

void NewLocalTrackDetailViewController::importButtonTapped()
{
    // m_importing blocks a second tap while the store is working, and m_importDone blocks it for
    // good after a success. Without them two taps could store the track twice.
    if (m_importDone || m_importing)
        return;
    // The worker gets a prepared copy, so the page can go on showing its own data during the
    // import. No copy means there are no points to store.
    const KorvaTrackDataPtr copy = m_logic.prepareImport();
    if (!copy) {
        ViewProgress::showMessageWithStatus(view(), KRLocalizedString(QStringLiteral("轨迹没有可导入的点")), MessageStatus::Error);
        return;
    }
    m_importing = true;
    // The track is stored whole or not at all: the import runs to its end.
    const LongTaskPtr task = LongTask::create(KRLocalizedString(QStringLiteral("正在导入...")), TaskCancel::None);
    TaskProgressView::showInView(view(), task);
    QPointer<NewLocalTrackDetailViewController> self(this);
    // The hooks and the logic are captured by value, so the import can finish after the page is
    // destroyed; the page pointer is used again only on the main thread.
    platform::Dispatch::async(platform::QueuePriority::Default, [self, copy, task, hooks = m_importHooks, storer = m_logic] {
        // Both hooks are optional. This one runs before storing, so whatever it changes in the
        // copy is stored too.
        if (hooks.prepare)
            hooks.prepare(copy);
        bool saved = false;
        // Two outcomes are kept apart: saved tells the finish hook whether a record was stored,
        // and result tells the page whether the whole import worked. With saved true and another
        // result than Imported, the hook hears of a stored record while the user sees a failure.
        const LocalTrackDetailLogic::ImportResult result = storer.storeImport(copy, &saved);
        // A stored record keeps its files even when it could not be filed in its folder.
        if (hooks.finished)
            hooks.finished(saved);
        platform::Dispatch::asyncOnMain([self, copy, result, task] {
            task->finish();
            if (!self)
                return;
            self->saveTrackToLocalFinished(copy->trackInfo(), result);
        });
    });
}

void NewLocalTrackDetailViewController::saveTrackToLocalFinished(const KorvaTrackInfoPtr &info,
                                                                 LocalTrackDetailLogic::ImportResult result)
{
    // The flag is cleared on failure as well, which leaves the import button usable for another
    // try.
    m_importing = false;
    if (result != LocalTrackDetailLogic::ImportResult::Imported) {
        ViewProgress::showMessageWithStatus(view(), KRLocalizedString(QStringLiteral("导入失败")), MessageStatus::Error);
        return;
    }
    m_importDone = true;
    if (m_importBottomView)
        m_importBottomView->setItemEnabled(false, 0);
    ViewProgress::showMessageWithStatus(view(), KRLocalizedString(QStringLiteral("导入成功")), MessageStatus::Success);
    // The logic is told about the new record and the message the file came from; the message is
    // null when the page was opened with track data.
    m_logic.importStored(m_trackMessage, info);
    QPointer<NewLocalTrackDetailViewController> self(this);
    // The page stays for one second so that the success message can be read, then it is replaced.
    // If the user leaves sooner, the weak pointer is null and nothing happens.
    platform::Dispatch::after(1.0, [self] {
        if (self)
            NewMyTrackViewController::popWithReplaceViewController(self);
    }, this);
}
