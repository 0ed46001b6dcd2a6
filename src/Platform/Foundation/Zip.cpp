/*
 * Packs sources into zip archives and lists, extracts or reads their entries, using minizip for
 * the container and raw entry access while deflate, checksums and the traditional encryption are
 * done here. On the way out, create reads each source twice, once for checksum and size and once
 * through EntryPacker, then putInPlace swaps the finished archive in. On the way back,
 * currentEntry describes the entry the unzip cursor stands on and inflateCurrent streams it
 * through a sink, to a file for extract or to memory for readEntry. The cursor and the cipher keys
 * are running state, so entries and bytes have to be handled in sequence.
 */
#include "Platform/Foundation/Zip.h"

#include "Platform/Foundation/AtomicFile.h"
#include "Platform/Foundation/Logging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <cerrno>
#include <cstring>
#include <optional>
#include <fcntl.h>
#include <unistd.h>

#include <unzip.h>
#include <zip.h>
#include <zlib.h>

namespace platform {

namespace {

// Also the upper bound of one read, one deflate step and one checksum step, so these counts fit
// the int and uInt that zlib and minizip take.
constexpr int kChunk = 64 * 1024;

QByteArray encodedName(const QString &path)
{
    return QFile::encodeName(path);
}

// Returns false whatever happens, so a bool function can report and leave in one statement; error
// may be null when the caller wants no text.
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
    // A version of 0x031E gives host 3.
    const unsigned host = unsigned(info.version >> 8);
    // External attributes of 0xA1FF0000 give mode 0120777; masked with 0170000 that leaves
    // 0120000, the type of a symbolic link.
    const unsigned mode = unsigned(info.external_fa >> 16);
    return host == 3 && (mode & 0170000) == 0120000;
}

// Owns the open archive for one scope. A failed open leaves file null, which callers test before
// use. It is not copyable because two owners would close the same handle twice.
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
    // The keys start from fixed values and take in the password byte by byte, so one object serves
    // one entry, from its first header byte on.
    explicit ZipCryptoKeys(const QByteArray &password)
    {
        for (char c : password)
            update(quint8(c));
    }
    quint8 decrypt(quint8 c)
    {
        // The keys advance on the plain byte in both directions. Skipping or repeating a byte here
        // would garble everything after it.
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
    // One table step of CRC-32 without the inversions that crc32() applies before and after, which
    // is why crc32() cannot stand in for it.
    static quint32 crcStep(quint32 crc, quint8 b) { return quint32(get_crc_table()[(crc ^ b) & 0xff]) ^ (crc >> 8); }
    quint8 streamByte() const
    {
        // Unsigned all through: a 16-bit value squared would overflow the int it is promoted to.
        const quint32 t = (m_k2 | 2) & 0xffffu;
        // Reads the keys without changing them. With the starting m_k2 of 0x34567890, t is 0x7892,
        // the product ends in 0xABD6 and the stream byte is 0xAB.
        return quint8((t * (t ^ 1u)) >> 8);
    }
    void update(quint8 b)
    {
        // The order matters: each key is fed by the value the one before it has just taken.
        m_k0 = crcStep(m_k0, b);
        m_k1 = (m_k1 + (m_k0 & 0xff)) * 134775813u + 1;
        m_k2 = crcStep(m_k2, quint8(m_k1 >> 24));
    }
    quint32 m_k0 = 0x12345678u, m_k1 = 0x23456789u, m_k2 = 0x34567890u;
};

// An encrypted entry begins with this many enciphered bytes, which belong to the cipher and not to
// the content.
constexpr int kCryptHeaderSize = 12;

// The public description together with minizip's raw fields, since inflateCurrent needs the
// method, flags, checksum and time as stored.
struct EntryInfo
{
    ZipEntry entry;
    unz_file_info64 raw{};
};

// Moves nothing: the caller steps the cursor, and an empty result means the directory record could
// not be read.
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
    // Relies on the backslashes having been replaced above: "docs\" has become "docs/" and counts
    // as a folder.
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
    // With encryption the two causes cannot be told apart. The header holds a single check byte,
    // so about one wrong password in 256 gets past it and shows up later as bad deflate data or a
    // wrong checksum.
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
    // The final 1 asks for raw mode: minizip hands over the stored bytes as they are, leaving
    // decryption, inflating and the checksum to this function.
    if (unzOpenCurrentFile2(file, &method, &level, 1) != UNZ_OK) {
        fail(error, QStringLiteral("cannot open %1 in the archive").arg(entry.name));
        return std::nullopt;
    }
    const bool deflated = info.raw.compression_method == Z_DEFLATED;
    z_stream zs{};
    // Negative window bits mean bare deflate data without a zlib header, as zip stores it. From
    // here to inflateEnd the function leaves its loops by break instead of returning, so both the
    // stream and the entry get closed.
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

