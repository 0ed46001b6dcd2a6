// Rows and views given their next item while the picture of the one before is still on its way:
// an item without a picture shows the placeholder, one with a picture at hand shows it, and
// the late picture lands nowhere. Each view loads the way its screen does, from the loopback
// file server, which holds the first picture until the view has moved on.

#include "Account/Services/LoggedInTestFixture.h"
#include "Platform/Device/TestVideo.h"

#include "Controls/Buttons/KRWebImageButton.h"
#include "Controls/Views/KRImageLoader.h"
#include "Controls/Views/KRImageView.h"
#include "Core/Files/KorvaFileInfo.h"
#include "Core/Network/HttpClientEngine.h"
#include "Core/Network/NSParameterHelper.h"
#include "Core/Network/RemoteImage/ButtonRemoteImage.h"
#include "Media/Kit/Video/KRZFPlayerView.h"
#include "Messaging/Screens/Chat/Cells/ActivityMessageCell.h"
#include "Messaging/Screens/Chat/Cells/MessageCellFactory.h"
#include "Messaging/Services/Messages/MessageSubBodies.h"
#include "Outings/Kit/MyOutings/QXCustomerActivityTableViewCell.h"
#include "Outings/Screens/Certification/UploadCertificatePhotoCell.h"
#include "Outings/Screens/InsuranceViews/QXOutingInsuranceBaseInfoCell.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/UI/ImageView.h"
#include "Points/Screens/Attachments/InterestAttachmentBrowserViewController.h"
#include "Points/Screens/Cells/InterestAttachmentView.h"
#include "Points/Services/Model/InterestPointData.h"
#include "Points/Services/Stills/VideoStillCache.h"
#include "support/TestUtilities.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>

#include <functional>
#include <memory>

using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::waitUntil;

