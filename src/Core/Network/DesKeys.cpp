/*
 * Reads the cipher keys from a JSON resource on first use and hands out copies of them from one
 * cached set. A missing or incomplete resource is logged but not retried, so callers get whatever
 * was read, possibly empty values, until the process ends.
 */
#include "Core/Network/DesKeys.h"

#include "Core/Network/NetworkLogging.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

struct Keys
{
    QString generalKey;
    QByteArray generalIv;
    QString linkKey;
};

Keys load()
{
    Keys keys;
    QFile file(QStringLiteral(":/network/DesKeys.json"));
    if (!file.open(QIODevice::ReadOnly)) {
        qCCritical(lcNetwork) << "the DES key resource is missing";
        return keys;
    }
    const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
    keys.generalKey = object.value(QLatin1String("generalKey")).toString();
    // fromHex skips characters that are not hex digits, so a damaged value comes out shorter than
    // 8 bytes and is caught by the size check below.
    keys.generalIv = QByteArray::fromHex(object.value(QLatin1String("generalIv")).toString().toLatin1());
    keys.linkKey = object.value(QLatin1String("linkKey")).toString();
    if (keys.generalKey.isEmpty() || keys.generalIv.size() != 8 || keys.linkKey.isEmpty())
        qCCritical(lcNetwork) << "the DES key resource is incomplete";
    return keys;
}

const Keys &keys()
{
    static const Keys loaded = load(); // thread-safe, read once
    return loaded;
}

} // namespace

QString DesKeys::generalKey() { return keys().generalKey; }
QByteArray DesKeys::generalIv() { return keys().generalIv; }
QString DesKeys::linkKey() { return keys().linkKey; }
