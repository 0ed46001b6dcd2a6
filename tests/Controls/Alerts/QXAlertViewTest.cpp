/*
 * Checks a family of alerts that share one notion of the current alert: a plain one, one with a
 * text box and a length limit, and one with a list of options. The tests call the same entry
 * points the controls use, such as the text view's change check and the table's row selection, and
 * also send real key events, input method commits and keyboard notifications. Layout is read after
 * show. Alerts are closed by dismiss, by a button or by choosing a row, and the tests never delete
 * them.
 */
#include "Controls/Alerts/QXAlertView.h"

#include "Controls/Editors/Typing.h"
#include "Controls/Style/ControlsTest.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Keyboard.h"
#include "support/TestUtilities.h"

#include <QLabel>
#include <QPushButton>

class QXAlertViewTest : public ControlsTest
{
};

TEST_F(QXAlertViewTest, CounterAndLimitCountUtf16Units)
{
    auto *alert = new QXMultilineAlertView(QStringLiteral("添加标注"), QString(), QStringLiteral("取消"),
                                           QStringLiteral("确定"));
    alert->setLengthLimit(10);
    alert->show();
    EXPECT_EQ(alert->countLabel()->text(), QStringLiteral("0/10"));
    alert->textView()->setPlainText(QStringLiteral("八个字的中文名字"));
    EXPECT_EQ(alert->countLabel()->text(), QStringLiteral("8/10"));
    // The check works on the length the text would have: 8 - 0 + 2 = 10 just fits the limit, while
    // three more units would make 11.
    EXPECT_TRUE(alert->textViewShouldChangeTextInRange(8, 0, QStringLiteral("ab")));
    EXPECT_FALSE(alert->textViewShouldChangeTextInRange(8, 0, QStringLiteral("abc"))) << "a paste over is refused whole";
    EXPECT_FALSE(alert->textViewShouldChangeTextInRange(8, 0, QStringLiteral("😀😀a"))) << "an emoji counts 2";
    // The replaced range is subtracted first: 8 - 2 + 4 = 10.
    EXPECT_TRUE(alert->textViewShouldChangeTextInRange(6, 2, QStringLiteral("四个字符"))) << "replacing frees room";
    testing_support::renderToPng(*window, QStringLiteral("controls_multiline_alert"));

    // Typed keys go through the same rule.
    alert->textView()->setFocus();
    alert->textView()->moveCursor(QTextCursor::End);
    // The same event is sent three times to a box holding 8 units. The first two presses bring it
    // to 10 and the third is refused, so the text stays at 10.
    QKeyEvent a(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QCoreApplication::sendEvent(alert->textView(), &a);
    QCoreApplication::sendEvent(alert->textView(), &a);
    QCoreApplication::sendEvent(alert->textView(), &a);
    EXPECT_EQ(alert->textView()->toPlainText().length(), 10);
    EXPECT_EQ(alert->countLabel()->text(), QStringLiteral("10/10"));

    EXPECT_FALSE(alert->textViewShouldChangeTextInRange(0, 0, QStringLiteral("\n"))) << "single line: return closes";
    alert->setAllowMultipleLine(true);
    // A limit of 0 means no limit: 500 more units are accepted on top of the 10 present, and the
    // counter goes blank.
    alert->setLengthLimit(0);
    EXPECT_TRUE(alert->textViewShouldChangeTextInRange(0, 0, QStringLiteral("\n")));
    EXPECT_TRUE(alert->textViewShouldChangeTextInRange(0, 0, QString(500, u'x')));
    EXPECT_TRUE(alert->countLabel()->text().isEmpty());
    alert->dismiss();
}

// Pinyin and every other input method hand the text over as a commit, not as key presses: the
// commit is held to the same limit, refused whole when it would pass it, and its composition
// goes with it.
TEST_F(QXAlertViewTest, InputMethodCommitsKeepTheLimit)
{
    struct Case
    {
        const char *name;
        QString composing; // shown before the commit, not yet text
        int selected;      // units selected at the end before the commit
        QString commit;
        QString expected;
    };
    const QString start = QStringLiteral("北京市朝阳区望京街道阜通东大街六号院"); // 18 units
    ASSERT_EQ(start.size(), 18);
    // The limit is 20 and the box starts with 18 units. Two more fit, three would make 21, and
    // replacing two with four gives 18 - 2 + 4 = 20. The two emoji would fit if counted once each,
    // but as surrogate pairs they make 22. The return would also fit, at 19, so its refusal comes
    // from the single-line rule and not from the limit.
    const QList<Case> cases = {
        {"fits", QStringLiteral("nihao"), 0, QStringLiteral("你好"), start + QStringLiteral("你好")},
        {"one over: refused whole", QStringLiteral("nihaoshijie"), 0, QStringLiteral("你好世"), start},
        {"a selection frees room", QString(), 2, QStringLiteral("南门北侧"), start.left(16) + QStringLiteral("南门北侧")},
        {"emoji count two each", QString(), 0, QStringLiteral("😀😀"), start},
        {"return in a single-line box", QString(), 0, QStringLiteral("\n"), start},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto *alert = new QXMultilineAlertView(QStringLiteral("闹钟名称"), QString(), QStringLiteral("取消"),
                                               QStringLiteral("确定"));
        alert->setLengthLimit(20);
        alert->show();
        LimitedTextView *box = alert->textView();
        // Qt gives keyboard focus only within an active window, so the window is activated before
        // the box asks for focus.
        ASSERT_TRUE(typing::activate(window.get()));
        box->setFocus();
        box->setText(start);
        if (c.selected > 0) {
            QTextCursor cursor = box->textCursor();
            // Moving left selects the last units only because setText leaves the cursor at the
            // end; from the start there would be nothing to select.
            cursor.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, c.selected);
            box->setTextCursor(cursor);
        }
        if (!c.composing.isEmpty()) {
            typing::compose(box, c.composing);
            EXPECT_EQ(box->markedText(), c.composing);
            EXPECT_EQ(alert->countLabel()->text(), QStringLiteral("18/20")) << "a composition is not text yet";
        }
        // The commit ends the composition whether or not it is accepted, so the marked text must
        // be gone in the refused cases too.
        typing::commit(box, c.commit);
        EXPECT_EQ(box->toPlainText(), c.expected);
        EXPECT_FALSE(box->hasMarkedText());
        EXPECT_EQ(alert->countLabel()->text(), QStringLiteral("%1/20").arg(c.expected.size()));
        if (QByteArray(c.name) == "fits")
            testing_support::renderToPng(*window, QStringLiteral("Alerts/QXMultilineAlertView-committed"));
        alert->dismiss();
    }
}

