#include "Messaging/Screens/Chat/Cells/ChatCellFixture.h"

#include "Controls/RichText/EmoticonLabel.h"
#include "Messaging/Kit/Chat/Cells/KorvaIMProfileButton.h"
#include "Messaging/Screens/Chat/Cells/MessageBubbleButton.h"
#include "Messaging/Screens/Chat/Cells/NotificationMessageCell.h"
#include "Messaging/Screens/Chat/Cells/TextMessageCell.h"
#include "Platform/UI/ActivityIndicatorView.h"
#include "support/TestUtilities.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace {

constexpr qint64 kTeam = 77;

class NotificationMessageCellTest : public ChatCellTest
{
protected:
    NotificationMessageCell *noticeRow(const KorvaIMMessagePtr &message, quint8 style = 0, bool timeOnTop = false)
    {
        // Delivered notices are done; none of them carries a file.
        message->setGoingStatus(KorvaIMMessage::Done);
        auto *cell = new NotificationMessageCell(style, kSizeLimit, QStringLiteral("msg_9"));
        cell->setDelegate(&delegate);
        placeRow(cell, message, timeOnTop);
        cell->setDisplaySenderName(true); // the chat asks for names in team chats; a notice has none to show
        return cell;
    }

    static QRect inWindow(const QWidget *view, const QWidget *window)
    {
        return QRect(view->mapTo(window, QPoint(0, 0)), view->size());
    }

    // How many pixels of the view are drawn close to the colour.
    static int pixelsNear(const QImage &image, const QColor &colour)
    {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                n += std::abs(c.red() - colour.red()) < 12 && std::abs(c.green() - colour.green()) < 12
                             && std::abs(c.blue() - colour.blue()) < 12
                         ? 1
                         : 0;
            }
        return n;
    }

    RecordingCellDelegate delegate;
};

TEST_F(NotificationMessageCellTest, NoticeIsCentredInAGreyPanelWithWhiteTextAndNoAvatar)
{
    struct Case
    {
        KorvaIMMessagePtr message;
        bool timeOnTop;
        const char *why;
    };
    const Case cases[] = {
        {KorvaIMMessage::initKickedOutFromTeamMessage(kTeam), false, "a short team notice"},
        {KorvaIMMessage::initWithTeamSystemMessage(
             QStringLiteral("队长取消了轨迹加载，队伍成员将不再看到这条轨迹，如需再次查看请联系队长重新发布轨迹与兴趣点"), kTeam),
         false, "a notice that wraps at the chat's content width"},
        {KorvaIMMessage::initKickedOutFromTeamMessage(kTeam), true, "a notice under a time stamp"},
        {message(kMe, QStringLiteral("你已加入队伍"), 254, 1), false, "a notice caused by the user stands in the middle too"},
    };
    for (const Case &c : cases) {
        NotificationMessageCell *cell = noticeRow(c.message, 0, c.timeOnTop);
        MessageBubbleButton *panel = cell->bubbleView();
        const QSizeF content = cell->contentSize();
        EXPECT_EQ(cell->bubbleArrowWidth(), 0) << c.why;
        EXPECT_FALSE(cell->headBtn()->isVisible()) << c.why;
        EXPECT_TRUE(cell->nameLabel() == nullptr || !cell->nameLabel()->isVisible()) << c.why;
        EXPECT_TRUE(panel->backgroundImage().isNull()) << c.why;
        EXPECT_EQ(panel->backgroundColor(), QColor::fromRgbF(0.1f, 0.1f, 0.1f, 0.3f)) << c.why;
        EXPECT_EQ(panel->cornerRadius(), 4) << c.why;
        // The base bubble, 4 points narrower and 8 lower, its top where the base put it.
        const double pointerSide = cell->bubbleSide() == 1 ? 1.5 : 0; // the base's right bubble is that much narrower
        EXPECT_NEAR(panel->width(), content.width() + 24 - pointerSide - 4, 1) << c.why;
        EXPECT_EQ(panel->height(), std::max(35.0, std::ceil(content.height()) + 16) - 8) << c.why;
        EXPECT_EQ(panel->y(), c.timeOnTop ? 42 : 18) << c.why;
        EXPECT_NEAR(panel->x() + panel->width() / 2.0, kWidth / 2, 1) << c.why;
        EXPECT_GE(panel->x(), 0) << c.why;
        EXPECT_LE(panel->x() + panel->width(), kWidth) << c.why;
        // The text sits in the panel's vertical middle and fits inside it.
        QWidget *text = cell->mesageContentView();
        ASSERT_EQ(text, cell->textView()) << c.why;
        EXPECT_NEAR(text->y() + text->height() / 2.0, panel->height() / 2.0, 1) << c.why;
        EXPECT_LE(text->x() + text->width(), panel->width()) << c.why;
        EXPECT_EQ(cell->textView()->text(), c.message->displayString()) << c.why;
        EXPECT_EQ(cell->textColor(), QColor(Qt::white)) << c.why;
    }
}

