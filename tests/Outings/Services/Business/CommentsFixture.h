#pragma once

#include "Account/Services/LoggedInTestFixture.h"
#include "Platform/UI/UiTestSupport.h"

#include "Feedback/FeedbackRoutes.h"
#include "support/LoopbackSocketServer.h"

#include <QByteArray>
#include <QList>
#include <utility>
#include <QMap>
#include <QStringList>
#include <QVariantMap>

#include <memory>

// The logged-in user 42, the loopback API serving outing and track comment pages as set, the
// loopback message server answering 9039 and 5460 as set, recorded routes and a phone window.
class CommentsTest : public LoggedInTest, protected ui_testing::ScreenStack
{
protected:
    static constexpr qint64 kOuting = 3301;
    static constexpr qint64 kTrack = 880;
    static inline const QString kOutingPath = QStringLiteral("/outing/reqOutingComments");
    static inline const QString kTrackPath = QStringLiteral("/gettrackcommentlist");

    void SetUp() override;
    void TearDown() override;

    // An outing comment as the server sends it: comment commentId by user uid.
    static QVariantMap outingComment(qint64 commentId, qint64 uid, const QString &name, const QString &text);
    // The comment record of a 9039 request after the outing id: (comment id, type, content, ms).
    struct SentComment
    {
        qint64 activityId = 0;
        qint64 commentId = 0;
        qint8 type = 0;
        QString content;
        qint64 milliseconds = 0;
    };
    static SentComment readComment(const QByteArray &payload);

    testing_support::LoopbackSocketServer &socket() { return *m_socket; }

    // Pages: how many comments each page holds (absent: none), and how often it fails first.
    QMap<int, int> pageSizes;
    QMap<int, int> failingPages;
    // Pages wait for releaseHeld() on the server.
    bool holdPages = false;
    // Comments wait for an answer written by hand.
    bool holdSocket = false;
    QList<int> askedPages;
    QList<int> askedPageSizes;
    // The socket's answer to comments.
    qint32 socketCode = 0;
    QString socketText;
    QList<QByteArray> outingComments; // 9039 payloads
    QList<QByteArray> trackComments;  // 5460 payloads

    QList<FeedbackRoutes::ReportTarget> reports;
    QList<qint64> homes;
    QStringList partnerHomes;
    QList<std::pair<qint64, int>> outingsOpened; // id, source
    int partnerBindings = 0;
    QStringList loginAsked;

private:
    std::unique_ptr<testing_support::LoopbackSocketServer> m_socket;
};
