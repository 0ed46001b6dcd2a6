/*
 * Runs the web image button against an HTTP server on loopback and checks what it shows before,
 * during and after a download. A file is added to the server, its id is given to the button, and
 * the button asks for it through the download address stored in the user defaults; the server
 * decrypts the parameters to find the id. Downloads finish later, so the tests wait on a condition
 * before they look at the picture. The image view's content mode outlives a change of id, and both
 * tests check that.
 */
#include "Controls/Buttons/KRWebImageButton.h"
#include "Core/Network/RemoteImage/ButtonRemoteImage.h"

#include "Controls/Style/ControlsTest.h"
#include "Core/Network/DesUtility.h"
#include "Core/Network/ServerEnvironment.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/ViewUtilities.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestUtilities.h"

#include <QBuffer>

using testing_support::HttpRequestRecord;
using testing_support::LoopbackHttpServer;

namespace {

// One flat colour, so any single pixel identifies the picture. PNG is lossless, which lets the
// tests compare colours exactly after the round trip.
QByteArray pngOf(const QColor &color, QSize size = {40, 40})
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}

} // namespace

// The file server on loopback: downloads by the id inside the encrypted parameters.
class KRWebImageButtonTest : public ControlsTest
{
protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        platform::Clock::resume(); // the HTTP engine's time-outs run on the real clock
        // The default settings are registered first and the download address is then set over
        // them, so that requests go to the local server.
        ServerEnvironment::registerDefaultNetworkSetting();
        // The server must be listening before its address is asked for. A fatal failure here also
        // keeps the test body from running.
        ASSERT_TRUE(server.listen());
        // Takes the text before the first underscore as the id, so 7_32 asks for file 7. Missing
        // or undecipherable parameters give an empty text, which converts to 0.
        server.serveDownloads(QStringLiteral("/f/dn1"), [](const HttpRequestRecord &request) -> qint64 {
            const auto params = request.queryValue(QStringLiteral("downParams"));
            const QString plain = params ? DesUtility::decryptStr(*params).value_or(QString()) : QString();
            return plain.section(u'_', 0, 0).toLongLong();
        });
        platform::UserDefaults::standardUserDefaults().setObject(server.url(QStringLiteral("/f/dn1")),
                                                                 kDownloadBaseUrlSetting);
    }

    KRWebImageButton *makeButton()
    {
        auto *button = new KRWebImageButton(window.get());
        button->setGeometry(20, 80, 60, 60);
        platform::setBackgroundColor(button, QColor(235, 235, 235));
        button->show();
        return button;
    }

    LoopbackHttpServer server;
};

TEST_F(KRWebImageButtonTest, ShowsThePlaceholderThenThePictureOfTheFileServer)
{
    const qint64 id = server.addFile(pngOf(Qt::red), "image/png");
    KRWebImageButton *button = makeButton();
    // A mode other than the one expected after loading, so the later check shows that the arrival
    // of the picture changed it.
    button->imageView()->setContentMode(KRButton::ContentMode::ScaleToFill);
    button->setFileId(id, 32);

    EXPECT_EQ(button->fileId(), id);
    // The button and its image view have separate content modes. This one belongs to the button
    // and is Center, whatever was set on the view above.
    EXPECT_EQ(button->contentMode(), KRButton::ContentMode::Center);
    EXPECT_EQ(button->imageForState(KRButton::Normal).size(), button->placeholderImage().size())
        << "the placeholder while the picture loads";
    EXPECT_TRUE(button->imageView()->isVisible());
    testing_support::renderToPng(*button, QStringLiteral("Controls/KRWebImageButton-placeholder"));

    ASSERT_TRUE(testing_support::waitUntil(
        [&] { return button->imageView()->image().pixelColor(0, 0) == QColor(Qt::red); }));
    EXPECT_EQ(button->imageForState(KRButton::Normal).pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(button->imageView()->contentMode(), KRButton::ContentMode::ScaleAspectFill);
    // The 40 point picture sits in the middle of the 60 point button: (60 - 40) / 2 = 10 on either
    // side.
    EXPECT_EQ(button->imageView()->geometry(), QRect(10, 10, 40, 40));
    // Showing the picture must cost a single request, with no second fetch.
    ASSERT_EQ(server.requestsTo(QStringLiteral("/f/dn1")).size(), 1);
    testing_support::renderToPng(*button, QStringLiteral("Controls/KRWebImageButton-loaded"));

    // Id 0 is the placeholder again; the image view keeps the mode it has.
    button->setFileId(0);
    EXPECT_EQ(button->imageView()->image().pixelColor(20, 20),
              button->placeholderImage().pixelColor(20, 20));
    EXPECT_EQ(button->imageView()->contentMode(), KRButton::ContentMode::ScaleAspectFill);
}

TEST_F(KRWebImageButtonTest, FailedLoadKeepsThePlaceholderAndALaterIdWins)
{
    const qint64 blue = server.addFile(pngOf(Qt::blue), "image/png");
    KRWebImageButton *button = makeButton();
    QImage placeholder(20, 20, QImage::Format_ARGB32);
    placeholder.fill(Qt::gray);
    button->setPlaceholderImage(placeholder);

    button->setFileId(424242); // the server has no such file
    // The button now has two requests behind it. Whichever answer comes first, the failure of the
    // earlier id must not disturb the blue picture.
    button->setFileId(blue);   // asked for before the first answer: only this one may show
    ASSERT_TRUE(testing_support::waitUntil(
        [&] { return button->imageView()->image().pixelColor(0, 0) == QColor(Qt::blue); }));

    button->setFileId(515151);
    // Checked straight after the call: the placeholder returns at once, without waiting for the
    // new request to fail.
    EXPECT_EQ(button->imageView()->image().pixelColor(0, 0), QColor(Qt::gray));
    // Every answer is in, the failed one too, and it changed nothing.
    ASSERT_TRUE(testing_support::waitUntil([&] {
        // Three ids were asked for, so three requests must have arrived. That alone does not mean
        // they are answered, hence the second condition on the loader's running downloads.
        return server.requestsTo(QStringLiteral("/f/dn1")).size() == 3
               && ButtonRemoteImage::loader().runningDownloadCount() == 0;
    }));
    // Gives queued deliveries a last chance to run, so that a late change of the image would be
    // caught by the check below.
    QCoreApplication::processEvents();
    EXPECT_EQ(button->imageView()->image().pixelColor(0, 0), QColor(Qt::gray));
    EXPECT_EQ(button->imageView()->contentMode(), KRButton::ContentMode::ScaleAspectFill) << "from the blue picture";
}
