/*
 * Checks that zip archives, plain and enciphered, can be written, listed and read back, and that
 * failures leave nothing behind. The tests build an archive in the home folder or take a fixture,
 * run an operation on it, and then read entries back or look for files below the target folder.
 * Extraction has to be all or nothing: a refused entry, a wrong password or an exceeded limit must
 * leave the target without files.
 */
#include "support/PendariTest.h"
#include "support/FileSizeLimit.h"
#include "support/TestZip.h"

#include "Platform/Foundation/Zip.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

using platform::Zip;
using platform::ZipExtractOptions;

using testing_support::RawEntry;
using testing_support::filesBelow;
using testing_support::writeRawZip;

// Bytes deflate cannot shrink.
QByteArray noise(qsizetype size)
{
    // Whole 32-bit words are filled, hence the four spare bytes: for size 5 the buffer has 9, two
    // words fill 8 of them and truncate leaves 5. The fixed seed gives the same bytes on each run.
    QByteArray bytes(size + 4, Qt::Uninitialized);
    QRandomGenerator random(127);
    random.fillRange(reinterpret_cast<quint32 *>(bytes.data()), size / 4 + 1);
    bytes.truncate(size);
    return bytes;
}

class ZipTest : public PendariTest
{
protected:
    QString path(const QString &name) const { return QDir(home()).filePath(name); }
};

TEST_F(ZipTest, CreatesListsAndExtractsWithAndWithoutPassword)
{
    QFile source(path("doc.kml"));
    ASSERT_TRUE(source.open(QIODevice::WriteOnly));
    source.write("<kml/>");
    source.close();

    for (const QByteArray &password : {QByteArray(), QByteArray("s3cret")}) {
        const QString zip = path(password.isEmpty() ? "plain.zip" : "locked.zip");
        QString error;
        // An entry has a name, then either its bytes or the path of a file to read them from. With
        // neither, as for empty.txt, it becomes an empty file.
        ASSERT_TRUE(Zip::create(zip,
                                {{"doc.kml", {}, source.fileName()},
                                 {"files/照片.jpg", QByteArray(100000, 'x'), {}},
                                 {"empty.txt", {}, {}}},
                                password, &error))
            << error.toStdString();
        EXPECT_FALSE(QFile::exists(zip + ".partial"));

        const auto entries = Zip::list(zip);
        ASSERT_TRUE(entries.has_value());
        ASSERT_EQ(entries->size(), 3);
        EXPECT_EQ(entries->at(1).name, QStringLiteral("files/照片.jpg"));
        EXPECT_EQ(entries->at(1).uncompressedSize, 100000);
        EXPECT_EQ(entries->at(1).isEncrypted, !password.isEmpty());

        const QString out = path(password.isEmpty() ? "out-plain" : "out-locked");
        ZipExtractOptions options;
        options.password = password;
        const auto result = Zip::extract(zip, out, options);
        ASSERT_TRUE(result.ok) << result.error.toStdString();
        EXPECT_EQ(filesBelow(out), QStringList({"doc.kml", "empty.txt", "files/照片.jpg"}));
        // The fallback "?" differs from the expected content, so a failed read shows up as a
        // mismatch.
        EXPECT_EQ(Zip::readEntry(zip, "doc.kml", password).value_or("?"), QByteArray("<kml/>"));
    }
}

