#pragma once

#include <QString>

#include <memory>

// The address of a point as the web geocoder gives it. address holds the street name and
// postalCode the street number, as the service's fields are mapped; the country fields and
// route stay empty.
struct AddressComponents
{
    QString locality;
    QString subLocality;
    QString address;
    QString postalCode;
    QString ISOcountryCode;
    QString country;
    QString province;
    QString route;
    QString formatted_address;
};

using AddressComponentsPtr = std::shared_ptr<AddressComponents>;
