/*
 * Sends the value with the basic and login parameters and turns the outcome into one call of the
 * completion block, which may be empty.
 */
#include "Settings/ModifyPropertyAssistObject.h"

#include "Base/Extensions/VariantMapUtility.h"
#include "Core/Network/HttpClientEngine.h"
#include "Core/Network/NSParameterHelper.h"
#include "Platform/Foundation/Localization.h"

void ModifyPropertyAssistObject::modifyProperties(const QString &value, Completion block)
{
    QVariantMap parameters = NSParameterHelper::basicParameterWithAuthInfo(true);
    parameters.insert(QStringLiteral("value"), value);
    HttpClientEngine::shareClientEngine().httpRequest(
        QStringLiteral("modifyUserProperty"), parameters, QVariant(), false,
        [block](const QVariant &, const QVariant &reply, bool success) {
            if (!block)
                return;
            // The server's errCode and errMsg are read only from a map; a failed request or a
            // reply of another type gives kTransportFailure and a network error text instead.
            if (!success || reply.typeId() != QMetaType::QVariantMap) {
                block(kTransportFailure, KRLocalizedString(QString::fromUtf8("网络连接失败!")));
                return;
            }
            const QVariantMap map = reply.toMap();
            block(intValueForKey(map, QStringLiteral("errCode")), stringForKey(map, QStringLiteral("errMsg")));
        });
}
