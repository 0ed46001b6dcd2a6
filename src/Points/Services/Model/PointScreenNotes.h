#pragma once

#include "Points/Services/Model/InterestPointData.h"

#include <QString>

// Notes between the screens of one interest point: its detail, its editor, its type list and
// its attachment browser.

// The attachment header has its picture (or its video still), or will show none: the detail
// screen lays the header out again.
inline const QString kRefreshInterestPontHeaderNotification = QStringLiteral("refreshInterestPontHeaderNotification");
struct RefreshInterestPointHeaderNote
{
    static const QString &name() { return kRefreshInterestPontHeaderNotification; }
    bool result = false; // whether the header shows something
};

// An attachment was deleted from a point; posted with the point as the object.
inline const QString kAttachmentDidChangedNotification = QStringLiteral("attachmentDidChangedNotification");
struct AttachmentDidChangeNote
{
    static const QString &name() { return kAttachmentDidChangedNotification; }
    InterestPointDataPtr point;
};

// The browser's voice note started or stopped playing.
inline const QString kAudioStartOrStopNotification = QStringLiteral("audioStartOrStop");
struct AudioStartOrStopNote
{
    static const QString &name() { return kAudioStartOrStopNotification; }
    bool isAudioPlaying = false;
};

// The type list's choice for the point being edited.
inline const QString kHasSelectTypeNotification = QStringLiteral("hasSelectType");
struct HasSelectTypeNote
{
    static const QString &name() { return kHasSelectTypeNotification; }
    qint64 pointType = 0;
};
