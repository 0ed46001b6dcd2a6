/*
 * Defines the module's logging category, which Qt's filter rules select by name.
 */
#include "AppShell/Services/AppShellLogging.h"

Q_LOGGING_CATEGORY(lcAppShell, "pendari.appshell")
