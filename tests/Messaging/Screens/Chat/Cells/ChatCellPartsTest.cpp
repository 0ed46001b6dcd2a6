/*
 * Checks the parts that chat and profile rows are made of: the distance badge, picture rows with
 * their transfer progress, leader command rows, the avatar buttons and the profile row. Picture
 * and command rows come from the message factory and are placed in the fixture's window, as the
 * chat does it; the other widgets are built directly with that window as parent. Static helpers
 * such as progressText are checked through tables of cases, then the widget is checked once in
 * use. Images are compared by cacheKey, which is equal when two QImages share the same data, so a
 * match means the very icon and not a similar one.
 */
#include "Messaging/Screens/Chat/Cells/ChatCellFixture.h"

#include "Controls/Icons/Icons.h"
#include "Core/Network/RemoteImage/ScaledPicture.h"
#include "Core/Network/RemoteImage/ButtonRemoteImage.h"
#include "Messaging/Screens/Chat/Cells/DistanceIndicator.h"
#include "Messaging/Screens/Chat/Cells/ImageMessageCell.h"
#include "Messaging/Kit/Chat/Cells/KorvaIMProfileButton.h"
#include "Messaging/Kit/Chat/Cells/KorvaIMTitledProfileButton.h"
#include "Messaging/Screens/Chat/Cells/LeaderCommandMessageCell.h"
#include "Messaging/Screens/Chat/Cells/MessageBubbleButton.h"
#include "Messaging/Screens/Chat/Cells/MessageCellFactory.h"
#include "Messaging/Kit/Chat/Cells/ProfileTableViewCell.h"
#include "Messaging/Services/Messages/MessagingFixture.h"
#include "Messaging/Services/Messages/MessageSubBodies.h"
#include "Messaging/Services/Store/LocalMessageManager.h"
#include "Messaging/Services/Teams/KorvaIMTeamInfo.h"
#include "Messaging/Services/Users/KorvaIMMemberInfo.h"
#include "Messaging/Services/Users/KorvaIMUserInfo.h"
#include "Platform/UI/ImageView.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestUtilities.h"

