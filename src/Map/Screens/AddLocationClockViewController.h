#pragma once

#include "Controls/Screens/KorvaViewController.h"
#include "Toolbox/Alarm/AlarmClockData.h"

class QLabel;

// The editor of a location alarm, as the map screens open it: it shows the alarm's name and
// place. The caller sets the title.
class AddLocationClockViewController : public KorvaViewController
{
    Q_OBJECT
public:
    explicit AddLocationClockViewController(QObject *parent = nullptr);

    AlarmClockDataPtr alarmData() const { return m_alarmData; }
    void setAlarmData(const AlarmClockDataPtr &alarm);

    QLabel *nameLabel() const { return m_name; }
    QLabel *placeLabel() const { return m_place; }

protected:
    void viewDidLoad() override;

private:
    void refresh();

    AlarmClockDataPtr m_alarmData;
    QLabel *m_name = nullptr;
    QLabel *m_place = nullptr;
};