// A file entry is read and packed in blocks; what is stored is still one deflate stream of the
// whole file (the stream zlib makes of it in one call), enciphered or not, and reads back.
TEST_F(ZipTest, AFileEntryIsPackedInBlocksAsOneStream)
{
    QByteArray data;
    // Adds numbers as text until there are at least 3 << 20 = 3145728 bytes.
    for (int i = 0; data.size() < (3 << 20); ++i)
        data += QByteArray::number(qint64(i) * 7919 % 100003) + (i % 3 ? ' ' : '\n');
    data += noise(200000); // poorly compressible too
    QFile source(path("big.kml"));
    ASSERT_TRUE(source.open(QIODevice::WriteOnly));
    source.write(data);
    source.close();

    const QString zip = path("big.zip");
    ASSERT_TRUE(Zip::create(zip, {{"doc.kml", {}, source.fileName()}}));
    const auto entries = Zip::list(zip);
    ASSERT_TRUE(entries && entries->size() == 1);
    QFile archive(zip);
    ASSERT_TRUE(archive.open(QIODevice::ReadOnly));
    const QByteArray bytes = archive.readAll();
    // The local header: 30 bytes, then the name and the extra field, then the data.
    const auto le16 = [&bytes](int at) { return int(quint8(bytes[at])) | int(quint8(bytes[at + 1])) << 8; };
    // Offsets 26 and 28 hold the lengths of the name and the extra field. The name doc.kml has 7
    // bytes, so without an extra field the data would begin at 37.
    const QByteArray stored = bytes.mid(30 + le16(26) + le16(28), entries->first().compressedSize);
    // qCompress: a 4-byte size, the 2-byte zlib header, the raw stream, a 4-byte checksum.
    const QByteArray oneCall = qCompress(data, -1);
    // Skips 4 + 2 bytes in front and drops 4 at the end, 10 in all. The comparison stands inside
    // EXPECT_TRUE so that a failure does not print megabytes of data.
    EXPECT_TRUE(stored == oneCall.mid(6, oneCall.size() - 10));
    EXPECT_TRUE(Zip::readEntry(zip, "doc.kml").value_or(QByteArray()) == data);

    ASSERT_TRUE(Zip::create(zip, {{"doc.kml", {}, source.fileName()}}, "s3cret"));
    EXPECT_TRUE(Zip::readEntry(zip, "doc.kml", "s3cret").value_or(QByteArray()) == data);
}

// A full disk (a file size limit) half way through the archive: the old archive is whole and
// no partial file is left.
TEST_F(ZipTest, AnArchiveCutShortLeavesTheOldOne)
{
    const QString zip = path("kept.zip");
    ASSERT_TRUE(Zip::create(zip, {{"old.txt", QByteArray("old"), {}}}));
    QFile file(zip);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray old = file.readAll();
    file.close();
    QString error;
    bool created = true;
    {
        // The entry's 2 MiB cannot shrink and the limit is 1 MiB, so writing fails part of the way
        // through.
        testing_support::FileSizeLimit limit(1 << 20);
        ASSERT_TRUE(limit.isActive());
        created = Zip::create(zip, {{"noise.bin", noise(2 << 20), {}}}, {}, &error);
    }
    EXPECT_FALSE(created);
    EXPECT_FALSE(error.isEmpty());
    // Opens the path anew, so it reads whichever file now bears the name.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll() == old);
    EXPECT_FALSE(QFile::exists(zip + ".partial"));
}

TEST_F(ZipTest, PasswordedEntriesNeedTheRightPassword)
{
    const QString zip = path("locked.zip");
    ASSERT_TRUE(Zip::create(zip, {{"road.shp", QByteArray(5000, 'r'), {}}}, "right"));

    // No password, a wrong one and the right one short of its last letter.
    for (const QByteArray &password : {QByteArray(), QByteArray("wrong"), QByteArray("righ")}) {
        ZipExtractOptions options;
        options.password = password;
        const auto result = Zip::extract(zip, path("out"), options);
        EXPECT_FALSE(result.ok) << "password '" << password.constData() << "'";
        EXPECT_FALSE(result.error.isEmpty());
        EXPECT_TRUE(filesBelow(path("out")).isEmpty());
    }
}

TEST_F(ZipTest, HostileArchivesWriteNothingOutsideOrAtAll)
{
    struct Case { QList<RawEntry> entries; const char *why; };
    // Each list must be refused as a whole, so the harmless ok.txt ahead of a bad entry must not
    // stay behind either.
    const QList<Case> cases = {
        {{{"ok.txt", "fine"}, {"../escape.txt", "bad"}}, "parent traversal after a good entry"},
        {{{"a/../../escape.txt", "bad"}}, "traversal inside the path"},
        {{{"/tmp/absolute.txt", "bad"}}, "absolute name"},
        {{{"..\\escape.txt", "bad"}}, "backslash traversal"},
        {{{"C:/escape.txt", "bad"}}, "drive letter"},
        {{{"link", "/etc/passwd", 0120777}}, "symbolic link entry"},
    };
    int n = 0;
    for (const Case &c : cases) {
        const QString zip = path(QStringLiteral("hostile%1.zip").arg(n));
        // The target lies one level inside its own box, so ../escape.txt would land in the box,
        // where the check below finds it. n is raised here, hence the n - 1 afterwards.
        const QString out = path(QStringLiteral("box%1/inner").arg(n++));
        writeRawZip(zip, c.entries);
        const auto result = Zip::extract(zip, out);
        EXPECT_FALSE(result.ok) << c.why;
        EXPECT_TRUE(filesBelow(path(QStringLiteral("box%1").arg(n - 1))).isEmpty()) << c.why;
    }
    EXPECT_FALSE(QFile::exists(path("escape.txt")));
    EXPECT_FALSE(QFile::exists("/tmp/absolute.txt"));
}

