#pragma once

#include "Navigation/Services/Districts/KRPlace.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QVariantList>

#include <optional>

// The province, city and county a point lies in, as places of the district tree built from
// the area resource; its index is an area id. A value: made, read and copied.
class KRDistrict
{
public:
    enum Level : quint32 { Province = 1, City = 2, County = 3 };

    static KRDistrict districtByIndex(qint64 index);
    static std::optional<KRDistrict> districtFromString(const QString &string);
    static std::optional<QVariantList> loadDistrictData();
    static QList<KRPlacePtr> loadDistrictTree();
    static QList<KRPlacePtr> loadDistrictTreeIncludedCityOnTop(bool includedCityOnTop);
    static QList<KRPlacePtr> loadAllCities();
    static void loadDistrictsTo(QList<KRPlacePtr> *provinces, QMap<QString, QList<KRPlacePtr>> *cityDictionary);
    static QList<KRPlacePtr> placesOfIndexes(const QList<qint64> &indexes);
    static void findPlacesOfIndexes(const QList<qint64> &indexes, const QList<KRPlacePtr> &places, QList<KRPlacePtr> &result);
    static KRPlacePtr searchPlaceNamed(const QString &name, const QList<KRPlacePtr> &places);

    static KRDistrict initWithDistrictIndex(qint64 index);
    static KRDistrict initWithProvince(const QString &province, const QString &city, const QString &county);
    static KRDistrict initWithString(const QString &string);
    static KRDistrict initWithProvinceIndex(qint64 provinceIndex, qint64 cityIndex);

    KRPlacePtr province() const { return m_province; }
    KRPlacePtr city() const { return m_city; }
    KRPlacePtr county() const { return m_county; }
    bool isValid() const { return m_province || m_city || m_county; }
    QString stringValue() const;
    qint64 districtIndex() const;
    QString description() const { return stringValue(); }
    KRDistrict copy() const;

private:
    // Walks the tree (flag off) and sets the fields of every place the test accepts.
    template <class Test>
    static KRDistrict walk(const Test &matches);
    // The same district over places of its own, not those of the kept tree.
    KRDistrict ownPlaces() const;

    KRPlacePtr m_province;
    KRPlacePtr m_city;
    KRPlacePtr m_county;
};
