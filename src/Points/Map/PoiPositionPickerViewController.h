#pragma once

#include "Map/Screens/KorvaMapViewController.h"
#include "Platform/Map/MapGeometry.h"

#include <QGeoCoordinate>
#include <QPointer>

#include <functional>
#include <optional>

class PoiPositionPickerViewController;
class QLineEdit;
class QPushButton;
namespace platform {
class ImageView;
}

class PoiPositionPickerViewControllerDelegate
{
public:
    virtual ~PoiPositionPickerViewControllerDelegate() = default;
    // A WGS-84 coordinate.
    virtual void didSelectCoordinate(PoiPositionPickerViewController *picker, const QGeoCoordinate &coordinate) {}
};

// A map under a fixed centre pin: the user moves the map or types a coordinate, and the
// confirm button hands the centre back in WGS-84. Pushed, or presented as the root of its own
// navigation stack, whose back button then closes the whole stack.
class PoiPositionPickerViewController : public KorvaMapViewController
{
    Q_OBJECT
public:
    explicit PoiPositionPickerViewController(QObject *parent = nullptr);
    ~PoiPositionPickerViewController() override;

    std::optional<QGeoCoordinate> coordiante() const { return m_coordiante; }
    void setCoordiante(const QGeoCoordinate &wgs84) { m_coordiante = wgs84; }
    std::optional<platform::MapRect> parentMapRect() const { return m_parentMapRect; }
    void setParentMapRect(const platform::MapRect &rect) { m_parentMapRect = rect; }
    QString confirmTitle() const { return m_confirmTitle; }
    void setConfirmTitle(const QString &title);
    bool isPush() const { return m_isPush; }
    void setIsPush(bool push) { m_isPush = push; }
    PoiPositionPickerViewControllerDelegate *delegate() const { return m_delegate; }
    void setDelegate(PoiPositionPickerViewControllerDelegate *delegate) { m_delegate = delegate; }
    void setDidSelectCoordinateBlock(std::function<void(const QGeoCoordinate &)> block) { m_didSelect = std::move(block); }

    // The map centre converted back to WGS-84.
    QGeoCoordinate centerGpsCoordinate() const;
    // Moves the map so the pin stands on a WGS-84 coordinate.
    void moveToGpsCoordinate(const QGeoCoordinate &wgs84);
    QPushButton *confirmButton() const { return m_confirmButton; }
    platform::ImageView *pinView() const { return m_pin; }

    virtual void confirmButtonTapped();
    // The coordinate entry: "纬度,经度" in decimal degrees.
    void displayCoordinatesTransformVC();
    bool applyTypedCoordinate(const QString &text);
    void backButtonTapped();

    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    std::optional<QGeoCoordinate> m_coordiante;
    std::optional<platform::MapRect> m_parentMapRect;
    QString m_confirmTitle;
    bool m_isPush = false;
    PoiPositionPickerViewControllerDelegate *m_delegate = nullptr;
    std::function<void(const QGeoCoordinate &)> m_didSelect;
    QPointer<QPushButton> m_confirmButton;
    QPointer<platform::ImageView> m_pin;
};
