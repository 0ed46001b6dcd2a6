/*
 * Turns a typed number or a scanned card into a sign-in record for another person, ties it to a
 * sign point near the current position, then stores, lists and uploads it. Both entries meet in
 * beginRecord(), which parks the record in m_currentSignModel until confirmSignPoint() or the
 * picker settles the point. Location updates supply the nearby points and their age. The event has
 * to be set before the view loads, because the first page of records is read by its id.
 * m_recordArray feeds the second table section, and upload results change the flags of its
 * records.
 */
#include "Outings/Screens/EventProxy/SignInForOthersViewController.h"

#include "Core/Network/HttpClientEngine.h"
#include "Controls/Alerts/SystemAuthorizationHelper.h"
#include "Controls/Alerts/AlertUtility.h"
#include "Controls/Editors/EditableLineEdit.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/KitFonts.h"
#include "Account/Services/AccountManager.h"
#include "Map/Services/Location/KRLocationService.h"
#include "Map/Services/Location/KRUserLocation.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Window.h"
#include "Toolbox/ToolboxRoutes.h"
#include "Outings/Screens/EventProxy/EventProxyStyle.h"
#include "Outings/Screens/EventProxy/SignForOthersRecordCell.h"
#include "Outings/Services/EventProxy/SignForOthersUploader.h"
#include "Outings/Logic/EventProxy/SignInForOthersLogic.h"

#include <QLabel>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSignInForOthers, "pendari.outing.signforothers")

using platform::IndexPath;
using platform::TableView;
using platform::TableViewCell;
namespace Logic = SignInForOthersLogic;

namespace {

const QString kLocationDisableCell = QStringLiteral("locationDisableCell");

using platform::keytext::text;

} // namespace

SignInForOthersViewController::SignInForOthersViewController(QObject *parent) : UIBaseTableViewController(parent)
{
    setStyle(TableView::Style::Grouped);
    setHidesBottomBarWhenPushed(true);
}

SignInForOthersViewController::~SignInForOthersViewController()
{
    // The observers' callbacks capture this and must not run after the controller has gone.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    // The picker is shown in the window rather than in this screen's view, so it may still be open
    // and would report to a destroyed delegate.
    if (m_pointChooser)
        m_pointChooser->setDelegate(nullptr);
    if (isViewLoaded()) {
        tableView()->setDataSource(nullptr);
        tableView()->setTableDelegate(nullptr);
    }
}

void SignInForOthersViewController::setActivityInfo(const KROutdoorActivityInfoPtr &event)
{
    m_activityInfo = event;
    // The state is read once, here: title and m_isActivityOnGoing follow a later start or end when
    // the event is set again. No event counts as not started.
    const qint8 state = event ? event->activityGoingStatue() : qint8(KROutdoorActivityNotStarted);
    setTitle(Logic::titleForGoingState(state));
    m_isActivityOnGoing = state == KROutdoorActivityRunning;
}

void SignInForOthersViewController::viewDidLoad()
{
    UIBaseTableViewController::viewDidLoad();
    insetBelowTranslucentNavigationBar();
    // Comes before loadRecord(), which reports the end of the first page to this control.
    setupLoadMoreControl();
    setupLocation();
    loadRecord();
}

// ---- location

void SignInForOthersViewController::setupLocation()
{
    KRLocationService &service = KRLocationService::sharedService();
    m_isLocationEnable = service.status() == KRLocationStatusLocated;
    // The progress display stays until didUpdateLocationHandler() runs, whether or not that update
    // brings a usable fix.
    if (m_isLocationEnable)
        ViewControllerProgress::startLoadingWithText(this, text("正在定位..."));
    auto &center = platform::NotificationCenter::defaultCenter();
    // The observers are in place before refreshLocation() is called, so an update posted during
    // that call is not lost.
    center.addObserver(this, platform::UIApplicationWillEnterForegroundNotification, nullptr,
                       [this](const platform::Notification &) { applicationWillEnterForegroundHandler(); });
    center.observe<LocationDidUpdateNote>(this, [this](const LocationDidUpdateNote &) { didUpdateLocationHandler(); });
    center.observe<SignForOtherRecordDidUpdateNote>(
        this, [this](const SignForOtherRecordDidUpdateNote &note) { signForOtherRecordDidUpdateNoteHandle(note.records); });
    service.refreshLocation();
    // A fix the service already holds counts as well, when it is still fresh.
    if (const auto fix = service.latestUserLocation();
        fix && fix->timestamp().isValid() && Logic::isFreshFix(fix->timestamp(), platform::Clock::now()))
        didUpdateLocationHandler();
}

