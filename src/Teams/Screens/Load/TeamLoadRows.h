#pragma once

#include "Controls/Cells/AKSwitchCellData.h"
#include "Controls/Cells/AKTableViewCellData.h"

#include <QList>

#include <functional>
#include <memory>

class TeamLoadLogic;

// The rows the loaded-team panel and the loaded-team screen share: the three display options
// and the last switch ("共享我的位置" for a real team, "允许临时组队" for the temporary team).
struct TeamLoadRows
{
    static constexpr double kRowHeight = 50;

    struct Actions
    {
        std::function<void()> reload;
        std::function<void(const QString &text)> message;
        // The time range row was tapped.
        std::function<void()> chooseTimeRange;
    };

    static TeamLoadRows make(const std::shared_ptr<TeamLoadLogic> &logic, Actions actions);

    QList<AKTableViewCellDataPtr> options;
    std::shared_ptr<AKSwitchCellData> lastSwitch;
};
