#pragma once

#include "Controls/Screens/KorvaViewController.h"
#include "Controls/Views/BottomClickView.h"
#include "Navigation/Services/Geocoding/KRGeoCodeSearch.h"
#include "Platform/UI/TableView.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

// The page "位置信息" of one point: its coordinate, distance and address, the places around
// it that can be handed back to the host, and the point's actions in a bar at the bottom.
// The point is geocoded once, when the page loads.
class LocationInfoViewController : public KorvaViewController,
                                   public platform::TableViewDataSource,
                                   public platform::TableViewDelegate,
                                   public KRGeoCodeSearchDelegate,
                                   public BottomClickViewDelegate
{
    Q_OBJECT
public:
    static constexpr int kBottomBarHeight = 55;
    // The actions of the bottom bar; go here is left out for the own position.
    enum Action : int { SetInterestPoint = 0, GoHere = 1, NearbyTracks = 2 };

    explicit LocationInfoViewController(QObject *parent = nullptr);
    ~LocationInfoViewController() override;

    platform::LocationCoordinate2D coordinate() const { return m_coordinate; }
    void setCoordinate(const platform::LocationCoordinate2D &coordinate) { m_coordinate = coordinate; }
    // Called with a place around the point that the user picked.
    void setPlaceChosenHandler(std::function<void(const KRPoiInfoPtr &place)> handler) { m_placeChosen = std::move(handler); }
    void choosePlace(const KRPoiInfoPtr &place);
    bool isUserLocation() const { return m_isUserLocation; }
    void setIsUserLocation(bool user) { m_isUserLocation = user; }

    KRReverseGeoCodeResultPtr geocodeResult() const { return m_geocodeResult; }
    std::optional<QString> address() const { return m_address; }
    QList<KRPoiInfoPtr> poiArray() const { return m_poiArray; }
    platform::TableView *tableView() const { return m_tableView; }
    BottomClickView *bottomBar() const { return m_bottomBar; }
    // The texts of the bar's buttons, in order.
    QStringList bottomTitles() const;

    void setAsInterestPoint();
    // The cloud tracks around the point, "周边轨迹".
    void showNearbyTracks();
    // Opens the navigation mode chooser for the point unless the user stands on it.
    void goHere();
    // The share screen of this place, under its address once known (its coordinate before).
    void shareLocation();

    // Table
    int numberOfSectionsInTableView(platform::TableView *) override { return 2; }
    int numberOfRowsInSection(platform::TableView *, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *table, const platform::IndexPath &indexPath) override;
    QString titleForHeaderInSection(platform::TableView *, int section) override;
    double heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &) override { return 50; }
    double heightForHeaderInSection(platform::TableView *, int section) override { return section == 0 ? 0.01 : 22; }
    double heightForFooterInSection(platform::TableView *, int) override { return 10; }
    QWidget *viewForHeaderInSection(platform::TableView *table, int section) override;
    void didSelectRowAtIndexPath(platform::TableView *table, const platform::IndexPath &indexPath) override;

    void onGetReverseGeoCodeResult(KRGeoCodeSearch *search, const KRReverseGeoCodeResultPtr &result,
                                   const std::optional<KRError> &error) override;
    void bottomClickView(BottomClickView *view, int index) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    QString detailText() const;

    platform::LocationCoordinate2D m_coordinate;
    std::function<void(const KRPoiInfoPtr &place)> m_placeChosen;
    bool m_isUserLocation = false;
    std::unique_ptr<KRGeoCodeSearch> m_geoCodeSearch;
    KRReverseGeoCodeResultPtr m_geocodeResult;
    std::optional<QString> m_address;
    QList<KRPoiInfoPtr> m_poiArray;
    QPointer<platform::TableView> m_tableView;
    QPointer<BottomClickView> m_bottomBar;
    QList<int> m_actions;
};
