// What the editing bar does with the chosen points: moving, loading onto the map and taking
// off, backing up, exporting and the "更多" sheet.

#include "Points/Screens/List/NewLocalInterestPointViewController.h"

#include "Core/Setting/SettingManager.h"
#include "Base/Navigation/AppNavigation.h"
#include "Base/Network/InternetReachability.h"
#include "Controls/Alerts/AlertUtility.h"
#include "Controls/Alerts/QXAlertView.h"
#include "Controls/Menus/LYTActionSheet.h"
#include "Controls/Overlays/TaskProgressView.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Screens/NavigationBarConfit.h"
#include "Account/Services/LoginManager.h"
#include "Outings/Services/Events/ActivityDataManager.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/NavigationController.h"
#include "Points/Logic/List/LocalPointStoreActions.h"
#include "Points/Screens/List/MoveToPointViewController.h"
#include "Points/Services/Store/KDInterestedPointManager.h"
#include "Share/ShareRoutes.h"
#include "Toolbox/Services/Alarm/AlarmUtility.h"
#include "Toolbox/Services/Alarm/KDLocationAlarmManager.h"

#include <QToolButton>

#include <algorithm>

namespace {

using platform::keytext::text;

// Marks the KML/GPX sheet through its sheetTag property, to tell it from the first "更多" sheet, as
// both are kept in m_actionSheet in turn.
constexpr int kExportFormatSheetTag = 408;

} // namespace

// Hands out a reference to one function-local static, so assigning to the result changes the clock
// for all instances until it is set back. Calling the result gives the time, hence exportClock()()
// in exportPoints.
std::function<QDateTime()> &NewLocalInterestPointViewController::exportClock()
{
    static std::function<QDateTime()> clock = [] { return platform::Clock::now(); };
    return clock;
}

// ---- moving

void NewLocalInterestPointViewController::moveItemClick(UIInterestPointAssistObject *, QToolButton *)
{
    if (!checkSelectedInterestPoints())
        return;
    auto manager = store();
    if (!manager)
        return;
    // Raised only after both early returns, so a move that never opens cannot leave the flag set.
    m_lockUpdate = true;
    auto *move = new MoveToPointViewController;
    // The move screen starts at the top of the folder tree, while the folder shown here goes along
    // as the place the items come from.
    move->setCurrentDirectory(manager->interestPointTopDirectory());
    move->setFromDirectory(m_currentDirectory);
    InterestPointList points;
    // Gathers the chosen points that are rows of this folder; chosen folders travel separately
    // through selectedFolders(). isPoint() has to be tested first, because the other rows have no
    // point to ask.
    for (const LocalPointListEntry &entry : std::as_const(m_items)) {
        if (entry.isPoint() && entry.point->isChecked())
            points.append(entry.point);
    }
    move->setMoveItems(selectedFolders(), points);
    // The move can finish after this controller is gone; the guarded pointer then turns null and
    // the deletion is skipped.
    QPointer<NewLocalInterestPointViewController> self(this);
    move->setDidMoveItems([self](MoveToPointViewController *screen, const InterestPointList &) {
        // The screen is wrapped in a navigation controller below, so that wrapper is what was
        // presented and has to be dismissed. The screen itself is the fallback when it has none.
        platform::ViewController *presented =
            screen->navigationController() ? static_cast<platform::ViewController *>(screen->navigationController()) : screen;
        // The deletion runs from the dismissal's completion callback, so the list changes only
        // after the move screen has left.
        presented->dismissViewController(true, [self] {
            if (self)
                self->deleteSelectedItems(false);
        });
    });
    m_moveScreen = move;
    assistObject()->currentNaviController()->presentViewController(NavigationBarConfit::initWithRootViewController(move, true), true);
}

// ---- the map

