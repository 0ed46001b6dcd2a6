#pragma once

#include "Core/Network/HttpClientEngine.h"
#include "Core/Network/NetworkAssistResponse.h"

#include <QObject>
#include <QPointer>

#include <memory>

// The delegate of a request object. Subclasses declare their callbacks in interfaces derived
// from this one; a delegate is told only the callbacks its class implements.
class NetworkAssistObjectDelegate
{
public:
    virtual ~NetworkAssistObjectDelegate() = default;
};

// The base of the request objects: a private engine, so that all of one object's requests can
// be cancelled together, and a weak delegate (a QObject implementing the subclass's delegate
// interface). Releasing the object cancels its API requests.
class NetworkAssistObject
{
public:
    NetworkAssistObject();
    explicit NetworkAssistObject(QObject *delegate);
    virtual ~NetworkAssistObject();
    NetworkAssistObject(const NetworkAssistObject &) = delete;
    NetworkAssistObject &operator=(const NetworkAssistObject &) = delete;

    HttpClientEngine &httpClient() { return *m_httpClient; }

    QObject *delegate() const { return m_delegate; }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }
    // The delegate when it is still alive and implements Interface.
    template <class Interface>
    Interface *delegateAs() const
    {
        return dynamic_cast<Interface *>(m_delegate.data());
    }

    void cancelAllRequest();

private:
    std::unique_ptr<HttpClientEngine> m_httpClient;
    QPointer<QObject> m_delegate;
};
