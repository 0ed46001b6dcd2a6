/*
 * Lets the user choose a place on the map and then fill in a new interest point there. Confirming
 * builds a point from the map centre and pushes an editor for it, and the editor reports back here
 * once it has saved. The delegate then hears of the point and the whole flow closes.
 */
#include "Points/Map/NewPoiPickerViewController.h"

#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/NavigationController.h"

NewPoiPickerViewController::NewPoiPickerViewController(QObject *parent) : PoiPositionPickerViewController(parent)
{
    setConfirmTitle(KRLocalizedString(QStringLiteral("添加兴趣点")));
}

void NewPoiPickerViewController::viewDidLoad()
{
    PoiPositionPickerViewController::viewDidLoad();
    setTitle(KRLocalizedString(QStringLiteral("添加兴趣点")));
}

void NewPoiPickerViewController::confirmButtonTapped()
{
    // The base class reports the chosen coordinate first, so its listeners are told even if the
    // editor is later left unsaved.
    PoiPositionPickerViewController::confirmButtonTapped();
    // A fresh point each time: leaving the editor unsaved and confirming again starts anew.
    InterestPointDataPtr point = InterestPointData::create();
    point->setRecordTime(platform::Clock::now());
    // The centre is already converted to GPS, whatever system the map draws in.
    const QGeoCoordinate center = centerGpsCoordinate();
    point->setCoordinate(center.latitude(), center.longitude());
    auto *editor = new PoiEditorViewController;
    editor->setTitle(KRLocalizedString(QStringLiteral("保存兴趣点")));
    editor->setPointData(point);
    editor->setDelegate(this);
    pushViewController(editor);
}

void NewPoiPickerViewController::didSavePoi(PoiEditorViewController *, const InterestPointDataPtr &point)
{
    if (m_poiDelegate)
        m_poiDelegate->didSaveInterestPointData(this, point);
    // Dismissing the navigation controller closes the editor and this picker together; without
    // one, only this screen is dismissed.
    platform::ViewController *presented = navigationController() ? static_cast<platform::ViewController *>(navigationController()) : this;
    presented->dismissViewController(true);
}
