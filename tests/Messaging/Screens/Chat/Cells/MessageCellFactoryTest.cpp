/*
 * Checks how a chat message becomes a row: which cell class and pool it gets, its caption, its
 * height, whether a time stamp stands above it, and how the set-up colours and names it. Most
 * tests walk a table of messages and put each one through the free functions of
 * message_cell_factory, with a reason printed on failure. Kind, identifier, caption and height
 * come from the message alone, so they can be asked before a cell exists; createCell then makes
 * the cell and configureCell fills it. The last test covers MessageRowHeightCache, which remembers
 * heights by message identity and not by row index.
 */
#include "Messaging/Screens/Chat/Cells/ChatCellFixture.h"

#include "Messaging/Screens/Chat/Cells/ActivityMessageCell.h"
#include "Messaging/Screens/Chat/Cells/ImageMessageCell.h"
#include "Messaging/Screens/Chat/Cells/InterestPointMessageCell.h"
#include "Messaging/Screens/Chat/Cells/LeaderCommandMessageCell.h"
#include "Messaging/Screens/Chat/Cells/LocationMessageCell.h"
#include "Messaging/Screens/Chat/Cells/MessageCellFactory.h"
#include "Messaging/Screens/Chat/Cells/NotificationWithActionMessageCell.h"
#include "Messaging/Screens/Chat/Cells/TextMessageCell.h"
#include "Messaging/Screens/Chat/Cells/TrackMessageCell.h"
#include "Messaging/Screens/Chat/Cells/VoiceMessageCell.h"
#include "Messaging/Services/Messages/MessageSubBodies.h"
#include "Platform/Store/ObjectId.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace message_cell_factory;

// The builders leave a message without a stored id. Only a test that needs identity across objects
// gives it one, through storedId.
class ChatCellFactoryTest : public ChatCellTest
{
protected:
    // Every type gets the same "hi" for content, even a position or a notice, so what the tables
    // vary is the type, the sender and the receiver type.
    static KorvaIMMessagePtr typed(quint16 type, qint64 sender = kPeer, quint8 receiverType = 0)
    {
        return message(sender, QStringLiteral("hi"), type, receiverType);
    }

    // Every file message has type 4; what tells a voice clip from a picture or a track is
    // fileType. The pixel size matters only to the picture heights, so other kinds leave it at 0.
    static KorvaIMMessagePtr fileMessage(qint32 fileType, quint32 width = 0, quint32 height = 0)
    {
        auto m = message(kPeer, QString(), 4);
        auto file = std::make_shared<MessageSubFile>();
        file->fileType = fileType;
        file->imageWidth = width;
        file->imageHeight = height;
        m->setBody(file);
        return m;
    }

    // Store and entity are fixed, so the key alone tells two ids apart, and two messages given the
    // same key stand for the same stored row.
    static platform::ObjectId storedId(qint64 key)
    {
        return platform::ObjectId(QStringLiteral("store"), QStringLiteral("Message"), key, false);
    }
};

