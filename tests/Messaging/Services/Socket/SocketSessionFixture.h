#pragma once

#include "Messaging/Services/Socket/KorvaneIMSocketHandle.h"

#include "support/LoopbackSocketServer.h"
#include "support/PendariTest.h"

#include <QMutex>
#include <QStringList>

#include <memory>

// One answer a request got, recorded from whatever thread it came on.
struct SocketAnswer
{
    qint32 code = 0;
    QString text;
    QByteArray data;
};

// Collects answers and notifications across threads.
class SocketRecorder
{
public:
    KorvaneIMSocketHandle::ResponseBlock block(const QString &tag);
    QList<QPair<QString, SocketAnswer>> answers() const;
    std::optional<SocketAnswer> answer(const QString &tag) const;
    void note(const QString &name, const QVariantMap &info = {});
    QStringList notes() const;
    QList<QVariantMap> noteInfos(const QString &name) const;
    void clear();

private:
    mutable QMutex m_mutex;
    QList<QPair<QString, SocketAnswer>> m_answers;
    QList<QPair<QString, QVariantMap>> m_notes;
};

// A loopback message server with the server environment pointed at it and a logged-in user
// (id 1001) whose session bytes are 00 11 … ff.
class SocketSessionTest : public PendariTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    testing_support::LoopbackSocketServer &server() { return *m_server; }
    KorvaneIMSocketHandle &session() { return KorvaneIMSocketHandle::defaultHandler(); }
    SocketRecorder &recorder() { return m_recorder; }
    static QByteArray sessionBytes();
    static void logIn();
    // Connects and waits for the outcome.
    bool connectSession();
    void observeSessionNotes();
    // Runs the event loop for ms milliseconds.
    static void spin(int ms);

private:
    std::unique_ptr<testing_support::LoopbackSocketServer> m_server;
    SocketRecorder m_recorder;
};
