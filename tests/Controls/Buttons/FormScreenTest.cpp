/*
 * Puts a small table form into the window, fills it in through its text fields, and checks that
 * the answers held by the screen match what was typed. The screen hands a model to a cell and
 * makes itself the cell's delegate; edits and accessory clicks come back through that delegate and
 * are filed under the row the cell occupies at that moment. The answers live in the screen and not
 * in the cells, so they do not depend on which cell shows a row.
 */
#include "Controls/Style/ControlsTest.h"
#include "Controls/Editors/Typing.h"

#include "Controls/Buttons/TouchButton.h"
#include "Controls/Editors/EditableLineEdit.h"
#include "Controls/Forms/InputCell.h"
#include "Controls/Screens/UIBaseTableViewController.h"
#include "support/TestUtilities.h"


namespace {

// A contact form as a screen builds one: rows from a list of models, answers kept by row as
// the fields report them.
class ContactFormScreen : public UIBaseTableViewController, public InputCellDelegate
{
public:
    explicit ContactFormScreen(QList<NSInputObjectPtr> rows)
        : m_rows(std::move(rows))
    {
        setStyle(platform::TableView::Style::Grouped);
        // Starts the answers from the models' texts. This keeps a prefilled row that nobody edits
        // in the result, and it makes the list long enough for didUpdateText to assign by row.
        for (const NSInputObjectPtr &row : m_rows)
            answers.append(row->text);
    }

    int numberOfRowsInSection(platform::TableView *, int) override { return int(m_rows.size()); }
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *table, const platform::IndexPath &path) override
    {
        // The cast yields null both when no cell is waiting for reuse and when the cell is of
        // another type; either way a new one is made.
        auto *cell = qobject_cast<InputCell *>(table->dequeueReusableCellWithIdentifier(QStringLiteral("input")));
        if (!cell)
            cell = new InputCell(platform::TableViewCell::Style::Default, QStringLiteral("input"));
        // Set on new and reused cells alike, since a reused cell still carries the model of the
        // row it showed before.
        cell->setInputObject(m_rows.at(path.row));
        cell->setDelegate(this);
        return cell;
    }

    void didUpdateText(InputCell *cell, const QString &text) override
    {
        // The row is looked up at the time of the report, because a reused cell may have moved to
        // another one. A cell that has no row in the table is ignored.
        if (const auto path = tableView()->indexPathForCell(cell))
            answers[path->row] = text;
    }
    void didAccessoryButtonClick(InputCell *cell, TouchButton *) override
    {
        if (const auto path = tableView()->indexPathForCell(cell))
            picked.append(path->row);
    }

    // Null when the table gives no cell for the row, so the test checks one row before it uses the
    // others.
    InputCell *row(int index) { return qobject_cast<InputCell *>(tableView()->cellForRowAtIndexPath({0, index})); }

    QStringList answers;
    QList<int> picked;

private:
    QList<NSInputObjectPtr> m_rows;
};

// Builds a row model. Rows that do not ask for an accessory button still get the image name, with
// the flag left off.
NSInputObjectPtr field(const QString &title, const QString &hint, const QString &text = {}, bool button = false)
{
    auto model = std::make_shared<NSInputObject>();
    model->title = title;
    model->placeHolder = hint;
    model->text = text;
    model->showAccessoryButton = button;
    model->accessoryImageName = QStringLiteral("icon_sun");
    return model;
}

class FormScreenTest : public ControlsTest
{
};

} // namespace

TEST_F(FormScreenTest, FormFilledThroughItsRowsReadsBackWhatWasTyped)
{
    auto *screen = new ContactFormScreen({field(QStringLiteral("姓名"), QStringLiteral("联系人姓名")),
                                          field(QStringLiteral("电话"), QStringLiteral("手机号码"), {}, true),
                                          field(QStringLiteral("关系"), QStringLiteral("如：家人"), QStringLiteral("朋友"))});
    window->setRootViewController(screen);
    // Lets the table lay itself out, so that its rows exist before they are fetched.
    QApplication::processEvents();
    ASSERT_NE(screen->row(2), nullptr);
    testing_support::renderToPng(*window, QStringLiteral("Forms/ContactForm-empty"));

    EditableLineEdit *name = screen->row(0)->textField();
    name->setFocus();
    // Text under composition in an input method is provisional. The commit below replaces the
    // letters li with the final character, so they must not turn up in the answer.
    typing::compose(name, QStringLiteral("li"));
    EXPECT_EQ(screen->answers[0], QString()) << "a composition is not yet an answer";
    typing::commit(name, QStringLiteral("李"));
    typing::type(name, QStringLiteral("Lei"));

    EditableLineEdit *phone = screen->row(1)->textField();
    phone->setFocus();
    typing::type(phone, QStringLiteral("13912345678"));
    // Deleting must be reported like typing: the eleven digits lose their last one, and the answer
    // ends in 7.
    typing::backspace(phone);
    screen->row(1)->accessoryButton()->click();

    EditableLineEdit *relation = screen->row(2)->textField();
    relation->setFocus();
    // With everything selected, the typed text replaces the prefilled answer instead of being
    // added to it.
    relation->selectAll();
    typing::type(relation, QStringLiteral("同事"));

    EXPECT_EQ(screen->answers, (QStringList{QStringLiteral("李Lei"), QStringLiteral("1391234567"), QStringLiteral("同事")}));
    EXPECT_EQ(screen->picked, QList<int>{1});
    testing_support::renderToPng(*window, QStringLiteral("Forms/ContactForm-filled"));
}
