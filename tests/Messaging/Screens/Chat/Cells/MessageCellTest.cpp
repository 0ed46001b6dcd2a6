/*
 * Builds real chat rows and profile buttons, feeds them messages, and checks the resulting sizes,
 * positions, pictures and reported touches against worked-out numbers. Most tests place a text row
 * through the chat cell fixture, then read its child widgets or send taps to the fixture's window
 * and compare what the recording delegate noted. Several tests put new messages into a row already
 * in use, because state left from the previous message is what reuse can get wrong. Time for long
 * presses comes from a clock the tests advance, and user lookups are answered by a loopback server
 * that holds each reply until the test lets it go.
 */
#include "Messaging/Screens/Chat/Cells/ChatCellFixture.h"

#include "Controls/RichText/EmoticonLabel.h"
#include "Controls/Icons/Icons.h"
#include "Messaging/Screens/Chat/Cells/ChatCellDrawings.h"
#include "Messaging/Kit/Chat/Cells/KorvaIMProfileButton.h"
#include "Messaging/Screens/Chat/Cells/MessageBubbleButton.h"
#include "Messaging/Screens/Chat/Cells/NotificationMessageCell.h"
#include "Messaging/Screens/Chat/Cells/TextMessageCell.h"
#include "Messaging/Services/Messages/MessageSubBodies.h"
#include "Messaging/Services/Messages/TextMessageFormat.h"
#include "Messaging/Services/Users/KorvaIMUserInfo.h"
#include "Core/Network/ServerEnvironment.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/ActivityIndicatorView.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestUtilities.h"
#include "Core/Files/LocalFileManager.h"

#include <QFileInfo>
#include <optional>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

using platform::Clock;

class MessageCellTest : public ChatCellTest
{
protected:
    // Every row made here reports to the one recorder of the fixture, so a test with two rows
    // finds the calls of both in a single list and has to clear it between gestures.
    TextMessageCell *textRow(const KorvaIMMessagePtr &message, bool timeOnTop = false)
    {
        auto *cell = new TextMessageCell(0, kSizeLimit, QStringLiteral("msg_0"));
        cell->setDelegate(&delegate);
        placeRow(cell, message, timeOnTop);
        return cell;
    }

    // Builds a message of type 4 whose body is a file. The duration is in milliseconds, and the
    // zero defaults stand for the values that a kind of file does not use.
    static KorvaIMMessagePtr fileMessage(qint32 fileType, quint32 duration = 0, quint32 width = 0, quint32 height = 0)
    {
        auto m = message(kPeer, QString(), 4);
        auto file = std::make_shared<MessageSubFile>();
        file->fileType = fileType;
        file->duration = duration;
        file->imageWidth = width;
        file->imageHeight = height;
        m->setBody(file);
        return m;
    }

    // Gives the middle of a view in the coordinates of another widget, which must be one of its
    // ancestors for mapTo to work. The floating-point rectangle gives the exact middle, where
    // QRect::center would round down to a whole pixel.
    static QPointF centreOf(const QWidget *view, const QWidget *in)
    {
        return QRectF(view->mapTo(in, QPoint(0, 0)), view->size()).center();
    }

    // GoogleTest builds a new fixture object for each test, so the list of calls starts out empty
    // every time.
    RecordingCellDelegate delegate;
};

