#include "Toolbox/Screens/AlarmViews/UIClockTableCell.h"

#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"

#include <QLabel>

namespace {

QLabel *makeLabel(QWidget *parent, int pixelSize, bool bold = false)
{
    auto *label = new QLabel(parent);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    return label;
}

void colour(QLabel *label, PaletteRole role)
{
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(Palette::css(role)));
}

} // namespace

UIClockTableCell::UIClockTableCell(QWidget *parent)
    : platform::TableViewCell(Style::Default, kReuseIdentifier, parent)
{
    m_nameLab = makeLabel(contentView(), 16, true);
    m_centerLeftLab = makeLabel(contentView(), 13);
    m_centerLeftLab->setText(KRLocalizedString(QStringLiteral("提醒距离")));
    m_distanceNumLab = makeLabel(contentView(), 13);
    m_locationLab = makeLabel(contentView(), 12);
    m_switchBtn = new platform::Switch(contentView());
    m_switchBtn->setOnTintColor(Palette::color(PaletteRole::Brand));
    connect(m_switchBtn, &platform::Switch::valueChanged, this, &UIClockTableCell::switchMoved);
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
    colour(m_nameLab, on ? PaletteRole::TextSubtle : PaletteRole::TextHint);
    colour(m_distanceNumLab, on ? PaletteRole::AccentOrange : PaletteRole::TextHint);
    colour(m_locationLab, PaletteRole::TextHint);
    colour(m_centerLeftLab, PaletteRole::TextHint);
}

void UIClockTableCell::switchMoved(bool on)
{
    setOn(on);
    if (m_delegate && m_alarmData)
        m_delegate->openTheAlarmClockWithData(m_alarmData, on);
}

void UIClockTableCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    const int w = contentView()->width();
    const int textWidth = std::max(0, w - 15 - 75);
    m_nameLab->setGeometry(15, 8, textWidth, 22);
    m_centerLeftLab->setGeometry(15, 31, 60, 18);
    m_distanceNumLab->setGeometry(75, 31, std::max(0, textWidth - 60), 18);
    m_locationLab->setGeometry(15, 50, textWidth, 18);
    m_switchBtn->setGeometry(w - 15 - 51, (contentView()->height() - 31) / 2, 51, 31);
}
