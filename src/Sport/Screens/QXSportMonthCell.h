#pragma once

#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"

#include <QVariantMap>

class QLabel;

// The row of one month of the history: its number and its totals of distance, time and
// calories over the month's sport records.
class QXSportMonthCell : public platform::TableViewCell
{
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("sportMonthCell");
    explicit QXSportMonthCell(QWidget *parent = nullptr);

    QVariantMap content() const { return m_content; }
    void setContent(const QVariantMap &content);
    void setSelected(bool selected, bool animated) override;
    void layoutSubviews() override;

    QLabel *monthLabel() const { return m_monthLabel; }
    QLabel *totalMileLabel() const { return m_totalMileLabel; }
    QLabel *totalTimeLabel() const { return m_totalTimeLabel; }
    QLabel *totalCaloryLabel() const { return m_totalCaloryLabel; }

private:
    QVariantMap m_content;
    QLabel *m_monthLabel, *m_totalMileLabel, *m_totalTimeLabel, *m_totalCaloryLabel;
};
