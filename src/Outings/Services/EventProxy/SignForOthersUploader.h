#pragma once

#include "Core/Network/HQHTTPRequestOperation.h"
#include "Core/Network/HttpClientEngine.h"
#include "Outings/Logic/EventProxy/SignForOthersRecordModel.h"
#include "Platform/Foundation/NotificationCenter.h"

#include <QList>
#include <QString>

#include <functional>

// Posted after re-sent records were accepted. The sign-in-for-others screen marks its listed
// copies uploaded.
inline const QString kSignForOtherRecordDidUpdateNotification =
    QStringLiteral("SignForOtherRecordDidUpdateNotification");
struct SignForOtherRecordDidUpdateNote
{
    static const QString &name() { return kSignForOtherRecordDidUpdateNotification; }
    QList<SignForOthersRecordModelPtr> records; // marked uploaded
};

// Sends sign-in-for-others records in one "activity/batchSignIn" request. Records go only
// under the login of the user who made them: others' records are left out, unsent.
namespace SignForOthersUploader {

enum class Outcome { Accepted, Refused, NotSent };
// errMsg is the server's text for Refused; empty otherwise.
using Completion = std::function<void(Outcome outcome, const QString &errMsg)>;

// The records the current login may send (made by it); empty when nobody is logged in.
QList<SignForOthersRecordModelPtr> sendableRecords(const QList<SignForOthersRecordModelPtr> &records);

// The JSON body {"signInReqs": [...]} of the records.
QByteArray batchBody(const QList<SignForOthersRecordModelPtr> &records);

// Posts the sendable records; NotSent at once when none is sendable, and when the server's
// refusal is about the session or the server. Does not touch the store.
HttpOperationPtr batchSignIn(HttpClientEngine &engine, const QList<SignForOthersRecordModelPtr> &records,
                             Completion completion);

// The watcher's re-send: every unsent record of the current login, in one request; on
// acceptance they are marked uploaded, stored and announced with
// kSignForOtherRecordDidUpdateNotification. A refused batch is sent again record by record,
// so that only the records the server refuses count a refusal. A record the server refused
// waits a growing pause before it goes again and is given up after eight refusals; the count
// outlives the process. A refusal about the session or the server (1113, 8800, 5xx) is no
// refusal of the records: they wait, unjudged (NotSent). completion may be empty.
HttpOperationPtr uploadPendingRecords(HttpClientEngine &engine, platform::NotificationCenter &center,
                                      Completion completion = {});

} // namespace SignForOthersUploader
