#pragma once

#include "Platform/Map/Annotation.h"

#include <QDateTime>
#include <QString>

#include <memory>

class AlarmClockData;
using AlarmClockDataPtr = std::shared_ptr<AlarmClockData>;

// A location alarm: a named place with a reminder distance. It is also the alarm's map
// annotation, whose markers cluster under "20". The stored coordinate is WGS-84; only the
// copies the maps show carry map coordinates.
class AlarmClockData : public platform::PointAnnotation
{
    Q_OBJECT
public:
    static inline const QString kGroupTag = QStringLiteral("20");

    explicit AlarmClockData(const platform::LocationCoordinate2D &coordinate = {}, const QString &pointName = {},
                            QObject *parent = nullptr);

    // Every field, texts and date included; the copy has no parent.
    AlarmClockDataPtr copy() const;

    QString pointName() const { return m_pointName; }
    void setPointName(const QString &name) { m_pointName = name; }
    qint64 distanceNum() const { return m_distanceNum; }
    void setDistanceNum(qint64 metres) { m_distanceNum = metres; }
    bool isOnlyOnce() const { return m_isOnlyOnce; }
    void setIsOnlyOnce(bool once) { m_isOnlyOnce = once; }
    bool isOpen() const { return m_isOpen; }
    void setIsOpen(bool open) { m_isOpen = open; }
    QString ringName() const { return m_ringName; }
    void setRingName(const QString &name) { m_ringName = name; }
    QString positionName() const { return m_positionName; }
    void setPositionName(const QString &name) { m_positionName = name; }
    // The key in the store; 0 until stored.
    qint32 pointNum() const { return m_pointNum; }
    void setPointNum(qint32 number) { m_pointNum = number; }
    QDateTime createTime() const { return m_createTime; }
    void setCreateTime(const QDateTime &time) { m_createTime = time; }
    qint32 annotationType() const { return m_annotationType; }
    void setAnnotationType(qint32 type) { m_annotationType = type; }
    qint32 poTag() const { return m_poTag; }
    void setPoTag(qint32 tag) { m_poTag = tag; }
    // How often it rang since it was last armed.
    qint32 ringNum() const { return m_ringNum; }
    void setRingNum(qint32 count) { m_ringNum = count; }

    QString title() const override { return m_pointName; }
    QString groupTag() const override { return kGroupTag; }

private:
    QString m_pointName;
    qint64 m_distanceNum = 0;
    bool m_isOnlyOnce = false;
    bool m_isOpen = false;
    QString m_ringName;
    QString m_positionName;
    qint32 m_pointNum = 0;
    QDateTime m_createTime;
    qint32 m_annotationType = 0;
    qint32 m_poTag = 0;
    qint32 m_ringNum = 0;
};
