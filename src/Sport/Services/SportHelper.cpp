/*
 * Works out calories for a sport and supplies the lists, comparisons and date labels that go with
 * it. Calories are a coefficient times body weight times minutes; the coefficient comes from a
 * table by sport type, in which some types pass on to speed bands for walking or cycling. Sport
 * type lists are read from the resources afresh on each call, and a list that cannot be read
 * counts as empty. The comparison last drawn is the one thing kept between calls, and a mutex
 * guards it.
 */
#include "Sport/Services/SportHelper.h"

#include "Base/Dates/DateUtility.h"
#include "Base/Helpers/Helper.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/Shared.h"
#include "Sport/Services/SportAccount.h"

#include <QFile>
#include <QJsonDocument>
#include <QRandomGenerator>

#include <cmath>
#include <mutex>

namespace {

constexpr double kDefaultWeight = 60.0; // kg, when the user gave none
// An ordinary walk (5 to 7 km/h): what a sport of unknown speed or kind is costed at, so that a
// bad reading never multiplies the calories.
constexpr double kWalkingCoefficient = 0.154;

// The comparison last shown: it is kept while the user stays on one metric.
struct AnalysisChoice
{
    std::mutex mutex;
    // No list belongs to -1, so the first call that finds a list sees a change of metric and draws
    // an index.
    qint64 lastType = -1;
    qsizetype lastIndex = 0;
};

double cyclingCoefficient(bool isSimulateData, double speed)
{
    if (isSimulateData)
        return 0.133;
    // Every comparison with NaN is false, so without this test a NaN speed would fall through the
    // bands to the highest coefficient.
    if (!std::isfinite(speed))
        return kWalkingCoefficient;
    // Each upper bound belongs to the next band: 12 km/h already costs 0.133, and 18 km/h costs
    // 0.182.
    if (speed < 12)
        return 0.068;
    if (speed < 18)
        return 0.133;
    return 0.182;
}

QString resourcePathOfList(const QString &fileName)
{
    // The resources hold the lists as JSON under the plist's base name, so the suffix is cut off:
    // both "SportType.plist" and "SportType" lead to ":/plist/SportType.json".
    QString base = fileName.isEmpty() ? QStringLiteral("SportType.plist") : fileName;
    if (base.endsWith(QLatin1String(".plist")))
        base.chop(6);
    return QStringLiteral(":/plist/%1.json").arg(base);
}

QVariantMap comparison(const char *name, double target)
{
    return {{QStringLiteral("name"), QString::fromUtf8(name)}, {QStringLiteral("target"), target}};
}

} // namespace

double SportHelper::getCoefficientWith(bool isSimulateData, double speed)
{
    // Simulated data ignores the speed and takes the value of the 7 to 10 km/h band.
    if (isSimulateData)
        return 0.182;
    if (!std::isfinite(speed))
        return kWalkingCoefficient;
    if (speed < 5)
        return 0.071;
    if (speed < 7)
        return 0.154;
    if (speed < 10)
        return 0.182;
    return 0.194;
}

// Types 0, 1 and 18 and any type not listed use the walking bands, and type 2 uses the cycling
// bands. The other listed types have a fixed rate, whatever the speed. Type -1, a plain track,
// costs nothing.
double SportHelper::getCoefficientWith(qint64 sportType, double speed, bool isSimulateData)
{
    switch (sportType) {
    case -1: return 0;
    case 0:
    case 1:
    case 18: return getCoefficientWith(isSimulateData, speed);
    case 2: return cyclingCoefficient(isSimulateData, speed);
    case 3: return 0.15;
    case 4: return 0.166;
    case 5: return 0.116;
    case 6: return 0.066;
    case 7: return 0.1;
    case 8: return 0.075;
    case 9: return 0.068;
    case 10: return 0.1;
    case 11: return 0.075;
    case 12: return 0.116;
    case 13: return 0.116;
    case 14: return 0.052;
    case 15: return 0.075;
    case 16: return 0.042;
    case 17: return 0.133;
    default: return getCoefficientWith(isSimulateData, speed);
    }
}

double SportHelper::caculateCaloriesBySportType(qint64 sportType, double speed, double time, bool isSimulateData)
{
    const auto user = SportAccount::loggedInUserInfo();
    const double weight = user && user->weight > 0 ? double(user->weight) : kDefaultWeight;
    return getCoefficientWith(sportType, speed, isSimulateData) * weight * time;
}

// The recorder asks this through its sport link. Types 3 and 17 count steps although their
// calories come from a fixed rate.
bool SportHelper::isStepActive(qint64 sportType)
{
    return sportType == 0 || sportType == 1 || sportType == 3 || sportType == 17 || sportType == 18;
}

QVariantList SportHelper::sportTypeList(const QString &fileName)
{
    QFile file(resourcePathOfList(fileName));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Text that is not a JSON array also ends as an empty list.
    return QJsonDocument::fromJson(file.readAll()).toVariant().toList();
}