TEST_F(ChatCellFactoryTest, EachKindOfMessageGetsItsCellPoolAndCaption)
{
    struct Case
    {
        KorvaIMMessagePtr message;
        CellKind kind;
        const char *className;
        const char *reuseIdentifier;
        // No value means the kind has no caption at all, which the comparison keeps apart from an
        // empty one.
        std::optional<QString> caption;
        const char *why;
    };
    // The identifier is built from the type, and for files from the file type as well: msg_4_1 is
    // type 4, file type 1. It does not follow the kind, so type 9 stays msg_9 whether it is shown
    // as a notice or as text. For type 9 the sender and the receiver type decide together: -2 with
    // 6 and -1 with 1 are notices, while -1 with 6 is not.
    const Case cases[] = {
        {typed(0), CellKind::Text, "TextMessageCell", "msg_0", std::nullopt, "a text"},
        {typed(10), CellKind::Text, "TextMessageCell", "msg_10", std::nullopt, "type 10 is shown as text"},
        {typed(1), CellKind::Location, "LocationMessageCell", "msg_1", QStringLiteral("位置"), "a position"},
        {typed(2), CellKind::InterestPoint, "InterestPointMessageCell", "msg_2", QStringLiteral("兴趣点"), "a point"},
        {fileMessage(MessageSubFile::kVoice), CellKind::Voice, "VoiceMessageCell", "msg_4_1", std::nullopt,
         "voice files have a pool of their own"},
        {fileMessage(MessageSubFile::kPicture), CellKind::Image, "ImageMessageCell", "msg_4_0", std::nullopt,
         "a picture"},
        {fileMessage(MessageSubFile::kMapDrawing), CellKind::Image, "ImageMessageCell", "msg_4_130", std::nullopt,
         "a map drawing is a picture too"},
        {fileMessage(MessageSubFile::kTrack), CellKind::Track, "TrackMessageCell", "msg_4_3", QStringLiteral("轨迹"),
         "a track file"},
        {fileMessage(MessageSubFile::kVideo), CellKind::Text, "TextMessageCell", "msg_4_2", std::nullopt,
         "a file of another type falls back to text"},
        {typed(5), CellKind::Activity, "ActivityMessageCell", "msg_5", std::nullopt, "an outing share"},
        {typed(6), CellKind::LeaderCommand, "LeaderCommandMessageCell", "msg_6", QStringLiteral("队长指令"),
         "a leader command"},
        {typed(260, -2), CellKind::NotificationWithAction, "NotificationWithActionMessageCell", "msg_260",
         std::nullopt, "the blocked-contact notice"},
        {typed(261, -2), CellKind::NotificationWithAction, "NotificationWithActionMessageCell", "msg_261",
         std::nullopt, "the unblocked notice"},
        {typed(9, -2, 6), CellKind::Notification, "NotificationMessageCell", "msg_9", std::nullopt, "a plain notice"},
        {typed(9, -1, 1), CellKind::Notification, "NotificationMessageCell", "msg_9", std::nullopt, "a team's notice"},
        {typed(9, kPeer, 1), CellKind::Text, "TextMessageCell", "msg_9", std::nullopt,
         "a member's text in the team's name stays the member's"},
        {typed(9, -1, 6), CellKind::Text, "TextMessageCell", "msg_9", std::nullopt, "the team's sender is no system"},
        {typed(258, -2), CellKind::Notification, "NotificationMessageCell", "msg_258", std::nullopt,
         "another notice kind"},
        {typed(77), CellKind::Text, "TextMessageCell", "msg_77", std::nullopt, "anything else"},
    };
    for (const Case &c : cases) {
        // The functions are asked about the bare message first and the made cell is checked after,
        // so the identifier used to look for a cell and the one the cell carries cannot drift
        // apart.
        EXPECT_EQ(cellKindForMessage(*c.message), c.kind) << c.why;
        EXPECT_EQ(reuseIdentifierForMessage(*c.message), QString::fromLatin1(c.reuseIdentifier)) << c.why;
        EXPECT_EQ(scriptForMessage(*c.message), c.caption) << c.why;
        // No parent is passed here, so the pointer is the only owner and frees the cell at the end
        // of each turn.
        std::unique_ptr<MessageCell> cell(createCell(*c.message, kWidth));
        ASSERT_TRUE(cell) << c.why;
        // The class name has to match exactly. A cast would also accept a subclass, such as a
        // notice cell where a text cell is wanted.
        EXPECT_STREQ(cell->metaObject()->className(), c.className) << c.why;
        EXPECT_EQ(cell->reuseIdentifier(), QString::fromLatin1(c.reuseIdentifier)) << c.why;
        EXPECT_EQ(cell->cellStyle(), 0) << c.why;
        // The width leaves 120 points of the row free; the height limit is so large that content
        // is bounded by width only.
        EXPECT_EQ(cell->sizeConstraint(), QSizeF(kWidth - 120, 999999)) << c.why;
    }

    // Only the blocked-contact notice carries the action to colour.
    std::unique_ptr<MessageCell> blocked(createCell(*typed(260, -2), kWidth));
    std::unique_ptr<MessageCell> unblocked(createCell(*typed(261, -2), kWidth));
    // The cast is unchecked and relies on the table above, where types 260 and 261 gave this
    // class.
    EXPECT_EQ(static_cast<NotificationWithActionMessageCell *>(blocked.get())->highlightText(),
              QStringLiteral("取消屏蔽"));
    EXPECT_TRUE(static_cast<NotificationWithActionMessageCell *>(unblocked.get())->highlightText().isEmpty());
}