// Sizes are asked from the static function, with no row on screen, so a list can know the room a
// message needs before it makes a row for it.
TEST_F(MessageCellTest, ContentSizeFollowsTheKindOfMessage)
{
    // The height is large enough never to bind, so in the table below only the width of 255 can
    // limit a message.
    const QSizeF limit(255, 999999);
    struct Case
    {
        KorvaIMMessagePtr message;
        quint8 style;
        QSizeF want;
        const char *why;
    };
    auto typed = [](quint16 type) { return message(kPeer, QString(), type); };
    // Voice width is 40 + 118 * seconds / 40, with the seconds cut to a whole number and held at
    // 40: 39999 ms counts as 39 s and gives 155.05, 40000 ms gives 158. A 200 by 100 picture is
    // scaled by 0.7, so its longer side is 140 and the other 70. A 10 by 300 picture would come
    // out under 5 wide by that rule, so it gets the 140 square instead.
    const Case cases[] = {
        {fileMessage(MessageSubFile::kVoice, 0), 0, {40, 20}, "a voice clip of 0 s is 40 wide"},
        {fileMessage(MessageSubFile::kVoice, 39999), 0, {40 + 118.0 * 39 / 40, 20}, "it grows in whole seconds"},
        {fileMessage(MessageSubFile::kVoice, 40000), 0, {158, 20}, "from 40 s it is as wide as it gets"},
        {fileMessage(MessageSubFile::kPicture, 0, 200, 100), 0, {140, 70}, "a picture keeps its proportions"},
        {fileMessage(MessageSubFile::kPicture, 0, 10, 300), 0, {140, 140}, "a side under 11 pixels gives a square"},
        {fileMessage(MessageSubFile::kTrack), 0, {255, 70}, "a track card"},
        {fileMessage(MessageSubFile::kVideo), 0, {100, 100}, "any other file"},
        {typed(1), 0, {180, 180}, "a position map"},
        {typed(2), 0, {255, 70}, "an interest point card"},
        {typed(5), 0, {230, 86}, "an outing share"},
        {typed(6), 0, {255, 63}, "a leader command takes the width"},
        {typed(6), 1, {211, 63}, "44 less in style 1"},
        {typed(77), 0, {255, 63}, "an unknown kind"},
    };
    for (const Case &c : cases) {
        const QSizeF got = MessageCell::contentSizeForMessage(*c.message, limit, c.style);
        EXPECT_NEAR(got.width(), c.want.width(), 0.01) << c.why;
        EXPECT_NEAR(got.height(), c.want.height(), 0.01) << c.why;
    }

    // Texts take the room of their words, wrapped within the width, and never more.
    const QSizeF word = MessageCell::contentSizeForMessage(*message(kPeer, QStringLiteral("hi")), limit, 0);
    // Text widths depend on the font of the machine that runs the test, so these are loose bounds
    // and not exact numbers.
    EXPECT_GT(word.width(), 5);
    EXPECT_LT(word.width(), 40);
    const QSizeF lines = MessageCell::contentSizeForMessage(
        *message(kPeer, QStringLiteral("a long line of words that cannot fit on one line of a chat bubble at all")), limit,
        0);
    EXPECT_LE(lines.width(), 255);
    // The long text has to wrap into at least two lines; the one pixel taken off leaves room for
    // rounding of line heights.
    EXPECT_GE(lines.height(), 2 * word.height() - 1);
    // Here the limit's height is lower than a line of text, so the result has to be cut to exactly
    // 10.
    const QSizeF capped = MessageCell::contentSizeForMessage(*message(kPeer, QStringLiteral("hi")), QSizeF(255, 10), 0);
    EXPECT_EQ(capped.height(), 10);
    // Notices are measured in their smaller font.
    const QSizeF notice = MessageCell::contentSizeForMessage(*message(-1, QStringLiteral("hi"), 9, 1), limit, 0);
    EXPECT_LT(notice.height(), word.height());
}

