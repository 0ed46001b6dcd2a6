#pragma once

#include <QObject>

// What the sport screens show, shared by all of them: the period (0 day, 1 week, 2 month), the
// quantity (0 mileage, 1 calories, 2 steps) and the largest values that scale the columns.
// The pages watch the period and the quantity through the signals.
class SportControlState : public QObject
{
    Q_OBJECT
public:
    static SportControlState &shareSportControlState();

    qint32 currentType() const { return m_currentType; }
    void setCurrentType(qint32 type);
    qint64 mileageOrKcal() const { return m_mileageOrKcal; }
    void setMileageOrKcal(qint64 value);

    // Per period: the largest calories, mileage and steps of any one day, week or month.
    struct Maxima
    {
        double kcal = 0;
        double mileage = 0;
        double step = 0;
        bool operator==(const Maxima &) const = default;
    };
    Maxima inDate() const { return m_inDate; }
    void setInDate(const Maxima &value) { m_inDate = value; }
    Maxima inWeek() const { return m_inWeek; }
    void setInWeek(const Maxima &value) { m_inWeek = value; }
    Maxima inMonth() const { return m_inMonth; }
    void setInMonth(const Maxima &value) { m_inMonth = value; }
    // The maxima of the period now shown.
    Maxima inData() const { return m_inData; }
    void setInData(const Maxima &value) { m_inData = value; }

    double maxKcalInDate() const { return m_inDate.kcal; }
    double maxMileageInDate() const { return m_inDate.mileage; }
    double maxStepInDate() const { return m_inDate.step; }
    double maxKcalInWeek() const { return m_inWeek.kcal; }
    double maxMileageInWeek() const { return m_inWeek.mileage; }
    double maxStepInWeek() const { return m_inWeek.step; }
    double maxKcalInMonth() const { return m_inMonth.kcal; }
    double maxMileageInMonth() const { return m_inMonth.mileage; }
    double maxStepInMonth() const { return m_inMonth.step; }
    double maxKcalInData() const { return m_inData.kcal; }
    double maxMileageInData() const { return m_inData.mileage; }
    double maxStepInData() const { return m_inData.step; }

    // All twelve maxima back to 0 (the trend screen, as it goes).
    void resetAllValue();

signals:
    void currentTypeChanged(qint32 type);
    void mileageOrKcalChanged(qint64 value);

private:
    qint32 m_currentType = 0;
    qint64 m_mileageOrKcal = 0;
    Maxima m_inDate, m_inWeek, m_inMonth, m_inData;
};
