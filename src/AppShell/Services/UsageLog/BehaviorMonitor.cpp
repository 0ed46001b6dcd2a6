/*
 * Writes usage records to a text file and uploads settings and records to the server. start()
 * opens the file and, after a delay, sends the settings and lists the log files; then
 * startUploadWithSuccess sends one batch, and each accepted reply calls it again to cut the sent
 * lines and send the next. The mutex guards the open file, its path and the list. Callbacks that
 * use the monitor hold a weak copy of m_alive and return once it has expired.
 */
#include "AppShell/Services/UsageLog/BehaviorMonitor.h"

#include "AppShell/Services/AppShellLogging.h"
#include "Base/Extensions/VariantMapUtility.h"
#include "Base/Dates/DateUtility.h"
#include "AppShell/Services/UsageLog/BehaviorData.h"
#include "AppShell/Services/UsageLog/BehaviorDataSources.h"
#include "Core/Network/HttpClientEngine.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Paths.h"
#include "Platform/Foundation/Shared.h"
#include "Core/Files/ArchiverHelper.h"
#include "Core/Files/LocalFileManager.h"

#include <QDir>

namespace {
const QString kFilePrefix = QStringLiteral("BehaviorMonitor");
const QString kSettingDateKey = QStringLiteral("upLoadSettingDataDate");
const QString kFormContentType = QStringLiteral("application/x-www-form-urlencoded");

// A reply that is no map, or has no numeric errCode, leaves isNumber false, so callers must check
// it before they use the 0.
qint64 errCodeOf(const QVariant &response, bool *isNumber)
{
    *isNumber = false;
    if (response.typeId() != QMetaType::QVariantMap)
        return 0;
    return response.toMap().value(QStringLiteral("errCode")).toLongLong(isNumber);
}

qint64 userIdForUpload()
{
    const auto user = BehaviorDataSources::shared().loggedInUser();
    return user ? user->uid : 0;
}
} // namespace

BehaviorMonitor &BehaviorMonitor::sharedMonitor()
{
    return platform::Shared<BehaviorMonitor>::instance();
}

BehaviorMonitor::BehaviorMonitor() = default;

BehaviorMonitor::~BehaviorMonitor()
{
    // Expires the weak copies first, so delayed steps and replies that run later return before
    // using this object.
    m_alive.reset();
    std::lock_guard lock(m_mutex);
    m_logFile.close();
}

QString BehaviorMonitor::logFolder()
{
    const QString folder = gBehaviorLogDirectory();
    return folder.isEmpty() ? QDir(platform::Paths::documents()).filePath(QStringLiteral("behaviorLogs")) : folder;
}

QString BehaviorMonitor::logFilePath() const
{
    std::lock_guard lock(m_mutex);
    return m_logFilePath;
}

QStringList BehaviorMonitor::behaviorFiles() const
{
    std::lock_guard lock(m_mutex);
    return m_behaviorFiles;
}

void BehaviorMonitor::start()
{
    // Opened before the delay, so records from the launch itself are kept and the later upload can
    // tell this run's file from older ones.
    createFile();
    // On the main thread, like every step after it: the work is a few counts and one small
    // batch, and a background step could outlive the monitor and the stores it reads.
    std::weak_ptr<int> alive = m_alive;
    platform::Dispatch::after(kUploadDelay, [this, alive] {
        if (alive.expired())
            return;
        uploadSettingData();
        checkBehaviorLog();
    });
}

void BehaviorMonitor::addInterfaceLog(const QString &code)
{
    writeLogWithName(code, BehaviorData::Interface);
}

void BehaviorMonitor::addOperationLog(const QString &code)
{
    writeLogWithName(code, BehaviorData::Operation);
}

void BehaviorMonitor::addAutoLog(const QString &code)
{
    writeLogWithName(code, BehaviorData::Auto);
}

void BehaviorMonitor::writeLogWithName(const QString &code, int type)
{
    if (code.isEmpty())
        return;
    std::lock_guard lock(m_mutex);
    createFileLocked();
    if (!m_logFile.isOpen())
        return;
    const QByteArray line = BehaviorData::createLogItemStringWithType(type, platform::Clock::now(), code).toUtf8();
    m_logFile.write(line);
    // readBatch and removeFirstLines open the file through a QFile of their own and would miss
    // lines left in this buffer.
    m_logFile.flush();
}

void BehaviorMonitor::createFile()
{
    std::lock_guard lock(m_mutex);
    createFileLocked();
}

