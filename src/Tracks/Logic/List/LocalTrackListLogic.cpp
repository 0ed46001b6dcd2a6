/*
 * Turns one store folder into an ordered list of rows and carries out what the user does to those
 * rows: opening, marking, loading on the map, backing up, moving and deleting. The caller sets a
 * folder and calls reload, which rebuilds and sorts m_items; later calls address entries by row
 * number, so a number holds only until the list is next reloaded, sorted or cut. Track rows keep a
 * record URI and fetch their track from the store on demand, while folder rows hold the folder
 * object with its mark. Finished namings and download updates do not reload the list themselves
 * but leave a pending refresh for takeRefresh to hand over. A batch delete runs in stages:
 * planDelete picks the rows, runDelete works on the store in the background, and the rows go once
 * control is back on the main thread.
 */
#include "Tracks/Logic/List/LocalTrackListLogic.h"

#include "Core/Setting/SettingManager.h"
#include "Platform/Foundation/Dispatch.h"
#include "Tracks/Services/Backup/TrackBackUpManager.h"
#include "Tracks/Services/List/TrackListEffects.h"
#include "Tracks/Services/List/TrackListNotifications.h"
#include "Tracks/Services/Model/TrackInfoLayout.h"
#include "Tracks/Services/Recording/TrackRecordingManager.h"
#include "Tracks/Services/Store/TrackDataManager.h"

#include <QHash>
#include <QPointer>
#include <QSet>

#include <algorithm>

namespace {

// The second number is the largest signed 32-bit value, so a folder's items are asked for in one
// call, without paging.
constexpr StoreRange kWholeFolder{0, 2147483647};

using SortType = LocalTrackListLogic::SortType;

// The number a record URI ends in ("…/p42" → 42); it grows with creation.
qint64 recordNumber(const QString &url)
{
    QString last = url.section(QLatin1Char('/'), -1);
    // toLongLong accepts nothing but a number, so the letter has to go first. A tail that still is
    // no number gives 0; such records tie, and the stable sort leaves them in their present order.
    last.remove(QLatin1Char('p'));
    return last.toLongLong();
}

QString nameOf(const KorvaTrackInfoPtr &track)
{
    // A track the store could not return counts as having an empty name, which puts it before
    // named ones in ascending order.
    return track ? track->trackName() : QString();
}

// Negative, zero or positive as a sorts before, with or after b.
int compareTracks(const KorvaTrackInfoPtr &a, const QString &aUrl, const KorvaTrackInfoPtr &b, const QString &bUrl,
                  SortType sortType)
{
    // Built on < alone, so it serves record numbers and start times alike and cannot overflow as a
    // subtraction could.
    auto cmp = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
    switch (sortType) {
    case SortType::CreatedAscending:
        return cmp(recordNumber(aUrl), recordNumber(bUrl));
    case SortType::CreatedDescending:
        // Swapping the arguments reverses the order: for records 7 and 42 this is cmp(42, 7) = 1,
        // so 7 goes after 42.
        return cmp(recordNumber(bUrl), recordNumber(aUrl));
    case SortType::NameAscending:
    case SortType::NameDescending: {
        // Case-sensitive comparison goes by character code, so "Zoo" sorts before "alps".
        const int order = QString::compare(nameOf(a), nameOf(b), Qt::CaseSensitive);
        return sortType == SortType::NameAscending ? order : -order;
    }
    case SortType::TimeAscending:
    case SortType::TimeDescending: {
        // A null track is treated like one without a start time, so the comparison below never
        // reads a time from it.
        const bool aHas = a && a->startTime().isValid();
        const bool bHas = b && b->startTime().isValid();
        // A track with a start time comes first in both directions.
        if (aHas != bHas)
            return aHas ? -1 : 1;
        // Here both tracks have a start time or both lack one. Those without fall back to their
        // names, and the descending order reverses these names too.
        const int order = aHas ? cmp(a->startTime(), b->startTime()) : QString::compare(nameOf(a), nameOf(b), Qt::CaseSensitive);
        return sortType == SortType::TimeAscending ? order : -order;
    }
    }
    // Reached for a stored sort value outside the enum: the tracks compare equal and the stable
    // sort leaves them as they are.
    return 0;
}

// Same sign convention as compareTracks. Both folders are dereferenced unchecked, so callers must
// pass non-null ones.
int compareFolders(const KRDirectoryPtr &a, const KRDirectoryPtr &b, SortType sortType)
{
    switch (sortType) {
    case SortType::CreatedAscending:
        return QString::compare(a->representUrl(), b->representUrl(), Qt::CaseSensitive);
    case SortType::CreatedDescending:
        return -QString::compare(a->representUrl(), b->representUrl(), Qt::CaseSensitive);
    case SortType::NameAscending:
        return QString::compare(a->name(), b->name(), Qt::CaseSensitive);
    case SortType::NameDescending:
        return -QString::compare(a->name(), b->name(), Qt::CaseSensitive);
    default:
        // Folders are not ordered by time: under the two time orders they tie and keep the order
        // they already had.
        return 0;
    }
}

} // namespace

