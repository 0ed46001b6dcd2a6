/*
 * Sends two form posts and folds their outcomes into one callback shape. Both public methods start
 * from the basic parameters with the auth info, add their own fields and hand over to post, which
 * tells a failed exchange from an answer of the server.
 */
#include "Core/Account/Views/OutingPhoneCalls.h"

#include "Base/Extensions/VariantMapUtility.h"
#include "Core/Network/HttpClientEngine.h"
#include "Core/Network/NSParameterHelper.h"
#include "Platform/Foundation/Localization.h"

namespace {

HttpOperationPtr post(const QString &path, const QVariantMap &parameters, OutingPhoneCalls::Response response)
{
    return HttpClientEngine::shareClientEngine().postCredentialRequest(
        path, parameters, true, [response](const QVariant &, const QVariant &reply, bool success) {
            // Without a callback the request still goes out and its answer is ignored.
            if (!response)
                return;
            // A reply that arrives but is not a map is reported like a lost connection, so the
            // callback receives either a map or an empty QVariant.
            if (!success || reply.typeId() != QMetaType::QVariantMap) {
                response(-10000, KRLocalizedString(QStringLiteral("网络连接失败，请检查网络")), QVariant());
                return;
            }
            const QVariantMap map = reply.toMap();
            response(intValueForKey(map, QStringLiteral("errCode")), stringForKey(map, QStringLiteral("errMsg")), map);
        });
}

} // namespace

HttpOperationPtr OutingPhoneCalls::outingReqGetVCodePhoneNumber(const QString &number, Response response)
{
    QVariantMap p = NSParameterHelper::basicParameterWithAuthInfo(true);
    NSParameterHelper::zuzSetObject(p, number, QStringLiteral("mobile"));
    return post(QStringLiteral("outing/reqGetVCode"), p, std::move(response));
}

HttpOperationPtr OutingPhoneCalls::outingReqGetVCode(const QString &code, const QString &number, Response response)
{
    QVariantMap p = NSParameterHelper::basicParameterWithAuthInfo(true);
    NSParameterHelper::zuzSetObject(p, number, QStringLiteral("mobile"));
    NSParameterHelper::zuzSetObject(p, code, QStringLiteral("vCode"));
    return post(QStringLiteral("outing/reqOauthQuilbo"), p, std::move(response));
}
