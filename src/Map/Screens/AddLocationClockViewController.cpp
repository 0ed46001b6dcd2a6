/*
 * Shows a location alarm's name and coordinates in two labels. The alarm may be set before or
 * after the view loads: both paths end in refresh(), which waits until labels and alarm exist.
 */
#include "Map/Screens/AddLocationClockViewController.h"

#include "Controls/Style/Palette.h"

#include <QLabel>
#include <QVBoxLayout>

AddLocationClockViewController::AddLocationClockViewController(QObject *parent)
    : KorvaViewController(parent)
{
}

void AddLocationClockViewController::setAlarmData(const AlarmClockDataPtr &alarm)
{
    m_alarmData = alarm;
    refresh();
}

void AddLocationClockViewController::viewDidLoad()
{
    KorvaViewController::viewDidLoad();
    auto *layout = new QVBoxLayout(view());
    layout->setContentsMargins(15, 15, 15, 15);
    m_name = new QLabel(view());
    m_place = new QLabel(view());
    m_place->setStyleSheet(QStringLiteral("color: %1;").arg(Palette::css(PaletteRole::TextHint)));
    layout->addWidget(m_name);
    layout->addWidget(m_place);
    layout->addStretch(1);
    refresh();
}

void AddLocationClockViewController::refresh()
{
    // A null alarm leaves the labels' text as it was.
    if (!m_name || !m_alarmData)
        return;
    m_name->setText(m_alarmData->pointName());
    const platform::LocationCoordinate2D c = m_alarmData->coordinate();
    // Six fixed decimals: 31.5 and 121.25 read "31.500000, 121.250000".
    m_place->setText(QStringLiteral("%1, %2").arg(c.latitude, 0, 'f', 6).arg(c.longitude, 0, 'f', 6));
}