    // Counts first, then checks, then writes, so no byte past the limit reaches sink. With a limit
    // of 100000, a first block of 65536 passes and a second one raises total to 131072 and is
    // refused whole. A failure is recorded in why, which the loops below test.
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
            // The header is deciphered along with the data, because the keys have to run through
            // it before the content makes sense.
            for (int i = 0; i < n; ++i)
                data[i] = char(keys->decrypt(quint8(data[i])));
            // The header may be spread over several reads. If the first read brings 5 bytes, all 5
            // are skipped and headerLeft is 7; the next read drops 7 more and the rest is content.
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
                    // Compared once the whole header is in, before any content goes to sink. The
                    // break leaves the read loop.
                    if (lastHeaderByte != want) {
                        why = badData;
                        break;
                    }
                }
            }
        }
        // A read that held nothing but header bytes is not the end of the entry.
        if (n == 0)
            continue;
        if (!deflated) {
            if (!emitPlain(data, n))
                break;
            continue;
        }
        zs.next_in = reinterpret_cast<Bytef *>(data);
        zs.avail_in = uInt(n);
        // One input block can inflate to many output blocks, so this repeats until the input is
        // used up. Bytes after the end of the deflate stream are ignored.
        while (zs.avail_in > 0 && !streamEnded) {
            zs.next_out = reinterpret_cast<Bytef *>(out.data());
            zs.avail_out = uInt(kChunk);
            const int status = inflate(&zs, Z_NO_FLUSH);
            // Z_BUF_ERROR means that no progress was possible with the buffers given, not that the
            // data is bad; the end of the loop deals with it.
            if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) {
                why = badData;
                break;
            }
            const int produced = kChunk - int(zs.avail_out);
            // This break leaves the inner loop only; the test of why after it ends the outer one.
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
        // A stream cut short yields neither output nor an end marker, and is reported as damaged
        // instead of looping on.
        if (status == Z_STREAM_END)
            streamEnded = true;
        else if (produced == 0)
            why = badData;
    }
    if (deflated)
        inflateEnd(&zs);
    unzCloseCurrentFile(file);
    // The checksum covers the plain bytes, so it also catches a wrong password that got past the
    // check byte. headerLeft above zero means an encrypted entry too short to hold its header. An
    // empty entry passes with a checksum of 0.
    if (why.isEmpty() && (headerLeft > 0 || crc != info.raw.crc))
        why = badData;
    if (!why.isEmpty()) {
        fail(error, why);
        return std::nullopt;
    }
    return total;
}

// Deflates and, with a password, enciphers one entry as its bytes come, handing the packed
// bytes on in blocks, so an entry of any size is never held whole. The checksum goes first:
// the enciphered header carries it.
class EntryPacker
{
public:
    using Sink = std::function<bool(const char *, int)>;

    // The entry must already be open in the archive, because with a password the constructor sends
    // the header through the sink. A deflate stream that fails to start is reported by the first
    // add or finish.
    EntryPacker(uLong crc, const QByteArray &password, Sink sink) : m_sink(std::move(sink)), m_out(kChunk, Qt::Uninitialized)
    {
        m_started = deflateInit2(&m_zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, DEF_MEM_LEVEL,
                                 Z_DEFAULT_STRATEGY) == Z_OK;
        if (!password.isEmpty()) {
            m_keys.emplace(password);
            char header[kCryptHeaderSize];
            const QByteArray salt = QUuid::createUuid().toRfc4122();
            // Ten bytes of a fresh UUID make the header differ between entries that share a
            // password and a checksum.
            for (int i = 0; i < kCryptHeaderSize - 2; ++i)
                header[i] = salt.at(i);
            // For a checksum of 0x12345678 byte 10 is 0x34 and byte 11 is 0x12; the latter is what
            // inflateCurrent compares.
            header[10] = char(crc >> 16);
            header[11] = char(crc >> 24);
            m_ok = send(header, kCryptHeaderSize);
        }
    }
    ~EntryPacker()
    {
        if (m_started)
            deflateEnd(&m_zs);
    }
    EntryPacker(const EntryPacker &) = delete;
    EntryPacker &operator=(const EntryPacker &) = delete;

