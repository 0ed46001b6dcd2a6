#pragma once

#include "Messaging/Services/Users/KorvaIMBaseUserInfo.h"

#include <QImage>
#include <QMetaType>
#include <QString>

#include <memory>

// One contact of the phone's address book that has a usable mobile number, and the user of
// the system that number belongs to, once the server has said so.
class PhoneFriendUserInfo
{
public:
    // Family name then given name, every space removed; may be empty.
    QString phoneName;
    // The first usable number, normalised; never empty for a listed contact.
    QString phoneNum;
    // The contact's photo from the address book, when it has one.
    QImage phoneIcorn;
    // The owner of phoneNum; none for a contact who is no user.
    KorvaIMBaseUserInfoPtr baseUserInfo;
    // The contacts store counted the user as a friend when the server's answer came.
    bool storedFriend = false;

    bool isUser() const { return baseUserInfo && baseUserInfo->uid != 0; }
    bool isFriend() const { return isUser() && storedFriend; }
};

using PhoneFriendUserInfoPtr = std::shared_ptr<PhoneFriendUserInfo>;
Q_DECLARE_METATYPE(PhoneFriendUserInfoPtr)
