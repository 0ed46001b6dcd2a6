/*
 * Shows the locally stored tracks as a list in which the user ticks the ones to use. A selection
 * lives in two places that must change together: the checked flag in each track's layout, which
 * the rows and taps go by, and m_localSelectedArray, which collects the chosen tracks. Taps go
 * through tapRowAtIndex, which unticks, selects directly or leaves the decision to the delegate,
 * and count changes are announced by notification.
 */
#include "Tracks/Screens/List/LocalTrackChoiceView.h"

#include "Controls/Overlays/ViewProgress.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Tracks/Screens/List/SelectTrackCell.h"
#include "Tracks/Services/List/TrackListNotifications.h"
#include "Tracks/Services/Model/TrackInfoLayout.h"
#include "Tracks/Services/Store/TrackDataManager.h"

#include <QPointer>

#include <limits>

namespace {
const QString kCellId = QStringLiteral("SelectTrackCell");
}

LocalTrackChoiceView::LocalTrackChoiceView(QWidget *parent) : QWidget(parent)
{
    // Without this a child widget does not paint the palette's Window colour, and the white set
    // below would not show.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    m_localTableView = new platform::TableView(platform::TableView::Style::Plain, this);
    m_localTableView->setDataSource(this);
    m_localTableView->setTableDelegate(this);
    // The range from 0 to the largest qint64 leaves no time limit on the stored tracks. If no
    // store opens or the query fails, the list is simply empty.
    if (auto store = TrackDataManager::manager())
        m_allLocalTracks = store->allTrackRecordWithStoreMark(KorvaTrackInfo::StoreMarkTrack, {0, std::numeric_limits<qint64>::max()})
                               .value_or(QList<KorvaTrackInfoPtr>());
    checkIsSelectedWithTracks(m_allLocalTracks);
    m_localTableView->reloadData();
}

// The table is a child widget, destroyed by the QWidget base only after this destructor has run,
// so its pointers back to this object are cleared while they are still valid.
LocalTrackChoiceView::~LocalTrackChoiceView()
{
    m_localTableView->setDataSource(nullptr);
    m_localTableView->setTableDelegate(nullptr);
}

void LocalTrackChoiceView::resizeEvent(QResizeEvent *)
{
    m_localTableView->setGeometry(rect());
}

void LocalTrackChoiceView::setDefaultSelectedIds(const QList<qint64> &ids)
{
    m_defaultSelectedIds = ids;
    checkIsSelectedWithTracks(m_allLocalTracks);
    m_localTableView->reloadData();
}

// Ticks the tracks whose ID is among the defaults. ID 0 never matches, even if 0 is in the list,
// and the contains() check keeps repeated calls from adding a track twice. An empty list returns
// without a notification.
void LocalTrackChoiceView::checkIsSelectedWithTracks(const QList<KorvaTrackInfoPtr> &tracks)
{
    if (tracks.isEmpty())
        return;
    for (const KorvaTrackInfoPtr &track : tracks) {
        const bool chosen = track->trackId() != 0 && m_defaultSelectedIds.contains(track->trackId());
        track->trackLayout()->setIsChecked(chosen);
        if (chosen && !m_localSelectedArray.contains(track))
            m_localSelectedArray.append(track);
    }
    platform::NotificationCenter::defaultCenter().post(kChangeSelectedTrackCount);
}

void LocalTrackChoiceView::clearSelection()
{
    for (const KorvaTrackInfoPtr &track : std::as_const(m_localSelectedArray))
        track->trackLayout()->setIsChecked(false);
    m_localSelectedArray.clear();
    m_localTableView->reloadData();
}

// Sets both halves of the selection but posts no count change; tapRowAtIndex does that after its
// direct call.
void LocalTrackChoiceView::select(const KorvaTrackInfoPtr &track)
{
    track->trackLayout()->setIsChecked(true);
    if (!m_localSelectedArray.contains(track))
        m_localSelectedArray.append(track);
    m_localTableView->reloadData();
}

// Tries the cases in order: a track being recorded is refused with a message, a ticked one is
// unticked, and with a non-zero limit the track is selected at once. With a limit of 0 the
// delegate decides, possibly later, through the callback.
void LocalTrackChoiceView::tapRowAtIndex(int row)
{
    const KorvaTrackInfoPtr track = m_allLocalTracks.value(row);
    if (!track)
        return;
    if (track->isRecording()) {
        ViewProgress::showMessage(this, KRLocalizedString(QStringLiteral("正在续航的轨迹不能选择")), 1.6);
        return;
    }
    if (track->trackLayout()->isChecked()) {
        track->trackLayout()->setIsChecked(false);
        m_localSelectedArray.removeAll(track);
        m_localTableView->reloadData();
        platform::NotificationCenter::defaultCenter().post(kChangeSelectedTrackCount);
        return;
    }
    if (m_selectCountLimit != 0) {
        select(track);
        platform::NotificationCenter::defaultCenter().post(kChangeSelectedTrackCount);
        return;
    }
    QPointer<LocalTrackChoiceView> self(this);
    std::weak_ptr<KorvaTrackInfo> held = track;
    const bool handled = m_delegate && m_delegate->shouldSelectedTrack(this, track, [self, held](bool yes) {
        const KorvaTrackInfoPtr chosen = held.lock();
        if (self && chosen && yes)
            self->select(chosen);
    });
    // A missing delegate counts as not handled, so the limit message is requested then as well.
    if (!handled)
        platform::NotificationCenter::defaultCenter().post(kNeedShowSelectTrackLimitMsg);
}

int LocalTrackChoiceView::numberOfRowsInSection(platform::TableView *, int)
{
    return int(m_allLocalTracks.size());
}

platform::TableViewCell *LocalTrackChoiceView::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                      const platform::IndexPath &indexPath)
{
    auto *cell = static_cast<SelectTrackCell *>(tableView->dequeueReusableCellWithIdentifier(kCellId));
    if (!cell) {
        cell = new SelectTrackCell(kCellId);
        cell->setEnableSelect(true);
    }
    cell->setTrackInfo(m_allLocalTracks.at(indexPath.row));
    return cell;
}

double LocalTrackChoiceView::heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &indexPath)
{
    const KorvaTrackInfoPtr track = m_allLocalTracks.value(indexPath.row);
    // The 44 is used only for a row outside the list.
    return track ? track->trackLayout()->cellHeight2() : 44;
}

void LocalTrackChoiceView::didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath)
{
    // The table's own highlight is dropped at once, since the tick comes from the track's checked
    // flag.
    tableView->deselectRowAtIndexPath(indexPath, true);
    tapRowAtIndex(indexPath.row);
}
