#include "Teams/Screens/Positions/MemberPositionViewController.h"

#include "Base/Dates/DateUtility.h"
#include "Base/Navigation/AppNavigation.h"
#include "Controls/Alerts/AlertUtility.h"
#include "Controls/Buttons/KRButton.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/KitFonts.h"
#include "Account/Services/AccountManager.h"
#include "Map/Services/Location/KRLocationConverter.h"
#include "Map/Services/Location/KRLocationService.h"
#include "Map/Services/Location/KRUserLocation.h"
#include "Map/Kit/MapScreen/QXMapView.h"
#include "Map/Services/Sources/KRMapSource.h"
#include "Messaging/Services/Store/ContactMananger.h"
#include "Teams/Logic/Positions/MemberPositionLogic.h"
#include "Teams/Screens/Positions/TeamPositionsStyle.h"
#include "Messaging/Services/Teams/TeamBusinessHandler.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewUtilities.h"
#include "Profile/ProfileRoutes.h"

#include <QPainter>

namespace {

using platform::keytext::text;

// A full-width button with a solid plate of its own colour.
class PlateButton : public KRButton
{
public:
    using KRButton::KRButton;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        {
            QPainter p(this);
            p.fillRect(rect(), TeamPositionsStyle::bottomButton());
        }
        KRButton::paintEvent(event);
    }
};

// Fills the "%@" places of a text in order.
QString filled(QString format, const QStringList &values)
{
    qsizetype from = 0;
    for (const QString &value : values) {
        const qsizetype at = format.indexOf(QStringLiteral("%@"), from);
        if (at < 0)
            break;
        format.replace(at, 2, value);
        from = at + value.size();
    }
    return format;
}

} // namespace

MemberPositionViewController::MemberPositionViewController(QObject *parent)
    : KorvaMapViewController(parent), m_teamAssistObject(std::make_unique<TeamAssistObject>())
{
    m_teamAssistObject->setDelegate(this);
    setHidesBottomBarWhenPushed(true);
}

MemberPositionViewController::~MemberPositionViewController()
{
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    if (m_teamAssistObject)
        m_teamAssistObject->setDelegate(nullptr);
}

qint64 MemberPositionViewController::teamId() const
{
    return m_teamInfo ? m_teamInfo->teamID : 0;
}

qint64 MemberPositionViewController::loggedInUid() const
{
    const auto me = AccountManager::loggedInUserInfo();
    return me ? me->uid : 0;
}

void MemberPositionViewController::viewDidLoad()
{
    KorvaMapViewController::viewDidLoad();
    setTitle(text("队员位置"));
    m_refreshItem = new platform::BarButtonItem(text("刷新"), platform::BarButtonItem::Style::Plain,
                                                [this](platform::BarButtonItem *) { refreshMemberPosBtnClick(); },
                                                navigationItem());
    navigationItem()->setRightBarButtonItem(m_refreshItem);

    QPointer<MemberPositionViewController> self(this);
    platform::NotificationCenter::defaultCenter().observe<TeamAllMembersDidUpdateNote>(
        this, [self](const TeamAllMembersDidUpdateNote &note) {
            const qint64 id = note.teamId;
            platform::Dispatch::runOnMain([self, id] {
                if (self)
                    self->teamAllMembersDidUpdateHandle(id);
            });
        });

    auto *map = new QXMapView(view());
    setMapView(map);
    map->setDelegate(this);
    map->setLeftToolItems(defaultLeftItems());
    map->setRightToolItems(defaultRightItems());
    map->lower();

    m_bottomBtn = new PlateButton(view());
    m_bottomBtn->setObjectName(QStringLiteral("bottomBtn"));
    m_bottomBtn->setTitleColor(Qt::white, KRButton::Normal);
    m_bottomBtn->setTitleFont(KitStyle::font(FontRole::Text));
    connect(m_bottomBtn, &QAbstractButton::clicked, this, [this] { bottomBtnClick(); });
    updateBottomTitle();
    viewDidLayoutSubviews();

    showStoredPositions();
    if (teamId() != 0)
        TeamBusinessHandler::sharedInstance().getMemberFromTeam(teamId());
}

