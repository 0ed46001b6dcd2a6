/*
 * Drives the chat input bar with key, mouse and touch events as well as direct calls, then
 * compares its text, its geometry and what its delegate was told. The main fixture puts the bar
 * into the window supplied by the voice fixture and registers a recorder as delegate, so a test
 * acts on the bar and then reads the recorder's lists. Screens the bar would open, such as the
 * picture or position picker, are replaced by handlers installed on shared routes, which are
 * emptied again after the test. A derived fixture first switches the bar to voice mode and works
 * the hold-to-talk button while the test moves the clock.
 */
#include "Media/Kit/Voice/VoiceTestSupport.h"

#include "Controls/Buttons/KRButton.h"
#include "Controls/RichText/EmoticonTextRun.h"
#include "Media/Kit/Voice/LCVoiceRecorder.h"
#include "Messaging/Screens/Chat/Input/EmotionPan.h"
#include "Messaging/Kit/Chat/Input/InputControl.h"
#include "Messaging/Logic/Chat/Input/InputTextLogic.h"
#include "Messaging/Screens/Chat/Input/MultiMediaPanScrollView.h"
#include "Messaging/Screens/Chat/Input/VoiceRecordButton.h"
#include "Messaging/Screens/Chat/Input/ZBMessageTextView.h"
#include "Messaging/Services/Messages/TextMessageFormat.h"
#include "Messaging/Services/Users/KorvaIMBaseUserInfo.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/Keyboard.h"
#include "Platform/UI/PageControl.h"
#include "Points/Services/Model/InterestPointData.h"
#include "Media/MediaRoutes.h"
#include "Navigation/NavigationRoutes.h"
#include "Points/PointsRoutes.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// What the owner of the bar hears.
struct Owner : InputControlDelegate
{
    // The lists gain one entry per callback, so their size counts the calls and last() is the
    // newest one. A test that needs a fresh count clears the list itself, as the growth test does
    // with moves.
    QStringList texts;
    QList<QPair<QString, double>> voices;
    QList<QStringList> pictures;
    QList<platform::LocationCoordinate2D> positions;
    QList<InterestPointList> points;
    QList<Move> moves;
    int atTyped = 0;
    // This is the answer inputControlShouldInput gives. It starts as true, so a test has to turn
    // it off to see the bar refuse.
    bool allowInput = true;

    bool inputControlShouldInput(InputControl *) override { return allowInput; }
    void inputControlPosition(InputControl *, const Move &move) override { moves.append(move); }
    void inputControlDidFinishTextInput(InputControl *, const QString &text) override { texts.append(text); }
    void inputControlDidFinishVoiceInput(InputControl *, const QString &path, double seconds) override
    {
        voices.append({path, seconds});
    }
    void inputControlDidFinishImageSelection(InputControl *, const QStringList &paths) override { pictures.append(paths); }
    void inputControlDidFinishLocationPick(InputControl *, const platform::LocationCoordinate2D &position,
                                           std::optional<double>) override
    {
        positions.append(position);
    }
    void inputControlDidFinishIntrestPointsPick(InputControl *, const InterestPointList &picked) override
    {
        points.append(picked);
    }
    void inputControlDidInputAtCharacter(InputControl *) override { ++atTyped; }
};

// A user is known either by number or by string. Leaving uidString out gives the numeric kind;
// passing uid 0 with a string gives the other, and the two lead to different markup when the
// message is sent.
KorvaIMBaseUserInfoPtr user(qint64 uid, const QString &name, const QString &uidString = {})
{
    auto info = std::make_shared<KorvaIMBaseUserInfo>();
    info->uid = uid;
    info->uidString = uidString;
    info->nickName = name;
    return info;
}

} // namespace

// The bar at the bottom of a 375 × 667 screen, as the chat screen hosts it.
class ChatInputTest : public VoiceTest
{
protected:
    // The base set-up has to come first, because window is used on the very next line. The
    // delegate and the view controller are set before the bar is shown.
    void SetUp() override
    {
        VoiceTest::SetUp();
        host = window->rootViewController()->view();
        bar = InputControl::controlWithResource(InputControl::kChatOptions);
        bar->setDelegate(&owner);
        bar->setHandleViewController(window->rootViewController());
        bar->showInView(host);
        // Focus, and with it the keyboard, needs the window to be the active one.
        window->activateWindow();
        QApplication::setActiveWindow(window.get());
        // Activation is handled by the window system and may arrive later, hence the wait. If it
        // fails, the assertion ends the set-up and the test body is skipped, while TearDown still
        // runs.
        ASSERT_TRUE(testing_support::waitUntil([&] { return QApplication::activeWindow() == window.get(); }));
    }
    void TearDown() override
    {
        // The bar goes first, while the view that shows it and the window still stand.
        delete bar;
        // The installed handlers capture locals of the test body by reference, and those are gone
        // by now. Emptying the routes keeps a later test from calling into them.
        MediaRoutes::shared().pickImages.install({});
        NavigationRoutes::shared().pickPosition.install({});
        NavigationRoutes::shared().pickPositionAt.install({});
        PointsRoutes::shared().choosePoints.install({});
        VoiceTest::TearDown();
    }

