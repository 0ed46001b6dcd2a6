#pragma once

#include <QImage>
#include <QString>

// What a list row, an avatar button or a chat header needs of any profile: users, teams and
// the placeholder entries of the recent-chats list.
class KorvaIMProfileBasicInfoProtocol
{
public:
    virtual ~KorvaIMProfileBasicInfoProtocol() = default;
    virtual qint64 ID() const = 0;
    virtual qint64 picID() const = 0;
    virtual void setPicID(qint64 picId) = 0;
    virtual QString displayName() const = 0;
    virtual QImage placeHolderImage() const = 0;
};
