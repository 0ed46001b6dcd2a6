/*
 * Reads step samples from JSON or comma-separated text, keeps them ordered by start time, and
 * answers step and distance totals for a time range. Parsing checks the samples, whereas
 * setSamples and addSample take them as given and only keep the order. The range totals pick the
 * overlapping samples and weigh each by the share of its time inside the range; whole steps are
 * then differences of rounded running totals. A mutex guards the list, and the sums work on copies
 * taken under it.
 */
#include "Platform/Device/StepSamples.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// A number is seconds since the epoch, so 1.5 is 1500 ms. Anything else is read as ISO text, where
// a time without an offset counts as local time; a missing value gives an empty string and fails.
std::optional<QDateTime> timeFrom(const QJsonValue &value)
{
    if (value.isDouble())
        return QDateTime::fromMSecsSinceEpoch(qint64(value.toDouble() * 1000), Qt::UTC);
    const QDateTime parsed = QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
    if (!parsed.isValid())
        return std::nullopt;
    return parsed.toUTC();
}

std::optional<QDateTime> secondsFrom(const QByteArray &text)
{
    bool ok = false;
    const double seconds = text.trimmed().toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(qint64(seconds * 1000), Qt::UTC);
}

// The parser fills unreadable fields with invalid dates or -1, so this one check rejects them
// together with reversed times. Equal start and end are allowed.
bool valid(const StepSample &s)
{
    return s.startDate.isValid() && s.endDate.isValid() && s.endDate >= s.startDate && s.steps >= 0
           && (!s.distance || (std::isfinite(*s.distance) && *s.distance >= 0));
}

// The part of a sample inside [from, to], 1 for an instant sample.
double shareInside(const StepSample &s, const QDateTime &from, const QDateTime &to)
{
    // The sample must touch the range, or the result could be negative; samplesBetween() sees to
    // that. A sample from 10:00 to 10:10 asked for 10:05 to 10:20 has 5 of its 10 minutes inside,
    // which gives 0.5.
    const qint64 span = s.startDate.msecsTo(s.endDate);
    if (span <= 0)
        return 1.0;
    const QDateTime a = std::max(s.startDate, from);
    const QDateTime b = std::min(s.endDate, to);
    return double(a.msecsTo(b)) / double(span);
}

} // namespace

