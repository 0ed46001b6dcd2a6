#include "Platform/Store/EntityDescription.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSet>

namespace platform {

AttributeDescription column(const char *name, AttributeType type, bool indexed)
{
    QVariant fallback;
    switch (type) {
    case AttributeType::Integer: fallback = qint64(0); break;
    case AttributeType::Double: fallback = 0.0; break;
    case AttributeType::Boolean: fallback = false; break;
    default: break;
    }
    return {QString::fromLatin1(name), type, fallback, indexed};
}

namespace {

bool isIdentifier(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return pattern.match(name).hasMatch();
}

bool isNumeric(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

} // namespace

const AttributeDescription *EntityDescription::attribute(const QString &attributeName) const
{
    const qsizetype i = indexOfAttribute(attributeName);
    return i < 0 ? nullptr : &attributes[i];
}

qsizetype EntityDescription::indexOfAttribute(const QString &attributeName) const
{
    for (qsizetype i = 0; i < attributes.size(); ++i) {
        if (attributes[i].name == attributeName)
            return i;
    }
    return -1;
}

bool EntityDescription::isValid(QString *error) const
{
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (!isIdentifier(name) || name.startsWith(QLatin1String("pendari_"), Qt::CaseInsensitive))
        return fail(QStringLiteral("bad entity name \"%1\"").arg(name));
    QSet<QString> seen;
    for (const AttributeDescription &a : attributes) {
        if (!isIdentifier(a.name) || a.name.compare(QLatin1String("pk"), Qt::CaseInsensitive) == 0)
            return fail(QStringLiteral("bad attribute name \"%1\" in %2").arg(a.name, name));
        if (seen.contains(a.name.toLower()))
            return fail(QStringLiteral("attribute \"%1\" declared twice in %2").arg(a.name, name));
        seen.insert(a.name.toLower());
    }
    for (const IndexDescription &index : indexes) {
        if (!isIdentifier(index.name) || index.attributes.isEmpty())
            return fail(QStringLiteral("bad index \"%1\" in %2").arg(index.name, name));
        for (const QString &key : index.attributes) {
            if (!seen.contains(key.toLower()))
                return fail(QStringLiteral("index \"%1\" of %2 names unknown attribute \"%3\"").arg(index.name, name, key));
        }
    }
    for (const QString &retired : retiredIndexes) {
        if (!isIdentifier(retired))
            return fail(QStringLiteral("bad retired index \"%1\" in %2").arg(retired, name));
    }
    return true;
}

QVariant coerceAttributeValue(const AttributeDescription &attribute, const QVariant &value)
{
    // An explicit null stays null: optional attributes are cleared that way.
    if (!value.isValid() || value.isNull())
        return QVariant();
    switch (attribute.type) {
    case AttributeType::Integer:
        if (isNumeric(value))
            return QVariant::fromValue<qint64>(value.toLongLong());
        break;
    case AttributeType::Double:
        if (isNumeric(value))
            return QVariant::fromValue<double>(value.toDouble());
        break;
    case AttributeType::Boolean:
        if (isNumeric(value))
            return QVariant::fromValue<bool>(value.toBool());
        break;
    case AttributeType::String:
        if (value.typeId() == QMetaType::QString)
            return value;
        if (value.canConvert<QString>() && !value.toString().isNull())
            return value.toString();
        break;
    case AttributeType::Binary:
        if (value.typeId() == QMetaType::QByteArray)
            return value;
        break;
    case AttributeType::Date:
        if (value.typeId() == QMetaType::QDateTime && value.toDateTime().isValid())
            return value.toDateTime().toUTC();
        break;
    }
    return attribute.defaultValue;
}

} // namespace platform
