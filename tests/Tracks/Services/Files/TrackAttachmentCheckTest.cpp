/*
 * Checks how a track is judged to have attachments still to download, by placing a picture file on
 * disk and asking about tracks whose marks name files by id. The directories must be set up before
 * the paths are used.
 */
#include "support/PendariTest.h"

#include "Core/Files/KorvaFileInfo.h"
#include "Core/Files/LocalFileManager.h"
#include "Tracks/Services/Files/TrackAttachmentCheck.h"
#include "Tracks/Services/Model/KorvaTrackData.h"
#include "Tracks/Services/Model/TrackPointData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

class TrackAttachmentCheckTest : public PendariTest
{
protected:
    void SetUp() override
    {
        PendariTest::SetUp();
        LocalFileManager::initFileDirectories();
    }

    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
};

TEST_F(TrackAttachmentCheckTest, LooksForReducedPictures)
{
    // The reduced picture alone makes file 5 count as present for the photo mark.
    writeFile(LocalFileManager::pathForImage(5, 92), "reduced");
    auto photoMark = std::make_shared<TrackPointData>();
    photoMark->setFileInfo(KorvaFileInfo::initWithFileId(5, 0)->encode());
    const auto track = KorvaTrackData::create({}, TrackPointDataList{photoMark}, KorvaTrackInfo::create());
    EXPECT_FALSE(TrackAttachmentCheck::hasUndownloadFile(*track));

    // Same id but type 1, for which nothing was written; one absent attachment is enough to turn
    // the answer to true.
    auto voiceMark = std::make_shared<TrackPointData>();
    voiceMark->setFileInfo(KorvaFileInfo::initWithFileId(5, 1)->encode());
    const auto withVoice = KorvaTrackData::create({}, TrackPointDataList{photoMark, voiceMark}, KorvaTrackInfo::create());
    EXPECT_TRUE(TrackAttachmentCheck::hasUndownloadFile(*withVoice));
}
