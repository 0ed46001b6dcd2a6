#include "Navigation/Services/Districts/AreaResource.h"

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
    QHash<QString, std::optional<QVariantList>> parsed;
    quint64 generation = 0;
};

AreaResourceState &state()
{
    static AreaResourceState s;
    return s;
}

} // namespace

std::optional<QVariantList> AreaResource::load(const QString &path)
{
    AreaResourceState &s = state();
    {
        QMutexLocker locker(&s.lock);
        const auto found = s.parsed.constFind(path);
        if (found != s.parsed.cend())
            return found.value();
    }
    std::optional<QVariantList> result;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
        if (document.isArray())
            result = document.array().toVariantList();
    }
    QMutexLocker locker(&s.lock);
    s.parsed.insert(path, result);
    return result;
}

std::optional<QVariantList> AreaResource::areaData()
{
    QString path;
    {
        QMutexLocker locker(&state().lock);
        path = state().areaPath;
    }
    return load(path);
}

std::optional<QVariantList> AreaResource::oldIndexData()
{
    QString path;
    {
        QMutexLocker locker(&state().lock);
        path = state().oldIndexPath;
    }
    return load(path);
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
