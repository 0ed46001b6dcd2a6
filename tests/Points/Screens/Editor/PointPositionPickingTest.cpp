// Placing interest points on the full position picker: the editor's position row and the new
// point picker, with the picker's place search and typed coordinates, answered in WGS-84
// whatever system the map draws in.

#include "Points/Services/Model/PointsTestFixture.h"

#include "Navigation/Services/Routes/ScreenRoutes.h"
#include "Map/Services/Data/KRMapViewData.h"
#include "Map/Services/Location/KRLocationConverter.h"
#include "Map/Kit/MapScreen/QXMapView.h"
#include "Map/Services/Sources/KRMapSource.h"
#include "Navigation/Kit/PlaceViews/CoordinatePickerViewController.h"
#include "Navigation/Screens/SearchViews/LocationSearchViewController.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Window.h"
#include "Points/Screens/Editor/PoiEditorViewController.h"
#include "Points/Screens/Map/NewPoiPickerViewController.h"
#include "Toolbox/Screens/CoordinateEntry/CoordinatesTransformViewController.h"
#include "support/TestUtilities.h"

#include <QApplication>

using testing_support::renderToPng;

namespace {

// A WGS-84 position in the region where GCJ-02 shifts coordinates. A spot outside it would come
// out the same in both systems, and the conversion check in the second test would prove nothing.
constexpr platform::LocationCoordinate2D kPeak{29.5625, 103.3375};

// Keeps the points the picker reports as saved, in order. It stores the shared pointer itself, so
// a test can compare identity with the editor's point.
struct SavedPoints : NewPoiPickerViewControllerDelegate
{
    InterestPointList saved;
    void didSaveInterestPointData(NewPoiPickerViewController *, const InterestPointDataPtr &point) override { saved << point; }
};

} // namespace

class PointPositionPickingTest : public PointsTest
{
protected:
    void SetUp() override
    {
        PointsTest::SetUp();
        // With animations off, one processEvents() after a push, pop or dismissal is enough before
        // the stack is checked.
        platform::Animation::setEnabled(false);
        platform::Clock::setNow(QDateTime(QDate(2026, 5, 1), QTime(8, 0), Qt::UTC));
        ScreenRoutes::install(); // the picker and the coordinate entry are other subsystems' screens
        KRMapViewData::sharedInstance().setMapSource(source(0));
        m_window = std::make_unique<platform::Window>();
        m_window->resize(375, 667);
    }
    void TearDown() override
    {
        // The window and its controllers go first, while clock and animation are still overridden.
        // Events queued by their destruction are then handled before the base fixture takes its
        // state down.
        m_window.reset();
        QApplication::processEvents();
        platform::Clock::resume();
        platform::Animation::setEnabled(true);
        PointsTest::TearDown();
    }

    // A map source that differs from its siblings only by coordinate system. The number also goes
    // into the constructor string, so source(0) is "plain0" and source(1) is "plain1", while both
    // carry the name "plain".
    static KRMapSourcePtr source(quint32 coordinateSystem)
    {
        auto s = std::make_shared<KRMapSource>(QStringLiteral("plain%1").arg(coordinateSystem));
        s->setName(QStringLiteral("plain"));
        s->setCoordinateSystem(coordinateSystem);
        s->setMinZoomScale(1);
        s->setMaxZoomScale(20);
        s->setTileSize(256);
        return s;
    }

    // Puts root on a fresh navigation stack as the window's content and lets the events run, so
    // that the views are shown before a test touches them. Returns the stack, on which the tests
    // look for pushed screens.
    platform::NavigationController *show(platform::ViewController *root)
    {
        auto *navigation = new platform::NavigationController(root);
        m_window->setRootViewController(navigation);
        m_window->makeKeyAndVisible();
        QApplication::processEvents();
        return navigation;
    }

    // The new point picker as the local list opens it: presented as the root of its own stack.
    NewPoiPickerViewController *presentPicker(platform::ViewController *from)
    {
        auto *picker = new NewPoiPickerViewController;
        // The delegate is set before presenting and points into the fixture, which outlives the
        // picker because TearDown destroys the window first.
        picker->setPoiDelegate(&m_saved);
        from->presentViewController(new platform::NavigationController(picker), false);
        QApplication::processEvents();
        return picker;
    }

    SavedPoints m_saved;
    std::unique_ptr<platform::Window> m_window;
};

