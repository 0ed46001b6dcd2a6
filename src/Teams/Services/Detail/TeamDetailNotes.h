#pragma once

#include <QString>

// Posted by the team detail after the team and the personal setting were refreshed from the
// server; the team's chat listens for it too.
inline const QString kUpdateTeamInfoNote = QStringLiteral("updateTeamInfoNotification");
