#pragma once

#include <QVariantMap>

// A page of a list request (the page index counts from the server's first page).
struct PageInfo
{
    qint16 currPageIndex = 0;
    qint16 pageSize = 0;
};

// Parameter blocks added to a dictionary directly, without the null rule.
namespace MutableDictionaryHttp {
// The public block, with the user id of the stored user record.
void addPublicParameters(QVariantMap &parameters);
// "userId", "authCode" and "authType" only when the stored record has an id and a code exists.
void addAuthParameters(QVariantMap &parameters);
} // namespace MutableDictionaryHttp

namespace MutableDictionaryPageInfo {
void addParametersFromPageInfo(QVariantMap &parameters, const PageInfo &pageInfo);
} // namespace MutableDictionaryPageInfo