    // Types as the keyboard would, one key at a time (Chinese included, which QTest cannot).
    void type(const QString &keys)
    {
        // The key code is 0 and the character travels as the event's text. sendEvent delivers
        // before it returns, so bar->text() can be checked straight afterwards. The loop goes by
        // UTF-16 unit, so a character outside the basic plane would arrive as two separate halves.
        for (const QChar c : keys) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(bar->textView(), &press);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(bar->textView(), &release);
        }
    }
    // For keys that act by their code, such as Return and Backspace, where type() sends
    // characters.
    void key(Qt::Key k) { QTest::keyClick(bar->textView(), k); }
    // QRect::bottom() is the last row inside the rectangle, one less than the edge. A bar at y 623
    // with height 44 has bottom() 666, and the edge is 667.
    double bottom() const { return bar->geometry().bottom() + 1; }
    // Null both when nothing is presented and when the presented controller is of another kind, so
    // callers assert on it before reading the title.
    platform::AlertController *shownAlert() const
    {
        return dynamic_cast<platform::AlertController *>(navigation->currentTopPresentedViewController());
    }

    QWidget *host = nullptr;
    InputControl *bar = nullptr;
    // A member of the fixture, so it is destroyed after TearDown has deleted the bar that was
    // given its address.
    Owner owner;
};

TEST_F(ChatInputTest, OptionBitsPlaceTheButtonsAroundTheTextView)
{
    // Read the widths as 365 minus 42 for a 36-point button with its 6-point gap. For 11 (1 + 2 +
    // 8) the text starts at 5 + 42 = 47 and is 239 wide, so it ends at 286; the emoticon button
    // then starts at 292, the attachment button at 334 and ends at 370, which leaves 5 points at
    // the right. For 20 (16 + 4) the left button takes 60 points, 42 + 18, instead of 42.
    struct Case { qint64 options; int textX, textWidth; bool voice, emotion, attachment, praise; const char *why; };
    const Case cases[] = {
        {0, 5, 365, false, false, false, false, "text only: as wide as the bar minus 10"},
        {11, 47, 365 - 3 * 42, true, true, true, false, "the chat screen's bar"},
        {4, 5, 365 - 42, false, true, false, false, "bit 4 is an emoticon switch like bit 2"},
        {20, 65, 365 - 2 * 42 - 18, false, true, false, true, "praise on the left"},
        {8, 5, 365 - 42, false, false, true, false, "attachments without emoticons"},
    };
    for (const Case &c : cases) {
        // The control is neither shown nor given a delegate: the layout has to follow from the
        // option bits alone. A button whose bit is missing is a null pointer, not a hidden widget.
        std::unique_ptr<InputControl> control(InputControl::controlWithResource(c.options));
        SCOPED_TRACE(c.why);
        EXPECT_EQ(control->size(), QSize(375, 44));
        EXPECT_EQ(control->textView()->x(), c.textX);
        EXPECT_EQ(control->textView()->width(), c.textWidth);
        EXPECT_EQ(control->voiceButton() != nullptr, c.voice);
        EXPECT_EQ(control->emotionButton() != nullptr, c.emotion);
        EXPECT_EQ(control->attachmentButton() != nullptr, c.attachment);
        EXPECT_EQ(control->buttonForOption(InputControl::Praise) != nullptr, c.praise);
        const QRect text = control->textView()->geometry();
        if (c.emotion) {
            EXPECT_EQ(control->emotionButton()->geometry(), QRect(text.right() + 1 + 6, 4, 36, 36));
        }
        if (c.attachment) {
            // The attachment button follows the emoticon button if there is one, otherwise it
            // takes that place beside the text. Both ways it lands on x 334: 292 + 42 with options
            // 11, and 328 + 6 with options 8.
            const int x = c.emotion ? control->emotionButton()->x() + 42 : text.right() + 1 + 6;
            EXPECT_EQ(control->attachmentButton()->geometry(), QRect(x, 4, 36, 36));
        }
    }

    // Clearing a bit removes its button.
    std::unique_ptr<InputControl> control(InputControl::controlWithResource(11));
    // Going from 11 to 8 clears bits 1 and 2 and keeps 8. The text view must also move from 47
    // back to 5, or a gap would stay where the voice button was.
    control->setInputOptions(8);
    EXPECT_EQ(control->voiceButton(), nullptr);
    EXPECT_EQ(control->emotionButton(), nullptr);
    ASSERT_NE(control->attachmentButton(), nullptr);
    EXPECT_EQ(control->textView()->x(), 5);
}

