#pragma once

#include "Navigation/Kit/PlaceViews/CoordinatePickerViewController.h"
#include "Points/Screens/Editor/PoiEditorViewController.h"

class NewPoiPickerViewController;

class NewPoiPickerViewControllerDelegate
{
public:
    virtual ~NewPoiPickerViewControllerDelegate() = default;
    virtual void didSaveInterestPointData(NewPoiPickerViewController *picker, const InterestPointDataPtr &point) {}
};

// Places a new interest point under the fixed centre pin of the position picker, with its
// place search and coordinate entry: confirming opens the editor for a point at the map
// centre (WGS-84); once the editor stored it, the picker reports it and closes its whole
// presented stack.
class NewPoiPickerViewController : public CoordinatePickerViewController, public PoiEditorViewControllerDelegate
{
    Q_OBJECT
public:
    explicit NewPoiPickerViewController(QObject *parent = nullptr);

    NewPoiPickerViewControllerDelegate *poiDelegate() const { return m_poiDelegate; }
    void setPoiDelegate(NewPoiPickerViewControllerDelegate *delegate) { m_poiDelegate = delegate; }
    platform::BarButtonItem *coordinateBarItem() const { return m_coordinateBarItem; }

    void confirmButtonTapped() override;
    void didSavePoi(PoiEditorViewController *editor, const InterestPointDataPtr &point) override;

protected:
    void viewDidLoad() override;

private:
    NewPoiPickerViewControllerDelegate *m_poiDelegate = nullptr;
    QPointer<platform::BarButtonItem> m_coordinateBarItem;
};
