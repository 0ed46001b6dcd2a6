/*
 * Lists the recording drafts found in the recordings folder and turns a tapped one into a stored
 * track. viewDidLoad fills the list of paths, and the table rows read from it. A tap leads to
 * createTrackFromFileAtUrl, which reads the draft on a background queue, returns to the main
 * thread to ask the user, and on a yes copies the mark photos and then saves. No photo is copied
 * and no track saved before that answer. The controller can be gone by the time a callback runs,
 * so the callbacks hold it through a QPointer and test it before use.
 */
#include "Tracks/Kit/Recording/RecordingDraftViewController.h"

#include "Controls/Overlays/TaskProgressView.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/TableViewCell.h"
#include "Core/Files/LocalFileManager.h"
#include "Tracks/Services/Files/TrackArchiveFiles.h"
#include "Tracks/Services/FileFormats/MarkAttachment.h"
#include "Tracks/Services/Recording/TrackRecordingManager.h"
#include "Tracks/Services/Store/TrackDataManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLoggingCategory>
#include <QPointer>
#include <QVBoxLayout>

Q_LOGGING_CATEGORY(lcDrafts, "pendari.recording.drafts")

namespace {
const QString kReuseIdentifier = QStringLiteral("reuseIdentifier");
const QString kCurrentPointsFile = QStringLiteral("trackRecordingData.points");
}

RecordingDraftViewController::RecordingDraftViewController(QObject *parent)
    : platform::ViewController(parent)
{
}

void RecordingDraftViewController::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    setTitle(KRLocalizedString(QStringLiteral("轨迹记录草稿")));
    m_tableView = new platform::TableView(platform::TableView::Style::Plain, view());
    auto *layout = new QVBoxLayout(view());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tableView);
    m_tableView->setDataSource(this);
    m_tableView->setTableDelegate(this);
    readRecordingHistoryFiles();
    m_tableView->reloadData();
}

// Takes a fresh snapshot of the folder: files ending in .points are kept as absolute paths, in
// whatever order the file system gives. The file named by kCurrentPointsFile is left out although
// it has the same suffix. Rows do not follow later changes on disk until this runs again and the
// table reloads.
void RecordingDraftViewController::readRecordingHistoryFiles()
{
    m_historyRecordings.clear();
    const QDir folder(TrackRecordingManager::recordingsFolder());
    for (const QFileInfo &entry : folder.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::NoSort)) {
        if (entry.fileName() == kCurrentPointsFile)
            continue;
        if (entry.suffix() == QLatin1String("points"))
            m_historyRecordings.append(entry.absoluteFilePath());
    }
}

