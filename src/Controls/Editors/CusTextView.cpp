#include "Controls/Editors/CusTextView.h"

#include "Base/Helpers/TextFormat.h"
#include "Controls/Cells/CellStyle.h"
#include "Base/Text/TextLimit.h"
#include "Controls/Style/KitFonts.h"

#include <QLabel>

CusTextView::CusTextView(QWidget *parent)
    : EditableTextView(parent)
{
    m_placeholderLabel = new QLabel(this);
    m_placeholderLabel->setWordWrap(true);
    m_placeholderLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_placeholderLabel->setFont(KitStyle::font(FontRole::Body));
    m_placeholderLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    CellStyle::setTextColor(m_placeholderLabel, CellStyle::kLightGray);
    m_countLabel = new QLabel(this);
    m_countLabel->setAlignment(Qt::AlignCenter);
    m_countLabel->setFont(KitStyle::font(FontRole::Body));
    m_countLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    CellStyle::setTextColor(m_countLabel, CellStyle::kLightGray);
    connect(this, &QPlainTextEdit::textChanged, this, &CusTextView::textDidChnaged);
    refreshCountLabel();
}

void CusTextView::setMaxCount(qint64 count)
{
    m_maxCount = count;
    refreshCountLabel();
}

void CusTextView::setPlaceholder(const QString &placeholder)
{
    m_placeholder = placeholder;
    m_placeholderLabel->setText(placeholder);
}

void CusTextView::textDidChnaged()
{
    if (m_cutting)
        return;
    const QString current = toPlainText();
    m_placeholderLabel->setHidden(!current.isEmpty());
    if (m_maxCount > 0 && current.size() > m_maxCount) {
        m_cutting = true;
        setText(TextLimit::cutToLength(current, m_maxCount));
        m_cutting = false;
    }
    refreshCountLabel();
}

void CusTextView::refreshCountLabel()
{
    m_countLabel->setVisible(m_maxCount > 0);
    m_countLabel->setText(formatText(QStringLiteral("%ld/%ld"), {qint64(toPlainText().size()), m_maxCount}));
}

void CusTextView::resetText()
{
    m_cutting = true;
    setText(QString());
    m_cutting = false;
    refreshCountLabel();
}

void CusTextView::resizeEvent(QResizeEvent *event)
{
    EditableTextView::resizeEvent(event);
    m_placeholderLabel->setGeometry(5, 5, qMax(0, width() - 10), 40);
    m_countLabel->setGeometry(width() - 80, height() - 30, 80, 30);
}