#include <QBuffer>
#include <QDir>
#include <QLabel>
#include <QMutex>
#include <QTemporaryDir>
#include <QThread>

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace {

class ChatCellPartsTest : public ChatCellTest
{
protected:
    // A message of type 4 with a picture file as its body. File size, loaded bytes and local path
    // are left for the test to set, and the message is not stored.
    static KorvaIMMessagePtr imageMessage(qint64 sender, quint32 width, quint32 height, qint8 status)
    {
        auto m = message(sender, QString(), 4);
        auto file = std::make_shared<MessageSubFile>();
        file->fileType = MessageSubFile::kPicture;
        file->imageWidth = width;
        file->imageHeight = height;
        m->setBody(file);
        m->setGoingStatus(status);
        return m;
    }

    // Builds the row through the factory, so the choice of cell class is tested too. It returns
    // null when the factory made another class. EXPECT is used because gtest's ASSERT macros
    // cannot stand in a function that returns a value.
    ImageMessageCell *imageRow(const KorvaIMMessagePtr &message, bool timeOnTop = false)
    {
        MessageCell *cell = message_cell_factory::createCell(*message, kWidth);
        auto *image = dynamic_cast<ImageMessageCell *>(cell);
        EXPECT_NE(image, nullptr) << "the factory makes image rows of picture files";
        placeRow(cell, message, timeOnTop);
        return image;
    }

    // Writes a 200 by 100 PNG of one colour and returns its path. One colour means a single pixel
    // is enough to recognise the picture, even after scaling.
    static QString writePicture(const QString &dir, const QString &name, const QColor &colour)
    {
        QImage picture(200, 100, QImage::Format_RGB32);
        picture.fill(colour);
        const QString path = QDir(dir).filePath(name);
        picture.save(path, "PNG");
        return path;
    }

    // The same idea in memory, for the HTTP server. The buffer has to be open for writing before
    // the picture is saved into it.
    static QByteArray pngBytes(const QColor &colour)
    {
        QImage picture(60, 60, QImage::Format_RGB32);
        picture.fill(colour);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        return bytes;
    }
};

// ---- distance badge

TEST_F(ChatCellPartsTest, DistanceBadgeRoundsTheMetresUpIntoSteps)
{
    struct Case
    {
        float metres;
        const char *text;
    };
    // The metres are rounded up before the step is chosen: 49.2 counts as 50, which is no longer
    // under 50, so it reads <100m. In the same way 999.5 counts as 1000 and turns to kilometres
    // with one decimal. Negative distances fall into the first step and NaN gives an empty text.
    const Case cases[] = {
        {0, "<50m"},        {49, "<50m"},       {49.2f, "<100m"},     {99, "<100m"},       {99.1f, "<500m"},
        {499, "<500m"},     {500, "<1km"},      {999, "<1km"},        {999.5f, "1.0km"},   {1000.4f, "1.0km"},
        {1050, "1.1km"},    {12345, "12.3km"},  {-3, "<50m"},
        {std::numeric_limits<float>::quiet_NaN(), ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DistanceIndicator::distanceStringFromValue(c.metres), QString::fromUtf8(c.text)) << c.metres;

    // The badge fits its text after every change.
    std::unique_ptr<DistanceIndicator> badge(DistanceIndicator::indicatorWithDistance(30, &window()));
    EXPECT_EQ(badge->distance(), 30);
    EXPECT_EQ(badge->currentTitle(), QStringLiteral("<50m"));
    // Remembered to show that the badge grows when the longer text replaces the short one.
    const int shortWidth = badge->width();
    EXPECT_GT(shortWidth, 0);
    badge->setDistance(12345);
    EXPECT_EQ(badge->currentTitle(), QStringLiteral("12.3km"));
    EXPECT_GT(badge->width(), shortWidth);
    badge->move(20, 20);
    badge->show();
    testing_support::renderToPng(*badge, QStringLiteral("Chat/DistanceIndicator"));
}

// ---- image rows

TEST_F(ChatCellPartsTest, ImageRowsShowThePictureInTheRoomOfTheSizeTable)
{
    struct Case
    {
        quint32 width, height;
        QSizeF want;
        const char *why;
    };
    // A picture is 140 points wide and its height follows the stored proportions: 200 by 100 gives
    // 140 * 100 / 200 = 70, and 100 by 300 gives 420.
    const Case cases[] = {
        {200, 100, {140, 70}, "140 points wide, in proportion"},
        {100, 300, {140, 420}, "a tall picture keeps its proportions"},
        {10, 300, {140, 140}, "a side under 11 gives a square"},
        {0, 0, {140, 140}, "no stored size gives a square"},
    };
    for (const Case &c : cases) {
        ImageMessageCell *cell = imageRow(imageMessage(kPeer, c.width, c.height, KorvaIMMessage::Done));
        ASSERT_NE(cell, nullptr);
        ASSERT_NE(cell->imageView(), nullptr) << c.why;
        EXPECT_EQ(cell->imageView()->size(), c.want.toSize()) << c.why;
        // The picture's place in the bubble comes from the cell's own content origin, so the test
        // does not fix the bubble's margins.
        EXPECT_EQ(QPointF(cell->imageView()->pos()), cell->originalOfMessageContentViewInBubble()) << c.why;
        EXPECT_EQ(cell->imageView()->parentWidget(), cell->bubbleView()) << c.why;
    }

    // A narrow chat gives less than 140 points.
    auto narrowMessage = imageMessage(kPeer, 200, 100, KorvaIMMessage::Done);
    // Built without the factory to pass a size limit of 100 points. The width is then 100 instead
    // of 140, and the height 100 * 100 / 200 = 50.
    ImageMessageCell narrow(0, QSizeF(100, 999999), QStringLiteral("msg_4_0"), &window());
    narrow.resize(int(kWidth), 200);
    narrow.setMessage(narrowMessage);
    EXPECT_EQ(narrow.imageView()->size(), QSize(100, 50));

    // A message that is no picture shows the bubble alone.
    auto voice = imageMessage(kPeer, 0, 0, KorvaIMMessage::Done);
    voice->file()->fileType = MessageSubFile::kVoice;
    // The same cell is used again on purpose: it has just shown a picture, which has to be hidden
    // for the new message.
    narrow.setMessage(voice);
    EXPECT_TRUE(narrow.imageView()->isHidden());
    EXPECT_FALSE(narrow.bubbleView()->isHidden());
}

TEST_F(ChatCellPartsTest, TransferProgressTellsTheShareOrWaitsAndNeverShowsNaN)
{
    const QString waitUpload = QStringLiteral("等待上传...");
    const QString wait = QStringLiteral("等待...");
    struct Case
    {
        qint8 status;
        qint64 loaded;
        quint32 size;
        // No value means that no label is shown at all, which differs from a text that says to
        // wait.
        std::optional<QString> text;
        const char *why;
    };
    // The share is loaded / size with two decimals, so 1 of 3 gives 33.33%. A size of 0 cannot be
    // divided by and gives the waiting text. From 100% on the text goes, and states other than
    // sending and downloading have none.
    const Case cases[] = {
        {KorvaIMMessage::Sending, 0, 1000, waitUpload, "an upload that sent nothing"},
        {KorvaIMMessage::Downloading, 0, 1000, wait, "a download that received nothing"},
        {KorvaIMMessage::Sending, 500, 1000, QStringLiteral("50.00%"), "half sent"},
        {KorvaIMMessage::Downloading, 1, 3, QStringLiteral("33.33%"), "two decimals"},
        {KorvaIMMessage::Sending, 1000, 1000, std::nullopt, "all sent"},
        {KorvaIMMessage::Sending, 1500, 1000, std::nullopt, "more than the size is all of it"},
        {KorvaIMMessage::Sending, 0, 0, waitUpload, "a size of 0 waits"},
        {KorvaIMMessage::Downloading, 300, 0, wait, "bytes of a file of unknown size: waits, not NaN"},
        {KorvaIMMessage::Done, 10, 1000, std::nullopt, "done"},
        {KorvaIMMessage::DownloadFailed, 10, 1000, std::nullopt, "failed"},
        {KorvaIMMessage::WaitingDownload, 0, 1000, std::nullopt, "only uploads and downloads show it"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ImageMessageCell::progressText(c.status, c.loaded, c.size), c.text) << c.why;

    // On the row: the label covers the picture and goes once everything is sent.
    auto sending = imageMessage(kMe, 200, 100, KorvaIMMessage::Sending);
    // Nothing is loaded yet, so the row starts with the waiting text for uploads.
    sending->file()->fileSize = 1000;
    ImageMessageCell *cell = imageRow(sending, true);
    ASSERT_NE(cell->progressLabel(), nullptr);
    EXPECT_EQ(cell->progressLabel()->text(), waitUpload);
    EXPECT_EQ(cell->progressLabel()->geometry(), cell->imageView()->geometry());
    // The row shares the message's file body, so the new byte count is visible to it;
    // updateProgress then makes the label follow.
    sending->file()->loadedByte = 500;
    cell->updateProgress();
    EXPECT_EQ(cell->progressLabel()->text(), QStringLiteral("50.00%"));
    testing_support::renderToPng(window(), QStringLiteral("Chat/ImageMessageCell-uploading"));
    sending->file()->loadedByte = 1000;
    cell->updateProgress();
    // The accessor returns null once the upload is complete, so a label pointer taken earlier must
    // not be used after this.
    EXPECT_EQ(cell->progressLabel(), nullptr);
}

TEST_F(ChatCellPartsTest, ReceivedPictureShownFromItsFileIsMarkedDoneOnceAndStored)
{
    // The stores are opened first because showing a received picture writes its done state to
    // them.
    openUserStores(kMe);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto received = imageMessage(kPeer, 200, 100, KorvaIMMessage::Downloading);
    received->file()->setLocalFilePath(writePicture(dir.path(), QStringLiteral("p.png"), QColor(20, 120, 200)));
    // Not stored yet, so a store id found later can only come from showing the picture.
    ASSERT_FALSE(received->storeID());

    // The observer runs on the thread that decodes while the test runs on its own, so the list is
    // guarded by a mutex.
    QMutex mutex;
    QList<QThread *> decodedOn;
    // Installed before the row is made, because placing the row starts the read.
    ScaledPicture::setDecodeObserver([&](const QSize &) {
        QMutexLocker lock(&mutex);
        decodedOn.append(QThread::currentThread());
    });
    ImageMessageCell *cell = imageRow(received);
    EXPECT_EQ(cell->imageView()->image().cacheKey(), Icons::image(IconId::ImagePlaceholder, 48).cacheKey())
        << "the placeholder stands while the file is read";
    ASSERT_TRUE(testing_support::waitUntil([&] { return received->goingStatus() == KorvaIMMessage::Done; }));
    // The observer refers to locals of this test, so it is removed as soon as the decode is over.
    // The own picture further down is therefore not counted.
    ScaledPicture::setDecodeObserver({});
    {
        QMutexLocker lock(&mutex);
        // One decode for one row: setting the message and laying out the row must not read the
        // file twice.
        ASSERT_EQ(decodedOn.size(), 1);
        EXPECT_NE(decodedOn.first(), QCoreApplication::instance()->thread()) << "decoded on a worker";
    }
    ASSERT_TRUE(received->storeID()) << "the done state is stored";
    // Read back through the manager, to check the stored record and not just the message in hand.
    const KorvaIMMessagePtr stored = LocalMessageManager::manager()->messageByID(*received->storeID());
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->goingStatus(), KorvaIMMessage::Done);
    const QImage shown = cell->imageView()->image();
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.pixelColor(shown.width() / 2, shown.height() / 2), QColor(20, 120, 200));
    // The picture's room is 140 points wide, and twice that is 280 pixels.
    EXPECT_LE(shown.width(), 280) << "decoded no larger than twice its room";

    // Own pictures stay as they are: their state belongs to the upload.
    auto own = imageMessage(kMe, 200, 100, KorvaIMMessage::Sending);
    own->file()->setLocalFilePath(writePicture(dir.path(), QStringLiteral("o.png"), Qt::green));
    ImageMessageCell *ownCell = imageRow(own);
    // The state does not change for an own picture, so the wait is for the placeholder to be
    // replaced.
    ASSERT_TRUE(testing_support::waitUntil([&] {
        return ownCell->imageView()->image().cacheKey() != Icons::image(IconId::ImagePlaceholder, 48).cacheKey();
    }));
    EXPECT_EQ(own->goingStatus(), KorvaIMMessage::Sending);
    EXPECT_FALSE(own->storeID());
    testing_support::renderToPng(window(), QStringLiteral("Chat/ImageMessageCell"));
}

TEST_F(ChatCellPartsTest, MissingPictureShowsThePlaceholderOrTheFailedPicture)
{
    struct Case
    {
        qint8 status;
        IconId picture;
    };
    // The file does not exist in these cases. The state alone picks the image: only a failed
    // download shows the failed picture, the others keep the placeholder.
    const Case cases[] = {
        {KorvaIMMessage::Downloading, IconId::ImagePlaceholder},
        {KorvaIMMessage::Sending, IconId::ImagePlaceholder},
        {KorvaIMMessage::DownloadFailed, IconId::ChatImageFailed},
    };
    for (const Case &c : cases) {
        auto m = imageMessage(kPeer, 200, 100, c.status);
        m->file()->setLocalFilePath(QStringLiteral("/nonexistent/none.png"));
        ImageMessageCell *cell = imageRow(m);
        EXPECT_EQ(cell->imageView()->image().cacheKey(), Icons::image(c.picture, 48).cacheKey()) << int(c.status);
        EXPECT_EQ(m->goingStatus(), c.status) << "nothing shown, nothing marked";
    }
}

// ---- leader commands

TEST_F(ChatCellPartsTest, LeaderCommandShowsItsFirstLineAsTitleAndTheRestAsDetail)
{
    struct Case
    {
        const char *text, *title, *detail;
    };
    // The text is split at the first line break and later breaks stay in the detail. A carriage
    // return before the break belongs to the break, so "a\r\nb\nc" gives "a" and "b\nc". Without a
    // break the detail is empty, and a leading break gives an empty title.
    const Case cases[] = {
        {"发布轨迹\n已下载", "发布轨迹", "已下载"},
        {"只有标题", "只有标题", ""},
        {"a\r\nb\nc", "a", "b\nc"},
        {"\nbelow", "", "below"},
        {"", "", ""},
    };
    for (const Case &c : cases) {
        const auto [title, detail] = LeaderCommandMessageCell::splitCommandText(QString::fromUtf8(c.text));
        EXPECT_EQ(title, QString::fromUtf8(c.title)) << c.text;
        EXPECT_EQ(detail, QString::fromUtf8(c.detail)) << c.text;
    }

    auto command = message(kPeer, QStringLiteral("队长邀请你共享位置\n你已共享位置"), 6, 1);
    command->setTextBody(QStringLiteral("队长邀请你共享位置\n你已共享位置"));
    MessageCell *made = message_cell_factory::createCell(*command, kWidth);
    auto *cell = dynamic_cast<LeaderCommandMessageCell *>(made);
    ASSERT_NE(cell, nullptr) << "the factory makes leader rows of type 6";
    // The script is set before the row is placed, so the row is laid out with it.
    cell->setScript(message_cell_factory::scriptForMessage(*command));
    placeRow(cell, command, true);
    ASSERT_NE(cell->titleLabel(), nullptr);
    // The expected texts are taken from the message's display string, split by the same helper, so
    // the test holds whatever wording displayString gives.
    const QString shown = command->displayString();
    const auto [title, detail] = LeaderCommandMessageCell::splitCommandText(shown);
    EXPECT_EQ(cell->titleLabel()->text(), title);
    EXPECT_EQ(cell->detailLabel()->text(), detail);
    // The title takes 20 points from y = 5, so the detail begins at 25 and may fill what is left
    // of the content height.
    EXPECT_EQ(cell->titleLabel()->geometry(), QRect(5, 5, int(cell->contentSize().width()), 20));
    EXPECT_EQ(cell->detailLabel()->y(), 25);
    EXPECT_LE(cell->detailLabel()->height(), int(cell->contentSize().height()) - 25);
    // The two labels share one container inside the bubble. Hiding that container, as checked
    // below, hides both.
    EXPECT_EQ(cell->titleLabel()->parentWidget()->parentWidget(), cell->bubbleView());
    testing_support::renderToPng(window(), QStringLiteral("Chat/LeaderCommandMessageCell"));

    // Another kind given to the row: the bubble alone.
    cell->setMessage(message(kPeer, QStringLiteral("hello")));
    EXPECT_TRUE(cell->titleLabel()->parentWidget()->isHidden());
}

// ---- avatar button

TEST_F(ChatCellPartsTest, GenderMarksFollowTheirKindAndThePartnerTagHidesThem)
{
    KorvaIMProfileButton button(QRectF(0, 0, 40, 40), &window());
    struct Case
    {
        qint64 imageType, gender;
        std::optional<IconId> mark;
    };
    // Kind 0 and kind 1 have their own pair of marks, for gender 1 and gender 2. Another gender
    // value clears the mark in both kinds.
    const Case cases[] = {
        {0, 1, IconId::GenderMale},     {0, 2, IconId::GenderFemale},     {0, 0, std::nullopt},
        {1, 1, IconId::GenderMaleAlt},  {1, 2, IconId::GenderFemaleAlt},  {1, 3, std::nullopt},
    };
    for (const Case &c : cases) {
        // The kind goes first, so that setGender picks the mark from the right pair.
        button.setGenderImageType(c.imageType);
        button.setGender(c.gender);
        if (c.mark)
            EXPECT_EQ(button.genderImage().cacheKey(), Icons::image(*c.mark, 13).cacheKey()) << c.imageType << c.gender;
        else
            EXPECT_TRUE(button.genderImage().isNull()) << c.imageType << c.gender;
    }
    // Another kind of mark leaves the mark as it is.
    button.setGenderImageType(0);
    button.setGender(2);
    // Kind 7 has no marks, so setGender(1) finds nothing to set and the female mark of kind 0
    // stays.
    button.setGenderImageType(7);
    button.setGender(1);
    EXPECT_EQ(button.genderImage().cacheKey(), Icons::image(IconId::GenderFemale, 13).cacheKey());

    // A partner-community user: the tag in the lower right, no gender mark, also afterwards.
    button.setGenderImageType(0);
    button.setProfileType(1);
    EXPECT_FALSE(button.subIconImage().isNull());
    EXPECT_TRUE(button.genderImage().isNull());
    button.setGender(1);
    EXPECT_TRUE(button.genderImage().isNull());
    // The gender is still recorded while the tag hides its mark.
    EXPECT_EQ(button.gender(), 1);
    // The tag is half the button wide and 0.32 of it high, against the lower right corner: x 20, y
    // 27.2, 20 by 12.8 in a button of 40.
    EXPECT_EQ(button.subIconRect(), QRectF(20, 40 - 40 * 0.32, 20, 40 * 0.32));
    button.show();
    testing_support::renderToPng(button, QStringLiteral("Chat/KorvaIMProfileButton-partner"));
    button.setProfileType(0);
    EXPECT_TRUE(button.subIconImage().isNull());
    EXPECT_TRUE(button.subIconRect().isEmpty());
    // The gender is set again after the tag has gone, and that call brings the mark back.
    button.setGender(1);
    EXPECT_EQ(button.genderImage().cacheKey(), Icons::image(IconId::GenderMale, 13).cacheKey());
}

TEST_F(ChatCellPartsTest, StyleAndRingOfTheAvatar)
{
    // The style constructor draws no ring and rounds at the first layout pass.
    KorvaIMProfileButton round(QRectF(0, 0, 40, 30), KorvaIMProfileButton::AndStyle{0}, &window());
    EXPECT_EQ(round.size(), QSize(40, 30)) << "not before the layout pass";
    // Showing the button runs its first layout pass, which makes it a square of its longer side:
    // 40 by 30 becomes 40 by 40, with radius 20.
    round.show();
    EXPECT_EQ(round.size(), QSize(40, 40));
    EXPECT_EQ(round.cornerRadius(), 20);
    EXPECT_FALSE(round.drawsRing()) << "no ring width";

    KorvaIMProfileButton styled(QRectF(0, 0, 60, 60), KorvaIMProfileButton::AndStyle{1}, &window());
    EXPECT_EQ(styled.borderWidth(), 0);
    EXPECT_EQ(styled.style(), 1u);
    styled.show();
    EXPECT_FALSE(styled.drawsRing());
    // Style 1 is a rounded square whose corner radius is a ninth of the side, about 6.67 here.
    EXPECT_NEAR(styled.cornerRadius(), 60 / 9.0, 1e-9);

    // This constructor takes a ring width and rounds at once: the radius is already 30, half the
    // side, without a layout pass.
    KorvaIMProfileButton ringed(QRectF(0, 0, 60, 60), 0.5, &window());
    EXPECT_TRUE(ringed.drawsRing());
    EXPECT_EQ(ringed.cornerRadius(), 30);
    ringed.setStyle(1);
    EXPECT_FALSE(ringed.drawsRing()) << "a rounded square has no ring";
    // The ring width outlasts the change of style, so the ring is back with style 0.
    ringed.setStyle(0);
    EXPECT_TRUE(ringed.drawsRing());

    KorvaIMProfileButton zero(QRectF(), 1, &window());
    EXPECT_FALSE(zero.drawsRing()) << "nothing is drawn before the button has a size";
    // Setting a frame squares the button straight away, to the longer side of 30, and gives the
    // ring something to surround.
    zero.setFrame(QRectF(0, 0, 30, 20));
    EXPECT_EQ(zero.size(), QSize(30, 30));
    EXPECT_TRUE(zero.drawsRing());
}

TEST_F(ChatCellPartsTest, AvatarLoadsNothingForNoPictureAndShowsAPictureByAddress)
{
    // Declared before the buttons, so it is destroyed after them and still there while they load.
    testing_support::LoopbackHttpServer http;
    ASSERT_TRUE(http.listen());
    http.route("GET", QStringLiteral("/face.png"), [this](const testing_support::HttpRequestRecord &) {
        return testing_support::HttpResponse::text(pngBytes(QColor(10, 200, 10)), "image/png");
    });

    KorvaIMProfileButton button(QRectF(0, 0, 40, 40), &window());
    const QImage placeholder = button.placeholderImage();
    // Id 0 stands for no picture: no download starts and the placeholder stays.
    button.setImageID(0);
    EXPECT_EQ(ButtonRemoteImage::loader().runningDownloadCount(), 0);
    EXPECT_EQ(button.shownImage().cacheKey(), placeholder.cacheKey());

    button.setImageUrl(http.url(QStringLiteral("/face.png")));
    EXPECT_EQ(button.imageUrl(), http.url(QStringLiteral("/face.png")));
    EXPECT_EQ(button.shownImage().cacheKey(), placeholder.cacheKey()) << "the placeholder while it loads";
    ASSERT_TRUE(testing_support::waitUntil([&] { return button.shownImage().cacheKey() != placeholder.cacheKey(); }));
    const QImage shown = button.shownImage();
    EXPECT_EQ(shown.pixelColor(shown.width() / 2, shown.height() / 2), QColor(10, 200, 10));

    // Asked again: the cached picture at once.
    KorvaIMProfileButton again(QRectF(0, 0, 40, 40), &window());
    again.setImageUrl(http.url(QStringLiteral("/face.png")));
    // Read without waiting or running events, so the picture must already be set when setImageUrl
    // returns.
    EXPECT_EQ(again.shownImage().pixelColor(again.shownImage().width() / 2, again.shownImage().height() / 2),
              QColor(10, 200, 10));
    // One request for two buttons shows that the second was served from the cache.
    EXPECT_EQ(http.requestsTo(QStringLiteral("/face.png")).size(), 1);
}

TEST_F(ChatCellPartsTest, TitledAvatarStacksPictureAndTitleInTheMiddle)
{
    KorvaIMTitledProfileButton button(&window());
    button.setGeometry(0, 0, 60, 80);
    button.setImageViewSize(QSizeF(40, 40));
    button.setTitleTopInset(5);
    button.setTitle(QStringLiteral("Ann"));
    auto member = std::make_shared<KorvaIMMemberInfo>();
    member->uid = 9;
    member->nickName = QStringLiteral("Ann");
    button.setProfileInfo(member);
    button.show();

    // In a button 80 high the block is 40 for the picture, 5 for the inset and the title's height.
    // A title 15 high would leave 20, so the picture would start at 10 and the title end at 70.
    const QRectF title = button.titleRect();
    const QRectF picture = button.imageRect();
    EXPECT_EQ(picture.size(), QSizeF(40, 40));
    EXPECT_NEAR(picture.center().x(), 30, 0.01);
    EXPECT_NEAR(title.center().x(), 30, 0.01);
    EXPECT_NEAR(title.top(), picture.bottom() + 5, 0.01);
    // The block of picture, inset and title is centred top to bottom.
    EXPECT_NEAR(picture.top() - 0, 80 - title.bottom(), 0.51);
    EXPECT_GT(title.height(), 0);
    EXPECT_LE(title.width(), 60);
    // The plain avatar button makes itself square; this one must not, or the title would lose its
    // room.
    EXPECT_EQ(button.size(), QSize(60, 80)) << "the button keeps its frame";
    // The radius follows the picture, half of 40, and not the button's own 60 by 80.
    EXPECT_EQ(button.cornerRadius(), 20);
    EXPECT_FALSE(button.drawsRing());

    // No picture size: the button's width.
    button.setImageViewSize(QSizeF());
    EXPECT_EQ(button.imageRect().size(), QSizeF(60, 60));
    EXPECT_EQ(button.cornerRadius(), 30);
    // The size is set back so that the rendered image shows the usual layout.
    button.setImageViewSize(QSizeF(40, 40));
    testing_support::renderToPng(button, QStringLiteral("Chat/KorvaIMTitledProfileButton"));
}

// ---- profile row

class ChatCellPartsProfileRowTest : public ChatCellPartsTest
{
protected:
    // Makes the row on first use and returns the same one afterwards. Later profiles in a test
    // therefore meet a row that has already shown another, as in a table that reuses its cells.
    ProfileTableViewCell &row()
    {
        if (!m_row) {
            m_row = std::make_unique<ProfileTableViewCell>(QStringLiteral("userInfoCellRuseId"), &window());
            m_row->setGeometry(0, 0, int(kWidth), 64);
            m_row->setBackgroundColor(Qt::white);
            m_row->show();
        }
        return *m_row;
    }
    void TearDown() override
    {
        // The row is a child of the window, and a parent widget deletes its children. It is
        // released before the base fixture takes its turn, so that m_row does not delete it a
        // second time.
        m_row.reset();
        ChatCellPartsTest::TearDown();
    }

    std::unique_ptr<ProfileTableViewCell> m_row;
};

TEST_F(ChatCellPartsProfileRowTest, NameAndDetailSitAboutTheAvatarsCentre)
{
    // The avatar starts at y = 10 and is 44 high, which puts its centre at 32.
    const double centre = 10 + 44 / 2.0;
    auto signed_ = std::make_shared<KorvaIMUserInfo>();
    signed_->uid = 5;
    signed_->nickName = QStringLiteral("  Ann Walker \n");
    signed_->setGender(2);
    signed_->setSignature(QStringLiteral("Out on the ridge every weekend"));
    row().setProfileInfo(signed_);

    QLabel *name = row().profilenameLb();
    EXPECT_EQ(name->text(), QStringLiteral("Ann Walker")) << "trimmed at both ends";
    EXPECT_EQ(row().headButton()->geometry(), QRect(10, 10, 44, 44));
    EXPECT_EQ(row().headButton()->gender(), 2);
    // 10 to the avatar, 44 for it and a gap of 8 make 62.
    EXPECT_EQ(name->x(), 62);
    EXPECT_GE(name->width(), 110);
    ASSERT_NE(row().detailInfoLabel(), nullptr);
    EXPECT_FALSE(row().detailInfoLabel()->isHidden());
    EXPECT_EQ(row().detailInfo(), QStringLiteral("Out on the ridge every weekend"));
    // QRect::center works on whole pixels and lies up to one above the true middle, hence the 0.5
    // and the tolerance of 1. The name ends 2 points above the centre: a label 20 high would run
    // from 10 to 30.
    EXPECT_NEAR(name->geometry().center().y() + 0.5, centre - name->height() / 2.0 - 2, 1.0) << "name above the centre";
    // The detail starts 2 points below the centre, at 34, and is 375 - 62 - 34 = 279 wide.
    EXPECT_EQ(row().detailInfoLabel()->geometry(), QRect(62, int(centre + 2), int(kWidth) - 62 - 34, 18));
    testing_support::renderToPng(row(), QStringLiteral("Chat/ProfileTableViewCell"));

    // No signature: the name centred on the avatar, the detail hidden.
    auto plain = std::make_shared<KorvaIMUserInfo>();
    plain->uid = 6;
    plain->nickName = QStringLiteral("Bo");
    plain->setSignature(QString());
    // The row still has the detail label of the profile before, so this checks that it is hidden
    // and that the name moves back to the centre.
    row().setProfileInfo(plain);
    EXPECT_TRUE(row().detailInfoLabel()->isHidden());
    EXPECT_NEAR(name->geometry().center().y() + 0.5, centre, 1.0);
    EXPECT_EQ(name->width(), 110) << "a short name still gets 100 + 10 points";

    // The list's own detail text.
    row().setDetailInfo(QStringLiteral("3 条未读"));
    EXPECT_FALSE(row().detailInfoLabel()->isHidden());
    EXPECT_EQ(row().detailInfoLabel()->text(), QStringLiteral("3 条未读"));
    // No value takes the list's text away and hides the label again.
    row().setDetailInfo(std::nullopt);
    EXPECT_TRUE(row().detailInfoLabel()->isHidden());
}

TEST_F(ChatCellPartsProfileRowTest, TeamsAndBlankNamesAndTheAvatarTap)
{
    auto team = std::make_shared<KorvaIMTeamInfo>();
    team->teamID = 77;
    team->teamName = QStringLiteral("Ridge Runners");
    row().setProfileInfo(team);
    EXPECT_EQ(row().profilenameLb()->text(), team->displayName().trimmed());
    EXPECT_EQ(row().headButton()->gender(), 0);
    // A new row may not have made its detail label yet, so a null pointer passes as well as a
    // hidden label.
    EXPECT_TRUE(row().detailInfoLabel() == nullptr || row().detailInfoLabel()->isHidden());
    EXPECT_NEAR(row().profilenameLb()->geometry().center().y() + 0.5, 32, 1.0);

    auto blank = std::make_shared<KorvaIMBaseUserInfo>();
    blank->uid = 8;
    blank->nickName = QStringLiteral("   ");
    blank->setGender(1);
    row().setProfileInfo(blank);
    // A name of spaces alone is trimmed to nothing and leaves the label empty.
    EXPECT_EQ(row().profilenameLb()->text(), QString());
    EXPECT_EQ(row().headButton()->gender(), 1);

    QList<ProfileTableViewCell *> tapped;
    row().addHeadTapAction([&](ProfileTableViewCell *cell) { tapped << cell; });
    row().headButton()->click();
    EXPECT_EQ(tapped, QList<ProfileTableViewCell *>{&row()});

    // A newer record of the profile shown (its details loaded) is shown again.
    auto loaded = std::make_shared<KorvaIMUserInfo>();
    // The uid is that of the profile shown, which marks this as a newer record of the same user.
    loaded->uid = 8;
    loaded->nickName = QStringLiteral("Cai");
    loaded->setSignature(QStringLiteral("hello"));
    // The record is given to the avatar button and not to the row; the row has to take it over
    // from there and refresh its name and detail.
    row().headButton()->setProfileInfo(loaded);
    EXPECT_EQ(row().profileInfo(), loaded);
    EXPECT_EQ(row().profilenameLb()->text(), QStringLiteral("Cai"));
    EXPECT_EQ(row().detailInfo(), QStringLiteral("hello"));
}

} // namespace
