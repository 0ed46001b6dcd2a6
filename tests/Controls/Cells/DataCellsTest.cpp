/*
 * Builds table rows from data models and checks their heights, cells, taps and reuse, then the
 * label look and the stand-alone cell on their own. RowsSource passes the table's questions to the
 * models: a model makes its own cell, gives its own height and may carry a block to run on
 * selection. Controls inside a cell write back to the model shown at that moment. The tests
 * therefore watch the models as well as the widgets. The table belongs to the window and outlives
 * a test's local source, so the source is taken off the table before the test ends.
 */
#include "Controls/Style/ControlsTest.h"
#include "Platform/UI/UiTestSupport.h"

#include "Controls/Cells/AKButtonCellData.h"
#include "Controls/Cells/AKDetailImageCellData.h"
#include "Controls/Cells/AKSwitchCellData.h"
#include "Controls/Cells/AKTableViewCell.h"
#include "Controls/Cells/AKToggleCellData.h"
#include "Controls/Cells/CellStyle.h"
#include "Base/Text/TextSizing.h"
#include "Controls/Icons/Icons.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Switch.h"
#include "support/TestUtilities.h"

#include <QLabel>
#include <QPushButton>

using platform::IndexPath;
using platform::TableView;
using platform::TableViewCell;

namespace {

// Uses the measuring function directly, so the expected heights follow the installed font instead
// of fixed numbers. The 0 does not limit the height: the long title below measures more than one
// line.
double textHeight(const QString &text, const QFont &font, double width)
{
    return TextSizing::boundingSize(text, font, QSizeF(width, 0)).height();
}

// The width the text really takes inside the given limit, needed where a detail text gets the room
// its title leaves.
double textWidth(const QString &text, const QFont &font, double width)
{
    return TextSizing::boundingSize(text, font, QSizeF(width, 0)).width();
}

// A settings screen's table: sections of row models answer every question.
class RowsSource : public platform::TableViewDataSource, public platform::TableViewDelegate
{
public:
    QList<AKTableViewCellDataPtr> rows;
    QList<IndexPath> selected;

    // The answer does not depend on the section, so all rows sit in one flat list.
    int numberOfRowsInSection(TableView *, int) override { return int(rows.size()); }
    TableViewCell *cellForRowAtIndexPath(TableView *table, const IndexPath &path) override
    {
        // The choice of cell class, its reuse and its filling are left to the model, which lets
        // one source serve every kind of row.
        return rows.at(path.row)->cellForDataInTableView(table);
    }
    double heightForRowAtIndexPath(TableView *, const IndexPath &path) override
    {
        return AKTableViewCellData::heightForCellData(*rows.at(path.row));
    }
    void didSelectRowAtIndexPath(TableView *table, const IndexPath &path) override
    {
        // The selection is recorded before the block runs, as a block may reload the row. Models
        // without a block are skipped.
        selected.append(path);
        if (rows.at(path.row)->selectedBlock)
            rows.at(path.row)->selectedBlock(table, path);
    }
};

class DataCellsTest : public ControlsTest
{
protected:
    // The source must live until it is taken off the table, which the tests do by setting both
    // roles to null.
    TableView *showTable(RowsSource &source)
    {
        auto *table = new TableView(TableView::Style::Grouped, window.get());
        table->setGeometry(0, 0, 375, 667);
        table->setDataSource(&source);
        table->setTableDelegate(&source);
        table->show();
        // Lets the table ask for its rows and lay them out before a test fetches a cell.
        QApplication::processEvents();
        return table;
    }
};

} // namespace

