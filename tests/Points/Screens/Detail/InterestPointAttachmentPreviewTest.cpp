// The attachment preview: which tabs a point gets, how its photo strip sits, the voice
// button's length title, and what a tap reports.

#include "Points/Services/Upload/PointDetailFixture.h"

#include "Points/Screens/Detail/InterestPointAttachmentPreview.h"
#include "Controls/Views/KRImageView.h"
#include "support/TestUtilities.h"

#include <QScrollArea>

using testing_support::renderToPng;

namespace {

// An AMR file of 12.2 kbit/s frames, 20 ms each.
QByteArray amrOfSeconds(int seconds)
{
    // At 12.2 kbit/s a 20 ms frame holds 244 bits, which fill 31 bytes once padded; the one-byte
    // frame header brings it to 32.
    QByteArray frame(32, '\0');
    frame[0] = '\x3c';
    // Fifty frames make one second, so 65 seconds become 3250 frames, or 104000 bytes after the
    // six-byte file mark. The content is silent filler; only the number of frames matters to the
    // length.
    return QByteArray("#!AMR\n") + frame.repeated(seconds * 50);
}

// Keeps only the latest report and is not reset between taps. A test that expects no report
// therefore compares with what the tap before it left here.
struct Chosen : InterestPointAttachmentPreviewDelegate
{
    KorvaFileInfoPtr file;
    int index = -1;
    void interestPointAttachmentPreviewDidSelectAttachment(InterestPointAttachmentPreview *, const KorvaFileInfoPtr &f,
                                                           int i) override
    {
        file = f;
        index = i;
    }
};

} // namespace

class AttachmentPreview : public PointDetailTest
{
protected:
    // The photos carry ids from 900 upwards and no local bytes, so the preview has to treat them
    // as being on the server. The second argument is 0 for photos, where these tests pass 1 for a
    // voice and 2 for a video.
    QList<KorvaFileInfoPtr> photos(int count)
    {
        QList<KorvaFileInfoPtr> list;
        for (int i = 0; i < count; ++i)
            list.append(KorvaFileInfo::initWithFileId(900 + i, 0));
        return list;
    }
};

// One preview is set up three times, so the test also shows that each set-up replaces the tabs of
// the point before it.
TEST_F(AttachmentPreview, TabsFollowTheAttachmentsThePointHas)
{
    InterestPointAttachmentPreview preview(QRect(0, 0, 375, 150));
    EXPECT_TRUE(preview.sectionTitles().isEmpty()) << "nothing before a set-up";

    auto withPhotos = point(QStringLiteral("Photos"));
    withPhotos->setPictureFileInfoArray(photos(2));
    preview.setupViewForPoint(withPhotos);
    EXPECT_EQ(preview.sectionTitles(), QStringList{QStringLiteral("照片")});

    // The voice has bytes on the device while the video has only an id, which is why the
    // background checked below stays null.
    auto media = point(QStringLiteral("Media"));
    media->setVoiceFileInfo(localFile(1, amrOfSeconds(3)));
    media->setVedioFileInfo(KorvaFileInfo::initWithFileId(4242, 2));
    preview.setupViewForPoint(media);
    EXPECT_EQ(preview.sectionTitles(), (QStringList{QStringLiteral("语音"), QStringLiteral("视频")}));
    ASSERT_NE(preview.segmentedControl(), nullptr);
    EXPECT_EQ(preview.segmentedControl()->selectedSegmentIndex(), 0);
    EXPECT_TRUE(preview.audioButton()->isVisibleTo(&preview)) << "the voice tab shows first";
    EXPECT_FALSE(preview.videoButton()->isVisibleTo(&preview));
    EXPECT_TRUE(preview.videoBackground().isNull()) << "a video not on the device has no frame";
    renderToPng(preview, QStringLiteral("Points/InterestPointAttachmentPreview-voice"));

    // The handler is called directly with the new index. This point has no photo tab, so index 1
    // is the video.
    preview.segmentedControlValueChanged(1);
    EXPECT_TRUE(preview.videoButton()->isVisibleTo(&preview));
    EXPECT_FALSE(preview.audioButton()->isVisibleTo(&preview));

    // A point without attachments leaves no segmented control at all, so a pointer taken before a
    // set-up must not be kept across it.
    preview.setupViewForPoint(point(QStringLiteral("Bare")));
    EXPECT_TRUE(preview.sectionTitles().isEmpty());
    EXPECT_EQ(preview.segmentedControl(), nullptr);
}

