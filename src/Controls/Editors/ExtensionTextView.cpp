/*
 * Lays a label over the text view as its placeholder and shows it while the text is empty. Changes
 * to the text decide its visibility through textDidChange(). Changes to the placeholder, the font
 * or the view's size go through layoutPlaceholder(), which measures the label and places it.
 */
#include "Controls/Editors/ExtensionTextView.h"

#include "Controls/Cells/CellStyle.h"
#include "Base/Text/TextSizing.h"
#include "Controls/Style/KitFonts.h"

#include <QLabel>

ExtensionTextView::ExtensionTextView(QWidget *parent)
    : EditableTextView(parent)
    , m_placeholderColor(CellStyle::kLightGray)
{
    auto *label = new QLabel(this);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The label lies over the text, so clicks must pass through it to place the cursor.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setAutoFillBackground(false);
    label->setFont(KitStyle::font(FontRole::Text));
    CellStyle::setTextColor(label, m_placeholderColor);
    m_placeholderLabel = label;
    connect(this, &QPlainTextEdit::textChanged, this, &ExtensionTextView::textDidChange);
    textDidChange();
}

void ExtensionTextView::setPlaceholder(const QString &placeholder)
{
    m_placeholder = placeholder;
    m_placeholderLabel->setText(placeholder);
    layoutPlaceholder();
}

void ExtensionTextView::setPlaceholderColor(const QColor &color)
{
    m_placeholderColor = color;
    CellStyle::setTextColor(m_placeholderLabel, color);
}

void ExtensionTextView::setFont(const QFont &font)
{
    // QWidget::setFont() is not virtual: a call through a base pointer changes the text's font but
    // not the placeholder's.
    EditableTextView::setFont(font);
    m_placeholderLabel->setFont(font);
    layoutPlaceholder();
}

void ExtensionTextView::setText(const QString &text)
{
    EditableTextView::setText(text);
    textDidChange();
}

void ExtensionTextView::textDidChange()
{
    m_placeholderLabel->setVisible(toPlainText().isEmpty());
}

void ExtensionTextView::resizeEvent(QResizeEvent *event)
{
    EditableTextView::resizeEvent(event);
    layoutPlaceholder();
}

void ExtensionTextView::layoutPlaceholder()
{
    // The margins are 5 at the sides and 8 above and below: a view of 300 by 120 leaves 290 by
    // 104.
    const QSizeF size = TextSizing::boundingSize(m_placeholder, m_placeholderLabel->font(),
                                                 QSizeF(qMax(1, width() - 10), qMax(1, height() - 16)));
    m_placeholderLabel->setGeometry(5, 8, int(std::ceil(size.width())), int(std::ceil(size.height())));
}
