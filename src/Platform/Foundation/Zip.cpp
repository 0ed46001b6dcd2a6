#include "Platform/Foundation/Zip.h"

#include "Platform/Foundation/AtomicFile.h"
#include "Platform/Foundation/Logging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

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

// The traditional zip encryption (the "ZipCrypto" of the format's note). The system's minizip
// is built without it, so both directions are done here over raw entries.
class ZipCryptoKeys
{
public:
    explicit ZipCryptoKeys(const QByteArray &password)
    {
        for (char c : password)
            update(quint8(c));
    }
    quint8 decrypt(quint8 c)
    {
        const quint8 plain = c ^ streamByte();
        update(plain);
        return plain;
    }
    quint8 encrypt(quint8 plain)
    {
        const quint8 c = plain ^ streamByte();
        update(plain);
        return c;
    }

private:
    static quint32 crcStep(quint32 crc, quint8 b) { return quint32(get_crc_table()[(crc ^ b) & 0xff]) ^ (crc >> 8); }
    quint8 streamByte() const
    {
        // Unsigned all through: a 16-bit value squared would overflow the int it is promoted to.
        const quint32 t = (m_k2 | 2) & 0xffffu;
        return quint8((t * (t ^ 1u)) >> 8);
    }
    void update(quint8 b)
    {
        m_k0 = crcStep(m_k0, b);
        m_k1 = (m_k1 + (m_k0 & 0xff)) * 134775813u + 1;
        m_k2 = crcStep(m_k2, quint8(m_k1 >> 24));
    }
    quint32 m_k0 = 0x12345678u, m_k1 = 0x23456789u, m_k2 = 0x34567890u;
};

constexpr int kCryptHeaderSize = 12;

struct EntryInfo
{
    ZipEntry entry;
    unz_file_info64 raw{};
};

