/*
 * Shows a track loaded from the server, with its map and a bar for praise, comments, download and
 * collecting into an album. Loading starts in viewDidLoad; a good result is stored, drawn and
 * handed to the download helper, a bad one puts up an error panel whose button loads again. The
 * bar's download state is worked out afresh from the download queue and the track store whenever
 * it may have changed, rather than kept here. Replies can come after the screen has gone, so
 * callbacks check a weak pointer to it before doing anything. Actions on the bar ask for a login
 * first.
 */
#include "Tracks/Screens/CloudViews/NewCloudTrackDetailViewController.h"

#include "Base/Dates/NSDateHelper.h"
#include "Controls/Alerts/QXAlertView.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Overlays/LoadingViewHUD.h"
#include "Controls/Overlays/TaskProgressView.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/Palette.h"
#include "Account/Services/AccountManager.h"
#include "Account/Services/LoginManager.h"
#include "Map/Services/Data/KRPointAnnotation.h"
#include "Map/Services/Location/KRLocationConverter.h"
#include "Map/Kit/ToolItems/AnalysisItem.h"
#include "Map/Kit/ToolItems/MilepostItem.h"
#include "Messaging/Services/Socket/KorvaneIMSocketHandle.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ProgressView.h"
#include "Platform/UI/ViewUtilities.h"
#include "Outings/OutingsRoutes.h"
#include "Tracks/Services/Backup/CloudTrackLoad.h"
#include "Tracks/Services/Backup/TrackDownloadManager.h"
#include "Tracks/Kit/Detail/QXAnalysisChartView.h"
#include "Tracks/Screens/Detail/QXTrackPointMessageView.h"
#include "Tracks/Services/Detail/TrackDetailNotifications.h"
#include "Tracks/Kit/Detail/TrackDetailSubInfoView.h"
#include "Tracks/Services/Store/TrackDataManager.h"

#include <QtEndian>

#include <cmath>

namespace {


using platform::keytext::text;

// The title is a key that is looked up for the current language, while the image stays a name for
// the bar to resolve.
QVariantMap item(const char *title, const QString &image)
{
    return {{QStringLiteral("title"), text(title)}, {QStringLiteral("image"), image}};
}

// Packs the id as 8 bytes, lowest byte first, whatever the machine's own byte order: 258 becomes
// 02 01 00 00 00 00 00 00.
QByteArray longData(qint64 value)
{
    QByteArray bytes(8, '\0');
    qToLittleEndian<qint64>(value, bytes.data());
    return bytes;
}

} // namespace

NewCloudTrackDetailViewController::NewCloudTrackDetailViewController(QObject *parent)
    : NewBaseTrackDetailViewController(1, parent)
{
}

NewCloudTrackDetailViewController::~NewCloudTrackDetailViewController()
{
    if (m_loadTask)
        m_loadTask->cancel();
    // Tests the member instead of calling assistObject(), which would create the object just to
    // cancel it. Clearing the delegate stops later calls into a screen being destroyed.
    if (m_assistObject) {
        m_assistObject->cancelAllRequest();
        m_assistObject->setDelegate(nullptr);
    }
    if (QXAnalysisChartView *chart = analysisChartView()) {
        // deleteLater leaves the chart alive until the event loop runs again, so its observer is
        // emptied now and cannot be called in between.
        chart->modeObserver = {};
        chart->deleteLater();
    }
    if (m_albumView)
        m_albumView->dismiss();
    if (m_errorView)
        m_errorView->deleteLater();
}

void NewCloudTrackDetailViewController::setTrackData(const KorvaTrackDataPtr &data)
{
    NewBaseTrackDetailViewController::setTrackData(data);
    // Emitted after the base class has taken the data, so that listeners reading it back get the
    // new track.
    Q_EMIT trackDataChanged();
}

TrackAssistObject *NewCloudTrackDetailViewController::assistObject()
{
    if (!m_assistObject)
        m_assistObject = std::make_unique<TrackAssistObject>(this);
    return m_assistObject.get();
}

