#include "support/PendariTest.h"

#include "Platform/Foundation/AtomicFile.h"
#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/Foundation/Paths.h"

#include "support/CategoryLog.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

using platform::AtomicFileWriter;
using platform::WriteResult;

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray pattern(qsizetype size, char seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(seed + i % 61);
    return bytes;
}

// The ways user data reaches a file: whole bytes, a stream of chunks, a device, an archive.
struct Writer
{
    const char *name;
    std::function<WriteResult(const QString &path, const QByteArray &data)> write;
    std::function<QByteArray(const QString &path)> read = readAll;
};

const Writer kWriters[] = {
    {"whole bytes", [](const QString &path, const QByteArray &data) { return platform::writeFileAtomically(path, data); }},
    {"a stream of chunks",
     [](const QString &path, const QByteArray &data) {
         AtomicFileWriter writer(path);
         if (WriteResult opened = writer.open(); !opened)
             return opened;
         for (qsizetype at = 0; at < data.size(); at += 4096) {
             if (!writer.write(data.mid(at, 4096)))
                 break; // the failure is commit's answer
         }
         return writer.commit();
     }},
    {"a device",
     [](const QString &path, const QByteArray &data) {
         AtomicFileWriter writer(path);
         if (WriteResult opened = writer.open(); !opened)
             return opened;
         QIODevice *device = writer.device();
         for (qsizetype at = 0; at < data.size(); at += 1000) {
             const QByteArray chunk = data.mid(at, 1000);
             if (device->write(chunk) != chunk.size())
                 break; // the failure is commit's answer
         }
         return writer.commit();
     }},
    {"an archive",
     [](const QString &path, const QByteArray &data) {
         QString error;
         return platform::KeyedArchiver::archiveRootObject(QVariantMap{{"bytes", data}}, path, &error)
                    ? WriteResult::success()
                    : WriteResult::failure(error);
     },
     [](const QString &path) {
         const auto archive = platform::KeyedArchiver::unarchiveObjectWithFile(path);
         return archive ? archive->toMap().value("bytes").toByteArray() : QByteArray();
     }},
};

} // namespace

class AtomicFileTest : public PendariTest
{
protected:
    QString file(const QString &name) const { return QDir(platform::Paths::documents()).filePath(name); }
};

// A full disk (here: a file size limit) fails the write at whatever point it strikes, for a
// small write that fails only at the final flush as for a large one that fails half way; the
// old file stays whole, the failure is reported, and nothing is left beside it.
TEST_F(AtomicFileTest, AFullDiskKeepsTheOldFileWholeAndReportsTheFailure)
{
    for (const Writer &writer : kWriters) {
        for (const qsizetype size : {qsizetype(1'000), qsizetype(1'000'000)}) {
            SCOPED_TRACE(std::string(writer.name) + ", " + std::to_string(size) + " bytes");
            const QString path = file(QStringLiteral("kept%1-%2/file.bin").arg(&writer - kWriters).arg(size));
            ASSERT_TRUE(writer.write(path, pattern(400, 'a')).ok());
            ASSERT_EQ(writer.read(path), pattern(400, 'a'));
            const QByteArray old = readAll(path);
            WriteResult result = WriteResult::success();
            {
                testing_support::CategoryLog log("pendari.foundation");
                testing_support::FileSizeLimit limit(qMin<rlim_t>(size / 2, 700));
                ASSERT_TRUE(limit.isActive());
                result = writer.write(path, pattern(size, 'b'));
            }
            EXPECT_FALSE(result.ok());
            EXPECT_FALSE(result.error().isEmpty());
            EXPECT_EQ(readAll(path), old) << "the old file is whole";
            EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden).size(), 1)
                << "no partial file is left beside it";

            ASSERT_TRUE(writer.write(path, pattern(size, 'c')).ok()) << "with room again";
            EXPECT_EQ(writer.read(path), pattern(size, 'c'));
        }
    }
}

TEST_F(AtomicFileTest, WritesMakeTheFolderAndKeepOrNarrowPermissions)
{
    const QString path = file(QStringLiteral("a/b/c.txt"));
    ASSERT_TRUE(platform::writeFileAtomically(path, "one").ok());
    EXPECT_EQ(readAll(path), QByteArray("one"));
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
    ASSERT_TRUE(platform::writeFileAtomically(path, "").ok());
    EXPECT_EQ(QFileInfo(path).size(), 0) << "an empty write is a write";
    EXPECT_TRUE(QFileInfo(path).permissions() & QFileDevice::ReadGroup) << "the old file's permissions are kept";
    ASSERT_TRUE(platform::writeFileAtomically(path, "two", QFileDevice::ReadOwner | QFileDevice::WriteOwner).ok());
    EXPECT_FALSE(QFileInfo(path).permissions() & QFileDevice::ReadGroup);
    EXPECT_EQ(readAll(path), QByteArray("two"));
}

TEST_F(AtomicFileTest, AWriteThatCannotStartOrIsCancelledLeavesTheOldFile)
{
    testing_support::CategoryLog log("pendari.foundation");
    const QString blocker = file(QStringLiteral("plain"));
    ASSERT_TRUE(platform::writeFileAtomically(blocker, "a file, not a folder").ok());
    const WriteResult underAFile = platform::writeFileAtomically(blocker + QStringLiteral("/inside.txt"), "x");
    EXPECT_FALSE(underAFile.ok());
    EXPECT_TRUE(underAFile.error().contains(QStringLiteral("inside.txt"))) << underAFile.error().toStdString();
    EXPECT_FALSE(platform::writeFileAtomically(QString(), "x").ok());

    {
        AtomicFileWriter writer(blocker);
        ASSERT_TRUE(writer.open().ok());
        ASSERT_TRUE(writer.write(QByteArray("partial")));
        writer.cancel();
        EXPECT_FALSE(writer.commit().ok()) << "nothing to commit after a cancel";
    }
    {
        AtomicFileWriter dropped(blocker);
        ASSERT_TRUE(dropped.open().ok());
        ASSERT_TRUE(dropped.write(QByteArray("dropped")));
    } // never committed
    EXPECT_EQ(readAll(blocker), QByteArray("a file, not a folder"));
    EXPECT_EQ(QDir(QFileInfo(blocker).absolutePath()).entryList({QStringLiteral("plain*")}, QDir::Files | QDir::Hidden).size(), 1);
}