std::optional<EntryInfo> currentEntry(unzFile file)
{
    EntryInfo out;
    char name[4096];
    if (unzGetCurrentFileInfo64(file, &out.raw, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK)
        return std::nullopt;
    ZipEntry &entry = out.entry;
    // Names are UTF-8 when the archive says so (bit 11) and in practice also when it does not.
    entry.name = QString::fromUtf8(name).replace(QLatin1Char('\\'), QLatin1Char('/'));
    entry.compressedSize = qint64(out.raw.compressed_size);
    entry.uncompressedSize = qint64(out.raw.uncompressed_size);
    entry.isDirectory = entry.name.endsWith(QLatin1Char('/'));
    entry.isSymlink = entryIsSymlink(out.raw);
    entry.isEncrypted = (out.raw.flag & 1) != 0;
    return out;
}

// Streams the current entry into sink, stopping past limit; checks the checksum itself.
// Answers the bytes inflated or an error.
std::optional<qint64> inflateCurrent(unzFile file, const EntryInfo &info, const QByteArray &password, qint64 limit,
                                     const std::function<bool(const char *, int)> &sink, QString *error)
{
    const ZipEntry &entry = info.entry;
    const QString badData = entry.isEncrypted ? QStringLiteral("%1: wrong password or damaged data").arg(entry.name)
                                              : QStringLiteral("%1: damaged data").arg(entry.name);
    if (entry.isEncrypted && password.isEmpty()) {
        fail(error, QStringLiteral("%1 is encrypted and no password was given").arg(entry.name));
        return std::nullopt;
    }
    if (info.raw.compression_method != 0 && info.raw.compression_method != Z_DEFLATED) {
        fail(error, QStringLiteral("%1: unsupported compression method %2").arg(entry.name).arg(info.raw.compression_method));
        return std::nullopt;
    }
    int method = 0, level = 0;
    if (unzOpenCurrentFile2(file, &method, &level, 1) != UNZ_OK) {
        fail(error, QStringLiteral("cannot open %1 in the archive").arg(entry.name));
        return std::nullopt;
    }
    const bool deflated = info.raw.compression_method == Z_DEFLATED;
    z_stream zs{};
    if (deflated && inflateInit2(&zs, -MAX_WBITS) != Z_OK) {
        unzCloseCurrentFile(file);
        fail(error, QStringLiteral("%1: cannot start inflating").arg(entry.name));
        return std::nullopt;
    }
    std::optional<ZipCryptoKeys> keys;
    if (entry.isEncrypted)
        keys.emplace(password);
    int headerLeft = entry.isEncrypted ? kCryptHeaderSize : 0;
    quint8 lastHeaderByte = 0;

    QByteArray in(kChunk, Qt::Uninitialized);
    QByteArray out(kChunk, Qt::Uninitialized);
    qint64 total = 0;
    uLong crc = crc32(0L, nullptr, 0);
    bool streamEnded = !deflated;
    QString why;

    auto emitPlain = [&](const char *data, int n) {
        total += n;
        if (total > limit) {
            why = QStringLiteral("%1: more data than the archive may hold").arg(entry.name);
            return false;
        }
        crc = crc32(crc, reinterpret_cast<const Bytef *>(data), uInt(n));
        if (!sink(data, n)) {
            why = QStringLiteral("%1: cannot write the extracted data").arg(entry.name);
            return false;
        }
        return true;
    };

    for (;;) {
        int n = unzReadCurrentFile(file, in.data(), kChunk);
        if (n < 0) {
            why = badData;
            break;
        }
        if (n == 0)
            break;
        char *data = in.data();
        if (keys) {
            for (int i = 0; i < n; ++i)
                data[i] = char(keys->decrypt(quint8(data[i])));
            const int skip = qMin(headerLeft, n);
            if (skip > 0) {
                lastHeaderByte = quint8(data[skip - 1]);
                headerLeft -= skip;
                data += skip;
                n -= skip;
                if (headerLeft == 0) {
                    // The check byte is the checksum's top byte, or the time's when sizes
                    // follow the data (bit 3).
                    const quint8 want = (info.raw.flag & 8) ? quint8(info.raw.dosDate >> 8) : quint8(info.raw.crc >> 24);
                    if (lastHeaderByte != want) {
                        why = badData;
                        break;
                    }
                }
            }
        }
        if (n == 0)
            continue;
        if (!deflated) {
            if (!emitPlain(data, n))
                break;
            continue;
        }
        zs.next_in = reinterpret_cast<Bytef *>(data);
        zs.avail_in = uInt(n);
        while (zs.avail_in > 0 && !streamEnded) {
            zs.next_out = reinterpret_cast<Bytef *>(out.data());
            zs.avail_out = uInt(kChunk);
            const int status = inflate(&zs, Z_NO_FLUSH);
            if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) {
                why = badData;
                break;
            }
            const int produced = kChunk - int(zs.avail_out);
            if (produced > 0 && !emitPlain(out.constData(), produced))
                break;
            if (status == Z_STREAM_END)
                streamEnded = true;
            else if (status == Z_BUF_ERROR && produced == 0)
                break;
        }
        if (!why.isEmpty())
            break;
    }
    // Drain what inflate still holds once the input is used up.
    while (why.isEmpty() && deflated && !streamEnded) {
        zs.next_in = nullptr;
        zs.avail_in = 0;
        zs.next_out = reinterpret_cast<Bytef *>(out.data());
        zs.avail_out = uInt(kChunk);
        const int status = inflate(&zs, Z_FINISH);
        const int produced = kChunk - int(zs.avail_out);
        if (produced > 0 && !emitPlain(out.constData(), produced))
            break;
        if (status == Z_STREAM_END)
            streamEnded = true;
        else if (produced == 0)
            why = badData;
    }
    if (deflated)
        inflateEnd(&zs);
    unzCloseCurrentFile(file);
    if (why.isEmpty() && (headerLeft > 0 || crc != info.raw.crc))
        why = badData;
    if (!why.isEmpty()) {
        fail(error, why);
        return std::nullopt;
    }
    return total;
}