LocalTrackListLogic::LocalTrackListLogic(Services services, QObject *parent)
    : QObject(parent), m_services(std::move(services))
{
    // The parameter has been moved from by now, so the body must read m_services. Without a
    // download manager no delegate calls arrive, and the later download methods test for null
    // again.
    if (m_services.downloads)
        m_services.downloads->addDownloadTaskDelegate(this);
}

LocalTrackListLogic::~LocalTrackListLogic() = default;

LocalTrackListLogic::BackupState LocalTrackListLogic::backupStateOf(qint8 stored)
{
    return trackBackupStateOf(stored);
}

LocalTrackListLogic::BackupState LocalTrackListLogic::backupStateOf(const KorvaTrackInfoPtr &track)
{
    // A null track reads as not backed up, so openTrack passes its backup check and ends at
    // DataMissing.
    return track ? track->backupState() : BackupState::None;
}

LocalTrackListLogic::MapState LocalTrackListLogic::mapStateOf(const KorvaTrackInfoPtr &track)
{
    // A null track counts as off the map, so anyShownOnMap and runDelete pass over it.
    return track ? track->mapState() : MapState::NotLoaded;
}

std::shared_ptr<TrackDataManager> LocalTrackListLogic::store()
{
    // The first non-null answer is kept and the callback is not asked again. Until then the result
    // can be null, which is why callers test it.
    if (!m_store && m_services.store)
        m_store = m_services.store();
    return m_store;
}

KRDirectoryPtr LocalTrackListLogic::topDirectory()
{
    auto manager = store();
    return manager ? manager->trackTopDirectory() : nullptr;
}

// ---- the list

QList<LocalTrackListEntry> LocalTrackListLogic::listedEntries(quint64 filterMenuId)
{
    // The breadcrumb is added even without a store or folder, so after a reload row 0 exists and
    // is neither folder nor track. Sorting from the second entry and refusing to delete row 0 both
    // rest on this.
    QList<LocalTrackListEntry> entries{{LocalTrackListEntry::Kind::Breadcrumb, m_directory ? m_directory->name() : QString(), nullptr}};
    auto manager = store();
    if (!manager || !m_directory)
        return entries;
    // A failed read is treated like an empty folder, leaving just the breadcrumb.
    const auto listed = manager->itemsInTrackDirectory(m_directory, kWholeFolder).value_or(QList<TrackDirectoryItem>());
    const bool all = filterMenuId == kAllTypesFilter;
    for (const TrackDirectoryItem &item : listed) {
        // With a filter, a folder stays when a matching track lies at any depth below it. A track
        // with an empty storeID gets no row, as that URI is the row's only way back to the track.
        if (item.directory && (all || isContainRouteType(filterMenuId, item.directory)))
            entries.append({LocalTrackListEntry::Kind::Folder, QString(), MyFolder::initWithItemDirectory(item.directory)});
        else if (all && item.track && !item.track->storeID().isEmpty())
            entries.append({LocalTrackListEntry::Kind::Track, item.track->storeID(), nullptr});
    }
    if (!all) {
        for (const TrackDirectoryItem &item : listed) {
            // A negative track type wraps to a huge number and so misses a small filter id: -1
            // becomes 18446744073709551615.
            if (item.track && !item.track->storeID().isEmpty() && quint64(qint64(item.track->trackType())) == filterMenuId)
                entries.append({LocalTrackListEntry::Kind::Track, item.track->storeID(), nullptr});
        }
    }
    return entries;
}

void LocalTrackListLogic::reload(quint64 filterMenuId)
{
    // Row numbers taken before this line no longer apply.
    m_items = listedEntries(filterMenuId);
    // The path is built for the unfiltered list only, as the filter never changes the folder.
    if (filterMenuId == kAllTypesFilter)
        buildDirectoryItems();
    sort();
}

bool LocalTrackListLogic::isContainRouteType(quint64 trackType, const KRDirectoryPtr &directory)
{
    auto manager = store();
    if (!manager || !directory)
        return false;
    // The tree is walked level by level with a queue instead of recursion, so nesting depth does
    // not use up the stack.
    QList<KRDirectoryPtr> pending{directory};
    QSet<QString> seen;
    while (!pending.isEmpty()) {
        const KRDirectoryPtr folder = pending.takeFirst();
        // Folders are remembered by URL, so one reached twice is read once and a loop in the
        // folder links cannot keep the walk going.
        if (!folder || seen.contains(folder->representUrl()))
            continue;
        seen.insert(folder->representUrl());
        for (const TrackDirectoryItem &item : manager->itemsInTrackDirectory(folder, kWholeFolder).value_or(QList<TrackDirectoryItem>())) {
            // The first match ends the search, so the rest of the tree is not read.
            if (item.track && quint64(qint64(item.track->trackType())) == trackType)
                return true;
            if (item.directory)
                pending.append(item.directory);
        }
    }
    return false;
}