void NewLocalInterestPointViewController::addToMapItemClick(UIInterestPointAssistObject *assist, QToolButton *)
{
    if (!checkSelectedInterestPoints())
        return;
    const InterestPointList points = selectedInterestPoints();
    auto manager = store();
    // Without a store nothing can be loaded, so the result starts as refused and the loop changes
    // nothing.
    bool refused = !manager;
    for (const InterestPointDataPtr &point : points) {
        // A point whose showType() is not 0 is skipped and does not count as refused. A refusal
        // does not stop the loop: if the second of three fails, the third is still tried before
        // the message appears.
        if (manager && point->showType() == 0
            && !LocalPointStoreActions::setPointOnMap(*manager, SettingManager::defaultManager(), point, true))
            refused = true;
    }
    // Leaves before cancelEditing(), so editing goes on and the user can try again.
    if (refused) {
        showMessage(text("保存失败"));
        return;
    }
    QString message = text("成功加载%d个兴趣点到地图上。立即跳转到地图主界面去查看所加载的兴趣点？");
    // The translated text keeps a literal %d, which is filled in by hand. The number covers all
    // chosen points: 5 chosen with 2 already on the map reads 5.
    message.replace(QStringLiteral("%d"), QString::number(points.size()));
    auto *alert = new QXAlertView(text("兴趣点加载"), message, text("取消"), text("确定"));
    QPointer<NewLocalInterestPointViewController> self(this);
    // The answer may come long after this method has returned and editing has ended, so the
    // callback carries its own copy of the points.
    alert->setOtherButtonAction([self, points](AlertView *) {
        // Posted outside the check of self, so listeners learn of the points even if this screen
        // has gone.
        platform::NotificationCenter::defaultCenter().post(DidAddActivityNote{.points = points});
        if (self) {
            if (platform::NavigationController *navigation = self->assistObject()->currentNaviController()->navigationController())
                navigation->popViewController(false);
        }
        // The jump to the main map is queued for 0.05 s later instead of running inside the
        // alert's callback, right behind the pop. It captures nothing, so it does not depend on
        // this screen still existing.
        platform::Dispatch::after(0.05, [] {
            if (AppNavigation *app = AppNavigation::current())
                app->backToMainMapView();
        });
    });
    alert->show();
    // The points are loaded by now whatever the user answers, so the bar's map item is switched
    // and editing ends without waiting for the alert.
    assist->addToMapItemToAdd(false);
    cancelEditing();
}

void NewLocalInterestPointViewController::cancelAddToMapItemClick(UIInterestPointAssistObject *assist, QToolButton *)
{
    if (!checkSelectedInterestPoints())
        return;
    // Keeps only points with showType() 1. Of three chosen with one on the map, just that one is
    // passed on; with none, removeFromMap() gets an empty list.
    InterestPointList onMap;
    for (const InterestPointDataPtr &point : selectedInterestPoints()) {
        if (point->showType() == 1)
            onMap.append(point);
    }
    removeFromMap(onMap);
    assist->addToMapItemToAdd(true);
    cancelEditing();
}

// ---- backup

void NewLocalInterestPointViewController::uploadItemClick(UIInterestPointAssistObject *, QToolButton *)
{
    if (!checkSelectedInterestPoints())
        return;
    // Taken before cancelEditing(), which ends the mode the points were chosen in. The refusals
    // below therefore also leave the screen out of editing mode.
    const InterestPointList points = selectedInterestPoints();
    cancelEditing();
    if (InternetReachability().currentReachabilityStatus() == InternetReachability::NotReachable) {
        showMessage(text("网络错误，请检查网络设置"));
        return;
    }
    // An id of 0 means nobody is logged in. The login alert takes over and the backup is not
    // resumed afterwards; the user starts it again.
    if (LocalPointStoreActions::currentUserId() == 0) {
        LoginManager::showUnLoggedAlertOpeningLogin();
        return;
    }
    // Synced points are left out, so the progress counts only what is really sent: 5 chosen with 3
    // synced make a batch of 2.
    InterestPointList pending;
    for (const InterestPointDataPtr &point : points) {
        if (!point->isSynced())
            pending.append(point);
    }
    if (pending.isEmpty()) {
        showMessage(text("选择的兴趣点都已经备份了"));
        return;
    }
    upLoadPoints(pending);
}

