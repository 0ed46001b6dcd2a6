/*
 * Draws one grid cell as a centred label that fills it and is recoloured through its palette. The
 * enabled state and the text colour share that one colour, so whichever is set last wins.
 */
#include "Controls/Calendar/CalendarCell.h"

#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"

#include <QLabel>

namespace {
const QColor kLightGray = Palette::color(PaletteRole::TertiaryText);
}

CalendarCell::CalendarCell(const QString &reuseIdentifier, QWidget *parent)
    : platform::CollectionViewCell(reuseIdentifier, parent)
{
    m_textLabel = new QLabel(contentView());
    m_textLabel->setAlignment(Qt::AlignCenter);
    m_textLabel->setFont(KitStyle::font(FontRole::Text));
    // Clicks pass through the label to the cell beneath, which would otherwise not receive them.
    m_textLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    setTextColor(kLightGray);
}

QString CalendarCell::text() const
{
    return m_textLabel->text();
}

void CalendarCell::setText(const QString &text)
{
    m_textLabel->setText(text);
}

// Writes the colour even when the state is unchanged, so it also wipes a colour set through
// setTextColor(). The calendar relies on this to remove the white of marked days.
void CalendarCell::setIsEnable(bool enable)
{
    m_isEnable = enable;
    QColor color = kLightGray;
    if (!enable)
        color.setAlphaF(0.3f);
    setTextColor(color);
}

void CalendarCell::setTextColor(const QColor &color)
{
    QPalette palette = m_textLabel->palette();
    palette.setColor(QPalette::WindowText, color);
    m_textLabel->setPalette(palette);
}

QColor CalendarCell::textColor() const
{
    return m_textLabel->palette().color(QPalette::WindowText);
}

void CalendarCell::resizeEvent(QResizeEvent *event)
{
    platform::CollectionViewCell::resizeEvent(event);
    m_textLabel->setGeometry(0, 0, width(), height());
}