void LocalTrackListLogic::buildDirectoryItems()
{
    QStringList path;
    auto manager = store();
    KRDirectoryPtr folder = m_directory;
    QSet<QString> seen;
    // Walks upwards and stops before the top folder, whose name is therefore not in the path:
    // "Alps" inside "Trips" inside the top folder gives "/Trips", "/Alps". In the top folder
    // itself the path is empty. A repeated URL ends the walk as well, so looping parent links
    // cannot hang it.
    while (manager && folder && !folder->isTopDirectory() && !folder->parentDirectoryUrl().isEmpty()
           && !seen.contains(folder->representUrl())) {
        seen.insert(folder->representUrl());
        // Prepended because the walk meets the innermost folder first.
        path.prepend(QStringLiteral("/") + folder->name());
        folder = manager->parentDirectoryForItem(std::static_pointer_cast<DatabaseDirectoryItemProtocol>(folder));
    }
    m_directoryItems = path;
}

LocalTrackListLogic::SortType LocalTrackListLogic::sortType() const
{
    // An unknown stored value keeps the store's order (folders still first).
    return SortType(m_services.settings ? m_services.settings->localTrackSortType() : 0);
}

bool LocalTrackListLogic::setSortType(qint64 sortType)
{
    // False covers three cases: no settings, a value outside 0 to 5, and the value already stored.
    if (!m_services.settings || sortType < 0 || sortType >= kSortTypeCount
        || sortType == m_services.settings->localTrackSortType())
        return false;
    // Stored before sorting, because sort reads the order back from the settings and is not given
    // it.
    m_services.settings->setLocalTrackSortType(sortType);
    sort();
    return true;
}

void LocalTrackListLogic::sort()
{
    // With fewer than two entries there is at most the breadcrumb. This also keeps begin() + 1
    // below within the list.
    if (m_items.size() < 2)
        return;
    // Read once, so that the comparisons of one sort cannot disagree about the order.
    const SortType type = sortType();
    auto manager = store();
    // Each track is fetched once for the whole sort.
    QHash<QString, KorvaTrackInfoPtr> tracks;
    for (const LocalTrackListEntry &entry : std::as_const(m_items)) {
        if (entry.isTrack() && manager)
            tracks.insert(entry.text, manager->trackFromURIRepresentation(entry.text));
    }
    // Starts after the breadcrumb to keep it in row 0. Being stable, the sort leaves equal entries
    // in their present order, which after an earlier sort is that sort's order and not the
    // store's.
    std::stable_sort(m_items.begin() + 1, m_items.end(), [&](const LocalTrackListEntry &a, const LocalTrackListEntry &b) {
        if (a.isFolder() && b.isFolder())
            return compareFolders(a.folder->directory(), b.folder->directory(), type) < 0;
        if (a.isFolder() != b.isFolder())
            return a.isFolder();
        return compareTracks(tracks.value(a.text), a.text, tracks.value(b.text), b.text, type) < 0;
    });
}

KorvaTrackInfoPtr LocalTrackListLogic::trackInfoFromURL(const QString &url)
{
    auto manager = store();
    return manager && !url.isEmpty() ? manager->trackFromURIRepresentation(url) : nullptr;
}

KorvaTrackInfoPtr LocalTrackListLogic::trackAt(int row)
{
    if (row < 0 || row >= m_items.size() || !m_items.at(row).isTrack())
        return nullptr;
    // The track is fetched anew on each call. Marks are set through one fetch and read through a
    // later one, so marking relies on the store giving back the same layout state.
    return trackInfoFromURL(m_items.at(row).text);
}

std::optional<int> LocalTrackListLogic::rowOfTrack(const QString &url) const
{
    for (int i = 0; i < m_items.size(); ++i) {
        if (m_items.at(i).isTrack() && m_items.at(i).text == url)
            return i;
    }
    return std::nullopt;
}

QList<int> LocalTrackListLogic::removeRows(QList<int> rows)
{
    // Sorting comes first because unique drops only neighbouring duplicates. A row left in twice,
    // such as 3 and 3, would also take out the entry that moved up into row 3.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    QList<int> removed;
    // Highest first, so the numbers still to come stay right: removing row 2 before row 5 would
    // make 5 point at the former row 6.
    for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
        // The breadcrumb and rows outside the list are skipped and do not appear in the result.
        if (*it > 0 && *it < m_items.size()) {
            m_items.removeAt(*it);
            removed.append(*it);
        }
    }
    return removed;
}

void LocalTrackListLogic::nameUnnamedTrack(const KorvaTrackInfoPtr &track)
{
    // One missing name is enough to ask; a track with both names set is left alone.
    if (!track || !m_services.namePlaces || (!track->startPosName().isEmpty() && !track->endPosName().isEmpty()))
        return;
    // The answer may come after this object is gone, so the callback holds a pointer that turns
    // null with it.
    QPointer<LocalTrackListLogic> self(this);
    m_services.namePlaces(track, [self](const KorvaTrackInfoPtr &named) {
        // The naming may end on any thread, while m_items and m_refresh belong to the main thread,
        // so both the pointer test and the lookup wait until there.
        platform::Dispatch::runOnMain([self, named] {
            // Only a track this list still shows asks for a reload.
            if (self && named && self->rowOfTrack(named->storeID()))
                self->requestRefresh(Refresh::Reload);
        });
    });
}