void SignInForOthersViewController::applicationWillEnterForegroundHandler()
{
    // The user may come back from the system's location settings, so the position is asked for
    // again.
    KRLocationService::sharedService().refreshLocation();
}

// Takes the position from the service, not from the notification. A fix that is not usable leaves
// the former points and their time unchanged.
void SignInForOthersViewController::didUpdateLocationHandler()
{
    KRUserLocation *userLocation = KRLocationService::sharedService().userLocation();
    const auto fix = userLocation ? userLocation->location() : std::nullopt;
    if (fix && Logic::isUsableFix(*fix))
        acceptFix(*fix);
    if (ViewControllerProgress::isLoading(this))
        ViewControllerProgress::stopLoading(this);
}

void SignInForOthersViewController::acceptFix(const platform::Location &fix)
{
    // A fix without a time of its own counts as taken now. confirmSignPoint() measures the age of
    // the points by this value.
    m_fixTime = fix.timestamp().isValid() ? fix.timestamp() : platform::Clock::now();
    m_currentSignPoints = m_activityInfo ? Logic::pointsNear(*m_activityInfo, fix) : QList<KRActivitySingPointPtr>();
    // The first usable fix removes the notice row and enables the entry buttons, which needs a
    // reload. Later fixes replace just the points and the time, so the table and a half-typed
    // number are left in peace.
    if (!m_isLocationEnable) {
        m_isLocationEnable = true;
        if (isViewLoaded())
            tableView()->reloadData();
    }
}

// ---- entries

void SignInForOthersViewController::entryScoreTableViewCellDidConfirmText(EntryScoreTableViewCell *, const QString &text)
{
    // entryRefusal() gives the message to show, or nothing when the text can be used.
    if (const auto refusal = Logic::entryRefusal(text)) {
        showMessage(*refusal);
        return;
    }
    beginRecord(Logic::recordForTypedText(text));
}

void SignInForOthersViewController::entryScoreTableViewCellQREntryBtnClicked(EntryScoreTableViewCell *)
{
    // The route asks for the camera first; the scanner closes itself before handing over.
    QPointer<SignInForOthersViewController> self(this);
    // The scan may end after this screen was closed, so the result goes through the QPointer.
    ToolboxRoutes::shared().scanQRCodeText(this, [self](const QString &text) {
        if (self)
            self->getQRmessagstr(text);
    });
}

void SignInForOthersViewController::getQRmessagstr(const QString &text)
{
    // The parameter hides the text() helper in this method, which is why the helper is called by
    // its full name below.
    const SignForOthersRecordModelPtr record = Logic::recordForScannedText(text);
    if (!record) {
        // Team, track and foreign codes alike: only a user card of our own hosts names a participant.
        UIAlertViewUtility::presentAlert(platform::keytext::text("此二维码无效"), QString(),
                                         {platform::AlertAction{platform::keytext::text("知道了"), platform::AlertAction::Style::Cancel, {}}});
        return;
    }
    beginRecord(record);
}

// The common way in for typed and scanned records. It returns silently without a running event:
// the entry buttons are disabled then, but a scan result arrives later and has to be checked
// again.
void SignInForOthersViewController::beginRecord(const SignForOthersRecordModelPtr &record)
{
    if (!record || !m_activityInfo || !m_isActivityOnGoing)
        return;
    // The uid goes into the record when it is stamped, so 0, nobody logged in, is turned away
    // before a point is chosen.
    if (AccountManager::currentLoginUid() == 0) {
        showMessage(text("请先登录"));
        return;
    }
    // A record still waiting from an earlier, unfinished attempt is replaced.
    m_currentSignModel = record;
    confirmSignPoint();
}

// The checks run in this order: no sign points in the event, outdated position, one point nearby,
// none, several. The age comes before the count because the nearby points were worked out from
// that very fix.
void SignInForOthersViewController::confirmSignPoint()
{
    if (m_activityInfo->signPoints.isEmpty()) {
        showNotice(text("该活动没有签到点"));
        return;
    }
    // A volunteer who walked on since the last fix may no longer stand at the point it found.
    if (!Logic::isFreshFix(m_fixTime, platform::Clock::now())) {
        showMessage(text("定位已过期，请稍后再试"));
        // The new fix arrives through the update notification and acceptFix(); the user then
        // confirms or scans again.
        KRLocationService::sharedService().refreshLocation();
        return;
    }
    // A single point leaves nothing to choose, so the picker is skipped.
    if (m_currentSignPoints.size() == 1) {
        saveAndUploadSignPoint(m_currentSignPoints.constFirst());
        return;
    }
    if (m_currentSignPoints.isEmpty()) {
        showNotice(text("你不在签到区域，不能代签"));
        return;
    }
    QStringList items;
    for (const KRActivitySingPointPtr &point : std::as_const(m_currentSignPoints))
        items.append(Logic::pointText(*point));
    platform::Window *window = platform::Window::keyWindow();
    if (!window)
        return;
    // The picker reports a row number, and a new fix may replace m_currentSignPoints while it is
    // open. This copy keeps row 1 the point that was shown as row 1.
    m_chooserPoints = m_currentSignPoints;
    auto *chooser = new PickerPopupView;
    chooser->setTitleString(text("有多个签到点可以签到，请选择："));
    chooser->setItems(items);
    chooser->setDelegate(this);
    m_pointChooser = chooser;
    chooser->showInView(window);
}

