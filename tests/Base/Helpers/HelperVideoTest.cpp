/*
 * Converts a generated clip with the helper and checks the reported result, the place of the new
 * file and its length in seconds. A missing source takes the same route and has to report failure
 * through the same callback. The test waits for the call count, then reads the rest of the result.
 */
#include "Base/Helpers/Helper.h"

#include "Platform/Device/TestVideo.h"
#include "support/PendariTest.h"
#include "support/TestUtilities.h"

#include "Platform/Device/VideoExport.h"
#include "Platform/Foundation/Paths.h"

#include <QDir>
#include <QMutex>

#include <atomic>

class HelperVideoTest : public PendariTest
{
protected:
    struct Result
    {
        std::atomic<int> calls{0};
        QMutex mutex;
        QUrl url;
        bool success = false;
    };

    // The callback holds a reference, so the Result must outlive the conversion.
    static std::function<void(const QUrl &, bool)> recorder(Result &result)
    {
        return [&result](const QUrl &url, bool success) {
            {
                QMutexLocker lock(&result.mutex);
                result.url = url;
                result.success = success;
            }
            // The count is raised last, after the address and the flag are stored, so whoever sees
            // 1 also sees finished values.
            ++result.calls;
        };
    }
};

TEST_F(HelperVideoTest, ConvertsToANewMpeg4FileAndMeasuresIt)
{
    const QString source = QDir(home()).filePath("picked.mkv");
    QString error;
    // 50 frames at 25 a second make the 2 seconds expected before and after the conversion.
    ASSERT_TRUE(test_video::write(source, 160, 120, 50, 25, test_video::Audio::Pcm, &error)) << error.toStdString();
    EXPECT_EQ(Helper::durationWithVideoPath(source), 2);
    EXPECT_EQ(Helper::durationWithVideoPath(QString()), 0);
    EXPECT_EQ(Helper::durationWithVideoPath(QDir(home()).filePath("missing.mp4")), 0);

    Result done;
    auto session = Helper::convertVideoWithURL(QUrl::fromLocalFile(source), QString(), recorder(done));
    ASSERT_TRUE(session);
    ASSERT_TRUE(testing_support::waitUntil([&] { return done.calls.load() == 1; }, 60000));
    EXPECT_TRUE(done.success) << session->errorString().toStdString();
    ASSERT_TRUE(done.url.isLocalFile());
    EXPECT_EQ(QFileInfo(done.url.toLocalFile()).absolutePath(), QDir(platform::Paths::documents()).filePath("video"));
    EXPECT_EQ(Helper::durationWithVideoPath(done.url.toLocalFile()), 2);

    Result failed;
    Helper::convertVideoWithURL(QUrl::fromLocalFile(QDir(home()).filePath("missing.mov")), QString(), recorder(failed));
    // Failure must still call back, or this wait would run out.
    ASSERT_TRUE(testing_support::waitUntil([&] { return failed.calls.load() == 1; }, 60000));
    EXPECT_FALSE(failed.success);
    EXPECT_TRUE(failed.url.isEmpty());
}
