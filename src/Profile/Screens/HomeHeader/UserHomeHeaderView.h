#pragma once

#include "Account/Services/QuilboUserDto.h"
#include "Messaging/Services/Users/KorvaIMUserInfo.h"
#include "Profile/Screens/HomeHeader/QXUserMenuView.h"
#include "Profile/Screens/HomeHeader/UserGuideInfoView.h"
#include "Profile/Screens/HomeHeader/ZoomCoverView.h"
#include "Outings/Services/Leader/GuideRecords.h"
#include "Outings/Services/Records/KRAppraiseInfo.h"

#include <QPointer>
#include <QVariantMap>
#include <QWidget>

#include <functional>

class KorvaIMProfileButton;
class QAbstractButton;
class QLabel;

namespace platform {
class ScrollView;
class ViewController;
}

// The table header of a user's home: the cover, the avatar, the name with the level, the
// signature, the lit medals, the home region, the leader section and the grid of the user's
// tracks, albums and outings. A member of the partner community shows the partner's nickname
// and avatar instead. The header grows and shrinks with the leader section and tells the page.
class UserHomeHeaderView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kCoverHeight = 125;
    static constexpr int kMenuHeight = 90;
    static constexpr int kInitialHeight = 415;

    // The home page makes it the screen's width and 415 high.
    explicit UserHomeHeaderView(const QRectF &frame, QWidget *parent = nullptr);

    KorvaIMUserInfoPtr userInfo() const { return m_userInfo; }
    void setUserInfo(const KorvaIMUserInfoPtr &user);
    QuilboUserDtoPtr quilboUserDto() const { return m_quilboUserDto; }
    void setQuilboUserDto(const QuilboUserDtoPtr &partnerUser);
    NewOutingResumePtr resume() const { return m_resume; }
    void setResume(const NewOutingResumePtr &resume);
    KRAppraiseInfoPtr appraiseInfo() const { return m_appraiseInfo; }
    void setAppraiseInfo(const KRAppraiseInfoPtr &appraise);
    // Hidden on a partner member's page and without a user id.
    void setHiddenArchiveBtn(bool hidden);
    // The counters reply ("userInfoExt"): the grid's counts, a résumé with text (an earlier one
    // stays otherwise) and the leader rating when the reply has one.
    void applyUserInfoExt(const QVariantMap &reply);

    // The résumé opens the leader's résumé screen and the tags the impression page from this
    // screen, unless the page installed blocks of its own.
    void setHostViewController(platform::ViewController *host);

    // 0: the avatar was tapped.
    std::function<void(quint32 type)> actionBlock;
    std::function<void()> archivementBlock;
    std::function<void(UserGuideInfoView *)> resumeActionBlock;
    std::function<void(UserGuideInfoView *, const QList<KRImpressionPtr> &)> impressionActionBlock;
    std::function<void(UserHomeHeaderView *, double height)> heightUpdatedBlock;

    QXUserMenuView *menuView() const { return m_menuView; }
    ZoomCoverView *coverView() const { return m_cover; }
    UserGuideInfoView *guideInfoView() const { return m_guideInfoView; }
    KorvaIMProfileButton *avatarButton() const { return m_avatar; }
    QLabel *nameLabel() const { return m_nameLabel; }
    QLabel *signatureLabel() const { return m_signatureLabel; }
    QAbstractButton *archiveButton() const { return m_archiveButton; }
    QAbstractButton *regionButton() const { return m_regionButton; }
    QWidget *contentView() const { return m_content; }
    QWidget *topLine() const { return m_topLine; }
    QWidget *bottomLine() const { return m_bottomLine; }

    void headerViewWillBeginScroll(platform::ScrollView *scrollView) {}
    // Stretches the cover while the page is pulled down past its top.
    void headerViewViewDidScroll(platform::ScrollView *scrollView);
    void updateMenuViewFrame();
    void layoutSubviews();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void guideInfoHeightUpdated(UserGuideInfoView *section, double height);
    void rebuildNameLine();
    void setRegionTitle(const QString &title);

    KorvaIMUserInfoPtr m_userInfo;
    QuilboUserDtoPtr m_quilboUserDto;
    NewOutingResumePtr m_resume;
    KRAppraiseInfoPtr m_appraiseInfo;
    QPointer<platform::ViewController> m_host;
    double m_sectionHeight = -1; // -1 until the section reported

    ZoomCoverView *m_cover = nullptr;
    QWidget *m_content = nullptr;
    KorvaIMProfileButton *m_avatar = nullptr;
    QLabel *m_nameLabel = nullptr;
    QLabel *m_signatureLabel = nullptr;
    QAbstractButton *m_archiveButton = nullptr;
    QAbstractButton *m_regionButton = nullptr;
    UserGuideInfoView *m_guideInfoView = nullptr;
    QXUserMenuView *m_menuView = nullptr;
    QWidget *m_topLine = nullptr;
    QWidget *m_bottomLine = nullptr;
};