void SignInForOthersViewController::pickerPopupViewDidSelectedRow(qint64 row)
{
    // Also drops a second report of the same picker: the list is empty by then, and row 0 >= 0
    // ends the call.
    if (row < 0 || row >= m_chooserPoints.size())
        return;
    // Copied out before the list is cleared.
    const KRActivitySingPointPtr point = m_chooserPoints.at(row);
    m_chooserPoints.clear();
    saveAndUploadSignPoint(point);
}

void SignInForOthersViewController::saveAndUploadSignPoint(const KRActivitySingPointPtr &point)
{
    const SignForOthersRecordModelPtr record = m_currentSignModel;
    // Taking the record out of the member means one entry can be saved once; a further call finds
    // null and returns.
    m_currentSignModel.reset();
    if (!record || !point || !m_activityInfo)
        return;
    // The point, event id, login uid and time go in before the record is stored and sent, so the
    // store, the list and the upload see the same data.
    Logic::stampRecord(*record, *point, m_activityInfo->activityID, AccountManager::currentLoginUid(), platform::Clock::now());
    if (!m_recordCoreData)
        m_recordCoreData = SignForOthersRecordCoreData::manager();
    // A failed insert does not stop the sign-in: the record is still listed and uploaded, and the
    // message follows at the end.
    const bool stored = m_recordCoreData->insertItem(record);
    m_recordArray.prepend(record);
    // Set before the reload, because willDisplayCell() looks for it when the new row 0 appears.
    m_isNeedHighlightCell = true;
    if (isViewLoaded())
        tableView()->reloadData();
    uploadRecord(record);
    // Makes room for the next participant; this happens after a scanned record too.
    if (m_entryScoreCell)
        m_entryScoreCell->numberTextField()->clear();
    if (!stored)
        showMessage(text("代签记录保存失败"));
}

// Sends a batch of one. Apart from accepted and refused, an outcome changes nothing here: no
// message is shown and the record stays unsent.
void SignInForOthersViewController::uploadRecord(const SignForOthersRecordModelPtr &record)
{
    QPointer<SignInForOthersViewController> self(this);
    // The callback finds the record again by this id instead of by its row, since the list may
    // change while the request runs.
    const QString recordId = record->recordId;
    SignForOthersUploader::batchSignIn(
        HttpClientEngine::shareClientEngine(), {record},
        [self, recordId](SignForOthersUploader::Outcome outcome, const QString &message) {
            using Outcome = SignForOthersUploader::Outcome;
            if (outcome == Outcome::Accepted) {
                // Stored as uploaded even when the screen has gone, so the watcher does not send it
                // twice. Refused, the row shows it unsent, as the store has it.
                if (SignForOthersRecordCoreData::manager()->markUploaded(recordId) && self)
                    self->markUploaded(recordId);
            } else if (outcome == Outcome::Refused && self) {
                // The refusal text comes with the answer; showMessage() ignores it when empty.
                self->showMessage(message);
            }
        });
}

// Updates the listed record to match the store. A record that is not in the list, for example
// because it was deleted meanwhile, is passed over.
void SignInForOthersViewController::markUploaded(const QString &recordId)
{
    for (const SignForOthersRecordModelPtr &record : std::as_const(m_recordArray)) {
        if (record->recordId == recordId) {
            record->hasUploaded = true;
            if (isViewLoaded())
                tableView()->reloadData();
            return;
        }
    }
}

void SignInForOthersViewController::signForOtherRecordDidUpdateNoteHandle(const QList<SignForOthersRecordModelPtr> &updated)
{
    for (const SignForOthersRecordModelPtr &sent : updated) {
        if (!sent)
            continue;
        for (const SignForOthersRecordModelPtr &listed : std::as_const(m_recordArray)) {
            // The event id is compared too, as the notification may carry records of other events.
            if (listed->activityID == sent->activityID && listed->recordId == sent->recordId)
                listed->hasUploaded = sent->hasUploaded;
        }
    }
    // Reloads the record section alone, so the entry row and the text being typed in it are not
    // rebuilt.
    if (isViewLoaded() && !updated.isEmpty())
        tableView()->reloadSections({1});
}

