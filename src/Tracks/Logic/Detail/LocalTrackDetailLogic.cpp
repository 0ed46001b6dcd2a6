/*
 * Decides what the detail page of a track may offer and carries a track file through its import.
 * The outside world is reached through service callbacks that are tested before use: an unset one
 * means no user, no store or no running navigation, and an unset reachability check counts as
 * online. An import passes through readImportFile, adoptImportFile, prepareImport, storeImport and
 * importStored, in that order. Only the adopting step replaces the page's data, and the storing
 * step works on a separate copy.
 */
#include "Tracks/Logic/Detail/LocalTrackDetailLogic.h"

#include "Messaging/Services/Messages/KorvaIMMessage.h"
#include "Messaging/Services/Messages/MessageSubBodies.h"
#include "Messaging/Services/Store/LocalMessageManager.h"
#include "Tracks/Services/FileFormats/RouteGPXParser.h"
#include "Tracks/Services/FileFormats/RouteParser.h"
#include "Tracks/Services/Store/TrackDataManager.h"

#include <QFileInfo>
#include <QUrl>
#include <QLoggingCategory>

// Used where a chat message cannot be saved. Those failures are logged and not returned, because
// the track work itself goes on.
Q_LOGGING_CATEGORY(lcLocalTrackDetail, "pendari.tracks.detail")

LocalTrackDetailLogic::LocalTrackDetailLogic(Services services) : m_services(std::move(services)) {}

LocalTrackDetailLogic::LoadOnMap LocalTrackDetailLogic::loadOnMap(const KorvaTrackInfo &info)
{
    return info.mapState();
}

LocalTrackDetailLogic::Backup LocalTrackDetailLogic::backup(const KorvaTrackInfo &info)
{
    return info.backupState();
}

// Asks the service on each call and keeps nothing, so a login or logout while the page is open
// counts from the next check.
KorvaIMPositionUserInfoPtr LocalTrackDetailLogic::user() const
{
    return m_services.loggedInUser ? m_services.loggedInUser() : nullptr;
}

// Id 0 stands for "nobody" and matches no user, so a track without a creator is not taken for the
// user's own.
bool LocalTrackDetailLogic::isLoggedInUser(qint64 id) const
{
    const KorvaIMPositionUserInfoPtr current = user();
    return current && id != 0 && current->uid == id;
}

// True for a track that is loaded but not shown as well as for one not loaded at all. In that
// middle state isLoadedOnMap is also true and isShownOnMap false. Without a track the three of
// them answer false.
bool LocalTrackDetailLogic::drawsOwnMarks() const
{
    const KorvaTrackInfoPtr info = trackInfo();
    return info && loadOnMap(*info) != LoadOnMap::Shown;
}

bool LocalTrackDetailLogic::isLoadedOnMap() const
{
    const KorvaTrackInfoPtr info = trackInfo();
    return info && loadOnMap(*info) != LoadOnMap::NotLoaded;
}

bool LocalTrackDetailLogic::isShownOnMap() const
{
    const KorvaTrackInfoPtr info = trackInfo();
    return info && loadOnMap(*info) == LoadOnMap::Shown;
}

LocalTrackDetailLogic::BackupButton LocalTrackDetailLogic::backupButton() const
{
    const KorvaTrackInfoPtr info = trackInfo();
    if (!info)
        return BackupButton::Backup;
    switch (backup(*info)) {
    case Backup::BackedUp:
        // Someone else's backed-up track can still be backed up as the user's own.
        if (isLoggedInUser(info->originCreaterId()) || isLoggedInUser(info->createrId()))
            return BackupButton::BackedUp;
        return BackupButton::Backup;
    case Backup::Uploading:
    case Backup::Queued:
        return BackupButton::BackingUp;
    default:
        return BackupButton::Backup;
    }
}

// The navigation test comes first, so a track that is both navigated and shown reports Navigating.
// Navigating some other track does not block editing. Tracks are compared by store id because the
// navigated one may be a different object for the same record.
LocalTrackDetailLogic::EditCheck LocalTrackDetailLogic::canEdit(const KorvaTrackDataPtr &data) const
{
    const KorvaTrackInfoPtr info = data ? data->trackInfo() : nullptr;
    if (!info)
        return EditCheck::NoTrack;
    if (isNavigationRunning()) {
        const KorvaTrackInfoPtr navigated = navigatedTrack();
        if (navigated && navigated->storeID() == info->storeID())
            return EditCheck::Navigating;
    }
    if (loadOnMap(*info) == LoadOnMap::Shown)
        return EditCheck::ShownOnMap;
    return EditCheck::Allowed;
}

LocalTrackDetailLogic::NavigationStart LocalTrackDetailLogic::navigationStart() const
{
    const KorvaTrackInfoPtr info = trackInfo();
    if (!info)
        return NavigationStart::NoTrack;
    if (!isNavigationRunning())
        return NavigationStart::Start;
    const KorvaTrackInfoPtr navigated = navigatedTrack();
    // A running navigation whose track is unknown counts as someone else's and gives Restart.
    return navigated && navigated->storeID() == info->storeID() ? NavigationStart::CancelOwn : NavigationStart::Restart;
}