TEST_F(QXAlertViewTest, OneCurrentAlertAndTheSecondDims)
{
    auto *first = new QXAlertView(QStringLiteral("提示"), QStringLiteral("确定删除这条轨迹吗？"), QStringLiteral("取消"),
                                  QStringLiteral("确定"));
    first->setDimBackgroundWhenShowInWindow(false);
    first->show();
    EXPECT_EQ(QXAlertView::currentAlert(), first);
    testing_support::renderToPng(*window, QStringLiteral("controls_styled_alert"));
    auto *second = new QXAlertView(QStringLiteral("二"), QStringLiteral("m"), QStringLiteral("取消"), QString());
    // Asks for no dimming, as the first alert did, but show overrides the setting because another
    // alert is already up.
    second->setDimBackgroundWhenShowInWindow(false);
    second->show();
    EXPECT_TRUE(second->dimBackgroundWhenShowInWindow()) << "shown over another: dims";
    EXPECT_EQ(QXAlertView::currentAlert(), second);
    // Closing an alert clears the current one only if it is that alert, so closing them out of
    // order does not lose the newer.
    first->dismiss();
    EXPECT_EQ(QXAlertView::currentAlert(), second) << "the older one leaves the newer current";
    bool confirmed = false;
    // The action is set on the other button, so a click on cancel must close the alert without
    // running it.
    second->setOtherButtonAction([&confirmed](AlertView *) { confirmed = true; });
    second->cancelButton()->click();
    EXPECT_FALSE(confirmed);
    EXPECT_EQ(QXAlertView::currentAlert(), nullptr);
}

