#pragma once

#include "Controls/Buttons/KRButton.h"
#include "Controls/Buttons/TouchButton.h"
#include "Controls/Screens/KorvaViewController.h"
#include "Platform/Device/Location.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Toolbox/Screens/Compass/CompassCardView.h"

#include <QPointer>

#include <optional>

class QLabel;

// "指南针": a compass card turned by the heading, the heading in whole degrees, the position in
// the user's coordinate notation with its accuracy, and the choice of the compass shown over
// the main map. Headings and fixes come from the location service.
class CompassViewController : public KorvaViewController
{
    Q_OBJECT
public:
    static constexpr int kBackButtonTag = 10001;
    static constexpr int kCoordinateBarTag = 10002;
    static constexpr double kTurnDuration = 0.3;

    explicit CompassViewController(QObject *parent = nullptr);
    ~CompassViewController() override;

    bool hideNavigationBarOnViewAppear() override { return true; }

    CompassCardView *compassImgView() const { return m_compassImgView; }
    QLabel *angleLab() const { return m_angleLab; }
    // The coordinate bar's values: longitude, accuracy, latitude.
    QLabel *longitudeLabel() const { return m_longitudeLabel; }
    QLabel *accuracyLabel() const { return m_accuracyLabel; }
    QLabel *latitudeLabel() const { return m_latitudeLabel; }
    KRButton *bigCompassButton() const { return m_bigCompassButton; }
    KRButton *smallCompassButton() const { return m_smallCompassButton; }
    KRButton *noneCompassButton() const { return m_noneCompassButton; }
    TouchButton *backButton() const { return m_backButton; }
    int coordType() const { return m_coordType; }

    void goBack();
    void _bigCompassButtonClick();
    void _smallCompassButtonClick();
    void _noneCompassButtonClick();
    void refreshBottomButton();
    void refreshCompassTransformByHeading(const platform::Heading &heading);
    void refreshCoordLableByLocation(const std::optional<platform::Location> &location);

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void initCoorViewWithLocation(const std::optional<platform::Location> &location);
    void initBottomButtons(int cardBottom);
    KRButton *checkedButtonWithTitle(const QString &title);
    void checkValid();
    void stopUpdates();

    QPointer<CompassCardView> m_compassImgView;
    QPointer<QLabel> m_angleLab;
    QPointer<QLabel> m_longitudeLabel;
    QPointer<QLabel> m_accuracyLabel;
    QPointer<QLabel> m_latitudeLabel;
    QPointer<KRButton> m_bigCompassButton;
    QPointer<KRButton> m_smallCompassButton;
    QPointer<KRButton> m_noneCompassButton;
    QPointer<TouchButton> m_backButton;
    int m_coordType = 0;
    quint64 m_compassTypeObserver = 0;
    // The location service runs for this screen only when it was not running before.
    bool m_startedLocationService = false;
};
