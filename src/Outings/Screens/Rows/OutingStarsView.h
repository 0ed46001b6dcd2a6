#pragma once

#include <QWidget>

// Five stars filled by the share of the shown score.
class OutingStarsView : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;

    // 0 to 1 of the five stars.
    double filledShare() const { return m_share; }
    void setFilledShare(double share);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_share = 0;
};