TEST_F(DataCellsTest, RowHeightsFollowTheStyleAndTheRoomLeftForAccessories)
{
    const QFont title16 = TextSizing::systemFontOfSize(16);
    const QFont detail14 = TextSizing::systemFontOfSize(14);
    const QString longTitle = QStringLiteral("轨迹记录时，如果长时间没有移动，将自动暂停记录并在移动后继续");

    auto plain = AKTableViewCellData::cellDataWithTitle(longTitle, {}, 0, 0);
    auto untitled = AKTableViewCellData::cellDataWithTitle({}, {}, 0, 0);
    auto fixed = AKTableViewCellData::cellDataWithTitle(longTitle, {}, 0, 0);
    fixed->height = 60;
    // The last two arguments are the style and the accessory: 1 and 1 mean title beside detail
    // with a disclosure mark.
    auto value = AKTableViewCellData::cellDataWithTitle(QStringLiteral("地图"), longTitle, 1, 1);
    // Of the 375 points, 30 go to the margins and 20 to the disclosure. A title 32 points wide
    // then leaves 375 - 30 - 32 - 20 = 293 for the detail.
    const double titleW = textWidth(QStringLiteral("地图"), title16, 375 - 30 - 20);
    auto subtitle = AKTableViewCellData::cellDataWithTitle(QStringLiteral("离线"), longTitle, 3, 0);
    auto switchRow = AKTableViewCellData::cellDataWithTitle<AKSwitchCellData>(longTitle, {}, 0, 0);
    auto nilLook = AKTableViewCellData::cellDataWithTitle(longTitle, {}, 0, 0);
    // Without a look the height must still be computed, and it falls back to a 14 point font
    // instead of 16.
    nilLook->titleAppearence = nullptr;

    // Text is measured in the width left after margins and accessories, and 20 is added for the
    // space above and below. Side by side, the taller text decides; one over the other, both
    // heights count. A switch row wraps at 375 - 30 - 51 = 294 points.
    struct Case
    {
        AKTableViewCellDataPtr data;
        double want;
        const char *why;
    } cases[] = {
        {plain, textHeight(longTitle, title16, 345) + 20, "style 0: the wrapped title + 20"},
        {untitled, 20, "no title: 20"},
        {fixed, 60, "a fixed height wins"},
        {value, std::max(textHeight(QStringLiteral("地图"), title16, 325), textHeight(longTitle, detail14, 375 - 30 - titleW - 20)) + 20,
         "style 1 with a disclosure: the detail gets what the title leaves"},
        {subtitle, textHeight(QStringLiteral("离线"), title16, 345) + textHeight(longTitle, detail14, 345) + 20,
         "style 3: title over detail"},
        {switchRow, textHeight(longTitle, title16, 375 - 81) + 20, "a switch row keeps 51 points for the switch"},
        {nilLook, textHeight(longTitle, TextSizing::systemFontOfSize(14), 345) + 20, "no title look: measured at 14 points"},
    };
    // If the long title fitted on one line, the cases that differ only in available width could
    // agree by accident.
    ASSERT_GT(textHeight(longTitle, title16, 345), 20) << "the long title wraps";
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(AKTableViewCellData::heightForCellData(*c.data), c.want) << c.why;
    // The factory is given a style and an accessory but no selection style, so the 0 found here is
    // the one the switch model sets for itself.
    EXPECT_EQ(std::dynamic_pointer_cast<AKSwitchCellData>(AKTableViewCellData::cellDataWithTitle<AKSwitchCellData>({}, {}, 0, 0))->selectionStyle, 0)
        << "a subclass made by the factory keeps its own defaults";
}

