/*
 * Runs a track picker from loading to the answer. viewDidLoad() builds the table and reads the
 * store, after which m_allLocalTracks holds the loaded tracks and m_items the rows on display,
 * narrowed by the search. Check marks and exclusions are flags on each track's layout object,
 * shared between both lists and the cells. A tap either answers at once or flips a flag; the
 * confirm button may first ask for uploads, then hands over the choice. The flags are cleared
 * before the delegate is told.
 */
#include "Tracks/Screens/List/TrackChoiceViewController.h"
#include "Controls/Screens/NavigationBarConfit.h"
#include "Controls/Style/Palette.h"
#include "Platform/UI/ViewUtilities.h"

#include "Controls/Alerts/AlertUtility.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Tracks/Services/Backup/TrackBackUpManager.h"
#include "Tracks/Screens/List/SelectTrackCell.h"
#include "Tracks/Services/List/TrackListNotifications.h"
#include "Tracks/Services/List/TrackListText.h"
#include "Tracks/Services/Model/TrackInfoLayout.h"
#include "Tracks/Services/Store/TrackDataManager.h"

#include <QLineEdit>

#include <limits>

namespace {
// Only SelectTrackCell is registered under this id, which is what makes the static_cast in
// cellForRowAtIndexPath() valid.
const QString kCellId = QStringLiteral("SelectTrackCell");
}

TrackChoiceViewController::TrackChoiceViewController(QObject *parent) : platform::ViewController(parent) {}

TrackChoiceViewController::~TrackChoiceViewController()
{
    // The table may still exist while the base class is being destroyed, so it must stop asking
    // this object for rows.
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setTableDelegate(nullptr);
    }
}

// Mode, id lists and the lock flag are read while the view loads, so the caller has to set them
// before that. Changing the lock later neither adds nor removes the cancel button.
void TrackChoiceViewController::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    platform::setBackgroundColor(view(), Palette::color(PaletteRole::Background));
    m_tableView = new platform::TableView(platform::TableView::Style::Grouped, view());
    m_tableView->setBackgroundColor(Palette::color(PaletteRole::Background));
    auto *header = new QWidget;
    // A provisional width; viewDidLayoutSubviews() fits header and field to the real view.
    header->resize(375, 44);
    header->setStyleSheet(QStringLiteral("background: %1;").arg(Palette::css(PaletteRole::FieldBackground)));
    m_searchBar = new QLineEdit(header);
    m_searchBar->setPlaceholderText(KRLocalizedString(QStringLiteral("search")));
    m_searchBar->setClearButtonEnabled(true);
    m_searchBar->setStyleSheet(QStringLiteral("QLineEdit { background: white; border: 6px solid %1;"
                                              " border-radius: 10px; padding: 0 8px; }").arg(Palette::css(PaletteRole::FieldBackground)));
    m_searchBar->setGeometry(0, 0, 375, 44);
    QPointer<TrackChoiceViewController> self(this);
    connect(m_searchBar, &QLineEdit::textChanged, this, [self](const QString &text) {
        if (!self)
            return;
        // Clearing the field has to go to cancelSearch(): an empty word in searchKey() would still
        // drop tracks whose name and remark are both blank.
        if (text.isEmpty())
            self->cancelSearch();
        else
            self->searchKey(text);
    });
    m_tableView->setTableHeaderView(header);
    m_tableView->setDataSource(this);
    m_tableView->setTableDelegate(this);
    // A locked screen stays open after a choice and gets no cancel button.
    if (!m_isLockAutoDismiss) {
        navigationItem()->setLeftBarButtonItem(new platform::BarButtonItem(
            KRLocalizedString(QStringLiteral("cancel")), platform::BarButtonItem::Style::Plain, [self](platform::BarButtonItem *) {
                if (self)
                    self->cancel();
            }));
    }
    // Comes before updateTitle(), whose number depends on the check marks set here.
    initLocalData();
    if (m_trackSelectionMode == Multiple) {
        navigationItem()->setRightBarButtonItem(new platform::BarButtonItem(
            KRLocalizedString(QStringLiteral("sure")), platform::BarButtonItem::Style::Done, [self](platform::BarButtonItem *) {
                if (self)
                    self->rightBarButtonItemClick();
            }));
    }
    updateTitle();
    viewDidLayoutSubviews();
    // Posted last, so that listeners find the table, rows and buttons in place.
    platform::NotificationCenter::defaultCenter().post(kTrackChoiceViewControllerDidLoadNote);
}

