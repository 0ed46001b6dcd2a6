#pragma once

#include <QString>
#include <QtGlobal>

// One report as it is sent: who reports, what and whom, why, and in the reporter's words.
struct ReportInfo
{
    qint64 userId = 0;
    qint64 reportTargetId = 0;
    qint64 reportUserId = 0;
    qint64 reportReasonType = 0;
    qint32 targetType = 0;
    QString reportContent;
    // Milliseconds since 1970; sent for a chat message only.
    qint64 messagetime = 0;
    qint32 productType = 0;
};
