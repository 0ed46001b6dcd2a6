#pragma once

#include <QLoggingCategory>

// The splash and pop-up advertisements. Links and positions are never logged.
Q_DECLARE_LOGGING_CATEGORY(lcShopAds)
