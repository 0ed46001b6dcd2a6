/*
 * Checks what each kind of chat cell shows for a given message: its labels, marks, badges and
 * transfer indicators, where they stand and how they react to taps. The fixture's row() makes a
 * cell through the factory, sets it up like a chat row and stacks it under the earlier ones in one
 * window. Most tests then read the cell's views directly. The Rendered tests make their rows
 * first, draw the window once with render() and check colours in that picture as well, so every
 * row of a picture must exist before it is taken.
 */
#include "Messaging/Screens/Chat/Cells/ChatCellFixture.h"

#include "Controls/RichText/EmoticonLabel.h"
#include "Messaging/Screens/MessagingStyle.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Style/Palette.h"
#include "Messaging/Screens/Chat/Cells/ActivityMessageCell.h"
#include "Messaging/Screens/Chat/Cells/DistanceIndicator.h"
#include "Messaging/Screens/Chat/Cells/InterestPointMessageCell.h"
#include "Messaging/Screens/Chat/Cells/LocationMessageCell.h"
#include "Messaging/Screens/Chat/Cells/MessageBubbleButton.h"
#include "Messaging/Screens/Chat/Cells/MessageCellFactory.h"
#include "Messaging/Screens/Chat/Cells/NotificationWithActionMessageCell.h"
#include "Messaging/Screens/Chat/Cells/TextMessageCell.h"
#include "Messaging/Screens/Chat/Cells/TrackMessageCell.h"
#include "Messaging/Screens/Chat/Cells/VoiceMessageCell.h"
#include "Messaging/Services/Messages/MessageSubBodies.h"
#include "Messaging/Services/Messages/TextMessageFormat.h"
#include "Points/Services/Model/InterestPointData.h"
#include "Platform/UI/ActivityIndicatorView.h"
#include "Platform/UI/ImageView.h"
#include "support/TestUtilities.h"

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace message_cell_factory;

// Rows share one window and the running offset m_top, so they stay where they were put until a
// test removes them. The message builders pair each message type with the body its cell expects.
class ChatCellKindsTest : public ChatCellTest
{
protected:
    void SetUp() override
    {
        // A failed assertion here makes GoogleTest skip the test body, so no test runs without a
        // directory for its files.
        ChatCellTest::SetUp();
        ASSERT_TRUE(m_files.isValid());
    }

    // A row of the kind the chat would make, set up as the chat sets it up.
    template <typename Cell>
    Cell *row(const KorvaIMMessagePtr &message, bool timeOnTop = false)
    {
        // The cell is made without a parent and handed to the window, which owns it from then on;
        // callers keep only a plain pointer. Geometry comes before configureCell, so the set-up
        // already finds the row at its final size.
        MessageCell *cell = createCell(*message, kWidth);
        cell->setDelegate(&delegate);
        cell->setParent(&window());
        const double height = message_cell_factory::rowHeight(*message, kWidth, timeOnTop);
        // Heights can be fractions. Rounding up keeps the row from cutting its content and lets
        // the next one start on a whole pixel.
        cell->setGeometry(0, int(m_top), int(kWidth), int(std::ceil(height)));
        configureCell(cell, message, timeOnTop);
        cell->show();
        m_top += std::ceil(height);
        // Null if the factory made another class. This is an EXPECT because GoogleTest's ASSERT
        // needs a function returning void, so callers that go on to use the cell assert the
        // pointer themselves.
        auto *typed = qobject_cast<Cell *>(cell);
        EXPECT_TRUE(typed) << cell->metaObject()->className();
        return typed;
    }

    // A file message whose file is here, so showing it fetches nothing.
    KorvaIMMessagePtr fileMessage(qint64 sender, qint32 fileType, qint8 state = KorvaIMMessage::Done)
    {
        auto m = message(sender, QString(), 4);
        auto file = std::make_shared<MessageSubFile>();
        file->fileType = fileType;
        // The counter gives each message a file of its own, f1, f2 and so on, within one test.
        const QString path = m_files.filePath(QStringLiteral("f%1").arg(++m_fileCount));
        QFile out(path);
        out.open(QIODevice::WriteOnly);
        out.write("x");
        out.close();
        file->setLocalFilePath(path);
        m->setBody(file);
        m->setGoingStatus(state);
        return m;
    }

    // The length is in milliseconds. With status bits left at 0 the clip is neither read nor
    // played.
    KorvaIMMessagePtr voice(qint64 sender, quint32 ms, quint16 statusBits = 0, qint8 state = KorvaIMMessage::Done)
    {
        auto m = fileMessage(sender, MessageSubFile::kVoice, state);
        m->file()->duration = ms;
        m->setStatus(statusBits);
        return m;
    }

    // The size and the bytes loaded are only claimed; the file on disk holds a single byte
    // whatever they say. That lets a test pose any stage of a transfer.
    KorvaIMMessagePtr track(qint64 sender, qint8 state, quint32 size, qint64 loaded = 0, bool withInfo = false)
    {
        auto m = fileMessage(sender, MessageSubFile::kTrack, state);
        m->file()->fileSize = size;
        m->file()->loadedByte = loaded;
        // This record is what makes the card name the track. Without it the card keeps to its
        // download label, even when the state is Done.
        if (withInfo) {
            TrackMessageInfo info;
            info.trackType = 2;
            info.tilte = QStringLiteral("环湖骑行");
            info.fileDescription = QStringLiteral("32.5公里 · 2小时41分");
            m->file()->trackMsgInfo = info;
        }
        return m;
    }

    // No place name means the position has none, which leaves the strip over the map hidden.
    static KorvaIMMessagePtr position(qint64 sender, const std::optional<QString> &place)
    {
        auto m = message(sender, QString(), 1);
        KorvaIMPosInfo info = KorvaIMPosInfo::initWithCoordinate(30.2741, 120.1551);
        info.placeName = place;
        m->setBody(std::make_shared<MessagePositionBody>(info));
        return m;
    }

