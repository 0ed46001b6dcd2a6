#pragma once

#include "Tracks/Services/Model/KorvaTrackInfo.h"

#include <QString>

// The compact figures and texts of the sport record rows, month rows and cards, so that every
// list writes a distance, a calorie sum, a step count or a span the same way.
class SportFigures
{
public:
    // Metres as kilometres: two decimals under 1 km, else the compact figure without its "k".
    static QString kilometreFigure(double metres);
    // Whole kcal under 100,000; from 100,000 on the whole ten-thousands with "w".
    static QString calorieFigure(double kcal);
    // "%ld步" under 100,000; "%.1f万步" up to 999,999; whole ten-thousands "万步" beyond.
    static QString stepFigure(quint64 steps);
    // "HH:MM:SS" of whole seconds; hours are not limited to two digits.
    static QString timeStringFormTimestamp(double seconds);
    // "HH:mm--HH:mm", with "(次日)" for an end on the next calendar day and "(MM月dd日)" later.
    static QString timeSpan(const QDateTime &start, const QDateTime &end);
    // "%@附近" within 500 m of the start, "%@->%@" with both names, else "未知".
    static QString positionText(const KorvaTrackInfo &record);
    // Seconds of sport: total time less pauses, never negative.
    static double activeSeconds(const KorvaTrackInfo &record);
    // km/h over the active time; 0 when it is under a second.
    static double speedKmPerHour(double metres, double activeSeconds);
    // A walking record built from steps has no mileage of its own: its steps times the
    // stride (0.4 of the user's height, 1.7 m when unknown).
    static double walkingMileage(quint64 steps, int heightCm);
};
