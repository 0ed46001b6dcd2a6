/*
 * Each menu action first passes a check that returns a refusal, and the container turns that into
 * text or lets the action run. The split and the deletion then open the store afresh, write to it
 * and go on to addresses, overlays, cloud or change note only once the write held. The repair is
 * spread over three calls: beginRepair, the function from repairer, then repairFinished. Its
 * running flag is the only state kept between calls. The services are optional callbacks, and each
 * use tests for an empty one first.
 */
#include "Tracks/Logic/Detail/LocalTrackDetailMenuLogic.h"

#include "Platform/Foundation/Localization.h"
#include "Tracks/Logic/Detail/TrackDerivation.h"
#include "Tracks/Services/Helpers/TrackHelper.h"
#include "Tracks/Services/Store/TrackDataManager.h"

LocalTrackDetailMenuLogic::LocalTrackDetailMenuLogic(Services services) : m_services(std::move(services)) {}

std::shared_ptr<TrackDataManager> LocalTrackDetailMenuLogic::store() const
{
    // Asked anew on each call rather than kept, because the store belongs to the calling thread.
    // Null without the service, which the callers count as a failed or untried action.
    return m_services.openStore ? m_services.openStore() : nullptr;
}

QString LocalTrackDetailMenuLogic::refusalText(Refusal refusal)
{
    const char *key = nullptr;
    switch (refusal) {
    case Refusal::None:
    case Refusal::NoTrack:
        // An empty text does not mean the action may start: NoTrack is silent too, so callers have
        // to test the refusal itself.
        return {};
    case Refusal::Busy:
        key = "轨迹正在记录或备份，请稍后再操作";
        break;
    case Refusal::Navigated:
        key = "请先取消轨迹导航再进行其他操作";
        break;
    case Refusal::SeveralSegments:
        key = "多段轨迹无法续航";
        break;
    case Refusal::NoTimes:
        key = "该轨迹没有时间，暂不支持续航";
        break;
    case Refusal::NotBackedUp:
        key = "轨迹备份后才可以分享轨迹链接哦！";
        break;
    }
    return KRLocalizedString(QString::fromUtf8(key));
}

LocalTrackDetailMenuLogic::Refusal LocalTrackDetailMenuLogic::changeCheck(const KorvaTrackDataPtr &data) const
{
    const KorvaTrackInfoPtr info = data ? data->trackInfo() : nullptr;
    if (!info)
        return Refusal::NoTrack;
    // Without the service a track counts as not busy.
    if (m_services.isBusy && m_services.isBusy(info))
        return Refusal::Busy;
    return Refusal::None;
}

LocalTrackDetailMenuLogic::Refusal LocalTrackDetailMenuLogic::continueCheck(const KorvaTrackData &data)
{
    // Tested before the summary, so a track of two segments without a summary is refused as
    // SeveralSegments, not NoTrack.
    if (data.trackSegments().size() > 1)
        return Refusal::SeveralSegments;
    const KorvaTrackInfoPtr info = data.trackInfo();
    if (!info)
        return Refusal::NoTrack;
    if (!info->startTime().isValid() || !info->endTime().isValid())
        return Refusal::NoTimes;
    return Refusal::None;
}

LocalTrackDetailMenuLogic::Refusal LocalTrackDetailMenuLogic::linkShareCheck(const KorvaTrackDataPtr &data)
{
    const KorvaTrackInfoPtr info = data ? data->trackInfo() : nullptr;
    if (!info)
        return Refusal::NoTrack;
    // Both must hold: an id whose state is not BackedUp is refused, and so is a BackedUp state
    // with id 0.
    if (info->backupState() != TrackBackupState::BackedUp || info->trackId() == 0)
        return Refusal::NotBackedUp;
    return Refusal::None;
}

bool LocalTrackDetailMenuLogic::isNavigated(const KorvaTrackInfoPtr &info) const
{
    // The navigated track is asked for only while a trip runs; without a status service no trip is
    // assumed.
    if (!info || !m_services.navigationStatus || m_services.navigationStatus() != kNavigationRunning)
        return false;
    const KorvaTrackInfoPtr navigated = m_services.navigatedTrack ? m_services.navigatedTrack() : nullptr;
    // Compared by store id, so two summary objects of one record match. A trip to a point has no
    // track and blocks nothing.
    return navigated && navigated->storeID() == info->storeID();
}

LocalTrackDetailMenuLogic::Refusal LocalTrackDetailMenuLogic::deleteCheck(const KorvaTrackInfoPtr &info) const
{
    if (!info)
        return Refusal::NoTrack;
    // deleteTrack does not repeat this check; the caller makes it first.
    return isNavigated(info) ? Refusal::Navigated : Refusal::None;
}

KRMapSourcePtr LocalTrackDetailMenuLogic::offlineMapSource() const
{
    return m_services.mainMapSource ? m_services.mainMapSource() : nullptr;
}

LocalTrackDetailMenuLogic::Split LocalTrackDetailMenuLogic::splitKind(const KorvaTrackDataPtr &data)
{
    if (!data)
        return Split::NoTrack;
    return data->trackSegments().size() > 1 ? Split::BySegments : Split::ByHand;
}

