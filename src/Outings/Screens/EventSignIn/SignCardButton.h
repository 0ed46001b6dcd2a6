#pragma once

#include "Controls/Buttons/KRButton.h"

#include <QColor>

// The filled buttons of the sign-in cards (save, share): a rounded plate under the title.
class SignCardButton : public KRButton
{
    Q_OBJECT
public:
    SignCardButton(const QString &title, const QColor &fill, double radius, QWidget *parent = nullptr);

    QColor fill() const { return m_fill; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_fill;
    double m_radius = 0;
};