void MemberPositionViewController::viewDidLayoutSubviews()
{
    QXMapView *map = mapView();
    if (!map)
        return;
    // The content starts below a translucent navigation bar.
    platform::NavigationController *navigation = navigationController();
    const bool underBar = navigation && !navigation->isNavigationBarHidden() && navigation->navigationBar()->isTranslucent();
    const int top = underBar ? platform::kStatusBarHeight + platform::kNavigationBarHeight : 0;
    const QRect bounds = view()->rect();
    map->setGeometry(0, top, bounds.width(), bounds.height() - kBottomButtonHeight - top);
    if (m_bottomBtn)
        m_bottomBtn->setGeometry(0, bounds.height() - kBottomButtonHeight, bounds.width(), kBottomButtonHeight);
}

void MemberPositionViewController::viewWillAppear(bool animated)
{
    KorvaMapViewController::viewWillAppear(animated);
    if (mapView())
        mapView()->viewWillAppear();
    updateBottomTitle();
}

void MemberPositionViewController::viewWillDisappear(bool animated)
{
    KorvaMapViewController::viewWillDisappear(animated);
    if (mapView())
        mapView()->viewWillDisappear();
}

platform::LocationCoordinate2D MemberPositionViewController::mapCoordinate(const platform::LocationCoordinate2D &gps) const
{
    QXMapView *map = mapView();
    const quint32 system = map && map->mapSource() ? map->mapSource()->coordinateSystem() : 0;
    return KRLocationConverter::mapCoordinateFromGpsCoordinate(gps, system);
}

TeamMemberAnnotationPtr MemberPositionViewController::makeAnnotation(const KorvaIMMemberInfoPtr &member,
                                                                     const std::optional<KorvaIMUserPosInfo> &position) const
{
    auto annotation = std::make_shared<TeamMemberAnnotation>();
    annotation->memberInfo = member;
    annotation->isShowMemberName = m_isShowMemberName;
    annotation->isShowMemberLocationTime = m_isShowMemberLocationTime;
    if (position) {
        annotation->userPosInfo = std::make_shared<KorvaIMUserPosInfo>(*position);
        annotation->setCoordinate(mapCoordinate(position->coordinate));
    }
    return annotation;
}

void MemberPositionViewController::showStoredPositions()
{
    if (teamId() != 0) {
        const auto contacts = ContactMananger::manager();
        const qint64 me = loggedInUid();
        const auto members = contacts ? contacts->membersForParentId(teamId(), 0).value_or(QList<KorvaIMMemberInfoPtr>{})
                                      : QList<KorvaIMMemberInfoPtr>{};
        for (const KorvaIMMemberInfoPtr &member : members) {
            if (!member || member->uid == me)
                continue;
            m_teamMemberArr.append(makeAnnotation(member, contacts->userPosInfoWithUserId(member->uid)));
        }
        addMemberAnnotations(m_teamMemberArr);
    }
    adjustMapRegionWithAnimated(false);
}

void MemberPositionViewController::teamAllMembersDidUpdateHandle(qint64 id)
{
    if (id == teamId() && id != 0)
        getMemberPosition();
}

void MemberPositionViewController::refreshMemberPosBtnClick()
{
    ViewProgress::startLoading(view());
    getMemberPosition();
}

void MemberPositionViewController::getMemberPosition()
{
    m_teamAssistObject->getMemberPositionWithTeamId(teamId(), 1, kPositionPageSize);
}

void MemberPositionViewController::assistObjectGetMemberPositionSuccess(TeamAssistObject *, const QVariantList &reply,
                                                                        quint64)
{
    if (!isViewLoaded())
        return;
    ViewProgress::stopLoading(view());
    const QList<KorvaIMUserPosInfo> positions = MemberPositionLogic::positionsOfReply(reply);
    const qint64 me = loggedInUid();
    for (const KorvaIMUserPosInfo &position : positions) {
        if (position.userID != me) {
            mergePosition(position);
        } else if (positions.size() == 1) {
            ViewProgress::showMessage(view(), text("队伍中只有我共享了位置"));
        }
    }
    setTitle(filled(text("队员位置(%@)"), {DateUtility::referencedDateDescription(platform::Clock::now())}));
    adjustMapRegionWithAnimated(true);
}

