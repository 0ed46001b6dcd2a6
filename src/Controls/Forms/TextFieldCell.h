#pragma once

#include "Platform/UI/TableView.h"

#include <QSize>

class EditableLineEdit;

// A row holding one text field: 10 points in from either side of the size it was made for,
// then 15 points in from the content's sides once laid out, ending where an accessory view
// begins. The return key closes the keyboard (the field's default).
class TextFieldCell : public platform::TableViewCell
{
    Q_OBJECT
public:
    TextFieldCell(Style style, const QString &reuseIdentifier, const QSize &cellSize, QWidget *parent = nullptr);

    EditableLineEdit *textField() const { return m_textField; }
    // Puts the view in the accessory place (the row owns it) and lays the row out again.
    void setupAccessoryButton(QWidget *view);

    void layoutSubviews() override;

private:
    EditableLineEdit *m_textField = nullptr;
};