TEST_F(ChatCellFactoryTest, RowHeightIsTheFrameAboveAndBelowPlusTheContent)
{
    // 40 points of frame, 64 with the time stamp, 21 more under a caption.
    struct Case
    {
        KorvaIMMessagePtr message;
        bool timeOnTop;
        double want;
        const char *why;
    };
    // A picture's height is its shown width times imageHeight / imageWidth: 200 by 100 at 140 wide
    // gives 70, and 11 by 22 gives 280. With a side under 11 pixels the ratio is not used and the
    // picture is square, 140 by 140.
    const Case cases[] = {
        {fileMessage(MessageSubFile::kPicture, 200, 100), false, 40 + 70, "a picture 140 wide, half as high"},
        {fileMessage(MessageSubFile::kPicture, 200, 100), true, 64 + 70, "the time stamp adds 24"},
        {fileMessage(MessageSubFile::kPicture, 10, 300), false, 40 + 140, "a side under 11 pixels: square"},
        {fileMessage(MessageSubFile::kPicture, 300, 10), false, 40 + 140, "either side under 11"},
        {fileMessage(MessageSubFile::kPicture, 11, 22), false, 40 + 280, "11 pixels is measured"},
        {fileMessage(MessageSubFile::kVoice), false, 40 + 20, "a voice clip"},
        {fileMessage(MessageSubFile::kTrack), false, 40 + 21 + 70, "a track card under its caption"},
        {fileMessage(MessageSubFile::kTrack), true, 64 + 21 + 70, "caption and time stamp"},
        {typed(1), false, 40 + 21 + 180, "a position map and its caption"},
        {typed(2), false, 40 + 21 + 70, "an interest point"},
        {typed(5), false, 40 + 86, "an outing share has no caption"},
        {typed(6), false, 40 + 21 + 63, "a leader command"},
    };
    for (const Case &c : cases)
        EXPECT_NEAR(message_cell_factory::rowHeight(*c.message, kWidth, c.timeOnTop), c.want, 0.01) << c.why;

    // On a narrow screen the picture takes the width left, not 140.
    EXPECT_NEAR(message_cell_factory::rowHeight(*fileMessage(MessageSubFile::kPicture, 10, 10), 220, false), 40 + 100, 0.01);
    // A text is its measured height in the frame.
    const auto text = typed(0);
    // The expected height comes from the same measuring function the cells offer, so this checks
    // that the frame is added and the width limit is passed on, not the measuring itself.
    EXPECT_NEAR(message_cell_factory::rowHeight(*text, kWidth, false),
                40 + MessageCell::contentSizeForMessage(*text, sizeLimitForWidth(kWidth), 0).height(), 0.01);
}

