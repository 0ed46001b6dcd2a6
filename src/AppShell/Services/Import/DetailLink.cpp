/*
 * Turns a detail link into typed fields, and an id into the enciphered form such a link carries.
 * An id is first read as a plain number; only a result of 0 leads to deciphering.
 */
#include "AppShell/Services/Import/DetailLink.h"

#include "Base/Extensions/VariantMapUtility.h"
#include "Core/Network/StringEncoding.h"
#include "Core/Network/DesKeys.h"
#include "Core/Network/DesUtil.h"
#include "Toolbox/Services/QR/QRCodeDecodeHelper.h"

#include <QStringList>

#include <climits>

QString DetailLink::encipheredId(qint64 id)
{
    // Escaped because Base64 text may hold "+", "/" and "=", which can have meanings of their own
    // in a link; a failed encryption gives an empty string.
    const std::optional<QString> cipher = DesUtil::encryptUseDES(QString::number(id), DesKeys::linkKey());
    return cipher ? StringEncoding::encodeUrlString(*cipher) : QString();
}

DetailLink DetailLink::parse(const QString &text)
{
    DetailLink link;
    const qsizetype separator = text.indexOf(QLatin1String("://"));
    const QString query = separator < 0 ? QString() : text.mid(separator + 3);
    link.parameters = parametersFromQuery(query);
    const qint64 type = QRCodeDecodeHelper::leadingInteger(link.parameters.value(QStringLiteral("type")).toString());
    // An out-of-range number becomes 0 instead of being narrowed: 4294967297 would otherwise turn
    // into 1, a different type.
    link.type = type > INT_MAX || type < INT_MIN ? 0 : int(type);
    link.classString = link.parameters.value(QStringLiteral("classString")).toString();
    link.id = QRCodeDecodeHelper::leadingInteger(link.parameters.value(QStringLiteral("id")).toString());
    if (link.id == 0) {
        // An enciphered id with Base64 padding holds "=" and is no parameter: find its piece.
        for (const QString &piece : query.split(u'&')) {
            // At least one character must follow "id="; of several such pieces the last one
            // decides.
            if (piece.size() >= 4 && piece.startsWith(QLatin1String("id=")))
                link.id = QRCodeDecodeHelper::decryptUseDES(piece.mid(3));
        }
    }
    return link;
}