    // Adding no bytes is allowed and changes nothing. Once a block fails, later calls return false
    // without doing any work.
    bool add(const char *data, qint64 size)
    {
        while (m_ok && size > 0) {
            const uInt n = uInt(qMin<qint64>(size, kChunk));
            m_ok = pump(data, n, Z_NO_FLUSH);
            data += n;
            size -= n;
        }
        return m_ok;
    }
    // Needed once after the last add, for an empty entry too: it writes the end of the deflate
    // stream, without which the entry does not inflate.
    bool finish() { return m_ok && pump(nullptr, 0, Z_FINISH); }

private:
    bool pump(const char *data, uInt size, int flush)
    {
        if (!m_started)
            return false;
        m_zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data));
        m_zs.avail_in = size;
        for (;;) {
            m_zs.next_out = reinterpret_cast<Bytef *>(m_out.data());
            m_zs.avail_out = uInt(kChunk);
            const int status = deflate(&m_zs, flush);
            // Z_BUF_ERROR is let through. It comes when the previous round filled the output
            // exactly and nothing is left; the round then produces 0 bytes and the test below ends
            // the loop.
            if (status == Z_STREAM_ERROR)
                return false;
            const int produced = kChunk - int(m_zs.avail_out);
            if (produced > 0 && !send(m_out.data(), produced))
                return false;
            // Without a flush the block is done when the input is used up and the output has room
            // to spare; a full output buffer may mean deflate holds more. When finishing, only the
            // end of the stream counts.
            if (flush == Z_FINISH ? status == Z_STREAM_END : m_zs.avail_in == 0 && m_zs.avail_out > 0)
                return true;
        }
    }
    // Enciphers in place, so data must be a buffer of the packer's own, not the caller's input.
    // Each block may be sent once, as the keys move on with it.
    bool send(char *data, int size)
    {
        if (m_keys) {
            for (int i = 0; i < size; ++i)
                data[i] = char(m_keys->encrypt(quint8(data[i])));
        }
        return m_sink(data, size);
    }

    Sink m_sink;
    QByteArray m_out;
    z_stream m_zs{};
    std::optional<ZipCryptoKeys> m_keys;
    bool m_started = false;
    bool m_ok = true;
};

// The bytes of a source in blocks: its own, or its file's as they are read.
bool readSource(const ZipSource &source, QFile *file, const std::function<bool(const char *, qint64)> &block)
{
    // Memory data comes as a single block of any size, even 0, so the callbacks cut it up
    // themselves before calling crc32.
    if (!file)
        return block(source.data.constData(), source.data.size());
    // create reads the same open file twice, and the second pass has to start from the beginning
    // again.
    if (!file->seek(0))
        return false;
    QByteArray buffer(kChunk, Qt::Uninitialized);
    for (;;) {
        const qint64 n = file->read(buffer.data(), kChunk);
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        if (!block(buffer.constData(), n))
            return false;
    }
}

// The finished archive takes the old one's place only once it is on disk and reads as an
// archive; rename() replaces the old one in one step, so there is never none.
bool putInPlace(const QString &partial, const QString &zipPath, QString *error)
{
    // fsync works on the file and not on the descriptor that wrote it, so opening the closed
    // archive again is enough.
    const int fd = ::open(encodedName(partial).constData(), O_RDONLY | O_CLOEXEC);
    const bool synced = fd >= 0 && ::fsync(fd) == 0;
    if (fd >= 0)
        ::close(fd);
    if (!synced)
        return fail(error, QStringLiteral("cannot write %1: %2").arg(zipPath, QString::fromLocal8Bit(std::strerror(errno))));
    // The temporary handle is closed as soon as the condition is evaluated, before the rename.
    if (!UnzipHandle(partial).file)
        return fail(error, QStringLiteral("cannot write %1: the archive does not read back").arg(zipPath));
    if (::rename(encodedName(partial).constData(), encodedName(zipPath).constData()) != 0)
        return fail(error, QStringLiteral("cannot move the archive to %1: %2")
                               .arg(zipPath, QString::fromLocal8Bit(std::strerror(errno))));
    // Syncing the folder makes the rename itself last through a power loss. A failure here is not
    // reported, since the new archive is already in place.
    const int folder = ::open(encodedName(QFileInfo(zipPath).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        (void)::fsync(folder);
        ::close(folder);
    }
    return true;
}

// Compares text, so both paths must be clean and absolute. The added slash keeps "/data/out2" from
// counting as inside "/data/out".
bool isInside(const QString &path, const QString &root)
{
    return path == root || path.startsWith(root + QLatin1Char('/'));
}

} // namespace

