#pragma once

#include "Controls/Gradients/AKGradientButton.h"
#include "Map/Kit/MapScreen/KorvaMapViewController.h"
#include "Navigation/Services/Geocoding/KRGeoCodeSearch.h"
#include "Navigation/Services/Geocoding/KorvGeocoder.h"
#include "Navigation/Screens/SearchViews/SearchPoiController.h"
#include "Tracks/Services/Cloud/SearchAssistObject.h"

#include "Platform/Map/MapGeometry.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/ImageView.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class CoordinateInfoView;
class CoordinatePickerViewController;
class InterestPointData;
using InterestPointDataPtr = std::shared_ptr<InterestPointData>;

// What a picker reports. The place and location forms are sent only to a delegate that
// answers them.
class CoordinatePickerViewControllerDelegate
{
public:
    virtual ~CoordinatePickerViewControllerDelegate() = default;
    virtual bool answersSelectWithPlaceInfo() const { return false; }
    virtual bool answersSelectLocation() const { return false; }
    // The WGS-84 centre.
    virtual void didSelectCoordinate(CoordinatePickerViewController *, const platform::LocationCoordinate2D &) {}
    // The centre with its altitude when the server gave one.
    virtual void didSelectLocation(CoordinatePickerViewController *, const platform::Location &) {}
    // The searched place, while the centre is still on it.
    virtual void didSelectWithPlaceInfo(CoordinatePickerViewController *, const PlaceInfo &) {}
};

