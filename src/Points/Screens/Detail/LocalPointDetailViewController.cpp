/*
 * Shows one locally stored point with its actions: editing, backup, sharing, showing on the map
 * and deleting. With m_needInput set it offers to import a received point instead. viewDidLoad
 * builds the bottom bar and then fills the screen from pointData(). Backup goes through a shared
 * uploader that answers by delegate calls: m_uploading marks that this screen awaits an answer,
 * and m_willShareAfterBackup that sharing should follow. For the map switch and for deletion the
 * store is changed first, and the map follows only if that succeeded. Delayed callbacks that use
 * the screen hold it by QPointer, as it may be closed meanwhile.
 */
#include "Points/Screens/Detail/LocalPointDetailViewController.h"

#include "Base/Navigation/AppNavigation.h"
#include "Base/Network/InternetReachability.h"
#include "Controls/Alerts/AlertUtility.h"
#include "Controls/Alerts/QXAlertView.h"
#include "Controls/Cells/AKToggleCellData.h"
#include "Controls/Gradients/AKGradientButton.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/Palette.h"
#include "Account/Services/AccountManager.h"
#include "Account/Services/LoginManager.h"
#include "Core/Network/HttpClientEngine.h"
#include "Core/Setting/SettingManager.h"
#include "Map/Services/Data/KRMapViewData.h"
#include "Outings/Services/Events/ActivityDataManager.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/NavigationController.h"
#include "Points/Logic/Detail/PointDetailTexts.h"
#include "Points/Screens/List/MainInterestPointViewController.h"
#include "Points/Services/Store/KDInterestedPointManager.h"
#include "Account/AccountRoutes.h"
#include "Core/Files/LocalFileManager.h"

#include <QPointer>
#include <QToolButton>
#include <tuple>

namespace {

// The size asked for when fetching a picture's reduced version; checkAllAttachmentFileExist passes
// 0 for the original.
constexpr int kPictureSpec = 91;

using platform::keytext::text;

} // namespace

LocalPointDetailViewController::LocalPointDetailViewController(QObject *parent)
    : BasicPoiDetailViewController(Local, parent)
{
}

LocalPointDetailViewController::~LocalPointDetailViewController()
{
    // The uploader is shared and outlives this screen, so it must not keep a pointer to it.
    // Another screen may have become its delegate since, and that one is left in place.
    InterestPointUploader &uploader = InterestPointUploader::sharedUploader();
    if (uploader.delegate() == this)
        uploader.setDelegate(nullptr);
}

void LocalPointDetailViewController::viewDidLoad()
{
    BasicPoiDetailViewController::viewDidLoad();
    cusNavigationBar()->setDelegate(this);
    cusNavigationBar()->show();
    // The bar has to exist before reloadThePointData, which sets the state of its backup item.
    setupToolbar();
    reloadThePointData();
    if (pointData() && pointData()->locationInfo().isEmpty())
        startReverseGeocoding();
    if (!m_needInput) {
        QPointer<LocalPointDetailViewController> self(this);
        // The low-priority block only posts back to the main thread, so self is tested and the
        // files are checked there, after this method has returned.
        platform::Dispatch::async(platform::QueuePriority::Low, [self] {
            platform::Dispatch::runOnMain([self] {
                if (self)
                    self->checkAllAttachmentFileExist();
            });
        });
    }
}

void LocalPointDetailViewController::viewWillAppear(bool animated)
{
    BasicPoiDetailViewController::viewWillAppear(animated);
    // Takes back the delegate role that viewWillDisappear gave up; without this, address lookups
    // would go unanswered after returning from a covering screen.
    if (geocodesearch())
        geocodesearch()->setDelegate(this);
}

void LocalPointDetailViewController::viewWillDisappear(bool animated)
{
    BasicPoiDetailViewController::viewWillDisappear(animated);
    // An answer that arrives while the screen is covered is dropped.
    if (geocodesearch())
        geocodesearch()->setDelegate(nullptr);
}

