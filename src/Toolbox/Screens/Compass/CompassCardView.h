#pragma once

#include <QWidget>

// The card of the compass screen, turned by `angle` (degrees, clockwise) about its centre.
class CompassCardView : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double angle READ angle WRITE setAngle)
public:
    explicit CompassCardView(QWidget *parent = nullptr);
    double angle() const { return m_angle; }
    void setAngle(double angle);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_angle = 0;
};
