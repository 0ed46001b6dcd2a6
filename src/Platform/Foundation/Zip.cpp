#include "Platform/Foundation/Zip.h"

#include "Platform/Foundation/Logging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <unzip.h>
#include <zip.h>
#include <zlib.h>

namespace platform {

namespace {

constexpr int kChunk = 64 * 1024;

QByteArray encodedName(const QString &path)
{
    return QFile::encodeName(path);
}

bool fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

// Unix mode bits live in the upper half of the external attributes when the archive was made
// on a Unix host (made-by high byte 3).
bool entryIsSymlink(const unz_file_info64 &info)
{
    const unsigned host = unsigned(info.version >> 8);
    const unsigned mode = unsigned(info.external_fa >> 16);
    return host == 3 && (mode & 0170000) == 0120000;
}

struct UnzipHandle
{
    unzFile file = nullptr;
    explicit UnzipHandle(const QString &path) : file(unzOpen64(encodedName(path).constData())) {}
    ~UnzipHandle()
    {
        if (file)
            unzClose(file);
    }
    UnzipHandle(const UnzipHandle &) = delete;
    UnzipHandle &operator=(const UnzipHandle &) = delete;
};

std::optional<ZipEntry> currentEntry(unzFile file)
{
    unz_file_info64 info{};
    char name[4096];
    if (unzGetCurrentFileInfo64(file, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK)
        return std::nullopt;
    ZipEntry entry;
    // Names are UTF-8 when the archive says so (bit 11) and in practice also when it does not.
    entry.name = QString::fromUtf8(name).replace(QLatin1Char('\\'), QLatin1Char('/'));
    entry.compressedSize = qint64(info.compressed_size);
    entry.uncompressedSize = qint64(info.uncompressed_size);
    entry.isDirectory = entry.name.endsWith(QLatin1Char('/'));
    entry.isSymlink = entryIsSymlink(info);
    entry.isEncrypted = (info.flag & 1) != 0;
    return entry;
}

// Streams the current entry into sink, stopping past limit. Answers the bytes read or an error.
std::optional<qint64> inflateCurrent(unzFile file, const ZipEntry &entry, const QByteArray &password, qint64 limit,
                                     const std::function<bool(const char *, int)> &sink, QString *error)
{
    if (entry.isEncrypted && password.isEmpty()) {
        fail(error, QStringLiteral("%1 is encrypted and no password was given").arg(entry.name));
        return std::nullopt;
    }
    const int opened = entry.isEncrypted ? unzOpenCurrentFilePassword(file, password.constData())
                                         : unzOpenCurrentFile(file);
    if (opened != UNZ_OK) {
        fail(error, QStringLiteral("cannot open %1 in the archive").arg(entry.name));
        return std::nullopt;
    }
    QByteArray buffer(kChunk, Qt::Uninitialized);
    qint64 total = 0;
    for (;;) {
        const int n = unzReadCurrentFile(file, buffer.data(), kChunk);
        if (n < 0) {
            unzCloseCurrentFile(file);
            fail(error, entry.isEncrypted ? QStringLiteral("%1: wrong password or damaged data").arg(entry.name)
                                          : QStringLiteral("%1: damaged data").arg(entry.name));
            return std::nullopt;
        }
        if (n == 0)
            break;
        total += n;
        if (total > limit) {
            unzCloseCurrentFile(file);
            fail(error, QStringLiteral("%1: more data than the archive may hold").arg(entry.name));
            return std::nullopt;
        }
        if (!sink(buffer.constData(), n)) {
            unzCloseCurrentFile(file);
            fail(error, QStringLiteral("%1: cannot write the extracted data").arg(entry.name));
            return std::nullopt;
        }
    }
    // A bad checksum shows up only here: a wrong password can pass the one-byte check.
    if (unzCloseCurrentFile(file) != UNZ_OK) {
        fail(error, entry.isEncrypted ? QStringLiteral("%1: wrong password or damaged data").arg(entry.name)
                                      : QStringLiteral("%1: checksum mismatch").arg(entry.name));
        return std::nullopt;
    }
    return total;
}

bool isInside(const QString &path, const QString &root)
{
    return path == root || path.startsWith(root + QLatin1Char('/'));
}

} // namespace

bool Zip::isSafeEntryName(const QString &rawName)
{
    const QString name = QString(rawName).replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QChar(0)))
        return false;
    if (name.size() >= 2 && name.at(1) == QLatin1Char(':'))
        return false;
    const QStringList parts = name.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return false;
    for (const QString &part : parts)
        if (part == QLatin1String(".."))
            return false;
    return true;
}

