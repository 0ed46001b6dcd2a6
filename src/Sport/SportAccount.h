#pragma once

#include <QString>

#include <functional>
#include <optional>

// The logged-in user as the sport features see it: id, name and body data (0 when not given).
struct SportUserInfo
{
    qint64 uid = 0;
    QString nickName;
    quint8 height = 0; // centimetres
    quint8 weight = 0; // kilograms
};

// The sport features' view of the session. The account subsystem installs loggedInUser when
// it starts; until then nobody is logged in.
class SportAccount
{
public:
    static SportAccount &shared();

    std::function<std::optional<SportUserInfo>()> loggedInUser;

    static std::optional<SportUserInfo> loggedInUserInfo();
    static bool hasLoggedIn() { return loggedInUserInfo().has_value(); }
    // 0 when nobody is logged in.
    static qint64 loggedInUserId();
};
