#pragma once

#include "Map/Services/Terrain/TerrainBlock.h"
#include "Map/Services/Terrain/TerrainOfferSources.h"
#include "Platform/Device/Location.h"

#include <QString>

#include <functional>
#include <optional>

// What a map screen decides about the terrain data of the area in view, without widgets: the
// offer after the user moved the map (what is offered, marking it offered once), the manual
// downloads from the location panels, what the panels say of a tile or block, and queueing one.
// The screen shows the prompt and the toasts and follows the queues' progress on its map.
// Coordinates are WGS-84.
class TerrainOfferLogic
{
public:
    // Below this zoom level nothing is offered.
    static constexpr double kRemindMinZoomLevel = 11.0;
    // The offer's content, as bits; the prompt's remind view takes the same values.
    enum Kind : int { Nothing = 0, Contour = 1, Road = 2, Both = 3 };

    // The map the check runs for.
    struct MapState
    {
        double zoomLevel = 0;
        // Terrain previews offer their layer whatever the display setting says.
        bool ignoresContourSetting = false;
        bool ignoresRoadSetting = false;
    };

    struct Offer
    {
        int kind = Nothing;
        // The catalogue entries at the coordinate (either may be missing), as the prompt lists them.
        std::optional<ContourConfig> contour;
        std::optional<RoadNetworkConfig> road;
        QString contourSize;
        QString roadSize;
        qint64 contourId() const { return contour ? contour->fid : 0; }
        qint64 roadId() const { return road ? road->fid : 0; }
    };

    // A download asked for by hand.
    enum class Manual { Offline, NoData, Present, Download };
    struct ManualAnswer
    {
        Manual answer = Manual::NoData;
        qint64 id = 0;
    };

    explicit TerrainOfferLogic(TerrainOfferSources sources);

    static QString offlineText();
    static QString nothingChosenText();

    // The offer for the map's centre, kind Nothing when there is none: no layer shown, no
    // network, or nothing wanted that is not stored or queued already.
    Offer offerAt(const platform::LocationCoordinate2D &coordinate, const MapState &map) const;
    // Marked as soon as the prompt shows, whatever the answer: an area is offered once.
    void markOffered(const Offer &offer);
    qint64 lastContourRemindID() const { return m_lastContourRemindID; }
    qint64 lastRoadRemindID() const { return m_lastRoadRemindID; }

    // The user's ticks on confirming: what to queue (an id of 0 is skipped); none when nothing
    // is ticked and the prompt stays.
    struct Chosen
    {
        qint64 contourId = 0;
        qint64 roadId = 0;
    };
    static std::optional<Chosen> chosen(int ticked, const Offer &offer);

    ManualAnswer manualContour(const platform::LocationCoordinate2D &coordinate) const;
    ManualAnswer manualRoad(const platform::LocationCoordinate2D &coordinate) const;

    // What the location panels say of the tile or block covering the coordinate; none when it
    // is neither downloading nor downloaded and may be downloaded.
    std::optional<QString> contourStateMessage(const platform::LocationCoordinate2D &coordinate) const;
    std::optional<QString> roadStateMessage(const platform::LocationCoordinate2D &coordinate) const;

    // Queue one tile or block unless it is stored or queued by then; callable on any thread
    // and after the screen went.
    std::function<void(qint64)> contourQueuer() const;
    std::function<void(qint64)> roadQueuer() const;

    void follow(const std::shared_ptr<TifFileDownloadManagerDelegate> &tiles,
                const std::shared_ptr<RoadNetworkDownloadMangerDelegate> &blocks) const;
    void unfollow(const TifFileDownloadManagerDelegate *tiles, const RoadNetworkDownloadMangerDelegate *blocks) const;

private:
    std::optional<ContourConfig> contourAt(const platform::LocationCoordinate2D &coordinate) const;
    std::optional<RoadNetworkConfig> roadAt(const platform::LocationCoordinate2D &coordinate) const;
    bool reachable() const;

    TerrainOfferSources m_sources;
    qint64 m_lastContourRemindID = 0;
    qint64 m_lastRoadRemindID = 0;
};
