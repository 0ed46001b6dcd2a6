#pragma once

#include <QList>
#include <QString>
#include <QVariant>

// Every setting of SettingManager: property name (also the name observers use), the key it
// is stored under in the settings JSON, its type and the default its getter answers while
// nothing is stored. Defaults are never written to the store.
class SettingCatalogue
{
public:
    enum class Type { Boolean, Integer, Unsigned, Float, Double, Text, IntegerList, TextList };

    struct Entry
    {
        QString group;
        QString property;
        QString key; // empty for a read-only setting, which stores nothing
        Type type;
        QVariant defaultValue; // invalid: no value (text settings without a default)
        bool readOnly = false;
    };

    static const QList<Entry> &entries();
    static const Entry *entryForProperty(const QString &property);
};
