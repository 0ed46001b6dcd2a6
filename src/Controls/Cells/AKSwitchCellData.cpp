/*
 * Ties a switch in the accessory slot to the model's on flag in both directions. fillCell pushes
 * the flag into the switch, and a change signal runs switchValueChanged, which stores the new
 * state before it calls the block.
 */
#include "Controls/Cells/AKSwitchCellData.h"

#include "Platform/UI/Switch.h"

AKSwitchCellData::AKSwitchCellData()
{
    selectionStyle = 0;
    accessoryViewWidth = 51;
}

void AKSwitchCellData::switchValueChanged(platform::Switch *control)
{
    on = control->isOn();
    if (!valueChangedBlock)
        return;
    // Keeps the model alive should the block drop it from the screen's list.
    const auto keep = weak_from_this().lock();
    const ValueChangedBlock block = valueChangedBlock;
    block(*this);
}

void AKSwitchCellData::prepareNewCell(platform::TableViewCell *cell)
{
    cell->setAccessoryView(new platform::Switch);
}

void AKSwitchCellData::fillCell(platform::TableViewCell *cell)
{
    auto *control = qobject_cast<platform::Switch *>(cell->accessoryView());
    if (!control)
        return;
    control->setEnabled(!disabled);
    // A reused cell reports to the model it shows now, never to an earlier one.
    QObject::disconnect(control, &platform::Switch::valueChanged, nullptr, nullptr);
    // Held weakly, so a cell waiting for reuse does not keep its old model alive.
    std::weak_ptr<AKTableViewCellData> weak = weak_from_this();
    QObject::connect(control, &platform::Switch::valueChanged, control, [weak, control](bool) {
        if (auto model = std::static_pointer_cast<AKSwitchCellData>(weak.lock()))
            model->switchValueChanged(control);
    });
    control->setOn(on, false);
}
