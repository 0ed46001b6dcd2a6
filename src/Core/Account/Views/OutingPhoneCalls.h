#pragma once

#include "Core/Network/HQHTTPRequestOperation.h"

#include <QString>
#include <QVariant>

#include <functional>

// The partner outing site's two phone calls the binding and code screens make: send a code to
// a number, and bind the user's partner outing account to the number with that code. Both
// carry the session code, so both go as form bodies. Callbacks on the main thread with (0 or
// "errCode", "errMsg", the reply), or (-10000, "网络连接失败，请检查网络", none).
class OutingPhoneCalls
{
public:
    using Response = std::function<void(qint32 code, const QString &message, const QVariant &reply)>;
    static constexpr qint32 kPhoneExists = 12003;

    static HttpOperationPtr outingReqGetVCodePhoneNumber(const QString &number, Response response);
    static HttpOperationPtr outingReqGetVCode(const QString &code, const QString &number, Response response);
};