void LocalTrackListLogic::requestRefresh(Refresh refresh)
{
    // Requests only raise the level: with Rebuild (2) pending, a Reload (1) changes nothing. None
    // is the exception and cancels whatever is pending.
    if (refresh > m_refresh || refresh == Refresh::None)
        m_refresh = refresh;
}

LocalTrackListLogic::Refresh LocalTrackListLogic::takeRefresh()
{
    const Refresh refresh = m_refresh;
    m_refresh = Refresh::None;
    return refresh;
}

// ---- a tap

LocalTrackListLogic::OpenResult LocalTrackListLogic::openTrack(const KorvaTrackInfoPtr &track, KorvaTrackDataPtr *opened)
{
    // These states are answered before the recording mark or the data is looked at, so such a tap
    // changes nothing. Failed belongs here because the sheet then offers a retry.
    switch (backupStateOf(track)) {
    case BackupState::Uploading:
    case BackupState::Queued:
    case BackupState::Failed:
    case BackupState::Paused:
        return OpenResult::BackupActions;
    case BackupState::None:
    case BackupState::BackedUp:
        break;
    }
    if (track && track->isRecording()) {
        // The mark counts as live only when the recorder names this very track. With no recorder,
        // no current recording or another track's URL, it is treated as left over.
        const std::optional<QUrl> recording = m_services.recorder ? m_services.recorder->recordingTrackStoreIdUrl() : std::nullopt;
        if (recording && recording->toString() == track->storeID())
            return OpenResult::RecordingContinues;
        // A mark the recorder left behind: cleared now, the track opens on the next tap.
        track->setIsRecording(false);
        // A refused save leaves the flag on disk only: the next open clears it again.
        if (auto manager = store())
            std::ignore = manager->saveTrackRecord(track);
        return OpenResult::RecordingMarkCleared;
    }
    // Either kind of content is enough: a track with no segments but one place mark still opens.
    const KorvaTrackDataPtr data = trackData(track);
    if (!data || (data->trackSegments().isEmpty() && data->placeMarks().isEmpty()))
        return OpenResult::DataMissing;
    // The output is optional and stays untouched for the other results.
    if (opened)
        *opened = data;
    return OpenResult::OpenDetail;
}

KorvaTrackDataPtr LocalTrackListLogic::trackData(const KorvaTrackInfoPtr &track)
{
    auto manager = store();
    return track && manager ? manager->trackDataForTrack(track) : nullptr;
}

// ---- marks

LocalTrackListLogic::Refusal LocalTrackListLogic::refusalFor(const KorvaTrackInfoPtr &track)
{
    // A null track refuses nothing, so None does not promise that there is a track; callers check
    // that themselves.
    if (!track)
        return Refusal::None;
    // Tested first, so a track that is both recording and uploading is reported as recording.
    if (track->isRecording())
        return Refusal::Recording;
    if (LocalTrackStoreActions::isUploading(track))
        return Refusal::BackingUp;
    return Refusal::None;
}

LocalTrackListLogic::Refusal LocalTrackListLogic::toggleMark(int row)
{
    if (row < 0 || row >= m_items.size())
        return Refusal::None;
    const LocalTrackListEntry &entry = m_items.at(row);
    if (entry.isFolder()) {
        // A folder is marked without a look at its tracks; busy ones inside are dealt with later,
        // by selectedTracks and planDelete.
        entry.folder->setIsChecked(!entry.folder->isChecked());
        return Refusal::None;
    }
    const KorvaTrackInfoPtr track = trackAt(row);
    // This is where the breadcrumb ends up, so None can also mean that no mark was flipped.
    if (!track)
        return Refusal::None;
    const Refusal refusal = refusalFor(track);
    if (refusal == Refusal::None)
        track->trackLayout()->setIsChecked(!track->trackLayout()->isChecked());
    return refusal;
}

void LocalTrackListLogic::markAll()
{
    // A busy track is not merely skipped: its mark is set to false, so one made before it became
    // busy is lost here.
    for (int i = 0; i < m_items.size(); ++i) {
        const LocalTrackListEntry &entry = m_items.at(i);
        if (entry.isFolder()) {
            entry.folder->setIsChecked(true);
        } else if (const KorvaTrackInfoPtr track = trackAt(i)) {
            // What a single tap refuses, select-all leaves out too.
            track->trackLayout()->setIsChecked(!LocalTrackStoreActions::isBusy(track));
        }
    }
}

void LocalTrackListLogic::clearMarks()
{
    // Reaches the current rows only; a marked track outside m_items is left as it is.
    for (int i = 0; i < m_items.size(); ++i) {
        const LocalTrackListEntry &entry = m_items.at(i);
        if (entry.isFolder())
            entry.folder->setIsChecked(false);
        else if (const KorvaTrackInfoPtr track = trackAt(i))
            track->trackLayout()->setIsChecked(false);
    }
}