// Checks the whole layout of a row for both sides, with and without a time stamp. Apart from the
// time label, the views are placed relative to the bubble, so a change to its position moves the
// avatar as well.
TEST_F(MessageCellTest, OwnMessagesStandOnTheRightAndOthersOnTheLeft)
{
    struct Case
    {
        qint64 sender;
        bool timeOnTop;
        const char *why;
    };
    const Case cases[] = {
        {kMe, false, "own message"},
        {kPeer, false, "received message"},
        {kMe, true, "own message under a time stamp"},
        {kPeer, true, "received message under a time stamp"},
    };
    for (const Case &c : cases) {
        TextMessageCell *cell = textRow(message(c.sender, QStringLiteral("hi")), c.timeOnTop);
        const bool right = c.sender == kMe;
        const QSizeF content = cell->contentSize();
        const QRect bubble = cell->bubbleView()->geometry();
        EXPECT_EQ(cell->bubbleSide(), right ? 1 : 0) << c.why;
        // A time stamp pushes the bubble down by 24, from 18 to 42.
        EXPECT_EQ(bubble.top(), c.timeOnTop ? 42 : 18) << c.why;
        // The bubble is 32 wider than its content, less 1.5 on the right: content 20 wide gives 52
        // on the left and 50.5 on the right. The tolerance of 1 covers the rounding to whole
        // pixels in a widget's geometry.
        EXPECT_NEAR(bubble.width(), content.width() + 24 + 8 - (right ? 1.5 : 0), 1) << c.why;
        // The 16 is 8 above and 8 below the content. Content up to 19 high leaves the bubble at
        // its minimum of 35.
        EXPECT_EQ(bubble.height(), std::max(35.0, content.height() + 16)) << c.why;
        // The edge facing the avatar is 48 from the side of the row. It is computed as x plus
        // width because QRect::right() is one pixel less than that.
        EXPECT_NEAR(right ? kWidth - 48 - (bubble.x() + bubble.width()) : bubble.x(), right ? 0 : 48, 1) << c.why;
        const QRect head = cell->headBtn()->geometry();
        // The avatar is 38 square and 5 from the side of the row, and its top is 8 above the
        // bubble's: at 10 without a time stamp, at 34 with one.
        EXPECT_EQ(head, QRect(right ? 332 : 5, bubble.top() - 8, 38, 38)) << c.why;
        // The text starts past the inset, and past the pointer on the left.
        const QRect text = cell->textView()->geometry();
        EXPECT_EQ(text.x(), right ? 11 : 19) << c.why;
        EXPECT_EQ(text.y(), 8) << c.why;
        EXPECT_EQ(cell->textView()->text(), QStringLiteral("hi")) << c.why;
        // A row without a time stamp may have no label at all or a hidden one; both are accepted.
        // This is an assertion that stops the test, so the label is not used below when it is
        // missing.
        ASSERT_EQ(cell->timeLabel() != nullptr && !cell->timeLabel()->isHidden(), c.timeOnTop) << c.why;
        if (c.timeOnTop) {
            EXPECT_EQ(cell->timeLabel()->y(), 6) << c.why;
            EXPECT_NEAR(cell->timeLabel()->geometry().center().x(), kWidth / 2, 1) << c.why;
        }
        const IconId bubbleId = right ? IconId::ChatBubbleMine : IconId::ChatBubbleOthers;
        // Equal cache keys mean the same shared image data, not just pictures that look alike. The
        // check therefore also relies on stretchableBubble handing out one stored image for the
        // same arguments.
        EXPECT_EQ(cell->bubbleView()->backgroundImage().image.cacheKey(),
                  chat_cell_drawings::stretchableBubble(bubbleId, 18, 22).image.cacheKey())
            << c.why;
    }
}

// The right side is measured from the row's current width, so a row must lay itself out again when
// it is resized, without being given its message a second time.
TEST_F(MessageCellTest, RightSideFollowsTheRowWidthAndMentionsOfMeGetTheirOwnBubble)
{
    TextMessageCell *own = textRow(message(kMe, QStringLiteral("hi")));
    // Taken before the resize, so the check below also fails if the bubble changes its width when
    // the row does.
    const int bubbleWidth = own->bubbleView()->width();
    own->resize(320, own->height());
    // 43 is the avatar's 38 plus the margin of 5, which puts it at 277 in a row 320 wide.
    EXPECT_EQ(own->headBtn()->x(), 320 - 43);
    EXPECT_NEAR(own->bubbleView()->x() + bubbleWidth, 320 - 48, 1);

    const QString toMe = TextMessageFormat::messageStringWithContent(QStringLiteral("look"), kMe, QStringLiteral("Me"));
    TextMessageCell *mention = textRow(message(kPeer, toMe, 0, 1));
    EXPECT_EQ(mention->bubbleView()->backgroundImage().image.cacheKey(),
              chat_cell_drawings::stretchableBubble(IconId::ChatBubbleAtMe, 23, 22).image.cacheKey());
    TextMessageCell *mine = textRow(message(kMe, toMe, 0, 1));
    EXPECT_EQ(mine->bubbleView()->backgroundImage().image.cacheKey(),
              chat_cell_drawings::stretchableBubble(IconId::ChatBubbleMine, 18, 22).image.cacheKey())
        << "an own message never gets the mention bubble";
}