LocalTrackDetailMenuLogic::Outcome LocalTrackDetailMenuLogic::splitBySegments(const KorvaTrackData &data)
{
    const QList<KorvaTrackDataPtr> parts = TrackDerivation::splitBySegments(data);
    const auto manager = store();
    // No parts means no summary, no segments or an attachment that could not be copied. Past this
    // test the summary is known to exist, which the folder name below relies on.
    if (parts.isEmpty() || !manager)
        return Outcome::Failed;
    const KRDirectoryPtr parent = manager->parentDirectoryForTrack(data.trackInfo());
    KRDirectoryPtr folder = manager->createDirectoryWithName(data.trackInfo()->trackName(),
                                                             parent ? parent : manager->trackTopDirectory(), false);
    // Remembered before the fallback, since folder may then be the existing parent, which the undo
    // must never remove.
    const bool madeFolder = folder != nullptr;
    if (!folder)
        folder = parent;
    QList<KorvaTrackDataPtr> stored;
    for (const KorvaTrackDataPtr &part : parts) {
        // Stopping at the first refusal keeps stored a leading run of parts, which the cleanup by
        // index below depends on.
        if (!(folder ? manager->saveTrackData(part, folder) : manager->saveTrackData(part)))
            break;
        stored.append(part);
    }
    // With three parts and the second refused, stored holds one: its record is deleted, and the
    // copied files of parts 1 and 2 are removed by the last loop.
    if (stored.size() != parts.size()) {
        bool undone = true;
        for (const KorvaTrackDataPtr &part : std::as_const(stored)) {
            if (!manager->deleteTrackRecord(part->trackInfo()))
                undone = false;
        }
        // A part that stays keeps its folder, so it is not left outside every list. With
        // every part gone, a folder the store kept is only an empty folder.
        if (madeFolder && undone && !manager->removeDirectory(folder))
            qWarning("the split's empty folder was kept");
        if (!undone)
            qWarning("a stored part of a failed split was kept");
        for (qsizetype i = stored.size(); i < parts.size(); ++i) // never stored: their copied files go
            TrackHelper::removeCopiedAttachments(parts.at(i)->placeMarks());
        return Outcome::Failed;
    }
    // Only after all parts are stored, so an undone split starts no address lookup.
    if (m_services.parseAddresses) {
        for (const KorvaTrackDataPtr &part : std::as_const(stored))
            m_services.parseAddresses(part->trackInfo());
    }
    return Outcome::Done;
}

KorvaTrackDataPtr LocalTrackDetailMenuLogic::beginRepair(const KorvaTrackData &data)
{
    // Stays set until repairFinished is called, which is needed after a failed repair as well.
    m_repairing = true;
    // The pages keep drawing their own data until the copy is stored.
    return KorvaTrackData::create(data.trackSegments(), data.placeMarks(), data.trackInfo()->copy());
}

std::function<bool(const KorvaTrackDataPtr &)> LocalTrackDetailMenuLogic::repairer() const
{
    // Captures the store opener by value and not this object, and opens the store inside, so it is
    // the one of the thread that runs the repair.
    return [openStore = m_services.openStore](const KorvaTrackDataPtr &copy) {
        if (!copy)
            return false;
        // Sorting comes before the recount so that the figures follow the new order, and the
        // backup mark is cleared before saving so that one write carries it all.
        copy->reSortSegPointsByTime();
        copy->updateTrackInfoWithDataStatistics();
        copy->trackInfo()->setTrackBackUpMarkStatus(0);
        const auto manager = openStore ? openStore() : nullptr;
        return manager && manager->saveTrackData(copy);
    };
}

bool LocalTrackDetailMenuLogic::mayDeleteCloudCopy(const KorvaTrackInfoPtr &info) const
{
    const KorvaIMPositionUserInfoPtr user = m_services.loggedInUser ? m_services.loggedInUser() : nullptr;
    // The test for uid 0 keeps a track without a creator, whose id is 0 too, from matching a user
    // without an id.
    return info && info->trackId() != 0 && user && user->uid != 0 && info->createrId() == user->uid;
}

LocalTrackDetailMenuLogic::Deletion LocalTrackDetailMenuLogic::deleteTrack(const KorvaTrackInfoPtr &info, bool alsoCloud)
{
    const auto manager = store();
    if (!info || !manager || !m_services.removeTrack)
        return Deletion::NotTried;
    // Both ids are read before the removal, so the later steps do not depend on what it leaves in
    // the summary.
    const qint64 cloudId = info->trackId();
    const QString storeId = info->storeID();
    if (!m_services.removeTrack(*manager, info))
        return Deletion::Kept;
    if (m_services.removeFromCommonOverlays)
        m_services.removeFromCommonOverlays({storeId});
    // alsoCloud is the caller's decision; only the presence of a cloud id is tested here, not who
    // owns the track.
    if (alsoCloud && cloudId != 0 && m_services.deleteCloudCopy)
        m_services.deleteCloudCopy(cloudId);
    trackChanged(info);
    return Deletion::Deleted;
}

void LocalTrackDetailMenuLogic::trackChanged(const KorvaTrackInfoPtr &info) const
{
    if (info && m_services.announceChange)
        m_services.announceChange(info);
}
