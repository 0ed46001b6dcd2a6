/*
 * Formats a recorder's live figures as a value, a unit and a title. itemOfKind rejects unknown
 * kinds, takes the title from the table, then picks the recorder's figure and the matching text
 * helper by kind. The kind numbers are also the table's indices, so the enum, the table and the
 * switch have to change together. No figure is kept between calls.
 */
#include "Map/Screens/MainMap/RecordingDataItems.h"

#include "Platform/Foundation/Localization.h"
#include "Sport/Services/QXStepDataManager.h"
#include "Sport/Services/QXStepEngine.h"
#include "Tracks/Services/Recording/TrackRecordingManager.h"

#include <QVariantList>

#include <cmath>

namespace {

struct KindTitles
{
    const char *cell;
    const char *chooser;
};

// The rows follow the Kind values. The two texts differ only in row 13, where the chooser uses the
// shorter one.
const KindTitles kTitles[RecordingDataItems::kKindCount] = {
    {"里程", "里程"},         {"运动耗时", "运动耗时"}, {"当前海拔", "当前海拔"},
    {"热量消耗", "热量消耗"}, {"全程耗时", "全程耗时"}, {"当前速度", "当前速度"},
    {"运动均速", "运动均速"}, {"全程均速", "全程均速"}, {"最快速度", "最快速度"},
    {"最大高度", "最大高度"}, {"累计爬升", "累计爬升"}, {"累计下降", "累计下降"},
    {"当前配速", "当前配速"}, {"运动平均配速", "平均配速"}, {"步数", "步数"},
};

// Takes m/s and gives km/h with one decimal, so 2.5 reads "9.0". A negative speed reads "0.0".
QString speedText(double metresPerSecond)
{
    return metresPerSecond < 0 ? QStringLiteral("0.0") : QString::asprintf("%.1f", metresPerSecond * 3.6);
}

// Heights just below sea level read as 0, not "-0".
QString heightText(double metres)
{
    // The test covers the whole range between -1 and 0, so -0.7 reads "0" while -1 reads "-1".
    return QString::asprintf("%.0f", metres > -1 && metres < 0 ? 0.0 : metres);
}

} // namespace

QString RecordingDataItems::cellTitle(int kind)
{
    return kind >= 0 && kind < kKindCount ? KRLocalizedString(QString::fromUtf8(kTitles[kind].cell)) : QString();
}

QString RecordingDataItems::chooserTitle(int kind)
{
    return kind >= 0 && kind < kKindCount ? KRLocalizedString(QString::fromUtf8(kTitles[kind].chooser)) : QString();
}

// Gives digits without a unit: 999 stays "999" and 12345 becomes "12.3". The caller has to pick m
// or km with the same limit, as itemOfKind does.
QString RecordingDataItems::mileageWith(qint64 metres)
{
    if (metres <= 999)
        return QString::number(metres);
    return QString::asprintf("%.1f", double(metres) / 1000.0);
}

// Writes through both pointers, so neither may be null. 3725 seconds make "01:02:05", which is
// split into "01:02" and ":05". A negative time counts as 0.
void RecordingDataItems::splitTime(qint64 seconds, QString *value, QString *unit)
{
    const qint64 s = std::max<qint64>(0, seconds);
    const QString text = QString::asprintf("%.2lld:%.2lld:%.2lld", s / 3600, (s / 60) % 60, s % 60);
    *value = text.left(5);
    *unit = text.mid(5);
}

// Without a running piece the result is 0. Without a store or a valid start time it is the running
// piece's count alone.
qint64 RecordingDataItems::recordingStepCount(TrackRecordingManager &recorder)
{
    const QXStepObjectPtr piece = QXStepEngine::shareStepEngine().currentStep();
    qint64 steps = piece ? piece->stepCount() : 0;
    const std::shared_ptr<QXStepDataManager> store = QXStepDataManager::manager();
    if (!piece || !store || !recorder.startTime().isValid())
        return steps;
    // The range asked for is a little wider than the recording: it opens ten seconds before the
    // start and closes four seconds after the running piece began.
    const std::optional<QVariantMap> sums =
        store->fetchStepInfoSumValueFrom(recorder.startTime().addSecs(-10), piece->startTime().addSecs(4));
    if (sums) {
        const qint64 stored = sums->value(QStringLiteral("stepCount")).toLongLong();
        // A missing sum converts to 0 and so adds nothing.
        if (stored > 0)
            steps += stored;
    }
    return steps;
}