// Covers the seven transfer states: a spinner, a failure button or nothing at all, and where it
// stands.
TEST_F(MessageCellTest, TransferStateShowsItsIndicatorBesideTheBubble)
{
    struct Case
    {
        qint8 state;
        qint64 sender;
        const char *shown; // "spinner", "failed" or nothing
    };
    // The two states that show nothing come last on purpose of the check: by then the row has
    // shown both indicators, so one left visible from an earlier state is found.
    const Case cases[] = {
        {0, kMe, "spinner"}, {1, kMe, "failed"},     {2, kPeer, "spinner"}, {3, kPeer, "failed"},
        {4, kPeer, "spinner"}, {5, kMe, nullptr},   {6, kPeer, nullptr},
    };
    TextMessageCell *cell = textRow(message(kMe, QStringLiteral("hi")));
    for (const Case &c : cases) {
        // One row reused through every state, as the chat does when a state changes.
        auto m = message(c.sender, QStringLiteral("hi"));
        m->setGoingStatus(c.state);
        cell->setMessage(m);
        // The message has to be set first, since its state decides the answer. The returned widget
        // is the indicator now shown, or null when there is none.
        QWidget *indicator = cell->updateMessageStatus();
        const std::string why = "state " + std::to_string(c.state);
        if (!c.shown) {
            EXPECT_EQ(indicator, nullptr) << why;
            // A null result alone does not prove that nothing is on screen, so the row's direct
            // children are searched too. The bubble and the avatar are buttons as well and must be
            // left out of the search.
            for (QWidget *child : cell->contentView()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
                EXPECT_FALSE(qobject_cast<platform::ActivityIndicatorView *>(child) && child->isVisible()) << why;
                EXPECT_FALSE(qobject_cast<QAbstractButton *>(child) && child != cell->bubbleView()
                             && child != cell->headBtn() && child->isVisible())
                    << why;
            }
            continue;
        }
        ASSERT_NE(indicator, nullptr) << why;
        EXPECT_TRUE(indicator->isVisible()) << why;
        auto *spinner = qobject_cast<platform::ActivityIndicatorView *>(indicator);
        EXPECT_EQ(spinner != nullptr, QByteArray(c.shown) == "spinner") << why;
        if (spinner) {
            EXPECT_TRUE(spinner->isAnimating()) << why;
        }
        EXPECT_EQ(indicator->size(), QSize(22, 22)) << why;
        const QRect bubble = cell->bubbleView()->geometry();
        // The indicator's middle is 16 outside the bubble's edge. Being 22 wide, it reaches 11
        // back towards the bubble and leaves a gap of 5.
        const double wantX = c.sender == kMe ? bubble.x() - 16 : bubble.x() + bubble.width() + 16;
        EXPECT_NEAR(indicator->geometry().center().x(), wantX, 1) << why;
        EXPECT_NEAR(indicator->geometry().center().y(), bubble.center().y(), 1) << why;
    }

    auto failed = message(kMe, QStringLiteral("hi"));
    failed->setGoingStatus(KorvaIMMessage::SendFailed);
    cell->setMessage(failed);
    // The tap goes through the window at the indicator's position, so it also proves that no other
    // view covers the button.
    ui_testing::tap(&window(), centreOf(cell->updateMessageStatus(), &window()));
    EXPECT_EQ(delegate.calls, QStringList{QStringLiteral("failed")});
}

