/*
 * Keeps one session provider behind a mutex and asks it afresh on each current() call.
 */
#include "Core/Network/NetworkSession.h"

#include "Platform/Foundation/Shared.h"

#include <QMutex>

namespace {

struct ProviderSlot
{
    QMutex mutex;
    NetworkSession::Provider provider;
};

} // namespace

void NetworkSession::setProvider(Provider provider)
{
    auto &slot = platform::Shared<ProviderSlot>::instance();
    QMutexLocker lock(&slot.mutex);
    slot.provider = std::move(provider);
}

NetworkSessionState NetworkSession::current()
{
    auto &slot = platform::Shared<ProviderSlot>::instance();
    Provider provider;
    {
        // The provider is copied out and runs after the lock is released; one that called back
        // into this class would otherwise deadlock.
        QMutexLocker lock(&slot.mutex);
        provider = slot.provider;
    }
    return provider ? provider() : NetworkSessionState{};
}
