#pragma once

#include "Messaging/Services/Socket/KorvaIMUserPosInfo.h"
#include "Platform/Foundation/NotificationCenter.h"

#include <QWidget>

#include <memory>

class KorvaIMMemberInfo;
class KorvaIMProfileButton;
class MemberPopupView;
class QLabel;
class KRButton;

// Every choice has closed the popup before it arrives here.
class MemberPopupViewDelegate
{
public:
    virtual ~MemberPopupViewDelegate() = default;
    virtual void memberPopupViewDidClickUserHead(MemberPopupView *popup) { (void)popup; }
    // `lock`: the map follows the member from now on.
    virtual void memberPopupViewIsLockMember(MemberPopupView *popup, bool lock)
    {
        (void)popup;
        (void)lock;
    }
    // `show`: the member's trail goes on the map.
    virtual void memberPopupViewIsShowMemberTail(MemberPopupView *popup, bool show)
    {
        (void)popup;
        (void)show;
    }
};

// The card over the whole screen that a tap on a team member of the main map opens: avatar,
// name, coordinate, fix kind, speed, altitude, distance from the user and the age of the
// position (kept current on every heartbeat while shown), with the map lock and trail toggles.
// It decides nothing: each choice closes it and goes to the delegate. The owner keeps one for
// the life of its screen, sets the member, position and trail owner, then shows it; it sets
// them again (and calls reloadData) when a newer position of the shown member arrives.
class MemberPopupView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kCardWidth = 250;
    static constexpr int kCardHeight = 280;
    static constexpr int kAvatarSide = 60;

    // The frame is always the main screen's bounds.
    explicit MemberPopupView(QWidget *parent = nullptr);
    ~MemberPopupView() override;

    const KorvaIMUserPosInfo &userPosInfo() const { return m_userPosInfo; }
    void setUserPosInfo(const KorvaIMUserPosInfo &position);
    const std::shared_ptr<KorvaIMMemberInfo> &memberInfo() const { return m_memberInfo; }
    void setMemberInfo(const std::shared_ptr<KorvaIMMemberInfo> &member);
    // The user whose trail is on the map (0: none); decides the trail button's state.
    qint64 currentTailUserId() const { return m_currentTailUserId; }
    void setCurrentTailUserId(qint64 uid);

    // Not owned; clear it before the delegate goes away.
    MemberPopupViewDelegate *delegate() const { return m_delegate; }
    void setDelegate(MemberPopupViewDelegate *delegate) { m_delegate = delegate; }

    // Fills every text from the member and position now (also done at each layout).
    void reloadData();

    // Adds the popup to `view` (unless it is there already), fades it in and starts following
    // the heartbeat.
    void showInView(QWidget *view);
    // Stops following the heartbeat at once, fades out and leaves its parent view.
    void memberPopupViewDisappear();
    // Shown: in a view and following the heartbeat.
    bool isShown() const { return m_heartBeatToken != 0; }

    // The parts, for the owner's tests and screenshots.
    QWidget *memberView() const { return m_memberView; }
    KorvaIMProfileButton *headBtn() const { return m_headBtn; }
    QLabel *nameLb() const { return m_nameLb; }
    QLabel *coordinateLb() const { return m_coordinateLb; }
    QLabel *locatingTypeLb() const { return m_locatingTypeLb; }
    QLabel *speedLb() const { return m_speedLb; }
    QLabel *altitudeLb() const { return m_altitudeLb; }
    QLabel *distanceLb() const { return m_distanceLb; }
    QLabel *updateTimeLb() const { return m_updateTimeLb; }
    KRButton *mapLockBtn() const { return m_mapLockBtn; }
    KRButton *tailShowBtn() const { return m_tailShowBtn; }

    // The texts of the filled cells, without a view (the same rules reloadData uses).
    static QString locatingTypeText(const KorvaIMUserPosInfo &position);
    static QString altitudeText(double metres);
    static QString distanceText(const KorvaIMUserPosInfo &position);
    static QString updateTimeText(const KorvaIMUserPosInfo &position);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void buildViews();
    void layoutViews();
    void headBtnClick();
    void toggle(KRButton *button, bool isLock);
    void heartBeat();
    void stopHeartBeat();

    KorvaIMUserPosInfo m_userPosInfo;
    std::shared_ptr<KorvaIMMemberInfo> m_memberInfo;
    qint64 m_currentTailUserId = 0;
    MemberPopupViewDelegate *m_delegate = nullptr;
    platform::ObserverToken m_heartBeatToken = 0;
    bool m_pressedOutside = false;

    QWidget *m_memberView = nullptr;
    KorvaIMProfileButton *m_headBtn = nullptr;
    QLabel *m_nameLb = nullptr;
    QLabel *m_coordinateLb = nullptr;
    QLabel *m_locatingTypeLb = nullptr;
    QLabel *m_speedLb = nullptr;
    QLabel *m_altitudeLb = nullptr;
    QLabel *m_distanceLb = nullptr;
    QLabel *m_updateTimeLb = nullptr;
    KRButton *m_mapLockBtn = nullptr;
    KRButton *m_tailShowBtn = nullptr;
};
