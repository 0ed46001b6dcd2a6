#pragma once

#include "Messaging/Services/Users/KorvaIMBaseUserInfo.h"
#include "Platform/UI/TableViewCell.h"

#include <QPointer>

class KorvaIMProfileButton;
class KRButton;
class QLabel;

namespace platform {
class ViewController;
}

// A user with an add-friend button: the avatar, the name over the signature, and "好友" for
// someone who is not a friend yet. The button sends the friend application itself; the screen
// showing the row (respoderVC) shows its progress and answers and hosts the application text.
class QXUserTableViewCell : public platform::TableViewCell
{
    Q_OBJECT
public:
    static constexpr double kAvatarSide = 40;
    static constexpr double kButtonWidth = 60;
    static constexpr double kButtonHeight = 30;
    static constexpr double kMargin = 10;
    // The answer's message waits for the loading indicator to have gone.
    static constexpr double kToastDelay = 0.5;

    explicit QXUserTableViewCell(const QString &reuseIdentifier = {}, QWidget *parent = nullptr);

    KorvaIMBaseUserInfoPtr userInfo() const { return m_userInfo; }
    void setUserInfo(const KorvaIMBaseUserInfoPtr &user);
    platform::ViewController *respoderVC() const { return m_respoderVC; }
    void setRespoderVC(platform::ViewController *screen) { m_respoderVC = screen; }

    void reloadData();
    // The button: straight away, or after the application text for a user who asks for one.
    void addNewFriend(const KorvaIMBaseUserInfoPtr &user);
    void addFriend(const KorvaIMBaseUserInfoPtr &user, const QString &applyMsg);

    KorvaIMProfileButton *profileButton() const { return m_profileButton; }
    QLabel *userDescriptLabel() const { return m_userDescriptLabel; }
    KRButton *relationShipButton() const { return m_relationShipButton; }

    void layoutSubviews() override;

private:
    void setupSubViews();

    KorvaIMBaseUserInfoPtr m_userInfo;
    QPointer<platform::ViewController> m_respoderVC;
    KorvaIMProfileButton *m_profileButton = nullptr;
    QLabel *m_userDescriptLabel = nullptr;
    KRButton *m_relationShipButton = nullptr;
};
