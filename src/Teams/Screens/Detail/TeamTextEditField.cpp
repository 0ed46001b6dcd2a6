/*
 * Keeps a one-line field and the counter label lying over its right end in step. The right text
 * margin and the label share one width, so the text ends where the counter begins. A new limit
 * puts the shown count back to zero, so callers set the limit first and the text after it.
 */
#include "Teams/Screens/Detail/TeamTextEditField.h"

#include "Controls/Cells/CellStyle.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/UI/ViewUtilities.h"

#include <QLabel>

namespace {
constexpr int kFieldLeftInset = 10;
constexpr int kFieldCounterWidth = 50;
} // namespace

TeamTextEditField::TeamTextEditField(QWidget *parent)
    : EditableLineEdit(parent)
{
    setAutoFillBackground(true);
    platform::setBackgroundColor(this, Palette::color(PaletteRole::OnBrand));
    setFont(KitStyle::font(FontRole::Text));
    CellStyle::setTextColor(this, CellStyle::kDarkGray);
    setTextMargins(kFieldLeftInset, 0, kFieldCounterWidth, 0);

    auto *counter = new QLabel(this);
    counter->setObjectName(QStringLiteral("textNumberLb"));
    counter->setFont(KitStyle::font(FontRole::Text));
    counter->setAlignment(Qt::AlignCenter);
    CellStyle::setTextColor(counter, CellStyle::kLightGray);
    m_textNumberLb = counter;
    // Writes into the label, so it has to come after the label is stored.
    setTextCountLimit(kDefaultTextCountLimit);
}

void TeamTextEditField::setTextCountLimit(quint16 limit)
{
    m_textCountLimit = limit;
    m_textNumberLb->setText(QStringLiteral("0/%1").arg(limit));
}

void TeamTextEditField::setText(const QString &text)
{
    EditableLineEdit::setText(text);
    showCount();
}

void TeamTextEditField::showCount()
{
    // size() counts UTF-16 units, so one emoji may add two.
    m_textNumberLb->setText(QStringLiteral("%1/%2").arg(text().size()).arg(m_textCountLimit));
}

void TeamTextEditField::resizeEvent(QResizeEvent *event)
{
    EditableLineEdit::resizeEvent(event);
    // A field 375 wide puts the counter at 325 to 375.
    m_textNumberLb->setGeometry(width() - kFieldCounterWidth, 0, kFieldCounterWidth, height());
}