    // The name goes on the card; the type is the kind of point whose picture the card draws.
    static KorvaIMMessagePtr point(qint64 sender, const QString &name, qint64 type)
    {
        auto m = message(sender, QString(), 2);
        auto data = std::make_shared<InterestPointData>();
        data->setName(name);
        data->setPointType(type);
        m->setBody(std::make_shared<MessageInterestPointBody>(data));
        return m;
    }

    static KorvaIMMessagePtr outing(qint64 sender, const QString &name)
    {
        auto m = message(sender, QString(), 5);
        auto share = std::make_shared<MessageSubActivityShare>();
        share->activityName = name;
        m->setBody(share);
        return m;
    }

    // mapTo needs the second widget to be an ancestor of the first. The rectangle is in floating
    // point because QRect's own centre rounds down.
    static QPointF centreOf(const QWidget *view, const QWidget *in)
    {
        return QRectF(view->mapTo(in, QPoint(0, 0)), view->size()).center();
    }

    // The column as drawn, kept for the eye and returned for the checks.
    QImage render(const QString &name)
    {
        // The extra 10 points leave a strip below the last row where nothing draws. background()
        // samples there, 2 points above the bottom edge.
        window().resize(int(kWidth), std::max(667, int(m_top) + 10));
        const QImage picture = testing_support::renderPicture(window(), QStringLiteral("Chat/") + name);
        EXPECT_FALSE(picture.isNull());
        return picture;
    }

    // The bubble's own colour, just inside its top edge halfway along: above the content (set
    // in by the kind's inset), clear of the pointer and the rounded corners.
    QColor bubbleColour(const QImage &picture, const MessageCell *cell)
    {
        const MessageBubbleButton *bubble = cell->bubbleView();
        // One point above the content is still bubble: a kind inset by 2 is sampled at y = 1. The
        // lower bound keeps the point inside the bubble when the inset is smaller.
        const double y = std::max(1.0, cell->contentOriginalCoordinate().y() - 1);
        return testing_support::colourAt(picture, window(), *bubble, QPointF(bubble->width() / 2.0, y));
    }

    // Which transfer indicator stands beside the bubble, as drawn: a spinner, the red failed
    // mark, or none.
    enum class Indicator { None, Spinner, Failed };
    // The cell says which widget is its indicator and the picture has to confirm it. A widget that
    // exists but has drawn nothing counts as None.
    Indicator drawnIndicator(const QImage &picture, MessageCell *cell)
    {
        QWidget *shown = cell->updateMessageStatus();
        if (!shown || shown->isHidden())
            return Indicator::None;
        if (auto *spinner = qobject_cast<platform::ActivityIndicatorView *>(shown)) {
            // A spinner is mostly gaps, so it is judged by what is not background: at least 5
            // percent of its area must differ, and it must also be running.
            const double blank = testing_support::shareOfColour(picture, window(), *spinner, background(picture), 6);
            return spinner->isAnimating() && blank < 0.95 ? Indicator::Spinner : Indicator::None;
        }
        const QColor red = Palette::color(Icons::defaultRole(IconId::Failed));
        // The mark needs its red on more than 30 percent of the area. The wide colour tolerance of
        // 40 lets blended edge pixels count.
        return testing_support::shareOfColour(picture, window(), *shown, red, 40) > 0.3 ? Indicator::Failed
                                                                                           : Indicator::None;
    }

    // The chat's own background, where no row draws.
    QColor background(const QImage &picture)
    {
        // Relies on the free strip that render() leaves under the last row.
        return testing_support::colourAt(picture, window(), window(), QPointF(2, window().height() - 2));
    }

    // Read from the palette instead of written out, so the checks follow the colour the icon set
    // gives to own bubbles.
    static QColor mine() { return Palette::color(Icons::defaultRole(IconId::ChatBubbleMine)); }

    RecordingCellDelegate delegate;
    // Top of the next row. It has to go back to 0 when a test clears the window to start a second
    // picture.
    double m_top = 0;

private:
    // Deletes its files when the fixture ends, so the paths in the messages hold for one test
    // only.
    QTemporaryDir m_files;
    int m_fileCount = 0;
};

TEST_F(ChatCellKindsTest, VoiceClipShowsItsLengthBesideTheBubble)
{
    struct Case
    {
        qint64 sender;
        quint32 ms;
        const char *want;
        const char *why;
    };
    // Seconds are cut, not rounded: 9999 ms is 9. From 60 s on they split into minutes and a rest,
    // so 75000 ms is 75 s, or 1'15".
    const Case cases[] = {
        {kPeer, 9000, "9\"", "under a minute: seconds"},
        {kPeer, 9999, "9\"", "whole seconds"},
        {kMe, 75000, "1'15\"", "from a minute on: minutes and seconds"},
        {kMe, 0, "0\"", "an empty clip"},
    };
    for (const Case &c : cases) {
        auto *cell = row<VoiceMessageCell>(voice(c.sender, c.ms));
        ASSERT_TRUE(cell);
        const QRect bubble = cell->bubbleView()->geometry();
        const QRect label = cell->durationInd()->geometry();
        EXPECT_EQ(cell->durationInd()->text(), QString::fromUtf8(c.want)) << c.why;
        // QRect::right() is the last pixel inside the rectangle, left + width - 1, so each
        // comparison adds 1 to reach the true edge.
        if (c.sender == kMe)
            EXPECT_EQ(label.right() + 1, bubble.left() - 4) << c.why << ": 4 points left of an own bubble";
        else
            EXPECT_EQ(label.left(), bubble.right() + 1 + 4) << c.why << ": 4 points right of a received one";
        // The speaker is placed inside the bubble, so its centre is compared with half the
        // bubble's height and not with the row. One point is allowed for rounding.
        EXPECT_NEAR(cell->speakerView()->geometry().center().y(), bubble.height() / 2.0, 1) << c.why;
    }
}