TEST_F(ZipTest, ExtractionIsCappedByInflatedBytesNotHeaders)
{
    const QString zip = path("bomb.zip");
    // 8 MiB of zeros pack into less than 100000 bytes, so the archive's own size gives no hint
    // that it breaks the 1 MiB limit set below.
    ASSERT_TRUE(Zip::create(zip, {{"zeros.bin", QByteArray(8 << 20, '\0'), {}}}));
    ASSERT_LT(QFileInfo(zip).size(), 100000);

    ZipExtractOptions options;
    options.maxTotalBytes = 1 << 20;
    const auto result = Zip::extract(zip, path("out"), options);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(filesBelow(path("out")).isEmpty());
    EXPECT_FALSE(Zip::readEntry(zip, "zeros.bin", {}, 1 << 20).has_value());
}

TEST_F(ZipTest, AcceptFilterAndLinkedFolderInTarget)
{
    const QString zip = path("pkg.zip");
    ASSERT_TRUE(Zip::create(zip, {{"kml", "<kml/>", {}}, {"other/x.txt", "x", {}}}));
    ZipExtractOptions options;
    // A skipped entry is not an error: the extraction succeeds with kml alone.
    options.accept = [](const QString &name) { return name == QLatin1String("kml"); };
    const auto result = Zip::extract(zip, path("only"), options);
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(filesBelow(path("only")), QStringList({"kml"}));

    // A folder inside the target that is a link to elsewhere must not be written through.
    QDir().mkpath(path("elsewhere"));
    QDir().mkpath(path("linked"));
    ASSERT_TRUE(QFile::link(path("elsewhere"), path("linked/other")));
    // other/x.txt would reach elsewhere through the link, so the extraction has to fail.
    EXPECT_FALSE(Zip::extract(zip, path("linked")).ok);
    EXPECT_TRUE(filesBelow(path("elsewhere")).isEmpty());
}

TEST_F(ZipTest, NotAnArchiveIsAClearError)
{
    QFile junk(path("junk.zip"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // Starts with the same two letters as a real zip file, so those alone must not pass for an
    // archive.
    junk.write("PK this is not a zip");
    junk.close();
    QString error;
    EXPECT_FALSE(Zip::list(junk.fileName(), &error).has_value());
    EXPECT_TRUE(error.contains("not a zip"));
    EXPECT_FALSE(Zip::extract(junk.fileName(), path("out")).ok);
    EXPECT_FALSE(Zip::extract(path("missing.zip"), path("out")).ok);
}

// Archives enciphered by Info-ZIP (password "pw123"); both carry their sizes after the data,
// so the password check byte is the time's, not the checksum's.
TEST_F(ZipTest, ReadsArchivesEncipheredByOtherTools)
{
    const QString fixtures = QStringLiteral(PENDARI_FOUNDATION_FIXTURES);
    QByteArray road;
    // 50 lines of 18 bytes, 900 in all, which the deciphered entry must match byte for byte.
    for (int i = 0; i < 50; ++i)
        road += "road network data\n";
    const auto data = Zip::readEntry(fixtures + "/infozip-locked.zip", "road.shp", "pw123");
    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(*data, road);
    EXPECT_EQ(Zip::readEntry(fixtures + "/infozip-streamed.zip", "-", "pw123").value_or("?"),
              QByteArray("streamed entry\n"));
    // Differs from the right password in its last character only.
    EXPECT_FALSE(Zip::readEntry(fixtures + "/infozip-locked.zip", "road.shp", "pw124").has_value());
}
