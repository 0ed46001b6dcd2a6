/*
 * A 35 by 35 map button whose Selected picture is swapped by the team message flag.
 */
#include "Map/Kit/ToolItems/TeamLoadItem.h"

TeamLoadItem::TeamLoadItem(QWidget *parent) : MapItemButton(parent)
{
    resize(35, 35);
    setFillColor(Qt::white);
    setCornerRadius(3);
    setBackgroundImage(QStringLiteral("icon_team_load"), Normal);
    setBackgroundImage(QStringLiteral("icon_team_load_sle"), Selected);
}

void TeamLoadItem::setHasTeamMessage(bool has)
{
    m_hasTeamMessage = has;
    // The Normal picture stays as the constructor set it.
    setBackgroundImage(has ? QStringLiteral("icon_team_load_sle_msg") : QStringLiteral("icon_team_load_sle"), Selected);
}