TEST_F(AttachmentPreview, AFewPhotosSitCentredAndManyFillTheWidth)
{
    InterestPointAttachmentPreview preview(QRect(0, 0, 375, 150));
    auto few = point(QStringLiteral("Few"));
    few->setPictureFileInfoArray(photos(2));
    preview.setupViewForPoint(few);
    const int item = 100 + 10; // strip height + 10
    // Two photos need 220 of the 375 pixels, so the strip starts at (375 - 220) / 2, which integer
    // division makes 77.
    EXPECT_EQ(preview.photoStrip()->width(), 2 * item);
    EXPECT_EQ(preview.photoStrip()->x(), (375 - 2 * item) / 2);
    EXPECT_EQ(preview.thumbnails().size(), 2);
    EXPECT_EQ(preview.thumbnails().first()->fileId(), 900) << "a photo only on the server is fetched by id";

    auto many = point(QStringLiteral("Many"));
    many->setPictureFileInfoArray(photos(20));
    preview.setupViewForPoint(many);
    // Twenty photos need 2200 pixels, far more than the view has. The strip then stops at the
    // content view's size and its inner widget keeps the full width.
    EXPECT_EQ(preview.photoStrip()->geometry(), preview.contentView()->rect());
    EXPECT_EQ(preview.photoStrip()->widget()->width(), 20 * item) << "the rest scrolls";
}

TEST_F(AttachmentPreview, TheVoiceButtonIsTitledWithTheRecordingsLength)
{
    struct LengthCase { int seconds; const char *title; };
    // 65 carries into the minutes, 9 and 10 lie on either side of the zero padding, and 605 needs
    // two digits for the minutes.
    const LengthCase cases[] = {{65, "01:05"}, {9, "00:09"}, {10, "00:10"}, {605, "10:05"}};
    InterestPointAttachmentPreview preview(QRect(0, 0, 375, 150));
    for (const LengthCase &c : cases) {
        auto p = point(QStringLiteral("Voice"));
        p->setVoiceFileInfo(localFile(1, amrOfSeconds(c.seconds)));
        preview.setupViewForPoint(p);
        EXPECT_EQ(preview.audioButton()->text(), QString::fromLatin1(c.title)) << c.seconds << " s";
    }
    auto missing = point(QStringLiteral("Gone"));
    // Only an id is known here, so there are no frames to measure and the title falls back to
    // zero.
    missing->setVoiceFileInfo(KorvaFileInfo::initWithFileId(31337, 1));
    preview.setupViewForPoint(missing);
    EXPECT_EQ(preview.audioButton()->text(), QStringLiteral("00:00")) << "a voice not on the device";
}

TEST_F(AttachmentPreview, TapsReportThePhotoAndItsIndexOrTheVoiceAndTheVideo)
{
    InterestPointAttachmentPreview preview(QRect(0, 0, 375, 150));
    Chosen chosen;
    preview.setDelegate(&chosen);
    auto p = point(QStringLiteral("All"));
    p->setPictureFileInfoArray(photos(3));
    p->setVoiceFileInfo(localFile(1, amrOfSeconds(2)));
    p->setVedioFileInfo(KorvaFileInfo::initWithFileId(4242, 2));
    preview.setupViewForPoint(p);
    EXPECT_EQ(preview.sectionTitles().size(), 3);

    preview.selectPhotoAtIndex(2);
    // This compares shared pointers, so the delegate must receive the point's own file object, not
    // an equal one.
    EXPECT_EQ(chosen.file, p->pictures().at(2));
    EXPECT_EQ(chosen.index, 2);
    preview.audioButton()->click();
    EXPECT_EQ(chosen.file, p->voiceFileInfo());
    EXPECT_EQ(chosen.index, 0);
    preview.videoButton()->click();
    EXPECT_EQ(chosen.file, p->vedioFileInfo());
    // The valid photo indexes are 0 to 2. The video from the tap before is still the recorded
    // file, which shows that index 7 reported no other one.
    preview.selectPhotoAtIndex(7);
    EXPECT_EQ(chosen.file, p->vedioFileInfo()) << "an index past the photos reports nothing";
}
