/*
 * Takes a visit from a reachability check through query, download and unpacking to the shown
 * state, or to a failure with a reason. The same query, download and unpack steps serve two modes:
 * the loud one moves the state and drives a progress task, while the quiet one touches only the
 * updating flag and leaves the shown package in view. Each asynchronous step captures the
 * generation number and a guarded pointer, and its answer is dropped once cancel() has raised the
 * number or the object is gone. start() begins by cancelling, so at most one attempt counts at a
 * time.
 */
#include "Feedback/Logic/Classroom/OutdoorStudyLogic.h"

#include "Base/Extensions/VariantMapUtility.h"
#include "Base/Network/InternetReachability.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Feedback/Services/Classroom/OutdoorStudyPackage.h"

#include <QDir>
#include <algorithm>
#include <QFile>
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcOutdoorStudy)

namespace {
using platform::keytext::text;
}

// The row is not checked against the length of its tab: row 13 of tab 1 gives 28, and row 14 would
// give 29, which is also row 0 of tab 2.
int OutdoorStudyLogic::lessonNumber(qint64 tab, qint64 row)
{
    switch (tab) {
    case 0: return int(row + 1);
    case 1: return int(row + 15);
    case 2: return int(row + 29);
    default: return 0;
    }
}

QString OutdoorStudyLogic::pageName(int lesson)
{
    // The prefix pads to three digits: 9 becomes 009.html and 10 becomes 010.html. Lesson 0, which
    // an unknown tab yields, becomes 000.html.
    return (lesson <= 9 ? QStringLiteral("00%1.html") : QStringLiteral("0%1.html")).arg(lesson);
}

QString OutdoorStudyLogic::pagePath(qint64 tab, qint64 row)
{
    return OutdoorStudyPackage::folderPath() + QLatin1Char('/') + pageName(lessonNumber(tab, row));
}

QString OutdoorStudyLogic::failureText(Failure failure)
{
    // There is no default case, so a compiler that warns about unhandled enum values can point
    // here when a failure is added. The return after the switch covers values outside the enum.
    switch (failure) {
    case Failure::None: return {};
    case Failure::NoNetwork: return text("网络不通，无法加载数据");
    case Failure::QueryFailed: return text("获取数据失败");
    case Failure::DownloadFailed: return text("课堂数据下载失败");
    case Failure::UnpackFailed: return text("文件解压失败");
    }
    return {};
}

OutdoorStudyLogic::OutdoorStudyLogic(HttpClientEngine &engine, QObject *parent)
    : QObject(parent)
    , m_engine(engine)
{
}

OutdoorStudyLogic::~OutdoorStudyLogic()
{
    cancel();
}

void OutdoorStudyLogic::setState(State state)
{
    if (m_state == state)
        return;
    // Stored before the signal, so a slot that asks state() already reads the new value.
    m_state = state;
    emit stateChanged(state);
}

void OutdoorStudyLogic::fail(Failure failure)
{
    // The reason is set before the signal, because a slot reacting to Failed may read failure() at
    // once.
    m_failure = failure;
    m_state = State::Failed;
    emit stateChanged(State::Failed); // every failure is told, also a second one in a row
}

void OutdoorStudyLogic::start()
{
    cancel();
    m_failure = Failure::None;
    // Assigned without a signal. It also lets a repeated visit announce Showing again: setState()
    // would stay silent if the state were still Showing from the last time.
    m_state = State::Checking;
    platform::Dispatch::async(platform::QueuePriority::Low, [] { OutdoorStudyPackage::removeLeftovers(); });
    const auto status = InternetReachability().currentReachabilityStatus();
    if (OutdoorStudyPackage::isInstalled()) {
        setState(State::Showing);
        // A newer package is fetched behind the shown one, and only where it costs nothing.
        if (status == InternetReachability::ReachableViaWiFi)
            requestStudyDataInfo(true);
        return;
    }
    if (status == InternetReachability::NotReachable)
        fail(Failure::NoNetwork);
    else if (status == InternetReachability::ReachableViaWiFi)
        requestStudyDataInfo(false);
    else
        setState(State::Asking);
}

void OutdoorStudyLogic::answerMobileNetwork(bool download)
{
    // Only the first yes counts. It moves the state on to Querying, so a second tap, or an answer
    // that comes after cancel() and a new start, finds no open question.
    if (download && m_state == State::Asking)
        requestStudyDataInfo(false);
}

void OutdoorStudyLogic::cancel()
{
    // Raised before anything is stopped: should a cancel call below run its callback at once, that
    // callback already finds itself outdated and changes nothing. Unpacking cannot be stopped this
    // way; it runs to its end and only its result is ignored.
    ++m_generation;
    if (m_query) {
        m_query->cancel();
        m_query.reset();
    }
    if (m_download)
        m_download->cancel(); // a cancelled transfer leaves no file and reports nothing
    m_download = nullptr;
    m_updating = false;
    if (m_task) {
        m_task->reportCancelled();
        m_task.reset();
    }
    // Only the states of a running attempt fall back, and without a signal. Asking, Showing and
    // Failed stay as they are.
    if (m_state == State::Querying || isDownloading())
        m_state = State::Checking;
}

