/*
 * Lets the user choose a place on the map and turns it into a new interest point. Confirming
 * creates a point at the map centre and pushes the editor with this picker as its delegate; the
 * editor's save callback then passes the point on and dismisses the stack.
 */
#include "Points/Screens/Map/NewPoiPickerViewController.h"

#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Controls/Icons/Icons.h"

NewPoiPickerViewController::NewPoiPickerViewController(QObject *parent) : CoordinatePickerViewController(parent)
{
    setTitle(KRLocalizedString(QStringLiteral("添加兴趣点")));
    setConfirmTitle(KRLocalizedString(QStringLiteral("添加兴趣点")));
}

void NewPoiPickerViewController::viewDidLoad()
{
    // The base class sets up its screen first, since its search item is read below and its
    // right-hand items are replaced.
    CoordinatePickerViewController::viewDidLoad();
    // Coordinate entry outermost, then the place search; the picker's own menu is left out.
    m_coordinateBarItem = new platform::BarButtonItem(
        Icons::image(IconId::LatLon, 24), platform::BarButtonItem::Style::Plain,
        [this](platform::BarButtonItem *) { displayCoordinatesTransformVC(); }, navigationItem());
    QList<platform::BarButtonItem *> items{m_coordinateBarItem};
    // The search item can be null and is then left out of the bar.
    if (searchBarItem())
        items << searchBarItem();
    navigationItem()->setRightBarButtonItems(items);
}

void NewPoiPickerViewController::confirmButtonTapped()
{
    CoordinatePickerViewController::confirmButtonTapped();
    // A fresh point each time: leaving the editor unsaved and confirming again starts anew.
    InterestPointDataPtr point = InterestPointData::create();
    point->setRecordTime(platform::Clock::now());
    const platform::LocationCoordinate2D center = centerGpsCoordinate();
    point->setCoordinate(center.latitude, center.longitude);
    auto *editor = new PoiEditorViewController;
    editor->setTitle(KRLocalizedString(QStringLiteral("保存兴趣点")));
    editor->setPointData(point);
    editor->setDelegate(this);
    pushViewController(editor);
}

void NewPoiPickerViewController::didSavePoi(PoiEditorViewController *, const InterestPointDataPtr &point)
{
    // The delegate hears of the point before the dismissal, while the picker is still on screen.
    // The pointer is not owned, so the delegate must outlive the picker or be unset.
    if (m_poiDelegate)
        m_poiDelegate->didSaveInterestPointData(this, point);
    // Dismissing the navigation controller closes editor and picker together; without one the
    // picker dismisses itself.
    platform::ViewController *presented = navigationController() ? static_cast<platform::ViewController *>(navigationController()) : this;
    presented->dismissViewController(true);
}
