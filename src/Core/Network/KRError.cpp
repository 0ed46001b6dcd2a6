/*
 * Pairs the fixed code for a failed request with its localized text.
 */
#include "Core/Network/KRError.h"

#include "Platform/Foundation/Localization.h"

KRError KRError::networkError()
{
    return KRError(kNetworkErrorCode, KRLocalizedString(QStringLiteral("网络异常")));
}