namespace {

// The picture is one flat colour, so a single pixel tells which picture a view shows. The PNG is
// written to memory through the buffer; nothing touches the disk here.
QByteArray pngOf(const QColor &color)
{
    QImage image(40, 30, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}

// Adds two routes to the server of the base fixture, one for files asked for by id and one for a
// plain picture address. Both look at holding when a request comes in, so the test decides per
// request whether the answer goes out at once or waits for releaseHeld().
class ReusedCoversTest : public LoggedInTest
{
protected:
    void SetUp() override
    {
        LoggedInTest::SetUp();
        // An id the server has no file for is answered with 404 at once, even while holding is
        // set, so such a request does not add to the held count.
        server().route("GET", QStringLiteral("/f/dn1"), [this](const HttpRequestRecord &request) {
            const auto stored = server().file(fileOfDownload(request).first);
            if (!stored)
                return HttpResponse::text("404", "text/html", 404);
            const HttpResponse reply = HttpResponse::text(*stored, "application/octet-stream");
            return holding ? reply.held() : reply;
        });
        server().route("GET", QStringLiteral("/covers/late.png"), [this](const HttpRequestRecord &) {
            const HttpResponse reply = HttpResponse::text(pngOf(Qt::red), "image/png");
            return holding ? reply.held() : reply;
        });
    }

    // Writes a picture below the test's home and returns its path. The file is named after the
    // colour without its '#', so Qt::blue gives own-0000ff.png. The QFile closes as the function
    // returns, so the bytes are on disk before a caller opens the path.
    QString localPicture(const QColor &color)
    {
        const QString path = QDir(home()).filePath(QStringLiteral("own-%1.png").arg(color.name().mid(1)));
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(pngOf(color));
        return path;
    }

    // Clearing this affects requests that arrive afterwards. A reply that is already held still
    // needs releaseHeld().
    bool holding = true;
};

// One reused view, described by functions so that the same loop can drive widgets of unrelated
// classes. The view travels as a QWidget and each function casts it back to the class its own
// showLate created, so the functions of one case belong together.
struct Case
{
    // Shown in the failure trace, and also searched by the loop to choose which kind of file the
    // server stores.
    const char *name;
    // The reused view, shown with the item whose picture the server holds.
    std::function<QWidget *()> showLate;
    // The next item: without a picture of its own, or with one at hand.
    std::function<void(QWidget *view)> showNext;
    // Reads the image the view shows now; the loop calls it before and after the late answer and
    // compares the two.
    std::function<QImage(QWidget *view)> shown;
    // Asks for the held picture anew; done is called once the late answer has been handled.
    std::function<void(std::function<void()> done)> askAgain;
};

} // namespace

// Every case takes the same steps: show the first item, wait until its request is held, show the
// next item, take a snapshot, release the held answer, wait until it has been handled, and compare
// the view with the snapshot.
TEST_F(ReusedCoversTest, ALatePictureNeverLandsOnTheNextItem)
{
    // The attachment header is the one case whose first item is a video, so the server needs a
    // real one to send.
    const QString videoPath = QDir(home()).filePath(QStringLiteral("late.mkv"));
    QString error;
    ASSERT_TRUE(test_video::write(videoPath, 64, 48, 4, 4, test_video::Audio::None, &error)) << error.toStdString();
    QFile video(videoPath);
    ASSERT_TRUE(video.open(QIODevice::ReadOnly));
    const QByteArray videoBytes = video.readAll();
    const QString blue = localPicture(Qt::blue);
    const QString lateUrl = server().url(QStringLiteral("/covers/late.png"));
    // The placeholder handed to the certificate photo row. Its grey differs from both the late red
    // and the local blue.
    QImage frame(8, 8, QImage::Format_RGB32);
    frame.fill(Qt::gray);

    // Each case's held picture is a file of its own, so that none is stored by an earlier one.
    qint64 late = 0;
    // Parent of the widgets that ask again. They live until the end of the test, so a probe is
    // still there when its answer comes.
    QWidget probes;
    // A file-server picture asked for again joins the held one's flight, or follows it.
    auto askFile = [&](int spec) {
        // spec is copied, since the parameter is gone by the time the inner function runs. late
        // stays a reference, because the loop gives it a new id for each case after this function
        // was made.
        return [&, spec](std::function<void()> done) {
            auto *probe = new KRImageView(&probes);
            // done is called for either outcome, so a failed load ends the wait too instead of
            // running into the time limit.
            probe->setFileId(late, spec, [done](bool) { done(); });
        };
    };
    // An empty cover address makes an outing without a picture.
    auto outing = [](const QString &cover) {
        auto info = std::make_shared<KRActivityBaseInfo>();
        info->activityName = QStringLiteral("东灵山穿越");
        info->setCoverPicUrl(cover);
        return info;
    };
    auto share = [](const QString &iconUrl) {
        auto message = KorvaIMMessage::create();
        message->messageHeader().messageType = 5;
        message->messageHeader().senderID = 2002;
        message->setGoingStatus(KorvaIMMessage::Done);
        auto body = std::make_shared<MessageSubActivityShare>();
        body->activityName = QStringLiteral("周末徒步");
        body->iconUrl = iconUrl;
        message->setBody(body);
        return message;
    };
    // A picId of 0 makes a product without a picture.
    auto product = [](qint64 picId) {
        auto info = std::make_shared<QXInsuranceBaseinfo>();
        info->insuranceName = QStringLiteral("领队户外险");
        info->picId = picId;
        return info;
    };
    // Declared outside the cases because both the first and the next configuration of the
    // thumbnail go through the same controller, which outlives the button.
    InterestAttachmentBrowserViewController browser;

    // The functions capture by reference, so late is read when a function is called and not while
    // this table is built, when it is still 0.
    const Case cases[] = {
        {"another user's outing row",
         [&] {
             auto *row = new QXCustomerActivityTableViewCell;
             row->resize(375, 87);
             row->setActivity(outing(NSParameterHelper::urlForFileID(late, 0)));
             return row;
         },
         [&](QWidget *view) { static_cast<QXCustomerActivityTableViewCell *>(view)->setActivity(outing({})); },
         [](QWidget *view) { return static_cast<QXCustomerActivityTableViewCell *>(view)->iconImageView()->image(); },
         askFile(21)},
        {"an outing shared in a chat",
         [&] {
             auto *cell = new ActivityMessageCell(0, message_cell_factory::sizeLimitForWidth(375), QStringLiteral("msg_5"));
             cell->setGeometry(0, 0, 375, 140);
             cell->setMessage(share(lateUrl));
             return cell;
         },
         [&](QWidget *view) { static_cast<ActivityMessageCell *>(view)->setMessage(share({})); },
         [](QWidget *view) { return static_cast<ActivityMessageCell *>(view)->iconImageView()->image(); },
         [&](std::function<void()> done) {
             // Both the success and the failure callback report done, as either one means that the
             // held answer has been dealt with.
             KRImageLoader::sharedLoader().loadImage(&probes, QNetworkRequest(QUrl(lateUrl)), [done](const QImage &) { done(); },
                                                     [done] { done(); });
         }},
        {"an insurance product card",
         [&] {
             auto *card = new QXOutingInsuranceBaseInfoCell;
             card->resize(375, 320);
             card->setInsuranceBaseinfo(product(late));
             return card;
         },
         [&](QWidget *view) { static_cast<QXOutingInsuranceBaseInfoCell *>(view)->setInsuranceBaseinfo(product(0)); },
         [](QWidget *view) { return static_cast<QXOutingInsuranceBaseInfoCell *>(view)->companyLogoImageView()->image(); },
         askFile(0)},
        {"a certificate photo row given a photo at hand",
         [&] {
             auto *row = new UploadCertificatePhotoCell;
             row->resize(375, 200);
             // The placeholder is set before the photo, so the row has something to show while the
             // photo is held.
             row->setPlaceHolderImage(frame);
             row->setPhotoInfo(KorvaFileInfo::initWithFileId(late, 0));
             return row;
         },
         [&](QWidget *view) {
             static_cast<UploadCertificatePhotoCell *>(view)->setPhotoInfo(KorvaFileInfo::initWithFileAtPath(blue, 0));
         },
         [](QWidget *view) { return static_cast<UploadCertificatePhotoCell *>(view)->photoImageView()->image(); },
         askFile(91)},
        {"an attachment thumbnail given an attachment of another kind",
         [&] {
             auto *button = new KRWebImageButton;
             button->resize(60, 60);
             browser.configButton(button, KorvaFileInfo::initWithFileId(late, 0));
             return button;
         },
         [&](QWidget *view) {
             // The next attachment differs in both id and type: late + 1000 in place of late, and
             // 5 in place of 0.
             browser.configButton(static_cast<KRWebImageButton *>(view), KorvaFileInfo::initWithFileId(late + 1000, 5));
         },
         [](QWidget *view) { return static_cast<KRWebImageButton *>(view)->imageForState(KRButton::Normal); },
         [&](std::function<void()> done) {
             auto *probe = new KRWebImageButton(&probes);
             ButtonRemoteImage::setImageWithFileId(
                 *probe, late, {}, 21, [done](const RemoteImageReply *, const QImage &) { done(); },
                 [done](const RemoteImageReply *, const QString &) { done(); });
         }},
        {"a point's attachment header given a point with a picture at hand",
         [&] {
             auto *header = new InterestAttachmentView(QRect(0, 0, 375, 300));
             auto point = std::make_shared<InterestPointData>();
             // The header is given a video and no picture, so what it would show late is a still
             // taken from the transferred file.
             point->setVedioFileInfo(KorvaFileInfo::initWithFileId(late, 2));
             header->viewSetupWithPointData(point);
             return header;
         },
         [&](QWidget *view) {
             auto point = std::make_shared<InterestPointData>();
             point->setPictureFileInfoArray(QList<KorvaFileInfoPtr>{KorvaFileInfo::initWithFileAtPath(blue, 0)});
             static_cast<InterestAttachmentView *>(view)->viewSetupWithPointData(point);
         },
         [](QWidget *view) { return static_cast<InterestAttachmentView *>(view)->imageView()->image(); },
         // The whole video is one transfer for every caller, answered in the order they came.
         [&](std::function<void()> done) {
             HttpClientEngine::shareClientEngine().downloadFileOfID(late, 0, {}, [done](qint64, int, const QVariant &) { done(); },
                                                                    DownloadCap::fileOfType(2));
         }},
        {"a video player given a cover at hand",
         [&] {
             auto *player = new KRZFPlayerView;
             player->resize(375, 300);
             KRZFPlayerModel model;
             model.placeholderImageFileId = late;
             player->setPlayerModel(model);
             return player;
         },
         [&](QWidget *view) {
             KRZFPlayerModel model;
             // blue is a path here, not a colour, so the cover is read from disk before the model
             // reaches the player.
             model.placeholderImage = QImage(blue);
             static_cast<KRZFPlayerView *>(view)->setPlayerModel(model);
         },
         [](QWidget *view) { return static_cast<KRZFPlayerView *>(view)->coverImage(); },
         [&](std::function<void()> done) {
             KRImageLoader::sharedLoader().loadFileImage(&probes, late, 0, [done](const QImage &) { done(); }, [done] { done(); });
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        holding = true;
        // The word "header" in the case name selects the video; every other case stores the red
        // picture. Renaming that case without care would serve a PNG where a video is expected.
        // The chat case loads lateUrl instead and does not use the stored id.
        late = QByteArray(c.name).contains("header") ? server().addFile(videoBytes, "video/x-matroska")
                                                     : server().addFile(pngOf(Qt::red), "image/png");
        // Owns the view for one round, so it is also deleted when an assertion leaves the test
        // early.
        const std::unique_ptr<QWidget> view(c.showLate());
        // Without this wait the next item could be set before the first request had left, and the
        // test would pass without a late picture. The exact count also shows that nothing is left
        // over from the round before.
        ASSERT_TRUE(waitUntil([&] { return server().heldCount() == 1; })) << "the first item's picture is on its way";

        c.showNext(view.get());
        // Taken while the answer is still held, so the late picture cannot be part of the
        // snapshot.
        const QImage next = c.shown(view.get());
        // Cleared before the release and before asking again; otherwise a fresh request from
        // askAgain would be held itself and handled would stay false.
        holding = false;
        server().releaseHeld();
        bool handled = false;
        c.askAgain([&handled] { handled = true; });
        ASSERT_TRUE(waitUntil([&] { return handled; })) << "the late answer is handled";
        // A video's still is read on a worker.
        ASSERT_TRUE(waitUntil([] { return VideoStillCache::shared().pendingCount() == 0; }));
        // Runs what is still queued for the view, so that a wrong late update would be visible in
        // the image read next.
        QApplication::processEvents();

        const QImage after = c.shown(view.get());
        // Serves the failure message: "#ff0000" means that the late picture landed, "#0000ff" is
        // the local one, and "none" stands for a null image.
        const QString centre = after.isNull() ? QStringLiteral("none") : after.pixelColor(after.rect().center()).name();
        // Comparing with the snapshot lets one check serve placeholders and real pictures alike.
        EXPECT_TRUE(after == next) << "the next item's own picture stays; the centre shown is " << centre.toStdString();
    }
}
