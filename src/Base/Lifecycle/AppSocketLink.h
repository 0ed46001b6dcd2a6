#pragma once

#include <QByteArray>
#include <QDateTime>

#include <functional>
#include <optional>

// The message socket as the application delegate uses it: the keep-alive, the connection on
// becoming active and its closing on resigning. The socket session installs itself at start-up.
class AppSocketLink
{
public:
    virtual ~AppSocketLink() = default;
    // The moment of the last successful send; nothing before the first one.
    virtual std::optional<QDateTime> lastCommunication() const = 0;
    // Sends a command with no body and no response callback.
    virtual void sendData(const QByteArray &data, quint16 command) = 0;
    // Connects; the completion may run on the socket's own thread.
    virtual void socketConnect(std::function<void(bool opened)> completion) = 0;
    virtual void closeSocket() = 0;
};