std::optional<QList<StepSample>> StepSamples::readFile(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("cannot open %1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    return parse(file.readAll(), error);
}

// A leading [ selects JSON, anything else is read as rows. One bad entry rejects the whole input,
// while empty input gives an empty list and no error.
std::optional<QList<StepSample>> StepSamples::parse(const QByteArray &data, QString *error)
{
    QList<StepSample> samples;
    const QByteArray trimmed = data.trimmed();
    auto fail = [&](const QString &why) -> std::optional<QList<StepSample>> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    if (trimmed.startsWith('[')) {
        QJsonParseError parseError;
        const QJsonDocument doc = QJsonDocument::fromJson(trimmed, &parseError);
        if (!doc.isArray())
            return fail(QStringLiteral("step samples: %1").arg(parseError.errorString()));
        int index = 0;
        for (const QJsonValue &entry : doc.array()) {
            const QJsonObject object = entry.toObject();
            const auto start = timeFrom(object.value(QLatin1String("start")));
            const auto end = timeFrom(object.value(QLatin1String("end")));
            StepSample sample{start.value_or(QDateTime()), end.value_or(QDateTime()),
                              object.value(QLatin1String("steps")).toDouble(-1)};
            const QJsonValue distance = object.value(QLatin1String("distance"));
            // A null distance means the same as none. One of another type becomes -1 and makes the
            // entry invalid.
            if (!distance.isUndefined() && !distance.isNull())
                sample.distance = distance.toDouble(-1);
            if (!valid(sample))
                return fail(QStringLiteral("step samples: entry %1 is not a sample").arg(index));
            samples.append(sample);
            ++index;
        }
    } else {
        int line = 0;
        for (const QByteArray &row : trimmed.split('\n')) {
            // Skipped rows are counted as well, so the number in an error is the row's place in
            // the trimmed text, starting at 1.
            ++line;
            const QByteArray text = row.trimmed();
            if (text.isEmpty() || text.startsWith('#'))
                continue;
            const QList<QByteArray> fields = text.split(',');
            if (fields.size() != 3 && fields.size() != 4)
                return fail(QStringLiteral("step samples: line %1 needs start,end,steps[,distance]").arg(line));
            bool ok = false;
            StepSample sample{secondsFrom(fields[0]).value_or(QDateTime()),
                              secondsFrom(fields[1]).value_or(QDateTime()), fields[2].trimmed().toDouble(&ok)};
            // Tried only after a good step count, as the second conversion would overwrite a
            // failed ok.
            if (ok && fields.size() == 4)
                sample.distance = fields[3].trimmed().toDouble(&ok);
            if (!ok || !valid(sample))
                return fail(QStringLiteral("step samples: line %1 is not a sample").arg(line));
            samples.append(sample);
        }
    }
    // Stable, so samples with the same start stay in the order of the input.
    std::stable_sort(samples.begin(), samples.end(),
                     [](const StepSample &a, const StepSample &b) { return a.startDate < b.startDate; });
    return samples;
}

void StepSamples::setSamples(QList<StepSample> samples)
{
    // Sorted before the lock is taken, so readers do not wait for the sort. wholeStepsBetween()
    // relies on the first sample being the earliest.
    std::stable_sort(samples.begin(), samples.end(),
                     [](const StepSample &a, const StepSample &b) { return a.startDate < b.startDate; });
    QMutexLocker lock(&m_mutex);
    m_samples = std::move(samples);
}

void StepSamples::addSample(const StepSample &sample)
{
    QMutexLocker lock(&m_mutex);
    // Inserts behind samples with the same start, which keeps the order of arrival as the stable
    // sort does.
    auto at = std::upper_bound(m_samples.begin(), m_samples.end(), sample,
                               [](const StepSample &a, const StepSample &b) { return a.startDate < b.startDate; });
    m_samples.insert(at, sample);
}

QList<StepSample> StepSamples::samples() const
{
    QMutexLocker lock(&m_mutex);
    return m_samples;
}

bool StepSamples::isEmpty() const
{
    QMutexLocker lock(&m_mutex);
    return m_samples.isEmpty();
}

// A sample that ends exactly at from or starts exactly at to is left out, since none of its time
// is inside. An instant sample has no time to share, so the second test takes it on the edges too.
QList<StepSample> StepSamples::samplesBetween(const QDateTime &from, const QDateTime &to) const
{
    QList<StepSample> found;
    QMutexLocker lock(&m_mutex);
    for (const StepSample &s : m_samples) {
        if (s.endDate > from && s.startDate < to)
            found.append(s);
        else if (s.startDate == s.endDate && s.startDate >= from && s.startDate <= to)
            found.append(s);
    }
    return found;
}

// Assumes even walking within a sample: 100 steps with half the time inside count as 50, so the
// total can be a fraction.
double StepSamples::stepsBetween(const QDateTime &from, const QDateTime &to) const
{
    double total = 0;
    for (const StepSample &s : samplesBetween(from, to))
        total += s.steps * shareInside(s, from, to);
    return total;
}

// Stays empty when no sample in the range carries a distance, which keeps "not measured" apart
// from a measured 0.
std::optional<double> StepSamples::distanceBetween(const QDateTime &from, const QDateTime &to) const
{
    std::optional<double> total;
    for (const StepSample &s : samplesBetween(from, to)) {
        if (s.distance)
            total = total.value_or(0) + *s.distance * shareInside(s, from, to);
    }
    return total;
}

qint64 StepSamples::wholeStepsBetween(const QDateTime &from, const QDateTime &to) const
{
    QList<StepSample> all = samples();
    // An empty or reversed range has no steps, and first() below needs at least one sample.
    if (all.isEmpty() || !(from < to))
        return 0;
    // The running total starts at the earliest sample. If from lies before it, the origin is from
    // itself and nothing comes before.
    const QDateTime origin = std::min(all.first().startDate, from);
    const double before = stepsBetween(origin, from);
    const double through = before + stepsBetween(from, to);
    return qint64(std::llround(through)) - qint64(std::llround(before));
}

} // namespace platform