void TrackChoiceViewController::viewDidLayoutSubviews()
{
    // A layout pass may come before viewDidLoad() has created the table.
    if (!m_tableView)
        return;
    m_tableView->setGeometry(NavigationBarConfit::contentRect(this));
    if (QWidget *header = m_tableView->tableHeaderView()) {
        header->resize(view()->width(), 44);
        m_searchBar->setGeometry(0, 0, view()->width(), 44);
    }
}

void TrackChoiceViewController::initLocalData()
{
    m_allLocalTracks.clear();
    // A missing store or an empty result both leave an empty list, and the screen opens without
    // rows.
    if (auto store = TrackDataManager::manager())
        m_allLocalTracks = store->allTrackRecordWithStoreMark(KorvaTrackInfo::StoreMarkTrack, {0, std::numeric_limits<qint64>::max()})
                               .value_or(QList<KorvaTrackInfoPtr>());
    for (const KorvaTrackInfoPtr &track : std::as_const(m_allLocalTracks)) {
        // Both flags are written for each track, so values left from earlier use are overwritten.
        // A track in both id lists is checked and forbidden: it counts as selected, and a tap
        // cannot uncheck it.
        track->trackLayout()->setIsChecked(m_defaultSelectedIds.contains(track->storeID()));
        track->trackLayout()->setIsForbidSelect(m_selectionExcludedIds.contains(track->storeID()));
    }
    m_items = m_allLocalTracks;
    if (m_tableView)
        m_tableView->reloadData();
}

void TrackChoiceViewController::updateTitle()
{
    // With three tracks checked the title reads "选择轨迹(3)".
    if (m_trackSelectionMode == Multiple)
        setTitle(trackListText(QStringLiteral("选择轨迹(%d)"), {QString::number(selectedCount())}));
    else
        setTitle(KRLocalizedString(QStringLiteral("选择轨迹")));
}

QList<KorvaTrackInfoPtr> TrackChoiceViewController::selectedTracks() const
{
    QList<KorvaTrackInfoPtr> chosen;
    for (const KorvaTrackInfoPtr &track : m_items) {
        if (track->trackLayout()->isChecked())
            chosen.append(track);
    }
    return chosen;
}

int TrackChoiceViewController::selectedCount() const
{
    return int(selectedTracks().size());
}

void TrackChoiceViewController::showMessage(const QString &text, double duration)
{
    // Zero or a negative duration, such as the default -1, leaves the time to the overlay's own
    // default.
    if (duration > 0)
        ViewProgress::showMessage(view(), text, duration);
    else
        ViewProgress::showMessage(view(), text);
}

void TrackChoiceViewController::tapRowAtIndex(int row)
{
    // value() gives null for a row out of range, so a stale index is ignored.
    const KorvaTrackInfoPtr track = m_items.value(row);
    if (!track || track->trackLayout()->isForbidSelect())
        return;
    // Any mode other than Multiple answers with the tapped track at once and never touches a check
    // mark.
    if (m_trackSelectionMode != Multiple) {
        dismissWithSelectedTracks({track}, false);
        return;
    }
    const std::shared_ptr<TrackInfoLayout> layout = track->trackLayout();
    // The limit stops only new checks. At 999 the thousandth is accepted, at 1000 the next is
    // refused, and unchecking still works.
    if (!layout->isChecked() && selectedCount() >= kMaxSelection) {
        showMessage(trackListText(QStringLiteral("最多只能加载%d条轨迹"), {QString::number(kMaxSelection)}));
        return;
    }
    if (track->isRecording()) {
        showMessage(KRLocalizedString(QStringLiteral("正在续航的轨迹不能选择")), 1.6);
        return;
    }
    layout->setIsChecked(!layout->isChecked());
    // The cell reads the flag only when it is filled, so the row has to be reloaded to show the
    // change.
    if (m_tableView)
        m_tableView->reloadRowsAtIndexPaths({{0, row}});
    updateTitle();
}

