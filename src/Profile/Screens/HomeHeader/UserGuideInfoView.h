#pragma once

#include "Messaging/Services/Users/KorvaIMUserInfo.h"
#include "Outings/Services/Leader/GuideRecords.h"
#include "Outings/Services/Records/KRAppraiseInfo.h"

#include <QList>
#include <QStringList>
#include <QWidget>

#include <functional>

class StarRateAndCommentNumView;
class GuideTagListView;
class QLabel;
class QPushButton;

// The "领队信息" box of a user's home header: certification, rating, impression tags and a
// line of the leader résumé. It shows only for a certified leader, a leader with ratings or a
// user with a résumé text; otherwise it hides and reports a height of 0.
class UserGuideInfoView : public QWidget
{
    Q_OBJECT
public:
    explicit UserGuideInfoView(QWidget *parent = nullptr);

    int status() const { return m_status; }
    // 3 is a certified leader.
    void setStatus(int status);
    KorvaIMUserInfoPtr userInfo() const { return m_userInfo; }
    void setUserInfo(const KorvaIMUserInfoPtr &user) { m_userInfo = user; }
    NewOutingResumePtr resume() const { return m_resume; }
    void setResume(const NewOutingResumePtr &resume);
    KRAppraiseInfoPtr appraiseInfo() const { return m_appraiseInfo; }
    void setAppraiseInfo(const KRAppraiseInfoPtr &appraise);
    QStringList tagStrArr() const { return m_tagStrArr; }
    QList<KRImpressionPtr> impressions() const;

    std::function<void(UserGuideInfoView *)> resumeClickBlock;
    std::function<void(UserGuideInfoView *, const QList<KRImpressionPtr> &)> impressionClickBlock;
    // The box's height changed, or the box is hidden (0).
    std::function<void(UserGuideInfoView *, double height)> heightUpdatedBlock;

    void resumeClick();
    void impressionClick();
    // Decides visibility, places the parts and reports the height; runs on every resize too.
    void layoutSubviews();

    QLabel *authLabel() const { return m_authLb; }
    QLabel *certifiedMark() const { return m_authMark; }
    StarRateAndCommentNumView *rateView() const { return m_rateView; }
    QLabel *impressTitleLabel() const { return m_impressTitleLb; }
    GuideTagListView *tagList() const { return m_tagList; }
    QPushButton *tagListBackgroundButton() const { return m_tagButton; }
    QLabel *tagListArrow() const { return m_tagArrow; }
    QLabel *resumeTitleLabel() const { return m_resumeTitleLb; }
    QPushButton *resumeBackgroundButton() const { return m_resumeButton; }
    QLabel *resumeLabel() const { return m_resumeLb; }
    QLabel *resumeArrow() const { return m_resumeArrow; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void reportHeight(double height);

    int m_status = 0;
    KorvaIMUserInfoPtr m_userInfo;
    NewOutingResumePtr m_resume;
    KRAppraiseInfoPtr m_appraiseInfo;
    QStringList m_tagStrArr;
    bool m_laying = false;
    double m_reportedHeight = -1;

    QLabel *m_titleLb = nullptr;
    QLabel *m_authTitleLb = nullptr;
    QLabel *m_authLb = nullptr;
    QLabel *m_authMark = nullptr;
    QLabel *m_rateTitleLb = nullptr;
    StarRateAndCommentNumView *m_rateView = nullptr;
    QLabel *m_impressTitleLb = nullptr;
    QPushButton *m_tagButton = nullptr;
    QLabel *m_tagArrow = nullptr;
    GuideTagListView *m_tagList = nullptr;
    QLabel *m_resumeTitleLb = nullptr;
    QPushButton *m_resumeButton = nullptr;
    QLabel *m_resumeLb = nullptr;
    QLabel *m_resumeArrow = nullptr;
};
