// The sticker overlay: choosing a sticker from the strip, moving, scaling and turning it with
// one finger, which touches it takes, its host's buttons, and its picture in the editor.

#include "Media/Screens/Editor/QXImageEditMaskViewController.h"
#include "Media/Screens/Editor/QXImageOverlayView.h"
#include "Media/Screens/Editor/QXOverlayCollectionViewCell.h"
#include "Media/Logic/Editor/QXOverlayStickerLogic.h"

#include "Platform/UI/UiTestSupport.h"
#include "Controls/Screens/GlobalConfig.h"
#include "Controls/Screens/NavigationBarConfit.h"
#include "Navigation/Services/Routes/ScreenRoutes.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Window.h"
#include "support/TestUtilities.h"

#include <QApplication>
#include <QFile>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>

#include <cmath>

namespace {

// A host that answers the photo's rectangle and counts the buttons.
class StickerHost : public QXOverlayViewDelegate
{
public:
    // The same rectangle is answered for any view that asks, so a test can change the photo's
    // place by setting rect before reloadData.
    std::optional<QRectF> editRectForOverlayView(QXBaseOverlayView *) override { return rect; }
    void overlayViewBackButtonDidPressed(QXBaseOverlayView *, QWidget *) override { ++backs; }
    void overlayViewDoneButtonDidPressed(QXBaseOverlayView *, QWidget *) override { ++dones; }