void TrackChoiceViewController::longPressRowAtIndex(int row)
{
    const KorvaTrackInfoPtr track = m_items.value(row);
    // Reports the track without changing its check mark; forbidden rows and rows out of range are
    // ignored.
    if (track && !track->trackLayout()->isForbidSelect() && m_delegate)
        m_delegate->didLongPressTrack(this, track);
}

void TrackChoiceViewController::rightBarButtonItemClick()
{
    // The list must be taken before recoverBackSelectedStatus(), which clears the very flags it is
    // built from.
    const QList<KorvaTrackInfoPtr> chosen = selectedTracks();
    if (m_trackMustUpdate) {
        const qint64 uid = TrackBackUpManager::loggedInUserId();
        QList<KorvaTrackInfoPtr> pending;
        for (const KorvaTrackInfoPtr &track : chosen) {
            // Only tracks created by the logged-in user hold up the choice; tracks by others pass,
            // and with a user id of 0 nothing is pending.
            if (uid != 0 && track->createrId() == uid && track->backupState() != TrackBackupState::BackedUp)
                pending.append(track);
        }
        if (!pending.isEmpty()) {
            QPointer<TrackChoiceViewController> self(this);
            UIAlertViewUtility::showYesOrNoWithMsg(KRLocalizedString(QStringLiteral("您选中的轨迹还没有上传，是否上传")),
                                                   [self, pending](int index) {
                                                       // Button 1 starts the upload. Any other answer
                                                       // leaves the screen open with its check marks
                                                       // unchanged.
                                                       if (self && index == 1)
                                                           self->updateTracks(pending);
                                                   });
            return;
        }
    }
    // The locked screen clears its marks and title first, then reports the choice and stays open
    // for another one.
    if (m_isLockAutoDismiss) {
        recoverBackSelectedStatus();
        if (m_tableView)
            m_tableView->reloadData();
        updateTitle();
        if (m_delegate)
            m_delegate->didSelectTracks(this, chosen);
        return;
    }
    dismissWithSelectedTracks(chosen, false);
}

// Starts a backup for each track and blocks the confirm button meanwhile. Finishing only removes
// the loading overlay and enables the button again; the choice is not handed over here, so the
// user confirms once more.
void TrackChoiceViewController::updateTracks(const QList<KorvaTrackInfoPtr> &tracks)
{
    auto store = TrackDataManager::manager();
    if (!store || tracks.isEmpty())
        return;
    ViewProgress::startLoading(view());
    // A second tap would start another batch and overwrite the counter of this one.
    if (platform::BarButtonItem *right = navigationItem()->rightBarButtonItem())
        right->setEnabled(false);
    // Set before the loop, because each callback counts it down: with three tracks it goes 2, 1,
    // 0, and the last one ends the loading state.
    m_pendingUploads = int(tracks.size());
    QPointer<TrackChoiceViewController> self(this);
    auto finish = [self] {
        if (!self)
            return;
        ViewProgress::stopLoading(self->view());
        if (platform::BarButtonItem *right = self->navigationItem()->rightBarButtonItem())
            right->setEnabled(true);
    };
    for (const KorvaTrackInfoPtr &track : tracks) {
        TrackBackUpManager::backUpTrack(track, {}, [self, finish](qint64, const QString &error) {
            if (!self)
                return;
            if (!error.isEmpty()) {
                self->showMessage(error);
                finish();
                return;
            }
            if (--self->m_pendingUploads <= 0)
                finish();
        }, true);
    }
}

