/*
 * Reads a detail link into typed fields and enciphers ids the way such a link carries them. The
 * text after "://" is split into parameters, then each number is read leniently, with 0 standing
 * for a missing or unreadable one. An id that is not a plain number is deciphered, first with the
 * link key and then with the general one.
 */
#include "AppShell/Import/DetailLink.h"

#include "Base/Extensions/VariantMapUtility.h"
#include "Controls/Extensions/StringEncoding.h"
#include "Core/Network/DesKeys.h"
#include "Core/Network/DesUtil.h"

#include <QStringList>

#include <climits>

qint64 DetailLink::leadingInteger(const QString &text)
{
    const QString trimmed = text.trimmed();
    qsizetype end = 0;
    if (end < trimmed.size() && (trimmed.at(end) == u'-' || trimmed.at(end) == u'+'))
        ++end;
    // isDigit also accepts digits of other scripts, so the range check keeps the run to ASCII.
    while (end < trimmed.size() && trimmed.at(end).isDigit() && trimmed.at(end).unicode() < 128)
        ++end;
    bool ok = false;
    const qint64 value = trimmed.left(end).toLongLong(&ok);
    // A lone sign, no digits or a number beyond 64 bits fails the conversion and gives 0.
    return ok ? value : 0;
}

qint64 DetailLink::decryptUseDES(const QString &text)
{
    QString prepared = text;
    prepared.replace(QLatin1String("%20"), QLatin1String("+"));
    const std::optional<QString> decoded = StringEncoding::decodeUrlString(prepared);
    if (decoded) {
        const std::optional<QString> plain = DesUtil::decryptUseDES(*decoded, DesKeys::linkKey());
        const qint64 id = plain ? leadingInteger(*plain) : 0;
        // A zero counts as a failed reading, so the general key still gets its turn.
        if (id != 0)
            return id;
    }
    const std::optional<QString> general = StringEncoding::descryptStringUseDES(text);
    return general ? leadingInteger(*general) : 0;
}

QString DetailLink::encipheredId(qint64 id)
{
    const std::optional<QString> cipher = DesUtil::encryptUseDES(QString::number(id), DesKeys::linkKey());
    return cipher ? StringEncoding::encodeUrlString(*cipher) : QString();
}

DetailLink DetailLink::parse(const QString &text)
{
    DetailLink link;
    const qsizetype separator = text.indexOf(QLatin1String("://"));
    const QString query = separator < 0 ? QString() : text.mid(separator + 3);
    link.parameters = parametersFromQuery(query);
    const qint64 type = leadingInteger(link.parameters.value(QStringLiteral("type")).toString());
    // The bare cast would cut 4294967297 to 1; a value outside int becomes 0 instead.
    link.type = type > INT_MAX || type < INT_MIN ? 0 : int(type);
    link.classString = link.parameters.value(QStringLiteral("classString")).toString();
    link.id = leadingInteger(link.parameters.value(QStringLiteral("id")).toString());
    if (link.id == 0) {
        // An enciphered id with Base64 padding holds "=" and is no parameter: find its piece.
        for (const QString &piece : query.split(u'&')) {
            if (piece.size() >= 4 && piece.startsWith(QLatin1String("id=")))
                link.id = decryptUseDES(piece.mid(3));
        }
    }
    return link;
}
