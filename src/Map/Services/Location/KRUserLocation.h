#pragma once

#include "Map/Services/Location/SiteInfo.h"
#include "Platform/Device/Location.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// A map view moved its user marker to a fix.
inline const QString didMoveMyLocationNotification = QStringLiteral("didMoveMyLocationNotification");
struct DidMoveMyLocationNote
{
    static const QString &name() { return didMoveMyLocationNotification; }
    platform::Location location;
};

// The user's own position as maps show it: the current fix, the one before, the compass
// heading and whether the user is moving.
class KRUserLocation : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isMovingMode READ isMovingMode WRITE setIsMovingMode NOTIFY isMovingModeChanged)
public:
    explicit KRUserLocation(QObject *parent = nullptr);

    std::optional<platform::Location> location() const { return m_location; }
    // Moves the old fix into previousLocation and forgets the address.
    void setLocation(const std::optional<platform::Location> &location);
    std::optional<platform::Location> previousLocation() const { return m_previousLocation; }

    std::optional<platform::Heading> heading() const { return m_heading; }
    void setHeading(const std::optional<platform::Heading> &heading) { m_heading = heading; }

    bool isMoving() const { return m_isMoving; }
    // A change posts kKRUserLocationMovingStatusChangedNotification.
    void setIsMoving(bool isMoving);
    bool isMovingMode() const { return m_isMovingMode; }
    void setIsMovingMode(bool isMovingMode);

    QString address() const { return m_address; }
    void setAddress(const QString &address) { m_address = address; }
    QString title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }
    QString subtitle() const { return m_subtitle; }
    void setSubtitle(const QString &subtitle) { m_subtitle = subtitle; }

    // The current fix in WGS-84; invalid without a fix.
    platform::LocationCoordinate2D coordinate() const;
    platform::LocationCoordinate2D gpsCoordinate() const { return coordinate(); }
    // The coordinate in the system of a map source (its coordinate-system code).
    platform::LocationCoordinate2D mapCoordinateOfMapType(quint32 coordinateSystem) const;

    // Direction of the last move in degrees from east, clockwise; 0 without a previous fix.
    float movingHeadingDegree() const;
    bool isUpdating() const { return false; }

    // The place of a post at the current fix: named by the address when there is one, else
    // by the street (or the place's name) the reverse geocoder finds, else unnamed. The
    // handler is called once, on the main thread; nothing happens without one.
    void setupUserSiteInfoWithHandler(std::function<void(const SiteInfo &)> handler);

signals:
    void isMovingModeChanged(bool isMovingMode);

private:
    SiteInfo currentSiteInfo() const;

    std::optional<platform::Location> m_location;
    std::optional<platform::Location> m_previousLocation;
    std::optional<platform::Heading> m_heading;
    bool m_isMoving = false;
    bool m_isMovingMode = false;
    QString m_address;
    QString m_title;
    QString m_subtitle;
};
