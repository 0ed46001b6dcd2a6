#pragma once

#include "Messaging/Services/Users/KorvaIMBaseUserInfo.h"

#include <QWidget>

class FriendHeaderView;
class KorvaIMProfileButton;
class QGraphicsOpacityEffect;
class QLabel;

namespace platform {
class ImageView;
class ScrollView;
}

class FriendHeaderViewDelegate
{
public:
    virtual ~FriendHeaderViewDelegate() = default;
    virtual void headerViewUserButtonClick(FriendHeaderView *headerView, KorvaIMProfileButton *button) {}
};

// A compact header of a user over a list: background picture, avatar, name, signature and
// gender mark. The details fade out as the list scrolls up, and the name moves to the title
// once they are gone.
class FriendHeaderView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kAvatarSide = 70;
    static constexpr int kBarHeight = 64;

    explicit FriendHeaderView(const QRectF &frame = {}, QWidget *parent = nullptr);

    // Not owned; clear it before the delegate goes away.
    FriendHeaderViewDelegate *delegate() const { return m_delegate; }
    void setDelegate(FriendHeaderViewDelegate *delegate) { m_delegate = delegate; }
    KorvaIMBaseUserInfoPtr userInfo() const { return m_userInfo; }
    void setUserInfo(const KorvaIMBaseUserInfoPtr &user);

    void headerViewDidScroll(platform::ScrollView *scrollView);
    void configUIWhileScroll(double contentOffsetY, double topInset);

    KorvaIMProfileButton *avatarButton() const { return m_avatar; }
    QLabel *nameLabel() const { return m_nameLabel; }
    QLabel *signatureLabel() const { return m_signatureLabel; }
    QLabel *genderMark() const { return m_genderMark; }
    QLabel *titleLabel() const { return m_titleLabel; }
    QWidget *infoContainer() const { return m_infoContainer; }
    double infoOpacity() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void initViews();
    void setupViews();
    void layoutSubviews();

    FriendHeaderViewDelegate *m_delegate = nullptr;
    KorvaIMBaseUserInfoPtr m_userInfo;
    platform::ImageView *m_background = nullptr;
    QWidget *m_infoContainer = nullptr;
    QGraphicsOpacityEffect *m_infoOpacity = nullptr;
    KorvaIMProfileButton *m_avatar = nullptr;
    QLabel *m_genderMark = nullptr;
    QLabel *m_nameLabel = nullptr;
    QLabel *m_signatureLabel = nullptr;
    QLabel *m_titleLabel = nullptr;
};