TEST_F(ChatCellKindsTest, UnplayedReceivedClipCarriesARedMarkUntilPlayed)
{
    struct Case
    {
        qint64 sender;
        quint16 status;
        bool mark;
        const char *why;
    };
    // A clip counts as played only with all of kOperatedBits set; the read bit alone leaves the
    // mark on.
    const Case cases[] = {
        {kPeer, 0, true, "received, never played"},
        {kPeer, KorvaIMMessage::kReadBit, true, "read but not played: one bit is not enough"},
        {kPeer, KorvaIMMessage::kOperatedBits, false, "played"},
        {kMe, 0, false, "an own clip never shows it"},
    };
    for (const Case &c : cases) {
        auto *cell = row<VoiceMessageCell>(voice(c.sender, 5000, c.status));
        ASSERT_TRUE(cell);
        // A cell may have no mark at all, hence the null check. isHidden() asks about the mark
        // itself and does not depend on whether the window is on screen.
        const bool shown = cell->unreadMark() && !cell->unreadMark()->isHidden();
        EXPECT_EQ(shown, c.mark) << c.why;
        if (shown) {
            const QRect bubble = cell->bubbleView()->geometry();
            // The centre stands 8 points past the bubble's right edge and 5 below its top. The
            // last -1 is QRect's rounding: a rectangle 10 wide from 0 reports its centre at 4, not
            // 5.
            EXPECT_EQ(cell->unreadMark()->geometry().center(), QPoint(bubble.right() + 1 + 8 - 1, bubble.top() + 5 - 1))
                << c.why;
        }
    }
    // Playing it hides the mark at once.
    auto *cell = row<VoiceMessageCell>(voice(kPeer, 5000));
    // No new set-up follows: the change has to reach the mark from this call alone.
    cell->markOperated(true);
    EXPECT_TRUE(cell->unreadMark()->isHidden());
}

TEST_F(ChatCellKindsTest, VoiceIndicatorStandsClearOfTheLength)
{
    // Each side gets a transfer it can really have: an own clip is being sent, a received one is
    // being fetched.
    for (const qint64 sender : {kMe, kPeer}) {
        auto *cell = row<VoiceMessageCell>(voice(sender, 5000, KorvaIMMessage::kOperatedBits,
                                                 sender == kMe ? KorvaIMMessage::Sending : KorvaIMMessage::Downloading));
        QWidget *indicator = cell->updateMessageStatus();
        ASSERT_TRUE(indicator);
        const QRect bubble = cell->bubbleView()->geometry();
        const double gap = 16 + 15; // the base gap, then clear of the length label
        if (sender == kMe)
            EXPECT_NEAR(indicator->geometry().center().x(), bubble.left() - gap, 1.01);
        else
            EXPECT_NEAR(indicator->geometry().center().x(), bubble.right() + gap, 1.01);
        // Checked apart from the distance, because the fixed gap is only right while the label is
        // short enough for it.
        EXPECT_FALSE(indicator->geometry().intersects(cell->durationInd()->geometry()));
    }
    // A longer length pushes the indicator further out rather than under the digits.
    for (const qint64 sender : {kMe, kPeer}) {
        // 118 s reads 1'58", clearly wider than 5", so the gap that suits a short clip would put
        // the indicator over the digits.
        auto *cell = row<VoiceMessageCell>(voice(sender, 118000, KorvaIMMessage::kOperatedBits,
                                                 sender == kMe ? KorvaIMMessage::SendFailed : KorvaIMMessage::Downloading));
        QWidget *indicator = cell->updateMessageStatus();
        ASSERT_TRUE(indicator);
        EXPECT_FALSE(indicator->geometry().intersects(cell->durationInd()->geometry())) << cell->durationInd()->text().toStdString();
    }
}

TEST_F(ChatCellKindsTest, BlinkingRunsFromPlayUntilStop)
{
    auto *cell = row<VoiceMessageCell>(voice(kMe, 5000));
    EXPECT_FALSE(cell->isAnimating());
    // The flag says the blinking should go on; isAnimating() says a step is actually scheduled.
    // Both must hold after the start.
    cell->playAnimate(true);
    EXPECT_TRUE(cell->animateContinue());
    EXPECT_TRUE(cell->isAnimating()) << "a step is waiting to run";
    cell->playAnimate(true); // the chat may say it twice; one blinking only
    // A single stop has to end it although the start came twice.
    cell->playAnimate(false);
    EXPECT_FALSE(cell->animateContinue());
    // Blinking changes the opacity, so stopping must restore it whichever step it was caught in.
    EXPECT_DOUBLE_EQ(cell->speakerOpacity(), 1) << "the icon stands fully drawn once stopped";
    // A cell destroyed while a step waits takes the step with it.
    cell->playAnimate(true);
    // Deleted by hand while the window is still its parent; the widget takes itself off the
    // window's list. Running the event loop afterwards gives a step that outlived the cell its
    // chance to show up.
    delete cell;
    QCoreApplication::processEvents();
}

TEST_F(ChatCellKindsTest, TrackWithoutInformationOffersItsDownload)
{
    struct Case
    {
        qint8 state;
        quint32 size;
        const char *want;
        const char *why;
    };
    // Only the two states in which a fetch can be started carry text: 2048 bytes are 2 x 1024, so
    // 2.000 KB, while 500 stays in bytes. The others leave the label in place but empty.
    const Case cases[] = {
        {KorvaIMMessage::NotDownloaded, 2048, "点击下载(2.000 KB)", "not fetched yet: the size to fetch"},
        {KorvaIMMessage::DownloadFailed, 500, "点击下载(500 字节)", "a failed fetch offers it again"},
        {KorvaIMMessage::NotDownloaded, 0, "点击下载(0 字节)", "a size of 0 is still a size"},
        {KorvaIMMessage::Done, 2048, "", "here already: nothing to offer"},
        {KorvaIMMessage::Downloading, 2048, "", "on its way"},
    };
    for (const Case &c : cases) {
        auto *cell = row<TrackMessageCell>(track(kPeer, c.state, c.size));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->downloadLabel()->text(), QString::fromUtf8(c.want)) << c.why;
        // Without track information the label stays and the title hides in every state, so an
        // empty offer never brings up an empty title.
        EXPECT_FALSE(cell->downloadLabel()->isHidden()) << c.why;
        EXPECT_TRUE(cell->titleLabel()->isHidden()) << c.why;
        EXPECT_FALSE(cell->shouldDownloadFileForMessage()) << c.why << ": fetched only when asked";
    }
    // With its information the card names the track instead.
    auto *named = row<TrackMessageCell>(track(kMe, KorvaIMMessage::Done, 2048, 0, true));
    // With the record present the roles swap: title and description show, and the download label
    // hides.
    EXPECT_EQ(named->titleLabel()->text(), QStringLiteral("环湖骑行"));
    EXPECT_EQ(named->descriptionLabel()->text(), QStringLiteral("32.5公里 · 2小时41分"));
    EXPECT_TRUE(named->downloadLabel()->isHidden());
    EXPECT_FALSE(named->iconView()->image().isNull());
}