// The place must not be negative. With the list {5, 0}, place 1 gives kind 0, while place 3 lies
// past the end and gives kind 3. An entry that is not a number converts to 0, the distance.
int RecordingDataItems::kindForPlace(const QVariantList &list, int place)
{
    return place < list.size() ? list.at(place).toInt() : place;
}

RecordingDataItem RecordingDataItems::itemOfKind(int kind, TrackRecordingManager &recorder)
{
    RecordingDataItem item;
    if (kind < 0 || kind >= kKindCount)
        return item;
    item.title = cellTitle(kind);
    const double distance = recorder.totalDistance();
    switch (kind) {
    case Distance: {
        // Cutting to whole metres first keeps value and unit in step: 999.9 shows as 999 m, and
        // 1000 as 1.0 km.
        const qint64 metres = qint64(distance);
        item.value = mileageWith(metres);
        item.unit = metres < 1000 ? QStringLiteral("m") : QStringLiteral("km");
        break;
    }
    case MovingTime:
        splitTime(recorder.movingTime(), &item.value, &item.unit);
        break;
    case Altitude: {
        const std::optional<platform::Location> last = recorder.lastRecodedPoint();
        // Before the first recorded point the altitude reads 0.
        item.value = heightText(last ? last->altitude() : 0);
        item.unit = QStringLiteral("m");
        break;
    }
    case Calories:
        item.value = QString::asprintf("%.0f", double(recorder.calorie()));
        item.unit = QStringLiteral("kcal");
        break;
    case TotalTime:
        splitTime(qint64(recorder.totalTime()), &item.value, &item.unit);
        break;
    case CurrentSpeed:
        item.value = speedText(recorder.currentSpeed());
        item.unit = QStringLiteral("km/h");
        break;
    case AverageMovingSpeed:
        // With no distance yet, the average shows as 0.0 and the recorder's average is not asked
        // for.
        item.value = distance == 0 ? QStringLiteral("0.0") : speedText(recorder.averageMovingSpeed());
        item.unit = QStringLiteral("km/h");
        break;
    case AverageSpeed:
        item.value = distance == 0 ? QStringLiteral("0.0") : speedText(recorder.averageSpeed());
        item.unit = QStringLiteral("km/h");
        break;
    case MaxSpeed:
        item.value = speedText(recorder.maxSpeed());
        item.unit = QStringLiteral("km/h");
        break;
    case MaxElevation:
        item.value = heightText(recorder.maxElevation());
        item.unit = QStringLiteral("m");
        break;
    case ClimbUp:
        item.value = QString::asprintf("%.0f", recorder.totalClimbUp());
        item.unit = QStringLiteral("m");
        break;
    case ClimbDown:
        item.value = QString::asprintf("%.0f", recorder.totalClimbDown());
        item.unit = QStringLiteral("m");
        break;
    case CurrentPace: {
        const double pace = recorder.currentTimePerKm();
        // The finite test is needed beside the limit, because NaN > 999 is false. The unit stays
        // empty next to the dashes.
        if (recorder.currentSpeed() == 0 || pace > 999 || !std::isfinite(pace)) {
            item.value = QStringLiteral("--");
        } else {
            item.value = QString::asprintf("%.1f", pace);
            item.unit = QStringLiteral("min/km");
        }
        break;
    }
    case AverageMovingPace: {
        const double pace = recorder.averageMovingTimePerKm();
        // This looks at the whole distance and not at the current speed, so the average pace stays
        // visible while standing still.
        if (distance == 0 || pace > 999 || !std::isfinite(pace)) {
            item.value = QStringLiteral("--");
        } else {
            item.value = QString::asprintf("%.1f", pace);
            item.unit = QStringLiteral("min/km");
        }
        break;
    }
    case Steps:
        item.value = QString::number(recordingStepCount(recorder));
        item.unit = KRLocalizedString(QStringLiteral("步"));
        break;
    }
    return item;
}
