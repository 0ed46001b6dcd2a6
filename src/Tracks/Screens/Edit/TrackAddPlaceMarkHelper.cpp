/*
 * Turns photos, picked texts and interest points into place marks and stores them with the track.
 * Each source opens a picker, gets its result in a callback or delegate method, and passes the
 * marks to addAndSave. That method changes the shared track object in memory, saves it, and undoes
 * the change if the save fails. The action given to the constructor runs only after a successful
 * save.
 */
#include "Tracks/Screens/Edit/TrackAddPlaceMarkHelper.h"

#include "Controls/Alerts/SystemAuthorizationHelper.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Account/Services/AccountManager.h"
#include "Tracks/Services/TrackPhotos/PhotoImportMessage.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/NavigationController.h"
#include "Media/MediaRoutes.h"
#include "Points/PointsRoutes.h"
#include "Core/Files/LocalFileManager.h"
#include "Tracks/Logic/Detail/TrackDerivation.h"
#include "Tracks/Services/FileFormats/MarkAttachment.h"
#include "Tracks/Services/Store/TrackDataManager.h"

#include <QFile>
#include <QFileInfo>

namespace {

using platform::keytext::text;

// Describes a file already on disk. Size and name are read from the path itself, so they fit the
// new copy and not the file it was made from.
QVariantMap attachmentOf(const QString &path, qint32 type)
{
    MarkAttachment file;
    file.fileType = type;
    file.fileSize = QFileInfo(path).size();
    file.storedName = QFileInfo(path).fileName();
    file.storedPath = path;
    return file.toFileInfo();
}

} // namespace

// The screen is held weakly and checked before use, since it can close while a picker is still
// open.
TrackAddPlaceMarkHelper::TrackAddPlaceMarkHelper(platform::ViewController *trackViewCTr, const KorvaTrackDataPtr &trackData,
                                                 std::function<void()> actionAfterAddMark, QObject *parent)
    : QObject(parent), m_trackViewCTr(trackViewCTr), m_trackData(trackData), m_actionBlock(std::move(actionAfterAddMark))
{
}

void TrackAddPlaceMarkHelper::createrChange(KorvaTrackInfo &info)
{
    const KorvaIMPositionUserInfoPtr user = AccountManager::hasLoggedIn() ? AccountManager::loggedInUserInfo() : nullptr;
    // Being logged out counts as user id 0, so a track with creator 0 is left alone in that case.
    if (info.createrId() == (user ? user->uid : 0))
        return;
    // Keeps the first known creator, and must run before the new one is stamped. If user 9 edits a
    // track made by user 7, the origin becomes 7; when user 12 edits it later the origin is no
    // longer 0 and stays 7.
    if (info.originCreaterId() == 0 && info.createrId() != 0) {
        info.setOriginCreaterId(info.createrId());
        info.setOriginCreaterName(info.createrName());
    }
    TrackDerivation::stampCreater(info);
}

bool TrackAddPlaceMarkHelper::addAndSave(const TrackPointDataList &marks)
{
    if (!m_trackData)
        return false;
    const KorvaTrackInfoPtr &info = m_trackData->trackInfo();
    // The old values are taken before anything changes, because the track object is shared with
    // the screen. A further field changed in this method also has to be remembered here and put
    // back below.
    const TrackPointDataList before = m_trackData->placeMarks();
    const qint8 backUp = info->trackBackUpMarkStatus();
    const qint64 createrId = info->createrId(), originId = info->originCreaterId();
    const QString createrName = info->createrName(), originName = info->originCreaterName();
    m_trackData->addPlaceMarks(marks);
    // Marks the track as not backed up, since its stored contents are about to differ from any
    // backup.
    info->setTrackBackUpMarkStatus(0);
    createrChange(*info);
    const std::shared_ptr<TrackDataManager> store = TrackDataManager::manager();
    // A missing store counts as a failed save and takes the same way back.
    if (store && store->saveTrackData(m_trackData))
        return true;
    // Refused: the screen goes on showing the track as it is stored.
    m_trackData->setPlaceMarks(before);
    info->setTrackBackUpMarkStatus(backUp);
    info->setCreaterId(createrId);
    info->setCreaterName(createrName);
    info->setOriginCreaterId(originId);
    info->setOriginCreaterName(originName);
    if (m_trackViewCTr)
        ViewControllerProgress::showMessageWithStatus(m_trackViewCTr, text("保存失败"), MessageStatus::Error);
    return false;
}

