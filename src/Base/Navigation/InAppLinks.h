#pragma once

#include <QString>
#include <QUrl>

#include <functional>

// The one entry for in-app links (banners, advertisements, push notices, system messages, page
// commands): every subsystem hands its links here, and the shell's link router, installed at
// start-up, opens them.
class InAppLinks
{
public:
    // Links travel as text: a detail link's authority is no host name, which QUrl refuses.
    using Router = std::function<bool(const QString &link)>;

    // False, with a log line naming only the scheme, while no router is installed.
    static bool presentViewControllerForUrl(const QString &link);
    static void installRouter(Router router);
    static bool hasRouter();

    // A typed or given address as a URL: a path is a local file, an address with no scheme
    // is an https one.
    static QUrl urlFromAddress(const QString &address);
};