TEST_F(NotificationMessageCellTest, PanelStaysCentredWhenTheRowIsLaidOutAgain)
{
    NotificationMessageCell *cell = noticeRow(KorvaIMMessage::initKickedOutFromTeamMessage(kTeam));
    const QSize panel = cell->bubbleView()->size();
    cell->resize(320, cell->height());
    EXPECT_NEAR(cell->bubbleView()->x() + panel.width() / 2.0, 160, 1);
    EXPECT_EQ(cell->bubbleView()->size(), panel) << "a layout pass moves the panel, never resizes it";

    // A reused row takes the next notice's size and is centred again.
    cell->setMessage(KorvaIMMessage::initWithTeamSystemMessage(QStringLiteral("队伍已解散"), kTeam));
    EXPECT_NEAR(cell->bubbleView()->x() + cell->bubbleView()->width() / 2.0, 160, 1);
}

TEST_F(NotificationMessageCellTest, TapOnTheTextReachesThePanelNotTheTextView)
{
    auto notice = KorvaIMMessage::initKickedOutFromTeamMessage(kTeam);
    NotificationMessageCell *cell = noticeRow(notice);
    const QRect text = inWindow(cell->textView(), &window());
    const QRect panel = inWindow(cell->bubbleView(), &window());
    EXPECT_EQ(cell->hitTest(QPointF(cell->textView()->mapTo(cell, QPoint(2, 2)))), cell->bubbleView());

    struct Case
    {
        QPointF point;
        const char *why;
    };
    const Case cases[] = {
        {QRectF(text).center(), "the middle of the text"},
        {QPointF(text.x() + 1, text.y() + 1), "the first letter"},
        {QPointF(panel.x() + 2, panel.y() + 2), "the panel's corner beside the text"},
    };
    for (const Case &c : cases) {
        delegate = RecordingCellDelegate();
        ui_testing::tap(&window(), c.point);
        EXPECT_EQ(delegate.calls, QStringList{QStringLiteral("bubble")}) << c.why;
        EXPECT_EQ(delegate.tappedMessage, notice) << c.why;
        EXPECT_EQ(delegate.tappedSender, cell->bubbleView()) << c.why;
    }

    // The same notice in a plain text row gives its touches to the text instead.
    delegate = RecordingCellDelegate();
    auto *plain = new TextMessageCell(0, kSizeLimit, QStringLiteral("msg_9"));
    plain->setDelegate(&delegate);
    placeRow(plain, notice);
    ui_testing::tap(&window(), QRectF(inWindow(plain->textView(), &window())).center());
    EXPECT_EQ(delegate.calls, QStringList{QStringLiteral("cell")});

    // A tap beside the panel, where the row is empty, is nobody's.
    delegate = RecordingCellDelegate();
    ui_testing::tap(&window(), QPointF(10, panel.center().y()));
    EXPECT_TRUE(delegate.calls.isEmpty());
}

