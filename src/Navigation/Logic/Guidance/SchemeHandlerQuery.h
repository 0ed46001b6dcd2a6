#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Whether another application on this desktop handles a URL scheme: the desktop's MIME
// database (the "x-scheme-handler/<scheme>" entries of mimeapps.list, mimeinfo.cache and the
// applications' desktop files) has a handler for it. Tests install their own answer.
class SchemeHandlerQuery
{
public:
    using Query = std::function<bool(const QString &scheme)>;

    static bool hasHandlerForScheme(const QString &scheme);
    static void setQuery(Query query);

    // The desktop's own answer, reading the standard XDG folders below the given roots.
    static bool desktopHasHandler(const QString &scheme, const QStringList &configDirs, const QStringList &dataDirs);
    static QStringList defaultConfigDirs();
    static QStringList defaultDataDirs();
};