// ---- paging and deleting

int SignInForOthersViewController::loadRecord()
{
    // Created on first use, as saving and deleting do too, so none of them depends on another
    // having run.
    if (!m_recordCoreData)
        m_recordCoreData = SignForOthersRecordCoreData::manager();
    const qint64 activityId = m_activityInfo ? m_activityInfo->activityID : 0;
    QList<SignForOthersRecordModelPtr> page;
    // Without an event there is nothing of its own to list (id 0 would list every event).
    if (activityId != 0)
        page = m_recordCoreData->itemsForActivityID(activityId, {m_recordArray.size(), Logic::kPageSize});
    // The page was read from the number of records already listed: with 7 rows it starts at 7, and
    // the new ones follow below. Saved and deleted records change that number along with the
    // store.
    m_recordArray.append(page);
    // A page that is not full is the last one. If the total is an exact multiple of the page size,
    // one more load comes back empty and ends the paging.
    m_allLoaded = page.size() < Logic::kPageSize;
    if (isViewLoaded()) {
        if (loadMoreControl())
            loadMoreControl()->finishPage(m_allLoaded, tableView());
        tableView()->reloadData();
    }
    return int(page.size());
}

void SignInForOthersViewController::korvaneLoadMoreControlDidTriggerLoadMore(KorvaneLoadMoreControl *)
{
    loadRecord();
}

void SignInForOthersViewController::deleteRecord(const SignForOthersRecordModelPtr &record)
{
    // A record that has already left the list is ignored, so confirming twice deletes once.
    if (!record || !m_recordArray.removeOne(record))
        return;
    if (isViewLoaded())
        tableView()->reloadData();
    if (!m_recordCoreData)
        m_recordCoreData = SignForOthersRecordCoreData::manager();
    m_recordCoreData->deleteItem(record->recordId);
}

bool SignInForOthersViewController::canEditRowAtIndexPath(TableView *, const IndexPath &indexPath)
{
    // Section 0 holds the notice and the entry row, which must not be swiped away.
    return indexPath.section == 1;
}

QString SignInForOthersViewController::titleForDeleteConfirmationButtonForRowAtIndexPath(TableView *, const IndexPath &)
{
    return text("删除");
}

void SignInForOthersViewController::commitEditingStyle(TableView *, TableViewCell::EditingStyle style,
                                                       const IndexPath &indexPath)
{
    if (style != TableViewCell::EditingStyle::Delete || indexPath.section != 1)
        return;
    // value() gives null for a row beyond the end instead of failing.
    const SignForOthersRecordModelPtr record = m_recordArray.value(indexPath.row);
    if (!record)
        return;
    QPointer<SignInForOthersViewController> self(this);
    // The question holds the record, not its row: a new sign-in prepended while it is open would
    // shift the rows by one.
    UIAlertViewUtility::showYesOrNoWithMsg(text("确定要删除该记录？"), [self, record](int buttonIndex) {
        if (buttonIndex == 1 && self)
            self->deleteRecord(record);
    });
}

// ---- table

int SignInForOthersViewController::numberOfSectionsInTableView(TableView *)
{
    return 2;
}

int SignInForOthersViewController::numberOfRowsInSection(TableView *, int section)
{
    // Until a position is available the notice row stands above the entry row, so the entry row is
    // row 1 then and row 0 afterwards.
    if (section == 0)
        return m_isLocationEnable ? 1 : 2;
    return int(m_recordArray.size());
}

TableViewCell *SignInForOthersViewController::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    if (indexPath.section == 1) {
        SignForOthersRecordCell *cell = SignForOthersRecordCell::cellWithTableView(tableView);
        // A row past the end of the list gets a null record and is shown blank.
        cell->setRecordModel(m_recordArray.value(indexPath.row));
        return cell;
    }
    if (!m_isLocationEnable && indexPath.row == 0) {
        TableViewCell *cell = tableView->dequeueReusableCellWithIdentifier(kLocationDisableCell);
        // The notice never changes, so a reused cell needs no further setup.
        if (!cell) {
            cell = new TableViewCell(TableViewCell::Style::Subtitle, kLocationDisableCell);
            cell->setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
            cell->textLabel()->setText(text("代签功能不可用，请检查GPS设置"));
            cell->textLabel()->setFont(KitStyle::font(FontRole::Body));
            QPalette palette = cell->textLabel()->palette();
            palette.setColor(QPalette::WindowText, EventProxyStyle::text());
            cell->textLabel()->setPalette(palette);
            cell->imageView()->setImage(Icons::imageForName(QStringLiteral("unconnect"), 24));
            cell->setBackgroundColor(EventProxyStyle::noticeBackground());
        }
        return cell;
    }
    EntryScoreTableViewCell *cell = EntryScoreTableViewCell::cellWithTableView(tableView);
    cell->setDelegate(this);
    // Set on every call, since a reused row keeps the state it had before.
    cell->setEnableSign(m_isLocationEnable && m_isActivityOnGoing);
    // Remembered so that a saved record can clear the field and a drag can end editing.
    m_entryScoreCell = cell;
    return cell;
}