void MemberPositionViewController::assistObjectResponseWithErrorType(TeamAssistObject *, qint32, const QString &errMsg,
                                                                     const QString &url)
{
    if (!isViewLoaded() || url != TeamAssistObject::kMemberPositionPath)
        return;
    ViewProgress::stopLoading(view());
    ViewProgress::showMessage(view(), errMsg);
}

void MemberPositionViewController::mergePosition(const KorvaIMUserPosInfo &position)
{
    QXMapView *map = mapView();
    const auto contacts = ContactMananger::manager();
    for (qsizetype i = 0; i < m_teamMemberArr.size(); ++i) {
        const TeamMemberAnnotationPtr annotation = m_teamMemberArr.at(i);
        if (!annotation->memberInfo || annotation->memberInfo->uid != position.userID)
            continue;
        if (!MemberPositionLogic::isNewer(position, *annotation))
            return;
        if (contacts)
            contacts->saveUserPosInfo(position);
        if (map)
            map->removeAnnotation(annotation);
        annotation->userPosInfo = std::make_shared<KorvaIMUserPosInfo>(position);
        if (!position.nickName.isEmpty())
            annotation->memberInfo->memberCard = position.nickName;
        annotation->setCoordinate(mapCoordinate(position.coordinate));
        addMemberAnnotations({annotation});
        m_teamMemberArr[i] = annotation;
        return;
    }
    // Somebody the list did not hold yet: only a known member of this team gets a marker.
    const KorvaIMMemberInfoPtr member = contacts ? contacts->memberInfoOfID(position.userID, teamId(), 0) : nullptr;
    if (!member)
        return;
    member->sharePosition = true;
    const TeamMemberAnnotationPtr annotation = makeAnnotation(member, position);
    addMemberAnnotations({annotation});
    m_teamMemberArr.append(annotation);
}

void MemberPositionViewController::addMemberAnnotations(const QList<TeamMemberAnnotationPtr> &annotations)
{
    QXMapView *map = mapView();
    if (!map)
        return;
    KRAnnotationList kept;
    for (const TeamMemberAnnotationPtr &annotation : MemberPositionLogic::placeable(annotations))
        kept.append(annotation);
    if (!kept.isEmpty())
        map->addAnnotations(kept, false);
}

void MemberPositionViewController::adjustMapRegionWithAnimated(bool animated)
{
    QXMapView *map = mapView();
    if (!map)
        return;
    QList<platform::LocationCoordinate2D> coordinates;
    for (const TeamMemberAnnotationPtr &annotation : MemberPositionLogic::placeable(m_teamMemberArr))
        coordinates.append(annotation->coordinate());
    if (KRUserLocation *user = KRLocationService::sharedService().userLocation(); user && user->location())
        coordinates.append(mapCoordinate(user->location()->coordinate()));
    if (const auto region = MemberPositionLogic::fittedRegion(coordinates))
        map->setRegion(*region, animated);
}

platform::AnnotationView *MemberPositionViewController::viewForAnnotation(KRMapView *mapView,
                                                                          const platform::AnnotationPtr &annotation)
{
    if (!std::dynamic_pointer_cast<TeamMemberAnnotation>(annotation))
        return KorvaMapViewController::viewForAnnotation(mapView, annotation);
    if (auto *reused = qobject_cast<TeamMemberAnnotationView *>(
            mapView->dequeueReusableAnnotationViewWithIdentifier(TeamMemberAnnotationView::kReuseIdentifier))) {
        reused->setAnnotation(annotation);
        return reused;
    }
    auto *view = new TeamMemberAnnotationView(annotation, TeamMemberAnnotationView::kReuseIdentifier);
    QPointer<MemberPositionViewController> self(this);
    view->setTarget([self](MarkPointAnnotationView *tapped) {
        if (self)
            self->memberTap(tapped);
    });
    view->setDelegate(this);
    return view;
}