void TrackAddPlaceMarkHelper::returnToTrackScreen()
{
    if (m_trackViewCTr && m_trackViewCTr->navigationController())
        m_trackViewCTr->navigationController()->popToViewController(m_trackViewCTr, true);
}

// ---- photos

void TrackAddPlaceMarkHelper::pushPhotoPicker(platform::ViewController *from, const KorvaTrackDataPtr &track,
                                              std::function<void(const TrackPointDataList &marks, int skipped)> done)
{
    // Without permission the alert is all that happens: done is not called, and the user has to
    // start the import again.
    if (!SystemAuthorizationHelper::hasAuthoredForPhotoLibrary()) {
        SystemAuthorizationHelper::showAlertForPhotoLibrary();
        return;
    }
    if (!from || !from->navigationController() || !track)
        return;
    MediaRoutes::shared().importTrackPhotos(from, track, std::move(done));
}

void TrackAddPlaceMarkHelper::trackAddPicPlaceMarkPoint()
{
    // The import can finish after this helper is gone, for instance when it was replaced for
    // another track; the result is then dropped.
    QPointer<TrackAddPlaceMarkHelper> self(this);
    pushPhotoPicker(m_trackViewCTr, m_trackData, [self](const TrackPointDataList &marks, int skipped) {
        if (self)
            self->didSelectPhotos(marks, skipped);
    });
}

void TrackAddPlaceMarkHelper::didSelectPhotos(const TrackPointDataList &marks, int skipped)
{
    // Goes back first, so that the messages below appear on a track screen that is in front again.
    returnToTrackScreen();
    if (!m_trackData)
        return;
    // Nothing could be placed, so the track is not saved; the message still tells how many photos
    // were skipped.
    if (marks.isEmpty()) {
        if (m_trackViewCTr)
            ViewControllerProgress::showMessageWithStatus(m_trackViewCTr, photoImportMessage(0, skipped), MessageStatus::Warning);
        return;
    }
    // No message here, as addAndSave has already shown the failure.
    if (!addAndSave(marks))
        return;
    if (m_trackViewCTr)
        ViewControllerProgress::showMessageWithStatus(m_trackViewCTr, photoImportMessage(marks.size(), skipped),
                                                      MessageStatus::Success);
    if (m_actionBlock)
        m_actionBlock();
}

// ---- text marks

void TrackAddPlaceMarkHelper::pushTextMarkPicker(platform::ViewController *from, const KorvaTrackDataPtr &track,
                                                 AddMarkpointDelegate *delegate)
{
    if (!from || !from->navigationController())
        return;
    auto *picker = new SplitTrackViewController;
    picker->setFlagStr(SplitTrackViewController::kAddTextMarkFlag);
    picker->setTrackData(track);
    picker->setAddMarkPointDelegate(delegate);
    from->navigationController()->pushViewController(picker, true);
}

void TrackAddPlaceMarkHelper::trackAddTextPlaceMarkPoint()
{
    // Passes itself as delegate, so the picked mark arrives in
    // addMarkPointViewControllerDidGeneratedNewPoint.
    pushTextMarkPicker(m_trackViewCTr, m_trackData, this);
}

// Unlike the other two sources, this one shows no success message and leaves the navigation stack
// alone.
void TrackAddPlaceMarkHelper::addMarkPointViewControllerDidGeneratedNewPoint(SplitTrackViewController *,
                                                                             const TrackPointDataPtr &mark)
{
    if (!mark)
        return;
    if (!addAndSave({mark}))
        return;
    if (m_actionBlock)
        m_actionBlock();
}

// ---- interest points

void TrackAddPlaceMarkHelper::presentInterestPointChoice(platform::ViewController *from,
                                                         std::function<void(const std::optional<InterestPointList> &points)> chosen)
{
    if (!from)
        return;
    PointChoiceRequest request;
    request.multiple = true;
    request.grouped = true;
    PointsRoutes::shared().choosePoints(from, request, std::move(chosen));
}

