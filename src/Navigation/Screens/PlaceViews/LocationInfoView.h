#pragma once

#include "Base/Text/AttributedText.h"
#include "Navigation/Services/Geocoding/KRGeoCodeSearch.h"
#include "Navigation/NavigationRoutes.h"

#include <QWidget>

#include <memory>
#include <optional>

class KRButton;
class KRMapView;
class QLabel;
class QPushButton;

// The panel at the bottom of a map for one long-pressed or selected point: its coordinate in
// the user's format and its altitude, the distance from the user and the address, the state
// of the area's contour and road-network data when those layers are on, and the actions.
// It only shows and reports; the host decides what a button does.
class LocationInfoView : public QWidget, public KRGeoCodeSearchDelegate, public LocationInfoPanel
{
    Q_OBJECT
public:
    // Contour data: 0 missing, 1 downloading, 2 being processed, 3 present. Road network: 0
    // missing, 1 downloading, 2 present.
    static constexpr double kLayerMinZoomLevel = 11;

    struct FontSizes
    {
        int title, subTitle, subTitle2;
    };
    static FontSizes fontSizesForScreenWidth(double width);

    explicit LocationInfoView(QWidget *parent = nullptr);
    ~LocationInfoView() override;

    // A new point, in the map's coordinate system: title, subtitle and layer lines, with new
    // altitude and geocoding requests.
    void setupViewForCoordinate(const platform::LocationCoordinate2D &mapCoordinate, KRMapView *mapView) override;
    // With parseGeoCode false only the coordinate and the layer lines follow the map.
    void refreshLocationViewforMapView(KRMapView *mapView, const platform::LocationCoordinate2D &mapCoordinate,
                                       bool parseGeoCode) override;

    QWidget *panelWidget() override { return this; }
    bool isUserLocation() const override { return m_isUserLocation; }
    void setIsUserLocation(bool user) override { m_isUserLocation = user; }
    // Called with the point (WGS-84) and the held address for every button pressed.
    void setButtonHandler(ButtonHandler handler) { m_buttonHandler = std::move(handler); }
    // A host leaves out the actions it cannot carry out.
    void setButtonHidden(int type, bool hidden) override;
    QAbstractButton *buttonWithType(int type) const;

    platform::LocationCoordinate2D searchingCoordinate() const { return m_searchingCoordinate; }
    KRReverseGeoCodeResultPtr geoCodeSearchResult() const { return m_geoCodeSearchResult; }
    double mapLevel() const { return m_mapLevel; }
    qint64 roadNetworkId() const { return m_roadNetworkId; }
    FontSizes fontSizes() const { return m_fonts; }

    QLabel *titleLb() const { return m_titleLb; }
    QLabel *subTitleLb() const { return m_subTitleLb; }
    QLabel *contourLb() const { return m_contourLb; }
    QPushButton *contourBtn() const { return m_contourBtn; }
    QLabel *roadLb() const { return m_roadLb; }
    QPushButton *roadBtn() const { return m_roadBtn; }

    void contourContentSettingWithRifId(qint64 tifId, int status);
    void roadContentSettingWithRifId(qint64 roadId, int status);

    void onGetReverseGeoCodeResult(KRGeoCodeSearch *search, const KRReverseGeoCodeResultPtr &result,
                                   const std::optional<KRError> &error) override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void initViews();
    KRButton *createToolButtonWithTitle(const QString &title, const QString &imageName, int type);
    void buttonPressed(int type);
    void requestAltitude(const platform::LocationCoordinate2D &point, const QString &coordinateText);
    void observeTerrainNotifications();
    void contourNotified(qint64 tifId, int status);
    void roadNotified(qint64 roadId, int status);
    qint64 contourTileId() const;
    AttributedText layerText(const QString &text, const QString &highlighted) const;
    void showTitle();

    bool m_isUserLocation = false;
    ButtonHandler m_buttonHandler;
    platform::LocationCoordinate2D m_searchingCoordinate;
    std::unique_ptr<KRGeoCodeSearch> m_geoCodeSearch;
    quint64 m_awaitedGeocode = 0;
    quint64 m_altitudeRequests = 0;
    KRReverseGeoCodeResultPtr m_geoCodeSearchResult;
    FontSizes m_fonts{16, 13, 15};
    double m_mapLevel = 0;
    qint64 m_roadNetworkId = 0;
    AttributedText m_subtitle;
    QString m_titleCoordinate;
    std::optional<qint64> m_titleAltitude;
    KRButton *m_shareBtn = nullptr;
    QLabel *m_titleLb = nullptr;
    QLabel *m_subTitleLb = nullptr;
    QLabel *m_contourLb = nullptr;
    QPushButton *m_contourBtn = nullptr;
    QLabel *m_roadLb = nullptr;
    QPushButton *m_roadBtn = nullptr;
    QWidget *m_lineView = nullptr;
    KRButton *m_goBtn = nullptr;
    KRButton *m_interestBtn = nullptr;
    KRButton *m_aroundBtn = nullptr;
    std::shared_ptr<bool> m_alive;
};
