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
    // What the link key makes of an id, as a link carries it (Base64, percent-escaped).
    static QString encipheredId(qint64 id);
};