TEST_F(ChatCellKindsTest, CardTitlesShrinkOnlyWhenTheyDoNotFit)
{
    struct Case
    {
        QString name;
        bool shrinks;
        const char *why;
    };
    const Case cases[] = {
        {QStringLiteral("停车场"), false, "a short name keeps its 18 points"},
        {QStringLiteral("九溪烟树观景台南侧第二个停车场旁边的公共厕所和小卖部，一个名字很长很长很长很长的兴趣点"), true,
         "a name past three lines shrinks"},
    };
    for (const Case &c : cases) {
        auto *cell = row<InterestPointMessageCell>(point(kPeer, c.name, 1));
        ASSERT_TRUE(cell);
        // pixelSize() is -1 for a font sized in points, so these checks also need the label's font
        // to be set in pixels.
        const int size = cell->nameLabel()->font().pixelSize();
        if (c.shrinks) {
            EXPECT_LT(size, 18) << c.why;
            // The floor is int(18 * 0.3) = int(5.4) = 5 pixels. Past that the text gets no
            // smaller, however long the name.
            EXPECT_GE(size, int(18 * 0.3)) << c.why << ": never below 0.3 of its size";
        } else {
            EXPECT_EQ(size, 18) << c.why;
        }
    }
    // A track title that fits keeps its size too, whatever the height of its line.
    auto *track = row<TrackMessageCell>(this->track(kMe, KorvaIMMessage::Done, 2048, 0, true));
    EXPECT_EQ(track->titleLabel()->font().pixelSize(), 18);
}

TEST_F(ChatCellKindsTest, TrackTransferShowsItsShareUntilComplete)
{
    struct Case
    {
        qint8 state;
        quint32 size;
        qint64 loaded;
        const char *want; // none: no overlay
        const char *why;
    };
    // The share is loaded / size with two decimals, 1234 of 10000 being 12.34%, while nothing
    // loaded reads 0.0%. Loaded equal to size removes the overlay, except when both are 0: then
    // the size is unknown and the transfer counts as not begun.
    const Case cases[] = {
        {KorvaIMMessage::Downloading, 10000, 0, "0.0%", "nothing in yet"},
        {KorvaIMMessage::Downloading, 10000, 1234, "12.34%", "part of it"},
        {KorvaIMMessage::Sending, 10000, 9999, "99.99%", "sending counts too"},
        {KorvaIMMessage::Downloading, 0, 0, "0.0%", "an unknown size: 0, never NaN"},
        {KorvaIMMessage::Downloading, 10000, 10000, nullptr, "all bytes in"},
        {KorvaIMMessage::Done, 10000, 1234, nullptr, "no transfer running"},
        {KorvaIMMessage::SendFailed, 10000, 1234, nullptr, "a failed send shows its button instead"},
    };
    for (const Case &c : cases) {
        auto *cell = row<TrackMessageCell>(track(kMe, c.state, c.size, c.loaded));
        ASSERT_TRUE(cell);
        // Null means that no label may exist, which is stricter than a hidden one.
        if (!c.want) {
            EXPECT_FALSE(cell->progressLabel()) << c.why;
            continue;
        }
        ASSERT_TRUE(cell->progressLabel()) << c.why;
        EXPECT_EQ(cell->progressLabel()->text(), QString::fromLatin1(c.want)) << c.why;
        // The overlay must cover the whole card, no more and no less.
        EXPECT_EQ(cell->progressLabel()->geometry(), cell->card()->geometry()) << c.why;
    }

    // Progress reports move the overlay on and take it away at the end.
    auto message = track(kMe, KorvaIMMessage::Sending, 10000, 0);
    auto *cell = row<TrackMessageCell>(message);
    // The cell and the test hold the same message, so a change to its file is there for
    // updateProgress() to read without setting the cell up again.
    message->file()->loadedByte = 5000;
    cell->updateProgress();
    EXPECT_EQ(cell->progressLabel()->text(), QStringLiteral("50.00%"));
    message->file()->loadedByte = 10000;
    cell->updateProgress();
    // The label is gone and not just hidden, as the table above also expects of a finished
    // transfer.
    EXPECT_FALSE(cell->progressLabel());
}

TEST_F(ChatCellKindsTest, PositionShowsItsPlaceNameOverTheMapOnlyWhenItHasOne)
{
    auto *named = row<LocationMessageCell>(position(kPeer, QStringLiteral("西湖断桥")));
    // Both rows are made before anything is checked, one from each sender, since the side also
    // moves the map.
    auto *unnamed = row<LocationMessageCell>(position(kMe, std::nullopt));
    ASSERT_TRUE(named && unnamed);
    EXPECT_EQ(named->titleLabel()->text(), QStringLiteral("西湖断桥"));
    EXPECT_FALSE(named->titleLabel()->isHidden());
    const QRect map = named->mapView()->geometry();
    // The strip's position counts from the map's own corner: on a map 180 high it starts at 160
    // and is 20 high.
    EXPECT_EQ(named->titleLabel()->geometry(), QRect(0, map.height() - 20, map.width(), 20)) << "along the bottom";
    EXPECT_TRUE(unnamed->titleLabel()->isHidden());
    // The map is the content square, inset 2 points (past the pointer on the left).
    EXPECT_EQ(map, QRect(2 + 8, 2, 180, 180));
    // An own bubble has its pointer on the other side, so the map starts at 2 and not at 2 + 8 =
    // 10.
    EXPECT_EQ(unnamed->mapView()->geometry(), QRect(2, 2, 180, 180));
}

