// The scan flow: camera frames and picked photos read for a code, and what each kind of code
// opens (our links through their routes, other text only after a question).

#include "Toolbox/Services/QR/QrLinkCipher.h"
#include "Toolbox/Services/QR/QrScreenFixture.h"

#include "Controls/Overlays/ShownMessages.h"
#include "Base/Images/QRCodeImage.h"
#include "Platform/Device/CameraCapture.h"
#include "Platform/UI/BarItems.h"
#include "Media/MediaRoutes.h"
#include "Profile/ProfileRoutes.h"
#include "Teams/TeamsRoutes.h"
#include "Toolbox/ToolboxRoutes.h"
#include "Tracks/TracksRoutes.h"
#include "Toolbox/Screens/QR/QRCodeHelper.h"
#include "Toolbox/Screens/QR/QRCodeScanViewController.h"
#include "support/TestUtilities.h"

#include <QFile>
#include <QPainter>
#include <QPointer>
#include <QTemporaryDir>

namespace {


// What the simulated camera shows with a printed code held in front of it.
QImage frameShowing(const QString &code)
{
    QImage frame = platform::SimulatedCameraCapture::drawFrame(1.0, platform::CaptureOrientation::Portrait,
                                                              platform::CameraPosition::Back, 1.0)
                       .convertToFormat(QImage::Format_RGB32);
    const QImage printed = QRCodeImage::getQRCodeImageWithString(code, 200);
    QPainter painter(&frame);
    const int side = std::min(frame.width(), frame.height()) * 2 / 3;
    const QRect paper((frame.width() - side) / 2, (frame.height() - side) / 2, side, side);
    painter.fillRect(paper.adjusted(-12, -12, 12, 12), Qt::white);
    painter.drawImage(paper, printed);
    return frame;
}

// The routes into the screens our links open, recording instead of opening.
struct OpenedScreens
{
    QList<qint64> tracks, teams, users;

    void install(bool teamsAndUsers = true)
    {
        TracksRoutes::shared().openCloudTrack.install([this](platform::ViewController *, qint64 id) { tracks << id; });
        if (!teamsAndUsers)
            return;
        TeamsRoutes::shared().openTeam.install([this](platform::ViewController *, qint64 id) { teams << id; });
        ProfileRoutes::shared().openUserHome.install([this](platform::ViewController *, qint64 id) { users << id; });
    }
    bool none() const { return tracks.isEmpty() && teams.isEmpty() && users.isEmpty(); }
};

class QrScanTest : public QrScreenTest
{
protected:
    void SetUp() override
    {
        QrScreenTest::SetUp();
        // The simulated camera whatever this machine has, so that the test feeds its frames.
        m_cameraSetting = qgetenv("PENDARI_CAMERA");
        qputenv("PENDARI_CAMERA", "simulated");
    }
    void TearDown() override
    {
        if (m_cameraSetting.isNull())
            qunsetenv("PENDARI_CAMERA");
        else
            qputenv("PENDARI_CAMERA", m_cameraSetting);
        QrScreenTest::TearDown();
    }
    QRCodeScanViewController *openScanner()
    {
        ToolboxRoutes::shared().scanQRCode(m_home);
        QApplication::processEvents();
        auto *scanner = qobject_cast<QRCodeScanViewController *>(m_navigation->topViewController());
        if (scanner)
            m_camera = qobject_cast<platform::SimulatedCameraCapture *>(scanner->capture());
        return scanner;
    }
    // Lets the frames in flight be read.
    static void settle()
    {
        platform::Dispatch::waitForGlobalQueues(5000);
        QApplication::processEvents();
    }

    QByteArray m_cameraSetting;
    QPointer<platform::SimulatedCameraCapture> m_camera;
    OpenedScreens screens;
};

} // namespace

