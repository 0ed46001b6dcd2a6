/*
 * Gives access to the common link instance through platform::Shared.
 */
#include "Sport/SportRecorderLink.h"

#include "Platform/Foundation/Shared.h"

SportRecorderLink &SportRecorderLink::shared()
{
    return platform::Shared<SportRecorderLink>::instance();
}