// Deflates and, with a password, enciphers one entry, so it can be stored raw.
QByteArray packEntry(const QByteArray &data, uLong crc, const QByteArray &password)
{
    QByteArray packed;
    z_stream zs{};
    deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY);
    packed.resize(qsizetype(deflateBound(&zs, uLong(data.size()))) + kCryptHeaderSize);
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    zs.avail_in = uInt(data.size());
    zs.next_out = reinterpret_cast<Bytef *>(packed.data() + kCryptHeaderSize);
    zs.avail_out = uInt(packed.size() - kCryptHeaderSize);
    deflate(&zs, Z_FINISH);
    packed.resize(kCryptHeaderSize + qsizetype(zs.total_out));
    deflateEnd(&zs);
    if (password.isEmpty())
        return packed.mid(kCryptHeaderSize);

    ZipCryptoKeys keys(password);
    const QByteArray salt = QUuid::createUuid().toRfc4122();
    for (int i = 0; i < kCryptHeaderSize - 2; ++i)
        packed[i] = salt.at(i);
    packed[10] = char(crc >> 16);
    packed[11] = char(crc >> 24);
    for (qsizetype i = 0; i < packed.size(); ++i)
        packed[i] = char(keys.encrypt(quint8(packed.at(i))));
    return packed;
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
        const QByteArray packed = packEntry(data, crc, password);
        const QByteArray name = source.entryName.toUtf8();
        const int large = data.size() >= 0xffffffffLL ? 1 : 0;
        // Bit 11: the name is UTF-8; bit 0: enciphered.
        const uLong flags = (1u << 11) | (password.isEmpty() ? 0u : 1u);
        if (zipOpenNewFileInZip4_64(zip, name.constData(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                    Z_DEFAULT_COMPRESSION, 1, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0,
                                    0, flags, large)
            != ZIP_OK)
            return abandon(QStringLiteral("cannot add %1").arg(source.entryName));
        qint64 offset = 0;
        while (offset < packed.size()) {
            const int n = int(qMin<qint64>(kChunk, packed.size() - offset));
            if (zipWriteInFileInZip(zip, packed.constData() + offset, unsigned(n)) != ZIP_OK) {
                zipCloseFileInZipRaw64(zip, ZPOS64_T(data.size()), crc);
                return abandon(QStringLiteral("cannot write %1").arg(source.entryName));
            }
            offset += n;
        }
        if (zipCloseFileInZipRaw64(zip, ZPOS64_T(data.size()), crc) != ZIP_OK)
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
        entries.append(entry->entry);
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
        const auto info = currentEntry(zip.file);
        if (!info)
            return failWith(QStringLiteral("damaged archive directory"));
        const ZipEntry *entry = &info->entry;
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

        AtomicFileWriter out(target);
        if (!out.open())
            return failWith(QStringLiteral("cannot write %1").arg(target));
        QString why;
        const qint64 limit = qMin(options.maxEntryBytes, options.maxTotalBytes - total);
        const auto written = inflateCurrent(
            zip.file, *info, options.password, limit,
            [&out](const char *data, int n) { return out.write(data, n); }, &why);
        if (!written) {
            out.cancel();
            return failWith(why.isEmpty() ? out.errorString() : why);
        }
        if (const WriteResult committed = out.commit(); !committed)
            return failWith(committed.error());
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
        const auto info = currentEntry(zip.file);
        if (!info) {
            fail(error, QStringLiteral("damaged archive directory"));
            return std::nullopt;
        }
        const ZipEntry *entry = &info->entry;
        if (entry->name != entryName || entry->isDirectory)
            continue;
        if (entry->isSymlink) {
            fail(error, QStringLiteral("%1 is a link").arg(entry->name));
            return std::nullopt;
        }
        QByteArray data;
        const auto read = inflateCurrent(
            zip.file, *info, password, maxBytes,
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