// Showing the name is a separate call, made after setMessage each time the row gets another
// message, and it moves the avatar as well as the label.
TEST_F(MessageCellTest, SenderNameMovesTheAvatarUpAndIsCutAt160Points)
{
    auto received = message(kPeer, QStringLiteral("hi"), 0, 1);
    TextMessageCell *cell = textRow(received);
    cell->setDisplaySenderName(true);
    const QRect bubble = cell->bubbleView()->geometry();
    ASSERT_NE(cell->nameLabel(), nullptr);
    EXPECT_TRUE(cell->nameLabel()->isVisible());
    EXPECT_EQ(cell->nameLabel()->text(), QStringLiteral("Ann"));
    // With a name the avatar stands 14 above the bubble's top instead of 8, and the name is level
    // with the avatar's top.
    EXPECT_EQ(cell->headBtn()->y(), bubble.top() - 14);
    EXPECT_EQ(cell->nameLabel()->x(), bubble.x());
    EXPECT_EQ(cell->nameLabel()->y(), cell->headBtn()->y());
    EXPECT_EQ(cell->nameLabel()->height(), 12);

    auto own = message(kMe, QStringLiteral("hi"), 0, 1);
    cell->setMessage(own);
    cell->setDisplaySenderName(true);
    EXPECT_EQ(cell->nameLabel()->x() + cell->nameLabel()->width(), cell->headBtn()->x() - 5)
        << "on the right the name ends beside the avatar";

    auto longName = message(kPeer, QStringLiteral("hi"), 0, 1);
    // Sixty wide letters need far more than 160, so the width found below is the cap and not the
    // measured text.
    longName->sender()->nickName = QString(60, QChar(u'W'));
    cell->setMessage(longName);
    cell->setDisplaySenderName(true);
    EXPECT_EQ(cell->nameLabel()->width(), 160);

    // Switching the name off has to undo the avatar's shift too, back to 8 above the bubble.
    cell->setDisplaySenderName(false);
    EXPECT_FALSE(cell->nameLabel()->isVisible());
    EXPECT_EQ(cell->headBtn()->y(), cell->bubbleView()->y() - 8);
}

// A name is the peer's own text: markup in it shows as typed, never as a picture or bold.
TEST_F(MessageCellTest, SenderNameWithMarkupIsShownAsTyped)
{
    auto received = message(kPeer, QStringLiteral("hi"), 0, 1);
    const QString typed = QStringLiteral("<b>Ann</b><img src=\"file:///etc/passwd\">");
    received->sender()->nickName = typed;
    TextMessageCell *cell = textRow(received);
    cell->setDisplaySenderName(true);
    ASSERT_NE(cell->nameLabel(), nullptr);
    EXPECT_EQ(cell->nameLabel()->text(), typed);
    // QLabel::text() returns the raw string whatever the format, so the text alone proves nothing
    // about how it is drawn. By default a label guesses the format and would render a string like
    // this one as rich text; only PlainText rules that out.
    EXPECT_EQ(cell->nameLabel()->textFormat(), Qt::PlainText);
}

TEST_F(MessageCellTest, CaptionSitsUnderTheBubbleAndGoesWithTheScript)
{
    // Made by hand and not with textRow, because the caption has to be set before the row is
    // placed with its message.
    auto *cell = new TextMessageCell(0, kSizeLimit, QStringLiteral("msg_0"));
    cell->setScript(QStringLiteral("轨迹"));
    placeRow(cell, message(kPeer, QStringLiteral("hi")));
    ASSERT_NE(cell->scrLabel(), nullptr);
    const QRect bubble = cell->bubbleView()->geometry();
    const QRect caption = cell->scrLabel()->geometry();
    EXPECT_EQ(cell->scrLabel()->text(), QStringLiteral("轨迹"));
    // Top plus height is the first pixel below the bubble, so the gap is a full 6.
    EXPECT_EQ(caption.top(), bubble.top() + bubble.height() + 6);
    // For a received message the caption ends 10 short of the bubble's right edge; for an own
    // message it starts 10 in from the left edge.
    EXPECT_NEAR(caption.x() + caption.width(), bubble.x() + bubble.width() - 10, 1);

    cell->setMessage(message(kMe, QStringLiteral("hi")));
    EXPECT_EQ(cell->scrLabel()->x(), cell->bubbleView()->x() + 10) << "on the right it starts inside the bubble";

    // After the caption is cleared and the next message set, the label is gone and not just
    // hidden, so code that uses scrLabel() must be ready for null.
    cell->setScript(std::nullopt);
    cell->setMessage(message(kPeer, QStringLiteral("hi")));
    EXPECT_EQ(cell->scrLabel(), nullptr);
}

