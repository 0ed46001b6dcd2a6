/*
 * Maps platform codes to login addresses, with replacements that can be set at run time. A lookup
 * starts from the built-in table, and a code unknown there yields an empty value whatever was set
 * for it; otherwise a replacement wins. Replacements sit in one shared table behind a mutex, and
 * results are returned as copies, so callers hold no lock.
 */
#include "Platform/Social/SocialEndpoints.h"

#include "Platform/Foundation/Shared.h"

#include <QHash>
#include <QMutex>

namespace platform {

namespace {

struct EndpointOverrides
{
    // Guards byCode; both the lookup and the setter take it.
    QMutex mutex;
    QHash<int, SocialEndpoints> byCode;
};

} // namespace

SocialEndpoints SocialEndpointTable::publicEndpoints(int platformCode)
{
    switch (platformCode) {
    case SocialPlatformCode::Sina:
        return {QUrl(QStringLiteral("https://api.weibo.com/oauth2/authorize")),
                QUrl(QStringLiteral("https://api.weibo.com/oauth2/access_token")), QUrl(),
                QUrl(QStringLiteral("https://api.weibo.com/2/users/show.json"))};
    case SocialPlatformCode::QQ:
        return {QUrl(QStringLiteral("https://graph.qq.com/oauth2.0/authorize")),
                QUrl(QStringLiteral("https://graph.qq.com/oauth2.0/token")),
                QUrl(QStringLiteral("https://graph.qq.com/oauth2.0/me")),
                QUrl(QStringLiteral("https://graph.qq.com/user/get_user_info"))};
    case SocialPlatformCode::Wechat:
        return {QUrl(QStringLiteral("https://open.weixin.qq.com/connect/qrconnect")),
                QUrl(QStringLiteral("https://api.weixin.qq.com/sns/oauth2/access_token")), QUrl(),
                QUrl(QStringLiteral("https://api.weixin.qq.com/sns/userinfo"))};
    default:
        // All addresses are empty, so isValid() is false and callers read the code as not served.
        return {};
    }
}

SocialEndpoints SocialEndpointTable::endpoints(int platformCode)
{
    const SocialEndpoints defaults = publicEndpoints(platformCode);
    if (!defaults.isValid())
        return {};
    auto &overrides = Shared<EndpointOverrides>::instance();
    QMutexLocker lock(&overrides.mutex);
    // The copy is made while the lock is still held.
    return overrides.byCode.value(platformCode, defaults);
}

void SocialEndpointTable::setEndpoints(int platformCode, const SocialEndpoints &endpoints)
{
    auto &overrides = Shared<EndpointOverrides>::instance();
    QMutexLocker lock(&overrides.mutex);
    // A value with only some addresses set is not empty and is stored whole; nothing is filled in
    // from the public ones.
    if (endpoints == SocialEndpoints())
        overrides.byCode.remove(platformCode);
    else
        overrides.byCode.insert(platformCode, endpoints);
}

QUrl SocialEndpointTable::defaultRedirectUri(int platformCode)
{
    if (platformCode == SocialPlatformCode::Sina)
        return QUrl(QStringLiteral("https://api.weibo.com/oauth2/default.html"));
    return {};
}

} // namespace platform
