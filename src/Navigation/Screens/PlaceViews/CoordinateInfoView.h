#pragma once

#include "Navigation/Services/Geocoding/KRGeoCodeSearch.h"
#include "Controls/Alerts/QXAlertView.h"
#include "Base/Text/AttributedText.h"
#include "Map/Services/Sources/KRMapSource.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QPushButton;

// The panel under the coordinate picker's map in its point selection look: an editable place
// name, the coordinate in the user's format and its altitude, the distance from the user and
// the address, and the confirm button. A name given from outside stays while the map stays on
// its point; once the map moves away the geocoded address replaces it.
class CoordinateInfoView : public QWidget, public KRGeoCodeSearchDelegate
{
    Q_OBJECT
public:
    static constexpr int kHeight = 160;
    // A name given from outside is kept while the point is within this of where it was given.
    static constexpr double kSamePlaceDegrees = 0.0001;

    explicit CoordinateInfoView(QWidget *parent = nullptr);
    ~CoordinateInfoView() override;

    // The point in the map's coordinate system. With parseGeoCode it also asks for the
    // altitude, makes the distance line and starts reverse geocoding.
    void refreshCoordinateViewByCoordinate(const platform::LocationCoordinate2D &mapCoordinate, const KRMapSourcePtr &mapSource,
                                           bool parseGeoCode);

    platform::LocationCoordinate2D currentCoor() const { return m_currentCoor; }
    platform::LocationCoordinate2D searchingCoordinate() const { return m_searchingCoordinate; }
    KRReverseGeoCodeResultPtr geoCodeSearchResult() const { return m_geoCodeSearchResult; }
    QString placeName() const { return m_placeName; }
    void setPlaceName(const QString &name);
    void reloadNameButtonWithTitle(const QString &title);
    platform::LocationCoordinate2D lastCoor() const { return m_lastCoor; }
    void setLastCoor(const platform::LocationCoordinate2D &coordinate) { m_lastCoor = coordinate; }
    std::optional<AttributedText> distenceStr() const { return m_distenceStr; }
    void setDoneButtonDidPressed(std::function<void()> block) { m_doneButtonDidPressed = std::move(block); }

    QPushButton *nameButton() const { return m_nameButton; }
    QLabel *nameLabel() const { return m_nameLabel; }
    QLabel *coorTextLabel() const { return m_coorTextLabel; }
    QLabel *addressLabel() const { return m_addressLabel; }
    QPushButton *confirmButton() const { return m_confirmButton; }
    // The name alert while it is open.
    QXMultilineAlertView *nameAlert() const { return m_nameAlert; }

    void nameButtonDidPressed();
    void confirmButtonDidPressed();

    void onGetReverseGeoCodeResult(KRGeoCodeSearch *search, const KRReverseGeoCodeResultPtr &result,
                                   const std::optional<KRError> &error) override;

private:
    void requestAltitude(const platform::LocationCoordinate2D &point, const QString &coordinateText);
    void showAddressLine(const AttributedText &text);

    platform::LocationCoordinate2D m_currentCoor;
    platform::LocationCoordinate2D m_searchingCoordinate;
    platform::LocationCoordinate2D m_lastCoor;
    std::unique_ptr<KRGeoCodeSearch> m_geoCodeSearch;
    quint64 m_awaitedGeocode = 0;
    quint64 m_altitudeRequests = 0;
    KRReverseGeoCodeResultPtr m_geoCodeSearchResult;
    std::optional<AttributedText> m_distenceStr;
    QString m_placeName;
    std::function<void()> m_doneButtonDidPressed;
    QPushButton *m_nameButton = nullptr;
    QLabel *m_nameLabel = nullptr;
    QLabel *m_nameIcon = nullptr;
    QLabel *m_coorTextLabel = nullptr;
    QLabel *m_addressLabel = nullptr;
    QPushButton *m_confirmButton = nullptr;
    QPointer<QXMultilineAlertView> m_nameAlert;
    std::shared_ptr<bool> m_alive;
};
