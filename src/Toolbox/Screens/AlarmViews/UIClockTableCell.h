#pragma once

#include "Platform/UI/Switch.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"
#include "Toolbox/Services/Alarm/AlarmClockData.h"

class QLabel;

// The one thing an alarm row tells its list: its switch moved.
class UIClockTableCellDelegate
{
public:
    virtual ~UIClockTableCellDelegate() = default;
    virtual void openTheAlarmClockWithData(const AlarmClockDataPtr &alarm, bool isOpen) = 0;
};

// A row of the alarm list: name, distance and address beside a caption, and the switch. A
// switched-off row is grey throughout.
class UIClockTableCell : public platform::TableViewCell
{
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("UIClockTableCell");

    explicit UIClockTableCell(QWidget *parent = nullptr);
    // The row as the list makes it.
    static UIClockTableCell *createCellFromNib();

    AlarmClockDataPtr alarmData() const { return m_alarmData; }
    void setAlarmData(const AlarmClockDataPtr &alarm) { m_alarmData = alarm; }
    bool isOn() const { return m_on; }
    void setOn(bool on);
    UIClockTableCellDelegate *delegate() const { return m_delegate; }
    void setDelegate(UIClockTableCellDelegate *delegate) { m_delegate = delegate; }

    platform::Switch *switchBtn() const { return m_switchBtn; }
    QLabel *nameLab() const { return m_nameLab; }
    QLabel *distanceNumLab() const { return m_distanceNumLab; }
    QLabel *locationLab() const { return m_locationLab; }
    QLabel *centerLeftLab() const { return m_centerLeftLab; }

    void layoutSubviews() override;

private:
    void switchMoved(bool on);

    AlarmClockDataPtr m_alarmData;
    bool m_on = false;
    UIClockTableCellDelegate *m_delegate = nullptr;
    platform::Switch *m_switchBtn = nullptr;
    QLabel *m_nameLab = nullptr;
    QLabel *m_distanceNumLab = nullptr;
    QLabel *m_locationLab = nullptr;
    QLabel *m_centerLeftLab = nullptr;
};
