/*
 * Defines the logging category that app shell code writes under.
 */
#include "AppShell/AppShellLogging.h"

Q_LOGGING_CATEGORY(lcAppShell, "pendari.appshell")
