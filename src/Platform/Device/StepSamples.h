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
    // Metres walked, when the source measured them (a pedometer does, a health store's step
    // samples do not).
    std::optional<double> distance = std::nullopt;
};

// A time-ordered history of step samples, as a pedometer or a health store keeps it. A
// replay file fills it: a JSON array of {"start", "end", "steps", "distance" (optional, metres)}
// (times as ISO 8601 text or seconds since 1970) or CSV lines "start,end,steps[,distance]" in
// seconds since 1970.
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
    // The metres of the overlapping samples that measured them, each in proportion to its part
    // inside [from, to]; none when no overlapping sample carries a distance.
    std::optional<double> distanceBetween(const QDateTime &from, const QDateTime &to) const;

private:
    mutable QMutex m_mutex;
    QList<StepSample> m_samples;
};

} // namespace platform