void OutdoorStudyLogic::requestStudyDataInfo(bool quietly)
{
    if (quietly)
        m_updating = true;
    else
        setState(State::Querying);
    const QVariantMap parameters{{QStringLiteral("type"), kConfigFileType}, {QStringLiteral("version"), 0}};
    // The guarded pointer turns null when the object is destroyed, and the generation tells a
    // cancelled attempt from the current one. Both are needed, since the object can outlive many
    // attempts.
    QPointer<OutdoorStudyLogic> self(this);
    const quint64 generation = m_generation;
    m_query = m_engine.httpRequest(
        kQueryPath, parameters, 0, true,
        [self, generation, quietly](const QVariant &, const QVariant &response, bool success) {
            if (!self || self->m_generation != generation)
                return;
            self->m_query.reset();
            const bool isDictionary = success && response.typeId() == QMetaType::QVariantMap;
            // Zero stands for every way of having no package to fetch, so the branches below need
            // a single test.
            const qint64 fileId = isDictionary ? longLongValueForKey(response.toMap(), QStringLiteral("fileid")) : 0;
            if (quietly) {
                // Ids are compared for equality, not for order: with 120 installed, a reply of 118
                // is fetched just as 121 would be. A quiet query without a usable id ends unseen,
                // since a package is already showing.
                if (fileId == 0 || fileId == OutdoorStudyPackage::installedFileId()) {
                    self->m_updating = false;
                    return;
                }
                qCInfo(lcOutdoorStudy).noquote() << "a newer classroom package" << fileId << "is fetched in the background";
                self->downloadFileWithFileId(fileId, true);
                return;
            }
            if (fileId == 0) {
                qCInfo(lcOutdoorStudy).noquote() << "no classroom package:" << (success ? "no file id" : "the query failed");
                self->fail(Failure::QueryFailed);
                return;
            }
            self->downloadFileWithFileId(fileId, false);
        });
}

void OutdoorStudyLogic::downloadFileWithFileId(qint64 fileId, bool quietly)
{
    if (!quietly) {
        // The task exists before Downloading is announced, so a slot can pick it up through
        // downloadTask(). A quiet download creates none, and the progress callback then has
        // nothing to move.
        m_task = LongTask::create(text("课堂数据下载中..."), TaskCancel::ByOwner);
        setState(State::Downloading);
    }
    QPointer<OutdoorStudyLogic> self(this);
    const quint64 generation = m_generation;
    auto progress = [self, generation](qint64, int, qint64 done, qint64 total) {
        // An unknown total arrives as zero or less and must not be divided by. With 30 of 120 done
        // the task shows 0.25; a count beyond the total is held at 1.
        if (self && self->m_generation == generation && self->m_task && total > 0)
            self->m_task->setProgress(std::clamp(double(done) / double(total), 0.0, 1.0));
    };
    auto completion = [self, generation, fileId, quietly](qint64, int, const QString &path) {
        if (!self || self->m_generation != generation) {
            if (!path.isEmpty())
                QFile::remove(path); // nobody waits for it any more
            return;
        }
        self->m_download = nullptr;
        if (!path.isEmpty()) {
            self->handleDownloadFileWithPath(path, fileId, quietly);
            return;
        }
        qCInfo(lcOutdoorStudy).noquote() << "the classroom package" << fileId << "did not arrive";
        if (quietly) {
            self->m_updating = false;
            return;
        }
        // The task ends before the failure is announced. A slot may call start() from that signal,
        // and its cancel() would otherwise report this task as cancelled instead of failed.
        self->endTask(Failure::DownloadFailed);
        self->fail(Failure::DownloadFailed);
    };
    HttpClientEngine::TaskPtr task =
        m_engine.downloadFileOfID(fileId, kPackageFileType, kPackageSpec, std::move(progress), std::move(completion),
                                  DownloadCap::classroomPackage());
    // Should the completion report a failure inside the call above, the state or the updating flag
    // has already moved on, and keeping the handle would leave a finished transfer in m_download.
    if (m_generation == generation && (quietly ? m_updating : isDownloading()))
        m_download = task;
}

void OutdoorStudyLogic::handleDownloadFileWithPath(const QString &path, qint64 fileId, bool quietly)
{
    if (!quietly) {
        setState(State::Unpacking);
        if (m_task)
            m_task->setIndeterminate(text("课堂数据下载中..."));
    }
    QPointer<OutdoorStudyLogic> self(this);
    const quint64 generation = m_generation;
    // Unpacking writes many files: off the main thread. It ends even when the screen is gone,
    // so the package that arrived is kept.
    platform::Dispatch::async(platform::QueuePriority::Default, [self, generation, path, fileId, quietly] {
        const bool ok = OutdoorStudyPackage::install(path, fileId).ok;
        // The worker only carries the guarded pointer along; the object and its generation are
        // read back on the main thread, where they are changed.
        platform::Dispatch::asyncOnMain([self, generation, ok, quietly] {
            if (!self || self->m_generation != generation)
                return;
            // A failed background update stays silent and the state remains Showing. Only a
            // successful one tells the screen to reload.
            if (quietly) {
                self->m_updating = false;
                if (ok)
                    emit self->packageReplaced();
                return;
            }
            self->endTask(ok ? Failure::None : Failure::UnpackFailed);
            if (ok)
                self->setState(State::Showing);
            else
                self->fail(Failure::UnpackFailed);
        });
    });
}

void OutdoorStudyLogic::endTask(Failure failure)
{
    // Normal for an attempt whose task was already ended or never created. Dropping the task after
    // reporting keeps a later cancel() from reporting it a second time.
    if (!m_task)
        return;
    if (failure == Failure::None)
        m_task->finish();
    else
        m_task->fail(failureText(failure));
    m_task.reset();
}
