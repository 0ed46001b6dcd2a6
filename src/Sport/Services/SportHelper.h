#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

// The calorie model of the sport features, the step-counting sport types, the sport type
// lists of the resources, the fun comparisons under the day's totals and two date labels.
class SportHelper
{
public:
    // kcal per kg of body weight per minute; speed in km/h.
    static double getCoefficientWith(qint64 sportType, double speed, bool isSimulateData);
    // The walking bands alone.
    static double getCoefficientWith(bool isSimulateData, double speed);
    // coefficient x weight (the user's, else 60 kg) x minutes.
    static double caculateCaloriesBySportType(qint64 sportType, double speed, double time, bool isSimulateData);
    static bool isStepActive(qint64 sportType);

    // The entry of "SportType.plist" for a sport type: the one naming it, else the one at its
    // position; nothing for a negative type or when neither exists.
    static std::optional<QVariantMap> getIconImageTitleWith(qint64 sportType);
    // The type of the entry at the index of the named list ("SportType.plist" when empty);
    // -1 for a missing list or an index outside it.
    static qint64 getSportTypeFromFile(const QString &fileName, qint64 index);
    // The title of a recording that is no sport; null for track types without one.
    static QString getTitleWithTrackType(qint8 trackType);

    // analysisType: 0 mileage in metres, 1 steps, 2 calories.
    static std::optional<QString> randomFormatValue(double value, qint64 analysisType);
    static QVariantMap defaultAnalysisDatabase();

    static QString getStartEndStringWithYear(int year, int month);
    static QString getCurrentWeekString();

    // The entries of a sport type list among the resources ("SportType.plist" is read from
    // ":/plist/SportType.json"); empty when there is no such list.
    static QVariantList sportTypeList(const QString &fileName);
};
