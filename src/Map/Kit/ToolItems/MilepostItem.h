#pragma once

#include "Map/Screens/ToolItems/MapItemButton.h"

// Shows and hides the kilometre posts; selected while they show.
class MilepostItem : public MapItemButton
{
    Q_OBJECT
public:
    explicit MilepostItem(QWidget *parent = nullptr);
};
