#pragma once

#include "support/LoopbackHttpServer.h"
#include "support/PendariTest.h"

#include "Messaging/Services/Messages/MessageHandler.h"
#include "Outings/Services/Business/KRActivityBusinessHandle.h"

#include <QMutex>

#include <memory>

// What the message dispatcher hands its observers, from any thread.
class OutingNoticeRecorder : public MessageHandleDelegate
{
public:
    void didReceiveMessage(MessageHandler &, const KorvaIMMessagePtr &message) override;
    QList<KorvaIMMessagePtr> received() const;

private:
    mutable QMutex m_mutex;
    QList<KorvaIMMessagePtr> m_received;
};

// User 1001 logged in with the per-user store open, and a loopback API server that serves the
// user's outing lists from joined() and published() a page of 20 at a time.
class OutingBusinessTest : public PendariTest
{
protected:
    static constexpr qint64 kMe = 1001;
    static inline const QString kAuthCode = QStringLiteral("00112233445566778899AABBCCDDEEFF");
    static inline const QString kListPath = QStringLiteral("/outing/reqMyOutingBriefInfoList");

    void SetUp() override;
    void TearDown() override;

    testing_support::LoopbackHttpServer &server() { return *m_server; }
    std::shared_ptr<OutingNoticeRecorder> notices() { return m_notices; }

    // An outing in the server's dictionary form.
    static QVariantMap outing(qint64 id, const QString &name, int myRole);
    QVariantList &joined() { return m_lists[0]; }
    QVariantList &published() { return m_lists[1]; }
    // Answers every list request with this error code instead (0: the lists again).
    void failListsWith(int errCode) { m_listError = errCode; }

    // Loads one list and waits for its answer.
    struct ListAnswer
    {
        qint32 code = 1;
        QString message;
        std::optional<QList<KRActivityBaseInfoPtr>> activities;
    };
    ListAnswer loadList(qint32 type);

    static KorvaneIMPackageSend push(quint8 module, quint8 operation, const QByteArray &body);

private:
    std::unique_ptr<testing_support::LoopbackHttpServer> m_server;
    std::shared_ptr<OutingNoticeRecorder> m_notices = std::make_shared<OutingNoticeRecorder>();
    QVariantList m_lists[2];
    int m_listError = 0;
};
