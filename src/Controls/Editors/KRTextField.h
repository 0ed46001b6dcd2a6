#pragma once

#include "Controls/Editors/EditableLineEdit.h"

// A text field underlined by a light grey line along its bottom edge.
class KRTextField : public EditableLineEdit
{
    Q_OBJECT
public:
    explicit KRTextField(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
