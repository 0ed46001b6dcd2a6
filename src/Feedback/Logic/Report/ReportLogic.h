#pragma once

#include "Core/Network/HQHTTPRequestOperation.h"
#include "Feedback/Logic/Report/ReportInfo.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>

class HttpClientEngine;

// One row of the reason list: its title (a string-table key) and the code sent for it.
struct ReportReason
{
    QString cellTitle;
    qint64 reasonType = 0;
};

// The rules of a report, without widgets: the reasons, whom a report names, what "reportUser"
// carries and what its reply means.
class ReportLogic
{
public:
    // Kinds of reported things, as the reporting screens set them.
    enum TargetType : quint64 {
        kUserTarget = 13,
        kChatMessageTarget = 16,
        kOutingTarget = 20,
        kFeedPostTarget = 21,
        kOutingCommentTarget = 51,
        kFeedCommentTarget = 52,
        kTrackCommentTarget = 53,
    };

    enum class Outcome { Taken = 0, NetworkError = 1, Refused = 2 };
    struct Result
    {
        Outcome outcome = Outcome::NetworkError;
        // The server's reason for a refusal.
        QString errMsg;
    };
    using Completion = std::function<void(const Result &result)>;

    // The reasons in the order shown. Code 3 is not used.
    static QList<ReportReason> reasons();

    // A user and a chat message are reported on their own id; every other thing names the
    // user behind it.
    static qint64 reportedUserId(quint64 targetType, qint64 targetId, qint64 reportUserId);
    // Whether the description may be sent: the user typed it and it is not only blanks.
    static bool isValidDescription(bool hasEdited, const QString &text);

    // The report of the logged-in user (0 when nobody is).
    static ReportInfo makeReportInfo(qint64 targetId, qint64 reportUserId, quint64 targetType, qint64 reasonType,
                                     const QString &content, qint64 messagetime);
    // The parameters of "reportUser"; "authCode" among them, which the engine sends as a header.
    static QVariantMap parameters(const ReportInfo &info);
    static Result resultOfReply(const QVariant &reply, bool success);

    // Sends the report through engine, replacing a report still under way (which then reports
    // nothing); the completion runs on the main thread.
    static HttpOperationPtr send(HttpClientEngine &engine, const ReportInfo &info, Completion completion);
};
