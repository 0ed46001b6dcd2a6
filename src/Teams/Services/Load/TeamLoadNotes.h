#pragma once

#include <QString>

// The loaded team's display options on the main map changed. The main map applies and stores
// them; the loaded-team panel and screen only announce them, all three every time.
inline const QString kTeamLoadSettingChangeNote = QStringLiteral("teamLoadSettingChange");
struct TeamLoadSettingChangeNote
{
    static const QString &name() { return kTeamLoadSettingChangeNote; }
    bool isShowMemberName = true;
    bool isShowMemberLocationTime = false;
    qint64 displayMemberTimeRange = 720; // hours, 0 no limit
};
