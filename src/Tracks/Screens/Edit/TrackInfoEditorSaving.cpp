// Saving of the track information editor: the working copy into the track, the save
// sequence with backup and notifications, and the experience a new track earns.

#include "Tracks/Screens/Edit/TrackInfoEditorViewController.h"

#include "Controls/Overlays/ViewProgress.h"
#include "Account/Services/AccountManager.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/NavigationController.h"
#include "Profile/Services/Experience/ExperiInfoDataManager.h"
#include "Profile/Services/Experience/ExperienceAward.h"
#include "Sport/Services/AutoBackupHelper.h"
#include "Tracks/Services/Detail/TrackDetailNotifications.h"
#include "Tracks/Services/FileFormats/MarkAttachment.h"
#include "Sport/Services/QXStepEngine.h"
#include "Tracks/Services/Recording/TrackRecordingManager.h"

namespace {

// Copies one named property of the editor's list from the working copy.
void copyProperty(const QString &name, const KorvaTrackInfo &from, KorvaTrackInfo &to)
{
    if (name == QLatin1String("trackName"))
        to.setTrackName(from.trackName());
    else if (name == QLatin1String("trackType"))
        to.setTrackType(from.trackType());
    else if (name == QLatin1String("startPosName"))
        to.setStartPosName(from.startPosName());
    else if (name == QLatin1String("startDistrictId"))
        to.setStartDistrictId(from.startDistrictId());
    else if (name == QLatin1String("endPosName"))
        to.setEndPosName(from.endPosName());
    else if (name == QLatin1String("endDistrictId"))
        to.setEndDistrictId(from.endDistrictId());
    else if (name == QLatin1String("privacy"))
        to.setPrivacy(from.privacy());
    else if (name == QLatin1String("trackTag"))
        to.setTrackTag(from.trackTag());
    else if (name == QLatin1String("trackPs"))
        to.setTrackPs(from.trackPs());
}

} // namespace

bool TrackInfoEditorViewController::saveNewTrack()
{
    const KorvaTrackInfoPtr working = changedTrackInfo();
    if (!working || !m_trackData)
        return false;
    const KorvaTrackInfoPtr &info = m_trackData->trackInfo();
    const KorvaIMPositionUserInfoPtr user = AccountManager::hasLoggedIn() ? AccountManager::loggedInUserInfo() : nullptr;
    const QStringList changed = m_changedPropertyArray;
    const auto apply = [&working, &changed, &user](KorvaTrackInfo &to) {
        for (const QString &name : changed)
            copyProperty(name, *working, to);
        to.setTrackBackUpMarkStatus(0);
        to.setTrackTag(working->trackTag());
        to.setTrackName(working->trackName());
        to.setStartPosName(working->startPosName());
        to.setEndPosName(working->endPosName());
        to.setIsRecording(false);
        if (to.originCreaterId() == 0 && to.createrId() != 0) {
            to.setOriginCreaterId(to.createrId());
            to.setOriginCreaterName(to.createrName());
        }
        to.setCreaterId(user ? user->uid : 0);
        to.setCreaterName(user ? user->nickName : QString());
    };
    // The changes go to a copy; the summary the other screens share takes them only once the
    // store has them, so a refused save leaves it as stored.
    const KorvaTrackInfoPtr candidate = info->copy();
    apply(*candidate);
    const KorvaTrackDataPtr attempt = KorvaTrackData::create(m_trackData->trackSegments(), m_trackData->placeMarks(), candidate);
    if (!m_markPointsToAdd.isEmpty())
        attempt->addPlaceMarks(m_markPointsToAdd);
    replaceContinuedRecordingTrack(*candidate);
    if (!m_trackMnanger)
        m_trackMnanger = TrackDataManager::manager();
    if (!m_trackMnanger || !m_trackMnanger->saveTrackData(attempt)) {
        qWarning("the track could not be stored");
        for (const TrackPointDataPtr &mark : m_trackData->placeMarks())
            mark->setTrackInfo(info);
        return false;
    }
    m_markPointsToAdd.clear();
    apply(*info);
    info->setStoreID(candidate->storeID());
    info->setMarkPointCount(candidate->markPointCount());
    m_trackData->setTrackSegments(attempt->trackSegmentsPtr());
    m_trackData->setPlaceMarks(attempt->mutablePlaceMarksPtr());
    for (const TrackPointDataPtr &mark : m_trackData->placeMarks())
        mark->setTrackInfo(info);
    // The store now hands out the shared summary and data again, not the copy.
    if (const platform::ManagedObjectPtr row = m_trackMnanger->DBDataForTrack(info, false)) {
        DataBaseManager::cacheObject(info, row);
        TrackDataManager::cacheData(m_trackData, TrackDataCache::WholeTrack, m_trackMnanger->fileNameForTrackOfStoreID(info->storeID()));
    }
    return true;
}