TEST_F(NotificationMessageCellTest, OtherStylesKeepTheTextRowAndOnlyColourTheText)
{
    struct Case
    {
        quint8 style;
        QColor text;
        const char *why;
    };
    const Case cases[] = {
        {1, QColor::fromRgbF(0.125f, 0.73f, 1.0f, 1.0f), "style 1 is light blue"},
        {2, Qt::white, "style 2 is white"},
        {3, Qt::white, "style 3 is white"},
        {9, QColor::fromRgbF(0.125f, 0.73f, 1.0f, 1.0f), "any other style is light blue"},
    };
    for (const Case &c : cases) {
        NotificationMessageCell *cell = noticeRow(KorvaIMMessage::initKickedOutFromTeamMessage(kTeam), c.style);
        EXPECT_EQ(cell->textColor(), c.text) << c.why;
        EXPECT_TRUE(cell->headBtn()->isVisible()) << c.why;
        EXPECT_EQ(cell->headBtn()->x(), 5) << c.why;
        EXPECT_EQ(cell->bubbleSide(), 0) << c.why;
        EXPECT_EQ(cell->bubbleView()->x(), 48) << c.why;
        EXPECT_FALSE(cell->bubbleView()->backgroundImage().isNull()) << c.why;
        EXPECT_EQ(cell->bubbleView()->height(), 35) << c.why;
        EXPECT_NEAR(cell->bubbleView()->width(), cell->contentSize().width() + 24, 1) << c.why << ": no pointer";
    }
}

TEST_F(NotificationMessageCellTest, RenderedNoticeShowsThePanelAmongChatRows)
{
    auto *received = new TextMessageCell(0, kSizeLimit, QStringLiteral("msg_0"));
    auto greeting = message(kPeer, QStringLiteral("大家好，明天早上八点在山脚集合[微笑]"), 0, 1);
    placeRow(received, greeting, true);
    received->setDisplaySenderName(true);

    NotificationMessageCell *notice = noticeRow(KorvaIMMessage::initKickedOutFromTeamMessage(kTeam));

    auto *own = new TextMessageCell(0, kSizeLimit, QStringLiteral("msg_0"));
    own->setTextColor(Qt::white);
    auto sending = message(kMe, QStringLiteral("收到"), 0, 1);
    sending->setGoingStatus(KorvaIMMessage::SendFailed);
    placeRow(own, sending);

    NotificationMessageCell *lightBlue = noticeRow(
        KorvaIMMessage::initWithTeamSystemMessage(QStringLiteral("队长发布了新的集合点"), kTeam), 1);

    ASSERT_FALSE(testing_support::renderToPng(window(), QStringLiteral("Messaging/NotificationMessageCell")).isEmpty());

    // The panel is the translucent grey over the chat's background, its text white.
    const QColor grey(int(235 * 0.7 + 25.5 * 0.3), int(235 * 0.7 + 25.5 * 0.3), int(235 * 0.7 + 25.5 * 0.3));
    const QImage row = window().grab(QRect(notice->mapTo(&window(), QPoint(0, 0)), notice->size())).toImage();
    const QRect inRow(notice->bubbleView()->pos(), notice->bubbleView()->size());
    EXPECT_GT(pixelsNear(row.copy(inRow), grey), inRow.width() * inRow.height() / 2);
    EXPECT_GT(pixelsNear(row.copy(inRow), Qt::white), 10) << "white letters on the panel";
    // A speech bubble points at its sender: its pointer sticks out left of the body.
    const QImage said = window().grab(QRect(received->mapTo(&window(), QPoint(0, 0)), received->size())).toImage();
    const QPoint bubbleAt = received->bubbleView()->pos();
    EXPECT_GT(said.pixelColor(bubbleAt + QPoint(4, 12)).lightness(), 245) << "the pointer";
    EXPECT_NEAR(said.pixelColor(bubbleAt + QPoint(4, 30)).lightness(), 235, 3) << "beside the body, below the pointer";
    EXPECT_EQ(lightBlue->textColor(), QColor::fromRgbF(0.125f, 0.73f, 1.0f, 1.0f));
}

} // namespace
