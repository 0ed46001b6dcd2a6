#pragma once

#include "Controls/Screens/KorvaViewController.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"

#include <QDateTime>

class QLabel;
class PickerView;
class QXAlertView;

// Entering a sport that was not recorded: its duration and its end, with the calories of that
// sport shown as the duration changes. "finish" stores a record without points, marked as
// entered by hand, in the sport store.
class SimulateSportRecordViewController : public KorvaViewController
{
    Q_OBJECT
public:
    explicit SimulateSportRecordViewController(QObject *parent = nullptr);

    qint64 sportType() const { return m_sportType; }
    void setSportType(qint64 type) { m_sportType = type; }
    double minNum() const { return m_minNum; }
    QDateTime endDate() const { return m_endDate; }
    double kcal() const { return m_kcal; }

    void refreshKcal();
    QDateTime getStartTimeWith(const QDateTime &date) const { return date.addSecs(-qint64(m_minNum * 60)); }
    // The picker answers, as "确定" applies them.
    void applyDuration(int hours, int minutes);
    void applyDate(int year, int month, int day);
    void applyTime(int hour, int minute);
    // Opens the picker of a value label (what a tap on it does).
    void gestureResponse(QLabel *label);
    QXAlertView *openPicker() const { return m_picker; }
    PickerView *openPickerView() const { return m_pickerView; }
    // Saves the record; false, with a message, when the entry is refused or the store fails.
    bool saveSportData();

    QLabel *kcalLab() const { return m_kcalLab; }
    QLabel *hourLab() const { return m_hourLab; }
    QLabel *minLab() const { return m_minLab; }
    QLabel *dateLab() const { return m_dateLab; }
    QLabel *timeLab() const { return m_timeLab; }

protected:
    void viewDidLoad() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setKcalLabelStyle();
    void refreshEndLabels();
    void addGestureWith(QLabel *label);
    void drawLines();

    qint64 m_sportType = -1;
    double m_minNum = 30;
    QDateTime m_endDate;
    double m_kcal = 0;
    QLabel *m_kcalLab = nullptr, *m_hourLab = nullptr, *m_minLab = nullptr, *m_dateLab = nullptr, *m_timeLab = nullptr;
    QXAlertView *m_picker = nullptr;
    PickerView *m_pickerView = nullptr;
};
