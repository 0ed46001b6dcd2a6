#pragma once

#include <QString>

#include <functional>
#include <mutex>
#include <optional>

// The logged-in user as the usage log reports it. The three switches are absent when the
// account subsystem does not know them.
struct BehaviorUserInfo
{
    qint64 uid = 0;
    std::optional<qint8> needVerify;
    std::optional<qint8> searchByPhone;
    std::optional<qint8> dynamicShowOnlyFriends;
};

// Where the usage log reads what other subsystems own: the logged-in user, the interest
// point count and the map source on screen. An empty entry answers as an idle subsystem would:
// nobody logged in, no points, the default map source of the settings.
class BehaviorDataSources
{
public:
    static BehaviorDataSources &shared();

    void setLoggedInUser(std::function<std::optional<BehaviorUserInfo>()> source);
    void setCountOfAllPoints(std::function<qint64()> source);
    void setCurrentMapSourceId(std::function<QString()> source);

    std::optional<BehaviorUserInfo> loggedInUser() const;
    qint64 countOfAllPoints() const;
    QString currentMapSourceId() const;

private:
    mutable std::mutex m_mutex;
    std::function<std::optional<BehaviorUserInfo>()> m_user;
    std::function<qint64()> m_points;
    std::function<QString()> m_mapSource;
};