// Compares the length of the track itself, not the user's distance from it. A track of exactly the
// minimum passes.
bool LocalTrackDetailLogic::isTooCloseToNavigate() const
{
    const KorvaTrackInfoPtr info = trackInfo();
    return info && info->totalMileage() < kMinNavigationMileage;
}

std::function<void()> LocalTrackDetailLogic::navigationStopper() const
{
    // Captures a copy of the callback and not this object, so the returned function may be called
    // after the logic is gone.
    return [stop = m_services.stopNavigation] {
        if (stop)
            stop();
    };
}

bool LocalTrackDetailLogic::isNavigationRunning() const
{
    return m_services.navigationStatus && m_services.navigationStatus() == quint32(NavigationStatus::Running);
}

KorvaTrackInfoPtr LocalTrackDetailLogic::navigatedTrack() const
{
    return m_services.navigatedTrack ? m_services.navigatedTrack() : nullptr;
}

// Login is tested before the network, so a logged-out user who is also offline is told about the
// login.
LocalTrackDetailLogic::UploadCheck LocalTrackDetailLogic::uploadCheck() const
{
    if (!user())
        return UploadCheck::NotLoggedIn;
    if (m_services.isReachable && !m_services.isReachable())
        return UploadCheck::Offline;
    return UploadCheck::Allowed;
}

bool LocalTrackDetailLogic::isThisTrack(const KorvaTrackInfo *info) const
{
    const KorvaTrackInfoPtr own = trackInfo();
    return own && info && info->storeID() == own->storeID();
}

// Only fetches. The page's own data stays as it is until the caller puts the result to use.
KorvaTrackDataPtr LocalTrackDetailLogic::reloadedTrackData(const KorvaTrackInfoPtr &changed)
{
    const auto store = m_services.openStore ? m_services.openStore() : nullptr;
    return store && changed ? store->trackDataForTrack(changed) : nullptr;
}

void LocalTrackDetailLogic::takeOverAsCreator()
{
    if (const KorvaTrackInfoPtr info = trackInfo())
        takeOverAsCreator(*info, user());
}

// Makes the current user the creator and remembers the first one. With creator 7, no origin and
// user 9, the origin becomes 7 and the creator 9; a later takeover by 12 leaves the origin at 7.
// The origin must be copied before the creator is overwritten. Logged out, the creator becomes 0
// with an empty name.
void LocalTrackDetailLogic::takeOverAsCreator(KorvaTrackInfo &summary, const KorvaIMPositionUserInfoPtr &current)
{
    const qint64 uid = current ? current->uid : 0;
    if (summary.createrId() == uid)
        return;
    if (summary.originCreaterId() == 0 && summary.createrId() != 0) {
        summary.setOriginCreaterId(summary.createrId());
        summary.setOriginCreaterName(summary.createrName());
    }
    summary.setCreaterId(uid);
    summary.setCreaterName(current ? current->displayName() : QString());
}

// True also means there was no track to reset. On false the summary in memory already says None,
// but the record was not saved.
bool LocalTrackDetailLogic::resetBackup()
{
    const KorvaTrackInfoPtr info = trackInfo();
    if (!info)
        return true;
    info->setBackupState(Backup::None);
    const auto store = m_services.openStore ? m_services.openStore() : nullptr;
    return store && store->saveTrackRecord(info);
}

LocalTrackDetailLogic::MarkDeletion LocalTrackDetailLogic::deleteMark(const TrackPointDataPtr &mark)
{
    const KorvaTrackInfoPtr info = trackInfo();
    const auto store = m_services.openStore ? m_services.openStore() : nullptr;
    if (!mark || !info || !store)
        return MarkDeletion::NoMark;
    const KorvaIMPositionUserInfoPtr current = user();
    // Handed to the store together with the deletion instead of being applied here. The user is
    // fetched beforehand and captured by value.
    const auto noLongerBackedUp = [current](KorvaTrackInfo &summary) {
        takeOverAsCreator(summary, current);
        summary.setBackupState(Backup::None);
    };
    if (!store->deletePlaceMark(mark, info, noLongerBackedUp))
        return MarkDeletion::NotDeleted;
    // The page's own data drops the mark too, by identity.
    if (auto marks = m_data->mutablePlaceMarksPtr())
        marks->removeAll(mark);
    // Counted afresh from the remaining marks, so it has to follow the removal. It also stays
    // right when the mark was not in the page's list.
    info->setMarkPointCount(quint64(m_data->placeMarks().size()));
    return MarkDeletion::Deleted;
}

// ---- import mode ----------------------------------------------------------------------------

QString LocalTrackDetailLogic::confinedPath(const QString &path, const QString &root)
{
    // Resolves links and ".." and gives an empty string for a file that does not exist. The root
    // is resolved too, or a home directory reached through a link would never match.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    const QString canonicalRoot = QFileInfo(root).canonicalFilePath();
    if (canonical.isEmpty() || canonicalRoot.isEmpty())
        return {};
    // The added slash makes the match end at a folder border: with root /home/ann,
    // /home/anna/a.gpx is refused.
    return canonical.startsWith(canonicalRoot + QLatin1Char('/')) ? canonical : QString();
}