// The background's green band is the title's place: an untitled alert's message is written
// below it, on white, where a one-line title would have put it.
TEST_F(QXAlertViewTest, AnUntitledAlertKeepsItsMessageOffTheTitleBand)
{
    const QString message = QStringLiteral("您记录的轨迹/运动尚未结束，是否继续记录？");
    auto *titled = new QXAlertView(QStringLiteral("提示"), message, QStringLiteral("继续"), QStringLiteral("结束并保存"));
    auto *untitled = new QXAlertView(QString(), message, QStringLiteral("继续"), QStringLiteral("结束并保存"));
    // Both alerts use the same message and buttons and are shown before measuring, so the
    // difference between them is down to the title alone.
    titled->show();
    untitled->show();
    EXPECT_GE(untitled->messageLabel()->geometry().top(), 34) << "below the band";
    EXPECT_EQ(untitled->messageLabel()->height(), titled->messageLabel()->height());
    EXPECT_LE(untitled->messageLabel()->geometry().bottom(), untitled->cancelButton()->geometry().top())
        << "the whole message above the buttons";
    EXPECT_NEAR(untitled->customFrame().height(), titled->customFrame().height(), 8) << "about as tall as a titled one";
    // The titled alert goes first, so the picture holds only the untitled one.
    titled->dismiss();
    testing_support::renderToPng(*window, QStringLiteral("controls_untitled_alert"));
    untitled->dismiss();
}

TEST_F(QXAlertViewTest, MovesAboveTheKeyboard)
{
    auto *alert = new QXAlertView(QStringLiteral("提示"), QStringLiteral("m"), QStringLiteral("取消"),
                                  QStringLiteral("确定"));
    alert->show();
    // Taken before the keyboard appears; its height serves both expected positions, as the card
    // moves without being resized.
    const QRectF frame = alert->customFrame();
    platform::NotificationCenter::defaultCenter().post(
        platform::KeyboardWillShowNote{{QRectF(0, 667, 375, 216), QRectF(0, 451, 375, 216), 0.25}});
    // The card is centred in the 451 points left above the keyboard, so it rises by half the
    // keyboard's height, 108 points. The hide note swaps the two frames, and the card returns to
    // the middle of the full 667.
    EXPECT_DOUBLE_EQ(alert->customFrame().top(), (667 - 216 - frame.height()) / 2);
    platform::NotificationCenter::defaultCenter().post(
        platform::KeyboardWillHideNote{{QRectF(0, 451, 375, 216), QRectF(0, 667, 375, 216), 0.25}});
    EXPECT_DOUBLE_EQ(alert->customFrame().top(), (667 - frame.height()) / 2);
    alert->dismiss();
}

TEST_F(QXAlertViewTest, OptionListsChooseOneOrMany)
{
    QList<QXOptionPtr> options;
    for (int i = 0; i < 20; ++i)
        options.append(QXOption::optionWithTitle(QStringLiteral("选项 %1").arg(i)));
    auto *many = new QXOptionAlertView(QStringLiteral("类型"), QString(), QStringLiteral("取消"), QStringLiteral("确定"));
    many->setOptions(options.mid(0, 3));
    // Rows are 44 points tall: three give 132. The list stops growing at eight rows, 352 points,
    // and twenty options have to scroll.
    EXPECT_EQ(many->tableView()->height(), 132);
    many->setOptions(options);
    EXPECT_EQ(many->tableView()->height(), 352);

    many->setAllowMultipleSelect(true);
    many->setSelectedIndexes({1, 2});
    many->show();
    // The path is section 0, row 1. Row 1 was already chosen, so selecting it again removes it and
    // leaves 2.
    many->didSelectRowAtIndexPath(many->tableView(), {0, 1});
    EXPECT_EQ(many->selectedIndexes(), std::optional<QSet<int>>(QSet<int>{2})) << "a chosen row is unchosen";
    EXPECT_TRUE(many->isVisibleAlert()) << "multiple choice stays open";
    many->dismiss();

    auto *single = new QXOptionAlertView(QStringLiteral("类型"), QString(), QStringLiteral("取消"), QString());
    single->setOptions(options.mid(0, 4));
    single->setSelectedIndexes({0, 3});
    // Stays empty unless the action runs, so the later comparison proves both that it was called
    // and what was selected at that moment.
    std::optional<QSet<int>> seen;
    single->setOtherButtonAction([&seen](AlertView *alert) {
        seen = static_cast<QXOptionAlertView *>(alert)->selectedIndexes();
    });
    single->show();
    // With single choice the tapped row replaces the earlier selection of 0 and 3, runs the other
    // button's action and closes the alert. The alert is read again right afterwards, so the
    // object has to outlive its own closing.
    single->didSelectRowAtIndexPath(single->tableView(), {0, 2});
    EXPECT_EQ(seen, std::optional<QSet<int>>(QSet<int>{2}));
    EXPECT_FALSE(single->isVisibleAlert());
}
