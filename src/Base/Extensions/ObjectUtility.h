#pragma once

#include <QString>
#include <QVariantMap>

class QMetaObject;
class QObject;

// True when the class itself (not a base class) declares a property whose name, with every
// "_" removed, is name.
bool getVariableWithVarName(const QMetaObject *metaObject, const QString &name);

// Sets each key of the map on the object: through an invokable setter "set<Key>" or a writable
// property of that name, else through a property of the class itself that getVariableWithVarName
// finds; other keys are ignored. Numbers and numeric texts are converted to the argument's
// type (a boolean or 8-bit argument takes the low 8 bits of the 32-bit conversion).
void setPropertyValuesFromDictionary(QObject *object, const QVariantMap &values);