QList<int> LocalTrackListLogic::markedRowIndexes()
{
    QList<int> rows;
    // Rows come out in rising order. The breadcrumb and unmarked folders fall through to trackAt,
    // which gives null for them.
    for (int i = 0; i < m_items.size(); ++i) {
        const LocalTrackListEntry &entry = m_items.at(i);
        if (entry.isFolder() && entry.folder->isChecked()) {
            rows.append(i);
        } else if (const KorvaTrackInfoPtr track = trackAt(i)) {
            if (track->trackLayout()->isChecked())
                rows.append(i);
        }
    }
    return rows;
}

quint64 LocalTrackListLogic::markedRows()
{
    // Counts rows, not tracks: a marked folder with five tracks adds 1 here, while selectedTracks
    // may add five.
    return quint64(markedRowIndexes().size());
}

QList<LocalTrackListEntry> LocalTrackListLogic::markedEntries()
{
    QList<LocalTrackListEntry> entries;
    // The entries are copied, so they stay usable after a reload, when the row numbers no longer
    // do.
    for (int row : markedRowIndexes())
        entries.append(m_items.at(row));
    return entries;
}

QList<KorvaTrackInfoPtr> LocalTrackListLogic::selectedTracks()
{
    QList<KorvaTrackInfoPtr> tracks;
    auto manager = store();
    if (!manager)
        return tracks;
    // The result follows the list, with a folder's tracks standing at the folder's place.
    for (int i = 0; i < m_items.size(); ++i) {
        const LocalTrackListEntry &entry = m_items.at(i);
        if (entry.isTrack()) {
            const KorvaTrackInfoPtr track = trackAt(i);
            if (track && track->trackLayout()->isChecked())
                tracks.append(track);
        } else if (entry.isFolder() && entry.folder->isChecked()) {
            // A folder acts for the tracks directly inside it, but never for busy ones.
            for (const KorvaTrackInfoPtr &track : LocalTrackStoreActions::tracksInDirectory(*manager, entry.folder->directory())) {
                if (!LocalTrackStoreActions::isBusy(track))
                    tracks.append(track);
            }
        }
    }
    return tracks;
}

QList<MyFolderPtr> LocalTrackListLogic::selectedFolders() const
{
    QList<MyFolderPtr> folders;
    for (const LocalTrackListEntry &entry : m_items) {
        if (entry.isFolder() && entry.folder->isChecked())
            folders.append(entry.folder);
    }
    return folders;
}

bool LocalTrackListLogic::hasSelection()
{
    // A marked folder without tracks counts as a selection, although showSelectionOnMap would
    // still answer NothingSelected for it. The folder test comes first because it needs no store.
    return !selectedFolders().isEmpty() || !selectedTracks().isEmpty();
}

bool LocalTrackListLogic::anyShownOnMap(const QList<KorvaTrackInfoPtr> &tracks)
{
    return std::any_of(tracks.cbegin(), tracks.cend(), [](const KorvaTrackInfoPtr &t) { return mapStateOf(t) != MapState::NotLoaded; });
}

// ---- the map

LocalTrackListLogic::MapRequest LocalTrackListLogic::showSelectionOnMap(bool isAdd, QList<KorvaTrackInfoPtr> *acted)
{
    const QList<KorvaTrackInfoPtr> tracks = selectedTracks();
    // Filled before any refusal, so the caller sees the tracks concerned even when nothing was
    // loaded.
    if (acted)
        *acted = tracks;
    if (tracks.isEmpty())
        return MapRequest::NothingSelected;
    // Only adding can pass the limit. A sum equal to the limit is allowed: if it were 10, with 8
    // shown, two selected tracks would go on to the load and three would be refused.
    if (isAdd && tracks.size() + LocalTrackStoreActions::countOfTracksShownOnMap() > LocalTrackStoreActions::kMaxTracksOnMap)
        return MapRequest::OverLimit;
    switch (showOnMap(tracks, isAdd)) {
    case LocalTrackStoreActions::LoadResult::Done:
        return MapRequest::Done;
    case LocalTrackStoreActions::LoadResult::OverLimit:
        return MapRequest::LimitReached;
    case LocalTrackStoreActions::LoadResult::Nothing:
        break;
    }
    return MapRequest::Nothing;
}

LocalTrackStoreActions::LoadResult LocalTrackListLogic::showOnMap(const QList<KorvaTrackInfoPtr> &tracks, bool isAdd)
{
    return LocalTrackStoreActions::addTracksToMap(tracks, isAdd);
}

// ---- move

LocalTrackListLogic::MoveSelection LocalTrackListLogic::moveSelection()
{
    MoveSelection selection;
    // A marked folder is moved as one item, so its tracks are not listed, unlike in
    // selectedTracks.
    for (int row : markedRowIndexes()) {
        const LocalTrackListEntry &entry = m_items.at(row);
        if (entry.isFolder())
            selection.folders.append(entry.folder);
        else if (const KorvaTrackInfoPtr track = trackAt(row))
            selection.tracks.append(track);
    }
    return selection;
}

// ---- backup

bool LocalTrackListLogic::needsLogin() const
{
    // A missing callback counts as nobody logged in. backUpTracks does not repeat this test, so it
    // has to be asked before a backup is started.
    return !m_services.loggedInUserId || m_services.loggedInUserId() == 0;
}