void TrackAddPlaceMarkHelper::trackAddInterestPointAsPlaceMarkPoint()
{
    QPointer<TrackAddPlaceMarkHelper> self(this);
    presentInterestPointChoice(m_trackViewCTr, [self](const std::optional<InterestPointList> &points) {
        if (self)
            self->didSelectPoints(points);
    });
}

std::optional<QVariantMap> TrackAddPlaceMarkHelper::resaveNewFileWithFileInfo(const KorvaFileInfoPtr &file)
{
    if (!file)
        return std::nullopt;
    MarkAttachment attachment;
    attachment.fileId = file->fileID();
    attachment.fileType = file->fileType();
    attachment.fileSize = file->fileSize();
    attachment.storedName = file->fileName();
    attachment.storedPath = file->storedPath();
    // Id 0 means the file exists only locally, so the mark gets a copy that does not depend on the
    // interest point's file. If the source cannot be read or the copy cannot be saved, the
    // description of the original file is used.
    if (file->fileID() == 0) {
        QFile source(file->filePath());
        if (source.open(QIODevice::ReadOnly)) {
            const QString copy = LocalFileManager::saveLocalGeneratedData(source.readAll(), file->fileType());
            if (!copy.isEmpty())
                return attachmentOf(copy, file->fileType());
        }
    }
    return attachment.toFileInfo();
}

TrackPointDataList TrackAddPlaceMarkHelper::marksFromInterestPoint(const InterestPointData &point)
{
    // Serves as the pattern for every mark of this point: place, altitude, time and name are set
    // once and then copied.
    auto base = std::make_shared<TrackPointData>();
    base->setCoordinate(point.coordinate());
    base->setAltitude(point.altitude());
    base->setCreateTime(point.createTime());
    base->setName(point.name());
    base->setPointType(TrackPointData::kMarkPointType);
    QList<KorvaFileInfoPtr> files;
    if (point.vedioFileInfo())
        files << point.vedioFileInfo();
    files << point.pictures();
    if (point.voiceFileInfo())
        files << point.voiceFileInfo();
    if (files.isEmpty())
        return {base};
    TrackPointDataList marks;
    for (const KorvaFileInfoPtr &file : files) {
        const std::optional<QVariantMap> attachment = resaveNewFileWithFileInfo(file);
        // Only a null entry among the pictures gets here. If no file is left the result is empty,
        // and didSelectPoints does not count the point.
        if (!attachment)
            continue;
        // Each file needs its own mark, since a mark holds one file info. A point with a video and
        // two pictures gives three marks at the same coordinate.
        TrackPointDataPtr mark = base->copy();
        mark->setFileInfo(attachment);
        marks.append(mark);
    }
    return marks;
}

void TrackAddPlaceMarkHelper::didSelectPoints(const std::optional<InterestPointList> &points)
{
    TrackPointDataList marks;
    int added = 0;
    // Leaving the chooser without a choice is handled as an empty list and ends in the same
    // message as having nothing to add.
    for (const InterestPointDataPtr &point : points.value_or(InterestPointList())) {
        if (!point)
            continue;
        const TrackPointDataList made = marksFromInterestPoint(*point);
        if (made.isEmpty())
            continue;
        marks.append(made);
        // Counts points, not marks: one point with three files and one without any make four
        // marks, but the message says 2.
        ++added;
    }
    if (marks.isEmpty()) {
        if (m_trackViewCTr)
            ViewControllerProgress::showMessageWithStatus(m_trackViewCTr, text("没有可添加的兴趣点"), MessageStatus::Plain);
    } else if (addAndSave(marks)) {
        // The number replaces %lu after the lookup, because the placeholder is part of the text
        // key.
        if (m_trackViewCTr)
            ViewControllerProgress::showMessageWithStatus(
                m_trackViewCTr, text("成功添加%lu个兴趣点到轨迹").replace(QStringLiteral("%lu"), QString::number(added)), MessageStatus::Success);
        if (m_actionBlock)
            m_actionBlock();
    }
    // Runs for every outcome, also after an empty choice or a failed save.
    returnToTrackScreen();
}
