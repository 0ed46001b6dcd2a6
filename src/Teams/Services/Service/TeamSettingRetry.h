#pragma once

#include <memory>

class TeamBusinessService;

// The personal team settings the server has not confirmed yet, sent again one team at a
// time: the share flags over the socket (at start-up and every connection), the no-disturb
// flags over HTTP (with the start-up's refresh). A team leaves its list once the server took
// the change, refused it, or the team is no longer stored; a change nobody heard (no
// connection, no answer, no session) stays for the next try and stops the drain. Main thread.
class TeamSettingRetry
{
public:
    explicit TeamSettingRetry(TeamBusinessService &service);
    ~TeamSettingRetry();

    void checkShareStatusChangedTeam();
    void checkMsgNoAwakeSettingChangedTeam();

private:
    void uploadNextShareStatus();
    void uploadNextMsgNoAwake();

    TeamBusinessService &m_service;
    bool m_drainingShareStatus = false;
    bool m_drainingMsgNoAwake = false;
    // A refused share change: the server's flags are fetched once the drain ends.
    bool m_refusedWhileDraining = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
