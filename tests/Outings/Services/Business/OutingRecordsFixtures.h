#pragma once

#include "Platform/Foundation/KeyedArchiver.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QVariantMap>

namespace outing_records_test {

// Through the real archiver, so what a store would keep is what is read back.
inline QVariantMap archived(const QVariantMap &archive)
{
    const std::optional<QVariant> back = platform::KeyedArchiver::unarchive(platform::KeyedArchiver::archivedData(archive));
    return back ? back->toMap() : QVariantMap();
}

// The dictionary as the server's JSON gives it.
inline QVariantMap fromJson(const char *json)
{
    return QJsonDocument::fromJson(json).object().toVariantMap();
}

inline bool isJsonNull(const QVariantMap &map, const QString &key)
{
    return map.contains(key) && map.value(key).typeId() == QMetaType::Nullptr;
}

} // namespace outing_records_test
