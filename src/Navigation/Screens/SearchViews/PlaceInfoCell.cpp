/*
 * Keeps a copy of the given place and writes its name and its city with district into the two
 * labels of a subtitle-style cell.
 */
#include "Navigation/Screens/SearchViews/PlaceInfoCell.h"

PlaceInfoCell::PlaceInfoCell(QWidget *parent)
    : platform::TableViewCell(platform::TableViewCell::Style::Subtitle, kReuseIdentifier, parent)
{
}

void PlaceInfoCell::setPlaceInfo(const PlaceInfo &place)
{
    m_placeInfo = place;
    textLabel()->setText(place.name);
    detailTextLabel()->setText(place.district.isEmpty() ? place.city : place.city + place.district);
}