TEST_F(DataCellsTest, OneTableMixesEveryKindAndReusesPerClassAndStyle)
{
    RowsSource source;
    auto info = AKTableViewCellData::cellDataWithTitle(QStringLiteral("版本"), QStringLiteral("3.2.1"), 1, 0);
    auto info3 = AKTableViewCellData::cellDataWithTitle(QStringLiteral("缓存"), QStringLiteral("12 MB"), 3, 1);
    auto picture = AKTableViewCellData::cellDataWithTitle<AKDetailImageCellData>(QStringLiteral("头像"), {}, 0, 0);
    QImage face(40, 40, QImage::Format_ARGB32);
    face.fill(QColor(90, 160, 220));
    picture->detailImage = face;
    auto sw = AKTableViewCellData::cellDataWithTitle<AKSwitchCellData>(QStringLiteral("自动备份"), {}, 0, 0);
    sw->on = true;
    auto toggle = AKTableViewCellData::cellDataWithTitle<AKToggleCellData>(QStringLiteral("箭头样式"), {}, 0, 0);
    toggle->on = true;
    auto button = AKTableViewCellData::cellDataWithTitle<AKButtonCellData>(QStringLiteral("邀请成员"), {}, 0, 0);
    button->buttonTitle = QStringLiteral("邀请");
    int clicks = 0;
    button->buttonClickBlock = [&clicks](AKButtonCellData &) { ++clicks; };
    // The cell does not flip the model on a tap; this block does, and it reloads the row so that
    // the new state is drawn. The later check for the unticked image would fail if both flipped
    // it.
    toggle->selectedBlock = [toggle](TableView *table, const IndexPath &path) {
        toggle->on = !toggle->on;
        table->reloadRowsAtIndexPaths({path});
    };
    source.rows = {info, info3, picture, sw, toggle, button};
    TableView *table = showTable(source);

    // The identifier ends in the style number. A cell's style is fixed when it is made, so sharing
    // one identifier between styles would hand out cells with the wrong arrangement.
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 0})->reuseIdentifier(), QStringLiteral("InfoCellIdentifier1"));
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 1})->reuseIdentifier(), QStringLiteral("InfoCellIdentifier3"))
        << "two styles of one class never share a cell";
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 1})->style(), TableViewCell::Style::Subtitle);
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 2})->reuseIdentifier(), QStringLiteral("AKDetailImageCell0"));
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 3})->reuseIdentifier(), QStringLiteral("AKSwitchCell0"));
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 4})->reuseIdentifier(), QStringLiteral("AkToggleCell0"));
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 5})->reuseIdentifier(), QStringLiteral("AKButtonCell0"));

    TableViewCell *pictureCell = table->cellForRowAtIndexPath({0, 2});
    // The picture is an extra child of the content view and is found by its tag, as the cell class
    // has no accessor used for it here.
    auto *pictureView = qobject_cast<platform::ImageView *>(
        CellStyle::childWithTag(pictureCell->contentView(), AKDetailImageCellData::kImageViewTag));
    ASSERT_NE(pictureView, nullptr);
    EXPECT_EQ(pictureView->image(), face);
    // right() is the last column inside, so adding 1 gives the edge to compare with the full
    // width.
    EXPECT_EQ(pictureView->geometry().right() + 1, pictureCell->contentView()->width()) << "flush right";
    // The 40 point picture is centred: in a content view 60 high it would start at (60 - 40) / 2 =
    // 10.
    EXPECT_EQ(pictureView->y(), (pictureCell->contentView()->height() - 40) / 2);

    TableViewCell *toggleCell = table->cellForRowAtIndexPath({0, 4});
    auto *state = qobject_cast<platform::ImageView *>(
        CellStyle::childWithTag(toggleCell->contentView(), AKToggleCellData::kStateImageViewTag));
    ASSERT_NE(state, nullptr);
    // Compares with the icon built from the same id, size, colour role and scale, which ties the
    // ticked state to the brand colour.
    EXPECT_EQ(state->image(), Icons::image(IconId::CheckOn, 20, PaletteRole::Brand, 1));
    EXPECT_EQ(state->size(), QSize(20, 20));
    EXPECT_EQ(state->geometry().right() + 1, toggleCell->contentView()->width() - 15) << "15 points from the right";
    testing_support::renderToPng(*window, QStringLiteral("Cells/AKTableViewCellData-kinds"));

    ui_testing::tap(window.get(), ui_testing::centreInWindow(toggleCell->textLabel()));
    EXPECT_EQ(source.selected, (QList<IndexPath>{IndexPath{0, 4}}));
    // Fetched again, since the reload in the selection block may have put another cell in this
    // row.
    toggleCell = table->cellForRowAtIndexPath({0, 4});
    state = qobject_cast<platform::ImageView *>(
        CellStyle::childWithTag(toggleCell->contentView(), AKToggleCellData::kStateImageViewTag));
    EXPECT_EQ(state->image(), Icons::image(IconId::CheckOff, 20, PaletteRole::Separator, 1)) << "the screen flipped it";

    auto *switchControl = qobject_cast<platform::Switch *>(table->cellForRowAtIndexPath({0, 3})->accessoryView());
    ASSERT_NE(switchControl, nullptr);
    EXPECT_TRUE(switchControl->isOn());
    EXPECT_EQ(switchControl->geometry().right() + 1, 375 - 15);

    auto *buttonView = qobject_cast<QPushButton *>(table->cellForRowAtIndexPath({0, 5})->accessoryView());
    ASSERT_NE(buttonView, nullptr);
    EXPECT_EQ(buttonView->size(), QSize(45, 44));
    EXPECT_EQ(buttonView->text(), QStringLiteral("邀请"));
    // Clicks the button itself and not the row, so this checks that the block in the model is
    // joined to the button.
    buttonView->click();
    EXPECT_EQ(clicks, 1);
    // The source is a local variable, while the table lives on in the window. Without this the
    // table would be left with a pointer to a destroyed object.
    table->setDataSource(nullptr);
    table->setTableDelegate(nullptr);
}