// Follows touches from the window to the view that takes them, and checks that each gesture ends
// in a single report.
TEST_F(MessageCellTest, TouchesOnATextGoToTheTextAndTheAvatarReportsItsUser)
{
    TextMessageCell *text = textRow(message(kPeer, QStringLiteral("hello there")));
    const QRect bubble(text->bubbleView()->mapTo(&window(), QPoint(0, 0)), text->bubbleView()->size());
    // The point is 3 by 3 inside the bubble, outside the words, which start at 19 by 8 on this
    // side. The hit still goes to the text view. Subtracting the row's position turns window
    // coordinates into the row's own.
    EXPECT_EQ(text->hitTest(QPointF(bubble.x() + 3, bubble.y() + 3) - text->pos()), text->textView());

    // A plain text does nothing with a tap on its words or on its bubble's edge.
    ui_testing::tap(&window(), centreOf(text->textView(), &window()));
    ui_testing::tap(&window(), QPointF(bubble.right() - 2, bubble.bottom() - 2));
    EXPECT_TRUE(delegate.calls.isEmpty()) << delegate.calls.join(QStringLiteral(", ")).toStdString();

    // Another kind shown as text is tapped as a row, wherever the bubble is touched.
    TextMessageCell *other = textRow(message(kPeer, QStringLiteral("shown as text"), 10));
    const QRect otherBubble(other->bubbleView()->mapTo(&window(), QPoint(0, 0)), other->bubbleView()->size());
    ui_testing::tap(&window(), QPointF(otherBubble.x() + 3, otherBubble.bottom() - 2));
    EXPECT_EQ(delegate.calls, QStringList{QStringLiteral("cell")});

    delegate.calls.clear();
    ui_testing::tap(&window(), centreOf(other->headBtn(), &window()));
    EXPECT_EQ(delegate.calls, QStringList{QStringLiteral("head %1").arg(kPeer)});
    delegate.calls.clear();
    ui_testing::press(&window(), centreOf(other->headBtn(), &window()));
    // Moves the test's clock and does not wait, so the long press fires without slowing the test.
    // The release that follows must not add a tap to the list.
    Clock::advance(0.6);
    ui_testing::release(&window(), centreOf(other->headBtn(), &window()));
    EXPECT_EQ(delegate.calls, QStringList{QStringLiteral("long head %1").arg(kPeer)}) << "held, the avatar is not tapped";

    // Holding the bubble for half a second asks for the message menu, even over the text.
    delegate.calls.clear();
    ui_testing::press(&window(), centreOf(other->textView(), &window()));
    // The two steps close in on the half second: 0.49 must report nothing, and 0.51 in all must
    // report the long press. The release afterwards adds no tap on the row.
    Clock::advance(0.49);
    EXPECT_TRUE(delegate.calls.isEmpty());
    Clock::advance(0.02);
    ui_testing::release(&window(), centreOf(other->textView(), &window()));
    EXPECT_EQ(delegate.calls, QStringList{QStringLiteral("long bubble")});
}

TEST_F(MessageCellTest, TextColourIsKeptAndAppliedToTheTextShown)
{
    TextMessageCell *cell = textRow(message(kMe, QStringLiteral("hi")));
    // No value means that no colour was chosen for the row, which differs from any particular
    // colour.
    EXPECT_FALSE(cell->textColor().has_value());
    cell->setTextColor(Qt::white);
    ASSERT_TRUE(cell->textColor().has_value());
    EXPECT_EQ(*cell->textColor(), QColor(Qt::white));
    // The colour stays for the next message the row shows.
    cell->setMessage(message(kMe, QStringLiteral("again")));
    const QImage drawn = cell->textView()->grab().toImage();
    int white = 0;
    // Counts pixels that are both nearly white and nearly opaque. Smoothed edges of letters are
    // blends and fall below the limits, so a modest count of more than 10 is enough.
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            white += drawn.pixelColor(x, y).lightness() > 240 && drawn.pixelColor(x, y).alpha() > 200 ? 1 : 0;
    EXPECT_GT(white, 10) << "the words are drawn in white";
}

