#pragma once

#include "Base/Text/AttributedText.h"
#include "Controls/Style/Palette.h"
#include "Navigation/Services/Geocoding/KRReverseGeoCodeResult.h"
#include "Platform/Device/Location.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

class KRGeoCodeSearch;
class KRLocationService;
class SettingManager;

// What the place panels and screens share: the coordinate in the user's format, the distance
// from the user, the altitude reply and the lines made of them.
namespace PlaceTexts {

inline QColor accentGreen() { return Palette::color(PaletteRole::Brand); }
inline QColor darkGrey() { return Palette::color(PaletteRole::Text); }
inline QColor grey() { return Palette::color(PaletteRole::SecondaryTextGrey); }

QFont systemFont(int pixels, bool bold = false);

// Longitude first, in the format settings keep (decimal degrees for a style out of range).
QString coordinateText(const platform::LocationCoordinate2D &gps, const SettingManager &settings);

// Metres from the user's current position; nothing while no position is known.
std::optional<double> distanceFromUser(const platform::LocationCoordinate2D &gps, KRLocationService &locations);

// The altitude of an altitude reply: the first of a successful reply's list, when it is a
// number of a height found on Earth. Nothing for a failure, an empty list or a broken value.
std::optional<qint64> altitudeFromReply(qint32 code, const QVariant &altitudes);

// Asks for the point's altitude and hands a usable one to show, only while the panel that
// owns alive lives and this is still the newest of its requests: a reply for an earlier point
// must not put its height under a later coordinate.
void requestAltitude(const platform::LocationCoordinate2D &point, quint64 &requests, std::weak_ptr<bool> alive,
                     std::function<void(qint64 metres)> show);

// True for the reverse geocoding answer a panel waits for: the reply to its latest request
// (awaited, 0 while none is out) whose place lies in the shown point's whole degrees. An
// answer for a point the map has since left is dropped.
bool isAwaitedGeocode(const KRGeoCodeSearch *search, quint64 awaited, const KRReverseGeoCodeResultPtr &result,
                      const platform::LocationCoordinate2D &shown);

// "%@, 海拔%zdm": the coordinate text in dark grey, the altitude in green.
AttributedText altitudeLine(const QString &coordinateText, qint64 metres, const QFont &font);

// "距离我%@": the words in grey, the distance in green.
AttributedText distanceLine(double metres, const QFont &font);

// True when both points lie in the same whole degrees of latitude and longitude (truncated).
bool sameWholeDegrees(const platform::LocationCoordinate2D &a, const platform::LocationCoordinate2D &b);

} // namespace PlaceTexts
