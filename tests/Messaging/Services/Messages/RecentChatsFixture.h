#pragma once

#include "Platform/UI/UiTestSupport.h"

#include "Messaging/Services/Messages/KorvaIMMessage.h"

#include <QDateTime>

// The logged-in user 1001 with an empty message store of its own, on the frozen clock.
class ChatRecentTest : public UiTest
{
protected:
    static constexpr qint64 kMe = 1001;

    void SetUp() override;
    void TearDown() override;

    // A text of a conversation at the local time: received from `peer` (or sent to it when
    // `fromMe`), read or not; team texts are sent by `peer` in team `team`.
    static KorvaIMMessagePtr text(qint64 peer, const QString &body, const QDateTime &time, bool fromMe = false,
                                  bool read = false);
    static KorvaIMMessagePtr teamText(qint64 team, qint64 sender, const QString &body, const QDateTime &time);
    static KorvaIMMessagePtr notice(qint64 receiver, const QDateTime &time);
    static QDateTime local(int year, int month, int day, int hour, int minute = 0);
    // Stores a user (named) in the contacts, so that rows need no server.
    static void storeUser(qint64 uid, const QString &name);
};
