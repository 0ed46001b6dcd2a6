#pragma once

#include "Controls/Style/Palette.h"

#include <QColor>
#include <QString>

class TrackRecordingManager;

// One live figure of a recording as the panel, the status strip and the chooser show it.
struct RecordingDataItem
{
    QString value;
    QString unit;
    QString title;
    // Time figures split "hh:mm" from ":ss"; that unit is drawn in the value's white.
    bool unitIsWhite() const { return unit.startsWith(QLatin1Char(':')); }
};

// The fifteen data item kinds (0 distance … 14 steps) read from the recorder's own statistics,
// so every screen shows the recorder's figures and none computes its own.
class RecordingDataItems
{
public:
    enum Kind : int {
        Distance = 0, MovingTime = 1, Altitude = 2, Calories = 3, TotalTime = 4, CurrentSpeed = 5,
        AverageMovingSpeed = 6, AverageSpeed = 7, MaxSpeed = 8, MaxElevation = 9, ClimbUp = 10,
        ClimbDown = 11, CurrentPace = 12, AverageMovingPace = 13, Steps = 14
    };
    static constexpr int kKindCount = 15;
    static inline const QColor kItemGreen = Palette::color(PaletteRole::BrandPale);

    // Empty texts for a kind outside 0 to 14.
    static RecordingDataItem itemOfKind(int kind, TrackRecordingManager &recorder);
    static QString cellTitle(int kind);
    static QString chooserTitle(int kind);
    // "%d" up to 999 m, else kilometres with one decimal.
    static QString mileageWith(qint64 metres);
    // "%.2d:%.2d:%.2d" split after the minutes.
    static void splitTime(qint64 seconds, QString *value, QString *unit);
    // The current piece of the step engine plus the stored pieces since the recording began.
    static qint64 recordingStepCount(TrackRecordingManager &recorder);
    // The place's kind from the current type's stored list: entry place, or place itself
    // when the list is shorter.
    static int kindForPlace(const QVariantList &list, int place);
};
