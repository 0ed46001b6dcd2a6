#pragma once

#include "Map/Screens/ToolItems/MapItemButton.h"

// Loads the team's members on the map; its selected picture tells of a waiting team message.
class TeamLoadItem : public MapItemButton
{
    Q_OBJECT
public:
    explicit TeamLoadItem(QWidget *parent = nullptr);
    bool hasTeamMessage() const { return m_hasTeamMessage; }
    void setHasTeamMessage(bool has);

private:
    bool m_hasTeamMessage = false;
};
