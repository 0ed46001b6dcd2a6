/*
 * Tests the two form rows that take text, the multi-line text area and the titled input field, as
 * cells placed straight in the test window. The text area tests follow its limit through typing,
 * input method commits, pastes and compositions: a full row refuses growth, while text that has
 * landed over the limit is cut on a later turn of the event loop. That is why several tests look
 * once before and once after processEvents(). The input row test uses a recording delegate to show
 * which row reports what, and then checks tap areas and layout.
 */
#include "Controls/Style/ControlsTest.h"
#include "Platform/UI/UiTestSupport.h"
#include "Controls/Editors/Typing.h"

#include "Controls/Buttons/TouchButton.h"
#include "Controls/Editors/EditableLineEdit.h"
#include "Controls/Editors/ExtensionTextView.h"
#include "Controls/Forms/InputCell.h"
#include "Controls/Forms/TextViewCell.h"
#include "support/TestUtilities.h"

#include <QLabel>
#include <QTextCursor>

namespace {

// One emoji that takes two UTF-16 units, the unit in which QString sizes and the limits are
// counted.
const QString kFace = QString::fromUtf8("\xF0\x9F\x98\x80");

class InputRowsTest : public ControlsTest
{
protected:
    // A text area row of 355 × 120 in the window, focused, holding text.
    TextViewCell *textArea(quint64 maxCount, const QString &text = {})
    {
        // The window is the parent and so deletes the cell; tests must not.
        auto *cell = new TextViewCell(platform::TableViewCell::Style::Default, QStringLiteral("cellIdentifier"),
                                      window.get());
        cell->setGeometry(10, 84, 355, 120);
        cell->setMaxCount(maxCount);
        cell->show();
        cell->textView()->setText(text);
        cell->textView()->setFocus();
        return cell;
    }
};

// Stores the sending cell with each report, so a test with two rows can tell which of them spoke.
struct RecordingInputDelegate : InputCellDelegate
{
    void didUpdateText(InputCell *cell, const QString &text) override { updates.append({cell, text}); }
    void didSelectedWithTextField(InputCell *cell, EditableLineEdit *) override { began.append(cell); }
    void didAccessoryButtonClick(InputCell *cell, TouchButton *) override { buttons.append(cell); }
    QList<QPair<InputCell *, QString>> updates;
    QList<InputCell *> began;
    QList<InputCell *> buttons;
};

} // namespace

TEST_F(InputRowsTest, FullTextAreaRefusesGrowthButTakesDeletionAndEqualReplacement)
{
    TextViewCell *cell = textArea(10, QStringLiteral("0123456789"));
    ExtensionTextView *view = cell->textView();
    // The counter gives the room left: ten characters against a limit of ten leave 0.
    EXPECT_EQ(cell->numberLabel()->text(), QStringLiteral("0"));

    typing::type(view, QStringLiteral("a"));
    EXPECT_EQ(view->toPlainText(), QStringLiteral("0123456789")) << "a typed character is refused";
    typing::commit(view, QStringLiteral("中"));
    EXPECT_EQ(view->toPlainText(), QStringLiteral("0123456789")) << "so is an input method's commit";

    typing::backspace(view);
    EXPECT_EQ(view->toPlainText(), QStringLiteral("012345678")) << "deleting is accepted";
    EXPECT_EQ(cell->numberLabel()->text(), QStringLiteral("1"));
    // Fills the text up to ten again, so the replacement below is tried on a full row.
    typing::type(view, QStringLiteral("9"));

    QTextCursor cursor = view->textCursor();
    cursor.setPosition(0);
    // KeepAnchor turns the move into a selection of the first character. Typing over it takes one
    // out and puts one in, so the length stays at ten.
    cursor.setPosition(1, QTextCursor::KeepAnchor);
    view->setTextCursor(cursor);
    typing::type(view, QStringLiteral("x"));
    EXPECT_EQ(view->toPlainText(), QStringLiteral("x123456789")) << "replacing one character by one is accepted";
}