void LocalPointDetailViewController::setupToolbar()
{
    const QRect frame(0, view()->height() - PointDetailToolBar::kHeight, view()->width(), PointDetailToolBar::kHeight);
    QPointer<LocalPointDetailViewController> self(this);
    // Import mode has a single button in place of the toolbar, and m_toolBar stays null, which is
    // why other methods test it before use.
    if (m_needInput) {
        m_importBottomView = new BottomClickView(frame, {QVariantMap{{QStringLiteral("title"), text("导入此兴趣点")},
                                                                     {QStringLiteral("image"), QStringLiteral(" ")}}},
                                                 view());
        m_importBottomView->setItemTextColor(Qt::white, 0);
        // A QWidget subclass does not by itself paint a style sheet background; this attribute
        // makes Qt draw it.
        m_importBottomView->setAttribute(Qt::WA_StyledBackground, true);
        m_importBottomView->setStyleSheet(QStringLiteral("background: %1;").arg(Palette::css(PaletteRole::Brand)));
        m_importBottomView->setDelegate(this);
        m_importBottomView->show();
        return;
    }
    // Wraps a member function as a callback that does nothing once the screen is gone.
    auto act = [self](void (LocalPointDetailViewController::*fn)()) {
        return [self, fn] {
            if (self)
                (self->*fn)();
        };
    };
    // BackupItem is used elsewhere to address the backup entry, so it must keep matching that
    // entry's place in this list.
    m_toolBar = new PointDetailToolBar(
        {
            {text("地图"), QStringLiteral("interest_detail_map_nor"), act(&LocalPointDetailViewController::mapItemTapped)},
            {text("编辑"), QStringLiteral("interest_detail_edit_nor"), act(&LocalPointDetailViewController::editItemTapped)},
            {text("去这里"), QStringLiteral("interest_poi_gothere_nor"), act(&LocalPointDetailViewController::destinationItemTapped)},
            {text("备份"), QStringLiteral("interest_detail_saveTo_cloud"), act(&LocalPointDetailViewController::saveToCloudItemTapped)},
            {text("设为闹钟"), QStringLiteral("interest_detail_alarmClock"), act(&LocalPointDetailViewController::setAlarmClockTapped)},
        },
        view());
    m_toolBar->setGeometry(frame);
    m_toolBar->show();
}

void LocalPointDetailViewController::reloadThePointData()
{
    if (const InterestPointDataPtr point = pointData()) {
        setTitle(point->name());
        if (m_toolBar) {
            // A synced point cannot be backed up again from here. The other branch restores the
            // button, since a different point may have been set after an edit.
            if (point->isSynced()) {
                m_toolBar->setItemEnabled(BackupItem, false);
                m_toolBar->setDisabledImage(BackupItem, QStringLiteral("haveUpload"));
                m_toolBar->setDisabledTitle(BackupItem, text("已备份"));
            } else {
                m_toolBar->setItemEnabled(BackupItem, true);
                m_toolBar->setNormalTitle(BackupItem, text("云备份"));
            }
        }
        setupFooterView();
    }
    if (tableView())
        tableView()->reloadData();
    reloadData();
}

void LocalPointDetailViewController::setupTableViewCellData()
{
    // The base class builds its rows first and this method appends one section.
    // didSelectRowAtIndexPath and toggleLoadOnMap address the switch as section 1, row 0, so rows
    // added before it here or sections added in the base would break them.
    BasicPoiDetailViewController::setupTableViewCellData();
    if (!pointData())
        return;
    QList<Row> section;
    if (!m_needInput) {
        auto toggle = AKTableViewCellData::cellDataWithTitle<AKToggleCellData>(text("加载到地图"), QString(), 0, 0);
        toggle->selectionStyle = 0;
        QPointer<LocalPointDetailViewController> self(this);
        // Reads showType afresh whenever the row is configured, so after a change it is enough to
        // reload the row. A value of 1 means the point is shown on the map.
        toggle->configBlock = [self](AKTableViewCellData &data) {
            if (self && self->pointData())
                static_cast<AKToggleCellData &>(data).on = self->pointData()->showType() == 1;
        };
        section.append(Row{toggle, nullptr});
    }
    mutableCellDataArray().append(section);
    if (tableView())
        tableView()->reloadData();
}

