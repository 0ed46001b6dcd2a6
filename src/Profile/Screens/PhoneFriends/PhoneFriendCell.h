#pragma once

#include "Platform/UI/TableViewCell.h"
#include "Profile/Logic/PhoneFriends/PhoneFriendLogic.h"
#include "Profile/Logic/PhoneFriends/PhoneFriendUserInfo.h"

#include <functional>

class KRButton;
class KorvaIMProfileButton;

// The row of one phone contact: the user's avatar (the placeholder for a contact who is no
// user), the contact's name, the user name when the contact is a user, and one button on the
// right: "已添加" (disabled) for a friend, "添加" for a user, "邀请" for everybody else. The
// button reports the row's contact through the callback; the row sends nothing itself.
class PhoneFriendCell : public platform::TableViewCell
{
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("PhoneCell");
    static constexpr double kRowHeight = 64;
    static constexpr double kButtonWidth = 40;
    static constexpr double kButtonHeight = 30;

    explicit PhoneFriendCell(const QString &reuseIdentifier = kReuseIdentifier, QWidget *parent = nullptr);

    PhoneFriendUserInfoPtr phoneUserInfo() const { return m_phoneUserInfo; }
    void setPhoneUserInfo(const PhoneFriendUserInfoPtr &contact);
    void setCellButtonActionBlock(std::function<void(const PhoneFriendUserInfoPtr &contact)> block)
    {
        m_cellButtonActionBlock = std::move(block);
    }

    PhoneFriendLogic::RowState rowState() const { return m_rowState; }
    KRButton *inviteButton() const { return m_inviteButton; }
    KorvaIMProfileButton *userButton() const { return m_userButton; }
    QLabel *nameLabel() const { return textLabel(); }
    QLabel *userNameLabel() const { return detailTextLabel(); }

    void tapInviteButton();
    void layoutSubviews() override;

private:
    void setupView();
    void setupData();

    PhoneFriendUserInfoPtr m_phoneUserInfo;
    std::function<void(const PhoneFriendUserInfoPtr &)> m_cellButtonActionBlock;
    PhoneFriendLogic::RowState m_rowState = PhoneFriendLogic::RowState::Invite;
    KorvaIMProfileButton *m_userButton = nullptr;
    KRButton *m_inviteButton = nullptr;
};