TEST_F(ChatCellKindsTest, BlockedNoticeColoursOnlyItsAction)
{
    // The notice's own text: the action ends it, after words that begin the same way ("取消后").
    auto *cell = row<NotificationWithActionMessageCell>(message(-2, QString(), 260));
    ASSERT_TRUE(cell);
    // The message carries no text of its own, so what is displayed here is made by the cell for
    // type 260.
    const QString text = cell->textView()->displayText();
    ASSERT_TRUE(text.endsWith(QStringLiteral("取消屏蔽")));
    const auto ranges = cell->textView()->colouredRanges();
    ASSERT_EQ(ranges.size(), 1);
    // The start is counted from the end of the text. Matching only the first characters of the
    // action would catch the earlier words that begin alike.
    EXPECT_EQ(ranges[0].start, text.size() - 4) << "the last four characters only";
    EXPECT_EQ(ranges[0].length, 4);
    EXPECT_EQ(ranges[0].color, QColor(62, 147, 255));

    // Set later, the highlight applies at once; the unblocked notice has none.
    auto *unblocked = row<NotificationWithActionMessageCell>(message(-2, QString(), 261));
    EXPECT_TRUE(unblocked->textView()->colouredRanges().isEmpty());
    // The displayed text is 已取消屏蔽, so the highlight starts at index 3. The row is not set up
    // again: the setter itself has to recolour.
    unblocked->setHighlightText(QStringLiteral("屏蔽"));
    ASSERT_EQ(unblocked->textView()->colouredRanges().size(), 1);
    EXPECT_EQ(unblocked->textView()->colouredRanges()[0].start, unblocked->textView()->displayText().indexOf(QStringLiteral("屏蔽")));
}

TEST_F(ChatCellKindsTest, MentionIsBlueAndTappableAndLinksOpen)
{
    // The mention is written into the message string along with the content, and the cell has to
    // find it again in order to colour it and open it.
    const QString mention = TextMessageFormat::messageStringWithContent(QStringLiteral("明早出发 https://pendari.example/t?id=3 见"),
                                                                        kMe, QStringLiteral("Me"));
    auto *cell = row<TextMessageCell>(message(kPeer, mention, 0, 1));
    ASSERT_TRUE(cell);
    // A start and a length in the displayed text, not in the raw message string. A length of 0
    // means no mention was found.
    const auto range = cell->mentionRange();
    EXPECT_EQ(cell->textView()->displayText().mid(range.first, range.second), QStringLiteral("@Me"));
    bool blue = false;
    // Other ranges may be coloured too, so the loop looks for one that matches in place, length
    // and colour instead of expecting just one.
    for (const auto &coloured : cell->textView()->colouredRanges())
        blue |= coloured.start == range.first && coloured.length == range.second && coloured.color == QColor(0, 0, 255);
    EXPECT_TRUE(blue);
    ASSERT_EQ(cell->linkRanges().size(), 1);

    // Taps by character: the mention opens the mentioned user, the link opens, other words do nothing.
    struct Tap
    {
        qsizetype index;
        const char *want;
        const char *why;
    };
    const QString shown = cell->textView()->displayText();
    // The first index is one past the start of the mention, so the tap lands on the name and not
    // on its @ sign. An empty expectation means no delegate call at all.
    const Tap taps[] = {
        {range.first + 1, "head 1001", "on the mentioned name"},
        {shown.indexOf(QStringLiteral("出发")), "", "on other words"},
        {shown.indexOf(QStringLiteral("pendari")), "url https://pendari.example/t?id=3", "on the link"},
    };
    struct UrlDelegate : RecordingCellDelegate
    {
        // Links are written to the same list as the recorder's other calls, so the joined string
        // also shows an extra or a wrong call.
        void didTappedUrl(MessageCell *, const QString &url) override { calls << QStringLiteral("url ") + url; }
    } urls;
    // Replaces the recorder that row() set, so the taps below reach this one.
    cell->setDelegate(&urls);
    for (const Tap &t : taps) {
        // Cleared on each turn, otherwise the calls of an earlier tap would count for the next.
        urls.calls.clear();
        const QRectF at = cell->textView()->rect();
        // Find a point over the character by asking the view, then tap there.
        QPointF where;
        // Walks the view in steps of 2 points until one lies over the wanted character, which
        // spares the test from knowing fonts or line breaks. A point that stays null means the
        // character was not found.
        for (int y = 0; y < at.height() && where.isNull(); y += 2)
            for (int x = 0; x < at.width(); x += 2)
                if (cell->textView()->displayIndexAt(QPointF(x, y)) == t.index) {
                    where = QPointF(x, y);
                    break;
                }
        ASSERT_FALSE(where.isNull()) << t.why;
        // The tap goes to the window at the mapped point and not straight to the text view, so it
        // takes the way a real one would.
        ui_testing::tap(&window(), QPointF(cell->textView()->mapTo(&window(), where.toPoint())));
        EXPECT_EQ(urls.calls.join(QLatin1Char('|')), QString::fromUtf8(t.want)) << t.why;
    }

    // A mention whose name is not in the text colours nothing.
    auto missing = message(kPeer, TextMessageFormat::messageStringWithContent(QStringLiteral("hi"), kMe, QStringLiteral("Me")), 0, 1);
    // The user attached here has the right id but a name that the text does not contain. The
    // mention is looked up by name, so the range comes back empty.
    auto user = std::make_shared<KorvaIMBaseUserInfo>();
    user->uid = kMe;
    user->nickName = QStringLiteral("Somebody else");
    missing->setAtUser(user);
    auto *plain = row<TextMessageCell>(missing);
    EXPECT_EQ(plain->mentionRange().second, 0);
}