TEST_F(ChatInputTest, TheBarGrowsUpwardsWithItsTextUpToAHundredPoints)
{
    EXPECT_EQ(bar->geometry(), QRect(0, 667 - 44, 375, 44)) << "resting at the bottom";
    // What the bar adds around a single line of text. The limit of 100 applies to the text part,
    // so the bar itself may reach 100 plus this margin.
    const double margin = 44 - InputControl::singleLineHeight();
    // Typing brings the keyboard up under the bar; from there it grows.
    bar->setText(QStringLiteral("a"));
    EXPECT_EQ(bar->height(), 44);
    const double restingBottom = bottom();
    EXPECT_EQ(restingBottom, 667 - platform::Keyboard::kHeight);

    const QString line = QStringLiteral("走过山脊到湖边再回营地");
    QString text;
    double last = 44;
    // The text grows by 11 characters a round, up to 132. The height rises until it meets the
    // limit and then stays there, which is why the check is "not smaller than before" and not
    // "larger".
    for (int i = 1; i <= 12; ++i) {
        text += line;
        bar->setText(text);
        SCOPED_TRACE(i);
        EXPECT_EQ(bottom(), restingBottom) << "the bottom edge stays";
        EXPECT_GE(bar->height(), last) << "never shrinks while the text grows";
        // The half point leaves room for rounding, since widget heights are whole numbers and the
        // margin need not be.
        EXPECT_LE(bar->height(), 100 + margin + 0.5);
        last = bar->height();
    }
    EXPECT_NEAR(bar->height(), 100 + margin, 1) << "a long text scrolls inside the view instead";
    EXPECT_GT(bar->textView()->height(), 90);

    // Sending brings it back to one line.
    key(Qt::Key_Return);
    // Asserted, not expected, because first() on an empty list is invalid.
    ASSERT_EQ(owner.texts.size(), 1);
    EXPECT_EQ(owner.texts.first(), text);
    EXPECT_EQ(bar->text(), QString());
    EXPECT_EQ(bar->height(), 44);
    EXPECT_EQ(bottom(), restingBottom);

    // A change of height below a point is no move at all, and the owner hears nothing.
    bar->setText(QStringLiteral("a"));
    // The list is cleared after "a" is in place, so what remains is the step from one character to
    // two on the same line. That step must not reach inputControlPosition.
    owner.moves.clear();
    bar->setText(QStringLiteral("ab"));
    EXPECT_TRUE(owner.moves.isEmpty());
}

TEST_F(ChatInputTest, ReturnSendsAndBlankTextsStay)
{
    type(QStringLiteral("在山顶"));
    key(Qt::Key_Return);
    EXPECT_EQ(owner.texts, QStringList{QStringLiteral("在山顶")});
    EXPECT_FALSE(bar->text().contains(u'\n')) << "a newline is never typed";

    // The first Return emptied the text, so this one meets an empty field. The list must still
    // hold just the first message.
    key(Qt::Key_Return);
    EXPECT_EQ(owner.texts.size(), 1) << "an empty text sends nothing";

    bar->setText(QStringLiteral("   "));
    key(Qt::Key_Return);
    EXPECT_EQ(owner.texts.size(), 1);
    EXPECT_EQ(bar->text(), QStringLiteral("   ")) << "blank text stays for the user";
    // The hint is looked for by its text in the whole window, so the test does not depend on which
    // widget carries it.
    const QList<QLabel *> labels = window->findChildren<QLabel *>();
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(),
                            [](QLabel *label) { return label->text() == QStringLiteral("不能发送空白消息"); }));

    type(QStringLiteral("@"));
    // The callback only announces the character and does not swallow it: the sign is also found at
    // the end of the text, behind the three blanks left from before.
    EXPECT_EQ(owner.atTyped, 1);
    EXPECT_TRUE(bar->text().endsWith(u'@'));

    // Not allowed by the owner (not logged in, say): no panel, no editing.
    owner.allowInput = false;
    // The refusal has to come before anything is built. The button stays unselected and the panel,
    // not opened earlier in this test, is still null.
    QTest::mouseClick(bar->emotionButton(), Qt::LeftButton);
    EXPECT_FALSE(bar->emotionButton()->isSelected());
    EXPECT_EQ(bar->emotionPan(), nullptr);
}

