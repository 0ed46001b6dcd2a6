#pragma once

#include "Navigation/Services/Geocoding/KRGeoCodeSearch.h"
#include "Platform/Device/Location.h"
#include "Points/Screens/Editor/PoiEditorViewController.h"
#include "Points/PointsRoutes.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QPushButton;
namespace platform {
class ViewController;
}

// The panel under a screen that shows one marked location: its coordinate, its distance from
// the user and its altitude (asked from the server when the location carries none), its
// address, and the actions "去这里" (navigate there), "兴趣点" (keep it as an interest
// point) and "搜周边" (the cloud tracks nearest to it). The share button is not offered.
class LocationBottomView : public QWidget,
                           public KRGeoCodeSearchDelegate,
                           public PoiEditorViewControllerDelegate,
                           public LocationBottomPanel
{
    Q_OBJECT
public:
    explicit LocationBottomView(QWidget *parent = nullptr);
    ~LocationBottomView() override;

    // Placed at the bottom of the host's view across its width; the host then sets the target.
    static LocationBottomView *createViewFromNibWithFatherViewController(platform::ViewController *father);

    QWidget *panelWidget() override { return this; }
    platform::Location targetPoint() const { return m_targetPoint; }
    void setTargetPoint(const platform::Location &target) override;
    platform::ViewController *fatherVC() const { return m_fatherVC; }

    QLabel *locationLabel() const { return m_locationLabel; }
    QLabel *lengthLabel() const { return m_lengthLabel; }
    QLabel *addresslabel() const { return m_addressLabel; }
    QPushButton *sharedButton() const { return m_sharedButton; }
    QPushButton *naviButton() const { return m_naviButton; }
    QPushButton *interestPointButton() const { return m_interestPointButton; }
    QPushButton *searchAroundButton() const { return m_searchAroundButton; }

    void tapNaviButton();
    void creatInterestPoint();

    // Answers the altitude request; tests call it with a reply of their own.
    void altitudeAnswered(qint32 code, const QString &message, const QVariant &altitudes);
    void onGetReverseGeoCodeResult(KRGeoCodeSearch *search, const KRReverseGeoCodeResultPtr &result,
                                   const std::optional<KRError> &error) override;
    void didSavePoi(PoiEditorViewController *editor, const InterestPointDataPtr &point) override;

    // Where "去这里" goes (WGS-84); replaced by tests.
    static std::function<void(const platform::LocationCoordinate2D &)> &navigator();
    // Whether the user's position may be read and where it is; replaced by tests.
    static std::function<std::optional<platform::Location>()> &userPosition();
    // Sends the altitude request; replaced by tests.
    static std::function<void(const platform::LocationCoordinate2D &, std::function<void(qint32, const QString &, const QVariant &)>)> &
    altitudeRequest();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void setupView();
    void setupData();
    void layoutButtons();

    platform::Location m_targetPoint;
    QPointer<platform::ViewController> m_fatherVC;
    std::unique_ptr<KRGeoCodeSearch> m_geoCodeSearch;
    QString m_distanceText;
    QLabel *m_locationLabel = nullptr;
    QLabel *m_lengthLabel = nullptr;
    QLabel *m_addressLabel = nullptr;
    QPushButton *m_sharedButton = nullptr;
    QPushButton *m_naviButton = nullptr;
    QPushButton *m_interestPointButton = nullptr;
    QPushButton *m_searchAroundButton = nullptr;
    quint64 m_generation = 0;
};