    // A 4 to 3 photo fitted to the window's width of 375 and centred in the 547 points above the
    // bar: (547 - 281.25) / 2 = 132.875. The fractions exercise the rounding to whole widget
    // coordinates.
    QRectF rect{0, 132.875, 375, 281.25};
    int backs = 0;
    int dones = 0;
};

// The image keeps a device pixel ratio of 1, so its points equal its pixels. At the tests' screen
// scale of 2, a 200 x 200 image therefore makes a sticker of 100 x 100.
QImage solid(QSize pixels, const QColor &colour)
{
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

} // namespace

// Works on the geometry alone, without a widget. The line from the sticker's top left corner to
// the finger decides both results: its length over the diagonal of the first size gives the scale,
// and its direction less 45 degrees gives the rotation.
TEST(QXOverlayStickerLogic, OneFingerMovesScalesAndTurnsTheSticker)
{
    const QRectF area(0, 0, 375, 281);
    struct Case
    {
        QSizeF image; // points, before the screen scale
        // An offset and not a position, because the corner depends on the size that show() works
        // out.
        QPointF fingerFromCorner;
        double rotationDegrees;
        QSizeF size;
        const char *why;
    };
    // The diagonal of a 100 x 100 sticker, about 141.4. A finger at this distance from the corner
    // leaves the size as it was, so the cases that use it test the turn alone.
    const double square = std::hypot(100.0, 100.0);
    const QList<Case> cases{
        {{200, 200}, {100, 100}, 0, {100, 100}, "a square's own corner: upright, its own size"},
        {{200, 200}, {200, 200}, 0, {200, 200}, "twice as far: twice the size"},
        {{200, 200}, {0, square}, 45, {100, 100}, "straight below the corner: a quarter turn less 45 degrees"},
        {{200, 200}, {-100, 100}, 90, {100, 100}, "left of the corner: the half turn is added"},
        {{400, 200}, {200, 100}, std::atan2(100.0, 200.0) * 180 / M_PI - 45, {200, 100},
         "a wide sticker's own corner turns it at once, whatever its proportions"},
    };
    for (const Case &c : cases) {
        // A fresh sticker for each case, since a turn or a scale left by the case before would
        // move the corner that the next one starts from.
        QXOverlayStickerLogic sticker;
        sticker.show(c.image, area);
        // Read before the gesture: the sticker grows about its centre, so the corner does not stay
        // where it was. For the square it is (187.5 - 50, 140.5 - 50) = (137.5, 90.5).
        const QPointF corner = sticker.topLeft();
        // The image size is passed again because the scale refers to the first size, not to the
        // current one. For (200, 200) from the corner the distance is 282.8, and 282.8 / 141.4 = 2
        // doubles the side from 100 to 200.
        sticker.scaleRotate(corner + c.fingerFromCorner, c.image);
        EXPECT_NEAR(sticker.rotation() * 180 / M_PI, c.rotationDegrees, 1e-6) << c.why;
        EXPECT_NEAR(sticker.size().width(), c.size.width(), 1e-6) << c.why;
        EXPECT_NEAR(sticker.size().height(), c.size.height(), 1e-6) << c.why;
        EXPECT_EQ(sticker.center(), area.center()) << "it turns and grows about its centre: " << c.why;
    }

    // A wide sticker turns at once when its handle is first pulled towards a square corner.
    QXOverlayStickerLogic wide;
    wide.show(QSizeF(400, 200), area);
    EXPECT_EQ(wide.size(), QSizeF(200, 100));
    // The offset (200, 200) points at 45 degrees, so the rotation is 0, while this sticker's own
    // corner at (200, 100) would give 26.6 - 45 = -18.4 degrees.
    wide.scaleRotate(wide.topLeft() + QPointF(200, 200), QSizeF(400, 200));
    EXPECT_NEAR(wide.rotation(), 0, 1e-9) << "the direction to the finger less 45 degrees";
    // Onto the corner it shrinks to nothing; (0, 0) and a zero offset change nothing.
    QXOverlayStickerLogic small;
    small.show(QSizeF(200, 200), area);
    // The finger lies on the corner itself, so the distance and with it the scale are 0. The size
    // must come out as exactly zero.
    small.scaleRotate(small.topLeft(), QSizeF(200, 200));
    EXPECT_EQ(small.size(), QSizeF(0, 0));
    QXOverlayStickerLogic still;
    still.show(QSizeF(200, 200), area);
    // The point (0, 0) counts as no finger position. Taken as a real one it would lie about 164.6
    // from the corner at (137.5, 90.5) and blow the sticker up to about 116 points.
    still.scaleRotate(QPointF(0, 0), QSizeF(200, 200));
    still.translate(QPointF(0, 0));
    EXPECT_EQ(still.size(), QSizeF(100, 100));
    EXPECT_EQ(still.center(), area.center());
    still.translate(QPointF(12, -5));
    EXPECT_EQ(still.center(), area.center() + QPointF(12, -5));
    QXOverlayStickerLogic none;
    // An empty image size gives no proportions to work with, so the frame falls back to a fixed
    // square.
    none.show(QSizeF(), area);
    EXPECT_EQ(none.size(), QSizeF(200, 200)) << "the default frame without an image";

    // What a gesture does by where it starts.
    QXOverlayStickerLogic picked;
    // The bottom right corner, where the drag handle sits, is at (237.5, 190.5), and the top left
    // one, with the remove handle, at (137.5, 90.5). The starting points below are chosen around
    // these two.
    picked.show(QSizeF(200, 200), area); // 100 x 100 around (187.5, 140.5)
    using A = QXOverlayStickerLogic;
    struct Start
    {
        QPointF at;
        A::MoveAction want;
        const char *why;
    };
    // The handles win over the sticker's body where they overlap: (230, 185) and (140, 93) both
    // lie inside the 100 x 100 frame, yet neither starts a move.
    const QList<Start> starts{
        {{237.5 + 20, 190.5 + 20}, A::ScaleRotate, "the drag handle's half outside the sticker"},
        {{230, 185}, A::ScaleRotate, "the drag handle inside the sticker"},
        {{187.5, 140.5}, A::Move, "inside the sticker"},
        {{140, 93}, A::None, "the remove handle inside the sticker"},
        {{20, 20}, A::None, "outside"},
    };
    for (const Start &s : starts)
        EXPECT_EQ(picked.actionForGestureAt(s.at, A::None), s.want) << s.why;
}

// Tells a list that is empty from one that cannot be used: the reader answers an optional, and an
// empty array is still a value.
TEST(QXOverlayStickerLogic, TheStickerListIsAnArrayOfNamesOrNothing)
{
    QTemporaryDir dir;
    // The file is flushed and closed when the lambda returns and its QFile goes out of scope, so
    // the reader called with the returned path finds the whole text.
    auto write = [&](const char *name, const QByteArray &text) {
        QFile file(dir.filePath(QLatin1String(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return file.fileName();
    };
    // An entry that is not a string is skipped, and its neighbours keep their order.
    EXPECT_EQ(QXOverlayStickerLogic::readMaskList(write("list.json", R"(["icon_sun", 3, "milestone"])")),
              (QStringList{QStringLiteral("icon_sun"), QStringLiteral("milestone")}));
    // Comparing the optional with a list also proves that it holds a value, as an empty optional
    // would differ from QStringList().
    EXPECT_EQ(QXOverlayStickerLogic::readMaskList(write("empty.json", "[]")), QStringList());
    EXPECT_FALSE(QXOverlayStickerLogic::readMaskList(write("map.json", R"({"a": 1})")));
    EXPECT_FALSE(QXOverlayStickerLogic::readMaskList(dir.filePath(QStringLiteral("missing.json"))));
    // The bundled list names stickers that all have pictures.
    const std::optional<QStringList> bundled = QXOverlayStickerLogic::readMaskList(QXImageOverlayView::kMaskListPath);
    // Stops here on failure, because the lines below dereference the optional.
    ASSERT_TRUE(bundled);
    EXPECT_GE(bundled->size(), 4);
    for (const QString &name : *bundled)
        EXPECT_FALSE(QXImageOverlayView::stickerImageNamed(name).isNull()) << name.toStdString();
}

// Puts the overlay over a whole window of 375 x 667 with a host that knows the photo's rectangle.
// The photo's place is not taken up until a test calls reloadData().
class QXImageOverlayViewTest : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        m_window = std::make_unique<QWidget>();
        m_window->resize(375, 667);
        // The window is the parent and deletes the overlay; m_overlay is a plain pointer that must
        // not be used after the window has gone.
        m_overlay = new QXImageOverlayView(m_window.get());
        m_overlay->setGeometry(m_window->rect());
        m_overlay->setDelegate(&m_host);
        // The window has to be on screen: isVisible() on the handles is true only when their
        // ancestors are shown too.
        m_window->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The overlay goes while m_host, to which it holds a pointer, is still alive, and before
        // the base class clears up.
        m_window.reset();
        UiTest::TearDown();
    }
    // A point of the sticker area in the window.
    QPointF inWindow(const QPointF &inArea) const { return inArea + m_overlay->editView()->geometry().topLeft(); }

    std::unique_ptr<QWidget> m_window;
    QXImageOverlayView *m_overlay = nullptr;
    StickerHost m_host;
};

// Calls the strip's selection handler directly instead of tapping cells, so the item numbers can
// also run past the list.
TEST_F(QXImageOverlayViewTest, TheStripOffersNoStickerFirstThenTheListedOnes)
{
    // The bar's 120 points hold the strip of 76 and below it the row of buttons of 44. The
    // geometries of the strip and the buttons are relative to the bar.
    EXPECT_EQ(m_overlay->bottomBarView()->geometry(), QRect(0, 547, 375, 120));
    EXPECT_EQ(m_overlay->editView()->geometry(), QRect(0, 0, 375, 547)) << "above the bar until fitted";
    EXPECT_EQ(m_overlay->imageCollectionView()->geometry(), QRect(0, 0, 375, 76));
    EXPECT_EQ(m_overlay->backButton()->geometry(), QRect(10, 76, 44, 44));
    EXPECT_EQ(m_overlay->doneButton()->geometry(), QRect(321, 76, 44, 44));
    // Here the overlay asks its host for the photo's rectangle and rounds it: 132.875 becomes 133
    // and 281.25 becomes 281.
    m_overlay->reloadData();
    EXPECT_EQ(m_overlay->editView()->geometry(), QRect(0, 133, 375, 281)) << "the photo's rectangle";

    const QStringList names = m_overlay->maskImages();
    ASSERT_FALSE(names.isEmpty());
    platform::CollectionView *strip = m_overlay->imageCollectionView();
    // One more than the names, for the leading item that stands for no sticker. Item n therefore
    // shows name n - 1.
    EXPECT_EQ(strip->numberOfItemsInSection(0), names.size() + 1);
    // Lets pending layout run before the cells are asked for.
    QApplication::processEvents();
    auto *none = qobject_cast<QXOverlayCollectionViewCell *>(strip->cellForItemAtIndexPath({0, 0}));
    auto *first = qobject_cast<QXOverlayCollectionViewCell *>(strip->cellForItemAtIndexPath({0, 1}));
    ASSERT_TRUE(none && first);
    EXPECT_TRUE(none->overlayImage().isNull());
    EXPECT_EQ(none->textLabel()->text(), QStringLiteral("无水印"));
    EXPECT_FALSE(none->textLabel()->isHidden());
    EXPECT_FALSE(first->overlayImage().isNull());
    EXPECT_TRUE(first->textLabel()->isHidden());
    EXPECT_EQ(strip->frameForItemAtIndexPath({0, 1}).size(), QSizeF(60, 60));

    EXPECT_FALSE(m_overlay->isStickerShown());
    m_overlay->didSelectItemAtIndexPath(strip, {0, 1});
    ASSERT_TRUE(m_overlay->isStickerShown());
    EXPECT_EQ(m_overlay->overlayImage(), QXImageOverlayView::stickerImageNamed(names.first()));
    EXPECT_EQ(m_overlay->sticker().center(), QPointF(187.5, 140.5)) << "in the middle of the photo";
    const QPointF handleCentre = QRectF(m_overlay->cancelButton()->geometry()).center();
    // The handle's geometry is in whole points while the corner is at a half, hence the tolerance
    // of one point.
    EXPECT_NEAR(handleCentre.x(), m_overlay->sticker().topLeft().x(), 1) << "the remove handle on the top left corner";
    EXPECT_NEAR(handleCentre.y(), m_overlay->sticker().topLeft().y(), 1);
    // Moves, turns and scales the sticker so that the reset has something to undo: a finger 150
    // straight below the corner turns it by 45 degrees.
    m_overlay->translateOverlayViewByPoint(QPointF(40, 30));
    m_overlay->scaleRotateOverlayViewByPoint(m_overlay->sticker().topLeft() + QPointF(0, 150));
    m_overlay->didSelectItemAtIndexPath(strip, {0, 1});
    EXPECT_EQ(m_overlay->sticker().center(), QPointF(187.5, 140.5)) << "chosen again: back in the middle";
    EXPECT_EQ(m_overlay->sticker().rotation(), 0) << "upright";
    EXPECT_EQ(m_overlay->sticker().size(), QSizeF(100, 100)) << "at its first size: its points over the screen scale";

    m_overlay->didSelectItemAtIndexPath(strip, {0, 0});
    EXPECT_FALSE(m_overlay->isStickerShown()) << "the first item takes the sticker away";
    EXPECT_TRUE(m_overlay->overlayImage().isNull());

    // A list that cannot be read leaves the first item alone; a name without a picture shows
    // the label and selecting it hides the sticker.
    QTemporaryDir dir;
    m_overlay->setMaskListPath(dir.filePath(QStringLiteral("missing.json")));
    EXPECT_EQ(strip->numberOfItemsInSection(0), 1);
    QFile list(dir.filePath(QStringLiteral("list.json")));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write(R"(["no_such_sticker"])");
    // Closing writes the text out before setMaskListPath reads the file.
    list.close();
    m_overlay->setMaskListPath(list.fileName());
    EXPECT_EQ(strip->numberOfItemsInSection(0), 2);
    QApplication::processEvents();
    auto *unknown = qobject_cast<QXOverlayCollectionViewCell *>(strip->cellForItemAtIndexPath({0, 1}));
    ASSERT_TRUE(unknown);
    EXPECT_FALSE(unknown->textLabel()->isHidden());
    m_overlay->didSelectItemAtIndexPath(strip, {0, 1});
    EXPECT_FALSE(m_overlay->isStickerShown());
    // With one name the strip has items 0 and 1, so item 5 has no name to look up.
    m_overlay->didSelectItemAtIndexPath(strip, {0, 5});
    EXPECT_FALSE(m_overlay->isStickerShown()) << "past the list: nothing";
}

// Sends real mouse gestures through the window, so the choice of action, the change of coordinates
// and the sticker's geometry are tested together.
TEST_F(QXImageOverlayViewTest, OneFingerMovesOrTurnsTheStickerByWhereItStarts)
{
    m_overlay->reloadData();
    m_overlay->setOverlayImage(solid({200, 200}, QColor(200, 40, 40))); // 100 x 100 points
    const QPointF centre = m_overlay->sticker().center();

    // Inside the sticker: moved by the finger's way.
    ui_testing::drag(m_window.get(), inWindow(centre), inWindow(centre + QPointF(60, -30)));
    QApplication::processEvents();
    EXPECT_NEAR(m_overlay->sticker().center().x(), centre.x() + 60, 0.5);
    EXPECT_NEAR(m_overlay->sticker().center().y(), centre.y() - 30, 0.5);
    EXPECT_EQ(m_overlay->moveAction(), QXOverlayStickerLogic::None) << "reset when the finger lifts";
    EXPECT_EQ(m_overlay->sticker().size(), QSizeF(100, 100));

    // On the drag handle's outer half: scaled and turned, the diagonal to the finger.
    const QPointF moved = m_overlay->sticker().center();
    // Ten points beyond the corner is outside the frame but still on the handle, so the gesture
    // cannot be taken for a move.
    const QPointF handle = m_overlay->sticker().bottomRight() + QPointF(10, 10);
    // A single step to this point would give 200 / 141.4, so a width of about 141 and a turn of 45
    // degrees. The checks below hold the result to ranges around these figures.
    const QPointF to = m_overlay->sticker().topLeft() + QPointF(0, 200);
    ui_testing::drag(m_window.get(), inWindow(handle), inWindow(to), 16);
    QApplication::processEvents();
    // Pulled down past the corner: turned clockwise, and larger.
    EXPECT_GT(m_overlay->sticker().rotation() * 180 / M_PI, 10);
    EXPECT_LT(m_overlay->sticker().rotation() * 180 / M_PI, 90);
    EXPECT_GT(m_overlay->sticker().size().width(), 120);
    EXPECT_EQ(m_overlay->sticker().center(), moved) << "it turns about its centre";

    // On the remove handle of a fresh sticker: neither moved nor scaled; a tap there removes
    // it from view.
    m_overlay->setOverlayImage(solid({200, 200}, QColor(200, 40, 40)));
    // A copy and not a reference: sticker() answers the live state, which would be compared with
    // itself after the drag.
    const QXOverlayStickerLogic before = m_overlay->sticker();
    const QPointF remove = m_overlay->cancelButton()->geometry().center();
    ui_testing::drag(m_window.get(), inWindow(remove), inWindow(remove + QPointF(40, 40)));
    QApplication::processEvents();
    EXPECT_EQ(m_overlay->sticker().center(), before.center());
    EXPECT_EQ(m_overlay->sticker().size(), before.size());
    EXPECT_TRUE(m_overlay->isStickerShown()) << "a drag is no tap";
    // Unlike the strip's first item, the remove handle hides the sticker but keeps the image, so
    // the two states have to be asked for separately.
    ui_testing::tap(m_window.get(), inWindow(m_overlay->cancelButton()->geometry().center()));
    QApplication::processEvents();
    EXPECT_FALSE(m_overlay->isStickerShown());
    EXPECT_FALSE(m_overlay->overlayImage().isNull()) << "the chosen image stays";
    EXPECT_FALSE(m_overlay->cancelButton()->isVisible());

    // Outside a sticker nothing happens.
    m_overlay->setOverlayImage(solid({200, 200}, QColor(200, 40, 40)));
    const QPointF fresh = m_overlay->sticker().center();
    ui_testing::drag(m_window.get(), inWindow(QPointF(20, 20)), inWindow(QPointF(120, 80)));
    EXPECT_EQ(m_overlay->sticker().center(), fresh);
}

// hitTest decides which widget gets a touch, and nullptr lets it through to what lies under the
// overlay.
TEST_F(QXImageOverlayViewTest, OnlyTheBarTheStickerAndItsHandlesTakeTouches)
{
    m_overlay->reloadData();
    const QPointF area = m_overlay->editView()->geometry().topLeft();
    EXPECT_EQ(m_overlay->hitTest(QPointF(300, 200)), nullptr) << "no sticker: the touch goes beneath";
    EXPECT_EQ(m_overlay->hitTest(QPointF(30, 640)), m_overlay->backButton()) << "the bar as ever";
    EXPECT_EQ(m_overlay->hitTest(QPointF(200, 647)), m_overlay->bottomBarView()) << "the bar between its buttons";
    // The touch lands on some widget inside the strip, so the test asks for its ancestor and not
    // for an exact match.
    EXPECT_TRUE(m_overlay->imageCollectionView()->isAncestorOf(m_overlay->hitTest(QPointF(200, 560)))) << "the strip";

    m_overlay->setOverlayImage(solid({200, 200}, QColor(200, 40, 40)));
    // A reference this time, as nothing below changes the sticker.
    const QXOverlayStickerLogic &sticker = m_overlay->sticker();
    EXPECT_EQ(m_overlay->hitTest(area + sticker.center()), m_overlay->editView());
    // Both handles are centred on corners and reach out of the frame, so a test against the frame
    // alone would lose these touches.
    EXPECT_EQ(m_overlay->hitTest(area + sticker.bottomRight() + QPointF(18, 18)), m_overlay->dragButton())
        << "the drag handle where it overhangs";
    EXPECT_EQ(m_overlay->hitTest(area + sticker.topLeft() - QPointF(18, 18)), m_overlay->cancelButton())
        << "the remove handle where it overhangs";
    // This point is within the edit view but off the sticker. The edit view must not take touches
    // just because it covers the photo.
    EXPECT_EQ(m_overlay->hitTest(area + QPointF(10, 10)), nullptr);

    // The bar's buttons go to the host; without a host they do nothing.
    m_overlay->backButton()->click();
    m_overlay->doneButton()->click();
    EXPECT_EQ(m_host.backs, 1);
    EXPECT_EQ(m_host.dones, 1);
    m_overlay->setDelegate(nullptr);
    m_overlay->doneButton()->click();
    EXPECT_EQ(m_host.dones, 1);

    // The picture leaves out both handles and the frame; they come back after.
    m_overlay->prepareSnapshotImage();
    EXPECT_FALSE(m_overlay->cancelButton()->isVisible());
    EXPECT_FALSE(m_overlay->dragButton()->isVisible());
    m_overlay->endSnapshotImage();
    EXPECT_TRUE(m_overlay->cancelButton()->isVisible());
    EXPECT_TRUE(m_overlay->dragButton()->isVisible());
}
