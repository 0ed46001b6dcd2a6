#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace platform {

struct ZipEntry
{
    QString name;             // as stored, with '/' separators
    qint64 compressedSize = 0;
    qint64 uncompressedSize = 0; // what the header claims; extraction never trusts it
    bool isDirectory = false;
    bool isSymlink = false;
    bool isEncrypted = false;
};

// One file to put into an archive: its name inside the archive and either its bytes or the
// path of a file to read them from.
struct ZipSource
{
    QString entryName;
    QByteArray data;
    QString filePath;
};

struct ZipExtractOptions
{
    QByteArray password;                               // empty: entries must be unencrypted
    std::function<bool(const QString &entry)> accept;  // unset: every file entry
    qint64 maxTotalBytes = qint64(2) << 30;            // bytes actually inflated, all entries
    qint64 maxEntryBytes = qint64(1) << 30;            // bytes actually inflated, one entry
    int maxEntries = 100000;
};

struct ZipExtractResult
{
    bool ok = false;
    QString error;
    QStringList files; // absolute paths written, in archive order
};

// Zip archives over minizip. Extraction never lets an entry land outside its target folder:
// absolute names, drive letters, ".." components and symbolic links are refused, and the sizes
// that are actually inflated are capped, so a forged header cannot fill the disk. Each file is
// written through a temporary file and renamed into place; a failed extraction removes what it
// wrote.
class Zip
{
public:
    // Creates (or replaces) the archive atomically. With a password, entries use the
    // traditional zip encryption that the peers of this format read.
    static bool create(const QString &zipPath, const QList<ZipSource> &sources, const QByteArray &password = {},
                       QString *error = nullptr);

    static std::optional<QList<ZipEntry>> list(const QString &zipPath, QString *error = nullptr);

    static ZipExtractResult extract(const QString &zipPath, const QString &targetDir,
                                    const ZipExtractOptions &options = {});

    // One entry's bytes, capped at maxBytes.
    static std::optional<QByteArray> readEntry(const QString &zipPath, const QString &entryName,
                                               const QByteArray &password = {}, qint64 maxBytes = qint64(1) << 30,
                                               QString *error = nullptr);

    // Whether a stored name may be written below a folder: relative, no "..", no drive letter.
    static bool isSafeEntryName(const QString &name);
};

} // namespace platform
