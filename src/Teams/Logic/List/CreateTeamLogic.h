#pragma once

#include "Messaging/Services/Teams/KorvaIMTeamInfo.h"

#include <QString>
#include <QVariantMap>

#include <optional>

// The rules of the team creation form, without its widgets.
struct CreateTeamLogic
{
    // The name editor's limit, in UTF-16 units.
    static constexpr int kNameLimit = 12;

    // The short message that refuses a name, none for a name that may be sent: "队名不能为空"
    // when empty, "队名至少两个字" for one UTF-16 unit.
    static std::optional<QString> nameRefusal(const QString &name);
    // The text cut to at most `limit` UTF-16 units, never inside a character a reader sees as
    // one (an emoji, a letter with its marks).
    static QString cutAtGraphemeBoundary(const QString &text, int limit);
    // What "zteam/createZTeam" is sent: "name", "pic_id" and, once a description came back
    // from its editor, "desc".
    static QVariantMap createInfo(const QString &name, qint64 picId, const std::optional<QString> &description);
    // The team of the server's reply, with a personal setting of its own for the user.
    static KorvaIMTeamInfoPtr createdTeam(const QVariantMap &reply, qint64 userId);
};
