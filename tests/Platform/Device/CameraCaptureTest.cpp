/*
 * Exercises the simulated camera, the video files it writes, and the choice between a real, a
 * simulated and an injected camera. The simulated camera reads its time from a number the fixture
 * owns, so recordings get an exact length without waiting for it. Files are written on background
 * queues and the result comes back through the event loop, so record() drives both until
 * recordingFinished arrives. The finished files are then read back with VideoAsset and with FFmpeg
 * directly. The choice tests work on a process-wide variable and factory, which their fixture puts
 * back.
 */
#include "Platform/Device/CameraCapture.h"

#include "Platform/Device/Permissions.h"
#include "Platform/Device/VideoExport.h"
#include "Platform/Foundation/Dispatch.h"
#include "support/PendariTest.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>

#include <optional>

extern "C" {
#include <libavformat/avformat.h>
}

using platform::CameraPosition;
using platform::CaptureOrientation;
using platform::SimulatedCameraCapture;

namespace {

// Reads the stored frame size straight from the file's stream parameters, independently of the
// code under test. A file that cannot be opened gives an invalid size, which matches no expected
// one. With several video streams the last one counts.
QSize cameraVideoSize(const QString &path)
{
    AVFormatContext *input = nullptr;
    // On failure avformat_open_input leaves no context behind, so there is nothing to close on
    // this path.
    if (avformat_open_input(&input, QFile::encodeName(path).constData(), nullptr, nullptr) < 0)
        return {};
    // Probes the streams, since some containers do not give every parameter in their header.
    avformat_find_stream_info(input, nullptr);
    QSize size;
    for (unsigned i = 0; i < input->nb_streams; ++i)
        if (input->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO)
            size = QSize(input->streams[i]->codecpar->width, input->streams[i]->codecpar->height);
    avformat_close_input(&input);
    return size;
}

class SimulatedCameraTest : public PendariTest
{
protected:
    void SetUp() override
    {
        PendariTest::SetUp();
        // The camera asks for the time through this callback, so changing now moves its clock at
        // once.
        camera.setClock([this] { return now; });
    }

    // Records from the current time for `seconds` of the camera's clock; the finished path and
    // error once the file is written.
    std::pair<QString, QString> record(const QString &path, double seconds, CaptureOrientation orientation)
    {
        // The spy is attached before recording starts, so a failure reported early is caught as
        // well.
        QSignalSpy finished(&camera, &platform::CameraCapture::recordingFinished);
        camera.startRecording(path, orientation);
        // This step is the whole length of the recording as the camera sees it; no real time has
        // to pass.
        now += seconds;
        camera.stopRecording();
        QElapsedTimer limit;
        limit.start();
        // The first call gives the background writing time to proceed, the second delivers its
        // result to this thread; without the event loop the signal might never be seen. The limit
        // is 30 seconds of real time, not of the camera's clock.
        while (finished.isEmpty() && limit.elapsed() < 30000) {
            platform::Dispatch::waitForGlobalQueues(20);
            QCoreApplication::processEvents();
        }
        // After a timeout both strings are empty, so a caller comparing the path with the one it
        // asked for fails.
        if (finished.isEmpty())
            return {};
        return {finished.first().at(0).toString(), finished.first().at(1).toString()};
    }

    // Seconds on the camera's clock. It is declared before the camera and so destroyed after it,
    // which keeps the clock callback valid for the camera's whole life.
    double now = 100;
    // The argument asks for sound along with the picture.
    SimulatedCameraCapture camera{true};
};

} // namespace

TEST_F(SimulatedCameraTest, ARecordingLastsTheTimeBetweenStartAndStopInItsOrientation)
{
    ASSERT_TRUE(camera.open(CameraPosition::Back));
    const QString portrait = QDir(home()).filePath("portrait.mov");
    const auto [path, error] = record(portrait, 2.0, CaptureOrientation::Portrait);
    EXPECT_EQ(path, portrait);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    // An unreadable file counts as 0 seconds and so falls outside the tolerance.
    EXPECT_NEAR(platform::VideoAsset::duration(portrait).value_or(0), 2.0, 0.1);
    // The stored size itself is upright, and the decoded frame below agrees, so a player needs no
    // rotation hint to show it right.
    EXPECT_EQ(cameraVideoSize(portrait), QSize(480, 848));
    EXPECT_EQ(platform::VideoAsset::frameAt(portrait, 1.0).size(), QSize(480, 848)) << "its frames can be read back";
    EXPECT_FALSE(camera.isWriting());

    const QString landscape = QDir(home()).filePath("landscape.mov");
    record(landscape, 1.0, CaptureOrientation::LandscapeLeft);
    EXPECT_EQ(cameraVideoSize(landscape), QSize(848, 480)) << "turned with the phone";
}

