#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace platform {

// Types an attribute can have; each maps to one SQLite storage class.
enum class AttributeType {
    Integer = 0, // 64-bit signed
    Double = 1,
    Boolean = 2,
    String = 3,
    Binary = 4,
    Date = 5, // seconds since 1970, UTC
};

struct AttributeDescription
{
    QString name;
    AttributeType type = AttributeType::String;
    QVariant defaultValue; // invalid: no default (reads as a null value)
    bool indexed = false;
};

// An attribute whose numbers and flags read 0 (false) until written; texts, dates and bytes
// stay null until written.
AttributeDescription column(const char *name, AttributeType type, bool indexed = false);

// An index over several attributes, in their order, made with its entity. Names are
// identifiers, never input.
struct IndexDescription
{
    QString name;
    QStringList attributes;

    bool operator==(const IndexDescription &other) const = default;
};

// An entity as its owning subsystem declares it in code. Names are identifiers, never input.
struct EntityDescription
{
    QString name;
    QList<AttributeDescription> attributes;
    QList<IndexDescription> indexes = {};
    // Indexes an earlier version made that the entity no longer wants; dropped when found.
    QStringList retiredIndexes = {};

    const AttributeDescription *attribute(const QString &attributeName) const;
    // The attribute's position in attributes; -1 for an unknown name.
    qsizetype indexOfAttribute(const QString &attributeName) const;
    bool isValid(QString *error = nullptr) const;
};

// Turns any value into the attribute's type; values that do not convert give the default.
QVariant coerceAttributeValue(const AttributeDescription &attribute, const QVariant &value);

} // namespace platform
