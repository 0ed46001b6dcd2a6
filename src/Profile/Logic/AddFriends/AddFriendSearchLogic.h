#pragma once

#include "Share/Services/Wrapper/UMShareModel.h"

#include <QImage>
#include <QString>

// The add-friends screen's decisions, without widgets.
class AddFriendSearchLogic
{
public:
    // Where "通讯录好友" leads: the contact friends need a verified phone number.
    enum class PhoneRowTarget { PhoneFriends = 0, PhoneBinding = 1 };
    static constexpr quint8 kPhoneVerified = 2;
    // The card's shared link; the card's own QR text is not shared.
    static QString sharedCardLink();

    static PhoneRowTarget phoneRowTarget();
    // The logged-in user's stored phone, to be confirmed on the binding screen.
    static QString storedPhone();
    // "我的用户名：…", or "您尚未登录请先登录" without a user or a user name.
    static QString footerText();
    // The card shared to a platform as a picture.
    static UMShareModel cardShareModel(const QString &platformName, const QImage &qrCode);
};
