#pragma once

#include "Messaging/Services/Users/KorvaIMUserInfo.h"
#include "Tracks/Services/Cloud/SearchAssistObject.h"
#include "Outings/Services/Leader/LeaderNameStrings.h"

#include <QColor>
#include <QString>

// What a row of the user search shows, apart from its widgets.
struct UserSearchLogic
{
    // The found user as the shared user row shows it.
    static KorvaIMUserInfoPtr userOf(const NSTrackUserInfo &found);
    // "12条轨迹，5个活动，4条动态": outings published and joined are added.
    static QString countLine(const NSTrackUserInfo &found);
    // The display name and the account name, both trimmed: "Lily(lily88)".
    static QString rowText(const QString &displayName, const QString &userName);
    // The line with the first case-blind match of key in text coloured, when the match lies
    // wholly within the name as the line shows it (the decoration may have cut it with "...");
    // otherwise the line as it was.
    static LeaderNameLine highlighted(const LeaderNameLine &line, const QString &text, const QString &key,
                                      const QColor &color);
};
