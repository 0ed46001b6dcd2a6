/*
 * Exercises the text editing views on their own, without a screen or navigation around them:
 * limits and counters, placeholders, and the layout of a field between its title and unit. Each
 * test builds a view as a local child of the window, feeds it through the typing helpers or its
 * setters, and reads the labels and text back. The editors with a limit differ in timing: the team
 * editor first shows and reports the overlong text and cuts it on the next event turn, while the
 * other one cuts at once.
 */
#include "Controls/Style/ControlsTest.h"
#include "Controls/Editors/Typing.h"

#include "Controls/Editors/CusTextView.h"
#include "Controls/Editors/CustomTextFieldView.h"
#include "Controls/Editors/EditableTextView.h"
#include "Controls/Editors/ExtensionTextView.h"
#include "Controls/Editors/KRTextField.h"
#include "Controls/Editors/TeamTextEditView.h"
#include "support/TestUtilities.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>

namespace {

// Takes two UTF-16 units, so a cut by length can fall in its middle; the limits below are chosen
// to make that happen.
const QString kFace = QString::fromUtf8("\xF0\x9F\x98\x80");

// Keeps the reports in order, so the last entry is the text the delegate was told of most
// recently.
struct RecordingTeamDelegate : TeamTextEditViewDelegate
{
    void didChangeText(TeamTextEditView *, const QString &text) override { texts.append(text); }
    QStringList texts;
};

class TextEditorsTest : public ControlsTest
{
};

} // namespace

TEST_F(TextEditorsTest, TeamEditorShowsAnOverLongPasteThenCutsItToTheLimit)
{
    TeamTextEditView editor(window.get());
    editor.setGeometry(0, 64, 375, 200);
    editor.setPlaceholder(QStringLiteral("加入理由"));
    editor.show();
    RecordingTeamDelegate delegate;
    editor.setDelegate(&delegate);
    EXPECT_EQ(editor.textNumberLb()->text(), QStringLiteral("0/500"));
    EXPECT_TRUE(editor.textPlaceholderLb()->isVisible());
    testing_support::renderToPng(*window, QStringLiteral("Editors/TeamTextEditView-empty"));

    editor.textView()->setFocus();
    typing::paste(editor.textView(), QString(600, QLatin1Char('x')));
    EXPECT_EQ(editor.textNumberLb()->text(), QStringLiteral("600/500")) << "the change is shown as it landed";
    // Fatal, because last() on an empty list in the next check would be invalid.
    ASSERT_FALSE(delegate.texts.isEmpty());
    EXPECT_EQ(delegate.texts.last().size(), 600) << "the delegate hears of the pasted text";
    EXPECT_FALSE(editor.textPlaceholderLb()->isVisible());

    // Before this turn the view holds all 600 characters; the pending cut runs here and triggers a
    // second report with the 500 that were kept.
    QApplication::processEvents();
    EXPECT_EQ(editor.textView()->toPlainText().size(), 500) << "then the text is cut to the limit";
    EXPECT_EQ(editor.text().size(), 500);
    EXPECT_EQ(editor.textNumberLb()->text(), QStringLiteral("500/500"));
    EXPECT_EQ(delegate.texts.last().size(), 500) << "and the delegate is told of the kept text";
    // Proves that there is something to scroll, so the hidden bar in the next check is not hidden
    // merely for lack of need.
    EXPECT_GT(editor.textView()->verticalScrollBar()->maximum(), 0) << "the text runs past the view";
    EXPECT_FALSE(editor.textView()->verticalScrollBar()->isVisible()) << "no desktop scroll bar over the text";
    testing_support::renderToPng(*window, QStringLiteral("Editors/TeamTextEditView-full"));

    editor.setText(QString());
    EXPECT_EQ(editor.textNumberLb()->text(), QStringLiteral("0/500"));
    EXPECT_TRUE(editor.textPlaceholderLb()->isVisible()) << "an empty text set in code shows the placeholder";
    // The delegate was declared after the editor and is destroyed before it, so the link is cut
    // while both still exist.
    editor.setDelegate(nullptr);
}

TEST_F(TextEditorsTest, TeamEditorCutNeverSplitsAnEmoji)
{
    TeamTextEditView editor(window.get());
    editor.setTextCountLimit(5);
    EXPECT_EQ(editor.textNumberLb()->text(), QStringLiteral("0/5")) << "a new limit resets the counter";
    // Four letters and a two-unit emoji make 6 against a limit of 5. Cutting at 5 would leave half
    // the emoji, so the text falls back to 4. Text set in code is cut here just like typed text.
    editor.setText(QStringLiteral("abcd") + kFace);
    QApplication::processEvents();
    EXPECT_EQ(editor.text(), QStringLiteral("abcd")) << "the emoji that would be cut in half goes whole";
    EXPECT_EQ(editor.textNumberLb()->text(), QStringLiteral("4/5"));
}