QWidget *NewCloudTrackDetailViewController::messageView()
{
    // Without a navigation controller, messages go on the screen's own view.
    return navigationController() ? navigationController()->view() : view();
}

// ---- set-up

void NewCloudTrackDetailViewController::viewDidLoad()
{
    NewBaseTrackDetailViewController::viewDidLoad();
    // The bar does not exist yet at this point, which is why the methods that change it first test
    // m_bottomView.
    loadTrackData();
    setMapRightItemsIsFullScreen(false);
    // The order fixes the item numbers used elsewhere: bottomClickView maps 0 to 3 to actions,
    // showPraised changes item 0 and the download state changes item 2. Moving an entry means
    // changing all of these.
    const QList<QVariantMap> items = {item("赞", QStringLiteral("new_trackDetailZan")),
                                      item("评论", QStringLiteral("new_trackDetailComment")),
                                      item("下载", QStringLiteral("new_trackDetailDownload")),
                                      item("收藏", QStringLiteral("new_trackDetailShoucang"))};
    m_bottomView = makeDetailBar(items,
                                 QRect(0, int(kSummaryHeight + 0.5), platform::kDefaultWindowSize.width(), int(std::ceil(kBarHeight))),
                                 this);
    updateFrame();
}

void NewCloudTrackDetailViewController::updateFrame()
{
    if (!subView() || !m_bottomView)
        return;
    m_bottomView->setGeometry(bottomBarFrame());
}

// ---- loading

void NewCloudTrackDetailViewController::loadTrackData()
{
    // The screen stops the transfer when it goes; the user is offered no cancel.
    if (m_loadTask)
        m_loadTask->cancel();
    // The callbacks below hold the screen weakly, because the load and the error panel's button
    // may both answer after it has been closed.
    QPointer<NewCloudTrackDetailViewController> self(this);
    m_loadTask = CloudTrackLoad::start(m_trackId, TaskCancel::ByOwner,
                                       [self](const KorvaTrackDataPtr &data, const QString &message) {
        if (!self)
            return;
        // The ended task is let go before its result is handled, so a reload does not find it and
        // cancel it.
        self->m_loadTask.reset();
        // Data that comes with a message still counts as a failure; only data with an empty
        // message is shown.
        if (data && message.isEmpty()) {
            self->actionAfterGetTrackData(data);
            return;
        }
        const QString shown = message.isEmpty() ? text("加载轨迹失败,请检查网络连接设置") : message;
        if (self->m_errorView)
            self->m_errorView->deleteLater();
        auto *error = new QXErrorInfoView(self->view()->rect(), self->view());
        error->setErrMessage(shown);
        error->setReloadTitle(text("重新加载"));
        // Remembered so that the next failure or the destructor can remove this panel; a repeated
        // failure thus replaces it instead of stacking another on top.
        self->m_errorView = error;
        error->showInView(self->view(), [self](int) {
            if (self)
                self->loadTrackData();
        });
    });
    // The error panel tells a failure here.
    if (TaskProgressView *progress = TaskProgressView::showInView(view(), m_loadTask))
        progress->setShowsFailure(false);
}

// Puts a loaded track on screen. The privacy and id are settled first, because the drawing, the
// counters request and the download check below all read the track info.
void NewCloudTrackDetailViewController::actionAfterGetTrackData(const KorvaTrackDataPtr &data)
{
    if (!data)
        return;
    if (KorvaTrackInfoPtr info = data->trackInfo()) {
        // The value held by the screen replaces whatever the loaded document carries.
        info->setPrivacy(m_privacy);
        // The document may leave the server id out; the track is the one asked for.
        if (info->trackId() == 0)
            info->setTrackId(m_trackId);
    }
    setTrackData(data);
    refreshTrackSubViewWith(data->trackInfo());
    updateView();
    ViewProgress::stopLoadingAnimated(view(), false);
    // The helper hears the queue's finish of this track, whoever queued it.
    downloadHelper()->setTrackData(data);
    refreshDowmloadItem();
    // The flag is cleared before asking, so loading the track again does not bring the question
    // back.
    if (m_autoDownloadTrack) {
        m_autoDownloadTrack = false;
        askToDownloadLinkedTrack(data);
    }
}

