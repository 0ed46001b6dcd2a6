#pragma once

#include "Controls/Cells/AKTableViewCellData.h"

#include <QSizeF>

// A row with a check-mark picture on the right showing an on or off state. The screen flips
// the state (usually in selectedBlock) and reloads the row.
class AKToggleCellData : public AKTableViewCellData
{
public:
    static constexpr int kStateImageViewTag = 879234242;

    AKToggleCellData();

    bool isOn() const { return on; }

    bool on = false;
    QImage offStateImage;
    QImage onStateImage;
    QSizeF stateImageViewSize{20, 20};

protected:
    QString reuseIdentifierFormat() const override { return QStringLiteral("AkToggleCell%1"); }
    void prepareNewCell(platform::TableViewCell *cell) override;
    void fillCell(platform::TableViewCell *cell) override;
};