TEST_F(QrScanTest, ACameraFrameShowingOurTrackLinkClosesTheScannerAndOpensTheTrack)
{
    screens.install();
    QPointer<QRCodeScanViewController> scanner = openScanner();
    ASSERT_NE(scanner, nullptr);
    ASSERT_NE(m_camera, nullptr);
    EXPECT_TRUE(m_camera->isRunning());
    EXPECT_EQ(scanner->title(), QStringLiteral("扫一扫"));
    EXPECT_EQ(scanner->hintLabel()->text(), QStringLiteral("将二维码放入框内，即可自动扫描"));

    // The landscape alone holds no code.
    for (int i = 0; i < 3; ++i) {
        m_camera->deliverFrame();
        settle();
    }
    EXPECT_FALSE(scanner->hasResult());
    EXPECT_EQ(m_navigation->topViewController(), scanner.data());
    testing_support::renderToPng(*m_window, QStringLiteral("Toolbox/QRCodeScanViewController"));

    // Printed with http, as old cards were: read as our https link.
    const QString link = "http://www.pendari.app/track/track_detail.htm?trackId=" + qrLinkCipher(8123);
    ASSERT_TRUE(testing_support::waitUntil([&] {
        if (m_camera)
            emit m_camera->frameChanged(frameShowing(link));
        return !screens.tracks.isEmpty();
    }));
    EXPECT_EQ(screens.tracks, QList<qint64>{8123});
    EXPECT_EQ(m_navigation->topViewController(), m_home) << "the scanner left before the track opened";
    ASSERT_NE(QRCodeHelper::current(), nullptr);
    EXPECT_EQ(QRCodeHelper::current()->qrCodeObj().originalQrString, "https" + link.mid(4));
    EXPECT_EQ(int(QRCodeHelper::current()->qrCodeObj().qrType), 2);
    if (m_camera) {
        EXPECT_FALSE(m_camera->isRunning());
    }

    // Later frames of the same code open nothing more.
    if (m_camera)
        emit m_camera->frameChanged(frameShowing(link));
    settle();
    EXPECT_EQ(screens.tracks.size(), 1);
}

TEST_F(QrScanTest, EachKindOfResultOpensItsScreenOrNothing)
{
    screens.install();
    const QString team = "https://www.pendari.app/share/share_team.htm?teamId=" + qrLinkCipher(4012) + "&type=1";
    const QString teamZero = "https://www.pendari.app/share/share_team.htm?teamId=" + qrLinkCipher(0) + "&type=1";
    const QString user = QStringLiteral("https://www.pendari.app/share/personal_card.htm?userId=77&picId=0&nickName=a");
    const QString userNaN = QStringLiteral("https://www.pendari.app/share/personal_card.htm?userId=x&picId=0");
    const QString trackZero = "https://www.pendari.app/track/track_detail.htm?trackId=" + qrLinkCipher(0);

    QRCodeHelper helper;
    helper.setFatherVC(m_home);
    helper.setIsOpen(true);
    QList<qint8> heard;
    helper.setActionBlock([&](const QRCodeDecodeObj &result) { heard << result.qrType; });

    // Logged out, a team link only says why nothing opens, whatever its id.
    for (const QString &text : {team, teamZero}) {
        helper.getQRmessagstr(text);
        EXPECT_EQ(shownAlert() ? shownAlert()->message() : QString(), QStringLiteral("您还没有登录，登录后才能查看队伍"));
        EXPECT_EQ(alertButtons().size(), 1);
        dismissAlert();
    }
    EXPECT_TRUE(screens.teams.isEmpty());

    logIn();
    helper.getQRmessagstr(team);
    helper.getQRmessagstr(user);
    // Ids that read as 0 name nothing to open.
    helper.getQRmessagstr(teamZero);
    helper.getQRmessagstr(userNaN);
    helper.getQRmessagstr(trackZero);
    EXPECT_EQ(screens.teams, QList<qint64>{4012});
    EXPECT_EQ(screens.users, QList<qint64>{77});
    EXPECT_TRUE(screens.tracks.isEmpty());
    EXPECT_EQ(shownAlert(), nullptr);
    EXPECT_EQ(heard, (QList<qint8>{1, 1, 1, 0, 1, 0, 2}));

    // With opening off the result is only kept.
    const QRCodeDecodeObj kept = helper.getQRmessagstr(team, false);
    EXPECT_EQ(kept.decodedId, 4012);
    EXPECT_EQ(helper.qrCodeObj().decodedId, 4012);
    EXPECT_EQ(screens.teams.size(), 1);

    // Once the opener is gone nothing opens.
    auto *opener = new platform::ViewController;
    helper.setFatherVC(opener);
    delete opener;
    helper.getQRmessagstr(user);
    EXPECT_EQ(screens.users.size(), 1);
}