void NewCloudTrackDetailViewController::updateView()
{
    const KorvaTrackInfoPtr info = trackData() ? trackData()->trackInfo() : nullptr;
    if (info)
        setTitle(info->trackName());
    // Drawn even without track info, since drawRouteOnMap also clears the marks of an earlier
    // track.
    drawRouteOnMap();
    if (info && info->trackId() != 0)
        assistObject()->getTrackStatisticInfoWithId(info->trackId());
    // A stored copy of this track could already be on the map as a common track. Its store id goes
    // into the preventing list first, as the two removals after it work from that list; without
    // them the same route could be drawn twice.
    if (info && mapView()) {
        auto store = TrackDataManager::manager();
        const KorvaTrackInfoPtr local = store ? store->trackInfoByTrackOrSportID(info->trackId(), KorvaTrackInfo::StoreMarkTrack) : nullptr;
        if (local && !local->storeID().isEmpty()) {
            mapView()->setPreventDisplayingCommonTrackIds({local->storeID()});
            mapView()->removeCommonAnnotationsInPreventingList();
            mapView()->removeCommonOverlaysInPreventingList();
        }
    }
    refreshTrackSubViewWith(info);
}

void NewCloudTrackDetailViewController::drawRouteOnMap()
{
    if (!mapView())
        return;
    // Old marks and end points go before the check for track info, so a screen left without a
    // track does not keep them.
    if (!m_markAnnotations.isEmpty())
        mapView()->removeAnnotations(m_markAnnotations, true);
    m_markAnnotations.clear();
    removeEndAnnotations();
    const KorvaTrackDataPtr data = trackData();
    const KorvaTrackInfoPtr info = data ? data->trackInfo() : nullptr;
    if (!info)
        return;
    QPointer<NewCloudTrackDetailViewController> self(this);
    // The map is moved only if a region was found, and the screen and map are tested again because
    // the block may run after either has gone.
    refreshTrackLinesWithCompletionBlock([self](std::optional<TrackMapRegion> region) {
        if (!self || !region || !self->mapView())
            return;
        self->mapView()->setRegion(self->mapView()->regionThatFits(
            {{region->centerLatitude, region->centerLongitude}, {region->latitudeDelta, region->longitudeDelta}}));
    });
    addEndAnnotations(info);
    QList<BasicPointDataPtr> marks;
    for (const TrackPointDataPtr &mark : data->placeMarks())
        marks.append(mark);
    // Marks are converted to the map's current coordinate system on each draw, starting from the
    // track's own marks, so repeated draws do not convert converted points.
    for (const BasicPointDataPtr &copy : TrackHelper::convertGpsAnnotations(marks, mapCoordinateSystem()))
        m_markAnnotations.append(KRPointAnnotation::annotationWithPoint(copy));
    if (!m_markAnnotations.isEmpty())
        mapView()->addAnnotationsToGroup(m_markAnnotations, KRMapViewData::kTrackMarkPointsGroup);
}

void NewCloudTrackDetailViewController::mapSourceDidChanged(KRMapView *, const KRMapSourcePtr &)
{
    // Another source may use another coordinate system, so everything placed by coordinates is
    // drawn again, not just the tiles.
    drawRouteOnMap();
}

// ---- counters and praise

void NewCloudTrackDetailViewController::getTrackStatisticInfo(TrackAssistObject &, const std::optional<QVariantMap> &numbers,
                                                              const NetworkAssistResponse &response)
{
    // A failed or empty reply leaves the praise state as it was instead of resetting it to not
    // praised.
    if (response.error() || !numbers)
        return;
    setHasPraised(numbers->value(kTrackStatisticHasPraisedKey).toLongLong());
}

void NewCloudTrackDetailViewController::setHasPraised(qint64 hasPraised)
{
    // Only 2 means praised. A value of 1 or 0 does not, nor does a missing key, which toLongLong
    // turns into 0.
    m_hasPraised = hasPraised == 2;
    showPraised(m_hasPraised);
}

