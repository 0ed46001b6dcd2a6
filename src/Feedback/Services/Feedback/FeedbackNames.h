#pragma once

#include <QString>

// The names the feedback services post and keep, shared by the feedback screens, the me page
// and the shell's badge.

// A reply of customer service arrived (push 3394); no object, no user info. Posted on the
// socket's push queue: observers that touch the screen move to the main thread.
inline const QString kDidReceiveFeedBackInfoMsgNotition = QStringLiteral("didReceiveFeedBackInfoMsgNotition");
// A submission ended.
inline const QString kSubmitFeedBackSuccessOrNotNotification = QStringLiteral("submitFeedBackSuccessOrNotNotification");
struct SubmitFeedBackSuccessOrNotNote
{
    static const QString &name() { return kSubmitFeedBackSuccessOrNotNotification; }
    bool success = false;
    QString errorMsg; // the text shown on a failure
};
// The history screen was left: the reply mark is cleared.
inline const QString kFeedBackHistoryPopBackNotification = QStringLiteral("feedBackHistoryPopBackNotification");

// Standard user default: 1 while a reply has arrived that the user has not looked at, else 0.
// The me badge shows this flag; it is never a count.
inline const QString kReceiveFeedBackInfoKey = QStringLiteral("kReceiveFeedBackInfoKey");