TEST_F(ChatCellKindsTest, DistanceBadgeStandsBesideTheNameAndAsksForThePosition)
{
    struct DistanceDelegate : RecordingCellDelegate
    {
        void didTappedDistance(MessageCell *, const KorvaIMMessagePtr &message) override
        {
            calls << QStringLiteral("distance %1").arg(message->messageHeader().senderID);
        }
    } distances;
    // Receiver type 1 makes this a team message, which shows the sender's name; the badge needs
    // that label to stand beside.
    auto *cell = row<TextMessageCell>(message(kPeer, QStringLiteral("到了"), 0, 1));
    cell->setDelegate(&distances);
    cell->showDistance(420);
    DistanceIndicator *badge = cell->distanceIndicator();
    ASSERT_TRUE(badge);
    EXPECT_EQ(badge->distance(), 420.0f);
    EXPECT_EQ(badge->x(), cell->nameLabel()->geometry().right() + 1 + 5) << "right after the name";
    cell->showDistance(1500);
    // The same pointer proves that the second call updated the badge, so repeated reports do not
    // pile up widgets in the cell.
    EXPECT_EQ(cell->distanceIndicator(), badge) << "made once, updated after";
    ui_testing::tap(&window(), centreOf(badge, &window()));
    // Comparing the whole list also rules out a second call, such as the tap reaching the row
    // below the badge. The number is the sender's id from the message header.
    EXPECT_EQ(distances.calls, QStringList{QStringLiteral("distance 2002")});
    cell->hideDistance();
    // Hidden, not deleted, so the pointer taken earlier may still be used here.
    EXPECT_TRUE(badge->isHidden());
}

TEST_F(ChatCellKindsTest, ACellGivenAnotherKindShowsOnlyTheFrame)
{
    // A row reused for a message of another kind (or a body that did not decode) keeps the
    // bubble and avatar and shows no stale content.
    struct Case
    {
        // Made by constructor and not by the factory, which would pick the class that fits the
        // message and so could not produce a mismatch.
        MessageCell *cell;
        KorvaIMMessagePtr shown;
        KorvaIMMessagePtr wrong;
        const char *why;
    };
    const QSizeF limit = sizeLimitForWidth(kWidth);
    // A message of the right type with no record attached, like one whose body could not be read.
    auto bare = [](quint16 type) { return message(kPeer, QString(), type); };
    const Case cases[] = {
        {new VoiceMessageCell(0, limit, QStringLiteral("msg_4_1")), voice(kPeer, 3000), track(kPeer, KorvaIMMessage::Done, 10),
         "a voice row given a track file"},
        {new TrackMessageCell(0, limit, QStringLiteral("msg_4_3")), track(kPeer, KorvaIMMessage::Done, 10), voice(kPeer, 3000),
         "a track row given a voice clip"},
        {new LocationMessageCell(0, limit, QStringLiteral("msg_1")), position(kPeer, QStringLiteral("桥")), bare(1),
         "a position without its record"},
        {new InterestPointMessageCell(0, limit, QStringLiteral("msg_2")), point(kPeer, QStringLiteral("点"), 1), bare(2),
         "a point without its record"},
        {new ActivityMessageCell(0, limit, QStringLiteral("msg_5")), outing(kPeer, QStringLiteral("活动")), bare(5),
         "an outing share without its record"},
    };
    for (const Case &c : cases) {
        // From here on the window owns the cell. They all lie on the same spot, which does no harm
        // as nothing is drawn.
        c.cell->setParent(&window());
        c.cell->setGeometry(0, 0, int(kWidth), 300);
        // The right message goes first so that there is content to go stale. The wrong one must
        // then hide it, and the right one must bring it back on the same cell.
        c.cell->setMessage(c.shown);
        ASSERT_TRUE(c.cell->mesageContentView()) << c.why;
        EXPECT_FALSE(c.cell->mesageContentView()->isHidden()) << c.why;
        c.cell->setMessage(c.wrong);
        EXPECT_FALSE(c.cell->bubbleView()->isHidden()) << c.why;
        EXPECT_TRUE(c.cell->mesageContentView()->isHidden()) << c.why;
        c.cell->setMessage(c.shown);
        EXPECT_FALSE(c.cell->mesageContentView()->isHidden()) << c.why << ": shown again when reused";
    }
}

