#pragma once

#include "Controls/Buttons/KRButton.h"

// The small badge beside a sender's name or avatar: a pin and how far away the message was
// sent, in steps ("<50m" … "<1km", then tenths of kilometres). It sizes itself to its text.
class DistanceIndicator : public KRButton
{
    Q_OBJECT
public:
    explicit DistanceIndicator(QWidget *parent = nullptr);
    static DistanceIndicator *indicatorWithDistance(float metres, QWidget *parent = nullptr);

    float distance() const { return m_distance; }
    void setDistance(float metres);

    // The metres are rounded up first, so 49.2 m is already "<100m".
    static QString distanceStringFromValue(float metres);

private:
    float m_distance = 0;
};
