#pragma once

#include "Map/Kit/MapScreen/KorvaMapViewController.h"
#include "Platform/Device/Location.h"
#include "Platform/Map/Annotation.h"

#include <QPointer>

#include <memory>

class LocationBottomPanel;

// One given location on a map: a pin on it, the map centred there, and under the map the
// location panel with its own lines and actions. The location is WGS-84; the pin stands on
// the same ground whatever system the map's source draws in.
class MarkLocationViewController : public KorvaMapViewController
{
    Q_OBJECT
public:
    static constexpr double kZoomLevel = 13;

    explicit MarkLocationViewController(QObject *parent = nullptr);
    ~MarkLocationViewController() override;

    platform::Location location() const { return m_location; }
    // Before the view loads only stored; on a shown screen it moves the pin and the panel.
    void setLocation(const platform::Location &location);

    // The location panel under the map.
    QWidget *bottomView() const { return m_bottomView; }
    std::shared_ptr<platform::PointAnnotation> annotation() const { return m_annotation.lock(); }

    void refreshAnnotation();
    void viewWillDisappear(bool animated) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void setupBottomView();
    void setupTheMapView();
    QRect mapFrame();

    platform::Location m_location;
    QPointer<QWidget> m_bottomView;
    LocationBottomPanel *m_bottomPanel = nullptr;
    std::weak_ptr<platform::PointAnnotation> m_annotation;
};