// Applied both to names being packed and to names being extracted, so create refuses what extract
// would refuse by name.
bool Zip::isSafeEntryName(const QString &rawName)
{
    const QString name = QString(rawName).replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QChar(0)))
        return false;
    // Refuses drive prefixes such as "C:file".
    if (name.size() >= 2 && name.at(1) == QLatin1Char(':'))
        return false;
    const QStringList parts = name.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return false;
    // Compares whole parts: "a..b" is accepted, while "a/../b" is refused even though it would
    // stay in the folder.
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
    // Clears what an interrupted run may have left under this name.
    QFile::remove(partial);
    zipFile zip = zipOpen64(encodedName(partial).constData(), APPEND_STATUS_CREATE);
    if (!zip)
        return fail(error, QStringLiteral("cannot create %1").arg(zipPath));

    // For failures while the archive is open: it closes the handle, drops the partial file and
    // leaves an existing zipPath alone. It must not be used after zipClose below, which ends the
    // handle whatever it returns.
    auto abandon = [&](const QString &why) {
        zipClose(zip, nullptr);
        QFile::remove(partial);
        return fail(error, why);
    };

    for (const ZipSource &source : sources) {
        if (!isSafeEntryName(source.entryName))
            return abandon(QStringLiteral("refusing the entry name %1").arg(source.entryName));
        std::optional<QFile> in;
        // A file path takes precedence; the source's own data is used when the path is empty.
        if (!source.filePath.isEmpty()) {
            in.emplace(source.filePath);
            if (!in->open(QIODevice::ReadOnly))
                return abandon(QStringLiteral("cannot read %1").arg(source.filePath));
        }
        QFile *file = in ? &*in : nullptr;
        // A first pass for the checksum and the size, a second to pack: neither holds the file.
        uLong crc = crc32(0L, nullptr, 0);
        qint64 size = 0;
        const auto sum = [&crc, &size](const char *data, qint64 n) {
            for (qint64 at = 0; at < n; at += kChunk) {
                const uInt part = uInt(qMin<qint64>(kChunk, n - at));
                crc = crc32(crc, reinterpret_cast<const Bytef *>(data + at), part);
            }
            size += n;
            return true;
        };
        if (!readSource(source, file, sum))
            return abandon(QStringLiteral("cannot read %1").arg(source.filePath));
        zip_fileinfo info{};
        const QByteArray name = source.entryName.toUtf8();
        // Sizes of 0xffffffff and up do not fit the 32-bit fields, where that value is a marker,
        // so they need the zip64 form. It has to be chosen before packing, hence from the plain
        // size.
        const int large = size >= 0xffffffffLL ? 1 : 0;
        // Bit 11: the name is UTF-8; bit 0: enciphered.
        const uLong flags = (1u << 11) | (password.isEmpty() ? 0u : 1u);
        // The 1 before -MAX_WBITS selects raw mode: minizip stores the packed bytes untouched and
        // takes the size and checksum when the entry is closed. No password goes to it because
        // EntryPacker does the enciphering.
        if (zipOpenNewFileInZip4_64(zip, name.constData(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                    Z_DEFAULT_COMPRESSION, 1, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0,
                                    0, flags, large)
            != ZIP_OK)
            return abandon(QStringLiteral("cannot add %1").arg(source.entryName));
        // Tells a failed write to the archive from a failed deflate, as both make the packer
        // return false. It is declared before the packer, whose constructor may already write.
        bool written = true;
        EntryPacker packer(crc, password, [&zip, &written](const char *data, int n) {
            written = zipWriteInFileInZip(zip, data, unsigned(n)) == ZIP_OK;
            return written;
        });
        // The second pass is summed as well, because the enciphered header already carries the
        // first checksum. A file altered between the passes would otherwise be stored with a size
        // or checksum that does not match.
        uLong packedCrc = crc32(0L, nullptr, 0);
        qint64 packedSize = 0;
        bool packFailed = false;
        const auto pack = [&](const char *data, qint64 n) {
            for (qint64 at = 0; at < n; at += kChunk) {
                const uInt part = uInt(qMin<qint64>(kChunk, n - at));
                packedCrc = crc32(packedCrc, reinterpret_cast<const Bytef *>(data + at), part);
            }
            packedSize += n;
            packFailed = !packer.add(data, n);
            return !packFailed;
        };
        const bool read = readSource(source, file, pack);
        const bool finished = read && packer.finish();
        if (!finished || packedCrc != crc || packedSize != size) {
            zipCloseFileInZipRaw64(zip, ZPOS64_T(size), crc);
            // The order finds the first cause: a failed write also makes the packer and then
            // readSource fail, so read alone does not prove that the source was unreadable.
            if (!written)
                return abandon(QStringLiteral("cannot write %1").arg(source.entryName));
            if (!read && !packFailed)
                return abandon(QStringLiteral("cannot read %1").arg(source.filePath));
            if (!finished)
                return abandon(QStringLiteral("cannot pack %1").arg(source.entryName));
            return abandon(QStringLiteral("%1 changed while it was packed").arg(source.filePath));
        }
        if (zipCloseFileInZipRaw64(zip, ZPOS64_T(size), crc) != ZIP_OK)
            return abandon(QStringLiteral("cannot finish %1").arg(source.entryName));
    }
    if (zipClose(zip, nullptr) != ZIP_OK) {
        QFile::remove(partial);
        return fail(error, QStringLiteral("cannot finish %1").arg(zipPath));
    }
    if (!putInPlace(partial, zipPath, error)) {
        QFile::remove(partial);
        return false;
    }
    return true;
}

