#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class InterestPointData;

// Looks up the addresses of interest points that have none, for the rows that show them.
// Requests are gathered rather than fired per row: points at the same place share one
// lookup, one lookup runs at a time, and lookups start at most once per kRequestInterval.
// The answer goes into the point and its stored row.
class InterestPointAddressQueue
{
public:
    // Asks the geocoding service for the address of a WGS-84 position; done gets the
    // formatted address, or nothing on failure.
    using Geocoder = std::function<void(double latitude, double longitude,
                                        std::function<void(const std::optional<QString> &address)> done)>;

    static constexpr double kRequestInterval = 1.0;

    static InterestPointAddressQueue &sharedQueue();
    InterestPointAddressQueue();
    ~InterestPointAddressQueue();

    // Installed by the geocoding service; without one, requests wait.
    void setGeocoder(Geocoder geocoder);
    bool hasGeocoder() const { return bool(m_geocoder); }

    // Queues the point once, however often its row asks.
    void requestAddress(const std::shared_ptr<InterestPointData> &point);
    int pendingCount() const { return int(m_pending.size()); }
    bool isBusy() const { return m_busy; }

private:
    struct Place
    {
        double latitude = 0;
        double longitude = 0;
        QList<std::weak_ptr<InterestPointData>> points;
    };

    void schedule(double delay);
    void pump();
    void finish(const Place &place, const std::optional<QString> &address);

    Geocoder m_geocoder;
    QList<Place> m_pending;
    bool m_busy = false;
    bool m_scheduled = false;
    double m_lastStart = -1e18;
    QObject m_context;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0); // answers after destruction are dropped
};
