/*
 * Passes the application's socket calls straight to the shared session handle and keeps no state
 * of its own.
 */
#include "Messaging/Services/Socket/KorvaneIMSocketLink.h"

#include "Messaging/Services/Socket/KorvaneIMSocketHandle.h"

std::optional<QDateTime> KorvaneIMSocketLink::lastCommunication() const
{
    return KorvaneIMSocketHandle::defaultHandler().lastCommunication();
}

void KorvaneIMSocketLink::sendData(const QByteArray &data, quint16 command)
{
    // Without a callback, the caller hears neither the response nor a failure.
    KorvaneIMSocketHandle::defaultHandler().sendData(data, command);
}

void KorvaneIMSocketLink::socketConnect(std::function<void(bool opened)> completion)
{
    KorvaneIMSocketHandle::defaultHandler().socketConnect(std::move(completion));
}

void KorvaneIMSocketLink::closeSocket()
{
    KorvaneIMSocketHandle::defaultHandler().closeSocket();
}
