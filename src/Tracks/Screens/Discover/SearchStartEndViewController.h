#pragma once

#include "Controls/Screens/KorvaViewController.h"
#include "Navigation/Services/Geocoding/KorvGeocoder.h"
#include "Platform/Device/Location.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/ImageView.h"
#include "Navigation/Services/SearchHistory/SearchStartEndCoreData.h"
#include "Tracks/Screens/Discover/SelectPointHistoryCell.h"
#include "Tracks/Screens/Discover/SelectPointView.h"

#include <QPointer>

#include <memory>
#include <optional>

class QPushButton;
namespace platform { class BarButtonItem; }

// Where the user sets a start point, an end point or both before searching cloud tracks
// between them (or around the one point). The start is filled from the current position;
// either point can be picked on the map or taken from the places used before.
class SearchStartEndViewController : public KorvaViewController,
                                     public platform::TableViewDataSource,
                                     public platform::TableViewDelegate,
                                     public SelectPointViewDelegate,
                                     public SelectPointHistoryCellDelegate,
                                     public KorvGeocoderDelegate
{
    Q_OBJECT
public:
    // A reverse geocoding that answers nothing within this many seconds ends with the bare
    // coordinate, so a row never spins for ever.
    static constexpr double kGeocodeTimeout = 15;

    explicit SearchStartEndViewController(QObject *parent = nullptr);
    ~SearchStartEndViewController() override;

    int currentSelectPointType() const { return m_currentSelectPointType; }
    bool isManualSelectPoint() const { return m_isManualSelectPoint; }
    const std::optional<SearchStartEndModel> &currentStartPointModel() const { return m_start; }
    const std::optional<SearchStartEndModel> &currentEndPointModel() const { return m_end; }
    void setCurrentStartPointModel(const std::optional<SearchStartEndModel> &model);
    void setCurrentEndPointModel(const std::optional<SearchStartEndModel> &model);
    const QList<SearchStartEndModel> &startEndItems() const { return m_startEndItems; }
    SelectPointView *selectPointView() const { return m_selectPointView; }
    platform::TableView *tableView() const { return m_tableView; }
    QPushButton *footerBtn() const { return m_footerBtn; }
    platform::BarButtonItem *searchBtn() const { return m_searchBtn; }

    void geocodeCoordinate(const platform::LocationCoordinate2D &coordinate);
    void setSearchPointType(int type, const SearchStartEndModel &model);
    static std::optional<QVariantMap> nearestPoiWithPois(const QVariantList &pois);
    void startSearch();
    void cleanHistoryBtnClick();

    void selectPointViewSelectPointType(SelectPointView *view, int type) override;
    void selectPointViewDeletePointType(SelectPointView *view, int type) override;
    void selectPointHistoryCellSetPointType(SelectPointHistoryCell *cell, int type, const SearchStartEndModel &model) override;
    void didGeocodeLocation(KorvGeocoder *geocoder, float latitude, float longitude, const QString &identifier,
                            const AddressComponentsPtr &components, const std::optional<QVariantList> &pois) override;
    void baiduGeocodeLocationFailed(KorvGeocoder *geocoder, float latitude, float longitude, const QString &identifier) override;
    // A point picked on the map, in WGS-84, for the point type being chosen.
    void didSelectCoordinate(const platform::LocationCoordinate2D &coordinate);

    int numberOfSectionsInTableView(platform::TableView *tableView) override;
    int numberOfRowsInSection(platform::TableView *, int) override { return 1; }
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &) override { return 100; }
    double heightForHeaderInSection(platform::TableView *, int section) override { return section == 0 ? 1 : 10; }
    double heightForFooterInSection(platform::TableView *, int) override { return 0.01; }

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    // The point of a coordinate no service described: its formatted position.
    SearchStartEndModel coordinatePoint(const platform::LocationCoordinate2D &coordinate, const QString &address) const;
    void finishGeocode(int type, const SearchStartEndModel &model);
    void reloadHistory();
    KorvGeocoder *geocoder();

    int m_currentSelectPointType = 0;
    bool m_isManualSelectPoint = false;
    std::optional<SearchStartEndModel> m_start;
    std::optional<SearchStartEndModel> m_end;
    QList<SearchStartEndModel> m_startEndItems;
    SearchStartEndCoreData m_startEndCoreData;
    std::unique_ptr<KorvGeocoder> m_geocoder;
    // The coordinate each point type is being located at, until its answer or its timeout.
    std::optional<platform::LocationCoordinate2D> m_pending[2];
    platform::PerformId m_timeouts[2] = {0, 0};
    QPointer<SelectPointView> m_selectPointView;
    QPointer<platform::TableView> m_tableView;
    QPointer<QPushButton> m_footerBtn;
    QPointer<platform::BarButtonItem> m_searchBtn;
    platform::ObserverToken m_locationObserver = 0;
};