// Only the recording that has just stopped may take the row of the track it continued;
// every other track keeps its own.
void TrackInfoEditorViewController::replaceContinuedRecordingTrack(KorvaTrackInfo &info)
{
    if (!m_savesStoppedRecording || m_editingTrack)
        return;
    const std::optional<QUrl> continued = TrackRecordingManager::sharedManager().recordingTrackStoreIdUrl();
    if (!continued || continued->isEmpty())
        return;
    if (!m_trackMnanger)
        m_trackMnanger = TrackDataManager::manager();
    if (!m_trackMnanger)
        return;
    const KorvaTrackInfoPtr stored = m_trackMnanger->trackFromURIRepresentation(continued->toString());
    if (!stored)
        return;
    // The recording's save that follows writes the whole row, flag included.
    stored->setIsRecording(false);
    std::ignore = m_trackMnanger->saveTrackRecord(stored);
    info.setStoreID(stored->storeID());
}

void TrackInfoEditorViewController::saveTheTrackInfo()
{
    const KorvaTrackInfoPtr working = changedTrackInfo();
    if (!working || !m_trackData)
        return;
    if (working->trackName().isEmpty()) {
        ViewControllerProgress::showMessageWithStatus(this, KRLocalizedString(QStringLiteral("请输入名称")), MessageStatus::Plain);
        return;
    }
    if (!m_editingTrack && !saveNewTrack()) {
        // The editor stays open with what the user entered, so saving can be tried again.
        ViewControllerProgress::showMessageWithStatus(this, KRLocalizedString(QStringLiteral("保存失败")), MessageStatus::Error);
        return;
    }
    // An edit the store refused is tried once more; refused again, the track stays as stored
    // and the opener hears that nothing was saved.
    if (m_editingTrack && m_editNotStored && !saveNewTrack()) {
        platform::NavigationController *navigation = navigationController();
        ViewProgress::showMessageWithStatus(navigation ? navigation->view() : view(), KRLocalizedString(QStringLiteral("保存失败")),
                                            MessageStatus::Error);
        finishWithSaved(false);
        dismissViewController();
        return;
    }
    m_editNotStored = false;
    const KorvaTrackInfoPtr info = m_trackData->trackInfo();
    if (AccountManager::hasLoggedIn()) {
        const KorvaIMPositionUserInfoPtr user = AccountManager::loggedInUserInfo();
        const qint64 uid = user ? user->uid : 0;
        if (info->trackId() == 0 || info->createrId() == uid) {
            if (info->storeMark() & KorvaTrackInfo::StoreMarkTrack)
                AutoBackupHelper::sharedInstance().tryBackupTrack(info);
            if (info->storeMark() & KorvaTrackInfo::StoreMarkSport)
                AutoBackupHelper::sharedInstance().tryBackupSportData(info);
        }
    }
    platform::NotificationCenter &center = platform::NotificationCenter::defaultCenter();
    center.post(TrackDataHasBeenChangeNote{info});
    if (m_delegate)
        m_delegate->didSaveTrack(this, info);
    finishWithSaved(true);
    center.post(isNeedRefreshSportViewsNotification);
    addExpForNewTrackAndMarkPoint();
    dismissViewController();
}

// Runs before the screen closes: the records only need the track, which the editor holds.
void TrackInfoEditorViewController::addExpForNewTrackAndMarkPoint()
{
    if (m_editingTrack || !AccountManager::hasLoggedIn() || !m_trackData)
        return;
    qint64 texts = 0, photosOrVoices = 0, videos = 0;
    for (const TrackPointDataPtr &mark : m_trackData->placeMarks()) {
        if (!mark)
            continue;
        if (!mark->fileInfo()) {
            ++texts;
            continue;
        }
        const std::optional<MarkAttachment> file = MarkAttachment::fromFileInfo(mark->fileInfo());
        if (!file)
            continue;
        if (file->fileType == 0 || file->fileType == 1)
            ++photosOrVoices;
        else if (file->fileType == 2)
            ++videos;
    }
    texts = qMin<qint64>(texts, 4);
    photosOrVoices = qMin<qint64>(photosOrVoices, 5);
    videos = qMin<qint64>(videos, 2);

    // Each kind of mark against its own day's cap; a day past it earns nothing rather than a
    // negative record, and a record of 0 is not kept.
    auto awardMarks = [](qint64 subType, qint64 cap, qint64 earned) {
        ExperienceAward::award(ExperienceType::kTrackMarks, subType, 0, ExperienceAward::Cap::SubType,
                               [cap, earned](qint64 total) -> std::optional<qint64> {
            const qint64 value = qMin(cap - total, earned);
            if (value <= 0)
                return std::nullopt;
            return value;
        });
    };
    awardMarks(0, 20, 5 * texts);
    awardMarks(1, 40, 8 * photosOrVoices);
    awardMarks(2, 30, 15 * videos);

    const double mileage = m_trackData->trackInfo()->totalMileage();
    if (mileage < 1000)
        return;
    const qint64 above = qint64(mileage) - 1000;
    ExperienceAward::award(ExperienceType::kNewTrack, 0, 0,
                           [above](ExperiInfoDataManager &store, const ExperienceAward::Day &day) -> std::optional<qint64> {
        const qint64 type = ExperienceType::kNewTrack;
        if (store.countOfExpForType(type, day.start, day.end, day.userId) >= 2
            || store.sumValueForType(type, 0, day.start, day.end, day.userId) > 79)
            return std::nullopt;
        return qMin<qint64>(40, 10 + 5 * (above / 5000));
    });
}