TEST_F(PointPositionPickingTest, EditorPositionRowMovesThePointOnTheFullPickerAndKeepsTheAddress)
{
    auto p = point(QStringLiteral("Golden summit"));
    p->setCoordinate(kPeak.latitude, kPeak.longitude);
    // The address is filled in so that the test can tell a move that keeps it from one that clears
    // it.
    p->setLocationInfo(QStringLiteral("峨眉山"));
    // Storing first gives the point an id, by which the moved copy is looked up at the end.
    EXPECT_TRUE(store().addInterestPoint(p));
    auto *editor = new PoiEditorViewController;
    // The editor works on the shared object p, so the test reads the editor's result straight from
    // p.
    editor->setPointData(p);
    editor->setIsEdit(true);
    platform::NavigationController *navigation = show(editor);

    // Row 0 of section 2 is the position row. It pushes the picker on the editor's own stack, so
    // the picker becomes the top controller there.
    editor->openRow({2, 0});
    QApplication::processEvents();
    auto *picker = qobject_cast<CoordinatePickerViewController *>(navigation->topViewController());
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->title(), QStringLiteral("选择位置"));
    EXPECT_EQ(picker->confirmTitle(), QStringLiteral("确定"));
    EXPECT_TRUE(picker->isPush());
    EXPECT_NE(picker->searchBarItem(), nullptr) << "the place search";
    EXPECT_NE(picker->menuBarItem(), nullptr) << "typed coordinates and own points";
    // 1e-6 degrees of latitude is about 0.1 m on the ground.
    EXPECT_NEAR(picker->centerGpsCoordinate().latitude, kPeak.latitude, 1e-6) << "it opens on the point";
    EXPECT_NEAR(picker->centerGpsCoordinate().longitude, kPeak.longitude, 1e-6);

    // Typed on the coordinate entry of the "more" menu, then confirmed.
    picker->displayCoordinatesTransformVC();
    QApplication::processEvents();
    auto *entry = qobject_cast<CoordinatesTransformViewController *>(navigation->topViewController());
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->pickingMode());
    // The entry is left without typing. The setCoordiante() call below plays its answer, with a
    // target 0.0425 degrees (about 4.7 km) south of the start, far beyond the tolerance.
    navigation->popViewController(false);
    QApplication::processEvents();
    const platform::LocationCoordinate2D moved{29.52, 103.33};
    picker->setCoordiante(moved);
    picker->confirmButtonTapped();
    QApplication::processEvents();

    EXPECT_EQ(navigation->topViewController(), editor) << "back on the editor";
    EXPECT_NEAR(p->latitude(), moved.latitude, 1e-6);
    EXPECT_NEAR(p->longitude(), moved.longitude, 1e-6);
    EXPECT_EQ(p->locationInfo(), QStringLiteral("峨眉山"));
    // Reading p alone would not prove storage, since p is the editor's own object. The lookup by
    // id asks the store.
    const InterestPointDataPtr stored = store().getPointWithId(p->interestPointID());
    ASSERT_TRUE(stored);
    EXPECT_NEAR(stored->latitude(), moved.latitude, 1e-6) << "edit mode stores the move at once";
}

