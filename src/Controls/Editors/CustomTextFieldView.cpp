/*
 * Lays out a title, an underlined one-line field and a unit side by side. The setters of text and
 * width store their value and run layoutSubviews() at once, as a resize does, so the geometry
 * follows the current label texts. The field is held weakly and made by textField() when there is
 * none. The colour is stored here too, so a newly made field gets it as well.
 */
#include "Controls/Editors/CustomTextFieldView.h"

#include "Controls/Cells/CellStyle.h"
#include "Controls/Editors/EditableLineEdit.h"
#include "Base/Text/TextSizing.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/UI/ViewUtilities.h"

#include <QLabel>

namespace {
QLabel *sideLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setFont(KitStyle::font(FontRole::Title));
    CellStyle::setTextColor(label, Palette::color(PaletteRole::PlaceholderText));
    return label;
}

QSize fitted(const QLabel *label)
{
    // Rounded up below, so a text 40.2 wide gets 41 pixels and its edge is not cut.
    const QSizeF size = TextSizing::boundingSize(label->text(), label->font(), QSizeF(200, 0));
    return QSize(int(std::ceil(size.width())), int(std::ceil(size.height())));
}
} // namespace

CustomTextFieldView::CustomTextFieldView(QWidget *parent)
    : QWidget(parent)
{
    m_titleLabel = sideLabel(this);
    m_unitLabel = sideLabel(this);
    m_underline = new QWidget(this);
    platform::setBackgroundColor(m_underline, CellStyle::kLightGray);
    // Comes last: making the field runs layoutSubviews(), which uses both labels and the
    // underline.
    textField();
}

QLineEdit *CustomTextFieldView::textField()
{
    if (!m_textField) {
        auto *field = new EditableLineEdit(this);
        field->setFont(KitStyle::boldFont(FontRole::Heading));
        field->setClearButtonEnabled(true);
        if (m_color.isValid())
            CellStyle::setTextColor(field, m_color);
        // Set before the layout, which does nothing while there is no field.
        m_textField = field;
        layoutSubviews();
    }
    return m_textField;
}

void CustomTextFieldView::setTitle(const QString &title)
{
    m_title = title;
    m_titleLabel->setText(title);
    layoutSubviews();
}

void CustomTextFieldView::setSubTitle(const QString &subTitle)
{
    m_subTitle = subTitle;
    m_unitLabel->setText(subTitle);
    layoutSubviews();
}

void CustomTextFieldView::setColor(const QColor &color)
{
    m_color = color;
    CellStyle::setTextColor(textField(), color);
    platform::setBackgroundColor(m_underline, color);
}

void CustomTextFieldView::setTextFieldWidth(double width)
{
    m_textFieldWidth = width;
    layoutSubviews();
}

void CustomTextFieldView::resizeEvent(QResizeEvent *)
{
    layoutSubviews();
}

void CustomTextFieldView::layoutSubviews()
{
    if (!m_textField)
        return;
    const int h = height();
    const QSize t = fitted(m_titleLabel);
    const QSize u = fitted(m_unitLabel);
    // In a view 300 wide, a title of 40 and a unit of 30 leave the field 230; where the labels
    // need more than the view has, it gets 0.
    const int f = m_textFieldWidth > 0 ? int(m_textFieldWidth) : qMax(0, width() - (t.width() + u.width()));
    m_titleLabel->setGeometry(0, (h - t.height()) / 2, t.width(), t.height());
    m_textField->setGeometry(t.width(), 0, f, 30);
    // Half a point is a whole pixel here: the line must stay visible.
    m_underline->setGeometry(t.width(), 31, f, 1);
    m_unitLabel->setGeometry(t.width() + f, (h - u.height()) / 2, u.width(), u.height());
}