TEST_F(DataCellsTest, DisabledSwitchRowLooksDisabledAndTakesNoTouches)
{
    RowsSource source;
    auto sw = AKTableViewCellData::cellDataWithTitle<AKSwitchCellData>(QStringLiteral("后台定位"), QStringLiteral("需要权限"), 1, 0);
    sw->disabled = true;
    sw->selectionStyle = 3;
    source.rows = {sw};
    TableView *table = showTable(source);
    TableViewCell *cell = table->cellForRowAtIndexPath({0, 0});
    EXPECT_EQ(CellStyle::textColor(cell->textLabel()), CellStyle::kLightGray);
    EXPECT_EQ(CellStyle::textColor(cell->detailTextLabel()), CellStyle::kLightGray);
    auto *control = qobject_cast<platform::Switch *>(cell->accessoryView());
    ASSERT_NE(control, nullptr);
    EXPECT_FALSE(control->isEnabled());
    testing_support::renderToPng(*window, QStringLiteral("Cells/AKSwitchCellData-disabled"));

    // Both ways in are tried, the row and the switch. The row must not be selected and the model
    // must stay off.
    ui_testing::tap(window.get(), ui_testing::centreInWindow(cell->textLabel()));
    ui_testing::tap(window.get(), ui_testing::centreInWindow(control));
    EXPECT_TRUE(source.selected.isEmpty()) << "a disabled row ignores taps";
    EXPECT_FALSE(sw->isOn());

    sw->disabled = false;
    table->reloadData();
    // The cell is asked for again after the reload, because the table is free to use a different
    // one.
    cell = table->cellForRowAtIndexPath({0, 0});
    EXPECT_EQ(CellStyle::textColor(cell->textLabel()), CellStyle::kDarkGray);
    ui_testing::tap(window.get(), ui_testing::centreInWindow(cell->accessoryView()));
    // The widget and the model are separate objects, so the state is read from the model to show
    // that the tap got through.
    EXPECT_TRUE(sw->isOn()) << "an enabled switch writes its state into the model";
    table->setDataSource(nullptr);
    table->setTableDelegate(nullptr);
}