TEST_F(InputRowsTest, PasteOverTheLimitLandsThenIsCutOnTheNextTurn)
{
    TextViewCell *cell = textArea(10);
    typing::paste(cell->textView(), QStringLiteral("abcdefghijklmno"));
    EXPECT_EQ(cell->textView()->toPlainText().size(), 15) << "the paste lands first";
    // The cut waits for the event loop: 15 characters until here, the first ten of them
    // afterwards.
    QApplication::processEvents();
    EXPECT_EQ(cell->textView()->toPlainText(), QStringLiteral("abcdefghij"));
    EXPECT_EQ(cell->numberLabel()->text(), QStringLiteral("0"));
    testing_support::renderToPng(*window, QStringLiteral("Forms/TextViewCell-full"));
}

TEST_F(InputRowsTest, CutOfAPasteKeepsAJoinedEmojiWhole)
{
    TextViewCell *cell = textArea(10);
    // Three emoji of two units each with two joiners of one unit between them: 8 units that show
    // as one picture. With abcd that makes 12, and a plain cut at 10 would leave a part of the
    // picture, so all 8 go and the counter reads 6.
    const QString family = QString::fromUtf8("\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7");
    typing::paste(cell->textView(), QStringLiteral("abcd") + family);
    QApplication::processEvents();
    EXPECT_EQ(cell->textView()->toPlainText(), QStringLiteral("abcd")) << "no broken emoji is left at the end";
    EXPECT_EQ(cell->numberLabel()->text(), QStringLiteral("6"));
}

TEST_F(InputRowsTest, CompositionCountsButIsNotCutUntilItEnds)
{
    TextViewCell *cell = textArea(5, QStringLiteral("abc"));
    ExtensionTextView *view = cell->textView();
    typing::compose(view, QStringLiteral("zhong"));
    QApplication::processEvents();
    EXPECT_TRUE(view->hasMarkedText());
    EXPECT_EQ(view->markedText(), QStringLiteral("zhong"));
    // Three characters plus five being composed make eight against a limit of five; the counter
    // stops at 0 instead of showing -3.
    EXPECT_EQ(cell->numberLabel()->text(), QStringLiteral("0")) << "the composition counts while it lasts";
    // The composed text is not yet part of the document, so toPlainText() leaves it out.
    EXPECT_EQ(view->toPlainText(), QStringLiteral("abc")) << "nothing is cut while composing";
    testing_support::renderToPng(*window, QStringLiteral("Forms/TextViewCell-composing"));

    // The commit takes the place of the composition: 3 + 2 = 5 fits exactly, so nothing is cut.
    typing::commit(view, QStringLiteral("中文"));
    QApplication::processEvents();
    EXPECT_FALSE(view->hasMarkedText());
    EXPECT_EQ(view->toPlainText(), QStringLiteral("abc中文"));
    EXPECT_EQ(cell->numberLabel()->text(), QStringLiteral("0"));

    // A commit that goes past the limit on a text below it lands, then is cut once it has ended.
    view->setText(QStringLiteral("abcd"));
    // Four characters plus two plus an emoji of two units make 8. The cut to five keeps abcd and
    // the first committed character.
    typing::compose(view, QStringLiteral("wen"));
    typing::commit(view, QStringLiteral("文字") + kFace);
    EXPECT_EQ(view->toPlainText().size(), 8);
    QApplication::processEvents();
    EXPECT_EQ(view->toPlainText(), QStringLiteral("abcd文"));
}

TEST_F(InputRowsTest, TextAreaWithoutLimitHasNoCounterAndTakesEverything)
{
    // A limit of 0 stands for no limit, not for a row that takes nothing.
    TextViewCell *cell = textArea(0);
    EXPECT_FALSE(cell->numberLabel()->isVisible());
    const QString longText(300, QLatin1Char('y'));
    typing::paste(cell->textView(), longText);
    typing::type(cell->textView(), QStringLiteral("z"));
    QApplication::processEvents();
    EXPECT_EQ(cell->textView()->toPlainText(), longText + QStringLiteral("z"));
    // The row's 355 × 120 less 10 on either side and 5 above and below gives 335 × 110.
    EXPECT_EQ(cell->textView()->geometry(), QRect(10, 5, 335, 110));
}

