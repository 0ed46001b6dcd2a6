#pragma once

#include <QString>

// Posted by the sport page on the main thread once the recorder runs the sport the user
// started there; the main map takes that recording over as its own.
inline const QString kSportTrackStartSameTimeNote = QStringLiteral("sportTrackStartSameTime");
struct SportTrackStartSameTimeNote
{
    static const QString &name() { return kSportTrackStartSameTimeNote; }
    qint64 sportType = -1;
};

// The trend chart snapped to another bar: the one now selected.
inline const QString kChartViewScrollNote = QStringLiteral("ChartViewScroll");
struct ChartViewScrollNote
{
    static const QString &name() { return kChartViewScrollNote; }
    qint64 selectedBar = 0;
};

// Posted after the new targets were stored and announced.
inline const QString kUserTargetDidChangedNote = QStringLiteral("userTargetDidChanged");

// The user saved new daily sport targets, as typed (digits only).
inline const QString kSportTargetChangeNote = QStringLiteral("SportTargetChange");
struct SportTargetChangeNote
{
    static const QString &name() { return kSportTargetChangeNote; }
    QString targetMileage; // km
    QString targetKcal;
    QString targetStep;
};