// Each voice row as drawn: the bubble in the sender's colour, its length growing with the
// clip, the duration beside it on the far side, the red unread dot only on a clip not yet
// played, and the transfer indicator of its state.
TEST_F(ChatCellKindsTest, RenderedVoiceClips)
{
    struct Case
    {
        VoiceMessageCell *cell;
        QColor bubble;
        QString duration;
        bool unread;
        Indicator indicator;
        const char *why;
    };
    // The rows are made while the table is filled. C++ evaluates a braced list from left to right,
    // so they stack in the order written, and all exist before the picture is taken.
    const Case cases[] = {
        {row<VoiceMessageCell>(voice(kPeer, 3000), true), Qt::white, QStringLiteral("3\""), true, Indicator::None,
         "a new clip from the other"},
        {row<VoiceMessageCell>(voice(kPeer, 75000, KorvaIMMessage::kOperatedBits)), Qt::white,
         QStringLiteral("1'15\""), false, Indicator::None, "one already played"},
        {row<VoiceMessageCell>(voice(kPeer, 12000, 0, KorvaIMMessage::Downloading)), Qt::white, QStringLiteral("12\""),
         true, Indicator::Spinner, "one still coming"},
        {row<VoiceMessageCell>(voice(kMe, 9000)), mine(), QStringLiteral("9\""), false, Indicator::None, "my own"},
        {row<VoiceMessageCell>(voice(kMe, 45000, 0, KorvaIMMessage::Sending)), mine(), QStringLiteral("45\""), false,
         Indicator::Spinner, "my own, sending"},
        {row<VoiceMessageCell>(voice(kMe, 20000, 0, KorvaIMMessage::SendFailed)), mine(), QStringLiteral("20\""), false,
         Indicator::Failed, "my own, not sent"},
    };
    const QImage picture = render(QStringLiteral("VoiceMessageCell"));
    ASSERT_FALSE(picture.isNull());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_TRUE(testing_support::closeColours(bubbleColour(picture, c.cell), c.bubble))
            << bubbleColour(picture, c.cell).name().toStdString();
        ASSERT_TRUE(c.cell->durationInd());
        EXPECT_EQ(c.cell->durationInd()->text(), c.duration);
        const QRect bubble = c.cell->bubbleView()->geometry();
        // Side 1 is that of the own messages; the label stands on the side facing the middle of
        // the row.
        if (c.cell->bubbleSide() == 1)
            EXPECT_LE(c.cell->durationInd()->geometry().right(), bubble.left()) << "left of my bubble";
        else
            EXPECT_GE(c.cell->durationInd()->geometry().left(), bubble.right()) << "right of theirs";
        // Here the mark must be truly on screen: visible, and with the badge colour on more than
        // half of its area. A round mark leaves the corners of its rectangle blank, so full cover
        // is not asked for.
        const bool dot = c.cell->unreadMark() && c.cell->unreadMark()->isVisible()
                         && testing_support::shareOfColour(picture, window(), *c.cell->unreadMark(),
                                                           Palette::color(PaletteRole::Badge), 40) > 0.5;
        EXPECT_EQ(dot, c.unread);
        EXPECT_EQ(drawnIndicator(picture, c.cell), c.indicator);
    }
    // Compares 75 s with 3 s, both received, so the side plays no part in the difference.
    EXPECT_GT(cases[1].cell->bubbleView()->width(), cases[0].cell->bubbleView()->width())
        << "a longer clip, a longer bubble";
    // Only the first row was made with a time stamp, so only its label is read.
    EXPECT_EQ(cases[0].cell->timeLabel()->text(), QStringLiteral("今天 8:00"));
}

// Each track row as drawn: an offer to download with the size, the dimmed card with the
// percentage while it comes, and a fetched track with its name and summary.
TEST_F(ChatCellKindsTest, RenderedTracks)
{
    auto *offer = row<TrackMessageCell>(track(kPeer, KorvaIMMessage::NotDownloaded, 48213), true);
    auto *coming = row<TrackMessageCell>(track(kPeer, KorvaIMMessage::Downloading, 10000, 1234));
    // The next two rows carry the same track and differ only in state, so whatever differs between
    // them in the picture comes from the state.
    auto *mineDone = row<TrackMessageCell>(track(kMe, KorvaIMMessage::Done, 2048, 0, true));
    auto *mineFailed = row<TrackMessageCell>(track(kMe, KorvaIMMessage::SendFailed, 2048, 0, true));
    const QImage picture = render(QStringLiteral("TrackMessageCell"));
    ASSERT_FALSE(picture.isNull());

    EXPECT_TRUE(testing_support::closeColours(bubbleColour(picture, offer), Qt::white));
    ASSERT_TRUE(offer->downloadLabel());
    EXPECT_TRUE(offer->downloadLabel()->isVisible());
    EXPECT_EQ(offer->downloadLabel()->text(), QStringLiteral("点击下载(47.085 KB)"));
    EXPECT_EQ(drawnIndicator(picture, offer), Indicator::None);

    ASSERT_TRUE(coming->progressLabel());
    EXPECT_TRUE(coming->progressLabel()->isVisible());
    EXPECT_EQ(coming->progressLabel()->text(), QStringLiteral("12.34%"));
    // Sampled near the overlay's corner. Lightness runs to 255 for white, so a value under 220
    // means something darker lies over the card.
    const QColor dimmed = testing_support::colourAt(picture, window(), *coming->progressLabel(), QPointF(4, 4));
    EXPECT_LT(dimmed.lightness(), 220) << "the card is dimmed while the track comes: " << dimmed.name().toStdString();
    EXPECT_EQ(drawnIndicator(picture, coming), Indicator::Spinner);

    for (TrackMessageCell *done : {mineDone, mineFailed}) {
        EXPECT_TRUE(testing_support::closeColours(bubbleColour(picture, done), mine()));
        EXPECT_TRUE(done->titleLabel()->isVisible());
        EXPECT_EQ(done->titleLabel()->text(), QStringLiteral("环湖骑行"));
        EXPECT_EQ(done->descriptionLabel()->text(), QStringLiteral("32.5公里 · 2小时41分"));
        // The label may be missing or hidden; both mean that no download is offered.
        EXPECT_FALSE(done->downloadLabel() && done->downloadLabel()->isVisible()) << "nothing left to fetch";
        ASSERT_TRUE(done->scrLabel());
        EXPECT_EQ(done->scrLabel()->text(), QStringLiteral("轨迹"));
    }
    EXPECT_EQ(drawnIndicator(picture, mineDone), Indicator::None);
    EXPECT_EQ(drawnIndicator(picture, mineFailed), Indicator::Failed);
}

