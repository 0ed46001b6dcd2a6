/*
 * Runs walking and driving route searches through one map-search kit and hands the outcome to the
 * delegate. Both kinds share one path: the ends are converted from WGS-84 to GCJ-02, the request
 * goes to the kit, and its answer is converted back into route lines. The search type travels with
 * the request, so that the answer reaches the matching delegate callback.
 */
#include "Navigation/Services/RouteSearch/KRRouteSearch.h"


#include "Core/Setting/WebServiceSettings.h"
#include "Map/Services/Location/KRLocationConverter.h"

#include <QLoggingCategory>

#include <vector>

// Route ends are positions: debug only, off unless enabled
// (QT_LOGGING_RULES="pendari.navigation.routesearch.private.debug=true").
Q_LOGGING_CATEGORY(lcRouteSearchPrivate, "pendari.navigation.routesearch.private", QtInfoMsg)

bool KRRouteSearch::walkingSearch(const KRWalkingRoutePlanOption &option)
{
    return search(MapSearchKit::kSearchTypeWalking, option);
}

bool KRRouteSearch::drivingSearch(const KRDrivingRoutePlanOption &option)
{
    return search(MapSearchKit::kSearchTypeDriving, option);
}

bool KRRouteSearch::search(int searchType, const KRBaseRoutePlanOption &option)
{
    // The kit is made at the first search and reused, so the key is read from the settings once
    // for each search object.
    if (!m_kit)
        m_kit = std::make_unique<MapSearchKit>(WebServiceSettings::mapSearchKey());
    MapSearchKit::RouteRequest request;
    request.searchType = searchType;
    request.requireExtension = true;
    request.origin = KRLocationConverter::wgs84ToGcj02(option.from.pt);
    request.destination = KRLocationConverter::wgs84ToGcj02(option.to.pt);
    qCDebug(lcRouteSearchPrivate).noquote() << QStringLiteral("From: %1, To: %2")
                                           .arg(QString::asprintf("%f,%f", request.origin.latitude, request.origin.longitude),
                                                QString::asprintf("%f,%f", request.destination.latitude,
                                                                  request.destination.longitude));
    // The callback uses this object, which must therefore still exist when the answer arrives.
    m_kit->routeSearch(request, [this, searchType](const std::optional<MapSearchKit::RouteResponse> &response,
                                       const std::optional<KRError> &error) {
        // An error wins over a response that comes with it. When neither is there, the delegate
        // gets a null result and no error, so it has to check both.
        if (error || !response)
            answer(searchType, nullptr, error);
        else
            answer(searchType, resultFromResponse(*response), std::nullopt);
    });
    // True says only that the request was handed to the kit; a failed search is reported through
    // the delegate.
    return true;
}

void KRRouteSearch::answer(int searchType, const KRRouteSearchResultPtr &result, const std::optional<KRError> &error)
{
    // Checked when the answer arrives, so a delegate cleared during the search is not called.
    if (!m_delegate)
        return;
    if (searchType == MapSearchKit::kSearchTypeDriving)
        m_delegate->onGetDrivingRouteResult(this, result, error);
    else
        m_delegate->onGetWalkingRouteResult(this, result, error);
}

KRRouteSearchResultPtr KRRouteSearch::resultFromResponse(const MapSearchKit::RouteResponse &response)
{
    // The ends belong to the whole response, so they are converted once and every line gets the
    // same pair.
    const auto origin = KRLocationConverter::gcj02ToWgs84(response.origin);
    const auto destination = KRLocationConverter::gcj02ToWgs84(response.destination);
    auto result = std::make_shared<KRRouteSearchResult>();
    for (const MapSearchKit::Path &path : response.paths) {
        auto line = std::make_shared<KRWalkingRouteLine>();
        line->starting.location = origin;
        line->terminal.location = destination;
        line->duration = KRTime(path.duration);
        line->distance = path.distance;
        for (const MapSearchKit::Step &kitStep : path.steps) {
            auto step = std::make_shared<KRWalkingStep>();
            step->distance = kitStep.distance;
            step->duration = kitStep.duration;
            std::vector<double> pairs;
            // The polyline is a list of points separated by semicolons; skipping empty parts lets
            // a trailing semicolon pass without adding a point.
            for (const QString &piece : kitStep.polyline.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
                const auto gcj = MapSearchKit::coordinateFromText(piece);
                // A piece that cannot be read is dropped and the step keeps its other points.
                if (!gcj)
                    continue;
                const auto wgs = KRLocationConverter::gcj02ToWgs84(*gcj);
                pairs.push_back(wgs.longitude);
                pairs.push_back(wgs.latitude);
            }
            // The vector holds two numbers for each point, longitude first, while setPoints
            // expects the number of points: six values make three points.
            step->setPoints(pairs.data(), pairs.size() / 2);
            // The planning screen marks each step at its entrance with its instruction.
            if (step->pointsCount() > 0) {
                step->entrace.location = step->coordinateAt(0);
                step->instruction = kitStep.instruction;
            }
            // A step without points is still added, so its distance and duration are not lost.
            line->steps.append(step);
        }
        result->routes.append(line);
    }
    // A response without paths gives a result with an empty route list, not a null one.
    return result;
}
