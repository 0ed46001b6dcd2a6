/*
 * Reads the area tables from JSON and keeps each parsed path in one process-wide state guarded by
 * a mutex. The readers copy their path under the lock and then call load, which parses on the
 * first request and answers from the cache afterwards. Retired rows are set apart while parsing.
 * Setting a path empties the cache and raises the generation, by which holders of derived data
 * notice the change.
 */
#include "Navigation/Services/Districts/AreaResource.h"

#include "Navigation/Services/Geocoding/PlaceDistance.h"

#include "Base/Extensions/VariantMapUtility.h"

#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QMutex>

namespace {

struct AreaResourceState
{
    QMutex lock;
    QString areaPath = QString::fromLatin1(AreaResource::kDefaultAreaPath);
    QString oldIndexPath = QString::fromLatin1(AreaResource::kDefaultOldIndexPath);
    QHash<QString, AreaResource::Parsed> parsed;
    quint64 generation = 0;
};

AreaResourceState &state()
{
    static AreaResourceState s;
    return s;
}

// The rows of one level without the retired ones, which go to the side with their path.
QVariantList currentRows(const QVariantList &rows, const QList<qint64> &parents, QHash<qint64, AreaResource::RetiredArea> &retired)
{
    static const QString kChildren = QStringLiteral("children");
    QVariantList current;
    current.reserve(rows.size());
    for (const QVariant &value : rows) {
        QVariantMap row = value.toMap();
        const qint64 id = PlaceDistance::integerValue(row.value(QStringLiteral("id")));
        if (boolValueForKey(row, QStringLiteral("retired"))) {
            // The row leaves with its children still inside it. They are not walked, so they get
            // no entries of their own and their ids are not found.
            retired.insert(id, AreaResource::RetiredArea{row, parents});
            continue;
        }
        const auto children = row.constFind(kChildren);
        if (children != row.cend()) {
            // Each row extends a copy of the path, so siblings do not see each other: a retired
            // row 12 under 11 under 10 is stored with parents {10, 11}.
            QList<qint64> path = parents;
            path.append(id);
            row.insert(kChildren, currentRows(children->toList(), path, retired));
        }
        current.append(row);
    }
    return current;
}

} // namespace

AreaResource::Parsed AreaResource::load(const QString &path)
{
    AreaResourceState &s = state();
    {
        QMutexLocker locker(&s.lock);
        const auto found = s.parsed.constFind(path);
        if (found != s.parsed.cend())
            return found.value();
    }
    // Parsing runs without the lock, so a slow read does not hold up other callers. Two threads
    // may then parse the same path, and the later insert replaces the earlier one.
    Parsed result;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
        if (document.isArray())
            result.current = currentRows(document.array().toVariantList(), {}, result.retired);
    }
    QMutexLocker locker(&s.lock);
    // A failed read is kept as well, with current unset, so a file that appears later is not seen
    // until a setter clears the cache.
    s.parsed.insert(path, result);
    return result;
}

std::optional<QVariantList> AreaResource::areaData()
{
    QString path;
    {
        // The lock must be released before load, which takes the same mutex; a QMutex is not
        // recursive, so holding it here would deadlock.
        QMutexLocker locker(&state().lock);
        path = state().areaPath;
    }
    return load(path).current;
}

QHash<qint64, AreaResource::RetiredArea> AreaResource::retiredAreas()
{
    QString path;
    {
        QMutexLocker locker(&state().lock);
        path = state().areaPath;
    }
    return load(path).retired;
}

std::optional<QVariantList> AreaResource::oldIndexData()
{
    QString path;
    {
        QMutexLocker locker(&state().lock);
        path = state().oldIndexPath;
    }
    return load(path).current;
}

quint64 AreaResource::generation()
{
    QMutexLocker locker(&state().lock);
    return state().generation;
}

void AreaResource::setAreaPath(const QString &path)
{
    QMutexLocker locker(&state().lock);
    state().areaPath = path.isEmpty() ? QString::fromLatin1(kDefaultAreaPath) : path;
    // Clears the results of both tables, so even setting the same path again forces a new read.
    state().parsed.clear();
    ++state().generation;
}

void AreaResource::setOldIndexPath(const QString &path)
{
    QMutexLocker locker(&state().lock);
    state().oldIndexPath = path.isEmpty() ? QString::fromLatin1(kDefaultOldIndexPath) : path;
    state().parsed.clear();
    ++state().generation;
}
