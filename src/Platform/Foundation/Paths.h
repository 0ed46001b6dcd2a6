#pragma once

#include <QString>

namespace platform {

// The application's home: Documents, Library, Library/Caches and tmp under one root.
class Paths
{
public:
    // --home wins, then PENDARI_HOME, then the standard data folder.
    static QString resolveHome(const QString &commandLineHome = {});

    // Creates the folders and checks they can be written; false with a reason otherwise,
    // and the previous home stays in force.
    static bool setHome(const QString &root, QString *error = nullptr);

    static QString home();
    static QString documents();
    static QString library();
    static QString preferences(); // Library/Preferences
    static QString caches();      // Library/Caches
    static QString tmp();
    // A folder shared with the widget, under the same root.
    static QString appGroupContainer(const QString &groupId);
};

} // namespace platform