LocalTrackListLogic::BackupRequest LocalTrackListLogic::backUpTracks(const QList<KorvaTrackInfoPtr> &tracks)
{
    if (tracks.isEmpty())
        return BackupRequest::NothingSelected;
    const qint64 uid = m_services.loggedInUserId ? m_services.loggedInUserId() : 0;
    QList<KorvaTrackInfoPtr> kept;
    bool skippedOthers = false;
    for (const KorvaTrackInfoPtr &track : tracks) {
        // A creator id of 0 counts as the user's own. The tracks are dereferenced unchecked, so
        // the list must hold no null.
        if (track->createrId() != 0 && track->createrId() != uid) {
            skippedOthers = true;
            continue;
        }
        const BackupState state = backupStateOf(track);
        // Uploading, queued, paused and backed-up tracks are passed over, so a second request does
        // not queue them twice.
        if (state == BackupState::None || state == BackupState::Failed)
            kept.append(track);
    }
    // Skipped tracks of others are reported only when nothing is left: two new tracks of the user
    // and one of somebody else still give Started. As this comes before the network test, having
    // nothing to do is never reported as Offline.
    if (kept.isEmpty())
        return skippedOthers ? BackupRequest::AllBackedUpOthersSkip : BackupRequest::AllBackedUp;
    // A missing callback counts as online. The test stands before the loop so that an offline
    // request leaves the tracks unchanged.
    if (m_services.isOnline && !m_services.isOnline())
        return BackupRequest::Offline;
    for (const KorvaTrackInfoPtr &track : kept) {
        // Set before the hand-over, so the backup manager receives the track with the flag already
        // on.
        track->setUploadattAchment(true);
        if (m_services.backups)
            m_services.backups->addTrackBackUpTaskForTrack(track);
    }
    return BackupRequest::Started;
}

QList<LocalTrackListLogic::BackupAction> LocalTrackListLogic::backupActions(const KorvaTrackInfoPtr &track) const
{
    QList<BackupAction> actions{BackupAction::Cancel};
    if (backupStateOf(track) == BackupState::Failed)
        actions.append(BackupAction::Retry);
    return actions;
}

void LocalTrackListLogic::cancelBackup(const KorvaTrackInfoPtr &track)
{
    if (track && m_services.backups)
        m_services.backups->removeBackUpTaskForTrack(track);
}

bool LocalTrackListLogic::retryBackup(const KorvaTrackInfoPtr &track)
{
    // This also turns away a null track, whose state reads as None, so the lines below can
    // dereference it.
    if (backupStateOf(track) != BackupState::Failed)
        return false;
    const auto manager = store();
    // The new state is saved before the manager is told to resume, because that call is not given
    // the track.
    track->setTrackBackUpMarkStatus(qint8(BackupState::Queued));
    if (!manager || !manager->saveTrackRecord(track)) {
        // Puts the old state back after a failed save, so the track in memory still counts as
        // failed and can be retried.
        track->setTrackBackUpMarkStatus(qint8(BackupState::Failed));
        return false;
    }
    if (m_services.backups)
        m_services.backups->resumUnfinishedTasks();
    return true;
}

void LocalTrackListLogic::backupStateReported(qint8 stored)
{
    if (backupStateOf(stored) == BackupState::BackedUp)
        TrackListEffects::announceBackedUp();
}

// ---- delete

LocalTrackListLogic::Refusal LocalTrackListLogic::deleteRefusal(int row)
{
    // None here means no refusal, not that the row can be deleted; deleteRow makes its own range
    // test.
    if (row <= 0 || row >= m_items.size())
        return Refusal::None;
    const LocalTrackListEntry &entry = m_items.at(row);
    if (entry.isFolder()) {
        auto manager = store();
        // Sub-folders count too: a busy track anywhere below keeps the folder.
        const KorvaTrackInfoPtr busy = manager ? LocalTrackStoreActions::firstBusyTrackBelow(*manager, entry.folder->directory()) : nullptr;
        return busy ? (busy->isRecording() ? Refusal::Recording : Refusal::BackingUp) : Refusal::None;
    }
    return refusalFor(trackAt(row));
}

bool LocalTrackListLogic::deleteRow(int row)
{
    if (row <= 0 || row >= m_items.size())
        return false;
    auto manager = store();
    if (!manager)
        return false;
    const LocalTrackListEntry entry = m_items.at(row);
    if (entry.isFolder()) {
        if (!LocalTrackStoreActions::deleteDirectory(*manager, entry.folder->directory()))
            return false;
    } else if (const KorvaTrackInfoPtr track = trackAt(row)) {
        // When the store no longer returns the track, neither delete is called: the row is simply
        // dropped below and the result is true.
        if (!LocalTrackStoreActions::deleteTrack(*manager, track))
            return false;
    }
    // The row goes last, so a refused delete leaves the list as it was.
    m_items.removeAt(row);
    return true;
}

