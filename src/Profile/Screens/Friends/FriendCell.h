#pragma once

#include "Messaging/Services/Users/KorvaIMBaseUserInfo.h"
#include "Platform/UI/TableViewCell.h"

class KorvaIMProfileButton;
class QLabel;

// The row of one friend: the avatar, the display name with level badge and leader
// certification, and under it the account name. Lists give it 70 points of height.
class FriendCell : public platform::TableViewCell
{
    Q_OBJECT
public:
    static constexpr double kAvatarSide = 50;
    static constexpr double kNameLeft = 75;

    explicit FriendCell(const QString &reuseIdentifier = {}, QWidget *parent = nullptr);

    KorvaIMBaseUserInfoPtr baseUserInfo() const { return m_baseUserInfo; }
    void setBaseUserInfo(const KorvaIMBaseUserInfoPtr &user);

    KorvaIMProfileButton *profileButton() const { return m_profileButton; }
    QLabel *nickNameLabel() const { return m_nickNameLabel; }
    QLabel *userNameLabel() const { return m_userNameLabel; }
    // Shown after the name for a certified leader.
    QLabel *certifiedMark() const { return m_certifiedMark; }

    void layoutSubviews() override;

private:
    void setupViews();

    KorvaIMBaseUserInfoPtr m_baseUserInfo;
    KorvaIMProfileButton *m_profileButton = nullptr;
    QLabel *m_nickNameLabel = nullptr;
    QLabel *m_userNameLabel = nullptr;
    QLabel *m_certifiedMark = nullptr;
};
