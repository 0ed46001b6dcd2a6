/*
 * Puts a flat push button in a row's accessory slot and routes its clicks to the model's block.
 * prepareNewCell builds the button once per cell, fillCell rewires it to the model now shown each
 * time the cell is filled, and buttonClick runs the block.
 */
#include "Controls/Cells/AKButtonCellData.h"

#include <QPushButton>

AKButtonCellData::AKButtonCellData()
{
    accessoryViewWidth = 45;
}

void AKButtonCellData::buttonClick(QAbstractButton *)
{
    if (!buttonClickBlock)
        return;
    // The block may release the last other reference to this model, so one is held here; the copy
    // below lets the block replace buttonClickBlock while it runs.
    const auto keep = weak_from_this().lock();
    const ButtonClickBlock block = buttonClickBlock;
    block(*this);
}

void AKButtonCellData::prepareNewCell(platform::TableViewCell *cell)
{
    auto *button = new QPushButton;
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    button->resize(45, 44);
    cell->setAccessoryView(button);
}

void AKButtonCellData::fillCell(platform::TableViewCell *cell)
{
    auto *button = qobject_cast<QPushButton *>(cell->accessoryView());
    if (!button)
        return;
    button->setIcon(buttonImage.isNull() ? QIcon() : QIcon(QPixmap::fromImage(buttonImage)));
    if (!buttonImage.isNull())
        button->setIconSize(buttonImage.size());
    button->setText(buttonTitle);
    // Without this, a reused button would go on calling the models it showed before.
    QObject::disconnect(button, &QPushButton::clicked, nullptr, nullptr);
    std::weak_ptr<AKTableViewCellData> weak = weak_from_this();
    QObject::connect(button, &QPushButton::clicked, button, [weak, button] {
        if (auto model = std::static_pointer_cast<AKButtonCellData>(weak.lock()))
            model->buttonClick(button);
    });
}
