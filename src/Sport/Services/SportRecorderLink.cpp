#include "Sport/Services/SportRecorderLink.h"

#include "Base/Lifecycle/DeclaredLinks.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Shared.h"
#include "Sport/Services/QXStepDataManager.h"
#include "Sport/Services/QXStepEngine.h"
#include "Sport/Services/SportHelper.h"
#include "Tracks/Services/Recording/RecordingSportLink.h"
#include "Tracks/Services/Recording/TrackRecordingManager.h"

#include <QLoggingCategory>

#include <algorithm>

Q_LOGGING_CATEGORY(lcSportRecorderLink, "pendari.sport.recorder")

SportRecorderLink &SportRecorderLink::shared()
{
    return platform::Shared<SportRecorderLink>::instance();
}

namespace {

// The steps of a recording: the counter's current piece, unless the stored pieces since the
// start add up to more than nothing.
std::optional<quint64> stepCountFrom(const QDateTime &from)
{
    std::optional<quint64> count;
    if (QXStepObjectPtr current = QXStepEngine::shareStepEngine().currentStep())
        count = quint64(std::max<qint64>(0, current->stepCount()));
    if (auto steps = QXStepDataManager::manager()) {
        const std::optional<QVariantMap> sums = steps->fetchStepInfoSumValueFrom(from, platform::Clock::now());
        const qint64 sum = sums ? sums->value(QStringLiteral("stepCount")).toLongLong() : 0;
        if (sum > 0)
            count = quint64(sum);
    }
    return count;
}

// The first stored piece of the day takes the day's calories and mileage; without stored
// pieces the current one does, closed at the day's end.
quint64 attributeDayToSteps(const QDateTime &from, const QDateTime &to, double calories, double mileage)
{
    auto steps = QXStepDataManager::manager();
    const std::optional<QList<QXStepObjectPtr>> pieces = steps ? steps->fetchStepObjectsFrom(from, to) : std::nullopt;
    if (pieces && !pieces->isEmpty()) {
        const QXStepObjectPtr &first = pieces->first();
        first->setCaloriesExhausted(calories);
        first->setTotalMileage(mileage);
        // The steps are counted either way; only the day's calories and mileage wait.
        if (!steps->saveStepInfo(first))
            qCWarning(lcSportRecorderLink) << "the day's calories and mileage could not be stored on its first piece";
        qint64 sum = 0;
        for (const QXStepObjectPtr &piece : *pieces)
            sum += piece->stepCount();
        return quint64(std::max<qint64>(0, sum));
    }
    QXStepEngine &engine = QXStepEngine::shareStepEngine();
    const QXStepObjectPtr current = engine.currentStep();
    const qint64 count = current ? current->stepCount() : 0;
    engine.saveStepDataByTillAction([calories, mileage, to](const QXStepObjectPtr &piece) {
        if (!piece)
            return;
        piece->setCaloriesExhausted(calories);
        piece->setTotalMileage(mileage);
        piece->setEndTime(to);
    });
    return quint64(std::max<qint64>(0, count));
}

} // namespace

void SportRecorderLink::joinTrackRecorder()
{
    // The recorder is read only once it exists: reading must not create it.
    using Recorder = platform::Shared<TrackRecordingManager>;
    SportRecorderLink &sport = shared();
    sport.recrodingStatus = [] { return Recorder::exists() ? quint32(Recorder::instance().recrodingStatus()) : 0u; };
    sport.sportType = [] { return Recorder::exists() ? Recorder::instance().sportType() : qint64(-1); };
    sport.currentDayMoveDistance = [] { return Recorder::exists() ? Recorder::instance().currentDayMoveDistance() : 0.0; };
    sport.currentDayCalories = [] { return Recorder::exists() ? Recorder::instance().currentDayCalories() : 0.0; };
    sport.resetCurrentDayStatistics = [] {
        if (Recorder::exists())
            Recorder::instance().resetCurrentDayStatistics();
    };

    RecordingSportLink &recorder = RecordingSportLink::shared();
    recorder.calories = [](qint64 sportType, double speed, double minutes) {
        return SportHelper::caculateCaloriesBySportType(sportType, speed, minutes, false);
    };
    recorder.countsSteps = [](qint64 sportType) { return SportHelper::isStepActive(sportType); };
    recorder.stopStepRecording = [](bool countedSteps) {
        if (countedSteps)
            QXStepEngine::shareStepEngine().stopSportRecording();
        QXStepEngine::handleCursorTime(platform::Clock::now());
    };
    recorder.stepCountFrom = stepCountFrom;
    recorder.attributeDayToSteps = attributeDayToSteps;
}

// Start-up fills these; the launch test checks that it did.
namespace {
const DeclaredLink kRecorderStatusLink("SportRecorderLink.recrodingStatus",
                                       [] { return bool(SportRecorderLink::shared().recrodingStatus); });
} // namespace
