/*
 * Reads distances leniently out of loosely typed JSON values and orders place lists by them.
 * Anything without a readable number counts as 0, so a place lacking a distance sorts among the
 * nearest.
 */
#include "Navigation/Services/Geocoding/PlaceDistance.h"

#include <QVariantMap>

#include <utility>

qint64 PlaceDistance::integerValue(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
        // Fractions are cut toward zero: 12.9 gives 12.
        return qint64(value.toDouble());
    case QMetaType::QString: {
        const QString text = value.toString();
        qsizetype i = 0;
        while (i < text.size() && text.at(i).isSpace())
            ++i;
        const qsizetype start = i;
        if (i < text.size() && (text.at(i) == u'+' || text.at(i) == u'-'))
            ++i;
        const qsizetype digits = i;
        while (i < text.size() && text.at(i) >= u'0' && text.at(i) <= u'9')
            ++i;
        // " -12.7m" gives -12, while "abc" or a lone sign gives 0, as does a number too large for
        // 64 bits.
        return i > digits ? text.mid(start, i - start).toLongLong() : 0;
    }
    default:
        return 0;
    }
}

qint64 PlaceDistance::distanceOfPlace(const QVariant &place)
{
    return integerValue(place.toMap().value(QStringLiteral("distance")));
}

QVariantList PlaceDistance::sortedNearestFirst(QVariantList places)
{
    // Distances 30, 10, 20 become 10, 30, 20 and then 10, 20, 30. Equal distances may change
    // order: 5a, 5b, 1 ends as 1, 5b, 5a.
    for (qsizetype i = 0; i < places.size(); ++i) {
        for (qsizetype j = i + 1; j < places.size(); ++j) {
            if (distanceOfPlace(places.at(j)) < distanceOfPlace(places.at(i)))
                places.swapItemsAt(i, j);
        }
    }
    return places;
}
