#pragma once

#include "Base/Extensions/NotificationExt.h"

#include <QDateTime>
#include <QList>
#include <QWidget>

class KRButton;
class QLabel;
class QXDialView;

// One period page of the sport page's header: the period's name, its distance, steps and
// calories on three buttons, the chosen one on a dial against the daily target times the
// period's days, and a playful comparison under it. Tapping the dial steps through the three
// values; the trend screen's chosen quantity selects the matching button on every page.
class QXSportTableHeaderCell : public QWidget
{
    Q_OBJECT
public:
    enum Value { Distance = 0, Steps = 1, Calories = 2 }; // the buttons' order on screen

    explicit QXSportTableHeaderCell(QWidget *parent = nullptr);

    int unit() const { return m_unit; }
    void setUnit(int unit) { m_unit = unit; }
    QList<QDateTime> dates() const { return m_dates; }
    void setDates(const QList<QDateTime> &dates) { m_dates = dates; }
    quint64 stepCount() const { return m_stepCount; }
    void setStepCount(quint64 steps) { m_stepCount = steps; }
    double distences() const { return m_distences; }
    void setDistences(double metres) { m_distences = metres; }
    double calories() const { return m_calories; }
    void setCalories(double kcal) { m_calories = kcal; }

    QList<KRButton *> buttonsArray() const { return m_buttonsArray; }
    QLabel *dateLabel() const { return m_dateLabel; }
    QXDialView *dialView() const { return m_dialView; }
    QLabel *dialLabel() const { return m_dialLabel; }
    QLabel *targetLabel() const { return m_targetLabel; }
    QLabel *tipsLabel() const { return m_tipsLabel; }
    // The selected button, or -1.
    int selectedValue() const;

    void reloadSubViewContent();
    void segmentButtonDidPressed(KRButton *button);
    // A tap at a point of the page.
    void handleTap(const QPointF &point);
    // The shared count of dial taps (steps, calories, distance in turn).
    static void resetTapCounter();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void setupSubViews();
    void layoutSubViews();
    void reloadDatelabel();
    void reloadSegmentButtons();
    void reloadDialView();
    void reloadTipsLabel();
    void selectValue(int value);

    int m_unit = 2;
    QList<QDateTime> m_dates;
    quint64 m_stepCount = 0;
    double m_distences = 0;
    double m_calories = 0;
    QList<KRButton *> m_buttonsArray;
    QLabel *m_dateLabel = nullptr;
    QXDialView *m_dialView = nullptr;
    QLabel *m_dialLabel = nullptr;
    QLabel *m_targetLabel = nullptr;
    QLabel *m_tipsLabel = nullptr;
    NotificationExt m_observers;
};