LocalTrackListLogic::DeletePlan LocalTrackListLogic::planDelete()
{
    // rows, rowFolders and rowTracks grow together, so index i means the same row in all three. A
    // folder in row 1 with two tracks and a track in row 4 give rows {1, 4}, rowFolders {folder,
    // null} and rowTracks with two and one tracks, while the flat tracks list holds three.
    DeletePlan plan;
    auto manager = store();
    if (!manager)
        return plan;
    // A folder that holds a busy track anywhere below it stays, with that track.
    for (int row : markedRowIndexes()) {
        const LocalTrackListEntry &entry = m_items.at(row);
        if (entry.isFolder()) {
            if (LocalTrackStoreActions::firstBusyTrackBelow(*manager, entry.folder->directory())) {
                plan.refused = true;
                // Leaves before anything is appended, so a refused row has no trace in the plan
                // beyond the flag.
                continue;
            }
            const QList<KorvaTrackInfoPtr> below = LocalTrackStoreActions::tracksBelowDirectory(*manager, entry.folder->directory());
            plan.folders.append(entry.folder->directory());
            plan.tracks += below;
            plan.rowFolders.append(entry.folder->directory());
            plan.rowTracks.append(below);
        } else if (const KorvaTrackInfoPtr track = trackAt(row)) {
            if (LocalTrackStoreActions::isBusy(track)) {
                plan.refused = true;
                continue;
            }
            plan.tracks.append(track);
            // The null keeps the lists in step; without it, a later folder would be paired with
            // the wrong row.
            plan.rowFolders.append(nullptr);
            plan.rowTracks.append({track});
        } else {
            // The track could not be fetched: the row is left out, but this does not count as
            // refused.
            continue;
        }
        plan.rows.append(row);
    }
    return plan;
}

void LocalTrackListLogic::runDelete(const DeletePlan &plan, std::function<void(const QList<int> &rows, bool allDeleted)> done,
                                    const LongTaskPtr &task)
{
    // Off the map and posts hidden here on the main thread; the store work runs behind.
    QList<KorvaTrackInfoPtr> loaded;
    KorvaTrackInfoPtr posts;
    for (const KorvaTrackInfoPtr &track : plan.tracks) {
        if (LocalTrackStoreActions::testRemoveMileStoneForTrack(track))
            posts = track;
        // Noted before the unload below, as the map state afterwards would no longer tell which
        // tracks to put back.
        if (mapStateOf(track) != MapState::NotLoaded)
            loaded.append(track);
    }
    LocalTrackStoreActions::addTracksToMap(loaded, false);
    QPointer<LocalTrackListLogic> self(this);
    // Fetched here because store() touches m_store, which belongs to this thread and may be gone
    // later. The shared pointer keeps the store alive for the background work.
    std::shared_ptr<TrackDataManager> worker = store();
    platform::Dispatch::async(platform::QueuePriority::Default, [self, worker, plan, loaded, posts, task, done = std::move(done)] {
        QList<int> gone;
        QList<KorvaTrackInfoPtr> kept;
        for (qsizetype i = 0; i < plan.rows.size(); ++i) {
            // Reports the share finished before this row: four rows give 0, 0.25, 0.5 and 0.75. It
            // does not reach 1.
            if (task)
                task->setProgress(double(i) / double(plan.rows.size()));
            // Without a store no row goes, and the loop below puts its tracks among the kept ones.
            bool rowGoes = bool(worker);
            for (const KorvaTrackInfoPtr &track : plan.rowTracks.value(i)) {
                // One kept track holds its row, but the loop goes on, so the folder's other tracks
                // are still removed.
                if (!worker || !worker->removeTrack(track, KorvaTrackInfo::StoreMarkTrack)) {
                    kept.append(track);
                    rowGoes = false;
                }
            }
            // A folder that still holds a kept track stays: removing it would take the track's files.
            if (rowGoes && plan.rowFolders.value(i))
                rowGoes = worker->removeDirectory(plan.rowFolders.value(i));
            if (rowGoes)
                gone.append(plan.rows.at(i));
        }
        // An empty plan counts as fully deleted, since 0 equals 0.
        const bool allDeleted = gone.size() == plan.rows.size();
        // gone holds row numbers from planning time, so the list must keep its order until this
        // block has run.
        platform::Dispatch::runOnMain([self, gone, kept, loaded, posts, allDeleted, done] {
            QList<KorvaTrackInfoPtr> back;
            for (const KorvaTrackInfoPtr &track : kept) {
                // A kept track that was not loaded before the delete is not put on the map now.
                if (loaded.contains(track))
                    back.append(track);
            }
            LocalTrackStoreActions::addTracksToMap(back, true);
            if (posts && kept.contains(posts))
                LocalTrackStoreActions::restoreMileStoneForTrack(posts);
            // done runs even when the list is gone: it ends what the screen showed meanwhile.
            const QList<int> removed = self ? self->removeRows(gone) : QList<int>();
            // allDeleted tells what the store did, so it can be true with an empty removed list
            // when the list object no longer exists.
            if (done)
                done(removed, allDeleted);
        });
    });
}

// ---- folders