// Positions, points and outing shares as drawn: the place name along the map only where there
// is one, the point's and the outing's names on their cards, each bubble in its sender's
// colour, and the transfer indicator of its state.
TEST_F(ChatCellKindsTest, RenderedPositionsPointsAndOutings)
{
    auto *named = row<LocationMessageCell>(position(kPeer, QStringLiteral("西湖断桥")), true);
    auto *unnamed = row<LocationMessageCell>(position(kMe, std::nullopt));
    const QImage positions = render(QStringLiteral("LocationMessageCell"));
    ASSERT_FALSE(positions.isNull());
    EXPECT_TRUE(testing_support::closeColours(bubbleColour(positions, named), Qt::white));
    EXPECT_TRUE(testing_support::closeColours(bubbleColour(positions, unnamed), mine()));
    EXPECT_TRUE(named->titleLabel()->isVisible());
    EXPECT_EQ(named->titleLabel()->text(), QStringLiteral("西湖断桥"));
    // The strip's geometry counts from the map's corner, so its lower edge equals the map's
    // height. bottom() is the last pixel inside, hence the +1.
    EXPECT_EQ(named->titleLabel()->geometry().bottom() + 1, named->mapView()->height()) << "along the map's foot";
    EXPECT_FALSE(unnamed->titleLabel()->isVisible()) << "no name, no strip";
    EXPECT_FALSE(named->mapView()->image().isNull()) << "a picture stands for the map";

    // The second picture uses the same window, so size, offset and rows all go back to the start.
    // Old rows left in place would be drawn under the new ones.
    window().resize(int(kWidth), 667);
    m_top = 0;
    // findChildren returns a list of its own, so deleting while walking it is allowed. The cells
    // named and unnamed are gone after this and must not be used below.
    for (QWidget *child : window().findChildren<MessageCell *>(Qt::FindDirectChildrenOnly))
        delete child;

    auto *theirPoint = row<InterestPointMessageCell>(point(kPeer, QStringLiteral("龙井村停车场"), 6), true);
    auto failed = point(kMe, QStringLiteral("九溪烟树观景台，一个名字很长很长的兴趣点"), 4);
    // The state is set before the row is made, since row() sets the cell up from the message as it
    // is then.
    failed->setGoingStatus(KorvaIMMessage::SendFailed);
    auto *failedPoint = row<InterestPointMessageCell>(failed);
    auto *theirOuting = row<ActivityMessageCell>(outing(kPeer, QStringLiteral("周末徒步：五云山到云栖竹径")));
    auto sending = outing(kMe, QStringLiteral("夜骑钱塘江"));
    sending->setGoingStatus(KorvaIMMessage::Sending);
    auto *sendingOuting = row<ActivityMessageCell>(sending);
    const QImage cards = render(QStringLiteral("InterestPointMessageCell-ActivityMessageCell"));
    ASSERT_FALSE(cards.isNull());

    struct Case
    {
        MessageCell *cell;
        // Points keep their text in nameLabel and outings in titleLabel; holding the label itself
        // lets one loop check both classes.
        QLabel *name;
        QString text;
        QColor bubble;
        Indicator indicator;
        const char *why;
    };
    const Case cases[] = {
        {theirPoint, theirPoint->nameLabel(), QStringLiteral("龙井村停车场"), Qt::white, Indicator::None, "their point"},
        {failedPoint, failedPoint->nameLabel(), QStringLiteral("九溪烟树观景台，一个名字很长很长的兴趣点"), mine(),
         Indicator::Failed, "my point, not sent"},
        {theirOuting, theirOuting->titleLabel(), QStringLiteral("周末徒步：五云山到云栖竹径"), Qt::white, Indicator::None,
         "their outing"},
        {sendingOuting, sendingOuting->titleLabel(), QStringLiteral("夜骑钱塘江"), mine(), Indicator::Spinner,
         "my outing, sending"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_TRUE(testing_support::closeColours(bubbleColour(cards, c.cell), c.bubble))
            << bubbleColour(cards, c.cell).name().toStdString();
        ASSERT_TRUE(c.name);
        EXPECT_TRUE(c.name->isVisible());
        EXPECT_EQ(c.name->text(), c.text);
        // Each of the three outcomes occurs in the table, so an indicator stuck on one state would
        // not pass.
        EXPECT_EQ(drawnIndicator(cards, c.cell), c.indicator);
    }
    EXPECT_FALSE(theirPoint->iconView()->image().isNull()) << "the point's kind is drawn";
}

// Texts and notices as drawn: a message that names me in the highlighted bubble with the
// mention first, my own in my colour while it is sent, and the notices with their action.
TEST_F(ChatCellKindsTest, RenderedTextsAndNotices)
{
    const QString mention = TextMessageFormat::messageStringWithContent(
        QStringLiteral("集合点改到北门，详见 https://pendari.example/a/12"), kMe, QStringLiteral("Me"));
    // The message is from the other to a team and mentions me, which is what earns the highlighted
    // bubble in place of the white one.
    auto *named = row<TextMessageCell>(message(kPeer, mention, 0, 1), true);
    auto own = message(kMe, QStringLiteral("收到[微笑]"), 0, 1);
    // Set before row() so that the spinner is there when the picture is taken.
    own->setGoingStatus(KorvaIMMessage::Sending);
    auto *mineSending = row<TextMessageCell>(own);
    auto *blocked = row<NotificationWithActionMessageCell>(message(-2, QString(), 260));
    auto *unblocked = row<NotificationWithActionMessageCell>(message(-2, QString(), 261));
    const QImage picture = render(QStringLiteral("TextMessageCell-NotificationWithActionMessageCell"));
    ASSERT_FALSE(picture.isNull());

    EXPECT_TRUE(testing_support::closeColours(bubbleColour(picture, named), MessagingStyle::systemBubble()))
        << bubbleColour(picture, named).name().toStdString();
    EXPECT_TRUE(named->textToDisplay().startsWith(QStringLiteral("@Me "))) << named->textToDisplay().toStdString();
    // The mention opens the displayed text although the content was passed without it, so its
    // range starts at 0.
    EXPECT_EQ(named->mentionRange().first, 0);
    EXPECT_EQ(named->nameLabel()->text(), QStringLiteral("Ann")) << "a team chat names the sender";
    EXPECT_EQ(drawnIndicator(picture, named), Indicator::None);

    EXPECT_TRUE(testing_support::closeColours(bubbleColour(picture, mineSending), mine()));
    EXPECT_EQ(drawnIndicator(picture, mineSending), Indicator::Spinner);

    EXPECT_EQ(blocked->highlightText(), QStringLiteral("取消屏蔽"));
    // The blocked notice ends with the very words it highlights; they are the part offered as an
    // action.
    EXPECT_TRUE(blocked->textToDisplay().endsWith(QStringLiteral("取消屏蔽")));
    EXPECT_EQ(unblocked->textToDisplay(), QStringLiteral("已取消屏蔽"));
    // The unblocked notice is one short statement. A comma would mean that a second clause with an
    // action had been added.
    EXPECT_FALSE(unblocked->textToDisplay().contains(QStringLiteral("，"))) << "no action to offer";
}

} // namespace
