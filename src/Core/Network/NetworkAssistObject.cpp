/*
 * Both constructors end up building the engine, the delegate one through the default one, so
 * httpClient() can dereference it without a check.
 */
#include "Core/Network/NetworkAssistObject.h"

NetworkAssistObject::NetworkAssistObject()
    : m_httpClient(std::make_unique<HttpClientEngine>())
{
}

NetworkAssistObject::NetworkAssistObject(QObject *delegate)
    : NetworkAssistObject()
{
    m_delegate = delegate;
}

NetworkAssistObject::~NetworkAssistObject() = default; // the engine cancels its API queue

void NetworkAssistObject::cancelAllRequest()
{
    m_httpClient->cancelAllRequest();
}
