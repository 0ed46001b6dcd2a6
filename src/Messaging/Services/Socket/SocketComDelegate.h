#pragma once

#include <QByteArray>

class SocketCom;

// What the connection tells its owner, on the connection's own thread.
class SocketComDelegate
{
public:
    virtual ~SocketComDelegate() = default;
    virtual void didRevceivedStream(SocketCom *socket, const QByteArray &chunk) = 0;
    // The previous write has left entirely; the next may go.
    virtual void socketIsReadyForSendData(SocketCom *socket) = 0;
    // An open connection failed or the server ended it; reason is for the log.
    virtual void socketDidLostConnection(SocketCom *socket, const QString &reason) = 0;
    // Bytes that sendData accepted but that never reached a connection, because the one they
    // were meant for ended first; nothing of them was sent, so the owner may send them again.
    virtual void socketDidReturnUnwrittenData(SocketCom *socket, const QByteArray &data) = 0;
};
