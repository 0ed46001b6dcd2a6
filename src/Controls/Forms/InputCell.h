#pragma once

#include "Controls/Forms/NSInputObject.h"
#include "Platform/UI/TableView.h"

class EditableLineEdit;
class InputCell;
class TouchButton;

class InputCellDelegate
{
public:
    virtual ~InputCellDelegate() = default;
    virtual void didUpdateText(InputCell *cell, const QString &text) {}
    virtual void didSelectedWithTextField(InputCell *cell, EditableLineEdit *textField) {}
    virtual void didAccessoryButtonClick(InputCell *cell, TouchButton *button) {}
};

// A form field row: a name on the left, a one-line field filling the rest and, optionally, a
// small image button on the right. The cell reports what is typed; it never writes the text
// back into its model.
class InputCell : public platform::TableViewCell
{
    Q_OBJECT
public:
    explicit InputCell(Style style = Style::Default, const QString &reuseIdentifier = {}, QWidget *parent = nullptr);

    NSInputObjectPtr inputObject() const { return m_inputObject; }
    void setInputObject(const NSInputObjectPtr &inputObject);

    // Not owned; clear it before it goes away.
    InputCellDelegate *delegate() const { return m_delegate; }
    void setDelegate(InputCellDelegate *delegate) { m_delegate = delegate; }

    EditableLineEdit *textField() const { return m_textField; }
    QLabel *nameLabel() const { return m_nameLabel; }
    TouchButton *accessoryButton() const { return m_accessoryButton; }

    void layoutSubviews() override;

private:
    void textDidChange();
    void accessoryButtonClick();

    NSInputObjectPtr m_inputObject;
    InputCellDelegate *m_delegate = nullptr;
    QLabel *m_nameLabel = nullptr;
    EditableLineEdit *m_textField = nullptr;
    TouchButton *m_accessoryButton = nullptr;
};
