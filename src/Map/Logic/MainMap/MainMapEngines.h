#pragma once

#include "Platform/Device/Location.h"
#include "Tracks/Services/Model/TrackPointData.h"

#include <QString>
#include <QStringList>

#include <optional>

class KDLocationAlarmManager;
class KDRoutePointManager;
class KRLocationService;
class KRMapViewData;
class LocationAlarmService;
class NavigationManager;
class TextSpeaker;
class TrackRecordingManager;

// What the main map asks of the engines it does not own: the recorder, the navigation, the
// user's position, the alarms and the speaker. Tests answer with their own.
class MainMapEngines
{
public:
    virtual ~MainMapEngines() = default;

    virtual quint64 recorderStatus() const = 0;
    // Whether the recording stored the mark.
    [[nodiscard]] virtual bool addRecordedPlaceMark(const TrackPointDataPtr &mark) = 0;

    virtual quint32 navigationStatus() const = 0;
    virtual float estimatedDistance() const = 0;
    virtual double estimatedTime() const = 0;
    virtual double directDistance() const = 0;
    // The store ids of the navigation's generated and local tracks, those it has.
    virtual QStringList navigationTrackIds() const = 0;
    virtual void stopNavigation() = 0;
    virtual void clearNavigationData() = 0;
    virtual void vibrate() = 0;
    virtual void deleteRoutePoints(quint64 pointType) = 0;
    // Where the navigation leads, in WGS-84.
    virtual std::optional<platform::Location> navigationTarget() const = 0;

    virtual void startUserLocation() = 0;
    virtual std::optional<platform::Location> userLocation() const = 0;

    virtual quint64 alarmsOn() const = 0;
    // Whether the map data shows any alarm point (the alarms' group).
    virtual bool hasAlarmAnnotations() const = 0;
    // Clears the alarm by its number, as stored now.
    virtual void clearAlarm(qint32 number) = 0;

    virtual void speak(const QString &text) = 0;
};

// The application's engines, handed in by the screen.
class MainMapAppEngines : public MainMapEngines
{
public:
    MainMapAppEngines(TrackRecordingManager &recorder, NavigationManager &navigation, KRLocationService &location,
                      KDLocationAlarmManager &alarms, LocationAlarmService &alarmService, KDRoutePointManager &routePoints,
                      KRMapViewData &mapData, TextSpeaker &speaker);

    quint64 recorderStatus() const override;
    [[nodiscard]] bool addRecordedPlaceMark(const TrackPointDataPtr &mark) override;
    quint32 navigationStatus() const override;
    float estimatedDistance() const override;
    double estimatedTime() const override;
    double directDistance() const override;
    QStringList navigationTrackIds() const override;
    void stopNavigation() override;
    void clearNavigationData() override;
    void vibrate() override;
    void deleteRoutePoints(quint64 pointType) override;
    std::optional<platform::Location> navigationTarget() const override;
    void startUserLocation() override;
    std::optional<platform::Location> userLocation() const override;
    quint64 alarmsOn() const override;
    bool hasAlarmAnnotations() const override;
    void clearAlarm(qint32 number) override;
    void speak(const QString &text) override;

private:
    TrackRecordingManager &m_recorder;
    NavigationManager &m_navigation;
    KRLocationService &m_location;
    KDLocationAlarmManager &m_alarms;
    LocationAlarmService &m_alarmService;
    KDRoutePointManager &m_routePoints;
    KRMapViewData &m_mapData;
    TextSpeaker &m_speaker;
};
