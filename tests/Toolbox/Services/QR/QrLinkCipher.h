#pragma once

#include "Core/Network/DesKeys.h"
#include "Core/Network/DesUtil.h"

#include <QString>
#include <QUrl>

// An id as our links carry it: the link key, then percent escapes for "+", "/" and "=".
inline QString qrLinkCipher(qint64 id)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(DesUtil::encryptUseDES(QString::number(id), DesKeys::linkKey()).value()));
}
