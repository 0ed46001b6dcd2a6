#pragma once

#include "Base/Extensions/NotificationExt.h"
#include "Sport/Screens/SportChartView.h"

#include <QFont>
#include <QWidget>

class QLabel;
class QPushButton;

inline const QString kCusSegViewClickNote = QStringLiteral("CusSegViewClick");

// The four totals of the chart's selected bar: steps, distance, calories and sport time.
class SportTrendSubInfoView : public QWidget
{
    Q_OBJECT
public:
    explicit SportTrendSubInfoView(const QRect &frame, QWidget *parent = nullptr);
    ~SportTrendSubInfoView() override;

    void refreshTrendSubInfoWithIndex(qint64 bar);
    QLabel *valueLabel(int cell) const { return m_values[cell]; }
    QLabel *nameLabel(int cell) const { return m_names[cell]; }
    QFont valueFont() const { return m_valueFont; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QFont m_valueFont;
    QLabel *m_values[4] = {};
    QLabel *m_names[4] = {};
    NotificationExt m_observers;
};

// The day / week / month switch under the trend chart.
class CusSegView : public QWidget
{
    Q_OBJECT
public:
    explicit CusSegView(const QRect &frame, QWidget *parent = nullptr);

    CusSegViewDelegate *delegate = nullptr; // not owned
    QPushButton *button(int period) const { return m_buttons[period]; }
    int selectedPeriod() const { return m_selected; }
    void BtnClick(int tag);
    void refreshButtonWith(int period);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QPushButton *m_buttons[3] = {};
    QWidget *m_outline = nullptr; // the border and separators, over the buttons
    int m_selected = 0;
};
