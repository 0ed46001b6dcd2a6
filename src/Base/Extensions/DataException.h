#pragma once

#include <QStringList>
#include <QVariant>

// Lookups on a value that is expected to be a map. Raw bytes, the null object or any other
// value that reached such code answers with nothing instead of being misread.
QVariant objectForKey(const QVariant &container, const QString &key);
QStringList allKeys(const QVariant &container);