void LocalPointDetailViewController::setupFooterView()
{
    BasicPoiDetailViewController::setupFooterView();
    if (m_needInput || !tableView())
        return;
    QWidget *footer = footerView();
    // This method runs on each reload, so the button is made and connected only once and merely
    // placed again afterwards.
    if (!m_deleteButton) {
        m_deleteButton = AKGradientButton::buttonWithPreset(0, footer);
        m_deleteButton->setTitle(text("删    除"), 0);
        m_deleteButton->setTitleColor(Qt::white, 0);
        QPointer<LocalPointDetailViewController> self(this);
        connect(m_deleteButton, &QAbstractButton::clicked, this, [self] {
            if (self)
                self->deleteTheInterestPoint();
        });
    }
    // Leaves 10 on either side when the table is as wide as the view: at 375 the button is 355
    // wide and starts at x = 10.
    const int width = view()->width() - 20;
    m_deleteButton->setGeometry((tableView()->width() - width) / 2, 10, width, 40);
    m_deleteButton->show();
    // QRect::bottom() is y + height - 1, so the button at y 10 with height 40 gives 49; adding 1
    // and a margin of 10 makes the footer 60 high.
    footer->resize(tableView()->width(), m_deleteButton->geometry().bottom() + 1 + 10);
    tableView()->setTableFooterView(nullptr);
    tableView()->setTableFooterView(footer);
}

void LocalPointDetailViewController::didSelectRowAtIndexPath(platform::TableView *table, const platform::IndexPath &indexPath)
{
    BasicPoiDetailViewController::didSelectRowAtIndexPath(table, indexPath);
    table->deselectRowAtIndexPath(indexPath, true);
    // The map switch is worked by selecting its row. In import mode that row does not exist.
    if (indexPath.section == 1 && indexPath.row == 0 && !m_needInput)
        toggleLoadOnMap();
}

void LocalPointDetailViewController::toggleLoadOnMap()
{
    const InterestPointDataPtr point = pointData();
    if (!point)
        return;
    KDInterestedPointManager &store = KDInterestedPointManager::sharedManager();
    const qint32 wasShown = point->showType();
    // The point is changed in place before saving because the store takes the whole object. If
    // saving fails the old value is put back, so the point in memory still agrees with the store.
    // A value other than 1 counts as not shown and becomes 1.
    point->setShowType(wasShown == 1 ? 0 : 1);
    if (!store.updateInterestPointData(point)) {
        point->setShowType(wasShown);
        ViewProgress::showMessage(view(), text("保存失败"));
        return;
    }
    if (wasShown == 1) {
        KRMapViewData::removeInterestPointFromCommonAnnotationsById(point->interestPointID());
    } else {
        SettingManager &settings = SettingManager::defaultManager();
        // If the map already displays common points, adding this one is enough. Otherwise the
        // setting is turned on first and all pins are reloaded, since the user has just asked to
        // see a point that the setting would hide.
        if (settings.shouldDisplayCommonInterestPoints()) {
            KRMapViewData::addInterestPointsToCommonAnnotations({point});
        } else {
            settings.setShouldDisplayCommonInterestPoints(true);
            KRMapViewData::reloadAllCommonAnnotations();
        }
        auto *alert = new QXAlertView(text("兴趣点加载"), text("加载成功，立即前往地图查看？"), text("取消"), text("确定"));
        // Captures the point and not the screen, so the jump to the map still works if this screen
        // has been closed while the alert was open.
        alert->setOtherButtonAction([point](AlertView *) {
            platform::NotificationCenter::defaultCenter().post(DidAddActivityNote{.points = {point}});
            if (AppNavigation *navigation = AppNavigation::current())
                navigation->backToMainMapView();
        });
        alert->show();
    }
    if (tableView())
        tableView()->reloadRowsAtIndexPaths({platform::IndexPath{1, 0}});
}

bool LocalPointDetailViewController::isDataReadyToEdit() const
{
    const InterestPointDataPtr point = pointData();
    if (!point)
        return false;
    // Ready means that the original of each attachment is on the device; a picture known only by
    // its server id is not enough. checkAllAttachmentFileExist fetches what is lacking, so a later
    // try can succeed. A point without attachments is ready at once.
    for (const KorvaFileInfoPtr &picture : point->pictures()) {
        if (picture->localExistFilePath().isEmpty())
            return false;
    }
    // A point may lack a voice or a video, and a null entry does not block editing.
    for (const KorvaFileInfoPtr &file : {point->voiceFileInfo(), point->vedioFileInfo()}) {
        if (file && file->localExistFilePath().isEmpty())
            return false;
    }
    return true;
}

