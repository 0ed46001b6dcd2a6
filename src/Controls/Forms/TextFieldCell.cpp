/*
 * Builds a row around one line edit and keeps the field clear of the accessory view. The
 * constructor places the field from the requested size; layoutSubviews later replaces that with a
 * frame taken from the content view, once the base class has laid out its own parts.
 */
#include "Controls/Forms/TextFieldCell.h"

#include "Controls/Cells/CellStyle.h"
#include "Controls/Editors/EditableLineEdit.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"

#include <algorithm>

TextFieldCell::TextFieldCell(Style style, const QString &reuseIdentifier, const QSize &cellSize, QWidget *parent)
    : platform::TableViewCell(style, reuseIdentifier, parent)
{
    resize(cellSize);
    setSelectionStyle(SelectionStyle::None);
    m_textField = new EditableLineEdit(contentView());
    m_textField->setFont(KitStyle::font(FontRole::Text));
    m_textField->setClearButtonEnabled(true);
    CellStyle::setTextColor(m_textField, Palette::color(PaletteRole::SecondaryTextMid));
    m_textField->setGeometry(10, (cellSize.height() - 30) / 2, cellSize.width() - 20, 30);
}

void TextFieldCell::setupAccessoryButton(QWidget *view)
{
    setAccessoryView(view);
    layoutSubviews();
}

void TextFieldCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    // Null until the constructor has got past resize(), so a layout pass in that span has nothing
    // to place.
    if (!m_textField)
        return;
    const QRect content = contentView()->rect();
    QRect field(15, (content.height() - 30) / 2, std::max(0, content.width() - 30), 30);
    if (QWidget *accessory = accessoryView(); accessory && accessory->isVisibleTo(this)) {
        // The accessory's position is read in the row's coordinates and mapped into the content
        // view's, where the field lives. An accessory starting at 250 there leaves the field 235
        // wide from 15.
        const int accessoryLeft = contentView()->mapFrom(this, accessory->geometry().topLeft()).x();
        field.setWidth(std::max(0, accessoryLeft - field.x()));
    }
    m_textField->setGeometry(field);
}
