#include "Controls/Forms/TextFieldCell.h"

#include "Controls/Cells/CellStyle.h"
#include "Controls/Editors/EditableLineEdit.h"
#include "Controls/Extensions/TextSizing.h"
#include "Controls/Style/Palette.h"

TextFieldCell::TextFieldCell(Style style, const QString &reuseIdentifier, const QSize &cellSize, QWidget *parent)
    : platform::TableViewCell(style, reuseIdentifier, parent)
{
    resize(cellSize);
    setSelectionStyle(SelectionStyle::None);
    m_textField = new EditableLineEdit(contentView());
    m_textField->setFont(TextSizing::systemFontOfSize(15));
    m_textField->setClearButtonEnabled(true);
    CellStyle::setTextColor(m_textField, Palette::color(PaletteRole::SecondaryTextMid));
    m_textField->setGeometry(10, (cellSize.height() - 30) / 2, cellSize.width() - 20, 30);
}
