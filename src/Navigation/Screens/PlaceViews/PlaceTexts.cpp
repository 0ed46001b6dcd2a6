/*
 * Turns positions, distances and altitudes into the texts and coloured lines of the place views,
 * and checks replies before they are shown. An altitude runs from requestAltitude through
 * altitudeFromReply to the caller's show function, and altitudeLine makes the line for it. The
 * functions keep no state of their own; request counters and ids stay with the caller.
 */
#include "Navigation/Screens/PlaceViews/PlaceTexts.h"

#include "Base/Text/ValueFormatting.h"
#include "Core/Setting/SettingManager.h"
#include "Map/Services/Location/KRLocationService.h"
#include "Map/Services/Location/KRUserLocation.h"
#include "Map/Services/Location/LocationHelper.h"
#include "Navigation/Services/Geocoding/KRGeoCodeSearch.h"
#include "Platform/Foundation/Localization.h"

#include <cmath>

namespace {
// Below the deepest dry land and above the highest summit, an altitude is a broken reply.
constexpr double kLowestAltitude = -500;
constexpr double kHighestAltitude = 9000;
} // namespace

namespace PlaceTexts {

QFont systemFont(int pixels, bool bold)
{
    QFont font;
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QString coordinateText(const platform::LocationCoordinate2D &gps, const SettingManager &settings)
{
    const int style = int(settings.jingweduFormat());
    // A format setting that yields no text falls back to style 0, and an empty string is the last
    // resort.
    if (std::optional<QString> text = StringMap::formatedStringFromCoordinate(gps.latitude, gps.longitude, style))
        return *text;
    return StringMap::formatedStringFromCoordinate(gps.latitude, gps.longitude, 0).value_or(QString());
}

std::optional<double> distanceFromUser(const platform::LocationCoordinate2D &gps, KRLocationService &locations)
{
    KRUserLocation *user = locations.userLocation();
    const std::optional<platform::Location> here = user ? user->location() : std::nullopt;
    if (!here)
        return std::nullopt;
    return platform::Location(gps.latitude, gps.longitude).distanceFromLocation(*here);
}

// Takes the first entry of the list. The limits themselves pass, and the fraction is cut towards
// zero: 123.9 gives 123, 9000 stays, 9000.5 is refused.
std::optional<qint64> altitudeFromReply(qint32 code, const QVariant &altitudes)
{
    if (code != 0)
        return std::nullopt;
    const QVariantList list = altitudes.toList();
    if (list.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double value = list.first().toDouble(&ok);
    if (!ok || !std::isfinite(value) || value < kLowestAltitude || value > kHighestAltitude)
        return std::nullopt;
    return qint64(value);
}

// Each call raises the caller's counter, so an answer counts just while it is the newest: after
// requests 1 and 2, the answer to 1 finds the counter at 2 and is dropped. The counter is held by
// reference and must live as long as what alive watches. A refused reply does not call show.
void requestAltitude(const platform::LocationCoordinate2D &point, quint64 &requests, std::weak_ptr<bool> alive,
                     std::function<void(qint64 metres)> show)
{
    const quint64 request = ++requests;
    LocationHelper::elevationCorrectionGetBatchAltitudeByCoordinate(
        point, [&requests, alive = std::move(alive), request, show = std::move(show)](qint32 code, const QString &,
                                                                                        const QVariant &altitudes) {
            // The counter lives in the panel: it is read only once alive says the panel is there.
            if (alive.expired() || request != requests)
                return;
            if (const std::optional<qint64> metres = altitudeFromReply(code, altitudes))
                show(*metres);
        });
}

// An awaited id of 0 means no request is pending. A null result for the awaited request is let
// through, so the caller must check for it; a result whose whole degrees differ from the shown
// point's is refused.
bool isAwaitedGeocode(const KRGeoCodeSearch *search, quint64 awaited, const KRReverseGeoCodeResultPtr &result,
                      const platform::LocationCoordinate2D &shown)
{
    if (!search || awaited == 0 || search->answeringRequestId() != awaited)
        return false;
    return !result || sameWholeDegrees(result->location, shown);
}

AttributedText altitudeLine(const QString &coordinateText, qint64 metres, const QFont &font)
{
    const QString word = KRLocalizedString(QStringLiteral("海拔"));
    AttributedText text;
    text.append({coordinateText + QStringLiteral(", ") + word, font, darkGrey()});
    text.append({QStringLiteral("%1m").arg(metres), font, accentGreen()});
    return text;
}

AttributedText distanceLine(double metres, const QFont &font)
{
    AttributedText text;
    text.append({KRLocalizedString(QStringLiteral("距离我")), font, grey()});
    text.append({StringUtility::formatedStringFromDistance(float(metres)), font, accentGreen()});
    return text;
}

// Cuts towards zero: 31.2 and 31.9 both give 31, while 30.9 gives 30 and differs.
bool sameWholeDegrees(const platform::LocationCoordinate2D &a, const platform::LocationCoordinate2D &b)
{
    return std::trunc(a.latitude) == std::trunc(b.latitude) && std::trunc(a.longitude) == std::trunc(b.longitude);
}

} // namespace PlaceTexts