TEST_F(InputRowsTest, EachFormFieldReportsOnlyItsOwnTyping)
{
    ASSERT_TRUE(typing::activate(window.get()));
    RecordingInputDelegate delegate;
    auto name = std::make_shared<NSInputObject>();
    name->title = QStringLiteral("姓名");
    name->placeHolder = QStringLiteral("请输入姓名");
    auto phone = std::make_shared<NSInputObject>();
    phone->title = QStringLiteral("电话");
    phone->text = QStringLiteral("138");
    // The number must reach the field as an input hint, which is checked below as dialable
    // characters only.
    phone->keyboardType = 5;
    phone->showAccessoryButton = true;
    phone->accessoryImageName = QStringLiteral("icon_sun");

    // Both cells are locals with the window as parent. They are destroyed at the end of the body,
    // ahead of the models and the delegate declared before them, and leave the window's children
    // by themselves.
    InputCell first(platform::TableViewCell::Style::Default, QStringLiteral("input"), window.get());
    InputCell second(platform::TableViewCell::Style::Default, QStringLiteral("input"), window.get());
    first.setGeometry(0, 64, 375, 44);
    second.setGeometry(0, 108, 375, 44);
    first.setInputObject(name);
    second.setInputObject(phone);
    first.setDelegate(&delegate);
    second.setDelegate(&delegate);
    first.show();
    second.show();
    EXPECT_TRUE(delegate.updates.isEmpty()) << "a model's text set in code is not typing";
    EXPECT_EQ(second.textField()->text(), QStringLiteral("138"));
    EXPECT_EQ(second.textField()->inputMethodHints(), Qt::ImhDialableCharactersOnly);
    EXPECT_EQ(first.textField()->placeholderText(), QStringLiteral("请输入姓名"));

    second.textField()->setFocus(Qt::MouseFocusReason); // as a tap on the field gives it
    ASSERT_EQ(delegate.began.size(), 1);
    EXPECT_EQ(delegate.began.first(), &second);
    typing::type(second.textField(), QStringLiteral("00"));
    // Two key presses give two reports, for 1380 and then 13800.
    ASSERT_EQ(delegate.updates.size(), 2) << "one report per change, from the field's own row only";
    EXPECT_EQ(delegate.updates.last().first, &second);
    EXPECT_EQ(delegate.updates.last().second, QStringLiteral("13800"));

    first.textField()->setFocus();
    typing::commit(first.textField(), QStringLiteral("张三"));
    // A commit of two characters is one change and adds one report, bringing the total to three.
    ASSERT_EQ(delegate.updates.size(), 3);
    EXPECT_EQ(delegate.updates.last().first, &first);
    EXPECT_EQ(delegate.updates.last().second, QStringLiteral("张三"));
    // Taking the typed text over into the model is left to whoever receives the delegate's
    // reports.
    EXPECT_EQ(name->text, QString()) << "the cell never writes the model";

    // The small button also takes taps in the row's height above it and in the margin to its right.
    TouchButton *button = second.accessoryButton();
    // Half the height the button leaves free in the 44-point row; a button 24 high would get 10
    // above and 10 below.
    const double vertical = (44 - button->height()) / 2.0;
    EXPECT_EQ(button->touchInset(), (KRButton::EdgeInsets{vertical, 10, vertical, 15}));
    // Aims one point below the row's top edge, which is above the button itself. The next tap
    // lands 12 points past its right edge, inside the inset of 15.
    ui_testing::tap(window.get(), button->mapTo(window.get(), QPointF(button->width() / 2.0, 1 - vertical)));
    ui_testing::tap(window.get(), button->mapTo(window.get(), QPointF(button->width() + 12, button->height() / 2.0)));
    ASSERT_EQ(delegate.buttons.size(), 2);
    EXPECT_EQ(delegate.buttons.first(), &second);
    testing_support::renderToPng(*window, QStringLiteral("Forms/InputCell-two-fields"));

    // Layout: the field starts 5 points right of the name; with no button it ends 15 points in.
    EXPECT_EQ(first.textField()->x(), first.nameLabel()->geometry().right() + 1 + 5);
    // QRect::right() is the last column inside the rectangle, so 1 is added to get the true edge.
    EXPECT_EQ(first.textField()->geometry().right() + 1, 375 - 15);
    EXPECT_FALSE(first.accessoryButton()->isVisible());
    EXPECT_EQ(second.textField()->geometry().right() + 1, second.accessoryButton()->x() - 5);
    EXPECT_EQ(second.accessoryButton()->geometry().right() + 1, 375 - 20);
    first.setDelegate(nullptr);
    second.setDelegate(nullptr);
}