TEST_F(ChatInputTest, OneMentionIsReplacedInPlaceSentAsMarkupAndDeletedWhole)
{
    bar->setText(QStringLiteral("明天集合"));
    // The mention is put in front of the existing text as "@", the name and one blank. Setting
    // another user swaps that prefix and leaves the rest alone, so at most one mention exists at a
    // time.
    bar->setAtUser(user(1001, QStringLiteral("阿山")));
    EXPECT_EQ(bar->text(), QStringLiteral("@阿山 明天集合"));
    bar->setAtUser(user(1001, QStringLiteral("阿山")));
    EXPECT_EQ(bar->text(), QStringLiteral("@阿山 明天集合")) << "the same user twice changes nothing";
    bar->setAtUser(user(1002, QStringLiteral("小溪")));
    EXPECT_EQ(bar->text(), QStringLiteral("@小溪 明天集合")) << "replaced in place, not added";

    key(Qt::Key_Return);
    ASSERT_EQ(owner.texts.size(), 1);
    // The visible prefix is not part of the content. The bar takes "@小溪 " off again and passes
    // 明天集合, the id and the name separately to the formatter.
    EXPECT_EQ(owner.texts.first(), TextMessageFormat::messageStringWithContent(QStringLiteral("明天集合"), 1002, QStringLiteral("小溪")));
    TextHighlightRange range;
    qint64 atId = 0;
    QString name;
    // The way back: parsing the markup must give the line the user saw and the id. The range is
    // needed for the call, but its value is not checked here.
    EXPECT_EQ(TextMessageFormat::parseMessageWithHiglightRange(owner.texts.first(), &range, &atId, &name),
              QStringLiteral("@小溪 明天集合"));
    EXPECT_EQ(atId, 1002);
    EXPECT_EQ(bar->atUser(), nullptr) << "forgotten after the send";

    // A user known only by its id string.
    bar->setAtUser(user(0, QStringLiteral("路人"), QStringLiteral("u-77")));
    type(QStringLiteral("你好"));
    key(Qt::Key_Return);
    // With uid 0 the string id is used in the markup. value(1) is the second message, and gives an
    // empty string instead of failing hard if it was not sent.
    EXPECT_EQ(owner.texts.value(1),
              TextMessageFormat::messageStringWithContent(QStringLiteral("你好"), QStringLiteral("u-77"), QStringLiteral("路人")));

    // One backspace right after the mention takes all of it and forgets the user.
    bar->setAtUser(user(1003, QStringLiteral("老林")));
    // A reply id other than 0 is set so that its reset can be seen. Removing the mention also ends
    // the reply it belongs to.
    bar->setRespondId(88);
    // The cursor has to stand right behind the blank that closes the mention, as that is the place
    // where one backspace takes the whole prefix.
    bar->textView()->moveCursor(QTextCursor::End);
    EXPECT_EQ(bar->text(), QStringLiteral("@老林 "));
    key(Qt::Key_Backspace);
    EXPECT_EQ(bar->text(), QString());
    EXPECT_EQ(bar->atUser(), nullptr);
    EXPECT_EQ(bar->respondId(), 0);
}

