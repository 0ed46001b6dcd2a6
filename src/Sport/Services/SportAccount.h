#pragma once

#include <QString>

#include <functional>
#include <optional>

// The logged-in user as the sport features see it: id, name and body data (0 when not given).
// The body data keeps its full width: a byte would wrap a height of 300 cm.
struct SportUserInfo
{
    qint64 uid = 0;
    QString nickName;
    int height = 0;    // centimetres
    double weight = 0; // kilograms
};

// Body data the account keeps for its user; 0 where not given.
struct SportBodyData
{
    int height = 0;    // centimetres
    double weight = 0; // kilograms
};

// The sport features' view of the session. The account subsystem installs loggedInUser when
// it starts; until then nobody is logged in. bodyData, when installed, fills the body data
// that loggedInUser leaves at 0, so a provider that only names the user still gets the
// account's height and weight.
class SportAccount
{
public:
    static SportAccount &shared();

    std::function<std::optional<SportUserInfo>()> loggedInUser;
    std::function<SportBodyData(qint64 uid)> bodyData;

    static std::optional<SportUserInfo> loggedInUserInfo();
    static bool hasLoggedIn() { return loggedInUserInfo().has_value(); }
    // 0 when nobody is logged in.
    static qint64 loggedInUserId();
};
