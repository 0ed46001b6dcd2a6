#pragma once

#include "Platform/Store/ObjectId.h"

#include <QDateTime>
#include <QVariantMap>

#include <memory>

class QXStepObject;
using QXStepObjectPtr = std::shared_ptr<QXStepObject>;

// A step piece: a span of continuous walking with its steps, calories (kcal), mileage
// (metres) and times (seconds); serverId 0 until uploaded, storeID once stored.
class QXStepObject
{
public:
    static QXStepObjectPtr create() { return std::make_shared<QXStepObject>(); }

    QDateTime startTime() const { return m_startTime; }
    void setStartTime(const QDateTime &value) { m_startTime = value; }
    QDateTime endTime() const { return m_endTime; }
    void setEndTime(const QDateTime &value) { m_endTime = value; }
    qint64 stepCount() const { return m_stepCount; }
    void setStepCount(qint64 value) { m_stepCount = value; }
    qint64 totalTime() const { return m_totalTime; }
    void setTotalTime(qint64 value) { m_totalTime = value; }
    qint64 pauseTime() const { return m_pauseTime; }
    void setPauseTime(qint64 value) { m_pauseTime = value; }
    qint64 serverId() const { return m_serverId; }
    void setServerId(qint64 value) { m_serverId = value; }
    double totalMileage() const { return m_totalMileage; }
    void setTotalMileage(double value) { m_totalMileage = value; }
    double caloriesExhausted() const { return m_caloriesExhausted; }
    void setCaloriesExhausted(double value) { m_caloriesExhausted = value; }
    platform::ObjectId storeID() const { return m_storeID; }
    void setStoreID(const platform::ObjectId &value) { m_storeID = value; }
    // The account the steps were counted under (0: nobody was logged in). Only that account
    // may upload them.
    qint64 ownerId() const { return m_ownerId; }
    void setOwnerId(qint64 value) { m_ownerId = value; }

    // The keyed form of the current-piece archive; mileage and calories as 32-bit floats.
    QVariantMap encode() const;
    static QXStepObjectPtr decode(const QVariantMap &archive);

    // The server's form of a piece ("stepPieces" of a reply): times in milliseconds, distance
    // and calories as 32-bit floats. Nothing for anything but a non-empty dictionary.
    static QXStepObjectPtr initWithDict(const QVariant &dict);
    // What "uploadSteps" sends for this piece; empty without an end time, whose day names
    // the piece on the server.
    QVariantMap convertToUploadInfo() const;
    // Copies every field but storeID; nothing for no piece.
    void assignPropertiesByNewStepObjc(const QXStepObjectPtr &other);

private:
    QDateTime m_startTime;
    QDateTime m_endTime;
    qint64 m_stepCount = 0;
    qint64 m_totalTime = 0;
    qint64 m_pauseTime = 0;
    qint64 m_serverId = 0;
    double m_totalMileage = 0;
    double m_caloriesExhausted = 0;
    platform::ObjectId m_storeID;
    qint64 m_ownerId = 0;
};