// Looks at three senders without user data: the system, one whose answer arrives in time, and one
// whose answer arrives after the row has moved on.
TEST_F(MessageCellTest, UnknownSenderIsLoadedAndALateAnswerForAnEarlierSenderIsIgnored)
{
    testing_support::LoopbackHttpServer http;
    ASSERT_TRUE(http.listen());
    // The address must be in the settings before a row with an unknown sender is placed, because
    // placing it starts the request.
    platform::UserDefaults::standardUserDefaults().setObject(http.url(QStringLiteral("/")), kBaseUrlSetting);
    // The reply repeats the id it was asked for in the name, so 3003 becomes Bob3003 and a
    // mixed-up answer would show. Being held, it leaves only when the test calls releaseHeld.
    http.route("*", QStringLiteral("/queryUserInfo"), [](const testing_support::HttpRequestRecord &request) {
        const qint64 uid = request.parameter(QStringLiteral("userId")).value_or(QString()).toLongLong();
        const QVariantMap user{{QStringLiteral("userId"), uid},
                               {QStringLiteral("nickName"), QStringLiteral("Bob%1").arg(uid)},
                               {QStringLiteral("gender"), 1}};
        return testing_support::HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), 0},
                                                               {QStringLiteral("userInfo"), user}})
            .held();
    });

    // Notices from the system have nobody to look up: no stand-in, no request.
    auto systemNotice = message(-1, QStringLiteral("notice"), 9, 1);
    systemNotice->setSender(nullptr);
    TextMessageCell *notice = textRow(systemNotice);
    EXPECT_EQ(notice->headBtn()->profileInfo(), nullptr);

    auto unknown = message(3003, QStringLiteral("hi"), 0, 1);
    unknown->setSender(nullptr);
    TextMessageCell *cell = textRow(unknown);
    cell->setDisplaySenderName(true);
    ASSERT_NE(cell->headBtn()->profileInfo(), nullptr) << "a stand-in shows at once";
    EXPECT_EQ(cell->headBtn()->profileInfo()->ID(), 3003);
    // Waits until the request has reached the server, as a release before that would have nothing
    // to let go.
    ASSERT_TRUE(testing_support::waitUntil([&] { return http.heldCount() == 1; }));
    http.releaseHeld();
    // The arriving answer alone has to update the label; the row is not given its message again.
    ASSERT_TRUE(testing_support::waitUntil([&] { return cell->nameLabel()->text() == QStringLiteral("Bob3003"); }));
    EXPECT_EQ(cell->headBtn()->gender(), 1);

    // The row is reused for someone else before the answer for the next sender comes back.
    auto later = message(5005, QStringLiteral("hi"), 0, 1);
    later->setSender(nullptr);
    cell->setMessage(later);
    // An ignored answer changes nothing on the row, so there is nothing there to wait for. This
    // second request for the same user gives the test a signal that the answer has come in.
    bool answered = false;
    KorvaIMUserInfo::TempUserInfoWithID(5005, [&](const KorvaIMUserInfoPtr &) { answered = true; });
    ASSERT_TRUE(testing_support::waitUntil([&] { return http.heldCount() == 1; }));
    // The row changes hands while the answer for 5005 is still held; this order is what makes that
    // answer late.
    cell->setMessage(message(kPeer, QStringLiteral("hello"), 0, 1));
    cell->setDisplaySenderName(true);
    http.releaseHeld();
    ASSERT_TRUE(testing_support::waitUntil([&] { return answered; }));
    EXPECT_EQ(cell->headBtn()->profileInfo()->ID(), kPeer);
    EXPECT_EQ(cell->nameLabel()->text(), QStringLiteral("Ann"));

    QStringList asked;
    for (const auto &request : http.requests())
        asked << request.parameter(QStringLiteral("userId")).value_or(QString());
    // One request for each unknown user: the row and the test's own call for 5005 share one, and
    // neither the system notice nor the known peer causes any.
    EXPECT_EQ(asked, (QStringList{QStringLiteral("3003"), QStringLiteral("5005")}));
}

// Checks the button on its own, outside a row: its shape, and the mark for the gender in its lower
// right corner.
TEST_F(MessageCellTest, ProfileButtonStaysSquareAndMarksTheGender)
{
    KorvaIMProfileButton zero;
    EXPECT_EQ(zero.size(), QSize(0, 0)) << "nothing to round without a size";
    KorvaIMProfileButton button(QRectF(0, 0, 40, 30));
    EXPECT_EQ(button.size(), QSize(40, 40));
    EXPECT_EQ(button.borderWidth(), 1);

    struct Case
    {
        qint64 gender;
        std::optional<IconId> mark;
    };
    // Only 1 and 2 have a mark. Other values must clear both the image and its rectangle, which is
    // why 0 and 3 come after a value that set them.
    const Case cases[] = {{1, IconId::GenderMale}, {2, IconId::GenderFemale}, {0, std::nullopt}, {3, std::nullopt}};
    for (const Case &c : cases) {
        button.setGender(c.gender);
        if (!c.mark) {
            EXPECT_TRUE(button.genderImage().isNull()) << c.gender;
            EXPECT_TRUE(button.genderRect().isEmpty()) << c.gender;
            continue;
        }
        EXPECT_EQ(button.genderImage().cacheKey(), Icons::image(*c.mark, 13).cacheKey());
        // QRectF::right() is the true edge, unlike that of QRect. On a button of 40 the mark ends
        // at 39.2, just inside the border.
        EXPECT_NEAR(button.genderRect().right(), 40 * 0.98, 0.01) << c.gender;
        EXPECT_NEAR(button.genderRect().bottom(), 40 * 0.98, 0.01) << c.gender;
    }
}