TEST_F(DataCellsTest, ReusedSwitchCellReportsOnlyToTheModelItShowsNow)
{
    auto first = AKTableViewCellData::cellDataWithTitle<AKSwitchCellData>(QStringLiteral("一"), {}, 0, 0);
    auto second = AKTableViewCellData::cellDataWithTitle<AKSwitchCellData>(QStringLiteral("二"), {}, 0, 0);
    QStringList heard;
    // Both blocks write to the same list, and the title in the entry tells which model heard the
    // switch.
    first->valueChangedBlock = [&heard](AKSwitchCellData &data) { heard.append(data.titleText); };
    second->valueChangedBlock = [&heard](AKSwitchCellData &data) { heard.append(data.titleText); };
    int refreshed = 0;
    second->on = true;
    // Changes the model while its cell is being made, so the text set here is in place when the
    // row is shown.
    second->configBlock = [&refreshed](AKTableViewCellData &data) {
        ++refreshed;
        data.detailText = QStringLiteral("refreshed");
    };

    RowsSource source;
    source.rows = {first};
    TableView *table = showTable(source);
    TableViewCell *cell = table->cellForRowAtIndexPath({0, 0});
    // Same table, same row, another model of the same class and style: this makes the table offer
    // the first model's cell again.
    source.rows = {second};
    table->reloadData();
    QApplication::processEvents();
    // The rest of the test depends on this. With a fresh cell there would be no old connection
    // that could still report to the first model.
    ASSERT_EQ(table->cellForRowAtIndexPath({0, 0}), cell) << "the second model got the first one's cell";
    // At least once, because the table may produce the cell more than once while it reloads.
    EXPECT_GE(refreshed, 1) << "the configuration block runs as the cell is produced";
    EXPECT_EQ(second->detailText, QStringLiteral("refreshed"));
    auto *control = qobject_cast<platform::Switch *>(cell->accessoryView());
    ASSERT_NE(control, nullptr);
    EXPECT_TRUE(control->isOn()) << "the switch shows the new model's state";

    ui_testing::tap(window.get(), ui_testing::centreInWindow(control));
    // The first model was off from the start, so its state alone could hide a leftover connection.
    // The list would show it as a second entry.
    EXPECT_EQ(heard, QStringList{QStringLiteral("二")}) << "only the model shown now hears the switch";
    EXPECT_FALSE(second->isOn());
    EXPECT_FALSE(first->isOn());
    table->setDataSource(nullptr);
    table->setTableDelegate(nullptr);
}

TEST_F(DataCellsTest, LabelAppearanceCopiesAllButTheDisabledColour)
{
    const AKLabelAppearencePtr look = AKLabelAppearence::defaultTitleAppearence();
    EXPECT_EQ(look->font->pixelSize(), 16);
    EXPECT_EQ(look->width, 0);
    // The values are changed before copying, so the checks show that the copy takes the current
    // settings and not the defaults.
    look->width = 120;
    look->numberOfLine = 2;
    const AKLabelAppearencePtr copy = look->copy();
    EXPECT_EQ(copy->width, 120);
    EXPECT_EQ(copy->numberOfLine, 2);
    EXPECT_EQ(copy->textColor, look->textColor);
    EXPECT_EQ(copy->font, look->font);
    // The one colour left out: the copy holds an invalid QColor there, so code that copies a look
    // has to set it again if it needs one.
    EXPECT_FALSE(copy->disabledTextColor.isValid());
    EXPECT_EQ(AKLabelAppearence::defaultDetailAppearence()->font->pixelSize(), 14);
}

TEST_F(DataCellsTest, StandAloneCellLightsGreyWhenSelectedOrHighlighted)
{
    // On the stack with the window as parent: the cell is destroyed at the end of the test body,
    // before the window, and leaves the window's children by itself.
    AKTableViewCell cell(TableViewCell::Style::Default, QStringLiteral("plain"), window.get());
    cell.setGeometry(0, 100, 375, 44);
    cell.textLabel()->setText(QStringLiteral("关于"));
    cell.show();
    cell.setHighlighted(true, false);
    // The sampled point is halfway down the 44 point cell and far to the right of the short title,
    // so it shows the background and not a letter.
    EXPECT_EQ(cell.grab().toImage().pixelColor(300, 22), AKTableViewCell::litColor());
    // Asks for an animated change, yet the white has to be there in the very next grab.
    cell.setHighlighted(false, true);
    EXPECT_EQ(cell.grab().toImage().pixelColor(300, 22), QColor(Qt::white)) << "animations off: at once";
    // Selection lights the cell by itself, as the highlight was switched off just before.
    cell.setSelected(true, true);
    EXPECT_TRUE(cell.isSelected());
    EXPECT_EQ(cell.grab().toImage().pixelColor(300, 22), AKTableViewCell::litColor());
}
