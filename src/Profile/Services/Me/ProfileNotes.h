#pragma once

#include "Messaging/Services/Users/KorvaIMBaseUserInfo.h"

#include <QString>

// A friend was deleted here: stored as no friend, the chat with them gone.
inline const QString kDidRemoveFriendNote = QStringLiteral("didRemoveFriendNoteName");
struct DidRemoveFriendNote
{
    static const QString &name() { return kDidRemoveFriendNote; }
    KorvaIMBaseUserInfoPtr friendInfo;
};

// The logged-in user's certification status as the me page last learned it.
inline const QString kDidUpdateAuthenticationStatusNote = QStringLiteral("didUpdateAuthenticationStatus");
struct DidUpdateAuthenticationStatusNote
{
    static const QString &name() { return kDidUpdateAuthenticationStatusNote; }
    qint32 status = 0;
};

// Posted once the server accepted the body data and the logged-in user holding it is stored.
// Observers show it; nothing needs sending again.
inline const QString kBodyDataChangedNote = QStringLiteral("WeightHeightAndGenderChangedNote");
struct BodyDataChangedNote
{
    static const QString &name() { return kBodyDataChangedNote; }
    // 0 for a value that was not set: it stays as it was.
    int sex = 0; // 1 male, another number female
    int height = 0; // whole centimetres
    int weight = 0; // whole kilograms
};
