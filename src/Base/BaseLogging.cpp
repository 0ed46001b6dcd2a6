/*
 * Defines the lcBase logging category, which filter rules address as "pendari.base".
 */
#include "Base/BaseLogging.h"

Q_LOGGING_CATEGORY(lcBase, "pendari.base")
