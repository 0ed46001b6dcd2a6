/*
 * Holds the one installed navigation as an atomic, non-owning pointer that its destructor clears.
 */
#include "Base/Navigation/AppNavigation.h"

#include <atomic>

namespace {
std::atomic<AppNavigation *> g_navigation{nullptr};
}

AppNavigation::~AppNavigation()
{
    uninstall(this);
}

AppNavigation *AppNavigation::current()
{
    return g_navigation.load(std::memory_order_acquire);
}

void AppNavigation::install(AppNavigation *navigation)
{
    g_navigation.store(navigation, std::memory_order_release);
}

void AppNavigation::uninstall(AppNavigation *navigation)
{
    // Destroying an older navigation after a newer one was installed leaves the newer in place.
    AppNavigation *expected = navigation;
    g_navigation.compare_exchange_strong(expected, nullptr, std::memory_order_acq_rel);
}