TEST_F(PointPositionPickingTest, NewPointPickerSearchesTypesAndStoresTheCentreInWgs84)
{
    auto *list = new platform::ViewController;
    show(list);
    NewPoiPickerViewController *picker = presentPicker(list);
    // The picker pushes on this presented stack, not on the one that holds the list, so later top
    // controllers are read here.
    platform::NavigationController *stack = picker->navigationController();
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(picker->title(), QStringLiteral("添加兴趣点"));
    ASSERT_NE(picker->confirmButton(), nullptr);
    EXPECT_EQ(picker->confirmButton()->currentTitle(), QStringLiteral("添加兴趣点"));
    ASSERT_NE(picker->coordinateBarItem(), nullptr);
    EXPECT_EQ(picker->navigationItem()->rightBarButtonItems(),
              (QList<platform::BarButtonItem *>{picker->coordinateBarItem(), picker->searchBarItem()}))
        << "coordinate entry outermost, then the place search, and no menu";
    ASSERT_NE(picker->navigationItem()->leftBarButtonItem(), nullptr) << "a presented picker closes itself";

    // The place search keeps its history under this screen's name.
    picker->searchBarItem()->trigger();
    QApplication::processEvents();
    auto *search = qobject_cast<LocationSearchViewController *>(stack->topViewController());
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(search->localSaveName(), QStringLiteral("NewPoiPickerViewController"));
    PlaceInfo place;
    place.name = QStringLiteral("金顶");
    place.latitude = kPeak.latitude;
    place.longitude = kPeak.longitude;
    // Calling the block by hand plays the choice of a search result. It has to do two things: pop
    // the search, and centre the map on the place.
    search->searchBlock()({place}, place.name);
    QApplication::processEvents();
    EXPECT_EQ(stack->topViewController(), picker);
    EXPECT_NEAR(picker->centerGpsCoordinate().latitude, kPeak.latitude, 1e-6);

    // Typed coordinates come back to the picker.
    picker->coordinateBarItem()->trigger();
    QApplication::processEvents();
    auto *entry = qobject_cast<CoordinatesTransformViewController *>(stack->topViewController());
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->pickingMode());
    EXPECT_NEAR(entry->latitude(), kPeak.latitude, 1e-6) << "the entry starts at the map centre";
    stack->popViewController(false);
    QApplication::processEvents();

    // On a GCJ-02 map the stored point is the WGS-84 ground position, not the map's coordinate.
    picker->mapView()->setMapSource(source(1));
    QApplication::processEvents();
    picker->setCoordiante(kPeak);
    // Guards the checks after confirming. If the two offsets add up to more than 1e-4, at least
    // one axis is off by more than 5e-5, five times the 1e-5 tolerance used below, so an
    // unconverted map centre could not pass.
    ASSERT_GT(std::abs(picker->mapView()->centerCoordinate().latitude - kPeak.latitude)
                  + std::abs(picker->mapView()->centerCoordinate().longitude - kPeak.longitude),
              1e-4);
    renderToPng(*m_window, QStringLiteral("Points/NewPoiPickerViewController"));
    picker->confirmButtonTapped();
    QApplication::processEvents();
    auto *editor = qobject_cast<PoiEditorViewController *>(stack->topViewController());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->title(), QStringLiteral("保存兴趣点"));
    EXPECT_FALSE(editor->isEdit());
    // Holding this pointer keeps the first point alive, so the comparison with the second form's
    // point cannot be fooled by a reused address.
    const InterestPointDataPtr first = editor->pointData();
    EXPECT_NEAR(first->latitude(), kPeak.latitude, 1e-5);
    EXPECT_NEAR(first->longitude(), kPeak.longitude, 1e-5);
    EXPECT_EQ(first->interestPointID(), 0) << "nothing stored before the editor confirms";

    // Leaving the editor unsaved and confirming again starts a fresh form.
    stack->popViewController(false);
    QApplication::processEvents();
    picker->confirmButtonTapped();
    QApplication::processEvents();
    editor = qobject_cast<PoiEditorViewController *>(stack->topViewController());
    ASSERT_NE(editor, nullptr);
    EXPECT_NE(editor->pointData(), first);
    EXPECT_TRUE(editor->pointData()->name().isEmpty());

    // The name goes directly into the shared point, as if typed in the form, and saveData() then
    // stores it.
    editor->pointData()->setName(QStringLiteral("Golden summit"));
    editor->saveData();
    QApplication::processEvents();
    ASSERT_EQ(m_saved.saved.size(), 1);
    // The delegate gets the editor's own object, which by then carries the id the store gave it.
    EXPECT_EQ(m_saved.saved.first(), editor->pointData());
    EXPECT_NE(m_saved.saved.first()->interestPointID(), 0);
    EXPECT_EQ(list->presentedViewController(), nullptr) << "the whole presented stack closes";
}

// Cancelling is checked on three sides: the presented stack closes, the delegate hears nothing,
// and the store stays empty.
TEST_F(PointPositionPickingTest, NewPointPickerBackButtonStoresNothing)
{
    auto *list = new platform::ViewController;
    show(list);
    NewPoiPickerViewController *picker = presentPicker(list);
    picker->cancelButtonTapped();
    QApplication::processEvents();
    EXPECT_EQ(list->presentedViewController(), nullptr);
    EXPECT_TRUE(m_saved.saved.isEmpty());
    EXPECT_TRUE(store().getAllPoints().isEmpty());
}
