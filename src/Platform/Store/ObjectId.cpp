#include "Platform/Store/ObjectId.h"

#include <QRegularExpression>

namespace platform {

namespace {
const QString kScheme = QStringLiteral("x-pendari-store://");
}

ObjectId::ObjectId(QString storeUuid, QString entityName, qint64 key, bool temporary)
    : m_store(std::move(storeUuid)), m_entity(std::move(entityName)), m_key(key), m_temporary(temporary)
{
}

ObjectId ObjectId::fromUriRepresentation(const QString &uri)
{
    static const QRegularExpression pattern(
        QStringLiteral("^x-pendari-store://([0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12})/"
                       "([A-Za-z_][A-Za-z0-9_]*)/p([1-9][0-9]{0,18})$"));
    const QRegularExpressionMatch match = pattern.match(uri);
    if (!match.hasMatch())
        return {};
    bool ok = false;
    const qint64 key = match.captured(3).toLongLong(&ok);
    if (!ok)
        return {};
    return ObjectId(match.captured(1), match.captured(2), key, false);
}

QString ObjectId::uriRepresentation() const
{
    if (isNull())
        return {};
    return kScheme + m_store + QLatin1Char('/') + m_entity + (m_temporary ? QStringLiteral("/t") : QStringLiteral("/p"))
           + QString::number(m_key);
}

} // namespace platform
