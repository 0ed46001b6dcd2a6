#pragma once

#include "Map/Kit/MapScreen/KorvaMapViewController.h"
#include "Teams/Screens/Map/TeamMemberAnnotationView.h"
#include "Teams/Services/Network/TeamAssistObject.h"
#include "Messaging/Services/Teams/KorvaIMTeamInfo.h"

#include <QList>
#include <QPointer>

#include <memory>

class KRButton;
namespace platform {
class BarButtonItem;
}

// Where the other members of one team are, on a map of its own: the stored positions at once,
// then the server's after the member list was refreshed and on "刷新". A tap on a member opens
// his home, or the list of members standing at the same spot. The bottom button loads the team
// onto the main map or unloads it.
class MemberPositionViewController : public KorvaMapViewController,
                                     public TeamAssistObjectDelegate,
                                     public TeamMemberAnnotationViewDelegate
{
    Q_OBJECT
public:
    static constexpr int kBottomButtonHeight = 44;
    // The server's positions come in one page.
    static constexpr quint64 kPositionPageSize = 1000;

    explicit MemberPositionViewController(QObject *parent = nullptr);
    ~MemberPositionViewController() override;

    const KorvaIMTeamInfoPtr &teamInfo() const { return m_teamInfo; }
    // Before the screen loads.
    void setTeamInfo(const KorvaIMTeamInfoPtr &team) { m_teamInfo = team; }

    // One per member but the user, on the map or not.
    const QList<TeamMemberAnnotationPtr> &teamMemberArr() const { return m_teamMemberArr; }
    bool isShowMemberName() const { return m_isShowMemberName; }
    bool isShowMemberLocationTime() const { return m_isShowMemberLocationTime; }
    KRButton *bottomBtn() const { return m_bottomBtn; }
    TeamAssistObject *teamAssistObject() const { return m_teamAssistObject.get(); }

    void refreshMemberPosBtnClick();
    void bottomBtnClick();
    void memberTap(platform::AnnotationView *view);
    // The region around the members shown (and the user); unchanged when there is nobody.
    void adjustMapRegionWithAnimated(bool animated);

    // ---- TeamMemberAnnotationViewDelegate: a member chosen in the same-spot list
    void teamMemberAnnotationView(TeamMemberAnnotationView *view, const TeamMemberAnnotationPtr &annotation,
                                  int index) override;

    // ---- TeamAssistObjectDelegate
    void assistObjectGetMemberPositionSuccess(TeamAssistObject *assistObject, const QVariantList &positions,
                                              quint64 currentPage) override;
    void assistObjectResponseWithErrorType(TeamAssistObject *assistObject, qint32 errorType, const QString &errMsg,
                                           const QString &url) override;

    // ---- KRMapViewDelegate
    platform::AnnotationView *viewForAnnotation(KRMapView *mapView, const platform::AnnotationPtr &annotation) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void teamAllMembersDidUpdateHandle(qint64 teamId);
    void getMemberPosition();
    void showStoredPositions();
    void mergePosition(const KorvaIMUserPosInfo &position);
    void addMemberAnnotations(const QList<TeamMemberAnnotationPtr> &annotations);
    TeamMemberAnnotationPtr makeAnnotation(const KorvaIMMemberInfoPtr &member,
                                           const std::optional<KorvaIMUserPosInfo> &position) const;
    platform::LocationCoordinate2D mapCoordinate(const platform::LocationCoordinate2D &gps) const;
    void openProfile(const TeamMemberAnnotationPtr &annotation);
    void updateBottomTitle();
    void loadTeam();
    qint64 teamId() const;
    qint64 loggedInUid() const;

    KorvaIMTeamInfoPtr m_teamInfo;
    QList<TeamMemberAnnotationPtr> m_teamMemberArr;
    std::unique_ptr<TeamAssistObject> m_teamAssistObject;
    bool m_isShowMemberName = true;
    bool m_isShowMemberLocationTime = true;
    KRButton *m_bottomBtn = nullptr; // a child of the view
    platform::BarButtonItem *m_refreshItem = nullptr;
};