void MemberPositionViewController::memberTap(platform::AnnotationView *view)
{
    auto *memberView = qobject_cast<TeamMemberAnnotationView *>(view);
    QXMapView *map = mapView();
    if (!memberView || !map)
        return;
    const TeamMemberAnnotationPtr tapped = memberView->memberAnnotation();
    if (!tapped)
        return;
    const platform::MapRect box = MemberPositionLogic::sameSpotBox(tapped->coordinate(), map->region().span.latitudeDelta);
    QList<TeamMemberAnnotationPtr> nearby;
    for (const platform::AnnotationPtr &annotation : map->annotationsInMapRect(box)) {
        if (auto member = std::dynamic_pointer_cast<TeamMemberAnnotation>(annotation))
            nearby.append(member);
    }
    if (nearby.size() < 2) {
        openProfile(tapped);
        if (m_isShowMemberLocationTime) {
            memberView->setTitle(tapped->memberTitle().value_or(QString()), MarkPointAnnotationView::Normal);
            memberView->layoutSubviews();
        }
        return;
    }
    memberView->displayMemberList(nearby);
    // The list opens over the markers standing beside this one.
    if (memberView->isMemberListShown())
        memberView->raise();
}

void MemberPositionViewController::teamMemberAnnotationView(TeamMemberAnnotationView *, const TeamMemberAnnotationPtr &annotation,
                                                            int)
{
    openProfile(annotation);
}

void MemberPositionViewController::openProfile(const TeamMemberAnnotationPtr &annotation)
{
    if (annotation && annotation->memberInfo)
        ProfileRoutes::shared().openUserHomeWithUser(this, annotation->memberInfo);
}

void MemberPositionViewController::updateBottomTitle()
{
    if (!m_bottomBtn)
        return;
    const bool loaded = teamId() != 0 && TeamBusinessHandler::sharedInstance().loadingTeamId() == teamId();
    m_bottomBtn->setTitle(loaded ? text("取消加载该队伍到主界面") : text("将该队伍加载到主界面"), KRButton::Normal);
}

void MemberPositionViewController::bottomBtnClick()
{
    TeamBusinessHandler &handler = TeamBusinessHandler::sharedInstance();
    const qint64 loaded = handler.loadingTeamId();
    if (teamId() != 0 && loaded == teamId()) {
        handler.setLoadingTeamId(0);
        updateBottomTitle();
        ViewProgress::showMessage(view(), text("已取消加载"));
        return;
    }
    const auto contacts = ContactMananger::manager();
    if (teamId() != 0 && contacts && contacts->isTeamDismissed(teamId())) {
        UIAlertViewUtility::showAlert(text("队伍不存在"), QString());
        if (navigationController())
            navigationController()->popViewController(true);
        return;
    }
    if (loaded != 0) {
        QString loadedName;
        if (loaded == TemporaryTeamId) {
            loadedName = text("临时组队");
        } else if (const KorvaIMTeamInfoPtr other = contacts ? contacts->teamInfoByteamId(loaded) : nullptr) {
            loadedName = other->teamName;
        }
        const QString message = filled(text("你已加载了队伍“%@”，是否将其替换为“%@”"), {loadedName, m_teamInfo->teamName});
        QPointer<MemberPositionViewController> self(this);
        UIAlertViewUtility::showAlert(text("队伍加载提醒"), message, text("取消"), text("替换"), [self](int index) {
            if (index == 1 && self)
                self->loadTeam();
        });
        return;
    }
    loadTeam();
}

void MemberPositionViewController::loadTeam()
{
    TeamBusinessHandler &handler = TeamBusinessHandler::sharedInstance();
    if (handler.loadingTeamId() != teamId())
        handler.setLoadingTeamId(teamId());
    UIAlertViewUtility::showAlert(text("加载成功"), text("是否立即跳转到主界面去查看队员位置？"), text("取消"), text("确定"),
                                  [](int index) {
                                      AppNavigation *navigation = AppNavigation::current();
                                      if (index == 1 && navigation)
                                          navigation->backToMainMapView();
                                  });
    updateBottomTitle();
}