TEST_F(QrScanTest, TeamCardsOpenTheTeamAndUserCardsOpenTheHome)
{
    screens.install(false);
    logIn();
    QRCodeHelper helper;
    helper.setFatherVC(m_home);
    helper.setIsOpen(true);
    // A team the user has not joined opens its profile through the real route.
    helper.getQRmessagstr("https://www.pendari.app/share/share_team.htm?teamId=" + qrLinkCipher(4012));
    QApplication::processEvents();
    EXPECT_EQ(shownAlert(), nullptr);
    ASSERT_NE(m_navigation->topViewController(), m_home);
    EXPECT_STREQ(m_navigation->topViewController()->metaObject()->className(), "TeamProfileViewController");
    m_navigation->popToRootViewController(false);

    // A user's card opens that user's home page through the real route.
    helper.getQRmessagstr(QStringLiteral("https://www.pendari.app/share/personal_card.htm?userId=77"));
    QApplication::processEvents();
    EXPECT_EQ(shownAlert(), nullptr);
    platform::ViewController *top = m_navigation->topViewController();
    ASSERT_NE(top, m_home);
    EXPECT_STREQ(top->metaObject()->className(), "UserHomeViewController");
}

TEST_F(QrScanTest, OtherTextIsShownAndOnlyWebAddressesAreOfferedToOpen)
{
    screens.install();
    QRCodeHelper helper;
    helper.setFatherVC(m_home);
    helper.setIsOpen(true);
    struct Case
    {
        QString scanned;
        QString offered; // empty: shown only
    };
    const QList<Case> cases{
        {"https://shop.example.com/item?id=5", "https://shop.example.com/item?id=5"},
        {"http://shop.example.com/", "http://shop.example.com/"},
        {"http://www.pendari.app/news/today.htm", "https://www.pendari.app/news/today.htm"},
        {"https://guest:secret@shop.example.com/", ""},
        {"javascript:alert(1)", ""},
        {"tel:10086", ""},
        {"WIFI:S:hut;T:WPA;P:pass;;", ""},
        {"山顶见", ""},
    };
    for (const Case &c : cases) {
        opened.clear();
        helper.getQRmessagstr(c.scanned);
        platform::AlertController *alert = shownAlert();
        ASSERT_NE(alert, nullptr) << c.scanned.toStdString();
        if (c.offered.isEmpty()) {
            EXPECT_EQ(alert->message(), c.scanned);
            EXPECT_EQ(alertButtons().size(), 1) << c.scanned.toStdString();
            dismissAlert();
            EXPECT_TRUE(opened.isEmpty());
            continue;
        }
        EXPECT_EQ(alert->title(), "确定要打开 " + c.offered);
        EXPECT_EQ(alertButtons(), (QStringList{"否", "是"}));
        tapAlertButton(QStringLiteral("否"));
        EXPECT_TRUE(opened.isEmpty()) << "no";
        helper.getQRmessagstr(c.scanned);
        tapAlertButton(QStringLiteral("是"));
        EXPECT_EQ(opened, QList<QUrl>{QUrl(c.offered)}) << c.scanned.toStdString();
    }
    EXPECT_TRUE(screens.none());
}

