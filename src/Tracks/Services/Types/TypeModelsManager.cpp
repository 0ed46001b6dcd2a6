/*
 * Reads type lists from JSON resources and answers lookups by number. TypeModelsManager builds a
 * list on first request and keeps it under its resource name, with a mutex guarding that table;
 * title and image lookups go through the index search to the shared models.
 * TrackAndSportTypeManager instead joins two resources once, in its constructor, and searches the
 * raw dictionaries afterwards.
 */
#include "Tracks/Services/Types/TypeModelsManager.h"

#include "Platform/Foundation/Shared.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcTypeTables, "pendari.tracks.types")

TypeModelsManager &TypeModelsManager::shareTypeModelsManager()
{
    return platform::Shared<TypeModelsManager>::instance();
}

void TypeModelsManager::resetInstance()
{
    platform::Shared<TypeModelsManager>::reset();
}

QVariantList TypeModelsManager::plistArray(const QString &plistName)
{
    // Property lists are kept as JSON among the compiled-in resources.
    QFile file(QStringLiteral(":/plist/%1.json").arg(plistName));
    // A missing resource gives an empty list without a log line; only content that is not a JSON
    // array is reported.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    if (!doc.isArray()) {
        qCWarning(lcTypeTables).noquote() << "type list" << plistName << "unreadable:" << error.errorString();
        return {};
    }
    return doc.array().toVariantList();
}

NSTypeModelListPtr TypeModelsManager::modelsForPlistName(const QString &plistName)
{
    // Held through loading as well, so two threads asking for the same name do not both build the
    // list.
    QMutexLocker lock(&m_mutex);
    if (const NSTypeModelListPtr held = m_typeModelsDictionary.value(plistName))
        return held;
    NSTypeModelList models;
    for (const QVariant &entry : plistArray(plistName))
        models.append(std::make_shared<NSTypeModel>(entry.toMap()));
    // An empty result is not stored, so the next call reads the resource again.
    if (models.isEmpty())
        return nullptr;
    auto list = std::make_shared<const NSTypeModelList>(models);
    m_typeModelsDictionary.insert(plistName, list);
    return list;
}

NSTypeModelPtr TypeModelsManager::typeModelWithType(quint64 type, const QString &plistName)
{
    const qsizetype index = indexWithType(type, plistName);
    return index < 0 ? nullptr : modelsForPlistName(plistName)->at(index);
}

// The first entry wins when a number occurs twice.
qsizetype TypeModelsManager::indexWithType(quint64 type, const QString &plistName)
{
    const NSTypeModelListPtr models = modelsForPlistName(plistName);
    if (!models)
        return -1;
    for (qsizetype i = 0; i < models->size(); ++i) {
        if (models->at(i)->menuId() == type)
            return i;
    }
    return -1;
}

QString TypeModelsManager::imageNameWithType(quint64 type, const QString &plistName)
{
    const NSTypeModelPtr model = typeModelWithType(type, plistName);
    return model ? model->imageName() : QString();
}

QString TypeModelsManager::titleWithType(quint64 type, const QString &plistName)
{
    const NSTypeModelPtr model = typeModelWithType(type, plistName);
    return model ? model->title() : QString();
}

// Callers that still hold the list keep it alive through their shared pointer. The next request
// builds new models, whose checked state starts at false.
void TypeModelsManager::removeListForPlistName(const QString &plistName)
{
    QMutexLocker lock(&m_mutex);
    m_typeModelsDictionary.remove(plistName);
}

TrackAndSportTypeManager &TrackAndSportTypeManager::shareTrackAndSportTypeManager()
{
    return platform::Shared<TrackAndSportTypeManager>::instance();
}

void TrackAndSportTypeManager::resetInstance()
{
    platform::Shared<TrackAndSportTypeManager>::reset();
}

TrackAndSportTypeManager::TrackAndSportTypeManager()
    : m_items(joinedItems(TypeModelsManager::plistArray(QStringLiteral("sport-track-less")),
                          TypeModelsManager::plistArray(QStringLiteral("sport-track-more"))))
{
}

// Four entries in less and three in more give six. With one entry or none in less, only more
// remains.
QVariantList TrackAndSportTypeManager::joinedItems(const QVariantList &less, const QVariantList &more)
{
    // The last common entry is the placeholder that unfolds the others.
    QVariantList items = less.size() > 1 ? less.mid(0, less.size() - 1) : QVariantList();
    items += more;
    return items;
}

// Both numbers must match. A missing key reads as 0, and no match gives an empty map, from which
// the title and image lookups return empty strings.
QVariantMap TrackAndSportTypeManager::dictionaryByTypeId(qint64 typeId, qint64 type) const
{
    for (const QVariant &item : m_items) {
        const QVariantMap entry = item.toMap();
        if (entry.value(QStringLiteral("typeId")).toLongLong() == typeId
            && entry.value(QStringLiteral("type")).toLongLong() == type)
            return entry;
    }
    return {};
}

QString TrackAndSportTypeManager::titleByTypeId(qint64 typeId, qint64 type) const
{
    return dictionaryByTypeId(typeId, type).value(QStringLiteral("title")).toString();
}

QString TrackAndSportTypeManager::imageNameByTypeId(qint64 typeId, qint64 type) const
{
    return dictionaryByTypeId(typeId, type).value(QStringLiteral("image")).toString();
}