std::optional<QVariantMap> SportHelper::getIconImageTitleWith(qint64 sportType)
{
    if (sportType < 0)
        return std::nullopt;
    const QVariantList list = sportTypeList(QStringLiteral("SportType.plist"));
    for (const QVariant &entry : list) {
        const QVariantMap map = entry.toMap();
        // The key must be present, because a missing type would read as 0 and match sport type 0.
        if (map.contains(QStringLiteral("type")) && map.value(QStringLiteral("type")).toLongLong() == sportType)
            return map;
    }
    if (sportType < list.size())
        return list.at(sportType).toMap();
    return std::nullopt;
}

qint64 SportHelper::getSportTypeFromFile(const QString &fileName, qint64 index)
{
    if (!QFile::exists(resourcePathOfList(fileName)))
        return -1;
    const QVariantList list = sportTypeList(fileName);
    if (index < 0 || index >= list.size())
        return -1;
    // An entry that names no type also gives -1.
    return list.at(index).toMap().value(QStringLiteral("type"), -1).toLongLong();
}

QString SportHelper::getTitleWithTrackType(qint8 trackType)
{
    switch (trackType) {
    case 1: return KRLocalizedString(QStringLiteral("驾车"));
    case 3: return KRLocalizedString(QStringLiteral("轮船"));
    case 4: return KRLocalizedString(QStringLiteral("飞行"));
    default: return QString();
    }
}

QVariantMap SportHelper::defaultAnalysisDatabase()
{
    const QVariantList distances = {
        comparison("绕足球场%@圈", 370),      comparison("%@座珠穆朗玛峰的高度", 8844),
        comparison("%@座八达岭长城的长度", 3741), comparison("%@埃菲尔铁塔的高度", 324),
        comparison("%@列动车的长度", 400),
    };
    const QVariantList foods = {
        comparison("%@份炸鸡加啤酒", 350),
        comparison("%@个冰激淋", 150),
        comparison("%@碗米饭", 100),
        comparison("%@克巧克力", 5.89),
    };
    // Each name is the localised text with the word "placeholder" where the value goes.
    auto localised = [](QVariantList list) {
        for (QVariant &entry : list) {
            QVariantMap map = entry.toMap();
            QString text = KRLocalizedString(map.value(QStringLiteral("name")).toString());
            text.replace(QLatin1String("%@"), QLatin1String("placeholder"));
            map.insert(QStringLiteral("name"), text);
            entry = map;
        }
        return list;
    };
    // The keys are the analysis types as text; randomFormatValue looks them up this way.
    return {{QStringLiteral("0"), localised(distances)}, {QStringLiteral("2"), localised(foods)}};
}

std::optional<QString> SportHelper::randomFormatValue(double value, qint64 analysisType)
{
    // Types 0 and 1 share the list under "0", yet changing between them still draws anew, because
    // the type itself is what is remembered.
    const qint64 listKey = (analysisType == 0 || analysisType == 1) ? 0 : analysisType;
    const QVariantList list = defaultAnalysisDatabase().value(QString::number(listKey)).toList();
    if (list.isEmpty())
        return std::nullopt;

    auto &choice = platform::Shared<AnalysisChoice>::instance();
    qsizetype index = 0;
    {
        std::lock_guard lock(choice.mutex);
        // The index is drawn from 0 to size - 1. The range test keeps a remembered index valid for
        // at() below.
        if (analysisType != choice.lastType || choice.lastIndex >= list.size())
            choice.lastIndex = qsizetype(QRandomGenerator::global()->bounded(int(list.size())));
        choice.lastType = analysisType;
        index = choice.lastIndex;
    }
    const QVariantMap entry = list.at(index).toMap();
    const double target = entry.value(QStringLiteral("target")).toDouble();
    QString text = entry.value(QStringLiteral("name")).toString();
    // A value of 740 against the target 370 puts 2 in the text; a target of 0 gives 0 instead of a
    // division by zero.
    text.replace(QLatin1String("placeholder"), Helper::formatSportData(target != 0 ? value / target : 0, 0));
    return text;
}

QString SportHelper::getStartEndStringWithYear(int year, int month)
{
    const QDate first(year, month, 1);
    // February 2024 gives "2024.2.1-2024.2.29"; a month that does not exist falls back to 31 days.
    const int last = first.isValid() ? first.daysInMonth() : 31;
    return QString::asprintf("%d.%d.1-%d.%d.%d", year, month, year, month, last);
}

QString SportHelper::getCurrentWeekString()
{
    const QDateTime now = platform::Clock::now();
    const qint64 weekday = DateUtility::getDateComponentsWithDate(now).weekday;
    // Weekdays count from 1 to 7, so weekday 3 goes back two days and forward four.
    const QDateTime start = now.addSecs(-(weekday - 1) * 86400);
    const QDateTime end = now.addSecs((7 - weekday) * 86400);
    const QString pattern = QStringLiteral("yyyy.MM.dd");
    return QStringLiteral("%1-%2").arg(DateUtility::dateStringWithFormat(start, pattern),
                                       DateUtility::dateStringWithFormat(end, pattern));
}
