#pragma once

#include "Base/Text/AttributedText.h"

#include <QDateTime>
#include <QFont>
#include <QString>
#include <optional>

// Texts of measurements for the screen and for speech. Distances in metres, speeds in metres
// per second, durations in seconds, sizes in bytes.
class StringUtility
{
public:
    static QString formatedStringFromDistance(float metres);
    static QString formatedStringFromDistance(float metres, bool forTextSpeech);
    static QString formatedStringFromMeterDistance(float metres);
    static QString formatedStringFromSpeed(float metresPerSecond);
    static QString formatedStringFromTimeInterval(double seconds);
    static QString formatedStringFromTimeIntervalHourMin(double seconds);
    static QString formatedStringFromTimeDuration(double seconds);
    static QString formatedStringFromFileSize(qint64 bytes);
};

class StringTimeDisplay
{
public:
    static QString timeDisplayStringBySecond(double seconds);
    static QString minuteSecondDisplay(double seconds);
    // Dates are written in the device's time zone.
    static QString getTimeStringWithStartDate(const QDateTime &start, const QDateTime &end);
};

class StringMap
{
public:
    // Longitude first. Styles: 0 decimal degrees, 1 degrees and minutes, 2 degrees, minutes and
    // seconds, 3 four decimals; nothing for another style.
    static std::optional<QString> formatedStringFromCoordinate(double latitude, double longitude, int style);
};

class AttributedStringUtility
{
public:
    static AttributedText formatedStringFromDistance(float metres, const QFont &numberFont, const QFont &unitFont);
    static AttributedText formatedStringFromSpeed(float metresPerSecond, const QFont &numberFont, const QFont &unitFont);
    static AttributedText formatedStringFromValueString(const QString &value, const QString &unit,
                                                        const QFont &valueFont, const QFont &unitFont);
    static AttributedText formatedStringFromValueString(const QString &value, const QString &unit,
                                                        const QFont &valueFont, const QFont &unitFont,
                                                        const QColor &valueColor, const QColor &unitColor);
};

class StringFileSize
{
public:
    static QString formatFileSize(quint64 bytes);
    // The byte count written in a size text ("1.5 MB", "2kb", "300").
    static quint64 fileSizeFromFormat(const QString &text);
};

class UnitOfFileSize
{
public:
    static QString sizeStringWithSize(qint64 bytes);
};