// Chooses by the same conditions as cellForRowAtIndexPath(); change both together or a row gets
// the height of another kind.
double SignInForOthersViewController::heightForRowAtIndexPath(TableView *, const IndexPath &indexPath)
{
    if (indexPath.section == 1)
        return EventProxyStyle::kRecordRowHeight;
    if (!m_isLocationEnable && indexPath.row == 0)
        return EventProxyStyle::kNoticeRowHeight;
    return EventProxyStyle::kEntryRowHeight;
}

double SignInForOthersViewController::heightForHeaderInSection(TableView *, int section)
{
    return section == 0 ? 0.1 : 25;
}

double SignInForOthersViewController::heightForFooterInSection(TableView *, int section)
{
    return section == 0 ? 20 : 0.1;
}

QString SignInForOthersViewController::titleForHeaderInSection(TableView *, int section)
{
    return section == 1 ? text("代签到记录（侧滑可删除）") : QString();
}

void SignInForOthersViewController::didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    if (indexPath.section != 0)
        return;
    // The selection is taken back at once, so the row works like a button.
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (!m_isLocationEnable && indexPath.row == 0)
        SystemAuthorizationHelper::openSystemSettingForLocation();
}

void SignInForOthersViewController::willDisplayCell(TableView *, TableViewCell *cell, const IndexPath &indexPath)
{
    if (indexPath.section == 1 && indexPath.row == 0 && m_isNeedHighlightCell) {
        // Cleared before the flash starts, so scrolling the row out and back in does not repeat
        // it.
        m_isNeedHighlightCell = false;
        flashCell(cell);
    }
}

// Fades the background in for one second and out for two. The cell may be destroyed in between, so
// each step goes through the QPointer.
void SignInForOthersViewController::flashCell(TableViewCell *cell)
{
    QPointer<TableViewCell> target(cell);
    const QColor flash = EventProxyStyle::flash();
    auto tint = [target, flash](double alphaFactor) {
        if (!target)
            return;
        QColor color = flash;
        // Scales the flash's own alpha of 0.4: a factor of 0.5 gives 0.2, and 0 leaves the
        // transparent background a record row starts with.
        color.setAlphaF(flash.alphaF() * alphaFactor);
        target->setBackgroundColor(color);
    };
    platform::Animation::animateSteps(
        cell, EventProxyStyle::kFlashInSeconds, platform::Animation::Curve::EaseInOut, [tint](double t) { tint(t); },
        [target, tint](bool) {
            if (!target)
                return;
            // Started from the end of the first animation, so the two never set the colour at the
            // same time; 1.0 - t runs the tint backwards to 0.
            platform::Animation::animateSteps(target, EventProxyStyle::kFlashOutSeconds,
                                              platform::Animation::Curve::EaseInOut,
                                              [tint](double t) { tint(1.0 - t); });
        });
}

void SignInForOthersViewController::scrollViewWillBeginDragging(platform::ScrollView *scrollView)
{
    UIBaseTableViewController::scrollViewWillBeginDragging(scrollView);
    // Closes the keyboard so that it does not cover the records; before the entry row was first
    // shown there is no field to leave.
    if (m_entryScoreCell)
        m_entryScoreCell->numberTextField()->resignFirstResponder();
}

// For passing hints; an empty text, as a refusal may bring, shows nothing.
void SignInForOthersViewController::showMessage(const QString &text)
{
    if (!text.isEmpty())
        ViewControllerProgress::showMessage(this, text);
}

void SignInForOthersViewController::showNotice(const QString &title)
{
    // Unlike showMessage(), this stays until the user taps it away; it is used where trying again
    // at once would not help.
    UIAlertViewUtility::presentAlert(title, QString(),
                                     {platform::AlertAction{text("知道了"), platform::AlertAction::Style::Cancel, {}}});
}
