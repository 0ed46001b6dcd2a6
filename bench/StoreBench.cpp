// Store queries at the sizes a long-used installation reaches: 100,000 records.

#include "Core/DataBase/DataBaseManager.h"
#include "Platform/Foundation/Paths.h"
#include "Platform/Store/Store.h"
#include "Platform/Store/StoreContext.h"
#include "Core/Files/LocalFileManager.h"
#include "support/BenchMain.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

using namespace platform;

namespace {

// Measures a bulk insert into a new SQLite file, and paged fetches and grouped sums over a store
// that is filled once. All three draw on the same generated rows, which stepRows() builds on first
// use and keeps. The insert benchmark opens its own stores with the entity passed in directly,
// while the two reading benchmarks share the DataBaseManager, whose entity main has to declare
// before populatedManager() first runs.
constexpr int kRecords = 100'000;
const QString kEntity = QStringLiteral("BenchStep");
const QDateTime kStart = QDateTime(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC);

EntityDescription stepEntity()
{
    EntityDescription e{kEntity, {}};
    // Only timeStamp has the last flag set, and it is the key by which the page benchmark sorts.
    e.attributes = {{QStringLiteral("timeStamp"), AttributeType::Date, {}, true},
                    {QStringLiteral("steps"), AttributeType::Integer, qint64(0), false},
                    {QStringLiteral("calories"), AttributeType::Integer, qint64(0), false},
                    {QStringLiteral("year"), AttributeType::Integer, {}, false},
                    {QStringLiteral("month"), AttributeType::Integer, {}, false},
                    {QStringLiteral("weekth"), AttributeType::Integer, {}, false},
                    {QStringLiteral("date"), AttributeType::Integer, {}, false},
                    {QStringLiteral("hour"), AttributeType::Integer, {}, false}};
    return e;
}

struct StepRow
{
    QDateTime when;
    qint64 steps, calories, year, month, weekth, date, hour;
};

// One step piece every 15 minutes: about 1,040 days of records. Built once, outside the
// timings, so that the calendar arithmetic of the fixture is not measured.
const std::vector<StepRow> &stepRows()
{
    static const std::vector<StepRow> rows = [] {
        std::vector<StepRow> out;
        out.reserve(kRecords);
        for (int i = 0; i < kRecords; ++i) {
            const QDateTime when = kStart.addSecs(qint64(i) * 900);
            // The timestamp is kept in UTC but the calendar parts are local, so the groups depend
            // on the machine's time zone: row 0 falls in 2024 in UTC, but at 19:00 on 31 December
            // 2023 five hours behind it.
            const QDateTime local = when.toLocalTime();
            // Values follow from the index, so every run stores the same amounts: row 1234 gets 10
            // + 234 = 244 steps and 1234 % 37 = 13 calories.
            out.push_back({when, 10 + i % 500, i % 37, local.date().year(), local.date().month(),
                           local.date().weekNumber(), local.date().day(), local.time().hour()});
        }
        return out;
    }();
    return rows;
}

// Only fills the context; saving is left to the caller, which lets the insert benchmark time both
// as one piece.
void insertSteps(StoreContext &context)
{
    for (const StepRow &row : stepRows()) {
        ManagedObjectPtr r = context.insertNewObject(kEntity);
        r->setValue(QStringLiteral("timeStamp"), row.when);
        r->setValue(QStringLiteral("steps"), row.steps);
        r->setValue(QStringLiteral("calories"), row.calories);
        r->setValue(QStringLiteral("year"), row.year);
        r->setValue(QStringLiteral("month"), row.month);
        r->setValue(QStringLiteral("weekth"), row.weekth);
        r->setValue(QStringLiteral("date"), row.date);
        r->setValue(QStringLiteral("hour"), row.hour);
    }
}

QString scratchStore(int n)
{
    return QDir(Paths::tmp()).filePath(QStringLiteral("insert-%1.sqlite").arg(n));
}

void BM_Insert100kRecordsInOneSave(benchmark::State &state)
{
    // Builds the rows before the loop; otherwise the first insertSteps() would build them inside
    // the timed part.
    stepRows();
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A new number for each iteration gives every save an empty file, so no iteration inserts
        // on top of earlier rows.
        const QString path = scratchStore(++n);
        StoreContextPtr context = StoreContext::create(Store::open(path, {stepEntity()}));
        state.ResumeTiming();
        insertSteps(*context);
        if (!context->save())
            state.SkipWithError("save failed");
        state.PauseTiming();
        // Lets go of the context before its files are deleted. SQLite may leave -wal and -shm
        // files beside the database, and removing one that does not exist merely returns false.
        context.reset();
        for (const char *suffix : {"", "-wal", "-shm"})
            QFile::remove(path + QLatin1String(suffix));
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_Insert100kRecordsInOneSave)->Unit(benchmark::kMillisecond)->Iterations(3);

std::shared_ptr<DataBaseManager> populatedManager()
{
    // The static makes the fill happen once per process. The library may call a benchmark function
    // several times while it settles the iteration count, and each call would otherwise add
    // another 100,000 rows. The first caller pays for the fill before its timed loop.
    static std::shared_ptr<DataBaseManager> manager = [] {
        auto m = DataBaseManager::manager();
        insertSteps(*m->context());
        // A refused fixture would measure an empty store.
        if (!m->save())
            qFatal("the benchmark's records could not be stored");
        return m;
    }();
    return manager;
}

void BM_FetchPageOf50SortedByTime(benchmark::State &state)
{
    auto m = populatedManager();
    const bool reverse = state.range(0) != 0;
    const auto request = m->fetchRequestWithEntityName(kEntity);
    qint64 location = 0;
    for (auto _ : state) {
        // Walk through the whole range so that every depth of the index is measured.
        const auto page = m->resultWithFetchRequest(*request, {location, 50}, QStringLiteral("timeStamp"), reverse);
        if (page.size() != 50)
            state.SkipWithError("short page");
        benchmark::DoNotOptimize(page);
        // The start stays at or below 99,949, so a page ends by row 99,999 and always has 50 rows
        // to return. 9,973 shares no factor with 99,950, so every start comes up once before any
        // repeats: 0, 9,973 and so on to 99,730, then 9,753.
        location = (location + 9'973) % (kRecords - 50);
    }
}
BENCHMARK(BM_FetchPageOf50SortedByTime)->Arg(1)->ArgName("reverse")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FetchPageOf50SortedByTime)->Arg(0)->ArgName("reverse")->Unit(benchmark::kMicrosecond);

void BM_GroupedSums(benchmark::State &state)
{
    auto m = populatedManager();
    const int level = int(state.range(0));
    size_t groups = 0;
    for (auto _ : state) {
        const auto rows = m->sumValueForKeyPathes({QStringLiteral("steps"), QStringLiteral("calories")}, level, kEntity, {});
        // The rows do not change between iterations, so the last count stands for all of them. It
        // shows how many groups each level's time paid for.
        groups = size_t(rows.size());
        benchmark::DoNotOptimize(rows);
    }
    state.counters["groups"] = double(groups);
}
BENCHMARK(BM_GroupedSums)->Arg(1)->Arg(2)->Arg(3)->Arg(4)->ArgName("level")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Nothing here draws, so a QCoreApplication is enough.
    return bench_support::runBenchmarks<QCoreApplication>(argc, argv, [](const QString &) {
        DataBaseManager::declareEntity(DataBaseManager::SharedStore, stepEntity());
        return true;
    });
}