void NewCloudTrackDetailViewController::showPraised(bool praised)
{
    if (!m_bottomView)
        return;
    const QString image = praised ? QStringLiteral("new_trackHaveZan") : QStringLiteral("new_trackDetailZan");
    changeDetailBarItem(m_bottomView, 0, item("赞", image));
    // Posted each time the praised state is shown, so the counters reply causes it as well as the
    // user's own tap; observers must accept repeats for the same track.
    if (praised && trackData() && trackData()->trackInfo())
        platform::NotificationCenter::defaultCenter().post(PraiseTrackNote{trackData()->trackInfo()->trackId()});
}

bool NewCloudTrackDetailViewController::linkedTrackNeedsDownload(const KorvaTrackInfoPtr &info) const
{
    // The queue is asked before the store: a track on its way needs no second download, even when
    // its stored copy is to be replaced.
    if (!info || TrackDownloadManager::sharedInstance().isTrackInDownloadQueue(info->trackId()))
        return false;
    // A stored copy needs nothing, unless it is the one the download is to take the place of.
    auto store = TrackDataManager::manager();
    const KorvaTrackInfoPtr stored = store ? store->trackInfoByTrackOrSportID(info->trackId(), KorvaTrackInfo::StoreMarkTrack) : nullptr;
    // With a stored copy "A", the answer is yes if m_replacedLocalTrack is also "A", and no if it
    // is "B" or empty.
    return !stored || (!m_replacedLocalTrack.isEmpty() && stored->storeID() == m_replacedLocalTrack);
}

void NewCloudTrackDetailViewController::askToDownloadLinkedTrack(const KorvaTrackDataPtr &data)
{
    if (!data || !linkedTrackNeedsDownload(data->trackInfo()))
        return;
    // A link or a code from outside decides nothing by itself: the user signs in and says yes.
    if (!checkLogin())
        return;
    const QString name = data->trackInfo()->trackName();
    auto *alert = new QXAlertView(text("提示"), text("下载轨迹") + QStringLiteral(" \"%1\" ").arg(name) + text("到本地吗?"),
                                  text("取消"), text("下载"));
    QPointer<NewCloudTrackDetailViewController> self(this);
    // The alert keeps the data it asked about, so a yes applies to that track even if the screen
    // has since been given other data.
    alert->setOtherButtonAction([self, data](AlertView *) {
        if (!self)
            return;
        // The queue may have the track by now (the download button, another screen): it is
        // asked again at the answer, and the button shows what the queue holds after it.
        if (self->linkedTrackNeedsDownload(data->trackInfo())
            && TrackDownloadManager::sharedInstance().addDownloadTrackData(data, false, {}, self->m_replacedLocalTrack))
            ViewProgress::showMessage(self->messageView(), text("开始下载"));
        self->refreshDowmloadItem();
    });
    alert->show();
}

bool NewCloudTrackDetailViewController::checkLogin()
{
    return LoginManager::checkLoggedInOrAsk();
}

void NewCloudTrackDetailViewController::bottomClickView(BottomClickView *, int index)
{
    switch (index) {
    case 0:
        zanItemTapped();
        break;
    case 1:
        commentItemTapped();
        break;
    case 2:
        downloadItemTapped();
        break;
    case 3:
        collectItemTapped();
        break;
    default:
        break;
    }
}

void NewCloudTrackDetailViewController::zanItemTapped()
{
    if (!checkLogin() || !trackData() || !trackData()->trackInfo())
        return;
    // A track known to be praised gets a message and no second request.
    if (m_hasPraised) {
        ViewProgress::showMessage(messageView(), text("您已赞过该轨迹"));
        return;
    }
    std::weak_ptr<int> alive = m_alive;
    QPointer<NewCloudTrackDetailViewController> self(this);
    KorvaneIMSocketHandle::defaultHandler().sendData(
        longData(trackData()->trackInfo()->trackId()), kPraiseTrackCommand,
        [self, alive](qint32 code, const QString &message, const QByteArray &) {
            // The socket's answer is moved to the main thread before any view is touched. The
            // screen is tested there and not earlier, as it may close between the answer and this
            // step.
            platform::Dispatch::runOnMain([self, alive, code, message] {
                if (alive.expired() || !self)
                    return;
                if (code == 0)
                    self->showPraised(true);
                else if (!message.isEmpty())
                    ViewProgress::showMessage(self->messageView(), message, 2.0);
            });
        });
}

