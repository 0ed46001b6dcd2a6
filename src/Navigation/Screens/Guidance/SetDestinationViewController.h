#pragma once

#include "Controls/Gradients/AKGradientButton.h"
#include "Navigation/Kit/PlaceViews/CoordinatePickerViewController.h"
#include "Tracks/Services/Model/TrackPointData.h"

#include <QPointer>

class QLabel;
class SetDestinationViewController;

// What the destination screen tells its opener; both operations are sent only to a delegate
// that answers them.
class SetDestinationViewControllerDelegate
{
public:
    virtual ~SetDestinationViewControllerDelegate() = default;
    virtual bool answersShouldClearDestination() const { return false; }
    virtual void shouldClearDestination(SetDestinationViewController *) {}
    virtual bool answersDidSelectCoordinate() const { return false; }
    // true closes the destination screen; false keeps it (the delegate may push on top).
    virtual bool didSelectCoordinate(SetDestinationViewController *, const platform::LocationCoordinate2D &) { return true; }
};

// "设置目的地": the user drags the map under a flag to set a navigation destination. Confirming
// opens the navigation mode chooser for the point, or, when only a destination is wanted,
// hands the point back to the delegate. The clear button lets the opener forget its current
// destination.
class SetDestinationViewController : public CoordinatePickerViewController
{
    Q_OBJECT
public:
    static constexpr int kClearButtonTag = 102;

    explicit SetDestinationViewController(QObject *parent = nullptr);
    ~SetDestinationViewController() override;

    // The WGS-84 centre after the latest move; (0, 0) before the first.
    platform::LocationCoordinate2D selectAno() const { return m_selectAno; }
    TrackPointDataPtr annotation() const { return m_annotation; }
    bool isOnlySetDestination() const { return m_isOnlySetDestination; }
    void setIsOnlySetDestination(bool only) { m_isOnlySetDestination = only; }
    SetDestinationViewControllerDelegate *destinationDelegate() const { return m_destinationDelegate; }
    void setDestinationDelegate(SetDestinationViewControllerDelegate *delegate) { m_destinationDelegate = delegate; }
    AKGradientButton *clearButton() const { return m_clearButton; }
    QLabel *hintLabel() const { return m_hintLabel; }

    void confirmButtonTapped() override;
    void clearDestinationButtonTapped();

    void regionDidChangeAnimated(KRMapView *mapView, bool animated) override;
    void viewWillAppear(bool animated) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    static TrackPointDataPtr storedDestination();

    platform::LocationCoordinate2D m_selectAno{0, 0};
    TrackPointDataPtr m_annotation;
    bool m_isOnlySetDestination = false;
    SetDestinationViewControllerDelegate *m_destinationDelegate = nullptr;
    QPointer<AKGradientButton> m_clearButton;
    QPointer<QLabel> m_hintLabel;
    // Read from the store when the screen loads and each time it appears, not on every layout.
    bool m_hasStoredDestination = false;
};