void TrackChoiceViewController::recoverBackSelectedStatus()
{
    // Goes over all loaded tracks rather than m_items, so that tracks hidden by a search are
    // cleared too.
    for (const KorvaTrackInfoPtr &track : std::as_const(m_allLocalTracks)) {
        track->trackLayout()->setIsChecked(false);
        track->trackLayout()->setIsForbidSelect(false);
    }
}

void TrackChoiceViewController::cancel()
{
    dismissWithSelectedTracks({}, true);
}

void TrackChoiceViewController::dismissWithSelectedTracks(const QList<KorvaTrackInfoPtr> &tracks, bool isCancel)
{
    recoverBackSelectedStatus();
    QPointer<TrackChoiceViewController> self(this);
    // Copied because the answer may run after the screen has been destroyed. The guarded screen
    // pointer is then null, and the delegate receives null as its screen.
    TrackChoiceViewControllerDelegate *delegate = m_delegate;
    auto answer = [self, delegate, tracks, isCancel] {
        if (isCancel || !delegate)
            return;
        // The whole list is reported first, then its first track on its own. An empty confirmed
        // choice brings only the first call, a cancel neither.
        delegate->didSelectTracks(self, tracks);
        if (!tracks.isEmpty())
            delegate->didSelectTrack(self, tracks.first());
    };
    // As the root of a navigation controller the screen closes the whole controller; otherwise it
    // closes itself.
    platform::ViewController *presented = navigationController() && navigationController()->viewControllers().first() == this
                                              ? static_cast<platform::ViewController *>(navigationController())
                                              : this;
    if (presented->presentingViewController())
        presented->dismissViewController(true, answer);
    else
        answer();
}

void TrackChoiceViewController::searchKey(const QString &key)
{
    const QString lowered = key.toLower();
    m_items.clear();
    // Filters the full list each time, not the previous result, so shortening the word brings
    // tracks back. Case is ignored: "LAKE" finds a track named "West Lake loop". The word is not
    // trimmed, so blanks in it have to match as well.
    for (const KorvaTrackInfoPtr &track : std::as_const(m_allLocalTracks)) {
        const QString name = track->trackName();
        const QString remark = track->trackPs();
        const bool byName = !name.trimmed().isEmpty() && name.toLower().contains(lowered);
        const bool byRemark = !remark.trimmed().isEmpty() && remark.toLower().contains(lowered);
        if (byName || byRemark)
            m_items.append(track);
    }
    if (m_tableView)
        m_tableView->reloadData();
    updateTitle();
}

void TrackChoiceViewController::cancelSearch()
{
    m_items = m_allLocalTracks;
    if (m_tableView)
        m_tableView->reloadData();
    updateTitle();
}

int TrackChoiceViewController::numberOfRowsInSection(platform::TableView *, int)
{
    // The row count follows m_items, so each change of that list needs a reloadData();
    // cellForRowAtIndexPath() indexes it with at(), which requires a valid row.
    return int(m_items.size());
}

platform::TableViewCell *TrackChoiceViewController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                           const platform::IndexPath &indexPath)
{
    auto *cell = static_cast<SelectTrackCell *>(tableView->dequeueReusableCellWithIdentifier(kCellId));
    if (!cell)
        cell = new SelectTrackCell(kCellId);
    // Set before the track, so that filling the cell already uses the right mode.
    cell->setEnableSelect(m_trackSelectionMode == Multiple);
    cell->setTrackInfo(m_items.at(indexPath.row));
    return cell;
}

double TrackChoiceViewController::heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &indexPath)
{
    const KorvaTrackInfoPtr track = m_items.value(indexPath.row);
    // The height comes from the track's layout; 44 stands in for a row without a track.
    return track ? track->trackLayout()->cellHeight2() : 44;
}

void TrackChoiceViewController::didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath)
{
    // The highlight is removed at once, since the choice is shown by the check box and not by the
    // table's own selection.
    tableView->deselectRowAtIndexPath(indexPath, false);
    tapRowAtIndex(indexPath.row);
}
