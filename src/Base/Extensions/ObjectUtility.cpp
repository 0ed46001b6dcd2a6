/*
 * Writes the entries of a string-keyed map into a QObject through Qt's meta-object data. Each
 * non-empty key is tried first as a one-argument setter, then as an exact property name, then as a
 * property of the object's own class with underscores ignored. Before a call or a write the value
 * is converted to the exact target type, because the setter call passes a raw pointer to its data.
 * Keys that match nothing are passed over, and a key whose setter exists goes no further even when
 * that call fails.
 */
#include "Base/Extensions/ObjectUtility.h"

#include "Base/BaseLogging.h"
#include "Base/Extensions/VariantMapUtility.h"

#include <QMetaMethod>
#include <QMetaObject>
#include <QMetaProperty>
#include <QObject>

#include <optional>

namespace {

// The value as an argument of the given type; nothing when it cannot be one.
std::optional<QVariant> argumentFor(const QVariant &value, QMetaType type)
{
    // Number types go through the tolerant conversions, so the text "12abc" becomes 12 for an int
    // argument, where QVariant's own conversion would refuse it. The bool case looks at one byte
    // only: 256 becomes false and 257 true.
    switch (type.id()) {
    case QMetaType::Bool:
        return QVariant(static_cast<signed char>(quint8(quint32(variantIntValue(value)))) != 0);
    case QMetaType::Char:
        return QVariant::fromValue(char(quint8(quint32(variantIntValue(value)))));
    case QMetaType::SChar:
        return QVariant::fromValue(static_cast<signed char>(quint8(quint32(variantIntValue(value)))));
    case QMetaType::UChar:
        return QVariant::fromValue(variantUnsignedCharValue(value));
    case QMetaType::Double:
        return QVariant(variantDoubleValue(value));
    case QMetaType::Float:
        return QVariant::fromValue(variantFloatValue(value));
    case QMetaType::Long:
        return QVariant::fromValue(long(variantLongLongValue(value)));
    case QMetaType::ULong:
        return QVariant::fromValue(ulong(variantLongLongValue(value)));
    case QMetaType::LongLong:
        return QVariant(variantLongLongValue(value));
    case QMetaType::ULongLong:
        return QVariant(quint64(variantLongLongValue(value)));
    case QMetaType::Short:
        return QVariant::fromValue(variantShortValue(value));
    case QMetaType::UShort:
        return QVariant::fromValue(ushort(variantShortValue(value)));
    case QMetaType::Int:
        return QVariant(variantIntValue(value));
    case QMetaType::UInt:
        return QVariant(uint(variantIntValue(value)));
    // Passed through even when invalid, which is why failure is reported by an empty optional and
    // not by an invalid QVariant.
    case QMetaType::QVariant:
        return value;
    default:
        break;
    }
    if (value.metaType() == type)
        return value;
    // convert() works in place, so it runs on a copy.
    QVariant converted = value;
    if (converted.convert(type))
        return converted;
    return std::nullopt;
}

// Base class methods have the lower indexes, so among one-argument overloads the first one
// declared in the most basic class wins. Signals are left out, otherwise one named like a setter
// would be emitted.
int setterIndex(const QMetaObject *meta, const QByteArray &setterName)
{
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.name() == setterName && method.parameterCount() == 1
            && (method.methodType() == QMetaMethod::Method || method.methodType() == QMetaMethod::Slot))
            return i;
    }
    return -1;
}

// False means not written, which lets the caller go on to the next way of finding the property.
bool writeProperty(QObject *object, const QMetaProperty &property, const QVariant &value)
{
    if (!property.isWritable())
        return false;
    const auto argument = argumentFor(value, property.metaType());
    return argument && property.write(object, *argument);
}

QString withoutUnderscores(const char *name)
{
    return QString::fromLatin1(name).remove(u'_');
}

} // namespace

// Starting at propertyOffset() leaves out inherited properties. A name that itself contains "_"
// can't match, because the declared names are compared without theirs.
bool getVariableWithVarName(const QMetaObject *metaObject, const QString &name)
{
    if (!metaObject)
        return false;
    for (int i = metaObject->propertyOffset(); i < metaObject->propertyCount(); ++i) {
        if (withoutUnderscores(metaObject->property(i).name()) == name)
            return true;
    }
    return false;
}

void setPropertyValuesFromDictionary(QObject *object, const QVariantMap &values)
{
    if (!object)
        return;
    const QMetaObject *meta = object->metaObject();
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const QString &key = it.key();
        if (key.isEmpty())
            continue;
        // Only the first character is raised: "userName" looks for "setUserName".
        const QByteArray setterName = "set" + key.left(1).toUpper().toLatin1() + key.mid(1).toLatin1();
        const int setter = setterIndex(meta, setterName);
        if (setter >= 0) {
            const QMetaMethod method = meta->method(setter);
            const auto argument = argumentFor(*it, method.parameterMetaType(0));
            // invoke() trusts the type name and the data pointer to agree, so both must come from
            // the same parameter type that argumentFor converted to. The direct connection runs
            // the setter before argument goes out of scope.
            if (!argument || !method.invoke(object, Qt::DirectConnection,
                                            QGenericArgument(method.parameterMetaType(0).name(), argument->constData())))
                qCWarning(lcBase).noquote() << "cannot set" << key << "on" << meta->className();
            continue;
        }
        // indexOfProperty also finds inherited properties, unlike the search below. A failed write
        // falls through to that search.
        const int exact = meta->indexOfProperty(key.toLatin1().constData());
        if (exact >= 0 && writeProperty(object, meta->property(exact), *it))
            continue;
        if (!getVariableWithVarName(meta, key))
            continue;
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
            const QMetaProperty property = meta->property(i);
            if (withoutUnderscores(property.name()) == key) {
                writeProperty(object, property, *it);
                // The first declared match takes the value, so "a_b" and "ab" in one class are not
                // both set.
                break;
            }
        }
    }
}