void NewCloudTrackDetailViewController::commentItemTapped()
{
    if (!checkLogin())
        return;
    // The id the screen was opened with comes first, so comments can open before the track has
    // loaded; the loaded track's id is used when that one is not positive.
    qint64 serverId = m_trackId;
    if (serverId <= 0 && trackData() && trackData()->trackInfo())
        serverId = trackData()->trackInfo()->trackId();
    if (serverId > 0)
        OutingsRoutes::shared().openTrackComments(this, serverId);
}

// ---- download

TrackDownloadHelper *NewCloudTrackDetailViewController::downloadHelper()
{
    // Made on first use and kept as a child of the screen, so it goes with it. Callers set the
    // track again because the helper may still have an earlier one.
    if (!m_downloadHelper) {
        m_downloadHelper = new TrackDownloadHelper(this, trackData());
        m_downloadHelper->setParent(this);
        m_downloadHelper->setDelegate(this);
    }
    return m_downloadHelper;
}

void NewCloudTrackDetailViewController::downloadItemTapped()
{
    if (!checkLogin() || !trackData())
        return;
    // The helper is given the data now on screen, which a finished download may have replaced
    // since the last tap.
    downloadHelper()->setTrackData(trackData());
    downloadHelper()->downLoadTrack();
}

void NewCloudTrackDetailViewController::actionAfterStartDownload()
{
    refreshDowmloadItem();
}

void NewCloudTrackDetailViewController::refreshDowmloadItem()
{
    const KorvaTrackInfoPtr info = trackData() ? trackData()->trackInfo() : nullptr;
    // The replacement check comes first: the old copy is still in the store then, so the plain
    // state check could report the track as downloaded too early.
    refreshDowmloadItemWithDownloadStatus(replacingDownloadRuns(info) ? int(TrackDownloadHelper::InQueue)
                                                                      : TrackDownloadHelper::checkDownloadState(info));
}

bool NewCloudTrackDetailViewController::replacingDownloadRuns(const KorvaTrackInfoPtr &info) const
{
    // The stored copy a download is to take the place of stays until that download is stored;
    // until the download ends it is being downloaded, not downloaded. A failed one has ended.
    const DownloadTrackTaskInfoPtr task = info ? TrackDownloadManager::taskForTrackOfID(info->trackId()) : nullptr;
    if (!task || task->replacesStoreId().isEmpty() || task->taskStatus() == DownloadTrackTaskInfo::Failed)
        return false;
    auto store = TrackDataManager::manager();
    const KorvaTrackInfoPtr stored = store ? store->trackInfoByTrackOrSportID(info->trackId(), KorvaTrackInfo::StoreMarkTrack) : nullptr;
    // If the task replaces "A" and the store still has "A", the download is running; once the
    // store gives "B" or nothing, the usual state check decides.
    return stored && stored->storeID() == task->replacesStoreId();
}

void NewCloudTrackDetailViewController::didFinishDownloadTrackData(TrackDownloadHelper &, const KorvaTrackDataPtr &data,
                                                                   const QString &message)
{
    const KorvaTrackInfoPtr shown = trackData() ? trackData()->trackInfo() : nullptr;
    const KorvaTrackInfoPtr finished = data ? data->trackInfo() : nullptr;
    // The helper may report other tracks from the queue, so only a finish with the shown track's
    // server id is taken.
    if (!shown || !finished || finished->trackId() != shown->trackId())
        return;
    if (!message.isEmpty()) {
        ViewProgress::showMessage(messageView(), text("无法读取数据"));
    } else if (data) {
        setTrackData(data);
        // Held weakly by the helper: the shown data, so later finishes still reach the screen.
        downloadHelper()->setTrackData(data);
    }
    // Runs after failure and success alike, as a failed download must make the button usable
    // again.
    refreshDowmloadItem();
}