// Edits the given data in place and returns the same object, or null if there is no summary or no
// segment holds a point. Running it again changes nothing more, which prepareImport relies on.
KorvaTrackDataPtr LocalTrackDetailLogic::sanitizedImport(const KorvaTrackDataPtr &parsed)
{
    if (!parsed || !parsed->trackInfo())
        return nullptr;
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
    info->setBackupState(Backup::None);
    info->setTrackLoadOnMapStatus(quint64(LoadOnMap::NotLoaded));
    return parsed;
}

// The result tells two failures apart: an empty path means the file is missing or outside the home
// directory, a path without data means it held no usable track.
LocalTrackDetailLogic::ImportFile LocalTrackDetailLogic::readImportFile(const QString &path, bool gpx) const
{
    ImportFile file;
    file.path = confinedPath(path, m_services.homeDirectory);
    if (file.path.isEmpty())
        return file;
    file.data = sanitizedImport(gpx ? RouteGPXParser::loadRouteFromFilePath(file.path)
                                    : RouteParser::loadRouteFromFilePath(file.path));
    return file;
}

void LocalTrackDetailLogic::adoptImportFile(const ImportFile &file, const std::shared_ptr<KorvaIMMessage> &message)
{
    if (!file.data)
        return;
    // Only a message without a summary is filled in, so reopening an imported message does not
    // overwrite what it has.
    if (message && message->file() && !message->file()->trackMsgInfo) {
        message->setUpTrackMessageWithTrackData(*file.data);
        // Refused, the message reads its file again the next time it is opened.
        if (const auto messages = m_services.openMessages ? m_services.openMessages() : nullptr; messages && !messages->saveMessage(message))
            qCWarning(lcLocalTrackDetail) << "a track message's summary could not be stored";
    }
    // The message keeps the file's own summary; the page names a nameless track after its file.
    if (file.data->trackInfo()->trackName().isEmpty())
        file.data->trackInfo()->setTrackName(QFileInfo(file.path).fileName());
    m_data = file.data;
}

// Repeats the reset on the page's data before copying it. Since that works in place, the source
// type and creator set below appear on the page's summary too.
KorvaTrackDataPtr LocalTrackDetailLogic::prepareImport()
{
    const KorvaTrackDataPtr data = sanitizedImport(m_data);
    if (!data)
        return nullptr;
    const KorvaTrackInfoPtr info = data->trackInfo();
    info->setSourceType(4); // imported from a file
    const KorvaIMPositionUserInfoPtr current = user();
    // The user becomes creator only if the file names neither a creator nor an origin; otherwise
    // the file's author is kept.
    if (info->createrId() == 0 && info->originCreaterId() == 0 && current) {
        info->setCreaterId(current->uid);
        info->setCreaterName(current->displayName());
    }
    info->setStoreMark(KorvaTrackInfo::StoreMarkTrack);
    // The store works on a copy: the page keeps drawing its own data meanwhile.
    return KorvaTrackData::create(data->trackSegments(), data->placeMarks(), info->copy());
}

// The stored flag and the result answer different questions: if the save succeeds but the move
// fails, the flag is true and the result NotFiled, so the caller should not store the track again.
LocalTrackDetailLogic::ImportResult LocalTrackDetailLogic::storeImport(const KorvaTrackDataPtr &copy, bool *stored) const
{
    const auto store = m_services.openStore ? m_services.openStore() : nullptr;
    const bool saved = store && copy && store->saveTrackData(copy);
    if (stored)
        *stored = saved;
    if (!saved)
        return ImportResult::NotStored;
    // Looked up before it is created, so later imports share one folder.
    KRDirectoryPtr folder = store->directoryForName(kImportFolderName, store->trackTopDirectory());
    if (!folder)
        folder = store->createDirectoryWithName(kImportFolderName, store->trackTopDirectory(), false);
    // Without a folder the record stays at the top, as a plain stored track.
    if (folder && !store->moveTrackInfo(copy->trackInfo(), folder))
        return ImportResult::NotFiled;
    return ImportResult::Imported;
}

// Expects the summary that was saved, with its store id. The page's own summary had that id
// cleared by sanitizedImport and would give an empty link.
void LocalTrackDetailLogic::importStored(const std::shared_ptr<KorvaIMMessage> &message, const KorvaTrackInfoPtr &info)
{
    if (!message || !info || !message->file() || !message->file()->trackMsgInfo)
        return;
    message->file()->trackMsgInfo->dataBaseUrl = QUrl(info->storeID());
    // Refused, the message offers the import again; the track itself is stored.
    if (const auto messages = m_services.openMessages ? m_services.openMessages() : nullptr; messages && !messages->saveMessage(message))
        qCWarning(lcLocalTrackDetail) << "a track message's link to its stored track could not be stored";
}
