#pragma once

#include "Profile/Screens/MeViews/QXCountMenuView.h"

#include <QWidget>

#include <functional>

class KorvaIMProfileButton;
class QGraphicsOpacityEffect;
class QLabel;
class QXMeInfoView;

namespace platform {
class ScrollView;
}

// Taps on the me header; all optional.
class QXMeInfoViewDelegate
{
public:
    virtual ~QXMeInfoViewDelegate() = default;
    // The avatar, the content area or the name outside its level part.
    virtual void infoViewUserButtonClick(QXMeInfoView *infoView) {}
    virtual void infoViewQrCodeButtonClick(QXMeInfoView *infoView) {}
    // 0 friends, 1 teams, 2 messages.
    virtual void infoViewCountMenuViewClickAtIndex(QXMeInfoView *infoView, int index) {}
    // The certification mark after the name.
    virtual void infoViewGuideAuthentionButtonClick(QXMeInfoView *infoView) {}
};

// The green header of the me tab: the logged-in user's avatar, name with level and
// certification mark, signature and QR code entry over the counters strip. Filled from the
// account at creation and whenever the level or certification changes.
class QXMeInfoView : public QWidget, private QXCountMenuViewDelegate
{
    Q_OBJECT
public:
    explicit QXMeInfoView(QWidget *parent = nullptr);

    QXMeInfoViewDelegate *delegate() const { return m_delegate; }
    void setDelegate(QXMeInfoViewDelegate *delegate) { m_delegate = delegate; }

    quint64 myFriendCount() const { return m_myFriendCount; }
    void setMyFriendCount(quint64 count);
    quint64 unReadMessageCount() const { return m_unReadMessageCount; }
    void setUnReadMessageCount(quint64 count);
    quint64 myTeamCount() const { return m_myTeamCount; }
    void setMyTeamCount(quint64 count);
    // The leader certification status; 3 is certified.
    int guideAuthenticationStatus() const { return m_guideStatus; }
    void setGuideAuthenticationStatus(int status);
    qint64 level() const { return m_level; }
    void setLevel(qint64 level);
    void setLevelClickBlock(std::function<void()> block) { m_levelClickBlock = std::move(block); }

    void setup();
    // The host's table scrolled: the content fades and the header slides, the counters stay.
    void infoViewViewDidScroll(platform::ScrollView *scrollView);
    void configUIWhileScroll(double contentOffsetY, double topInset);

    QXCountMenuView *countMenuView() const { return m_countMenu; }
    QAbstractButton *contentButton() const { return m_contentButton; }
    double contentOpacity() const;
    KorvaIMProfileButton *avatarButton() const { return m_avatar; }
    QLabel *nameLabel() const { return m_nameLabel; }
    QLabel *signatureLabel() const { return m_signatureLabel; }
    QAbstractButton *qrCodeButton() const { return m_qrButton; }
    // A tap on the name line at x (its own coordinates): the certification mark, the level or
    // the user.
    void nameTappedAt(const QPointF &point);
    QRectF levelArea() const;
    // Where the certification mark sits on the name line; empty while it is not shown.
    QRectF certificationMarkArea() const;
    bool showsCertification() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void countMenuViewDidSelectedWithIndex(QXCountMenuView *menuView, int index) override;
    void setNamelabelTextWithLimitWidth(int width);
    void layoutSubviews();
    void userTapped();

    QXMeInfoViewDelegate *m_delegate = nullptr;
    QWidget *m_background = nullptr;
    QAbstractButton *m_contentButton = nullptr;
    QGraphicsOpacityEffect *m_contentOpacity = nullptr;
    KorvaIMProfileButton *m_avatar = nullptr;
    QLabel *m_nameLabel = nullptr;
    QLabel *m_signatureLabel = nullptr;
    QWidget *m_qrContainer = nullptr;
    QAbstractButton *m_qrButton = nullptr;
    QLabel *m_arrow = nullptr;
    QXCountMenuView *m_countMenu = nullptr;
    quint64 m_myFriendCount = 0;
    quint64 m_unReadMessageCount = 0;
    quint64 m_myTeamCount = 0;
    int m_guideStatus = 0;
    qint64 m_level = 0;
    std::function<void()> m_levelClickBlock;
};
