#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QIODevice>
#include <QString>

#include <memory>
#include <optional>

class QSaveFile;

namespace platform {

// What a write of user data answered: done, or why not.
class [[nodiscard]] WriteResult
{
public:
    static WriteResult success() { return WriteResult(QString()); }
    static WriteResult failure(const QString &error)
    {
        return WriteResult(error.isEmpty() ? QStringLiteral("the file could not be written") : error);
    }

    bool ok() const { return m_error.isNull(); }
    explicit operator bool() const { return ok(); }
    QString error() const { return m_error; } // null when ok

private:
    explicit WriteResult(QString error) : m_error(std::move(error)) {}
    QString m_error;
};

// Writes a file so that it holds either the old bytes or all of the new ones, never a part,
// even when the disk fills up or the process dies half way: the bytes go to a file beside it,
// are flushed and synced, their size on disk is checked, and only then does the new file take
// the old one's place. This is the only way user data is written to a file.
class AtomicFileWriter
{
public:
    // Without permissions the file keeps the old one's (a new one gets the usual ones); with
    // them the bytes are never in a file with wider ones.
    explicit AtomicFileWriter(const QString &path, std::optional<QFileDevice::Permissions> permissions = std::nullopt);
    ~AtomicFileWriter(); // an uncommitted file is dropped; the old one stays
    AtomicFileWriter(const AtomicFileWriter &) = delete;
    AtomicFileWriter &operator=(const AtomicFileWriter &) = delete;

    // Makes the folder if needed and opens the file beside the destination.
    [[nodiscard]] WriteResult open();
    // False once any write failed; the failure is the one commit() reports.
    [[nodiscard]] bool write(const char *data, qint64 size);
    [[nodiscard]] bool write(const QByteArray &data) { return write(data.constData(), data.size()); }
    // The writer as a device, open for writing while the writer is, for writers that stream
    // into a QIODevice: each write goes straight to write() above, so nothing is held here,
    // and a refused one answers -1. The failure is still commit()'s to report.
    QIODevice *device();
    // Puts the written bytes in place of the old file. After a failure the old file is whole.
    [[nodiscard]] WriteResult commit();
    // Drops what was written; the old file stays.
    void cancel();

    QString path() const { return m_path; }
    bool isOpen() const { return m_file != nullptr; }
    qint64 bytesWritten() const { return m_written; }
    QString errorString() const { return m_error; }

private:
    class Device;

    WriteResult fail(const QString &what);

    QString m_path;
    std::optional<QFileDevice::Permissions> m_permissions;
    std::unique_ptr<QSaveFile> m_file;
    std::unique_ptr<Device> m_device;
    qint64 m_written = 0;
    QString m_error;
};

// All of data as the file at path, atomically (see AtomicFileWriter).
[[nodiscard]] WriteResult writeFileAtomically(const QString &path, const QByteArray &data,
                                              std::optional<QFileDevice::Permissions> permissions = std::nullopt);

} // namespace platform
