/*
 * Builds the table rows that a loaded team's display options and its last switch are shown with,
 * and ties them to the team's logic object. A row stores no setting of its own: when its config
 * block runs it reads the current value from the logic, and when the user flips a switch the new
 * value goes straight back there. What needs a screen, such as reloading, showing a message or
 * choosing a time range, goes out through the caller's actions.
 */
#include "Teams/Screens/Load/TeamLoadRows.h"

#include "Controls/Style/KitFonts.h"
#include "Teams/Logic/Load/TeamLoadLogic.h"
#include "Platform/Foundation/Localization.h"

namespace {

using platform::keytext::text;

// Title left, value right, both in the system font 14.
template <class T = AKTableViewCellData>
std::shared_ptr<T> teamLoadRow(const QString &title, qint64 accessory)
{
    auto row = AKTableViewCellData::cellDataWithTitle<T>(title, QString(), 1, accessory);
    // The appearances are copied before they are changed, so the font and line count set here
    // belong to this row and not to an object other rows may hold.
    row->titleAppearence = row->titleAppearence->copy();
    row->titleAppearence->font = KitStyle::font(FontRole::Body);
    // One line: the panel is narrow and the rows are 50 points high.
    row->titleAppearence->numberOfLine = 1;
    row->detailAppearence = row->detailAppearence->copy();
    row->detailAppearence->font = KitStyle::font(FontRole::Body);
    row->height = TeamLoadRows::kRowHeight;
    return row;
}

} // namespace

TeamLoadRows TeamLoadRows::make(const std::shared_ptr<TeamLoadLogic> &logic, Actions actions)
{
    TeamLoadRows rows;
    // The blocks below hold the logic weakly, so rows that outlive it neither keep it alive nor
    // reach into it; they then do nothing.
    const std::weak_ptr<TeamLoadLogic> weak = logic;

    auto names = teamLoadRow<AKSwitchCellData>(text("显示队员名称"), 0);
    names->selectionStyle = 0;
    names->configBlock = [weak](AKTableViewCellData &row) {
        if (const auto logic = weak.lock())
            static_cast<AKSwitchCellData &>(row).on = logic->options().isShowMemberName;
    };
    names->valueChangedBlock = [weak](AKSwitchCellData &row) {
        if (const auto logic = weak.lock())
            logic->setShowMemberName(row.on);
    };

    auto times = teamLoadRow<AKSwitchCellData>(text("显示队员最后的定位时间"), 0);
    times->selectionStyle = 0;
    times->configBlock = [weak](AKTableViewCellData &row) {
        if (const auto logic = weak.lock())
            static_cast<AKSwitchCellData &>(row).on = logic->options().isShowMemberLocationTime;
    };
    times->valueChangedBlock = [weak](AKSwitchCellData &row) {
        if (const auto logic = weak.lock())
            logic->setShowMemberLocationTime(row.on);
    };

    auto range = teamLoadRow(text("队员位置显示范围"), 1);
    range->configBlock = [weak](AKTableViewCellData &row) {
        if (const auto logic = weak.lock())
            row.detailText = logic->timeRangeTitle();
    };
    // The block takes its own copy of the callback, because actions ends with this call. An empty
    // callback makes the tap do nothing.
    range->selectedBlock = [choose = actions.chooseTimeRange](platform::TableView *, const platform::IndexPath &) {
        if (choose)
            choose();
    };
    rows.options = {names, times, range};

    // The kind of team is asked once, here, and logic must not be null. Rows made for one kind do
    // not turn into the other later.
    if (logic->isTemporaryTeam()) {
        auto allow = teamLoadRow<AKSwitchCellData>(text("允许临时组队"), 0);
        allow->selectionStyle = 0;
        allow->configBlock = [weak](AKTableViewCellData &row) {
            if (const auto logic = weak.lock())
                static_cast<AKSwitchCellData &>(row).on = logic->isAllowTempTeam();
        };
        allow->valueChangedBlock = [weak](AKSwitchCellData &row) {
            if (const auto logic = weak.lock())
                logic->setAllowTempTeam(row.on);
        };
        rows.lastSwitch = allow;
        return rows;
    }
    auto share = teamLoadRow<AKSwitchCellData>(text("共享我的位置"), 0);
    share->selectionStyle = 0;
    share->configBlock = [weak](AKTableViewCellData &row) {
        const auto logic = weak.lock();
        if (!logic)
            return;
        static_cast<AKSwitchCellData &>(row).on = logic->shareFlag();
        // The empty string matters: the same row object is configured again, and without it the
        // waiting text would stay after the answer.
        row.detailText = logic->isSharePending() ? text("等待服务器确认") : QString();
    };
    share->valueChangedBlock = [weak, actions](AKSwitchCellData &row) {
        const auto logic = weak.lock();
        if (!logic)
            return;
        // setShareLocation() stands left of the && so that it runs even when no message callback
        // was given.
        if (logic->setShareLocation(row.on) == TeamLoadLogic::ShareSwitch::RefusedLimit && actions.message)
            actions.message(text("最多只能共享5个队伍，请取消其它队伍的共享后再开启"));
        // The switch shows the state the logic kept (back off after a refusal).
        if (actions.reload)
            actions.reload();
    };
    rows.lastSwitch = share;
    return rows;
}
