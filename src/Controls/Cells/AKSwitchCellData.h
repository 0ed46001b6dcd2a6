#pragma once

#include "Controls/Cells/AKTableViewCellData.h"

namespace platform {
class Switch;
}

// A row with a switch on the right; the switch writes its state back into the model.
class AKSwitchCellData : public AKTableViewCellData
{
public:
    using ValueChangedBlock = std::function<void(AKSwitchCellData &data)>;

    AKSwitchCellData();

    bool isOn() const { return on; }
    // Takes the switch's state, then tells the screen.
    void switchValueChanged(platform::Switch *control);

    bool on = false;
    ValueChangedBlock valueChangedBlock;

protected:
    QString reuseIdentifierFormat() const override { return QStringLiteral("AKSwitchCell%1"); }
    void prepareNewCell(platform::TableViewCell *cell) override;
    void fillCell(platform::TableViewCell *cell) override;
};
