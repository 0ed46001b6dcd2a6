#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace platform {
template <class T> class Shared;
}

// The usage log: one file of JSON lines per process start under Documents/behaviorLogs,
// uploaded 40 lines a request at the next start, and a daily snapshot of the device, the
// local data and the main settings.
class BehaviorMonitor
{
public:
    static constexpr int kLinesPerBatch = 40;
    static constexpr int kBatchBufferBytes = 10000;
    // The file of this run is sent only once it has grown past this.
    static constexpr qint64 kCurrentFileKeepBytes = 999;
    static constexpr double kUploadDelay = 2.0;

    static BehaviorMonitor &sharedMonitor();
    BehaviorMonitor(const BehaviorMonitor &) = delete;
    BehaviorMonitor &operator=(const BehaviorMonitor &) = delete;

    // Opens the file of this run; 2 s later the uploads.
    void start();

    void addInterfaceLog(const QString &code);
    void addOperationLog(const QString &code);
    void addAutoLog(const QString &code);
    void writeLogWithName(const QString &code, int type);
    void createFile();

    void uploadSettingData();
    void checkBehaviorLog();
    void startUploadWithSuccess(bool sent);
    QString baseString();

    QString logFilePath() const;
    QStringList behaviorFiles() const;
    static QString logFolder();

    // The first lines of a file, whole, up to kLinesPerBatch lines and kBatchBufferBytes
    // (a first line longer than that is sent alone); nothing when the file cannot be read.
    static std::optional<QByteArray> readBatch(const QString &path, int *lineCount);
    // Keeps what follows the first count lines (all of a shorter file is dropped).
    static bool removeFirstLines(const QString &path, int count);
    // The base text opened for more members, with the batch as "items".
    static QString logDocument(const QString &openBase, const QByteArray &batch);
    static QString openedBaseString(const QString &baseJson);

private:
    BehaviorMonitor();
    ~BehaviorMonitor();
    friend class platform::Shared<BehaviorMonitor>;

    void post(const QString &path, const QByteArray &body, std::function<void(const QVariant &, bool)> done);
    void createFileLocked();
    void reopenCurrentFileLocked();

    mutable std::recursive_mutex m_mutex;
    QFile m_logFile;
    QString m_logFilePath;
    QStringList m_behaviorFiles;
    QString m_baseString;
    int m_batchLines = 0; // lines in the batch being sent
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
