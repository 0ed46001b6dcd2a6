/*
 * Checks the records that describe a file by id, type, size, name and path, and the forms they are
 * turned into: raw bytes, an archive map and a dictionary. It also follows a local file as it is
 * given an id and moved to its managed place, including the case where that place is taken. Paths
 * come from LocalFileManager, so they depend on the home folder in force at the time.
 */
#include "support/PendariTest.h"

#include "Core/Files/KorvaFileDto.h"
#include "Core/Files/KorvaFileInfo.h"
#include "Platform/Foundation/Paths.h"
#include "Core/Files/LocalFileManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Makes missing parent folders first and returns the path, so a call can stand where a path is
// needed. The file is closed when the function returns, so the bytes are on disk for the caller.
QString writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

} // namespace

class FileRecords : public PendariTest
{
protected:
    void SetUp() override
    {
        PendariTest::SetUp();
        LocalFileManager::initFileDirectories();
    }
};

TEST_F(FileRecords, BinaryRecordIsExactAndConsumedFromTheFront)
{
    // Built by hand: id 1, the one-letter name "a", type 0, size 3.
    QByteArray data = QByteArray::fromHex("0100000000000000" "0100" "61" "00000000" "03000000") + "next";
    // 8 bytes of id, 2 of name length, 1 of name, 4 of type and 4 of size make 19; the other 4 are
    // the text that follows. Numbers are stored low byte first.
    EXPECT_EQ(data.size() - 4, 19);
    // Reading removes the record's bytes from data itself, which lets several records be read one
    // after another from one buffer.
    const KorvaFileInfoPtr read = KorvaFileInfo::initByExtractingDataFromData(data);
    EXPECT_EQ(data, QByteArray("next"));
    EXPECT_EQ(read->fileID(), 1);
    EXPECT_EQ(read->oldFileName(), QStringLiteral("a"));
    EXPECT_EQ(read->fileSize(), 3);
    EXPECT_EQ(read->makeData().toHex(), QByteArray("0100000000000000" "0100" "61" "00000000" "03000000"));

    // The length field promises 5 bytes of name, but only one follows.
    QByteArray shortData = QByteArray::fromHex("0100000000000000" "0500" "61");
    const KorvaFileInfoPtr cut = KorvaFileInfo::initByExtractingDataFromData(shortData);
    EXPECT_EQ(cut->fileID(), 1);
    EXPECT_TRUE(cut->oldFileName().isNull()) << "a name cut short is none, and left in the buffer";
    // Of 11 bytes only the 8 of the id are taken; the 2 length bytes and the single letter stay.
    EXPECT_EQ(shortData.size(), 3);
}

TEST_F(FileRecords, TypeCodesPast127SurviveEveryForm)
{
    // These values do not fit a signed byte, where 128 would come back as -128.
    for (const qint32 type : {128, 129, 131}) {
        const KorvaFileInfoPtr record = KorvaFileInfo::initWithFileId(4, type);
        QByteArray data = record->makeData();
        EXPECT_EQ(KorvaFileInfo::initByExtractingDataFromData(data)->fileType(), type);
        EXPECT_EQ(KorvaFileInfo::fromArchive(record->encode())->fileType(), type);
        EXPECT_EQ(KorvaFileDto::initWithDict({{"fileId", 4}, {"fileType", type}})->fileType(), type);
    }
    EXPECT_EQ(KorvaFileDto::initWithDict({{"fileType", "2"}})->fileType(), 2) << "numeric texts are read";
    // A value that cannot be turned into a number counts as type 0.
    EXPECT_EQ(KorvaFileDto::initWithDict({{"fileType", QVariantList{}}})->fileType(), 0);
}

