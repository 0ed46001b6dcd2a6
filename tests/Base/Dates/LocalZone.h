#pragma once

#include <QByteArray>
#include <QLocale>

// Pins the local time zone and the default locale for the life of the object, so that local
// calendar tests pass on any machine; the previous ones come back afterwards.
class LocalZone
{
public:
    explicit LocalZone(const char *zone, QLocale locale = QLocale(QLocale::Chinese, QLocale::China));
    ~LocalZone();

private:
    bool m_hadZone;
    QByteArray m_previousZone;
    QLocale m_previousLocale;
};