TEST_F(ChatInputTest, BackspaceAndTheDeleteKeyTakeAWholeEmoticon)
{
    const QStringList &faces = EmoticonTextRun::emojiStringArray();
    // Entries 0 and 1 are both used below.
    ASSERT_GE(faces.size(), 2);
    struct Case { QString text; QString afterBackspace; const char *why; };
    // The first two rows differ in whether the bracketed word is in the emoticon table. Brackets
    // alone are not enough: 好[不是表情] loses just its closing bracket.
    const Case cases[] = {
        {QStringLiteral("好") + faces[0], QStringLiteral("好"), "a known token goes whole"},
        {QStringLiteral("好[不是表情]"), QStringLiteral("好[不是表情"), "an unknown bracketed word loses one character"},
        {QStringLiteral("ab"), QStringLiteral("a"), "plain text loses one character"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        bar->setText(c.text);
        key(Qt::Key_Backspace);
        EXPECT_EQ(bar->text(), c.afterBackspace);
        // The panel's delete key does the same from the end.
        EXPECT_EQ(InputTextLogic::deleteFromEnd(c.text), c.afterBackspace);
    }

    QTest::mouseClick(bar->emotionButton(), Qt::LeftButton);
    // Fetched after the click, because the panel is null until it has been opened.
    EmotionPan *panel = bar->emotionPan();
    ASSERT_NE(panel, nullptr);
    bar->setText(QStringLiteral("看"));
    // With the cursor at the start, inserting at the cursor would put the emoticon before 看. The
    // expected order shows that the panel appends.
    bar->textView()->moveCursor(QTextCursor::Start);
    QTest::mouseClick(panel->emoticonButtons(0).value(1), Qt::LeftButton);
    EXPECT_EQ(bar->text(), QStringLiteral("看") + faces[1]) << "appended at the end, wherever the cursor is";
    QTest::mouseClick(panel->deleteButton(0), Qt::LeftButton);
    EXPECT_EQ(bar->text(), QStringLiteral("看"));
    // The first deletion took the whole emoticon. These two take 看 and then meet an empty text,
    // which must do no harm.
    QTest::mouseClick(panel->deleteButton(0), Qt::LeftButton);
    QTest::mouseClick(panel->deleteButton(0), Qt::LeftButton);
    EXPECT_EQ(bar->text(), QString()) << "an empty text stays empty";

    QTest::mouseClick(panel->emoticonButtons(0).value(0), Qt::LeftButton);
    // Sending from the panel ends in the same delegate call as the Return key.
    QTest::mouseClick(panel->sendButton(), Qt::LeftButton);
    EXPECT_EQ(owner.texts, QStringList{faces[0]}) << "the panel's send button sends";
}

TEST_F(ChatInputTest, EmoticonPagesHoldTwentyAndTheDeleteKey)
{
    QStringList words;
    for (int i = 0; i < 41; ++i)
        words.append(QStringLiteral("[e%1]").arg(i));
    // 41 words fill two pages of 20 and leave one for a third. The pages are 216 − 38 = 178 points
    // high, so the lowest 38 points of the panel lie outside the scrolled content.
    EmotionPan panel(QRect(0, 0, 375, 216), words);
    ASSERT_EQ(panel.pageCount(), 3);
    EXPECT_EQ(panel.pageControl()->numberOfPages(), 3);
    EXPECT_EQ(panel.pageScrollView()->contentSize(), QSizeF(3 * 375, 216 - 38));
    EXPECT_EQ(panel.emoticonButtons(0).size(), 20);
    EXPECT_EQ(panel.emoticonButtons(2).size(), 1) << "the last page: one emoticon";
    for (int p = 0; p < 3; ++p)
        EXPECT_NE(panel.deleteButton(p), nullptr) << "the delete key on every page";

    // 7 columns of 33 points with 8 equal gaps.
    EXPECT_DOUBLE_EQ(EmotionPan::horizontalPad(320), 11.125);
    // (375 − 7 × 33) / 8 = 144 / 8 = 18. At a width of 320 the same sum gives 89 / 8 = 11.125, so
    // the gap is not rounded.
    EXPECT_DOUBLE_EQ(EmotionPan::horizontalPad(375), 18);
    const QList<KRButton *> first = panel.emoticonButtons(0);
    // Index 8 is row 1, column 1, counted from 0. A column is 33 + 18 = 51 points and a row 49,
    // which gives x 69 and y 65. The delete key sits in row 2, column 6, the last of the 3 × 7 =
    // 21 cells; that is why a page holds twenty emoticons.
    EXPECT_EQ(first[8]->geometry(), QRect(18 + 51, 16 + 49, 33, 33)) << "second row, second column";
    EXPECT_EQ(panel.deleteButton(0)->geometry(), QRect(18 + 6 * 51, 16 + 2 * 49 - 2, 38, 37));

    QStringList chosen;
    QObject::connect(&panel, &EmotionPan::emotionSelected, [&](const QString &word) { chosen.append(word); });
    // Button 5 of page 1 is word 1 × 20 + 5 = 25.
    QTest::mouseClick(panel.emoticonButtons(1).value(5), Qt::LeftButton);
    EXPECT_EQ(chosen, QStringList{QStringLiteral("[e25]")});

    panel.pageScrollView()->setContentOffset(QPointF(2 * 375, 0));
    // Called by hand, since setting the offset is not a finished swipe. The page follows from the
    // offset: 750 / 375 = 2.
    panel.scrollViewDidEndDecelerating(panel.pageScrollView());
    EXPECT_EQ(panel.pageControl()->currentPage(), 2);

    // The application's own table pages the same way.
    EmotionPan real(QRect(0, 0, 375, 216));
    // Division rounded up: 41 words give 60 / 20 = 3 pages, 40 give 59 / 20 = 2.
    EXPECT_EQ(real.pageCount(), (EmoticonTextRun::emojiStringArray().size() + 19) / 20);
}

TEST_F(ChatInputTest, TheSwitchButtonsSwapPanelsAndComeBackToTheKeyboard)
{
    QTest::mouseClick(bar->emotionButton(), Qt::LeftButton);
    EXPECT_TRUE(bar->emotionButton()->isSelected());
    // The panel is 216 high, so its top is at 451 and the bar, 44 high, starts at 407. The two
    // touch without a gap.
    EXPECT_EQ(bar->geometry(), QRect(0, 667 - 216 - 44, 375, 44)) << "raised by the panel";
    ASSERT_NE(bar->emotionPan(), nullptr);
    EXPECT_EQ(bar->emotionPan()->geometry(), QRect(0, 667 - 216, 375, 216)) << "directly under the bar";
    testing_support::renderToPng(*window, QStringLiteral("Chat/EmotionPan"));

    // The attachment button is clicked while the emoticon panel is open. The bar must deselect the
    // other button itself, and the new panel takes the same rectangle.
    QTest::mouseClick(bar->attachmentButton(), Qt::LeftButton);
    EXPECT_TRUE(bar->attachmentButton()->isSelected());
    EXPECT_FALSE(bar->emotionButton()->isSelected()) << "the panels swap";
    ASSERT_NE(bar->multiMediaPan(), nullptr);
    EXPECT_EQ(bar->multiMediaPan()->geometry(), QRect(0, 667 - 216, 375, 216));
    EXPECT_EQ(bar->multiMediaPan()->btnArray().size(), 4) << "no leader command outside a team";
    testing_support::renderToPng(*window, QStringLiteral("Chat/MultiMediaPanScrollView"));

    // The button is already selected, so this click closes its panel and gives the focus back to
    // the text view.
    QTest::mouseClick(bar->attachmentButton(), Qt::LeftButton);
    EXPECT_FALSE(bar->attachmentButton()->isSelected());
    EXPECT_TRUE(bar->textView()->hasFocus()) << "a second tap goes back to the keyboard";

    // Brings the bar down from its raised place, so that voice mode is entered from the resting
    // state.
    bar->resetToBottom();
    EXPECT_EQ(bar->geometry(), QRect(0, 667 - 44, 375, 44));
    EXPECT_TRUE(bar->hasResetToButtom());

    // Voice mode: the hold-to-talk button in place of the text view.
    QTest::mouseClick(bar->voiceButton(), Qt::LeftButton);
    EXPECT_TRUE(bar->isVoiceMode());
    EXPECT_FALSE(bar->textView()->isVisible());
    ASSERT_NE(bar->voiceRecordButton(), nullptr);
    EXPECT_EQ(bar->voiceRecordButton()->height(), 31);
    EXPECT_EQ(bar->voiceRecordButton()->currentTitle(), QStringLiteral("按住 说话"));
    testing_support::renderToPng(*window, QStringLiteral("Chat/InputControl-voice"));
    // The same button leaves voice mode again, and the text view reappears.
    QTest::mouseClick(bar->voiceButton(), Qt::LeftButton);
    EXPECT_FALSE(bar->isVoiceMode());
    EXPECT_TRUE(bar->textView()->isVisible());
}

TEST_F(ChatInputTest, TheKeyboardLiftsTheBarAndNeverPushesItBelowTheEdge)
{
    // The note is posted directly, so no real keyboard is needed. The first rectangle stays empty:
    // the bar's place has to follow from the end frame, and the duration is handed on to the owner
    // with the move.
    auto show = [](const QRectF &end) {
        platform::NotificationCenter::defaultCenter().post(platform::KeyboardWillShowNote{{QRectF(), end, 0.25}});
    };
    auto hide = [](const QRectF &end) {
        platform::NotificationCenter::defaultCenter().post(platform::KeyboardWillHideNote{{QRectF(), end, 0.25}});
    };
    show(QRectF(0, 667 - 216, 375, 216));
    EXPECT_EQ(bar->y(), 667 - 216 - 44);
    ASSERT_FALSE(owner.moves.isEmpty());
    EXPECT_DOUBLE_EQ(owner.moves.last().duration, 0.25);
    // Taken literally, an end frame at y 900 would put the bar at 856, out of sight. It is limited
    // to the screen height, which gives 667 − 44 = 623.
    hide(QRectF(0, 900, 375, 216));
    EXPECT_EQ(bar->y(), 667 - 44) << "a keyboard below the screen counts as its bottom";

    // Parked out of sight: shown only while the keyboard is up.
    bar->setResetGapToButtom(-44);
    show(QRectF(0, 667 - 216, 375, 216));
    // The gap of −44 moves the resting place down by the bar's own height, to y 667 and out of
    // view. It must not count while the keyboard is up, so the bar stands at 407 as before.
    EXPECT_EQ(bar->y(), 667 - 216 - 44);
    hide(QRectF(0, 667, 375, 216));
    EXPECT_EQ(bar->y(), 667);
}

TEST_F(ChatInputTest, TheMediaPanelReportsItsItemsAndThePickersHandOnAtMostSixPictures)
{
    // Type 0 has four items. Types 1 and 2 add a fifth and differ in its picture, grey for 1.
    struct Case { unsigned type; int count; QString fifth; };
    for (const Case &c : {Case{0, 4, {}}, Case{1, 5, QStringLiteral("send_media_5_gray")}, Case{2, 5, QStringLiteral("send_media_5")}}) {
        const QList<MultiMediaPanScrollView::ItemInfo> items = MultiMediaPanScrollView::itemsForType(c.type);
        ASSERT_EQ(items.size(), c.count);
        EXPECT_EQ(items[0].title, QStringLiteral("图片"));
        EXPECT_EQ(items[3].title, QStringLiteral("兴趣点"));
        if (c.count == 5) {
            EXPECT_EQ(items[4].image, c.fifth);
        }
    }
    MultiMediaPanScrollView panel(QRect(0, 0, 375, 216), MultiMediaPanScrollView::TeamMember);
    // A column is 375 / 4 = 93.75 wide and a button 55, so the button sits 19.375 in from its
    // column's edge. For the second column that is 113.125, cut to 113.
    EXPECT_EQ(panel.btnArray()[1]->geometry(), QRect(int((93.75 - 55) / 2 + 93.75), 20, 55, 55));
    EXPECT_EQ(panel.btnArray()[4]->y(), 95 + 20) << "four columns, the fifth on the next row";
    EXPECT_EQ(panel.lbArray()[3]->text(), QStringLiteral("兴趣点"));
    QList<int> clicked;
    QObject::connect(&panel, &MultiMediaPanScrollView::clickBtn, [&](int item) { clicked.append(item); });
    QTest::mousePress(panel.btnArray()[3], Qt::LeftButton);
    // The button at index 3 reports 4: items are numbered from 1, while btnArray() counts from 0.
    // The check stands between press and release to show that the press alone is enough.
    EXPECT_EQ(clicked, QList<int>{4}) << "reported on touch down";
    QTest::mouseRelease(panel.btnArray()[3], Qt::LeftButton);

    // Seven pictures from the picker: six go on, the seventh file is removed.
    QStringList written;
    for (int i = 0; i < 7; ++i) {
        // Real files are needed, because the test later looks whether the surplus one was deleted.
        written.append(path(QStringLiteral("pick%1.jpg").arg(i)));
        QFile file(written.last());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("jpeg");
    }
    QList<quint32> limits;
    MediaRoutes::shared().pickImages.install([&](platform::ViewController *, const MediaRoutes::ImagePickRequest &request,
                                               std::function<void(const QStringList &)> done) {
        limits.append(request.countLimit);
        done(written);
    });
    QTest::mouseClick(bar->attachmentButton(), Qt::LeftButton);
    QTest::mousePress(bar->multiMediaPan()->btnArray()[0], Qt::LeftButton);
    // The bar asks for six at most, but the picker returned seven here. The limit therefore has to
    // be applied again to the answer, not just requested.
    EXPECT_EQ(limits, QList<quint32>{6});
    ASSERT_EQ(owner.pictures.size(), 1);
    EXPECT_EQ(owner.pictures.first(), written.mid(0, 6));
    EXPECT_FALSE(QFile::exists(written.last()));

    // The position: the bar goes down, then the picked place is handed on.
    const platform::LocationCoordinate2D peak{30.25, 103.5};
    // Shared by both position routes. They differ in whether a starting coordinate is passed, and
    // the test holds whichever of the two the bar takes.
    auto picker = [&](platform::ViewController *, const QString &title, std::function<void(const platform::LocationCoordinate2D &)> picked) {
        EXPECT_EQ(title, QStringLiteral("位置"));
        picked(peak);
    };
    NavigationRoutes::shared().pickPosition.install([&](platform::ViewController *from, const QString &title, const QString &,
                                                 std::function<void(const platform::LocationCoordinate2D &)> picked) {
        picker(from, title, std::move(picked));
    });
    NavigationRoutes::shared().pickPositionAt.install([&](platform::ViewController *from, const platform::LocationCoordinate2D &,
                                                   const QString &title, const QString &,
                                                   std::function<void(const platform::LocationCoordinate2D &)> picked) {
        picker(from, title, std::move(picked));
    });
    QTest::mousePress(bar->multiMediaPan()->btnArray()[1], Qt::LeftButton);
    // The bar is back at its resting place, 623, although the panel was open when the item was
    // pressed.
    EXPECT_EQ(bar->y(), 667 - 44);
    ASSERT_EQ(owner.positions.size(), 1);
    EXPECT_DOUBLE_EQ(owner.positions.first().latitude, 30.25);

    // One interest point tapped in the single-choice list.
    auto spring = std::make_shared<InterestPointData>();
    QList<bool> multiple;
    PointsRoutes::shared().choosePoints.install([&](platform::ViewController *, const PointChoiceRequest &request,
                                                 std::function<void(const std::optional<InterestPointList> &)> chosen) {
        multiple.append(request.multiple);
        chosen(InterestPointList{spring});
    });
    QTest::mousePress(bar->multiMediaPan()->btnArray()[3], Qt::LeftButton);
    // The request must ask for a single choice, even though the answer comes as a list.
    EXPECT_EQ(multiple, QList<bool>{false});
    ASSERT_EQ(owner.points.size(), 1);
    EXPECT_EQ(owner.points.first(), InterestPointList{spring});
}

// Hold-to-talk with the microphone fed from a tone and the clock frozen.
class ChatHoldToTalkTest : public ChatInputTest
{
protected:
    // Voice mode has to be entered before the button is fetched, because the click on the voice
    // button brings the hold-to-talk button up in place of the text view.
    void SetUp() override
    {
        ChatInputTest::SetUp();
        QTest::mouseClick(bar->voiceButton(), Qt::LeftButton);
        button = bar->voiceRecordButton();
        ASSERT_NE(button, nullptr);
        // The touch helpers are given the window, so the centre is mapped into its coordinates.
        // The outside point lies 200 points higher, far beyond a button 31 points high.
        centre = button->mapTo(window.get(), button->rect().center());
        outside = centre - QPoint(0, 200);
    }
    void hold() { ui_testing::press(window.get(), centre); }
    void dragTo(const QPoint &point) { ui_testing::move(window.get(), point); }
    // settle() runs after the release, so that callers can check the outcome at once.
    void lift(const QPoint &point) { ui_testing::release(window.get(), point); settle(); }

    VoiceRecordButton *button = nullptr;
    QPoint centre;
    QPoint outside;
};

TEST_F(ChatHoldToTalkTest, ReleasingInsideSendsTheTakeEvenAfterDraggingOutAndBack)
{
    // The three stretches add up to 1.0 + 0.5 + 1.0 = 2.5 seconds. The half second spent outside
    // counts too: leaving the button shows the hint but does not stop the recording. What decides
    // is where the finger is lifted.
    hold();
    EXPECT_EQ(button->currentTitle(), QStringLiteral("松开 发送"));
    pass(1.0);
    dragTo(outside);
    pass(0.5);
    ASSERT_NE(button->voiceRecorder()->voiceHud(), nullptr);
    EXPECT_TRUE(button->voiceRecorder()->voiceHud()->showCancelMsgView()->isVisible()) << "the cancel hint";
    testing_support::renderToPng(*window, QStringLiteral("Chat/VoiceRecordButton-cancel"));
    dragTo(centre);
    EXPECT_FALSE(button->voiceRecorder()->voiceHud()->showCancelMsgView()->isVisible());
    pass(1.0);
    lift(centre);
    ASSERT_EQ(owner.voices.size(), 1);
    EXPECT_NEAR(owner.voices.first().second, 2.5, 0.06);
    EXPECT_TRUE(QFile::exists(owner.voices.first().first));
    EXPECT_EQ(button->currentTitle(), QStringLiteral("按住 说话"));

    // A second take reuses the same recorder.
    LCVoiceRecorder *first = button->voiceRecorder();
    hold();
    pass(1.5);
    lift(centre);
    // The same pointer as before: the recorder is kept between takes, so nothing of the first take
    // may disturb the second.
    EXPECT_EQ(button->voiceRecorder(), first);
    EXPECT_EQ(owner.voices.size(), 2);
}

TEST_F(ChatHoldToTalkTest, ReleasingOutsideCancelsAndAShortTakeIsRefused)
{
    // Two seconds would be long enough to send, so the missing message can only come from the
    // place of the release. No sound file may be left behind either.
    hold();
    pass(2.0);
    dragTo(outside);
    lift(outside);
    EXPECT_TRUE(owner.voices.isEmpty()) << "lifted outside: cancelled";
    EXPECT_TRUE(filesIn(gGeneratedFileDirectory(), QStringLiteral("*.amr")).isEmpty());

    // Now the place is right and the time too short. Unlike a cancelled take, this one has to tell
    // the user why nothing was sent.
    hold();
    pass(0.5);
    lift(centre);
    EXPECT_TRUE(owner.voices.isEmpty()) << "shorter than a second";
    EXPECT_TRUE(filesIn(gGeneratedFileDirectory(), QStringLiteral("*.amr")).isEmpty()) << "and its file is gone";
    platform::AlertController *alert = shownAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), QStringLiteral("提醒"));
    EXPECT_EQ(alert->message(), QStringLiteral("录音时间过短"));
}

