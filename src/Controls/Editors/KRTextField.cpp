#include "Controls/Editors/KRTextField.h"

#include "Controls/Cells/CellStyle.h"

#include <QPainter>

KRTextField::KRTextField(QWidget *parent)
    : EditableLineEdit(parent)
{
}

void KRTextField::paintEvent(QPaintEvent *event)
{
    EditableLineEdit::paintEvent(event);
    QPainter painter(this);
    painter.setPen(QPen(CellStyle::kLightGray, 1));
    // The line's centre sits on the bottom edge, so half of it shows, as drawn on the phone.
    painter.drawLine(QPointF(0, height() - 0.5), QPointF(width(), height() - 0.5));
}
