#pragma once

#include "Platform/UI/TableView.h"

#include <QSize>

class EditableLineEdit;

// A row holding one text field, 10 points in from either side and 30 points high.
class TextFieldCell : public platform::TableViewCell
{
    Q_OBJECT
public:
    TextFieldCell(Style style, const QString &reuseIdentifier, const QSize &cellSize, QWidget *parent = nullptr);

    EditableLineEdit *textField() const { return m_textField; }

private:
    EditableLineEdit *m_textField = nullptr;
};