bool Zip::create(const QString &zipPath, const QList<ZipSource> &sources, const QByteArray &password,
                 QString *error)
{
    QDir().mkpath(QFileInfo(zipPath).absolutePath());
    // Written next to its destination and renamed, so a reader never sees half an archive.
    const QString partial = zipPath + QStringLiteral(".partial");
    QFile::remove(partial);
    zipFile zip = zipOpen64(encodedName(partial).constData(), APPEND_STATUS_CREATE);
    if (!zip)
        return fail(error, QStringLiteral("cannot create %1").arg(zipPath));

    auto abandon = [&](const QString &why) {
        zipClose(zip, nullptr);
        QFile::remove(partial);
        return fail(error, why);
    };

    for (const ZipSource &source : sources) {
        if (!isSafeEntryName(source.entryName))
            return abandon(QStringLiteral("refusing the entry name %1").arg(source.entryName));
        QByteArray data = source.data;
        if (!source.filePath.isEmpty()) {
            QFile in(source.filePath);
            if (!in.open(QIODevice::ReadOnly))
                return abandon(QStringLiteral("cannot read %1").arg(source.filePath));
            data = in.readAll();
        }
        zip_fileinfo info{};
        const uLong crc = crc32(0L, reinterpret_cast<const Bytef *>(data.constData()), uInt(data.size()));
        const QByteArray name = source.entryName.toUtf8();
        const int large = data.size() >= 0xffffffffLL ? 1 : 0;
        // Bit 11: the name is UTF-8.
        if (zipOpenNewFileInZip4_64(zip, name.constData(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                    Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY,
                                    password.isEmpty() ? nullptr : password.constData(), crc, 0, 1 << 11, large)
            != ZIP_OK)
            return abandon(QStringLiteral("cannot add %1").arg(source.entryName));
        qint64 offset = 0;
        while (offset < data.size()) {
            const int n = int(qMin<qint64>(kChunk, data.size() - offset));
            if (zipWriteInFileInZip(zip, data.constData() + offset, unsigned(n)) != ZIP_OK) {
                zipCloseFileInZip(zip);
                return abandon(QStringLiteral("cannot write %1").arg(source.entryName));
            }
            offset += n;
        }
        if (zipCloseFileInZip(zip) != ZIP_OK)
            return abandon(QStringLiteral("cannot finish %1").arg(source.entryName));
    }
    if (zipClose(zip, nullptr) != ZIP_OK) {
        QFile::remove(partial);
        return fail(error, QStringLiteral("cannot finish %1").arg(zipPath));
    }
    QFile::remove(zipPath);
    if (!QFile::rename(partial, zipPath)) {
        QFile::remove(partial);
        return fail(error, QStringLiteral("cannot move the archive to %1").arg(zipPath));
    }
    return true;
}

std::optional<QList<ZipEntry>> Zip::list(const QString &zipPath, QString *error)
{
    UnzipHandle zip(zipPath);
    if (!zip.file) {
        fail(error, QStringLiteral("%1 is not a zip archive").arg(zipPath));
        return std::nullopt;
    }
    QList<ZipEntry> entries;
    for (int status = unzGoToFirstFile(zip.file); status == UNZ_OK; status = unzGoToNextFile(zip.file)) {
        const auto entry = currentEntry(zip.file);
        if (!entry) {
            fail(error, QStringLiteral("%1 has a damaged directory").arg(zipPath));
            return std::nullopt;
        }
        entries.append(*entry);
    }
    return entries;
}

ZipExtractResult Zip::extract(const QString &zipPath, const QString &targetDir, const ZipExtractOptions &options)
{
    ZipExtractResult result;
    auto failWith = [&](const QString &why) {
        for (const QString &written : std::as_const(result.files))
            QFile::remove(written);
        result.files.clear();
        result.ok = false;
        result.error = why;
        qCWarning(lcFoundation).noquote() << "unzip" << QFileInfo(zipPath).fileName() << "failed:" << why;
        return result;
    };

    UnzipHandle zip(zipPath);
    if (!zip.file)
        return failWith(QStringLiteral("%1 is not a zip archive").arg(QFileInfo(zipPath).fileName()));
    if (!QDir().mkpath(targetDir))
        return failWith(QStringLiteral("cannot create %1").arg(targetDir));
    const QString root = QFileInfo(targetDir).canonicalFilePath();

    qint64 total = 0;
    int count = 0;
    for (int status = unzGoToFirstFile(zip.file); status == UNZ_OK; status = unzGoToNextFile(zip.file)) {
        if (++count > options.maxEntries)
            return failWith(QStringLiteral("too many entries"));
        const auto entry = currentEntry(zip.file);
        if (!entry)
            return failWith(QStringLiteral("damaged archive directory"));
        if (entry->isSymlink)
            return failWith(QStringLiteral("%1 is a link").arg(entry->name));
        if (!isSafeEntryName(entry->name))
            return failWith(QStringLiteral("%1 would land outside the folder").arg(entry->name));
        if (options.accept && !entry->isDirectory && !options.accept(entry->name))
            continue;

        const QString target = QDir::cleanPath(root + QLatin1Char('/') + entry->name);
        if (!isInside(target, root))
            return failWith(QStringLiteral("%1 would land outside the folder").arg(entry->name));
        if (entry->isDirectory) {
            QDir().mkpath(target);
            continue;
        }
        const QString parent = QFileInfo(target).absolutePath();
        QDir().mkpath(parent);
        // A folder already there may be a link that points elsewhere.
        if (!isInside(QFileInfo(parent).canonicalFilePath(), root))
            return failWith(QStringLiteral("%1 would land outside the folder").arg(entry->name));
        if (QFileInfo(target).isSymLink())
            QFile::remove(target);

        QSaveFile out(target);
        if (!out.open(QIODevice::WriteOnly))
            return failWith(QStringLiteral("cannot write %1").arg(target));
        QString why;
        const qint64 limit = qMin(options.maxEntryBytes, options.maxTotalBytes - total);
        const auto written = inflateCurrent(
            zip.file, *entry, options.password, limit,
            [&out](const char *data, int n) { return out.write(data, n) == n; }, &why);
        if (!written) {
            out.cancelWriting();
            return failWith(why);
        }
        if (!out.commit())
            return failWith(QStringLiteral("cannot write %1").arg(target));
        total += *written;
        result.files.append(target);
    }
    result.ok = true;
    return result;
}

std::optional<QByteArray> Zip::readEntry(const QString &zipPath, const QString &entryName,
                                         const QByteArray &password, qint64 maxBytes, QString *error)
{
    UnzipHandle zip(zipPath);
    if (!zip.file) {
        fail(error, QStringLiteral("%1 is not a zip archive").arg(QFileInfo(zipPath).fileName()));
        return std::nullopt;
    }
    for (int status = unzGoToFirstFile(zip.file); status == UNZ_OK; status = unzGoToNextFile(zip.file)) {
        const auto entry = currentEntry(zip.file);
        if (!entry) {
            fail(error, QStringLiteral("damaged archive directory"));
            return std::nullopt;
        }
        if (entry->name != entryName || entry->isDirectory)
            continue;
        if (entry->isSymlink) {
            fail(error, QStringLiteral("%1 is a link").arg(entry->name));
            return std::nullopt;
        }
        QByteArray data;
        const auto read = inflateCurrent(
            zip.file, *entry, password, maxBytes,
            [&data](const char *bytes, int n) {
                data.append(bytes, n);
                return true;
            },
            error);
        if (!read)
            return std::nullopt;
        return data;
    }
    fail(error, QStringLiteral("%1 has no entry %2").arg(QFileInfo(zipPath).fileName(), entryName));
    return std::nullopt;
}

} // namespace platform