void LocalPointDetailViewController::editItemTapped()
{
    platform::NavigationController *navigation = navigationController();
    if (!navigation || !pointData())
        return;
    if (!isDataReadyToEdit()) {
        ViewProgress::showMessage(view(), text("数据未加载完，不能编辑"));
        return;
    }
    auto *editor = new PoiEditorViewController;
    editor->setPointData(pointData());
    editor->setIsEdit(true);
    // didSavePoi receives the result and also closes the editor.
    editor->setDelegate(this);
    navigation->pushViewController(editor, true);
}

void LocalPointDetailViewController::didSavePoi(PoiEditorViewController *, const InterestPointDataPtr &point)
{
    // A null point keeps the one already shown. The rows are rebuilt before reloadThePointData,
    // which makes the table display them.
    if (point)
        setPointData(point);
    setupTableViewCellData();
    reloadThePointData();
    // Pops back to this very screen and not by one step, so screens opened on top of the editor go
    // as well.
    if (platform::NavigationController *navigation = navigationController())
        navigation->popToViewController(this, true);
}

void LocalPointDetailViewController::setAlarmClockTapped()
{
    pushLocationAlarm();
}

void LocalPointDetailViewController::saveToCloudItemTapped()
{
    const InterestPointDataPtr point = pointData();
    if (!point)
        return;
    // Both early exits, offline and logged out, clear m_willShareAfterBackup. Otherwise a plain
    // backup started later would end by opening the share action.
    if (InternetReachability().currentReachabilityStatus() == InternetReachability::NotReachable) {
        ViewProgress::showMessage(view(), text("网络错误，请检查网络设置"));
        m_willShareAfterBackup = false;
        return;
    }
    if (!AccountManager::hasLoggedIn()) {
        m_willShareAfterBackup = false;
        // Only opens the login; the backup is not resumed afterwards, and the user has to tap
        // again.
        LoginManager::showUnLoggedAlert(QString(), [](bool yes) {
            if (yes)
                AccountRoutes::shared().openLogin();
        });
        return;
    }
    InterestPointUploader &uploader = InterestPointUploader::sharedUploader();
    // The uploader has one delegate, so the last screen to start a backup gets the reports. The
    // delegate and m_uploading are set before uploadPoints so that an answer arriving during that
    // call is not dropped.
    uploader.setDelegate(this);
    m_uploading = true;
    uploader.uploadPoints({point});
    ViewProgress::showMessage(view(), text("开始备份"), 0.3);
}

void LocalPointDetailViewController::didUploadPoint(InterestPointUploader &, const InterestPointDataPtr &uploaded)
{
    const InterestPointDataPtr point = pointData();
    if (!point || !uploaded || !m_uploading || !isViewLoaded())
        return;
    // Matches the same object or the same non-zero local id. With shown id 7, a different object
    // with id 7 is accepted, but two different points that both have id 0 are not, since 0 does
    // not tell them apart.
    if (uploaded != point && !(uploaded->interestPointID() != 0 && uploaded->interestPointID() == point->interestPointID()))
        return; // another screen's point
    m_uploading = false;
    QPointer<LocalPointDetailViewController> self(this);
    platform::Dispatch::after(0.5, [self] {
        if (self)
            ViewProgress::showMessageWithStatus(self->view(), text("云备份成功"), MessageStatus::Success);
    }, this);
    // The uploader reports only what it stored.
    point->setIsSynced(true);
    // The sync flag and upload id are copied to the shown point before the sharing step below,
    // because shareUrl builds the link from that point.
    point->setUpLoadId(uploaded->upLoadId());
    if (m_toolBar) {
        m_toolBar->setItemEnabled(BackupItem, false);
        m_toolBar->setDisabledImage(BackupItem, QStringLiteral("haveUpload"));
        m_toolBar->setDisabledTitle(BackupItem, text("已备份"));
    }
    platform::NotificationCenter::defaultCenter().post(kHasUploadInterestPointDataNotification);
    if (m_willShareAfterBackup) {
        // Cleared before sharing, so one request leads to one share.
        m_willShareAfterBackup = false;
        shareInterestPoint();
    }
}

void LocalPointDetailViewController::interestPointUploadingFailed(InterestPointUploader &, const InterestPointDataPtr &,
                                                                  const std::optional<KRError> &error)
{
    if (!m_uploading || !isViewLoaded())
        return;
    m_uploading = false;
    // The loading display is removed before the message is put on the same view.
    ViewProgress::stopLoadingAnimated(view(), false);
    const QString message = error ? error->message() : QString();
    // The uploader's own message is preferred; a missing error or an empty text falls back to the
    // general one.
    ViewProgress::showMessage(view(), message.isEmpty() ? text("上传兴趣点失败") : message);
    m_willShareAfterBackup = false;
}