void NewLocalInterestPointViewController::upLoadPoints(const InterestPointList &points)
{
    InterestPointUploader &uploader = InterestPointUploader::sharedUploader();
    // The uploader is shared, so it has to be pointed at this screen before each batch for the
    // answers to arrive here.
    uploader.setDelegate(this);
    m_uploaderInUse = true;
    m_pendingUploads = points.size();
    m_uploadCount = points.size();
    // A point the server has taken is kept as synced; the batch runs to its end.
    m_uploadTask = LongTask::create(text("正在上传兴趣点..."), TaskCancel::None);
    m_uploadTask->setProgress(0);
    TaskProgressView::showInView(assistObject()->currentNaviController()->view(), m_uploadTask);
    // Comes last: an answer may arrive as soon as the upload starts, and the callbacks need the
    // delegate, both counters and the task in place.
    uploader.uploadPoints(points);
}

void NewLocalInterestPointViewController::uploadEnded()
{
    // Held at 0, so an answer that comes after the batch has been counted out cannot make the
    // number negative.
    if (--m_pendingUploads <= 0)
        m_pendingUploads = 0;
    if (!m_uploadTask)
        return;
    // The last answer finishes the task, the earlier ones only move the bar. In a batch of 4 the
    // first answer leaves 3 pending and gives (4 - 3) / 4 = 0.25.
    if (m_pendingUploads == 0)
        m_uploadTask->finish();
    else if (m_uploadCount > 0)
        m_uploadTask->setProgress(double(m_uploadCount - m_pendingUploads) / double(m_uploadCount));
}

void NewLocalInterestPointViewController::didUploadPoint(InterestPointUploader &uploader, const InterestPointDataPtr &point)
{
    // Has to come first, because the test for the end of the batch below reads the counter it
    // lowers.
    uploadEnded();
    if (point) {
        // Looked up by id at the time of the answer, since the rows may have changed while the
        // upload ran. Row 0 is the breadcrumb, so anything not above 0 is passed over.
        const qsizetype row = indexOfInterestId(point->interestPointID());
        if (row > 0) {
            m_items.at(row).point->setIsSynced(true);
            m_items.at(row).point->setIsChecked(false);
        }
    }
    // Both must hold, an empty queue and no answer outstanding, so the message and the
    // notification come at the end of the batch and not after each point.
    if (uploader.uploadPointsQueue().isEmpty() && m_pendingUploads == 0) {
        ViewProgress::showMessageWithStatus(assistObject()->currentNaviController()->view(), text("云备份成功"), MessageStatus::Success);
        cancelEditing();
        platform::NotificationCenter::defaultCenter().post(kHasUploadInterestPointDataNotification);
    }
}

void NewLocalInterestPointViewController::interestPointUploadingFailed(InterestPointUploader &, const InterestPointDataPtr &,
                                                                       const std::optional<KRError> &error)
{
    // A failure is counted like a success; otherwise the batch would never reach 0 and the
    // progress view would stay.
    uploadEnded();
    // Prefers the error's own message. The optional is tested before it is read, and a missing
    // error or an empty message falls back to the general text.
    const QString message = error && !error->message().isEmpty() ? error->message() : text("上传兴趣点失败");
    showMessage(message);
}

// ---- the "更多" sheet and exports

void NewLocalInterestPointViewController::moreItemClick(UIInterestPointAssistObject *assist, QToolButton *)
{
    // The callback's index follows the order of these titles: 0 alarm, 1 export, 2 delete.
    // Changing the order means changing the tests below; other values do nothing.
    auto *sheet = new LYTActionSheet(QString(), text("取消"), QStringList{text("设为闹钟"), text("导出"), text("删除")});
    m_actionSheet = sheet;
    // The choice arrives after this method has returned, when the screen or the bar object may be
    // gone, so both are held as guarded pointers and tested before use.
    QPointer<NewLocalInterestPointViewController> self(this);
    QPointer<UIInterestPointAssistObject> bars(assist);
    sheet->showInView(view(), [self, bars](qint64 index) {
        if (!self)
            return;
        if (index == 0) {
            // The selection is checked only once an entry is picked, so the sheet itself opens
            // even with nothing chosen.
            if (self->checkSelectedInterestPoints())
                self->setAlarmsOnSelectedPoints();
        } else if (index == 1) {
            if (!self->checkSelectedInterestPoints())
                return;
            auto *formats = new LYTActionSheet(QString(), text("取消"), QStringList{text("导出为KML"), text("导出为GPX")});
            formats->setProperty("sheetTag", kExportFormatSheetTag);
            // Replaces the first sheet here, so actionSheet() returns the one opened last.
            self->m_actionSheet = formats;
            formats->showInView(self->view(), [self](qint64 choice) {
                // Turns the row into the file type chooseExport() expects: row 0 (KML) becomes 1,
                // row 1 (GPX) becomes 2. A cancelled sheet exports nothing.
                if (self && (choice == 0 || choice == 1))
                    self->chooseExport(int(choice) + 1);
            });
        } else if (index == 2 && bars) {
            self->deleteItemClick(bars, nullptr);
        }
    });
}

