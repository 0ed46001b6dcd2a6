/*
 * Lays out one alarm row and keeps its switch, its flag and its label colours in step through
 * setOn. The list fills the labels and hands over the alarm and a delegate. When the switch moves,
 * the row recolours itself first and then passes its alarm and the new state to the delegate,
 * which does the saving.
 */
#include "Toolbox/Screens/AlarmViews/UIClockTableCell.h"

#include "Controls/Style/KitFonts.h"
#include "Controls/Style/KitText.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"

#include <QLabel>

namespace {

void colour(QLabel *label, PaletteRole role)
{
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(Palette::css(role)));
}

} // namespace

UIClockTableCell::UIClockTableCell(QWidget *parent)
    : platform::TableViewCell(Style::Default, kReuseIdentifier, parent)
{
    m_nameLab = KitText::makeLabel(contentView(), {.font = KitStyle::boldFont(FontRole::Title)});
    m_centerLeftLab = KitText::makeLabel(contentView(), {.font = KitStyle::font(FontRole::Detail, QFont::Normal)});
    m_centerLeftLab->setText(KRLocalizedString(QStringLiteral("提醒距离")));
    m_distanceNumLab = KitText::makeLabel(contentView(), {.font = KitStyle::font(FontRole::Detail, QFont::Normal)});
    m_locationLab = KitText::makeLabel(contentView(), {.font = KitStyle::font(FontRole::Caption, QFont::Normal)});
    m_switchBtn = new platform::Switch(contentView());
    m_switchBtn->setOnTintColor(Palette::color(PaletteRole::Brand));
    connect(m_switchBtn, &platform::Switch::valueChanged, this, &UIClockTableCell::switchMoved);
    // Has to come last, because setOn touches the switch and all four labels.
    setOn(false);
}

UIClockTableCell *UIClockTableCell::createCellFromNib()
{
    return new UIClockTableCell;
}

void UIClockTableCell::setOn(bool on)
{
    m_on = on;
    m_switchBtn->setOn(on);
    // Only the name and the distance change colour with the state; the address and the caption are
    // grey in both.
    colour(m_nameLab, on ? PaletteRole::TextSubtle : PaletteRole::TextHint);
    colour(m_distanceNumLab, on ? PaletteRole::AccentOrange : PaletteRole::TextHint);
    colour(m_locationLab, PaletteRole::TextHint);
    colour(m_centerLeftLab, PaletteRole::TextHint);
}

void UIClockTableCell::switchMoved(bool on)
{
    setOn(on);
    // A row that has no delegate or alarm yet still changes its look but reports nothing.
    if (m_delegate && m_alarmData)
        m_delegate->openTheAlarmClockWithData(m_alarmData, on);
}

void UIClockTableCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    const int w = contentView()->width();
    // Keeps the text clear of the switch. At a width of 320 the text is 230 wide and ends at 245,
    // while the switch starts at 320 - 15 - 51 = 254. The distance starts 60 further right and is
    // 60 narrower, so it ends at the same edge. Very narrow rows get width 0 instead of a negative
    // one.
    const int textWidth = std::max(0, w - 15 - 75);
    m_nameLab->setGeometry(15, 8, textWidth, 22);
    m_centerLeftLab->setGeometry(15, 31, 60, 18);
    m_distanceNumLab->setGeometry(75, 31, std::max(0, textWidth - 60), 18);
    m_locationLab->setGeometry(15, 50, textWidth, 18);
    m_switchBtn->setGeometry(w - 15 - 51, (contentView()->height() - 31) / 2, 51, 31);
}