void LocalPointDetailViewController::cusNavigationBarLeftBtnClick()
{
    if (platform::NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}

void LocalPointDetailViewController::cusNavigationBarRightBtnClick()
{
    const InterestPointDataPtr point = pointData();
    if (!point)
        return;
    // A synced point is shared straight away; otherwise sharing has to wait for a backup, and the
    // user is asked first.
    if (point->isSynced()) {
        shareInterestPoint();
        return;
    }
    QPointer<LocalPointDetailViewController> self(this);
    UIAlertViewUtility::showYesOrNoWithMsg(text("分享的兴趣点需要先备份,是否现在备份?"), [self](int index) {
        // Index 1 is the agreeing button; another answer changes nothing.
        if (!self || index != 1)
            return;
        // Set before the call, since saveToCloudItemTapped clears it again when the backup cannot
        // start. didUploadPoint picks it up on success.
        self->m_willShareAfterBackup = true;
        self->saveToCloudItemTapped();
    });
}

QString LocalPointDetailViewController::shareUrl() const
{
    // Without a point the link is an empty string.
    return pointData() ? PointDetailTexts::shareUrl(*pointData()) : QString();
}

void LocalPointDetailViewController::deleteTheInterestPoint()
{
    const InterestPointDataPtr point = pointData();
    if (!point)
        return;
    auto *alert = new QXAlertView(text("提示"), text("确定要删除此兴趣点吗"), text("取消"), text("确定"));
    QPointer<LocalPointDetailViewController> self(this);
    // The action holds its own reference to the point, so the one deleted is the one the user was
    // asked about, even if the screen's point changes meanwhile.
    alert->setOtherButtonAction([self, point](AlertView *) {
        if (!self)
            return;
        const qint64 localId = point->interestPointID();
        // The pin and the list's row stay while the store keeps the point.
        if (!KDInterestedPointManager::sharedManager().deletePointByInterestPointID(localId)) {
            ViewProgress::showMessage(self->view(), text("删除失败"));
            return;
        }
        // Pin, delegate, then navigation: the pop comes last because the delegate is handed this
        // screen, which may not outlive being popped.
        KRMapViewData::removeInterestPointFromCommonAnnotationsById(localId);
        if (self->m_delegate)
            self->m_delegate->didDeleteInterestPointData(self, point);
        if (platform::NavigationController *navigation = self->navigationController())
            navigation->popViewController(true);
    });
    alert->show();
}

// ---- import mode

InterestPointDataPtr LocalPointDetailViewController::importCopyOf(const InterestPointData &received)
{
    // Works on a copy, so the received point stays as it came. Its local id, stored path, map
    // state and check mark belong to the sender's device and are reset, which lets the store take
    // it as a new point.
    InterestPointDataPtr copy = received.copy();
    copy->setInterestPointID(0);
    copy->setDataBaseStoreUrl(QString());
    copy->setShowType(0);
    copy->setIsChecked(false);
    // Only what the server holds can be found again: a file without a server id lives on
    // the sender's device, and a path the sender wrote must never be read or deleted here.
    auto byId = [](const KorvaFileInfoPtr &file) -> KorvaFileInfoPtr {
        if (!file || file->fileID() == 0)
            return nullptr;
        // Rebuilt from id and type alone, so names and paths of the received file are left behind.
        return KorvaFileInfo::initWithFileId(file->fileID(), file->fileType());
    };
    QList<KorvaFileInfoPtr> pictures;
    for (const KorvaFileInfoPtr &picture : received.pictures()) {
        if (KorvaFileInfoPtr kept = byId(picture))
            pictures.append(kept);
    }
    // Pictures with ids 5, 0 and 9 leave 5 and 9, in that order. If none remains the array is
    // unset and not an empty list.
    copy->setPictureFileInfoArray(pictures.isEmpty() ? std::nullopt : std::optional<QList<KorvaFileInfoPtr>>(pictures));
    copy->setVoiceFileInfo(byId(received.voiceFileInfo()));
    copy->setVedioFileInfo(byId(received.vedioFileInfo()));
    return copy;
}

void LocalPointDetailViewController::bottomClickView(BottomClickView *, int)
{
    // The import bar has a single item, so its index is ignored.
    importButtonTapped();
}

void LocalPointDetailViewController::importButtonTapped()
{
    const InterestPointDataPtr point = pointData();
    if (!point)
        return;
    // On failure the screen stays open and the button can be tapped again.
    if (!KDInterestedPointManager::manager()->addInterestPoint(importCopyOf(*point))) {
        ViewProgress::showMessage(view(), text("导入失败"));
        return;
    }
    ViewProgress::showMessageWithStatus(view(), text("导入成功"), MessageStatus::Success);
    QPointer<LocalPointDetailViewController> self(this);
    // The success message sits on this screen's view, so the move to the list waits half a second
    // to leave it visible.
    platform::Dispatch::after(0.5, [self] {
        if (self)
            self->gotoList();
    }, this);
}

void LocalPointDetailViewController::gotoList()
{
    platform::NavigationController *navigation = navigationController();
    if (!navigation)
        return;
    QList<platform::ViewController *> stack = navigation->viewControllers();
    const qsizetype at = stack.indexOf(this);
    auto *list = new MainInterestPointViewController;
    // Not on the stack, so there is no place to take over and the list is simply pushed.
    if (at < 0) {
        navigation->pushViewController(list, true);
        return;
    }
    // The list takes this screen's place and whatever lay above is dropped: A, B, this, C gives at
    // = 2 and leaves A, B, list. Going back from the list then leads to B and not to the finished
    // import.
    stack[at] = list;
    navigation->setViewControllers(stack.mid(0, at + 1), true);
}

// ---- attachment files

void LocalPointDetailViewController::checkAllAttachmentFileExist()
{
    const InterestPointDataPtr point = pointData();
    if (!point)
        return;
    HttpClientEngine &engine = HttpClientEngine::shareClientEngine();
    auto fetch = [&engine](const KorvaFileInfoPtr &file, int spec) {
        // Skips a missing file, one the server has no id for, and one whose original is already
        // here. The last test applies to the reduced size too, so a picture with a local original
        // starts no download.
        if (!file || file->fileID() == 0 || !file->localExistFilePath().isEmpty())
            return;
        const qint32 type = file->fileType();
        // The callback captures the file type and not the screen, so a download that ends after
        // the screen is closed is still saved. An empty answer saves nothing, leaving the file to
        // be asked for again next time.
        engine.downloadFileOfID(file->fileID(), spec, nullptr, [type](qint64 fileId, int gotSpec, const QVariant &response) {
            const QByteArray data = response.toByteArray();
            if (data.isEmpty())
                return;
            // A reduced picture keeps the name of its size and is never taken for the original.
            // A copy that could not be kept is fetched again when the point is next shown.
            if (gotSpec != 0)
                std::ignore = LocalFileManager::saveImageData(data, fileId, gotSpec);
            else
                std::ignore = LocalFileManager::saveData(data, fileId, type);
        }, DownloadCap::fileOfType(type));
    };
    // The reduced picture is what the screens show; editing needs the original.
    for (const KorvaFileInfoPtr &picture : point->pictures()) {
        // A picture can start two downloads, the reduced one first. The reduced version has its
        // own check because the test inside fetch only looks for the original.
        if (!LocalFileManager::hasImageOfID(picture->fileID(), kPictureSpec))
            fetch(picture, kPictureSpec);
        fetch(picture, 0);
    }
    // Either may be null, which fetch accepts.
    fetch(point->voiceFileInfo(), 0);
    fetch(point->vedioFileInfo(), 0);
}

void LocalPointDetailViewController::layoutBottomBars()
{
    // Only one of the two bars exists, depending on the mode, so each is tested.
    for (QWidget *bar : {static_cast<QWidget *>(m_toolBar.data()), static_cast<QWidget *>(m_importBottomView.data())}) {
        if (bar)
            bar->setGeometry(0, view()->height() - PointDetailToolBar::kHeight, view()->width(), PointDetailToolBar::kHeight);
    }
    // The footer is laid out again only when the width has changed: a 355 wide button fits a 375
    // wide view, but at 400 it should be 380. A change in height alone leaves it as it is.
    if (m_deleteButton && m_deleteButton->width() != view()->width() - 20)
        setupFooterView();
}
