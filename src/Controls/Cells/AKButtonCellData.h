/*
 * Declares a row model that adds an icon, a title and a click block to the common row data.
 */
#pragma once

#include "Controls/Cells/AKTableViewCellData.h"

class QAbstractButton;

// A row with a small button on the right.
class AKButtonCellData : public AKTableViewCellData
{
public:
    using ButtonClickBlock = std::function<void(AKButtonCellData &data)>;

    AKButtonCellData();

    void buttonClick(QAbstractButton *button);

    QImage buttonImage;
    QString buttonTitle;
    // While this is empty, clicks do nothing. It receives the model, not the button.
    ButtonClickBlock buttonClickBlock;

protected:
    QString reuseIdentifierFormat() const override { return QStringLiteral("AKButtonCell%1"); }
    void prepareNewCell(platform::TableViewCell *cell) override;
    void fillCell(platform::TableViewCell *cell) override;
};