// The map on which the user picks one position: the map moves under a fixed centre mark and
// the point under the mark is the choice, kept and reported in WGS-84 whatever system the
// map source draws in. The "more" menu types a coordinate or takes an own interest point.
// The point selection look replaces the confirm button by the coordinate info panel.
// A base screen: pickers of other screens derive from it.
class CoordinatePickerViewController : public KorvaMapViewController,
                                       public KRGeoCodeSearchDelegate,
                                       public KorvGeocoderDelegate,
                                       public SearchPoiControllerDelegate
{
    Q_OBJECT
public:
    static constexpr int kConfirmButtonTag = 101;

    explicit CoordinatePickerViewController(QObject *parent = nullptr);
    ~CoordinatePickerViewController() override;

    // The web geocoder, made on first read; the picker asks it nothing itself.
    KorvGeocoder *geocoder();
    std::optional<PlaceInfo> selectedSearchReasult() const { return m_selectedSearchReasult; }
    void setSelectedSearchReasult(const std::optional<PlaceInfo> &place) { m_selectedSearchReasult = place; }
    QString tips() const { return m_tips; }
    void setTips(const QString &tips) { m_tips = tips; }
    QString confirmTitle() const { return m_confirmTitle; }
    void setConfirmTitle(const QString &title);
    AKGradientButton *confirmButton() const { return m_confirmButton; }
    platform::BarButtonItem *menuBarItem() const { return m_menuBarItem; }
    platform::BarButtonItem *searchBarItem() const { return m_searchBarItem; }
    bool isPush() const { return m_isPush; }
    void setIsPush(bool push) { m_isPush = push; }
    bool isGeoCodeReverseEnabled() const { return m_geoCodeReverseEnabled; }
    void setGeoCodeReverseEnabled(bool enabled) { m_geoCodeReverseEnabled = enabled; }
    QString address() const { return m_address; }
    KRAddressComponentPtr addressDetail() const { return m_addressDetail; }
    CoordinatePickerViewControllerDelegate *delegate() const { return m_delegate; }
    void setDelegate(CoordinatePickerViewControllerDelegate *delegate) { m_delegate = delegate; }
    platform::LocationCoordinate2D coordiante() const { return m_coordiante; }
    // Stores the WGS-84 point and, once the map exists, centres the map on it.
    virtual void setCoordiante(const platform::LocationCoordinate2D &coordinate);
    platform::MapRect parentMapRect() const { return m_parentMapRect; }
    void setParentMapRect(const platform::MapRect &rect);
    bool hideSearchBar() const { return m_hideSearchBar; }
    void setHideSearchBar(bool hide) { m_hideSearchBar = hide; }
    // The panel of the point selection look, made on first read; null in the plain look.
    CoordinateInfoView *coorInfoView();
    bool activityPointSelectStyle() const { return m_activityPointSelectStyle; }
    void setActivityPointSelectStyle(bool style) { m_activityPointSelectStyle = style; }
    // For an opener outside this subsystem, in the point selection look: primes the panel with
    // a place's name and point before the picker shows, and reads the name the panel holds
    // (the one primed, typed by the user or geocoded) when the choice comes back.
    void primeInfoPanel(const QString &placeName, const platform::LocationCoordinate2D &lastCoor);
    QString infoPanelPlaceName() const;
    bool mapInitUserLocationCenter() const { return m_mapInitUserLocationCenter; }
    void setMapInitUserLocationCenter(bool keep) { m_mapInitUserLocationCenter = keep; }
    using SelectBlock = std::function<void(CoordinatePickerViewController *, const platform::LocationCoordinate2D &)>;
    void setDidSelectCoordinateBlock(SelectBlock block) { m_didSelectCoordinateBlock = std::move(block); }

    platform::ImageView *centerImageView() const { return m_centerImageView; }
    KRGeoCodeSearch *geoCodeSearch() const { return m_geoCodeSearch.get(); }
    // The WGS-84 point under the centre mark.
    platform::LocationCoordinate2D centerGpsCoordinate() const;

    virtual void initMapRectAndCenterCoordinate();
    virtual void confirmButtonTapped();
    virtual void cancelButtonTapped();
    void sortButtonClick();
    void displayCoordinatesTransformVC();
    void displayLocalInterestPoint();
    // Opens the location search; its first place becomes the centre.
    void searchBtnClick();
    // What the location search hands back: its places, in WGS-84; the first is taken.
    void didSearchPlaces(const QList<PlaceInfo> &places);

    void regionDidChangeAnimated(KRMapView *mapView, bool animated) override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void onGetReverseGeoCodeResult(KRGeoCodeSearch *search, const KRReverseGeoCodeResultPtr &result,
                                   const std::optional<KRError> &error) override;
    // An own interest point chosen from the "more" menu becomes the centre.
    void didSelectPoint(const InterestPointDataPtr &point);
    // A keyword list a derived screen puts over its search bar; its tapped place becomes the centre.
    SearchPoiController *searchDisplayController() const { return m_searchDisplayController; }
    void setSearchDisplayController(SearchPoiController *list);
    void didSelectPoi(SearchPoiController *list, const KRPoiInfoPtr &poi) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    quint32 mapCoordinateSystem() const;

private:
    void installCloseButtonIfPresented();
    void refreshPanelWithMapCenter();

    std::unique_ptr<KorvGeocoder> m_geocoder;
    std::optional<PlaceInfo> m_selectedSearchReasult;
    QString m_tips;
    QString m_confirmTitle;
    QPointer<AKGradientButton> m_confirmButton;
    QPointer<platform::BarButtonItem> m_menuBarItem;
    QPointer<platform::BarButtonItem> m_searchBarItem;
    bool m_isPush = false;
    bool m_geoCodeReverseEnabled = false;
    QString m_address;
    KRAddressComponentPtr m_addressDetail;
    CoordinatePickerViewControllerDelegate *m_delegate = nullptr;
    platform::LocationCoordinate2D m_coordiante{0, 0};
    platform::MapRect m_parentMapRect;
    bool m_hideSearchBar = false;
    QPointer<CoordinateInfoView> m_coorInfoView;
    bool m_activityPointSelectStyle = false;
    bool m_mapInitUserLocationCenter = false;
    SelectBlock m_didSelectCoordinateBlock;
    QPointer<platform::ImageView> m_centerImageView;
    std::unique_ptr<KRGeoCodeSearch> m_geoCodeSearch;
    quint64 m_awaitedGeocode = 0;
    bool m_closeButtonInstalled = false;
    QPointer<SearchPoiController> m_searchDisplayController;
};