TEST_F(SimulatedCameraTest, ARecordingThatCannotBeWrittenReportsWhyAndLeavesNothing)
{
    ASSERT_TRUE(camera.open(CameraPosition::Back));
    // The parent folders do not exist, so the file cannot be created. The failure comes through
    // the same recordingFinished signal as a success, told apart by the error text.
    const QString nowhere = QDir(home()).filePath("missing/folder/temp.mov");
    const auto [path, error] = record(nowhere, 1.0, CaptureOrientation::Portrait);
    EXPECT_EQ(path, nowhere);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(nowhere));
}

TEST_F(SimulatedCameraTest, OpensTheCameraAskedForOrTheFirstThereIs)
{
    struct Case { QList<CameraPosition> present; CameraPosition asked, got; bool opens; const char *why; };
    // With only a front camera, asking for the back one still succeeds, so callers must read
    // position() to learn what they got. When nothing opens, the position is Unspecified.
    const Case cases[] = {
        {{CameraPosition::Back, CameraPosition::Front}, CameraPosition::Back, CameraPosition::Back, true, "both there"},
        {{CameraPosition::Front}, CameraPosition::Back, CameraPosition::Front, true, "only a front camera"},
        {{}, CameraPosition::Back, CameraPosition::Unspecified, false, "no camera at all"},
    };
    for (const Case &c : cases) {
        SimulatedCameraCapture device(false);
        device.setAvailablePositions(c.present);
        EXPECT_EQ(device.open(c.asked), c.opens) << c.why;
        EXPECT_EQ(device.position(), c.got) << c.why;
    }
    ASSERT_TRUE(camera.open(CameraPosition::Back));
    // The front camera disappears after the back one was opened. Unlike open(), switchTo() does
    // not settle for another camera: it fails, sets an error and keeps the current one.
    camera.setAvailablePositions({CameraPosition::Back});
    EXPECT_FALSE(camera.switchTo(CameraPosition::Front));
    EXPECT_EQ(camera.position(), CameraPosition::Back) << "the old camera stays";
    EXPECT_FALSE(camera.errorString().isEmpty());
}

TEST_F(SimulatedCameraTest, PhotosAndFramesFollowTheLensAndTheClock)
{
    ASSERT_TRUE(camera.open(CameraPosition::Back));
    // The spy has to exist before startRunning(), which delivers the first frame within the call.
    QSignalSpy frames(&camera, &platform::CameraCapture::frameChanged);
    camera.startRunning();
    EXPECT_EQ(frames.size(), 1) << "the first frame at once";
    const QImage early = camera.lastFrame();
    // The clock alone changes nothing on screen; a new picture is drawn when deliverFrame() runs.
    now += 5;
    camera.deliverFrame();
    EXPECT_NE(camera.lastFrame(), early) << "the picture moves with time";
    // The requested factor of 9 is cut to the maximum, and the value is already there when the
    // call returns, with no need to move the clock.
    camera.rampToVideoZoomFactor(9, 10);
    EXPECT_DOUBLE_EQ(camera.videoZoomFactor(), camera.maxVideoZoomFactor()) << "no further than the lens";

    QSignalSpy photos(&camera, &platform::CameraCapture::stillImageCaptured);
    // The photo is posted to the event loop, so it must be absent right after the call and present
    // after one round.
    camera.captureStillImage(CaptureOrientation::LandscapeRight);
    EXPECT_TRUE(photos.isEmpty()) << "delivered a turn later, as a camera's photo";
    QCoreApplication::processEvents();
    ASSERT_EQ(photos.size(), 1);
    EXPECT_EQ(photos.first().at(0).value<QImage>().size(), QSize(848, 480));
    camera.stopRunning();
    EXPECT_FALSE(camera.isRunning());
}

