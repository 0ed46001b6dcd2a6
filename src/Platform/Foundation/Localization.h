#pragma once

#include <QString>

namespace platform {

// String tables are JSON objects of key to text, looked up as ":/strings/<table>.json" and in
// any folder added with addTableFolder (later folders win).
class StringTables
{
public:
    static QString lookup(const QString &key, const QString &table);
    static void addTableFolder(const QString &folder);
};

} // namespace platform

// The user-visible text for key; the key itself when the table has no entry.
QString KRLocalizedString(const QString &key, const QString &table = QStringLiteral("Localizable"));

namespace platform::keytext {
// The text of a key named in the source. Files take it with `using platform::keytext::text;` in
// their own anonymous namespace, so the files of a unity batch share the one definition.
inline QString text(const char *key) { return KRLocalizedString(QString::fromUtf8(key)); }
} // namespace platform::keytext