// An empty result means failure, while an archive without entries gives an empty list. Entries are
// listed as they stand, including folders, links and names that extract refuses.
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
    // Undoes the files finished so far, so a failed extraction reports none. Folders made on the
    // way stay.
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
    // Resolved after mkpath, because a path that does not exist has no canonical form. The parent
    // folders below are compared in the same resolved form.
    const QString root = QFileInfo(targetDir).canonicalFilePath();

    qint64 total = 0;
    int count = 0;
    for (int status = unzGoToFirstFile(zip.file); status == UNZ_OK; status = unzGoToNextFile(zip.file)) {
        // Folders and entries that accept turns down count as well: with maxEntries at 2, the
        // third entry of any kind ends the extraction.
        if (++count > options.maxEntries)
            return failWith(QStringLiteral("too many entries"));
        const auto info = currentEntry(zip.file);
        if (!info)
            return failWith(QStringLiteral("damaged archive directory"));
        const ZipEntry *entry = &info->entry;
        // Checked before accept is asked, so a link fails the whole extraction even if the caller
        // did not want that entry.
        if (entry->isSymlink)
            return failWith(QStringLiteral("%1 is a link").arg(entry->name));
        if (!isSafeEntryName(entry->name))
            return failWith(QStringLiteral("%1 would land outside the folder").arg(entry->name));
        // Without an accept function every file is taken. Folders are not put to it and are
        // created regardless.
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
        // The parent has to exist before its canonical path can be compared with root.
        QDir().mkpath(parent);
        // A folder already there may be a link that points elsewhere.
        if (!isInside(QFileInfo(parent).canonicalFilePath(), root))
            return failWith(QStringLiteral("%1 would land outside the folder").arg(entry->name));
        // Removes the link itself, not the file it points to.
        if (QFileInfo(target).isSymLink())
            QFile::remove(target);

        AtomicFileWriter out(target);
        if (!out.open())
            return failWith(QStringLiteral("cannot write %1").arg(target));
        QString why;
        // The entry gets its own limit or what is left of the total, whichever is less: with 100
        // per entry, 250 in all and 200 used, it may hold 50 bytes. The limit is enforced on bytes
        // really inflated, not on the size the archive states.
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
        // Counted and listed after the commit, so failWith removes finished files and the one in
        // progress is left to cancel.
        total += *written;
        result.files.append(target);
    }
    result.ok = true;
    return result;
}

// Searches the directory in order and takes the first file of that name. entryName needs forward
// slashes, since currentEntry has turned backslashes into them. The content is held in memory, at
// most maxBytes of it.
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
        // inflateCurrent has already filled in error; bytes collected before the failure are
        // dropped, not returned.
        if (!read)
            return std::nullopt;
        return data;
    }
    fail(error, QStringLiteral("%1 has no entry %2").arg(QFileInfo(zipPath).fileName(), entryName));
    return std::nullopt;
}

} // namespace platform