TEST_F(ChatCellFactoryTest, TimeStampStandsOverTheFirstRowAndAfterAMinute)
{
    const auto first = typed(0);
    // Times are offsets from the first message, so the outcome does not hang on the time the
    // fixture gives its messages.
    auto later = [&](qint64 seconds) {
        auto m = typed(0);
        m->messageHeader().time = first->messageHeader().time.addSecs(seconds);
        return m;
    };
    struct Case
    {
        // Not owned: it points into first, which lives until the end of the test. Null means there
        // is no row above.
        const KorvaIMMessage *previous;
        KorvaIMMessagePtr message;
        bool want;
        const char *why;
    };
    const auto at59 = later(59), at60 = later(60), before = later(-600);
    // The limit is inclusive: 59 s shows nothing, 60 s does. The gap keeps its sign, so 600 s
    // backwards is not taken for ten minutes.
    const Case cases[] = {
        {nullptr, first, true, "the first row"},
        {first.get(), at59, false, "59 s later"},
        {first.get(), at60, true, "a minute later"},
        {first.get(), before, false, "an earlier time never counts as a gap"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(showsTimeOnTop(c.previous, *c.message), c.want) << c.why;
}

TEST_F(ChatCellFactoryTest, SetUpColoursPlainTextsAndNamesSendersOfTeamChats)
{
    struct Case
    {
        KorvaIMMessagePtr message;
        std::optional<QColor> textColor;
        bool name;
        const char *why;
    };
    // The colour follows the sender alone; the name needs both a received message and receiver
    // type 1, the team chat.
    const Case cases[] = {
        {typed(0, kMe), QColor(Qt::white), false, "own text: white, no name"},
        {typed(0, kPeer), QColor(Qt::black), false, "received text in a private chat: black, no name"},
        {typed(0, kPeer, 1), QColor(Qt::black), true, "received in a team chat: with the sender's name"},
        {typed(0, kMe, 1), QColor(Qt::white), false, "own in a team chat: no name"},
    };
    for (const Case &c : cases) {
        // The window is the parent, yet the pointer still owns the cell: a QWidget deleted first
        // takes itself off its parent's list, so it is not deleted twice.
        std::unique_ptr<MessageCell> cell(createCell(*c.message, kWidth, &window()));
        cell->resize(int(kWidth), 100);
        configureCell(cell.get(), c.message, true);
        auto *text = static_cast<TextMessageCell *>(cell.get());
        EXPECT_EQ(text->textColor(), c.textColor) << c.why;
        EXPECT_TRUE(cell->showTimeOnTop()) << c.why;
        EXPECT_EQ(cell->message(), c.message) << c.why;
        EXPECT_EQ(cell->displaySenderName(), c.name) << c.why;
        // Asked of the message alone as well, so the rule and the flag that configureCell sets on
        // the cell stay in step.
        EXPECT_EQ(displaysSenderName(*c.message), c.name) << c.why;
    }

    // A notice picks its own colour; the set-up leaves it alone.
    const auto notice = typed(9, -2, 6);
    std::unique_ptr<MessageCell> cell(createCell(*notice, kWidth, &window()));
    configureCell(cell.get(), notice, false);
    // The sender is not me, so the rule for plain texts would have made this black. White shows
    // that the set-up did not touch it.
    EXPECT_EQ(static_cast<TextMessageCell *>(cell.get())->textColor(), QColor(Qt::white));
    // The caption goes with the set-up too.
    const auto point = typed(2);
    std::unique_ptr<MessageCell> pointCell(createCell(*point, kWidth, &window()));
    configureCell(pointCell.get(), point, false);
    EXPECT_EQ(pointCell->script(), QStringLiteral("兴趣点"));
}

TEST_F(ChatCellFactoryTest, HeightsStayWithTheirMessageWhenRowsMove)
{
    // The cache works for one screen width at a time. Heights below follow from it: the picture is
    // 40 + 70 = 110, the track 40 + 21 + 70 = 131, the voice clip 40 + 20 = 60.
    MessageRowHeightCache cache(kWidth);
    auto picture = fileMessage(MessageSubFile::kPicture, 200, 100);
    picture->setStoreID(storedId(1));
    auto track = fileMessage(MessageSubFile::kTrack);
    track->setStoreID(storedId(2));

    // The rows as first shown: picture, track. Then an older page arrives above them, moving
    // every index; each message keeps its own height.
    std::vector<KorvaIMMessagePtr> rows{picture, track};
    EXPECT_NEAR(cache.heightFor(rows[0], false), 110, 0.01);
    EXPECT_NEAR(cache.heightFor(rows[1], false), 131, 0.01);
    auto older = fileMessage(MessageSubFile::kVoice);
    older->setStoreID(storedId(3));
    // Every index moves up by one. A cache kept by row would now answer 110 for the voice clip at
    // row 0.
    rows.insert(rows.begin(), older);
    EXPECT_NEAR(cache.heightFor(rows[0], false), 60, 0.01);
    EXPECT_NEAR(cache.heightFor(rows[1], false), 110, 0.01) << "the picture, now at row 1";
    EXPECT_NEAR(cache.heightFor(rows[2], false), 131, 0.01) << "the track, now at row 2";
    EXPECT_NEAR(cache.heightFor(rows[1], true), 134, 0.01) << "with and without time stamp apart";

    // The same stored row read again as a new object is the same message.
    auto again = fileMessage(MessageSubFile::kPicture, 200, 100);
    again->setStoreID(storedId(1));
    picture->file()->imageHeight = 200; // changed behind the cache's back
    EXPECT_NEAR(cache.heightFor(again, false), 110, 0.01);
    // The entry hangs on the stored id, and dropping it makes the next call measure the changed
    // size: 200 by 200 is square, so 140 high and 180 with the frame.
    cache.invalidate(*picture);
    EXPECT_NEAR(cache.heightFor(picture, false), 40 + 140, 0.01) << "computed again once told";

    // A message being sent has no stored id yet: it is its own key.
    auto sending = fileMessage(MessageSubFile::kPicture, 100, 100);
    auto other = fileMessage(MessageSubFile::kPicture, 200, 100);
    // Neither message has a stored id. If a missing id were taken as a common key, the second call
    // would answer 180 as well.
    EXPECT_NEAR(cache.heightFor(sending, false), 180, 0.01);
    EXPECT_NEAR(cache.heightFor(other, false), 110, 0.01);

    // A new width makes every height stale.
    cache.setScreenWidth(220);
    // At 220 wide the content may take 220 - 120 = 100 points, so the square picture falls from
    // 140 + 40 to 100 + 40.
    EXPECT_NEAR(cache.heightFor(sending, false), 140, 0.01);
    // A null message is allowed and has no height.
    EXPECT_EQ(cache.heightFor(nullptr, false), 0);
}

} // namespace
