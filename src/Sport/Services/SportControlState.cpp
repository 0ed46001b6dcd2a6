/*
 * Setting the period or the quantity to the value it already has emits nothing, so a page that
 * sets it again from its own handler starts no loop.
 */
#include "Sport/Services/SportControlState.h"

#include "Platform/Foundation/Shared.h"

SportControlState &SportControlState::shareSportControlState()
{
    return platform::Shared<SportControlState>::instance();
}

void SportControlState::setCurrentType(qint32 type)
{
    if (type == m_currentType)
        return;
    m_currentType = type;
    emit currentTypeChanged(type);
}

void SportControlState::setMileageOrKcal(qint64 value)
{
    if (value == m_mileageOrKcal)
        return;
    m_mileageOrKcal = value;
    emit mileageOrKcalChanged(value);
}

// No signal goes out here, and the period and quantity stay.
void SportControlState::resetAllValue()
{
    m_inDate = m_inWeek = m_inMonth = m_inData = {};
}
