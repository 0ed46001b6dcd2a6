#include "Platform/Foundation/AtomicFile.h"

#include "Platform/Foundation/Logging.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <tuple>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

QString systemError() { return QString::fromLocal8Bit(std::strerror(errno)); }

// The folder's entry for the new file is made durable too; a folder that cannot be synced
// (some file systems refuse) leaves the file written all the same.
void syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    (void)::fsync(fd);
    ::close(fd);
}

} // namespace

class AtomicFileWriter::Device : public QIODevice
{
public:
    explicit Device(AtomicFileWriter &writer) : m_writer(writer) {}
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        if (m_writer.write(data, size))
            return size;
        setErrorString(m_writer.errorString());
        return -1;
    }

private:
    AtomicFileWriter &m_writer;
};

AtomicFileWriter::AtomicFileWriter(const QString &path, std::optional<QFileDevice::Permissions> permissions)
    : m_path(path), m_permissions(permissions)
{
}

AtomicFileWriter::~AtomicFileWriter() { cancel(); }

QIODevice *AtomicFileWriter::device()
{
    if (!m_device) {
        m_device = std::make_unique<Device>(*this);
        // Unbuffered: the device keeps no bytes of its own, so what reaches it has reached
        // the file (or failed) by the time write() returns.
        m_device->open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    return m_device.get();
}

WriteResult AtomicFileWriter::fail(const QString &what)
{
    if (m_error.isEmpty())
        m_error = QStringLiteral("cannot write %1: %2").arg(m_path, what);
    if (m_file) {
        m_file->cancelWriting();
        m_file.reset();
    }
    qCWarning(lcFoundation).noquote() << m_error;
    return WriteResult::failure(m_error);
}

WriteResult AtomicFileWriter::open()
{
    cancel();
    m_error.clear();
    m_written = 0;
    if (m_path.isEmpty())
        return fail(QStringLiteral("no file name"));
    const QString folder = QFileInfo(m_path).absolutePath();
    if (!QDir().mkpath(folder))
        return fail(QStringLiteral("cannot make the folder"));
    m_file = std::make_unique<QSaveFile>(m_path);
    if (!m_file->open(QIODevice::WriteOnly))
        return fail(m_file->errorString());
    // The new file takes the old one's permissions on opening; narrower ones go on before the
    // first byte.
    if (m_permissions && !m_file->setPermissions(*m_permissions))
        return fail(m_file->errorString());
    return WriteResult::success();
}

bool AtomicFileWriter::write(const char *data, qint64 size)
{
    if (!m_file)
        return false;
    if (size <= 0)
        return true;
    if (m_file->write(data, size) != size) {
        std::ignore = fail(m_file->errorString());
        return false;
    }
    m_written += size;
    return true;
}

WriteResult AtomicFileWriter::commit()
{
    if (!m_file)
        return WriteResult::failure(m_error.isEmpty() ? QStringLiteral("cannot write %1: not open").arg(m_path) : m_error);
    // The commit's own flush is not to be trusted: a small write that fails there can still
    // replace the old file with an empty one. Every byte is on disk and counted before it.
    if (!m_file->flush() || m_file->error() != QFileDevice::NoError)
        return fail(m_file->errorString());
    const int fd = m_file->handle();
    if (fd < 0 || ::fsync(fd) != 0)
        return fail(fd < 0 ? QStringLiteral("the file has no handle") : systemError());
    struct stat written{};
    if (::fstat(fd, &written) != 0)
        return fail(systemError());
    if (qint64(written.st_size) != m_written)
        return fail(QStringLiteral("%1 of %2 bytes reached the disk").arg(qint64(written.st_size)).arg(m_written));
    const bool committed = m_file->commit();
    const QString why = m_file->errorString();
    m_file.reset();
    if (!committed)
        return fail(why);
    syncFolder(QFileInfo(m_path).absolutePath());
    const qint64 onDisk = QFileInfo(m_path).size();
    if (onDisk != m_written)
        return fail(QStringLiteral("%1 of %2 bytes are in the file").arg(onDisk).arg(m_written));
    return WriteResult::success();
}

void AtomicFileWriter::cancel()
{
    if (!m_file)
        return;
    m_file->cancelWriting();
    m_file.reset();
}

WriteResult writeFileAtomically(const QString &path, const QByteArray &data, std::optional<QFileDevice::Permissions> permissions)
{
    AtomicFileWriter writer(path, permissions);
    if (WriteResult opened = writer.open(); !opened)
        return opened;
    if (!writer.write(data))
        return WriteResult::failure(writer.errorString());
    return writer.commit();
}

} // namespace platform
