/*
 * Declares the route planning screen and the delegate told when navigation begins. The screen is
 * itself the delegate of its route search and both source and delegate of its option list, so
 * answers and choices come back to it as calls. Set the target before the view loads, since
 * loading sends the first search.
 */
#pragma once

#include "Map/Kit/MapScreen/KorvaMapViewController.h"
#include "Map/Services/BaseMap/RouteAnnotation.h"
#include "Navigation/Services/RouteSearch/KRRouteSearch.h"
#include "Navigation/Kit/SearchViews/SearchOptionView.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"

#include <QPointer>
#include <QPushButton>

#include <memory>
#include <optional>

class SearchOptionPopupView;
class TrackPolyline;
class LineSearchViewController;

// Implemented by whoever wants to know that navigation has begun; the empty default makes
// overriding optional.
class LineSearchViewControllerDelegate
{
public:
    virtual ~LineSearchViewControllerDelegate() = default;
    // Called after the return to the main map, so screen can be null; track is the route being
    // navigated.
    virtual void startNaviWithTrack(LineSearchViewController *screen, const KorvaTrackInfoPtr &track) {}
};

// "规划线路": a walking or driving route from the user to a target, planned by the route
// service and shown with its start, end and step markers; "开始导航" navigates along it.
class LineSearchViewController : public KorvaMapViewController,
                                 public KRRouteSearchDelegate,
                                 public SearchOptionViewDataSouce,
                                 public SearchOptionViewDelegate
{
    Q_OBJECT
public:
    // One setting shared by all instances, so the last chosen kind is also used by the next
    // screen.
    static inline const QString kSelectedTypeKey = QStringLiteral("LineSearchPlanLineSelSaveLog");
    // The two kinds are stored, offered as list items and passed on when the track is made, so
    // changing a value would make settings already saved unreadable.
    static constexpr qint8 kDriving = 1;
    static constexpr qint8 kWalking = 8;

    explicit LineSearchViewController(QObject *parent = nullptr);
    ~LineSearchViewController() override;

    platform::LocationCoordinate2D targetPt() const { return m_targetPt; }
    void setTargetPt(const platform::LocationCoordinate2D &target) { m_targetPt = target; }
    LineSearchViewControllerDelegate *delegate() const { return m_delegate; }
    // Not owned: the delegate must outlive the screen or be cleared in time.
    void setDelegate(LineSearchViewControllerDelegate *delegate) { m_delegate = delegate; }

    static qint8 naviTrackSelectType();
    static void setNaviTrackSelectType(qint8 type);

    bool walkingRoutePlan();
    bool drivingRoutePlan();
    void onGetWalkingRouteResult(KRRouteSearch *search, const KRRouteSearchResultPtr &result,
                                 const std::optional<KRError> &error) override;
    void onGetDrivingRouteResult(KRRouteSearch *search, const KRRouteSearchResultPtr &result,
                                 const std::optional<KRError> &error) override;
    void showErrorMsg();
    void startNavBtnClick();
    void selectType();
    void setRightButtonTitle();

    QPushButton *cusBtn() const { return m_cusBtn; }
    QPushButton *startButton() const { return m_startButton; }
    SearchOptionPopupView *popupView();
    KorvaTrackInfoPtr naviTrack() const { return m_naviTrack; }
    const QList<RouteAnnotationPtr> &entraceAnnotationArray() const { return m_entraceAnnotationArray; }
    RouteAnnotationPtr startPointAnn() const { return m_startPointAnn; }
    RouteAnnotationPtr endPointAnn() const { return m_endPointAnn; }
    std::shared_ptr<TrackPolyline> polyLine() const { return m_polyLine; }
    // Valid only after viewDidLoad has created the search; before that it dereferences a null
    // pointer.
    KRRouteSearch &routesearch() { return *m_routesearch; }

    QVariantList itemsWithType(SearchOptionView *view, qint8 optionType) override;
    void searchOptionViewDidChoose(SearchOptionView *view, qint8 optionType, const QVariant &item, const QString &title) override;
    platform::AnnotationView *viewForAnnotation(KRMapView *mapView, const platform::AnnotationPtr &annotation) override;

    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    KRPlanNode &start();
    KRPlanNode &end();
    void requestRoute(bool withLoading);
    void showResult(const KRRouteSearchResultPtr &result);
    void discardRouteTrack(const KorvaTrackInfoPtr &track);

    std::unique_ptr<KRRouteSearch> m_routesearch;
    // The views are guarded pointers because Qt may delete them along with their parents.
    QPointer<QPushButton> m_cusBtn;
    QPointer<QPushButton> m_startButton;
    LineSearchViewControllerDelegate *m_delegate = nullptr;
    QPointer<SearchOptionPopupView> m_popupView;
    QPointer<SearchOptionView> m_optionView;
    // Empty until the first request, then fixed, like m_end.
    std::optional<KRPlanNode> m_start;
    std::optional<KRPlanNode> m_end;
    std::shared_ptr<TrackPolyline> m_polyLine;
    QList<RouteAnnotationPtr> m_entraceAnnotationArray;
    // The route on show, null until one has been planned.
    KorvaTrackInfoPtr m_naviTrack;
    // Set once navigation owns m_naviTrack; the destructor then leaves it in the store.
    bool m_naviTrackHandedOver = false;
    RouteAnnotationPtr m_startPointAnn;
    RouteAnnotationPtr m_endPointAnn;
    platform::LocationCoordinate2D m_targetPt{0, 0};
};
