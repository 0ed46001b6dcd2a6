#pragma once

// The notes the main map takes from the track lists
#include "Tracks/Services/List/TrackListNotifications.h"

#include <QString>

// Notifications between the main map screen, its recording panel and the sport screens.
// The panel ended the recording.
inline const QString kSportTrackEndSameTimeNote = QStringLiteral("sportTrackEndSameTime");
struct SportTrackEndSameTimeNote
{
    static const QString &name() { return kSportTrackEndSameTimeNote; }
    bool saveTrackOrNot = true;
};
// The step counting switch of the recording settings was flipped.
inline const QString recordingSetting_step_didChanged = QStringLiteral("recordingSetting_step_didChanged");
struct RecordingStepSettingDidChangeNote
{
    static const QString &name() { return recordingSetting_step_didChanged; }
    bool on = false;
};
// The Today widget's actions, as the link router posts them for the main map.
inline const QString kTodayExtentionStartRecordNote = QStringLiteral("todayExtentionStartRecord");
inline const QString kTodayExtentionPauseRecordNote = QStringLiteral("todayExtentionPauseRecord");
inline const QString kTodayExtentionResumeRecordNote = QStringLiteral("todayExtentionResumeRecord");
inline const QString kTodayExtentionAddImageMarkNote = QStringLiteral("todayExtentionAddImageMark");
// The panel's photo button, tapped (object: the panel) and held.
inline const QString kNavPhotoBtnClickNote = QStringLiteral("navPhotoBtnClickNotification");
inline const QString kNavPhotoBtnLongPressNote = QStringLiteral("navPhotoBtnLongPressNotification");

// Standard user defaults of the screen.
inline const QString kIsOnlyTrackRecordDefault = QStringLiteral("isOnlyTrackRecord");
inline const QString kGuideToStartDefault = QStringLiteral("kGuideToStart");
inline const QString kGuidetapToAddPicDefault = QStringLiteral("kGuidetapToAddPic");
inline const QString kGuideShowPannelViewDataDefault = QStringLiteral("kGuideShowPannelViewData");
inline const QString kMilestoneIdentifierDefault = QStringLiteral("milestone_identifier");
