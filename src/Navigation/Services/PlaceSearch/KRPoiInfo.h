#pragma once

#include "Platform/Device/Location.h"

#include <QString>

#include <memory>

// A place: what every place handed out by the geocoding and place search adapters answers.
// The plain record stores its fields; the map-search kit's record overrides the kind and the
// point, which it keeps in the kit's own system. pt() is always WGS-84.
class KRPoiInfo
{
public:
    virtual ~KRPoiInfo() = default;

    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    QString uid() const { return m_uid; }
    void setUid(const QString &uid) { m_uid = uid; }
    QString address() const { return m_address; }
    void setAddress(const QString &address) { m_address = address; }
    QString city() const { return m_city; }
    void setCity(const QString &city) { m_city = city; }
    QString phone() const { return m_phone; }
    void setPhone(const QString &phone) { m_phone = phone; }
    QString postcode() const { return m_postcode; }
    void setPostcode(const QString &postcode) { m_postcode = postcode; }
    virtual qint32 epoitype() const { return m_epoitype; }
    virtual void setEpoitype(qint32 type) { m_epoitype = type; }
    virtual platform::LocationCoordinate2D pt() const { return m_pt; }
    virtual void setPt(const platform::LocationCoordinate2D &pt) { m_pt = pt; }

private:
    QString m_name;
    QString m_uid;
    QString m_address;
    QString m_city;
    QString m_phone;
    QString m_postcode;
    qint32 m_epoitype = 0;
    platform::LocationCoordinate2D m_pt;
};

using KRPoiInfoPtr = std::shared_ptr<KRPoiInfo>;
