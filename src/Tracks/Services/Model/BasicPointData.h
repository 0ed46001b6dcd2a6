#pragma once

#include <QDateTime>
#include <QGeoCoordinate>
#include <QString>
#include <QVariantMap>

#include <memory>

// The base of every point object with a position: mark points, interest points, APRS points.
class BasicPointData
{
public:
    static constexpr const char *kArchiveClassName = "BasicPointData";

    BasicPointData() = default;
    virtual ~BasicPointData() = default;

    QGeoCoordinate coordinate() const { return QGeoCoordinate(m_latitude, m_longitude); }
    void setCoordinate(const QGeoCoordinate &coordinate);
    double latitude() const { return m_latitude; }
    double longitude() const { return m_longitude; }
    void setCoordinate(double latitude, double longitude);

    double altitude() const { return m_altitude; }
    void setAltitude(double altitude) { m_altitude = altitude; }
    double speed() const { return m_speed; }
    void setSpeed(double speed) { m_speed = speed; }
    QDateTime createTime() const { return m_createTime; }
    void setCreateTime(const QDateTime &time) { m_createTime = time; }
    QDateTime timestamp() const { return m_createTime; }
    qint64 pointNum() const { return m_pointNum; }
    void setPointNum(qint64 number) { m_pointNum = number; }
    // The clustering group on the map.
    virtual QString groupTag() const { return m_groupTag; }
    void setGroupTag(const QString &tag) { m_groupTag = tag; }

    // True for the same object, for equal non-zero numbers, or for an equal creation time at
    // exactly the same coordinate.
    bool isTheSameToPoint(const BasicPointData *other) const;

    virtual QVariantMap encode() const;
    virtual void decode(const QVariantMap &archive);

protected:
    void copyPropertiesFromInstance(const BasicPointData &other);

private:
    double m_latitude = 0;
    double m_longitude = 0;
    double m_altitude = 0;
    double m_speed = 0;
    QDateTime m_createTime;
    qint64 m_pointNum = 0;
    QString m_groupTag;
};
