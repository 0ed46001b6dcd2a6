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

// Posted once the server accepted the body screens' sex, height and weight and the logged-in
// user holding them is stored. The profile editor shows them and sends height and weight again
// by the names its own rows change.
inline const QString kBodyDataChangedNote = QStringLiteral("WeightHeightAndGenderChangedNote");
struct BodyDataChangedNote
{
    static const QString &name() { return kBodyDataChangedNote; }
    // 0 for a value that was not set: it stays as it was.
    int sex = 0; // 1 male, another number female
    int height = 0; // whole centimetres
    int weight = 0; // whole kilograms
};
