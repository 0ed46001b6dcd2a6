/*
 * Switches the process to another time zone and default locale, and puts both back on destruction.
 */
#include "Base/Dates/LocalZone.h"

#include "Platform/Foundation/Shared.h"

#include <ctime>

LocalZone::LocalZone(const char *zone, QLocale locale)
    : m_hadZone(qEnvironmentVariableIsSet("TZ"))
    , m_previousZone(qgetenv("TZ"))
{
    qputenv("TZ", zone);
    tzset();
    QLocale::setDefault(locale);
    // Values derived from the zone (the 2010 reference date) are made again.
    platform::SharedRegistry::resetAll();
}

LocalZone::~LocalZone()
{
    // An empty TZ is not the same as none, so a variable that was unset is removed again.
    if (m_hadZone)
        qputenv("TZ", m_previousZone);
    else
        qunsetenv("TZ");
    tzset();
    QLocale::setDefault(m_previousLocale);
    platform::SharedRegistry::resetAll();
}