TEST(FrameVideoWriterTest, RefusesOddFrameSizes)
{
    // A width of 361 is enough for open() to refuse. The image written afterwards has even sides,
    // so write() fails because no file is open and not because of the image.
    platform::FrameVideoWriter writer;
    EXPECT_FALSE(writer.open(QDir::temp().filePath("odd.mp4"), QSize(361, 640), 15));
    EXPECT_FALSE(writer.errorString().isEmpty());
    EXPECT_FALSE(writer.write(QImage(360, 640, QImage::Format_RGB32)));
}

// The camera production gets on a machine without one: nothing stands in unless asked for.
class CameraChoiceTest : public PendariTest
{
protected:
    void SetUp() override
    {
        PendariTest::SetUp();
        // The optional keeps a variable that was not set apart from one set to an empty value, so
        // that TearDown can restore either state exactly.
        m_saved = qEnvironmentVariableIsSet("PENDARI_CAMERA") ? std::optional(qgetenv("PENDARI_CAMERA")) : std::nullopt;
        qunsetenv("PENDARI_CAMERA");
    }
    void TearDown() override
    {
        // The factory outlives the test that installed it, and the one below captures a local
        // variable by reference, so it must be gone before another test creates a camera.
        platform::CameraCapture::setFactory({});
        if (m_saved)
            qputenv("PENDARI_CAMERA", *m_saved);
        else
            qunsetenv("PENDARI_CAMERA");
        PendariTest::TearDown();
    }

private:
    std::optional<QByteArray> m_saved;
};

TEST_F(CameraChoiceTest, WithoutACameraNothingStandsInUnlessTheVariableOrAFactoryAsks)
{
    if (platform::CameraCapture::hasCameraDevice())
        GTEST_SKIP() << "this machine has a camera";
    // A missing camera does not give a null pointer: the caller gets an object whose open() fails
    // and whose errorString() says why.
    std::unique_ptr<platform::CameraCapture> machine = platform::CameraCapture::create(false);
    ASSERT_TRUE(machine);
    EXPECT_FALSE(machine->isSimulated()) << "no drawn frames for a user without a camera";
    EXPECT_FALSE(machine->open(CameraPosition::Back));
    EXPECT_FALSE(machine->errorString().isEmpty());
    // With no probe installed the permission follows from the camera there is: Restricted when
    // there is none, Authorized once the simulated one is asked for.
    platform::Permissions::setProbe({});
    EXPECT_EQ(platform::Permissions::status(platform::PermissionKind::Camera), platform::PermissionStatus::Restricted);

    qputenv("PENDARI_CAMERA", "simulated");
    // The answer was false at the top of this test and is true now, so the variable is read on
    // each call and must not be cached.
    EXPECT_TRUE(platform::CameraCapture::hasCameraDevice());
    std::unique_ptr<platform::CameraCapture> simulated = platform::CameraCapture::create(true);
    ASSERT_TRUE(simulated && simulated->isSimulated());
    EXPECT_TRUE(simulated->open(CameraPosition::Back));
    EXPECT_EQ(platform::Permissions::status(platform::PermissionKind::Camera), platform::PermissionStatus::Authorized);
    // Cleared so that what follows can only be the factory's doing.
    qunsetenv("PENDARI_CAMERA");

    bool asked = false;
    platform::CameraCapture::setFactory([&asked](bool withAudio) {
        asked = true;
        return std::make_unique<SimulatedCameraCapture>(withAudio);
    });
    // An installed factory counts as a camera by itself, before it has made one.
    EXPECT_TRUE(platform::CameraCapture::hasCameraDevice());
    std::unique_ptr<platform::CameraCapture> injected = platform::CameraCapture::create(true);
    EXPECT_TRUE(asked);
    ASSERT_TRUE(injected);
    // The cast relies on the factory above having made this object. The flag shows that create()
    // passes its argument on to the factory.
    EXPECT_TRUE(static_cast<SimulatedCameraCapture *>(injected.get())->withAudio());
}
