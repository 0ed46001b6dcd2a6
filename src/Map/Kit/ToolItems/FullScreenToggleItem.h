#pragma once

#include "Map/Screens/ToolItems/MapItemButton.h"

// Enlarges the map to the whole screen and back; selected while enlarged.
class FullScreenToggleItem : public MapItemButton
{
    Q_OBJECT
public:
    explicit FullScreenToggleItem(QWidget *parent = nullptr);
    bool isEnlarge() const { return isSelected(); }
    void setIsEnlarge(bool enlarge) { setSelected(enlarge); }
};
