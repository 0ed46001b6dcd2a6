#include "Core/Network/NetworkLogging.h"

Q_LOGGING_CATEGORY(lcNetwork, "pendari.network")
