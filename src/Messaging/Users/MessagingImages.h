#pragma once

#include <QImage>
#include <QString>

// The placeholder pictures of people and teams, drawn here: "ic_default_avatar",
// "icon_team_default" and "icon_temp_team". Unknown names give a null image.
class MessagingImages
{
public:
    static QImage imageNamed(const QString &name);
};