// The picture is put into the local store first, so the button can find it there and the test
// starts no server.
TEST_F(MessageCellTest, ProfileButtonShowsTheCachedPictureOfTheProfile)
{
    // Twice the button's size, to show that it is scaled down, and of one colour, so that any
    // scaled copy has the same colour in its middle.
    QImage picture(80, 80, QImage::Format_ARGB32);
    picture.fill(QColor(200, 30, 30));
    ASSERT_TRUE(LocalFileManager::saveImage(picture, 77, KorvaIMProfileButton::kPictureSpec));
    const QString stored = LocalFileManager::pathForImage(77, KorvaIMProfileButton::kPictureSpec);
    ASSERT_TRUE(QFileInfo::exists(stored)) << stored.toStdString();

    KorvaIMProfileButton button(QRectF(0, 0, 40, 40));
    auto user = std::make_shared<KorvaIMBaseUserInfo>();
    user->uid = kPeer;
    button.setProfileInfo(user);
    EXPECT_EQ(button.shownImage().cacheKey(), user->placeHolderImage().cacheKey()) << "no picture id: the placeholder";

    user->setPicID(77);
    // The same profile object is handed over again after its picture id changed, so the button
    // must read the id anew and not skip a profile it already has.
    button.setProfileInfo(user);
    // The picture may arrive after setProfileInfo returns, with the placeholder shown until then,
    // so the test waits for the image to change.
    ASSERT_TRUE(testing_support::waitUntil([&] { return button.shownImage().cacheKey() != user->placeHolderImage().cacheKey(); }));
    const QImage shown = button.shownImage();
    EXPECT_EQ(shown.pixelColor(shown.rect().center()), QColor(200, 30, 30));
    EXPECT_LE(shown.width(), 40) << "the picture is decoded at the size the button shows, not at its own";
    EXPECT_EQ(button.profileInfo(), user);

    // An id of 0 means no picture and brings the placeholder back at once, without a wait.
    button.setImageID(0);
    EXPECT_EQ(button.shownImage().cacheKey(), user->placeHolderImage().cacheKey());

    // Round by default; any other style is a square with corners rounded to a ninth of the side.
    button.setImageID(77);
    ASSERT_TRUE(testing_support::waitUntil([&] {
        const QImage again = button.shownImage();
        return again.pixelColor(again.rect().center()) == QColor(200, 30, 30);
    }));
    // Takes a range of reds and not the exact colour, since smoothing can shift it a little, while
    // blended or transparent pixels outside the shape still fail.
    auto isRed = [](const QImage &image, int x, int y) {
        const QColor c = image.pixelColor(x, y);
        return c.alpha() > 200 && c.red() > 150 && c.green() < 90;
    };
    // On the 40 wide button, the point 6, 3 is about 22 from the middle at 20, 20, beyond the
    // circle's radius of 20. With style 1 the corner radius is 40 / 9, about 4.4, so the same
    // point lies past the rounding and inside the shape, while 0, 0 is still cut off.
    const QImage round = button.grab().toImage();
    EXPECT_FALSE(isRed(round, 6, 3)) << "outside the circle";
    EXPECT_TRUE(isRed(round, 20, 20));
    button.setStyle(1);
    const QImage square = button.grab().toImage();
    EXPECT_TRUE(isRed(square, 6, 3)) << "inside the rounded square";
    EXPECT_FALSE(isRed(square, 0, 0)) << "its corner is cut";
}

} // namespace