void NewCloudTrackDetailViewController::refreshDowmloadItemWithDownloadStatus(int status)
{
    if (!m_bottomView)
        return;
    const QString image = QStringLiteral("new_trackDetailDownload");
    QVariantMap shown;
    // 0 offers the download, 1 shows it under way and any other value shows it as done. Item 2 can
    // be tapped only at 0, so a running or finished download is not started again.
    if (status == 0)
        shown = item("下载", image);
    else if (status == 1)
        shown = item("下载中", image);
    else
        shown = item("已下载", QStringLiteral("new_trackHaveDownload"));
    changeDetailBarItem(m_bottomView, 2, shown);
    m_bottomView->setItemEnabled(status == 0, 2);
}

// ---- collect

void NewCloudTrackDetailViewController::collectItemTapped()
{
    if (!checkLogin() || !trackData() || !trackData()->trackInfo())
        return;
    // A list still open from an earlier tap is closed first, so that only one is up and
    // m_albumView refers to it.
    if (m_albumView) {
        m_albumView->dismiss();
        m_albumView = nullptr;
    }
    auto *albumView = new AddTrackToAlbumView;
    albumView->setTrackIDs({trackData()->trackInfo()->trackId()});
    albumView->setAddTrackDelegate(this);
    m_albumView = albumView;
    albumView->show();
}

void NewCloudTrackDetailViewController::collectTrackSuccess(bool success, const TrackAlbumDataPtr &album,
                                                            const std::optional<QString> &message)
{
    if (success) {
        // The translated text carries its own %@ marker, filled here with replace; without an
        // album the name is left empty.
        ViewProgress::showMessage(messageView(), KRLocalizedString(QStringLiteral("已成功收藏至专辑%@"))
                                                     .replace(QStringLiteral("%@"), album ? album->name : QString()));
        if (m_albumView)
            m_albumView->dismiss();
        m_albumView = nullptr;
        return;
    }
    const QString shown = message.value_or(text("收藏失败"));
    // On failure the album list stays open for another choice, and the message goes on it while it
    // is visible instead of on the screen behind.
    ViewProgress::showMessage(m_albumView && m_albumView->isVisibleAlert() ? static_cast<QWidget *>(m_albumView.data()) : messageView(),
                              shown);
}

// ---- map tools

// ---- marks and map taps

void NewCloudTrackDetailViewController::afterMarkSelected()
{
    // The logo is made at the first selection and afterwards just shown and hidden.
    if (!m_logoView) {
        m_logoView = new platform::ImageView(subView());
        // One pixel a point: the frame below is laid out from the picture's pixels.
        const QImage logo = Icons::image(IconId::AppLogo, 39, PaletteRole::Brand, 1);
        m_logoView->setImage(logo);
        // The height is capped and then cut to a whole number: a picture 39 high stays 39 and its
        // top is int(140.25 - 19.5) = 120, while one 60 high is held to 39.
        const int height = int(qMin<double>(logo.height(), 39.5));
        m_logoView->setGeometry(platform::kDefaultWindowSize.width() / 2 - logo.width() / 2, int(140.25 - height / 2.0),
                                logo.width(), height);
    }
    if (m_bottomView)
        m_bottomView->hide();
    m_logoView->show();
    outFullScreen();
    outAnalysis();
}

void NewCloudTrackDetailViewController::actionUnSelectPoint()
{
    // The base class clears the selection first; the rest undoes afterMarkSelected by bringing the
    // bar back and hiding the logo.
    NewBaseTrackDetailViewController::actionUnSelectPoint();
    if (m_bottomView)
        m_bottomView->show();
    if (m_logoView)
        m_logoView->hide();
}

void NewCloudTrackDetailViewController::onLongClick(KRMapView *mapView, const platform::LocationCoordinate2D &coordinate)
{
    // An open analysis has first claim on a long press. Only when there was none to close does the
    // press get its usual meaning from the base class.
    if (!closeAnalysisBeforeLongClick(mapView, coordinate))
        NewBaseTrackDetailViewController::onLongClick(mapView, coordinate);
}

