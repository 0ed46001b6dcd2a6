/*
 * Checks a picture's address against the hosts of four configured base URLs, collected afresh on
 * each check.
 */
#include "Controls/RichText/RichTextImagePolicy.h"

#include "Core/Network/ServerEnvironment.h"

QSet<QString> RichTextImagePolicy::allowedHosts()
{
    QSet<QString> hosts;
    for (const QString &base : {ServerEnvironment::baseUrl(), ServerEnvironment::uploadBaseUrl(),
                                ServerEnvironment::downloadBaseUrl(), ServerEnvironment::webBaseUrl()}) {
        const QString host = QUrl(base).host().toLower();
        // A base URL without a host is left out; otherwise its empty entry would match an address
        // that has none.
        if (!host.isEmpty())
            hosts.insert(host);
    }
    return hosts;
}

bool RichTextImagePolicy::isAllowedImageUrl(const QUrl &url)
{
    if (!url.isValid() || url.scheme().toLower() != QStringLiteral("https") || !url.userInfo().isEmpty())
        return false;
    return allowedHosts().contains(url.host().toLower());
}
