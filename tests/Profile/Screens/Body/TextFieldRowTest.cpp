// The text field row the single-text and property editors share: where its field sits when
// made, once laid out, and beside an accessory view.

#include "Platform/UI/UiTestSupport.h"

#include "Controls/Editors/EditableLineEdit.h"
#include "Controls/Forms/TextFieldCell.h"

#include <QPushButton>

class TextFieldRowTest : public UiTest
{
};

TEST_F(TextFieldRowTest, TheFieldFollowsTheRowAndStopsAtItsAccessory)
{
    TextFieldCell cell(platform::TableViewCell::Style::Default, QStringLiteral("field"), QSize(320, 50));
    // The field is inset by 10 on each side of the size given: 320 - 20 = 300 wide, 50 - 20 = 30
    // high.
    EXPECT_EQ(cell.textField()->geometry(), QRect(10, 10, 300, 30)) << "as made for its size";
    EXPECT_TRUE(cell.textField()->isClearButtonEnabled());
    EXPECT_EQ(cell.selectionStyle(), platform::TableViewCell::SelectionStyle::None);

    cell.resize(375, 44);
    cell.layoutSubviews();
    const QRect content = cell.contentView()->rect();
    // Layout keeps 15 free at each side and a fixed height of 30, centred: content 44 high gives a
    // top of (44 - 30) / 2 = 7.
    EXPECT_EQ(cell.textField()->geometry(), QRect(15, (content.height() - 30) / 2, content.width() - 30, 30));

    auto *button = new QPushButton(QStringLiteral("获取"));
    button->resize(60, 30);
    cell.setupAccessoryButton(button);
    EXPECT_EQ(cell.accessoryView(), button);
    // The button's geometry is in the cell's coordinates, the field's in the content view's, so
    // the edge is mapped before the two are compared.
    const int accessoryLeft = cell.contentView()->mapFrom(&cell, button->geometry().topLeft()).x();
    EXPECT_EQ(cell.textField()->geometry().left(), 15);
    // QRect::right() is the last column inside the rectangle, hence the + 1.
    EXPECT_EQ(cell.textField()->geometry().right() + 1, accessoryLeft) << "ends where the accessory begins";
    EXPECT_EQ(cell.textField()->height(), 30);
}
