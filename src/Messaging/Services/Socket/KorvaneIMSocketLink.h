#pragma once

#include "Base/Lifecycle/AppSocketLink.h"

// The application delegate's view of the message socket: the session's shared instance.
class KorvaneIMSocketLink : public AppSocketLink
{
public:
    std::optional<QDateTime> lastCommunication() const override;
    void sendData(const QByteArray &data, quint16 command) override;
    void socketConnect(std::function<void(bool opened)> completion) override;
    void closeSocket() override;
};
