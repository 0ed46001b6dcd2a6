#pragma once

#include <QDateTime>
#include <QList>
#include <QMutex>
#include <QString>

#include <optional>

namespace platform {

// Steps the device counted over one span of time.
struct StepSample
{
    QDateTime startDate;
    QDateTime endDate;
    double steps = 0;
};

// A time-ordered history of step samples, as a pedometer or a health store keeps it. A
// replay file fills it: a JSON array of {"start", "end", "steps"} (times as ISO 8601 text or
// seconds since 1970) or CSV lines "start,end,steps" in seconds since 1970.
class StepSamples
{
public:
    static std::optional<QList<StepSample>> readFile(const QString &path, QString *error = nullptr);
    static std::optional<QList<StepSample>> parse(const QByteArray &data, QString *error = nullptr);

    void setSamples(QList<StepSample> samples);
    void addSample(const StepSample &sample);
    QList<StepSample> samples() const;
    bool isEmpty() const;

    // The samples that overlap [from, to], oldest first.
    QList<StepSample> samplesBetween(const QDateTime &from, const QDateTime &to) const;
    // Each overlapping sample counted in proportion to its part inside [from, to].
    double stepsBetween(const QDateTime &from, const QDateTime &to) const;
    // Whole steps in [from, to], rounded on the running total so that the counts of adjacent
    // ranges add up to the count of their union.
    qint64 wholeStepsBetween(const QDateTime &from, const QDateTime &to) const;

private:
    mutable QMutex m_mutex;
    QList<StepSample> m_samples;
};

} // namespace platform