TEST_F(TextEditorsTest, CusTextViewLimitsOnlyWhenItHasALimit)
{
    CusTextView view(window.get());
    view.setGeometry(10, 80, 355, 150);
    view.setPlaceholder(QStringLiteral("请输入反馈内容"));
    view.show();
    view.setFocus();
    EXPECT_FALSE(view.countLabel()->isVisible()) << "a limit of 0 shows no counter";
    typing::type(&view, QStringLiteral("hello there"));
    EXPECT_EQ(view.toPlainText(), QStringLiteral("hello there")) << "a limit of 0 keeps everything typed";
    EXPECT_TRUE(view.placeholderLabel()->isHidden());

    // A limit set later counts the text already there: 11 characters, one short of 12.
    view.setMaxCount(12);
    EXPECT_TRUE(view.countLabel()->isVisible());
    EXPECT_EQ(view.countLabel()->text(), QStringLiteral("11/12"));
    // 11 + 2 = 13 is one too many, and a cut at 12 would split the emoji, so the text returns to
    // 11. No event turn is needed before the check.
    typing::commit(&view, kFace);
    EXPECT_EQ(view.toPlainText(), QStringLiteral("hello there")) << "an emoji that does not fit whole is cut whole";
    // The first character fills the twelfth place and stays; the second would be the thirteenth
    // and is dropped.
    typing::type(&view, QStringLiteral("!?"));
    EXPECT_EQ(view.toPlainText(), QStringLiteral("hello there!")) << "the text is cut at once to the limit";
    EXPECT_EQ(view.countLabel()->text(), QStringLiteral("12/12"));
    testing_support::renderToPng(*window, QStringLiteral("Editors/CusTextView-limit"));

    view.resetText();
    EXPECT_EQ(view.toPlainText(), QString());
    EXPECT_EQ(view.countLabel()->text(), QStringLiteral("0/12"));
    EXPECT_TRUE(view.placeholderLabel()->isHidden()) << "the placeholder waits for the user's next change";
}

TEST_F(TextEditorsTest, ExtensionTextViewHidesItsPlaceholderForTextSetInCode)
{
    ExtensionTextView view(window.get());
    view.setGeometry(0, 0, 300, 100);
    view.setPlaceholder(QStringLiteral("说点什么"));
    view.show();
    EXPECT_TRUE(view.placeholderLabel()->isVisible());
    EXPECT_EQ(view.placeholderLabel()->pos(), QPoint(5, 8));
    view.setText(QStringLiteral("from code"));
    EXPECT_FALSE(view.placeholderLabel()->isVisible());
    view.setFocus();
    // With everything selected, a single backspace empties the view in one user change, which
    // brings the placeholder back.
    view.selectAll();
    typing::backspace(&view);
    EXPECT_TRUE(view.placeholderLabel()->isVisible()) << "and shows it again when the user empties the view";
}

TEST_F(TextEditorsTest, CustomTextFieldViewGivesTheFieldTheRoomBetweenTitleAndUnit)
{
    CustomTextFieldView view(window.get());
    view.setGeometry(20, 100, 300, 40);
    view.setTitle(QStringLiteral("目标"));
    view.setSubTitle(QStringLiteral("kcal"));
    view.setColor(QColor(54, 166, 108));
    view.show();
    const QRect title = view.titleLabel()->geometry();
    const QRect unit = view.unitLabel()->geometry();
    const QRect field = view.textField()->geometry();
    EXPECT_EQ(field.left(), title.width());
    EXPECT_EQ(field.width(), 300 - title.width() - unit.width()) << "width 0: all the room left";
    EXPECT_EQ(unit.left(), field.right() + 1);
    EXPECT_EQ(view.underline()->geometry().top(), 31);
    // A width other than 0 fixes the field, and the unit moves up to stay right behind it instead
    // of keeping to the far edge.
    view.setTextFieldWidth(100);
    EXPECT_EQ(view.textField()->width(), 100);
    EXPECT_EQ(view.unitLabel()->x(), title.width() + 100);

    KRTextField underlined(window.get());
    underlined.setGeometry(20, 160, 200, 30);
    underlined.show();
    // Compares two pixels of the same column in the empty field: row 29 is the last of its 30
    // rows, row 15 lies mid-height where nothing is drawn. The coordinates match the widget's at a
    // device pixel ratio of 1.
    const QImage drawn = underlined.grab().toImage();
    EXPECT_NE(drawn.pixelColor(100, 29), drawn.pixelColor(100, 15)) << "the underline is drawn along the bottom";
}
