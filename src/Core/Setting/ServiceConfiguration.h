#pragma once

#include <QString>
#include <QStringList>

// The deployment's own service settings, from "services.json" beside the standard user
// defaults (Library/Preferences of the application's home): the keys of the web geocoder and
// of the place suggestions, the outside services' base URLs, and the server presets of the
// environment console. Values set in the user defaults (the console, tests) come first, this
// file next, the built-in values last.
//
//   { "geocoder": { "baseUrl": "https://…/", "key": "…" },
//     "placeSuggestion": { "key": "…" },
//     "mapSearch": { "baseUrl": "https://…/", "key": "…" },
//     "staticMap": { "baseUrl": "https://…/", "key": "…", "appId": "…", "fingerprint": "4D:0A:…" },
//     "helpService": { "baseUrl": "https://…/" },
//     "appStore": { "baseUrl": "https://…", "appId": "…" },
//     "environments": { "production": { "baseUrl": "…", "uploadBaseUrl": "…",
//                       "downloadBaseUrl": "…", "webBaseUrl": "…", "socketServer": "host",
//                       "socketPort": 7900 }, "test": { … }, "simulation": { … } } }
//
// The file is outside input: one that is too large or not a JSON object is ignored, and so is
// each value that is not what its field holds (a URL that is not http or https, a key with
// spaces), with one warning naming the field. Keys are secrets: no log line shows one.
class ServiceConfiguration
{
public:
    static constexpr qint64 kMaxFileBytes = 64 * 1024;
    static constexpr int kMaxKeyLength = 256;

    static QString fileName() { return QStringLiteral("services.json"); }
    static QString filePath();

    // A value by its dotted name ("geocoder.key", "environments.test.socketPort"); empty when
    // the file lacks it or it was refused.
    static QString value(const QString &name);
    // Tells the log once per process that a service has no key, and where to set it.
    static void reportMissingKey(const QString &name);
    // Reads the file again at the next question (after it changed; tests).
    static void reload();
};