TEST_F(FileRecords, GivingAnIdMovesTheFileAndOnlyThenThePath)
{
    const QString local = writeFile(LocalFileManager::createPathForLocalGeneratedDataOfType(0), "pixels");
    const KorvaFileInfoPtr record = KorvaFileInfo::initWithFileAtPath(local, 0);
    EXPECT_TRUE(record->isValid());
    // The record changes its path only once the file has moved, so the path keeps naming a file
    // that exists.
    EXPECT_TRUE(record->setWithFileIDAndMoveFileToManagedPath(9));
    const QString managed = LocalFileManager::pathForFileId(9, 0);
    EXPECT_EQ(QFileInfo(managed).fileName(), QStringLiteral("pic_9.png"));
    EXPECT_EQ(record->filePath(), managed);
    EXPECT_FALSE(QFileInfo::exists(local));
    // False also means that there was nothing to do, so it is not proof of a failed move.
    EXPECT_FALSE(record->setWithFileIDAndMoveFileToManagedPath(9)) << "the same id moves nothing";

    // The managed place is taken: the file stays where it is and the record keeps pointing at it.
    const QString second = writeFile(LocalFileManager::createPathForLocalGeneratedDataOfType(0), "other pixels");
    // Occupies the managed place of id 10 beforehand, so that the move has to be refused.
    writeFile(LocalFileManager::pathForFileId(10, 0), "already there");
    const KorvaFileInfoPtr blocked = KorvaFileInfo::initWithFileAtPath(second, 0);
    EXPECT_FALSE(blocked->setWithFileIDAndMoveFileToManagedPath(10));
    // The id is taken over even though the move failed, so an id alone does not tell that the file
    // is in its managed place.
    EXPECT_EQ(blocked->fileID(), 10);
    EXPECT_EQ(blocked->filePath(), second);
    EXPECT_EQ(*blocked->fileData(), QByteArray("other pixels"));

    const KorvaFileInfoPtr remote = KorvaFileInfo::initWithFileId(77, 1);
    EXPECT_TRUE(remote->isValid()) << "valid by its id alone";
    EXPECT_TRUE(remote->filePath().isEmpty());
    EXPECT_TRUE(remote->fileName().isNull());
}

TEST_F(FileRecords, ArchivedPathsFollowTheHomeFolder)
{
    // Only a path is needed here; no file is written to it.
    const QString inside = LocalFileManager::homeDirectory() + QStringLiteral("/Documents/image/pic_7.png");
    const QVariantMap archive = KorvaFileInfo::initWithFileAtPath(inside, 0)->encode();
    // The home folder is cut off the front, so the archive stays usable when the home folder
    // changes.
    EXPECT_EQ(archive.value("filePath").toString(), QStringLiteral("Documents/image/pic_7.png"));
    EXPECT_FALSE(archive.contains("file_name"));

    QTemporaryDir moved;
    QString error;
    ASSERT_TRUE(platform::Paths::setHome(moved.path(), &error));
    LocalFileManager::initFileDirectories();
    // The same archive now yields a path under the new home, since the stored tail is joined to
    // the home in force when decoding.
    const KorvaFileInfoPtr decoded = KorvaFileInfo::fromArchive(archive);
    EXPECT_EQ(decoded->storedPath(), LocalFileManager::homeDirectory() + QStringLiteral("/Documents/image/pic_7.png"));

    QVariantMap withoutPath = archive;
    withoutPath.remove("filePath");
    // With no path to go by, the record still takes its old name from file_name.
    withoutPath.insert("file_name", "server.jpg");
    const KorvaFileInfoPtr bare = KorvaFileInfo::fromArchive(withoutPath);
    EXPECT_TRUE(bare->storedPath().isEmpty());
    EXPECT_EQ(bare->oldFileName(), QStringLiteral("server.jpg"));
}

TEST_F(FileRecords, DictionaryFormsCarryOnlyWhatIsSet)
{
    // Size, name and path were never set, so their keys are left out instead of appearing as zero
    // or empty.
    EXPECT_EQ(KorvaFileInfo::initWithFileId(3, 1)->getDictionary(), (QVariantMap{{"fileId", qint64(3)}, {"fileType", 1}}));
    const KorvaFileDtoPtr dto = KorvaFileDto::initWithDict(
        {{"fileId", "5"}, {"fileName", "v.mp4"}, {"fileSize", 10}, {"fileType", 2}, {"width", 640}, {"firstPicId", 6}});
    const QVariantMap dict = dto->getDictionary();
    EXPECT_EQ(dict.value("fileName").toString(), QStringLiteral("v.mp4"));
    EXPECT_EQ(dict.value("width").toLongLong(), 640);
    EXPECT_EQ(dict.value("firstPicId").toLongLong(), 6);
    EXPECT_FALSE(dict.contains("height"));
    const KorvaFileInfoPtr back = KorvaFileInfo::fromArchive(dto->encode());
    // The base class's fromArchive has to give back the derived type, or firstPicId would be lost.
    // This check also makes the static cast below valid.
    ASSERT_TRUE(std::dynamic_pointer_cast<KorvaFileDto>(back));
    EXPECT_EQ(std::static_pointer_cast<KorvaFileDto>(back)->firstPicId(), 6);
}
