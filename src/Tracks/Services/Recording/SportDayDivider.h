#pragma once

#include "Tracks/Services/Model/KorvaTrackData.h"

#include <QByteArray>
#include <QDateTime>
#include <QVariantMap>

#include <mutex>
#include <optional>

// What the day division reads of the running recording; the track recorder implements it.
class SportDivisionRecording
{
public:
    virtual ~SportDivisionRecording() = default;
    // -1 when the recording is no sport.
    virtual qint64 sportType() const = 0;
    virtual QDateTime startTime() const = 0;
    virtual double averageMovingSpeed() const = 0; // m/s
    virtual double currentDayMoveDistance() const = 0; // metres
    virtual double currentDayMoveTime() const = 0;     // seconds
    // The 48-byte point records from the first at or after from to the last at or before to.
    virtual QByteArray recordedPointsDataFromDate(const QDateTime &from, const QDateTime &to) const = 0;
    virtual void resetCurrentDayStatistics() = 0;
    // kcal for minutes of the sport at speed (km/h).
    virtual double calories(qint64 sportType, double speed, double minutes) const = 0;
};

// Divides a sport recording that runs over midnight into one sport record per calendar day,
// remembers the days already divided (Documents/sportDivideRecordMap.arc, so a resumed
// recording never divides a day twice) and costs the recording's current day in calories.
class SportDayDivider
{
public:
    explicit SportDayDivider(SportDivisionRecording &recording);

    // The record of the date's day up to the date: from the recording's start when it began
    // that day, else from the day's midnight.
    KorvaTrackDataPtr generateDaySportTrackDataTillDate(const QDateTime &date);
    // Absent ends default to the recording's start and to now; nothing below two points.
    KorvaTrackDataPtr generateRecordDataFrom(const std::optional<QDateTime> &startTime,
                                             const std::optional<QDateTime> &endTime);

    bool hasSportDataBeenDividedForDay(const QDateTime &date);
    // False when the divided days could not be kept; the day then counts as not divided.
    [[nodiscard]] bool markSportDataHasBennDividedForDay(const QDateTime &date, const KorvaTrackDataPtr &dividedSportData);
    void checkForSportDivideRecordMap();
    void clearDivideRecordData();
    static QString arcPath();
    // "2016-3-5": year, month and day of the local calendar, without leading zeros.
    static QString dayKey(const QDateTime &date);

    double currentDayCalories() const;

private:
    SportDivisionRecording &m_recording;
    std::recursive_mutex m_mutex;
    std::optional<QVariantMap> m_sportDivideRecordMap;
};