TEST_F(QrScanTest, APickedPhotoIsReadForItsCode)
{
    screens.install();
    QPointer<QRCodeScanViewController> scanner = openScanner();
    ASSERT_NE(scanner, nullptr);
    QTemporaryDir dir;
    const QString blank = dir.filePath(QStringLiteral("blank.jpg"));
    ASSERT_TRUE(platform::SimulatedCameraCapture::drawFrame(0, platform::CaptureOrientation::Portrait,
                                                            platform::CameraPosition::Back, 1)
                    .save(blank, "JPEG"));
    scanner->readPickedImage(blank);
    EXPECT_EQ(testing_support::lastShownMessage(scanner->view()), QStringLiteral("未发现二维码"));
    EXPECT_FALSE(scanner->hasResult());
    scanner->readPickedImage(dir.filePath(QStringLiteral("missing.jpg")));
    EXPECT_FALSE(scanner->hasResult());

    // "相册" asks the image picker for one photo and reads the file it hands back, then
    // deletes it as the picker's receiver must.
    const QString photo = dir.filePath(QStringLiteral("card.jpg"));
    const QString link = "https://www.pendari.app/track/track_detail.htm?trackId=" + qrLinkCipher(66);
    ASSERT_TRUE(frameShowing(link).save(photo, "JPEG", 90));
    quint32 asked = 0;
    MediaRoutes::shared().pickImages.install([&](platform::ViewController *, const MediaRoutes::ImagePickRequest &request,
                                               std::function<void(const QStringList &)> picked) {
        asked = request.countLimit;
        picked({photo});
    });
    platform::BarButtonItem *album = scanner->navigationItem()->rightBarButtonItem();
    ASSERT_NE(album, nullptr);
    EXPECT_EQ(album->title(), QStringLiteral("相册"));
    album->trigger();
    QApplication::processEvents();
    EXPECT_EQ(asked, 1u);
    EXPECT_EQ(screens.tracks, QList<qint64>{66});
    EXPECT_EQ(m_navigation->topViewController(), m_home);
    EXPECT_FALSE(QFile::exists(photo));
}

TEST_F(QrScanTest, WithoutTheCameraOnlyTheAlertShows)
{
    denied = {platform::PermissionKind::Camera};
    EXPECT_EQ(openScanner(), nullptr);
    QApplication::processEvents();
    EXPECT_EQ(m_navigation->topViewController(), m_home);
    ASSERT_NE(shownAlert(), nullptr);
    EXPECT_TRUE(shownAlert()->message().startsWith(QStringLiteral("访问相机受限"))) << shownAlert()->message().toStdString();
    EXPECT_EQ(m_camera, nullptr);
}

// Production on a machine without a camera: no drawn camera to scan with, the access alert
// of the permission checks says it cannot be used.
TEST_F(QrScanTest, AMachineWithoutACameraGetsTheAccessAlertAndNoScanner)
{
    qunsetenv("PENDARI_CAMERA");
    platform::Permissions::setProbe({});
    if (platform::CameraCapture::hasCameraDevice())
        GTEST_SKIP() << "this machine has a camera";
    EXPECT_EQ(openScanner(), nullptr);
    QApplication::processEvents();
    EXPECT_EQ(m_navigation->topViewController(), m_home);
    ASSERT_NE(shownAlert(), nullptr);
    EXPECT_TRUE(shownAlert()->message().startsWith(QStringLiteral("访问相机受限"))) << shownAlert()->message().toStdString();
}

TEST_F(QrScanTest, ANewScanReplacesTheLastHelper)
{
    screens.install();
    QPointer<QRCodeHelper> first = QRCodeHelper::showScanQRCodeVCWithFatherViewController(m_home, true);
    QApplication::processEvents();
    QPointer<QRCodeScanViewController> firstScanner = qobject_cast<QRCodeScanViewController *>(m_navigation->topViewController());
    ASSERT_NE(firstScanner, nullptr);
    QRCodeHelper *second = QRCodeHelper::showScanQRCodeVCWithFatherViewController(m_home, true);
    QApplication::processEvents();
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(QRCodeHelper::current(), second);
    // The first scanner's code now goes to nobody.
    firstScanner->readPickedImage(QString());
    const QString link = "https://www.pendari.app/track/track_detail.htm?trackId=" + qrLinkCipher(5);
    QTemporaryDir dir;
    ASSERT_TRUE(frameShowing(link).save(dir.filePath("c.png")));
    firstScanner->readPickedImage(dir.filePath("c.png"));
    EXPECT_TRUE(screens.tracks.isEmpty());
}