// Prefers the creation time and falls back to the last modification, because some file systems
// record no birth time. A path with no file behind it has neither, so the time part of the text is
// then empty.
QString RecordingDraftViewController::disPlayNameForFileAtUrl(const QString &path)
{
    const QFileInfo info(path);
    const QDateTime created = info.birthTime().isValid() ? info.birthTime() : info.lastModified();
    return KRLocalizedString(QStringLiteral("草稿创建于 %@"))
        .replace(QStringLiteral("%@"), created.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

// Static and free of controller state, since createTrackFromFileAtUrl calls it on a background
// queue. Only points that cannot be opened give null; an empty points file still gives a track,
// which the caller turns down by its point count.
KorvaTrackDataPtr RecordingDraftViewController::trackDataFromDraft(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    const QByteArray bytes = file.readAll();
    const QFileInfo info(path);
    // The base name links the files of one draft: "draft(1).points" has the base "draft(1)", so
    // its marks are looked up in "draft(1).marks" in the same folder.
    const QString base = info.completeBaseName();
    // The points are the draft's course: marks that are missing or cannot be read leave a
    // track without marks, and the draft keeps its marks file as it is for another try.
    const QString marksPath = info.dir().filePath(base + QStringLiteral(".marks"));
    std::optional<TrackPointDataList> read = trackfiles::readPlaceMarks(marksPath);
    if (!read && QFile::exists(marksPath))
        qCWarning(lcDrafts) << "a draft's marks file could not be read; its track has no marks";
    const TrackPointDataList marks = read.value_or(TrackPointDataList());
    KorvaTrackInfoPtr track = KorvaTrackInfo::create();
    track->setStoreMark(KorvaTrackInfo::StoreMarkTrack);
    // A numbered draft ("…(1)") is named after the date before its number.
    const QString stamp = base.section(QLatin1Char('('), 0, 0);
    // The stamp must be fourteen digits of date and time to be shown as a readable date. Otherwise
    // the whole base name is shown, number included: "draft(1)" gives the stamp "draft", which is
    // no date, so the track is named after "draft(1)".
    const QDateTime date = QDateTime::fromString(stamp, QStringLiteral("yyyyMMddHHmmss"));
    const QString shown = date.isValid() ? date.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : base;
    track->setTrackName(KRLocalizedString(QStringLiteral("来自草稿%@")).replace(QStringLiteral("%@"), shown));
    KorvaTrackDataPtr data = KorvaTrackData::create({TrackSegment(bytes)}, marks, track);
    data->updateTrackInfoWithDataStatistics();
    return data;
}

// Works in two passes so that it is all or nothing: first the photos that exist are copied and the
// new file infos collected, then the marks are changed. A failed copy leaves through undo with the
// marks untouched and *copies unwritten. Null data has no marks and counts as success with an
// empty list.
bool RecordingDraftViewController::copyMarkPhotos(const KorvaTrackDataPtr &data, QStringList *copies)
{
    QStringList made;
    QList<std::pair<TrackPointDataPtr, QVariantMap>> changed;
    const auto undo = [&] {
        for (const QString &copy : std::as_const(made))
            QFile::remove(copy);
    };
    for (const TrackPointDataPtr &mark : data ? data->placeMarks() : TrackPointDataList()) {
        if (!mark || !mark->fileInfo())
            continue;
        const QVariantMap attachment = *mark->fileInfo();
        const QString source = TrackDataManager::attachmentPathResolver()(attachment);
        if (source.isEmpty() || !QFile::exists(source))
            continue; // the draft has no photo for it either
        const qint32 type = attachment.value(QStringLiteral("file_type")).toInt();
        const QString target = LocalFileManager::createPathForLocalGeneratedDataOfType(type);
        if (target.isEmpty() || !QFile::copy(source, target)) {
            QFile::remove(target); // a part of a copy is nobody's
            undo();
            return false;
        }
        made.append(target);
        // The stored path in the marks' own form (relative to the home), so the copy is found.
        MarkAttachment own = MarkAttachment::fromFileInfo(attachment).value_or(MarkAttachment());
        own.fileId = 0;
        own.storedPath = target;
        // Starts from the original attachment so its other keys carry over; only the ticket is
        // dropped and filePath replaced by the form toFileInfo gives.
        QVariantMap copied = attachment;
        copied.remove(QStringLiteral("FileTicket"));
        copied.insert(QStringLiteral("filePath"), own.toFileInfo().value(QStringLiteral("filePath")));
        changed.append({mark, copied});
    }
    for (const auto &[mark, copied] : std::as_const(changed))
        mark->setFileInfo(copied);
    if (copies)
        *copies = made;
    return true;
}

void RecordingDraftViewController::alert(const QString &title, const QString &message)
{
    TrackRecordingManager::links().ask(title, message, KRLocalizedString(QStringLiteral("确定")), QString(), {});
}

void RecordingDraftViewController::createTrackFromFileAtUrl(const QString &path)
{
    if (!QFileInfo(path).isReadable()) {
        alert(KRLocalizedString(QStringLiteral("出错")), KRLocalizedString(QStringLiteral("没有数据，无法创建轨迹")));
        return;
    }
    // Only read here; the track is stored once the user agrees.
    const LongTaskPtr task = LongTask::create(KRLocalizedString(QStringLiteral("正在生成数据...")), TaskCancel::None);
    TaskProgressView::showInView(view(), task);
    QPointer<RecordingDraftViewController> self(this);
    platform::Dispatch::async(platform::QueuePriority::Low, [self, path, task] {
        const KorvaTrackDataPtr data = trackDataFromDraft(path);
        platform::Dispatch::runOnMain([self, data, task] {
            // The task is finished before the controller is tested, so it ends even when the
            // screen has been closed meanwhile.
            task->finish();
            if (!self)
                return;
            if (!data) {
                self->alert(KRLocalizedString(QStringLiteral("出错")), KRLocalizedString(QStringLiteral("没有数据，无法创建轨迹")));
                return;
            }
            // One point makes no line: 0 or 1 points stop here, 2 are enough.
            if (data->trackInfo()->pointNum() < 2) {
                self->alert(KRLocalizedString(QStringLiteral("提示")), KRLocalizedString(QStringLiteral("该草稿没有坐标信息")));
                return;
            }
            const QString message = KRLocalizedString(QStringLiteral("您确定要创建轨迹\"%@\"吗"))
                                        .replace(QStringLiteral("%@"), data->trackInfo()->trackName());
            // Index 1 is the second button, the yes; any other index ends with nothing copied or
            // saved. The save does not need the controller, only the failure alert does, so self
            // is tested just there.
            auto answer = [self, data](int index) {
                if (index != 1)
                    return;
                // The photos are copied only now, once the user agreed: the draft's own stay for
                // the draft. Anything refused leaves the draft as it was and no copy behind.
                const auto store = TrackDataManager::manager();
                QStringList copies;
                // Without a store no copying starts, and copied being false keeps the next line
                // from calling through the null store.
                const bool copied = store && copyMarkPhotos(data, &copies);
                if (!copied || !store->saveTrackData(data)) {
                    for (const QString &copy : std::as_const(copies))
                        QFile::remove(copy);
                    if (self)
                        self->alert(KRLocalizedString(QStringLiteral("出错")), KRLocalizedString(QStringLiteral("保存失败")));
                    return;
                }
                const TrackRecordingLinks &links = TrackRecordingManager::links();
                if (TrackRecordingLinks::installed(links.showMyTrackList, "showMyTrackList"))
                    links.showMyTrackList();
            };
            TrackRecordingManager::links().ask(KRLocalizedString(QStringLiteral("提示")), message,
                                               KRLocalizedString(QStringLiteral("否")),
                                               KRLocalizedString(QStringLiteral("是")), answer);
        });
    });
}

int RecordingDraftViewController::numberOfRowsInSection(platform::TableView *, int)
{
    return int(m_historyRecordings.size());
}

platform::TableViewCell *RecordingDraftViewController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                             const platform::IndexPath &indexPath)
{
    platform::TableViewCell *cell = tableView->dequeueReusableCellWithIdentifier(kReuseIdentifier);
    if (!cell)
        cell = new platform::TableViewCell(platform::TableViewCell::Style::Subtitle, kReuseIdentifier);
    // value() gives an empty path for a row outside the list instead of failing.
    cell->textLabel()->setText(disPlayNameForFileAtUrl(m_historyRecordings.value(indexPath.row)));
    return cell;
}

void RecordingDraftViewController::didSelectRowAtIndexPath(platform::TableView *tableView,
                                                           const platform::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    createTrackFromFileAtUrl(m_historyRecordings.value(indexPath.row));
}
