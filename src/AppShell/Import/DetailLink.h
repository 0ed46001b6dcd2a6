#pragma once

#include <QString>
#include <QVariantMap>

// An in-app detail link ("Trevanos.openDetail://type=…&id=…") read into its typed fields. The
// link is outside input: only the fields a route needs are read, each by its own rule.
struct DetailLink
{
    int type = 0;          // 0 when absent or not a number
    qint64 id = 0;         // plain or enciphered; 0 when neither reading gives a number
    QString classString;
    QVariantMap parameters; // every "key=value" piece, values as written (not percent-decoded)

    // text: the link's full text; its scheme must be the detail scheme (any case).
    static DetailLink parse(const QString &text);
    // The decimal number the text begins with (as the platform's string-to-number reading
    // does): "42abc" gives 42, "abc" 0.
    static qint64 leadingInteger(const QString &text);
    // An enciphered id: "%20" is put back to "+", the escapes decoded, then deciphered with the
    // link key; failing that, the text as received with the general key. 0 when neither works.
    static qint64 decryptUseDES(const QString &text);
    // What the link key makes of an id, as a link carries it (Base64, percent-escaped).
    static QString encipheredId(qint64 id);
};