TEST_F(ChatHoldToTalkTest, TheLongestTakeEndsByItselfAtTwoMinutes)
{
    feedTone(440, 125000);
    hold();
    // One second past the limit. The take must be delivered with a length of 120, not 121, and
    // before the finger is lifted.
    pass(121);
    ASSERT_EQ(owner.voices.size(), 1) << "delivered without lifting the finger";
    EXPECT_NEAR(owner.voices.first().second, 120, 0.06);
    // The release still reaches the button after the take has ended, and must not deliver it a
    // second time.
    lift(centre);
    EXPECT_EQ(owner.voices.size(), 1) << "lifting afterwards sends nothing more";
}

TEST_F(ChatInputTest, PictureOfTheBarWithAMention)
{
    bar->setPlaceHolder(QStringLiteral("说点什么吧"));
    testing_support::renderToPng(*window, QStringLiteral("Chat/InputControl-empty"));
    // Checked before the mention goes in, since the mention is text like any other and makes the
    // placeholder vanish.
    EXPECT_TRUE(bar->textView()->showsPlaceHolder());
    bar->setAtUser(user(1001, QStringLiteral("阿山")));
    // The emoticon is typed as its token, one character after another.
    type(QStringLiteral("明天七点在垭口集合") + EmoticonTextRun::emojiStringArray().value(0));
    EXPECT_FALSE(bar->textView()->showsPlaceHolder());
    testing_support::renderToPng(*window, QStringLiteral("Chat/InputControl"));
}

// Needs neither the bar nor its window, so it runs without the fixture, on a view of its own.
TEST(ChatInputTextView, LongPlaceholdersAreCutToOneLine)
{
    ZBMessageTextView view;
    const QString forty = QStringLiteral("  这是一段很长很长的提示文字用来测试截断效果是否符合一行的要求并且还要更长一点  ").left(40);
    ASSERT_EQ(forty.size(), 40);
    view.setPlaceHolder(forty);
    // The cut comes before the trimming. The first 25 characters include the two leading blanks,
    // so 23 remain and the dots make 26. A short placeholder is left as it is.
    EXPECT_EQ(view.placeHolder(), forty.left(25).trimmed() + QStringLiteral("..."));
    view.setPlaceHolder(QStringLiteral("短"));
    EXPECT_EQ(view.placeHolder(), QStringLiteral("短"));
}