// The caller holds m_mutex. The stamp puts the year first, so the name order checkBehaviorLog asks
// for puts older files before newer ones.
void BehaviorMonitor::createFileLocked()
{
    if (m_logFile.isOpen() && !m_logFilePath.isEmpty())
        return;
    const QString folder = logFolder();
    QDir().mkpath(folder);
    const QString stamp = platform::Clock::now().toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const QString path = QDir(folder).filePath(kFilePrefix + stamp + QStringLiteral(".txt"));
    m_logFile.setFileName(path);
    if (!m_logFile.open(QIODevice::ReadWrite | QIODevice::Append)) {
        qCWarning(lcAppShell).noquote() << "cannot open the usage log" << path << m_logFile.errorString();
        m_logFilePath.clear();
        return;
    }
    m_logFilePath = path;
}

void BehaviorMonitor::reopenCurrentFileLocked()
{
    // The trimmed file is a new one under the same name; appends go there from now on.
    m_logFile.close();
    m_logFile.setFileName(m_logFilePath);
    if (!m_logFile.open(QIODevice::ReadWrite | QIODevice::Append)) {
        qCWarning(lcAppShell).noquote() << "cannot reopen the usage log" << m_logFilePath;
        // With the path empty and the file closed, the next record makes a new file under a new
        // stamp.
        m_logFilePath.clear();
    }
}

// The date is saved when the server answers 0, so after a failure the settings are sent again at
// the next start, and after a success not before the next day.
void BehaviorMonitor::uploadSettingData()
{
    const QDateTime last = ArchiverHelper::loadCachedDataWithKey(kSettingDateKey).toDateTime();
    if (last.isValid() && DateUtility::isToday(last))
        return;
    const QString json = jsonString(BehaviorData::getBehaviorSettingDataDict());
    const QByteArray body = QByteArrayLiteral("userId=") + QByteArray::number(userIdForUpload())
                            + QByteArrayLiteral("&behaviorSettingData=") + BehaviorData::urlencode(json);
    post(QStringLiteral("monitor/upBehaviorSettingData"), body, [](const QVariant &response, bool success) {
        bool isNumber = false;
        const qint64 code = errCodeOf(response, &isNumber);
        if (success && isNumber && code == 0)
            ArchiverHelper::saveCacheData(platform::Clock::now(), kSettingDateKey);
    });
}

void BehaviorMonitor::checkBehaviorLog()
{
    {
        std::lock_guard lock(m_mutex);
        m_behaviorFiles.clear();
        const QDir folder(logFolder());
        const QStringList names = folder.entryList(QDir::Files, QDir::Name);
        for (const QString &name : names)
            if (name.startsWith(kFilePrefix))
                m_behaviorFiles.append(folder.filePath(name));
    }
    startUploadWithSuccess(false);
}

// One step of the upload chain, called with false to begin and with true after an accepted batch.
// The chain ends when no file is left to send, the front file gives no lines or the server does
// not accept a batch.
void BehaviorMonitor::startUploadWithSuccess(bool sent)
{
    std::unique_lock lock(m_mutex);
    if (m_behaviorFiles.isEmpty())
        return;
    if (sent) {
        const QString sentPath = m_behaviorFiles.first();
        if (!sentPath.isEmpty()) {
            // As many lines go as the last batch held, since the byte limit can end a batch early:
            // if it stopped after 40 lines, 40 are cut. Records added meanwhile sit at the end and
            // are kept.
            removeFirstLines(sentPath, m_batchLines > 0 ? m_batchLines : kLinesPerBatch);
            if (sentPath == m_logFilePath)
                reopenCurrentFileLocked();
        }
    }
    // Empty older files go; the file of this run waits while it is small.
    QString path;
    // This run's file leaves the list but stays on disk while it has at most
    // kCurrentFileKeepBytes. path is cleared after each removal, so it is empty below when nothing
    // is left to send.
    while (!m_behaviorFiles.isEmpty()) {
        path = m_behaviorFiles.first();
        const quint64 size = LocalFileManager::fileSizeAtPath(path);
        const bool current = path == m_logFilePath;
        if (size == 0 && !current) {
            QFile::remove(path);
            m_behaviorFiles.removeFirst();
        } else if (size <= quint64(kCurrentFileKeepBytes) && current) {
            m_behaviorFiles.removeFirst();
        } else {
            break;
        }
        path.clear();
    }
    if (path.isEmpty())
        return;
    int lines = 0;
    const std::optional<QByteArray> batch = readBatch(path, &lines);
    if (!batch || lines == 0)
        return;
    m_batchLines = lines;
    const QString document = logDocument(openedBaseString(baseString()), *batch);
    lock.unlock();

    const QByteArray body = QByteArrayLiteral("userId=") + QByteArray::number(userIdForUpload())
                            + QByteArrayLiteral("&behaviorLog=") + BehaviorData::urlencode(document);
    std::weak_ptr<int> alive = m_alive;
    post(QStringLiteral("monitor/upBehaviorLog"), body, [this, alive](const QVariant &response, bool success) {
        if (alive.expired())
            return;
        bool isNumber = false;
        const qint64 code = errCodeOf(response, &isNumber);
        // A refused or failed batch stays for the next start.
        if (success && isNumber && (code == 0 || code == 5000))
            startUploadWithSuccess(true);
    });
}