bool LocalTrackListLogic::isFolderNameFree(const QString &value, std::optional<int> renameRow)
{
    auto manager = store();
    // Trimmed just as saveFolder does, so the name tested is the name stored: " Alps " is tested
    // as "Alps".
    const QString name = value.trimmed();
    if (!manager || name.isEmpty())
        return false;
    // A rename is refused like a new folder when a sibling has the name; keeping its own name
    // is fine.
    KRDirectoryPtr except;
    // A row that is out of range or no folder leaves except null, and the name is then tested as
    // for a new folder.
    if (renameRow && *renameRow >= 0 && *renameRow < m_items.size() && m_items.at(*renameRow).isFolder())
        except = m_items.at(*renameRow).folder->directory();
    return !LocalTrackStoreActions::hasSubDirectoryNamed(*manager, m_directory, name, except);
}

bool LocalTrackListLogic::saveFolder(const QString &value, std::optional<int> renameRow)
{
    auto manager = store();
    if (!manager)
        return false;
    // Neither a blank name nor a clash is tested here, so isFolderNameFree has to be asked first.
    const QString name = value.trimmed();
    if (renameRow) {
        // A bad row ends here; otherwise a failed rename would go on to create a new folder.
        if (*renameRow < 0 || *renameRow >= m_items.size() || !m_items.at(*renameRow).isFolder())
            return false;
        // The folder takes the name once the store has it.
        return manager->renameDirectory(m_items.at(*renameRow).folder->directory(), name);
    }
    return manager->createDirectoryWithName(name, m_directory, false) != nullptr;
}

// ---- downloads

bool LocalTrackListLogic::leavesDownloads(qint32 taskStatus)
{
    // Paused and failed tasks stay listed, so that they can be resumed or restarted from their
    // row.
    return taskStatus == DownloadTrackTaskInfo::Finished;
}

bool LocalTrackListLogic::showsDownloads()
{
    const KRDirectoryPtr top = topDirectory();
    // Compared by URL, so two objects that stand for the same folder still match.
    return m_directory && top && m_directory->representUrl() == top->representUrl();
}

void LocalTrackListLogic::refreshDownloadTasks()
{
    QList<DownloadTrackTaskInfoPtr> tasks;
    // Outside the top folder the new list stays empty, so leaving it clears the rows with one
    // signal.
    if (m_services.downloads && showsDownloads()) {
        for (const DownloadTrackTaskInfoPtr &task : m_services.downloads->allTasks())
            if (!leavesDownloads(task->taskStatus()))
                tasks.append(task);
    }
    // The heartbeat reads the queue every second: the table reloads only for a change.
    if (tasks == m_downloadTasks)
        return;
    // Stored before the signal, so a slot that reads downloadTasks() sees the new rows.
    m_downloadTasks = tasks;
    Q_EMIT downloadTasksChanged();
}

LocalTrackListLogic::DownloadAction LocalTrackListLogic::downloadActionFor(qint32 taskStatus)
{
    switch (taskStatus) {
    case DownloadTrackTaskInfo::Downloading:
        return DownloadAction::Pause;
    case DownloadTrackTaskInfo::Paused:
        return DownloadAction::Resume;
    case DownloadTrackTaskInfo::Failed:
        return DownloadAction::Restart;
    default:
        // A status without an action of its own, such as Finished, ends here and makes
        // runDownloadAction do nothing.
        return DownloadAction::None;
    }
}

void LocalTrackListLogic::runDownloadAction(const DownloadTrackTaskInfoPtr &task, qint32 shownStatus)
{
    if (!task || !m_services.downloads)
        return;
    // Goes by the status the row showed, not the task's present one, so the user gets the action
    // the sheet offered even if the task has moved on since.
    switch (downloadActionFor(shownStatus)) {
    case DownloadAction::Pause:
        m_services.downloads->stopDownloadForTaskOfTrack(task->trackId());
        break;
    case DownloadAction::Resume:
    // Resume and Restart make the same call; they differ only in what the sheet offers.
    case DownloadAction::Restart:
        m_services.downloads->startDownloadForTaskOfTrack(task->trackId());
        break;
    case DownloadAction::None:
        break;
    }
}

void LocalTrackListLogic::didUpdateStatusForTask(TrackDownloadManager &, const DownloadTrackTaskInfoPtr &)
{
    // refreshDownloadTasks looks for a change in the list of tasks, so a new status on a task
    // already listed needs its own request.
    requestRefresh(Refresh::Reload);
}

void LocalTrackListLogic::didFinishDownloadForTask(TrackDownloadManager &, const DownloadTrackTaskInfoPtr &task, const QString &)
{
    // An end with another status adds no track and asks for nothing here. The Rebuild outranks a
    // Reload requested by a status update, whichever comes first.
    if (task && task->taskStatus() == DownloadTrackTaskInfo::Finished)
        requestRefresh(Refresh::Rebuild);
}

void LocalTrackListLogic::stopDownload(const DownloadTrackTaskInfoPtr &task)
{
    // Takes the task out of the downloads, whereas Pause stops it and leaves its row.
    if (task && m_services.downloads)
        m_services.downloads->removeDownloadForTaskOfTrack(task->trackId());
}