void NewLocalInterestPointViewController::setAlarmsOnSelectedPoints()
{
    KDLocationAlarmManager &alarms = KDLocationAlarmManager::sharedManager();
    const QList<AlarmClockDataPtr> stored = alarms.allAlarms();
    // Two alarms are the same only if name, latitude and longitude all match, and the coordinates
    // are compared exactly. The same place under another name gets an alarm of its own.
    const auto alreadySet = [&stored](const AlarmClockData &alarm) {
        return std::any_of(stored.cbegin(), stored.cend(), [&alarm](const AlarmClockDataPtr &other) {
            return other->pointName() == alarm.pointName() && other->coordinate().latitude == alarm.coordinate().latitude
                   && other->coordinate().longitude == alarm.coordinate().longitude;
        });
    };
    bool refused = false;
    for (const InterestPointDataPtr &point : selectedInterestPoints()) {
        const AlarmClockDataPtr alarm = LocalPointStoreActions::alarmForPoint(*point, platform::Clock::now());
        // Choosing a point twice would ring twice at one place.
        if (alreadySet(*alarm))
            continue;
        // A refusal is remembered and the loop goes on, so the remaining points still get their
        // alarms.
        if (!alarms.addClockPoint(alarm))
            refused = true;
    }
    // Done even after a refusal, because the alarms that were accepted still have to appear.
    AlarmUtility::refreshAlarmAnnotations();
    cancelEditing();
    if (refused) {
        showMessage(text("保存失败"));
        return;
    }
    ViewProgress::showMessageWithStatus(assistObject()->currentNaviController()->view(), text("已设置为闹钟"), MessageStatus::Success);
}

void NewLocalInterestPointViewController::chooseExport(int fileType)
{
    const InterestPointList points = selectedInterestPoints();
    bool warn = false;
    for (const InterestPointDataPtr &point : points) {
        // For KML (1) one point without a backup is enough to warn; for GPX it takes one with
        // attachments. Three synced points exported as KML go straight through, with no question
        // asked.
        if (fileType == 1 ? !point->isSynced() : point->hasAttachments()) {
            warn = true;
            break;
        }
    }
    if (!warn) {
        exportPoints(points, fileType);
        return;
    }
    const QString message = fileType == 1 ? text("部分选中的兴趣点未备份，导出后将无法查看附件，依旧继续？")
                                          : text("GPX格式导出后将无法查看附件，依旧继续？");
    // The alert's callback holds its own copy of the points, so what gets exported is what was
    // chosen when the question was asked.
    QPointer<NewLocalInterestPointViewController> self(this);
    UIAlertViewUtility::presentAlert(text("导出"), message,
                                     {{text("取消"), platform::AlertAction::Style::Cancel, {}},
                                      {text("确定"), platform::AlertAction::Style::Default, [self, points, fileType](const platform::AlertAction &) {
                                           if (self)
                                               self->exportPoints(points, fileType);
                                       }}});
}

void NewLocalInterestPointViewController::exportPoints(const InterestPointList &points, int fileType)
{
    if (points.isEmpty())
        return;
    // Kept here: the share holds the wrapped points only weakly while it writes.
    m_sharedTrackData = LocalPointStoreActions::exportDocument(points, exportClock()());
    // Only 1 selects KML; any other value is shared as GPX.
    ShareRoutes::shared().shareTrack(this, m_sharedTrackData,
                                   fileType == 1 ? ShareRoutes::TrackShareKind::Kml : ShareRoutes::TrackShareKind::Gpx);
}