void BehaviorMonitor::post(const QString &path, const QByteArray &body, std::function<void(const QVariant &, bool)> done)
{
    // Handed to the main thread without waiting: a background thread blocked on the main one
    // would hold up the end of the process.
    std::weak_ptr<int> alive = m_alive;
    platform::Dispatch::runOnMain([alive, path, body, done = std::move(done)] {
        // A request still queued when the monitor goes is dropped, and done is not called.
        if (alive.expired())
            return;
        HttpClientEngine::shareClientEngine().postRequestToInterface(path, body, kFormContentType, {}, done);
    });
}

QString BehaviorMonitor::baseString()
{
    std::lock_guard lock(m_mutex);
    // Built once and then reused, so the batches sent by this object share one base text.
    if (m_baseString.isNull())
        m_baseString = BehaviorData::getBehaviorBaseString();
    return m_baseString;
}

QString BehaviorMonitor::openedBaseString(const QString &baseJson)
{
    QString base = baseJson;
    // Needs JSON with the closing brace on a line of its own. The base is a flat map, so the first
    // such brace is the final one; a comma takes its place and leaves the object open for the
    // items.
    const qsizetype end = base.indexOf(QStringLiteral("\n}"));
    if (end >= 0)
        base.replace(end, 2, QStringLiteral(",\n"));
    return base;
}

QString BehaviorMonitor::logDocument(const QString &openBase, const QByteArray &batch)
{
    QByteArray items = batch;
    // JSON allows no comma after the last array entry. Of two records that each end in a comma and
    // a line feed, the first keeps its comma and the second loses it.
    const qsizetype lastComma = items.lastIndexOf(",\n");
    if (lastComma >= 0)
        items.remove(lastComma, 1);
    return openBase + QStringLiteral("\"items\" : [") + QString::fromUtf8(items) + QStringLiteral("]}");
}

std::optional<QByteArray> BehaviorMonitor::readBatch(const QString &path, int *lineCount)
{
    *lineCount = 0;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray batch;
    // The first line is taken whatever its length: if the byte limit applied to it as well, one
    // overlong record would keep its file from ever being sent.
    while (*lineCount < kLinesPerBatch && !file.atEnd()) {
        const qint64 lineStart = file.pos();
        const QByteArray line = file.readLine();
        if (line.isEmpty())
            break;
        // A line that would overflow the buffer waits for the next batch, whole.
        if (*lineCount > 0 && batch.size() + line.size() > kBatchBufferBytes) {
            file.seek(lineStart);
            break;
        }
        batch.append(line);
        ++*lineCount;
    }
    return batch;
}

// Writes what follows the first count lines to a neighbouring file and puts that in place of the
// log. With count lines or fewer the new file is empty.
bool BehaviorMonitor::removeFirstLines(const QString &path, int count)
{
    QFile source(path);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    for (int i = 0; i < count && !source.atEnd(); ++i)
        source.readLine();
    const QByteArray rest = source.readAll();
    source.close();

    const QString tempPath = path + QStringLiteral("temp");
    QFile::remove(tempPath);
    QFile temp(tempPath);
    // A failed or short write deletes the temporary file and leaves the log as it was, so no line
    // is lost.
    if (!temp.open(QIODevice::WriteOnly) || temp.write(rest) != rest.size()) {
        temp.remove();
        return false;
    }
    temp.close();
    // QFile::rename does not overwrite an existing file, so the old one has to go first.
    QFile::remove(path);
    return QFile::rename(tempPath, path);
}
