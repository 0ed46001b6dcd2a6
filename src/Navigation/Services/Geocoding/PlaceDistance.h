#pragma once

#include <QVariant>
#include <QVariantList>

// The web geocoder's place lists: "distance" read as an integer (a number, or the leading
// digits of a text; 0 otherwise) and the exchange sort that orders them nearest first.
class PlaceDistance
{
public:
    static qint64 integerValue(const QVariant &value);
    static qint64 distanceOfPlace(const QVariant &place);
    // For each position, every later entry that is strictly nearer changes places with it.
    static QVariantList sortedNearestFirst(QVariantList places);
};
